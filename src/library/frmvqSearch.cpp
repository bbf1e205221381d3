/*
 * Builds the search dialog in code and runs it as a modal picker. vqSearch fills the window's
 * definition fields, shows it modal and returns strSelBookmark: the chosen record's bookmark, or a
 * single blank. Form_Load opens the table through a DatabaseSession, reads the column lists, moves
 * the starting search column to place 0 and calls SetupGrid. SetupGrid lays out the seven columns,
 * gives the BrowseList its recordset, index and fixed keys, and shows the first page. m_ready
 * gates clicks and keys and is set only after a load that succeeds. Every unload releases the
 * list, the recordset and the session through letGo.
 */
#include "library/frmvqSearch.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/SearchWindow.h"
#include "library/TextHelpers.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/SharedWindows.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Interaction.h"

using namespace forms;

namespace {

// Rows per page: the constructor makes this many cells in each column, and the list pages by it.
constexpr int kRows = 12;
constexpr qint32 kInstructionColor = 0x00C0C0FF;
constexpr qint32 kTitleBackColor = 0x00FFFFC0;
// The single blank that stands for no choice in strSelBookmark.
const QString kBlank = QStringLiteral(" ");

// Every label made here shows a single line, as wrapping is turned off.
Label* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                 int width, int height)
{
    auto* l = new Label(parent, name, caption);
    l->setWordWrap(false);
    forms::Move(l, left, top, width, height);
    return l;
}

} // namespace

