#pragma once
// The job profile form: adds, edits, deletes or shows one job profile. Opened
// by the job profile list, anew for every request, modeless; it tells the
// list through the window registry what it did when it closes.
//
// Twelve boxes above the tabs (job site, company and job with their searches,
// the contract and the codes of the invoice's header and lines), five tabs
// below them (client, vendor, the look-up check box with the four location
// combos, per diem and camp cost codes, bonus codes). The decisions are in
// ProfileFormRules; the window holds the controls and drives the cycle.

#include "library/RecordFormWiring.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/SSTab.h"

#include <QHash>
#include <QString>
#include <memory>

namespace jobprofiles {
class ProfileFormRules;
}

class frmQOXJP02 : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXJP02(QWidget* parent = nullptr);
    ~frmQOXJP02() override;

    // Set by the job profile list before the window loads.
    QString strDATAPATH;   // the data folder (holds ZULQOX.MDB)
    QString strJPBookmark; // the profile to edit, delete or view (" " on the list's end row)
    QString strUpdateMode; // "A" add, "E" edit, "D" delete, "V" view
    qint32 lngHOTTAG = 0;  // set and read by nobody
    qint16 intWINTAG = 0;  // the list's window tag in the registry
    qint32 lngJPTAG = 0;   // the profile's tag; the new tag after an add, -1 after a delete

    // For tests: the searches and job-number settings (the library's by default).
    void setTrioServices(library::JobSiteTrioServices* services)
    {
        m_form->setTrioServices(services);
    }

    // The box of a text field of the profile ("CLIENTNAME" gives txtCLIENTNAME).
    forms::TextBox* box(const QString& field) const { return m_boxes.value(field); }

    forms::TextBox* txtPATHNAME;
    forms::TextBox* txtCONO;
    forms::TextBox* txtJOBNO;
    forms::Label* lblCONAME;
    forms::Label* lblJOBNAME;
    forms::CommandButton* cmdPATHSearch;
    forms::CommandButton* cmdCOSearch;
    forms::CommandButton* cmdJOBSearch;
    forms::SSTab* SSTab1;
    forms::CheckBox* ckbUSELOOKUPTABLE;
    forms::Frame* fraLOC1;
    forms::Frame* fraLOC2;
    forms::ComboBox* cboLOC1GROUP;
    forms::ComboBox* cboLOC1FIELD;
    forms::ComboBox* cboLOC2GROUP;
    forms::ComboBox* cboLOC2FIELD;
    forms::CommandButton* cmdUpdate;
    forms::CommandButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

private:
    void pull();
    void push();
    void fillGroupCombos();
    void selectLocations();
    QWidget* fieldControl(int field) const;
    void ckbUSELOOKUPTABLE_Click();
    void SSTab1_Click();

    QHash<QString, forms::TextBox*> m_boxes; // the profile's text fields
    QList<QWidget*> m_tabOrder;              // the fields in their designed order
    std::unique_ptr<library::RecordFormWiring> m_form;
    std::unique_ptr<jobprofiles::ProfileFormRules> m_rules;
    int m_groupFills = 0;
};
