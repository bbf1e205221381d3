#pragma once
// The job-site settings form: the settings record of one job site on five tabs,
// saved all at once by Update, with the job-number check and refresh, the
// error sound and the EcoSys project of the first tab. One of the family's
// shared windows: an opener sets strDATAPATH (the job-site folder) and
// strVORPATH (the folder of the VOR tool's VORMAIN.mdb, blank when it knows
// none) and shows it. The window holds the controls; the refresh's run
// (JobNumberRefreshRun), the sound (ErrorSound) and the EcoSys settings
// (EcoSysSettings) decide without it.

#include "library/DatabaseHelpers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/SSTab.h"
#include "sitesettings/EcoSysSettings.h"
#include "sitesettings/JobNumberRefreshRun.h"
#include "sitesettings/SiteSettingsRecord.h"

#include <QString>
#include <memory>

class frmZULSYS : public forms::Form, private sitesettings::JobNumberRefreshHost
{
    Q_OBJECT

public:
    explicit frmZULSYS(QWidget* parent = nullptr);
    ~frmZULSYS() override;

    // ---- public members, in the family's order ----
    QString strDATAPATH;
    QString strVORPATH;
    QString strPROJCODE;
    QString strPROJNAME;
    QString strMODULEID;
    bool bolECOSYSXREF = false;
    qint16 intSITETYPE = 0;
    qint32 lngPROJTAG = 0;
    qint32 lngMAINHeight = 0;
    qint32 lngMAINWidth = 0;

    // ---- state, readable for the opener's checks ----
    bool bolFormLoaded = false;
    bool bolSettingsChanged = false;
    qint16 intOldJOBNOSIZE = 0;
    // A job-number refresh runs: Update is its Cancel.
    bool refreshRunning() const { return m_refreshRun.running(); }

    forms::SSTab* SSTab1;
    forms::CommandButton* cmdUpdate;
    forms::CommandButton* cmdExit;

    // tab 0
    forms::Frame* fraJobNumber;
    forms::Label* lblHJOBNOTYPE;
    forms::TextBox* txtJOBNOTYPE;
    forms::Label* lblJOBNOTYPENOTE;
    forms::Label* lblHJOBNOSIZE;
    forms::TextBox* txtJOBNOSIZE;
    forms::Label* lblJOBNOSIZENOTE;
    forms::CommandButton* cmdJNRefresh;
    forms::Frame* fraErrorSound;
    forms::Label* lblHErrorSound;
    forms::ComboBox* cboSelectErrorSound;
    forms::CommandButton* cmdPlaySound;
    forms::Frame* fraEcoSys;
    forms::CheckBox* ckbECOSYSXREF;
    forms::CommandButton* cmdVORPATH;
    forms::Label* lblVORPATH;
    forms::CommandButton* cmdPROJCODE;
    forms::Label* lblHPROJCODE;
    forms::Label* lblPROJCODE;
    forms::Label* lblPROJNAME;
    forms::Label* lblHSITETYPE;
    forms::Label* lblSITETYPE;
    forms::ControlArray<forms::Label> lblNP; // lblNP(0) to lblNP(8)

    // tab 1
    forms::CheckBox* ckbMENUOPTWORKORDERS;
    forms::CheckBox* ckbMENUOPTORACLEDL;
    forms::CheckBox* ckbMENUOPTMAS200DL;
    forms::CheckBox* ckbMENUOPTGPDL;
    forms::CheckBox* ckbMENUOPTECMSDL;
    forms::CheckBox* ckbMENUOPTSPRDL;
    forms::CheckBox* ckbMENUOPTPTDL;
    forms::CheckBox* ckbCCERRORCK;
    forms::CheckBox* ckbUSESTATECODE;
    forms::CheckBox* ckbBOQALLOWACTIVATION;
    forms::CheckBox* ckbBOQALLOWEMPHISTORY;
    forms::CheckBox* ckbBOQUSEBILLINGCODES;
    forms::CheckBox* ckbBOQUSEPRIDNO;
    forms::CheckBox* ckbUSERTF;
    forms::CheckBox* ckbBOQNOSSNO;
    forms::CheckBox* ckbBOQNOTAXSTAT;
    forms::CheckBox* ckbBOQNOECNO;
    forms::CheckBox* ckbBOQNONCNO;
    forms::CheckBox* ckbBOQCOSTCODEOPT1;
    forms::ControlArray<forms::OptionButton> optDTSSTYLE;