frmvqSearch::frmvqSearch(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frmvqSearch"));
    setWindowTitle(QStringLiteral("Search for an item"));
    setStartUpPosition(forms::vbStartUpOwner);
    setBorderStyle(vbFixedDialog);
    setClientSize(4710, 5970);

    lblSearchTitle = makeLabel(this, QStringLiteral("lblSearchTitle"),
                               QStringLiteral("Name of Search Item "), 270, 120, 3810, 255);
    setBackColor(lblSearchTitle, kTitleBackColor);
    forms::setFont(lblSearchTitle, QStringLiteral("MS Sans Serif"), 8.25, true);
    lblInstruct1 =
        makeLabel(this, QStringLiteral("lblInstruct1"),
                  QStringLiteral("1. Type the first few characters you are looking for."), 270, 420,
                  3900, 225);
    lblInstruct2 = makeLabel(this, QStringLiteral("lblInstruct2"),
                             QStringLiteral("2. If needed, click on desired item to highlight it."),
                             270, 705, 3885, 225);
    lblInstruct3 = makeLabel(this, QStringLiteral("lblInstruct3"),
                             QStringLiteral("3. Click Select to choose highlighted item."), 255,
                             990, 3900, 225);
    lblInstructC = makeLabel(this, QStringLiteral("lblInstructC"),
                             QStringLiteral("To search by another column click on column title."),
                             255, 1275, 3900, 210);
    for (Label* l : {lblInstruct1, lblInstruct2, lblInstruct3, lblInstructC}) {
        setBackColor(l, kInstructionColor);
        setForeColor(l, vbBlack);
    }
    lblSearch = makeLabel(this, QStringLiteral("lblSearch"), QString(), 255, 1605, 4185, 285);
    setBackColor(lblSearch, vbWhite);
    lblSearch->setBorderStyle(1);

    // The panel behind the grid and the browse bar (created first: it lies below).
    Label* display = lblDisplay.create(0, this, QStringLiteral("lblDisplay"));
    display->setWordWrap(false);
    forms::Move(display, 240, 1980, 4215, 3255);
    setBackColor(display, vbWhite);
    display->setBorderStyle(1);

    // The titles are named lblHCOL0 to lblHCOL6; SetupGrid later gives them their captions, places
    // and visibility.
    for (int c = 0; c < SearchColumnCount; ++c) {
        Label* t =
            makeLabel(this, QStringLiteral("lblHCOL%1").arg(c), QStringLiteral("Col %1").arg(c),
                      searchdesign::columnLeft(c), searchdesign::TitleTop, searchdesign::CellWidth,
                      searchdesign::TitleHeight);
        setBackColor(t, TitleColor);
        t->setAlignment(vbCenter);
        lblHCOL[static_cast<size_t>(c)] = t;
    }
    // Each column's cells share one array name, matched by index with the arrays listed next.
    const QString arrayNames[SearchColumnCount] = {
        QStringLiteral("lblCOL0"), QStringLiteral("lblCOL1"), QStringLiteral("lblCol2"),
        QStringLiteral("lblCol3"), QStringLiteral("lblCol4"), QStringLiteral("lblCOL5"),
        QStringLiteral("lblCOL6")};
    ControlArray<Label>* arrays[SearchColumnCount] = {&lblCOL0, &lblCOL1, &lblCol2, &lblCol3,
                                                      &lblCol4, &lblCOL5, &lblCOL6};
    for (int c = 0; c < SearchColumnCount; ++c) {
        for (int r = 0; r < kRows; ++r) {
            Label* cell = arrays[c]->create(r, this, arrayNames[c]);
            cell->setWordWrap(false);
            // Row r of a column sits RowPitch below row r-1, starting at CellTop.
            forms::Move(cell, searchdesign::columnLeft(c),
                        searchdesign::CellTop + searchdesign::RowPitch * r, searchdesign::CellWidth,
                        searchdesign::CellHeight);
            setBackColor(cell, vbWhite);
            setForeColor(cell, vbBlack);
        }
    }

    // Made after the grid and the display panel; its holder becomes hsbMAIN, which leads the tab
    // order.
    bar = browse::BrowseBar::create(this);
    // Seven tops for the bar's controls, in the units bar.place takes.
    const int tops[7] = {2010, 2295, 2580, 2865, 4335, 4620, 4920};
    bar.place(4185, 255, tops, 285, 1470);
    hsbMAIN = bar.holder;

    CmdSelect = new CommandButton(this, QStringLiteral("CmdSelect"), QStringLiteral("&Select"));
    forms::Move(CmdSelect, 2820, 5400, 765, 345);
    CmdCancel = new CommandButton(this, QStringLiteral("CmdCancel"), QStringLiteral("&Cancel"));
    forms::Move(CmdCancel, 3675, 5400, 765, 345);
    setDefaultButton(CmdSelect);
    setTabOrder({hsbMAIN, CmdSelect, CmdCancel});

    // The browse list over the grid.
    m_cells = std::make_unique<browse::BrowseLabels>(std::vector<const browse::LabelArray*>{
        &lblCOL0, &lblCOL1, &lblCol2, &lblCol3, &lblCol4, &lblCOL5, &lblCOL6});
    // Twelve rows, text marks for the end row and the empty list, typed search, keys consumed by
    // the list, and a click on the current row does nothing.
    browse::BrowseOptions o;
    o.rows = kRows;
    o.marks = browse::BrowseMarks::text(QStringLiteral(" End of List"),
                                        QStringLiteral(" No Items Found"), 0);
    o.typedSearch = true;
    o.swallowKeys = true;
    o.clickOnCurrent = browse::ClickOnCurrent::Nothing;
    m_list = std::make_unique<browse::BrowseList>(*m_cells, o);
    // Turns a key code and shift state into the character typed into the search text.
    m_list->keyToChar = [](int keyCode, int shift) { return vqKeyToChar(keyCode, shift); };
    m_list->showSearchText = [this](const QString& text) {
        lblSearch->setText(text);
        lblSearch->repaint();
    };
    m_list->message = [](const QString& prompt, int style, const QString& title) {
        vb::MsgBox(prompt, style, title);
    };
    // Enter or the action button chooses only a real record; on the end row or an empty list
    // nothing happens.
    m_list->action = [this] {
        if (vqNotBlank(m_list->strCurBookmark))
            cmdSelect_Click();
    };
    // Esc cancels and Enter selects from inside the list, returning true so the list does nothing
    // more with them.
    m_list->ownKey = [this](int& keyCode, int) {
        if (keyCode == browse::KeyEscape) {
            cmdCancel_Click();
            return true;
        }
        if (keyCode == browse::KeyReturn) {
            // Enter reaches the list only while the Select button is hidden.
            cmdSelect_Click();
            return true;
        }
        return false;
    };
    bar.connect(*this, *m_list);

    for (int c = 0; c < SearchColumnCount; ++c) {
        // Clicks before a successful load do nothing; a double click chooses the current record
        // through cmdSelect_Click and does not use the row it was on.
        onClickArray(*arrays[c], [this](int row) {
            if (m_ready)
                m_list->SelectRow(row);
        });
        onDblClickArray(*arrays[c], [this](int) {
            if (m_ready)
                cmdSelect_Click();
        });
        // A title click makes that column the search column and sends the focus back to the list,
        // but only while the window is loaded.
        onClick(lblHCOL[static_cast<size_t>(c)], [this, c] {
            if (!m_ready)
                return;
            SetSearchColumn(c);
            if (isLoaded())
                SetFocus(hsbMAIN);
        });
    }
    onClick(CmdSelect, [this] { cmdSelect_Click(); });
    onClick(CmdCancel, [this] { cmdCancel_Click(); });
}

