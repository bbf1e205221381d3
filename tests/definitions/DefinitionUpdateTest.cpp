// The definition update's run without its window: the tag list, the judgement
// of each DATABASES row, the snapshot, Cancel, the error questions and the
// copy of the user access items.

#include "DefinitionsFixture.h"
#include "RunFixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "definitions/DefinitionUpdate.h"
#include "definitions/TagList.h"
#include "library/DatabaseHelpers.h"
#include "platform/files/Testing.h"
#include "platform/vb/DateTime.h"
#include "support/FolderAside.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace definitions;
using deftest::DbRow;
using deftest::DefinitionsFolder;
using deftest::Host;
using deftest::row;
using deftest::RunTest;
using deftest::site;

namespace {

// Action texts of the log rows that the expected rows below compare against.
const QString kNoChanges = QStringLiteral("Database Ok. No Changes Made.");
const QString kMissing = QStringLiteral("Cannot Find Database.");
const QString kDevelopment = QStringLiteral("Cannot Process. Development Databases.");

// ---- the tag list -------------------------------------------------------------------

TEST(TagList, TogglesReusesGapsAndStopsAt51)
{
    testsupport::ScriptedPrompter prompts;
    TagList tags;
    EXPECT_TRUE(tags.isEmpty());
    // Tags 1..5 take slots 0..4, and each folder is given with blanks and in lower case.
    for (int t = 1; t <= 5; ++t)
        ASSERT_EQ(
            tags.toggle(site(t, QStringLiteral("S%1").arg(t), QStringLiteral(" c:\\s%1 ").arg(t))),
            TagList::Result::Tagged);
    EXPECT_EQ(tags.slot(2).folder, QStringLiteral("C:\\S3")); // upper case, trimmed

    // Untagging frees slot 1; the next job site tagged takes it.
    EXPECT_EQ(tags.toggle(site(2, QStringLiteral("S2"), QStringLiteral("C:\\S2"))),
              TagList::Result::Untagged);
    // A freed slot reads tag 0 and name " ".
    EXPECT_EQ(tags.slot(1).tag, 0);
    EXPECT_EQ(tags.slot(1).name, QStringLiteral(" "));
    EXPECT_EQ(tags.toggle(site(9, QStringLiteral("S9"), QStringLiteral("C:\\S9"))),
              TagList::Result::Tagged);
    EXPECT_EQ(tags.slot(1).tag, 9);
    EXPECT_TRUE(tags.holds(9));
    EXPECT_FALSE(tags.holds(2));

    // Tags from 100 up fill every free slot until the last one, kTagSlots - 1, is taken.
    for (int t = 100; tags.slot(kTagSlots - 1).tag == 0; ++t)
        ASSERT_EQ(tags.toggle(site(t, QStringLiteral("X"), QStringLiteral("C:\\X"))),
                  TagList::Result::Tagged);
    EXPECT_EQ(tags.toggle(site(7000, QStringLiteral("LAST"), QStringLiteral("C:\\L"))),
              TagList::Result::Full);
    EXPECT_FALSE(tags.holds(7000));
    // A full list still untags.
    EXPECT_EQ(tags.toggle(site(9, QStringLiteral("S9"), QStringLiteral("C:\\S9"))),
              TagList::Result::Untagged);

    // The full list's message names 51.
    prompts.expectMessage(QStringLiteral("To Many Tagged Items"),
                          QStringLiteral("The Maximum Number of Tagged Items has Been Reached. \r\n"
                                         "Maximum Number of Tagged Items is 51"),
                          vb::vbExclamation);
    // The box for a full list must have exactly this title, text and style.
    showTagListFull();
}

TEST(TagList, TagsAbove32767AreRefusedNeverNarrowed)
{
    TagList tags;
    // 32768 is one past the largest tag allowed, and 65537 checks that a tag is refused rather
    // than cut to 16 bits.
    EXPECT_EQ(tags.toggle(site(32768, QStringLiteral("BIG"), QStringLiteral("C:\\B"))),
              TagList::Result::Refused);
    EXPECT_EQ(tags.toggle(site(65537, QStringLiteral("WRAP"), QStringLiteral("C:\\W"))),
              TagList::Result::Refused);
    EXPECT_TRUE(tags.isEmpty());
    EXPECT_FALSE(tags.holds(1)); // 65537 narrowed would be 1
    // 32767 is the largest tag taken.
    EXPECT_EQ(tags.toggle(site(32767, QStringLiteral("TOP"), QStringLiteral("C:\\T"))),
              TagList::Result::Tagged);
}

TEST(TagList, TagAllTakesTheFirst51InIndexOrderAndRefusesLargeTags)
{
    testsupport::ScriptedPrompter prompts;
    testdb::TempFolder dir;
    const QString path = dir.create(QStringLiteral("DBPATHS.MDB"), {QStringLiteral("DBPATHS")});
    std::vector<testdb::Row> rows;
    // Names in reverse of the tags, so index order differs from insertion order.
    for (int i = 1; i <= 53; ++i)
        rows.push_back({vb::Variant(QStringLiteral("SITE%1").arg(100 - i, 3, 10, QLatin1Char('0'))),
                        vb::Variant(QStringLiteral("c:\\s%1").arg(i)),
                        testdb::Lng(i == 53 ? 40000 : i)});
    testdb::addRows(
        path, QStringLiteral("DBPATHS"),
        {QStringLiteral("PATHNAME"), QStringLiteral("PathText"), QStringLiteral("DBTAG")}, rows);

    testdb::OpenDb db(path);
    dao::Recordset rs = db.table(QStringLiteral("DBPATHS"));
    TagList tags;
    // Tag 7 "OLD" is in the list before tagAll, and afterwards slot 0 must not still be OLD's.
    tags.toggle(site(7, QStringLiteral("OLD"), QStringLiteral("C:\\OLD")));
    // The one large tag must give this box, once.
    prompts.expectMessage(QStringLiteral("Cannot Tag Job Site"),
                          QStringLiteral("The Job Site SITE047 has the tag 40000.\r\n"
                                         "Job Sites with tags above 32767 cannot be tagged."),
                          vb::vbExclamation);
    tagAll(tags, rs);
    // SITE047 (tag 40000) comes first in name order and is left out; then
    // tags 52, 51, ... down to 2 fill the 51 slots.
    EXPECT_EQ(tags.slot(0).tag, 52);
    EXPECT_EQ(tags.slot(0).folder, QStringLiteral("C:\\S52"));
    EXPECT_EQ(tags.slot(50).tag, 2);
    // Tag 1 (SITE099) would be the 52nd in name order, so it is left out.
    EXPECT_FALSE(tags.holds(1));
    EXPECT_FALSE(tags.holds(7) && tags.slot(0).name == QStringLiteral("OLD"));
}

// ---- the rows of DATABASES -----------------------------------------------------------

struct RowCase
{
    // Names the case in gtest's output; PrintTo and the name generator below use it.
    const char* name;
    std::vector<DbRow> rows;
    // Runs after the S1 and S2 folders exist, to put in the targets or location tables the case
    // needs.
    std::function<void(DefinitionsFolder&)> setup;
    // Expected both in the log table and in what the host was shown, in order.
    std::vector<LogRow> expected;
    QStringList created;    // files the run must have made
    QStringList notCreated; // files it must not have made
    // How many job sites runOver tags; `developer` makes the run take the machine as a
    // developer's.
    int sites = 1;
    bool developer = false;
};

void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

class RowsTest : public RunTest, public ::testing::WithParamInterface<RowCase>
{
};

TEST_P(RowsTest, DecideWhatIsUpdatedAndLog)
{
    const RowCase& c = GetParam();
    folder.addDatabases(c.rows);
    // S1 and S2 always exist, so a case with no setup is about a database missing from a folder
    // that is there.
    folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
    folder.mkdir(QStringLiteral("drive_c/SITES/S2"));
    if (c.setup)
        c.setup(folder);
    runOver(c.sites, c.developer);

    EXPECT_EQ(folder.log(), c.expected);
    EXPECT_EQ(host.shown, c.expected);
    for (const QString& f : c.created)
        EXPECT_TRUE(folder.exists(f)) << f.toStdString();
    for (const QString& f : c.notCreated)
        EXPECT_FALSE(folder.exists(f)) << f.toStdString();
    // No case may raise a question, and every case must end "Finished".
    EXPECT_TRUE(host.questions.isEmpty()) << host.questions.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(host.line1, QStringLiteral("Finished"));
    EXPECT_TRUE(host.ended);
}

const QString kSite1 = QStringLiteral("SITE1");
const QString S2 = QStringLiteral("SITE2");

// Returns a setup that makes a target database at `relative` under the test folder.
auto present(const QString& relative)
{
    return [relative](DefinitionsFolder& f) { f.target(relative); };
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowsTest,
    ::testing::Values(
        RowCase{"RequiredJobSiteDatabasePresent",
                {{"SITEDB", "DBPATHS"}},
                present("drive_c/SITES/S1/SITEDB.mdb"),
                {row(kSite1, "SITEDB", kNoChanges)}},
        RowCase{"RequiredMissingIsLoggedAndCreated",
                {{"newdb ", " dbpaths", "M"}},
                {},
                {row(kSite1, "NEWDB", kMissing),
                 {kSite1, "NEWDB", "T", " ", " ", "Added New Table."},
                 {kSite1, "NEWDB", "T", " ", "A", "Added Field."}},
                {"drive_c/SITES/S1/NEWDB.mdb"}},
        RowCase{"OptionalMissingIsSkippedSilently",
                {{"OPTDB", "DBPATHS", "M", true}},
                {},
                {},
                {},
                {"drive_c/SITES/S1/OPTDB.mdb"}},
        RowCase{"OtherModulesDatabaseIsOptional",
                {{"LEDB", "DBPATHS", "LE", false}},
                {},
                {},
                {},
                {"drive_c/SITES/S1/LEDB.mdb"}},
        RowCase{"AllModulesIsRequiredEvenWhenOptional",
                {{"ADB", "DBPATHS", "A", true}},
                {},
                {row(kSite1, "ADB", kMissing),
                 {kSite1, "ADB", "T", " ", " ", "Added New Table."},
                 {kSite1, "ADB", "T", " ", "A", "Added Field."}},
                {"drive_c/SITES/S1/ADB.mdb"}},
        RowCase{"LowerCaseLetterIsAnotherModule",
                {{"MDB", "DBPATHS", "m", false}},
                {},
                {},
                {},
                {"drive_c/SITES/S1/MDB.mdb"}},
        RowCase{"AAmongOtherLettersIsOnlyALetter",
                {{"ALDB", "DBPATHS", "AL", false}},
                {},
                {},
                {},
                {"drive_c/SITES/S1/ALDB.mdb"}},
        RowCase{"UnknownCodeHasNoTargetEvenAfterARowWithOne",
                {{"SITEDB", "DBPATHS"}, {"ELSEDB", "ELSEWHERE"}},
                present("drive_c/SITES/S1/SITEDB.mdb"),
                {row(kSite1, "SITEDB", kNoChanges)},
                {},
                {"drive_c/SITES/S1/ELSEDB.mdb", "work/ELSEDB.mdb"}},
        RowCase{"OnlyOnceGoesToTheFirstTaggedSite",
                {{"ONCEDB", "DBPATHS", "A", false, true}, {"SITEDB", "DBPATHS"}},
                [](DefinitionsFolder& f) {
                    // ONCEDB is in both sites but only SITE1 logs it, while SITEDB is logged for
                    // both.
                    f.target("drive_c/SITES/S1/ONCEDB.mdb");
                    f.target("drive_c/SITES/S2/ONCEDB.mdb");
                    f.target("drive_c/SITES/S1/SITEDB.mdb");
                    f.target("drive_c/SITES/S2/SITEDB.mdb");
                },
                {row(kSite1, "ONCEDB", kNoChanges), row(kSite1, "SITEDB", kNoChanges),
                 row(S2, "SITEDB", kNoChanges)},
                {},
                {},
                2},
        RowCase{"LocationDatabaseNamesTheFolder",
                {{"QOX", "QOXPATH", "I"}},
                [](DefinitionsFolder& f) {
                    // The location table's folder " c:\data " becomes drive_c/DATA, and QOX's file
                    // there is ZULQOX.mdb.
                    f.location("QOXPATH.MDB", " c:\\data ");
                    f.target("drive_c/DATA/ZULQOX.mdb");
                },
                {row(kSite1, "QOX", kNoChanges)}},
        RowCase{"EmptyLocationTableIsLogged",
                {{"QOX", "QOXPATH", "A"}},
                [](DefinitionsFolder& f) { f.location("QOXPATH.MDB", QString()); },
                {row(kSite1, "QOX", "QOXPATH Database is Empty.")}},
        RowCase{"MissingLocationDatabaseSkipsTheRow",
                {{"NET", "NETPATH", "A"}, {"PLUV", "PLUVPATH", "A"}, {"GRAX", "GRAXPATH", "A"}},
                {},
                {}},
        RowCase{
            "DeveloperMachineRefusesAllButJobSites",
            {{"USERDB", "ZULUSER"}, {"HERE", "DEFAULT"}, {"QOX", "QOXPATH"}, {"SITEDB", "DBPATHS"}},
            [](DefinitionsFolder& f) {
                // Only SITEDB, read through DBPATHS, is processed; the rows for ZULUSER, DEFAULT
                // and QOXPATH are logged as development databases and their files are not made.
                f.location("QOXPATH.MDB", "C:\\DATA");
                f.target("drive_c/SITES/S1/SITEDB.mdb");
            },
            {row(kSite1, "USERDB", kDevelopment), row(kSite1, "HERE", kDevelopment),
             row(kSite1, "QOX", kDevelopment), row(kSite1, "SITEDB", kNoChanges)},
            {},
            {"drive_c/ZULUSER/USERDB.mdb", "work/HERE.mdb", "drive_c/DATA/ZULQOX.mdb"},
            1,
            true},
        RowCase{"BlankUserPathIsTheUserDatabasesFolder",
                {{"USERDB", "ZULUSER"}, {"HERE", "DEFAULT"}},
                [](DefinitionsFolder& f) {
                    // USERDB is looked for under drive_c/ZULUSER and HERE (code DEFAULT) under
                    // work.
                    f.target("drive_c/ZULUSER/USERDB.mdb");
                    f.target("work/HERE.mdb");
                },
                {row(kSite1, "USERDB", kNoChanges), row(kSite1, "HERE", kNoChanges)}},
        RowCase{"NoRowsNoLog", {}, {}, {}}),
    [](const ::testing::TestParamInfo<RowCase>& i) { return std::string(i.param.name); });

TEST_F(RunTest, NothingTaggedUpdatesTheCurrentJobSiteAndStampsEveryRow)
{
    folder.addDatabases({{"SITEDB", "DBPATHS"}, {"OTHER", "DBPATHS"}});
    folder.mkdir(QStringLiteral("drive_c/SITES/S7"));
    folder.target(QStringLiteral("drive_c/SITES/S7/SITEDB.mdb"));
    folder.target(QStringLiteral("drive_c/SITES/S7/OTHER.mdb"));
    // The stored folder carries the blanks of its entry box.
    host.current = site(7, QStringLiteral("SEVEN"), QStringLiteral("C:\\SITES\\S7    "));
    // No site tagged: the current job site, tag 7, is tagged and updated.
    runOver(0);
    EXPECT_EQ(host.taggedCurrent, 7);
    EXPECT_EQ(folder.log(), (std::vector<LogRow>{row("SEVEN", "SITEDB", kNoChanges),
                                                 row("SEVEN", "OTHER", kNoChanges)}));
    // Every log row gets the same date text and the time text of vb::TimeText.
    for (const testdb::Row& r :
         testdb::readRows(folder.zuldef(), QStringLiteral("ACTIVITYLOG"),
                          {QStringLiteral("FDATE"), QStringLiteral("PTIME")})) {
        EXPECT_EQ(vb::CStr(r[0]), QStringLiteral("03/05/2026"));
        EXPECT_EQ(vb::CStr(r[1]), vb::TimeText());
    }
}

TEST_F(RunTest, TheLogOfTheLastRunIsReplaced)
{
    // A row from an earlier run is in the log; after this run only the new row is there.
    testdb::addRows(
        folder.zuldef(), QStringLiteral("ACTIVITYLOG"),
        {QStringLiteral("PATHNAME"), QStringLiteral("Action")},
        {{vb::Variant(QStringLiteral("OLD")), vb::Variant(QStringLiteral("Old row."))}});
    folder.addDatabases({{"SITEDB", "DBPATHS"}});
    folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
    folder.target(QStringLiteral("drive_c/SITES/S1/SITEDB.mdb"));
    runOver(1);
    EXPECT_TRUE(host.questions.isEmpty()) << host.questions.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(folder.log(), (std::vector<LogRow>{row(kSite1, "SITEDB", kNoChanges)}));
    EXPECT_TRUE(host.ended);
}

TEST_F(RunTest, TorvInTheDataFolderIsSeenForTheRestOfTheSite)
{
    folder.addDatabases({{"SITEDB", "DBPATHS"}, {"QOX", "QOXPATH"}, {"LATER", "DBPATHS"}});
    folder.location(QStringLiteral("QOXPATH.MDB"), QStringLiteral("C:\\DATA"));
    folder.target(QStringLiteral("drive_c/DATA/ZULQOX.mdb"));
    folder.target(QStringLiteral("drive_c/DATA/TORV.mdb"));
    folder.target(QStringLiteral("drive_c/SITES/S1/SITEDB.mdb"));
    folder.target(QStringLiteral("drive_c/SITES/S1/LATER.mdb"));
    std::map<QString, bool> torv;
    // At each yield it records whether the run then knows of TORV for the database in hand.
    host.onYield = [&] { torv[host.run->state().databaseName()] = host.run->state().hasTorv(); };
    runOver(1);
    // SITEDB comes before QOX and sees no TORV; QOX and LATER, which come after it in the same
    // site, both see it.
    EXPECT_EQ(torv, (std::map<QString, bool>{{"SITEDB", false}, {"QOX", true}, {"LATER", true}}));
}

// ---- the snapshot ---------------------------------------------------------------------

TEST_F(RunTest, SnapshotRecordsFieldsAndIndexKeysAndLeavesOutSystemTables)
{
    QString twelve;
    QString keys;
    // Twelve Integer fields K01..K12, all of them keys of the index Wide.
    for (int k = 1; k <= 12; ++k) {
        twelve += QStringLiteral("  field K%1 Integer\n").arg(k, 2, 10, QLatin1Char('0'));
        keys += (k > 1 ? QStringLiteral(", ") : QString()) +
                QStringLiteral("K%1").arg(k, 2, 10, QLatin1Char('0'));
    }
    folder.addDatabases({{"SNAP", "DBPATHS"}});
    folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
    folder.target(
        QStringLiteral("drive_c/SITES/S1/SNAP.mdb"),
        QStringLiteral(
            "table Orders\n  field OrderNo Long\n  field Note Text 30\n  field Memo1 Memo\n") +
            twelve + QStringLiteral("  index PrimaryKey primary unique : OrderNo\n") +
            QStringLiteral("  index Wide : ") + keys + QStringLiteral("\n") +
            QStringLiteral("table msysLocal\n  field X Long\n"));
    runOver(1);
    // The snapshot is the definition before the engine changed it (it wants
    // only table T here).
    ASSERT_TRUE(host.questions.isEmpty()) << host.questions.join(QLatin1Char(',')).toStdString();

    const auto def =
        testdb::readRows(folder.zuldef(), QStringLiteral("OLDDEF"),
                         {QStringLiteral("TNAME"), QStringLiteral("FNAME"), QStringLiteral("FSIZE"),
                          QStringLiteral("FTYPE"), QStringLiteral("OPOS")});
    // 15 rows are OrderNo, Note, Memo1 and K01..K12.
    ASSERT_EQ(def.size(), 15u); // Orders only: no MSys table, no msysLocal
    auto fieldRow = [&](int i) {
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(vb::CStr(def[i][0]), vb::CStr(def[i][1]), vb::CStr(def[i][2]), vb::CStr(def[i][3]),
                 vb::CStr(def[i][4]));
    };
    EXPECT_EQ(fieldRow(0), QStringLiteral("Orders|OrderNo|4|4|0"));
    EXPECT_EQ(fieldRow(1), QStringLiteral("Orders|Note|30|10|1"));
    // A Memo field reads FSIZE 0, FTYPE 12; an Integer reads 2 and 3, and K12 lies at OPOS 14.
    EXPECT_EQ(fieldRow(2), QStringLiteral("Orders|Memo1|0|12|2"));
    EXPECT_EQ(fieldRow(14), QStringLiteral("Orders|K12|2|3|14"));

    const QString blanks(20, QLatin1Char(' '));
    QStringList fields{QStringLiteral("TNAME"), QStringLiteral("IName"),
                       QStringLiteral("KEYSTRING")};
    // The columns read are 0 TNAME, 1 IName, 2 KEYSTRING, then 3..12 for IKEY01..IKEY10.
    for (int k = 1; k <= 10; ++k)
        fields << QStringLiteral("IKEY%1").arg(k, 2, 10, QLatin1Char('0'));
    const auto idx = testdb::readRows(folder.zuldef(), QStringLiteral("OLDINDEXES"), fields);
    ASSERT_EQ(idx.size(), 2u);
    EXPECT_EQ(vb::CStr(idx[0][1]), QStringLiteral("PrimaryKey"));
    EXPECT_EQ(vb::CStr(idx[0][2]), QStringLiteral("OrderNo"));
    EXPECT_EQ(vb::CStr(idx[0][3]), QStringLiteral("OrderNo"));
    // PrimaryKey has one key, so IKEY02..IKEY10 (columns 4..12) are 20 blanks each.
    for (int k = 4; k < 13; ++k)
        EXPECT_EQ(vb::CStr(idx[0][k]), blanks) << k;
    EXPECT_EQ(vb::CStr(idx[1][1]), QStringLiteral("Wide"));
    // KEYSTRING holds all twelve keys, while the ten key columns stop at K10.
    EXPECT_EQ(vb::CStr(idx[1][2]), QStringLiteral("K01K02K03K04K05K06K07K08K09K10K11K12"));
    EXPECT_EQ(vb::CStr(idx[1][3]), QStringLiteral("K01"));
    EXPECT_EQ(vb::CStr(idx[1][12]), QStringLiteral("K10"));
}

TEST_F(RunTest, SnapshotIsTakenAnewForEachDatabase)
{
    folder.addDatabases({{"FIRST", "DBPATHS"}, {"SECOND", "DBPATHS"}});
    folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
    folder.target(QStringLiteral("drive_c/SITES/S1/FIRST.mdb"),
                  QStringLiteral("table A\n  field X Long\n  field Y Long\n  index X : X\n"));
    folder.target(QStringLiteral("drive_c/SITES/S1/SECOND.mdb"),
                  QStringLiteral("table B\n  field Z Long\n"));
    runOver(1);
    const auto def =
        testdb::readRows(folder.zuldef(), QStringLiteral("OLDDEF"), {QStringLiteral("TNAME")});
    // Only SECOND's table B is left, so FIRST's snapshot was replaced, not added to; SECOND has no
    // index, so OLDINDEXES is empty.
    ASSERT_EQ(def.size(), 1u);
    EXPECT_EQ(vb::CStr(def[0][0]), QStringLiteral("B"));
    EXPECT_EQ(testdb::countRows(folder.zuldef(), QStringLiteral("OLDINDEXES")), 0);
}

// ---- Cancel and errors --------------------------------------------------------------

TEST_F(RunTest, CancelStopsBetweenDatabasesAndStillCopiesTheUserAccessItems)
{
    folder.addDatabases(
        {{"D1", "DBPATHS"}, {"D2", "DBPATHS"}, {"D3", "DBPATHS"}, {"D4", "DBPATHS"}});
    for (int s = 1; s <= 2; ++s)
        for (int d = 1; d <= 4; ++d)
            folder.target(QStringLiteral("drive_c/SITES/S%1/D%2.mdb").arg(s).arg(d));
    host.uai = true;
    // Cancel is asked for once D3 is logged: D3 still ends, and D4 and all of site 2 are not
    // touched.
    host.onLog = [&](const LogRow& r) {
        if (r.dbName == QLatin1String("D3"))
            host.run->cancel();
    };
    runOver(2, true);
    EXPECT_EQ(
        folder.log(),
        (std::vector<LogRow>{row(kSite1, "D1", kNoChanges), row(kSite1, "D2", kNoChanges),
                             row(kSite1, "D3", kNoChanges),
                             row("ALL", "ZULNET", "Cannot Update UAI. Development Databases.")}));
    EXPECT_EQ(host.line1, QStringLiteral("STOPPED"));
    EXPECT_EQ(host.line2, QStringLiteral("WARNING: DATABASE DEFINITION UPDATE INCOMPLETE."));
    EXPECT_TRUE(host.ended);
}

// An error answered Yes leaves its database as it was, with the incomplete
// row, and the run goes on with the next. A job site whose folder is not there
// is asked about before anything is logged or created: its databases are not
// "Cannot Find Database." (a folder that is there but lacks one still is).
struct YesCase
{
    const char* name;
    // Given with the "C:\" drive form, as the run reads it.
    QString folder; // of the job site
    std::function<void(DefinitionsFolder&)> setup;
    QString question;
};

void PrintTo(const YesCase& c, std::ostream* os)
{
    *os << c.name;
}

class ErrorAnsweredYesTest : public RunTest, public ::testing::WithParamInterface<YesCase>
{
};

TEST_P(ErrorAnsweredYesTest, MarksTheDatabaseIncompleteAndGoesOn)
{
    const YesCase& c = GetParam();
    folder.addDatabases({{"GONE", "DBPATHS"}, {"ALSO", "DBPATHS"}});
    if (c.setup)
        c.setup(folder);
    // One Yes for each of the two databases.
    host.answers = {true, true};
    DefinitionUpdate run(host);
    host.run = &run;
    // The run is driven by hand rather than through runOver: module "M", the definitions opened,
    // one site tagged, then ProcessTaggedItems.
    run.strMODULEID = QStringLiteral("M");
    run.openDefinitions();
    run.tags.toggle(site(1, QStringLiteral("SITE1"), c.folder));
    run.ProcessTaggedItems();

    EXPECT_EQ(host.questions, (QStringList{c.question, c.question}));
    auto incomplete = [](const QString& db) {
        // Each database left as it was gets this row, with "ERROR " in the three middle columns.
        return LogRow{kSite1,   db,       "ERROR ",
                      "ERROR ", "ERROR ", "DATABASE DEFINITION UPDATE INCOMPLETE."};
    };
    EXPECT_EQ(folder.log(), (std::vector<LogRow>{incomplete("GONE"), incomplete("ALSO")}));
    EXPECT_FALSE(folder.exists(QStringLiteral("drive_c/NOWHERE")));
    // A Yes never closes the window, and the run still ends "Finished".
    EXPECT_EQ(host.closes, 0);
    EXPECT_TRUE(run.state().runFlag());
    EXPECT_EQ(host.line1, QStringLiteral("Finished"));
    EXPECT_TRUE(host.ended);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorAnsweredYesTest,
    ::testing::Values(YesCase{"JobSiteFolderNotThere",
                              QStringLiteral("C:\\NOWHERE"),
                              {},
                              QStringLiteral("frmDBUDDU ProcessTaggedItems 76")},
                      YesCase{"DatabaseTheEngineCannotOpen", QStringLiteral("C:\\SITES\\S1"),
                              [](DefinitionsFolder& f) {
                                  // The folder is there, and open fault 0 is armed on both files,
                                  // so each open fails with 3343.
                                  f.mkdir(QStringLiteral("drive_c/SITES/S1"));
                                  for (const char* db : {"GONE", "ALSO"})
                                      deftest::armOpenFault(
                                          deftest::openFaults()[0],
                                          f.onC(QStringLiteral("SITES/S1/%1.mdb").arg(db)));
                              },
                              QStringLiteral("frmDBUDDU UpdateDatabaseDefinition 3343")}),
    [](const ::testing::TestParamInfo<YesCase>& i) { return std::string(i.param.name); });

TEST_F(RunTest, AnErrorAnsweredNoStopsAtOnceAndClosesTheWindow)
{
    folder.addDatabases({{"GONE", "DBPATHS"}, {"SITEDB", "DBPATHS"}});
    folder.target(QStringLiteral("drive_c/SITES/S2/SITEDB.mdb"));
    // A single No, given to the first question.
    host.answers = {false};
    DefinitionUpdate run(host);
    host.run = &run;
    run.strMODULEID = QStringLiteral("M");
    run.openDefinitions();
    run.tags.toggle(site(1, QStringLiteral("SITE1"), QStringLiteral("C:\\NOWHERE")));
    run.tags.toggle(site(2, QStringLiteral("SITE2"), QStringLiteral("C:\\SITES\\S2")));
    run.ProcessTaggedItems();
    // No is given at SITE1's missing folder: nothing more is asked, SITE2 is never reached, the
    // window is closed once, and no end texts are set.
    EXPECT_EQ(host.questions, QStringList{QStringLiteral("frmDBUDDU ProcessTaggedItems 76")});
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(host.yields, 0);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(host.line1.isEmpty());
    EXPECT_FALSE(host.ended);
}

// The job-site folder renamed away while the update creates a required
// database, and back only once the user was asked: the database is made
// whole in the folder the creation held, the open by its path finds no
// folder and the update asks about it (3044). No half-made file nor hidden
// one is left, and the next update opens the database without a question.
TEST_F(RunTest, ARequiredDatabaseWhoseFolderMovedWhileItWasMadeIsOpenedByTheNextUpdate)
{
    folder.addDatabases({{"NEWDB", "DBPATHS", "M"}});
    folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
    const QString siteFolder = folder.onC(QStringLiteral("SITES/S1"));
    testsupport::FolderAside aside;
    int acts = 0;
    // The site folder is moved away at the second Acting step the run takes in it.
    files::testing::setFolderOpened([&](const QString& held, files::testing::FolderStep step) {
        // The creation's second step in the folder: its hidden file made.
        if (step == files::testing::FolderStep::Acting &&
            QDir::cleanPath(held) == QDir::cleanPath(siteFolder) && ++acts == 2)
            aside.moveAway(siteFolder);
    });
    // The folder comes back only once the user is asked, so the run finds it again after the 3044.
    host.onQuestion = [&] { aside.putBack(); };
    runOver(1);
    files::testing::clearFaults();
    EXPECT_EQ(host.questions,
              QStringList{QStringLiteral("frmDBUDDU UpdateDatabaseDefinition 3044")});
    // Only NEWDB.mdb is left in the folder, with no hidden file beside it.
    EXPECT_EQ(QDir(siteFolder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("NEWDB.mdb")});

    EXPECT_EQ(folder.log(), std::vector<LogRow>{row(kSite1, "NEWDB", kMissing)});

    host.questions.clear();
    host.onQuestion = nullptr;
    // The second run finds the whole NEWDB and adds T and A to it without a question.
    runOver(1);
    EXPECT_TRUE(host.questions.isEmpty()) << host.questions.join(u',').toStdString();
    EXPECT_EQ(folder.log(),
              (std::vector<LogRow>{{kSite1, "NEWDB", "T", " ", " ", "Added New Table."},
                                   {kSite1, "NEWDB", "T", " ", "A", "Added Field."}}));
}

// The update killed at each moment it holds the job-site folder while it
// creates a required database (as a crash or a power cut would stop it): the
// name holds no file, or a whole database, and the next update makes it or
// opens it without a question.
TEST_F(RunTest, AnUpdateKilledWhileItCreatesARequiredDatabaseLeavesNoneOrAWholeOne)
{
    folder.addDatabases({{"NEWDB", "DBPATHS", "M"}});
    folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
    const QString siteFolder = QDir::cleanPath(folder.onC(QStringLiteral("SITES/S1")));
    const QString made = siteFolder + QStringLiteral("/NEWDB.mdb");
    int leftNone = 0, leftWhole = 0;
    // Each pass kills a child at the at-th hold of the site folder; the first child that ends
    // without a signal held it fewer times, and the loop stops there.
    for (int at = 1;; ++at) {
        SCOPED_TRACE("killed at hold " + std::to_string(at));
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(120); // a child that hangs ends all the same
            int holds = 0;
            files::testing::setFolderOpened([&](const QString& held, files::testing::FolderStep) {
                if (QDir::cleanPath(held) == siteFolder && ++holds == at)
                    ::kill(::getpid(), SIGKILL);
            });
            runOver(1);
            // _exit leaves out the exit handlers and gtest's work at the end of the program in the
            // child.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status))
            break;
        // Counts whether this kill left a database under the name or none.
        ++(QFileInfo::exists(made) ? leftWhole : leftNone);
        // The host is reset so that questions recorded earlier do not count for the next run.
        host = {};
        runOver(1);
        EXPECT_TRUE(host.questions.isEmpty()) << host.questions.join(u',').toStdString();
        // Reading field A of table T gives zero rows, so T is there and empty.
        EXPECT_EQ(testdb::readRows(made, QStringLiteral("T"), {QStringLiteral("A")}).size(), 0u);
        // No creation's hidden ".~*.create~*" file is left behind.
        EXPECT_EQ(QDir(siteFolder)
                      .entryList({QStringLiteral(".~*.create~*")}, QDir::Files | QDir::Hidden),
                  QStringList());
        // The folder is emptied, so the next pass begins with no NEWDB.
        for (const QString& name : QDir(siteFolder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(siteFolder + u'/' + name);
        if (HasFailure())
            break;
    }
    // Both outcomes must occur over the sweep, so some kill moments come before the name holds a
    // file and some after.
    EXPECT_GT(leftNone, 0);
    EXPECT_GT(leftWhole, 0);
}

TEST_F(RunTest, LookupErrorsRaiseInTheRunsWorkAndAreTrappedWhileTheUserHasTheTurn)
{
    // A look-up's error ends the step that asked it; the window's own lists
    // and boxes, met in a yield, a question or the end, trap theirs as always.
    folder.addDatabases({{"GONE", "DBPATHS"}, {"ALSO", "DBPATHS"}});
    host.answers = {true, true};
    std::set<QString> seen;
    // Each hook records its name and whether LookupErrorsRaise is active at the moment the host is
    // called.
    auto note = [&](const char* where) {
        return [&seen, where](auto&&...) {
            seen.insert(QString::fromLatin1(where) + (LookupErrorsRaise::active()
                                                          ? QStringLiteral(" raises")
                                                          : QStringLiteral(" traps")));
        };
    };
    host.onLog = note("log");
    host.onYield = note("yield");
    host.onQuestion = note("question");
    host.onRunEnded = note("end");
    DefinitionUpdate run(host);
    host.run = &run;
    run.strMODULEID = QStringLiteral("M");
    run.openDefinitions();
    run.tags.toggle(site(1, QStringLiteral("SITE1"), QStringLiteral("C:\\NOWHERE")));
    run.ProcessTaggedItems();
    // Only the log, which is written within the run's own work, sees errors raised; the yield, the
    // question and the end all trap.
    EXPECT_EQ(seen,
              (std::set<QString>{"log raises", "yield traps", "question traps", "end traps"}));
    // Once the run ends, nothing is left active.
    EXPECT_FALSE(LookupErrorsRaise::active());
}

// ---- the user access items ------------------------------------------------------------

class UserAccessItemsTest : public RunTest
{
protected:
    void SetUp() override
    {
        // NETPATH points to c:\net, where ZULNET is made with UAICODE only four characters wide.
        folder.location(QStringLiteral("NETPATH.mdb"), QStringLiteral("c:\\net"));
        folder.mkdir(QStringLiteral("drive_c/NET"));
        net = folder.temp().createFromText(
            QStringLiteral("ZULNET.mdb"),
            QStringLiteral("table USERACCESSITEMS\n"
                           "  field UAITAG Long\n  field MODULEID Text 5\n"
                           "  field UAICODE Text 4\n  field Desc Text 100\n"
                           "  field FORMNAME Text 64\n"
                           "  index USERACCESSITEMS : UAITAG\n"),
            QStringLiteral("drive_c/NET"));
        // Two network rows, OLD1 and OLD2, show whether a copy replaced them.
        testdb::addRows(net, QStringLiteral("USERACCESSITEMS"),
                        {QStringLiteral("UAITAG"), QStringLiteral("UAICODE")},
                        {{testdb::Lng(1), vb::Variant(QStringLiteral("OLD1"))},
                         {testdb::Lng(2), vb::Variant(QStringLiteral("OLD2"))}});
        host.uai = true;
    }
    // Adds definition items with the given tag and code, module "I", description "Item " plus the
    // code, and form "frmX".
    void items(const std::vector<std::pair<int, QString>>& rows)
    {
        std::vector<testdb::Row> values;
        for (const auto& [tag, code] : rows)
            values.push_back({testdb::Lng(tag), vb::Variant(QStringLiteral("I")), vb::Variant(code),
                              vb::Variant(QStringLiteral("Item ") + code),
                              vb::Variant(QStringLiteral("frmX"))});
        testdb::addRows(folder.zuldef(), QStringLiteral("USERACCESSITEMS"),
                        {QStringLiteral("UAITAG"), QStringLiteral("MODULEID"),
                         QStringLiteral("UAICODE"), QStringLiteral("Desc"),
                         QStringLiteral("FORMNAME")},
                        values);
    }
    QStringList networkCodes() const
    {
        QStringList out;
        for (const testdb::Row& r :
             testdb::readRows(net, QStringLiteral("USERACCESSITEMS"), {QStringLiteral("UAICODE")}))
            out << vb::CStr(r[0]);
        return out;
    }
    QString net;
};

TEST_F(UserAccessItemsTest, ReplacesTheNetworkRowsInIndexOrder)
{
    // Tag 20 is put in before tag 10, so the network order A, B follows UAITAG and not the order
    // of insertion.
    items({{20, QStringLiteral("B")}, {10, QStringLiteral("A")}});
    runOver(0);
    EXPECT_EQ(networkCodes(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(folder.log(),
              (std::vector<LogRow>{row("ALL", "ZULNET", "User Access Items Updated.")}));
}

TEST_F(UserAccessItemsTest, AnEmptySourceIsRefused)
{
    // ZULDEF has no items, so the copy is refused and the network keeps OLD1 and OLD2.
    runOver(0);
    EXPECT_EQ(networkCodes(), (QStringList{QStringLiteral("OLD1"), QStringLiteral("OLD2")}));
    EXPECT_EQ(folder.log(),
              (std::vector<LogRow>{
                  row("ALL", "ZULNET", "Cannot Update UAI. No User Access Items in ZULDEF.mdb.")}));
}

TEST_F(UserAccessItemsTest, AFailedCopyLeavesTheNetworkRowsAsTheyWere)
{
    // The second item's code is longer than the network field takes.
    items({{1, QStringLiteral("A")}, {2, QStringLiteral("TOOLONG")}});
    host.answers = {true};
    runOver(0);
    EXPECT_EQ(networkCodes(), (QStringList{QStringLiteral("OLD1"), QStringLiteral("OLD2")}));
    ASSERT_EQ(host.questions.size(), 1);
    // Error 3163 is asked about once, and no row is logged.
    EXPECT_EQ(host.questions[0], QStringLiteral("frmDBUDDU ProcessTaggedItems 3163"));
    EXPECT_TRUE(folder.log().empty());
    // Yes ends the run where it stands: no end texts, no reload.
    EXPECT_TRUE(host.line1.isEmpty());
    EXPECT_FALSE(host.ended);
}

TEST_F(UserAccessItemsTest, AnEmptyNetPathTableIsLogged)
{
    // The only NETPATH row is deleted, so the run finds the location table empty.
    testdb::OpenDb db(folder.temp().filePath(QStringLiteral("work/NETPATH.mdb")));
    dao::Recordset rs = db.table(QStringLiteral("NETPATH"));
    rs.MoveFirst();
    rs.Delete();
    rs.Close();
    db.db().Close();
    items({{1, QStringLiteral("A")}});
    runOver(0);
    EXPECT_EQ(folder.log(),
              (std::vector<LogRow>{row("ALL", "ZULNET", "NETPATH.mdb Database is Empty.")}));
}

TEST(DeveloperMachine, TheProjectFileNamedByTheSetting)
{
    testdb::TempFolder dir;
    testdb::ScopedDrive c(QLatin1Char('C'), dir.path());
    // The setting in force before is kept, so it can be put back at the end.
    const QByteArray previous = qgetenv("ORVANTA_DEVELOPER_PROJECT");
    qunsetenv("ORVANTA_DEVELOPER_PROJECT");
    EXPECT_FALSE(developerMachine());
    qputenv("ORVANTA_DEVELOPER_PROJECT", "C:\\DEV\\PROJECT.VBP");
    // The setting names a file that does not exist yet, which is not enough.
    EXPECT_FALSE(developerMachine());
    QDir(dir.path()).mkpath(QStringLiteral("DEV"));
    QFile f(dir.filePath(QStringLiteral("DEV/PROJECT.VBP")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Once the named file exists on the mapped C drive, the machine counts as a developer's.
    EXPECT_TRUE(developerMachine());
    if (previous.isNull())
        qunsetenv("ORVANTA_DEVELOPER_PROJECT");
    else
        qputenv("ORVANTA_DEVELOPER_PROJECT", previous);
}

} // namespace