    // tab 2
    forms::CheckBox* ckbPYXUSECOL2;
    forms::Label* lblHPYXCOL2TXT;
    forms::TextBox* txtPYXCOL2TXT;
    forms::Label* lblHPYXCOL10TXT;
    forms::TextBox* txtPYXCOL10TXT;
    forms::Label* lblHPYXCOL11TXT;
    forms::TextBox* txtPYXCOL11TXT;
    forms::CommandButton* cmdUSEDEFAULTS;
    forms::CheckBox* ckbPYXUCASEONLY;
    forms::CheckBox* ckbPYXQTYNOEDIT;
    forms::CheckBox* ckbPYXPRTQCSIGBLK;
    forms::CheckBox* ckbPYXNODECIMAL;
    forms::CheckBox* ckbPYXCCSTL;
    forms::CheckBox* ckbPYXFORMATPONO;
    forms::CheckBox* ckbPYXPRINTPOTERMS;
    forms::CheckBox* ckbPYXPRINTASSETCOL;
    forms::CheckBox* ckbPYXUSEPONOCOUNTER;
    forms::CheckBox* ckbPYXPRINTPONOTICE;
    forms::CheckBox* ckbPYXJOBNOPRINTOPT;
    forms::CheckBox* ckbPYXCOMBINEJNPONO;
    forms::Label* lblPOLIMIT;
    forms::TextBox* txtPOLIMIT;
    forms::Label* lblHMCODEDEFAULT;
    forms::TextBox* txtMCODEDEFAULT;

    // tab 3
    forms::Label* lblJEVETUOM;
    forms::TextBox* txtJEVETUOM;
    forms::CheckBox* ckbJEVETRATESENABLE;
    forms::ControlArray<forms::OptionButton> optRAMETHOD;

    // tab 4
    forms::ComboBox* cboL1CCGBOQ;
    forms::ComboBox* cboL2CCGBOQ;
    forms::ComboBox* cboL3CCGBOQ;
    forms::ComboBox* cboL1CCGPYX;
    forms::ComboBox* cboL2CCGPYX;
    forms::ComboBox* cboL3CCGPYX;
    forms::ComboBox* cboL1CCGJEV;
    forms::ComboBox* cboL2CCGJEV;
    forms::ComboBox* cboL3CCGJEV;

    // The job-number check on the typed fields (its messages, tab and focus).
    bool ValidateJobNoSettings();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    // The five tabs' controls, from one table (frmZULSYSTabs.cpp).
    void buildTabs();
    void fillControls(const sitesettings::SiteSettings& s);
    sitesettings::SiteSettings collectControls() const;
    void cmdUpdate_Click();
    void cmdExit_Click();
    void cmdJNRefresh_Click();
    void cmdPlaySound_Click();
    void cmdVORPATH_Click();
    void cmdPROJCODE_Click();
    // The EcoSys settings into the public members and the frame's labels.
    void showEcoSys();
    void showEcoSysControls();
    void RefreshJobNumbers();
    void markChanged();

    // The refresh's side of the window: the progress labels and the buttons.
    void showRunning(bool running) override;
    void settingsSaved(const QString& type, qint16 size) override;
    void showDatabase(const QString& name) override;
    void showTable(const QString& name, const QString& recordCount) override;
    void showCounter(const QString& counter) override;
    void yield() override;
    void errorMessage(int number, const QString& description) override;

    std::unique_ptr<DatabaseSession> m_session;
    dao::Recordset m_settings;
    sitesettings::SiteSettings m_loaded;
    QString m_oldJOBNOTYPE;
    QString strNewJOBNOTYPE;
    qint16 intNewJOBNOSIZE = 0;
    qint16 intDTSSTYLE = 1;
    qint16 intRAMETHOD = 1;
    QString strERRORSOUND;
    sitesettings::EcoSysSettings m_ecoSys;
    sitesettings::JobNumberRefreshRun m_refreshRun{
        static_cast<sitesettings::JobNumberRefreshHost&>(*this)};
};
