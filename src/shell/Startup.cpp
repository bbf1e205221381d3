#include "shell/Startup.h"

#include "library/SuiteLookups.h"
#include "library/TextHelpers.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Variant.h"
#include "shell/LocationStore.h"

#include <cstdio>

namespace shell {
namespace {

const QString crlf = QStringLiteral("\r\n");

// Whether the file is there, by the directory look-up: a look-up that fails
// (a drive that is not there, a folder that cannot be read, a refused name)
// is an error of the load, not a missing file.
bool fileIsThere(const QString& path)
{
    return !files::Dir(path).isEmpty();
}

void showLoadError(int number, const QString& description)
{
    vb::MsgBox(QStringLiteral("Error Loading QOX.") + crlf + crlf +
                   QStringLiteral("Error Number: ") + vb::Str(vb::Variant(number)) + crlf +
                   QStringLiteral("Error Description: ") + description,
               vb::vbInformation + vb::vbOKOnly, QStringLiteral("Error Loading QOX"));
}

} // namespace

QString versionText()
{
    return QStringLiteral("Version 1.5.8");
}

QString QoxStartup::userDatabasePath()
{
    return QStringLiteral("C:\\ZULUSER\\ZULUSER.MDB");
}

QoxStartup::QoxStartup(std::function<void()> unloadSplash) : m_unloadSplash(std::move(unloadSplash))
{
}

void QoxStartup::UnloadSplash()
{
    if (m_unloadSplash)
        m_unloadSplash();
    bolSplashGone = true;
}

StartupOutcome QoxStartup::run()
{
    bolSplashGone = false;
    strStartupMsg.clear();
    try {
        return runChecks();
    } catch (const vb::RuntimeError& e) {
        UnloadSplash();
        showLoadError(e.number(), e.description());
    } catch (const files::FileSystemError& e) {
        UnloadSplash();
        showLoadError(e.number(), e.description());
    }
    return StartupOutcome::ShowMainWindow;
}

QString sampleFolderHint()
{
    return QStringLiteral(
        "The program starts in the folder that holds its location databases (QOXPATH.MDB,\n"
        "QOXDOCPATH.MDB, DBPATHS.MDB); this one has not all of them.\n"
        "To try the program on the sample folder, run ./run.sh in the source folder: it builds\n"
        "the sample folder (sample/) and starts the program there. To make one elsewhere, run\n"
        "build/tools/tavrilo-sample <folder>, then start the program in <folder> with\n"
        "ORVANTA_DRIVE_C=<folder>/drive_c.\n");
}

StartupOutcome QoxStartup::runChecks()
{
    // All three are tested before anything is reported.
    const QString currentFolder = files::CurDir();
    // A folder on no drive is shown as the disk path: its names join with "/".
    const QString separator = currentFolder.contains(u'\\') || !currentFolder.contains(u'/')
                                  ? QStringLiteral("\\")
                                  : QStringLiteral("/");
    for (const QString& name : {QStringLiteral("QOXPATH.MDB"), QStringLiteral("QOXDOCPATH.MDB"),
                                QStringLiteral("DBPATHS.MDB")}) {
        if (!fileIsThere(name))
            strStartupMsg += QStringLiteral("The database file ") + currentFolder + separator +
                             name + QStringLiteral(" is missing.") + crlf;
    }
    if (!vqIsBlank(strStartupMsg)) {
        UnloadSplash();
        // Said before the message box, which waits for the user.
        if (terminalNote)
            terminalNote(sampleFolderHint());
        else
            std::fputs(qPrintable(sampleFolderHint()), stderr);
        vb::MsgBox(strStartupMsg, vb::vbCritical + vb::vbOKOnly, QStringLiteral("Startup Error"));
        return StartupOutcome::EndProgram;
    }

    LocationStore data;
    data.open(dataFolderLocation(), QStringLiteral("wksQOXPATH"));
    data.ensureRecord();
    strMAINDATAPATH = data.firstPath();

    if (!vqIsBlank(strMAINDATAPATH) &&
        !fileIsThere(strMAINDATAPATH + QStringLiteral("\\") + QStringLiteral("ZULQOX.MDB"))) {
        UnloadSplash();
        zulCannotFindDatabase(strMAINDATAPATH, QStringLiteral("ZULQOX.MDB"), QStringLiteral(" "));
    }

    // The load opens the documents folder in a second workspace of the same name.
    LocationStore documents;
    documents.open(documentsFolderLocation(), QStringLiteral("wksQOXPATH"));
    documents.ensureRecord();
    strMAINDOCPATH = documents.firstPath();

    if (!fileIsThere(userDatabasePath())) {
        UnloadSplash();
        vb::MsgBox(
            QStringLiteral("This application requires the database file: ZULUSER.MDB.") + crlf +
                QStringLiteral(
                    "The database must be on the local C Drive under the folder: C:\\ZULUSER"),
            vb::vbCritical + vb::vbOKOnly, QStringLiteral("A Required Database is Missing."));
        return StartupOutcome::EndProgram;
    }

    // The location databases are let go as the stores go out of scope.
    data.release();
    documents.release();
    return bolSplashGone ? StartupOutcome::ShowMainWindow : StartupOutcome::WaitForSplashTimer;
}

} // namespace shell
