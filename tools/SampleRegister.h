#pragma once
// The sample folder's invoice headers (INVLIST of the data folder's ZULQOX.MDB).

#include "SampleBuilder.h"

namespace sample {

// Adds a dozen headers of several types on the sample's job sites, companies
// and jobs, and moves the invoice-header tag counter past them.
void buildSampleRegister(const Layout& layout);

} // namespace sample
