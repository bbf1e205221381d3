#include "platform/files/FileSystem.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/Internal.h"
#include "platform/files/LookupFailures.h"
#include "platform/files/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace files {

namespace {

// A pattern cut into the folder it looks in (on disk) and its last component.
struct Split
{
    QString folder;    // disk path of the folder
    QString name;      // last component, wildcards allowed; "" for every name
    bool dots = false; // the last component was "." or "..": `folder` is the folder it names
};

Split splitPattern(const QString& pattern)
{
    const qsizetype separator = std::max(pattern.lastIndexOf(u'\\'), pattern.lastIndexOf(u'/'));
    QString folder;
    Split split;
    if (separator >= 0) {
        folder = pattern.left(separator + 1);
        split.name = pattern.mid(separator + 1);
    } else if (pattern.size() >= 2 && pattern[1] == u':' && pattern[0].isLetter() &&
               pattern[0].unicode() < 0x80) {
        folder = pattern.left(2);
        split.name = pattern.mid(2);
    } else {
        split.name = pattern;
    }
    if (split.name == QLatin1String(".") || split.name == QLatin1String("..")) {
        split.dots = true;
        split.folder = toNativePath(pattern);
        return split;
    }
    if (detail::hasRefusedCharacter(split.name))
        throw FileSystemError(BadFileName, pattern);
    split.folder = toNativePath(folder);
    return split;
}

QString join(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool isRoot(const QString& nativeFolder)
{
    return nativeFolder == QLatin1String("/") ||
           toWindowsPath(nativeFolder).endsWith(QLatin1String(":\\"));
}

// Windows wildcard matching on case-folded texts: * is any run, ? one character.
bool wildcardMatch(QStringView pattern, QStringView name)
{
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

void sortCaseInsensitive(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

// The entries of a folder that match `folded` (a case-folded wildcard
// pattern). A folder that is not there lists as empty when `missingIsEmpty`
// and no LookupFailuresRaise scope is open; otherwise it throws 76, and one
// that cannot be read throws 75.
QList<detail::Entry> readFolder(const QString& nativeFolder, const QString& folded,
                                const QString& pattern, bool missingIsEmpty)
{
    const detail::Listing listing = detail::listFolder(nativeFolder, [&](const QString& name) {
        return wildcardMatch(folded, name.toCaseFolded());
    });
    if (listing.error == 0)
        return listing.entries;
    const int number = detail::folderErrorNumber(listing.error);
    if (number == PathNotFound && missingIsEmpty && !LookupFailuresRaise::active())
        return {};
    throw FileSystemError(number, pattern);
}

// The answer of an examination. A folder that could not be listed for another
// spelling holds none, except inside a LookupFailuresRaise scope.
DiskName describe(const detail::Examined& name)
{
    DiskName out{DiskName::CannotTell, name.nativePath};
    if (name.found()) {
        const mode_t mode = name.info.st_mode;
        out.answer = S_ISREG(mode)   ? DiskName::File
                     : S_ISDIR(mode) ? DiskName::Folder
                                     : DiskName::OtherKind;
    } else if (name.noSuchName() || (name.folderError == 0 && name.listingError != 0 &&
                                     !LookupFailuresRaise::active())) {
        out.answer = DiskName::NoSuchName;
    } else if (detail::folderErrorNumber(name.failure()) == PathNotFound) {
        out.answer = DiskName::FolderNotThere;
    }
    return out;
}

// The error a look-up raises inside a LookupFailuresRaise scope for a name it
// could not examine: 76 for a folder not there, else 75.
int lookupErrorNumber(DiskName::Answer answer)
{
    return answer == DiskName::FolderNotThere ? PathNotFound : PathFileAccessError;
}

// Whether the folder a look-up reads is there, `nativeFolder` then in the
// spelling found; a folder that is not (or cannot be examined) raises inside
// a LookupFailuresRaise scope.
bool lookupFolderThere(QString& nativeFolder, const QString& pattern)
{
    const DiskName folder = describe(detail::examine(nativeFolder));
    const DiskName::Answer answer = folder.answer;
    if (answer == DiskName::Folder) {
        nativeFolder = folder.nativePath;
        return true;
    }
    if (LookupFailuresRaise::active())
        throw FileSystemError(answer == DiskName::CannotTell ? PathFileAccessError : PathNotFound,
                              pattern);
    return false;
}

// Whether `path` names an existing file (`folder` false) or folder. Outside a
// LookupFailuresRaise scope every failure answers false; inside one, false is
// said only of a name the open folder does not hold.
bool exists(const QString& path, bool folder)
{
    DiskName::Answer answer = DiskName::CannotTell;
    try {
        answer = lookUpDiskName(path).answer;
    } catch (const FileSystemError&) {
        if (LookupFailuresRaise::active())
            throw;
        return false;
    }
    switch (answer) {
    case DiskName::File:
        return !folder;
    case DiskName::Folder:
        return folder;
    case DiskName::OtherKind:
    case DiskName::NoSuchName:
        return false;
    case DiskName::FolderNotThere:
    case DiskName::CannotTell:
        if (LookupFailuresRaise::active())
            throw FileSystemError(lookupErrorNumber(answer), path);
        return false;
    }
    return false;
}

enum class Want { Files, FilesAndFolders, Folders };

QStringList matching(const Split& split, const QString& pattern, Want want,
                     bool missingIsEmpty = true)
{
    const QString folded =
        (split.name.isEmpty() || split.name == QLatin1String("*.*") ? QStringLiteral("*")
                                                                    : split.name)
            .toCaseFolded();
    QStringList found;
    for (const detail::Entry& entry : readFolder(split.folder, folded, pattern, missingIsEmpty)) {
        // A name the disk cannot tell about is no "not there" to a run: it
        // may well be a file.
        if (entry.kind == detail::Kind::Unknown && LookupFailuresRaise::active())
            throw FileSystemError(PathFileAccessError, pattern);
        if ((entry.kind == detail::Kind::File && want != Want::Folders) ||
            (entry.kind == detail::Kind::Folder && want != Want::Files))
            found.append(entry.name);
    }
    sortCaseInsensitive(found);
    // An exact spelling comes before its case variants.
    const qsizetype exact = found.indexOf(split.name);
    if (exact > 0)
        found.move(exact, 0);
    return found;
}

} // namespace

detail::Examined detail::examinePath(const QString& path)
{
    return examine(toNativePathKeepingName(path));
}

int detail::notFoundNumber(const Examined& name)
{
    switch (describe(name).answer) {
    case DiskName::NoSuchName:
        return FileNotFound;
    case DiskName::FolderNotThere:
        return PathNotFound;
    default:
        return PathFileAccessError;
    }
}

DiskName lookUpDiskName(const QString& path)
{
    return describe(detail::examinePath(path));
}

QStringList DirList(const QString& pattern, int attributes)
{
    const bool folders = (attributes & vbDirectory) != 0;
    Split split = splitPattern(pattern);
    if (split.dots)
        return folders && lookupFolderThere(split.folder, pattern) ? QStringList{split.name}
                                                                   : QStringList{};
    if (!lookupFolderThere(split.folder, pattern))
        return {};
    QStringList found = matching(split, pattern, folders ? Want::FilesAndFolders : Want::Files);
    if (folders && !isRoot(split.folder)) {
        const QString folded =
            split.name.isEmpty() ? QStringLiteral("*") : split.name.toCaseFolded();
        if (wildcardMatch(folded, u".."))
            found.prepend(QStringLiteral(".."));
        if (wildcardMatch(folded, u"."))
            found.prepend(QStringLiteral("."));
    }
    return found;
}

QString Dir(const QString& pattern, int attributes)
{
    const QStringList found = DirList(pattern, attributes);
    return found.isEmpty() ? QString() : found.first();
}

QStringList folderNames(const QString& folder)
{
    const QString native = toNativePath(folder);
    if (!QFileInfo(native).isDir())
        throw FileSystemError(PathNotFound, folder);
    Split split;
    split.folder = native;
    return matching(split, folder, Want::Folders, false);
}

bool fileExists(const QString& path)
{
    return exists(path, false);
}

bool folderExists(const QString& path)
{
    return exists(path, true);
}

void FileCopy(const QString& source, const QString& destination)
{
    const detail::Examined found = detail::examinePath(source);
    const QString to = toNativePath(destination);

    if (!found.found())
        throw FileSystemError(detail::notFoundNumber(found), source);
    const QString& from = found.nativePath;
    const struct stat& sourceStat = found.info;
    if (!S_ISREG(sourceStat.st_mode))
        throw FileSystemError(PathFileAccessError, source);
    if (!QFileInfo(QFileInfo(to).absolutePath()).isDir())
        throw FileSystemError(PathNotFound, destination);
    struct stat targetStat
    {
    };
    if (::stat(QFile::encodeName(to).constData(), &targetStat) == 0) {
        if (S_ISDIR(targetStat.st_mode))
            throw FileSystemError(PathFileAccessError, destination);
        if (targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino)
            return; // a file copied onto itself is already what it should be
        if (detail::isReadOnlyFile(to))
            throw FileSystemError(PathFileAccessError, destination);
    }

    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw FileSystemError(PathFileAccessError, source);
    detail::SaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        throw FileSystemError(PathFileAccessError, destination);
    // A full disk is a full disk (61) wherever it shows: at a write or at the
    // commit's flush and sync, as for the text writer.
    const auto writeFailure = [&](bool full) {
        return FileSystemError(full ? DiskFull
                               : out.error() == QFileDevice::NoError
                                   ? DeviceIoError
                                   : detail::errorNumberFor(out.error()),
                               destination);
    };
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            throw FileSystemError(DeviceIoError, source);
        if (got == 0)
            break;
        if (out.write(buffer, got) != got)
            throw writeFailure(out.diskFull());
    }
    errno = 0;
    if (!out.commit())
        throw writeFailure(out.diskFull() || detail::isDiskFull(errno));

    const struct timespec times[2] = {{0, UTIME_OMIT}, sourceStat.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0);
}

void Kill(const QString& pattern)
{
    const Split split = splitPattern(pattern);
    // A bare folder ("C:\DATA\") names no file: it must not empty the folder.
    if (split.dots || split.name.isEmpty())
        throw FileSystemError(FileNotFound, pattern);
    if (!QFileInfo(split.folder).isDir())
        throw FileSystemError(PathNotFound, pattern);
    const QStringList found = matching(split, pattern, Want::Files, false);
    if (found.isEmpty())
        throw FileSystemError(FileNotFound, pattern);
    for (const QString& name : found) {
        if (!QFile::remove(join(split.folder, name)))
            throw FileSystemError(PathFileAccessError, pattern);
    }
}

QDateTime FileDateTime(const QString& path)
{
    const detail::Examined found = detail::examinePath(path);
    if (!found.found())
        throw FileSystemError(detail::notFoundNumber(found), path);
    const struct timespec& changed = found.info.st_mtim;
    return QDateTime::fromMSecsSinceEpoch(qint64(changed.tv_sec) * 1000 +
                                          changed.tv_nsec / 1000000);
}

} // namespace files
