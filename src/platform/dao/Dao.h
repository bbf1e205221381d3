#pragma once
// The database engine layer: workspaces, databases, table-type recordsets and
// definition objects, in the vocabulary of the engine the program was written
// for, kept in SQLite files.
//
// Handles (Workspace, Database, Recordset, Field, TableDef, Index and the
// collections) are cheap value types that share one object, as object
// references do in the original run time:
//
//     dao::Workspace ws = dao::DBEngine::CreateWorkspace("wksMAIN", "admin", "", dao::dbUseJet);
//     dao::Database db = ws.OpenDatabase(folder + "\\DBPATHS.MDB");
//     dao::Recordset rs = db.OpenRecordset("DBPATHS", dao::dbOpenTable);
//     rs.setIndex("PrimaryKey");
//     rs.Seek("=", {vb::Variant(5)});
//     if (!rs.NoMatch()) name = rs.Fields("PATHNAME").Value();
//     rs.Edit(); rs.Fields("PATHNAME") = vb::Variant("X"); rs.Update();
//
// Spelling: `EOF` is a C macro, so the end-of-file test is `EOF_()`.
//
// A default-constructed handle is "Nothing": every use raises 3420.
//
// Errors: every failure throws DaoError (a vb::RuntimeError) with the engine's
// error number and description (3021 "No current record." ...).
//
// Paths given to OpenDatabase/CreateDatabase are in Windows form and reach the
// disk through the files layer; a name without extension means the ".mdb" file.
//
// What callers may rely on:
// - Text in indexes orders and matches without regard to case; blanks come
//   before punctuation, punctuation before digits, digits before letters;
//   Null before every value; equal keys in the order the records were added.
// - A recordset is a live cursor: each move or Seek is an indexed query from
//   the current record. A walk sees the records its own workspace adds; what
//   other workspaces commit shows from the next Seek, MoveFirst/MoveLast,
//   Index or Bookmark setting, Edit, or in a recordset opened afterwards.
// - After a Seek that finds nothing, NoMatch and EOF_ are True.
// - A bookmark is the record's number as text (never "" or " ").
// - Values are assigned converted to the field's type (3421 when they cannot
//   be); a number out of the field's range (3349), a text longer than the
//   field (3163), a zero-length text the field does not allow (3315) and a
//   Null in a required field (3314) or a primary key (3058) fail at Update,
//   which leaves the edit open. A move drops an edit that was not updated.
// - Edit reads the record afresh; Update fails with 3197 when another
//   workspace changed it since. With dbPessimistic, AddNew/Edit take the
//   database's write lock (the whole file's: SQLite has no record locks).
// - Waiting for the write lock: a write, and the lock of AddNew/Edit, waits
//   while another process holds the lock, kLockWaitMs (two seconds) at most,
//   then fails with 3260 (3218 for a write without dbPessimistic). A lock
//   held in this process is never waited for (it cannot be let go while
//   this thread waits): that fails at once. A transaction that has only read
//   does not fail because another process wrote meanwhile; it goes on from
//   the current data.

#include "platform/vb/Variant.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

