#include "platform/files/Staging.h"

#include "platform/files/Examine.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/Listing.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <utility>

namespace files::detail {

namespace {

// The writer's own files beside the target are named after it: the target's
// name, ".new~" (the unfinished copy) or ".old~" (the replaced file kept
// aside), and eight hexadecimal digits. A name so made is told from any name
// a user would give a file (a backup "INV.TXT.old1"), so that the leftovers
// of a killed run can be found and removed and nothing else.
constexpr qsizetype kLeftoverMarkLength = 5; // ".new~", ".old~"
constexpr int kLeftoverDigits = 8;

QByteArray encodedName(const QString& name)
{
    return QFile::encodeName(name);
}

// The writer's names beside `target` of that kind: one that no file has yet
// is taken by making it (or linking it) exclusively, never by a look first.
std::function<QString(quint32)> writerNames(const QString& target, WriterFile kind)
{
    return [target, kind](quint32 number) { return writerFileName(target, kind, number); };
}

} // namespace

QString writerFileName(const QString& target, WriterFile kind, quint32 number)
{
    return target + (kind == WriterFile::New ? QLatin1String(".new~") : QLatin1String(".old~")) +
           QStringLiteral("%1").arg(number, kLeftoverDigits, 16, QLatin1Char('0'));
}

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

StagedFile::StagedFile(const QString& path, const QString& nativeTarget)
    : m_path(path), m_folder(splitNativePath(nativeTarget).folder, testing::FolderStep::Acting)
{
    if (!m_folder.isOpen())
        throw FileSystemError(folderErrorNumber(m_folder.error()), path);
    const Examined target = examine(m_folder, splitNativePath(nativeTarget).name);
    m_target = target.name;
    switch (describe(target).answer) {
    case DiskName::File:
    case DiskName::OtherKind:
        m_targetExists = true;
        m_targetInfo = target.info;
        break;
    case DiskName::NoSuchName:
        break;
    case DiskName::FolderNotThere:
        throw FileSystemError(PathNotFound, path);
    case DiskName::Folder:
    case DiskName::CannotTell:
        throw FileSystemError(PathFileAccessError, path);
    }
}

StagedFile::~StagedFile()
{
    if (m_state == InPlace)
        restore();
    else if (m_state == Open || m_state == Finished)
        drop(); // the unfinished file never replaces the target
}

void StagedFile::refuseReadOnly() const
{
    if (m_targetExists && isReadOnlyIn(m_folder, m_target, m_targetInfo))
        throw FileSystemError(PathFileAccessError, m_path);
}

void StagedFile::begin()
{
    m_fd = m_folder.makeFreshFile(writerNames(m_target, WriterFile::New), 0666, m_stage);
    if (!m_fd.isOpen())
        throw FileSystemError(PathFileAccessError, m_path);
    m_state = Open;
    m_file = std::make_unique<SeamFile>(m_folder.pathOf(m_stage), nativeTarget());
    if (!m_file->open(m_fd.get(), QIODevice::WriteOnly))
        failWith(PathFileAccessError);
    m_folder.note(testing::FolderStep::Acting);
}

void StagedFile::write(QByteArrayView bytes)
{
    if (m_state != Open)
        throw FileSystemError(BadFileName, m_path);
    // A write that only filled the buffer reports no error until the buffer
    // goes to the disk; the device's error state is checked too.
    if (m_file->write(bytes.data(), bytes.size()) != bytes.size() ||
        m_file->error() != QFileDevice::NoError)
        failWriting();
}

void StagedFile::finish(const struct timespec* changed)
{
    if (m_state != Open)
        throw FileSystemError(BadFileName, m_path);
    // The buffered tail reaches the disk here, through the same checked write
    // as the rest: its failure (a full disk, a file-size limit) must drop the
    // file before it could replace the target. A disk that takes the bytes
    // late (a network disk, a full quota) may refuse them only at the sync or
    // the close, where its errno tells a full disk too.
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError)
        failWriting();
    if (changed) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, *changed};
        (void)::futimens(m_fd.get(), times);
    }
    if (::fsync(m_fd.get()) != 0 && errno != EINVAL && errno != EROFS)
        failWith(isDiskFull(errno) ? DiskFull : DeviceIoError);
    m_file->close();
    if (const int closeError = m_fd.close())
        failWith(isDiskFull(closeError) ? DiskFull : DeviceIoError);
    m_state = Finished;
}

