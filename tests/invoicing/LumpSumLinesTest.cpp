// Lump-sum invoices run end to end over the fixture job site: the whole file for a
// small invoice, and a run that the client-code look-up ends.

#include "InvoicingFixture.h"
#include "invoicing/InvoiceRun.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace invoicing;
using invtest::kHead;
using invtest::S;
using testdb::Int;
using testdb::Null;
using testdb::Sng;

namespace {

// Items of invoice INV-1 of site 3, company 1, the job; codes of group A.
void addItems(invtest::World& w, const std::vector<testdb::Row>& rows)
{
    // Rows go into the LUMPSUM table of the qox database and must give their ten values in the
    // column order listed; the site, company, job and invoice columns decide which invoice an item
    // is billed on.
    testdb::addRows(w.qox, "LUMPSUM",
                    {"PATHTAG", "CONO", "JOBNO", "INVNO", "Desc", "COSTCODEA", "AMOUNT", "UOM",
                     "LDATE", "LCODE"},
                    rows);
}

// The hooks are set before load and CreateInvoice so any dialog callback is in place when the run
// reaches it. The written file is read back as Latin-1, one character per byte, so the expected
// text compares byte for byte.
QString run(invtest::World& w, const QString& bookmark, RunHooks hooks = {})
{
    InvoiceRun r;
    r.state.hooks = hooks;
    r.load(QStringLiteral("C:\\DATA"), bookmark);
    r.CreateInvoice();
    return QString::fromLatin1(w.fileBytes());
}

TEST(LumpSumLines, WholeInvoiceFromTheItemsOfItsSiteCompanyJobAndNumber)
{
    invtest::World w;
    {
        // The group way: the cost object is group A's invoice code; group A's AP code
        // reaches D1 for its own item only.
        testdb::OpenDb db(w.qox);
        dao::Recordset jp = db.table("JPLIST", "JPLIST");
        // The key of site 3, company 1 and the fixture job finds the profile row; the inner block
        // ends db before the run opens the same database.
        jp.Seek("=", {Int(3), Int(1), vb::Variant(invtest::kJob)});
        jp.Edit();
        jp.setField("LOC1GROUP", S("A"));
        jp.setField("LOC1FIELD", S("2"));
        jp.setField("LOC2GROUP", S("A"));
        jp.setField("LOC2FIELD", S("1"));
        jp.Update();
    }
    // Cost codes are stored right-aligned in four characters while the items carry them bare, yet
    // the expected SD lines still show WBS-10 and WBS-20, so the match spans that padding. The
    // item with code 11, marked NONREIM here, is absent from the file.
    testdb::addRows(w.main, "CCALIST",
                    {"CONO", "JOBNO", "COSTCODEA", "CUSTCODEA1", "APCODE", "NONREIM"},
                    {{Int(1), vb::Variant(invtest::kJob), S("  10"), S("WBS-10"), S("APA"), Null()},
                     {Int(1), vb::Variant(invtest::kJob), S("  20"), S("WBS-20"), S(""), Null()},
                     {Int(1), vb::Variant(invtest::kJob), S("  11"), S("WBS-11"), S(""),
                      vb::Variant::fromBoolean(true)}});
    const vb::Variant job(invtest::kJob);
    // The last three rows differ from INV-1 of site 3, company 1 and the job in site, job or
    // invoice alone, and none of them is billed. Blanks around Desc and LCODE are gone in D3 and
    // D1, the Null UOM is two blanks in D2, and a blank cost code leaves SD's client-code fields
    // empty.
    addItems(w, {{Int(3), Int(1), job, S("INV-1"), S("  Mobilization "), S("10"), Sng(1234.5),
                  Null(), S("20240105"), S(" LS1 ")},
                 {Int(3), Int(1), job, S("INV-1"), S("Small part"), S("20"), Sng(0.25), S("EA"),
                  S("20240110"), S("LS2")},
                 {Int(3), Int(1), job, S("INV-1"), S("Credit"), S(""), Sng(-40), S("LS"),
                  S("20240111"), S("LS3")},
                 {Int(3), Int(1), job, S("INV-1"), S("Nothing"), S(""), Sng(0), S("LS"),
                  S("20240112"), S("LS4")},
                 {Int(3), Int(1), job, S("INV-1"), S("Not billable"), S("11"), Sng(99), S("LS"),
                  S("20240113"), S("LS5")},
                 {Int(2), Int(1), job, S("INV-1"), S("Other site"), S(""), Sng(5), S("LS"),
                  S("20240105"), S("X")},
                 {Int(3), Int(1), S("    1002"), S("INV-1"), S("Other job"), S(""), Sng(5), S("LS"),
                  S("20240105"), S("X")},
                 {Int(3), Int(1), job, S("INV-2"), S("Other invoice"), S(""), Sng(5), S("LS"),
                  S("20240105"), S("X")}});
    // The trailing blank in the header's invoice number does not stop the INV-1 items from being
    // billed.
    const QString bm = w.addHeader({{"INVNO", S("INV-1 ")}});

    testsupport::ScriptedPrompter prompts; // asks nothing
    // Each billed item becomes five records, D1, D2, D3, D4 and SD. T1 carries 1234.5 + 0.25 - 40
    // + 0 = 1194.75 and the count 4, with the zero item included at .00.
    const QString expected = kHead + "D1|1|10|PL9|APA|NORTH||LS1||||||\r\n"
                                     "D2|2024-01-05|2024-01-05|TH|1.000|  |1234.50||\r\n"
                                     "D3|Mobilization|X||11|\r\n"
                                     "D4||\r\n"
                                     "SD|100.00|WBS-10|10|4100|\r\n"
                                     "D1|2|10|PL9||NORTH||LS2||||||\r\n"
                                     "D2|2024-01-10|2024-01-10|TH|1.000|EA|.25||\r\n"
                                     "D3|Small part|X||11|\r\n"
                                     "D4||\r\n"
                                     "SD|100.00|WBS-20|20|4100|\r\n"
                                     "D1|3|10|PL9||NORTH||LS3||||||\r\n"
                                     "D2|2024-01-11|2024-01-11|TH|1.000|LS|-40.00||\r\n"
                                     "D3|Credit|X||11|\r\n"
                                     "D4||\r\n"
                                     "SD|100.00|||4100|\r\n"
                                     "D1|4|10|PL9||NORTH||LS4||||||\r\n"
                                     "D2|2024-01-12|2024-01-12|TH|1.000|LS|.00||\r\n"
                                     "D3|Nothing|X||11|\r\n"
                                     "D4||\r\n"
                                     "SD|100.00|||4100|\r\n"
                                     "T1|1194.75|4|USD|\r\n";
    EXPECT_EQ(run(w, bm).toStdString(), expected.toStdString());
    // Every addend is exact in binary, so the stored total can equal 1194.75 exactly.
    EXPECT_EQ(w.totals(1).first, 1194.75);
}

// The rate text, the line amount (the total of a one-line invoice) and INVTOTAL of an
// item all come from the stored single-precision amount by the one rounding of a
// Single, the text the lump-sum list shows (LumpSumRulesTest).
TEST(LumpSumLines, AnItemIsBilledInTheCentsTheListShows)
{
    // Each case stores typed through Sng, so the item holds the nearest Single, and expects billed
    // as both the D2 rate and the T1 total.
    const struct
    {
        double typed;
        const char* billed;
        // Compared exactly: for the first case the Single holds 1234567.875, yet the stored total
        // must be the double 1234567.88 of the billed text.
        double total;
    } cases[] = {
        {1234567.89, "1234567.88", 1234567.88}, // stored as 1,234,567.875
        {600000.19, "600000.19", 600000.19},    // stored as 600,000.1875
        {1.005, "1.01", 1.01},                  // shortest text 1.005
        {-2.675, "-2.68", -2.68},
    };
    // A fresh World per case, so each run bills exactly one item.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.billed);
        invtest::World w;
        addItems(w, {{Int(3), Int(1), vb::Variant(invtest::kJob), S("INV-1"), S("Item"), S(""),
                      Sng(c.typed), S("LS"), S("20240105"), S("LS1")}});
        testsupport::ScriptedPrompter prompts; // asks nothing
        const QString billed = QString::fromLatin1(c.billed);
        // On a one-line invoice the T1 total is the line amount, so billed appears twice.
        const QString expected = kHead +
                                 "D1|1|10|PL9||NORTH||LS1||||||\r\n"
                                 "D2|2024-01-05|2024-01-05|TH|1.000|LS|" +
                                 billed +
                                 "||\r\n"
                                 "D3|Item|X||11|\r\n"
                                 "D4||\r\n"
                                 "SD|100.00|||4100|\r\n"
                                 "T1|" +
                                 billed + "|1|USD|\r\n";
        // addHeader with no fields gives the fixture's default header, which the expected file
        // shows billing the INV-1 item.
        EXPECT_EQ(run(w, w.addHeader({})).toStdString(), expected.toStdString());
        EXPECT_EQ(w.totals(1).first, c.total);
    }
}

