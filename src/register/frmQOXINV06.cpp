/*
 * Makes one of three reports on the invoices in ZULQOX.MDB: the data sheet of the invoice handed
 * over by the list, the data sheets of every invoice in INVNO order, or the list of invoices.
 * Form_Load opens INVLIST and the job-site table DBPATHS, each in its own named session. Each
 * button sets a range and hands PrintData or PrintList to runReport. That routine walks rsINV and
 * fills each record's texts through FillText with rsDBPATHS. strDATAPATH and strINVBookmark must
 * be set before the window loads.
 */
#include "register/frmQOXINV06.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/TextHelpers.h"
#include "platform/printer/Printer.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"
#include "register/InvoiceReports.h"

using namespace invoicereports;

namespace {

QString pageText(int page)
{
    // The page number is formatted with "####", so page 12 shows as "Printing Page: 12".
    return QStringLiteral("Printing Page: ") +
           vb::Format(vb::Variant::fromLong(page), QStringLiteral("####"));
}

} // namespace

frmQOXINV06::frmQOXINV06(QWidget* parent) : ReportWindow(QStringLiteral("frmQOXINV06"), parent)
{
    setWindowTitle(QStringLiteral("Print the List of Invoices/Invoice Data Sheet"));
    setMdiChild(true);
    setClientSize(11520, 7200);

    Move(VSPrinter, 120, 120, 11280, 6240);
    cmdDataSheet = new forms::CommandButton(this, QStringLiteral("cmdDataSheet"),
                                            QStringLiteral("Invoice &Data Sheet"));
    Move(cmdDataSheet, 120, 6600, 1935, 375);
    cmdPrintAll = new forms::CommandButton(this, QStringLiteral("cmdPrintAll"),
                                           QStringLiteral("Data Sheets for &All Invoices"));
    Move(cmdPrintAll, 2160, 6600, 2535, 375);
    cmdPrintReport = new forms::CommandButton(this, QStringLiteral("cmdPrintReport"),
                                              QStringLiteral("&List of Invoices"));
    Move(cmdPrintReport, 4800, 6600, 1695, 375);
    Move(lblProcess, 120, 6645, 6375, 285);
    Move(cmdBegin, 8880, 6600, 1215, 375);
    Move(cmdExit, 10200, 6600, 1095, 375);
    setTabOrder({cmdDataSheet, cmdPrintAll, cmdPrintReport, cmdBegin, cmdExit});
    setReportButtons({cmdDataSheet, cmdPrintAll, cmdPrintReport});

    onClick(cmdDataSheet, [this] { cmdDataSheet_Click(); });
    onClick(cmdPrintAll, [this] { cmdPrintAll_Click(); });
    onClick(cmdPrintReport, [this] { cmdPrintReport_Click(); });
}

frmQOXINV06::~frmQOXINV06() = default;

void frmQOXINV06::Form_Load()
{
    ReportWindow::Form_Load();
    // The label starts hidden; PrintData and PrintList write their progress into its caption.
    lblProcess->setVisible(false);
    try {
        m_qox = std::make_unique<DatabaseSession>(QStringLiteral("wksQOX"),
                                                  strDATAPATH + QStringLiteral("\\ZULQOX.MDB"));
        rsINV = m_qox->openTable(QStringLiteral("INVLIST"));
        // DBPATHS.MDB is given as a bare file name, so it is opened from the current folder, not
        // from strDATAPATH.
        m_dbpaths = std::make_unique<DatabaseSession>(QStringLiteral("wksDBPATHS"),
                                                      QStringLiteral("DBPATHS.MDB"));
        rsDBPATHS = m_dbpaths->openTable(QStringLiteral("DBPATHS"));
        // bolDBOpen is set only after all four opens succeed. Any failure goes to vqFormLoadError
        // along with cmdExit, and rsINV and rsDBPATHS may then be left unopened.
        bolDBOpen = true;
    } catch (...) {
        const CaughtError e = vqCaughtError();
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmQOXINV06"), QString::number(e.number),
                        e.description);
    }
}

