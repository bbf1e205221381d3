#pragma once
// The sample folder's EcoSys data: VORPATH.mdb in the current folder names the
// VOR tool's folder C:\ORVANTA\VOR, whose VORMAIN.mdb lists a few projects, and
// the first job site's settings tie it to one of them, so the EcoSys frame of
// its settings form opens on a chosen project.
//
//   <folder>/VORPATH.mdb                          C:\ORVANTA\VOR
//   <folder>/drive_c/ORVANTA/VOR/VORMAIN.mdb      the projects

#include "SampleBuilder.h"

namespace sample {

void buildSampleVor(const QString& schemaDir, const Layout& layout);

} // namespace sample
