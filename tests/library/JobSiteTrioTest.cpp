// The job site / company / job trio without a window: its checks on small job
// sites, the per-form options, the change of job site, verification at Update,
// the searches and the load of a stored key.

#include "library/JobSiteTrio.h"

#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <memory>

using library::JobSiteTrio;
using library::JobSiteTrioOptions;
using library::RecordFormCycle;
using testdb::Int;
using testdb::Lng;

namespace {

// The name box text the trio writes when a company or job number is refused or missing, compared
// by several tests below.
const QString kQuestions = QString(30, QLatin1Char('?'));

// Answers the trio's searches with bookmarks the test sets beforehand, a blank one by default, and
// reports the same job number width and type N for every job site.
class FakeServices : public library::JobSiteTrioServices
{
public:
    QString siteBookmark = QStringLiteral(" ");
    QString companyBookmark = QStringLiteral(" ");
    QString jobBookmark = QStringLiteral(" ");
    // Width of a formatted job number: with 8, "101" becomes "     101", five blanks then the
    // digits, matching the JOBNO values stored below.
    qint16 size = 8;
    // Stays -1 until searchJob runs, then holds the company the trio passed, so a test can check
    // which company the job search used.
    qint16 lastJobSearchCompany = -1;
    QString searchJobSite() override { return siteBookmark; }
    QString searchCompany(const QString&) override { return companyBookmark; }
    QString searchJob(const QString&, qint16 company) override
    {
        lastJobSearchCompany = company;
        return jobBookmark;
    }
    qint16 jobNumberSize(const QString&) override { return size; }
    QString jobNumberType(const QString&) override { return QStringLiteral("N"); }
};

// Job sites NORTH (company 5 ACME with job 101, company 7 BETA with job 202),
// SOUTH (company 5 SOUTHCO, no jobs), NOFILES (blank folder) and HUGE (tag 40000).
class TrioTest : public ::testing::Test
{
protected:
    // Every test starts with the current folder on the temporary folder, which holds DBPATHS.MDB
    // and one MAIN.mdb in each of the NORTH and SOUTH subfolders. DBPATHS maps a job site name to
    // its folder and tag: NOFILES has a blank folder and HUGE a tag of 40000, above the 32767 a
    // qint16 can hold.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        current = std::make_unique<testdb::ScopedCurrentFolder>(dir.path());
        const QString paths =
            dir.create(QStringLiteral("DBPATHS.MDB"), {QStringLiteral("DBPATHS")});
        const QString north = dir.create(QStringLiteral("MAIN.mdb"),
                                         {QStringLiteral("COLIST"), QStringLiteral("JOBLIST")},
                                         QStringLiteral("NORTH"));
        const QString south = dir.create(QStringLiteral("MAIN.mdb"),
                                         {QStringLiteral("COLIST"), QStringLiteral("JOBLIST")},
                                         QStringLiteral("SOUTH"));
        testdb::addRows(
            paths, QStringLiteral("DBPATHS"),
            {QStringLiteral("PATHNAME"), QStringLiteral("PathText"), QStringLiteral("DBTAG")},
            {{"NORTH", dir.filePath(QStringLiteral("NORTH")), Lng(3)},
             {"SOUTH", dir.filePath(QStringLiteral("SOUTH")), Lng(4)},
             {"NOFILES", " ", Lng(6)},
             {"HUGE", dir.filePath(QStringLiteral("NORTH")), Lng(40000)}});
        testdb::addRows(north, QStringLiteral("COLIST"),
                        {QStringLiteral("CONO"), QStringLiteral("CONAME")},
                        {{Int(5), "ACME"}, {Int(7), "BETA"}});
        testdb::addRows(
            north, QStringLiteral("JOBLIST"),
            {QStringLiteral("CONO"), QStringLiteral("JOBNO"), QStringLiteral("JOBNAME")},
            {{Int(5), "     101", "PIPELINE"}, {Int(7), "     202", "CAMP"}});
        // SOUTH has company 5 but no JOBLIST rows, so job 101 is found only at NORTH.
        testdb::addRows(south, QStringLiteral("COLIST"),
                        {QStringLiteral("CONO"), QStringLiteral("CONAME")}, {{Int(5), "SOUTHCO"}});
    }

