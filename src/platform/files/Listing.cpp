#include "platform/files/Listing.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/Handle.h"
#include "platform/files/Seams.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files::detail {

QStringList Listing::names() const
{
    QStringList out;
    out.reserve(entries.size());
    for (const Entry& entry : entries)
        out.append(entry.name);
    return out;
}

namespace {

// An open directory stream, closed (with the descriptor it took over) when
// its owner goes.
class DirStream
{
public:
    // Takes over `folder`'s descriptor when the stream opens.
    explicit DirStream(Handle& folder) : m_dir(::fdopendir(folder.get()))
    {
        if (m_dir)
            folder.release();
    }
    ~DirStream()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    DirStream(const DirStream&) = delete;
    DirStream& operator=(const DirStream&) = delete;

    DIR* get() const { return m_dir; }

private:
    DIR* m_dir;
};

Kind kindOf(mode_t mode)
{
    return S_ISREG(mode) ? Kind::File : S_ISDIR(mode) ? Kind::Folder : Kind::Other;
}

// The kind of an entry of the folder open as `dirFd`, following links. The
// type the listing itself gives is taken where it is sure (no link, known).
void examineEntry(int dirFd, const char* name, unsigned char type, Entry& entry)
{
    switch (type) {
    case DT_REG:
        entry.kind = Kind::File;
        return;
    case DT_DIR:
        entry.kind = Kind::Folder;
        return;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        entry.kind = Kind::Other;
        return;
    }
    struct stat info
    {
    };
    if (::fstatat(dirFd, name, &info, 0) == 0) {
        entry.kind = kindOf(info.st_mode);
        return;
    }
    const int error = errno ? errno : EIO;
    if (error == ENOENT || error == ENOTDIR) {
        entry.kind = Kind::Missing;
    } else {
        entry.kind = Kind::Unknown;
        entry.error = error;
    }
}

// Lists the folder `relative` names from the folder open as `dirFd` (AT_FDCWD:
// from the current folder, for a whole path), after asking the listing seam
// about `nativeFolder`, the disk path it stands for.
Listing listAt(int dirFd, const char* relative, const QString& nativeFolder, const NameFilter& keep)
{
    Listing result;
    if (const int fault = listFaultFor(nativeFolder)) {
        result.error = fault;
        return result;
    }
    Handle fd(::openat(dirFd, relative, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen()) {
        result.error = errno ? errno : EIO;
        return result;
    }
    const DirStream dir(fd);
    if (!dir.get()) {
        result.error = errno ? errno : EIO;
        return result;
    }
    noteFolderOpened(nativeFolder, testing::FolderStep::Listing);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno) {
                result.error = errno;
                result.entries.clear();
                return result;
            }
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (keep && !keep(name))
            continue;
        Entry found{name};
        examineEntry(::dirfd(dir.get()), entry->d_name, entry->d_type, found);
        result.entries.append(found);
    }
    std::sort(result.entries.begin(), result.entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return result;
}

} // namespace

Listing listFolder(const QString& nativeFolder, const NameFilter& keep)
{
    return listAt(AT_FDCWD, QFile::encodeName(nativeFolder).constData(), nativeFolder, keep);
}

Listing listFolder(int folderFd, const QString& nativeFolder, const NameFilter& keep)
{
    return listAt(folderFd, ".", nativeFolder, keep);
}

NameFilter spellingsOf(const QString& name)
{
    return [name](const QString& entry) { return entry.compare(name, Qt::CaseInsensitive) == 0; };
}

QString spellingIn(const Listing& listing, const QString& name)
{
    for (const Entry& entry : listing.entries) {
        if (entry.name == name)
            return name;
    }
    return listing.entries.isEmpty() ? QString() : listing.entries.first().name;
}

int folderErrorNumber(int error)
{
    return error == ENOENT || error == ENOTDIR ? PathNotFound : PathFileAccessError;
}

} // namespace files::detail
