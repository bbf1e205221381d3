#include "platform/printer/Fonts.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace printer {

QString mapFontFamily(const QString& name)
{
    struct Alias {
        const char* windows;
        const char* local;
    };
    static const Alias aliases[] = {
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"arial narrow", "Liberation Sans Narrow"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
    };
    const QString key = name.trimmed().toLower();
    for (const Alias& a : aliases) {
        if (key == QLatin1String(a.windows))
            return QString::fromLatin1(a.local);
    }
    return name.trimmed();
}

QFont makeFont(const QString& name, double points, bool bold, bool italic)
{
    QFont font(mapFontFamily(name));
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
