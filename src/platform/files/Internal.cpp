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
    writeFaultErrno = EIO;
}

namespace detail {

namespace {
int listFaultFor(const QString& folder)
{
    std::lock_guard lock(faultMutex);
    return listFault ? listFault(folder) : 0;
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

Listing listFolder(const QString& nativeFolder)
{
    Listing result;
    if (const int fault = listFaultFor(nativeFolder)) {
        result.error = fault;
        return result;
    }
    DIR* dir = ::opendir(QFile::encodeName(nativeFolder).constData());
    if (!dir) {
        result.error = errno ? errno : EIO;
        return result;
    }
    noteFolderOpened(nativeFolder, testing::FolderStep::Listing);
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            result.names.append(name);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError) {
        result.error = readError;
        result.names.clear();
        return result;
    }
    std::sort(result.names.begin(), result.names.end());
    return result;
}

int folderErrorNumber(int error)
{
    return error == ENOENT || error == ENOTDIR ? PathNotFound : PathFileAccessError;
}

int statError(const QString& nativePath)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(nativePath).constData(), &info) == 0)
        return 0;
    return errno ? errno : EIO;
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
