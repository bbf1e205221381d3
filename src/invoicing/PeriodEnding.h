#pragma once
// The pay periods an invoice's billing period covers, and the walk over the records
// of the invoice's company and job in those periods. The per diem, camp cost and bonus
// lines share them.
//
//     dao::Recordset pelist = run.dbMAIN.OpenRecordset("PELIST");
//     auto range = findPeriodRange(run, pelist);   // message and stop when not found
//     if (!range) return;
//     walkPeriodRecords(run, pelist, rsPERDIEM, "PDRNAME", *range,
//                       [&](const PeriodDays& days) { ... one record ... });

#include "invoicing/InvoiceRun.h"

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

// For each tag of the range in increasing order (none when the last is below the
// first): the records of `records` on `indexName` whose CONO, JOBNO and PETAG are the
// invoice's company, job and the tag, in index order. `handle` bills the current
// record; the walk then moves on, yields, and ends when the continue flag is clear;
// it yields again after each period.
void walkPeriodRecords(RunState& run, dao::Recordset& pelist, dao::Recordset& records,
                       const QString& indexName, const PeriodRange& range,
                       const std::function<void(const PeriodDays&)>& handle);

// The line text of a record's position and class codes: "<position> - <class>", the
// position left out when its tag is 0. A tag the tables lack asks "Quit Processing?"
// (Yes stops the run) and answers nullopt: the record is not billed.
std::optional<QString> positionAndClassText(RunState& run, dao::Recordset& pclist,
                                            dao::Recordset& cclist, qint16 pcTag, qint16 ccTag);

} // namespace invoicing
