#pragma once
// The sample folder's job profiles: one for every job of a job site, so that
// an invoice of any type can be created for any of its jobs.

#include "SampleBuilder.h"

namespace sample {

// Adds the profiles of `site`'s jobs (read from its MAIN.mdb, which must be
// built) to the data folder's ZULQOX.MDB, with tags from its QOXTAGS counter,
// which then names the next free tag.
void buildJobProfiles(const Layout& layout, const JobSite& site);

} // namespace sample
