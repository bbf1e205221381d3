// The invoice header form's rules: each field's check, the load of a header,
// and Update writing, refusing or deleting.

#include "register/InvoiceHeaderRules.h"

#include "RegisterFixture.h"
#include "register/InvoiceHeader.h"

using namespace invoicereg;
using library::RecordFormCycle;
using registertest::RegisterTest;

// Each test builds the invoice header form's rules on a fresh record-form cycle and reads back
// what they stored; prompter, qox, dataPath and addHeader come from RegisterTest.
class HeaderRulesTest : public RegisterTest
{
protected:
    // Replaces any earlier form: the old rules are destroyed before the cycle they were built on
    // is replaced and before the new form opens the databases they held. The mode letter is the
    // cycle's, and these tests use A to add, E to edit and D to delete; a bookmark, when given,
    // must load.
    InvoiceHeaderRules& open(const char* mode, const QString& bookmark = QString())
    {
        rules.reset();
        cycle = std::make_unique<RecordFormCycle>(QStringLiteral("Invoice Information"),
                                                  QString::fromLatin1(mode));
        rules = std::make_unique<InvoiceHeaderRules>(*cycle, services);
        rules->open(dataPath());
        rules->clearBoxes();
        if (!bookmark.isEmpty()) {
            EXPECT_TRUE(rules->load(bookmark));
        }
        return *rules;
    }
    // A header ready to save: every checked field valid, no job site.
    void fillValid(InvoiceHeaderRules& r)
    {
        // Typed in lower case and short, so tests can see the stored form upper-cased and padded
        // to 16.
        r.boxes.invNo = QStringLiteral("n-7");
        r.boxes.invDate = QStringLiteral("3/4/24");
        r.boxes.fileName = QStringLiteral("inv7");
        r.boxes.begDate = QStringLiteral("03/01/2024");
        r.boxes.endDate = QStringLiteral("03/31/2024");
        r.boxes.invType = QStringLiteral("Accounts Payable");
        r.boxes.credit = QStringLiteral("y");
        // The leading blank matches the three-wide right-aligned form a loaded discount shows in.
        r.boxes.dscPer = QStringLiteral(" 10");
        r.boxes.dscDesc = QStringLiteral("Early payment");
    }
    // Looks a header up by INVTAG through a separate connection, giving the bookmark that load and
    // update expect.
    QString bookmarkOf(int tag)
    {
        testdb::OpenDb db(qox);
        dao::Recordset rs = db.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
        rs.Seek(QStringLiteral("="), {testdb::Lng(tag)});
        return rs.Bookmark();
    }
    std::vector<testdb::Row> saved(const QStringList& fields)
    {
        // Afterwards rules is null, so a test must call open again before using its form.
        rules.reset(); // closes the form's databases
        return testdb::readRows(qox, QStringLiteral("INVLIST"), fields, QStringLiteral("INVTAG"));
    }

    // Kept across open calls; each new form is built with it.
    registertest::FakeTrioServices services;
    std::unique_ptr<RecordFormCycle> cycle;
    std::unique_ptr<InvoiceHeaderRules> rules;
};

