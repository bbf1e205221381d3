/*
 * Keeps browse cells in memory. All rows' cells sit row-major in one flat vector, and every cell
 * accessor goes through at(). Column visibility, marker fonts and marker captions are separate
 * vectors. A flat index past the end throws std::out_of_range from vector::at.
 */
#include "library/browse/BrowseCells.h"

namespace browse {

// Every column starts shown and every cell starts white on black. Each row's marker starts in
// "Wingdings 3" with caption " ". Marker vectors are sized by rows even when marker is false.
MemoryCells::MemoryCells(int rows, int columns, bool marker)
    : m_rows(rows), m_columns(columns), m_marker(marker),
      m_cells(static_cast<size_t>(rows * columns)), m_shown(static_cast<size_t>(columns), true),
      m_markerFont(static_cast<size_t>(rows), QStringLiteral("Wingdings 3")),
      m_markerCaption(static_cast<size_t>(rows), QStringLiteral(" "))
{
}

void MemoryCells::setColumnShown(int column, bool shown)
{
    m_shown.at(static_cast<size_t>(column)) = shown;
}

bool MemoryCells::columnShown(int column) const
{
    return m_shown.at(static_cast<size_t>(column));
}

MemoryCells::Cell& MemoryCells::at(int row, int column)
{
    // Row-major index: with 3 columns, row 2 column 1 is element 2*3+1 = 7.
    return m_cells.at(static_cast<size_t>(row * m_columns + column));
}

const MemoryCells::Cell& MemoryCells::at(int row, int column) const
{
    return m_cells.at(static_cast<size_t>(row * m_columns + column));
}

QString MemoryCells::caption(int row, int column) const
{
    return at(row, column).caption;
}
void MemoryCells::setCaption(int row, int column, const QString& text)
{
    at(row, column).caption = text;
}
qint32 MemoryCells::backColor(int row, int column) const
{
    return at(row, column).back;
}
void MemoryCells::setBackColor(int row, int column, qint32 color)
{
    at(row, column).back = color;
}
qint32 MemoryCells::foreColor(int row, int column) const
{
    return at(row, column).fore;
}
void MemoryCells::setForeColor(int row, int column, qint32 color)
{
    at(row, column).fore = color;
}

QString MemoryCells::markerFont(int row) const
{
    return m_markerFont.at(static_cast<size_t>(row));
}
QString MemoryCells::markerCaption(int row) const
{
    return m_markerCaption.at(static_cast<size_t>(row));
}

void MemoryCells::setMarker(int row, const QString& font, const QString& caption)
{
    // Font and caption are stored together. This works even without a marker, since the vectors
    // always exist.
    m_markerFont.at(static_cast<size_t>(row)) = font;
    m_markerCaption.at(static_cast<size_t>(row)) = caption;
}

} // namespace browse
