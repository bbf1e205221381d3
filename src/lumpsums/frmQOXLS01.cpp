/*
 * Runs the Lump Sum Items MDI window: it builds its labels, browse rows, entry boxes and buttons
 * in code, and leaves every database step to m_rules. Form_Load opens the rules and the stored job
 * site, and LoadCoJob then fills the list for the company/job pair. m_mode blank is browse mode,
 * while "A" and "E" are entry mode: Add or Edit fill the nine boxes, and SetEditMode lays them
 * over a list row. Each box is checked on leaving into zqErrorBox1, and cmdUpdate_Click writes
 * through m_rules only while no fault is listed, then returns to browse mode and refreshes. Most
 * actions do nothing unless bolQOXOpen is set and m_mode is blank.
 */
#include "lumpsums/frmQOXLS01.h"

#include "library/CoJobCheck.h"
#include "library/ErrorMessages.h"
#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/SearchWindow.h"
#include "library/StandardSearches.h"
#include "library/TextHelpers.h"
#include "lumpsums/frmQOXLS02.h"
#include "platform/controls/zqCoJobNumber.h"
#include "platform/controls/zqErrorBox.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

using lumpsums::LumpSumBoxes;
using lumpsums::LumpSumRules;

namespace {

const QString kBlank = QStringLiteral(" ");
const QString& kIndex = lumpsums::LumpSumRules::kIndex;

const qint32 kGrey = forms::RGB(0xC0, 0xC0, 0xC0);
const qint32 kLightGrey = forms::RGB(0xE0, 0xE0, 0xE0);
// kFieldColour is the back colour of a box without a fault, and the colour the clear calls
// restore. kErrorColour marks a box whose fault is listed.
const qint32 kFieldColour = forms::RGB(0xC0, 0xFF, 0xFF);
const qint32 kErrorColour = forms::RGB(0xFF, 0x80, 0x80);

// Positions and sizes are in twips, the same units as setClientSize(12555, 6000).
constexpr int kHeaderTop = 1650;
constexpr int kHeaderHeight = 255;
constexpr int kRowHeight = 285;
constexpr int kButtonTop = 5295;

// The list's columns: heading, cells, field id, left, width, alignment.
struct Column
{
    const char* heading;
    const char* headingCaption;
    int headingAlign;
    const char* cells;
    int left;
    int width;
    int align;
};
// Headings, cells and entry boxes share each column's left and width, so an entry box lies exactly
// over its column. The amount, for example, spans 8190 to 9240 and is right-justified in the
// cells.
const Column kColumns[9] = {
    {"lblHINVNO", "Invoice No.", forms::vbCenter, "lblINVNO", 435, 1260, forms::vbCenter},
    {"LabelH2", " Description", forms::vbLeftJustify, "lblDESC", 1680, 3015, forms::vbLeftJustify},
    {"lblHCCA", " Cost Code A", forms::vbLeftJustify, "lblCOSTCODEA", 4680, 1185,
     forms::vbLeftJustify},
    {"lblHCCB", " Cost Code B", forms::vbLeftJustify, "lblCOSTCODEB", 5850, 1185,
     forms::vbLeftJustify},
    {"lblHCCC", " Cost Code C", forms::vbLeftJustify, "lblCOSTCODEC", 7020, 1185,
     forms::vbLeftJustify},
    {"Label2", "Amount", forms::vbCenter, "lblAMOUNT", 8190, 1050, forms::vbRightJustify},
    {"lblHUOM", "UOM", forms::vbCenter, "lblUOM", 9225, 525, forms::vbCenter},
    {"lblHDate", "Date", forms::vbCenter, "lblFDATE", 9735, 1035, forms::vbCenter},
    {"lblHLCode", "Service Master #", forms::vbCenter, "lblLCODE", 10755, 1305, forms::vbCenter},
};

// The entry boxes over the same columns: name, MaxLength, alignment.
struct Entry
{
    const char* name;
    int maxLength;
    int align;
};
// cmdAdd_Click fills each box with as many spaces as its MaxLength (16, 35, 15, 15, 15, 12, then
// 10 and 10), except UOM, which takes the default unit and allows 2 characters.
const Entry kEntries[9] = {
    {"txtINVNO", 16, forms::vbCenter},
    {"txtDESC", 35, forms::vbLeftJustify},
    {"txtCOSTCODEA", 15, forms::vbLeftJustify},
    {"txtCOSTCODEB", 15, forms::vbLeftJustify},
    {"txtCOSTCODEC", 15, forms::vbLeftJustify},
    {"txtAMOUNT", 12, forms::vbRightJustify},
    {"txtUOM", 2, forms::vbCenter},
    {"txtFDATE", 10, forms::vbCenter},
    {"txtLCODE", 10, forms::vbCenter},
};

} // namespace

