/*
 * Tests the definition side of the engine layer: tables, fields and indexes read through
 * TableDefs, the checks made before each of them is appended, and which changes survive records,
 * open recordsets and a reopen. Every test starts from a fresh D.MDB built by SetUp with three
 * tables: jobs with a two-field primary key and a descending index on NAME, Alpha with its own
 * PrimaryKey, and zeta with no index. The expectations rest on the catalog's ordering rules, so
 * changing how names, ordinals or creation order sort will move many of the expected lists at
 * once.
 */
#include "DaoTestSupport.h"

using namespace daotest;
using dao::Recordset;
using dao::TableDef;
using vb::Variant;

namespace {

class DefinitionTest : public DaoTest
{
protected:
    // The schema gives jobs three fields at ordinals 0, 1 and 2 and two indexes in the order
    // PrimaryKey, NAME; the tests below count on these positions and on JOBNO allowing zero-length
    // text while NAME does not.
    void SetUp() override
    {
        db = makeDb(QStringLiteral("D.MDB"), QStringLiteral(R"(
table jobs
  field CONO Integer
  field JOBNO Text 8 zerolength
  field NAME Text 30
  index PrimaryKey primary unique : CONO, JOBNO
  index NAME : NAME desc
table Alpha
  field X Long
  index PrimaryKey primary : X
table zeta
  field Y Long
)"));
    }
    // Lists names in item order; both a table's fields and an index's fields come back as
    // dao::Fields, so this serves both.
    QStringList names(const dao::Fields& f)
    {
        QStringList out;
        for (int i = 0; i < f.Count(); ++i)
            out << f.Item(i).Name();
        return out;
    }
    dao::Database db;
};

// Tables sort by name ignoring case, which is why "jobs" falls between "Alpha" and the MSys
// tables. Lookups ignore case too, but Name returns the stored spelling. With eight tables the
// valid positions are 0 to 7, so Item(8) is out of range.
TEST_F(DefinitionTest, TablesComeInNameOrderWithTheCatalogAsSystemTables)
{
    dao::TableDefs tds = db.TableDefs();
    QStringList all;
    for (int i = 0; i < tds.Count(); ++i)
        all << tds.Item(i).Name();
    EXPECT_EQ(all, (QStringList{"Alpha", "jobs", "MSysDatabase", "MSysFields", "MSysIndexes",
                                "MSysIndexFields", "MSysTables", "zeta"}));
    EXPECT_EQ(tds.Item(QStringLiteral("MSYSTABLES")).Attributes(), dao::dbSystemObject);
    EXPECT_EQ(tds.Item(QStringLiteral("JOBS")).Name(), QStringLiteral("jobs"));
    EXPECT_EQ(tds.Item(QStringLiteral("JOBS")).Attributes(), 0);
    EXPECT_DAO_ERROR(dao::errItemNotFound, tds.Item(QStringLiteral("nosuch")));
    EXPECT_DAO_ERROR(dao::errItemNotFound, tds.Item(8));
    // System tables read, but never change through a recordset.
    Recordset sys = db.OpenRecordset(QStringLiteral("MSysTables"));
    // Three catalog rows, one for each table of the schema; the catalog tables do not appear in
    // it.
    EXPECT_EQ(sys.RecordCount(), 3);
    EXPECT_DAO_ERROR(dao::errReadOnly, sys.AddNew());
    EXPECT_DAO_ERROR(dao::errInvalidOperation, tds.Delete(QStringLiteral("MSysFields")));
}

// Each refusal is raised by Append: a name that clashes only in case, a name with a dot, a table
// without fields, an unknown type number, and a field name already present in another case. The
// last is refused when the field is appended, before the table itself exists.
TEST_F(DefinitionTest, NewTablesAreCheckedBeforeTheyAreMade)
{
    TableDef td = db.CreateTableDef(QStringLiteral("JOBS"));
    td.Fields().Append(td.CreateField(QStringLiteral("A"), dao::dbLong));
    EXPECT_DAO_ERROR(dao::errTableExists, db.TableDefs().Append(td));
    td.setName(QStringLiteral("bad.name"));
    EXPECT_DAO_ERROR(dao::errInvalidName, db.TableDefs().Append(td));
    EXPECT_DAO_ERROR(dao::errNoFieldDefined,
                     db.TableDefs().Append(db.CreateTableDef(QStringLiteral("NOFIELDS"))));
    TableDef bad = db.CreateTableDef(QStringLiteral("BADTYPE"));
    bad.Fields().Append(bad.CreateField(QStringLiteral("A"), 99));
    EXPECT_DAO_ERROR(dao::errInvalidFieldType, db.TableDefs().Append(bad));
    EXPECT_DAO_ERROR(dao::errCannotAppend,
                     td.Fields().Append(td.CreateField(QStringLiteral("a"), dao::dbLong)));
    // A failed append leaves nothing behind.
    EXPECT_EQ(db.TableDefs().Count(), 8);
}

// Setting an ordinal does not shift the others, so equal ordinals are broken by name. Trace: CONO
// 0, JOBNO 1, NAME 2; NAME set to 0 gives CONO 0, NAME 0, JOBNO 1, and CONO sorts before NAME;
// then CONO set to 5 gives NAME 0, JOBNO 1, CONO 5. Reading through a fresh TableDefs shows the
// change is stored, and a recordset's fields follow the same order.
TEST_F(DefinitionTest, FieldsComeInOrdinalOrderAndTheOrderCanBeRewritten)
{
    TableDef jobs = db.TableDefs(QStringLiteral("jobs"));
    EXPECT_EQ(names(jobs.Fields()), (QStringList{"CONO", "JOBNO", "NAME"}));
    EXPECT_EQ(jobs.Fields(QStringLiteral("name")).OrdinalPosition(), 2);
    jobs.Fields(QStringLiteral("NAME")).setOrdinalPosition(0);
    EXPECT_EQ(names(jobs.Fields()), (QStringList{"CONO", "NAME", "JOBNO"})); // ties by name
    jobs.Fields(QStringLiteral("CONO")).setOrdinalPosition(5);
    EXPECT_EQ(names(db.TableDefs(QStringLiteral("jobs")).Fields()),
              (QStringList{"NAME", "JOBNO", "CONO"}));
    Recordset rs = db.OpenRecordset(QStringLiteral("jobs"));
    EXPECT_EQ(rs.Fields(0).Name(), QStringLiteral("NAME"));
}

// The open recordset on jobs blocks adding a field; once it is closed the field can be appended.
// The new Text field starts without zero-length strings, can be changed after the append, lands at
// ordinal 3 after the existing three fields, and is Null in the record that already existed.
TEST_F(DefinitionTest, AFieldIsAddedToATableWithRecordsAndIndexedFieldsStay)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("jobs"));
    rs.AddNew();
    rs.setField(QStringLiteral("CONO"), Variant(1));
    rs.setField(QStringLiteral("JOBNO"), Variant("J1"));
    rs.setField(QStringLiteral("NAME"), Variant("First"));
    rs.Update();
    TableDef jobs = db.TableDefs(QStringLiteral("JOBS"));
    EXPECT_DAO_ERROR(dao::errTableInUse,
                     jobs.Fields().Append(jobs.CreateField(QStringLiteral("X"), dao::dbLong)));
    rs.Close();

