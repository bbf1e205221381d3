#include "platform/files/TextFile.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/Internal.h"
#include "platform/files/Paths.h"
#include "platform/files/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace files {

struct TextWriter::Impl
{
    QString path; // as the caller gave it, for messages
    detail::SaveFile file;
    bool open = false;

    Impl(const QString& given, const QString& native) : path(given), file(native) {}

    // Drops the unfinished file and reports the failure: a full disk is a
    // full disk (61) wherever it is found, at a write, the flush or the sync.
    [[noreturn]] void fail(int fallback)
    {
        const QFileDevice::FileError error = file.error();
        const bool full = file.diskFull();
        file.cancelWriting();
        open = false;
        throw FileSystemError(full                            ? DiskFull
                              : error == QFileDevice::NoError ? fallback
                                                              : detail::errorNumberFor(error),
                              path);
    }
};

TextWriter::TextWriter(const QString& path)
{
    const QString native = toNativePath(path);
    const QFileInfo info(native);
    if (!QFileInfo(info.absolutePath()).isDir())
        throw FileSystemError(PathNotFound, path);
    if (info.isDir())
        throw FileSystemError(PathFileAccessError, path);
    d = std::make_unique<Impl>(path, native);
    if (!d->file.open(QIODevice::WriteOnly))
        throw FileSystemError(PathFileAccessError, path);
    d->open = true;
}

TextWriter::~TextWriter()
{
    if (d && d->open)
        d->file.cancelWriting(); // the unfinished file never replaces the target
}

void TextWriter::write(const QString& text)
{
    if (!d->open)
        throw FileSystemError(BadFileName, d->path);
    const QByteArray bytes = toWindows1252(text);
    // A write that only filled the buffer reports no error; the device's
    // error state is checked too, so a failed earlier flush is seen here.
    if (d->file.write(bytes) != bytes.size() || d->file.error() != QFileDevice::NoError)
        d->fail(DeviceIoError);
}

void TextWriter::writeLine(const QString& line)
{
    write(line + QStringLiteral("\r\n"));
}

void TextWriter::close()
{
    if (!d->open)
        return;
    // The buffered tail reaches the disk here: its failure (a full disk, a
    // file-size limit) must drop the file before commit() would rename it,
    // since commit() does not look at a failed flush.
    if (!d->file.flush() || d->file.error() != QFileDevice::NoError)
        d->fail(DeviceIoError);
    if (::fsync(d->file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        d->fail(errno == ENOSPC || errno == EDQUOT ? DiskFull : DeviceIoError);
    d->open = false;
    if (!d->file.commit())
        throw FileSystemError(detail::errorNumberFor(d->file.error()), d->path);
}

bool TextWriter::isOpen() const
{
    return d->open;
}

QString TextWriter::nativePath() const
{
    return d->file.fileName();
}

QStringList readTextLines(const QString& path)
{
    const QString native = toNativePath(path);
    const QFileInfo info(native);
    if (!info.exists())
        throw FileSystemError(QFileInfo(info.absolutePath()).isDir() ? FileNotFound : PathNotFound,
                              path);
    if (info.isDir())
        throw FileSystemError(PathFileAccessError, path);
    QFile file(native);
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
