// The definition update window used as a user would: tagging with keys and
// buttons, the run with its log list, Cancel and a close during the run, the
// load error, and the activity-log report on the preview's page model.

#include "definitions/frmDBUDDU.h"

#include "DefinitionsFixture.h"
#include "definitions/frmDBUPrint.h"
#include "definitions/frmDBURefresh.h"
#include "platform/forms/Colors.h"
#include "platform/vb/DateTime.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

using definitions::LogRow;
using deftest::DbRow;
using deftest::DefinitionsFolder;
using deftest::row;
using testsupport::ScriptedPrompter;

namespace {

// Row colours as the tests below read them. Yellow on black is the current untagged row, and green
// on black is a tagged row that is not current. Blue with white text is a row that is both tagged
// and current, and white on black is a plain row.
const qint32 kBlack = forms::RGB(0, 0, 0);
const qint32 kWhite = forms::RGB(255, 255, 255);
const qint32 kYellow = forms::RGB(255, 255, 0);
const qint32 kBlue = forms::RGB(0, 100, 240);
const qint32 kGreen = forms::RGB(0, 240, 0);
// The action text each log row carries in these runs, where no target database needs a change.
const QString kOk = QStringLiteral("Database Ok. No Changes Made.");

// Fixture for one update window. It holds a fixed clock, a temporary definitions folder, a
// scripted prompter and the window under test, which open() creates and the destructor tears down.
class UpdateWindow : public ::testing::Test
{
protected:
    // The fixed clock keeps the dates and times the windows read predictable. vb::setClock returns
    // the clock it replaces, and that clock is kept in previous so the destructor can put it back.
    UpdateWindow() : clock(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)))
    {
        previous = vb::setClock(&clock);
    }
    // Order matters here. The window is unloaded and destroyed first. Posted deferred deletions
    // then run, so no widget scheduled for deletion outlives the test. Only after that is the
    // previous clock restored, before the fixed clock member itself is destroyed.
    ~UpdateWindow() override
    {
        if (w)
            w->Unload();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vb::setClock(previous);
    }

    // Job sites S01 .. Sn with tags 1 .. n in C:\SITES\n.
    void jobSites(int n, int firstTag = 1)
    {
        const QString db =
            folder.temp().create(QStringLiteral("DBPATHS.MDB"), {}, QStringLiteral("work"));
        std::vector<testdb::Row> rows;
        // Names are zero-padded to two digits, so S01 to S52 in the largest test. firstTag shifts
        // only the tags, not the names or folders. With n of 0 the database is still created with
        // no rows, which gives the window its empty list.
        for (int i = 1; i <= n; ++i)
            rows.push_back({vb::Variant(QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'))),
                            vb::Variant(QStringLiteral("C:\\SITES\\%1").arg(i)),
                            testdb::Lng(firstTag + i - 1)});
        testdb::addRows(
            db, QStringLiteral("DBPATHS"),
            {QStringLiteral("PATHNAME"), QStringLiteral("PathText"), QStringLiteral("DBTAG")},
            rows);
    }

    // Sets the module id before Show. It then calls testsupport::settle() before returning, so
    // tests read the window only after the show has been processed.
    frmDBUDDU& open()
    {
        w = std::make_unique<frmDBUDDU>();
        w->strMODULEID = QStringLiteral("M");
        w->Show();
        testsupport::settle();
        return *w;
    }
    // The key goes to the focused widget when that widget lies inside the update window.
    // Otherwise, with nothing focused or focus elsewhere, it goes to hsbMAIN, so a press always
    // reaches the update window.
    void press(Qt::Key k)
    {
        QWidget* target = testsupport::focused();
        if (!target || !w->isAncestorOf(target))
            target = w->hsbMAIN;
        testsupport::key(target, k);
    }
    // Back and text colours of a job-site row (both labels alike).
    std::pair<qint32, qint32> colours(int r) const
    {
        // Checks that the row's two labels share one back colour, so comparing only the returned
        // pair still catches a half-painted row. The text colour is read from the name label
        // alone.
        EXPECT_EQ(forms::BackColor(w->lblPATHNAME(r)), forms::BackColor(w->lblPATHTEXT(r)));
        return {forms::BackColor(w->lblPATHNAME(r)), forms::ForeColor(w->lblPATHNAME(r))};
    }
    // Reads each log-list row, 0 to kLastRow, as name|database|action. The run test below sees D01
    // to D08 on one page, so the list shows eight rows.
    QStringList logRows() const
    {
        QStringList out;
        for (int r = 0; r <= frmDBUDDU::kLastRow; ++r)
            out << w->lblALPATHNAME(r)->text() + "|" + w->lblDBNAME(r)->text() + "|" +
                       w->lblACTION(r)->text();
        return out;
    }

    vb::FixedClock clock;
    vb::Clock* previous = nullptr;
    DefinitionsFolder folder;
    ScriptedPrompter prompter;
    // Owned by the fixture so the destructor can unload it even when an assertion ends a test
    // early.
    std::unique_ptr<frmDBUDDU> w;
};

