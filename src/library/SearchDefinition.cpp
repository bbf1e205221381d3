/*
 * Reads the search window's seven "|"-separated column lists into one SearchColumns record and
 * derives the grid, title, frame and button positions from it. readSearchLists fills the record
 * through entries and the number converters, splits masks off the types, and checks alignments
 * only after the widths are stored. layoutSearchGrid only reads that record. The remaining
 * functions pick the starting column, its instruction line and the fixed-key count, and no
 * function keeps state between calls.
 */
#include "library/SearchDefinition.h"

#include "library/TextHelpers.h"
#include "platform/vb/Variant.h"

#include <QStringList>
#include <utility>

namespace {

constexpr int errSearchSubscriptOutOfRange = 9;
constexpr int errInvalidPropertyValue = 380;

// The entries of one list, as the load walks its characters: an empty list is
// one empty entry, and a list ending in "|" has an empty entry after its last.
QStringList entries(const QString& list)
{
    // Empty parts are kept, so "600||0" gives three entries. Eight entries raise error 9, which
    // abandons the caller's local record.
    const QStringList parts = list.split(QLatin1Char('|'));
    if (parts.size() > SearchColumnCount)
        throw vb::RuntimeError(errSearchSubscriptOutOfRange,
                               QStringLiteral("Subscript out of range"));
    return parts;
}

qint16 integerOf(const QString& entry)
{
    // Val takes the entry's leading number, and an empty entry gives 0. CInt then raises an error
    // when the value does not fit in 16 bits.
    return vb::CInt(vb::Variant::fromDouble(vb::Val(entry)));
}
qint32 longOf(const QString& entry)
{
    return vb::CLng(vb::Variant::fromDouble(vb::Val(entry)));
}

} // namespace

// An entry that is given but empty later replaces this single space with an empty string.
SearchColumns::SearchColumns()
{
    strIName.fill(QStringLiteral(" "));
    strFName.fill(QStringLiteral(" "));
    strFType.fill(QStringLiteral(" "));
    strFMask.fill(QStringLiteral(" "));
    strHText.fill(QStringLiteral(" "));
}

// All eight arrays swap together so each column's attributes stay paired. a and b must be 0 to 6,
// because the indexes are not checked.
void SearchColumns::swap(int a, int b)
{
    const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
    std::swap(strIName[i], strIName[j]);
    std::swap(strFName[i], strFName[j]);
    std::swap(strFType[i], strFType[j]);
    std::swap(strFMask[i], strFMask[j]);
    std::swap(strHText[i], strHText[j]);
    std::swap(intFSize[i], intFSize[j]);
    std::swap(lngWidth[i], lngWidth[j]);
    std::swap(intAlign[i], intAlign[j]);
}

SearchColumns readSearchLists(const QString& strColIName, const QString& strColFName,
                              const QString& strColFType, const QString& strColFSize,
                              const QString& strColWidth, const QString& strColHText,
                              const QString& strColAlign)
{
    SearchColumns c;
    auto store = [](const QString& list, auto& target, auto convert) {
        const QStringList parts = entries(list);
        for (int i = 0; i < parts.size(); ++i)
            target[static_cast<size_t>(i)] = convert(parts[i]);
    };
    const auto asText = [](const QString& s) { return s; };
    store(strColIName, c.strIName, asText);
    store(strColFName, c.strFName, asText);
    store(strColFType, c.strFType, asText);
    // This runs after all types are stored. "NXX" becomes type "N" with mask "XX", while a
    // one-character type keeps the mask " ".
    for (int i = 0; i < SearchColumnCount; ++i) {
        QString& type = c.strFType[static_cast<size_t>(i)];
        if (type.size() > 1) {
            c.strFMask[static_cast<size_t>(i)] = type.mid(1);
            type = type.left(1);
        }
    }
    store(strColFSize, c.intFSize, integerOf);
    store(strColWidth, c.lngWidth, longOf);
    store(strColHText, c.strHText, asText);
    store(strColAlign, c.intAlign, integerOf);
    // An alignment is given to the cells of the columns shown.
    for (int i = 0; i < SearchColumnCount; ++i) {
        const qint16 a = c.intAlign[static_cast<size_t>(i)];
        // Widths are already stored, so only column 0 and columns with a width are checked.
        // Unreached columns keep alignment 0 and pass.
        if ((i == 0 || c.lngWidth[static_cast<size_t>(i)] != 0) && (a < 0 || a > 2))
            throw vb::RuntimeError(errInvalidPropertyValue,
                                   QStringLiteral("Invalid property value"));
    }
    return c;
}

