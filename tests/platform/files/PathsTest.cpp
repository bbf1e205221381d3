/*
 * Checks how Windows-style paths map onto folders under a temporary root. Drive letters resolve
 * through per-drive folders, each component is matched by case against what exists on disk, and
 * relative or rooted paths resolve against the current folder. The fixture builds a small tree,
 * including two names that differ only by case, and gives drive D its folder. Further tests cover
 * refused names and drives, a current folder on no drive, the reverse mapping by toWindowsPath,
 * and drive folders taken from the environment.
 */
#include "platform/files/Paths.h"

#include "FilesFixture.h"
#include "platform/files/FileSystemError.h"

using files::toNativePath;

namespace {

class PathsTest : public FilesFixture
{
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        touch(QStringLiteral("drive_c/ZULDATA/Site1/MAIN.mdb"));
        // Two names that differ only by case in one folder, so a case-blind lookup has more than
        // one match to choose from.
        touch(QStringLiteral("drive_c/dup/MAIN.mdb"));
        touch(QStringLiteral("drive_c/dup/main.MDB"));
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("drive_d")));
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("elsewhere/deep")));
        // Only D is given a folder here; E is left without one, which the refusal test relies on.
        files::setDriveFolder(u'D', root + QStringLiteral("/drive_d"));
    }
};

TEST_F(PathsTest, MapsWindowsPathsToTheDisk)
{
    struct Case
    {
        const char* path;
        // Joined to root with a '/' in the loop, so "drive_c" expects root + "/drive_c".
        const char* expected; // below the temporary root
    } cases[] = {
        {R"(C:\ZULDATA\Site1\MAIN.mdb)", "drive_c/ZULDATA/Site1/MAIN.mdb"},
        {R"(c:\zuldata\SITE1\main.MDB)",
         "drive_c/ZULDATA/Site1/MAIN.mdb"}, // every component by case
        {"C:/ZULDATA//Site1/", "drive_c/ZULDATA/Site1"},
        {R"(C:\ZULDATA\\Site1\\)", "drive_c/ZULDATA/Site1"},
        {R"(C:\)", "drive_c"},
        {R"(C:\ZULDATA\NewFile.Txt)",
         "drive_c/ZULDATA/NewFile.Txt"}, // a new file keeps its spelling
        {R"(c:\zuldata\New\Sub.TXT)", "drive_c/ZULDATA/New/Sub.TXT"},
        {R"(C:\dup\main.MDB)", "drive_c/dup/main.MDB"}, // the exact spelling wins
        {R"(C:\dup\Main.Mdb)", "drive_c/dup/MAIN.mdb"}, // else the first in plain order
        {R"(D:\x\y.txt)", "drive_d/x/y.txt"},
        {R"(d:x)", "drive_d/x"},          // another drive without a separator: its root
        {R"(C:sub)", "drive_c/WORK/sub"}, // the current folder's drive: the current folder
        {R"(\ZULDATA\Site1)", "drive_c/ZULDATA/Site1"}, // rooted on the current drive
        {"MAIN.mdb", "drive_c/WORK/MAIN.mdb"},
        {"", "drive_c/WORK"},
        {R"(.\a\.\b)", "drive_c/WORK/a/b"},
        {R"(..\zuldata\site1)", "drive_c/ZULDATA/Site1"},
        {R"(..\..\..\ZULDATA)", "drive_c/ZULDATA"}, // ".." stops at the drive's root
        {R"(C:\..\..\ZULDATA)", "drive_c/ZULDATA"},
        {R"(\..\etc)", "drive_c/etc"},
    };
    for (const Case& c : cases) {
        // Names the failing input in the report, since all cases share one EXPECT.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(toNativePath(QString::fromUtf8(c.path)),
                  root + u'/' + QString::fromUtf8(c.expected));
    }
}

TEST_F(PathsTest, KeepsNativeAbsolutePaths)
{
    EXPECT_EQ(toNativePath(root + QStringLiteral("/drive_c/zuldata/site1")),
              root + QStringLiteral("/drive_c/ZULDATA/Site1"));
    EXPECT_EQ(toNativePath(root + QStringLiteral("/elsewhere/../drive_d")),
              root + QStringLiteral("/drive_d"));
    // ".." at the Linux root stays at "/" rather than failing.
    EXPECT_EQ(toNativePath(QStringLiteral("/../..")), QStringLiteral("/"));
}

