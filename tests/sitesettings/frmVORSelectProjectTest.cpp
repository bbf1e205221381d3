// The VOR project dialog used as a user would, on a fixture VORPATH.mdb and
// VORMAIN.mdb: the loads that close it before it is shown and the load error,
// the opener's project, typed codes, the search, Update and Cancel.

#include "sitesettings/frmVORSelectProject.h"

#include "VorFixture.h"
#include "library/frmvqSearch.h"
#include "platform/vb/Interaction.h"
#include "support/db/TestDatabases.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using testdb::Lng;
using testsupport::ScriptedPrompter;

namespace {

// The current folder with VORPATH.mdb naming `stored` (the VOR folder unless
// told otherwise) and the folder VOR holding VORMAIN.mdb with two projects.
struct ProjectSite : sitesettingstest::VorFolder
{
    // Without a stored value the VOR folder is written. withVorPath false creates no VORPATH.mdb
    // at all.
    explicit ProjectSite(bool withVorPath = true, std::optional<QString> stored = std::nullopt)
    {
        if (withVorPath)
            storeVorPath(stored.value_or(vorFolder));
    }
};

// Tag and type must be set before Show, because the load takes the opener's project and type from
// them.
void open(frmVORSelectProject& w, qint32 tag, qint16 type)
{
    w.lngPROJTAG = tag;
    w.intSITETYPE = type;
    w.Show();
    testsupport::settle();
}

// Option index i stands for job site type i + 1: type 3 lights index 2, and clicking index 0 gives
// type 1.
QList<bool> options(const frmVORSelectProject& w)
{
    QList<bool> on;
    for (int i = 0; i < 4; ++i)
        on << w.optSITETYPE(i)->Value();
    return on;
}

// Both failures show an Error box and unload during the load. A modal Show therefore returns at
// once with bolGoForIt false.
TEST(frmVORSelectProject, WithoutALocationItClosesBeforeItIsEverShown)
{
    struct Case
    {
        bool withVorPath;
        QString stored;
        QString message;
    };
    for (const Case& c :
         {Case{false, QString(), QStringLiteral("The Database VORPATH.mdb is Missing.")},
          Case{true, QStringLiteral("   "), QStringLiteral("EcoSys Database Path is Empty.")}}) {
        SCOPED_TRACE(c.message.toStdString());
        ProjectSite site(c.withVorPath, c.stored);
        // ScriptedModals records every modal window. An empty shown() proves the dialog never ran
        // modally.
        testsupport::ScriptedModals modals; // the dialog itself must never run modally
        ScriptedPrompter prompts;
        prompts.expectMessage(QStringLiteral("Error"), c.message, vb::vbCritical | vb::vbOKOnly);
        frmVORSelectProject w;
        w.lngPROJTAG = 7;
        w.intSITETYPE = 1;
        w.Show(forms::vbModal);
        EXPECT_TRUE(modals.shown().isEmpty());
        EXPECT_FALSE(w.isLoaded());
        EXPECT_FALSE(w.isShown());
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.bolGoForIt);
    }
}

TEST(frmVORSelectProject, MissingProjectDatabaseLeavesOnlyCancel)
{
    // The stored text is padded, and VORMAIN.mdb is not found in the folder it names. The load
    // reports one box, answered OK, and keeps only Cancel visible.
    ProjectSite site(true, QStringLiteral("  NOVOR ")); // a folder of the current one, empty
    frmVORSelectProject w;
    ScriptedPrompter prompts;
    prompts.answer(vb::vbOK);
    open(w, 7, 1);
    // Exactly one box appears. Only its title is checked.
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.calls()[0].title, QStringLiteral("Error Displaying Form"));
    ASSERT_TRUE(w.isLoaded());
    EXPECT_FALSE(w.txtPROJCODE->isVisible());
    EXPECT_FALSE(w.cmdUpdate->isVisible());
    EXPECT_FALSE(w.frmSITETYPE->isVisible());
    EXPECT_TRUE(w.cmdCancel->isVisible());
    testsupport::key(w.cmdCancel, Qt::Key_Escape);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_FALSE(w.bolGoForIt);
}

