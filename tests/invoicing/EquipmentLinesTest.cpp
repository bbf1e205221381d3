/*
 * Tests equipment billing: first priceEquipment's formatting and rounding on their own, then whole
 * invoice runs over an equipment time table. EquipmentWorld extends the invoicing world with a
 * job-site equipment database and group A cost codes. addRows appends time rows to ETLIST, and
 * header() makes an equipment-type invoice header. runInvoice runs that header while the
 * ScriptedPrompter answers each question in order. equipmentGroup builds the five lines one billed
 * row is expected to write, so whole bodies are compared as text.
 */
#include "invoicing/EquipmentLines.h"

#include "PeriodLinesFixture.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace invoicing;
using invtest::S;
using testsupport::ScriptedPrompter;

namespace {

// Buttons of each failed-lookup question. No skips only that row and goes on; Yes ends the run
// incomplete.
const int kEquipmentYesNo = vb::vbCritical + vb::vbYesNo;

// The job site's equipment database and cost codes:
// equipment 1 EX-100-2, 2 CR-7; categories 1 EARTHMOVING, 2 CRANES; subcategories
// 1 EX-320 EXCAVATOR, 2 CR-50 CRANE 50 T; rate codes STD, STBY of company 1.
// Rates: EX-320/STD 100.00, from 01/10 110.00 (a change dated in March is ignored);
// EX-320/STBY 0 with a change of 50.00 without a date; CR-50/STD 12.345, 0 from 01/15.
// Cost codes of group A: 10 (client code CO-10), 11 not reimbursable, 12 (CO-12, its
// own AP code AP-12). The profile takes the cost object from the client code and the
// network activity from the code itself.
class EquipmentWorld : public invtest::World
{
public:
    EquipmentWorld()
    {
        // The equipment database sits in the job-site folder c/SITE1, beside the ZULSYS settings
        // database the second test edits.
        jev = dir.create(QStringLiteral("ZULJEV.MDB"), {}, QStringLiteral("c/SITE1"));
        // Blanks in these values are trimmed in the written lines. The equipment number also drops
        // its dashes: " EX-100-2" is written EX1002 and "CR-7" CR7.
        testdb::addRows(jev, QStringLiteral("EQUIPMENT"),
                        {QStringLiteral("EQTAG"), QStringLiteral("EQNO")},
                        {{testdb::Int(1), S(" EX-100-2")}, {testdb::Int(2), S("CR-7")}});
        testdb::addRows(jev, QStringLiteral("CATCODES"),
                        {QStringLiteral("CATTAG"), QStringLiteral("CATNAME")},
                        {{testdb::Int(1), S("EARTHMOVING ")}, {testdb::Int(2), S("CRANES")}});
        testdb::addRows(
            jev, QStringLiteral("SUBCATS"),
            {QStringLiteral("SCTAG"), QStringLiteral("SUBCAT"), QStringLiteral("SCNAME")},
            {{testdb::Int(1), S("EX-320"), S("EXCAVATOR")},
             {testdb::Int(2), S("CR-50 "), S("CRANE 50 T")}});
        testdb::addRows(
            jev, QStringLiteral("RATECODES"),
            {QStringLiteral("CONO"), QStringLiteral("RATECODE"), QStringLiteral("RCNAME")},
            {{testdb::Int(1), S("STD"), S("STANDARD")}, {testdb::Int(1), S("STBY"), S("STANDBY")}});
        // SCDTAG ties each base rate to its dated changes in SCRDETAIL. ETYPE becomes the code in
        // the D1 line, trimmed, as in "EQ-100 " → EQ-100.
        testdb::addRows(
            jev, QStringLiteral("SCRATES"),
            {QStringLiteral("SCTAG"), QStringLiteral("RATECODE"), QStringLiteral("SCDTAG"),
             QStringLiteral("HOURLY"), QStringLiteral("ETYPE"), QStringLiteral("UOM")},
            {{testdb::Int(1), S("STD"), testdb::Int(1), testdb::Sng(100), S("EQ-100 "), S("HR")},
             {testdb::Int(1), S("STBY"), testdb::Int(2), testdb::Sng(0), S("EQ-100S"), S(" HR")},
             {testdb::Int(2), S("STD"), testdb::Int(3), testdb::Sng(12.345), S("EQ-200"),
              S("HR")}});
        // A change applies from its LDATE on: row 3 on 01/10 gets 110.00 while row 1 on 01/02
        // keeps 100.00. Tag 3's zero from 01/15 leaves row 7 on 01/16 unbilled.
        testdb::addRows(
            jev, QStringLiteral("SCRDETAIL"),
            {QStringLiteral("SCDTAG"), QStringLiteral("LDATE"), QStringLiteral("HOURLY")},
            {{testdb::Int(1), S("20240110"), testdb::Sng(110)},
             {testdb::Int(1), S("20240301"), testdb::Sng(999)},
             {testdb::Int(2), S(""), testdb::Sng(50)},
             {testdb::Int(3), S("20240115"), testdb::Sng(0)}});
        // NONREIM true keeps cost code 11 off the invoice. An empty APCODE gives the AP5 seen in
        // the expected lines, while code 12 brings its own AP-12.
        testdb::addRows(main, QStringLiteral("CCALIST"),
                        {QStringLiteral("CONO"), QStringLiteral("JOBNO"),
                         QStringLiteral("COSTCODEA"), QStringLiteral("CUSTCODEA1"),
                         QStringLiteral("APCODE"), QStringLiteral("NONREIM")},
                        {{testdb::Int(1), vb::Variant(invtest::kJob), S("  10"), S("CO-10"), S(""),
                          vb::Variant(false)},
                         {testdb::Int(1), vb::Variant(invtest::kJob), S("  11"), S("CO-11"), S(""),
                          vb::Variant(true)},
                         {testdb::Int(1), vb::Variant(invtest::kJob), S("  12"), S("CO-12"),
                          S("AP-12"), vb::Variant(false)}});
        testdb::OpenDb db(qox);
        dao::Recordset rs = db.table(QStringLiteral("JPLIST"));
        rs.MoveFirst();
        rs.Edit();
        rs.setField(QStringLiteral("LOC1GROUP"), S("A"));
        rs.setField(QStringLiteral("LOC1FIELD"), S("2"));
        rs.setField(QStringLiteral("LOC2GROUP"), S("A"));
        rs.setField(QStringLiteral("LOC2FIELD"), S("1"));
        rs.Update();
    }

