/*
 * Drives the invoice-creation window through scripted modals and message boxes, checking what it
 * shows before, during and after a run and what it hands back. Each test builds a Session, adds a
 * header row to the world, and puts that row's bookmark in strINVBookmark. It queues the expected
 * boxes in order on the ScriptedPrompter, then calls Show with vbModal. The answerWindow callback
 * runs while the window is modal and plays the user's clicks and keys. OneLine bills each item as
 * three groups of a fixed amount, so totals follow by multiplication. After Show returns, the
 * tests check that the window is unloaded, dblINVTOTAL, and the totals the world stored for header
 * 1.
 */
#include "InvoicingFixture.h"
#include "invoicing/frmQOXINV03.h"
#include "platform/files/RunLock.h"
#include "platform/forms/Colors.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace invoicing;
using testsupport::ScriptedPrompter;

namespace {

// Bills one line of `amount`; `during` runs at the item's yield (a user's action).
class OneLine : public LineBuilder
{
public:
    OneLine(double amount, std::function<void()> during)
        : m_amount(amount), m_during(std::move(during))
    {
    }
    // Writes three groups referenced 1, 2 and 3, each adding m_amount, so billing at 100 totals 3
    // × 100 = 300. The user action runs only after the first group is written and added, before
    // the first yield. A close there therefore leaves exactly one group in the file. A false yield
    // returns at once, so later groups are never written.
    void build(RunState& run) override
    {
        for (int i = 0; i < 3; ++i) {
            LineGroup g;
            g.reference = QString::number(i + 1);
            g.description = QStringLiteral("LINE");
            run.writeLineGroup(g);
            run.addToTotal(m_amount);
            if (m_during && i == 0)
                m_during();
            if (!run.yield())
                return;
        }
    }

private:
    double m_amount;
    // An empty function means no action; it is tested before each call.
    std::function<void()> m_during;
};

// The window over a fresh world, its boxes and its own modal showing scripted.
// Members in the order they must be made: the window last.
struct Session
{
    // ARunThatCannotStart takes the job-site lock from this same path, so the window's run and the
    // test contend for one lock.
    Session() { w.strDATAPATH = QStringLiteral("C:\\DATA"); }
    // Every item of the run bills through OneLine.
    void billWith(double amount, std::function<void()> during = nullptr)
    {
        // Registers the factory under the key 'S' and hands the registry to the window's run. Each
        // build gets a fresh OneLine with the same amount and action.
        builders.add(QLatin1Char('S'),
                     [amount, during] { return std::make_unique<OneLine>(amount, during); });
        w.run().setBuilders(builders);
    }

    invtest::World world;
    ScriptedPrompter prompts;
    testsupport::ScriptedModals modals;
    LineBuilderRegistry builders;
    // Being last, the window is also destroyed first, while the world and scripted boxes it uses
    // still exist.
    frmQOXINV03 w;
};

// Each Begin in these tests asks this first. Yes sets run().state.bolContractFromGroupC, as the
// first test checks.
const QString kQuestion = QStringLiteral("Obtain Contract Number from Group C Cost Codes?");
// Shown after a run that did not finish: after a close, a refused database or an engine error.
const QString kIncomplete =
    QStringLiteral("Process has been interrupted. \r\nNot all Item Numbers have been reassigned.");

} // namespace

