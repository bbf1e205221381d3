// Opening, creating and checking a database file, and closing it.

#include "platform/dao/Connection.h"

#include "platform/dao/FaultSeam.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/HeldFolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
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

// Removes every companion the engine may have made beside a database file,
// inside the folder it was made in.
void removeCompanions(const files::HeldFolder& folder, const QString& name)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        (void)folder.remove(name + QLatin1String(suffix));
}

// A database being made has a hidden name of its own until it is whole: a
// dot, the database's name, ".create~" and eight hexadecimal digits. Such a
// name is told from any a user would give a file.
constexpr QLatin1String kCreatingMark(".create~");
constexpr int kCreatingDigits = 8;

QString creatingName(const QString& name)
{
    return u'.' + name + kCreatingMark +
           QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), kCreatingDigits, 16,
                                    QLatin1Char('0'));
}

bool isCreatingFileOf(const QString& name, const QString& entry)
{
    const qsizetype base = 1 + name.size();
    if (entry.size() != base + kCreatingMark.size() + kCreatingDigits || !entry.startsWith(u'.'))
        return false;
    const QStringView view(entry);
    if (view.sliced(1, name.size()).compare(name, Qt::CaseInsensitive) != 0 ||
        view.sliced(base, kCreatingMark.size()) != kCreatingMark)
        return false;
    const QStringView digits = view.sliced(base + kCreatingMark.size());
    return std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

// A creation holds a write lock of its own open file description on its
// hidden file for as long as it lives (the engine never opens that file, so
// no lock of the engine's is at stake): a hidden file on which a read lock
// can be taken (which needs only the right to read it, so another account's
// serves too) is the leftover of a creation that was killed.
bool lockCreating(int fd, short type)
{
    struct flock lock
    {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Removes the hidden files of creations of `name` that were killed. One that
// is being made by another process right now keeps its lock, and stays.
void removeKilledCreations(const files::HeldFolder& folder, const QString& name)
{
    QStringList leftovers;
    if (folder.list(leftovers,
                    [&](const QString& entry) { return isCreatingFileOf(name, entry); }) != 0)
        return; // a folder that cannot be listed keeps them: harmless, never a database
    for (const QString& entry : leftovers) {
        const files::Handle file = folder.openFile(entry, O_NOFOLLOW | O_NONBLOCK);
        struct stat info
        {
        };
        struct stat named
        {
        };
        if (file.isOpen() && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) &&
            lockCreating(file.get(), F_RDLCK) && folder.stat(entry, named, false) == 0 &&
            named.st_dev == info.st_dev && named.st_ino == info.st_ino)
            (void)folder.remove(entry);
    }
}

// The image of a new database with an empty catalog, made by the engine in
// memory. It is marked for write-ahead logging, as every database of the
// layer is: readers never wait for a writer, and a commit is one append to
// the log, which a crash cannot tear.
QByteArray newDatabaseImage(const QString& givenPath)
{
    std::shared_ptr<Connection> memory = Connection::inMemory();
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(memory->db(), "main", &size, 0);
    if (!bytes)
        throw DaoError(errCannotOpenFile,
                       DaoError::standardDescription(errCannotOpenFile, givenPath), SQLITE_NOMEM);
    QByteArray image(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    // The file format's write and read versions: 2 is write-ahead logging.
    if (image.size() < 100)
        throw DaoError(errCannotOpenFile,
                       DaoError::standardDescription(errCannotOpenFile, givenPath), SQLITE_CORRUPT);
    image[18] = 2;
    image[19] = 2;
    return image;
}

// A new database's file under its hidden name, made exclusively in the held
// folder and locked as a creation in progress. Unless it was given its name,
// it is removed, by its hidden name, when it goes: a creation that fails
// leaves nothing, and never removes a file it did not make.
class Creating
{
    static constexpr int kTries = 8;

public:
    Creating(const files::HeldFolder& folder, const QString& name, const QString& givenPath)
        : m_folder(folder), m_name(name), m_givenPath(givenPath)
    {
        for (int tries = 1;; ++tries) {
            m_hidden = creatingName(name);
            m_folder.note(files::testing::FolderStep::Acting);
            // The mode is the one the engine gives a new database file.
            files::Handle file = m_folder.makeFile(m_hidden, 0644);
            if (!file.isOpen()) {
                const int error = errno;
                if (error == EEXIST && tries < kTries)
                    continue;
                throw DaoError::make(error == ENOENT || error == ENOTDIR ? errInvalidPath
                                                                         : errCannotOpenFile,
                                     givenPath);
            }
            if (::fstat(file.get(), &m_made) != 0) {
                const int error = errno;
                (void)m_folder.remove(m_hidden);
                fail(errCannotOpenFile, error);
            }
            if (!lockCreating(file.get(), F_WRLCK) && (errno == EAGAIN || errno == EACCES)) {
                // Taken, between its making and its lock, by another
                // creation's clean-up for a killed one's (which removes it):
                // made again under another name. (A disk that keeps no such
                // locks makes it all the same: no clean-up can take it then.)
                if (tries < kTries)
                    continue;
                fail(errCannotOpenFile, EAGAIN);
            }
            m_file = std::move(file);
            return;
        }
    }
    ~Creating()
    {
        if (m_named)
            return;
        struct stat named
        {
        };
        if (m_folder.stat(m_hidden, named, false) == 0 && named.st_dev == m_made.st_dev &&
            named.st_ino == m_made.st_ino)
            (void)m_folder.remove(m_hidden);
    }
    Creating(const Creating&) = delete;
    Creating& operator=(const Creating&) = delete;

    // Writes the whole image and puts it on the disk.
    void write(const QByteArray& image)
    {
        m_folder.note(files::testing::FolderStep::Acting);
        for (qsizetype done = 0; done < image.size();) {
            const ssize_t n = ::write(m_file.get(), image.constData() + done, image.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail(errno == ENOSPC || errno == EDQUOT ? errDiskFull : errDiskIO, errno);
            done += n;
        }
        m_folder.note(files::testing::FolderStep::Acting);
        if (::fsync(m_file.get()) != 0)
            fail(errDiskIO, errno);
    }

    // Gives the file its name, refusing one that is there (3204).
    void giveName()
    {
        m_folder.note(files::testing::FolderStep::Acting);
        const int error = m_folder.renameNoReplace(m_hidden, m_name);
        if (error == EEXIST)
            throw DaoError::make(errDatabaseExists);
        if (error != 0)
            fail(error == ENOENT || error == ENOTDIR ? errInvalidPath : errCannotOpenFile, error);
        m_named = true;
        m_folder.sync();
    }

private:
    [[noreturn]] void fail(int number, int error)
    {
        const int code = error == ENOSPC || error == EDQUOT  ? SQLITE_FULL
                         : error == EACCES || error == EPERM ? SQLITE_PERM
                                                             : SQLITE_IOERR;
        throw DaoError(number, DaoError::standardDescription(number, m_givenPath), code);
    }

    const files::HeldFolder& m_folder;
    QString m_name;
    QString m_givenPath;
    QString m_hidden;
    files::Handle m_file;
    struct stat m_made
    {
    };
    bool m_named = false;
};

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
    {
        // Every step on the disk, from making the file to giving it its name,
        // is taken inside one held handle of the folder.
        const files::HeldFolder folder(folderPath, files::testing::FolderStep::Acting);
        if (!folder.isOpen()) {
            const int error = folder.error();
            throw DaoError::make(error == ENOENT || error == ENOTDIR ? errInvalidPath
                                                                     : errCannotOpenFile,
                                 givenPath);
        }
        removeKilledCreations(folder, name);
        // The engine makes the catalog in memory; its image is written under
        // a hidden name of the creation's own, whole and on the disk before
        // the file is given its name. A kill at any instant leaves no
        // database of that name, or a whole one: never a file that no later
        // open can read.
        const QByteArray image = newDatabaseImage(givenPath);
        Creating file(folder, name, givenPath);
        file.write(image);
        // With no database of that name, a companion of the engine's beside
        // it is an orphan (of a database removed by hand, or a crash): the
        // engine would take its pages for the new file's.
        struct stat there
        {
        };
        const int looked = folder.stat(name, there, false);
        if (looked == 0)
            throw DaoError::make(errDatabaseExists);
        if (looked != ENOENT)
            throw DaoError::make(looked == ENOTDIR ? errInvalidPath : errCannotOpenFile, givenPath);
        folder.note(files::testing::FolderStep::Acting);
        removeCompanions(folder, name);
        file.giveName();
    }
    // Opened under its name as any database is: the engine holds its locks
    // on the file from its first moment, on its only descriptor of it.
    return open(givenPath, nativePath, false);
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
