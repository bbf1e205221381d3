/*
 * Tests camp cost invoicing at two levels: priceCampCost turning marked days and a rate into an
 * amount with its printed quantity and rate, and whole invoice runs through invtest::runInvoice
 * over a period world. addCampCosts seeds CAMPRATES and CAMPCOST and writes the job's camp cost
 * object and network activity codes into JPLIST, and campGroup expects those same codes on every
 * group it builds. Which lookups fail, and whether the user quits, is set by the
 * ScriptedPrompter's expected messages, which are answered in the order the run asks them.
 */
#include "invoicing/CampCostLines.h"

#include "PeriodLinesFixture.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace invoicing;
using invtest::S;
using testsupport::ScriptedPrompter;

namespace {

// Button and icon flags of every quit question in these runs, summed as the VB constants are: a
// critical icon with Yes and No buttons.
const int kCampYesNo = vb::vbCritical + vb::vbYesNo;

// Camp cost records of company 1 and the job: tag, period, employee, rate code,
// marked days, rate. Rate codes: 1 CMP-100 per "DAY ", 2 CMP-110 with a blank unit.
void addCampCosts(invtest::World& w,
                  std::vector<std::tuple<int, int, int, int, const char*, double>> rows)
{
    // Rate code 1 is stored padded as " CMP-100 " with unit "DAY ", and the groups expect
    // "CMP-100" and "DAY", so both are trimmed on output. Rate code 2 gives a blank unit. Rate
    // code 9 is not among them, so a record naming it fails its lookup.
    testdb::addRows(
        w.main, QStringLiteral("CAMPRATES"),
        {QStringLiteral("CRTAG"), QStringLiteral("INVCODE"), QStringLiteral("UOM")},
        {{testdb::Lng(1), S(" CMP-100 "), S("DAY ")}, {testdb::Lng(2), S("CMP-110"), S("")}});
    std::vector<testdb::Row> table;
    // Each tuple becomes one CAMPCOST row of company 1 and job kJob, named from its tag padded to
    // three digits: tag 6 gives "R006".
    for (const auto& [tag, pe, emp, rateCode, days, rate] : rows) {
        testdb::Row row = {testdb::Lng(tag),
                           testdb::Int(1),
                           vb::Variant(invtest::kJob),
                           testdb::Int(pe),
                           testdb::Int(emp),
                           vb::Variant(QStringLiteral("R%1").arg(tag, 3, 10, QLatin1Char('0'))),
                           testdb::Lng(rateCode)};
        const QString d = QString::fromLatin1(days);
        // The marked-days text fills DAY1 to DAY7 one character each and leaves the rest Null. For
        // example, "XX" marks DAY1 and DAY2, and billing it gives the quantity 2.000.
        for (int k = 0; k < 7; ++k)
            row.push_back(k < d.size() ? vb::Variant(d.mid(k, 1)) : testdb::Null());
        row.push_back(testdb::Sng(rate));
        table.push_back(row);
    }
    testdb::addRows(w.main, QStringLiteral("CAMPCOST"),
                    {QStringLiteral("CMPTAG"), QStringLiteral("CONO"), QStringLiteral("JOBNO"),
                     QStringLiteral("PETAG"), QStringLiteral("TAGNO"), QStringLiteral("RNAME"),
                     QStringLiteral("CRTAG"), QStringLiteral("DAY1"), QStringLiteral("DAY2"),
                     QStringLiteral("DAY3"), QStringLiteral("DAY4"), QStringLiteral("DAY5"),
                     QStringLiteral("DAY6"), QStringLiteral("DAY7"), QStringLiteral("CMPBILLRATE")},
                    table);
    // The job's codes are kept in the qox database, not in main. The first JPLIST row gets the
    // padded cost object and network activity codes, which campGroup expects unchanged.
    testdb::OpenDb db(w.qox);
    dao::Recordset rs = db.table(QStringLiteral("JPLIST"));
    rs.MoveFirst();
    rs.Edit();
    rs.setField(QStringLiteral("CCCOCODE"), S("CO-CC  "));
    rs.setField(QStringLiteral("CCNACODE"), S("08 "));
    rs.Update();
}

// Expected text of one group, with location NORTH and the JPLIST codes that addCampCosts writes,
// padding included.
QStringList campGroup(int number, const QString& code, const QString& first, const QString& last,
                      const QString& quantity, const QString& unit, const QString& rate,
                      const QString& names, const QString& description)
{
    return invtest::periodGroup(number, QStringLiteral("NORTH"), code, first, last, quantity, unit,
                                rate, names, description, QStringLiteral("CO-CC  "),
                                QStringLiteral("08 "));
}

// INVTYPE is forced to "C" after the caller's values are taken, so a caller cannot make a camp
// header of another type; other values such as CREDIT pass through.
QString campHeader(invtest::World& w, std::map<QString, vb::Variant> values = {})
{
    values[QStringLiteral("INVTYPE")] = S("C");
    return w.addHeader(values);
}

} // namespace

