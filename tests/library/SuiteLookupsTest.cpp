/*
 * Exercises the suite's look-up routines: module and item-type names, the missing-database
 * message, job-number settings, pay rates by date, per-job-site user settings and the network
 * database path. Fixtures derived from LibraryDataTest build scratch databases from a schema or
 * from text and read rows back. A ScriptedPrompter in each test fixes every message a call must
 * show, with its title, text and style. The pay-rate and user-setting fixtures open a DAO
 * workspace in SetUp and close it in TearDown before the base clean-up runs.
 */
#include "library/SuiteLookups.h"

#include "LibraryDataFixture.h"
#include "library/DatabaseHelpers.h"

#include <QDir>
#include <QFile>

using namespace librarytest;
using testsupport::ScriptedPrompter;
using vb::Variant;

namespace {

// ---- module and item type names -----------------------------------------------------

TEST(SuiteNames, ModuleLettersCompareExactly)
{
    // Only the exact upper-case letters are recognised. Lower case, a leading space, an empty
    // string or two letters all fall to "BOQ Module", the same title "I" does not get.
    const std::pair<QString, QString> cases[] = {
        {"A", "All Modules"}, {"L", "BOQ Module"},  {"E", "JEV Module"},  {"M", "PYX Module"},
        {"N", "Kestrun"},     {"I", "Tavrilo"},     {"O", "PLUV Module"}, {"Q", "GRAX Module"},
        {"i", "BOQ Module"},  {" I", "BOQ Module"}, {"", "BOQ Module"},   {"IX", "BOQ Module"},
    };
    for (const auto& [letter, title] : cases)
        EXPECT_EQ(zulModuleName(letter), title) << letter.toStdString();
}

TEST(SuiteNames, ItemTypeLetters)
{
    // Any other string gives the question-mark name, including lower case and a letter with a
    // trailing space.
    const std::pair<QString, QString> cases[] = {
        {"L", "Labor"},      {"M", "Materials"}, {"E", "Equipment"}, {"P", "Per Diem"},
        {"C", "Camp Costs"}, {"B", "Bonuses"},   {"S", "Lump Sum"},  {"A", "Accounts Payable"},
        {"a", "???????"},    {"X", "???????"},   {"", "???????"},    {"L ", "???????"},
    };
    for (const auto& [letter, name] : cases)
        EXPECT_EQ(zulItemTypeName(letter), name) << letter.toStdString();
}

TEST(SuiteNames, CannotFindDatabaseShowsTheFourteenLines)
{
    ScriptedPrompter prompter;
    // The folder is passed without a trailing backslash yet shown with one, both alone on the path
    // line and joined to the file name in the first line.
    prompter.expectMessage("Cannot Find Database",
                           "Cannot find the database file: C:\\ZULDATA\\ZULQOX.MDB\r\n"
                           " \r\n"
                           "Verify that ZULQOX.MDB is under the Path:\r\n"
                           " \r\n"
                           "C:\\ZULDATA\\\r\n"
                           " \r\n"
                           "as defined for the database:  \r\n"
                           " \r\n"
                           "To change a path for a database select the option:\r\n"
                           "'Browse List of Databases' under the File menu. \r\n"
                           " \r\n"
                           "If the path is correct make sure the database\r\n"
                           "file: ZULQOX.MDB is located under the path. \r\n"
                           " \r\n",
                           kCritical);
    zulCannotFindDatabase("C:\\ZULDATA", "ZULQOX.MDB", " ");
}

// ---- job-number settings ------------------------------------------------------------

const QString kSizeLines = QStringLiteral("Job Numbers can be 1 - 8 characters/digits long.\r\n"
                                          "The Default Setting of 8 Will be Used.\r\n"
                                          "To update the Job Number Settings\r\n"
                                          "Select Menu Option: Settings, 1 - Job Site Settings.");
// The fixed tails appended to the size and type messages; both end with the menu option to open.
const QString kTypeLines =
    QStringLiteral("Job Number Types can be 'C' or 'N' (Character/Number).\r\n"
                   "The Default Setting of 'C' will be used.\r\n"
                   "To update the Job Number Settings\r\n"
                   "Select Menu Option: Settings, 1 - Job Site Settings.");

class JobNumberSettingsTest : public LibraryDataTest
{
protected:
    // Each test starts from ZULSYS.mdb with an empty SYSSETTINGS table in the fixture folder.
    void SetUp() override
    {
        LibraryDataTest::SetUp();
        createFromSchema("ZULSYS.mdb", {"SYSSETTINGS"});
    }
    std::vector<Row> settings()
    {
        return rows("ZULSYS.mdb", "SYSSETTINGS", {"JOBNOSIZE", "JOBNOTYPE"});
    }
};

TEST_F(JobNumberSettingsTest, AMissingSettingsDatabaseIsReportedAndNotCreated)
{
    // The site folder does not exist. Both look-ups show the same error, with a backslash before
    // the file name; size answers 0 and type answers "C".
    const QString site = folder() + "/nosite";
    const QString prompt = "Cannot Find the Database File: \r\n" + site +
                           "\\ZULSYS.mdb\r\nCannot Retreive Job Number Settings";
    ScriptedPrompter prompter;
    prompter.expectMessage("Error", prompt, kCritical);
    EXPECT_EQ(zulGetJOBNOSIZE(site), 0);
    prompter.expectMessage("Error", prompt, kCritical);
    EXPECT_EQ(zulGetJOBNOTYPE(site), "C");
    // The failed look-ups create neither the folder nor the database.
    EXPECT_FALSE(QFile::exists(site));
}

TEST_F(JobNumberSettingsTest, AnEmptyTableGetsOneRecordWithTheDefaults)
{
    ScriptedPrompter prompter;
    prompter.expectMessage("Error", "Job Site Settings Table is Empty. \r\n" + kSizeLines,
                           kCritical);
    // On an empty table, the size look-up reports it, adds one record and answers the default 8.
    EXPECT_EQ(zulGetJOBNOSIZE(folder()), 8);
    // The record added by the size look-up has no type yet.
    prompter.expectMessage("Error", "Job Number Type is Empty. \r\n" + kTypeLines, kCritical);
    EXPECT_EQ(zulGetJOBNOTYPE(folder()), "C");
    // After both look-ups there is still exactly one record, now holding 8 and "C".
    const auto r = settings();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0][0].sameAs(Variant::fromInteger(8)));
    EXPECT_TRUE(r[0][1].sameAs(Variant::fromString("C")));
}

