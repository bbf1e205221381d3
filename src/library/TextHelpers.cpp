/*
 * Text, number and date helpers built on the vb layer. The private functions do the parsing: a
 * leading decimal number is read and turned into a 16-bit Integer, and a date is cut into month,
 * day and year parts. Those parts are then completed with a century and a leading zero, and
 * checked against the calendar. The public vq functions wrap these or single vb calls.
 * vqFormatDate turns any vb runtime error into the one-blank result, and vqDateText slices
 * vqFormatDate's ten-character form. Nothing is kept between calls.
 */
#include "library/TextHelpers.h"

#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Text.h"

#include <cmath>
#include <cstdlib>

namespace {

// The decimal number at the start of a text: leading blanks skipped, an optional sign,
// digits and a decimal fraction; 0 when the text does not start with a number.
double numberOfText(const QString& text)
{
    const QString t = vb::LTrim(text);
    qsizetype i = 0;
    QString digits;
    // Only one sign, at the very start: "--5" stops at the second "-", no digit has been seen, and
    // the result is 0.
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        digits += t.at(i++);
    bool any = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // ASCII digits only; a second point ends the number, so "1.2.3" reads as 1.2.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == QLatin1Char('.') && !point) {
            digits += c;
            point = true;
        } else {
            break;
        }
    }
    // A sign or point alone, such as "-" or "+.", has no digit and gives 0.
    return any ? vb::Val(digits) : 0.0;
}

// The number of a text as a 16-bit Integer (rounded half to even); Overflow otherwise.
qint16 integerOfText(const QString& text)
{
    // "12abc" gives 12; "40000" is read as 40000 and then overflows the Integer.
    return vb::CInt(numberOfText(text));
}

int pivotOf(qint16 pivot, int fallback)
{
    // A negative pivot counts by its size, so -50 acts as 50; 0 and 100 or more take the fallback.
    const int p = std::abs(static_cast<int>(pivot));
    return p == 0 || p > 99 ? fallback : p;
}

struct DateParts
{
    QString part[3]; // month, day, year
    int separators = 0;
};

// Splits at each of `separators`, in order: month, day, year; what follows a third
// separator is dropped (the separators are still counted).
DateParts splitDate(const QString& s, const QString& separators)
{
    DateParts p;
    for (const QChar c : s) {
        // Separators after the third still count: "1/2/3/4/5" has 4 separators and the parts 1, 2
        // and 3.
        if (separators.contains(c))
            ++p.separators;
        else if (p.separators < 3)
            p.part[p.separators] += c;
    }
    return p;
}

QString century(const QString& trimmedYear, int pivot)
{
    // A four-character year gets no century and is used as typed.
    if (trimmedYear.size() != 1 && trimmedYear.size() != 2)
        return QString();
    // With pivot 30, "45" becomes 1945 and "30" becomes 2030; only a year strictly above the pivot
    // goes to the 1900s.
    return integerOfText(trimmedYear) > pivot ? QStringLiteral("19") : QStringLiteral("20");
}

QString padOne(const QString& trimmedPart)
{
    // Only a single character is padded: "7" becomes "07", while "12" and "2024" stay.
    return trimmedPart.size() == 1 ? QLatin1Char('0') + trimmedPart : trimmedPart;
}

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    return true;
}

