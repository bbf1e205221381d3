/*
 * Shows the stored folder of VORMAIN.mdb and lets the user change it. The load reads table VORPATH
 * of VORPATH.mdb in the current folder, putting its first record's Path in a label. When the table
 * is empty, it adds a record padded with spaces. bolPATHISOK is set only when VORMAIN.mdb is found
 * in that folder. The first click of cmdVORPATH calls startEdit, which swaps the label for the
 * edit box and picker button and renames both buttons. The next click calls updateLocation, which
 * checks the typed folder, writes it back and returns through leaveEdit. Exit while editing only
 * leaves editing; otherwise it closes the dialog.
 */
#include "sitesettings/frmVORSET.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorMessages.h"
#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/TextHelpers.h"
#include "library/frmDBPSearch.h"
#include "platform/forms/Fonts.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace {

// Shown in the label when the load does not find VORPATH.mdb, and shown again as the message when
// the user then tries to edit.
const QString missingText = QStringLiteral("The Database VORPATH.mdb is Missing.");

// Whether VORMAIN.mdb is in `folder`, tested as the folder is written (a
// trailing "\" gives two in a row, which the file layer reads as one).
bool holdsVorMain(const QString& folder)
{
    // The folder counts as holding the database when the directory lookup returns a nonblank name.
    return vqNotBlank(vqDir(folder + QStringLiteral("\\VORMAIN.mdb")));
}

} // namespace

