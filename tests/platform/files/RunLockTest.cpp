#include "platform/files/RunLock.h"

#include "FilesFixture.h"
#include "platform/files/FileSystemError.h"
#include "support/FolderMovedWhileOpen.h"
#include "support/StoppedProcess.h"

#include <QScopeGuard>
#include <csignal>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using files::RunLock;

namespace {

// Another process that takes a lock and holds it until it is killed (or until
// the test process goes, or its alarm rings, so that a failed test leaves no
// process behind). With `asOtherUser`, it is a process of kOtherUser (the test
// process must be the administrator).
class LockHolderProcess
{
public:
    explicit LockHolderProcess(const QString& path, bool asOtherUser = false)
    {
        int told[2], hold[2];
        if (::pipe(told) != 0 || ::pipe(hold) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::alarm(kChildSeconds);
            ::close(told[0]);
            ::close(hold[1]);
            char answer = '0';
            std::unique_ptr<RunLock> lock;
            if (asOtherUser && (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGroup) != 0 ||
                                ::setuid(kOtherUser) != 0))
                answer = 'U';
            else
                try {
                    lock = RunLock::tryLock(path);
                    answer = lock ? 'L' : 'R';
                } catch (const files::FileSystemError&) {
                    answer = 'E';
                }
            (void)!::write(told[1], &answer, 1);
            char none;
            (void)!::read(hold[0], &none, 1); // returns when the test process goes
            _exit(0);
        }
        ::close(told[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        if (m_pid > 0 && ::read(told[0], &m_answer, 1) != 1)
            m_answer = '?';
        ::close(told[0]);
    }

    ~LockHolderProcess() { kill(); }

    // 'L' locked, 'R' refused, 'E' an error, 'U' it could not become the other
    // user, '?' the process did not answer.
    char answer() const { return m_answer; }

    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        ::close(m_hold);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    char m_answer = '?';
};

// How long a process of another account may take at most: should the test never
// let it go on, the alarm ends it.
constexpr unsigned kAccountSeconds = 60;

// Becomes `user` of kOtherGroup under umask 077 (a clerk's closed umask), then
// tries the lock once and lets it go at once. Answers 'L' locked, 'R' refused as
// held by another, 'E' an error, 'U' it could not become the account.
char tryLockAs(uid_t user, const QString& path, const QString& guarded)
{
    const gid_t groups[] = {kOtherGroup};
    if (::setgroups(1, groups) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(user) != 0)
        return 'U';
    ::umask(077);
    try {
        return RunLock::tryLock(path, guarded) ? 'L' : 'R';
    } catch (const files::FileSystemError&) {
        return 'E';
    }
}

// A process of another account that tries the lock once (tryLockAs) and stops
// at its `at`-th hold of `folder` (the folder opened, its hidden file made, the
// file linked under its name) until it is let go on; its exit code is what it
// did.
class AccountStoppedAtAStep : public testsupport::StoppedProcess
{
public:
    AccountStoppedAtAStep(uid_t user, const QString& path, const QString& guarded,
                          const QString& folder, int at)
        : StoppedProcess(kAccountSeconds, [&](const Inside& child) {
              int holds = 0;
              files::testing::setFolderOpened([&](const QString& held, files::testing::FolderStep) {
                  if (QDir::cleanPath(held) == folder && ++holds == at)
                      child.stop();
              });
              return int(tryLockAs(user, path, guarded));
          })
    {
    }

