#pragma once
// The About box: the program's name, version and notice, the site information
// of the installation (SITEINFO of the data folder's MAIN.mdb), the
// publisher's link and the system information button. Opened modally from
// About, About Tavrilo; Shift+F10 opens the site information editor over it.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/SiteInfo.h"

#include <QString>
#include <memory>

class frmAboutEdit;

class frmAboutView : public forms::Form
{
    Q_OBJECT

public:
    explicit frmAboutView(QWidget* parent = nullptr);
    ~frmAboutView() override;

    // Set by the opener before anything loads the window.
    QString strDATAPATH;  // the data folder
    QString strMODULEID;  // the module letter (not read here)
    QString strDBNAME;    // the database of the site information; blank: MAIN.mdb
    QString strCopyRight; // the notice line; blank: the built-in notice

    // Starts the system information tool, or says it is unavailable.
    void StartSysInfo();
    // A value of the registry substitute (read only): true with its text.
    bool GetKeyValue(qint32 keyRoot, const QString& keyName, const QString& valueName,
                     QString& value);

    // The publisher's web address the link opens.
    static QString linkAddress();

    forms::PictureBox* picLogo;
    forms::Label* lblFamily;
    forms::Label* lblRegistered;
    forms::Label* lblPublisher;
    forms::Label* lblModuleName;
    forms::Label* lblVersionNumber;
    forms::Label* lblCopyRight;
    forms::Label* lblCompany;
    forms::Label* lblAddress1;
    forms::Label* lblAddress2;
    forms::Label* lblAddress3;
    forms::Label* lblHSerialNumber;
    forms::Label* lblSerialNumber;
    forms::Label* lblHJobSiteNumber;
    forms::Label* lblJobSiteNumber;
    forms::Label* lblCredit;
    forms::Label* lblLink;
    forms::CommandButton* cmdOK;
    forms::CommandButton* cmdSysInfo;

    // The editor, once Shift+F10 has opened it.
    frmAboutEdit* editor() const { return m_editor.get(); }

protected:
    void Form_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_Unload(bool& cancel) override;

private:
    void ShowSiteInfo();
    void openEditor();
    void release();

    std::unique_ptr<shell::SiteInfoTable> m_table;
    std::unique_ptr<frmAboutEdit> m_editor;
    bool bolLoaded = false;
};
