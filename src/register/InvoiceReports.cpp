/*
 * Prints invoice headers either as a one-page data sheet or as rows of a paged list. FillText
 * turns the header at the invoices recordset's current record into display strings, looking up the
 * job site name by tag. The caller must position that recordset first. printDataSheet prints these
 * strings as caption and value pairs, and InvoiceListPrinter prints eleven of them as one row. The
 * list printer keeps two flags: m_headerNeeded makes the next row print a page header first, and
 * m_newPageNeeded makes each later header start a new page.
 */
#include "register/InvoiceReports.h"

#include "library/DatabaseHelpers.h"
#include "library/InvoiceHeaderRow.h"
#include "library/PrintFrame.h"
#include "library/SuiteLookups.h"
#include "library/TextHelpers.h"
#include "platform/printer/Printer.h"
#include "platform/vb/Format.h"
#include "platform/vb/Text.h"
#include "platform/vb/Variant.h"

namespace invoicereports {

// Indexed together with printDataSheet's values array, so the two must stay in the same order and
// count.
const std::array<QString, 15> kDataSheetCaptions = {
    QStringLiteral("Job Site:"),
    QStringLiteral("Company Number:"),
    QStringLiteral("Job Number:"),
    QStringLiteral("Invoice Number:"),
    QStringLiteral("Invoice Date:"),
    QStringLiteral("File Name:"),
    QStringLiteral("Start Date:"),
    QStringLiteral("End Date:"),
    QStringLiteral("Invoice Type:"),
    QStringLiteral("Credit Invoice?:"),
    QStringLiteral("Invoice Total:"),
    QStringLiteral("Invoice Description:"),
    QStringLiteral("Discount Percentage:"),
    QStringLiteral("Discount Description:"),
    QStringLiteral("Attachment Filename:"),
};

// One row is laid out left to right in this order, each cell starting at the x the previous one
// returned. printRow must pass its texts in the same order.
const std::array<InvoiceListPrinter::Column, 11> InvoiceListPrinter::kColumns = {{
    {QStringLiteral("Job Site"), 2000, false, false},
    {QStringLiteral("Co. #"), 600, true, false},
    {QStringLiteral("Job Number"), 1200, false, false},
    {QStringLiteral("Invoice #"), 2000, false, false},
    {QStringLiteral("Invoice Date"), 1200, true, false},
    {QStringLiteral("File Name"), 1600, false, false},
    {QStringLiteral("Start Date"), 1200, true, false},
    {QStringLiteral("End Date"), 1200, true, false},
    {QStringLiteral("Invoice Type"), 1200, true, false},
    {QStringLiteral("Credit?"), 1000, true, false},
    {QStringLiteral("Invoice Amount"), 1600, false, true},
}};

// Unlike the list window's cell text, the name gets no leading blank, and tag 0 gives "<None>".
QString jobSiteName(dao::Recordset& dbpaths, qint16 tag)
{
    if (tag == 0)
        return QStringLiteral("<None>");
    if (findJobSiteRow(dbpaths, tag))
        return fieldText(dbpaths, QStringLiteral("PATHNAME"));
    return QStringLiteral("??????????");
}

InvoicePrintFields FillText(dao::Recordset& invoices, dao::Recordset& dbpaths)
{
    const InvoiceHeaderRow h = readInvoiceHeaderRow(invoices);
    InvoicePrintFields f;
    f.jobSite = jobSiteName(dbpaths, h.PATHTAG);
    f.companyNumber = QString::number(h.CONO);
    // The stored job number is trimmed before printing.
    f.jobNumber = vb::Trim(h.JOBNO);
    f.invoiceNumber = h.INVNO;
    f.invoiceDate = h.INVDATE;
    f.fileName = h.FNAME;
    f.startDate = h.BEGDATE;
    f.endDate = h.ENDDATE;
    f.invoiceType = zulItemTypeName(h.INVTYPE);
    f.credit = h.CREDIT ? QStringLiteral("Yes") : QStringLiteral("No");
    // Thousands separators and two decimals: 1234.5 prints as "1,234.50". With no 0 before the
    // point, a total under 1 has no leading digit.
    f.invoiceTotal =
        vb::Format(vb::Variant::fromDouble(h.INVTOTAL), QStringLiteral("###,###,###.00"));
    f.description = h.FREEFORM;
    f.discountPercentage = vqRJustify(h.DSCPER, 3);
    f.discountDescription = h.DSCDESC;
    f.attachment = h.ATTACHMENT;
    return f;
}

void printDataSheet(printer::Printer& vsp, const InvoicePrintFields& fields)
{
    vqPrintPageHeader(vsp, kModuleTitle, kDataSheetTitle, true, true, true, 0);
    vqPrintReportTitle(vsp, kDataSheetTitle, 1000, 14);

    const std::array<const QString*, 15> values = {
        &fields.jobSite,
        &fields.companyNumber,
        &fields.jobNumber,
        &fields.invoiceNumber,
        &fields.invoiceDate,
        &fields.fileName,
        &fields.startDate,
        &fields.endDate,
        &fields.invoiceType,
        &fields.credit,
        &fields.invoiceTotal,
        &fields.description,
        &fields.discountPercentage,
        &fields.discountDescription,
        &fields.attachment,
    };
    // Rows start at 2000 and step 250, so the 15 rows end at 5750.
    qint32 y = 2000;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The caption is right-aligned in a 2400-wide cell from x 1000. The returned x is where
        // the value cell begins.
        const qint32 x = vqPrintLabelCell(vsp, y, 1000, 250, 2400, kDataSheetCaptions[i], 0,
                                          QStringLiteral("R"));
        vqPrintValueCell(vsp, y, x, 250, 8000, *values[i], false, false, 0, true);
        y = y + 250;
    }
}

