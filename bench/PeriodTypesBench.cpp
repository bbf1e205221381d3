// The per diem, camp cost, bonus and equipment invoices over one month on generated
// job sites of 50 and of 500 workers, as the labour benchmark generates them: one
// time card per worker and day (30 days), one per diem, camp cost and bonus record
// per worker and weekly pay period (5 periods), and one piece of equipment for every
// five workers with one time row a day. Each run goes from the header to the total,
// headless.
//
//   TypeRun/<type letter>/<workers>

#include "BenchSupport.h"
#include "invoicing/InvoiceRun.h"
#include "invoicing/InvoicingFixture.h"
#include "platform/vb/Interaction.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using testdb::Int;
using testdb::Lng;
using testdb::Sng;
using vb::Variant;

// Days of time cards and equipment time rows, counted from day 0; with 500 workers this gives 30 ×
// 500 = 15000 time cards.
constexpr int kDays = 30;
// Weekly pay periods: period p ends 7p − 1 days after the first day, so period 1 ends on day 6 and
// period 5 on day 34, past the 30 days of time cards.
constexpr int kPeriods = 5;
// Worker t is given class 1 + t % 10. Worker 1 gets class 2 and worker 10 gets class 1, so the
// workers spread evenly over classes 1 to 10.
constexpr int kClasses = 10;
// CCALIST gets codes 1000 to 1039. costCode wraps every index onto these, so each time card and
// equipment row names a seeded cost code.
constexpr int kCostCodes = 40;

using Row = std::initializer_list<std::pair<const char*, Variant>>;

// Appends one record per call: it sets the fields in list order, then saves. Loops can call it any
// number of times on one open recordset.
void add(dao::Recordset& rs, Row row)
{
    rs.AddNew();
    for (const auto& [name, value] : row)
        rs.setField(QString::fromLatin1(name), value);
    rs.Update();
}

// Wraps text so text values sit beside Int, Lng and Sng in the row lists.
Variant txt(const QString& s)
{
    return Variant(s);
}

// Wraps i onto the 40 seeded codes. For example, worker 45 on day 3 gives 48 % 40 = 8, which is
// code 1008.
QString costCode(int i)
{
    return QString::number(1000 + i % kCostCodes);
}

