// The invoice reports' pages, built on the page model without a window.

#include "register/InvoiceReports.h"

#include "platform/printer/Printer.h"
#include "platform/vb/DateTime.h"
#include "support/db/TestDatabases.h"

#include <cmath>
#include <gtest/gtest.h>

using invoicereports::InvoiceListPrinter;
using invoicereports::InvoicePrintFields;
using printer::DrawOp;
using printer::Page;

namespace {

const QStringList kInvoiceFields = {
    QStringLiteral("INVTAG"),    QStringLiteral("PATHTAG"), QStringLiteral("CONO"),
    QStringLiteral("JOBNO"),     QStringLiteral("INVNO"),   QStringLiteral("INVDATE"),
    QStringLiteral("FNAME"),     QStringLiteral("BEGDATE"), QStringLiteral("ENDDATE"),
    QStringLiteral("INVTYPE"),   QStringLiteral("CREDIT"),  QStringLiteral("INVTOTAL"),
    QStringLiteral("FREEFORM"),  QStringLiteral("DSCPER"),  QStringLiteral("DSCDESC"),
    QStringLiteral("ATTACHMENT")};

// The first text operation (not part of the banner's boxes) with this text,
// at this y when one is given.
const DrawOp* textOp(const Page& page, const QString& text, double y = -1)
{
    // Scans in drawing order, so when the same text is drawn twice the earlier op wins. The 0.01
    // tolerance lets a computed double y match. Any y below 0 means "any height".
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Text && op.text == text && (y < 0 || std::abs(op.y() - y) < 0.01))
            return &op;
    return nullptr;
}

// Each test gets its own temporary folder: DBPATHS.MDB with job sites 4 and 7, and ZULQOX.MDB with
// an empty INVLIST that each test fills.
class InvoiceReportsTest : public ::testing::Test
{
protected:
    InvoiceReportsTest()
    {
        // `clock` is a member and is built before this body runs, so its address is valid here.
        // The destructor clears it, so later tests do not see the fixed time.
        vb::setClock(&clock);
        const QString sites =
            dir.create(QStringLiteral("DBPATHS.MDB"), {QStringLiteral("DBPATHS")});
        testdb::addRows(
            sites, QStringLiteral("DBPATHS"),
            {QStringLiteral("PATHNAME"), QStringLiteral("PathText"), QStringLiteral("DBTAG")},
            {{QStringLiteral("NORTH YARD"), QStringLiteral("C:\\N"), testdb::Lng(4)},
             {QStringLiteral("RIVER CAMP"), QStringLiteral("C:\\R"), testdb::Lng(7)}});
        qox = dir.create(QStringLiteral("ZULQOX.MDB"), {QStringLiteral("INVLIST")});
    }
    ~InvoiceReportsTest() override { vb::setClock(nullptr); }

    // The print fields of every invoice, in insertion order.
    std::vector<InvoicePrintFields> fieldsOfAll()
    {
        // Opens both files afresh and closes them on return, so every row added beforehand is
        // read. FillText gets the DBPATHS recordset to name the job site from PATHTAG; tag 7 gives
        // RIVER CAMP.
        testdb::OpenDb sitesDb(dir.filePath(QStringLiteral("DBPATHS.MDB")),
                               QStringLiteral("wksSITES"));
        testdb::OpenDb invDb(qox);
        dao::Recordset sites = sitesDb.table(QStringLiteral("DBPATHS"));
        dao::Recordset inv = invDb.table(QStringLiteral("INVLIST"));
        std::vector<InvoicePrintFields> out;
        for (inv.MoveFirst(); !inv.EOF_(); inv.MoveNext())
            out.push_back(invoicereports::FillText(inv, sites));
        return out;
    }

    vb::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    testdb::TempFolder dir;
    QString qox;
};

