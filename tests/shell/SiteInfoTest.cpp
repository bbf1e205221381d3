// The site information of SITEINFO without a window: the lines of the About
// box, the Location Number as the editor saves it, and the table itself.

#include "shell/SiteInfo.h"

#include "JobSitesFixture.h"

#include <gtest/gtest.h>

using jobsitestest::JobSiteFolder;

namespace {

// A blank or all-space name falls back to "MAIN.mdb" as written, while any other name is trimmed
// and upper-cased, so " other.mdb " gives "OTHER.MDB".
TEST(SiteInfo, DatabaseFileName)
{
    EXPECT_EQ(shell::siteInfoDatabaseFile(""), "MAIN.mdb");
    EXPECT_EQ(shell::siteInfoDatabaseFile("   "), "MAIN.mdb");
    EXPECT_EQ(shell::siteInfoDatabaseFile(" other.mdb "), "OTHER.MDB");
}

TEST(SiteInfo, AddressBlockMovesTheCityLineUpWhenTheSecondLineIsBlank)
{
    // Each case gives ADDRESS2 and PLUS4 and the second and third lines expected, with all other
    // fields the same for every case.
    struct Case
    {
        const char* address2;
        const char* plus4;
        const char* line2;
        const char* line3;
    };
    // Whether ADDRESS2 or PLUS4 counts as blank is judged as if trimmed, so "  " in ADDRESS2 still
    // moves the city line up into the second line and leaves the third empty. A PLUS4 of four
    // spaces drops the "-" part, so "12345" stands alone.
    const Case cases[] = {
        {"", "", "CALGARY, AB 12345", ""},
        {"  ", "6789", "CALGARY, AB 12345-6789", ""},
        {"SUITE 4", "    ", "SUITE 4", "CALGARY, AB 12345"},
        {"SUITE 4", "6789", "SUITE 4", "CALGARY, AB 12345-6789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address2) + "|" + c.plus4);
        shell::SiteInfo info;
        info.CONAME = "ACME";
        info.ADDRESS1 = "1 MAIN ST";
        info.ADDRESS2 = c.address2;
        info.CITY = "CALGARY";
        info.State = "AB";
        info.ZIP = "12345";
        info.PLUS4 = c.plus4;
        info.SITELICENSENO = "SN-1";
        info.LOCATIONNO = 7;
        const shell::SiteInfoLines lines = shell::siteInfoLines(info);
        EXPECT_EQ(lines.company, "ACME");
        EXPECT_EQ(lines.address1, "1 MAIN ST");
        EXPECT_EQ(lines.address2, QString::fromUtf8(c.line2));
        EXPECT_EQ(lines.address3, QString::fromUtf8(c.line3));
        EXPECT_EQ(lines.serialNumber, "SN-1");
        // The Location Number is shown as plain decimal text of the qint16.
        EXPECT_EQ(lines.jobSiteNumber, "7");
    }
    // Nothing is trimmed: a Null field reads as blanks of its size.
    shell::SiteInfo blanks;
    blanks.CITY = QString(20, ' ');
    blanks.State = "  ";
    blanks.ZIP = "     ";
    blanks.PLUS4 = "    ";
    // Traced: 20 blanks, then ", " and the two-blank State give ",   ", then " " and the
    // five-blank ZIP give six blanks. The blank PLUS4 adds no dash, so the blanks of each field
    // survive in the line.
    EXPECT_EQ(shell::siteInfoCityLine(blanks), QString(20, ' ') + ",   " + "      ");
}

TEST(SiteInfo, LocationNumberIsTheRoundedLeadingNumber)
{
    struct Case
    {
        const char* typed;
        std::optional<qint16> saved;
    };
    // Leading blanks are skipped and the number ends at the first character that cannot continue
    // it ("12abc" gives 12). A halfway value rounds to the even neighbour: 2.5 gives 2, 3.5 gives
    // 4, -2.5 gives -2. No number at all gives 0, and a result outside -32768..32767 gives nullopt
    // rather than a wrapped value.
    const Case cases[] = {
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {" 42", 42},
        {"32767", 32767},
        {"-32768", -32768},
        {"32768", std::nullopt},
        {"99999", std::nullopt},
        {"-32769", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(shell::locationNumberFromText(QString::fromUtf8(c.typed)), c.saved);
    }
}

// The helpers read SITEINFO through their own connection, opened and closed on each call, so the
// checks see what was stored and not what SiteInfoTable holds.
class SiteInfoTableTest : public ::testing::Test
{
protected:
    static int records()
    {
        dao::Database db = dao::DBEngine::OpenDatabase(JobSiteFolder::mainDatabase());
        const int n = db.OpenRecordset("SITEINFO").RecordCount();
        db.Close();
        return n;
    }
    static vb::Variant field(const QString& name)
    {
        dao::Database db = dao::DBEngine::OpenDatabase(JobSiteFolder::mainDatabase());
        dao::Recordset rs = db.OpenRecordset("SITEINFO");
        const vb::Variant v = rs.field(name);
        db.Close();
        return v;
    }

    JobSiteFolder folder;
};

TEST_F(SiteInfoTableTest, AnEmptyTableGetsOneRecordTheWayEachWindowAddsIt)
{
    // The table is created with no rows, which starts the empty-table path of read.
    JobSiteFolder::createDatabase("MAIN.mdb", JobSiteFolder::mainDatabase(), {"SITEINFO"});
    {
        shell::SiteInfoTable t(JobSiteFolder::dataFolder(), "");
        // With AddEmptyRecord the record is added with every field Null. The read still returns
        // each Null text as blanks of the field's size (50 for CONAME) and a Null number as 0.
        const shell::SiteInfo info = t.read(shell::SiteInfoTable::WhenEmpty::AddEmptyRecord);
        EXPECT_EQ(info.CONAME, QString(50, ' '));
        EXPECT_EQ(info.LOCATIONNO, 0);
    }
    EXPECT_EQ(records(), 1);
    EXPECT_TRUE(vb::IsNull(field("CONAME")));
    {
        // The editor finds that record and adds none.
        shell::SiteInfoTable t(JobSiteFolder::dataFolder(), "");
        // The table now has a record, so AddNamedRecord just reads it: the count stays 1 and
        // CONAME stays Null.
        t.read(shell::SiteInfoTable::WhenEmpty::AddNamedRecord);
    }
    EXPECT_EQ(records(), 1);
    EXPECT_TRUE(vb::IsNull(field("CONAME")));
}

TEST_F(SiteInfoTableTest, TheEditorAddsItsRecordWithABlankCompanyName)
{
    JobSiteFolder::createDatabase("MAIN.mdb", JobSiteFolder::mainDatabase(), {"SITEINFO"});
    shell::SiteInfoTable t(JobSiteFolder::dataFolder(), "main.mdb");
    // The lower-case "main.mdb" still opens MAIN.mdb. On an empty table AddNamedRecord stores
    // CONAME as a single blank instead of Null.
    EXPECT_EQ(t.read(shell::SiteInfoTable::WhenEmpty::AddNamedRecord).CONAME, " ");
    EXPECT_EQ(records(), 1);
}

TEST_F(SiteInfoTableTest, WritesTheTextsExactlyAsGiven)
{
    JobSiteFolder::createDatabase("MAIN.mdb", JobSiteFolder::mainDatabase(), {"SITEINFO"});
    shell::SiteInfoTable t(JobSiteFolder::dataFolder(), "");
    shell::SiteInfo info = t.read(shell::SiteInfoTable::WhenEmpty::AddEmptyRecord);
    info.CONAME = " acme ";
    info.ADDRESS1 = "1 Main";
    info.ADDRESS2 = "";
    info.CITY = "Calgary";
    info.State = "ab";
    info.ZIP = "T2P";
    info.PLUS4 = "";
    info.SITELICENSENO = "X-1 ";
    info.LOCATIONNO = -5;
    // Leading and trailing blanks, lower case and the negative number all come back unchanged.
    t.write(info);
    const shell::SiteInfo back = t.read(shell::SiteInfoTable::WhenEmpty::AddEmptyRecord);
    EXPECT_EQ(back.CONAME, " acme ");
    EXPECT_EQ(back.ADDRESS2, "");
    EXPECT_EQ(back.State, "ab");
    EXPECT_EQ(back.SITELICENSENO, "X-1 ");
    EXPECT_EQ(back.LOCATIONNO, -5);
    EXPECT_EQ(records(), 1);

    // A text longer than its field fails with the engine's number and changes nothing.
    info.State = "ABC";
    // CONAME is changed too, so the check below shows the write stores nothing when another field
    // is too long.
    info.CONAME = "CHANGED";
    try {
        t.write(info);
        FAIL() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), dao::errFieldTooSmall);
    }
    EXPECT_EQ(vb::CStr(field("CONAME")), " acme ");
}

TEST_F(SiteInfoTableTest, AMissingDatabaseOrTableIsAnEngineError)
{
    // The constructor opens the database, so a missing file throws errFileNotFound before any
    // read. A database without SITEINFO throws errTableNotFound.
    try {
        shell::SiteInfoTable t(JobSiteFolder::dataFolder(), "");
        FAIL() << "opened";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), dao::errFileNotFound);
    }
    JobSiteFolder::createDatabase("MAIN.mdb", JobSiteFolder::mainDatabase(), {"COLIST"});
    try {
        shell::SiteInfoTable t(JobSiteFolder::dataFolder(), "");
        FAIL() << "opened";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), dao::errTableNotFound);
    }
}

} // namespace
