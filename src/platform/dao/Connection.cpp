// One SQLite connection to one database file: opening and checking the file,
// the catalog of definitions (the MSys tables), definition changes and the
// transaction levels of the owning workspace.

#include "platform/dao/Internal.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace dao::detail {

namespace {

constexpr const char* kFormatName = "Format";
// Far beyond the ten fields the original engine allowed; the cursor keeps
// one bit per key field.
constexpr size_t kMaxIndexFields = 64;
constexpr const char* kFormatValue = "Tavrilo database 1";

// Connections of this process, by file: a writer of this process is never
// waited for (it runs on the same thread and would never finish), and a table
// open in a recordset anywhere in the process cannot be dropped.
struct Registry
{
    std::mutex mutex;
    QHash<QString, std::vector<Connection*>> byFile;
    QHash<sqlite3*, Connection*> byHandle;
};

Registry& registry()
{
    static Registry r;
    return r;
}

bool otherWriterInProcess(const Connection* self)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.byFile.constFind(self->canonicalPath());
    if (it == r.byFile.constEnd())
        return false;
    for (const Connection* c : *it)
        if (c != self && c->db() && sqlite3_txn_state(c->db(), "main") == SQLITE_TXN_WRITE)
            return true;
    return false;
}

// Another process's write is waited for, dao::kLockWaitMs at most; a writer
// of this process never is (it runs on this thread and cannot finish while
// this one waits), nor is anything under setNoWait.
int busyHandler(void* p, int count)
{
    auto* c = static_cast<Connection*>(p);
    if (c->noWait() || otherWriterInProcess(c))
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

bool validObjectName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name.startsWith(QLatin1Char(' ')))
        return false;
    for (const QChar ch : name) {
        if (ch.unicode() < 32 || ch == QLatin1Char('.') || ch == QLatin1Char('!') ||
            ch == QLatin1Char('`') || ch == QLatin1Char('[') || ch == QLatin1Char(']'))
            return false;
    }
    return true;
}

QByteArray physicalTable(qint64 id) { return "T" + QByteArray::number(id); }
QByteArray physicalField(qint64 id) { return "F" + QByteArray::number(id); }
QByteArray physicalIndex(qint64 id) { return "I" + QByteArray::number(id); }

// The catalog's own tables, described for the TableDefs collection and for
// read-only recordsets on them.
std::vector<std::shared_ptr<const TableInfo>> systemTables()
{
    struct Col
    {
        const char* name;
        int type;
        int size;
    };
    struct Def
    {
        qint64 id;
        const char* name;
        std::vector<Col> cols;
    };
    const std::vector<Def> defs = {
        {-1, "MSysDatabase", {{"Name", dbText, 64}, {"Value", dbText, 255}}},
        {-2,
         "MSysTables",
         {{"Id", dbLong, 0}, {"Name", dbText, 64}, {"Attributes", dbLong, 0},
          {"RecordCount", dbLong, 0}}},
        {-3,
         "MSysFields",
         {{"Id", dbLong, 0},
          {"TableId", dbLong, 0},
          {"Name", dbText, 64},
          {"Type", dbInteger, 0},
          {"Size", dbLong, 0},
          {"OrdinalPosition", dbInteger, 0},
          {"AllowZeroLength", dbBoolean, 0},
          {"Required", dbBoolean, 0},
          {"DefaultValue", dbText, 255},
          {"Attributes", dbLong, 0},
          {"NextValue", dbLong, 0}}},
        {-4,
         "MSysIndexes",
         {{"Id", dbLong, 0},
          {"TableId", dbLong, 0},
          {"Name", dbText, 64},
          {"Primary", dbBoolean, 0},
          {"Unique", dbBoolean, 0},
          {"IgnoreNulls", dbBoolean, 0},
          {"Required", dbBoolean, 0}}},
        {-5,
         "MSysIndexFields",
         {{"IndexId", dbLong, 0},
          {"Position", dbInteger, 0},
          {"FieldId", dbLong, 0},
          {"Descending", dbBoolean, 0}}},
    };
    std::vector<std::shared_ptr<const TableInfo>> out;
    for (const Def& d : defs) {
        auto t = std::make_shared<TableInfo>();
        t->id = d.id;
        t->name = QString::fromLatin1(d.name);
        t->physical = d.name;
        t->attributes = dbSystemObject;
        t->system = true;
        int ordinal = 0;
        for (const Col& c : d.cols) {
            FieldInfo f;
            f.id = d.id * 100 - ordinal;
            f.name = QString::fromLatin1(c.name);
            f.column = c.name;
            f.type = c.type;
            f.size = sizeOfType(c.type, c.size);
            f.ordinal = ordinal++;
            t->fields.push_back(std::move(f));
        }
        out.push_back(std::move(t));
    }
    return out;
}

