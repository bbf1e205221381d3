/*
 * Maps invoice item types between their stored letters and shown names by a linear search over the
 * suite's single list, and formats invoice totals for the list cell and the form label. An unknown
 * letter or name gives a fixed placeholder instead of failing.
 */
#include "register/InvoiceHeader.h"

#include "library/DatabaseHelpers.h"
#include "platform/vb/Format.h"
#include "platform/vb/Text.h"
#include "platform/vb/Variant.h"

namespace invoicereg {

const QList<InvoiceType>& invoiceTypes()
{
    return zulItemTypes();
}

QStringList invoiceTypeNames()
{
    QStringList names;
    for (const InvoiceType& t : invoiceTypes())
        names << t.name;
    return names;
}

QString invoiceTypeName(const QString& letter)
{
    // The first match wins, so if two entries shared a letter, the earlier entry's name would be
    // returned.
    for (const InvoiceType& t : invoiceTypes())
        if (t.letter == letter)
            return t.name;
    return QStringLiteral("???????");
}

QString invoiceTypeLetter(const QString& name)
{
    for (const InvoiceType& t : invoiceTypes())
        if (t.name == name)
            return t.letter;
    return QStringLiteral("?");
}

QString listTotalText(double total)
{
    return vb::Format(vb::Variant(total), QStringLiteral("###,###,###.00")) + QStringLiteral(" ");
}

QString formTotalText(double total)
{
    return vb::RTrim(vb::Format(vb::Variant(total), QStringLiteral("###,###,###,###.00")));
}

} // namespace invoicereg