TEST_F(HeaderRulesTest, EachFieldCheckNormalisesOrRefuses)
{
    // Header C-3 exists so an invoice number that upper-cases to it is refused as a duplicate.
    addHeader(1, 3, "C-3");
    struct Case
    {
        int field;
        const char* typed;
        const char* shown; // the box afterwards
        const char* title; // "" passes
        const char* message;
        // The field the form asks to focus after the check, 0 when it asks for none; in these
        // cases only invoice number failures ask.
        int focus;
    };
    // The invoice number is upper-cased and padded to 16 whether it passes or not; dates become
    // mm/dd/yyyy from six digits or dots as well as slashes; file name and credit are upper-cased
    // even when refused, while a refused date keeps the text as typed. Only a blank invoice type
    // is refused here; any other text passes this check.
    const Case cases[] = {
        {fldINVNO, "a-1", "A-1             ", "", "", 0},
        {fldINVNO, "   ", "                ", "Cannot Update", "Invoice Number is Empty.",
         fldINVNO},
        {fldINVNO, "c-3", "C-3             ", "Cannot Update", "Duplicate Invoice Number Detected.",
         fldINVNO},
        {fldINVDATE, "3/4/24", "03/04/2024", "", "", 0},
        {fldINVDATE, "030424", "03/04/2024", "", "", 0},
        {fldINVDATE, "03.04.2024", "03/04/2024", "", "", 0},
        {fldINVDATE, "  ", "  ", "Invalid Date", "Invoice Date is Empty.", 0},
        {fldINVDATE, "=", "=", "Invalid Date", "Invalid Character String for a Date: =", 0},
        {fldBEGDATE, "", "", "Invalid Date", "Beginning Date is Empty.", 0},
        {fldBEGDATE, "2/30/24", "2/30/24", "Invalid Beginning Date",
         "Invalid Character String for a Date: 2/30/24", 0},
        {fldENDDATE, "13/1/24 ", "13/1/24 ", "Invalid Ending Date",
         "Invalid Character String for a Date: 13/1/24", 0},
        {fldFNAME, "inv1", "INV1", "", "", 0},
        {fldFNAME, "a:b/c", "A:B/C", "Invalid File Name",
         "Invalid Character: / Detected in File Name.", 0},
        {fldINVTYPE, "      ", "      ", "Update Not Allowed", "Must Select an Invoice Type", 0},
        {fldINVTYPE, "Anything", "Anything", "", "", 0},
        {fldCREDIT, "y", "Y", "", "", 0},
        {fldCREDIT, "", "", "", "", 0},
        {fldCREDIT, "x", "X", "Update Not Allowed", "Credit Entry Must be Empty, 'Y', or 'N'.", 0},
        {fldDSCPER, "100", "100", "", "", 0},
        {fldDSCPER, "101", "101", "Update Not Allowed",
         "Discount Percentage Must be Between 0 and 100.", 0},
        {fldDSCPER, "-1", "-1", "Update Not Allowed",
         "Discount Percentage Must be Between 0 and 100.", 0},
    };
    InvoiceHeaderRules& r = open("A");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in field " + std::to_string(c.field));
        QString* box = nullptr;
        switch (c.field) {
        case fldINVNO:
            box = &r.boxes.invNo;
            break;
        case fldINVDATE:
            box = &r.boxes.invDate;
            break;
        case fldBEGDATE:
            box = &r.boxes.begDate;
            break;
        case fldENDDATE:
            box = &r.boxes.endDate;
            break;
        case fldFNAME:
            box = &r.boxes.fileName;
            break;
        case fldINVTYPE:
            box = &r.boxes.invType;
            break;
        case fldCREDIT:
            box = &r.boxes.credit;
            break;
        case fldDSCPER:
            box = &r.boxes.dscPer;
            break;
        }
        *box = QString::fromLatin1(c.typed);
        // Only a failing case scripts a message, as a critical box with that title; an unscripted
        // box would fail the test.
        if (*c.title)
            prompter.expectMessage(QString::fromLatin1(c.title), QString::fromLatin1(c.message),
                                   vb::vbCritical);
        r.check(c.field);
        EXPECT_EQ(*box, QString::fromLatin1(c.shown));
        // validationPassed is true exactly when the case scripted no message.
        EXPECT_EQ(cycle->validationPassed(), !*c.title);
        // A case expecting 0 follows one that asked for focus, so no request carries over between
        // checks.
        EXPECT_EQ(cycle->takeFocusRequest(), c.focus);
    }

    // a discount asks for its description; no discount does not
    r.boxes.dscPer = QStringLiteral(" 10");
    // A description of blanks counts as none.
    r.boxes.dscDesc = QStringLiteral("   ");
    prompter.expectMessage("Update Not Allowed",
                           "Must Enter a Discount Description if There is a Discount.");
    r.check(fldDSCDESC);
    EXPECT_FALSE(cycle->validationPassed());
    // A discount of 0 needs no description, so the same blank description now passes.
    r.boxes.dscPer = QStringLiteral("  0");
    r.check(fldDSCDESC);
    EXPECT_TRUE(cycle->validationPassed());

    // in edit mode the header's own number is no duplicate; another's is
    addHeader(2, 3, "D-4");
    // Header 1 is loaded for edit: its own number typed in lower case is no duplicate, while
    // header 2's D-4 is.
    InvoiceHeaderRules& e = open("E", bookmarkOf(1));
    e.boxes.invNo = QStringLiteral("c-3");
    e.check(fldINVNO);
    EXPECT_TRUE(cycle->validationPassed());
    e.boxes.invNo = QStringLiteral("d-4");
    prompter.expectMessage("Cannot Update", "Duplicate Invoice Number Detected.");
    e.check(fldINVNO);
    EXPECT_FALSE(cycle->validationPassed());
}

