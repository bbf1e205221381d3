#pragma once
// The lump-sum items of the sample folder.

#include "SampleBuilder.h"

namespace sample {

// Adds to the built sample in `l`: the lump-sum window's setting (it opens on
// the first job site) and a week of daily lump-sum items, as the clone writes
// them, for the lump-sum invoice "NF-2402-S" of the company/job pair the user
// settings remember for the first job site, with that job's first cost codes.
void buildLumpSums(const Layout& l);

} // namespace sample
