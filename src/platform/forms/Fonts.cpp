#include "platform/forms/Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <cmath>

namespace forms {

namespace {

struct Alias
{
    const char* windows;
    const char* local;
};

// Same table as the report fonts: Liberation's families share the metrics of
// the fonts they stand for; MS Sans Serif has no twin and is closest to Arial.
const Alias kAliases[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"tahoma", "DejaVu Sans"},
    {"verdana", "DejaVu Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
};

// The family that draws symbol glyphs: it carries the geometric shapes,
// dingbats and arrows the markers need.
const char* const kGlyphFamily = "DejaVu Sans";

const char* const kSymbolFamilyProperty = "forms_symbolFamily";
const char* const kRawCaptionProperty = "forms_rawCaption";
const char* const kShownCaptionProperty = "forms_shownCaption";

QString key(const QString& family)
{
    return family.trimmed().toLower();
}

const QHash<QChar, QChar>& glyphs(const QString& k)
{
    static const QHash<QChar, QChar> wingdings = {
        {QChar(0x6C), QChar(0x25CF)}, // l  black circle
        {QChar(0x6E), QChar(0x25A0)}, // n  black square
        {QChar(0x6F), QChar(0x25A1)}, // o  white square
        {QChar(0x71), QChar(0x2751)}, // q  shadowed white square
        {QChar(0x75), QChar(0x25C6)}, // u  black diamond
        {QChar(0x77), QChar(0x25C6)}, // w  black (medium) diamond
        {QChar(0xA7), QChar(0x25AA)}, //    small black square
        {QChar(0xD8), QChar(0x27A2)}, //    arrowhead
        {QChar(0xFB), QChar(0x2718)}, //    ballot x
        {QChar(0xFC), QChar(0x2714)}, //    check mark
    };
    static const QHash<QChar, QChar> wingdings3 = {
        {QChar(0x7D), QChar(0x25BA)}, // }  black right-pointing pointer
        {QChar(0x7C), QChar(0x25C4)}, // |  black left-pointing pointer
    };
    static const QHash<QChar, QChar> symbol = {
        {QChar(0xB7), QChar(0x2022)}, //    bullet
    };
    static const QHash<QChar, QChar> none;
    if (k == QLatin1String("wingdings"))
        return wingdings;
    if (k == QLatin1String("wingdings 3"))
        return wingdings3;
    if (k == QLatin1String("symbol"))
        return symbol;
    return none;
}

} // namespace

QString mapFontFamily(const QString& family)
{
    const QString k = key(family);
    for (const Alias& a : kAliases) {
        if (k == QLatin1String(a.windows))
            return QString::fromLatin1(a.local);
    }
    if (isSymbolFont(family))
        return QString::fromLatin1(kGlyphFamily);
    return family.trimmed();
}

void installFontSubstitutions()
{
    for (const Alias& a : kAliases) {
        // Qt compares substitution keys without regard to case.
        QFont::insertSubstitution(QString::fromLatin1(a.windows), QString::fromLatin1(a.local));
    }
}

QFont makeFont(const QString& family, double points, bool bold)
{
    QFont f(mapFontFamily(family));
    if (points > 0)
        f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont windowFont()
{
    // The windows' own font is a narrow bitmap font and the layouts' cells
    // were measured with it: the narrow cut of its stand-in keeps a
    // full-width value inside its cell, where the regular cut runs over.
    return makeFont(QStringLiteral("Arial Narrow"), 8.25);
}

void setFont(QWidget* w, const QString& family, double points, bool bold)
{
    w->setFont(makeFont(family, points, bold));
}

bool isSymbolFont(const QString& family)
{
    const QString k = key(family);
    return k == QLatin1String("wingdings") || k == QLatin1String("wingdings 2") ||
           k == QLatin1String("wingdings 3") || k == QLatin1String("webdings") ||
           k == QLatin1String("symbol");
}

QString symbolText(const QString& family, const QString& text)
{
    if (!isSymbolFont(family))
        return text;
    const QHash<QChar, QChar>& map = glyphs(key(family));
    QString out = text;
    for (QChar& c : out)
        c = map.value(c, c);
    return out;
}

void setCaptionInFont(QLabel* label, const QString& family, const QString& caption)
{
    label->setProperty(kRawCaptionProperty, caption);
    if (isSymbolFont(family)) {
        label->setProperty(kSymbolFamilyProperty, family);
        QFont f = label->font();
        f.setFamily(QString::fromLatin1(kGlyphFamily));
        label->setFont(f);
        label->setText(symbolText(family, caption));
        label->setProperty(kShownCaptionProperty, label->text());
    } else {
        label->setProperty(kSymbolFamilyProperty, QVariant());
        QFont f = label->font();
        f.setFamily(mapFontFamily(family));
        label->setFont(f);
        label->setText(caption);
        label->setProperty(kShownCaptionProperty, label->text());
    }
}

QString symbolFamily(const QLabel* label)
{
    if (label->property(kShownCaptionProperty).toString() != label->text())
        return QString();
    return label->property(kSymbolFamilyProperty).toString();
}

QString rawCaption(const QLabel* label)
{
    // A caption set since by plain setText is the caption.
    if (label->property(kShownCaptionProperty).toString() != label->text())
        return label->text();
    return label->property(kRawCaptionProperty).toString();
}

} // namespace forms
