// A labour invoice over one month on a generated job site of 50 and of 500 workers
// (one time card per worker and day, 30 days: 1,500 and 15,000 cards), run headless
// from the header to the total, against a bare SQLite program doing the same work:
// it reads the same rows the run reads (per day the day's cards and each card's
// employee, then per employee and day the cards again with their cost code,
// position, class code and dated rates) and writes what the run writes (the
// scratch table's pairs of tag and day, read back in name order; the invoice
// file's lines; the screen copy's rows).
//
//   LaborRun/<workers>   the whole run (checks, gathering, writing, file, screen copy)
//   SqlRun/<workers>     the bare program

#include "BenchSupport.h"
#include "invoicing/InvoiceRun.h"
#include "invoicing/InvoicingFixture.h"
#include "platform/dao/Internal.h"
#include "platform/vb/Interaction.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <tuple>

namespace {

using testdb::Int;
using testdb::Lng;
using testdb::Sng;
using vb::Variant;

// The day count drives the time cards made in Site and the day loop in SqlRun, so the two stay in
// step. Positions, classes and cost codes set how worker tags map onto lookups.
constexpr int kDays = 30;
constexpr int kPositions = 12;
constexpr int kClasses = 10;
constexpr int kCostCodes = 40;

Variant txt(const QString& s)
{
    return Variant(s);
}

// Gives the cost code for a number: i = 0 gives "1000" and i = 41 gives "1001". CCALIST and the
// time cards use it alike, so every card's code has a CCALIST row.
QString costCode(int i)
{
    return QString::number(1000 + i % kCostCodes);
}

// Fills the invoicing world's main database in one transaction, sets the QOX JPLIST row, and adds
// the labour invoice header whose bookmark each run loads.
struct Site
{
    explicit Site(int workers)
    {
        testdb::OpenDb main(world.main);
        dao::Database& db = main.db();
        // One transaction around every insert into main, committed before QOX is opened and the
        // header is added.
        main.workspace().BeginTrans();
        {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("EMPLOYEE"));
            for (int t = 1; t <= workers; ++t) {
                // Sort names in an order unrelated to the tags.
                const int scrambled = (t * 7919) % 100003;
                rs.AddNew();
                rs.setField(QStringLiteral("TAGNO"), Int(t));
                rs.setField(
                    QStringLiteral("RNAME"),
                    txt(QStringLiteral("WORKER %1, A").arg(scrambled, 6, 10, QLatin1Char('0'))));
                rs.setField(QStringLiteral("LNAME"), txt(QStringLiteral("WORKER%1").arg(t)));
                rs.setField(QStringLiteral("FNAME"), txt(QStringLiteral("A")));
                rs.setField(QStringLiteral("EMPNO"), txt(QString::number(100000 + t)));
                rs.Update();
            }
        }
        {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("PCLIST"));
            for (int p = 1; p <= kPositions; ++p) {
                rs.AddNew();
                rs.setField(QStringLiteral("PCTAG"), Int(p));
                rs.setField(QStringLiteral("PCNAME"), txt(QStringLiteral("POSITION %1").arg(p)));
                rs.Update();
            }
        }
        {
            dao::Recordset cc = db.OpenRecordset(QStringLiteral("CCLIST"));
            dao::Recordset rates = db.OpenRecordset(QStringLiteral("CCRATES"));
            // Class c gets base rates; for c = 1 these are PAYRATE 26, STBRATE 41.5, OTBRATE 62.25
            // and DTBRATE 83. Class 10 alone has DAYRATE set. Each class also gets two dated rate
            // rows, the second dated inside the invoiced month.
            for (int c = 1; c <= kClasses; ++c) {
                cc.AddNew();
                cc.setField(QStringLiteral("CCTAG"), Int(c));
                cc.setField(QStringLiteral("LTYPEST"), txt(QStringLiteral("ST")));
                cc.setField(QStringLiteral("LTYPEOT"), txt(QStringLiteral("OT")));
                cc.setField(QStringLiteral("DAYRATE"), Variant::fromBoolean(c == kClasses));
                cc.setField(QStringLiteral("PAYRATE"), Sng(25 + c));
                cc.setField(QStringLiteral("STBRATE"), Sng(40 + c * 1.5));
                cc.setField(QStringLiteral("OTBRATE"), Sng(60 + c * 2.25));
                cc.setField(QStringLiteral("DTBRATE"), Sng(80 + c * 3));
                cc.Update();
                for (const char* day : {"20231001", "20240115"}) {
                    rates.AddNew();
                    rates.setField(QStringLiteral("CCTAG"), Int(c));
                    rates.setField(QStringLiteral("LDATE"), txt(QString::fromLatin1(day)));
                    rates.setField(QStringLiteral("PAYRATE"), Sng(26 + c));
                    rates.setField(QStringLiteral("STBRATE"), Sng(41 + c * 1.5));
                    rates.setField(QStringLiteral("OTBRATE"), Sng(61 + c * 2.25));
                    rates.setField(QStringLiteral("DTBRATE"), Sng(81 + c * 3));
                    rates.Update();
                }
            }
        }
        {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("CCALIST"));
            // Forty cost codes for company 1 and the fixture's job, with CUSTCODEA1 "4500-0" to
            // "4500-39", all reimbursable.
            for (int i = 0; i < kCostCodes; ++i) {
                rs.AddNew();
                rs.setField(QStringLiteral("CONO"), Int(1));
                rs.setField(QStringLiteral("JOBNO"), txt(invtest::kJob));
                rs.setField(QStringLiteral("COSTCODEA"), txt(costCode(i)));
                rs.setField(QStringLiteral("CUSTCODEA1"), txt(QStringLiteral("4500-%1").arg(i)));
                rs.setField(QStringLiteral("NONREIM"), Variant::fromBoolean(false));
                rs.Update();
            }
        }
        {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("TCLIST"));
            // TCTAG numbers cards across days and workers: with 50 workers they run 1 to 1500.
            qint32 tctag = 0;
            for (int d = 0; d < kDays; ++d) {
                // d = 0 gives "20240101" and d = 29 gives "20240130", the header's end date.
                const QString day =
                    QDate(2024, 1, 1).addDays(d).toString(QStringLiteral("yyyyMMdd"));
                for (int t = 1; t <= workers; ++t) {
                    rs.AddNew();
                    rs.setField(QStringLiteral("TCTAG"), Lng(++tctag));
                    rs.setField(QStringLiteral("CONO"), Int(1));
                    rs.setField(QStringLiteral("JOBNO"), txt(invtest::kJob));
                    rs.setField(QStringLiteral("LDATE"), txt(day));
                    rs.setField(QStringLiteral("TAGNO"), Int(t));
                    // Worker t always has position 1 + t % 12 and class 1 + t % 10; t = 9 falls in
                    // class 10, the day-rate class. The cost code shifts by one each day. Cards
                    // with (t + d) % 3 == 0 get 2.5 hours of OT.
                    rs.setField(QStringLiteral("PCTAG"), Int(1 + t % kPositions));
                    rs.setField(QStringLiteral("CCTAG"), Int(1 + t % kClasses));
                    rs.setField(QStringLiteral("COSTCODEA"), txt(costCode(t + d)));
                    rs.setField(QStringLiteral("ST"), Sng(8));
                    rs.setField(QStringLiteral("OT"), Sng((t + d) % 3 == 0 ? 2.5 : 0));
                    rs.setField(QStringLiteral("DT"), Sng(0));
                    rs.Update();
                }
            }
        }
        main.workspace().CommitTrans();
        {
            // Edits the current JPLIST row of the QOX database; this happens after main is
            // committed.
            testdb::OpenDb qox(world.qox);
            dao::Recordset rs = qox.table(QStringLiteral("JPLIST"));
            rs.Edit();
            rs.setField(QStringLiteral("LOC1GROUP"), txt(QStringLiteral("A")));
            rs.setField(QStringLiteral("LOC1FIELD"), txt(QStringLiteral("2")));
            rs.Update();
        }
        // The header is a type L invoice from 01/01/2024 to 01/30/2024; its bookmark is what
        // run.load takes.
        bookmark =
            world.addHeader({{QStringLiteral("INVTYPE"), txt(QStringLiteral("L"))},
                             {QStringLiteral("BEGDATE"), txt(QStringLiteral("01/01/2024"))},
                             {QStringLiteral("ENDDATE"), txt(QStringLiteral("01/30/2024"))}});
    }

    // The lines the run writes, taken from one run.
    const QStringList& lines()
    {
        // Runs the invoice once on first call and caches every line the hook receives; later calls
        // return the cached list.
        if (m_lines.isEmpty()) {
            bench::CountingPrompter prompts;
            invoicing::InvoiceRun run;
            run.state.hooks.lineWritten = [this](const QString& line) { m_lines << line; };
            run.load(QStringLiteral("C:\\DATA"), bookmark);
            run.CreateInvoice();
            run.unload();
        }
        return m_lines;
    }

    invtest::World world;
    QString bookmark;