// The label and the edit box sit on the same spot, and only one of them is visible at a time;
// Form_Load, startEdit and leaveEdit switch between them.
frmVORSET::frmVORSET(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmVORSET"));
    setWindowTitle(QStringLiteral("Select VOR Database Locaton"));
    setStartUpPosition(forms::vbStartUpOwner);
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(8400, 1500);

    lblHVORPATH =
        new forms::Label(this, QStringLiteral("lblHVORPATH"), QStringLiteral("Location (Path):"));
    Move(lblHVORPATH, 120, 210, 1455, 285);
    lblVORPATH = new forms::Label(this, QStringLiteral("lblVORPATH"));
    lblVORPATH->setUseMnemonic(false); // data, shown with its "&"
    forms::setFont(lblVORPATH, QStringLiteral("Arial"), 9.75);
    Move(lblVORPATH, 1620, 180, 6000, 345);
    txtVORPATH = new forms::TextBox(this, QStringLiteral("txtVORPATH"));
    // The same width of 100 that the load pads a new, empty record to.
    txtVORPATH->setMaxLength(100);
    Move(txtVORPATH, 1620, 150, 6000, 375);
    cmdSelectPath =
        new forms::CommandButton(this, QStringLiteral("cmdSelectPath"), QStringLiteral("="));
    cmdSelectPath->setToolTip(QStringLiteral("Click for Location Selection Form"));
    Move(cmdSelectPath, 7740, 150, 375, 375);
    cmdVORPATH = new forms::CommandButton(this, QStringLiteral("cmdVORPATH"),
                                          QStringLiteral("&Select VOR Database Locaton"));
    Move(cmdVORPATH, 1620, 810, 3000, 435);
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    Move(cmdExit, 4800, 810, 1455, 435);
    // Escape runs cmdExit_Click, so while editing it cancels the edit rather than closing the
    // window.
    setCancelButton(cmdExit);
    // Order for the shown state; startEdit and leaveEdit set their own order as the state changes.
    setTabOrder({cmdVORPATH, cmdExit, txtVORPATH, cmdSelectPath});

    onClick(cmdVORPATH, [this] { cmdVORPATH_Click(); });
    onClick(cmdSelectPath, [this] { cmdSelectPath_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
    onGotFocus(txtVORPATH, [this] { vqSelectAll(txtVORPATH); });
    onKeyPress(txtVORPATH, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
}

void frmVORSET::Form_Load()
{
    // Reset on every load, so a dialog shown again starts in the shown state with no result from
    // an earlier showing.
    bolPATHISOK = false;
    m_databaseMissing = false;
    m_editing = false;
    try {
        // The name has no folder, so it is looked for in the current folder, not under any data
        // path.
        if (vqIsBlank(vqDir(QStringLiteral("VORPATH.mdb")))) {
            m_databaseMissing = true;
            strVORPATH = missingText;
        } else {
            DatabaseSession session(QStringLiteral("wksVORPATH"), QStringLiteral("VORPATH.mdb"));
            dao::Recordset rs = session.openTable(QStringLiteral("VORPATH"));
            // Only the first record is read; the table is treated as holding one location.
            if (rs.RecordCount() > 0) {
                rs.MoveFirst();
                strVORPATH = fieldText(rs, QStringLiteral("Path"));
            } else {
                // An empty table gets one record whose Path is 100 spaces, and that padded text
                // becomes strVORPATH and the label's caption.
                strVORPATH = vb::Space(100);
                rs.AddNew();
                rs.setField(QStringLiteral("Path"), vb::Variant(strVORPATH));
                rs.Update();
            }
            rs.Close();
            session.close();
        }
        // One trailing backslash is dropped so that joining with "\VORMAIN.mdb" gives one
        // separator; for example "C:\VOR\" becomes "C:\VOR".
        if (strVORPATH.endsWith(QLatin1Char('\\')))
            strVORPATH.chop(1);
        // A blank or wrong stored folder is never handed on as usable.
        bolPATHISOK =
            !m_databaseMissing && vqNotBlank(strVORPATH) && holdsVorMain(vb::Trim(strVORPATH));
        // When VORPATH.mdb is missing, this shows the missing-database text instead of a folder.
        lblVORPATH->setCaption(strVORPATH);
        txtVORPATH->setVisible(false);
        cmdSelectPath->setVisible(false);
    } catch (const vb::RuntimeError& e) {
        // Any failure while reading leaves nothing usable for the opener.
        bolPATHISOK = false;
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmVORSET"), QString::number(e.number()),
                        e.description());
    }
}

// The same button first starts editing and then saves. A missing VORPATH.mdb blocks both steps,
// since there is nowhere to store a folder.
void frmVORSET::cmdVORPATH_Click()
{
    if (m_databaseMissing) {
        vb::MsgBox(missingText, vb::vbCritical | vb::vbOKOnly, QStringLiteral("Cannot Continue"));
        return;
    }
    if (m_editing)
        updateLocation();
    else
        startEdit();
}

// Saves both captions so that leaveEdit can put them back exactly. It then fills the box with the
// current location and moves the focus into it. m_editing is set last, after the controls have
// been switched.
void frmVORSET::startEdit()
{
    m_savedVORPATHCaption = cmdVORPATH->Caption();
    m_savedExitCaption = cmdExit->Caption();
    cmdVORPATH->setCaption(QStringLiteral("&Update Location Setting"));
    cmdExit->setCaption(QStringLiteral("&Cancel"));
    lblVORPATH->setVisible(false);
    txtVORPATH->setText(strVORPATH);
    txtVORPATH->setVisible(true);
    cmdSelectPath->setVisible(true);
    setTabOrder({txtVORPATH, cmdVORPATH, cmdExit, cmdSelectPath});
    txtVORPATH->setFocus();
    m_editing = true;
}

void frmVORSET::updateLocation()
{
    // Trimmed first, so surrounding spaces neither fail the check nor get stored.
    strVORPATH = vb::Trim(txtVORPATH->Text());
    // Nothing is written when VORMAIN.mdb is not in the folder. The dialog stays in editing, with
    // bolPATHISOK cleared and the focus back in the box.
    if (!holdsVorMain(strVORPATH)) {
        bolPATHISOK = false;
        vb::MsgBox(QStringLiteral("Cannot find the database file: \r\n") + strVORPATH +
                       QStringLiteral("\\VORMAIN.mdb\r\n") +
                       QStringLiteral("This database is needed for VOR Cost Codes Xref List "
                                      "Verification."),
                   vb::vbCritical | vb::vbOKOnly, QStringLiteral("Error"));
        txtVORPATH->setFocus();
        return;
    }
    try {
        DatabaseSession session(QStringLiteral("wksVORPATH"), QStringLiteral("VORPATH.mdb"));
        dao::Recordset rs = session.openTable(QStringLiteral("VORPATH"));
        // Overwrites the first record when one exists and adds one otherwise, so the location
        // stays in a single record.
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            rs.Edit();
        } else {
            rs.AddNew();
        }
        rs.setField(QStringLiteral("Path"), vb::Variant(strVORPATH));
        rs.Update();
        rs.Close();
        session.close();
    } catch (const vb::RuntimeError& e) {
        // The location database could not be written (locked, read-only or
        // gone): say so and stay in editing; nothing usable is handed on.
        bolPATHISOK = false;
        vqErrorMessage(QStringLiteral("frmVORSET: cmdVORPATH_Click()"), QString::number(e.number()),
                       e.description(), false);
        txtVORPATH->setFocus();
        return;
    }
    // Set only after the write succeeded; the label now shows the text just saved.
    bolPATHISOK = true;
    lblVORPATH->setCaption(strVORPATH);
    leaveEdit();
}

// Used after a save and for Cancel alike. The label changes only on a successful save, so after
// Cancel it still shows the last loaded or saved location.
void frmVORSET::leaveEdit()
{
    cmdVORPATH->setCaption(m_savedVORPATHCaption);
    cmdExit->setCaption(m_savedExitCaption);
    lblVORPATH->setVisible(true);
    txtVORPATH->setVisible(false);
    cmdSelectPath->setVisible(false);
    // The shown-state order puts Exit first, which is where the focus lands next.
    setTabOrder({cmdExit, cmdVORPATH, txtVORPATH, cmdSelectPath});
    cmdExit->setFocus();
    m_editing = false;
}

// Seeds the picker from frmDBPSearch::instance() with the box's text, then copies back whatever
// strSelectedPath holds after the modal window closes. Nothing is checked or stored until Update.
void frmVORSET::cmdSelectPath_Click()
{
    frmDBPSearch& picker = frmDBPSearch::instance();
    picker.strSelectedPath = txtVORPATH->Text();
    picker.Show(forms::vbModal);
    txtVORPATH->setText(picker.strSelectedPath);
}

void frmVORSET::cmdExit_Click()
{
    // While editing, Exit only cancels the edit; a second Exit closes the dialog.
    if (m_editing)
        leaveEdit();
    else
        Unload();
}
