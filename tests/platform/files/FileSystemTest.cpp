#include "platform/files/FileSystem.h"

#include "FilesFixture.h"
#include "SmallDisk.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/RunLock.h"
#include "platform/files/TextFile.h"
#include "support/FolderMovedWhileOpen.h"

#include <cerrno>
#include <functional>
#include <optional>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using files::Dir;
using files::vbDirectory;
using files::vbNormal;

namespace {

class FileSystemTest : public FilesFixture
{
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        touch(QStringLiteral("drive_c/DATA/ZULQOX.MDB"));
        touch(QStringLiteral("drive_c/DATA/inv0001.txt"));
        touch(QStringLiteral("drive_c/DATA/INV0002.TXT"));
        touch(QStringLiteral("drive_c/DATA/notes.txt.bak"));
        touch(QStringLiteral("drive_c/DATA/Site1/MAIN.mdb"));
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("drive_c/EMPTY")));
    }
};

TEST_F(FileSystemTest, DirFindsTheFirstMatch)
{
    struct Case
    {
        const char* pattern;
        int attributes;
        const char* expected;
    } cases[] = {
        {R"(C:\DATA\ZULQOX.MDB)", vbNormal, "ZULQOX.MDB"},
        {R"(c:\data\zulqox.mdb)", vbNormal, "ZULQOX.MDB"}, // answers the disk's spelling
        {R"(C:\DATA\*.txt)", vbNormal, "inv0001.txt"},
        {R"(C:\DATA\INV*2.txt)", vbNormal, "INV0002.TXT"},
        {R"(C:\DATA\inv000?.TXT)", vbNormal, "inv0001.txt"},
        {R"(C:\DATA\*.mdb)", vbNormal, "ZULQOX.MDB"},
        {R"(C:\DATA\*.*)", vbNormal, "inv0001.txt"},
        {R"(C:\DATA\)", vbNormal, "inv0001.txt"},
        {R"(C:\data\site1\main.mdb)", vbNormal, "MAIN.mdb"},
        {R"(\DATA\Site1\MAIN.MDB)", vbNormal, "MAIN.mdb"},
        {R"(..\DATA\ZULQOX.MDB)", vbNormal, "ZULQOX.MDB"},
        {R"(C:\DATA\nothing.txt)", vbNormal, ""},
        {R"(C:\DATA\*.doc)", vbNormal, ""},
        {R"(C:\DATA\inv000?)", vbNormal, ""}, // ? is one character, not none
        {R"(C:\EMPTY\*.*)", vbNormal, ""},
        {R"(C:\NOFOLDER\ZULQOX.MDB)", vbNormal, ""}, // a missing folder: nothing matches
        {R"(C:\DATA\ZULQOX.MDB\x)", vbNormal, ""},   // a file where a folder should be
        // Directory tests.
        {R"(C:\DATA\Site1)", vbNormal, ""},
        {R"(C:\data\SITE1)", vbDirectory, "Site1"},
        {R"(C:\DATA\Site2)", vbDirectory, ""},
        {R"(C:\DATA\S*)", vbDirectory, "Site1"},
        {R"(C:\EMPTY\)", vbDirectory, "."},
        {R"(C:\DATA\ZULQOX.MDB)", vbDirectory, "ZULQOX.MDB"}, // files count too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Dir(QString::fromUtf8(c.pattern), c.attributes), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(files::DirList(QStringLiteral(R"(C:\DATA\*.TXT)")),
              (QStringList{QStringLiteral("inv0001.txt"), QStringLiteral("INV0002.TXT")}));
    EXPECT_EQ(
        files::folderNames(QStringLiteral(R"(c:\)")),
        (QStringList{QStringLiteral("DATA"), QStringLiteral("EMPTY"), QStringLiteral("WORK")}));
}

