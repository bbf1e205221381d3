#pragma once
// The sample's definitions database (ZULDEF.mdb in the working folder) and the
// master copies of its databases (C:\ORVANTA\MASTERS), both from schema/.

#include "SampleBuilder.h"

namespace sample {

// DATABASES names every database of schema/ that the program or its job sites
// keep, where it lives and who uses it; NEWDEF and NEWINDEXES hold the wanted
// definitions read back from the master copies, as a refresh would take them.
void buildDefinitions(const QString& schemaDir, const Layout& layout);

} // namespace sample