    // Replaces any earlier trio, destroying it, and opens the job site list before returning, so
    // every check in the tests runs on an opened list. Every trio made here shares the fixture's
    // cycle and services.
    JobSiteTrio& make(const JobSiteTrioOptions& o = {})
    {
        trio = std::make_unique<JobSiteTrio>(cycle, services, o);
        trio->openJobSiteList();
        return *trio;
    }
    // The job site NORTH accepted, company 5 and job 101 checked.
    JobSiteTrio& northAcme(const JobSiteTrioOptions& o = {})
    {
        JobSiteTrio& t = make(o);
        t.boxes.pathName = QStringLiteral("north");
        t.checkJobSite();
        t.boxes.cono = QStringLiteral("05");
        t.checkCompany();
        t.boxes.jobNo = QStringLiteral("101");
        t.checkJob();
        EXPECT_TRUE(cycle.validationPassed());
        return t;
    }

    testdb::TempFolder dir;
    std::unique_ptr<testdb::ScopedCurrentFolder> current;
    testsupport::ScriptedPrompter prompter;
    // Record form state the checks report into: whether validation passed, the current field and a
    // pending focus request. The tests use field 2 for the job site, 3 for the company and 4 for
    // the job.
    RecordFormCycle cycle{QStringLiteral("Form"), QStringLiteral("A")};
    FakeServices services;
    std::unique_ptr<JobSiteTrio> trio;
};

} // namespace

