// The VOR database location dialog: its load states on a fixture VORPATH.mdb,
// editing with the folder picker, the rejected and the stored folder.

#include "sitesettings/frmVORSET.h"

#include "VorFixture.h"
#include "library/frmDBPSearch.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"
#include "support/db/TestDatabases.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using testsupport::ScriptedPrompter;

namespace {

// The current folder, with VORPATH.mdb (unless left out) and a folder VOR
// holding VORMAIN.mdb.
struct VorSite : sitesettingstest::VorFolder
{
    // vorPath stays empty when VorSite is built without VORPATH.mdb. store and stored then have no
    // file to use.
    QString vorPath;
    // Passing false gives the NoFile case: VORPATH.mdb is never created.
    explicit VorSite(bool withVorPath = true)
    {
        if (withVorPath)
            vorPath = createVorPath();
    }
    // Each call appends one more Path row. The table has none until the first call.
    void store(const QString& path) const
    {
        testdb::addRows(vorPath, QStringLiteral("VORPATH"), {QStringLiteral("Path")},
                        {{vb::Variant(path)}});
    }
    // Gives every Path row, in the order readRows returns them. This lets a test see whether the
    // form wrote, replaced or left rows.
    QStringList stored() const
    {
        QStringList out;
        for (const testdb::Row& r :
             testdb::readRows(vorPath, QStringLiteral("VORPATH"), {QStringLiteral("Path")}))
            out << vb::CStr(r.at(0));
        return out;
    }
};

// settle lets the events queued by Show run before the checks.
void open(frmVORSET& w)
{
    w.Show();
    testsupport::settle();
}

// The load trims one trailing backslash: two become one. Blank and wrong folders are kept as text
// but leave bolPATHISOK false. An empty table gets a row of 100 spaces, and a missing file shows
// its message as the text.
TEST(frmVORSET, LoadHandsOnOnlyAStoredFolderThatHoldsTheVorDatabase)
{
    enum Stored { NoFile, EmptyTable, Found, FoundWithBackslash, TwoBackslashes, Wrong, Blank };
    struct Case
    {
        Stored stored;
        bool pathIsOk;
    };
    for (const Case c : {Case{NoFile, false}, Case{EmptyTable, false}, Case{Found, true},
                         Case{FoundWithBackslash, true}, Case{TwoBackslashes, true},
                         Case{Wrong, false}, Case{Blank, false}}) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        VorSite site(c.stored != NoFile);
        QString expected;
        switch (c.stored) {
        case NoFile:
            expected = QStringLiteral("The Database VORPATH.mdb is Missing.");
            break;
        case EmptyTable:
            // On an empty table the load writes a row of 100 spaces and shows it. The row is
            // checked below.
            expected = vb::Space(100);
            break;
        case Found:
            site.store(site.vorFolder);
            expected = site.vorFolder;
            break;
        case FoundWithBackslash:
            site.store(site.vorFolder + QStringLiteral("\\"));
            expected = site.vorFolder;
            break;
        case TwoBackslashes:
            site.store(site.vorFolder + QStringLiteral("\\\\"));
            expected = site.vorFolder + QStringLiteral("\\");
            break;
        case Wrong:
            site.store(site.dir.path());
            expected = site.dir.path();
            break;
        case Blank:
            site.store(QStringLiteral("   "));
            expected = QStringLiteral("   ");
            break;
        }
        frmVORSET w;
        // Setting the flag true before the load proves the load recomputes it in every case.
        w.bolPATHISOK = true; // an earlier answer does not survive the load
        open(w);
        ASSERT_TRUE(w.isLoaded());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Select VOR Database Locaton"));
        EXPECT_EQ(w.StartUpPosition(), forms::vbStartUpOwner); // over the settings form
        EXPECT_EQ(w.strVORPATH, expected);
        EXPECT_EQ(w.lblVORPATH->Caption(), expected);
        EXPECT_EQ(w.bolPATHISOK, c.pathIsOk);
        // Every load ends in view mode: the label is shown, and the edit box and picker button are
        // hidden.
        EXPECT_TRUE(w.lblVORPATH->isVisible());
        EXPECT_FALSE(w.txtVORPATH->isVisible());
        EXPECT_FALSE(w.cmdSelectPath->isVisible());
        if (c.stored == EmptyTable) {
            EXPECT_EQ(site.stored(), QStringList{vb::Space(100)});
        }
        // In view mode, Escape on Exit closes the form.
        testsupport::key(w.cmdExit, Qt::Key_Escape);
        EXPECT_FALSE(w.isLoaded());
    }
}

// Without VORPATH.mdb, the location button shows only the Cannot Continue box and never enters
// edit mode. Exit then closes with bolPATHISOK false.
TEST(frmVORSET, MissingLocationDatabaseOnlyRepeatsItsMessage)
{
    VorSite site(false);
    frmVORSET w;
    open(w);
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Cannot Continue"),
                           QStringLiteral("The Database VORPATH.mdb is Missing."),
                           vb::vbCritical | vb::vbOKOnly);
    testsupport::click(w.cmdVORPATH);
    EXPECT_FALSE(w.isEditing());
    EXPECT_FALSE(w.txtVORPATH->isVisible());
    testsupport::click(w.cmdExit);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_FALSE(w.bolPATHISOK);
}

