/*
 * Drives InvoiceRun through a scripted line builder registered under the letter S, and checks what
 * a run leaves behind: the file, the INVOICETEXT screen copy and the header's totals in the
 * register. Harness makes a fresh InvoiceRun for each call. It sets the yield hook before load and
 * the step hook after, runs CreateInvoice, copies the run's state out, unloads, and then reads the
 * file and the screen lines back. The tests cover the header and total records and refusals before
 * the file opens. They also cover cancels, engine errors and refused values that end the file with
 * the incomplete marker and zero totals, and the end of a run under faults, kills and locks held
 * by other workspaces or processes.
 */
#include "invoicing/InvoiceRun.h"

#include "InvoicingFixture.h"
#include "library/SuiteLookups.h"
#include "platform/dao/Dao.h"
#include "support/StoppedProcess.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace invoicing;
using testsupport::ScriptedPrompter;

namespace {

// The header records that the run writes for the header invtest::World adds with no field
// overridden. Every blank field stays an empty slot between pipes.
const QString kH1 = QStringLiteral("H1|V100|INV-1|2024-01-31|IN|C-77|S|CO1||||");
const QString kClient = QStringLiteral("H2|BT|GULF REFINING||HOUSTON|||||||");
const QString kVendor = QStringLiteral("H2|RE|ACME|||||||||");

// A builder that bills `amounts` one line group each, yielding after each group,
// and can fail before a given group.
class ScriptedBuilder : public LineBuilder
{
public:
    // One line group per amount, in order. Each amount is both the group's rate and what it adds
    // to the total, so {10, 20} bills a T1 of 30.00.
    std::vector<double> amounts;
    // At this index, build() sets the current item and then throws errNoCurrentRecord before the
    // group is written. With 1, only group 0 (reference 40) reaches the file, and the message
    // names item 41.
    int failBefore = -1; // group index at which the engine "fails"
    // When nonzero, this overwrites the run's intLineCount before the first group. That counter
    // holds the number the next D1 takes, so a test can start the numbering near the 16-bit limit.
    qint16 startCounter = 0;
    // Returned by requiredDatabases(). A name the job site does not hold refuses the run before
    // the file opens, as the ZULPYX.MDB case shows.
    QStringList databases;
    // badField must be spelled as the message names it: name, description or cost object. That
    // spelling is what picks the pointer from `fields` below.
    int badGroup = -1; // the group whose `badField` holds `badValue`
    QString badField, badValue;

    QStringList requiredDatabases() const override { return databases; }
    void build(RunState& run) override
    {
        // Zero leaves the run's own starting count alone.
        if (startCounter)
            run.intLineCount = startCounter;
        for (size_t i = 0; i < amounts.size(); ++i) {
            // The item is set before the failure check, so both an engine error and a refused
            // group can name the item they were at in their message.
            run.setCurrentItem(QStringLiteral("Time Card Item Number: ") + QString::number(40 + i));
            if (static_cast<int>(i) == failBefore)
                throw dao::DaoError::make(dao::errNoCurrentRecord);
            LineGroup g;
            g.reference = QString::number(40 + i);
            g.itemCode = QStringLiteral("S100");
            g.firstDay = g.lastDay = QStringLiteral("2024-01-02");
            g.quantity = QStringLiteral("1.00");
            g.unit = QStringLiteral("EA");
            // Two decimals, as groupLines() expects in D2: 10 becomes "10.00" and -50 becomes
            // "-50.00".
            g.rate = formatAmount(amounts[i]);
            g.name = QStringLiteral("ITEM");
            g.description = QStringLiteral("WORK");
            g.costObject = QStringLiteral("CO-1");
            if (static_cast<int>(i) == badGroup) {
                QString* fields[] = {&g.name, &g.description, &g.costObject};
                const QStringList names = {QStringLiteral("name"), QStringLiteral("description"),
                                           QStringLiteral("cost object")};
                *fields[names.indexOf(badField)] = badValue;
            }
            // The group is written before its amount is added. When writeLineGroup refuses the
            // group, the total never sees that amount.
            run.writeLineGroup(g);
            run.addToTotal(amounts[i]);
            // A false return means the run stopped, for example when the cancel test's doEvents
            // cleared bolContinue. The builder then writes nothing more.
            if (!run.yield())
                return;
        }
    }
};

// Owns the registry and the builder template, and keeps the last run's results for the test to
// check after run() returns.
struct Harness
{
    explicit Harness(invtest::World& w) : world(w)
    {
        // The factory copies `builder` each time the run asks for one. Anything a test sets on
        // h.builder before calling run() therefore reaches the builder that bills.
        registry.add(QLatin1Char('S'),
                     [this] { return std::make_unique<ScriptedBuilder>(builder); });
    }
    // Loads the header and runs; answers the file's lines (empty without a file).
    QStringList run(const QString& bookmark)
    {
        // A new run each call, so two calls on one Harness share nothing but the world's files and
        // databases.
        InvoiceRun r(registry);
        r.state.hooks.doEvents = doEvents;
        r.load(QStringLiteral("C:\\DATA"), bookmark);
        r.state.hooks.step = step;
        // Lets a doEvents hook reach the running state, as the cancel test does to clear
        // bolContinue. It is reset to null before the run is unloaded.
        current = &r.state;
        r.CreateInvoice();
        current = nullptr;
        // These are read before unload(), while the state still holds the run's own values.
        // mainReleased tells whether the run let go of dbMAIN by itself.
        lineCount = r.state.intLineCount;
        total = r.state.dblINVTOTAL;
        complete = r.state.bolContinue;
        mainReleased = r.state.dbMAIN.isNothing();
        running = r.state.bolRunning;
        r.unload();
        // The screen copy is read from the user database after the run is unloaded. The old list
        // is cleared first, so a second run shows only its own lines.
        screenLines.clear();
        for (const testdb::Row& row : testdb::readRows(world.user, QStringLiteral("INVOICETEXT"),
                                                       {QStringLiteral("TEXTLINE")}))
            screenLines << vb::CStr(row[0]).trimmed();
        QString text = QString::fromLatin1(world.fileBytes());
        // Without a file the answer is an empty list, so a test can tell "no file" from a file
        // with lines.
        if (!world.fileExists())
            return {};
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // Splitting on CR LF leaves one empty element after a final CR LF. Taking it off both
        // checks the last line ended properly and leaves only the records.
        EXPECT_EQ(lines.takeLast(), QString()) << "the last line ends with CR LF";
        return lines;
    }