QString formatDate(const QString& text, qint16 length, qint16 pivotArg)
{
    const int pivot = pivotOf(pivotArg, 30);
    const QString s = vb::Trim(text);
    DateParts p;
    if (s.contains(QLatin1Char('/')) || s.contains(QLatin1Char('-')) ||
        s.contains(QLatin1Char('.'))) {
        p = splitDate(s, QStringLiteral("/-."));
    } else if (s.size() == 6 || s.size() == 8) {
        p.part[0] = s.mid(0, 2);
        p.part[1] = s.mid(2, 2);
        p.part[2] = s.mid(4);
        p.separators = 2;
    } else {
        return QStringLiteral(" ");
    }
    const QString month = vb::Trim(p.part[0]), day = vb::Trim(p.part[1]),
                  year = vb::Trim(p.part[2]);
    if (year.size() == 3 || year.size() > 4)
        return QStringLiteral(" ");
    // Fewer than two separators leave no year part at all.
    if (p.separators < 2)
        return QStringLiteral(" ");
    if (day.isEmpty() || year.isEmpty() || month.isEmpty())
        return QStringLiteral(" ");
    const qint16 m = integerOfText(month); // Overflow is caught by the caller
    if (m > 12 || m == 0)
        return QStringLiteral(" ");
    const qint16 d = integerOfText(day);
    if (d > 31 || d == 0)
        return QStringLiteral(" ");
    // February allows 29 here; whether that 29th exists is left to the QDate check below.
    if ((m == 2 && d > 29) || ((m == 4 || m == 6 || m == 9 || m == 11) && d > 30))
        return QStringLiteral(" ");

    const QString cc = century(year, pivot);
    const QString mm = padOne(month), dd = padOne(day), yy = padOne(year);
    const QString fullYear = cc + yy;

    // The result must be a real calendar date: digits only, and the day must exist in
    // that year (29 February of a year that is not a leap year is refused).
    if (!allDigits(mm) || !allDigits(dd) || !allDigits(fullYear))
        return QStringLiteral(" ");
    // "2/29/23" gives 2023-02-29, which QDate refuses, so the result is " "; "2/29/24" passes.
    const QDate date(fullYear.toInt(), mm.toInt(), dd.toInt());
    // A typed four-digit year such as "0099" parses as 99 and is refused.
    if (!date.isValid() || date.year() < 100)
        return QStringLiteral(" ");

    // The short forms keep the last two digits of a four-character year: "2024" gives "24".
    const QString shortYear = yy.size() == 4 ? yy.mid(2, 2) : yy;
    // For 1/5/2024: length 6 gives "010524", 8 gives "01/05/24", anything else "01/05/2024".
    switch (length) {
    case 6:
        return mm + dd + shortYear;
    case 8:
        return mm + QLatin1Char('/') + dd + QLatin1Char('/') + shortYear;
    default:
        return mm + QLatin1Char('/') + dd + QLatin1Char('/') + fullYear;
    }
}

} // namespace

bool vqIsBlank(const QString& text)
{
    return vb::Trim(text).isEmpty();
}
bool vqNotBlank(const QString& text)
{
    return !vqIsBlank(text);
}

QString vqRJustify(qint16 value, qint16 width)
{
    // Widened to 32 bits so both widths share one implementation.
    return vqRJustifyLong(value, width);
}

QString vqRJustifyLong(qint32 value, qint16 width)
{
    const QString digits = QString::number(value);
    // Value -42 at width 5 gives "  -42"; 123456 at width 3 comes back whole.
    return digits.size() >= width ? digits
                                  : vb::Space(width - static_cast<int>(digits.size())) + digits;
}

QString vqRepeat(const QString& text, qint16 count)
{
    return count < 1 ? QString() : text.repeated(count);
}

QString vqZeroFill(const vb::Variant& value, qint16 width)
{
    // Value 42 at width 5 gives "00042".
    const QString t = vb::Trim(vb::CStr(value));
    return t.size() >= width
               ? t
               : vqRepeat(QStringLiteral("0"), static_cast<qint16>(width - t.size())) + t;
}

QString vqRemoveChar(QString& text, const QString& character)
{
    // The cast selects the const overload; without it, this call would resolve to this same
    // function and recurse. The result is then written back into the caller's text.
    text = vqRemoveChar(static_cast<const QString&>(text), character);
    return text;
}

QString vqRemoveChar(const QString& text, const QString& character)
{
    QString t = vb::Trim(text);
    // An empty character removes nothing, so the text is only trimmed.
    if (!character.isEmpty())
        t.remove(character);
    return t;
}

QString vqFormatDate(const QString& text, qint16 length, qint16 pivot)
{
    // Any vb runtime error from the parse, such as Overflow from a month of "99999", becomes the
    // one-blank answer.
    try {
        return formatDate(text, length, pivot);
    } catch (const vb::RuntimeError&) {
        return QStringLiteral(" ");
    }
}