TEST_F(UpdateWindow, TagPaintsTheRowsAndTogglesTheJobSite)
{
    jobSites(10);
    frmDBUDDU& u = open();
    // Before a run, Begin is the cmdCancel button with the &Begin caption, while Refresh and the
    // now-processing frame stay hidden. Site rows start with a space.
    EXPECT_EQ(u.cmdCancel->text(), QStringLiteral("&Begin"));
    EXPECT_FALSE(u.cmdRefresh->isVisible());
    EXPECT_FALSE(u.fraNOWPROCESSING->isVisible());
    EXPECT_EQ(u.lblPATHNAME(0)->text(), QStringLiteral(" S01"));
    EXPECT_EQ(colours(0), std::make_pair(kYellow, kBlack));

    // T stores the current site's tag and folder in the first free slot and moves the highlight
    // one row down. Row 0 turns green and row 1 turns yellow.
    press(Qt::Key_T);
    EXPECT_EQ(u.tagList().slot(0).tag, 1);
    EXPECT_EQ(u.tagList().slot(0).folder, QStringLiteral("C:\\SITES\\1"));
    EXPECT_EQ(u.jobSiteList().intCurRow, 1);
    EXPECT_EQ(colours(0), std::make_pair(kGreen, kBlack));
    EXPECT_EQ(colours(1), std::make_pair(kYellow, kBlack));

    // Back on S01, the row is both current and tagged, hence blue with white text.
    press(Qt::Key_Up);
    EXPECT_EQ(colours(0), std::make_pair(kBlue, kWhite));
    testsupport::click(u.cmdTAGEM); // untags, moves down
    EXPECT_TRUE(u.tagList().isEmpty());
    EXPECT_EQ(colours(0), std::make_pair(kWhite, kBlack));

    // Tagged rows keep their colours when the page scrolls.
    press(Qt::Key_Up);
    press(Qt::Key_T); // S01 again
    // The highlight starts on row 1. Six Downs bring it to row 7, the last screen row, and the
    // seventh scrolls the page by one site instead. intCurRow therefore stays 7 and S02 sits at
    // the top.
    for (int i = 0; i < 7; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(u.jobSiteList().intCurRow, 7);
    EXPECT_EQ(u.lblPATHNAME(0)->text(), QStringLiteral(" S02"));
    // Home returns to S01, which is still tagged, so it paints as current and tagged after
    // scrolling off and back.
    press(Qt::Key_Home);
    EXPECT_EQ(colours(0), std::make_pair(kBlue, kWhite));

    // The last job site: tagged, then the end row is current and T does nothing.
    press(Qt::Key_End);
    // After End the highlight is on S10, and T puts it in slot 1 (slot 0 holds S01) and steps onto
    // the End of List row. A second T on that row changes nothing, so slot 2 stays empty, shown as
    // tag 0.
    press(Qt::Key_T);
    EXPECT_TRUE(u.tagList().holds(10));
    EXPECT_EQ(u.lblPATHTEXT(1)->text(), QStringLiteral("End of List"));
    EXPECT_EQ(colours(1), std::make_pair(kYellow, kBlack));
    press(Qt::Key_T);
    EXPECT_EQ(u.tagList().slot(1).tag, 10);
    EXPECT_EQ(u.tagList().slot(2).tag, 0);

    // cmdClearTags empties every slot. cmdTAGALL then tags all ten sites, and row 0, which is not
    // current, paints green.
    testsupport::click(u.cmdClearTags);
    EXPECT_TRUE(u.tagList().isEmpty());
    EXPECT_EQ(colours(0), std::make_pair(kWhite, kBlack));
    testsupport::click(u.cmdTAGALL);
    EXPECT_TRUE(u.tagList().holds(10));
    EXPECT_EQ(colours(0), std::make_pair(kGreen, kBlack));
}

TEST_F(UpdateWindow, ARowClickMakesItsJobSiteCurrentAndTheEndRowOnlyTakesTheFocus)
{
    jobSites(3);
    frmDBUDDU& u = open();
    // A click on a site's text label makes that row current and unpaints the previous current row.
    testsupport::click(u.lblPATHTEXT(2));
    EXPECT_EQ(u.jobSiteList().intCurRow, 2);
    EXPECT_EQ(colours(2), std::make_pair(kYellow, kBlack));
    EXPECT_EQ(colours(0), std::make_pair(kWhite, kBlack));
    press(Qt::Key_T);
    EXPECT_TRUE(u.tagList().holds(3));
    // After T on S03 the highlight sits on the End of List row, row 3. Clicking the blank row 5
    // leaves it there and only moves the focus to hsbMAIN.
    testsupport::click(u.lblPATHNAME(5)); // a blank row
    EXPECT_EQ(u.jobSiteList().intCurRow, 3);
    EXPECT_EQ(testsupport::focused(), u.hsbMAIN);
}

TEST_F(UpdateWindow, TagAllTakes51AndTheNextTagIsRefused)
{
    jobSites(52);
    frmDBUDDU& u = open();
    // cmdTAGALL fills 51 slots with tags 1 to 51 and stops, leaving site 52 untagged.
    testsupport::click(u.cmdTAGALL);
    EXPECT_EQ(u.tagList().slot(50).tag, 51);
    press(Qt::Key_End);
    // expectMessage makes the prompter check the title, text and exclamation style when the
    // refusal is shown.
    prompter.expectMessage(
        QStringLiteral("To Many Tagged Items"),
        QStringLiteral("The Maximum Number of Tagged Items has Been Reached. \r\n"
                       "Maximum Number of Tagged Items is 51"),
        vb::vbExclamation);
    press(Qt::Key_T);
    EXPECT_FALSE(u.tagList().holds(52));
    EXPECT_EQ(u.lblPATHTEXT(1)->text(), QStringLiteral("End of List"));
    EXPECT_EQ(u.jobSiteList().intCurRow, 1); // the highlight still moved down
}

TEST_F(UpdateWindow, AnEmptyListOnlyTakesTheFocusAndRunsNothing)
{
    // DBPATHS gets no rows at all.
    jobSites(0);
    frmDBUDDU& u = open();
    EXPECT_EQ(u.lblPATHTEXT(0)->text(), QStringLiteral("List is Empty"));
    EXPECT_EQ(colours(0), std::make_pair(kWhite, kBlack));
    // With no sites, tagging, tag-all and clear do nothing. Begin still completes with Finished,
    // and the log list shows its own empty marker.
    testsupport::click(u.cmdTAGEM);
    testsupport::click(u.cmdTAGALL);
    testsupport::click(u.cmdClearTags);
    EXPECT_TRUE(u.tagList().isEmpty());
    testsupport::click(u.cmdCancel);
    EXPECT_EQ(u.lblNPPATHNAME->text(), QStringLiteral("Finished"));
    EXPECT_EQ(u.lblNPPATHTEXT->text(), QStringLiteral("Database Definitions Have Been Updated."));
    EXPECT_EQ(u.lblDBNAME(0)->text(), QStringLiteral("List is Empty"));
}

TEST_F(UpdateWindow, BeginRunsOverTheTaggedSitesAndEndsWithTheLogFromItsStart)
{
    jobSites(3);
    std::vector<DbRow> rows;
    for (int d = 1; d <= 10; ++d)
        rows.push_back(
            {QStringLiteral("D%1").arg(d, 2, 10, QLatin1Char('0')), QStringLiteral("DBPATHS")});
    folder.addDatabases(rows);
    // The database files are placed only under the folder of S02, the site tagged below.
    for (int d = 1; d <= 10; ++d)
        folder.target(QStringLiteral("drive_c/SITES/2/D%1.mdb").arg(d, 2, 10, QLatin1Char('0')));
    frmDBUDDU& u = open();
    // Down then T tags S02 alone. The click on cmdCancel, captioned Begin, starts the run and
    // returns once the run has ended.
    press(Qt::Key_Down);
    press(Qt::Key_T);
    testsupport::click(u.cmdCancel);

    // One log row per database of the tagged site.
    EXPECT_EQ(folder.log().size(), 10u);
    EXPECT_EQ(u.lblNPPATHNAME->text(), QStringLiteral("Finished"));
    // After a run the window offers Exit and Print. The tagging controls are hidden, the scroll
    // bar is disabled, and keys go to the log list.
    EXPECT_FALSE(u.cmdCancel->isVisible());
    EXPECT_TRUE(u.cmdExit->isVisible());
    EXPECT_TRUE(u.cmdPrint->isVisible());
    EXPECT_FALSE(u.cmdTAGEM->isVisible());
    EXPECT_FALSE(u.cmdVQBDNARROW->isVisible());
    EXPECT_FALSE(u.hsbMAIN->isEnabled());
    EXPECT_TRUE(u.logListCurrent());
    // The first eight rows, the first current.
    EXPECT_EQ(logRows().first(), QStringLiteral(" S02| D01| ") + kOk);
    EXPECT_EQ(logRows().last(), QStringLiteral(" S02| D08| ") + kOk);
    EXPECT_EQ(forms::BackColor(u.lblDBNAME(0)), kYellow);

    // The keys now belong to the log: T tags nothing, End shows the last row.
    press(Qt::Key_T);
    // T in log mode leaves slot 1 empty, while slot 0 still holds S02.
    EXPECT_EQ(u.tagList().slot(1).tag, 0);
    // End pages the log so its last entry, D10, is on row 0 above the End of List row. cmdALBHOME
    // pages back to D01.
    press(Qt::Key_End);
    EXPECT_EQ(u.lblDBNAME(0)->text(), QStringLiteral(" D10"));
    EXPECT_EQ(u.lblDBNAME(1)->text(), QStringLiteral("End of List"));
    testsupport::click(u.cmdALBHOME);
    EXPECT_EQ(u.lblDBNAME(0)->text(), QStringLiteral(" D01"));
    // No second run.
    testsupport::click(u.cmdCancel);
    // The hidden Begin starts no second run, so the log still has ten rows.
    EXPECT_EQ(folder.log().size(), 10u);

    // ScriptedModals runs the lambda when frmDBUPrint is shown modally, so the report can be
    // driven and closed from inside the Print click.
    testsupport::ScriptedModals modals;
    modals.answerWindow(QStringLiteral("frmDBUPrint"), [](forms::Form& f) {
        auto& p = static_cast<frmDBUPrint&>(f);
        // Opens over the update window, on Begin; the report is laid out
        // only by Begin, and then Begin toggles the window's size.
        EXPECT_EQ(p.StartUpPosition(), forms::vbStartUpOwner);
        EXPECT_EQ(p.cmdBegin->text(), QStringLiteral("&Begin"));
        EXPECT_EQ(p.VSPrinter->PageCount(), 0);
        testsupport::click(p.cmdBegin);
        // The report prints database names without the leading space that the window's labels
        // carry.
        EXPECT_TRUE(p.VSPrinter->page(1).findText(QStringLiteral(" D01")) == nullptr);
        EXPECT_TRUE(p.VSPrinter->page(1).findText(QStringLiteral("D01")) != nullptr);
        EXPECT_EQ(p.cmdBegin->text(), QStringLiteral("&Max View"));
        EXPECT_EQ(p.WindowState(), forms::vbNormal);
        // Each later Begin toggles between maximised and normal, and the caption names the next
        // state.
        testsupport::click(p.cmdBegin);
        EXPECT_EQ(p.WindowState(), forms::vbMaximized);
        EXPECT_EQ(p.cmdBegin->text(), QStringLiteral("&Restore"));
        testsupport::click(p.cmdBegin);
        EXPECT_EQ(p.WindowState(), forms::vbNormal);
        EXPECT_EQ(p.cmdBegin->text(), QStringLiteral("&Max View"));
        testsupport::click(p.cmdExit);
    });
    // Print shows exactly one modal, the report window.
    testsupport::click(u.cmdPrint);
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("frmDBUPrint")});
}

