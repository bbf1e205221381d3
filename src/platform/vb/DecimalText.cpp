/*
 * Produces and rounds decimal digit strings for binary floating values. shortestText yields the
 * shortest digits that read back to the same value. exactText yields either the full binary
 * expansion of a float or a scaled whole number. roundDecimal rounds digit strings to a number of
 * decimals under a half rule, and roundSingle chooses between the shortest and the exact text
 * according to whether the shortest one lies exactly on a half. Results from fromChars and
 * exactText keep the sign apart, give integer digits without leading zeros ("0" when there are
 * none) and drop trailing zeros from the fraction.
 */
#include "platform/vb/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vb::detail {

namespace {

// For example, "-007.250" gives negative, "7" and "25"; "-0.0" keeps its negative flag with "0"
// and an empty fraction.
DecimalText fromChars(const char* first, const char* last)
{
    DecimalText t;
    if (first != last && *first == '-') {
        t.negative = true;
        ++first;
    }
    const std::string s(first, last);
    const auto point = s.find('.');
    std::string ip = point == std::string::npos ? s : s.substr(0, point);
    t.fracDigits = point == std::string::npos ? std::string() : s.substr(point + 1);
    const auto nz = ip.find_first_not_of('0');
    t.intDigits = nz == std::string::npos ? "0" : ip.substr(nz);
    while (!t.fracDigits.empty() && t.fracDigits.back() == '0')
        t.fracDigits.pop_back();
    return t;
}

template <typename F> DecimalText shortestOf(F v)
{
    // Non-finite values give a default-constructed DecimalText.
    if (!std::isfinite(v))
        return {};
    char buf[400];
    // Fixed format without a precision gives the shortest round-trip digits; 400 characters hold
    // any finite double written this way.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc())
        return {};
    return fromChars(buf, r.ptr);
}

} // namespace

bool DecimalText::isZero() const
{
    return intDigits == "0" && fracDigits.find_first_not_of('0') == std::string::npos;
}

DecimalText shortestText(double v)
{
    return shortestOf(v);
}
DecimalText shortestText(float v)
{
    return shortestOf(v);
}

DecimalText exactText(qint64 units, int scale)
{
    DecimalText t;
    t.negative = units < 0;
    // Magnitude as unsigned so the smallest value does not overflow.
    quint64 mag = t.negative ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    std::string digits = std::to_string(mag);
    // This pads so that at least one integer digit remains: units 5 with scale 4 becomes "00005",
    // giving "0" and "0005".
    if (static_cast<int>(digits.size()) <= scale)
        digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
    const auto split = digits.size() - static_cast<size_t>(scale);
    std::string ip = digits.substr(0, split);
    const auto nz = ip.find_first_not_of('0');
    t.intDigits = nz == std::string::npos ? "0" : ip.substr(nz);
    t.fracDigits = digits.substr(split);
    while (!t.fracDigits.empty() && t.fracDigits.back() == '0')
        t.fracDigits.pop_back();
    return t;
}

DecimalText exactText(float v)
{
    if (!std::isfinite(v))
        return {};
    // A float widens to a double exactly. Its 24 significant bits reach down to 2^(e-24)
    // for v = f * 2^e, 0.5 <= f < 1, and the binary fraction 2^-n takes n decimals; the
    // smallest float has 149.
    int e = 0;
    std::frexp(v, &e);
    // For 0.1f, frexp gives e = -3, so 27 decimals are written; large floats such as 1e9f have e >
    // 24, which clamps the count to 0.
    const int decimals = std::clamp(24 - e, 0, 149);
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v),
                                 std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return {};
    return fromChars(buf, r.ptr);
}

