/*
 * Tests the report window's run cycle through a subclass whose report prints a set number of
 * pages, one per pass of its loop, and yields to the event loop after each page. Each test gets a
 * freshly shown window from the fixture, together with a fake print system and a scripted
 * prompter, and drives it with simulated clicks and keys. Actions that the user takes during a run
 * are queued with whileYielding, so they arrive only when the run yields; this is how stopping,
 * closing and refused second runs are checked. The checks read back the state, captions, hidden
 * buttons and the preview's pages and orientation.
 */
#include "library/ReportWindow.h"

#include "platform/dao/Dao.h"
#include "platform/printer/FakePrintSystem.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A report window whose report is a number of pages, one per "record", with
// a hook that acts as the user would while the run yields after a page.
class frmTestReport : public ReportWindow
{
public:
    // Places the inherited preview, Begin, Exit and label controls and adds one report button.
    // setReportButtons registers it with the base, which is why the later tests see it hidden once
    // a run has ended and still shown after a printer problem.
    frmTestReport() : ReportWindow(QStringLiteral("frmTestReport"))
    {
        setWindowTitle(QStringLiteral("Test Report"));
        setClientSize(9000, 6000);
        Move(VSPrinter, 120, 120, 8700, 4800);
        Move(cmdBegin, 6600, 5100, 1100, 360);
        Move(cmdExit, 7800, 5100, 900, 360);
        Move(lblProcess, 120, 5100, 4000, 270);
        cmdPrintAll =
            new forms::CommandButton(this, QStringLiteral("cmdPrintAll"), QStringLiteral("&All"));
        Move(cmdPrintAll, 4200, 5100, 1100, 360);
        setReportButtons({cmdPrintAll});
        onClick(cmdPrintAll, [this] { start(); });
    }

    // The name "PrintPages" shows up in the error prompt, and "L" is why page 1 comes out
    // landscape. The body counts its entries in runs, so a refused start leaves that count
    // unchanged.
    void start()
    {
        runReport(QStringLiteral("PrintPages"), QStringLiteral("L"), [this] {
            ++runs;
            // keepRunning is checked before every page, so a stop asked for while page 2 yields
            // leaves exactly 2 pages. NewPage only from page 2 means 3 records give a page count
            // of 3.
            for (int i = 1; i <= pages && keepRunning(); ++i) {
                if (i > 1)
                    VSPrinter->NewPage();
                VSPrinter->PrintText(QStringLiteral("record %1").arg(i));
                // The throw comes after the page is printed, so failAt 2 leaves 2 pages.
                if (i == failAt)
                    throw dao::DaoError(3021, QStringLiteral("No current record."));
                if (afterPage)
                    afterPage(i);
                // Queued actions posted by afterPage run here, before the loop condition is tested
                // for the next page.
                yieldRun();
            }
        });
    }

    forms::CommandButton* cmdPrintAll;
    int pages = 3;
    // 0 never matches, because i starts at 1.
    int failAt = 0;
    int runs = 0;
    int queryUnloads = 0;
    std::function<void(int)> afterPage;

protected:
    // Only counts calls and never sets cancel, so a close is never refused here.
    void Form_QueryUnload(bool& cancel, int mode) override
    {
        (void)cancel;
        (void)mode;
        ++queryUnloads;
    }
};

// Runs `action` on the window when the run next yields, as a click or key
// that the user gives while the report is being produced.
void whileYielding(QObject* context, std::function<void()> action)
{
    // Queued rather than called directly, so the action waits for the next pass of the event loop,
    // inside yieldRun.
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}

