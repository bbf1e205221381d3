#pragma once
// Fonts the windows name that Linux lacks: each maps to a font with the same
// metrics (Arial and MS Sans Serif to Liberation Sans, Times New Roman to
// Liberation Serif, Courier New to Liberation Mono), so text fits where the
// layouts put it. The symbol fonts that draw list markers are not fonts here:
// their characters become the equivalent Unicode glyphs in an ordinary font.

#include <QFont>
#include <QLabel>
#include <QString>

namespace forms {

// The local family for a Windows family; unknown names come back as given.
QString mapFontFamily(const QString& family);

// Registers the mapping with Qt's font substitution, so that a widget asking
// for "Arial" gets Liberation Sans. Called once at start-up; harmless twice.
void installFontSubstitutions();

// A window font: family (Windows name), size in points, bold.
QFont makeFont(const QString& family, double points, bool bold = false);
// The font every window and control starts with (MS Sans Serif, 8.25 points),
// made the application's font at start-up.
QFont windowFont();
void setFont(QWidget* w, const QString& family, double points, bool bold = false);

// Whether a family is one of the symbol fonts (Wingdings, Wingdings 2 and 3,
// Webdings, Symbol).
bool isSymbolFont(const QString& family);

// The Unicode text for characters written in a symbol font ("w" in Wingdings
// is a black diamond, "}" in Wingdings 3 a right-pointing pointer). Characters
// without a known equivalent come back unchanged; a text in an ordinary font
// is returned as it is.
QString symbolText(const QString& family, const QString& text);

// A label caption in a named font: a symbol font shows the Unicode glyphs in
// the label's ordinary family, and remembers the symbol family so that
// symbolFamily() answers what the program set.
void setCaptionInFont(QLabel* label, const QString& family, const QString& caption);
QString symbolFamily(const QLabel* label);
// The caption as the program wrote it (the symbol characters, not the glyphs).
QString rawCaption(const QLabel* label);

} // namespace forms