// Every character a file name cannot hold is refused, by name; the
// characters a name may hold pass.
TEST_F(HeaderRulesTest, TheFileNameRefusesEachCharacterAFileCannotHold)
{
    InvoiceHeaderRules& r = open("A");
    // The message names the refused character; "a:b/c" above reports the slash though the colon
    // comes first, so the check follows its own order of characters, not the name's.
    for (const char* refused : {"\\", "/", ":", "*", "?", "<", ">", "|"}) {
        SCOPED_TRACE(refused);
        r.boxes.fileName = QStringLiteral("inv") + QString::fromLatin1(refused) + "1";
        prompter.expectMessage("Invalid File Name", QStringLiteral("Invalid Character: ") +
                                                        QString::fromLatin1(refused) +
                                                        QStringLiteral(" Detected in File Name."));
        r.check(fldFNAME);
        EXPECT_FALSE(cycle->validationPassed());
    }
    for (const char* accepted : {"inv1", "INV 1", "inv-1_b", "inv.1", "1234567890", "a&b", "#1"}) {
        SCOPED_TRACE(accepted);
        r.boxes.fileName = QString::fromLatin1(accepted);
        r.check(fldFNAME);
        EXPECT_TRUE(cycle->validationPassed());
        // An accepted name is stored upper-cased, with blanks, points, digits, & and # kept.
        EXPECT_EQ(r.boxes.fileName, QString::fromLatin1(accepted).toUpper());
    }
}

// The credit box takes a blank, Y or N in either case, and nothing else.
TEST_F(HeaderRulesTest, TheCreditBoxAcceptsOnlyBlankYesOrNo)
{
    InvoiceHeaderRules& r = open("A");
    // A single blank counts as empty, but two blanks are refused below.
    for (const char* accepted : {"", " ", "y", "Y", "n", "N"}) {
        SCOPED_TRACE(std::string("'") + accepted + "'");
        r.boxes.credit = QString::fromLatin1(accepted);
        r.check(fldCREDIT);
        EXPECT_TRUE(cycle->validationPassed());
    }
    // Whole words and the digits 1 and 0 are refused as well as other letters.
    for (const char* refused : {"1", "0", "x", "T", "F", "-", "?", "YES", "NO", "YN", "  "}) {
        SCOPED_TRACE(std::string("'") + refused + "'");
        r.boxes.credit = QString::fromLatin1(refused);
        prompter.expectMessage("Update Not Allowed", "Credit Entry Must be Empty, 'Y', or 'N'.");
        r.check(fldCREDIT);
        EXPECT_FALSE(cycle->validationPassed());
    }
}