void StagedFile::putInPlace()
{
    if (m_state != Finished)
        throw FileSystemError(BadFileName, m_path);
    m_folder.note(testing::FolderStep::Acting);
    const QByteArray target = encodedName(m_target);
    const QByteArray stage = encodedName(m_stage);
    const int dir = m_folder.fd();
    // The target is judged again in the handle it is replaced in: a file made
    // read-only, or a folder put there, since the writer opened stays as it is.
    m_backup.clear();
    struct stat old
    {
    };
    const int fault = examineFaultFor(nativeTarget());
    const int judged = fault ? fault : m_folder.stat(m_target, old);
    if (judged == 0) {
        if (S_ISDIR(old.st_mode) || isReadOnlyIn(m_folder, m_target, old))
            failWith(PathFileAccessError);
        // The file it replaces may be shared by several accounts of a group:
        // the new one keeps its permission bits, not this account's umask. A
        // disk without permissions refuses, harmlessly.
        if (S_ISREG(old.st_mode))
            (void)::fchmodat(dir, stage.constData(), old.st_mode & 0777, 0);
        // The old file keeps a second name, so that the target always names a
        // whole file and the old one can come back.
        m_backup = takeFreshName(writerNames(m_target, WriterFile::Old), [&](const QString& name) {
            return ::linkat(dir, target.constData(), dir, encodedName(name).constData(), 0) == 0;
        });
        if (m_backup.isEmpty()) {
            if (::renameat2(dir, stage.constData(), dir, target.constData(), RENAME_EXCHANGE) != 0)
                failWith(folderErrorNumber(errno ? errno : EIO));
            // A file system without second names: the two files swap at once,
            // and the old one stays under the temporary name.
            m_backup = std::exchange(m_stage, QString());
            m_state = InPlace;
            syncFolder();
            return;
        }
    } else if (judged != ENOENT) {
        failWith(PathFileAccessError); // a target the disk cannot tell about is not replaced blind
    }
    if (::renameat(dir, stage.constData(), dir, target.constData()) != 0) {
        const int error = errno ? errno : EIO;
        if (!m_backup.isEmpty())
            (void)m_folder.remove(std::exchange(m_backup, QString()));
        // A folder removed since it was opened is not there.
        failWith(folderErrorNumber(error));
    }
    m_stage.clear();
    m_state = InPlace;
    syncFolder();
}

void StagedFile::keep()
{
    if (m_state != InPlace)
        return;
    m_folder.note(testing::FolderStep::Acting);
    if (!m_backup.isEmpty())
        (void)m_folder.remove(m_backup);
    m_backup.clear();
    m_state = Done;
}

void StagedFile::restore()
{
    if (m_state == Open || m_state == Finished) {
        drop();
        return;
    }
    if (m_state != InPlace)
        return;
    // Before anything that may throw: a restore is never asked twice.
    m_state = Failed;
    const QByteArray target = encodedName(m_target);
    if (m_backup.isEmpty())
        (void)m_folder.remove(m_target);
    else
        (void)::renameat(m_folder.fd(), encodedName(m_backup).constData(), m_folder.fd(),
                         target.constData());
    m_backup.clear();
    syncFolder();
}

void StagedFile::failWriting()
{
    const QFileDevice::FileError error = m_file->error();
    const bool full = m_file->diskFull();
    drop();
    throw FileSystemError(full                            ? DiskFull
                          : error == QFileDevice::NoError ? DeviceIoError
                                                          : errorNumberFor(error),
                          m_path);
}

void StagedFile::failWith(int number)
{
    drop();
    throw FileSystemError(number, m_path);
}

void StagedFile::drop()
{
    if (m_file)
        m_file->close();
    m_fd.reset();
    if (!m_stage.isEmpty())
        (void)m_folder.remove(std::exchange(m_stage, QString()));
    m_state = Failed;
}

// The folder's entry list on the disk, so that a rename survives a crash.
void StagedFile::syncFolder() const
{
    m_folder.sync();
}

} // namespace files::detail