frmQOXLS01::frmQOXLS01(QWidget* parent) : browse::BrowseWindow(parent)
{
    setObjectName(QStringLiteral("frmQOXLS01"));
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Lump Sum Items"));
    setClientSize(12555, 6000);
    setAutoFillBackground(true);
    forms::setBackColor(this, kGrey);
    forms::setFont(this, QStringLiteral("MS Sans Serif"), 8.25);

    forms::Move(hsbMAIN, 12165, 3405, 30, 30);

    zqCoJobNumber1 = new controls::zqCoJobNumber(this, QStringLiteral("zqCoJobNumber1"));
    zqCoJobNumber1->setToolTip(QStringLiteral("Click Here to Change the Company/Job Number Pair"));
    forms::Move(zqCoJobNumber1, 270, 180, 8175, 915);

    lblCPathName =
        new forms::Label(this, QStringLiteral("lblCPathName"), QStringLiteral("Job Site:"));
    lblCPathName->setWordWrap(false);
    forms::Move(lblCPathName, 270, 1245, 630, 240);
    lblPATHNAME = new forms::Label(this, QStringLiteral("lblPATHNAME"));
    lblPATHNAME->setUseMnemonic(false); // data, shown with its "&"
    lblPATHNAME->setAutoFillBackground(true);
    forms::setBackColor(lblPATHNAME, forms::vbWhite);
    forms::Move(lblPATHNAME, 990, 1245, 2085, 255);
    lblHTextDate = new forms::Label(this, QStringLiteral("lblHTextDate"), QStringLiteral("Date:"));
    lblHTextDate->setAutoFillBackground(true);
    forms::setBackColor(lblHTextDate, kGrey);
    forms::Move(lblHTextDate, 8955, 1245, 435, 255);
    lblTextDate = new forms::Label(this, QStringLiteral("lblTextDate"), kBlank);
    lblTextDate->setAutoFillBackground(true);
    forms::setBackColor(lblTextDate, forms::vbWhite);
    forms::Move(lblTextDate, 9480, 1245, 2775, 255);

    // Each heading is a bordered light-grey label in the heading strip.
    auto headerCell = [this](const QString& name, const QString& caption, int align, int left,
                             int width) {
        auto* l = new forms::Label(this, name, caption);
        l->setAlignment(align);
        l->setBorderStyle(1);
        l->setAutoFillBackground(true);
        forms::setBackColor(l, kLightGrey);
        forms::Move(l, left, kHeaderTop, width, kHeaderHeight);
        return l;
    };
    // lblRowTop heads the marker column, at the same left and width as each row's marker cell.
    lblRowTop = headerCell(QStringLiteral("lblRowTop"), QString(), forms::vbCenter, 240, 210);
    forms::Label* headings[9];
    for (int c = 0; c < 9; ++c)
        headings[c] = headerCell(QString::fromLatin1(kColumns[c].heading),
                                 QString::fromLatin1(kColumns[c].headingCaption),
                                 kColumns[c].headingAlign, kColumns[c].left, kColumns[c].width);
    lblHINVNO = headings[0];
    LabelH2 = headings[1];
    lblHCCA = headings[2];
    lblHCCB = headings[3];
    lblHCCC = headings[4];
    Label2 = headings[5];
    lblHUOM = headings[6];
    lblHDate = headings[7];
    lblHLCode = headings[8];

    browse::LabelArray* cells[9] = {&lblINVNO,     &lblDESC,      &lblCOSTCODEA,
                                    &lblCOSTCODEB, &lblCOSTCODEC, &lblAMOUNT,
                                    &lblUOM,       &lblFDATE,     &lblLCODE};
    // Rows 0 to kLastRow each get a marker cell and nine white bordered cells; for example, row 2
    // sits at kRowTop + 2 * kRowPitch.
    for (int r = 0; r <= kLastRow; ++r) {
        const int top = kRowTop + r * kRowPitch;
        browse::createMarkerCell(lblRowStart, r, this, 240, top, 210, kRowHeight);
        for (int c = 0; c < 9; ++c) {
            forms::Label* l = cells[c]->create(r, this, QString::fromLatin1(kColumns[c].cells));
            l->setAlignment(kColumns[c].align);
            l->setBorderStyle(1);
            l->setAutoFillBackground(true);
            forms::setBackColor(l, forms::vbWhite);
            forms::Move(l, kColumns[c].left, top, kColumns[c].width, kRowHeight);
        }
    }

    const int tops[7] = {1650, 1935, 2220, 2505, 4290, 4575, 4860};
    placeBar(12060, 240, tops, 285, 1770);

    // The entry boxes start hidden at kParkedTop under their columns. SetEditMode later only
    // changes their top and shows them.
    forms::TextBox** boxes[9] = {&txtINVNO,  &txtDESC, &txtCOSTCODEA, &txtCOSTCODEB, &txtCOSTCODEC,
                                 &txtAMOUNT, &txtUOM,  &txtFDATE,     &txtLCODE};
    for (int c = 0; c < 9; ++c) {
        auto* box = new forms::TextBox(this, QString::fromLatin1(kEntries[c].name));
        box->setMaxLength(kEntries[c].maxLength);
        box->setAlignment(kEntries[c].align);
        box->setAutoFillBackground(true);
        forms::setBackColor(box, kFieldColour);
        forms::Move(box, kColumns[c].left, kParkedTop, kColumns[c].width, kRowHeight);
        box->setVisible(false);
        *boxes[c] = box;
    }

    auto button = [this](const QString& name, const QString& caption, int left, int width) {
        auto* b = new forms::CommandButton(this, name, caption);
        forms::Move(b, left, kButtonTop, width, 360);
        return b;
    };
    cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("&Add"), 225, 735);
    cmdEdit = button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), 1065, 735);
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), 1905, 735);
    cmdDBSelect =
        button(QStringLiteral("cmdDBSelect"), QStringLiteral("&Select Job Site"), 2745, 1425);
    cmdClone = button(QStringLiteral("cmdClone"), QStringLiteral("&Clone"), 4275, 630);
    cmdClone->setToolTip(QStringLiteral("Clone a Lump Sum Item for the Week"));
    zqErrorBox1 = new controls::zqErrorBox(this, QStringLiteral("zqErrorBox1"));
    forms::Move(zqErrorBox1, 225, 5235, 4140, 600);
    zqErrorBox1->setVisible(false);
    cmdUpdate = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"), 10710, 735);
    cmdUpdate->setVisible(false);
    cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), 11550, 735);

    // Of the browse buttons only Update and Exit take the focus by Tab.
    for (QWidget* b : {static_cast<QWidget*>(cmdAdd), static_cast<QWidget*>(cmdEdit),
                       static_cast<QWidget*>(cmdDelete), static_cast<QWidget*>(cmdDBSelect),
                       static_cast<QWidget*>(cmdClone)})
        b->setFocusPolicy(Qt::ClickFocus);
    // Tab runs through the boxes in column order, then Update, Exit and the pair control.
    setTabOrder({hsbMAIN, txtINVNO, txtDESC, txtCOSTCODEA, txtCOSTCODEB, txtCOSTCODEC, txtAMOUNT,
                 txtUOM, txtFDATE, txtLCODE, cmdUpdate, cmdExit, zqCoJobNumber1});
    // Exit is the cancel button, so Escape in entry mode abandons the entry through cmdExit_Click.
    setCancelButton(cmdExit);

    browse::BrowseOptions o;
    o.rows = kLastRow + 1;
    o.marks = browse::BrowseMarks::markerColumn();
    o.blankTestColumn = 0; // a row whose invoice number is blank takes no click
    // A click on the row that is already current runs the list's action, the same Add-or-Edit
    // choice that Return gives.
    o.clickOnCurrent = browse::ClickOnCurrent::Action;
    const std::vector<const browse::LabelArray*> columns(std::begin(cells), std::end(cells));
    makeList(columns, &lblRowStart, o);
    // The list asks for a row's captions once it stands on that row's record, and rowPainted keeps
    // the date-in-words label in step with the highlighted row.
    m_list->showRecordInRow = [this](int row) { showItem(row); };
    m_list->rowPainted = [this](int row, bool highlighted) { showTextDate(row, highlighted); };
    addOrEdit([this] { cmdAdd_Click(); }, [this] { cmdEdit_Click(); });
    // Delete acts only when the list is on a record, while the letter keys run their buttons as
    // they are.
    setOwnKeys({{browse::KeyReturn, [this] { m_list->action(); }},
                {browse::KeyDelete, [this] { cmdDelete_Click(); }, OnRecord},
                {'A', [this] { cmdAdd_Click(); }},
                {'E', [this] { cmdEdit_Click(); }},
                {'D', [this] { cmdDelete_Click(); }},
                {'X', [this] { cmdExit_Click(); }}},
               true);
    // The entry line opens in the field of the column clicked.
    selectRowsOnClick(columns, [this](int column) { m_focusField = column + 1; });

    onClick(cmdAdd, [this] { cmdAdd_Click(); });
    onClick(cmdEdit, [this] { cmdEdit_Click(); });
    onClick(cmdDelete, [this] { cmdDelete_Click(); });
    onClick(cmdDBSelect, [this] { cmdDBSelect_Click(); });
    onClick(cmdClone, [this] { cmdClone_Click(); });
    onClick(cmdUpdate, [this] { cmdUpdate_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });

    onGotFocus(zqCoJobNumber1, [this] { pairGotFocus(); });
    onLostFocus(zqCoJobNumber1, [this] { pairLostFocus(); });

    for (int c = 0; c < 9; ++c) {
        forms::TextBox* box = *boxes[c];
        // Focus selects the whole text, so typing replaces the padding spaces Add puts in.
        onGotFocus(box, [box] { vqSelectAll(box); });
        // The date box takes "=", "+" and "-" as characters: no date keys here.
        onKeyPress(box, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
        // Each box is checked when it loses the focus. The cost-code boxes also watch every change
        // for a search key.
        onLostFocus(box, [this, box] { checkField(box); });
    }
    onChange(txtCOSTCODEA, [this] { costCodeChanged(txtCOSTCODEA, 0); });
    onChange(txtCOSTCODEB, [this] { costCodeChanged(txtCOSTCODEB, 1); });
    onChange(txtCOSTCODEC, [this] { costCodeChanged(txtCOSTCODEC, 2); });
}