DecimalText roundDecimal(const DecimalText& t, int decimals, HalfRule rule)
{
    // All the digits in one string, with a leading zero to take a carry; `keep` of them
    // stay. Rounding to tens and beyond keeps fewer digits than the integer part has.
    std::string all = "0" + t.intDigits + t.fracDigits;
    int intLen = static_cast<int>(t.intDigits.size()) + 1;
    // When the rounding place lies left of every digit, zeros go in front. For "5" with decimals
    // -3, all becomes "0005" with intLen 4 and keep 1, which yields "0".
    if (intLen + decimals < 1) {
        all.insert(0, static_cast<size_t>(1 - (intLen + decimals)), '0');
        intLen = 1 - decimals;
    }
    const auto keep = static_cast<size_t>(intLen + decimals);
    if (all.size() <= keep) {
        all.append(keep - all.size(), '0');
    } else {
        const std::string rest = all.substr(keep);
        all.resize(keep);
        bool up = false;
        if (rest[0] > '5') {
            up = true;
        } else if (rest[0] == '5') {
            const bool exactHalf = rest.find_first_not_of('0', 1) == std::string::npos;
            // Any nonzero digit after the 5 rounds up. An exact half goes up under AwayFromZero;
            // otherwise it goes up only when the last kept digit is odd. For example, 2.5 to 0
            // decimals keeps "02", so it stays 2 under the even rule and becomes 3 away from zero.
            up = !exactHalf || rule == HalfRule::AwayFromZero || (all.back() - '0') % 2 == 1;
        }
        if (up) {
            // The leading zero stops the carry: 9.96 to 1 decimal keeps "099", which carries to
            // "100" and yields "10" and "0".
            size_t i = all.size() - 1; // never past the leading zero
            while (all[i] == '9')
                all[i--] = '0';
            ++all[i];
        }
    }
    DecimalText r;
    r.negative = t.negative;
    std::string ip;
    if (decimals >= 0) {
        ip = all.substr(0, static_cast<size_t>(intLen));
        // With decimals >= 0 the fraction keeps exactly `decimals` digits, trailing zeros
        // included, unlike fromChars.
        r.fracDigits = all.substr(static_cast<size_t>(intLen));
    } else {
        // Dropped places come back as zeros: 1250 to -2 keeps "012", an exact half after an even
        // digit, giving 1200.
        ip = all + std::string(static_cast<size_t>(-decimals), '0');
    }
    const auto nz = ip.find_first_not_of('0');
    r.intDigits = nz == std::string::npos ? "0" : ip.substr(nz);
    return r;
}

namespace {

// Whether the digits beyond `decimals` are exactly half a unit of the last kept one.
bool dropsAHalf(const DecimalText& t, int decimals)
{
    std::string dropped;
    if (decimals >= 0) {
        if (t.fracDigits.size() > static_cast<size_t>(decimals))
            dropped = t.fracDigits.substr(static_cast<size_t>(decimals));
    } else {
        const auto n = static_cast<size_t>(-decimals);
        dropped = t.intDigits.size() >= n ? t.intDigits.substr(t.intDigits.size() - n)
                                          : std::string(n - t.intDigits.size(), '0') + t.intDigits;
        dropped += t.fracDigits;
    }
    const auto last = dropped.find_last_not_of('0');
    // The dropped digits must be a 5 followed only by zeros: for "2.675" at 2 decimals the dropped
    // part is "5".
    return last != std::string::npos && dropped.compare(0, last + 1, "5") == 0;
}

} // namespace

DecimalText roundSingle(float v, int decimals, HalfRule rule)
{
    const DecimalText shortest = shortestText(v);
    // A value whose shortest digits end exactly on a half is rounded from those digits rather than
    // from its longer binary expansion, so the tie rule applies to what is written.
    if (dropsAHalf(shortest, decimals))
        return roundDecimal(shortest, decimals, rule);
    return roundDecimal(exactText(v), decimals, rule);
}

DecimalText roundSingleSignificant(float v, int digits, HalfRule rule)
{
    const DecimalText shortest = shortestText(v);
    if (shortest.isZero())
        return shortest;
    // This is the power of ten of the first significant digit: 123.4 gives 2, and 0.0045 (fraction
    // "0045") gives -3. Two significant digits of 123.4 then mean -1 decimals, giving 120.
    int leading = static_cast<int>(shortest.intDigits.size()) - 1; // 0 for the units
    if (shortest.intDigits == "0")
        leading = -static_cast<int>(shortest.fracDigits.find_first_not_of('0')) - 1;
    return roundSingle(v, digits - 1 - leading, rule);
}

double toDouble(const DecimalText& t)
{
    std::string s = (t.negative ? "-" : "") + t.intDigits;
    if (!t.fracDigits.empty())
        s += "." + t.fracDigits;
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

} // namespace vb::detail
