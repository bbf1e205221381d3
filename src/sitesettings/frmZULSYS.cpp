/*
 * Edits the site's system settings in table SYSSETTINGS of ZULSYS.mdb under strDATAPATH, spread
 * over five tabs. Form_Load reads the record into a SiteSettings value kept as m_loaded.
 * fillControls spreads that value over the controls through three tables of member pointers plus
 * single fields. On Update, collectControls starts from m_loaded, overwrites each shown field from
 * its control, and writeSiteSettings stores the result. The EcoSys cross-reference part lives in
 * m_ecoSys; the VOR location and project dialogs change it, and showEcoSys mirrors it into public
 * fields and labels. bolFormLoaded keeps the change flag off while controls are being filled, and
 * Update doubles as Cancel while a job-number refresh runs.
 */
#include "sitesettings/frmZULSYS.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"
#include "platform/vb/Variant.h"
#include "sitesettings/ErrorSound.h"
#include "sitesettings/JobNumbers.h"
#include "sitesettings/frmVORSET.h"
#include "sitesettings/frmVORSelectProject.h"

#include <initializer_list>

using namespace sitesettings;

namespace {

const QString kCaption = QStringLiteral("Settings for Job Site:  ");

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
    // Must come before the tab order and the handlers below, which refer to the controls it
    // creates.
    buildTabs();

    cmdUpdate =
        new forms::CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    Move(cmdUpdate, 3480, 6930, 1455, 435);
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    Move(cmdExit, 5220, 6930, 1455, 435);
    // Escape runs cmdExit_Click, so unsaved changes are asked about here too.
    setCancelButton(cmdExit);

    setTabOrder({SSTab1, txtJOBNOTYPE, txtJOBNOSIZE, cmdJNRefresh, cboSelectErrorSound,
                 cmdPlaySound, ckbECOSYSXREF, cmdVORPATH, cmdPROJCODE, cmdUpdate, cmdExit});

