#include "platform/files/FolderLock.h"

#include "FilesFixture.h"
#include "platform/files/HeldFolder.h"
#include "support/QtPrinters.h"
#include "support/StoppedProcess.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <memory>
#include <optional>
#include <ostream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using files::FolderLock;
using files::HeldFolder;
using files::testing::FolderStep;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const QString kLockName = QStringLiteral("zulqox.mdb.lock");

// A file on the disk as itself, whatever its name: {} when the name is missing.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

void PrintTo(const FileIdentity& file, std::ostream* os)
{
    *os << "{device " << file.device << ", inode " << file.inode << "}";
}

// The file a name names, the name itself when it is a link.
FileIdentity identityOf(const QString& nativePath)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(nativePath).constData(), &info) != 0)
        return {};
    return {info.st_dev, info.st_ino};
}

// Takes the lock in a process of its own without waiting, and lets it go at
// once: 0 when it was taken, else its error().
int takeInAnotherProcess(const QString& folder)
{
    testsupport::StoppedProcess other(kChildSeconds, [&](const auto&) {
        files::testing::clearFaults();
        const HeldFolder held(folder);
        const FolderLock lock(held, kLockName, 0ms);
        return lock.isHeld() ? 0 : lock.error();
    });
    return other.finish();
}

// Another process that takes the lock without waiting and stops, holding it;
// let go on, it lets the lock go and stops again, until it is let go for
// good. Its exit code: 0, or the error() of a lock it could not take.
class HolderProcess : public testsupport::StoppedProcess
{
public:
    explicit HolderProcess(const QString& folder)
        : StoppedProcess(kChildSeconds, [&](const Inside& child) {
              files::testing::clearFaults();
              const HeldFolder held(folder);
              {
                  const FolderLock lock(held, kLockName, 0ms);
                  if (!lock.isHeld())
                      return lock.error();
                  child.stop();
              }
              child.stop();
              return 0;
          })
    {
    }

    // Lets it go on from holding the lock, and waits until it has let it go.
    bool letGo()
    {
        tell('g');
        return hear() == 'G' && hear() == 'S';
    }
};

class FolderLockTest : public FilesFixture
{
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        folder = driveC + QStringLiteral("/DATA");
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QString lockFile() const { return folder + u'/' + kLockName; }

    // Every name the folder holds, hidden ones and links to nothing too.
    QStringList names() const
    {
        QStringList all = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot);
        all.sort();
        return all;
    }

    // Counts the times a lock is about to wait (in `waits`), and does
    // `meanwhile` there.
    void onWaiting(std::function<void()> meanwhile = {})
    {
        waits = 0;
        files::testing::setFolderOpened(
            [this, meanwhile = std::move(meanwhile)](const QString&, FolderStep step) {
                if (step != FolderStep::Waiting)
                    return;
                ++waits;
                if (meanwhile)
                    meanwhile();
            });
    }

    QString folder;
    int waits = 0;
};