    invtest::World& world;
    LineBuilderRegistry registry;
    ScriptedBuilder builder;
    std::function<void()> doEvents;
    std::function<void(RunStep)> step;
    RunState* current = nullptr; // the run's state while it runs
    int lineCount = 0;
    // Starts at -1, so a run that never writes the total is caught by the 0.0 checks.
    double total = -1;
    // running starts true, so the tests see the run clear bolRunning itself.
    bool complete = false, mainReleased = false, running = true;
    QStringList screenLines;
};

// The five records one ScriptedBuilder group writes for the World's header: D1 with its group
// number and reference, D2 with the rate, then D3, D4 and SD. Fields other than number, reference
// and rate are the same in every group.
QStringList groupLines(int number, int ref, const QString& rate)
{
    return {QStringLiteral("D1|%1|10|PL9|AP5|NORTH|%2|S100||||||").arg(number).arg(ref),
            QStringLiteral("D2|2024-01-02|2024-01-02||1.00|EA|%1||").arg(rate),
            QStringLiteral("D3|ITEM||||"), QStringLiteral("D4|WORK|"),
            QStringLiteral("SD|100.00|CO-1||4100|")};
}

// Content no run writes. A file still holding it after a run proves the run left the earlier file
// alone.
const QByteArray kOld = "OLD\r\n";

// Replaces whatever is at the invoice's file path with kOld. The file is closed when `old` goes
// out of scope at the end.
void writeOldFile(invtest::World& world)
{
    QFile old(world.filePath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kOld);
}

// Every part stands in a box's prompt; the prompt is shown when one does not.
void expectPromptHolds(const QString& prompt, std::initializer_list<QString> parts)
{
    for (const QString& part : parts)
        EXPECT_TRUE(prompt.contains(part))
            << part.toStdString() << " is not in: " << prompt.toStdString();
}

// A run refused before its file was opened left nothing anywhere: the earlier file,
// the header's totals and an empty screen copy.
void expectNothingTouched(const Harness& h, invtest::World& world)
{
    // A refusal leaves the run stopped with a zero total and an empty screen copy. The header
    // keeps the -1/-1 totals it has before any run writes it.
    EXPECT_FALSE(h.complete);
    EXPECT_FALSE(h.running);
    EXPECT_EQ(h.total, 0.0);
    EXPECT_EQ(world.fileBytes(), kOld);
    EXPECT_TRUE(h.screenLines.isEmpty());
    EXPECT_EQ(world.totals(1), std::make_pair(-1.0, -1.0));
}

} // namespace

// Each case adds one header and runs it. The file and the screen copy must both hold exactly the
// expected records, and the register's total and discount must match T1 and T2.
TEST(InvoiceRun, HeadersAndTotalsAreWrittenFromTheHeaderAndProfile)
{
    struct Case
    {
        const char* name;
        std::map<QString, vb::Variant> header;
        std::vector<double> amounts;
        QStringList expected;
        double total, discount;
    };
    const vb::Variant yes = vb::Variant::fromBoolean(true);
    // Discount arithmetic. With 10 percent on 1000 + 234.56 = 1234.56, the discount is 123.456,
    // rounded to 123.46, and T1 is 1111.10. With 50 percent on 5.25, the discount 2.625 rounds to
    // the even 2.62 and T1 is 2.63. The credit case writes CR, trims FREEFORM, and puts only the
    // attachment's file name in H3.
    const std::vector<Case> cases = {
        {"no lines, no discount",
         {},
         {},
         {kH1, kClient, kVendor, QStringLiteral("T1|.00|0|USD|")},
         0,
         0},
        {"credit with attachment and texts",
         {{QStringLiteral("CREDIT"), yes},
          {QStringLiteral("ATTACHMENT"), vb::Variant(QStringLiteral("C:\\DOCS\\SCAN1.PDF"))},
          {QStringLiteral("FREEFORM"), vb::Variant(QStringLiteral(" JANUARY WORK "))},
          {QStringLiteral("ORIGINALINVNO"), vb::Variant(QStringLiteral("INV-0"))},
          {QStringLiteral("SHIPINFO"), vb::Variant(QStringLiteral("SITE GATE 4"))}},
         {-50.0},
         QStringList{QStringLiteral(
                         "H1|V100|INV-1|2024-01-31|CR|C-77|S|CO1|INV-0|JANUARY WORK|SITE GATE 4|"),
                     kClient, kVendor, QStringLiteral("H3|SCAN1.PDF|")} +
             groupLines(1, 40, QStringLiteral("-50.00")) +
             QStringList{QStringLiteral("T1|-50.00|1|USD|")},
         -50,
         0},
        {"ten percent discount",
         {{QStringLiteral("DSCPER"), testdb::Int(10)},
          {QStringLiteral("DSCDESC"), vb::Variant(QStringLiteral(" EARLY PAY "))}},
         {1000.0, 234.56},
         QStringList{kH1, kClient, kVendor} + groupLines(1, 40, QStringLiteral("1000.00")) +
             groupLines(2, 41, QStringLiteral("234.56")) +
             QStringList{QStringLiteral("T1|1111.10|2|USD|"),
                         QStringLiteral("T2|A|DSC|-123.46|EARLY PAY")},
         1111.10,
         123.46},
        {"an exact half of a cent goes to the even digit",
         {{QStringLiteral("DSCPER"), testdb::Int(50)}},
         {5.25},
         QStringList{kH1, kClient, kVendor} + groupLines(1, 40, QStringLiteral("5.25")) +
             QStringList{QStringLiteral("T1|2.63|1|USD|"), QStringLiteral("T2|A|DSC|-2.62|")},
         2.63,
         2.62},
    };
    // Every case gets a fresh World and prompter, so no case sees another's file or register rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        invtest::World world;
        ScriptedPrompter prompts;
        Harness h(world);
        h.builder.amounts = c.amounts;
        // addHeader() returns the bookmark of the INVLIST row it added, which load() then finds.
        const QStringList lines = h.run(world.addHeader(c.header));
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(h.screenLines, c.expected);
        EXPECT_TRUE(h.complete);
        EXPECT_FALSE(h.running);
        EXPECT_TRUE(h.mainReleased);
        // EXPECT_NEAR because the totals are doubles built from amounts like 234.56 that are not
        // exact in binary.
        EXPECT_NEAR(h.total, c.total, 1e-9);
        const auto [total, discount] = world.totals(1);
        EXPECT_NEAR(total, c.total, 1e-9);
        EXPECT_NEAR(discount, c.discount, 1e-9);
    }
}

