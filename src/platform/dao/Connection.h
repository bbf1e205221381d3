#pragma once
// Inside the database layer: the SQLite connection of a database (its
// statements, catalog, transactions, locks and walks) and atomic units of
// work on it.

#include "platform/dao/CatalogInfo.h"
#include "platform/dao/Statements.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dao::detail {

// ---- the connection -------------------------------------------------------------------

struct WorkspaceImpl;
struct RecordsetImpl;

class Connection
{
public:
    // Opens an existing database file, `nativePath` as the workspace found it
    // (3024, 3044 and 75 are raised there). Raises 3051 when the engine cannot
    // open the file or the file has a second name (a hard link), 3044 or 3024
    // when its folder or the file went since it was found (a file there
    // again, its folder renamed away and back, is opened once more), 3343,
    // 3049 ...
    static std::shared_ptr<Connection> open(const QString& givenPath, const QString& nativePath,
                                            bool readOnly);
    // Creates a new database file with an empty catalog, `nativePath` as the
    // workspace found it missing, and opens it as open() does (Creation.h
    // says how): 3204 when the name is there by then in any spelling, 3044
    // when its folder is not there, 3045 when another creation of it holds
    // its turn past the engine's wait, 3055 for a name the disk will not
    // take, 3051 when it cannot be made, 3026 or 3043 when the disk refuses
    // it. A creation that fails, or is killed, leaves no file of that name.
    static std::shared_ptr<Connection> create(const QString& givenPath, const QString& nativePath);
    // A connection to a new database in memory, with an empty catalog.
    static std::shared_ptr<Connection> inMemory();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return m_db; }
    const QString& givenPath() const { return m_givenPath; }
    // The file's identity (device and inode) as this process's connections
    // share it; a file that could not be identified has a key of its own.
    const QString& key() const { return m_key; }
    // The identity of the file at a disk path, examined inside its folder;
    // empty when it cannot be taken.
    static QString fileKey(const QString& nativePath);
    bool readOnly() const { return m_readOnly; }
    bool isClosed() const { return m_db == nullptr; }
    void close();

    // A cached prepared statement for `sql`.
    Stmt& prepare(const QByteArray& sql);
    void exec(const char* sql);
    // The layer's own statements, prepared once per cache generation.
    enum class OwnStatement { DataVersion, CatalogVersion, Savepoint, Release, RollbackTo, Count };
    Stmt& own(OwnStatement which);
    // Runs one of the layer's own statements that returns no rows.
    void run(OwnStatement which);
    // Generation of the statement cache: bumped when the cache is cleared.
    quint64 cacheGeneration() const { return m_cacheGeneration; }

    // The catalog, reloaded when another connection changed it.
    std::shared_ptr<const Catalog> catalog();
    std::shared_ptr<const TableInfo> table(const QString& name); // 3078 when missing

    // Transactions: the workspace's levels on this connection.
    int transactionDepth() const { return m_depth; }
    void beginLevel();
    void commitLevel(bool flush);
    void rollbackLevel();
    void rollbackAll();
    bool inWriteTransaction() const;

    // Busy handling: by default another process's short writes are waited
    // for; a writer of this process, or noWait, fails at once.
    void setNoWait(bool noWait) { m_noWait = noWait; }
    bool noWait() const { return m_noWait; }
    // Whether another connection of this process holds the file's write lock.
    bool otherWriterInProcess() const;

    // Takes the database's write lock now (the pessimistic lock), at once or
    // not at all: 3260 when another connection holds it, 3197 when another
    // connection changed the database since this transaction read it.
    // Answers true when it began a transaction of its own (to be ended by
    // endLock), false when the lock rides on the workspace's transaction.
    bool takeWriteLock();
    void endLock(); // commits: the lock's transaction holds only finished writes
    // Makes the transaction a writer's, waiting for the lock: true when it
    // began a transaction of its own (to be ended by endLock). `lockedError`
    // when the lock stays held.
    bool beginWriting(int lockedError);
    std::chrono::steady_clock::time_point busySince;

    // Definition changes (each atomic).
    void createTable(const QString& name, const std::vector<FieldDef>& fields,
                     const std::vector<IndexDef>& indexes);
    void deleteTable(const QString& name);
    void addField(qint64 tableId, const FieldDef& field);
    void deleteField(qint64 tableId, const QString& name);
    void addIndex(qint64 tableId, const IndexDef& index);
    void deleteIndex(qint64 tableId, const QString& name);
    enum class FieldProperty { AllowZeroLength, Required, DefaultValue, OrdinalPosition };
    void setFieldProperty(qint64 tableId, qint64 fieldId, FieldProperty p, const vb::Variant& v);

    int recordCount(const TableInfo& table);
    // Next value of an auto-increment field (stored in the catalog).
    qint64 nextAutoValue(qint64 fieldId);

    // Walks in progress: a recordset's query may stay on its last row
    // between moves. Every write, transaction change and fresh positioning
    // on the connection stops them first, so none sees a stale snapshot.
    // The data version asked outside a transaction stays on its row the same
    // way (its read transaction is the one the action goes on in), and goes
    // with them.
    void parkScan(RecordsetImpl* r);
    void unparkScan(RecordsetImpl* r);
    void unparkAll(); // the walks and the data version's read
    void stopWalks(); // the walks alone
    // The read the data version was asked in, while it is held (0 when none
    // is): a move in the same read needs no second look at the catalog.
    quint64 heldRead() const { return m_heldVersion ? m_heldRead : 0; }
    // Stops the walks of every connection of this process on this file.
    void releaseSnapshots();
    static void releaseAllSnapshots(const QString& key);

    // Recordsets of this process open on a table of this file.
    void registerRecordset(qint64 tableId);
    void unregisterRecordset(qint64 tableId);
    bool tableOpenAnywhere(qint64 tableId) const;

    // Raises the engine error for an SQLite failure on this connection.
    [[noreturn]] void raise(int rc, const QString& context = QString());
    // The same for a failure on an SQLite handle of any connection.
    [[noreturn]] static void raiseOn(sqlite3* db, int rc);

    WorkspaceImpl* workspace = nullptr;

