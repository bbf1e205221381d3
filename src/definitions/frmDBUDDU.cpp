/*
 * Builds and drives a window that lists job sites from the DBPATHS table, lets the user tag some
 * of them, and then runs a definitions::DefinitionUpdate over the tagged sites while it shows
 * progress and an activity log. Form_Load opens the table through a DatabaseSession and feeds it
 * to the upper browse list. The tag buttons and the T key change m_run->tags, and m_rowTag mirrors
 * the tag of each visible row so that paintJobSiteRow can colour it. Begin calls
 * ProcessTaggedItems, and during the run the form serves as the RunHost: the run calls
 * runStarting, the show methods, showLogRow and yield, and finally runEnded, which loads the lower
 * list with the activity log. The flags m_logListCurrent and m_logListLoaded decide which list
 * receives keys and bar clicks.
 */
#include "definitions/frmDBUDDU.h"

#include "definitions/frmDBUPrint.h"
#include "definitions/frmDBURefresh.h"
#include "library/ErrorReporting.h"
#include "library/TextHelpers.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Text.h"

namespace {

// Prefixed to each caption written into the lists, which leaves a space between the label border
// and its text.
const QString kBlank = QStringLiteral(" ");
// The job-site table and the index it is browsed by; Form_Load, setIndex and closeJobSiteList all
// use these names.
const QString kTable = QStringLiteral("DBPATHS");
const QString kIndex = QStringLiteral("DBPATHS");

// Passed to MoveHighlight after a tag toggle so the highlight moves one row down; kKeyX binds X to
// Exit on both lists.
constexpr int kKeyDown = 40;
constexpr int kKeyX = 88;

// The tagging list's colours: tagged rows green, the tagged current row blue.
constexpr qint32 kBlack = forms::RGB(0, 0, 0);
constexpr qint32 kWhite = forms::RGB(255, 255, 255);
constexpr qint32 kYellow = forms::RGB(255, 255, 0);
constexpr qint32 kBlue = forms::RGB(0, 100, 240);
constexpr qint32 kGreen = forms::RGB(0, 240, 0);

// Job-site list.
constexpr int kNameLeft = 240;
constexpr int kNameWidth = 1875;
// Derived positions in twips: the text column starts at 240 + 1875 = 2115, and the bar starts at
// 2115 + 7590 + 45 = 9750, a 45-twip gap right of the text.
constexpr int kTextLeft = kNameLeft + kNameWidth;
constexpr int kTextWidth = 7590;
// Row r of a list sits at the list's top plus r × 270, so row 2 of the job list is at 555 + 540 =
// 1095.
constexpr int kRowTop = 555;
constexpr int kRowPitch = 270;
constexpr int kBarLeft = kTextLeft + kTextWidth + 45;

// Activity-log list.
constexpr int kAlTop = 4500;
constexpr int kAlWidths[6] = {1875, 1500, 1800, 1800, 1800, 4800};
// Left margin plus the six widths plus the same 45 gap: 240 + 13575 + 45 = 13860. It must be kept
// equal to that sum if a width in kAlWidths changes.
constexpr int kAlBarLeft = 240 + 1875 + 1500 + 1800 + 1800 + 1800 + 4800 + 45;

constexpr int kButtonTop = 6900;

// Creates element row of a browse label array as a bordered white cell exactly one row pitch high,
// so cell height equals the spacing between rows.
forms::Label* rowLabel(QWidget* parent, browse::LabelArray& array, int row, const QString& name,
                       int left, int top, int width)
{
    forms::Label* l = array.create(row, parent, name);
    l->setBorderStyle(1);
    l->setAutoFillBackground(true);
    forms::setBackColor(l, forms::vbWhite);
    forms::Move(l, left, top, width, kRowPitch);
    return l;
}

// Column heading on a grey background, 255 twips high, placed above a column of row cells of the
// same width.
forms::Label* heading(QWidget* parent, const QString& name, const QString& caption, int left,
                      int top, int width)
{
    auto* l = new forms::Label(parent, name, caption);
    l->setAutoFillBackground(true);
    forms::setBackColor(l, forms::RGB(224, 224, 224));
    forms::Move(l, left, top, width, 255);
    return l;
}

} // namespace

