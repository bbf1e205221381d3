#pragma once
// Decimal digits of a binary floating-point value, for the roundings of Format,
// Round and CCur. A value is read as the shortest decimal text that gives it back at
// its own precision (a float as a float, a double as a double); whether a value is
// "an exact half" is decided on that text, not on the binary value.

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

// Rounds to `decimals` fractional digits (exactly that many afterwards).
DecimalText roundDecimal(const DecimalText& t, int decimals, HalfRule rule);

double toDouble(const DecimalText& t);

} // namespace vb::detail
