#pragma once

#include <QFont>
#include <QString>

namespace printer {

// A font sized in twips: its pixel size is the point size times 20, so
// metrics read from it are twips, independent of any screen resolution.
// Windows names ("Arial", "Courier New") become the fonts with their metrics
// (forms::mapFontFamily), so text widths match what the reports were laid
// out for.
QFont makeFont(const QString& name, double points, bool bold, bool italic = false);

// Width of one line of text in twips, blanks at either end included.
double textWidth(const QFont& font, const QString& text);

// Height of one line of text in twips.
double lineHeight(const QFont& font);

// Distance from the top of a line to its baseline, in twips.
double ascent(const QFont& font);

} // namespace printer
