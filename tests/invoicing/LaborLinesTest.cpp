/*
 * Runs whole labour invoices against a small test database and checks the file each run writes.
 * Each priced line becomes a five-record group: D1 holds the group number, contract line and item
 * code; D2 the dates, time code, quantity, unit, rate and pay rate; D3 the employee; D4 the
 * position; SD the cost object. A T1 record with the total and the group count closes the file.
 * LaborSite seeds the shared tables, addCards and addGroupC add each test's data, and run writes
 * the job profile once, adds a header, drives InvoiceRun and strips the leading header records.
 */
#include "InvoicingFixture.h"
#include "invoicing/InvoiceRun.h"
#include "support/prompter/ScriptedPrompter.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace invoicing;
using testdb::Int;
using testdb::Lng;
using testdb::Sng;
using testsupport::ScriptedPrompter;

namespace {

// Shared true flag, used for DAYRATE, NONREIM and the CREDIT and ESNCOL header and profile values.
const vb::Variant yes = vb::Variant::fromBoolean(true);

vb::Variant txt(const char* s)
{
    return vb::Variant(QString::fromLatin1(s));
}

// One time card of company 1 on the job unless said otherwise.
struct Card
{
    int tctag;
    const char* day; // eight digits
    int tagno;
    // Straight, overtime and double-time hours; the credit case uses a card whose hours sum below
    // zero.
    float st, ot, dt;
    // Defaults put a card on position 1 (WELDER) and class 1 (hourly, dated rates).
    int pctag = 1, cctag = 1;
    const char* codeA = "1001";
    // An empty group-C code; with the contract flag set, such a card gets a blank contract line.
    const char* codeC = "";
    // Job number padded to eight characters; any other value puts the card on another job, which
    // the run leaves out.
    const char* job = "    1001";
};

// A labour job site on top of the run's world: employees, positions, classes with dated
// rates, cost codes of group A with their invoice codes, and a labour header.
struct LaborSite
{
    // world.main holds the job's lookups and time cards, and world.qox holds the profile and the
    // labour buffer, as the code below uses them.
    invtest::World world;

    LaborSite()
    {
        // SMITH's last name has a trailing space; the expected D3 text "SMITH|JOHN|Q|E7" shows it
        // trimmed.
        testdb::addRows(
            world.main, QStringLiteral("EMPLOYEE"),
            {QStringLiteral("TAGNO"), QStringLiteral("RNAME"), QStringLiteral("LNAME"),
             QStringLiteral("FNAME"), QStringLiteral("MI"), QStringLiteral("EMPNO")},
            {{Int(7), txt("SMITH, JOHN"), txt("SMITH "), txt("JOHN"), txt("Q"), txt("E7")},
             {Int(9), txt("ADAMS, ANN"), txt("ADAMS"), txt("ANN"), txt(""), txt("E9")}});
        // "WELDER " also carries a trailing space, which D4 expects trimmed.
        testdb::addRows(world.main, QStringLiteral("PCLIST"),
                        {QStringLiteral("PCTAG"), QStringLiteral("PCNAME")},
                        {{Int(1), txt("WELDER ")}, {Int(2), txt("FITTER")}});
        addClasses(world.main);
        // Codes 1001 and 1002 bill to CO-11 and CO-12 in the SD records; 1003 is non-reimbursable,
        // so its cards never reach the file.
        testdb::addRows(world.main, QStringLiteral("CCALIST"),
                        {QStringLiteral("CONO"), QStringLiteral("JOBNO"),
                         QStringLiteral("COSTCODEA"), QStringLiteral("CUSTCODEA1"),
                         QStringLiteral("NONREIM")},
                        {{Int(1), vb::Variant(invtest::kJob), txt("1001"), txt("CO-11"),
                          vb::Variant::fromBoolean(false)},
                         {Int(1), vb::Variant(invtest::kJob), txt("1002"), txt("CO-12"),
                          vb::Variant::fromBoolean(false)},
                         {Int(1), vb::Variant(invtest::kJob), txt("1003"), txt("CO-13"), yes}});
        // Profile values are copied into JPLIST on the first run; with them the SD records carry
        // the group-A code's CUSTCODEA1 value.
        profile = {{QStringLiteral("LOC1GROUP"), txt("A")},
                   {QStringLiteral("LOC1FIELD"), txt("2")}};
        // A January labour header; tests override single keys in this map before calling run.
        header = {{QStringLiteral("INVTYPE"), txt("L")},
                  {QStringLiteral("BEGDATE"), txt("01/01/2024")},
                  {QStringLiteral("ENDDATE"), txt("01/31/2024")}};
    }