// Lays out every control in twips once, then wires both browse lists and all button handlers;
// Form_Load redoes the per-opening data state.
frmDBUDDU::frmDBUDDU(QWidget* parent) : browse::BrowseWindow(parent)
{
    setObjectName(QStringLiteral("frmDBUDDU"));
    setWindowTitle(QStringLiteral("Database Definition Update Utility"));
    setClientSize(14400, 7500);
    setBorderStyle(forms::vbFixedSingle);
    setMaxButton(false);

    // ---- the job sites ----------------------------------------------------------
    forms::Move(hsbMAIN, kBarLeft + 300, 60, 30, 30);
    lblHJOBSITES =
        new forms::Label(this, QStringLiteral("lblHJOBSITES"), QStringLiteral("Job Sites"));
    forms::Move(lblHJOBSITES, kNameLeft, 60, 3000, 240);
    lblHPATHNAME = heading(this, QStringLiteral("lblHPATHNAME"), QStringLiteral("Job Site"),
                           kNameLeft, 300, kNameWidth);
    lblHPATHTEXT =
        heading(this, QStringLiteral("lblHPATHTEXT"), QStringLiteral(" Location of Database Files"),
                kTextLeft, 300, kTextWidth);
    // Builds kLastRow + 1 rows, matching o.rows below, and each row has a name cell and a folder
    // cell.
    for (int r = 0; r <= kLastRow; ++r) {
        const int top = kRowTop + r * kRowPitch;
        rowLabel(this, lblPATHNAME, r, QStringLiteral("lblPATHNAME"), kNameLeft, top, kNameWidth);
        rowLabel(this, lblPATHTEXT, r, QStringLiteral("lblPATHTEXT"), kTextLeft, top, kTextWidth);
    }
    {
        // Seven button tops for the job list's bar; the step after the fourth top is 540 rather
        // than the 270 row pitch.
        const int tops[7] = {555, 825, 1095, 1365, 1905, 2175, 2445};
        placeBar(kBarLeft, 255, tops, 270, 540);
    }

    // ---- instructions ---------------------------------------------------------
    fraInstructions =
        new forms::Frame(this, QStringLiteral("fraInstructions"), QStringLiteral("Instructions"));
    forms::Move(fraInstructions, 10380, 240, 3900, 2475);
    lblInstructions1 = new forms::Label(
        fraInstructions, QStringLiteral("lblInstructions1"),
        QStringLiteral("Tag the Job Sites you wish to update. Click on Begin to "
                       "update the databases located in the selected Job Sites. "));
    lblInstructions2 = new forms::Label(
        fraInstructions, QStringLiteral("lblInstructions2"),
        QStringLiteral("To tag a Job Site, Click on the Tag Button or press \"T\". "
                       "To untag an item move to the item and re-tag."));
    Label2 = new forms::Label(
        fraInstructions, QStringLiteral("Label2"),
        QStringLiteral("If you have only one site then just click on the Begin button."));
    // Each instruction label is 690 high and the next one starts 720 lower, which leaves a 30-twip
    // gap: tops 300, 1020 and 1740.
    int top = 300;
    for (forms::Label* l : {lblInstructions1, lblInstructions2, Label2}) {
        l->setWordWrap(true);
        forms::Move(l, 120, top, 3660, 690);
        top += 720;
    }

    // ---- now processing ---------------------------------------------------------
    fraNOWPROCESSING = new forms::Frame(this, QStringLiteral("fraNOWPROCESSING"),
                                        QStringLiteral("Now Processing"));
    forms::Move(fraNOWPROCESSING, 120, 2850, 14160, 1020);
    lblNPPATHNAME = new forms::Label(fraNOWPROCESSING, QStringLiteral("lblNPPATHNAME"));
    forms::Move(lblNPPATHNAME, 120, 270, 2400, 255);
    lblNPPATHTEXT = new forms::Label(fraNOWPROCESSING, QStringLiteral("lblNPPATHTEXT"));
    forms::Move(lblNPPATHTEXT, 2640, 270, 11400, 255);
    lblNPDBNAME = new forms::Label(fraNOWPROCESSING, QStringLiteral("lblNPDBNAME"));
    forms::Move(lblNPDBNAME, 120, 600, 2400, 255);
    lblNP2 = new forms::Label(fraNOWPROCESSING, QStringLiteral("lblNP2"));
    forms::Move(lblNP2, 2640, 600, 3000, 255);
    lblNP3 = new forms::Label(fraNOWPROCESSING, QStringLiteral("lblNP3"));
    lblNP4 = new forms::Label(fraNOWPROCESSING, QStringLiteral("lblNP4"));
    lblNP5 = new forms::Label(fraNOWPROCESSING, QStringLiteral("lblNP5"));
    lblNP6 = new forms::Label(fraNOWPROCESSING, QStringLiteral("lblNP6"));
    lblNP3->setCaption(QStringLiteral("Record:"));
    lblNP5->setCaption(QStringLiteral("of"));
    // The four labels read "Record: n of m" from left to right, 2100 apart from 5760; lblNP4 takes
    // the number from showRecordNumber and lblNP6 takes the count from showRecordCount.
    int left = 5760;
    for (forms::Label* l : {lblNP3, lblNP4, lblNP5, lblNP6}) {
        forms::Move(l, left, 600, 2000, 255);
        left += 2100;
    }

    // ---- the activity log -------------------------------------------------------
    m_alBar =
        browse::BrowseBar::create(this, QStringLiteral("cmdALB"), QStringLiteral("hsbALMAIN"));
    // Binds the log bar's controls to the named members so the rest of the form can address them
    // directly.
    m_alBar.nameMembers(cmdALBHOME, cmdALBPGUP, cmdALBUPARROW, cmdALBACTION, cmdALBDNARROW,
                        cmdALBPGDN, cmdALBEND, hsbALMAIN);
    forms::Move(hsbALMAIN, kAlBarLeft + 60, 3960, 30, 30);
    lblHHActivityLog =
        new forms::Label(this, QStringLiteral("lblHHActivityLog"), QStringLiteral("Activity Log"));
    forms::Move(lblHHActivityLog, 240, 3960, 3000, 240);
    const QString headNames[6] = {QStringLiteral("lblHALPATHNAME"), QStringLiteral("lblHDBNAME"),
                                  QStringLiteral("lblHTABLENAME"),  QStringLiteral("lblHINDEXNAME"),
                                  QStringLiteral("lblHFIELDNAME"),  QStringLiteral("lblHACTION")};
    const QString heads[6] = {QStringLiteral("Job Site"), QStringLiteral("Database"),
                              QStringLiteral("Table"),    QStringLiteral("Index"),
                              QStringLiteral("Field"),    QStringLiteral("Action")};
    // Pointers to the members let the loop below assign each heading and fill each column array,
    // indexed in step with headNames, heads and columnNames.
    forms::Label** headLabels[6] = {&lblHALPATHNAME, &lblHDBNAME,    &lblHTABLENAME,
                                    &lblHINDEXNAME,  &lblHFIELDNAME, &lblHACTION};
    browse::LabelArray* columns[6] = {&lblALPATHNAME, &lblDBNAME,    &lblTABLENAME,
                                      &lblINDEXNAME,  &lblFIELDNAME, &lblACTION};
    const QString columnNames[6] = {QStringLiteral("lblALPATHNAME"), QStringLiteral("lblDBNAME"),
                                    QStringLiteral("lblTABLENAME"),  QStringLiteral("lblINDEXNAME"),
                                    QStringLiteral("lblFIELDNAME"),  QStringLiteral("lblACTION")};
    // Each column's left edge is the running sum of the earlier widths; for example, the Table
    // column starts at 240 + 1875 + 1500 = 3615.
    left = 240;
    for (int c = 0; c < 6; ++c) {
        *headLabels[c] = heading(this, headNames[c], heads[c], left, 4230, kAlWidths[c]);
        for (int r = 0; r <= kLastRow; ++r)
            rowLabel(this, *columns[c], r, columnNames[c], left, kAlTop + r * kRowPitch,
                     kAlWidths[c]);
        left += kAlWidths[c];
    }
    {
        const int tops[7] = {4500, 4770, 5040, 5310, 5850, 6120, 6390};
        m_alBar.place(kAlBarLeft, 255, tops, 270, 540);
    }

    // ---- buttons ----------------------------------------------------------------
    ckbUpdateUAI = new forms::CheckBox(this, QStringLiteral("ckbUpdateUAI"),
                                       QStringLiteral("Update User Access Items?"));
    ckbUpdateUAI->setToolTip(
        QStringLiteral("Check This Box to Update ZULNET with Latest List of User Access Items"));
    forms::Move(ckbUpdateUAI, 240, kButtonTop, 3000, 375);
    cmdRefresh = new forms::CommandButton(this, QStringLiteral("cmdRefresh"),
                                          QStringLiteral("Refresh &Database Definition Table"));
    forms::Move(cmdRefresh, 3300, kButtonTop, 2700, 375);
    cmdPrint = new forms::CommandButton(this, QStringLiteral("cmdPrint"),
                                        QStringLiteral("&Print Activity Log"));
    cmdPrint->setToolTip(QStringLiteral("Print DB Definition Update Activity"));
    forms::Move(cmdPrint, 6090, kButtonTop, 1900, 375);
    cmdTAGEM = new forms::CommandButton(this, QStringLiteral("cmdTAGEM"), QStringLiteral("&Tag"));
    cmdTAGEM->setToolTip(QStringLiteral("Tag/Untag a Job Site"));
    forms::Move(cmdTAGEM, 8080, kButtonTop, 1000, 375);
    cmdTAGALL =
        new forms::CommandButton(this, QStringLiteral("cmdTAGALL"), QStringLiteral("Tag &All"));
    cmdTAGALL->setToolTip(QStringLiteral("Tag All Items"));
    forms::Move(cmdTAGALL, 9170, kButtonTop, 1000, 375);
    cmdClearTags = new forms::CommandButton(this, QStringLiteral("cmdClearTags"),
                                            QStringLiteral("&Clear Tags"));
    cmdClearTags->setToolTip(QStringLiteral("Untag All Items"));
    forms::Move(cmdClearTags, 10260, kButtonTop, 1200, 375);
    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Begin"));
    forms::Move(cmdCancel, 11550, kButtonTop, 1200, 375);
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    forms::Move(cmdExit, 12840, kButtonTop, 1200, 375);
    // Makes Escape act as Exit.
    setCancelButton(cmdExit);
    setTabOrder({hsbMAIN, hsbALMAIN, ckbUpdateUAI, cmdCancel, cmdExit});

    // ---- the two lists ----------------------------------------------------------
    browse::BrowseOptions o;
    o.rows = kLastRow + 1;
    o.marks = browse::BrowseMarks::text(QStringLiteral("End of List"),
                                        QStringLiteral("List is Empty"), 1);
    o.highlightEmptyList = false;
    o.blankTestColumn = 0;
    o.clickOnCurrent = browse::ClickOnCurrent::Nothing;
    o.clickFocusesHolder = false;
    o.shiftMovesColors = true;
    // The job-site list draws on the two label arrays, and its record-to-row step below also
    // caches whether the record is tagged.
    makeList({&lblPATHNAME, &lblPATHTEXT}, nullptr, o);
    // A row keeps the site's tag only if the run's tag list holds it; any other record leaves 0,
    // which paintJobSiteRow reads as untagged. Every ShowPage therefore resyncs m_rowTag from
    // m_run->tags.
    m_list->showRecordInRow = [this](int row) {
        const definitions::JobSite s = definitions::readJobSite(m_list->recordset());
        lblPATHNAME(row)->setText(kBlank + s.name);
        lblPATHTEXT(row)->setText(kBlank + s.folder);
        m_rowTag[static_cast<size_t>(row)] =
            m_run->tags.holds(s.tag) ? static_cast<qint16>(s.tag) : 0;
    };
    m_list->rowPainted = [this](int row, bool highlighted) { paintJobSiteRow(row, highlighted); };
    // Keeps m_rowTag aligned with the rows when the list scrolls by one row. Up turns {a, b, c, d}
    // into {b, c, d, a} and down turns it into {d, a, b, c}; the value that wraps into the exposed
    // row stands until showRecordInRow writes that row.
    m_list->rowsShifted = [this](bool up) {
        if (up)
            std::rotate(m_rowTag.begin(), m_rowTag.begin() + 1, m_rowTag.end());
        else
            std::rotate(m_rowTag.rbegin(), m_rowTag.rbegin() + 1, m_rowTag.rend());
    };
    // T toggles the current site's tag and X closes the window; the log list gets its own X
    // handler below.
    setOwnKeys({{'T', [this] { cmdTAGEM_Click(); }}, {kKeyX, [this] { cmdExit_Click(); }}});
    selectRowsOnClick({&lblPATHNAME, &lblPATHTEXT});

    // The log list has its own cell grid and BrowseList, built here instead of through makeList,
    // and it stays without a source until runEnded gives it the run's activity log.
    m_alCells = std::make_unique<browse::BrowseLabels>(std::vector<const browse::LabelArray*>{
        &lblALPATHNAME, &lblDBNAME, &lblTABLENAME, &lblINDEXNAME, &lblFIELDNAME, &lblACTION});
    browse::BrowseOptions a;
    a.rows = kLastRow + 1;
    a.marks = browse::BrowseMarks::text(QStringLiteral("End of List"),
                                        QStringLiteral("List is Empty"), 1);
    a.clickOnCurrent = browse::ClickOnCurrent::Nothing;
    m_alList = std::make_unique<browse::BrowseList>(*m_alCells, a);
    // Writes the six log fields of the current record into the given row, each prefixed with
    // kBlank.
    m_alList->showRecordInRow = [this](int row) {
        dao::Recordset& rs = m_alList->recordset();
        const QString fields[6] = {QStringLiteral("PATHNAME"),  QStringLiteral("DBNAME"),
                                   QStringLiteral("TABLENAME"), QStringLiteral("INDEXNAME"),
                                   QStringLiteral("FIELDNAME"), QStringLiteral("Action")};
        for (int c = 0; c < 6; ++c)
            m_alCells->setCaption(row, c, kBlank + fieldText(rs, fields[c]));
    };
    m_alList->focusHolder = [this] { forms::SetFocus(hsbALMAIN); };
    // Returning true marks X as handled; any other key is left to the list.
    m_alList->ownKey = [this](int& keyCode, int) {
        if (keyCode == kKeyX) {
            cmdExit_Click();
            return true;
        }
        return false;
    };
    // The log list's bar works once the list holds the run's log.
    const std::pair<forms::CommandButton*, int> alKeys[] = {
        {cmdALBHOME, browse::KeyHome},     {cmdALBPGUP, browse::KeyPageUp},
        {cmdALBUPARROW, browse::KeyUp},    {cmdALBDNARROW, browse::KeyDown},
        {cmdALBPGDN, browse::KeyPageDown}, {cmdALBEND, browse::KeyEnd}};
    // Binds each arrow and paging button to the browse key code that matches it.
    for (const auto& [button, code] : alKeys)
        onClick(button, [this, code = code] { alButton(code); });

    onClick(cmdTAGEM, [this] { cmdTAGEM_Click(); });
    onClick(cmdTAGALL, [this] { cmdTAGALL_Click(); });
    onClick(cmdClearTags, [this] { cmdClearTags_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
    onClick(cmdPrint, [this] { cmdPrint_Click(); });
    onClick(cmdRefresh, [this] { cmdRefresh_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });

    // Created here as well so the run object exists from construction onward; Form_Load replaces
    // it on every opening.
    m_run =
        std::make_unique<definitions::DefinitionUpdate>(static_cast<definitions::RunHost&>(*this));
}

frmDBUDDU::~frmDBUDDU()
{
    // Drops the list sources, the recordset and the session, and closes the run's definitions.
    release();
}

// ---- load and unload --------------------------------------------------------------

void frmDBUDDU::Form_Load()
{
    // Key preview lets Form_KeyDown see keys before the focused control does, which is how both
    // lists receive their keys.
    setKeyPreview(true);
    // Every opening starts with an empty tag list and one run to spend.
    m_run =
        std::make_unique<definitions::DefinitionUpdate>(static_cast<definitions::RunHost&>(*this));
    // Decides whether the Refresh button shows; the flag is also copied into the run at Begin.
    bolDeveloper = definitions::developerMachine();
    cmdRefresh->setVisible(bolDeveloper);
    // Resets what an earlier run left: the Begin caption, the hidden progress frame, the job list
    // taking keys, no log, and cleared row tags.
    cmdCancel->setCaption(QStringLiteral("&Begin"));
    setCancelButton(cmdExit);
    fraNOWPROCESSING->setVisible(false);
    bolLoaded = false;
    m_logListCurrent = false;
    m_logListLoaded = false;
    m_rowTag.fill(0);
    // Order matters: first the session and table, then the run's definitions, then the index,
    // before the list takes the recordset with that index and loads. bolLoaded turns true only if
    // all of these succeed, and every handler returns early while it is false.
    try {
        m_session = std::make_unique<DatabaseSession>(QStringLiteral("wksPATH"),
                                                      QStringLiteral("DBPATHS.mdb"));
        m_rs = m_session->openTable(kTable);
        m_run->openDefinitions();
        m_rs.setIndex(kIndex);
        m_list->setSource(m_rs, kIndex);
        m_list->LoadList();
        bolLoaded = true;
    } catch (...) {
        // Any failure drops whatever was opened and hands the failure to listLoadFailed, with
        // cmdExit passed.
        release();
        listLoadFailed(cmdExit);
    }
}

void frmDBUDDU::Form_Activate()
{
    focusCurrentList();
}

// The unload is never cancelled; releasing the data and clearing bolLoaded keeps later handlers
// from touching it.
void frmDBUDDU::Form_Unload(bool& cancel)
{
    (void)cancel;
    release();
    bolLoaded = false;
}

// Detaches both lists from their recordsets before the recordset and session are dropped, then
// closes the run's definitions. The destructor and Form_Unload call it, and Form_Load calls it
// when loading fails.
void frmDBUDDU::release()
{
    releaseList();
    if (m_alList)
        m_alList->setSource(dao::Recordset(), QString());
    m_rs = dao::Recordset();
    m_session.reset();
    if (m_run)
        m_run->closeDefinitions();
}

void frmDBUDDU::focusCurrentList()
{
    // hsbMAIN and hsbALMAIN hold focus for the two lists, and m_logListCurrent picks between them.
    forms::SetFocus(m_logListCurrent ? hsbALMAIN : hsbMAIN);
}

void frmDBUDDU::reportError(const QString& procedure)
{
    // Called from the catch blocks below; it reports the caught error's number and description
    // under "frmDBUDDU <procedure>".
    const CaughtError e = vqCaughtError();
    vqErrorMessage(QStringLiteral("frmDBUDDU ") + procedure, QString::number(e.number),
                   e.description, false);
}

// ---- keys and the job-site list -------------------------------------------------------

void frmDBUDDU::Form_KeyDown(int& keyCode, int shift)
{
    // Keys go three ways: before the run, all go to the job list; after runEnded, all go to the
    // log list; in between, only X is acted on, and it is consumed by setting keyCode to 0.
    if (!bolLoaded)
        return;
    if (!m_logListCurrent) {
        m_list->HandleBrowseKey(keyCode, shift);
    } else if (m_logListLoaded) {
        m_alList->HandleBrowseKey(keyCode, shift);
    } else if (keyCode == kKeyX) {
        // The log list waits for the run's end; its X still asks to close.
        keyCode = 0;
        cmdExit_Click();
    }
}

void frmDBUDDU::paintJobSiteRow(int row, bool highlighted)
{
    // A row counts as tagged only if its cached tag is nonzero and it shows a record, so
    // end-of-list and empty rows never turn green. Highlighted and tagged gives white on blue,
    // highlighted and untagged gives black on yellow, tagged alone gives black on green, and
    // anything else is black on white.
    const bool tagged = m_rowTag[static_cast<size_t>(row)] != 0 && m_list->rowShowsRecord(row);
    qint32 fore = kBlack;
    qint32 back = kWhite;
    if (highlighted)
        tagged ? (fore = kWhite, back = kBlue) : (back = kYellow);
    else if (tagged)
        back = kGreen;
    for (forms::Label* l : {lblPATHNAME(row), lblPATHTEXT(row)}) {
        forms::setForeColor(l, fore);
        forms::setBackColor(l, back);
    }
}

void frmDBUDDU::cmdTAGEM_Click()
{
    // Tagging closes once runStarting switches to the log list.
    if (!bolLoaded || m_logListCurrent)
        return;
    browse::BrowseList& l = *m_list;
    // A blank bookmark means there is no current record, as in an empty list, so only focus is
    // restored.
    if (vqIsBlank(l.strCurBookmark)) {
        forms::SetFocus(hsbMAIN);
        return;
    }
    try {
        // Moves m_rs onto the highlighted record so that readJobSite reads that site and not
        // wherever the recordset last stood.
        l.positionOn(l.strCurBookmark);
        const definitions::JobSite site = definitions::readJobSite(m_rs);
        // Only Untagged and Tagged change the row cache; Full and Refused leave it as it is and
        // show a message. The highlight then moves down a row in every case, so repeated T presses
        // work down the list.
        switch (m_run->tags.toggle(site)) {
        case definitions::TagList::Result::Untagged:
            m_rowTag[static_cast<size_t>(l.intCurRow)] = 0;
            break;
        case definitions::TagList::Result::Tagged:
            m_rowTag[static_cast<size_t>(l.intCurRow)] = static_cast<qint16>(site.tag);
            break;
        case definitions::TagList::Result::Full:
            definitions::showTagListFull();
            break;
        case definitions::TagList::Result::Refused:
            definitions::showTagRefused(site);
            break;
        }
        l.MoveHighlight(kKeyDown);
    } catch (...) {
        reportError(QStringLiteral("cmdTAGEM_Click"));
    }
    forms::SetFocus(hsbMAIN);
}

void frmDBUDDU::cmdTAGALL_Click()
{
    if (!bolLoaded || m_logListCurrent)
        return;
    try {
        // tagAll works over the whole recordset; ShowPage then redraws the page, and
        // showRecordInRow refreshes m_rowTag from the new tags.
        if (m_rs.RecordCount() > 0) {
            definitions::tagAll(m_run->tags, m_rs);
            m_list->ShowPage();
        }
    } catch (...) {
        reportError(QStringLiteral("cmdTAGALL_Click"));
    }
    forms::SetFocus(hsbMAIN);
}

void frmDBUDDU::cmdClearTags_Click()
{
    if (!bolLoaded || m_logListCurrent)
        return;
    try {
        // Clears both the run's tag list and the row cache, then redraws; with no records nothing
        // changes.
        if (m_rs.RecordCount() > 0) {
            m_run->tags.clear();
            m_rowTag.fill(0);
            m_list->ShowPage();
        }
    } catch (...) {
        reportError(QStringLiteral("cmdClearTags_Click"));
    }
    forms::SetFocus(hsbMAIN);
}

// ---- the run ----------------------------------------------------------------------

void frmDBUDDU::cmdCancel_Click()
{
    // One button both starts and cancels: while the run is in progress, a second click delivered
    // through yield's DoEvents reaches the running() branch and asks the run to stop.
    if (!bolLoaded)
        return;
    // Hides Cancel, shows Exit again and moves focus to the log bar if it is enabled.
    auto afterClick = [this] {
        cmdCancel->setVisible(false);
        cmdExit->setVisible(true);
        if (hsbALMAIN->isEnabled())
            forms::SetFocus(hsbALMAIN);
    };
    if (m_run->running()) {
        m_run->cancel();
        afterClick();
        return;
    }
    // After a run has finished, Begin does nothing; another run needs the form reopened, since
    // Form_Load makes a fresh DefinitionUpdate.
    if (m_run->started())
        return;
    // If the guard cannot be entered, no run starts.
    forms::BusyGuard busy(*this);
    if (!busy.entered())
        return;
    // The run reads these form values, so they are copied in just before it starts; the run takes
    // place inside this call.
    m_run->strMODULEID = strMODULEID;
    m_run->strUSERPATH = strUSERPATH;
    m_run->bolDeveloper = bolDeveloper;
    m_run->ProcessTaggedItems();
    // Inside the guard: a close asked for during the run happens after this.
    afterClick();
}

void frmDBUDDU::cmdPrint_Click()
{
    // The report opens modally and only while no run is in progress.
    if (!bolLoaded || m_run->running())
        return;
    frmDBUPrint report;
    report.Show(forms::vbModal);
}

void frmDBUDDU::cmdRefresh_Click()
{
    // Refresh is open only on developer machines and when no run is in progress; it gets the
    // form's data path.
    if (!bolLoaded || !bolDeveloper || m_run->running())
        return;
    frmDBURefresh refresh;
    refresh.strDATAPATH = strDATAPATH;
    refresh.Show(forms::vbModal);
}

void frmDBUDDU::cmdExit_Click()
{
    Unload();
}

void frmDBUDDU::alButton(int keyCode)
{
    // Bar presses count only after runEnded has loaded the log list.
    if (!bolLoaded || !m_logListCurrent || !m_logListLoaded)
        return;
    m_alList->pressButton(keyCode);
}

// Called by the run as it begins: it freezes the job list by removing its highlight, hiding its
// bar and disabling hsbMAIN, and hides every button except Begin, which now reads Cancel. Setting
// m_logListCurrent routes keys to the log side.
void frmDBUDDU::runStarting()
{
    m_list->UnhighlightRow(m_list->intCurRow);
    fraNOWPROCESSING->setVisible(true);
    // The record counters stay hidden until the run calls showRecordLabels(true).
    for (forms::Label* l : {lblNP3, lblNP4, lblNP5, lblNP6})
        l->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(cmdExit), static_cast<QWidget*>(cmdTAGEM),
                       static_cast<QWidget*>(cmdTAGALL), static_cast<QWidget*>(cmdClearTags),
                       static_cast<QWidget*>(cmdRefresh), static_cast<QWidget*>(cmdPrint)})
        w->setVisible(false);
    for (forms::CommandButton* b : m_bar.buttons())
        b->setVisible(false);
    hsbMAIN->setEnabled(false);
    m_logListCurrent = true;
    // showLogRow will write the live log from row 0.
    m_nextLogRow = 0;
    cmdCancel->setCaption(QStringLiteral("&Cancel"));
    forms::SetFocus(hsbALMAIN);
}