TEST_F(UpdateWindow, DuringTheRunTheLogListShowsTheLastEightRows)
{
    jobSites(1);
    std::vector<DbRow> rows;
    for (int d = 1; d <= 20; ++d)
        rows.push_back(
            {QStringLiteral("D%1").arg(d, 2, 10, QLatin1Char('0')), QStringLiteral("DBPATHS")});
    folder.addDatabases(rows);
    for (int d = 1; d <= 20; ++d)
        folder.target(QStringLiteral("drive_c/SITES/1/D%1.mdb").arg(d, 2, 10, QLatin1Char('0')));
    frmDBUDDU& u = open();
    press(Qt::Key_T);
    // What the list shows at each yield, one per database.
    std::vector<QStringList> seen;
    // A zero-interval timer fires whenever the run yields to the event loop. It records the list
    // only while run().running() is true, so nothing is recorded once the run has ended.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (u.run().running())
            seen.push_back(logRows());
    });
    watch.start(0);
    testsupport::click(u.cmdCancel);
    watch.stop();
    ASSERT_FALSE(seen.empty());
    QStringList last;
    // With twenty databases the last snapshot holds the final eight, D13 to D20, without leading
    // spaces. During the run the list shows the newest rows, unpadded.
    for (int d = 13; d <= 20; ++d)
        last << QStringLiteral("S01|D%1|").arg(d) + kOk;
    EXPECT_EQ(seen.back(), last);
    // At the end the list shows the log from its first row.
    EXPECT_EQ(logRows().first(), QStringLiteral(" S01| D01| ") + kOk);
}

