#pragma once
// The pages of the invoice reports, built on the preview control's page model
// without a window: the fields an invoice header prints, its data sheet, and
// the list of invoices with its page header and page breaks. The report
// window (frmQOXINV06) walks the records, yields and stops; these functions
// decide what goes where on the page (twips from the page's top left corner).

#include "platform/dao/Dao.h"

#include <QString>
#include <array>
#include <functional>

namespace printer {
class Printer;
}

namespace invoicereports {

// The texts one invoice header prints, in the order of the data sheet.
struct InvoicePrintFields
{
    QString jobSite;
    QString companyNumber;
    QString jobNumber;
    QString invoiceNumber;
    QString invoiceDate;
    QString fileName;
    QString startDate;
    QString endDate;
    QString invoiceType;
    QString credit;
    QString invoiceTotal;
    QString description;
    QString discountPercentage;
    QString discountDescription;
    QString attachment;
};

// The name of the job site of `tag`: "<None>" for 0; otherwise PATHNAME of
// the first DBPATHS record, in the recordset's order, whose DBTAG is the tag,
// or "??????????" when none is. The recordset is walked from its first record.
QString jobSiteName(dao::Recordset& dbpaths, qint16 tag);

// Fills every print field afresh from the current INVLIST record (null-safe
// reads), so nothing of the record printed before carries over.
InvoicePrintFields FillText(dao::Recordset& invoices, dao::Recordset& dbpaths);

inline const QString kModuleTitle = QStringLiteral("Tavrilo");
inline const QString kDataSheetTitle = QStringLiteral("Invoice Data Sheet");
inline const QString kListTitle = QStringLiteral("Invoices");

// The data sheet's captions, in the order of InvoicePrintFields.
extern const std::array<QString, 15> kDataSheetCaptions;

// One data sheet on the current page: the banner row at the foot of the
// page, the title at the left margin and y 1000, then fifteen caption and
// value cells from y 2000 down in steps of 250 (captions at x 1000, 2400
// wide; values beside them, 8000 wide). The caller starts the page.
void printDataSheet(printer::Printer& vsp, const InvoicePrintFields& fields);

// The list of invoices: landscape rows of eleven cells under a title and
// headings; a record that finds y at 11000 or below the page's last row
// starts a new page with its own title row, title and headings.
class InvoiceListPrinter
{
public:
    struct Column
    {
        QString heading;
        qint32 width;
        bool centred;
        bool numeric; // ends at 95 % of the cell
    };
    static const std::array<Column, 11> kColumns;
    static constexpr qint32 kRowHeight = 250;
    static constexpr qint32 kPageBottom = 11000;

    explicit InvoiceListPrinter(printer::Printer& vsp) : m_vsp(vsp) {}

    // Called with the page number each time a page's headings are printed.
    std::function<void(int page)> pageStarted;

    // One record's row, after the page header when one is needed.
    void printRow(const InvoicePrintFields& fields);
    // The list of an empty table: the page header and the "No Items Found" row.
    void printNoItems();

    qint32 y() const { return m_y; }

private:
    void PrintListHeader();
    void printCells(const std::array<QString, 11>& texts);

    printer::Printer& m_vsp;
    qint32 m_x = 0;
    qint32 m_y = 0;
    bool m_headerNeeded = true;
    bool m_newPageNeeded = false;
};

} // namespace invoicereports
