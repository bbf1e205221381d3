/*
 * Tests the bonus lines of an invoice at two levels. First the pricing helpers are tried alone:
 * BonusWages sums each card's wages per kind of hours, bonusBilledAmount turns the wage total and
 * a BonusPlan into the billed amount, and bonusAmountText formats it. The other tests seed an
 * invtest::PeriodWorld through addPlans, addCards and addBonuses, run a bonus-type invoice with
 * runInvoice, and compare the body with groups built by bonusGroup. The seeding must happen before
 * runInvoice, and addPlans also writes the two profile codes every group ends with.
 * ScriptedPrompter checks and answers the questions a run asks.
 */
#include "invoicing/BonusLines.h"

#include "PeriodLinesFixture.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace invoicing;
using invtest::S;
using testsupport::ScriptedPrompter;

namespace {

// Style of every quit question: critical icon with Yes and No.
const int kYesNo = vb::vbCritical + vb::vbYesNo;

// Builds a VB date Variant as the count of days from the VB date epoch to the given month and day.
vb::Variant day(int month, int d)
{
    return vb::Variant::fromDate(
        static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2024, month, d))));
}

// Plans: 1 10 % marked up 15 %, no minimum, on the job; 2 the same with a minimum
// of 50; 3 on another job's cards.
void addPlans(invtest::World& w)
{
    // Plan 1's code has spaces around it, and the groups show BON-1, so the run trims the code.
    // Plan 3 belongs to job "    1002".
    testdb::addRows(w.main, QStringLiteral("BONUSPLANS"),
                    {QStringLiteral("BPTAG"), QStringLiteral("WKCONO"), QStringLiteral("WKJOBNO"),
                     QStringLiteral("INVCODE"), QStringLiteral("BPPERCENT"),
                     QStringLiteral("BPBILLRATE"), QStringLiteral("MINPAYMENT")},
                    {{testdb::Lng(1), testdb::Int(1), vb::Variant(invtest::kJob), S(" BON-1 "),
                      testdb::Sng(10), testdb::Sng(15), testdb::Dbl(0)},
                     {testdb::Lng(2), testdb::Int(1), vb::Variant(invtest::kJob), S("BON-2"),
                      testdb::Sng(10), testdb::Sng(15), testdb::Dbl(50)},
                     {testdb::Lng(3), testdb::Int(1), S("    1002"), S("BON-3"), testdb::Sng(10),
                      testdb::Sng(15), testdb::Dbl(0)}});
    // The first JPLIST row must exist. It receives the cost object and network activity codes that
    // bonusGroup expects at the end of each group.
    testdb::OpenDb db(w.qox);
    dao::Recordset rs = db.table(QStringLiteral("JPLIST"));
    rs.MoveFirst();
    rs.Edit();
    rs.setField(QStringLiteral("BPCOCODE"), S("CO-BP "));
    rs.setField(QStringLiteral("BPNACODE"), S("09"));
    rs.Update();
}

// Bonus records of company 1 and the job: tag, period, employee, plan, plan period.
void addBonuses(invtest::World& w, std::vector<std::tuple<int, int, int, int, int, int>> rows)
{
    std::vector<testdb::Row> table;
    for (const auto& [tag, pe, emp, plan, from, to] : rows)
        table.push_back({testdb::Lng(tag), testdb::Int(1), vb::Variant(invtest::kJob),
                         testdb::Int(pe), testdb::Int(emp), testdb::Lng(plan), day(1, from),
                         day(1, to)});
    testdb::addRows(w.main, QStringLiteral("BONUSES"),
                    {QStringLiteral("BNTAG"), QStringLiteral("CONO"), QStringLiteral("JOBNO"),
                     QStringLiteral("PETAG"), QStringLiteral("TAGNO"), QStringLiteral("BPTAG"),
                     QStringLiteral("BDATE"), QStringLiteral("EDATE")},
                    table);
}

