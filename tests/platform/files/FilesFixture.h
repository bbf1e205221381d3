#pragma once

#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"
#include "platform/files/Testing.h"
#include "support/ErrorNumbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

// Runs `body` and answers the error number it throws (0 when it throws none).
template <typename F> int errorOf(F&& body)
{
    return testsupport::errorOf<files::FileSystemError>(body);
}
