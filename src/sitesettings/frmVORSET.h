#pragma once
// "Select VOR Database Locaton": shows and changes the folder of the VOR
// tool's database VORMAIN.mdb, kept in VORPATH.mdb of the current folder.
// Two states: shown (the stored folder in a label) and editing (an edit box
// and the folder picker). A folder is stored only when VORMAIN.mdb is there.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

class frmVORSET : public forms::Form
{
    Q_OBJECT

public:
    explicit frmVORSET(QWidget* parent = nullptr);

    // Results, read by the opener after the dialog has closed.
    QString strVORPATH;       // the location as the dialog holds it
    bool bolPATHISOK = false; // True when the opener may take strVORPATH over

    forms::Label* lblHVORPATH;
    forms::Label* lblVORPATH;
    forms::TextBox* txtVORPATH;
    forms::CommandButton* cmdSelectPath;
    forms::CommandButton* cmdVORPATH;
    forms::CommandButton* cmdExit;

    bool isEditing() const { return m_editing; }

protected:
    void Form_Load() override;

private:
    void cmdVORPATH_Click();
    void cmdSelectPath_Click();
    void cmdExit_Click();
    void startEdit();
    void updateLocation();
    void leaveEdit();

    bool m_databaseMissing = false;
    bool m_editing = false;
    QString m_savedVORPATHCaption;
    QString m_savedExitCaption;
};