frmQOXLS01::~frmQOXLS01()
{
    // The destructor releases the list and the rules, even if Form_Unload never ran.
    release();
}

// ---- load and unload --------------------------------------------------------------

void frmQOXLS01::Form_Load()
{
    // bolQOXOpen stays false until the rules are open and the entry line is parked, so no action
    // runs on a half-loaded window. Any failure releases everything and lets listLoadFailed report
    // it.
    bolQOXOpen = false;
    m_entryActive = false;
    setKeyPreview(true);
    try {
        m_rules.open(strDATAPATH);

        m_focusField = 1;
        m_entryTop = kParkedTop;
        m_mode = kBlank;
        setCancelButton(cmdExit);
        cmdUpdate->setVisible(false);
        for (forms::TextBox* box : {txtINVNO, txtDESC, txtCOSTCODEA, txtCOSTCODEB, txtCOSTCODEC,
                                    txtAMOUNT, txtUOM, txtFDATE, txtLCODE})
            box->setVisible(false);
        zqErrorBox1->setVisible(false);
        m_list->intLastRow = kLastRow;
        m_list->intEndRow = 0;
        m_list->intCurRow = 0;
        bolQOXOpen = true;

        // The job site opens after bolQOXOpen is set, so a failure here still goes through
        // release(), which clears it again.
        m_rules.openStoredJobSite();
        showJobSite();
        LoadCoJob();
    } catch (...) {
        release();
        listLoadFailed(cmdExit);
    }
}

