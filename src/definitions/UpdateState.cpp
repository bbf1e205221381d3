/*
 * Implements UpdateState: the activity-log rows, the reports the parts make, the run's own
 * decisions about job site and database, and the error question. For each database, beginDatabase
 * sets databaseOk, and claimOnceOnly or leaveDatabase may clear it. startUpdate resets the change
 * and completeness flags before the comparison. During the comparison, logChange,
 * noteDatabaseSkipped, stepError and noteUserStopped move those flags. Every row carries the date
 * and time that stampRun stored last.
 */
#include "definitions/UpdateState.h"

#include "definitions/DefinitionShared.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"

#include <algorithm>

namespace definitions {

// ---- the log ----------------------------------------------------------------------

void UpdateState::AddActivityLog(const QString& pathName, const QString& dbName,
                                 const QString& table, const QString& index, const QString& field,
                                 const QString& action)
{
    dao::Recordset& rs = m_activityLog;
    rs.AddNew();
    rs.setField(QStringLiteral("PATHNAME"), vb::Variant(pathName));
    rs.setField(QStringLiteral("DBNAME"), vb::Variant(dbName));
    rs.setField(QStringLiteral("TABLENAME"), vb::Variant(table));
    rs.setField(QStringLiteral("INDEXNAME"), vb::Variant(index));
    rs.setField(QStringLiteral("FIELDNAME"), vb::Variant(field));
    rs.setField(QStringLiteral("Action"), vb::Variant(action));
    rs.setField(QStringLiteral("FDATE"), vb::Variant(m_runDate));
    rs.setField(QStringLiteral("PTIME"), vb::Variant(m_runTime));
    rs.Update(dao::dbUpdateRegular);
    m_host.showLogRow({pathName, dbName, table, index, field, action});
}

void UpdateState::log(const QString& action)
{
    AddActivityLog(m_jobSiteName, m_databaseName, kBlank, kBlank, kBlank, action);
}

void UpdateState::logItem(const QString& table, const QString& index, const QString& field,
                          const QString& action)
{
    AddActivityLog(m_jobSiteName, m_databaseName, table, index, field, action);
}

void UpdateState::logChange(const QString& table, const QString& index, const QString& field,
                            const QString& action)
{
    logItem(table, index, field, action);
    // The flag is set only after the row is saved, so a failed log write leaves changesMade as it
    // was.
    m_changesMade = true;
}

// ---- what the parts tell ----------------------------------------------------------

void UpdateState::noteDatabaseSkipped(const QString& reason)
{
    log(reason);
    // Unlike leaveDatabase, this also counts the database as incomplete.
    m_databaseOk = false;
    m_databaseComplete = false;
}

void UpdateState::noteUserStopped()
{
    // The completeness flag is left as it is; only the run and the database at hand are stopped.
    m_runFlag = false;
    m_databaseOk = false;
}

// ---- what the run decides ---------------------------------------------------------

void UpdateState::stampRun(const QString& date, const QString& time)
{
    m_runDate = date;
    m_runTime = time;
}

void UpdateState::beginJobSite(const QString& name, const QString& folder)
{
    // TORV is reset for each job site, so one job site's TORV.mdb never carries over to the next.
    m_torv = false;
    m_jobSiteName = name;
    m_jobSiteFolder = folder;
    // The database folder starts as the job site's folder; beginDatabase restores it for each row
    // after moveToFolder.
    m_databaseFolder = folder;
}

void UpdateState::beginDatabase(const QString& name)
{
    // A location of the row before has moved the folder.
    m_databaseFolder = m_jobSiteFolder;
    m_databaseOk = true;
    m_databaseName = name;
}

void UpdateState::claimOnceOnly()
{
    // Stored names are trimmed before the comparison and the current name is not, so a slot
    // holding "ABC " matches the database "ABC".
    const bool claimed = std::any_of(m_onceOnly.begin(), m_onceOnly.end(), [&](const QString& n) {
        return n.trimmed() == m_databaseName;
    });
    if (claimed) {
        m_databaseOk = false;
        return;
    }
    // When no blank slot is left, the name is not recorded and a later job site would take it
    // again.
    const auto blank = std::find_if(m_onceOnly.begin(), m_onceOnly.end(),
                                    [](const QString& n) { return vqIsBlank(n); });
    if (blank != m_onceOnly.end())
        *blank = m_databaseName;
}

void UpdateState::leaveDatabase(const QString& reason)
{
    log(reason);
    m_databaseOk = false;
}

void UpdateState::startUpdate()
{
    // Completeness starts true here and only stepError, markIncomplete or noteDatabaseSkipped
    // clear it.
    m_changesMade = false;
    m_databaseComplete = true;
}

void UpdateState::openActivityLog(dao::Database& zuldef)
{
    m_activityLog = zuldef.OpenRecordset(QStringLiteral("ACTIVITYLOG"), dao::dbOpenTable);
}

void UpdateState::reopenActivityLog(dao::Database& zuldef)
{
    // Close comes first, so a reopen with no open recordset raises its error before any new open.
    m_activityLog.Close();
    openActivityLog(zuldef);
}

// ---- errors and yields ------------------------------------------------------------

// Called inside a catch block.
void UpdateState::stepError(const QString& step, bool closeWhenStopped)
{
    const CaughtError e = vqCaughtError();
    // The database is marked incomplete before the question, whatever the answer turns out to be.
    m_databaseComplete = false;
    // The question and the close are the window's: its look-ups trap as always.
    LookupErrorsRaise::Pause userTurn;
    // After Cancel has cleared the run flag, a step that asks for it stops at once without a
    // question.
    if (closeWhenStopped && !m_runFlag) {
        m_host.closeWindow();
        throw Stop();
    }
    // The procedure text is the window's name, then kBlank, then the step's name.
    m_runFlag = m_host.continueOnError(kWindowName + kBlank + step, e.number, e.description);
    if (!m_runFlag) {
        m_host.closeWindow();
        throw Stop();
    }
}

void UpdateState::yieldToUser()
{
    // The pause lasts as long as userTurn lives, which is the whole call to yield.
    LookupErrorsRaise::Pause userTurn;
    m_host.yield();
}

bool UpdateState::emptyDefinitionsTable(dao::Recordset& rs)
{
    // vqZap tells a failure in a box of its own.
    LookupErrorsRaise::Pause userTurn;
    // The empty path argument and kDefinitionsFile are passed to vqZap as given, with look-up
    // errors paused while its box may show.
    return vqZap(QString(), kDefinitionsFile, rs);
}

} // namespace definitions
