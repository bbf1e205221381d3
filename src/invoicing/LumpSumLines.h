#pragma once
// The lines of a lump-sum invoice ("S"): every LUMPSUM item of the program's own
// database that carries the invoice's job site, company, job and invoice number, as
// one line group each (quantity 1.000, the item's amount as the rate). The builder
// never yields, so Cancel cannot interrupt it; only the client-code questions can
// end it early. Registered for "S" in StandardBuilders.cpp.

#include "invoicing/LineBuilder.h"

namespace invoicing {

class LumpSumLines : public LineBuilder
{
public:
    QStringList requiredDatabases() const override { return {QStringLiteral("ZULSYS.MDB")}; }
    void build(RunState& run) override { BuildLumpSumLines(run); }
    void BuildLumpSumLines(RunState& run);
};

} // namespace invoicing
