// The file selection dialog, opened modally by an opener and answered as a
// user would: clicks in the lists, Select, Cancel, Esc and the close box.

#include "library/TextHelpers.h"
#include "library/frmvqSelectFile.h"
#include "platform/files/Paths.h"
#include "support/db/TestDatabases.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;
using testsupport::ScriptedModals;

namespace {

// Each test gets a fresh temporary tree whose drive_c and drive_d folders the dialog shows as
// drives C: and D:, a current folder of C:\ORVANTA, and one dialog object. Every choose() call in
// that test opens this same object again, so state left by one opening is still there at the next.
class FileSelectionTest : public ::testing::Test
{
protected:
    FileSelectionTest()
    {
        // The listing counts in the tests come from this tree: three files in ORVANTA, two in
        // Attach, one in the root of C: and one under D:. list.TXT has an upper-case extension so
        // the type filter test can show that matching ignores case.
        for (const char* f :
             {"drive_c/ORVANTA/ZULQOX.MDB", "drive_c/ORVANTA/INV1.txt", "drive_c/ORVANTA/notes.doc",
              "drive_c/ORVANTA/Attach/plan.pdf", "drive_c/ORVANTA/Attach/list.TXT",
              "drive_c/readme.txt", "drive_d/SCANS/a.txt"})
            touch(QString::fromLatin1(f));
        driveC = std::make_unique<testdb::ScopedDrive>(QLatin1Char('C'),
                                                       tmp.filePath(QStringLiteral("drive_c")));
        driveD = std::make_unique<testdb::ScopedDrive>(QLatin1Char('D'),
                                                       tmp.filePath(QStringLiteral("drive_d")));
        // Held by pointer so the last test can replace the current folder part-way through the
        // fixture's life.
        current = std::make_unique<testdb::ScopedCurrentFolder>(
            tmp.filePath(QStringLiteral("drive_c/ORVANTA")));
        // Made after the drives and the current folder are in place; the last test builds a new
        // one after each change of current folder.
        dialogObject = std::make_unique<frmvqSelectFile>();
    }
    // Members are destroyed in reverse order of declaration, so the dialog is unloaded here before
    // dialogObject, the current folder, the drives and finally tmp go away.
    ~FileSelectionTest() override { dialogObject->Unload(); }

