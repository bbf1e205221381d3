#pragma once
// The invoice header (a record of INVLIST in ZULQOX.MDB): its item types, its
// typed record read null-safely, and the texts the list and the form show.
//
//     rs.setBookmark(bookmark);
//     const InvoiceHeader h = readInvoiceHeader(rs);
//     lbl->setText(invoiceTypeName(h.INVTYPE));        // "Labor" ... "???????"

#include "library/SuiteLookups.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace invoicereg {

// The eight item types: letter and name, in the order of the type box (the
// suite's one list of them, which the invoice run's builders follow).
using InvoiceType = ItemType;
const QList<InvoiceType>& invoiceTypes();
QStringList invoiceTypeNames();
// The name of a stored letter (compared exactly); "???????" for any other text.
QString invoiceTypeName(const QString& letter);
// The letter of a type name (compared exactly); "?" for any other text.
QString invoiceTypeLetter(const QString& name);

// Declared text sizes of INVLIST.
inline constexpr int kInvNoSize = 16;
inline constexpr int kJobNoSize = 8;
inline constexpr int kDateSize = 10;
inline constexpr int kFileNameSize = 12;
inline constexpr int kTextSize = 60;
inline constexpr int kReviewerSize = 12;

struct InvoiceHeader
{
    qint32 INVTAG = 0;
    qint16 PATHTAG = 0;
    qint16 CONO = 0;
    QString JOBNO;
    QString INVNO;
    QString INVDATE;
    QString INVLDATE;
    QString FNAME;
    QString BEGDATE;
    QString ENDDATE;
    QString INVTYPE;
    bool CREDIT = false;
    QString FREEFORM;
    qint16 DSCPER = 0;
    QString DSCDESC;
    QString ATTACHMENT;
    QString REVIEWER;
    double INVTOTAL = 0.0;
    double DSCAMT = 0.0;
    QString ORIGINALINVNO;
    QString SHIPINFO;
};

// The header the recordset stands on; a Null reads as the typed empty value.
InvoiceHeader readInvoiceHeader(const dao::Recordset& rs);

// The list's total cell: Format(total, "###,###,###.00") & " " (0 gives ".00 ").
QString listTotalText(double total);
// The form's total label: Format(total, "###,###,###,###.00") trimmed on the right.
QString formTotalText(double total);

} // namespace invoicereg
