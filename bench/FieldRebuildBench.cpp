// The definition update's field rebuild on a table of 100,000 and of 1,000,000
// records, against a bare SQLite program doing the same steps on a copy of the
// same file: drop the index over the field, add TEMPFIELD, fill it from the
// field (one UPDATE), drop the field, add it again with its new definition,
// copy the values back (one UPDATE), drop TEMPFIELD, make the index again, all
// in one transaction.
//
//   Update/<records>/0   the whole update run, a field type change Long to Text 12
//   Bare/<records>/0     the same steps in bare SQL, the conversion the run's own
//                        (convertValue registered as an SQL function)
//   Update/<records>/1   the whole update run, a field size change Text 20 to 10
//   Bare/<records>/1     the same steps in bare SQL (substr)
//
// The update run also reads its definitions, takes the snapshot, writes its log
// and sets the field order: a fixed cost next to the rebuild. Each run starts
// from a fresh copy of the table, made outside the timing.

#include "BenchSupport.h"
#include "UpdateHost.h"
#include "definitions/DefinitionUpdate.h"
#include "definitions/FieldConversion.h"
#include "platform/dao/Internal.h"
#include "support/db/TestDatabases.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

using namespace definitions;

QByteArray scalar(sqlite3* db, const QByteArray& sql)
{
    return bench::physical(db, sql.constData());
}

