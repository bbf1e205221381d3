#include "invoicing/PerDiemLines.h"

#include "invoicing/PeriodEnding.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Arithmetic.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"

namespace invoicing {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString text(const dao::Recordset& rs, const QString& field)
{
    return vb::CStr(vqNullCheck(rs.Fields(field)));
}

qint16 integer(const dao::Recordset& rs, const QString& field)
{
    return vb::CInt(vqNullCheck(rs.Fields(field)));
}

bool answeredYes(const QString& prompt, const QString& title)
{
    return vb::MsgBox(prompt, vb::vbCritical + vb::vbYesNo, title) == vb::vbYes;
}

} // namespace

PerDiemPrice pricePerDiem(qint16 days, float rate, qint16 adj, bool credit)
{
    PerDiemPrice p;
    const float base = vb::Round(vb::mulSingle(static_cast<float>(days), rate), 2);
    const float adjustment = adj == 0 ? 0.0f : vb::mulSingle(static_cast<float>(adj), rate);
    if (!credit) {
        p.amount = adjustment > 0 ? vb::addSingle(base, adjustment) : base;
        p.billed = true;
        const qint16 count = adj > 0 ? vb::addInteger(days, adj) : days;
        p.quantity =
            vb::Format(vb::Variant::fromInteger(count), QStringLiteral("##.000")).trimmed();
    } else {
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
    dao::Recordset rsEMPLOYEE = run.dbMAIN.OpenRecordset(QStringLiteral("EMPLOYEE"));
    dao::Recordset rsPELIST = run.dbMAIN.OpenRecordset(QStringLiteral("PELIST"));
    dao::Recordset rsPCLIST = run.dbMAIN.OpenRecordset(QStringLiteral("PCLIST"));
    dao::Recordset rsCCLIST = run.dbMAIN.OpenRecordset(QStringLiteral("CCLIST"));
    const QString serviceNo = run.profile.PDSERVICENO;
    const QString costObject = run.profile.PDCOCODE;
    const QString activity = run.profile.PDNACODE;
    rsPERDIEM.setIndex(QStringLiteral("PDRNAME"));
    rsEMPLOYEE.setIndex(QStringLiteral("EMPTAGNO"));
    rsPCLIST.setIndex(QStringLiteral("PCTAG"));
    rsCCLIST.setIndex(QStringLiteral("CCTAG"));

    const std::optional<PeriodRange> range = findPeriodRange(run, rsPELIST);
    if (range) {
        walkPeriodRecords(
            run, rsPELIST, rsPERDIEM, QStringLiteral("PDRNAME"), *range,
            [&](const PeriodDays& period) {
                run.setCurrentItem(QStringLiteral("Per Diem Item Number: ") +
                                   text(rsPERDIEM, QStringLiteral("PDTAG")).trimmed());
                // A missing employee is billed without names or codes, never with the
                // previous record's.
                LineGroup g;
                qint16 pcTag = 0, ccTag = 0;
                const qint16 tag = integer(rsPERDIEM, QStringLiteral("TAGNO"));
                rsEMPLOYEE.Seek(QStringLiteral("="), {vb::Variant::fromInteger(tag)});
                const bool employeeFound = !rsEMPLOYEE.NoMatch();
                if (employeeFound) {
                    g.name = text(rsEMPLOYEE, QStringLiteral("LNAME")).trimmed();
                    g.firstName = text(rsEMPLOYEE, QStringLiteral("FNAME")).trimmed();
                    g.middleInitial = text(rsEMPLOYEE, QStringLiteral("MI")).trimmed();
                    g.number = text(rsEMPLOYEE, QStringLiteral("EMPNO")).trimmed();
                    pcTag = integer(rsEMPLOYEE, QStringLiteral("PCTAG"));
                    ccTag = integer(rsEMPLOYEE, QStringLiteral("CCTAG"));
                } else {
                    vb::MsgBox(QStringLiteral("Cannot Find Employee Tag Number: ") +
                                   vqRJustify(tag, 5),
                               vb::vbCritical + vb::vbOKOnly, QStringLiteral("Invalid Tag Number"));
                }
                g.firstDay = period.first;
                g.lastDay = period.last;

                qint16 days = 0;
                for (int d = 1; d <= 7; ++d)
                    if (vqNotBlank(text(rsPERDIEM, QStringLiteral("DAY") + QString::number(d))))
                        ++days;
                const float rate =
                    vb::CSng(vqNullCheck(rsPERDIEM.Fields(QStringLiteral("PDBILLRATE"))));
                const qint16 adj = integer(rsPERDIEM, QStringLiteral("ADJ"));
                const PerDiemPrice price = pricePerDiem(days, rate, adj, run.header.CREDIT);
                if (!price.billed)
                    return;

                if (employeeFound) {
                    if (pcTag != 0) {
                        rsPCLIST.Seek(QStringLiteral("="), {vb::Variant::fromInteger(pcTag)});
                        if (!rsPCLIST.NoMatch())
                            g.description = text(rsPCLIST, QStringLiteral("PCNAME")).trimmed();
                        else if (answeredYes(QStringLiteral("Cannot Find Position Code Tag : ") +
                                                 QString::number(pcTag) + kCrLf +
                                                 QStringLiteral("Quit Processing?"),
                                             QStringLiteral("Invalid Position Code Tag")))
                            run.stop();
                    }
                    if (!run.bolContinue)
                        return;
                    rsCCLIST.Seek(QStringLiteral("="), {vb::Variant::fromInteger(ccTag)});
                    if (!rsCCLIST.NoMatch())
                        g.description = g.description.trimmed() + QStringLiteral(" - ") +
                                        text(rsCCLIST, QStringLiteral("CCNAME")).trimmed();
                    else if (answeredYes(QStringLiteral("Cannot Find Class Code Tag : ") +
                                             QString::number(ccTag) +
                                             QStringLiteral(" Quit Processing?"),
                                         QStringLiteral("Invalid Class Code Tag")))
                        run.stop();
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
                run.writeLineGroup(g);
                run.addToTotal(static_cast<double>(price.amount));
            });
    }
    run.bolRunning = false;
}

} // namespace invoicing
