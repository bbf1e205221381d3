#include "sitesettings/frmZULSYS.h"

#include "library/DatabaseHelpers.h"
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

#include <QScopeGuard>
#include <initializer_list>
#include <map>
#include <variant>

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
    buildTabs();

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

namespace {

// One control of the tabs: what it is, where it sits (the tab and, when it
// sits in a frame, the frame's name), its name, caption and place in twips,
// and the few properties some controls set. Frames come before what they hold.
enum class Kind { Frame, Label, TextBox, CheckBox, Button, Combo, LabelElement, OptionElement };

using LabelMember = forms::Label* frmZULSYS::*;
using BoxMember = forms::TextBox* frmZULSYS::*;
using CheckMember = forms::CheckBox* frmZULSYS::*;
using ButtonMember = forms::CommandButton* frmZULSYS::*;
using ComboMember = forms::ComboBox* frmZULSYS::*;
using FrameMember = forms::Frame* frmZULSYS::*;
using LabelArrayMember = forms::ControlArray<forms::Label> frmZULSYS::*;
using OptionArrayMember = forms::ControlArray<forms::OptionButton> frmZULSYS::*;
using Member = std::variant<std::monostate, LabelMember, BoxMember, CheckMember, ButtonMember,
                            ComboMember, FrameMember, LabelArrayMember, OptionArrayMember>;

enum Flag : unsigned {
    NoFlag = 0,
    DataCaption = 1, // shows data: an "&" is shown, not an access key
    RightAligned = 2,
    GroupTip = 4, // the cost-code group lists' tip
};

struct ControlSpec
{
    int tab;
    const char* frame; // "" on the tab's page
    Kind kind;
    const char* name;
    const char* caption;
    int left, top, width, height;
    Member member = {};
    int maxLength = 0; // text boxes; the style of combo boxes; the index of array elements
    unsigned flags = NoFlag;
    const char* toolTip = nullptr;
};

using K = Kind;
using Z = frmZULSYS;

// Tab 1's check boxes (4550 x 285 at 150 in their frames) and tab 2's (at 240
// on the page), by their top.
ControlSpec check1(const char* frame, const char* name, const char* caption, int top,
                   CheckMember member)
{
    return {1, frame, K::CheckBox, name, caption, 150, top, 4550, 285, member};
}
ControlSpec check2(const char* name, const char* caption, int top, CheckMember member,
                   int width = 6200)
{
    return {2, "", K::CheckBox, name, caption, 240, top, width, 270, member};
}
ControlSpec groupList(const char* frame, const char* name, int row, ComboMember member)
{
    return {4, frame, K::Combo, name, "", 150, 330 + row * 450, 2700, 315, member, 2, GroupTip};
}
ControlSpec progress(int i, const char* caption, int left, int top)
{
    return {0,         "", K::LabelElement, "lblNP", caption, left, top, i == 7 ? 360 : 3000, 285,
            &Z::lblNP, i};
}

const ControlSpec kControls[] = {
    // ---- tab 0: All Modules
    {0, "", K::Frame, "fraJobNumber", "Job Number Settings ", 240, 240, 9360, 1455,
     &Z::fraJobNumber},
    {0, "fraJobNumber", K::Label, "lblHJOBNOTYPE", "Job Number Type:", 240, 360, 1800, 285,
     &Z::lblHJOBNOTYPE},
    {0, "fraJobNumber", K::TextBox, "txtJOBNOTYPE", "", 2100, 330, 375, 315, &Z::txtJOBNOTYPE, 1},
    {0, "fraJobNumber", K::Label, "lblJOBNOTYPENOTE", "(C - Characters  or N - Numbers Only)", 2580,
     360, 3900, 285, &Z::lblJOBNOTYPENOTE},
    {0, "fraJobNumber", K::Label, "lblHJOBNOSIZE", "Job Number Size:", 240, 840, 1800, 285,
     &Z::lblHJOBNOSIZE},
    {0, "fraJobNumber", K::TextBox, "txtJOBNOSIZE", "", 2100, 810, 375, 315, &Z::txtJOBNOSIZE, 1},
    {0, "fraJobNumber", K::Label, "lblJOBNOSIZENOTE", "(Length can be 1 to 8 characters/digits)",
     2580, 840, 3900, 285, &Z::lblJOBNOSIZENOTE},
    {0, "fraJobNumber", K::Button, "cmdJNRefresh", "&Refresh Job Numbers", 6600, 540, 2400, 435,
     &Z::cmdJNRefresh, 0, NoFlag, "Reformats Job Numbers to Settings"},
    {0, "", K::Frame, "fraErrorSound", "Error Sound Selection ", 240, 1800, 9360, 900,
     &Z::fraErrorSound},
    {0, "fraErrorSound", K::Label, "lblHErrorSound", "Error Alert Sound:", 240, 390, 1800, 285,
     &Z::lblHErrorSound},
    {0, "fraErrorSound", K::Combo, "cboSelectErrorSound", "", 2100, 330, 2400, 315,
     &Z::cboSelectErrorSound, 0},
    {0, "fraErrorSound", K::Button, "cmdPlaySound", "&Play Sound", 4800, 300, 1455, 400,
     &Z::cmdPlaySound},
    {0, "", K::Frame, "fraEcoSys", "EcoSys Option ", 240, 2820, 9360, 1860, &Z::fraEcoSys},
    {0, "fraEcoSys", K::CheckBox, "ckbECOSYSXREF", "Enable EcoSys Xref Error Checking?", 240, 330,
     4200, 285, &Z::ckbECOSYSXREF},
    {0, "fraEcoSys", K::Button, "cmdVORPATH", "&Select EcoSys Database Location", 240, 690, 3240,
     375, &Z::cmdVORPATH},
    {0, "fraEcoSys", K::Label, "lblVORPATH", "", 3600, 735, 5600, 285, &Z::lblVORPATH, 0,
     DataCaption},
    {0, "fraEcoSys", K::Button, "cmdPROJCODE", "Select &Project Code and Job Site Type", 240, 1140,
     3240, 375, &Z::cmdPROJCODE},
    {0, "fraEcoSys", K::Label, "lblHPROJCODE", "Project Code:", 3600, 1185, 1100, 285,
     &Z::lblHPROJCODE},
    {0, "fraEcoSys", K::Label, "lblPROJCODE", "", 4740, 1185, 1000, 285, &Z::lblPROJCODE},
    {0, "fraEcoSys", K::Label, "lblPROJNAME", "", 5800, 1185, 3440, 285, &Z::lblPROJNAME, 0,
     DataCaption},
    {0, "fraEcoSys", K::Label, "lblHSITETYPE", "Job Site Type:", 3600, 1500, 1100, 285,
     &Z::lblHSITETYPE},
    {0, "fraEcoSys", K::Label, "lblSITETYPE", "", 4740, 1500, 2000, 285, &Z::lblSITETYPE},
    progress(0, "Now Processing...", 240, 4800),
    progress(1, "Database:", 240, 5130),
    progress(2, "", 1500, 5130),
    progress(3, "Table:", 240, 5460),
    progress(4, "", 1500, 5460),
    progress(5, "Record No.:", 240, 5790),
    progress(6, "", 1500, 5790),
    progress(7, "of", 3000, 5790),
    progress(8, "", 3400, 5790),

    // ---- tab 1: Labor
    {1, "", K::Frame, "fraMenu", "Main Menu Options ", 120, 120, 4700, 2500},
    check1("fraMenu", "ckbMENUOPTPTDL", "Enable SAP  Downloads?", 300, &Z::ckbMENUOPTPTDL),
    check1("fraMenu", "ckbMENUOPTSPRDL", "Enable SPR Downloads?", 600, &Z::ckbMENUOPTSPRDL),
    check1("fraMenu", "ckbMENUOPTECMSDL", "Enable ECMS Downloads?", 900, &Z::ckbMENUOPTECMSDL),
    check1("fraMenu", "ckbMENUOPTGPDL", "Enable Great Plains Downloads?", 1200, &Z::ckbMENUOPTGPDL),
    check1("fraMenu", "ckbMENUOPTMAS200DL", "Enable MAS 200 Downloads?", 1500,
           &Z::ckbMENUOPTMAS200DL),
    check1("fraMenu", "ckbMENUOPTWORKORDERS", "Enable Work Orders?", 1800,
           &Z::ckbMENUOPTWORKORDERS),
    check1("fraMenu", "ckbMENUOPTORACLEDL", "Enalble Oracle Downloads?", 2100,
           &Z::ckbMENUOPTORACLEDL),
    {1, "", K::Frame, "fraTimeCard", "Time Card Data Entry Options ", 120, 2700, 4700, 1900},
    check1("fraTimeCard", "ckbBOQUSEBILLINGCODES", "Use Billing Codes?", 300,
           &Z::ckbBOQUSEBILLINGCODES),
    check1("fraTimeCard", "ckbBOQALLOWEMPHISTORY", "Allow Employee History Updates?", 600,
           &Z::ckbBOQALLOWEMPHISTORY),
    check1("fraTimeCard", "ckbCCERRORCK", "Enable \"Add New Cost Code?\"  Option?", 900,
           &Z::ckbCCERRORCK),
    check1("fraTimeCard", "ckbUSESTATECODE", "Use State Codes?", 1200, &Z::ckbUSESTATECODE),
    check1("fraTimeCard", "ckbBOQALLOWACTIVATION", "Allow Changing Employee Status to Active?",
           1500, &Z::ckbBOQALLOWACTIVATION),
    {1, "", K::Frame, "fraEmployee", "Employee Record Options ", 4950, 120, 4800, 2200},
    check1("fraEmployee", "ckbBOQUSEPRIDNO", "Use P/R ID Number (Instead of SS No.)?", 300,
           &Z::ckbBOQUSEPRIDNO),
    check1("fraEmployee", "ckbUSERTF", "Enable RTF (Rich Text Format - Employee Names)?", 600,
           &Z::ckbUSERTF),
    check1("fraEmployee", "ckbBOQNONCNO", "Turn off Corporation Number?", 900, &Z::ckbBOQNONCNO),
    check1("fraEmployee", "ckbBOQNOECNO", "Turn off Ethnic Code?", 1200, &Z::ckbBOQNOECNO),
    check1("fraEmployee", "ckbBOQNOTAXSTAT", "Turn off Tax Status?", 1500, &Z::ckbBOQNOTAXSTAT),
    check1("fraEmployee", "ckbBOQNOSSNO", "Turn off Social Security Number?", 1800,
           &Z::ckbBOQNOSSNO),
    {1, "", K::Frame, "fraCostCode", "Cost Code  Data Entry Options ", 4950, 2400, 4800, 700},
    check1("fraCostCode", "ckbBOQCOSTCODEOPT1", "Turn Off Extended Cost Code Columns?", 300,
           &Z::ckbBOQCOSTCODEOPT1),
    {1, "", K::Frame, "fraDTSStyle", "Daily Time Sheet Style Selections ", 4950, 3200, 4800, 1400},
    {1, "fraDTSStyle", K::OptionElement, "optDTSSTYLE", "Style 1", 150, 400, 1500, 285,
     &Z::optDTSSTYLE, 0},
    {1, "fraDTSStyle", K::OptionElement, "optDTSSTYLE", "Style 2", 150, 900, 1500, 285,
     &Z::optDTSSTYLE, 1},

    // ---- tab 2: Materials
    check2("ckbPYXUSECOL2", "Activate Column 2 in Requisition/PO Detail.", 240, &Z::ckbPYXUSECOL2),
    {2, "", K::Label, "lblHPYXCOL2TXT", "Column 2 Heading:", 6500, 240, 1650, 270,
     &Z::lblHPYXCOL2TXT},
    {2, "", K::TextBox, "txtPYXCOL2TXT", "", 8250, 210, 1500, 315, &Z::txtPYXCOL2TXT, 12},
    check2("ckbPYXUCASEONLY", "Force Upper Case in all PYX Fields.", 540, &Z::ckbPYXUCASEONLY),
    check2("ckbPYXQTYNOEDIT", "Do Not Allow Edit of Inventory Qty. Available and Qty. on Order.",
           840, &Z::ckbPYXQTYNOEDIT),
    check2("ckbPYXPRTQCSIGBLK", "Priint Receiver and Q/C Signature Blocks on PO.", 1140,
           &Z::ckbPYXPRTQCSIGBLK),
    check2("ckbPYXNODECIMAL", "Integer Quantities Only (No Decimals).", 1440, &Z::ckbPYXNODECIMAL),
    check2("ckbPYXCCSTL", "Print Cost Code Subtotals on PO and AFP Forms.", 1740, &Z::ckbPYXCCSTL),
    check2("ckbPYXFORMATPONO", "Format PO Numbers from Job No./Req. No Pair.", 2040,
           &Z::ckbPYXFORMATPONO),
    check2("ckbPYXPRINTPOTERMS", "Print Terms and Conditions Form After Printing a Purchase Order.",
           2340, &Z::ckbPYXPRINTPOTERMS),
    check2("ckbPYXPRINTASSETCOL", "Print Asset Column on Purchase Order Forms.", 2640,
           &Z::ckbPYXPRINTASSETCOL),
    check2("ckbPYXUSEPONOCOUNTER", "Format PO Numbers from PO Number Counter.", 2940,
           &Z::ckbPYXUSEPONOCOUNTER),
    check2("ckbPYXPRINTPONOTICE",
           "Print PO Notice: \"Notify Client when Vendor Billing is Within 10% of PO Limit.\"",
           3240, &Z::ckbPYXPRINTPONOTICE, 9400),
    check2("ckbPYXJOBNOPRINTOPT", "Print Group A Costcode instead of Job Number on PO Forms.", 3840,
           &Z::ckbPYXJOBNOPRINTOPT),
    check2("ckbPYXCOMBINEJNPONO", "Print  Job Number and PO # as One Number on PO Forms.", 4140,
           &Z::ckbPYXCOMBINEJNPONO),
    {2, "", K::Label, "lblPOLIMIT", "PO Limit for Printing of Above Notice", 600, 3540, 3300, 270,
     &Z::lblPOLIMIT},
    {2, "", K::TextBox, "txtPOLIMIT", "", 3960, 3510, 1500, 315, &Z::txtPOLIMIT, 10, RightAligned},
    {2, "", K::Label, "lblHPYXCOL10TXT", "Payment Detail Column 10 Heading:", 240, 4560, 3100, 270,
     &Z::lblHPYXCOL10TXT},
    {2, "", K::TextBox, "txtPYXCOL10TXT", "", 3400, 4530, 1500, 315, &Z::txtPYXCOL10TXT, 10},
    {2, "", K::Label, "lblHPYXCOL11TXT", "Payment Detail Column 11 Heading:", 240, 4920, 3100, 270,
     &Z::lblHPYXCOL11TXT},
    {2, "", K::TextBox, "txtPYXCOL11TXT", "", 3400, 4890, 1500, 315, &Z::txtPYXCOL11TXT, 10},
    {2, "", K::Button, "cmdUSEDEFAULTS", "Use &Defaults", 5100, 4680, 1455, 400,
     &Z::cmdUSEDEFAULTS},
    {2, "", K::Label, "lblHMCODEDEFAULT", "Material Code Default:", 240, 5400, 2800, 270,
     &Z::lblHMCODEDEFAULT},
    {2, "", K::TextBox, "txtMCODEDEFAULT", "", 3400, 5370, 375, 315, &Z::txtMCODEDEFAULT, 1},

    // ---- tab 3: Equipment
    {3, "", K::Label, "lblJEVETUOM", "Equipment Usage Unit of Measure (Days, Shifts, ect.):", 240,
     360, 4500, 285, &Z::lblJEVETUOM},
    {3, "", K::TextBox, "txtJEVETUOM", "", 4800, 330, 1200, 315, &Z::txtJEVETUOM, 8},
    {3, "", K::CheckBox, "ckbJEVETRATESENABLE",
     "Change Rate Codes During Equipment Time Data Entry?:", 240, 840, 6000, 285,
     &Z::ckbJEVETRATESENABLE},
    {3, "", K::Frame, "fraRAMethod", "Rental Agreement Calculation Option", 240, 1380, 6000, 1300},
    {3, "fraRAMethod", K::OptionElement, "optRAMETHOD", "Calculate Rental Fees Using Method One?",
     150, 400, 5500, 285, &Z::optRAMETHOD, 0},
    {3, "fraRAMethod", K::OptionElement, "optRAMETHOD", "Calculate Rental Fees Using Method Two?",
     150, 800, 5500, 285, &Z::optRAMETHOD, 1},

    // ---- tab 4: Invoicing
    {4, "", K::Label, "lblHXREF", "Cost Codes/Client Invoice Codes Cross Reference Settings", 240,
     240, 9000, 285},
    {4, "", K::Label, "lblHXREFNOTE",
     "Select which Cost Code Groups will be used in the Client Codes Cross Reference Table", 240,
     600, 9000, 285},
    {4, "", K::Frame, "fraLabor", "Labor ", 240, 1080, 3000, 1800},
    groupList("fraLabor", "cboL1CCGBOQ", 0, &Z::cboL1CCGBOQ),
    groupList("fraLabor", "cboL2CCGBOQ", 1, &Z::cboL2CCGBOQ),
    groupList("fraLabor", "cboL3CCGBOQ", 2, &Z::cboL3CCGBOQ),
    {4, "", K::Frame, "fraMaterials", "Materials", 3360, 1080, 3000, 1800},
    groupList("fraMaterials", "cboL1CCGPYX", 0, &Z::cboL1CCGPYX),
    groupList("fraMaterials", "cboL2CCGPYX", 1, &Z::cboL2CCGPYX),
    groupList("fraMaterials", "cboL3CCGPYX", 2, &Z::cboL3CCGPYX),
    {4, "", K::Frame, "fraEquipment", "Equipment", 6480, 1080, 3000, 1800},
    groupList("fraEquipment", "cboL1CCGJEV", 0, &Z::cboL1CCGJEV),
    groupList("fraEquipment", "cboL2CCGJEV", 1, &Z::cboL2CCGJEV),
    groupList("fraEquipment", "cboL3CCGJEV", 2, &Z::cboL3CCGJEV),
};

} // namespace