    // Class 1: hourly, dated rows of the 1st and the 20th; class 2: by the day.
    static void addClasses(const QString& db, float bump = 0)
    {
        // bump raises only class 1's own pay rate, so the alternate-rates test can tell which
        // database priced a card: 30 + 5 = 35.
        testdb::addRows(
            db, QStringLiteral("CCLIST"),
            {QStringLiteral("CCTAG"), QStringLiteral("LTYPEST"), QStringLiteral("LTYPEOT"),
             QStringLiteral("DAYRATE"), QStringLiteral("PAYRATE"), QStringLiteral("STBRATE"),
             QStringLiteral("OTBRATE"), QStringLiteral("DTBRATE")},
            {{Int(1), txt("S100"), txt("S200"), vb::Variant::fromBoolean(false), Sng(30 + bump),
              Sng(45.5), Sng(68.25), Sng(91)},
             {Int(2), txt("D100"), txt("D200"), yes, Sng(250), Sng(400), Sng(520), Sng(0)}});
        // Only class 1 has dated rows; class 2 keeps its own rates on every day.
        testdb::addRows(db, QStringLiteral("CCRATES"),
                        {QStringLiteral("CCTAG"), QStringLiteral("LDATE"),
                         QStringLiteral("PAYRATE"), QStringLiteral("STBRATE"),
                         QStringLiteral("OTBRATE"), QStringLiteral("DTBRATE")},
                        {{Int(1), txt("20240101"), Sng(31), Sng(46), Sng(69), Sng(92)},
                         {Int(1), txt("20240120"), Sng(32), Sng(47), Sng(70), Sng(93)}});
    }

    // Each card is written with company 1; the row's value order must match the TCLIST column list
    // below.
    void addCards(const std::vector<Card>& cards)
    {
        std::vector<testdb::Row> rows;
        for (const Card& c : cards)
            rows.push_back({Lng(c.tctag), Int(1), txt(c.job), txt(c.day), Int(c.tagno),
                            Int(c.pctag), Int(c.cctag), txt(c.codeA), txt(c.codeC), Sng(c.st),
                            Sng(c.ot), Sng(c.dt)});
        testdb::addRows(world.main, QStringLiteral("TCLIST"),
                        {QStringLiteral("TCTAG"), QStringLiteral("CONO"), QStringLiteral("JOBNO"),
                         QStringLiteral("LDATE"), QStringLiteral("TAGNO"), QStringLiteral("PCTAG"),
                         QStringLiteral("CCTAG"), QStringLiteral("COSTCODEA"),
                         QStringLiteral("COSTCODEC"), QStringLiteral("ST"), QStringLiteral("OT"),
                         QStringLiteral("DT")},
                        rows);
    }

    // The job's group C: numeric, four wide.
    void addGroupC()
    {
        // Makes the job's group C numeric and four wide, then adds code 1234, the only group-C
        // code the contract-line case uses.
        testdb::OpenDb db(world.main);
        dao::Recordset rs = db.table(QStringLiteral("JOBLIST"));
        rs.Edit();
        rs.setField(QStringLiteral("CCTYPEC"), txt("N"));
        rs.setField(QStringLiteral("CCSIZEC"), Int(4));
        rs.Update();
        testdb::addRows(
            db.db(), QStringLiteral("CCCLIST"),
            {QStringLiteral("CONO"), QStringLiteral("JOBNO"), QStringLiteral("COSTCODEC"),
             QStringLiteral("NONREIM")},
            {{Int(1), vb::Variant(invtest::kJob), txt("1234"), vb::Variant::fromBoolean(false)}});
    }

