#pragma once
// The search definition of the search window read into its seven columns, and
// the arithmetic that lays out its grid, titles, browse bar and buttons. Both
// are plain computations; the window (frmvqSearch) applies them.
//
// Lists are "|"-separated texts, the first entry for the leftmost column, at
// most seven entries; entries are taken as written. Columns a list does not
// reach keep their defaults (" " for texts, 0 for numbers), so columns not
// given have the width 0 and are hidden.

#include <QString>
#include <array>

inline constexpr int SearchColumnCount = 7;

struct SearchColumns
{
    std::array<QString, SearchColumnCount> strIName; // index name; blank: not searchable
    std::array<QString, SearchColumnCount> strFName; // field name
    std::array<QString, SearchColumnCount> strFType; // type letter ("C" text, "N" numeric ...)
    std::array<QString, SearchColumnCount> strFMask; // display mask; " " for none
    std::array<QString, SearchColumnCount> strHText; // heading
    std::array<qint16, SearchColumnCount> intFSize{};
    std::array<qint16, SearchColumnCount> intAlign{};
    std::array<qint32, SearchColumnCount> lngWidth{};

    SearchColumns();
    // Exchanges two columns in every list (a column-title click).
    void swap(int a, int b);
};

// Reads the lists in the order of the window's load: index names, field names,
// types, sizes, widths, headings, alignments. A type entry longer than one
// character gives its first character as the type and the rest as the mask.
// Numbers are the number at the start of their entry, rounded half to even.
// Raises the run time's error for an eighth entry (9, "Subscript out of
// range"), a number out of range (6, "Overflow") and an alignment other than
// 0, 1 or 2 (380, "Invalid property value").
SearchColumns readSearchLists(const QString& strColIName, const QString& strColFName,
                              const QString& strColFType, const QString& strColFSize,
                              const QString& strColWidth, const QString& strColHText,
                              const QString& strColAlign);

// The number of fixed keys: up to the last of the four key fields that is not
// blank (4 when the fourth is given, else 3 when the third is ...).
int searchKeyCount(const QString& field1, const QString& field2, const QString& field3,
                   const QString& field4);

// The designed geometry of the window, in twips.
namespace searchdesign {
inline constexpr int CellTop = 2295;
inline constexpr int RowPitch = 240;
inline constexpr int CellHeight = 255;
inline constexpr int CellWidth = 540;
inline constexpr int TitleTop = 2025;
inline constexpr int TitleHeight = 255;
inline constexpr int BarWidth = 255; // the action button's width
inline constexpr int ButtonWidth = 765;
int columnLeft(int column); // 285 + 525 c; column 6 at 3450
} // namespace searchdesign

struct SearchGridLayout
{
    struct Place
    {
        int left = 0;
        int width = 0;
        bool visible = true;
        int align = 0; // 0 left, 1 right, 2 centre
    };
    std::array<Place, SearchColumnCount> cells;  // the cells of each column (every row alike)
    std::array<Place, SearchColumnCount> titles; // lblHCOL0 .. lblHCOL6
    std::array<QString, SearchColumnCount> titleCaptions;
    std::array<qint32, SearchColumnCount> titleColors{};
    int gridRight = 0;    // right edge of the last visible column + 10: the browse bar
    int gridWidth = 0;    // the widths of the seven columns added
    int displayWidth = 0; // lblDisplay(0), lblSearch and lblSearchTitle
    int windowWidth = 0;
    int cancelLeft = 0;
    int selectLeft = 0;
    int holderLeft = 0; // hsbMAIN
};

inline constexpr qint32 SearchableTitleColor = 0x00A0A0A0;
inline constexpr qint32 TitleColor = 0x00C0C0C0;

// Each visible column starts 15 twips left of the right edge of the column
// before it; a hidden column keeps its designed left edge with the width 0.
// Titles follow their columns, centred over a right-aligned column; the title
// of a searchable column is darker.
SearchGridLayout layoutSearchGrid(const SearchColumns& columns);

// Which column a starting search column (counted from 1) chooses: 0 and 1 the
// first; 2 to 7 that column when it has an index name, else the first.
int startingSearchColumn(int intSearchCol, const SearchColumns& columns);

// The first instruction line for the search column's type.
QString instructionFor(const QString& searchType);
