#include "platform/files/TextFile.h"

#include "FilesFixture.h"
#include "SmallDisk.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/Windows1252.h"
#include "support/FolderMovedWhileOpen.h"
#include "support/QtPrinters.h"
#include "support/StoppedProcess.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using files::TextWriter;

namespace {

class TextFileTest : public FilesFixture
{
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        touch(QStringLiteral("drive_c/DATA/INV1.txt"), "old contents\r\n");
    }

    QStringList filesIn(const QString& relative) const
    {
        return QDir(root + u'/' + relative).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST(Windows1252, EncodesEveryCharacterToOneByte)
{
    struct Case
    {
        const char16_t* text;
        QByteArray bytes;
    } cases[] = {
        {u"H1|A-1|", "H1|A-1|"},
        {u"é", "\xE9"},
        {u"€", "\x80"},
        {u"Œuvre – “x” ™", "\x8Cuvre \x96 \x93x\x94 \x99"},
        {u"ÀÿŸž", "\xC0\xFF\x9F\x9E"},
        {u"\u0081\u009D", "\x81\x9D"},  // undefined bytes round-trip as their controls
        {u"\u0080\u0100Ωж中", "?????"}, // none of these is in the code page
        {u"a😀b", "a?b"},                // one "?" for a character beyond 16 bits
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(files::toWindows1252(text), c.bytes);
    }
    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every.append(static_cast<char>(b));
    EXPECT_EQ(files::toWindows1252(files::fromWindows1252(every)), every);
    EXPECT_EQ(files::fromWindows1252("\x80\xE9\x85"), QStringLiteral("€é…"));
}

TEST_F(TextFileTest, WritesWindows1252WithCrLf)
{
    TextWriter writer(QStringLiteral(R"(c:\data\inv1.TXT)"));
    writer.writeLine(QStringLiteral("H1|Café|"));
    writer.write(QStringLiteral("T1|€"));
    writer.writeLine(QStringLiteral("|"));
    writer.writeLine();
    // Nothing reaches the target before close.
    EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")), "old contents\r\n");
    writer.close();
    writer.close();
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")), "H1|Caf\xE9|\r\nT1|\x80|\r\n\r\n");
    EXPECT_EQ(filesIn(QStringLiteral("drive_c/DATA")), QStringList{QStringLiteral("INV1.txt")});
    EXPECT_EQ(errorOf([&] { writer.writeLine(QStringLiteral("late")); }), files::BadFileName);
}

TEST_F(TextFileTest, NewFileTakesTheSpellingGiven)
{
    TextWriter writer(QStringLiteral(R"(C:\data\Inv2.txt)"));
    writer.writeLine(QStringLiteral("x"));
    writer.close();
    EXPECT_EQ(writer.nativePath(), driveC + QStringLiteral("/DATA/Inv2.txt"));
    EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/Inv2.txt")), "x\r\n");
}

TEST_F(TextFileTest, FailedWriteLeavesTheOldFileWhole)
{
    files::testing::setWriteFault(
        [](const QString& path) { return path.endsWith(QStringLiteral("/INV1.txt")); });
    TextWriter writer(QStringLiteral(R"(C:\DATA\INV1.TXT)"));
    EXPECT_EQ(errorOf([&] { writer.writeLine(QStringLiteral("H1|")); }), files::DeviceIoError);
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(errorOf([&] { writer.writeLine(QStringLiteral("T1|")); }), files::BadFileName);
    writer.close();
    EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")), "old contents\r\n");
    EXPECT_EQ(filesIn(QStringLiteral("drive_c/DATA")), QStringList{QStringLiteral("INV1.txt")});
}

TEST_F(TextFileTest, AFullDiskIs61AndAnyOtherWriteFailure57)
{
    struct Case
    {
        int error;
        int number;
    } cases[] = {{ENOSPC, files::DiskFull}, {EDQUOT, files::DiskFull}, {EIO, files::DeviceIoError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        files::testing::setWriteFault(
            [](const QString& path) { return path.endsWith(QStringLiteral("/INV1.txt")); });
        files::testing::setWriteFaultErrno(c.error);
        TextWriter writer(QStringLiteral(R"(C:\DATA\INV1.TXT)"));
        EXPECT_EQ(errorOf([&] { writer.writeLine(QStringLiteral("H1|")); }), c.number);
        files::testing::clearFaults();
        EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")), "old contents\r\n");
    }
}

// A disk that fills while the file is written, shown by a file-size limit in
// a child process: what a small file's last buffered write fails with must
// reach the caller before the file replaces the target.
TEST_F(TextFileTest, ADiskThatFillsLeavesTheOldFileWholeAndTheCallerKnows)
{
    struct Case
    {
        const char* name;
        int limit; // bytes the disk takes
        int lines; // of 10 bytes each
    } cases[] = {
        {"small file, nothing fits", 0, 5},
        {"small file, cut", 100, 50},
        {"large file, cut", 20000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        touch(QStringLiteral("drive_c/DATA/INV1.txt"), "old contents\r\n");
        testsupport::StoppedProcess writing(kChildSeconds, [&](const auto&) {
            std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG
            const rlimit limit{rlim_t(c.limit), rlim_t(c.limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            int code = 0;
            try {
                TextWriter writer(QStringLiteral(R"(C:\DATA\INV1.TXT)"));
                for (int i = 0; i < c.lines; ++i)
                    writer.writeLine(QStringLiteral("L1|%1|").arg(i, 2, 10, QLatin1Char('0')));
                writer.close();
            } catch (const files::FileSystemError& e) {
                code = e.number() == files::DeviceIoError || e.number() == files::DiskFull ? 1 : 2;
            }
            return code;
        });
        const int status = writing.wait();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << "0: reported success, 2: another error";
        EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")), "old contents\r\n");
        EXPECT_EQ(filesIn(QStringLiteral("drive_c/DATA")), QStringList{QStringLiteral("INV1.txt")});
    }
}

// A real disk that fills while the file is written: 8 KiB free beside an old
// file of 8 KiB. Whether the disk is found full at a write or only when the
// buffered tail goes out at the end, it is a full disk, and the old file
// stays whole.
TEST_F(TextFileTest, ADiskFoundFullAtAnyWriteIs61AndTheOldFileStaysWhole)
{
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("drive_c/SMALL")));
    const QByteArray old(8192, 'o');
    struct Case
    {
        const char* name;
        int lines; // of 12 bytes each
    } cases[] = {
        {"the buffered tail of a small file", 1000},
        {"a write of a large file", 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SmallDiskRun run = onSmallDisk(root + QStringLiteral("/drive_c/SMALL"), "16k", [&] {
            QFile oldFile(root + QStringLiteral("/drive_c/SMALL/INV1.txt"));
            if (!oldFile.open(QIODevice::WriteOnly) || oldFile.write(old) != old.size() ||
                !oldFile.flush())
                return QByteArray("the old file does not fit");
            oldFile.close();
            const int number = errorOf([&] {
                TextWriter writer(QStringLiteral(R"(C:\SMALL\inv1.TXT)"));
                for (int i = 0; i < c.lines; ++i)
                    writer.writeLine(QStringLiteral("L1|%1|").arg(i, 6, 10, QLatin1Char('0')));
                writer.close();
            });
            return QByteArray::number(number) + ' ' +
                   (contents(QStringLiteral("drive_c/SMALL/INV1.txt")) == old ? "whole"
                                                                              : "changed") +
                   ' ' + filesIn(QStringLiteral("drive_c/SMALL")).join(u',').toUtf8();
        });
        if (!run.skipReason.isEmpty())
            GTEST_SKIP() << "no small disk can be made here: " << run.skipReason.toStdString();
        EXPECT_EQ(run.answer, "61 whole INV1.txt");
    }
}

TEST_F(TextFileTest, UnclosedWriterLeavesTheOldFileWhole)
{
    {
        TextWriter writer(QStringLiteral(R"(C:\DATA\INV1.txt)"));
        writer.writeLine(QStringLiteral("half an invoice"));
    }
    EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")), "old contents\r\n");
    EXPECT_EQ(filesIn(QStringLiteral("drive_c/DATA")), QStringList{QStringLiteral("INV1.txt")});
}

// The steps of a file put in place inside a transaction: until keep(), the old
// file (or the absence of one) can come back whole.
TEST_F(TextFileTest, AFilePutInPlaceCanBeRestoredUntilItIsKept)
{
    struct Case
    {
        const char* name;
        const char* file;
        bool keep;
        QByteArray expected; // "" for no file
    } cases[] = {
        {"restored over an old file", "INV1.txt", false, "old contents\r\n"},
        {"kept over an old file", "INV1.txt", true, "new\r\n"},
        {"restored where there was none", "INV2.txt", false, ""},
        {"kept where there was none", "INV2.txt", true, "new\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        touch(QStringLiteral("drive_c/DATA/INV1.txt"), "old contents\r\n");
        QFile::remove(root + QStringLiteral("/drive_c/DATA/INV2.txt"));
        const QString relative = QStringLiteral("drive_c/DATA/") + QLatin1String(c.file);
        {
            TextWriter writer(QStringLiteral("C:\\DATA\\") + QLatin1String(c.file));
            writer.writeLine(QStringLiteral("new"));
            writer.finish();
            EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")), "old contents\r\n");
            EXPECT_EQ(errorOf([&] { writer.writeLine(QStringLiteral("late")); }),
                      files::BadFileName);
            writer.putInPlace();
            EXPECT_EQ(contents(relative), "new\r\n");
            if (c.keep)
                writer.keep();
            else
                writer.restore();
        }
        EXPECT_EQ(QFile::exists(root + u'/' + relative), !c.expected.isEmpty());
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(contents(relative), c.expected);
        }
        QStringList expectedFiles = {QStringLiteral("INV1.txt")};
        if (!c.expected.isEmpty() && QLatin1String(c.file) != QLatin1String("INV1.txt"))
            expectedFiles << QLatin1String(c.file);
        EXPECT_EQ(filesIn(QStringLiteral("drive_c/DATA")), expectedFiles);
    }
    // A writer that goes out of scope in place, undecided, puts the old file back.
    QFile::remove(root + QStringLiteral("/drive_c/DATA/INV2.txt"));
    {
        TextWriter writer(QStringLiteral(R"(C:\DATA\INV1.txt)"));
        writer.writeLine(QStringLiteral("new"));
        writer.finish();
        writer.putInPlace();
    }
    EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")), "old contents\r\n");
    EXPECT_EQ(filesIn(QStringLiteral("drive_c/DATA")), QStringList{QStringLiteral("INV1.txt")});
}

// What writers killed on the way leave beside the target goes before the next
// run writes, and nothing that only looks like it.
TEST_F(TextFileTest, RemovesTheLeftoversOfKilledWritersOfTheTargetAndNothingElse)
{
    // One run killed after its file was finished, one after it was put in place.
    for (const bool inPlace : {false, true}) {
        testsupport::StoppedProcess killed(kChildSeconds, [&](const auto&) {
            TextWriter writer(QStringLiteral(R"(C:\DATA\inv1.TXT)"));
            writer.writeLine(inPlace ? QStringLiteral("new") : QStringLiteral("unsent"));
            writer.finish();
            if (inPlace)
                writer.putInPlace();
            ::raise(SIGKILL);
            return 2;
        });
        ASSERT_TRUE(WIFSIGNALED(killed.wait()));
    }
    ASSERT_EQ(filesIn(QStringLiteral("drive_c/DATA")).size(), 3);

    // Leftovers in other spellings, and names that are not this target's leftovers.
    touch(QStringLiteral("drive_c/DATA/inv1.TXT.NEW~0A1B2C3D"));
    touch(QStringLiteral("drive_c/DATA/Inv1.txt.old~deadbeef"));
    QStringList kept = {
        QStringLiteral("INV1.txt.old"),           QStringLiteral("INV1.txt.old1"),
        QStringLiteral("INV1.txt.new~1234567"),   QStringLiteral("INV1.txt.new~123456789"),
        QStringLiteral("INV1.txt.new~1234567g"),  QStringLiteral("INV1.txt.bak~12345678"),
        QStringLiteral("INV1.txt.new12345678"),   QStringLiteral("INV2.txt.new~12345678"),
        QStringLiteral("INV12.txt.old~12345678"), QStringLiteral("INV1.txt2.new~12345678"),
        QStringLiteral("xINV1.txt.new~12345678"), QStringLiteral("INV1.txt.new~12345678.txt"),
    };
    for (const QString& name : kept)
        touch(QStringLiteral("drive_c/DATA/") + name);
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("drive_c/DATA/INV1.txt.old~00000000")));
    kept << QStringLiteral("INV1.txt"); // the target, as the killed run left it

    TextWriter::removeLeftovers(QStringLiteral(R"(c:\data\Inv1.Txt)"));
    QStringList left = filesIn(QStringLiteral("drive_c/DATA"));
    left.sort();
    kept.sort();
    EXPECT_EQ(left, kept);
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/drive_c/DATA/INV1.txt.old~00000000")).isDir());
    EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")), "new\r\n");
}

TEST_F(TextFileTest, LeftoversThatCannotBeRemovedDoNotStopTheCaller)
{
    touch(QStringLiteral("drive_c/DATA/INV1.txt.new~12345678"));
    const QString data = root + QStringLiteral("/drive_c/DATA");
    files::testing::setListFault([&](const QString& folder) { return folder == data ? EIO : 0; });
    EXPECT_NO_THROW(TextWriter::removeLeftovers(QStringLiteral(R"(C:\DATA\INV1.txt)")));
    files::testing::clearFaults();
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/INV1.txt.new~12345678")));
    // Paths no writer could use: the writer's open reports them.
    for (const char* path :
         {R"(C:\NOFOLDER\a.txt)", R"(E:\a.txt)", R"(C:\DATA\a|b.txt)", R"(C:\DATA\)"}) {
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(TextWriter::removeLeftovers(QString::fromUtf8(path)));
    }
    TextWriter::removeLeftovers(QStringLiteral(R"(C:\DATA\INV1.txt)"));
    EXPECT_EQ(filesIn(QStringLiteral("drive_c/DATA")), QStringList{QStringLiteral("INV1.txt")});
}

TEST(Windows1252, KnowsWhichCharactersHaveAForm)
{
    for (char32_t c : {U'\0', U'\t', U'\x1F', U'A', U'|', U'\x7F', U'\u00E9', U'\u20AC', U'\u0081'})
        EXPECT_TRUE(files::hasWindows1252Form(c)) << int(c);
    for (char32_t c : {U'\u0080', U'\u0141', U'\u4E2D', U'\U0001F600', char32_t(0xD800)})
        EXPECT_FALSE(files::hasWindows1252Form(c)) << int(c);
}

TEST_F(TextFileTest, RefusesTargetsItCannotWrite)
{
    struct Case
    {
        const char* path;
        int number;
    } cases[] = {
        {R"(C:\NOFOLDER\a.txt)", files::PathNotFound},
        {R"(C:\DATA\INV1.txt\a.txt)", files::PathNotFound}, // the parent is a file
        {R"(C:\DATA)", files::PathFileAccessError},
        {R"(C:\DATA\a|b.txt)", files::BadFileName},
        {R"(E:\a.txt)", files::DeviceUnavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(errorOf([&] { TextWriter writer(QString::fromUtf8(c.path)); }), c.number);
    }
}

// A file without write permission is protected (a sent invoice, say): the
// writer refuses it when it opens, before the caller writes a line (a run
// would otherwise bill its lines for nothing), even for the administrator,
// whom the disk itself would let replace it.
TEST_F(TextFileTest, RefusesAReadOnlyTargetWhenItOpensAndLeavesItAsItIs)
{
    const QString target = root + QStringLiteral("/drive_c/DATA/INV1.txt");
    struct Case
    {
        QFile::Permissions permissions;
        int number;
    } cases[] = {
        {QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, files::PathFileAccessError},
        {QFile::ReadOwner, files::PathFileAccessError},
        {QFile::ReadOwner | QFile::WriteOwner, 0},
        {QFile::ReadOwner | QFile::WriteGroup, ::geteuid() == 0 ? 0 : files::PathFileAccessError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.permissions));
        touch(QStringLiteral("drive_c/DATA/INV1.txt"), "old contents\r\n");
        ASSERT_TRUE(QFile::setPermissions(target, c.permissions));
        std::unique_ptr<TextWriter> writer;
        EXPECT_EQ(errorOf([&] {
                      writer = std::make_unique<TextWriter>(QStringLiteral(R"(c:\data\inv1.TXT)"));
                  }),
                  c.number);
        if (writer) {
            EXPECT_EQ(errorOf([&] {
                          writer->writeLine(QStringLiteral("new"));
                          writer->close();
                      }),
                      0);
        }
        EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")),
                  c.number ? QByteArray("old contents\r\n") : QByteArray("new\r\n"));
        EXPECT_EQ(filesIn(QStringLiteral("drive_c/DATA")), QStringList{QStringLiteral("INV1.txt")});
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// A file whose permission bits let someone write it, but not this account: its
// owner's bits when another account owns it, its group's when this account is
// of that group, the others' else. The writer refuses it (75) and leaves it as
// it is, though the folder would let this account replace it by a rename; a
// file this account may write is replaced. Played by a process of another
// account, as the administrator may write any file.
TEST_F(TextFileTest, AFileThisAccountMayNotWriteIsRefusedWhateverOthersMay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as another account, which only the administrator can become";
    // A folder shared by the account's group, as an administrator sets one up:
    // the temporary root is the test process's own.
    const ReachableFolder reachable(QStringLiteral("tavrilo-writer"));
    ASSERT_FALSE(reachable.path().isEmpty());
    const QString shared = reachable.path();
    const QString folder = shared + QStringLiteral("/DATA");
    const QString target = folder + QStringLiteral("/INV1.txt");
    const QByteArray nativeTarget = QFile::encodeName(target);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kOtherGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
    files::setDriveFolder(u'C', shared);

    constexpr int kNotBecome = 250, kOtherError = 251;
    struct Case
    {
        const char* label;
        mode_t mode;
        uid_t owner;
        gid_t group;
        int number;
    } cases[] = {
        {"its owner may", 0644, 0, 0, files::PathFileAccessError},
        {"its owner's group may", 0664, 0, 0, files::PathFileAccessError},
        {"this account's group may not, the others may", 0606, 0, kOtherGroup,
         files::PathFileAccessError},
        {"this account owns it and may not, its group may", 0464, kOtherUser, kOtherGroup,
         files::PathFileAccessError},
        {"anyone may", 0646, 0, 0, 0},
        {"this account's group may", 0660, 0, kOtherGroup, 0},
        {"this account owns it and may", 0600, kOtherUser, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        {
            QFile::remove(target);
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old contents\r\n");
        }
        ASSERT_EQ(::chown(nativeTarget.constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(nativeTarget.constData(), c.mode), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(kChildSeconds);
            if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 ||
                ::setuid(kOtherUser) != 0)
                _exit(kNotBecome);
            try {
                _exit(errorOf([] {
                    TextWriter writer(QStringLiteral(R"(C:\DATA\INV1.txt)"));
                    writer.writeLine(QStringLiteral("new"));
                    writer.close();
                }));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "the writer as another account: %s\n", e.what());
                _exit(kOtherError);
            } catch (...) {
                std::fprintf(stderr, "the writer as another account: an unknown exception\n");
                _exit(kOtherError);
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kNotBecome)
            GTEST_SKIP() << "this system lets no process become another account (uid " << kOtherUser
                         << ", gid " << kOtherGroup << ")";
        EXPECT_EQ(WEXITSTATUS(status), c.number);
        QFile written(target);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(),
                  c.number ? QByteArray("old contents\r\n") : QByteArray("new\r\n"));
        if (c.number) {
            EXPECT_EQ(modeOf(target), int(c.mode));
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("INV1.txt")});
    }
}

// A folder shared by the accounts of a group: a file a run replaces keeps the
// permission bits it had (the group may still replace it), whatever this
// account's umask; a new file takes the folder's default.
TEST_F(TextFileTest, AReplacedFileKeepsItsPermissionsAndANewOneTakesTheFoldersDefault)
{
    const QString target = root + QStringLiteral("/drive_c/DATA/INV1.txt");
    struct Case
    {
        int oldMode; // -1: no file
        mode_t umask;
        int expected;
    } cases[] = {
        {0664, 022, 0664}, {0660, 022, 0660}, {0600, 002, 0600}, {0640, 077, 0640},
        {-1, 022, 0644},   {-1, 002, 0664},   {-1, 077, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("old %1, umask %2")
                         .arg(c.oldMode, 0, 8)
                         .arg(c.umask, 0, 8)
                         .toStdString());
        QFile::remove(target);
        if (c.oldMode >= 0) {
            touch(QStringLiteral("drive_c/DATA/INV1.txt"), "old contents\r\n");
            ASSERT_EQ(
                ::chmod(QFile::encodeName(target).constData(), static_cast<mode_t>(c.oldMode)), 0);
        }
        {
            ScopedUmask mask(c.umask);
            TextWriter writer(QStringLiteral(R"(C:\DATA\INV1.txt)"));
            writer.writeLine(QStringLiteral("new"));
            writer.close();
        }
        EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")), "new\r\n");
        EXPECT_EQ(modeOf(target), c.expected);
    }
}

// The folder renamed away while a file is put in place, and back only after
// the caller decided: the old file was seen in the folder that was open, kept
// aside and gives the new one its permission bits, and it comes back on
// restore() and goes on keep() in that same folder, leaving nothing beside
// the target.
TEST_F(TextFileTest, AFolderMovedAwayWhileAFileIsPutInPlaceStillKeepsTheOldFile)
{
    const QString target = root + QStringLiteral("/drive_c/DATA/INV1.txt");
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "restored");
        touch(QStringLiteral("drive_c/DATA/INV1.txt"), "old contents\r\n");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0664), 0);
        ScopedUmask mask(077);
        TextWriter writer(QStringLiteral(R"(C:\DATA\INV1.txt)"));
        writer.writeLine(QStringLiteral("new"));
        writer.finish();
        {
            testsupport::FolderMovedWhileOpen moved(driveC + QStringLiteral("/DATA"));
            writer.putInPlace();
            EXPECT_EQ(moved.moves(), 1);
            if (keep)
                writer.keep();
            else
                writer.restore();
        }
        EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")),
                  keep ? QByteArray("new\r\n") : QByteArray("old contents\r\n"));
        EXPECT_EQ(modeOf(target), 0664);
        EXPECT_EQ(filesIn(QStringLiteral("drive_c/DATA")), QStringList{QStringLiteral("INV1.txt")});
    }
}

