// The database layer against bare prepared SQLite statements doing the same
// work, on tables of 1,000 and 1,000,000 rows: Seek ">=" on a two-field
// index, MoveNext, MovePrevious, a page of 16 rows, AddNew/Update.

#include "BenchSupport.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Internal.h"
#include "platform/dao/Schema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>

namespace {

using vb::Variant;

// Splits every table into 50 companies of equal runs, so a size must be a multiple of 50 and at
// least 50: 1,000 rows give 20 jobs per company, 1,000,000 give 20,000.
constexpr int kCompanies = 50;

// Row i of a table of `rows`: companies in turn, each with its run of jobs.
int companyOf(int i, int rows)
{
    // Row 37 of 1,000 falls in company 37 / 20 = 1.
    return i / (rows / kCompanies);
}
// The job number restarts in each company and is padded to eight digits, so text order matches
// number order: row 37 of 1,000 gets 37 % 20 = 17, "00000017".
QString jobNo(int i, int rows)
{
    return QStringLiteral("%1").arg(i % (rows / kCompanies), 8, 10, QLatin1Char('0'));
}

// One database per size, built once per run with the layer itself.
struct BenchDb
{
    // Built by benchDb and never rebuilt, so every benchmark of a size reads and adds to the same
    // file.
    QString file;
    int rows = 0;
    // Names the engine gives the table, fields and index on disk: a letter and the catalog Id that
    // physical reads.
    QByteArray table, cono, jobno, name, amount, index; // physical names
    dao::Workspace ws;
    dao::Database db;
    sqlite3* raw = nullptr;
    // 4,096 keys taken from rows actually loaded, so a Seek ">=" on one always lands on an
    // existing row.
    std::vector<std::pair<int, QString>> keys; // random keys to seek
    // Counts rows added by both add benchmarks together, so each added row gets a number not used
    // before.
    int added = 0;
};

using bench::folder;
using bench::physical;

// Builds the database of a size on first use and caches it in a static map, so later calls skip
// the load.
BenchDb& benchDb(int rows)
{
    static std::map<int, std::unique_ptr<BenchDb>> all;
    auto& slot = all[rows];
    if (slot)
        return *slot;
    slot = std::make_unique<BenchDb>();
    BenchDb& b = *slot;
    b.rows = rows;
    b.file = folder().filePath(QStringLiteral("BENCH%1.MDB").arg(rows));
    const dao::Schema schema = dao::parseSchema(QStringLiteral(R"(database BENCH.MDB
table JOBLIST
  field CONO Integer
  field JOBNO Text 8 zerolength
  field JOBNAME Text 50 zerolength
  field AMOUNT Currency
  index JOBLIST primary unique : CONO, JOBNO
)"));
    b.ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksBENCH"), QStringLiteral("admin"),
                                          QString());
    b.db = dao::createDatabase(schema, b.file, {}, b.ws);
    {
        dao::Recordset rs = b.db.OpenRecordset(QStringLiteral("JOBLIST"));
        // One transaction around the whole load, so the rows are committed once rather than row by
        // row.
        b.ws.BeginTrans();
        // In key order, as a site's records arrive (and as the sample builder adds them).
        for (int i = 0; i < rows; ++i) {
            rs.AddNew();
            rs.setField(QStringLiteral("CONO"), Variant(companyOf(i, rows)));
            rs.setField(QStringLiteral("JOBNO"), Variant(jobNo(i, rows)));
            rs.setField(QStringLiteral("JOBNAME"), Variant(QStringLiteral("Job number %1").arg(i)));
            rs.setField(QStringLiteral("AMOUNT"), Variant(vb::Currency::fromRaw(i * 125)));
            rs.Update();
        }
        b.ws.CommitTrans();
    }
    // The bare connection opens only after the commit, so it sees every loaded row.
    sqlite3_open_v2(QFile::encodeName(b.file).constData(), &b.raw, SQLITE_OPEN_READWRITE, nullptr);
    // Registered before any statement is prepared on this connection.
    dao::detail::registerCollation(b.raw);
    // Applies to this connection's own commits, which SqlAddNew makes one per insert.
    sqlite3_exec(b.raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // The same page cache as the layer's connections.
    sqlite3_exec(b.raw, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    // A missing name makes physical return an empty number, leaving just the prefix letter.
    b.table = "T" + physical(b.raw, "SELECT Id FROM MSysTables WHERE Name = 'JOBLIST'");
    b.cono = "F" + physical(b.raw, "SELECT Id FROM MSysFields WHERE Name = 'CONO'");
    b.jobno = "F" + physical(b.raw, "SELECT Id FROM MSysFields WHERE Name = 'JOBNO'");
    b.name = "F" + physical(b.raw, "SELECT Id FROM MSysFields WHERE Name = 'JOBNAME'");
    b.amount = "F" + physical(b.raw, "SELECT Id FROM MSysFields WHERE Name = 'AMOUNT'");
    b.index = "I" + physical(b.raw, "SELECT Id FROM MSysIndexes WHERE Name = 'JOBLIST'");
    // A fixed seed, so every run seeks the same keys in the same order.
    std::mt19937 rng(42);
    for (int k = 0; k < 4096; ++k) {
        const int i = static_cast<int>(rng() % static_cast<unsigned>(rows));
        b.keys.emplace_back(companyOf(i, rows), jobNo(i, rows));
    }
    return b;
}

// A bare statement on the same file, with the columns the layer reads.
struct Bare
{
    // Prepared once and reused; a statement that fails to prepare stops the run. Columns 0 to 4
    // are rid, CONO, JOBNO, JOBNAME and AMOUNT, the order readRow depends on.
    sqlite3_stmt* st = nullptr;
    Bare(BenchDb& b, const QByteArray& tail)
    {
        const QByteArray sql = "SELECT rid, " + b.cono + ", " + b.jobno + ", " + b.name + ", " +
                               b.amount + " FROM " + b.table + " " + tail;
        if (sqlite3_prepare_v3(b.raw, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st,
                               nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql.constData(), sqlite3_errmsg(b.raw));
    }
    ~Bare() { sqlite3_finalize(st); }
};

// The three values that place a row in the index order, kept to resume a walk after it.
struct Row
{
    qint64 rid = 0;
    int cono = 0;
    QByteArray jobno;
};

// Reads a row the way a caller reads fields: every column converted.
bool readRow(sqlite3_stmt* st, Row& r, QString& name)
{
    // False at the end of the rows or on an error; in both cases the caller must reset the
    // statement before binding again.
    if (sqlite3_step(st) != SQLITE_ROW)
        return false;
    r.rid = sqlite3_column_int64(st, 0);
    r.cono = sqlite3_column_int(st, 1);
    r.jobno = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                         sqlite3_column_bytes(st, 2));
    name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)),
                             sqlite3_column_bytes(st, 3));
    // Read and discarded, so the column's conversion is still paid for.
    benchmark::DoNotOptimize(sqlite3_column_int64(st, 4));
    return true;
}

