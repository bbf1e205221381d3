// Client codes of one line: the look-up table way, the cost-code group way and the
// non-reimbursable test, over a small MAIN.mdb with scripted answers.

#include "invoicing/ClientCodes.h"

#include "InvoicingFixture.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <optional>

// The case tables leave trailing members at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace invoicing;
using invtest::kJob;
using invtest::S;
using testdb::Int;
using testdb::Null;

namespace {

// Job number as a Variant, for the JOBNO column of every seeded row.
const vb::Variant J(kJob);
// NONREIM flags are stored as Booleans, not integers, through this helper.
vb::Variant B(bool b)
{
    return vb::Variant::fromBoolean(b);
}

class ClientCodesTest : public ::testing::Test
{
protected:
    ClientCodesTest()
    {
        // Each test gets its own MAIN.mdb in a temporary folder, holding the three cost-code group
        // lists and the QOXXREF look-up table.
        main = dir.create(QStringLiteral("MAIN.mdb"),
                          {QStringLiteral("QOXXREF"), QStringLiteral("CCALIST"),
                           QStringLiteral("CCBLIST"), QStringLiteral("CCCLIST")});
        const QStringList a = {"CONO", "JOBNO", "COSTCODEA", "CUSTCODEA1", "APCODE", "NONREIM"};
        // CCALIST covers the non-reimbursable cases: "  10" has an invoice and AP code, "  11" is
        // flagged, "  12" has blank and Null fields, and "  13" belongs to company 2 rather than
        // the header's company 1.
        testdb::addRows(main, "CCALIST", a,
                        {{Int(1), J, S("  10"), S("INV-A10"), S("APA"), B(false)},
                         {Int(1), J, S("  11"), S("INV-A11"), S(""), B(true)},
                         {Int(1), J, S("  12"), S(""), Null(), Null()},
                         {Int(2), J, S("  13"), S(""), S(""), B(true)}});
        const QStringList b = {"CONO", "JOBNO", "COSTCODEB", "CUSTCODEB1", "APCODE", "NONREIM"};
        testdb::addRows(main, "CCBLIST", b,
                        {{Int(1), J, S("  20"), S("  INV B  "), S("APB"), B(false)},
                         {Int(1), J, S("  21"), S("INV-B21"), S(""), B(false)},
                         {Int(1), J, S("  29"), S(""), S(""), B(true)}});
        const QStringList c = {"CONO", "JOBNO", "COSTCODEC", "CUSTCODEC1", "APCODE", "NONREIM"};
        testdb::addRows(main, "CCCLIST", c,
                        {{Int(1), J, S("  30"), S("INV-C30"), S("APC"), B(false)},
                         {Int(1), J, S("  39"), S(""), S(""), B(true)}});
        const QStringList x = {"MODULEID", "CONO",  "JOBNO",      "ITEMA",
                               "ITEMB",    "ITEMC", "COSTOBJECT", "NACODE"};
        // Two M rows share item A "  10" and differ in B and C, so the number of keys decides
        // which row is found. Padded values such as " CO-1 " show that found codes are trimmed.
        testdb::addRows(
            main, "QOXXREF", x,
            {{S("M"), Int(1), J, S("  10"), S("  20"), S("  30"), S(" CO-1 "), S("NA1 ")},
             {S("M"), Int(1), J, S("  10"), S("  21"), S("  31"), S("CO-2"), S("NA2")},
             {S("L"), Int(1), J, S("  11"), S(""), S(""), S("CO-L"), S("NAL")}});
        // The database is opened only after seeding, and run uses the same handle. The header's
        // company 1 and job kJob and the profile's AP code AP5 are what the lookups start from.
        db.emplace(main);
        run.dbMAIN = db->db();
        run.header.CONO = 1;
        run.header.JOBNO = kJob;
        run.profile.APCODE = QStringLiteral("AP5");
    }
    ~ClientCodesTest() override { run.dbMAIN = dao::Database(); }

