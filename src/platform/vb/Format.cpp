/*
 * Format chooses between two paths. If isDatePattern accepts the pattern, formatDate tokenizes it
 * and renders the parts of a day number. Otherwise parseDigitPattern turns the pattern into tokens
 * and a decimal count, roundedDigits rounds the value to that many decimals as decimal text, and
 * formatDigits lays those digits into the placeholders. The Round overloads reuse the same
 * decimal-text rounding with halves going to the even digit, then convert the digits back to the
 * value's own type. Currency is rounded on its raw scaled integer, so no binary fraction enters.
 */
#include "platform/vb/Format.h"

#include "platform/vb/DateTime.h"
#include "platform/vb/DecimalText.h"
#include "platform/vb/NumberText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace vb {

namespace {

using detail::DecimalText;
using detail::HalfRule;

// ---- digit patterns -------------------------------------------------------------

struct Token
{
    enum Kind { Literal, Digit, Point } kind;
    QChar ch; // the literal character, or '0' / '#'
};

// Tokens are kept in pattern order; the "," is not a token, so grouping is recorded only as a
// flag.
struct DigitPattern
{
    std::vector<Token> tokens;
    bool grouping = false;
    // Counts both "0" and "#" placeholders after the point.
    int decimals = 0; // the digit placeholders after the point
};

// Works in a single pass. Quoted text and escaped characters become literal tokens, and only the
// first "." is the point, so any later one is a literal. A "," means grouping only after an
// integer placeholder and before the point; anywhere else it is copied. Example: "#,##0.00" gives
// the tokens # # # 0 . 0 0, grouping true and decimals 2.
DigitPattern parseDigitPattern(const QString& p)
{
    DigitPattern out;
    bool seenPoint = false, seenIntDigit = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        // A quote with no closing quote copies the rest of the pattern.
        if (c == QLatin1Char('"')) {
            for (++i; i < p.size() && p.at(i) != QLatin1Char('"'); ++i)
                out.tokens.push_back({Token::Literal, p.at(i)});
        } else if (c == QLatin1Char('\\')) {
            // A trailing backslash with nothing after it is dropped.
            if (++i < p.size())
                out.tokens.push_back({Token::Literal, p.at(i)});
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            out.tokens.push_back({Token::Digit, c});
            if (!seenPoint)
                seenIntDigit = true;
            else
                ++out.decimals;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            out.tokens.push_back({Token::Point, c});
            seenPoint = true;
        } else if (c == QLatin1Char(',') && seenIntDigit && !seenPoint) {
            out.grouping = true;
        } else {
            out.tokens.push_back({Token::Literal, c});
        }
    }
    return out;
}

// The value rounded to `decimals` places, an exact half away from zero. False for Null
// and for a text that is no number (`isText`).
bool roundedDigits(const Variant& v, int decimals, DecimalText* r, bool* isText)
{
    *isText = false;
    // Each case fills t and the single roundDecimal after the switch rounds it; Single rounds by
    // itself, and Null and non-numeric text return early.
    DecimalText t;
    switch (v.type()) {
    case VarType::Null:
        return false;
    case VarType::Empty:
        t = detail::exactText(0, 0);
        break;
    case VarType::Boolean:
        // True counts as -1, so Format(True, "0") gives "-1".
        t = detail::exactText(v.booleanValue() ? -1 : 0, 0);
        break;
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
        t = detail::exactText(CLng(v), 0);
        break;
    case VarType::Currency:
        // The raw Currency value is the amount times 10^4, so scale 4 gives exact digits: raw
        // 12345 reads as 1.2345.
        t = detail::exactText(v.currencyValue().raw(), 4);
        break;
    case VarType::Single:
        // Decided on its shortest text and its binary value together.
        *r = detail::roundSingle(v.singleValue(), decimals, HalfRule::AwayFromZero);
        return true;
    case VarType::Double:
        t = detail::shortestText(v.doubleValue());
        break;
    case VarType::Date:
        // The day number's fraction is the time of day.
        t = detail::shortestText(v.dateValue());
        break;
    case VarType::String: {
        double d = 0;
        // A text that parses, including &H and &O forms, is rounded like a Double; any other text
        // sets isText, and Format then returns it unchanged.
        if (detail::parseNumberText(v.stringValue(), &d) != detail::NumberTextResult::Ok) {
            *isText = true;
            return false;
        }
        t = detail::shortestText(d);
        break;
    }
    }
    *r = detail::roundDecimal(t, decimals, HalfRule::AwayFromZero);
    return true;
}

