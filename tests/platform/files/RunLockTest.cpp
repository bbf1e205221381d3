#include "platform/files/RunLock.h"

#include "FilesFixture.h"
#include "platform/files/FileSystemError.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using files::RunLock;

namespace {

// Another process that takes a lock and holds it until it is killed (or until
// the test process goes, so that a failed test leaves no process behind).
class LockHolderProcess
{
public:
    explicit LockHolderProcess(const QString& path)
    {
        int told[2], hold[2];
        if (::pipe(told) != 0 || ::pipe(hold) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(told[0]);
            ::close(hold[1]);
            char answer = '0';
            std::unique_ptr<RunLock> lock;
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

    // 'L' locked, 'R' refused, 'E' an error, '?' the process did not answer.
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
    // The files stay, under the spelling they were found or created with.
    EXPECT_EQ(QDir(driveC + QStringLiteral("/DATA")).entryList(QDir::Files),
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
        {R"(C:\DATA\a|b.lck)", files::BadFileName},
        {R"(E:\run.lck)", files::DeviceUnavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(errorOf([&] { RunLock::tryLock(QString::fromUtf8(c.path)); }), c.number);
    }
}

} // namespace
