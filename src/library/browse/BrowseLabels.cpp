/*
 * Implements BrowseCells on a window's label control arrays, one array per column plus an optional
 * marker array. Columns are addressed by position in the vector given at construction. Visibility
 * is kept locally in m_shown, starting all shown. Where the array yields a null label, getters
 * answer an empty string or 0 and setters do nothing.
 */
#include "library/browse/BrowseLabels.h"

#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Twips.h"

namespace browse {

forms::Label* createMarkerCell(LabelArray& markers, int row, QWidget* parent, int left, int top,
                               int width, int height)
{
    // The element is created at index row under the shared name "lblRowStart".
    forms::Label* marker = markers.create(row, parent, QStringLiteral("lblRowStart"));
    marker->setAlignment(forms::vbCenter);
    marker->setBorderStyle(1);
    // The label must fill its own background, or the white back colour set next would not show.
    marker->setAutoFillBackground(true);
    forms::setBackColor(marker, forms::vbWhite);
    forms::Move(marker, left, top, width, height);
    return marker;
}

BrowseLabels::BrowseLabels(std::vector<const LabelArray*> columns, const LabelArray* marker)
    : m_columns(std::move(columns)), m_marker(marker), m_shown(m_columns.size(), true)
{
}

void BrowseLabels::setColumnShown(int column, bool shown)
{
    m_shown.at(static_cast<size_t>(column)) = shown;
}

bool BrowseLabels::columnShown(int column) const
{
    return m_shown.at(static_cast<size_t>(column));
}

int BrowseLabels::rowCount() const
{
    // The row count comes from the first column's array alone. An empty column list gives 0.
    return m_columns.empty() ? 0 : m_columns.front()->size();
}

forms::Label* BrowseLabels::cell(int row, int column) const
{
    // A bad column throws from vector::at; the row is passed on to the array's own at.
    return m_columns.at(static_cast<size_t>(column))->at(row);
}

forms::Label* BrowseLabels::markerCell(int row) const
{
    // Without a marker array this is null, so the marker getters answer empty and setMarker does
    // nothing.
    return m_marker ? m_marker->at(row) : nullptr;
}

QString BrowseLabels::caption(int row, int column) const
{
    const forms::Label* l = cell(row, column);
    return l ? l->text() : QString();
}

void BrowseLabels::setCaption(int row, int column, const QString& text)
{
    if (forms::Label* l = cell(row, column))
        l->setText(text);
}

qint32 BrowseLabels::backColor(int row, int column) const
{
    const forms::Label* l = cell(row, column);
    return l ? forms::BackColor(l) : 0;
}

void BrowseLabels::setBackColor(int row, int column, qint32 color)
{
    if (forms::Label* l = cell(row, column))
        forms::setBackColor(l, color);
}

qint32 BrowseLabels::foreColor(int row, int column) const
{
    const forms::Label* l = cell(row, column);
    return l ? forms::ForeColor(l) : 0;
}

void BrowseLabels::setForeColor(int row, int column, qint32 color)
{
    if (forms::Label* l = cell(row, column))
        forms::setForeColor(l, color);
}

QString BrowseLabels::markerFont(int row) const
{
    const forms::Label* l = markerCell(row);
    if (!l)
        return QString();
    // The symbol family set on the label wins; otherwise the label's own font family is answered.
    const QString family = forms::symbolFamily(l);
    return family.isEmpty() ? l->font().family() : family;
}

QString BrowseLabels::markerCaption(int row) const
{
    const forms::Label* l = markerCell(row);
    // BrowseList's end-mark test compares this caption and markerFont with what setMarker wrote.
    return l ? forms::rawCaption(l) : QString();
}

void BrowseLabels::setMarker(int row, const QString& font, const QString& caption)
{
    // Font and caption are applied in one call.
    if (forms::Label* l = markerCell(row))
        forms::setCaptionInFont(l, font, caption);
}

} // namespace browse
