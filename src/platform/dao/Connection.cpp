// Opening, creating and checking a database file, and closing it.

#include "platform/dao/Connection.h"

#include "platform/dao/FaultSeam.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/HeldFolder.h"

#include <QFile>
#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

namespace dao::detail {

namespace {

// The identity of a file: its device and inode, as a key of the registry.
QString identityOf(const struct stat& info)
{
    return QStringLiteral("%1:%2").arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
}

// Whether an engine error on opening a file that its folder held an instant
// before may come of that folder being away at that moment (the engine could
// not open the file or one of its companions, or lost them under it).
bool mayBeFolderAway(const DaoError& e)
{
    const int primary = e.sqliteCode() & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_IOERR;
}

// Removes every companion the engine may have made beside a database file,
// inside the folder it was made in.
void removeCompanions(const files::HeldFolder& folder, const QString& name)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        (void)folder.remove(name + QLatin1String(suffix));
}

} // namespace

QString Connection::fileKey(const QString& nativePath)
{
    if (fileIdentityRefused())
        return QString();
    const auto [folderPath, name] = files::splitNativePath(nativePath);
    const files::HeldFolder folder(folderPath);
    struct stat info
    {
    };
    if (!folder.isOpen() || folder.stat(name, info) != 0 || !S_ISREG(info.st_mode))
        return QString();
    return identityOf(info);
}

void Connection::setKey(const QString& key)
{
    // A file that cannot be identified is this connection's alone: it shares
    // its writer, its open tables and its reads with no other.
    m_key = key.isEmpty() ? QStringLiteral("#%1").arg(quintptr(this), 0, 16) : key;
}

std::shared_ptr<Connection> Connection::open(const QString& givenPath, const QString& nativePath,
                                             bool readOnly)
{
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const QByteArray path = QFile::encodeName(nativePath);
    const auto [folderPath, name] = files::splitNativePath(nativePath);
    for (int attempt = 1;; ++attempt) {
        std::shared_ptr<Connection> c(new Connection());
        c->m_givenPath = givenPath;
        c->m_readOnly = readOnly;
        try {
            // The file's identity is taken inside its held folder just before
            // and just after the engine opens it by its path: the same file
            // both times, and the folder still at that path, is the file the
            // engine opened. Anything else leaves the file unidentified.
            QString key;
            {
                const files::HeldFolder folder(folderPath);
                struct stat before
                {
                };
                struct stat after
                {
                };
                const bool named = !fileIdentityRefused() && folder.isOpen() &&
                                   folder.stat(name, before) == 0 && S_ISREG(before.st_mode);
                const int rc = sqlite3_open_v2(path.constData(), &c->m_db, flags, nullptr);
                if (rc != SQLITE_OK)
                    raiseSqlite(c->m_db, rc, givenPath);
                if (folder.isOpen())
                    folder.note(files::testing::FolderStep::Examining);
                if (named && folder.stat(name, after) == 0 && after.st_dev == before.st_dev &&
                    after.st_ino == before.st_ino && folder.isAtItsPath())
                    key = identityOf(before);
            }
            c->setKey(key);
            c->configure(false);
            return c;
        } catch (const DaoError& e) {
            c->close();
            // The file was found an instant ago. Its folder gone since then,
            // or the file gone from it, is told as the engine tells a folder
            // or a file that is not there, never as a file another user holds
            // or a disk error; a file that is there again (its folder renamed
            // away and back) is opened once more.
            files::DiskName::Answer answer = files::DiskName::CannotTell;
            try {
                answer = files::lookUpDiskName(nativePath).answer;
            } catch (const files::FileSystemError&) {
            }
            if (answer == files::DiskName::FolderNotThere)
                throw DaoError::make(errInvalidPath, givenPath);
            if (answer == files::DiskName::NoSuchName)
                throw DaoError::make(errFileNotFound, givenPath);
            if (answer == files::DiskName::File && attempt == 1 && mayBeFolderAway(e))
                continue;
            throw;
        }
    }
}

std::shared_ptr<Connection> Connection::create(const QString& givenPath, const QString& nativePath)
{
    const QByteArray path = QFile::encodeName(nativePath);
    const auto [folderPath, name] = files::splitNativePath(nativePath);
    for (int attempt = 1;; ++attempt) {
        // Every step on the disk, from making the file to removing what a
        // failed creation left, is taken inside one held handle of the folder.
        const files::HeldFolder folder(folderPath, files::testing::FolderStep::Acting);
        if (!folder.isOpen()) {
            const int error = folder.error();
            throw DaoError::make(error == ENOENT || error == ENOTDIR ? errInvalidPath
                                                                     : errCannotOpenFile,
                                 givenPath);
        }
        // The file is made here, exclusively: one that appeared since it was
        // looked up is never taken for a new database, nor removed below when
        // a catalog cannot be made in it. The mode is the one the engine gives
        // a new database file.
        files::Handle file = folder.makeFile(name, 0644);
        if (!file.isOpen()) {
            if (errno == EEXIST)
                throw DaoError::make(errDatabaseExists);
            if (errno == ENOENT || errno == ENOTDIR)
                throw DaoError::make(errInvalidPath, givenPath);
            throw DaoError::make(errCannotOpenFile, givenPath);
        }
        // With no database of that name, a companion of the engine's beside
        // it is an orphan (of a creation that failed before, or a database
        // removed by hand): the engine would take its pages for the new file's.
        removeCompanions(folder, name);
        struct stat made
        {
        };
        const bool identified = ::fstat(file.get(), &made) == 0 && !fileIdentityRefused();
        std::shared_ptr<Connection> c(new Connection());
        c->m_givenPath = givenPath;
        // A database not made whole leaves nothing behind: the next attempt
        // creates it as if this one had never been.
        const auto undo = [&] {
            c->close();
            file.reset();
            (void)folder.remove(name);
            removeCompanions(folder, name);
        };
        try {
            folder.note(files::testing::FolderStep::Acting);
            // The engine reaches the file by its path. The folder held is the
            // one that path leads to, unless it is away at that moment: then
            // the engine fails, or writes nothing into the file made here,
            // which is checked below.
            const int rc = sqlite3_open_v2(path.constData(), &c->m_db,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                               SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                           nullptr);
            if (rc != SQLITE_OK)
                raiseSqlite(c->m_db, rc, givenPath);
            folder.note(files::testing::FolderStep::Acting);
            c->setKey(identified ? identityOf(made) : QString());
            c->configure(true);
            folder.note(files::testing::FolderStep::Acting);
            // The engine wrote the file's header into the file made here, or
            // it wrote into another file: then this one is no database.
            struct stat written
            {
            };
            if (::fstat(file.get(), &written) != 0 || written.st_size == 0)
                throw DaoError(errCannotOpenFile,
                               DaoError::standardDescription(errCannotOpenFile, givenPath),
                               SQLITE_CANTOPEN);
            return c;
        } catch (const DaoError& e) {
            undo();
            // A folder away at that moment is the folder's error; one back
            // already is tried once more.
            if (!folder.isAtItsPath())
                throw DaoError::make(errInvalidPath, givenPath);
            if (attempt == 1 && mayBeFolderAway(e))
                continue;
            throw;
        } catch (...) {
            undo();
            throw;
        }
    }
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