// Each case breaks one thing the run checks before it opens the file. The case then expects one
// critical OK box with its exact title and prompt, and nothing touched. The job number's padding
// and the company prompt's two spaces are expected as the run shows them.
TEST(InvoiceRun, RefusedChecksTouchNoFileAndNoHeader)
{
    struct Case
    {
        const char* name;
        std::function<void(invtest::World&)> prepare;
        std::map<QString, vb::Variant> header;
        QString title, prompt;
        QStringList builderDatabases;
    };
    const std::vector<Case> cases = {
        {"job site not in the list",
         nullptr,
         {{QStringLiteral("PATHTAG"), testdb::Int(9)}},
         QStringLiteral("Invalid Database"),
         QStringLiteral("Database Location is Empty."),
         {}},
        {"main database missing",
         [](invtest::World& w) { QFile::remove(w.main); },
         {},
         QStringLiteral("Missing Database"),
         QStringLiteral("Cannot Find File: MAIN.mdb"),
         {}},
        {"company missing",
         nullptr,
         {{QStringLiteral("CONO"), testdb::Int(2)}},
         QStringLiteral("Invalid Company Number"),
         QStringLiteral("Cannot Find Company Number:  2"),
         {}},
        {"job missing",
         nullptr,
         {{QStringLiteral("JOBNO"), vb::Variant(QStringLiteral("    9999"))}},
         QStringLiteral("Invalid Job Number"),
         QStringLiteral("Cannot Find Job Number:     9999"),
         {}},
        {"no job profile",
         [](invtest::World& w) {
             // Adds job 1002 to JOBLIST without a job profile row, so the pair check, not the job
             // check, refuses it.
             testdb::addRows(w.main, QStringLiteral("JOBLIST"),
                             {QStringLiteral("CONO"), QStringLiteral("JOBNO")},
                             {{testdb::Int(1), vb::Variant(QStringLiteral("    1002"))}});
         },
         {{QStringLiteral("JOBNO"), vb::Variant(QStringLiteral("    1002"))}},
         QStringLiteral("No Job Profile Found"),
         QStringLiteral(
             "Cannot Find Company/Job Number Pair: \r\n 1/1002\r\nin the Job Profile Table."),
         {}},
        {"type unknown",
         nullptr,
         {{QStringLiteral("INVTYPE"), vb::Variant(QStringLiteral("?"))}},
         QStringLiteral("Invalid Invoice Type"),
         QStringLiteral("Cannot Create Invoice, Invalid Invoice Type"),
         {}},
        {"type R has no builder",
         nullptr,
         {{QStringLiteral("INVTYPE"), vb::Variant(QStringLiteral("R"))}},
         QStringLiteral("Invalid Invoice Type"),
         QStringLiteral("Cannot Create Invoice, Invalid Invoice Type"),
         {}},
        {"builder's database missing",
         nullptr,
         {},
         QStringLiteral("Missing Database"),
         QStringLiteral("Cannot Find File: ZULPYX.MDB"),
         {QStringLiteral("ZULPYX.MDB")}},
        {"start date invalid",
         nullptr,
         {{QStringLiteral("BEGDATE"), vb::Variant(QStringLiteral("02/30/2024"))}},
         QStringLiteral("Invalid Date"),
         QStringLiteral("The Invoice Start Date is not a Valid Date: 02/30/2024"),
         {}},
        {"end date blank",
         nullptr,
         {{QStringLiteral("ENDDATE"), vb::Variant(QStringLiteral("          "))}},
         QStringLiteral("Invalid Date"),
         QStringLiteral("The Invoice End Date is not a Valid Date: "),
         {}},
    };
    // writeOldFile comes before prepare(), so a case that removes a database still has the earlier
    // invoice file to keep.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        invtest::World world;
        writeOldFile(world);
        if (c.prepare)
            c.prepare(world);
        ScriptedPrompter prompts;
        // The box is declared before the run, with title, prompt and buttons exact; a box that
        // differs is reported by the prompter.
        prompts.expectMessage(c.title, c.prompt, vb::vbCritical + vb::vbOKOnly);
        Harness h(world);
        h.builder.databases = c.builderDatabases;
        h.run(world.addHeader(c.header));
        expectNothingTouched(h, world);
    }
}

// Two boxes, both answered OK: the one from the settings look-up itself, then the run's own. The
// run's box carries no icon flag (0), and no file is written.
TEST(InvoiceRun, MissingJobNumberSettingsRefuseWithTheProgramsTitle)
{
    invtest::World world;
    QFile::remove(world.dir.filePath(QStringLiteral("c/SITE1/ZULSYS.mdb")));
    ScriptedPrompter prompts;
    prompts.answer(vb::vbOK); // the settings look-up's own message
    prompts.answer(vb::vbOK);
    Harness h(world);
    h.run(world.addHeader({}));
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1].prompt,
              QStringLiteral("Invalid Database Location. Cannot Find Job Number Settings."));
    EXPECT_EQ(prompts.messages()[1].icon(), 0);
    EXPECT_FALSE(world.fileExists());
}