namespace dao {

// ---- constants --------------------------------------------------------------------

// The longest a write waits for another process's write lock, in milliseconds.
inline constexpr int kLockWaitMs = 2000;

// Recordset types (only table-type recordsets exist in this layer).
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;
inline constexpr int dbOpenSnapshot = 4;

// Recordset options.
inline constexpr int dbDenyWrite = 1;
inline constexpr int dbDenyRead = 2;
inline constexpr int dbReadOnly = 4;
inline constexpr int dbAppendOnly = 8;
inline constexpr int dbSeeChanges = 512;

// Lock types.
inline constexpr int dbPessimistic = 2;
inline constexpr int dbOptimistic = 3;

// CommitTrans options.
inline constexpr int dbForceOSFlush = 1;

// Workspace types.
inline constexpr int dbUseODBC = 1;
inline constexpr int dbUseJet = 2;

// Update types.
inline constexpr int dbUpdateRegular = 1;

// EditMode values.
inline constexpr int dbEditNone = 0;
inline constexpr int dbEditInProgress = 1;
inline constexpr int dbEditAdd = 2;

// Field type codes.
inline constexpr int dbBoolean = 1;
inline constexpr int dbByte = 2;
inline constexpr int dbInteger = 3;
inline constexpr int dbLong = 4;
inline constexpr int dbCurrency = 5;
inline constexpr int dbSingle = 6;
inline constexpr int dbDouble = 7;
inline constexpr int dbDate = 8;
inline constexpr int dbBinary = 9;
inline constexpr int dbText = 10;
inline constexpr int dbLongBinary = 11;
inline constexpr int dbMemo = 12;
inline constexpr int dbGUID = 15;

// Field attributes.
inline constexpr int dbFixedField = 1;
inline constexpr int dbVariableField = 2;
inline constexpr int dbAutoIncrField = 16;
inline constexpr int dbUpdatableField = 32;
inline constexpr int dbSystemField = 8192;
// Index field attribute: the key field sorts descending.
inline constexpr int dbDescending = 1;

// TableDef attributes.
inline constexpr int dbHiddenObject = 1;
inline constexpr int dbSystemObject = -2147483646; // 0x80000002

// Collating order for CreateDatabase (general, case-insensitive) and its code.
inline const QString dbLangGeneral = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");
inline constexpr int dbSortGeneral = 1033;

// CreateDatabase version options (accepted and ignored: there is one file format).
inline constexpr int dbVersion30 = 32;
inline constexpr int dbVersion40 = 64;

// ---- errors -----------------------------------------------------------------------

// The engine's error numbers used by this layer.
enum : int {
    errReserved = 3000,
    errInvalidArgument = 3001,
    errTooManyTransactions = 3003,
    errTableExists = 3010,
    errNoCurrentIndex = 3019,
    errUpdateWithoutEdit = 3020,
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errDiskFull = 3026,
    errReadOnly = 3027,
    errInvalidAccount = 3029,
    errCommitWithoutBegin = 3034,
    errDiskIO = 3043,
    errInvalidPath = 3044,
    errFileInUse = 3045,
    errCannotOpenDatabase = 3049,
    errCannotOpenFile = 3051,
    errInvalidFileName = 3055,
    errNullInIndex = 3058,
    errTableNotFound = 3078,
    errInvalidName = 3125,
    errInvalidBookmark = 3159,
    errFieldTooSmall = 3163,
    errRecordDeleted = 3167,
    errCouldNotSaveLocked = 3186,
    errFieldDefinedTwice = 3191,
    errWriteConflict = 3197,
    errDatabaseExists = 3204,
    errTableInUse = 3211,
    errCouldNotUpdateLocked = 3218,
    errInvalidOperation = 3219,
    errInvalidFieldType = 3259,
    errLockedByUser = 3260,
    errNoFieldDefined = 3264,
    errItemNotFound = 3265,
    errFieldInIndex = 3280,
    errPrimaryKeyExists = 3283,
    errIndexExists = 3284,
    errNullInRequiredField = 3314,
    errZeroLengthString = 3315,
    errUnrecognizedFormat = 3343,
    errNumericOverflow = 3349,
    errCannotAppend = 3367,
    errObjectInvalid = 3420,
    errDataConversion = 3421,
    errTypeMismatchInCriteria = 3464,
    errNotAnIndex = 3800,
};

// One exception type for every engine failure: DAO's number and description.
// It is a vb::RuntimeError, so callers that report "Error Number" and "Error"
// catch the engine's errors and the run time's alike.
//
// A failure of the SQLite file beneath keeps SQLite's extended result code
// for the log (sqliteCode(), 0 for the layer's own errors); the number and
// description are the engine's: 3049 for damage, 3343 for a file that is no
// database, 3043 for a failed read or write, 3026 for a full disk, 3000
// ("Reserved error") for what has no number of its own.
class DaoError : public vb::RuntimeError
{
public:
    DaoError(int number, const QString& description, int sqliteCode = 0);
    // The engine's own description of `number`, with `arg` put in place of its
    // placeholder (a file, table, field or index name) where it has one.
    static DaoError make(int number, const QString& arg = QString());
    static QString standardDescription(int number, const QString& arg = QString());
    int sqliteCode() const { return m_sqliteCode; }

private:
    int m_sqliteCode = 0;
};

// ---- handles ----------------------------------------------------------------------

namespace detail {
struct WorkspaceImpl;
struct DatabaseImpl;
struct RecordsetImpl;
struct FieldImpl;
struct TableDefImpl;
struct IndexImpl;
struct FieldCollection;
struct IndexCollection;
struct TableDefCollection;
struct Access;
} // namespace detail

class Database;
class Recordset;
class Field;
class TableDef;
class Index;

// A field: of a recordset (Value follows the current record), of a table
// definition, or of an index (its Name and Attributes dbDescending).
//
// Assigning a Variant sets the value (`rs.Fields("X") = vb::Variant(5)`).
// Copy-assignment between Field handles is deleted so that the run time's
// `rs!A = rs2!B` cannot silently rebind a handle: write `.Value()` instead.
class Field
{
public:
    Field();
    Field(const Field&) = default;
    Field& operator=(const Field&) = delete;
    Field& operator=(const vb::Variant& value); // setValue
    ~Field();

