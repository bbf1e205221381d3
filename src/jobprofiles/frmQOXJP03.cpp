/*
 * Shows and prints job profile reports in the report window's preview: a data sheet for the
 * current profile, data sheets for every profile, or a list of all profiles. Form_Load opens the
 * profile table of ZULQOX.MDB and the job site table of DBPATHS.MDB; bolLoaded stays false if
 * either fails, and every report button then does nothing. Each button sets the records to print
 * and hands a print routine to runReport. Data sheets run between strStartBookmark and
 * strEndBookmark; the list walks the whole table in key order and prints its header only when a
 * row needs one.
 */
#include "jobprofiles/frmQOXJP03.h"

#include "jobprofiles/JobProfile.h"
#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/PrintFrame.h"
#include "library/SuiteLookups.h"
#include "library/TextHelpers.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Variant.h"

namespace {

const QString kDataSheetTitle = QStringLiteral("Job Profile Data Sheet");
const QString kListTitle = QStringLiteral("Job Profiles");
constexpr qint32 kLineHeight = 250;
constexpr qint32 kColumnWidth = 2000;
constexpr qint32 kListIndent = 600;

const char* const kListHeadings[] = {"Job Site", "Company #", "Job Number", "Contract",
                                     "RUV Vendor #"};

// Caption of the progress label: "Printing Page: " and the preview's page number formatted with
// "####".
QString pageText(int page)
{
    return QStringLiteral("Printing Page: ") +
           vb::Format(vb::Variant::fromLong(page), QStringLiteral("####"));
}

} // namespace

frmQOXJP03::frmQOXJP03(QWidget* parent) : ReportWindow(QStringLiteral("frmQOXJP03"), parent)
{
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Print Job Profile Information"));
    setClientSize(11520, 7440);
    Move(VSPrinter, 120, 120, 11280, 6300);
    cmdDataSheet = new forms::CommandButton(this, QStringLiteral("cmdDataSheet"),
                                            QStringLiteral("Profile &Data Sheet"));
    Move(cmdDataSheet, 120, 6600, 1900, 375);
    cmdPrintAll = new forms::CommandButton(this, QStringLiteral("cmdPrintAll"),
                                           QStringLiteral("Data Sheets for &All Profiles"));
    Move(cmdPrintAll, 2100, 6600, 2500, 375);
    cmdPrintReport = new forms::CommandButton(this, QStringLiteral("cmdPrintReport"),
                                              QStringLiteral("&List of Job Profiles"));
    Move(cmdPrintReport, 4680, 6600, 1900, 375);
    Move(lblProcess, 120, 7050, 6500, 270);
    Move(cmdBegin, 8700, 6600, 1300, 375);
    Move(cmdExit, 10100, 6600, 1300, 375);
    setTabOrder({cmdDataSheet, cmdPrintAll, cmdPrintReport, cmdBegin, cmdExit});
    setReportButtons({cmdDataSheet, cmdPrintAll, cmdPrintReport});

    onClick(cmdDataSheet, [this] { cmdDataSheet_Click(); });
    onClick(cmdPrintAll, [this] { cmdPrintAll_Click(); });
    onClick(cmdPrintReport, [this] { cmdPrintReport_Click(); });
}

frmQOXJP03::~frmQOXJP03()
{
    release();
}

void frmQOXJP03::Form_Load()
{
    ReportWindow::Form_Load();
    bolLoaded = false;
    lblProcess->setVisible(false);
    try {
        m_qox = std::make_unique<DatabaseSession>(QStringLiteral("wksQOX"),
                                                  strDATAPATH + QStringLiteral("\\ZULQOX.MDB"));
        m_rs = m_qox->openTable(jobprofiles::kTable);
        m_dbPaths = std::make_unique<DatabaseSession>(QStringLiteral("wksDBPATHS"),
                                                      QStringLiteral("DBPATHS.MDB"));
        m_sites = m_dbPaths->openTable(QStringLiteral("DBPATHS"));
        bolLoaded = true;
    } catch (...) {
        const CaughtError e = vqCaughtError();
        release();
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmQOXJP03"), QString::number(e.number),
                        e.description);
    }
}

void frmQOXJP03::Form_Unload(bool& cancel)
{
    release();
    bolLoaded = false;
    ReportWindow::Form_Unload(cancel);
}

// Called from Form_Load's failure path, Form_Unload and the destructor, so it must work when
// nothing, part or all is open; the recordsets are dropped before the sessions that own their
// databases.
void frmQOXJP03::release()
{
    m_rs = dao::Recordset();
    m_sites = dao::Recordset();
    m_qox.reset();
    m_dbPaths.reset();
}

// ---- the three reports ----------------------------------------------------------------------

void frmQOXJP03::cmdDataSheet_Click()
{
    if (!bolLoaded)
        return;
    // Fails on a blank bookmark, the one the list gives on its end row.
    if (vqIsBlank(strJPBookmark)) {
        vb::MsgBox(
            QStringLiteral("To Print a Data Sheet Move to Target Job Profile, Click on Print."),
            vb::vbCritical | vb::vbOKOnly, QStringLiteral("No Current Job Profile"));
        return;
    }
    // Start and end on the same bookmark print exactly one data sheet.
    strStartBookmark = strEndBookmark = strJPBookmark;
    runReport(QStringLiteral("PrintData"), QStringLiteral("P"), [this] { PrintData(); });
}

