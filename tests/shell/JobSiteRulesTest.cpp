// The job-site list's decisions without its window: entry rules, the save with
// its tag, the delete with its question, the reminder, the print definition.

#include "shell/JobSiteRules.h"

#include "JobSitesFixture.h"
#include "platform/vb/Interaction.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using jobsitestest::JobSiteFolder;
using jobsitestest::JobSiteRow;
using shell::JobSiteMode;
using testsupport::ScriptedPrompter;

namespace {

TEST(JobSiteRules, BoxesWhenTheFocusLeaves)
{
    struct Case
    {
        const char* typed;
        const char* name;
        const char* location;
    };
    const Case cases[] = {
        {"site one", "SITE ONE", "SITE ONE"},
        {"c:\\data\\", "C:\\DATA\\", "C:\\DATA"},
        {"c:\\data\\\\", "C:\\DATA\\\\", "C:\\DATA\\"},
        {"abc  ", "ABC  ", "ABC  "},
        {"", "", ""},
        {"\\", "\\", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(shell::jobSiteNameLeft(QString::fromUtf8(c.typed)), QString::fromUtf8(c.name));
        EXPECT_EQ(shell::jobSiteLocationLeft(QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.location));
    }
}

// The name is checked before the location, so with both blank only the name problem is returned. A
// name or location of blanks alone counts as empty, but leading or trailing blanks around text ("
// S", "X ") pass and are not reported.
TEST(JobSiteRules, ChecksBeforeSavingReportTheFirstFailureOnly)
{
    struct Case
    {
        const char* name;
        const char* location;
        const char* problem;
    };
    const Case cases[] = {
        {"", "", "Database Name is Empty."},
        {"                ", "C:\\X", "Database Name is Empty."},
        {"SITE", "   ", "Path String is Empty."},
        {"SITE", "", "Path String is Empty."},
        {"SITE", "C:\\X", ""},
        {" S", "X ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.location);
        EXPECT_EQ(
            shell::jobSiteEntryProblem(QString::fromUtf8(c.name), QString::fromUtf8(c.location)),
            QString::fromUtf8(c.problem));
    }

    // Expectations are consumed in order. confirmEntryProblem shows the problem as "Cannot Update
    // Record" with OK and Cancel. It returns true when OK is answered (go on editing) and false on
    // Cancel (abandon the entry).
    ScriptedPrompter p;
    p.expectMessage("Cannot Update Record", "Path String is Empty.",
                    vb::vbOKCancel + vb::vbCritical, vb::vbOK);
    p.expectMessage("Cannot Update Record", "Database Name is Empty.",
                    vb::vbOKCancel + vb::vbCritical, vb::vbCancel);
    EXPECT_TRUE(shell::confirmEntryProblem("Path String is Empty."));
    EXPECT_FALSE(shell::confirmEntryProblem("Database Name is Empty."));
}

// Every test opens DBPATHS.MDB through open(), which walks the table through its DBPATHS index, so
// bookmarks follow that index order.
class JobSiteSave : public ::testing::Test
{
protected:
    dao::Recordset open()
    {
        // open() overwrites m_db without closing it. A test that opens more than once closes and
        // resets m_db itself first, as the tag loop below does.
        m_db = dao::DBEngine::OpenDatabase(QStringLiteral("DBPATHS.MDB"));
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("DBPATHS"));
        rs.setIndex(QStringLiteral("DBPATHS"));
        return rs;
    }
    // TearDown runs before the members are destroyed, so the database is closed while the folder
    // member still exists.
    void TearDown() override
    {
        if (!m_db.isNothing())
            m_db.Close();
    }

    JobSiteFolder folder;
    dao::Database m_db;
};

// " " is passed as the bookmark when adding; it is the same value deleteJobSite returns when no
// record remains.
TEST_F(JobSiteSave, TheFirstJobSiteTakesTagOneAndIsStoredAsTyped)
{
    JobSiteFolder::createJobSites({});
    dao::Recordset rs = open();
    ScriptedPrompter p;
    const auto saved =
        shell::saveJobSite(rs, JobSiteMode::Adding, " ", "NORTH  ", "C:\\SITES\\NORTH");
    // The optional holds the bookmark of the stored record, which is used to read the name back
    // with its trailing blanks intact.
    ASSERT_TRUE(saved);
    rs.setBookmark(*saved);
    EXPECT_EQ(vb::CStr(rs.field("PATHNAME")), "NORTH  ");
    EXPECT_EQ(JobSiteFolder::jobSites(),
              (std::vector<JobSiteRow>{{"NORTH  ", "C:\\SITES\\NORTH", 1}}));
    // createJobSites was given no next tag here, and the first save drew tag 1 and left the
    // counter at 2.
    EXPECT_EQ(JobSiteFolder::nextTag(), 2);
    EXPECT_TRUE(p.calls().empty());
}

TEST_F(JobSiteSave, ChangingKeepsTheTag)
{
    // Tags 4 and 7 with the counter at 8: changing B must keep 7 and leave the counter untouched.
    JobSiteFolder::createJobSites({{"A", "C:\\A", 4}, {"B", "C:\\B", 7}}, 8);
    dao::Recordset rs = open();
    rs.MoveLast();
    const QString b = rs.Bookmark();
    ScriptedPrompter p;
    const auto saved = shell::saveJobSite(rs, JobSiteMode::Changing, b, "BEE", "D:\\BEE");
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, b);
    EXPECT_EQ(JobSiteFolder::jobSites(),
              (std::vector<JobSiteRow>{{"A", "C:\\A", 4}, {"BEE", "D:\\BEE", 7}}));
    EXPECT_EQ(JobSiteFolder::nextTag(), 8);
}

TEST_F(JobSiteSave, WithoutATagNothingIsAdded)
{
    // No counter table: the draw fails and says so itself.
    JobSiteFolder::createDatabase("DBPATHS.MDB", "DBPATHS.MDB", {"DBPATHS"});
    dao::Recordset rs = open();
    ScriptedPrompter p;
    p.answer(vb::vbOK);
    // The single OK answers the tag-draw message. No record is added, and the save returns an
    // empty optional.
    EXPECT_FALSE(shell::saveJobSite(rs, JobSiteMode::Adding, " ", "NORTH", "C:\\N"));
    ASSERT_EQ(p.calls().size(), 1u);
    EXPECT_EQ(p.calls()[0].title, "Error: vqGetNewTag");
    EXPECT_TRUE(p.calls()[0].prompt.startsWith("Attempt to Assign New Tag Number Failed."));
    EXPECT_EQ(rs.RecordCount(), 0);
}

// 32767 is the highest tag accepted. 32768 and 70000 are refused with a message that contains the
// number that was drawn.
TEST_F(JobSiteSave, TagsAboveTheSixteenBitRangeAreRefused)
{
    struct Case
    {
        qint32 counter;
        bool stored;
    };
    for (const Case c : {Case{32767, true}, Case{32768, false}, Case{70000, false}}) {
        SCOPED_TRACE(c.counter);
        // Each case builds its own folder. m_db is closed and reset at the end of the case so the
        // next open() and TearDown do not touch a stale database.
        JobSiteFolder f;
        JobSiteFolder::createJobSites({}, c.counter);
        dao::Recordset rs = open();
        ScriptedPrompter p(ScriptedPrompter::AnswerDefaults);
        const auto saved = shell::saveJobSite(rs, JobSiteMode::Adding, " ", "X", "C:\\X");
        EXPECT_EQ(saved.has_value(), c.stored);
        if (c.stored) {
            EXPECT_TRUE(p.calls().empty());
            EXPECT_EQ(JobSiteFolder::jobSites(),
                      (std::vector<JobSiteRow>{{"X", "C:\\X", c.counter}}));
        } else {
            ASSERT_EQ(p.calls().size(), 1u);
            EXPECT_EQ(p.calls()[0].title, "Cannot Update Record");
            EXPECT_EQ(p.calls()[0].style, vb::vbOKOnly + vb::vbCritical);
            EXPECT_TRUE(p.calls()[0].prompt.contains(QString::number(c.counter)));
            EXPECT_TRUE(JobSiteFolder::jobSites().empty());
        }
        m_db.Close();
        m_db = dao::Database();
    }
}

TEST_F(JobSiteSave, AnEngineFailureIsReportedAndLeavesTheTableAsItWas)
{
    // A folder longer than the field (the picker can return one).
    JobSiteFolder::createJobSites({{"A", "C:\\A", 1}}, 2);
    dao::Recordset rs = open();
    rs.MoveFirst();
    const QString a = rs.Bookmark();
    // 103 characters, longer than the location field, so the engine fails with error 3163 whether
    // the save changes a record or adds one.
    const QString tooLong = "C:\\" + QString(100, 'X');
    ScriptedPrompter p;
    // Two OKs are queued, one for each failed save.
    p.answer(vb::vbOK).answer(vb::vbOK);
    EXPECT_FALSE(shell::saveJobSite(rs, JobSiteMode::Changing, a, "A", tooLong));
    EXPECT_FALSE(shell::saveJobSite(rs, JobSiteMode::Adding, " ", "B", tooLong));
    ASSERT_EQ(p.calls().size(), 2u);
    for (const auto& call : p.calls()) {
        EXPECT_EQ(call.title, "Error During Processing");
        EXPECT_EQ(call.style, vb::vbOKOnly + vb::vbCritical);
        EXPECT_TRUE(
            call.prompt.startsWith("Error Encountered In Form: frmDBPBrowse\r\nError: 3163\r\n"))
            << call.prompt.toStdString();
    }
    EXPECT_EQ(JobSiteFolder::jobSites(), (std::vector<JobSiteRow>{{"A", "C:\\A", 1}}));
    // After the failure no edit or add is left pending on the recordset.
    EXPECT_EQ(rs.EditMode(), dao::dbEditNone);
}

TEST_F(JobSiteSave, DeleteAsksThenChoosesTheNextElseThePreviousRecord)
{
    // "C " has a trailing blank. The question trims the name, so it reads "C  ?" like "B  ?".
    JobSiteFolder::createJobSites({{"A", "C:\\A", 1}, {"B", "C:\\B", 2}, {"C ", "C:\\C", 3}}, 4);
    dao::Recordset rs = open();
    rs.MoveFirst();
    const QString a = rs.Bookmark();
    rs.MoveNext();
    const QString b = rs.Bookmark();
    rs.MoveNext();
    const QString c = rs.Bookmark();

    ScriptedPrompter p;
    p.expectMessage("Confirm Delete", "OK to Delete Job Site: B  ?",
                    vb::vbOKCancel + vb::vbQuestion, vb::vbCancel);
    // On Cancel nothing is deleted and the call returns an empty optional.
    EXPECT_FALSE(shell::deleteJobSite(rs, b));
    EXPECT_EQ(JobSiteFolder::jobSites().size(), 3u);

    p.expectMessage("Confirm Delete", "OK to Delete Job Site: B  ?", -1, vb::vbOK);
    // Deleting B moves to the next record, C. Deleting C, which is now last, falls back to the
    // previous record, A. Deleting A, the only one left, returns " ".
    EXPECT_EQ(shell::deleteJobSite(rs, b), c);
    p.expectMessage("Confirm Delete", "OK to Delete Job Site: C  ?", -1, vb::vbOK);
    EXPECT_EQ(shell::deleteJobSite(rs, c), a); // the last one: the previous
    p.expectMessage("Confirm Delete", "OK to Delete Job Site: A  ?", -1, vb::vbOK);
    EXPECT_EQ(shell::deleteJobSite(rs, a), " "); // the only one: none
    EXPECT_TRUE(JobSiteFolder::jobSites().empty());
    // Deleting records never lowers the counter, so the next tag stays at 4.
    EXPECT_EQ(JobSiteFolder::nextTag(), 4); // the counter is not stepped back
}

TEST(JobSiteRules, ReminderAndPrintDefinition)
{
    EXPECT_EQ(shell::jobSiteReminderText(),
              "Remember, if you changed the Location of Database Files\r\n"
              "for an existing Job Site then you need to Reselect that Job Site\r\n"
              "(Main Menu Option: File, 1 - Select Job Site)\r\n"
              "in order for the changes to take effect.");
    ScriptedPrompter p;
    p.expectMessage("Reminder", shell::jobSiteReminderText(), vb::vbOKOnly);
    shell::showJobSiteReminder();

    JobSiteFolder folder;
    // Module letter "I" maps to "Tavrilo", and the data path is the current directory.
    const shell::JobSitePrintDefinition d = shell::jobSitePrintDefinition("I");
    EXPECT_EQ(d.dataPath, files::CurDir());
    EXPECT_EQ(d.module, "Tavrilo");
    EXPECT_EQ(d.reportTitle, "List of Job Sites");
    EXPECT_EQ(d.caption, "Print the List of Job Sites");
}

} // namespace
