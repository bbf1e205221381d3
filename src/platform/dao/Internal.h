#pragma once
// Inside the database layer: the SQLite connection, the catalog and the
// objects behind the public handles. Nothing here is part of the interface.

#include "platform/dao/Dao.h"

#include <QByteArray>
#include <QHash>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

// ---- values as SQLite keeps them ----------------------------------------------------

struct SqlValue
{
    enum Kind : unsigned char { Null, Int, Real, Text, Blob };
    Kind kind = Null;
    qint64 i = 0;
    double d = 0;
    QByteArray bytes; // Text (UTF-8) and Blob

    static SqlValue null() { return {}; }
    static SqlValue integer(qint64 v)
    {
        SqlValue s;
        s.kind = Int;
        s.i = v;
        return s;
    }
    static SqlValue real(double v)
    {
        SqlValue s;
        s.kind = Real;
        s.d = v;
        return s;
    }
    static SqlValue text(QByteArray utf8)
    {
        SqlValue s;
        s.kind = Text;
        s.bytes = std::move(utf8);
        return s;
    }
    static SqlValue blob(QByteArray b)
    {
        SqlValue s;
        s.kind = Blob;
        s.bytes = std::move(b);
        return s;
    }
    bool isNull() const { return kind == Null; }
    bool operator==(const SqlValue& o) const;
};

// ---- statements ---------------------------------------------------------------------

// A prepared statement owned by a connection's cache; reset after every use.
class Stmt
{
public:
    explicit Stmt(sqlite3_stmt* s) : m_stmt(s) {}
    sqlite3_stmt* get() const { return m_stmt; }
    void bind(int index, const SqlValue& v);
    void bindInt(int index, qint64 v);
    void bindText(int index, const QString& v);
    void bindNull(int index);
    // Steps once: true for a row, false when done. Errors raise DaoError.
    bool step();
    void reset();
    SqlValue column(int index) const;
    qint64 columnInt(int index) const;
    QString columnText(int index) const;
    bool columnIsNull(int index) const;

    sqlite3* db() const;

private:
    void check(int rc) const; // raises the engine error of a failed bind
    sqlite3_stmt* m_stmt;
};

// Resets a statement when leaving scope, so no read stays open between calls.
class StmtUse
{
public:
    explicit StmtUse(Stmt& s) : m_s(s) {}
    ~StmtUse() { m_s.reset(); }
    Stmt& operator*() { return m_s; }
    Stmt* operator->() { return &m_s; }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;

private:
    Stmt& m_s;
};

// ---- the catalog --------------------------------------------------------------------

struct FieldInfo
{
    qint64 id = 0;
    QString name;
    QByteArray column; // physical column name
    int type = dbText;
    int size = 0;
    int ordinal = 0;
    bool allowZeroLength = false;
    bool required = false;
    QString defaultValue;
    int attributes = 0;
};

struct IndexFieldInfo
{
    int field = 0; // position in TableInfo::fields
    bool descending = false;
};

struct IndexInfo
{
    qint64 id = 0;
    QString name;
    QByteArray physical; // physical index name
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
    bool required = false;
    std::vector<IndexFieldInfo> fields;
    QByteArray filter; // for IgnoreNulls: the partial index's condition
};

struct TableInfo
{
    qint64 id = 0;
    QString name;
    QByteArray physical;
    int attributes = 0;
    bool system = false;
    std::vector<FieldInfo> fields;  // ordinal order
    std::vector<IndexInfo> indexes; // creation order

    int fieldIndex(const QString& name) const; // -1 when missing
    int indexIndex(const QString& name) const; // -1 when missing
    int fieldIndexById(qint64 id) const;
};

struct Catalog
{
    qint64 version = -1;
    std::vector<std::shared_ptr<const TableInfo>> tables; // case-insensitive name order
    std::shared_ptr<const TableInfo> find(const QString& name) const;
    std::shared_ptr<const TableInfo> findById(qint64 id) const;
};