// A free lock is taken at once, whether or not a holder left its file: the
// file is there while the lock is held (the one left, when there was one) and
// gone once its holder lets go, and nothing else in the folder is touched.
TEST_F(FolderLockTest, AFreeLockIsTakenAtOnceAndItsFileGoesWithItsHolder)
{
    touch(QStringLiteral("drive_c/DATA/ZULQOX.MDB"), "database");
    touch(QStringLiteral("drive_c/DATA/.zulqox.mdb.create~0badf00d"), "image");
    touch(QStringLiteral("drive_c/DATA/other.mdb.lock"), "");
    const QStringList others = names();
    struct Case
    {
        const char* label;
        std::function<void()> leave;
    } cases[] = {
        {"no lock file", [] {}},
        {"one left by a holder killed while it held it",
         [&] {
             HolderProcess holder(folder);
             ASSERT_TRUE(holder.stopped());
             holder.kill();
             ASSERT_TRUE(WIFSIGNALED(holder.wait()));
             ASSERT_TRUE(QFile::exists(lockFile()));
         }},
        {"one never removed, read-only to all",
         [&] {
             touch(QStringLiteral("drive_c/DATA/") + kLockName, "");
             ASSERT_EQ(::chmod(QFile::encodeName(lockFile()).constData(), 0444), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(lockFile());
        c.leave();
        const FileIdentity left = identityOf(lockFile());
        onWaiting();
        {
            const HeldFolder held(folder);
            const FolderLock lock(held, kLockName, 10s);
            EXPECT_TRUE(lock.isHeld());
            EXPECT_EQ(lock.error(), 0);
            EXPECT_EQ(waits, 0);
            EXPECT_TRUE(QFileInfo(lockFile()).isFile());
            if (left != FileIdentity{}) {
                EXPECT_EQ(identityOf(lockFile()), left);
            }
            EXPECT_EQ(takeInAnotherProcess(folder), EWOULDBLOCK);
        }
        EXPECT_EQ(names(), others);
        EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/ZULQOX.MDB")), "database");
        EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/.zulqox.mdb.create~0badf00d")), "image");
    }
}

// Another process holds the lock: a taker is told Waiting once, just before
// it waits, and what it ends with depends on what happens meanwhile. Taken,
// it holds the file the name names then (its holder's own when that holder
// was killed, a new one when it let go), which no other process can take;
// refused, it holds nothing and leaves the file whoever holds it has.
TEST_F(FolderLockTest, ATakerWaitsForTheProcessThatHoldsIt)
{
    enum class Meanwhile { Nothing, HolderLetsGo, HolderLetsGoAsTheWaitEnds, ThirdTakesIt, Killed };
    struct Case
    {
        const char* label;
        Meanwhile meanwhile;
        std::chrono::milliseconds wait;
        bool held;
    } cases[] = {
        {"the holder keeps it", Meanwhile::Nothing, 300ms, false},
        {"the holder lets go", Meanwhile::HolderLetsGo, 10s, true},
        // The lock is free, though the time is up, when the taker comes to
        // lock the file the holder removed: a lock let go was not held all
        // that time.
        {"the holder lets go as the wait ends", Meanwhile::HolderLetsGoAsTheWaitEnds, 200ms, true},
        {"the holder lets go and a third process takes it", Meanwhile::ThirdTakesIt, 300ms, false},
        {"the holder is killed", Meanwhile::Killed, 10s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(lockFile());
        HolderProcess holder(folder);
        ASSERT_TRUE(holder.stopped());
        // Kept open, so that no file made later can take its number.
        const files::Handle holders(
            ::open(QFile::encodeName(lockFile()).constData(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(holders.isOpen());
        const FileIdentity holdersFile = identityOf(lockFile());
        std::optional<HolderProcess> third;
        FileIdentity thirdsFile;
        onWaiting([&] {
            const Clock::time_point told = Clock::now();
            switch (c.meanwhile) {
            case Meanwhile::Nothing:
                break;
            case Meanwhile::HolderLetsGo:
                EXPECT_TRUE(holder.letGo());
                break;
            case Meanwhile::HolderLetsGoAsTheWaitEnds:
                EXPECT_TRUE(holder.letGo());
                // Not to make an overlap: the taker is told before it waits,
                // so the wait it was given is over once this returns.
                std::this_thread::sleep_until(told + c.wait);
                break;
            case Meanwhile::ThirdTakesIt:
                EXPECT_TRUE(holder.letGo());
                third.emplace(folder);
                EXPECT_TRUE(third->stopped());
                thirdsFile = identityOf(lockFile());
                EXPECT_NE(thirdsFile, holdersFile);
                break;
            case Meanwhile::Killed:
                holder.kill();
                EXPECT_TRUE(WIFSIGNALED(holder.wait()));
                break;
            }
        });
        const HeldFolder held(folder);
        const Clock::time_point start = Clock::now();
        auto lock = std::make_unique<FolderLock>(held, kLockName, c.wait);
        const Clock::duration waited = Clock::now() - start;
        files::testing::setFolderOpened({});
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(lock->isHeld(), c.held);
        if (!c.held) {
            EXPECT_EQ(lock->error(), EWOULDBLOCK);
            EXPECT_GE(waited, c.wait);
            EXPECT_LT(waited, c.wait + 10s);
            lock.reset();
            EXPECT_EQ(identityOf(lockFile()), third ? thirdsFile : holdersFile);
            EXPECT_EQ(takeInAnotherProcess(folder), EWOULDBLOCK);
            continue;
        }
        EXPECT_EQ(lock->error(), 0);
        const FileIdentity named = identityOf(lockFile());
        EXPECT_NE(named, FileIdentity{});
        if (c.meanwhile == Meanwhile::Killed) {
            EXPECT_EQ(named, holdersFile);
        } else {
            EXPECT_NE(named, holdersFile);
        }
        EXPECT_EQ(takeInAnotherProcess(folder), EWOULDBLOCK);
        lock.reset();
        EXPECT_EQ(identityOf(lockFile()), FileIdentity{});
        EXPECT_EQ(takeInAnotherProcess(folder), 0);
    }
}

// A process forked while the lock is held shares its open file: the lock is
// still let go when its holder goes, not when that process ends, or a taker
// waiting on that file would wait for it in vain.
TEST_F(FolderLockTest, ItIsLetGoWhileAProcessForkedAsItWasHeldStillRuns)
{
    const HeldFolder held(folder);
    auto mine = std::make_unique<FolderLock>(held, kLockName, 0ms);
    ASSERT_TRUE(mine->isHeld());
    testsupport::StoppedProcess forked(kChildSeconds, [](const auto& child) {
        child.stop();
        return 0;
    });
    ASSERT_TRUE(forked.stopped());
    onWaiting([&] { mine.reset(); });
    {
        const FolderLock next(held, kLockName, 5s);
        EXPECT_EQ(waits, 1);
        EXPECT_TRUE(next.isHeld());
        EXPECT_TRUE(forked.stillStopped());
    }
    EXPECT_EQ(forked.finish(), 0);
    EXPECT_FALSE(QFile::exists(lockFile()));
}

// flock's locks of two open files conflict within one process too: two locks
// of one name in this process exclude each other as two processes would,
// through one held folder or through two of the same folder.
TEST_F(FolderLockTest, TwoLocksOfOneNameInOneProcessExcludeEachOther)
{
    const HeldFolder held(folder);
    const HeldFolder again(folder);
    auto first = std::make_unique<FolderLock>(held, kLockName, 0ms);
    ASSERT_TRUE(first->isHeld());
    for (const HeldFolder* through : {&held, &again}) {
        onWaiting();
        const Clock::time_point start = Clock::now();
        const FolderLock second(*through, kLockName, 100ms);
        EXPECT_FALSE(second.isHeld());
        EXPECT_EQ(second.error(), EWOULDBLOCK);
        EXPECT_GE(Clock::now() - start, 100ms);
        EXPECT_EQ(waits, 1);
    }
    EXPECT_TRUE(QFile::exists(lockFile()));
    {
        // Another name is another lock.
        const FolderLock other(held, QStringLiteral("other.mdb.lock"), 0ms);
        EXPECT_TRUE(other.isHeld());
    }

    onWaiting([&] { first.reset(); });
    {
        const FolderLock second(again, kLockName, 10s);
        EXPECT_EQ(waits, 1);
        EXPECT_TRUE(second.isHeld());
        const FolderLock third(held, kLockName, 0ms);
        EXPECT_FALSE(third.isHeld());
        EXPECT_EQ(third.error(), EWOULDBLOCK);
        EXPECT_EQ(takeInAnotherProcess(folder), EWOULDBLOCK);
    }
    EXPECT_EQ(names(), QStringList());
}

// A lock name that is not a plain file is never followed or locked, however
// long the taker would wait: neither a link (to a file, to nothing, to a
// folder), a folder nor a named pipe. Nothing it names is locked or made, and the folder is
// left as it was.
TEST_F(FolderLockTest, ANameThatIsNoPlainFileIsNeverFollowedOrLocked)
{
    touch(QStringLiteral("drive_c/DATA/TARGET"), "target");
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("SUB")));
    const QByteArray name = QFile::encodeName(lockFile());
    struct Case
    {
        const char* label;
        std::function<void()> make;
        QString named; // what the name leads to, when it is there
        int error;     // 0: whichever errno
    } cases[] = {
        {"a link to a file", [&] { ASSERT_EQ(::symlink("TARGET", name.constData()), 0); },
         QStringLiteral("TARGET"), ELOOP},
        {"a link to nothing", [&] { ASSERT_EQ(::symlink("NEW", name.constData()), 0); }, QString(),
         ELOOP},
        {"a link to a folder", [&] { ASSERT_EQ(::symlink("SUB", name.constData()), 0); },
         QStringLiteral("SUB"), ELOOP},
        {"a folder", [&] { ASSERT_EQ(::mkdir(name.constData(), 0755), 0); }, kLockName, EISDIR},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0644), 0); }, QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.make();
        const QStringList before = names();
        const Clock::time_point start = Clock::now();
        {
            const HeldFolder held(folder);
            const FolderLock lock(held, kLockName, 10s);
            EXPECT_FALSE(lock.isHeld());
            if (c.error) {
                EXPECT_EQ(lock.error(), c.error);
            } else {
                EXPECT_NE(lock.error(), 0);
            }
            EXPECT_LT(Clock::now() - start, 5s);
            if (!c.named.isEmpty()) {
                const files::Handle named(::open(
                    QFile::encodeName(folder + u'/' + c.named).constData(), O_RDONLY | O_CLOEXEC));
                ASSERT_TRUE(named.isOpen());
                EXPECT_EQ(::flock(named.get(), LOCK_EX | LOCK_NB), 0);
            }
        }
        EXPECT_EQ(names(), before);
        EXPECT_EQ(contents(QStringLiteral("drive_c/DATA/TARGET")), "target");
        ASSERT_EQ(::remove(name.constData()), 0);
    }
}

// A folder removed since it was opened takes no new lock file: its errno.
TEST_F(FolderLockTest, AFolderRemovedSinceItWasOpenedGivesItsErrno)
{
    const QString gone = folder + QStringLiteral("/GONE");
    ASSERT_TRUE(QDir().mkpath(gone));
    const HeldFolder held(gone);
    ASSERT_TRUE(held.isOpen());
    ASSERT_TRUE(QDir(folder).rmdir(QStringLiteral("GONE")));
    const FolderLock lock(held, kLockName, 1s);
    EXPECT_FALSE(lock.isHeld());
    EXPECT_EQ(lock.error(), ENOENT);
}

// A folder shared by the accounts of a group, as the second account sees it:
// a lock needs only read access to a lock file another account left, and
// making one needs a folder it may write; what it may not do is the errno,
// never a lock held. A lock file it may not remove stays, and harms nothing.
TEST_F(FolderLockTest, AnotherAccountTakesWhatItMayReadAndIsToldWhyNotOtherwise)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as another account, which only the administrator can become";
    // A folder the other account can reach: the temporary root is this
    // process's own.
    const ReachableFolder reachable(QStringLiteral("tavrilo-folderlock"));
    ASSERT_FALSE(reachable.path().isEmpty());
    const QString shared = reachable.path();
    const QString data = shared + QStringLiteral("/DATA");
    const QString file = data + u'/' + kLockName;
    ASSERT_TRUE(QDir().mkpath(data));

    constexpr int kNotBecome = 250;
    struct Case
    {
        const char* label;
        mode_t folderMode;
        gid_t folderGroup;
        int lockMode; // -1: no lock file
        int error;    // 0: held
        bool stays;
    } cases[] = {
        {"a folder it may not write, and no lock file", 0755, 0, -1, EACCES, false},
        {"a folder it may not write, and a lock file it may read", 0755, 0, 0644, 0, true},
        {"a folder its group may write, and a lock file it may read", 02770, kOtherGroup, 0644, 0,
         false},
        {"a folder its group may write, and no lock file", 02770, kOtherGroup, -1, 0, false},
        {"a folder its group may write, and a lock file it may not read", 02770, kOtherGroup, 0600,
         EACCES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(file);
        ASSERT_EQ(::chown(QFile::encodeName(data).constData(), 0, c.folderGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), c.folderMode), 0);
        if (c.lockMode >= 0) {
            QFile made(file);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.close();
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.lockMode)), 0);
        }
        const FileIdentity left = identityOf(file);
        testsupport::StoppedProcess other(kChildSeconds, [&](const auto& child) {
            files::testing::clearFaults();
            const gid_t groups[] = {kOtherGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(kOtherGroup) != 0 ||
                ::setuid(kOtherUser) != 0)
                return kNotBecome;
            const HeldFolder held(data);
            const FolderLock lock(held, kLockName, 0ms);
            if (!lock.isHeld())
                return lock.error();
            child.stop();
            return 0;
        });
        if (other.stopped()) {
            // Held by the other account: no one else takes it meanwhile.
            EXPECT_TRUE(QFileInfo(file).isFile());
            if (left != FileIdentity{}) {
                EXPECT_EQ(identityOf(file), left);
            }
            EXPECT_EQ(takeInAnotherProcess(data), EWOULDBLOCK);
        }
        const int code = other.finish();
        if (code == kNotBecome)
            GTEST_SKIP() << "this system lets no process become another account (uid " << kOtherUser
                         << ", gid " << kOtherGroup << ")";
        EXPECT_EQ(code, c.error);
        EXPECT_EQ(QFileInfo::exists(file), c.stays);
        if (c.stays) {
            EXPECT_EQ(identityOf(file), left);
            EXPECT_EQ(modeOf(file), c.lockMode);
        }
        EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                       QDir::NoDotAndDotDot),
                  c.stays ? QStringList{kLockName} : QStringList());
    }
}

