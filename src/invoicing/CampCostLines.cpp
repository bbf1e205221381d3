/*
 * Builds camp cost invoice lines. For each camp cost record that walkPeriodRecords yields within a
 * pay period, it finds the employee and the camp rate code and prices the days worked at the
 * record's bill rate. It then writes one line group whose cost object and network activity come
 * from the job profile, not from the record. Only written lines add their amount to the run's
 * total.
 */
#include "invoicing/CampCostLines.h"

#include "invoicing/PeriodEnding.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Arithmetic.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"

namespace invoicing {

CampCostPrice priceCampCost(qint16 days, float rate)
{
    CampCostPrice p;
    // Days times rate in single precision, rounded to cents by vb::Round. For example, 3 days at
    // 12.5 give 37.5, with quantity "3.000" and rate "12.50".
    p.amount = vb::Round(vb::mulSingle(static_cast<float>(days), rate), 2);
    p.quantity = vb::Format(vb::Variant::fromInteger(days), QStringLiteral("##.000")).trimmed();
    p.rate = vb::Format(vb::Variant::fromSingle(rate), QStringLiteral("#####.00")).trimmed();
    return p;
}

void CampCostLines::build(RunState& run)
{
    dao::Recordset rsCAMPCOST = run.dbMAIN.OpenRecordset(QStringLiteral("CAMPCOST"));
    dao::Recordset rsCAMPRATES = run.dbMAIN.OpenRecordset(QStringLiteral("CAMPRATES"));
    EmployeeTables t = openEmployeeTables(run.dbMAIN, run.dbMAIN);
    // These are read once, so every line of the run carries the profile's codes, and g.from names
    // those profile fields as their source.
    const QString costObject = run.profile.CCCOCODE;
    const QString activity = run.profile.CCNACODE;
    // CCRNAME orders the records for walkPeriodRecords, which is passed the same index name. CRTAG
    // lets the rate code be found by its tag below.
    rsCAMPCOST.setIndex(QStringLiteral("CCRNAME"));
    rsCAMPRATES.setIndex(QStringLiteral("CRTAG"));

    walkPeriodRecords(
        run, t.periods, rsCAMPCOST, QStringLiteral("CCRNAME"), [&](const PeriodDays& period) {
            run.setCurrentItem(QStringLiteral("Camp Cost Item Number: ") +
                               fieldText(rsCAMPCOST, QStringLiteral("CMPTAG")).trimmed());
            LineGroup g;
            const qint16 tag = fieldInteger(rsCAMPCOST, QStringLiteral("TAGNO"));
            const qint32 rateTag =
                vb::CLng(vqNullCheck(rsCAMPCOST.Fields(QStringLiteral("CRTAG"))));

            const std::optional<EmployeeTags> employee =
                findEmployeeOrAskToQuit(run, t.employees, tag, g);
            // With no employee the record is skipped; the helper has already asked whether to
            // quit.
            if (!employee)
                return;

            rsCAMPRATES.Seek(QStringLiteral("="), {vb::Variant::fromLong(rateTag)});
            // An unknown rate tag drops this record after asking whether to quit the run.
            if (rsCAMPRATES.NoMatch()) {
                askToQuitForJobTag(run, QStringLiteral("Camp Cost Rate Code Tag"), rateTag);
                return;
            }
            g.itemCode = fieldText(rsCAMPRATES, QStringLiteral("INVCODE")).trimmed();
            g.unit = fieldText(rsCAMPRATES, QStringLiteral("UOM")).trimmed();
            g.firstDay = period.first;
            g.lastDay = period.last;

            const float rate = fieldSingle(rsCAMPCOST, QStringLiteral("CMPBILLRATE"));
            const CampCostPrice price = priceCampCost(daysWorked(rsCAMPCOST), rate);
            // A zero amount, from zero days or a zero rate, writes nothing and asks nothing.
            if (price.amount == 0)
                return;

            const std::optional<QString> codes =
                positionAndClassText(run, t.positions, t.classes, employee->pcTag, employee->ccTag);
            // Without position and class text the record is not billed.
            if (!codes)
                return;
            g.description = *codes;

            g.timeCode = QStringLiteral("TH");
            g.quantity = price.quantity;
            g.rate = price.rate;
            g.costObject = costObject;
            g.networkActivity = activity;
            g.from.costObject = QStringLiteral("CCCOCODE");
            g.from.networkActivity = QStringLiteral("CCNACODE");
            run.writeLineGroup(g);
            // The total grows by the single-precision amount widened to double.
            run.addToTotal(static_cast<double>(price.amount));
        });
    // Marks the build finished, whether the walk ran to its end or was stopped.
    run.bolRunning = false;
}

} // namespace invoicing
