#pragma once
// The line groups of a bonus invoice (type "B"): for each bonus record of the
// invoice's company and job in the pay periods of its billing period, the employee's
// wages over the plan's own period (the time cards of the plan's company and job),
// the plan's percentage of them but at least its minimum payment, marked up by the
// plan's bill rate; one unit of "PU" at that amount when it is not zero.

#include "invoicing/LineBuilder.h"

#include <QString>

namespace invoicing {

// The wages of one plan period, summed card by card.
struct BonusWages
{
    double straightTime = 0, overtime = 0, doubleTime = 0, adjustments = 0;

    // One counted card at the class code's pay rate (held in single precision): each
    // kind of hours priced in double precision and rounded to cents, halves to even.
    void addCard(float st, float ot, float dt, float adjAmount, float payRate);
    double wages() const { return overtime + straightTime + doubleTime + adjustments; }
};

// The plan's percentages and minimum, as stored (single precision).
struct BonusPlan
{
    float percent = 0, billRate = 0, minPayment = 0;
};

// The billed amount of the wages: the percentage, at least the minimum payment
// (also for no wages or negative ones), plus the markup. Not rounded.
double bonusBilledAmount(const BonusPlan& plan, double wages);

// The amount as D2 shows it ("############.00", trimmed).
QString bonusAmountText(double amount);

class BonusLines : public LineBuilder
{
public:
    void build(RunState& run) override;
};

} // namespace invoicing