TEST_F(UpdateWindow, EscClosesTheWindowWhileExitIsShown)
{
    jobSites(2);
    frmDBUDDU& u = open();
    // Before any run Exit is shown, and Esc unloads the window.
    press(Qt::Key_Escape);
    EXPECT_FALSE(u.isLoaded());
}

TEST_F(UpdateWindow, NothingTaggedUpdatesTheCurrentSiteAndPaintsItTagged)
{
    jobSites(3);
    folder.addDatabases({{QStringLiteral("D01"), QStringLiteral("DBPATHS")}});
    folder.target(QStringLiteral("drive_c/SITES/3/D01.mdb"));
    frmDBUDDU& u = open();
    // Two Downs make S03 current without tagging anything, and Begin then runs over that site
    // alone.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    testsupport::click(u.cmdCancel);
    EXPECT_EQ(folder.log(), (std::vector<LogRow>{row("S03", "D01", kOk)}));
    // The run stores S03's tag, 3, against row 2, and the row paints as tagged and current.
    EXPECT_EQ(u.rowTag(2), 3);
    EXPECT_EQ(colours(2), std::make_pair(kBlue, kWhite));
}

TEST_F(UpdateWindow, CancelDuringTheRunStopsItAndShowsExit)
{
    jobSites(1);
    folder.addDatabases({{QStringLiteral("D01"), QStringLiteral("DBPATHS")},
                         {QStringLiteral("D02"), QStringLiteral("DBPATHS")}});
    folder.target(QStringLiteral("drive_c/SITES/1/D01.mdb"));
    folder.target(QStringLiteral("drive_c/SITES/1/D02.mdb"));
    frmDBUDDU& u = open();
    press(Qt::Key_T);
    // The click arrives while the run yields after its first database.
    QTimer::singleShot(0, &u, [&u] { testsupport::click(u.cmdCancel); });
    // The queued single shot fires only when the run first yields, after D01. That second
    // cmdCancel click therefore lands mid-run and stops the run before D02.
    testsupport::click(u.cmdCancel);
    EXPECT_EQ(folder.log(), (std::vector<LogRow>{row("S01", "D01", kOk)}));
    EXPECT_EQ(u.lblNPPATHNAME->text(), QStringLiteral("STOPPED"));
    EXPECT_EQ(u.lblNPPATHTEXT->text(),
              QStringLiteral("WARNING: DATABASE DEFINITION UPDATE INCOMPLETE."));
    EXPECT_FALSE(u.cmdCancel->isVisible());
    EXPECT_TRUE(u.cmdExit->isVisible());
    // Stopping keeps the window open with Exit shown; only the status labels change to the
    // warning.
    EXPECT_TRUE(u.isLoaded());
}

