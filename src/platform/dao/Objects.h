#pragma once
// Inside the database layer: the objects behind the public handles
// (workspace, database, recordset, definitions) and the access to them.

#include "platform/dao/Connection.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace dao::detail {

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
    quint64 syncedInRead = 0;  // the connection's held read it was last synced in
    int layout = 0;            // bumped when `table` is read afresh
    int index = -1;            // position in table->indexes, -1 for none
    int options = 0;
    int lockEdit = 0;
    bool closed = false;
    bool registered = false;
    // Another connection took the table away (dropped it, or rebuilt it under
    // the same name): every later access says so, as the first one did.
    bool tableGone = false;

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
    // The named table and the version of the catalog it is in, from one look
    // (3078 when missing).
    void takeTable(const QString& tableName);
    // After open: takes the table, registers and stands on the first record.
    void init(const QString& tableName);
    // Reads the table's definition afresh when another connection changed
    // the catalog: 3265 when the table, or a field being edited, is gone.
    // A table gone stays gone for this recordset (a rebuilt one is another
    // table), however often it is asked.
    void syncCatalog();
    void forgetStatements();
    void buildSelect();
    // The position of a field handle's field in `table` (3265 when gone).
    int resolve(const FieldImpl& f) const;
    void check() const;
    void close();
    void dropEdit();
    bool updatable() const;

    // `catalogChecked`: the catalog was just read in the read this move reads in.
    bool moveFirstOrLast(bool last, bool raiseWhenEmpty, bool catalogChecked = false);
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
    void initAppend(const QString& tableName, const QStringList& fieldNames);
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

// A value already converted to a field's type (`overflow` when it did not
// fit), checked as Update checks it: 3349, 3314, 3315, 3163.
SqlValue checkedValue(const FieldInfo& f, vb::Variant v, bool overflow, bool adding);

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
