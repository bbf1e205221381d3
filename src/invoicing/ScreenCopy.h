#pragma once
// The screen copy of an invoice run: every line written to the invoice file is also
// added to INVOICETEXT of the user database and shown in eight rows. During a run the
// rows scroll like a log; after it, LoadList turns them into a browse list over the
// lines written (first, last, top and current line kept as bookmarks; " " as the
// current line means the end row).
//
// The window mirrors rows(), currentRow() and highlighted() into its labels; the keys
// and browse-bar buttons call HandleBrowseKey with the key code.

#include "platform/dao/Dao.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <array>

namespace invoicing {

class ScreenCopy
{
public:
    static constexpr int kRows = 8;
    static constexpr int kLineWidth = 130;
    // Lines that make a store due at the next yield however soon it comes: a
    // fast run writes tens of thousands of lines between two timed stores.
    static constexpr int kStoreEveryLines = 4096;

    // The recordset on INVOICETEXT (no index: lines in the order added) and the
    // workspace that holds the user database.
    void attach(dao::Workspace workspace, dao::Recordset lines);
    void detach();
    dao::Recordset& recordset() { return m_rs; }

    // Blank rows, row 0 next, no list: the state of a fresh opening.
    void reset();

    // A run's lines are shown at once and stored in short transactions of their
    // own: flush() appends the lines added since the last store in one (through an
    // appender on the recordset's database, open for that store only), and no
    // transaction stays open between calls, so the user database's write lock is
    // never held while the run waits (a question, a yield). beginRun() and endRun()
    // bound a run; endRun() drops lines a failed store left behind.
    void beginRun();
    void endRun();
    void flush();
    // At a yield: stores the lines when a store is due (a few times a second, or
    // once kStoreEveryLines are waiting), so that a long run neither commits per
    // line nor keeps more than a few thousand lines in memory.
    void flushIfDue();

    // Shows the line whole in the next free row, scrolling the rows up once they
    // are full, and keeps it (cut or padded to 130 characters) for the next store.
    void AddTextLine(const QString& text);

    // Fills the rows from the first stored line.
    void LoadList();
    // Moves in the list by key code (Down/Right 40/39, Up/Left 38/37, Page Down 34,
    // Page Up 33, Home 36, End 35). False for a key it does not move with.
    bool HandleBrowseKey(int keyCode);

    const std::array<QString, kRows>& rows() const { return m_rows; }
    int currentRow() const { return m_row; }
    // Whether a row is painted yellow (the current row, once a list is loaded).
    bool highlighted(int row) const { return m_listLoaded && row == m_row; }
    bool listLoaded() const { return m_listLoaded; }

private:
    void showPage();
    bool moveBy(QString& bookmark, int steps, bool forward);
    int offsetFromTop() const;

    dao::Workspace m_ws;
    dao::Recordset m_rs;
    QStringList m_pending; // added, not yet stored
    QElapsedTimer m_sinceFlush;
    std::array<QString, kRows> m_rows;
    int m_row = 0; // next free row during a run, current row afterwards
    bool m_listLoaded = false;
    bool m_empty = true;
    QString m_first = QStringLiteral(" ");
    QString m_last = QStringLiteral(" ");
    QString m_top = QStringLiteral(" ");
    QString m_current = QStringLiteral(" ");
};

} // namespace invoicing