const char* const kCatalogSql[] = {
    "CREATE TABLE \"MSysDatabase\"(\"Name\" TEXT PRIMARY KEY, \"Value\")",
    "CREATE TABLE \"MSysTables\"(\"Id\" INTEGER PRIMARY KEY, \"Name\" TEXT NOT NULL,"
    " \"Attributes\" INTEGER NOT NULL DEFAULT 0, \"RecordCount\" INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE \"MSysFields\"(\"Id\" INTEGER PRIMARY KEY, \"TableId\" INTEGER NOT NULL,"
    " \"Name\" TEXT NOT NULL, \"Type\" INTEGER NOT NULL, \"Size\" INTEGER NOT NULL,"
    " \"OrdinalPosition\" INTEGER NOT NULL, \"AllowZeroLength\" INTEGER NOT NULL,"
    " \"Required\" INTEGER NOT NULL, \"DefaultValue\" TEXT, \"Attributes\" INTEGER NOT NULL,"
    " \"NextValue\" INTEGER)",
    "CREATE TABLE \"MSysIndexes\"(\"Id\" INTEGER PRIMARY KEY, \"TableId\" INTEGER NOT NULL,"
    " \"Name\" TEXT NOT NULL, \"Primary\" INTEGER NOT NULL, \"Unique\" INTEGER NOT NULL,"
    " \"IgnoreNulls\" INTEGER NOT NULL, \"Required\" INTEGER NOT NULL)",
    "CREATE TABLE \"MSysIndexFields\"(\"IndexId\" INTEGER NOT NULL,"
    " \"Position\" INTEGER NOT NULL, \"FieldId\" INTEGER NOT NULL,"
    " \"Descending\" INTEGER NOT NULL, PRIMARY KEY(\"IndexId\", \"Position\"))",
    "INSERT INTO \"MSysDatabase\" VALUES('CatalogVersion', 1)",
    "INSERT INTO \"MSysDatabase\" VALUES('CollatingOrder', 1033)",
};

}  // namespace

// ---- TableInfo / Catalog --------------------------------------------------------------

int TableInfo::fieldIndex(const QString& n) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (sameName(fields[i].name, n))
            return static_cast<int>(i);
    return -1;
}

int TableInfo::indexIndex(const QString& n) const
{
    for (size_t i = 0; i < indexes.size(); ++i)
        if (sameName(indexes[i].name, n))
            return static_cast<int>(i);
    return -1;
}

int TableInfo::fieldIndexById(qint64 fid) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].id == fid)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const TableInfo> Catalog::find(const QString& n) const
{
    for (const auto& t : tables)
        if (sameName(t->name, n))
            return t;
    return nullptr;
}

std::shared_ptr<const TableInfo> Catalog::findById(qint64 tid) const
{
    for (const auto& t : tables)
        if (t->id == tid)
            return t;
    return nullptr;
}

// ---- Stmt ---------------------------------------------------------------------------------

sqlite3* Stmt::db() const { return sqlite3_db_handle(m_stmt); }