void frmQOXJP03::cmdPrintAll_Click()
{
    if (!bolLoaded)
        return;
    if (m_rs.RecordCount() < 1) {
        vb::MsgBox(QStringLiteral("No Job Profile Information to Print. Table is Empty."),
                   vb::vbCritical | vb::vbOKOnly, QStringLiteral("Table is Empty"));
        return;
    }
    // In key order the first and last records bound the run, so every profile gets a sheet.
    m_rs.setIndex(jobprofiles::kKeyIndex);
    m_rs.MoveFirst();
    strStartBookmark = m_rs.Bookmark();
    m_rs.MoveLast();
    strEndBookmark = m_rs.Bookmark();
    runReport(QStringLiteral("PrintData"), QStringLiteral("P"), [this] { PrintData(); });
}

void frmQOXJP03::cmdPrintReport_Click()
{
    if (!bolLoaded)
        return;
    runReport(QStringLiteral("PrintList"), QStringLiteral("P"), [this] { PrintList(); });
}

void frmQOXJP03::PrintData()
{
    printer::PrintPreview& vsp = *VSPrinter;
    strReportTitle = kDataSheetTitle;
    const QString module = zulModuleName(QStringLiteral("I"));
    m_rs.setBookmark(strStartBookmark);
    bool first = true;
    while (!m_rs.EOF_() && keepRunning()) {
        const jobprofiles::JobProfile p = jobprofiles::readProfile(m_rs);
        const QString site = jobprofiles::reportJobSiteName(m_sites, p.PATHTAG);
        // Each profile after the first starts on a new page.
        if (!first)
            vsp.NewPage();
        first = false;
        vqPrintPageHeader(vsp, module, strReportTitle, true, true, true, 0);
        vqPrintReportTitle(vsp, strReportTitle, 1000, 14);
        lblProcess->setCaption(pageText(vsp.CurrentPage()));
        qint32 y = 2000;
        // Label and value pairs go down the page from 2000 twips, 250 twips per line.
        for (const auto& [caption, value] : jobprofiles::dataSheetLines(p, site)) {
            vqPrintLabelCell(vsp, y, 2000, kLineHeight, 3400, caption, 0, QString());
            vqPrintValueCell(vsp, y, 5400, kLineHeight, 5000, value, false, false, 0, true);
            y += kLineHeight;
        }
        // Stops after the end bookmark's record; an EOF or a false keepRunning also ends the loop.
        if (m_rs.Bookmark() == strEndBookmark)
            break;
        m_rs.MoveNext();
        yieldRun();
    }
}

void frmQOXJP03::PrintListHeader()
{
    printer::PrintPreview& vsp = *VSPrinter;
    // The first header prints on the current page; it sets bolNewPage, so each later header starts
    // a new page.
    if (bolNewPage)
        vsp.NewPage();
    vqPrintPageHeader(vsp, zulModuleName(QStringLiteral("I")), strReportTitle, true, true, true, 0);
    vqPrintReportTitle(vsp, strReportTitle, 800, 8);
    const qint32 left = static_cast<qint32>(vsp.MarginLeft()) + kListIndent;
    // Column headings start 800 twips below where the report title left off, five 2000-twip
    // columns from the margin plus 600; each cell call returns the next column's x.
    lngY = static_cast<qint32>(vsp.CurrentY()) + 800;
    qint32 x = left;
    for (const char* heading : kListHeadings)
        x = vqPrintHeadCell(vsp, x, lngY, kLineHeight, kColumnWidth, QString::fromLatin1(heading),
                            QString(), false, false);
    lngY += kLineHeight;
    lblProcess->setCaption(pageText(vsp.CurrentPage()));
    bolHeaderNeeded = false;
    bolNewPage = true;
}

void frmQOXJP03::PrintList()
{
    printer::PrintPreview& vsp = *VSPrinter;
    strReportTitle = kListTitle;
    lblProcess->setCaption(QStringLiteral("Now Printing..."));
    bolHeaderNeeded = true;
    bolNewPage = false;
    const qint32 left = static_cast<qint32>(vsp.MarginLeft()) + kListIndent;
    // An empty table still prints a header and one row: "No Items Found" in the first column and
    // blanks in the other four.
    if (m_rs.RecordCount() < 1) {
        PrintListHeader();
        qint32 x = vqPrintCell(vsp, left, lngY, kLineHeight, kColumnWidth,
                               QStringLiteral("No Items Found"), true, false, false, false, false,
                               0, QString());
        for (int c = 1; c < 5; ++c)
            x = vqPrintCell(vsp, x, lngY, kLineHeight, kColumnWidth, QStringLiteral(" "), false,
                            false, false, false, false, 0, QString());
        return;
    }
    m_rs.setIndex(jobprofiles::kKeyIndex);
    m_rs.MoveFirst();
    while (!m_rs.EOF_() && keepRunning()) {
        const jobprofiles::JobProfile p = jobprofiles::readProfile(m_rs);
        const QStringList values =
            jobprofiles::printedListRow(p, jobprofiles::reportJobSiteName(m_sites, p.PATHTAG));
        // The header is printed lazily, before the row that needs it, so a page filled by the last
        // row is not followed by a page holding only a header.
        if (bolHeaderNeeded)
            PrintListHeader();
        qint32 x = left;
        for (const QString& value : values)
            x = vqPrintCell(vsp, x, lngY, kLineHeight, kColumnWidth, value, false, false, false,
                            false, false, 0, QString());
        lngY += kLineHeight;
        // Once a row reaches kListPageEnd the next row prints a new page header first.
        if (lngY >= kListPageEnd)
            bolHeaderNeeded = true;
        m_rs.MoveNext();
        yieldRun();
    }
}
