#pragma once
// The pay periods an invoice's billing period covers, the walk over the records of
// the invoice's company and job in those periods, and the look-ups of a record's
// employee and codes. The per diem, camp cost and bonus lines share them.
//
//     EmployeeTables t = openEmployeeTables(run.dbMAIN, run.dbMAIN);
//     walkPeriodRecords(run, t.periods, rsPERDIEM, "PDRNAME",   // message and stop when
//                       [&](const PeriodDays& days) {           // the range is not found
//                           auto employee = findEmployee(t.employees, tag, group);
//                           ... one record ...
//                       });

#include "invoicing/LineBuilder.h"

#include <QString>
#include <functional>
#include <optional>

namespace invoicing {

// How many days from a date the look-up tries: the date itself and the 13 after it.
constexpr int kPeriodEndingSearchDays = 14;

// The tag of the first pay period that ends on `date` (month/day/year) or on one of
// the 13 days after it, in PELIST by its index "PELIST"; 0 when there is none, when
// the period found has tag 0, or when the text is no date.
qint16 periodEndingTag(dao::Recordset& pelist, const QString& date);

struct PeriodRange
{
    qint16 first = 0, last = 0;
};

// The first and the last period of the header's BEGDATE and ENDDATE. When one is not
// found: the message "No Period Ending Found", the continue flag cleared (the invoice
// ends incomplete) and nullopt.
std::optional<PeriodRange> findPeriodRange(RunState& run, dao::Recordset& pelist);

// A period's first and last days as the line groups show them (year-month-day with
// hyphens); a tag PELIST lacks gives blanks in place of the digits.
struct PeriodDays
{
    QString first, last;
};
PeriodDays periodDays(dao::Recordset& pelist, qint16 tag);

// The range of the invoice's periods (findPeriodRange: nothing is walked when it is
// not found), then for each tag of the range in increasing order (none when the last
// is below the first): the records of `records` on `indexName` whose CONO, JOBNO and
// PETAG are the invoice's company, job and the tag, in index order. `handle` bills
// the current record; the walk then moves on, yields, and ends when the continue flag
// is clear; it yields again after each period.
void walkPeriodRecords(RunState& run, dao::Recordset& pelist, dao::Recordset& records,
                       const QString& indexName,
                       const std::function<void(const PeriodDays&)>& handle);

// The tables a record's employee, periods and codes are read from: EMPLOYEE on
// "EMPTAGNO" and PELIST of `main`, PCLIST on "PCTAG" and CCLIST on "CCTAG" of
// `codes` (the job site's alternate rate structure for the bonuses).
struct EmployeeTables
{
    dao::Recordset employees, periods, positions, classes;
};
EmployeeTables openEmployeeTables(dao::Database& main, dao::Database& codes);

// How many of the record's days DAY1 to DAY7 are not blank.
qint16 daysWorked(const dao::Recordset& rs);

// The employee of a tag number, found in EMPLOYEE on its index "EMPTAGNO": his last
// and first name, middle initial and number into the line group, and his position and
// class tags; nullopt (the group untouched) when the table lacks the tag.
struct EmployeeTags
{
    qint16 pcTag = 0, ccTag = 0;
};
std::optional<EmployeeTags> findEmployee(dao::Recordset& employees, qint16 tag, LineGroup& g);
// "Cannot Find Employee Tag Number: " and the tag right-justified in five, titled
// "Invalid Tag Number".
QString missingEmployeeText(qint16 tag);
inline const QString kMissingEmployeeTitle = QStringLiteral("Invalid Tag Number");
// The same, where a missing employee asks whether to quit and bills nothing.
std::optional<EmployeeTags> findEmployeeOrAskToQuit(RunState& run, dao::Recordset& employees,
                                                    qint16 tag, LineGroup& g);

// A tag of the invoice's company and job that the record names and its table lacks
// (a camp cost rate code, a bonus plan): "Cannot Find <what>: <tag>" with the
// company and job, asking whether to quit, titled "Cannot Find Tag".
void askToQuitForJobTag(RunState& run, const QString& what, qint32 tag);

// The line text of a record's position and class codes: "<position> - <class>", the
// position left out when its tag is 0. A tag the tables lack asks "Quit Processing?"
// (Yes stops the run) and answers nullopt: the record is not billed.
std::optional<QString> positionAndClassText(RunState& run, dao::Recordset& pclist,
                                            dao::Recordset& cclist, qint16 pcTag, qint16 ccTag);

} // namespace invoicing
