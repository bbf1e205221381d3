/*
 * Tests the invoicing record helpers, including attachment names, dates and amounts, the record
 * builders' field text and how a refused value's field is named. Each builder returns a Record:
 * text() joins its fields with '|', names holds a label for each field, and unsafeField() gives
 * the index of the first field whose value holds a separator, a line break or a control character.
 * The cases sit in tables, and each failure streams the input that caused it.
 */
#include "invoicing/InvoiceRecords.h"

#include <gtest/gtest.h>

using namespace invoicing;

TEST(InvoiceRecords, AttachmentIsCutToItsBareName)
{
    // The name is cut after the last backslash or colon, and blanks around it are dropped.
    // "D:\X\Y:Z.PDF" gives "Z.PDF" because the colon after the last backslash also cuts, and a
    // value of only blanks gives an empty name.
    const struct
    {
        const char* stored;
        const char* bare;
    } cases[] = {
        {"C:\\DOCS\\SCAN1.PDF", "SCAN1.PDF"},
        {"C:SCAN2.PDF", "SCAN2.PDF"},
        {"  \\\\SERVER\\SHARE\\A B.TIF  ", "A B.TIF"},
        {"D:\\X\\Y:Z.PDF", "Z.PDF"},
        {"PLAIN.PDF", "PLAIN.PDF"},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bareAttachmentName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.bare))
            << c.stored;
}

TEST(InvoiceRecords, Dates)
{
    EXPECT_EQ(hyphenDate(QStringLiteral("20240131")), QStringLiteral("2024-01-31"));
    // Hyphens go after the fourth and sixth characters without checking for digits, so eight
    // blanks come back with hyphens in those places.
    EXPECT_EQ(hyphenDate(QStringLiteral("        ")), QStringLiteral("    -  -  "));
}

