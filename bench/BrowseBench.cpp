// The browse list on tables of 1,000 and 1,000,000 records: opening a list
// (first page, first and last record of the range), Page Down, Page Up, End and Home in
// turn, and a typed search (a character typed and taken back in turn), over the whole table and
// over a fixed-key range (a fifth of the table), against bare SQLite statements reading the rows
// each step shows.
//
//   Browse<Step>/<records>/<0 whole table, 1 fixed key>
//   Sql<Step>/<records>/<same>

#include "BenchSupport.h"
#include "library/browse/BrowseList.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Internal.h"
#include "platform/dao/Schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

using vb::Variant;

constexpr int kCompanies = 5; // a fixed-key range holds a fifth of the table
constexpr int kRangeCompany = 2;
constexpr int kRows = 12;

QString jobNo(int i)
{
    return QStringLiteral("%1").arg(i / kCompanies, 8, 10, QLatin1Char('0'));
}
// Names whose order is unrelated to the job numbers: a typed digit lands mid-range.
QString jobName(int i)
{
    const long long scrambled = (static_cast<long long>(i) * 7919 + 13) % 10000000;
    return QStringLiteral("%1 job").arg(scrambled, 7, 10, QLatin1Char('0'));
}

struct BenchDb
{
    QString file;
    dao::Workspace ws;
    dao::Database db;
    sqlite3* raw = nullptr;
    QByteArray table, cono, jobno, name; // physical names
};

using bench::folder;
using bench::physical;

BenchDb& benchDb(int rows)
{
    static std::map<int, std::unique_ptr<BenchDb>> all;
    auto& slot = all[rows];
    if (slot)
        return *slot;
    slot = std::make_unique<BenchDb>();
    BenchDb& b = *slot;
    b.file = folder().filePath(QStringLiteral("BROWSE%1.MDB").arg(rows));
    const dao::Schema schema = dao::parseSchema(QStringLiteral(R"(database BROWSE.MDB
table JOBLIST
  field CONO Integer
  field JOBNO Text 8 zerolength
  field JOBNAME Text 50 zerolength
  index JOBLIST primary unique : CONO, JOBNO
  index JOBNAME : CONO, JOBNAME
)"));
    b.ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksBENCH"), QStringLiteral("admin"),
                                          QString());
    b.db = dao::createDatabase(schema, b.file, {}, b.ws);
    {
        dao::Recordset rs = b.db.OpenRecordset(QStringLiteral("JOBLIST"));
        b.ws.BeginTrans();
        const long long step = 7919; // scattered insertion order
        for (int n = 0; n < rows; ++n) {
            const int i = static_cast<int>((n * step) % rows);
            rs.AddNew();
            rs.setField(QStringLiteral("CONO"), Variant(i % kCompanies));
            rs.setField(QStringLiteral("JOBNO"), Variant(jobNo(i)));
            rs.setField(QStringLiteral("JOBNAME"), Variant(jobName(i)));
            rs.Update();
        }
        b.ws.CommitTrans();
    }
    sqlite3_open_v2(QFile::encodeName(b.file).constData(), &b.raw, SQLITE_OPEN_READWRITE, nullptr);
    dao::detail::registerCollation(b.raw);
    // The same page cache as the layer's connections; the load's log written
    // back into the file, so both read the same pages from the same place.
    sqlite3_exec(b.raw, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    sqlite3_exec(b.raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    b.table = "T" + physical(b.raw, "SELECT Id FROM MSysTables WHERE Name = 'JOBLIST'");
    b.cono = "F" + physical(b.raw, "SELECT Id FROM MSysFields WHERE Name = 'CONO'");
    b.jobno = "F" + physical(b.raw, "SELECT Id FROM MSysFields WHERE Name = 'JOBNO'");
    b.name = "F" + physical(b.raw, "SELECT Id FROM MSysFields WHERE Name = 'JOBNAME'");
    return b;
}

// A list as a window sets it up, drawn into memory cells: over the whole table
// in job-number order with the company typed as a number, or over one company
// in name order with the name typed.
struct List
{
    browse::MemoryCells cells{kRows, 2};
    std::unique_ptr<browse::BrowseList> list;
    dao::Recordset rs;

    List(BenchDb& b, bool keyed)
    {
        rs = b.db.OpenRecordset(QStringLiteral("JOBLIST"));
        browse::BrowseOptions o;
        o.rows = kRows;
        o.typedSearch = true;
        o.swallowKeys = true;
        list = std::make_unique<browse::BrowseList>(cells, o);
        list->keyToChar = [](int code, int) { return QString(QChar(code)); };
        if (keyed) {
            list->setSource(rs, QStringLiteral("JOBNAME"),
                            {{Variant(kRangeCompany), QStringLiteral("CONO")}});
            list->setColumns(
                {{QStringLiteral("JOBNAME"), QString()}, {QStringLiteral("JOBNO"), QString()}});
            list->strSearchType = QStringLiteral("C");
            list->intSearchLen = 50;
        } else {
            list->setSource(rs, QStringLiteral("JOBLIST"));
            list->setColumns(
                {{QStringLiteral("CONO"), QString()}, {QStringLiteral("JOBNO"), QString()}});
            list->strSearchType = QStringLiteral("N");
            list->intSearchLen = 2;
        }
        list->LoadList();
    }
    // The list's last read goes as the event loop would let it go, so that it
    // does not stand beside the bare statements' reads (a read lock the
    // process already holds is taken again without a system call).
    ~List()
    {
        rs.Close();
        QCoreApplication::processEvents();
    }
    List(const List&) = delete;
    List& operator=(const List&) = delete;
};

// A bare statement on the same file reading the columns a row shows.
struct Bare
{
    sqlite3_stmt* st = nullptr;
    Bare(BenchDb& b, const QByteArray& tail)
    {
        const QByteArray sql = "SELECT rid, " + b.cono + ", " + b.jobno + ", " + b.name + " FROM " +
                               b.table + " " + tail;
        if (sqlite3_prepare_v3(b.raw, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st,
                               nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql.constData(), sqlite3_errmsg(b.raw));
    }
    ~Bare() { sqlite3_finalize(st); }

    // Steps through the rows, turning the shown columns into texts as a row of
    // the list does; the key columns of the last row read are kept (the sort
    // column `keyColumn`: 2 the job number, 3 the name).
    int read(QByteArray* lastKey = nullptr, int* lastCono = nullptr, int keyColumn = 2)
    {
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++n;
            const QString job =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                  sqlite3_column_bytes(st, 2));
            const QString name =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)),
                                  sqlite3_column_bytes(st, 3));
            benchmark::DoNotOptimize(job);
            benchmark::DoNotOptimize(name);
            if (lastCono)
                *lastCono = sqlite3_column_int(st, 1);
            if (lastKey)
                *lastKey =
                    QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, keyColumn)),
                               sqlite3_column_bytes(st, keyColumn));
        }
        sqlite3_reset(st);
        return n;
    }
};

