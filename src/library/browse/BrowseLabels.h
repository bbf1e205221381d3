#pragma once
// The cells of a browse list on a window: one label control array per column
// (an element per row) and, for the lists that have one, the marker column's
// label array. The window creates and places the labels; this class only reads
// and writes their captions, colours and marker glyphs for the engine.
//
// Cell captions are shown exactly as the engine writes them (an "&" in a name is
// no access key here).

#include "library/browse/BrowseCells.h"
#include "platform/forms/Controls.h"

#include <vector>

namespace browse {

using LabelArray = forms::ControlArray<forms::Label>;

// Makes the marker cell of `row` in `markers`, the same in every list that has
// a marker column: bordered, white, the marker centred across the cell at the
// top, as the other cells' captions, in the window's font (a larger glyph
// would sit low in the row). Placed at left, top, width, height twips.
forms::Label* createMarkerCell(LabelArray& markers, int row, QWidget* parent, int left, int top,
                               int width, int height);

class BrowseLabels : public BrowseCells
{
public:
    // `columns` left to right; every array holds one label per row.
    BrowseLabels(std::vector<const LabelArray*> columns, const LabelArray* marker = nullptr);

    // A column hidden by a width of 0 takes no part in the row operations.
    void setColumnShown(int column, bool shown);
    forms::Label* cell(int row, int column) const;
    forms::Label* markerCell(int row) const;

    int rowCount() const override;
    int columnCount() const override { return static_cast<int>(m_columns.size()); }
    bool columnShown(int column) const override;
    QString caption(int row, int column) const override;
    void setCaption(int row, int column, const QString& text) override;
    qint32 backColor(int row, int column) const override;
    void setBackColor(int row, int column, qint32 color) override;
    qint32 foreColor(int row, int column) const override;
    void setForeColor(int row, int column, qint32 color) override;
    bool hasMarker() const override { return m_marker != nullptr; }
    QString markerFont(int row) const override;
    QString markerCaption(int row) const override;
    void setMarker(int row, const QString& font, const QString& caption) override;

private:
    std::vector<const LabelArray*> m_columns;
    const LabelArray* m_marker;
    std::vector<bool> m_shown;
};

} // namespace browse
