// Prepared statements, the connection's statement cache, atomic units of
// work and the errors of a failed statement.

#include "platform/dao/Connection.h"
#include "platform/dao/FaultSeam.h"

#include <sqlite3.h>

namespace dao::detail {

sqlite3* Stmt::db() const
{
    return sqlite3_db_handle(m_stmt);
}

// A value the engine refuses to bind (too big for it, an index past the
// statement's parameters) would otherwise leave the parameter Null and the
// write would go on without it.
void Stmt::check(int rc) const
{
    if (rc != SQLITE_OK)
        Connection::raiseOn(db(), rc);
}

void Stmt::bind(int index, const SqlValue& v)
{
    switch (v.kind) {
    case SqlValue::Null:
        check(sqlite3_bind_null(m_stmt, index));
        break;
    case SqlValue::Int:
        check(sqlite3_bind_int64(m_stmt, index, v.i));
        break;
    case SqlValue::Real:
        check(sqlite3_bind_double(m_stmt, index, v.d));
        break;
    case SqlValue::Text:
        check(sqlite3_bind_text64(m_stmt, index, v.bytes.constData(),
                                  static_cast<sqlite3_uint64>(v.bytes.size()), SQLITE_TRANSIENT,
                                  SQLITE_UTF8));
        break;
    case SqlValue::Blob:
        check(sqlite3_bind_blob64(m_stmt, index, v.bytes.constData(),
                                  static_cast<sqlite3_uint64>(v.bytes.size()), SQLITE_TRANSIENT));
        break;
    }
}

void Stmt::bindInt(int index, qint64 v)
{
    check(sqlite3_bind_int64(m_stmt, index, v));
}

void Stmt::bindText(int index, const QString& v)
{
    const QByteArray u = v.toUtf8();
    check(sqlite3_bind_text64(m_stmt, index, u.constData(), static_cast<sqlite3_uint64>(u.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Stmt::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
}

bool Stmt::step()
{
    faultSeamCheck(m_stmt);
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
    case SQLITE_INTEGER:
        return SqlValue::integer(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT:
        return SqlValue::real(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return SqlValue::text(QByteArray(p, sqlite3_column_bytes(m_stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
        return SqlValue::blob(QByteArray(p, sqlite3_column_bytes(m_stmt, index)));
    }
    default:
        return SqlValue::null();
    }
}

qint64 Stmt::columnInt(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}

QString Stmt::columnText(int index) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, index));
}

bool Stmt::columnIsNull(int index) const
{
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

Atomic::Atomic(Connection& c, Kind kind) : m_c(c), m_savepoint(kind == Savepoint)
{
    // Another workspace's walk must not keep its snapshot through this
    // write's commit; inside a write transaction the commit comes later and
    // lets them go then.
    if (!m_c.inWriteTransaction())
        m_c.releaseSnapshots();
    // A write waits for the lock before it starts, not halfway.
    if (!m_c.readOnly())
        m_own = m_c.beginWriting(errCouldNotUpdateLocked);
    if (m_savepoint)
        m_c.run(Connection::OwnStatement::Savepoint);
}

Atomic::~Atomic()
{
    if (m_done || m_c.isClosed())
        return;
    // Roll back and leave the savepoint; errors here leave nothing to report.
    if (m_savepoint) {
        try {
            m_c.run(Connection::OwnStatement::RollbackTo);
            m_c.run(Connection::OwnStatement::Release);
        } catch (...) {
            // Nothing may leave a destructor; the engine has undone what it could.
        }
    }
    if (m_own)
        sqlite3_exec(m_c.db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Atomic::commit()
{
    if (m_savepoint)
        m_c.run(Connection::OwnStatement::Release);
    if (m_own)
        m_c.endLock();
    m_done = true;
}

Stmt& Connection::own(OwnStatement which)
{
    static constexpr const char* kSql[] = {
        "PRAGMA data_version",
        "SELECT \"Value\" FROM \"MSysDatabase\" WHERE \"Name\" = 'CatalogVersion'",
        "SAVEPOINT dao_op",
        "RELEASE dao_op",
        "ROLLBACK TO dao_op",
    };
    static_assert(std::size(kSql) == static_cast<size_t>(OwnStatement::Count));
    Stmt*& s = m_own[static_cast<size_t>(which)];
    if (!s)
        s = &prepare(kSql[static_cast<size_t>(which)]);
    return *s;
}

void Connection::run(OwnStatement which)
{
    unparkAll();
    Stmt& s = own(which);
    StmtUse use(s);
    s.step();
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
    m_heldVersion = nullptr; // finalized below, which lets its read go
    for (auto& [k, s] : m_cache)
        sqlite3_finalize(s->get());
    m_cache.clear();
    m_own.fill(nullptr);
    ++m_cacheGeneration;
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
    Q_UNUSED(context); // SQL text stays out of the user's message
    const int primary = rc & 0xff;
    if ((primary == SQLITE_ERROR || primary == SQLITE_SCHEMA) && catalogChangedElsewhere())
        throw DaoError(errItemNotFound, DaoError::standardDescription(errItemNotFound), rc);
    raiseSqlite(m_db, rc, m_givenPath);
}

} // namespace dao::detail
