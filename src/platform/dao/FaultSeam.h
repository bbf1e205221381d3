#pragma once
// The database layer's fault seam, for tests: the Nth statement from now, or
// the next write to a named table, fails with a chosen engine error number, as
// if the engine had raised it. Every error path of a caller can so be driven
// without lock tricks or a broken file.
//
//     dao::testing::FaultScope fault;            // disarms when it goes
//     dao::testing::failWriteTo("INVLIST", dao::errDiskFull);
//     run();                                     // the first write to INVLIST raises 3026
//     EXPECT_TRUE(dao::testing::fired());
//
// A statement is one run of a statement the layer prepares (every record read
// and write, the catalog's reads and writes), counted from the first step
// after its reset; the layer's own transaction control and the definition
// changes' schema statements are not counted. A fault fires once and then
// disarms itself; the seam is process-wide and is meant for one thread.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

struct sqlite3_stmt;

namespace dao::detail {
// Whether the test seam refuses to take a file's identity.
bool fileIdentityRefused();
} // namespace dao::detail

namespace dao::testing {

// The `nth` statement run from now (1: the next one) raises `number`.
void failStatement(int nth, int number);
// The next statement that inserts, updates or deletes rows of `table` (its
// name in any case) raises `number`.
void failWriteTo(const QString& table, int number);
// Runs `action` just before the `nth` statement from now: it may throw, or end
// the process to show what a kill at that point leaves behind.
void atStatement(int nth, std::function<void()> action);
// Counts statements from now without failing any (see statementsRun).
void countStatements();
// Statements run since the seam was last armed or set counting.
int statementsRun();
// Counts statements from now and keeps the text of each, in the order run, so
// that a sweep can pick the points where each kind of statement runs.
void recordStatements();
std::vector<QByteArray> recordedStatements();
// Until disarmed, the identity of every database file opened or created
// cannot be taken (as when its folder is away at that instant): each such
// connection then stands for its file alone.
void failFileIdentity();
// Whether the armed fault has fired since it was armed.
bool fired();
// Disarms the seam and stops counting.
void disarm();

// Disarms the seam when it leaves scope, whatever the test did.
class FaultScope
{
public:
    FaultScope() = default;
    ~FaultScope() { disarm(); }
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;
};

} // namespace dao::testing

namespace dao::detail {

// The layer's one hook: called before every step of a prepared statement.
// Costs one relaxed load unless a test has armed the seam.
extern std::atomic<bool> g_faultSeamActive;
void faultSeamBeforeStep(sqlite3_stmt* stmt);
inline void faultSeamCheck(sqlite3_stmt* stmt)
{
    if (g_faultSeamActive.load(std::memory_order_relaxed)) [[unlikely]]
        faultSeamBeforeStep(stmt);
}

} // namespace dao::detail
