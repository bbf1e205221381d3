#include "library/frmvqSelectFile.h"

#include "library/TextHelpers.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"
#include "platform/forms/Fonts.h"
#include "platform/vb/Interaction.h"

using namespace forms;

frmvqSelectFile::frmvqSelectFile(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frmvqSelectFile"));
    setWindowTitle(QStringLiteral("File Selection Form"));
    setStartUpPosition(forms::vbStartUpOwner);
    setBorderStyle(vbFixedDialog);
    setClientSize(7080, 5115);

    lblDrives = new Label(this, QStringLiteral("lblDrives"), QStringLiteral("Drives"));
    Move(lblDrives, 120, 120, 3000, 255);
    Drive1 = new DriveListBox(this, QStringLiteral("Drive1"));
    Move(Drive1, 120, 390, 3000, 315);
    Label3 = new Label(this, QStringLiteral("Label3"), QStringLiteral("Folders"));
    Move(Label3, 120, 840, 3000, 255);
    Dir1 = new DirListBox(this, QStringLiteral("Dir1"));
    Move(Dir1, 120, 1110, 3000, 2430);
    Label2 = new Label(this, QStringLiteral("Label2"),
                       QStringLiteral("Double Click on a File Folder to Select"));
    Move(Label2, 120, 3600, 3000, 255);
    lblFileType = new Label(this, QStringLiteral("lblFileType"), QStringLiteral("Files"));
    Move(lblFileType, 3360, 120, 3600, 255);
    File1 = new FileListBox(this, QStringLiteral("File1"));
    Move(File1, 3360, 390, 3600, 3465);
    Label1 = new Label(this, QStringLiteral("Label1"), QStringLiteral("File Selection:"));
    Move(Label1, 120, 4035, 1230, 255);
    lblPATHNAME = new Label(this, QStringLiteral("lblPATHNAME"));
    lblPATHNAME->setWordWrap(false);
    Move(lblPATHNAME, 1380, 4035, 5580, 255);
    cmdSelect = new CommandButton(this, QStringLiteral("cmdSelect"), QStringLiteral("&Select"));
    Move(cmdSelect, 4440, 4515, 1200, 420);
    cmdCancel = new CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    Move(cmdCancel, 5760, 4515, 1200, 420);
    for (Label* heading : {lblDrives, Label3, lblFileType})
        forms::setFont(heading, QStringLiteral("Arial"), 9.75, true);
    setCancelButton(cmdCancel);
    setTabOrder({Drive1, Dir1, File1, cmdSelect, cmdCancel});

    onChange(Drive1, [this] { Drive1_Change(); });
    onChange(Dir1, [this] { Dir1_Change(); });
    onClick(Dir1, [this] { Dir1_Click(); });
    onClick(File1, [this] { File1_Click(); });
    onClick(cmdSelect, [this] { cmdSelect_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
}

void frmvqSelectFile::Form_Load()
{
    setKeyPreview(true);
    // The lists open on the current drive and folder at every opening. A
    // current folder on no mapped drive (the program started outside them)
    // has no name the user could see or hand on: the lists then open at the
    // root of drive C, or of the drive the list shows when C is not mapped.
    const QString current = files::CurDir();
    const bool onDrive = current.size() >= 3 && current.at(1) == QLatin1Char(':');
    Drive1->Refresh();
    m_lastGoodDrive = Drive1->Drive();
    try {
        Drive1->setDrive(onDrive ? current.left(2) : QStringLiteral("c:"));
    } catch (const files::FileSystemError&) {
        // The drive is not listed: the list keeps its drive.
    }
    m_lastGoodDrive = Drive1->Drive();
    try {
        Dir1->setPath(onDrive ? current : Drive1->Drive());
    } catch (const files::FileSystemError&) {
        // An unreadable current folder leaves the folder list as it was.
    }
    strSelectedFileName = Dir1->Path();
    if (vqNotBlank(strFileType)) {
        File1->setPattern(QStringLiteral("*.") + strFileType.trimmed());
        lblFileType->setText(strFileType.trimmed() + QStringLiteral(" Files"));
    } else {
        File1->setPattern(QStringLiteral("*.*"));
    }
    showFolder(true);
}

void frmvqSelectFile::Form_QueryUnload(bool&, int unloadMode)
{
    // The close box is a Cancel: it never hands back the folder shown.
    if (unloadMode == vbFormControlMenu)
        strSelectedFileName = QStringLiteral(" ");
}

void frmvqSelectFile::Drive1_Change()
{
    // Putting the last good drive back: the folder list never left the folder
    // it showed, and stays there.
    if (m_restoringDrive)
        return;
    const QString chosen = Drive1->Drive();
    try {
        Dir1->setPath(chosen);
        m_lastGoodDrive = chosen;
    } catch (const files::FileSystemError&) {
        vb::MsgBox(QStringLiteral("Cannot access drive: ") + chosen.trimmed() +
                       QStringLiteral(" at this time."),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Drive Unavailable."));
        m_restoringDrive = true;
        try {
            Drive1->setDrive(m_lastGoodDrive);
        } catch (const files::FileSystemError&) {
            // The last good drive left the list: the list shows the chosen one.
        }
        m_restoringDrive = false;
    }
}

void frmvqSelectFile::showFolder(bool reread)
{
    lblPATHNAME->setText(Dir1->Path());
    try {
        if (File1->Path() != Dir1->Path() || reread)
            File1->setPath(Dir1->Path());
    } catch (const files::FileSystemError&) {
        File1->clear();
    }
}

void frmvqSelectFile::Dir1_Change()
{
    showFolder(false);
}

void frmvqSelectFile::Dir1_Click()
{
    showFolder(true);
}

void frmvqSelectFile::File1_Click()
{
    const QString folder = File1->Path();
    // A drive's root ("C:\") already ends in its separator.
    if (folder.size() == 3)
        lblPATHNAME->setText(folder + File1->FileName());
    else
        lblPATHNAME->setText(folder + QStringLiteral("\\") + File1->FileName());
}

void frmvqSelectFile::cmdSelect_Click()
{
    strSelectedFileName = lblPATHNAME->text().trimmed();
    Unload();
}

void frmvqSelectFile::cmdCancel_Click()
{
    strSelectedFileName = QStringLiteral(" ");
    Unload();
}
