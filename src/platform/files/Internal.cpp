#include "platform/files/Internal.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/Testing.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <mutex>

namespace files {

namespace {
std::mutex faultMutex;
testing::ListFault listFault;
testing::WriteFault writeFault;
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

bool hasRefusedCharacter(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|';
    });
}

} // namespace detail
} // namespace files
