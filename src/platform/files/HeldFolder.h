#pragma once

#include "platform/files/Handle.h"
#include "platform/files/Testing.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <sys/stat.h>

// A folder held open while names in it are judged and acted on.
//
// A folder another program renames away and back stays the same folder to a
// handle that holds it: a check made inside the handle (is the name there,
// is it read-only, is it the same file) holds for the act taken inside it
// (make, replace, link, remove), wherever the folder's path leads meanwhile.
// Every descriptor is held by an owner that closes it on every path,
// exceptions included.
namespace files {

// Takes a name of its own: calls `take` with names `nameFor` makes of fresh
// random numbers until it succeeds, or fails otherwise than because the name
// is taken (EEXIST). Answers the name taken; empty, with errno set, when
// none could be.
QString takeFreshName(const std::function<QString(quint32 number)>& nameFor,
                      const std::function<bool(const QString& name)>& take);

// A disk path cut into the folder to hold and its last component ("." for a
// path without one: "/" is examined as itself).
struct FolderAndName
{
    QString folder;
    QString name;
};
FolderAndName splitNativePath(const QString& nativePath);

// A folder opened for looking in (not for reading its entries: a folder that
// may be searched but not listed opens too). The test seams of Testing.h are
// asked at the open (ExamineFault, with the folder's path) and told once it
// is held (FolderOpened).
class HeldFolder
{
public:
    HeldFolder() = default;
    explicit HeldFolder(const QString& nativeFolder,
                        testing::FolderStep step = testing::FolderStep::Examining);

    bool isOpen() const { return m_handle.isOpen(); }
    // The errno of a failed open (0 when it is held).
    int error() const { return m_error; }
    int fd() const { return m_handle.get(); }
    // The disk path it was opened by, and the disk path of a name in it.
    const QString& path() const { return m_path; }
    QString pathOf(const QString& name) const;

    // Tells the FolderOpened seam that the folder is held for `step`.
    void note(testing::FolderStep step) const;

    // What `name` is (following links, unless `follow` is false), examined
    // inside the folder: 0, or the errno (ENOENT: the folder holds no such name).
    int stat(const QString& name, struct stat& info, bool follow = true) const;
    // Makes a new file of that name exclusively (EEXIST when one is there),
    // open for writing, or for reading with `forReading`; -1 with errno.
    Handle makeFile(const QString& name, mode_t mode, bool forReading = false) const;
    // Opens an existing file for reading; -1 with errno.
    Handle openFile(const QString& name, int flags = 0) const;
    // The names the folder holds (without "." and ".."), those `keep` answers
    // true for when it is given, read through this handle: 0, or the errno of
    // a failed read (`names` then holds none).
    int list(QStringList& names, const std::function<bool(const QString&)>& keep = {}) const;
    // Removes a name (never a folder); 0 or the errno.
    int remove(const QString& name) const;
    // Makes a new file exclusively (as makeFile) under a name of its own:
    // `nameFor` makes one of a fresh random number, and another is tried
    // while the name made is taken. `made` is set to the name of the file
    // made; -1 with errno when none could be made.
    Handle makeFreshFile(const std::function<QString(quint32 number)>& nameFor, mode_t mode,
                         QString& made, bool forReading = false) const;
    // Gives the file `from` the name `to` in one step that refuses a name
    // already there (EEXIST); 0 or the errno. Where the disk has no such
    // rename, a link refuses the name as the rename would, and the old name
    // is then removed: should that fail, the new name is taken back (while
    // it still names that file) and the unlink's errno answered. A file that
    // keeps both (that take-back failing too, or a kill between the two) is
    // for the caller to find by the old name's form.
    int renameNoReplace(const QString& from, const QString& to) const;
    // Flushes the folder's entries to the disk (a name given or removed
    // survives a power cut); a disk that cannot is left as it is.
    void sync() const;

    // Whether the folder's path still leads to this very folder. A folder
    // renamed away (or removed, or stood in for by another) is not there to
    // whoever names it by its path, though this handle still holds it.
    bool isAtItsPath() const;

private:
    Handle m_handle;
    QString m_path;
    int m_error = 0;
};

} // namespace files
