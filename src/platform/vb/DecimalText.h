#pragma once
// Decimal digits of a binary floating-point value, for the roundings of Format,
// Round, CCur and CStr.
//
// A Double is read as the shortest decimal text that gives it back as a Double;
// whether it is "an exact half" is decided on that text, not on the binary value.
//
// A Single is rounded by one rule wherever it is rounded (roundSingle): when the digits
// of its shortest text beyond the kept ones are exactly a half ("5" and nothing after
// it), that text is rounded, so the Single 2.675 (binary value just below) is the half
// 2.675; every other Single is rounded from its exact binary value, so 1,234,567.875
// (typed 1,234,567.89; shortest text 1234567.9) gives .88 and not .90.

#include <QString>
#include <string>

namespace vb::detail {

struct DecimalText
{
    bool negative = false;
    std::string intDigits = "0"; // no leading zeros, "0" for none
    std::string fracDigits;      // as many as the value needs (or as rounded to)

    bool isZero() const;
};

enum class HalfRule { AwayFromZero, ToEven };

DecimalText shortestText(double v);
DecimalText shortestText(float v);
DecimalText exactText(qint64 units, int scale); // units * 10^-scale
DecimalText exactText(float v);                 // every digit of the binary value

// Rounds to `decimals` fractional digits (exactly that many afterwards); a negative
// count rounds to tens, hundreds ... and leaves no fractional digit.
DecimalText roundDecimal(const DecimalText& t, int decimals, HalfRule rule);

// A Single rounded to `decimals` by the rule above, halves by `rule`.
DecimalText roundSingle(float v, int decimals, HalfRule rule);

// A Single rounded by the same rule to `digits` significant digits, counted from the
// first significant digit of its shortest text.
DecimalText roundSingleSignificant(float v, int digits, HalfRule rule);

double toDouble(const DecimalText& t);

} // namespace vb::detail
