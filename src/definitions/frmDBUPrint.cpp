/*
 * Lays the ACTIVITYLOG table of ZULDEF.mdb out as a paged report in the preview. Form_Load opens a
 * session of its own and the table, and sets bolOpen only when both have opened; beginWhileIdle
 * runs PrintActivityLog through runReport only then. PrintActivityLog walks the log from its first
 * row and starts a page through PrintPageHeader whenever bolNewPage is set. printRow moves dblY
 * down a row and raises bolNewPage once a row reaches kBottomLimit, so the header, the flags and
 * the cursor are shared state between the three methods.
 */
#include "definitions/frmDBUPrint.h"

#include "library/ErrorReporting.h"
#include "library/PrintFrame.h"
#include "library/TextHelpers.h"
#include "platform/vb/Format.h"
#include "platform/vb/Text.h"

namespace {

const QString kModuleTitle = QStringLiteral("Database Utilities");
const QString kReportTitle = QStringLiteral("Database Definition Update Utility - Activity Log");
const QString kFields[6] = {QStringLiteral("PATHNAME"),  QStringLiteral("DBNAME"),
                            QStringLiteral("TABLENAME"), QStringLiteral("INDEXNAME"),
                            QStringLiteral("FIELDNAME"), QStringLiteral("Action")};
const QString kHeads[6] = {QStringLiteral("Job Site"), QStringLiteral("Database"),
                           QStringLiteral("Table"),    QStringLiteral("Index"),
                           QStringLiteral("Field"),    QStringLiteral("Action")};
// Twips per column, in the order of kFields and kHeads: five columns of 2000 and an action column
// of 4800, 14800 in all.
constexpr int kWidths[6] = {2000, 2000, 2000, 2000, 2000, 4800};
constexpr int kLeftOffset = 0;

} // namespace

frmDBUPrint::frmDBUPrint(QWidget* parent) : ReportWindow(QStringLiteral("frmDBUPrint"), parent)
{
    setWindowTitle(QStringLiteral("Print Database Definition Update Activity Log"));
    setClientSize(11520, 7440);
    setLayoutSpacing(true);
    // A window of its own, opened over the update window; Begin lays the
    // report out, and only the finished report's Begin toggles the size.
    setStartUpPosition(forms::vbStartUpOwner);
    cmdBegin->setCaption(QStringLiteral("&Begin"));
    Move(VSPrinter, 120, 120, 11280, 6300);
    Move(lblProcess, 120, 6600, 7000, 375);
    Move(cmdBegin, 8400, 6540, 1300, 420);
    Move(cmdExit, 9840, 6540, 1300, 420);
}

frmDBUPrint::~frmDBUPrint() = default;

void frmDBUPrint::Form_Load()
{
    ReportWindow::Form_Load();
    // The preview fits the page's width, as it does once a report has ended.
    VSPrinter->setZoomMode(printer::Printer::zmPageWidth);
    // Cleared first so that a failed open leaves Begin doing nothing; it turns true only after
    // both the session and the table have opened.
    bolOpen = false;
    try {
        m_session = std::make_unique<DatabaseSession>(QStringLiteral("wksDBU"),
                                                      QStringLiteral("ZULDEF.mdb"));
        m_rs = m_session->openTable(QStringLiteral("ACTIVITYLOG"));
        bolOpen = true;
    } catch (...) {
        const CaughtError e = vqCaughtError();
        // The recordset is dropped before the session it came from, the same order Form_Unload
        // keeps.
        m_rs = dao::Recordset();
        m_session.reset();
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmDBUPrint"), QString::number(e.number),
                        e.description);
    }
}

void frmDBUPrint::Form_Unload(bool& cancel)
{
    m_rs = dao::Recordset();
    m_session.reset();
    bolOpen = false;
    ReportWindow::Form_Unload(cancel);
}

void frmDBUPrint::beginWhileIdle()
{
    if (!bolOpen)
        return;
    runReport(QStringLiteral("PrintActivityLog"), QStringLiteral("L"),
              [this] { PrintActivityLog(); });
}