frmvqSearch::~frmvqSearch() = default;

frmvqSearch& frmvqSearch::instance()
{
    // Lives for the whole run, as the one search window of the program.
    return forms::sharedWindow<frmvqSearch>();
}

// column must lie from 0 to 6, since the array is indexed without a check.
const ControlArray<Label>& frmvqSearch::columnCells(int column) const
{
    const ControlArray<Label>* arrays[SearchColumnCount] = {&lblCOL0, &lblCOL1, &lblCol2, &lblCol3,
                                                            &lblCol4, &lblCOL5, &lblCOL6};
    return *arrays[column];
}

void frmvqSearch::Form_Load()
{
    // Key preview on: Form_KeyDown sees every key first and passes it to the list.
    setKeyPreview(true);
    // Cleared first so clicks and keys stay off until the whole load below has succeeded; a
    // failure leaves it false.
    m_ready = false;
    try {
        // With a path, "C:\DATA " and "X.MDB" give "C:\DATA\X.MDB"; the path is trimmed of white
        // space, the name is not.
        strDBNAME = vqIsBlank(strDATAPATH)
                        ? strDBNAME
                        : strDATAPATH.trimmed() + QStringLiteral("\\") + strDBNAME;
        m_session = std::make_unique<DatabaseSession>(QStringLiteral("wksSEARCH"), strDBNAME);
        m_rs = m_session->openTable(strTable);

        // The result starts as no choice, so any way out but Select returns a blank.
        strSelBookmark = kBlank;
        m_list->strSearchText.clear();
        lblSearch->setText(QString());
        // searchKeyCount derives the number of fixed keys from the four field names; SetupGrid
        // passes that many to the list.
        intKeyCount =
            searchKeyCount(strIndexField1, strIndexField2, strIndexField3, strIndexField4);
        m_list->intCurRow = 0;
        // False on opening, whereas SetSearchColumn sets it true before repositioning the page.
        m_list->bolPickFirst = false;

        m_columns = readSearchLists(strColIName, strColFName, strColFType, strColFSize, strColWidth,
                                    strColHText, strColAlign);
        // A later starting column moves to the first place, as its title click
        // would: the search column is always the first.
        m_searchColumn = startingSearchColumn(intSearchCol, m_columns);
        // Example: a starting column of 2 swaps lists 0 and 2, so column 2's index, field and
        // title move to place 0 and column 0's move to place 2.
        if (m_searchColumn > 0)
            m_columns.swap(0, m_searchColumn);
        // SetupGrid also shows the first page; m_ready is set only once it returns.
        SetupGrid();
        m_ready = true;
    } catch (...) {
        const CaughtError e = vqCaughtError();
        vqFormLoadError(*this, CmdCancel, QStringLiteral("frmvqSearch"), QString::number(e.number),
                        e.description);
    }
}

// Each search starts on the list, whatever had the focus when the last one
// ended: Enter then chooses the highlighted record.
void frmvqSearch::Form_Activate()
{
    // Only the first activation moves the focus (activationCount() == 1); later ones leave it
    // alone.
    if (activationCount() == 1 && m_ready)
        SetFocus(hsbMAIN);
}