TEST_F(JobNumberSettingsTest, TypeFirstOnAnEmptyTable)
{
    ScriptedPrompter prompter;
    prompter.expectMessage("Error", "Job Site Settings Table is Empty. \r\n" + kTypeLines,
                           kCritical);
    // Type first: the record it adds has a size of zero, so the size look-up then reports "Size is
    // Zero" rather than an empty table.
    EXPECT_EQ(zulGetJOBNOTYPE(folder()), "C");
    prompter.expectMessage("Error", "Job Number Size is Zero. \r\n" + kSizeLines, kCritical);
    EXPECT_EQ(zulGetJOBNOSIZE(folder()), 8);
    EXPECT_EQ(settings().size(), 1u);
}

TEST_F(JobNumberSettingsTest, StoredValuesAreAnsweredAsTheyAreUnlessZeroOrBlank)
{
    const struct
    {
        const char* label;
        Variant size; // Empty: Null
        Variant type;
        qint16 answeredSize;
        QString answeredType;
        bool sizeMessage;
        bool typeMessage;
    } cases[] = {
        {"set", Variant::fromInteger(6), Variant("N"), 6, "N", false, false},
        {"outside 1 to 8", Variant::fromInteger(12), Variant("C"), 12, "C", false, false},
        {"lower case and other letters", Variant::fromInteger(3), Variant("n"), 3, "n", false,
         false},
        {"any letter", Variant::fromInteger(3), Variant("X"), 3, "X", false, false},
        {"stored zero", Variant::fromInteger(0), Variant(" "), 8, "C", true, true},
        {"Null", Variant(), Variant(), 8, "C", true, true},
        {"empty type", Variant::fromInteger(4), Variant(""), 4, "C", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case builds its own database in a subfolder named by its label, so the cases share
        // no rows.
        createFromSchema("ZULSYS.mdb", {"SYSSETTINGS"}, c.label);
        const QString file = QString(c.label) + "/ZULSYS.mdb";
        addRows(file, "SYSSETTINGS", {"JOBNOSIZE", "JOBNOTYPE"}, {{c.size, c.type}});
        ScriptedPrompter prompter;
        if (c.sizeMessage)
            prompter.expectMessage("Error", "Job Number Size is Zero. \r\n" + kSizeLines,
                                   kCritical);
        // Stored sizes are not checked against 1 to 8: 12 comes back as stored. Only zero or Null
        // is replaced by 8, with the message. Types are returned as stored unless blank or empty,
        // which become "C".
        EXPECT_EQ(zulGetJOBNOSIZE(folder() + "/" + c.label), c.answeredSize);
        if (c.typeMessage)
            prompter.expectMessage("Error", "Job Number Type is Empty. \r\n" + kTypeLines,
                                   kCritical);
        EXPECT_EQ(zulGetJOBNOTYPE(folder() + "/" + c.label), c.answeredType);
        // What was replaced is written back; the rest is left as stored.
        const auto r = rows(file, "SYSSETTINGS", {"JOBNOSIZE", "JOBNOTYPE"});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(vb::CInt(r[0][0]), c.answeredSize);
        EXPECT_EQ(vb::CStr(r[0][1]), c.answeredType);
    }
}

TEST_F(JobNumberSettingsTest, EngineErrorsGoToTheCaller)
{
    // The settings database is swapped for one without SYSSETTINGS. Engine errors then reach the
    // caller as RuntimeError, and the prompter expects no message.
    QFile::remove(path("ZULSYS.mdb"));
    createFromText("ZULSYS.mdb", "table OTHER\n field X Integer\n");
    ScriptedPrompter prompter;
    EXPECT_THROW(zulGetJOBNOSIZE(folder()), vb::RuntimeError);
    EXPECT_THROW(zulGetJOBNOTYPE(folder()), vb::RuntimeError);
}

// ---- pay rates ----------------------------------------------------------------------

class PayRateTest : public LibraryDataTest
{
protected:
    // Class codes 3, 4 and 5 carry their own rates. Rate rows for tags 2 and 6 sit on either side
    // of 3, 4 and 5 with rate 99; a look-up that strayed into them would answer 99.
    void SetUp() override
    {
        LibraryDataTest::SetUp();
        createFromSchema("MAIN.mdb", {"CCLIST", "CCRATES"});
        addRows("MAIN.mdb", "CCLIST", {"CCTAG", "PAYRATE"},
                {{Variant::fromInteger(3), Variant::fromSingle(18.5f)},
                 {Variant::fromInteger(4), Variant::fromSingle(30.0f)},
                 {Variant::fromInteger(5), Variant::fromSingle(40.0f)}});
        addRows("MAIN.mdb", "CCRATES", {"CCTAG", "LDATE", "PAYRATE"},
                {{Variant::fromInteger(3), "20240601", Variant::fromSingle(25.0f)},
                 {Variant::fromInteger(3), "20240101", Variant::fromSingle(20.0f)},
                 {Variant::fromInteger(2), "20000101", Variant::fromSingle(99.0f)},
                 {Variant::fromInteger(4), Variant(), Variant::fromSingle(31.0f)},
                 {Variant::fromInteger(4), "20250101", Variant::fromSingle(32.0f)},
                 {Variant::fromInteger(6), "20000101", Variant::fromSingle(99.0f)}});
        // The workspace is opened over MAIN.mdb, and both recordsets are handed to zulFindPayRate;
        // TearDown closes it.
        ws = dao::DBEngine::CreateWorkspace("wksMAIN", "admin", "");
        db = ws.OpenDatabase(path("MAIN.mdb"));
        classCodes = db.OpenRecordset("CCLIST");
        rates = db.OpenRecordset("CCRATES");
    }
    void TearDown() override
    {
        ws.Close();
        LibraryDataTest::TearDown();
    }
    dao::Workspace ws;
    dao::Database db;
    dao::Recordset classCodes;
    dao::Recordset rates;
};

TEST_F(PayRateTest, TheLastRowOnOrBeforeTheDateWins)
{
    const struct
    {
        qint16 tag;
        const char* date;
        double rate;
    } cases[] = {
        {3, "20240601", 25.0}, // the day a rate starts counts
        {3, "20240531", 20.0}, {3, "20241231", 25.0},
        {3, "20240101", 20.0}, {3, "20231231", 18.5}, // before every row: the class code's own rate
        {4, "20240101", 31.0}, // a Null date reads as blanks and always qualifies
        {4, "20250101", 32.0}, {5, "20240101", 40.0}, // no rate rows at all
    };
    // For tag 3 on 20240531, the 20240101 row qualifies but 20240601 does not, so 20.0 is
    // answered.
    ScriptedPrompter prompter;
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(zulFindPayRate(classCodes, rates, c.tag, c.date, 0, false), c.rate)
            << c.tag << " " << c.date;
    // After the look-ups, each recordset is left on its index, CCTAG and CCRATES.
    EXPECT_EQ(classCodes.Index(), "CCTAG");
    EXPECT_EQ(rates.Index(), "CCRATES");
}

TEST_F(PayRateTest, AClassCodeNotInTheListIsReportedOnce)
{
    ScriptedPrompter prompter;
    // The tag is padded so that 7 and -2 end in the same column of the message.
    prompter.expectMessage("Cannot Find Pay Rate",
                           "Cannot Find Class Code Tag:     7\r\nTime Card Item Number: 1234",
                           kCritical);
    EXPECT_EQ(zulFindPayRate(classCodes, rates, 7, "20240101", 1234, false), 0.0);
    // The rates were not read: their recordset has no index set yet.
    EXPECT_EQ(rates.Index(), QString());

    prompter.expectMessage("Cannot Find Pay Rate",
                           "Cannot Find Class Code Tag:    -2\r\nTime Card Item Number: -5\r\n"
                           "Alternate Rate Structure May Need to Be Synchronized.",
                           kCritical);
    // A true last argument adds the synchronisation line to the message.
    EXPECT_EQ(zulFindPayRate(classCodes, rates, -2, "20240101", -5, true), 0.0);
}

// ---- user settings ------------------------------------------------------------------

class UserSettingsTest : public LibraryDataTest
{
protected:
    void SetUp() override
    {
        // Each test starts with an empty BOQSETTINGS table in ZULUSER.MDB, opened through the
        // workspace wksUSER.
        LibraryDataTest::SetUp();
        createFromSchema("ZULUSER.MDB", {"BOQSETTINGS"});
        ws = dao::DBEngine::CreateWorkspace("wksUSER", "admin", "");
        db = ws.OpenDatabase(path("ZULUSER.MDB"));
        settings = db.OpenRecordset("BOQSETTINGS");
    }
    void TearDown() override
    {
        ws.Close();
        LibraryDataTest::TearDown();
    }
    std::vector<Row> all()
    {
        // The last argument reads the rows in the BOQSETTINGS index order.
        return rows("ZULUSER.MDB", "BOQSETTINGS", {"DBTAG", "CONO", "CONOPAIR", "JOBNOPAIR"},
                    "BOQSETTINGS");
    }
    dao::Workspace ws;
    dao::Database db;
    dao::Recordset settings;
};

TEST_F(UserSettingsTest, AJobSiteWithoutARecordGetsOne)
{
    ScriptedPrompter prompter;
    // The first read for an unknown job site adds its record and answers CONOPAIR 0 and JOBNOPAIR
    // " ".
    EXPECT_TRUE(zulGetUserSetting(settings, 12, "CONOPAIR").sameAs(Variant::fromInteger(0)));
    EXPECT_TRUE(zulGetUserSetting(settings, 12, "JOBNOPAIR").sameAs(Variant::fromString(" ")));
    const auto r = all();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0][0].sameAs(Variant::fromLong(12)));
    EXPECT_TRUE(r[0][1].sameAs(Variant::fromInteger(0)));
    // The recordset is left on the job site's record.
    EXPECT_TRUE(settings.Fields("DBTAG").Value().sameAs(Variant::fromLong(12)));
}