    // Time rows: tag, day (YYYYMMDD), job, equipment, category, subcategory, rate code,
    // hours, cost code A.
    void
    addRows(std::vector<
            std::tuple<int, const char*, QString, int, int, int, const char*, double, const char*>>
                rows)
    {
        std::vector<testdb::Row> table;
        // Every row is for company 1, the only company with rate codes. Hours go in as single
        // precision, the type priceEquipment takes.
        for (const auto& [tag, day, job, eq, cat, sub, rate, hours, code] : rows)
            table.push_back({testdb::Lng(tag), testdb::Int(1), vb::Variant(job), S(day),
                             testdb::Int(eq), testdb::Int(cat), testdb::Int(sub), S(rate),
                             testdb::Sng(hours), S(code)});
        testdb::addRows(jev, QStringLiteral("ETLIST"),
                        {QStringLiteral("ETTAG"), QStringLiteral("CONO"), QStringLiteral("JOBNO"),
                         QStringLiteral("LDATE"), QStringLiteral("EQTAG"), QStringLiteral("CATTAG"),
                         QStringLiteral("SCTAG"), QStringLiteral("RATECODE"), QStringLiteral("ET"),
                         QStringLiteral("COSTCODEA")},
                        table);
    }

    // An E invoice type makes the run bill these equipment rows.
    QString header() { return addHeader({{QStringLiteral("INVTYPE"), S("E")}}); }

    QString jev;
};

// One billed row writes five lines. D1 holds the group number, AP code, time-row tag and rate
// type; D2 the day twice, hours and rate; D3 the equipment number; D4 the description; SD the cost
// object and activity.
QStringList equipmentGroup(int number, const QString& ap, int ref, const QString& code,
                           const QString& day, const QString& hours, const QString& rate,
                           const QString& eqno, const QString& description,
                           const QString& costObject, const QString& activity)
{
    return {QStringLiteral("D1|%1|10|PL9|%2||%3|%4||||||").arg(number).arg(ap).arg(ref).arg(code),
            QStringLiteral("D2|%1|%1|TH|%2|HR|%3||").arg(day, hours, rate),
            QStringLiteral("D3|X|X||%1|").arg(eqno), QStringLiteral("D4|%1|").arg(description),
            QStringLiteral("SD|100.00|%1|%2|4100|").arg(costObject, activity)};
}

} // namespace

