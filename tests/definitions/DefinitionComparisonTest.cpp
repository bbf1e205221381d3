// The update of one database against its wanted definition: tables and
// fields, field rebuilds with their questions, indexes and field order, each
// checked on the resulting definition, the data and the log rows.

#include "DefinitionsFixture.h"
#include "RunFixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "definitions/DefinitionRefresh.h"
#include "support/prompter/ScriptedPrompter.h"

using namespace definitions;
using deftest::DefinitionsFolder;
using deftest::Host;
using deftest::kTarget;
using deftest::row;
using deftest::RunTest;
using Wanted = deftest::DefinitionsFolder::WantedField;

namespace {

// Site column of every expected log row built in this file, whether through item, incomplete or
// row().
const QString S1 = QStringLiteral("SITE1");
// The only log row expected when a target already matches its wanted definition, as in the
// case-insensitive, field-order and zero-length pair cases.
const QString kOk = QStringLiteral("Database Ok. No Changes Made.");
// Action text of the closing row that incomplete() builds for a run that leaves a definition
// unfinished.
const QString kIncomplete = QStringLiteral("DATABASE DEFINITION UPDATE INCOMPLETE.");

// Expected log row for database JOB at site S1. Callers pass a single space for a column that does
// not apply: item("T", " ", "B", ...) is a field row, and item("T", "BYB", " ", ...) is an index
// row.
LogRow item(const QString& table, const QString& index, const QString& field, const QString& action)
{
    return {S1, QStringLiteral("JOB"), table, index, field, action};
}
// Closing row expected whenever a run stops short of the wanted definition. Its table, index and
// field columns hold "ERROR " with a trailing space, and LogRow comparison must match that
// exactly.
LogRow incomplete()
{
    return {S1, "JOB", "ERROR ", "ERROR ", "ERROR ", kIncomplete};
}

// The definition of a database, one line per field ("T.F type size pos z"
// with z for a text that accepts zero-length values) and per index
// ("T!I keys [P][U]"), tables in name order.
QStringList describe(const QString& path)
{
    QStringList out;
    // Reads the file through a workspace of its own, which is closed again before returning, so
    // the description reflects what the run left on disk.
    dao::Workspace ws = dao::DBEngine::CreateWorkspace("wksDESCRIBE", "admin", "", dao::dbUseJet);
    dao::Database db = ws.OpenDatabase(path);
    dao::TableDefs tables = db.TableDefs();
    for (int t = 0; t < tables.Count(); ++t) {
        dao::TableDef td = tables.Item(t);
        // Skips the engine's system tables, whose names begin with MSys in any case, so the
        // expected lists hold user tables only.
        if (td.Name().left(4).toUpper() == QLatin1String("MSYS"))
            continue;
        // Fields come in collection order, and each line prints its type, size and ordinal
        // position. A wanted {"Orders", "NOTE", 20, 10, 1} therefore reads "ORDERS.NOTE 10 20 1
        // z": type before size, the reverse of the wanted row.
        for (int f = 0; f < td.Fields().Count(); ++f) {
            const dao::Field fd = td.Fields(f);
            out << QStringLiteral("%1.%2 %3 %4 %5%6")
                       .arg(td.Name(), fd.Name())
                       .arg(fd.Type())
                       .arg(fd.Size())
                       .arg(fd.OrdinalPosition())
                       .arg(fd.Type() == dao::dbText && fd.AllowZeroLength() ? QStringLiteral(" z")
                                                                             : QString());
        }
        // Indexes follow all fields of their table. Keys are joined with commas in key order, then
        // " P" and " U" are added, giving for example "T!PrimaryKey A P U" or "T!BYB B,A".
        for (int i = 0; i < td.Indexes().Count(); ++i) {
            const dao::Index ix = td.Indexes(i);
            QStringList keys;
            for (int k = 0; k < ix.Fields().Count(); ++k)
                keys << ix.Fields().Item(k).Name();
            out << QStringLiteral("%1!%2 %3%4%5")
                       .arg(td.Name(), ix.Name(), keys.join(QLatin1Char(',')),
                            ix.Primary() ? QStringLiteral(" P") : QString(),
                            ix.Unique() ? QStringLiteral(" U") : QString());
        }
    }
    db.Close();
    ws.Close();
    return out;
}

// One string per record in the order readRows returns them. A Null shows as "<null>", so an absent
// value stays distinct from an empty text or a zero.
QStringList values(const QString& path, const QString& table, const QString& field)
{
    QStringList out;
    for (const testdb::Row& r : testdb::readRows(path, table, {field}))
        out << (r[0].isNull() ? QStringLiteral("<null>") : vb::CStr(r[0]));
    return out;
}

// One wanted index, passed on to addWantedIndex: its table, its name, and its key fields in key
// order.
struct IndexRow
{
    QString table;
    QString name;
    QStringList keys;
};

// ---- before/after pairs ------------------------------------------------------------

struct PairCase
{
    const char* name;
    // The target file is created from this schema text only when it is non-empty.
    QString before;                // schema text of the target; empty: no file
    std::vector<Wanted> wanted;    // NEWDEF rows of JOB
    std::vector<IndexRow> indexes; // NEWINDEXES rows of JOB
    // When true, a TORV.mdb is also created in the site folder. In TorvGivesEmployeeCostCodes24
    // this makes COSTCODE1 and COSTCODE3 grow to 24 while costcode2 stays at 12.
    bool torv = false;
    // Expected log rows, compared in order against folder.log().
    std::vector<LogRow> log;
    // Expected describe() output of the target after the run.
    QStringList after;
};
// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << c.name;
}