// Back from another window: browsing goes on from the focus holder.
void frmQOXLS01::Form_Activate()
{
    // Focus returns to the list only in browse mode and only when it is not inside the pair
    // control, so coming back does not pull the user out of editing the pair.
    QWidget* active = ActiveControl();
    const bool inPair =
        active && (active == zqCoJobNumber1 || zqCoJobNumber1->isAncestorOf(active));
    if (bolQOXOpen && m_mode == kBlank && !inPair)
        focusList();
}

void frmQOXLS01::Form_Unload(bool& cancel)
{
    (void)cancel;
    release();
}

void frmQOXLS01::release()
{
    // The list is released before the rules close the items recordset it was given by setSource.
    releaseList();
    m_rules.close();
    bolQOXOpen = false;
}

// ---- the job site and the pair ----------------------------------------------------

// The job site's name, and the pair control on the job site's folder and pair.
void frmQOXLS01::showJobSite()
{
    lblPATHNAME->setCaption(m_rules.siteCaption());
    // With no job site open, the pair control keeps its previous folder and pair; only the caption
    // changes.
    if (!m_rules.siteOpen())
        return;
    zqCoJobNumber1->setDataPath(m_rules.folder());
    zqCoJobNumber1->setCompanyNumber(m_rules.company());
    zqCoJobNumber1->setJobNumber(m_rules.job());
}

