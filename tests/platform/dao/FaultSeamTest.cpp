// The layer's fault seam: the Nth statement, or the next write to a named
// table, raises the chosen number once; nothing else is touched.

#include "platform/dao/FaultSeam.h"

#include "DaoTestSupport.h"

using namespace daotest;
using dao::Recordset;
using vb::Variant;

namespace {

class FaultSeamTest : public DaoTest
{
protected:
    void SetUp() override
    {
        db = makeDb(QStringLiteral("A.MDB"), QStringLiteral("table ITEMS\n  field N Long\n"
                                                            "  index N : N\n"
                                                            "table OTHERS\n  field N Long\n"));
    }
    void add(const QString& table, int n)
    {
        Recordset rs = db.OpenRecordset(table);
        rs.AddNew();
        rs.setField(QStringLiteral("N"), Variant(n));
        rs.Update();
    }
    QStringList items(const QString& table)
    {
        Recordset rs = db.OpenRecordset(table);
        return walk(rs, QStringLiteral("N"));
    }
    dao::Database db;
    dao::testing::FaultScope scope;
};

TEST_F(FaultSeamTest, TheNextWriteToANamedTableFailsOnceWithTheChosenNumber)
{
    add("ITEMS", 1);
    dao::testing::failWriteTo(QStringLiteral("items"), dao::errDiskFull);
    add("OTHERS", 7);                            // another table's write goes through
    EXPECT_EQ(items("ITEMS"), QStringList{"1"}); // and so do reads
    EXPECT_FALSE(dao::testing::fired());
    EXPECT_DAO_ERROR(dao::errDiskFull, add("ITEMS", 2));
    EXPECT_TRUE(dao::testing::fired());
    add("ITEMS", 3); // once only
    EXPECT_EQ(items("ITEMS"), (QStringList{"1", "3"}));
    EXPECT_EQ(items("OTHERS"), QStringList{"7"});
}

TEST_F(FaultSeamTest, EditsAndDeletesAreWritesToo)
{
    add("ITEMS", 1);
    for (int number : {dao::errDiskIO, dao::errCouldNotUpdateLocked}) {
        Recordset rs = db.OpenRecordset(QStringLiteral("ITEMS"));
        dao::testing::failWriteTo(QStringLiteral("ITEMS"), number);
        rs.Edit();
        rs.setField(QStringLiteral("N"), Variant(2));
        EXPECT_DAO_ERROR(number, rs.Update());
        dao::testing::failWriteTo(QStringLiteral("ITEMS"), number);
        EXPECT_DAO_ERROR(number, rs.Delete());
    }
    EXPECT_EQ(items("ITEMS"), QStringList{"1"});
}

TEST_F(FaultSeamTest, TheNthStatementFailsAndTheCountFindsEveryStep)
{
    dao::testing::countStatements();
    add("ITEMS", 1);
    const int perAdd = dao::testing::statementsRun();
    ASSERT_GT(perAdd, 0);
    // Failing each statement of the same work in turn: the add either fails
    // with the number and leaves nothing, or it went through before the fault.
    for (int n = 1; n <= perAdd; ++n) {
        const QStringList before = items("ITEMS");
        dao::testing::failStatement(n, dao::errReserved);
        bool failed = false;
        try {
            add("ITEMS", 100 + n);
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), dao::errReserved);
            failed = true;
        }
        EXPECT_TRUE(failed) << n;
        EXPECT_EQ(items("ITEMS"), before) << n;
    }
    dao::testing::disarm();
    add("ITEMS", 2);
    EXPECT_EQ(items("ITEMS"), (QStringList{"1", "2"}));
}

TEST_F(FaultSeamTest, RecordingKeepsTheTextOfEachStatementInTheOrderRun)
{
    dao::testing::recordStatements();
    add("ITEMS", 1);
    const std::vector<QByteArray> texts = dao::testing::recordedStatements();
    ASSERT_EQ(static_cast<int>(texts.size()), dao::testing::statementsRun());
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const QByteArray& t) { return t.startsWith("INSERT"); }));
    dao::testing::countStatements(); // a new count forgets them
    EXPECT_TRUE(dao::testing::recordedStatements().empty());
}

} // namespace
