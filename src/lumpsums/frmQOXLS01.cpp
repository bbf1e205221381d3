#include "lumpsums/frmQOXLS01.h"

#include "library/CoJobCheck.h"
#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/SearchWindow.h"
#include "library/StandardSearches.h"
#include "library/SuiteLookups.h"
#include "library/TextHelpers.h"
#include "lumpsums/frmQOXLS02.h"
#include "platform/controls/zqCoJobNumber.h"
#include "platform/controls/zqErrorBox.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

using lumpsums::LumpSumItem;

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kTable = QStringLiteral("LUMPSUM");
const QString kIndex = QStringLiteral("LUMPSUM");
const QString kNotFound = QStringLiteral("??????????");

const qint32 kGrey = forms::RGB(0xC0, 0xC0, 0xC0);
const qint32 kLightGrey = forms::RGB(0xE0, 0xE0, 0xE0);
const qint32 kFieldColour = forms::RGB(0xC0, 0xFF, 0xFF);
const qint32 kErrorColour = forms::RGB(0xFF, 0x80, 0x80);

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

const char* const kGroupTables[3] = {"CCALIST", "CCBLIST", "CCCLIST"};
const char* const kGroupFields[3] = {"COSTCODEA", "COSTCODEB", "COSTCODEC"};
const char* const kGroupLetters[3] = {"A", "B", "C"};

QString textOf(const dao::Field& f)
{
    return vb::CStr(vqNullCheck(f));
}

} // namespace

// The job site's databases: its MAIN.mdb and the workstation's user settings.
struct frmQOXLS01::SiteDatabases
{
    std::unique_ptr<DatabaseSession> main; // wksMAIN
    std::unique_ptr<DatabaseSession> user; // wksUSER
    dao::Recordset colist, joblist, groups[3], settings;

    ~SiteDatabases()
    {
        for (dao::Recordset* rs :
             {&colist, &joblist, &groups[0], &groups[1], &groups[2], &settings})
            *rs = dao::Recordset();
        main.reset();
        user.reset();
    }
};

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
    for (int r = 0; r <= kLastRow; ++r) {
        const int top = kRowTop + r * kRowPitch;
        forms::Label* marker = lblRowStart.create(r, this, QStringLiteral("lblRowStart"));
        marker->setAlignment(forms::vbCenter);
        marker->setBorderStyle(1);
        marker->setAutoFillBackground(true);
        forms::setBackColor(marker, kLightGrey);
        forms::setFont(marker, browse::MarkerFontCurrent, 12);
        forms::Move(marker, 240, top, 210, kRowHeight);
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
    setTabOrder({hsbMAIN, txtINVNO, txtDESC, txtCOSTCODEA, txtCOSTCODEB, txtCOSTCODEC, txtAMOUNT,
                 txtUOM, txtFDATE, txtLCODE, cmdUpdate, cmdExit, zqCoJobNumber1});
    setCancelButton(cmdExit);

    browse::BrowseOptions o;
    o.rows = kLastRow + 1;
    o.marks = browse::BrowseMarks::markerColumn();
    o.blankTestColumn = 0; // a row whose invoice number is blank takes no click
    o.clickOnCurrent = browse::ClickOnCurrent::Action;
    const std::vector<const browse::LabelArray*> columns(std::begin(cells), std::end(cells));
    makeList(columns, &lblRowStart, o);
    m_list->showRecordInRow = [this](int row) { showItem(row); };
    m_list->rowPainted = [this](int row, bool highlighted) { showTextDate(row, highlighted); };
    addOrEdit([this] { cmdAdd_Click(); }, [this] { cmdEdit_Click(); });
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
        onGotFocus(box, [box] { vqSelectAll(box); });
        // The date box takes "=", "+" and "-" as characters: no date keys here.
        onKeyPress(box, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
        onLostFocus(box, [this, box] { checkField(box); });
    }
    onChange(txtCOSTCODEA, [this] { costCodeChanged(txtCOSTCODEA, 0); });
    onChange(txtCOSTCODEB, [this] { costCodeChanged(txtCOSTCODEB, 1); });
    onChange(txtCOSTCODEC, [this] { costCodeChanged(txtCOSTCODEC, 2); });
}

