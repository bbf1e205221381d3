// The drive, folder and file lists over a temporary disk with mapped drives.

#include "platform/forms/FileLists.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"
#include "platform/files/Testing.h"
#include "support/ErrorNumbers.h"
#include "support/forms/UserActions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// A form holding one drive, one folder and one file list. Each handler appends its event name and
// the list's value at that moment to events, so tests can check both the order of events and what
// each list showed.
class frmLists : public Form
{
public:
    frmLists()
    {
        Drive1 = new DriveListBox(this, QStringLiteral("Drive1"));
        Dir1 = new DirListBox(this, QStringLiteral("Dir1"));
        File1 = new FileListBox(this, QStringLiteral("File1"));
        Move(Drive1, 100, 100, 2500, 300);
        Move(Dir1, 100, 500, 2500, 2500);
        Move(File1, 2800, 100, 2500, 2900);
        // The path is read inside the handler, so each entry records the folder after the change.
        onChange(Dir1, [this] { events << QStringLiteral("Dir1_Change ") + Dir1->Path(); });
        onClick(File1, [this] { events << QStringLiteral("File1_Click ") + File1->FileName(); });
        onChange(Drive1, [this] { events << QStringLiteral("Drive1_Change ") + Drive1->Drive(); });
    }
    DriveListBox* Drive1;
    DirListBox* Dir1;
    FileListBox* File1;
    QStringList events;
};

class FileListsTest : public ::testing::Test
{
protected:
    // Each test starts from cleared drive mappings and faults, so nothing carries over from an
    // earlier test.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        files::clearDriveFolders();
        files::testing::clearFaults();
        // Every letter first maps to a folder that is never created. Only C and D then get real
        // folders, which is why the drive list shows just c: and d:.
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            files::setDriveFolder(QChar(c), root + QStringLiteral("/no_drive"));
        files::setDriveFolder(u'C', root + QStringLiteral("/drive_c"));
        files::setDriveFolder(u'D', root + QStringLiteral("/drive_d"));
        // ORVANTA holds four plain files and two subfolders, Archive and zulmedia. These are the
        // four files and two folder rows the tests count.
        touch("drive_c/ORVANTA/ZULQOX.MDB");
        touch("drive_c/ORVANTA/notes.TXT");
        touch("drive_c/ORVANTA/b.txt");
        touch("drive_c/ORVANTA/readme.doc");
        touch("drive_c/ORVANTA/zulmedia/ErrorSound.wav");
        touch("drive_c/ORVANTA/Archive/old.txt");
        touch("drive_c/root.txt");
        touch("drive_d/INV/a.txt");
        // The folder list opens on this folder, C:\ORVANTA.
        files::setCurrentFolder(root + QStringLiteral("/drive_c/ORVANTA"));
    }
    void TearDown() override
    {
        files::clearDriveFolders();
        files::testing::clearFaults();
    }
    // Creates any missing parent folders, then an empty file. A failed ASSERT here only returns
    // from the helper.
    void touch(const char* relative)
    {
        const QString path = root + QLatin1Char('/') + QLatin1String(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir tmp;
    QString root;
};

// Hands the body to testsupport::errorOf with FileSystemError as the type, so tests can compare
// the result with files:: error numbers.
template <typename F> int errorOf(F&& body)
{
    return testsupport::errorOf<files::FileSystemError>(body);
}

} // namespace

TEST_F(FileListsTest, TheFolderListOpensOnTheCurrentFolderWithItsWayUpAndItsFolders)
{
    frmLists f;
    // Negative indexes count upward from the open folder: -1 is the folder itself and -2 its
    // parent. Indexes 0 and up are its subfolders, sorted as Archive before zulmedia.
    EXPECT_EQ(f.Dir1->Path(), QStringLiteral("C:\\ORVANTA"));
    EXPECT_EQ(f.Dir1->List(-1), QStringLiteral("C:\\ORVANTA"));
    EXPECT_EQ(f.Dir1->List(-2), QStringLiteral("C:\\"));
    EXPECT_EQ(f.Dir1->item(0)->text(), QStringLiteral("C:\\")); // the root as its path spells it
    ASSERT_EQ(f.Dir1->ListCount(), 2);
    EXPECT_EQ(f.Dir1->List(0), QStringLiteral("C:\\ORVANTA\\Archive"));
    EXPECT_EQ(f.Dir1->List(1), QStringLiteral("C:\\ORVANTA\\zulmedia"));
    // No subfolder is selected when the list opens.
    EXPECT_EQ(f.Dir1->ListIndex(), -1);

    f.Show();
    // Row 2 is the first folder below the open one (rows 0 and 1: C:\ and ORVANTA).
    testsupport::doubleClick(f.Dir1->viewport(), f.Dir1->visualItemRect(f.Dir1->item(2)).center());
    // The double-click opens Archive and raises the first Change.
    EXPECT_EQ(f.Dir1->Path(), QStringLiteral("C:\\ORVANTA\\Archive"));

    f.Dir1->setPath(QStringLiteral("c:\\orvanta\\ARCHIVE"));           // the same folder: no Change
    EXPECT_EQ(f.Dir1->Path(), QStringLiteral("C:\\ORVANTA\\Archive")); // the disk's spelling
    f.Dir1->setPath(QStringLiteral("C:\\"));
    EXPECT_EQ(f.Dir1->Path(), QStringLiteral("C:\\"));
    // Only two events are recorded, because the setPath that differs only in case raised none.
    EXPECT_EQ(f.events, (QStringList{"Dir1_Change C:\\ORVANTA\\Archive", "Dir1_Change C:\\"}));
}

