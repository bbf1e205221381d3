// The data sheets and list window, used as the invoice list's Print opens it.

#include "register/frmQOXINV06.h"

#include "platform/printer/FakePrintSystem.h"
#include "platform/vb/DateTime.h"
#include "register/InvoiceReportOpeners.h"
#include "register/frmQOXINV04.h"
#include "support/db/TestDatabases.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using printer::Page;

namespace {

// An invoice number as the list prints it: as stored, 16 characters.
QString stored(const char* number)
{
    // leftJustified pads with spaces and does not cut longer text, so "N01" becomes N01 followed
    // by 13 spaces.
    return QString::fromLatin1(number).leftJustified(16);
}

class InvoiceReportWindow : public ::testing::Test
{
protected:
    InvoiceReportWindow()
    {
        // The clock is fixed for any date the reports print. It is global, so the destructor
        // clears it last, after the window is gone.
        vb::setClock(&clock);
        system.device.clear(); // no printer installed: the reports still run
        const QString sites =
            dir.create(QStringLiteral("DBPATHS.MDB"), {QStringLiteral("DBPATHS")});
        // One site row, tagged 4, matches the PATHTAG that addInvoices gives every invoice. This
        // lets the list print the site name.
        testdb::addRows(
            sites, QStringLiteral("DBPATHS"),
            {QStringLiteral("PATHNAME"), QStringLiteral("PathText"), QStringLiteral("DBTAG")},
            {{QStringLiteral("NORTH YARD"), QStringLiteral("C:\\N"), testdb::Lng(4)}});
        // The invoice table starts empty. Tests add rows with addInvoices or, for the load-error
        // case, remove the file.
        qox = dir.create(QStringLiteral("ZULQOX.MDB"), {QStringLiteral("INVLIST")});
    }
    // The window is unloaded and destroyed, and its deferred deletes are flushed, before the clock
    // is reset, so nothing left running reads a cleared clock.
    ~InvoiceReportWindow() override
    {
        if (w)
            w->Unload();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vb::setClock(nullptr);
    }

    void addInvoices(const QStringList& numbers)
    {
        std::vector<testdb::Row> rows;
        // Tags are numbered from 1 in the order given, so with {C-3, A-1, B-2} tag 2 is A-1. FNAME
        // is "F" followed by the number, which names the text file the viewer opens.
        for (const QString& n : numbers)
            rows.push_back({testdb::Lng(++tags), testdb::Int(4), testdb::Int(1),
                            n.leftJustified(16), QStringLiteral("F") + n, QStringLiteral("L")});
        testdb::addRows(qox, QStringLiteral("INVLIST"),
                        {QStringLiteral("INVTAG"), QStringLiteral("PATHTAG"),
                         QStringLiteral("CONO"), QStringLiteral("INVNO"), QStringLiteral("FNAME"),
                         QStringLiteral("INVTYPE")},
                        rows);
    }

    // The bookmark of the invoice of that tag, as the list hands it over.
    QString bookmarkOf(int tag)
    {
        // Seeks the INVTAG index for the tag and returns the bookmark of the row it lands on, the
        // same form the list hands to the window.
        testdb::OpenDb db(qox, QStringLiteral("wksLIST"));
        dao::Recordset rs = db.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
        rs.Seek(QStringLiteral("="), {testdb::Lng(tag)});
        return rs.Bookmark();
    }

    // The default bookmark of one space stands for the list's end row, where no invoice is
    // current.
    frmQOXINV06& open(const QString& bookmark = QStringLiteral(" "))
    {
        w = std::make_unique<frmQOXINV06>();
        w->strDATAPATH = dir.path();
        w->strINVBookmark = bookmark;
        w->Show();
        return *w;
    }

    // The invoice number printed on a data sheet page (its fourth line).
    static QString sheetInvoiceNumber(const Page& page)
    {
        for (const printer::DrawOp& op : page.ops)
            if (op.kind == printer::DrawOp::Text && op.x() == 3400 && op.y() == 2000 + 3 * 250 + 25)
                return op.text;
        return QString();
    }

