#pragma once
// The EcoSys project of a job site, without a window: where the VOR tool keeps
// its database (VORPATH.mdb of the current folder names the folder of
// VORMAIN.mdb) and the rules of the dialog that chooses a project of PROJECTS
// and a job-site type. The window copies its code box and name label into
// `view` before a rule and shows `view` after it.
//
//     const auto folder = projectDialogFolder();     // says why when there is none
//     if (!folder) { Unload(); return; }
//     ProjectChooser chooser(projects);               // PROJECTS of VORMAIN.mdb
//     const int option = chooser.start(lngPROJTAG, intSITETYPE);
//     chooser.view.code = txtPROJCODE->Text();
//     chooser.leaveCode();                            // looks the typed code up
//     if (chooser.Update()) { ... chooser.tag, chooser.siteType, chooser.chosenCode ... }

#include "platform/dao/Dao.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace sitesettings {

// The first record of VORPATH in VORPATH.mdb of the current folder, read
// through the workspace "wksVORPATH" and closed again.
struct StoredVorPath
{
    bool databaseFound = false; // VORPATH.mdb is there
    bool hasRecord = false;     // the table has a record
    QString path;               // its Path, read null-safely, as stored
};
// Engine errors go to the caller.
StoredVorPath readVorPath();

// The stored folder as a usable location: trimmed, one trailing "\" dropped,
// and only when VORMAIN.mdb is in it; "" otherwise (no VORPATH.mdb, no record,
// a blank folder or one without the database). What the settings form is
// handed when it is opened standing alone.
QString usableVorFolder();

// The folder of VORMAIN.mdb for the project dialog: the stored folder trimmed.
// When VORPATH.mdb is missing or holds no folder, the user is told so (titled
// "Error") and there is none: the dialog closes before it is shown. Engine
// errors go to the caller.
std::optional<QString> projectDialogFolder();

// The project of `projectTag` as the settings form shows it at load. Looked up
// only when the folder is not blank and holds VORMAIN.mdb: none otherwise.
// Found: its PROJCODE and PROJNAME; not found: no code and "No Selection Made".
// The database is opened through "wksVORMAIN" and closed again; engine errors
// go to the caller.
struct ProjectLabels
{
    QString code;
    QString name;
};
std::optional<ProjectLabels> settingsProjectLabels(const QString& vorFolder, qint32 projectTag);

// The job-site types are 1 to siteTypeCount, one option each (type - 1).
inline constexpr int siteTypeCount = 4;

class ProjectChooser
{
public:
    struct View
    {
        QString code; // the code box
        QString name; // the name label
    };

    // `projects`: table PROJECTS of VORMAIN.mdb, table-type; it must outlive
    // the chooser.
    explicit ProjectChooser(dao::Recordset& projects);

    // The load: the project of `projectTag` and the type `siteType` the opener
    // handed. Answers the option to turn on (type - 1), -1 for none; the
    // selection is valid when the project is there and the type is 1 to 4.
    int start(qint32 projectTag, qint16 siteType);

    // The code box loses the focus with view.code: a search key or a blank
    // code changes nothing; a code of PROJECTS becomes the project (valid);
    // any other is said ("Cannot Find Project Code: ") and makes the
    // selection invalid, its name 20 "?".
    void leaveCode();

    // A project chosen in the search (its bookmark in PROJECTS): shown and
    // taken as the tag; the validity waits for the code box to be left.
    void chosen(const QString& bookmark);

    // Option `index` (0 to 3) turned on: the type index + 1 when the project
    // is still there, else the selection becomes invalid.
    void optionChosen(int index);

    // Update: accepted while the selection is valid and the type is 1 to 4,
    // with the chosen project's code and name taken; refused with
    // "Invalid Project Code or Job Site Type" otherwise.
    bool Update();

    bool valid() const { return m_valid; }

    // Called before a message, so the window shows the view it speaks of.
    std::function<void()> showView;

    View view;
    qint32 tag = 0;
    qint16 siteType = 0;
    // After an accepted Update: PROJCODE and PROJNAME of the record of `tag`.
    QString chosenCode;
    QString chosenName;

private:
    bool seekTag();

    dao::Recordset& m_projects;
    bool m_valid = false;
};

} // namespace sitesettings