// Cancel at the first and at the third yield. With 3, groups 40, 41 and 42 are written before the
// marker, and the totals are still 0 and 0 despite the 10 percent discount.
TEST(InvoiceRun, CancelAtAYieldEndsTheFileIncompleteWithZeroTotals)
{
    for (int cancelAt : {1, 3}) {
        SCOPED_TRACE(cancelAt);
        invtest::World world;
        ScriptedPrompter prompts;
        Harness h(world);
        h.builder.amounts = {10, 20, 30, 40, 50};
        // Counts yields across the whole run. The builder yields once after each group, so yield N
        // follows group N.
        int yields = 0;
        // The yield hook stands for a Cancel click arriving during the Nth yield.
        h.doEvents = [&] {
            // Clearing bolContinue during the Nth yield makes that yield return false. The builder
            // then stops after exactly N groups.
            if (++yields == cancelAt)
                h.current->bolContinue = false;
        };
        const QString bookmark = world.addHeader({{QStringLiteral("DSCPER"), testdb::Int(10)}});
        const QStringList lines = h.run(bookmark);
        QStringList expected = {kH1, kClient, kVendor};
        const QStringList rates = {QStringLiteral("10.00"), QStringLiteral("20.00"),
                                   QStringLiteral("30.00")};
        for (int i = 0; i < cancelAt; ++i)
            expected += groupLines(i + 1, 40 + i, rates[i]);
        expected << QStringLiteral("ERROR. INVOICE INCOMPLETE");
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(h.screenLines, expected);
        EXPECT_FALSE(h.complete);
        EXPECT_EQ(h.total, 0.0);
        EXPECT_EQ(world.totals(1), std::make_pair(0.0, 0.0));
        EXPECT_TRUE(prompts.messages().empty());
    }
}

// The error comes before the second group, so the file holds one group and then the marker. The
// box joins the error number, its text and the current item's label.
TEST(InvoiceRun, AnEngineErrorInABuilderIsReportedWithTheItemAndEndsTheFileIncomplete)
{
    invtest::World world;
    ScriptedPrompter prompts;
    prompts.answer(vb::vbOK);
    Harness h(world);
    h.builder.amounts = {10, 20, 30};
    h.builder.failBefore = 1;
    const QStringList lines = h.run(world.addHeader({}));
    ASSERT_EQ(prompts.messages().size(), 1u);
    const testsupport::PromptCall m = prompts.messages()[0];
    EXPECT_EQ(m.title, QStringLiteral("Invoice Creation Error"));
    EXPECT_EQ(m.icon(), vb::vbCritical);
    expectPromptHolds(m.prompt,
                      {QStringLiteral("Error Number: 3021"), QStringLiteral("No current record."),
                       QStringLiteral("Time Card Item Number: 41")});
    // The marker is one more CR LF line after the last whole group; no T1 or T2 is written.
    const QStringList expected = QStringList{kH1, kClient, kVendor} +
                                 groupLines(1, 40, QStringLiteral("10.00")) +
                                 QStringList{QStringLiteral("ERROR. INVOICE INCOMPLETE")};
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(h.complete);
    EXPECT_FALSE(h.running);
    EXPECT_TRUE(h.mainReleased);
    EXPECT_EQ(world.totals(1), std::make_pair(0.0, 0.0));
}

// A header or profile value is checked with the header records, before the file is
// opened: no file is touched and no INVLIST row.
TEST(InvoiceRun, AHeaderOrProfileValueTheFileCannotCarryTouchesNoFile)
{
    // Where a field goes: the record named in the message, the label the message gives it, and
    // whether it lives in the job profile (JPLIST) rather than the header. `extra` adds what makes
    // the record appear at all, as DSCPER does for T2.
    struct Place
    {
        const char* record;
        const char* field;
        const char* label; // as the message names the field
        bool profile;
        std::map<QString, vb::Variant> extra;
    };
    const std::vector<Place> places = {
        {"H1", "FREEFORM", "Invoice Description (FREEFORM)", false, {}},
        {"H1", "SHIPINFO", "shipping information (SHIPINFO)", false, {}},
        {"H2", "VENDORNAME", "Vendor Information - Name (VENDORNAME)", true, {}},
        {"H2", "CLIENTNAME", "Client Information - Name (CLIENTNAME)", true, {}},
        {"H3", "ATTACHMENT", "Attachment File Name (ATTACHMENT)", false, {}},
        {"T2",
         "DSCDESC",
         "Discount Description (DSCDESC)",
         false,
         {{QStringLiteral("DSCPER"), testdb::Int(5)}}},
        {"D1", "REVIEWER", "Reviewer (REVIEWER)", false, {}}, // goes out in every D1
    };
    for (const Place& place : places) {
        // Each refused value is tried in each place, every pair in a fresh World.
        for (const invtest::Refused& r : invtest::refusedValues()) {
            SCOPED_TRACE(std::string(place.field) + ", " + r.name);
            invtest::World world;
            writeOldFile(world);
            std::map<QString, vb::Variant> header = place.extra;
            const QString field = QString::fromLatin1(place.field);
            // Profile fields are set on the first JPLIST row, the profile the World's header uses.
            if (place.profile) {
                testdb::OpenDb db(world.qox);
                dao::Recordset jp = db.table(QStringLiteral("JPLIST"));
                jp.MoveFirst();
                jp.Edit();
                jp.setField(field, vb::Variant(r.value));
                jp.Update();
            } else {
                header[field] = vb::Variant(r.value);
            }
            ScriptedPrompter prompts;
            prompts.answer(vb::vbOK);
            Harness h(world);
            h.builder.amounts = {5};
            h.run(world.addHeader(header));
            ASSERT_EQ(prompts.messages().size(), 1u);
            const QString prompt = prompts.messages()[0].prompt;
            // The prompt starts with the record and the field's label, then names the refused
            // character.
            EXPECT_TRUE(prompt.startsWith(QStringLiteral("Cannot Write Record ") +
                                          QLatin1String(place.record) + QStringLiteral(": the ") +
                                          QLatin1String(place.label) + QStringLiteral(" holds")))
                << prompt.toStdString();
            expectPromptHolds(prompt, {r.character});
            expectNothingTouched(h, world);
        }
    }
}

