#include "platform/files/Internal.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/Testing.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {
std::mutex faultMutex;
testing::ListFault listFault;
testing::WriteFault writeFault;
testing::FolderOpened folderOpened;
testing::ExamineFault examineFault;
int writeFaultErrno = EIO;
} // namespace

void testing::setListFault(ListFault fault)
{
    std::lock_guard lock(faultMutex);
    listFault = std::move(fault);
}

void testing::setWriteFault(WriteFault fault)
{
    std::lock_guard lock(faultMutex);
    writeFault = std::move(fault);
}

void testing::setExamineFault(ExamineFault fault)
{
    std::lock_guard lock(faultMutex);
    examineFault = std::move(fault);
}

void testing::setFolderOpened(FolderOpened hook)
{
    std::lock_guard lock(faultMutex);
    folderOpened = std::move(hook);
}

void testing::setWriteFaultErrno(int error)
{
    std::lock_guard lock(faultMutex);
    writeFaultErrno = error;
}

void testing::clearFaults()
{
    std::lock_guard lock(faultMutex);
    listFault = nullptr;
    writeFault = nullptr;
    folderOpened = nullptr;
    examineFault = nullptr;
    writeFaultErrno = EIO;
}

namespace detail {

namespace {
int listFaultFor(const QString& folder)
{
    std::lock_guard lock(faultMutex);
    return listFault ? listFault(folder) : 0;
}

int examineFaultFor(const QString& nativePath)
{
    std::lock_guard lock(faultMutex);
    return examineFault ? examineFault(nativePath) : 0;
}
} // namespace

void noteFolderOpened(const QString& nativeFolder, testing::FolderStep step)
{
    testing::FolderOpened hook;
    {
        std::lock_guard lock(faultMutex);
        hook = folderOpened;
    }
    // Called without the lock: the hook may look the folder up itself.
    if (hook)
        hook(nativeFolder, step);
}

int writeFaultFor(const QString& nativePath)
{
    std::lock_guard lock(faultMutex);
    return writeFault && writeFault(nativePath) ? writeFaultErrno : 0;
}

QStringList Listing::names() const
{
    QStringList out;
    out.reserve(entries.size());
    for (const Entry& entry : entries)
        out.append(entry.name);
    return out;
}

namespace {

Kind kindOf(mode_t mode)
{
    return S_ISREG(mode) ? Kind::File : S_ISDIR(mode) ? Kind::Folder : Kind::Other;
}

// The kind of an entry of the folder open as `dirFd`, following links. The
// type the listing itself gives is taken where it is sure (no link, known).
void examineEntry(int dirFd, const char* name, unsigned char type, Entry& entry)
{
    switch (type) {
    case DT_REG:
        entry.kind = Kind::File;
        return;
    case DT_DIR:
        entry.kind = Kind::Folder;
        return;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        entry.kind = Kind::Other;
        return;
    }
    struct stat info
    {
    };
    if (::fstatat(dirFd, name, &info, 0) == 0) {
        entry.kind = kindOf(info.st_mode);
        return;
    }
    const int error = errno ? errno : EIO;
    if (error == ENOENT || error == ENOTDIR) {
        entry.kind = Kind::Missing;
    } else {
        entry.kind = Kind::Unknown;
        entry.error = error;
    }
}

// Lists the folder `relative` names from the folder open as `dirFd` (AT_FDCWD:
// from the current folder, for a whole path), after asking the listing seam
// about `nativeFolder`, the disk path it stands for.
Listing listAt(int dirFd, const char* relative, const QString& nativeFolder, const NameFilter& keep)
{
    Listing result;
    if (const int fault = listFaultFor(nativeFolder)) {
        result.error = fault;
        return result;
    }
    const int fd = ::openat(dirFd, relative, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno ? errno : EIO;
        return result;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        result.error = errno ? errno : EIO;
        ::close(fd);
        return result;
    }
    noteFolderOpened(nativeFolder, testing::FolderStep::Listing);
    int readError = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            readError = errno;
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (keep && !keep(name))
            continue;
        Entry found{name};
        examineEntry(::dirfd(dir), entry->d_name, entry->d_type, found);
        result.entries.append(found);
    }
    ::closedir(dir);
    if (readError) {
        result.error = readError;
        result.entries.clear();
        return result;
    }
    std::sort(result.entries.begin(), result.entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return result;
}

} // namespace

Listing listFolder(const QString& nativeFolder, const NameFilter& keep)
{
    return listAt(AT_FDCWD, QFile::encodeName(nativeFolder).constData(), nativeFolder, keep);
}

NameFilter spellingsOf(const QString& name)
{
    return [name](const QString& entry) { return entry.compare(name, Qt::CaseInsensitive) == 0; };
}

QString spellingIn(const Listing& listing, const QString& name)
{
    for (const Entry& entry : listing.entries) {
        if (entry.name == name)
            return name;
    }
    return listing.entries.isEmpty() ? QString() : listing.entries.first().name;
}

Examined examine(const QString& nativePath)
{
    Examined result;
    result.nativePath = nativePath;
    QString folder = nativePath;
    QString name = QStringLiteral(".");
    const qsizetype slash = nativePath.lastIndexOf(u'/');
    if (slash >= 0 && slash + 1 < nativePath.size()) {
        folder = slash == 0 ? QStringLiteral("/") : nativePath.left(slash);
        name = nativePath.mid(slash + 1);
    } else if (slash < 0) {
        folder = QStringLiteral(".");
        name = nativePath;
    }
    // A handle for looking in, not for reading: a folder that may be searched
    // but not listed opens too, and a name in its exact spelling is found.
    if (const int fault = examineFaultFor(folder)) {
        result.folderError = fault;
        return result;
    }
    const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result.folderError = errno ? errno : EIO;
        return result;
    }
    noteFolderOpened(folder, testing::FolderStep::Examining);
    const auto examineName = [&](const QString& spelling) {
        if (spelling != QLatin1String("."))
            result.nativePath =
                folder.endsWith(u'/') ? folder + spelling : folder + u'/' + spelling;
        if (const int fault = examineFaultFor(result.nativePath)) {
            result.error = fault;
            result.info = {};
        } else if (::fstatat(fd, QFile::encodeName(spelling).constData(), &result.info, 0) == 0) {
            result.error = 0;
        } else {
            result.error = errno ? errno : EIO;
            result.info = {};
        }
    };
    examineName(name);
    if (result.error == ENOENT && name != QLatin1String(".")) {
        // Another spelling, read from this same open folder.
        const Listing listing = listAt(fd, ".", folder, spellingsOf(name));
        const QString spelling = spellingIn(listing, name);
        if (listing.error)
            result.listingError = listing.error;
        else if (!spelling.isEmpty() && spelling != name)
            examineName(spelling); // else not there, or a link to nothing
    }
    ::close(fd);
    return result;
}

int folderErrorNumber(int error)
{
    return error == ENOENT || error == ENOTDIR ? PathNotFound : PathFileAccessError;
}

int errorNumberFor(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::ResourceError:
        return DiskFull;
    case QFileDevice::WriteError:
    case QFileDevice::ReadError:
    case QFileDevice::FatalError:
    case QFileDevice::AbortError:
        return DeviceIoError;
    default:
        return PathFileAccessError;
    }
}

bool isReadOnlyFile(const QString& nativePath)
{
    const QByteArray path = QFile::encodeName(nativePath);
    struct stat info
    {
    };
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // The permission bits first: the administrator may write any file.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0;
}

bool hasRefusedCharacter(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|';
    });
}

} // namespace detail
} // namespace files