TEST_F(UserSettingsTest, SavedSettingsAreReadBackPerJobSite)
{
    ScriptedPrompter prompter;
    // Saving for job sites 12 and 40 creates one record each. Later saves for 12 update that
    // record, so two rows remain.
    zulSaveUserSetting(settings, 12, "CONOPAIR", Variant::fromInteger(3));
    zulSaveUserSetting(settings, 12, "JOBNOPAIR", Variant("  1234"));
    zulSaveUserSetting(settings, 40, "CONOPAIR", Variant::fromInteger(9));
    EXPECT_EQ(vb::CInt(zulGetUserSetting(settings, 12, "CONOPAIR")), 3);
    EXPECT_EQ(vb::CStr(zulGetUserSetting(settings, 12, "JOBNOPAIR")), "  1234");
    EXPECT_EQ(vb::CInt(zulGetUserSetting(settings, 40, "CONOPAIR")), 9);
    EXPECT_EQ(all().size(), 2u);
}

TEST_F(UserSettingsTest, ATagOfZeroWarnsAndGoesOn)
{
    ScriptedPrompter prompter;
    // A tag of zero warns on both save and read, then carries on; the saved 2 is read back.
    prompter.expectMessage("Warning", "Warning: Job Site Tag is Zero.", kCritical);
    zulSaveUserSetting(settings, 0, "CONOPAIR", Variant::fromInteger(2));
    prompter.expectMessage("Warning", "Warning: Job Site Tag is Zero.", kCritical);
    EXPECT_EQ(vb::CInt(zulGetUserSetting(settings, 0, "CONOPAIR")), 2);
}

