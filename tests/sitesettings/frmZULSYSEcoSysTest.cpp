// The EcoSys frame of the job-site settings form used as a user would: the
// frame following its check box during and after the load, the project
// look-up at load, the location and project dialogs, and the fields saved.

#include "VorFixture.h"
#include "platform/vb/Interaction.h"
#include "sitesettings/SharedWindows.h"
#include "sitesettings/frmVORSET.h"
#include "sitesettings/frmVORSelectProject.h"
#include "sitesettings/frmZULSYS.h"
#include "support/db/TestDatabases.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using testdb::Int;
using testdb::Lng;
using testsupport::ScriptedPrompter;

namespace {

// A job-site folder that is also the current folder, with a VOR folder of two
// projects; VORPATH.mdb names it unless told otherwise. The settings record
// ties the job site to project 7, type 2, with checking on or off.
struct EcoSysSite : sitesettingstest::VorFolder
{
    // dir, vorFolder and storeVorPath used here belong to the VorFolder base.
    QString zulsys = dir.create("ZULSYS.mdb");
    // withVorPath false leaves VORPATH.mdb without the location. The last dialog test needs this
    // to see the location come back Undefined.
    EcoSysSite(bool checking, bool withVorPath = true)
    {
        if (withVorPath)
            storeVorPath(vorFolder);
        // SITETYPE 2 is what the load shows as BOQ - Craft. PROJTAG 7 is the project the load
        // looks up in the VOR folder.
        testdb::addRows(
            zulsys, QStringLiteral("SYSSETTINGS"),
            {QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE"), QStringLiteral("ECOSYSXREF"),
             QStringLiteral("PROJTAG"), QStringLiteral("PROJCODE"), QStringLiteral("PROJNAME"),
             QStringLiteral("SITETYPE")},
            {{QStringLiteral("C"), Int(8), vb::Variant(checking), Lng(7), QStringLiteral("NF24TA"),
              QStringLiteral("NORTHFIELD TURNAROUND"), Int(2)}});
    }
    // Reads back the EcoSys fields of the first settings row in this order: 0 the check box, 1 the
    // project tag, 2 the code, 3 the name, 4 the site type.
    testdb::Row stored() const
    {
        return testdb::readRows(zulsys, QStringLiteral("SYSSETTINGS"),
                                {QStringLiteral("ECOSYSXREF"), QStringLiteral("PROJTAG"),
                                 QStringLiteral("PROJCODE"), QStringLiteral("PROJNAME"),
                                 QStringLiteral("SITETYPE")})
            .at(0);
    }
};

// strVORPATH is set before Show so that each test picks the location the load looks in. An empty
// string is the blank location.
void open(frmZULSYS& w, const EcoSysSite& site, const QString& vorPath)
{
    w.strDATAPATH = site.dir.path();
    w.strVORPATH = vorPath;
    w.Show();
    testsupport::settle();
}

// The two buttons and six labels the check box shows and hides.
QList<bool> frameShown(const frmZULSYS& w)
{
    // The order of the eight controls is fixed so that a list of eight equal values can stand for
    // the whole frame.
    QList<bool> shown;
    for (QWidget* c : {static_cast<QWidget*>(w.cmdVORPATH), static_cast<QWidget*>(w.cmdPROJCODE),
                       static_cast<QWidget*>(w.lblVORPATH), static_cast<QWidget*>(w.lblHPROJCODE),
                       static_cast<QWidget*>(w.lblPROJCODE), static_cast<QWidget*>(w.lblPROJNAME),
                       static_cast<QWidget*>(w.lblHSITETYPE), static_cast<QWidget*>(w.lblSITETYPE)})
        shown << c->isVisible();
    return shown;
}

// The check box itself stays visible whichever way the frame is.
void expectFrame(const frmZULSYS& w, bool shown)
{
    EXPECT_EQ(frameShown(w), QList<bool>(8, shown));
    EXPECT_TRUE(w.ckbECOSYSXREF->isVisible());
}

// The prompter lives only for the save, so Update must show exactly this message. Update also
// closes the window.
void saveSettings(frmZULSYS& w)
{
    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Changes Saved"),
                          QStringLiteral("System Settings Have Been Updated."));
    testsupport::click(w.cmdUpdate);
    EXPECT_FALSE(w.isLoaded());
}