// The list of the pair, from its first item.
void frmQOXLS01::LoadCoJob()
{
    browse::BrowseList& l = *m_list;
    l.intEndRow = -1;
    l.intCurRow = 0;
    // Every bookmark is set to a single space, which the window treats as blank, and every row is
    // cleared and unhighlighted before the new source is set.
    l.strFirstBookmark = l.strLastBookmark = l.strTopBookmark = l.strCurBookmark = kBlank;
    for (int r = 0; r <= kLastRow; ++r) {
        l.ClearRow(r);
        l.UnhighlightRow(r);
    }
    l.setSource(m_rules.items(), kIndex, m_rules.fixedKeys());
    // Without a company, readGroups still resets the groups and the week end. The first row then
    // shows a prompt and the list is not loaded.
    if (m_rules.company() == 0) {
        m_rules.readGroups();
        l.ClearRow(l.intCurRow);
        lblDESC(l.intCurRow)->setCaption(QStringLiteral("Select Company/Job Number Pair First."));
        l.HighlightRow(l.intCurRow);
        return;
    }
    // The headings change only when the pair's job was found; otherwise they keep the captions
    // they had.
    if (m_rules.readGroups()) {
        forms::Label* headings[3] = {lblHCCA, lblHCCB, lblHCCC};
        for (int g = 0; g < 3; ++g)
            headings[g]->setCaption(kBlank + vb::Trim(m_rules.group(g).name));
    }
    l.LoadList();
}

// After a save, a delete or a clone: the table is read afresh and the page
// drawn around the current item. A refresh asked for while one runs waits
// for none: the one running shows the table as it is.
void frmQOXLS01::RefreshList()
{
    // A refresh asked for while one is running returns at once.
    forms::BusyGuard busy(*this);
    if (!busy.entered())
        return;
    reloadList([this] {
        m_rules.reopenItems();
        // The keys are taken from the list, which holds those LoadCoJob gave it, so the reopened
        // table stays on the same job site and pair.
        const std::vector<browse::FixedKey> keys = m_list->fixedKeys();
        m_list->setSource(m_rules.items(), kIndex, keys);
    });
}

void frmQOXLS01::pairGotFocus()
{
    // Key preview is off while the pair is edited, so typed letters reach the control and not the
    // window's A, E, D and X keys.
    if (!zqCoJobNumber1->Visible() || m_mode != kBlank)
        return;
    setKeyPreview(false);
    zqCoJobNumber1->setEditing(true);
}

void frmQOXLS01::pairLostFocus()
{
    if (!zqCoJobNumber1->Visible() || m_mode != kBlank)
        return;
    setKeyPreview(true);
    qint16 company = m_rules.company();
    QString job = m_rules.job();
    // An invalid pair in the control falls back to the current one, so setPair sees no change and
    // nothing is reloaded.
    if (zqCoJobNumber1->PairValid()) {
        company = zqCoJobNumber1->CompanyNumber();
        job = zqCoJobNumber1->JobNumber();
    }
    zqCoJobNumber1->setEditing(false);
    if (!m_rules.setPair(company, job))
        return;
    try {
        // The clone proposes the week end of the job now shown.
        LoadCoJob();
    } catch (...) {
        const CaughtError e = vqCaughtError();
        vqErrorMessage(QStringLiteral("LoadCoJob"), QString::number(e.number), e.description,
                       false);
    }
}

// ---- the list's rows and keys -----------------------------------------------------

void frmQOXLS01::showItem(int row)
{
    // rowOf reads the record the list stands on at the moment it asks for this row.
    const lumpsums::LumpSumRow texts = LumpSumRules::rowOf(m_list->recordset());
    browse::LabelArray* cells[9] = {&lblINVNO,     &lblDESC,      &lblCOSTCODEA,
                                    &lblCOSTCODEB, &lblCOSTCODEC, &lblAMOUNT,
                                    &lblUOM,       &lblFDATE,     &lblLCODE};
    for (int c = 0; c < 9; ++c)
        (*cells[c])(row)->setCaption(texts[static_cast<size_t>(c)]);
}

// The date of the highlighted row in words above the list.
void frmQOXLS01::showTextDate(int row, bool highlighted)
{
    if (!highlighted)
        return;
    // The date is read back from the row's cell caption; a blank cell shows a single space instead
    // of a date.
    const QString date = lblFDATE(row)->text();
    lblTextDate->setCaption(vqNotBlank(date) ? vqDateText(date) : kBlank);
}

bool frmQOXLS01::listAnswers() const
{
    // The list takes clicks and keys only while the window is open and browsing.
    return bolQOXOpen && m_mode == kBlank;
}

// ---- the guard, delete, clone, exit -----------------------------------------------

bool frmQOXLS01::CheckAction(const QString& mode)
{
    // A true answer means stop. An invalid pair stops every action, and each mode but "A" also
    // needs a current record, so Clone, which passes "D", needs one too.
    if (!zulCheckCoJobPair(*zqCoJobNumber1)) {
        focusList();
        return true;
    }
    if (mode != QLatin1String("A") && vqIsBlank(m_list->strCurBookmark)) {
        vb::MsgBox(
            QStringLiteral("Highlighted Browse Bar Must be on a Current Record to Continue."),
            vb::vbInformation + vb::vbOKOnly, QStringLiteral("No Active Record."));
        focusList();
        return true;
    }
    return false;
}

