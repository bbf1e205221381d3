// What this process knows of its own connections, by file: the walks that
// hold a read snapshot, the tables open in a recordset (which cannot be
// dropped), the writer of this process (which is never waited for) and the
// connection behind an SQLite handle.

#include "platform/dao/Objects.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <mutex>
#include <sqlite3.h>
#include <utility>

namespace dao::detail {

namespace {

// Connections of this process, by file: a writer of this process is never
// waited for (it runs on the same thread and would never finish), and a table
// open in a recordset anywhere in the process cannot be dropped.
struct Registry
{
    std::mutex mutex;
    QHash<QString, std::vector<Connection*>> byFile;
    QHash<sqlite3*, Connection*> byHandle;
};

// Never destroyed: a connection held by a static object (a benchmark's
// fixture, a cached database) closes after the statics of this file would be
// gone, and still unregisters here.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

} // namespace

bool Connection::otherWriterInProcess() const
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.byFile.constFind(m_key);
    if (it == r.byFile.constEnd())
        return false;
    for (const Connection* c : *it)
        if (c != this && c->db() && sqlite3_txn_state(c->db(), "main") == SQLITE_TXN_WRITE)
            return true;
    return false;
}

void Connection::registerConnection()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.byFile[m_key].push_back(this);
    r.byHandle.insert(m_db, this);
}

void Connection::unregisterConnection()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byFile.find(m_key);
    if (it != r.byFile.end()) {
        auto& v = *it;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        if (v.empty())
            r.byFile.erase(it);
    }
    r.byHandle.remove(m_db);
}

// A walk's statement standing on a row holds a read snapshot, and the log
// cannot be reused past the oldest snapshot: held while the user looks at a
// list, the log would grow with every commit of the session. Walks stand
// parked only within one action: when the program is back in its event loop,
// every walk of the process lets go, and the next move reads from its key.
void Connection::parkScan(RecordsetImpl* r)
{
    if (std::find(m_scans.begin(), m_scans.end(), r) == m_scans.end())
        m_scans.push_back(r);
    releaseWhenIdle();
}

void Connection::releaseWhenIdle()
{
    static bool releasePending = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (releasePending || !app || app->thread() != QThread::currentThread())
        return;
    releasePending = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            releasePending = false;
            releaseAllSnapshots(QString());
        },
        Qt::QueuedConnection);
}

// Stops the walks of every connection of this process on the file (on every
// file with an empty key).
void Connection::releaseAllSnapshots(const QString& key)
{
    std::vector<Connection*> all;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (auto it = r.byFile.cbegin(); it != r.byFile.cend(); ++it)
            if (key.isEmpty() || it.key() == key)
                all.insert(all.end(), it->begin(), it->end());
    }
    for (Connection* c : all)
        c->unparkAll();
}

// Before a write: a walk of another workspace on the same file would keep
// its snapshot through this write's commit.
void Connection::releaseSnapshots()
{
    releaseAllSnapshots(m_key);
}

void Connection::unparkScan(RecordsetImpl* r)
{
    m_scans.erase(std::remove(m_scans.begin(), m_scans.end(), r), m_scans.end());
}

void Connection::unparkAll()
{
    stopWalks();
    if (Stmt* held = std::exchange(m_heldVersion, nullptr))
        held->reset();
}

void Connection::stopWalks()
{
    while (!m_scans.empty())
        m_scans.back()->stopScan(); // removes itself
}

void Connection::raiseOn(sqlite3* db, int rc)
{
    Connection* c = nullptr;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        c = r.byHandle.value(db);
    }
    if (c)
        c->raise(rc);
    raiseSqlite(db, rc, QString::fromUtf8(sqlite3_db_filename(db, "main")));
}

void Connection::ensureNotOpen(qint64 tableId, const QString& tableName) const
{
    if (tableOpenAnywhere(tableId))
        throw DaoError::make(errTableInUse, tableName);
}

void Connection::registerRecordset(qint64 tableId)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    ++m_openTables[tableId];
}

void Connection::unregisterRecordset(qint64 tableId)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = m_openTables.find(tableId);
    if (it != m_openTables.end() && --it->second <= 0)
        m_openTables.erase(it);
}

bool Connection::tableOpenAnywhere(qint64 tableId) const
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.byFile.constFind(m_key);
    if (it == r.byFile.constEnd())
        return false;
    for (const Connection* c : *it)
        if (c->m_openTables.count(tableId))
            return true;
    return false;
}

} // namespace dao::detail
