#include "invoicing/PeriodEnding.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"

#include <QDate>

namespace invoicing {

qint16 periodEndingTag(dao::Recordset& pelist, const QString& date)
{
    const QDate start =
        QDate::fromString(vqFormatDate(date, 0, 0).trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!start.isValid())
        return 0;
    pelist.setIndex(QStringLiteral("PELIST"));
    for (int i = 0; i < kPeriodEndingSearchDays; ++i) {
        const QString key =
            vqDateToYMD(start.addDays(i).toString(QStringLiteral("MM/dd/yyyy")), 0, QString());
        pelist.Seek(QStringLiteral("="), {vb::Variant(key)});
        if (!pelist.NoMatch())
            return vb::CInt(vqNullCheck(pelist.Fields(QStringLiteral("PETAG"))));
    }
    return 0;
}

std::optional<PeriodRange> findPeriodRange(RunState& run, dao::Recordset& pelist)
{
    const auto notFound = [&run](const QString& which, const QString& date) {
        vb::MsgBox(QStringLiteral("Cannot Find a P/E Date for ") + which +
                       QStringLiteral(" Date: ") + date.trimmed(),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("No Period Ending Found"));
        // An invoice without the lines of its period must not look complete.
        run.stop();
        return std::nullopt;
    };
    PeriodRange range;
    range.first = periodEndingTag(pelist, run.header.BEGDATE);
    if (range.first == 0)
        return notFound(QStringLiteral("Beginning"), run.header.BEGDATE);
    range.last = periodEndingTag(pelist, run.header.ENDDATE);
    if (range.last == 0)
        return notFound(QStringLiteral("Ending"), run.header.ENDDATE);
    return range;
}

PeriodDays periodDays(dao::Recordset& pelist, qint16 tag)
{
    QString first = QStringLiteral("?????????");
    QString last = first;
    pelist.setIndex(QStringLiteral("PETAG"));
    pelist.Seek(QStringLiteral("="), {vb::Variant::fromInteger(tag)});
    if (!pelist.NoMatch()) {
        first = vb::CStr(vqNullCheck(pelist.Fields(QStringLiteral("FBDATE"))));
        last = vb::CStr(vqNullCheck(pelist.Fields(QStringLiteral("FEDATE"))));
    }
    return {hyphenDate(vqDateToYMD(first, 0, QString())),
            hyphenDate(vqDateToYMD(last, 0, QString()))};
}

void walkPeriodRecords(RunState& run, dao::Recordset& pelist, dao::Recordset& records,
                       const QString& indexName, const PeriodRange& range,
                       const std::function<void(const PeriodDays&)>& handle)
{
    const vb::Variant cono = vb::Variant::fromInteger(run.header.CONO);
    const vb::Variant jobno(run.header.JOBNO);
    // The tags are 16-bit; counting in int lets the last one be 32,767.
    for (int tag = range.first; tag <= range.last; ++tag) {
        const PeriodDays days = periodDays(pelist, static_cast<qint16>(tag));
        const vb::Variant petag = vb::Variant::fromInteger(static_cast<qint16>(tag));
        const KeyList keys = {{cono, records.Fields(QStringLiteral("CONO"))},
                              {jobno, records.Fields(QStringLiteral("JOBNO"))},
                              {petag, records.Fields(QStringLiteral("PETAG"))}};
        if (vqNotBlank(vqSeek(records, indexName, keys))) {
            while (vqInbounds(records, keys)) {
                handle(days);
                records.MoveNext();
                if (!run.yield())
                    return;
            }
        }
        if (!run.yield())
            return;
    }
}

std::optional<QString> positionAndClassText(RunState& run, dao::Recordset& pclist,
                                            dao::Recordset& cclist, qint16 pcTag, qint16 ccTag)
{
    const QString crLf = QStringLiteral("\r\n");
    const QString quit = QStringLiteral("Quit Processing?");
    auto askToQuit = [&run](const QString& prompt, const QString& title) {
        if (vb::MsgBox(prompt, vb::vbCritical + vb::vbYesNo, title) == vb::vbYes)
            run.stop();
    };
    QString description;
    if (pcTag != 0) {
        pclist.Seek(QStringLiteral("="), {vb::Variant::fromInteger(pcTag)});
        if (pclist.NoMatch()) {
            askToQuit(QStringLiteral("Cannot Find Position Code Tag : ") + QString::number(pcTag) +
                          crLf + quit,
                      QStringLiteral("Invalid Tag"));
            return std::nullopt;
        }
        description = vb::CStr(vqNullCheck(pclist.Fields(QStringLiteral("PCNAME")))).trimmed();
    }
    cclist.Seek(QStringLiteral("="), {vb::Variant::fromInteger(ccTag)});
    if (cclist.NoMatch()) {
        askToQuit(QStringLiteral("Cannot Find Class Code Tag : ") + QString::number(ccTag) +
                      QStringLiteral(" ") + quit,
                  QStringLiteral("Invalid Class Code Tag"));
        return std::nullopt;
    }
    return description.trimmed() + QStringLiteral(" - ") +
           vb::CStr(vqNullCheck(cclist.Fields(QStringLiteral("CCNAME")))).trimmed();
}

} // namespace invoicing