// The order and range of a list in SQL terms.
struct Shape
{
    QByteArray where, order, desc, keyColumn;
    Shape(BenchDb& b, bool keyed)
    {
        if (keyed) {
            where = b.cono + " = " + QByteArray::number(kRangeCompany);
            order = b.name + ", rid";
            desc = b.name + " DESC, rid DESC";
            keyColumn = b.name;
        } else {
            where = "1";
            order = b.cono + ", " + b.jobno + ", rid";
            desc = b.cono + " DESC, " + b.jobno + " DESC, rid DESC";
            keyColumn = b.jobno;
        }
    }
};

int records(const benchmark::State& s)
{
    return static_cast<int>(s.range(0));
}
bool keyed(const benchmark::State& s)
{
    return s.range(1) != 0;
}

// ---- opening a list ---------------------------------------------------------------------

void BrowseOpen(benchmark::State& state)
{
    BenchDb& b = benchDb(records(state));
    List l(b, keyed(state));
    bench::PeakMemory memory;
    memory.start();
    for (auto _ : state)
        l.list->LoadList();
    memory.report(state);
}

void SqlOpen(benchmark::State& state)
{
    BenchDb& b = benchDb(records(state));
    const Shape s(b, keyed(state));
    Bare page(b, "WHERE " + s.where + " ORDER BY " + s.order + " LIMIT 12");
    Bare last(b, "WHERE " + s.where + " ORDER BY " + s.desc + " LIMIT 1");
    for (auto _ : state) {
        page.read();
        last.read();
    }
}

// ---- Page Down ----------------------------------------------------------------------------

void BrowsePageDown(benchmark::State& state)
{
    BenchDb& b = benchDb(records(state));
    List l(b, keyed(state));
    bench::PeakMemory memory;
    memory.start();
    for (auto _ : state) {
        int key = browse::KeyPageDown;
        l.list->HandleBrowseKey(key, 0);
        if (l.list->strCurBookmark == l.list->strLastBookmark) {
            state.PauseTiming();
            key = browse::KeyHome;
            l.list->HandleBrowseKey(key, 0);
            state.ResumeTiming();
        }
    }
    memory.report(state);
}

void SqlPageDown(benchmark::State& state)
{
    BenchDb& b = benchDb(records(state));
    const bool k = keyed(state);
    const Shape s(b, k);
    // The twelve rows of the next page start at the last row of the page before.
    Bare next(b, "WHERE " + s.where + " AND (" + (k ? QByteArray() : b.cono + ", ") + s.keyColumn +
                     ") >= (" + (k ? QByteArray() : QByteArray("?2, ")) + "?1) ORDER BY " +
                     s.order + " LIMIT 12");
    Bare first(b, "WHERE " + s.where + " ORDER BY " + s.order + " LIMIT 12");
    const int keyColumn = k ? 3 : 2;
    QByteArray lastKey;
    int lastCono = 0;
    first.read(&lastKey, &lastCono, keyColumn);
    for (auto _ : state) {
        sqlite3_bind_text(next.st, 1, lastKey.constData(), static_cast<int>(lastKey.size()),
                          SQLITE_TRANSIENT);
        if (!k)
            sqlite3_bind_int(next.st, 2, lastCono);
        if (next.read(&lastKey, &lastCono, keyColumn) < kRows) {
            state.PauseTiming();
            first.read(&lastKey, &lastCono, keyColumn);
            state.ResumeTiming();
        }
    }
}

