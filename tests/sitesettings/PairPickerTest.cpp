// The company/job pair picker's rules without the window: the stored pair, the
// two field checks, the first-job reset, the searches' results and Select.

#include "sitesettings/PairPicker.h"

#include "platform/vb/Interaction.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace sitesettings;
using testdb::Int;

namespace {

// Label text the picker shows for a company or job that is blank or zero, as opposed to one that
// was typed but not found.
const QString kNoSelection = QStringLiteral("No Selection");
// Thirty question marks, shown as a name when a typed or stored number is not found, as in the "
// 9" and "zz" cases and for the old-format job "0007".
const QString kUnknown = QString(30, QLatin1Char('?'));

// MAIN.mdb holds three companies, with company 3 given no jobs. Company 1's jobs are added out of
// order, so the first job the picker picks can be told apart from the first row added. The picker
// is built over the two open tables with a job-number type and size.
struct PickerSite
{
    testdb::TempFolder dir;
    QString main = dir.create("MAIN.mdb", {QStringLiteral("COLIST"), QStringLiteral("JOBLIST")});
    QString user = dir.create("ZULUSER.MDB", {QStringLiteral("SETTINGS")});
    // The database is opened only in the constructor body, after addRows has written the rows.
    std::unique_ptr<testdb::OpenDb> db;
    dao::Recordset companies;
    dao::Recordset jobs;