void Stmt::bind(int index, const SqlValue& v)
{
    switch (v.kind) {
    case SqlValue::Null: sqlite3_bind_null(m_stmt, index); break;
    case SqlValue::Int: sqlite3_bind_int64(m_stmt, index, v.i); break;
    case SqlValue::Real: sqlite3_bind_double(m_stmt, index, v.d); break;
    case SqlValue::Text:
        sqlite3_bind_text(m_stmt, index, v.bytes.constData(), static_cast<int>(v.bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    case SqlValue::Blob:
        sqlite3_bind_blob(m_stmt, index, v.bytes.constData(), static_cast<int>(v.bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    }
}

void Stmt::bindInt(int index, qint64 v) { sqlite3_bind_int64(m_stmt, index, v); }

void Stmt::bindText(int index, const QString& v)
{
    const QByteArray u = v.toUtf8();
    sqlite3_bind_text(m_stmt, index, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

void Stmt::bindNull(int index) { sqlite3_bind_null(m_stmt, index); }

bool Stmt::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3* h = db();
    const int ext = sqlite3_extended_errcode(h);
    sqlite3_reset(m_stmt);
    Connection::raiseOn(h, ext ? ext : rc);
}

void Stmt::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

SqlValue Stmt::column(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER: return SqlValue::integer(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT: return SqlValue::real(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return SqlValue::text(QByteArray(p, sqlite3_column_bytes(m_stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
        return SqlValue::blob(QByteArray(p, sqlite3_column_bytes(m_stmt, index)));
    }
    default: return SqlValue::null();
    }
}

qint64 Stmt::columnInt(int index) const { return sqlite3_column_int64(m_stmt, index); }

QString Stmt::columnText(int index) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, index));
}

bool Stmt::columnIsNull(int index) const
{
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

// ---- Atomic -------------------------------------------------------------------------------

Atomic::Atomic(Connection& c) : m_c(c)
{
    m_c.releaseSnapshots();
    // A write waits for the lock before it starts, not halfway.
    if (!m_c.readOnly())
        m_own = m_c.beginWriting(errCouldNotUpdateLocked);
    m_c.exec("SAVEPOINT dao_op");
}

Atomic::~Atomic()
{
    if (m_done || m_c.isClosed())
        return;
    // Roll back and leave the savepoint; errors here leave nothing to report.
    sqlite3_exec(m_c.db(), "ROLLBACK TO dao_op; RELEASE dao_op", nullptr, nullptr, nullptr);
    if (m_own)
        sqlite3_exec(m_c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Atomic::commit()
{
    m_c.exec("RELEASE dao_op");
    if (m_own)
        m_c.endLock();
    m_done = true;
}

// ---- Connection ---------------------------------------------------------------------------

std::shared_ptr<Connection> Connection::open(const QString& givenPath, const QString& nativePath,
                                             bool readOnly)
{
    const QFileInfo fi(nativePath);
    if (!fi.exists() || !fi.isFile())
        throw DaoError::make(errFileNotFound, givenPath);
    std::shared_ptr<Connection> c(new Connection());
    c->m_givenPath = givenPath;
    c->m_readOnly = readOnly;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const QByteArray path = QFile::encodeName(nativePath);
    const int rc = sqlite3_open_v2(path.constData(), &c->m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_PERM)
            throw DaoError::make(errCannotOpenFile, givenPath);
        raiseSqlite(c->m_db, rc, givenPath);
    }
    c->m_canonical = fi.canonicalFilePath();
    c->configure(false);
    return c;
}

std::shared_ptr<Connection> Connection::create(const QString& givenPath, const QString& nativePath)
{
    const QFileInfo fi(nativePath);
    if (fi.exists())
        throw DaoError::make(errDatabaseExists);
    if (!fi.absoluteDir().exists())
        throw DaoError::make(errInvalidPath, givenPath);
    std::shared_ptr<Connection> c(new Connection());
    c->m_givenPath = givenPath;
    const QByteArray path = QFile::encodeName(nativePath);
    const int rc = sqlite3_open_v2(
        path.constData(), &c->m_db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_PERM)
            throw DaoError::make(errCannotOpenFile, givenPath);
        raiseSqlite(c->m_db, rc, givenPath);
    }
    c->m_canonical = QFileInfo(nativePath).canonicalFilePath();
    try {
        c->configure(true);
    } catch (...) {
        c->close();
        QFile::remove(nativePath);
        QFile::remove(nativePath + QStringLiteral("-wal"));
        QFile::remove(nativePath + QStringLiteral("-shm"));
        throw;
    }
    return c;
}

void Connection::configure(bool creating)
{
    registerCollation(m_db);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // A quoted name is always a name: with SQLite's default, a column that is
    // not there would read as its own name in text.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_handler(m_db, &busyHandler, this);
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.byFile[m_canonical].push_back(this);
        r.byHandle.insert(m_db, this);
    }
    exec("PRAGMA cell_size_check=ON");
    // Up to 64 MiB of pages per connection, taken only as pages are read: a
    // Seek into a table of a million rows then costs about what it costs in
    // a small one.
    exec("PRAGMA cache_size=-65536");
    if (creating) {
        // Write-ahead logging: readers never wait for a writer, and a commit
        // is one append to the log, which a crash cannot tear.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        Atomic a(*this);
        for (const char* sql : kCatalogSql)
            exec(sql);
        Stmt& s = prepare("INSERT INTO \"MSysDatabase\" VALUES(?, ?)");
        StmtUse use(s);
        s.bindText(1, QString::fromLatin1(kFormatName));
        s.bindText(2, QString::fromLatin1(kFormatValue));
        s.step();
        a.commit();
    } else {
        checkFormat();
        if (!m_readOnly) {
            Stmt& s = prepare("PRAGMA journal_mode");
            QString mode;
            {
                StmtUse use(s);
                if (s.step())
                    mode = s.columnText(0);
            }
            if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
                exec("PRAGMA journal_mode=WAL");
        }
        exec("PRAGMA synchronous=NORMAL");
    }
}

void Connection::checkFormat()
{
    // Reading the marker makes SQLite read the header and the schema: a file
    // that is no database, or no database of this layer, fails here.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db,
                                "SELECT \"Value\" FROM \"MSysDatabase\" WHERE \"Name\" = 'Format'",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    QByteArray value;
    if (rc == SQLITE_ROW)
        value = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    const int ext = sqlite3_extended_errcode(m_db);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const int primary = ext & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            throw DaoError(errFileInUse, DaoError::standardDescription(errFileInUse, m_givenPath),
                           ext);
        if (primary == SQLITE_ERROR)  // an SQLite file without this layer's catalog
            throw DaoError(errUnrecognizedFormat,
                           DaoError::standardDescription(errUnrecognizedFormat, m_givenPath), ext);
        raiseSqlite(m_db, ext, m_givenPath);
    }
    if (value != kFormatValue)
        throw DaoError::make(errUnrecognizedFormat, m_givenPath);
}

Connection::~Connection() { close(); }

void Connection::close()
{
    if (!m_db)
        return;
    unparkAll();
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.byFile.find(m_canonical);
        if (it != r.byFile.end()) {
            auto& v = *it;
            v.erase(std::remove(v.begin(), v.end(), this), v.end());
            if (v.empty())
                r.byFile.erase(it);
        }
        r.byHandle.remove(m_db);
    }
    m_cache.clear();
    // Statements are finalized by the cache's destructors below; close_v2
    // defers the close until they are, and rolls back any open transaction.
    sqlite3* db = m_db;
    m_db = nullptr;
    sqlite3_stmt* s = nullptr;
    while ((s = sqlite3_next_stmt(db, nullptr)) != nullptr)
        sqlite3_finalize(s);
    sqlite3_close_v2(db);
    m_depth = 0;
}

Stmt& Connection::prepare(const QByteArray& sql)
{
    if (!m_db)
        throw DaoError::make(errObjectInvalid);
    const std::string key(sql.constData(), static_cast<size_t>(sql.size()));
    auto it = m_cache.find(key);
    if (it != m_cache.end())
        return *it->second;
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, sql.constData(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sql));
    }
    auto stmt = std::make_unique<Stmt>(st);
    Stmt& ref = *stmt;
    m_cache.emplace(key, std::move(stmt));
    return ref;
}

void Connection::clearCache()
{
    for (auto& [k, s] : m_cache)
        sqlite3_finalize(s->get());
    m_cache.clear();
    ++m_cacheGeneration;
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
// file with an empty name).
void Connection::releaseAllSnapshots(const QString& canonicalPath)
{
    std::vector<Connection*> all;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (auto it = r.byFile.cbegin(); it != r.byFile.cend(); ++it)
            if (canonicalPath.isEmpty() || it.key() == canonicalPath)
                all.insert(all.end(), it->begin(), it->end());
    }
    for (Connection* c : all)
        c->unparkAll();
}

// Before a write: a walk of another workspace on the same file would keep
// its snapshot through this write's commit.
void Connection::releaseSnapshots()
{
    releaseAllSnapshots(m_canonical);
}

void Connection::unparkScan(RecordsetImpl* r)
{
    m_scans.erase(std::remove(m_scans.begin(), m_scans.end(), r), m_scans.end());
}

void Connection::unparkAll()
{
    while (!m_scans.empty())
        m_scans.back()->stopScan();  // removes itself
}

void Connection::exec(const char* sql)
{
    if (!m_db)
        throw DaoError::make(errObjectInvalid);
    unparkAll();
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raise(sqlite3_extended_errcode(m_db), QString::fromUtf8(sql));
}

void Connection::raise(int rc, const QString& context)
{
    Q_UNUSED(context);  // SQL text stays out of the user's message
    const int primary = rc & 0xff;
    if ((primary == SQLITE_ERROR || primary == SQLITE_SCHEMA) && catalogChangedElsewhere())
        throw DaoError(errItemNotFound, DaoError::standardDescription(errItemNotFound), rc);
    raiseSqlite(m_db, rc, m_givenPath);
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

// A statement that names what the file lacks: when the catalog changed
// since this connection read it, another connection deleted the item (the
// caller's own error); otherwise the catalog and the file disagree (damage).
bool Connection::catalogChangedElsewhere()
{
    if (!m_db || m_checkingCatalog || !m_catalog)
        return false;
    m_checkingCatalog = true;
    bool changed = false;
    try {
        unparkAll();  // a walk's snapshot would show the old version
        changed = readCatalogVersion() != m_catalog->version;
    } catch (const DaoError&) {
        changed = false;  // the file's own failure is reported as it is
    }
    m_checkingCatalog = false;
    if (changed)
        forgetCatalog();
    return changed;
}

bool Connection::inWriteTransaction() const
{
    return m_db && sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE;
}

// ---- catalog ------------------------------------------------------------------------------

qint64 Connection::readCatalogVersion()
{
    Stmt& s = prepare("SELECT \"Value\" FROM \"MSysDatabase\" WHERE \"Name\" = 'CatalogVersion'");
    StmtUse use(s);
    return s.step() ? s.columnInt(0) : 0;
}

// A rolled-back change takes its version number back with it, so another
// connection's next change may reach the same number with other contents:
// whatever was read inside a transaction that did not commit is forgotten.
void Connection::forgetCatalog()
{
    m_catalog.reset();
}

// Ids of tables, fields and indexes are never given twice, even after the
// item that had one is deleted: a connection still holding the old catalog
// would take the new item for the old one and write to its column. Files
// made before this counter existed start it past their highest id.
qint64 Connection::newCatalogId()
{
    qint64 last = 0;
    {
        Stmt& s = prepare("SELECT max(coalesce((SELECT CAST(\"Value\" AS INTEGER) FROM \"MSysDatabase\""
                          " WHERE \"Name\" = 'LastId'), 0),"
                          " (SELECT coalesce(max(\"Id\"), 0) FROM \"MSysTables\"),"
                          " (SELECT coalesce(max(\"Id\"), 0) FROM \"MSysFields\"),"
                          " (SELECT coalesce(max(\"Id\"), 0) FROM \"MSysIndexes\"))");
        StmtUse use(s);
        if (s.step())
            last = s.columnInt(0);
    }
    Stmt& s = prepare("INSERT OR REPLACE INTO \"MSysDatabase\" VALUES('LastId', ?)");
    StmtUse use(s);
    s.bindInt(1, last + 1);
    s.step();
    return last + 1;
}

void Connection::bumpCatalogVersion()
{
    exec("UPDATE \"MSysDatabase\" SET \"Value\" = \"Value\" + 1 WHERE \"Name\" = 'CatalogVersion'");
}

std::shared_ptr<const Catalog> Connection::catalog()
{
    if (!m_db)
        throw DaoError::make(errObjectInvalid);
    unparkAll();
    const qint64 v = readCatalogVersion();
    if (!m_catalog || m_catalog->version != v)
        loadCatalog(v);
    return m_catalog;
}

std::shared_ptr<const TableInfo> Connection::table(const QString& name)
{
    auto t = catalog()->find(name);
    if (!t)
        throw DaoError::make(errTableNotFound, name);
    return t;
}

void Connection::loadCatalog(qint64 version)
{
    auto cat = std::make_shared<Catalog>();
    cat->version = version;
    std::vector<std::shared_ptr<TableInfo>> tables;
    QHash<qint64, TableInfo*> byId;
    {
        Stmt& s = prepare("SELECT \"Id\", \"Name\", \"Attributes\" FROM \"MSysTables\"");
        StmtUse use(s);
        while (s.step()) {
            auto t = std::make_shared<TableInfo>();
            t->id = s.columnInt(0);
            t->name = s.columnText(1);
            t->attributes = static_cast<int>(s.columnInt(2));
            t->physical = physicalTable(t->id);
            byId.insert(t->id, t.get());
            tables.push_back(std::move(t));
        }
    }
    {
        Stmt& s = prepare(
            "SELECT \"Id\", \"TableId\", \"Name\", \"Type\", \"Size\", \"OrdinalPosition\","
            " \"AllowZeroLength\", \"Required\", \"DefaultValue\", \"Attributes\""
            " FROM \"MSysFields\" ORDER BY \"Id\"");
        StmtUse use(s);
        while (s.step()) {
            TableInfo* t = byId.value(s.columnInt(1));
            if (!t)
                continue;
            FieldInfo f;
            f.id = s.columnInt(0);
            f.name = s.columnText(2);
            f.column = physicalField(f.id);
            f.type = static_cast<int>(s.columnInt(3));
            f.size = static_cast<int>(s.columnInt(4));
            f.ordinal = static_cast<int>(s.columnInt(5));
            f.allowZeroLength = s.columnInt(6) != 0;
            f.required = s.columnInt(7) != 0;
            f.defaultValue = s.columnIsNull(8) ? QString() : s.columnText(8);
            f.attributes = static_cast<int>(s.columnInt(9));
            t->fields.push_back(std::move(f));
        }
    }
    // Field order: ordinal position, then name, then creation.
    for (auto& t : tables)
        std::stable_sort(t->fields.begin(), t->fields.end(),
                         [](const FieldInfo& a, const FieldInfo& b) {
                             if (a.ordinal != b.ordinal)
                                 return a.ordinal < b.ordinal;
                             return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                         });
    QHash<qint64, std::pair<TableInfo*, size_t>> indexById;
    {
        Stmt& s = prepare("SELECT \"Id\", \"TableId\", \"Name\", \"Primary\", \"Unique\","
                          " \"IgnoreNulls\", \"Required\" FROM \"MSysIndexes\" ORDER BY \"Id\"");
        StmtUse use(s);
        while (s.step()) {
            TableInfo* t = byId.value(s.columnInt(1));
            if (!t)
                continue;
            IndexInfo i;
            i.id = s.columnInt(0);
            i.name = s.columnText(2);
            i.physical = physicalIndex(i.id);
            i.primary = s.columnInt(3) != 0;
            i.unique = s.columnInt(4) != 0;
            i.ignoreNulls = s.columnInt(5) != 0;
            i.required = s.columnInt(6) != 0;
            indexById.insert(i.id, {t, t->indexes.size()});
            t->indexes.push_back(std::move(i));
        }
    }
    {
        Stmt& s = prepare("SELECT \"IndexId\", \"FieldId\", \"Descending\" FROM \"MSysIndexFields\""
                          " ORDER BY \"IndexId\", \"Position\"");
        StmtUse use(s);
        while (s.step()) {
            const auto it = indexById.constFind(s.columnInt(0));
            if (it == indexById.constEnd())
                continue;
            TableInfo* t = it->first;
            const int field = t->fieldIndexById(s.columnInt(1));
            if (field < 0)
                continue;
            t->indexes[it->second].fields.push_back({field, s.columnInt(2) != 0});
        }
    }
    for (auto& t : tables) {
        for (IndexInfo& i : t->indexes) {
            if (!i.ignoreNulls)
                continue;
            QByteArray cond;
            for (const IndexFieldInfo& f : i.fields) {
                if (!cond.isEmpty())
                    cond += " OR ";
                cond += quoteId(t->fields[f.field].column) + " IS NOT NULL";
            }
            i.filter = "(" + cond + ")";
        }
    }
    for (auto& t : tables)
        cat->tables.push_back(std::move(t));
    for (auto& t : systemTables())
        cat->tables.push_back(std::move(t));
    std::stable_sort(cat->tables.begin(), cat->tables.end(),
                     [](const auto& a, const auto& b) { return compareNames(a->name, b->name) < 0; });
    m_catalog = std::move(cat);
}

// ---- definition changes ----------------------------------------------------------------

namespace {

void validateField(const FieldDef& f)
{
    if (!validObjectName(f.name))
        throw DaoError::make(errInvalidName, f.name);
    if (!validType(f.type))
        throw DaoError::make(errInvalidFieldType);
    if (f.type == dbText && f.sizeSet && (f.size < 1 || f.size > 255))
        throw DaoError::make(errInvalidArgument);
    if (f.type == dbBinary && f.sizeSet && (f.size < 1 || f.size > 510))
        throw DaoError::make(errInvalidArgument);
    if ((f.attributes & dbAutoIncrField) && f.type != dbLong)
        throw DaoError::make(errInvalidFieldType);
}

int declaredSize(const FieldDef& f)
{
    if (f.type == dbText)
        return f.sizeSet ? f.size : 255;
    if (f.type == dbBinary)
        return f.sizeSet ? f.size : 255;
    return sizeOfType(f.type, 0);
}

}  // namespace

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
    const auto it = r.byFile.constFind(m_canonical);
    if (it == r.byFile.constEnd())
        return false;
    for (const Connection* c : *it)
        if (c->m_openTables.count(tableId))
            return true;
    return false;
}


QByteArray Connection::createIndexSql(const TableInfo& t, const IndexInfo& i) const
{
    QByteArray sql = (i.unique || i.primary) ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += quoteId(i.physical) + " ON " + quoteId(t.physical) + "(";
    for (size_t k = 0; k < i.fields.size(); ++k) {
        if (k)
            sql += ", ";
        sql += quoteId(t.fields[i.fields[k].field].column);
        if (i.fields[k].descending)
            sql += " DESC";
    }
    sql += ")";
    if (!i.filter.isEmpty())
        sql += " WHERE " + i.filter;
    return sql;
}

qint64 Connection::writeField(qint64 tableId, const FieldInfo& f)
{
    const qint64 id = newCatalogId();
    Stmt& s = prepare("INSERT INTO \"MSysFields\"(\"Id\", \"TableId\", \"Name\", \"Type\", \"Size\","
                      " \"OrdinalPosition\", \"AllowZeroLength\", \"Required\","
                      " \"DefaultValue\", \"Attributes\", \"NextValue\")"
                      " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
    StmtUse use(s);
    s.bindInt(1, id);
    s.bindInt(2, tableId);
    s.bindText(3, f.name);
    s.bindInt(4, f.type);
    s.bindInt(5, f.size);
    s.bindInt(6, f.ordinal);
    s.bindInt(7, f.allowZeroLength ? 1 : 0);
    s.bindInt(8, f.required ? 1 : 0);
    if (f.defaultValue.isEmpty())
        s.bindNull(9);
    else
        s.bindText(9, f.defaultValue);
    s.bindInt(10, f.attributes);
    s.step();
    return id;
}

void Connection::writeIndex(qint64 tableId, const IndexDef& def, const TableInfo& table,
                            qint64* newId)
{
    if (!validObjectName(def.name))
        throw DaoError::make(errInvalidName, def.name);
    if (table.indexIndex(def.name) >= 0)
        throw DaoError::make(errIndexExists);
    if (def.fields.empty())
        throw DaoError::make(errNoFieldDefined);
    if (def.fields.size() > kMaxIndexFields)
        throw DaoError::make(errInvalidArgument);
    if (def.primary)
        for (const IndexInfo& i : table.indexes)
            if (i.primary)
                throw DaoError::make(errPrimaryKeyExists);
    IndexInfo info;
    info.name = def.name;
    info.primary = def.primary;
    info.unique = def.unique || def.primary;
    info.ignoreNulls = def.ignoreNulls;
    info.required = def.required || def.primary;
    for (const IndexFieldDef& f : def.fields) {
        const int fi = table.fieldIndex(f.name);
        if (fi < 0)
            throw DaoError::make(errItemNotFound);
        for (const IndexFieldInfo& seen : info.fields)
            if (seen.field == fi)
                throw DaoError::make(errFieldDefinedTwice);
        info.fields.push_back({fi, f.descending});
    }
    if (info.required) {
        QByteArray cond;
        for (const IndexFieldInfo& f : info.fields) {
            if (!cond.isEmpty())
                cond += " OR ";
            cond += quoteId(table.fields[f.field].column) + " IS NULL";
        }
        Stmt& s = prepare("SELECT 1 FROM " + quoteId(table.physical) + " WHERE " + cond + " LIMIT 1");
        StmtUse use(s);
        if (s.step())
            throw DaoError::make(errNullInIndex);
    }
    {
        info.id = newCatalogId();
        Stmt& s = prepare("INSERT INTO \"MSysIndexes\"(\"Id\", \"TableId\", \"Name\", \"Primary\","
                          " \"Unique\", \"IgnoreNulls\", \"Required\") VALUES(?, ?, ?, ?, ?, ?, ?)");
        StmtUse use(s);
        s.bindInt(1, info.id);
        s.bindInt(2, tableId);
        s.bindText(3, def.name);
        s.bindInt(4, info.primary ? 1 : 0);
        s.bindInt(5, info.unique ? 1 : 0);
        s.bindInt(6, info.ignoreNulls ? 1 : 0);
        s.bindInt(7, info.required ? 1 : 0);
        s.step();
    }
    info.physical = physicalIndex(info.id);
    for (size_t k = 0; k < info.fields.size(); ++k) {
        Stmt& s = prepare("INSERT INTO \"MSysIndexFields\"(\"IndexId\", \"Position\", \"FieldId\","
                          " \"Descending\") VALUES(?, ?, ?, ?)");
        StmtUse use(s);
        s.bindInt(1, info.id);
        s.bindInt(2, static_cast<qint64>(k));
        s.bindInt(3, table.fields[info.fields[k].field].id);
        s.bindInt(4, info.fields[k].descending ? 1 : 0);
        s.step();
    }
    if (info.ignoreNulls) {
        QByteArray cond;
        for (const IndexFieldInfo& f : info.fields) {
            if (!cond.isEmpty())
                cond += " OR ";
            cond += quoteId(table.fields[f.field].column) + " IS NOT NULL";
        }
        info.filter = "(" + cond + ")";
    }
    exec(createIndexSql(table, info).constData());
    if (newId)
        *newId = info.id;
}

void Connection::createTable(const QString& name, const std::vector<FieldDef>& fields,
                             const std::vector<IndexDef>& indexes)
{
    if (m_readOnly)
        throw DaoError::make(errReadOnly);
    if (!validObjectName(name))
        throw DaoError::make(errInvalidName, name);
    if (catalog()->find(name))
        throw DaoError::make(errTableExists, name);
    if (fields.empty())
        throw DaoError::make(errNoFieldDefined);
    for (size_t i = 0; i < fields.size(); ++i) {
        validateField(fields[i]);
        for (size_t j = 0; j < i; ++j)
            if (sameName(fields[i].name, fields[j].name))
                throw DaoError::make(errFieldDefinedTwice);
    }
    try {
        Atomic a(*this);
        qint64 tableId = 0;
        {
            tableId = newCatalogId();
            Stmt& s = prepare("INSERT INTO \"MSysTables\"(\"Id\", \"Name\", \"Attributes\","
                              " \"RecordCount\") VALUES(?, ?, 0, 0)");
            StmtUse use(s);
            s.bindInt(1, tableId);
            s.bindText(2, name);
            s.step();
        }
        TableInfo info;
        info.id = tableId;
        info.name = name;
        info.physical = physicalTable(tableId);
        QByteArray create = "CREATE TABLE " + quoteId(info.physical) +
                            "(\"rid\" INTEGER PRIMARY KEY AUTOINCREMENT";
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldDef& f = fields[i];
            FieldInfo fi;
            fi.name = f.name;
            fi.type = f.type;
            fi.size = declaredSize(f);
            fi.ordinal = f.ordinalSet ? f.ordinal : static_cast<int>(i);
            fi.allowZeroLength = f.allowZeroLength;
            fi.required = f.required;
            fi.defaultValue = f.defaultValue;
            fi.attributes = f.attributes;
            fi.id = writeField(tableId, fi);
            fi.column = physicalField(fi.id);
            create += ", " + quoteId(fi.column) + " " + columnDecl(fi.type);
            info.fields.push_back(std::move(fi));
        }
        create += ")";
        exec(create.constData());
        const QByteArray id = QByteArray::number(tableId);
        exec(("CREATE TRIGGER " + quoteId("C" + id + "i") + " AFTER INSERT ON " +
              quoteId(info.physical) +
              " BEGIN UPDATE \"MSysTables\" SET \"RecordCount\" = \"RecordCount\" + 1"
              " WHERE \"Id\" = " + id + "; END")
                 .constData());
        exec(("CREATE TRIGGER " + quoteId("C" + id + "d") + " AFTER DELETE ON " +
              quoteId(info.physical) +
              " BEGIN UPDATE \"MSysTables\" SET \"RecordCount\" = \"RecordCount\" - 1"
              " WHERE \"Id\" = " + id + "; END")
                 .constData());
        for (const IndexDef& idx : indexes) {
            qint64 newId = 0;
            writeIndex(tableId, idx, info, &newId);
            IndexInfo ii;
            ii.id = newId;
            ii.name = idx.name;
            info.indexes.push_back(ii);  // for the duplicate-name check of the next ones
            if (idx.primary)
                info.indexes.back().primary = true;
        }
        bumpCatalogVersion();
        a.commit();
    } catch (...) {
        m_catalog.reset();
        clearCache();
        throw;
    }
    clearCache();
}

void Connection::deleteTable(const QString& name)
{
    if (m_readOnly)
        throw DaoError::make(errReadOnly);
    auto t = catalog()->find(name);
    if (!t)
        throw DaoError::make(errItemNotFound);
    if (t->system)
        throw DaoError::make(errInvalidOperation);
    ensureNotOpen(t->id, t->name);
    clearCache();
    try {
        Atomic a(*this);
        exec(("DROP TABLE " + quoteId(t->physical)).constData());
        const QByteArray id = QByteArray::number(t->id);
        exec(("DELETE FROM \"MSysIndexFields\" WHERE \"IndexId\" IN (SELECT \"Id\" FROM"
              " \"MSysIndexes\" WHERE \"TableId\" = " + id + ")")
                 .constData());
        exec(("DELETE FROM \"MSysIndexes\" WHERE \"TableId\" = " + id).constData());
        exec(("DELETE FROM \"MSysFields\" WHERE \"TableId\" = " + id).constData());
        exec(("DELETE FROM \"MSysTables\" WHERE \"Id\" = " + id).constData());
        bumpCatalogVersion();
        a.commit();
    } catch (...) {
        m_catalog.reset();
        clearCache();
        throw;
    }
}

void Connection::addField(qint64 tableId, const FieldDef& f)
{
    if (m_readOnly)
        throw DaoError::make(errReadOnly);
    auto t = catalog()->findById(tableId);
    if (!t)
        throw DaoError::make(errObjectInvalid);
    if (t->system)
        throw DaoError::make(errInvalidOperation);
    validateField(f);
    if (t->fieldIndex(f.name) >= 0)
        throw DaoError::make(errFieldDefinedTwice);
    ensureNotOpen(t->id, t->name);
    clearCache();
    try {
        Atomic a(*this);
        int ordinal = 0;
        if (f.ordinalSet) {
            ordinal = f.ordinal;
        } else {
            for (const FieldInfo& fi : t->fields)
                ordinal = std::max(ordinal, fi.ordinal + 1);
        }
        FieldInfo fi;
        fi.name = f.name;
        fi.type = f.type;
        fi.size = declaredSize(f);
        fi.ordinal = ordinal;
        fi.allowZeroLength = f.allowZeroLength;
        fi.required = f.required;
        fi.defaultValue = f.defaultValue;
        fi.attributes = f.attributes;
        const qint64 fid = writeField(tableId, fi);
        exec(("ALTER TABLE " + quoteId(t->physical) + " ADD COLUMN " +
              quoteId(physicalField(fid)) + " " + columnDecl(f.type))
                 .constData());
        bumpCatalogVersion();
        a.commit();
    } catch (...) {
        m_catalog.reset();
        clearCache();
        throw;
    }
}

void Connection::deleteField(qint64 tableId, const QString& name)
{
    if (m_readOnly)
        throw DaoError::make(errReadOnly);
    auto t = catalog()->findById(tableId);
    if (!t)
        throw DaoError::make(errObjectInvalid);
    if (t->system)
        throw DaoError::make(errInvalidOperation);
    const int fi = t->fieldIndex(name);
    if (fi < 0)
        throw DaoError::make(errItemNotFound);
    for (const IndexInfo& i : t->indexes)
        for (const IndexFieldInfo& f : i.fields)
            if (f.field == fi)
                throw DaoError::make(errFieldInIndex);
    ensureNotOpen(t->id, t->name);
    clearCache();
    try {
        Atomic a(*this);
        exec(("ALTER TABLE " + quoteId(t->physical) + " DROP COLUMN " +
              quoteId(t->fields[fi].column))
                 .constData());
        exec(("DELETE FROM \"MSysFields\" WHERE \"Id\" = " + QByteArray::number(t->fields[fi].id))
                 .constData());
        bumpCatalogVersion();
        a.commit();
    } catch (...) {
        m_catalog.reset();
        clearCache();
        throw;
    }
}

void Connection::addIndex(qint64 tableId, const IndexDef& index)
{
    if (m_readOnly)
        throw DaoError::make(errReadOnly);
    auto t = catalog()->findById(tableId);
    if (!t)
        throw DaoError::make(errObjectInvalid);
    if (t->system)
        throw DaoError::make(errInvalidOperation);
    ensureNotOpen(t->id, t->name);
    clearCache();
    try {
        Atomic a(*this);
        writeIndex(tableId, index, *t, nullptr);
        bumpCatalogVersion();
        a.commit();
    } catch (...) {
        m_catalog.reset();
        clearCache();
        throw;
    }
}

void Connection::deleteIndex(qint64 tableId, const QString& name)
{
    if (m_readOnly)
        throw DaoError::make(errReadOnly);
    auto t = catalog()->findById(tableId);
    if (!t)
        throw DaoError::make(errObjectInvalid);
    const int ii = t->indexIndex(name);
    if (ii < 0)
        throw DaoError::make(errItemNotFound);
    ensureNotOpen(t->id, t->name);
    clearCache();
    try {
        Atomic a(*this);
        const IndexInfo& i = t->indexes[ii];
        exec(("DROP INDEX " + quoteId(i.physical)).constData());
        const QByteArray id = QByteArray::number(i.id);
        exec(("DELETE FROM \"MSysIndexFields\" WHERE \"IndexId\" = " + id).constData());
        exec(("DELETE FROM \"MSysIndexes\" WHERE \"Id\" = " + id).constData());
        bumpCatalogVersion();
        a.commit();
    } catch (...) {
        m_catalog.reset();
        clearCache();
        throw;
    }
}

void Connection::setFieldProperty(qint64 tableId, qint64 fieldId, FieldProperty p,
                                  const vb::Variant& v)
{
    if (m_readOnly)
        throw DaoError::make(errReadOnly);
    auto t = catalog()->findById(tableId);
    if (!t || t->fieldIndexById(fieldId) < 0)
        throw DaoError::make(errObjectInvalid);
    if (t->system)
        throw DaoError::make(errInvalidOperation);
    QByteArray column;
    switch (p) {
    case FieldProperty::AllowZeroLength: column = "AllowZeroLength"; break;
    case FieldProperty::Required: column = "Required"; break;
    case FieldProperty::DefaultValue: column = "DefaultValue"; break;
    case FieldProperty::OrdinalPosition: column = "OrdinalPosition"; break;
    }
    try {
        Atomic a(*this);
        Stmt& s = prepare("UPDATE \"MSysFields\" SET " + quoteId(column) + " = ? WHERE \"Id\" = ?");
        {
            StmtUse use(s);
            if (p == FieldProperty::DefaultValue) {
                const QString text = v.isString() ? v.stringValue() : QString();
                if (text.isEmpty())
                    s.bindNull(1);
                else
                    s.bindText(1, text);
            } else if (p == FieldProperty::OrdinalPosition) {
                s.bindInt(1, vb::CInt(v));
            } else {
                s.bindInt(1, vb::CBool(v) ? 1 : 0);
            }
            s.bindInt(2, fieldId);
            s.step();
        }
        bumpCatalogVersion();
        a.commit();
    } catch (const vb::RuntimeError& e) {
        m_catalog.reset();
        if (dynamic_cast<const DaoError*>(&e))
            throw;
        throw DaoError::make(errDataConversion);
    }
}

int Connection::recordCount(const TableInfo& table)
{
    if (table.system) {
        Stmt& s = prepare("SELECT count(*) FROM " + quoteId(table.physical));
        StmtUse use(s);
        return s.step() ? static_cast<int>(s.columnInt(0)) : 0;
    }
    Stmt& s = prepare("SELECT \"RecordCount\" FROM \"MSysTables\" WHERE \"Id\" = ?");
    StmtUse use(s);
    s.bindInt(1, table.id);
    if (!s.step())
        throw DaoError::make(errTableNotFound, table.name);
    return static_cast<int>(s.columnInt(0));
}

qint64 Connection::nextAutoValue(qint64 fieldId)
{
    qint64 value = 1;
    {
        Stmt& s = prepare("SELECT \"NextValue\" FROM \"MSysFields\" WHERE \"Id\" = ?");
        StmtUse use(s);
        s.bindInt(1, fieldId);
        if (s.step() && !s.columnIsNull(0))
            value = s.columnInt(0);
    }
    Stmt& s = prepare("UPDATE \"MSysFields\" SET \"NextValue\" = ? WHERE \"Id\" = ?");
    StmtUse use(s);
    s.bindInt(1, value + 1);
    s.bindInt(2, fieldId);
    s.step();
    return value;
}

// ---- transactions -------------------------------------------------------------------------

void Connection::beginLevel()
{
    if (m_depth == 0)
        exec("BEGIN");
    else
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
    if (rc != SQLITE_OK && !own)
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);  // the workspace's, as it was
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

}  // namespace dao::detail
