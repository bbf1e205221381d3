#pragma once
// A month of job-site records for the sample folder: January 2024 on the first
// job site's first job (company 1), enough to create one invoice of every type.

#include "SampleBuilder.h"

namespace sample {

// Adds to the built sample in `l`: the crew, time cards, per diem, camp costs,
// bonuses and the look-up table in the site's MAIN.mdb; ZULPYX.MDB and
// ZULJEV.MDB beside it; lump-sum items, a job profile and one invoice header per
// type in the data folder.
void buildJobSiteMonth(const Layout& l, const QString& schemaDir);

} // namespace sample
