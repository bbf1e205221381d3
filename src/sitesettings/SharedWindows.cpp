/*
 * Turns the --shared-window option and the words after it into a request, then opens the named
 * form modally and turns how it closed into an exit code. sharedWindowRequest only parses.
 * runSharedWindow builds one of four forms, hands it the folders from the request and, for the
 * pair picker, prints the chosen pair on standard output. A request whose window matches none of
 * the four names ends with exit code 2.
 */
#include "sitesettings/SharedWindows.h"

#include "library/ErrorMessages.h"
#include "platform/vb/Variant.h"
#include "sitesettings/VorProjects.h"
#include "sitesettings/VorPrompts.h"
#include "sitesettings/frmZULSELCOJOB.h"
#include "sitesettings/frmZULSYS.h"

#include <QTextStream>

namespace sitesettings {

QString sharedWindowOption()
{
    return QStringLiteral("--shared-window");
}

std::optional<SharedWindowRequest> sharedWindowRequest(const QStringList& arguments, QString* error)
{
    // Only the words after the first occurrence of the option count, so the option may follow
    // other arguments, which are ignored.
    const int at = arguments.indexOf(sharedWindowOption());
    if (at < 0)
        return std::nullopt;
    const QStringList rest = arguments.mid(at + 1);
    const QString usage = QStringLiteral("usage: %1 settings <job-site folder>\n"
                                         "       %1 pair <job-site folder> [<user folder>]\n"
                                         "       %1 addcodes\n"
                                         "       %1 history")
                              .arg(sharedWindowOption());
    SharedWindowRequest request;
    // settings takes exactly one folder: "settings D:\SITE1" fits, while "settings D:\SITE1 extra"
    // falls through to the usage text.
    if (rest.size() >= 2 && rest.at(0) == QLatin1String("settings") && rest.size() == 2) {
        request.window = rest.at(0);
        request.dataPath = rest.at(1);
        return request;
    }
    if (rest.size() >= 2 && rest.at(0) == QLatin1String("pair") && rest.size() <= 3) {
        request.window = rest.at(0);
        request.dataPath = rest.at(1);
        request.userPath = rest.size() == 3 ? rest.at(2) : QStringLiteral("C:\\ZULUSER");
        return request;
    }
    if (rest.size() == 1 &&
        (rest.at(0) == QLatin1String("addcodes") || rest.at(0) == QLatin1String("history"))) {
        request.window = rest.at(0);
        return request;
    }
    // When the option is present but its words fit no form, the result is an empty request rather
    // than none, so the caller can tell it from an absent option; runSharedWindow answers its
    // blank window with 2.
    if (error)
        *error = usage;
    return SharedWindowRequest{};
}

int runSharedWindow(const SharedWindowRequest& request)
{
    if (request.window == QLatin1String("settings")) {
        frmZULSYS window;
        window.strDATAPATH = request.dataPath;
        // As a sibling module hands it: the VOR folder this workstation keeps,
        // when it holds the VOR database. Without one the EcoSys frame shows
        // no location and looks no project up.
        try {
            // usableVorFolder reads VORPATH.mdb and may raise an engine error. The error is
            // reported, and the form still opens with strVORPATH left as it was.
            window.strVORPATH = usableVorFolder();
        } catch (const vb::RuntimeError& e) {
            vqErrorMessage(QStringLiteral("runSharedWindow"), QString::number(e.number()),
                           e.description(), false);
        }
        window.Show(forms::vbModal);
        return 0;
    }
    if (request.window == QLatin1String("pair")) {
        frmZULSELCOJOB window;
        window.strDATAPATH = request.dataPath;
        window.strUSERPATH = request.userPath;
        window.strSelJOBNOPair = QString(8, QLatin1Char(' '));
        window.Show(forms::vbModal);
        // A company number still 0 after the modal show counts as no selection. Otherwise, company
        // 3 with job "J0001234" prints the line "3|J0001234".
        if (window.intSelCONOPair == 0)
            return 1;
        QTextStream(stdout) << window.intSelCONOPair << '|' << window.strSelJOBNOPair << '\n';
        return 0;
    }
    if (request.window == QLatin1String("addcodes")) {
        frmVORXREFAddCodes window;
        window.Show(forms::vbModal);
        return window.bolGoForIt ? 0 : 1;
    }
    if (request.window == QLatin1String("history")) {
        frmZULUpdateHistory window;
        window.Show(forms::vbModal);
        return 0;
    }
    // Reached by the empty request of a usage error as well as by any unknown name.
    return 2;
}

} // namespace sitesettings