// A discount that rounds to a whole percent above 0 asks for its description;
// one that rounds to 0 (and a box that is no number) does not.
TEST_F(HeaderRulesTest, TheDiscountDescriptionIsAskedForFromOnePercentOn)
{
    InvoiceHeaderRules& r = open("A");
    struct Case
    {
        const char* discount;
        bool asks;
    };
    // The discount is rounded half to even before the check: 0.5 goes to 0 and asks nothing, 0.51
    // goes to 1 and 1.5 to 2, both asking. Empty text and text that is no number ask nothing.
    const Case cases[] = {
        {"0", false},   {"  0", false}, {"0.4", false}, {"0.5", false}, {"", false},
        {"abc", false}, {"0.51", true}, {"1", true},    {"1.5", true},  {"9", true},
        {"9.5", true},  {" 10", true},  {"11", true},   {"99", true},   {"100", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discount);
        r.boxes.dscPer = QString::fromLatin1(c.discount);
        r.boxes.dscDesc = QStringLiteral("   ");
        if (c.asks)
            prompter.expectMessage("Update Not Allowed",
                                   "Must Enter a Discount Description if There is a Discount.");
        r.check(fldDSCDESC);
        EXPECT_EQ(cycle->validationPassed(), !c.asks);
        // With a description every discount passes.
        r.boxes.dscDesc = QStringLiteral("Early payment");
        r.check(fldDSCDESC);
        EXPECT_TRUE(cycle->validationPassed());
    }
}

TEST_F(HeaderRulesTest, UpdateAddsEveryFieldInItsStoredForm)
{
    InvoiceHeaderRules& r = open("A");
    fillValid(r);
    // The job site, company and job boxes belong to the trio, not to the header's own boxes.
    r.trio().boxes.pathName = QStringLiteral("north");
    r.check(fldPATHNAME);
    r.trio().boxes.cono = QStringLiteral("5");
    r.check(fldCONO);
    r.trio().boxes.jobNo = QStringLiteral("101");
    r.check(fldJOBNO);
    r.boxes.attachment = QString(70, QLatin1Char('x')); // a chosen path longer than the field
    qint32 tag = 0;
    // In add mode the bookmark is a blank; tag comes back as the new header's INVTAG, 1 in an
    // empty table.
    ASSERT_TRUE(r.update(dataPath(), QStringLiteral(" "), tag));
    EXPECT_EQ(tag, 1);
    const auto rows =
        saved({"INVTAG", "PATHTAG", "CONO", "JOBNO", "INVNO", "INVDATE", "INVLDATE", "FNAME",
               "INVTYPE", "CREDIT", "DSCPER", "DSCDESC", "ATTACHMENT", "INVTOTAL"});
    ASSERT_EQ(rows.size(), 1u);
    const testdb::Row& row = rows[0];
    // Stored forms: JOBNO right-aligned to 8, INVNO upper-cased and padded to 16, INVDATE as
    // mm/dd/yyyy and INVLDATE as yyyymmdd, the type name as its code A, credit Y as True, discount
    // " 10" as 10, and the attachment cut to 60 characters.
    EXPECT_EQ(row[0].longValue(), 1);
    EXPECT_EQ(row[1].integerValue(), 3);
    EXPECT_EQ(row[2].integerValue(), 5);
    EXPECT_EQ(vb::CStr(row[3]), QStringLiteral("     101"));
    EXPECT_EQ(vb::CStr(row[4]), QStringLiteral("N-7             "));
    EXPECT_EQ(vb::CStr(row[5]), QStringLiteral("03/04/2024"));
    EXPECT_EQ(vb::CStr(row[6]), QStringLiteral("20240304"));
    EXPECT_EQ(vb::CStr(row[7]), QStringLiteral("INV7"));
    EXPECT_EQ(vb::CStr(row[8]), QStringLiteral("A"));
    EXPECT_TRUE(row[9].booleanValue());
    EXPECT_EQ(row[10].integerValue(), 10);
    EXPECT_EQ(vb::CStr(row[11]), QStringLiteral("Early payment"));
    EXPECT_EQ(vb::CStr(row[12]), QString(60, QLatin1Char('x')));
    EXPECT_TRUE(row[13].isNull()); // never written by the form
}