TEST(EquipmentPricing, HoursRateAndAmount)
{
    // Hours show one decimal and rates two, with no digit before the point below one. The amount
    // multiplies the stored hours by the rate as written and rounds to cents.
    const struct
    {
        float hours, rate;
        const char* hoursText;
        const char* rateText;
        double amount;
    } cases[] = {
        {8, 100, "8.0", "100.00", 800},
        {0.04f, 10, ".0", "10.00", 0.40},    // billed although the quantity shows .0
        {2.26f, 10, "2.3", "10.00", 22.60},  // the amount uses the hours as stored
        {0.5f, 0.75f, ".5", ".75", 0.38},    // a half cent goes away from zero
        {3, 12.345f, "3.0", "12.35", 37.05}, // the amount uses the written rate
        {-4, 50, "-4.0", "50.00", -200},
    };
    for (const auto& c : cases) {
        const EquipmentPrice p = priceEquipment(c.hours, c.rate);
        EXPECT_EQ(p.hours, QString::fromLatin1(c.hoursText)) << c.hours;
        EXPECT_EQ(p.rate, QString::fromLatin1(c.rateText)) << c.rate;
        EXPECT_DOUBLE_EQ(p.amount, c.amount) << c.hours << " at " << c.rate;
    }
}

// Only rows 1, 3, 4 and 6 bill: 800 + 2.26 × 110 = 248.60 + 12.35 − 4 × 50 = 860.95, over 4
// groups, as T1 shows. Row 5 has no hours, row 7 a zero rate, row 13 another job and row 14 a
// February date. Rows 8 to 12 each raise one question.
TEST(EquipmentLines, BillsEachDaysRowsAtTheRateOfTheDay)
{
    EquipmentWorld w;
    const QString job = invtest::kJob;
    w.addRows({{1, "20240102", job, 1, 1, 1, "STD", 8, "10"},
               {2, "20240102", job, 1, 1, 1, "STD", 2.26, "11"}, // not reimbursable
               {3, "20240110", job, 1, 1, 1, "STD", 2.26, "10"}, // the change of the day
               {4, "20240110", job, 2, 2, 2, "STD", 1, "12"},    // AP-12 from here on
               {5, "20240111", job, 1, 1, 1, "STBY", 0, "10"},   // no hours
               {6, "20240112", job, 1, 1, 1, "STBY", -4, "10"},  // undated change
               {7, "20240116", job, 2, 2, 2, "STD", 3, "10"},    // rate 0 from 01/15
               {8, "20240117", job, 9, 1, 1, "STD", 1, "10"},
               {9, "20240119", job, 1, 9, 1, "STD", 1, "10"},
               {10, "20240119", job, 1, 1, 9, "STD", 1, "10"},
               {11, "20240119", job, 1, 1, 1, "XX", 1, "10"},
               {12, "20240119", job, 1, 1, 2, "STBY", 1, "10"},
               {13, "20240118", QStringLiteral("    1002"), 1, 1, 1, "STD", 1, "10"},
               {14, "20240201", job, 1, 1, 1, "STD", 1, "10"}});
    // The questions come in row order, one for each of rows 8 to 12, naming the tag or code that
    // failed. Each is answered No, so only that row is skipped.
    ScriptedPrompter prompts;
    prompts
        .expectMessage("Invalid Equipment Tag", "Cannot Find Equipment Tag : 9 Quit Processing?",
                       kEquipmentYesNo, vb::vbNo)
        .expectMessage("Invalid Category Code Tag",
                       "Cannot Find Category Code Tag : 9 Quit Processing?", kEquipmentYesNo,
                       vb::vbNo)
        .expectMessage("Invalid Subcategory Code Tag",
                       "Cannot Find Subcategory Code Tag : 9 Quit Processing?", kEquipmentYesNo,
                       vb::vbNo)
        .expectMessage("Invalid Rate Code",
                       "Cannot Find Rate Code: XX for Company: 1 Quit Processing?", kEquipmentYesNo,
                       vb::vbNo)
        .expectMessage("Cannot Find Rates",
                       "Cannot Find Rates for Subcategory/Rate Code Pair : \r\nCR-50/STBY Quit "
                       "Processing?",
                       kEquipmentYesNo, vb::vbNo);
    const invtest::RunResult r = invtest::runInvoice(w, w.header());
    // A description joins the category, subcategory and rate code names with " - ".
    const QString excavator = QStringLiteral("EARTHMOVING - EXCAVATOR - ");
    // Group numbers run 1 to 4 over billed rows only, while the third D1 field keeps the time-row
    // tag: 1, 3, 4, 6.
    EXPECT_EQ(invtest::text(r.body),
              invtest::text(equipmentGroup(1, "AP5", 1, "EQ-100", "2024-01-02", "8.0", "100.00",
                                           "EX1002", excavator + "STANDARD", "CO-10", "10") +
                            equipmentGroup(2, "AP5", 3, "EQ-100", "2024-01-10", "2.3", "110.00",
                                           "EX1002", excavator + "STANDARD", "CO-10", "10") +
                            equipmentGroup(3, "AP-12", 4, "EQ-200", "2024-01-10", "1.0", "12.35",
                                           "CR7", "CRANES - CRANE 50 T - STANDARD", "CO-12", "12") +
                            equipmentGroup(4, "AP-12", 6, "EQ-100S", "2024-01-12", "-4.0", "50.00",
                                           "EX1002", excavator + "STANDBY", "CO-10", "10")));
    EXPECT_EQ(r.last.toStdString(), std::string("T1|860.95|4|USD|"));
    EXPECT_TRUE(r.complete);
}

