// Materials and accounts-payable invoices run end to end over the fixture job site
// with a small ZULPYX.MDB: the whole file, the questions and their answers.

#include "invoicing/MaterialLines.h"

#include "InvoicingFixture.h"
#include "invoicing/InvoiceRun.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace invoicing;
using invtest::kHead;
using invtest::S;
using testdb::Dbl;
using testdb::Int;
using testdb::Lng;
using testdb::Null;

namespace {

// unitPrice divides the price by 12 for d, 144 for g, 100 for c and 1000 for m, and keeps it for
// e, an empty factor or blanks. An upper-case factor, an unknown letter or one with a leading
// blank gives no price.
TEST(MaterialLines, UnitFactorsAndDescription)
{
    struct Case
    {
        const char* factor;
        std::optional<double> price;
    } cases[] = {{"", 120},           {"  ", 120},         {"e", 120},  {"d", 10},
                 {"g", 120.0 / 144},  {"c", 1.2},          {"m", 0.12}, {"D", std::nullopt},
                 {"x", std::nullopt}, {" d", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        // The optional is compared exactly, so g must give the very double 120.0 / 144.
        EXPECT_EQ(unitPrice(120, QString::fromLatin1(c.factor)), c.price);
    }
    // A Null CHECKNO reads as blanks of its size; the text is cut at 70, then trimmed.
    EXPECT_EQ(materialDescription("A1", QString(6, ' '), "03/05/2024", "PIPE"),
              QStringLiteral("A1        03/05/2024 PIPE"));
    // The parts are joined by single blanks, so the three empty ones give five leading blanks
    // before the 80 x. The cut at 70 keeps 5 blanks and 65 x, and trimming leaves the 65 x.
    EXPECT_EQ(materialDescription("  ", "", "", QString(80, 'x') + "  "), QString(65, 'x'));
}

// Builds the job site's ZULPYX.MDB and the cost-code rows the payments bill against; each test
// then adds its PAYMENTS rows and runs.
class MaterialInvoice : public ::testing::Test
{
protected:
    MaterialInvoice()
    {
        pyx = w.dir.create(QStringLiteral("ZULPYX.MDB"), {}, QStringLiteral("c/SITE1"));
        const vb::Variant job(invtest::kJob);
        // PO tag 1 carries blanks around its number, which D1 shows trimmed. Tag 2 belongs to
        // another job, and tag 3 to vendor 99, which has no VENDORS row.
        testdb::addRows(pyx, "POLIST", {"POTAG", "CONO", "JOBNO", "PONO", "VENTAG"},
                        {{Lng(1), Int(1), job, S(" PO-100 "), Lng(1)},
                         {Lng(2), Int(1), S("    1002"), S("PO-200"), Lng(1)},
                         {Lng(3), Int(1), job, S("PO-300"), Lng(99)}});
        testdb::addRows(pyx, "VENDORS", {"VENTAG", "VENNO", "Name"},
                        {{Lng(1), S(" V-1 "), S(" Pipe Supply ")}});
        // Item 3's cost code 11 is marked NONREIM below, so its payments are not billed.
        testdb::addRows(pyx, "RQILIST", {"RQITAG", "Desc", "COSTCODEA"},
                        {{Lng(1), S("PIPE"), S("10")},
                         {Lng(2), S("VALVE ASSEMBLY WITH FLANGES AND GASKETS 2 IN BORE"), S("20")},
                         {Lng(3), S("NOT BILLED"), S("11")}});
        // MAT's unit is stored with blanks and written as FT; NOUOM has none, giving an empty unit
        // in D2.
        testdb::addRows(pyx, "INVCODES", {"CONO", "JOBNO", "INVCODE", "UOM"},
                        {{Int(1), job, S("MAT"), S(" FT ")}, {Int(1), job, S("NOUOM"), S("")}});
        testdb::addRows(w.main, "CCALIST",
                        {"CONO", "JOBNO", "COSTCODEA", "CUSTCODEA1", "APCODE", "NONREIM"},
                        {{Int(1), job, S("  10"), S("WBS-10"), S("APA"), Null()},
                         {Int(1), job, S("  20"), S("WBS-20"), S(""), Null()},
                         {Int(1), job, S("  11"), S(""), S(""), vb::Variant::fromBoolean(true)}});
        testdb::OpenDb db(w.qox);
        dao::Recordset jp = db.table("JPLIST", "JPLIST");
        jp.Seek("=", {Int(3), Int(1), job});
        jp.Edit();
        jp.setField("LOC1GROUP", S("A"));
        jp.setField("LOC1FIELD", S("2"));
        jp.Update();
    }

    // PAYTAG, INVNO, POTAG, RQITAG, QTY, UNITPRICE, UNITFACT, VENINV, VENINVDATE,
    // CHECKNO, CHECKDATE, INVCODE
    void addPayments(const std::vector<testdb::Row>& rows)
    {
        // Each row gives thirteen values, ending with AMOUNT; the expected file shows that payment
        // 1's stored AMOUNT of 999 plays no part in its bill.
        testdb::addRows(pyx, "PAYMENTS",
                        {"PAYTAG", "INVNO", "POTAG", "RQITAG", "QTY", "UNITPRICE", "UNITFACT",
                         "VENINV", "VENINVDATE", "CHECKNO", "CHECKDATE", "INVCODE", "AMOUNT"},
                        rows);
    }

    QString run(const QString& bookmark)
    {
        InvoiceRun r;
        r.load(QStringLiteral("C:\\DATA"), bookmark);
        r.CreateInvoice();
        return QString::fromLatin1(w.fileBytes());
    }

    invtest::World w;
    // Path of the ZULPYX.MDB the constructor created in c/SITE1.
    QString pyx;
};

TEST_F(MaterialInvoice, TypesMAndAWriteTheSameFile)
{
    const vb::Variant I = S("INV-1");
    const vb::Variant N = Null();
    addPayments({
        // 3 at 50 a dozen: rate 4.17, amount 12.51; its group's AP code carries over
        {Lng(1), I, Lng(1), Lng(1), Dbl(3), Dbl(50), S("d"), S("A1"), S("3/5/24"), N,
         S("03/05/2024"), S(" MAT "), Dbl(999)},
        {Lng(2), I, Lng(2), Lng(1), Dbl(1), Dbl(1), S(""), S(""), S(""), N, N, S("MAT"), N},
        // missing vendor, blank date, blank unit; 1.126 x 8.00 = 9.01
        {Lng(3), I, Lng(3), Lng(2), Dbl(1.126), Dbl(8), S(""), S("V-3"), S(""), S("C-3"),
         S("01/15/2024"), S("NOUOM"), N},
        // half to even: 1.5 x .25 = .38, .5 x .25 = .12; a long D4 cut at 70
        {Lng(4), I, Lng(1), Lng(2), Dbl(1.5), Dbl(0.25), S("e"), S("VENDOR-INV-00004"),
         S("03/05/85"), S("CHECK-0004"), S("01/20/2024"), S("MAT"), N},
        {Lng(5), I, Lng(1), Lng(2), Dbl(0.5), Dbl(25), S("c"), S(""), S(""), S(""), S(""), S("MAT"),
         N},
        // an upper-case factor: told, billed undivided; negative quantity
        {Lng(6), I, Lng(1), Lng(1), Dbl(-2), Dbl(10), S("D"), S(""), S(""), S(""), S(""), S("MAT"),
         N},
        {Lng(7), I, Lng(1), Lng(99), Dbl(1), Dbl(1), S(""), S(""), S(""), N, N, S("MAT"), N},
        {Lng(8), I, Lng(1), Lng(3), Dbl(1), Dbl(1), S(""), S(""), S(""), N, N, S("MAT"), N},
        {Lng(9), I, Lng(77), Lng(1), Dbl(1), Dbl(1), S(""), S(""), S(""), N, N, S("MAT"), N},
        {Lng(10), I, Lng(1), Lng(1), Dbl(1), Dbl(1), S("x"), S(""), S(""), N, N, S("ZZZ"), N},
        {Lng(11), S("inv-1"), Lng(1), Lng(1), Dbl(5), Dbl(5), S(""), S(""), S(""), N, N, S("MAT"),
         N},
        {Lng(12), I, Lng(1), Lng(1), Dbl(0), Dbl(1), S(""), S(""), S(""), N, N, S("MAT"), N},
        {Lng(13), S("INV-2"), Lng(1), Lng(1), Dbl(1), Dbl(1), S(""), S(""), S(""), N, N, S("MAT"),
         N},
    });
    // A Null CHECKNO shows as ten blanks in the first D4. The missing vendor of PO-300 fills D3
    // with question marks, and a blank date gives the blank date pattern in D2. The third D4 is
    // cut at 70: 16 + 1 + 10 + 1 + 10 + 1 = 39 characters leave 31 of the description, ending at
    // AND.
    const QString expected =
        kHead + "D1|1|10|PL9|APA|NORTH|PO-100|MAT||||||\r\n"
                "D2|2024-03-05|2024-03-05|TH|3.00|FT|4.17||\r\n"
                "D3|Pipe Supply|V-1||11|\r\n"
                "D4|A1            03/05/2024 PIPE|\r\n"
                "SD|100.00|WBS-10||4100|\r\n"
                "D1|2|10|PL9|APA|NORTH|PO-300|NOUOM||||||\r\n"
                "D2|    -  -  |    -  -  |TH|1.13||8.00||\r\n"
                "D3|????????????????????|???????||11|\r\n"
                "D4|V-3 C-3 01/15/2024 VALVE ASSEMBLY WITH FLANGES AND GASKETS 2 IN BORE|\r\n"
                "SD|100.00|WBS-20||4100|\r\n"
                "D1|3|10|PL9|APA|NORTH|PO-100|MAT||||||\r\n"
                "D2|1985-03-05|1985-03-05|TH|1.50|FT|.25||\r\n"
                "D3|Pipe Supply|V-1||11|\r\n"
                "D4|VENDOR-INV-00004 CHECK-0004 01/20/2024 VALVE ASSEMBLY WITH FLANGES AND|\r\n"
                "SD|100.00|WBS-20||4100|\r\n"
                "D1|4|10|PL9|APA|NORTH|PO-100|MAT||||||\r\n"
                "D2|    -  -  |    -  -  |TH|.50|FT|.25||\r\n"
                "D3|Pipe Supply|V-1||11|\r\n"
                "D4|VALVE ASSEMBLY WITH FLANGES AND GASKETS 2 IN BORE|\r\n"
                "SD|100.00|WBS-20||4100|\r\n"
                "D1|5|10|PL9|APA|NORTH|PO-100|MAT||||||\r\n"
                "D2|    -  -  |    -  -  |TH|-2.00|FT|10.00||\r\n"
                "D3|Pipe Supply|V-1||11|\r\n"
                "D4|PIPE|\r\n"
                "SD|100.00|WBS-10||4100|\r\n"
                "D1|6|10|PL9|APA|NORTH|PO-100|MAT||||||\r\n"
                "D2|    -  -  |    -  -  |TH|.00|FT|1.00||\r\n"
                "D3|Pipe Supply|V-1||11|\r\n"
                "D4|PIPE|\r\n"
                "SD|100.00|WBS-10||4100|\r\n"
                "T1|2.02|6|USD|\r\n";
    // bm stays empty until the first pass adds the header. The second pass instead changes INVTYPE
    // through setType, on the INVLIST row with INVTAG 1.
    QString bm;
    auto setType = [this](const char* type) {
        testdb::OpenDb db(w.qox);
        dao::Recordset rs = db.table("INVLIST", "INVTAG");
        rs.Seek("=", {Lng(1)});
        rs.Edit();
        rs.setField("INVTYPE", S(type));
        rs.Update();
    };
    for (const char* type : {"M", "A"}) {
        SCOPED_TRACE(type);
        testsupport::ScriptedPrompter prompts;
        const int ok = vb::vbOKOnly + vb::vbCritical;
        const int yesNo = vb::vbYesNo + vb::vbCritical;
        // The messages come in payment order: payment 6's factor D, then payment 9's PO tag 77,
        // then payment 10's factor x before its invoice code ZZZ. No to each question skips that
        // payment and goes on.
        prompts.expectMessage("Invalid Unit Factor",
                              "Invalid Unit Factor. Must be nothing or e, d, g, c, or m.", ok);
        prompts.expectMessage("Cannot Find PO",
                              "Cannot Find Purchase Order Tag: 77\r\nQuit Processing?", yesNo,
                              vb::vbNo);
        prompts.expectMessage("Invalid Unit Factor",
                              "Invalid Unit Factor. Must be nothing or e, d, g, c, or m.", ok);
        prompts.expectMessage("Cannot Find Code",
                              "Cannot Find Invoice Code: ZZZ\r\nFor Company Number: 1\r\n"
                              "and Job Number: 1001\r\n\r\nQuit Processing?",
                              yesNo, vb::vbNo);
        if (bm.isEmpty())
            bm = w.addHeader({{"INVNO", S("INV-1")}, {"INVTYPE", S(type)}});
        else
            setType(type);
        EXPECT_EQ(run(bm).toStdString(), expected.toStdString());
        // the run adds each amount as computed, in double precision
        EXPECT_EQ(w.totals(1).first, 0.0 + 12.51 + 9.01 + 0.38 + 0.12 + -20.0 + 0.0);
    }
}

// Yes at payment 2's missing PO ends the run: payment 1's group is kept, payment 3 is never billed
// and the marker closes the file.
TEST_F(MaterialInvoice, YesToAQuestionEndsTheRunAfterThatPayment)
{
    const vb::Variant I = S("INV-1");
    const vb::Variant N = Null();
    addPayments(
        {{Lng(1), I, Lng(1), Lng(1), Dbl(1), Dbl(2), S(""), S(""), S(""), N, N, S("MAT"), N},
         {Lng(2), I, Lng(77), Lng(1), Dbl(1), Dbl(2), S(""), S(""), S(""), N, N, S("MAT"), N},
         {Lng(3), I, Lng(1), Lng(1), Dbl(1), Dbl(2), S(""), S(""), S(""), N, N, S("MAT"), N}});
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage("Cannot Find PO",
                          "Cannot Find Purchase Order Tag: 77\r\nQuit Processing?", -1, vb::vbYes);
    const QString bm = w.addHeader({{"INVNO", S("INV-1")}, {"INVTYPE", S("M")}});
    const QStringList lines = run(bm).split("\r\n");
    // Three head lines, one group of five, the marker and the empty string after the last CRLF.
    ASSERT_EQ(lines.size(), 3 + 5 + 1 + 1);
    EXPECT_TRUE(lines[3].startsWith("D1|1|"));
    EXPECT_EQ(lines[8], QStringLiteral("ERROR. INVOICE INCOMPLETE"));
    EXPECT_EQ(w.totals(1), std::make_pair(0.0, 0.0));
}

} // namespace

namespace {

// A vendor's name, or a stored client code, the file cannot carry refuses that
// payment's line group whole: the file ends with the groups before it and the marker.
TEST(MaterialLines, AVendorNameOrClientCodeTheFileCannotCarryEndsTheFileAfterTheWholeGroups)
{
    // Site derives from the fixture to reuse its set-up and helpers inside a plain TEST. TestBody
    // is pure virtual in testing::Test, so it is overridden for Site to be built, and the using
    // line makes w reachable from the test body.
    struct Site : MaterialInvoice
    {
        void TestBody() override {}
        using MaterialInvoice::w;
        // Payment 1 bills PO-100 as the fixture has it; payment 2 bills PO-400 of
        // vendor 2 with cost code 40.
        QStringList runWith(const QString& vendorName, const QString& clientCode)
        {
            const vb::Variant job(invtest::kJob);
            const vb::Variant I = S("INV-1");
            const vb::Variant N = Null();
            // Vendor 2's name is the value under test in the vendor cases.
            testdb::addRows(pyx, "VENDORS", {"VENTAG", "VENNO", "Name"},
                            {{Lng(2), S("V-2"), vb::Variant(vendorName)}});
            testdb::addRows(pyx, "POLIST", {"POTAG", "CONO", "JOBNO", "PONO", "VENTAG"},
                            {{Lng(4), Int(1), job, S("PO-400"), Lng(2)}});
            testdb::addRows(pyx, "RQILIST", {"RQITAG", "Desc", "COSTCODEA"},
                            {{Lng(4), S("BOLT"), S("40")}});
            // Client code for cost code 40, the value under test in the client-code cases.
            testdb::addRows(w.main, "CCALIST",
                            {"CONO", "JOBNO", "COSTCODEA", "CUSTCODEA1", "APCODE", "NONREIM"},
                            {{Int(1), job, S("  40"), vb::Variant(clientCode), S(""), N}});
            addPayments({{Lng(1), I, Lng(1), Lng(1), Dbl(1), Dbl(2), S(""), S(""), S(""), N, N,
                          S("MAT"), N},
                         {Lng(2), I, Lng(4), Lng(4), Dbl(1), Dbl(2), S(""), S(""), S(""), N, N,
                          S("MAT"), N}});
            return run(w.addHeader({{"INVNO", S("INV-1")}, {"INVTYPE", S("M")}})).split("\r\n");
        }
    };
    // field is the record and field as the message must name them; vendor chooses which of the two
    // values gets the bad one.
    struct Place
    {
        const char* name;
        const char* field; // as the message names it
        bool vendor;
    } places[] = {{"vendor", "D3: the name", true}, {"client code", "SD: the cost object", false}};
    for (const Place& place : places) {
        for (const invtest::Refused& bad : invtest::refusedValues()) {
            SCOPED_TRACE(std::string(place.name) + ", " + bad.name);
            // A fresh Site per case, so the rows runWith adds never meet those of another case.
            Site site;
            testsupport::ScriptedPrompter prompts;
            prompts.answer(vb::vbOK);
            const QStringList lines =
                site.runWith(place.vendor ? bad.value : QStringLiteral("Bolt Co"),
                             place.vendor ? QStringLiteral("WBS-40") : bad.value);
            ASSERT_EQ(prompts.messages().size(), 1u);
            const QString prompt = prompts.messages()[0].prompt;
            EXPECT_TRUE(prompt.contains(QLatin1String(place.field)) &&
                        prompt.contains(bad.character))
                << prompt.toStdString();
            ASSERT_EQ(lines.size(), 3 + 5 + 1 + 1);
            EXPECT_TRUE(lines[3].startsWith("D1|1|"));
            EXPECT_EQ(lines[8], QStringLiteral("ERROR. INVOICE INCOMPLETE"));
            EXPECT_EQ(site.w.totals(1), std::make_pair(0.0, 0.0));
        }
    }
}

} // namespace
