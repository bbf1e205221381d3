#include "DaoTestSupport.h"

using namespace daotest;
using dao::Recordset;
using vb::Variant;

namespace {

class CursorTest : public DaoTest
{
protected:
    void SetUp() override
    {
        db = makeDb(QStringLiteral("T.MDB"), QStringLiteral(R"(
table KEYS
  field CONO Integer
  field CODE Text 10 zerolength
  field N Long
  index CODE : CODE
  index CONOCODE : CONO, CODE
  index CONODESC : CONO desc, CODE
)"));
    }
    void add(Recordset& rs, Variant cono, Variant code, int n)
    {
        rs.AddNew();
        rs.Fields(QStringLiteral("CONO")) = cono;
        rs.Fields(QStringLiteral("CODE")) = code;
        rs.Fields(QStringLiteral("N")) = Variant(n);
        rs.Update();
    }
    dao::Database db;
};

TEST_F(CursorTest, TextKeysOrderWithoutCaseBlanksFirstDigitsBeforeLetters)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("KEYS"), dao::dbOpenTable);
    const QStringList codes = {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral(" 10"),
                               QStringLiteral("  5"), QStringLiteral("100"), QStringLiteral("a"),
                               QStringLiteral("B2"), QStringLiteral("9"), QStringLiteral("")};
    int n = 1;
    for (const QString& c : codes)
        add(rs, Variant(1), Variant(c), n++);
    rs.setIndex(QStringLiteral("CODE"));
    // Ties ("A"/"a", "b") keep insertion order.
    const QStringList expected = {QStringLiteral("9"), QStringLiteral("4"), QStringLiteral("3"),
                                  QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("2"),
                                  QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("7")};
    EXPECT_EQ(walk(rs, QStringLiteral("N")), expected);
    EXPECT_EQ(walkBack(rs, QStringLiteral("N")), expected);
    rs.setIndex(QString());
    EXPECT_EQ(walk(rs, QStringLiteral("N")).join(','), QStringLiteral("1,2,3,4,5,6,7,8,9"));
}

}  // namespace