// The folder renamed away at each step of the writer in turn (its open, the
// unfinished copy made, the file put in place, the old one removed or brought
// back) and back at the next step, or kept away to the end: every step is
// taken in the folder the writer opened, so the outcome is the one without
// the move, the old file keeps its permission bits, and nothing is left
// beside the target.
TEST_F(TextFileTest, TheWriterTakesEveryStepInsideTheFolderItOpened)
{
    using Back = testsupport::FolderMovedWhileOpen::Back;
    enum class Ending { Kept, Restored, Dropped };
    const QString target = root + QStringLiteral("/drive_c/DATA/INV1.txt");
    for (const Ending ending : {Ending::Kept, Ending::Restored, Ending::Dropped}) {
        for (const Back back : {Back::AtNextStep, Back::WhenPutBack}) {
            for (int at = 1;; ++at) {
                SCOPED_TRACE(QStringLiteral("ending %1, %2, moved at step %3")
                                 .arg(int(ending))
                                 .arg(back == Back::AtNextStep ? "back at the next" : "kept away")
                                 .arg(at)
                                 .toStdString());
                touch(QStringLiteral("drive_c/DATA/INV1.txt"), "old contents\r\n");
                ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0664), 0);
                ScopedUmask mask(077);
                int moves = 0;
                {
                    testsupport::FolderMovedWhileOpen moved(driveC + QStringLiteral("/DATA"), at,
                                                            back);
                    EXPECT_EQ(errorOf([&] {
                                  TextWriter writer(QStringLiteral(R"(c:\data\inv1.TXT)"));
                                  writer.writeLine(QStringLiteral("new"));
                                  writer.finish();
                                  if (ending == Ending::Dropped)
                                      return;
                                  writer.putInPlace();
                                  if (ending == Ending::Kept)
                                      writer.keep();
                                  else
                                      writer.restore();
                              }),
                              0);
                    moved.putBack();
                    moves = moved.moves();
                }
                EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")),
                          ending == Ending::Kept ? QByteArray("new\r\n")
                                                 : QByteArray("old contents\r\n"));
                EXPECT_EQ(modeOf(target), 0664);
                EXPECT_EQ(filesIn(QStringLiteral("drive_c/DATA")),
                          QStringList{QStringLiteral("INV1.txt")});
                if (moves == 0) {
                    EXPECT_GT(at, 3); // the writer held its folder at every step
                    break;
                }
            }
        }
    }
}