// ---- Page Up -----------------------------------------------------------------------------

void BrowsePageUp(benchmark::State& state)
{
    BenchDb& b = benchDb(records(state));
    List l(b, keyed(state));
    bench::PeakMemory memory;
    memory.start();
    int key = browse::KeyEnd;
    l.list->HandleBrowseKey(key, 0);
    for (auto _ : state) {
        key = browse::KeyPageUp;
        l.list->HandleBrowseKey(key, 0);
        if (l.list->strTopBookmark == l.list->strFirstBookmark) {
            state.PauseTiming();
            key = browse::KeyEnd;
            l.list->HandleBrowseKey(key, 0);
            state.ResumeTiming();
        }
    }
    memory.report(state);
}

void SqlPageUp(benchmark::State& state)
{
    BenchDb& b = benchDb(records(state));
    const bool k = keyed(state);
    const Shape s(b, k);
    // The twelve rows of the page before end at the top row of the page shown.
    Bare previous(b, "WHERE " + s.where + " AND (" + (k ? QByteArray() : b.cono + ", ") +
                         s.keyColumn + ") <= (" + (k ? QByteArray() : QByteArray("?2, ")) +
                         "?1) ORDER BY " + s.desc + " LIMIT 12");
    Bare last(b, "WHERE " + s.where + " ORDER BY " + s.desc + " LIMIT 1");
    const int keyColumn = k ? 3 : 2;
    QByteArray topKey;
    int topCono = 0;
    last.read(&topKey, &topCono, keyColumn);
    for (auto _ : state) {
        sqlite3_bind_text(previous.st, 1, topKey.constData(), static_cast<int>(topKey.size()),
                          SQLITE_TRANSIENT);
        if (!k)
            sqlite3_bind_int(previous.st, 2, topCono);
        if (previous.read(&topKey, &topCono, keyColumn) < kRows) {
            state.PauseTiming();
            last.read(&topKey, &topCono, keyColumn);
            state.ResumeTiming();
        }
    }
}

// ---- End (and Home: the two keys in turn) ------------------------------------------------

void BrowseEnd(benchmark::State& state)
{
    BenchDb& b = benchDb(records(state));
    List l(b, keyed(state));
    bench::PeakMemory memory;
    memory.start();
    bool end = true;
    for (auto _ : state) {
        int key = end ? browse::KeyEnd : browse::KeyHome;
        l.list->HandleBrowseKey(key, 0);
        end = !end;
    }
    memory.report(state);
}

void SqlEnd(benchmark::State& state)
{
    BenchDb& b = benchDb(records(state));
    const Shape s(b, keyed(state));
    Bare last(b, "WHERE " + s.where + " ORDER BY " + s.desc + " LIMIT 1");
    Bare first(b, "WHERE " + s.where + " ORDER BY " + s.order + " LIMIT 12");
    bool end = true;
    for (auto _ : state) {
        (end ? last : first).read();
        end = !end;
    }
}

// ---- a typed search: one character typed, then taken back --------------------------------

void BrowseTypedSearch(benchmark::State& state)
{
    BenchDb& b = benchDb(records(state));
    const bool k = keyed(state);
    List l(b, k);
    bench::PeakMemory memory;
    memory.start();
    bool typed = false;
    for (auto _ : state) {
        int key = typed ? browse::KeyBack : (k ? '5' : '3');
        l.list->HandleBrowseKey(key, 0);
        typed = !typed;
    }
    memory.report(state);
}

void SqlTypedSearch(benchmark::State& state)
{
    BenchDb& b = benchDb(records(state));
    const bool k = keyed(state);
    const Shape s(b, k);
    Bare seek(b, "WHERE " + s.where + " AND " + (k ? b.name : b.cono) + " >= ?1 ORDER BY " +
                     s.order + " LIMIT 12");
    const QByteArray typedText = "5";
    bool typed = false;
    for (auto _ : state) {
        if (k) {
            const QByteArray v = typed ? QByteArray() : typedText;
            sqlite3_bind_text(seek.st, 1, v.constData(), static_cast<int>(v.size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int(seek.st, 1, typed ? 0 : 3);
        }
        seek.read();
        typed = !typed;
    }
}

#define SIZES                                                                                      \
    ->ArgsProduct({{1000, 1000000}, {0, 1}})                                                       \
        ->ArgNames({"records", "keyed"})                                                           \
        ->Unit(benchmark::kMicrosecond)
BENCHMARK(BrowseOpen) SIZES;
BENCHMARK(SqlOpen) SIZES;
BENCHMARK(BrowsePageDown) SIZES;
BENCHMARK(SqlPageDown) SIZES;
BENCHMARK(BrowsePageUp) SIZES;
BENCHMARK(SqlPageUp) SIZES;
BENCHMARK(BrowseEnd) SIZES;
BENCHMARK(SqlEnd) SIZES;
BENCHMARK(BrowseTypedSearch) SIZES;
BENCHMARK(SqlTypedSearch) SIZES;

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
