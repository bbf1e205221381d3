#pragma once
// "Invoice Information": adds, edits, deletes or shows one invoice header. The
// invoice list opens a new instance per action, modeless, and learns through
// the window registry what it did when it closes. The decisions live in
// InvoiceHeaderRules and the shared record-form cycle; this window holds the
// controls and moves the texts between them and the rules.

#include "library/RecordFormWiring.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "register/InvoiceHeaderRules.h"

#include <QString>
#include <functional>
#include <memory>

class frmQOXINV02 : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXINV02(QWidget* parent = nullptr);
    ~frmQOXINV02() override;

    // Set by the invoice list before the window loads, in this order.
    qint32 lngINVTAG = 0;   // the header's tag; the new tag after an add, -1 after a delete
    QString strDATAPATH;    // the data folder (holds ZULQOX.MDB)
    qint16 intWINTAG = 0;   // the list's window tag in the registry
    QString strUpdateMode;  // "A", "E", "D" or "V"
    QString strINVBookmark; // the header to edit, delete or view
    qint32 lngHOTTAG = 0;   // kept for the opener's code; nobody reads it

    forms::Label* lblINVNO;
    forms::Label* lblHPATHNAME;
    forms::Label* lblCONO;
    forms::Label* lblJOBNO;
    forms::Label* lblINVDATE;
    forms::Label* lblFNAME;
    forms::Label* lblBEGDATE;
    forms::Label* lblENDDATE;
    forms::Label* lblINVTYPE;
    forms::Label* lblCREDIT;
    forms::Label* lblFREEFORM;
    forms::Label* lblDSCPER;
    forms::Label* lblDSCDESC;
    forms::Label* lblATTACHMENT;
    forms::Label* lblHREVIEWER;
    forms::Label* lblHINVTOTAL;
    forms::Label* lblCONAME;
    forms::Label* lblJOBNAME;
    forms::Label* lblINVTOTAL;

    forms::TextBox* txtINVNO;
    forms::TextBox* txtPATHNAME;
    forms::TextBox* txtCONO;
    forms::TextBox* txtJOBNO;
    forms::TextBox* txtINVDATE;
    forms::TextBox* txtFNAME;
    forms::TextBox* txtBEGDATE;
    forms::TextBox* txtENDDATE;
    forms::ComboBox* cboINVTYPE;
    forms::TextBox* txtCREDIT;
    forms::TextBox* txtFREEFORM;
    forms::TextBox* txtDSCPER;
    forms::TextBox* txtDSCDESC;
    forms::TextBox* txtATTACHMENT;
    forms::TextBox* txtREVIEWER;

    forms::CommandButton* cmdPATHSearch;
    forms::CommandButton* cmdCOSearch;
    forms::CommandButton* cmdJOBSearch;
    forms::CommandButton* cmdATTACHMENT;
    forms::CommandButton* cmdUpdate;
    forms::CommandButton* cmdCancel;

    // The cycle, for the window's tests (valid once loaded).
    const library::RecordFormCycle* cycle() const { return m_form->cycle(); }

    // The services of the job site / company / job trio (the library's search
    // windows by default); tests put their own in before the window loads.
    void setTrioServices(library::JobSiteTrioServices* services)
    {
        m_form->setTrioServices(services);
    }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

private:
    QWidget* fieldControl(int field) const;
    void pull();
    void push();
    void cmdATTACHMENT_Click();

    std::unique_ptr<library::RecordFormWiring> m_form;
    std::unique_ptr<invoicereg::InvoiceHeaderRules> m_rules;
};