    dao::Field added = jobs.CreateField(QStringLiteral("Added"), dao::dbText, 12);
    jobs.Fields().Append(added);
    EXPECT_EQ(added.Size(), 12);
    EXPECT_FALSE(added.AllowZeroLength());
    added.setAllowZeroLength(true); // after the append too
    EXPECT_TRUE(jobs.Fields(QStringLiteral("ADDED")).AllowZeroLength());
    EXPECT_EQ(jobs.Fields(QStringLiteral("ADDED")).OrdinalPosition(), 3);

    rs = db.OpenRecordset(QStringLiteral("jobs"));
    EXPECT_TRUE(rs.Fields(QStringLiteral("Added")).Value().isNull());
    rs.Edit();
    rs.setField(QStringLiteral("Added"), Variant(""));
    rs.Update();
    rs.Close();

    // A field used by an index cannot be dropped until that index is gone. Dropping JOBNO keeps
    // the other columns' values in place.
    EXPECT_DAO_ERROR(dao::errFieldInIndex, jobs.Fields().Delete(QStringLiteral("jobno")));
    EXPECT_DAO_ERROR(dao::errItemNotFound, jobs.Fields().Delete(QStringLiteral("nosuch")));
    jobs.Indexes().Delete(QStringLiteral("PRIMARYKEY"));
    jobs.Fields().Delete(QStringLiteral("jobno"));
    EXPECT_EQ(names(jobs.Fields()), (QStringList{"CONO", "NAME", "Added"}));
    rs = db.OpenRecordset(QStringLiteral("jobs"));
    EXPECT_EQ(rs.Fields(QStringLiteral("NAME")).Value().stringValue(), QStringLiteral("First"));
}