    // Closes the run's handle, the lookup and the database before reading QOXXREF back from the
    // file, so rows the lookup added are seen. Because no database is left open afterwards, tests
    // call it only at their end.
    std::vector<testdb::Row> xref()
    {
        run.dbMAIN = dao::Database();
        codes.reset();
        db.reset();
        return testdb::readRows(
            main, "QOXXREF",
            {"MODULEID", "CONO", "JOBNO", "ITEMA", "ITEMB", "ITEMC", "COSTOBJECT", "NACODE"});
    }
    // Builds the ClientCodes over run on first use and keeps it. Options, code fields and any rows
    // it added therefore carry from call to call until codes is reset.
    ClientCodes& lookup()
    {
        if (!codes)
            codes.emplace(run);
        return *codes;
    }

    testdb::TempFolder dir;
    QString main;
    std::optional<testdb::OpenDb> db;
    RunState run;
    std::optional<ClientCodes> codes;
};

TEST_F(ClientCodesTest, NonReimbursableCodesAreThoseFlaggedInTheirOwnGroupList)
{
    struct Case
    {
        const char *a, *b, *c;
        bool expected;
    } cases[] = {
        {"  10", "", "", false},        // flagged False
        {"  11", "", "", true},         // flagged True
        {"  12", "", "", false},        // NONREIM Null
        {"  99", "", "", false},        // not in the list
        {"  13", "", "", false},        // flagged, but for another company
        {"", "  29", "", true},         // B against CCBLIST
        {"  29", "", "", false},        // a B code is not looked for in CCALIST
        {"  10", "  20", "  39", true}, // C against CCCLIST
        {"    ", "   ", "  39", true},  // blank codes are skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1|%2|%3").arg(c.a, c.b, c.c).toStdString());
        // True when any non-blank code is flagged in its own group's list for the header's company
        // and job. In the case "  10", "  20", "  39", only C's "  39" is flagged, and that is
        // enough.
        EXPECT_EQ(lookup().anyNonReimbursable(c.a, c.b, c.c), c.expected);
    }
    // The single-code check takes the recordset of the list to search, here the lookup's own
    // CCALIST recordset.
    EXPECT_TRUE(lookup().IsNonReimbursable(QStringLiteral("  11"), lookup().rsCCALIST));
}

// One line through FindClientCodes: its options or locations, codes, the answers
// given, and what it must leave.
struct Asked
{
    QString title;
    int answer;
};
struct Case
{
    // module and apCode default to the values the loop restores before each case. continues is the
    // expected bolContinue, and shown is the request the dialog must get, empty when the dialog
    // must not appear.
    const char* name;
    bool useTable;
    LookupOptions options;              // look-up way
    QString loc1g, loc1f, loc2g, loc2f; // group way
    QString a, b, c, module = QStringLiteral("M");
    std::vector<Asked> asked;
    std::optional<ClientCodeAnswer> dialog; // answered when the dialog is shown
    QString costObject, naCode, apCode = QStringLiteral("AP5");
    bool continues = true;
    std::optional<ClientCodeRequest> shown;
};

const QString kNotFound = QStringLiteral("Cannot Find Client Codes");
const QString kBadOption = QStringLiteral("Invalid Look Up Table Option");
const QString kBadCode = QStringLiteral("Invalid Cost Code Detected");
const QString kAdded = QStringLiteral("Item Added");

TEST_F(ClientCodesTest, OneLineFindsItsCodesAsTheProfileSays)
{
    // Option sets are named by which options are set, and bad has a lower-case first option. With
    // a__, only module, company, job and item A count, so "  10" takes the first matching row,
    // CO-1. With ab_, item B "  21" picks CO-2, and a_c ignores option 3 because option 2 is
    // blank. With abc, "  31" matches no row with B "  20", and answering No to adding a line
    // stops the run.
    const LookupOptions abc{"A", "B", "C"}, a__{"A", "", ""}, ab_{"A", "B", ""}, a_c{"A", "", "C"},
        bad{"a", "B", "C"};
    // clang-format off
    const Case cases[] = {
        {"table, six keys, found and trimmed", true, abc, {}, {}, {}, {}, "  10", "  20", "  30",
         "M", {}, {}, "CO-1", "NA1"},
        {"table, blank option 2: four keys take the first row", true, a__, {}, {}, {}, {}, "  10",
         "  99", "  99", "M", {}, {}, "CO-1", "NA1"},
        {"table, five keys", true, ab_, {}, {}, {}, {}, "  10", "  21", "  99", "M", {}, {},
         "CO-2", "NA2"},
        {"table, blank option 2 hides option 3", true, a_c, {}, {}, {}, {}, "  10", "  20", "  77",
         "M", {}, {}, "CO-1", "NA1"},
        {"table, module letter is a key", true, a__, {}, {}, {}, {}, "  11", "", "", "L", {}, {},
         "CO-L", "NAL"},
        {"table, six keys, C differs: No stops", true, abc, {}, {}, {}, {}, "  10", "  20", "  31",
         "M", {{kNotFound, vb::vbNo}}, {}, "", "", "AP5", false},
        {"table, dialog cancelled: empty codes, run goes on", true, abc, {}, {}, {}, {}, "  10",
         "  20", "  31", "M", {{kNotFound, vb::vbYes}}, ClientCodeAnswer{}, "", "", "AP5", true,
         ClientCodeRequest{1, kJob, "  10", "  20", "  31"}},
        {"table, option 1 lower case: No goes on with an empty item A", true, bad, {}, {}, {}, {},
         "  10", "  20", "  30", "M", {{kBadOption, vb::vbNo}, {kNotFound, vb::vbNo}}, {}, "", "",
         "AP5", false},
        {"table, option 1 blank: Yes stops at once", true, LookupOptions{"", "B", "C"}, {}, {}, {},
         {}, "  10", "  20", "  30", "M", {{kBadOption, vb::vbYes}}, {}, "", "", "AP5", false},
        {"groups, B invoice code trimmed, AP code of B", false, {}, "B", "2", "", "", "  10",
         "  20", "", "M", {}, {}, "INV B", "", "APB"},
        {"groups, A code itself, blank code: nothing asked", false, {}, "A", "1", "C", "2", "",
         "", "  30", "M", {}, {}, "", "INV-C30", "APC"},
        {"groups, no location group: empty, AP code untouched", false, {}, "X", "1", " ", "2",
         "  10", "  20", "  30", "M", {}, {}, "", "", "AP5"},
        {"groups, both AP codes: the NA location's wins", false, {}, "A", "2", "B", "1", "  10",
         "  20", "", "M", {}, {}, "INV-A10", "20", "APB"},
        {"groups, blank AP code keeps the run's", false, {}, "B", "2", "A", "9", "", "  21", "",
         "M", {}, {}, "INV-B21", "", "AP5"},
        {"groups, A missing, No: the code itself", false, {}, "A", "1", "A", "2", "  98", "  20",
         "", "M", {{kBadCode, vb::vbNo}}, {}, "98", "", "AP5"},
        {"groups, A missing, Yes: B is not looked for", false, {}, "B", "1", "", "", "  98",
         "  97", "", "M", {{kBadCode, vb::vbYes}}, {}, "", "", "AP5", false},
        {"groups, C missing after A and B", false, {}, "C", "1", "", "", "  10", "  20", "  96",
         "M", {{kBadCode, vb::vbNo}}, {}, "96", "", "AP5"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same run and ClientCodes serve every case, so the stop flag, AP code and locations
        // are reset here, and resetLine clears the previous line's codes.
        run.bolContinue = true;
        run.profile.APCODE = QStringLiteral("AP5");
        run.profile.USELOOKUPTABLE = c.useTable;
        run.profile.LOC1GROUP = c.loc1g;
        run.profile.LOC1FIELD = c.loc1f;
        run.profile.LOC2GROUP = c.loc2g;
        run.profile.LOC2FIELD = c.loc2f;
        std::optional<ClientCodeRequest> shown;
        // The hook records the request and answers with the case's reply, or with an empty answer
        // when the case expects no dialog.
        run.hooks.clientCodeDialog = [&](const ClientCodeRequest& r) {
            shown = r;
            EXPECT_TRUE(c.dialog.has_value());
            return c.dialog.value_or(ClientCodeAnswer{});
        };
        testsupport::ScriptedPrompter prompts;
        // Answers are queued in order, and the titles actually asked are compared after the line.
        for (const Asked& q : c.asked)
            prompts.answer(q.answer);
        ClientCodes& codes = lookup();
        codes.setOptions(c.options);
        codes.resetLine();
        // In the group cases, location 1 gives the cost object and location 2 the network activity
        // code. Field 1 takes the trimmed cost code itself and field 2 its invoice code. Location
        // 2 is read last, so its AP code wins, and a blank AP code keeps AP5. Every non-blank code
        // is checked in its own list in the order A, B, C, and each missing code asks once: No
        // lets field 1 use the code itself, and Yes stops before the next code.
        codes.FindClientCodes(c.a, c.b, c.c, c.module);
        EXPECT_EQ(codes.strCOSTOBJECT, c.costObject);
        EXPECT_EQ(codes.strNACODE, c.naCode);
        EXPECT_EQ(run.profile.APCODE, c.apCode);
        EXPECT_EQ(run.bolContinue, c.continues);
        QStringList titles, expectedTitles;
        for (const auto& m : prompts.messages())
            titles << m.title;
        for (const Asked& q : c.asked)
            expectedTitles << q.title;
        EXPECT_EQ(titles, expectedTitles);
        ASSERT_EQ(shown.has_value(), c.shown.has_value());
        if (shown) {
            EXPECT_EQ(shown->CONO, c.shown->CONO);
            EXPECT_EQ(shown->JOBNO, c.shown->JOBNO);
            EXPECT_EQ(shown->SEARCHITEMA, c.shown->SEARCHITEMA);
            EXPECT_EQ(shown->SEARCHITEMB, c.shown->SEARCHITEMB);
            EXPECT_EQ(shown->SEARCHITEMC, c.shown->SEARCHITEMC);
        }
    }
    // No case confirms the dialog, so QOXXREF keeps its three seeded rows.
    EXPECT_EQ(xref().size(), 3u); // nothing was added
}

// Where each code came from, for the name a refusal gives it: the look-up table's
// two fields, or a line's own cost code where the builder names its fields; an
// invoice code of the job, or no code, has no source.
TEST_F(ClientCodesTest, EachCodeTellsTheStoredFieldItCameFrom)
{
    const struct
    {
        const char* name;
        bool useTable;
        bool codeFields;
        QString loc1f, loc2f;
        const char *costObjectFrom, *naCodeFrom;
    } cases[] = {
        {"table", true, true, "", "", "COSTOBJECT", "NACODE"},
        {"groups, code B itself and B's invoice code", false, true, "1", "2", "COSTCODEB", ""},
        {"groups, no location field", false, true, "", "1", "", "COSTCODEB"},
        {"groups, code itself, its fields unnamed", false, false, "1", "1", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.profile.USELOOKUPTABLE = c.useTable;
        // Both locations use group B, so only the field numbers vary between cases.
        run.profile.LOC1GROUP = run.profile.LOC2GROUP = QStringLiteral("B");
        run.profile.LOC1FIELD = c.loc1f;
        run.profile.LOC2FIELD = c.loc2f;
        testsupport::ScriptedPrompter prompts; // asks nothing
        // A fresh ClientCodes is made for each case, so code fields named in one case are not left
        // over for the next.
        codes.reset();
        ClientCodes& line = lookup();
        line.setOptions({"A", "B", "C"});
        if (c.codeFields)
            line.setCodeFields({"COSTCODEA", "COSTCODEB", "COSTCODEC"});
        // A line before this one left its sources: the reset clears them.
        line.costObjectFrom = line.naCodeFrom = QStringLiteral("PREVIOUS");
        line.resetLine();
        // In the group case, field 1 gives B's cost code "20" with the source named for B,
        // COSTCODEB. Field 2 gives B's invoice code, which has no source. With no code fields set,
        // the code itself has no source either.
        line.FindClientCodes("  10", "  20", "  30", "M");
        EXPECT_EQ(line.costObjectFrom, QString::fromLatin1(c.costObjectFrom));
        EXPECT_EQ(line.naCodeFrom, QString::fromLatin1(c.naCodeFrom));
    }
}

TEST_F(ClientCodesTest, AConfirmedDialogAddsTheRowThatLaterLinesFind)
{
    run.profile.USELOOKUPTABLE = true;
    // Option 2 is blank, so only item A is a key. The dialog request still shows item C, but the
    // second line, with a different B and C, finds the added row.
    lookup().setOptions({"A", "", "C"});
    int dialogs = 0;
    run.hooks.clientCodeDialog = [&](const ClientCodeRequest& r) {
        ++dialogs;
        EXPECT_EQ(r.SEARCHITEMA, QStringLiteral("  12"));
        EXPECT_EQ(r.SEARCHITEMB, QString());
        EXPECT_EQ(r.SEARCHITEMC, QStringLiteral("  30"));
        // The answer's padding is stored as typed but trimmed when read back for the line.
        return ClientCodeAnswer{true, QStringLiteral(" co 9 "), QStringLiteral("N9  ")};
    };
    {
        testsupport::ScriptedPrompter prompts;
        prompts.expectMessage(kNotFound,
                              "Cannot Find Client Codes In QOX Lookup Table for \r\n"
                              "Search Items:\r\n\r\n"
                              "Search Item A:   12\r\n"
                              "Search Item B: \r\n"
                              "Search Item C:   30\r\n\r\n"
                              "Add New Line to Look Up Table?.",
                              vb::vbYesNo + vb::vbQuestion, vb::vbYes);
        prompts.expectMessage(kAdded, "QOX X-Ref Table has been Updated.",
                              vb::vbOKOnly + vb::vbInformation);
        lookup().resetLine();
        // The code is not found, Yes is given to adding, and the dialog is confirmed. The row is
        // added, the line takes the trimmed codes, and their source is the table's COSTOBJECT
        // field.
        lookup().FindClientCodes("  12", "  20", "  30", "M");
        EXPECT_EQ(lookup().strCOSTOBJECT, QStringLiteral("co 9"));
        EXPECT_EQ(lookup().strNACODE, QStringLiteral("N9"));
        EXPECT_EQ(lookup().costObjectFrom, QStringLiteral("COSTOBJECT"));
        EXPECT_TRUE(run.bolContinue);
    }
    {
        testsupport::ScriptedPrompter prompts; // the second line asks nothing
        lookup().resetLine();
        lookup().FindClientCodes("  12", "  21", "  31", "M");
        EXPECT_EQ(lookup().strCOSTOBJECT, QStringLiteral("co 9"));
    }
    EXPECT_EQ(dialogs, 1);
    const auto rows = xref();
    ASSERT_EQ(rows.size(), 4u);
    // The added row keeps the dialog's padding, and item B, which is not a key, is stored empty.
    const testdb::Row expected = {S("M"), Int(1),    J,           S("  12"),
                                  S(""),  S("  30"), S(" co 9 "), S("N9  ")};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(vb::CStr(rows[3][i]), vb::CStr(expected[i])) << i;
}

// A client code typed in the dialog that the file cannot carry stops the run before
// it is kept for later runs.
TEST(ClientCodes, ACodeTypedInTheDialogThatTheFileCannotCarryIsNeverKept)
{
    // A plain TEST builds its own fixture for each iteration, so each value starts from a fresh
    // MAIN.mdb. TestBody must be defined to create the fixture, and the using-declarations open up
    // the protected members.
    struct Fixture : ClientCodesTest
    {
        void TestBody() override {}
        using ClientCodesTest::lookup;
        using ClientCodesTest::run;
        using ClientCodesTest::xref;
    };
    // Each refused value goes into one box while the other box holds an ordinary code.
    for (const bool inCostObject : {true, false}) {
        for (const invtest::Refused& bad : invtest::refusedValues()) {
            SCOPED_TRACE(std::string(inCostObject ? "cost object, " : "network activity, ") +
                         bad.name);
            Fixture f;
            f.run.profile.USELOOKUPTABLE = true;
            f.lookup().setOptions({"A", "", ""});
            f.run.hooks.clientCodeDialog = [&](const ClientCodeRequest&) {
                return ClientCodeAnswer{true, inCostObject ? bad.value : QStringLiteral("CO-1"),
                                        inCostObject ? QStringLiteral("N1") : bad.value};
            };
            testsupport::ScriptedPrompter prompts;
            // Yes to adding a line brings up the dialog with the refused value.
            prompts.answer(vb::vbYes);
            try {
                f.lookup().FindClientCodes("  12", "", "", "M");
                ADD_FAILURE() << "no refusal";
            } catch (const UnsafeValueError& e) {
                // The refusal names record SD and the field as the dialog captions it, and the row
                // count stays at the seeded three.
                EXPECT_EQ(e.record, QStringLiteral("SD"));
                EXPECT_EQ(e.field, inCostObject ? QStringLiteral("Cost Object (COSTOBJECT)")
                                                : QStringLiteral("Network Activity No. (NACODE)"));
                EXPECT_EQ(characterName(e.character), bad.character);
            }
            EXPECT_EQ(f.xref().size(), 3u);
        }
    }
}

// A code typed in the dialog longer than its field in the look-up table stops the run
// before the row is added; one that just fits is kept.
TEST(ClientCodes, ACodeTypedInTheDialogLongerThanItsTableFieldIsNeverKept)
{
    struct Fixture : ClientCodesTest
    {
        void TestBody() override {}
        using ClientCodesTest::lookup;
        using ClientCodesTest::run;
        using ClientCodesTest::xref;
    };
    // 24 characters is the look-up table's COSTOBJECT size, and "N234" fills the 4 characters of
    // NACODE.
    const QString fits = QString(24, QLatin1Char('C'));
    const struct
    {
        const char* name;
        ClientCodeAnswer answer;
        QString ClientCodeAnswer::*refused; // nullptr: kept
        const char* field;
        int size;
    } cases[] = {
        {"both just fit", {true, fits, QStringLiteral("N234")}, nullptr, "", 0},
        {"cost object one too long",
         {true, fits + QLatin1Char('C'), QStringLiteral("N1")},
         &ClientCodeAnswer::strCOSTOBJECT,
         "Cost Object (COSTOBJECT)",
         24},
        {"cost object of 10,000",
         {true, QString(10000, QLatin1Char('C')), QStringLiteral("N1")},
         &ClientCodeAnswer::strCOSTOBJECT,
         "Cost Object (COSTOBJECT)",
         24},
        {"NA code one too long",
         {true, QStringLiteral("CO-1"), QStringLiteral("N2345")},
         &ClientCodeAnswer::strNACODE,
         "Network Activity No. (NACODE)",
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.run.profile.USELOOKUPTABLE = true;
        f.lookup().setOptions({"A", "", ""});
        f.run.hooks.clientCodeDialog = [&](const ClientCodeRequest&) { return c.answer; };
        testsupport::ScriptedPrompter prompts;
        prompts.answer(vb::vbYes);
        // A kept row adds the Item Added notice, which needs one more answer.
        const bool kept = c.refused == nullptr;
        if (kept)
            prompts.answer(vb::vbOK); // "QOX X-Ref Table has been Updated."
        try {
            f.lookup().FindClientCodes("  12", "", "", "M");
            EXPECT_TRUE(kept) << "no refusal";
        } catch (const UnsafeValueError& e) {
            ASSERT_FALSE(kept);
            EXPECT_EQ(e.record, QStringLiteral("SD"));
            EXPECT_EQ(e.field, QString::fromUtf8(c.field));
            // The refusal carries the full typed text, all 10,000 characters in that case, along
            // with the field's size.
            EXPECT_EQ(e.value, c.answer.*c.refused);
            EXPECT_EQ(e.fieldSize, c.size);
        }
        EXPECT_EQ(f.xref().size(), kept ? 4u : 3u);
    }
}

TEST_F(ClientCodesTest, QuestionsShowTheirTextAndNeverReviveAStoppedRun)
{
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(kBadOption,
                          "Look Up Table Cost Code Designation #1 is Empty. Quit Processing?",
                          vb::vbYesNo + vb::vbCritical, vb::vbNo);
    prompts.expectMessage(kBadCode, "Cannot Find Group A Cost Code: 98. Quit Processing?",
                          vb::vbYesNo + vb::vbCritical, vb::vbNo);
    prompts.expectMessage(kBadCode, "Cannot Find Group B Cost Code: 97. Quit Processing?",
                          vb::vbYesNo + vb::vbCritical, vb::vbNo);

    // A Cancel has stopped the run: the first question is still asked, its No
    // leaves the run stopped, and nothing later is looked for.
    run.profile.USELOOKUPTABLE = true;
    lookup().setOptions({" ", "B", "C"});
    run.stop();
    lookup().FindClientCodes("  10", "  20", "  30", "M");
    EXPECT_FALSE(run.bolContinue);

    run.profile.USELOOKUPTABLE = false;
    run.profile.LOC1GROUP = QStringLiteral("A");
    run.profile.LOC1FIELD = QStringLiteral("1");
    // With the run stopped, the missing A code "  98" is still asked about. Its No neither
    // restarts the run nor gives the code itself, and B "  97" is not looked for, so its question
    // comes only in the next call.
    lookup().FindClientCodes("  98", "  97", "", "M");
    EXPECT_FALSE(run.bolContinue);
    EXPECT_EQ(lookup().strCOSTOBJECT, QString());

    run.bolContinue = true;
    // On this run, A "  10" is found and field 1 gives "10". The missing B asks the last question,
    // and its No lets the run go on.
    lookup().FindClientCodes("  10", "  97", "", "M");
    EXPECT_TRUE(run.bolContinue);
    EXPECT_EQ(lookup().strCOSTOBJECT, QStringLiteral("10"));
}

TEST_F(ClientCodesTest, OptionsAreReadFromTheModulesFieldsAsStored)
{
    const QString sys = dir.create(QStringLiteral("ZULSYS.mdb"), {QStringLiteral("SYSSETTINGS")});
    testdb::addRows(sys, "SYSSETTINGS",
                    {"QOXL1OPTIONPYX", "QOXL2OPTIONPYX", "QOXL3OPTIONPYX", "QOXL1OPTIONJEV"},
                    {{S("B"), S(" "), S("a"), S("C")}});
    testdb::OpenDb s(sys, QStringLiteral("wksSYS"));
    dao::Recordset rs = s.table(QStringLiteral("SYSSETTINGS"));
    // readLookupOptions reads the three QOXL<n>OPTION fields ending in the module's letters, as
    // stored, so the blank and the lower-case "a" come back unchanged.
    const LookupOptions pyx = readLookupOptions(rs, QStringLiteral("PYX"));
    EXPECT_EQ(pyx.option1, QStringLiteral("B"));
    EXPECT_EQ(pyx.option2, QStringLiteral(" "));
    EXPECT_EQ(pyx.option3, QStringLiteral("a"));
    // Another module reads its own fields from the same row.
    EXPECT_EQ(readLookupOptions(rs, QStringLiteral("JEV")).option1, QStringLiteral("C"));
}

} // namespace