// One generated job site. It is built entirely in the constructor, and each of its invoice headers
// is reached through a bookmark.
struct Site
{
    // Fills the main database, then the site's equipment database, then edits the qox database.
    // Each block opens and closes its own database. The headers are added last, once all the rows
    // they bill exist.
    explicit Site(int workers)
    {
        const QDate first(2024, 1, 1); // a Monday
        {
            testdb::OpenDb main(world.main);
            dao::Database& db = main.db();
            // Every main-database row goes in one transaction, committed after the bonuses. With
            // 500 workers that is 15000 time cards and 2500 rows each of per diem, camp cost and
            // bonus.
            main.workspace().BeginTrans();
            dao::Recordset emp = db.OpenRecordset(QStringLiteral("EMPLOYEE"));
            // RNAME pads the tag to six digits, so its text order follows the tag: worker 7
            // becomes WORKER 000007, A. EMPNO is 100000 + t.
            for (int t = 1; t <= workers; ++t)
                add(emp,
                    {{"TAGNO", Int(t)},
                     {"RNAME", txt(QStringLiteral("WORKER %1, A").arg(t, 6, 10, QLatin1Char('0')))},
                     {"LNAME", txt(QStringLiteral("WORKER%1").arg(t))},
                     {"FNAME", txt(QStringLiteral("A"))},
                     {"EMPNO", txt(QString::number(100000 + t))},
                     {"PCTAG", Int(1)},
                     {"CCTAG", Int(1 + t % kClasses)}});
            // A single craft, tag 1, which every employee and time card uses.
            dao::Recordset pc = db.OpenRecordset(QStringLiteral("PCLIST"));
            add(pc, {{"PCTAG", Int(1)}, {"PCNAME", txt(QStringLiteral("CRAFT"))}});
            dao::Recordset cc = db.OpenRecordset(QStringLiteral("CCLIST"));
            dao::Recordset rates = db.OpenRecordset(QStringLiteral("CCRATES"));
            // Class c gets a PAYRATE of 25 + c and a CCRATES row of 26 + c dated inside the billed
            // month. Class 3, for example, goes from 28 to 29 during the month.
            for (int c = 1; c <= kClasses; ++c) {
                add(cc, {{"CCTAG", Int(c)},
                         {"CCNAME", txt(QStringLiteral("CLASS %1").arg(c))},
                         {"PAYRATE", Sng(25 + c)}});
                add(rates, {{"CCTAG", Int(c)},
                            {"LDATE", txt(QStringLiteral("20240115"))},
                            {"PAYRATE", Sng(26 + c)}});
            }
            dao::Recordset cca = db.OpenRecordset(QStringLiteral("CCALIST"));
            // Every cost code belongs to company 1 and the test job. Each gets its own customer
            // code, 4500-i, and is marked reimbursable.
            for (int i = 0; i < kCostCodes; ++i)
                add(cca, {{"CONO", Int(1)},
                          {"JOBNO", txt(invtest::kJob)},
                          {"COSTCODEA", txt(costCode(i))},
                          {"CUSTCODEA1", txt(QStringLiteral("4500-%1").arg(i))},
                          {"NONREIM", Variant::fromBoolean(false)}});
            dao::Recordset pe = db.OpenRecordset(QStringLiteral("PELIST"));
            // FBDATE is six days before the period end, which is the period's Monday. LDATE is
            // written as yyyyMMdd, while the two F dates use MM/dd/yyyy.
            for (int p = 1; p <= kPeriods; ++p) {
                const QDate end = first.addDays(7 * p - 1);
                add(pe, {{"PETAG", Int(p)},
                         {"LDATE", txt(end.toString(QStringLiteral("yyyyMMdd")))},
                         {"FBDATE", txt(end.addDays(-6).toString(QStringLiteral("MM/dd/yyyy")))},
                         {"FEDATE", txt(end.toString(QStringLiteral("MM/dd/yyyy")))}});
            }
            dao::Recordset tc = db.OpenRecordset(QStringLiteral("TCLIST"));
            qint32 tctag = 0;
            // Cards are written day by day, so TCTAG runs from 1 to 30 × workers. Each card has 8
            // straight hours, plus 2.5 overtime hours when (t + d) % 3 == 0. Worker 1 on day 2 is
            // such a case.
            for (int d = 0; d < kDays; ++d)
                for (int t = 1; t <= workers; ++t)
                    add(tc, {{"TCTAG", Lng(++tctag)},
                             {"CONO", Int(1)},
                             {"JOBNO", txt(invtest::kJob)},
                             {"LDATE", txt(first.addDays(d).toString(QStringLiteral("yyyyMMdd")))},
                             {"TAGNO", Int(t)},
                             {"PCTAG", Int(1)},
                             {"CCTAG", Int(1 + t % kClasses)},
                             {"COSTCODEA", txt(costCode(t + d))},
                             {"ST", Sng(8)},
                             {"OT", Sng((t + d) % 3 == 0 ? 2.5 : 0)},
                             {"DT", Sng(0)}});
            // The single camp rate, CRTAG 1, which every camp cost record points to.
            dao::Recordset camprates = db.OpenRecordset(QStringLiteral("CAMPRATES"));
            add(camprates, {{"CRTAG", Lng(1)},
                            {"INVCODE", txt(QStringLiteral("CMP-1"))},
                            {"UOM", txt(QStringLiteral("DAY"))}});
            // The single bonus plan for the job, BPTAG 1, which every bonus record points to.
            dao::Recordset plans = db.OpenRecordset(QStringLiteral("BONUSPLANS"));
            add(plans, {{"BPTAG", Lng(1)},
                        {"WKCONO", Int(1)},
                        {"WKJOBNO", txt(invtest::kJob)},
                        {"INVCODE", txt(QStringLiteral("BON-1"))},
                        {"BPPERCENT", Sng(5)},
                        {"BPBILLRATE", Sng(10)},
                        {"MINPAYMENT", testdb::Dbl(25)}});
            dao::Recordset pd = db.OpenRecordset(QStringLiteral("PERDIEM"));
            dao::Recordset camp = db.OpenRecordset(QStringLiteral("CAMPCOST"));
            dao::Recordset bonuses = db.OpenRecordset(QStringLiteral("BONUSES"));
            // One counter numbers the per diem, camp cost and bonus records alike. The three
            // records for a worker and period therefore share a tag, which runs from 1 to 5 ×
            // workers.
            qint32 tag = 0;
            for (int p = 1; p <= kPeriods; ++p) {
                const QDate monday = first.addDays(7 * (p - 1));
                for (int t = 1; t <= workers; ++t) {
                    ++tag;
                    // Built the same way as the employee's RNAME, so the per diem and camp cost
                    // rows carry the same name text.
                    const Variant name =
                        txt(QStringLiteral("WORKER %1, A").arg(t, 6, 10, QLatin1Char('0')));
                    const Variant x = txt(QStringLiteral("X"));
                    // Days one to five are marked X at a bill rate of 85. Every seventh worker (t
                    // % 7 == 0) has ADJ set to 1.
                    add(pd, {{"PDTAG", Lng(tag)},
                             {"CONO", Int(1)},
                             {"JOBNO", txt(invtest::kJob)},
                             {"PETAG", Int(p)},
                             {"TAGNO", Int(t)},
                             {"RNAME", name},
                             {"DAY1", x},
                             {"DAY2", x},
                             {"DAY3", x},
                             {"DAY4", x},
                             {"DAY5", x},
                             {"PDBILLRATE", Sng(85)},
                             {"ADJ", Int(t % 7 == 0 ? 1 : 0)}});
                    // The same five marked days as the per diem, billed at 92.5.
                    add(camp, {{"CMPTAG", Lng(tag)},
                               {"CONO", Int(1)},
                               {"JOBNO", txt(invtest::kJob)},
                               {"PETAG", Int(p)},
                               {"TAGNO", Int(t)},
                               {"RNAME", name},
                               {"CRTAG", Lng(1)},
                               {"DAY1", x},
                               {"DAY2", x},
                               {"DAY3", x},
                               {"DAY4", x},
                               {"DAY5", x},
                               {"CMPBILLRATE", Sng(92.5)}});
                    // BDATE and EDATE are day counts from the base date that Variant::fromDate
                    // takes: the period's Monday and the Sunday six days after it.
                    add(bonuses, {{"BNTAG", Lng(tag)},
                                  {"CONO", Int(1)},
                                  {"JOBNO", txt(invtest::kJob)},
                                  {"PETAG", Int(p)},
                                  {"TAGNO", Int(t)},
                                  {"BPTAG", Lng(1)},
                                  {"BDATE", Variant::fromDate(QDate(1899, 12, 30).daysTo(monday))},
                                  {"EDATE", Variant::fromDate(
                                                QDate(1899, 12, 30).daysTo(monday.addDays(6)))}});
                }
            }
            main.workspace().CommitTrans();
        }
        {
            // The equipment rows go into a separate database file created under c/SITE1 in the
            // world's folder, not into the main database.
            const QString jev =
                world.dir.create(QStringLiteral("ZULJEV.MDB"), {}, QStringLiteral("c/SITE1"));
            testdb::OpenDb db(jev);
            db.workspace().BeginTrans();
            dao::Recordset eq = db.db().OpenRecordset(QStringLiteral("EQUIPMENT"));
            // Integer division gives 10 pieces for 50 workers and 100 for 500. A site with fewer
            // than five workers would get no equipment rows.
            const int pieces = workers / 5;
            for (int e = 1; e <= pieces; ++e)
                add(eq, {{"EQTAG", Int(e)}, {"EQNO", txt(QStringLiteral("EQ-%1").arg(e))}});
            dao::Recordset cat = db.db().OpenRecordset(QStringLiteral("CATCODES"));
            add(cat, {{"CATTAG", Int(1)}, {"CATNAME", txt(QStringLiteral("EARTHMOVING"))}});
            dao::Recordset sub = db.db().OpenRecordset(QStringLiteral("SUBCATS"));
            add(sub, {{"SCTAG", Int(1)},
                      {"SUBCAT", txt(QStringLiteral("EX-320"))},
                      {"SCNAME", txt(QStringLiteral("EXCAVATOR"))}});
            // One rate code, STD. Its subcategory rate is 128.5 an hour, with a detail row of
            // 132.5 dated inside the month.
            dao::Recordset rc = db.db().OpenRecordset(QStringLiteral("RATECODES"));
            add(rc, {{"CONO", Int(1)},
                     {"RATECODE", txt(QStringLiteral("STD"))},
                     {"RCNAME", txt(QStringLiteral("STANDARD"))}});
            dao::Recordset sr = db.db().OpenRecordset(QStringLiteral("SCRATES"));
            add(sr, {{"SCTAG", Int(1)},
                     {"RATECODE", txt(QStringLiteral("STD"))},
                     {"SCDTAG", Int(1)},
                     {"HOURLY", Sng(128.5)},
                     {"ETYPE", txt(QStringLiteral("EQ-100"))},
                     {"UOM", txt(QStringLiteral("HR"))}});
            dao::Recordset sd = db.db().OpenRecordset(QStringLiteral("SCRDETAIL"));
            add(sd, {{"SCDTAG", Int(1)},
                     {"LDATE", txt(QStringLiteral("20240115"))},
                     {"HOURLY", Sng(132.5)}});
            dao::Recordset et = db.db().OpenRecordset(QStringLiteral("ETLIST"));
            qint32 ettag = 0;
            // Rows are written day by day: 7.5 hours per piece per day, so 500 workers give 30 ×
            // 100 = 3000 time rows.
            for (int d = 0; d < kDays; ++d)
                for (int e = 1; e <= pieces; ++e)
                    add(et, {{"ETTAG", Lng(++ettag)},
                             {"CONO", Int(1)},
                             {"JOBNO", txt(invtest::kJob)},
                             {"LDATE", txt(first.addDays(d).toString(QStringLiteral("yyyyMMdd")))},
                             {"EQTAG", Int(e)},
                             {"CATTAG", Int(1)},
                             {"SCTAG", Int(1)},
                             {"RATECODE", txt(QStringLiteral("STD"))},
                             {"ET", Sng(7.5)},
                             {"COSTCODEA", txt(costCode(e + d))}});
            db.workspace().CommitTrans();
        }
        {
            testdb::OpenDb qox(world.qox);
            // Sets LOC1GROUP and LOC1FIELD on the JPLIST record that the opened table is
            // positioned on.
            dao::Recordset rs = qox.table(QStringLiteral("JPLIST"));
            rs.Edit();
            rs.setField(QStringLiteral("LOC1GROUP"), txt(QStringLiteral("A")));
            rs.setField(QStringLiteral("LOC1FIELD"), txt(QStringLiteral("2")));
            rs.Update();
        }
        // One header per type letter, all over the same 30-day range. Each bookmark returned by
        // addHeader is stored under its letter for TypeRun to load.
        for (const char* type : {"P", "C", "B", "E"})
            bookmarks[QLatin1Char(type[0])] =
                world.addHeader({{QStringLiteral("INVTYPE"), txt(QString::fromLatin1(type))},
                                 {QStringLiteral("BEGDATE"), txt(QStringLiteral("01/01/2024"))},
                                 {QStringLiteral("ENDDATE"), txt(QStringLiteral("01/30/2024"))}});
    }

