/*
 * Builds the refusals: the constructor records a refused character, tooLong records a length
 * refusal, and check scans a record and throws for its first refused field.
 */
#include "invoicing/UnsafeValueError.h"

namespace invoicing {

UnsafeValueError::UnsafeValueError(const QString& record, const QString& field,
                                   const QString& value, char32_t character)
    : std::runtime_error("unsafe value"), record(record), field(field), value(value),
      character(character)
{
}

UnsafeValueError UnsafeValueError::tooLong(const QString& record, const QString& field,
                                           const QString& value, int fieldSize)
{
    // Character 0 together with a non-zero fieldSize is what leads unsafeValueText to give the
    // length message.
    UnsafeValueError e(record, field, value, 0);
    e.fieldSize = fieldSize;
    return e;
}

void UnsafeValueError::check(const Record& r)
{
    if (auto bad = r.unsafeField()) {
        const QString& value = r.values.at(*bad);
        // The character reported is the one unsafeCharacter finds in the field that unsafeField
        // flagged.
        throw UnsafeValueError(r.tag, r.names.value(*bad), value, *unsafeCharacter(value));
    }
}

} // namespace invoicing