TEST_F(FileSystemTest, DirReportsAFailedLookUp)
{
    struct Case
    {
        const char* pattern;
        int number;
    } cases[] = {
        {R"(E:\DATA\ZULQOX.MDB)", files::DeviceUnavailable},
        {R"(C:\DA*A\ZULQOX.MDB)", files::BadFileName},
        {R"(C:\DATA\a|b)", files::BadFileName},
        {R"(\\server\share\a.txt)", files::BadFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(errorOf([&] { Dir(QString::fromUtf8(c.pattern)); }), c.number);
    }

    // A folder that cannot be read is an error, not "no such file".
    const QString data = driveC + QStringLiteral("/DATA");
    files::testing::setListFault(
        [&](const QString& folder) { return folder == data ? EACCES : 0; });
    EXPECT_EQ(errorOf([] { Dir(QStringLiteral(R"(C:\DATA\ZULQOX.MDB)")); }),
              files::PathFileAccessError);
    EXPECT_EQ(errorOf([] { files::folderNames(QStringLiteral(R"(C:\DATA)")); }),
              files::PathFileAccessError);
    EXPECT_FALSE(files::fileExists(QStringLiteral(R"(C:\DATA\zulqox.mdb)")));
    files::testing::clearFaults();

    if (::geteuid() != 0) { // root reads every folder
        QFile::setPermissions(data, QFileDevice::WriteOwner);
        EXPECT_EQ(errorOf([] { Dir(QStringLiteral(R"(C:\DATA\*.txt)")); }),
                  files::PathFileAccessError);
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
    }
}

// An answer of a look-up (Dir's name, "true"/"false", the disk path), or the
// number of the error it raised.
struct Result
{
    QString answer;
    int error = 0;
    bool operator==(const Result&) const = default;
};
void PrintTo(const Result& r, std::ostream* os)
{
    if (r.error)
        *os << "error " << r.error;
    else
        *os << '"' << r.answer.toStdString() << '"';
}

enum class Look {
    Dir,
    DirFolder,
    FileExists,
    FolderExists,
    NativePath,
    FileDateTime,
    FolderNames,
    Kill
};

// The answer of a look-up, or the number of its error.
Result lookUp(Look look, const QString& path)
{
    const auto yesNo = [](bool answer) {
        return Result{answer ? QStringLiteral("true") : QStringLiteral("false")};
    };
    try {
        switch (look) {
        case Look::Dir:
            return {Dir(path)};
        case Look::DirFolder:
            return {Dir(path, vbDirectory)};
        case Look::FileExists:
            return yesNo(files::fileExists(path));
        case Look::FolderExists:
            return yesNo(files::folderExists(path));
        case Look::NativePath:
            return {files::toNativePath(path)};
        case Look::FileDateTime:
            return {files::FileDateTime(path).isValid() ? QStringLiteral("dated") : QString()};
        case Look::FolderNames:
            return {files::folderNames(path).join(u',')};
        case Look::Kill:
            files::Kill(path);
            return {QStringLiteral("killed")};
        }
    } catch (const files::FileSystemError& e) {
        return {QString(), e.number()};
    }
    return {};
}

// A look-up of a file that stays where it is, and what it finds.
struct Finding
{
    const char* label;
    Look look;
    const char* path;
    Result found;
};

const Result yes{QStringLiteral("true")};
const Result no{QStringLiteral("false")};
const Result unreadable{QString(), files::PathFileAccessError};
const Result notThere{QString(), files::PathNotFound};

// Each look-up, for each way a folder can fail it, outside a LookupFailuresRaise
// scope (as the run time answered: "not there") and inside one (the failure
// with its number). A paused scope answers as outside.
TEST_F(FileSystemTest, LookupsInsideAScopeRaiseWhatTheyCannotTell)
{
    const QString data = driveC + QStringLiteral("/DATA");
    const Result none{QString()};
    const auto disk = [&](const char* relative) {
        return Result{driveC + QLatin1Char('/') + QString::fromUtf8(relative)};
    };
    const struct
    {
        const char* label;
        Look look;
        const char* path;
        int listingFault; // errno of every listing of C:\DATA, 0 for none
        Result outside;
        Result inside;
    } cases[] = {
        {"Dir, folder read", Look::Dir, R"(C:\DATA\zulqox.mdb)", 0, {"ZULQOX.MDB"}, {"ZULQOX.MDB"}},
        {"Dir, no such file", Look::Dir, R"(C:\DATA\nothing.txt)", 0, none, none},
        {"Dir, I/O error", Look::Dir, R"(C:\DATA\zulqox.mdb)", EIO, unreadable, unreadable},
        {"Dir, refused", Look::Dir, R"(C:\DATA\*.txt)", EACCES, unreadable, unreadable},
        {"Dir, folder gone while listed", Look::Dir, R"(C:\DATA\ZULQOX.MDB)", ENOENT, none,
         notThere},
        {"Dir, folder not there", Look::Dir, R"(C:\GONE\ZULQOX.MDB)", 0, none, notThere},
        {"Dir, a file for a folder", Look::Dir, R"(C:\DATA\ZULQOX.MDB\x)", 0, none, notThere},
        {"fileExists, other spelling", Look::FileExists, R"(C:\DATA\zulqox.mdb)", 0, yes, yes},
        // Its own spelling needs no listing: the file is there.
        {"fileExists, own spelling", Look::FileExists, R"(C:\DATA\ZULQOX.MDB)", EIO, yes, yes},
        {"fileExists, no such file", Look::FileExists, R"(C:\DATA\nothing.txt)", 0, no, no},
        {"fileExists, I/O error", Look::FileExists, R"(C:\DATA\zulqox.mdb)", EIO, no, unreadable},
        {"fileExists, refused", Look::FileExists, R"(C:\DATA\zulqox.mdb)", EACCES, no, unreadable},
        {"fileExists, folder gone while listed", Look::FileExists, R"(C:\DATA\zulqox.mdb)", ENOENT,
         no, notThere},
        {"fileExists, folder not there", Look::FileExists, R"(C:\GONE\ZULQOX.MDB)", 0, no,
         notThere},
        {"fileExists, a file for a folder", Look::FileExists, R"(C:\DATA\ZULQOX.MDB\x)", 0, no,
         notThere},
        {"fileExists, unavailable drive",
         Look::FileExists,
         R"(E:\DATA\ZULQOX.MDB)",
         0,
         no,
         {QString(), files::DeviceUnavailable}},
        {"folderExists, I/O error", Look::FolderExists, R"(C:\DATA\site1)", EIO, no, unreadable},
        {"FileDateTime, other spelling",
         Look::FileDateTime,
         R"(C:\DATA\zulqox.mdb)",
         0,
         {QStringLiteral("dated")},
         {QStringLiteral("dated")}},
        // Outside a scope a folder that cannot be listed holds no other spelling.
        {"FileDateTime, I/O error",
         Look::FileDateTime,
         R"(C:\DATA\zulqox.mdb)",
         EIO,
         {QString(), files::FileNotFound},
         unreadable},
        {"folderExists, not there", Look::FolderExists, R"(C:\DATA\Site2)", 0, no, no},
        // Listing and removing are one step in one folder: a folder that went
        // while listed, or cannot be read, is an error in or out of a scope.
        {"folderNames, folder read", Look::FolderNames, R"(C:\data)", 0, {"Site1"}, {"Site1"}},
        {"folderNames, folder gone while listed", Look::FolderNames, R"(C:\DATA)", ENOENT, notThere,
         notThere},
        {"folderNames, I/O error", Look::FolderNames, R"(C:\DATA)", EIO, unreadable, unreadable},
        {"Kill, folder gone while listed", Look::Kill, R"(C:\DATA\*.txt)", ENOENT, notThere,
         notThere},
        {"Kill, refused", Look::Kill, R"(C:\DATA\inv0001.txt)", EACCES, unreadable, unreadable},
        {"name, found by listing", Look::NativePath, R"(C:\data\zulqox.mdb)", 0,
         disk("DATA/ZULQOX.MDB"), disk("DATA/ZULQOX.MDB")},
        {"name, new file", Look::NativePath, R"(C:\DATA\New.txt)", 0, disk("DATA/New.txt"),
         disk("DATA/New.txt")},
        {"name, I/O error", Look::NativePath, R"(C:\DATA\zulqox.mdb)", EIO, disk("DATA/zulqox.mdb"),
         unreadable},
        {"name, refused", Look::NativePath, R"(C:\DATA\zulqox.mdb)", EACCES,
         disk("DATA/zulqox.mdb"), unreadable},
        {"name, folder gone while listed", Look::NativePath, R"(C:\DATA\zulqox.mdb)", ENOENT,
         disk("DATA/zulqox.mdb"), notThere},
        // A name below a folder found under no spelling is new: nothing failed.
        {"name, below a folder not there", Look::NativePath, R"(C:\GONE\x.mdb)", 0,
         disk("GONE/x.mdb"), disk("GONE/x.mdb")},
        {"name, a file for a folder", Look::NativePath, R"(C:\DATA\ZULQOX.MDB\x)", 0,
         disk("DATA/ZULQOX.MDB/x"), notThere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = QString::fromUtf8(c.path);
        files::testing::setListFault(
            [&](const QString& folder) { return folder == data ? c.listingFault : 0; });
        EXPECT_EQ(lookUp(c.look, path), c.outside) << "outside a scope";
        {
            files::LookupFailuresRaise raise;
            EXPECT_EQ(lookUp(c.look, path), c.inside) << "inside a scope";
            files::LookupFailuresRaise::Pause pause;
            EXPECT_EQ(lookUp(c.look, path), c.outside) << "in a paused scope";
        }
    }
    EXPECT_FALSE(files::LookupFailuresRaise::active());
}

// The folder renamed away while a look-up holds it open (to list it, or to
// examine a name in it), at each of its holds in turn, and back at the
// look-up's next step or kept away. What the look-up says comes from the
// folder it opened, wherever that folder is by then: the file is found, inside
// a run's scope and out, never "" or false. (Away before the look-up opens it,
// the folder is not there: LookupsInsideAScopeRaiseWhatTheyCannotTell.)
TEST_F(FileSystemTest, AFolderMovedWhileALookUpHoldsItIsStillTheFolderItOpened)
{
    const Result zulqox{QStringLiteral("ZULQOX.MDB")};
    const Finding cases[] = {
        {"Dir, exact name", Look::Dir, R"(C:\DATA\ZULQOX.MDB)", zulqox},
        {"Dir, another case", Look::Dir, R"(c:\data\zulqox.mdb)", zulqox},
        {"Dir, a pattern", Look::Dir, R"(C:\DATA\*.mdb)", zulqox},
        {"Dir, a folder", Look::DirFolder, R"(C:\DATA\site1)", {QStringLiteral("Site1")}},
        {"fileExists, exact name", Look::FileExists, R"(C:\DATA\ZULQOX.MDB)", yes},
        {"fileExists, another case", Look::FileExists, R"(C:\DATA\zulqox.mdb)", yes},
        {"folderExists, another case", Look::FolderExists, R"(C:\DATA\SITE1)", yes},
        {"FileDateTime, another case",
         Look::FileDateTime,
         R"(C:\DATA\zulqox.mdb)",
         {QStringLiteral("dated")}},
    };
    using Back = testsupport::FolderMovedWhileOpen::Back;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const bool inScope : {false, true}) {
            SCOPED_TRACE(inScope ? "inside a scope" : "outside a scope");
            // Back at the next step, or kept away to the end: the other
            // spelling is read from the handle held, not from the path.
            for (const Back back : {Back::AtNextStep, Back::WhenPutBack}) {
                for (int at = 1;; ++at) {
                    SCOPED_TRACE(
                        QStringLiteral("%1, moved at hold %2")
                            .arg(back == Back::AtNextStep ? "back at the next step" : "kept away")
                            .arg(at)
                            .toStdString());
                    testsupport::FolderMovedWhileOpen moved(driveC + QStringLiteral("/DATA"), at,
                                                            back);
                    std::optional<files::LookupFailuresRaise> scope;
                    if (inScope)
                        scope.emplace();
                    const Result got = lookUp(c.look, QString::fromUtf8(c.path));
                    moved.putBack();
                    if (moved.moves() == 0) {
                        EXPECT_GT(at, 1) << "the look-up never held the folder";
                        break;
                    }
                    EXPECT_EQ(got, c.found);
                }
            }
        }
    }
}

