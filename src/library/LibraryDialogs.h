#pragma once
// The library's four small dialogs, ready for an opener: it fills their
// members (and the value labels), shows the dialog modally and reads the
// result member after it closes.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/vb/Variant.h"

// A message box with one or two buttons of the opener's choosing.
class frmvqMsgBox : public forms::Form
{
    Q_OBJECT
public:
    explicit frmvqMsgBox(QWidget* parent = nullptr);

    qint16 intChoice = 0; // out: 1 or 2, the button pressed; 0 when none was
    QString strCmd1;      // in: the first button's caption; blank keeps "&OK"
    QString strCmd2;      // in: the second button's caption; blank: one button

    forms::Label* lblMessageText;
    forms::CommandButton* cmdButton1;
    forms::CommandButton* cmdButton2;

protected:
    void Form_Load() override;
};

// The notice that a user may not use a process.
class frmvqNETNoAccess : public forms::Form
{
    Q_OBJECT
public:
    explicit frmvqNETNoAccess(QWidget* parent = nullptr);

    forms::Label* lblAccessDenied;
    forms::Label* lblHUserName;
    forms::Label* lblUSERNAME;
    forms::Label* lblHProcess;
    forms::Label* lblProcess;
    forms::Label* lblExplain;
    forms::CommandButton* cmdOK;
};

// The notice that a record is locked by another user.
class frmvqNETRLocked : public forms::Form
{
    Q_OBJECT
public:
    explicit frmvqNETRLocked(QWidget* parent = nullptr);

    bool bolRemoveLock = false; // out: True after "Remove Lock", False after OK

    forms::Label* lblRecordLocked;
    forms::Label* lblHUserName;
    forms::Label* lblUSERNAME;
    forms::Label* lblHTableName;
    forms::Label* lblTABLENAME;
    forms::Label* lblHTIMESTAMP;
    forms::Label* lblRLTIMESTAMP;
    forms::Label* lblExplain;
    forms::CommandButton* cmdREMOVE;
    forms::CommandButton* cmdOK;
};

// A warning with the option not to be warned again.
class frmvqWarning : public forms::Form
{
    Q_OBJECT
public:
    explicit frmvqWarning(QWidget* parent = nullptr);

    // out: a Boolean, True to go on warning, False when the user asked not to
    // be warned again; what the opener left in it when closed otherwise.
    vb::Variant bolWarnOption;

    forms::PictureBox* picRedX;
    forms::Label* lblWarning;
    forms::CheckBox* ckbWarnOption;
    forms::CommandButton* cmdOK;
};