TEST_F(InvoiceReportsTest, DataSheetPrintsEachCaptionAndValueAtItsPlace)
{
    testdb::addRows(
        qox, QStringLiteral("INVLIST"), kInvoiceFields,
        {{testdb::Lng(1), testdb::Int(7), testdb::Int(3), QStringLiteral("   J-101"),
          QStringLiteral("A-1             "), QStringLiteral("03/31/2026"), QStringLiteral("INVA1"),
          QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026"), QStringLiteral("L"),
          vb::Variant(true), testdb::Dbl(1234567.5), QStringLiteral("March labour"), testdb::Int(5),
          QStringLiteral("Early payment"), QStringLiteral("C:\\DOCS\\TIMESHEETS.PDF")}});
    const InvoicePrintFields fields = fieldsOfAll().at(0);

    printer::Printer vsp;
    // With a 500 left margin, captions end at 3350 (1000 + 2400 - 50) and values start at 3400.
    vsp.setMarginLeft(500);
    vsp.StartDoc();
    invoicereports::printDataSheet(vsp, fields);
    ASSERT_EQ(vsp.PageCount(), 1);
    const Page& page = vsp.page(1);

    const DrawOp* title = textOp(page, QStringLiteral("Invoice Data Sheet"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->fontName, QStringLiteral("Arial"));
    EXPECT_EQ(title->fontSize, 18);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->y(), 1000);
    EXPECT_EQ(title->align, 1);
    EXPECT_NE(page.findText(QStringLiteral("  Tavrilo")), nullptr); // the banner row
    EXPECT_NE(page.findText(QStringLiteral(" Invoice Data Sheet")), nullptr);

    const struct
    {
        const char* caption;
        const char* value;
    } lines[] = {
        {"Job Site:", "RIVER CAMP"},
        {"Company Number:", "3"},
        {"Job Number:", "J-101"},
        {"Invoice Number:", "A-1"},
        {"Invoice Date:", "03/31/2026"},
        {"File Name:", "INVA1"},
        {"Start Date:", "03/01/2026"},
        {"End Date:", "03/31/2026"},
        {"Invoice Type:", "Labor"},
        {"Credit Invoice?:", "Yes"},
        {"Invoice Total:", "1,234,567.50"},
        {"Invoice Description:", "March labour"},
        {"Discount Percentage:", "5"},
        {"Discount Description:", "Early payment"},
        {"Attachment Filename:", "C:\\DOCS\\TIMESHEETS.PDF"},
    };
    // The first line sits at 2000 and each line is 250 lower, with text 25 below the line's top.
    // The fifteenth caption is at 2000 + 14*250 + 25 = 5525.
    double top = 2000;
    for (const auto& line : lines) {
        SCOPED_TRACE(line.caption);
        const DrawOp* caption = textOp(page, QString::fromLatin1(line.caption));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->fontName, QStringLiteral("Arial"));
        EXPECT_NEAR(caption->x() + caption->lines.front().width, 1000 + 2400 - 50,
                    0.5); // right-aligned
        EXPECT_EQ(caption->y(), top + 25);
        // Searched at the caption's height because "03/31/2026" appears for both Invoice Date and
        // End Date. Without y, both would find the first one.
        const DrawOp* value = textOp(page, QString::fromLatin1(line.value), top + 25);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->fontName, QStringLiteral("Courier New"));
        EXPECT_EQ(value->fontSize, 10);
        EXPECT_EQ(value->x(), 3400);
        top += 250;
    }
}

