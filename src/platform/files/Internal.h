#pragma once

#include "platform/files/Testing.h"

// Pieces shared by the files layer's sources; not for use outside it.

#include <QFile>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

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

Listing listFolder(const QString& nativeFolder, const NameFilter& keep = {});

// Keeps the names that equal `name` without regard to case.
NameFilter spellingsOf(const QString& name);

// The spelling of `name` that a listing made with spellingsOf(name) holds:
// the exact one when it is there, else the first in plain character order;
// empty when there is none.
QString spellingIn(const Listing& listing, const QString& name);

// The run time's number for a folder that could not be listed or examined:
// 76 when it is not there (or a file stands where it should be), else 75.
int folderErrorNumber(int error);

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

// Examines the last component of a disk path in the folder the rest names
// (a path without a last component, "/", is examined as itself).
Examined examine(const QString& nativePath);

// examine() of the name a path (Windows or native form) ends in, in the folder
// the rest of it names. Throws as toNativePath does.
Examined examinePath(const QString& path);

// The run time's number for a name examine() did not find: 53 when its open
// folder holds no such name (outside a LookupFailuresRaise scope, also a
// folder that could not be listed for another spelling), 76 when the folder
// is not there, 75 when the folder or the name cannot be examined.
int notFoundNumber(const Examined& name);

// Tells the test seam that `nativeFolder` is held open for `step`.
void noteFolderOpened(const QString& nativeFolder, testing::FolderStep step);

// The errno with which the test seam wants writes to this file to fail (0: none).
int writeFaultFor(const QString& nativePath);

// The run time's error number for a failed QFile/QSaveFile operation.
int errorNumberFor(QFileDevice::FileError error);

// Whether a write's errno means the disk (or the user's quota) is full.
inline bool isDiskFull(int writeErrno)
{
    return writeErrno == ENOSPC || writeErrno == EDQUOT;
}

// A file being written whose writes go through the test seam under `seamName`
// (the target's name, whatever name the file is written under): writes the
// seam names fail as a device error does. The errno of every failed or short
// write is kept, so that a full disk can be told from other faults.
//
// Every byte reaches the disk through this class's own write, the buffered
// tail too: the device is opened unbuffered and this class keeps the buffer
// (the device's own buffer would write its tail past the check, where the
// errno is lost). So flush() of this class, not of the device, writes the
// tail, and must come before the file is closed: a close without it drops
// what is still buffered. SaveFile::commit() flushes first.
template <typename Device> class SeamFile : public Device
{
public:
    SeamFile(const QString& fileName, const QString& seamName)
        : Device(fileName), m_seamName(seamName)
    {
    }

    using Device::open;
    bool open(QIODevice::OpenMode mode) override
    {
        m_pending.clear();
        return Device::open(mode | QIODevice::Unbuffered);
    }
    // An open file handle, which the caller keeps and closes (QFile only).
    bool open(int fd, QIODevice::OpenMode mode)
    {
        m_pending.clear();
        return Device::open(fd, mode | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    }

    // Writes the buffered tail to the disk; false when that fails.
    bool flush() { return writePending() && Device::flush(); }

    // Whether a write failed because the disk (or the user's quota) is full.
    bool diskFull() const { return isDiskFull(m_writeErrno); }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        if (const int fault = writeFaultFor(m_seamName)) {
            m_writeErrno = fault;
            return -1;
        }
        if (m_pending.isEmpty() && length >= kBufferSize)
            return writeThrough(data, length) ? length : -1;
        m_pending.append(data, length);
        if (m_pending.size() >= kBufferSize && !writePending())
            return -1;
        return length;
    }

private:
    static constexpr qsizetype kBufferSize = 64 * 1024;

    bool writePending()
    {
        const bool written = writeThrough(m_pending.constData(), m_pending.size());
        m_pending.clear();
        return written;
    }

    bool writeThrough(const char* data, qint64 length)
    {
        while (length > 0) {
            errno = 0;
            const qint64 written = Device::writeData(data, length);
            if (written <= 0) {
                // A write the disk refused, or cut short and then refused.
                m_writeErrno = errno != 0 ? errno : EIO;
                return false;
            }
            data += written;
            length -= written;
        }
        return true;
    }

    QString m_seamName;
    QByteArray m_pending;
    int m_writeErrno = 0;
};

// A save file (written aside, put in place by commit) under the seam by its own name.
class SaveFile : public SeamFile<QSaveFile>
{
public:
    explicit SaveFile(const QString& nativePath) : SeamFile(nativePath, nativePath) {}
    // Writes the buffered tail and puts the file in place; false when either
    // fails (the file is then dropped when this object goes).
    bool commit() { return flush() && QSaveFile::commit(); }
};

// Whether an existing file must not be replaced because it is read-only: it
// carries no write permission at all, as a read-only attribute (which binds
// an administrator too), or this user may not write it. A missing file, or
// a folder, is not read-only. Writers of the layer refuse such a target
// with 75 before they write, and leave it as it is.
bool isReadOnlyFile(const QString& nativePath);

// True when `name` holds a character no Windows file name may hold
// (< > : " | and control characters); wildcards are checked by the caller.
bool hasRefusedCharacter(const QString& name);

} // namespace files::detail
