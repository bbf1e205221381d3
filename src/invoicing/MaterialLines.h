#pragma once
// The lines of a materials ("M") or accounts-payable ("A") invoice: one builder for
// both. Every payment of the job site's ZULPYX.MDB that carries the invoice number
// becomes one line group when its purchase order is of the invoice's company and job,
// its service code and requisition item exist, no cost code is non-reimbursable and
// the client codes are found. Priced from QTY and UNITPRICE (divided by the unit
// factor), each rounded half to even; the stored AMOUNT is not used. Yields after each
// payment. Registered for "M" and "A" in StandardBuilders.cpp.

#include "invoicing/LineBuilder.h"

#include <optional>

namespace invoicing {

class MaterialLines : public LineBuilder
{
public:
    QStringList requiredDatabases() const override
    {
        return {QStringLiteral("ZULPYX.MDB"), QStringLiteral("ZULSYS.MDB")};
    }
    void build(RunState& run) override { BuildMaterialLines(run); }
    void BuildMaterialLines(RunState& run);
    // Accounts payable: the same payments, rules, questions and records.
    void BuildPayableLines(RunState& run) { BuildMaterialLines(run); }
};

// The price of one unit after the unit factor ("", "e", "d", "g", "c", "m"); nullopt
// for any other factor (the caller tells the user and keeps the undivided price).
std::optional<double> unitPrice(double unitPrice, const QString& unitFactor);

// The D4 text: VENINV, CHECKNO, CHECKDATE and Desc as stored, joined by blanks, cut to
// 70 characters, trimmed.
QString materialDescription(const QString& venInv, const QString& checkNo, const QString& checkDate,
                            const QString& desc);

} // namespace invoicing
