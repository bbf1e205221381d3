#pragma once
// The company/job pair picker: one company and one job of a job site, checked
// against its companies and jobs, remembered in SETTINGS of the user database
// and handed back to the opener. One of the family's shared windows: the opener
// sets strDATAPATH and strUSERPATH, shows it modally and reads the pair.

#include "library/DatabaseHelpers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "sitesettings/PairPicker.h"

#include <QString>
#include <memory>

class frmZULSELCOJOB : public forms::Form
{
    Q_OBJECT

public:
    explicit frmZULSELCOJOB(QWidget* parent = nullptr);
    ~frmZULSELCOJOB() override;

    QString strDATAPATH;
    QString strUSERPATH;
    QString strUSERNAME;
    QString strMODULEID;
    qint16 intSelCONOPair = 0;
    QString strSelJOBNOPair;

    forms::Label* lblHCONO;
    forms::TextBox* txtCONO;
    forms::CommandButton* cmdCOSearch;
    forms::Label* lblCONAME;
    forms::Label* lblHJOBNO;
    forms::TextBox* txtJOBNO;
    forms::CommandButton* cmdJOBSearch;
    forms::Label* lblJOBNAME;
    forms::CommandButton* cmdSelect;
    forms::CommandButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void takeFields();
    void showFields();
    void focusFailedField();
    void fieldGotFocus(sitesettings::PairPicker::Field field);
    void SearchCompany();
    void SearchJob();
    void cmdSelect_Click();
    void cmdCancel_Click();

    std::unique_ptr<DatabaseSession> m_main;
    std::unique_ptr<DatabaseSession> m_user;
    dao::Recordset m_companies;
    dao::Recordset m_jobs;
    dao::Recordset m_settings;
    std::unique_ptr<sitesettings::PairPicker> m_picker;
    bool m_loaded = false;
    bool m_searchKeys = false;
    bool m_showing = false;
    bool m_focusCheckFailed = false;
};