    // Runs the labour header; answers the file's lines after the header records (the
    // line groups and the closing record).
    QStringList run(bool contractFromGroupC = false)
    {
        // The profile row is written only on a site's first run, so changing profile after that
        // has no effect; the header, by contrast, is added anew on each run.
        if (!profileSet) {
            testdb::OpenDb db(world.qox);
            dao::Recordset rs = db.table(QStringLiteral("JPLIST"));
            rs.Edit();
            for (const auto& [k, v] : profile)
                rs.setField(k, v);
            rs.Update();
        }
        profileSet = true;
        // A fresh header row per run; the run is loaded from its bookmark.
        const QString bookmark = world.addHeader(header);
        InvoiceRun r;
        // Counts every yield. When the count reaches cancelAtYield, clearing bolContinue acts as a
        // user cancelling; the default of -1 is never reached.
        r.state.hooks.doEvents = [this, &r] {
            ++yields;
            if (yields == cancelAtYield)
                r.state.bolContinue = false;
        };
        r.load(QStringLiteral("C:\\DATA"), bookmark);
        r.state.bolContractFromGroupC = contractFromGroupC;
        r.CreateInvoice();
        // Total and completion are read from the run's state before unload.
        total = r.state.dblINVTOTAL;
        complete = r.state.bolContinue;
        r.unload();
        // The file is assumed to end with CRLF, so the split leaves an empty last piece, which
        // removeLast drops; then the leading H records go, so callers see the line groups first.
        QStringList lines = QString::fromLatin1(world.fileBytes()).split(QStringLiteral("\r\n"));
        lines.removeLast();
        while (!lines.isEmpty() && lines.first().startsWith(QLatin1Char('H')))
            lines.removeFirst();
        return lines;
    }

    std::map<QString, vb::Variant> profile, header;
    // yields counts doEvents calls across this site's runs; cancelAtYield picks the yield at which
    // to cancel.
    int yields = 0, cancelAtYield = -1;
    // Copied from the latest run; -1 and false stand until a run sets them.
    double total = -1;
    bool complete = false;
    bool profileSet = false;
};

// Builds the five records of one priced line. For example, group(1, "S100", …) starts with
// D1|1|10|PL9|AP5|NORTH||S100||||||. With field10 the item code sits three fields further right.
// The SD record always carries 100.00 and 4100 around the cost object.
QStringList group(int n, const QString& itemCode, const QString& d2, const QString& d3,
                  const QString& d4, const QString& costObject, bool field10 = false,
                  const QString& contractLine = QStringLiteral("10"))
{
    const QString d1 = field10 ? QStringLiteral("D1|%1|%2|PL9|AP5|NORTH||||%3||||")
                               : QStringLiteral("D1|%1|%2|PL9|AP5|NORTH||%3||||||");
    // arg(n) fills %1 first; the two-argument arg then fills the lowest remaining markers, %2 with
    // the contract line and %3 with the item code.
    return {d1.arg(n).arg(contractLine, itemCode), QStringLiteral("D2|") + d2 + QLatin1Char('|'),
            QStringLiteral("D3|") + d3 + QLatin1Char('|'),
            QStringLiteral("D4|") + d4 + QLatin1Char('|'),
            QStringLiteral("SD|100.00|%1||4100|").arg(costObject)};
}

// D3 text: trimmed last name, first name, middle initial and employee number; Adams has no
// initial, so that field is empty.
const QString kSmith = QStringLiteral("SMITH|JOHN|Q|E7");
const QString kAdams = QStringLiteral("ADAMS|ANN||E9");

} // namespace

