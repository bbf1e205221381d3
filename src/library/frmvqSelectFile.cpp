/*
 * Builds the file selection dialog and keeps its path label in step with the drive, folder and
 * file lists; the label's text is what Select hands back. A drive change goes through the picker
 * helper to the folder list, a folder change or click reloads the file list, and a file click puts
 * the full file path in the label. Select copies the trimmed label into strSelectedFileName, while
 * Cancel and the close box set " ". The caller must set strFileType before the window loads,
 * because the file pattern is set only in Form_Load.
 */
#include "library/frmvqSelectFile.h"

#include "library/TextHelpers.h"
#include "platform/files/FileSystemError.h"
#include "platform/forms/Fonts.h"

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
    // Esc presses Cancel, so it also leaves " " in the result.
    setCancelButton(cmdCancel);
    setTabOrder({Drive1, Dir1, File1, cmdSelect, cmdCancel});

    // Dir1 has two handlers: a change reloads the files only when the file list's folder differs,
    // while a click always rereads the folder.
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
    // The lists open on the current drive and folder at every opening.
    m_drives.openOnCurrentFolder(Drive1, Dir1);
    // Until Select or Cancel, the result holds the opening folder; only Cancel and the close box
    // replace it with " ".
    strSelectedFileName = Dir1->Path();
    if (vqNotBlank(strFileType)) {
        // For example, strFileType " txt " gives the pattern "*.txt" and the heading "txt Files";
        // a blank type keeps the heading "Files".
        File1->setPattern(QStringLiteral("*.") + strFileType.trimmed());
        lblFileType->setText(strFileType.trimmed() + QStringLiteral(" Files"));
    } else {
        File1->setPattern(QStringLiteral("*.*"));
    }
    // Forcing a reread loads the file list even when it already stands on the same folder.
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
    m_drives.driveChanged(Drive1, Dir1);
}

void frmvqSelectFile::showFolder(bool reread)
{
    lblPATHNAME->setText(Dir1->Path());
    // A folder that cannot be read empties the file list instead of stopping the dialog; the label
    // still shows that folder.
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
    // If no file was clicked since the last folder change, this returns the folder path shown in
    // the label.
    strSelectedFileName = lblPATHNAME->text().trimmed();
    Unload();
}

void frmvqSelectFile::cmdCancel_Click()
{
    strSelectedFileName = QStringLiteral(" ");
    Unload();
}