TEST(frmZULSYSEcoSys, FrameFollowsTheCheckBoxAndShowsTheProjectLookedUpAtLoad)
{
    // VorFolder is the folder with the projects, NoDatabase is the job-site folder itself, which
    // holds no VORMAIN.mdb, and Blank is an empty location.
    enum Location { VorFolder, NoDatabase, Blank };
    struct Case
    {
        bool checking;
        Location location;
        QString code, name;
    };
    // Only checking with the real VOR folder shows the stored project. A location without a
    // database, or a blank one, shows an empty code and name and says nothing. With checking off,
    // no project is shown even where it could be found.
    const Case cases[] = {
        {true, VorFolder, QStringLiteral("NF24TA"), QStringLiteral("NORTHFIELD TURNAROUND")},
        {true, NoDatabase, QString(), QString()},
        {true, Blank, QString(), QString()},
        {false, VorFolder, QString(), QString()},
    };
    for (const Case& c : cases) {
        // The location is traced as its enum number.
        SCOPED_TRACE(std::to_string(c.checking) + " " + std::to_string(c.location));
        EcoSysSite site(c.checking);
        const QString vorPath = c.location == VorFolder    ? site.vorFolder
                                : c.location == NoDatabase ? site.dir.path()
                                                           : QString();
        ScriptedPrompter prompts; // nothing may be said
        frmZULSYS w;
        open(w, site, vorPath);
        ASSERT_TRUE(w.isLoaded());
        // The load sets the box and bolECOSYSXREF from the stored flag without counting it as a
        // change. The site type shows from the stored 2 in every case.
        EXPECT_EQ(w.ckbECOSYSXREF->Value(), c.checking ? 1 : 0);
        EXPECT_EQ(w.bolECOSYSXREF, c.checking);
        expectFrame(w, c.checking);
        // The location label shows the path as given, blank included.
        EXPECT_EQ(w.lblVORPATH->Caption(), vorPath);
        EXPECT_EQ(w.lblPROJCODE->Caption(), c.code);
        EXPECT_EQ(w.lblPROJNAME->Caption(), c.name);
        EXPECT_EQ(w.lblSITETYPE->Caption(), QStringLiteral("BOQ - Craft"));
        EXPECT_FALSE(w.bolSettingsChanged);

        // After the load the box turns the frame over and marks the change.
        testsupport::click(w.ckbECOSYSXREF);
        EXPECT_EQ(w.bolECOSYSXREF, !c.checking);
        expectFrame(w, !c.checking);
        EXPECT_TRUE(w.bolSettingsChanged);
        // Turning the box over does not look the project up again: the code stays what the load
        // found.
        EXPECT_EQ(w.lblPROJCODE->Caption(), c.code);
        w.Unload();
    }
}

