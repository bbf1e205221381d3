#pragma once
// The family's shared windows opened standing alone, as a sibling module opens
// them, from the program's command line:
//
//     tavrilo --shared-window settings <job-site folder>
//     tavrilo --shared-window pair <job-site folder> [<user folder>]
//     tavrilo --shared-window addcodes     (the add-cost-codes prompt, empty)
//     tavrilo --shared-window history      (the record update history, empty)
//
// The folders keep their Windows form ("C:\ORVANTA\SITE1") or are native paths.
// The user folder, which holds ZULUSER.mdb, is "C:\ZULUSER" when not given.

#include <QString>
#include <QStringList>
#include <optional>

namespace sitesettings {

struct SharedWindowRequest
{
    QString window;   // "settings", "pair", "addcodes" or "history"
    QString dataPath; // the job-site folder
    QString userPath; // the user database's folder (pair picker)
};

// The option's name.
QString sharedWindowOption();

// The request in the program's arguments (without the program's name), none
// when the option is not there. `error` receives the usage text when the
// option is there but its arguments are not right.
std::optional<SharedWindowRequest> sharedWindowRequest(const QStringList& arguments,
                                                       QString* error);

// Shows the window modally (a running application is needed) and returns the
// program's exit code. The settings form is handed the VOR folder that
// VORPATH.mdb of the current folder keeps, when VORMAIN.mdb is in it. Exit code
// 0 for the settings form and the history; for the pair
// picker 0 after Select, which prints the pair ("<company>|<job>") on standard
// output, and 1 after Cancel; for the add-cost-codes prompt 0 after Add and 1
// after Cancel.
int runSharedWindow(const SharedWindowRequest& request);

} // namespace sitesettings
