#pragma once
// The run time's text functions. Positions count from 1. None of them raises: a start
// before 1 counts as 1, a negative length as 0, and a start or length beyond the text
// gives what is there (often the empty text).

#include <QString>

namespace vb {

QString Left(const QString& s, int length);
QString Right(const QString& s, int length);
// From `start` to the end, or `length` characters from `start`.
QString Mid(const QString& s, int start);
QString Mid(const QString& s, int start, int length);

// Only blanks (" ") are trimmed, as in the run time; tabs and line ends stay.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);

QString UCase(const QString& s);
QString LCase(const QString& s);
int Len(const QString& s);

QString Space(int count);
// `count` copies of a character, of the first character of a text ("" for an empty
// text), or of the character with a code (as Chr).
QString String(int count, QChar ch);
QString String(int count, const QString& s);
QString String(int count, int charCode);

// The position of `find` in `s`, searching from `start`; 0 when not found. An empty
// `find` gives `start` (0 when `start` is beyond the text).
int InStr(const QString& s, const QString& find, Qt::CaseSensitivity cs = Qt::CaseSensitive);
int InStr(int start, const QString& s, const QString& find,
          Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Character codes are those of the Windows-1252 code page (Chr(128) is the euro sign);
// a character outside it has the code of "?" (63). Asc of an empty text is 0; Chr of a
// code outside 0-255 is "".
int Asc(const QString& s);
QString Chr(int code);

} // namespace vb