TEST_F(UpdateWindow, ACloseDuringTheRunActsAsCancelAndClosesAfterIt)
{
    jobSites(1);
    folder.addDatabases({{QStringLiteral("D01"), QStringLiteral("DBPATHS")},
                         {QStringLiteral("D02"), QStringLiteral("DBPATHS")}});
    folder.target(QStringLiteral("drive_c/SITES/1/D01.mdb"));
    folder.target(QStringLiteral("drive_c/SITES/1/D02.mdb"));
    frmDBUDDU& u = open();
    press(Qt::Key_T);
    bool loadedWhenAsked = false;
    // Queued to fire at the run's first yield: a close from the control menu while the run is
    // going.
    QTimer::singleShot(0, &u, [&] {
        u.Unload(forms::vbFormControlMenu);
        loadedWhenAsked = u.isLoaded();
    });
    testsupport::click(u.cmdCancel);
    EXPECT_TRUE(loadedWhenAsked); // the close waited for the run
    EXPECT_FALSE(u.isLoaded());
    // The close stops the run as Cancel would, so only D01 is logged before the window unloads.
    EXPECT_EQ(folder.log(), (std::vector<LogRow>{row("S01", "D01", kOk)}));
}

TEST_F(UpdateWindow, TheDeveloperMachineShowsRefresh)
{
    jobSites(1);
    folder.mkdir(QStringLiteral("drive_c/DEV"));
    folder.target(QStringLiteral("drive_c/DEV/PROJECT.mdb"));
    // The project file exists under drive_c/DEV, and the variable points at it by its C:\DEV path.
    // The variable is set only around open(), and developer() stays true after it is unset, so the
    // check is made at load.
    qputenv("ORVANTA_DEVELOPER_PROJECT", "C:\\DEV\\PROJECT.mdb");
    frmDBUDDU& u = open();
    qunsetenv("ORVANTA_DEVELOPER_PROJECT");
    EXPECT_TRUE(u.developer());
    EXPECT_TRUE(u.cmdRefresh->isVisible());
}

