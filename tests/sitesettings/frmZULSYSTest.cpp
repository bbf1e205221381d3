// The job-site settings form used as a user would: load, the click rules, Exit,
// Update with its check and the sound install, the job-number refresh.

#include "sitesettings/frmZULSYS.h"

#include "library/SuiteLookups.h"
#include "platform/dao/FaultSeam.h"
#include "platform/vb/Interaction.h"
#include "support/db/TestDatabases.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

using testdb::Int;
using testsupport::ScriptedPrompter;

namespace {

// A temporary job-site folder, made the current folder for the test's life, with its settings
// database and a ZULMedia folder holding one sound file.
struct SettingsSite
{
    testdb::TempFolder dir;
    // Declared after dir so the folder exists when it is made current, since members are built in
    // declaration order.
    testdb::ScopedCurrentFolder current{dir.path()};
    QString zulsys = dir.create("ZULSYS.mdb");
    SettingsSite()
    {
        // The ding.wav here is a four-byte file. soundInstalled looks for ErrorSound.wav, which
        // appears only after a save that installs a chosen sound.
        QDir(dir.path()).mkdir(QStringLiteral("ZULMedia"));
        QFile f(dir.filePath(QStringLiteral("ZULMedia/ding.wav")));
        f.open(QIODevice::WriteOnly);
        f.write("ding");
    }
    // Adds one settings row with the given fields. Fields left out stay null, which the
    // USESTATECODE check below relies on.
    void store(const QStringList& fields, const testdb::Row& values) const
    {
        testdb::addRows(zulsys, QStringLiteral("SYSSETTINGS"), fields, {values});
    }
    // Reads one field of the first settings row.
    vb::Variant stored(const QString& field) const
    {
        return testdb::readRows(zulsys, QStringLiteral("SYSSETTINGS"), {field}).at(0).at(0);
    }
    bool soundInstalled() const
    {
        return QFile::exists(dir.filePath(QStringLiteral("ZULMedia/ErrorSound.wav")));
    }
};

void open(frmZULSYS& w, const SettingsSite& site)
{
    w.strDATAPATH = site.dir.path();
    w.Show();
    testsupport::settle();
}

TEST(frmZULSYS, EmptyTableShowsTheDefaultsAndSavesEveryFieldInItsEncoding)
{
    SettingsSite site;
    frmZULSYS w;
    open(w, site);
    ASSERT_TRUE(w.isLoaded());
    // With an empty table the load adds one record and shows its defaults: a title ending after
    // its two blanks, job size 0, the limit at .00 and disabled, the first option of each group,
    // and (none) in the lists.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Settings for Job Site:  "));
    EXPECT_EQ(testdb::countRows(site.zulsys, QStringLiteral("SYSSETTINGS")), 1);
    EXPECT_EQ(w.txtJOBNOSIZE->Text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtPOLIMIT->Text(), QStringLiteral(".00"));
    EXPECT_FALSE(w.txtPOLIMIT->isEnabled());
    EXPECT_FALSE(w.txtPYXCOL2TXT->isEnabled());
    EXPECT_TRUE(w.optDTSSTYLE(0)->Value());
    EXPECT_TRUE(w.optRAMETHOD(0)->Value());
    EXPECT_EQ(w.cboL2CCGPYX->Text(), QStringLiteral("(none)  "));
    EXPECT_EQ(w.cboSelectErrorSound->Text(), QStringLiteral("(none)"));
    EXPECT_FALSE(w.lblNP(0)->isVisible());
    EXPECT_FALSE(w.bolSettingsChanged);

    // The job-number fields are set directly. The two check boxes mark the window changed and
    // enable the limit field.
    w.txtJOBNOTYPE->setText(QStringLiteral("c"));
    w.txtJOBNOSIZE->setText(QStringLiteral("6"));
    w.ckbMENUOPTGPDL->setValue(1);
    w.ckbPYXPRINTPONOTICE->setValue(1);
    EXPECT_TRUE(w.txtPOLIMIT->isEnabled());
    EXPECT_TRUE(w.bolSettingsChanged);
    testsupport::focus(w.txtPOLIMIT);
    // Leaving the limit field formats 1,250 as 1,250.00, which is saved as 1250.
    w.txtPOLIMIT->setText(QStringLiteral("1,250"));
    testsupport::focus(w.txtMCODEDEFAULT);
    EXPECT_EQ(w.txtPOLIMIT->Text(), QStringLiteral("1,250.00"));
    // Leaving the code field upper-cases m.
    testsupport::type(w.txtMCODEDEFAULT, QStringLiteral("m"));
    testsupport::focus(w.txtJEVETUOM);
    EXPECT_EQ(w.txtMCODEDEFAULT->Text(), QStringLiteral("M"));
    // The second style option, index 1, is saved as 2, and the untouched first method option is
    // saved as 1. List index 2 of the level-1 list is saved as B, and the untouched level-2 list
    // as a blank.
    w.optDTSSTYLE(1)->setValue(true);
    w.cboL1CCGJEV->setListIndex(2);
    w.cboSelectErrorSound->setText(QStringLiteral("Windows Ding"));
    // Use Defaults fills the column texts that are later saved as Check # and Check Date.
    testsupport::click(w.cmdUSEDEFAULTS);

    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Changes Saved"),
                          QStringLiteral("System Settings Have Been Updated."),
                          vb::vbInformation | vb::vbOKOnly);
    testsupport::click(w.cmdUpdate);
    EXPECT_FALSE(w.isLoaded());