std::optional<definitions::JobSite> frmDBUDDU::currentJobSite()
{
    // Returns nothing when the list has no current record; otherwise it leaves m_rs positioned on
    // that record as a side effect.
    if (vqIsBlank(m_list->strCurBookmark))
        return std::nullopt;
    m_list->positionOn(m_list->strCurBookmark);
    return definitions::readJobSite(m_rs);
}

void frmDBUDDU::currentJobSiteTagged(qint16 tag)
{
    // Updates the cache, then re-highlights so the current row repaints in its tagged colour.
    m_rowTag[static_cast<size_t>(m_list->intCurRow)] = tag;
    m_list->HighlightRow(m_list->intCurRow);
}

void frmDBUDDU::closeJobSiteList()
{
    // The list drops the recordset before the recordset is closed.
    m_list->setSource(dao::Recordset(), kIndex);
    m_rs.Close();
}

void frmDBUDDU::showJobSite(const QString& name, const QString& folder)
{
    lblNPPATHNAME->setText(name);
    lblNPPATHTEXT->setText(folder);
    // repaint draws at once instead of waiting for the event loop, which the run reaches only
    // through yield.
    lblNPPATHNAME->repaint();
    lblNPPATHTEXT->repaint();
}

void frmDBUDDU::showFolder(const QString& folder)
{
    lblNPPATHTEXT->setText(folder);
    lblNPPATHTEXT->repaint();
}

