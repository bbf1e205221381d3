#pragma once
// A list window: a window whose rows are a browse list (BrowseList) with the
// browse bar (BrowseBar) beside them. It holds the bar's controls under the
// names every list window gives them (cmdVQBHOME … cmdVQBEND and the focus
// holder hsbMAIN, made first so the holder leads the tab order), the list and
// its label cells, and wires them to the window the one way all list windows
// do: the bar's buttons, the key preview, the row clicks, Enter and the own
// keys, the entry line that holds the list, the reload after a save.
//
// What a window decides stays in the window: its columns and options, how a
// record is drawn, when the list answers (listAnswers), its keys and actions.
//
//     class frmQOXJP01 : public browse::BrowseWindow { ... };
//
//     frmQOXJP01::frmQOXJP01(QWidget* parent) : browse::BrowseWindow(parent)
//     {
//         ...labels of the rows...
//         placeBar(8190, 240, tops, 285, 465);
//         makeList({&lblPATHNAME, &lblCONO}, nullptr, options);   // the bar wired to it
//         m_list->showRecordInRow = [this](int row) { ... };
//         addOrEdit([this] { cmdAdd_Click(); }, [this] { cmdEdit_Click(); });
//         setOwnKeys({{browse::KeyReturn, [this] { m_list->action(); }},
//                     {browse::KeyDelete, [this] { cmdDelete_Click(); }, OnRecord},
//                     {'A', [this] { cmdAdd_Click(); }}});
//         selectRowsOnClick({&lblPATHNAME, &lblCONO});
//     }
//     bool frmQOXJP01::listAnswers() const { return bolLoaded; }
//
// Form_KeyDown hands the keys to the list while listAnswers() holds; a window
// with more than one list overrides it.
//
// The entry line of a list edited in place: openEntryLine unhighlights the
// current row and holds the list (no keys, bar or clicks move it), swaps the
// browse buttons for Update and turns Exit into Cancel; closeEntryLine undoes it.

#include "library/browse/BrowseBar.h"
#include "library/browse/BrowseLabels.h"
#include "library/browse/BrowseList.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace browse {

class BrowseWindow : public forms::Form
{
    Q_OBJECT

public:
    explicit BrowseWindow(QWidget* parent = nullptr);
    ~BrowseWindow() override;

    forms::CommandButton* cmdVQBHOME;
    forms::CommandButton* cmdVQBPGUP;
    forms::CommandButton* cmdVQBUPARROW;
    forms::CommandButton* cmdVQBACTION;
    forms::CommandButton* cmdVQBDNARROW;
    forms::CommandButton* cmdVQBPGDN;
    forms::CommandButton* cmdVQBEND;
    forms::HScrollBar* hsbMAIN;

    // The list's state, for the window's tests.
    const BrowseList& list() const { return *m_list; }

protected:
    // One of the list's own keys: a key code (a letter's code is its capital,
    // 'A') and what it runs. A key that asks for a record is still taken on the
    // end row, where it does nothing.
    enum KeyNeeds { AnyRow, OnRecord };
    struct OwnKey
    {
        int keyCode;
        std::function<void()> run;
        KeyNeeds needs = AnyRow;
    };

    // Whether the list answers the keys and the row clicks now (the window
    // loaded, browsing, not busy). The bar and the action button follow the
    // list's own hold only.
    virtual bool listAnswers() const { return true; }

    // Places the bar in twips (BrowseBar::place).
    void placeBar(int left, int width, const int (&tops)[7], int keyHeight, int actionHeight);
    // The list over the label arrays of its columns, left to right, and the
    // marker column's (or none); the bar's buttons are wired to it.
    BrowseList& makeList(std::vector<const LabelArray*> columns, const LabelArray* marker,
                         const BrowseOptions& options);

    // The action of a list that edits: Add on the end row, Edit on a record.
    void addOrEdit(std::function<void()> add, std::function<void()> edit);
    // The list's own keys; with `swallow` a key taken is not passed on.
    void setOwnKeys(std::vector<OwnKey> keys, bool swallow = false);
    // A click on a cell of these columns selects its row while the list
    // answers; `columnClicked` first learns which column (its place in the list).
    void selectRowsOnClick(const std::vector<const LabelArray*>& columns,
                           std::function<void(int column)> columnClicked = {});

    void Form_KeyDown(int& keyCode, int shift) override;

    // The keyboard focus to the focus holder.
    void focusList();
    // Whether the current row shows a record (not the end row, not the empty list).
    bool recordCurrent() const;

    // The list lets go of its recordset (before the window closes its databases).
    void releaseList();
    // The table read afresh after a save or a delete: the page is found again
    // around the current record, which keeps its row where enough records
    // precede it. `reopen` opens the recordset and hands it to the list; when
    // it fails the list keeps the page shown, the error is told (unless the
    // record has merely gone) and the focus goes to the holder.
    void reloadList(const std::function<void()>& reopen);

    // The entry line over the list opens and closes (see the header's top).
    void openEntryLine(std::initializer_list<QWidget*> browseButtons, QWidget* update,
                       forms::CommandButton* exit);
    void closeEntryLine(std::initializer_list<QWidget*> browseButtons, QWidget* update,
                        forms::CommandButton* exit);

    // A load that failed, called inside its catch: the keys no longer reach the
    // list and only `exit` is left, with the error's number and description.
    void listLoadFailed(QWidget* exit);

    BrowseBar m_bar;
    std::unique_ptr<BrowseLabels> m_cells;
    std::unique_ptr<BrowseList> m_list;

private:
    std::vector<OwnKey> m_ownKeys;
    bool m_swallowOwnKeys = false;
};

} // namespace browse