TEST(frmZULSYSEcoSys, StoredProjectMissingShowsNoSelectionAndABrokenDatabaseTheLoadError)
{
    {
        EcoSysSite site(true);
        {
            // The project with tag 7 is deleted through the PROJTAG index inside its own scope, so
            // the database is closed before the form opens it.
            testdb::OpenDb db(site.dir.filePath(QStringLiteral("VOR/VORMAIN.mdb")));
            dao::Recordset rs = db.table(QStringLiteral("PROJECTS"), QStringLiteral("PROJTAG"));
            rs.Seek(QStringLiteral("="), {Lng(7)});
            rs.Delete();
            rs.Close();
        }
        frmZULSYS w;
        open(w, site, site.vorFolder);
        // A stored tag that is no longer in the projects table gives an empty code and No
        // Selection Made, with no message.
        EXPECT_EQ(w.lblPROJCODE->Caption(), QString());
        EXPECT_EQ(w.lblPROJNAME->Caption(), QStringLiteral("No Selection Made"));
        w.Unload();
    }
    EcoSysSite site(true);
    // Creates a VORMAIN.mdb in the folder BROKEN that holds only a table OTHER, so the project
    // look-up at load fails.
    const QString broken = site.dir.createFromText(QStringLiteral("VORMAIN.mdb"),
                                                   QStringLiteral("table OTHER\n  field X Long\n"),
                                                   QStringLiteral("BROKEN"));
    frmZULSYS w;
    ScriptedPrompter prompts;
    // One OK is queued for the load error before the form opens.
    prompts.answer(vb::vbOK);
    open(w, site, site.dir.filePath(QStringLiteral("BROKEN")));
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.calls()[0].title, QStringLiteral("Error Displaying Form"));
    // After a load error the tabs and Update are hidden, and Exit alone closes the window.
    EXPECT_FALSE(w.SSTab1->isVisible());
    EXPECT_FALSE(w.cmdUpdate->isVisible());
    EXPECT_TRUE(w.cmdExit->isVisible());
    testsupport::click(w.cmdExit);
    EXPECT_FALSE(w.isLoaded());
}

TEST(frmZULSYSEcoSys, ChosenLocationAndProjectAreSavedWithTheSettings)
{
    EcoSysSite site(true);
    frmZULSYS w;
    open(w, site, QString());
    // With a blank location no project name is shown, even though checking is on.
    EXPECT_EQ(w.lblPROJNAME->Caption(), QString());

    testsupport::ScriptedModals modals;
    // The location dialog is closed with its Exit. Afterwards the form takes the location stored
    // in VORPATH.mdb, which is the VOR folder, and shows it.
    modals.answerWindow(QStringLiteral("frmVORSET"), [](forms::Form& f) {
        testsupport::click(static_cast<frmVORSET&>(f).cmdExit);
    });
    testsupport::click(w.cmdVORPATH);
    EXPECT_EQ(w.strVORPATH, site.vorFolder);
    EXPECT_EQ(w.lblVORPATH->Caption(), site.vorFolder);
    EXPECT_TRUE(w.bolECOSYSXREF);

    // A cancelled project dialog changes nothing.
    modals.answerWindow(QStringLiteral("frmVORSelectProject"), [](forms::Form& f) {
        auto& d = static_cast<frmVORSelectProject&>(f);
        EXPECT_EQ(d.lngPROJTAG, 7);
        EXPECT_EQ(d.intSITETYPE, 2);
        testsupport::click(d.cmdCancel);
    });
    testsupport::click(w.cmdPROJCODE);
    EXPECT_EQ(w.lngPROJTAG, 7);
    EXPECT_EQ(w.lblPROJNAME->Caption(), QString());

    // The code is typed in lower case and the third site-type option is picked. The form shows the
    // code upper-cased, the name of the matching project in the VOR folder, and the site type as
    // PYX.
    modals.answerWindow(QStringLiteral("frmVORSelectProject"), [](forms::Form& f) {
        auto& d = static_cast<frmVORSelectProject&>(f);
        testsupport::focus(d.txtPROJCODE);
        testsupport::type(d.txtPROJCODE, QStringLiteral("rb24pr"));
        testsupport::click(d.optSITETYPE(2));
        testsupport::click(d.cmdUpdate);
    });
    testsupport::click(w.cmdPROJCODE);
    EXPECT_EQ(w.lblPROJCODE->Caption(), QStringLiteral("RB24PR"));
    EXPECT_EQ(w.lblPROJNAME->Caption(), QStringLiteral("RIVERBEND PIPE RACK"));
    EXPECT_EQ(w.lblSITETYPE->Caption(), QStringLiteral("PYX"));
    // Choosing does not count as a change: Exit would not ask.
    EXPECT_FALSE(w.bolSettingsChanged);

    // The saved tag 9 is the tag of the project found for RB24PR. Option 2 is saved as site type
    // 3, one above the option's index.
    saveSettings(w);
    const testdb::Row r = site.stored();
    EXPECT_TRUE(r[0].booleanValue());
    EXPECT_TRUE(r[1].sameAs(Lng(9)));
    EXPECT_EQ(r[2].stringValue(), QStringLiteral("RB24PR"));
    EXPECT_EQ(r[3].stringValue(), QStringLiteral("RIVERBEND PIPE RACK"));
    EXPECT_EQ(r[4].integerValue(), 3);
}

