/*
 * Implements RunState's activity log and error handling. Each log row is appended to rsActivityLog
 * with strRunDate and strRunTime and then shown by the host. log and logItem fill in the job site
 * and database from strPATHNAME and strDBNAME. stepError turns a caught error into the host's
 * continue question or a Stop. yieldToUser and emptyDefinitionsTable keep LookupErrorsRaise paused
 * while the user has control.
 */
#include "definitions/RunState.h"

#include "definitions/DefinitionShared.h"
#include "library/DatabaseHelpers.h"

namespace definitions {

// ---- the log ----------------------------------------------------------------------

void RunState::AddActivityLog(const QString& pathName, const QString& dbName, const QString& table,
                              const QString& index, const QString& field, const QString& action)
{
    dao::Recordset& rs = rsActivityLog;
    rs.AddNew();
    rs.setField(QStringLiteral("PATHNAME"), vb::Variant(pathName));
    rs.setField(QStringLiteral("DBNAME"), vb::Variant(dbName));
    rs.setField(QStringLiteral("TABLENAME"), vb::Variant(table));
    rs.setField(QStringLiteral("INDEXNAME"), vb::Variant(index));
    rs.setField(QStringLiteral("FIELDNAME"), vb::Variant(field));
    rs.setField(QStringLiteral("Action"), vb::Variant(action));
    rs.setField(QStringLiteral("FDATE"), vb::Variant(strRunDate));
    rs.setField(QStringLiteral("PTIME"), vb::Variant(strRunTime));
    rs.Update(dao::dbUpdateRegular);
    // The host sees the row only once Update has returned, so a row that fails to save is never
    // shown.
    m_host.showLogRow({pathName, dbName, table, index, field, action});
}

void RunState::log(const QString& action)
{
    AddActivityLog(strPATHNAME, strDBNAME, kBlank, kBlank, kBlank, action);
}

void RunState::logItem(const QString& table, const QString& index, const QString& field,
                       const QString& action)
{
    AddActivityLog(strPATHNAME, strDBNAME, table, index, field, action);
}

// ---- errors and yields ------------------------------------------------------------

// Called inside a catch block.
void RunState::stepError(const QString& step, bool closeWhenStopped)
{
    // The error is read here while still inside the caller's catch block.
    const CaughtError e = vqCaughtError();
    // The database counts as incomplete even when the answer is Yes.
    bolDBComplete = false;
    // The question and the close are the window's: its look-ups trap as always.
    LookupErrorsRaise::Pause userTurn;
    // After Cancel has cleared the run flag, a step that asks for it stops at once without a
    // question.
    if (closeWhenStopped && !bolRunFlag) {
        m_host.closeWindow();
        throw Stop();
    }
    // The answer is stored as the run flag, so a Yes also sets a flag that was clear again.
    bolRunFlag = m_host.continueOnError(kWindowName + kBlank + step, e.number, e.description);
    if (!bolRunFlag) {
        m_host.closeWindow();
        throw Stop();
    }
}

void RunState::yieldToUser()
{
    // The pause lasts as long as userTurn lives, which is the whole call to yield.
    LookupErrorsRaise::Pause userTurn;
    m_host.yield();
}

bool RunState::emptyDefinitionsTable(dao::Recordset& rs)
{
    // vqZap tells a failure in a box of its own.
    LookupErrorsRaise::Pause userTurn;
    return vqZap(QString(), kDefinitionsFile, rs);
}

} // namespace definitions
