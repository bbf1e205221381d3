/*
 * Maps the run time's file error numbers to their descriptions and builds FileSystemError, whose
 * what() text joins the description and the caller's path. The constructor and
 * FileSystemError::description() both read their text from errorDescription.
 */
#include "platform/files/FileSystemError.h"

namespace files {

QString errorDescription(int number)
{
    switch (number) {
    case BadFileName:
        return QStringLiteral("Bad file name or number");
    case FileNotFound:
        return QStringLiteral("File not found");
    case DeviceIoError:
        return QStringLiteral("Device I/O error");
    case DiskFull:
        return QStringLiteral("Disk full");
    case DeviceUnavailable:
        return QStringLiteral("Device unavailable");
    case PathFileAccessError:
        return QStringLiteral("Path/File access error");
    case PathNotFound:
        return QStringLiteral("Path not found");
    default:
        return QString();
    }
}

namespace {
std::string message(int number, const QString& path)
{
    // For 53 and "C:\DATA\A.TXT" this gives "File not found: C:\DATA\A.TXT"; a number with no
    // description leaves only ": " before the path.
    return (errorDescription(number) + QStringLiteral(": ") + path).toStdString();
}
} // namespace

FileSystemError::FileSystemError(int number, const QString& path)
    : std::runtime_error(message(number, path)), number_(number), path_(path)
{
}

} // namespace files
