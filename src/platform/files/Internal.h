#pragma once

// Pieces shared by the files layer's sources; not for use outside it.

#include <QFileDevice>
#include <QSaveFile>
#include <QString>
#include <QStringList>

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

// A save file whose writes go through the test seam: writes to a file the seam
// names fail as a device error does.
class SaveFile : public QSaveFile
{
public:
    explicit SaveFile(const QString& nativePath);
    // Whether a write failed because the disk (or the user's quota) is full.
    bool diskFull() const;

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    int m_writeErrno = 0;
};

// True when `name` holds a character no Windows file name may hold
// (< > : " | and control characters); wildcards are checked by the caller.
bool hasRefusedCharacter(const QString& name);

} // namespace files::detail