void frmvqSearch::SetupGrid()
{
    // Every position and width comes from layoutSearchGrid; this method applies them and hands the
    // list its source.
    const SearchGridLayout g = layoutSearchGrid(m_columns);

    // The cells.
    int widest = 0;
    for (int c = 0; c < SearchColumnCount; ++c) {
        const SearchGridLayout::Place& p = g.cells[static_cast<size_t>(c)];
        // Column 0, the search column, is always shown; the others only with a width above 0.
        const bool shown = c == 0 || m_columns.lngWidth[static_cast<size_t>(c)] > 0;
        m_cells->setColumnShown(c, shown);
        for (int r = 0; r < kRows; ++r) {
            Label* cell = columnCells(c).at(r);
            // Only left and width change; each cell keeps its row's top.
            forms::Move(cell, p.left, forms::Top(cell), p.width);
            if (shown) {
                cell->setAlignment(p.align);
                cell->setVisible(true);
            } else {
                cell->setVisible(false);
            }
        }
        // widest starts at 0 and moves only to a shown column that is strictly wider, so ties keep
        // the earlier column: widths 1500, 2000, 2000 choose column 1.
        if (shown && p.width > g.cells[static_cast<size_t>(widest)].width)
            widest = c;
    }
    // The end and empty marks stand in the widest column shown, where they can be read.
    m_list->setTextMarkColumn(widest);

    // The search index and the fields.
    m_list->strSearchIndex = m_columns.strIName[0];
    // The search length is the search field's size from the column lists.
    m_list->intSearchLen = m_columns.intFSize[0];
    std::vector<browse::FixedKey> keys;
    const vb::Variant* values[4] = {&varIndexKey1, &varIndexKey2, &varIndexKey3, &varIndexKey4};
    const QString* fields[4] = {&strIndexField1, &strIndexField2, &strIndexField3, &strIndexField4};
    // The first intKeyCount key values and field names become the list's fixed keys.
    for (int k = 0; k < intKeyCount; ++k)
        keys.push_back({*values[k], *fields[k]});
    // The source is set again on each SetupGrid, with whatever index is now in place 0.
    m_list->setSource(m_rs, m_columns.strIName[0], keys);
    std::vector<browse::BrowseList::Column> columns;
    for (int c = 0; c < SearchColumnCount; ++c) {
        const QString& field = m_columns.strFName[static_cast<size_t>(c)];
        // Column 0 passes its field name as read; any other column passes it only when it is not
        // blank.
        columns.push_back({c == 0 || vqNotBlank(field) ? field : QString(),
                           m_columns.strFMask[static_cast<size_t>(c)]});
    }
    m_list->setColumns(columns);

    // The titles.
    for (int c = 0; c < SearchColumnCount; ++c) {
        Label* t = lblHCOL[static_cast<size_t>(c)];
        const SearchGridLayout::Place& p = g.titles[static_cast<size_t>(c)];
        if (p.visible) {
            forms::Move(t, p.left, forms::Top(t), p.width);
            t->setAlignment(p.align);
            t->setText(g.titleCaptions[static_cast<size_t>(c)]);
            t->setVisible(true);
        } else {
            t->setVisible(false);
        }
        // Colours are set for hidden titles too, so a title shown later already has its colour.
        setBackColor(t, g.titleColors[static_cast<size_t>(c)]);
    }

    // The browse bar and the focus holder.
    bar.setLeft(g.gridRight, 20);

    // The instructions.
    SetInstruction(0);
    // Without a second index there is no other column to search by, so the hint about title clicks
    // is hidden.
    if (vqIsBlank(m_columns.strIName[1]))
        lblInstructC->setVisible(false);

    // The frame and the buttons.
    Label* display = lblDisplay.at(0);
    forms::Move(display, forms::Left(display), forms::Top(display), g.displayWidth);
    forms::Move(lblSearch, forms::Left(lblSearch), forms::Top(lblSearch), g.displayWidth);
    forms::Move(lblSearchTitle, forms::Left(lblSearchTitle), forms::Top(lblSearchTitle),
                g.displayWidth);
    // Only the width follows the grid; the height keeps its design value.
    setClientSize(g.windowWidth, 5970);
    forms::setLeft(CmdCancel, g.cancelLeft);
    forms::setLeft(CmdSelect, g.selectLeft);

    showFirstPage();
}