TEST_F(UserSettingsTest, AFailedReadAnswersTheFieldsTypedEmptyValue)
{
    // A settings table without its index: the look-up fails, yet the field's type is known.
    createFromText("NOINDEX.mdb", "table BOQSETTINGS\n field DBTAG Long\n field CONO Integer\n"
                                  " field CONOPAIR Integer\n field JOBNOPAIR Text 8 zerolength\n");
    // The table without an index is opened through the same workspace as the good one.
    dao::Recordset bad = ws.OpenDatabase(path("NOINDEX.mdb")).OpenRecordset("BOQSETTINGS");
    const struct
    {
        const char* field;
        Variant expected;
    } cases[] = {
        {"CONOPAIR", Variant::fromInteger(0)},
        {"JOBNOPAIR", Variant::fromString("        ")},
        {"NOSUCHFIELD", Variant()}, // no field to take a type from: Empty reads as 0 and ""
    };
    for (const auto& c : cases) {
        ScriptedPrompter prompter;
        prompter.expectMessage("Error", "Could not Retreive User Settings.", kCritical);
        const Variant v = zulGetUserSetting(bad, 12, c.field);
        EXPECT_TRUE(v.sameAs(c.expected)) << c.field << ": " << v;
    }
}

TEST_F(UserSettingsTest, AFailedSaveIsReportedAndSavesNothing)
{
    ScriptedPrompter prompter;
    // The first save succeeds. The overlong value and the unknown field each report failure and
    // leave the recordset out of edit mode, so "1234" is still stored.
    zulSaveUserSetting(settings, 12, "JOBNOPAIR", Variant("1234"));
    prompter.expectMessage("Error", "Could not Save User Settings.", kCritical);
    zulSaveUserSetting(settings, 12, "JOBNOPAIR", Variant("123456789")); // longer than the field
    prompter.expectMessage("Error", "Could not Save User Settings.", kCritical);
    zulSaveUserSetting(settings, 12, "NOSUCHFIELD", Variant(1));
    EXPECT_EQ(settings.EditMode(), dao::dbEditNone);
    EXPECT_EQ(vb::CStr(zulGetUserSetting(settings, 12, "JOBNOPAIR")), "1234");
}

