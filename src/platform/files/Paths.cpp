#include "platform/files/Paths.h"

#include "platform/files/Examine.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/Internal.h"
#include "platform/files/Listing.h"
#include "platform/files/LookupFailures.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <map>
#include <mutex>

namespace files {

namespace {

std::mutex stateMutex;
std::map<char16_t, QString> driveOverrides;
QString fixedCurrentFolder;

bool isDriveLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool hasDrivePrefix(const QString& path)
{
    return path.size() >= 2 && isDriveLetter(path[0]) && path[1] == u':';
}

QString absoluteClean(const QString& folder)
{
    return QDir::cleanPath(QDir(currentFolder()).absoluteFilePath(folder));
}

bool isExistingFolder(const QString& nativePath)
{
    const QFileInfo info(nativePath);
    return info.isDir();
}

// Where a path starts before its own components are added.
struct Start
{
    QChar drive;      // null for a native path
    QStringList base; // components below the root that come from the disk
};

// The current folder split into its drive and the components below the
// drive's folder; a current folder on no drive has a null drive and its
// components below "/".
Start currentStart()
{
    const QString current = currentFolder();
    const QString windows = toWindowsPath(current);
    Start start;
    if (hasDrivePrefix(windows)) {
        start.drive = windows[0];
        start.base = windows.mid(2).split(u'\\', Qt::SkipEmptyParts);
    } else {
        start.base = current.split(u'/', Qt::SkipEmptyParts);
    }
    return start;
}

bool hasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// The disk spelling of `name` inside `folder`: the exact spelling when it
// exists, else the first case-insensitive match, else an empty text. A folder
// that cannot be listed holds no other spelling, except inside a
// LookupFailuresRaise scope, where it raises its error with `path`.
QString findSpelling(const QString& folder, const QString& name, const QString& path)
{
    const detail::Listing listing = detail::listFolder(folder, detail::spellingsOf(name));
    if (listing.error) {
        if (LookupFailuresRaise::active())
            throw FileSystemError(detail::folderErrorNumber(listing.error), path);
        return QString();
    }
    return detail::spellingIn(listing, name);
}

} // namespace

QString driveFolder(QChar letter)
{
    if (!isDriveLetter(letter))
        return QString();
    const QChar upper = letter.toUpper();
    {
        std::lock_guard lock(stateMutex);
        const auto it = driveOverrides.find(upper.unicode());
        if (it != driveOverrides.end())
            return it->second;
    }
    const QString variable = QStringLiteral("ORVANTA_DRIVE_") + upper;
    const QString fromEnvironment = qEnvironmentVariable(variable.toLatin1().constData());
    if (!fromEnvironment.isEmpty())
        return absoluteClean(fromEnvironment);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(data + QStringLiteral("/orvanta/drive_") + upper.toLower());
}

void setDriveFolder(QChar letter, const QString& nativeFolder)
{
    if (!isDriveLetter(letter))
        return;
    const QString folder = nativeFolder.isEmpty() ? QString() : absoluteClean(nativeFolder);
    std::lock_guard lock(stateMutex);
    if (folder.isEmpty())
        driveOverrides.erase(letter.toUpper().unicode());
    else
        driveOverrides[letter.toUpper().unicode()] = folder;
}

void clearDriveFolders()
{
    std::lock_guard lock(stateMutex);
    driveOverrides.clear();
}

QList<QChar> availableDrives()
{
    QList<QChar> drives;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        if (isExistingFolder(driveFolder(QChar(c))))
            drives.append(QChar(c));
    }
    return drives;
}

QString currentFolder()
{
    std::lock_guard lock(stateMutex);
    if (fixedCurrentFolder.isEmpty())
        fixedCurrentFolder = QDir::cleanPath(QDir::currentPath());
    return fixedCurrentFolder;
}

void setCurrentFolder(const QString& nativeFolder)
{
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(nativeFolder));
    std::lock_guard lock(stateMutex);
    fixedCurrentFolder = folder;
}

