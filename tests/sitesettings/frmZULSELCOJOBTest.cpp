// The company/job pair picker used as a user would: its load, leaving the
// company field, Select, Cancel and the search keys.

#include "sitesettings/frmZULSELCOJOB.h"

#include "library/frmvqSearch.h"
#include "support/db/TestDatabases.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using testdb::Int;

namespace {

// Builds a temporary folder with the three databases the picker reads: ZULSYS.mdb for the
// job-number settings, MAIN.mdb for companies and jobs, and ZULUSER.MDB in a user subfolder for
// the remembered pair. Each test gets its own copy.
struct PickerSite
{
    testdb::TempFolder dir;
    QString zulsys = dir.create("ZULSYS.mdb");
    QString main = dir.create("MAIN.mdb", {QStringLiteral("COLIST"), QStringLiteral("JOBLIST")});
    // The user database goes in the user subfolder, which open() hands to the form as strUSERPATH.
    // A folder without it gives the load error seen in the last picker test.
    QString user = dir.create("ZULUSER.MDB", {QStringLiteral("SETTINGS")}, QStringLiteral("user"));
    PickerSite()
    {
        // Job numbers are of type C and six wide. The first test sees this as the job field's
        // MaxLength of 6 and as a blank job of six spaces.
        testdb::addRows(zulsys, QStringLiteral("SYSSETTINGS"),
                        {QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE")},
                        {{QStringLiteral("C"), Int(6)}});
        testdb::addRows(
            main, QStringLiteral("COLIST"), {QStringLiteral("CONO"), QStringLiteral("CONAME")},
            {{Int(1), QStringLiteral("ACME & SONS")}, {Int(2), QStringLiteral("BETA")}});
        // Job numbers are stored padded to the width of 6. A200 is added before A100, so the A100
        // offered for company 1 shows that the first job follows job-number order, not the order
        // the rows were added.
        testdb::addRows(
            main, QStringLiteral("JOBLIST"),
            {QStringLiteral("CONO"), QStringLiteral("JOBNO"), QStringLiteral("JOBNAME")},
            {{Int(1), QStringLiteral("  A200"), QStringLiteral("Second")},
             {Int(1), QStringLiteral("  A100"), QStringLiteral("First")},
             {Int(2), QStringLiteral("  B100"), QStringLiteral("Beta job")}});
    }
    // Paths must be set before Show, because the load reads them. settle lets the queued events of
    // the load run before the test looks at the window.
    void open(frmZULSELCOJOB& w) const
    {
        w.strDATAPATH = dir.path();
        w.strUSERPATH = dir.filePath(QStringLiteral("user"));
        w.Show();
        testsupport::settle();
    }
    // Reads the first SETTINGS row of the user database: index 0 is the stored company and index 1
    // the stored job.
    testdb::Row stored() const
    {
        return testdb::readRows(user, QStringLiteral("SETTINGS"),
                                {QStringLiteral("CONOPAIR"), QStringLiteral("JOBNOPAIR")})
            .at(0);
    }
};

TEST(frmZULSELCOJOB, FirstOpeningThenACompanyItsFirstJobAndSelect)
{
    PickerSite site;
    testsupport::ScriptedPrompter prompts; // nothing may be said
    frmZULSELCOJOB w;
    site.open(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Select Company Number/Job Number Pair"));
    // With no stored pair, the company shows as 0 with a leading space, the job as six blanks and
    // both names as No Selection.
    EXPECT_EQ(w.txtCONO->Text(), QStringLiteral(" 0"));
    EXPECT_EQ(w.txtJOBNO->Text(), QStringLiteral("      "));
    EXPECT_EQ(w.lblCONAME->Caption(), QStringLiteral("No Selection"));
    EXPECT_EQ(w.lblJOBNAME->Caption(), QStringLiteral("No Selection"));
    EXPECT_EQ(w.txtJOBNO->MaxLength(), 6);

    // Focus is given first so that Enter leaves the company field as a user's would. Leaving it is
    // what fills in the company name and the company's first job.
    testsupport::focus(w.txtCONO);
    testsupport::type(w.txtCONO, QStringLiteral("1"));
    testsupport::key(w.txtCONO, Qt::Key_Return); // Enter moves on as Tab does
    EXPECT_EQ(testsupport::focused(), w.txtJOBNO);
    EXPECT_EQ(w.lblCONAME->Caption(), QStringLiteral("ACME & SONS")); // a name shows its "&"
    EXPECT_EQ(w.txtJOBNO->Text(), QStringLiteral("  A100"));
    EXPECT_EQ(w.lblJOBNAME->Caption(), QStringLiteral("First"));

    // Select closes the window, hands the pair back through intSelCONOPair and strSelJOBNOPair,
    // and writes it to the user database, where the next opening finds it.
    testsupport::click(w.cmdSelect);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(w.intSelCONOPair, 1);
    EXPECT_EQ(w.strSelJOBNOPair, QStringLiteral("  A100"));
    EXPECT_TRUE(site.stored()[0].sameAs(Int(1)));
    EXPECT_EQ(site.stored()[1].stringValue(), QStringLiteral("  A100"));

    // The next opening offers the pair chosen.
    frmZULSELCOJOB again;
    site.open(again);
    // The remembered company comes back in the same leading-space form as the empty 0.
    EXPECT_EQ(again.txtCONO->Text(), QStringLiteral(" 1"));
    EXPECT_EQ(again.lblJOBNAME->Caption(), QStringLiteral("First"));
}

TEST(frmZULSELCOJOB, SelectRefusesAnUnknownJobAndCancelReturnsNothing)
{
    PickerSite site;
    frmZULSELCOJOB w;
    site.open(w);
    // The fields are set directly, without leaving the company field, so Select itself must check
    // the job against company 2, whose only job is B100.
    w.txtCONO->setText(QStringLiteral(" 2"));
    testsupport::focus(w.txtJOBNO);
    w.txtJOBNO->setText(QStringLiteral("zz"));
    // The prompter is made after the load and expects only the critical message naming the typed
    // job.
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Invalid Job Number"),
                          QStringLiteral("Cannot Find Job Number: zz"),
                          vb::vbCritical | vb::vbOKOnly);
    testsupport::click(w.cmdSelect);
    // A refused Select keeps the window open, puts focus back on the job and shows thirty question
    // marks in place of the job name.
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(testsupport::focused(), w.txtJOBNO);
    EXPECT_EQ(w.lblJOBNAME->Caption(), QString(30, QLatin1Char('?')));

    // Escape works as Cancel: the window closes and hands back company 0 and a job of eight
    // blanks, eight even though job numbers here are six wide. The user database then holds
    // company 0.
    testsupport::key(w.txtJOBNO, Qt::Key_Escape);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(w.intSelCONOPair, 0);
    EXPECT_EQ(w.strSelJOBNOPair, QString(8, QLatin1Char(' ')));
    EXPECT_TRUE(site.stored()[0].sameAs(Int(0)));
}

TEST(frmZULSELCOJOB, SearchKeyOpensTheSearchAndACancelledSearchLeavesTheKey)
{
    PickerSite site;
    frmZULSELCOJOB w;
    site.open(w);
    // ScriptedModals answers the search window by its name. The handler counts the openings and
    // presses the search's Cancel.
    testsupport::ScriptedModals modals;
    int searches = 0;
    modals.answerWindow(QStringLiteral("frmvqSearch"), [&searches](forms::Form& f) {
        ++searches;
        testsupport::click(static_cast<frmvqSearch&>(f).CmdCancel);
    });
    testsupport::focus(w.txtCONO);
    // Selecting all first makes the typed ? replace the 0 rather than add to it.
    w.txtCONO->selectAll();
    testsupport::type(w.txtCONO, QStringLiteral("?"));
    EXPECT_EQ(searches, 1);
    // The cancelled search leaves the typed ? in the field, so no company is chosen and Select
    // refuses with the not-selected message.
    EXPECT_EQ(w.txtCONO->Text(), QStringLiteral("?"));
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Invalid Company Number"),
                          QStringLiteral("Company Number has not been Selected."));
    testsupport::click(w.cmdSelect);
    EXPECT_TRUE(w.isLoaded());
}

TEST(frmZULSELCOJOB, MissingUserDatabaseLeavesOnlyCancel)
{
    PickerSite site;
    frmZULSELCOJOB w;
    w.strDATAPATH = site.dir.path();
    // The user folder does not exist, so the load fails.
    w.strUSERPATH = site.dir.filePath(QStringLiteral("nowhere"));
    testsupport::ScriptedPrompter prompts;
    // The answer is queued before Show because the error message comes during the load.
    prompts.answer(vb::vbOK);
    w.Show();
    testsupport::settle();
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.calls()[0].title, QStringLiteral("Error Displaying Form"));
    // After the load error the entry fields are hidden and Cancel alone is left to close the
    // window.
    EXPECT_FALSE(w.txtCONO->isVisible());
    EXPECT_TRUE(w.cmdCancel->isVisible());
    testsupport::click(w.cmdCancel);
    EXPECT_FALSE(w.isLoaded());
}

} // namespace