TEST(EquipmentLines, QuestionsAndCancelEndTheInvoiceIncomplete)
{
    const QString job = invtest::kJob;
    {
        SCOPED_TRACE("a row without hours still looks up its client codes");
        EquipmentWorld w;
        {
            // The lookup flag in the profile and option A in the site settings make rows look up
            // their client codes in the lookup table.
            testdb::OpenDb db(w.qox);
            dao::Recordset rs = db.table(QStringLiteral("JPLIST"));
            rs.MoveFirst();
            rs.Edit();
            rs.setField(QStringLiteral("USELOOKUPTABLE"), testdb::Int(1));
            rs.Update();
            testdb::OpenDb sys(w.dir.filePath(QStringLiteral("c/SITE1/ZULSYS.mdb")));
            dao::Recordset settings = sys.table(QStringLiteral("SYSSETTINGS"));
            settings.MoveFirst();
            settings.Edit();
            settings.setField(QStringLiteral("QOXL1OPTIONJEV"), S("A"));
            settings.Update();
        }
        w.addRows({{1, "20240102", job, 1, 1, 1, "STD", 0, "10"},
                   {2, "20240103", job, 1, 1, 1, "STD", 8, "10"}});
        ScriptedPrompter prompts;
        // Answering No to adding a lookup line ends the run at row 1, before row 2's 8 hours are
        // billed.
        prompts.expectMessage("Cannot Find Client Codes",
                              "Cannot Find Client Codes In QOX Lookup Table for \r\nSearch "
                              "Items:\r\n\r\nSearch Item A:   10\r\nSearch Item B: \r\nSearch "
                              "Item C: \r\n\r\nAdd New Line to Look Up Table?.",
                              -1, vb::vbNo);
        const invtest::RunResult r = invtest::runInvoice(w, w.header());
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_EQ(r.last.toStdString(), std::string("ERROR. INVOICE INCOMPLETE"));
        EXPECT_EQ(r.total, 0.0);
    }
    {
        SCOPED_TRACE("Yes at a question ends the run after the row");
        EquipmentWorld w;
        w.addRows({{1, "20240102", job, 9, 1, 1, "STD", 8, "10"},
                   {2, "20240102", job, 1, 1, 1, "STD", 8, "10"}});
        ScriptedPrompter prompts;
        // Yes stops the run at row 1, so the valid row 2 is never billed.
        prompts.expectMessage("Invalid Equipment Tag",
                              "Cannot Find Equipment Tag : 9 Quit Processing?", kEquipmentYesNo,
                              vb::vbYes);
        const invtest::RunResult r = invtest::runInvoice(w, w.header());
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_EQ(r.last.toStdString(), std::string("ERROR. INVOICE INCOMPLETE"));
    }
    {
        SCOPED_TRACE("Cancel takes effect after the day's rows");
        EquipmentWorld w;
        w.addRows({{1, "20240102", job, 1, 1, 1, "STD", 8, "10"},
                   {2, "20240102", job, 1, 1, 1, "STD", 4, "10"},
                   {3, "20240103", job, 1, 1, 1, "STD", 8, "10"}});
        ScriptedPrompter prompts;
        // One yield per day: 01/01, then 01/02.
        const invtest::RunResult r = invtest::runInvoice(w, w.header(), [](int n, RunState& s) {
            if (n == 2)
                s.bolContinue = false;
        });
        // Two groups of five lines, for rows 1 and 2 of 01/02.
        EXPECT_EQ(r.body.size(), 10);
        EXPECT_EQ(r.last.toStdString(), std::string("ERROR. INVOICE INCOMPLETE"));
        // An incomplete run totals 0 although two groups were written.
        EXPECT_EQ(r.total, 0.0);
    }
}
