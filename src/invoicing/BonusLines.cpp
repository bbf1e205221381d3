#include "invoicing/BonusLines.h"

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

const QString kCrLf = QStringLiteral("\r\n");
const QString kQuit = QStringLiteral("Quit Processing?");

QString text(const dao::Recordset& rs, const QString& field)
{
    return vb::CStr(vqNullCheck(rs.Fields(field)));
}

qint16 integer(const dao::Recordset& rs, const QString& field)
{
    return vb::CInt(vqNullCheck(rs.Fields(field)));
}

float single(const dao::Recordset& rs, const QString& field)
{
    return vb::CSng(vqNullCheck(rs.Fields(field)));
}

QDate dateOf(const dao::Recordset& rs, const QString& field)
{
    return vb::toQDate(vb::CDate(vqNullCheck(rs.Fields(field))));
}

// Asks whether to quit after a failed look-up; the record is skipped either way.
void askToQuit(RunState& run, const QString& prompt, const QString& title)
{
    if (vb::MsgBox(prompt, vb::vbCritical + vb::vbYesNo, title) == vb::vbYes)
        run.stop();
}

} // namespace

void BonusWages::addCard(float st, float ot, float dt, float adjAmount, float payRate)
{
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
    if (vb::toSingle(bonus) < plan.minPayment)
        bonus = plan.minPayment;
    return static_cast<double>(vb::divSingle(plan.billRate, 100.0f)) * bonus + bonus;
}

