/*
 * The job-site list: a shared browse list of eight label rows over the DBPATHS table, with an
 * entry line of two text boxes and a picker button that sits over the row being added or changed
 * and is parked below the rows while browsing. Form_Load opens a workspace session and the table,
 * then fills the list. Add and Edit move m_mode out of Browsing and call EditModeOn. Update checks
 * the entry through the JobSiteRules helpers, saves, returns to browsing and reopens the table
 * through RefreshList. Add, Edit and Delete act only when the list is loaded and browsing, and
 * release drops the list, then the recordset, then the session.
 */
#include "shell/frmDBPBrowse.h"

#include "library/KeyHelpers.h"
#include "library/TablePrint.h"
#include "library/TextHelpers.h"
#include "library/frmDBPSearch.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Text.h"

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kTable = QStringLiteral("DBPATHS");
const QString kIndex = QStringLiteral("DBPATHS");

// The title labels, the row labels and the entry boxes share these lefts and widths, so the entry
// line lines up over a row. The location box is 240 narrower than its column (8520 − 8280), which
// leaves room for the 240-wide picker button placed at kTextLeft + kBoxTextWidth.
constexpr int kNameLeft = 240;
constexpr int kNameWidth = 1605;
constexpr int kTextLeft = 1830;
constexpr int kTextWidth = 8520;
constexpr int kBoxTextWidth = 8280;
// Rows are 285 high but spaced kRowPitch (270) apart, so neighbouring bordered labels overlap by
// 15.
constexpr int kRowHeight = 285;
// The last row starts at 480 + 7 × 270 = 2370 and ends at 2655. The parked entry line runs from
// kParkedTop 2700 to 2985, between the rows and these buttons at 3120.
constexpr int kButtonTop = 3120;

} // namespace