TEST_F(UpdateWindow, AMissingDefinitionsDatabaseFailsTheLoad)
{
    jobSites(1);
    // With the definitions database removed the load fails. The prompter's preset vbOK answers the
    // one error message.
    QFile::remove(folder.zuldef());
    prompter.answer(vb::vbOK);
    frmDBUDDU& u = open();
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, QStringLiteral("Error Displaying Form"));
    // A failed load leaves Exit as the only way out, and Exit unloads the window.
    EXPECT_TRUE(u.cmdExit->isVisible());
    EXPECT_FALSE(u.cmdCancel->isVisible());
    testsupport::click(u.cmdExit);
    EXPECT_FALSE(u.isLoaded());
}

// ---- the report -----------------------------------------------------------------------

class ActivityLogReport : public UpdateWindow
{
protected:
    // Log rows numbered from `from` to `from` + n - 1.
    void logRows(int n, int from = 1)
    {
        // Each row is site SITE, database DB<i> and action "Action <i>". Table, index and field
        // hold a single space, and the date and time are fixed texts.
        std::vector<testdb::Row> rows;
        for (int i = from; i < from + n; ++i)
            rows.push_back(
                {vb::Variant(QStringLiteral("SITE")), vb::Variant(QStringLiteral("DB%1").arg(i)),
                 vb::Variant(QStringLiteral(" ")), vb::Variant(QStringLiteral(" ")),
                 vb::Variant(QStringLiteral(" ")), vb::Variant(QStringLiteral("Action %1").arg(i)),
                 vb::Variant(QStringLiteral("3/5/2026")),
                 vb::Variant(QStringLiteral("2:07:09 PM"))});
        // The rows go into ACTIVITYLOG in the definitions database, the table the report lists.
        testdb::addRows(folder.zuldef(), QStringLiteral("ACTIVITYLOG"),
                        {QStringLiteral("PATHNAME"), QStringLiteral("DBNAME"),
                         QStringLiteral("TABLENAME"), QStringLiteral("INDEXNAME"),
                         QStringLiteral("FIELDNAME"), QStringLiteral("Action"),
                         QStringLiteral("FDATE"), QStringLiteral("PTIME")},
                        rows);
    }
    // Opens the report directly, not through the update window. It clicks Begin because the report
    // is laid out only then. A second call replaces r and destroys the earlier window.
    frmDBUPrint& print()
    {
        r = std::make_unique<frmDBUPrint>();
        r->Show();
        testsupport::settle();
        testsupport::click(r->cmdBegin);
        return *r;
    }
    // Unloads the report before the base destructor unloads the update window and restores the
    // clock.
    ~ActivityLogReport() override
    {
        if (r)
            r->Unload();
    }
    // The page's texts as one line each.
    QStringList texts(int page) const { return r->VSPrinter->page(page).texts(); }
    // Counts texts that are exactly "Action" followed by digits, which are the data rows. The
    // column heading "Action" alone does not match. Pages are numbered from 1.
    int actions(int page) const
    {
        return static_cast<int>(
            texts(page).filter(QRegularExpression(QStringLiteral("^Action \\d+$"))).size());
    }
    std::unique_ptr<frmDBUPrint> r;
};

TEST_F(ActivityLogReport, AnEmptyLogPrintsOnePageSayingSo)
{
    frmDBUPrint& p = print();
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Print Database Definition Update Activity Log"));
    ASSERT_EQ(p.VSPrinter->PageCount(), 1);
    const QStringList t = texts(1);
    EXPECT_TRUE(t.contains(QStringLiteral("Database Definition Update Utility - Activity Log")));
    // With an empty log the Date and Time texts stand with nothing after them, and the empty-log
    // line replaces the rows.
    EXPECT_TRUE(t.contains(QStringLiteral("Date: ")));
    EXPECT_TRUE(t.contains(QStringLiteral("Time: ")));
    EXPECT_TRUE(t.contains(QStringLiteral("Activity Log is Empty.")));
    EXPECT_EQ(p.lblProcess->text(), QStringLiteral("Report Finished, Press 'P' to Print"));
}

