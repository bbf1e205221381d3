#pragma once
// The folder picker "Select a Location": drives, folders and the database
// files of the folder at hand. One picker serves every caller for the run.

#include "library/PickerDrives.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Form.h"

#include <QString>

class frmDBPSearch : public forms::Form
{
    Q_OBJECT

public:
    explicit frmDBPSearch(QWidget* parent = nullptr);

    // The program's one picker.
    static frmDBPSearch& instance();

    // In: the caller's folder (the lists start at the current folder all the
    // same). Out: the chosen folder, in its drive form ("C:\ORVANTA"), or " "
    // when the user cancelled.
    QString strSelectedPath;

    forms::Label* lblDrives;
    forms::DriveListBox* Drive1;
    forms::Label* Label3;
    forms::DirListBox* Dir1;
    forms::Label* Label4;
    forms::FileListBox* File1; // the "*.mdb" files of the folder, for display only
    forms::Label* Label2;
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

    library::PickerDrives m_drives;
};