    // What it did ('?': it did not end by itself).
    char finish()
    {
        const int code = StoppedProcess::finish();
        return code < 0 ? '?' : static_cast<char>(code);
    }
};

// tryLockAs in a process of its own; its answer ('?': it did not end by itself).
char tryLockInAProcessOf(uid_t user, const QString& path, const QString& guarded)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return '?';
    if (pid == 0) {
        ::alarm(kAccountSeconds);
        _exit(tryLockAs(user, path, guarded));
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return '?';
    return static_cast<char>(WEXITSTATUS(status));
}

class RunLockTest : public FilesFixture
{
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        touch(QStringLiteral("drive_c/DATA/INVOICE.LCK"), "");
    }
};

TEST_F(RunLockTest, OneHolderInThisProcessAtATime)
{
    std::unique_ptr<RunLock> first = RunLock::tryLock(QStringLiteral(R"(C:\DATA\INVOICE.LCK)"));
    ASSERT_TRUE(first);
    // Another spelling of the same file is the same lock.
    EXPECT_FALSE(RunLock::tryLock(QStringLiteral(R"(c:\data\invoice.lck)")));
    EXPECT_FALSE(RunLock::tryLock(driveC + QStringLiteral("/DATA/INVOICE.LCK")));
    // Another lock file is another lock.
    EXPECT_TRUE(RunLock::tryLock(QStringLiteral(R"(C:\DATA\OTHER.LCK)")));

    first.reset();
    std::unique_ptr<RunLock> again = RunLock::tryLock(QStringLiteral(R"(c:\data\invoice.lck)"));
    EXPECT_TRUE(again);
    // The files stay, under the spelling they were found or created with, and
    // nothing else: no temporary name of a new one.
    EXPECT_EQ(QDir(driveC + QStringLiteral("/DATA")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("INVOICE.LCK"), QStringLiteral("OTHER.LCK")}));
}

TEST_F(RunLockTest, AnotherProcessHoldsItUntilItIsKilled)
{
    const QString path = QStringLiteral(R"(C:\DATA\invoice.lck)");
    LockHolderProcess holder(path);
    ASSERT_EQ(holder.answer(), 'L');
    EXPECT_FALSE(RunLock::tryLock(path));
    holder.kill();
    EXPECT_TRUE(RunLock::tryLock(path));

    // And the other way round: this process's lock refuses the other process,
    // and a process forked while it is held does not keep it once it goes.
    std::unique_ptr<RunLock> mine = RunLock::tryLock(path);
    ASSERT_TRUE(mine);
    LockHolderProcess refused(path);
    EXPECT_EQ(refused.answer(), 'R');
    mine.reset();
    LockHolderProcess after(path);
    EXPECT_EQ(after.answer(), 'L');
    refused.kill();
}

// A folder shared by the accounts of a group: a lock file one account made
// (0644 under the usual umask) must lock for the others, who may only read
// it, and still refuse a second holder either way round.
TEST_F(RunLockTest, ALockFileTheUserMayOnlyReadStillLocks)
{
    const QString path = QStringLiteral(R"(C:\DATA\INVOICE.LCK)");
    const QString file = driveC + QStringLiteral("/DATA/INVOICE.LCK");
    // Read-only to every account; the administrator, whom the disk lets write
    // anything, tries it as another account.
    const bool otherUser = ::geteuid() == 0;
    for (const QString& folder : {root, driveC, driveC + QStringLiteral("/DATA")})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);

    LockHolderProcess holder(path, otherUser);
    ASSERT_EQ(holder.answer(), 'L');
    EXPECT_FALSE(RunLock::tryLock(path));
    holder.kill();

    std::unique_ptr<RunLock> mine = RunLock::tryLock(path);
    ASSERT_TRUE(mine);
    LockHolderProcess refused(path, otherUser);
    EXPECT_EQ(refused.answer(), 'R');
    mine.reset();
    LockHolderProcess after(path, otherUser);
    EXPECT_EQ(after.answer(), 'L');
    EXPECT_EQ(modeOf(file), 0444); // never made writable
}

