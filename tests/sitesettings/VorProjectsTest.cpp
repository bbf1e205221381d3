// The EcoSys project of a job site without a window: the VOR location as the
// settings form and the project dialog take it from VORPATH.mdb, the project
// look-up of the settings form, and the project dialog's selection rules.

#include "sitesettings/VorProjects.h"

#include "VorFixture.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace sitesettings;
using sitesettingstest::VorFolder;
using testdb::Lng;
using testsupport::ScriptedPrompter;

namespace {

// PROJECTS of the fixture, open for a chooser.
struct OpenProjects
{
    // db is declared before rs, so it is opened from the fixture's VORMAIN.mdb before rs's
    // initializer calls table on it. Swapping the two members would call table on a db not yet
    // constructed.
    testdb::OpenDb db;
    dao::Recordset rs = db.table(QStringLiteral("PROJECTS"));
    explicit OpenProjects(const VorFolder& f) : db(f.vorMain) {}
};

// The text Update is expected to show for every refusal, in the chooser tests here and in
// expectRefused.
const QString kInvalid = QStringLiteral("Invalid Project Code or Job Site Type");

// The chooser must already be in a state Update turns down. The helper checks that Update returns
// false and shows this critical OK-only box titled Cannot Update.
void expectRefused(ProjectChooser& chooser)
{
    // The prompter lives only inside this helper, so the scripted box covers just the single
    // Update call below.
    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Cannot Update"), kInvalid, vb::vbCritical | vb::vbOKOnly);
    EXPECT_FALSE(chooser.Update());
}

// Each pass builds a fresh VorFolder, so the VORPATH.mdb of one stored value never reaches the
// next case.
TEST(VorLocation, TheStoredFolderAsTheSettingsFormAndTheProjectDialogTakeIt)
{
    // NoFile makes no VORPATH.mdb and EmptyTable creates it with no rows. Every other case stores
    // exactly one Path row.
    enum Stored { NoFile, EmptyTable, Blank, Found, PaddedWithBackslash, WithoutDatabase };
    const QString missing = QStringLiteral("The Database VORPATH.mdb is Missing.");
    const QString empty = QStringLiteral("EcoSys Database Path is Empty.");
    for (const Stored stored :
         {NoFile, EmptyTable, Blank, Found, PaddedWithBackslash, WithoutDatabase}) {
        // The trace shows the enum index, for example 4 for PaddedWithBackslash.
        SCOPED_TRACE(static_cast<int>(stored));
        VorFolder f;
        QString usable, dialogFolder, message;
        switch (stored) {
        case NoFile:
            message = missing;
            break;
        // The file exists but holds no row, which is reported like a blank path.
        case EmptyTable:
            f.createVorPath();
            message = empty;
            break;
        case Blank:
            f.storeVorPath(QStringLiteral("   "));
            message = empty;
            break;
        // Both readers take the stored VOR folder unchanged.
        case Found:
            f.storeVorPath(f.vorFolder);
            usable = dialogFolder = f.vorFolder;
            break;
        // Both readers trim the spaces, but only usableVorFolder drops the trailing backslash. The
        // project dialog gets "<VOR>\".
        case PaddedWithBackslash:
            f.storeVorPath(QStringLiteral("  ") + f.vorFolder + QStringLiteral("\\  "));
            usable = f.vorFolder;
            dialogFolder = f.vorFolder + QStringLiteral("\\");
            break;
        // The temp folder holds no VORMAIN.mdb, so usableVorFolder gives an empty string. The
        // dialog still receives the folder, and no message is shown.
        case WithoutDatabase:
            f.storeVorPath(f.dir.path());
            dialogFolder = f.dir.path();
            break;
        }
        // usable stays empty in every case except Found and PaddedWithBackslash.
        EXPECT_EQ(usableVorFolder(), usable);

        ScriptedPrompter prompts;
        // Only the missing file and the empty or blank path script an Error box. Every other case
        // expects silence.
        if (!message.isEmpty())
            prompts.expectMessage(QStringLiteral("Error"), message, vb::vbCritical | vb::vbOKOnly);
        const std::optional<QString> folder = projectDialogFolder();
        // projectDialogFolder returns a folder exactly when no message was expected. It gives up
        // only when the storage is missing or empty, not when the folder lacks the database.
        EXPECT_EQ(folder.has_value(), message.isEmpty());
        if (folder) {
            EXPECT_EQ(*folder, dialogFolder);
        }
    }
}

// A blank or empty folder, or one without VORMAIN.mdb, yields nullopt. Otherwise the tag is looked
// up in PROJECTS.
TEST(VorLocation, TheSettingsFormLooksTheProjectUpOnlyWhereTheDatabaseIs)
{
    VorFolder f;
    struct Case
    {
        QString folder;
        qint32 tag;
        bool lookedUp;
        QString code, name;
    };
    // A trailing backslash on the folder still finds the database. Tag 0 matches no project, yet
    // it gives labels rather than nullopt: an empty code and No Selection Made.
    const Case cases[] = {
        {QString(), 7, false, {}, {}},
        {QStringLiteral("   "), 7, false, {}, {}},
        {f.dir.path(), 7, false, {}, {}},
        {f.vorFolder, 9, true, QStringLiteral("RB24PR"), QStringLiteral("RIVERBEND PIPE RACK")},
        {f.vorFolder + QStringLiteral("\\"), 7, true, QStringLiteral("NF24TA"),
         QStringLiteral("NORTHFIELD TURNAROUND")},
        {f.vorFolder, 0, true, QString(), QStringLiteral("No Selection Made")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " " + std::to_string(c.tag));
        const auto labels = settingsProjectLabels(c.folder, c.tag);
        // ASSERT ends the test at the first case whose has_value is wrong.
        ASSERT_EQ(labels.has_value(), c.lookedUp);
        if (labels) {
            EXPECT_EQ(labels->code, c.code);
            EXPECT_EQ(labels->name, c.name);
        }
    }
}

// start returns the index of the option button for the type, or -1. Type 2 gives 1 and type 4
// gives 3. The result is -1 when the type is outside 1 to 4 or the tag is not found.
TEST(ProjectChooser, LoadTakesTheOpenersProjectAndTypeWhenBothAreThere)
{
    VorFolder f;
    struct Case
    {
        qint32 tag;
        qint16 type;
        int option;
        bool valid;
        QString code, name;
    };
    const QString none = QStringLiteral("No Selection Made");
    const QString turnaround = QStringLiteral("NORTHFIELD TURNAROUND");
    // Types 0 and 5 still show project 7 but leave the chooser invalid. Tags 0 and 8 match no
    // project, so the view shows an empty code and No Selection Made.
    const Case cases[] = {
        {7, 2, 1, true, QStringLiteral("NF24TA"), turnaround},
        {7, 4, 3, true, QStringLiteral("NF24TA"), turnaround},
        {7, 0, -1, false, QStringLiteral("NF24TA"), turnaround},
        {7, 5, -1, false, QStringLiteral("NF24TA"), turnaround},
        {0, 2, -1, false, QString(), none},
        {8, 1, -1, false, QString(), none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + "/" + std::to_string(c.type));
        // A fresh recordset and chooser for each case keep one case's position and state out of
        // the next.
        OpenProjects p(f);
        ProjectChooser chooser(p.rs);
        EXPECT_EQ(chooser.start(c.tag, c.type), c.option);
        EXPECT_EQ(chooser.valid(), c.valid);
        EXPECT_EQ(chooser.view.code, c.code);
        EXPECT_EQ(chooser.view.name, c.name);
        // In these cases an option index exists exactly when the chooser is valid.
        if (c.option >= 0)
            chooser.optionChosen(c.option); // the option's click, as the window turns it on
        if (!c.valid) {
            expectRefused(chooser);
            continue;
        }
        // A successful Update copies the tag and type and the looked-up code and name into the
        // chosen fields.
        ASSERT_TRUE(chooser.Update());
        EXPECT_EQ(chooser.tag, c.tag);
        EXPECT_EQ(chooser.siteType, c.type);
        EXPECT_EQ(chooser.chosenCode, QStringLiteral("NF24TA"));
        EXPECT_EQ(chooser.chosenName, turnaround);
    }
}

// Leaving the box trims the typed code, keeps its case in the view and finds it regardless of
// case: " rb24pr " gives tag 9. An unknown code shows a box and 20 question marks. Blank, "/" and
// "?RB" are not looked up at all.
TEST(ProjectChooser, LeavingTheCodeBoxLooksTheCodeUp)
{
    VorFolder f;
    struct Case
    {
        QString typed;
        bool valid;
        qint32 tag;
        QString shown, name;
        bool message;
    };
    const QString stays = QStringLiteral("NORTHFIELD TURNAROUND");
    const Case cases[] = {
        {QStringLiteral(" rb24pr "), true, 9, QStringLiteral("rb24pr"),
         QStringLiteral("RIVERBEND PIPE RACK"), false},
        {QStringLiteral("ZZ"), false, 7, QStringLiteral("ZZ"), QString(20, QLatin1Char('?')), true},
        {QStringLiteral("   "), true, 7, QStringLiteral("   "), stays, false},
        {QStringLiteral("/"), true, 7, QStringLiteral("/"), stays, false},
        {QStringLiteral("?RB"), true, 7, QStringLiteral("?RB"), stays, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        OpenProjects p(f);
        ProjectChooser chooser(p.rs);
        // start(7, 2) makes the chooser valid on project 7 first. A case that looks nothing up
        // therefore keeps valid true and tag 7.
        chooser.start(7, 2);
        chooser.view.code = c.typed;
        ScriptedPrompter prompts;
        // Only the unknown code ZZ is reported, and its OK/Cancel box is answered with Cancel.
        if (c.message)
            prompts.expectMessage(QStringLiteral("Error"),
                                  QStringLiteral("Cannot Find Project Code: ZZ"),
                                  vb::vbCritical | vb::vbOKCancel, vb::vbCancel);
        chooser.leaveCode();
        EXPECT_EQ(chooser.valid(), c.valid);
        EXPECT_EQ(chooser.tag, c.tag);
        EXPECT_EQ(chooser.view.code, c.shown);
        EXPECT_EQ(chooser.view.name, c.name);
    }
}

// Type 9 is outside 1 to 4, so start returns -1. optionChosen(2) then sets siteType to index plus
// one, which is 3. The selection stays invalid because no code has been looked up since.
TEST(ProjectChooser, AnOptionSetsTheTypeButOnlyAFoundCodeMakesTheSelectionValid)
{
    VorFolder f;
    OpenProjects p(f);
    ProjectChooser chooser(p.rs);
    ASSERT_EQ(chooser.start(7, 9), -1); // a stored type outside 1 to 4
    chooser.optionChosen(2);
    EXPECT_EQ(chooser.siteType, 3);
    EXPECT_FALSE(chooser.valid());
    expectRefused(chooser);

    // A project picked in the search is taken, but valid only once looked up.
    testdb::OpenDb other(f.vorMain);
    dao::Recordset rs = other.table(QStringLiteral("PROJECTS"), QStringLiteral("PROJTAG"));
    rs.Seek(QStringLiteral("="), {Lng(9)});
    // chosen copies the tag, code and name, but leaves valid false. The leaveCode lookup of RB24PR
    // is what lets Update accept.
    chooser.chosen(rs.Bookmark());
    EXPECT_EQ(chooser.tag, 9);
    EXPECT_EQ(chooser.view.code, QStringLiteral("RB24PR"));
    EXPECT_EQ(chooser.view.name, QStringLiteral("RIVERBEND PIPE RACK"));
    EXPECT_FALSE(chooser.valid());
    chooser.leaveCode();
    ASSERT_TRUE(chooser.Update());
    // siteType is still the 3 set by the earlier option, not the stored 9.
    EXPECT_EQ(chooser.siteType, 3);
    EXPECT_EQ(chooser.chosenCode, QStringLiteral("RB24PR"));
}

TEST(ProjectChooser, AFoundCodeStillNeedsATypeFromOneToFour)
{
    VorFolder f;
    // Type 0 lies outside 1 to 4 and type 3 inside it. Both start with tag 0, so there is no
    // project.
    for (const qint16 type : {qint16(0), qint16(3)}) {
        SCOPED_TRACE(type);
        OpenProjects p(f);
        ProjectChooser chooser(p.rs);
        chooser.start(0, type);
        chooser.optionChosen(1); // no project yet: the type is not taken
        EXPECT_EQ(chooser.siteType, type);
        chooser.view.code = QStringLiteral("nf24ta");
        chooser.leaveCode();
        // valid reflects only the code lookup. With type 0, Update still refuses, so valid and
        // Update check different things.
        ASSERT_TRUE(chooser.valid());
        if (type == 0) {
            expectRefused(chooser);
            continue;
        }
        // No option chosen: the opener gets the type it handed in.
        ASSERT_TRUE(chooser.Update());
        EXPECT_EQ(chooser.tag, 7);
        EXPECT_EQ(chooser.siteType, 3);
        EXPECT_EQ(chooser.chosenCode, QStringLiteral("NF24TA"));
    }
}

} // namespace