frmQOXLS01::~frmQOXLS01()
{
    release();
}

// ---- load and unload --------------------------------------------------------------

void frmQOXLS01::Form_Load()
{
    bolQOXOpen = false;
    bolSiteOpen = false;
    m_entryActive = false;
    setKeyPreview(true);
    try {
        m_qox = std::make_unique<DatabaseSession>(
            QStringLiteral("wksQOX"), vqDatabasePath(strDATAPATH, QStringLiteral("ZULQOX.MDB")));
        m_settings = m_qox->openTable(QStringLiteral("QOXSETTINGS"));
        m_rs = m_qox->openTable(kTable, kIndex);
        m_paths = std::make_unique<DatabaseSession>(QStringLiteral("wksDBPATHS"),
                                                    QStringLiteral("DBPATHS.MDB"));
        m_dbPaths = m_paths->openTable(QStringLiteral("DBPATHS"));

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
        m_defaultUnit = QStringLiteral("EA");

        // No row yet: the field-read message, and the window opens on no job site.
        m_pathTag = vb::CInt(vqNullCheck(m_settings.Fields(QStringLiteral("PATHTAG"))));
        OpenJobSite();
        LoadCoJob();
    } catch (...) {
        release();
        listLoadFailed(cmdExit);
    }
}

// Back from another window: browsing goes on from the focus holder.
void frmQOXLS01::Form_Activate()
{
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

void frmQOXLS01::releaseSite()
{
    m_site.reset();
    bolSiteOpen = false;
}

void frmQOXLS01::release()
{
    releaseList();
    releaseSite();
    m_settings = dao::Recordset();
    m_rs = dao::Recordset();
    m_dbPaths = dao::Recordset();
    m_qox.reset();
    m_paths.reset();
    bolQOXOpen = false;
}

// ---- the job site and the pair ----------------------------------------------------

std::unique_ptr<frmQOXLS01::SiteDatabases> frmQOXLS01::openSiteDatabases(const QString& folder)
{
    auto s = std::make_unique<SiteDatabases>();
    s->main = std::make_unique<DatabaseSession>(QStringLiteral("wksMAIN"),
                                                vqDatabasePath(folder, QStringLiteral("MAIN.MDB")));
    s->colist = s->main->openTable(QStringLiteral("COLIST"));
    s->joblist = s->main->openTable(QStringLiteral("JOBLIST"));
    for (int g = 0; g < 3; ++g)
        s->groups[g] = s->main->openTable(QString::fromLatin1(kGroupTables[g]));
    s->user = std::make_unique<DatabaseSession>(QStringLiteral("wksUSER"),
                                                QStringLiteral("C:\\ZULUSER\\ZULUSER.MDB"));
    s->settings = s->user->openTable(QStringLiteral("BOQSETTINGS"));
    return s;
}

// The job site of the window's tag: its name, databases, pair and week end.
// A tag that names no job site, or one without a folder, opens nothing.
void frmQOXLS01::OpenJobSite()
{
    if (m_pathTag == 0) {
        lblPATHNAME->setCaption(QStringLiteral("Undefined"));
        m_folder = vb::Space(10);
        return;
    }
    lblPATHNAME->setCaption(kNotFound);
    const std::optional<lumpsums::JobSite> site = lumpsums::findJobSite(m_dbPaths, m_pathTag);
    if (!site || vqIsBlank(site->folder))
        return;
    releaseSite();
    useJobSite(*site, openSiteDatabases(site->folder));
}

void frmQOXLS01::useJobSite(const lumpsums::JobSite& site, std::unique_ptr<SiteDatabases> databases)
{
    releaseSite();
    m_site = std::move(databases);
    m_folder = site.folder;
    m_dbTag = site.dbTag;
    lblPATHNAME->setCaption(site.name);
    m_company = vb::CInt(zulGetUserSetting(m_site->settings, m_dbTag, QStringLiteral("CONOPAIR")));
    m_job = vb::CStr(zulGetUserSetting(m_site->settings, m_dbTag, QStringLiteral("JOBNOPAIR")));
    m_savedCompany = m_company;
    m_savedJob = m_job;
    zqCoJobNumber1->setDataPath(m_folder);
    zqCoJobNumber1->setCompanyNumber(m_company);
    zqCoJobNumber1->setJobNumber(m_job);
    bolSiteOpen = true;
    readWeekEndCode();
}

// The week-end code of the window's job, for the clone: Sunday when the job
// is not found, and any code above Sunday counts as Sunday.
void frmQOXLS01::readWeekEndCode()
{
    std::optional<qint16> code;
    if (m_site) {
        dao::Recordset& jobs = m_site->joblist;
        jobs.setIndex(QStringLiteral("JOBLIST"));
        jobs.Seek(QStringLiteral("="), {vb::Variant::fromInteger(m_company), vb::Variant(m_job)});
        if (!jobs.NoMatch())
            code = vb::CInt(vqNullCheck(jobs.Fields(QStringLiteral("CLONEDOW"))));
    }
    m_weekEndCode = lumpsums::weekEndCode(code);
}

// The list of the pair, from its first item.
void frmQOXLS01::LoadCoJob()
{
    browse::BrowseList& l = *m_list;
    l.intEndRow = -1;
    l.intCurRow = 0;
    l.strFirstBookmark = l.strLastBookmark = l.strTopBookmark = l.strCurBookmark = kBlank;
    const QString defaults[3] = {QStringLiteral("Cost Code A"), QStringLiteral("Cost Code B"),
                                 QStringLiteral("Cost Code C")};
    for (int g = 0; g < 3; ++g) {
        m_groups[g].name = defaults[g];
        m_groups[g].type = QStringLiteral("C");
        m_groups[g].size = 15;
    }
    for (int r = 0; r <= kLastRow; ++r) {
        l.ClearRow(r);
        l.UnhighlightRow(r);
    }
    l.setSource(m_rs, kIndex,
                {{vb::Variant::fromInteger(m_pathTag), QStringLiteral("PATHTAG")},
                 {vb::Variant::fromInteger(m_company), QStringLiteral("CONO")},
                 {vb::Variant(m_job), QStringLiteral("JOBNO")}});
    if (m_company == 0) {
        l.ClearRow(l.intCurRow);
        lblDESC(l.intCurRow)->setCaption(QStringLiteral("Select Company/Job Number Pair First."));
        l.HighlightRow(l.intCurRow);
        return;
    }
    if (m_site) {
        dao::Recordset& companies = m_site->colist;
        companies.setIndex(QStringLiteral("CONO"));
        companies.Seek(QStringLiteral("="), {vb::Variant::fromInteger(m_company)});
        if (!companies.NoMatch()) {
            dao::Recordset& jobs = m_site->joblist;
            jobs.setIndex(QStringLiteral("JOBLIST"));
            jobs.Seek(QStringLiteral("="),
                      {vb::Variant::fromInteger(m_company), vb::Variant(m_job)});
            if (!jobs.NoMatch()) {
                forms::Label* headings[3] = {lblHCCA, lblHCCB, lblHCCC};
                for (int g = 0; g < 3; ++g) {
                    const QString letter = QString::fromLatin1(kGroupLetters[g]);
                    m_groups[g].size =
                        vb::CInt(vqNullCheck(jobs.Fields(QStringLiteral("CCSIZE") + letter)));
                    m_groups[g].name = textOf(jobs.Fields(QStringLiteral("CCNAME") + letter));
                    m_groups[g].type = textOf(jobs.Fields(QStringLiteral("CCTYPE") + letter));
                    headings[g]->setCaption(kBlank + vb::Trim(m_groups[g].name));
                }
            }
        }
    }
    l.LoadList();
}

bool frmQOXLS01::InRange()
{
    return m_list->InRange();
}

// After a save, a delete or a clone: the table is read afresh and the page
// drawn around the current item. A refresh asked for while one runs waits
// for none: the one running shows the table as it is.
void frmQOXLS01::RefreshList()
{
    forms::BusyGuard busy(*this);
    if (!busy.entered())
        return;
    reloadList([this] {
        m_rs.Close();
        m_rs = m_qox->openTable(kTable, kIndex);
        const std::vector<browse::FixedKey> keys = m_list->fixedKeys();
        m_list->setSource(m_rs, kIndex, keys);
    });
}

void frmQOXLS01::pairGotFocus()
{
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
    if (zqCoJobNumber1->PairValid()) {
        m_company = zqCoJobNumber1->CompanyNumber();
        m_job = zqCoJobNumber1->JobNumber();
    }
    zqCoJobNumber1->setEditing(false);
    if (m_job == m_savedJob && m_company == m_savedCompany)
        return;
    if (m_site) {
        zulSaveUserSetting(m_site->settings, m_dbTag, QStringLiteral("CONOPAIR"),
                           vb::Variant::fromInteger(m_company));
        zulSaveUserSetting(m_site->settings, m_dbTag, QStringLiteral("JOBNOPAIR"),
                           vb::Variant(m_job));
    }
    m_savedCompany = m_company;
    m_savedJob = m_job;
    try {
        // The clone proposes the week end of the job now shown.
        readWeekEndCode();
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
    dao::Recordset& rs = m_list->recordset();
    lblINVNO(row)->setCaption(textOf(rs.Fields(QStringLiteral("INVNO"))));
    lblDESC(row)->setCaption(kBlank + textOf(rs.Fields(QStringLiteral("Desc"))));
    lblCOSTCODEA(row)->setCaption(kBlank + textOf(rs.Fields(QStringLiteral("COSTCODEA"))));
    lblCOSTCODEB(row)->setCaption(kBlank + textOf(rs.Fields(QStringLiteral("COSTCODEB"))));
    lblCOSTCODEC(row)->setCaption(kBlank + textOf(rs.Fields(QStringLiteral("COSTCODEC"))));
    // The stored single-precision value itself is rounded to cents (1,234,567.875
    // shows 1,234,567.88), not its shortest single-precision text.
    const double amount = vb::CSng(vqNullCheck(rs.Fields(QStringLiteral("AMOUNT"))));
    lblAMOUNT(row)->setCaption(
        vb::Format(vb::Variant::fromDouble(amount), QStringLiteral("#,###,###.00")) + kBlank);
    lblUOM(row)->setCaption(textOf(rs.Fields(QStringLiteral("UOM"))));
    lblFDATE(row)->setCaption(textOf(rs.Fields(QStringLiteral("FDATE"))));
    lblLCODE(row)->setCaption(textOf(rs.Fields(QStringLiteral("LCODE"))));
}

// The date of the highlighted row in words above the list.
void frmQOXLS01::showTextDate(int row, bool highlighted)
{
    if (!highlighted)
        return;
    const QString date = lblFDATE(row)->text();
    lblTextDate->setCaption(vqNotBlank(date) ? vqDateText(date) : kBlank);
}

bool frmQOXLS01::listAnswers() const
{
    return bolQOXOpen && m_mode == kBlank;
}

// ---- the guard, delete, clone, exit -----------------------------------------------

bool frmQOXLS01::CheckAction(const QString& mode)
{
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

void frmQOXLS01::cmdDelete_Click()
{
    if (!bolQOXOpen || m_mode != kBlank)
        return;
    if (CheckAction(QStringLiteral("D")))
        return;
    browse::BrowseList& l = *m_list;
    try {
        m_rs.setIndex(kIndex);
        const QString neighbour = vqNextBookmark(
            m_rs, l.strCurBookmark,
            {{vb::Variant::fromInteger(m_pathTag), m_rs.Fields(QStringLiteral("PATHTAG"))},
             {vb::Variant::fromInteger(m_company), m_rs.Fields(QStringLiteral("CONO"))},
             {vb::Variant(m_job), m_rs.Fields(QStringLiteral("JOBNO"))}});
        l.positionOn(l.strCurBookmark);
        const QString prompt = QStringLiteral("OK to Delete Lump Sum Item: ") +
                               vb::Trim(textOf(m_rs.Fields(QStringLiteral("INVNO")))) + kBlank +
                               vb::Trim(textOf(m_rs.Fields(QStringLiteral("Desc")))) +
                               QStringLiteral("?");
        if (vb::MsgBox(prompt, vb::vbQuestion + vb::vbOKCancel, QStringLiteral("Confirm Delete")) ==
            vb::vbOK) {
            m_rs.Delete();
            l.strCurBookmark = neighbour;
            RefreshList();
        }
    } catch (...) {
        // The item went meanwhile (another window deleted it): show the table as it is.
        RefreshList();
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
        frmQOXLS02& clone = frmQOXLS02::instance();
        clone.bolClonedOK = false;
        clone.strDATAPATH = strDATAPATH;
        clone.strLSBookmark = l.strCurBookmark;
        clone.intCLONEDOW = m_weekEndCode;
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
    if (m_mode != kBlank) {
        SetBrowseMode();
        try {
            m_list->ShowPage();
        } catch (...) {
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
    const QString bookmark =
        vqSearch(QStringLiteral(" "), QStringLiteral("DBPATHS"), QStringLiteral("DBPATHS"),
                 QStringLiteral("DBPATHS"), QStringLiteral("Search Job Sites"), kBlank,
                 QStringLiteral("PATHNAME|PATHTEXT"), QStringLiteral("C|C"),
                 QStringLiteral("16|70"), QStringLiteral("Job Sites|Location"),
                 QStringLiteral("1800|6000"), QStringLiteral("0|0"), 0);
    if (vqIsBlank(bookmark)) {
        focusList();
        return;
    }
    const QString title = QStringLiteral("Select Job Site");
    lumpsums::JobSite site;
    try {
        m_dbPaths.setBookmark(bookmark);
        site = lumpsums::jobSiteHere(m_dbPaths);
    } catch (const vb::RuntimeError&) {
        vb::MsgBox(QStringLiteral("Job Site Not Found."), vb::vbExclamation + vb::vbOKOnly, title);
        focusList();
        return;
    }
    const QString refusal = lumpsums::jobSiteRefusal(site);
    if (!refusal.isEmpty()) {
        vb::MsgBox(refusal, vb::vbExclamation + vb::vbOKOnly, title);
        focusList();
        return;
    }
    std::unique_ptr<SiteDatabases> databases;
    try {
        databases = openSiteDatabases(site.folder);
    } catch (...) {
        const CaughtError e = vqCaughtError();
        vb::MsgBox(QStringLiteral("Cannot Open Job Site: ") + vb::Trim(site.name) +
                       QStringLiteral("\r\n\r\nError Number: ") + QString::number(e.number) +
                       QStringLiteral("\r\n\r\nError: ") + e.description,
                   vb::vbCritical + vb::vbOKOnly, title);
        focusList();
        return;
    }
    try {
        m_pathTag = static_cast<qint16>(site.dbTag);
        lumpsums::saveJobSiteTag(m_settings, m_pathTag);
        useJobSite(site, std::move(databases));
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
    return id >= 1 && id <= 9 ? boxes[id - 1] : nullptr;
}

void frmQOXLS01::cmdAdd_Click()
{
    if (!bolQOXOpen || m_mode != kBlank)
        return;
    if (CheckAction(QStringLiteral("A")))
        return;
    m_entryActive = false;
    txtINVNO->setText(vb::Space(16));
    txtDESC->setText(vb::Space(35));
    txtAMOUNT->setText(vb::Space(12));
    txtUOM->setText(m_defaultUnit);
    txtCOSTCODEA->setText(vb::Space(15));
    txtCOSTCODEB->setText(vb::Space(15));
    txtCOSTCODEC->setText(vb::Space(15));
    txtFDATE->setText(vb::Space(10));
    txtLCODE->setText(vb::Space(10));
    m_mode = QStringLiteral("A");
    m_focusField = 1;
    try {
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
    try {
        l.positionOn(l.strCurBookmark);
        txtINVNO->setText(textOf(m_rs.Fields(QStringLiteral("INVNO"))));
        txtDESC->setText(textOf(m_rs.Fields(QStringLiteral("Desc"))));
        txtCOSTCODEA->setText(textOf(m_rs.Fields(QStringLiteral("COSTCODEA"))));
        txtCOSTCODEB->setText(textOf(m_rs.Fields(QStringLiteral("COSTCODEB"))));
        txtCOSTCODEC->setText(textOf(m_rs.Fields(QStringLiteral("COSTCODEC"))));
        txtAMOUNT->setText(lumpsums::amountEntryText(
            vb::CSng(vqNullCheck(m_rs.Fields(QStringLiteral("AMOUNT"))))));
        txtUOM->setText(textOf(m_rs.Fields(QStringLiteral("UOM"))));
        txtFDATE->setText(textOf(m_rs.Fields(QStringLiteral("FDATE"))));
        txtLCODE->setText(textOf(m_rs.Fields(QStringLiteral("LCODE"))));
    } catch (...) {
        // The item went meanwhile (another window deleted it).
        RefreshList();
        focusList();
        return;
    }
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
    m_entryActive = true;
    forms::TextBox* first = fieldById(m_focusField);
    forms::SetFocus(first ? first : txtINVNO);
}

void frmQOXLS01::SetBrowseMode()
{
    closeEntryLine({cmdAdd, cmdEdit, cmdDelete, cmdDBSelect, cmdClone}, cmdUpdate, cmdExit);
    for (int id = 1; id <= 9; ++id) {
        forms::TextBox* box = fieldById(id);
        box->setVisible(false);
        forms::setTop(box, kParkedTop);
    }
    m_mode = kBlank;
    m_focusField = 1;
    vqClearAllErrors(*zqErrorBox1, kFieldColour, *this);
    m_entryActive = false;
    focusList();
}

// ---- the checks of the entry boxes ------------------------------------------------

void frmQOXLS01::checkField(forms::TextBox* box)
{
    // A box that browse mode hid is not checked.
    if (!box->isVisible() || m_mode == kBlank)
        return;
    if (box == txtINVNO) {
        txtINVNO->setText(vb::UCase(vb::Trim(txtINVNO->text())));
        vqClearFieldError(*zqErrorBox1, kFieldColour, box, lumpsums::FieldInvoice);
    } else if (box == txtDESC) {
        vqClearFieldError(*zqErrorBox1, kFieldColour, box, lumpsums::FieldDescription);
    } else if (box == txtCOSTCODEA) {
        checkCostCode(box, 0);
    } else if (box == txtCOSTCODEB) {
        checkCostCode(box, 1);
    } else if (box == txtCOSTCODEC) {
        checkCostCode(box, 2);
    } else if (box == txtAMOUNT) {
        checkAmount();
    } else if (box == txtUOM) {
        txtUOM->setText(vb::UCase(txtUOM->text()));
        vqClearFieldError(*zqErrorBox1, kFieldColour, box, lumpsums::FieldUnit);
    } else if (box == txtFDATE) {
        if (vqIsBlank(vqFormatDate(txtFDATE->text(), 0, 0)))
            vqShowFieldError(*zqErrorBox1, kErrorColour, box, lumpsums::FieldDate,
                             QStringLiteral("Invalid Date"));
        else
            vqClearFieldError(*zqErrorBox1, kFieldColour, box, lumpsums::FieldDate);
    } else if (box == txtLCODE) {
        txtLCODE->setText(vb::UCase(txtLCODE->text()));
        vqClearFieldError(*zqErrorBox1, kFieldColour, box, lumpsums::FieldServiceCode);
    }
}

// A blank or non-numeric amount is listed as a fault; it is never written.
bool frmQOXLS01::checkAmount()
{
    if (!lumpsums::amountOf(txtAMOUNT->text())) {
        vqShowFieldError(*zqErrorBox1, kErrorColour, txtAMOUNT, lumpsums::FieldAmount,
                         QStringLiteral("Invalid Amount"));
        return false;
    }
    vqClearFieldError(*zqErrorBox1, kFieldColour, txtAMOUNT, lumpsums::FieldAmount);
    return true;
}

void frmQOXLS01::checkCostCode(forms::TextBox* box, int group)
{
    const qint16 id = static_cast<qint16>(lumpsums::FieldCodeA + group);
    if (vqIsSearchKey(box->text(), true) || vqIsBlank(box->text()))
        return; // a fault listed earlier stays listed
    const Group& g = m_groups[group];
    box->setText(vqFormatCode(box->text(), g.type, g.size));
    bool found = false;
    if (m_site) {
        dao::Recordset& codes = m_site->groups[group];
        codes.setIndex(QString::fromLatin1(kGroupTables[group]));
        codes.Seek(QStringLiteral("="), {vb::Variant::fromInteger(m_company), vb::Variant(m_job),
                                         vb::Variant(box->text())});
        found = !codes.NoMatch();
    }
    if (found)
        vqClearFieldError(*zqErrorBox1, kFieldColour, box, id);
    else
        vqShowFieldError(*zqErrorBox1, kErrorColour, box, id,
                         QStringLiteral("Cannot Find ") + g.name + QStringLiteral(": ") +
                             vb::Trim(box->text()));
}

void frmQOXLS01::costCodeChanged(forms::TextBox* box, int group)
{
    if (!vqIsSearchKey(box->text(), m_entryActive))
        return;
    box->setText(vb::Space(15));
    Group& g = m_groups[group];
    QString bookmark;
    switch (group) {
    case 0:
        bookmark = zulSearchCCA(m_folder, m_company, m_job, g.name, true);
        break;
    case 1:
        bookmark = zulSearchCCB(m_folder, m_company, m_job, g.name);
        break;
    default:
        bookmark = zulSearchCCC(m_folder, m_company, m_job, g.name);
        break;
    }
    if (vqNotBlank(bookmark) && m_site) {
        try {
            dao::Recordset& codes = m_site->groups[group];
            codes.setBookmark(bookmark);
            box->setText(textOf(codes.Fields(QString::fromLatin1(kGroupFields[group]))));
            g.lastChosen = box->text();
        } catch (const vb::RuntimeError&) {
            box->setText(g.lastChosen);
        }
    } else {
        box->setText(g.lastChosen);
    }
    forms::SetFocus(box);
}

// ---- update -----------------------------------------------------------------------

void frmQOXLS01::cmdUpdate_Click()
{
    if (m_mode == kBlank)
        return;
    // An amount never visited (Add starts it blank) is checked here.
    checkAmount();
    if (zqErrorBox1->HasErrors()) {
        vb::MsgBox(QStringLiteral("Errors Detected: \r\n\r\n") + zqErrorBox1->ErrorText(),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Cannot Update"));
        forms::TextBox* first = fieldById(zqErrorBox1->FirstErrorId());
        forms::SetFocus(first ? first : txtINVNO);
        return;
    }
    LumpSumItem item;
    item.pathTag = m_pathTag;
    item.company = m_company;
    item.job = m_job;
    item.invoice = vb::UCase(vb::Trim(txtINVNO->text()));
    item.description = txtDESC->text();
    item.codeA = txtCOSTCODEA->text();
    item.codeB = txtCOSTCODEB->text();
    item.codeC = txtCOSTCODEC->text();
    item.amount = *lumpsums::amountOf(txtAMOUNT->text());
    item.unit = vb::UCase(txtUOM->text());
    item.date = vqFormatDate(vb::Trim(txtFDATE->text()), 0, 0);
    item.sortDate = vqDateToYMD(item.date, 0, QString());
    item.serviceCode = txtLCODE->text();

    browse::BrowseList& l = *m_list;
    try {
        if (m_mode == QLatin1String("A")) {
            m_rs.AddNew();
        } else {
            l.positionOn(l.strCurBookmark);
            m_rs.Edit();
        }
        lumpsums::setItemFields(m_rs, item);
        m_rs.Update();
    } catch (...) {
        const CaughtError e = vqCaughtError();
        try {
            m_rs.CancelUpdate();
        } catch (const vb::RuntimeError&) {
            // No edit was open.
        }
        // Nothing was written; the entry stays open to be changed or cancelled.
        vqErrorMessage(QStringLiteral("cmdUpdate_Click"), QString::number(e.number), e.description,
                       false);
        forms::SetFocus(txtINVNO);
        return;
    }
    l.strCurBookmark = m_rs.LastModified();
    m_defaultUnit = item.unit;
    m_rs.setIndex(QString());
    m_rs.setIndex(kIndex);
    if (m_mode == QLatin1String("A"))
        l.intCurRow = m_addRow;
    SetBrowseMode();
    RefreshList();
}
