#include "platform/vb/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vb::detail {

namespace {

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
    if (!std::isfinite(v))
        return {};
    char buf[400];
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

DecimalText roundDecimal(const DecimalText& t, int decimals, HalfRule rule)
{
    DecimalText r = t;
    if (decimals < 0)
        decimals = 0;
    const auto keep = static_cast<size_t>(decimals);
    if (r.fracDigits.size() <= keep) {
        r.fracDigits.append(keep - r.fracDigits.size(), '0');
        return r;
    }
    const std::string rest = r.fracDigits.substr(keep);
    r.fracDigits.resize(keep);
    bool up = false;
    if (rest[0] > '5') {
        up = true;
    } else if (rest[0] == '5') {
        const bool exactHalf = rest.find_first_not_of('0', 1) == std::string::npos;
        if (!exactHalf || rule == HalfRule::AwayFromZero) {
            up = true;
        } else {
            const char last = keep > 0 ? r.fracDigits.back() : r.intDigits.back();
            up = (last - '0') % 2 == 1;
        }
    }
    if (up) {
        std::string all = r.intDigits + r.fracDigits;
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<size_t>(i)] == '9') {
            all[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0)
            ++all[static_cast<size_t>(i)];
        else
            all.insert(all.begin(), '1');
        const auto intLen = all.size() - keep;
        r.intDigits = all.substr(0, intLen);
        r.fracDigits = all.substr(intLen);
        const auto nz = r.intDigits.find_first_not_of('0');
        r.intDigits = nz == std::string::npos ? "0" : r.intDigits.substr(nz);
    }
    return r;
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