    // The type typed as c is saved upper-cased.
    EXPECT_EQ(site.stored(QStringLiteral("JOBNOTYPE")).stringValue(), QStringLiteral("C"));
    EXPECT_EQ(site.stored(QStringLiteral("JOBNOSIZE")).integerValue(), 6);
    // The family's job-number look-ups read what the form saved.
    EXPECT_EQ(zulGetJOBNOSIZE(site.dir.path()), 6);
    EXPECT_EQ(zulGetJOBNOTYPE(site.dir.path()), QStringLiteral("C"));
    EXPECT_TRUE(site.stored(QStringLiteral("MENUOPTGPDL")).booleanValue());
    // A box never touched is still saved as false rather than left null.
    EXPECT_FALSE(site.stored(QStringLiteral("MENUOPTPTDL")).booleanValue());
    EXPECT_EQ(site.stored(QStringLiteral("PYXPRINTPONOTICE")).integerValue(), 1);
    EXPECT_EQ(site.stored(QStringLiteral("POLIMIT")).doubleValue(), 1250.0);
    EXPECT_EQ(site.stored(QStringLiteral("MCODEDEFAULT")).stringValue(), QStringLiteral("M"));
    EXPECT_EQ(site.stored(QStringLiteral("BOQDTSSTYLE")).integerValue(), 2);
    EXPECT_EQ(site.stored(QStringLiteral("JEVRAMETHOD")).integerValue(), 1);
    EXPECT_EQ(site.stored(QStringLiteral("QOXL1OPTIONJEV")).stringValue(), QStringLiteral("B"));
    EXPECT_EQ(site.stored(QStringLiteral("QOXL2OPTIONJEV")).stringValue(), QStringLiteral(" "));
    EXPECT_EQ(site.stored(QStringLiteral("PYXCOL10TXT")).stringValue(), QStringLiteral("Check #"));
    EXPECT_EQ(site.stored(QStringLiteral("PYXCOL11TXT")).stringValue(),
              QStringLiteral("Check Date"));
    EXPECT_EQ(site.stored(QStringLiteral("ERRORSOUND")).stringValue(),
              QStringLiteral("Windows Ding"));
    // Saving with Windows Ding chosen installs ErrorSound.wav in ZULMedia.
    EXPECT_TRUE(site.soundInstalled());
}

