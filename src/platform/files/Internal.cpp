/*
 * Maps Qt file errors to the run time's error numbers, judges whether an existing file in a held
 * folder is read-only, and spots characters no Windows name may hold.
 */
#include "platform/files/Internal.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/HeldFolder.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace files::detail {

int errorNumberFor(QFileDevice::FileError error)
{
    switch (error) {
    // Only a resource error counts as a full disk; any error not listed, an open failure included,
    // becomes an access error.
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

bool isReadOnlyIn(const HeldFolder& folder, const QString& name, const struct stat& info)
{
    // A folder, device or pipe is never judged read-only here.
    if (!S_ISREG(info.st_mode))
        return false;
    // The permission bits first: the administrator may write any file.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           ::faccessat(folder.fd(), QFile::encodeName(name).constData(), W_OK, AT_EACCESS) != 0;
}

bool hasRefusedCharacter(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) {
        // A tab (0x09) refuses a name, as does a colon; '*' and '?' pass here.
        return c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|';
    });
}

} // namespace files::detail
