#include "platform/files/FolderLock.h"

#include "platform/files/Internal.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace files {

namespace {
// An empty file that only needs reading: nothing in it to keep from anyone.
constexpr int kLockFileMode = 0644;
} // namespace

FolderLock::FolderLock(const HeldFolder& folder, const QString& lockName,
                       std::chrono::milliseconds wait)
    : m_folder(folder), m_name(lockName)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + wait;
    bool told = false;
    bool triedAfterTheWait = false;
    int pause = 1;
    for (;;) {
        // Opened for reading, made when missing: a lock needs no more, so a
        // file another account left serves this one too. Made readable by
        // every account that reaches the folder, whatever the maker's umask,
        // before it shows under its name: an account taking its turn at that
        // moment is never refused it. Never through a link.
        Handle file = detail::openLockFile(m_folder, m_name, kLockFileMode, O_NOFOLLOW);
        struct stat info
        {
        };
        if (!file.isOpen() || ::fstat(file.get(), &info) != 0) {
            m_error = errno ? errno : EIO;
            return;
        }
        if (!S_ISREG(info.st_mode)) {
            m_error = EISDIR;
            return;
        }
        for (;;) {
            if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0)
                break;
            const int error = errno;
            if (error == EINTR)
                continue;
            if (error != EWOULDBLOCK || Clock::now() >= until) {
                m_error = error;
                return;
            }
            if (!told) {
                told = true;
                m_folder.note(testing::FolderStep::Waiting);
            }
            // Short first: the acts such a lock guards take milliseconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            pause = std::min(pause * 2, 10);
        }
        m_file = std::move(file);
        if (namesLockedFile())
            return;
        // The holder before removed it as this one waited: the lock of a file
        // without that name guards nothing.
        ::flock(m_file.get(), LOCK_UN);
        m_file.reset();
        // That holder has let go, so the file of that name is tried once
        // more even when the wait is over: a lock let go within the wait was
        // not held all that time. Only one that others took and let go again
        // meanwhile is refused then.
        if (Clock::now() >= until) {
            if (triedAfterTheWait) {
                m_error = EWOULDBLOCK;
                return;
            }
            triedAfterTheWait = true;
        }
    }
}

FolderLock::~FolderLock()
{
    if (!m_file.isOpen())
        return;
    // Removed while it is still locked, so whoever locks it after finds it
    // gone and makes another: never two holders, one of each file.
    if (namesLockedFile())
        (void)m_folder.remove(m_name);
    // Unlocked before the close: a child forked meanwhile shares the open
    // file and would otherwise hold the lock until it ends.
    ::flock(m_file.get(), LOCK_UN);
}

bool FolderLock::namesLockedFile() const
{
    struct stat locked
    {
    };
    struct stat named
    {
    };
    return ::fstat(m_file.get(), &locked) == 0 && m_folder.stat(m_name, named, false) == 0 &&
           named.st_dev == locked.st_dev && named.st_ino == locked.st_ino;
}

} // namespace files
