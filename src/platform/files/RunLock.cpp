#include "platform/files/RunLock.h"

#include "platform/files/Examine.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/HeldFolder.h"
#include "platform/files/Internal.h"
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
    detail::Examined file;
    try {
        file = detail::examinePath(guarded);
    } catch (const FileSystemError&) {
        return -1;
    }
    if (!file.found() || !S_ISREG(file.info.st_mode))
        return -1;
    return static_cast<int>(file.info.st_mode & 0777);
}

// Creates the lock file whole, inside its held folder: under a hidden name
// of its own, with `mode` set (the umask took bits off; the guarded file's
// are what the next account needs), and only then linked under its name.
// Made in place, it would show for a moment with the creator's umask's bits,
// and an account starting at that moment would be refused it. Answers the
// open file, or none with errno set: EEXIST when another process put its own
// in place first, EPERM when the disk has no hard links. The hidden file is
// gone when this returns, however it returns.
Handle createLockFile(const HeldFolder& folder, const QString& name, int mode)
{
    QString stage;
    Handle fd = folder.makeFreshFile(
        [](quint32 number) {
            return QStringLiteral(".lock.new~%1").arg(number, 8, 16, QLatin1Char('0'));
        },
        0666, stage, true);
    if (!fd.isOpen())
        return fd;
    struct RemoveStage
    {
        const HeldFolder& folder;
        const QString& stage;
        ~RemoveStage() { (void)folder.remove(stage); }
    } removeStage{folder, stage};
    folder.note(testing::FolderStep::Acting);
    // A disk without permissions refuses, harmlessly.
    if (mode >= 0)
        (void)::fchmod(fd.get(), static_cast<mode_t>(mode));
    const int linked = ::linkat(folder.fd(), QFile::encodeName(stage).constData(), folder.fd(),
                                QFile::encodeName(name).constData(), 0);
    const int linkErrno = errno;
    folder.note(testing::FolderStep::Acting);
    if (linked == 0)
        return fd;
    fd.reset();
    errno = linkErrno;
    return fd;
}

} // namespace

namespace detail {

// Opens the lock file inside its held folder, creating it when it is
// missing; none with errno set when the disk refuses. Only ever for reading:
// the lock is never written, and a lock file another account created (its
// umask's bits) must lock for this one. O_CLOEXEC: a program this process
// starts must not hold the lock on.
Handle openLockFile(const HeldFolder& folder, const QString& name, int mode, int flags)
{
    for (;;) {
        Handle fd = folder.openFile(name, O_NONBLOCK | flags);
        if (fd.isOpen() || errno != ENOENT)
            return fd;
        // A link to nothing is no file to lock, and no name to create one
        // under: without this, creating and opening would refuse each other
        // for ever.
        struct stat entry
        {
        };
        if (folder.stat(name, entry, false) == 0 && S_ISLNK(entry.st_mode)) {
            errno = ELOOP;
            return Handle();
        }
        Handle created = createLockFile(folder, name, mode);
        // A disk without hard links (a FAT stick) keeps no permission bits
        // either: there the file is made in place, as it comes.
        if (!created.isOpen() && errno == EPERM)
            created = folder.makeFile(name, 0666, true);
        if (created.isOpen() || errno != EEXIST)
            return created;
        // Another process created it meanwhile: open the one it made.
    }
}

} // namespace detail

RunLock::RunLock(int fd) : m_fd(fd) {}

std::unique_ptr<RunLock> RunLock::tryLock(const QString& path, const QString& guarded)
{
    const FolderAndName parts = splitNativePath(detail::toNativePathKeepingName(path));
    const int mode = guardedMode(guarded);
    // Every step, from finding the name to making the file, inside one held
    // handle of the folder.
    const HeldFolder folder(parts.folder, testing::FolderStep::Acting);
    if (!folder.isOpen())
        throw FileSystemError(lockFileOpenError(folder.error()), path);
    const QString name = detail::examine(folder, parts.name).name;
    Handle fd = detail::openLockFile(folder, name, mode);
    if (!fd.isOpen())
        throw FileSystemError(lockFileOpenError(errno), path);
    // Read-only, a folder (or a pipe) would open too: only a file is a lock file.
    struct stat info
    {
    };
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw FileSystemError(PathFileAccessError, path);
    // Locks of two open files conflict even within one process, so a second
    // RunLock of this process is refused as another process's would be.
    int locked;
    do {
        locked = ::flock(fd.get(), LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno == EWOULDBLOCK)
            return nullptr;
        throw FileSystemError(PathFileAccessError, path);
    }
    return std::unique_ptr<RunLock>(new RunLock(fd.release()));
}

RunLock::~RunLock()
{
    // Unlocked before the close: a child forked meanwhile shares the open
    // file and would otherwise hold the lock until it ends.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

} // namespace files
