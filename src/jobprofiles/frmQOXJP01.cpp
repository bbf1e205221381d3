/*
 * Lists job profiles five columns wide from the ZULQOX.MDB profile table, with job site names
 * taken from DBPATHS.MDB, and opens the profile form (frmQOXJP02) in add, edit, delete or view
 * mode, the print form and the modal clone dialog. Each open of the profile form first writes the
 * current profile's tag as the window's hot tag in the ZULQOX.MDB registry. On a later activation,
 * when the registry's action for this window is 1, Form_Activate reads that hot tag back and puts
 * the list on the matching profile. `intPATHTAG` carries the job site of the last row shown
 * between ShowRecordInRow, the QOXSETTINGS row and that recovery.
 */
#include "jobprofiles/frmQOXJP01.h"

#include "jobprofiles/JobProfile.h"
#include "jobprofiles/frmQOXJP02.h"
#include "jobprofiles/frmQOXJP03.h"
#include "jobprofiles/frmQOXJP04.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "library/WindowRegistry.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Variant.h"

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kRegistryDb = QStringLiteral("ZULQOX.MDB");

// One list column: its field name (which also names the heading label "lblH" + name and the cell
// labels "lbl" + name), heading text, left and width in twips, and the two alignments.
struct ColumnPlace
{
    const char* name;
    const char* heading;
    int left;
    int width;
    int headingAlign;
    int cellAlign;
};
// The order matches the heading and cell arrays in the constructor and the cells ShowRecordInRow
// fills. Each column starts 15 twips inside the one before so that the borders share a line; for
// example, Job Site ends at 240 + 1830 = 2070 and Co. # starts at 2055.
const ColumnPlace kColumns[] = {
    {"PATHNAME", "Job Site", 240, 1830, forms::vbCenter, forms::vbLeftJustify},
    {"CONO", "Co. #", 2055, 615, forms::vbCenter, forms::vbCenter},
    {"JOBNO", "Job #", 2655, 975, forms::vbCenter, forms::vbCenter},
    {"Contract", " Contract", 3615, 2295, forms::vbLeftJustify, forms::vbLeftJustify},
    {"RUVVENDORNO", "RUV Vendor Number", 5895, 2295, forms::vbLeftJustify, forms::vbLeftJustify},
};

} // namespace