// A line group is checked whole before its D1 is written: the file ends with the
// whole groups before it and the marker, and the refused group takes no number.
TEST(InvoiceRun, ALineGroupValueTheFileCannotCarryEndsTheFileAfterTheWholeGroups)
{
    // Group 1 of three carries the refused value. Group 0 is written as number 1, and lineCount 2
    // is the number the refused group would have taken.
    for (const char* field : {"name", "description", "cost object"}) {
        for (const invtest::Refused& r : invtest::refusedValues()) {
            SCOPED_TRACE(std::string(field) + ", " + r.name);
            invtest::World world;
            ScriptedPrompter prompts;
            prompts.answer(vb::vbOK);
            Harness h(world);
            h.builder.amounts = {10, 20, 30};
            h.builder.badGroup = 1;
            h.builder.badField = QString::fromLatin1(field);
            h.builder.badValue = r.value;
            const QStringList lines = h.run(world.addHeader({}));
            ASSERT_EQ(prompts.messages().size(), 1u);
            const QString prompt = prompts.messages()[0].prompt;
            expectPromptHolds(
                prompt, {QStringLiteral(": the ") + QLatin1String(field) + QStringLiteral(" holds"),
                         r.character, QStringLiteral("Time Card Item Number: 41")});
            const QStringList expected = QStringList{kH1, kClient, kVendor} +
                                         groupLines(1, 40, QStringLiteral("10.00")) +
                                         QStringList{QStringLiteral("ERROR. INVOICE INCOMPLETE")};
            EXPECT_EQ(lines, expected);
            EXPECT_EQ(h.screenLines, expected);
            EXPECT_EQ(h.lineCount, 2);
            EXPECT_EQ(h.total, 0.0);
            EXPECT_EQ(world.totals(1), std::make_pair(0.0, 0.0));
        }
    }
}

// The earlier file is 5000 'x' bytes, longer than the new one. No 'x' left means the file was
// replaced, not overwritten from its start.
TEST(InvoiceRun, TheFileIsWindows1252WithCrLfAndReplacesAnEarlierOne)
{
    invtest::World world;
    {
        QFile old(world.filePath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
    }
    testdb::OpenDb db(world.qox);
    dao::Recordset jp = db.table(QStringLiteral("JPLIST"));
    jp.MoveFirst();
    jp.Edit();
    // É and Ñ have single-byte codes in Windows-1252 (0xC9 and 0xD1), checked in the file's bytes
    // below.
    jp.setField(QStringLiteral("VENDORNAME"), vb::Variant(QString::fromUtf8("JOSÉ PEÑA")));
    jp.Update();
    ScriptedPrompter prompts;
    Harness h(world);
    h.run(world.addHeader({}));
    const QByteArray bytes = world.fileBytes();
    EXPECT_TRUE(bytes.startsWith("H1|V100|INV-1|2024-01-31|IN|C-77|S|CO1||||\r\nH2|BT|"));
    EXPECT_TRUE(bytes.contains("H2|RE|JOS\xC9 PE\xD1"
                               "A|||||||||\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nT1|.00|0|USD|\r\n"));
    EXPECT_FALSE(bytes.contains('x'));
}

// Starting at 32766, the first group is written as number 32766. The run then stops before the
// second group with one box naming 32766, ends the file with the marker, and writes 0 and 0.
TEST(InvoiceRun, TheSixteenBitLineCounterStopsTheRunBeforeItOverflows)
{
    invtest::World world;
    ScriptedPrompter prompts;
    prompts.answer(vb::vbOK);
    Harness h(world);
    h.builder.amounts = {1, 2, 3};
    h.builder.startCounter = 32766;
    const QStringList lines = h.run(world.addHeader({}));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messages()[0].prompt.contains(QStringLiteral("32766")));
    const QStringList expected = QStringList{kH1, kClient, kVendor} +
                                 groupLines(32766, 40, QStringLiteral("1.00")) +
                                 QStringList{QStringLiteral("ERROR. INVOICE INCOMPLETE")};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(world.totals(1), std::make_pair(0.0, 0.0));
}

// The suite's item types are the one list: the register offers them, the program
// has a builder for each, and a letter without a builder is refused before any file
// is touched.
TEST(InvoiceRun, ALetterWithoutARegisteredBuilderIsRefused)
{
    // The suite's item types, in the order zulItemTypes() gives them, must each have a builder in
    // the standard registry.
    QStringList letters;
    for (const ItemType& t : zulItemTypes()) {
        letters << t.letter;
        EXPECT_TRUE(LineBuilderRegistry::standard().has(t.letter)) << t.letter.toStdString();
    }
    EXPECT_EQ(letters.join(QString()), QStringLiteral("LMEPCSBA"));
    // Lowercase, empty, doubled and unlisted letters have no builder.
    for (const char* other : {"R", "s", "", "SS", "?"})
        EXPECT_FALSE(LineBuilderRegistry::standard().has(QString::fromLatin1(other))) << other;
    LineBuilderRegistry registry;
    // The registry refuses to add a builder for a letter that is not an item type.
    EXPECT_THROW(registry.add(QLatin1Char('R'), [] { return nullptr; }), std::invalid_argument);

    invtest::World world;
    writeOldFile(world);
    ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Invalid Invoice Type"),
                          QStringLiteral("Cannot Create Invoice, Invalid Invoice Type"),
                          vb::vbCritical + vb::vbOKOnly);
    // An empty registry has no builder for E. load() still resolves the job site's path and name,
    // and CreateInvoice then refuses with the invalid-type box.
    LineBuilderRegistry empty;
    InvoiceRun run(empty);
    run.load(QStringLiteral("C:\\DATA"),
             world.addHeader({{QStringLiteral("INVTYPE"), vb::Variant(QStringLiteral("E"))}}));
    EXPECT_EQ(run.state.strDBPATH, QStringLiteral("C:\\SITE1"));
    EXPECT_EQ(run.state.strPATHNAME, QStringLiteral("RIVER BEND"));
    run.CreateInvoice();
    EXPECT_FALSE(run.state.bolContinue);
    EXPECT_EQ(world.fileBytes(), kOld);
    EXPECT_EQ(world.totals(1), std::make_pair(-1.0, -1.0));
}