QString vqDateToYMD(const QString& text, qint16 pivotArg, const QString& separator)
{
    const int pivot = pivotOf(pivotArg, 70);
    // Only "/" and "-" separate here, not ".": "1.5.24" has no separator and gives eight blanks.
    const DateParts p = splitDate(vb::Trim(text), QStringLiteral("/-"));
    if (p.separators != 2)
        return QString(8, QLatin1Char(' '));
    const QString month = vb::Trim(p.part[0]), day = vb::Trim(p.part[1]),
                  year = vb::Trim(p.part[2]);
    // A one- or two-character year is at most 99, so the century needs no overflow guard.
    const QString y = century(year, pivot) + padOne(year);
    // With the default pivot 70, "1/5/24" gives "20240105", and with separator "-" it gives
    // "2024-01-05".
    if (vqNotBlank(separator))
        return y + separator + padOne(month) + separator + padOne(day);
    return y + padOne(month) + padOne(day);
}

QString vqCheckDate(const QString& text)
{
    if (vqIsBlank(text))
        return text;
    // A date part is required: a time of day alone is not a date here.
    const QString t = vb::Trim(text);
    const bool hasDatePart = t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('-')) ||
                             t.contains(QLatin1Char('.'));
    double day = 0;
    // The text is returned as the caller typed it, untrimmed and not normalised.
    if (hasDatePart && vb::parseDateText(t, &day))
        return text;
    return QString(10, QLatin1Char(' '));
}

QString vqDateText(const QString& text)
{
    // Length 10 falls to the default case, MM/DD/YYYY, whose fixed positions the next lines slice.
    const QString d = vqFormatDate(text, 10, 0);
    if (vqIsBlank(d))
        return QStringLiteral(" ");
    const int month = d.mid(0, 2).toInt();
    const int day = d.mid(3, 2).toInt();
    const double dayNumber = vb::DateSerial(d.right(4).toInt(), month, day);

    QString dayText;
    // 11, 12 and 13 reach the default case and get "th", like 4 to 20 and 24 to 30.
    switch (day) {
    case 1:
    case 21:
    case 31:
        dayText = QStringLiteral("%1st, ").arg(day);
        break;
    case 2:
    case 22:
        dayText = QStringLiteral("%1nd, ").arg(day);
        break;
    case 3:
    case 23:
        dayText = QStringLiteral("%1rd, ").arg(day);
        break;
    default:
        dayText = QStringLiteral("%1th, ").arg(day);
        break;
    }
    // "01/05/2024" gives the weekday name followed by ", January 5th, 2024".
    return vb::WeekdayName(vb::Weekday(dayNumber)) + QStringLiteral(", ") + vb::MonthName(month) +
           QLatin1Char(' ') + dayText + d.right(4);
}

QString vqFormatCode(const QString& textArg, const QString& type, qint16 size, bool leftJustify)
{
    if (size <= 0)
        return QString();
    QString text = textArg;
    // n is the trimmed length capped at the size; the rest of the width is padded with blanks on
    // the left.
    int n = std::min(static_cast<int>(vb::Trim(text).size()), static_cast<int>(size));
    if (type == QLatin1String("N")) {
        // Type "N", size 6: "  42abc" reads as 42 and becomes "    42"; "12.5" rounds to "12".
        const double v = numberOfText(text);
        if (v == 0)
            text = QString();
        else if (v < 99999999.0)
            text = QString::number(std::nearbyint(v) + 0.0, 'f', 0); // half to even, never "-0"
        else
            text = QString(size, QLatin1Char('?'));
        // The length is recomputed because the text was replaced by its rounded digits, blanks or
        // question marks.
        n = std::min(static_cast<int>(vb::Trim(text).size()), static_cast<int>(size));
    }
    // Left cuts a longer text to its first characters: "ABCDEFG" at size 4 gives "ABCD".
    QString result = vb::Left(vb::Space(size - n) + vb::Trim(text), size);
    if (type == QLatin1String("C"))
        result = vb::UCase(result);
    // The padding is moved to the right: "    42" becomes "42    ".
    if (leftJustify)
        result = vb::Left(vb::Trim(result) + vb::Space(size), size);
    return result;
}

QString vqFormatNumber(const vb::Variant& value, const QString& mask, bool dashForZero)
{
    // IsNumeric is checked first, so non-numeric text is never converted and goes straight to
    // Format.
    const bool zero =
        value.isNull() || value.isEmpty() || (vb::IsNumeric(value) && vb::CDbl(value) == 0);
    if (zero)
        return dashForZero ? QStringLiteral("-") : QStringLiteral(" ");
    return vb::Format(value, mask);
}