QString bonusAmountText(double amount)
{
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
    dao::Recordset rsEMPLOYEE = main.OpenRecordset(QStringLiteral("EMPLOYEE"));
    dao::Recordset rsTCLIST = main.OpenRecordset(QStringLiteral("TCLIST"));
    dao::Recordset rsPELIST = main.OpenRecordset(QStringLiteral("PELIST"));
    // The position and class codes and their dated rates: the job site's alternate
    // rate structure when it has one.
    const QString ars = run.strDBPATH + QStringLiteral("\\ZULARS.MDB");
    std::unique_ptr<DatabaseSession> wksARS;
    dao::Database rates = main;
    if (vqNotBlank(vqDir(ars))) {
        wksARS = std::make_unique<DatabaseSession>(QStringLiteral("wksARS"), ars);
        rates = wksARS->database();
    }
    dao::Recordset rsPCLIST = rates.OpenRecordset(QStringLiteral("PCLIST"));
    dao::Recordset rsCCLIST = rates.OpenRecordset(QStringLiteral("CCLIST"));
    dao::Recordset rsCCRATES = rates.OpenRecordset(QStringLiteral("CCRATES"));
    const QString costObject = run.profile.BPCOCODE;
    const QString activity = run.profile.BPNACODE;
    rsBONUSES.setIndex(QStringLiteral("BONUSES"));
    rsBONUSPLANS.setIndex(QStringLiteral("BPTAG"));
    rsEMPLOYEE.setIndex(QStringLiteral("EMPTAGNO"));
    rsPCLIST.setIndex(QStringLiteral("PCTAG"));
    rsCCLIST.setIndex(QStringLiteral("CCTAG"));

    const dao::Field tcTAGNO = rsTCLIST.Fields(QStringLiteral("TAGNO"));
    const dao::Field tcLDATE = rsTCLIST.Fields(QStringLiteral("LDATE"));

    const std::optional<PeriodRange> range = findPeriodRange(run, rsPELIST);
    if (range) {
        walkPeriodRecords(
            run, rsPELIST, rsBONUSES, QStringLiteral("BONUSES"), *range,
            [&](const PeriodDays& period) {
                run.setCurrentItem(QStringLiteral("Bonus Item Number: ") +
                                   text(rsBONUSES, QStringLiteral("BNTAG")).trimmed());
                LineGroup g;
                const qint16 tag = integer(rsBONUSES, QStringLiteral("TAGNO"));
                const qint32 planTag =
                    vb::CLng(vqNullCheck(rsBONUSES.Fields(QStringLiteral("BPTAG"))));
                const QDate firstDay = dateOf(rsBONUSES, QStringLiteral("BDATE"));
                const QDate lastDay = dateOf(rsBONUSES, QStringLiteral("EDATE"));

                rsEMPLOYEE.Seek(QStringLiteral("="), {vb::Variant::fromInteger(tag)});
                if (rsEMPLOYEE.NoMatch()) {
                    askToQuit(run,
                              QStringLiteral("Cannot Find Employee Tag Number: ") +
                                  vqRJustify(tag, 5) + kCrLf + kQuit,
                              QStringLiteral("Invalid Tag Number"));
                    return;
                }
                g.name = text(rsEMPLOYEE, QStringLiteral("LNAME")).trimmed();
                g.firstName = text(rsEMPLOYEE, QStringLiteral("FNAME")).trimmed();
                g.middleInitial = text(rsEMPLOYEE, QStringLiteral("MI")).trimmed();
                g.number = text(rsEMPLOYEE, QStringLiteral("EMPNO")).trimmed();
                qint16 pcTag = integer(rsEMPLOYEE, QStringLiteral("PCTAG"));
                qint16 ccTag = integer(rsEMPLOYEE, QStringLiteral("CCTAG"));

                rsBONUSPLANS.Seek(QStringLiteral("="), {vb::Variant::fromLong(planTag)});
                if (rsBONUSPLANS.NoMatch()) {
                    askToQuit(run,
                              QStringLiteral("Cannot Find Bonus Plan Tag: ") +
                                  QString::number(planTag) + kCrLf +
                                  QStringLiteral("For Company Number: ") +
                                  QString::number(run.header.CONO) + kCrLf +
                                  QStringLiteral("and Job Number: ") + run.header.JOBNO.trimmed() +
                                  kCrLf + kQuit,
                              QStringLiteral("Cannot Find Tag"));
                    return;
                }
                const qint16 workCono = integer(rsBONUSPLANS, QStringLiteral("WKCONO"));
                const QString workJobno = text(rsBONUSPLANS, QStringLiteral("WKJOBNO"));
                g.itemCode = text(rsBONUSPLANS, QStringLiteral("INVCODE")).trimmed();
                BonusPlan plan;
                plan.percent = single(rsBONUSPLANS, QStringLiteral("BPPERCENT"));
                plan.billRate = single(rsBONUSPLANS, QStringLiteral("BPBILLRATE"));
                plan.minPayment = single(rsBONUSPLANS, QStringLiteral("MINPAYMENT"));

                // The wages of the plan period: the employee's cards of the plan's company
                // and job, compared as stored.
                BonusWages wages;
                rsTCLIST.setIndex(QStringLiteral("TCEMPDATE"));
                const vb::Variant tagKey = vb::Variant::fromInteger(tag);
                bool going = true;
                for (QDate day = firstDay; going && day.isValid() && day <= lastDay;
                     day = day.addDays(1)) {
                    const vb::Variant dayKey(day.toString(QStringLiteral("yyyyMMdd")));
                    const KeyList keys = {{tagKey, tcTAGNO}, {dayKey, tcLDATE}};
                    if (vqNotBlank(vqSeek(rsTCLIST, QStringLiteral("TCEMPDATE"), keys))) {
                        while (vqInbounds(rsTCLIST, keys)) {
                            if (integer(rsTCLIST, QStringLiteral("CONO")) == workCono &&
                                text(rsTCLIST, QStringLiteral("JOBNO")) == workJobno) {
                                pcTag = integer(rsTCLIST, QStringLiteral("PCTAG"));
                                ccTag = integer(rsTCLIST, QStringLiteral("CCTAG"));
                                const float payRate = static_cast<float>(zulFindPayRate(
                                    rsCCLIST, rsCCRATES, ccTag,
                                    text(rsTCLIST, QStringLiteral("LDATE")), 0, false));
                                wages.addCard(single(rsTCLIST, QStringLiteral("ST")),
                                              single(rsTCLIST, QStringLiteral("OT")),
                                              single(rsTCLIST, QStringLiteral("DT")),
                                              single(rsTCLIST, QStringLiteral("ADJAMT")), payRate);
                            }
                            rsTCLIST.MoveNext();
                            if (!run.yield()) {
                                going = false;
                                break;
                            }
                        }
                    }
                    if (going && !run.yield())
                        going = false;
                }

                const double amount = bonusBilledAmount(plan, wages.wages());
                if (amount == 0)
                    return;
                g.firstDay = period.first;
                g.lastDay = period.last;

                const std::optional<QString> codes =
                    positionAndClassText(run, rsPCLIST, rsCCLIST, pcTag, ccTag);
                if (!codes)
                    return;
                g.description = *codes;

                g.timeCode = QStringLiteral("TH");
                g.quantity = QStringLiteral("1.000");
                g.unit = QStringLiteral("PU");
                g.rate = bonusAmountText(amount);
                g.costObject = costObject;
                g.networkActivity = activity;
                run.writeLineGroup(g);
                run.addToTotal(amount);
            });
    }
    wksREAD.workspace().Rollback(); // nothing was written in it
    run.bolRunning = false;
}

} // namespace invoicing