TEST(LaborLines, WorkedCardsGiveTheirLineGroupsAndTotal)
{
    // One run's input (cards, header and profile overrides, group C) and its whole expected output
    // and total.
    struct Case
    {
        const char* name;
        std::vector<Card> cards;
        std::map<QString, vb::Variant> header, profile;
        bool groupC = false;
        QStringList expected;
        double total;
    };
    // T1 carries the total at two decimals and the group count; a zero total is written as ".00".
    const QString t1 = QStringLiteral("T1|%1|%2|USD|");
    // Worked totals: 8 ST hours at 46 plus 2 OT at 69 is 368 + 138 = 506. A card of 31 Dec uses
    // class 1's own DT 91 and pay 30, while the 20th's row gives ST 47, so 138. Adams's day-rate
    // cards give 400 + 2 × 520 and DT 4 × 92, and Smith's give 46 and 400, so 2254; the job-2002
    // card and the 1003 card are left out. The credit case bills only the card summing to −6: −368
    // + 138 = −230.
    const std::vector<Case> cases = {
        {"straight and overtime at the rates of the 1st",
         {{501, "20240110", 7, 8, 2, 0}},
         {},
         {},
         false,
         group(1, "S100", "2024-01-10|2024-01-10|ST|8.000|HR|46.00|31.00", kSmith, "WELDER",
               "CO-11") +
             group(2, "S200", "2024-01-10|2024-01-10|OT|2.000|HR|69.00|31.00", kSmith, "WELDER",
                   "CO-11") +
             QStringList{t1.arg("506.00").arg(2)},
         506},
        {"dated rates: the 20th's row, the class's own before the first row",
         {{501, "20240120", 7, 1, 0, 0}, {502, "20231231", 7, 0, 0, 1}},
         {{QStringLiteral("BEGDATE"), txt("12/31/2023")}},
         {},
         false,
         group(1, "S200", "2023-12-31|2023-12-31|HT|1.000|HR|91.00|30.00", kSmith, "WELDER",
               "CO-11") +
             group(2, "S100", "2024-01-20|2024-01-20|ST|1.000|HR|47.00|32.00", kSmith, "WELDER",
                   "CO-11") +
             QStringList{t1.arg("138.00").arg(2)},
         138},
        {"sort-name order, day by day; day rate; two cards of one day; other job and "
         "non-reimbursable skipped",
         {{501, "20240103", 7, 1, 0, 0, 2, 2},
          {502, "20240102", 9, 1, 2, 0, 2, 2, "1002"},
          {503, "20240102", 9, 0, 0, 4, 1, 1},
          {504, "20240102", 9, 8, 0, 0, 1, 1, "1003"},
          {505, "20240102", 7, 8, 0, 0, 1, 1, "1001", "", "    2002"},
          {506, "20240101", 7, 1, 0, 0}},
         {},
         {},
         false,
         group(1, "D100", "2024-01-02|2024-01-02|DAY|1.000|DAY|400.00|250.00", kAdams, "FITTER",
               "CO-12") +
             group(2, "D200", "2024-01-02|2024-01-02|DAY|2.000|DAY|520.00|250.00", kAdams, "FITTER",
                   "CO-12") +
             group(3, "S200", "2024-01-02|2024-01-02|HT|4.000|HR|92.00|31.00", kAdams, "WELDER",
                   "CO-11") +
             group(4, "S100", "2024-01-01|2024-01-01|ST|1.000|HR|46.00|31.00", kSmith, "WELDER",
                   "CO-11") +
             group(5, "D100", "2024-01-03|2024-01-03|DAY|1.000|DAY|400.00|250.00", kSmith, "FITTER",
                   "CO-11") +
             QStringList{t1.arg("2254.00").arg(5)},
         2254},
        {"credit: only cards whose hours sum below zero",
         {{501, "20240105", 7, -8, 2, 0}, {502, "20240106", 7, 8, 0, 0}},
         {{QStringLiteral("CREDIT"), yes}},
         {},
         false,
         group(1, "S100", "2024-01-05|2024-01-05|ST|-8.000|HR|46.00|31.00", kSmith, "WELDER",
               "CO-11") +
             group(2, "S200", "2024-01-05|2024-01-05|OT|2.000|HR|69.00|31.00", kSmith, "WELDER",
                   "CO-11") +
             QStringList{t1.arg("-230.00").arg(2)},
         -230},
        {"service column: the line type moves to field 10",
         {{501, "20240110", 7, 1, 0, 0}},
         {},
         {{QStringLiteral("ESNCOL"), txt("X")}},
         false,
         group(1, "S100", "2024-01-10|2024-01-10|ST|1.000|HR|46.00|31.00", kSmith, "WELDER",
               "CO-11", true) +
             QStringList{t1.arg("46.00").arg(1)},
         46},
        {"contract line from group C: its last digit, a blank without a code",
         {{501, "20240110", 7, 1, 0, 0, 1, 1, "1001", "1234"}, {502, "20240111", 7, 1, 0, 0}},
         {},
         {},
         true,
         group(1, "S100", "2024-01-10|2024-01-10|ST|1.000|HR|46.00|31.00", kSmith, "WELDER",
               "CO-11", false, QStringLiteral("4")) +
             group(2, "S100", "2024-01-11|2024-01-11|ST|1.000|HR|46.00|31.00", kSmith, "WELDER",
                   "CO-11", false, QStringLiteral(" ")) +
             QStringList{t1.arg("92.00").arg(2)},
         92},
        {"start after end: no day walked",
         {{501, "20240110", 7, 1, 0, 0}},
         {{QStringLiteral("BEGDATE"), txt("02/01/2024")}},
         {},
         false,
         {t1.arg(".00").arg(0)},
         0},
    };
    // The contract-line case expects 1234's last digit, 4, and a blank for the card with no code.
    // The last case starts after it ends, so only a zero T1 is written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        // A fresh site per case, so no case's tables, profile or header leak into the next.
        LaborSite site;
        site.addCards(c.cards);
        if (c.groupC)
            site.addGroupC();
        for (const auto& [k, v] : c.header)
            site.header[k] = v;
        for (const auto& [k, v] : c.profile)
            site.profile[k] = v;
        // The same flag both adds group C and asks the run to take the contract line from it.
        EXPECT_EQ(site.run(c.groupC), c.expected);
        EXPECT_DOUBLE_EQ(site.total, c.total);
        EXPECT_TRUE(site.complete);
    }
}

