/*
 * Implements the wiring every list window shares. The constructor creates the browse bar first.
 * makeList then builds the label cells and the BrowseList over them and connects the bar to that
 * list. The other methods install the list's action, own keys and row clicks as closures over this
 * window. makeList must run before addOrEdit, selectRowsOnClick, Form_KeyDown, recordCurrent,
 * reloadList and the entry-line methods, since each reaches m_list without a check; only
 * releaseList tests for it. The own-key closure reads m_ownKeys and m_swallowOwnKeys at each key
 * press, so setOwnKeys may be called before or after makeList.
 */
#include "library/browse/BrowseWindow.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/TextHelpers.h"

namespace browse {

BrowseWindow::BrowseWindow(QWidget* parent) : forms::Form(parent)
{
    // Made first: the focus holder leads the tab order, it holds the focus while browsing.
    m_bar = BrowseBar::create(this);
    // Fills the public pointers cmdVQBHOME … hsbMAIN from the bar, so window code and focusList
    // can reach the bar's controls by these names.
    m_bar.nameMembers(cmdVQBHOME, cmdVQBPGUP, cmdVQBUPARROW, cmdVQBACTION, cmdVQBDNARROW,
                      cmdVQBPGDN, cmdVQBEND, hsbMAIN);
}

BrowseWindow::~BrowseWindow() = default;

void BrowseWindow::placeBar(int left, int width, const int (&tops)[7], int keyHeight,
                            int actionHeight)
{
    m_bar.place(left, width, tops, keyHeight, actionHeight);
}

BrowseList& BrowseWindow::makeList(std::vector<const LabelArray*> columns, const LabelArray* marker,
                                   const BrowseOptions& options)
{
    // The cells come first because the list is constructed from *m_cells; on a repeated makeList
    // they are replaced here too.
    m_cells = std::make_unique<BrowseLabels>(std::move(columns), marker);
    m_list = std::make_unique<BrowseList>(*m_cells, options);
    // Returns true when keyCode matches an own key, which tells the list the key was taken. The
    // first matching entry wins, so a duplicate code later in m_ownKeys never runs. With
    // swallowing on, keyCode is zeroed before the key's action runs.
    m_list->ownKey = [this](int& keyCode, int) {
        for (const OwnKey& k : m_ownKeys) {
            if (k.keyCode != keyCode)
                continue;
            if (m_swallowOwnKeys)
                keyCode = 0;
            if (k.needs == AnyRow || recordCurrent())
                k.run();
            return true;
        }
        return false;
    };
    // Connected only now, once the list the bar's buttons drive exists.
    m_bar.connect(*this, *m_list);
    return *m_list;
}

void BrowseWindow::addOrEdit(std::function<void()> add, std::function<void()> edit)
{
    // The choice is made at each press from the current bookmark: a blank one (end row or empty
    // list) runs add, any record runs edit. Both callables are moved into the closure, which owns
    // them from here on.
    m_list->action = [this, add = std::move(add), edit = std::move(edit)] {
        if (vqIsBlank(m_list->strCurBookmark))
            add();
        else
            edit();
    };
}

void BrowseWindow::setOwnKeys(std::vector<OwnKey> keys, bool swallow)
{
    m_ownKeys = std::move(keys);
    m_swallowOwnKeys = swallow;
}

void BrowseWindow::selectRowsOnClick(const std::vector<const LabelArray*>& columns,
                                     std::function<void(int column)> columnClicked)
{
    // column counts the arrays in the order given and is captured by value, so columnClicked gets
    // 0 for the first array passed, 1 for the second, and so on.
    int column = 0;
    for (const LabelArray* cells : columns) {
        onClickArray(*cells, [this, column, columnClicked](int row) {
            // Clicks while the window does not answer are dropped before columnClicked hears of
            // them; when it answers, the column callback runs before the row is selected.
            if (!listAnswers())
                return;
            if (columnClicked)
                columnClicked(column);
            m_list->SelectRow(row);
        });
        ++column;
    }
}

void BrowseWindow::Form_KeyDown(int& keyCode, int shift)
{
    // When the list does not answer, the key is left untouched for the form to deal with.
    if (!listAnswers())
        return;
    m_list->HandleBrowseKey(keyCode, shift);
}

void BrowseWindow::focusList()
{
    forms::SetFocus(hsbMAIN);
}

bool BrowseWindow::recordCurrent() const
{
    return vqNotBlank(m_list->strCurBookmark);
}

void BrowseWindow::releaseList()
{
    // The list gets an empty recordset, keeps its search index, and gets no fixed keys; a window
    // whose makeList never ran is skipped.
    if (m_list)
        m_list->setSource(dao::Recordset(), m_list->strSearchIndex, {});
}

void BrowseWindow::reloadList(const std::function<void()>& reopen)
{
    BrowseList& l = *m_list;
    const QString blank = QStringLiteral(" ");
    // Only the current bookmark survives; top, first and last are blanked so the refresh works
    // them out anew around the current record.
    l.strTopBookmark = l.strFirstBookmark = l.strLastBookmark = blank;
    try {
        reopen();
    } catch (...) {
        // Without its recordset the list cannot move; it keeps the page shown
        // and tells why.
        reportUnlessGone(objectName() + QStringLiteral(".RefreshList"));
        focusList();
        return;
    }
    l.RefreshList(isVisible());
}

void BrowseWindow::openEntryLine(std::initializer_list<QWidget*> browseButtons, QWidget* update,
                                 forms::CommandButton* exit)
{
    m_list->UnhighlightRow(m_list->intCurRow);
    // The entry belongs to this row: nothing moves the list until it closes.
    m_list->setHeld(true);
    // With key preview off, keys go to the entry controls instead of Form_KeyDown; hsbMAIN is
    // disabled so it cannot take the focus from the entry line.
    setKeyPreview(false);
    hsbMAIN->setEnabled(false);
    for (QWidget* b : browseButtons)
        b->setVisible(false);
    update->setVisible(true);
    exit->setCaption(QStringLiteral("&Cancel"));
}

void BrowseWindow::closeEntryLine(std::initializer_list<QWidget*> browseButtons, QWidget* update,
                                  forms::CommandButton* exit)
{
    for (QWidget* b : browseButtons)
        b->setVisible(true);
    update->setVisible(false);
    exit->setCaption(QStringLiteral("E&xit"));
    // The hold is released before key preview returns, so the first key after closing reaches a
    // list that can move.
    m_list->setHeld(false);
    setKeyPreview(true);
    hsbMAIN->setEnabled(true);
}

void BrowseWindow::listLoadFailed(QWidget* exit)
{
    // Read first, while still inside the caller's catch, before later calls can replace the caught
    // error.
    const CaughtError e = vqCaughtError();
    // Nothing but the exit may reach the list now.
    setKeyPreview(false);
    vqFormLoadError(*this, exit, objectName(), QString::number(e.number), e.description);
}

} // namespace browse
