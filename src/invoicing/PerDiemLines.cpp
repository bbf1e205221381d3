/*
 * Prices and writes the line groups of a per diem invoice. build opens PERDIEM and the employee,
 * period, position and class tables, all from MAIN.MDB. Through walkPeriodRecords it hands each
 * PERDIEM record of the invoice's company, job and pay periods to a handler. The handler fills the
 * employee's names, prices the record with pricePerDiem and builds the description from the
 * position and class names. It then writes the group and adds the amount, while the service
 * number, cost object and network activity come from the profile for every line.
 */
#include "invoicing/PerDiemLines.h"

#include "invoicing/PeriodEnding.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Arithmetic.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"

namespace invoicing {

PerDiemPrice pricePerDiem(qint16 days, float rate, qint16 adj, bool credit)
{
    PerDiemPrice p;
    // Days times rate in single precision, rounded to cents; for example, 5 days at 42.50 give
    // 212.50. The adjustment is left unrounded.
    const float base = vb::Round(vb::mulSingle(static_cast<float>(days), rate), 2);
    const float adjustment = adj == 0 ? 0.0f : vb::mulSingle(static_cast<float>(adj), rate);
    if (!credit) {
        // On a normal invoice a negative adjustment is ignored, and a positive one adds to both
        // amount and quantity. For example, 5 days, adj 2 at 40 give amount 280 and quantity
        // "7.000".
        p.amount = adjustment > 0 ? vb::addSingle(base, adjustment) : base;
        p.billed = true;
        const qint16 count = adj > 0 ? vb::addInteger(days, adj) : days;
        p.quantity =
            vb::Format(vb::Variant::fromInteger(count), QStringLiteral("##.000")).trimmed();
    } else {
        // On a credit a negative adjustment replaces the days, and the record is billed only when
        // the result is below zero. For example, adj -2 at 40 gives amount -80 and quantity
        // "-2.000".
        p.amount = adjustment < 0 ? adjustment : base;
        p.billed = p.amount < 0;
        p.quantity =
            vb::Format(vb::Variant::fromInteger(adj), QStringLiteral("####.000")).trimmed();
    }
    p.rate = vb::Format(vb::Variant::fromSingle(rate), QStringLiteral("#####.00")).trimmed();
    return p;
}

void PerDiemLines::build(RunState& run)
{
    dao::Recordset rsPERDIEM = run.dbMAIN.OpenRecordset(QStringLiteral("PERDIEM"));
    // Both arguments are dbMAIN, so positions and classes are read from the same database as the
    // employees.
    EmployeeTables t = openEmployeeTables(run.dbMAIN, run.dbMAIN);
    const QString serviceNo = run.profile.PDSERVICENO;
    const QString costObject = run.profile.PDCOCODE;
    const QString activity = run.profile.PDNACODE;
    rsPERDIEM.setIndex(QStringLiteral("PDRNAME"));

    walkPeriodRecords(
        run, t.periods, rsPERDIEM, QStringLiteral("PDRNAME"), [&](const PeriodDays& period) {
            run.setCurrentItem(QStringLiteral("Per Diem Item Number: ") +
                               fieldText(rsPERDIEM, QStringLiteral("PDTAG")).trimmed());
            // A missing employee is billed without names or codes, never with the
            // previous record's.
            LineGroup g;
            const qint16 tag = fieldInteger(rsPERDIEM, QStringLiteral("TAGNO"));
            // Names are filled into g only on a match. A missing employee shows a message, but the
            // record is still priced and can be billed with blank names.
            const std::optional<EmployeeTags> employee = findEmployee(t.employees, tag, g);
            if (!employee)
                vb::MsgBox(missingEmployeeText(tag), vb::vbCritical + vb::vbOKOnly,
                           kMissingEmployeeTitle);
            g.firstDay = period.first;
            g.lastDay = period.last;

            const float rate = fieldSingle(rsPERDIEM, QStringLiteral("PDBILLRATE"));
            const qint16 adj = fieldInteger(rsPERDIEM, QStringLiteral("ADJ"));
            const PerDiemPrice price =
                pricePerDiem(daysWorked(rsPERDIEM), rate, adj, run.header.CREDIT);
            // Unbilled records return before the position and class look-ups, so no question is
            // asked for them.
            if (!price.billed)
                return;

            if (employee) {
                const qint16 pcTag = employee->pcTag;
                const qint16 ccTag = employee->ccTag;
                // A zero position tag skips the position name; the class is looked up either way.
                if (pcTag != 0) {
                    t.positions.Seek(QStringLiteral("="), {vb::Variant::fromInteger(pcTag)});
                    if (!t.positions.NoMatch())
                        g.description = fieldText(t.positions, QStringLiteral("PCNAME")).trimmed();
                    else
                        askToQuit(run,
                                  QStringLiteral("Cannot Find Position Code Tag : ") +
                                      QString::number(pcTag) + kCrLf +
                                      QStringLiteral("Quit Processing?"),
                                  QStringLiteral("Invalid Position Code Tag"));
                }
                // A Yes to the quit question ends this record without writing, and
                // walkPeriodRecords then stops at its next yield.
                if (!run.bolContinue)
                    return;
                t.classes.Seek(QStringLiteral("="), {vb::Variant::fromInteger(ccTag)});
                // The description becomes "position - class", e.g. "Carpenter - Journeyman", or "
                // - Journeyman" when there is no position name.
                if (!t.classes.NoMatch())
                    g.description = g.description.trimmed() + QStringLiteral(" - ") +
                                    fieldText(t.classes, QStringLiteral("CCNAME")).trimmed();
                else
                    askToQuit(run,
                              QStringLiteral("Cannot Find Class Code Tag : ") +
                                  QString::number(ccTag) + QStringLiteral(" Quit Processing?"),
                              QStringLiteral("Invalid Class Code Tag"));
                if (!run.bolContinue)
                    return;
            }

            g.itemCode = serviceNo;
            g.timeCode = QStringLiteral("TH");
            g.quantity = price.quantity;
            g.unit = QStringLiteral("EA ");
            g.rate = price.rate;
            g.costObject = costObject;
            g.networkActivity = activity;
            g.from.costObject = QStringLiteral("PDCOCODE");
            g.from.networkActivity = QStringLiteral("PDNACODE");
            g.from.itemCode = QStringLiteral("PDSERVICENO");
            run.writeLineGroup(g);
            // The single-precision amount is widened to double as it joins the total.
            run.addToTotal(static_cast<double>(price.amount));
        });
    // Clears the busy flag once the walk returns, whether it ran out of records or was stopped.
    run.bolRunning = false;
}

} // namespace invoicing