TEST_F(TrioTest, JobSiteCheckFindsNormalisesAndRefuses)
{
    struct Case
    {
        const char* typed;
        const char* shown;
        const char* title; // "" no message
        const char* message;
        // The field the check asks to focus, 0 for none.
        int focus;
        qint16 tag;
        bool open;
    };
    // Outer blanks are trimmed and the name upper-cased, while a lone ? or blanks stay as typed. ?
    // passes without a message. NOFILES passes and takes its tag 6 but opens nothing. An unknown
    // name and HUGE ask for the focus on the job site; an empty name fails with no focus request.
    const Case cases[] = {
        {" north ", "NORTH", "", "", 0, 3, true},
        {"?", "?", "", "", 0, 0, false},
        {"   ", "   ", "Cannot Update", "Job Site Item is Empty. Must Select a Valid Job Site.", 0,
         0, false},
        {"west", "WEST", "Invalid Job Site", "Cannot Find the Job Site: WEST", 2, 0, false},
        {"nofiles", "NOFILES", "", "", 0, 6, false},
        {"huge", "HUGE", "Invalid Job Site",
         "The Tag of the Job Site HUGE is Out of Range (1 to 32767); it Cannot be Stored.", 2, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        JobSiteTrio& t = make();
        // An empty title means no message is expected.
        if (*c.title)
            prompter.expectMessage(QString::fromLatin1(c.title), QString::fromLatin1(c.message),
                                   vb::vbCritical);
        t.boxes.pathName = QString::fromLatin1(c.typed);
        t.checkJobSite();
        EXPECT_EQ(t.boxes.pathName, QString::fromLatin1(c.shown));
        // Validation fails exactly when a message was expected.
        EXPECT_EQ(cycle.validationPassed(), !*c.title);
        EXPECT_EQ(cycle.takeFocusRequest(), c.focus);
        EXPECT_EQ(t.tag(), c.tag);
        EXPECT_EQ(t.jobSiteOpen(), c.open);
    }
    // the job profile form and the clones put the focus back into an empty job site
    JobSiteTrioOptions jp;
    // With this option the same empty-name refusal asks for the focus on field 2 instead of none.
    jp.focusOnEmptyJobSite = true;
    JobSiteTrio& t = make(jp);
    prompter.expectMessage("Cannot Update",
                           "Job Site Item is Empty. Must Select a Valid Job Site.");
    t.boxes.pathName = QString();
    t.checkJobSite();
    EXPECT_EQ(cycle.takeFocusRequest(), 2);
}

TEST_F(TrioTest, CompanyAndJobNeedAnOpenJobSiteWithOrWithoutAMessage)
{
    // Both settings refuse the company and the job alike while no job site is open: validation
    // fails, the current field goes back to 2 and the focus is asked for there; only the message
    // depends on the option.
    for (bool message : {true, false}) {
        SCOPED_TRACE(message);
        JobSiteTrioOptions o;
        o.messageWhenNoJobSite = message;
        JobSiteTrio& t = make(o);
        for (int field : {3, 4}) {
            if (message)
                prompter.expectMessage("Invalid Job Site", "Select a Valid Job Site First.",
                                       vb::vbCritical);
            cycle.setCurrentField(field);
            t.boxes.cono = QStringLiteral(" 5");
            t.boxes.jobNo = QStringLiteral("101");
            field == 3 ? t.checkCompany() : t.checkJob();
            EXPECT_FALSE(cycle.validationPassed());
            EXPECT_EQ(cycle.currentField(), 2);
            EXPECT_EQ(cycle.takeFocusRequest(), 2);
        }
        // a job site with a blank folder opens nothing: the same refusal
        t.boxes.pathName = QStringLiteral("NOFILES");
        t.checkJobSite();
        if (message)
            prompter.expectMessage("Invalid Job Site", "Select a Valid Job Site First.");
        t.checkCompany();
        EXPECT_FALSE(cycle.validationPassed());
    }
}

TEST_F(TrioTest, CompanyCheckTakesTheNumberAndResetsTheJobOnlyWhenItChanges)
{
    // The company box is rewritten right-aligned in two characters: "05" became " 5" because the
    // company changed from none to 5.
    JobSiteTrio& t = northAcme();
    EXPECT_EQ(t.company(), 5);
    EXPECT_EQ(t.boxes.coName, QStringLiteral("ACME"));
    EXPECT_EQ(t.boxes.jobName, QStringLiteral("PIPELINE"));
    EXPECT_EQ(t.boxes.cono, QStringLiteral(" 5")); // changed from none: redisplayed
    t.boxes.cono = QStringLiteral("05");
    // companyEntered records the number on entry to the box; leaving with the same number, however
    // typed, neither redisplays it nor clears the job.
    t.companyEntered();
    t.checkCompany();
    EXPECT_EQ(t.boxes.cono, QStringLiteral("05")); // an unchanged number is not redisplayed

    // the same company entered and left: the job stays
    t.boxes.cono = QStringLiteral("5");
    t.companyEntered();
    t.checkCompany();
    EXPECT_EQ(t.boxes.jobNo, QStringLiteral("101"));
    // another company: redisplayed, job and its name cleared
    t.boxes.cono = QStringLiteral("7");
    t.checkCompany();
    EXPECT_EQ(t.boxes.cono, QStringLiteral(" 7"));
    EXPECT_EQ(t.boxes.coName, QStringLiteral("BETA"));
    EXPECT_EQ(t.boxes.jobNo, QStringLiteral("        "));
    EXPECT_EQ(t.boxes.jobName, QStringLiteral(" "));
    EXPECT_EQ(t.rememberedCompany(), 7);

    // "?" left after a cancelled search passes and keeps the last number
    t.boxes.cono = QStringLiteral("?");
    t.checkCompany();
    EXPECT_TRUE(cycle.validationPassed());
    EXPECT_EQ(t.company(), 7);

    struct Case
    {
        const char* typed;
        const char* message;
    };
    // Zero and blanks both count as zero; 9x is neither, so it is reported as not found with the
    // text as typed. Each refusal fills the name box with question marks and asks for the focus on
    // field 3.
    const Case refusals[] = {{"0", "Company Number is Zero."},
                             {"  ", "Company Number is Zero."},
                             {"9x", "Cannot Find Company Number: 9x"}};
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.typed);
        prompter.expectMessage("Invalid Company Number", QString::fromLatin1(c.message),
                               vb::vbCritical);
        t.boxes.cono = QString::fromLatin1(c.typed);
        t.checkCompany();
        EXPECT_FALSE(cycle.validationPassed());
        EXPECT_EQ(t.boxes.coName, kQuestions);
        EXPECT_EQ(cycle.takeFocusRequest(), 3);
    }
}