TEST_F(ActivityLogReport, RowsFillPagesWithAHeaderEachAndNoEmptyLastPage)
{
    // Eight rows fit on one page, and the date and time print in their report form.
    logRows(8);
    print();
    ASSERT_EQ(r->VSPrinter->PageCount(), 1);
    EXPECT_EQ(actions(1), 8);
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Date: 03/05/2026")));
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Time: 2:07:09 PM")));
    // The first report is unloaded before print() replaces it.
    r->Unload();

    logRows(42, 9); // 50 in all
    print();
    const int pages = r->VSPrinter->PageCount();
    ASSERT_GE(pages, 2);
    int total = 0;
    // Every page repeats the date and the column heading and carries at least one data row, so no
    // page is empty, the last included. Summed over the pages the rows come to exactly fifty, none
    // lost or repeated.
    for (int p = 1; p <= pages; ++p) {
        EXPECT_GT(actions(p), 0) << "page " << p;
        EXPECT_TRUE(texts(p).contains(QStringLiteral("Date: 03/05/2026"))) << "page " << p;
        EXPECT_TRUE(texts(p).contains(QStringLiteral("Action"))) << "page " << p; // the heading
        total += actions(p);
    }
    EXPECT_EQ(total, 50);
    // The first page takes rows until one reaches the bottom limit: the cell
    // of its last row starts above 11000 and ends at or below it.
    const printer::Page& first = r->VSPrinter->page(1);
    const printer::DrawOp* last = first.findText(QStringLiteral("Action %1").arg(actions(1)));
    ASSERT_TRUE(last);
    // The row's cell is a rectangle holding the text's anchor point. Taking the greatest top among
    // such rectangles passes over any larger rectangle that also encloses the point.
    double cellTop = -1;
    for (const printer::DrawOp& op : first.ops)
        if (op.kind == printer::DrawOp::Rectangle &&
            op.rect.contains(QPointF(last->x(), last->y())))
            cellTop = std::max(cellTop, op.rect.top());
    EXPECT_LT(cellTop, frmDBUPrint::kBottomLimit);
    EXPECT_GE(cellTop + frmDBUPrint::kRowHeight, frmDBUPrint::kBottomLimit);
}

} // namespace

namespace {

// The sample folder as ./run.sh builds it: the wanted definitions follow
// schema/, and a run over both job sites visits every database it names.
TEST(SampleDefinitions, ARunOverTheSampleReachesEveryDatabase)
{
    // SampleFolder provides the sample job sites and databases. ZULDEF.mdb in it holds NEWDEF, the
    // wanted definitions, and ACTIVITYLOG.
    testdb::SampleFolder sample;
    const QString zuldef = sample.folder() + QStringLiteral("/ZULDEF.mdb");

    // The wanted fields of a table are those of its schema, in upper case.
    const dao::Schema main = testdb::schema(QStringLiteral("MAIN.mdb"));
    const dao::SchemaTable* colist = main.table(QStringLiteral("COLIST"));
    ASSERT_TRUE(colist);
    int wanted = 0;
    // Counts NEWDEF rows for MAIN's COLIST table, and each named field must exist in the schema.
    // The total must equal the schema's field count.
    for (const testdb::Row& r : testdb::readRows(
             zuldef, QStringLiteral("NEWDEF"),
             {QStringLiteral("DBNAME"), QStringLiteral("TNAME"), QStringLiteral("FNAME")}))
        if (vb::CStr(r[0]) == QLatin1String("MAIN") && vb::CStr(r[1]) == QLatin1String("COLIST")) {
            ++wanted;
            EXPECT_TRUE(colist->field(vb::CStr(r[2]))) << vb::CStr(r[2]).toStdString();
        }
    EXPECT_EQ(wanted, static_cast<int>(colist->fields.size()));

    ScriptedPrompter prompter;
    // A local window with no fixture; the sample folder supplies every database it opens.
    frmDBUDDU w;
    w.strMODULEID = QStringLiteral("M");
    w.Show();
    testsupport::settle();
    // All sites are tagged, then Begin runs, and the click returns after the run ends.
    testsupport::click(w.cmdTAGALL);
    testsupport::click(w.cmdCancel);
    EXPECT_EQ(w.lblNPPATHNAME->text(), QStringLiteral("Finished"));

    // Each ACTIVITYLOG row is read back as site|database|action.
    QStringList log;
    for (const testdb::Row& r : testdb::readRows(
             zuldef, QStringLiteral("ACTIVITYLOG"),
             {QStringLiteral("PATHNAME"), QStringLiteral("DBNAME"), QStringLiteral("Action")}))
        log << vb::CStr(r[0]) + "|" + vb::CStr(r[1]) + "|" + vb::CStr(r[2]);
    // Job sites in name order; the program's own databases once, with the first.
    for (const QString& expected :
         {QStringLiteral("NORTHFIELD|MAIN|"), QStringLiteral("NORTHFIELD|ZULSYS|"),
          QStringLiteral("NORTHFIELD|ZULQOX|"), QStringLiteral("NORTHFIELD|ZULUSER|"),
          QStringLiteral("NORTHFIELD|DBPATHS|"), QStringLiteral("NORTHFIELD|QOXPATH|"),
          QStringLiteral("RIVERBEND|MAIN|"), QStringLiteral("RIVERBEND|ZULSYS|")})
        EXPECT_EQ(log.filter(expected).size(), 1) << expected.toStdString() << "\n"
                                                  << log.join("\n").toStdString();
    // ZULQOX is logged for the first site only.
    EXPECT_TRUE(log.filter(QStringLiteral("RIVERBEND|ZULQOX|")).isEmpty());
    // Every row reports no change, so the sample already matches its wanted definitions.
    for (const QString& line : log)
        EXPECT_TRUE(line.endsWith(QStringLiteral("|Database Ok. No Changes Made.")))
            << line.toStdString();
    w.Unload();
}

} // namespace

