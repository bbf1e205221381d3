// The definition update's creation of a required database: one job site whose
// database NEWDB is missing, so the update creates it and adds its wanted table
// T (one Long field A), against a bare SQLite program making the same database
// in a folder beside: opened with CREATE in write-ahead logging, the layer's
// catalog tables and rows in one transaction, the table and its catalog rows in
// a second, closed.
//
//   Create   the whole update run over the job site, the database made
//   Present  the same run with the database already whole: no creation, but a
//            snapshot of the definition it finds (a new database has none to
//            take), so no floor under Create
//   Bare     the bare program
//
// Each run of Create and Bare starts with the database removed, outside the
// timing. Wall time: the creation waits for the disk, which CPU time would hide.

#include "BenchSupport.h"
#include "UpdateHost.h"
#include "definitions/DefinitionUpdate.h"
#include "support/db/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

using namespace definitions;

// ZULDEF.mdb in the current folder, requiring NEWDB (table T, a Long A) in
// every job site's folder; the job site C:\SITES\S1, its folder there.
struct Site
{
    Site()
    {
        drive = std::make_unique<testdb::ScopedDrive>(QLatin1Char('C'),
                                                      dir.filePath(QStringLiteral("drive_c")));
        const QString zuldef = dir.create(QStringLiteral("ZULDEF.mdb"), {}, QStringLiteral("work"));
        current = std::make_unique<testdb::ScopedCurrentFolder>(dir.filePath("work"));
        testdb::addRows(
            zuldef, QStringLiteral("DATABASES"),
            {QStringLiteral("DBNAME"), QStringLiteral("PATHCODE"), QStringLiteral("Modules"),
             QStringLiteral("Optional"), QStringLiteral("ONLYONCE")},
            {{vb::Variant(QStringLiteral("NEWDB")), vb::Variant(QStringLiteral("DBPATHS")),
              vb::Variant(QStringLiteral("M")), vb::Variant(false), vb::Variant(false)}});
        testdb::addRows(
            zuldef, QStringLiteral("NEWDEF"),
            {QStringLiteral("DBNAME"), QStringLiteral("TNAME"), QStringLiteral("FNAME"),
             QStringLiteral("FSIZE"), QStringLiteral("FTYPE"), QStringLiteral("OPOS")},
            {{vb::Variant(QStringLiteral("NEWDB")), vb::Variant(QStringLiteral("T")),
              vb::Variant(QStringLiteral("A")), vb::Variant::fromInteger(qint16(4)),
              vb::Variant::fromInteger(qint16(dao::dbLong)), vb::Variant::fromInteger(qint16(0))}});
        QDir().mkpath(dir.filePath(QStringLiteral("drive_c/SITES/S1")));
        QDir().mkpath(dir.filePath(QStringLiteral("bare")));
        target = dir.filePath(QStringLiteral("drive_c/SITES/S1/NEWDB.mdb"));
        bare = dir.filePath(QStringLiteral("bare/NEWDB.mdb"));
    }

    static void remove(const QString& file)
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(suffix));
    }

    void update(bench::UpdateHost& host) const
    {
        DefinitionUpdate run(host);
        run.strMODULEID = QStringLiteral("M");
        run.openDefinitions();
        run.tags.toggle({1, QStringLiteral("SITE1"), QStringLiteral("C:\\SITES\\S1")});
        run.ProcessTaggedItems();
    }

    testdb::TempFolder dir;
    std::unique_ptr<testdb::ScopedDrive> drive;
    std::unique_ptr<testdb::ScopedCurrentFolder> current;
    QString target, bare;
};

Site& site()
{
    static Site s;
    return s;
}

void Create(benchmark::State& state)
{
    Site& s = site();
    bench::CountingPrompter prompts;
    bench::UpdateHost host(QStringLiteral("Added New Table."));
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Site::remove(s.target);
        state.ResumeTiming();
        s.update(host);
        ++runs;
    }
    if (prompts.count != 0 || host.errors != 0 || host.actions != runs)
        state.SkipWithError("the update did not create the database as it should");
}