// A new lock file serves whoever may use the file it guards: it takes that
// file's permission bits, not the creator's umask; with no such file, the
// folder's default. A lock file that exists keeps its own.
TEST_F(RunLockTest, ANewLockFileTakesThePermissionsOfTheFileItGuards)
{
    struct Case
    {
        const char* name;
        int guardedMode; // -1: no guarded file
        mode_t umask;
        int existingLock; // -1: none
        int expected;
    } cases[] = {
        {"group database", 0660, 022, -1, 0660},
        {"group and others may read", 0664, 022, -1, 0664},
        {"the owner's alone", 0600, 002, -1, 0600},
        {"no database, usual umask", -1, 022, -1, 0644},
        {"no database, group umask", -1, 002, -1, 0664},
        {"no database, closed umask", -1, 077, -1, 0600},
        {"an existing lock file", 0660, 022, 0644, 0644},
    };
    const QString guarded = QStringLiteral(R"(C:\DATA\ZULQOX.MDB)");
    const QString lock = QStringLiteral(R"(C:\DATA\ZULQOX.MDB-run)");
    const QString guardedFile = driveC + QStringLiteral("/DATA/ZULQOX.MDB");
    const QString lockFile = driveC + QStringLiteral("/DATA/ZULQOX.MDB-run");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(guardedFile);
        QFile::remove(lockFile);
        if (c.guardedMode >= 0) {
            touch(QStringLiteral("drive_c/DATA/zulqox.mdb")); // found in any spelling
            ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("/drive_c/DATA/zulqox.mdb"))
                                  .constData(),
                              static_cast<mode_t>(c.guardedMode)),
                      0);
        }
        if (c.existingLock >= 0) {
            touch(QStringLiteral("drive_c/DATA/ZULQOX.MDB-run"), "");
            ASSERT_EQ(::chmod(QFile::encodeName(lockFile).constData(),
                              static_cast<mode_t>(c.existingLock)),
                      0);
        }
        {
            ScopedUmask mask(c.umask);
            EXPECT_TRUE(RunLock::tryLock(lock, guarded));
        }
        EXPECT_EQ(modeOf(lockFile), c.expected);
        QFile::remove(root + QStringLiteral("/drive_c/DATA/zulqox.mdb"));
    }
    // Without a guarded file named, the folder's default.
    QFile::remove(lockFile);
    ScopedUmask mask(022);
    EXPECT_TRUE(RunLock::tryLock(lock));
    EXPECT_EQ(modeOf(lockFile), 0644);
}

// The folder renamed away at each step of making the lock file in turn (its
// open, the hidden file made, linked under its name) and back at the next
// step, or kept away to the end: every step is taken in the folder held, so
// the lock is taken, the lock file has the guarded file's bits, and no hidden
// file is left beside it.
TEST_F(RunLockTest, TheLockFileIsMadeInsideTheFolderItOpened)
{
    using Back = testsupport::FolderMovedWhileOpen::Back;
    // The guarded file in a folder of its own: every hold of DATA is the lock's.
    const QString data = driveC + QStringLiteral("/DATA");
    touch(QStringLiteral("drive_c/DB/ZULQOX.MDB"));
    ASSERT_EQ(
        ::chmod(QFile::encodeName(driveC + QStringLiteral("/DB/ZULQOX.MDB")).constData(), 0660), 0);
    for (const Back back : {Back::AtNextStep, Back::WhenPutBack}) {
        for (int at = 1;; ++at) {
            SCOPED_TRACE(QStringLiteral("%1, moved at step %2")
                             .arg(back == Back::AtNextStep ? "back at the next" : "kept away")
                             .arg(at)
                             .toStdString());
            QFile::remove(data + QStringLiteral("/RUN.LCK"));
            ScopedUmask mask(077);
            int moves = 0;
            {
                testsupport::FolderMovedWhileOpen moved(data, at, back);
                EXPECT_TRUE(RunLock::tryLock(QStringLiteral(R"(C:\DATA\RUN.LCK)"),
                                             QStringLiteral(R"(C:\DB\ZULQOX.MDB)")));
                moved.putBack();
                moves = moved.moves();
            }
            EXPECT_EQ(modeOf(data + QStringLiteral("/RUN.LCK")), 0660);
            EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                      (QStringList{QStringLiteral("INVOICE.LCK"), QStringLiteral("RUN.LCK")}));
            if (moves == 0) {
                EXPECT_GT(at, 3);
                break;
            }
        }
    }
}

