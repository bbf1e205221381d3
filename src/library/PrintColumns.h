#pragma once
// The columns of the generic table print, read from the "|"-separated lists
// its callers give (the first entry the leftmost column): field names, types
// (a type letter, optionally followed by a display mask: "C", "B", "N",
// "N###.00"), sizes, headings, widths in twips (0 leaves the column out) and
// alignment codes ("+^" and "-^" centre). Headless: the print window uses it.

#include "platform/vb/Variant.h"

#include <QString>
#include <array>

namespace dao {
class Field;
}

// The columns of a print definition as the window keeps them.
struct PrintColumns
{
    static constexpr int kMaxColumns = 13;

    std::array<QString, kMaxColumns> strFName;
    std::array<QString, kMaxColumns> strFType; // the type letter
    std::array<QString, kMaxColumns> strFMask; // the display mask, " " for none
    std::array<QString, kMaxColumns> strHText;
    std::array<qint16, kMaxColumns> intFSize{};
    std::array<qint32, kMaxColumns> lngWidth{};
    std::array<bool, kMaxColumns> bolCentre{};
    std::array<bool, kMaxColumns> bolDecimal{};

    // Reads the lists; a fourteenth entry in any of them raises "Subscript
    // out of range" (9).
    static PrintColumns read(const QString& fieldNames, const QString& types, const QString& sizes,
                             const QString& headings, const QString& widths,
                             const QString& alignments);

    // Sum of the widths other than 0.
    qint32 totalWidth() const;

    // The text of a column's cell for the field's current value: "C" a blank
    // and the value, "N" the value by the mask (zero as " "), "B" "Yes" or
    // "No", any other type nothing; nothing either for a column without
    // width, whose field is then not read. A column with a width but no
    // field raises "Object variable or With block variable not set" (91).
    QString cellText(const dao::Field& field, int column) const;
};
