/*
 * Drives the location picker frmDBPSearch modally through ScriptedModals, with a callback playing
 * the user, and checks both what it shows and the path it leaves in strSelectedPath. PickerFolder
 * lays out a drive C: tree and moves the current folder into it. pick seeds a path on no drive,
 * shows the picker and reads the answer once it has unloaded. dirEntries reads each folder row's
 * full path from Qt::UserRole, while the row text holds the indented name the user sees, and
 * databaseFiles reads the file list. Each test builds its own PickerFolder and ScriptedPrompter
 * before picking.
 */
#include "library/frmDBPSearch.h"
#include "shell/ShellFixture.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

using shelltest::ShellFolder;
using testsupport::ScriptedModals;
using testsupport::ScriptedPrompter;

namespace {

// A working folder on drive C: C:\ORVANTA with DATA (two databases and a text
// file) and DOCS (nothing) under it.
struct PickerFolder : ShellFolder
{
    // notes.txt sits beside the two databases so the tests can show the file list keeps only .mdb
    // files; the current folder is set last, to C:\ORVANTA, where the picker then opens.
    PickerFolder()
    {
        makeFolder("ORVANTA/DATA");
        makeFolder("ORVANTA/DOCS");
        for (const char* name : {"ZULQOX.MDB", "main.mdb", "notes.txt"}) {
            QFile file(driveC() + "/ORVANTA/DATA/" + name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        files::setCurrentFolder(driveC() + "/ORVANTA");
    }
};

// Shows the picker modally as its callers do; `act` plays the user. Answers
// what the picker hands back.
QString pick(std::function<void(frmDBPSearch&)> act,
             const QString& handedIn = QStringLiteral("X:\\ELSEWHERE"))
{
    // strSelectedPath is seeded before every showing; the default X:\ELSEWHERE lies on no mapped
    // drive, so the tests can tell the caller's value from the picker's answer.
    frmDBPSearch& picker = frmDBPSearch::instance();
    picker.strSelectedPath = handedIn;
    ScriptedModals modals;
    modals.answerWindow("frmDBPSearch",
                        [act](forms::Form& f) { act(static_cast<frmDBPSearch&>(f)); });
    picker.Show(forms::vbModal);
    // Every way the tests leave the picker, Select, Cancel, Esc or the close box, must unload it
    // before Show returns.
    EXPECT_FALSE(picker.isLoaded());
    return picker.strSelectedPath;
}

// The folders of the folder list: those above the open one, the open one,
// then its folders.
QStringList dirEntries(const frmDBPSearch& p)
{
    QStringList out;
    // UserRole holds the full path, for example C:\ORVANTA\DATA for the row whose text reads "
    // DATA".
    for (int i = 0; i < p.Dir1->count(); ++i)
        out << p.Dir1->item(i)->data(Qt::UserRole).toString();
    return out;
}

void doubleClickFolder(frmDBPSearch& p, const QString& folder)
{
    // indexOf gives -1 for a missing folder; the ASSERT then returns from this helper only, so the
    // calling callback goes on and fails its later checks.
    const int row = static_cast<int>(dirEntries(p).indexOf(folder));
    ASSERT_GE(row, 0) << folder.toStdString();
    QListWidgetItem* item = p.Dir1->item(row);
    // Scrolled into view so the rectangle's centre lies inside the viewport; a plain click comes
    // before the double click, as with a real user, and settle() runs before the caller checks
    // anything.
    p.Dir1->scrollToItem(item);
    const QPoint at = p.Dir1->visualItemRect(item).center();
    QTest::mouseClick(p.Dir1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(p.Dir1->viewport(), Qt::LeftButton, {}, at);
    testsupport::settle();
}

QStringList databaseFiles(const frmDBPSearch& p)
{
    QStringList out;
    for (int i = 0; i < p.File1->count(); ++i)
        out << p.File1->item(i)->text();
    return out;
}

} // namespace

TEST(FolderPicker, OpensAtTheCurrentFolderAndSelectReturnsIt)
{
    PickerFolder f;
    ScriptedPrompter p;
    const QString chosen = pick([](frmDBPSearch& picker) {
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select a Location"));
        EXPECT_EQ(picker.lblPATHNAME->text(), QStringLiteral("C:\\ORVANTA"));
        EXPECT_EQ(picker.Drive1->Drive(), QStringLiteral("c:"));
        // The list shows the folders above the open one, the open one, then its folders; ORVANTA
        // itself holds no files, so the file list is empty.
        EXPECT_EQ(dirEntries(picker),
                  (QStringList{"C:\\", "C:\\ORVANTA", "C:\\ORVANTA\\DATA", "C:\\ORVANTA\\DOCS"}));
        EXPECT_TRUE(databaseFiles(picker).isEmpty());
        testsupport::click(picker.cmdSelect);
    });
    EXPECT_EQ(chosen, QStringLiteral("C:\\ORVANTA"));
}

TEST(FolderPicker, DoubleClickOpensAFolderAndShowsItsDatabases)
{
    PickerFolder f;
    ScriptedPrompter p;
    EXPECT_EQ(pick([](frmDBPSearch& picker) {
                  doubleClickFolder(picker, "C:\\ORVANTA\\DATA");
                  EXPECT_EQ(picker.lblPATHNAME->text(), QStringLiteral("C:\\ORVANTA\\DATA"));
                  // notes.txt is left out and the two databases sort without regard to case:
                  // main.mdb before ZULQOX.MDB, where a case-sensitive order would put the
                  // upper-case name first.
                  EXPECT_EQ(databaseFiles(picker), (QStringList{"main.mdb", "ZULQOX.MDB"}));
                  // A single click on another folder does not open it.
                  QTest::mouseClick(picker.Dir1->viewport(), Qt::LeftButton, {},
                                    picker.Dir1->visualItemRect(picker.Dir1->item(0)).center());
                  EXPECT_EQ(picker.lblPATHNAME->text(), QStringLiteral("C:\\ORVANTA\\DATA"));
                  testsupport::click(picker.cmdSelect);
              }),
              QStringLiteral("C:\\ORVANTA\\DATA"));

    // A drive's root comes back with its backslash; a folder without databases
    // can be chosen all the same.
    EXPECT_EQ(pick([](frmDBPSearch& picker) {
                  doubleClickFolder(picker, "C:\\");
                  testsupport::click(picker.cmdSelect);
              }),
              QStringLiteral("C:\\"));
    EXPECT_EQ(pick([](frmDBPSearch& picker) {
                  doubleClickFolder(picker, "C:\\ORVANTA\\DOCS");
                  EXPECT_TRUE(databaseFiles(picker).isEmpty());
                  testsupport::click(picker.cmdSelect);
              }),
              QStringLiteral("C:\\ORVANTA\\DOCS"));
}

// Cancel, Esc and the close box all answer a single blank; the caller's folder
// is never handed back.
TEST(FolderPicker, CancelEscAndTheCloseBoxAnswerABlank)
{
    PickerFolder f;
    ScriptedPrompter p;
    // Each way runs after DATA has been opened, so a blank answer shows that neither the opened
    // folder nor the caller's X:\ELSEWHERE is handed back.
    const std::function<void(frmDBPSearch&)> ways[] = {
        [](frmDBPSearch& picker) { testsupport::click(picker.cmdCancel); },
        [](frmDBPSearch& picker) {
            // The focus goes to the folder list first so the Escape key reaches a widget inside
            // the picker.
            testsupport::focus(picker.Dir1);
            testsupport::key(picker.Dir1, Qt::Key_Escape);
        },
        [](frmDBPSearch& picker) { picker.close(); },
    };
    for (const auto& way : ways)
        EXPECT_EQ(pick([&](frmDBPSearch& picker) {
                      doubleClickFolder(picker, "C:\\ORVANTA\\DATA");
                      way(picker);
                  }),
                  QStringLiteral(" "));
}

// Whether the program started in a folder on drive C or outside every mapped
// drive, the user sees, and Select hands back, only drive paths: the root and
// its folders spelled one way.
TEST(FolderPicker, ShowsAndHandsBackOnlyDrivePaths)
{
    struct Case
    {
        const char* startIn; // below the test's temporary folder
        QString opensAt;
        QStringList shown; // the folder list's rows, as the user reads them
    };
    const Case cases[] = {
        {"drive_c/ORVANTA/DATA", "C:\\ORVANTA\\DATA", {"C:\\", "  ORVANTA", "    DATA"}},
        {"work", "C:\\", {"C:\\", "  ORVANTA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startIn);
        // A fresh tree for each case; the current folder its constructor set is then replaced by
        // the case's start folder, taken relative to the parent of drive C's folder.
        PickerFolder f;
        files::setCurrentFolder(QFileInfo(f.driveC()).path() + '/' + c.startIn);
        ScriptedPrompter p;
        EXPECT_EQ(pick([&](frmDBPSearch& picker) {
                      EXPECT_EQ(picker.Drive1->Drive(), QStringLiteral("c:"));
                      EXPECT_EQ(picker.lblPATHNAME->text(), c.opensAt);
                      QStringList shown;
                      for (int i = 0; i < picker.Dir1->count(); ++i)
                          shown << picker.Dir1->item(i)->text();
                      EXPECT_EQ(shown, c.shown);
                      // Every row's full path, not just its shown text, is a C: path, so no host
                      // folder name reaches what Select can return.
                      for (const QString& entry : dirEntries(picker))
                          EXPECT_TRUE(entry.startsWith(QStringLiteral("C:\\")))
                              << entry.toStdString();
                      testsupport::click(picker.cmdSelect);
                  }),
                  c.opensAt);
    }
}

TEST(FolderPicker, AnUnreadableDriveIsReportedAndTheFolderShownBeforeComesBack)
{
    PickerFolder f;
    // D: is mapped to a folder that exists when the picker opens, so d: appears in the drive box;
    // the folder is removed just before the user picks it.
    QDir(f.work()).mkpath("drive_d");
    files::setDriveFolder(QLatin1Char('D'), f.work() + "/drive_d");
    ScriptedPrompter p;
    p.expectMessage("Drive Unavailable.", "Cannot access drive: d: at this time.",
                    vb::vbCritical + vb::vbOKOnly);
    EXPECT_EQ(pick([&](frmDBPSearch& picker) {
                  doubleClickFolder(picker, "C:\\ORVANTA\\DATA");
                  ASSERT_GE(picker.Drive1->findText("d:"), 0);
                  QDir(f.work() + "/drive_d").removeRecursively();
                  // Looked up by its text rather than a fixed index.
                  picker.Drive1->setCurrentIndex(picker.Drive1->findText("d:"));
                  // The failed change puts the drive box back on c: and keeps DATA open with its
                  // databases; pending() of zero at the end shows the expected message was raised.
                  EXPECT_EQ(picker.Drive1->Drive(), QStringLiteral("c:"));
                  EXPECT_EQ(picker.Dir1->Path(), QStringLiteral("C:\\ORVANTA\\DATA"));
                  EXPECT_EQ(picker.lblPATHNAME->text(), QStringLiteral("C:\\ORVANTA\\DATA"));
                  EXPECT_EQ(databaseFiles(picker), (QStringList{"main.mdb", "ZULQOX.MDB"}));
                  testsupport::click(picker.cmdSelect);
              }),
              QStringLiteral("C:\\ORVANTA\\DATA"));
    EXPECT_EQ(p.pending(), 0u);
}

TEST(FolderPicker, ChoosingADriveOpensItsRoot)
{
    PickerFolder f;
    QDir(f.work()).mkpath("drive_d/SITES");
    files::setDriveFolder(QLatin1Char('D'), f.work() + "/drive_d");
    ScriptedPrompter p;
    EXPECT_EQ(pick([&](frmDBPSearch& picker) {
                  picker.Drive1->setCurrentIndex(picker.Drive1->findText("d:"));
                  // Choosing d: opens the root D:\, listing it and its one folder.
                  EXPECT_EQ(dirEntries(picker), (QStringList{"D:\\", "D:\\SITES"}));
                  doubleClickFolder(picker, "D:\\SITES");
                  testsupport::click(picker.cmdSelect);
              }),
              QStringLiteral("D:\\SITES"));
}
