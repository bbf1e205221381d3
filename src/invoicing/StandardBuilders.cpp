/*
 * Registers one factory per invoice type letter. Each call of a factory makes a new builder
 * object, so one builder's state is never shared with another builder made later.
 */
#include "invoicing/BonusLines.h"
#include "invoicing/BuilderRegistry.h"
#include "invoicing/CampCostLines.h"
#include "invoicing/EquipmentLines.h"
#include "invoicing/LaborLines.h"
#include "invoicing/LumpSumLines.h"
#include "invoicing/MaterialLines.h"
#include "invoicing/PerDiemLines.h"

namespace invoicing {

// Every line builder of the program, by invoice type letter. A letter without a line
// here bills nothing.
void addStandardBuilders(LineBuilderRegistry& registry)
{
    registry.add(QLatin1Char('P'), [] { return std::make_unique<PerDiemLines>(); });
    registry.add(QLatin1Char('C'), [] { return std::make_unique<CampCostLines>(); });
    registry.add(QLatin1Char('B'), [] { return std::make_unique<BonusLines>(); });
    registry.add(QLatin1Char('E'), [] { return std::make_unique<EquipmentLines>(); });
    registry.add(QLatin1Char('L'), [] { return std::make_unique<LaborLines>(); });
    registry.add(QLatin1Char('S'), [] { return std::make_unique<LumpSumLines>(); });
    registry.add(QLatin1Char('M'), [] { return std::make_unique<MaterialLines>(); });
    // The "A" type is billed by the same builder as "M".
    registry.add(QLatin1Char('A'), [] { return std::make_unique<MaterialLines>(); });
}

} // namespace invoicing
