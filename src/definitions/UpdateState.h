#pragma once
// What one run of the definition update shares with the parts that do its
// work (DefinitionComparison, FieldRebuild, the network lists): the flags its
// steps test, the job site and database at hand, the activity log, the error
// question and the yield, and the window's side of the run (RunHost).
// DefinitionUpdate keeps it and hands it to each part; the parts know nothing
// of DefinitionUpdate.
//
// Nobody writes the flags and texts themselves: the parts tell the state what
// happened (a change logged, the database left incomplete or skipped, the
// user's No) and read the rest through const accessors. What only the run
// decides (the job site and database at hand, where the database lives,
// whether it is updated at all) is protected, for DefinitionUpdate alone.
//
// Errors: step() runs one step of the run. An error it raises is asked about
// through the host ("Continue Processing?", with the window's name and the
// step's) and the answer becomes the run flag; any trapped error marks the
// database being processed incomplete. A No throws Stop, which no step
// catches: the run ends at once (nothing more is changed) and the host is
// asked to close the window once the run has returned.

#include "definitions/TagList.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <type_traits>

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

class UpdateState
{
public:
    explicit UpdateState(RunHost& host) : m_host(host) {}
    UpdateState(const UpdateState&) = delete;
    UpdateState& operator=(const UpdateState&) = delete;

    RunHost& host() const { return m_host; }

    // The window's name, in front of every step's name in the error question.
    static inline const QString kWindowName = QStringLiteral("frmDBUDDU");

    // An error answered No: nothing more is done.
    struct Stop
    {
    };
    // An error answered Yes inside a field's change, or a table left for a
    // person to judge: the rest of the table's wanted rows are skipped.
    struct SkipTable
    {
    };

    // ---- the run as it stands ---------------------------------------------
    // Cleared by Cancel or a No: the steps stop at their next test of it.
    bool runFlag() const { return m_runFlag; }
    // The database at hand is to be updated.
    bool databaseOk() const { return m_databaseOk; }
    // Its update has met no error so far.
    bool databaseComplete() const { return m_databaseComplete; }
    // Its update has changed something.
    bool changesMade() const { return m_changesMade; }
    // The job site has TORV.mdb.
    bool hasTorv() const { return m_torv; }
    const QString& jobSiteName() const { return m_jobSiteName; }
    // The folder of the database at hand.
    const QString& databaseFolder() const { return m_databaseFolder; }
    const QString& databaseName() const { return m_databaseName; }
    const QString& targetPath() const { return m_targetPath; }
    // The once-only databases this run has taken, then blanks.
    const std::array<QString, kTagSlots>& onceOnly() const { return m_onceOnly; }

    // ---- what the parts tell ----------------------------------------------
    // The update of the database at hand met something it could not finish;
    // the run goes on.
    void markIncomplete() { m_databaseComplete = false; }
    // A change made to the database at hand, logged as a row of its own.
    void logChange(const QString& table, const QString& index, const QString& field,
                   const QString& action);
    // The database at hand cannot be compared at all: `reason` is logged, it
    // is left and counts as incomplete.
    void noteDatabaseSkipped(const QString& reason);
    // The user answered No to a question of the update's own (data that would
    // be lost): the run stops, and the database at hand is left.
    void noteUserStopped();

    // ---- the log ----------------------------------------------------------
    // Appends one ACTIVITYLOG row (run date and time added) and shows it.
    // Errors go to the caller.
    void AddActivityLog(const QString& pathName, const QString& dbName, const QString& table,
                        const QString& index, const QString& field, const QString& action);
    // A row of the job site and database being updated.
    void log(const QString& action);
    void logItem(const QString& table, const QString& index, const QString& field,
                 const QString& action);

    // ---- steps ------------------------------------------------------------
    // Runs `body` as the step `name` (a text, or a function giving the text
    // when an error is asked about, for a step that names the item it is at).
    // An error it raises is asked about (stepError); false when it was. Stop
    // passes through.
    template <typename Name, typename Body>
    bool step(const Name& name, bool closeWhenStopped, Body&& body)
    {
        try {
            body();
            return true;
        } catch (const Stop&) {
            throw;
        } catch (...) {
            if constexpr (std::is_invocable_v<const Name&>)
                stepError(name(), closeWhenStopped);
            else
                stepError(name, closeWhenStopped);
            return false;
        }
    }
    // The error question of a step (called inside a catch block): the
    // database at hand is incomplete, and the answer becomes the run flag.
    // Throws Stop after a No, or at once without a question when
    // `closeWhenStopped` and the run flag was already clear.
    void stepError(const QString& step, bool closeWhenStopped);
    // The run lets the message loop run; the user's other windows trap their
    // look-ups' errors meanwhile.
    void yieldToUser();
    // vqZap on a table of ZULDEF.mdb (it tells a failure in a box of its own).
    bool emptyDefinitionsTable(dao::Recordset& rs);

protected:
    // ---- what the run decides (DefinitionUpdate) ---------------------------
    void startRun() { m_runFlag = true; }
    // Cancel: the run stops at its next test of the run flag.
    void cancelRun() { m_runFlag = false; }
    // The date and time every log row of the run carries.
    void stampRun(const QString& date, const QString& time);
    // A tagged job site is taken up; its databases are in `folder` until a
    // location says otherwise.
    void beginJobSite(const QString& name, const QString& folder);
    // A row of DATABASES: the database `name`, in the job site's folder, to be
    // updated until a check leaves it.
    void beginDatabase(const QString& name);
    // A database updated once in a run: the first job site that has it takes
    // it, every later one leaves it.
    void claimOnceOnly();
    // A location database names the folder of the database at hand.
    void moveToFolder(const QString& folder) { m_databaseFolder = folder; }
    void setTargetPath(const QString& path) { m_targetPath = path; }
    // The database at hand is not updated (after logging `reason`, if given).
    void leaveDatabase() { m_databaseOk = false; }
    void leaveDatabase(const QString& reason);
    // The checks have passed: the comparison starts with no change and no
    // error.
    void startUpdate();
    void noteTorv() { m_torv = true; }

    // The window's ACTIVITYLOG recordset on the definitions database, which
    // the run opens, reopens after emptying it and at the end, and lets go
    // with the database; the parts only append to it.
    dao::Recordset& activityLog() { return m_activityLog; }
    void openActivityLog(dao::Database& zuldef);
    // Closes the open one first (an error when none is open).
    void reopenActivityLog(dao::Database& zuldef);
    void releaseActivityLog() { m_activityLog = dao::Recordset(); }

private:
    RunHost& m_host;
    bool m_runFlag = false;
    bool m_databaseOk = false;
    bool m_databaseComplete = false;
    bool m_changesMade = false;
    bool m_torv = false;
    QString m_jobSiteName;
    QString m_jobSiteFolder;
    QString m_databaseFolder;
    QString m_databaseName;
    QString m_targetPath;
    QString m_runDate;
    QString m_runTime;
    std::array<QString, kTagSlots> m_onceOnly;
    dao::Recordset m_activityLog;
};

} // namespace definitions