// The existence test's own failures: the folder it opens, or the name it
// examines inside it, failing with each cause. Outside a scope every one
// answers false; inside one, false is said only of a name the open folder does
// not hold, and every other failure raises the folder's number. FileDateTime
// tells the same causes by their numbers, in a scope or not.
TEST_F(FileSystemTest, TheExistenceTestSaysNotThereOnlyOfAFolderItHadOpen)
{
    const QString data = driveC + QStringLiteral("/DATA");
    const Result missingFile{QString(), files::FileNotFound};
    const struct
    {
        const char* label;
        bool onName; // the name's examination fails, else the folder's open
        int error;
        Result inside; // fileExists and folderExists
        Result dated;  // FileDateTime
    } cases[] = {
        {"folder not there", false, ENOENT, notThere, notThere},
        {"a file for the folder", false, ENOTDIR, notThere, notThere},
        {"folder, I/O error", false, EIO, unreadable, unreadable},
        {"folder refused", false, EACCES, unreadable, unreadable},
        {"no such name", true, ENOENT, no, missingFile},
        {"a link through a file", true, ENOTDIR, no, missingFile},
        {"name, I/O error", true, EIO, unreadable, unreadable},
        {"name refused", true, EACCES, unreadable, unreadable},
        {"a loop of links", true, ELOOP, unreadable, unreadable},
    };
    const struct
    {
        Look look;
        const char* path;
        const char* name; // its disk path below C:\DATA
    } looks[] = {
        {Look::FileExists, R"(C:\DATA\ZULQOX.MDB)", "ZULQOX.MDB"},
        {Look::FolderExists, R"(C:\DATA\Site1)", "Site1"},
        {Look::FileDateTime, R"(C:\DATA\ZULQOX.MDB)", "ZULQOX.MDB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const auto& l : looks) {
            SCOPED_TRACE(l.path);
            const QString faulted =
                c.onName ? data + QLatin1Char('/') + QString::fromUtf8(l.name) : data;
            files::testing::setExamineFault(
                [&](const QString& path) { return path == faulted ? c.error : 0; });
            const QString path = QString::fromUtf8(l.path);
            const bool dated = l.look == Look::FileDateTime;
            EXPECT_EQ(lookUp(l.look, path), dated ? c.dated : no) << "outside a scope";
            files::LookupFailuresRaise raise;
            EXPECT_EQ(lookUp(l.look, path), dated ? c.dated : c.inside) << "inside a scope";
        }
    }
    files::testing::clearFaults();
    EXPECT_EQ(lookUp(Look::FileExists, QStringLiteral(R"(C:\DATA\ZULQOX.MDB)")), yes);
}