TEST(InvoiceRecords, AmountsHaveTwoDecimalsAndNoLeadingZero)
{
    // Amounts are rounded to two places and the zero before the point is dropped. For example, 0.5
    // gives ".50" and 0.125 gives ".13", while a negative value keeps its sign, so -12.345 gives
    // "-12.35".
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0.0, ".00"},        {0.5, ".50"},        {0.125, ".13"},
        {1234.5, "1234.50"}, {-12.345, "-12.35"}, {1111.1, "1111.10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatAmount(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(InvoiceRecords, LineGroupRecordsKeepTheirFieldCountsAndEnds)
{
    // The run number and the first four strings fill fields 2 to 6, and the last string fills
    // field 14.
    D1RunValues run{7,
                    QStringLiteral("10"),
                    QStringLiteral("PL"),
                    QStringLiteral("AP"),
                    QStringLiteral("WL"),
                    QStringLiteral("JDOE")};
    // The reference goes to field 7. With the flag false the code fills field 8 and leaves fields
    // 9 to 13 empty.
    EXPECT_EQ(recordD1(run, QStringLiteral("R1"), QStringLiteral("S100"), false).text(),
              QStringLiteral("D1|7|10|PL|AP|WL|R1|S100||||||JDOE"));
    // With the code in field 10, field 8 stays empty and D1 still has 14 fields.
    EXPECT_EQ(recordD1(run, QStringLiteral("R1"), QStringLiteral("S100"), true).text(),
              QStringLiteral("D1|7|10|PL|AP|WL|R1|||S100||||JDOE"));
    // An empty last value still leaves its field, so the record ends with two separators.
    EXPECT_EQ(recordD2(QStringLiteral("2024-01-02"), QStringLiteral("2024-01-02"),
                       QStringLiteral("ST"), QStringLiteral("8.000"), QStringLiteral("HR"),
                       QStringLiteral("45.00"), QString())
                  .text(),
              QStringLiteral("D2|2024-01-02|2024-01-02|ST|8.000|HR|45.00||"));
    // Field 2 is 100.00 whatever the arguments. The cost object fills field 3, the second argument
    // field 4 and the GL code field 5.
    EXPECT_EQ(recordSD(QStringLiteral("CO"), QString(), QStringLiteral("4100")).text(),
              QStringLiteral("SD|100.00|CO||4100|"));
    // The total of 0.0 follows formatAmount's rule and becomes ".00", and the currency field is
    // USD for any input.
    EXPECT_EQ(recordT1(0.0, 0).text(), QStringLiteral("T1|.00|0|USD|"));
    // The discount is written negated, so 123.46 becomes "-123.46", under fixed fields A and DSC.
    EXPECT_EQ(recordT2(123.46, QStringLiteral("EARLY PAY")).text(),
              QStringLiteral("T2|A|DSC|-123.46|EARLY PAY"));
    EXPECT_EQ(incompleteMarker().text(), QStringLiteral("ERROR. INVOICE INCOMPLETE"));
}

// A refused value's field is named the way the window that edits it labels its box,
// after its tab or frame where the window repeats the caption, with the stored name
// after it; a stored field no window edits by what it holds; a value of the run or a
// line group without a source by its place.
TEST(InvoiceRecords, RefusedFieldsAreNamedByTheirBoxCaptions)
{
    // The '|' in this value would split a field, so each builder below must report the field that
    // holds it.
    const QString bad = QStringLiteral("A|B");
    HeaderRecordValues header;
    header.freeForm = bad;
    HeaderRecordValues vendor;
    vendor.vendorNo = bad;
    HeaderRecordValues original;
    original.originalInvNo = bad;
    HeaderRecordValues shipping;
    shipping.shipInfo = bad;
    AddressBlock name;
    // Slot 1 of the address block is the name, as the expected label of the H2 case shows.
    name.values[1] = bad;
    // For apCode the bad value is the fourth member, and for reviewer it is the sixth.
    D1RunValues apCode{1, {}, {}, bad, {}, {}};
    D1RunValues reviewer{1, {}, {}, {}, {}, bad};
    const struct
    {
        Record record;
        const char* name;
    } cases[] = {
        {recordH1(header), "Invoice Description (FREEFORM)"},
        {recordH1(vendor), "RUV Vendor Number (RUVVENDORNO)"},
        {recordH1(original), "original invoice number (ORIGINALINVNO)"},
        {recordH1(shipping), "shipping information (SHIPINFO)"},
        {recordH2(QStringLiteral("CLIENT"), name), "Client Information - Name (CLIENTNAME)"},
        {recordH3(bad), "Attachment File Name (ATTACHMENT)"},
        {recordD1(apCode, {}, {}, false), "Approver Code (APCODE)"},
        {recordD1(reviewer, {}, {}, false), "Reviewer (REVIEWER)"},
        {recordD1({}, bad, {}, false), "reference"},
        {recordD2({}, {}, {}, bad, {}, {}, {}), "quantity"},
        {recordD3(bad, {}, {}, {}), "name"},
        {recordSD({}, {}, bad), "GL Code (GLCODE)"},
        {recordSD(bad, {}, {}), "cost object"},
        {recordT2(0.0, bad), "Discount Description (DSCDESC)"},
    };
    // ASSERT_TRUE ends the whole test at the first record that finds nothing, because names.at
    // would otherwise be read at no index.
    for (const auto& c : cases) {
        const std::optional<int> field = c.record.unsafeField();
        ASSERT_TRUE(field.has_value()) << c.name;
        EXPECT_EQ(c.record.names.at(*field), QString::fromUtf8(c.name));
    }
    // The vendor's tab repeats the client's captions; state, zip and country key share one.
    EXPECT_EQ(
        recordH2(QStringLiteral("VENDOR"), {}).names,
        (QStringList{"Vendor Function (VENDORFUNCTION)", "Vendor Information - Name (VENDORNAME)",
                     "Vendor Information - Address (VENDORADDRESS)",
                     "Vendor Information - City (VENDORCITY)",
                     "Vendor Information - State/Zip/Country Key (VENDORSTATE)",
                     "Vendor Information - State/Zip/Country Key (VENDORZIP)",
                     "Vendor Information - State/Zip/Country Key (VENDORCOUNTRYKEY)",
                     "Vendor Information - Contact Name (VENDORCONTACTNAME)",
                     "Vendor Information - Contact Phone Number (VENDORCONTACTPHONE)",
                     "Vendor Information - Contact Email (VENDORCONTACTEMAIL)"}));
    // The client-code dialog's two boxes.
    EXPECT_EQ(fieldLabel(QStringLiteral("NACODE")),
              QStringLiteral("Network Activity No. (NACODE)"));
}

// A line group's value is named after the stored field it came from, in whichever
// record and place it goes; without a source, by its place.
TEST(InvoiceRecords, ALineGroupValueIsNamedAfterItsSource)
{
    const QString bad = QStringLiteral("A|B");
    const struct
    {
        const char* source;
        // Member pointers let a single table choose both the value under test and the source that
        // names it.
        QString LineGroup::*value;
        QString LineGroup::Sources::*from;
        // This flag decides whether the item code lands in D1's field 8 or field 10. The LCODE
        // case expects its own label when it is set.
        bool codeInField10;
        // This is the index, among the five records lineGroupRecords returns, where the bad value
        // should be found.
        int record;
        const char* name;
    } cases[] = {
        {"PDSERVICENO", &LineGroup::itemCode, &LineGroup::Sources::itemCode, false, 0,
         "Per Diem Invoicing Codes - RUV Service Number (PDSERVICENO)"},
        {"LCODE", &LineGroup::itemCode, &LineGroup::Sources::itemCode, true, 0,
         "Service Master # (LCODE)"},
        {"UOM", &LineGroup::unit, &LineGroup::Sources::unit, false, 1, "UOM (UOM)"},
        {"Desc", &LineGroup::name, &LineGroup::Sources::name, false, 2, "Description (Desc)"},
        {"", &LineGroup::name, &LineGroup::Sources::name, false, 2, "name"},
        {"", &LineGroup::description, &LineGroup::Sources::description, false, 3, "description"},
        {"COSTOBJECT", &LineGroup::costObject, &LineGroup::Sources::costObject, false, 4,
         "Cost Object (COSTOBJECT)"},
        {"BPCOCODE", &LineGroup::costObject, &LineGroup::Sources::costObject, false, 4,
         "Bonus Invoicing Codes - Cost Object (BPCOCODE)"},
        {"COSTCODEB", &LineGroup::costObject, &LineGroup::Sources::costObject, false, 4,
         "Cost Code B (COSTCODEB)"},
        {"", &LineGroup::costObject, &LineGroup::Sources::costObject, false, 4, "cost object"},
        {"CCNACODE", &LineGroup::networkActivity, &LineGroup::Sources::networkActivity, false, 4,
         "Camp Cost Invoicing Codes - Network Activity Code (CCNACODE)"},
        {"", &LineGroup::networkActivity, &LineGroup::Sources::networkActivity, false, 4,
         "network activity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineGroup g;
        g.codeInField10 = c.codeInField10;
        g.*c.value = bad;
        // The label follows the source string, so the same costObject value is named three
        // different ways in three cases, or by its place when the source is empty.
        g.from.*c.from = QString::fromLatin1(c.source);
        // Empty run values are passed, with 4100 as the GL code.
        const std::array<Record, 5> records = lineGroupRecords({}, g, QStringLiteral("4100"));
        for (int r = 0; r < 5; ++r) {
            const std::optional<int> field = records[r].unsafeField();
            // Only the target record may report a field. Every other record must find nothing,
            // which proves the value went to exactly one record.
            ASSERT_EQ(field.has_value(), r == c.record) << r;
            if (field) {
                EXPECT_EQ(records[r].names.at(*field), QString::fromLatin1(c.name));
            }
        }
    }
}

TEST(InvoiceRecords, SeparatorsAndLineBreaksInValuesAreFound)
{
    // The pipe, a carriage return and a line feed are each refused, and the field is named by its
    // place.
    for (const char* bad : {"A|B", "A\rB", "A\nB"}) {
        const Record r = recordD4(QString::fromUtf8(bad));
        ASSERT_TRUE(r.unsafeField().has_value()) << bad;
        EXPECT_EQ(r.names.at(*r.unsafeField()), QStringLiteral("description"));
    }
    // Commas, double quotes and spaces are carried and not refused.
    EXPECT_FALSE(recordD4(QStringLiteral("PIPE FITTER, 2\" SCH 40")).unsafeField().has_value());
}

// DEL and the C1 controls are control characters like those below 0x20, whatever
// byte the code page has for them; the printable characters it keeps at the bytes
// 0x80 to 0x9F are carried.
TEST(InvoiceRecords, DelAndTheC1ControlsAreRefusedAndTheCodePagesPrintablesCarried)
{
    // The loop covers each of the 33 code points from 0x7F to 0x9F. Each is refused, and its name
    // is "U+00" followed by upper-case hex, with no glyph in quotes; for example, 0x85 gives
    // "U+0085".
    for (char32_t c = 0x7F; c <= 0x9F; ++c) {
        const QString value = QStringLiteral("A") + QChar(c) + QStringLiteral("B");
        EXPECT_EQ(unsafeCharacter(value), std::optional<char32_t>(c)) << static_cast<uint>(c);
        EXPECT_EQ(characterName(c),
                  QStringLiteral("U+00") + QString::number(static_cast<uint>(c), 16).toUpper());
    }
    // A string made only of printable characters yields no refused character.
    EXPECT_EQ(unsafeCharacter(QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ~ ¡ÿ")), std::nullopt);
    // A printable character is named by its glyph in quotes, followed by four upper-case hex
    // digits.
    EXPECT_EQ(characterName(U'€'), QString::fromUtf8("\"€\" (U+20AC)"));
    EXPECT_EQ(characterName(U'~'), QStringLiteral("\"~\" (U+007E)"));
    // The no-break space still gets its glyph in quotes, like any other printable character.
    EXPECT_EQ(characterName(0xA0), QString::fromUtf8("\"\u00A0\" (U+00A0)"));
}