// With a 10% discount, OneLine bills 3 × 100 = 300 and the discount is 30, so the total is 300 −
// 30 = 270. That total appears in the label, in dblINVTOTAL and in the world's totals for header
// 1.
TEST(CreateInvoiceWindow, ShowsTheHeaderRunsOnBeginAndHandsBackTheTotal)
{
    Session s;
    auto& [world, prompts, modals, builders, w] = s;
    s.billWith(100.0);
    w.strINVBookmark = world.addHeader(
        {{QStringLiteral("DSCPER"), testdb::Int(10)},
         {QStringLiteral("DSCDESC"), vb::Variant(QStringLiteral("PROMPT PAY"))},
         {QStringLiteral("FREEFORM"), vb::Variant(QStringLiteral("P&ID JANUARY"))}});
    // Stays false if the callback never runs, which would leave every check inside it silently
    // unexecuted.
    bool answered = false;
    modals.answerWindow(QStringLiteral("frmQOXINV03"), [&](forms::Form&) {
        answered = true;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Create an Invoice"));
        // Before Begin the captions come from the header; total and discount stay blank until a
        // run ends.
        const std::pair<forms::Label*, QString> shown[] = {
            {w.lblPATHNAME, QStringLiteral("RIVER BEND")},
            {w.lblCONO, QStringLiteral(" 1")},
            {w.lblJOBNO, invtest::kJob},
            {w.lblINVNO, QStringLiteral("INV-1")},
            {w.lblINVDATE, QStringLiteral("01/31/2024")},
            {w.lblBEGDATE, QStringLiteral("01/01/2024")},
            {w.lblEndDate, QStringLiteral("01/31/2024")},
            {w.lblFNAME, QStringLiteral("jan24")},
            {w.lblINVTYPE, QStringLiteral("Lump Sum")},
            {w.lblFREEFORM, QStringLiteral("P&ID JANUARY")}, // data shows its "&"
            {w.lblDSCPER, QStringLiteral(" 10")},
            {w.lblDSCDESC, QStringLiteral("PROMPT PAY")},
            {w.lblINVTOTAL, QString()},
            {w.lblDSCAMT, QString()},
        };
        for (const auto& [label, text] : shown)
            EXPECT_EQ(label->Caption(), text) << label->objectName().toStdString();
        EXPECT_EQ(w.cmdCancel->Caption(), QStringLiteral("&Cancel"));

        // Queued before the click because the question is asked inside Begin's handler.
        prompts.expectMessage(QStringLiteral("Select Option"), kQuestion, vb::vbYesNo, vb::vbYes);
        testsupport::click(w.cmdBegin);
        EXPECT_TRUE(w.run().state.bolContractFromGroupC);
        EXPECT_FALSE(forms::Visible(w.cmdBegin));
        EXPECT_EQ(w.cmdCancel->Caption(), QStringLiteral("E&xit"));
        // Amounts are written with two decimals and a trailing space.
        EXPECT_EQ(w.lblINVTOTAL->Caption(), QStringLiteral("270.00 "));
        EXPECT_EQ(w.lblDSCAMT->Caption(), QStringLiteral("30.00 "));
        EXPECT_TRUE(w.lblTEXTLINE[0]->Caption().startsWith(QStringLiteral("H1|")));
        EXPECT_TRUE(w.lblTEXTLINE[0]->Caption().contains(QStringLiteral("|P&ID JANUARY|")))
            << w.lblTEXTLINE[0]->Caption().toStdString();
        // The current row is marked with a yellow background, starting at row 0.
        EXPECT_EQ(w.lblTEXTLINE[0]->palette().color(w.lblTEXTLINE[0]->backgroundRole()),
                  QColor(255, 255, 0));
        // End on the scroll bar brings up the list's tail: the T2 discount line with −30.00, then
        // the End of List marker.
        testsupport::key(w.hsbALMAIN, Qt::Key_End);
        EXPECT_TRUE(
            w.lblTEXTLINE[0]->Caption().startsWith(QStringLiteral("T2|A|DSC|-30.00|PROMPT PAY")));
        EXPECT_EQ(w.lblTEXTLINE[1]->Caption(), QStringLiteral("End of List"));
        // The down arrow moves the yellow mark from row 0 to row 1.
        testsupport::click(w.cmdALBDNARROW);
        EXPECT_EQ(w.lblTEXTLINE[1]->palette().color(w.lblTEXTLINE[1]->backgroundRole()),
                  QColor(255, 255, 0));
        testsupport::click(w.cmdCancel);
    });
    // Blocks until the callback's Cancel unloads the window.
    w.Show(forms::vbModal);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_DOUBLE_EQ(w.dblINVTOTAL, 270.0);
    // The world stores the pair (total, discount) for the header.
    EXPECT_EQ(world.totals(1), std::make_pair(270.0, 30.0));
}