private:
    QStringList m_lines;
};

// Keeps at most one Site: a new worker count clears the old one before the new one is built, so
// their drive and current-folder mappings never overlap. In the order the benchmarks are
// registered, each size is therefore built twice: once for LaborRun and once for SqlRun.
Site& site(int workers)
{
    static std::map<int, std::unique_ptr<Site>> all;
    // One world at a time: each maps drive C and the current folder.
    auto it = all.find(workers);
    if (it == all.end()) {
        all.clear();
        it = all.emplace(workers, std::make_unique<Site>(workers)).first;
    }
    return *it->second;
}

// One InvoiceRun is reused, with a load, CreateInvoice and unload in each iteration. groups is
// reset per iteration, so its counter reports the last run.
void LaborRun(benchmark::State& state)
{
    Site& s = site(static_cast<int>(state.range(0)));
    bench::CountingPrompter prompts;
    invoicing::InvoiceRun run;
    int groups = 0;
    run.state.hooks.lineWritten = [&groups](const QString& line) {
        // A line starting with "D1|" counts as one group.
        groups += line.startsWith(QLatin1String("D1|"));
    };
    bench::PeakMemory memory;
    memory.start();
    for (auto _ : state) {
        groups = 0;
        run.load(QStringLiteral("C:\\DATA"), s.bookmark);
        run.CreateInvoice();
        run.unload();
    }
    // Checked once after the loop: any message during the iterations, or a last run that stopped,
    // fails the benchmark.
    if (prompts.count || !run.state.bolContinue)
        state.SkipWithError("the generated site raised a message or did not complete");
    state.counters["groups"] = groups;
    memory.report(state);
}

