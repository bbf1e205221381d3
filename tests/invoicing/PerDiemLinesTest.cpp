/*
 * Per diem billing is checked at two levels: pricePerDiem and periodEndingTag called directly, and
 * whole runs over a PeriodWorld whose result gives the body lines, the last line, the stored total
 * and whether the file completed. Run tests add PERDIEM rows with addPerDiem, write the per diem
 * codes into the profile with perDiemProfile, and bill a type P header from perDiemHeader.
 * perDiemGroup builds each expected group around those same codes. Questions are scripted in the
 * order the run raises them, and a yield callback can stop a run between records.
 */
#include "invoicing/PerDiemLines.h"

#include "PeriodLinesFixture.h"
#include "invoicing/PeriodEnding.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace invoicing;
using invtest::S;
using testsupport::ScriptedPrompter;

namespace {

// Button flags the per diem messages are expected with: Yes/No for questions and OK-only for
// notices, both critical.
const int kPerDiemYesNo = vb::vbCritical + vb::vbYesNo;
const int kOk = vb::vbCritical + vb::vbOKOnly;

// Adds per diem records of company 1 and the job: tag, period, employee, marked days
// (one character per day, blank for none), rate, adjustment.
void addPerDiem(invtest::World& w,
                std::vector<std::tuple<int, int, int, const char*, double, int>> rows)
{
    std::vector<testdb::Row> table;
    for (const auto& [tag, pe, emp, days, rate, adj] : rows) {
        // RNAME is R and the tag zero-padded to three digits, so tag 4 gives R004.
        testdb::Row row = {testdb::Lng(tag),
                           testdb::Int(1),
                           vb::Variant(invtest::kJob),
                           testdb::Int(pe),
                           testdb::Int(emp),
                           vb::Variant(QStringLiteral("R%1").arg(tag, 3, 10, QLatin1Char('0')))};
        const QString d = QString::fromLatin1(days);
        // DAY1 to DAY7 take one character each, and days past the string's end are Null. X X marks
        // DAY1 and DAY3, leaves DAY2 blank and DAY4 to DAY7 Null, and is billed as 2 days.
        for (int k = 0; k < 7; ++k)
            row.push_back(k < d.size() ? vb::Variant(d.mid(k, 1)) : testdb::Null());
        // The rate is stored as a Single, as pricePerDiem takes it as a float.
        row.push_back(testdb::Sng(rate));
        row.push_back(testdb::Int(adj));
        table.push_back(row);
    }
    // The column names must stay in the order the rows were built: tag, company, job, period,
    // employee, RNAME, the seven days, rate, adjustment.
    testdb::addRows(w.main, QStringLiteral("PERDIEM"),
                    {QStringLiteral("PDTAG"), QStringLiteral("CONO"), QStringLiteral("JOBNO"),
                     QStringLiteral("PETAG"), QStringLiteral("TAGNO"), QStringLiteral("RNAME"),
                     QStringLiteral("DAY1"), QStringLiteral("DAY2"), QStringLiteral("DAY3"),
                     QStringLiteral("DAY4"), QStringLiteral("DAY5"), QStringLiteral("DAY6"),
                     QStringLiteral("DAY7"), QStringLiteral("PDBILLRATE"), QStringLiteral("ADJ")},
                    table);
}

// The five expected records of one per diem group, with the codes perDiemProfile stores, trailing
// blanks kept, and the unit EA with its blank.
QStringList perDiemGroup(int number, const QString& first, const QString& last,
                         const QString& quantity, const QString& rate, const QString& names,
                         const QString& description)
{
    return invtest::periodGroup(number, QStringLiteral("NORTH"), QStringLiteral("PD-400  "), first,
                                last, quantity, QStringLiteral("EA "), rate, names, description,
                                QStringLiteral("CO-PD "), QStringLiteral("07 "));
}

QString perDiemHeader(invtest::PeriodWorld& w, std::map<QString, vb::Variant> values = {})
{
    // INVTYPE is set last, so a caller's value for it is replaced by P.
    values[QStringLiteral("INVTYPE")] = S("P");
    return w.addHeader(values);
}

void perDiemProfile(invtest::PeriodWorld& w)
{
    // The profile's codes are written as stored, trailing blanks included.
    testdb::OpenDb db(w.qox);
    // MoveFirst puts the edit on the table's first row; no key is sought.
    dao::Recordset rs = db.table(QStringLiteral("JPLIST"));
    rs.MoveFirst();
    rs.Edit();
    rs.setField(QStringLiteral("PDSERVICENO"), S("PD-400  "));
    rs.setField(QStringLiteral("PDCOCODE"), S("CO-PD "));
    rs.setField(QStringLiteral("PDNACODE"), S("07 "));
    rs.Update();
}

} // namespace

