/*
 * Reads the INVLIST header the recordset stands on into an InvoiceHeaderRow, one field at a time.
 * Every read goes through vqNullCheck, so a Null becomes the empty value of the field's type
 * before it is converted. Texts come back as stored, untrimmed.
 */
#include "library/InvoiceHeaderRow.h"

#include "library/DatabaseHelpers.h"

namespace {

// The field name is given as a Latin-1 literal. The answer is the null-safe Variant, which the
// caller converts to the member's type.
vb::Variant headerValue(const dao::Recordset& rs, const char* field)
{
    return vqNullCheck(rs.Fields(QString::fromLatin1(field)));
}

QString headerText(const dao::Recordset& rs, const char* field)
{
    return fieldText(rs, QString::fromLatin1(field));
}

} // namespace

InvoiceHeaderRow readInvoiceHeaderRow(const dao::Recordset& rs)
{
    InvoiceHeaderRow h;
    // A Null number reads as 0 of its type, so a header with no tag gives INVTAG 0.
    h.INVTAG = headerValue(rs, "INVTAG").longValue();
    h.PATHTAG = headerValue(rs, "PATHTAG").integerValue();
    h.CONO = headerValue(rs, "CONO").integerValue();
    h.JOBNO = headerText(rs, "JOBNO");
    h.INVNO = headerText(rs, "INVNO");
    h.INVDATE = headerText(rs, "INVDATE");
    h.INVLDATE = headerText(rs, "INVLDATE");
    h.FNAME = headerText(rs, "FNAME");
    h.BEGDATE = headerText(rs, "BEGDATE");
    h.ENDDATE = headerText(rs, "ENDDATE");
    h.INVTYPE = headerText(rs, "INVTYPE");
    // A Null flag reads as False when the field is Yes/No, so the header is then not a credit.
    h.CREDIT = headerValue(rs, "CREDIT").booleanValue();
    h.FREEFORM = headerText(rs, "FREEFORM");
    h.DSCPER = headerValue(rs, "DSCPER").integerValue();
    h.DSCDESC = headerText(rs, "DSCDESC");
    h.ATTACHMENT = headerText(rs, "ATTACHMENT");
    h.REVIEWER = headerText(rs, "REVIEWER");
    h.INVTOTAL = headerValue(rs, "INVTOTAL").doubleValue();
    h.DSCAMT = headerValue(rs, "DSCAMT").doubleValue();
    h.ORIGINALINVNO = headerText(rs, "ORIGINALINVNO");
    h.SHIPINFO = headerText(rs, "SHIPINFO");
    return h;
}
