// The set-wise field pass: every record in record order, values checked as
// Update checks them, and all or nothing.

#include "platform/dao/FieldPass.h"

#include "DaoTestSupport.h"

using namespace daotest;
using dao::Recordset;
using vb::Variant;

namespace {

// Each test gets table T with three records added in the order K 3, 1, 2. The record with K 1
// leaves S Null, and every N is 5. The index on K runs descending, so record order and index order
// differ.
class FieldPassTest : public DaoTest
{
protected:
    void SetUp() override
    {
        db = makeDb(QStringLiteral("A.MDB"), QStringLiteral("table T\n  field K Long\n"
                                                            "  field S Text 10\n"
                                                            "  field N Integer\n"
                                                            "  index K : K desc\n"));
        Recordset rs = db.OpenRecordset(QStringLiteral("T"));
        // A null QString stands for a record whose S is left unset.
        const std::vector<std::pair<int, QString>> rows{{3, "abc"}, {1, QString()}, {2, "7"}};
        for (const auto& [k, s] : rows) {
            rs.AddNew();
            rs.setField(QStringLiteral("K"), Variant(k));
            if (!s.isNull())
                rs.setField(QStringLiteral("S"), Variant(s));
            rs.setField(QStringLiteral("N"), Variant::fromInteger(5));
            rs.Update();
        }
    }
    // Walks with no index set, so values come in record order.
    QStringList column(const QString& field)
    {
        Recordset rs = db.OpenRecordset(QStringLiteral("T"));
        return walk(rs, field);
    }
    dao::Database db;
};

TEST_F(FieldPassTest, SetsEveryRecordInRecordOrderAndEmptyLeavesARecordAsItIs)
{
    QStringList seen;
    // The callback gets each record's K and returns the new S. An empty Variant leaves that record
    // alone. Trace: 3 gives "#3", 1 leaves Null, 2 gives "#2". The returned count includes the
    // record left as it was, and table and field names ignore case.
    const qint64 n = dao::SetField(db, "t", "s", "K", [&](const Variant& k) {
        seen << vb::CStr(k);
        return k.longValue() == 1 ? Variant() : Variant(QStringLiteral("#") + vb::CStr(k));
    });
    EXPECT_EQ(n, 3);
    EXPECT_EQ(seen, (QStringList{"3", "1", "2"})); // insertion order, not the index's
    EXPECT_EQ(column("S"), (QStringList{"#3", "<null>", "#2"}));
}

TEST_F(FieldPassTest, AValueTheFieldRefusesLeavesEveryRecordAsItWas)
{
    struct Case
    {
        const char* target;
        Variant value;
        int number;
    };
    // Each value is refused by the check Update would make: eleven characters exceed Text 10,
    // 40000 exceeds the Integer range, and S does not take zero-length strings.
    const Case cases[] = {{"S", Variant(QStringLiteral("eleven char")), dao::errFieldTooSmall},
                          {"N", Variant::fromLong(40000), dao::errNumericOverflow},
                          {"S", Variant(QString()), dao::errZeroLengthString}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        int calls = 0;
        EXPECT_DAO_ERROR(
            c.number,
            dao::SetField(db, "T", QString::fromLatin1(c.target), "K", [&](const Variant& k) {
                ++calls;
                // The second record's value is refused.
                return k.longValue() == 1 ? c.value : Variant::fromInteger(9);
            }));
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(column("S"), (QStringList{"abc", "<null>", "7"}));
        EXPECT_EQ(column("N"), (QStringList{"5", "5", "5"}));
    }
}

TEST_F(FieldPassTest, AnExceptionOfTheConversionReachesTheCallerAndNothingIsWritten)
{
    struct Stop
    {
    };
    // K 2 is the third record, so two records are converted before the exception. The callback's
    // own exception type reaches the caller, and nothing is kept.
    EXPECT_THROW(dao::SetField(db, "T", "N", "K",
                               [](const Variant& k) {
                                   if (k.longValue() == 2)
                                       throw Stop();
                                   return Variant::fromInteger(1);
                               }),
                 Stop);
    EXPECT_EQ(column("N"), (QStringList{"5", "5", "5"}));
    // Inside a transaction of the workspace the pass is part of it.
    dao::Workspace ws = dao::DBEngine::Workspaces(0);
    // Inside the workspace's open transaction the pass commits nothing of its own, so Rollback
    // takes back all three writes.
    ws.BeginTrans();
    dao::SetField(db, "T", "N", "K", [](const Variant&) { return Variant::fromInteger(1); });
    EXPECT_EQ(column("N"), (QStringList{"1", "1", "1"}));
    ws.Rollback();
    EXPECT_EQ(column("N"), (QStringList{"5", "5", "5"}));

    // An unknown target field and an unknown table each raise their own number.
    EXPECT_DAO_ERROR(dao::errItemNotFound,
                     dao::SetField(db, "T", "NOPE", "K", [](const Variant&) { return Variant(); }));
    EXPECT_DAO_ERROR(dao::errTableNotFound,
                     dao::SetField(db, "NOPE", "N", "K", [](const Variant&) { return Variant(); }));
}

} // namespace
