#pragma once
// The cells a browse list paints: rows of label cells, one per column, and for
// the lists that have one a marker cell at the left edge of each row. The
// engine (BrowseList) reads and writes them only through this interface, so it
// runs the same on the label arrays of a window (BrowseLabels) and on plain
// memory (MemoryCells, for the engine's own tests and for lists drawn headless).
//
// Colours are the run time's numbers (&H00BBGGRR).

#include <QString>
#include <QtGlobal>
#include <vector>

namespace browse {

class BrowseCells
{
public:
    virtual ~BrowseCells() = default;

    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    // Whether a column takes part in the row operations: a column hidden by a
    // width of 0 keeps its captions and colours untouched.
    virtual bool columnShown(int column) const = 0;

    virtual QString caption(int row, int column) const = 0;
    virtual void setCaption(int row, int column, const QString& text) = 0;
    virtual qint32 backColor(int row, int column) const = 0;
    virtual void setBackColor(int row, int column, qint32 color) = 0;
    virtual qint32 foreColor(int row, int column) const = 0;
    virtual void setForeColor(int row, int column, qint32 color) = 0;

    // The marker column: its cell shows a character in a named (symbol) font.
    virtual bool hasMarker() const = 0;
    virtual QString markerFont(int row) const = 0;
    virtual QString markerCaption(int row) const = 0;
    virtual void setMarker(int row, const QString& font, const QString& caption) = 0;
};

// Cells kept in memory.
class MemoryCells : public BrowseCells
{
public:
    MemoryCells(int rows, int columns, bool marker = false);

    void setColumnShown(int column, bool shown);

    int rowCount() const override { return m_rows; }
    int columnCount() const override { return m_columns; }
    bool columnShown(int column) const override;
    QString caption(int row, int column) const override;
    void setCaption(int row, int column, const QString& text) override;
    qint32 backColor(int row, int column) const override;
    void setBackColor(int row, int column, qint32 color) override;
    qint32 foreColor(int row, int column) const override;
    void setForeColor(int row, int column, qint32 color) override;
    bool hasMarker() const override { return m_marker; }
    QString markerFont(int row) const override;
    QString markerCaption(int row) const override;
    void setMarker(int row, const QString& font, const QString& caption) override;

private:
    struct Cell
    {
        QString caption;
        qint32 back = 0xFFFFFF;
        qint32 fore = 0;
    };
    Cell& at(int row, int column);
    const Cell& at(int row, int column) const;

    int m_rows;
    int m_columns;
    bool m_marker;
    std::vector<Cell> m_cells;
    std::vector<bool> m_shown;
    std::vector<QString> m_markerFont;
    std::vector<QString> m_markerCaption;
};

} // namespace browse
