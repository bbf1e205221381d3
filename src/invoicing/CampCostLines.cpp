#include "invoicing/CampCostLines.h"

#include "invoicing/PeriodEnding.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Arithmetic.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"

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

// Asks whether to quit after a failed look-up; the record is not billed either way.
void askToQuit(RunState& run, const QString& prompt, const QString& title)
{
    if (vb::MsgBox(prompt, vb::vbCritical + vb::vbYesNo, title) == vb::vbYes)
        run.stop();
}

} // namespace

CampCostPrice priceCampCost(qint16 days, float rate)
{
    CampCostPrice p;
    p.amount = vb::Round(vb::mulSingle(static_cast<float>(days), rate), 2);
    p.quantity = vb::Format(vb::Variant::fromInteger(days), QStringLiteral("##.000")).trimmed();
    p.rate = vb::Format(vb::Variant::fromSingle(rate), QStringLiteral("#####.00")).trimmed();
    return p;
}

void CampCostLines::build(RunState& run)
{
    dao::Recordset rsCAMPCOST = run.dbMAIN.OpenRecordset(QStringLiteral("CAMPCOST"));
    dao::Recordset rsCAMPRATES = run.dbMAIN.OpenRecordset(QStringLiteral("CAMPRATES"));
    dao::Recordset rsEMPLOYEE = run.dbMAIN.OpenRecordset(QStringLiteral("EMPLOYEE"));
    dao::Recordset rsPELIST = run.dbMAIN.OpenRecordset(QStringLiteral("PELIST"));
    dao::Recordset rsPCLIST = run.dbMAIN.OpenRecordset(QStringLiteral("PCLIST"));
    dao::Recordset rsCCLIST = run.dbMAIN.OpenRecordset(QStringLiteral("CCLIST"));
    const QString costObject = run.profile.CCCOCODE;
    const QString activity = run.profile.CCNACODE;
    rsCAMPCOST.setIndex(QStringLiteral("CCRNAME"));
    rsCAMPRATES.setIndex(QStringLiteral("CRTAG"));
    rsEMPLOYEE.setIndex(QStringLiteral("EMPTAGNO"));
    rsPCLIST.setIndex(QStringLiteral("PCTAG"));
    rsCCLIST.setIndex(QStringLiteral("CCTAG"));

    const std::optional<PeriodRange> range = findPeriodRange(run, rsPELIST);
    if (range) {
        walkPeriodRecords(
            run, rsPELIST, rsCAMPCOST, QStringLiteral("CCRNAME"), *range,
            [&](const PeriodDays& period) {
                run.setCurrentItem(QStringLiteral("Camp Cost Item Number: ") +
                                   text(rsCAMPCOST, QStringLiteral("CMPTAG")).trimmed());
                LineGroup g;
                const qint16 tag = integer(rsCAMPCOST, QStringLiteral("TAGNO"));
                const qint32 rateTag =
                    vb::CLng(vqNullCheck(rsCAMPCOST.Fields(QStringLiteral("CRTAG"))));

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
                const qint16 pcTag = integer(rsEMPLOYEE, QStringLiteral("PCTAG"));
                const qint16 ccTag = integer(rsEMPLOYEE, QStringLiteral("CCTAG"));

                rsCAMPRATES.Seek(QStringLiteral("="), {vb::Variant::fromLong(rateTag)});
                if (rsCAMPRATES.NoMatch()) {
                    askToQuit(run,
                              QStringLiteral("Cannot Find Camp Cost Rate Code Tag: ") +
                                  QString::number(rateTag) + kCrLf +
                                  QStringLiteral("For Company Number: ") +
                                  QString::number(run.header.CONO) + kCrLf +
                                  QStringLiteral("and Job Number: ") + run.header.JOBNO.trimmed() +
                                  kCrLf + kQuit,
                              QStringLiteral("Cannot Find Tag"));
                    return;
                }
                g.itemCode = text(rsCAMPRATES, QStringLiteral("INVCODE")).trimmed();
                g.unit = text(rsCAMPRATES, QStringLiteral("UOM")).trimmed();
                g.firstDay = period.first;
                g.lastDay = period.last;

                qint16 days = 0;
                for (int d = 1; d <= 7; ++d)
                    if (vqNotBlank(text(rsCAMPCOST, QStringLiteral("DAY") + QString::number(d))))
                        ++days;
                const float rate =
                    vb::CSng(vqNullCheck(rsCAMPCOST.Fields(QStringLiteral("CMPBILLRATE"))));
                const CampCostPrice price = priceCampCost(days, rate);
                if (price.amount == 0)
                    return;

                const std::optional<QString> codes =
                    positionAndClassText(run, rsPCLIST, rsCCLIST, pcTag, ccTag);
                if (!codes)
                    return;
                g.description = *codes;

                g.timeCode = QStringLiteral("TH");
                g.quantity = price.quantity;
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