// A bare connection with prepared statements on the physical tables.
struct Bare
{
    // Opens an existing file, read-only unless told otherwise, with the layer's collation
    // registered, a 64 MiB cache and NORMAL sync.
    explicit Bare(const QString& file, bool readOnly = true)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                        readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
        dao::detail::registerCollation(db);
        sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    // Statements are finalized before the close, because sqlite3_close refuses a connection with
    // statements still open.
    ~Bare()
    {
        for (sqlite3_stmt* st : statements)
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // Returns the quoted physical name, e.g. "\"T3\"" for MSysTables Id 3, ready to splice into
    // SQL.
    QByteArray table(const char* name)
    {
        return "\"T" +
               bench::physical(db, QByteArray("SELECT Id FROM MSysTables WHERE Name = '") + name +
                                       "'") +
               "\"";
    }
    // Looks up the field's Id within the named table, so equal field names in other tables do not
    // match, and returns it quoted as "F<id>".
    QByteArray field(const char* tableName, const char* name)
    {
        return "\"F" +
               bench::physical(db, QByteArray("SELECT f.Id FROM MSysFields f JOIN MSysTables t ON "
                                              "f.TableId = t.Id WHERE t.Name = '") +
                                       tableName + "' AND f.Name = '" + name + "'") +
               "\"";
    }
    // A statement that fails to prepare ends the program. Every prepared statement is kept for the
    // destructor to finalize.
    sqlite3_stmt* prepare(const QByteArray& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql.constData(), sqlite3_errmsg(db));
        statements.push_back(st);
        return st;
    }
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;
};

