#include "platform/files/RunLock.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace files {

namespace {

// The run time's number for a lock file the disk would not open.
int lockFileOpenError(int openErrno)
{
    switch (openErrno) {
    case ENOENT:  // a folder on the way is missing
    case ENOTDIR: // or is a file
        return PathNotFound;
    case ENAMETOOLONG:
        return BadFileName;
    default: // a folder, no permission, a read-only disk ...
        return PathFileAccessError;
    }
}

} // namespace

RunLock::RunLock(int fd) : m_fd(fd) {}

std::unique_ptr<RunLock> RunLock::tryLock(const QString& path)
{
    const QByteArray native = QFile::encodeName(toNativePath(path));
    // O_CLOEXEC: a program this process starts must not hold the lock on.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw FileSystemError(lockFileOpenError(errno), path);
    // Locks of two open files conflict even within one process, so a second
    // RunLock of this process is refused as another process's would be.
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int lockErrno = errno;
        ::close(fd);
        if (lockErrno == EWOULDBLOCK)
            return nullptr;
        throw FileSystemError(PathFileAccessError, path);
    }
    return std::unique_ptr<RunLock>(new RunLock(fd));
}

RunLock::~RunLock()
{
    // Unlocked before the close: a child forked meanwhile shares the open
    // file and would otherwise hold the lock until it ends.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

} // namespace files