TEST_F(FileListsTest, TheFileListShowsTheFilesOfItsPatternAndTellsTheClickedOne)
{
    frmLists f;
    f.Show();
    f.File1->setPath(f.Dir1->Path());
    // Only the four files directly in ORVANTA are counted. The files inside its subfolders are
    // not.
    EXPECT_EQ(f.File1->ListCount(), 4);
    f.File1->setPattern(QStringLiteral("*.txt"));
    // *.txt matches both b.txt and notes.TXT, so the pattern ignores case. The order also ignores
    // case, which puts b before notes.
    ASSERT_EQ(f.File1->ListCount(), 2);
    EXPECT_EQ(f.File1->List(0), QStringLiteral("b.txt"));
    EXPECT_EQ(f.File1->List(1), QStringLiteral("notes.TXT"));
    EXPECT_EQ(f.File1->FileName(), QString());

    testsupport::focus(f.File1);
    EXPECT_TRUE(f.events.isEmpty()) << "the focus alone chooses no file";
    // Setting the index from code raises Click, as a click would.
    f.File1->setListIndex(1);
    EXPECT_EQ(f.events, QStringList{"File1_Click notes.TXT"});
    EXPECT_EQ(f.File1->FileName(), QStringLiteral("notes.TXT"));
}

// The database engine keeps its log and index files beside an open database;
// they are no files of the user's and the list leaves them out.
TEST_F(FileListsTest, TheEnginesSideFilesOfADatabaseAreNotListed)
{
    touch("drive_c/ORVANTA/ZULQOX.MDB-wal");
    touch("drive_c/ORVANTA/ZULQOX.MDB-shm");
    touch("drive_c/ORVANTA/ZULQOX.MDB-journal");
    // This file is kept because no file named plan sits beside it.
    touch("drive_c/ORVANTA/plan-wal"); // no database of that name beside it
    frmLists f;
    f.File1->setPath(f.Dir1->Path());
    QStringList names;
    for (int i = 0; i < f.File1->ListCount(); ++i)
        names << f.File1->List(i);
    // ZULQOX.MDB sorts last because the order ignores case. Its three side files are dropped.
    EXPECT_EQ(names, (QStringList{"b.txt", "notes.TXT", "plan-wal", "readme.doc", "ZULQOX.MDB"}));
}

TEST_F(FileListsTest, TheDriveListHoldsTheMappedDrivesAndAFolderListReportsOneItCannotRead)
{
    frmLists f;
    QStringList drives;
    for (int i = 0; i < f.Drive1->ListCount(); ++i)
        drives << f.Drive1->List(i);
    EXPECT_EQ(drives, (QStringList{"c:", "d:"}));
    EXPECT_EQ(f.Drive1->Drive(), QStringLiteral("c:"));
    // q: maps to a folder that does not exist.
    EXPECT_EQ(errorOf([&] { f.Drive1->setDrive(QStringLiteral("q:")); }), files::DeviceUnavailable);

    f.Show();
    f.Drive1->setDrive(QStringLiteral("d:"));
    // Changing the drive list does not move the folder list, so the test moves it explicitly.
    f.Dir1->setPath(f.Drive1->Drive());
    EXPECT_EQ(f.Dir1->Path(), QStringLiteral("D:\\")); // the current folder is not on D
    EXPECT_EQ(f.Dir1->List(0), QStringLiteral("D:\\INV"));

    // The drive's medium goes: the folder list refuses it and stays where it was.
    ASSERT_TRUE(QDir(root + QStringLiteral("/drive_d")).removeRecursively());
    // drive_d is gone by this point.
    EXPECT_EQ(errorOf([&] { f.Dir1->setPath(QStringLiteral("d:")); }), files::DeviceUnavailable);
    EXPECT_EQ(f.Dir1->Path(), QStringLiteral("D:\\"));
    f.Dir1->setPath(QStringLiteral("c:"));
    EXPECT_EQ(f.Dir1->Path(), QStringLiteral("C:\\ORVANTA")); // drive C's current folder

    // A folder the disk refuses to list.
    files::testing::setListFault([](const QString& folder) {
        // Only folders whose path ends in Archive fail, with EACCES. That fault surfaces as
        // PathFileAccessError below.
        return folder.endsWith(QStringLiteral("Archive")) ? EACCES : 0;
    });
    EXPECT_EQ(errorOf([&] { f.Dir1->setPath(QStringLiteral("C:\\ORVANTA\\Archive")); }),
              files::PathFileAccessError);
    EXPECT_EQ(errorOf([&] { f.Dir1->setPath(QStringLiteral("C:\\NOWHERE")); }),
              files::PathNotFound);
    // A disk folder on no mapped drive has no drive path to show or hand back.
    EXPECT_EQ(errorOf([&] { f.Dir1->setPath(root); }), files::PathNotFound);
    // None of the three failed setPath calls moved the list.
    EXPECT_EQ(f.Dir1->Path(), QStringLiteral("C:\\ORVANTA"));
    // Switching back to c: raises a second Drive1 Change. It follows the d: change recorded
    // earlier.
    f.Drive1->setDrive(QStringLiteral("c:"));
    EXPECT_EQ(f.events.filter("Drive1_Change"),
              (QStringList{"Drive1_Change d:", "Drive1_Change c:"}));
}
