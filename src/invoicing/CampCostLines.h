#pragma once
// The line groups of a camp cost invoice (type "C"): one per camp cost record of the
// invoice's company and job in the pay periods of its billing period that has an
// amount and whose employee, camp rate code, position and class are all found.

#include "invoicing/LineBuilder.h"

#include <QString>

namespace invoicing {

struct CampCostPrice
{
    float amount = 0; // days times rate in single precision, cents, halves to even
    QString quantity; // D2 field 5: the days
    QString rate;     // D2 field 7: the rate itself, never the amount per day
};

CampCostPrice priceCampCost(qint16 days, float rate);

class CampCostLines : public LineBuilder
{
public:
    void build(RunState& run) override;
};

} // namespace invoicing
