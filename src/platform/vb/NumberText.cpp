/*
 * parseNumberText checks the whole text against its grammar, building a plain decimal text with
 * the commas dropped and D exponents rewritten as "e". leadingNumber reads only a leading prefix
 * for Val. Both hand &H and &O texts to radixNumber and the decimal text to decimalValue, which
 * uses from_chars and tells overflow from underflow itself.
 */
#include "platform/vb/NumberText.h"

#include "platform/vb/Variant.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vb::detail {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads "&H..." or "&O..." starting at s[0] == '&'. Reads as many digits as there are
// (all of them when `whole`); false when none. Up to 16 bits the value is a signed
// Integer, up to 32 bits a signed Long, as the run time types such literals.
NumberTextResult radixNumber(const std::string& s, bool whole, double* value)
{
    // After "&", "H" selects base 16; "O" or anything else selects base 8, so "&17" is octal.
    size_t i = 1;
    int base = 8;
    if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) {
        base = 16;
        ++i;
    } else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) {
        ++i;
    }
    quint64 v = 0;
    size_t digits = 0;
    for (; i < s.size(); ++i) {
        const int d = hexValue(s[i]);
        if (d < 0 || d >= base)
            break;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        // The value is checked after each digit, so more than 32 bits is an Overflow even when
        // non-digits follow.
        if (v > 0xFFFFFFFFULL)
            return NumberTextResult::Overflow;
        ++digits;
    }
    if (digits == 0 || (whole && i != s.size()))
        return NumberTextResult::NotANumber;
    // The value is reinterpreted as signed: &HFFFF gives -1, &H8000 gives -32768, &H10000 gives
    // 65536 and &HFFFFFFFF gives -1.
    if (v <= 0xFFFF)
        *value = static_cast<qint16>(static_cast<quint16>(v));
    else
        *value = static_cast<qint32>(static_cast<quint32>(v));
    return NumberTextResult::Ok;
}

// Converts a plain decimal text ([-]digits[.digits][e[+-]digits]) to a double.
NumberTextResult decimalValue(const std::string& t, double* value)
{
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc()) {
        *value = v;
        return NumberTextResult::Ok;
    }
    // from_chars reports out of range for both too large and too small values, so the code tells
    // them apart itself.
    if (r.ec != std::errc::result_out_of_range)
        return NumberTextResult::NotANumber;
    // Too large or too small: which one, from the position of the first significant digit.
    size_t p = t[0] == '-' || t[0] == '+' ? 1 : 0;
    // This becomes the count of integer digits from the first significant one, or minus the zeros
    // after the point before it. With the exponent added, "1e400" gives 401, which is Overflow,
    // and "0.001e-400" gives -402, which underflows to 0 and returns Ok.
    long long magnitude = 0;
    bool seenPoint = false, seenDigit = false;
    for (; p < t.size() && (isDigit(t[p]) || t[p] == '.'); ++p) {
        if (t[p] == '.') {
            seenPoint = true;
        } else if (!seenDigit && t[p] == '0') {
            if (seenPoint)
                --magnitude;
        } else {
            seenDigit = true;
            if (!seenPoint)
                ++magnitude;
        }
    }
    if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
        long long e = 0;
        // Skips a "+", which from_chars does not accept for integers; both callers only build an
        // exponent that has digits.
        std::from_chars(t.data() + p + 1 + (t[p + 1] == '+' ? 1 : 0), t.data() + t.size(), e);
        magnitude += e;
    }
    if (magnitude > 0)
        return NumberTextResult::Overflow;
    *value = 0;
    return NumberTextResult::Ok;
}

} // namespace

NumberTextResult parseNumberText(const QString& text, double* value)
{
    // Whitespace is trimmed at both ends only.
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return NumberTextResult::NotANumber;
    if (s[0] == '&')
        return radixNumber(s, true, value);
    std::string t;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') {
        if (s[i] == '-')
            t += '-';
        ++i;
    }
    size_t digits = 0;
    // Commas are accepted only after a digit and only in the integer part; they are dropped
    // without checking where they stand, so "1,2,3" reads as 123.
    for (; i < s.size() && (isDigit(s[i]) || (s[i] == ',' && digits > 0)); ++i) {
        if (s[i] != ',') {
            t += s[i];
            ++digits;
        }
    }
    if (i < s.size() && s[i] == '.') {
        t += '.';
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            t += s[i];
            ++digits;
        }
    }
    if (digits == 0)
        return NumberTextResult::NotANumber;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        t += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            t += s[i++];
        size_t expDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++expDigits)
            t += s[i];
        if (expDigits == 0)
            return NumberTextResult::NotANumber;
    }
    if (i != s.size())
        return NumberTextResult::NotANumber;
    // from_chars needs a digit before the point, so ".5" becomes "0.5" and "-.5" becomes "-0.5".
    if (t[0] == '.' || (t[0] == '-' && t.size() > 1 && t[1] == '.'))
        t.insert(t[0] == '-' ? 1 : 0, 1, '0');
    return decimalValue(t, value);
}

double leadingNumber(const QString& text)
{
    std::string s;
    for (QChar c : text) {
        // Spaces, tabs and newlines are dropped anywhere, so "1 2" reads as 12.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        // A non-ASCII character becomes "?", which ends the number.
        s += c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?';
    }
    if (s.empty())
        return 0;
    double v = 0;
    if (s[0] == '&') {
        const auto r = radixNumber(s, false, &v);
        if (r == NumberTextResult::Overflow)
            raise(errOverflow);
        // A radix prefix with no digits gives 0; reading stops at the first character that is not
        // a digit of the base.
        return r == NumberTextResult::Ok ? v : 0;
    }
    std::string t;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') {
        if (s[i] == '-')
            t += '-';
        ++i;
    }
    size_t digits = 0;
    t += '0'; // so that ".5" reads
    for (; i < s.size() && isDigit(s[i]); ++i, ++digits)
        t += s[i];
    if (i < s.size() && s[i] == '.') {
        t += '.';
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++digits)
            t += s[i];
    }
    // A text with no digits, such as "abc" or "-", gives 0.
    if (digits == 0)
        return 0;
    // An exponent letter with no digits after it is ignored, so "3e" and "3e+" both read as 3.
    if (i + 1 < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        size_t j = i + 1;
        std::string e = "e";
        if (s[j] == '+' || s[j] == '-')
            e += s[j++];
        const size_t start = j;
        for (; j < s.size() && isDigit(s[j]); ++j)
            e += s[j];
        if (j > start)
            t += e;
    }
    // Underflow gives 0 and overflow raises.
    const auto r = decimalValue(t, &v);
    if (r == NumberTextResult::Overflow)
        raise(errOverflow);
    return v;
}

} // namespace vb::detail
