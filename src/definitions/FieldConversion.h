#pragma once
// The value rules of a field whose type changes: what a value of the present
// type becomes in the wanted type, or that it cannot be converted. One pure
// function, so the rules are tested by a table; the field rebuild around it
// reads each record's value null-safely and writes what comes back.
//
// The rules by present type (v the value):
// - Boolean: to a number 1 or 0; to Text "T" or "F".
// - a number: to Boolean v > 0; to Integer v rounded (a half to the even
//   neighbour) when it fits -32768 to 32767, else unconvertible; to another
//   number v converted (Overflow when out of range); to Text its text,
//   right-justified in the wanted size when the present type is Integer.
// - Date: to Text of size 10 or more its short date text, else unconvertible.
// - Text: to Integer its leading number as for numbers (letters read 0); to
//   Long its leading number rounded; to Date the text read as a date and
//   normalised (an unreadable text is an error); to Memo unchanged.
// - any other pair: unconvertible.
// A text longer than the wanted size is an error (3163), as the engine's
// Update would raise.

#include "platform/vb/Variant.h"

namespace definitions {

struct ConvertedValue
{
    bool convertible = false;
    vb::Variant value; // the value in the wanted type when convertible
};

ConvertedValue convertValue(const vb::Variant& value, int presentType, int wantedType,
                            int wantedSize);

} // namespace definitions