    // The generated databases, which the constructor writes through world.main, world.dir and
    // world.qox.
    invtest::World world;
    // The type letter mapped to the bookmark of that type's invoice header.
    std::map<QChar, QString> bookmarks;
};

// Keeps at most one Site. Asking for another worker count destroys the current site before
// building the new one, so alternating counts rebuild the site each time.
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

void TypeRun(benchmark::State& state)
{
    // Range 0 carries the letter's character code, as passed in ArgsProduct. Range 1 carries the
    // worker count.
    const QChar type = QLatin1Char(static_cast<char>(state.range(0)));
    Site& s = site(static_cast<int>(state.range(1)));
    // Counts every message raised during the iterations. After the loop, any count marks the run
    // as an error.
    bench::CountingPrompter prompts;
    invoicing::InvoiceRun run;
    int groups = 0;
    // Counts written lines that start with D1|. It is reset at the top of each iteration, so the
    // reported counter is the last iteration's count.
    run.state.hooks.lineWritten = [&groups](const QString& line) {
        groups += line.startsWith(QLatin1String("D1|"));
    };
    for (auto _ : state) {
        groups = 0;
        // Each iteration runs the full path: load the header by bookmark, create the invoice,
        // unload.
        run.load(QStringLiteral("C:\\DATA"), s.bookmarks.at(type));
        run.CreateInvoice();
        run.unload();
    }
    // Checked once, after the loop: prompts summed over every iteration, and bolContinue as the
    // last run left it.
    if (prompts.count || !run.state.bolContinue)
        state.SkipWithError("the generated site raised a message or did not complete");
    state.SetLabel(std::string(1, type.toLatin1()));
    state.counters["groups"] = groups;
}

// Four letters times two sizes give eight runs, each of exactly three iterations, reported in
// milliseconds.
BENCHMARK(TypeRun)
    ->ArgsProduct({{'P', 'C', 'B', 'E'}, {50, 500}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
