#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The Windows-1252 code page, which the suite's text files are written in.
namespace files {

// Encodes text in Windows-1252. A character the code page lacks (Greek,
// Cyrillic, CJK, emoji ...) becomes one "?" per character, with no best-fit
// guess, so the same text always gives the same bytes. The five byte values
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// control characters U+0081 ... U+009D, as on Windows, so bytes read with
// fromWindows1252 are written back unchanged.
QByteArray toWindows1252(QStringView text);

// Whether the code page has a form for the character (a code point, so that
// one beyond 16 bits is asked as a whole): what toWindows1252 would not turn
// into "?".
bool hasWindows1252Form(char32_t c);

// Decodes Windows-1252 bytes; every byte has a character.
QString fromWindows1252(QByteArrayView bytes);

} // namespace files
