/*
 * Lets the user pick the EcoSys project of a job site and its site type, holding table PROJECTS of
 * VORMAIN.mdb open while the window is shown. Form_Load gets the folder from projectDialogFolder,
 * opens the table and hands it to a ProjectChooser. The chooser keeps the choice (tag, site type,
 * code, name) and a view of the code and name text; the window only copies between that view and
 * its controls. Each event that changes the chooser is followed by showView, which redraws the
 * controls, and takeResults, which copies the tag and type into the public fields. Update asks the
 * chooser to accept the choice and then closes the window.
 */
#include "sitesettings/frmVORSelectProject.h"

#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/StandardSearches.h"
#include "library/TextHelpers.h"

using sitesettings::ProjectChooser;

frmVORSelectProject::frmVORSelectProject(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmVORSelectProject"));
    setWindowTitle(QStringLiteral("Select VOR Project Code and Job Site Type"));
    setStartUpPosition(forms::vbStartUpOwner);
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(7200, 3000);

    lblHPROJCODE =
        new forms::Label(this, QStringLiteral("lblHPROJCODE"), QStringLiteral("Project Code:"));
    Move(lblHPROJCODE, 120, 270, 1300, 285);
    txtPROJCODE = new forms::TextBox(this, QStringLiteral("txtPROJCODE"));
    txtPROJCODE->setMaxLength(8);
    Move(txtPROJCODE, 1500, 240, 1200, 315);
    cmdProjectSearch =
        new forms::CommandButton(this, QStringLiteral("cmdProjectSearch"), QStringLiteral("="));
    cmdProjectSearch->setToolTip(QStringLiteral("Click to Display Search Window"));
    Move(cmdProjectSearch, 2760, 240, 315, 315);
    lblHPROJNAME =
        new forms::Label(this, QStringLiteral("lblHPROJNAME"), QStringLiteral("Project Name:"));
    Move(lblHPROJNAME, 120, 720, 1300, 285);
    lblPROJNAME = new forms::Label(this, QStringLiteral("lblPROJNAME"));
    lblPROJNAME->setUseMnemonic(false); // data, shown with its "&"
    Move(lblPROJNAME, 1500, 720, 5580, 285);

    frmSITETYPE =
        new forms::Frame(this, QStringLiteral("frmSITETYPE"), QStringLiteral("Job Site Type"));
    Move(frmSITETYPE, 120, 1140, 6960, 780);
    const QString captions[] = {QStringLiteral("BOQ - Staff"), QStringLiteral("BOQ - Craft"),
                                QStringLiteral("PYX"), QStringLiteral("JEV")};
    // Four options side by side, 1700 units apart, so option 0 starts at 240 and option 3 at 5340.
    for (int i = 0; i < sitesettings::siteTypeCount; ++i) {
        optSITETYPE.create(i, frmSITETYPE, QStringLiteral("optSITETYPE"), captions[i]);
        Move(optSITETYPE(i), 240 + i * 1700, 360, 1550, 285);
    }

    cmdUpdate =
        new forms::CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    Move(cmdUpdate, 2040, 2280, 1335, 435);
    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    Move(cmdCancel, 3720, 2280, 1335, 435);
    setCancelButton(cmdCancel);
    setTabOrder({txtPROJCODE, optSITETYPE(0), optSITETYPE(1), optSITETYPE(2), optSITETYPE(3),
                 cmdUpdate, cmdCancel, cmdProjectSearch});

    onGotFocus(txtPROJCODE, [this] { vqSelectAll(txtPROJCODE); });
    onKeyPress(txtPROJCODE, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
    // Typing a search key opens the search, but not while the window writes the box itself
    // (m_showing). m_ready is passed along and is false until the load has ended.
    onChange(txtPROJCODE, [this] {
        if (!m_showing && vqIsSearchKey(txtPROJCODE->Text(), m_ready))
            Search();
    });
    // Leaving the box hands the typed code to the chooser. The view it leaves behind, code and
    // name, is then shown and the results are copied. The handler does nothing when there is no
    // chooser or the box is hidden.
    onLostFocus(txtPROJCODE, [this] {
        if (!m_chooser || !txtPROJCODE->isVisible())
            return;
        m_chooser->view.code = txtPROJCODE->Text();
        m_chooser->leaveCode();
        showView();
        takeResults();
    });
    onClick(cmdProjectSearch, [this] { Search(); });
    for (int i = 0; i < sitesettings::siteTypeCount; ++i)
        onClick(optSITETYPE(i), [this, i] {
            if (!m_chooser)
                return;
            m_chooser->optionChosen(i);
            takeResults();
        });
    onClick(cmdUpdate, [this] { cmdUpdate_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
}

frmVORSelectProject::~frmVORSelectProject() = default;

void frmVORSelectProject::Form_Load()
{
    // Reset before anything can fail, so a window that closes early reports no confirmation.
    bolGoForIt = false;
    m_ready = false;
    try {
        const std::optional<QString> folder = sitesettings::projectDialogFolder();
        if (!folder) {
            // Said already; the dialog goes before it is ever shown.
            Unload();
            return;
        }
        m_folder = *folder;
        // Kept open in members for the window's whole life, since the chooser works on this table;
        // releaseDatabase closes it.
        m_session = std::make_unique<DatabaseSession>(QStringLiteral("wksVORMAIN"),
                                                      m_folder + QStringLiteral("\\VORMAIN.mdb"));
        m_projects = m_session->openTable(QStringLiteral("PROJECTS"));
        m_chooser = std::make_unique<ProjectChooser>(m_projects);
        // Lets the chooser have the controls redrawn while it works.
        m_chooser->showView = [this] { showView(); };
        for (int i = 0; i < sitesettings::siteTypeCount; ++i) {
            // An option of an exclusive group can only be turned off alone.
            optSITETYPE(i)->setAutoExclusive(false);
            optSITETYPE(i)->setValue(false);
            optSITETYPE(i)->setAutoExclusive(true);
        }
        // start receives the opener's tag and type and returns the index of the option to turn on;
        // a negative value turns none on.
        const int option = m_chooser->start(lngPROJTAG, intSITETYPE);
        showView();
        if (option >= 0)
            optSITETYPE(option)->setValue(true); // its click rule keeps the values
        takeResults();
        // Only from here on does a search key in the box open the search.
        m_ready = true;
    } catch (const vb::RuntimeError& e) {
        // The chooser is dropped before the table it reads is released. Afterwards every handler
        // finds no chooser and returns.
        m_chooser.reset();
        releaseDatabase();
        vqFormLoadError(*this, cmdCancel, QStringLiteral("frmVORSelectProject"),
                        QString::number(e.number()), e.description());
    }
}

// Writes are marked with m_showing so the change handler ignores them. The text is set only when
// it differs, which avoids a change event with nothing changed.
void frmVORSelectProject::showView()
{
    if (!m_chooser)
        return;
    m_showing = true;
    if (txtPROJCODE->Text() != m_chooser->view.code)
        txtPROJCODE->setText(m_chooser->view.code);
    lblPROJNAME->setCaption(m_chooser->view.name);
    m_showing = false;
}

// Copies the chooser's current tag and site type after each change, so the public fields follow
// every choice, not only the one confirmed by Update.
void frmVORSelectProject::takeResults()
{
    lngPROJTAG = m_chooser->tag;
    intSITETYPE = m_chooser->siteType;
}

void frmVORSelectProject::Search()
{
    if (!m_chooser)
        return;
    // Saved first: a search that returns no bookmark puts the text and name back, under m_showing
    // so that the restore starts no new search.
    const QString savedText = txtPROJCODE->Text();
    const QString savedName = lblPROJNAME->Caption();
    const QString bookmark = zulSearchProjects(m_folder);
    // A nonblank bookmark is handed to the chooser as the picked record; a blank one means nothing
    // was picked.
    if (vqNotBlank(bookmark)) {
        m_chooser->chosen(bookmark);
        showView();
        takeResults();
    } else {
        m_showing = true;
        if (txtPROJCODE->Text() != savedText)
            txtPROJCODE->setText(savedText);
        lblPROJNAME->setCaption(savedName);
        m_showing = false;
    }
    txtPROJCODE->setFocus();
}

// Does nothing without a chooser. When the chooser's Update rejects the choice, the window stays
// open with the focus in the code box. On success, the code and name come from the chooser, not
// from the controls.
void frmVORSelectProject::cmdUpdate_Click()
{
    if (!m_chooser)
        return;
    if (!m_chooser->Update()) {
        bolGoForIt = false;
        txtPROJCODE->setFocus();
        return;
    }
    takeResults();
    strPROJCODE = m_chooser->chosenCode;
    strPROJNAME = m_chooser->chosenName;
    bolGoForIt = true;
    Unload();
}

void frmVORSelectProject::cmdCancel_Click()
{
    // Cancel leaves lngPROJTAG and intSITETYPE as takeResults last set them; only bolGoForIt tells
    // the opener to ignore them.
    bolGoForIt = false;
    Unload();
}

// The recordset is emptied before its session closes. m_session can be null when the load stopped
// before creating it.
void frmVORSelectProject::releaseDatabase()
{
    m_projects = dao::Recordset();
    if (m_session)
        m_session->close();
    m_session.reset();
}

// m_ready goes off first, so no late change event opens a search. Then the chooser is dropped, and
// only after that the database it reads.
void frmVORSelectProject::Form_Unload(bool& cancel)
{
    (void)cancel;
    m_ready = false;
    m_chooser.reset();
    releaseDatabase();
}
