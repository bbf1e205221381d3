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

namespace {

vb::Variant value(const dao::Recordset& rs, const char* field)
{
    return vqNullCheck(rs.Fields(QString::fromLatin1(field)));
}

QString text(const dao::Recordset& rs, const char* field)
{
    return vb::CStr(value(rs, field));
}

} // namespace

InvoiceHeader readInvoiceHeader(const dao::Recordset& rs)
{
    InvoiceHeader h;
    h.INVTAG = value(rs, "INVTAG").longValue();
    h.PATHTAG = value(rs, "PATHTAG").integerValue();
    h.CONO = value(rs, "CONO").integerValue();
    h.JOBNO = text(rs, "JOBNO");
    h.INVNO = text(rs, "INVNO");
    h.INVDATE = text(rs, "INVDATE");
    h.INVLDATE = text(rs, "INVLDATE");
    h.FNAME = text(rs, "FNAME");
    h.BEGDATE = text(rs, "BEGDATE");
    h.ENDDATE = text(rs, "ENDDATE");
    h.INVTYPE = text(rs, "INVTYPE");
    h.CREDIT = value(rs, "CREDIT").booleanValue();
    h.FREEFORM = text(rs, "FREEFORM");
    h.DSCPER = value(rs, "DSCPER").integerValue();
    h.DSCDESC = text(rs, "DSCDESC");
    h.ATTACHMENT = text(rs, "ATTACHMENT");
    h.REVIEWER = text(rs, "REVIEWER");
    h.INVTOTAL = value(rs, "INVTOTAL").doubleValue();
    h.DSCAMT = value(rs, "DSCAMT").doubleValue();
    h.ORIGINALINVNO = text(rs, "ORIGINALINVNO");
    h.SHIPINFO = text(rs, "SHIPINFO");
    return h;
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