private:
    Connection() = default;
    // open(), by the creation of the file too: in its turn, a second name is
    // never a killed creation's.
    static std::shared_ptr<Connection> open(const QString& givenPath, const QString& nativePath,
                                            bool readOnly, bool creating);
    void setKey(const QString& key);
    void configure(bool creating);
    void checkFormat();
    void createCatalog();
    void installBusyHandler();
    void registerConnection();
    void unregisterConnection();
    void loadCatalog(qint64 version);
    qint64 readCatalogVersion();
    qint64 readDataVersion();
    qint64 holdDataVersion();
    // Lets every walk of the process go once the program is back in its event loop.
    static void releaseWhenIdle();
    // A transaction began: what was read of the catalog before may be older
    // than its snapshot.
    void transactionBegan() { m_catalogReadInTransaction = false; }
    void bumpCatalogVersion();
    void forgetCatalog();
    bool catalogChangedElsewhere();
    qint64 newCatalogId();
    qint64 writeField(qint64 tableId, const FieldInfo& field);
    void clearCache();
    void ensureNotOpen(qint64 tableId, const QString& tableName) const;
    std::shared_ptr<const TableInfo> tableToChange(qint64 tableId);
    void changeDefinitions(const std::function<void()>& change);
    QByteArray createIndexSql(const TableInfo& t, const IndexInfo& i) const;
    void writeIndex(qint64 tableId, const IndexDef& def, const TableInfo& table, qint64* newId);

    sqlite3* m_db = nullptr;
    QString m_givenPath;
    QString m_key;
    bool m_readOnly = false;
    bool m_noWait = false;
    bool m_checkingCatalog = false;
    int m_depth = 0;
    std::unordered_map<std::string, std::unique_ptr<Stmt>> m_cache;
    quint64 m_cacheGeneration = 1;
    std::shared_ptr<const Catalog> m_catalog;
    qint64 m_dataVersion = -1;               // the engine's, when the catalog was last checked
    bool m_catalogReadInTransaction = false; // checked inside the transaction in progress
    std::array<Stmt*, static_cast<size_t>(OwnStatement::Count)> m_own{};
    std::unordered_map<qint64, int> m_openTables;
    std::vector<RecordsetImpl*> m_scans;
    Stmt* m_heldVersion = nullptr; // the data version's statement, left on its row
    quint64 m_heldRead = 0;        // counts the reads it was held in
};

// Runs a unit of work atomically: a savepoint, released on success, rolled
// back when an exception leaves the scope. A unit that writes with a single
// statement needs no savepoint (the engine undoes a failed statement
// whole): `Atomic::SingleWrite` leaves it out.
class Atomic
{
public:
    enum Kind { Savepoint, SingleWrite };
    explicit Atomic(Connection& c, Kind kind = Savepoint);
    ~Atomic();
    void commit();
    Atomic(const Atomic&) = delete;
    Atomic& operator=(const Atomic&) = delete;

private:
    Connection& m_c;
    bool m_savepoint = true;
    bool m_own = false;
    bool m_done = false;
};

} // namespace dao::detail