    explicit PickerSite(const QString& type = QStringLiteral("C"), qint16 size = 6)
    {
        testdb::addRows(main, QStringLiteral("COLIST"),
                        {QStringLiteral("CONO"), QStringLiteral("CONAME")},
                        {{Int(1), QStringLiteral("ACME")},
                         {Int(2), QStringLiteral("BETA")},
                         {Int(3), QStringLiteral("EMPTY")}});
        testdb::addRows(
            main, QStringLiteral("JOBLIST"),
            {QStringLiteral("CONO"), QStringLiteral("JOBNO"), QStringLiteral("JOBNAME")},
            {{Int(1), QStringLiteral("  A200"), QStringLiteral("Second")},
             {Int(1), QStringLiteral("  A100"), QStringLiteral("First")},
             {Int(2), QStringLiteral("    42"), QStringLiteral("Answer")},
             {Int(2), QStringLiteral("0007"), QStringLiteral("Old format")}});
        db = std::make_unique<testdb::OpenDb>(main);
        companies = db->table(QStringLiteral("COLIST"));
        jobs = db->table(QStringLiteral("JOBLIST"));
        picker = std::make_unique<PairPicker>(companies, jobs, type, size);
    }
    // Members are set up in declaration order, so the pointer is still empty when the body runs.
    // It is filled last, after the recordsets handed to the picker exist.
    std::unique_ptr<PairPicker> picker;
};

// Only the ScriptedPrompter's record of calls would show a message here. None is scripted, and
// none is expected.
TEST(PairPicker, EmptySettingsGiveNoSelectionSilently)
{
    PickerSite site;
    testsupport::ScriptedPrompter prompts; // nothing may be said
    testdb::OpenDb user(site.user);
    dao::Recordset settings = user.table(QStringLiteral("SETTINGS"));
    const StoredPair stored = readPairSetting(settings);
    EXPECT_EQ(stored.company, 0);
    EXPECT_EQ(stored.job, QString(8, QLatin1Char(' ')));
    site.picker->start(stored);
    // The company is shown right-aligned in two characters: 0 becomes " 0", and 2 becomes " 2" in
    // the search test.
    EXPECT_EQ(site.picker->view.txtCONO, QStringLiteral(" 0"));
    // The stored eight blanks are cut to the picker's size of 6.
    EXPECT_EQ(site.picker->view.txtJOBNO, QString(6, QLatin1Char(' ')));
    EXPECT_EQ(site.picker->view.lblCONAME, kNoSelection);
    EXPECT_EQ(site.picker->view.lblJOBNAME, kNoSelection);
    // Reading an empty SETTINGS table leaves exactly one row in it.
    EXPECT_EQ(testdb::countRows(site.user, QStringLiteral("SETTINGS")), 1);
}

TEST(PairPicker, StoredPairIsShownCutToTheSize)
{
    PickerSite site(QStringLiteral("C"), 6);
    // The stored "  A100  " is eight characters; at size 6 only the first six, "  A100", are kept
    // and found as job "First".
    site.picker->start({1, QStringLiteral("  A100  ")});
    EXPECT_EQ(site.picker->view.txtJOBNO, QStringLiteral("  A100"));
    EXPECT_EQ(site.picker->view.lblCONAME, QStringLiteral("ACME"));
    EXPECT_EQ(site.picker->view.lblJOBNAME, QStringLiteral("First"));
}

TEST(PairPicker, NewCompanyResetsToItsFirstJobAndTheSameCompanyKeepsTheJob)
{
    PickerSite site;
    testsupport::ScriptedPrompter prompts;
    PairPicker& p = *site.picker;
    p.start({0, QString(8, QLatin1Char(' '))});
    // The company is typed without its leading blank; "1" is still found as ACME.
    p.view.txtCONO = QStringLiteral("1");
    p.leaveField(PairPicker::CompanyField);
    p.enterField(PairPicker::JobField);
    EXPECT_EQ(p.view.lblCONAME, QStringLiteral("ACME"));
    // "  A100" was added after "  A200" yet is picked, so the reset takes the company's lowest job
    // number.
    EXPECT_EQ(p.view.txtJOBNO, QStringLiteral("  A100")); // lowest job number, not the first added
    EXPECT_EQ(p.view.lblJOBNAME, QStringLiteral("First"));
    EXPECT_EQ(p.currentField(), PairPicker::JobField);

    // Another job of the company, then the company typed again: the job stays.
    p.view.txtJOBNO = QStringLiteral("a200");
    // The lower-case "a200" is found as job "Second", so the lookup matches the formatted,
    // upper-case number.
    p.leaveField(PairPicker::JobField);
    p.enterField(PairPicker::CompanyField);
    EXPECT_EQ(p.view.lblJOBNAME, QStringLiteral("Second"));
    // " 1" names the company already accepted, so leaving the field does not reset the job. The
    // typed "a200" stays as it was.
    p.view.txtCONO = QStringLiteral(" 1");
    p.leaveField(PairPicker::CompanyField);
    p.enterField(PairPicker::JobField);
    EXPECT_EQ(p.view.txtJOBNO, QStringLiteral("a200"));
    // Select holds the formatted pair. "a200" is upper-cased and right-aligned to six characters,
    // giving "  A200".
    ASSERT_TRUE(p.Select());
    EXPECT_EQ(p.heldCompany, 1);
    EXPECT_EQ(p.heldJob, QStringLiteral("  A200"));

    // A company without jobs leaves the job blank.
    p.view.txtCONO = QStringLiteral("3");
    p.leaveField(PairPicker::CompanyField);
    p.enterField(PairPicker::JobField);
    EXPECT_EQ(p.view.txtJOBNO, QString(6, QLatin1Char(' ')));
    EXPECT_EQ(p.view.lblJOBNAME, kNoSelection);
    EXPECT_TRUE(prompts.calls().empty());
}

// The company check runs before the job check. An invalid company leaves the job label at No
// Selection even though "  A100" exists. Zero and a non-number both count as "not selected", while
// an unknown number gets the "Cannot Find" text and question marks as its name.
TEST(PairPicker, FieldChecksShowTheirMessagesAndKeepTheRegister)
{
    struct Case
    {
        QString type;
        QString company;
        QString job;
        QString title;
        QString prompt;
        QString coName;
        QString jobName;
    };
    const QString co = QStringLiteral("Invalid Company Number");
    const QString jb = QStringLiteral("Invalid Job Number");
    const Case cases[] = {
        {"C", " 0", "  A100", co, "Company Number has not been Selected.", kNoSelection,
         kNoSelection},
        {"C", "?", "  A100", co, "Company Number has not been Selected.", kNoSelection,
         kNoSelection},
        {"C", " 9", "  A100", co, "Cannot Find Company Number: 9", kUnknown, kNoSelection},
        {"C", " 1", "  ", jb, "Job Number has not been Selected.", "ACME", kNoSelection},
        {"C", " 1", "zz", jb, "Cannot Find Job Number: zz", "ACME", kUnknown},
        {"N", " 2", "X42", jb, "Job Number has not been Selected.", "BETA", kNoSelection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString() + " " + c.company.toStdString() + "/" +
                     c.job.toStdString());
        PickerSite site(c.type, 6);
        PairPicker& p = *site.picker;
        // start receives the case's company parsed as a number ("?" parses to 0) and a valid job.
        // The fields are then overwritten with the case text, so Select checks the typed values.
        p.start({c.company.trimmed().toShort(), QStringLiteral("  A100")});
        p.view.txtCONO = c.company;
        p.view.txtJOBNO = c.job;
        testsupport::ScriptedPrompter prompts;
        // Each case expects exactly one critical, OK-only box, with this title and this text.
        prompts.expectMessage(c.title, c.prompt, vb::vbCritical | vb::vbOKOnly);
        EXPECT_FALSE(p.Select());
        EXPECT_EQ(p.view.lblCONAME, c.coName);
        EXPECT_EQ(p.view.lblJOBNAME, c.jobName);
    }
}

// At type N, the typed "042" loses its leading zero and is right-aligned to six characters as "
// 42".
TEST(PairPicker, NumberTypeFindsTheFormattedJob)
{
    PickerSite site(QStringLiteral("N"), 6);
    PairPicker& p = *site.picker;
    p.start({2, QString(8, QLatin1Char(' '))});
    p.view.txtJOBNO = QStringLiteral("042");
    ASSERT_TRUE(p.Select());
    EXPECT_EQ(p.heldJob, QStringLiteral("    42"));
}

TEST(PairPicker, SearchResultsAcceptTheCompanyAndCheckTheJobSilently)
{
    PickerSite site;
    PairPicker& p = *site.picker;
    p.start({0, QString(8, QLatin1Char(' '))});
    // The company row is found through the CONO index; its bookmark then stands for what a search
    // window would return.
    site.companies.setIndex(QStringLiteral("CONO"));
    site.companies.Seek(QStringLiteral("="), {Int(2)});
    p.companyChosen(site.companies.Bookmark());
    EXPECT_EQ(p.view.txtCONO, QStringLiteral(" 2"));
    EXPECT_EQ(p.lastAccepted, 2);
    // The job resets to "    42" rather than "0007": a blank sorts before a digit, so "    42" is
    // company 2's lowest job number.
    EXPECT_EQ(p.view.txtJOBNO, QStringLiteral("    42"));

    // A job stored in an old format is shown as found by the search, with
    // question marks as its name and no message; Select then names it.
    site.jobs.setIndex(QStringLiteral("JOBLIST"));
    // The JOBLIST index is sought with the company and the job number together, to reach the row
    // stored unformatted as "0007".
    site.jobs.Seek(QStringLiteral("="), {Int(2), QStringLiteral("0007")});
    ASSERT_FALSE(site.jobs.NoMatch());
    testsupport::ScriptedPrompter prompts;
    p.jobChosen(site.jobs.Bookmark());
    // The search result is right-aligned to six characters, giving "  0007". That formatted number
    // is not the stored "0007", so no name is found, but no box is shown either.
    EXPECT_EQ(p.view.txtJOBNO, QStringLiteral("  0007"));
    EXPECT_EQ(p.view.lblJOBNAME, kUnknown);
    EXPECT_TRUE(prompts.calls().empty());
    prompts.expectMessage(QStringLiteral("Invalid Job Number"),
                          QStringLiteral("Cannot Find Job Number: 0007"));
    // Select does show the box, quoting the job number without its leading blanks.
    EXPECT_FALSE(p.Select());
}

TEST(PairPicker, SelectedPairIsStoredInSettings)
{
    PickerSite site;
    {
        testdb::OpenDb user(site.user);
        dao::Recordset settings = user.table(QStringLiteral("SETTINGS"));
        // The read comes before the save. Reading an empty table leaves its one row in place, and
        // the save writes into that row.
        readPairSetting(settings);
        savePairSetting(settings, 1, QStringLiteral("  A100"));
    }
    testdb::OpenDb user(site.user);
    dao::Recordset settings = user.table(QStringLiteral("SETTINGS"));
    const StoredPair stored = readPairSetting(settings);
    EXPECT_EQ(stored.company, 1);
    EXPECT_EQ(stored.job, QStringLiteral("  A100"));
    // The save overwrote the single row rather than adding another.
    EXPECT_EQ(testdb::countRows(site.user, QStringLiteral("SETTINGS")), 1);
}

} // namespace