// The tabs' controls, made from the table in its order (the order is also the
// order Tab walks them where the form sets none).
void frmZULSYS::buildTabs()
{
    std::map<QString, QWidget*> frames;
    for (const ControlSpec& c : kControls) {
        QWidget* parent = SSTab1->page(c.tab);
        if (*c.frame)
            parent = frames.at(QLatin1String(c.frame));
        const QString name = QLatin1String(c.name);
        const QString caption = QString::fromLatin1(c.caption);
        QWidget* made = nullptr;
        switch (c.kind) {
        case Kind::Frame: {
            auto* f = new forms::Frame(parent, name, caption);
            frames[name] = f;
            if (auto* m = std::get_if<FrameMember>(&c.member))
                this->** m = f;
            made = f;
            break;
        }
        case Kind::Label: {
            auto* l = new forms::Label(parent, name, caption);
            if (c.flags & DataCaption)
                l->setUseMnemonic(false);
            if (auto* m = std::get_if<LabelMember>(&c.member))
                this->** m = l;
            made = l;
            break;
        }
        case Kind::TextBox: {
            auto* t = new forms::TextBox(parent, name);
            t->setMaxLength(c.maxLength);
            if (c.flags & RightAligned)
                t->setAlignment(1);
            this->*std::get<BoxMember>(c.member) = t;
            made = t;
            break;
        }
        case Kind::CheckBox: {
            auto* b = new forms::CheckBox(parent, name, caption);
            this->*std::get<CheckMember>(c.member) = b;
            made = b;
            break;
        }
        case Kind::Button: {
            auto* b = new forms::CommandButton(parent, name, caption);
            this->*std::get<ButtonMember>(c.member) = b;
            made = b;
            break;
        }
        case Kind::Combo: {
            auto* b = new forms::ComboBox(parent, name, c.maxLength);
            if (c.flags & GroupTip)
                b->setToolTip(kGroupTip);
            this->*std::get<ComboMember>(c.member) = b;
            made = b;
            break;
        }
        case Kind::LabelElement:
            made = (this->*std::get<LabelArrayMember>(c.member))
                       .create(c.maxLength, parent, name, caption);
            break;
        case Kind::OptionElement:
            made = (this->*std::get<OptionArrayMember>(c.member))
                       .create(c.maxLength, parent, name, caption);
            break;
        }
        if (c.toolTip)
            made->setToolTip(QString::fromLatin1(c.toolTip));
        forms::Move(made, c.left, c.top, c.width, c.height);
    }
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
    // However the refresh ends, an error nobody here expected included, it is
    // over: Update is Update again and names no refresh that has gone.
    const auto ended = qScopeGuard([this] {
        m_refresh = nullptr;
        bolRefreshRunning = false;
        showProgress(false);
    });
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
    } catch (...) {
        // The settings could not be saved (no job number was touched), or an
        // error the refresh does not tell itself: told here with its number,
        // never left to unwind through the window system.
        const CaughtError e = vqCaughtError();
        vqErrorMessage(QStringLiteral("frmZULSYS: RefreshJobNumbers()"), QString::number(e.number),
                       e.description, false);
    }
    m_refresh = nullptr;
    JobNumberRefresh::showFinished(completed);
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
