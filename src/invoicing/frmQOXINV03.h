#pragma once
// "Create an Invoice": turns one invoice header of the register into its
// electronic invoice text file. One instance serves every caller; the invoice
// list sets strDATAPATH and strINVBookmark, shows it modal and reads
// dblINVTOTAL once it has closed.
//
// The run, its state and the screen copy live in invoicing::InvoiceRun
// (InvoiceRun.h); the window holds the controls, asks Begin's question and
// mirrors the screen copy's eight rows.

#include "invoicing/InvoiceRun.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

class frmQOXINV03 : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXINV03(QWidget* parent = nullptr);
    ~frmQOXINV03() override;

    // The program's one Create an Invoice window.
    static frmQOXINV03& instance();

    // Set by the opener before the window loads.
    QString strDATAPATH;    // the data folder (holds ZULQOX.MDB)
    QString strINVBookmark; // bookmark text of the header in INVLIST
    // Read by the opener after the window has closed: the invoice total net of
    // the discount; 0 when no run took place or the run was interrupted.
    double dblINVTOTAL = 0.0;

    // The run, its state (shared with the line builders) and the screen copy.
    invoicing::InvoiceRun& run() { return m_run; }

    // The screen copy: a written line, the list after the run, a browse key.
    void AddTextLine(const QString& text);
    void LoadList();
    void HandleBrowseKey(int keyCode, int shift);

    forms::Label* lblHPATHNAME;
    forms::Label* lblPATHNAME;
    forms::Label* lblHCONO;
    forms::Label* lblCONO;
    forms::Label* lblHJOBNO;
    forms::Label* lblJOBNO;
    forms::Label* lblHINVNO;
    forms::Label* lblINVNO;
    forms::Label* lblHINVDATE;
    forms::Label* lblINVDATE;
    forms::Label* lblHBEGDATE;
    forms::Label* lblBEGDATE;
    forms::Label* lblHENDDATE;
    forms::Label* lblEndDate;
    forms::Label* lblHFNAME;
    forms::Label* lblFNAME;
    forms::Label* lblHINVTYPE;
    forms::Label* lblINVTYPE;
    forms::Label* lblHFREEFORM;
    forms::Label* lblFREEFORM;
    forms::Label* lblHDSCPER;
    forms::Label* lblDSCPER;
    forms::Label* lblHDSCDESC;
    forms::Label* lblDSCDESC;
    forms::Label* lblHDSCAMT;
    forms::Label* lblDSCAMT;
    forms::Label* lblHINVTOTAL;
    forms::Label* lblINVTOTAL;
    forms::Label* lblHActivityLog;
    forms::Label* lblHDRActivity;
    forms::Label* lblBIGBOX;
    forms::ControlArray<forms::Label> lblTEXTLINE;
    forms::CommandButton* cmdALBHOME;
    forms::CommandButton* cmdALBPGUP;
    forms::CommandButton* cmdALBUPARROW;
    forms::CommandButton* cmdALBACTION;
    forms::CommandButton* cmdALBDNARROW;
    forms::CommandButton* cmdALBPGDN;
    forms::CommandButton* cmdALBEND;
    forms::HScrollBar* hsbALMAIN;
    forms::CommandButton* cmdBegin;
    forms::CommandButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void cmdBegin_Click();
    void cmdCancel_Click();
    void showRows();
    void showTotals(double total, double discount);

    invoicing::InvoiceRun m_run;
    bool m_loaded = false; // the load completed
};