    bool isNothing() const { return !m_impl; }

    QString Name() const;
    void setName(const QString& name); // before Append only
    int Type() const;                  // DAO type code
    void setType(int type);            // before Append only
    int Size() const;                  // the engine's Size: Integer 2, Text its length ...
    void setSize(int size);            // before Append only
    int Attributes() const;
    void setAttributes(int attributes); // before Append only (dbAutoIncrField, dbDescending)
    bool AllowZeroLength() const;
    void setAllowZeroLength(bool allow);
    bool Required() const;
    void setRequired(bool required);
    // The default value as the expression text the engine keeps: a number,
    // True/False, or a double-quoted text ("ABC"); "" for none.
    QString DefaultValue() const;
    void setDefaultValue(const QString& expression);
    int OrdinalPosition() const;
    void setOrdinalPosition(int position);

    // Recordset fields only: the current record's value (or the edit buffer's
    // during AddNew/Edit). Setting outside AddNew/Edit raises 3020.
    vb::Variant Value() const;
    void setValue(const vb::Variant& value);

private:
    friend struct detail::Access;
    friend class Recordset;
    friend class TableDef;
    friend class Index;
    friend class Fields;
    friend struct detail::FieldCollection;
    explicit Field(std::shared_ptr<detail::FieldImpl> impl);
    std::shared_ptr<detail::FieldImpl> m_impl;
};

// A collection of fields: a recordset's and a table definition's in ordinal
// order, an index's in key order.
class Fields
{
public:
    Fields();
    ~Fields();
    int Count() const;
    Field Item(int index) const;           // 0-based; 3265 when out of range
    Field Item(const QString& name) const; // any case; 3265 when missing
    Field operator()(int index) const { return Item(index); }
    Field operator()(const QString& name) const { return Item(name); }
    void Append(const Field& field);  // table definition and index fields
    void Delete(const QString& name); // table definition fields
    void Refresh();

private:
    friend struct detail::Access;
    friend class Recordset;
    friend class TableDef;
    friend class Index;
    explicit Fields(std::shared_ptr<detail::FieldCollection> impl);
    std::shared_ptr<detail::FieldCollection> m_impl;
};

class Index
{
public:
    Index();
    ~Index();
    bool isNothing() const { return !m_impl; }

    QString Name() const;
    void setName(const QString& name); // before Append only
    bool Primary() const;
    void setPrimary(bool primary); // before Append only
    bool Unique() const;
    void setUnique(bool unique); // before Append only
    bool IgnoreNulls() const;
    void setIgnoreNulls(bool ignore); // before Append only
    bool Required() const;
    void setRequired(bool required); // before Append only
    bool Foreign() const { return false; }