TEST(CampCostPricing, DaysTimesRateHalvesToEven)
{
    const struct
    {
        qint16 days;
        float rate;
        float amount;
        const char* quantity;
        const char* rate_;
    } cases[] = {
        {5, 42.5f, 212.5f, "5.000", "42.50"},
        {3, 2.125f, 6.38f, "3.000", "2.13"}, // the rate text is the rate, not amount / days
        {1, 2.125f, 2.12f, "1.000", "2.13"},
        {0, 42.5f, 0.0f, ".000", "42.50"},
        {2, -10.0f, -20.0f, "2.000", "-10.00"},
        {1, 0.75f, 0.75f, "1.000", ".75"},
    };
    for (const auto& c : cases) {
        const CampCostPrice p = priceCampCost(c.days, c.rate);
        // Exact float equality: the amount must be the very float nearest the rounded cents.
        EXPECT_EQ(p.amount, c.amount) << c.days << " at " << c.rate;
        EXPECT_EQ(p.quantity, QString::fromLatin1(c.quantity));
        EXPECT_EQ(p.rate, QString::fromLatin1(c.rate_));
    }
}

TEST(CampCostLines, BillsRecordsWithAnAmountAndSkipsFailedLookups)
{
    // 1 SMITH 5 days; 2 JONES no day (nothing, no message); 3 LEE's position missing
    // (No); 4 a missing rate code (No); 5 KIM's class missing (No); 6 JONES in the period
    // PELIST lacks, on a credit header as on any other, at a negative rate.
    invtest::PeriodWorld w;
    addCampCosts(w, {{1, 1, 1, 1, "XXXXX", 42.5},
                     {2, 1, 2, 1, "", 42.5},
                     {3, 1, 3, 1, "X", 42.5},
                     {4, 2, 1, 9, "X", 42.5},
                     {5, 2, 4, 1, "X", 42.5},
                     {6, 3, 2, 2, "XX", -10}});
    // The three questions come in record order (records 3, 4 and 5) and each is answered No, so
    // each skips its record and the run goes on.
    ScriptedPrompter prompts;
    prompts
        .expectMessage("Invalid Tag", "Cannot Find Position Code Tag : 7\r\nQuit Processing?",
                       kCampYesNo, vb::vbNo)
        .expectMessage("Cannot Find Tag",
                       "Cannot Find Camp Cost Rate Code Tag: 9\r\nFor Company Number: 1\r\n"
                       "and Job Number: 1001\r\nQuit Processing?",
                       kCampYesNo, vb::vbNo)
        .expectMessage("Invalid Class Code Tag", "Cannot Find Class Code Tag : 9 Quit Processing?",
                       kCampYesNo, vb::vbNo);
    const invtest::RunResult r =
        invtest::runInvoice(w, campHeader(w, {{QStringLiteral("CREDIT"), vb::Variant(true)}}));
    // A period missing from PELIST leaves both dates of its group in this blank form.
    const QString blank = QStringLiteral("    -  -  ");
    EXPECT_EQ(invtest::text(r.body),
              invtest::text(campGroup(1, "CMP-100", "2024-01-01", "2024-01-07", "5.000", "DAY",
                                      "42.50", "SMITH|JOHN|Q|E-1", "FOREMAN - WELDER") +
                            campGroup(2, "CMP-110", blank, blank, "2.000", "", "-10.00",
                                      "JONES|ANN||E-2", " - WELDER")));
    // 212.50 for SMITH's five days plus -20.00 for JONES's two gives 192.50 over two groups, with
    // no sign change for the credit header.
    EXPECT_EQ(r.last.toStdString(), std::string("T1|192.50|2|USD|"));
    EXPECT_DOUBLE_EQ(r.total, 192.5);
}

