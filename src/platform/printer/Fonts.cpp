#include "platform/printer/Fonts.h"

#include "platform/forms/Fonts.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace printer {

QFont makeFont(const QString& name, double points, bool bold, bool italic)
{
    QFont font(forms::mapFontFamily(name));
    // Point sizes come as single-precision numbers (9.75, 7.5 ...): one
    // point is 20 twips, so a pixel size in twips keeps them exact enough.
    const int twips = std::max(1, static_cast<int>(std::lround(points * 20.0)));
    font.setPixelSize(twips);
    font.setBold(bold);
    font.setItalic(italic);
    // Unhinted outlines scale linearly, so a width measured here is the
    // width drawn in the preview and on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
    return font;
}

double textWidth(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return 0.0;
    return QFontMetricsF(font).horizontalAdvance(text);
}

double lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

double ascent(const QFont& font)
{
    return QFontMetricsF(font).ascent();
}

} // namespace printer