TEST_F(TrioTest, JobCheckFormatsFindsAndReportsPerForm)
{
    int hookCalls = 0;
    // Options for a clone form: question marks for a missing job, and a hook run with the job
    // recordset once a job is found, on the PIPELINE row here.
    JobSiteTrioOptions clone;
    clone.questionMarksForMissingJob = true;
    clone.jobFound = [&](dao::Recordset& jobs) {
        ++hookCalls;
        EXPECT_EQ(vb::CStr(jobs.Fields(QStringLiteral("JOBNAME")).Value()),
                  QStringLiteral("PIPELINE"));
    };
    JobSiteTrio& t = northAcme(clone);
    EXPECT_EQ(hookCalls, 1);
    // The stored job number is padded to the width of 8, while the box keeps what was typed.
    EXPECT_EQ(t.jobNumber(), QStringLiteral("     101"));
    EXPECT_EQ(t.boxes.jobNo, QStringLiteral("101")); // the box keeps the typed text
    EXPECT_EQ(t.formattedJob(), QStringLiteral("     101"));

    // The message shows the typed number trimmed. Job 202 exists only under company 7 and the trio
    // is on company 5, so it is not found.
    prompter.expectMessage("Invalid Job Number", "Cannot Find Job Number: 202", vb::vbCritical);
    t.boxes.jobNo = QStringLiteral(" 202 "); // 202 belongs to company 7
    t.checkJob();
    EXPECT_FALSE(cycle.validationPassed());
    EXPECT_EQ(t.boxes.jobName, kQuestions);
    EXPECT_EQ(cycle.takeFocusRequest(), 4);

    // A blank job number passes and is stored as 8 blanks, with a blank name.
    t.boxes.jobNo = QStringLiteral("   ");
    t.checkJob();
    EXPECT_TRUE(cycle.validationPassed());
    EXPECT_EQ(t.jobNumber(), QStringLiteral("        "));
    EXPECT_EQ(t.boxes.jobName, QStringLiteral(" "));
}

TEST_F(TrioTest, AnotherJobSiteClearsTheCheckedCompanyAndJobUntilTheyPassAgain)
{
    JobSiteTrio& t = northAcme();
    EXPECT_TRUE(t.jobSiteChanged()); // chosen in this window, so Update checks the trio again
    t.boxes.pathName = QStringLiteral("south");
    // Changing to SOUTH takes its tag 4 and drops the checked company and job, while the boxes
    // keep their text until checked again.
    t.checkJobSite();
    EXPECT_TRUE(t.jobSiteChanged());
    EXPECT_EQ(t.tag(), 4);
    EXPECT_EQ(t.company(), 0);
    EXPECT_EQ(t.jobNumber(), QStringLiteral("        "));
    EXPECT_EQ(t.boxes.coName, QStringLiteral(" "));
    EXPECT_EQ(t.boxes.cono, QStringLiteral(" 5")); // the boxes keep their texts

    // verification at Update: company 5 exists at SOUTH, job 101 does not
    t.checkCompany(true);
    EXPECT_TRUE(cycle.validationPassed());
    EXPECT_EQ(t.company(), 5);
    EXPECT_EQ(t.boxes.coName, QStringLiteral("SOUTHCO"));
    prompter.expectMessage("Invalid Job Number", "Cannot Find Job Number: 101");
    t.checkJob(true);
    EXPECT_FALSE(cycle.validationPassed());

    // a job site with a blank folder closes the previous site's database
    t.boxes.pathName = QStringLiteral("nofiles");
    // A site without a folder takes its tag but leaves nothing open, and formattedJob is then an
    // empty string rather than blanks.
    t.checkJobSite();
    EXPECT_EQ(t.tag(), 6);
    EXPECT_FALSE(t.jobSiteOpen());
    EXPECT_EQ(t.formattedJob(), QString());
}

TEST_F(TrioTest, VerificationChangesNoOtherBox)
{
    JobSiteTrio& t = northAcme();
    t.companyEntered();
    t.boxes.cono = QStringLiteral("7"); // typed, never left: Update verifies it
    // Verification takes company 7 but leaves the box as typed and the job untouched, unlike
    // leaving the box after a change, which redisplays the number and clears the job.
    t.checkCompany(true);
    EXPECT_TRUE(cycle.validationPassed());
    EXPECT_EQ(t.company(), 7);
    EXPECT_EQ(t.boxes.cono, QStringLiteral("7"));
    EXPECT_EQ(t.boxes.jobNo, QStringLiteral("101")); // no reset of the job
}

