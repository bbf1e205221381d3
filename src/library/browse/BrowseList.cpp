#include "library/browse/BrowseList.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"

#include <algorithm>
#include <cmath>

namespace browse {

namespace {

// The typed search answers one keyword with a message of its own.
const QString kKeyword = QStringLiteral("VQSEARCH");
const QString kKeywordTitle = QStringLiteral("vqSearch");
const QString kKeywordText =
    QStringLiteral("Type the first characters of the item, or its number.");

const QString kBlank = QStringLiteral(" ");

// The sought value of a numeric column: the number at the start of the text,
// rounded half to even as a 16-bit integer. A number beyond the 16-bit range
// seeks its nearest end, so a long number typed into a wide numeric column finds
// the records past it (none) instead of failing.
vb::Variant numericKey(const QString& text)
{
    double v = vb::Val(text);
    if (std::isnan(v))
        v = 0;
    v = std::nearbyint(v); // the default rounding mode rounds halves to even
    if (v > 32767)
        v = 32767;
    if (v < -32768)
        v = -32768;
    return vb::Variant::fromInteger(static_cast<qint16>(v));
}

} // namespace

bool recordGone(int number)
{
    return number == dao::errNoCurrentRecord || number == dao::errRecordDeleted ||
           number == dao::errInvalidBookmark;
}

BrowseList::BrowseList(BrowseCells& cells, BrowseOptions options)
    : intLastRow(options.rows - 1), m_cells(cells), m_options(std::move(options))
{
}

void BrowseList::setSource(const dao::Recordset& rs, const QString& indexName,
                           const std::vector<FixedKey>& keys)
{
    m_rs = rs;
    strSearchIndex = indexName;
    m_keys = keys;
    bindFields();
}

void BrowseList::setColumns(const std::vector<Column>& columns)
{
    m_columns = columns;
    bindFields();
}

void BrowseList::bindFields()
{
    m_keyFields.clear();
    m_columnFields.clear();
    if (m_rs.isNothing())
        return;
    for (const FixedKey& k : m_keys)
        m_keyFields.push_back(m_rs.Fields(k.field));
    for (const Column& c : m_columns)
        m_columnFields.push_back(vqNotBlank(c.field) ? m_rs.Fields(c.field) : dao::Field());
}

// ---- the range ----------------------------------------------------------------------

// The test of vqInbounds with the list's keys: the recordset stands on a record
// (neither before the first nor after the last) whose key fields equal the
// fixed values. Standing on a record already tells that the table holds one, so
// the record count is not asked at every row of a walk.
bool BrowseList::InRange()
{
    try {
        if (m_rs.BOF() || m_rs.EOF_())
            return false;
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (!(vqNullCheck(m_keyFields[i]) == m_keys[i].value))
                return false;
        return true;
    } catch (const vb::RuntimeError& e) {
        if (recordGone(e.number()))
            return false; // no current record (deleted under the cursor)
        throw;
    }
}

std::vector<vb::Variant> BrowseList::seekKeys(const vb::Variant& value) const
{
    std::vector<vb::Variant> values;
    for (const FixedKey& k : m_keys)
        values.push_back(k.value);
    if (!value.isEmpty())
        values.push_back(value);
    return values;
}

void BrowseList::useIndex()
{
    if (m_rs.Index().compare(strSearchIndex, Qt::CaseInsensitive) != 0)
        m_rs.setIndex(strSearchIndex);
}

bool BrowseList::hasRecords()
{
    return m_rs.RecordCount() > 0;
}

// The first record of the range: the first record of the index, or with fixed
// keys a Seek ">=" on them that lands on a record carrying them.
QString BrowseList::GetFirstBookmark()
{
    if (!hasRecords())
        return kBlank;
    useIndex();
    if (m_keys.empty()) {
        m_rs.MoveFirst();
        return m_rs.Bookmark();
    }
    m_rs.Seek(QStringLiteral(">="), seekKeys(vb::Variant()));
    if (m_rs.NoMatch() || !InRange())
        return kBlank;
    return m_rs.Bookmark();
}

// The last record of the range through the index: one move to the last record,
// or with fixed keys one Seek "<=" on them, which stands on the last record that
// carries them when any does.
QString BrowseList::GetLastBookmark()
{
    if (!hasRecords())
        return kBlank;
    useIndex();
    if (m_keys.empty()) {
        m_rs.MoveLast();
        return m_rs.Bookmark();
    }
    m_rs.Seek(QStringLiteral("<="), seekKeys(vb::Variant()));
    if (m_rs.NoMatch() || !InRange())
        return kBlank;
    return m_rs.Bookmark();
}

void BrowseList::positionOn(const QString& bookmark)
{
    m_rs.setBookmark(bookmark);
}

// Drawing and walking go on from where the recordset stands when it is already
// on the record: no new query. Those who read a record's fields position anew.
void BrowseList::moveTo(const QString& bookmark)
{
    if (!m_rs.BOF() && !m_rs.EOF_() && m_rs.Bookmark() == bookmark)
        return;
    m_rs.setBookmark(bookmark);
}

bool BrowseList::inRangeAt(const QString& bookmark)
{
    if (vqIsBlank(bookmark))
        return false;
    try {
        moveTo(bookmark);
    } catch (const dao::DaoError&) {
        return false; // a record deleted since the bookmark was taken
    }
    return InRange();
}

// ---- painting rows ------------------------------------------------------------------

void BrowseList::setRowRecord(int row, const QString& bookmark)
{
    if (m_pageBookmarks.size() != static_cast<size_t>(intLastRow + 1))
        m_pageBookmarks.assign(static_cast<size_t>(intLastRow + 1), kBlank);
    if (row >= 0 && row <= intLastRow)
        m_pageBookmarks[static_cast<size_t>(row)] = bookmark;
}

void BrowseList::ClearRow(int row)
{
    setRowRecord(row, kBlank);
    for (int c = 0; c < m_cells.columnCount(); ++c)
        if (c == 0 || m_cells.columnShown(c))
            m_cells.setCaption(row, c, kBlank);
    if (m_options.marks.style == BrowseMarks::Style::MarkerColumn && m_cells.hasMarker())
        m_cells.setMarker(row, MarkerFontCurrent, kBlank);
}

void BrowseList::ShowRowMessage(int row, const QString& text)
{
    m_cells.setCaption(row, m_options.marks.textColumn, text);
}

void BrowseList::ShowEndOfList(int row)
{
    ClearRow(row);
    if (m_options.marks.style == BrowseMarks::Style::MarkerColumn) {
        if (m_cells.hasMarker())
            m_cells.setMarker(row, MarkerFontEnd, MarkerEnd);
    } else {
        ShowRowMessage(row, m_options.marks.endText);
    }
    intEndRow = row;
}

void BrowseList::ShowListEmpty(int row)
{
    if (m_options.marks.style == BrowseMarks::Style::MarkerColumn) {
        ShowEndOfList(row);
        return;
    }
    ClearRow(row);
    ShowRowMessage(row, m_options.marks.emptyText);
}

bool BrowseList::isEndMark(int row) const
{
    return m_cells.hasMarker() && m_cells.markerFont(row) == MarkerFontEnd &&
           m_cells.markerCaption(row) == MarkerEnd;
}

void BrowseList::paint(int row, bool highlighted)
{
    const qint32 color = highlighted ? m_options.highlightColor : m_options.normalColor;
    for (int c = 0; c < m_cells.columnCount(); ++c)
        if (c == 0 || m_cells.columnShown(c))
            m_cells.setBackColor(row, c, color);
    if (rowPainted)
        rowPainted(row, highlighted);
}

void BrowseList::UnhighlightRow(int row)
{
    if (m_options.marks.style == BrowseMarks::Style::MarkerColumn && m_cells.hasMarker()) {
        if (row == intEndRow)
            m_cells.setMarker(row, MarkerFontEnd, MarkerEnd);
        else
            m_cells.setMarker(row, m_cells.markerFont(row), kBlank);
    }
    paint(row, false);
}

void BrowseList::HighlightRow(int row)
{
    if (m_options.marks.style == BrowseMarks::Style::MarkerColumn && m_cells.hasMarker())
        m_cells.setMarker(row, MarkerFontCurrent, MarkerCurrent);
    paint(row, true);
}

void BrowseList::ShowRecordInRow(int row)
{
    setRowRecord(row, m_rs.Bookmark());
    if (showRecordInRow) {
        showRecordInRow(row);
        return;
    }
    for (int c = 0; c < static_cast<int>(m_columns.size()) && c < m_cells.columnCount(); ++c)
        FillCell(row, c);
}

void BrowseList::FillCell(int row, int column)
{
    if (column != 0 && !m_cells.columnShown(column))
        return;
    if (column >= static_cast<int>(m_columnFields.size()) ||
        m_columnFields[static_cast<size_t>(column)].isNothing())
        return;
    const vb::Variant value = vqNullCheck(m_columnFields[static_cast<size_t>(column)]);
    const QString& mask = m_columns[static_cast<size_t>(column)].mask;
    if (vqIsBlank(mask))
        m_cells.setCaption(row, column, kBlank + vb::CStr(value));
    else
        m_cells.setCaption(row, column, vqFormatNumber(value, mask, false) + kBlank);
}

void BrowseList::ShiftRowsUp()
{
    const bool marker =
        m_options.marks.style == BrowseMarks::Style::MarkerColumn && m_cells.hasMarker();
    for (int r = 1; r <= intLastRow; ++r) {
        if (marker && isEndMark(r)) {
            m_cells.setMarker(r, MarkerFontCurrent, kBlank);
            if (intEndRow == r)
                intEndRow = -1;
        }
        for (int c = 0; c < m_cells.columnCount(); ++c) {
            if (c != 0 && !m_cells.columnShown(c))
                continue;
            m_cells.setCaption(r - 1, c, m_cells.caption(r, c));
            if (m_options.shiftMovesColors) {
                m_cells.setBackColor(r - 1, c, m_cells.backColor(r, c));
                m_cells.setForeColor(r - 1, c, m_cells.foreColor(r, c));
            }
        }
    }
    // A text end mark moves up with the captions.
    if (!marker && intEndRow >= 0)
        --intEndRow;
    if (m_pageBookmarks.size() == static_cast<size_t>(intLastRow + 1))
        std::rotate(m_pageBookmarks.begin(), m_pageBookmarks.begin() + 1, m_pageBookmarks.end());
    if (rowsShifted)
        rowsShifted(true);
}

void BrowseList::ShiftRowsDown()
{
    const bool marker =
        m_options.marks.style == BrowseMarks::Style::MarkerColumn && m_cells.hasMarker();
    if (intEndRow == intLastRow) {
        // The end row leaves the page at the bottom.
        if (marker)
            m_cells.setMarker(intLastRow, MarkerFontCurrent, kBlank);
        intEndRow = -1;
    }
    for (int r = intLastRow; r >= 1; --r) {
        for (int c = 0; c < m_cells.columnCount(); ++c) {
            if (c != 0 && !m_cells.columnShown(c))
                continue;
            m_cells.setCaption(r, c, m_cells.caption(r - 1, c));
            if (m_options.shiftMovesColors) {
                m_cells.setBackColor(r, c, m_cells.backColor(r - 1, c));
                m_cells.setForeColor(r, c, m_cells.foreColor(r - 1, c));
            }
        }
        if (marker && isEndMark(r - 1)) {
            m_cells.setMarker(r - 1, MarkerFontCurrent, kBlank);
            m_cells.setMarker(r, MarkerFontEnd, MarkerEnd);
        }
    }
    if (intEndRow >= 0)
        ++intEndRow;
    if (m_pageBookmarks.size() == static_cast<size_t>(intLastRow + 1))
        std::rotate(m_pageBookmarks.rbegin(), m_pageBookmarks.rbegin() + 1, m_pageBookmarks.rend());
    if (rowsShifted)
        rowsShifted(false);
}

// ---- pages --------------------------------------------------------------------------

void BrowseList::LoadList()
{
    intEndRow = -1;
    for (int r = 0; r <= intLastRow; ++r) {
        ClearRow(r);
        UnhighlightRow(r);
    }
    intCurRow = 0;
    strFirstBookmark = strLastBookmark = strTopBookmark = strCurBookmark = kBlank;
    if (!findRange()) {
        ShowEmpty();
        return;
    }
    strTopBookmark = strCurBookmark = strFirstBookmark;
    ShowPage();
}

// The first and last records of the range; false when it holds none. The last
// is found first, so the recordset ends on the first record.
bool BrowseList::findRange()
{
    strFirstBookmark = strLastBookmark = kBlank;
    if (!hasRecords())
        return false;
    useIndex();
    const QString last = GetLastBookmark();
    if (vqIsBlank(last))
        return false;
    const QString first = GetFirstBookmark();
    if (vqIsBlank(first))
        return false;
    strFirstBookmark = first;
    strLastBookmark = last;
    return true;
}

void BrowseList::ShowEmpty()
{
    intCurRow = 0;
    strCurBookmark = strTopBookmark = kBlank;
    intEndRow = -1;
    for (int r = 0; r <= intLastRow; ++r) {
        ClearRow(r);
        UnhighlightRow(r);
    }
    ShowListEmpty(0);
    if (m_options.highlightEmptyList)
        HighlightRow(0);
    else
        UnhighlightRow(0);
}

void BrowseList::ShowPage()
{
    if (vqNotBlank(strTopBookmark)) {
        useIndex();
        moveTo(strTopBookmark);
    }
    drawPage();
    HighlightRow(intCurRow);
}

// Every row from the record the recordset stands on (the top bookmark's; none
// when it is blank): the records of the range, the end row, blank rows, all
// unhighlighted. m_pageBookmarks keeps the record of each row.
void BrowseList::drawPage()
{
    intEndRow = -1;
    m_pageBookmarks.assign(static_cast<size_t>(intLastRow + 1), kBlank);
    if (vqNotBlank(strTopBookmark)) {
        bool endPending = true;
        bool atLast = false;
        for (int r = 0; r <= intLastRow; ++r) {
            if (endPending && !atLast && InRange()) {
                const QString bm = m_rs.Bookmark();
                ShowRecordInRow(r);
                // After the last record of the range the end row follows: no
                // move past it is needed to tell.
                atLast = bm == strLastBookmark;
                if (!atLast)
                    m_rs.MoveNext();
            } else if (endPending) {
                ShowEndOfList(r);
                endPending = false;
            } else {
                ClearRow(r);
            }
            UnhighlightRow(r);
        }
    } else {
        for (int r = 0; r <= intLastRow; ++r) {
            ClearRow(r);
            if (r == 0)
                ShowEndOfList(0);
            UnhighlightRow(r);
        }
    }
}

// The top of the page around the current record: it keeps its row when enough
// records of the range precede it, else it rises so that the first record stands
// on row 0. With the end row current the walk starts from the last record, one
// row up.
void BrowseList::placeTop()
{
    int counter;
    if (vqIsBlank(strCurBookmark)) {
        counter = intCurRow - 1;
        moveTo(strLastBookmark);
        if (counter < 0) {
            // The end row alone on row 0.
            strTopBookmark = kBlank;
            return;
        }
        strTopBookmark = strLastBookmark;
    } else {
        if (!inRangeAt(strCurBookmark)) {
            // The current record is gone (or never was in the range).
            strCurBookmark = strFirstBookmark;
            intCurRow = 0;
            moveTo(strCurBookmark);
        }
        counter = intCurRow;
        strTopBookmark = strCurBookmark;
    }
    while (counter > 0) {
        m_rs.MovePrevious();
        if (!InRange())
            break;
        strTopBookmark = m_rs.Bookmark();
        --counter;
    }
    // Fewer records precede it than its row: it rises.
    intCurRow -= counter;
    if (intCurRow < 0)
        intCurRow = 0;
}

void BrowseList::PositionPage()
{
    if (!findRange()) {
        ShowEmpty();
        return;
    }
    if (bolPickFirst) {
        strCurBookmark = strFirstBookmark;
        bolPickFirst = false;
    }
    placeTop();
    ShowPage();
}

void BrowseList::RefreshList(bool recoverable)
{
    try {
        PositionPage();
    } catch (...) {
        failed(QStringLiteral("RefreshList"), recoverable);
    }
}

// An error of a move: reported as the library reports engine errors, with
// its number (unless the record has merely gone), then the list recovers.
// To be called inside a catch block.
void BrowseList::failed(const QString& procedure, bool recoverable)
{
    reportUnlessGone(procedure);
    if (recoverable)
        recover();
}

bool reportUnlessGone(const QString& procedure)
{
    const CaughtError e = vqCaughtError();
    if (recordGone(e.number))
        return false;
    vqErrorMessage(procedure, QString::number(e.number), e.description, false);
    return true;
}

// Back to the first record of the range on row 0 (or the empty list), after an
// error under a bookmark; the first and last bookmarks stay as they were found.
void BrowseList::recover()
{
    try {
        const QString first = GetFirstBookmark();
        strCurBookmark = strTopBookmark = first;
        intCurRow = 0;
        if (vqIsBlank(first))
            ShowEmpty();
        else
            ShowPage();
        focus();
    } catch (...) {
        // Nothing more can be done with this recordset; the page stays as it is.
    }
}

// ---- moves --------------------------------------------------------------------------

// Moves a bookmark one page step (one record fewer than the rows) forward or
// back, stopping at the first or last record of the range.
void BrowseList::walk(QString& bookmark, bool forward)
{
    moveTo(bookmark);
    int counter = 0;
    while (counter <= intLastRow && InRange()) {
        bookmark = m_rs.Bookmark();
        if (forward)
            m_rs.MoveNext();
        else
            m_rs.MovePrevious();
        ++counter;
    }
}

void BrowseList::recountCurrentRow()
{
    moveTo(strTopBookmark);
    intCurRow = 0;
    int counter = 0;
    while (counter <= intLastRow && InRange()) {
        if (m_rs.Bookmark() == strCurBookmark)
            break;
        m_rs.MoveNext();
        ++counter;
        ++intCurRow;
    }
    if (intCurRow > intLastRow)
        intCurRow = intLastRow;
}

// Page Down as the three walks above give it (the current and the top record a
// page step on, or to the last record; the current row counted between them),
// taken from the page on show: the record on the bottom row comes to the top,
// or, when the range ends on this page, its last record stands alone on row 0.
// False, with nothing changed, when the page is not as the state says: the
// three walks then run.
bool BrowseList::pageDownFromThePage()
{
    if (m_pageBookmarks.size() != static_cast<size_t>(intLastRow + 1) ||
        m_pageBookmarks[0] != strTopBookmark ||
        m_pageBookmarks[static_cast<size_t>(intCurRow)] != strCurBookmark)
        return false;
    int bottom = intLastRow;
    while (bottom > 0 && vqIsBlank(m_pageBookmarks[static_cast<size_t>(bottom)]))
        --bottom;
    const QString reached = m_pageBookmarks[static_cast<size_t>(bottom)];
    if (bottom < intLastRow) {
        strTopBookmark = strCurBookmark = reached;
        intCurRow = 0;
        ShowPage();
        return true;
    }
    const int oldRow = intCurRow;
    strTopBookmark = reached;
    useIndex();
    moveTo(strTopBookmark);
    drawPage();
    // The current record keeps its row unless the range ends before it.
    int row = oldRow;
    while (row > 0 && vqIsBlank(m_pageBookmarks[static_cast<size_t>(row)]))
        --row;
    intCurRow = row;
    strCurBookmark = m_pageBookmarks[static_cast<size_t>(row)];
    HighlightRow(intCurRow);
    return true;
}

// Page Up as the four walks give it (the current and the top record a page
// step back, or to the first record; the current row counted between them),
// taken from the page on show in one walk back from its top: with a whole
// page step before it, the top record goes to the bottom row, the page fills
// upward from it and the current record keeps its row; nearer the first
// record, the first record comes to row 0 and the current row is what the
// count would give. The end row as current counts as the last record, a row
// up. False, with nothing changed, when the page is not as the state says:
// the walks then run.
bool BrowseList::pageUpFromThePage()
{
    if (vqIsBlank(strTopBookmark) ||
        m_pageBookmarks.size() != static_cast<size_t>(intLastRow + 1) ||
        m_pageBookmarks[0] != strTopBookmark)
        return false;
    int row = intCurRow;
    if (vqIsBlank(strCurBookmark))
        --row; // the last record stands right above the end row
    if (row < 0 || m_pageBookmarks[static_cast<size_t>(row)] !=
                       (vqIsBlank(strCurBookmark) ? strLastBookmark : strCurBookmark))
        return false;
    useIndex();
    moveTo(strTopBookmark);
    // Drawn bottom-up while walking: the old top on the bottom row.
    intEndRow = -1;
    int before = 0; // records of the range before the old top, up to a page step
    ShowRecordInRow(intLastRow);
    UnhighlightRow(intLastRow);
    QString newTop = strTopBookmark;
    while (before < intLastRow) {
        m_rs.MovePrevious();
        if (!InRange())
            break;
        ++before;
        newTop = m_rs.Bookmark();
        ShowRecordInRow(intLastRow - before);
        UnhighlightRow(intLastRow - before);
    }
    strTopBookmark = newTop;
    if (before < intLastRow) {
        // The first record comes to row 0; the rows drawn so far stand too low.
        row = std::max(0, row + before - intLastRow);
        moveTo(strTopBookmark);
        drawPage();
    }
    intCurRow = row;
    strCurBookmark = m_pageBookmarks[static_cast<size_t>(row)];
    HighlightRow(intCurRow);
    return true;
}

void BrowseList::MoveHighlight(int keyCode)
{
    if (vqIsBlank(strFirstBookmark))
        return;
    useIndex();
    switch (keyCode) {
    case KeyDown: {
        if (vqIsBlank(strCurBookmark))
            return;
        UnhighlightRow(intCurRow);
        moveTo(strCurBookmark);
        m_rs.MoveNext();
        if (InRange()) {
            ++intCurRow;
            strCurBookmark = m_rs.Bookmark();
            if (intCurRow > intLastRow) {
                intCurRow = intLastRow;
                moveTo(strTopBookmark);
                m_rs.MoveNext();
                strTopBookmark = m_rs.Bookmark();
                ShiftRowsUp();
                moveTo(strCurBookmark);
            }
            ShowRecordInRow(intCurRow);
            HighlightRow(intCurRow);
        } else {
            ++intCurRow;
            strCurBookmark = kBlank;
            if (intCurRow > intLastRow) {
                intCurRow = intLastRow;
                moveTo(strTopBookmark);
                m_rs.MoveNext();
                strTopBookmark = m_rs.Bookmark();
                ShiftRowsUp();
            }
            ShowEndOfList(intCurRow);
            HighlightRow(intCurRow);
        }
        return;
    }
    case KeyUp: {
        if (vqIsBlank(strCurBookmark)) {
            strCurBookmark = strLastBookmark;
            UnhighlightRow(intCurRow);
            --intCurRow;
            if (intCurRow < 0) {
                // The page showed the end row alone.
                intCurRow = 0;
                strTopBookmark = strLastBookmark;
                ShowPage();
            } else {
                HighlightRow(intCurRow);
            }
            return;
        }
        UnhighlightRow(intCurRow);
        moveTo(strCurBookmark);
        m_rs.MovePrevious();
        if (InRange()) {
            --intCurRow;
            strCurBookmark = m_rs.Bookmark();
            if (intCurRow < 0) {
                intCurRow = 0;
                strTopBookmark = strCurBookmark;
                ShiftRowsDown();
            }
            ShowRecordInRow(intCurRow);
            HighlightRow(intCurRow);
        } else {
            // The first record of the range: nothing moves.
            strTopBookmark = strCurBookmark;
            moveTo(strCurBookmark);
            HighlightRow(intCurRow);
        }
        return;
    }
    case KeyHome:
        strTopBookmark = strCurBookmark = strFirstBookmark;
        intCurRow = 0;
        ShowPage();
        return;
    case KeyEnd:
        strTopBookmark = strCurBookmark = strLastBookmark;
        intCurRow = 0;
        ShowPage();
        return;
    case KeyPageDown:
        if (vqIsBlank(strCurBookmark))
            return;
        UnhighlightRow(intCurRow);
        if (pageDownFromThePage())
            return;
        walk(strCurBookmark, true);
        walk(strTopBookmark, true);
        recountCurrentRow();
        ShowPage();
        return;
    case KeyPageUp:
        UnhighlightRow(intCurRow);
        if (pageUpFromThePage())
            return;
        if (vqIsBlank(strCurBookmark)) {
            strCurBookmark = strLastBookmark;
            --intCurRow;
        }
        // A page showing the end row alone has no top record: count from the last.
        if (vqIsBlank(strTopBookmark))
            strTopBookmark = strLastBookmark;
        walk(strCurBookmark, false);
        walk(strTopBookmark, false);
        recountCurrentRow();
        ShowPage();
        return;
    default:
        return;
    }
}

int BrowseList::PrepareAddRow()
{
    if (vqIsBlank(strCurBookmark))
        return intCurRow;
    useIndex();
    positionOn(strTopBookmark);
    int count = 0;
    while (count <= intLastRow && InRange()) {
        ++count;
        m_rs.MoveNext();
    }
    if (count <= intLastRow)
        return count;
    ShiftRowsUp();
    ShowEndOfList(intLastRow);
    positionOn(strTopBookmark);
    m_rs.MoveNext();
    strTopBookmark = m_rs.Bookmark();
    positionOn(strCurBookmark);
    m_rs.MoveNext();
    strCurBookmark = InRange() ? m_rs.Bookmark() : kBlank;
    return intLastRow;
}

// ---- keys and clicks ----------------------------------------------------------------

void BrowseList::HandleBrowseKey(int& keyCode, int shift)
{
    if (m_held)
        return;
    try {
        if (m_options.typedSearch) {
            bool changed = false;
            const int length = static_cast<int>(strSearchText.size());
            if (keyCode == KeyBack) {
                if (length >= 1) {
                    strSearchText.chop(1);
                    changed = true;
                }
            } else if (keyCode == KeySpace) {
                if (length < intSearchLen) {
                    strSearchText += kBlank;
                    changed = true;
                }
            } else if (keyCode >= 41) {
                const QString ch = keyToChar ? keyToChar(keyCode, shift) : QString();
                if (!ch.isEmpty() && length < intSearchLen) {
                    strSearchText += ch;
                    changed = true;
                }
            }
            if (changed) {
                if (showSearchText)
                    showSearchText(strSearchText.isEmpty() ? kBlank : strSearchText);
                typedSearch();
                keyCode = 0;
                return;
            }
        }
        switch (keyCode) {
        case KeyDown:
        case KeyRight:
            MoveHighlight(KeyDown);
            break;
        case KeyUp:
        case KeyLeft:
            MoveHighlight(KeyUp);
            break;
        case KeyPageDown:
        case KeyPageUp:
        case KeyHome:
        case KeyEnd:
            MoveHighlight(keyCode);
            break;
        default:
            if (ownKey)
                ownKey(keyCode, shift);
            break;
        }
        if (m_options.swallowKeys && keyCode != KeyEscape)
            keyCode = 0;
    } catch (...) {
        failed(QStringLiteral("HandleBrowseKey"));
        if (m_options.swallowKeys)
            keyCode = 0;
    }
}

void BrowseList::typedSearch()
{
    if (strSearchText.toUpper() == kKeyword && message)
        message(kKeywordText, vb::vbOKOnly, kKeywordTitle);
    useIndex();
    if (m_keys.size() >= 4) {
        if (message)
            message(QStringLiteral("Invalid Index Key Count in vqSearch"),
                    vb::vbOKOnly + vb::vbCritical, QStringLiteral("Error: vqSearch"));
        PositionPage();
        return;
    }
    // The range is known from the page shown (it is found again only when it
    // was empty), so the seek leaves the recordset on the record that comes to
    // the top of the page and drawing goes on from there.
    if (vqIsBlank(strFirstBookmark) && !findRange()) {
        ShowEmpty();
        return;
    }
    const vb::Variant sought = strSearchType == QLatin1String("C") ? vb::Variant(strSearchText)
                                                                   : numericKey(strSearchText);
    m_rs.Seek(QStringLiteral(">="), seekKeys(sought));
    if (m_rs.NoMatch()) {
        if (strSearchText.isEmpty()) {
            strCurBookmark = strTopBookmark = strFirstBookmark;
            intCurRow = 0;
        }
    } else if (InRange()) {
        strCurBookmark = strTopBookmark = m_rs.Bookmark();
        intCurRow = 0;
    }
    if (bolPickFirst) {
        strCurBookmark = strFirstBookmark;
        bolPickFirst = false;
    }
    placeTop();
    ShowPage();
}

bool BrowseList::rowShowsRecord(int row) const
{
    if (vqIsBlank(strFirstBookmark) || vqIsBlank(strTopBookmark))
        return false;
    if (m_options.blankTestColumn >= 0)
        return vqNotBlank(m_cells.caption(row, m_options.blankTestColumn));
    if (intEndRow >= 0)
        return row < intEndRow;
    return true;
}

void BrowseList::SelectRow(int row)
{
    if (m_held)
        return;
    try {
        if (row < 0 || row > intLastRow || !rowShowsRecord(row) || !hasRecords()) {
            focus();
            return;
        }
        if (row == intCurRow) {
            if (m_options.clickOnCurrent == ClickOnCurrent::Action && action)
                action();
            else if (m_options.clickFocusesHolder)
                focus();
            return;
        }
        useIndex();
        UnhighlightRow(intCurRow);
        intCurRow = row;
        moveTo(strTopBookmark);
        for (int counter = 0; InRange(); ++counter) {
            strCurBookmark = m_rs.Bookmark();
            if (counter == row)
                break;
            m_rs.MoveNext();
        }
        HighlightRow(row);
        if (m_options.clickFocusesHolder)
            focus();
    } catch (...) {
        failed(QStringLiteral("SelectRow"));
    }
}

void BrowseList::pressButton(int keyCode)
{
    if (m_held)
        return;
    int code = keyCode;
    HandleBrowseKey(code, 0);
    focus();
}

void BrowseList::pressAction()
{
    if (!m_held && action)
        action();
}

void BrowseList::focus()
{
    if (focusHolder)
        focusHolder();
}

} // namespace browse