// `r`: the value rounded to the pattern's decimals.
QString formatDigits(const DecimalText& r, const DigitPattern& pat)
{
    const auto& tk = pat.tokens;
    qsizetype point = -1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(tk.size()); ++i)
        if (tk[static_cast<size_t>(i)].kind == Token::Point)
            point = i;
    const int decimals = pat.decimals;
    // A value that rounds to zero gets no sign: -0.001 with "0.00" gives "0.00".
    const bool negative = r.negative && !r.isZero();
    // A zero integer part yields no digits, so "#" shows nothing and "0" pads a zero: "#.00" with
    // 0.5 gives ".50".
    const QString digits = r.intDigits == "0" ? QString() : QString::fromStdString(r.intDigits);

    // Integer part, right to left: each placeholder takes the next digit; the digits left
    // over go before the leftmost placeholder.
    const qsizetype intEnd = point >= 0 ? point : static_cast<qsizetype>(tk.size());
    // This is the first digit placeholder before the point; any digits beyond the number of
    // placeholders are emitted to its left when it is reached.
    qsizetype leftmost = -1;
    for (qsizetype i = 0; i < intEnd; ++i)
        if (tk[static_cast<size_t>(i)].kind == Token::Digit) {
            leftmost = i;
            break;
        }
    QString out;
    qsizetype next = digits.size() - 1;
    int emitted = 0;
    // Each digit counts, pad zeros included; a comma goes before the 4th, 7th and later digits
    // counted from the right.
    auto put = [&](QChar d) {
        if (pat.grouping && emitted > 0 && emitted % 3 == 0)
            out.prepend(QLatin1Char(','));
        out.prepend(d);
        ++emitted;
    };
    auto putRest = [&] {
        for (; next >= 0; --next)
            put(digits.at(next));
    };
    // With a point but no integer placeholder (".00"), every integer digit is still shown, placed
    // right before the point.
    if (leftmost < 0 && point >= 0)
        putRest();
    for (qsizetype i = intEnd - 1; i >= 0; --i) {
        const Token& t = tk[static_cast<size_t>(i)];
        if (t.kind == Token::Literal) {
            out.prepend(t.ch);
            continue;
        }
        // Digits are taken right to left; once they run out, "#" shows nothing and "0" pads a
        // zero.
        if (next >= 0)
            put(digits.at(next--));
        else if (t.ch == QLatin1Char('0'))
            put(QLatin1Char('0'));
        // 12345 with "#0" gives "12345": the remaining "123" goes in front of the "#".
        if (i == leftmost)
            putRest();
    }

    // Decimal part: trailing "#" placeholders drop their zeros.
    if (point >= 0) {
        out += QLatin1Char('.');
        // Holds one entry per digit placeholder after the point, all shown at first.
        std::vector<bool> show;
        int j = 0;
        for (size_t i = static_cast<size_t>(point) + 1; i < tk.size(); ++i)
            if (tk[i].kind == Token::Digit)
                show.push_back(true), ++j;
        // Walks from the last decimal placeholder leftwards, hiding each "#" whose rounded digit
        // is '0'. It stops at the first "0" placeholder or nonzero digit, so "#.0#" with 1.50
        // gives "1.5". It relies on fracDigits having exactly `decimals` digits.
        for (int k = decimals - 1; k >= 0; --k) {
            size_t idx = static_cast<size_t>(point) + 1;
            int seen = -1;
            // Finds the token index of the k-th digit placeholder after the point.
            for (; idx < tk.size(); ++idx)
                if (tk[idx].kind == Token::Digit && ++seen == k)
                    break;
            if (tk[idx].ch == QLatin1Char('#') && r.fracDigits[static_cast<size_t>(k)] == '0')
                show[static_cast<size_t>(k)] = false;
            else
                break;
        }
        j = 0;
        // This second pass writes literals and the shown digits in order; j indexes both show and
        // fracDigits.
        for (size_t i = static_cast<size_t>(point) + 1; i < tk.size(); ++i) {
            if (tk[i].kind == Token::Literal) {
                out += tk[i].ch;
            } else if (tk[i].kind == Token::Digit) {
                if (show[static_cast<size_t>(j)])
                    out += QLatin1Char(r.fracDigits[static_cast<size_t>(j)]);
                ++j;
            }
        }
    }
    // The sign goes in front of everything, literals included.
    return negative ? QLatin1Char('-') + out : out;
}