class ReportWindowTest : public ::testing::Test
{
protected:
    ReportWindowTest()
    {
        w = std::make_unique<frmTestReport>();
        w->Show();
    }
    ~ReportWindowTest() override
    {
        // Deferred deletions that are still posted are flushed, so no window object outlives the
        // test.
        w->Unload();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FakePrintSystem system;
    testsupport::ScriptedPrompter prompts;
    std::unique_ptr<frmTestReport> w;
};

TEST_F(ReportWindowTest, IdleBeginDoesNothingAndExitCloses)
{
    // While idle, Begin only toggles the view, and it does not do so here; P brings up no print
    // dialog.
    testsupport::click(w->cmdBegin);
    EXPECT_EQ(w->reportState(), ReportWindow::State::Idle);
    EXPECT_EQ(w->WindowState(), forms::vbNormal);
    EXPECT_EQ(w->cmdBegin->Caption(), QStringLiteral("&Max View"));
    testsupport::key(w->cmdExit, Qt::Key_P);
    EXPECT_EQ(system.dialogs, 0);
    testsupport::click(w->cmdExit);
    EXPECT_FALSE(w->isLoaded());
}

TEST_F(ReportWindowTest, ARunEndsReadyAndTheWindowMakesNoSecondReport)
{
    testsupport::click(w->cmdPrintAll);
    EXPECT_EQ(w->reportState(), ReportWindow::State::Ready);
    EXPECT_TRUE(w->reportFinished());
    EXPECT_EQ(w->VSPrinter->PageCount(), 3);
    EXPECT_EQ(w->VSPrinter->page(1).orientation, printer::Printer::orLandscape);
    EXPECT_FALSE(w->VSPrinter->IsDocOpen());
    EXPECT_EQ(w->VSPrinter->Orientation(), printer::Printer::orPortrait); // put back at the end
    EXPECT_EQ(w->lblProcess->Caption(), QStringLiteral("Report Finished, Press 'P' to Print"));
    EXPECT_EQ(w->cmdBegin->Caption(), QStringLiteral("&Max View"));
    EXPECT_TRUE(w->cmdPrintAll->isHidden());

    // The run count stays at 1 and the pages stay at 3.
    w->start(); // a second report asked for by code is refused too
    EXPECT_EQ(w->runs, 1);
    EXPECT_EQ(w->VSPrinter->PageCount(), 3);

    // Max view and back: the layout shows every control but the report buttons.
    testsupport::click(w->cmdBegin);
    EXPECT_EQ(w->WindowState(), forms::vbMaximized);
    EXPECT_EQ(w->cmdBegin->Caption(), QStringLiteral("&Restore"));
    EXPECT_TRUE(w->cmdPrintAll->isHidden());
    testsupport::click(w->cmdBegin);
    EXPECT_EQ(w->WindowState(), forms::vbNormal);
    EXPECT_EQ(w->cmdBegin->Caption(), QStringLiteral("&Max View"));
    // Restore puts the preview back at the position and width the constructor gave it.
    EXPECT_EQ(forms::Left(w->VSPrinter), 120);
    EXPECT_EQ(forms::Width(w->VSPrinter), 8700);
    EXPECT_TRUE(w->cmdPrintAll->isHidden());
    EXPECT_FALSE(w->lblProcess->isHidden());
}

TEST_F(ReportWindowTest, ReadyWindowPagesWithTheKeysAndPrintsOnP)
{
    w->pages = 4;
    testsupport::click(w->cmdPrintAll);
    printer::PrintPreview& vsp = *w->VSPrinter;
    // From page 1 of 4: PageDown goes to 2, End to 4, PageUp to 3 and Home to 1; every other key
    // leaves the page alone.
    const struct
    {
        Qt::Key key;
        int page;
    } steps[] = {{Qt::Key_PageDown, 2}, {Qt::Key_End, 4},   {Qt::Key_PageUp, 3},
                 {Qt::Key_Home, 1},     {Qt::Key_A, 1},     {Qt::Key_Space, 1},
                 {Qt::Key_Return, 1},   {Qt::Key_Enter, 1}, {Qt::Key_Escape, 1}};
    // Focus is put on Exit so that, if the window let keys through, Space or Enter would press it.
    testsupport::focus(w->cmdExit);
    for (const auto& s : steps) {
        testsupport::key(w->cmdExit, s.key);
        EXPECT_EQ(vsp.PreviewPage(), s.page) << s.key;
        // Keys reach no control: Space or Enter would press Exit.
        ASSERT_TRUE(w->isLoaded()) << s.key;
    }

    // The fake declines the print dialog; it is still offered once, with the last page set to the
    // 4 printed pages.
    system.confirm = false;
    testsupport::key(w->cmdExit, Qt::Key_P);
    EXPECT_EQ(system.dialogs, 1);
    EXPECT_EQ(system.offered.maxPage, 4);
}

TEST_F(ReportWindowTest, BeginOrExitDuringARunStopsItAndLeavesThePagesSoFar)
{
    for (bool viaExit : {false, true}) {
        SCOPED_TRACE(viaExit ? "Exit" : "Begin");
        // Each pass starts from a new window, because the first pass leaves a finished report
        // behind.
        w->Unload();
        w = std::make_unique<frmTestReport>();
        w->Show();
        QPushButton* button = viaExit ? w->cmdExit : w->cmdBegin;
        // A click queued at page 2 stops the run after its second page. Exit then only stops the
        // run and leaves the window loaded.
        w->afterPage = [&](int page) {
            if (page == 2)
                whileYielding(button, [button] { button->click(); });
        };
        testsupport::click(w->cmdPrintAll);
        EXPECT_TRUE(w->isLoaded());
        EXPECT_EQ(w->reportState(), ReportWindow::State::Ready);
        EXPECT_FALSE(w->reportFinished());
        EXPECT_EQ(w->VSPrinter->PageCount(), 2);
        EXPECT_FALSE(w->VSPrinter->IsDocOpen());
        EXPECT_EQ(w->lblProcess->Caption(), QStringLiteral("Report STOPPED BY USER (INCOMPLETE)"));
        EXPECT_EQ(w->cmdBegin->Caption(), QStringLiteral("&Max View"));
    }
}

TEST_F(ReportWindowTest, ACloseDuringARunStopsItAndClosesWhenTheRunHasEnded)
{
    bool loadedAtPage3 = false;
    w->afterPage = [&](int page) {
        if (page == 2)
            whileYielding(w.get(), [this] { w->close(); }); // the close box
        if (page == 3)
            loadedAtPage3 = true;
    };
    testsupport::click(w->cmdPrintAll);
    // Still false, because the loop never reached page 3. The window unloads after the run ends,
    // going through QueryUnload once.
    EXPECT_FALSE(loadedAtPage3);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(w->queryUnloads, 1);
    EXPECT_EQ(w->VSPrinter->PageCount(), 2);
    EXPECT_FALSE(w->VSPrinter->IsDocOpen());
}

TEST_F(ReportWindowTest, KeysAndClicksWhileARunYieldsStartNoSecondRun)
{
    w->afterPage = [&](int page) {
        if (page == 1) {
            // Three actions are queued at page 1: a second start, P and PageDown. The checks below
            // show that none of them takes effect, because there is still 1 run, no dialog and the
            // preview is on page 1.
            whileYielding(w.get(), [this] { w->start(); });
            whileYielding(w.get(), [this] { testsupport::key(w->cmdExit, Qt::Key_P); });
            whileYielding(w.get(), [this] { testsupport::key(w->cmdExit, Qt::Key_PageDown); });
        }
    };
    testsupport::click(w->cmdPrintAll);
    EXPECT_EQ(w->runs, 1);
    EXPECT_TRUE(w->reportFinished());
    EXPECT_EQ(w->VSPrinter->PageCount(), 3);
    EXPECT_EQ(w->VSPrinter->PreviewPage(), 1);
    EXPECT_EQ(system.dialogs, 0);
}

TEST_F(ReportWindowTest, APrinterProblemLeavesTheWindowIdle)
{
    // A nonzero error makes the fake report a problem before the body is entered, so runs stays at
    // 0 and no page is printed.
    system.error = 1;
    system.errorMessage = QStringLiteral("Paper jam");
    prompts.expectMessage(
        QStringLiteral("Printer Problem Detected"),
        QStringLiteral(" Printer Error: Paper jam\r\n\r\nPrinter Device: Office Laser"),
        vb::vbCritical);
    testsupport::click(w->cmdPrintAll);
    EXPECT_EQ(w->reportState(), ReportWindow::State::Idle);
    EXPECT_EQ(w->runs, 0);
    EXPECT_EQ(w->VSPrinter->PageCount(), 0);
    EXPECT_EQ(w->cmdBegin->Caption(), QStringLiteral("&Max View"));
    EXPECT_FALSE(w->cmdPrintAll->isHidden());

    // The report button stayed visible and the state stayed Idle, so the same click starts a full
    // run.
    system.error = 0; // the user sees to the printer and tries again
    testsupport::click(w->cmdPrintAll);
    EXPECT_TRUE(w->reportFinished());
}

TEST_F(ReportWindowTest, AnErrorInARunStopsTheReportAndIsShown)
{
    // The error prompt names the report, the error number and its description. The label then
    // reads the same as for a stop by the user.
    w->failAt = 2;
    prompts.expectMessage(
        QStringLiteral("Error During Processing"),
        QStringLiteral(
            "Error Encountered In Form: PrintPages\r\nError: 3021\r\nNo current record."),
        vb::vbCritical);
    testsupport::click(w->cmdPrintAll);
    EXPECT_EQ(w->reportState(), ReportWindow::State::Ready);
    EXPECT_FALSE(w->reportFinished());
    EXPECT_EQ(w->VSPrinter->PageCount(), 2);
    EXPECT_FALSE(w->VSPrinter->IsDocOpen());
    EXPECT_EQ(w->lblProcess->Caption(), QStringLiteral("Report STOPPED BY USER (INCOMPLETE)"));
}

TEST_F(ReportWindowTest, UnloadPutsTheOrientationFoundAtLoadBack)
{
    w->Unload();
    // Set while unloaded, so Show records landscape as the orientation found at load; the portrait
    // set afterwards is undone by Unload.
    w->VSPrinter->setOrientation(printer::Printer::orLandscape);
    w->Show();
    w->VSPrinter->setOrientation(printer::Printer::orPortrait);
    EXPECT_TRUE(w->Unload());
    EXPECT_EQ(w->VSPrinter->Orientation(), printer::Printer::orLandscape);
}

} // namespace