// An item gone meanwhile (another window deleted it) says nothing; any other
// error was shown with its number. Either way the table is shown as it is.
void frmQOXLS01::cmdDelete_Click()
{
    if (!bolQOXOpen || m_mode != kBlank)
        return;
    if (CheckAction(QStringLiteral("D")))
        return;
    browse::BrowseList& l = *m_list;
    QString neighbour;
    // After Deleted, the neighbour becomes current so the refreshed page is drawn around it. After
    // Failed, the refresh shows the table as it is. After Kept, nothing changes.
    switch (m_rules.deleteItem(l.strCurBookmark, neighbour)) {
    case lumpsums::DeleteOutcome::Deleted:
        l.strCurBookmark = neighbour;
        RefreshList();
        break;
    case lumpsums::DeleteOutcome::Failed:
        RefreshList();
        break;
    case lumpsums::DeleteOutcome::Kept:
        break;
    }
    focusList();
}

void frmQOXLS01::cmdClone_Click()
{
    if (!bolQOXOpen || m_mode != kBlank)
        return;
    if (CheckAction(QStringLiteral("D")))
        return;
    browse::BrowseList& l = *m_list;
    if (vqNotBlank(l.strCurBookmark)) {
        // The clone window gets the data path, the current item's bookmark and the week-end code
        // of the pair shown. The list is refreshed from row 0 only when the clone reports success.
        frmQOXLS02& clone = frmQOXLS02::instance();
        clone.bolClonedOK = false;
        clone.strDATAPATH = strDATAPATH;
        clone.strLSBookmark = l.strCurBookmark;
        clone.intCLONEDOW = m_rules.weekEndCode();
        clone.Show(forms::vbModal);
        if (clone.bolClonedOK) {
            l.intCurRow = 0;
            RefreshList();
        }
    }
    focusList();
}

void frmQOXLS01::cmdExit_Click()
{
    // In entry mode Exit abandons the entry without writing anything, and the page is drawn again
    // over the rows the boxes covered. In browse mode it unloads the window.
    if (m_mode != kBlank) {
        SetBrowseMode();
        try {
            m_list->ShowPage();
        } catch (...) {
            // The browse engine's rule: an item gone says nothing, any other
            // error is shown; the table is then shown as it is.
            const CaughtError e = vqCaughtError();
            if (!browse::recordGone(e.number))
                vqErrorMessage(QStringLiteral("cmdExit_Click"), QString::number(e.number),
                               e.description, false);
            RefreshList();
        }
        forms::DoEvents();
        if (zqErrorBox1->Visible()) {
            vqClearAllErrors(*zqErrorBox1, kFieldColour, *this);
            zqErrorBox1->setVisible(false);
        }
        focusList();
        return;
    }
    Unload();
}

// ---- the job site chosen ----------------------------------------------------------

// A job site that cannot be used is refused with a message, and the window
// keeps the job site, databases, pair and settings it had.
void frmQOXLS01::cmdDBSelect_Click()
{
    if (!bolQOXOpen || m_mode != kBlank)
        return;
    // The search lists job site names and locations from DBPATHS. A blank answer, or a job site
    // that chooseJobSite refuses, leaves everything as it was.
    const QString bookmark =
        vqSearch(QStringLiteral(" "), QStringLiteral("DBPATHS"), QStringLiteral("DBPATHS"),
                 QStringLiteral("DBPATHS"), QStringLiteral("Search Job Sites"), kBlank,
                 QStringLiteral("PATHNAME|PATHTEXT"), QStringLiteral("C|C"),
                 QStringLiteral("16|70"), QStringLiteral("Job Sites|Location"),
                 QStringLiteral("1800|6000"), QStringLiteral("0|0"), 0);
    if (vqIsBlank(bookmark) || !m_rules.chooseJobSite(bookmark)) {
        focusList();
        return;
    }
    try {
        showJobSite();
        LoadCoJob();
    } catch (...) {
        const CaughtError e = vqCaughtError();
        vqErrorMessage(QStringLiteral("cmdDBSelect_Click"), QString::number(e.number),
                       e.description, false);
    }
    focusList();
}

// ---- add and edit -----------------------------------------------------------------

forms::TextBox* frmQOXLS01::fieldById(int id) const
{
    forms::TextBox* const boxes[9] = {txtINVNO,  txtDESC, txtCOSTCODEA, txtCOSTCODEB, txtCOSTCODEC,
                                      txtAMOUNT, txtUOM,  txtFDATE,     txtLCODE};
    // Field ids run from 1 to 9 in column order, and any other id gives nullptr, which callers
    // replace with txtINVNO.
    return id >= 1 && id <= 9 ? boxes[id - 1] : nullptr;
}