TEST_F(HeaderRulesTest, UpdateWithoutJobSiteAndWithAnUnknownType)
{
    InvoiceHeaderRules& r = open("A");
    fillValid(r);
    r.boxes.invType = QStringLiteral("labor"); // names compare exactly
    qint32 tag = 0;
    ASSERT_TRUE(r.update(dataPath(), QStringLiteral(" "), tag));
    const auto rows = saved({"PATHTAG", "CONO", "JOBNO", "INVTYPE"});
    // With no job site, PATHTAG and CONO are stored as 0 and JOBNO empty; an invoice type with no
    // known name is stored as ?.
    EXPECT_EQ(rows[0][0].integerValue(), 0);
    EXPECT_EQ(rows[0][1].integerValue(), 0);
    EXPECT_EQ(vb::CStr(rows[0][2]), QString());
    EXPECT_EQ(vb::CStr(rows[0][3]), QStringLiteral("?"));
}

TEST_F(HeaderRulesTest, UpdateChecksEveryFieldAgainAndWritesNothingOnAFailure)
{
    struct Case
    {
        const char* name;
        std::function<void(InvoiceHeaderRules&)> spoil;
        const char* title;
        const char* message;
        int field;
    };
    // Each case spoils one field of a valid header, so update must run that field's check again
    // rather than rely on an earlier pass.
    const Case cases[] = {
        {"date never entered",
         [](InvoiceHeaderRules& r) { r.boxes.invDate = QString(10, QLatin1Char(' ')); },
         "Invalid Date", "Invoice Date is Empty.", fldINVDATE},
        {"type never chosen",
         [](InvoiceHeaderRules& r) { r.boxes.invType = QStringLiteral("      "); },
         "Update Not Allowed", "Must Select an Invoice Type", fldINVTYPE},
        {"discount without description",
         [](InvoiceHeaderRules& r) { r.boxes.dscDesc = QStringLiteral(" "); }, "Update Not Allowed",
         "Must Enter a Discount Description if There is a Discount.", fldDSCDESC},
        {"discount above 100",
         [](InvoiceHeaderRules& r) { r.boxes.dscPer = QStringLiteral("150"); },
         "Update Not Allowed", "Discount Percentage Must be Between 0 and 100.", fldDSCPER},
        {"number taken", [](InvoiceHeaderRules& r) { r.boxes.invNo = QStringLiteral("c-3"); },
         "Cannot Update", "Duplicate Invoice Number Detected.", fldINVNO},
    };
    // Header C-3 stays the only row, which is how each case shows that update wrote nothing.
    addHeader(1, 3, "C-3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopened every time, because saved below destroys the form.
        InvoiceHeaderRules& r = open("A");
        fillValid(r);
        c.spoil(r);
        prompter.expectMessage(QString::fromLatin1(c.title), QString::fromLatin1(c.message),
                               vb::vbCritical);
        qint32 tag = 0;
        // A refused update returns false, leaves tag at 0, moves the current field to the one that
        // failed and sets no update action.
        EXPECT_FALSE(r.update(dataPath(), QStringLiteral(" "), tag));
        EXPECT_EQ(tag, 0);
        EXPECT_EQ(cycle->currentField(), c.field);
        EXPECT_EQ(cycle->updateAction(), library::UpdateAction::None);
        EXPECT_EQ(saved({"INVTAG"}).size(), 1u);
    }
}

TEST_F(HeaderRulesTest, TheUniqueNumberIndexRefusesWhatTheCheckCannotSee)
{
    // stored in lower case by another program: the exact-case check passes, the
    // index (which ignores case) refuses the second header
    addHeader(1, 3, "n-7");
    InvoiceHeaderRules& r = open("A");
    fillValid(r);
    prompter.expectMessage("Cannot Update", "Duplicate Invoice Number Detected.", vb::vbCritical);
    qint32 tag = 0;
    // The field check passes and the refusal comes from the write, yet the same duplicate message
    // is shown and focus is asked for on the invoice number.
    EXPECT_FALSE(r.update(dataPath(), QStringLiteral(" "), tag));
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(cycle->takeFocusRequest(), fldINVNO);
    EXPECT_EQ(saved({"INVTAG"}).size(), 1u);
}

