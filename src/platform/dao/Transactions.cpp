// The transaction levels of the owning workspace, and the write lock: taking
// it, and waiting for another process's.

#include "platform/dao/Connection.h"

#include <algorithm>
#include <chrono>
#include <sqlite3.h>

namespace dao::detail {

namespace {

// Another process's write is waited for, dao::kLockWaitMs at most; a writer
// of this process never is (it runs on this thread and cannot finish while
// this one waits), nor is anything under setNoWait.
int busyHandler(void* p, int count)
{
    auto* c = static_cast<Connection*>(p);
    if (c->noWait() || c->otherWriterInProcess())
        return 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (count == 0)
        c->busySince = now;
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - c->busySince).count();
    if (waited >= kLockWaitMs)
        return 0;
    // Short first: a commit takes a millisecond or two.
    static constexpr int kSteps[] = {1, 1, 2, 2, 5, 5, 10};
    const int step = count < 7 ? kSteps[count] : 10;
    sqlite3_sleep(static_cast<int>(std::min<qint64>(step, kLockWaitMs - waited)));
    return 1;
}

} // namespace

void Connection::installBusyHandler()
{
    sqlite3_busy_handler(m_db, &busyHandler, this);
}

bool Connection::inWriteTransaction() const
{
    return m_db && sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE;
}

void Connection::beginLevel()
{
    if (m_depth == 0) {
        exec("BEGIN");
        transactionBegan();
    } else
        exec(("SAVEPOINT dao_t" + QByteArray::number(m_depth + 1)).constData());
    ++m_depth;
}

void Connection::commitLevel(bool flush)
{
    if (m_depth <= 0)
        return;
    releaseSnapshots();
    if (m_depth > 1) {
        exec(("RELEASE dao_t" + QByteArray::number(m_depth)).constData());
        --m_depth;
        return;
    }
    if (sqlite3_get_autocommit(m_db)) {
        // The engine already rolled the transaction back (a failed write).
        m_depth = 0;
        forgetCatalog();
        throw DaoError::make(errCommitWithoutBegin);
    }
    const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int ext = sqlite3_extended_errcode(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_depth = 0;
        forgetCatalog();
        raise(ext);
    }
    m_depth = 0;
    if (flush) {
        // The commit is in the write-ahead log; force the log to the disk.
        sqlite3_file* log = nullptr;
        sqlite3_file_control(m_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
        if (log && log->pMethods) {
            const int src = log->pMethods->xSync(log, SQLITE_SYNC_FULL);
            if (src != SQLITE_OK)
                raise(src);
        }
    }
}

void Connection::rollbackLevel()
{
    if (m_depth <= 0)
        return;
    unparkAll();
    if (m_depth > 1) {
        const QByteArray name = "dao_t" + QByteArray::number(m_depth);
        forgetCatalog();
        exec(("ROLLBACK TO " + name + "; RELEASE " + name).constData());
        --m_depth;
        return;
    }
    forgetCatalog();
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_depth = 0;
}

void Connection::rollbackAll()
{
    unparkAll();
    forgetCatalog();
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_depth = 0;
}

bool Connection::takeWriteLock()
{
    if (m_readOnly)
        throw DaoError::make(errReadOnly);
    return beginWriting(errLockedByUser);
}

// A transaction that has only read stands on a snapshot; once another
// connection commits anything, even to another table, that snapshot can no
// longer become a writer's. Such a transaction holds nothing worth keeping,
// so it begins again as a writer (with its savepoints) and what it reads from
// here on is current. Waiting for the lock is the busy handler's.
bool Connection::beginWriting(int lockedError)
{
    if (inWriteTransaction())
        return false;
    releaseSnapshots();
    const bool own = sqlite3_get_autocommit(m_db) != 0;
    if (!own)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const int ext = sqlite3_extended_errcode(m_db);
    transactionBegan();
    if (rc != SQLITE_OK && !own)
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr); // the workspace's, as it was
    if (!own)
        for (int level = 2; level <= m_depth; ++level)
            exec(("SAVEPOINT dao_t" + QByteArray::number(level)).constData());
    if (rc != SQLITE_OK) {
        if ((ext & 0xff) == SQLITE_BUSY || (ext & 0xff) == SQLITE_LOCKED)
            throw DaoError(lockedError, DaoError::standardDescription(lockedError), ext);
        raise(ext);
    }
    return own;
}

void Connection::endLock()
{
    if (!m_db || sqlite3_get_autocommit(m_db))
        return;
    releaseSnapshots();
    const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int ext = sqlite3_extended_errcode(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        forgetCatalog();
        raise(ext);
    }
}

} // namespace dao::detail
