#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A folder's entries, read through one open handle. Not for use outside the layer.
namespace files::detail {

// What a folder entry is, following links, as read through the folder's own
// open handle.
enum class Kind {
    File,
    Folder,
    Other,   // a device, a pipe, a socket
    Missing, // a link to nothing, or a name gone since it was listed
    Unknown, // could not be examined (`error` in the entry says why)
};

struct Entry
{
    QString name;
    Kind kind = Kind::Unknown;
    int error = 0; // the errno that left the kind Unknown
};

// The entries of a disk folder without "." and "..", in plain character order.
// `error` is the errno of a failed read (0 when the folder was read). Every
// entry's kind comes from the handle the names were read from, never from a
// second look-up by path: a folder renamed away while it is listed still
// lists what it holds, files as files.
struct Listing
{
    int error = 0;
    QList<Entry> entries;
    QStringList names() const;
};

// Keeps only the names it answers true for (every name when empty); the
// kinds of the others are never examined.
using NameFilter = std::function<bool(const QString& name)>;

// Lists the folder at a disk path.
Listing listFolder(const QString& nativeFolder, const NameFilter& keep = {});
// Lists a folder held open as `folderFd` (a HeldFolder's), whose disk path is
// `nativeFolder`: the very folder the caller then acts in.
Listing listFolder(int folderFd, const QString& nativeFolder, const NameFilter& keep = {});

// Keeps the names that equal `name` without regard to case.
NameFilter spellingsOf(const QString& name);

// The spelling of `name` that a listing made with spellingsOf(name) holds:
// the exact one when it is there, else the first in plain character order;
// empty when there is none.
QString spellingIn(const Listing& listing, const QString& name);

// The run time's number for a folder that could not be listed or examined:
// 76 when it is not there (or a file stands where it should be), else 75.
int folderErrorNumber(int error);

} // namespace files::detail