// ---- Seek ">=" on the two-field index -------------------------------------------------

void DaoSeek(benchmark::State& state)
{
    // The range argument is the table size, which picks the cached database.
    BenchDb& b = benchDb(static_cast<int>(state.range(0)));
    dao::Recordset rs = b.db.OpenRecordset(QStringLiteral("JOBLIST"));
    rs.setIndex(QStringLiteral("JOBLIST"));
    size_t k = 0;
    for (auto _ : state) {
        // Walks the keys in turn and starts over after the 4,096th.
        const auto& key = b.keys[k++ % b.keys.size()];
        rs.Seek(QStringLiteral(">="), {Variant(key.first), Variant(key.second)});
        benchmark::DoNotOptimize(rs.Fields(QStringLiteral("JOBNAME")).Value());
    }
}

void SqlSeek(benchmark::State& state)
{
    BenchDb& b = benchDb(static_cast<int>(state.range(0)));
    // The row-value comparison finds the first row at or after the key; rid breaks ties as the
    // layer's order does.
    Bare q(b, "WHERE (" + b.cono + ", " + b.jobno + ") >= (?1, ?2) ORDER BY " + b.cono + ", " +
                  b.jobno + ", rid LIMIT 1");
    size_t k = 0;
    Row r;
    QString name;
    for (auto _ : state) {
        const auto& key = b.keys[k++ % b.keys.size()];
        // Converted inside the loop, so the text conversion is timed as it is for the layer's
        // Variant.
        const QByteArray job = key.second.toUtf8();
        sqlite3_bind_int(q.st, 1, key.first);
        sqlite3_bind_text(q.st, 2, job.constData(), static_cast<int>(job.size()), SQLITE_TRANSIENT);
        readRow(q.st, r, name);
        // Needed before the next iteration's binds.
        sqlite3_reset(q.st);
        benchmark::DoNotOptimize(name);
    }
}