TEST_F(InvoiceReportsTest, PrintFieldsAreFilledAfreshForEveryInvoice)
{
    // A found job site, then one whose site is gone, then none, then Nulls.
    testdb::addRows(
        qox, QStringLiteral("INVLIST"), kInvoiceFields,
        {{testdb::Lng(1), testdb::Int(4), testdb::Int(12), QStringLiteral("JOB1"),
          QStringLiteral("B-7"), QString(), QString(), QString(), QString(), QStringLiteral("A"),
          vb::Variant(true), testdb::Dbl(10), QString(), testdb::Int(15), QString(), QString()},
         {testdb::Lng(2), testdb::Int(9), testdb::Int(1), QString(), QStringLiteral("B-8"),
          QString(), QString(), QString(), QString(), QStringLiteral("X"), vb::Variant(false),
          testdb::Dbl(0), QString(), testdb::Int(0), QString(), QString()},
         {testdb::Lng(3), testdb::Int(0), testdb::Int(1), QString(), QStringLiteral("B-9"),
          QString(), QString(), QString(), QString(), QStringLiteral("S"), vb::Variant(false),
          testdb::Dbl(0.5), QString(), testdb::Int(100), QString(), QString()}});
    // A fourth row with only INVTAG set, so every other field is Null. Its results show that
    // nothing carries over from the rows before.
    testdb::addRows(qox, QStringLiteral("INVLIST"), {QStringLiteral("INVTAG")}, {{testdb::Lng(4)}});

    // Row 1 has tag 4 (NORTH YARD) and type A. Row 2 has tag 9, which is absent, so it shows
    // question marks, and type X, which is unknown. Row 3 has tag 0, which shows "<None>". Row 4
    // is all Null. The discount is padded to three characters, so 15 prints as " 15".
    const std::vector<InvoicePrintFields> f = fieldsOfAll();
    ASSERT_EQ(f.size(), 4u);
    const struct
    {
        QString jobSite, type, credit, total, discount;
    } expected[] = {
        {QStringLiteral("NORTH YARD"), QStringLiteral("Accounts Payable"), QStringLiteral("Yes"),
         QStringLiteral("10.00"), QStringLiteral(" 15")},
        {QStringLiteral("??????????"), QStringLiteral("???????"), QStringLiteral("No"),
         QStringLiteral(".00"), QStringLiteral("  0")},
        {QStringLiteral("<None>"), QStringLiteral("Lump Sum"), QStringLiteral("No"),
         QStringLiteral(".50"), QStringLiteral("100")},
        {QStringLiteral("<None>"), QStringLiteral("???????"), QStringLiteral("No"),
         QStringLiteral(".00"), QStringLiteral("  0")},
    };
    for (std::size_t i = 0; i < f.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f[i].jobSite, expected[i].jobSite);
        EXPECT_EQ(f[i].invoiceType, expected[i].type);
        EXPECT_EQ(f[i].credit, expected[i].credit);
        EXPECT_EQ(f[i].invoiceTotal, expected[i].total);
        EXPECT_EQ(f[i].discountPercentage, expected[i].discount);
    }
    EXPECT_EQ(f[0].companyNumber, QStringLiteral("12"));
    EXPECT_EQ(f[3].companyNumber, QStringLiteral("0"));
    EXPECT_EQ(f[3].jobNumber, QString());                         // Null reads as blanks, trimmed
    EXPECT_EQ(f[3].invoiceNumber, QString(16, QLatin1Char(' '))); // as stored: blanks of its size
}

// A list row's fields, numbered so each row can be found.
InvoicePrintFields listRow(int n)
{
    // The invoice number is zero-padded to three digits (n 38 gives INV-038), so each row's text
    // is unique and a search finds exactly that row.
    InvoicePrintFields f;
    f.jobSite = QStringLiteral("NORTH YARD");
    f.companyNumber = QStringLiteral("1");
    f.jobNumber = QStringLiteral("J1");
    f.invoiceNumber = QStringLiteral("INV-%1").arg(n, 3, 10, QLatin1Char('0'));
    f.invoiceDate = QStringLiteral("03/31/2026");
    f.fileName = QStringLiteral("F%1").arg(n);
    f.startDate = QStringLiteral("03/01/2026");
    f.endDate = QStringLiteral("03/31/2026");
    f.invoiceType = QStringLiteral("Labor");
    f.credit = QStringLiteral("No");
    f.invoiceTotal = QStringLiteral("1,250.00");
    return f;
}

TEST_F(InvoiceReportsTest, ListColumnsHeadingsAndRowsAcrossTheLandscapePage)
{
    printer::Printer vsp;
    vsp.setOrientation(printer::Printer::orLandscape);
    vsp.setMarginLeft(500);
    vsp.StartDoc();
    InvoiceListPrinter list(vsp);
    list.printRow(listRow(1));
    const Page& page = vsp.page(1);

    const DrawOp* title = textOp(page, QStringLiteral("Invoices"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y(), 800);
    EXPECT_EQ(title->fontSize, 18);

    // Headings at y 1600 (title's y + 800), each centred in its cell; the
    // row below at 1850, left-aligned 80 in, centred, or ending at 95 %.
    const struct
    {
        // Each left edge is the previous left plus its width, running from the 500 margin across
        // to 15300.
        const char* heading;
        const char* value;
        double left, width;
        char placed; // 'l' left, 'c' centred, 'n' numeric
    } columns[] = {
        {"Job Site", "NORTH YARD", 500, 2000, 'l'},
        {"Co. #", "1", 2500, 600, 'c'},
        {"Job Number", "J1", 3100, 1200, 'l'},
        {"Invoice #", "INV-001", 4300, 2000, 'l'},
        {"Invoice Date", "03/31/2026", 6300, 1200, 'c'},
        {"File Name", "F1", 7500, 1600, 'l'},
        {"Start Date", "03/01/2026", 9100, 1200, 'c'},
        {"End Date", nullptr, 10300, 1200, 'c'},
        {"Invoice Type", "Labor", 11500, 1200, 'c'},
        {"Credit?", "No", 12700, 1000, 'c'},
        {"Invoice Amount", "1,250.00", 13700, 1600, 'n'},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(c.heading);
        const DrawOp* heading = textOp(page, QString::fromLatin1(c.heading));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->y(), 1640);
        EXPECT_TRUE(heading->bold);
        EXPECT_NEAR(heading->x() + heading->lines.front().width / 2, c.left + c.width / 2, 0.5);
        if (!c.value)
            continue;
        const DrawOp* cell = textOp(page, QString::fromLatin1(c.value));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->fontName, QStringLiteral("Courier New"));
        EXPECT_NEAR(cell->y(), 1850 + 62, 0.5);
        const double w = cell->lines.front().width;
        if (c.placed == 'l')
            EXPECT_NEAR(cell->x(), c.left + 80, 0.5);
        else if (c.placed == 'c')
            EXPECT_NEAR(cell->x() + w / 2, c.left + c.width / 2, 0.5);
        else
            EXPECT_NEAR(cell->x() + w, c.left + std::nearbyint(c.width * 0.95), 0.5);
    }
}