// Time cards: tag, employee, day of January, job, position, class, ST, OT, DT, ADJAMT.
void addCards(
    invtest::World& w,
    std::vector<std::tuple<int, int, int, QString, int, int, double, double, double, double>> rows)
{
    std::vector<testdb::Row> table;
    // LDATE is stored as text, the year and month followed by the two-digit day. The job is taken
    // as given, so padded and unpadded job numbers can both be written.
    for (const auto& [tag, emp, d, job, pc, cc, st, ot, dt, adj] : rows)
        table.push_back({testdb::Lng(tag), testdb::Int(1), vb::Variant(job),
                         vb::Variant(QStringLiteral("202401%1").arg(d, 2, 10, QLatin1Char('0'))),
                         testdb::Int(emp), testdb::Int(pc), testdb::Int(cc), testdb::Sng(st),
                         testdb::Sng(ot), testdb::Sng(dt), testdb::Dbl(adj)});
    testdb::addRows(w.main, QStringLiteral("TCLIST"),
                    {QStringLiteral("TCTAG"), QStringLiteral("CONO"), QStringLiteral("JOBNO"),
                     QStringLiteral("LDATE"), QStringLiteral("TAGNO"), QStringLiteral("PCTAG"),
                     QStringLiteral("CCTAG"), QStringLiteral("ST"), QStringLiteral("OT"),
                     QStringLiteral("DT"), QStringLiteral("ADJAMT")},
                    table);
}

// Every bonus group has site NORTH, quantity 1.000, unit PU and the two codes from addPlans. Only
// the number, plan code, period, amount, employee and description vary.
QStringList bonusGroup(int number, const QString& code, const QString& first, const QString& last,
                       const QString& amount, const QString& names, const QString& description)
{
    return invtest::periodGroup(number, QStringLiteral("NORTH"), code, first, last,
                                QStringLiteral("1.000"), QStringLiteral("PU"), amount, names,
                                description, QStringLiteral("CO-BP "), QStringLiteral("09"));
}

QString bonusHeader(invtest::World& w)
{
    return w.addHeader({{QStringLiteral("INVTYPE"), S("B")}});
}

} // namespace

TEST(BonusPricing, WagesPercentMinimumAndMarkup)
{
    const struct
    {
        const char* name;
        float st, ot, dt, adj, payRate;
        BonusPlan plan;
        const char* amount; // "" for no group (exactly 0)
    } cases[] = {
        {"8 straight and 2 overtime hours at 20.00", 8, 2, 0, 0, 20, {10, 15, 0}, "25.30"},
        {"no wages: the minimum marked up", 0, 0, 0, 0, 20, {10, 15, 50}, "57.50"},
        {"no wages and no minimum", 0, 0, 0, 0, 20, {10, 15, 0}, ""},
        {"negative wages and no minimum", 0, 0, 0, -100, 20, {10, 15, 0}, ""},
        {"negative wages pay the minimum", 0, 0, 0, -100, 20, {10, 15, 50}, "57.50"},
        {"double time and an adjustment at rate 0", 0, 0, 1, 40, 0, {50, 0, 0}, "20.00"},
        {"below one: no leading zero", 1, 0, 0, 0, 7.5, {10, 0, 0}, ".75"},
    };
    // A BonusPlan is {percent, markup, minimum}. First case: 8 × 20 = 160 straight plus 2 × 20 ×
    // 1.5 = 60 overtime, 220 in all, so 10 % is 22.00 and the 15 % markup gives 25.30. A minimum
    // of 50 bills 50 × 1.15 = 57.50. Negative wages without a minimum bill exactly 0, which maps
    // to an empty string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BonusWages wages;
        wages.addCard(c.st, c.ot, c.dt, c.adj, c.payRate);
        const double amount = bonusBilledAmount(c.plan, wages.wages());
        EXPECT_EQ(amount == 0 ? QString() : bonusAmountText(amount), QString::fromLatin1(c.amount));
    }

    // Halves of a cent go to the even digit, per card and per kind of hours.
    BonusWages wages;
    // Each card's straight wage, 0.25 × 10.50 = 2.625, becomes 2.62 before it is added. Two cards
    // therefore give 5.24, not 5.25, and overtime of 0.25 × 7 × 1.5 = 2.625 also becomes 2.62.
    wages.addCard(0.25f, 0, 0, 0, 10.5f);
    wages.addCard(0.25f, 0, 0, 0, 10.5f);
    EXPECT_DOUBLE_EQ(wages.straightTime, 5.24);
    wages.addCard(0, 0.25f, 0, 0, 7.0f); // 2.625
    EXPECT_DOUBLE_EQ(wages.overtime, 2.62);
}

