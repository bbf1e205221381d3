#pragma once
// The line groups of an equipment invoice (type "E"): day by day over the billing
// period, each equipment time row of the invoice's company and job (ZULJEV.MDB) whose
// cost codes are reimbursable, whose client codes, equipment, category, subcategory,
// rate code and rate are found, and whose rate and hours are not zero. The rate is the
// subcategory's hourly rate under the row's rate code as dated changes left it on the
// row's day.

#include "invoicing/LineBuilder.h"

#include <QString>

namespace invoicing {

struct EquipmentPrice
{
    QString rate;  // D2 field 7: the rate with two decimals
    QString hours; // D2 field 5: the hours with one decimal
    double amount; // the stored hours times the two-decimal rate, taken to cents
};

EquipmentPrice priceEquipment(float hours, float rate);

class EquipmentLines : public LineBuilder
{
public:
    QStringList requiredDatabases() const override
    {
        return {QStringLiteral("ZULJEV.MDB"), QStringLiteral("ZULSYS.MDB")};
    }
    void build(RunState& run) override;
};

} // namespace invoicing
