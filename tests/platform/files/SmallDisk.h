#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// A real small disk for tests of a disk that fills: a size-limited tmpfs
// mounted on a folder in a child process's own mount namespace, so that no
// other process sees it and it goes with the child.
struct SmallDiskRun
{
    QByteArray answer;  // what the body answered in the child
    QString skipReason; // why no such disk could be made here ("" when it was)
};

namespace smalldisk {

inline bool writeProcFile(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), text.size()) == text.size();
    ::close(fd);
    return written;
}

// Mounts the tmpfs in this (child) process; answers why it could not.
inline QString mountSmallDisk(const QString& folder, const char* size)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace: ") + QString::fromLocal8Bit(strerror(errno));
    } else {
        // A user namespace in which this user is root may mount a tmpfs.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("no user namespace: ") + QString::fromLocal8Bit(strerror(errno));
        if (!writeProcFile("/proc/self/setgroups", "deny") ||
            !writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return QStringLiteral("the user namespace's ids cannot be mapped");
    }
    // Nothing mounted here may reach the namespace the test runs in.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private: ") +
               QString::fromLocal8Bit(strerror(errno));
    const QByteArray options = QByteArray("size=") + size;
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) !=
        0)
        return QStringLiteral("tmpfs mount refused: ") + QString::fromLocal8Bit(strerror(errno));
    return QString();
}

} // namespace smalldisk

// Runs `body` in a child process with a tmpfs of `size` ("16k") on `folder`
// (an existing, empty folder) and answers what it answered.
inline SmallDiskRun onSmallDisk(const QString& folder, const char* size,
                                const std::function<QByteArray()>& body)
{
    int report[2];
    if (::pipe(report) != 0)
        return {QByteArray(), QStringLiteral("no pipe")};
    const pid_t pid = ::fork();
    if (pid < 0)
        return {QByteArray(), QStringLiteral("no child process")};
    if (pid == 0) {
        ::alarm(120); // a body that hangs ends all the same
        ::close(report[0]);
        QByteArray text;
        const QString refused = smalldisk::mountSmallDisk(folder, size);
        if (!refused.isEmpty()) {
            text = "S" + refused.toUtf8();
        } else {
            try {
                text = "A" + body();
            } catch (const std::exception& e) {
                text = QByteArray("Aunexpected exception: ") + e.what();
            }
        }
        (void)!::write(report[1], text.constData(), text.size());
        _exit(0);
    }
    ::close(report[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(buffer, got);
    }
    ::close(report[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (text.startsWith('S'))
        return {QByteArray(), QString::fromUtf8(text.mid(1))};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !text.startsWith('A'))
        return {"the child process failed: " + text, QString()};
    return {text.mid(1), QString()};
}