// Sets fields of the fixture's job profile and of the job site's settings row.
void setProfile(invtest::World& w, std::map<QString, vb::Variant> values)
{
    testdb::OpenDb db(w.qox);
    dao::Recordset jp = db.table("JPLIST", "JPLIST");
    jp.Seek("=", {Int(3), Int(1), vb::Variant(invtest::kJob)});
    jp.Edit();
    // All fields are set inside one Edit and Update pair, so the row is written once.
    for (const auto& [k, v] : values)
        jp.setField(k, v);
    jp.Update();
}
void setOptions(invtest::World& w, const char* o1, const char* o2, const char* o3)
{
    // The settings row lives in ZULSYS.mdb under c/SITE1 of the fixture directory, not in the qox
    // database.
    testdb::OpenDb db(w.dir.filePath(QStringLiteral("c/SITE1/ZULSYS.mdb")));
    dao::Recordset rs = db.table("SYSSETTINGS");
    // No Seek or Move comes first, so the edit lands on the record the recordset opens on.
    rs.Edit();
    rs.setField("QOXL1OPTIONPYX", S(o1));
    rs.setField("QOXL2OPTIONPYX", S(o2));
    rs.setField("QOXL3OPTIONPYX", S(o3));
    rs.Update();
}

// The look-up is on, with ESNCOL E and only search item A. First matches the M row for code 10.
// The only row for code 20 has module L and is not found, so Second is asked about, answered Yes,
// its dialog is cancelled and its SD is left without codes. Third, code 30, is answered No, which
// ends the file before Fourth.
TEST(LumpSumLines, LookUpTableAnswersDecideWhichItemsAreWritten)
{
    invtest::World w;
    setProfile(w, {{"USELOOKUPTABLE", Int(1)}, {"ESNCOL", S("E")}});
    setOptions(w, "A", "", "");
    const vb::Variant job(invtest::kJob);
    testdb::addRows(w.main, "QOXXREF",
                    {"MODULEID", "CONO", "JOBNO", "ITEMA", "COSTOBJECT", "NACODE"},
                    {{S("M"), Int(1), job, S("  10"), S("CO-10"), S("N10")},
                     {S("L"), Int(1), job, S("  20"), S("CO-L"), S("NL")}});
    addItems(w, {{Int(3), Int(1), job, S("INV-1"), S("First"), S("10"), Sng(100), S("LS"),
                  S("20240105"), S("LS1")},
                 {Int(3), Int(1), job, S("INV-1"), S("Second"), S("20"), Sng(50), S("LS"),
                  S("20240106"), S("LS2")},
                 {Int(3), Int(1), job, S("INV-1"), S("Third"), S("30"), Sng(20), S("LS"),
                  S("20240107"), S("LS3")},
                 {Int(3), Int(1), job, S("INV-1"), S("Fourth"), S("10"), Sng(10), S("LS"),
                  S("20240108"), S("LS4")}});
    const QString bm = w.addHeader({{"INVNO", S("INV-1")}});

    testsupport::ScriptedPrompter prompts;
    // The search item shows right-aligned in four characters, as stored, with B and C empty since
    // only the first option is set.
    prompts.expectMessage("Cannot Find Client Codes",
                          "Cannot Find Client Codes In QOX Lookup Table for \r\nSearch Items:"
                          "\r\n\r\nSearch Item A:   20\r\nSearch Item B: \r\n"
                          "Search Item C: \r\n\r\nAdd New Line to Look Up Table?.",
                          vb::vbYesNo + vb::vbQuestion, vb::vbYes);
    // The reply to Third's question.
    prompts.answer(vb::vbNo); // third item: no row added, the run ends
    RunHooks hooks;
    int dialogs = 0;
    // Counts calls through the reference capture; the default-built answer stands for a cancelled
    // dialog.
    hooks.clientCodeDialog = [&](const ClientCodeRequest&) {
        ++dialogs;
        return ClientCodeAnswer{}; // cancelled
    };
    // With ESNCOL set, LCODE sits two fields further right in D1 than in this file's other
    // expected lines; the marker replaces T1.
    const QString expected = kHead + "D1|1|10|PL9||NORTH||||LS1||||\r\n"
                                     "D2|2024-01-05|2024-01-05|TH|1.000|LS|100.00||\r\n"
                                     "D3|First|X||11|\r\n"
                                     "D4||\r\n"
                                     "SD|100.00|CO-10|N10|4100|\r\n"
                                     "D1|2|10|PL9||NORTH||||LS2||||\r\n"
                                     "D2|2024-01-06|2024-01-06|TH|1.000|LS|50.00||\r\n"
                                     "D3|Second|X||11|\r\n"
                                     "D4||\r\n"
                                     "SD|100.00|||4100|\r\n"
                                     "ERROR. INVOICE INCOMPLETE\r\n";
    EXPECT_EQ(run(w, bm, hooks).toStdString(), expected.toStdString());
    // Third is answered No before any dialog, so only Second reaches it.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(w.totals(1), std::make_pair(0.0, 0.0));
    // A cancelled dialog adds no look-up row.
    EXPECT_EQ(testdb::countRows(w.main, "QOXXREF"), 2);
}

