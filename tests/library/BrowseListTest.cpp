// The browse list engine without a window: key sequences against the page they
// leave, over ranges of several sizes, with and without fixed keys; the marker
// column; refresh; row clicks; the typed search.

#include "library/browse/BrowseList.h"

#include "BrowseTestPrinters.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using browse::BrowseList;
using browse::BrowseOptions;
using browse::MemoryCells;

namespace {

// Back colors expected for the highlighted row and for every other row, as compared by expectPage.
constexpr qint32 kYellow = 0x0000FFFF;
constexpr qint32 kWhite = 0x00FFFFFF;

// A three-digit job number: job(7) is "J007", which the number map reads back as 7 by dropping the
// J.
QString job(int n)
{
    return QStringLiteral("J%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Maps the letters used in key strings to browse keys; any other character gives 0.
int keyOf(QChar c)
{
    switch (c.toLatin1()) {
    case 'D':
        return browse::KeyDown;
    case 'U':
        return browse::KeyUp;
    case 'R':
        return browse::KeyRight;
    case 'L':
        return browse::KeyLeft;
    case 'N':
        return browse::KeyPageDown;
    case 'P':
        return browse::KeyPageUp;
    case 'H':
        return browse::KeyHome;
    case 'E':
        return browse::KeyEnd;
    default:
        return 0;
    }
}

// A key code typed: letters in lower case without Shift, digits.
QString typedChar(int keyCode, int shift)
{
    // Key codes 65 to 90 are A to Z, and bit 1 of shift keeps the capital, so 66 without shift
    // gives "b".
    if (keyCode >= 65 && keyCode <= 90) {
        const QChar c(keyCode);
        return shift & 1 ? QString(c) : QString(c.toLower());
    }
    if (keyCode >= 48 && keyCode <= 57)
        return QString(QChar(keyCode));
    // Any other key types nothing.
    return QString();
}

// The jobs of company 2 over the index JOBLIST (CONO, JOBNO), listed with the
// company as fixed key, or alone in the table without one. Companies 1 and 3
// hold jobs with the same numbers around the range when it has a key.
class BrowseListTest : public ::testing::Test
{
protected:
    // Each call makes a new database under its own name (site1, site2 and so on), so a rebuild
    // inside a loop gets a fresh file.
    void build(int count, bool withKey, BrowseOptions options = {}, bool marker = false)
    {
        path = dir.create(QStringLiteral("MAIN.mdb"),
                          {QStringLiteral("JOBLIST"), QStringLiteral("COLIST")},
                          QStringLiteral("site%1").arg(++builds));
        std::vector<testdb::Row> rows;
        // Inserted backwards, so that only the index gives the order.
        for (int n = count; n >= 1; --n)
            rows.push_back({testdb::Int(2), job(n), QStringLiteral("C2-") + job(n)});
        // Companies 1 and 3 share job numbers J001 to J003 with the range. Under (CONO, JOBNO) one
        // sorts before company 2 and the other after it, so the fixed key must keep them out.
        if (withKey) {
            for (int n = 1; n <= 3; ++n) {
                rows.push_back({testdb::Int(1), job(n), QStringLiteral("C1-") + job(n)});
                rows.push_back({testdb::Int(3), job(n), QStringLiteral("C3-") + job(n)});
            }
        }
        testdb::addRows(
            path, QStringLiteral("JOBLIST"),
            {QStringLiteral("CONO"), QStringLiteral("JOBNO"), QStringLiteral("JOBNAME")}, rows);
        open(withKey, options, marker);
    }

    void open(bool withKey, BrowseOptions options, bool marker)
    {
        db = std::make_unique<testdb::OpenDb>(path);
        rs = db->table(QStringLiteral("JOBLIST"), QStringLiteral("JOBLIST"));
        // Maps each company 2 bookmark to its job number, and MoveFirst is called only when the
        // table has rows. Records of companies 1 and 3 stay out of the map, so numberOf gives them
        // -1.
        if (rs.RecordCount() > 0) {
            for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
                if (vb::CInt(rs.field(QStringLiteral("CONO"))) == 2)
                    number[rs.Bookmark()] =
                        rs.field(QStringLiteral("JOBNO")).stringValue().mid(1).toInt();
        }
        // expectPage walks this many rows.
        rowsShown = options.rows;
        // Cells for the given number of rows and two columns, plus a marker column when marker is
        // set.
        cells = std::make_unique<MemoryCells>(options.rows, 2, marker);
        list = std::make_unique<BrowseList>(*cells, options);
        std::vector<browse::FixedKey> keys;
        if (withKey)
            keys.push_back({testdb::Int(2), QStringLiteral("CONO")});
        // Without a fixed key, the whole table is the range.
        list->setSource(rs, QStringLiteral("JOBLIST"), keys);
        list->setColumns(
            {{QStringLiteral("JOBNO"), QString()}, {QStringLiteral("JOBNAME"), QString()}});
        // The hooks only count their calls, so tests can check when focus was taken or the action
        // ran.
        list->focusHolder = [this] { ++focusCount; };
        list->action = [this] { ++actionCount; };
        // LoadList draws the first page, with row 0 highlighted when there are records.
        list->LoadList();
    }

    // Every key is sent without Shift; a letter keyOf does not know is sent as 0.
    void press(const QString& keys)
    {
        for (QChar c : keys) {
            int code = keyOf(c);
            list->HandleBrowseKey(code, 0);
        }
    }

    // The record numbers of the top and current bookmarks (0: blank, the end row).
    int top() const { return numberOf(list->strTopBookmark); }
    int cur() const { return numberOf(list->strCurBookmark); }
    // Returns 0 for a blank bookmark (the end row or the empty list) and -1 for a bookmark outside
    // the map, such as another company's record.
    int numberOf(const QString& bm) const
    {
        if (vqIsBlankText(bm))
            return 0;
        auto it = number.find(bm);
        return it == number.end() ? -1 : it->second;
    }
    // A bookmark of a single blank counts as blank, as does an empty one.
    static bool vqIsBlankText(const QString& s) { return s.trimmed().isEmpty(); }

    // The page a list of `count` records shows from record `topRecord` with the
    // highlight on `row`: the records of the range in order, the end row, blank
    // rows; only the highlighted row yellow.
    void expectPage(int count, int topRecord, int row,
                    const QString& endText = QStringLiteral(" End of List"))
    {
        for (int r = 0; r < rowsShown; ++r) {
            SCOPED_TRACE(QStringLiteral("row %1").arg(r).toStdString());
            // Blank cells hold one space, not an empty string.
            QString c0 = QStringLiteral(" "), c1 = QStringLiteral(" ");
            if (count == 0) {
                if (r == 0)
                    c0 = QStringLiteral(" No Items Found");
            } else if (topRecord == 0) {
                if (r == 0)
                    c0 = endText;
            } else if (topRecord + r <= count) {
                c0 = QStringLiteral(" ") + job(topRecord + r);
                c1 = QStringLiteral(" C2-") + job(topRecord + r);
            } else if (topRecord + r == count + 1) {
                c0 = endText;
            }
            EXPECT_EQ(cells->caption(r, 0), c0);
            EXPECT_EQ(cells->caption(r, 1), c1);
            // Both columns of the highlighted row are yellow; every other row is white.
            EXPECT_EQ(cells->backColor(r, 0), r == row ? kYellow : kWhite);
            EXPECT_EQ(cells->backColor(r, 1), r == row ? kYellow : kWhite);
        }
    }

    testdb::TempFolder dir;
    QString path;
    std::unique_ptr<testdb::OpenDb> db;
    dao::Recordset rs;
    // Company 2 bookmarks mapped to their job numbers, filled by open.
    std::map<QString, int> number;
    std::unique_ptr<MemoryCells> cells;
    std::unique_ptr<BrowseList> list;
    int rowsShown = 12;
    // Counts the database names across rebuilds.
    int builds = 0;
    int focusCount = 0;
    int actionCount = 0;
};

struct KeyCase
{
    int count;
    const char* keys;
    int top; // record on row 0 (0: none)
    int row; // highlighted row
    int cur; // highlighted record (0: the end row or the empty list)
};

// Twelve rows; a page move is eleven records.
const KeyCase kKeyCases[] = {
    {0, "", 0, 0, 0},
    {0, "DNEHUPRL", 0, 0, 0},
    {1, "", 1, 0, 1},
    {1, "D", 1, 1, 0},
    {1, "DDN", 1, 1, 0},
    {1, "DU", 1, 0, 1},
    {1, "N", 1, 0, 1},
    {1, "DP", 1, 0, 1},
    {1, "EU", 1, 0, 1},
    {11, "E", 11, 0, 11},
    {11, "N", 11, 0, 11},
    {11, "DDDDDDDDDDD", 1, 11, 0},
    {11, "DDDDDDDDDDDN", 1, 11, 0},
    {11, "DDDDDDDDDDDP", 1, 0, 1},
    {11, "EH", 1, 0, 1},
    {11, "ED", 11, 1, 0},
    {11, "EDU", 11, 0, 11},
    {11, "EU", 10, 0, 10},
    {12, "DDDDDDDDDDD", 1, 11, 12},
    {12, "DDDDDDDDDDDD", 2, 11, 0},
    {12, "DDDDDDDDDDDDU", 2, 10, 12},
    {12, "DDDDDDDDDDDDP", 1, 0, 1},
    {12, "N", 12, 0, 12},
    {12, "NN", 12, 0, 12},
    {12, "ED", 12, 1, 0},
    {13, "N", 12, 0, 12},
    {13, "NN", 13, 0, 13},
    {13, "NNP", 2, 0, 2},
    {13, "DDDN", 12, 1, 13},
    {13, "DDDDDDDDDDDD", 2, 11, 13},
    {13, "DDDDDDDDDDDDD", 3, 11, 0},
    {13, "DDDDDDDDDDDDDUU", 3, 9, 12},
    {40, "N", 12, 0, 12},
    {40, "DDDN", 12, 3, 15},
    {40, "DDDNNNN", 40, 0, 40},
    {40, "DDDNNN", 34, 3, 37},
    {40, "E", 40, 0, 40},
    {40, "ED", 40, 1, 0},
    {40, "EDP", 29, 0, 29},
    {40, "EP", 29, 0, 29},
    {40, "NU", 11, 0, 11},
    {40, "HU", 1, 0, 1},
    {40, "RRL", 1, 1, 2},
    {40, "DDDDDDDDDDDD", 2, 11, 13},
    {40, "NNNNH", 1, 0, 1},
    {40, "NNDDDP", 12, 3, 15},
    {40, "NNNDDP", 23, 2, 25},
    {40, "NNNDDPP", 12, 2, 14},
    {40, "NDDDDDDDDP", 1, 8, 9},
    {40, "DDDDDDDDDDDDP", 1, 1, 2},
    {40, "DDDDDDDDDDDDDDDP", 1, 4, 5},
    {40, "EDPP", 18, 0, 18},
    {13, "DDDDDDDDDDDDDP", 1, 1, 2},
};

// Runs the key table twice: once with the company as fixed key and once over the whole table.
class BrowseKeys : public BrowseListTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(BrowseKeys, KeySequencesLeaveTheExpectedPage)
{
    const bool withKey = GetParam();
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(QStringLiteral("%1 records, keys \"%2\"")
                         .arg(c.count)
                         .arg(QLatin1String(c.keys))
                         .toStdString());
        // Each case starts from nothing. The list goes before the recordset it was given, and the
        // recordset before the database it came from.
        number.clear();
        list.reset();
        rs = dao::Recordset();
        db.reset();
        build(c.count, withKey);
        press(QLatin1String(c.keys));
        EXPECT_EQ(top(), c.top);
        EXPECT_EQ(list->intCurRow, c.row);
        EXPECT_EQ(cur(), c.cur);
        if (c.count > 0) {
            // The first and last bookmarks bound company 2 alone, as records 1 and count, even
            // when companies 1 and 3 lie around the range.
            EXPECT_EQ(numberOf(list->strFirstBookmark), 1);
            EXPECT_EQ(numberOf(list->strLastBookmark), c.count);
        } else {
            EXPECT_EQ(list->strFirstBookmark, QStringLiteral(" "));
            EXPECT_EQ(list->strCurBookmark, QStringLiteral(" "));
        }
        expectPage(c.count, c.top, c.row);
        // The first failing case stops the loop, so its trace is not buried under later ones.
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutFixedKey, BrowseKeys, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FixedKey" : "WholeTable"; });

// DDD puts record 4 on row 3, and each Page Down moves eleven records and keeps the row. The first
// goes from top 1 to top 12 with current 15; the second goes to top 23 with current 26, where only
// eight records remain and the end row falls on row 8. The third moves the top to the last record,
// 30, rather than 34, and the highlight to row 0.
TEST_F(BrowseListTest, PageDownWorkedExampleOverThirtyRecords)
{
    build(30, true);
    press(QStringLiteral("DDD"));
    press(QStringLiteral("N"));
    EXPECT_EQ(top(), 12);
    EXPECT_EQ(list->intCurRow, 3);
    EXPECT_EQ(cur(), 15);
    expectPage(30, 12, 3);

    press(QStringLiteral("N"));
    EXPECT_EQ(top(), 23);
    EXPECT_EQ(cur(), 26);
    EXPECT_EQ(list->intCurRow, 3);
    EXPECT_EQ(cells->caption(8, 0), QStringLiteral(" End of List"));
    expectPage(30, 23, 3);

    press(QStringLiteral("N"));
    EXPECT_EQ(top(), 30);
    EXPECT_EQ(cur(), 30);
    EXPECT_EQ(list->intCurRow, 0);
    expectPage(30, 30, 0);
}

// With eight rows a page move is seven records, so DDD then N gives top 8 and current 11. After E
// the last record, 20, is on row 0 and the end text is on row 1, here in column 1. From the end
// row, Page Up lands seven back from record 20, on 13, at row 0.
TEST_F(BrowseListTest, EightRowListsPageBySevenRecords)
{
    BrowseOptions o;
    o.rows = 8;
    o.marks = browse::BrowseMarks::text(QStringLiteral("End of List"),
                                        QStringLiteral("List is Empty"), 1);
    build(20, false, o);
    press(QStringLiteral("DDDN"));
    EXPECT_EQ(top(), 8);
    EXPECT_EQ(cur(), 11);
    EXPECT_EQ(list->intCurRow, 3);
    press(QStringLiteral("E"));
    EXPECT_EQ(cells->caption(1, 1), QStringLiteral("End of List"));
    press(QStringLiteral("DP"));
    EXPECT_EQ(cur(), 13);
    EXPECT_EQ(list->intCurRow, 0);
}

TEST_F(BrowseListTest, EmptyRangeInsideATableWithRecordsShowsTheEmptyList)
{
    build(0, true); // companies 1 and 3 have jobs, company 2 none
    EXPECT_GT(rs.RecordCount(), 0);
    expectPage(0, 0, 0);
    // No key moves an empty list, and clicking row 0 only takes focus.
    press(QStringLiteral("DNEPU"));
    list->SelectRow(0);
    EXPECT_EQ(focusCount, 1);
    EXPECT_EQ(actionCount, 0);
    expectPage(0, 0, 0);
}

TEST_F(BrowseListTest, RowClicks)
{
    BrowseOptions o;
    build(5, true, o);
    // A click on a record row moves the highlight there and takes focus once.
    list->SelectRow(3);
    EXPECT_EQ(cur(), 4);
    EXPECT_EQ(list->intCurRow, 3);
    expectPage(5, 1, 3);
    EXPECT_EQ(focusCount, 1);

    list->SelectRow(5); // the end row
    list->SelectRow(8); // a blank row
    list->SelectRow(3); // the highlighted row
    EXPECT_EQ(cur(), 4);
    // Each of the three clicks took focus, though none moved the highlight or ran the action.
    EXPECT_EQ(focusCount, 4);
    EXPECT_EQ(actionCount, 0);
    expectPage(5, 1, 3);

    list->SelectRow(0);
    EXPECT_EQ(cur(), 1);
    expectPage(5, 1, 0);
}

// With ClickOnCurrent::Action, the first click on a row only moves to it and the second click runs
// the action. The end text goes to column 1, so column 0 is blank on the end row, and a click
// there neither runs the action nor moves the highlight off record 3.
TEST_F(BrowseListTest, ClickOnTheCurrentRowRunsTheActionOfAnEditingList)
{
    BrowseOptions o;
    o.clickOnCurrent = browse::ClickOnCurrent::Action;
    o.blankTestColumn = 0;
    o.marks = browse::BrowseMarks::text(QStringLiteral(" End of List"),
                                        QStringLiteral(" No Items Found"), 1);
    build(5, false, o);
    list->SelectRow(2);
    EXPECT_EQ(actionCount, 0);
    list->SelectRow(2);
    EXPECT_EQ(actionCount, 1);
    list->SelectRow(5); // the end row: its first cell is blank
    EXPECT_EQ(actionCount, 1);
    EXPECT_EQ(cur(), 3);
}

// The row a new record is entered on: the end row, brought onto the page by a
// one-line scroll when the page is full. Companies 1 and 3 around the range
// must not count as room.
struct AddRowCase
{
    int count;
    const char* keys;
    int addRow;
    int top; // record on row 0 afterwards
    int cur; // current record afterwards (0: the end row)
};

// With 11 records the end row is on row 11, so the add row is there without scrolling. With 12 the
// page is full, so the list scrolls one line to top 2, the end row comes onto row 11 and record 2
// is current. After E on 12 records the end row is already on row 1.
TEST_F(BrowseListTest, TheAddRowIsTheEndRowOnThePage)
{
    const AddRowCase cases[] = {
        {0, "", 0, 0, 0},      {5, "", 5, 1, 1},
        {5, "DDDDD", 5, 1, 0}, {11, "DD", 11, 1, 3},
        {12, "", 11, 2, 2},    {40, "DDD", 11, 2, 5},
        {12, "E", 1, 12, 12},  {40, "DDDDDDDDDDDD", 11, 3, 14},
    };
    for (const AddRowCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 records, keys %2")
                         .arg(c.count)
                         .arg(QLatin1String(c.keys))
                         .toStdString());
        build(c.count, true);
        press(QString::fromLatin1(c.keys));
        const int row = list->PrepareAddRow();
        EXPECT_EQ(row, c.addRow);
        EXPECT_EQ(cur(), c.cur);
        // An empty list has no records to compare.
        if (c.count == 0)
            continue;
        EXPECT_EQ(top(), c.top);
        EXPECT_EQ(cells->caption(row, 0), QStringLiteral(" End of List"));
        // The rows above the add row show consecutive records from the top.
        for (int r = 0; r < row; ++r)
            EXPECT_EQ(cells->caption(r, 0), QStringLiteral(" ") + job(c.top + r)) << "row " << r;
    }
}

// While held (an entry line is open) no key, bar button, click or action
// moves the list or runs anything.
TEST_F(BrowseListTest, AHeldListIgnoresEveryWayOfMovingIt)
{
    BrowseOptions o;
    o.clickOnCurrent = browse::ClickOnCurrent::Action;
    build(20, true, o);
    press(QStringLiteral("DD"));
    list->setHeld(true);
    press(QStringLiteral("DNEHUPRL"));
    list->pressButton(browse::KeyEnd);
    list->SelectRow(5);
    list->SelectRow(2);
    list->pressAction();
    // Nothing moved: record 3 is still on row 2 and no action ran.
    EXPECT_EQ(cur(), 3);
    EXPECT_EQ(actionCount, 0);
    expectPage(20, 1, 2);
    list->setHeld(false);
    // Once released, the same kind of button moves the list again.
    list->pressButton(browse::KeyDown);
    EXPECT_EQ(cur(), 4);
}

// Marker strings are font:caption, and the current mark and the end mark differ in both. After E,
// record 20 is on row 0 with the current mark and the end row is below it, with its text cell
// blank.
TEST_F(BrowseListTest, TheMarkerColumnCarriesTheEndMarkAndTheCurrentRow)
{
    BrowseOptions o;
    o.marks = browse::BrowseMarks::markerColumn();
    build(20, false, o, true);
    auto marker = [&](int r) {
        return cells->markerFont(r) + QLatin1Char(':') + cells->markerCaption(r);
    };
    const QString current = QStringLiteral("Wingdings 3:}");
    const QString end = QStringLiteral("Wingdings:w");

    press(QStringLiteral("E"));
    EXPECT_EQ(marker(0), current);
    EXPECT_EQ(marker(1), end);
    EXPECT_EQ(cells->caption(1, 0), QStringLiteral(" "));
    press(QStringLiteral("D"));
    // Once the highlight leaves row 0, that row's marker caption is blank.
    EXPECT_EQ(marker(0).right(1), QStringLiteral(" "));
    EXPECT_EQ(marker(1), current);
    press(QStringLiteral("U"));
    EXPECT_EQ(marker(1), end);

    // Scrolling the page down carries the end mark down a row at a time, until
    // it leaves the page at the bottom.
    for (int i = 1; i <= 10; ++i) {
        // Each Up from row 0 scrolls one record back, so after i presses the end mark sits on row
        // 1 + i, which is row 11 after ten presses.
        press(QStringLiteral("U"));
        EXPECT_EQ(marker(1 + i), end) << i;
        EXPECT_EQ(marker(i).right(1), QStringLiteral(" ")) << i;
    }
    // The eleventh Up fills all twelve rows with records 9 to 20, so no row has the end mark and
    // intEndRow is -1.
    press(QStringLiteral("U"));
    EXPECT_EQ(list->intEndRow, -1);
    for (int r = 0; r < 12; ++r)
        EXPECT_NE(marker(r), end) << r;
    press(QStringLiteral("DDDDDDDDDDD")); // the highlight to the bottom row and back up
    EXPECT_EQ(list->intCurRow, 11);
    // Moving back up from the bottom row must not bring the end mark back.
    press(QStringLiteral("U"));
    for (int r = 0; r < 12; ++r)
        EXPECT_NE(marker(r), end) << r;
    EXPECT_EQ(marker(list->intCurRow), current);
}

// Page Up from a page that shows the end mark: the mark leaves with the
// page, the current mark goes with the highlight.
TEST_F(BrowseListTest, PageUpWithTheMarkerColumn)
{
    BrowseOptions o;
    o.marks = browse::BrowseMarks::markerColumn();
    build(30, false, o, true);
    auto marker = [&](int r) {
        return cells->markerFont(r) + QLatin1Char(':') + cells->markerCaption(r);
    };
    const QString end = QStringLiteral("Wingdings:w");
    // Page Up moves eleven records back, from record 25 on row 2 to record 14 on row 2, with top
    // 12. That leaves a full page without the end row.
    press(QStringLiteral("NNDDP")); // from the page of 23..30 and the end mark on row 8
    EXPECT_EQ(top(), 12);
    EXPECT_EQ(cur(), 14);
    EXPECT_EQ(list->intEndRow, -1);
    for (int r = 0; r < 12; ++r) {
        EXPECT_NE(marker(r), end) << r;
        EXPECT_EQ(cells->markerCaption(r), r == 2 ? QStringLiteral("}") : QStringLiteral(" ")) << r;
    }
    expectPage(30, 12, 2);
}

TEST_F(BrowseListTest, TheEmptyListWithTheMarkerColumn)
{
    BrowseOptions o;
    o.marks = browse::BrowseMarks::markerColumn();
    build(0, false, o, true);
    // With the marker column, the empty list shows only the current mark on row 0 and its text
    // cell stays blank.
    EXPECT_EQ(cells->markerCaption(0), QStringLiteral("}"));
    EXPECT_EQ(cells->caption(0, 0), QStringLiteral(" "));
    EXPECT_EQ(list->intCurRow, 0);
    EXPECT_EQ(list->strCurBookmark, QStringLiteral(" "));
}

TEST_F(BrowseListTest, RefreshKeepsTheCurrentRecordOnItsRowWhereItCan)
{
    build(40, true);
    // N then five Downs give top 12 and record 17 on row 5, which the refresh keeps.
    press(QStringLiteral("NDDDDD")); // record 17 on row 5
    list->RefreshList();
    EXPECT_EQ(cur(), 17);
    EXPECT_EQ(list->intCurRow, 5);
    EXPECT_EQ(top(), 12);

    // Fewer predecessors than its row: it rises so the first record is on row 0.
    list->strCurBookmark = [&] {
        for (const auto& [bm, n] : number)
            if (n == 3)
                return bm;
        return QString();
    }();
    // Record 3 has only two predecessors, so it cannot stay on row 7.
    list->intCurRow = 7;
    list->RefreshList();
    EXPECT_EQ(list->intCurRow, 2);
    EXPECT_EQ(top(), 1);
    expectPage(40, 1, 2);
}

TEST_F(BrowseListTest, RefreshWithTheEndRowCurrentOnRowZeroShowsTheEndRowAlone)
{
    build(5, false);
    // A blank current bookmark makes the end row current.
    list->strCurBookmark = QStringLiteral(" ");
    list->intCurRow = 0;
    list->RefreshList();
    EXPECT_EQ(list->strTopBookmark, QStringLiteral(" "));
    expectPage(5, 0, 0);
    // Up from the end row shown alone puts the last record, 5, on row 0.
    press(QStringLiteral("U"));
    EXPECT_EQ(cur(), 5);
    expectPage(5, 5, 0);

    // Page Up from that state counts back from the last record.
    list->strCurBookmark = QStringLiteral(" ");
    list->intCurRow = 0;
    list->RefreshList();
    // Counting eleven back from record 5 falls below the first record, so the highlight stops on
    // record 1.
    press(QStringLiteral("P"));
    EXPECT_EQ(cur(), 1);
    expectPage(5, 1, 0);
}

TEST_F(BrowseListTest, RecordsDeletedByAnotherWindowNeverStopTheList)
{
    build(20, true);
    // Deletes through a second connection under its own workspace name, not through the list's
    // recordset.
    auto deleteRecord = [&](const QString& bookmark) {
        testdb::OpenDb other(path, QStringLiteral("wksOTHER"));
        dao::Recordset r = other.table(QStringLiteral("JOBLIST"), QStringLiteral("JOBLIST"));
        r.setBookmark(bookmark);
        r.Delete();
    };
    // The current row must show the current record's job and be highlighted.
    auto expectConsistent = [&] {
        ASSERT_GT(cur(), 0);
        EXPECT_EQ(cells->caption(list->intCurRow, 0), QStringLiteral(" ") + job(cur()));
        EXPECT_EQ(cells->backColor(list->intCurRow, 0), kYellow);
    };

    // A reverse lookup in the number map, giving an empty string when the number is absent.
    auto bookmarkOf = [&](int n) {
        for (const auto& [bm, k] : number)
            if (k == n)
                return bm;
        return QString();
    };

    // The record on the bottom row goes: Page Down, which brings it to the
    // top, falls back to the first record.
    press(QStringLiteral("DDDD")); // record 5 on row 4
    // Record 12 is on the bottom row, row 11, of the first page.
    deleteRecord(bookmarkOf(12));
    press(QStringLiteral("N"));
    EXPECT_EQ(cur(), 1);
    EXPECT_EQ(list->intCurRow, 0);
    // Focus has been taken once by this point.
    EXPECT_EQ(focusCount, 1);
    expectConsistent();

    // The highlighted record goes: the next move still lands on a record.
    press(QStringLiteral("DD")); // record 3 on row 2
    // Deletes record 3 while it is highlighted.
    deleteRecord(list->strCurBookmark);
    press(QStringLiteral("D"));
    expectConsistent();
    EXPECT_EQ(cur(), 4);

    // A refresh draws the page without them; two records now precede the
    // current one, which rises to row 2.
    list->RefreshList();
    EXPECT_EQ(cur(), 4);
    EXPECT_EQ(list->intCurRow, 2);
    for (int r = 0; r < 12; ++r) {
        EXPECT_NE(cells->caption(r, 0), QStringLiteral(" ") + job(3));
        EXPECT_NE(cells->caption(r, 0), QStringLiteral(" ") + job(12));
    }
    EXPECT_EQ(cells->caption(0, 0), QStringLiteral(" ") + job(1));
    // The last bookmark is still record 20.
    EXPECT_EQ(numberOf(list->strLastBookmark), 20);
}

// An engine error that is not a record gone is reported with its number, not
// taken for the end of the range.
TEST_F(BrowseListTest, EngineErrorsOfAMoveAreReportedWithTheirNumber)
{
    // Every error box is answered OK from the queue, with one answer queued before each call.
    testsupport::ScriptedPrompter prompter;
    build(20, true);
    press(QStringLiteral("DD"));
    // Closing the recordset the list shares makes each later move fail in the engine.
    rs.Close(); // the window's recordset, shared by the list
    for (const QString& keys : {QStringLiteral("D"), QStringLiteral("N")}) {
        prompter.answer(vb::vbOK);
        press(keys);
    }
    prompter.answer(vb::vbOK);
    list->SelectRow(5);
    prompter.answer(vb::vbOK);
    list->RefreshList();
    const auto boxes = prompter.messages();
    // There is one box per call, in this order: two key presses, the click and the refresh.
    ASSERT_EQ(boxes.size(), 4u);
    const QStringList procedures = {"HandleBrowseKey", "HandleBrowseKey", "SelectRow",
                                    "RefreshList"};
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].title, QStringLiteral("Error During Processing"));
        // The prompt names the procedure and then the engine's error number, 3.
        EXPECT_TRUE(boxes[i].prompt.startsWith(QStringLiteral("Error Encountered In Form: ") +
                                               procedures[int(i)] + QStringLiteral("\r\nError: 3")))
            << boxes[i].prompt.toStdString();
    }
}