TEST(CampCostLines, YesOrCancelEndTheInvoiceIncomplete)
{
    const struct
    {
        const char* name;
        int cancelAtYield; // 0: none; the yields: 1 after the first record, 2 after the period
        bool missingEmployee;
        int groups;
    } cases[] = {
        {"Yes at a missing employee without marked days", 0, true, 0},
        {"Cancel after the first record", 1, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        invtest::PeriodWorld w;
        // Record 1 names either employee 6, whom the world lacks, or employee 1; in both cases it
        // has no marked days.
        addCampCosts(w, {{1, 1, c.missingEmployee ? 6 : 1, 1, "", 42.5},
                         {2, 1, 1, 1, "X", 42.5},
                         {3, 2, 1, 1, "X", 42.5}});
        // In the cancel case, record 1 is given DAY1 after it is added, so it bills one group
        // before yield 1 stops the run.
        if (!c.missingEmployee) {
            testdb::OpenDb db(w.main);
            dao::Recordset rs = db.table(QStringLiteral("CAMPCOST"));
            rs.MoveFirst();
            rs.Edit();
            rs.setField(QStringLiteral("DAY1"), S("X"));
            rs.Update();
        }
        ScriptedPrompter prompts;
        // The employee question is asked even for a record with no marked days, and Yes ends the
        // run before any group is written.
        if (c.missingEmployee)
            prompts.expectMessage("Invalid Tag Number",
                                  "Cannot Find Employee Tag Number:     6\r\nQuit Processing?",
                                  kCampYesNo, vb::vbYes);
        // The hook sees each yield's number, and clearing bolContinue stops the run there; a
        // cancelAtYield of 0 matches no yield.
        const invtest::RunResult r = invtest::runInvoice(w, campHeader(w), [&](int n, RunState& s) {
            if (n == c.cancelAtYield)
                s.bolContinue = false;
        });
        // Each group is five body lines. An interrupted run keeps the groups already written but
        // ends with the incomplete line and a zero total.
        EXPECT_EQ(r.body.size(), 5 * c.groups);
        EXPECT_EQ(r.last.toStdString(), std::string("ERROR. INVOICE INCOMPLETE"));
        EXPECT_EQ(r.total, 0.0);
    }
}

TEST(CampCostLines, AProfileCodeTheFileCannotCarryIsNamedAsTheProfileFormShowsIt)
{
    // Both JPLIST codes are tried with values the output cannot carry. Each refusal must name
    // record SD and the field by its caption on the profile form.
    invtest::expectProfileCodesRefused(
        {{"CCCOCODE", "SD", "Camp Cost Invoicing Codes - Cost Object (CCCOCODE)"},
         {"CCNACODE", "SD", "Camp Cost Invoicing Codes - Network Activity Code (CCNACODE)"}},
        [](invtest::PeriodWorld& w) {
            addCampCosts(w, {{1, 1, 1, 1, "XXXXX", 42.5}});
            return campHeader(w);
        });
}
