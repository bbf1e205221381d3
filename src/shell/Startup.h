#pragma once
// The start-up checks of the main window's load, without the window: which
// location databases are there, the data and documents folders they hold, the
// program's own database in the data folder and the per-workstation user
// database, each with its message, in the order the program has always used.

#include <QString>
#include <functional>

namespace shell {

// The version text shown on the splash and in the About box.
QString versionText();

// What the terminal is told, beside the start-up message, when the folder the
// program starts in has no location databases: how to get the sample folder.
QString sampleFolderHint();

enum class StartupOutcome {
    EndProgram,        // a required database is missing: the program ends
    ShowMainWindow,    // the load removed the splash: show the main window now
    WaitForSplashTimer // the splash is up: the timer shows the main window
};

class QoxStartup
{
public:
    // unloadSplash hides and unloads the splash and stops the splash timer.
    explicit QoxStartup(std::function<void()> unloadSplash);

    // Runs the checks after the splash has been shown. Every message goes
    // through vb::MsgBox.
    StartupOutcome run();

    QString strMAINDATAPATH;
    QString strMAINDOCPATH;
    QString strStartupMsg;
    bool bolSplashGone = false;

    // Where the note for the terminal goes when the location databases are
    // missing (standard error unless replaced).
    std::function<void(const QString&)> terminalNote;

    // The fixed place of the per-workstation user database.
    static QString userDatabasePath();

private:
    void UnloadSplash();
    StartupOutcome runChecks();

    std::function<void()> m_unloadSplash;
};

} // namespace shell