// ---- typed search -------------------------------------------------------------------

class TypedSearchTest : public BrowseListTest
{
protected:
    // Company 2's jobs by description (index JOBNAME: CONO, JOBNAME), with
    // companies 1 and 3 around them.
    void buildNames(const QStringList& names, bool companyAfter = true)
    {
        // Only JOBLIST is created. Company 1's "Zulu one" sorts before company 2 under (CONO,
        // JOBNAME), and company 3's "Able three" sorts after it.
        path = dir.create(QStringLiteral("MAIN.mdb"), {QStringLiteral("JOBLIST")});
        std::vector<testdb::Row> rows;
        for (int i = 0; i < names.size(); ++i)
            rows.push_back({testdb::Int(2), job(i + 1), names[i]});
        rows.push_back({testdb::Int(1), job(1), QStringLiteral("Zulu one")});
        if (companyAfter)
            rows.push_back({testdb::Int(3), job(1), QStringLiteral("Able three")});
        testdb::addRows(
            path, QStringLiteral("JOBLIST"),
            {QStringLiteral("CONO"), QStringLiteral("JOBNO"), QStringLiteral("JOBNAME")}, rows);
        db = std::make_unique<testdb::OpenDb>(path);
        rs = db->table(QStringLiteral("JOBLIST"));
        cells = std::make_unique<MemoryCells>(12, 2);
        BrowseOptions o;
        o.typedSearch = true;
        // With swallowKeys set, the list zeroes each key code it handles, which type checks after
        // every key.
        o.swallowKeys = true;
        list = std::make_unique<BrowseList>(*cells, o);
        list->setSource(rs, QStringLiteral("JOBNAME"), {{testdb::Int(2), QStringLiteral("CONO")}});
        list->setColumns(
            {{QStringLiteral("JOBNAME"), QString()}, {QStringLiteral("JOBNO"), QString()}});
        list->strSearchType = QStringLiteral("C");
        // The search text is limited to 50 characters.
        list->intSearchLen = 50;
        list->keyToChar = typedChar;
        // Keeps the search text the list shows, and keeps messages as title|prompt.
        list->showSearchText = [this](const QString& t) { shownText = t; };
        list->message = [this](const QString& p, int, const QString& t) {
            messages << t + QLatin1Char('|') + p;
        };
        list->LoadList();
    }

