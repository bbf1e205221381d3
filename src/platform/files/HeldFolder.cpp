/*
 * Opens a folder once by its path as an O_PATH descriptor, then does every look-up, make, open,
 * list, remove and rename relative to that descriptor with the *at calls. Each of these calls acts
 * in that same folder even if the folder's path changes meanwhile. Failures come back as errno
 * values, not exceptions. The test seams are asked before the open and before each naming step,
 * and told when the folder is held or acted in.
 */
#include "platform/files/HeldFolder.h"

#include "platform/files/Listing.h"
#include "platform/files/Seams.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

// A failed call that left errno at 0 still answers a nonzero error, so no caller mistakes it for
// success.
int lastError()
{
    return errno ? errno : EIO;
}

} // namespace

QString takeFreshName(const std::function<QString(quint32)>& nameFor,
                      const std::function<bool(const QString&)>& take)
{
    // Names of 32 random bits: a name taken this many times running is no
    // accident, and is not tried for ever.
    constexpr int kTries = 64;
    for (int tries = 0; tries < kTries; ++tries) {
        const QString name = nameFor(QRandomGenerator::global()->generate());
        // Cleared first so that an errno left by earlier code is not taken for EEXIST; a take that
        // fails without setting errno is reported as EIO.
        errno = 0;
        if (take(name))
            return name;
        if (errno != EEXIST) {
            if (errno == 0)
                errno = EIO;
            return QString();
        }
    }
    // After 64 names that were all taken, the caller sees EEXIST, as it would for a single taken
    // name.
    errno = EEXIST;
    return QString();
}

// "/a/b" gives folder "/a" and name "b"; "/b" (slash at 0) gives "/" and "b"; "/a/" gives "/a/"
// and "."; "b" with no slash gives "." and "b".
FolderAndName splitNativePath(const QString& nativePath)
{
    const qsizetype slash = nativePath.lastIndexOf(u'/');
    if (slash < 0)
        return {QStringLiteral("."), nativePath};
    if (slash + 1 == nativePath.size())
        return {nativePath, QStringLiteral(".")};
    return {slash == 0 ? QStringLiteral("/") : nativePath.left(slash), nativePath.mid(slash + 1)};
}

HeldFolder::HeldFolder(const QString& nativeFolder, testing::FolderStep step) : m_path(nativeFolder)
{
    if (const int fault = detail::examineFaultFor(nativeFolder)) {
        m_error = fault;
        return;
    }
    // O_PATH opens a folder that can be searched but not read; O_CLOEXEC keeps the descriptor out
    // of programs started by exec.
    m_handle.reset(::open(encoded(nativeFolder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!m_handle.isOpen()) {
        m_error = lastError();
        return;
    }
    note(step);
}

QString HeldFolder::pathOf(const QString& name) const
{
    return m_path.endsWith(u'/') ? m_path + name : m_path + u'/' + name;
}

void HeldFolder::note(testing::FolderStep step) const
{
    detail::noteFolderOpened(m_path, step);
}

int HeldFolder::stat(const QString& name, struct stat& info, bool follow) const
{
    info = {};
    if (::fstatat(fd(), encoded(name).constData(), &info, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0)
        return 0;
    const int error = lastError();
    // Cleared again after the failure so that a caller never reads what a failed call may have
    // filled in.
    info = {};
    return error;
}

Handle HeldFolder::makeFile(const QString& name, mode_t mode, bool forReading) const
{
    return Handle(::openat(
        fd(), encoded(name).constData(),
        (forReading ? O_RDONLY : O_WRONLY) | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
}

Handle HeldFolder::makeFreshFile(const std::function<QString(quint32)>& nameFor, mode_t mode,
                                 QString& made, bool forReading) const
{
    Handle file;
    made = takeFreshName(nameFor, [&](const QString& name) {
        file = makeFile(name, mode, forReading);
        return file.isOpen();
    });
    return file;
}

Handle HeldFolder::openFile(const QString& name, int flags) const
{
    return Handle(
        ::openat(fd(), encoded(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | flags));
}

int HeldFolder::list(QStringList& names, const std::function<bool(const QString&)>& keep) const
{
    const detail::Listing listing = detail::listFolder(fd(), path(), keep);
    names = listing.error ? QStringList() : listing.names();
    return listing.error;
}

int HeldFolder::remove(const QString& name) const
{
    return ::unlinkat(fd(), encoded(name).constData(), 0) == 0 ? 0 : lastError();
}

int HeldFolder::renameNoReplace(const QString& from, const QString& to) const
{
    const QByteArray source = encoded(from);
    const QByteArray target = encoded(to);
    const auto step = [&](testing::NamingStep which, auto&& call) {
        if (const int fault = detail::namingFaultFor(which, m_path))
            return fault;
        return call() == 0 ? 0 : lastError();
    };
    const int renamed = step(testing::NamingStep::Rename, [&] {
        return ::renameat2(fd(), source.constData(), fd(), target.constData(), RENAME_NOREPLACE);
    });
    // Any other answer means renameat2 with RENAME_NOREPLACE ran (or a seam answered), success and
    // EEXIST included. These three mean the kernel or disk lacks it, so the link-then-unlink path
    // is taken.
    if (renamed != EINVAL && renamed != ENOSYS && renamed != EOPNOTSUPP)
        return renamed;
    if (const int linked = step(testing::NamingStep::Link, [&] {
            return ::linkat(fd(), source.constData(), fd(), target.constData(), 0);
        }))
        return linked;
    note(testing::FolderStep::Acting);
    const int unlinked =
        step(testing::NamingStep::Unlink, [&] { return ::unlinkat(fd(), source.constData(), 0); });
    if (unlinked == 0)
        return 0;
    // The new name goes again, if it is still the one just given: a file with
    // two names would be refused by every later open.
    struct stat given
    {
    };
    struct stat old
    {
    };
    // The new name is removed only when both names still lead to the same device and inode, so a
    // file another process put under the new name meanwhile is left alone.
    if (stat(to, given, false) == 0 && stat(from, old, false) == 0 && given.st_dev == old.st_dev &&
        given.st_ino == old.st_ino)
        (void)::unlinkat(fd(), target.constData(), 0);
    return unlinked;
}

void HeldFolder::sync() const
{
    // A descriptor opened with O_PATH allows no fsync, so the folder is opened again for reading,
    // through itself.
    const Handle folder(::openat(fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen())
        (void)::fsync(folder.get());
}

bool HeldFolder::isAtItsPath() const
{
    struct stat held
    {
    };
    struct stat named
    {
    };
    // Compares the device and inode of the held folder with those of what its path leads to now,
    // following links.
    return isOpen() && ::fstat(fd(), &held) == 0 &&
           ::stat(encoded(m_path).constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace files
