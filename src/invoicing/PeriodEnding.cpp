/*
 * Turns an invoice's billing period into a range of pay-period tags, walks a job's records period
 * by period, and holds shared look-ups for employee-based builders. findPeriodRange maps BEGDATE
 * and ENDDATE to PELIST tags through periodEndingTag. walkPeriodRecords then visits every tag in
 * the range, takes its first and last day from periodDays and hands each matching record to the
 * caller's handler, yielding after each record and each tag. periodEndingTag and periodDays each
 * set PELIST's index themselves. The other helpers seek employees, positions and classes, and ask
 * whether to quit when one is missing.
 */
#include "invoicing/PeriodEnding.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"

#include <QDate>

namespace invoicing {

namespace {

const QString kQuit = QStringLiteral("Quit Processing?");

} // namespace

// Tries the date and the days after it, up to kPeriodEndingSearchDays of them, until one is a
// PELIST key, and answers that record's PETAG. It answers 0 when none matches or the date does not
// parse, so callers read 0 as not found.
qint16 periodEndingTag(dao::Recordset& pelist, const QString& date)
{
    // The date is normalised by vqFormatDate to MM/dd/yyyy; text that does not parse gives an
    // invalid QDate and tag 0.
    const QDate start =
        QDate::fromString(vqFormatDate(date, 0, 0).trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!start.isValid())
        return 0;
    pelist.setIndex(QStringLiteral("PELIST"));
    for (int i = 0; i < kPeriodEndingSearchDays; ++i) {
        // Each candidate day is put back into the index's key form by vqDateToYMD before the seek.
        const QString key =
            vqDateToYMD(start.addDays(i).toString(QStringLiteral("MM/dd/yyyy")), 0, QString());
        pelist.Seek(QStringLiteral("="), {vb::Variant(key)});
        if (!pelist.NoMatch())
            return fieldInteger(pelist, QStringLiteral("PETAG"));
    }
    return 0;
}

std::optional<PeriodRange> findPeriodRange(RunState& run, dao::Recordset& pelist)
{
    // Names the date that failed, clears the continue flag and answers no range.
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

// A tag without a PELIST record keeps the question-mark dates, which then go through vqDateToYMD
// and hyphenDate like real ones.
PeriodDays periodDays(dao::Recordset& pelist, qint16 tag)
{
    QString first = QStringLiteral("?????????");
    QString last = first;
    pelist.setIndex(QStringLiteral("PETAG"));
    pelist.Seek(QStringLiteral("="), {vb::Variant::fromInteger(tag)});
    if (!pelist.NoMatch()) {
        first = fieldText(pelist, QStringLiteral("FBDATE"));
        last = fieldText(pelist, QStringLiteral("FEDATE"));
    }
    return {hyphenDate(vqDateToYMD(first, 0, QString())),
            hyphenDate(vqDateToYMD(last, 0, QString()))};
}

void walkPeriodRecords(RunState& run, dao::Recordset& pelist, dao::Recordset& records,
                       const QString& indexName,
                       const std::function<void(const PeriodDays&)>& handle)
{
    const std::optional<PeriodRange> found = findPeriodRange(run, pelist);
    if (!found)
        return;
    const PeriodRange& range = *found;
    const vb::Variant cono = vb::Variant::fromInteger(run.header.CONO);
    const vb::Variant jobno(run.header.JOBNO);
    // The tags are 16-bit; counting in int lets the last one be 32,767.
    for (int tag = range.first; tag <= range.last; ++tag) {
        // The days are read for every tag before its records are sought, so a period without
        // records still costs a PELIST look-up.
        const PeriodDays days = periodDays(pelist, static_cast<qint16>(tag));
        const vb::Variant petag = vb::Variant::fromInteger(static_cast<qint16>(tag));
        const KeyList keys = {{cono, records.Fields(QStringLiteral("CONO"))},
                              {jobno, records.Fields(QStringLiteral("JOBNO"))},
                              {petag, records.Fields(QStringLiteral("PETAG"))}};
        // vqSeek places records on the first match of company, job and tag through indexName; a
        // blank answer means the period has no records.
        if (vqNotBlank(vqSeek(records, indexName, keys))) {
            // The walk goes on while the current record keeps all three keys. A handler that
            // clears the continue flag ends it at the yield that follows.
            while (vqInbounds(records, keys)) {
                handle(days);
                records.MoveNext();
                if (!run.yield())
                    return;
            }
        }
        // Also yields between tags, so a Cancel is seen during a stretch of periods without
        // records.
        if (!run.yield())
            return;
    }
}

// Employees and periods come from main, positions and classes from codes; a caller may pass the
// same database twice. The indexes are set here, except PELIST's, which its own helpers set on
// each use.
EmployeeTables openEmployeeTables(dao::Database& main, dao::Database& codes)
{
    EmployeeTables t;
    t.employees = main.OpenRecordset(QStringLiteral("EMPLOYEE"));
    t.periods = main.OpenRecordset(QStringLiteral("PELIST"));
    t.positions = codes.OpenRecordset(QStringLiteral("PCLIST"));
    t.classes = codes.OpenRecordset(QStringLiteral("CCLIST"));
    t.employees.setIndex(QStringLiteral("EMPTAGNO"));
    t.positions.setIndex(QStringLiteral("PCTAG"));
    t.classes.setIndex(QStringLiteral("CCTAG"));
    return t;
}

// Counts the non-blank fields DAY1 to DAY7, so the result is 0 to 7; marks in DAY1, DAY3 and DAY5
// give 3.
qint16 daysWorked(const dao::Recordset& rs)
{
    qint16 days = 0;
    for (int d = 1; d <= 7; ++d)
        if (vqNotBlank(fieldText(rs, QStringLiteral("DAY") + QString::number(d))))
            ++days;
    return days;
}

// Fills g's name, first name, middle initial and number only on a match; a miss leaves g as the
// caller had it.
std::optional<EmployeeTags> findEmployee(dao::Recordset& employees, qint16 tag, LineGroup& g)
{
    employees.Seek(QStringLiteral("="), {vb::Variant::fromInteger(tag)});
    if (employees.NoMatch())
        return std::nullopt;
    g.name = fieldText(employees, QStringLiteral("LNAME")).trimmed();
    g.firstName = fieldText(employees, QStringLiteral("FNAME")).trimmed();
    g.middleInitial = fieldText(employees, QStringLiteral("MI")).trimmed();
    g.number = fieldText(employees, QStringLiteral("EMPNO")).trimmed();
    return EmployeeTags{fieldInteger(employees, QStringLiteral("PCTAG")),
                        fieldInteger(employees, QStringLiteral("CCTAG"))};
}

QString missingEmployeeText(qint16 tag)
{
    return QStringLiteral("Cannot Find Employee Tag Number: ") + vqRJustify(tag, 5);
}

// Like findEmployee, but a miss also asks whether to quit, and the answer is left in the continue
// flag.
std::optional<EmployeeTags> findEmployeeOrAskToQuit(RunState& run, dao::Recordset& employees,
                                                    qint16 tag, LineGroup& g)
{
    const std::optional<EmployeeTags> found = findEmployee(employees, tag, g);
    if (!found)
        askToQuit(run, missingEmployeeText(tag) + kCrLf + kQuit, kMissingEmployeeTitle);
    return found;
}

void askToQuitForJobTag(RunState& run, const QString& what, qint32 tag)
{
    askToQuit(run,
              QStringLiteral("Cannot Find ") + what + QStringLiteral(": ") + QString::number(tag) +
                  kCrLf + QStringLiteral("For Company Number: ") +
                  QString::number(run.header.CONO) + kCrLf + QStringLiteral("and Job Number: ") +
                  run.header.JOBNO.trimmed() + kCrLf + kQuit,
              QStringLiteral("Cannot Find Tag"));
}

// Answers "position - class" with both names trimmed, or " - class" when pcTag is 0. Either tag
// missing gives nullopt after the quit question, whatever the answer, so only the continue flag
// tells the caller whether to go on.
std::optional<QString> positionAndClassText(RunState& run, dao::Recordset& pclist,
                                            dao::Recordset& cclist, qint16 pcTag, qint16 ccTag)
{
    QString description;
    if (pcTag != 0) {
        pclist.Seek(QStringLiteral("="), {vb::Variant::fromInteger(pcTag)});
        if (pclist.NoMatch()) {
            askToQuit(run,
                      QStringLiteral("Cannot Find Position Code Tag : ") + QString::number(pcTag) +
                          kCrLf + kQuit,
                      QStringLiteral("Invalid Tag"));
            return std::nullopt;
        }
        description = fieldText(pclist, QStringLiteral("PCNAME")).trimmed();
    }
    cclist.Seek(QStringLiteral("="), {vb::Variant::fromInteger(ccTag)});
    if (cclist.NoMatch()) {
        askToQuit(run,
                  QStringLiteral("Cannot Find Class Code Tag : ") + QString::number(ccTag) +
                      QStringLiteral(" ") + kQuit,
                  QStringLiteral("Invalid Class Code Tag"));
        return std::nullopt;
    }
    return description.trimmed() + QStringLiteral(" - ") +
           fieldText(cclist, QStringLiteral("CCNAME")).trimmed();
}

} // namespace invoicing