    // Makes an empty file, creating any missing parent folders first. A failed open records a
    // fatal failure but returns only from touch, so the constructor carries on with the other
    // files.
    void touch(const QString& relative)
    {
        const QString path = tmp.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The opener: the invoice form passes the attachment and " ".
    QString choose(const QString& fileType, std::function<void(frmvqSelectFile&)> user)
    {
        // While modals lives, showing the window named frmvqSelectFile modally runs the user
        // callback against it. The answer is read from strSelectedFileName once Show returns.
        ScriptedModals modals;
        modals.answerWindow(QStringLiteral("frmvqSelectFile"),
                            [user](Form& f) { user(static_cast<frmvqSelectFile&>(f)); });
        frmvqSelectFile& dialog = *dialogObject;
        // Seeded with a path on no test drive, so each test can tell the dialog's own answer from
        // the caller's leftover value; Cancel must overwrite it with a blank.
        dialog.strSelectedFileName = QStringLiteral("C:\\OLD\\ATTACH.PDF");
        // A blank type lists every file under the heading Files; a type such as " txt " is
        // trimmed, limits the list and gives the heading "txt Files".
        dialog.strFileType = fileType;
        dialog.Show(vbModal);
        return dialog.strSelectedFileName;
    }
    static void clickRow(QListWidget* list, int row)
    {
        // Clicks the centre of the row's rectangle in viewport coordinates; nothing scrolls the
        // row into view, so it must already be visible.
        testsupport::click(list->viewport(), list->visualItemRect(list->item(row)).center());
    }
    static void doubleClickRow(QListWidget* list, int row)
    {
        testsupport::doubleClick(list->viewport(), list->visualItemRect(list->item(row)).center());
    }

    // Declared first so it is destroyed last, after everything that points into its folders.
    testdb::TempFolder tmp;
    std::unique_ptr<testdb::ScopedDrive> driveC;
    std::unique_ptr<testdb::ScopedDrive> driveD;
    std::unique_ptr<testdb::ScopedCurrentFolder> current;
    std::unique_ptr<frmvqSelectFile> dialogObject;
};

} // namespace

TEST_F(FileSelectionTest, SelectWithoutAClickAnswersTheCurrentFolder)
{
    const QString answer = choose(QStringLiteral(" "), [](frmvqSelectFile& d) {
        EXPECT_EQ(d.lblPATHNAME->text(), QStringLiteral("C:\\ORVANTA"));
        // INV1.txt, notes.doc and ZULQOX.MDB.
        EXPECT_EQ(d.File1->ListCount(), 3);
        EXPECT_EQ(d.lblFileType->text(), QStringLiteral("Files"));
        // No row clicked: Select hands back the folder itself, with no trailing separator.
        testsupport::click(d.cmdSelect);
    });
    EXPECT_EQ(answer, QStringLiteral("C:\\ORVANTA"));
}

TEST_F(FileSelectionTest, AFileClickedInAFolderAnswersFolderAndName)
{
    const QString answer = choose(QStringLiteral(" "), [this](frmvqSelectFile& d) {
        doubleClickRow(d.Dir1, 2); // C:\, ORVANTA, then Attach
        EXPECT_EQ(d.lblPATHNAME->text(), QStringLiteral("C:\\ORVANTA\\Attach"));
        // Attach holds list.TXT and plan.pdf, listed in that order, so row 1 is plan.pdf.
        ASSERT_EQ(d.File1->ListCount(), 2);
        clickRow(d.File1, 1);
        // Clicking a file shows the full path, folder plus backslash plus name, before Select is
        // pressed.
        EXPECT_EQ(d.lblPATHNAME->text(), QStringLiteral("C:\\ORVANTA\\Attach\\plan.pdf"));
        testsupport::click(d.cmdSelect);
    });
    EXPECT_EQ(answer, QStringLiteral("C:\\ORVANTA\\Attach\\plan.pdf"));
}

TEST_F(FileSelectionTest, AFileInADrivesRootHasOneSeparator)
{
    const QString answer = choose(QStringLiteral(" "), [this](frmvqSelectFile& d) {
        // Row 0 of the folder list is the root of C:, whose path already ends in a backslash.
        doubleClickRow(d.Dir1, 0); // C:\ itself
        EXPECT_EQ(d.Dir1->Path(), QStringLiteral("C:\\"));
        // readme.txt is the only file in the root, so it is row 0; the answer joins it to the root
        // without a second backslash.
        clickRow(d.File1, 0);
        testsupport::click(d.cmdSelect);
    });
    EXPECT_EQ(answer, QStringLiteral("C:\\readme.txt"));
}

TEST_F(FileSelectionTest, CancelEscAndTheCloseBoxAllAnswerABlank)
{
    // All three openings reuse the same dialog object and each is seeded with the old attachment
    // path, so a blank answer means the dialog itself replaced it.
    EXPECT_EQ(
        choose(QStringLiteral(" "), [](frmvqSelectFile& d) { testsupport::click(d.cmdCancel); }),
        QStringLiteral(" "));
    EXPECT_EQ(choose(QStringLiteral(" "),
                     [](frmvqSelectFile& d) { testsupport::key(d.File1, Qt::Key_Escape); }),
              QStringLiteral(" "));
    EXPECT_EQ(choose(QStringLiteral(" "),
                     [this](frmvqSelectFile& d) {
                         // A file is clicked first to show that the close box discards a choice
                         // already made. close() returns false, so the close request is turned
                         // down, yet the modal call still ends with a blank answer.
                         clickRow(d.File1, 0);
                         EXPECT_FALSE(d.close());
                     }),
              QStringLiteral(" "));
    // After the close box the dialog is no longer loaded.
    EXPECT_FALSE(dialogObject->isLoaded());
}

TEST_F(FileSelectionTest, AFileTypeLimitsTheListAndNamesTheHeading)
{
    // Matching ignores case: INV1.txt in ORVANTA and list.TXT in Attach both pass, while
    // notes.doc, ZULQOX.MDB and plan.pdf are left out.
    choose(QStringLiteral(" txt "), [](frmvqSelectFile& d) {
        EXPECT_EQ(d.lblFileType->text(), QStringLiteral("txt Files"));
        ASSERT_EQ(d.File1->ListCount(), 1);
        EXPECT_EQ(d.File1->List(0), QStringLiteral("INV1.txt"));
        // Setting the folder list's path in code refreshes the file list under the same filter,
        // with no click.
        d.Dir1->setPath(QStringLiteral("C:\\ORVANTA\\Attach"));
        ASSERT_EQ(d.File1->ListCount(), 1);
        EXPECT_EQ(d.File1->List(0), QStringLiteral("list.TXT"));
        testsupport::click(d.cmdCancel);
    });
    // The next opening without a type lists every file again, under "Files".
    choose(QStringLiteral(" "), [](frmvqSelectFile& d) {
        // The same object was left filtered and showing Attach; opening it again resets both the
        // heading and the folder to the current folder.
        EXPECT_EQ(d.lblFileType->text(), QStringLiteral("Files"));
        EXPECT_EQ(d.File1->ListCount(), 3);
        EXPECT_EQ(d.Dir1->Path(), QStringLiteral("C:\\ORVANTA"));
        testsupport::click(d.cmdCancel);
    });
}

// The dialog is moved off the current folder first, so staying on Attach shows that a failed drive
// change keeps the folder being shown instead of going back to where the dialog opened.
TEST_F(FileSelectionTest, ADriveThatCannotBeReadIsReportedAndTheFolderShownBeforeStays)
{
    testsupport::ScriptedPrompter p;
    // The prompter expects exactly this critical message; pending() of zero at the end shows it
    // was raised.
    p.expectMessage(QStringLiteral("Drive Unavailable."),
                    QStringLiteral("Cannot access drive: d: at this time."),
                    vb::vbCritical + vb::vbOKOnly);
    const QString answer = choose(QStringLiteral(" "), [this](frmvqSelectFile& d) {
        doubleClickRow(d.Dir1, 2); // C:\, ORVANTA, then Attach: not the current folder
        ASSERT_EQ(d.Dir1->Path(), QStringLiteral("C:\\ORVANTA\\Attach"));
        // d: sits at index 1, after c:, which the setCurrentIndex call below relies on.
        ASSERT_EQ(d.Drive1->findText(QStringLiteral("d:")), 1);
        QDir(tmp.filePath(QStringLiteral("drive_d"))).removeRecursively(); // the medium is gone
        d.Drive1->setCurrentIndex(1);                                      // the user picks d:
        // Choosing the unreadable drive puts the drive box back on c: and leaves the folder list,
        // label and file list all on Attach, with the dialog still open.
        EXPECT_EQ(d.Drive1->Drive(), QStringLiteral("c:"));
        EXPECT_EQ(d.Dir1->Path(), QStringLiteral("C:\\ORVANTA\\Attach"));
        EXPECT_EQ(d.lblPATHNAME->text(), QStringLiteral("C:\\ORVANTA\\Attach"));
        EXPECT_EQ(d.File1->Path(), QStringLiteral("C:\\ORVANTA\\Attach"));
        EXPECT_EQ(d.File1->ListCount(), 2);
        EXPECT_TRUE(d.isLoaded());
        testsupport::click(d.cmdSelect);
    });
    EXPECT_EQ(answer, QStringLiteral("C:\\ORVANTA\\Attach"));
    EXPECT_EQ(p.pending(), 0u);
}

// Whether the program started in a folder on drive C or outside every mapped
// drive, the user sees, and Select hands back, only drive paths.
TEST_F(FileSelectionTest, ShowsAndHandsBackOnlyDrivePaths)
{
    struct Case
    {
        const char* startIn; // below the test's temporary folder
        QString opensAt;
        QStringList folders; // the folder list's rows, as the user reads them
        QStringList files;
    };
    // A folder beside drive_c and drive_d rather than inside them, so starting there puts the
    // current folder on no drive; the dialog then opens at C:\.
    QDir(tmp.path()).mkpath(QStringLiteral("work"));
    const Case cases[] = {
        {"drive_c/ORVANTA",
         "C:\\ORVANTA",
         {"C:\\", "  ORVANTA", "    Attach"},
         {"INV1.txt", "notes.doc", "ZULQOX.MDB"}},
        {"work", "C:\\", {"C:\\", "  ORVANTA"}, {"readme.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startIn);
        // Reset first so the old object is destroyed before the new one is constructed; plain
        // assignment would construct the new one while the old still exists.
        current.reset();
        current = std::make_unique<testdb::ScopedCurrentFolder>(
            tmp.filePath(QString::fromLatin1(c.startIn)));
        // A new dialog, as the invoice form opens one: its lists start empty
        // when the current folder lies on no drive.
        dialogObject = std::make_unique<frmvqSelectFile>();
        const QString answer = choose(QStringLiteral(" "), [&](frmvqSelectFile& d) {
            EXPECT_EQ(d.Drive1->Drive(), QStringLiteral("c:"));
            EXPECT_EQ(d.Dir1->Path(), c.opensAt);
            EXPECT_EQ(d.lblPATHNAME->text(), c.opensAt);
            // choose() seeded the old attachment path, so this shows the dialog replaces it with
            // the opening folder when it loads.
            EXPECT_EQ(d.strSelectedFileName, c.opensAt);
            QStringList folders, files;
            // Row texts are indented two spaces per level below the root, as in the Case lists.
            for (int i = 0; i < d.Dir1->count(); ++i)
                folders << d.Dir1->item(i)->text();
            for (int i = 0; i < d.File1->ListCount(); ++i)
                files << d.File1->List(i);
            EXPECT_EQ(folders, c.folders);
            EXPECT_EQ(files, c.files);
            testsupport::click(d.cmdSelect);
        });
        EXPECT_EQ(answer, c.opensAt);
    }
}
