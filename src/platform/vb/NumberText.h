#pragma once
// Reading numbers from texts, independent of the process locale ("." is the point).

#include <QString>

namespace vb::detail {

enum class NumberTextResult { Ok, NotANumber, Overflow };

// The whole text as a number, as the conversions coerce texts: blanks around it, a
// sign, digits that "," may group, a ".", an exponent with E or D; or &H/&O.
NumberTextResult parseNumberText(const QString& text, double* value);

// Val's reading of the number at the start of a text (Overflow raises error 6).
double leadingNumber(const QString& text);

} // namespace vb::detail
