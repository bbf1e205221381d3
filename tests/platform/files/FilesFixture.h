#pragma once

#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"
#include "platform/files/Testing.h"
#include "support/ErrorNumbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// Accounts of no one, for processes of other users where the tests run as the
// administrator: a group and two accounts of it.
constexpr gid_t kOtherGroup = 41000;
constexpr uid_t kOtherUser = 41001;
constexpr uid_t kSecondUser = 41002;

// How long a process a test forks may take at most, however loaded the
// machine: its alarm ends one the test never hears the end of.
constexpr unsigned kChildSeconds = 120;

// A temporary folder that processes of the other accounts can reach (the
// tests' own temporary root is this process's alone), removed with all it
// holds when it goes. Empty path() when it could not be made.
class ReachableFolder
{
public:
    explicit ReachableFolder(const QString& prefix)
    {
        QByteArray made = QFile::encodeName(QStringLiteral("/tmp/%1-XXXXXX").arg(prefix));
        if (!::mkdtemp(made.data()))
            return;
        if (::chmod(made.constData(), 0755) == 0)
            m_path = QFile::decodeName(made);
        else
            ::rmdir(made.constData());
    }
    ~ReachableFolder()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    ReachableFolder(const ReachableFolder&) = delete;
    ReachableFolder& operator=(const ReachableFolder&) = delete;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// A temporary disk with drive C, a current folder on it, and no test seams.
class FilesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("drive_c/WORK")));
        root = tmp.path();
        driveC = root + QStringLiteral("/drive_c");
        files::clearDriveFolders();
        files::testing::clearFaults();
        files::setDriveFolder(u'C', driveC);
        // Drives nobody set must not reach the machine's own folders.
        for (char16_t c = u'D'; c <= u'Z'; ++c)
            files::setDriveFolder(QChar(c), root + QStringLiteral("/no_drive"));
        files::setDriveFolder(u'A', root + QStringLiteral("/no_drive"));
        files::setDriveFolder(u'B', root + QStringLiteral("/no_drive"));
        files::setCurrentFolder(driveC + QStringLiteral("/WORK"));
    }

    void TearDown() override
    {
        files::clearDriveFolders();
        files::testing::clearFaults();
    }

    // Creates a file (and its folders) below the temporary root.
    void touch(const QString& relative, const QByteArray& bytes = "x")
    {
        const QString path = root + u'/' + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray contents(const QString& relative) const
    {
        QFile f(root + u'/' + relative);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir tmp;
    QString root;
    QString driveC;
};

// Sets the process's umask and puts the previous one back when it goes.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

// The permission bits of a file on the disk; -1 when it is missing.
inline int modeOf(const QString& nativePath)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(nativePath).constData(), &info) == 0
               ? static_cast<int>(info.st_mode & 07777)
               : -1;
}

// Runs `body` and answers the error number it throws (0 when it throws none).
template <typename F> int errorOf(F&& body)
{
    return testsupport::errorOf<files::FileSystemError>(body);
}
