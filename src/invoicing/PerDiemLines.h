#pragma once
// The line groups of a per diem invoice (type "P"): one per per diem record of the
// invoice's company and job in the pay periods of its billing period, priced from
// the record's marked days, its bill rate and its adjustment in days.

#include "invoicing/LineBuilder.h"

#include <QString>

namespace invoicing {

// How one per diem record is billed.
struct PerDiemPrice
{
    bool billed = false;
    float amount = 0; // single precision, as the running total adds it
    QString quantity; // D2 field 5
    QString rate;     // D2 field 7
};

// `days` marked days at `rate` a day with an adjustment of `adj` days. The days are
// priced in single precision and rounded to cents, halves to even; the adjustment is
// not rounded. A normal invoice adds a positive adjustment and bills every record; a
// credit invoice bills the negative adjustment, or else the days, and only what is
// below zero.
PerDiemPrice pricePerDiem(qint16 days, float rate, qint16 adj, bool credit);

class PerDiemLines : public LineBuilder
{
public:
    void build(RunState& run) override;
};

} // namespace invoicing