namespace {

// On the developer's machine Refresh rebuilds the sample's wanted definitions
// from its masters; the sample has no network database, which the look-up tells.
TEST(SampleDefinitions, RefreshRebuildsTheWantedDefinitionFromTheMasters)
{
    testdb::SampleFolder sample;
    const QString zuldef = sample.folder() + QStringLiteral("/ZULDEF.mdb");
    // Snapshot of NEWDEF before the refresh, compared with the table afterwards.
    const auto before = testdb::readRows(
        zuldef, QStringLiteral("NEWDEF"),
        {QStringLiteral("DBNAME"), QStringLiteral("TNAME"), QStringLiteral("FNAME")},
        QStringLiteral("NEWDEF"));
    // A row with only DBNAME set. The comparison with the snapshot at the end shows the refresh
    // drops it.
    testdb::addRows(zuldef, QStringLiteral("NEWDEF"), {QStringLiteral("DBNAME")},
                    {{vb::Variant(QStringLiteral("STALE"))}});
    // An empty project file under drive_c/DEV, named by the developer-project variable, makes this
    // the developer machine, so cmdRefresh is shown.
    QDir(sample.layout().driveC).mkpath(QStringLiteral("DEV"));
    QFile project(sample.layout().driveC + QStringLiteral("/DEV/PROJECT.VBP"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();
    qputenv("ORVANTA_DEVELOPER_PROJECT", "C:\\DEV\\PROJECT.VBP");

    ScriptedPrompter prompter(ScriptedPrompter::AnswerDefaults);
    testsupport::ScriptedModals modals;
    QString end;
    // Runs when frmDBURefresh is shown modally from the Refresh click. cmdCancel starts the
    // refresh and returns after it, the end labels are captured, and Exit closes the window.
    modals.answerWindow(QStringLiteral("frmDBURefresh"), [&end](forms::Form& f) {
        auto& r = static_cast<frmDBURefresh&>(f);
        EXPECT_EQ(r.windowTitle(), QStringLiteral("Refresh Database Definitions"));
        testsupport::click(r.cmdCancel);
        end = r.lblDBNAME->text() + QStringLiteral("|") + r.lblDBDESC->text();
        EXPECT_FALSE(r.cmdCancel->isVisible());
        testsupport::click(r.cmdExit);
    });
    frmDBUDDU w;
    w.Show();
    testsupport::settle();
    testsupport::click(w.cmdRefresh);
    qunsetenv("ORVANTA_DEVELOPER_PROJECT");
    EXPECT_EQ(end, QStringLiteral("Finished|Database Definitions Have Been Refreshed."));
    // The rebuilt NEWDEF equals the snapshot: the added row is gone and nothing else differs.
    EXPECT_EQ(testdb::readRows(
                  zuldef, QStringLiteral("NEWDEF"),
                  {QStringLiteral("DBNAME"), QStringLiteral("TNAME"), QStringLiteral("FNAME")},
                  QStringLiteral("NEWDEF")),
              before);
    ASSERT_FALSE(prompter.messages().empty());
    EXPECT_EQ(prompter.messages().back().title, QStringLiteral("Cannot Access"));
    w.Unload();
}

} // namespace