    void type(const QString& keys)
    {
        for (QChar c : keys) {
            // Backspace and space map to their browse keys, and other characters to their capital
            // key code. Shift is sent only for capitals: "R" is 82 with shift 1 and types "R",
            // while "b" is 66 with shift 0 and types "b".
            int code = c == QLatin1Char('\b') ? browse::KeyBack : c.toUpper().unicode();
            if (c == QLatin1Char(' '))
                code = browse::KeySpace;
            list->HandleBrowseKey(code, c.isUpper() ? 1 : 0);
            EXPECT_EQ(code, 0);
        }
    }
    // The first column of the highlighted row.
    QString current() const { return cells->caption(list->intCurRow, 0); }

    QString shownText;
    QStringList messages;
};

// The seek ignores case. "b" passes alpha and lands on Baker, which is redrawn on row 0; "bR"
// lands on Bravo and "bRo" on bronze, with Charlie and delta below it and the end row on row 3.
// The shown text keeps the case as typed.
TEST_F(TypedSearchTest, TypingFindsTheFirstNameAtOrAfterTheTextWhateverItsCase)
{
    buildNames({QStringLiteral("alpha"), QStringLiteral("Baker"), QStringLiteral("Bravo"),
                QStringLiteral("bronze"), QStringLiteral("Charlie"), QStringLiteral("delta")});
    type(QStringLiteral("b"));
    EXPECT_EQ(current(), QStringLiteral(" Baker"));
    EXPECT_EQ(list->intCurRow, 0);
    EXPECT_EQ(cells->caption(1, 0), QStringLiteral(" Bravo"));
    EXPECT_EQ(shownText, QStringLiteral("b"));
    type(QStringLiteral("R"));
    EXPECT_EQ(current(), QStringLiteral(" Bravo"));
    EXPECT_EQ(shownText, QStringLiteral("bR"));
    type(QStringLiteral("o"));
    EXPECT_EQ(current(), QStringLiteral(" bronze"));
    EXPECT_EQ(list->intCurRow, 0);
    EXPECT_EQ(cells->caption(3, 0), QStringLiteral(" End of List"));
}