// Case-insensitive name comparison for tables, fields and indexes.
bool sameName(const QString& a, const QString& b);
int compareNames(const QString& a, const QString& b);

// ---- definitions to create ------------------------------------------------------------

struct FieldDef
{
    QString name;
    int type = 0;
    int size = 0;
    bool sizeSet = false;
    int ordinal = 0;
    bool ordinalSet = false;
    bool allowZeroLength = false;
    bool required = false;
    QString defaultValue;
    int attributes = 0;
};

struct IndexFieldDef
{
    QString name;
    bool descending = false;
};

struct IndexDef
{
    QString name;
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
    bool required = false;
    std::vector<IndexFieldDef> fields;
};

// ---- the connection -------------------------------------------------------------------

struct WorkspaceImpl;
struct RecordsetImpl;

// The marker row that makes a SQLite file a database of this layer.
inline constexpr const char* kFormatName = "Format";
inline constexpr const char* kFormatValue = "Tavrilo database 1";

// Physical names of a table, field and index by catalog id.
QByteArray physicalTable(qint64 id);
QByteArray physicalField(qint64 id);
QByteArray physicalIndex(qint64 id);

class Connection
{
public:
    // Opens an existing database file. Raises 3024, 3343, 3049 ...
    static std::shared_ptr<Connection> open(const QString& givenPath, const QString& nativePath,
                                            bool readOnly);
    // Creates a new database file with an empty catalog.
    static std::shared_ptr<Connection> create(const QString& givenPath, const QString& nativePath);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return m_db; }
    const QString& givenPath() const { return m_givenPath; }
    const QString& canonicalPath() const { return m_canonical; }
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
    void parkScan(RecordsetImpl* r);
    void unparkScan(RecordsetImpl* r);
    void unparkAll();
    // Stops the walks of every connection of this process on this file.
    void releaseSnapshots();
    static void releaseAllSnapshots(const QString& canonicalPath);

    // Recordsets of this process open on a table of this file.
    void registerRecordset(qint64 tableId);
    void unregisterRecordset(qint64 tableId);
    bool tableOpenAnywhere(qint64 tableId) const;

    // Raises the engine error for an SQLite failure on this connection.
    [[noreturn]] void raise(int rc, const QString& context = QString());
    // The same for a failure on an SQLite handle of any connection.
    [[noreturn]] static void raiseOn(sqlite3* db, int rc);

    WorkspaceImpl* workspace = nullptr;
    struct FieldRewrite* rewrite = nullptr; // the field rewrite in progress

private:
    Connection() = default;
    void configure(bool creating);
    void checkFormat();
    void createCatalog();
    void installBusyHandler();
    void registerConnection();
    void unregisterConnection();
    void loadCatalog(qint64 version);
    qint64 readCatalogVersion();
    qint64 readDataVersion();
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
    QString m_canonical;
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

// ---- the objects behind the handles ---------------------------------------------------

struct DatabaseImpl;

struct WorkspaceImpl : std::enable_shared_from_this<WorkspaceImpl>
{
    QString name;
    QString user;
    int level = 0; // transaction depth
    bool closed = false;
    bool isDefault = false;
    std::vector<std::weak_ptr<DatabaseImpl>> databases;

    ~WorkspaceImpl();
    void check() const; // 3420 when closed
    void close();
    std::vector<std::shared_ptr<Connection>> connections();
};

struct DatabaseImpl : std::enable_shared_from_this<DatabaseImpl>
{
    std::shared_ptr<WorkspaceImpl> workspace;
    std::shared_ptr<Connection> conn;
    QString name;
    bool closed = false;
    std::vector<std::weak_ptr<RecordsetImpl>> recordsets;

    ~DatabaseImpl();
    void check() const;
    Connection& connection() const;
    void close();
};

// Shape, index and branch of a walk's statement; the Nulls of its key.
using ScanKey = std::pair<quint64, quint64>;