// A folder another account may search but not list (mode 0111): a name in its
// exact spelling is found inside it, one in another case cannot be looked for
// (false outside a run's scope, 75 inside), and a listing is refused (75).
TEST_F(FileSystemTest, AFolderThatMayBeSearchedButNotListed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the administrator, to look as another account";
    for (const QString& folder : {root, driveC})
        ASSERT_TRUE(QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ExeGroup | QFileDevice::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(driveC + QStringLiteral("/DATA"), QFileDevice::ExeOwner |
                                                                            QFileDevice::ExeGroup |
                                                                            QFileDevice::ExeOther));
    const struct
    {
        Look look;
        const char* path;
    } looks[] = {
        {Look::FileExists, R"(C:\DATA\ZULQOX.MDB)"},
        {Look::FileExists, R"(C:\DATA\zulqox.mdb)"},
        {Look::Dir, R"(C:\DATA\ZULQOX.MDB)"},
    };
    // Each answer outside a scope, then inside one, as another account sees it.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(kChildSeconds);
        ::close(pipeEnds[0]);
        QStringList answers;
        if (::setgid(kOtherGroup) == 0 && ::setuid(kOtherUser) == 0) {
            for (const auto& l : looks) {
                const QString path = QString::fromUtf8(l.path);
                answers << QString::fromStdString(::testing::PrintToString(lookUp(l.look, path)));
                files::LookupFailuresRaise raise;
                answers << QString::fromStdString(::testing::PrintToString(lookUp(l.look, path)));
            }
        }
        const QByteArray told = answers.join(u' ').toUtf8();
        (void)!::write(pipeEnds[1], told.constData(), static_cast<size_t>(told.size()));
        _exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray told;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, got);
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    QFile::setPermissions(driveC + QStringLiteral("/DATA"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(told.toStdString(), "\"true\" \"true\" \"false\" error 75 error 75 error 75");
}

// Links in a listed folder are followed: one to a file is a file, one to a
// folder a folder, one to nothing is no name at all. A name the disk cannot
// examine (a loop of links) is left out of a listing, except in a run's scope,
// where it may well be a file: 75. Kill removes a link, never what it names.
TEST_F(FileSystemTest, ListingsFollowLinks)
{
    const QString data = driveC + QStringLiteral("/DATA");
    const auto link = [&](const char* to, const char* name) {
        ASSERT_EQ(::symlink(to, QFile::encodeName(data + u'/' + QLatin1String(name)).constData()),
                  0);
    };
    link("inv0001.txt", "Linked.txt");
    link("Site1", "LinkedSite");
    link("nothing.txt", "dangling.txt");
    link("loop.mdb", "loop.mdb");
    const auto all = [](const char* pattern, int attributes = vbNormal) {
        return files::DirList(QString::fromUtf8(pattern), attributes).join(u',');
    };
    EXPECT_EQ(all(R"(C:\DATA\*.txt)"), "inv0001.txt,INV0002.TXT,Linked.txt");
    EXPECT_EQ(all(R"(C:\DATA\linked*)", vbDirectory), "Linked.txt,LinkedSite");
    EXPECT_EQ(files::folderNames(QStringLiteral(R"(C:\DATA)")).join(u','), "LinkedSite,Site1");
    EXPECT_EQ(all(R"(C:\DATA\*.mdb)"), "ZULQOX.MDB");
    EXPECT_TRUE(files::fileExists(QStringLiteral(R"(C:\DATA\LINKED.TXT)")));
    EXPECT_TRUE(files::folderExists(QStringLiteral(R"(C:\DATA\linkedsite)")));
    EXPECT_FALSE(files::fileExists(QStringLiteral(R"(C:\DATA\dangling.txt)")));
    {
        files::LookupFailuresRaise raise;
        EXPECT_EQ(errorOf([&] { all(R"(C:\DATA\*.mdb)"); }), files::PathFileAccessError);
        EXPECT_EQ(all(R"(C:\DATA\*.txt)"), "inv0001.txt,INV0002.TXT,Linked.txt");
    }
    files::Kill(QStringLiteral(R"(C:\DATA\linked.txt)"));
    EXPECT_EQ(all(R"(C:\DATA\*.txt)"), "inv0001.txt,INV0002.TXT");
}

// Every look-up, copy, removal, writer and lock with the layer's seam throwing
// at each moment it holds a folder: the process has no more descriptors open
// after than before, and nothing a writer or the lock makes is left.
TEST_F(FileSystemTest, NoDescriptorIsLeftOpenWhenAHeldStepThrows)
{
    struct Thrown
    {
    };
    touch(QStringLiteral("drive_c/SRC/new.txt"), "new\r\n");
    const std::pair<const char*, std::function<void()>> acts[] = {
        {"Dir, a pattern", [] { Dir(QStringLiteral(R"(C:\DATA\*.mdb)")); }},
        {"Dir, another case", [] { Dir(QStringLiteral(R"(c:\data\site1\main.MDB)")); }},
        {"fileExists, another case",
         [] { files::fileExists(QStringLiteral(R"(C:\DATA\zulqox.mdb)")); }},
        {"folderExists", [] { files::folderExists(QStringLiteral(R"(C:\DATA\SITE1)")); }},
        {"FileDateTime", [] { files::FileDateTime(QStringLiteral(R"(C:\DATA\zulqox.mdb)")); }},
        {"folderNames", [] { files::folderNames(QStringLiteral(R"(C:\DATA)")); }},
        {"readTextLines", [] { files::readTextLines(QStringLiteral(R"(C:\SRC\NEW.TXT)")); }},
        {"FileCopy",
         [] {
             files::FileCopy(QStringLiteral(R"(C:\SRC\new.txt)"),
                             QStringLiteral(R"(C:\DATA\inv0001.txt)"));
         }},
        {"the writer",
         [] {
             files::TextWriter writer(QStringLiteral(R"(C:\DATA\INV0002.TXT)"));
             writer.writeLine(QStringLiteral("new"));
             writer.close();
         }},
        {"the writer's leftovers",
         [] { files::TextWriter::removeLeftovers(QStringLiteral(R"(C:\DATA\INV0002.TXT)")); }},
        {"the run lock", [] { files::RunLock::tryLock(QStringLiteral(R"(C:\DATA\RUN.LCK)")); }},
        {"Kill",
         [this] {
             touch(QStringLiteral("drive_c/DATA/gone.tmp"));
             files::Kill(QStringLiteral(R"(C:\DATA\*.tmp)"));
         }},
    };
    const auto descriptors = [] {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    };
    for (const auto& [label, act] : acts) {
        for (int at = 1;; ++at) {
            SCOPED_TRACE(QStringLiteral("%1, thrown at hold %2").arg(label).arg(at).toStdString());
            QFile::remove(driveC + QStringLiteral("/DATA/RUN.LCK"));
            const QStringList before = descriptors();
            int holds = 0;
            files::testing::setFolderOpened([&](const QString&, files::testing::FolderStep) {
                if (++holds == at)
                    throw Thrown();
            });
            bool thrown = false;
            try {
                act();
            } catch (const Thrown&) {
                thrown = true;
            }
            files::testing::clearFaults();
            EXPECT_EQ(descriptors(), before);
            const QStringList left =
                QDir(driveC + QStringLiteral("/DATA"))
                    .entryList({QStringLiteral("*~*")}, QDir::Files | QDir::Hidden);
            EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
            if (!thrown) {
                EXPECT_GT(at, 1);
                break;
            }
        }
    }
}

TEST_F(FileSystemTest, ExistenceTests)
{
    EXPECT_TRUE(files::fileExists(QStringLiteral(R"(C:\data\zulqox.mdb)")));
    EXPECT_FALSE(files::fileExists(QStringLiteral(R"(C:\DATA\Site1)")));
    EXPECT_FALSE(files::fileExists(QStringLiteral(R"(E:\DATA\ZULQOX.MDB)")));
    EXPECT_FALSE(files::fileExists(QStringLiteral(R"(C:\DATA\a|b)")));
    EXPECT_TRUE(files::folderExists(QStringLiteral(R"(C:\data\SITE1\)")));
    EXPECT_FALSE(files::folderExists(QStringLiteral(R"(C:\DATA\ZULQOX.MDB)")));
}

TEST_F(FileSystemTest, FileCopyReplacesTheTarget)
{
    touch(QStringLiteral("drive_c/DATA/inv0001.txt"), "new contents");
    touch(QStringLiteral("drive_c/DOCS/Inv0001.TXT"), "old");
    const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
    {
        QFile source(driveC + QStringLiteral("/DATA/inv0001.txt"));
        ASSERT_TRUE(source.open(QIODevice::ReadWrite));
        ASSERT_TRUE(source.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    files::FileCopy(QStringLiteral(R"(C:\DATA\INV0001.TXT)"),
                    QStringLiteral(R"(c:\docs\inv0001.txt)"));
    EXPECT_EQ(contents(QStringLiteral("drive_c/DOCS/Inv0001.TXT")),
              "new contents"); // replaced in place
    EXPECT_EQ(QDir(driveC + QStringLiteral("/DOCS")).entryList(QDir::Files),
              QStringList{QStringLiteral("Inv0001.TXT")});
    EXPECT_EQ(files::FileDateTime(QStringLiteral(R"(C:\DOCS\INV0001.TXT)")).toUTC(), stamp);

    files::FileCopy(QStringLiteral(R"(C:\DATA\inv0001.txt)"),
                    QStringLiteral(R"(C:\DOCS\Fresh.txt)"));
    EXPECT_EQ(contents(QStringLiteral("drive_c/DOCS/Fresh.txt")), "new contents");
    files::FileCopy(QStringLiteral(R"(C:\DATA\inv0001.txt)"),
                    QStringLiteral(R"(C:\data\INV0001.txt)")); // itself
    EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/inv0001.txt")), "new contents");
}

TEST_F(FileSystemTest, FileCopyFailures)
{
    touch(QStringLiteral("drive_c/DOCS/keep.txt"), "old");
    struct Case
    {
        const char* source;
        const char* target;
        int number;
    } cases[] = {
        {R"(C:\DATA\none.txt)", R"(C:\DOCS\keep.txt)", files::FileNotFound},
        {R"(C:\NOFOLDER\a.txt)", R"(C:\DOCS\keep.txt)", files::PathNotFound},
        {R"(C:\DATA\inv0001.txt)", R"(C:\NOFOLDER\a.txt)", files::PathNotFound},
        {R"(C:\DATA\inv0001.txt)", R"(C:\DATA\ZULQOX.MDB\a.txt)",
         files::PathNotFound}, // parent is a file
        {R"(C:\DATA\Site1)", R"(C:\DOCS\keep.txt)", files::PathFileAccessError},
        {R"(C:\DATA\inv0001.txt)", R"(C:\DATA\Site1)", files::PathFileAccessError},
        {R"(C:\DATA\inv*.txt)", R"(C:\DOCS\keep.txt)", files::BadFileName},
        {R"(C:\DATA\inv0001.txt)", R"(E:\keep.txt)", files::DeviceUnavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(errorOf([&] {
                      files::FileCopy(QString::fromUtf8(c.source), QString::fromUtf8(c.target));
                  }),
                  c.number);
    }
    // A copy that fails while writing leaves the old target whole and no stray file.
    files::testing::setWriteFault(
        [](const QString& path) { return path.endsWith(QStringLiteral("keep.txt")); });
    EXPECT_EQ(errorOf([] {
                  files::FileCopy(QStringLiteral(R"(C:\DATA\inv0001.txt)"),
                                  QStringLiteral(R"(C:\DOCS\keep.txt)"));
              }),
              files::DeviceIoError);
    EXPECT_EQ(contents(QStringLiteral("drive_c/DOCS/keep.txt")), "old");
    EXPECT_EQ(QDir(driveC + QStringLiteral("/DOCS")).entryList(QDir::Files),
              QStringList{QStringLiteral("keep.txt")});
    // A full disk is told as one, and also leaves the old target whole.
    files::testing::setWriteFaultErrno(ENOSPC);
    EXPECT_EQ(errorOf([] {
                  files::FileCopy(QStringLiteral(R"(C:\DATA\inv0001.txt)"),
                                  QStringLiteral(R"(C:\DOCS\keep.txt)"));
              }),
              files::DiskFull);
    EXPECT_EQ(contents(QStringLiteral("drive_c/DOCS/keep.txt")), "old");
    files::testing::clearFaults();

    // A read-only target is refused and kept, even for the administrator.
    const QString keep = driveC + QStringLiteral("/DOCS/keep.txt");
    ASSERT_TRUE(QFile::setPermissions(keep, QFile::ReadOwner | QFile::ReadGroup));
    EXPECT_EQ(errorOf([] {
                  files::FileCopy(QStringLiteral(R"(C:\DATA\inv0001.txt)"),
                                  QStringLiteral(R"(C:\DOCS\KEEP.TXT)"));
              }),
              files::PathFileAccessError);
    EXPECT_EQ(contents(QStringLiteral("drive_c/DOCS/keep.txt")), "old");
    EXPECT_EQ(QDir(driveC + QStringLiteral("/DOCS")).entryList(QDir::Files),
              QStringList{QStringLiteral("keep.txt")});
}

// A copy onto a real disk that fills: 8 KiB free beside the old target of
// 8 KiB, found full at a write or only when the last part goes out.
TEST_F(FileSystemTest, FileCopyOntoAFullDiskIs61AndTheOldTargetStaysWhole)
{
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("drive_c/SMALL")));
    const QByteArray old(8192, 'o');
    struct Case
    {
        const char* name;
        int size;
    } cases[] = {
        {"the last part of a small file", 12000},
        {"a write of a large file", 120000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        touch(QStringLiteral("drive_c/DATA/source.bin"), QByteArray(c.size, 'n'));
        const SmallDiskRun run = onSmallDisk(root + QStringLiteral("/drive_c/SMALL"), "16k", [&] {
            QFile oldFile(root + QStringLiteral("/drive_c/SMALL/keep.bin"));
            if (!oldFile.open(QIODevice::WriteOnly) || oldFile.write(old) != old.size() ||
                !oldFile.flush())
                return QByteArray("the old file does not fit");
            oldFile.close();
            const int number = errorOf([] {
                files::FileCopy(QStringLiteral(R"(C:\DATA\source.bin)"),
                                QStringLiteral(R"(C:\SMALL\KEEP.BIN)"));
            });
            return QByteArray::number(number) + ' ' +
                   (contents(QStringLiteral("drive_c/SMALL/keep.bin")) == old ? "whole"
                                                                              : "changed") +
                   ' ' +
                   QDir(root + QStringLiteral("/drive_c/SMALL"))
                       .entryList(QDir::Files | QDir::Hidden)
                       .join(u',')
                       .toUtf8();
        });
        if (!run.skipReason.isEmpty())
            GTEST_SKIP() << "no small disk can be made here: " << run.skipReason.toStdString();
        EXPECT_EQ(run.answer, "61 whole keep.bin");
    }
}

TEST_F(FileSystemTest, KillDeletesMatchingFiles)
{
    files::Kill(QStringLiteral(R"(c:\data\zulqox.mdb)"));
    EXPECT_FALSE(QFile::exists(driveC + QStringLiteral("/DATA/ZULQOX.MDB")));
    files::Kill(QStringLiteral(R"(C:\DATA\INV*.TXT)"));
    EXPECT_EQ(QDir(driveC + QStringLiteral("/DATA")).entryList(QDir::Files),
              QStringList{QStringLiteral("notes.txt.bak")});

    struct Case
    {
        const char* pattern;
        int number;
    } cases[] = {
        {R"(C:\DATA\inv0001.txt)", files::FileNotFound},
        {R"(C:\DATA\*.doc)", files::FileNotFound},
        {R"(C:\DATA\Site1)", files::FileNotFound}, // folders are never deleted
        {R"(C:\DATA\)", files::FileNotFound},      // nor every file of a bare folder
        {R"(C:\NOFOLDER\a.txt)", files::PathNotFound},
        {R"(E:\a.txt)", files::DeviceUnavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(errorOf([&] { files::Kill(QString::fromUtf8(c.pattern)); }), c.number);
    }
    EXPECT_TRUE(QFileInfo(driveC + QStringLiteral("/DATA/Site1")).isDir());
    EXPECT_TRUE(QFile::exists(driveC + QStringLiteral("/DATA/notes.txt.bak")));
}

// Another folder put at the path of the folder Kill or removeLeftovers acts in,
// holding files of the same names, at each moment the act holds its folder (its
// open, its listing) in turn: the files it removes are those of the folder it
// opened and listed, wherever that folder is by then, and none of the folder
// now at its path. Each folder also holds a name the other does not, so that
// a listing read from the other would show.
TEST_F(FileSystemTest, KillAndTheLeftoversRemoveOnlyFromTheFolderTheyListed)
{
    const QString jobs = driveC + QStringLiteral("/JOBS");
    const QString listed = jobs + QStringLiteral(".listed~");
    const QStringList both = {QStringLiteral("a.tmp"), QStringLiteral("keep.txt"),
                              QStringLiteral("INV1.txt"), QStringLiteral("INV1.txt.new~12345678")};
    const QStringList inListed =
        both + QStringList{QStringLiteral("d.TMP"), QStringLiteral("INV1.txt.old~dddddddd")};
    const QStringList inStandIn =
        both + QStringList{QStringLiteral("c.tmp"), QStringLiteral("INV1.txt.new~cccccccc")};
    const auto fill = [](const QString& folder, const QStringList& names) {
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name : names) {
            QFile f(folder + u'/' + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    };
    const auto filesOf = [](const QString& folder) {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    };
    const auto without = [](QStringList names, const QStringList& removed) {
        for (const QString& name : removed)
            names.removeOne(name);
        names.sort();
        return names;
    };
    const struct
    {
        const char* label;
        std::function<void()> act;
        QStringList removed;
    } acts[] = {
        {"Kill, a pattern",
         [] { files::Kill(QStringLiteral(R"(C:\JOBS\*.tmp)")); },
         {QStringLiteral("a.tmp"), QStringLiteral("d.TMP")}},
        {"Kill, a name in another case",
         [] { files::Kill(QStringLiteral(R"(c:\jobs\A.TMP)")); },
         {QStringLiteral("a.tmp")}},
        {"the writer's leftovers",
         [] { files::TextWriter::removeLeftovers(QStringLiteral(R"(C:\JOBS\inv1.txt)")); },
         {QStringLiteral("INV1.txt.new~12345678"), QStringLiteral("INV1.txt.old~dddddddd")}},
    };
    for (const auto& a : acts) {
        for (int at = 1;; ++at) {
            SCOPED_TRACE(QStringLiteral("%1, the folder stood in for at hold %2")
                             .arg(QLatin1String(a.label))
                             .arg(at)
                             .toStdString());
            QDir(jobs).removeRecursively();
            QDir(listed).removeRecursively();
            fill(jobs, inListed);
            // The holds of the act itself: from the open of the folder it acts in
            // (a look-up of the path's spelling before it lists the folder too).
            bool acting = false;
            int holds = 0;
            bool stoodIn = false;
            files::testing::setFolderOpened(
                [&](const QString& folder, files::testing::FolderStep step) {
                    if (QDir::cleanPath(folder) != jobs)
                        return;
                    acting = acting || step == files::testing::FolderStep::Acting;
                    if (!acting || ++holds != at)
                        return;
                    ASSERT_TRUE(QDir().rename(jobs, listed));
                    fill(jobs, inStandIn);
                    stoodIn = true;
                });
            EXPECT_EQ(errorOf(a.act), 0);
            files::testing::clearFaults();
            if (!stoodIn) {
                EXPECT_GT(at, 2); // the act held its folder to open it and to list it
                EXPECT_EQ(filesOf(jobs), without(inListed, a.removed));
                break;
            }
            EXPECT_EQ(filesOf(listed), without(inListed, a.removed));
            EXPECT_EQ(filesOf(jobs), without(inStandIn, {})); // every one of its files
        }
    }
}

TEST_F(FileSystemTest, FileDateTime)
{
    const QDateTime stamp(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::UTC);
    QFile file(driveC + QStringLiteral("/DATA/Site1/MAIN.mdb"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(files::FileDateTime(QStringLiteral(R"(C:\DATA\SITE1\main.MDB)")).toUTC(), stamp);
    EXPECT_EQ(errorOf([] { files::FileDateTime(QStringLiteral(R"(C:\DATA\none.txt)")); }),
              files::FileNotFound);
    EXPECT_EQ(errorOf([] { files::FileDateTime(QStringLiteral(R"(C:\NONE\none.txt)")); }),
              files::PathNotFound);
}

} // namespace
