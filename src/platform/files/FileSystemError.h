#pragma once

#include <QString>
#include <stdexcept>

namespace files {

// The run time's numbers for the file errors this layer raises. Callers show
// the number next to the description, as the original error boxes did.
enum ErrorNumber : int {
    BadFileName = 52,         // "Bad file name or number": a name no drive could hold
    FileNotFound = 53,        // "File not found"
    DeviceIoError = 57,       // "Device I/O error": a write that did not reach the disk
    DiskFull = 61,            // "Disk full"
    DeviceUnavailable = 68,   // "Device unavailable": a drive letter with no folder behind it
    PathFileAccessError = 75, // "Path/File access error": the disk refused the operation
    PathNotFound = 76,        // "Path not found": a folder on the way does not exist
};

// The run time's description of an error number ("File not found" for 53);
// an empty text for numbers this layer never raises.
QString errorDescription(int number);

// Every failure of the files layer. what() gives the description followed by
// the path in the form the caller passed it.
class FileSystemError : public std::runtime_error
{
public:
    FileSystemError(int number, const QString& path);

    int number() const noexcept { return number_; }
    QString description() const { return errorDescription(number_); }
    // The path as the caller gave it (Windows form), not the disk path.
    const QString& path() const noexcept { return path_; }

private:
    int number_;
    QString path_;
};

} // namespace files
