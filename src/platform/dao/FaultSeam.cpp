// The fault seam's state and its check before a statement's step.

#include "platform/dao/FaultSeam.h"

#include "platform/dao/Dao.h"

#include <QByteArray>
#include <sqlite3.h>

namespace dao::detail {

// Set by failStatement, failWriteTo, atStatement, countStatements and recordStatements, and
// cleared only by disarm; while it is false, faultSeamCheck never calls faultSeamBeforeStep.
std::atomic<bool> g_faultSeamActive{false};

namespace {

// A single process-wide state. Every arming call replaces all of it with `s = {}`, so arming one
// fault drops any fault armed before it, along with the count and the recorded texts.
struct SeamState
{
    // Compared with `run`, which counts from 1 after arming: failStatement(3, n) sets 3, so the
    // third statement stepped raises n. atStatement uses it as well, to pick the point for its
    // action.
    int countdown = 0; // > 0: the statement at which to fail
    QString table;     // non-empty: fail the next write to this table
    // The engine error number to raise. Zero means no fault is armed, which is how countStatements
    // and recordStatements count without failing anything.
    int number = 0;
    std::function<void()> action; // run instead of failing
    int run = 0;
    // Set when a fault or an action fires. It is set again after the reset that follows, so
    // fired() still reports it.
    bool fired = false;
    bool record = false;
    std::vector<QByteArray> texts;
    // Set only by failFileIdentity and read only through fileIdentityRefused. Any later arming
    // call clears it too, because that call resets the whole state.
    bool refuseIdentity = false;
};

SeamState& state()
{
    static SeamState s;
    return s;
}

void activate()
{
    g_faultSeamActive.store(true, std::memory_order_relaxed);
}

// The name the table's rows are kept under in this file: the catalog's own
// tables keep their names, every other table is "T" and its catalog id.
QByteArray physicalName(sqlite3* db, const QString& table)
{
    // A name starting with "MSys", in any case, counts as one of the catalog's own tables and is
    // matched under its own name.
    if (table.left(4).compare(QLatin1String("MSys"), Qt::CaseInsensitive) == 0)
        return table.toUtf8();
    sqlite3_stmt* q = nullptr;
    // The lookup is case-insensitive, so failWriteTo matches the table in any case. A name not in
    // the catalog leaves `out` empty. This query is stepped with sqlite3_step directly, not
    // through the layer's hook.
    const char* sql = "SELECT \"Id\" FROM \"MSysTables\" WHERE \"Name\" = ?1 COLLATE NOCASE";
    QByteArray out;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(q, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW)
            out = "T" + QByteArray::number(sqlite3_column_int64(q, 0));
    }
    // This runs even when the prepare failed; sqlite3_finalize accepts a null statement.
    sqlite3_finalize(q);
    return out;
}

bool writesTo(sqlite3_stmt* stmt, const QString& table)
{
    // A read-only statement never counts as a write, so a SELECT naming the table passes.
    if (sqlite3_stmt_readonly(stmt))
        return false;
    const QByteArray physical = physicalName(sqlite3_db_handle(stmt), table);
    // No physical name means no match, and the fault stays armed.
    if (physical.isEmpty())
        return false;
    const QByteArray sql(sqlite3_sql(stmt));
    const QByteArray quoted = "\"" + physical + "\"";
    // The match is by prefix of the statement's text: the verb and the double-quoted physical name
    // must open the SQL exactly, as in `UPDATE "T42" SET ...`.
    for (const QByteArray& verb :
         {QByteArray("INSERT INTO "), QByteArray("INSERT OR REPLACE INTO "), QByteArray("UPDATE "),
          QByteArray("DELETE FROM ")})
        if (sql.startsWith(verb + quoted))
            return true;
    return false;
}

} // namespace

void faultSeamBeforeStep(sqlite3_stmt* stmt)
{
    // Only the first step of a run counts; later steps read its rows.
    if (sqlite3_stmt_busy(stmt))
        return;
    SeamState& s = state();
    // Counted even when no fault is armed; this is what statementsRun reports.
    ++s.run;
    if (s.record)
        s.texts.emplace_back(sqlite3_sql(stmt));
    // The action is checked first. The state is reset before the action runs, so the action's own
    // statements, and anything it throws, meet a seam that fails nothing. Only `fired` stays set.
    if (s.action && s.run == s.countdown) {
        // Moved out first, because the reset that follows would destroy it.
        const std::function<void()> action = std::move(s.action);
        s = {};
        s.fired = true;
        action();
        return;
    }
    if (s.number == 0)
        return;
    // A countdown takes precedence over a table. failStatement sets only the countdown, and
    // failWriteTo sets only the table.
    const bool hit =
        s.countdown > 0 ? s.run == s.countdown : !s.table.isEmpty() && writesTo(stmt, s.table);
    if (!hit)
        return;
    // The fault is cleared before the throw so that it fires once. `run` and the recording go on.
    const int number = s.number;
    s.number = 0;
    s.countdown = 0;
    s.table.clear();
    s.fired = true;
    // Raised before the step, so the statement never runs.
    throw DaoError::make(number);
}

} // namespace dao::detail

namespace dao::testing {

using detail::state;

void failStatement(int nth, int number)
{
    detail::SeamState& s = state();
    s = {};
    // An `nth` below 1 is taken as 1, the next statement.
    s.countdown = nth < 1 ? 1 : nth;
    s.number = number;
    detail::activate();
}

void failWriteTo(const QString& table, int number)
{
    detail::SeamState& s = state();
    s = {};
    // Trimmed, so surrounding spaces do not spoil the catalog lookup.
    s.table = table.trimmed();
    s.number = number;
    detail::activate();
}

void atStatement(int nth, std::function<void()> action)
{
    detail::SeamState& s = state();
    s = {};
    s.countdown = nth < 1 ? 1 : nth;
    s.action = std::move(action);
    detail::activate();
}

void countStatements()
{
    detail::SeamState& s = state();
    s = {};
    detail::activate();
}

void recordStatements()
{
    detail::SeamState& s = state();
    s = {};
    s.record = true;
    detail::activate();
}

std::vector<QByteArray> recordedStatements()
{
    return state().texts;
}

int statementsRun()
{
    return state().run;
}

bool fired()
{
    return state().fired;
}

void failFileIdentity()
{
    // Neither activates the seam nor resets the other settings.
    state().refuseIdentity = true;
}

void disarm()
{
    detail::g_faultSeamActive.store(false, std::memory_order_relaxed);
    // Also clears refuseIdentity.
    state() = {};
}

} // namespace dao::testing

bool dao::detail::fileIdentityRefused()
{
    return state().refuseIdentity;
}