// A client code typed in the dialog longer than the look-up table keeps ends the run
// after the whole groups before it, told like a value the file cannot carry; a long
// value is shown by its first 100 characters.
TEST(LumpSumLines, ATooLongClientCodeEndsTheFileAfterTheWholeGroups)
{
    // The tab and emoji cases report the character rather than the length. w99 builds the cut's
    // edge at 99, 100 and 101 characters.
    const QString w99 = QString(99, QLatin1Char('W'));
    const struct
    {
        const char* name;
        QString answer;
        QString why;   // after the field's name
        // shown keeps the first 100 characters and adds the ellipsis U+2026 only when the value is
        // cut, so 101 characters give 99 W, then X, then the ellipsis. The emoji's surrogate pair
        // sits at positions 99 and 100, across the cut, so only the 99 W remain. The tab is
        // written as [U+0009] and counts as one of the 100.
        QString shown; // after "Value: "
    } cases[] = {
        {"10,000 characters", QString(10000, QLatin1Char('W')),
         QStringLiteral("holds 10000 characters, too long for the look-up table's field of 24 "
                        "characters"),
         w99 + QStringLiteral("W") + QChar(0x2026)},
        {"25 characters", QString(25, QLatin1Char('W')),
         QStringLiteral("holds 25 characters, too long for the look-up table's field of 24 "
                        "characters"),
         QString(25, QLatin1Char('W'))},
        // The cut's edge: up to 100 characters are shown whole.
        {"99 characters", w99,
         QStringLiteral("holds 99 characters, too long for the look-up table's field of 24 "
                        "characters"),
         w99},
        {"100 characters", w99 + QStringLiteral("X"),
         QStringLiteral("holds 100 characters, too long for the look-up table's field of 24 "
                        "characters"),
         w99 + QStringLiteral("X")},
        {"101 characters", w99 + QStringLiteral("XY"),
         QStringLiteral("holds 101 characters, too long for the look-up table's field of 24 "
                        "characters"),
         w99 + QStringLiteral("X") + QChar(0x2026)},
        {"a long one with a tab", QStringLiteral("\t") + QString(9999, QLatin1Char('W')),
         QStringLiteral("holds a character the invoice file cannot carry: U+0009"),
         QStringLiteral("[U+0009]") + w99 + QChar(0x2026)},
        {"a long one with an emoji across the cut", w99 + QString::fromUtf8("😀") + w99,
         QString::fromUtf8("holds a character the invoice file cannot carry: \"😀\" (U+1F600)"),
         w99 + QChar(0x2026)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        invtest::World w;
        // Without ESNCOL, LCODE keeps its usual place in D1.
        setProfile(w, {{"USELOOKUPTABLE", Int(1)}});
        setOptions(w, "A", "", "");
        const vb::Variant job(invtest::kJob);
        // Only code 10 has a look-up row, so Second, code 20, is asked about and goes to the
        // dialog.
        testdb::addRows(w.main, "QOXXREF",
                        {"MODULEID", "CONO", "JOBNO", "ITEMA", "COSTOBJECT", "NACODE"},
                        {{S("M"), Int(1), job, S("  10"), S("CO-10"), S("N10")}});
        addItems(w, {{Int(3), Int(1), job, S("INV-1"), S("First"), S("10"), Sng(100), S("LS"),
                      S("20240105"), S("LS1")},
                     {Int(3), Int(1), job, S("INV-1"), S("Second"), S("20"), Sng(50), S("LS"),
                      S("20240106"), S("LS2")}});
        const QString bm = w.addHeader({{"INVNO", S("INV-1")}});

        testsupport::ScriptedPrompter prompts;
        prompts.answer(vb::vbYes); // "Add New Line to Look Up Table?."
        prompts.answer(vb::vbOK);
        RunHooks hooks;
        hooks.clientCodeDialog = [&](const ClientCodeRequest&) {
            // Unlike the default answer of the previous test, this one carries true and a cost
            // object, which the error then reports as COSTOBJECT's value.
            return ClientCodeAnswer{true, c.answer, QStringLiteral("N20")};
        };
        const QString expected = kHead + "D1|1|10|PL9||NORTH||LS1||||||\r\n"
                                         "D2|2024-01-05|2024-01-05|TH|1.000|LS|100.00||\r\n"
                                         "D3|First|X||11|\r\n"
                                         "D4||\r\n"
                                         "SD|100.00|CO-10|N10|4100|\r\n"
                                         "ERROR. INVOICE INCOMPLETE\r\n";
        EXPECT_EQ(run(w, bm, hooks).toStdString(), expected.toStdString());
        // The question to add a line, then the error.
        ASSERT_EQ(prompts.messages().size(), 2u);
        const testsupport::PromptCall m = prompts.messages()[1];
        EXPECT_EQ(m.title, QStringLiteral("Invoice Creation Error"));
        EXPECT_EQ(m.prompt,
                  QStringLiteral("Cannot Write Record SD: the Cost Object (COSTOBJECT) ") + c.why +
                      QStringLiteral("\r\nValue: ") + c.shown +
                      QStringLiteral("\r\nWhile Billing: Lump-Sum Item: Second"));
        EXPECT_EQ(w.totals(1), std::make_pair(0.0, 0.0));
        // The refused code never reaches the look-up table, which keeps its one row.
        EXPECT_EQ(testdb::countRows(w.main, "QOXXREF"), 1);
    }
}

} // namespace

