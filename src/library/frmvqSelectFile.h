#pragma once
// The file selection dialog: a drive, a folder and a file list opening on the
// current drive and folder. The caller sets the members, shows it modally and
// reads strSelectedFileName: the chosen file (or folder) path, or " " after
// Cancel, Esc or the close box.

#include "library/PickerDrives.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Form.h"

class frmvqSelectFile : public forms::Form
{
    Q_OBJECT

public:
    explicit frmvqSelectFile(QWidget* parent = nullptr);

    // In: the caller's current value (not used). Out: the choice in its drive
    // form ("C:\ORVANTA\INV1.txt"), " " for none.
    QString strSelectedFileName;
    // In: an extension without the dot that limits the file list; blank for all.
    QString strFileType;

    forms::DriveListBox* Drive1;
    forms::DirListBox* Dir1;
    forms::FileListBox* File1;
    forms::Label* lblDrives;
    forms::Label* Label3;
    forms::Label* Label2;
    forms::Label* lblFileType;
    forms::Label* Label1;
    forms::Label* lblPATHNAME;
    forms::CommandButton* cmdSelect;
    forms::CommandButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

private:
    void Drive1_Change();
    void Dir1_Change();
    void Dir1_Click();
    void File1_Click();
    void cmdSelect_Click();
    void cmdCancel_Click();
    void showFolder(bool reread);

    library::PickerDrives m_drives;
};