LumpSumBoxes frmQOXLS01::boxes() const
{
    // The box texts go in LumpSumBoxes field order, the same as the list's columns.
    return {txtINVNO->text(),     txtDESC->text(),      txtCOSTCODEA->text(),
            txtCOSTCODEB->text(), txtCOSTCODEC->text(), txtAMOUNT->text(),
            txtUOM->text(),       txtFDATE->text(),     txtLCODE->text()};
}

void frmQOXLS01::setBoxes(const LumpSumBoxes& b)
{
    txtINVNO->setText(b.invoice);
    txtDESC->setText(b.description);
    txtCOSTCODEA->setText(b.codeA);
    txtCOSTCODEB->setText(b.codeB);
    txtCOSTCODEC->setText(b.codeC);
    txtAMOUNT->setText(b.amount);
    txtUOM->setText(b.unit);
    txtFDATE->setText(b.date);
    txtLCODE->setText(b.serviceCode);
}

void frmQOXLS01::cmdAdd_Click()
{
    if (!bolQOXOpen || m_mode != kBlank)
        return;
    if (CheckAction(QStringLiteral("A")))
        return;
    m_entryActive = false;
    // Filling the boxes runs their change handlers, but m_entryActive is already false, so no
    // cost-code search starts.
    setBoxes({vb::Space(16), vb::Space(35), vb::Space(15), vb::Space(15), vb::Space(15),
              vb::Space(12), m_rules.defaultUnit(), vb::Space(10), vb::Space(10)});
    m_mode = QStringLiteral("A");
    m_focusField = 1;
    try {
        // m_mode is already "A" here, so a failure sets it back to blank before reporting and
        // refreshing.
        m_addRow = m_list->PrepareAddRow();
    } catch (...) {
        const CaughtError e = vqCaughtError();
        m_mode = kBlank;
        vqErrorMessage(QStringLiteral("PrepareAddRow"), QString::number(e.number), e.description,
                       false);
        RefreshList();
        focusList();
        return;
    }
    // The entry line goes to the top of the row PrepareAddRow made ready.
    m_entryTop = forms::Top(lblINVNO(m_addRow));
    SetEditMode();
}

void frmQOXLS01::cmdEdit_Click()
{
    if (!bolQOXOpen || m_mode != kBlank)
        return;
    if (CheckAction(QStringLiteral("E")))
        return;
    m_entryActive = false;
    browse::BrowseList& l = *m_list;
    LumpSumBoxes b;
    // The item may have gone since the page was drawn, so a failed read refreshes the list instead
    // of opening the entry.
    if (!m_rules.loadItem(l.strCurBookmark, b)) {
        RefreshList();
        focusList();
        return;
    }
    setBoxes(b);
    // The entry line covers the current row, and m_focusField keeps the column that was clicked.
    m_entryTop = forms::Top(lblINVNO(l.intCurRow));
    m_mode = QStringLiteral("E");
    SetEditMode();
}

void frmQOXLS01::SetEditMode()
{
    openEntryLine({cmdAdd, cmdEdit, cmdDelete, cmdDBSelect, cmdClone}, cmdUpdate, cmdExit);
    for (int id = 1; id <= 9; ++id) {
        forms::TextBox* box = fieldById(id);
        forms::setTop(box, m_entryTop);
        box->setVisible(true);
    }
    // The flag is set only after the boxes hold their texts, so from now on a search key typed
    // into a cost-code box opens its search.
    m_entryActive = true;
    forms::TextBox* first = fieldById(m_focusField);
    // Focus goes to the box of the column that was clicked, or to the invoice box.
    forms::SetFocus(first ? first : txtINVNO);
}

void frmQOXLS01::SetBrowseMode()
{
    closeEntryLine({cmdAdd, cmdEdit, cmdDelete, cmdDBSelect, cmdClone}, cmdUpdate, cmdExit);
    for (int id = 1; id <= 9; ++id) {
        forms::TextBox* box = fieldById(id);
        box->setVisible(false);
        // Each box is hidden before being parked. The change of focus that follows finds it
        // invisible, so checkField lists no fault for it.
        forms::setTop(box, kParkedTop);
    }
    m_mode = kBlank;
    // Every listed fault is cleared, so the next entry starts with an empty error box.
    m_focusField = 1;
    vqClearAllErrors(*zqErrorBox1, kFieldColour, *this);
    m_entryActive = false;
    focusList();
}

// ---- the checks of the entry boxes ------------------------------------------------

void frmQOXLS01::showFault(forms::TextBox* box, int id, const QString& fault)
{
    if (fault.isEmpty())
        vqClearFieldError(*zqErrorBox1, kFieldColour, box, static_cast<qint16>(id));
    else
        vqShowFieldError(*zqErrorBox1, kErrorColour, box, static_cast<qint16>(id), fault);
}

