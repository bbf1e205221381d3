/*
 * Builds and runs the invoice list window. The constructor lays out a title row, kListRows rows of
 * eleven bordered label columns with a marker cell, a scroll bar and the buttons, then hands the
 * cells, keys and clicks to the shared browse list. Form_Load opens INVLIST in ZULQOX.MDB and
 * DBPATHS in DBPATHS.MDB, places the list from listStart and registers the window. Add, Edit,
 * Delete and View record lngINVTAG as the window's hot tag and open a new frmQOXINV02.
 * Form_Activate reopens INVLIST and redraws only when the registry reports action 1. Every action
 * handler does nothing while bolDatabasesOpen is false, which release sets.
 */
#include "register/frmQOXINV01.h"

#include "invoicing/frmQOXINV03.h"
#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/TextHelpers.h"
#include "library/WindowRegistry.h"
#include "platform/forms/Colors.h"
#include "register/InvoiceHeader.h"
#include "register/InvoiceListRules.h"
#include "register/InvoiceReportOpeners.h"
#include "register/frmQOXINV02.h"

using namespace invoicereg;

namespace {

// The one-space value written into the list's top, first and last bookmarks on reactivation.
const QString kBlank = QStringLiteral(" ");
// The database name handed to every window registry call (vqSetWINTAG, vqGetWINACTION,
// vqGetHOTTAG, vqSetHOTTAG).
const QString kZulqox = QStringLiteral("ZULQOX.MDB");

// Layout in twips. Rows step by 270 but are 285 high, so neighbouring rows overlap by 15 and share
// a border line; row 3, for example, has its top at 495 + 3 * 270 = 1305.
constexpr int kTitleTop = 255;
constexpr int kRowTop = 495;
constexpr int kRowPitch = 270;
constexpr int kRowHeight = 285;
constexpr int kButtonTop = 5010;

// One list column. The constructor walks a single table of these for the titles, the cells, the
// browse columns and the clickable columns, so its order decides column indices.
struct Column
{
    // Pointers to members let the one static table reach this window's own label arrays and title
    // labels.
    browse::LabelArray frmQOXINV01::*cells;
    forms::Label* frmQOXINV01::*title;
    const char* name;
    const char* titleName;
    const char* caption;
    int left;
    int width;
    int alignment;
};

} // namespace

