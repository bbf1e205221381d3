#pragma once

#include "platform/files/HeldFolder.h"

#include <QString>
#include <chrono>

// A lock among processes on one act in a held folder (the making of one
// name, say), by a lock file of its own in that folder.
//
// The lock file is made when it is missing and removed by its holder when it
// lets go, so a folder keeps none: a process that locked a file the holder
// removed meanwhile finds that its name no longer names what it locked, and
// locks the file of that name again. A holder that is killed lets go with its
// last descriptor; the file it leaves harms nothing, and serves the next.
namespace files {

class FolderLock
{
public:
    // Takes the lock on `lockName` in `folder`, waiting `wait` at most for
    // another holder (the FolderOpened seam is told Waiting before it
    // waits). isHeld() says whether it was taken; error() says why not:
    // EWOULDBLOCK when another held it all that time, else the errno of the
    // lock file that could not be made, opened or locked.
    FolderLock(const HeldFolder& folder, const QString& lockName, std::chrono::milliseconds wait);
    // Removes the lock file, still its own, then lets go.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool isHeld() const { return m_file.isOpen(); }
    int error() const { return m_error; }

private:
    // Whether the name still names the file locked.
    bool namesLockedFile() const;

    const HeldFolder& m_folder;
    QString m_name;
    Handle m_file;
    int m_error = 0;
};

} // namespace files