QString CurDir()
{
    return toWindowsPath(currentFolder());
}

QString toWindowsPath(const QString& nativePath)
{
    const QString path = QDir::cleanPath(nativePath);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QChar bestDrive;
    QString bestRest;
    qsizetype bestLength = -1;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        const QString folder = driveFolder(QChar(c));
        if (!isExistingFolder(folder))
            continue;
        const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
        // Compare both as given and with links resolved: the current folder
        // comes from the system with its links resolved, a drive's folder from
        // a setting that may name a link.
        const std::pair<QString, QString> pairs[] = {{folder, path}, {canonicalFolder, canonical}};
        for (const auto& [root, candidate] : pairs) {
            if (root.isEmpty() || candidate.isEmpty())
                continue;
            const bool inside =
                candidate == root || (candidate.startsWith(root) &&
                                      (root.endsWith(u'/') || candidate[root.size()] == u'/'));
            if (inside && root.size() > bestLength) {
                bestLength = root.size();
                bestDrive = QChar(c);
                bestRest = candidate.mid(root.size());
            }
        }
    }
    if (bestLength < 0)
        return path;
    const QStringList parts = bestRest.split(u'/', Qt::SkipEmptyParts);
    return QString(bestDrive) + QStringLiteral(":\\") + parts.join(u'\\');
}

namespace {

// The disk path for `path`; with `lookUpLast` false its last component is
// left as given, for the caller to look up inside its open folder.
QString resolvePath(const QString& path, bool lookUpLast)
{
    if (path.startsWith(QStringLiteral("\\\\")))
        throw FileSystemError(BadFileName, path); // no network drives here

    Start start;
    QString rest = path;
    if (hasDrivePrefix(path)) {
        const QChar drive = path[0].toUpper();
        rest = path.mid(2);
        if (rest.isEmpty() || !isSeparator(rest[0])) {
            const Start current = currentStart();
            if (current.drive == drive)
                start = current;
        }
        start.drive = drive;
    } else if (path.startsWith(u'\\')) {
        start.drive = currentStart().drive;
        if (start.drive.isNull())
            start.drive = u'C';
    } else if (!path.startsWith(u'/')) {
        start = currentStart();
    }

    QStringList components = start.base;
    qsizetype kept = components.size(); // components of the start still in the path
    rest.replace(u'\\', u'/');
    for (const QString& part : rest.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!components.isEmpty())
                components.removeLast();
            kept = std::min(kept, components.size());
            continue;
        }
        if (detail::hasRefusedCharacter(part) || hasWildcard(part))
            throw FileSystemError(BadFileName, path);
        components.append(part);
    }

    QString disk;
    if (start.drive.isNull()) {
        disk = QStringLiteral("/");
    } else {
        disk = driveFolder(start.drive);
        if (!isExistingFolder(disk))
            throw FileSystemError(DeviceUnavailable, path);
    }

    // The start's own components are already spelled as on disk; look up the
    // given ones, until one is found under no spelling.
    bool looking = true;
    const qsizetype lookUpTo = lookUpLast ? components.size() : components.size() - 1;
    for (qsizetype i = 0; i < components.size(); ++i) {
        QString name = components[i];
        const QString exact = disk.endsWith(u'/') ? disk + name : disk + u'/' + name;
        if (i >= kept && i < lookUpTo && looking && !QFileInfo::exists(exact)) {
            const QString found = findSpelling(disk, name, path);
            if (found.isEmpty())
                looking = false;
            else
                name = found;
        }
        disk = disk.endsWith(u'/') ? disk + name : disk + u'/' + name;
    }
    return QDir::cleanPath(disk);
}

} // namespace

QString toNativePath(const QString& path)
{
    return resolvePath(path, true);
}

QString detail::toNativePathKeepingName(const QString& path)
{
    return resolvePath(path, false);
}

} // namespace files
