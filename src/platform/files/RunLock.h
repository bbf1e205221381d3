#pragma once

#include <QString>
#include <memory>

namespace files {

// An exclusive lock of one lock file, for a run that only one process (and
// one run within it) may do at a time. It is held until the object goes or
// the process ends however it ends: a killed process lets go, so a lock is
// never left behind. It is taken without waiting: a lock that another holder
// has is refused at once.
//
// The lock is the disk's advisory lock of the whole file (flock), which every
// holder of this class respects; it does not stop a program that ignores it
// from opening the file. The lock file itself stays on the disk after it is
// let go: removing it could let two runs lock two different files of one name.
//
// A folder may be shared by several accounts of one group: the lock file is
// only ever opened for reading, so a lock file another account created locks
// for every account that may read it; and a new one takes the permission bits
// of the file it guards, so that it serves whoever may use that file.
class RunLock
{
public:
    // Locks `path` (Windows or native form; the path rules and the case-
    // insensitive look-up of Paths.h apply). The file is created when it is
    // missing (a new file takes the spelling given) and is never written.
    // A new file takes the permission bits of `guarded` (the file the lock
    // guards, in either form) when that exists, else the folder's default
    // (0666 less the process's umask). A new file has its bits before it
    // shows under its name (it is made under a hidden name beside it and
    // linked into place), so an account starting at the same moment finds it
    // as it stays, never as the creator's umask made it.
    // Answers an empty pointer when another holder has the lock: another
    // process, or another RunLock of this process.
    // Throws FileSystemError for a path it cannot use: 52 for a refused name,
    // 68 for an unavailable drive, 76 when the folder does not exist, 75 when
    // the path is anything but a file or the disk refuses to open or lock it
    // (a lock file the user may not read).
    static std::unique_ptr<RunLock> tryLock(const QString& path,
                                            const QString& guarded = QString());

    // Lets the lock go.
    ~RunLock();

    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

private:
    explicit RunLock(int fd);

    int m_fd;
};

} // namespace files
