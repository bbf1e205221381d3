#include "platform/files/RunLock.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"

#include <QFile>
#include <QRandomGenerator>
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

// Creates the lock file whole: under a hidden name of its own beside
// `native`, with `mode` set (the umask took bits off; the guarded file's are
// what the next account needs), and only then linked under its name. Made in
// place, it would show for a moment with the creator's umask's bits, and an
// account starting at that moment would be refused it. Answers the open file,
// or -1 with errno set: EEXIST when another process put its own in place
// first, EPERM when the disk has no hard links.
int createLockFile(const QByteArray& native, int mode)
{
    const QByteArray folder = native.left(native.lastIndexOf('/') + 1);
    QByteArray stage;
    int fd;
    do {
        stage =
            folder + ".lock.new~" +
            QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
        fd = ::open(stage.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0)
        return -1;
    // A disk without permissions refuses, harmlessly.
    if (mode >= 0)
        (void)::fchmod(fd, static_cast<mode_t>(mode));
    const int linked = ::link(stage.constData(), native.constData());
    const int linkErrno = errno;
    ::unlink(stage.constData());
    if (linked == 0)
        return fd;
    ::close(fd);
    errno = linkErrno;
    return -1;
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
        // A link to nothing is no file to lock, and no name to create one
        // under: without this, creating and opening would refuse each other
        // for ever.
        struct stat entry
        {
        };
        if (::lstat(native.constData(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
            errno = ELOOP;
            return -1;
        }
        int created = createLockFile(native, mode);
        // A disk without hard links (a FAT stick) keeps no permission bits
        // either: there the file is made in place, as it comes.
        if (created < 0 && errno == EPERM)
            created = ::open(native.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                             0666);
        if (created >= 0)
            return created;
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
