/*
 * Keeps the eight shown rows and the lines a run has not yet stored, and appends those lines to
 * INVOICETEXT in short transactions. After the run it turns the rows into a browse window over the
 * stored lines, held as bookmarks. attach must come before flush or LoadList, and beginRun starts
 * the store timer. AddTextLine queues lines, flushIfDue and flush store them, and LoadList
 * followed by HandleBrowseKey moves m_top and m_current, with showPage repainting the rows from
 * m_top.
 */
#include "invoicing/ScreenCopy.h"

#include "platform/vb/Variant.h"

namespace invoicing {

namespace {
const QString kBlank = QStringLiteral(" ");
bool isEnd(const QString& bookmark)
{
    // Both kBlank and an empty string count as the end row.
    return bookmark.trimmed().isEmpty();
}
} // namespace

void ScreenCopy::attach(dao::Workspace workspace, dao::Recordset lines)
{
    m_ws = workspace;
    m_rs = lines;
}

void ScreenCopy::detach()
{
    // Lines not yet stored are dropped, so they cannot reach a recordset attached later.
    m_pending.clear();
    m_rs = dao::Recordset();
    m_ws = dao::Workspace();
}

void ScreenCopy::reset()
{
    // Rows are emptied here, while LoadList fills them with " ".
    m_rows.fill(QString());
    m_row = 0;
    m_listLoaded = false;
    m_empty = true;
    m_first = m_last = m_top = m_current = kBlank;
}

void ScreenCopy::beginRun()
{
    m_pending.clear();
    m_sinceFlush.start();
}

void ScreenCopy::endRun()
{
    m_pending.clear();
}

void ScreenCopy::flush()
{
    // The timer restarts even when nothing is waiting, so the next timed store counts from this
    // call.
    m_sinceFlush.start();
    if (m_pending.isEmpty())
        return;
    // Open for this store only: between stores nothing may keep INVOICETEXT from
    // being emptied by the next run.
    dao::Appender lines =
        m_rs.database().OpenAppender(QStringLiteral("INVOICETEXT"), {QStringLiteral("TEXTLINE")});
    m_ws.BeginTrans();
    try {
        for (const QString& line : std::as_const(m_pending))
            lines.Append({vb::Variant(line)});
        m_ws.CommitTrans();
    } catch (const vb::RuntimeError&) {
        // Nothing of this store stays; the lines wait for the next one.
        m_ws.Rollback();
        // m_pending is left as it was, so the next store tries the same lines again; endRun drops
        // them instead.
        throw;
    }
    // Cleared only after the commit has succeeded.
    m_pending.clear();
}

void ScreenCopy::flushIfDue()
{
    constexpr qint64 kStoreEveryMs = 250;
    // A timer never started (flushIfDue called without beginRun) makes the store due at once. For
    // example, 4096 lines waiting after 10 ms are stored because of the count, not the time.
    if (!m_pending.isEmpty() && (m_pending.size() >= kStoreEveryLines || !m_sinceFlush.isValid() ||
                                 m_sinceFlush.elapsed() >= kStoreEveryMs))
        flush();
}

void ScreenCopy::AddTextLine(const QString& text)
{
    // Padding with 130 spaces and then taking the left 130 gives a fixed width: a 5-character line
    // gains 125 spaces, and a 200-character line is cut to 130.
    m_pending << (text + QString(kLineWidth, QLatin1Char(' '))).left(kLineWidth);
    // Once all eight rows are used, each row moves up one, the oldest is dropped, and the new text
    // goes into row 7.
    if (m_row > kRows - 1) {
        for (int i = 1; i < kRows; ++i)
            m_rows[i - 1] = m_rows[i];
        m_row = kRows - 1;
    }
    m_rows[m_row] = text;
    ++m_row;
}

void ScreenCopy::LoadList()
{
    m_rows.fill(kBlank);
    m_first = m_last = m_top = m_current = kBlank;
    m_row = 0;
    m_listLoaded = true;
    // An empty list shows a single message row, and HandleBrowseKey then refuses every key.
    m_empty = m_rs.RecordCount() == 0;
    if (m_empty) {
        m_rows[0] = QStringLiteral("List is Empty");
        return;
    }
    // The first and last bookmarks are fixed here for Home, End and the end checks; the list opens
    // with top and current on the first line.
    m_rs.MoveFirst();
    m_first = m_top = m_current = m_rs.Bookmark();
    m_rs.MoveLast();
    m_last = m_rs.Bookmark();
    showPage();
}

void ScreenCopy::showPage()
{
    m_rows.fill(kBlank);
    m_rs.setBookmark(m_top);
    int i = 0;
    // Up to eight lines are read from m_top; when the page has room, the next row reads "End of
    // List", which is the row that a current bookmark of " " stands for.
    for (; i < kRows && !m_rs.EOF_(); ++i) {
        m_rows[i] = vb::CStr(m_rs.field(QStringLiteral("TEXTLINE")));
        m_rs.MoveNext();
    }
    if (i < kRows)
        m_rows[i] = QStringLiteral("End of List");
}

// Moves `bookmark` up to `steps` lines, stopping at the first or last line; answers
// whether it moved at all.
bool ScreenCopy::moveBy(QString& bookmark, int steps, bool forward)
{
    m_rs.setBookmark(bookmark);
    bool moved = false;
    for (int i = 0; i < steps; ++i) {
        if (forward)
            m_rs.MoveNext();
        else
            m_rs.MovePrevious();
        // A step off either end stops without taking the new position, so the bookmark stays on
        // the last valid line. For example, a request for 7 steps with 2 lines left moves 2 and
        // answers true.
        if (m_rs.EOF_() || m_rs.BOF())
            break;
        bookmark = m_rs.Bookmark();
        moved = true;
    }
    return moved;
}

int ScreenCopy::offsetFromTop() const
{
    // At the end row the current row number is kept as it is.
    if (isEnd(m_current))
        return m_row;
    dao::Recordset rs = m_rs;
    rs.setBookmark(m_top);
    // Counts rows from m_top down to m_current within one page; 0 when the current line is not on
    // the page.
    for (int i = 0; i < kRows && !rs.EOF_(); ++i) {
        if (rs.Bookmark() == m_current)
            return i;
        rs.MoveNext();
    }
    return 0;
}

bool ScreenCopy::HandleBrowseKey(int keyCode)
{
    if (!m_listLoaded || m_empty)
        return false;
    switch (keyCode) {
    case 40:
    case 39: { // Down, Right
        // Down on the end row moves nothing but still counts as handled.
        if (isEnd(m_current))
            return true;
        QString next = m_current;
        // Moving down from the last line makes the end row current.
        if (!moveBy(next, 1, true))
            m_current = kBlank;
        else
            m_current = next;
        // Moving below row 7 advances the top by one, so the current line stays in the bottom row.
        if (++m_row > kRows - 1) {
            moveBy(m_top, 1, true);
            m_row = kRows - 1;
        }
        break;
    }
    case 38:
    case 37: { // Up, Left
        // Up from the end row goes back to the last line.
        if (isEnd(m_current)) {
            m_current = m_last;
        } else if (m_current == m_first) {
            return true;
        } else {
            moveBy(m_current, 1, false);
        }
        // Moving above row 0 makes the current line the new top.
        if (--m_row < 0) {
            m_top = m_current;
            m_row = 0;
        }
        break;
    }
    case 34: // Page Down
        if (isEnd(m_current))
            return true;
        moveBy(m_current, 7, true);
        moveBy(m_top, 7, true);
        m_row = offsetFromTop();
        break;
    case 33: // Page Up
        // Page Up from the end row starts from the last line.
        if (isEnd(m_current))
            m_current = m_last;
        moveBy(m_current, 7, false);
        moveBy(m_top, 7, false);
        m_row = offsetFromTop();
        break;
    case 36: // Home
        m_top = m_current = m_first;
        m_row = 0;
        break;
    case 35: // End
        // End puts the last line in row 0, with "End of List" below it.
        m_top = m_current = m_last;
        m_row = 0;
        break;
    default:
        return false;
    }
    showPage();
    return true;
}

} // namespace invoicing
