#pragma once
// Two small windows of the family that an opener fills and shows: the prompt
// that offers to add a job's cost-code group to the EcoSys cross-reference
// table, and the display of a record's update history.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmVORXREFAddCodes : public forms::Form
{
    Q_OBJECT

public:
    explicit frmVORXREFAddCodes(QWidget* parent = nullptr);

    bool bolGoForIt = false; // out: True after "Add Cost Codes to X Ref List"

    forms::Label* lblINSTRUCT;
    forms::Label* lblHPROJCODE;
    forms::Label* lblPROJCODE;
    forms::Label* lblHPROJNAME;
    forms::Label* lblPROJNAME;
    forms::Label* lblHCONO;
    forms::Label* lblCONO;
    forms::Label* lblHJOBNO;
    forms::Label* lblJOBNO;
    forms::Label* lblHSITETYPE;
    forms::Label* lblSITETYPE;
    forms::Label* lblCCNAMEA;
    forms::Label* lblCOSTCODEA;
    forms::Label* lblDESCA;
    forms::Label* lblCCNAMEB;
    forms::Label* lblCOSTCODEB;
    forms::Label* lblDESCB;
    forms::Label* lblCCNAMEC;
    forms::Label* lblCOSTCODEC;
    forms::Label* lblDESCC;
    forms::CommandButton* cmdUpdate;
    forms::CommandButton* cmdCancel;

protected:
    void Form_Load() override;
};

class frmZULUpdateHistory : public forms::Form
{
    Q_OBJECT

public:
    explicit frmZULUpdateHistory(QWidget* parent = nullptr);

    forms::Frame* fraCreated;
    forms::Label* lblHADDNAME;
    forms::Label* lblADDNAME;
    forms::Label* lblHADDDATE;
    forms::Label* lblADDDATE;
    forms::Label* lblHADDTIME;
    forms::Label* lblADDTIME;
    forms::Frame* fraUpdated;
    forms::Label* lblHEDITNAME;
    forms::Label* lblEDITNAME;
    forms::Label* lblHEDITDATE;
    forms::Label* lblEDITDATE;
    forms::Label* lblHEDITTIME;
    forms::Label* lblEDITTIME;
    forms::CommandButton* cmdExit;
};