void frmDBUDDU::showDatabase(const QString& name)
{
    lblNPDBNAME->setText(name);
    lblNPDBNAME->repaint();
}

void frmDBUDDU::showTable(const QString& name)
{
    lblNP2->setText(name);
    lblNP2->repaint();
}

void frmDBUDDU::showRecordLabels(bool visible)
{
    for (forms::Label* l : {lblNP3, lblNP4, lblNP5, lblNP6})
        l->setVisible(visible);
}

void frmDBUDDU::showRecordCount(qint32 count)
{
    lblNP6->setText(QString::number(count));
    lblNP6->repaint();
}

void frmDBUDDU::showRecordNumber(const QString& number)
{
    lblNP4->setText(number);
    lblNP4->repaint();
}

void frmDBUDDU::showEndTexts(const QString& line1, const QString& line2)
{
    // Blanks the database and table lines and reuses the two site labels for closing messages;
    // unlike the other show methods, it does not repaint.
    lblNPDBNAME->setText(kBlank);
    lblNP2->setText(kBlank);
    lblNPPATHNAME->setText(line1);
    lblNPPATHTEXT->setText(line2);
}

void frmDBUDDU::showLogRow(const definitions::LogRow& row)
{
    // The log fills downward from row 0; once row kLastRow is used, each new entry shifts the rows
    // up and lands in the last row, so the newest kLastRow + 1 entries stay visible. Rows are
    // written straight to the labels because the log list has no source yet.
    if (m_nextLogRow > kLastRow) {
        m_alList->ShiftRowsUp();
        m_nextLogRow = kLastRow;
    }
    const int r = m_nextLogRow;
    lblALPATHNAME(r)->setText(row.pathName);
    lblDBNAME(r)->setText(row.dbName);
    lblTABLENAME(r)->setText(row.tableName);
    lblINDEXNAME(r)->setText(row.indexName);
    lblFIELDNAME(r)->setText(row.fieldName);
    lblACTION(r)->setText(row.action);
    ++m_nextLogRow;
}

void frmDBUDDU::yield()
{
    forms::DoEvents();
    // A close asked for meanwhile acts as Cancel; it is carried out when the
    // run has returned.
    if (unloadPending())
        m_run->cancel();
}

bool frmDBUDDU::continueOnError(const QString& procedure, int number, const QString& description)
{
    // Passes the error number as text; the answer decides whether the run carries on.
    return vqContinueOnError(procedure, QString::number(number), description);
}

void frmDBUDDU::closeWindow()
{
    Unload();
}

bool frmDBUDDU::updateUserAccessItems()
{
    // True only for the checked state of the box.
    return ckbUpdateUAI->Value() == forms::vbChecked;
}

void frmDBUDDU::runEnded()
{
    // Replaces the rows written live by showLogRow with the run's activity log as a browsable
    // list; setting m_logListLoaded opens that list to keys and bar buttons, and Print shows
    // again.
    m_alList->setSource(m_run->activityLog(), QString());
    m_alList->LoadList();
    m_logListLoaded = true;
    cmdPrint->setVisible(true);
}
