/*
 * Builds the line groups of a lump-sum invoice. LUMPSUM is read from run.dbQOX (the data folder's
 * database), the invoice's first item is found on the four-part LUMPSUM index, and the walk goes
 * forward while job-site tag, company, job and invoice number still match. Each item becomes one
 * group at quantity 1.000 with its amount as the rate, its client codes taken from ClientCodes
 * using the PYX options and the three cost-code fields. The builder never calls yield(), so apart
 * from errors the walk ends early only after lineCodes refuses an item and the continue flag has
 * been cleared.
 */
#include "invoicing/LumpSumLines.h"

#include "invoicing/ClientCodes.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Format.h"

namespace invoicing {

void LumpSumLines::BuildLumpSumLines(RunState& run)
{
    dao::Recordset rs = run.dbQOX.OpenRecordset(QStringLiteral("LUMPSUM"));
    ClientCodes codes(run);
    codes.readOptions(QStringLiteral("PYX"));
    // Names the three LUMPSUM fields that ClientCodes works from when lineCodes is called for each
    // item.
    codes.setCodeFields(
        {QStringLiteral("COSTCODEA"), QStringLiteral("COSTCODEB"), QStringLiteral("COSTCODEC")});
    rs.setIndex(QStringLiteral("LUMPSUM"));

    const HeaderValues& h = run.header;
    // Seeks the invoice's first item; no match means the invoice has no lump-sum items, and
    // nothing is written.
    rs.Seek(QStringLiteral("="),
            {vb::Variant::fromInteger(h.PATHTAG), vb::Variant::fromInteger(h.CONO),
             vb::Variant(h.JOBNO), vb::Variant(h.INVNO)});
    if (rs.NoMatch())
        return;
    // Pairs each header value with the matching field of rs, so that vqInbounds can compare them
    // at the current record after every MoveNext and end the walk at the first record of another
    // invoice.
    const KeyList invoice = {
        {vb::Variant::fromInteger(h.PATHTAG), rs.Fields(QStringLiteral("PATHTAG"))},
        {vb::Variant::fromInteger(h.CONO), rs.Fields(QStringLiteral("CONO"))},
        {vb::Variant(h.JOBNO), rs.Fields(QStringLiteral("JOBNO"))},
        {vb::Variant(h.INVNO), rs.Fields(QStringLiteral("INVNO"))}};
    // Read once: a non-empty ESNCOL in the profile sets codeInField10 on every group.
    const bool codeInField10 = !run.profile.ESNCOL.isEmpty();
    for (; vqInbounds(rs, invoice); rs.MoveNext()) {
        LineGroup g;
        g.name = fieldText(rs, QStringLiteral("Desc")).trimmed();
        g.itemCode = fieldText(rs, QStringLiteral("LCODE")).trimmed();
        g.from.name = QStringLiteral("Desc");
        g.from.itemCode = QStringLiteral("LCODE");
        g.from.unit = QStringLiteral("UOM");
        g.codeInField10 = codeInField10;
        run.setCurrentItem(QStringLiteral("Lump-Sum Item: ") + g.name);
        g.firstDay = g.lastDay = hyphenDate(fieldText(rs, QStringLiteral("LDATE")));
        g.unit = fieldText(rs, QStringLiteral("UOM"));
        // Only a cost-code group's AP code reaches a lump-sum line, never the profile's.
        run.profile.APCODE.clear();

        const vb::Variant amount =
            vb::Variant::fromSingle(fieldSingle(rs, QStringLiteral("AMOUNT")));
        // The amount is formatted from single precision to two decimals, for example 1234.5 as
        // "1234.50".
        g.rate = vb::Format(amount, QStringLiteral("############.00")).trimmed();
        g.quantity = QStringLiteral("1.000");
        g.timeCode = QStringLiteral("TH");
        g.firstName = QStringLiteral("X");
        g.number = QStringLiteral("11");

        // A refused item is skipped; a cleared continue flag ends the walk, otherwise the next
        // item is tried.
        if (!codes.lineCodes(rs, QStringLiteral("M"))) {
            if (!run.bolContinue)
                break;
            continue;
        }
        g.costObject = codes.strCOSTOBJECT;
        g.networkActivity = codes.strNACODE;
        g.from.costObject = codes.costObjectFrom;
        g.from.networkActivity = codes.naCodeFrom;
        run.writeLineGroup(g);
        // The total adds the amount rounded to cents by Format and read back by Val, so it matches
        // the rate written on the line rather than the unrounded single value.
        run.addToTotal(vb::Val(vb::Format(amount, QStringLiteral("###########.00"))));
    }
}

} // namespace invoicing