TEST(LaborLines, MissingEmployeeIsToldOnceAndWrittenWithoutNames)
{
    ScriptedPrompter prompter;
    LaborSite site;
    // Tag 5 has no sort name, so it comes first; tag 42 is nobody: its rows sort as
    // question marks, after the blank name and before the letters.
    testdb::addRows(site.world.main, QStringLiteral("EMPLOYEE"),
                    {QStringLiteral("TAGNO"), QStringLiteral("RNAME"), QStringLiteral("LNAME"),
                     QStringLiteral("EMPNO")},
                    {{Int(5), txt(""), txt("NONAME"), txt("E5")}});
    // Tag 42 has cards on two days, yet only one message is expected; tag 5's card lands under
    // NONAME.
    site.addCards({{501, "20240102", 42, 1, 0, 0},
                   {502, "20240103", 42, 1, 0, 0},
                   {503, "20240102", 9, 1, 0, 0},
                   {504, "20240102", 7, 1, 0, 0},
                   {505, "20240104", 5, 1, 0, 0}});
    // The tag number appears right-aligned after the colon; the test expects OK only, so the run
    // goes on.
    prompter.expectMessage(QStringLiteral("Invalid Tag Number"),
                           QStringLiteral("Cannot Find Employee Tag Number:    42"),
                           vb::vbCritical + vb::vbOKOnly);
    const QStringList lines = site.run();
    QStringList names;
    // Keeps only the D3 records, one per group, to check their order and names.
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("D3|")))
            names << l;
    // Both groups of tag 42 have every name field empty, and they sort after NONAME's blank sort
    // name and before ADAMS.
    EXPECT_EQ(names, (QStringList{QStringLiteral("D3|NONAME|||E5|"), QStringLiteral("D3|||||"),
                                  QStringLiteral("D3|||||"), QStringLiteral("D3|ADAMS|ANN||E9|"),
                                  QStringLiteral("D3|SMITH|JOHN|Q|E7|")}));
    EXPECT_TRUE(site.complete);
}

