#pragma once
// The browse list every list window of the program shows: a page of rows over a
// table-type recordset in the order of one index (or in insertion order with
// none), limited to the records whose leading key fields equal fixed values. The
// list keeps its place by bookmark texts (first, last, top and current record),
// highlights one row, and moves with the navigation keys, the browse bar and row
// clicks. The row after the last record is the end row; it can be current, and
// the current bookmark is then " ".
//
// What differs from list to list is a parameter (BrowseOptions) or a hook:
// the number of rows, the end and empty marks (texts in a column, or the marker
// column with its two glyphs), the column that tells a blank row, what a click
// on the current row does, the typed search, how a record is drawn into a row,
// the list's own keys and its action.
//
// A list window derives from BrowseWindow (BrowseWindow.h), which makes the
// browse bar, the cells and the list, and wires them to the window: the bar's
// buttons, the key preview, the row clicks, Enter and the own keys:
//
//     browse::BrowseOptions o;  o.rows = 8;  o.blankTestColumn = 0;
//     o.marks = browse::BrowseMarks::text("End of List", "List is Empty", 1);
//     o.clickOnCurrent = browse::ClickOnCurrent::Action;
//     makeList({&lblPATHNAME, &lblPATHTEXT}, nullptr, o);   // marker column or none
//     m_list->showRecordInRow = [this](int row) { ...cells from m_list->recordset()... };
//     addOrEdit([this] { add(); }, [this] { edit(); });    // the action: Add on the end row
//     setOwnKeys({{browse::KeyReturn, [this] { m_list->action(); }}, {'A', ...}});
//     selectRowsOnClick({&lblPATHNAME, &lblPATHTEXT});
//     ... Form_Load: m_list->setSource(rs, "DBPATHS");   // fixed keys as a third argument
//                    m_list->LoadList();                 // first record on row 0, highlighted
//     ... after a save or delete: reloadList([this] { reopen; m_list->setSource(...); });
//
// A window that shows the list otherwise (a search window) makes a BrowseLabels
// over its label arrays, a BrowseList over them and a BrowseBar, connects the
// bar (BrowseBar::connect) and hands its keys to HandleBrowseKey and its row
// clicks to SelectRow itself.
//
// A list edited in place (entry boxes laid over a row) opens its entry for a
// new record on the row PrepareAddRow gives:
//
//     void cmdAdd_Click() {
//         m_addRow = m_list->PrepareAddRow();   // the end row, on the page
//         openEntryLine({cmdAdd, cmdEdit}, cmdUpdate, cmdExit);  // holds the list
//         ...entry boxes to the top of row m_addRow...
//     }
//     ... after the save: m_list->intCurRow = m_addRow; m_list->strCurBookmark = saved;
//         closeEntryLine({cmdAdd, cmdEdit}, cmdUpdate, cmdExit); reloadList(...);
//
// A list that opens elsewhere (the newest record on row 2, say) sets
// strFirstBookmark, strLastBookmark, strTopBookmark, strCurBookmark and
// intCurRow itself (GetFirstBookmark and GetLastBookmark find the range) and
// calls ShowPage. The procedures keep the names the list windows use for them.
//
// Each step repositions the recordset at most once and then walks on from
// there; the range's first and last records come from one Seek each.
//
// Errors: the procedures let the engine's errors go to the caller, as the list
// procedures of the system set no trap; HandleBrowseKey, SelectRow, pressButton
// and RefreshList catch them, report them with their number through
// vqErrorMessage, and fall back to the first record of the range. A record
// another window deleted under a bookmark is no error to report: the list
// just goes on without it.

#include "library/browse/BrowseCells.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <functional>
#include <vector>

namespace browse {

// The key codes the list answers.
inline constexpr int KeyBack = 8;
inline constexpr int KeyReturn = 13;
inline constexpr int KeyEscape = 27;
inline constexpr int KeySpace = 32;
inline constexpr int KeyPageUp = 33;
inline constexpr int KeyPageDown = 34;
inline constexpr int KeyEnd = 35;
inline constexpr int KeyHome = 36;
inline constexpr int KeyLeft = 37;
inline constexpr int KeyUp = 38;
inline constexpr int KeyRight = 39;
inline constexpr int KeyDown = 40;
inline constexpr int KeyDelete = 46;

// The symbol-font characters of the marker column.
inline const QString MarkerFontEnd = QStringLiteral("Wingdings");       // "w": the end mark
inline const QString MarkerFontCurrent = QStringLiteral("Wingdings 3"); // "}": the current row
inline const QString MarkerEnd = QStringLiteral("w");
inline const QString MarkerCurrent = QStringLiteral("}");

struct BrowseMarks
{
    enum class Style { Text, MarkerColumn };
    Style style = Style::Text;
    QString endText = QStringLiteral(" End of List");
    QString emptyText = QStringLiteral(" No Items Found");
    int textColumn = 0; // the column whose cell carries the text