void Present(benchmark::State& state)
{
    Site& s = site();
    bench::CountingPrompter prompts;
    bench::UpdateHost host(QStringLiteral("Added New Table."));
    if (!QFile::exists(s.target))
        s.update(host);
    host.actions = 0;
    for (auto _ : state)
        s.update(host);
    if (prompts.count != 0 || host.errors != 0 || host.actions != 0)
        state.SkipWithError("the update changed a database that was whole");
}

// The layer's catalog (platform/dao/Catalog.cpp) and what adding table T with
// its field writes into it.
constexpr const char* kBareSteps =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN;"
    " CREATE TABLE \"MSysDatabase\"(\"Name\" TEXT PRIMARY KEY, \"Value\");"
    " CREATE TABLE \"MSysTables\"(\"Id\" INTEGER PRIMARY KEY, \"Name\" TEXT NOT NULL,"
    " \"Attributes\" INTEGER NOT NULL DEFAULT 0, \"RecordCount\" INTEGER NOT NULL DEFAULT 0);"
    " CREATE TABLE \"MSysFields\"(\"Id\" INTEGER PRIMARY KEY, \"TableId\" INTEGER NOT NULL,"
    " \"Name\" TEXT NOT NULL, \"Type\" INTEGER NOT NULL, \"Size\" INTEGER NOT NULL,"
    " \"OrdinalPosition\" INTEGER NOT NULL, \"AllowZeroLength\" INTEGER NOT NULL,"
    " \"Required\" INTEGER NOT NULL, \"DefaultValue\" TEXT, \"Attributes\" INTEGER NOT NULL,"
    " \"NextValue\" INTEGER);"
    " CREATE TABLE \"MSysIndexes\"(\"Id\" INTEGER PRIMARY KEY, \"TableId\" INTEGER NOT NULL,"
    " \"Name\" TEXT NOT NULL, \"Primary\" INTEGER NOT NULL, \"Unique\" INTEGER NOT NULL,"
    " \"IgnoreNulls\" INTEGER NOT NULL, \"Required\" INTEGER NOT NULL);"
    " CREATE TABLE \"MSysIndexFields\"(\"IndexId\" INTEGER NOT NULL,"
    " \"Position\" INTEGER NOT NULL, \"FieldId\" INTEGER NOT NULL,"
    " \"Descending\" INTEGER NOT NULL, PRIMARY KEY(\"IndexId\", \"Position\"));"
    " INSERT INTO \"MSysDatabase\" VALUES('CatalogVersion', 1), ('CollatingOrder', 1033),"
    " ('Format', 'Tavrilo database 1');"
    " COMMIT; BEGIN IMMEDIATE;"
    " INSERT INTO \"MSysDatabase\" VALUES('LastId', 2);"
    " INSERT INTO \"MSysTables\" VALUES(1, 'T', 0, 0);"
    " INSERT INTO \"MSysFields\" VALUES(2, 1, 'A', 4, 4, 0, 0, 0, NULL, 0, 1);"
    " CREATE TABLE \"T1\"(\"rid\" INTEGER PRIMARY KEY AUTOINCREMENT, \"F2\" INTEGER);"
    " UPDATE \"MSysDatabase\" SET \"Value\" = \"Value\" + 1 WHERE \"Name\" = 'CatalogVersion';"
    " COMMIT";

void Bare(benchmark::State& state)
{
    Site& s = site();
    const QByteArray path = QFile::encodeName(s.bare);
    for (auto _ : state) {
        state.PauseTiming();
        Site::remove(s.bare);
        state.ResumeTiming();
        sqlite3* db = nullptr;
        char* error = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK ||
            sqlite3_exec(db, kBareSteps, nullptr, nullptr, &error) != SQLITE_OK) {
            state.SkipWithError(error ? error : sqlite3_errmsg(db));
            sqlite3_free(error);
        }
        sqlite3_close(db);
    }
}

// Five repetitions of 20 runs each.
void runs(benchmark::internal::Benchmark* b)
{
    bench::withMinAndMax(b)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20)
        ->Repetitions(5)
        ->UseRealTime();
}

BENCHMARK(Create)->Apply(runs);
BENCHMARK(Present)->Apply(runs);
BENCHMARK(Bare)->Apply(runs);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