TEST_F(HeaderRulesTest, AnotherJobSiteMakesCompanyAndJobPassAgainAtUpdate)
{
    addHeader(1, 3, "C-3");
    InvoiceHeaderRules& r = open("E", bookmarkOf(1));
    fillValid(r);
    // Loading header 1 filled the company name from its job site.
    EXPECT_EQ(r.trio().boxes.coName, QStringLiteral("ACME"));
    r.trio().boxes.pathName = QStringLiteral("bare"); // found, but no databases
    // The job site's own check passes; only update finds that company and job no longer fit.
    r.check(fldPATHNAME);
    EXPECT_TRUE(cycle->validationPassed());
    prompter.expectMessage("Invalid Job Site", "Select a Valid Job Site First.");
    // In edit mode tag starts as the header's own INVTAG and the bookmark is the header's.
    qint32 tag = 1;
    EXPECT_FALSE(r.update(dataPath(), bookmarkOf(1), tag));
    // The failure lands on the company field.
    EXPECT_EQ(cycle->currentField(), fldCONO);
}

TEST_F(HeaderRulesTest, EditLoadsTheHeaderAndKeepsAJobOfAnUnknownJobSite)
{
    // The row is written directly, with a PATHTAG of 9 for a job site the form cannot open and a
    // total the form never writes.
    testdb::addRows(
        qox, QStringLiteral("INVLIST"),
        {"INVTAG", "PATHTAG", "CONO", "JOBNO", "INVNO", "INVTYPE", "CREDIT", "DSCPER", "INVTOTAL"},
        {{testdb::Lng(1), testdb::Int(9), testdb::Int(5), "    0042", "G-1", "A", vb::Variant(true),
          testdb::Int(5), testdb::Dbl(1234.5)}});
    InvoiceHeaderRules& r = open("E", bookmarkOf(1));
    // Load turns stored values back into the boxes' text: type A into its name, True into Y, 5
    // into a three-wide "  5" and the total into 1,234.50.
    EXPECT_EQ(r.boxes.invType, QStringLiteral("Accounts Payable"));
    EXPECT_EQ(r.boxes.credit, QStringLiteral("Y"));
    EXPECT_EQ(r.boxes.dscPer, QStringLiteral("  5"));
    EXPECT_EQ(r.boxes.total, QStringLiteral("1,234.50"));
    EXPECT_EQ(r.trio().boxes.pathName.trimmed(), QString());
    // An unknown job site leaves its box blank and no job site open.
    EXPECT_FALSE(r.trio().jobSiteOpen());
    // fillValid sets only the header's own boxes, so the loaded company and job stay in the trio.
    fillValid(r);
    r.boxes.invNo = QStringLiteral("G-1");
    qint32 tag = 1;
    ASSERT_TRUE(r.update(dataPath(), bookmarkOf(1), tag));
    EXPECT_EQ(tag, 1);
    const auto rows = saved({"PATHTAG", "CONO", "JOBNO", "INVTOTAL"});
    // Update keeps the unknown job site's tag and the job as loaded, and leaves the total alone.
    EXPECT_EQ(rows[0][0].integerValue(), 9);
    EXPECT_EQ(vb::CStr(rows[0][2]), QStringLiteral("    0042"));
    EXPECT_EQ(rows[0][3].doubleValue(), 1234.5); // the total belongs to the run
}

TEST_F(HeaderRulesTest, DeleteRemovesTheHeaderAndReportsMinusOne)
{
    addHeader(1, 3, "C-3");
    addHeader(2, 3, "D-4");
    InvoiceHeaderRules& r = open("D", bookmarkOf(1));
    qint32 tag = 1;
    // In delete mode update removes the header the bookmark names and sets tag to -1.
    ASSERT_TRUE(r.update(dataPath(), bookmarkOf(1), tag));
    EXPECT_EQ(tag, -1);
    const auto rows = saved({"INVTAG"});
    ASSERT_EQ(rows.size(), 1u);
    // Only the other header is left.
    EXPECT_EQ(rows[0][0].longValue(), 2);
}
