#pragma once
// The definition update's run and its log, apart from its window: for every
// tagged job site, each row of DATABASES (ZULDEF.mdb) is judged (optional,
// once only, where its file lives, missing or there) and handed to the update
// of one database (DefinitionComparison: the target against its wanted
// definition; FieldRebuild: a field's type or size change). Every event goes
// into ACTIVITYLOG through AddActivityLog. After the job sites the user
// access items can be copied to the network database (NetworkLists).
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
// Errors: each step traps its own, asks "Continue Processing?" through the host
// with the window's name and the step's name, and the answer becomes the run
// flag. A No ends the run at once (nothing more is changed) and asks the host
// to close the window; the window closes after the run has returned. Any
// trapped error marks the database being processed incomplete. The library's
// look-ups (vqSeek, vqInbounds, vqNullCheck) raise their errors to the step
// for the whole run, so a failed read of the wanted definition never reads as
// "nothing wanted"; while the run yields or the user answers a box, they trap
// as the user's other windows expect.

#include "definitions/TagList.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace definitions {

struct LogRow
{
    QString pathName;
    QString dbName;
    QString tableName;
    QString indexName;
    QString fieldName;
    QString action;
    bool operator==(const LogRow&) const = default;
};

// What the run needs of its window.
class RunHost
{
public:
    virtual ~RunHost() = default;
    // The window leaves tagging: the job-site list loses its highlight, the
    // buttons but Begin/Cancel go, the keys go to the activity-log list.
    virtual void runStarting() = 0;
    // The job-site list's current job site (nullopt with the end row or an
    // empty list); called only when no job site is tagged.
    virtual std::optional<JobSite> currentJobSite() = 0;
    // The run tagged the current job site itself (slot 0).
    virtual void currentJobSiteTagged(qint16 tag) = 0;
    // The job-site list will not be browsed again: its recordset goes.
    virtual void closeJobSiteList() = 0;
    // The progress texts of the "Now Processing" frame.
    virtual void showJobSite(const QString& name, const QString& folder) = 0;
    virtual void showFolder(const QString& folder) = 0;
    virtual void showDatabase(const QString& name) = 0;
    // The table being worked on (" " when none).
    virtual void showTable(const QString& name) = 0;
    // The record labels of a field rebuild: shown, hidden, the record count and
    // the record number (right-justified in ten characters).
    virtual void showRecordLabels(bool visible) = 0;
    virtual void showRecordCount(qint32 count) = 0;
    virtual void showRecordNumber(const QString& number) = 0;
    virtual void showEndTexts(const QString& line1, const QString& line2) = 0;
    // A log row just saved: shown in the activity-log list.
    virtual void showLogRow(const LogRow& row) = 0;
    // Lets the message loop run (Cancel, a close request).
    virtual void yield() = 0;
    // "Continue Processing?" for an error of `procedure` (the window's name and
    // the step's); false for No.
    virtual bool continueOnError(const QString& procedure, int number,
                                 const QString& description) = 0;
    // A No to an error question: the window is to close once the run returns.
    virtual void closeWindow() = 0;
    // The box "Update User Access Items?".
    virtual bool updateUserAccessItems() = 0;
    // The run has ended: the activity-log list is loaded from the reopened
    // ACTIVITYLOG, Print shows again.
    virtual void runEnded() = 0;
};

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

class DefinitionUpdate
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
    dao::Recordset& activityLog() { return m_activityLog; }

    // ---- the run ----------------------------------------------------------
    void ProcessTaggedItems();
    // Appends one ACTIVITYLOG row (run date and time added) and shows it.
    // Errors go to the caller.
    void AddActivityLog(const QString& pathName, const QString& dbName, const QString& table,
                        const QString& index, const QString& field, const QString& action);
    // Cancel: the run stops at its next test of the run flag.
    void cancel() { bolRunFlag = false; }
    bool running() const { return m_inRun; }
    bool started() const { return m_started; }

    // ---- run state (shared with the steps of one database's update) --------
    bool bolRunFlag = false;
    bool bolDBOK = false;
    bool bolDBComplete = false;
    bool bolChanges = false;
    bool bolTORV = false;
    QString strPATHNAME;
    QString strPATHTEXT;
    QString strDBNAME;
    QString strTargetPath;
    QString strRunDate;
    QString strRunTime;
    std::array<QString, kTagSlots> strOnceOnly;

    // The window's name, in front of every step's name in the error question.
    static inline const QString kWindowName = QStringLiteral("frmDBUDDU");

private:
    // The steps of one database's update share the run's state, its log, its
    // error question and its yield.
    friend class DefinitionComparison;
    friend class FieldRebuild;

    // An error answered No: nothing more is done.
    struct Stop
    {
    };
    // An error answered Yes inside a field's change: the rest of the table's
    // wanted rows are skipped.
    struct SkipTable
    {
    };

    void runJobSite(int slot, dao::Recordset& databases);
    void processRow(dao::Recordset& databases);
    void CheckLocation(const LocationCode& location);
    void UpdateDatabaseDefinition();
    void endRun(dao::Recordset& databases);
    // A row of the job site and database being updated.
    void log(const QString& action);
    void logItem(const QString& table, const QString& index, const QString& field,
                 const QString& action);
    // The error question of a step (called inside a catch block); throws Stop
    // after a No, or at once without a question when `closeWhenStopped` and
    // the run flag was already clear.
    void stepError(const QString& step, bool closeWhenStopped);
    // The run lets the message loop run; the user's other windows trap their
    // look-ups' errors meanwhile.
    void yieldToUser();
    // vqZap on a table of ZULDEF.mdb.
    bool emptyDefinitionsTable(dao::Recordset& rs);

    RunHost& m_host;
    dao::Workspace m_wksDEF;
    dao::Database m_zuldef;
    dao::Recordset m_activityLog;
    bool m_inRun = false;
    bool m_started = false;
};

} // namespace definitions