TEST(frmVORSET, RejectedFolderStaysInEditingAndStoresNothing)
{
    VorSite site;
    site.store(site.vorFolder);
    frmVORSET w;
    open(w);
    ASSERT_TRUE(w.bolPATHISOK);
    // With a valid stored folder, the button enters edit mode. It changes both captions, swaps the
    // label for the edit box and picker, and prefills and focuses the box.
    testsupport::click(w.cmdVORPATH);
    ASSERT_TRUE(w.isEditing());
    EXPECT_EQ(w.cmdVORPATH->Caption(), QStringLiteral("&Update Location Setting"));
    EXPECT_EQ(w.cmdExit->Caption(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(w.txtVORPATH->isVisible());
    EXPECT_TRUE(w.cmdSelectPath->isVisible());
    EXPECT_FALSE(w.lblVORPATH->isVisible());
    EXPECT_EQ(w.txtVORPATH->Text(), site.vorFolder);
    EXPECT_EQ(testsupport::focused(), w.txtVORPATH);

    // The folder picker closed with its Cancel hands back a single blank,
    // which is tested as the root of the drive.
    {
        // The scripted answer applies only inside this block and ends with it.
        testsupport::ScriptedModals modals;
        modals.answerWindow(QStringLiteral("frmDBPSearch"), [](forms::Form& f) {
            testsupport::click(static_cast<frmDBPSearch&>(f).cmdCancel);
        });
        testsupport::click(w.cmdSelectPath);
    }
    // The picker gone, the dialog is the active window again.
    w.activateWindow();
    testsupport::settle();
    EXPECT_EQ(w.txtVORPATH->Text(), QStringLiteral(" "));

    // The padded path fails: the message shows the trimmed folder plus "\VORMAIN.mdb". strVORPATH
    // keeps the trimmed text, the form stays in edit mode with focus on the box, and nothing is
    // written.
    w.txtVORPATH->setText(QStringLiteral("  ") + site.dir.path() + QStringLiteral("  "));
    ScriptedPrompter prompter;
    prompter.expectMessage(QStringLiteral("Error"),
                           QStringLiteral("Cannot find the database file: \r\n") + site.dir.path() +
                               QStringLiteral("\\VORMAIN.mdb\r\nThis database is needed for VOR "
                                              "Cost Codes Xref List Verification."),
                           vb::vbCritical | vb::vbOKOnly);
    testsupport::click(w.cmdVORPATH);
    EXPECT_TRUE(w.isEditing());
    EXPECT_FALSE(w.bolPATHISOK);
    EXPECT_EQ(w.strVORPATH, site.dir.path());
    EXPECT_EQ(testsupport::focused(), w.txtVORPATH);
    // The table still holds only the folder stored before the form opened.
    EXPECT_EQ(site.stored(), QStringList{site.vorFolder});

    // Cancelling the edit keeps the rejection: the opener gets no location.
    testsupport::click(w.cmdExit);
    EXPECT_FALSE(w.isEditing());
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(w.lblVORPATH->Caption(), site.vorFolder);
    EXPECT_EQ(w.cmdVORPATH->Caption(), QStringLiteral("&Select VOR Database Locaton"));
    EXPECT_EQ(w.cmdExit->Caption(), QStringLiteral("E&xit"));
    EXPECT_EQ(testsupport::focused(), w.cmdExit);
    // In view mode the same button now closes the form.
    testsupport::click(w.cmdExit);
    EXPECT_FALSE(w.isLoaded());
    EXPECT_FALSE(w.bolPATHISOK);
}

TEST(frmVORSET, PickedFolderIsStoredWithItsTrailingBackslash)
{
    VorSite site;
    // The stored folder holds no VORMAIN.mdb, so the load leaves bolPATHISOK false.
    site.store(site.dir.path());
    frmVORSET w;
    open(w);
    EXPECT_FALSE(w.bolPATHISOK);
    testsupport::click(w.cmdVORPATH);
    const QString picked = site.vorFolder + QStringLiteral("\\");
    {
        testsupport::ScriptedModals modals;
        modals.answerWindow(QStringLiteral("frmDBPSearch"), [picked](forms::Form& f) {
            auto& picker = static_cast<frmDBPSearch&>(f);
            // The picker hands back the text of lblPATHNAME when Select is clicked.
            picker.lblPATHNAME->setText(picked);
            testsupport::click(picker.cmdSelect);
        });
        testsupport::click(w.cmdSelectPath);
    }
    // The picker gone, the dialog is the active window again.
    w.activateWindow();
    testsupport::settle();
    EXPECT_EQ(w.txtVORPATH->Text(), picked);
    testsupport::click(w.cmdVORPATH);
    EXPECT_FALSE(w.isEditing());
    EXPECT_TRUE(w.bolPATHISOK);
    EXPECT_EQ(w.strVORPATH, picked);
    EXPECT_EQ(w.lblVORPATH->Caption(), picked);
    // One row remains: the update replaced the earlier temp-folder row instead of appending, and
    // kept the backslash.
    EXPECT_EQ(site.stored(), QStringList{picked});
    EXPECT_EQ(testsupport::focused(), w.cmdExit);
    testsupport::click(w.cmdExit);
    EXPECT_FALSE(w.isLoaded());

    // The next opening drops the stored backslash.
    frmVORSET again;
    open(again);
    // Loading again trims the one stored trailing backslash and finds the database there.
    EXPECT_EQ(again.strVORPATH, site.vorFolder);
    EXPECT_TRUE(again.bolPATHISOK);
    // Unload closes the form directly, since only its loaded state was checked.
    again.Unload();
}

} // namespace