TEST_F(TypedSearchTest, ATextPastTheRangeLeavesTheHighlightAndBackspaceReturnsToTheFirst)
{
    buildNames({QStringLiteral("alpha"), QStringLiteral("Baker"), QStringLiteral("Charlie"),
                QStringLiteral("delta")});
    // Charlie, record 3, is current on row 2.
    list->SelectRow(2);
    type(QStringLiteral("x")); // company 3 follows: found outside the range
    EXPECT_EQ(current(), QStringLiteral(" Charlie"));
    EXPECT_EQ(list->intCurRow, 2);
    // Backspacing to an empty text shows a single blank and returns the highlight to the first
    // record, alpha, on row 0.
    type(QStringLiteral("\b"));
    EXPECT_EQ(shownText, QStringLiteral(" "));
    EXPECT_EQ(list->strSearchText, QString());
    EXPECT_EQ(current(), QStringLiteral(" alpha"));
    EXPECT_EQ(list->intCurRow, 0);
    // Backspace on an empty text changes nothing.
    type(QStringLiteral("\b"));
    EXPECT_EQ(current(), QStringLiteral(" alpha"));
}

TEST_F(TypedSearchTest, ATextThatMatchesNothingLeavesThePage)
{
    // No company follows, so "zz" seeks past every record and the highlight stays on Baker.
    buildNames({QStringLiteral("alpha"), QStringLiteral("Baker")}, false);
    list->SelectRow(1);
    type(QStringLiteral("zz"));
    EXPECT_EQ(current(), QStringLiteral(" Baker"));
    EXPECT_EQ(list->intCurRow, 1);
    // On the end row the end row stays current.
    press(QStringLiteral("D"));
    type(QStringLiteral("z"));
    EXPECT_EQ(list->intCurRow, 2);
    EXPECT_EQ(list->strCurBookmark, QStringLiteral(" "));
    EXPECT_EQ(cells->caption(1, 0), QStringLiteral(" Baker"));
    EXPECT_EQ(cells->caption(2, 0), QStringLiteral(" End of List"));
    EXPECT_EQ(cells->backColor(2, 0), kYellow);
}

