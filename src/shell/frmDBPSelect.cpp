/*
 * A modal picker that lists the PATHNAME of every DBPATHS record in index order. Select, or a
 * double click, looks up the chosen name's folder through jobSiteFolderOf and stores it in
 * strDATAPATH before closing. Form_Load opens the session and table and fills the list, and the
 * recordset stays open for that lookup until release drops it at unload. A failed load releases
 * what was opened and passes the error to vqFormLoadError.
 */
#include "shell/frmDBPSelect.h"

#include "library/ErrorReporting.h"
#include "library/TextHelpers.h"
#include "platform/forms/Colors.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"
#include "shell/JobSiteRules.h"

frmDBPSelect::frmDBPSelect(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmDBPSelect"));
    setWindowTitle(QStringLiteral("Job Sites"));
    setStartUpPosition(forms::vbStartUpOwner);
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(2400, 4545);
    setAutoFillBackground(true);
    forms::setBackColor(this, forms::RGB(192, 255, 255));

    lstPATHNAME = new forms::ListBox(this, QStringLiteral("lstPATHNAME"));
    lstPATHNAME->setToolTip(QStringLiteral("Double Click on Desired Database for Quick Select"));
    forms::Move(lstPATHNAME, 240, 240, 1905, 3570);
    cmdSelect =
        new forms::CommandButton(this, QStringLiteral("cmdSelect"), QStringLiteral("&Select"));
    forms::Move(cmdSelect, 255, 3990, 855, 345);
    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    forms::Move(cmdCancel, 1305, 3990, 855, 345);
    setDefaultButton(cmdSelect);
    setCancelButton(cmdCancel);
    setTabOrder({lstPATHNAME, cmdSelect, cmdCancel});

    onClick(cmdSelect, [this] { SelectJobSite(); });
    onDblClick(lstPATHNAME, [this] { SelectJobSite(); });
    onClick(cmdCancel, [this] { Unload(); });
}

frmDBPSelect::~frmDBPSelect()
{
    release();
}

void frmDBPSelect::Form_Load()
{
    try {
        m_session = std::make_unique<DatabaseSession>(QStringLiteral("wksPATH"),
                                                      QStringLiteral("DBPATHS.mdb"));
        m_rs = m_session->openTable(QStringLiteral("DBPATHS"));
        // An empty table skips the index and MoveFirst, leaving the list empty. Select then
        // refuses for lack of a selection.
        if (m_rs.RecordCount() > 0) {
            // The index puts the names in index order instead of stored order.
            m_rs.setIndex(QStringLiteral("DBPATHS"));
            m_rs.MoveFirst();
            while (!m_rs.EOF_()) {
                lstPATHNAME->AddItem(fieldText(m_rs, QStringLiteral("PATHNAME")));
                m_rs.MoveNext();
            }
        }
    } catch (...) {
        const CaughtError e = vqCaughtError();
        release();
        vqFormLoadError(*this, cmdCancel, QStringLiteral("frmDBPSelect"), QString::number(e.number),
                        e.description);
    }
}

void frmDBPSelect::Form_Unload(bool& cancel)
{
    (void)cancel;
    release();
}

void frmDBPSelect::release()
{
    m_rs = dao::Recordset();
    // The session closes its workspace without throwing when it goes.
    m_session.reset();
}

void frmDBPSelect::SelectJobSite()
{
    const int index = lstPATHNAME->ListIndex();
    // ListIndex is negative when nothing is selected. The name is trimmed and uppercased, so an
    // item " north " is looked up as "NORTH", and an all-blank item is refused like no selection.
    strChosenName = index < 0 ? QString() : vb::UCase(vb::Trim(lstPATHNAME->List(index)));
    if (strChosenName.isEmpty()) {
        vb::MsgBox(QStringLiteral("Invalid Job Site Selected"), vb::vbOKOnly + vb::vbCritical,
                   QStringLiteral("Invalid Selection"));
        return;
    }
    try {
        // A name that is no longer in the table leaves strDATAPATH as the opener set it.
        if (const std::optional<QString> folder = shell::jobSiteFolderOf(m_rs, strChosenName))
            strDATAPATH = *folder;
    } catch (...) {
        const CaughtError e = vqCaughtError();
        // A lookup error is only reported; the window still closes below with strDATAPATH
        // unchanged.
        vqErrorMessage(QStringLiteral("frmDBPSelect"), QString::number(e.number), e.description,
                       false);
    }
    // A successful lookup and a reported error both close the picker.
    Unload();
}