    static BrowseMarks text(const QString& end, const QString& empty, int column)
    {
        return {Style::Text, end, empty, column};
    }
    // The end mark in the marker column on a row of blank cells; the empty list
    // shows the same on row 0.
    static BrowseMarks markerColumn() { return {Style::MarkerColumn, QString(), QString(), 0}; }
};

enum class ClickOnCurrent {
    Nothing, // the search window, the tagging list: the click only gives the focus
    Action,  // the lists that edit: the list's action (Edit, or Add on the end row)
};

struct BrowseOptions
{
    int rows = 12; // 8, 12 or 16; a page move is one record fewer
    BrowseMarks marks;
    qint32 highlightColor = 0x0000FFFF; // yellow
    qint32 normalColor = 0x00FFFFFF;    // white
    // The empty list highlights row 0 (the tagging list does not).
    bool highlightEmptyList = true;
    // The column whose blank caption marks a row without a record for a click;
    // -1: the list's own state tells (rows before the end row show records).
    int blankTestColumn = -1;
    ClickOnCurrent clickOnCurrent = ClickOnCurrent::Nothing;
    // Whether a click moves the focus to the focus holder.
    bool clickFocusesHolder = true;
    // Shifting rows also moves the cells' colours and the row data (the tagging
    // list keeps its tagged rows' colours on the row they move to).
    bool shiftMovesColors = false;
    // The typed search of the search window: Backspace, Space and the character
    // keys edit a search text, and each change seeks the first record at or
    // after it.
    bool typedSearch = false;
    // Every key that reaches HandleBrowseKey is swallowed (its code set to 0).
    bool swallowKeys = false;
};

// A fixed key: the value and the field of the table that holds it.
// The errors that tell a record has gone from under a bookmark or the cursor
// (another window deleted it): a list goes on without a word. Every other
// error is shown with its number and description.
bool recordGone(int number);

struct FixedKey
{
    vb::Variant value;
    QString field;
};

class BrowseList
{
public:
    BrowseList(BrowseCells& cells, BrowseOptions options);

    const BrowseOptions& options() const { return m_options; }
    // The column that carries a text end or empty mark (a list whose columns
    // change, as the search window's do after a title click).
    void setTextMarkColumn(int column) { m_options.marks.textColumn = column; }
    BrowseCells& cells() { return m_cells; }

    // ---- the source ----------------------------------------------------------
    // The recordset (a handle sharing the window's), the index of the list ("" for
    // insertion order) and the fixed keys, which the index must begin with.
    void setSource(const dao::Recordset& rs, const QString& indexName,
                   const std::vector<FixedKey>& keys = {});
    void setIndexName(const QString& indexName) { strSearchIndex = indexName; }
    dao::Recordset& recordset() { return m_rs; }
    int keyCount() const { return static_cast<int>(m_keys.size()); }
    const std::vector<FixedKey>& fixedKeys() const { return m_keys; }

    // ---- hooks ---------------------------------------------------------------
    // Draws the record the recordset stands on into the row (the recordset must
    // not move). Without it the bound columns are filled by FillCell.
    std::function<void(int row)> showRecordInRow;
    // The list's action (Select; Edit or Add), for Enter, the action button and a
    // click on the current row where the list has them.
    std::function<void()> action;
    // Gives the keyboard focus to the focus holder.
    std::function<void()> focusHolder;
    // The list's own keys; true when the key was handled (it may set the code).
    std::function<bool(int& keyCode, int shift)> ownKey;
    // Runs after a row is painted (highlighted or not): own colours, a label that
    // follows the highlight.
    std::function<void(int row, bool highlighted)> rowPainted;
    // Runs after the rows' captions moved one row up or down, for data the window
    // keeps per row.
    std::function<void(bool up)> rowsShifted;
    // The typed search text changed: show it (" " for the empty text) and repaint.
    std::function<void(const QString& text)> showSearchText;
    // The character a key code and Shift state type ("" for none).
    std::function<QString(int keyCode, int shift)> keyToChar;
    // A message box of the typed search (prompt, buttons and icon, title).
    std::function<void(const QString& prompt, int style, const QString& title)> message;