// A record longer than its row (a client's H2 line) keeps to its one line:
// it never runs into the row below, during the run or after it.
TEST(CreateInvoiceWindow, EveryRowShowsOneLineWhateverTheRecordsLength)
{
    Session s;
    auto& [world, prompts, modals, builders, w] = s;
    w.strINVBookmark = world.addHeader({});
    // Over 130 characters, far wider than a row, so any wrapping would need more height than the
    // row has.
    const QString h2 = QStringLiteral("H2|CL|ACME CLIENT NAME OF THIRTY FIVE|1200 LONG STREET "
                                      "ADDRESS|SOME CITY|ABC|T2X 0Y9|CA|CONTACT PERSON NAME|"
                                      "555 123 4567 EXT 890|someone@client.example.com|");
    ASSERT_GT(h2.size(), 130);
    modals.answerWindow(QStringLiteral("frmQOXINV03"), [&](forms::Form&) {
        // Nine records alternate short D1 lines with the long H2 line, so rows of both kinds are
        // on screen at once.
        for (int i = 0; i < 9; ++i)
            w.AddTextLine(i % 2 ? h2 : QStringLiteral("D1|SHORT|"));
        for (int i = 0; i < ScreenCopy::kRows; ++i) {
            forms::Label* row = w.lblTEXTLINE[i];
            SCOPED_TRACE(i);
            // The height the caption needs at the row's width.
            const int needed = row->hasHeightForWidth() ? row->heightForWidth(row->width())
                                                        : row->sizeHint().height();
            EXPECT_LE(needed, row->height()) << row->Caption().toStdString();
        }
        // Held to one line but not cut: the caption keeps all of h2.
        EXPECT_EQ(w.lblTEXTLINE[6]->Caption(), h2); // shown whole
        testsupport::click(w.cmdCancel);
    });
    w.Show(forms::vbModal);
}

TEST(CreateInvoiceWindow, ACloseDuringTheRunActsAsCancelAndTheWindowStays)
{
    Session s;
    auto& [world, prompts, modals, builders, w] = s;
    // The close fires at OneLine's first yield, while the run is still going.
    s.billWith(10.0, [&s] { s.w.close(); });
    w.strINVBookmark = world.addHeader({});
    modals.answerWindow(QStringLiteral("frmQOXINV03"), [&](forms::Form&) {
        prompts.expectMessage(QStringLiteral("Select Option"), kQuestion, vb::vbYesNo, vb::vbNo);
        prompts.expectMessage(QStringLiteral("Process Incomplete"), kIncomplete,
                              vb::vbCritical + vb::vbOKOnly);
        testsupport::click(w.cmdBegin);
        EXPECT_TRUE(w.isLoaded());
        EXPECT_EQ(w.cmdCancel->Caption(), QStringLiteral("E&xit"));
        // A zero total is written as ".00 ", with no digit before the point.
        EXPECT_EQ(w.lblINVTOTAL->Caption(), QStringLiteral(".00 "));
        testsupport::click(w.cmdCancel);
    });
    w.Show(forms::vbModal);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(w.dblINVTOTAL, 0.0);
    // The file ends with the first group's last two lines and then the incomplete marker.
    EXPECT_TRUE(world.fileBytes().endsWith(
        "D4|LINE|\r\nSD|100.00|||4100|\r\nERROR. INVOICE INCOMPLETE\r\n"));
    // An interrupted run stores (0, 0), unlike a run that never wrote, which leaves (−1, −1).
    EXPECT_EQ(world.totals(1), std::make_pair(0.0, 0.0));
}

TEST(CreateInvoiceWindow, EscAndXCloseTheWindowBeforeARun)
{
    // Each key gets a fresh Session. dblINVTOTAL is preset to 55 to show that closing resets it to
    // 0, with no box, no file and no run.
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_X}) {
        Session s;
        auto& [world, prompts, modals, builders, w] = s;
        w.strINVBookmark = world.addHeader({});
        w.dblINVTOTAL = 55;
        modals.answerWindow(QStringLiteral("frmQOXINV03"),
                            [&](forms::Form&) { testsupport::key(w.cmdBegin, k); });
        w.Show(forms::vbModal);
        EXPECT_FALSE(w.isLoaded());
        EXPECT_EQ(w.dblINVTOTAL, 0.0);
        EXPECT_FALSE(world.fileExists());
        EXPECT_TRUE(prompts.messages().empty());
    }
}