class PairTest : public RunTest, public ::testing::WithParamInterface<PairCase>
{
};

// Lists JOB under DBPATHS, stores the wanted fields and indexes, and makes the site folder with
// the optional target and TORV file. It then runs once and checks three things: no host question
// was asked, the log is exact, and the final definition is exact.
TEST_P(PairTest, BringsTheTargetToTheWantedDefinition)
{
    const PairCase& c = GetParam();
    folder.listDatabases({{"JOB", "DBPATHS"}});
    folder.addWanted(QStringLiteral("JOB"), c.wanted);
    for (const IndexRow& i : c.indexes)
        folder.addWantedIndex(QStringLiteral("JOB"), i.table, i.name, i.keys);
    // The site folder is made in every case; only the files inside it depend on before and torv.
    folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
    if (!c.before.isEmpty())
        folder.target(kTarget, c.before);
    if (c.torv)
        folder.target(QStringLiteral("drive_c/SITES/S1/TORV.mdb"));
    runOver(1);
    // Pair cases expect the update to finish without any host question. On failure the questions
    // asked are joined into the message.
    EXPECT_TRUE(host.questions.isEmpty()) << host.questions.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(folder.log(), c.log);
    EXPECT_EQ(describe(folder.temp().filePath(kTarget)), c.after);
}