// A read-only file is judged in the folder the writer holds, when it opens
// and again when it puts its file in place: never replaced because its folder
// was away at the moment it was judged (moved at any step of the writer's, and
// back at the next or not), nor because it was made read-only after the writer
// opened, nor when the disk cannot tell what it is then (75 each time, the file
// as it was, nothing left beside it). FileCopy onto it the same.
TEST_F(TextFileTest, AReadOnlyTargetIsJudgedInTheFolderItWouldBeReplacedIn)
{
    using Back = testsupport::FolderMovedWhileOpen::Back;
    const QString target = root + QStringLiteral("/drive_c/DATA/INV1.txt");
    const QString data = driveC + QStringLiteral("/DATA");
    touch(QStringLiteral("drive_c/SRC/new.txt"), "new\r\n");
    const auto writeIt = [] {
        TextWriter writer(QStringLiteral(R"(C:\DATA\INV1.txt)"));
        writer.writeLine(QStringLiteral("new"));
        writer.close();
    };
    const auto copyIt = [] {
        files::FileCopy(QStringLiteral(R"(C:\SRC\new.txt)"), QStringLiteral(R"(C:\DATA\inv1.txt)"));
    };
    const auto expectUnchanged = [&](int mode) {
        EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/INV1.txt")), "old contents\r\n");
        EXPECT_EQ(modeOf(target), mode);
        EXPECT_EQ(filesIn(QStringLiteral("drive_c/DATA")), QStringList{QStringLiteral("INV1.txt")});
    };
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    for (const Back back : {Back::AtNextStep, Back::WhenPutBack}) {
        SCOPED_TRACE(back == Back::AtNextStep ? "back at the next step" : "kept away");
        for (const auto& [label, act] :
             {std::pair<const char*, std::function<void()>>{"writer", writeIt},
              {"FileCopy", copyIt}}) {
            SCOPED_TRACE(label);
            for (int at = 1;; ++at) {
                SCOPED_TRACE("moved at step " + std::to_string(at));
                testsupport::FolderMovedWhileOpen moved(data, at, back);
                const int error = errorOf(act);
                moved.putBack();
                expectUnchanged(0444);
                if (moved.moves() == 0) {
                    EXPECT_GT(at, 1) << "it never held the folder";
                    break;
                }
                EXPECT_EQ(error, files::PathFileAccessError);
            }
        }
    }
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);

    // Made read-only, or beyond telling, once the writer has opened.
    struct Case
    {
        const char* label;
        int examineFault; // errno of the target's examination when it is put in place
        Back back;
    } cases[] = {
        {"made read-only", 0, Back::AtNextStep},
        {"made read-only, the folder away", 0, Back::WhenPutBack},
        {"an I/O error", EIO, Back::AtNextStep},
        {"refused", EACCES, Back::WhenPutBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TextWriter writer(QStringLiteral(R"(C:\DATA\INV1.txt)"));
        writer.writeLine(QStringLiteral("new"));
        writer.finish();
        if (c.examineFault == 0) {
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
        }
        {
            testsupport::FolderMovedWhileOpen moved(data, 1, c.back);
            if (c.examineFault)
                files::testing::setExamineFault(
                    [&](const QString& path) { return path == target ? c.examineFault : 0; });
            EXPECT_EQ(errorOf([&] { writer.putInPlace(); }), files::PathFileAccessError);
        }
        expectUnchanged(c.examineFault ? 0644 : 0444);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    }
}