TEST_F(InvoiceReportsTest, ARowThatReachesY11000SendsTheNextRecordToANewPage)
{
    // Rows start at 1850, 250 apart: the 37th ends at 11100, so the 38th
    // starts page 2 under its own title and headings, and no empty page
    // follows a last row that reaches the limit.
    for (const auto& [rows, pages] :
         {std::pair{37, 1}, std::pair{38, 2}, std::pair{74, 2}, std::pair{75, 3}}) {
        SCOPED_TRACE(rows);
        printer::Printer vsp;
        vsp.setOrientation(printer::Printer::orLandscape);
        vsp.setMarginLeft(500);
        vsp.StartDoc();
        InvoiceListPrinter list(vsp);
        QList<int> started;
        // Called once for each page, the first included, so the number of calls must equal the
        // page count.
        list.pageStarted = [&started](int page) { started << page; };
        for (int n = 1; n <= rows; ++n)
            list.printRow(listRow(n));
        EXPECT_EQ(vsp.PageCount(), pages);
        EXPECT_EQ(started.size(), pages);
        if (pages < 2)
            continue;
        const Page& second = vsp.page(2);
        EXPECT_NE(textOp(second, QStringLiteral("Invoices")), nullptr);
        EXPECT_NE(textOp(second, QStringLiteral("Invoice Amount")), nullptr);
        const DrawOp* first = textOp(second, QStringLiteral("INV-038"));
        ASSERT_NE(first, nullptr);
        // The first row on a new page sits at the same height as the first row on page 1.
        EXPECT_NEAR(first->y(), 1850 + 62, 0.5);
        EXPECT_EQ(textOp(vsp.page(1), QStringLiteral("INV-038")), nullptr);
        EXPECT_NE(textOp(vsp.page(1), QStringLiteral("INV-037")), nullptr);
    }
}

TEST_F(InvoiceReportsTest, AnEmptyListShowsNoItemsFoundUnderItsHeadings)
{
    printer::Printer vsp;
    vsp.setOrientation(printer::Printer::orLandscape);
    vsp.setMarginLeft(500);
    vsp.StartDoc();
    InvoiceListPrinter list(vsp);
    list.printNoItems();
    ASSERT_EQ(vsp.PageCount(), 1);
    const Page& page = vsp.page(1);
    const DrawOp* none = textOp(page, QStringLiteral("No Items Found"));
    ASSERT_NE(none, nullptr);
    // Centred in the Job Site column, whose middle is 500 + 2000/2.
    EXPECT_NEAR(none->x() + none->lines.front().width / 2, 500 + 1000, 0.5);
    EXPECT_NEAR(none->y(), 1850 + 62, 0.5);
    EXPECT_NE(textOp(page, QStringLiteral("Invoice Amount")), nullptr);
    // Counts rectangles whose top is 1850, the top of the row band.
    int rowBoxes = 0;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Rectangle && op.rect.top() == 1850)
            ++rowBoxes;
    EXPECT_EQ(rowBoxes, 11); // a blank cell under each other heading
}

} // namespace