    onClick(cmdUpdate, [this] { cmdUpdate_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
    onClick(cmdJNRefresh, [this] { cmdJNRefresh_Click(); });
    onClick(cmdPlaySound, [this] { cmdPlaySound_Click(); });
    onClick(cmdVORPATH, [this] { cmdVORPATH_Click(); });
    onClick(cmdPROJCODE, [this] { cmdPROJCODE_Click(); });
    // Restores the two column headings to their defaults. Their change handlers, set below, mark
    // the window as changed.
    onClick(cmdUSEDEFAULTS, [this] {
        txtPYXCOL10TXT->setText(QStringLiteral("Check #"));
        txtPYXCOL11TXT->setText(QStringLiteral("Check Date"));
    });
    // Clicking a tab puts the focus on that tab's first control, unless that control is hidden or
    // disabled. In tab order those are the job-number type, the cost-code error check, column 2,
    // the equipment rates and the level-1 BOQ group.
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
            // The PO-number format and the PO counter exclude each other: ticking one clears the
            // other. That clear runs this handler again with value 0, which changes nothing
            // further.
            onClick(box, [this, box] {
                // Does nothing while filling, because bolFormLoaded is still false.
                markChanged();
                if (box == ckbECOSYSXREF) {
                    // During the load too: the frame follows the box.
                    m_ecoSys.setChecking(box->Value() != 0);
                    showEcoSys();
                    showEcoSysControls();
                } else if (box == ckbPYXFORMATPONO && box->Value() == 1)
                    ckbPYXUSEPONOCOUNTER->setValue(0);
                else if (box == ckbPYXUSEPONOCOUNTER && box->Value() == 1)
                    ckbPYXFORMATPONO->setValue(0);
                else if (box == ckbPYXPRINTPONOTICE && bolFormLoaded)
                    txtPOLIMIT->setEnabled(box->Value() == 1);
                else if (box == ckbPYXUSECOL2 && bolFormLoaded) {
                    // The column-2 heading can be used only while its box is ticked, and ticking
                    // it moves the focus into it. During the load, fillControls sets the enabled
                    // state instead.
                    const bool on = box->Value() == 1;
                    txtPYXCOL2TXT->setEnabled(on);
                    lblHPYXCOL2TXT->setEnabled(on);
                    if (on)
                        txtPYXCOL2TXT->setFocus();
                }
            });
            onKeyPress(box, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
        } else if (auto* text = qobject_cast<forms::TextBox*>(c)) {
            // Each text box selects its whole text on focus, so typing replaces it.
            onGotFocus(text, [text] { vqSelectAll(text); });
            onKeyPress(text, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
        }
    }
    // These free-text boxes mark the window as changed while they are typed in; no other text box
    // has a change handler here.
    for (forms::TextBox* t :
         {txtPYXCOL2TXT, txtPYXCOL10TXT, txtPYXCOL11TXT, txtMCODEDEFAULT, txtJEVETUOM})
        onChange(t, [this] { markChanged(); });
    // A limit that parses as a number once commas are removed, such as "1,500" or "1500", is
    // rewritten through limitOfText and formatLimit. Any other text is left as typed.
    onLostFocus(txtPOLIMIT, [this] {
        const QString text = txtPOLIMIT->Text().trimmed();
        QString plain = text;
        plain.remove(QLatin1Char(','));
        bool number = false;
        plain.toDouble(&number);
        if (number)
            txtPOLIMIT->setText(formatLimit(limitOfText(text)));
    });
    // The default code is upper-cased on leaving the box.
    onLostFocus(txtMCODEDEFAULT,
                [this] { txtMCODEDEFAULT->setText(txtMCODEDEFAULT->Text().toUpper()); });
    onKeyPress(cboSelectErrorSound,
               [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
    // Two options per setting: option i sets the value to i + 1, so optDTSSTYLE(1) gives 2. The
    // check on Value ignores a click that leaves an option off.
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

void frmZULSYS::markChanged()
{
    // Only a change made after the load counts; the handlers that filling fires leave the flag
    // false.
    if (bolFormLoaded)
        bolSettingsChanged = true;
}

namespace {

// Ties a check box to a qint16 field that is copied both ways without conversion.
struct CheckField
{
    forms::CheckBox* frmZULSYS::*box;
    qint16 SiteSettings::*field;
};
// Ties a check box to a bool field: a value of 1 is stored as true, any other value as false.
struct YesNoField
{
    forms::CheckBox* frmZULSYS::*box;
    bool SiteSettings::*field;
};
// Ties a list to a text field. groupChoiceOf and groupOptionOf convert between the stored option
// and the text shown in the list.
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
// Three levels each for BOQ, PYX and JEV.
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
    // Kept false for the whole fill, so none of the handlers it fires count as a change.
    bolFormLoaded = false;
    bolSettingsChanged = false;
    try {
        m_session = std::make_unique<DatabaseSession>(
            QStringLiteral("wksZULSYS"), vqDatabasePath(strDATAPATH, QStringLiteral("ZULSYS.mdb")));
        m_settings = m_session->openTable(QStringLiteral("SYSSETTINGS"));
        // Kept so that collectControls can start from it, which keeps the fields no control shows.
        m_loaded = readSiteSettings(m_settings);
        fillControls(m_loaded);
        // The project is looked up only after the fill, once m_ecoSys holds the record's values.
        m_ecoSys.lookUpProject();
        showEcoSys();
        bolFormLoaded = true;
    } catch (const vb::RuntimeError& e) {
        // A failing open or read is reported through the form-load error path with cmdExit.
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmZULSYS"), QString::number(e.number()),
                        e.description());
    }
}

void frmZULSYS::fillControls(const SiteSettings& s)
{
    // First, so that the check box's rule, which runs as the box is filled,
    // finds the opener's folder and the record's project.
    m_ecoSys.load(s, strVORPATH);
    txtJOBNOTYPE->setText(s.JOBNOTYPE);
    txtJOBNOSIZE->setText(vqRJustify(s.JOBNOSIZE, 1));
    // The loaded size and type are the old values that the job-number check compares against.
    intOldJOBNOSIZE = static_cast<qint16>(vb::Val(txtJOBNOSIZE->Text()));
    m_oldJOBNOTYPE = s.JOBNOTYPE;
    // Yes/no boxes first, then the check values in the order of checkFields.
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
    showEcoSys();
    showEcoSysControls();

    // Turning an option on runs its click rule, so the styles end as 1 or 2.
    optDTSSTYLE(intDTSSTYLE == 2 ? 1 : 0)->setValue(true);
    // Any stored style other than 2, for example 0 or 3, shows the first option and is kept as 1.
    if (intDTSSTYLE != 2)
        intDTSSTYLE = 1;
    optRAMETHOD(intRAMETHOD == 2 ? 1 : 0)->setValue(true);
    if (intRAMETHOD != 2)
        intRAMETHOD = 1;

    // Enabled states follow the filled boxes here, because the box handlers change them only once
    // the load has ended.
    txtPYXCOL2TXT->setEnabled(ckbPYXUSECOL2->Value() == 1);
    lblHPYXCOL2TXT->setEnabled(ckbPYXUSECOL2->Value() == 1);
    txtPOLIMIT->setEnabled(ckbPYXPRINTPONOTICE->Value() == 1);

    // Starts with the progress labels hidden and the buttons in their normal state.
    showRunning(false);
    SSTab1->setTab(0);

    strERRORSOUND = s.ERRORSOUND;
    cboSelectErrorSound->Clear();
    for (const QString& name : errorSoundNames())
        cboSelectErrorSound->AddItem(name);
    // The list text comes from errorSoundListText, not from the stored name itself.
    cboSelectErrorSound->setText(errorSoundListText(strERRORSOUND));

    for (const GroupField& f : groupFields) {
        forms::ComboBox* list = this->*f.list;
        list->Clear();
        for (const QString& choice : groupChoices())
            list->AddItem(choice);
        // indexOf yields -1 when the stored option matches no entry of groupChoices.
        list->setListIndex(groupChoices().indexOf(groupChoiceOf(s.*f.field)));
    }
}

SiteSettings frmZULSYS::collectControls() const
{
    // Starts from the loaded record so fields without a control keep their stored values. The
    // job-number type and size come from the last ValidateJobNoSettings, not from the boxes, and
    // m_ecoSys writes its own fields last.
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
    m_ecoSys.writeTo(s);
    return s;
}

bool frmZULSYS::ValidateJobNoSettings()
{
    // The type and size it returns are kept as the new values whether or not the check passed, and
    // the type box is rewritten with the returned type. On failure, the first tab is shown and the
    // failing box gets the focus.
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
    // While a refresh runs, this button reads Cancel and stops the run instead of saving.
    if (m_refreshRun.running()) {
        m_refreshRun.cancel();
        return;
    }
    if (!ValidateJobNoSettings())
        return;
    try {
        // The chosen sound is installed before the record is written; a failure there also stops
        // the save.
        strERRORSOUND = cboSelectErrorSound->Text();
        installErrorSound(strERRORSOUND);
        const SiteSettings s = collectControls();
        writeSiteSettings(m_settings, s);
        // Checking is set from the value just written, and the frame is redrawn from it.
        m_ecoSys.setChecking(s.ECOSYSXREF);
        showEcoSys();
    } catch (const vb::RuntimeError& e) {
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmZULSYS: cmdUpdate_Click()"),
                        QString::number(e.number()), e.description());
        return;
    }
    // Only after a successful write do the new type and size become the old ones.
    intOldJOBNOSIZE = intNewJOBNOSIZE;
    m_oldJOBNOTYPE = strNewJOBNOTYPE;
    vb::MsgBox(QStringLiteral("System Settings Have Been Updated."),
               vb::vbInformation | vb::vbOKOnly, QStringLiteral("Changes Saved"));
    Unload();
}

void frmZULSYS::cmdExit_Click()
{
    // Asks only when something changed since the load. Any answer but Yes keeps the window open
    // with the focus on Update.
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
    // Plays the selection without saving it; a name that yields an empty file name plays nothing.
    strERRORSOUND = cboSelectErrorSound->Text();
    const QString file = errorSoundFile(strERRORSOUND);
    if (!file.isEmpty())
        vqPlaySound(errorSoundSourcePath(file));
}

void frmZULSYS::showEcoSys()
{
    // Copies m_ecoSys's state into the public fields and its captions into the frame's labels. It
    // is called after each change to m_ecoSys.
    bolECOSYSXREF = m_ecoSys.checking();
    strVORPATH = m_ecoSys.vorFolder();
    lngPROJTAG = m_ecoSys.projectTag();
    intSITETYPE = m_ecoSys.siteType();
    strPROJCODE = m_ecoSys.projectCode();
    strPROJNAME = m_ecoSys.projectName();
    const EcoSysSettings::Captions& shown = m_ecoSys.captions();
    lblVORPATH->setCaption(shown.location);
    lblPROJCODE->setCaption(shown.code);
    lblPROJNAME->setCaption(shown.name);
    lblSITETYPE->setCaption(shown.siteType);
}

// The frame's buttons and labels follow the check box, not the checking a
// location dialog may turn off.
void frmZULSYS::showEcoSysControls()
{
    for (QWidget* c :
         std::initializer_list<QWidget*>{cmdVORPATH, lblVORPATH, cmdPROJCODE, lblHPROJCODE,
                                         lblPROJCODE, lblPROJNAME, lblHSITETYPE, lblSITETYPE})
        c->setVisible(ckbECOSYSXREF->Value() != 0);
}

void frmZULSYS::cmdVORPATH_Click()
{
    // A new dialog each time, so every opening starts afresh. The location is
    // stored by the dialog, not in the settings record.
    frmVORSET dialog;
    dialog.Show(forms::vbModal);
    // Both the usable flag and the text are passed on, whether or not the user saved in the
    // dialog.
    m_ecoSys.locationChosen(dialog.bolPATHISOK, dialog.strVORPATH);
    showEcoSys();
}

void frmZULSYS::cmdPROJCODE_Click()
{
    frmVORSelectProject dialog;
    // Seeded with the current project and type; nothing changes unless the user confirmed with
    // Update.
    dialog.lngPROJTAG = m_ecoSys.projectTag();
    dialog.intSITETYPE = m_ecoSys.siteType();
    dialog.Show(forms::vbModal);
    if (!dialog.bolGoForIt)
        return;
    m_ecoSys.projectChosen(dialog.lngPROJTAG, dialog.intSITETYPE, dialog.strPROJCODE,
                           dialog.strPROJNAME);
    showEcoSys();
}

void frmZULSYS::cmdJNRefresh_Click()
{
    // The job-number settings are checked first, because the refresh uses the new values; then the
    // user must confirm.
    if (!ValidateJobNoSettings())
        return;
    if (vb::MsgBox(readyToRefreshPrompt(strDATAPATH), vb::vbQuestion | vb::vbYesNo,
                   QStringLiteral("Ready to Refresh")) != vb::vbYes)
        return;
    RefreshJobNumbers();
}

void frmZULSYS::RefreshJobNumbers()
{
    forms::BusyGuard busy(*this);
    // Returns at once when the busy guard cannot be entered.
    if (!busy.entered())
        return;
    // The run uses the validated new type and size, not the text of the boxes.
    m_refreshRun.run(m_settings, strDATAPATH, strNewJOBNOTYPE, intNewJOBNOSIZE);
}

void frmZULSYS::showRunning(bool running)
{
    // Nine progress labels, lblNP(0) to lblNP(8). While a run is going, Update reads Cancel and
    // Exit and Refresh are hidden.
    for (int i = 0; i < 9; ++i)
        lblNP(i)->setVisible(running);
    cmdUpdate->setCaption(running ? QStringLiteral("&Cancel") : QStringLiteral("&Update"));
    cmdExit->setVisible(!running);
    cmdJNRefresh->setVisible(!running);
}

void frmZULSYS::settingsSaved(const QString& type, qint16 size)
{
    // The saved type and size become both the old values and the loaded record's values. A later
    // Update then compares against them and writes them, not the earlier ones.
    intOldJOBNOSIZE = size;
    m_oldJOBNOTYPE = type;
    m_loaded.JOBNOTYPE = type;
    m_loaded.JOBNOSIZE = size;
}

void frmZULSYS::showDatabase(const QString& name)
{
    // lblNP(2) shows the database, lblNP(4) the table, lblNP(6) the counter and lblNP(8) the
    // record count. Each is repainted at once so it shows while the work goes on.
    lblNP(2)->setCaption(name);
    lblNP(2)->repaint();
}

void frmZULSYS::showTable(const QString& name, const QString& recordCount)
{
    lblNP(4)->setCaption(name);
    lblNP(8)->setCaption(recordCount);
    lblNP(4)->repaint();
    lblNP(8)->repaint();
}

void frmZULSYS::showCounter(const QString& counter)
{
    lblNP(6)->setCaption(counter);
    lblNP(6)->repaint();
}

void frmZULSYS::yield()
{
    // Lets the window handle pending events during a long run, which is how a Cancel click can
    // reach cmdUpdate_Click.
    forms::DoEvents();
}

void frmZULSYS::errorMessage(int number, const QString& description)
{
    // Reports refresh failures under a fixed source name, with the number shown as text.
    vqErrorMessage(QStringLiteral("frmZULSYS: RefreshJobNumbers()"), QString::number(number),
                   description, false);
}

void frmZULSYS::Form_Unload(bool& cancel)
{
    (void)cancel;
    // The recordset is emptied before its session closes, and the session may be null when the
    // load failed early.
    m_settings = dao::Recordset();
    if (m_session)
        m_session->close();
    m_session.reset();
    bolFormLoaded = false;
}