struct RecordsetImpl : std::enable_shared_from_this<RecordsetImpl>
{
    std::shared_ptr<DatabaseImpl> database;
    std::shared_ptr<Connection> conn;
    std::shared_ptr<const TableInfo> table;
    qint64 catalogVersion = 0; // of the catalog `table` was read from
    int layout = 0;            // bumped when `table` is read afresh
    int index = -1;            // position in table->indexes, -1 for none
    int options = 0;
    int lockEdit = 0;
    bool closed = false;
    bool registered = false;

    // Position: on a record (its row id and values), or before/after the ends.
    bool onRow = false;
    bool bof = true;
    bool eof = true;
    bool noMatch = false;
    bool deleted = false; // the current record was deleted
    qint64 rid = 0;
    std::vector<SqlValue> row; // all fields of the current record
    qint64 lastModified = 0;

    int editMode = dbEditNone;
    std::vector<vb::Variant> buffer;
    std::vector<bool> overflow; // values kept raw because they do not fit
    std::vector<SqlValue> editSnapshot;
    qint64 editRid = 0;
    bool ownsLock = false;

    // Shared statements of the connection, by shape.
    quint64 cacheGeneration = 0;
    std::unordered_map<quint64, Stmt*> stmts;
    // The walk's own statements, by shape and branch: a walk runs its
    // branches in turn, each one index range in index order.
    std::map<ScanKey, std::unique_ptr<Stmt>> scanStmts;
    std::map<ScanKey, std::vector<Stmt*>> branchLists;
    struct Scan
    {
        std::vector<Stmt*> branches;
        size_t at = 0;
        bool started = false;
        bool active = false; // a branch statement stands on the current row
        bool forward = true;
        std::vector<SqlValue> keys; // the values the walk started from
        qint64 rid = 0;
    };
    Scan scan;
    QByteArray selectList;
    std::vector<vb::Variant> defaults; // per field, at AddNew
    bool hasAutoIncrement = false;

    ~RecordsetImpl();
    void init(); // after open: registers and stands on the first record
    // Reads the table's definition afresh when another connection changed
    // the catalog: 3265 when the table, or a field being edited, is gone.
    void syncCatalog();
    void forgetStatements();
    void buildSelect();
    // The position of a field handle's field in `table` (3265 when gone).
    int resolve(const FieldImpl& f) const;
    void check() const;
    void close();
    void dropEdit();
    bool updatable() const;

    bool moveFirstOrLast(bool last, bool raiseWhenEmpty);
    void moveRelative(bool forward);
    void seek(const QString& comparison, const std::vector<vb::Variant>& keys);
    void setIndex(const QString& name);
    void gotoBookmark(const QString& bookmark);
    void positionOn(Stmt& s); // from a statement standing on a row
    void positionEnd(bool after);

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    void validate(const std::vector<vb::Variant>& values, const std::vector<bool>& overflows,
                  bool adding, std::vector<SqlValue>& out) const;
    void insertRow(std::vector<SqlValue>& values);
    // An appender's: the fields it is given values for (by id), and a record.
    std::vector<qint64> appendFields;
    void initAppend(const QStringList& fieldNames);
    void append(const std::vector<vb::Variant>& values);
    void checkIndexNulls(const std::vector<SqlValue>& values) const;

    vb::Variant value(int field) const;
    void setValue(int field, const vb::Variant& v);
    void requireRow() const;

    const IndexInfo* currentIndex() const;
    QByteArray column(const IndexInfo& idx, size_t k) const;
    QByteArray orderBy(bool forward) const;
    QByteArray branch(const QList<QByteArray>& terms, bool forward) const;
    QList<QByteArray> afterTerms(size_t k, bool valueIsNull, bool forward) const;
    QByteArray equalTerm(size_t k, bool valueIsNull) const;
    Stmt& cursorStmt(quint64 key, const std::function<QByteArray()>& build);
    Stmt& scanStmt(const ScanKey& key, const QByteArray& sql);
    // Starts a walk over `branches` from the given values and steps to its
    // first row; false when it has none.
    bool startScan(std::vector<Stmt*> branches, bool forward, std::vector<SqlValue> keys,
                   qint64 rid);
    bool advance();
    void stopScan();
    std::vector<Stmt*> branchesFrom(quint64 shape, quint64 op, size_t count, quint64 mask,
                                    bool withEqual, bool withRid, bool forward);
    bool readRow(qint64 rid, std::vector<SqlValue>& out);
};