// The lambda turns each case's name into the test name, so the names must be unique identifiers.
// Wanted rows read {table, field, size, type, position}. In a new database the tables get
// upper-case names, while indexes keep their wanted spelling (ByNo). A field added to a new table
// logs "Added Field.", but one added to an existing table logs "Added New Field", with no period.
// Expected action strings, trailing spaces included, must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairTest,
    ::testing::Values(
        PairCase{"NewDatabaseGetsEveryTableInUpperCaseWithItsIndexes",
                 QString(),
                 {{"Orders", "NOTE", 20, 10, 1}, {"Orders", "ORDERNO", 4, 4, 0}},
                 {{"Orders", "ByNo", {"ORDERNO"}}},
                 false,
                 {row(S1, "JOB", "Cannot Find Database."),
                  item("Orders", " ", " ", "Added New Table."),
                  item("Orders", " ", "NOTE", "Added Field."),
                  item("Orders", " ", "ORDERNO", "Added Field."),
                  item("Orders", "ByNo", " ", "Created New Index."),
                  item("Orders", "ByNo", "ORDERNO", "Added Field to Index Key.")},
                 {"ORDERS.ORDERNO 4 4 0", "ORDERS.NOTE 10 20 1 z", "ORDERS!ByNo ORDERNO"}},
        PairCase{"NamesDifferingOnlyInCaseAreTheSame",
                 "table Orders\n  field OrderNo Long\n  field Note Text 20\n  index byNo primary : "
                 "OrderNo\n",
                 {{"ORDERS", "NOTE", 20, 10, 1}, {"ORDERS", "ORDERNO", 4, 4, 0}},
                 {{"ORDERS", "BYNO", {"ORDERNO"}}},
                 false,
                 {row(S1, "JOB", kOk)},
                 {"Orders.OrderNo 4 4 0", "Orders.Note 10 20 1 z", "Orders!byNo OrderNo P U"}},
        PairCase{"MissingFieldAndIndexAreAdded",
                 "table T\n  field A Long\n",
                 {{"T", "A", 4, 4, 0}, {"T", "B", 8, 10, 1}},
                 {{"T", "BYB", {"B", "A"}}},
                 false,
                 {item("T", " ", "B", "Added New Field"),
                  item("T", "BYB", " ", "Created New Index."),
                  item("T", "BYB", "B", "Added Field to Index Key."),
                  item("T", "BYB", "A", "Added Field to Index Key.")},
                 {"T.A 4 4 0", "T.B 10 8 1 z", "T!BYB B,A"}},
        // The indexes that go with the field are not logged on their own.
        PairCase{
            "UnwantedFieldGoesWithItsIndexesUnloggedAndTheOtherIndexesStayAsTheyWere",
            "table T\n  field A Long\n  field OLD Text 5\n  index PrimaryKey primary unique : A\n"
            "  index X : OLD\n  index AX : A, OLD\n",
            {{"T", "A", 4, 4, 0}},
            {{"T", "PrimaryKey", {"A"}}},
            false,
            {item("T", " ", "OLD", "Removed Old Field.")},
            {"T.A 4 4 0", "T!PrimaryKey A P U"}},
        PairCase{
            "UnwantedTableIsRemovedOnce",
            "table T\n  field A Long\ntable GONE\n  field X Long\n  field Y Long\n  index Y : Y\n",
            {{"T", "A", 4, 4, 0}},
            {},
            false,
            {item("GONE", " ", " ", "Table: GONE Removed.")},
            {"T.A 4 4 0"}},
        PairCase{
            "ChangedKeysAndUnwantedIndexes",
            "table T\n  field A Long\n  field B Long\n  index K primary : A\n  index OLD : B\n",
            {{"T", "A", 4, 4, 0}, {"T", "B", 4, 4, 1}},
            {{"T", "K", {"A", "B"}}},
            false,
            {item("T", "K", " ", "Changed Index Keys."),
             item("T", "K", "A", "Added Field to Index Key."),
             item("T", "K", "B", "Added Field to Index Key."),
             item("T", "OLD", " ", "Index Removed.")},
            {"T.A 4 4 0", "T.B 4 4 1", "T!K A,B"}},
        PairCase{"FieldOrderFollowsTheWantedPositionsWithoutALogRow",
                 "table T\n  field A Long\n  field B Long\n",
                 {{"T", "A", 4, 4, 1}, {"T", "B", 4, 4, 0}},
                 {},
                 false,
                 {row(S1, "JOB", kOk)},
                 {"T.B 4 4 0", "T.A 4 4 1"}},
        PairCase{"TorvGivesEmployeeCostCodes24",
                 "table EMPLOYEE\n  field COSTCODE1 Text 12\n  field costcode2 Text 12\n",
                 {{"EMPLOYEE", "COSTCODE1", 12, 10, 0},
                  {"EMPLOYEE", "COSTCODE3", 12, 10, 1},
                  {"EMPLOYEE", "costcode2", 12, 10, 2}},
                 {},
                 true,
                 {item("EMPLOYEE", " ", "COSTCODE1", "Changed Field Size. " + QStringLiteral(" ")),
                  item("EMPLOYEE", " ", "COSTCODE3", "Added New Field")},
                 {"EMPLOYEE.COSTCODE1 10 24 0 z", "EMPLOYEE.COSTCODE3 10 24 1 z",
                  "EMPLOYEE.costcode2 10 12 2 z"}},
        PairCase{"ZeroLengthTextIsAllowedSilently",
                 "table T\n  field A Text 10\n",
                 {{"T", "A", 10, 10, 0}},
                 {},
                 false,
                 {row(S1, "JOB", kOk)},
                 {"T.A 10 10 0 z"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- field rebuilds ---------------------------------------------------------------

class RebuildTest : public RunTest
{
protected:
    // JOB with table T (key K and the field under test F) and a second table
    // U whose wanted field is missing, to show the run goes on.
    void setUp(const QString& fieldSchema, const std::vector<testdb::Row>& rows, Wanted wantedF)
    {
        // The caller gives only size and type in wantedF; table, field and position are forced
        // here. {"", "", 2, 3, 0} becomes T.F with size 2 and type 3 at position 1, which
        // describe() shows as "T.F 3 2 1".
        folder.listDatabases({{"JOB", "DBPATHS"}});
        wantedF.table = QStringLiteral("T");
        wantedF.field = QStringLiteral("F");
        wantedF.opos = 1;
        // U.NEWFIELD is wanted but missing from U. A later "Added New Field" row for U shows
        // whether the run reached the second table after T's trouble.
        folder.addWanted(
            QStringLiteral("JOB"),
            {wantedF, {"T", "K", 4, 4, 0}, {"U", "NEWFIELD", 4, 4, 1}, {"U", "X", 4, 4, 0}});
        // The wanted primary key on K already exists, so it adds no log row of its own.
        folder.addWantedIndex(QStringLiteral("JOB"), QStringLiteral("T"),
                              QStringLiteral("PrimaryKey"), {"K"});
        folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
        // The target holds T (K, then F with the given schema, primary key on K) and U with only
        // X.
        path = folder.target(kTarget, QStringLiteral("table T\n  field K Long\n  field F ") +
                                          fieldSchema +
                                          QStringLiteral("\n  index PrimaryKey primary unique : K\n"
                                                         "table U\n  field X Long\n"));
        // Each given row supplies F as r[0]. K is numbered from 1 in row order, so key order and
        // record order agree for the values() checks.
        std::vector<testdb::Row> keyed;
        int k = 1;
        for (const testdb::Row& r : rows)
            keyed.push_back({vb::Variant::fromLong(k++), r[0]});
        testdb::addRows(path, QStringLiteral("T"), {QStringLiteral("K"), QStringLiteral("F")},
                        keyed);
    }
    QString path;
    // Expected message boxes are scripted on it by title, text, buttons and the answer to give.
    testsupport::ScriptedPrompter prompts;
};

const QString kLost = QStringLiteral("Data Will Be Lost");
const QString kWarn = QStringLiteral("Continue Warning?");

// Exact text of the data-loss question for field F of table T, with CR LF line breaks.
QString lostPrompt()
{
    return QStringLiteral(
        "Unable to Convert Data in Field: F located in Table: T\r\nDATA IN THIS FIELD WILL BE "
        "LOST.\r\n\r\nOK to Continue?");
}

TEST_F(RebuildTest, LongToIntegerKeepsEveryValueThatFitsAndAsksAboutTheRest)
{
    // F goes from Long to Integer (type 3, size 2). 32766, 32767 and -32768 fit. 40000 and -40000
    // do not, and the last record is Null. All three of the last values are expected to end as 0.
    setUp("Long",
          {{testdb::Lng(32766)},
           {testdb::Lng(32767)},
           {testdb::Lng(-32768)},
           {testdb::Lng(40000)},
           {testdb::Lng(-40000)},
           {testdb::Null()}},
          {"", "", 2, 3, 0});
    // Yes to go on, No to further warnings: the last value goes without a question.
    prompts.expectMessage(kLost, lostPrompt(), vb::vbYesNo + vb::vbQuestion, vb::vbYes);
    prompts.expectMessage(kWarn, "Warn Again if Unable to Convert Data?",
                          vb::vbYesNo + vb::vbQuestion, vb::vbNo);
    runOver(1);
    EXPECT_EQ(values(path, "T", "F"), (QStringList{"32766", "32767", "-32768", "0", "0", "0"}));
    EXPECT_EQ(folder.log(),
              (std::vector<LogRow>{item("T", " ", "F", "Changed Field Type. DATA MAY BE LOST"),
                                   item("U", " ", "NEWFIELD", "Added New Field")}));
    EXPECT_EQ(describe(path), (QStringList{"T.K 4 4 0", "T.F 3 2 1", "T!PrimaryKey K P U",
                                           "U.X 4 4 0", "U.NEWFIELD 4 4 1"}));
    // After the run the record labels are off, and the last record shown is 6, right-aligned in
    // ten characters.
    EXPECT_FALSE(host.recordLabels);
    EXPECT_EQ(host.lastRecord, QStringLiteral("         6"));
}

// Checks that the target is not held while a question is on screen. The prompter writes a row into
// U from the test, and that row must still be there after the run.
TEST_F(RebuildTest, TheQuestionsAreAskedWithNoLockOnTheTarget)
{
    setUp("Long", {{testdb::Lng(1)}, {testdb::Lng(40000)}, {testdb::Lng(3)}}, {"", "", 2, 3, 0});
    // While the question is on the screen another user writes to the target.
    struct Prompter : vb::Prompter
    {
        QString path;
        QStringList titles;
        int msgBox(const QString&, int, const QString& title) override
        {
            titles << title;
            if (title == QLatin1String("Data Will Be Lost"))
                testdb::addRows(path, QStringLiteral("U"), {QStringLiteral("X")},
                                {{testdb::Lng(77)}});
            return title == QLatin1String("Data Will Be Lost") ? vb::vbYes : vb::vbNo;
        }
        QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    } prompter;
    prompter.path = path;
    // setPrompter returns the prompter it replaces, and that one is put back right after the run
    // so later tests see the usual one.
    vb::Prompter* previous = vb::setPrompter(&prompter);
    runOver(1);
    vb::setPrompter(previous);
    EXPECT_EQ(prompter.titles, (QStringList{"Data Will Be Lost", "Continue Warning?"}));
    // These questions went through the prompter, not through the host's error questions, which
    // must stay empty.
    EXPECT_TRUE(host.questions.isEmpty()) << host.questions.join(',').toStdString();
    // 40000 did not fit and became 0, while 1 and 3 were kept.
    EXPECT_EQ(values(path, "T", "F"), (QStringList{"1", "0", "3"}));
    // The value written during the question survived the rebuild of T.
    EXPECT_EQ(values(path, "U", "X"), QStringList{"77"});
    EXPECT_EQ(folder.log().front(), item("T", " ", "F", "Changed Field Type. DATA MAY BE LOST"));
}

TEST_F(RebuildTest, NoToDataWillBeLostLeavesTheTableAsItWasAndStopsTheRun)
{
    // Text 10 to Integer: "40000" cannot convert, and answering No to the loss question must
    // abandon the rebuild.
    setUp("Text 10", {{vb::Variant("12.6")}, {vb::Variant("40000")}, {vb::Variant("7")}},
          {"", "", 2, 3, 0});
    prompts.expectMessage(kLost, lostPrompt(), vb::vbYesNo + vb::vbQuestion, vb::vbNo);
    // Taken before the run so the comparison covers the whole definition, including that no
    // TEMPFIELD is left behind and the primary key survives.
    const QStringList before = describe(path);
    runOver(1);
    // Answering No is expected to clear runFlag, so the run does not go on to U. The log holds
    // only the incomplete row.
    EXPECT_FALSE(runFlag);
    EXPECT_EQ(describe(path), before); // no TEMPFIELD, the index still there
    EXPECT_EQ(values(path, "T", "F"), (QStringList{"12.6", "40000", "7"}));
    EXPECT_EQ(folder.log(), (std::vector<LogRow>{incomplete()}));
}

TEST_F(RebuildTest, ShrinkingTextKeepsTheFirstCharacters)
{
    // Text 20 to Text 10 with no question expected. The long value keeps its first ten characters,
    // and the Null comes back as ten spaces.
    setUp("Text 20", {{vb::Variant("ABCDEFGHIJKLMNOP")}, {testdb::Null()}}, {"", "", 10, 10, 0});
    runOver(1);
    EXPECT_EQ(values(path, "T", "F"), (QStringList{"ABCDEFGHIJ", QString(10, ' ')}));
    EXPECT_EQ(folder.log().front(),
              item("T", " ", "F", "Changed Field Size. Some Data may be lost."));
}

TEST_F(RebuildTest, AConversionFailingHalfWayLeavesTheDataWhole)
{
    // Integer to Text 3: 5 and 42 fit, 12345 is too long for the new field.
    setUp("Integer", {{testdb::Int(5)}, {testdb::Int(42)}, {testdb::Int(12345)}, {testdb::Int(9)}},
          {"", "", 3, 10, 0});
    const QStringList before = describe(path);
    // Answers to host error questions, taken in order. A single true means go on after the first
    // question.
    host.answers = {true};
    runOver(1);
    // Exactly one error question is expected, named by form, routine and error number.
    ASSERT_EQ(host.questions, (QStringList{"frmDBUDDU ConvertFieldType 3163"}));
    // Only the first three lines are compared (T.K, T.F, T!PrimaryKey), because U gains NEWFIELD
    // in the same run.
    EXPECT_EQ(describe(path).mid(0, 3),
              before.mid(0, 3)); // T as it was: F Integer, its primary key
    EXPECT_EQ(values(path, "T", "F"), (QStringList{"5", "42", "12345", "9"}));
    // The rest of T is skipped; the next table goes on; no second question.
    EXPECT_EQ(folder.log(),
              (std::vector<LogRow>{item("U", " ", "NEWFIELD", "Added New Field"), incomplete()}));
    // Answering Yes keeps the window open.
    EXPECT_EQ(host.closes, 0);
}

TEST_F(RebuildTest, AnErrorAnsweredNoStopsTheRunAndClosesTheWindow)
{
    // The same failure on a single record, answered No: the window closes once, F keeps 12345, and
    // not even the incomplete row is logged.
    setUp("Integer", {{testdb::Int(12345)}}, {"", "", 3, 10, 0});
    host.answers = {false};
    runOver(1);
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(values(path, "T", "F"), (QStringList{"12345"}));
    EXPECT_TRUE(folder.log().empty());
}

TEST_F(RebuildTest, TempFieldLeftAfterTheOldFieldWasRebuiltGivesItsValuesBack)
{
    // An earlier rebuild stopped during the copy back: F is already Text 10
    // and holds the first value only; TEMPFIELD holds them all.
    setUp("Text 10", {{vb::Variant("A")}, {testdb::Null()}, {testdb::Null()}}, {"", "", 10, 10, 0});
    {
        // Edits the target directly before the run. The block ends these objects before runOver
        // opens the file.
        dao::Workspace ws = dao::DBEngine::CreateWorkspace("wksFIX", "admin", "", dao::dbUseJet);
        dao::Database db = ws.OpenDatabase(path);
        dao::TableDef td = db.TableDefs("T");
        td.Fields().Append(td.CreateField("TEMPFIELD", dao::dbText, 10));
        dao::Recordset rs = db.OpenRecordset("T");
        // Writes A, B and C into TEMPFIELD of the three records setUp added, taken in recordset
        // order, so record 1 already agrees with F.
        for (const char* v : {"A", "B", "C"}) {
            rs.Edit();
            rs.setField("TEMPFIELD", vb::Variant(QString::fromLatin1(v)));
            rs.Update();
            rs.MoveNext();
        }
        rs.Close();
        db.Close();
    }
    runOver(1);
    EXPECT_EQ(values(path, "T", "F"), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(folder.log().front(), item("T", " ", "F", "Recovered Field Values From TEMPFIELD."));
    // After recovery TEMPFIELD must be gone from the definition, not just emptied.
    EXPECT_FALSE(describe(path).join(' ').contains("TEMPFIELD"));
}

TEST_F(RebuildTest, TempFieldLeftBeforeTheOldFieldWasTouchedIsDropped)
{
    // Stopped during the first pass: F is still a Long, TEMPFIELD a partial copy.
    setUp("Long", {{testdb::Lng(1)}, {testdb::Lng(2)}}, {"", "", 2, 3, 0});
    {
        dao::Workspace ws = dao::DBEngine::CreateWorkspace("wksFIX", "admin", "", dao::dbUseJet);
        dao::Database db = ws.OpenDatabase(path);
        dao::TableDef td = db.TableDefs("T");
        td.Fields().Append(td.CreateField("TEMPFIELD", dao::dbInteger, 2));
        db.Close();
    }
    runOver(1);
    EXPECT_EQ(values(path, "T", "F"), (QStringList{"1", "2"}));
    const std::vector<LogRow> log = folder.log();
    // At least two rows must exist before the first two are indexed.
    ASSERT_GE(log.size(), 2u);
    // The leftover is dropped before the normal rebuild, whose action text ends in two spaces.
    EXPECT_EQ(log[0], item("T", " ", "TEMPFIELD", "Removed TEMPFIELD Left By An Earlier Update."));
    EXPECT_EQ(log[1], item("T", " ", "F", "Changed Field Type.  "));
    // Index 1 is F's line because T.K comes first.
    EXPECT_EQ(describe(path)[1], QStringLiteral("T.F 3 2 1"));
}

// ---- a TEMPFIELD left by an earlier update ------------------------------------------

struct TempCase
{
    const char* name;
    // F's schema text, which may carry a default value.
    const char* fieldF;            // F's schema ("Long default=0")
    // Values of F and G for the records with K 1 and 2. G is a second Long field, so it can also
    // be taken for TEMPFIELD's source.
    std::vector<vb::Variant> f, g; // two records each; G is a Long
    const char* tempSchema;        // TEMPFIELD's type and size ("Long", "Text 10")
    // TEMPFIELD's two values, in the same record order.
    std::vector<vb::Variant> temp;
    // F's expected values after the run, as values() prints them.
    QStringList afterF;
    // Expected action and field of the first log row. The field is F when values are recovered and
    // TEMPFIELD otherwise.
    const char* action; // the first log row's; its field is F or TEMPFIELD
    const char* field;
    // Whether TEMPFIELD must survive. If it does, its values must be unchanged and the run must
    // end with the incomplete row.
    bool kept;
};
void PrintTo(const TempCase& c, std::ostream* os)
{
    *os << c.name;
}

class TempFieldTest : public RunTest, public ::testing::WithParamInterface<TempCase>
{
};

const char* const kRecovered = "Recovered Field Values From TEMPFIELD.";
const char* const kRemoved = "Removed TEMPFIELD Left By An Earlier Update.";
const char* const kKept = "TEMPFIELD Left By An Earlier Update Kept.";

TEST_P(TempFieldTest, NeverDropsAValueNoOtherFieldHolds)
{
    const TempCase& c = GetParam();
    folder.listDatabases({{"JOB", "DBPATHS"}});
    // Every wanted field is Long with no TEMPFIELD, so TEMPFIELD is always unwanted. U.NEWFIELD
    // shows whether the run went on past T.
    folder.addWanted(QStringLiteral("JOB"), {{"T", "K", 4, 4, 0},
                                             {"T", "F", 4, 4, 1},
                                             {"T", "G", 4, 4, 2},
                                             {"U", "X", 4, 4, 0},
                                             {"U", "NEWFIELD", 4, 4, 1}});
    folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
    // TEMPFIELD sits in T beside F and G, with the schema each case gives.
    const QString path = folder.target(
        kTarget, QStringLiteral("table T\n  field K Long\n  field F %1\n  field G Long\n"
                                "  field TEMPFIELD %2\ntable U\n  field X Long\n")
                     .arg(QLatin1String(c.fieldF), QLatin1String(c.tempSchema)));
    testdb::addRows(
        path, "T", {"K", "F", "G", "TEMPFIELD"},
        {{testdb::Lng(1), c.f[0], c.g[0], c.temp[0]}, {testdb::Lng(2), c.f[1], c.g[1], c.temp[1]}});
    // Read before the run so that a kept TEMPFIELD can be checked as untouched.
    QStringList tempBefore = values(path, "T", "TEMPFIELD");
    runOver(1);
    // Every TEMPFIELD case is expected to be settled without a host question.
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(values(path, "T", "F"), c.afterF);
    const std::vector<LogRow> log = folder.log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), item("T", " ", c.field, c.action));
    EXPECT_EQ(describe(path).join(' ').contains("TEMPFIELD"), c.kept);
    // A kept TEMPFIELD stops the run with the incomplete row. Otherwise the run reaches U and ends
    // with U's new field.
    if (c.kept) {
        EXPECT_EQ(values(path, "T", "TEMPFIELD"), tempBefore);
        EXPECT_EQ(log.back(), incomplete());
    } else {
        EXPECT_EQ(log.back(), item("U", " ", "NEWFIELD", "Added New Field"));
    }
}

// Shared Null value used in the case table.
const vb::Variant kNull = testdb::Null();

// Recovery is expected only when F matches TEMPFIELD's type and size and holds only Nulls, its
// default, or TEMPFIELD's own values. For example, F {Null, 6} with TEMPFIELD {5, 6} ends as {5,
// 6}. A Null in TEMPFIELD comes back as 0. Zeros without a default count as data, so TEMPFIELD is
// kept. Equal values, or a TEMPFIELD of Nulls only, mean it is dropped. Two all-Null candidates (F
// and G) leave TEMPFIELD in place.
INSTANTIATE_TEST_SUITE_P(
    Cases, TempFieldTest,
    ::testing::Values(TempCase{"OwnerAllNull",
                               "Long",
                               {kNull, kNull},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Long",
                               {testdb::Lng(5), testdb::Lng(6)},
                               {"5", "6"},
                               kRecovered,
                               "F",
                               false},
                      // A field made again with a default: every record holds the default.
                      TempCase{"OwnerHoldingItsDefault",
                               "Long default=3",
                               {testdb::Lng(3), testdb::Lng(3)},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Long",
                               {testdb::Lng(5), testdb::Lng(6)},
                               {"5", "6"},
                               kRecovered,
                               "F",
                               false},
                      // A copy back cut off part way: copied records hold
                      // TEMPFIELD's value, the rest Null.
                      TempCase{"OwnerPartlyCopiedBack",
                               "Long",
                               {kNull, testdb::Lng(6)},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Long",
                               {testdb::Lng(5), testdb::Lng(6)},
                               {"5", "6"},
                               kRecovered,
                               "F",
                               false},
                      // A Null of TEMPFIELD is copied back as the empty value.
                      TempCase{"OwnerHoldingACopiedBackNull",
                               "Long",
                               {testdb::Lng(0), kNull},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Long",
                               {kNull, testdb::Lng(6)},
                               {"0", "6"},
                               kRecovered,
                               "F",
                               false},
                      // Zeros in a field without a default are its data.
                      TempCase{"ZeroInEveryRecordWithoutADefault",
                               "Long",
                               {testdb::Lng(0), testdb::Lng(0)},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Long",
                               {testdb::Lng(5), testdb::Lng(6)},
                               {"0", "0"},
                               kKept,
                               "TEMPFIELD",
                               true},
                      TempCase{"ZeroBesideACopyWithoutADefault",
                               "Long",
                               {testdb::Lng(0), testdb::Lng(6)},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Long",
                               {testdb::Lng(5), testdb::Lng(6)},
                               {"0", "6"},
                               kKept,
                               "TEMPFIELD",
                               true},
                      // An empty field of another type, or of another size, is no owner.
                      TempCase{"OtherTypeOfTheSameSize",
                               "Single",
                               {kNull, kNull},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Long",
                               {testdb::Lng(5), testdb::Lng(6)},
                               {"<null>", "<null>"},
                               kKept,
                               "TEMPFIELD",
                               true},
                      TempCase{"OtherSizeOfTheSameType",
                               "Text 10",
                               {kNull, kNull},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Text 20",
                               {vb::Variant("x"), vb::Variant("y")},
                               {"<null>", "<null>"},
                               kKept,
                               "TEMPFIELD",
                               true},
                      TempCase{"OwnerEqual",
                               "Long",
                               {testdb::Lng(5), testdb::Lng(6)},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Long",
                               {testdb::Lng(5), testdb::Lng(6)},
                               {"5", "6"},
                               kRemoved,
                               "TEMPFIELD",
                               false},
                      TempCase{"NothingInTempField",
                               "Long",
                               {testdb::Lng(1), testdb::Lng(2)},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Long",
                               {kNull, kNull},
                               {"1", "2"},
                               kRemoved,
                               "TEMPFIELD",
                               false},
                      TempCase{"OwnerHoldingOtherValues",
                               "Long",
                               {testdb::Lng(7), testdb::Lng(8)},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Long",
                               {testdb::Lng(5), testdb::Lng(6)},
                               {"7", "8"},
                               kKept,
                               "TEMPFIELD",
                               true},
                      TempCase{"TwoPossibleOwners",
                               "Long",
                               {kNull, kNull},
                               {kNull, kNull},
                               "Long",
                               {testdb::Lng(5), testdb::Lng(6)},
                               {"<null>", "<null>"},
                               kKept,
                               "TEMPFIELD",
                               true},
                      TempCase{"NoOwner",
                               "Long",
                               {testdb::Lng(7), testdb::Lng(8)},
                               {testdb::Lng(9), testdb::Lng(9)},
                               "Text 10",
                               {vb::Variant("x"), vb::Variant("y")},
                               {"7", "8"},
                               kKept,
                               "TEMPFIELD",
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- databases the engine leaves alone, and errors in the table step ---------------

TEST_F(RunTest, ADatabaseWithoutAWantedDefinitionIsSkippedNeverEmptied)
{
    // JOB gets no wanted rows at all. The run must log a skip and the incomplete row, and it must
    // leave the existing table and its value alone.
    folder.listDatabases({{"JOB", "DBPATHS"}});
    folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
    const QString path = folder.target(kTarget, "table T\n  field A Long\n");
    testdb::addRows(path, "T", {"A"}, {{testdb::Lng(7)}});
    runOver(1);
    EXPECT_EQ(folder.log(), (std::vector<LogRow>{
                                row(S1, "JOB", "No Wanted Definition In NEWDEF. Database Skipped."),
                                incomplete()}));
    EXPECT_EQ(values(path, "T", "A"), QStringList{"7"});
}

TEST_F(RunTest, AnErrorCreatingATableAnsweredYesGoesOnWithTheNextTableOnce)
{
    folder.listDatabases({{"JOB", "DBPATHS"}});
    // Type 99 is no type of the engine.
    folder.addWanted("JOB",
                     {{"BAD", "A", 4, 99, 0}, {"BAD", "B", 4, 4, 1}, {"GOOD", "A", 4, 4, 0}});
    folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
    folder.target(kTarget, "table GOOD\n  field A Long\n");
    // One true answer to the single AddNewTable question. BAD has two wanted rows but is still
    // expected to cause only one question.
    host.answers = {true};
    runOver(1);
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(host.questions[0].startsWith("frmDBUDDU AddNewTable "))
        << host.questions[0].toStdString();
    // BAD is not left half-made, and GOOD stays as it was.
    EXPECT_EQ(describe(folder.temp().filePath(kTarget)), (QStringList{"GOOD.A 4 4 0"}));
    EXPECT_EQ(folder.log().back(), incomplete());
    // Answering Yes keeps runFlag set even though the log ends incomplete.
    EXPECT_TRUE(runFlag);
}

// ---- the refresh, then the update -------------------------------------------------

struct RefreshHost : definitions::RefreshHost
{
    // Returned by networkDatabase() and left empty in this test.
    QString net;
    // Each errorMessage call as "source number text", printed if the refresh fails.
    QStringList errors;
    // Progress display and yield hooks do nothing here.
    void showDatabase(const QString&, const QString&) override {}
    void showTable(const QString&) override {}
    void showField(const QString&) override {}
    void showIndex(const QString&) override {}
    void yield() override {}
    QString networkDatabase() override { return net; }
    void errorMessage(const QString& p, int n, const QString& d) override
    {
        errors << p + QStringLiteral(" ") + QString::number(n) + QStringLiteral(" ") + d;
    }
};

TEST_F(RunTest, ARefreshedMasterReachesTheJobSiteWithItsData)
{
    // The master JOB.mdb holds the wanted definition that the refresh reads.
    folder.mkdir(QStringLiteral("drive_c/MASTERS"));
    folder.target(QStringLiteral("drive_c/MASTERS/JOB.mdb"),
                  "table Crew\n  field CrewNo Long\n  field Name Text 40\n  field Rate Currency\n"
                  "  field Started Date\n  index PrimaryKey primary unique : CrewNo\n  index "
                  "ByName : Name, CrewNo\n"
                  "table Notes\n  field Memo1 Memo\n");
    // The DATABASES row ties JOB to DBPATHS and gives the MASTERS folder as its fill location.
    testdb::addRows(folder.zuldef(), QStringLiteral("DATABASES"),
                    {QStringLiteral("DBNAME"), QStringLiteral("PATHCODE"),
                     QStringLiteral("Modules"), QStringLiteral("FILLLOC"),
                     QStringLiteral("DBDESC")},
                    {{vb::Variant(QStringLiteral("JOB")), vb::Variant(QStringLiteral("DBPATHS")),
                      vb::Variant(QStringLiteral("A")), vb::Variant(QStringLiteral("C:\\MASTERS")),
                      vb::Variant(QStringLiteral("Job"))}});
    RefreshHost refreshHost;
    DefinitionRefresh refresh(refreshHost);
    // The update below depends on this refresh. replaced() must be true, or else the collected
    // errors are shown.
    refresh.Refresh();
    ASSERT_TRUE(refresh.replaced()) << refreshHost.errors.join('\n').toStdString();

    // The job site's copy is older: Name is short, Rate a Single, Started
    // missing, an index on Rate no longer wanted, a table gone from the master.
    folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
    // An older job-site copy of the same database, with mixed-case and upper-case names and a
    // table the master no longer has.
    const QString path = folder.target(
        kTarget, "table CREW\n  field CREWNO Long\n  field NAME Text 20\n  field RATE Single\n"
                 "  index PrimaryKey primary unique : CREWNO\n  index ByRate : RATE\n"
                 "table OldStuff\n  field X Long\n");
    testdb::addRows(path, "CREW", {"CREWNO", "NAME", "RATE"},
                    {{testdb::Lng(1), vb::Variant("ANNA"), testdb::Sng(12.5)},
                     {testdb::Lng(2), vb::Variant("BORIS"), testdb::Sng(20.25)}});
    runOver(1);
    EXPECT_TRUE(host.questions.isEmpty()) << host.questions.join(',').toStdString();
    // CREW keeps its existing spelling. NAME grows to 40, RATE changes type but keeps its values,
    // and STARTED is added. ByRate is replaced by ByName, OldStuff is removed, and NOTES is
    // created in upper case.
    EXPECT_EQ(describe(path),
              (QStringList{"CREW.CREWNO 4 4 0", "CREW.NAME 10 40 1 z", "CREW.RATE 5 8 2",
                           "CREW.STARTED 8 8 3", "CREW!PrimaryKey CREWNO P U",
                           "CREW!ByName NAME,CREWNO", "NOTES.MEMO1 12 0 0"}));
    EXPECT_EQ(values(path, "CREW", "NAME"), (QStringList{"ANNA", "BORIS"}));
    EXPECT_EQ(values(path, "CREW", "RATE"), (QStringList{"12.5", "20.25"}));
    const std::vector<LogRow> log = folder.log();
    // True when any log row has exactly this action text; the order of the rows is not checked.
    auto has = [&](const QString& action) {
        return std::any_of(log.begin(), log.end(),
                           [&](const LogRow& r) { return r.action == action; });
    };
    // Action strings are matched exactly, including the two trailing spaces after the size and
    // type changes.
    for (const char* a :
         {"Changed Field Size.  ", "Changed Field Type.  ", "Added New Field", "Added New Table.",
          "Table: OldStuff Removed.", "Index Removed.", "Created New Index."})
        EXPECT_TRUE(has(QString::fromLatin1(a))) << a;
}

} // namespace
