/*
 * Builds the line groups of materials and accounts-payable invoices from the job site's
 * ZULPYX.MDB. BuildMaterialLines opens five tables in a DatabaseSession of its own, seeks the
 * first payment at or after the invoice number and walks the PAYINVNO index while the number still
 * matches without regard to case, yielding after each payment. For each payment, billPayment
 * follows the purchase order, vendor, invoice code and requisition. It prices the payment with
 * unitPrice and describes it with materialDescription. A missing purchase order, invoice code or
 * requisition makes it return without writing; the first two also ask whether to quit.
 */
#include "invoicing/MaterialLines.h"

#include "invoicing/ClientCodes.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"

namespace invoicing {

namespace {

// A null field goes through vqNullCheck before CDbl converts it.
double number(const dao::Recordset& rs, const QString& field)
{
    return vb::CDbl(vqNullCheck(rs.Fields(field)));
}

qint32 tag(const dao::Recordset& rs, const QString& field)
{
    return vb::CLng(vqNullCheck(rs.Fields(field)));
}

// One payment: a line group when it is billable, else nothing (perhaps after a
// question that stops the run).
void billPayment(RunState& run, ClientCodes& codes, dao::Recordset& payments,
                 dao::Recordset& orders, dao::Recordset& vendors, dao::Recordset& invoiceCodes,
                 dao::Recordset& requisitions)
{
    const HeaderValues& h = run.header;
    LineGroup g;
    g.timeCode = QStringLiteral("TH");
    g.number = QStringLiteral("11");

    // POTAG links the payment to POLIST. An unknown tag asks whether to quit, and this payment is
    // not billed.
    const qint32 potag = tag(payments, QStringLiteral("POTAG"));
    orders.Seek(QStringLiteral("="), {vb::Variant::fromLong(potag)});
    if (orders.NoMatch()) {
        askToQuit(run,
                  QStringLiteral("Cannot Find Purchase Order Tag: ") + QString::number(potag) +
                      kCrLf + QStringLiteral("Quit Processing?"),
                  QStringLiteral("Cannot Find PO"));
        return;
    }
    // A purchase order of another company or job is passed over without a message. JOBNO is
    // compared exactly as stored, with no trimming.
    if (fieldInteger(orders, QStringLiteral("CONO")) != h.CONO ||
        fieldText(orders, QStringLiteral("JOBNO")) != h.JOBNO)
        return;
    g.reference = fieldText(orders, QStringLiteral("PONO")).trimmed();

    vendors.Seek(QStringLiteral("="),
                 {vb::Variant::fromLong(tag(orders, QStringLiteral("VENTAG")))});
    // A missing vendor does not stop the line: the name and first name are filled with 20 and 7
    // question marks.
    if (vendors.NoMatch()) {
        g.name = vqRepeat(QStringLiteral("?"), 20);
        g.firstName = vqRepeat(QStringLiteral("?"), 7);
    } else {
        g.name = fieldText(vendors, QStringLiteral("Name")).trimmed();
        g.firstName = fieldText(vendors, QStringLiteral("VENNO")).trimmed();
    }

    const qint32 rqitag = tag(payments, QStringLiteral("RQITAG"));
    const double qty = number(payments, QStringLiteral("QTY"));
    double price = number(payments, QStringLiteral("UNITPRICE"));
    const QString venInv = fieldText(payments, QStringLiteral("VENINV"));
    const QString venInvDate = fieldText(payments, QStringLiteral("VENINVDATE"));
    const QString unitFactor = fieldText(payments, QStringLiteral("UNITFACT"));
    const QString checkNo = fieldText(payments, QStringLiteral("CHECKNO"));
    const QString checkDate = fieldText(payments, QStringLiteral("CHECKDATE"));
    g.itemCode = fieldText(payments, QStringLiteral("INVCODE")).trimmed();

    // An unknown factor keeps the undivided price after the message, and the line is still billed.
    // For example, factor "g" on a price of 28.80 gives 0.20 a unit.
    if (const std::optional<double> divided = unitPrice(price, unitFactor))
        price = *divided;
    else
        vb::MsgBox(QStringLiteral("Invalid Unit Factor. Must be nothing or e, d, g, c, or m."),
                   vb::vbOKOnly + vb::vbCritical, QStringLiteral("Invalid Unit Factor"));

    g.quantity = vb::Format(vb::Variant::fromDouble(qty), QStringLiteral("#########.00")).trimmed();
    // The unit price is rounded to cents before it is multiplied, and the product is rounded
    // again, so quantity times the written rate gives the amount. For example, qty 3 at 0.125
    // rounds half to even to 0.12, which makes the amount 0.36.
    const double rounded = vb::Round(price, 2);
    const double amount = vb::Round(qty * rounded, 2);
    g.rate =
        vb::Format(vb::Variant::fromDouble(rounded), QStringLiteral("############.00")).trimmed();

    // These are the company, job and INVCODE pairs for vqSeek on the INVCODES index. Because
    // lookup errors are raised during a run, a blank answer means no such code.
    const KeyList code = {
        {vb::Variant::fromInteger(h.CONO), invoiceCodes.Fields(QStringLiteral("CONO"))},
        {vb::Variant(h.JOBNO), invoiceCodes.Fields(QStringLiteral("JOBNO"))},
        {vb::Variant(g.itemCode), invoiceCodes.Fields(QStringLiteral("INVCODE"))}};
    if (vqIsBlank(vqSeek(invoiceCodes, QStringLiteral("INVCODES"), code))) {
        askToQuit(run,
                  QStringLiteral("Cannot Find Invoice Code: ") +
                      (vqIsBlank(g.itemCode) ? QStringLiteral("<none>") : g.itemCode) + kCrLf +
                      QStringLiteral("For Company Number: ") + QString::number(h.CONO) + kCrLf +
                      QStringLiteral("and Job Number: ") + h.JOBNO.trimmed() + kCrLf + kCrLf +
                      QStringLiteral("Quit Processing?"),
                  QStringLiteral("Cannot Find Code"));
        return;
    }
    g.unit = fieldText(invoiceCodes, QStringLiteral("UOM")).trimmed();

    // The line's first and last day are both the vendor invoice date.
    g.firstDay = g.lastDay = hyphenDate(vqDateToYMD(venInvDate, 0));

    // A missing requisition item drops the payment without a question.
    requisitions.Seek(QStringLiteral("="), {vb::Variant::fromLong(rqitag)});
    if (requisitions.NoMatch())
        return;
    const QString desc = fieldText(requisitions, QStringLiteral("Desc"));
    // lineCodes works from the requisition record with kind "M"; a refusal drops the payment. Only
    // after this step are the group's cost object and network activity known.
    if (!codes.lineCodes(requisitions, QStringLiteral("M")))
        return;
    g.costObject = codes.strCOSTOBJECT;
    g.networkActivity = codes.strNACODE;
    g.from.costObject = codes.costObjectFrom;
    g.from.networkActivity = codes.naCodeFrom;
    g.description = materialDescription(venInv, checkNo, checkDate, desc);
    run.writeLineGroup(g);
    // The amount added is the one computed from QTY and the rounded price, not any stored amount.
    run.addToTotal(amount);
}

} // namespace

// Divides by the count the factor names: "d" by 12, "g" by 144, "c" by 100, "m" by 1000. A blank
// factor or "e" keeps the price. The comparison is case-sensitive, so "D" gives nullopt.
std::optional<double> unitPrice(double price, const QString& unitFactor)
{
    if (vqIsBlank(unitFactor) || unitFactor == QLatin1String("e"))
        return price;
    if (unitFactor == QLatin1String("d"))
        return price / 12;
    if (unitFactor == QLatin1String("g"))
        return price / 144;
    if (unitFactor == QLatin1String("c"))
        return price / 100;
    if (unitFactor == QLatin1String("m"))
        return price / 1000;
    return std::nullopt;
}

// The fields are joined untrimmed, so their stored padding stays between them. The 70 appended
// blanks make left(70) always yield 70 characters before the final trim, e.g. "V1 123 01/02 Pipe"
// comes back with its trailing blanks removed.
QString materialDescription(const QString& venInv, const QString& checkNo, const QString& checkDate,
                            const QString& desc)
{
    const QString joined = venInv + QLatin1Char(' ') + checkNo + QLatin1Char(' ') + checkDate +
                           QLatin1Char(' ') + desc + QString(70, QLatin1Char(' '));
    return joined.left(70).trimmed();
}

void MaterialLines::BuildMaterialLines(RunState& run)
{
    // The session releases ZULPYX.MDB when this function leaves, on an error as well.
    DatabaseSession pyx(QStringLiteral("wksPYX"), run.strDBPATH + QStringLiteral("\\ZULPYX.MDB"));
    dao::Recordset payments = pyx.openTable(QStringLiteral("PAYMENTS"));
    dao::Recordset requisitions = pyx.openTable(QStringLiteral("RQILIST"));
    dao::Recordset orders = pyx.openTable(QStringLiteral("POLIST"));
    dao::Recordset vendors = pyx.openTable(QStringLiteral("VENDORS"));
    dao::Recordset invoiceCodes = pyx.openTable(QStringLiteral("INVCODES"));
    ClientCodes codes(run);
    codes.readOptions(QStringLiteral("PYX"));
    requisitions.setIndex(QStringLiteral("RQITAG"));
    orders.setIndex(QStringLiteral("POTAG"));
    invoiceCodes.setIndex(QStringLiteral("INVCODES"));
    vendors.setIndex(QStringLiteral("VENTAG"));
    payments.setIndex(QStringLiteral("PAYINVNO"));

    // Only INVNO is bounded here: vqInbounds checks the exact number at each payment, while the
    // loop condition below decides where the walk stops.
    const KeyList invoice = {
        {vb::Variant(run.header.INVNO), payments.Fields(QStringLiteral("INVNO"))}};
    // ">=" lands on the first payment whose key sorts at or after the invoice number; NoMatch
    // means there is none.
    payments.Seek(QStringLiteral(">="), {vb::Variant(run.header.INVNO)});
    if (payments.NoMatch())
        return;

    // The index matches numbers without regard to letter case, so payments of the
    // same number in another case may sit among the invoice's: they are passed over,
    // and the walk goes on to the invoice's later payments.
    const QString invno = run.header.INVNO;
    while (!payments.EOF_() &&
           fieldText(payments, QStringLiteral("INVNO")).compare(invno, Qt::CaseInsensitive) == 0) {
        if (vqInbounds(payments, invoice)) {
            // The payment is named by its POTAG before it is billed, so an error message points at
            // it.
            const qint32 potag = tag(payments, QStringLiteral("POTAG"));
            run.setCurrentItem(QStringLiteral("Payment of Purchase Order Tag: ") +
                               QString::number(potag));
            billPayment(run, codes, payments, orders, vendors, invoiceCodes, requisitions);
        }
        // The yield comes after every payment read, billed or passed over, so a Cancel ends the
        // walk after the current payment.
        payments.MoveNext();
        if (!run.yield())
            break;
    }
}

} // namespace invoicing