#include "sitesettings/SharedWindows.h"

namespace {

TEST(SharedWindows, CommandLineNamesTheWindowAndItsFolders)
{
    using sitesettings::sharedWindowRequest;
    QString error;
    // Arguments without --shared-window give no request at all.
    EXPECT_FALSE(sharedWindowRequest({QStringLiteral("-x")}, &error).has_value());

    auto settings =
        sharedWindowRequest({QStringLiteral("--shared-window"), QStringLiteral("settings"),
                             QStringLiteral("C:\\ORVANTA\\SITE1")},
                            &error);
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(settings->window, QStringLiteral("settings"));
    EXPECT_EQ(settings->dataPath, QStringLiteral("C:\\ORVANTA\\SITE1"));

    // The pair picker needs only the data folder. Without a user folder it gets C:\ZULUSER, and a
    // second folder replaces that.
    auto pair = sharedWindowRequest(
        {QStringLiteral("--shared-window"), QStringLiteral("pair"), QStringLiteral("/s")}, &error);
    ASSERT_TRUE(pair.has_value());
    EXPECT_EQ(pair->userPath, QStringLiteral("C:\\ZULUSER"));
    pair = sharedWindowRequest({QStringLiteral("--shared-window"), QStringLiteral("pair"),
                                QStringLiteral("/s"), QStringLiteral("/u")},
                               &error);
    EXPECT_EQ(pair->userPath, QStringLiteral("/u"));
    EXPECT_TRUE(error.isEmpty());
    // The history window takes no folders and sets no error.
    EXPECT_EQ(
        sharedWindowRequest({QStringLiteral("--shared-window"), QStringLiteral("history")}, &error)
            ->window,
        QStringLiteral("history"));
    EXPECT_TRUE(error.isEmpty());

    // Each of these is a shared-window command with the wrong words: no window, a settings window
    // without its folder, an unknown window name, a settings window with a user folder, and
    // addcodes given a folder. Each still gives a value but sets an error beginning with usage:.
    for (const QStringList& wrong :
         {QStringList{QStringLiteral("--shared-window")},
          QStringList{QStringLiteral("--shared-window"), QStringLiteral("settings")},
          QStringList{QStringLiteral("--shared-window"), QStringLiteral("other"),
                      QStringLiteral("/s")},
          QStringList{QStringLiteral("--shared-window"), QStringLiteral("settings"),
                      QStringLiteral("/s"), QStringLiteral("/u")},
          QStringList{QStringLiteral("--shared-window"), QStringLiteral("addcodes"),
                      QStringLiteral("/s")}}) {
        // The error is cleared each time so that the check below sees only this call's message.
        // The streamed words name the failing case.
        error.clear();
        EXPECT_TRUE(sharedWindowRequest(wrong, &error).has_value());
        EXPECT_TRUE(error.startsWith(QStringLiteral("usage:"))) << wrong.join(' ').toStdString();
    }
}

} // namespace