TEST(LaborLines, MissingPositionOrClassAsksToQuit)
{
    struct Case
    {
        const char* name;
        // Class tag 77 and position tag 55 exist in no table; each case carries one of them.
        Card bad;
        const char* title;
        const char* prompt;
        // The scripted reply to Quit Processing?; vbYes quits and vbNo skips the card.
        int answer;
    };
    const Case cases[] = {
        {"class, No",
         {501, "20240102", 7, 8, 0, 0, 1, 77},
         "Invalid Class Code Tag",
         "Cannot Find Class Code Tag: 77\r\n\r\nTime Card Item Number: 501\r\n\r\nQuit Processing?",
         vb::vbNo},
        {"class, Yes",
         {501, "20240102", 7, 8, 0, 0, 1, 77},
         "Invalid Class Code Tag",
         "Cannot Find Class Code Tag: 77\r\n\r\nTime Card Item Number: 501\r\n\r\nQuit Processing?",
         vb::vbYes},
        {"position, No",
         {501, "20240102", 7, 8, 0, 0, 55, 1},
         "Invalid Position Code Tag",
         "Cannot Find Position Code Tag Number: 55\r\n\r\nTime Card Item Number: 501\r\n\r\n"
         "Quit Processing?",
         vb::vbNo},
        {"position, Yes",
         {501, "20240102", 7, 8, 0, 0, 55, 1},
         "Invalid Position Code Tag",
         "Cannot Find Position Code Tag Number: 55\r\n\r\nTime Card Item Number: 501\r\n\r\n"
         "Quit Processing?",
         vb::vbYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        LaborSite site;
        // The bad card comes first on its day; the next card of the same day follows.
        site.addCards({c.bad, {502, "20240102", 7, 1, 0, 0}});
        prompter.expectMessage(QLatin1String(c.title), QLatin1String(c.prompt),
                               vb::vbCritical + vb::vbYesNo, c.answer);
        const QStringList lines = site.run();
        // No skips the bad card and goes on, so only card 502 is billed: one ST hour at 46 gives
        // T1 46.00 with one group.
        if (c.answer == vb::vbNo) {
            EXPECT_EQ(lines.first(), QStringLiteral("D1|1|10|PL9|AP5|NORTH||S100||||||"));
            EXPECT_EQ(lines.last(), QStringLiteral("T1|46.00|1|USD|"));
            EXPECT_TRUE(site.complete);
        } else {
            EXPECT_EQ(lines, QStringList{QStringLiteral("ERROR. INVOICE INCOMPLETE")});
            EXPECT_FALSE(site.complete);
            EXPECT_EQ(site.world.totals(1), std::make_pair(0.0, 0.0));
        }
    }
}

TEST(LaborLines, CancelInEitherPassEndsTheFileIncomplete)
{
    // Yields: one per day of the gathering (3 days), then per buffer row and per employee.
    struct Case
    {
        const char* name;
        int cancelAt;
        int groupsWritten;
    };
    // Cancelling at yield 1 or 3 stops the gathering of the three days, so no group is written.
    // Yields 4 and 6 fall in the writing pass, after one group is already out.
    const Case cases[] = {{"gathering, first day", 1, 0},
                          {"gathering, last day", 3, 0},
                          {"writing, after the first card", 4, 1},
                          {"writing, after the first employee", 6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        LaborSite site;
        // A three-day period, so the gathering pass makes exactly yields 1 to 3.
        site.header[QStringLiteral("ENDDATE")] = txt("01/03/2024");
        site.addCards({{501, "20240101", 9, 1, 0, 0}, {502, "20240102", 7, 1, 0, 0}});
        site.cancelAtYield = c.cancelAt;
        const QStringList lines = site.run();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.last(), QStringLiteral("ERROR. INVOICE INCOMPLETE"));
        // Five records per written group plus the closing error record; the header records are
        // already stripped.
        EXPECT_EQ(lines.size(), 5 * c.groupsWritten + 1);
        EXPECT_FALSE(site.complete);
    }
}

TEST(LaborLines, AlternateRatesComeFromTheirOwnDatabase)
{
    ScriptedPrompter prompter;
    LaborSite site;
    // ZULARS.MDB under c/SITE1 supplies the position and class rows this card is priced with:
    // RIGGER, and class 1 with pay 35.
    const QString ars =
        site.world.dir.create(QStringLiteral("ZULARS.MDB"), {}, QStringLiteral("c/SITE1"));
    testdb::addRows(ars, QStringLiteral("PCLIST"),
                    {QStringLiteral("PCTAG"), QStringLiteral("PCNAME")}, {{Int(1), txt("RIGGER")}});
    LaborSite::addClasses(ars, 5);
    site.addCards({{501, "20231231", 7, 1, 0, 0}});
    // 31 Dec comes before both dated rows, so the class's own rates apply: ST 45.50 and pay 30 + 5
    // = 35.
    site.header[QStringLiteral("BEGDATE")] = txt("12/31/2023");
    const QStringList lines = site.run();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[1], QStringLiteral("D2|2023-12-31|2023-12-31|ST|1.000|HR|45.50|35.00|"));
    EXPECT_EQ(lines[3], QStringLiteral("D4|RIGGER|"));
}

