// Opening, creating and checking a database file, and closing it.

#include "platform/dao/Connection.h"

#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace dao::detail {

std::shared_ptr<Connection> Connection::open(const QString& givenPath, const QString& nativePath,
                                             bool readOnly)
{
    const QFileInfo fi(nativePath);
    std::shared_ptr<Connection> c(new Connection());
    c->m_givenPath = givenPath;
    c->m_readOnly = readOnly;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const QByteArray path = QFile::encodeName(nativePath);
    int rc = SQLITE_OK;
    for (int attempt = 1;; ++attempt) {
        rc = sqlite3_open_v2(path.constData(), &c->m_db, flags, nullptr);
        if ((rc & 0xff) != SQLITE_CANTOPEN && (rc & 0xff) != SQLITE_PERM)
            break;
        sqlite3_close_v2(c->m_db);
        c->m_db = nullptr;
        // The file was found an instant ago. Its folder gone since then, or
        // the file gone from it, is told as the engine tells a folder or a
        // file that is not there, never as a file another user holds; a file
        // that is there again (its folder renamed away and back) is opened
        // once more.
        files::DiskName::Answer answer = files::DiskName::CannotTell;
        try {
            answer = files::lookUpDiskName(nativePath).answer;
        } catch (const files::FileSystemError&) {
        }
        if (answer == files::DiskName::FolderNotThere)
            throw DaoError::make(errInvalidPath, givenPath);
        if (answer == files::DiskName::NoSuchName)
            throw DaoError::make(errFileNotFound, givenPath);
        if (answer != files::DiskName::File || attempt == 2)
            throw DaoError::make(errCannotOpenFile, givenPath);
    }
    if (rc != SQLITE_OK)
        raiseSqlite(c->m_db, rc, givenPath);
    c->m_canonical = fi.canonicalFilePath();
    c->configure(false);
    return c;
}

std::shared_ptr<Connection> Connection::create(const QString& givenPath, const QString& nativePath)
{
    const QByteArray path = QFile::encodeName(nativePath);
    // The file is made here, exclusively: one that appeared since it was
    // looked up is never taken for a new database, nor removed below when a
    // catalog cannot be made in it. The mode is the one the engine gives a
    // new database file.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            throw DaoError::make(errDatabaseExists);
        if (errno == ENOENT || errno == ENOTDIR)
            throw DaoError::make(errInvalidPath, givenPath);
        throw DaoError::make(errCannotOpenFile, givenPath);
    }
    ::close(fd);
    std::shared_ptr<Connection> c(new Connection());
    c->m_givenPath = givenPath;
    try {
        const int rc = sqlite3_open_v2(path.constData(), &c->m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                           SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                       nullptr);
        if (rc != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_PERM)
                throw DaoError::make(errCannotOpenFile, givenPath);
            raiseSqlite(c->m_db, rc, givenPath);
        }
        c->m_canonical = QFileInfo(nativePath).canonicalFilePath();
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
    installBusyHandler();
    registerConnection();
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
        createCatalog();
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
    int rc = sqlite3_prepare_v2(
        m_db, "SELECT \"Value\" FROM \"MSysDatabase\" WHERE \"Name\" = 'Format'", -1, &st, nullptr);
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
        if (primary == SQLITE_ERROR) // an SQLite file without this layer's catalog
            throw DaoError(errUnrecognizedFormat,
                           DaoError::standardDescription(errUnrecognizedFormat, m_givenPath), ext);
        raiseSqlite(m_db, ext, m_givenPath);
    }
    if (value != kFormatValue)
        throw DaoError::make(errUnrecognizedFormat, m_givenPath);
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    if (!m_db)
        return;
    unparkAll();
    unregisterConnection();
    m_cache.clear();
    m_own.fill(nullptr);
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

} // namespace dao::detail