TEST_F(TrioTest, SearchesFillTheBoxesAndAskForTheFocus)
{
    JobSiteTrio& t = make();
    // no job site open: company and job searches only move the focus
    t.searchCompany();
    EXPECT_EQ(cycle.takeFocusRequest(), 2);

    // Bookmarks are taken from the same tables the trio reads, by opening the same database files.
    testdb::OpenDb paths(dir.filePath(QStringLiteral("DBPATHS.MDB")));
    dao::Recordset rs = paths.table(QStringLiteral("DBPATHS"));
    rs.MoveFirst();
    services.siteBookmark = rs.Bookmark();
    t.searchJobSite();
    EXPECT_EQ(t.boxes.pathName, QStringLiteral("NORTH"));
    // searchJobSite fills in the name only; the tag comes with the check run next.
    EXPECT_EQ(t.tag(), 0); // the check brings the tag
    EXPECT_EQ(cycle.takeFocusRequest(), 2);
    t.checkJobSite();

    testdb::OpenDb main(dir.filePath(QStringLiteral("NORTH/MAIN.mdb")));
    dao::Recordset co = main.table(QStringLiteral("COLIST"));
    co.MoveLast();
    // The last COLIST row is BETA, company 7.
    services.companyBookmark = co.Bookmark();
    t.boxes.jobNo = QStringLiteral("101");
    t.searchCompany();
    EXPECT_EQ(t.boxes.cono, QStringLiteral(" 7"));
    EXPECT_EQ(t.boxes.coName, QStringLiteral("BETA"));
    EXPECT_EQ(t.boxes.jobNo, QStringLiteral("        ")); // another company resets the job
    EXPECT_EQ(cycle.takeFocusRequest(), 3);

    dao::Recordset jobs = main.table(QStringLiteral("JOBLIST"));
    jobs.MoveLast();
    services.jobBookmark = jobs.Bookmark();
    t.searchJob();
    // The job search is given the company the company search just chose.
    EXPECT_EQ(services.lastJobSearchCompany, 7);
    // The job box shows the stored, padded number.
    EXPECT_EQ(t.boxes.jobNo, QStringLiteral("     202"));
    EXPECT_EQ(t.boxes.jobName, QStringLiteral("CAMP"));

    // the job profile form shows the name only once the job is checked
    JobSiteTrioOptions jp;
    jp.showJobNameOnSearch = false;
    JobSiteTrio& p = make(jp);
    p.boxes.pathName = QStringLiteral("NORTH");
    p.checkJobSite();
    // With showJobNameOnSearch off, the search leaves the name box alone.
    p.boxes.jobName = QStringLiteral("old");
    p.searchJob();
    EXPECT_EQ(p.boxes.jobName, QStringLiteral("old"));
}

TEST_F(TrioTest, LoadShowsTheStoredKeyAndRefusesAJobSiteWithoutSize)
{
    JobSiteTrio& t = make();
    // load takes the stored tag, company and job number: tag 3 is NORTH, and each box is filled
    // from the databases.
    ASSERT_TRUE(t.load(3, 5, QStringLiteral("     101")));
    EXPECT_EQ(t.boxes.pathName, QStringLiteral("NORTH"));
    EXPECT_EQ(t.boxes.cono, QStringLiteral(" 5"));
    EXPECT_EQ(t.boxes.coName, QStringLiteral("ACME"));
    EXPECT_EQ(t.boxes.jobName, QStringLiteral("PIPELINE"));
    EXPECT_TRUE(t.jobSiteOpen());

    JobSiteTrioOptions jp;
    // With this option a company missing at load, 9 here, shows question marks as its name, a
    // two-blank number and an empty job name, and load still succeeds.
    jp.blankCompanyWhenMissingOnLoad = true;
    JobSiteTrio& missing = make(jp);
    ASSERT_TRUE(missing.load(3, 9, QStringLiteral("     101")));
    EXPECT_EQ(missing.boxes.coName, kQuestions);
    EXPECT_EQ(missing.boxes.cono, QStringLiteral("  "));
    EXPECT_EQ(missing.boxes.jobName, QString());

    // an unknown job site: nothing open, the boxes blank but for the stored key
    JobSiteTrio& gone = make();
    // Tag 99 is in no DBPATHS row: load still succeeds but opens nothing and leaves the job site
    // name empty.
    ASSERT_TRUE(gone.load(99, 5, QStringLiteral("     101")));
    EXPECT_FALSE(gone.jobSiteOpen());
    EXPECT_EQ(gone.boxes.pathName, QString());

    // A job number width of 0 makes load fail.
    services.size = 0;
    EXPECT_FALSE(make().load(3, 5, QStringLiteral("     101")));
}
