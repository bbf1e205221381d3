#pragma once
// The site information editor ("Site Information Update Screen"), opened from
// the About box by Shift+F10 only. It writes the first record of SITEINFO.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/SiteInfo.h"

#include <QString>
#include <memory>

class frmAboutEdit : public forms::Form
{
    Q_OBJECT

public:
    explicit frmAboutEdit(QWidget* parent = nullptr);
    ~frmAboutEdit() override;

    QString strDATAPATH;   // the data folder (the About box passes its own)
    QString strModuleName; // not used
    QString strDBNAME;     // blank: MAIN.mdb

    forms::Label* lblCONAME;
    forms::Label* lblADDRESS;
    forms::Label* lblCITY;
    forms::Label* lblState;
    forms::Label* lblZIP;
    forms::Label* lblPLUS4;
    forms::Label* lblSITELICENSENO;
    forms::Label* lblLOCATIONNO;
    forms::TextBox* txtCONAME;
    forms::TextBox* txtADDRESS1;
    forms::TextBox* txtADDRESS2;
    forms::TextBox* txtCITY;
    forms::TextBox* txtState;
    forms::TextBox* txtZIP;
    forms::TextBox* txtPLUS4;
    forms::TextBox* txtSITELICENSENO;
    forms::TextBox* txtLOCATIONNO;
    forms::CommandButton* cmdUpdate;
    forms::CommandButton* cmdExit;

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void cmdUpdate_Click();
    void release();

    std::unique_ptr<shell::SiteInfoTable> m_table;
    bool bolLoaded = false;
};