void SqlRun(benchmark::State& state)
{
    Site& s = site(static_cast<int>(state.range(0)));
    const QStringList& lines = s.lines();
    // Main is only read; QOX and the user database are opened writable, since the scratch table
    // and the screen copy are written.
    Bare b(s.world.main);
    Bare q(s.world.qox, false);
    Bare u(s.world.user, false);
    const QByteArray buf = q.table("LINVBUFF"), bufTag = q.field("LINVBUFF", "TAGNO"),
                     bufDay = q.field("LINVBUFF", "LDATE"), bufName = q.field("LINVBUFF", "RNAME");
    // The scratch table takes the pairs of tag and day with the sort name. bufRead returns them
    // ordered by name, then tag, then day.
    sqlite3_stmt* bufAdd = q.prepare("INSERT INTO " + buf + "(" + bufTag + "," + bufDay + "," +
                                     bufName + ") VALUES(?1, ?2, ?3)");
    sqlite3_stmt* bufRead = q.prepare("SELECT " + bufName + "," + bufTag + "," + bufDay + " FROM " +
                                      buf + " ORDER BY " + bufName + "," + bufTag + "," + bufDay);
    // Clearing runs as plain SQL each iteration, before the gathering transaction.
    const QByteArray bufClear = "DELETE FROM " + buf;
    const QByteArray text = u.table("INVOICETEXT");
    sqlite3_stmt* textAdd = u.prepare("INSERT INTO " + text + "(" +
                                      u.field("INVOICETEXT", "TEXTLINE") + ") VALUES(?1)");
    const QByteArray textClear = "DELETE FROM " + text;
    const QString outFile = s.world.filePath(QStringLiteral("BARE.txt"));
    auto f = [&b](const char* t, const char* n) { return b.field(t, n); };
    const QByteArray tc = b.table("TCLIST"), emp = b.table("EMPLOYEE"), pc = b.table("PCLIST"),
                     cc = b.table("CCLIST"), rates = b.table("CCRATES"), cca = b.table("CCALIST");
    // The tags on a company's, job's and day's cards, in tag order.
    sqlite3_stmt* dayCards =
        b.prepare("SELECT " + f("TCLIST", "TAGNO") + " FROM " + tc + " WHERE " +
                  f("TCLIST", "CONO") + "=?1 AND " + f("TCLIST", "JOBNO") + "=?2 AND " +
                  f("TCLIST", "LDATE") + "=?3 ORDER BY " + f("TCLIST", "TAGNO"));
    sqlite3_stmt* sortName = b.prepare("SELECT " + f("EMPLOYEE", "RNAME") + " FROM " + emp +
                                       " WHERE " + f("EMPLOYEE", "TAGNO") + "=?1");
    sqlite3_stmt* names =
        b.prepare("SELECT " + f("EMPLOYEE", "LNAME") + "," + f("EMPLOYEE", "FNAME") + "," +
                  f("EMPLOYEE", "MI") + "," + f("EMPLOYEE", "EMPNO") + " FROM " + emp + " WHERE " +
                  f("EMPLOYEE", "TAGNO") + "=?1");
    // Nine columns; column 4 (COSTCODEA), 7 (PCTAG) and 8 (CCTAG) drive the lookups below.
    sqlite3_stmt* cards = b.prepare(
        "SELECT " + f("TCLIST", "ST") + "," + f("TCLIST", "OT") + "," + f("TCLIST", "DT") + "," +
        f("TCLIST", "TCTAG") + "," + f("TCLIST", "COSTCODEA") + "," + f("TCLIST", "COSTCODEB") +
        "," + f("TCLIST", "COSTCODEC") + "," + f("TCLIST", "PCTAG") + "," + f("TCLIST", "CCTAG") +
        " FROM " + tc + " WHERE " + f("TCLIST", "CONO") + "=?1 AND " + f("TCLIST", "JOBNO") +
        "=?2 AND " + f("TCLIST", "LDATE") + "=?3 AND " + f("TCLIST", "TAGNO") + "=?4");
    sqlite3_stmt* costCode = b.prepare(
        "SELECT " + f("CCALIST", "NONREIM") + "," + f("CCALIST", "CUSTCODEA1") + "," +
        f("CCALIST", "APCODE") + " FROM " + cca + " WHERE " + f("CCALIST", "CONO") + "=?1 AND " +
        f("CCALIST", "JOBNO") + "=?2 AND " + f("CCALIST", "COSTCODEA") + "=?3");
    sqlite3_stmt* position = b.prepare("SELECT " + f("PCLIST", "PCNAME") + " FROM " + pc +
                                       " WHERE " + f("PCLIST", "PCTAG") + "=?1");
    sqlite3_stmt* classCode = b.prepare(
        "SELECT " + f("CCLIST", "LTYPEST") + "," + f("CCLIST", "LTYPEOT") + "," +
        f("CCLIST", "DAYRATE") + "," + f("CCLIST", "PAYRATE") + "," + f("CCLIST", "STBRATE") + "," +
        f("CCLIST", "OTBRATE") + "," + f("CCLIST", "DTBRATE") + " FROM " + cc + " WHERE " +
        f("CCLIST", "CCTAG") + "=?1");
    // The dated rates of a class in date order, read in full for each card.
    sqlite3_stmt* dated =
        b.prepare("SELECT " + f("CCRATES", "LDATE") + "," + f("CCRATES", "PAYRATE") + "," +
                  f("CCRATES", "STBRATE") + "," + f("CCRATES", "OTBRATE") + "," +
                  f("CCRATES", "DTBRATE") + " FROM " + rates + " WHERE " + f("CCRATES", "CCTAG") +
                  "=?1 ORDER BY " + f("CCRATES", "LDATE"));
    // The job bytes outlive every step, which is what SQLITE_STATIC binding requires.
    const QByteArray job = invtest::kJob.toLatin1();
    // Copies a column's text together with its byte length; the copy stays valid after the
    // statement moves on.
    auto textOf = [](sqlite3_stmt* st, int col) {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                          sqlite3_column_bytes(st, col));
    };
    long long rowsRead = 0;
    bench::PeakMemory memory;
    memory.start();
    for (auto _ : state) {
        rowsRead = 0;
        // Gathering: the day's cards, each card's sort name, each pair of tag
        // and day once into the emptied scratch table.
        sqlite3_exec(q.db, bufClear.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(q.db, "BEGIN", nullptr, nullptr, nullptr);
        for (int d = 0; d < kDays; ++d) {
            const QByteArray day =
                QDate(2024, 1, 1).addDays(d).toString(QStringLiteral("yyyyMMdd")).toLatin1();
            // Holds the tags already put in the scratch table for this day, so a worker with
            // several cards that day is added once. Here each worker has one card a day, so 50
            // workers give 1,500 pairs.
            QSet<int> added;
            sqlite3_bind_int(dayCards, 1, 1);
            sqlite3_bind_text(dayCards, 2, job.constData(), job.size(), SQLITE_STATIC);
            // The day is copied because dayCards keeps its bindings after reset, past this day
            // string's lifetime.
            sqlite3_bind_text(dayCards, 3, day.constData(), day.size(), SQLITE_TRANSIENT);
            while (sqlite3_step(dayCards) == SQLITE_ROW) {
                // As in the run, the sort name is read for every card, before the check for a
                // repeated tag.
                const int tag = sqlite3_column_int(dayCards, 0);
                sqlite3_bind_int(sortName, 1, tag);
                QByteArray name;
                // A tag with no employee row gets an empty sort name.
                if (sqlite3_step(sortName) == SQLITE_ROW)
                    name = textOf(sortName, 0);
                sqlite3_reset(sortName);
                if (!added.contains(tag)) {
                    added.insert(tag);
                    sqlite3_bind_int(bufAdd, 1, tag);
                    sqlite3_bind_text(bufAdd, 2, day.constData(), day.size(), SQLITE_STATIC);
                    sqlite3_bind_text(bufAdd, 3, name.constData(), name.size(), SQLITE_STATIC);
                    sqlite3_step(bufAdd);
                    sqlite3_reset(bufAdd);
                }
                // Every card is counted here and again when writing reads it, hence the halving at
                // the end.
                ++rowsRead;
            }
            sqlite3_reset(dayCards);
        }
        sqlite3_exec(q.db, "COMMIT", nullptr, nullptr, nullptr);
        // Pairs come back in name order, so the writing pass visits employees by sort name rather
        // than by tag.
        std::vector<std::tuple<QByteArray, int, QByteArray>> pairs;
        while (sqlite3_step(bufRead) == SQLITE_ROW)
            pairs.emplace_back(textOf(bufRead, 0), sqlite3_column_int(bufRead, 1),
                               textOf(bufRead, 2));
        sqlite3_reset(bufRead);
        // Writing: per employee the names, per employee and day the cards and their codes.
        int lastTag = -1;
        for (const auto& [name, tag, day] : pairs) {
            if (tag != lastTag) {
                sqlite3_bind_int(names, 1, tag);
                while (sqlite3_step(names) == SQLITE_ROW)
                    benchmark::DoNotOptimize(textOf(names, 0));
                sqlite3_reset(names);
                lastTag = tag;
            }
            sqlite3_bind_int(cards, 1, 1);
            sqlite3_bind_text(cards, 2, job.constData(), job.size(), SQLITE_STATIC);
            sqlite3_bind_text(cards, 3, day.constData(), day.size(), SQLITE_STATIC);
            sqlite3_bind_int(cards, 4, tag);
            while (sqlite3_step(cards) == SQLITE_ROW) {
                ++rowsRead;
                // Copied before further steps, because the column pointer is only valid until
                // cards next steps or resets.
                const QByteArray code = textOf(cards, 4);
                sqlite3_bind_int(costCode, 1, 1);
                sqlite3_bind_text(costCode, 2, job.constData(), job.size(), SQLITE_STATIC);
                sqlite3_bind_text(costCode, 3, code.constData(), code.size(), SQLITE_STATIC);
                while (sqlite3_step(costCode) == SQLITE_ROW)
                    benchmark::DoNotOptimize(textOf(costCode, 1));
                sqlite3_reset(costCode);
                // Position and class are read from the current cards row, before cards steps on.
                sqlite3_bind_int(position, 1, sqlite3_column_int(cards, 7));
                while (sqlite3_step(position) == SQLITE_ROW)
                    benchmark::DoNotOptimize(textOf(position, 0));
                sqlite3_reset(position);
                const int cctag = sqlite3_column_int(cards, 8);
                sqlite3_bind_int(classCode, 1, cctag);
                while (sqlite3_step(classCode) == SQLITE_ROW)
                    benchmark::DoNotOptimize(sqlite3_column_double(classCode, 4));
                sqlite3_reset(classCode);
                sqlite3_bind_int(dated, 1, cctag);
                while (sqlite3_step(dated) == SQLITE_ROW)
                    benchmark::DoNotOptimize(textOf(dated, 0));
                sqlite3_reset(dated);
            }
            sqlite3_reset(cards);
        }
        // The file's lines and the screen copy's rows, one transaction.
        QSaveFile out(outFile);
        out.open(QIODevice::WriteOnly);
        // The screen copy is emptied, then refilled with one row per line in a single transaction.
        sqlite3_exec(u.db, textClear.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(u.db, "BEGIN", nullptr, nullptr, nullptr);
        for (const QString& line : lines) {
            // Each line is written as Latin-1 with a CRLF ending.
            out.write(line.toLatin1() + "\r\n");
            // Rows are padded or cut to 130 characters: a 10-character line gets 120 spaces, a
            // 140-character line loses its last 10.
            const QByteArray row = (line + QString(130, QLatin1Char(' '))).left(130).toUtf8();
            sqlite3_bind_text(textAdd, 1, row.constData(), row.size(), SQLITE_STATIC);
            sqlite3_step(textAdd);
            sqlite3_reset(textAdd);
        }
        sqlite3_exec(u.db, "COMMIT", nullptr, nullptr, nullptr);
        out.commit();
    }
    // Halved because each card is read twice: 50 workers give 3,000 reads and 1,500 cards.
    // rowsRead is reset per iteration, so this is the last one's count.
    state.counters["cards"] = static_cast<double>(rowsRead) / 2;
    state.counters["lines"] = static_cast<double>(lines.size());
    memory.report(state);
}

// Three timed iterations per worker count, in milliseconds.
BENCHMARK(LaborRun)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SqlRun)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