// ---- date patterns --------------------------------------------------------------

bool isDateLetter(QChar c)
{
    const QChar l = c.toLower();
    return l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') ||
           l == QLatin1Char('h') || l == QLatin1Char('n') || l == QLatin1Char('s');
}

// Quoted and escaped characters are skipped. Any "0" or "#" outside quotes makes the pattern a
// digit pattern even when date letters appear; otherwise it is a date pattern if any date letter
// or "AM/PM" occurs.
bool isDatePattern(const QString& p)
{
    bool date = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == QLatin1Char('"')) {
            while (++i < p.size() && p.at(i) != QLatin1Char('"')) {
            }
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            return false;
        } else if (isDateLetter(c) ||
                   p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            date = true;
        }
    }
    return date;
}

struct DateToken
{
    // count is the length of a run of the same letter, and 2 or 1 marks the AM/PM or A/P form.
    QChar letter; // lower-case d m y h n s, 'a' for AM/PM or A/P, 0 for a literal
    int count = 0;
    QString text; // the literal, or the AM/PM spelling
};

// Tokenizes the pattern, reassigns some "m" tokens to minutes, then renders each token from the
// calendar date, time and weekday of dayNumber.
QString formatDate(double dayNumber, const QString& p)
{
    std::vector<DateToken> tk;
    bool twelveHours = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == QLatin1Char('"')) {
            QString lit;
            while (++i < p.size() && p.at(i) != QLatin1Char('"'))
                lit += p.at(i);
            tk.push_back({QChar(), 0, lit});
        } else if (c == QLatin1Char('\\')) {
            if (++i < p.size())
                tk.push_back({QChar(), 0, QString(p.at(i))});
        } else if (p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            // AM/PM is tested before the letters, so its "M" is not read as a month; i skips the
            // rest of the marker.
            tk.push_back({QLatin1Char('a'), 2, p.mid(i, 5)});
            twelveHours = true;
            i += 4;
        } else if (p.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            tk.push_back({QLatin1Char('a'), 1, p.mid(i, 3)});
            twelveHours = true;
            i += 2;
        } else if (isDateLetter(c)) {
            int n = 1;
            // A run of one letter in any case forms one token, so "MMM" means "mmm"; a run longer
            // than four renders like four.
            while (i + 1 < p.size() && p.at(i + 1).toLower() == c.toLower())
                ++n, ++i;
            tk.push_back({c.toLower(), n, QString()});
        } else {
            tk.push_back({QChar(), 0, QString(c)});
        }
    }
    // "m" right after an hour, or right before a second, is the minute.
    for (size_t i = 0; i < tk.size(); ++i) {
        if (tk[i].letter != QLatin1Char('m') || tk[i].count > 2)
            continue;
        QChar before, after;
        for (size_t j = i; j-- > 0;)
            if (!tk[j].letter.isNull()) {
                before = tk[j].letter;
                break;
            }
        for (size_t j = i + 1; j < tk.size(); ++j)
            if (!tk[j].letter.isNull()) {
                after = tk[j].letter;
                break;
            }
        if (before == QLatin1Char('h') || after == QLatin1Char('s'))
            tk[i].letter = QLatin1Char('n');
    }

    const QDate d = toQDate(dayNumber);
    const int h = Hour(dayNumber), mi = Minute(dayNumber), se = Second(dayNumber);
    auto two = [](int v) { return QString::asprintf("%02d", v); };
    QString out;
    for (const DateToken& t : tk) {
        const char l = t.letter.toLatin1();
        switch (l) {
        case 'd':
            out += t.count == 1   ? QString::number(d.day())
                   : t.count == 2 ? two(d.day())
                   : t.count == 3 ? WeekdayName(Weekday(dayNumber), true)
                                  : WeekdayName(Weekday(dayNumber));
            break;
        case 'm':
            out += t.count == 1   ? QString::number(d.month())
                   : t.count == 2 ? two(d.month())
                   : t.count == 3 ? MonthName(d.month(), true)
                                  : MonthName(d.month());
            break;
        case 'y':
            // "y" and "yy" give two digits and three or more give four, so 2024 becomes "24" or
            // "2024".
            out += t.count <= 2 ? two(d.year() % 100) : QString::asprintf("%04d", d.year());
            break;
        case 'h': {
            // With an AM/PM marker, hours 0 and 12 show 12 and hour 13 shows 1.
            const int hh = twelveHours ? (h % 12 == 0 ? 12 : h % 12) : h;
            out += t.count == 1 ? QString::number(hh) : two(hh);
            break;
        }
        case 'n':
            out += t.count == 1 ? QString::number(mi) : two(mi);
            break;
        case 's':
            out += t.count == 1 ? QString::number(se) : two(se);
            break;
        case 'a': {
            // The spelling of the pattern: "AM/PM" gives AM or PM, "am/pm" am or pm.
            const QString spelling = h < 12 ? t.text.section(QLatin1Char('/'), 0, 0)
                                            : t.text.section(QLatin1Char('/'), 1, 1);
            out += spelling;
            break;
        }
        default:
            out += t.text;
            break;
        }
    }
    return out;
}

} // namespace

