/*
 * Builds equipment invoice lines from the equipment time rows in ZULJEV.MDB. build walks the
 * billing period one day at a time, seeks the rows for the invoice's company, job and day, and
 * hands each row to the billRow lambda. billRow gets client codes through ClientCodes and looks up
 * equipment, category, subcategory, rate code and subcategory rate. It then applies dated rate
 * changes and prices the row with priceEquipment. Each failed look-up asks whether to quit, and
 * run.bolContinue and run.yield can end the walk early. The JEV session is only read, inside a
 * transaction rolled back at the end.
 */
#include "invoicing/EquipmentLines.h"

#include "invoicing/ClientCodes.h"
#include "invoicing/InvoiceRun.h" // fieldSingle
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"

#include <QDate>

namespace invoicing {

namespace {

// The leading space separates the question from the tag or code before it.
const QString kQuitAfterTag = QStringLiteral(" Quit Processing?");

// A failed look-up: the row is not billed; Yes also ends the run after it.
bool notFound(RunState& run, const QString& prompt, const QString& title)
{
    // Always returns false, so each failed look-up can return its result straight out of billRow.
    askToQuit(run, prompt, title);
    return false;
}

} // namespace

EquipmentPrice priceEquipment(float hours, float rate)
{
    EquipmentPrice p;
    // The rate is formatted to two decimals first, and the amount uses that rounded text. For
    // example, hours 1.5 at rate 20.004 give rate "20.00", hours "1.5" and amount 30, not 30.01.
    p.rate = vb::Format(vb::Variant::fromSingle(rate), QStringLiteral("############.00")).trimmed();
    const double rateValue = vb::CDbl(vb::Variant(p.rate));
    p.hours = vb::Format(vb::Variant::fromSingle(hours), QStringLiteral("#########.0")).trimmed();
    p.amount = vb::CDbl(
        vb::Variant(vb::Format(vb::Variant::fromDouble(static_cast<double>(hours) * rateValue),
                               QStringLiteral("###########.00"))));
    return p;
}

void EquipmentLines::build(RunState& run)
{
    // Constructed before the JEV session; its own tables are on the main database.
    ClientCodes codes(run);
    DatabaseSession wksJEV(QStringLiteral("wksJEV"),
                           run.strDBPATH + QStringLiteral("\\ZULJEV.MDB"));
    // Only read: one read transaction for the whole walk.
    wksJEV.workspace().BeginTrans();
    dao::Recordset rsEQUIPMENT = wksJEV.openTable(QStringLiteral("EQUIPMENT"));
    dao::Recordset rsCATCODES = wksJEV.openTable(QStringLiteral("CATCODES"));
    dao::Recordset rsETLIST = wksJEV.openTable(QStringLiteral("ETLIST"));
    dao::Recordset rsRATECODES = wksJEV.openTable(QStringLiteral("RATECODES"));
    dao::Recordset rsSCRATES = wksJEV.openTable(QStringLiteral("SCRATES"));
    dao::Recordset rsSCRDETAIL = wksJEV.openTable(QStringLiteral("SCRDETAIL"));
    dao::Recordset rsSUBCATS = wksJEV.openTable(QStringLiteral("SUBCATS"));
    // Uses the JEV module's look-up options, which matter when the profile selects the look-up
    // table.
    codes.readOptions(QStringLiteral("JEV"));
    rsEQUIPMENT.setIndex(QStringLiteral("EQTAG"));
    rsETLIST.setIndex(QStringLiteral("ETINV"));
    rsCATCODES.setIndex(QStringLiteral("CATTAG"));
    rsRATECODES.setIndex(QStringLiteral("RATECODES"));
    rsSUBCATS.setIndex(QStringLiteral("SCTAG"));
    rsSCRATES.setIndex(QStringLiteral("SCRATES"));
    rsSCRDETAIL.setIndex(QStringLiteral("SCRDETAIL"));

    // No equipment line carries a work location.
    run.profile.WORKLOC.clear();

    const HeaderValues& h = run.header;
    const vb::Variant cono = vb::Variant::fromInteger(h.CONO);
    const vb::Variant jobno(h.JOBNO);
    // The field handles are taken once and reused as key fields for every day's seek and in-bounds
    // test.
    const dao::Field etCONO = rsETLIST.Fields(QStringLiteral("CONO"));
    const dao::Field etJOBNO = rsETLIST.Fields(QStringLiteral("JOBNO"));
    const dao::Field etLDATE = rsETLIST.Fields(QStringLiteral("LDATE"));
    const dao::Field detailTag = rsSCRDETAIL.Fields(QStringLiteral("SCDTAG"));

    // One time row; false when it is not billed.
    const auto billRow = [&]() -> bool {
        // The day key as stored text; it dates the line and selects the rate changes below.
        const QString dayKey = fieldText(rsETLIST, QStringLiteral("LDATE"));
        const float hours = fieldSingle(rsETLIST, QStringLiteral("ET"));
        const QString rateCode = fieldText(rsETLIST, QStringLiteral("RATECODE"));
        const QString reference =
            QString::number(vb::CLng(vqNullCheck(rsETLIST.Fields(QStringLiteral("ETTAG")))));
        run.setCurrentItem(QStringLiteral("Equipment Time Item Number: ") + reference);
        const qint16 eqTag = fieldInteger(rsETLIST, QStringLiteral("EQTAG"));
        const qint16 catTag = fieldInteger(rsETLIST, QStringLiteral("CATTAG"));
        const qint16 scTag = fieldInteger(rsETLIST, QStringLiteral("SCTAG"));
        // Client codes come first, so a non-reimbursable or stopped line is dropped before any
        // other look-up.
        if (!codes.lineCodes(rsETLIST, QStringLiteral("E")))
            return false;

        LineGroup g;
        rsEQUIPMENT.Seek(QStringLiteral("="), {vb::Variant::fromInteger(eqTag)});
        if (rsEQUIPMENT.NoMatch())
            return notFound(run,
                            QStringLiteral("Cannot Find Equipment Tag : ") +
                                QString::number(eqTag) + kQuitAfterTag,
                            QStringLiteral("Invalid Equipment Tag"));
        // Hyphens are stripped from the equipment number, so "EX-104" becomes "EX104".
        g.number = vqRemoveChar(fieldText(rsEQUIPMENT, QStringLiteral("EQNO")).trimmed(),
                                QStringLiteral("-"));

        rsCATCODES.Seek(QStringLiteral("="), {vb::Variant::fromInteger(catTag)});
        if (rsCATCODES.NoMatch())
            return notFound(run,
                            QStringLiteral("Cannot Find Category Code Tag : ") +
                                QString::number(catTag) + kQuitAfterTag,
                            QStringLiteral("Invalid Category Code Tag"));
        g.description = fieldText(rsCATCODES, QStringLiteral("CATNAME")).trimmed();

        rsSUBCATS.Seek(QStringLiteral("="), {vb::Variant::fromInteger(scTag)});
        if (rsSUBCATS.NoMatch())
            return notFound(run,
                            QStringLiteral("Cannot Find Subcategory Code Tag : ") +
                                QString::number(scTag) + kQuitAfterTag,
                            QStringLiteral("Invalid Subcategory Code Tag"));
        // Kept untrimmed here; the missing-rate message trims it.
        const QString subcat = fieldText(rsSUBCATS, QStringLiteral("SUBCAT"));
        g.description +=
            QStringLiteral(" - ") + fieldText(rsSUBCATS, QStringLiteral("SCNAME")).trimmed();

        // Rate codes are per company, so the key is the company and then the code.
        rsRATECODES.Seek(QStringLiteral("="), {cono, vb::Variant(rateCode)});
        if (rsRATECODES.NoMatch())
            return notFound(run,
                            QStringLiteral("Cannot Find Rate Code: ") + rateCode +
                                QStringLiteral(" for Company: ") + QString::number(h.CONO) +
                                kQuitAfterTag,
                            QStringLiteral("Invalid Rate Code"));
        g.description +=
            QStringLiteral(" - ") + fieldText(rsRATECODES, QStringLiteral("RCNAME")).trimmed();

        rsSCRATES.Seek(QStringLiteral("="),
                       {vb::Variant::fromInteger(scTag), vb::Variant(rateCode)});
        if (rsSCRATES.NoMatch())
            return notFound(run,
                            QStringLiteral("Cannot Find Rates for Subcategory/Rate") +
                                QStringLiteral(" Code Pair : ") + kCrLf + subcat.trimmed() +
                                QStringLiteral("/") + rateCode.trimmed() + kQuitAfterTag,
                            QStringLiteral("Cannot Find Rates"));
        // The base hourly rate, used when no dated change applies.
        float rate = fieldSingle(rsSCRATES, QStringLiteral("HOURLY"));
        g.itemCode = fieldText(rsSCRATES, QStringLiteral("ETYPE")).trimmed();
        g.unit = fieldText(rsSCRATES, QStringLiteral("UOM")).trimmed();
        // The dated changes in index order: the last one on or before the day wins; a
        // change after the day is passed over, not a stop.
        const vb::Variant scdTag =
            vb::Variant::fromInteger(fieldInteger(rsSCRATES, QStringLiteral("SCDTAG")));
        const KeyList detailKeys = {{scdTag, detailTag}};
        if (vqNotBlank(vqSeek(rsSCRDETAIL, QStringLiteral("SCRDETAIL"), detailKeys))) {
            // Rows are walked while they carry this SCDTAG, and each change dated on or before the
            // day overwrites rate. So with changes on days 1 and 10, a row on day 5 takes day 1's
            // rate. LDATE is compared with dayKey as text.
            for (; vqInbounds(rsSCRDETAIL, detailKeys); rsSCRDETAIL.MoveNext())
                if (fieldText(rsSCRDETAIL, QStringLiteral("LDATE")) <= dayKey)
                    rate = fieldSingle(rsSCRDETAIL, QStringLiteral("HOURLY"));
        }
        // A zero rate or zero hours writes nothing and asks nothing; a stopped run also drops the
        // row.
        if (rate == 0 || hours == 0 || !run.bolContinue)
            return false;

        const EquipmentPrice price = priceEquipment(hours, rate);
        g.reference = reference;
        // A one-day group: both ends are the row's day.
        g.firstDay = g.lastDay = hyphenDate(dayKey);
        g.timeCode = QStringLiteral("TH");
        g.quantity = price.hours;
        g.rate = price.rate;
        g.name = g.firstName = QStringLiteral("X");
        g.costObject = codes.strCOSTOBJECT;
        g.networkActivity = codes.strNACODE;
        g.from.costObject = codes.costObjectFrom;
        g.from.networkActivity = codes.naCodeFrom;
        run.writeLineGroup(g);
        // Adds the cents amount priceEquipment derived, which matches the written quantity and
        // rate.
        run.addToTotal(price.amount);
        return true;
    };

    if (run.bolContinue) {
        const QDate last = headerDate(h.ENDDATE);
        // Both ends are included, and an invalid begin date runs no days.
        for (QDate day = headerDate(h.BEGDATE); day.isValid() && day <= last;
             day = day.addDays(1)) {
            const QString dayKey =
                vqDateToYMD(day.toString(QStringLiteral("MM/dd/yyyy")), 0, QString());
            const KeyList keys = {{cono, etCONO}, {jobno, etJOBNO}, {vb::Variant(dayKey), etLDATE}};
            // Rows are found through the ETINV index on company, job and day; vqInbounds stops at
            // the first row with another key.
            if (vqNotBlank(vqSeek(rsETLIST, QStringLiteral("ETINV"), keys))) {
                while (vqInbounds(rsETLIST, keys)) {
                    billRow();
                    rsETLIST.MoveNext();
                    // Checked after MoveNext, so a stop ends this day's remaining rows.
                    if (!run.bolContinue)
                        break;
                }
            }
            // When run.yield returns false, the walk ends between days.
            if (!run.yield())
                break;
        }
    }
    wksJEV.workspace().Rollback(); // nothing was written in it
    // Marks the build finished, however the walk ended.
    run.bolRunning = false;
}

} // namespace invoicing