// One job site with JOB.mdb of `records` records and the wanted definition
// that changes its field F; a pristine copy of the target is kept aside.
struct Site
{
    Site(int records, bool typeChange) : typeChange(typeChange)
    {
        drive = std::make_unique<testdb::ScopedDrive>(QLatin1Char('C'),
                                                      dir.filePath(QStringLiteral("drive_c")));
        const QString zuldef = dir.create(QStringLiteral("ZULDEF.mdb"), {}, QStringLiteral("work"));
        current = std::make_unique<testdb::ScopedCurrentFolder>(dir.filePath("work"));
        testdb::addRows(
            zuldef, QStringLiteral("DATABASES"),
            {QStringLiteral("DBNAME"), QStringLiteral("PATHCODE"), QStringLiteral("Modules")},
            {{vb::Variant(QStringLiteral("JOB")), vb::Variant(QStringLiteral("DBPATHS")),
              vb::Variant(QStringLiteral("A"))}});
        auto wanted = [](const char* field, int size, int type, int opos) {
            return testdb::Row{vb::Variant(QStringLiteral("JOB")),
                               vb::Variant(QStringLiteral("T")),
                               vb::Variant(QString::fromLatin1(field)),
                               vb::Variant::fromInteger(static_cast<qint16>(size)),
                               vb::Variant::fromInteger(static_cast<qint16>(type)),
                               vb::Variant::fromInteger(static_cast<qint16>(opos))};
        };
        testdb::addRows(zuldef, QStringLiteral("NEWDEF"),
                        {QStringLiteral("DBNAME"), QStringLiteral("TNAME"), QStringLiteral("FNAME"),
                         QStringLiteral("FSIZE"), QStringLiteral("FTYPE"), QStringLiteral("OPOS")},
                        {wanted("K", 4, dao::dbLong, 0), typeChange
                                                             ? wanted("F", 12, dao::dbText, 1)
                                                             : wanted("F", 10, dao::dbText, 1)});
        for (const auto& [name, key] : {std::pair{"PrimaryKey", "K"}, std::pair{"ByF", "F"}}) {
            QStringList fields{QStringLiteral("DBNAME"), QStringLiteral("TNAME"),
                               QStringLiteral("IName"), QStringLiteral("KEYSTRING")};
            testdb::Row row{vb::Variant(QStringLiteral("JOB")), vb::Variant(QStringLiteral("T")),
                            vb::Variant(QString::fromLatin1(name)),
                            vb::Variant(QString::fromLatin1(key))};
            for (int k = 1; k <= 10; ++k) {
                fields << QStringLiteral("IKEY%1").arg(k, 2, 10, QLatin1Char('0'));
                row.push_back(vb::Variant(k == 1 ? QString::fromLatin1(key) : QString(20, ' ')));
            }
            testdb::addRows(zuldef, QStringLiteral("NEWINDEXES"), fields, {row});
        }

        pristine = dir.createFromText(
            QStringLiteral("JOB.mdb"),
            QStringLiteral("table T\n  field K Long\n  field F ") +
                (typeChange ? QStringLiteral("Long") : QStringLiteral("Text 20")) +
                QStringLiteral("\n  index PrimaryKey primary unique : K\n  index ByF : F\n"),
            QStringLiteral("pristine"));
        target = dir.filePath(QStringLiteral("drive_c/SITES/S1/JOB.mdb"));
        bare = dir.filePath(QStringLiteral("bare/JOB.mdb"));
        QDir().mkpath(dir.filePath(QStringLiteral("drive_c/SITES/S1")));
        QDir().mkpath(dir.filePath(QStringLiteral("bare")));

        sqlite3* db = nullptr;
        sqlite3_open(pristine.toUtf8().constData(), &db);
        dao::detail::registerCollation(db);
        table = "T" + scalar(db, "SELECT \"Id\" FROM \"MSysTables\" WHERE \"Name\" = 'T'");
        const QByteArray tableId = table.mid(1);
        key = "F" + scalar(db, "SELECT \"Id\" FROM \"MSysFields\" WHERE \"Name\" = 'K' AND "
                               "\"TableId\" = " +
                                   tableId);
        field = "F" + scalar(db, "SELECT \"Id\" FROM \"MSysFields\" WHERE \"Name\" = 'F' AND "
                                 "\"TableId\" = " +
                                     tableId);
        index = "I" + scalar(db, "SELECT \"Id\" FROM \"MSysIndexes\" WHERE \"Name\" = 'ByF' AND "
                                 "\"TableId\" = " +
                                     tableId);
        const QByteArray value =
            typeChange ? "(n * 7919) % 1000003" : "'NAME' || ((n * 7919) % 1000003)";
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        char* error = nullptr;
        if (sqlite3_exec(
                db,
                ("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < " +
                 QByteArray::number(records) + ") INSERT INTO \"" + table + "\"(\"" + key +
                 "\", \"" + field + "\") SELECT n, " + value + " FROM c")
                    .constData(),
                nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("cannot fill the table: %s", error);
        if (scalar(db, "SELECT count(*) FROM \"" + table + "\"").toInt() != records)
            qFatal("the table is not filled");
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    static void copy(const QString& from, const QString& to)
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(to + QLatin1String(suffix));
        QFile::copy(from, to);
    }

    testdb::TempFolder dir;
    std::unique_ptr<testdb::ScopedDrive> drive;
    std::unique_ptr<testdb::ScopedCurrentFolder> current;
    bool typeChange;
    QString pristine, target, bare;
    QByteArray table, key, field, index;
};

Site& site(int records, bool typeChange)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Site>> sites;
    auto& s = sites[{records, typeChange}];
    if (!s)
        s = std::make_unique<Site>(records, typeChange);
    return *s;
}

void Update(benchmark::State& state)
{
    const bool typeChange = state.range(1) == 0;
    Site& s = site(static_cast<int>(state.range(0)), typeChange);
    bench::CountingPrompter prompts;
    bench::UpdateHost host(QStringLiteral("Changed Field"));
    bench::PeakMemory memory;
    memory.start();
    for (auto _ : state) {
        state.PauseTiming();
        Site::copy(s.pristine, s.target);
        state.ResumeTiming();
        DefinitionUpdate run(host);
        run.strMODULEID = QStringLiteral("M");
        run.openDefinitions();
        run.tags.toggle({1, QStringLiteral("SITE1"), QStringLiteral("C:\\SITES\\S1")});
        run.ProcessTaggedItems();
    }
    if (prompts.count != 0 || host.errors != 0 || host.actions == 0)
        state.SkipWithError("the update did not change the field as it should");
    memory.report(state);
}

// Pass 1's conversion in the bare program: the run's own rule.
void convertLongToText(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const ConvertedValue c =
        convertValue(vb::Variant::fromLong(static_cast<qint32>(sqlite3_value_int64(argv[0]))),
                     dao::dbLong, dao::dbText, 12);
    const QByteArray text = c.value.stringValue().toUtf8();
    sqlite3_result_text(ctx, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Bare(benchmark::State& state)
{
    const bool typeChange = state.range(1) == 0;
    Site& s = site(static_cast<int>(state.range(0)), typeChange);
    const QByteArray t = "\"" + s.table + "\"";
    const QByteArray f = "\"" + s.field + "\"";
    const QByteArray steps =
        "BEGIN IMMEDIATE; DROP INDEX \"" + s.index + "\"; ALTER TABLE " + t +
        " ADD COLUMN \"TEMP\" TEXT COLLATE DAOTEXT; UPDATE " + t + " SET \"TEMP\" = " +
        (typeChange ? "convert_value(" + f + ")" : "substr(" + f + ", 1, 10)") + "; ALTER TABLE " +
        t + " DROP COLUMN " + f + "; ALTER TABLE " + t +
        " ADD COLUMN \"NEW\" TEXT COLLATE DAOTEXT; UPDATE " + t +
        " SET \"NEW\" = coalesce(\"TEMP\", ''); ALTER TABLE " + t +
        " DROP COLUMN \"TEMP\"; CREATE INDEX \"" + s.index + "\" ON " + t + "(\"NEW\"); COMMIT";
    for (auto _ : state) {
        state.PauseTiming();
        Site::copy(s.pristine, s.bare);
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open(s.bare.toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA cache_size=-65536", nullptr, nullptr,
                     nullptr);
        dao::detail::registerCollation(db);
        sqlite3_create_function_v2(db, "convert_value", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, convertLongToText, nullptr, nullptr, nullptr);
        char* error = nullptr;
        if (sqlite3_exec(db, steps.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            state.SkipWithError(error ? error : "bare steps failed");
            sqlite3_free(error);
        }
        sqlite3_close(db);
    }
}

// Both kinds of change on both sizes, each run once on a fresh copy, five times.
void runs(benchmark::internal::Benchmark* b)
{
    for (int kind : {0, 1})
        for (int records : {100000, 1000000})
            b->Args({records, kind});
    bench::withMinAndMax(b)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->UseRealTime();
}

BENCHMARK(Update)->Apply(runs);
BENCHMARK(Bare)->Apply(runs);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
