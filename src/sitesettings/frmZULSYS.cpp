#include "sitesettings/frmZULSYS.h"

#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"
#include "platform/vb/Variant.h"
#include "sitesettings/ErrorSound.h"
#include "sitesettings/VorProjects.h"
#include "sitesettings/frmVORSET.h"
#include "sitesettings/frmVORSelectProject.h"

#include <initializer_list>

using namespace sitesettings;

namespace {

const QString kCaption = QStringLiteral("Settings for Job Site:  ");
const QString kGroupTip = QStringLiteral("Click Down Arrow to Display List of Choices");

} // namespace

frmZULSYS::frmZULSYS(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmZULSYS"));
    setWindowTitle(kCaption);
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(10200, 7560);

    SSTab1 = new forms::SSTab(this, QStringLiteral("SSTab1"),
                              {QStringLiteral("&All Modules"), QStringLiteral("&Labor"),
                               QStringLiteral("&Materials "), QStringLiteral("&Equipment"),
                               QStringLiteral("&Invoicing")});
    Move(SSTab1, 120, 120, 9960, 6660);
    buildTab0();
    buildTab1();
    buildTab2();
    buildTab3();
    buildTab4();

    cmdUpdate =
        new forms::CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    Move(cmdUpdate, 3480, 6930, 1455, 435);
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    Move(cmdExit, 5220, 6930, 1455, 435);
    setCancelButton(cmdExit);

    setTabOrder({SSTab1, txtJOBNOTYPE, txtJOBNOSIZE, cmdJNRefresh, cboSelectErrorSound,
                 cmdPlaySound, ckbECOSYSXREF, cmdVORPATH, cmdPROJCODE, cmdUpdate, cmdExit});

    onClick(cmdUpdate, [this] { cmdUpdate_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
    onClick(cmdJNRefresh, [this] { cmdJNRefresh_Click(); });
    onClick(cmdPlaySound, [this] { cmdPlaySound_Click(); });
    onClick(cmdVORPATH, [this] { cmdVORPATH_Click(); });
    onClick(cmdPROJCODE, [this] { cmdPROJCODE_Click(); });
    onClick(cmdUSEDEFAULTS, [this] {
        txtPYXCOL10TXT->setText(QStringLiteral("Check #"));
        txtPYXCOL11TXT->setText(QStringLiteral("Check Date"));
    });
    onClick(SSTab1, [this] {
        QWidget* first[] = {txtJOBNOTYPE, ckbCCERRORCK, ckbPYXUSECOL2, ckbJEVETRATESENABLE,
                            cboL1CCGBOQ};
        const int tab = SSTab1->Tab();
        if (tab >= 0 && tab < 5 && first[tab]->isVisible() && first[tab]->isEnabled())
            first[tab]->setFocus();
    });

    // Every check box marks the window as changed once it is loaded.
    for (QObject* c : Controls()) {
        if (auto* box = qobject_cast<forms::CheckBox*>(c)) {
            onClick(box, [this, box] {
                markChanged();
                if (box == ckbECOSYSXREF) {
                    // During the load too: the frame follows the box.
                    bolECOSYSXREF = box->Value() != 0;
                    showEcoSysControls();
                } else if (box == ckbPYXFORMATPONO && box->Value() == 1)
                    ckbPYXUSEPONOCOUNTER->setValue(0);
                else if (box == ckbPYXUSEPONOCOUNTER && box->Value() == 1)
                    ckbPYXFORMATPONO->setValue(0);
                else if (box == ckbPYXPRINTPONOTICE && bolFormLoaded)
                    txtPOLIMIT->setEnabled(box->Value() == 1);
                else if (box == ckbPYXUSECOL2 && bolFormLoaded) {
                    const bool on = box->Value() == 1;
                    txtPYXCOL2TXT->setEnabled(on);
                    lblHPYXCOL2TXT->setEnabled(on);
                    if (on)
                        txtPYXCOL2TXT->setFocus();
                }
            });
            onKeyPress(box, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
        } else if (auto* text = qobject_cast<forms::TextBox*>(c)) {
            onGotFocus(text, [text] { vqSelectAll(text); });
            onKeyPress(text, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
        }
    }
    for (forms::TextBox* t :
         {txtPYXCOL2TXT, txtPYXCOL10TXT, txtPYXCOL11TXT, txtMCODEDEFAULT, txtJEVETUOM})
        onChange(t, [this] { markChanged(); });
    onLostFocus(txtPOLIMIT, [this] {
        const QString text = txtPOLIMIT->Text().trimmed();
        QString plain = text;
        plain.remove(QLatin1Char(','));
        bool number = false;
        plain.toDouble(&number);
        if (number)
            txtPOLIMIT->setText(formatLimit(limitOfText(text)));
    });
    onLostFocus(txtMCODEDEFAULT,
                [this] { txtMCODEDEFAULT->setText(txtMCODEDEFAULT->Text().toUpper()); });
    onKeyPress(cboSelectErrorSound,
               [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
    for (int i = 0; i < 2; ++i) {
        onClick(optDTSSTYLE(i), [this, i] {
            if (!optDTSSTYLE(i)->Value())
                return;
            intDTSSTYLE = static_cast<qint16>(i + 1);
            markChanged();
        });
        onClick(optRAMETHOD(i), [this, i] {
            if (!optRAMETHOD(i)->Value())
                return;
            intRAMETHOD = static_cast<qint16>(i + 1);
            markChanged();
        });
        onKeyPress(optDTSSTYLE(i),
                   [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
        onKeyPress(optRAMETHOD(i),
                   [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
    }
}

frmZULSYS::~frmZULSYS() = default;

void frmZULSYS::buildTab0()
{
    QWidget* page = SSTab1->page(0);
    fraJobNumber = new forms::Frame(page, QStringLiteral("fraJobNumber"),
                                    QStringLiteral("Job Number Settings "));
    Move(fraJobNumber, 240, 240, 9360, 1455);
    lblHJOBNOTYPE = new forms::Label(fraJobNumber, QStringLiteral("lblHJOBNOTYPE"),
                                     QStringLiteral("Job Number Type:"));
    Move(lblHJOBNOTYPE, 240, 360, 1800, 285);
    txtJOBNOTYPE = new forms::TextBox(fraJobNumber, QStringLiteral("txtJOBNOTYPE"));
    txtJOBNOTYPE->setMaxLength(1);
    Move(txtJOBNOTYPE, 2100, 330, 375, 315);
    lblJOBNOTYPENOTE = new forms::Label(fraJobNumber, QStringLiteral("lblJOBNOTYPENOTE"),
                                        QStringLiteral("(C - Characters  or N - Numbers Only)"));
    Move(lblJOBNOTYPENOTE, 2580, 360, 3900, 285);
    lblHJOBNOSIZE = new forms::Label(fraJobNumber, QStringLiteral("lblHJOBNOSIZE"),
                                     QStringLiteral("Job Number Size:"));
    Move(lblHJOBNOSIZE, 240, 840, 1800, 285);
    txtJOBNOSIZE = new forms::TextBox(fraJobNumber, QStringLiteral("txtJOBNOSIZE"));
    txtJOBNOSIZE->setMaxLength(1);
    Move(txtJOBNOSIZE, 2100, 810, 375, 315);
    lblJOBNOSIZENOTE = new forms::Label(fraJobNumber, QStringLiteral("lblJOBNOSIZENOTE"),
                                        QStringLiteral("(Length can be 1 to 8 characters/digits)"));
    Move(lblJOBNOSIZENOTE, 2580, 840, 3900, 285);
    cmdJNRefresh = new forms::CommandButton(fraJobNumber, QStringLiteral("cmdJNRefresh"),
                                            QStringLiteral("&Refresh Job Numbers"));
    cmdJNRefresh->setToolTip(QStringLiteral("Reformats Job Numbers to Settings"));
    Move(cmdJNRefresh, 6600, 540, 2400, 435);

    fraErrorSound = new forms::Frame(page, QStringLiteral("fraErrorSound"),
                                     QStringLiteral("Error Sound Selection "));
    Move(fraErrorSound, 240, 1800, 9360, 900);
    lblHErrorSound = new forms::Label(fraErrorSound, QStringLiteral("lblHErrorSound"),
                                      QStringLiteral("Error Alert Sound:"));
    Move(lblHErrorSound, 240, 390, 1800, 285);
    cboSelectErrorSound =
        new forms::ComboBox(fraErrorSound, QStringLiteral("cboSelectErrorSound"), 0);
    Move(cboSelectErrorSound, 2100, 330, 2400, 315);
    cmdPlaySound = new forms::CommandButton(fraErrorSound, QStringLiteral("cmdPlaySound"),
                                            QStringLiteral("&Play Sound"));
    Move(cmdPlaySound, 4800, 300, 1455, 400);

    fraEcoSys =
        new forms::Frame(page, QStringLiteral("fraEcoSys"), QStringLiteral("EcoSys Option "));
    Move(fraEcoSys, 240, 2820, 9360, 1860);
    ckbECOSYSXREF = new forms::CheckBox(fraEcoSys, QStringLiteral("ckbECOSYSXREF"),
                                        QStringLiteral("Enable EcoSys Xref Error Checking?"));
    Move(ckbECOSYSXREF, 240, 330, 4200, 285);
    cmdVORPATH = new forms::CommandButton(fraEcoSys, QStringLiteral("cmdVORPATH"),
                                          QStringLiteral("&Select EcoSys Database Location"));
    Move(cmdVORPATH, 240, 690, 3240, 375);
    lblVORPATH = new forms::Label(fraEcoSys, QStringLiteral("lblVORPATH"));
    lblVORPATH->setUseMnemonic(false); // data, shown with its "&"
    Move(lblVORPATH, 3600, 735, 5600, 285);
    cmdPROJCODE =
        new forms::CommandButton(fraEcoSys, QStringLiteral("cmdPROJCODE"),
                                 QStringLiteral("Select &Project Code and Job Site Type"));
    Move(cmdPROJCODE, 240, 1140, 3240, 375);
    lblHPROJCODE = new forms::Label(fraEcoSys, QStringLiteral("lblHPROJCODE"),
                                    QStringLiteral("Project Code:"));
    Move(lblHPROJCODE, 3600, 1185, 1100, 285);
    lblPROJCODE = new forms::Label(fraEcoSys, QStringLiteral("lblPROJCODE"));
    Move(lblPROJCODE, 4740, 1185, 1000, 285);
    lblPROJNAME = new forms::Label(fraEcoSys, QStringLiteral("lblPROJNAME"));
    lblPROJNAME->setUseMnemonic(false); // data, shown with its "&"
    Move(lblPROJNAME, 5800, 1185, 3440, 285);
    lblHSITETYPE = new forms::Label(fraEcoSys, QStringLiteral("lblHSITETYPE"),
                                    QStringLiteral("Job Site Type:"));
    Move(lblHSITETYPE, 3600, 1500, 1100, 285);
    lblSITETYPE = new forms::Label(fraEcoSys, QStringLiteral("lblSITETYPE"));
    Move(lblSITETYPE, 4740, 1500, 2000, 285);

    const QString captions[] = {QStringLiteral("Now Processing..."),
                                QStringLiteral("Database:"),
                                QString(),
                                QStringLiteral("Table:"),
                                QString(),
                                QStringLiteral("Record No.:"),
                                QString(),
                                QStringLiteral("of"),
                                QString()};
    const int left[] = {240, 240, 1500, 240, 1500, 240, 1500, 3000, 3400};
    const int top[] = {4800, 5130, 5130, 5460, 5460, 5790, 5790, 5790, 5790};
    for (int i = 0; i < 9; ++i) {
        lblNP.create(i, page, QStringLiteral("lblNP"), captions[i]);
        Move(lblNP(i), left[i], top[i], i == 7 ? 360 : 3000, 285);
    }
}

void frmZULSYS::buildTab1()
{
    QWidget* page = SSTab1->page(1);
    auto box = [](QWidget* parent, const char* name, const QString& caption, int x, int y) {
        auto* b = new forms::CheckBox(parent, QLatin1String(name), caption);
        forms::Move(b, x, y, 4550, 285);
        return b;
    };
    auto* menu =
        new forms::Frame(page, QStringLiteral("fraMenu"), QStringLiteral("Main Menu Options "));
    forms::Move(menu, 120, 120, 4700, 2500);
    ckbMENUOPTPTDL =
        box(menu, "ckbMENUOPTPTDL", QStringLiteral("Enable SAP  Downloads?"), 150, 300);
    ckbMENUOPTSPRDL =
        box(menu, "ckbMENUOPTSPRDL", QStringLiteral("Enable SPR Downloads?"), 150, 600);
    ckbMENUOPTECMSDL =
        box(menu, "ckbMENUOPTECMSDL", QStringLiteral("Enable ECMS Downloads?"), 150, 900);
    ckbMENUOPTGPDL =
        box(menu, "ckbMENUOPTGPDL", QStringLiteral("Enable Great Plains Downloads?"), 150, 1200);
    ckbMENUOPTMAS200DL =
        box(menu, "ckbMENUOPTMAS200DL", QStringLiteral("Enable MAS 200 Downloads?"), 150, 1500);
    ckbMENUOPTWORKORDERS =
        box(menu, "ckbMENUOPTWORKORDERS", QStringLiteral("Enable Work Orders?"), 150, 1800);
    ckbMENUOPTORACLEDL =
        box(menu, "ckbMENUOPTORACLEDL", QStringLiteral("Enalble Oracle Downloads?"), 150, 2100);

    auto* card = new forms::Frame(page, QStringLiteral("fraTimeCard"),
                                  QStringLiteral("Time Card Data Entry Options "));
    forms::Move(card, 120, 2700, 4700, 1900);
    ckbBOQUSEBILLINGCODES =
        box(card, "ckbBOQUSEBILLINGCODES", QStringLiteral("Use Billing Codes?"), 150, 300);
    ckbBOQALLOWEMPHISTORY = box(card, "ckbBOQALLOWEMPHISTORY",
                                QStringLiteral("Allow Employee History Updates?"), 150, 600);
    ckbCCERRORCK = box(card, "ckbCCERRORCK",
                       QStringLiteral("Enable \"Add New Cost Code?\"  Option?"), 150, 900);
    ckbUSESTATECODE = box(card, "ckbUSESTATECODE", QStringLiteral("Use State Codes?"), 150, 1200);
    ckbBOQALLOWACTIVATION =
        box(card, "ckbBOQALLOWACTIVATION",
            QStringLiteral("Allow Changing Employee Status to Active?"), 150, 1500);

    auto* employee = new forms::Frame(page, QStringLiteral("fraEmployee"),
                                      QStringLiteral("Employee Record Options "));
    forms::Move(employee, 4950, 120, 4800, 2200);
    ckbBOQUSEPRIDNO = box(employee, "ckbBOQUSEPRIDNO",
                          QStringLiteral("Use P/R ID Number (Instead of SS No.)?"), 150, 300);
    ckbUSERTF = box(employee, "ckbUSERTF",
                    QStringLiteral("Enable RTF (Rich Text Format - Employee Names)?"), 150, 600);
    ckbBOQNONCNO =
        box(employee, "ckbBOQNONCNO", QStringLiteral("Turn off Corporation Number?"), 150, 900);
    ckbBOQNOECNO =
        box(employee, "ckbBOQNOECNO", QStringLiteral("Turn off Ethnic Code?"), 150, 1200);
    ckbBOQNOTAXSTAT =
        box(employee, "ckbBOQNOTAXSTAT", QStringLiteral("Turn off Tax Status?"), 150, 1500);
    ckbBOQNOSSNO = box(employee, "ckbBOQNOSSNO", QStringLiteral("Turn off Social Security Number?"),
                       150, 1800);

    auto* costCode = new forms::Frame(page, QStringLiteral("fraCostCode"),
                                      QStringLiteral("Cost Code  Data Entry Options "));
    forms::Move(costCode, 4950, 2400, 4800, 700);
    ckbBOQCOSTCODEOPT1 = box(costCode, "ckbBOQCOSTCODEOPT1",
                             QStringLiteral("Turn Off Extended Cost Code Columns?"), 150, 300);

    auto* style = new forms::Frame(page, QStringLiteral("fraDTSStyle"),
                                   QStringLiteral("Daily Time Sheet Style Selections "));
    forms::Move(style, 4950, 3200, 4800, 1400);
    optDTSSTYLE.create(0, style, QStringLiteral("optDTSSTYLE"), QStringLiteral("Style 1"));
    forms::Move(optDTSSTYLE(0), 150, 400, 1500, 285);
    optDTSSTYLE.create(1, style, QStringLiteral("optDTSSTYLE"), QStringLiteral("Style 2"));
    forms::Move(optDTSSTYLE(1), 150, 900, 1500, 285);
}

void frmZULSYS::buildTab2()
{
    QWidget* page = SSTab1->page(2);
    auto box = [page](const char* name, const QString& caption, int y) {
        auto* b = new forms::CheckBox(page, QLatin1String(name), caption);
        forms::Move(b, 240, y, y == 3240 ? 9400 : 6200, 270);
        return b;
    };
    ckbPYXUSECOL2 =
        box("ckbPYXUSECOL2", QStringLiteral("Activate Column 2 in Requisition/PO Detail."), 240);
    lblHPYXCOL2TXT = new forms::Label(page, QStringLiteral("lblHPYXCOL2TXT"),
                                      QStringLiteral("Column 2 Heading:"));
    Move(lblHPYXCOL2TXT, 6500, 240, 1650, 270);
    txtPYXCOL2TXT = new forms::TextBox(page, QStringLiteral("txtPYXCOL2TXT"));
    txtPYXCOL2TXT->setMaxLength(12);
    Move(txtPYXCOL2TXT, 8250, 210, 1500, 315);
    ckbPYXUCASEONLY =
        box("ckbPYXUCASEONLY", QStringLiteral("Force Upper Case in all PYX Fields."), 540);
    ckbPYXQTYNOEDIT = box(
        "ckbPYXQTYNOEDIT",
        QStringLiteral("Do Not Allow Edit of Inventory Qty. Available and Qty. on Order."), 840);
    ckbPYXPRTQCSIGBLK =
        box("ckbPYXPRTQCSIGBLK", QStringLiteral("Priint Receiver and Q/C Signature Blocks on PO."),
            1140);
    ckbPYXNODECIMAL =
        box("ckbPYXNODECIMAL", QStringLiteral("Integer Quantities Only (No Decimals)."), 1440);
    ckbPYXCCSTL =
        box("ckbPYXCCSTL", QStringLiteral("Print Cost Code Subtotals on PO and AFP Forms."), 1740);
    ckbPYXFORMATPONO = box("ckbPYXFORMATPONO",
                           QStringLiteral("Format PO Numbers from Job No./Req. No Pair."), 2040);
    ckbPYXPRINTPOTERMS = box(
        "ckbPYXPRINTPOTERMS",
        QStringLiteral("Print Terms and Conditions Form After Printing a Purchase Order."), 2340);
    ckbPYXPRINTASSETCOL = box("ckbPYXPRINTASSETCOL",
                              QStringLiteral("Print Asset Column on Purchase Order Forms."), 2640);
    ckbPYXUSEPONOCOUNTER = box("ckbPYXUSEPONOCOUNTER",
                               QStringLiteral("Format PO Numbers from PO Number Counter."), 2940);
    ckbPYXPRINTPONOTICE = box(
        "ckbPYXPRINTPONOTICE",
        QStringLiteral(
            "Print PO Notice: \"Notify Client when Vendor Billing is Within 10% of PO Limit.\""),
        3240);
    ckbPYXJOBNOPRINTOPT =
        box("ckbPYXJOBNOPRINTOPT",
            QStringLiteral("Print Group A Costcode instead of Job Number on PO Forms."), 3840);
    ckbPYXCOMBINEJNPONO =
        box("ckbPYXCOMBINEJNPONO",
            QStringLiteral("Print  Job Number and PO # as One Number on PO Forms."), 4140);
    lblPOLIMIT = new forms::Label(page, QStringLiteral("lblPOLIMIT"),
                                  QStringLiteral("PO Limit for Printing of Above Notice"));
    Move(lblPOLIMIT, 600, 3540, 3300, 270);
    txtPOLIMIT = new forms::TextBox(page, QStringLiteral("txtPOLIMIT"));
    txtPOLIMIT->setMaxLength(10);
    txtPOLIMIT->setAlignment(1);
    Move(txtPOLIMIT, 3960, 3510, 1500, 315);

    lblHPYXCOL10TXT = new forms::Label(page, QStringLiteral("lblHPYXCOL10TXT"),
                                       QStringLiteral("Payment Detail Column 10 Heading:"));
    Move(lblHPYXCOL10TXT, 240, 4560, 3100, 270);
    txtPYXCOL10TXT = new forms::TextBox(page, QStringLiteral("txtPYXCOL10TXT"));
    txtPYXCOL10TXT->setMaxLength(10);
    Move(txtPYXCOL10TXT, 3400, 4530, 1500, 315);
    lblHPYXCOL11TXT = new forms::Label(page, QStringLiteral("lblHPYXCOL11TXT"),
                                       QStringLiteral("Payment Detail Column 11 Heading:"));
    Move(lblHPYXCOL11TXT, 240, 4920, 3100, 270);
    txtPYXCOL11TXT = new forms::TextBox(page, QStringLiteral("txtPYXCOL11TXT"));
    txtPYXCOL11TXT->setMaxLength(10);
    Move(txtPYXCOL11TXT, 3400, 4890, 1500, 315);
    cmdUSEDEFAULTS = new forms::CommandButton(page, QStringLiteral("cmdUSEDEFAULTS"),
                                              QStringLiteral("Use &Defaults"));
    Move(cmdUSEDEFAULTS, 5100, 4680, 1455, 400);
    lblHMCODEDEFAULT = new forms::Label(page, QStringLiteral("lblHMCODEDEFAULT"),
                                        QStringLiteral("Material Code Default:"));
    Move(lblHMCODEDEFAULT, 240, 5400, 2800, 270);
    txtMCODEDEFAULT = new forms::TextBox(page, QStringLiteral("txtMCODEDEFAULT"));
    txtMCODEDEFAULT->setMaxLength(1);
    Move(txtMCODEDEFAULT, 3400, 5370, 375, 315);
}

void frmZULSYS::buildTab3()
{
    QWidget* page = SSTab1->page(3);
    lblJEVETUOM =
        new forms::Label(page, QStringLiteral("lblJEVETUOM"),
                         QStringLiteral("Equipment Usage Unit of Measure (Days, Shifts, ect.):"));
    Move(lblJEVETUOM, 240, 360, 4500, 285);
    txtJEVETUOM = new forms::TextBox(page, QStringLiteral("txtJEVETUOM"));
    txtJEVETUOM->setMaxLength(8);
    Move(txtJEVETUOM, 4800, 330, 1200, 315);
    ckbJEVETRATESENABLE =
        new forms::CheckBox(page, QStringLiteral("ckbJEVETRATESENABLE"),
                            QStringLiteral("Change Rate Codes During Equipment Time Data Entry?:"));
    Move(ckbJEVETRATESENABLE, 240, 840, 6000, 285);
    auto* method = new forms::Frame(page, QStringLiteral("fraRAMethod"),
                                    QStringLiteral("Rental Agreement Calculation Option"));
    Move(method, 240, 1380, 6000, 1300);
    optRAMETHOD.create(0, method, QStringLiteral("optRAMETHOD"),
                       QStringLiteral("Calculate Rental Fees Using Method One?"));
    Move(optRAMETHOD(0), 150, 400, 5500, 285);
    optRAMETHOD.create(1, method, QStringLiteral("optRAMETHOD"),
                       QStringLiteral("Calculate Rental Fees Using Method Two?"));
    Move(optRAMETHOD(1), 150, 800, 5500, 285);
}

void frmZULSYS::buildTab4()
{
    QWidget* page = SSTab1->page(4);
    auto* heading = new forms::Label(
        page, QStringLiteral("lblHXREF"),
        QStringLiteral("Cost Codes/Client Invoice Codes Cross Reference Settings"));
    Move(heading, 240, 240, 9000, 285);
    auto* explain = new forms::Label(page, QStringLiteral("lblHXREFNOTE"),
                                     QStringLiteral("Select which Cost Code Groups will be used in "
                                                    "the Client Codes Cross Reference Table"));
    Move(explain, 240, 600, 9000, 285);
    auto group = [this, page](const char* frameName, const QString& caption, int x,
                              const char* names[3]) {
        auto* frame = new forms::Frame(page, QLatin1String(frameName), caption);
        Move(frame, x, 1080, 3000, 1800);
        forms::ComboBox* lists[3];
        for (int i = 0; i < 3; ++i) {
            lists[i] = new forms::ComboBox(frame, QLatin1String(names[i]), 2);
            lists[i]->setToolTip(kGroupTip);
            Move(lists[i], 150, 330 + i * 450, 2700, 315);
        }
        return std::array<forms::ComboBox*, 3>{lists[0], lists[1], lists[2]};
    };
    const char* boq[3] = {"cboL1CCGBOQ", "cboL2CCGBOQ", "cboL3CCGBOQ"};
    const char* pyx[3] = {"cboL1CCGPYX", "cboL2CCGPYX", "cboL3CCGPYX"};
    const char* jev[3] = {"cboL1CCGJEV", "cboL2CCGJEV", "cboL3CCGJEV"};
    auto l = group("fraLabor", QStringLiteral("Labor "), 240, boq);
    cboL1CCGBOQ = l[0];
    cboL2CCGBOQ = l[1];
    cboL3CCGBOQ = l[2];
    auto m = group("fraMaterials", QStringLiteral("Materials"), 3360, pyx);
    cboL1CCGPYX = m[0];
    cboL2CCGPYX = m[1];
    cboL3CCGPYX = m[2];
    auto e = group("fraEquipment", QStringLiteral("Equipment"), 6480, jev);
    cboL1CCGJEV = e[0];
    cboL2CCGJEV = e[1];
    cboL3CCGJEV = e[2];
}

void frmZULSYS::markChanged()
{
    if (bolFormLoaded)
        bolSettingsChanged = true;
}

namespace {

struct CheckField
{
    forms::CheckBox* frmZULSYS::*box;
    qint16 SiteSettings::*field;
};
struct YesNoField
{
    forms::CheckBox* frmZULSYS::*box;
    bool SiteSettings::*field;
};
struct GroupField
{
    forms::ComboBox* frmZULSYS::*list;
    QString SiteSettings::*field;
};

// In the record's order, so that the exclusive pair fills as the record
// orders it (the counter option last).
const CheckField checkFields[] = {
    {&frmZULSYS::ckbBOQUSEPRIDNO, &SiteSettings::BOQUSEPRIDNO},
    {&frmZULSYS::ckbBOQNOSSNO, &SiteSettings::BOQNOSSNO},
    {&frmZULSYS::ckbBOQNOTAXSTAT, &SiteSettings::BOQNOTAXSTAT},
    {&frmZULSYS::ckbBOQNOECNO, &SiteSettings::BOQNOECNO},
    {&frmZULSYS::ckbBOQNONCNO, &SiteSettings::BOQNONCNO},
    {&frmZULSYS::ckbCCERRORCK, &SiteSettings::CCERRORCK},
    {&frmZULSYS::ckbUSESTATECODE, &SiteSettings::USESTATECODE},
    {&frmZULSYS::ckbBOQALLOWACTIVATION, &SiteSettings::BOQALLOWACTIVATION},
    {&frmZULSYS::ckbBOQALLOWEMPHISTORY, &SiteSettings::BOQALLOWEMPHISTORY},
    {&frmZULSYS::ckbBOQUSEBILLINGCODES, &SiteSettings::BOQUSEBILLINGCODES},
    {&frmZULSYS::ckbPYXUSECOL2, &SiteSettings::PYXUSECOL2},
    {&frmZULSYS::ckbPYXUCASEONLY, &SiteSettings::PYXUCASEONLY},
    {&frmZULSYS::ckbPYXQTYNOEDIT, &SiteSettings::PYXQTYNOEDIT},
    {&frmZULSYS::ckbPYXPRTQCSIGBLK, &SiteSettings::PYXPRTQCSIGBLK},
    {&frmZULSYS::ckbPYXNODECIMAL, &SiteSettings::PYXNODECIMAL},
    {&frmZULSYS::ckbPYXCCSTL, &SiteSettings::PYXCCSTL},
    {&frmZULSYS::ckbPYXFORMATPONO, &SiteSettings::PYXFORMATPONO},
    {&frmZULSYS::ckbPYXPRINTPOTERMS, &SiteSettings::PYXPRINTPOTERMS},
    {&frmZULSYS::ckbPYXPRINTASSETCOL, &SiteSettings::PYXPRINTASSETCOL},
    {&frmZULSYS::ckbPYXUSEPONOCOUNTER, &SiteSettings::PYXUSEPONOCOUNTER},
    {&frmZULSYS::ckbPYXPRINTPONOTICE, &SiteSettings::PYXPRINTPONOTICE},
    {&frmZULSYS::ckbPYXJOBNOPRINTOPT, &SiteSettings::PYXJOBNOPRINTOPT},
    {&frmZULSYS::ckbPYXCOMBINEJNPONO, &SiteSettings::PYXCOMBINEJNPONO},
    {&frmZULSYS::ckbJEVETRATESENABLE, &SiteSettings::JEVETRATESENABLE},
    {&frmZULSYS::ckbBOQCOSTCODEOPT1, &SiteSettings::BOQCOSTCODEOPT1},
};
const YesNoField yesNoFields[] = {
    {&frmZULSYS::ckbMENUOPTWORKORDERS, &SiteSettings::MENUOPTWORKORDERS},
    {&frmZULSYS::ckbMENUOPTORACLEDL, &SiteSettings::MENUOPTORACLEDL},
    {&frmZULSYS::ckbMENUOPTMAS200DL, &SiteSettings::MENUOPTMAS200DL},
    {&frmZULSYS::ckbMENUOPTGPDL, &SiteSettings::MENUOPTGPDL},
    {&frmZULSYS::ckbMENUOPTECMSDL, &SiteSettings::MENUOPTECMSDL},
    {&frmZULSYS::ckbMENUOPTSPRDL, &SiteSettings::MENUOPTSPRDL},
    {&frmZULSYS::ckbMENUOPTPTDL, &SiteSettings::MENUOPTPTDL},
    {&frmZULSYS::ckbUSERTF, &SiteSettings::USERTF},
    {&frmZULSYS::ckbECOSYSXREF, &SiteSettings::ECOSYSXREF},
};
const GroupField groupFields[] = {
    {&frmZULSYS::cboL1CCGBOQ, &SiteSettings::QOXL1OPTIONBOQ},
    {&frmZULSYS::cboL2CCGBOQ, &SiteSettings::QOXL2OPTIONBOQ},
    {&frmZULSYS::cboL3CCGBOQ, &SiteSettings::QOXL3OPTIONBOQ},
    {&frmZULSYS::cboL1CCGPYX, &SiteSettings::QOXL1OPTIONPYX},
    {&frmZULSYS::cboL2CCGPYX, &SiteSettings::QOXL2OPTIONPYX},
    {&frmZULSYS::cboL3CCGPYX, &SiteSettings::QOXL3OPTIONPYX},
    {&frmZULSYS::cboL1CCGJEV, &SiteSettings::QOXL1OPTIONJEV},
    {&frmZULSYS::cboL2CCGJEV, &SiteSettings::QOXL2OPTIONJEV},
    {&frmZULSYS::cboL3CCGJEV, &SiteSettings::QOXL3OPTIONJEV},
};

} // namespace

void frmZULSYS::Form_Load()
{
    bolFormLoaded = false;
    bolSettingsChanged = false;
    bolRefreshRunning = false;
    try {
        m_session = std::make_unique<DatabaseSession>(
            QStringLiteral("wksZULSYS"), vqDatabasePath(strDATAPATH, QStringLiteral("ZULSYS.mdb")));
        m_settings = m_session->openTable(QStringLiteral("SYSSETTINGS"));
        m_loaded = readSiteSettings(m_settings);
        fillControls(m_loaded);
        // The project is looked up only while checking is on, and only in a
        // location that was given: a blank one means "not set".
        if (bolECOSYSXREF) {
            if (const auto project = settingsProjectLabels(vb::Trim(strVORPATH), lngPROJTAG)) {
                lblPROJCODE->setCaption(project->code);
                lblPROJNAME->setCaption(project->name);
            }
            lblSITETYPE->setCaption(siteTypeText(intSITETYPE));
        }
        bolFormLoaded = true;
    } catch (const vb::RuntimeError& e) {
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmZULSYS"), QString::number(e.number()),
                        e.description());
    }
}

void frmZULSYS::fillControls(const SiteSettings& s)
{
    txtJOBNOTYPE->setText(s.JOBNOTYPE);
    txtJOBNOSIZE->setText(vqRJustify(s.JOBNOSIZE, 1));
    intOldJOBNOSIZE = static_cast<qint16>(vb::Val(txtJOBNOSIZE->Text()));
    m_oldJOBNOTYPE = s.JOBNOTYPE;
    for (const YesNoField& f : yesNoFields)
        (this->*f.box)->setValue(s.*f.field ? 1 : 0);
    for (const CheckField& f : checkFields)
        (this->*f.box)->setValue(s.*f.field);
    intDTSSTYLE = s.BOQDTSSTYLE;
    intRAMETHOD = s.JEVRAMETHOD;
    txtPYXCOL2TXT->setText(s.PYXCOL2TXT);
    txtPYXCOL10TXT->setText(s.PYXCOL10TXT);
    txtPYXCOL11TXT->setText(s.PYXCOL11TXT);
    txtMCODEDEFAULT->setText(s.MCODEDEFAULT);
    txtJEVETUOM->setText(s.JEVETUOM);
    txtPOLIMIT->setText(formatLimit(s.POLIMIT));

    // The EcoSys frame; its project is looked up by the load.
    bolECOSYSXREF = s.ECOSYSXREF;
    lngPROJTAG = s.PROJTAG;
    intSITETYPE = s.SITETYPE;
    strPROJCODE = s.PROJCODE;
    strPROJNAME = s.PROJNAME;
    lblVORPATH->setCaption(strVORPATH);
    lblSITETYPE->setCaption(siteTypeText(intSITETYPE));
    showEcoSysControls();

    // Turning an option on runs its click rule, so the styles end as 1 or 2.
    optDTSSTYLE(intDTSSTYLE == 2 ? 1 : 0)->setValue(true);
    if (intDTSSTYLE != 2)
        intDTSSTYLE = 1;
    optRAMETHOD(intRAMETHOD == 2 ? 1 : 0)->setValue(true);
    if (intRAMETHOD != 2)
        intRAMETHOD = 1;

    txtPYXCOL2TXT->setEnabled(ckbPYXUSECOL2->Value() == 1);
    lblHPYXCOL2TXT->setEnabled(ckbPYXUSECOL2->Value() == 1);
    txtPOLIMIT->setEnabled(ckbPYXPRINTPONOTICE->Value() == 1);

    showProgress(false);
    SSTab1->setTab(0);

    strERRORSOUND = s.ERRORSOUND;
    cboSelectErrorSound->Clear();
    for (const QString& name : errorSoundNames())
        cboSelectErrorSound->AddItem(name);
    cboSelectErrorSound->setText(QStringLiteral("(none)"));
    if (errorSoundNames().contains(strERRORSOUND))
        cboSelectErrorSound->setText(strERRORSOUND);

    for (const GroupField& f : groupFields) {
        forms::ComboBox* list = this->*f.list;
        list->Clear();
        for (const QString& choice : groupChoices())
            list->AddItem(choice);
        list->setListIndex(groupChoices().indexOf(groupChoiceOf(s.*f.field)));
    }
}

SiteSettings frmZULSYS::collectControls() const
{
    SiteSettings s = m_loaded;
    s.JOBNOTYPE = strNewJOBNOTYPE;
    s.JOBNOSIZE = intNewJOBNOSIZE;
    for (const YesNoField& f : yesNoFields)
        s.*f.field = (this->*f.box)->Value() == 1;
    for (const CheckField& f : checkFields)
        s.*f.field = static_cast<qint16>((this->*f.box)->Value());
    s.BOQDTSSTYLE = intDTSSTYLE;
    s.JEVRAMETHOD = intRAMETHOD;
    s.PYXCOL2TXT = txtPYXCOL2TXT->Text();
    s.PYXCOL10TXT = txtPYXCOL10TXT->Text();
    s.PYXCOL11TXT = txtPYXCOL11TXT->Text();
    s.MCODEDEFAULT = txtMCODEDEFAULT->Text();
    s.JEVETUOM = txtJEVETUOM->Text();
    s.POLIMIT = limitOfText(txtPOLIMIT->Text());
    s.ERRORSOUND = strERRORSOUND;
    for (const GroupField& f : groupFields)
        s.*f.field = groupOptionOf((this->*f.list)->Text());
    s.PROJTAG = lngPROJTAG;
    s.PROJCODE = strPROJCODE;
    s.PROJNAME = strPROJNAME;
    s.SITETYPE = intSITETYPE;
    return s;
}

bool frmZULSYS::ValidateJobNoSettings()
{
    const JobNoCheck check = sitesettings::ValidateJobNoSettings(
        txtJOBNOTYPE->Text(), txtJOBNOSIZE->Text(), intOldJOBNOSIZE, m_oldJOBNOTYPE);
    strNewJOBNOTYPE = check.newType;
    intNewJOBNOSIZE = check.newSize;
    txtJOBNOTYPE->setText(strNewJOBNOTYPE);
    if (!check.ok) {
        SSTab1->setTab(0);
        (check.focus == JobNoCheck::TypeField ? txtJOBNOTYPE : txtJOBNOSIZE)->setFocus();
    }
    return check.ok;
}

void frmZULSYS::cmdUpdate_Click()
{
    if (bolRefreshRunning) {
        if (m_refresh)
            m_refresh->cancel();
        return;
    }
    if (!ValidateJobNoSettings())
        return;
    try {
        strERRORSOUND = cboSelectErrorSound->Text();
        installErrorSound(strERRORSOUND);
        const SiteSettings s = collectControls();
        writeSiteSettings(m_settings, s);
        bolECOSYSXREF = s.ECOSYSXREF;
    } catch (const vb::RuntimeError& e) {
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmZULSYS: cmdUpdate_Click()"),
                        QString::number(e.number()), e.description());
        return;
    }
    intOldJOBNOSIZE = intNewJOBNOSIZE;
    m_oldJOBNOTYPE = strNewJOBNOTYPE;
    vb::MsgBox(QStringLiteral("System Settings Have Been Updated."),
               vb::vbInformation | vb::vbOKOnly, QStringLiteral("Changes Saved"));
    Unload();
}

void frmZULSYS::cmdExit_Click()
{
    if (bolSettingsChanged &&
        vb::MsgBox(QStringLiteral("Abandon Changes?"), vb::vbQuestion | vb::vbYesNo,
                   QStringLiteral("Verify Exit")) != vb::vbYes) {
        cmdUpdate->setFocus();
        return;
    }
    Unload();
}

void frmZULSYS::cmdPlaySound_Click()
{
    strERRORSOUND = cboSelectErrorSound->Text();
    const QString file = errorSoundFile(strERRORSOUND);
    if (!file.isEmpty())
        vqPlaySound(errorSoundSourcePath(file));
}

void frmZULSYS::showEcoSysControls()
{
    for (QWidget* c :
         std::initializer_list<QWidget*>{cmdVORPATH, lblVORPATH, cmdPROJCODE, lblHPROJCODE,
                                         lblPROJCODE, lblPROJNAME, lblHSITETYPE, lblSITETYPE})
        c->setVisible(bolECOSYSXREF);
}

void frmZULSYS::cmdVORPATH_Click()
{
    // A new dialog each time, so every opening starts afresh. The location is
    // stored by the dialog, not in the settings record.
    frmVORSET dialog;
    dialog.Show(forms::vbModal);
    if (dialog.bolPATHISOK) {
        strVORPATH = dialog.strVORPATH;
        bolECOSYSXREF = true;
        lblVORPATH->setCaption(vb::Trim(strVORPATH));
    } else {
        strVORPATH = vb::Space(20);
        bolECOSYSXREF = false;
        lblVORPATH->setCaption(QStringLiteral("Undefined"));
    }
}

void frmZULSYS::cmdPROJCODE_Click()
{
    frmVORSelectProject dialog;
    dialog.lngPROJTAG = lngPROJTAG;
    dialog.intSITETYPE = intSITETYPE;
    dialog.Show(forms::vbModal);
    if (!dialog.bolGoForIt)
        return;
    lngPROJTAG = dialog.lngPROJTAG;
    intSITETYPE = dialog.intSITETYPE;
    strPROJCODE = dialog.strPROJCODE;
    strPROJNAME = dialog.strPROJNAME;
    lblPROJCODE->setCaption(strPROJCODE);
    lblPROJNAME->setCaption(strPROJNAME);
    lblSITETYPE->setCaption(siteTypeText(intSITETYPE));
}

void frmZULSYS::cmdJNRefresh_Click()
{
    if (!ValidateJobNoSettings())
        return;
    if (vb::MsgBox(readyToRefreshPrompt(strDATAPATH), vb::vbQuestion | vb::vbYesNo,
                   QStringLiteral("Ready to Refresh")) != vb::vbYes)
        return;
    RefreshJobNumbers();
}

void frmZULSYS::showProgress(bool running)
{
    for (int i = 0; i < 9; ++i)
        lblNP(i)->setVisible(running);
    cmdUpdate->setCaption(running ? QStringLiteral("&Cancel") : QStringLiteral("&Update"));
    cmdExit->setVisible(!running);
    cmdJNRefresh->setVisible(!running);
}

void frmZULSYS::RefreshJobNumbers()
{
    forms::BusyGuard busy(*this);
    if (!busy.entered())
        return;
    showProgress(true);
    bolRefreshRunning = true;
    JobNumberRefresh refresh(strDATAPATH, strNewJOBNOTYPE, intNewJOBNOSIZE);
    m_refresh = &refresh;
    bool completed = false;
    try {
        // The settings are saved before any job number is touched.
        if (writeJobNoSettings(m_settings, strNewJOBNOTYPE, intNewJOBNOSIZE)) {
            intOldJOBNOSIZE = intNewJOBNOSIZE;
            m_oldJOBNOTYPE = strNewJOBNOTYPE;
            m_loaded.JOBNOTYPE = strNewJOBNOTYPE;
            m_loaded.JOBNOSIZE = intNewJOBNOSIZE;
            vb::MsgBox(QStringLiteral("Job Number Settings Have Been Saved. Ready to Refresh."),
                       vb::vbInformation | vb::vbOKOnly, QStringLiteral("Settings Saved"));
        }
        auto repaint = [](QWidget* w) { w->repaint(); };
        refresh.setProgress({[&](const QString& db) {
                                 lblNP(2)->setCaption(db);
                                 repaint(lblNP(2));
                             },
                             [&](const QString& table, const QString& count) {
                                 lblNP(4)->setCaption(table);
                                 lblNP(8)->setCaption(count);
                                 repaint(lblNP(4));
                                 repaint(lblNP(8));
                             },
                             [&](const QString& counter) {
                                 lblNP(6)->setCaption(counter);
                                 repaint(lblNP(6));
                             }});
        refresh.setYield([] { forms::DoEvents(); });
        completed = refresh.run();
    } catch (const vb::RuntimeError& e) {
        // The settings could not be saved: no job number was touched.
        vqErrorMessage(QStringLiteral("frmZULSYS: RefreshJobNumbers()"),
                       QString::number(e.number()), e.description(), false);
    }
    m_refresh = nullptr;
    JobNumberRefresh::showFinished(completed);
    bolRefreshRunning = false;
    showProgress(false);
}

void frmZULSYS::Form_Unload(bool& cancel)
{
    (void)cancel;
    m_settings = dao::Recordset();
    if (m_session)
        m_session->close();
    m_session.reset();
    bolFormLoaded = false;
}