void frmDBUPrint::PrintActivityLog()
{
    // Each Begin starts afresh: the first row opens a page, and bolPageBegun false keeps
    // PrintPageHeader from calling NewPage ahead of page one.
    bolNewPage = true;
    bolPageBegun = false;
    lblProcess->setText(QStringLiteral("Now Printing..."));
    strDate.clear();
    strTime.clear();

    // An empty log still gets one page: a header with blank date and time, and a row whose last
    // cell carries the message.
    if (m_rs.RecordCount() == 0) {
        PrintPageHeader();
        const QString empty[6] = {QStringLiteral(" "),  QStringLiteral(" "),
                                  QStringLiteral(" "),  QStringLiteral(" "),
                                  QStringLiteral("  "), QStringLiteral("Activity Log is Empty.")};
        printRow(empty);
        return;
    }
    m_rs.MoveFirst();
    // The walk ends at the end of the table or as soon as keepRunning answers false; yieldRun is
    // called once per printed row.
    while (vqInbounds(m_rs) && keepRunning()) {
        QString cells[6];
        for (int c = 0; c < 6; ++c)
            cells[c] = fieldText(m_rs, kFields[c]);
        // The date and time come from the row that opens the page, so each page's header shows the
        // values of its own first row, the date passed through vqFormatDate.
        if (bolNewPage) {
            strDate = vqFormatDate(fieldText(m_rs, QStringLiteral("FDATE")), 0, 0);
            strTime = fieldText(m_rs, QStringLiteral("PTIME"));
            PrintPageHeader();
        }
        printRow(cells);
        m_rs.MoveNext();
        yieldRun();
    }
}

void frmDBUPrint::printRow(const QString (&cells)[6])
{
    printer::Printer& vsp = *VSPrinter;
    dblX = vsp.MarginLeft() + kLeftOffset;
    for (int c = 0; c < 6; ++c)
        dblX = vqPrintCell(vsp, static_cast<qint32>(dblX), static_cast<qint32>(dblY), kRowHeight,
                           kWidths[c], cells[c], false, false, false, false, false, 0, QString());
    // A row that reaches the limit ends the page: the next one starts another.
    dblY += kRowHeight;
    // Example: with 250-twip rows, a row printed at 10800 leaves dblY at 11050, past 11000, so the
    // next row calls PrintPageHeader first.
    if (dblY >= kBottomLimit)
        bolNewPage = true;
}

void frmDBUPrint::PrintPageHeader()
{
    printer::Printer& vsp = *VSPrinter;
    // Every header after the first starts by ending the page in progress.
    if (bolPageBegun)
        vsp.NewPage();
    vqPrintPageHeader(vsp, kModuleTitle, kReportTitle, true, true, true, 0);

    vqPrintReportTitle(vsp, kReportTitle, 700, 12);
    // The date and the time stand centred below the title.
    vsp.setTextAlign(1);
    vsp.setCurrentX(vsp.MarginLeft());
    vsp.setCurrentY(1300);
    vsp.PrintText(QStringLiteral("Date: ") + strDate);
    vsp.setCurrentX(vsp.MarginLeft());
    vsp.setCurrentY(1600);
    vsp.PrintText(QStringLiteral("Time: ") + strTime);
    vsp.setTextAlign(0);
    vsp.setFontSize(8);

    dblX = vsp.MarginLeft();
    // The column headings sit 600 twips below where the time line left the cursor, and the first
    // row follows one row height lower.
    dblY = vsp.CurrentY() + 600;
    lblProcess->setText(QStringLiteral("Printing Page: ") +
                        vb::Format(vb::Variant(vsp.CurrentPage()), QStringLiteral("####")));

    double x = vsp.MarginLeft() + kLeftOffset;
    for (int c = 0; c < 6; ++c)
        x = vqPrintHeadCell(vsp, static_cast<qint32>(x), static_cast<qint32>(dblY), kRowHeight,
                            kWidths[c], kHeads[c], QString(), false, false);
    dblX = vsp.MarginLeft();
    dblY += kRowHeight;
    // Cleared here so rows stay on this page until printRow raises it again.
    bolNewPage = false;
    bolPageBegun = true;
}