TEST(frmZULSYSEcoSys, NoUsableLocationLeavesTheBoxAndTheStoredProjectAlone)
{
    // With no stored location, the dialog's Exit leaves the label Undefined, strVORPATH as twenty
    // blanks and bolECOSYSXREF false, while the box stays ticked.
    EcoSysSite site(true, false);
    frmZULSYS w;
    open(w, site, site.vorFolder);
    testsupport::ScriptedModals modals;
    modals.answerWindow(QStringLiteral("frmVORSET"), [](forms::Form& f) {
        testsupport::click(static_cast<frmVORSET&>(f).cmdExit);
    });
    testsupport::click(w.cmdVORPATH);
    EXPECT_EQ(w.lblVORPATH->Caption(), QStringLiteral("Undefined"));
    EXPECT_EQ(w.strVORPATH, QString(20, QLatin1Char(' ')));
    EXPECT_FALSE(w.bolECOSYSXREF);
    EXPECT_EQ(w.ckbECOSYSXREF->Value(), 1);

    // The save follows the box, not bolECOSYSXREF, so ECOSYSXREF stays true. The stored project 7
    // and its code, name and site type are written back unchanged.
    saveSettings(w);
    const testdb::Row r = site.stored();
    EXPECT_TRUE(r[0].booleanValue());
    EXPECT_TRUE(r[1].sameAs(Lng(7)));
    EXPECT_EQ(r[2].stringValue(), QStringLiteral("NF24TA"));
    EXPECT_EQ(r[3].stringValue(), QStringLiteral("NORTHFIELD TURNAROUND"));
    EXPECT_EQ(r[4].integerValue(), 2);
}

TEST(frmZULSYSEcoSys, OpenedAloneInTheSampleFolderTheFrameShowsTheChosenProject)
{
    // SampleFolder provides the sample layout; this test opens its first site.
    testdb::SampleFolder sample;
    testsupport::ScriptedModals modals;
    // The settings window opens as a modal here. The handler checks that its frame shows the
    // sample's stored project and location, then closes it with Exit.
    modals.answerWindow(QStringLiteral("frmZULSYS"), [](forms::Form& f) {
        auto& w = static_cast<frmZULSYS&>(f);
        EXPECT_EQ(w.lblVORPATH->Caption(), QStringLiteral("C:\\ORVANTA\\VOR"));
        EXPECT_EQ(w.lblPROJCODE->Caption(), QStringLiteral("NF24TA"));
        EXPECT_EQ(w.lblPROJNAME->Caption(), QStringLiteral("NORTHFIELD REFINERY TURNAROUND 2024"));
        EXPECT_EQ(w.lblSITETYPE->Caption(), QStringLiteral("BOQ - Craft"));
        EXPECT_TRUE(w.cmdPROJCODE->isVisible());
        testsupport::click(w.cmdExit);
    });
    // Only the window and the data folder are set, as a settings command line would set them.
    // runSharedWindow returns 0 once the window closes, and no other window is shown.
    sitesettings::SharedWindowRequest request;
    request.window = QStringLiteral("settings");
    request.dataPath = sample.layout().sites.front().path;
    EXPECT_EQ(sitesettings::runSharedWindow(request), 0);
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("frmZULSYS")});
}

} // namespace
