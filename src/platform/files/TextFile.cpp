#include "platform/files/TextFile.h"

#include "platform/files/Examine.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/Listing.h"
#include "platform/files/Paths.h"
#include "platform/files/Staging.h"
#include "platform/files/Windows1252.h"

#include <QFile>
#include <sys/stat.h>

namespace files {

struct TextWriter::Impl
{
    Impl(const QString& path, const QString& nativeTarget) : file(path, nativeTarget) {}
    detail::StagedFile file;
};

TextWriter::TextWriter(const QString& path)
{
    d = std::make_unique<Impl>(path, detail::toNativePathKeepingName(path));
    d->file.refuseReadOnly();
    d->file.begin();
}

TextWriter::~TextWriter() = default;

void TextWriter::write(const QString& text)
{
    if (!d->file.isOpen())
        throw FileSystemError(BadFileName, d->file.path());
    d->file.write(toWindows1252(text));
}

void TextWriter::writeLine(const QString& line)
{
    write(line + QStringLiteral("\r\n"));
}

void TextWriter::close()
{
    if (!d->file.isOpen())
        return;
    finish();
    putInPlace();
    keep();
}

void TextWriter::finish()
{
    d->file.finish();
}

void TextWriter::putInPlace()
{
    d->file.putInPlace();
}

void TextWriter::keep()
{
    d->file.keep();
}

void TextWriter::restore()
{
    d->file.restore();
}

void TextWriter::removeLeftovers(const QString& path)
{
    FolderAndName target;
    try {
        target = splitNativePath(toNativePath(path));
    } catch (const FileSystemError&) {
        return; // a name or drive no writer could use: it left nothing; its open will say why
    }
    // Listed and removed inside one open handle of the folder. A folder that
    // cannot be opened or read lists nothing: its leftovers stay, harmless.
    const HeldFolder folder(target.folder, testing::FolderStep::Acting);
    if (!folder.isOpen())
        return;
    for (const detail::Entry& entry : detail::listFolder(folder.fd(), folder.path()).entries) {
        if (!detail::isWriterFileOf(target.name, entry.name))
            continue;
        struct stat fileStat
        {
        };
        // A leftover that cannot be removed stays until a later run removes
        // it: no writer ever takes a name that a file has.
        if (folder.stat(entry.name, fileStat, false) == 0 && S_ISREG(fileStat.st_mode))
            (void)folder.remove(entry.name);
    }
}

bool TextWriter::isOpen() const
{
    return d->file.isOpen();
}

QString TextWriter::nativePath() const
{
    return d->file.nativeTarget();
}

QStringList readTextLines(const QString& path)
{
    const detail::OpenedToRead opened = detail::openToRead(path);
    if (!opened.name.found())
        throw FileSystemError(detail::notFoundNumber(opened.name), path);
    if (!opened.handle.isOpen())
        throw FileSystemError(PathFileAccessError, path);
    QFile file;
    if (!file.open(opened.handle.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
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