TEST(frmZULSYS, StoredOddValuesShowAsTheFormCanAndSaveNormalised)
{
    SettingsSite site;
    // Each stored value is one the form cannot show as stored: a lower-case type, both exclusive
    // boxes on, style 3 and method 0 outside their option range, a lower-case group letter, a
    // sound name in the wrong case, and site type 5.
    site.store(
        {QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE"), QStringLiteral("PYXFORMATPONO"),
         QStringLiteral("PYXUSEPONOCOUNTER"), QStringLiteral("BOQDTSSTYLE"),
         QStringLiteral("JEVRAMETHOD"), QStringLiteral("QOXL2OPTIONPYX"),
         QStringLiteral("QOXL1OPTIONBOQ"), QStringLiteral("ERRORSOUND"), QStringLiteral("SITETYPE"),
         QStringLiteral("POLIMIT"), QStringLiteral("PYXUSECOL2")},
        {QStringLiteral("c"), Int(8), Int(1), Int(1), Int(3), Int(0), QStringLiteral("a"),
         QStringLiteral("A"), QStringLiteral("windows ding"), Int(5), testdb::Dbl(1234.5), Int(1)});
    frmZULSYS w;
    open(w, site);
    // The type shows as stored; the change to C happens at save.
    EXPECT_EQ(w.txtJOBNOTYPE->Text(), QStringLiteral("c"));
    // With both boxes stored on, the counter box wins and the format box shows off.
    EXPECT_EQ(w.ckbPYXFORMATPONO->Value(), 0);
    EXPECT_EQ(w.ckbPYXUSEPONOCOUNTER->Value(), 1);
    // Style 3 falls back to the first option, which is saved as 1. Method 0 is saved as 1 too.
    EXPECT_TRUE(w.optDTSSTYLE(0)->Value());
    // Lower-case a matches no group, so it shows (none) and is saved as a blank. Upper-case A
    // matches Group A.
    EXPECT_EQ(w.cboL2CCGPYX->Text(), QStringLiteral("(none)  "));
    EXPECT_EQ(w.cboL1CCGBOQ->Text(), QStringLiteral("Group A Cost Codes"));
    // windows ding does not match Windows Ding, so the list shows (none) and that text is saved.
    EXPECT_EQ(w.cboSelectErrorSound->Text(), QStringLiteral("(none)"));
    // Site type 5 shows Undefined but is saved back as 5 unchanged.
    EXPECT_EQ(w.lblSITETYPE->Caption(), QStringLiteral("Undefined"));
    EXPECT_EQ(w.txtPOLIMIT->Text(), QStringLiteral("1,234.50"));
    // PYXUSECOL2 stored as 1 enables the column-2 text.
    EXPECT_TRUE(w.txtPYXCOL2TXT->isEnabled());
    EXPECT_FALSE(w.bolSettingsChanged);

    // The exclusive pair after the load: either one turned on turns the other off.
    w.ckbPYXFORMATPONO->setValue(1);
    EXPECT_EQ(w.ckbPYXUSEPONOCOUNTER->Value(), 0);
    w.ckbPYXUSEPONOCOUNTER->setValue(1);
    EXPECT_EQ(w.ckbPYXFORMATPONO->Value(), 0);
    // Turning the counter off does not turn the format box back on.
    w.ckbPYXUSEPONOCOUNTER->setValue(0);
    EXPECT_EQ(w.ckbPYXFORMATPONO->Value(), 0);

    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Changes Saved"),
                          QStringLiteral("System Settings Have Been Updated."));
    testsupport::click(w.cmdUpdate);
    EXPECT_EQ(site.stored(QStringLiteral("JOBNOTYPE")).stringValue(), QStringLiteral("C"));
    EXPECT_EQ(site.stored(QStringLiteral("PYXFORMATPONO")).integerValue(), 0);
    EXPECT_EQ(site.stored(QStringLiteral("BOQDTSSTYLE")).integerValue(), 1);
    EXPECT_EQ(site.stored(QStringLiteral("JEVRAMETHOD")).integerValue(), 1);
    EXPECT_EQ(site.stored(QStringLiteral("QOXL2OPTIONPYX")).stringValue(), QStringLiteral(" "));
    EXPECT_EQ(site.stored(QStringLiteral("ERRORSOUND")).stringValue(), QStringLiteral("(none)"));
    EXPECT_EQ(site.stored(QStringLiteral("SITETYPE")).integerValue(), 5);
}