TEST_F(TypedSearchTest, TheTextStopsAtTheFieldSize)
{
    buildNames({QStringLiteral("ab"), QStringLiteral("abc")});
    // The search text is cut to two characters.
    list->intSearchLen = 2;
    type(QStringLiteral("abc"));
    EXPECT_EQ(list->strSearchText, QStringLiteral("ab"));
    EXPECT_EQ(current(), QStringLiteral(" ab"));
    // A space on a full text is ignored as well.
    type(QStringLiteral(" "));
    EXPECT_EQ(list->strSearchText, QStringLiteral("ab"));
}

TEST_F(TypedSearchTest, TheKeywordShowsItsMessageAndTheSearchGoesOn)
{
    buildNames({QStringLiteral("alpha"), QStringLiteral("vqsearch files")});
    // Typed without Shift, the keyword arrives as "vqsearch". Its message shows once, titled
    // vqSearch, and the seek still lands on the matching name.
    type(QStringLiteral("VQSEARCH"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("vqSearch|")));
    EXPECT_EQ(current(), QStringLiteral(" vqsearch files"));
}

// CONO keys 1, 5, 10, 12, 15 and 30, inserted out of order.
TEST_F(BrowseListTest, ANumericSearchSeeksTheNumberAtTheStartOfTheText)
{
    path = dir.create(QStringLiteral("MAIN.mdb"), {QStringLiteral("COLIST")});
    std::vector<testdb::Row> rows;
    for (int n : {30, 1, 5, 12, 15, 10})
        rows.push_back({testdb::Int(n), QStringLiteral("Company %1").arg(n)});
    testdb::addRows(path, QStringLiteral("COLIST"),
                    {QStringLiteral("CONO"), QStringLiteral("CONAME")}, rows);
    db = std::make_unique<testdb::OpenDb>(path);
    rs = db->table(QStringLiteral("COLIST"));
    cells = std::make_unique<MemoryCells>(12, 2);
    BrowseOptions o;
    o.typedSearch = true;
    list = std::make_unique<BrowseList>(*cells, o);
    list->setSource(rs, QStringLiteral("CONO"));
    list->setColumns({{QStringLiteral("CONO"), QString()}, {QStringLiteral("CONAME"), QString()}});
    list->strSearchType = QStringLiteral("N");
    list->intSearchLen = 6;
    list->keyToChar = typedChar;
    list->LoadList();

    struct Case
    {
        QString text;
        QString found;
    };
    // Each case clears the text but keeps the highlight from the case before. "13" finds no 13 and
    // lands on the next key, 15, while "x" lands on 1. In "99999" the first 9 lands on 10 and each
    // later digit matches nothing, so 10 stays; " 5" lands on 5.
    const Case cases[] = {{"1", " 1"}, {"12", " 12"},    {"13", " 15"},
                          {"x", " 1"}, {"99999", " 10"}, {" 5", " 5"}};
    for (const Case& c : cases) {
        list->strSearchText.clear();
        for (QChar ch : c.text) {
            int code = ch == QLatin1Char(' ') ? browse::KeySpace : ch.toUpper().unicode();
            list->HandleBrowseKey(code, 0);
        }
        // A number past every key matches nothing: the highlight stays.
        EXPECT_EQ(cells->caption(list->intCurRow, 0), c.found) << c.text.toStdString();
    }
}