// With 5 days at 10.125 and 2 adjustment days, the days give 50.625, rounded half to even to
// 50.62, and the adjustment adds 2 x 10.125 = 20.25 unrounded, for a quantity of 7. The rate text
// 10.13 is rounded apart from the amount. A credit bills only a negative adjustment, and outside a
// credit a negative adjustment is ignored.
TEST(PerDiemPricing, DaysRateAndAdjustment)
{
    struct Case
    {
        const char* name;
        qint16 days;
        float rate;
        qint16 adj;
        bool credit;
        bool billed;
        // Compared exactly as a float, so the 7-day case expects the float sum 50.62f + 20.25f.
        float amount;
        const char* quantity;
        const char* rate_;
    };
    const Case cases[] = {
        {"no day, no adjustment: billed at 0", 0, 85.0f, 0, false, true, 0.0f, ".000", "85.00"},
        {"a negative adjustment is ignored", 5, 85.0f, -1, false, true, 425.0f, "5.000", "85.00"},
        {"days rounded half to even, the adjustment not", 5, 10.125f, 2, false, true,
         50.62f + 20.25f, "7.000", "10.13"},
        {"one day at 10.125 gives 10.12", 1, 10.125f, 0, false, true, 10.12f, "1.000", "10.13"},
        {"credit bills a negative adjustment", 5, 85.0f, -2, true, true, -170.0f, "-2.000",
         "85.00"},
        {"credit passes over days alone", 5, 85.0f, 0, true, false, 425.0f, ".000", "85.00"},
        {"credit passes over a positive adjustment", 5, 85.0f, 1, true, false, 425.0f, "1.000",
         "85.00"},
        {"a rate below one has no leading digit", 2, 0.75f, 0, false, true, 1.5f, "2.000", ".75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PerDiemPrice p = pricePerDiem(c.days, c.rate, c.adj, c.credit);
        EXPECT_EQ(p.billed, c.billed);
        EXPECT_EQ(p.amount, c.amount);
        EXPECT_EQ(p.quantity, QString::fromLatin1(c.quantity));
        EXPECT_EQ(p.rate, QString::fromLatin1(c.rate_));
    }
}

// periodEndingTag finds a period ending on the given date or in the 13 days after it; a date 14
// days before one finds nothing. A date whose own period is not in the list finds the next listed
// one within reach, and a row with tag 0 or a date that cannot be read gives 0.
TEST(PeriodEnding, SearchesTheDateAndThe13DaysAfterIt)
{
    invtest::PeriodWorld w;
    // Adds a row with tag 0 to the fixture's PELIST, which the test must read as no period.
    testdb::addRows(w.main, QStringLiteral("PELIST"),
                    {QStringLiteral("PETAG"), QStringLiteral("LDATE")},
                    {{testdb::Int(0), S("20240310")}});
    testdb::OpenDb db(w.main);
    dao::Recordset pelist = db.table(QStringLiteral("PELIST"));
    const struct
    {
        const char* date;
        int tag;
    } cases[] = {
        {"01/07/2024", 1}, // the day itself
        {"1/1/24", 1},     // normalised first
        {"12/25/2023", 1}, // 13 days before
        {"12/24/2023", 0}, // 14 days before: not found
        {"01/15/2024", 4}, // tag 3 is not in the list: the next period ending
        {"02/05/2024", 0}, // past the last period
        {"03/01/2024", 0}, // a period with tag 0 counts as none
        {"13/01/2024", 0}, // no date
    };
    for (const auto& c : cases)
        EXPECT_EQ(periodEndingTag(pelist, QString::fromLatin1(c.date)), c.tag) << c.date;
}

// SMITH's 5 days at 10.125 with 2 adjustment days bill 70.87 over 7. JONES, with nothing marked,
// is still written at .000. The period missing from PELIST bills 2 days with blank dates, and the
// last record's negative adjustment is ignored, leaving 7 x 85 = 595. T1 sums 70.87 + 0 + 170 +
// 595 = 835.87 over 4 groups.
TEST(PerDiemLines, BillsEachRecordOfThePeriods)
{
    invtest::PeriodWorld w;
    perDiemProfile(w);
    // Period 1: SMITH 5 days and 2 adjustment days; JONES (no position) nothing marked.
    // Period 3, missing from PELIST: LEE is not there, KIM is; a record of another job.
    // Period 5: SMITH with a negative adjustment.
    addPerDiem(w, {{1, 1, 1, "XXXXX", 10.125, 2},
                   {2, 1, 2, "", 85, 0},
                   {3, 3, 1, "X X", 85, 0},
                   {4, 5, 1, "XXXXXXX", 85, -3}});
    // A record of another job with a marked day, which is not billed.
    testdb::addRows(w.main, QStringLiteral("PERDIEM"),
                    {QStringLiteral("PDTAG"), QStringLiteral("CONO"), QStringLiteral("JOBNO"),
                     QStringLiteral("PETAG"), QStringLiteral("TAGNO"), QStringLiteral("DAY1"),
                     QStringLiteral("PDBILLRATE")},
                    {{testdb::Lng(9), testdb::Int(1), S("    1002"), testdb::Int(1), testdb::Int(1),
                      S("X"), testdb::Sng(50)}});
    ScriptedPrompter prompts;
    const invtest::RunResult r = invtest::runInvoice(w, perDiemHeader(w));
    const QString smith = QStringLiteral("SMITH|JOHN|Q|E-1");
    const QString blank = QStringLiteral("    -  -  ");
    EXPECT_EQ(
        invtest::text(r.body),
        invtest::text(perDiemGroup(1, "2024-01-01", "2024-01-07", "7.000", "10.13", smith,
                                   "FOREMAN - WELDER") +
                      perDiemGroup(2, "2024-01-01", "2024-01-07", ".000", "85.00", "JONES|ANN||E-2",
                                   " - WELDER") +
                      perDiemGroup(3, blank, blank, "2.000", "85.00", smith, "FOREMAN - WELDER") +
                      perDiemGroup(4, "2024-01-29", "2024-02-04", "7.000", "85.00", smith,
                                   "FOREMAN - WELDER")));
    EXPECT_EQ(r.last.toStdString(), std::string("T1|835.87|4|USD|"));
    // The stored total adds the float amount widened to double, not 70.87 itself.
    EXPECT_DOUBLE_EQ(r.total, double(50.62f + 20.25f) + 170.0 + 595.0);
    EXPECT_TRUE(r.complete);
}

// Of a record with days alone and one with 2 days and an adjustment of -2, only the second is
// billed, at -2 x 85, numbered 1.
TEST(PerDiemLines, CreditInvoiceBillsOnlyNegativeAmounts)
{
    invtest::PeriodWorld w;
    perDiemProfile(w);
    addPerDiem(w, {{1, 1, 1, "XXXXX", 85, 0}, {2, 2, 2, "XX", 85, -2}});
    ScriptedPrompter prompts;
    const invtest::RunResult r =
        invtest::runInvoice(w, perDiemHeader(w, {{QStringLiteral("CREDIT"), vb::Variant(true)}}));
    EXPECT_EQ(invtest::text(r.body),
              invtest::text(perDiemGroup(1, "2024-01-08", "2024-01-14", "-2.000", "85.00",
                                         "JONES|ANN||E-2", " - WELDER")));
    EXPECT_EQ(r.last.toStdString(), std::string("T1|-170.00|1|USD|"));
}

TEST(PerDiemLines, MissingCodesAndEmployees)
{
    // LEE's position is missing, KIM's class; employee 6 does not exist. A missing
    // employee is billed without the names and codes of the record before it.
    invtest::PeriodWorld w;
    perDiemProfile(w);
    addPerDiem(w, {{1, 1, 3, "X", 85, 0}, {2, 1, 4, "X", 85, 0}, {3, 2, 6, "X", 85, 0}});
    ScriptedPrompter prompts;
    // Questions answered No go on with that record. LEE's description has an empty position before
    // the separator, KIM's has the position alone, and employee 6, shown padded with blanks in the
    // notice, gets empty names rather than KIM's.
    prompts
        .expectMessage("Invalid Position Code Tag",
                       "Cannot Find Position Code Tag : 7\r\nQuit Processing?", kPerDiemYesNo,
                       vb::vbNo)
        .expectMessage("Invalid Class Code Tag", "Cannot Find Class Code Tag : 9 Quit Processing?",
                       kPerDiemYesNo, vb::vbNo)
        .expectMessage("Invalid Tag Number", "Cannot Find Employee Tag Number:     6", kOk);
    const invtest::RunResult r = invtest::runInvoice(w, perDiemHeader(w));
    EXPECT_EQ(
        invtest::text(r.body),
        invtest::text(perDiemGroup(1, "2024-01-01", "2024-01-07", "1.000", "85.00", "LEE|SAM|B|E-3",
                                   " - WELDER") +
                      perDiemGroup(2, "2024-01-01", "2024-01-07", "1.000", "85.00", "KIM|MIN||E-4",
                                   "FOREMAN") +
                      perDiemGroup(3, "2024-01-08", "2024-01-14", "1.000", "85.00", "|||", "")));
    EXPECT_EQ(r.last.toStdString(), std::string("T1|255.00|3|USD|"));
}

// The yield callback sets bolContinue false at the chosen yield. Yes at LEE's question keeps
// SMITH's group only. Cancelling at yield 1 stops before LEE, so the question never comes.
// Cancelling at yield 3 keeps both groups of period 1 and stops before period 2.
TEST(PerDiemLines, QuitAndCancelEndTheInvoiceIncomplete)
{
    struct Case
    {
        const char* name;
        int cancelAtYield;  // 0: none
        int positionAnswer; // 0: not asked
        int groups;
    };
    // Records: SMITH in period 1, LEE (missing position) in period 1, SMITH in period 2.
    // Yields: 1 after SMITH, 2 after LEE, 3 after period 1.
    const Case cases[] = {
        {"Yes at the position question", 0, vb::vbYes, 1},
        {"Cancel at the first record's yield", 1, 0, 1},
        {"Cancel at the period's yield", 3, vb::vbNo, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        invtest::PeriodWorld w;
        perDiemProfile(w);
        addPerDiem(w, {{1, 1, 1, "X", 85, 0}, {2, 1, 3, "X", 85, 0}, {3, 2, 1, "X", 85, 0}});
        ScriptedPrompter prompts;
        // A positionAnswer of 0 means the question must not come, so nothing is scripted for it.
        if (c.positionAnswer)
            prompts.expectMessage("Invalid Position Code Tag",
                                  "Cannot Find Position Code Tag : 7\r\nQuit Processing?",
                                  kPerDiemYesNo, c.positionAnswer);
        const invtest::RunResult r =
            invtest::runInvoice(w, perDiemHeader(w), [&](int n, RunState& s) {
                if (n == c.cancelAtYield)
                    s.bolContinue = false;
            });
        // Every kept group is five records, and the marker takes T1's place.
        EXPECT_EQ(r.body.size(), 5 * c.groups);
        EXPECT_EQ(r.last.toStdString(), std::string("ERROR. INVOICE INCOMPLETE"));
        EXPECT_EQ(r.total, 0.0);
        EXPECT_FALSE(r.complete);
    }
}

// A beginning date with no period ending within 13 days, or an ending date with none, stops the
// run before any group; the message shows the ending date without its leading blank.
TEST(PerDiemLines, AMissingPeriodEndingStopsTheInvoice)
{
    const struct
    {
        const char* beg;
        const char* end;
        const char* prompt;
    } cases[] = {
        {"12/24/2023", "01/31/2024", "Cannot Find a P/E Date for Beginning Date: 12/24/2023"},
        {"01/01/2024", " 2/20/2024", "Cannot Find a P/E Date for Ending Date: 2/20/2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        invtest::PeriodWorld w;
        addPerDiem(w, {{1, 1, 1, "X", 85, 0}});
        ScriptedPrompter prompts;
        prompts.expectMessage("No Period Ending Found", c.prompt, kOk);
        const invtest::RunResult r =
            invtest::runInvoice(w, perDiemHeader(w, {{QStringLiteral("BEGDATE"), S(c.beg)},
                                                     {QStringLiteral("ENDDATE"), S(c.end)}}));
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_EQ(r.last.toStdString(), std::string("ERROR. INVOICE INCOMPLETE"));
        EXPECT_EQ(r.total, 0.0);
    }
}

// An employee's name the file cannot carry refuses that employee's line group whole:
// the file ends with the groups before it and the marker.
TEST(PerDiemLines, AnEmployeeNameTheFileCannotCarryEndsTheFileAfterTheWholeGroups)
{
    for (const invtest::Refused& bad : invtest::refusedValues()) {
        SCOPED_TRACE(bad.name);
        invtest::PeriodWorld w;
        perDiemProfile(w);
        {
            testdb::OpenDb db(w.main);
            dao::Recordset rs = db.table(QStringLiteral("EMPLOYEE"));
            // Walks to the first EMPLOYEE record with TAGNO 2, JONES in the other tests, and gives
            // it the bad last name.
            for (rs.MoveFirst(); vb::CInt(rs.field(QStringLiteral("TAGNO"))) != 2; rs.MoveNext()) {
            }
            rs.Edit();
            rs.setField(QStringLiteral("LNAME"), vb::Variant(bad.value));
            rs.Update();
        }
        // SMITH's 5 days at 10 are billed whole, JONES's record is refused, and SMITH's record in
        // period 2 is never reached.
        addPerDiem(w, {{1, 1, 1, "XXXXX", 10, 0}, {2, 1, 2, "X", 85, 0}, {3, 2, 1, "X", 85, 0}});
        ScriptedPrompter prompts;
        prompts.answer(vb::vbOK);
        const invtest::RunResult r = invtest::runInvoice(w, perDiemHeader(w));
        ASSERT_EQ(prompts.messages().size(), 1u);
        const QString prompt = prompts.messages()[0].prompt;
        EXPECT_TRUE(prompt.contains(QStringLiteral("D3: the name")) &&
                    prompt.contains(bad.character))
            << prompt.toStdString();
        ASSERT_EQ(r.body.size(), 5);
        // body[2] is the D3 record of the kept group, which carries the employee's names.
        EXPECT_TRUE(r.body[2].startsWith(QStringLiteral("D3|SMITH|")));
        EXPECT_EQ(r.last, QStringLiteral("ERROR. INVOICE INCOMPLETE"));
        EXPECT_EQ(r.total, 0.0);
        EXPECT_FALSE(r.complete);
    }
}

// The profile's per diem codes are named as the job profile form shows them: the
// form has three boxes captioned "Cost Object" and so on, one in each frame.
TEST(PerDiemLines, AProfileCodeTheFileCannotCarryIsNamedAsTheProfileFormShowsIt)
{
    // Each entry pairs a profile field with the record its value goes to and the name the message
    // must give; the callback builds each run's world with one record of five marked days.
    invtest::expectProfileCodesRefused(
        {{"PDSERVICENO", "D1", "Per Diem Invoicing Codes - RUV Service Number (PDSERVICENO)"},
         {"PDCOCODE", "SD", "Per Diem Invoicing Codes - Cost Object (PDCOCODE)"},
         {"PDNACODE", "SD", "Per Diem Invoicing Codes - Network Activity Code (PDNACODE)"}},
        [](invtest::PeriodWorld& w) {
            perDiemProfile(w);
            addPerDiem(w, {{1, 1, 1, "XXXXX", 85, 0}});
            return perDiemHeader(w);
        });
}
