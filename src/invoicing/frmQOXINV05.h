#pragma once
// "Update QOX Client Codes X-Ref Table": asks the client's cost object and network
// activity code for search items that the look-up table lacks. The client-code look-up
// (ClientCodes.h) reaches it through the run's clientCodeDialog hook, which the Create
// an Invoice window fills with frmQOXINV05::ask. It reads and writes no database.
//
//     frmQOXINV05& d = frmQOXINV05::instance();
//     d.intCONO = 1; d.strJOBNO = "    1001"; d.strSEARCHITEMA = "  10"; ...
//     d.Show(forms::vbModal);
//     if (d.bolGoForIt) { use d.strCOSTOBJECT, d.strNACODE (untrimmed) }

#include "invoicing/LineBuilder.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

class frmQOXINV05 : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXINV05(QWidget* parent = nullptr);

    // The program's one client-code dialog.
    static frmQOXINV05& instance();
    // Shows the one dialog modally for the request and answers what it returned.
    static invoicing::ClientCodeAnswer ask(const invoicing::ClientCodeRequest& request);

    bool bolGoForIt = false; // out: True after Update only
    qint16 intCONO = 0;      // in
    QString strJOBNO;        // in, shown as held
    QString strSEARCHITEMA;  // in
    QString strSEARCHITEMB;  // in
    QString strSEARCHITEMC;  // in
    QString strCOSTOBJECT;   // out, as typed
    QString strNACODE;       // out, as typed

    forms::Label* lblCompany;
    forms::Label* lblCONO;
    forms::Label* lblJobNumber;
    forms::Label* lblJOBNO;
    forms::Label* lblHSearchItemA;
    forms::Label* lblSearchItemA;
    forms::Label* lblHSearchItemB;
    forms::Label* lblSearchItemB;
    forms::Label* lblHSearchItemC;
    forms::Label* lblSearchItemC;
    forms::Label* lblHCOSTOBJECT;
    forms::TextBox* txtCOSTOBJECT;
    forms::Label* lblHNACODE;
    forms::TextBox* txtNACODE;
    forms::CommandButton* cmdUpdate;
    forms::CommandButton* cmdCancel;

protected:
    void Form_Load() override;

private:
    void cmdUpdate_Click();
    void cmdCancel_Click();
};