// A value of a lump-sum item the file cannot carry refuses that item's line group
// whole: the file ends with the groups before it and the marker. The message names
// the field as the lump-sum window heads its column.
TEST(LumpSumLines, AnItemValueTheFileCannotCarryEndsTheFileAfterTheWholeGroups)
{
    // Each place pairs the item field that takes the bad value with the record it would go to and
    // the column heading the message must name.
    const struct
    {
        const char* field;
        const char* record;
        const char* name;
    } places[] = {{"Desc", "D3", "Description (Desc)"},
                  {"LCODE", "D1", "Service Master # (LCODE)"}};
    for (const auto& place : places) {
        // Each refused value comes with its name, the character the message must report and the
        // form the message shows it in.
        for (const invtest::Refused& bad : invtest::refusedValues()) {
            SCOPED_TRACE(std::string(place.field) + ", " + bad.name);
            const bool desc = place.field == std::string("Desc");
            if (!desc && bad.value.size() > 10)
                continue; // LCODE holds ten characters
            invtest::World w;
            const vb::Variant job(invtest::kJob);
            // Only the second item carries the bad value, in Desc or in LCODE; the first must
            // still be written whole.
            addItems(w, {{Int(3), Int(1), job, S("INV-1"), S("Mobilization"), S(""), Sng(100),
                          S("LS"), S("20240105"), S("LS1")},
                         {Int(3), Int(1), job, S("INV-1"),
                          desc ? vb::Variant(bad.value) : S("Second"), S(""), Sng(5), S("LS"),
                          S("20240106"), desc ? S("LS2") : vb::Variant(bad.value)}});
            testsupport::ScriptedPrompter prompts;
            prompts.answer(vb::vbOK);
            const QStringList lines = run(w, w.addHeader({})).split(QStringLiteral("\r\n"));
            ASSERT_EQ(prompts.messages().size(), 1u);
            const QString prompt = prompts.messages()[0].prompt;
            // An item is named by its Desc, so when Desc is the bad value the item appears in the
            // same shown form.
            const QString item = desc ? bad.shown : QStringLiteral("Second");
            EXPECT_TRUE(prompt.startsWith(QStringLiteral("Cannot Write Record ") +
                                          QLatin1String(place.record) + QStringLiteral(": the ") +
                                          QLatin1String(place.name) + QStringLiteral(" holds")) &&
                        prompt.contains(bad.character) &&
                        prompt.endsWith(QStringLiteral("\r\nValue: ") + bad.shown +
                                        QStringLiteral("\r\nWhile Billing: Lump-Sum Item: ") +
                                        item))
                << prompt.toStdString();
            // Ten parts: the three lines of kHead, the first item's five records, the marker and
            // the empty string after the final CRLF.
            ASSERT_EQ(lines.size(), 3 + 5 + 1 + 1);
            EXPECT_TRUE(lines[3].startsWith(QStringLiteral("D1|1|")));
            EXPECT_EQ(lines[8], QStringLiteral("ERROR. INVOICE INCOMPLETE"));
            EXPECT_EQ(w.totals(1), std::make_pair(0.0, 0.0));
        }
    }
}