    // ---- columns bound to fields (the search window's FillCell) -------------
    struct Column
    {
        QString field; // "" for none
        QString mask;  // blank: " " & value; else the masked number & " "
    };
    void setColumns(const std::vector<Column>& columns);

    // ---- state, as the windows name it -------------------------------------
    QString strFirstBookmark = QStringLiteral(" ");
    QString strLastBookmark = QStringLiteral(" ");
    QString strTopBookmark = QStringLiteral(" ");
    QString strCurBookmark = QStringLiteral(" ");
    int intCurRow = 0;
    int intLastRow;
    int intEndRow = 0; // the row that shows the end row; -1 while it is off the page
    QString strSearchIndex;
    QString strSearchText;
    QString strSearchType = QStringLiteral("C");
    int intSearchLen = 0;
    bool bolPickFirst = false;

    // ---- procedures ---------------------------------------------------------
    bool InRange();
    QString GetFirstBookmark();
    QString GetLastBookmark();

    void ClearRow(int row);
    void ShowRowMessage(int row, const QString& text);
    void ShowEndOfList(int row);
    void ShowListEmpty(int row);
    void UnhighlightRow(int row);
    void HighlightRow(int row);
    void ShowRecordInRow(int row);
    void FillCell(int row, int column);
    void ShiftRowsUp();
    void ShiftRowsDown();

    // Clears every row and shows the first record of the range on row 0,
    // highlighted, or the empty list.
    void LoadList();
    // Every row from the top bookmark, then the current row highlighted.
    void ShowPage();
    // The empty list: row 0 current with the empty mark.
    void ShowEmpty();
    // Finds the first and last records of the range and the top of the page
    // around the current record (keeping its row where enough records precede
    // it), then ShowPage. With the end row current, the last record keeps the
    // row above it. A set bolPickFirst makes the first record current.
    void PositionPage();
    // PositionPage after another window changed the table; an error is
    // reported and falls back to the first record of the range on row 0 (the
    // fall-back only when `recoverable`).
    void RefreshList(bool recoverable = true);
    void MoveHighlight(int keyCode);
    void HandleBrowseKey(int& keyCode, int shift);
    void SelectRow(int row);
    // A key button of the browse bar: its key with Shift 0, then the focus holder.
    void pressButton(int keyCode);
    // The row on which a new record is entered: the end row. With the end row
    // current it is the current row; when the end row is on the page, its row;
    // with a full page the page scrolls one line and the end row comes onto the
    // last row, the current row keeping its index (so its record is the one
    // after). Engine errors go to the caller.
    int PrepareAddRow();
    // The action button: the action (the search window's Select needs a record;
    // the editing lists add on the end row).
    void pressAction();

    // While a window's entry line is open over the list, nothing may move it:
    // the keys, the browse bar, the action button and row clicks do nothing, so
    // a save always goes to the record the entry was opened on.
    void setHeld(bool held) { m_held = held; }
    bool held() const { return m_held; }

    // Whether the row shows a record (not blank, not the end row, not the empty
    // list).
    bool rowShowsRecord(int row) const;
    // Positions the recordset on a bookmark text, reading the record anew (an
    // error when another window deleted it).
    void positionOn(const QString& bookmark);
    // The fixed key values followed by `value`, for a Seek on the list's index.
    std::vector<vb::Variant> seekKeys(const vb::Variant& value) const;

private:
    void bindFields();
    void useIndex();
    bool hasRecords();
    bool inRangeAt(const QString& bookmark);
    bool findRange();
    void drawPage();
    void placeTop();
    bool pageDownFromThePage();
    bool pageUpFromThePage();
    void setRowRecord(int row, const QString& bookmark);
    void moveTo(const QString& bookmark);
    void walk(QString& bookmark, bool forward);
    void recountCurrentRow();
    void typedSearch();
    void recover();
    void failed(const QString& procedure, bool recoverable = true);
    void focus();
    void paint(int row, bool highlighted);
    bool isEndMark(int row) const;

    BrowseCells& m_cells;
    BrowseOptions m_options;
    dao::Recordset m_rs;
    std::vector<FixedKey> m_keys;
    std::vector<dao::Field> m_keyFields;
    std::vector<Column> m_columns;
    std::vector<dao::Field> m_columnFields;
    std::vector<QString> m_pageBookmarks; // the record of each row as last drawn
    bool m_held = false;
};

// The list windows' rule for an error met while acting on the list or its
// record: a record that has gone from under its bookmark (another window
// deleted it) passes without a word; any other error is shown with its
// number and description, as the procedure's error box. To be called inside
// a catch block; true when the error was shown.
bool reportUnlessGone(const QString& procedure);

} // namespace browse