frmQOXINV01::frmQOXINV01(QWidget* parent) : browse::BrowseWindow(parent)
{
    setObjectName(QStringLiteral("frmQOXINV01"));
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Invoices"));
    // The client area in twips, 13095 by 5700.
    setClientSize(13095, 5700);
    setAutoFillBackground(true);
    forms::setBackColor(this, forms::RGB(0xC0, 0xC0, 0xC0));

    // Index 0, the invoice number, is the blankTestColumn set below. The browse list takes its
    // cell columns in this same order.
    const Column columns[] = {
        {&frmQOXINV01::lblINVNO, &frmQOXINV01::lblHINVNO, "lblINVNO", "lblHINVNO", "Invoice #", 435,
         1500, forms::vbLeftJustify},
        {&frmQOXINV01::lblPATHNAME, &frmQOXINV01::lblHPATHNAME, "lblPATHNAME", "lblHPATHNAME",
         "Job Site", 1920, 1965, forms::vbLeftJustify},
        {&frmQOXINV01::lblCONO, &frmQOXINV01::lblHCONO, "lblCONO", "lblHCONO", "Co.", 3870, 390,
         forms::vbCenter},
        {&frmQOXINV01::lblJOBNO, &frmQOXINV01::lblHJOBNO, "lblJOBNO", "lblHJOBNO", "Job No.", 4245,
         1110, forms::vbCenter},
        {&frmQOXINV01::lblINVDATE, &frmQOXINV01::lblHINVDATE, "lblINVDATE", "lblHINVDATE",
         "Inv. Date", 5340, 975, forms::vbCenter},
        {&frmQOXINV01::lblFNAME, &frmQOXINV01::lblHFNAME, "lblFNAME", "lblHFNAME", "File Name",
         6300, 1305, forms::vbLeftJustify},
        {&frmQOXINV01::lblBEGDATE, &frmQOXINV01::lblHBEGDATE, "lblBEGDATE", "lblHBEGDATE",
         "Start Date", 7590, 975, forms::vbCenter},
        {&frmQOXINV01::lblENDDATE, &frmQOXINV01::lblHENDDATE, "lblENDDATE", "lblHENDDATE",
         "End Date", 8550, 975, forms::vbCenter},
        {&frmQOXINV01::lblINVTYPE, &frmQOXINV01::lblHINVTYPE, "lblINVTYPE", "lblHINVTYPE",
         "Invoice Type", 9510, 1485, forms::vbLeftJustify},
        {&frmQOXINV01::lblCREDIT, &frmQOXINV01::lblHCREDIT, "lblCREDIT", "lblHCREDIT", "CR?", 10980,
         435, forms::vbCenter},
        {&frmQOXINV01::lblINVTOTAL, &frmQOXINV01::lblHINVTOTAL, "lblINVTOTAL", "lblHINVTOTAL",
         "Invoice Total", 11400, 1185, forms::vbRightJustify},
    };
    const qint32 titleBack = forms::RGB(0xE0, 0xE0, 0xE0);
    // Each title is a centred, bordered, light grey label on the title row at y 255, 255 twips
    // high.
    auto title = [&](const QString& name, const QString& caption, int left, int width) {
        auto* l = new forms::Label(this, name, caption);
        l->setAlignment(forms::vbCenter);
        l->setBorderStyle(1);
        l->setAutoFillBackground(true);
        forms::setBackColor(l, titleBack);
        forms::Move(l, left, kTitleTop, width, 255);
        return l;
    };
    // A blank title over the marker column, which runs from x 240 and is 210 wide, left of the
    // invoice number column.
    lblRowTop = title(QStringLiteral("lblRowTop"), QString(), 240, 210);
    for (const Column& c : columns)
        this->*c.title = title(QString::fromLatin1(c.titleName), QString::fromLatin1(c.caption),
                               c.left, c.width);

    for (int r = 0; r < kListRows; ++r) {
        const int top = kRowTop + r * kRowPitch;
        // The row's marker cell in lblRowStart; markerColumn marks below use it.
        browse::createMarkerCell(lblRowStart, r, this, 240, top, 210, kRowHeight);
        for (const Column& c : columns) {
            forms::Label* l = (this->*c.cells).create(r, this, QString::fromLatin1(c.name));
            l->setAlignment(c.alignment);
            l->setBorderStyle(1);
            l->setAutoFillBackground(true);
            forms::setBackColor(l, forms::vbWhite);
            forms::Move(l, c.left, top, c.width, kRowHeight);
        }
    }

    const int tops[7] = {255, 540, 825, 1110, 3975, 4260, 4545};
    placeBar(12585, 240, tops, 285, 2865);
    // The scroll bar is sized 30 by 30 twips. It is the only control given to setTabOrder.
    forms::Move(hsbMAIN, 12690, 2520, 30, 30);

    // Buttons take focus only when clicked, so tabbing and the keys below keep working on the
    // list.
    auto button = [this](const char* name, const char* caption, int left, int width) {
        auto* b =
            new forms::CommandButton(this, QString::fromLatin1(name), QString::fromLatin1(caption));
        forms::Move(b, left, kButtonTop, width, 360);
        b->setFocusPolicy(Qt::ClickFocus);
        return b;
    };
    cmdAdd = button("cmdAdd", "&Add", 240, 750);
    cmdEdit = button("cmdEdit", "&Edit", 1080, 750);
    cmdDelete = button("cmdDelete", "&Delete", 1920, 750);
    CmdView = button("CmdView", "&View", 2760, 750);
    cmdPrint = button("cmdPrint", "&Print", 3600, 750);
    cmdViewTextFile = button("cmdViewTextFile", "View Invoice &Text File", 4440, 1785);
    cmdCreate = button("cmdCreate", "&Create Invoice", 6330, 1305);
    cmdCopy = button("cmdCopy", "C&opy Text File to File Transfer Folder", 7755, 2865);
    cmdExit = button("cmdExit", "E&xit", 12165, 705);
    setTabOrder({hsbMAIN});
    // Form_Load sets the cancel button again once the databases are open.
    setCancelButton(cmdExit);

    std::vector<const browse::LabelArray*> cellColumns;
    for (const Column& c : columns)
        cellColumns.push_back(&(this->*c.cells));
    browse::BrowseOptions o;
    o.rows = kListRows;
    o.marks = browse::BrowseMarks::markerColumn();
    o.blankTestColumn = 0; // a row whose invoice number is blank holds no header
    o.clickOnCurrent = browse::ClickOnCurrent::Action;
    makeList(cellColumns, &lblRowStart, o);
    // The list calls this for each row it draws. showRecord reads the recordset's current record
    // without moving it, so the list must already stand on that row's record.
    m_list->showRecordInRow = [this](int row) { showRecord(row); };
    addOrEdit([this] { cmdAdd_Click(); }, [this] { cmdEdit_Click(); });
    // Delete acts only on a record row (OnRecord). The letter keys match the buttons'
    // accelerators, Space views like V, and X unloads the window.
    setOwnKeys({{browse::KeyReturn, [this] { m_list->action(); }},
                {browse::KeyDelete, [this] { cmdDelete_Click(); }, OnRecord},
                {'A', [this] { cmdAdd_Click(); }},
                {'E', [this] { cmdEdit_Click(); }},
                {'D', [this] { cmdDelete_Click(); }},
                {'V', [this] { CmdView_Click(); }},
                {browse::KeySpace, [this] { CmdView_Click(); }},
                {'T', [this] { cmdViewTextFile_Click(); }},
                {'X', [this] { Unload(); }}});

    // Every column but the total selects its row.
    std::vector<const browse::LabelArray*> clickable;
    for (const Column& c : columns)
        if (c.cells != &frmQOXINV01::lblINVTOTAL)
            clickable.push_back(&(this->*c.cells));
    // The marker cells select their row too.
    clickable.push_back(&lblRowStart);
    selectRowsOnClick(clickable);

    // Each button runs the same handler as its key.
    onClick(cmdAdd, [this] { cmdAdd_Click(); });
    onClick(cmdEdit, [this] { cmdEdit_Click(); });
    onClick(cmdDelete, [this] { cmdDelete_Click(); });
    onClick(CmdView, [this] { CmdView_Click(); });
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdViewTextFile, [this] { cmdViewTextFile_Click(); });
    onClick(cmdCreate, [this] { cmdCreate_Click(); });
    onClick(cmdCopy, [this] { cmdCopy_Click(); });
    onClick(cmdExit, [this] { Unload(); });
}

