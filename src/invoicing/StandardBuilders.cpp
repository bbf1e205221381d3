#include "invoicing/InvoiceRun.h"

namespace invoicing {

// Every line builder of the program, by invoice type letter. A letter without a line
// here bills nothing.
void addStandardBuilders(LineBuilderRegistry& registry)
{
    (void)registry;
}

} // namespace invoicing
