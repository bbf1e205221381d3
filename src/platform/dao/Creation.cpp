// How a new database file comes to be, and what a killed creation leaves.

#include "platform/dao/Creation.h"

#include "platform/dao/Connection.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <sqlite3.h>
#include <unistd.h>

namespace dao::detail {

namespace {

// A creation's own files in the folder are named after the database's name
// in one case (so every spelling of it has the same ones), in a short fixed
// form, so that a name as long as the disk takes leaves room for them: a dot,
// a tilde and sixteen hexadecimal digits of the name's hash, then ".lock"
// (its turn) or ".create~" and eight hexadecimal digits (a file being made).
QString nameKey(const QString& name)
{
    return QLatin1String(".~") +
           QString::fromLatin1(
               QCryptographicHash::hash(name.toCaseFolded().toUtf8(), QCryptographicHash::Sha256)
                   .toHex()
                   .left(16));
}

QString lockNameOf(const QString& name)
{
    return nameKey(name) + QLatin1String(".lock");
}

constexpr int kHiddenDigits = 8;

QString hiddenPrefixOf(const QString& name)
{
    return nameKey(name) + QLatin1String(".create~");
}

bool isHiddenFile(const QString& prefix, const QString& entry)
{
    if (entry.size() != prefix.size() + kHiddenDigits || !entry.startsWith(prefix))
        return false;
    const QStringView digits = QStringView(entry).sliced(prefix.size());
    return std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

// Whether the held folder was removed (it is then no folder of any path).
bool folderGone(const files::HeldFolder& folder)
{
    struct stat info
    {
    };
    return ::fstat(folder.fd(), &info) == 0 && info.st_nlink == 0;
}

// The engine's error for a step on the disk that failed with `error`:
// `otherwise` unless the disk is full or failed, the name is too long or the
// folder gone; the engine's code tells a refusal for lack of permission from
// a fault.
[[noreturn]] void raise(const files::HeldFolder& folder, const QString& givenPath, int error,
                        int otherwise = errCannotOpenFile)
{
    if (error == ENAMETOOLONG)
        throw DaoError::make(errInvalidFileName);
    if ((error == ENOENT || error == ENOTDIR) && folderGone(folder))
        throw DaoError::make(errInvalidPath, givenPath);
    const int number = error == ENOSPC || error == EDQUOT ? errDiskFull
                       : error == EIO                     ? errDiskIO
                                                          : otherwise;
    const int code = number == errDiskFull                                 ? SQLITE_FULL
                     : error == EACCES || error == EPERM || error == EROFS ? SQLITE_PERM
                                                                           : SQLITE_IOERR;
    throw DaoError(number, DaoError::standardDescription(number, givenPath), code);
}

// Removes the hidden files killed creations of the name left. In this
// creation's turn none is another's under way. One that will not go stays:
// harmless, it is never a database of that name.
void removeKilledCreations(const files::HeldFolder& folder, const QString& prefix)
{
    QStringList leftovers;
    if (folder.list(leftovers, [&](const QString& entry) { return isHiddenFile(prefix, entry); }) !=
        0)
        return; // a folder that cannot be listed keeps them, as harmless
    for (const QString& entry : leftovers)
        (void)folder.remove(entry);
}

// With no database of that name, a companion of the engine's beside it is an
// orphan (of a database removed by hand, or a crash): the engine would take
// its pages for the new file's. One that cannot be removed stops the creation
// (a name too long for the disk is none: beside a long name, the rollback
// journal that write-ahead logging never makes).
void removeCompanions(const files::HeldFolder& folder, const QString& name,
                      const QString& givenPath)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const int error = folder.remove(name + QLatin1String(suffix));
        if (error != 0 && error != ENOENT && error != ENAMETOOLONG)
            raise(folder, givenPath, error);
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

// A new database's file under a hidden name of its own, made exclusively in
// the held folder, as every file a run makes: 0666 less the umask (or the
// folder's default access list), so a folder shared by a group stays
// writable by the group; the engine's companions take its bits. Unless it
// was given its name, it is removed, by its hidden name and only while that
// name is still its own, when it goes: a creation that fails leaves nothing,
// and never removes a file it did not make.
class Creating
{
    static constexpr int kTries = 8;

public:
    Creating(const files::HeldFolder& folder, const QString& prefix, const QString& givenPath)
        : m_folder(folder), m_prefix(prefix), m_givenPath(givenPath)
    {
    }
    ~Creating()
    {
        if (!m_hidden.isEmpty() && isStillNamed())
            (void)m_folder.remove(m_hidden);
    }
    Creating(const Creating&) = delete;
    Creating& operator=(const Creating&) = delete;

    // Makes the file and writes the whole image, on the disk, under a hidden
    // name that still names it: one taken from it meanwhile (by a hand, or a
    // program that knows no turns) is made again under another.
    void make(const QByteArray& image)
    {
        for (int tries = 1;; ++tries) {
            m_folder.note(files::testing::FolderStep::Acting);
            m_file = m_folder.makeFreshFile(
                [&](quint32 number) {
                    return m_prefix +
                           QStringLiteral("%1").arg(number, kHiddenDigits, 16, QLatin1Char('0'));
                },
                0666, m_hidden);
            if (!m_file.isOpen())
                raise(m_folder, m_givenPath, errno);
            if (::fstat(m_file.get(), &m_made) != 0) {
                const int error = errno;
                (void)m_folder.remove(std::exchange(m_hidden, QString()));
                raise(m_folder, m_givenPath, error);
            }
            write(image);
            if (isStillNamed())
                return;
            m_file.reset();
            m_hidden.clear(); // no longer this creation's name: never removed
            if (tries == kTries)
                raise(m_folder, m_givenPath, EAGAIN);
        }
    }

    // Gives the file its name, refusing one that is there (3204), and lets go
    // of it at once: the engine alone holds it from then on.
    void giveName(const QString& name)
    {
        m_folder.note(files::testing::FolderStep::Acting);
        const int error = m_folder.renameNoReplace(m_hidden, name);
        if (error == EEXIST)
            throw DaoError::make(errDatabaseExists);
        if (error != 0)
            raise(m_folder, m_givenPath, error);
        m_hidden.clear();
        m_file.reset();
    }

private:
    void write(const QByteArray& image)
    {
        m_folder.note(files::testing::FolderStep::Acting);
        for (qsizetype done = 0; done < image.size();) {
            const ssize_t n = ::write(m_file.get(), image.constData() + done, image.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                raise(m_folder, m_givenPath, n < 0 ? errno : EIO, errDiskIO);
            done += n;
        }
        m_folder.note(files::testing::FolderStep::Acting);
        // Only a power cut shows what this flush is for: the file whole on
        // the disk before any name of it is.
        if (::fsync(m_file.get()) != 0)
            raise(m_folder, m_givenPath, errno, errDiskIO);
    }

    bool isStillNamed() const
    {
        struct stat named
        {
        };
        return m_folder.stat(m_hidden, named, false) == 0 && named.st_dev == m_made.st_dev &&
               named.st_ino == m_made.st_ino;
    }

    const files::HeldFolder& m_folder;
    QString m_prefix;
    QString m_givenPath;
    QString m_hidden;
    files::Handle m_file;
    struct stat m_made
    {
    };
};

} // namespace

QString newDatabasePath(const files::DiskName& name, const QString& givenPath)
{
    switch (name.answer) {
    case files::DiskName::NoSuchName:
        return name.nativePath;
    case files::DiskName::File:
    case files::DiskName::Folder:
    case files::DiskName::OtherKind:
        throw DaoError::make(errDatabaseExists);
    case files::DiskName::FolderNotThere:
        throw DaoError::make(errInvalidPath, givenPath);
    case files::DiskName::CannotTell:
        break;
    }
    throw diskCannotTell(givenPath);
}

DaoError diskCannotTell(const QString& givenPath)
{
    return DaoError(files::PathFileAccessError,
                    files::errorDescription(files::PathFileAccessError) + QStringLiteral(": ") +
                        givenPath);
}

CreationLock::CreationLock(const files::HeldFolder& folder, const QString& name,
                           const QString& givenPath)
    : m_lock(folder, lockNameOf(name), std::chrono::milliseconds(kLockWaitMs))
{
    if (m_lock.isHeld())
        return;
    const int error = m_lock.error();
    if (error == EWOULDBLOCK)
        throw DaoError::make(errFileInUse, givenPath);
    raise(folder, givenPath, error);
}

void makeDatabaseFile(const files::HeldFolder& folder, const QString& name,
                      const QString& givenPath)
{
    const QString prefix = hiddenPrefixOf(name);
    removeKilledCreations(folder, prefix);
    const QByteArray image = newDatabaseImage(givenPath);
    Creating file(folder, prefix, givenPath);
    file.make(image);
    // Another program may have made the name since the workspace looked.
    (void)newDatabasePath(files::lookUpDiskNameIn(folder, name), givenPath);
    folder.note(files::testing::FolderStep::Acting);
    removeCompanions(folder, name, givenPath);
    file.giveName(name);
    // Only a power cut shows what this flush is for: the name on the disk.
    folder.note(files::testing::FolderStep::Acting);
    folder.sync();
}

bool removeKilledCreationNames(const files::HeldFolder& folder, const QString& name,
                               const struct stat& file, const QString& givenPath)
{
    const QString prefix = hiddenPrefixOf(name);
    const auto namesTheFile = [&](const QString& entry) {
        struct stat info
        {
        };
        return isHiddenFile(prefix, entry) && folder.stat(entry, info, false) == 0 &&
               info.st_dev == file.st_dev && info.st_ino == file.st_ino;
    };
    QStringList hidden;
    if (folder.list(hidden, namesTheFile) != 0 || hidden.isEmpty())
        return false;
    // A creation under way has ended by the time this has its turn: a name
    // still there is a killed one's.
    const CreationLock turn(folder, name, givenPath);
    for (const QString& entry : hidden)
        if (namesTheFile(entry))
            (void)folder.remove(entry); // the caller looks at the names again
    return true;
}

} // namespace dao::detail