// release also runs from Form_Unload and after a failed load, so it can run more than once on one
// window.
frmQOXINV01::~frmQOXINV01()
{
    release();
}

// ---- load, activation, unload -----------------------------------------------------

void frmQOXINV01::Form_Load()
{
    // Both flags are reset before anything opens, so a throw leaves the window closed to every
    // handler and to listAnswers.
    bolDatabasesOpen = false;
    intPATHTAG = 0;
    setKeyPreview(true);
    try {
        m_qox = std::make_unique<DatabaseSession>(QStringLiteral("wksQOX"),
                                                  strDATAPATH + QStringLiteral("\\ZULQOX.MDB"));
        m_rs = m_qox->openTable(QStringLiteral("INVLIST"));
        // DBPATHS.MDB is named without the data folder, unlike ZULQOX.MDB.
        m_paths = std::make_unique<DatabaseSession>(QStringLiteral("wksDBPATHS"),
                                                    QStringLiteral("DBPATHS.MDB"));
        m_dbpaths = m_paths->openTable(QStringLiteral("DBPATHS"));
        // Set only after all four opens have succeeded.
        bolDatabasesOpen = true;
        setCancelButton(cmdExit);

        for (int r = 0; r < kListRows; ++r)
            m_list->ClearRow(r);
        // listStart gives the first, last, top and current bookmarks, the current row and a path
        // tag, or reports an empty table.
        const ListStart s = listStart(m_rs);
        m_list->setSource(m_rs, QStringLiteral("INVTAG"));
        browse::BrowseList& l = *m_list;
        if (s.empty) {
            l.ShowEmpty();
        } else {
            l.strFirstBookmark = s.first;
            l.strLastBookmark = s.last;
            l.strTopBookmark = s.top;
            l.strCurBookmark = s.current;
            l.intCurRow = s.currentRow;
            intPATHTAG = s.pathTag;
            l.ShowPage();
        }
        // A tag of 0 means the window is not registered; Form_Activate checks for it.
        intWINTAG = vqSetWINTAG(strDATAPATH, kZulqox);
    } catch (const std::exception&) {
        // Closes whatever did open before listLoadFailed is given the exit button.
        release();
        listLoadFailed(cmdExit);
    }
}