// Indexes keep the order they were appended in, not name order, so "A" comes last. "name" clashes
// with the existing NAME index because index names ignore case, and a table takes only one primary
// index.
TEST_F(DefinitionTest, IndexesKeepCreationOrderAndNamesAreUniquePerTable)
{
    TableDef jobs = db.TableDefs(QStringLiteral("jobs"));
    dao::Indexes idx = jobs.Indexes();
    ASSERT_EQ(idx.Count(), 2);
    EXPECT_EQ(idx.Item(0).Name(), QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(idx.Item(0).Primary());
    EXPECT_TRUE(idx.Item(0).Unique());
    EXPECT_EQ(names(idx.Item(0).Fields()), (QStringList{"CONO", "JOBNO"}));
    EXPECT_EQ(idx.Item(1).Fields().Item(0).Attributes(), dao::dbDescending);
    EXPECT_FALSE(idx.Item(1).Unique());

    dao::Index dup = jobs.CreateIndex(QStringLiteral("name"));
    dup.Fields().Append(dup.CreateField(QStringLiteral("CONO")));
    EXPECT_DAO_ERROR(dao::errIndexExists, jobs.Indexes().Append(dup));
    dao::Index second = jobs.CreateIndex(QStringLiteral("Second"));
    second.Fields().Append(second.CreateField(QStringLiteral("CONO")));
    second.setPrimary(true);
    EXPECT_DAO_ERROR(dao::errPrimaryKeyExists, jobs.Indexes().Append(second));
    second.setPrimary(false);
    jobs.Indexes().Append(second);
    dao::Index a = jobs.CreateIndex(QStringLiteral("A"));
    a.Fields().Append(a.CreateField(QStringLiteral("NAME")));
    jobs.Indexes().Append(a);
    QStringList order;
    for (int i = 0; i < jobs.Indexes().Count(); ++i)
        order << jobs.Indexes(i).Name();
    // Index names need only be unique within one table.
    EXPECT_EQ(order, (QStringList{"PrimaryKey", "NAME", "Second", "A"}));
    // Several tables have an index "PrimaryKey".
    EXPECT_EQ(db.TableDefs(QStringLiteral("alpha")).Indexes(QStringLiteral("primarykey")).Name(),
              QStringLiteral("PrimaryKey"));

    // An index without fields, or one naming a field the table lacks, is refused at Append.
    dao::Index noFields = jobs.CreateIndex(QStringLiteral("Empty"));
    EXPECT_DAO_ERROR(dao::errNoFieldDefined, jobs.Indexes().Append(noFields));
    dao::Index missing = jobs.CreateIndex(QStringLiteral("Missing"));
    missing.Fields().Append(missing.CreateField(QStringLiteral("NOSUCH")));
    EXPECT_DAO_ERROR(dao::errItemNotFound, jobs.Indexes().Append(missing));
}

// The unique index is refused because "Same" and "same" count as the same key; the failed append
// leaves the index count at 2. The index that ignores nulls leaves out the record whose NAME is
// Null, CONO 2, so walking it yields only 0 and 1.
TEST_F(DefinitionTest, AUniqueIndexOverDuplicatesIsRefusedAndIgnoreNullsLeavesNullsOut)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("jobs"));
    for (const char* name : std::initializer_list<const char*>{"Same", "same", nullptr}) {
        rs.AddNew();
        // RecordCount before each add gives the CONO values 0, 1 and 2.
        rs.setField(QStringLiteral("CONO"), Variant(rs.RecordCount()));
        rs.setField(QStringLiteral("JOBNO"), Variant("J"));
        rs.setField(QStringLiteral("NAME"), name ? Variant(name) : Variant::Null());
        rs.Update();
    }
    rs.Close();
    TableDef jobs = db.TableDefs(QStringLiteral("jobs"));
    dao::Index u = jobs.CreateIndex(QStringLiteral("UNAME"));
    u.setUnique(true);
    u.Fields().Append(u.CreateField(QStringLiteral("NAME")));
    EXPECT_DAO_ERROR(dao::errDuplicateKey, jobs.Indexes().Append(u));
    EXPECT_EQ(jobs.Indexes().Count(), 2);

    dao::Index n = jobs.CreateIndex(QStringLiteral("NONULLS"));
    n.setIgnoreNulls(true);
    n.Fields().Append(n.CreateField(QStringLiteral("NAME")));
    jobs.Indexes().Append(n);
    EXPECT_TRUE(jobs.Indexes(QStringLiteral("NONULLS")).IgnoreNulls());
    rs = db.OpenRecordset(QStringLiteral("jobs"));
    rs.setIndex(QStringLiteral("NONULLS"));
    EXPECT_EQ(walk(rs, QStringLiteral("CONO")).join(','), QStringLiteral("0,1"));
}

