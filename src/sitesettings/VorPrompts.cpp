/*
 * Builds two fixed dialogs in code, placing each control with an explicit position and size. The
 * add-cost-codes prompt shows headings beside empty value labels and records in bolGoForIt which
 * button closed it; runSharedWindow turns that flag into its exit code. The update-history window
 * shows two frames of user name, date and time labels, left empty here, and closes through its
 * single Exit button.
 */
#include "sitesettings/VorPrompts.h"

#include "platform/forms/Fonts.h"

namespace {

// Every label gets the same height of 285; only its left, top and width vary.
forms::Label* label(QWidget* parent, const char* name, const QString& caption, int left, int top,
                    int width)
{
    auto* l = new forms::Label(parent, QLatin1String(name), caption);
    forms::Move(l, left, top, width, 285);
    return l;
}

} // namespace

frmVORXREFAddCodes::frmVORXREFAddCodes(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmVORXREFAddCodes"));
    setWindowTitle(QStringLiteral("Add Cost Codes to EcoSys XRef Table"));
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(8400, 4800);

    lblINSTRUCT = new forms::Label(
        this, QStringLiteral("lblINSTRUCT"),
        QStringLiteral("The Cost Code Group displayed below was not found in the EcoSys "
                       "Cross Reference Table.  Add the Cost Code Group or Click Cancel"));
    lblINSTRUCT->setWordWrap(true);
    Move(lblINSTRUCT, 240, 120, 7920, 600);
    lblHPROJCODE = label(this, "lblHPROJCODE", QStringLiteral("Project Code:"), 240, 900, 1600);
    // Value labels start empty. Each heading sits at left 240 and its value at 1920 on the same
    // row, with rows 360 apart.
    lblPROJCODE = label(this, "lblPROJCODE", QString(), 1920, 900, 6000);
    lblHPROJNAME = label(this, "lblHPROJNAME", QStringLiteral("Project Name:"), 240, 1260, 1600);
    lblPROJNAME = label(this, "lblPROJNAME", QString(), 1920, 1260, 6000);
    lblHCONO = label(this, "lblHCONO", QStringLiteral("Company No.:"), 240, 1620, 1600);
    lblCONO = label(this, "lblCONO", QString(), 1920, 1620, 6000);
    lblHJOBNO = label(this, "lblHJOBNO", QStringLiteral("Job Number:"), 240, 1980, 1600);
    lblJOBNO = label(this, "lblJOBNO", QString(), 1920, 1980, 6000);
    lblHSITETYPE = label(this, "lblHSITETYPE", QStringLiteral("Job Site Type:"), 240, 2340, 1600);
    lblSITETYPE = label(this, "lblSITETYPE", QString(), 1920, 2340, 6000);
    lblCCNAMEA = label(this, "lblCCNAMEA", QStringLiteral("CC NAME A:"), 240, 2820, 1600);
    lblCOSTCODEA = label(this, "lblCOSTCODEA", QString(), 1920, 2820, 1800);
    lblDESCA = label(this, "lblDESCA", QString(), 3840, 2820, 4300);
    lblCCNAMEB = label(this, "lblCCNAMEB", QStringLiteral("CC NAME B:"), 240, 3180, 1600);
    lblCOSTCODEB = label(this, "lblCOSTCODEB", QString(), 1920, 3180, 1800);
    lblDESCB = label(this, "lblDESCB", QString(), 3840, 3180, 4300);
    lblCCNAMEC = label(this, "lblCCNAMEC", QStringLiteral("CC NAME C:"), 240, 3540, 1600);
    lblCOSTCODEC = label(this, "lblCOSTCODEC", QString(), 1920, 3540, 1800);
    lblDESCC = label(this, "lblDESCC", QString(), 3840, 3540, 4300);

    cmdUpdate = new forms::CommandButton(this, QStringLiteral("cmdUpdate"),
                                         QStringLiteral("&Add Cost Codes to X Ref List"));
    Move(cmdUpdate, 1800, 4140, 3000, 435);
    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    Move(cmdCancel, 5040, 4140, 1455, 435);
    // Cancel comes first in the tab order and also receives the focus at load.
    setCancelButton(cmdCancel);
    setTabOrder({cmdCancel, cmdUpdate});

    // The flag is set before the form unloads, so the opener can read it once the modal show
    // returns.
    onClick(cmdUpdate, [this] {
        bolGoForIt = true;
        Unload();
    });
    onClick(cmdCancel, [this] {
        bolGoForIt = false;
        Unload();
    });
}

void frmVORXREFAddCodes::Form_Load()
{
    // Reset at each load, so once Form_Load has run, a close through neither button reads as
    // Cancel.
    bolGoForIt = false;
    cmdCancel->setFocus();
}

frmZULUpdateHistory::frmZULUpdateHistory(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmZULUpdateHistory"));
    setWindowTitle(QStringLiteral("Record Update History"));
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(4800, 3720);

    const QString arial = QStringLiteral("Arial");
    // Value labels sit at left 1500 inside their frame, 3000 wide, in Arial 9, beside the heading
    // with the same top.
    auto value = [&arial](QWidget* parent, const char* name, int top) {
        forms::Label* l = label(parent, name, QString(), 1500, top, 3000);
        forms::setFont(l, arial, 9);
        return l;
    };
    fraCreated = new forms::Frame(this, QStringLiteral("fraCreated"),
                                  QStringLiteral("When This Record was Created"));
    Move(fraCreated, 120, 120, 4560, 1380);
    // These positions are measured within the frame, not the form; both frames use the same rows
    // at 330, 660 and 990.
    lblHADDNAME = label(fraCreated, "lblHADDNAME", QStringLiteral("User Name:"), 150, 330, 1300);
    lblADDNAME = value(fraCreated, "lblADDNAME", 330);
    lblHADDDATE = label(fraCreated, "lblHADDDATE", QStringLiteral("Date:"), 150, 660, 1300);
    lblADDDATE = value(fraCreated, "lblADDDATE", 660);
    lblHADDTIME = label(fraCreated, "lblHADDTIME", QStringLiteral("Time:"), 150, 990, 1300);
    lblADDTIME = value(fraCreated, "lblADDTIME", 990);
    fraUpdated = new forms::Frame(this, QStringLiteral("fraUpdated"),
                                  QStringLiteral("When This Record was Last Updated"));
    Move(fraUpdated, 120, 1620, 4560, 1380);
    lblHEDITNAME = label(fraUpdated, "lblHEDITNAME", QStringLiteral("User Name:"), 150, 330, 1300);
    lblEDITNAME = value(fraUpdated, "lblEDITNAME", 330);
    lblHEDITDATE = label(fraUpdated, "lblHEDITDATE", QStringLiteral("Date:"), 150, 660, 1300);
    lblEDITDATE = value(fraUpdated, "lblEDITDATE", 660);
    lblHEDITTIME = label(fraUpdated, "lblHEDITTIME", QStringLiteral("Time:"), 150, 990, 1300);
    lblEDITTIME = value(fraUpdated, "lblEDITTIME", 990);
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    Move(cmdExit, 1680, 3150, 1455, 435);
    // Exit is both the default and the cancel button, and it is the only control on the form that
    // closes it.
    setDefaultButton(cmdExit);
    setCancelButton(cmdExit);
    onClick(cmdExit, [this] { Unload(); });
}