void frmvqSearch::showFirstPage()
{
    m_list->LoadList();
    // A blank first bookmark after loading means no records: Select is hidden and the period
    // preselection is skipped.
    if (vqIsBlank(m_list->strFirstBookmark)) {
        CmdSelect->setVisible(false);
        return;
    }
    preselectPeriod();
}

// Over the period-ending dates, the list opens on the period before the first
// one that ends today or in the six days after.
void frmvqSearch::preselectPeriod()
{
    // Only the table named PELIST gets this; any other table opens on its first page.
    if (strTable != QLatin1String("PELIST"))
        return;
    // Today as a day number; days 0 to 6 then cover today and the six days after.
    const double today = vb::Date().dateValue();
    for (int day = 0; day < 7; ++day) {
        const QString key = vqDateToYMD(vb::shortDateText(vb::addDays(today, day)));
        // Each date's year-month-day key is sought as an exact match with the list's fixed keys in
        // front, through seekKeys.
        m_rs.Seek(QStringLiteral("="), m_list->seekKeys(vb::Variant(key)));
        if (m_rs.NoMatch())
            continue;
        m_rs.MovePrevious();
        // The first period of the range has none before it: the page stays on it.
        if (m_list->InRange()) {
            // The previous period becomes both the top row and the current one, so it opens the
            // page and is the one chosen by Enter.
            m_list->strTopBookmark = m_list->strCurBookmark = m_rs.Bookmark();
            m_list->ShowPage();
        }
        // The first matching day ends the loop whatever InRange said; with no match in seven days,
        // the first page stays.
        return;
    }
}

void frmvqSearch::SetInstruction(int column)
{
    // The column's field type sets both the list's search type and the text of the first
    // instruction line.
    m_list->strSearchType = m_columns.strFType[static_cast<size_t>(column)];
    lblInstruct1->setText(instructionFor(m_list->strSearchType));
}

