#pragma once

#include "platform/files/LookupFailures.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The run time's file functions on Windows-style paths (see Paths.h for how a
// path reaches the disk). Every failure throws FileSystemError with the run
// time's error number.
namespace files {

// The run time's file attributes, as Dir takes them. Linux has no hidden,
// system, archive or read-only attribute and no volume label: those bits are
// accepted and change nothing, so every regular file counts as normal.
enum Attribute : int {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbSystem = 4,
    vbVolume = 8,
    vbDirectory = 16,
    vbArchive = 32,
};

// The directory look-up: the name (as spelled on disk) of the first entry that
// matches `pattern`, or "" when none does. The last component of the pattern
// may hold the wildcards * (any run of characters) and ? (one character); "*.*"
// means every name and an empty last component ("C:\DATA\") too. Names match
// without regard to case; the first match is the first in case-insensitive
// name order. Regular files always count; folders only with vbDirectory, which
// then also gives "." and ".." below a drive's or the disk's root.
// A folder on the way that does not exist gives "" (nothing matches); inside
// a LookupFailuresRaise scope (LookupFailures.h) it throws 76.
// Throws 52 for a refused name (wildcards before the last component too),
// 68 for an unavailable drive, 75 when the folder cannot be read.
QString Dir(const QString& pattern, int attributes = vbNormal);

// Every match of Dir, in the same order (for file and folder lists).
QStringList DirList(const QString& pattern, int attributes = vbNormal);

// The names of the folders in `folder`, in case-insensitive order, without
// "." and "..". Throws like Dir, and 76 when the folder does not exist.
QStringList folderNames(const QString& folder);

// Whether the path names an existing regular file / folder. Outside a
// LookupFailuresRaise scope it never throws: a refused name, an unavailable
// drive, a folder that is not there or cannot be read answer false. Inside
// one, false means the folder was open and holds no such name (looked up as
// lookUpDiskName does); every other failure throws (52, 68, 76 for a folder
// that is not there, 75 for one that cannot be read or examined).
bool fileExists(const QString& path);
bool folderExists(const QString& path);

// What a path names, judged inside one open handle of its folder: the folder
// (found as toNativePath finds it) is opened, then the last name is examined
// in it, in its exact spelling, else the first spelling in another case read
// from that same handle. So a name is "not there" (NoSuchName) only when its
// folder was open and holds no such name, even if the folder was renamed away
// and back meanwhile. Links are followed.
//
// Throws as toNativePath does (52, 68; inside a LookupFailuresRaise scope 75
// or 76 for a folder on the way). A folder that cannot be listed for another
// spelling holds none outside a scope (NoSuchName), as toNativePath has it;
// inside one it is CannotTell (FolderNotThere when it went while listed).
struct DiskName
{
    enum Answer {
        File,
        Folder,
        OtherKind,      // a device, a pipe, a socket
        NoSuchName,     // the open folder holds no such name (or a link to nothing)
        FolderNotThere, // the folder, or one on the way, is not there (or is a file)
        CannotTell,     // the folder or the name could not be examined or read
    };
    Answer answer;
    QString nativePath; // the disk path, in the spelling found; as given when not found
};
DiskName lookUpDiskName(const QString& path);

class HeldFolder;
// The same judgement of a name inside a folder the caller holds open (and
// then acts in); `nativePath` is in the folder's path.
DiskName lookUpDiskNameIn(const HeldFolder& folder, const QString& name);

// Copies a file, replacing the target. The target is written beside itself
// and renamed into place, so an existing target stays whole when the copy
// fails; the copy keeps the source's date and time. Throws 53 for a missing
// source, 76 for a missing folder, 75 when source or target is a folder, the
// target is a read-only file (no write permission at all, or none for this
// user; it stays as it is) or the disk refuses; 61 when the disk is found
// full (at a write, the last part, the sync), else 57, when writing fails.
void FileCopy(const QString& source, const QString& destination);

// Deletes the files that match `pattern` (wildcards as Dir; folders are never
// deleted; a pattern ending in a separator names no file). Throws 53 when no
// file matches, 76 for a missing folder, 75 when a
// file cannot be deleted (the ones before it are gone).
void Kill(const QString& pattern);

// The date and time of a file's (or folder's) last change, in local time.
// Throws 53 for a missing file, 76 for a missing folder, 75 for one that
// cannot be examined. Conversion to the
// run time's date values belongs to the caller.
QDateTime FileDateTime(const QString& path);

} // namespace files
