#include "ShellFixture.h"
#include "library/frmDBPSearch.h"
#include "platform/forms/Controls.h"
#include "shell/frmQOXPATH.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using shelltest::ShellFolder;
using testsupport::ScriptedModals;
using testsupport::ScriptedPrompter;

namespace {

// Both twins behave alike: every test runs on each.
struct Twin
{
    const char* fileName;
    const char* table;
    std::function<std::unique_ptr<LocationDialog>()> make;
    const char* textBox;
};

const Twin twins[] = {
    {"QOXPATH.MDB", "QOXPATH", [] { return std::make_unique<frmQOXPATH>(); }, "txtQOXPATH"},
    {"QOXDOCPATH.MDB", "QOXDOCPATH", [] { return std::make_unique<frmQOXDOCPATH>(); },
     "txtQOXDOCPATH"},
};

forms::TextBox* box(LocationDialog& d, const Twin& t)
{
    return d.findChild<forms::TextBox*>(QString::fromLatin1(t.textBox));
}

// Opens the dialog modally and lets `act` play the user.
void openDialog(LocationDialog& d, std::function<void(LocationDialog&)> act)
{
    ScriptedModals modals;
    modals.answerWindow(d.objectName(),
                        [act](forms::Form& f) { act(static_cast<LocationDialog&>(f)); });
    d.Show(forms::vbModal);
}

} // namespace

TEST(LocationDialog, TwinsCarryTheirOwnNamesAndLooks)
{
    frmQOXPATH data;
    frmQOXDOCPATH docs;
    EXPECT_EQ(data.windowTitle(), QStringLiteral("Tavrilo Database Location"));
    EXPECT_EQ(docs.windowTitle(), QStringLiteral("Tavrilo Documents Location"));
    EXPECT_EQ(data.lblHQOXPATH->Caption(), QStringLiteral("Database Location:"));
    EXPECT_EQ(docs.lblHQOXDOCPATH->Caption(), QStringLiteral("Location of Documents:"));
    EXPECT_EQ(data.txtQOXPATH->objectName(), QStringLiteral("txtQOXPATH"));
    EXPECT_EQ(docs.txtQOXDOCPATH->objectName(), QStringLiteral("txtQOXDOCPATH"));
    EXPECT_EQ(data.ScaleWidth(), 9825);
    EXPECT_EQ(docs.ScaleWidth(), 10260);
    EXPECT_EQ(data.cmdSelectPath->toolTip(), QStringLiteral("Click for Location Selection Form"));
    EXPECT_EQ(data.defaultButton(), nullptr);
    EXPECT_EQ(data.cancelButton(), nullptr);
}

// What the dialog shows of a stored folder, and what Update and Cancel leave.
TEST(LocationDialog, StoredFolderShownStoredAndLeft)
{
    struct Case
    {
        std::optional<QString> stored; // nullopt: the table has no record
        QString shown;
        QStringList afterCancel;
        QStringList afterUpdate;
    };
    for (const Twin& t : twins) {
        ShellFolder f;
        const QString current = f.shownFolder();
        // The box has the focus when the dialog opens, so Update finds its text
        // upper-cased (the files layer finds a folder in any case).
        const QString currentUpper = current.toUpper();
        const Case cases[] = {
            {QStringLiteral("C:\\DATA\\"), "C:\\DATA", {"C:\\DATA\\"}, {"C:\\DATA"}},
            {QStringLiteral("C:\\DATA\\\\"), "C:\\DATA\\", {"C:\\DATA\\\\"}, {"C:\\DATA\\"}},
            {QStringLiteral("  C:\\DATA  "), "C:\\DATA", {"  C:\\DATA  "}, {"C:\\DATA"}},
            // Blank: the current folder is proposed, and stored only by Update.
            {QStringLiteral("   "), current, {"   "}, {currentUpper}},
            {std::nullopt, current, {"<null>"}, {currentUpper}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(t.fileName) + " stored " +
                         (c.stored ? c.stored->toStdString() : "nothing"));
            for (const bool update : {false, true}) {
                QFile::remove(f.work() + "/" + t.fileName);
                f.createLocation(t.fileName, t.table, c.stored);
                ScriptedPrompter p;
                auto d = t.make();
                openDialog(*d, [&](LocationDialog& dialog) {
                    EXPECT_EQ(box(dialog, t)->Text(), c.shown);
                    testsupport::click(update ? dialog.cmdUpdate : dialog.cmdCancel);
                    EXPECT_FALSE(dialog.isLoaded());
                });
                EXPECT_EQ(d->bolGoForIt, update);
                EXPECT_EQ(f.locationPaths(t.fileName, t.table),
                          update ? c.afterUpdate : c.afterCancel);
                if (update) {
                    EXPECT_EQ(d->strNEWPATH, c.afterUpdate.value(0));
                }
            }
        }
    }
}

