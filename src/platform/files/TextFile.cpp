#include "platform/files/TextFile.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/Internal.h"
#include "platform/files/Paths.h"
#include "platform/files/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace files {

namespace {

// The file being written, under a temporary name beside the target; its
// writes go through the test seam under the target's name.
using StageFile = detail::SeamFile<QFile>;

QByteArray encoded(const QString& nativePath)
{
    return QFile::encodeName(nativePath);
}

// The writer's own files beside the target are named after it: the target's
// name, ".new~" (the temporary file) or ".old~" (the replaced file kept
// aside), and eight hexadecimal digits. A name so made is told from any name
// a user would give a file (a backup "INV.TXT.old1"), so that the leftovers
// of a killed run can be found and removed and nothing else.
constexpr qsizetype kLeftoverMarkLength = 5; // ".new~", ".old~"
constexpr int kLeftoverDigits = 8;

// A name beside `target` that no file has yet; `kind` is "new" or "old".
QString freshName(const QString& target, const char* kind)
{
    for (;;) {
        const QString name = target + QLatin1Char('.') + QLatin1String(kind) + QLatin1Char('~') +
                             QStringLiteral("%1").arg(QRandomGenerator::global()->generate(),
                                                      kLeftoverDigits, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(name))
            return name;
    }
}

// Whether `entry` is a name freshName() makes for a target named `targetName`
// (in any spelling, as the disk's look-up would find it).
bool isWriterFileOf(const QString& targetName, const QString& entry)
{
    const qsizetype base = targetName.size();
    if (base == 0 || entry.size() != base + kLeftoverMarkLength + kLeftoverDigits)
        return false;
    const QStringView view(entry);
    if (view.left(base).compare(targetName, Qt::CaseInsensitive) != 0)
        return false;
    const QStringView mark = view.mid(base, kLeftoverMarkLength);
    if (mark.compare(u".new~", Qt::CaseInsensitive) != 0 &&
        mark.compare(u".old~", Qt::CaseInsensitive) != 0)
        return false;
    const QStringView digits = view.sliced(base + kLeftoverMarkLength);
    return std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

// The entry list of the folder open as `folder` on the disk, so that a rename
// survives a crash.
void syncFolder(int folder)
{
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

struct TextWriter::Impl
{
    enum State { Open, Finished, InPlace, Done, Failed };

    QString path;   // as the caller gave it, for messages
    QString target; // the disk path
    std::unique_ptr<StageFile> file;
    int fd = -1;     // the temporary file's handle, closed here to see the close's error
    QString stage;   // the temporary file's disk path
    QString backup;  // the replaced file, kept aside while in place; "" for none
    int folder = -1; // the target's folder, held open from putInPlace() to keep() or restore()
    State state = Open;

    ~Impl() { closeFolder(); }

    void closeFolder()
    {
        if (folder >= 0)
            ::close(std::exchange(folder, -1));
    }

    // Drops the unfinished file and reports a failed write or flush: a full
    // disk is a full disk (61) wherever it is found.
    [[noreturn]] void failWriting()
    {
        const QFileDevice::FileError error = file->error();
        const bool full = file->diskFull();
        drop();
        throw FileSystemError(full                            ? DiskFull
                              : error == QFileDevice::NoError ? DeviceIoError
                                                              : detail::errorNumberFor(error),
                              path);
    }

    // Drops the unfinished file and reports a failed sync or close by its errno.
    [[noreturn]] void failWith(int callErrno)
    {
        drop();
        throw FileSystemError(detail::isDiskFull(callErrno) ? DiskFull : DeviceIoError, path);
    }

    void drop()
    {
        file->close();
        if (fd >= 0)
            ::close(std::exchange(fd, -1));
        ::unlink(encoded(stage).constData());
        state = Failed;
    }
};

TextWriter::TextWriter(const QString& path)
{
    const QString native = toNativePath(path);
    const QFileInfo info(native);
    if (!QFileInfo(info.absolutePath()).isDir())
        throw FileSystemError(PathNotFound, path);
    if (info.isDir() || detail::isReadOnlyFile(native))
        throw FileSystemError(PathFileAccessError, path);
    d = std::make_unique<Impl>();
    d->path = path;
    d->target = native;
    d->stage = freshName(native, "new");
    d->file = std::make_unique<StageFile>(d->stage, native);
    d->fd = ::open(encoded(d->stage).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (d->fd < 0)
        throw FileSystemError(PathFileAccessError, path);
    if (!d->file->open(d->fd, QIODevice::WriteOnly)) {
        d->drop();
        throw FileSystemError(PathFileAccessError, path);
    }
}

TextWriter::~TextWriter()
{
    if (!d)
        return;
    if (d->state == Impl::InPlace)
        restore();
    else if (d->state == Impl::Open || d->state == Impl::Finished)
        d->drop(); // the unfinished file never replaces the target
}

void TextWriter::write(const QString& text)
{
    if (d->state != Impl::Open)
        throw FileSystemError(BadFileName, d->path);
    const QByteArray bytes = toWindows1252(text);
    // A write that only filled the buffer reports no error until the buffer
    // goes to the disk; the device's error state is checked too.
    if (d->file->write(bytes) != bytes.size() || d->file->error() != QFileDevice::NoError)
        d->failWriting();
}

void TextWriter::writeLine(const QString& line)
{
    write(line + QStringLiteral("\r\n"));
}

void TextWriter::close()
{
    if (d->state != Impl::Open)
        return;
    finish();
    putInPlace();
    keep();
}

void TextWriter::finish()
{
    if (d->state != Impl::Open)
        throw FileSystemError(BadFileName, d->path);
    // The buffered tail reaches the disk here, through the same checked write
    // as the rest: its failure (a full disk, a file-size limit) must drop the
    // file before it could replace the target. A disk that takes the bytes
    // late (a network disk, a full quota) may refuse them only at the sync or
    // the close, where its errno tells a full disk too.
    if (!d->file->flush() || d->file->error() != QFileDevice::NoError)
        d->failWriting();
    if (::fsync(d->fd) != 0 && errno != EINVAL && errno != EROFS)
        d->failWith(errno);
    d->file->close();
    const int fd = std::exchange(d->fd, -1);
    if (::close(fd) != 0)
        d->failWith(errno);
    d->state = Impl::Finished;
}

void TextWriter::putInPlace()
{
    if (d->state != Impl::Finished)
        throw FileSystemError(BadFileName, d->path);
    // Every step, to keep() or restore(), is taken inside one open handle of
    // the folder: a folder renamed away and back meanwhile never makes a
    // target that is there look absent, which would replace it with no way
    // back, nor leaves the old file aside when it should come back.
    const QString folder = QFileInfo(d->target).absolutePath();
    const QByteArray target = encoded(QFileInfo(d->target).fileName());
    const QByteArray stage = encoded(QFileInfo(d->stage).fileName());
    d->folder = ::open(encoded(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int dir = d->folder;
    const auto fail = [this] {
        d->closeFolder();
        d->drop();
        throw FileSystemError(PathFileAccessError, d->path);
    };
    if (dir < 0)
        fail();
    detail::noteFolderOpened(folder, testing::FolderStep::Examining);
    d->backup.clear();
    struct stat old
    {
    };
    if (::fstatat(dir, target.constData(), &old, 0) == 0) {
        // The file it replaces may be shared by several accounts of a group:
        // the new one keeps its permission bits, not this account's umask. A
        // disk without permissions refuses, harmlessly.
        if (S_ISREG(old.st_mode))
            (void)::fchmodat(dir, stage.constData(), old.st_mode & 0777, 0);
        // The old file keeps a second name, so that the target always names a
        // whole file and the old one can come back.
        const QString backup = freshName(d->target, "old");
        if (::linkat(dir, target.constData(), dir,
                     encoded(QFileInfo(backup).fileName()).constData(), 0) == 0) {
            d->backup = backup;
        } else if (::renameat2(dir, stage.constData(), dir, target.constData(), RENAME_EXCHANGE) ==
                   0) {
            // A file system without second names: the two files swap at once,
            // and the old one stays under the temporary name.
            d->backup = d->stage;
            d->state = Impl::InPlace;
            syncFolder(dir);
            return;
        } else {
            fail();
        }
    } else if (errno != ENOENT) {
        fail(); // a target the disk cannot tell about is not replaced blind
    }
    if (::renameat(dir, stage.constData(), dir, target.constData()) != 0) {
        if (!d->backup.isEmpty())
            ::unlinkat(dir, encoded(QFileInfo(d->backup).fileName()).constData(), 0);
        d->backup.clear();
        fail();
    }
    d->state = Impl::InPlace;
    syncFolder(dir);
}

void TextWriter::keep()
{
    if (d->state != Impl::InPlace)
        return;
    if (!d->backup.isEmpty())
        ::unlinkat(d->folder, encoded(QFileInfo(d->backup).fileName()).constData(), 0);
    d->backup.clear();
    d->closeFolder();
    d->state = Impl::Done;
}

void TextWriter::restore()
{
    if (d->state == Impl::Open || d->state == Impl::Finished) {
        d->drop();
        return;
    }
    if (d->state != Impl::InPlace)
        return;
    const QByteArray target = encoded(QFileInfo(d->target).fileName());
    if (d->backup.isEmpty())
        ::unlinkat(d->folder, target.constData(), 0);
    else
        ::renameat(d->folder, encoded(QFileInfo(d->backup).fileName()).constData(), d->folder,
                   target.constData());
    syncFolder(d->folder);
    d->backup.clear();
    d->closeFolder();
    d->state = Impl::Failed;
}

void TextWriter::removeLeftovers(const QString& path)
{
    QString target;
    try {
        target = toNativePath(path);
    } catch (const FileSystemError&) {
        return; // a name or drive no writer could use: it left nothing; its open will say why
    }
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    // A folder that cannot be read lists nothing: its leftovers stay, harmless.
    for (const QString& entry : detail::listFolder(folder).names()) {
        if (!isWriterFileOf(info.fileName(), entry))
            continue;
        const QByteArray file = encoded(folder + QLatin1Char('/') + entry);
        struct stat fileStat
        {
        };
        // A leftover that cannot be removed stays until a later run removes
        // it: no writer ever takes a name that a file has.
        if (::lstat(file.constData(), &fileStat) == 0 && S_ISREG(fileStat.st_mode))
            ::unlink(file.constData());
    }
}

bool TextWriter::isOpen() const
{
    return d->state == Impl::Open;
}

QString TextWriter::nativePath() const
{
    return d->target;
}

QStringList readTextLines(const QString& path)
{
    const detail::Examined found = detail::examinePath(path);
    if (!found.found())
        throw FileSystemError(detail::notFoundNumber(found), path);
    if (S_ISDIR(found.info.st_mode))
        throw FileSystemError(PathFileAccessError, path);
    QFile file(found.nativePath);
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemError(PathFileAccessError, path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileSystemError(DeviceIoError, path);

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(fromWindows1252(QByteArrayView(bytes).sliced(start, i - start)));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(fromWindows1252(QByteArrayView(bytes).sliced(start)));
    return lines;
}

} // namespace files
