/*
 * Builds the folder picker's controls in code, wires their events, and hands a result back through
 * strSelectedPath. Opening goes Form_Load → m_drives.openOnCurrentFolder → Dir1_Change, which
 * shows the folder in lblPATHNAME and lists its .mdb files in File1. Later drive changes are
 * passed to m_drives, and folder changes run Dir1_Change again. Select returns the trimmed text of
 * lblPATHNAME, so the chosen folder is whatever the label last showed, whether set by a change or
 * a single click. Cancel and the close box return a single blank.
 */
#include "library/frmDBPSearch.h"

#include "platform/files/FileSystemError.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/SharedWindows.h"
#include "platform/vb/Text.h"

frmDBPSearch::frmDBPSearch(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmDBPSearch"));
    setWindowTitle(QStringLiteral("Select a Location"));
    setStartUpPosition(forms::vbStartUpOwner);
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(6720, 5265);
    setAutoFillBackground(true);
    const qint32 yellow = forms::RGB(255, 255, 128);
    forms::setBackColor(this, yellow);

    const QString arial = QStringLiteral("Arial");
    lblDrives = new forms::Label(this, QStringLiteral("lblDrives"), QStringLiteral("Disks"));
    forms::setFont(lblDrives, arial, 9.75, true);
    forms::Move(lblDrives, 120, 120, 3000, 255);
    Drive1 = new forms::DriveListBox(this, QStringLiteral("Drive1"));
    forms::Move(Drive1, 120, 390, 3000, 315);

    Label3 = new forms::Label(this, QStringLiteral("Label3"), QStringLiteral("Folders"));
    forms::setFont(Label3, arial, 9.75, true);
    forms::Move(Label3, 120, 840, 3000, 255);
    Dir1 = new forms::DirListBox(this, QStringLiteral("Dir1"));
    forms::Move(Dir1, 120, 1110, 3000, 2415);

    Label4 = new forms::Label(this, QStringLiteral("Label4"), QStringLiteral("Database Files"));
    forms::setFont(Label4, arial, 9.75, true);
    forms::Move(Label4, 3480, 120, 3120, 255);
    File1 = new forms::FileListBox(this, QStringLiteral("File1"));
    File1->setPattern(QStringLiteral("*.mdb"));
    forms::Move(File1, 3480, 390, 3120, 3135);

    Label2 = new forms::Label(this, QStringLiteral("Label2"),
                              QStringLiteral("Double Click on a File Folder to Select"));
    forms::Move(Label2, 120, 3630, 6480, 255);
    Label1 = new forms::Label(this, QStringLiteral("Label1"), QStringLiteral("Location:"));
    forms::Move(Label1, 120, 4005, 900, 255);
    lblPATHNAME = new forms::Label(this, QStringLiteral("lblPATHNAME"));
    lblPATHNAME->setBorderStyle(1);
    lblPATHNAME->setAutoFillBackground(true);
    forms::setBackColor(lblPATHNAME, forms::vbWhite);
    forms::Move(lblPATHNAME, 1080, 3960, 5520, 315);
    // The labels take the window's yellow so they blend into it; lblPATHNAME alone stays white as
    // the field showing the location.
    for (QWidget* l : {static_cast<QWidget*>(lblDrives), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label1)})
        forms::setBackColor(l, yellow);

    cmdSelect =
        new forms::CommandButton(this, QStringLiteral("cmdSelect"), QStringLiteral("&Select"));
    forms::Move(cmdSelect, 3960, 4560, 1215, 435);
    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    forms::Move(cmdCancel, 5385, 4560, 1215, 435);
    // Esc presses Cancel through the form's cancel button.
    setCancelButton(cmdCancel);

    // The labels stay out of the tab order; it runs from the drive list to Cancel.
    setTabOrder({Drive1, Dir1, File1, cmdSelect, cmdCancel});

    onChange(Drive1, [this] { Drive1_Change(); });
    onChange(Dir1, [this] { Dir1_Change(); });
    onClick(Dir1, [this] { Dir1_Click(); });
    onClick(cmdSelect, [this] {
        // Trimmed, so the result carries no surrounding spaces; an empty label therefore yields an
        // empty string, unlike the single blank of Cancel.
        strSelectedPath = vb::Trim(lblPATHNAME->text());
        Unload();
    });
    onClick(cmdCancel, [this] {
        strSelectedPath = QStringLiteral(" ");
        Unload();
    });
}

frmDBPSearch& frmDBPSearch::instance()
{
    return forms::sharedWindow<frmDBPSearch>();
}

void frmDBPSearch::Form_Load()
{
    // Each opening starts from the current drive and the current folder.
    m_drives.openOnCurrentFolder(Drive1, Dir1);
    Dir1_Change();
    // Until the user chooses, the result holds the current folder, so an unload by any route other
    // than Select, Cancel or the close box hands that folder back.
    strSelectedPath = Dir1->Path();
}

void frmDBPSearch::Form_QueryUnload(bool& cancel, int unloadMode)
{
    (void)cancel;
    // The close box is a Cancel: it never hands back the folder shown.
    if (unloadMode == forms::vbFormControlMenu)
        strSelectedPath = QStringLiteral(" ");
}

void frmDBPSearch::Dir1_Change()
{
    lblPATHNAME->setText(Dir1->Path());
    // Repainted at once so the new path shows before the file list is read.
    lblPATHNAME->repaint();
    try {
        // A folder whose files cannot be listed leaves File1 empty instead of raising, while the
        // label still shows that folder.
        File1->setPath(Dir1->Path());
    } catch (const files::FileSystemError&) {
        File1->clear();
    }
}

void frmDBPSearch::Dir1_Click()
{
    // A single click does not open the folder: the list's folder stays, and
    // its files are read again.
    lblPATHNAME->setText(Dir1->Path());
    File1->Refresh();
}

void frmDBPSearch::Drive1_Change()
{
    // The shared drive helper brings Dir1 to the newly chosen drive.
    m_drives.driveChanged(Drive1, Dir1);
}
