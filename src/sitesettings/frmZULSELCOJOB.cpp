/*
 * Picks a company number and job number that belong together, starting from the pair last saved in
 * the user's SETTINGS table. The load reads the job-number size and type for strDATAPATH. It opens
 * COLIST and JOBLIST of MAIN.MDB and SETTINGS of ZULUSER.mdb, and gives the two lists to a
 * PairPicker that does the checking. Each handler follows one pattern: takeFields copies both
 * boxes into the picker's view, the picker acts, and showFields writes the view back. Select has
 * the pair checked and saved to SETTINGS before filling intSelCONOPair and strSelJOBNOPair. Cancel
 * fills them with 0 and eight spaces.
 */
#include "sitesettings/frmZULSELCOJOB.h"

#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/StandardSearches.h"
#include "library/SuiteLookups.h"
#include "library/TextHelpers.h"
#include "platform/vb/Variant.h"

#include <utility>

using sitesettings::PairPicker;

frmZULSELCOJOB::frmZULSELCOJOB(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmZULSELCOJOB"));
    setWindowTitle(QStringLiteral("Select Company Number/Job Number Pair"));
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(7200, 2300);

    // One tip for both boxes; a typed search key opens the matching search through the change
    // handlers below.
    const QString searchTip = QStringLiteral("Enter '?' or '/' for Search Screen");
    lblHCONO =
        new forms::Label(this, QStringLiteral("lblHCONO"), QStringLiteral("Company Number:"));
    Move(lblHCONO, 120, 270, 1500, 285);
    txtCONO = new forms::TextBox(this, QStringLiteral("txtCONO"));
    txtCONO->setMaxLength(2);
    txtCONO->setToolTip(searchTip);
    Move(txtCONO, 1680, 240, 1200, 315);
    cmdCOSearch =
        new forms::CommandButton(this, QStringLiteral("cmdCOSearch"), QStringLiteral("="));
    Move(cmdCOSearch, 2900, 240, 315, 315);
    lblCONAME = new forms::Label(this, QStringLiteral("lblCONAME"));
    lblCONAME->setUseMnemonic(false); // data, shown with its "&"
    Move(lblCONAME, 3300, 270, 3800, 285);
    lblHJOBNO = new forms::Label(this, QStringLiteral("lblHJOBNO"), QStringLiteral("Job Number:"));
    Move(lblHJOBNO, 120, 750, 1500, 285);
    // No length yet; the load sets it from the job-number size.
    txtJOBNO = new forms::TextBox(this, QStringLiteral("txtJOBNO"));
    txtJOBNO->setToolTip(searchTip);
    Move(txtJOBNO, 1680, 720, 1200, 315);
    cmdJOBSearch =
        new forms::CommandButton(this, QStringLiteral("cmdJOBSearch"), QStringLiteral("="));
    Move(cmdJOBSearch, 2900, 720, 315, 315);
    lblJOBNAME = new forms::Label(this, QStringLiteral("lblJOBNAME"));
    lblJOBNAME->setUseMnemonic(false); // data, shown with its "&"
    Move(lblJOBNAME, 3300, 750, 3800, 285);
    cmdSelect =
        new forms::CommandButton(this, QStringLiteral("cmdSelect"), QStringLiteral("&Select"));
    Move(cmdSelect, 2040, 1500, 1335, 435);
    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    Move(cmdCancel, 3720, 1500, 1335, 435);
    setCancelButton(cmdCancel);
    setTabOrder({txtCONO, txtJOBNO, cmdSelect, cmdCancel, cmdCOSearch, cmdJOBSearch});

    onGotFocus(txtCONO, [this] { fieldGotFocus(PairPicker::CompanyField); });
    onGotFocus(txtJOBNO, [this] { fieldGotFocus(PairPicker::JobField); });
    onLostFocus(txtCONO, [this] {
        if (m_picker)
            m_picker->leaveField(PairPicker::CompanyField);
    });
    onLostFocus(txtJOBNO, [this] {
        if (m_picker)
            m_picker->leaveField(PairPicker::JobField);
    });
    for (forms::TextBox* box : {txtCONO, txtJOBNO})
        onKeyPress(box, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
    // m_searchKeys is false until the load has ended and again after unloading, so filling the
    // boxes never opens a search.
    onChange(txtCONO, [this] {
        if (!m_showing && vqIsSearchKey(txtCONO->Text(), m_searchKeys))
            SearchCompany();
    });
    onChange(txtJOBNO, [this] {
        if (!m_showing && vqIsSearchKey(txtJOBNO->Text(), m_searchKeys))
            SearchJob();
    });
    // Select is checked as soon as it gets the focus, for example by Tab. The current field is
    // validated, and on failure the focus goes back to the field that failed. Nothing happens when
    // there is no picker or the boxes are hidden.
    onGotFocus(cmdSelect, [this] {
        if (!m_picker || !txtCONO->isVisible())
            return;
        takeFields();
        const bool passed = m_picker->ValidateCurrentField();
        showFields();
        // A click that brought the focus here must not say it again.
        m_focusCheckFailed = !passed;
        if (!passed)
            focusFailedField();
    });
    onClick(cmdCOSearch, [this] { SearchCompany(); });
    onClick(cmdJOBSearch, [this] {
        if (!m_picker)
            return;
        // The job search looks in the company of the field: that company is
        // checked and accepted first, so Select keeps the job chosen here.
        takeFields();
        const bool passed = m_picker->ValidateCompany(true);
        showFields();
        if (!passed) {
            txtCONO->setFocus();
            return;
        }
        SearchJob();
    });
    onClick(cmdSelect, [this] { cmdSelect_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
}

frmZULSELCOJOB::~frmZULSELCOJOB() = default;

void frmZULSELCOJOB::Form_Load()
{
    m_loaded = false;
    m_searchKeys = false;
    try {
        const qint16 size = zulGetJOBNOSIZE(strDATAPATH);
        // A size below 1 leaves no usable job-number layout. The load reports error 0 with no text
        // and opens no database.
        if (size < 1) {
            vqFormLoadError(*this, cmdCancel, QStringLiteral("frmZULSELCOJOB"), QStringLiteral("0"),
                            QString());
            return;
        }
        const QString type = zulGetJOBNOTYPE(strDATAPATH);
        // The job box takes as many characters as a job number has.
        txtJOBNO->setMaxLength(size);
        m_main = std::make_unique<DatabaseSession>(
            QStringLiteral("wksMAIN"), vqDatabasePath(strDATAPATH, QStringLiteral("MAIN.MDB")));
        m_companies = m_main->openTable(QStringLiteral("COLIST"));
        m_jobs = m_main->openTable(QStringLiteral("JOBLIST"));
        m_user = std::make_unique<DatabaseSession>(
            QStringLiteral("wksUSER"), vqDatabasePath(strUSERPATH, QStringLiteral("ZULUSER.mdb")));
        m_settings = m_user->openTable(QStringLiteral("SETTINGS"));
        // The picker receives both lists and the job-number type and size. start then seeds it
        // with the pair read from SETTINGS, and showFields displays it.
        m_picker = std::make_unique<PairPicker>(m_companies, m_jobs, type, size);
        m_picker->start(sitesettings::readPairSetting(m_settings));
        showFields();
        // Both flags go on only after the first showFields, so showing the saved pair cannot open
        // a search.
        m_loaded = true;
        m_searchKeys = true;
    } catch (const vb::RuntimeError& e) {
        // Without a picker, every handler returns at once.
        m_picker.reset();
        vqFormLoadError(*this, cmdCancel, QStringLiteral("frmZULSELCOJOB"),
                        QString::number(e.number()), e.description());
    }
}

// Called before each request to the picker, so the picker judges what the boxes show at that
// moment.
void frmZULSELCOJOB::takeFields()
{
    m_picker->view.txtCONO = txtCONO->Text();
    m_picker->view.txtJOBNO = txtJOBNO->Text();
}

// Text is written only where it differs, and with m_showing set, so the change handlers neither
// start a search nor take these writes as typing.
void frmZULSELCOJOB::showFields()
{
    m_showing = true;
    if (txtCONO->Text() != m_picker->view.txtCONO)
        txtCONO->setText(m_picker->view.txtCONO);
    if (txtJOBNO->Text() != m_picker->view.txtJOBNO)
        txtJOBNO->setText(m_picker->view.txtJOBNO);
    lblCONAME->setCaption(m_picker->view.lblCONAME);
    lblJOBNAME->setCaption(m_picker->view.lblJOBNAME);
    m_showing = false;
}

// The picker names the field that failed; anything other than the job field puts the focus in the
// company box.
void frmZULSELCOJOB::focusFailedField()
{
    (m_picker->failedField() == PairPicker::JobField ? txtJOBNO : txtCONO)->setFocus();
}

// The picker hears of the entered field only when it exists and the boxes are visible. The text is
// selected in every case, so typing replaces it.
void frmZULSELCOJOB::fieldGotFocus(PairPicker::Field field)
{
    forms::TextBox* box = field == PairPicker::CompanyField ? txtCONO : txtJOBNO;
    if (m_picker && txtCONO->isVisible()) {
        takeFields();
        m_picker->enterField(field);
        showFields();
    }
    vqSelectAll(box);
}

void frmZULSELCOJOB::SearchCompany()
{
    if (!m_picker)
        return;
    // A blank bookmark means the search was left without a choice, and the boxes stay as they are.
    const QString bookmark = zulSearchCONO(strDATAPATH);
    if (vqNotBlank(bookmark)) {
        takeFields();
        m_picker->companyChosen(bookmark);
        showFields();
    }
    txtCONO->setFocus();
}

void frmZULSELCOJOB::SearchJob()
{
    if (!m_picker)
        return;
    // The search is limited to heldCompany, the company the picker holds, not to the text of the
    // company box.
    const QString bookmark = zulSearchJOBNO(strDATAPATH, m_picker->heldCompany);
    if (vqNotBlank(bookmark)) {
        takeFields();
        m_picker->jobChosen(bookmark);
        showFields();
        txtJOBNO->repaint();
    }
    txtJOBNO->setFocus();
}

// One click that follows a failed focus check is swallowed, and the flag is cleared either way so
// the next click works. For example, clicking Select with a bad company first fires the focus
// check, which moves the focus away and sets the flag; the click then returns here.
void frmZULSELCOJOB::cmdSelect_Click()
{
    if (std::exchange(m_focusCheckFailed, false) || !m_picker)
        return;
    takeFields();
    const bool passed = m_picker->Select();
    showFields();
    if (!passed) {
        focusFailedField();
        return;
    }
    // The pair is saved before the results are set, so the opener never receives a pair that
    // SETTINGS failed to store.
    try {
        sitesettings::savePairSetting(m_settings, m_picker->heldCompany, m_picker->heldJob);
    } catch (const vb::RuntimeError& e) {
        // The pair could not be remembered: say so and leave the window open
        // with the results untouched.
        vqErrorMessage(QStringLiteral("frmZULSELCOJOB: cmdSelect_Click()"),
                       QString::number(e.number()), e.description(), false);
        return;
    }
    // The values held by the picker are returned, not the text of the boxes.
    intSelCONOPair = m_picker->heldCompany;
    strSelJOBNOPair = m_picker->heldJob;
    Unload();
}

void frmZULSELCOJOB::cmdCancel_Click()
{
    // The cancel results are company 0 and a job of eight spaces.
    intSelCONOPair = 0;
    strSelJOBNOPair = QString(8, QLatin1Char(' '));
    Unload();
}

// Recordsets are emptied before their sessions close, and either session can be null when the load
// stopped early. The flags go off last, so later change events open nothing.
void frmZULSELCOJOB::Form_Unload(bool& cancel)
{
    (void)cancel;
    m_picker.reset();
    m_companies = dao::Recordset();
    m_jobs = dao::Recordset();
    m_settings = dao::Recordset();
    if (m_main)
        m_main->close();
    if (m_user)
        m_user->close();
    m_main.reset();
    m_user.reset();
    m_loaded = false;
    m_searchKeys = false;
}