// The sample job site's tables each hold rows for the month. Every header whose INVNO starts with
// NF-2401- runs without a box, and there is one for each of the eight types.
TEST(InvoiceRun, TheSampleJobSiteHasAMonthForEveryInvoiceType)
{
    testdb::SampleFolder sample;
    const sample::Layout& l = sample.layout();
    const QString site = l.sites.front().diskPath;
    for (const char* table : {"TCLIST", "EMPLOYEE", "PCLIST", "PERDIEM", "CAMPCOST", "CAMPRATES",
                              "BONUSES", "BONUSPLANS", "QOXXREF"})
        EXPECT_GT(testdb::countRows(site + QStringLiteral("/MAIN.mdb"), QString::fromLatin1(table)),
                  0)
            << table;
    EXPECT_GT(testdb::countRows(site + QStringLiteral("/ZULPYX.MDB"), QStringLiteral("PAYMENTS")),
              0);
    EXPECT_GT(testdb::countRows(site + QStringLiteral("/ZULJEV.MDB"), QStringLiteral("ETLIST")), 0);
    EXPECT_GT(testdb::countRows(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"),
                                QStringLiteral("LUMPSUM")),
              0);

    // Every header of the month passes the run's checks; a type without a builder
    // yet bills nothing. (The register's own sample headers lie in other months.)
    testdb::OpenDb qox(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
    // Headers are read through the INVTAG index, and only the month's headers are run.
    dao::Recordset headers = qox.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
    QStringList types;
    for (headers.MoveFirst(); !headers.EOF_(); headers.MoveNext()) {
        if (!vb::CStr(headers.field(QStringLiteral("INVNO")))
                 .startsWith(QStringLiteral("NF-2401-")))
            continue;
        const QString type = vb::CStr(headers.field(QStringLiteral("INVTYPE")));
        types << type;
        ScriptedPrompter prompts;
        InvoiceRun run;
        run.load(l.dataPath, headers.Bookmark());
        run.CreateInvoice();
        EXPECT_TRUE(run.state.bolContinue) << type.toStdString();
        EXPECT_TRUE(prompts.messages().empty()) << type.toStdString();
    }
    types.sort();
    EXPECT_EQ(types.join(QString()), QStringLiteral("ABCELMPS"));
}

// ---- the end of a run: the file and the register describe the same run -------------

namespace {

// The pair picker's settings, written to the user database by a workspace of its own.
void writeUserSettings(const QString& user)
{
    // A workspace of its own, so a lock still held by the run's workspace on the user database
    // would make this write throw.
    testdb::OpenDb db(user, QStringLiteral("wksPAIR"));
    dao::Recordset rs = db.table(QStringLiteral("SETTINGS"));
    rs.AddNew();
    rs.setField(QStringLiteral("CONOPAIR"), testdb::Int(7));
    rs.Update();
}

// Another window's edit of an invoice header, from a workspace of its own.
void writeHeaderElsewhere(const QString& qox)
{
    // The other workspace edits the first INVLIST row of ZULQOX.MDB, the register the run writes
    // its totals to.
    testdb::OpenDb db(qox, QStringLiteral("wksOTHER"));
    dao::Recordset rs = db.table(QStringLiteral("INVLIST"));
    rs.MoveFirst();
    rs.Edit();
    rs.setField(QStringLiteral("SHIPINFO"), vb::Variant(QStringLiteral("GATE 2")));
    rs.Update();
}

// The whole file of the two-line run with a ten percent discount.
QByteArray completeFile()
{
    // For the two-line run at 10 percent: 10 + 20 = 30, a discount of 3.00, and a T1 of 27.00.
    // Every character is ASCII, so Latin-1 bytes equal the file's.
    const QStringList lines =
        QStringList{kH1, kClient, kVendor} + groupLines(1, 40, QStringLiteral("10.00")) +
        groupLines(2, 41, QStringLiteral("20.00")) +
        QStringList{QStringLiteral("T1|27.00|2|USD|"), QStringLiteral("T2|A|DSC|-3.00|")};
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// Ten percent, so a complete run writes both T1 and T2, and the totals read 27 and 3.
const std::map<QString, vb::Variant> kDiscounted = {{QStringLiteral("DSCPER"), testdb::Int(10)}};

} // namespace

// An engine error at any step of the run's start or end (a full disk) is told with its
// number; nothing of the run stays held, and the file and totals stay as they were.
TEST(InvoiceRunEnd, AnEngineErrorAtAnyStepIsToldAndNothingStaysHeld)
{
    // Each case throws errDiskFull from the step hook at one step. The run must catch it and tell
    // it in one box carrying 3026.
    struct Case
    {
        const char* name;
        RunStep at;
        const char* title;
    } cases[] = {
        {"screen copy's start", RunStep::ScreenCopyStart, "Invoice Not Created"},
        {"T1", RunStep::T1, "Invoice Not Created"},
        {"T2", RunStep::T2, "Invoice Not Created"},
        {"screen copy's end", RunStep::ScreenCopyEnd, "Invoice Not Created"},
        {"write-back", RunStep::WriteBack, "Invoice Not Created"},
        {"after the write-back", RunStep::WrittenBack, "Invoice Not Created"},
        {"file put in place", RunStep::FileInPlace, "Invoice Not Created"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        invtest::World world;
        writeOldFile(world);
        ScriptedPrompter prompts;
        prompts.answer(vb::vbOK);
        Harness h(world);
        h.builder.amounts = {10, 20};
        InvoiceRun run(h.registry);
        // The hook is set before load(), unlike Harness, and the run is driven directly so that
        // its state can be checked before unload().
        run.state.hooks.step = [&](RunStep at) {
            if (at == c.at)
                throw dao::DaoError::make(dao::errDiskFull);
        };
        run.load(QStringLiteral("C:\\DATA"), world.addHeader(kDiscounted));
        // The engine error must not escape CreateInvoice.
        EXPECT_NO_THROW(run.CreateInvoice());
        ASSERT_EQ(prompts.messages().size(), 1u);
        const testsupport::PromptCall m = prompts.messages()[0];
        EXPECT_EQ(m.title, QLatin1String(c.title));
        expectPromptHolds(m.prompt, {QStringLiteral("Error Number: 3026")});
        EXPECT_FALSE(run.state.bolContinue);
        EXPECT_FALSE(run.state.bolRunning);
        EXPECT_TRUE(run.state.dbMAIN.isNothing());
        EXPECT_EQ(run.state.dblINVTOTAL, 0.0);
        // Nothing of the run holds a lock: other workspaces write both databases at once.
        EXPECT_NO_THROW(writeUserSettings(world.user));
        EXPECT_NO_THROW(writeHeaderElsewhere(world.qox));
        // Unloaded only after the lock checks, so the checks see the run's state as CreateInvoice
        // left it.
        run.unload();
        EXPECT_EQ(world.fileBytes(), kOld);
        EXPECT_EQ(world.totals(1), std::make_pair(-1.0, -1.0));
        // The data folder holds only the invoice file and the register, plus any names matching
        // ZULQOX.MDB-*. No file the run made beside JAN24.txt is left, hidden ones included.
        EXPECT_EQ(QDir(world.dir.filePath(QStringLiteral("c/DATA")))
                      .entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("JAN24.txt"), QStringLiteral("ZULQOX.MDB")}) +
                      QDir(world.dir.filePath(QStringLiteral("c/DATA")))
                          .entryList({QStringLiteral("ZULQOX.MDB-*")}, QDir::Files));
    }
}

// A sent invoice protected by its clerk (no write permission): the run is refused
// when it opens the file, before it bills a line: 75 told, no line group built, and
// the file, the totals and the screen copy as a refusal leaves them.
TEST(InvoiceRunEnd, AReadOnlyInvoiceFileIsRefusedBeforeAnyLineIsBilled)
{
    // The earlier file is made read-only for everyone, so opening it for the run fails.
    invtest::World world;
    writeOldFile(world);
    ASSERT_TRUE(QFile::setPermissions(world.filePath(), QFileDevice::ReadOwner |
                                                            QFileDevice::ReadGroup |
                                                            QFileDevice::ReadOther));
    ScriptedPrompter prompts;
    prompts.answer(vb::vbOK);
    Harness h(world);
    h.builder.amounts = {10, 20};
    std::vector<RunStep> steps;
    h.step = [&](RunStep at) { steps.push_back(at); };
    int yields = 0;
    h.doEvents = [&] { ++yields; };
    h.run(world.addHeader(kDiscounted));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Invoice Not Created"));
    expectPromptHolds(prompts.messages()[0].prompt, {QStringLiteral("Error Number: 75")});
    // Only the screen copy's start was reached: no line group built, no yield, and lineCount still
    // at its first number, 1.
    EXPECT_EQ(steps, std::vector<RunStep>{RunStep::ScreenCopyStart});
    EXPECT_EQ(yields, 0);
    EXPECT_EQ(h.lineCount, 1);
    expectNothingTouched(h, world);
    // Nothing named JAN24.txt plus a suffix is left beside the file, hidden or not.
    EXPECT_EQ(QDir(world.dir.filePath(QStringLiteral("c/DATA")))
                  .entryList({QStringLiteral("JAN24.txt*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("JAN24.txt")});
}

// How long another process may take at most, however loaded the machine:
// should the test never let it go on, its alarm ends it.
constexpr unsigned kOtherProcessSeconds = 120;

// Another process holding ZULQOX.MDB longer than the wait: the totals cannot be
// written, so the file is not put in place either.
TEST(InvoiceRunEnd, AnotherProcessHoldingTheDatabasePastTheWaitLeavesBothOld)
{
    // The child opens the register in its own workspace and edits the first INVLIST row inside a
    // transaction, which holds the lock. It then stops itself until finish() resumes it, rolls
    // back, and exits 0, or exits 3 if any step threw.
    invtest::World world;
    writeOldFile(world);
    const QString bookmark = world.addHeader(kDiscounted);
    testsupport::StoppedProcess holder(kOtherProcessSeconds, [&](const auto& child) {
        int code = 0;
        try {
            dao::Workspace ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksHOLD"),
                                                               QStringLiteral("admin"), QString());
            dao::Database db = ws.OpenDatabase(world.qox);
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("INVLIST"));
            ws.BeginTrans();
            rs.MoveFirst();
            rs.Edit();
            rs.setField(QStringLiteral("SHIPINFO"), vb::Variant(QStringLiteral("HELD")));
            rs.Update(); // the file's write lock, held until the rollback
            // Held until the run has ended, however long a loaded machine makes it
            // take to reach its write.
            child.stop();
            ws.Rollback();
        } catch (...) {
            code = 3;
        }
        return code;
    });
    // The child reached its stop with the lock held, before the run starts.
    ASSERT_TRUE(holder.stopped());
    ScriptedPrompter prompts;
    prompts.answer(vb::vbOK);
    Harness h(world);
    h.builder.amounts = {10, 20};
    h.run(bookmark);
    // finish() resumes the child and answers its exit code: 0 means the lock was taken and rolled
    // back without an error.
    EXPECT_EQ(holder.finish(), 0);
    ASSERT_EQ(prompts.messages().size(), 1u);
    const testsupport::PromptCall m = prompts.messages()[0];
    EXPECT_EQ(m.title, QStringLiteral("Invoice Not Created"));
    EXPECT_TRUE(m.prompt.startsWith(QStringLiteral("No Invoice was Created")))
        << m.prompt.toStdString();
    expectPromptHolds(m.prompt, {QStringLiteral("Error Number: 3260")});
    EXPECT_FALSE(h.complete);
    EXPECT_FALSE(h.running);
    EXPECT_EQ(h.total, 0.0);
    EXPECT_EQ(world.fileBytes(), kOld);
    EXPECT_EQ(world.totals(1), std::make_pair(-1.0, -1.0));
}

// A process killed at each step of the end: the file and the totals are both old or
// both new, but for the one instant between putting the file in place and the commit.
TEST(InvoiceRunEnd, AProcessKilledAtAnEndStepLeavesBothOldOrBothNew)
{
    // Each case kills the run at one end step. Only FileInPlace leaves the new file with the old
    // totals.
    struct Case
    {
        const char* name;
        RunStep at;
        bool newFile, newTotals;
    } cases[] = {
        {"before the write-back", RunStep::WriteBack, false, false},
        {"after the write-back", RunStep::WrittenBack, false, false},
        {"after the file is put in place (the named instant)", RunStep::FileInPlace, true, false},
        {"after the commit", RunStep::Committed, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        invtest::World world;
        writeOldFile(world);
        const QString bookmark = world.addHeader(kDiscounted);
        Harness h(world);
        h.builder.amounts = {10, 20};
        testsupport::StoppedProcess killed(kOtherProcessSeconds, [&](const auto&) {
            // The killed child answers any box with its default, since it has no script.
            ScriptedPrompter prompts(ScriptedPrompter::AnswerDefaults);
            InvoiceRun run(h.registry);
            run.state.hooks.step = [&](RunStep at) {
                if (at == c.at)
                    ::raise(SIGKILL);
            };
            run.load(QStringLiteral("C:\\DATA"), bookmark);
            run.CreateInvoice();
            return 0;
        });
        // The status must show the child died of SIGKILL, not that it returned.
        const int status = killed.wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // The run writes completeFile() exactly, and 27 and 3 in the register.
        EXPECT_EQ(world.fileBytes(), c.newFile ? completeFile() : kOld);
        EXPECT_EQ(world.totals(1),
                  c.newTotals ? std::make_pair(27.0, 3.0) : std::make_pair(-1.0, -1.0));
        // The next run after the kill ends both new, and what the killed run left
        // beside the file goes.
        ScriptedPrompter prompts;
        // A normal run in the parent, after each kind of kill.
        h.run(bookmark);
        EXPECT_TRUE(h.complete);
        EXPECT_EQ(world.fileBytes(), completeFile());
        EXPECT_EQ(world.totals(1), std::make_pair(27.0, 3.0));
        EXPECT_EQ(QDir(world.dir.filePath(QStringLiteral("c/DATA")))
                      .entryList({QStringLiteral("JAN24.txt.*")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

// No write lock across a wait: while the run asks a question or yields, the pair
// picker of another window writes its settings to the user database.
TEST(InvoiceRunEnd, AnotherWorkspaceWritesTheUserDatabaseWhileTheRunWaits)
{
    // Bills as ScriptedBuilder does and then asks a Yes/No question, which the test answers No;
    // the run still completes.
    class AskingBuilder : public ScriptedBuilder
    {
    public:
        void build(RunState& run) override
        {
            ScriptedBuilder::build(run);
            vb::MsgBox(QStringLiteral("Cannot Find Item. Quit Processing?"),
                       vb::vbCritical + vb::vbYesNo, QStringLiteral("Missing Item"));
        }
    };
    // Runs `during` as each message box is shown, then answers from the script.
    class ActingPrompter : public ScriptedPrompter
    {
    public:
        std::function<void()> during;
        // `during` runs while the box is up, before the scripted answer is taken.
        int msgBox(const QString& prompt, int buttons, const QString& title) override
        {
            if (during)
                during();
            return ScriptedPrompter::msgBox(prompt, buttons, title);
        }
    };
    invtest::World world;
    ActingPrompter prompts;
    prompts.answer(vb::vbNo);
    int writes = 0;
    const auto write = [&] {
        EXPECT_NO_THROW(writeUserSettings(world.user));
        ++writes;
    };
    prompts.during = write;
    Harness h(world);
    // The registry is emptied and refilled, so S makes an AskingBuilder in place of the Harness's
    // copy of `builder`.
    h.registry = LineBuilderRegistry();
    h.registry.add(QLatin1Char('S'), [] {
        auto b = std::make_unique<AskingBuilder>();
        b->amounts = {10, 20};
        return b;
    });
    // The same write runs at each yield. With two groups there are two yields and one question,
    // hence 3 writes, each of which must succeed.
    h.doEvents = write;
    const QStringList lines = h.run(world.addHeader({}));
    EXPECT_EQ(writes, 3); // two yields and the question
    EXPECT_TRUE(h.complete);
    EXPECT_EQ(lines.last(), QStringLiteral("T1|30.00|2|USD|"));
    EXPECT_EQ(h.screenLines, lines);
}

// The run empties the screen copy itself: two runs without a window leave the lines of
// the second alone.
TEST(InvoiceRunEnd, EachRunHoldsOnlyItsOwnLinesInTheScreenCopy)
{
    // Two runs of the same header with no window in between. The second run's screen copy must
    // hold only its own 9 lines: H1, two H2, five group records and T1, with no T2 since there is
    // no discount.
    invtest::World world;
    ScriptedPrompter prompts;
    Harness h(world);
    h.builder.amounts = {10};
    const QString bookmark = world.addHeader({});
    h.run(bookmark);
    const QStringList lines = h.run(bookmark);
    EXPECT_EQ(lines.size(), 9);
    EXPECT_EQ(h.screenLines, lines);
}