TEST(BonusLines, SumsThePlanPeriodsCardsAndBillsThePlan)
{
    invtest::PeriodWorld w;
    addPlans(w);
    testdb::addRows(w.main, QStringLiteral("CCRATES"),
                    {QStringLiteral("CCTAG"), QStringLiteral("LDATE"), QStringLiteral("PAYRATE")},
                    {{testdb::Int(2), S("20240110"), testdb::Sng(30)}});
    // SMITH, plan 1 over 01/01-01/07: one card of 8 + 2 hours at 20.00 (no position on
    // the card), cards of another job and of the job written otherwise, which do not
    // count, and a card outside the plan period.
    // JONES, plan 2 over 01/08-01/14: no card, the minimum; the plan period 01/09-01/10
    // of a second record crosses the rate change (8 hours at 20, 8 at 30).
    // LEE, plan 1 in period 3 (not in PELIST) over a period without cards: nothing.
    // KIM, plan 3: the other job's card counts for that plan, at the rate of its day.
    addCards(w, {{1, 1, 2, invtest::kJob, 0, 2, 8, 2, 0, 0},
                 {2, 1, 3, QStringLiteral("    1002"), 1, 2, 8, 0, 0, 0},
                 {3, 1, 4, QStringLiteral("1001"), 1, 2, 8, 0, 0, 0},
                 {4, 1, 8, invtest::kJob, 1, 2, 8, 0, 0, 0},
                 {5, 2, 9, invtest::kJob, 0, 2, 8, 0, 0, 0},
                 {6, 2, 10, invtest::kJob, 0, 2, 8, 0, 0, 0},
                 {7, 4, 16, QStringLiteral("    1002"), 1, 2, 10, 0, 0, 0}});
    // SMITH: 220 gives 25.30. JONES record 2 has no card in its plan period and bills the minimum,
    // 57.50. Record 3 is 8 × 20 + 8 × 30 = 400, so 40 × 1.15 = 46.00. KIM is 10 × 30 = 300, so
    // 34.50. The total is 163.30 over four groups.
    addBonuses(w, {{1, 1, 1, 1, 1, 7},
                   {2, 2, 2, 2, 8, 7},
                   {3, 2, 2, 1, 9, 10},
                   {4, 3, 3, 1, 15, 21},
                   {5, 3, 4, 3, 15, 21}});
    ScriptedPrompter prompts;
    const invtest::RunResult r = invtest::runInvoice(w, bonusHeader(w));
    // A group prints the pay period's dates. KIM's period 3 has no PELIST row, so its dates print
    // as this blank mask.
    const QString blank = QStringLiteral("    -  -  ");
    EXPECT_EQ(invtest::text(r.body),
              invtest::text(bonusGroup(1, "BON-1", "2024-01-01", "2024-01-07", "25.30",
                                       "SMITH|JOHN|Q|E-1", " - WELDER") +
                            bonusGroup(2, "BON-2", "2024-01-08", "2024-01-14", "57.50",
                                       "JONES|ANN||E-2", " - WELDER") +
                            bonusGroup(3, "BON-1", "2024-01-08", "2024-01-14", "46.00",
                                       "JONES|ANN||E-2", " - WELDER") +
                            bonusGroup(4, "BON-3", blank, blank, "34.50", "KIM|MIN||E-4",
                                       "FOREMAN - WELDER")));
    EXPECT_EQ(r.last.toStdString(), std::string("T1|163.30|4|USD|"));
    EXPECT_TRUE(r.complete);
}

TEST(BonusLines, TheAlternateRateStructureGivesThePayRates)
{
    invtest::PeriodWorld w;
    addPlans(w);
    const QString ars = w.dir.create(QStringLiteral("ZULARS.MDB"), {}, QStringLiteral("c/SITE1"));
    // A ZULARS database at the site gives class 2 the rate 40.00 and its name: 10 × 40 = 400, so
    // 46.00, described as ALT WELDER.
    testdb::addRows(ars, QStringLiteral("CCLIST"),
                    {QStringLiteral("CCTAG"), QStringLiteral("CCNAME"), QStringLiteral("PAYRATE")},
                    {{testdb::Int(2), S("ALT WELDER"), testdb::Sng(40)}});
    addCards(w, {{1, 2, 2, invtest::kJob, 0, 2, 10, 0, 0, 0}});
    addBonuses(w, {{1, 1, 2, 1, 1, 7}});
    ScriptedPrompter prompts;
    const invtest::RunResult r = invtest::runInvoice(w, bonusHeader(w));
    EXPECT_EQ(invtest::text(r.body),
              invtest::text(bonusGroup(1, "BON-1", "2024-01-01", "2024-01-07", "46.00",
                                       "JONES|ANN||E-2", " - ALT WELDER")));
}