TEST(LocationDialog, TypedFolderIsUpperCasedWhenTheBoxIsLeft)
{
    for (const Twin& t : twins) {
        ShellFolder f;
        f.createLocation(t.fileName, t.table, QStringLiteral("C:\\DATA"));
        ScriptedPrompter p;
        auto d = t.make();
        openDialog(*d, [&](LocationDialog& dialog) {
            forms::TextBox* b = box(dialog, t);
            testsupport::focus(b);
            // Entering the box selects its text, so typing replaces it.
            testsupport::type(b, QStringLiteral("c:\\invoices"));
            EXPECT_EQ(b->Text(), QStringLiteral("c:\\invoices"));
            // Enter moves on as Tab does.
            testsupport::key(b, Qt::Key_Return);
            EXPECT_NE(testsupport::focused(), b);
            EXPECT_EQ(b->Text(), QStringLiteral("C:\\INVOICES"));
            testsupport::click(dialog.cmdUpdate);
        });
        EXPECT_EQ(f.locationPaths(t.fileName, t.table), QStringList{"C:\\INVOICES"});
        EXPECT_EQ(d->strNEWPATH, QStringLiteral("C:\\INVOICES"));
    }
}

// Update with a blank text stores it; the next opening proposes the current
// folder again. A close by the close box never repeats an earlier answer.
TEST(LocationDialog, BlankUpdateAndCloseBox)
{
    ShellFolder f;
    f.createLocation("QOXPATH.MDB", "QOXPATH", QStringLiteral("C:\\DATA"));
    ScriptedPrompter p;
    frmQOXPATH d;
    openDialog(d, [](LocationDialog& dialog) {
        auto& w = static_cast<frmQOXPATH&>(dialog);
        w.txtQOXPATH->clear();
        testsupport::click(w.cmdUpdate);
    });
    EXPECT_TRUE(d.bolGoForIt);
    EXPECT_EQ(d.strNEWPATH, QString());
    EXPECT_EQ(f.locationPaths("QOXPATH.MDB", "QOXPATH"), QStringList{""});

    openDialog(d, [&](LocationDialog& dialog) {
        EXPECT_EQ(static_cast<frmQOXPATH&>(dialog).txtQOXPATH->Text(), f.shownFolder());
        dialog.close(); // the close box
    });
    EXPECT_FALSE(d.bolGoForIt);
    EXPECT_EQ(f.locationPaths("QOXPATH.MDB", "QOXPATH"), QStringList{""});
}

TEST(LocationDialog, AFailedLoadLeavesOnlyCancel)
{
    ShellFolder f;
    f.createDatabase("QOXDOCPATH.MDB", "QOXPATH.MDB"); // a database without the table
    ScriptedPrompter p;
    p.answer(vb::vbOK);
    frmQOXPATH d;
    openDialog(d, [](LocationDialog& dialog) {
        EXPECT_FALSE(forms::Visible(dialog.cmdUpdate));
        EXPECT_FALSE(forms::Visible(dialog.cmdSelectPath));
        EXPECT_TRUE(forms::Visible(dialog.cmdCancel));
        testsupport::click(dialog.cmdCancel);
    });
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_EQ(p.messages()[0].title, QStringLiteral("Error Displaying Form"));
    EXPECT_TRUE(p.messages()[0].prompt.startsWith("Error Loading Form: frmQOXPATH"));
    EXPECT_TRUE(p.messages()[0].prompt.contains("3078"));
    EXPECT_FALSE(d.bolGoForIt);
}

// The "=" button hands the text to the picker and takes back a choice as the
// picker gives it; a cancelled picker leaves the text alone.
TEST(LocationDialog, PickingAFolder)
{
    ShellFolder f;
    f.makeFolder("Orvanta/Data");
    f.createLocation("QOXPATH.MDB", "QOXPATH", QStringLiteral("C:\\DATA"));
    ScriptedPrompter p;
    frmQOXPATH d;
    d.lngMAINHeight = 9000;
    d.lngMAINWidth = 15000;
    ScriptedModals modals;
    modals.answerWindow("frmQOXPATH", [&](forms::Form& w) {
        auto& dialog = static_cast<frmQOXPATH&>(w);
        testsupport::click(dialog.cmdSelectPath);
        EXPECT_EQ(dialog.txtQOXPATH->Text(), QStringLiteral("C:\\DATA")); // cancelled
        testsupport::click(dialog.cmdSelectPath);
        EXPECT_EQ(dialog.txtQOXPATH->Text(), QStringLiteral("C:\\Orvanta\\Data"));
        testsupport::click(dialog.cmdUpdate);
    });
    modals.answerWindow("frmDBPSearch", [&](forms::Form& w) {
        auto& picker = static_cast<frmDBPSearch&>(w);
        // It opens at the current folder, whatever the dialog handed it; this
        // one lies on no drive, so the picker opens at drive C's root.
        EXPECT_EQ(picker.lblPATHNAME->text(), QStringLiteral("C:\\"));
        // Over the main window, not at client-area numbers taken as a screen position.
        EXPECT_EQ(picker.StartUpPosition(), forms::vbStartUpOwner);
        testsupport::click(picker.cmdCancel);
    });
    modals.answerWindow("frmDBPSearch", [&](forms::Form& w) {
        auto& picker = static_cast<frmDBPSearch&>(w);
        picker.strSelectedPath = QStringLiteral("C:\\Orvanta\\Data");
        picker.Unload();
    });
    d.Show(forms::vbModal);
    EXPECT_EQ(f.locationPaths("QOXPATH.MDB", "QOXPATH"), QStringList{"C:\\Orvanta\\Data"});
}
