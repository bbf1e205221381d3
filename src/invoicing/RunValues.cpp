/*
 * Copies the invoice header row, the job's three cost-code groups and the job profile into plain
 * value structs, trimming or reformatting the fields the run shows or writes. Each function reads
 * only its own source, keeps no state and returns a fresh struct.
 */
#include "invoicing/RunValues.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"

namespace invoicing {

HeaderValues headerValues(const InvoiceHeaderRow& row)
{
    HeaderValues h;
    h.PATHTAG = row.PATHTAG;
    h.CONO = row.CONO;
    h.JOBNO = row.JOBNO;
    h.FNAME = row.FNAME;
    h.INVTYPE = row.INVTYPE;
    // Trimming happens once here, so the window and every builder see the same invoice number.
    h.INVNO = row.INVNO.trimmed();
    h.INVDATE = row.INVDATE;
    h.BEGDATE = row.BEGDATE;
    h.ENDDATE = row.ENDDATE;
    h.INVLDATE = hyphenDate(row.INVLDATE);
    h.FREEFORM = row.FREEFORM;
    h.ORIGINALINVNO = row.ORIGINALINVNO.trimmed();
    h.SHIPINFO = row.SHIPINFO.trimmed();
    h.REVIEWER = row.REVIEWER.trimmed();
    h.ATTACHMENT = bareAttachmentName(row.ATTACHMENT);
    h.CREDIT = row.CREDIT;
    h.DSCPER = row.DSCPER;
    h.DSCDESC = row.DSCDESC;
    return h;
}

QDate headerDate(const QString& stored)
{
    // The stored text goes through vqFormatDate and is then parsed strictly against
    // month/day/year. Text that does not fit the pattern gives the null QDate.
    return QDate::fromString(vqFormatDate(stored), QStringLiteral("MM/dd/yyyy"));
}

JobValues jobValues(const dao::Recordset& joblist)
{
    JobValues j;
    // Every field is read from the recordset's current record, so the caller must have joblist
    // positioned on the invoice's job beforehand.
    j.CCTYPEA = fieldText(joblist, QStringLiteral("CCTYPEA"));
    j.CCTYPEB = fieldText(joblist, QStringLiteral("CCTYPEB"));
    j.CCTYPEC = fieldText(joblist, QStringLiteral("CCTYPEC"));
    j.CCSIZEA = fieldInteger(joblist, QStringLiteral("CCSIZEA"));
    j.CCSIZEB = fieldInteger(joblist, QStringLiteral("CCSIZEB"));
    j.CCSIZEC = fieldInteger(joblist, QStringLiteral("CCSIZEC"));
    return j;
}

ProfileValues profileValues(const jobprofiles::JobProfile& stored)
{
    // The lambda reads through the captured reference and trims each profile field it is given.
    const auto trimmed = [&](const QString& field) { return stored.text(field).trimmed(); };
    ProfileValues p;
    p.RUVVENDORNO = trimmed(QStringLiteral("RUVVENDORNO"));
    p.CONTRACT = trimmed(QStringLiteral("CONTRACT"));
    p.CONTRACTLINENO = trimmed(QStringLiteral("CONTRACTLINENO"));
    p.COCODE = trimmed(QStringLiteral("COCODE"));
    p.PLANTCODE = trimmed(QStringLiteral("PLANTCODE"));
    p.APCODE = trimmed(QStringLiteral("APCODE"));
    p.WORKLOC = trimmed(QStringLiteral("WORKLOC"));
    p.GLCODE = trimmed(QStringLiteral("GLCODE"));
    p.ESNCOL = trimmed(QStringLiteral("ESNCOL"));
    // Ten address fields per block, with the name built from the prefix and the suffix at the same
    // index. AddressBlock::suffixes() and both values arrays must therefore have at least ten
    // entries.
    for (int i = 0; i < 10; ++i) {
        p.client.values[i] = trimmed(QStringLiteral("CLIENT") + AddressBlock::suffixes()[i]);
        p.vendor.values[i] = trimmed(QStringLiteral("VENDOR") + AddressBlock::suffixes()[i]);
    }
    p.LOC1GROUP = stored.text(QStringLiteral("LOC1GROUP"));
    p.LOC1FIELD = stored.text(QStringLiteral("LOC1FIELD"));
    p.LOC2GROUP = stored.text(QStringLiteral("LOC2GROUP"));
    p.LOC2FIELD = stored.text(QStringLiteral("LOC2FIELD"));
    // Only exactly 1 counts as true: 0, -1 or any other stored value gives false.
    p.USELOOKUPTABLE = stored.USELOOKUPTABLE == 1;
    p.PDSERVICENO = stored.text(QStringLiteral("PDSERVICENO"));
    p.PDCOCODE = stored.text(QStringLiteral("PDCOCODE"));
    p.PDNACODE = stored.text(QStringLiteral("PDNACODE"));
    p.CCCOCODE = stored.text(QStringLiteral("CCCOCODE"));
    p.CCNACODE = stored.text(QStringLiteral("CCNACODE"));
    p.BPCOCODE = stored.text(QStringLiteral("BPCOCODE"));
    p.BPNACODE = stored.text(QStringLiteral("BPNACODE"));
    return p;
}

} // namespace invoicing
