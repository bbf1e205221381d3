#pragma once
// What one run of the definition update shares with the parts that do its
// work (DefinitionComparison, FieldRebuild, the network lists): the flags its
// steps test and set, the job site and database at hand, the activity log, the
// error question and the yield, and the window's side of the run (RunHost).
// DefinitionUpdate keeps it and hands it to each part; the parts know nothing
// of DefinitionUpdate.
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

class RunState
{
public:
    explicit RunState(RunHost& host) : m_host(host) {}
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    RunHost& host() const { return m_host; }

    // ---- the flags and texts of the run ----------------------------------
    bool bolRunFlag = false;    // cleared by Cancel or a No
    bool bolDBOK = false;       // the database at hand is to be updated
    bool bolDBComplete = false; // its update has met no error
    bool bolChanges = false;    // its update changed something
    bool bolTORV = false;       // the job site has TORV.mdb
    QString strPATHNAME;        // the job site's name
    QString strPATHTEXT;        // the folder of the database at hand
    QString strDBNAME;
    QString strTargetPath;
    QString strRunDate;
    QString strRunTime;
    // The once-only databases this run has taken, then blanks.
    std::array<QString, kTagSlots> strOnceOnly;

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
    // The error question of a step (called inside a catch block); throws Stop
    // after a No, or at once without a question when `closeWhenStopped` and
    // the run flag was already clear.
    void stepError(const QString& step, bool closeWhenStopped);
    // The run lets the message loop run; the user's other windows trap their
    // look-ups' errors meanwhile.
    void yieldToUser();
    // vqZap on a table of ZULDEF.mdb (it tells a failure in a box of its own).
    bool emptyDefinitionsTable(dao::Recordset& rs);

protected:
    // The window's ACTIVITYLOG recordset on the definitions database, which
    // the run opens and reopens; the parts only append to it.
    dao::Recordset rsActivityLog;

private:
    RunHost& m_host;
};

} // namespace definitions
