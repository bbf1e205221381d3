#pragma once

#include <QString>
#include <functional>

// Fault seams for tests: failures the disk gives rarely, or never to root
// (tests run as root, so a read-only folder does not stop them).
namespace files::testing {

// Answers an errno value with which reading the folder's entries fails, or 0 to
// read it normally. Consulted every time the layer lists a folder (Dir, Kill,
// the case-insensitive look-up).
using ListFault = std::function<int(const QString& nativeFolder)>;
void setListFault(ListFault fault);

// Answers an errno with which examining a disk path fails, or 0 to examine it
// normally. Consulted when the layer opens a folder to examine a name in it
// (with the folder's path: the open fails) and when it examines the name in
// that open folder (with the name's whole path: the examination fails).
using ExamineFault = std::function<int(const QString& nativePath)>;
void setExamineFault(ExamineFault fault);

// Answers true when writing to the file (its final disk path) must fail as a
// device error would. Consulted on every write of TextWriter and FileCopy.
using WriteFault = std::function<bool(const QString& nativePath)>;
void setWriteFault(WriteFault fault);

// The errno a write failed by the seam above leaves behind: EIO unless set;
// ENOSPC or EDQUOT make it a full disk.
void setWriteFaultErrno(int error);

// The moments at which the layer holds a folder open: just after opening it
// to read its entries (a listing), just after opening it to examine a name
// inside it (the existence test, the database layer's check of a file), and
// before each step of an act taken inside it (Acting): the text writer's and
// FileCopy's (the folder opened, the unfinished copy made, the target judged
// and replaced, the old file removed or brought back), the run lock's (its
// hidden file made, linked, removed) and the database layer's creation of a
// file (its name locked, its hidden file made, written, named, removed
// again). Waiting: just before a wait for a lock of the folder that another
// process holds (only when it is held).
enum class FolderStep { Listing, Examining, Acting, Waiting };

// Called at each such moment with the folder's disk path, its handle open. A
// test may rename the folder away there (and back at a later step) to play a
// folder that moves while a look-up is in it.
using FolderOpened = std::function<void(const QString& nativeFolder, FolderStep step)>;
void setFolderOpened(FolderOpened hook);

// The steps of giving a file its name in one step that refuses a name already
// there: the rename that refuses (a disk without it answers EINVAL, ENOSYS
// or EOPNOTSUPP), and the link and unlink that stand in for it there.
enum class NamingStep { Rename, Link, Unlink };

// Answers an errno with which that step fails in the folder at that disk
// path, or 0 to take it.
using NamingFault = std::function<int(NamingStep step, const QString& nativeFolder)>;
void setNamingFault(NamingFault fault);

// Removes the seams.
void clearFaults();

} // namespace files::testing