TEST(CreateInvoiceWindow, ARefusedRunIsFollowedByTheIncompleteBoxAndAnEmptyList)
{
    Session s;
    auto& [world, prompts, modals, builders, w] = s;
    // With PATHTAG 9 the path name is blank, and Begin reports an empty database location before
    // the incomplete box.
    w.strINVBookmark = world.addHeader({{QStringLiteral("PATHTAG"), testdb::Int(9)}});
    modals.answerWindow(QStringLiteral("frmQOXINV03"), [&](forms::Form&) {
        EXPECT_EQ(w.lblPATHNAME->Caption(), QString());
        prompts.expectMessage(QStringLiteral("Select Option"), kQuestion, vb::vbYesNo, vb::vbNo);
        prompts.expectMessage(QStringLiteral("Invalid Database"),
                              QStringLiteral("Database Location is Empty."));
        prompts.expectMessage(QStringLiteral("Process Incomplete"), kIncomplete);
        testsupport::click(w.cmdBegin);
        // No line was written, so the list shows its empty marker.
        EXPECT_EQ(w.lblTEXTLINE[0]->Caption(), QStringLiteral("List is Empty"));
        testsupport::click(w.cmdCancel);
    });
    w.Show(forms::vbModal);
    EXPECT_EQ(w.dblINVTOTAL, 0.0);
    // Totals stay untouched at (−1, −1).
    EXPECT_EQ(world.totals(1), std::make_pair(-1.0, -1.0));
}

// A run that cannot start (the screen copy cannot be emptied, another run holds the
// job site) is told once; the window stays ready and a later Begin runs.
TEST(CreateInvoiceWindow, ARunThatCannotStartLeavesTheWindowReady)
{
    Session s;
    auto& [world, prompts, modals, builders, w] = s;
    s.billWith(100.0);
    // A leftover row that Begin must empty from INVOICETEXT before it can bill.
    testdb::addRows(world.user, QStringLiteral("INVOICETEXT"), {QStringLiteral("TEXTLINE")},
                    {{vb::Variant(QStringLiteral("H1|AN EARLIER RUN"))}});
    w.strINVBookmark = world.addHeader({});
    modals.answerWindow(QStringLiteral("frmQOXINV03"), [&](forms::Form&) {
        const auto expectReady = [&] {
            EXPECT_TRUE(forms::Visible(w.cmdBegin));
            EXPECT_EQ(w.cmdCancel->Caption(), QStringLiteral("&Cancel"));
            EXPECT_FALSE(world.fileExists());
            EXPECT_EQ(world.totals(1), std::make_pair(-1.0, -1.0));
        };
        {
            // Another window of the user holds the screen copy open.
            dao::Workspace other = dao::DBEngine::CreateWorkspace(
                QStringLiteral("wksOTHER"), QStringLiteral("admin"), QString());
            dao::Recordset held =
                other.OpenDatabase(world.user).OpenRecordset(QStringLiteral("INVOICETEXT"));
            prompts.expectMessage(QStringLiteral("Select Option"), kQuestion, vb::vbYesNo,
                                  vb::vbNo);
            prompts.expectMessage(QStringLiteral("Error: vqZap"),
                                  QStringLiteral("Cannot Empty the Table: INVOICETEXT\r\nError: ") +
                                      dao::DaoError::standardDescription(
                                          dao::errTableInUse, QStringLiteral("INVOICETEXT")),
                                  vb::vbOKOnly + vb::vbCritical);
            testsupport::click(w.cmdBegin);
            expectReady();
            // Closing releases the table for the later Begin.
            other.Close();
        }
        {
            // Another run holds the job site.
            const auto lock =
                files::RunLock::tryLock(InvoiceRun::jobSiteLockPath(QStringLiteral("C:\\DATA")));
            ASSERT_TRUE(lock);
            prompts.expectMessage(QStringLiteral("Select Option"), kQuestion, vb::vbYesNo,
                                  vb::vbNo);
            // Answers the in-progress box, whose title and text are checked afterwards through
            // last().
            prompts.answer(vb::vbOK);
            testsupport::click(w.cmdBegin);
            EXPECT_EQ(prompts.last().title, QStringLiteral("Invoice Creation in Progress"));
            EXPECT_TRUE(prompts.last().prompt.startsWith(
                QStringLiteral("An invoice is being created for this job site")));
            expectReady();
        }
        // With both blockers gone this Begin runs: 3 × 100 = 300, with no discount.
        prompts.expectMessage(QStringLiteral("Select Option"), kQuestion, vb::vbYesNo, vb::vbNo);
        testsupport::click(w.cmdBegin);
        EXPECT_FALSE(forms::Visible(w.cmdBegin));
        EXPECT_EQ(w.cmdCancel->Caption(), QStringLiteral("E&xit"));
        testsupport::click(w.cmdCancel);
    });
    w.Show(forms::vbModal);
    EXPECT_DOUBLE_EQ(w.dblINVTOTAL, 300.0);
    EXPECT_EQ(world.totals(1), std::make_pair(300.0, 0.0));
}

