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

// Answers true when writing to the file (its final disk path) must fail as a
// device error would. Consulted on every write of TextWriter and FileCopy.
using WriteFault = std::function<bool(const QString& nativePath)>;
void setWriteFault(WriteFault fault);

// The errno a write failed by the seam above leaves behind: EIO unless set;
// ENOSPC or EDQUOT make it a full disk.
void setWriteFaultErrno(int error);

// Removes the seams.
void clearFaults();

} // namespace files::testing