// ---- MoveNext / MovePrevious ------------------------------------------------------------

void daoMove(benchmark::State& state, bool forward)
{
    BenchDb& b = benchDb(static_cast<int>(state.range(0)));
    dao::Recordset rs = b.db.OpenRecordset(QStringLiteral("JOBLIST"));
    rs.setIndex(QStringLiteral("JOBLIST"));
    // Starts the walk at the first random key, not at the top of the table.
    rs.Seek(QStringLiteral(">="), {Variant(b.keys[0].first), Variant(b.keys[0].second)});
    for (auto _ : state) {
        if (forward) {
            rs.MoveNext();
            // At either end the recordset wraps, so every iteration lands on a row to read.
            if (rs.EOF_())
                rs.MoveFirst();
        } else {
            rs.MovePrevious();
            if (rs.BOF())
                rs.MoveLast();
        }
        benchmark::DoNotOptimize(rs.Fields(QStringLiteral("JOBNAME")).Value());
    }
}

// Like for like: the layer's walk steps one open indexed query, so the bare
// move steps one open statement from the current key too, and starts it anew
// only at the end of the table.
void sqlMove(benchmark::State& state, bool forward)
{
    BenchDb& b = benchDb(static_cast<int>(state.range(0)));
    const QByteArray order = forward ? "" : " DESC";
    // The strict comparison with rid in the tuple excludes the starting row itself; DESC reverses
    // all three columns for a backward walk.
    Bare q(b, "WHERE (" + b.cono + ", " + b.jobno + ", rid) " + (forward ? ">" : "<") +
                  " (?1, ?2, ?3) ORDER BY " + b.cono + order + ", " + b.jobno + order + ", rid" +
                  order);
    // The first row in the walk's direction, where a walk starts and restarts.
    Bare wrap(b,
              "ORDER BY " + b.cono + order + ", " + b.jobno + order + ", rid" + order + " LIMIT 1");
    Row r;
    QString name;
    // The bindings are set once from the starting row; q then stays open and each step reads the
    // next row without rebinding.
    readRow(wrap.st, r, name);
    sqlite3_reset(wrap.st);
    sqlite3_bind_int(q.st, 1, r.cono);
    sqlite3_bind_text(q.st, 2, r.jobno.constData(), static_cast<int>(r.jobno.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(q.st, 3, r.rid);
    for (auto _ : state) {
        // Only when q runs out is it reset and rebound after the first row again, which wrap reads
        // as this iteration's row.
        if (!readRow(q.st, r, name)) {
            sqlite3_reset(q.st);
            readRow(wrap.st, r, name);
            sqlite3_reset(wrap.st);
            sqlite3_bind_int(q.st, 1, r.cono);
            sqlite3_bind_text(q.st, 2, r.jobno.constData(), static_cast<int>(r.jobno.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int64(q.st, 3, r.rid);
        }
        benchmark::DoNotOptimize(name);
    }
    // Leaves the statement idle before the destructor finalizes it.
    sqlite3_reset(q.st);
}

void DaoMoveNext(benchmark::State& s)
{
    daoMove(s, true);
}
void SqlMoveNext(benchmark::State& s)
{
    sqlMove(s, true);
}
void DaoMovePrevious(benchmark::State& s)
{
    daoMove(s, false);
}
void SqlMovePrevious(benchmark::State& s)
{
    sqlMove(s, false);
}

// ---- a page of 16 rows from a Seek --------------------------------------------------------

void DaoPage16(benchmark::State& state)
{
    BenchDb& b = benchDb(static_cast<int>(state.range(0)));
    dao::Recordset rs = b.db.OpenRecordset(QStringLiteral("JOBLIST"));
    rs.setIndex(QStringLiteral("JOBLIST"));
    // The field handles are taken once and read again at each position the loop moves to.
    dao::Field name = rs.Fields(QStringLiteral("JOBNAME"));
    dao::Field job = rs.Fields(QStringLiteral("JOBNO"));
    size_t k = 0;
    for (auto _ : state) {
        const auto& key = b.keys[k++ % b.keys.size()];
        rs.Seek(QStringLiteral(">="), {Variant(key.first), Variant(key.second)});
        // Stops early at the end of the table, so a key near the end yields fewer than 16 rows.
        for (int i = 0; i < 16 && !rs.EOF_(); ++i) {
            benchmark::DoNotOptimize(name.Value());
            benchmark::DoNotOptimize(job.Value());
            rs.MoveNext();
        }
    }
}

void SqlPage16(benchmark::State& state)
{
    BenchDb& b = benchDb(static_cast<int>(state.range(0)));
    // LIMIT 16 bounds the page here, as the count bounds the recordset loop.
    Bare q(b, "WHERE (" + b.cono + ", " + b.jobno + ") >= (?1, ?2) ORDER BY " + b.cono + ", " +
                  b.jobno + ", rid LIMIT 16");
    size_t k = 0;
    Row r;
    QString name;
    for (auto _ : state) {
        const auto& key = b.keys[k++ % b.keys.size()];
        const QByteArray jobno = key.second.toUtf8();
        sqlite3_bind_int(q.st, 1, key.first);
        sqlite3_bind_text(q.st, 2, jobno.constData(), static_cast<int>(jobno.size()),
                          SQLITE_TRANSIENT);
        while (readRow(q.st, r, name))
            benchmark::DoNotOptimize(QString::fromUtf8(r.jobno));
        sqlite3_reset(q.st);
    }
}

// ---- AddNew / Update (each its own commit) ------------------------------------------------

void DaoAddNew(benchmark::State& state)
{
    BenchDb& b = benchDb(static_cast<int>(state.range(0)));
    dao::Recordset rs = b.db.OpenRecordset(QStringLiteral("JOBLIST"));
    for (auto _ : state) {
        // The shared counter starts at 1; the first row added gets company 1001 and job
        // "00000001".
        const int i = ++b.added;
        rs.AddNew();
        // Companies 1000 to 1999 lie outside the loaded 0 to 49, so added keys never meet a loaded
        // one in the unique index.
        rs.setField(QStringLiteral("CONO"), Variant(1000 + i % 1000));
        // With 1 << 30 rows a company holds 21,474,836 jobs, so the job number is i itself,
        // padded.
        rs.setField(QStringLiteral("JOBNO"), Variant(jobNo(i, 1 << 30)));
        rs.setField(QStringLiteral("JOBNAME"), Variant(QStringLiteral("Added job")));
        rs.setField(QStringLiteral("AMOUNT"), Variant(vb::Currency::fromRaw(i)));
        // No transaction is open, so each Update commits on its own.
        rs.Update();
    }
}

void SqlAddNew(benchmark::State& state)
{
    BenchDb& b = benchDb(static_cast<int>(state.range(0)));
    const QByteArray sql = "INSERT INTO " + b.table + "(" + b.cono + ", " + b.jobno + ", " +
                           b.name + ", " + b.amount + ") VALUES(?1, ?2, ?3, ?4)";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(b.raw, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    for (auto _ : state) {
        const int i = ++b.added;
        const QByteArray job = jobNo(i, 1 << 30).toUtf8();
        const QByteArray name = QStringLiteral("Added job").toUtf8();
        // Companies 2000 to 2999 keep these rows apart from the layer's added ones in the same
        // table.
        sqlite3_bind_int(st, 1, 2000 + i % 1000);
        sqlite3_bind_text(st, 2, job.constData(), static_cast<int>(job.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 4, i);
        if (sqlite3_step(st) != SQLITE_DONE)
            state.SkipWithError("insert failed");
        // Reset after each insert so the statement can be bound and stepped again.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// Each benchmark runs on both sizes, timed in microseconds; the argument reaches benchDb through
// range(0).
#define SIZES ->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond)
BENCHMARK(DaoSeek) SIZES;
BENCHMARK(SqlSeek) SIZES;
BENCHMARK(DaoMoveNext) SIZES;
BENCHMARK(SqlMoveNext) SIZES;
BENCHMARK(DaoMovePrevious) SIZES;
BENCHMARK(SqlMovePrevious) SIZES;
BENCHMARK(DaoPage16) SIZES;
BENCHMARK(SqlPage16) SIZES;
BENCHMARK(DaoAddNew) SIZES;
BENCHMARK(SqlAddNew) SIZES;

} // namespace

// Runs the benchmarks the command line selects.
int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