void InvoiceListPrinter::PrintListHeader()
{
    // The flag is set at the end of this method, so once one header has printed, each later header
    // begins with a new page.
    if (m_newPageNeeded)
        m_vsp.NewPage();
    vqPrintPageHeader(m_vsp, kModuleTitle, kListTitle, true, true, true, 0);
    vqPrintReportTitle(m_vsp, kListTitle, 800, 8);
    m_x = static_cast<qint32>(m_vsp.MarginLeft());
    // The column heads sit 800 below wherever the title left the current Y.
    m_y = static_cast<qint32>(m_vsp.CurrentY()) + 800;
    for (const Column& c : kColumns)
        m_x = vqPrintHeadCell(m_vsp, m_x, m_y, kRowHeight, c.width, c.heading, QString(), false,
                              false);
    m_x = static_cast<qint32>(m_vsp.MarginLeft());
    m_y = m_y + kRowHeight;
    // The callback is called only when set, and it gets the number of the page just begun.
    if (pageStarted)
        pageStarted(m_vsp.CurrentPage());
    m_headerNeeded = false;
    m_newPageNeeded = true;
}

void InvoiceListPrinter::printCells(const std::array<QString, 11>& texts)
{
    m_x = static_cast<qint32>(m_vsp.MarginLeft());
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        m_x = vqPrintCell(m_vsp, m_x, m_y, kRowHeight, kColumns[i].width, texts[i],
                          kColumns[i].centred, false, kColumns[i].numeric, false, false, 0,
                          QString());
    m_y = m_y + kRowHeight;
    // Only flags the header. The new page comes with the next row, so a list that ends exactly at
    // the bottom leaves no empty page.
    if (m_y >= kPageBottom)
        m_headerNeeded = true;
}

void InvoiceListPrinter::printRow(const InvoicePrintFields& f)
{
    if (m_headerNeeded)
        PrintListHeader();
    printCells({f.jobSite, f.companyNumber, f.jobNumber, f.invoiceNumber, f.invoiceDate, f.fileName,
                f.startDate, f.endDate, f.invoiceType, f.credit, f.invoiceTotal});
}

void InvoiceListPrinter::printNoItems()
{
    // The header is forced here whatever the flags say, because no row will arrive to trigger it.
    PrintListHeader();
    std::array<QString, 11> texts;
    texts.fill(QStringLiteral(" "));
    texts[0] = QStringLiteral("No Items Found");
    m_x = static_cast<qint32>(m_vsp.MarginLeft());
    // Only the first cell, which holds the message, is centred. The rest print blanks with no
    // numeric alignment.
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        m_x = vqPrintCell(m_vsp, m_x, m_y, kRowHeight, kColumns[i].width, texts[i], i == 0, false,
                          false, false, false, 0, QString());
    m_y = m_y + kRowHeight;
}

} // namespace invoicereports