TEST_F(PathsTest, RefusesBadNamesAndUnavailableDrives)
{
    struct Case
    {
        const char* path;
        int number;
    } cases[] = {
        {R"(C:\a|b.txt)", files::BadFileName},
        {R"(C:\a*\b.txt)", files::BadFileName},
        {R"(C:\a?.txt)", files::BadFileName},
        {R"(C:\a:b)", files::BadFileName},
        {R"(C:\a<b>)", files::BadFileName},
        {"C:\\a\tb", files::BadFileName},
        {R"(\\server\share\file.txt)", files::BadFileName},
        {R"(E:\x.txt)", files::DeviceUnavailable}, // no folder behind drive E
        {R"(e:)", files::DeviceUnavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(errorOf([&] { toNativePath(QString::fromUtf8(c.path)); }), c.number);
    }
    // A NUL cannot sit inside a C string literal, so this path is built from QString parts.
    EXPECT_EQ(
        errorOf([&] { toNativePath(QStringLiteral("C:\\a") + QChar(0) + QStringLiteral("b")); }),
        files::BadFileName);
}

TEST_F(PathsTest, CurrentFolderOnNoDrive)
{
    // A current folder inside no drive folder, so no drive letter applies to relative paths.
    files::setCurrentFolder(root + QStringLiteral("/elsewhere/deep"));
    EXPECT_EQ(files::CurDir(), root + QStringLiteral("/elsewhere/deep"));
    // A rooted path falls back to drive C, never the Linux root.
    EXPECT_EQ(toNativePath(QStringLiteral(R"(\ZULDATA)")),
              root + QStringLiteral("/drive_c/ZULDATA"));
    EXPECT_EQ(toNativePath(QStringLiteral("x.txt")),
              root + QStringLiteral("/elsewhere/deep/x.txt"));
    EXPECT_EQ(toNativePath(QStringLiteral(R"(..\..\drive_d)")), root + QStringLiteral("/drive_d"));
    // The current folder's own spelling is kept.
    EXPECT_EQ(toNativePath(QStringLiteral(R"(..\DEEP)")), root + QStringLiteral("/elsewhere/deep"));
}

TEST_F(PathsTest, WindowsFormOfDiskPaths)
{
    // The fixture's default current folder, shown in Windows form.
    EXPECT_EQ(files::CurDir(), QStringLiteral(R"(C:\WORK)"));
    files::setCurrentFolder(driveC);
    EXPECT_EQ(files::CurDir(), QStringLiteral(R"(C:\)"));
    EXPECT_EQ(files::toWindowsPath(driveC + QStringLiteral("/ZULDATA/Site1/")),
              QStringLiteral(R"(C:\ZULDATA\Site1)"));
    EXPECT_EQ(files::toWindowsPath(root + QStringLiteral("/drive_d/x")), QStringLiteral(R"(D:\x)"));
    // "drive_cc" starts with the text "drive_c" but is not inside that folder, so it is returned
    // unchanged: the match must cover whole components.
    EXPECT_EQ(files::toWindowsPath(root + QStringLiteral("/drive_cc")),
              root + QStringLiteral("/drive_cc"));
    // A drive folder inside another one: the nearer drive names the path.
    files::setDriveFolder(u'F', driveC + QStringLiteral("/ZULDATA"));
    EXPECT_EQ(files::toWindowsPath(driveC + QStringLiteral("/ZULDATA/Site1")),
              QStringLiteral(R"(F:\Site1)"));
    // The drives with a folder set: C, D and F.
    EXPECT_EQ(files::availableDrives(), (QList<QChar>{u'C', u'D', u'F'}));
}

TEST_F(PathsTest, DriveFolderFromTheEnvironment)
{
    // An empty folder clears the in-process setting, so the environment variable below decides.
    files::setDriveFolder(u'Q', QString()); // drop the fixture's setting
    qputenv("ORVANTA_DRIVE_Q", (root + QStringLiteral("/drive_d")).toUtf8());
    // A lowercase letter finds the same drive as its uppercase form.
    EXPECT_EQ(files::driveFolder(u'q'), root + QStringLiteral("/drive_d"));
    EXPECT_EQ(toNativePath(QStringLiteral(R"(q:\A)")), root + QStringLiteral("/drive_d/A"));
    files::setDriveFolder(u'Q', driveC); // the in-process setting wins
    EXPECT_EQ(files::driveFolder(u'Q'), driveC);
    files::setDriveFolder(u'Q', QString());
    qunsetenv("ORVANTA_DRIVE_Q");
    // With neither setting, the drive falls back to a folder ending in /orvanta/drive_q.
    EXPECT_TRUE(files::driveFolder(u'Q').endsWith(QStringLiteral("/orvanta/drive_q")));
    // A character that is not a drive letter has no folder and gives an empty string.
    EXPECT_EQ(files::driveFolder(u'1'), QString());
}

} // namespace