    dao::Fields Fields() const; // key order
    Field CreateField(const QString& name = QString(), int type = 0, int size = 0);

private:
    friend struct detail::Access;
    friend class TableDef;
    friend class Indexes;
    friend struct detail::IndexCollection;
    explicit Index(std::shared_ptr<detail::IndexImpl> impl);
    std::shared_ptr<detail::IndexImpl> m_impl;
};

// A table's indexes in creation order.
class Indexes
{
public:
    Indexes();
    ~Indexes();
    int Count() const;
    Index Item(int index) const;
    Index Item(const QString& name) const;
    Index operator()(int index) const { return Item(index); }
    Index operator()(const QString& name) const { return Item(name); }
    void Append(const Index& index);
    void Delete(const QString& name);
    void Refresh();

private:
    friend struct detail::Access;
    friend class TableDef;
    explicit Indexes(std::shared_ptr<detail::IndexCollection> impl);
    std::shared_ptr<detail::IndexCollection> m_impl;
};

class TableDef
{
public:
    TableDef();
    ~TableDef();
    bool isNothing() const { return !m_impl; }

    QString Name() const;
    void setName(const QString& name); // before Append only
    int Attributes() const;            // dbSystemObject for the catalog tables
    int RecordCount() const;

    dao::Fields Fields() const; // ordinal order
    Field Fields(const QString& name) const { return Fields().Item(name); }
    Field Fields(int index) const { return Fields().Item(index); }
    dao::Indexes Indexes() const; // creation order
    Index Indexes(const QString& name) const { return Indexes().Item(name); }
    Index Indexes(int index) const { return Indexes().Item(index); }

    Field CreateField(const QString& name = QString(), int type = 0, int size = 0);
    Index CreateIndex(const QString& name = QString());

private:
    friend struct detail::Access;
    friend class Database;
    friend class TableDefs;
    friend struct detail::TableDefCollection;
    explicit TableDef(std::shared_ptr<detail::TableDefImpl> impl);
    std::shared_ptr<detail::TableDefImpl> m_impl;
};

// A database's tables in case-insensitive name order, the catalog's own
// "MSys..." tables included (Attributes dbSystemObject).
class TableDefs
{
public:
    TableDefs();
    ~TableDefs();
    int Count() const;
    TableDef Item(int index) const;
    TableDef Item(const QString& name) const;
    TableDef operator()(int index) const { return Item(index); }
    TableDef operator()(const QString& name) const { return Item(name); }
    void Append(const TableDef& tableDef);
    void Delete(const QString& name); // the table goes with its records
    void Refresh();

private:
    friend struct detail::Access;
    friend class Database;
    explicit TableDefs(std::shared_ptr<detail::TableDefCollection> impl);
    std::shared_ptr<detail::TableDefCollection> m_impl;
};

// A table-type recordset: a live cursor over one table in the order of its
// current index (insertion order with none).
class Recordset
{
public:
    Recordset();
    ~Recordset();
    bool isNothing() const { return !m_impl; }

    QString Name() const; // the table's name
    // The database it was opened on (3420 once closed).
    Database database() const;
    int Type() const { return dbOpenTable; }
    int RecordCount() const; // exact
    bool BOF() const;
    bool EOF_() const;
    bool NoMatch() const;
    int EditMode() const; // dbEditNone, dbEditInProgress, dbEditAdd
    bool Updatable() const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    // The current index by name ("" for none); setting it moves to the first
    // record in the new order.
    QString Index() const;
    void setIndex(const QString& name);

    // comparison: "=", ">=", ">", "<=", "<"; 1 to n leading keys of the index.
    void Seek(const QString& comparison, std::initializer_list<vb::Variant> keys);
    void Seek(const QString& comparison, const std::vector<vb::Variant>& keys);

    // A non-blank text naming the current record; valid in every recordset of
    // the same table, in any workspace, until the record is deleted.
    QString Bookmark() const;
    void setBookmark(const QString& bookmark);
    bool Bookmarkable() const { return true; }
    QString LastModified() const; // bookmark of the record last added or changed here

    dao::Fields Fields() const;
    Field Fields(const QString& name) const;
    Field Fields(int index) const;
    // Shortcuts for Fields(name).setValue(v) and Fields(name).Value().
    void setField(const QString& name, const vb::Variant& value);
    vb::Variant field(const QString& name) const;