// The second workspace opens the same file; a recordset open through db still blocks deletion
// through other. After the delete, db sees the table gone at once. A second delete fails as an
// unknown item rather than an unknown table.
TEST_F(DefinitionTest, ATableOpenAnywhereCannotBeDeleted)
{
    dao::Workspace ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksTEMP"),
                                                       QStringLiteral("admin"), QString());
    dao::Database other = ws.OpenDatabase(path(QStringLiteral("D.MDB")));
    Recordset open = db.OpenRecordset(QStringLiteral("zeta"));
    EXPECT_DAO_ERROR(dao::errTableInUse, other.TableDefs().Delete(QStringLiteral("ZETA")));
    open.Close();
    other.TableDefs().Delete(QStringLiteral("ZETA"));
    EXPECT_DAO_ERROR(dao::errTableNotFound, db.OpenRecordset(QStringLiteral("zeta")));
    EXPECT_DAO_ERROR(dao::errItemNotFound, other.TableDefs().Delete(QStringLiteral("ZETA")));
}

// How the library empties a table: read the definition, delete the table and
// build it again from names, types and sizes.
TEST_F(DefinitionTest, ATableRebuiltFromItsDefinitionComesBackEmptyAndPlain)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("jobs"));
    rs.AddNew();
    rs.setField(QStringLiteral("CONO"), Variant(1));
    rs.setField(QStringLiteral("JOBNO"), Variant("J1"));
    rs.Update();
    rs.Close();
    // Only names, types and sizes are copied, plus a flat list of (index name, field name) pairs
    // in index order and then field order.
    TableDef old = db.TableDefs(QStringLiteral("jobs"));
    struct F
    {
        QString name;
        int type, size;
    };
    std::vector<F> fields;
    for (int i = 0; i < old.Fields().Count(); ++i)
        fields.push_back({old.Fields(i).Name(), old.Fields(i).Type(), old.Fields(i).Size()});
    std::vector<std::pair<QString, QString>> keys;
    for (int i = 0; i < old.Indexes().Count(); ++i)
        for (int k = 0; k < old.Indexes(i).Fields().Count(); ++k)
            keys.emplace_back(old.Indexes(i).Name(), old.Indexes(i).Fields().Item(k).Name());
    db.TableDefs().Delete(QStringLiteral("jobs"));

    TableDef td = db.CreateTableDef(QStringLiteral("jobs"));
    for (const F& f : fields) {
        dao::Field nf = td.CreateField(f.name, f.type, f.size);
        td.Fields().Append(nf);
        // Zero-length text is allowed on each rebuilt Text field, set on the unappended table, so
        // the empty JOBNO below is accepted.
        if (f.type == dao::dbText)
            nf.setAllowZeroLength(true);
    }
    db.TableDefs().Append(td);
    // Consecutive pairs with the same index name make one index. Trace: (PrimaryKey, CONO),
    // (PrimaryKey, JOBNO), (NAME, NAME); the first pass takes i from 0 to 2 and builds PrimaryKey
    // over two fields, the second takes i to 3 and builds NAME. Primary, unique and descending
    // flags are not copied.
    for (size_t i = 0; i < keys.size();) {
        dao::Index idx = td.CreateIndex(keys[i].first);
        const QString name = keys[i].first;
        for (; i < keys.size() && keys[i].first == name; ++i)
            idx.Fields().Append(idx.CreateField(keys[i].second));
        td.Indexes().Append(idx);
    }
    TableDef again = db.TableDefs(QStringLiteral("JOBS"));
    EXPECT_EQ(again.RecordCount(), 0);
    EXPECT_EQ(again.Fields(QStringLiteral("JOBNO")).Size(), 8);
    EXPECT_TRUE(again.Fields(QStringLiteral("NAME")).AllowZeroLength());
    // The rebuilt PrimaryKey is a plain index, so the two identical keys added below are both
    // accepted.
    EXPECT_FALSE(again.Indexes(QStringLiteral("PrimaryKey")).Unique());
    EXPECT_EQ(names(again.Indexes(QStringLiteral("PrimaryKey")).Fields()),
              (QStringList{"CONO", "JOBNO"}));
    rs = db.OpenRecordset(QStringLiteral("jobs"));
    for (int i = 0; i < 2; ++i) { // the plain index takes duplicates
        rs.AddNew();
        rs.setField(QStringLiteral("CONO"), Variant(1));
        rs.setField(QStringLiteral("JOBNO"), Variant(""));
        rs.Update();
    }
    EXPECT_EQ(rs.RecordCount(), 2);
}

