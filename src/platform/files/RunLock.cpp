#include "platform/files/RunLock.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// The permission bits a new lock file takes: those of the file it guards, so
// that every account that may use that file may read the lock; -1 (the
// folder's default) when there is none.
int guardedMode(const QString& guarded)
{
    if (guarded.isEmpty())
        return -1;
    QByteArray native;
    try {
        native = QFile::encodeName(toNativePath(guarded));
    } catch (const FileSystemError&) {
        return -1;
    }
    struct stat info
    {
    };
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<int>(info.st_mode & 0777);
}

// Opens the lock file, creating it when it is missing; -1 with errno set when
// the disk refuses. Only ever for reading: the lock is never written, and a
// lock file another account created (its umask's bits) must lock for this one.
// O_CLOEXEC: a program this process starts must not hold the lock on.
int openLockFile(const QByteArray& native, int mode)
{
    for (;;) {
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        const int created =
            ::open(native.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (created >= 0) {
            // The umask took bits off; the guarded file's are what the next
            // account needs. A disk without permissions refuses, harmlessly.
            if (mode >= 0)
                (void)::fchmod(created, static_cast<mode_t>(mode));
            return created;
        }
        if (errno != EEXIST)
            return -1;
        // Another process created it meanwhile: open the one it made.
    }
}

} // namespace

RunLock::RunLock(int fd) : m_fd(fd) {}

std::unique_ptr<RunLock> RunLock::tryLock(const QString& path, const QString& guarded)
{
    const QByteArray native = QFile::encodeName(toNativePath(path));
    const int fd = openLockFile(native, guardedMode(guarded));
    if (fd < 0)
        throw FileSystemError(lockFileOpenError(errno), path);
    // Read-only, a folder (or a pipe) would open too: only a file is a lock file.
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw FileSystemError(PathFileAccessError, path);
    }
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
