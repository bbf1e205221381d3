#pragma once
// The invoice header (a record of INVLIST in ZULQOX.MDB, read by the library's
// readInvoiceHeaderRow): its item types and the texts the list and the form show.
//
//     rs.setBookmark(bookmark);
//     const InvoiceHeader h = readInvoiceHeaderRow(rs);
//     lbl->setText(invoiceTypeName(h.INVTYPE));        // "Labor" ... "???????"

#include "library/InvoiceHeaderRow.h"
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

using InvoiceHeader = InvoiceHeaderRow;

// The list's total cell: Format(total, "###,###,###.00") & " " (0 gives ".00 ").
QString listTotalText(double total);
// The form's total label: Format(total, "###,###,###,###.00") trimmed on the right.
QString formTotalText(double total);

} // namespace invoicereg