void frmvqSearch::SetSearchColumn(int column)
{
    // A column without an index cannot be searched: the user is told and nothing changes.
    if (vqIsBlank(m_columns.strIName[static_cast<size_t>(column)])) {
        vb::MsgBox(QStringLiteral("There is no Search Available by Column: ") +
                       m_columns.strHText[static_cast<size_t>(column)],
                   vb::vbInformation + vb::vbOKOnly, QStringLiteral("Search Not Available"));
        return;
    }
    // Clicking the column already searched by does nothing.
    if (m_columns.strIName[static_cast<size_t>(column)] == m_list->strSearchIndex)
        return;
    try {
        // Swapping brings the clicked column into place 0; clicking column 3 puts the former
        // search column at place 3.
        m_columns.swap(column, 0);
        m_list->strSearchIndex = m_columns.strIName[0];
        m_list->strSearchType = m_columns.strFType[0];
        m_list->intSearchLen = m_columns.intFSize[0];
        // The row and the typed text are reset, since they belonged to the old order.
        m_list->intCurRow = 0;
        m_list->strSearchText.clear();
        lblSearch->setText(QString());
        m_list->bolPickFirst = true;
        SetInstruction(0);
        SetupGrid();
        // Runs after SetupGrid has given the list its source under the new index.
        m_list->PositionPage();
    } catch (...) {
        // The list cannot go on in the new order (an index the table lacks):
        // say so and close without a choice.
        const CaughtError e = vqCaughtError();
        vb::MsgBox(QStringLiteral("Error ") + QString::number(e.number) + QStringLiteral(": ") +
                       e.description,
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Error: vqSearch"));
        cmdCancel_Click();
    }
}

void frmvqSearch::Form_KeyDown(int& keyCode, int shift)
{
    if (!m_ready) {
        // After a failed load only Cancel is left; Esc presses it.
        if (keyCode == browse::KeyEscape)
            cmdCancel_Click();
        keyCode = 0;
        return;
    }
    // Once ready, every key goes to the list, which handles paging and typed search and calls
    // ownKey for Esc and Enter.
    m_list->HandleBrowseKey(keyCode, shift);
}

void frmvqSearch::cmdSelect_Click()
{
    // Without a successful load the result is a blank even when Select is pressed.
    strSelBookmark = m_ready ? m_list->strCurBookmark : kBlank;
    Unload();
}

void frmvqSearch::cmdCancel_Click()
{
    strSelBookmark = kBlank;
    Unload();
}

void frmvqSearch::Form_Unload(bool&)
{
    // Every unload, whether from Select, Cancel, the close box or after a failed load, releases
    // the database through letGo.
    letGo();
}

void frmvqSearch::letGo()
{
    // m_ready goes false first so no click or key reaches the list while it is being emptied.
    m_ready = false;
    // The list drops its columns and source before the recordset and session go, so it holds
    // nothing of the closing database.
    m_list->setColumns({});
    m_list->setSource(dao::Recordset(), QString());
    m_rs = dao::Recordset();
    // The session closes its workspace without throwing when it goes.
    m_session.reset();
}

// ---- vqSearch -------------------------------------------------------------------------

QString vqSearch(const QString& strDATAPATH, const QString& strDBNAME, const QString& strTable,
                 const QString& strColIName, const QString& strCaption,
                 const QString& strSearchTitle, const QString& strColFName,
                 const QString& strColFType, const QString& strColFSize, const QString& strColHText,
                 const QString& strColWidth, const QString& strColAlign, qint16 intSearchCol,
                 const std::vector<SearchKey>& keys, const QString& instruction)
{
    try {
        frmvqSearch& w = frmvqSearch::instance();
        // One search at a time: the window is a single one.
        if (w.isLoaded())
            return kBlank;
        // More than four keys do not fit the four key slots; the error falls to the catch below,
        // which reports an opening error and returns a blank.
        if (keys.size() > 4)
            throw vb::RuntimeError(vb::errInvalidProcedureCall);
        w.strDATAPATH = strDATAPATH;
        w.strDBNAME = strDBNAME;
        w.strSelBookmark = kBlank;
        w.strTable = strTable;
        w.strCaption = strCaption;
        w.strSearchTitle = strSearchTitle;
        w.strColIName = strColIName;
        w.strColFName = strColFName;
        w.strColFType = strColFType;
        w.strColFSize = strColFSize;
        w.strColHText = strColHText;
        w.strColWidth = strColWidth;
        w.strColAlign = strColAlign;
        w.intSearchCol = intSearchCol;
        vb::Variant* values[4] = {&w.varIndexKey1, &w.varIndexKey2, &w.varIndexKey3,
                                  &w.varIndexKey4};
        QString* fields[4] = {&w.strIndexField1, &w.strIndexField2, &w.strIndexField3,
                              &w.strIndexField4};
        // Slots past the keys given are cleared, so keys from an earlier search do not carry over:
        // two keys fill slots 0 and 1 and empty 2 and 3.
        for (size_t k = 0; k < 4; ++k) {
            *values[k] = k < keys.size() ? keys[k].value : vb::Variant();
            *fields[k] = k < keys.size() ? keys[k].field : QString();
        }
        // Loading first runs Form_Load, whose SetInstruction sets lblInstruct1, so the caller's
        // instruction written after it is the one shown.
        if (vqNotBlank(instruction)) {
            w.Load();
            w.lblInstruct1->setText(instruction);
        }
        w.setCaption(strCaption);
        w.lblSearchTitle->setText(strSearchTitle);
        // The modal Show returns only once the window has unloaded; strSelBookmark then holds what
        // Select or Cancel left there.
        w.Show(vbModal);
        return w.strSelBookmark;
    } catch (...) {
        // Any failure while setting up or showing the window returns a blank, as Cancel does.
        vb::MsgBox(QStringLiteral("Error Opening Search Window"), vb::vbCritical + vb::vbOKOnly,
                   QStringLiteral("Error: vqSearch"));
        return kBlank;
    }
}
