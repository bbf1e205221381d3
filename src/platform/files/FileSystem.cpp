#include "platform/files/FileSystem.h"

#include "platform/files/Examine.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/HeldFolder.h"
#include "platform/files/Internal.h"
#include "platform/files/Listing.h"
#include "platform/files/LookupFailures.h"
#include "platform/files/Paths.h"
#include "platform/files/Staging.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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
QList<detail::Entry> readFolder(const QString& nativeFolder, const HeldFolder* held,
                                const QString& folded, const QString& pattern, bool missingIsEmpty)
{
    const auto matches = [&](const QString& name) {
        return wildcardMatch(folded, name.toCaseFolded());
    };
    const detail::Listing listing = held ? detail::listFolder(held->fd(), held->path(), matches)
                                         : detail::listFolder(nativeFolder, matches);
    if (listing.error == 0)
        return listing.entries;
    const int number = detail::folderErrorNumber(listing.error);
    if (number == PathNotFound && missingIsEmpty && !LookupFailuresRaise::active())
        return {};
    throw FileSystemError(number, pattern);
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
    const DiskName folder = detail::describe(detail::examine(nativeFolder));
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

// The names in the folder (read through `held` when given) that match the
// pattern's last component.
QStringList matching(const Split& split, const QString& pattern, Want want,
                     bool missingIsEmpty = true, const HeldFolder* held = nullptr)
{
    const QString folded =
        (split.name.isEmpty() || split.name == QLatin1String("*.*") ? QStringLiteral("*")
                                                                    : split.name)
            .toCaseFolded();
    QStringList found;
    for (const detail::Entry& entry :
         readFolder(split.folder, held, folded, pattern, missingIsEmpty)) {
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
    const detail::OpenedToRead from = detail::openToRead(source);
    const QString to = detail::toNativePathKeepingName(destination);

    if (!from.name.found())
        throw FileSystemError(detail::notFoundNumber(from.name), source);
    const struct stat& sourceStat = from.name.info;
    if (!S_ISREG(sourceStat.st_mode) || !from.handle.isOpen())
        throw FileSystemError(PathFileAccessError, source);
    // Written beside the target and put in place over it as the text writer
    // does, every step inside one held handle of the target's folder.
    detail::StagedFile out(destination, to);
    if (out.targetExists() && out.targetInfo().st_dev == sourceStat.st_dev &&
        out.targetInfo().st_ino == sourceStat.st_ino)
        return; // a file copied onto itself is already what it should be
    out.refuseReadOnly();
    out.begin();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from.handle.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileSystemError(DeviceIoError, source);
        if (got == 0)
            break;
        out.write(QByteArrayView(buffer, got));
    }
    out.finish(&sourceStat.st_mtim);
    out.putInPlace();
    out.keep();
}

void Kill(const QString& pattern)
{
    const Split split = splitPattern(pattern);
    // A bare folder ("C:\DATA\") names no file: it must not empty the folder.
    if (split.dots || split.name.isEmpty())
        throw FileSystemError(FileNotFound, pattern);
    // Listed and removed inside one open handle of the folder.
    const HeldFolder folder(split.folder, testing::FolderStep::Acting);
    if (!folder.isOpen())
        throw FileSystemError(detail::folderErrorNumber(folder.error()), pattern);
    const QStringList found = matching(split, pattern, Want::Files, false, &folder);
    if (found.isEmpty())
        throw FileSystemError(FileNotFound, pattern);
    for (const QString& name : found) {
        if (folder.remove(name) != 0)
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