    void AddNew();
    void Edit();
    void Update(int updateType = dbUpdateRegular, bool force = false);
    void CancelUpdate(int updateType = dbUpdateRegular);
    void Delete();
    void Close();

private:
    friend struct detail::Access;
    friend class Database;
    explicit Recordset(std::shared_ptr<detail::RecordsetImpl> impl);
    std::shared_ptr<detail::RecordsetImpl> m_impl;
};

// Appends records to a table that a run fills in bulk (a scratch table, a
// copy of the lines shown): no cursor and no current record, one prepared
// insert per record. Each record is checked and converted as AddNew and
// Update check it, with the same error numbers; fields not named take their
// default (else Null), auto-increment fields their next value. Like a
// recordset, it keeps its table from being deleted and closes with its
// database; inside a transaction of the workspace its records commit or roll
// back with it.
class Appender
{
public:
    Appender();
    ~Appender();
    bool isNothing() const { return !m_impl; }

    // The values of the fields named at opening, in that order.
    void Append(const std::vector<vb::Variant>& values);
    QString LastModified() const; // bookmark of the record last appended
    void Close();

private:
    friend struct detail::Access;
    friend class Database;
    explicit Appender(std::shared_ptr<detail::RecordsetImpl> impl);
    std::shared_ptr<detail::RecordsetImpl> m_impl;
};

class Database
{
public:
    Database();
    ~Database();
    bool isNothing() const { return !m_impl; }

    QString Name() const; // the path as it was given
    // type must be dbOpenTable (the default); options dbSeeChanges, dbReadOnly,
    // dbDenyWrite; lockEdit dbPessimistic or dbOptimistic.
    Recordset OpenRecordset(const QString& name, int type = dbOpenTable, int options = 0,
                            int lockEdit = 0);
    // An appender on a table for the fields named (3078 for a missing table,
    // 3265 for a missing field).
    Appender OpenAppender(const QString& table, const QStringList& fields);

    dao::TableDefs TableDefs() const;
    TableDef TableDefs(const QString& name) const { return TableDefs().Item(name); }
    TableDef TableDefs(int index) const { return TableDefs().Item(index); }
    TableDef CreateTableDef(const QString& name = QString());

    // Closes the database and its recordsets. Changes of a pending
    // transaction of the workspace on this database are rolled back.
    void Close();

private:
    friend struct detail::Access;
    friend class Workspace;
    explicit Database(std::shared_ptr<detail::DatabaseImpl> impl);
    std::shared_ptr<detail::DatabaseImpl> m_impl;
};

class Workspace
{
public:
    Workspace();
    ~Workspace();
    bool isNothing() const { return !m_impl; }

    QString Name() const;
    QString UserName() const;

    // Opens shared, read and write (readOnly opens read-only). 3024 when the
    // file is missing, 3343 when it is no database of this engine.
    Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                          const QString& connect = QString());
    // Creates an empty database; `locale` is the collating order (dbLangGeneral).
    // 3204 when the file exists.
    Database CreateDatabase(const QString& path, const QString& locale, int options = 0);

    // Transactions cover every database open in this workspace; up to five
    // levels nest. Closing or releasing the workspace inside one rolls it back.
    void BeginTrans();
    void CommitTrans(int options = 0); // dbForceOSFlush: on disk when it returns
    void Rollback();
    // Closes the workspace's databases (and their recordsets).
    void Close();

private:
    friend struct detail::Access;
    friend class DBEngine;
    explicit Workspace(std::shared_ptr<detail::WorkspaceImpl> impl);
    std::shared_ptr<detail::WorkspaceImpl> m_impl;
};

// The engine: workspaces and the default workspace (Workspaces(0)).
class DBEngine
{
public:
    static Workspace CreateWorkspace(const QString& name, const QString& user,
                                     const QString& password, int type = dbUseJet);
    static Workspace Workspaces(int index); // 0: the default workspace
    static Workspace DefaultWorkspace() { return Workspaces(0); }
    // The default workspace's OpenDatabase and CreateDatabase.
    static Database OpenDatabase(const QString& path, bool exclusive = false,
                                 bool readOnly = false);
    static Database CreateDatabase(const QString& path, const QString& locale, int options = 0);
    static QString Version() { return QStringLiteral("3.6"); }
};

} // namespace dao
