#pragma once

#include "platform/files/Handle.h"
#include "platform/files/Seams.h"

// Pieces shared by the files layer's writers; not for use outside it.

#include <QFile>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace files {
class HeldFolder;
}

namespace files::detail {

// The run time's error number for a failed QFile operation.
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
// what is still buffered.
class SeamFile : public QFile
{
public:
    SeamFile(const QString& fileName, const QString& seamName)
        : QFile(fileName), m_seamName(seamName)
    {
    }

    // Writes to an open file handle, which the caller keeps and closes.
    bool open(int fd, QIODevice::OpenMode mode)
    {
        m_pending.clear();
        return QFile::open(fd, mode | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    }

    // Writes the buffered tail to the disk; false when that fails.
    bool flush() { return writePending() && QFile::flush(); }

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
            const qint64 written = QFile::writeData(data, length);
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

// Whether an existing file, examined as `info` inside `folder`, must not be
// replaced because it is read-only: it carries no write permission at all,
// as a read-only attribute (which binds an administrator too), or this user
// may not write it. Judged inside the handle the writer then replaces it in.
bool isReadOnlyIn(const HeldFolder& folder, const QString& name, const struct stat& info);

// Opens a lock file inside its held folder for reading (with `flags` more),
// making it when it is missing: whole, under a hidden name, with `mode` set
// (-1: the folder's default) before it shows under its name, so that an
// account starting at that moment never finds it with the maker's umask's
// bits. None with errno set when the disk refuses; ELOOP for a link to
// nothing.
Handle openLockFile(const HeldFolder& folder, const QString& name, int mode, int flags = 0);

// True when `name` holds a character no Windows file name may hold
// (< > : " | and control characters); wildcards are checked by the caller.
bool hasRefusedCharacter(const QString& name);

} // namespace files::detail