// ---- network database ---------------------------------------------------------------

class NetPathTest : public LibraryDataTest
{
protected:
    void SetUp() override
    {
        LibraryDataTest::SetUp();
        // The current folder becomes the fixture folder, and drive C is mapped onto its C
        // subfolder, so C:\ZULDATA\ZULNET resolves inside it.
        files::setCurrentFolder(folder());
        QDir(folder()).mkpath("C/ZULDATA/ZULNET");
        driveC = std::make_unique<testdb::ScopedDrive>('C', path("C"));
    }
    void TearDown() override
    {
        // The drive mapping is released before the base tear-down removes the folder.
        driveC.reset();
        LibraryDataTest::TearDown();
    }
    std::unique_ptr<testdb::ScopedDrive> driveC;
    void withPath(const Variant& value)
    {
        createFromSchema("NETPATH.mdb", {"NETPATH"});
        // An Empty value leaves the NETPATH table without rows; any other value is written as its
        // single row.
        if (!value.isEmpty())
            addRows("NETPATH.mdb", "NETPATH", {"Path"}, {{value}});
    }
    void touch(const QString& file)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Reads the Path stored in the first row, which the look-ups write back.
    QString stored() { return vb::CStr(rows("NETPATH.mdb", "NETPATH", {"Path"}).at(0).at(0)); }
};