frmDBPBrowse::frmDBPBrowse(QWidget* parent) : browse::BrowseWindow(parent)
{
    setObjectName(QStringLiteral("frmDBPBrowse"));
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Job Sites"));
    setClientSize(11160, 3900);
    setAutoFillBackground(true);
    forms::setBackColor(this, forms::RGB(192, 192, 192));

    forms::Move(hsbMAIN, 10830, 60, 30, 30);

    const qint32 titleBack = forms::RGB(224, 224, 224);
    lblHPATHNAME =
        new forms::Label(this, QStringLiteral("lblHPATHNAME"), QStringLiteral("Job Site"));
    lblHPATHNAME->setAlignment(forms::vbCenter);
    lblHPATHNAME->setAutoFillBackground(true);
    forms::setBackColor(lblHPATHNAME, titleBack);
    forms::Move(lblHPATHNAME, kNameLeft, 240, kNameWidth, 255);
    lblHPATHTEXT = new forms::Label(this, QStringLiteral("lblHPATHTEXT"),
                                    QStringLiteral(" Location of Database Files"));
    lblHPATHTEXT->setAutoFillBackground(true);
    forms::setBackColor(lblHPATHTEXT, titleBack);
    forms::Move(lblHPATHTEXT, kTextLeft, 240, kTextWidth, 255);

    // There are kLastRow + 1 = 8 rows, each with its top at kRowTop + r × kRowPitch; for example,
    // row 3 is at 480 + 810 = 1290.
    for (int r = 0; r <= kLastRow; ++r) {
        const int top = kRowTop + r * kRowPitch;
        forms::Label* name = lblPATHNAME.create(r, this, QStringLiteral("lblPATHNAME"));
        forms::Label* text = lblPATHTEXT.create(r, this, QStringLiteral("lblPATHTEXT"));
        for (forms::Label* l : {name, text}) {
            l->setBorderStyle(1);
            l->setAutoFillBackground(true);
            forms::setBackColor(l, forms::vbWhite);
        }
        forms::Move(name, kNameLeft, top, kNameWidth, kRowHeight);
        forms::Move(text, kTextLeft, top, kTextWidth, kRowHeight);
    }

    // Beside the rows, from the first row's top to the last row's foot.
    const int tops[7] = {480, 765, 1050, 1335, 1800, 2085, 2370};
    placeBar(10440, 255, tops, 285, 465);

    const qint32 boxBack = forms::RGB(192, 255, 255);
    txtPATHNAME = new forms::TextBox(this, QStringLiteral("txtPATHNAME"));
    txtPATHNAME->setMaxLength(shell::kJobSiteNameLength);
    forms::setBackColor(txtPATHNAME, boxBack);
    forms::Move(txtPATHNAME, kNameLeft, kParkedTop, kNameWidth, kRowHeight);
    txtPATHTEXT = new forms::TextBox(this, QStringLiteral("txtPATHTEXT"));
    txtPATHTEXT->setMaxLength(shell::kJobSiteLocationLength);
    forms::setBackColor(txtPATHTEXT, boxBack);
    forms::Move(txtPATHTEXT, kTextLeft, kParkedTop, kBoxTextWidth, kRowHeight);
    cmdSelectPath =
        new forms::CommandButton(this, QStringLiteral("cmdSelectPath"), QStringLiteral("="));
    cmdSelectPath->setToolTip(QStringLiteral("Click for Location Selection Form"));
    // The picker button sits 20 below the row top. EditModeOn and browsingControls keep the same
    // +20 offset.
    forms::Move(cmdSelectPath, kTextLeft + kBoxTextWidth, kParkedTop + 20, 240, 255);

    cmdAdd = new forms::CommandButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    forms::Move(cmdAdd, 240, kButtonTop, 975, 375);
    cmdEdit = new forms::CommandButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    forms::Move(cmdEdit, 1305, kButtonTop, 975, 375);
    cmdDelete =
        new forms::CommandButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    forms::Move(cmdDelete, 2370, kButtonTop, 975, 375);
    cmdPrint = new forms::CommandButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    forms::Move(cmdPrint, 3435, kButtonTop, 975, 375);
    cmdUpdate =
        new forms::CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    forms::Move(cmdUpdate, 8280, kButtonTop, 975, 375);
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    forms::Move(cmdExit, 9375, kButtonTop, 975, 375);

    // Of the buttons only Update is a tab stop (Exit too while editing).
    for (QWidget* b : {static_cast<QWidget*>(cmdSelectPath), static_cast<QWidget*>(cmdAdd),
                       static_cast<QWidget*>(cmdEdit), static_cast<QWidget*>(cmdDelete),
                       static_cast<QWidget*>(cmdPrint), static_cast<QWidget*>(cmdExit)})
        b->setFocusPolicy(Qt::ClickFocus);
    setTabOrder({hsbMAIN, txtPATHNAME, txtPATHTEXT, cmdUpdate, cmdExit});
    // Escape presses Exit. While an entry is open, Exit only ends the entry without saving; it
    // does not close the window.
    setCancelButton(cmdExit);

    browse::BrowseOptions o;
    o.rows = kLastRow + 1;
    o.marks = browse::BrowseMarks::text(QStringLiteral("End of List"),
                                        QStringLiteral("List is Empty"), 1);
    o.blankTestColumn = 0; // a row whose name is blank shows no job site
    o.clickOnCurrent = browse::ClickOnCurrent::Action;
    o.swallowKeys = true;
    makeList({&lblPATHNAME, &lblPATHTEXT}, nullptr, o);
    // Fills one row from the recordset's current record, which the list positions before each
    // call.
    m_list->showRecordInRow = [this](int row) {
        dao::Recordset& rs = m_list->recordset();
        lblPATHNAME(row)->setText(fieldText(rs, QStringLiteral("PATHNAME")));
        lblPATHTEXT(row)->setText(fieldText(rs, QStringLiteral("PathText")));
    };
    addOrEdit([this] { cmdAdd_Click(); }, [this] { cmdEdit_Click(); });
    // The letter keys repeat the buttons' accelerators. With swallowKeys set, the list does not
    // also act on them.
    setOwnKeys({{browse::KeyReturn, [this] { m_list->action(); }},
                {browse::KeyDelete, [this] { cmdDelete_Click(); }},
                {'D', [this] { cmdDelete_Click(); }},
                {'A', [this] { cmdAdd_Click(); }},
                {'E', [this] { cmdEdit_Click(); }},
                {'X', [this] { cmdExit_Click(); }}});
    // The entry line opens in the column clicked.
    selectRowsOnClick({&lblPATHNAME, &lblPATHTEXT},
                      [this](int column) { m_focusColumn = column + 1; });

    onClick(cmdAdd, [this] { cmdAdd_Click(); });
    onClick(cmdEdit, [this] { cmdEdit_Click(); });
    onClick(cmdDelete, [this] { cmdDelete_Click(); });
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdUpdate, [this] { cmdUpdate_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
    onClick(cmdSelectPath, [this] { cmdSelectPath_Click(); });

    // Each key typed is passed through vqKeyPress, and entering a box selects all of its text, so
    // typing replaces the whole field.
    for (forms::TextBox* box : {txtPATHNAME, txtPATHTEXT}) {
        onKeyPress(box, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
        onGotFocus(box, [box] { vqSelectAll(box); });
    }
    // Leaving a box rewrites its text through the JobSiteRules helpers. Update therefore reads
    // what those helpers return, not the raw typing.
    onLostFocus(txtPATHNAME,
                [this] { txtPATHNAME->setText(shell::jobSiteNameLeft(txtPATHNAME->text())); });
    onLostFocus(txtPATHTEXT,
                [this] { txtPATHTEXT->setText(shell::jobSiteLocationLeft(txtPATHTEXT->text())); });
}

frmDBPBrowse::~frmDBPBrowse()
{
    release();
}

// ---- load and unload --------------------------------------------------------------

void frmDBPBrowse::Form_Load()
{
    // The form sees keys before its controls, which lets the own-key table above take effect.
    setKeyPreview(true);
    // bolLoaded stays false until the list has loaded. This way a load that fails, or one still
    // under way, leaves Add, Edit, Delete and Print doing nothing.
    bolLoaded = false;
    try {
        // A new session is opened at each load and closed by release at unload. Reopening the one
        // window object therefore reads the table afresh.
        m_session = std::make_unique<DatabaseSession>(QStringLiteral("wksPATH"),
                                                      QStringLiteral("DBPATHS.mdb"));
        m_rs = m_session->openTable(kTable);

        setCancelButton(cmdExit);
        // A window closed by its close box while editing comes back browsing.
        browsingControls();
        // No add row is pending when the window opens.
        m_addRow = 0;

        LoadList();
        bolLoaded = true;
    } catch (...) {
        // Whatever was opened before the failure is dropped before the failure is shown.
        release();
        listLoadFailed(cmdExit);
    }
}

void frmDBPBrowse::Form_Unload(bool& cancel)
{
    (void)cancel;
    release();
    // The window object outlives the unload. Clearing the flag makes the next Form_Load load
    // everything again.
    bolLoaded = false;
}

void frmDBPBrowse::release()
{
    // The list goes first because it reads through m_rs. The recordset is then dropped before the
    // session that opened it.
    releaseList();
    m_rs = dao::Recordset();
    // The session closes its workspace without throwing when it goes.
    m_session.reset();
}

// ---- the list ---------------------------------------------------------------------

void frmDBPBrowse::LoadList()
{
    // The index is set on the recordset before it is handed over, so the list pages in DBPATHS
    // index order.
    m_rs.setIndex(kIndex);
    m_list->setSource(m_rs, kIndex);
    m_list->LoadList();
}

// After a save or a delete: the table is read afresh and the current record
// keeps its row when enough job sites precede it.
void frmDBPBrowse::RefreshList()
{
    // The table is closed and opened again, with the index given at open, instead of being
    // requeried. The new recordset is handed to the list, and reloadList places the current
    // bookmark.
    reloadList([this] {
        m_rs.Close();
        m_rs = m_session->openTable(kTable, kIndex);
        m_list->setSource(m_rs, kIndex);
    });
}

bool frmDBPBrowse::listAnswers() const
{
    // Row clicks and keys reach the list only when it is loaded and no entry line is open.
    return bolLoaded && m_mode == shell::JobSiteMode::Browsing;
}

// ---- editing ----------------------------------------------------------------------

void frmDBPBrowse::cmdAdd_Click()
{
    if (!bolLoaded || m_mode != shell::JobSiteMode::Browsing)
        return;
    // A new entry starts as full-length blanks. MaxLength is restored because an earlier Edit or
    // pick may have widened it.
    txtPATHNAME->setText(vb::Space(shell::kJobSiteNameLength));
    txtPATHTEXT->setMaxLength(shell::kJobSiteLocationLength);
    txtPATHTEXT->setText(vb::Space(shell::kJobSiteLocationLength));
    m_mode = shell::JobSiteMode::Adding;
    m_focusColumn = 1;
    try {
        // PrepareAddRow gives the row the entry line opens on. When the page is full, it scrolls
        // the page one line first.
        m_addRow = m_list->PrepareAddRow();
    } catch (...) {
        const CaughtError e = vqCaughtError();
        // The entry line was never opened, so going back to Browsing and refreshing is enough.
        m_mode = shell::JobSiteMode::Browsing;
        shell::reportJobSiteError(e.number, e.description);
        m_list->RefreshList();
        focusList();
        return;
    }
    EditModeOn(m_addRow);
}

void frmDBPBrowse::cmdEdit_Click()
{
    if (!bolLoaded || m_mode != shell::JobSiteMode::Browsing)
        return;
    browse::BrowseList& l = *m_list;
    // A blank bookmark (an empty list or a blank row) has nothing to edit.
    if (vqIsBlank(l.strCurBookmark)) {
        focusList();
        return;
    }
    try {
        // The record is sought again by bookmark, because another program may have deleted it
        // since the page was drawn.
        l.positionOn(l.strCurBookmark);
        dao::Recordset& rs = l.recordset();
        txtPATHNAME->setText(fieldText(rs, QStringLiteral("PATHNAME")));
        const QString location = fieldText(rs, QStringLiteral("PathText"));
        // The limit is widened to the stored text, so a location longer than the field shows whole
        // instead of cut. For example, a 300-character location gets a limit of 300 when the field
        // constant is smaller.
        txtPATHTEXT->setMaxLength(
            qMax(shell::kJobSiteLocationLength, static_cast<int>(location.size())));
        txtPATHTEXT->setText(location);
    } catch (...) {
        // A job site deleted meanwhile by another program: the list is read
        // afresh. Any other error is told, and the page stays.
        if (!browse::reportUnlessGone(QStringLiteral("frmDBPBrowse.cmdEdit_Click")))
            m_list->RefreshList();
        focusList();
        return;
    }
    // The mode changes only after the fields have been read, so a failure above leaves the window
    // browsing.
    m_mode = shell::JobSiteMode::Changing;
    EditModeOn(l.intCurRow);
}

void frmDBPBrowse::EditModeOn(int row)
{
    openEntryLine({cmdAdd, cmdEdit, cmdDelete, cmdPrint}, cmdUpdate, cmdExit);
    // While an entry is open, Exit becomes a tab stop after Update. browsingControls sets it back
    // to click only.
    cmdExit->setFocusPolicy(Qt::StrongFocus);
    // The entry line takes the top of the row label it covers.
    const int top = forms::Top(lblPATHNAME(row));
    forms::setTop(txtPATHNAME, top);
    forms::setTop(txtPATHTEXT, top);
    forms::setTop(cmdSelectPath, top + 20);
    txtPATHNAME->setVisible(true);
    txtPATHTEXT->setVisible(true);
    cmdSelectPath->setVisible(true);
    // m_focusColumn is 1 for the name and 2 for the location. A click on the list's column 1
    // stores 2, so the entry opens in the location box.
    forms::SetFocus(m_focusColumn == 2 ? txtPATHTEXT : txtPATHNAME);
}

void frmDBPBrowse::EditModeOff()
{
    hsbMAIN->setEnabled(true);
    focusList();
    browsingControls();
    focusList();
}

// The controls as browsing shows them: the list's buttons, Exit, and the
// entry line parked out of sight.
void frmDBPBrowse::browsingControls()
{
    // Also called from Form_Load, so a window closed while editing reopens with the entry line
    // parked.
    closeEntryLine({cmdAdd, cmdEdit, cmdDelete, cmdPrint}, cmdUpdate, cmdExit);
    cmdExit->setFocusPolicy(Qt::ClickFocus);
    txtPATHNAME->setVisible(false);
    txtPATHTEXT->setVisible(false);
    cmdSelectPath->setVisible(false);
    forms::setTop(txtPATHNAME, kParkedTop);
    forms::setTop(txtPATHTEXT, kParkedTop);
    forms::setTop(cmdSelectPath, kParkedTop + 20);
    // Every way back from an entry (Update, Exit, cancel, reload) ends here in Browsing with focus
    // on the name column.
    m_mode = shell::JobSiteMode::Browsing;
    m_focusColumn = 1;
}

void frmDBPBrowse::cancelEdit(const QString& procedure)
{
    EditModeOff();
    try {
        m_list->ShowPage();
    } catch (...) {
        // The page's job sites as the edit began; one deleted meanwhile: the
        // list is read afresh. Any other error is told.
        if (!browse::reportUnlessGone(QStringLiteral("frmDBPBrowse.") + procedure))
            m_list->RefreshList();
    }
}

void frmDBPBrowse::cmdUpdate_Click()
{
    if (m_mode == shell::JobSiteMode::Browsing)
        return;
    const QString name = txtPATHNAME->text();
    const QString location = txtPATHTEXT->text();
    // An empty problem text means the entry may be saved.
    const QString problem = shell::jobSiteEntryProblem(name, location);
    if (!problem.isEmpty()) {
        // A confirmed problem keeps the entry open at the name box. Declining drops the entry
        // unsaved.
        if (shell::confirmEntryProblem(problem))
            forms::SetFocus(txtPATHNAME);
        else
            cancelEdit(QStringLiteral("cmdUpdate_Click"));
        return;
    }
    browse::BrowseList& l = *m_list;
    // The result is the bookmark of the written record, or nothing when no write took place.
    const std::optional<QString> saved =
        shell::saveJobSite(m_rs, m_mode, l.strCurBookmark, name, location);
    if (!saved) {
        // Nothing was written; the entry stays for the user to change or cancel.
        forms::SetFocus(txtPATHNAME);
        return;
    }
    // A saved change arms the reminder shown at Exit. A new record takes the row the entry line
    // was on.
    if (m_mode == shell::JobSiteMode::Changing)
        bolChanged = true;
    else
        l.intCurRow = m_addRow;
    // The saved record becomes current, so the reload keeps it in view.
    l.strCurBookmark = *saved;
    // The window is put back to browsing before the table is reloaded.
    EditModeOff();
    RefreshList();
}

void frmDBPBrowse::cmdSelectPath_Click()
{
    // The picker starts from the current location. After the modal show returns, a blank result
    // leaves the box unchanged.
    frmDBPSearch& picker = frmDBPSearch::instance();
    picker.strSelectedPath = txtPATHTEXT->text();
    picker.Show(forms::vbModal);
    if (vqNotBlank(picker.strSelectedPath)) {
        // Shown whole: a folder longer than the field is refused at Update, not cut here.
        txtPATHTEXT->setMaxLength(
            qMax(shell::kJobSiteLocationLength, static_cast<int>(picker.strSelectedPath.size())));
        txtPATHTEXT->setText(picker.strSelectedPath);
    }
}

// ---- delete, print, exit ----------------------------------------------------------

void frmDBPBrowse::cmdDelete_Click()
{
    if (!bolLoaded || m_mode != shell::JobSiteMode::Browsing)
        return;
    browse::BrowseList& l = *m_list;
    // With no current record, nothing is deleted and focus simply returns to the list.
    if (vqNotBlank(l.strCurBookmark)) {
        // The result is the bookmark to make current afterwards. When nothing is returned, the
        // list is not reloaded.
        const std::optional<QString> next = shell::deleteJobSite(m_rs, l.strCurBookmark);
        if (next) {
            l.strCurBookmark = *next;
            RefreshList();
        }
    }
    focusList();
}

void frmDBPBrowse::cmdPrint_Click()
{
    // Printing needs only a loaded list; it works while an entry is open too.
    if (!bolLoaded)
        return;
    // The columns and report come from the definition chosen by strMODULEID.
    const shell::JobSitePrintDefinition d = shell::jobSitePrintDefinition(strMODULEID);
    vqPrint(d.dataPath, d.database, d.table, d.index, d.caption, d.reportTitle, d.module,
            d.fieldNames, d.fieldTypes, d.fieldSizes, d.headings, d.widths, d.alignments, QString(),
            QString());
}

void frmDBPBrowse::cmdExit_Click()
{
    // A first Exit while editing only cancels the entry; a second Exit closes the window.
    if (m_mode != shell::JobSiteMode::Browsing) {
        cancelEdit(QStringLiteral("cmdExit_Click"));
        return;
    }
    // bolChanged is never cleared in these files. Once a change has been saved, the reminder
    // appears at every later Exit of this window object.
    if (bolChanged)
        shell::showJobSiteReminder();
    Unload();
}
