// The five tabs' controls of the job-site settings form, as a forms designer
// would keep them: one table of what each control is, where it sits and what
// it shows, and the build that makes them in that order. What the controls do
// is the window's (frmZULSYS.cpp).

#include "sitesettings/frmZULSYS.h"

#include <map>
#include <variant>

namespace {

// The one tip shared by the cost-code group lists. buildTabs sets it only on combo rows that carry
// GroupTip, and only groupList sets that flag, so all nine lists on tab 4 get it and the
// error-sound list does not.
const QString kGroupTip = QStringLiteral("Click Down Arrow to Display List of Choices");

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

// Bits OR-ed into ControlSpec::flags and tested with & in buildTabs. Each bit is read only for one
// kind: DataCaption for labels, RightAligned for text boxes, GroupTip for combo boxes. On any
// other kind the bit is ignored.
enum Flag : unsigned {
    NoFlag = 0,
    DataCaption = 1, // shows data: an "&" is shown, not an access key
    RightAligned = 2,
    GroupTip = 4, // the cost-code group lists' tip
};

// Rows are written as aggregates, so the fields after height can be left off and take their
// defaults. With member left off it holds std::monostate. Frame and label rows accept that, since
// buildTabs reads them with get_if. Text-box, check-box, button, combo and element rows read the
// member with std::get, so they must name a member of the matching pointer type.
struct ControlSpec
{
    // The page index handed to SSTab1->page, 0 to 4 in the table.
    int tab;
    // A non-empty name must match the name of a frame row placed earlier in the table. buildTabs
    // looks it up with std::map::at, which throws std::out_of_range for a frame not yet made.
    const char* frame; // "" on the tab's page
    Kind kind;
    const char* name;
    const char* caption;
    // Twips, passed unchanged to forms::Move. Inside a frame they are measured from the frame, as
    // in check1's left of 150.
    int left, top, width, height;
    Member member = {};
    // One slot read three ways by kind. Text boxes take it as setMaxLength (1 for txtJOBNOTYPE, 10
    // for txtPOLIMIT). Combo boxes pass it as the constructor's third argument (2 from groupList,
    // 0 for cboSelectErrorSound). Label and option elements use it as their index in the control
    // array.
    int maxLength = 0; // text boxes; the style of combo boxes; the index of array elements
    // Bits from Flag, NoFlag when none apply.
    unsigned flags = NoFlag;
    // Set on the made control after its kind's own setup, whatever the kind. Only cmdJNRefresh
    // gives one.
    const char* toolTip = nullptr;
};

using K = Kind;
using Z = frmZULSYS;

// Tab 1's check boxes (4550 x 285 at 150 in their frames) and tab 2's (at 240
// on the page), by their top.
ControlSpec check1(const char* frame, const char* name, const char* caption, int top,
                   CheckMember member)
{
    // Each box is 4550 wide and 285 high at left 150 inside the named tab-1 frame, and the caller
    // spaces them 300 apart by top.
    return {1, frame, K::CheckBox, name, caption, 150, top, 4550, 285, member};
}
// Width is the only overridable field. ckbPYXPRINTPONOTICE passes 9400 for its long caption, and
// every other box keeps 6200.
ControlSpec check2(const char* name, const char* caption, int top, CheckMember member,
                   int width = 6200)
{
    // Empty frame name, so the box sits directly on tab 2's page at left 240, 270 high.
    return {2, "", K::CheckBox, name, caption, 240, top, width, 270, member};
}
// Row 0 to 2 picks the list's slot in its tab-4 frame.
ControlSpec groupList(const char* frame, const char* name, int row, ComboMember member)
{
    // Rows sit 450 apart from 330: row 0 at 330, row 1 at 780, row 2 at 1230. The 2 fills the
    // maxLength slot, which buildTabs passes as the combo style.
    return {4, frame, K::Combo, name, "", 150, 330 + row * 450, 2700, 315, member, 2, GroupTip};
}
// Element i of the lblNP array on tab 0's page. These labels show the job-number refresh's
// progress through the window's show methods.
ControlSpec progress(int i, const char* caption, int left, int top)
{
    // Element 7 holds the short caption "of" between the record number and the count, so it is 360
    // wide. Every other element is 3000 wide. i goes in the maxLength slot as the array index.
    return {0,         "", K::LabelElement, "lblNP", caption, left, top, i == 7 ? 360 : 3000, 285,
            &Z::lblNP, i};
}

// Built strictly in this order. A frame must precede every row naming it, and the order is also
// the Tab order where none is set. Rows with no member, such as fraMenu, fraTimeCard or lblHXREF,
// are still made as children of their parent but leave no field in the window to reach them by.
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
    // Frames made so far, by name. It is filled only by frame rows and read by the rows after
    // them, and it lasts only for this build.
    std::map<QString, QWidget*> frames;
    for (const ControlSpec& c : kControls) {
        // The tab's page is the parent unless the row names a frame.
        QWidget* parent = SSTab1->page(c.tab);
        // Tests the name's first character, so the empty string means "on the page".
        if (*c.frame)
            parent = frames.at(QLatin1String(c.frame));
        const QString name = QLatin1String(c.name);
        // Captions in the table are Latin-1 literals.
        const QString caption = QString::fromLatin1(c.caption);
        // Each case sets this, so the tool tip and Move after the switch always have a control to
        // work on.
        QWidget* made = nullptr;
        switch (c.kind) {
        case Kind::Frame: {
            auto* f = new forms::Frame(parent, name, caption);
            // Recorded before later rows can name this frame as their parent.
            frames[name] = f;
            // get_if, because frames such as fraMenu have no window field and the assignment is
            // then skipped.
            if (auto* m = std::get_if<FrameMember>(&c.member))
                this->** m = f;
            made = f;
            break;
        }
        case Kind::Label: {
            auto* l = new forms::Label(parent, name, caption);
            // lblVORPATH and lblPROJNAME show a folder and a project name. With mnemonics off, an
            // "&" in them is drawn as a character instead of underlining the next letter.
            if (c.flags & DataCaption)
                l->setUseMnemonic(false);
            if (auto* m = std::get_if<LabelMember>(&c.member))
                this->** m = l;
            made = l;
            break;
        }
        case Kind::TextBox: {
            auto* t = new forms::TextBox(parent, name);
            // Takes the table's maxLength directly. For example, txtJOBNOSIZE gets 1, so one digit
            // can be typed.
            t->setMaxLength(c.maxLength);
            // Only txtPOLIMIT carries RightAligned.
            if (c.flags & RightAligned)
                t->setAlignment(1);
            // std::get throws std::bad_variant_access if the row holds another alternative or
            // none, so every text-box row must give a BoxMember.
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
            // The maxLength slot is the third constructor argument here. It is 2 for the group
            // lists and 0 for cboSelectErrorSound.
            auto* b = new forms::ComboBox(parent, name, c.maxLength);
            // Only the nine groupList rows carry GroupTip.
            if (c.flags & GroupTip)
                b->setToolTip(kGroupTip);
            this->*std::get<ComboMember>(c.member) = b;
            made = b;
            break;
        }
        case Kind::LabelElement:
            // The element is made at the row's index in the array named by the member. progress
            // fills lblNP 0 to 8, and optDTSSTYLE and optRAMETHOD each get elements 0 and 1.
            made = (this->*std::get<LabelArrayMember>(c.member))
                       .create(c.maxLength, parent, name, caption);
            break;
        case Kind::OptionElement:
            made = (this->*std::get<OptionArrayMember>(c.member))
                       .create(c.maxLength, parent, name, caption);
            break;
        }
        // Applied after the kind's own setup, so on a combo a row tip would replace kGroupTip. No
        // row gives both.
        if (c.toolTip)
            made->setToolTip(QString::fromLatin1(c.toolTip));
        // Placement comes last, after the control is made and parented. Left and top are read in
        // the parent's space: the page, or the frame found above.
        forms::Move(made, c.left, c.top, c.width, c.height);
    }
}
