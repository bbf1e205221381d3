#include "invoicing/InvoiceRun.h"
#include "invoicing/LumpSumLines.h"
#include "invoicing/MaterialLines.h"
#include "invoicing/LaborLines.h"

namespace invoicing {

// Every line builder of the program, by invoice type letter. A letter without a line
// here bills nothing.
void addStandardBuilders(LineBuilderRegistry& registry)
{
    (void)registry;
    registry.add(QLatin1Char('S'), [] { return std::make_unique<LumpSumLines>(); });
    registry.add(QLatin1Char('M'), [] { return std::make_unique<MaterialLines>(); });
    registry.add(QLatin1Char('A'), [] { return std::make_unique<MaterialLines>(); });
    registry.add(QLatin1Char('L'), [] { return std::make_unique<LaborLines>(); });
}

} // namespace invoicing
