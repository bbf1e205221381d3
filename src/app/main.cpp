#include "platform/files/Paths.h"
#include "platform/forms/LastResort.h"
#include "platform/forms/QtPrompter.h"
#include "platform/forms/Services.h"
#include "platform/forms/SharedWindows.h"
#include "platform/vb/Interaction.h"
#include "shell/ProductInfo.h"
#include "shell/frmQOXMAIN.h"
#include "shell/frmQOXSplash.h"
#include "sitesettings/SharedWindows.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    // The folder the program starts in is its current folder for the run.
    files::currentFolder();
    const auto runtimeFolder = forms::providePrivateRuntimeFolder();
    // An exception that reaches the event loop is shown and the program goes on.
    forms::Application app(argc, argv);
    // The shared windows go before the application object does.
    forms::SharedWindowOwner sharedWindows;
    QApplication::setApplicationName(shell::programTitle());
    vb::setAppTitle(shell::programTitle());
    // Every window of the program shows its icon, the dialogs included.
    QApplication::setWindowIcon(QIcon(tavriloPicture(32, 32)));
    forms::installQtRuntime();
    // The program ends when the main window closes or File, Exit is chosen, not
    // when a message box shown before the main window goes away.
    QApplication::setQuitOnLastWindowClosed(false);

    // One of the family's shared windows, standing alone for a job-site folder.
    QString usage;
    if (const auto shared =
            sitesettings::sharedWindowRequest(QApplication::arguments().mid(1), &usage)) {
        if (!usage.isEmpty()) {
            qWarning("%s", qPrintable(usage));
            return 2;
        }
        return sitesettings::runSharedWindow(*shared);
    }

    // The main window is the start-up object: its load runs the start-up
    // checks and either ends the program or leaves the splash timer to show it.
    frmQOXMAIN mainWindow;
    mainWindow.Load();
    if (mainWindow.programEnded())
        return 0;
    return QApplication::exec();
}