void frmQOXINV01::Form_Activate()
{
    // The first activation follows Form_Load, which has already drawn the list.
    if (activationCount() == 1)
        return;
    // A window whose load failed has no registry row and nothing to redraw.
    if (!bolDatabasesOpen || intWINTAG == 0)
        return;
    // Only action 1 makes the window reopen the table and rebuild the list; any other value only
    // returns focus to it.
    if (vqGetWINACTION(strDATAPATH, intWINTAG, kZulqox) == 1) {
        browse::BrowseList& l = *m_list;
        try {
            m_rs.Close();
            // Reopened with INVTAG as its second argument, the same field the list uses as its
            // source.
            m_rs = m_qox->openTable(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
            const qint32 hot = vqGetHOTTAG(strDATAPATH, intWINTAG, kZulqox);
            // The current row is worked out from the hot tag the header form left, strNextBookmark
            // (set by Delete) and intPATHTAG. The other three bookmarks are reset to kBlank.
            l.strCurBookmark = activationBookmark(m_rs, hot, strNextBookmark, intPATHTAG);
            l.strTopBookmark = l.strFirstBookmark = l.strLastBookmark = kBlank;
            l.setSource(m_rs, QStringLiteral("INVTAG"));
        } catch (const std::exception&) {
            // On failure the error is reported, focus returns and the list is not refreshed.
            const CaughtError e = vqCaughtError();
            vqErrorMessage(QStringLiteral("frmQOXINV01.Form_Activate"), QString::number(e.number),
                           e.description, false);
            focusList();
            return;
        }
        l.RefreshList(isVisible());
    }
    focusList();
}

void frmQOXINV01::Form_Unload(bool& cancel)
{
    (void)cancel;
    release();
}

// The flag drops first, so handlers stop before the list and recordsets go. Each recordset is
// emptied before its session is reset.
void frmQOXINV01::release()
{
    bolDatabasesOpen = false;
    releaseList();
    m_rs = dao::Recordset();
    m_dbpaths = dao::Recordset();
    m_qox.reset();
    m_paths.reset();
}

// ---- the rows -------------------------------------------------------------------------

void frmQOXINV01::showRecord(int row)
{
    const InvoiceHeader h = readInvoiceHeaderRow(m_list->recordset());
    // Updated on every row drawn, so intPATHTAG holds the path tag of the last record shown;
    // cmdCreate_Click passes it to createAllowed.
    intPATHTAG = h.PATHTAG;
    // listRowOf formats the texts and looks the job site's name up in DBPATHS.
    const ListRow r = listRowOf(h, m_dbpaths);
    lblINVNO(row)->setText(r.invNo);
    lblCONO(row)->setText(r.cono);
    lblJOBNO(row)->setText(r.jobNo);
    lblINVDATE(row)->setText(r.invDate);
    lblFNAME(row)->setText(r.fileName);
    lblBEGDATE(row)->setText(r.begDate);
    lblENDDATE(row)->setText(r.endDate);
    lblINVTYPE(row)->setText(r.type);
    lblCREDIT(row)->setText(r.credit);
    lblINVTOTAL(row)->setText(r.total);
    lblPATHNAME(row)->setText(r.jobSite);
}

// ---- the header form ------------------------------------------------------------------

// Moves the recordset to the current record and takes its tag; false (the focus
// back on the list) on the end row.
bool frmQOXINV01::positionOnCurrent()
{
    // A blank current bookmark is the end row, which holds no record.
    if (vqIsBlank(m_list->strCurBookmark)) {
        focusList();
        return false;
    }
    m_list->positionOn(m_list->strCurBookmark);
    lngINVTAG = vqNullCheck(m_rs.Fields(QStringLiteral("INVTAG"))).longValue();
    return true;
}

void frmQOXINV01::cmdAdd_Click()
{
    if (!bolDatabasesOpen)
        return;
    // Add works with or without a current record. The tag handed to the header form is 0 on the
    // end row, otherwise the current record's INVTAG.
    lngINVTAG = 0;
    if (vqNotBlank(m_list->strCurBookmark)) {
        m_list->positionOn(m_list->strCurBookmark);
        lngINVTAG = vqNullCheck(m_rs.Fields(QStringLiteral("INVTAG"))).longValue();
    }
    openHeaderForm(QStringLiteral("A"));
}

void frmQOXINV01::cmdEdit_Click()
{
    if (bolDatabasesOpen && positionOnCurrent())
        openHeaderForm(QStringLiteral("E"));
}

void frmQOXINV01::cmdDelete_Click()
{
    if (!bolDatabasesOpen || !positionOnCurrent())
        return;
    // Kept for activationBookmark, which reads it on the next activation after the header form
    // closes.
    strNextBookmark = vqNextBookmark(m_rs, m_list->strCurBookmark);
    openHeaderForm(QStringLiteral("D"));
}

void frmQOXINV01::CmdView_Click()
{
    if (bolDatabasesOpen && positionOnCurrent())
        openHeaderForm(QStringLiteral("V"));
}

void frmQOXINV01::openHeaderForm(const QString& mode)
{
    // The hot tag is written to the registry first. A result below 1 opens no form and returns
    // focus to the list.
    if (vqSetHOTTAG(strDATAPATH, intWINTAG, lngINVTAG, kZulqox) < 1) {
        focusList();
        return;
    }
    // Each action gets a new form that deletes itself on unload. m_lastForm is a QPointer, so it
    // becomes null once that form is deleted.
    auto* form = new frmQOXINV02();
    form->setDeleteOnUnload(true);
    form->lngINVTAG = lngINVTAG;
    form->strDATAPATH = strDATAPATH;
    form->intWINTAG = intWINTAG;
    form->strUpdateMode = mode;
    form->strINVBookmark = m_list->strCurBookmark;
    // Centred in the main window's client area. With the main window 12000 wide and the form 8000
    // wide, x is (12000 - 8000) / 2 = 2000.
    form->Move((lngMAINWidth - form->Width()) / 2, (lngMAINHeight - form->Height()) / 2);
    m_lastForm = form;
    form->Show();
}

// ---- text file, print, create ---------------------------------------------------------

void frmQOXINV01::cmdViewTextFile_Click()
{
    if (!bolDatabasesOpen || vqIsBlank(m_list->strCurBookmark))
        return;
    // No value means there is no file to show; focus simply returns to the list.
    const std::optional<QString> file = textFileToView(m_rs, m_list->strCurBookmark, strDATAPATH);
    if (!file) {
        focusList();
        return;
    }
    openInvoiceTextViewer(*file);
}

void frmQOXINV01::cmdCopy_Click()
{
    if (!bolDatabasesOpen)
        return;
    copyTextFile(m_rs, m_list->strCurBookmark, strDATAPATH, strQOXDOCPATH);
}

void frmQOXINV01::cmdPrint_Click()
{
    if (!bolDatabasesOpen)
        return;
    // The report window gets the current bookmark and the main window's client size.
    openInvoiceReports(strDATAPATH, m_list->strCurBookmark, lngMAINHeight, lngMAINWidth);
}

void frmQOXINV01::cmdCreate_Click()
{
    if (!bolDatabasesOpen)
        return;
    const QString bookmark = m_list->strCurBookmark;
    if (vqIsBlank(bookmark)) {
        focusList();
        return;
    }
    // createAllowed decides from the header record, its job site in DBPATHS and intPATHTAG.
    if (!createAllowed(m_rs, bookmark, m_dbpaths, intPATHTAG)) {
        focusList();
        return;
    }
    // One shared create window. Shown modally, so the lines after this run only once it closes.
    frmQOXINV03& create = frmQOXINV03::instance();
    create.strDATAPATH = strDATAPATH;
    create.strINVBookmark = bookmark;
    // A window of its own: centred over the main window as it opens (a
    // Move here would count from the screen's corner, not the main window's).
    create.Show(forms::vbModal);
    // The run stores 0 for an incomplete invoice: the cell shows what the
    // header now holds, not only what the window handed back.
    const double total = totalAfterCreate(m_rs, bookmark, create.dblINVTOTAL);
    // Only the current row's total cell changes; repaint draws it at once rather than waiting for
    // the next paint.
    lblINVTOTAL(m_list->intCurRow)->setText(listTotalText(total));
    lblINVTOTAL(m_list->intCurRow)->repaint();
    focusList();
}