TEST(frmZULSYS, ExitAsksOnlyAfterAChangeThatCounts)
{
    SettingsSite site;
    site.store({QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE")},
               {QStringLiteral("C"), Int(8)});
    {
        // The job-number fields do not mark the window as changed.
        frmZULSYS w;
        open(w, site);
        testsupport::focus(w.txtJOBNOTYPE);
        // Typing N in the type field does not mark the window changed. Exit therefore closes it
        // without a question, nothing is saved, and the stored type stays C.
        testsupport::type(w.txtJOBNOTYPE, QStringLiteral("N"));
        ScriptedPrompter prompts;
        testsupport::click(w.cmdExit);
        EXPECT_FALSE(w.isLoaded());
    }
    frmZULSYS w;
    open(w, site);
    // The state-code box does count as a change.
    testsupport::click(w.ckbUSESTATECODE);
    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Verify Exit"), QStringLiteral("Abandon Changes?"),
                          vb::vbQuestion | vb::vbYesNo, vb::vbNo);
    // No keeps the window open, with focus on Update.
    testsupport::click(w.cmdExit);
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(testsupport::focused(), w.cmdUpdate);
    prompts.expectMessage(QStringLiteral("Verify Exit"), QStringLiteral("Abandon Changes?"),
                          vb::vbQuestion | vb::vbYesNo, vb::vbYes);
    // Escape is Exit: Yes closes the window without saving, so USESTATECODE is still null.
    testsupport::key(w.cmdUpdate, Qt::Key_Escape);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(site.stored(QStringLiteral("USESTATECODE")).isNull());
    EXPECT_EQ(site.stored(QStringLiteral("JOBNOTYPE")).stringValue(), QStringLiteral("C"));
}

// Esc in an open group list closes the list only: the window stays, with what
// was typed and without a question, changed or not; closed, Esc is Exit again.
TEST(frmZULSYS, EscInAnOpenListClosesTheListNotTheWindow)
{
    SettingsSite site;
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        frmZULSYS w;
        open(w, site);
        ScriptedPrompter prompts;
        if (changed) {
            testsupport::focus(w.txtJEVETUOM);
            // In the changed case a space and X are typed, so Exit has to ask.
            testsupport::type(w.txtJEVETUOM, QStringLiteral(" X"));
        }
        const QString typed = w.txtJEVETUOM->Text();
        testsupport::focus(w.cboL1CCGBOQ);
        // Alt+Down opens the group list's popup. The Escape then goes to the popup's focus widget,
        // or to the popup when it has none.
        testsupport::key(testsupport::focused(), Qt::Key_Down, Qt::AltModifier);
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr);
        testsupport::key(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
        // The popup is gone, the window is open and the typed text is kept; the empty prompter
        // proves no question was asked.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(w.isLoaded());
        EXPECT_EQ(w.txtJEVETUOM->Text(), typed);
        if (changed)
            prompts.expectMessage(QStringLiteral("Verify Exit"), QStringLiteral("Abandon Changes?"),
                                  vb::vbQuestion | vb::vbYesNo, vb::vbYes);
        // A second Escape, with the list closed, is Exit again, and it asks only in the changed
        // case.
        testsupport::key(testsupport::focused(), Qt::Key_Escape);
        EXPECT_FALSE(w.isLoaded());
    }
}

TEST(frmZULSYS, RejectedJobNumberSettingsChangeNothingNotEvenTheSound)
{
    SettingsSite site;
    site.store(
        {QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE"), QStringLiteral("ERRORSOUND")},
        {QStringLiteral("C"), Int(8), QStringLiteral("Windows Ding")});
    frmZULSYS w;
    open(w, site);
    EXPECT_EQ(w.cboSelectErrorSound->Text(), QStringLiteral("Windows Ding"));
    // Tab 2 is left showing; the failed type check returns to tab 0 and the type field.
    w.SSTab1->setTab(2);
    w.txtJOBNOTYPE->setText(QStringLiteral("X"));
    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Invalid Job Number Type"),
                          QStringLiteral("Type Must Be 'C' or 'N'"), vb::vbCritical | vb::vbOKOnly);
    // The type is checked before the sound is installed, so the rejected Update installs nothing.
    testsupport::click(w.cmdUpdate);
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(w.SSTab1->Tab(), 0);
    EXPECT_EQ(testsupport::focused(), w.txtJOBNOTYPE);
    EXPECT_FALSE(site.soundInstalled());

    // A smaller size asks every time until it is saved.
    w.txtJOBNOTYPE->setText(QStringLiteral("C"));
    // Size 6 is below the stored 8, so Update asks DATA MAY BE LOST. No puts focus on the size
    // field and saves nothing.
    w.txtJOBNOSIZE->setText(QStringLiteral("6"));
    prompts.answer(vb::vbNo);
    testsupport::click(w.cmdUpdate);
    EXPECT_EQ(testsupport::focused(), w.txtJOBNOSIZE);
    EXPECT_EQ(prompts.calls().back().title, QStringLiteral("DATA MAY BE LOST"));
    // The second No shows the question is asked again, and the stored size stays 8.
    prompts.answer(vb::vbNo);
    testsupport::click(w.cmdUpdate);
    EXPECT_EQ(site.stored(QStringLiteral("JOBNOSIZE")).integerValue(), 8);
}

