// The job-site quick select, opened modally and used with clicks and keys.

#include "JobSitesFixture.h"
#include "shell/frmDBPSelect.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <functional>
#include <gtest/gtest.h>

using jobsitestest::JobSiteFolder;
using jobsitestest::JobSiteRow;
using testsupport::ScriptedModals;
using testsupport::ScriptedPrompter;

namespace {

// Shows the dialog modally with `act` playing the user; answers strDATAPATH.
QString pick(const QString& opener, std::function<void(frmDBPSelect&)> act,
             QStringList* listed = nullptr)
{
    // The dialog is a local, so each call starts with a fresh list loaded from the DBPATHS.MDB of
    // the current folder.
    frmDBPSelect w;
    w.strDATAPATH = opener;
    ScriptedModals modals;
    // The callback runs once the dialog is up modally, and Show returns only after the callback's
    // actions unload it.
    modals.answerWindow("frmDBPSelect", [&](forms::Form& f) {
        auto& d = static_cast<frmDBPSelect&>(f);
        // The rows are copied before `act` runs, so `listed` shows the order as loaded, not as
        // changed by the user.
        if (listed)
            for (int i = 0; i < d.lstPATHNAME->ListCount(); ++i)
                *listed << d.lstPATHNAME->List(i);
        act(d);
    });
    w.Show(forms::vbModal);
    // Every scripted path must end by unloading the dialog; if it does not, this check fails.
    EXPECT_FALSE(w.isLoaded());
    // A choice overwrites strDATAPATH, while a cancel or a refusal leaves the opener's value, here
    // "OLD".
    return w.strDATAPATH;
}

void doubleClickItem(frmDBPSelect& d, int row)
{
    QListWidget* list = d.lstPATHNAME;
    // The double-click lands at the centre of the row's visible rectangle on the viewport, where a
    // mouse would click, rather than being sent to the item.
    testsupport::doubleClick(list->viewport(), list->visualItemRect(list->item(row)).center());
}

TEST(JobSiteSelect, ListsTheNamesInNameOrderAndHandsBackTheFolder)
{
    JobSiteFolder folder;
    // These are inserted as WEST, east, North, and the list shows them in name order regardless of
    // case: east, North, "WEST " (with its trailing blank). Row 0 is therefore east, which gives
    // C:\E.
    JobSiteFolder::createJobSites({{"WEST ", "C:\\W", 1}, {"east", "C:\\E", 2}, {"North", "", 3}});
    ScriptedPrompter p;
    QStringList listed;
    EXPECT_EQ(pick(
                  "OLD", [](frmDBPSelect& d) { doubleClickItem(d, 0); }, &listed),
              "C:\\E");
    EXPECT_EQ(listed, (QStringList{"east", "North", "WEST "}));
    // An empty folder comes back as stored.
    EXPECT_EQ(pick("OLD",
                   [](frmDBPSelect& d) {
                       // Row 1 is North, whose stored folder is empty, so the empty text is what
                       // comes back.
                       d.lstPATHNAME->setCurrentRow(1);
                       testsupport::click(d.cmdSelect);
                   }),
              "");
    // Enter in the list selects (the default button).
    EXPECT_EQ(pick("OLD",
                   [](frmDBPSelect& d) {
                       // Row 2 is "WEST ", which gives C:\W.
                       d.lstPATHNAME->setCurrentRow(2);
                       testsupport::key(d.lstPATHNAME, Qt::Key_Return);
                   }),
              "C:\\W");
}

// The list takes the focus with no item chosen: Select and Enter refuse, and
// do not hand back the first job site.
TEST(JobSiteSelect, NothingChosenIsRefusedEvenWithTheFocusOnTheList)
{
    JobSiteFolder folder;
    JobSiteFolder::createJobSites({{"EAST", "C:\\E", 1}, {"WEST", "C:\\W", 2}});
    ScriptedPrompter p;
    // One message is expected for Enter and a second for the Select click, both made with no item
    // chosen.
    p.expectMessage("Invalid Selection", "Invalid Job Site Selected",
                    vb::vbOKOnly + vb::vbCritical);
    p.expectMessage("Invalid Selection", "Invalid Job Site Selected",
                    vb::vbOKOnly + vb::vbCritical);
    EXPECT_EQ(pick("OLD",
                   [](frmDBPSelect& d) {
                       testsupport::focus(d.lstPATHNAME);
                       // Giving the list the focus alone leaves the index at -1.
                       EXPECT_EQ(d.lstPATHNAME->ListIndex(), -1);
                       testsupport::key(d.lstPATHNAME, Qt::Key_Return);
                       testsupport::click(d.cmdSelect);
                       EXPECT_TRUE(d.isLoaded());
                       // The arrow keys choose as a click does.
                       testsupport::focus(d.lstPATHNAME);
                       testsupport::key(d.lstPATHNAME, Qt::Key_Down);
                       EXPECT_GE(d.lstPATHNAME->ListIndex(), 0);
                       // Index 1 is WEST, whatever row Down chose.
                       d.lstPATHNAME->setListIndex(1);
                       testsupport::key(d.lstPATHNAME, Qt::Key_Return);
                   }),
              "C:\\W");
}

TEST(JobSiteSelect, NamesMatchWithoutCaseOrBlanksAndTheFirstInNameOrderWins)
{
    JobSiteFolder folder;
    // "Alpha" and " ALPHA" are the same name once case and blanks are ignored, so both rows pick
    // the same folder.
    JobSiteFolder::createJobSites({{"Alpha", "C:\\FIRST", 1}, {" ALPHA", "C:\\SECOND", 2}});
    ScriptedPrompter p;
    QStringList listed;
    const QString chosen = pick(
        "OLD", [](frmDBPSelect& d) { doubleClickItem(d, 1); }, &listed);
    ASSERT_EQ(listed.size(), 2);
    // The expected folder belongs to whichever row is listed first, even though row 1 was the one
    // clicked.
    EXPECT_EQ(chosen, listed[0] == "Alpha" ? "C:\\FIRST" : "C:\\SECOND");
}

TEST(JobSiteSelect, CancelAnEmptyChoiceAndAVanishedNameLeaveTheFolder)
{
    JobSiteFolder folder;
    // With no job sites the list is empty, so Select can only be refused.
    JobSiteFolder::createJobSites({});
    ScriptedPrompter p;
    p.expectMessage("Invalid Selection", "Invalid Job Site Selected",
                    vb::vbOKOnly + vb::vbCritical);
    EXPECT_EQ(pick("OLD",
                   [](frmDBPSelect& d) {
                       EXPECT_EQ(d.lstPATHNAME->ListCount(), 0);
                       testsupport::click(d.cmdSelect);
                       EXPECT_TRUE(d.isLoaded()) << "the dialog stays open";
                       testsupport::click(d.cmdCancel);
                   }),
              "OLD");

    JobSiteFolder other;
    JobSiteFolder::createJobSites({{"GONE", "C:\\G", 1}});
    EXPECT_EQ(pick("OLD", [](frmDBPSelect& d) { testsupport::key(d.lstPATHNAME, Qt::Key_Escape); }),
              "OLD");
    EXPECT_EQ(pick("OLD",
                   [](frmDBPSelect& d) {
                       d.lstPATHNAME->setCurrentRow(0);
                       // The record behind the chosen row is deleted while the dialog is open, so
                       // Select no longer finds the name and the opener's value stays.
                       dao::Database db = dao::DBEngine::OpenDatabase("DBPATHS.MDB");
                       dao::Recordset rs = db.OpenRecordset("DBPATHS");
                       rs.MoveFirst();
                       rs.Delete();
                       db.Close();
                       testsupport::click(d.cmdSelect);
                   }),
              "OLD");
}

} // namespace
