#pragma once
// Clone a job profile: copies the profile at the bookmark to another job
// site, company and job. One shared instance, shown modal by the job profile
// list and loaded afresh at each opening; it hands nothing back. The
// decisions are in ProfileClone.

#include "library/JobSiteTrio.h"
#include "library/JobSiteTrioServices.h"
#include "library/RecordForm.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/SharedWindows.h"

#include <QString>
#include <memory>

namespace jobprofiles {
class ProfileClone;
}

class frmQOXJP04 : public forms::Form
{
    Q_OBJECT

public:
    static frmQOXJP04& instance();
    ~frmQOXJP04() override;

    // Set by the job profile list before the dialog is shown.
    QString strDATAPATH;   // the data folder (holds ZULQOX.MDB)
    QString strJPBookmark; // the source profile

    // For tests: the searches and job-number settings (the library's by default).
    void setTrioServices(library::JobSiteTrioServices* services) { m_services = services; }

    forms::Frame* Frame1;
    forms::Frame* Frame2;
    forms::Label* lblFPATHNAME;
    forms::Label* lblFCONO;
    forms::Label* lblFCONAME;
    forms::Label* lblFJOBNO;
    forms::Label* lblFJOBNAME;
    forms::TextBox* txtTPATHNAME;
    forms::TextBox* txtTCONO;
    forms::TextBox* txtTJOBNO;
    forms::Label* lblTCONAME;
    forms::Label* lblTJOBNAME;
    forms::CommandButton* cmdPATHSearch;
    forms::CommandButton* cmdCONOSearch;
    forms::CommandButton* cmdJOBNOSearch;
    forms::CommandButton* cmdClone;
    forms::CommandButton* cmdExit;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

private:
    // Made only as the run's one dialog.
    friend frmQOXJP04& forms::sharedWindow<frmQOXJP04>();
    explicit frmQOXJP04(QWidget* parent = nullptr);

    void pull();
    void push();
    void applyFocusRequest();
    QWidget* fieldControl(int field) const;
    void fieldEntered(int field);
    void runSearch(void (library::JobSiteTrio::*search)());
    void searchKeyTyped(forms::TextBox* box, void (library::JobSiteTrio::*search)());
    void cmdClone_GotFocus();
    void cmdClone_Click();

    library::LibraryTrioServices m_libraryServices;
    library::JobSiteTrioServices* m_services = nullptr;
    std::unique_ptr<library::RecordFormCycle> m_cycle;
    std::unique_ptr<jobprofiles::ProfileClone> m_clone;
    bool bolSearchReady = false;
    bool m_pushing = false;
};