TEST(frmZULSYS, SoundThatCannotBeInstalledLeavesTheRecordUnsaved)
{
    SettingsSite site;
    site.store({QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE")},
               {QStringLiteral("C"), Int(8)});
    frmZULSYS w;
    open(w, site);
    // A sound name with no file to install. The check box change shows whether the record was
    // saved.
    w.cboSelectErrorSound->setText(QStringLiteral("Iyiyi       "));
    w.ckbPYXCCSTL->setValue(1);
    ScriptedPrompter prompts;
    prompts.answer(vb::vbOK);
    // The failed install is reported as the form's error with the procedure name, after which
    // Update is hidden and only Exit is left. PYXCCSTL stays null, so the install comes before the
    // record is written.
    testsupport::click(w.cmdUpdate);
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.calls()[0].title, QStringLiteral("Error Displaying Form"));
    EXPECT_TRUE(prompts.calls()[0].prompt.contains(QStringLiteral("frmZULSYS: cmdUpdate_Click()")));
    EXPECT_FALSE(w.cmdUpdate->isVisible());
    EXPECT_TRUE(w.cmdExit->isVisible());
    EXPECT_TRUE(site.stored(QStringLiteral("PYXCCSTL")).isNull());
}

TEST(frmZULSYS, CheckValueOutOfRangeIsTheLoadError)
{
    SettingsSite site;
    // 7 is outside the values a check box takes, so setting the box at load fails.
    site.store({QStringLiteral("PYXCCSTL")}, {Int(7)});
    frmZULSYS w;
    ScriptedPrompter prompts;
    prompts.answer(vb::vbOK);
    open(w, site);
    ASSERT_EQ(prompts.calls().size(), 1u);
    // The load error's message contains 380. The tabs are hidden and Exit alone closes the window.
    EXPECT_TRUE(prompts.calls()[0].prompt.contains(QStringLiteral("380")));
    EXPECT_FALSE(w.SSTab1->isVisible());
    EXPECT_TRUE(w.cmdExit->isVisible());
    testsupport::click(w.cmdExit);
    EXPECT_FALSE(w.isLoaded());
}

