// The invoice text file viewer, used as the invoice list opens it.

#include "register/frmQOXINV04.h"

#include "platform/printer/FakePrintSystem.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using printer::DrawOp;
using printer::Page;

namespace {

// Page objects of a PDF written by Qt (their dictionaries are not compressed).
int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    // The lookahead rejects "/Pages", the page tree node, and any longer name, so only the leaf
    // page objects are counted. If the file cannot be opened the function returns -1, so a PDF
    // that was never written fails an equality check against a real count.
    return static_cast<int>(
        text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// Looks only at ops flagged as header or footer. It keeps the highest one (smallest y) when footer
// is false and the lowest one (largest y) when footer is true. It returns null if the page has no
// such op. The comparisons are strict, so on a tie the first op met stays.
const DrawOp* headerFooter(const Page& page, bool footer)
{
    const DrawOp* found = nullptr;
    for (const DrawOp& op : page.ops)
        if (op.headerFooter && (!found || (footer ? op.y() > found->y() : op.y() < found->y())))
            found = &op;
    return found;
}

// Each test gets a fresh temporary folder that holds one invoice text file, and no window is open
// until open() is called.
class TextFileViewer : public ::testing::Test
{
protected:
    TextFileViewer()
    {
        file = dir.filePath(QStringLiteral("INV1.txt"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        // 150 lines make the document run over several pages, and the three-digit zero-padded
        // number lets the tests find the first line and the last. The expected texts carry no CR,
        // so the viewer must drop the CRLF ends. The é is written as a single Latin-1 byte and
        // must come back as é.
        for (int n = 1; n <= 150; ++n)
            f.write(QStringLiteral("H|%1|INVOICE LINE|caf\u00e9\r\n")
                        .arg(n, 3, 10, QLatin1Char('0'))
                        .toLatin1());
        f.close();
        // setFileTime needs an open file. It runs after the writes so that they cannot move the
        // modification time, which the footer prints.
        f.open(QIODevice::ReadOnly);
        f.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)),
                      QFileDevice::FileModificationTime);
    }
    ~TextFileViewer() override
    {
        // Unload runs first so the form's own unload steps happen before it is destroyed. The
        // flush of deferred deletes then frees whatever the form scheduled with deleteLater, so
        // nothing outlives this test.
        if (w)
            w->Unload();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmQOXINV04& open(const QString& name)
    {
        w = std::make_unique<frmQOXINV04>();
        // The name must be set before Show, because the tests read the report state right after
        // open returns.
        w->strLoadFile = name;
        w->Show();
        return *w;
    }

    FakePrintSystem system;
    testsupport::ScriptedPrompter prompts;
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<frmQOXINV04> w;
};

TEST_F(TextFileViewer, ShowsTheFileOnLandscapePagesWithItsNameDateAndPageNumbers)
{
    frmQOXINV04& win = open(file);
    EXPECT_EQ(win.Caption(), QStringLiteral("View/Print Electronic Invoice Text File"));
    EXPECT_EQ(win.reportState(), ReportWindow::State::Ready);
    printer::PrintPreview& vsp = *win.VSPrinter;
    // At least two pages are needed so that the per-page header and footer loop below covers more
    // than the first page.
    ASSERT_GE(vsp.PageCount(), 2);

    const Page& first = vsp.page(1);
    EXPECT_EQ(first.orientation, printer::Printer::orLandscape);
    const DrawOp* line = first.findText(QStringLiteral("H|001|INVOICE LINE|caf\u00e9"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(line->fontSize, 8);
    EXPECT_EQ(line->x(), 400);
    EXPECT_EQ(line->y(), 1000);
    for (const DrawOp& op : first.ops) {
        if (!op.headerFooter) {
            // Every body op must end at least 1000 above the page bottom. Header and footer ops
            // are exempt because they sit in the margins.
            EXPECT_LE(op.rect.bottom(), first.height - 1000) << op.text.toStdString();
        }
    }

    for (int n = 1; n <= vsp.PageCount(); ++n) {
        SCOPED_TRACE(n);
        const DrawOp* header = headerFooter(vsp.page(n), false);
        const DrawOp* footer = headerFooter(vsp.page(n), true);
        ASSERT_NE(header, nullptr);
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(header->text, file);
        EXPECT_EQ(header->fontName, QStringLiteral("Courier New"));
        EXPECT_EQ(header->fontSize, 10);
        EXPECT_TRUE(header->bold);
        EXPECT_EQ(header->align, 1); // the centre part
        // The footer is the file's modification time, set in the fixture, as month/day/year with a
        // 12-hour clock, then two spaces and the page number.
        EXPECT_EQ(footer->text, QStringLiteral("03/05/2026 2:07:09 PM  Page %1").arg(n));
    }
    const QStringList last = vsp.page(vsp.PageCount()).texts();
    // The last line of the file on the last page shows that nothing is dropped at the end of the
    // document.
    EXPECT_TRUE(last.contains(QStringLiteral("H|150|INVOICE LINE|caf\u00e9")));

    // The page keys and max view once ready; Print goes with the other controls.
    testsupport::key(win.cmdExit, Qt::Key_End);
    EXPECT_EQ(vsp.PreviewPage(), vsp.PageCount());
    testsupport::key(win.cmdExit, Qt::Key_Home);
    EXPECT_EQ(vsp.PreviewPage(), 1);
    // Max view toggles between maximized and normal. Print is hidden only while the window is
    // maximized.
    testsupport::click(win.cmdBegin);
    EXPECT_EQ(win.WindowState(), forms::vbMaximized);
    EXPECT_TRUE(win.cmdPrint->isHidden());
    testsupport::click(win.cmdBegin);
    EXPECT_EQ(win.WindowState(), forms::vbNormal);
    EXPECT_FALSE(win.cmdPrint->isHidden());

    win.Unload();
    EXPECT_EQ(vsp.Orientation(), printer::Printer::orPortrait); // as it was before the load
}

// Ready, the viewer takes every key itself: with the focus on Exit, Enter,
// Space and Esc do nothing; a click on Exit still closes it.
TEST_F(TextFileViewer, ReadyEveryKeyIsTheViewersEvenEnterOnExit)
{
    frmQOXINV04& win = open(file);
    ASSERT_EQ(win.reportState(), ReportWindow::State::Ready);
    testsupport::focus(win.cmdExit);
    // Enter and Space would normally press the focused button, and Esc could close the window.
    // Here none of them unloads the window or moves the preview off page 1.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape}) {
        testsupport::key(win.cmdExit, k);
        ASSERT_TRUE(win.isLoaded()) << k;
        EXPECT_EQ(win.VSPrinter->PreviewPage(), 1) << k;
    }
    testsupport::click(win.cmdExit);
    EXPECT_FALSE(win.isLoaded());
}

TEST_F(TextFileViewer, PrintsThePageRangeChosenToAPdfByButtonOrP)
{
    frmQOXINV04& win = open(file);
    ASSERT_GE(win.VSPrinter->PageCount(), 3);
    system.device.clear(); // no printer installed: printing to a file still works
    // With the range 2 to 3, each PDF should hold toPage - fromPage + 1 = 2 pages.
    system.fromPage = 2;
    system.toPage = 3;
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "P" : "Print");
        // Each way of printing writes to its own PDF, so the page count of one cannot be mistaken
        // for the other's.
        system.pdfFile =
            dir.filePath(byKey ? QStringLiteral("key.pdf") : QStringLiteral("button.pdf"));
        if (byKey)
            testsupport::key(win.cmdExit, Qt::Key_P);
        else
            testsupport::click(win.cmdPrint);
        EXPECT_EQ(pdfPageCount(system.pdfFile), 2);
    }
    // The fake dialog is answered with Cancel, so no PDF file may appear at all.
    system.confirm = false; // Cancel in the dialog prints nothing
    system.pdfFile = dir.filePath(QStringLiteral("cancelled.pdf"));
    testsupport::click(win.cmdPrint);
    EXPECT_FALSE(QFile::exists(system.pdfFile));
}

TEST_F(TextFileViewer, AFileThatCannotBeLoadedLeavesAWindowThatIsNotReady)
{
    // The expected critical message is queued before open because the failed load shows it during
    // Show.
    ASSERT_TRUE(QFile::remove(file)); // deleted after the list's check
    prompts.expectMessage(QStringLiteral("Invalid File"),
                          QStringLiteral("Invalid Text File. Cannot Display"), vb::vbCritical);
    frmQOXINV04& win = open(file);
    EXPECT_TRUE(win.isLoaded());
    // A failed load leaves the window open but Idle, never Ready.
    EXPECT_EQ(win.reportState(), ReportWindow::State::Idle);

    // While the window is not Ready, Max view leaves the window state alone and the P key opens no
    // print dialog.
    testsupport::click(win.cmdBegin);
    EXPECT_EQ(win.WindowState(), forms::vbNormal);
    testsupport::key(win.cmdExit, Qt::Key_P);
    EXPECT_EQ(system.dialogs, 0);

    testsupport::click(win.cmdPrint); // an empty document: nothing to print, no dialog
    EXPECT_EQ(system.dialogs, 0);
    EXPECT_TRUE(win.isLoaded());
    testsupport::click(win.cmdExit);
    EXPECT_FALSE(win.isLoaded());
}

} // namespace