// Two clerks of one group, both under umask 077, start a run at the same
// moment and find no lock file. The one that creates it must never leave it
// visible with its umask's bits (0600) before the database's (0660): the other
// would be refused with an error instead of finding the lock held or taking it.
// The second clerk tries at each step of the first's making of the file in
// turn; neither holds the lock at any of those steps, so both take it.
TEST_F(RunLockTest, TwoAccountsOfOneGroupCreatingItAtOnceNeverRefuseEachOther)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as two other accounts, which only the administrator can become";
    // A folder the two accounts can reach, shared by their group as an
    // administrator sets one up: the temporary root is the test process's own.
    const ReachableFolder reachable(QStringLiteral("tavrilo-lock"));
    ASSERT_FALSE(reachable.path().isEmpty());
    const QString shared = reachable.path();
    const QString folder = shared + QStringLiteral("/DATA");
    const QString database = folder + QStringLiteral("/ZULQOX.MDB");
    const QString lockFile = database + QStringLiteral("-run");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile f(database);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const auto& [path, mode] : {std::pair{folder, 02770}, std::pair{database, 0660}}) {
        const QByteArray native = QFile::encodeName(path);
        ASSERT_EQ(::chown(native.constData(), 0, kOtherGroup), 0);
        ASSERT_EQ(::chmod(native.constData(), static_cast<mode_t>(mode)), 0);
    }
    files::setDriveFolder(u'C', shared);
    const QString path = QStringLiteral(R"(C:\DATA\ZULQOX.MDB-run)");
    const QString guarded = QStringLiteral(R"(c:\data\zulqox.mdb)");
    if (tryLockInAProcessOf(kOtherUser, path, guarded) == 'U')
        GTEST_SKIP() << "this system lets no process become another account (uid " << kOtherUser
                     << ", " << kSecondUser << ", gid " << kOtherGroup << ")";

    for (int at = 1;; ++at) {
        SCOPED_TRACE("the other clerk tries at step " + std::to_string(at));
        QFile::remove(lockFile);
        AccountStoppedAtAStep first(kOtherUser, path, guarded, folder, at);
        if (!first.stopped()) {
            EXPECT_EQ(first.finish(), 'L');
            EXPECT_GT(at, 3) << "the lock file was made in fewer steps than it takes";
            break;
        }
        EXPECT_EQ(tryLockInAProcessOf(kSecondUser, path, guarded), 'L');
        EXPECT_EQ(first.finish(), 'L');
        EXPECT_EQ(modeOf(lockFile), 0660);
        // No temporary name of a creator is left beside them.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("ZULQOX.MDB"), QStringLiteral("ZULQOX.MDB-run")}));
        if (HasFailure())
            break;
    }
}

TEST_F(RunLockTest, RefusesPathsItCannotUse)
{
    struct Case
    {
        const char* path;
        int number;
    } cases[] = {
        {R"(C:\NOFOLDER\run.lck)", files::PathNotFound},
        {R"(C:\DATA\INVOICE.LCK\run.lck)", files::PathNotFound}, // the parent is a file
        {R"(C:\DATA)", files::PathFileAccessError},
        {R"(C:\DATA\dangling.lck)", files::PathFileAccessError}, // a link to nothing
        {R"(C:\DATA\a|b.lck)", files::BadFileName},
        {R"(E:\run.lck)", files::DeviceUnavailable},
    };
    ASSERT_EQ(
        ::symlink("nowhere",
                  QFile::encodeName(driveC + QStringLiteral("/DATA/dangling.lck")).constData()),
        0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(errorOf([&] { RunLock::tryLock(QString::fromUtf8(c.path)); }), c.number);
    }
}

} // namespace
