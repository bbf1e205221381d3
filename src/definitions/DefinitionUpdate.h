#pragma once
// The definition update's run and its log, apart from its window: for every
// tagged job site, each row of DATABASES (ZULDEF.mdb) is judged (optional,
// once only, where its file lives, missing or there) and handed to the update
// of one database (DefinitionComparison: the target against its wanted
// definition; FieldRebuild: a field's type or size change), which receives
// the run's UpdateState and nothing else of the run. Every event goes into
// ACTIVITYLOG through AddActivityLog. After the job sites the user access
// items can be copied to the network database (NetworkLists).
//
// The window (frmDBUDDU) holds the controls; it hands the run what the run
// asks of it through RunHost: progress texts, the log rows to show, the yield
// to the message loop, the error question, and the close of the window.
//
//     DefinitionUpdate run(host);
//     run.strMODULEID = "M";  run.bolDeveloper = developerMachine();
//     run.openDefinitions();         // wksDEF, ZULDEF.mdb and ACTIVITYLOG (errors to the caller)
//     run.tags.toggle(site);
//     run.ProcessTaggedItems();      // returns when the run has ended
//
// Errors: each step traps its own (UpdateState::step), asks "Continue
// Processing?" through the host with the window's name and the step's name,
// and the answer becomes the run flag. A No ends the run at once (nothing more is changed) and asks
// the host to close the window; the window closes after the run has returned. Any trapped error
// marks the database being processed incomplete. The library's look-ups (vqSeek, vqInbounds,
// vqNullCheck) raise their errors to the step for the whole run, so a failed read of the wanted
// definition never reads as "nothing wanted"; while the run yields or the user answers a box, they
// trap as the user's other windows expect.

#include "definitions/TagList.h"
#include "definitions/UpdateState.h"
#include "platform/dao/Dao.h"

#include <QString>

namespace definitions {

// The path codes of DATABASES with a location database.
struct LocationCode
{
    QString code;      // "QOXPATH"
    QString procedure; // "CheckQOXPATH"
    QString database;  // "QOXPATH.mdb"
    QString table;     // "QOXPATH"
    QString workspace; // "wksQOXPATH"
    QString target;    // "ZULQOX.mdb"
    QString emptyText; // "QOXPATH Database is Empty."
};
const LocationCode* locationCode(const QString& pathCode);

// The developer's machine: the project file named by the setting
// ORVANTA_DEVELOPER_PROJECT (a path in Windows form) exists. Without the
// setting no machine is the developer's.
bool developerMachine();

// The folder of the "ZULUSER" databases: strUSERPATH, or when it is blank the
// per-workstation user database's folder.
QString userFolder(const QString& strUSERPATH);

// The run's state is a private base: the run's own steps reach its
// operations by their names, the parts receive it as an UpdateState, and
// nobody else changes it (state() shows it as it stands).
class DefinitionUpdate : private UpdateState
{
public:
    explicit DefinitionUpdate(RunHost& host);
    ~DefinitionUpdate();
    DefinitionUpdate(const DefinitionUpdate&) = delete;
    DefinitionUpdate& operator=(const DefinitionUpdate&) = delete;

    // ---- inputs (set before the run) --------------------------------------
    QString strMODULEID;
    QString strUSERPATH;
    bool bolDeveloper = false;
    TagList tags;

    // The definitions database in the workspace "wksDEF", by its bare name, and
    // the window's ACTIVITYLOG recordset on it. Errors go to the caller.
    void openDefinitions();
    void closeDefinitions();
    bool definitionsOpen() const { return !m_zuldef.isNothing(); }
    dao::Recordset& activityLog() { return UpdateState::activityLog(); }

    // ---- the run ----------------------------------------------------------
    void ProcessTaggedItems();
    // Cancel: the run stops at its next test of the run flag.
    void cancel() { cancelRun(); }
    bool running() const { return m_inRun; }
    bool started() const { return m_started; }
    // The flags and texts of the run, as they stand.
    const UpdateState& state() const { return *this; }

private:
    void runJobSite(int slot, dao::Recordset& databases);
    void processRow(dao::Recordset& databases);
    // False when an error of the check was asked about (the row has no target).
    bool CheckLocation(const LocationCode& location);
    void UpdateDatabaseDefinition();
    // The result row of a database left as it was after an error.
    void logIncomplete();
    void endRun(dao::Recordset& databases);

    RunHost& m_host; // the window, which the state speaks to as well
    dao::Workspace m_wksDEF;
    dao::Database m_zuldef;
    bool m_inRun = false;
    bool m_started = false;
};

} // namespace definitions
