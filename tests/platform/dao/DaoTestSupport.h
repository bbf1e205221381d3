#pragma once
// Small databases for the engine layer's tests, each in its own temporary folder.

#include "platform/dao/Dao.h"
#include "platform/dao/Schema.h"
#include "support/ErrorNumbers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace daotest {

// Expects `body` to raise the engine error `number`.
#define EXPECT_DAO_ERROR(expectedNumber, body)                                                     \
    EXPECT_ERROR_NUMBER(dao::DaoError, expectedNumber, body)

class DaoTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Creates a database from schema text (without the "database" line).
    dao::Database makeDb(const QString& file, const QString& tables,
                         dao::Workspace ws = dao::Workspace())
    {
        const dao::Schema s =
            dao::parseSchema(QStringLiteral("database ") + file + QStringLiteral("\n") + tables);
        return dao::createDatabase(s, path(file), {}, ws);
    }

    QTemporaryDir m_dir;
};

// A child process that runs `body` and then exits; its end is reported back.
// Neither side waits for the other for ever: the child holds no end of the
// parent's, so what it hears ends when the parent goes, and the parent holds
// none of the child's, so what it hears ends when the child goes; an alarm
// ends a child that is never told to go on.
struct Child
{
    static constexpr unsigned kMostSeconds = 120;

    pid_t pid = -1;
    int toParent[2] = {-1, -1};
    int toChild[2] = {-1, -1};

    Child() = default;
    ~Child()
    {
        for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
            if (fd >= 0)
                close(fd);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    template <typename F> void start(F&& body)
    {
        ASSERT_EQ(pipe(toParent), 0);
        ASSERT_EQ(pipe(toChild), 0);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(kMostSeconds);
            close(std::exchange(toParent[0], -1));
            close(std::exchange(toChild[1], -1));
            int code = 0;
            try {
                body(*this);
            } catch (...) {
                code = 3;
            }
            _exit(code);
        }
        // The child's end of the way back; its end of the way there stays open
        // here, so that telling a child that has gone is no broken pipe.
        close(std::exchange(toParent[1], -1));
    }
    void tell(char c) const { [[maybe_unused]] auto n = write(toParent[1], &c, 1); }
    char hear(int fd) const
    {
        char c = 0;
        return read(fd, &c, 1) == 1 ? c : 0;
    }
    // What was said on `fd`, without waiting: 0 when nothing was said yet.
    char hearNow(int fd) const
    {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1 ? hear(fd) : 0;
    }
    char fromChild() const { return hear(toParent[0]); }
    char fromParent() const { return hear(toChild[0]); }
    char fromChildNow() const { return hearNow(toParent[0]); }
    char fromParentNow() const { return hearNow(toChild[0]); }
    void toTheChild(char c) const { [[maybe_unused]] auto n = write(toChild[1], &c, 1); }
    int wait() const
    {
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }
};

inline QStringList walk(dao::Recordset& rs, const QString& field)
{
    QStringList out;
    if (rs.RecordCount() == 0)
        return out;
    rs.MoveFirst();
    while (!rs.EOF_()) {
        const vb::Variant v = rs.Fields(field).Value();
        out << (v.isNull() ? QStringLiteral("<null>") : vb::CStr(v));
        rs.MoveNext();
    }
    return out;
}

inline QStringList walkBack(dao::Recordset& rs, const QString& field)
{
    QStringList out;
    if (rs.RecordCount() == 0)
        return out;
    rs.MoveLast();
    while (!rs.BOF()) {
        const vb::Variant v = rs.Fields(field).Value();
        out.prepend(v.isNull() ? QStringLiteral("<null>") : vb::CStr(v));
        rs.MovePrevious();
    }
    return out;
}

} // namespace daotest
