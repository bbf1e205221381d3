/*
 * Implements string functions with 1-based positions, where negative counts are clamped to zero.
 * Asc and Chr map between codes 0 to 255 and characters. Codes 0x80 to 0x9F go through the table,
 * and every other code maps to the same Unicode value.
 */
#include "platform/vb/Text.h"

#include <algorithm>

namespace vb {

namespace {

// Windows-1252 0x80-0x9F; 0 where the code page has no character.
const char16_t kHigh1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QString Left(const QString& s, int length)
{
    return s.left(std::max(length, 0));
}
QString Right(const QString& s, int length)
{
    return s.right(std::max(length, 0));
}

QString Mid(const QString& s, int start)
{
    // A start below 1 counts as 1, and a start past the end gives "".
    const qsizetype from = std::max(start, 1) - 1;
    return from >= s.size() ? QString() : s.mid(from);
}

QString Mid(const QString& s, int start, int length)
{
    const qsizetype from = std::max(start, 1) - 1;
    return from >= s.size() ? QString() : s.mid(from, std::max(length, 0));
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    // Only spaces are trimmed, not tabs.
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}
QString UCase(const QString& s)
{
    return s.toUpper();
}
QString LCase(const QString& s)
{
    return s.toLower();
}
int Len(const QString& s)
{
    return static_cast<int>(s.size());
}

QString Space(int count)
{
    return QString(std::max(count, 0), QLatin1Char(' '));
}
QString String(int count, QChar ch)
{
    return QString(std::max(count, 0), ch);
}
QString String(int count, const QString& s)
{
    // Only the first character of s is repeated.
    return s.isEmpty() ? QString() : String(count, s.at(0));
}
QString String(int count, int charCode)
{
    // Chr gives "" outside 0 to 255, so String then gives "".
    const QString c = Chr(charCode);
    return c.isEmpty() ? QString() : String(count, c.at(0));
}

int InStr(const QString& s, const QString& find, Qt::CaseSensitivity cs)
{
    return InStr(1, s, find, cs);
}

int InStr(int start, const QString& s, const QString& find, Qt::CaseSensitivity cs)
{
    start = std::max(start, 1);
    // A start past the end gives 0 even when find is empty; an empty find otherwise returns start.
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // indexOf returns -1 when not found, which becomes 0.
    return static_cast<int>(s.indexOf(find, start - 1, cs) + 1);
}

int Asc(const QString& s)
{
    if (s.isEmpty())
        return 0;
    const char16_t u = s.at(0).unicode();
    // ASCII and 0xA0 to 0xFF are their own codes; a character found in the table maps to 0x80 plus
    // its index, and anything else gives 63.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh1252[i] == u)
            return 0x80 + i;
    return '?';
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        return QString();
    // Where the table has a 0, the code itself is returned as a character.
    if (code >= 0x80 && code < 0xA0)
        return kHigh1252[code - 0x80] ? QString(QChar(kHigh1252[code - 0x80]))
                                      : QString(QChar(static_cast<char16_t>(code)));
    return QString(QChar(static_cast<char16_t>(code)));
}

} // namespace vb