void frmQOXINV06::Form_Unload(bool& cancel)
{
    // The recordsets are dropped before the sessions that hold their databases are reset.
    bolDBOpen = false;
    rsINV = dao::Recordset();
    rsDBPATHS = dao::Recordset();
    m_qox.reset();
    m_dbpaths.reset();
    ReportWindow::Form_Unload(cancel);
}

void frmQOXINV06::cmdDataSheet_Click()
{
    const auto noCurrentInvoice = [] {
        vb::MsgBox(QStringLiteral("To Print a Data Sheet Move to Target Invoice, Click on Print."),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("No Current Invoice"));
    };
    // A bookmark of only blanks, as on the list's end row, counts as blank here just as an empty
    // one does.
    if (vqIsBlank(strINVBookmark)) {
        noCurrentInvoice();
        return;
    }
    // The invoice may have been deleted since the list handed it over: then
    // there is no current invoice to print either.
    try {
        rsINV.setBookmark(strINVBookmark);
    } catch (const dao::DaoError&) {
        noCurrentInvoice();
        return;
    }
    // Start and end are the same record, so PrintData prints exactly one sheet and then stops at
    // its end check.
    strStartBookmark = strINVBookmark;
    strEndBookmark = strINVBookmark;
    runReport(QStringLiteral("PrintData"), QStringLiteral("P"), [this] { PrintData(); });
}

void frmQOXINV06::cmdPrintAll_Click()
{
    // An empty table is caught here, before MoveFirst and MoveLast have no record to reach.
    if (rsINV.RecordCount() < 1) {
        vb::MsgBox(QStringLiteral("No Invoice Information to Print. Table is Empty."),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Table is Empty"));
        return;
    }
    // The INVNO index sets the order, so the first and last bookmarks in that order bound the walk
    // to the whole table.
    rsINV.setIndex(QStringLiteral("INVNO"));
    rsINV.MoveFirst();
    strStartBookmark = rsINV.Bookmark();
    rsINV.MoveLast();
    strEndBookmark = rsINV.Bookmark();
    runReport(QStringLiteral("PrintData"), QStringLiteral("P"), [this] { PrintData(); });
}

void frmQOXINV06::cmdPrintReport_Click()
{
    runReport(QStringLiteral("PrintList"), QStringLiteral("L"), [this] { PrintList(); });
}

void frmQOXINV06::PrintData()
{
    printer::Printer& vsp = *VSPrinter;
    // PrintData starts at the start bookmark. It stops after printing the record whose bookmark
    // equals the end bookmark, or when vqInbounds reports that the walk has left the records, or
    // when keepRunning returns false.
    rsINV.setBookmark(strStartBookmark);
    bool first = true;
    while (vqInbounds(rsINV, {}) && keepRunning()) {
        const InvoicePrintFields fields = FillText(rsINV, rsDBPATHS);
        // A new page comes before every sheet except the first, so each sheet starts on its own
        // page and no blank page comes first.
        if (!first)
            vsp.NewPage();
        first = false;
        printDataSheet(vsp, fields);
        lblProcess->setCaption(pageText(vsp.CurrentPage()));
        if (rsINV.Bookmark() == strEndBookmark)
            break;
        rsINV.MoveNext();
        yieldRun();
    }
}

void frmQOXINV06::PrintList()
{
    InvoiceListPrinter list(*VSPrinter);
    // InvoiceListPrinter calls pageStarted at each page it begins, so the label follows the page
    // being printed.
    list.pageStarted = [this](int page) { lblProcess->setCaption(pageText(page)); };
    lblProcess->setCaption(QStringLiteral("Now Printing..."));
    // An empty table prints the list's no-items text instead of rows.
    if (rsINV.RecordCount() < 1) {
        list.printNoItems();
        return;
    }
    rsINV.setIndex(QStringLiteral("INVNO"));
    rsINV.MoveFirst();
    // Unlike PrintData, this walk has no end bookmark: it runs to EOF in INVNO order unless
    // keepRunning stops it between rows.
    while (!rsINV.EOF_() && keepRunning()) {
        list.printRow(FillText(rsINV, rsDBPATHS));
        rsINV.MoveNext();
        yieldRun();
    }
}