// Project 7 with type 3 shows the opener's code and name and lights option index 2. The whole
// six-letter code is selected, ready to be typed over.
TEST(frmVORSelectProject, OpensOnTheOpenersProjectAndHandsBackAnotherTypedOne)
{
    ProjectSite site;
    ScriptedPrompter prompts; // nothing may be said
    frmVORSelectProject w;
    open(w, 7, 3);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Select VOR Project Code and Job Site Type"));
    EXPECT_EQ(w.StartUpPosition(), forms::vbStartUpOwner); // over the settings form
    EXPECT_EQ(w.txtPROJCODE->Text(), QStringLiteral("NF24TA"));
    EXPECT_EQ(w.lblPROJNAME->Caption(), QStringLiteral("NORTHFIELD TURNAROUND"));
    EXPECT_EQ(options(w), (QList<bool>{false, false, true, false}));
    EXPECT_EQ(testsupport::focused(), w.txtPROJCODE);
    EXPECT_EQ(w.txtPROJCODE->SelLength(), 6);

    testsupport::click(w.optSITETYPE(0));
    EXPECT_EQ(w.intSITETYPE, 1);
    testsupport::focus(w.txtPROJCODE);
    // Focusing the box again selects the whole code again.
    EXPECT_EQ(w.txtPROJCODE->SelLength(), 6);
    // Typing replaces the selection. On leaving, the leading space is trimmed and the code is
    // looked up, without regard to case.
    testsupport::type(w.txtPROJCODE, QStringLiteral(" rb24pr"));
    testsupport::key(w.txtPROJCODE, Qt::Key_Return); // Enter moves on as Tab does
    EXPECT_NE(testsupport::focused(), w.txtPROJCODE);
    EXPECT_EQ(w.txtPROJCODE->Text(), QStringLiteral("rb24pr"));
    EXPECT_EQ(w.lblPROJNAME->Caption(), QStringLiteral("RIVERBEND PIPE RACK"));

    testsupport::click(w.cmdUpdate);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(w.bolGoForIt);
    EXPECT_EQ(w.lngPROJTAG, 9);
    EXPECT_EQ(w.intSITETYPE, 1);
    // The handed-back code comes from the database in upper case, while the box keeps the typed
    // lower case.
    EXPECT_EQ(w.strPROJCODE, QStringLiteral("RB24PR"));
    EXPECT_EQ(w.strPROJNAME, QStringLiteral("RIVERBEND PIPE RACK"));
}

TEST(frmVORSelectProject, UnknownCodeIsSaidAndUpdateRefusedUntilCancel)
{
    ProjectSite site;
    frmVORSelectProject w;
    // With tag 0 no project is found, and no option is lit even though type 2 was handed in.
    open(w, 0, 2);
    EXPECT_EQ(w.txtPROJCODE->Text(), QString());
    EXPECT_EQ(w.lblPROJNAME->Caption(), QStringLiteral("No Selection Made"));
    EXPECT_EQ(options(w), (QList<bool>{false, false, false, false}));

    testsupport::type(w.txtPROJCODE, QStringLiteral("zz"));
    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Error"), QStringLiteral("Cannot Find Project Code: zz"),
                          vb::vbCritical | vb::vbOKCancel);
    prompts.expectMessage(QStringLiteral("Cannot Update"),
                          QStringLiteral("Invalid Project Code or Job Site Type"),
                          vb::vbCritical | vb::vbOKOnly);
    // Clicking Update moves the focus off the code box. The Cannot Find box comes first, then the
    // refusal. Focus returns to the box, and the name shows 20 question marks.
    testsupport::click(w.cmdUpdate); // the code is looked up as the focus leaves it
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(testsupport::focused(), w.txtPROJCODE);
    EXPECT_EQ(w.lblPROJNAME->Caption(), QString(20, QLatin1Char('?')));

    // Escape in the code box closes the dialog as Cancel does, with bolGoForIt false.
    testsupport::key(w.txtPROJCODE, Qt::Key_Escape);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_FALSE(w.bolGoForIt);
}

TEST(frmVORSelectProject, ACancelledSearchLeavesTheKeyAPickedProjectIsLookedUpBeforeUpdate)
{
    ProjectSite site;
    frmVORSelectProject w;
    open(w, 0, 4);
    testsupport::ScriptedModals modals;
    modals.answerWindow(QStringLiteral("frmvqSearch"), [](forms::Form& f) {
        testsupport::click(static_cast<frmvqSearch&>(f).CmdCancel);
    });
    // Typing "/" opens the project search. Cancelling it leaves both the typed key and the name
    // unchanged.
    testsupport::type(w.txtPROJCODE, QStringLiteral("/"));
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("frmvqSearch")});
    EXPECT_EQ(w.txtPROJCODE->Text(), QStringLiteral("/"));
    EXPECT_EQ(w.lblPROJNAME->Caption(), QStringLiteral("No Selection Made"));

    // This second answer serves the next time the search opens.
    modals.answerWindow(QStringLiteral("frmvqSearch"), [](forms::Form& f) {
        auto& search = static_cast<frmvqSearch&>(f);
        EXPECT_EQ(search.windowTitle(), QStringLiteral("Search EcoSys Projects List"));
        // The search lists projects by code, so NF24TA comes first and RB24PR second.
        testsupport::click(search.lblCOL0.at(1)); // RB24PR, second by code
        testsupport::click(search.CmdSelect);
    });
    // The click leaves the code box, where "/" is not looked up, and then opens the search.
    testsupport::click(w.cmdProjectSearch); // leaving "/" looks nothing up
    w.activateWindow();
    testsupport::settle();
    EXPECT_EQ(w.txtPROJCODE->Text(), QStringLiteral("RB24PR"));
    EXPECT_EQ(w.lblPROJNAME->Caption(), QStringLiteral("RIVERBEND PIPE RACK"));
    EXPECT_EQ(testsupport::focused(), w.txtPROJCODE);

    // Update accepts because the picked project was looked up when it came back. Type 4 from the
    // opener is kept, since no option was clicked.
    testsupport::click(w.cmdUpdate);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_TRUE(w.bolGoForIt);
    EXPECT_EQ(w.lngPROJTAG, 9);
    EXPECT_EQ(w.intSITETYPE, 4);
    EXPECT_EQ(w.strPROJCODE, QStringLiteral("RB24PR"));
}

} // namespace
