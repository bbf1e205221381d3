#pragma once
// The refusal of a value the invoice file cannot carry (InvoiceRecords.h says which),
// and of a client code too long for its look-up table. A refused value is never
// cleaned or replaced: the run tells the user which record, field and value it was.

#include "invoicing/InvoiceRecords.h"

#include <QString>
#include <stdexcept>

namespace invoicing {

// Thrown by the record writers for a value the file cannot carry, and by the
// client-code look-up for an answer its table cannot keep.
class UnsafeValueError : public std::runtime_error
{
public:
    // A value holding `character`.
    UnsafeValueError(const QString& record, const QString& field, const QString& value,
                     char32_t character);
    // A value longer than the look-up table's field of `fieldSize` characters.
    static UnsafeValueError tooLong(const QString& record, const QString& field,
                                    const QString& value, int fieldSize);
    // The first refused field of the record, or nothing when every value is safe.
    static void check(const Record& record);
    QString record, field, value;
    char32_t character;
    int fieldSize = 0; // not 0: refused for its length, not for a character
};

} // namespace invoicing
