#pragma once

#include "platform/files/FileSystem.h"
#include "platform/files/HeldFolder.h"

#include <QString>
#include <cerrno>
#include <sys/stat.h>

// A name examined inside an open handle of its folder. Not for use outside
// the layer.
namespace files::detail {

// A name examined inside an open handle of its folder: the folder is opened
// first, then the name is examined in it, in its exact spelling, else (read
// from that same handle) the first in another case. So "no such name" is said
// only of the folder that was open at that moment, wherever it is by then.
struct Examined
{
    int folderError = 0;  // errno opening the folder: nothing below is set
    int listingError = 0; // errno listing the open folder for another spelling
    int error = 0;        // errno examining the name: ENOENT or ENOTDIR, no such name
    QString nativePath;   // in the spelling found (as given when not found)
    QString name;         // the last component of nativePath
    struct stat info
    {
    }; // what the name is, following links, when nothing failed

    // Whether the folder was open and the name examined in it.
    bool found() const { return folderError == 0 && listingError == 0 && error == 0; }
    // Whether the open folder was read and holds no such name.
    bool noSuchName() const
    {
        return folderError == 0 && listingError == 0 && (error == ENOENT || error == ENOTDIR);
    }
    // When neither: the errno of the step that failed.
    int failure() const { return folderError ? folderError : listingError ? listingError : error; }
};

// As toNativePath, but the last component is left in the spelling given: the
// caller looks it up inside an open handle of its folder (examine()), rather
// than from a listing made before that folder was opened.
QString toNativePathKeepingName(const QString& path);

// Examines `name` inside a folder held open (which must be open).
Examined examine(const HeldFolder& folder, const QString& name);

// Examines the last component of a disk path in the folder the rest names.
Examined examine(const QString& nativePath);

// examine() of the name a path (Windows or native form) ends in, in the folder
// the rest of it names. Throws as toNativePath does.
Examined examinePath(const QString& path);

// A name examined inside its open folder and, when it is a file, opened for
// reading in that same folder. `openError` is the errno of a failed open of
// a name that was found (0 when `handle` is open, or nothing was opened);
// `name.info` then describes the open file itself.
struct OpenedToRead
{
    Examined name;
    Handle handle;
    int openError = 0;
};
// Throws as toNativePath does.
OpenedToRead openToRead(const QString& path);

// The answer of an examination. A folder that could not be listed for another
// spelling holds none, except inside a LookupFailuresRaise scope.
DiskName describe(const Examined& name);

// The run time's number for a name examine() did not find: 53 when its open
// folder holds no such name (outside a LookupFailuresRaise scope, also a
// folder that could not be listed for another spelling), 76 when the folder
// is not there, 75 when the folder or the name cannot be examined.
int notFoundNumber(const Examined& name);

} // namespace files::detail