// Builds twelve fields and one index over all of them before the table is appended, then closes
// and reopens the file to check they were stored.
TEST_F(DefinitionTest, DefinitionsSurviveAReopenAndAnIndexMayHoldTwelveFields)
{
    TableDef td = db.CreateTableDef(QStringLiteral("Wide"));
    dao::Index idx = td.CreateIndex(QStringLiteral("ALL12"));
    for (int i = 1; i <= 12; ++i) {
        // Two-digit padding makes the names F01 to F12. Odd i gives Text of size i; even i gives
        // Double with size 0, which reads back as 8.
        dao::Field f = td.CreateField(QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0')),
                                      i % 2 ? dao::dbText : dao::dbDouble, i % 2 ? i : 0);
        if (i == 3) {
            f.setRequired(true);
            f.setDefaultValue(QStringLiteral("\"x\""));
        }
        td.Fields().Append(f);
        idx.Fields().Append(idx.CreateField(f.Name()));
    }
    td.Indexes().Append(idx);
    db.TableDefs().Append(td);
    db.Close();

    dao::Database again = dao::DBEngine::OpenDatabase(path(QStringLiteral("D"))); // ".mdb" implied
    TableDef w = again.TableDefs(QStringLiteral("WIDE"));
    ASSERT_EQ(w.Fields().Count(), 12);
    // Position 2 is the third field, F03, the one made required with a default.
    EXPECT_EQ(w.Fields(2).Name(), QStringLiteral("F03"));
    EXPECT_EQ(w.Fields(2).Size(), 3);
    EXPECT_TRUE(w.Fields(2).Required());
    EXPECT_EQ(w.Fields(2).DefaultValue(), QStringLiteral("\"x\""));
    EXPECT_EQ(w.Fields(3).Type(), dao::dbDouble);
    EXPECT_EQ(w.Fields(3).Size(), 8);
    EXPECT_EQ(w.Indexes(0).Fields().Count(), 12);
    EXPECT_EQ(w.Indexes(0).Fields().Item(11).Name(), QStringLiteral("F12"));
}

} // namespace
