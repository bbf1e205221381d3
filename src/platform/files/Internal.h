#pragma once

// Pieces shared by the files layer's sources; not for use outside it.

#include <QFile>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <cerrno>

namespace files::detail {

// The entries of a disk folder without "." and "..", in plain character order.
// `error` is the errno of a failed read (0 when the folder was read).
struct Listing
{
    int error = 0;
    QStringList names;
};
Listing listFolder(const QString& nativeFolder);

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
// seam names fail as a device error does. The errno of a failed or short
// write is kept, so that a full disk can be told from other faults.
template <typename Device> class SeamFile : public Device
{
public:
    SeamFile(const QString& fileName, const QString& seamName)
        : Device(fileName), m_seamName(seamName)
    {
    }
    // Whether a write failed because the disk (or the user's quota) is full.
    bool diskFull() const { return isDiskFull(m_writeErrno); }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        if (const int fault = writeFaultFor(m_seamName)) {
            m_writeErrno = fault;
            return -1;
        }
        errno = 0;
        const qint64 written = Device::writeData(data, length);
        // A write cut short by a full disk leaves the device no error of its own.
        if (written < length && errno != 0)
            m_writeErrno = errno;
        return written;
    }

private:
    QString m_seamName;
    int m_writeErrno = 0;
};

// A save file (written aside, put in place by commit) under the seam by its own name.
class SaveFile : public SeamFile<QSaveFile>
{
public:
    explicit SaveFile(const QString& nativePath) : SeamFile(nativePath, nativePath) {}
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