QString Format(const Variant& value, const QString& pattern)
{
    // The order matters: Null gives "" before the pattern is looked at, and the date test comes
    // before the digit parsing.
    if (value.isNull())
        return QString();
    if (pattern.isEmpty())
        return CStr(value);
    if (isDatePattern(pattern)) {
        // A text that is neither a date nor a number is returned as it is; every other value goes
        // through CDate.
        if (value.isString() && !IsDate(value) && !IsNumeric(value))
            return value.stringValue();
        return formatDate(CDate(value), pattern);
    }
    const DigitPattern pat = parseDigitPattern(pattern);
    DecimalText r;
    bool isText = false;
    if (!roundedDigits(value, pat.decimals, &r, &isText))
        return isText ? value.stringValue() : QString();
    return formatDigits(r, pat);
}

double Round(double value, int decimals)
{
    if (decimals < 0)
        raise(errInvalidProcedureCall);
    // NaN and infinities never reach the decimal-text path.
    if (!std::isfinite(value))
        return value;
    return detail::toDouble(
        detail::roundDecimal(detail::shortestText(value), decimals, HalfRule::ToEven));
}

float Round(float value, int decimals)
{
    if (decimals < 0)
        raise(errInvalidProcedureCall);
    if (!std::isfinite(value))
        return value;
    // The rounded digits are rebuilt as text and read with from_chars into the nearest float, e.g.
    // "2.62" for 2.625f.
    const DecimalText r = detail::roundSingle(value, decimals, HalfRule::ToEven);
    std::string s = (r.negative ? "-" : "") + r.intDigits;
    if (!r.fracDigits.empty())
        s += "." + r.fracDigits;
    float f = 0;
    std::from_chars(s.data(), s.data() + s.size(), f);
    return f;
}

Variant Round(const Variant& value, int decimals)
{
    if (decimals < 0)
        raise(errInvalidProcedureCall);
    switch (value.type()) {
    case VarType::Null:
        return value;
    case VarType::Empty:
        // Empty rounds to an Integer 0.
        return Variant::fromInteger(0);
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
        return value;
    case VarType::Single:
        return Variant(Round(value.singleValue(), decimals));
    case VarType::Currency: {
        // Four or more decimals keep all four raw Currency digits.
        if (decimals >= 4)
            return value;
        const DecimalText r = detail::roundDecimal(
            detail::exactText(value.currencyValue().raw(), 4), decimals, HalfRule::ToEven);
        qint64 raw = 0;
        // The rounded digits are padded back to four decimals and read as the raw integer: raw
        // 26250 (2.625) at 2 decimals gives "2" + "62" + "00", which is 26200.
        for (char ch : r.intDigits + r.fracDigits + std::string(4 - r.fracDigits.size(), '0'))
            raw = raw * 10 + (ch - '0');
        return Variant(Currency::fromRaw(r.negative ? -raw : raw));
    }
    default:
        // Double, Date and String go through CDbl, so the result is a Double.
        return Variant(Round(CDbl(value), decimals));
    }
}

} // namespace vb
