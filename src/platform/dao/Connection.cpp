// Opening, creating and checking a database file, and closing it.

#include "platform/dao/Connection.h"

#include "platform/dao/Creation.h"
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

// The engine names a database's log and lock table after the path it was
// opened by: a file with a second name (a hard link) opened under each would
// have two logs, and two writers that never see each other.
DaoError hasAnotherName(const QString& givenPath)
{
    return DaoError(errCannotOpenFile,
                    QStringLiteral("The database engine cannot open the file '%1'. The file has "
                                   "more than one name on the disk (a hard link); open it by one "
                                   "name only, and remove the others.")
                        .arg(givenPath));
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
    return open(givenPath, nativePath, readOnly, false);
}

std::shared_ptr<Connection> Connection::open(const QString& givenPath, const QString& nativePath,
                                             bool readOnly, bool creating)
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
                bool named = !fileIdentityRefused() && folder.isOpen() &&
                             folder.stat(name, before) == 0 && S_ISREG(before.st_mode);
                // A second name that a killed creation left (its creation's
                // turn is taken to remove it) goes; any other is refused. Its
                // own creation, holding that turn, has left none.
                if (named && before.st_nlink > 1 && !creating &&
                    removeKilledCreationNames(folder, name, before, givenPath))
                    named = folder.stat(name, before) == 0 && S_ISREG(before.st_mode);
                if (named && before.st_nlink > 1)
                    throw hasAnotherName(givenPath);
                const int rc = sqlite3_open_v2(path.constData(), &c->m_db, flags, nullptr);
                if (rc != SQLITE_OK)
                    raiseSqlite(c->m_db, rc, givenPath);
                if (folder.isOpen())
                    folder.note(files::testing::FolderStep::Examining);
                if (named && folder.stat(name, after) == 0 && after.st_dev == before.st_dev &&
                    after.st_ino == before.st_ino && folder.isAtItsPath()) {
                    if (after.st_nlink > 1)
                        throw hasAnotherName(givenPath);
                    key = identityOf(before);
                }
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
    const auto [folderPath, name] = files::splitNativePath(nativePath);
    // Every step on the disk, from the creation's turn to giving the file its
    // name, is taken inside one held handle of the folder.
    const files::HeldFolder folder(folderPath, files::testing::FolderStep::Acting);
    if (!folder.isOpen()) {
        const int error = folder.error();
        throw DaoError::make(
            error == ENOENT || error == ENOTDIR ? errInvalidPath : errCannotOpenFile, givenPath);
    }
    const CreationLock turn(folder, name, givenPath);
    makeDatabaseFile(folder, name, givenPath);
    // Opened under its name as any database is, still in its turn: no other
    // creation of the name looks at it until the engine holds its locks on
    // the file, on its only descriptor of it.
    return open(givenPath, nativePath, false, true);
}

std::shared_ptr<Connection> Connection::inMemory()
{
    std::shared_ptr<Connection> c(new Connection());
    const int rc = sqlite3_open_v2(":memory:", &c->m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
    if (rc != SQLITE_OK)
        raiseSqlite(c->m_db, rc, QString());
    c->setKey(QString());
    c->configure(true);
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
