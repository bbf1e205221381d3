/*
 * Builds the line groups of bonus invoices. build opens MAIN.MDB in a read transaction and, when
 * the job site folder has ZULARS.MDB, reads codes and rates from that instead; walkPeriodRecords
 * then hands each bonus record of the run's periods to the lambda. The lambda finds the employee
 * and the plan, sums the priced time cards of the plan's company and job day by day from BDATE to
 * EDATE, turns that into the billed amount and writes one group of one PU unit at that amount.
 */
#include "invoicing/BonusLines.h"

#include "invoicing/InvoiceRun.h" // fieldSingle
#include "invoicing/PeriodEnding.h"
#include "library/DatabaseHelpers.h"
#include "library/SuiteLookups.h"
#include "library/TextHelpers.h"
#include "platform/vb/Arithmetic.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"

#include <QDate>
#include <memory>

namespace invoicing {

namespace {

QDate dateOf(const dao::Recordset& rs, const QString& field)
{
    return vb::toQDate(vb::CDate(vqNullCheck(rs.Fields(field))));
}

} // namespace

void BonusWages::addCard(float st, float ot, float dt, float adjAmount, float payRate)
{
    // Example: 8 straight hours, 2 overtime and none double at 20.00 add 160.00, 2 × 1.5 × 20 =
    // 60.00 and 0; the adjustment amount is added unrounded.
    const double rate = payRate;
    straightTime += vb::Round(static_cast<double>(st) * rate, 2);
    overtime += vb::Round((static_cast<double>(ot) * 1.5) * rate, 2);
    doubleTime += vb::Round((static_cast<double>(dt) * 2) * rate, 2);
    adjustments += adjAmount;
}

double bonusBilledAmount(const BonusPlan& plan, double wages)
{
    // The percentages are single precision, and so is their hundredth part.
    double bonus = static_cast<double>(vb::divSingle(plan.percent, 100.0f)) * wages;
    // The minimum test is made in single precision. Example: 10 percent of 1000.00 wages gives
    // about 100; a minimum of 150 raises it to 150, and a bill rate of 20 adds 30, billing 180.
    if (vb::toSingle(bonus) < plan.minPayment)
        bonus = plan.minPayment;
    return static_cast<double>(vb::divSingle(plan.billRate, 100.0f)) * bonus + bonus;
}

QString bonusAmountText(double amount)
{
    // Two decimals are always shown, e.g. 180 as 180.00.
    return vb::Format(vb::Variant::fromDouble(amount), QStringLiteral("############.00")).trimmed();
}

void BonusLines::build(RunState& run)
{
    // The bonuses, cards and codes are only read: they are read in one read
    // transaction of a workspace of their own, so that the many seeks of the wage
    // step do not each take and release the database's locks.
    DatabaseSession wksREAD(QStringLiteral("wksREAD"),
                            vqDatabasePath(run.strDBPATH, QStringLiteral("MAIN.MDB")));
    wksREAD.workspace().BeginTrans();
    dao::Database main = wksREAD.database();
    dao::Recordset rsBONUSES = main.OpenRecordset(QStringLiteral("BONUSES"));
    dao::Recordset rsBONUSPLANS = main.OpenRecordset(QStringLiteral("BONUSPLANS"));
    dao::Recordset rsTCLIST = main.OpenRecordset(QStringLiteral("TCLIST"));
    // The position and class codes and their dated rates: the job site's alternate
    // rate structure when it has one.
    const QString ars = run.strDBPATH + QStringLiteral("\\ZULARS.MDB");
    std::unique_ptr<DatabaseSession> wksARS;
    dao::Database rates = main;
    // When ZULARS.MDB is found it gets a session of its own and replaces MAIN.MDB as the source of
    // codes and rates; otherwise rates stays the main database.
    if (vqNotBlank(vqDir(ars))) {
        wksARS = std::make_unique<DatabaseSession>(QStringLiteral("wksARS"), ars);
        rates = wksARS->database();
    }
    EmployeeTables t = openEmployeeTables(main, rates);
    dao::Recordset rsCCRATES = rates.OpenRecordset(QStringLiteral("CCRATES"));
    const QString costObject = run.profile.BPCOCODE;
    const QString activity = run.profile.BPNACODE;
    rsBONUSES.setIndex(QStringLiteral("BONUSES"));
    rsBONUSPLANS.setIndex(QStringLiteral("BPTAG"));

    // Field handles fetched once and paired with each day's key values in the KeyList.
    const dao::Field tcTAGNO = rsTCLIST.Fields(QStringLiteral("TAGNO"));
    const dao::Field tcLDATE = rsTCLIST.Fields(QStringLiteral("LDATE"));

    walkPeriodRecords(
        run, t.periods, rsBONUSES, QStringLiteral("BONUSES"), [&](const PeriodDays& period) {
            run.setCurrentItem(QStringLiteral("Bonus Item Number: ") +
                               fieldText(rsBONUSES, QStringLiteral("BNTAG")).trimmed());
            LineGroup g;
            const qint16 tag = fieldInteger(rsBONUSES, QStringLiteral("TAGNO"));
            const qint32 planTag = vb::CLng(vqNullCheck(rsBONUSES.Fields(QStringLiteral("BPTAG"))));
            const QDate firstDay = dateOf(rsBONUSES, QStringLiteral("BDATE"));
            const QDate lastDay = dateOf(rsBONUSES, QStringLiteral("EDATE"));

            const std::optional<EmployeeTags> employee =
                findEmployeeOrAskToQuit(run, t.employees, tag, g);
            if (!employee)
                return;
            // The employee's own codes are the default; each counted card replaces them, so the
            // last matching card's codes describe the line.
            qint16 pcTag = employee->pcTag;
            qint16 ccTag = employee->ccTag;

            rsBONUSPLANS.Seek(QStringLiteral("="), {vb::Variant::fromLong(planTag)});
            if (rsBONUSPLANS.NoMatch()) {
                askToQuitForJobTag(run, QStringLiteral("Bonus Plan Tag"), planTag);
                return;
            }
            const qint16 workCono = fieldInteger(rsBONUSPLANS, QStringLiteral("WKCONO"));
            const QString workJobno = fieldText(rsBONUSPLANS, QStringLiteral("WKJOBNO"));
            g.itemCode = fieldText(rsBONUSPLANS, QStringLiteral("INVCODE")).trimmed();
            BonusPlan plan;
            plan.percent = fieldSingle(rsBONUSPLANS, QStringLiteral("BPPERCENT"));
            plan.billRate = fieldSingle(rsBONUSPLANS, QStringLiteral("BPBILLRATE"));
            plan.minPayment = fieldSingle(rsBONUSPLANS, QStringLiteral("MINPAYMENT"));

            // The wages of the plan period: the employee's cards of the plan's company
            // and job, compared as stored.
            BonusWages wages;
            rsTCLIST.setIndex(QStringLiteral("TCEMPDATE"));
            const vb::Variant tagKey = vb::Variant::fromInteger(tag);
            // Turns false once run.yield answers false, ending both the card walk and the day
            // loop; an invalid first day skips the loop entirely.
            bool going = true;
            for (QDate day = firstDay; going && day.isValid() && day <= lastDay;
                 day = day.addDays(1)) {
                // Cards are keyed by employee tag and LDATE as yyyyMMdd text, so each day of the
                // plan period is one seek.
                const vb::Variant dayKey(day.toString(QStringLiteral("yyyyMMdd")));
                const KeyList keys = {{tagKey, tcTAGNO}, {dayKey, tcLDATE}};
                if (vqNotBlank(vqSeek(rsTCLIST, QStringLiteral("TCEMPDATE"), keys))) {
                    while (vqInbounds(rsTCLIST, keys)) {
                        // Only cards of the plan's company and job count; JOBNO is compared
                        // untrimmed.
                        if (fieldInteger(rsTCLIST, QStringLiteral("CONO")) == workCono &&
                            fieldText(rsTCLIST, QStringLiteral("JOBNO")) == workJobno) {
                            pcTag = fieldInteger(rsTCLIST, QStringLiteral("PCTAG"));
                            ccTag = fieldInteger(rsTCLIST, QStringLiteral("CCTAG"));
                            // The rate is looked up by the card's class code and LDATE, then
                            // narrowed to single precision before pricing.
                            const float payRate = static_cast<float>(zulFindPayRate(
                                t.classes, rsCCRATES, ccTag,
                                fieldText(rsTCLIST, QStringLiteral("LDATE")), 0, false));
                            wages.addCard(fieldSingle(rsTCLIST, QStringLiteral("ST")),
                                          fieldSingle(rsTCLIST, QStringLiteral("OT")),
                                          fieldSingle(rsTCLIST, QStringLiteral("DT")),
                                          fieldSingle(rsTCLIST, QStringLiteral("ADJAMT")), payRate);
                        }
                        rsTCLIST.MoveNext();
                        if (!run.yield()) {
                            going = false;
                            break;
                        }
                    }
                }
                // Yields once more per day, whether or not the day had cards.
                if (going && !run.yield())
                    going = false;
            }

            const double amount = bonusBilledAmount(plan, wages.wages());
            // Because the minimum raises any smaller bonus, a zero amount needs a minimum of zero
            // or less, or a bill rate of -100.
            if (amount == 0)
                return;
            // The line carries the pay period's days, not the plan's BDATE and EDATE.
            g.firstDay = period.first;
            g.lastDay = period.last;

            const std::optional<QString> codes =
                positionAndClassText(run, t.positions, t.classes, pcTag, ccTag);
            // Without position and class text the record gives no line.
            if (!codes)
                return;
            g.description = *codes;

            g.timeCode = QStringLiteral("TH");
            g.quantity = QStringLiteral("1.000");
            g.unit = QStringLiteral("PU");
            g.rate = bonusAmountText(amount);
            g.costObject = costObject;
            g.networkActivity = activity;
            g.from.costObject = QStringLiteral("BPCOCODE");
            g.from.networkActivity = QStringLiteral("BPNACODE");
            run.writeLineGroup(g);
            run.addToTotal(amount);
        });
    wksREAD.workspace().Rollback(); // nothing was written in it
    run.bolRunning = false;
}

} // namespace invoicing