    vb::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    FakePrintSystem system;
    testsupport::ScriptedPrompter prompts;
    // The folder is declared before the current-folder guard, so it exists when it is made
    // current. Members are destroyed in reverse order, so the old folder is restored before this
    // one is removed.
    testdb::TempFolder dir;
    testdb::ScopedCurrentFolder current{dir.path()}; // DBPATHS.MDB by its bare name
    QString qox;
    // The last tag handed out by addInvoices. Tags keep counting across calls within one test.
    int tags = 0;
    std::unique_ptr<frmQOXINV06> w;
};

TEST_F(InvoiceReportWindow, DataSheetOfTheCurrentInvoiceIsOnePortraitPage)
{
    addInvoices({QStringLiteral("C-3"), QStringLiteral("A-1"), QStringLiteral("B-2")});
    // Tag 2 is A-1, so the window opens with A-1 as the current invoice.
    frmQOXINV06& win = open(bookmarkOf(2));
    EXPECT_EQ(win.Caption(), QStringLiteral("Print the List of Invoices/Invoice Data Sheet"));
    EXPECT_TRUE(win.lblProcess->isHidden());
    testsupport::click(win.cmdDataSheet);
    ASSERT_EQ(win.VSPrinter->PageCount(), 1);
    EXPECT_EQ(win.VSPrinter->page(1).orientation, printer::Printer::orPortrait);
    EXPECT_EQ(sheetInvoiceNumber(win.VSPrinter->page(1)), QStringLiteral("A-1"));
    EXPECT_TRUE(win.reportFinished());
    EXPECT_EQ(win.lblProcess->Caption(), QStringLiteral("Report Finished, Press 'P' to Print"));
    // Once a report has finished, all three report buttons stay hidden, and P is the way left to
    // print.
    for (QWidget* b : {win.cmdDataSheet, win.cmdPrintAll, win.cmdPrintReport})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
}

TEST_F(InvoiceReportWindow, DataSheetWithoutACurrentInvoiceStartsNoDocument)
{
    addInvoices({QStringLiteral("A-1"), QStringLiteral("B-2")});
    // The bookmark is taken before the row is deleted, so it points at an invoice that no longer
    // exists.
    const QString deleted = bookmarkOf(2);
    {
        testdb::OpenDb db(qox);
        dao::Recordset rs = db.table(QStringLiteral("INVLIST"));
        rs.setBookmark(deleted);
        rs.Delete();
    }
    // The list's end row, and an invoice deleted since the list handed it over.
    for (const QString& bookmark : {QStringLiteral(" "), deleted}) {
        SCOPED_TRACE(bookmark.toStdString());
        frmQOXINV06& win = open(bookmark);
        // The message is expected from the click, not from the open, so it is queued between the
        // two.
        prompts.expectMessage(
            QStringLiteral("No Current Invoice"),
            QStringLiteral("To Print a Data Sheet Move to Target Invoice, Click on Print."),
            vb::vbCritical);
        testsupport::click(win.cmdDataSheet);
        EXPECT_EQ(win.reportState(), ReportWindow::State::Idle);
        EXPECT_EQ(win.VSPrinter->PageCount(), 0);
        // Print All stays visible, so the user can still pick another report after the refusal.
        EXPECT_FALSE(win.cmdPrintAll->isHidden());
        win.Unload();
    }
}

TEST_F(InvoiceReportWindow, AllDataSheetsRunInInvoiceNumberOrderOnePerPage)
{
    addInvoices({QStringLiteral("C-3"), QStringLiteral("A-1"), QStringLiteral("B-2")});
    // The window opens on tag 1, C-3, yet the sheets still come out sorted by invoice number.
    frmQOXINV06& win = open(bookmarkOf(1));
    testsupport::click(win.cmdPrintAll);
    ASSERT_EQ(win.VSPrinter->PageCount(), 3);
    EXPECT_EQ(sheetInvoiceNumber(win.VSPrinter->page(1)), QStringLiteral("A-1"));
    EXPECT_EQ(sheetInvoiceNumber(win.VSPrinter->page(2)), QStringLiteral("B-2"));
    EXPECT_EQ(sheetInvoiceNumber(win.VSPrinter->page(3)), QStringLiteral("C-3"));
    // The banner's page number appears padded to three characters.
    EXPECT_NE(win.VSPrinter->page(3).findText(QStringLiteral("  3")), nullptr); // banner's page
}

TEST_F(InvoiceReportWindow, AnEmptyTableHasNoDataSheetsAndAListSayingSo)
{
    frmQOXINV06& win = open();
    prompts.expectMessage(QStringLiteral("Table is Empty"),
                          QStringLiteral("No Invoice Information to Print. Table is Empty."),
                          vb::vbCritical);
    // With no invoices, Print All gives only the critical message and starts no document. The list
    // still prints its one landscape page saying no items were found.
    testsupport::click(win.cmdPrintAll);
    EXPECT_EQ(win.VSPrinter->PageCount(), 0);

    testsupport::click(win.cmdPrintReport);
    ASSERT_EQ(win.VSPrinter->PageCount(), 1);
    const Page& page = win.VSPrinter->page(1);
    EXPECT_EQ(page.orientation, printer::Printer::orLandscape);
    EXPECT_NE(page.findText(QStringLiteral("No Items Found")), nullptr);
    EXPECT_NE(page.findText(QStringLiteral("Invoices")), nullptr);
    EXPECT_TRUE(win.reportFinished());
}

TEST_F(InvoiceReportWindow, TheListRunsInInvoiceNumberOrderOverItsPages)
{
    QStringList numbers;
    // Rows are inserted from N40 down to N01, so table order is the reverse of the printed order.
    for (int n = 40; n >= 1; --n)
        numbers << QStringLiteral("N%1").arg(n, 2, 10, QLatin1Char('0'));
    addInvoices(numbers);
    frmQOXINV06& win = open();
    testsupport::click(win.cmdPrintReport);
    // Page 1 holds the rows N01 to N37, 37 of them, and N38 opens page 2. Page 2 also names the
    // site, found through PATHTAG 4.
    ASSERT_EQ(win.VSPrinter->PageCount(), 2);
    const QStringList first = win.VSPrinter->page(1).texts();
    EXPECT_LT(first.indexOf(stored("N01")), first.indexOf(stored("N02")));
    EXPECT_TRUE(first.contains(stored("N37")));
    EXPECT_FALSE(first.contains(stored("N38")));
    EXPECT_TRUE(win.VSPrinter->page(2).texts().contains(stored("N38")));
    EXPECT_TRUE(win.VSPrinter->page(2).texts().contains(QStringLiteral("NORTH YARD")));
    EXPECT_EQ(win.lblProcess->Caption(), QStringLiteral("Report Finished, Press 'P' to Print"));
}

TEST_F(InvoiceReportWindow, ACloseDuringTheListStopsItThenClosesTheWindow)
{
    QStringList numbers;
    for (int n = 1; n <= 60; ++n)
        numbers << QStringLiteral("N%1").arg(n, 2, 10, QLatin1Char('0'));
    addInvoices(numbers);
    frmQOXINV06& win = open();
    // The close box, pressed while the first row's yield lets events run.
    QMetaObject::invokeMethod(
        &win, [&win] { win.close(); }, Qt::QueuedConnection);
    win.cmdPrintReport->click();
    EXPECT_FALSE(win.isLoaded());
    EXPECT_FALSE(win.VSPrinter->IsDocOpen());
    ASSERT_EQ(win.VSPrinter->PageCount(), 1);
    const QStringList texts = win.VSPrinter->page(1).texts();
    EXPECT_TRUE(texts.contains(stored("N01")));
    EXPECT_FALSE(texts.contains(stored("N02")));
}

TEST_F(InvoiceReportWindow, ALoadErrorLeavesOnlyExit)
{
    // Without the invoice database the load fails. The prompter answers the error with OK, and
    // after that only Exit is left visible.
    ASSERT_TRUE(QFile::remove(qox));
    prompts.answer(vb::vbOK);
    frmQOXINV06& win = open();
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error Displaying Form"));
    EXPECT_FALSE(win.cmdExit->isHidden());
    EXPECT_TRUE(win.cmdDataSheet->isHidden());
    EXPECT_TRUE(win.VSPrinter->isHidden());
    testsupport::click(win.cmdExit);
    EXPECT_FALSE(win.isLoaded());
}

TEST_F(InvoiceReportWindow, TheListOpensANewWindowPerActionReleasedWhenItCloses)
{
    addInvoices({QStringLiteral("A-1")});
    // The last two arguments are a height and a width. The window is expected to be centred in
    // that area, within a tolerance of 60 for the frame added when it is shown.
    QPointer<frmQOXINV06> reports = openInvoiceReports(dir.path(), bookmarkOf(1), 9000, 15000);
    ASSERT_TRUE(reports);
    EXPECT_TRUE(reports->isShown());
    EXPECT_FALSE(reports->isModal());
    EXPECT_EQ(reports->strDATAPATH, dir.path());
    // Centred (a top-level window of the test platform gains its frame of a
    // pixel or two when shown, after the opener measured it).
    EXPECT_NEAR(reports->Left(), (15000 - reports->Width()) / 2, 60);
    EXPECT_NEAR(reports->Top(), (9000 - reports->Height()) / 2, 60);
    testsupport::click(reports->cmdDataSheet);
    EXPECT_EQ(reports->VSPrinter->PageCount(), 1);
    testsupport::click(reports->cmdExit);
    // The QPointer turns null once the deferred deletes are flushed, which shows that a closed
    // window frees itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(reports);

    // A one-line file named after the invoice's FNAME is enough for the viewer to reach Ready.
    const QString file = dir.filePath(QStringLiteral("FA-1.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("H|1\r\n");
    f.close();
    QPointer<frmQOXINV04> viewer = openInvoiceTextViewer(file);
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isShown());
    EXPECT_EQ(viewer->reportState(), ReportWindow::State::Ready);
    testsupport::click(viewer->cmdExit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer);
}

} // namespace