TEST(LaborLines, EachRunRefillsTheBuffer)
{
    ScriptedPrompter prompter;
    LaborSite site;
    // January has two tag 7 cards on the 2nd and one tag 9 card; February has one card.
    site.addCards({{501, "20240102", 7, 1, 0, 0},
                   {502, "20240102", 7, 2, 0, 0},
                   {503, "20240103", 9, 1, 0, 0},
                   {504, "20240201", 9, 1, 0, 0}});
    site.run();
    // Three January cards give two buffer rows, so the two tag 7 cards of the 2nd share one row.
    EXPECT_EQ(testdb::countRows(site.world.qox, QStringLiteral("LINVBUFF")), 2);
    site.header[QStringLiteral("BEGDATE")] = txt("02/01/2024");
    site.header[QStringLiteral("ENDDATE")] = txt("02/29/2024");
    site.header[QStringLiteral("FNAME")] = txt("feb24");
    // The February run leaves a single row, so the buffer is emptied before being refilled, not
    // added to.
    site.run();
    EXPECT_EQ(testdb::readRows(site.world.qox, QStringLiteral("LINVBUFF"),
                               {QStringLiteral("TAGNO"), QStringLiteral("LDATE")})
                  .size(),
              1u);
}

TEST(LaborLines, TheSampleLabourInvoiceBillsItsMonth)
{
    testdb::SampleFolder sample;
    const sample::Layout& l = sample.layout();
    testdb::OpenDb qox(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
    // Walks the headers in INVTAG order and stops at the first labour header numbered NF-2401-;
    // reaching the end fails the test below.
    dao::Recordset headers = qox.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
    for (headers.MoveFirst(); !headers.EOF_(); headers.MoveNext())
        if (vb::CStr(headers.field(QStringLiteral("INVNO")))
                .startsWith(QLatin1String("NF-2401-")) &&
            vb::CStr(headers.field(QStringLiteral("INVTYPE"))) == QLatin1String("L"))
            break; // the header of the sample's month, not the register's examples
    ASSERT_FALSE(headers.EOF_());
    ScriptedPrompter prompts;
    InvoiceRun run;
    QStringList lines;
    // Collects each line as the run writes it, so no file needs reading back.
    run.state.hooks.lineWritten = [&lines](const QString& line) { lines << line; };
    run.load(l.dataPath, headers.Bookmark());
    run.CreateInvoice();
    const double total = run.state.dblINVTOTAL;
    EXPECT_TRUE(run.state.bolContinue);
    run.unload();
    // A clean sample month must raise no prompt at all.
    EXPECT_TRUE(prompts.messages().empty());
    // Every line's amount is its quantity times its rate text; the total is their sum.
    double sum = 0;
    int groups = 0;
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("D2|")))
            continue;
        const QStringList f = line.split(QLatin1Char('|'));
        EXPECT_TRUE(QStringList({"ST", "OT", "HT", "DAY"}).contains(f[3])) << line.toStdString();
        // Field 4 is the quantity and field 6 the rate text; each product is rounded to cents
        // before it is added.
        sum += std::round(f[4].toDouble() * f[6].toDouble() * 100) / 100;
        ++groups;
    }
    // The sample month must be large, well over a hundred priced lines.
    EXPECT_GT(groups, 100);
    EXPECT_NEAR(total, sum, 0.001);
    // Total at two decimals and the count of D2 records, one per group.
    EXPECT_EQ(lines.last(), QStringLiteral("T1|%1|%2|USD|").arg(total, 0, 'f', 2).arg(groups));
}
