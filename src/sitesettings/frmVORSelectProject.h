#pragma once
// "Select VOR Project Code and Job Site Type": the EcoSys project of a job site
// (a record of PROJECTS in the VOR tool's VORMAIN.mdb, whose folder VORPATH.mdb
// of the current folder keeps) and the job site's type. The opener sets
// lngPROJTAG and intSITETYPE, shows it modally and reads bolGoForIt; after
// Update it reads lngPROJTAG, intSITETYPE, strPROJCODE and strPROJNAME.
// Without a usable location the load says why and the dialog closes before
// it is ever shown.

#include "library/DatabaseHelpers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "sitesettings/VorProjects.h"

#include <QString>
#include <memory>

class frmVORSelectProject : public forms::Form
{
    Q_OBJECT

public:
    explicit frmVORSelectProject(QWidget* parent = nullptr);
    ~frmVORSelectProject() override;

    bool bolGoForIt = false; // out: True when the user confirmed with Update
    qint32 lngPROJTAG = 0;   // in and out: the project's PROJTAG
    qint16 intSITETYPE = 0;  // in and out: the job-site type, 1 to 4
    // Out, after Update: PROJCODE and PROJNAME of the project of lngPROJTAG.
    QString strPROJCODE;
    QString strPROJNAME;

    forms::Label* lblHPROJCODE;
    forms::TextBox* txtPROJCODE;
    forms::CommandButton* cmdProjectSearch;
    forms::Label* lblHPROJNAME;
    forms::Label* lblPROJNAME;
    forms::Frame* frmSITETYPE;
    forms::ControlArray<forms::OptionButton> optSITETYPE; // optSITETYPE(0) to (3)
    forms::CommandButton* cmdUpdate;
    forms::CommandButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void showView();
    void takeResults();
    void Search();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void releaseDatabase();

    std::unique_ptr<DatabaseSession> m_session; // "wksVORMAIN" and VORMAIN.mdb
    dao::Recordset m_projects;
    std::unique_ptr<sitesettings::ProjectChooser> m_chooser;
    QString m_folder;       // the folder of VORMAIN.mdb
    bool m_ready = false;   // the load has ended: a search key opens the search
    bool m_showing = false; // the window puts a text in the code box itself
};
