/*
 * Checks a ScreenCopy that shows kRows rows of text and stores the lines written to it in the
 * INVOICETEXT table of a temporary database. The Copy fixture attaches the screen to that table
 * and writes its lines inside one beginRun/endRun pair, flushing before the run ends. rows()
 * renders the screen in the form the tests compare. page() builds the browse view they expect
 * after LoadList and a series of HandleBrowseKey calls. The tests cover log-like scrolling during
 * a run, stored lines held to 130 characters, the store that flushIfDue triggers, the empty list,
 * and key movement.
 */
#include "invoicing/ScreenCopy.h"

#include "support/db/TestDatabases.h"

#include <gtest/gtest.h>

using invoicing::ScreenCopy;

namespace {

// Key codes that HandleBrowseKey receives; the values are the Windows virtual-key codes for the
// arrows, Page Up/Down, Home and End.
enum Key { Down = 40, Right = 39, Up = 38, Left = 37, PgDn = 34, PgUp = 33, Home = 36, End = 35 };

// Owns a temporary folder, a database in it with an INVOICETEXT table, and a ScreenCopy attached
// to that table. Fields are built in declaration order, so dir must stay ahead of db, whose
// initializer creates the database inside it.
struct Copy
{
    // Writes lines "L01" to "Lnn" (two digits, zero-padded) inside one run, and calls flush before
    // endRun so every line is in the table. The run is over when the constructor returns, so a
    // test that writes more must begin its own run; with lines at 0 only the begin and end happen.
    explicit Copy(int lines)
        : db(dir.create(QStringLiteral("ZULUSER.MDB"), {QStringLiteral("INVOICETEXT")}))
    {
        screen.attach(db.workspace(), db.table(QStringLiteral("INVOICETEXT")));
        screen.beginRun();
        for (int i = 1; i <= lines; ++i)
            screen.AddTextLine(QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')));
        screen.flush();
        screen.endRun();
    }
    // The rows trimmed, "*" before the highlighted one.
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < ScreenCopy::kRows; ++i)
            r << (screen.highlighted(i) ? QStringLiteral("*") : QString()) +
                     screen.rows()[i].trimmed();
        return r;
    }
    testdb::TempFolder dir;
    testdb::OpenDb db;
    ScreenCopy screen;
};

// Builds the rows browsing should show: row r holds line first + r, the row just after the last
// line reads "End of List", rows past it are blank, and "*" marks row current. For example,
// page(20, 20, 1) gives "L20", "*End of List" and six blank rows.
QStringList page(int first, int lines, int current)
{
    QStringList r;
    for (int row = 0; row < ScreenCopy::kRows; ++row) {
        const int n = first + row;
        QString text = n <= lines       ? QStringLiteral("L%1").arg(n, 2, 10, QLatin1Char('0'))
                       : n == lines + 1 ? QStringLiteral("End of List")
                                        : QString();
        r << (row == current ? QStringLiteral("*") : QString()) + text;
    }
    return r;
}

} // namespace

TEST(ScreenCopy, DuringARunTheRowsScrollLikeALogAndLinesAreStoredCut)
{
    // Ten lines on eight rows: the screen keeps the last eight, L03 to L10, the way a log does.
    Copy c(10);
    QStringList expected;
    for (int i = 3; i <= 10; ++i)
        expected << QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(c.rows(), expected); // no highlight while the run writes

    // A 140-character line shows in full on the last row, but the table holds 130: longer lines
    // are cut to that length and shorter ones are padded to it (L01 plus 127 blanks).
    const QString longLine = QString(140, QLatin1Char('A'));
    c.screen.AddTextLine(longLine);
    EXPECT_EQ(c.screen.rows()[7], longLine); // shown at once, stored at the next store
    c.screen.flush();
    const auto stored = testdb::readRows(c.db.db().Name(), QStringLiteral("INVOICETEXT"),
                                         {QStringLiteral("TEXTLINE")});
    // Ten lines from the constructor plus the long one.
    ASSERT_EQ(stored.size(), 11u);
    EXPECT_EQ(vb::CStr(stored[0][0]), QStringLiteral("L01") + QString(127, QLatin1Char(' ')));
    EXPECT_EQ(vb::CStr(stored[10][0]), QString(130, QLatin1Char('A')));
}

