#pragma once
// Format with digit patterns and date patterns, and Round.
//
// Exact halves. A Double is first written as the shortest decimal text that reads back
// as the same Double; the rounding then works on that text. A Single is rounded by one
// rule, the same in Format, Round, CCur and CStr: when the digits of its shortest text
// beyond the kept ones are exactly a half ("5" and nothing after it), that text is
// rounded, so the Single 2.675, whose binary value lies just below 2.675, counts as the
// exact half 2.675: Format gives 2.68 with "#.00" and Round(2.625f, 2) gives 2.62. Every
// other Single is rounded from its exact binary value: the Single nearest 1,234,567.89
// is 1,234,567.875 (shortest text 1234567.9) and formats as 1,234,567.88, never .90.
// So no caller widens a Single to a Double to format it. Currency and whole numbers are
// exact already.
//
// Format rounds an exact half away from zero (0.125 with "#.00" gives .13, -0.125 gives
// -.13); Round sends it to the even digit (2.625 -> 2.62, 0.375 -> 0.38, -2.5 -> -2).

#include "platform/vb/Variant.h"

#include <QString>
#include <concepts>

namespace vb {

// Digit patterns:
//   "0"  a digit, always shown (leading zeros pad the integer part, trailing zeros the
//        decimals);
//   "#"  a digit shown only when significant: no integer digit for a value below one
//        ("#.00" with 0.5 gives ".50"), no trailing decimal zero;
//   "."  the decimal point, always shown when the pattern has one; the value is rounded
//        to as many decimals as there are placeholders after it;
//   ","  among the integer placeholders: group the thousands with ",".
// The integer digits are always shown in full; a negative value gets "-" in front of
// the whole result, unless it rounds to zero. Other characters are copied; "\" copies
// the next character, and text in double quotes is copied as it stands.
//
// Date patterns (a pattern with d, m, y, h, n, s or AM/PM): d dd ddd dddd, m mm mmm
// mmmm (minutes right after an hour), yy yyyy, h hh, n nn, s ss, AM/PM am/pm A/P a/p
// (switching the hours to 12), and "/" ":" and other characters copied.
//
// An empty pattern gives the value as CStr does. Null formats as "". A text that is no
// number is returned unchanged by a digit pattern.
QString Format(const Variant& value, const QString& pattern = QString());

// Round to `decimals` places (0 or more), an exact half to the even digit; the result
// keeps the value's type. Negative decimals raise "Invalid procedure call" (5).
double Round(double value, int decimals = 0);
float Round(float value, int decimals = 0);
Variant Round(const Variant& value, int decimals = 0);
template <std::integral T> T Round(T value, int decimals = 0)
{
    if (decimals < 0)
        raise(errInvalidProcedureCall);
    return value;
}

} // namespace vb