TEST(CreateInvoiceWindow, AFailedLoadLeavesOnlyCancel)
{
    Session s;
    auto& [world, prompts, modals, builders, w] = s;
    // A data path with nothing behind it makes the load fail. Its error box is answered from the
    // queue before the callback, which finds it already recorded as message 0.
    w.strDATAPATH = QStringLiteral("C:\\NOWHERE");
    w.strINVBookmark = QStringLiteral("1");
    prompts.answer(vb::vbOK);
    modals.answerWindow(QStringLiteral("frmQOXINV03"), [&](forms::Form&) {
        EXPECT_EQ(prompts.messages().at(0).title, QStringLiteral("Error Displaying Form"));
        EXPECT_FALSE(forms::Visible(w.cmdBegin));
        EXPECT_TRUE(forms::Visible(w.cmdCancel));
        testsupport::click(w.cmdCancel);
    });
    w.Show(forms::vbModal);
    EXPECT_FALSE(w.isLoaded());
}

// An engine error at the end of the run (a full disk at the write-back) is told, the
// window shows no total and hands back 0, and it goes on answering the user.
TEST(CreateInvoiceWindow, AnEngineErrorAtTheEndIsToldAndTheWindowGoesOn)
{
    Session s;
    auto& [world, prompts, modals, builders, w] = s;
    s.billWith(100.0);
    // The hook runs at each step of the run; throwing only at WriteBack lets billing finish first.
    w.run().state.hooks.step = [](RunStep at) {
        if (at == RunStep::WriteBack)
            throw dao::DaoError::make(dao::errDiskFull);
    };
    w.strINVBookmark = world.addHeader({});
    modals.answerWindow(QStringLiteral("frmQOXINV03"), [&](forms::Form&) {
        prompts.expectMessage(QStringLiteral("Select Option"), kQuestion, vb::vbYesNo, vb::vbNo);
        prompts.answer(vb::vbOK); // "Invoice Not Created"
        prompts.expectMessage(QStringLiteral("Process Incomplete"), kIncomplete,
                              vb::vbCritical + vb::vbOKOnly);
        testsupport::click(w.cmdBegin);
        // Message 0 is the question and message 1 the engine error box, whose text carries error
        // number 3026.
        EXPECT_EQ(prompts.messages().at(1).title, QStringLiteral("Invoice Not Created"));
        EXPECT_TRUE(prompts.messages().at(1).prompt.contains(QStringLiteral("Error Number: 3026")));
        EXPECT_FALSE(w.run().state.bolRunning);
        EXPECT_EQ(w.lblINVTOTAL->Caption(), QString());
        EXPECT_EQ(w.cmdCancel->Caption(), QStringLiteral("E&xit"));
        testsupport::key(w.hsbALMAIN, Qt::Key_End); // the list of the lines written
        // The T1 trailer with 300.00 reached the list before the write-back failed.
        EXPECT_EQ(w.lblTEXTLINE[0]->Caption().trimmed(), QStringLiteral("T1|300.00|3|USD|"));
        testsupport::click(w.cmdCancel);
    });
    w.Show(forms::vbModal);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_EQ(w.dblINVTOTAL, 0.0);
    // No file is left behind and the totals keep (−1, −1), as if no run had happened.
    EXPECT_FALSE(world.fileExists());
    EXPECT_EQ(world.totals(1), std::make_pair(-1.0, -1.0));
}