TEST_F(NetPathTest, TheFolderGetsExactlyOneSeparatorBeforeTheFileName)
{
    touch(path("C/ZULDATA/ZULNET/ZULNET.mdb"));
    // A trailing backslash and surrounding spaces are dropped, so all three stored forms answer
    // the same path.
    for (const char* kept :
         {"C:\\ZULDATA\\ZULNET", "C:\\ZULDATA\\ZULNET\\", "  C:\\ZULDATA\\ZULNET  "}) {
        QFile::remove(path("NETPATH.mdb"));
        withPath(Variant(kept));
        ScriptedPrompter prompter;
        EXPECT_EQ(vqNetPath(false), "C:\\ZULDATA\\ZULNET\\ZULNET.mdb") << kept;
    }
}

TEST_F(NetPathTest, AnEmptyTableGetsTheDefaultFolder)
{
    touch(path("C/ZULDATA/ZULNET/ZULNET.mdb"));
    withPath(Variant());
    ScriptedPrompter prompter;
    // An empty table gets C:\ZULDATA\ZULNET, and that folder is written back.
    EXPECT_EQ(vqNetPath(true), "C:\\ZULDATA\\ZULNET\\ZULNET.mdb");
    EXPECT_EQ(stored(), "C:\\ZULDATA\\ZULNET");
}

TEST_F(NetPathTest, ABlankPathBecomesTheCurrentFolder)
{
    touch(path("ZULNET.mdb"));
    withPath(Variant("   "));
    ScriptedPrompter prompter;
    // A blank path becomes the current folder, both in the answer and in what is stored.
    EXPECT_EQ(vqNetPath(false), files::CurDir() + "\\ZULNET.mdb");
    EXPECT_EQ(stored(), files::CurDir());
}

TEST_F(NetPathTest, AMissingNetworkDatabaseIsReportedUnlessQuiet)
{
    withPath(Variant("C:\\ZULDATA\\ZULNET"));
    ScriptedPrompter prompter;
    // When quiet, a missing network database answers " " with no message. When not quiet, it shows
    // the message and answers "ERROR".
    EXPECT_EQ(vqNetPath(true), " ");
    prompter.expectMessage(
        "Cannot Access",
        "Cannot Find the Database: C:\\ZULDATA\\ZULNET\\ZULNET.mdb\r\n\r\n"
        "Find the correct location for ZULNET.mdb and update your Network Database "
        "Location setting.",
        kCritical);
    EXPECT_EQ(vqNetPath(false), "ERROR");
}

TEST_F(NetPathTest, AMissingLocationDatabaseIsReportedEvenWhenQuiet)
{
    const QString prompt =
        "The database NETPATH.mdb is missing.\r\n\r\nThis database must be located in\r\n"
        "the same folder as the application file (*.exe).";
    ScriptedPrompter prompter;
    prompter.expectMessage("ERROR", prompt, kCritical);
    // A missing NETPATH.mdb is reported even when quiet. The look-up does not create it.
    EXPECT_EQ(vqNetPath(true), "ERROR");
    prompter.expectMessage("ERROR", prompt, kCritical);
    EXPECT_EQ(vqNetPath(false), "ERROR");
    EXPECT_FALSE(QFile::exists(path("NETPATH.mdb")));
}

TEST_F(NetPathTest, AnEngineErrorIsShownWithItsNumber)
{
    // NETPATH.mdb exists but lacks its NETPATH table. The message carries the engine error number
    // and its description of the missing table.
    createFromText("NETPATH.mdb", "table OTHER\n field X Integer\n");
    ScriptedPrompter prompter;
    prompter.expectMessage("Error During Processing",
                           "Error Encountered In Form: vqNetPath \r\nError: 3078\r\n" +
                               dao::DaoError::standardDescription(dao::errTableNotFound, "NETPATH"),
                           kCritical);
    EXPECT_EQ(vqNetPath(true), "ERROR");
}

} // namespace