// Two accounts of one group, both under umask 077, take the lock at the same
// moment and find no lock file. The one that makes it never shows it with its
// umask's bits (0600): the other, trying at each step of that making in turn,
// takes the lock or finds it held, and is never refused it. Each finds the
// file it holds readable by all (0644), and no temporary name is left.
TEST_F(FolderLockTest, TwoAccountsMakingItAtOnceNeverRefuseEachOther)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as two other accounts, which only the administrator can become";
    const ReachableFolder reachable(QStringLiteral("tavrilo-folderlock"));
    ASSERT_FALSE(reachable.path().isEmpty());
    const QString data = reachable.path() + QStringLiteral("/DATA");
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(::chown(QFile::encodeName(data).constData(), 0, kOtherGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 02770), 0);
    const QString file = data + u'/' + kLockName;

    constexpr int kNotBecome = 250;
    constexpr int kOtherMode = 251;
    // Takes the lock as `user` under umask 077 (stopped at the `at`th hold of
    // the folder, when given), holds it until let go: 0 or its error().
    const auto takeAs = [&](uid_t user, int at) {
        return [=](const testsupport::StoppedProcess::Inside& child) {
            files::testing::clearFaults();
            const gid_t groups[] = {kOtherGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(user) != 0)
                return kNotBecome;
            ::umask(077);
            int holds = 0;
            files::testing::setFolderOpened([&](const QString&, FolderStep) {
                if (++holds == at)
                    child.stop();
            });
            const HeldFolder held(data);
            const FolderLock lock(held, kLockName, 0ms);
            if (!lock.isHeld())
                return lock.error();
            // The file held is one every account of the group may read.
            return modeOf(file) == 0644 ? 0 : kOtherMode;
        };
    };
    for (int at = 2;; ++at) {
        SCOPED_TRACE("the other account tries at hold " + std::to_string(at));
        QFile::remove(file);
        testsupport::StoppedProcess first(kChildSeconds, takeAs(kOtherUser, at));
        if (!first.stopped()) {
            const int code = first.finish();
            if (code == kNotBecome)
                GTEST_SKIP() << "this system lets no process become another account";
            EXPECT_EQ(code, 0);
            EXPECT_GT(at, 3) << "the lock file was made in fewer steps than it takes";
            break;
        }
        testsupport::StoppedProcess second(kChildSeconds, takeAs(kSecondUser, 0));
        const int secondCode = second.finish();
        EXPECT_TRUE(secondCode == 0 || secondCode == EWOULDBLOCK) << secondCode;
        EXPECT_EQ(first.finish(), 0);
        EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                       QDir::NoDotAndDotDot),
                  QStringList());
        if (HasFailure())
            break;
    }
}

} // namespace