// A data folder that is not there is 76 ("Path not found") when the writer
// opens, and when it puts its file in place into the folder it opened, which
// was removed meanwhile.
TEST_F(TextFileTest, ADataFolderNotThereIs76)
{
    EXPECT_EQ(errorOf([] { TextWriter writer(QStringLiteral(R"(C:\GONE\INV1.txt)")); }),
              files::PathNotFound);
    TextWriter writer(QStringLiteral(R"(C:\DATA\INV1.txt)"));
    writer.writeLine(QStringLiteral("new"));
    writer.finish();
    ASSERT_TRUE(QDir(driveC + QStringLiteral("/DATA")).removeRecursively());
    EXPECT_EQ(errorOf([&] { writer.putInPlace(); }), files::PathNotFound);
}

// A file read in a folder renamed away and back while it is looked up is
// read, never "File not found".
TEST_F(TextFileTest, AFileReadInAFolderMovedWhileItIsLookedUpIsRead)
{
    touch(QStringLiteral("drive_c/DATA/read.txt"), "a\r\nb\r\n");
    testsupport::FolderMovedWhileOpen moved(driveC + QStringLiteral("/DATA"));
    EXPECT_EQ(files::readTextLines(QStringLiteral(R"(c:\data\READ.TXT)")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(moved.moves(), 1);
}

TEST_F(TextFileTest, ReadsLines)
{
    struct Case
    {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"H1|Caf\xE9|\r\nT1|\x80|\r\n", {QStringLiteral("H1|Café|"), QStringLiteral("T1|€|")}},
        {"a\nb\rc", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"a\r\n\r\nb\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        touch(QStringLiteral("drive_c/DATA/read.txt"), c.bytes);
        EXPECT_EQ(files::readTextLines(QStringLiteral(R"(c:\data\READ.TXT)")), c.lines);
    }
    EXPECT_EQ(errorOf([] { files::readTextLines(QStringLiteral(R"(C:\DATA\none.txt)")); }),
              files::FileNotFound);
    EXPECT_EQ(errorOf([] { files::readTextLines(QStringLiteral(R"(C:\NONE\a.txt)")); }),
              files::PathNotFound);
    EXPECT_EQ(errorOf([] { files::readTextLines(QStringLiteral(R"(C:\DATA)")); }),
              files::PathFileAccessError);
}

} // namespace