// A field handle's object.
struct FieldImpl
{
    enum class Kind { Recordset, Definition, IndexField };
    Kind kind = Kind::Definition;
    // Recordset field
    std::shared_ptr<RecordsetImpl> recordset;
    mutable int column = -1; // position in the recordset's table at `layout`
    mutable int layout = 0;
    // Definition field, before Append
    FieldDef def;
    bool descending = false; // index field
    // Appended definition field
    std::shared_ptr<DatabaseImpl> database;
    qint64 tableId = 0;
    qint64 fieldId = 0;
    bool appended = false;
    bool readOnly = false; // an appended index's fields

    const FieldInfo* live(std::shared_ptr<const TableInfo>* keep) const;
};

struct IndexImpl
{
    IndexDef def;
    std::vector<std::shared_ptr<FieldImpl>> fields;
    std::shared_ptr<DatabaseImpl> database;
    qint64 tableId = 0;
    qint64 indexId = 0;
    bool appended = false;

    const IndexInfo* live(std::shared_ptr<const TableInfo>* keep) const;
};

struct TableDefImpl
{
    QString name;
    std::vector<std::shared_ptr<FieldImpl>> fields;
    std::vector<std::shared_ptr<IndexImpl>> indexes;
    std::shared_ptr<DatabaseImpl> database; // the creating database
    qint64 tableId = 0;
    bool appended = false;

    std::shared_ptr<const TableInfo> live() const;
};

struct FieldCollection
{
    virtual ~FieldCollection() = default;
    virtual int count() const = 0;
    virtual Field item(int index) const = 0;
    virtual Field item(const QString& name) const = 0;
    virtual void append(const Field& f) = 0;
    virtual void remove(const QString& name) = 0;
};

struct IndexCollection
{
    std::shared_ptr<TableDefImpl> table;
};

struct TableDefCollection
{
    std::shared_ptr<DatabaseImpl> database;
};

// ---- values ----------------------------------------------------------------------------

// The Variant a stored value reads as, by field type.
vb::Variant toVariant(const SqlValue& v, int type);
// The stored form of a value already converted to the field's type.
SqlValue toSql(const vb::Variant& v, int type);
// Converts a value to a field's type: 3421 when it cannot be converted;
// *overflow set (and the value returned unchanged) when it does not fit.
vb::Variant convertToField(const vb::Variant& v, int type, bool* overflow);
// The value of a DefaultValue expression for a field type (Null when none).
vb::Variant evaluateDefault(const QString& expression, int type);
// A value already converted to a field's type (`overflow` when it did not
// fit), checked as Update checks it: 3349, 3314, 3315, 3163.
SqlValue checkedValue(const FieldInfo& f, vb::Variant v, bool overflow, bool adding);
// The engine's Size of a type.
int sizeOfType(int type, int declared);
bool validType(int type);
// SQL declaration of a column of a type.
QByteArray columnDecl(int type);
QByteArray quoteId(const QByteArray& id);

// Registers the SQL function of a field rewrite on a connection.
void registerRewriteFunction(Connection& c);
// Registers the collation that orders and matches text without regard to case.
void registerCollation(sqlite3* db);
// Compares two UTF-8 texts as the indexes do (exposed for tests of the order).
int compareText(const char* a, int na, const char* b, int nb);

// Raises the engine error that an SQLite result code stands for.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const QString& context);

} // namespace dao::detail

namespace dao::detail {

// Lets the layer build handles around its objects and reach an object
// behind a handle.
struct Access
{
    template <typename Handle, typename Impl> static Handle make(std::shared_ptr<Impl> impl)
    {
        return Handle(std::move(impl));
    }
    template <typename Handle> static const auto& impl(const Handle& h) { return h.m_impl; }
};

} // namespace dao::detail