int searchKeyCount(const QString& field1, const QString& field2, const QString& field3,
                   const QString& field4)
{
    // Counts down from the fourth field, so blank, "X", blank, blank gives 2.
    if (vqNotBlank(field4))
        return 4;
    if (vqNotBlank(field3))
        return 3;
    if (vqNotBlank(field2))
        return 2;
    if (vqNotBlank(field1))
        return 1;
    return 0;
}

int searchdesign::columnLeft(int column)
{
    // Steps of 525 give 285, 810 ... 2910 for columns 0 to 5. Column 6 sits at 3450 instead of
    // 3435.
    return column == 6 ? 3450 : 285 + 525 * column;
}

SearchGridLayout layoutSearchGrid(const SearchColumns& columns)
{
    SearchGridLayout g;
    // The cells: column 0 keeps its left edge; each visible column after it
    // starts 15 twips inside the one before.
    for (int c = 0; c < SearchColumnCount; ++c) {
        SearchGridLayout::Place& p = g.cells[static_cast<size_t>(c)];
        p.left = searchdesign::columnLeft(c);
        const qint32 width = columns.lngWidth[static_cast<size_t>(c)];
        // Column 0 is never hidden, even with width 0. A hidden column keeps its designed left
        // edge, so a visible column after hidden column 1 (810) starts at 795.
        if (c > 0 && width == 0) {
            p.visible = false;
            p.width = 0;
            continue;
        }
        p.width = width;
        p.align = columns.intAlign[static_cast<size_t>(c)];
        if (c > 0) {
            const SearchGridLayout::Place& before = g.cells[static_cast<size_t>(c - 1)];
            // Example: column 0 at 285 with width 600, followed by a width of 4000, puts column 1
            // at 870.
            p.left = before.left + before.width - 15;
        }
    }
    // The titles.
    for (int c = 0; c < SearchColumnCount; ++c) {
        const SearchGridLayout::Place& cell = g.cells[static_cast<size_t>(c)];
        SearchGridLayout::Place& t = g.titles[static_cast<size_t>(c)];
        t.left = searchdesign::columnLeft(c);
        t.width = searchdesign::CellWidth;
        if (c == 0 || columns.lngWidth[static_cast<size_t>(c)] > 0) {
            // Ends as the right edge of the last visible column: 870 + 4000 + 10 = 4880 in the
            // example, which gives holderLeft 4900.
            g.gridRight = cell.left + cell.width + 10;
            t.width = cell.width;
            t.left = cell.left;
            const int align = columns.intAlign[static_cast<size_t>(c)];
            // A right alignment (1) becomes centred (2) for the title only.
            t.align = align == 1 ? 2 : align;
        } else {
            t.visible = false;
        }
        g.titleCaptions[static_cast<size_t>(c)] =
            QStringLiteral(" ") + columns.strHText[static_cast<size_t>(c)];
        g.titleColors[static_cast<size_t>(c)] = vqNotBlank(columns.strIName[static_cast<size_t>(c)])
                                                    ? SearchableTitleColor
                                                    : TitleColor;
    }
    g.holderLeft = g.gridRight + 20;
    // The frame and the buttons.
    for (const SearchGridLayout::Place& cell : g.cells)
        g.gridWidth += cell.width;
    g.displayWidth = g.gridWidth + searchdesign::BarWidth + 10;
    g.windowWidth = g.displayWidth + 600;
    g.cancelLeft = g.windowWidth - searchdesign::ButtonWidth - 380;
    g.selectLeft = g.cancelLeft - searchdesign::ButtonWidth - 100;
    return g;
}

int startingSearchColumn(int intSearchCol, const SearchColumns& columns)
{
    // Answers a 0-based index: 3 with a non-blank strIName[2] gives 2, and anything else gives 0.
    if (intSearchCol >= 2 && intSearchCol <= SearchColumnCount &&
        vqNotBlank(columns.strIName[static_cast<size_t>(intSearchCol - 1)]))
        return intSearchCol - 1;
    return 0;
}

QString instructionFor(const QString& searchType)
{
    // Only an exact upper-case "N" picks the number line; "n" or a blank does not.
    return searchType == QLatin1String("N")
               ? QStringLiteral("1. Enter the number of the item you are searching for.")
               : QStringLiteral("1. Type the first few characters you are looking for.");
}