// However fast a run writes, the lines waiting for a store stay a few thousand:
// a yield right after they gather stores them without waiting for the clock.
TEST(ScreenCopy, AYieldStoresTheLinesOnceEnoughAreWaiting)
{
    // Copy(0) has already ended its run, so a new one is begun for these writes.
    Copy c(0);
    c.screen.beginRun();
    for (int i = 0; i < ScreenCopy::kStoreEveryLines; ++i)
        c.screen.AddTextLine(QStringLiteral("L%1").arg(i));
    // Exactly kStoreEveryLines lines are waiting, which is enough for flushIfDue to store them
    // without the clock being due; all of them must reach the table before endRun.
    c.screen.flushIfDue();
    c.screen.endRun(); // would drop lines still waiting
    const auto stored = testdb::readRows(c.db.db().Name(), QStringLiteral("INVOICETEXT"),
                                         {QStringLiteral("TEXTLINE")});
    ASSERT_EQ(stored.size(), static_cast<size_t>(ScreenCopy::kStoreEveryLines));
    EXPECT_EQ(vb::CStr(stored.back()[0]).trimmed(),
              QStringLiteral("L%1").arg(ScreenCopy::kStoreEveryLines - 1));
}

TEST(ScreenCopy, AnEmptyListSaysSoAndIgnoresKeys)
{
    Copy c(0);
    // With no lines, LoadList shows one highlighted "List is Empty" row and seven blank ones, and
    // none of the keys change that.
    c.screen.LoadList();
    const QStringList empty = {QStringLiteral("*List is Empty"), "", "", "", "", "", "", ""};
    EXPECT_EQ(c.rows(), empty);
    for (int key : {Down, Up, PgDn, PgUp, Home, End})
        c.screen.HandleBrowseKey(key);
    EXPECT_EQ(c.rows(), empty);
}

TEST(ScreenCopy, KeysMoveThroughTheLinesWritten)
{
    struct Case
    {
        const char* name;
        int lines;
        std::vector<int> keys;
        int firstShown, currentRow;
    };
    const std::vector<Case> cases = {
        {"loaded", 20, {}, 1, 0},
        {"down scrolls past row 7", 20, {Down, Down, Down, Down, Down, Down, Down, Right}, 2, 7},
        {"up on the first line stays", 20, {Up, Left}, 1, 0},
        {"page down from the first line", 20, {PgDn}, 8, 0},
        {"page down stops at the last line", 20, {PgDn, PgDn, PgDn, PgDn}, 20, 0},
        {"end shows the last line on row 0", 20, {End}, 20, 0},
        {"down from the last line reaches the end row", 20, {End, Down}, 20, 1},
        {"down on the end row does nothing", 20, {End, Down, Down, PgDn}, 20, 1},
        {"up from the end row takes the last line", 20, {End, Down, Up}, 20, 0},
        {"up above row 0 scrolls back", 20, {End, Up}, 19, 0},
        {"page up from the end row", 20, {End, Down, PgUp}, 13, 0},
        {"page up stops at the first line", 20, {PgDn, Down, Down, PgUp}, 1, 2},
        {"home after end", 20, {End, Home}, 1, 0},
        {"four lines: the end row follows", 4, {Down, Down, Down, Down}, 1, 4},
        {"four lines: page down on the end row", 4, {Down, Down, Down, Down, PgDn}, 1, 4},
        {"four lines: end", 4, {End, Down}, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database and screen for each case, so no key state carries over.
        Copy copy(c.lines);
        copy.screen.LoadList();
        for (int key : c.keys)
            copy.screen.HandleBrowseKey(key);
        EXPECT_EQ(copy.rows(), page(c.firstShown, c.lines, c.currentRow));
    }
}