// Records a and b match all four fixed keys. The third differs in D and stays out of the range, so
// the end row is on row 2. Typing with four fixed keys shows the key-count error and leaves b
// current on row 1.
TEST_F(BrowseListTest, FourFixedKeysRefuseTheTypedSearch)
{
    // The table is defined from a text description, with one index over A, B, C, D and NAME.
    path = dir.createFromText(
        QStringLiteral("KEYS.mdb"),
        QStringLiteral(
            "table FOUR\n field A Integer\n field B Integer\n field C Integer\n field D Integer\n"
            " field NAME Text 10 zerolength\n index FOUR : A, B, C, D, NAME\n"));
    testdb::addRows(path, QStringLiteral("FOUR"), {"A", "B", "C", "D", "NAME"},
                    {{testdb::Int(1), testdb::Int(1), testdb::Int(1), testdb::Int(1), "b"},
                     {testdb::Int(1), testdb::Int(1), testdb::Int(1), testdb::Int(1), "a"},
                     {testdb::Int(1), testdb::Int(1), testdb::Int(1), testdb::Int(2), "a"}});
    db = std::make_unique<testdb::OpenDb>(path);
    rs = db->table(QStringLiteral("FOUR"));
    cells = std::make_unique<MemoryCells>(12, 1);
    BrowseOptions o;
    o.typedSearch = true;
    list = std::make_unique<BrowseList>(*cells, o);
    list->setSource(rs, QStringLiteral("FOUR"),
                    {{testdb::Int(1), "A"},
                     {testdb::Int(1), "B"},
                     {testdb::Int(1), "C"},
                     {testdb::Int(1), "D"}});
    list->setColumns({{QStringLiteral("NAME"), QString()}});
    list->intSearchLen = 10;
    list->keyToChar = typedChar;
    QStringList messages;
    // Messages are kept as title|prompt|style.
    list->message = [&](const QString& p, int style, const QString& t) {
        messages << t + QLatin1Char('|') + p + QLatin1Char('|') + QString::number(style);
    };
    list->LoadList();
    EXPECT_EQ(cells->caption(0, 0), QStringLiteral(" a"));
    EXPECT_EQ(cells->caption(2, 0), QStringLiteral(" End of List"));
    list->SelectRow(1);
    int code = 'B';
    list->HandleBrowseKey(code, 0);
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Error: vqSearch|Invalid Index Key Count in vqSearch|16")});
    EXPECT_EQ(list->intCurRow, 1);
}

} // namespace