frmQOXJP01::frmQOXJP01(QWidget* parent) : browse::BrowseWindow(parent)
{
    setObjectName(QStringLiteral("frmQOXJP01"));
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Job Profiles"));
    setClientSize(8670, 3120);
    setAutoFillBackground(true);
    forms::setBackColor(this, forms::RGB(192, 192, 192));

    forms::Move(hsbMAIN, 8280, 1290, 30, 30);

    forms::Label** headings[] = {&lblHPATHNAME, &lblHCONO, &lblHJOBNO, &lblHContract,
                                 &lblHRUVVENDORNO};
    browse::LabelArray* cells[] = {&lblPATHNAME, &lblCONO, &lblJOBNO, &lblContract,
                                   &lblRUVVENDORNO};
    // Headings sit at top 210, and row r sits at 450 + 240 * r; row 2, for example, is at 930.
    // With a height of 255 each row overlaps the next by 15 twips, as the columns do.
    for (int c = 0; c < 5; ++c) {
        const ColumnPlace& col = kColumns[c];
        const QString name = QString::fromLatin1(col.name);
        auto* h =
            new forms::Label(this, QStringLiteral("lblH") + name, QString::fromLatin1(col.heading));
        h->setAlignment(col.headingAlign);
        h->setBorderStyle(1);
        h->setAutoFillBackground(true);
        forms::setBackColor(h, forms::RGB(224, 224, 224));
        forms::Move(h, col.left, 210, col.width, 255);
        *headings[c] = h;
        for (int r = 0; r <= kLastRow; ++r) {
            forms::Label* l = cells[c]->create(r, this, QStringLiteral("lbl") + name);
            l->setAlignment(col.cellAlign);
            l->setBorderStyle(1);
            l->setAutoFillBackground(true);
            forms::setBackColor(l, forms::vbWhite);
            forms::Move(l, col.left, 450 + 240 * r, col.width, 255);
        }
    }

    // Every button sits on one line at top 2550. Click-only focus leaves them out of the Tab
    // order.
    auto button = [this](const char* name, const char* caption, int left, int width) {
        auto* b =
            new forms::CommandButton(this, QString::fromLatin1(name), QString::fromLatin1(caption));
        forms::Move(b, left, 2550, width, 345);
        b->setFocusPolicy(Qt::ClickFocus);
        return b;
    };
    cmdAdd = button("cmdAdd", "&Add", 255, 675);
    cmdEdit = button("cmdEdit", "&Edit", 1020, 675);
    cmdDelete = button("cmdDelete", "&Delete", 1815, 675);
    CmdView = button("CmdView", "&View", 2595, 675);
    cmdPrint = button("cmdPrint", "&Print", 3360, 660);
    cmdClone = button("cmdClone", "&Clone", 4140, 600);
    cmdClone->setToolTip(QStringLiteral("Edit Settings for Job Number"));
    cmdExit = button("cmdExit", "E&xit", 7800, 660);

    const int tops[7] = {210, 495, 780, 1065, 1530, 1815, 2100};
    placeBar(8190, 240, tops, 285, 465);
    setCancelButton(cmdExit);

    browse::BrowseOptions o;
    o.rows = kLastRow + 1;
    o.marks = browse::BrowseMarks::text(QStringLiteral(" End of List."),
                                        QStringLiteral(" List is Empty."), 3);
    o.blankTestColumn = 1; // a row whose company cell is blank shows no profile
    o.clickOnCurrent = browse::ClickOnCurrent::Action;
    // Column 1 is the company column, so it is what blankTestColumn tests.
    const std::vector<const browse::LabelArray*> columns(std::begin(cells), std::end(cells));
    makeList(columns, nullptr, o);
    m_list->showRecordInRow = [this](int row) { ShowRecordInRow(row); };
    addOrEdit([this] { cmdAdd_Click(); }, [this] { cmdEdit_Click(); });
    // Delete and Space act only on a record row; Return does the list's action and the letters act
    // as their buttons.
    setOwnKeys({{browse::KeyReturn, [this] { m_list->action(); }},
                {browse::KeyDelete, [this] { cmdDelete_Click(); }, OnRecord},
                {browse::KeySpace, [this] { CmdView_Click(); }, OnRecord},
                {'A', [this] { cmdAdd_Click(); }},
                {'E', [this] { cmdEdit_Click(); }},
                {'D', [this] { cmdDelete_Click(); }},
                {'X', [this] { cmdExit_Click(); }}});
    selectRowsOnClick(columns);

    onClick(cmdAdd, [this] { cmdAdd_Click(); });
    onClick(cmdEdit, [this] { cmdEdit_Click(); });
    onClick(cmdDelete, [this] { cmdDelete_Click(); });
    onClick(CmdView, [this] { CmdView_Click(); });
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdClone, [this] { cmdClone_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
}

frmQOXJP01::~frmQOXJP01()
{
    release();
}

// ---- load, activation, unload ---------------------------------------------------------

void frmQOXJP01::Form_Load()
{
    // Both flags are cleared first, so a load that throws leaves bolLoaded false, and every action
    // checks it.
    bolLoaded = false;
    bolActivated = false;
    setKeyPreview(true);
    try {
        m_qox = std::make_unique<DatabaseSession>(QStringLiteral("wksQOX"),
                                                  strDATAPATH + QStringLiteral("\\ZULQOX.MDB"));
        m_rs = m_qox->openTable(jobprofiles::kTable);
        m_settings = m_qox->openTable(QStringLiteral("QOXSETTINGS"));
        m_dbPaths = std::make_unique<DatabaseSession>(QStringLiteral("wksDBPATHS"),
                                                      QStringLiteral("DBPATHS.MDB"));
        m_sites = m_dbPaths->openTable(QStringLiteral("DBPATHS"));

        setCancelButton(cmdExit);
        for (int r = 0; r <= kLastRow; ++r) {
            m_list->ClearRow(r);
            m_list->UnhighlightRow(r);
        }
        // The first QOXSETTINGS row holds the last job site shown. When the table is empty, a row
        // with PATHTAG 0 is added so later reads find one.
        if (m_settings.RecordCount() < 1) {
            m_settings.AddNew();
            m_settings.setField(QStringLiteral("PATHTAG"), vb::Variant::fromInteger(0));
            m_settings.Update();
            intPATHTAG = 0;
        } else {
            m_settings.MoveFirst();
            intPATHTAG = fieldInteger(m_settings, QStringLiteral("PATHTAG"));
        }
        // Registers this window in ZULQOX.MDB; the returned tag keys every later hot-tag and
        // action call.
        intWINTAG = vqSetWINTAG(strDATAPATH, kRegistryDb);
        FirstDisplay();
        bolLoaded = true;
        bolActivated = false;
    } catch (...) {
        // Closes whatever had opened before the failure, then hands the window to listLoadFailed.
        release();
        listLoadFailed(cmdExit);
    }
}

void frmQOXJP01::Form_Activate()
{
    // The first activation follows Form_Load, which has already filled the list, so only later
    // activations can refresh it.
    if (!bolActivated) {
        bolActivated = true;
        return;
    }
    // A failed load has neither a window tag nor a list to bring up to date.
    if (bolLoaded && vqGetWINACTION(strDATAPATH, intWINTAG, kRegistryDb) == 1) {
        browse::BrowseList& l = *m_list;
        try {
            reopenList();
            // A hot tag of 0 leaves no current profile, and -1 uses the bookmark cmdDelete saved
            // before the delete. Any other value is sought through the tag index.
            lngJPTAG = vqGetHOTTAG(strDATAPATH, intWINTAG, kRegistryDb);
            if (lngJPTAG == 0) {
                l.strCurBookmark = kBlank;
            } else if (lngJPTAG == -1) {
                l.strCurBookmark = strNextBookmark;
            } else {
                m_rs.setIndex(jobprofiles::kTagIndex);
                m_rs.Seek(QStringLiteral("="), {vb::Variant::fromLong(lngJPTAG)});
                if (!m_rs.NoMatch()) {
                    l.strCurBookmark = m_rs.Bookmark();
                } else {
                    // The profile has gone: the first one of the job site last shown.
                    m_rs.setIndex(jobprofiles::kKeyIndex);
                    // Seeks the key index on intPATHTAG, the job site of the last row shown. When
                    // the seek returns a blank bookmark, the list falls back to its first record.
                    const QString bm = vqSeek(m_rs, jobprofiles::kKeyIndex,
                                              {{vb::Variant::fromInteger(intPATHTAG),
                                                m_rs.Fields(QStringLiteral("PATHTAG"))}});
                    l.strCurBookmark = vqNotBlank(bm) ? bm : l.strFirstBookmark;
                }
            }
        } catch (...) {
            // A profile gone meanwhile: the refresh below recovers on the
            // first one. Any other error is told, and the page stays.
            if (browse::reportUnlessGone(QStringLiteral("frmQOXJP01.Form_Activate"))) {
                focusList();
                return;
            }
        }
        // Also reached after an error for a profile that has gone, so the fresh read lands on a
        // row that still exists.
        RefreshList();
    }
    focusList();
}

void frmQOXJP01::Form_Unload(bool& cancel)
{
    (void)cancel;
    // `cancel` is never set, so the unload always goes ahead.
    release();
    bolLoaded = false;
}

// Called from the load failure, Form_Unload and the destructor, so it can run more than once. The
// list lets go first, then the recordsets, then the sessions that opened them.
void frmQOXJP01::release()
{
    releaseList();
    m_rs = dao::Recordset();
    m_settings = dao::Recordset();
    m_sites = dao::Recordset();
    m_qox.reset();
    m_dbPaths.reset();
}

// ---- the list ---------------------------------------------------------------------------

void frmQOXJP01::FirstDisplay()
{
    // The list reads the table in key-index order, both at the first display and after each
    // reopen.
    m_rs.setIndex(jobprofiles::kKeyIndex);
    m_list->setSource(m_rs, jobprofiles::kKeyIndex);
    m_list->LoadList();
}

void frmQOXJP01::reopenList()
{
    // The list is detached before the recordset closes, so it never points at a closed one; the
    // table then reopens on the key index.
    m_list->setSource(dao::Recordset(), jobprofiles::kKeyIndex);
    m_rs.Close();
    m_rs = m_qox->openTable(jobprofiles::kTable, jobprofiles::kKeyIndex);
    m_list->setSource(m_rs, jobprofiles::kKeyIndex);
}

// The table read afresh; the current profile keeps its row where enough
// profiles precede it. Input that arrives meanwhile does not start another.
void frmQOXJP01::RefreshList()
{
    // A second call while a refresh is running fails to enter the guard and returns at once.
    forms::BusyGuard busy(*this);
    if (!busy.entered())
        return;
    reloadList([this] { reopenList(); });
}

void frmQOXJP01::ShowRecordInRow(int row)
{
    const jobprofiles::JobProfile p = jobprofiles::readProfile(m_list->recordset());
    // The row's cells come from listRowCells, which is also given the DBPATHS table to show the
    // job site.
    const QStringList cells = jobprofiles::listRowCells(p, m_sites);
    lblPATHNAME(row)->setText(cells[0]);
    lblCONO(row)->setText(cells[1]);
    lblJOBNO(row)->setText(cells[2]);
    lblContract(row)->setText(cells[3]);
    lblRUVVENDORNO(row)->setText(cells[4]);
    // Recorded for each row drawn; Form_Activate uses it to find the job site's first profile when
    // the hot-tag profile has gone.
    intPATHTAG = p.PATHTAG;
}

// ---- actions ------------------------------------------------------------------------------

// The tag of the current profile into the record tag; false (the focus on
// the list) when the record has gone meanwhile (the list is read afresh) or
// could not be read (the error is told under `procedure`).
bool frmQOXJP01::takeCurrentTag(const QString& procedure)
{
    try {
        // Positions the table on the list's current bookmark. This throws when the record has
        // gone, and the handler below deals with that.
        m_list->positionOn(m_list->strCurBookmark);
        lngJPTAG = vb::CLng(vqNullCheck(m_rs.Fields(QStringLiteral("JPTAG"))));
        return true;
    } catch (...) {
        // When reportUnlessGone returns false the record had gone, so the list is read again; any
        // other error has already been told.
        if (!browse::reportUnlessGone(QStringLiteral("frmQOXJP01.") + procedure))
            RefreshList();
        focusList();
        return false;
    }
}

void frmQOXJP01::OpenProfileForm(const QString& mode)
{
    // The hot tag goes into the registry before the form opens. A result of zero or less opens
    // nothing and leaves the focus on the list.
    if (vqSetHOTTAG(strDATAPATH, intWINTAG, lngJPTAG, kRegistryDb) <= 0) {
        focusList();
        return;
    }
    auto* w = new frmQOXJP02();
    w->setDeleteOnUnload(true);
    w->lngJPTAG = lngJPTAG;
    w->strDATAPATH = strDATAPATH;
    w->intWINTAG = intWINTAG;
    w->strUpdateMode = mode;
    w->strJPBookmark = m_list->strCurBookmark;
    // Centred on the main window; for example, a main width of 12000 and a form width of 8000 give
    // a left of 2000.
    w->Move((lngMAINWidth - w->Width()) / 2, (lngMAINHeight - w->Height()) / 2);
    w->Show();
}

void frmQOXJP01::cmdAdd_Click()
{
    if (!bolLoaded || isBusy())
        return;
    if (recordCurrent()) {
        if (!takeCurrentTag(QStringLiteral("cmdAdd_Click")))
            return;
    } else {
        // With no record current (an empty list or the end row) the form gets tag 0.
        lngJPTAG = 0;
    }
    OpenProfileForm(QStringLiteral("A"));
}

// Edit, Delete and View act on a record: on the end row the list keeps the focus.
bool frmQOXJP01::takeRecordForForm(const QString& procedure)
{
    if (!bolLoaded || isBusy())
        return false;
    if (!recordCurrent()) {
        focusList();
        return false;
    }
    return takeCurrentTag(procedure);
}

void frmQOXJP01::cmdEdit_Click()
{
    if (takeRecordForForm(QStringLiteral("cmdEdit_Click")))
        OpenProfileForm(QStringLiteral("E"));
}

void frmQOXJP01::cmdDelete_Click()
{
    if (!takeRecordForForm(QStringLiteral("cmdDelete_Click")))
        return;
    try {
        // Saved before the form deletes the record, because Form_Activate cannot look up a
        // neighbour of a row that no longer exists; a hot tag of -1 then uses this bookmark.
        strNextBookmark = vqNextBookmark(m_rs, m_list->strCurBookmark);
    } catch (...) {
        // With its neighbours gone the list lands on its end row after the
        // delete; an error that is not that stops the delete here.
        strNextBookmark = kBlank;
        if (browse::reportUnlessGone(QStringLiteral("frmQOXJP01.cmdDelete_Click"))) {
            focusList();
            return;
        }
    }
    OpenProfileForm(QStringLiteral("D"));
}

void frmQOXJP01::CmdView_Click()
{
    if (takeRecordForForm(QStringLiteral("CmdView_Click")))
        OpenProfileForm(QStringLiteral("V"));
}

void frmQOXJP01::cmdPrint_Click()
{
    if (!bolLoaded || isBusy())
        return;
    auto* w = new frmQOXJP03();
    w->setDeleteOnUnload(true);
    w->strDATAPATH = strDATAPATH;
    // Passed even when no record is current.
    w->strJPBookmark = m_list->strCurBookmark;
    w->Move((lngMAINWidth - w->Width()) / 2, (lngMAINHeight - w->Height()) / 2);
    w->Show();
}

void frmQOXJP01::cmdClone_Click()
{
    if (!bolLoaded || isBusy())
        return;
    // Cloning needs a source profile, so the end row or an unreadable record only returns the
    // focus.
    if (!recordCurrent() || !takeCurrentTag(QStringLiteral("cmdClone_Click"))) {
        focusList();
        return;
    }
    frmQOXJP04& clone = frmQOXJP04::instance();
    clone.strDATAPATH = strDATAPATH;
    clone.strJPBookmark = m_list->strCurBookmark;
    // Modal, so the refresh below runs only after the dialog has closed.
    clone.Show(forms::vbModal);
    // Whatever the dialog did: a new profile is listed in its place.
    RefreshList();
    focusList();
}

void frmQOXJP01::cmdExit_Click()
{
    Unload();
}