TEST(frmZULSYS, RefreshSavesTheJobNumberSettingsThenRewritesTheJobNumbers)
{
    SettingsSite site;
    site.store(
        {QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE"), QStringLiteral("PYXCCSTL")},
        {QStringLiteral("C"), Int(8), Int(0)});
    // MAIN.mdb has one job of company 1, stored in lower case with two leading blanks; this is
    // what the refresh rewrites.
    const QString main = site.dir.create("MAIN.mdb", {QStringLiteral("JOBLIST")});
    testdb::addRows(main, QStringLiteral("JOBLIST"),
                    {QStringLiteral("CONO"), QStringLiteral("JOBNO")},
                    {{Int(1), QStringLiteral("  j1")}});
    frmZULSYS w;
    open(w, site);
    // Size 4 is below the stored 8, so the refresh asks the size question first. The ticked box
    // shows which settings the refresh saves.
    w.txtJOBNOSIZE->setText(QStringLiteral("4"));
    w.ckbPYXCCSTL->setValue(1);
    // "Ready to Refresh": No saves nothing, even after the size question's Yes.
    ScriptedPrompter answers(ScriptedPrompter::AnswerDefaults);
    // Yes answers the size question and No answers Ready to Refresh, so nothing is saved and the
    // size stays 8.
    answers.answer(vb::vbYes).answer(vb::vbNo);
    testsupport::click(w.cmdJNRefresh);
    EXPECT_EQ(site.stored(QStringLiteral("JOBNOSIZE")).integerValue(), 8);
    ASSERT_EQ(answers.calls().size(), 2u);
    EXPECT_EQ(answers.calls()[1].title, QStringLiteral("Ready to Refresh"));

    // The second run answers Yes, Yes, then OK to Settings Saved and OK to Process Finished.
    answers.answer(vb::vbYes).answer(vb::vbYes).answer(vb::vbOK).answer(vb::vbOK);
    answers.clearCalls();
    testsupport::click(w.cmdJNRefresh);
    ASSERT_EQ(answers.calls().size(), 4u);
    EXPECT_EQ(answers.calls()[2].title, QStringLiteral("Settings Saved"));
    EXPECT_EQ(answers.calls()[3].title, QStringLiteral("Process Finished."));
    // Size 4 is now saved.
    EXPECT_EQ(site.stored(QStringLiteral("JOBNOSIZE")).integerValue(), 4);
    // Only the job-number settings are saved by the refresh.
    EXPECT_EQ(site.stored(QStringLiteral("PYXCCSTL")).integerValue(), 0);
    // The rewrite upper-cases the job number and keeps it four characters wide: two blanks, J and
    // 1.
    EXPECT_EQ(testdb::readRows(main, QStringLiteral("JOBLIST"), {QStringLiteral("JOBNO")})
                  .at(0)
                  .at(0)
                  .stringValue(),
              QStringLiteral("  J1"));
    // After the run the progress labels are hidden, Exit is shown again, Update has its caption
    // back and progress label 6 reads Finished.
    EXPECT_FALSE(w.lblNP(0)->isVisible());
    EXPECT_TRUE(w.cmdExit->isVisible());
    EXPECT_EQ(w.cmdUpdate->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(w.lblNP(6)->Caption(), QStringLiteral("Finished"));

    // Saved now: the same size asks nothing more, and no "Settings Saved".
    answers.clearCalls();
    // Only the Yes to Ready to Refresh and the OK to Process Finished are needed now.
    answers.answer(vb::vbYes).answer(vb::vbOK);
    testsupport::click(w.cmdJNRefresh);
    ASSERT_EQ(answers.calls().size(), 2u);
    EXPECT_EQ(answers.calls()[1].title, QStringLiteral("Process Finished."));
}

// An error the refresh does not expect (one that is no engine error, thrown as
// the first master is opened) still ends the run: the window tells it with its
// number (nothing unwinds through the window system), and the window is out of its run, so Update
// saves again and Exit is back.
TEST(frmZULSYS, ARefreshEndedByAnUnexpectedErrorIsOver)
{
    SettingsSite site;
    site.store({QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE")},
               {QStringLiteral("C"), Int(8)});
    site.dir.create("MAIN.mdb", {QStringLiteral("JOBLIST")});
    frmZULSYS w;
    open(w, site);
    w.txtJOBNOSIZE->setText(QStringLiteral("4"));
    ScriptedPrompter answers(ScriptedPrompter::AnswerDefaults);
    // The meanwhile callback arms a fault that throws a std::runtime_error at statement 1; fired()
    // confirms below that it was thrown.
    answers.answer(vb::vbYes).answer(vb::vbYes).answer(vb::vbOK).meanwhile([] {
        dao::testing::atStatement(1, [] { throw std::runtime_error("not an engine error"); });
    });
    {
        dao::testing::FaultScope fault;
        testsupport::click(w.cmdJNRefresh);
        EXPECT_TRUE(dao::testing::fired());
    }
    // Told by the window with its number, then the refresh is incomplete.
    ASSERT_EQ(answers.calls().size(), 5u);
    EXPECT_EQ(answers.calls()[2].title, QStringLiteral("Settings Saved"));
    EXPECT_EQ(answers.calls()[3].title, QStringLiteral("Error During Processing"));
    // The prompt gives the form and procedure, then Error: 51, then the exception's text, each
    // line ended by CR LF.
    EXPECT_EQ(answers.calls()[3].prompt.toStdString(),
              "Error Encountered In Form: frmZULSYS: RefreshJobNumbers()\r\n"
              "Error: 51\r\nnot an engine error");
    EXPECT_EQ(answers.calls()[4].title, QStringLiteral("Process CANCELLED"));
    // refreshRunning is false, the progress labels are hidden, Exit is shown and Update's caption
    // is restored.
    EXPECT_FALSE(w.refreshRunning());
    EXPECT_FALSE(w.lblNP(0)->isVisible());
    EXPECT_TRUE(w.cmdExit->isVisible());
    EXPECT_EQ(w.cmdUpdate->Caption(), QStringLiteral("&Update"));

    // Update is Update again: it saves the settings.
    w.ckbPYXCCSTL->setValue(1);
    // Ticking the box and pressing Update saves it, as a normal Update does.
    answers.clearCalls();
    testsupport::click(w.cmdUpdate);
    EXPECT_EQ(site.stored(QStringLiteral("PYXCCSTL")).integerValue(), 1);
}

} // namespace