void frmQOXLS01::checkField(forms::TextBox* box)
{
    // A box that browse mode hid is not checked.
    if (!box->isVisible() || m_mode == kBlank)
        return;
    if (box == txtINVNO) {
        // The invoice is normalised and never faulted; description, UOM and service code likewise
        // only clear their entry.
        txtINVNO->setText(LumpSumRules::invoiceText(txtINVNO->text()));
        showFault(box, lumpsums::FieldInvoice, QString());
    } else if (box == txtDESC) {
        showFault(box, lumpsums::FieldDescription, QString());
    } else if (box == txtCOSTCODEA) {
        checkCostCode(box, 0);
    } else if (box == txtCOSTCODEB) {
        checkCostCode(box, 1);
    } else if (box == txtCOSTCODEC) {
        checkCostCode(box, 2);
    } else if (box == txtAMOUNT) {
        checkAmount();
    } else if (box == txtUOM) {
        txtUOM->setText(LumpSumRules::upperText(txtUOM->text()));
        showFault(box, lumpsums::FieldUnit, QString());
    } else if (box == txtFDATE) {
        showFault(box, lumpsums::FieldDate, LumpSumRules::dateFault(txtFDATE->text()));
    } else if (box == txtLCODE) {
        txtLCODE->setText(LumpSumRules::upperText(txtLCODE->text()));
        showFault(box, lumpsums::FieldServiceCode, QString());
    }
}

// A blank or non-numeric amount is listed as a fault; it is never written.
bool frmQOXLS01::checkAmount()
{
    // Returns true when the amount passes.
    const QString fault = LumpSumRules::amountFault(txtAMOUNT->text());
    showFault(txtAMOUNT, lumpsums::FieldAmount, fault);
    return fault.isEmpty();
}

void frmQOXLS01::checkCostCode(forms::TextBox* box, int group)
{
    if (vqIsSearchKey(box->text(), true) || vqIsBlank(box->text()))
        return; // a fault listed earlier stays listed
    // The box takes the formatted code, and any fault is listed under FieldCodeA plus the group
    // index.
    const lumpsums::CodeCheck check = m_rules.checkCostCode(group, box->text());
    box->setText(check.text);
    showFault(box, lumpsums::FieldCodeA + group, check.fault);
}

void frmQOXLS01::costCodeChanged(forms::TextBox* box, int group)
{
    // Only a search key typed while the entry line is active opens a search.
    if (!vqIsSearchKey(box->text(), m_entryActive))
        return;
    // The box is blanked to 15 spaces before the search, so the change this causes is not a search
    // key and opens no second search.
    box->setText(vb::Space(15));
    const QString folder = m_rules.folder();
    const qint16 company = m_rules.company();
    const QString job = m_rules.job();
    const QString name = m_rules.group(group).name;
    QString bookmark;
    switch (group) {
    case 0:
        bookmark = zulSearchCCA(folder, company, job, name, true);
        break;
    case 1:
        bookmark = zulSearchCCB(folder, company, job, name);
        break;
    default:
        bookmark = zulSearchCCC(folder, company, job, name);
        break;
    }
    // The box takes the chosen code, or the group's last choice when the search ends with nothing
    // chosen.
    box->setText(m_rules.chosenCode(group, bookmark));
    forms::SetFocus(box);
}

// ---- update -----------------------------------------------------------------------

void frmQOXLS01::cmdUpdate_Click()
{
    if (m_mode == kBlank)
        return;
    // An amount never visited (Add starts it blank) is checked here.
    checkAmount();
    // With faults listed, nothing is written; the message repeats them and focus goes to the first
    // faulted box.
    if (zqErrorBox1->HasErrors()) {
        vb::MsgBox(QStringLiteral("Errors Detected: \r\n\r\n") + zqErrorBox1->ErrorText(),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Cannot Update"));
        forms::TextBox* first = fieldById(zqErrorBox1->FirstErrorId());
        forms::SetFocus(first ? first : txtINVNO);
        return;
    }
    browse::BrowseList& l = *m_list;
    const bool adding = m_mode == QLatin1String("A");
    QString written;
    // When adding, the current bookmark is passed but not used. A failed write keeps the entry
    // open with focus on the invoice box.
    if (!m_rules.update(adding, l.strCurBookmark, boxes(), written)) {
        forms::SetFocus(txtINVNO);
        return;
    }
    // The written item becomes current, and an added item takes the row it was entered on, so the
    // refreshed page is drawn around it.
    l.strCurBookmark = written;
    if (adding)
        l.intCurRow = m_addRow;
    SetBrowseMode();
    RefreshList();
}
