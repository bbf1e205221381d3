// The job-number refresh on a job site whose MAIN.mdb holds one table of
// 100,000 and of 1,000,000 records with a job number (and a table without),
// against a bare SQLite program doing the same work: one UPDATE per table in a
// transaction of its own, calling the same format as an SQL function.
//
//   Refresh/<records>   the whole refresh (its progress counted, no window)
//   SqlUpdate/<records> the bare statement

#include "BenchSupport.h"
#include "library/TextHelpers.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Internal.h"
#include "platform/dao/Schema.h"
#include "sitesettings/JobNumbers.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

using vb::Variant;

// Builds one job site per record count: a folder holding MAIN.mdb, made from the schema below,
// with JOBCOST filled to `records` rows and COLIST left empty. COLIST is the table without a job
// number.
struct Site
{
    explicit Site(int records)
    {
        // The folder is named after the count, e.g. site100000 and site1000000, so both sizes sit
        // side by side under the bench folder.
        folder = bench::folder().filePath(QStringLiteral("site%1").arg(records));
        QDir().mkpath(folder);
        file = folder + QStringLiteral("/MAIN.mdb");
        const dao::Schema schema = dao::parseSchema(QStringLiteral(R"(database MAIN.mdb
table COLIST
  field CONO Integer
  field CONAME Text 30 zerolength
table JOBCOST
  field TAG Long
  field CONO Integer
  field JOBNO Text 8 zerolength
  field AMT Double
  index JOBCOST : CONO, JOBNO
)"));
        dao::Workspace ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksBENCH"),
                                                           QStringLiteral("admin"), QString());
        // The appender writes JOBCOST's four fields in the order listed, which is the order of
        // each Append below.
        dao::Database db = dao::createDatabase(schema, file, {}, ws);
        dao::Appender rows = db.OpenAppender(QStringLiteral("JOBCOST"),
                                             {QStringLiteral("TAG"), QStringLiteral("CONO"),
                                              QStringLiteral("JOBNO"), QStringLiteral("AMT")});
        // All the appends share one transaction, committed before the appender, database and
        // workspace are closed in turn.
        ws.BeginTrans();
        for (int i = 0; i < records; ++i)
            rows.Append({Variant::fromLong(i), Variant::fromInteger(static_cast<qint16>(i % 7)),
                         Variant(QString::number((i * 7919) % 100000)),
                         Variant::fromDouble(i * 0.25)});
        ws.CommitTrans();
        rows.Close();
        db.Close();
        ws.Close();
    }
    QString folder, file;
};

Site& site(int records)
{
    // A site is built on the first request for its count and then kept for the rest of the
    // process. Refresh and SqlUpdate therefore work on the same file, each starting from the job
    // numbers the earlier passes left.
    static std::map<int, std::unique_ptr<Site>> all;
    auto& slot = all[records];
    if (!slot)
        slot = std::make_unique<Site>(records);
    return *slot;
}

// The two formats in turn, so that every pass changes every job number.
const char* const kTypes[] = {"C", "N"};

void Refresh(benchmark::State& state)
{
    Site& s = site(static_cast<int>(state.range(0)));
    bench::CountingPrompter prompts;
    // The pass number picks the format: passes 0, 2, 4 use "C" and passes 1, 3 use "N". Each
    // refresh is thus asked for a format other than the one the previous pass wrote.
    int pass = 0;
    long long counted = 0;
    bench::PeakMemory memory;
    memory.start();
    for (auto _ : state) {
        // A new refresh for each iteration, over the site folder, with the chosen format and a
        // width of 8.
        sitesettings::JobNumberRefresh refresh(s.folder, QString::fromLatin1(kTypes[pass++ % 2]),
                                               8);
        // Only the third progress member is set; it takes each progress text and bumps counted, so
        // progress is reported without a window.
        refresh.setProgress({{}, {}, [&counted](const QString&) { ++counted; }});
        if (!refresh.run())
            state.SkipWithError("the refresh did not complete");
    }
    // The prompter counts messages over all iterations; any message marks the whole benchmark as
    // failed.
    if (prompts.count)
        state.SkipWithError("the refresh raised a message");
    memory.report(state);
}

// The same format as an SQL function of a bare connection.
void formatFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The user data is the format letter that the function was registered with.
    const auto* type = static_cast<const char*>(sqlite3_user_data(ctx));
    // A NULL job number is formatted as eight spaces, the width the refresh uses.
    const QString in =
        sqlite3_value_type(argv[0]) == SQLITE_NULL
            ? QString(8, QLatin1Char(' '))
            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                sqlite3_value_bytes(argv[0]));
    // The result is copied with SQLITE_TRANSIENT because out is destroyed when the function
    // returns.
    const QByteArray out = vqFormatCode(in, QString::fromLatin1(type), 8).toUtf8();
    sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

void SqlUpdate(benchmark::State& state)
{
    Site& s = site(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    // Opened without CREATE, so the file must already exist; site() has made it.
    sqlite3_open_v2(QFile::encodeName(s.file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Registers the layer's collation, so that physical columns and indexes declared with it can
    // be updated.
    dao::detail::registerCollation(db);
    // A negative cache_size is in KiB: -65536 gives a 64 MiB page cache.
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Registers one function per format, named "C" and "N", each carrying its own name as user
    // data for formatFunction.
    for (const char* type : kTypes)
        sqlite3_create_function_v2(db, type, 1, SQLITE_UTF8, const_cast<char*>(type),
                                   &formatFunction, nullptr, nullptr, nullptr);
    // Physical tables are named "T" plus their MSysTables Id, and fields "F" plus their MSysFields
    // Id.
    const QByteArray table =
        "T" + bench::physical(db, "SELECT Id FROM MSysTables WHERE Name = 'JOBCOST'");
    const QByteArray jobno =
        "F" + bench::physical(db, "SELECT f.Id FROM MSysFields f JOIN MSysTables t ON "
                                  "f.TableId = t.Id WHERE t.Name = 'JOBCOST' AND f.Name = 'JOBNO'");
    int pass = 0;
    bench::PeakMemory memory;
    memory.start();
    for (auto _ : state) {
        // For pass 0 this becomes UPDATE "T<id>" SET "F<id>" = "C"("F<id>"), which rewrites every
        // row in one statement.
        const QByteArray sql = "UPDATE \"" + table + "\" SET \"" + jobno + "\" = \"" +
                               kTypes[pass++ % 2] + "\"(\"" + jobno + "\")";
        // Each pass runs in its own transaction; a failed UPDATE is reported and the COMMIT still
        // runs.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    memory.report(state);
    sqlite3_close(db);
}

// Three timed iterations per size, so both formats run: C, N, C.
BENCHMARK(Refresh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SqlUpdate)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
