/*
 * Maps the error-sound list's names to wave files in a ZULMedia folder under the current folder.
 * It installs the chosen one there as ErrorSound.wav, or removes that file for the first entry.
 * File-system errors from the install come back as runtime errors.
 */
#include "sitesettings/ErrorSound.h"

#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"
#include "platform/vb/Variant.h"

namespace sitesettings {

namespace {

QString mediaFolder()
{
    QString folder = files::CurDir();
    // At a drive's root the current folder already ends in "\".
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QStringLiteral("\\ZULMedia\\");
}

} // namespace

QStringList errorSoundNames()
{
    // The names are padded to twelve characters, and a stored value must match one of them
    // exactly, padding included.
    return {QStringLiteral("(none)      "), QStringLiteral("Windows Ding"),
            QStringLiteral("Error Voice "), QStringLiteral("Iyiyi       "),
            QStringLiteral("UhOh        "), QStringLiteral("Umakimistaki")};
}

QString errorSoundListText(const QString& stored)
{
    // Any stored value not in the list is shown as "(none)".
    return errorSoundNames().contains(stored) ? stored : QStringLiteral("(none)");
}

QString errorSoundFile(const QString& name)
{
    // The files are indexed by the names' rows; row 0 is empty, so the first entry maps to no
    // file.
    static const QStringList files{QString(),
                                   QStringLiteral("ding.wav"),
                                   QStringLiteral("Error.wav"),
                                   QStringLiteral("Iyiyi.wav"),
                                   QStringLiteral("UhOh.wav"),
                                   QStringLiteral("Umakimistaki.wav")};
    const int row = errorSoundNames().indexOf(name);
    // An unknown name gives row -1 and an empty file, the same as the first entry.
    return row < 0 ? QString() : files.at(row);
}

QString errorSoundSourcePath(const QString& file)
{
    return mediaFolder() + file;
}

static void installSound(const QString& name)
{
    const QString installed = mediaFolder() + QStringLiteral("ErrorSound.wav");
    const QString file = errorSoundFile(name);
    // No file means the installed sound is deleted if it is present.
    if (file.isEmpty()) {
        if (files::fileExists(installed))
            files::Kill(installed);
        return;
    }
    const QString source = errorSoundSourcePath(file);
    if (!files::fileExists(source))
        throw vb::RuntimeError(53, QStringLiteral("File not found: ") + source);
    // The copy is written beside the target and renamed over it, so a failed
    // copy leaves the sound installed before.
    files::FileCopy(source, installed);
}

void installErrorSound(const QString& name)
{
    try {
        installSound(name);
    } catch (const files::FileSystemError& e) {
        // The error number is kept, and the failing path is appended to the description.
        throw vb::RuntimeError(e.number(), e.description() + QStringLiteral(": ") + e.path());
    }
}

} // namespace sitesettings
