/*
 * Examines a name inside an open handle of its folder and turns the result into a DiskName answer
 * or a run-time error number. examine first stats the name in the spelling given and, only when
 * that gives ENOENT, lists the same open folder for another spelling and stats that one instead.
 * describe and notFoundNumber read the Examined fields in a fixed precedence: folder error, then
 * listing error, then the stat error. openToRead runs the same examination and, for a regular
 * file, opens it through the same held folder.
 */
#include "platform/files/Examine.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/HeldFolder.h"
#include "platform/files/Listing.h"
#include "platform/files/LookupFailures.h"
#include "platform/files/Seams.h"

namespace files {

namespace detail {

Examined examine(const HeldFolder& folder, const QString& name)
{
    Examined result;
    // "." names the held folder itself, so its own path is used here and examineName keeps that
    // path rather than calling pathOf.
    result.nativePath = name == QLatin1String(".") ? folder.path() : folder.pathOf(name);
    result.name = name;
    const auto examineName = [&](const QString& spelling) {
        if (spelling != QLatin1String(".")) {
            result.nativePath = folder.pathOf(spelling);
            result.name = spelling;
        }
        // A nonzero examineFaultFor result is taken as the error, stat is not called and info is
        // left empty.
        if (const int fault = examineFaultFor(result.nativePath)) {
            result.error = fault;
            result.info = {};
        } else {
            result.error = folder.stat(spelling, result.info);
        }
    };
    examineName(name);
    // Only ENOENT leads to the second look; ENOTDIR or any other stat error is final.
    if (result.error == ENOENT && name != QLatin1String(".")) {
        // Another spelling, read from this same open folder.
        const Listing listing = listFolder(folder.fd(), folder.path(), spellingsOf(name));
        const QString spelling = spellingIn(listing, name);
        if (listing.error)
            result.listingError = listing.error;
        else if (!spelling.isEmpty() && spelling != name)
            examineName(spelling); // else not there, or a link to nothing
    }
    return result;
}

Examined examine(const QString& nativePath)
{
    const FolderAndName parts = splitNativePath(nativePath);
    const HeldFolder folder(parts.folder);
    if (!folder.isOpen()) {
        Examined result;
        result.nativePath = nativePath;
        result.name = parts.name;
        result.folderError = folder.error();
        return result;
    }
    return examine(folder, parts.name);
}

Examined examinePath(const QString& path)
{
    return examine(toNativePathKeepingName(path));
}

OpenedToRead openToRead(const QString& path)
{
    OpenedToRead result;
    const FolderAndName parts = splitNativePath(toNativePathKeepingName(path));
    const HeldFolder folder(parts.folder);
    if (!folder.isOpen()) {
        result.name.nativePath = folder.pathOf(parts.name);
        result.name.name = parts.name;
        result.name.folderError = folder.error();
        return result;
    }
    result.name = examine(folder, parts.name);
    if (!result.name.found() || !S_ISREG(result.name.info.st_mode))
        return result;
    result.handle = folder.openFile(result.name.name);
    // fstat refreshes info from the open handle, so it describes the file actually opened; an
    // errno of 0 after a failure is reported as EIO.
    if (!result.handle.isOpen() || ::fstat(result.handle.get(), &result.name.info) != 0) {
        result.openError = errno ? errno : EIO;
        result.handle.reset();
    }
    return result;
}

DiskName describe(const Examined& name)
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
    } else if (folderErrorNumber(name.failure()) == PathNotFound) {
        out.answer = DiskName::FolderNotThere;
    }
    return out;
}

int notFoundNumber(const Examined& name)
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

} // namespace detail

DiskName lookUpDiskName(const QString& path)
{
    return detail::describe(detail::examinePath(path));
}

DiskName lookUpDiskNameIn(const HeldFolder& folder, const QString& name)
{
    return detail::describe(detail::examine(folder, name));
}

} // namespace files