TEST(BonusLines, QuestionsSkipTheRecordAndYesOrCancelStop)
{
    // Records in period 1, taken in the order of employee tags: 2 a missing plan, 5
    // SMITH billed at the minimum, 3 LEE (missing position), 4 KIM (missing class), 1 a
    // missing employee. Each question answered No skips its record.
    invtest::PeriodWorld w;
    addPlans(w);
    addBonuses(w, {{1, 1, 6, 2, 1, 1},
                   {2, 1, 1, 9, 1, 1},
                   {3, 1, 3, 2, 1, 1},
                   {4, 1, 4, 2, 1, 1},
                   {5, 1, 1, 2, 1, 1}});
    {
        ScriptedPrompter prompts;
        // The questions must come in this order and each is answered No. Only SMITH's record is
        // billed, with no cards, at the minimum of 57.50.
        prompts
            .expectMessage("Cannot Find Tag",
                           "Cannot Find Bonus Plan Tag: 9\r\nFor Company Number: 1\r\n"
                           "and Job Number: 1001\r\nQuit Processing?",
                           kYesNo, vb::vbNo)
            .expectMessage("Invalid Tag", "Cannot Find Position Code Tag : 7\r\nQuit Processing?",
                           kYesNo, vb::vbNo)
            .expectMessage("Invalid Class Code Tag",
                           "Cannot Find Class Code Tag : 9 Quit Processing?", kYesNo, vb::vbNo)
            .expectMessage("Invalid Tag Number",
                           "Cannot Find Employee Tag Number:     6\r\nQuit Processing?", kYesNo,
                           vb::vbNo);
        const invtest::RunResult r = invtest::runInvoice(w, bonusHeader(w));
        EXPECT_EQ(invtest::text(r.body),
                  invtest::text(bonusGroup(1, "BON-2", "2024-01-01", "2024-01-07", "57.50",
                                           "SMITH|JOHN|Q|E-1", "FOREMAN - WELDER")));
        EXPECT_EQ(r.last.toStdString(), std::string("T1|57.50|1|USD|"));
    }
    {
        SCOPED_TRACE("Yes at the first question");
        // The same world runs again under a new header. Yes to the first question, the missing
        // plan, stops the run with no lines, the error marker and total 0.
        ScriptedPrompter prompts;
        prompts.answer(vb::vbYes);
        const invtest::RunResult r = invtest::runInvoice(w, bonusHeader(w));
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_EQ(r.last.toStdString(), std::string("ERROR. INVOICE INCOMPLETE"));
        EXPECT_EQ(r.total, 0.0);
    }
}

TEST(BonusLines, CancelInTheWageStepFinishesTheRecordInHand)
{
    // SMITH's plan period has cards on 01/02 and 01/03; Cancel at the yield after the
    // first card: the record is billed from that card alone and the run stops after it.
    invtest::PeriodWorld w;
    addPlans(w);
    addCards(w, {{1, 1, 2, invtest::kJob, 1, 2, 8, 2, 0, 0},
                 {2, 1, 3, invtest::kJob, 1, 2, 8, 0, 0, 0}});
    addBonuses(w, {{1, 1, 1, 1, 1, 7}, {2, 1, 2, 2, 1, 7}});
    ScriptedPrompter prompts;
    // Yields: day 01/01 (no card), the card of 01/02, ...
    const invtest::RunResult r = invtest::runInvoice(w, bonusHeader(w), [](int n, RunState& s) {
        if (n == 2)
            s.bolContinue = false;
    });
    EXPECT_EQ(invtest::text(r.body),
              invtest::text(bonusGroup(1, "BON-1", "2024-01-01", "2024-01-07", "25.30",
                                       "SMITH|JOHN|Q|E-1", "FOREMAN - WELDER")));
    EXPECT_EQ(r.last.toStdString(), std::string("ERROR. INVOICE INCOMPLETE"));
    EXPECT_EQ(r.total, 0.0);
}

TEST(BonusLines, AProfileCodeTheFileCannotCarryIsNamedAsTheProfileFormShowsIt)
{
    // Each triple gives a profile field, the value written to it and the label the refusal must
    // show. The lambda seeds one billable record and returns its header.
    invtest::expectProfileCodesRefused(
        {{"BPCOCODE", "SD", "Bonus Invoicing Codes - Cost Object (BPCOCODE)"},
         {"BPNACODE", "SD", "Bonus Invoicing Codes - Network Activity Code (BPNACODE)"}},
        [](invtest::PeriodWorld& w) {
            addPlans(w);
            addCards(w, {{1, 1, 2, invtest::kJob, 0, 2, 8, 2, 0, 0}});
            addBonuses(w, {{1, 1, 1, 1, 1, 7}});
            return bonusHeader(w);
        });
}
