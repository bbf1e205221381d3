/*
 * Tests of the table print that vqPrint builds into an frmvqPrint form. Each test writes a small
 * database into a temporary folder and calls vqPrint with pipe-separated lists of fields, types,
 * headings, widths and alignments. It then takes the newest frmvqPrint among the loaded forms and
 * checks its preview pages' draw operations, whose positions are in twips. The fixture fixes the
 * clock so the banner's time and date are known, and records every prompter message. Its
 * destructor unloads every form and flushes deferred deletes, so no window carries over into the
 * next test.
 */
#include "library/TablePrint.h"

#include "library/TextHelpers.h"
#include "library/frmvqPrint.h"
#include "platform/forms/Form.h"
#include "platform/printer/FakePrintSystem.h"
#include "platform/printer/Fonts.h"
#include "platform/vb/DateTime.h"
#include "support/db/TestDatabases.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QCoreApplication>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using printer::DrawOp;
using printer::Page;

namespace {

// ITEMS has a two-field index on SITE then CODE, so a print through index "ITEMS" lists rows by
// site first and then by code, whatever order they were added in.
const QString kItems = QStringLiteral("table ITEMS\n"
                                      "  field SITE Integer\n"
                                      "  field CODE Text 10 zerolength\n"
                                      "  field NAME Text 30 zerolength\n"
                                      "  field AMOUNT Double\n"
                                      "  field ACTIVE Boolean\n"
                                      "  field ADDED Date\n"
                                      "  index ITEMS : SITE, CODE\n");

// The operations of a page that are texts of the report's lines and
// headings (not the banner row, whose texts are in boxes).
std::vector<const DrawOp*> textsOf(const Page& page)
{
    // Pointers point into page.ops, so they stay valid only while the page they came from is alive
    // and unchanged.
    std::vector<const DrawOp*> out;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Text)
            out.push_back(&op);
    return out;
}

// Returns the first text with exactly this content whose y lies within 0.01 twips, or nullptr. The
// y test is needed because texts such as "No" appear on several lines of one page.
const DrawOp* textAtY(const Page& page, const QString& text, double y)
{
    for (const DrawOp* op : textsOf(page))
        if (op->text == text && std::abs(op->y() - y) < 0.01)
            return op;
    return nullptr;
}

// Each test gets its own temporary folder, fake print system, scripted prompter and fixed clock.
class TablePrint : public ::testing::Test
{
protected:
    // The clock is installed before any form exists, so every banner drawn during the test reads
    // the fixed time.
    TablePrint() { vb::setClock(&clock); }
    // Forms are unloaded and their deferred deletes flushed before the clock is removed, so no
    // form outlives the clock it may still read.
    ~TablePrint() override
    {
        for (forms::Form* f : forms::Forms())
            f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vb::setClock(nullptr);
    }

    // The job-site list's print definition over a DBPATHS table of `sites` rows.
    frmvqPrint* printJobSites(int sites) { return printJobSitesIn(dir, sites); }
    // Row i gets a three-digit, zero-padded PATHNAME but an unpadded path: i = 7 gives "SITE007"
    // and "C:\ZULDATA\SITE7", with DBTAG 7. The tests look cells up by these exact strings.
    frmvqPrint* printJobSitesIn(const testdb::TempFolder& folder, int sites)
    {
        const QString db =
            folder.create(QStringLiteral("DBPATHS.MDB"), {QStringLiteral("DBPATHS")});
        std::vector<testdb::Row> rows;
        for (int i = 1; i <= sites; ++i)
            rows.push_back({QStringLiteral("SITE%1").arg(i, 3, 10, QLatin1Char('0')),
                            QStringLiteral("C:\\ZULDATA\\SITE%1").arg(i), testdb::Lng(i)});
        testdb::addRows(
            db, QStringLiteral("DBPATHS"),
            {QStringLiteral("PATHNAME"), QStringLiteral("PathText"), QStringLiteral("DBTAG")},
            rows);
        // Two columns 2000 and 8000 twips wide, both "+<". The last two empty arguments are the
        // company and job texts, which the title test fills in to print above and below the title.
        vqPrint(folder.path(), QStringLiteral("DBPATHS.mdb"), QStringLiteral("DBPATHS"),
                QStringLiteral("DBPATHS"), QStringLiteral("Print the List of Job Sites"),
                QStringLiteral("List of Job Sites"), QStringLiteral("Tavrilo"),
                QStringLiteral("PATHNAME|PATHTEXT"), QStringLiteral("C|C"),
                QStringLiteral("16|100"), QStringLiteral("Job Site|Location of Database Files"),
                QStringLiteral("2000|8000"), QStringLiteral("+<|+<"), QString(), QString());
        // vqPrint returns nothing, so the form is found among the loaded forms.
        return lastWindow();
    }

    // The three rows are added out of key order, and the third is Null in every field but SITE and
    // CODE. The tests rely on this for index ordering and for how Nulls print.
    QString itemsDatabase()
    {
        const QString db = dir.createFromText(QStringLiteral("ITEMS.mdb"), kItems);
        testdb::addRows(
            db, QStringLiteral("ITEMS"),
            {QStringLiteral("SITE"), QStringLiteral("CODE"), QStringLiteral("NAME"),
             QStringLiteral("AMOUNT"), QStringLiteral("ACTIVE"), QStringLiteral("ADDED")},
            {{testdb::Int(2), QStringLiteral("B2"), QStringLiteral("Bolts"), testdb::Dbl(1234.5),
              vb::Variant::fromBoolean(true), vb::Variant::fromDate(45000)},
             {testdb::Int(1), QStringLiteral("A1"), QStringLiteral("Anchors"), testdb::Dbl(0),
              vb::Variant::fromBoolean(false), vb::Variant::fromDate(45000)},
             {testdb::Int(2), QStringLiteral("A2"), testdb::Null(), testdb::Null(), testdb::Null(),
              testdb::Null()}});
        return db;
    }

    // A print of ITEMS with the columns and keys given.
    frmvqPrint* printItems(const QString& names, const QString& types, const QString& headings,
                           const QString& widths, const QString& aligns,
                           const vb::Variant& key1 = vb::Variant::fromInteger(0),
                           const QString& field1 = QString(),
                           const QString& index = QStringLiteral("ITEMS"))
    {
        itemsDatabase();
        // The false and the two key arguments follow the fifteen shared arguments. The default key
        // 0 with an empty field name prints every record.
        vqPrint(dir.path(), QStringLiteral("ITEMS.mdb"), QStringLiteral("ITEMS"), index,
                QStringLiteral("Items"), QStringLiteral("Items"), QStringLiteral("Tests"), names,
                types, QString(), headings, widths, aligns, QString(), QString(), false, key1,
                field1);
        return lastWindow();
    }

    // Scans every loaded form and keeps the last frmvqPrint it meets, so the newest print window
    // is returned. Returns nullptr when none is loaded.
    static frmvqPrint* lastWindow()
    {
        frmvqPrint* found = nullptr;
        for (forms::Form* f : forms::Forms())
            if (auto* w = qobject_cast<frmvqPrint*>(f))
                found = w;
        return found;
    }

    testdb::TempFolder dir;
    // Held in an optional so a test can reset it, which sends the print dialog through the modal
    // seam instead.
    std::optional<FakePrintSystem> system{std::in_place};
    testsupport::ScriptedPrompter prompter;
    vb::FixedClock clock{QDateTime(QDate(2024, 3, 7), QTime(9, 0))};
};

} // namespace

TEST_F(TablePrint, JobSiteListPrintsInPortraitCentredBetweenTheMargins)
{
    frmvqPrint* w = printJobSites(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral("Print the List of Job Sites"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->reportDone());
    EXPECT_EQ(w->strOrientation, QStringLiteral("P"));
    EXPECT_EQ(w->cmdBegin->Caption(), QStringLiteral("&Max View"));
    EXPECT_FALSE(w->cmdBegin->isHidden());
    EXPECT_EQ(w->lblProcess->Caption(), QStringLiteral("Report Finished, Press 'P' to Print"));

    printer::PrintPreview& vsp = *w->VSPrinter;
    ASSERT_EQ(vsp.PageCount(), 1);
    const Page& page = vsp.page(1);
    EXPECT_EQ(page.orientation, printer::Printer::orPortrait);

    // Title block: centred between the margins, 600 twips down.
    const DrawOp* title = page.findText(QStringLiteral("List of Job Sites"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->fontName, QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(title->fontSize, 18);
    EXPECT_DOUBLE_EQ(title->y(), 600);
    const double titleWidth =
        printer::textWidth(printer::makeFont(QStringLiteral("Times New Roman"), 18, false),
                           QStringLiteral("List of Job Sites"));
    // Title x is the left margin 500 plus half of what is left of the line: the page width 12240,
    // less both 500 margins, less the title's measured width.
    EXPECT_NEAR(title->x(), 500 + (12240 - 1000 - titleWidth) / 2, 0.01);

    // Headings 600 below the title, the table 620 right of the left margin.
    const DrawOp* heading = page.findText(QStringLiteral("Job Site"));
    ASSERT_NE(heading, nullptr);
    EXPECT_DOUBLE_EQ(heading->y(), 1240);
    EXPECT_TRUE(heading->bold);
    const DrawOp* site1 = page.findText(QStringLiteral(" SITE001"));
    ASSERT_NE(site1, nullptr);
    // The table's left edge is the margin plus (12240 - 1000 - (2000 + 8000)) / 2 = 620. A cell's
    // text starts 80 further in, after its leading blank.
    EXPECT_DOUBLE_EQ(site1->x(), 500 + 620 + 80);
    // The first line's row begins at 1450, and its text sits 62 below that; the second line's row
    // is 250 lower, at 1700.
    EXPECT_DOUBLE_EQ(site1->y(), 1450 + 62);
    EXPECT_EQ(site1->fontName, QStringLiteral("Courier New"));
    const DrawOp* path2 = page.findText(QStringLiteral(" C:\\ZULDATA\\SITE2"));
    ASSERT_NE(path2, nullptr);
    EXPECT_DOUBLE_EQ(path2->x(), 500 + 620 + 2000 + 80);
    EXPECT_DOUBLE_EQ(path2->y(), 1700 + 62);

    // The banner row at the foot.
    EXPECT_NE(page.findText(QStringLiteral("  Tavrilo")), nullptr);
    EXPECT_NE(page.findText(QStringLiteral(" List of Job Sites")), nullptr);
    EXPECT_NE(page.findText(QStringLiteral(" 9:00 AM")), nullptr);
    EXPECT_NE(page.findText(QStringLiteral("  03/07/2024")), nullptr);
}

TEST_F(TablePrint, ALineReachingThePageBottomStartsTheNextPageUnderANewHeader)
{
    // Lines start at 1450, 250 apart; the page ends for lines at 15840 - 1200:
    // 53 lines on the first page.
    frmvqPrint* w = printJobSites(60);
    printer::PrintPreview& vsp = *w->VSPrinter;
    ASSERT_EQ(vsp.PageCount(), 2);
    EXPECT_NE(vsp.page(1).findText(QStringLiteral(" SITE053")), nullptr);
    EXPECT_EQ(vsp.page(1).findText(QStringLiteral(" SITE054")), nullptr);
    const DrawOp* first = vsp.page(2).findText(QStringLiteral(" SITE054"));
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->y(), 1450 + 62);
    EXPECT_NE(vsp.page(2).findText(QStringLiteral("List of Job Sites")), nullptr);
    EXPECT_NE(vsp.page(2).findText(QStringLiteral("Job Site")), nullptr);
    EXPECT_NE(vsp.page(2).findText(QStringLiteral("  2")), nullptr) << "the banner's page number";

    // Exactly a full page leaves no empty page after it.
    for (forms::Form* f : forms::Forms())
        f->Unload();
    testdb::TempFolder other;
    // With 53 lines the last one fits, so the page is ended and no empty second page is started.
    EXPECT_EQ(printJobSitesIn(other, 53)->VSPrinter->PageCount(), 1);
}

TEST_F(TablePrint, PagingKeysAndPPrintOnceTheReportHasEnded)
{
    // 120 lines at 53 per page make pages of 53, 53 and 14.
    frmvqPrint* w = printJobSites(120);
    printer::PrintPreview& vsp = *w->VSPrinter;
    ASSERT_EQ(vsp.PageCount(), 3);
    // Keys are sent to the focused Exit button. The steps also check that PageDown on the last
    // page and PageUp on the first stay where they are.
    testsupport::focus(w->cmdExit);
    const struct
    {
        Qt::Key key;
        int page;
    } steps[] = {{Qt::Key_PageDown, 2}, {Qt::Key_End, 3},    {Qt::Key_PageDown, 3},
                 {Qt::Key_Home, 1},     {Qt::Key_PageUp, 1}, {Qt::Key_PageDown, 2}};
    for (const auto& s : steps) {
        testsupport::key(w->cmdExit, s.key);
        EXPECT_EQ(vsp.PreviewPage(), s.page) << s.key;
    }

    // With the fake system gone, the P key's print dialog is answered by the scripted modals. The
    // check is only that exactly one "print" dialog was shown.
    system.reset(); // the print dialog as the program shows it, through the modal seam
    testsupport::ScriptedModals modals;
    modals.answerPrint(false);
    testsupport::key(w->cmdExit, Qt::Key_P);
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("print")});
}

TEST_F(TablePrint, TitleBlockWithCompanyAndJobTextAndALongTitleSplitAtABlank)
{
    const QString db = dir.create(QStringLiteral("DBPATHS.MDB"), {QStringLiteral("DBPATHS")});
    testdb::addRows(db, QStringLiteral("DBPATHS"), {QStringLiteral("PATHNAME")},
                    {{QStringLiteral("ONE")}});
    const QString title = QStringLiteral(
        "Job Sites of the Northern and Western Regions With Their Database Folders And Tags");
    // The title is padded with blanks, as are the company and job texts. The checks below expect
    // every printed line trimmed.
    vqPrint(dir.path(), QStringLiteral("DBPATHS.mdb"), QStringLiteral("DBPATHS"), QString(),
            QStringLiteral("T"), QStringLiteral("  ") + title + QStringLiteral(" "),
            QStringLiteral("M"), QStringLiteral("PATHNAME"), QStringLiteral("C"), QString(),
            QStringLiteral("Job Site"), QStringLiteral("2000"), QString(),
            QStringLiteral(" ACME Builders "), QStringLiteral(" Job 42 "));
    const Page& page = lastWindow()->VSPrinter->page(1);

    // The longest beginning that fits the line (page less both margins and 500),
    // one character back, then back to a blank.
    const QFont font = printer::makeFont(QStringLiteral("Times New Roman"), 18, false);
    // The title's line is the page less both margins and a further 500: 12240 - 1000 - 500 = 10740
    // twips.
    const double line = 12240 - 1500;
    ASSERT_GT(printer::textWidth(font, title), line);
    // This mirrors the split the print should make. Take the longest prefix that fits, step one
    // character back, then move back until the character before the cut is a blank, but not below
    // 1.
    int fit = title.size();
    while (printer::textWidth(font, title.left(fit)) > line)
        --fit;
    int n = fit - 1;
    while (n > 1 && title.at(n - 1) != QLatin1Char(' '))
        --n;
    ASSERT_GT(n, 1);

    // Company, both title lines and the job text are 600 apart, starting at 600. Only the job text
    // uses the 14-point font.
    const std::vector<std::pair<QString, double>> lines = {
        {QStringLiteral("ACME Builders"), 600},
        {title.left(n).trimmed(), 1200},
        {title.mid(n).trimmed(), 1800},
        {QStringLiteral("Job 42"), 2400},
    };
    for (const auto& [text, y] : lines) {
        const DrawOp* op = textAtY(page, text, y);
        ASSERT_NE(op, nullptr) << text.toStdString();
        EXPECT_EQ(op->fontName, QStringLiteral("Times New Roman"));
        EXPECT_DOUBLE_EQ(op->fontSize, text == QLatin1String("Job 42") ? 14 : 18);
        EXPECT_EQ(op->align, 1);
    }
    // The headings move down with the extra title lines and the job text.
    EXPECT_NE(textAtY(page, QStringLiteral("Job Site"), 3040), nullptr)
        << "headings 600 below the job text";
}

TEST_F(TablePrint, ATitleWithoutABlankKeepsOnlyItsFirstCharacterOnTheFirstLine)
{
    const QString db = dir.create(QStringLiteral("DBPATHS.MDB"), {QStringLiteral("DBPATHS")});
    testdb::addRows(db, QStringLiteral("DBPATHS"), {QStringLiteral("PATHNAME")},
                    {{QStringLiteral("ONE")}});
    // With no blank at all, the backward search in the title split stops at its floor of 1, so
    // only the first character stays on the first line.
    const QString title(120, QLatin1Char('W'));
    vqPrint(dir.path(), QStringLiteral("DBPATHS.mdb"), QStringLiteral("DBPATHS"), QString(),
            QStringLiteral("T"), title, QStringLiteral("M"), QStringLiteral("PATHNAME"),
            QStringLiteral("C"), QString(), QStringLiteral("Job Site"), QStringLiteral("2000"),
            QString(), QString(), QString());
    const Page& page = lastWindow()->VSPrinter->page(1);
    EXPECT_NE(textAtY(page, QStringLiteral("W"), 600), nullptr);
    EXPECT_NE(textAtY(page, title.mid(1), 1200), nullptr);
}

TEST_F(TablePrint, ColumnTypesAndAlignments)
{
    // The second AMOUNT column uses a bare "N" and an empty alignment, the last entry of the list.
    frmvqPrint* w = printItems(QStringLiteral("CODE|NAME|AMOUNT|ACTIVE|ADDED|AMOUNT"),
                               QStringLiteral("C|C|N###,##0.00|B|D|N"),
                               QStringLiteral("Code|Name|Amount|Active|Added|Raw"),
                               QStringLiteral("1000|2000|1500|800|1000|1000"),
                               QStringLiteral("+<|+^|+^|-^|+<|"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->reportDone());
    const Page& page = w->VSPrinter->page(1);
    // The six widths total 7300, so the table is centred with (11240 - 7300) / 2 = 1970 twips on
    // its left, rounded to a whole twip.
    const double left = 500 + std::nearbyint((12240 - 1000 - 7300) / 2.0);
    const QFont mono = printer::makeFont(QStringLiteral("Courier New"), 8, false);

    // Records in index order: (1, A1), (2, A2), (2, B2).
    const double y1 = 1450 + 62, y3 = 1950 + 62;
    const DrawOp* code = textAtY(page, QStringLiteral(" A1"), y1);
    ASSERT_NE(code, nullptr);
    EXPECT_DOUBLE_EQ(code->x(), left + 80);
    const DrawOp* name = textAtY(page, QStringLiteral(" Bolts"), y3);
    ASSERT_NE(name, nullptr);
    // Centring measures the cell text with its leading blank in the 8-point Courier New font.
    EXPECT_NEAR(name->x(),
                left + 1000 + (2000 - printer::textWidth(mono, QStringLiteral(" Bolts"))) / 2, 0.01)
        << "\"+^\" centres";
    const DrawOp* amount = textAtY(page, QStringLiteral("1,234.50"), y3);
    ASSERT_NE(amount, nullptr);
    // The Amount column starts after Code and Name, at left + 3000. A mask's text is right-aligned
    // to 95 percent of its 1500 width, that is to left + 3000 + 1425.
    EXPECT_NEAR(amount->x() + amount->lines.front().width, left + 3000 + 1425, 0.01)
        << "a decimal mask ends the text at 95 percent, even when centred";
    EXPECT_NE(textAtY(page, QStringLiteral("Yes"), y3), nullptr);
    EXPECT_NE(textAtY(page, QStringLiteral("No"), y1), nullptr);
    EXPECT_NE(textAtY(page, QStringLiteral("No"), 1700 + 62), nullptr) << "Null reads as False";

    // Zero prints nothing; a "D" column prints empty cells.
    int textsOnFirstLine = 0;
    for (const DrawOp* op : textsOf(page))
        if (std::abs(op->y() - y1) < 0.01)
            ++textsOnFirstLine;
    EXPECT_EQ(textsOnFirstLine, 3) << "code, name and the Boolean";
    EXPECT_EQ(w->cmdBegin->Caption(), QStringLiteral("&Max View"));
}

TEST_F(TablePrint, FixedKeysLimitTheRecordsAndAnEmptyRangeStillEndsTheDocument)
{
    // Key 2 on field SITE keeps only the site-2 rows, and they still print in index order.
    frmvqPrint* w = printItems(QStringLiteral("CODE"), QStringLiteral("C"), QStringLiteral("Code"),
                               QStringLiteral("1000"), QString(), vb::Variant::fromInteger(2),
                               QStringLiteral("SITE"));
    const Page& page = w->VSPrinter->page(1);
    EXPECT_EQ(page.findText(QStringLiteral(" A1")), nullptr);
    ASSERT_NE(page.findText(QStringLiteral(" A2")), nullptr);
    ASSERT_NE(page.findText(QStringLiteral(" B2")), nullptr);
    EXPECT_LT(page.findText(QStringLiteral(" A2"))->y(), page.findText(QStringLiteral(" B2"))->y());

    for (forms::Form* f : forms::Forms())
        f->Unload();
    // This reuses the ITEMS.mdb already written to the folder. Key 7 matches no row, yet the
    // report still finishes with one page.
    vqPrint(dir.path(), QStringLiteral("ITEMS.mdb"), QStringLiteral("ITEMS"),
            QStringLiteral("ITEMS"), QStringLiteral("Items"), QStringLiteral("Items"),
            QStringLiteral("Tests"), QStringLiteral("CODE"), QStringLiteral("C"), QString(),
            QStringLiteral("Code"), QStringLiteral("1000"), QString(), QString(), QString(), false,
            vb::Variant::fromInteger(7), QStringLiteral("SITE"));
    frmvqPrint* none = lastWindow();
    ASSERT_TRUE(none->reportDone());
    EXPECT_EQ(none->VSPrinter->PageCount(), 1);
    EXPECT_TRUE(none->VSPrinter->page(1).ops.empty()) << "no page header and no line";
    EXPECT_EQ(none->lblProcess->Caption(), QStringLiteral("Report Finished, Press 'P' to Print"));
}

TEST_F(TablePrint, WideColumnsMakeALandscapeReportAndUnloadPutsTheOrientationBack)
{
    // Two 6000-wide columns give 12000 twips, more than the 11240 a portrait line offers, so the
    // report turns landscape.
    frmvqPrint* w = printItems(QStringLiteral("CODE|NAME"), QStringLiteral("C|C"),
                               QStringLiteral("Code|Name"), QStringLiteral("6000|6000"), QString());
    EXPECT_EQ(w->strOrientation, QStringLiteral("L"));
    const Page& page = w->VSPrinter->page(1);
    EXPECT_EQ(page.orientation, printer::Printer::orLandscape);
    // Centred across the landscape page: (15840 - 1000 - 12000) / 2.
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral(" A1"))->x(), 500 + 1420 + 80);
    EXPECT_EQ(w->VSPrinter->Orientation(), printer::Printer::orPortrait) << "put back at the end";

    // Landscape is set by hand first, so the check below shows that Unload itself restores
    // portrait.
    w->VSPrinter->setOrientation(printer::Printer::orLandscape);
    EXPECT_TRUE(w->Unload());
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(w->VSPrinter->Orientation(), printer::Printer::orPortrait);
}

TEST_F(TablePrint, BeginTogglesMaxViewOnceTheReportHasEnded)
{
    frmvqPrint* w = printJobSites(1);
    // After the report has finished, Begin alternates between maximizing and restoring the window,
    // and its caption follows the state.
    testsupport::click(w->cmdBegin);
    EXPECT_EQ(w->WindowState(), forms::vbMaximized);
    EXPECT_EQ(w->cmdBegin->Caption(), QStringLiteral("&Restore"));
    testsupport::click(w->cmdBegin);
    EXPECT_EQ(w->WindowState(), forms::vbNormal);
    EXPECT_EQ(w->cmdBegin->Caption(), QStringLiteral("&Max View"));
    // On restore the preview goes back to its normal left edge and width.
    EXPECT_EQ(forms::Left(w->VSPrinter), 255);
    EXPECT_EQ(forms::Width(w->VSPrinter), 8760);
}

TEST_F(TablePrint, ThirteenColumnsPrintAndAFourteenthEntryFailsTheLoad)
{
    QStringList names, widths, heads;
    for (int i = 0; i < 13; ++i) {
        names << QStringLiteral("CODE");
        widths << QStringLiteral("800");
        heads << QStringLiteral("H%1").arg(i);
    }
    frmvqPrint* w =
        printItems(names.join(QLatin1Char('|')), QString(), heads.join(QLatin1Char('|')),
                   widths.join(QLatin1Char('|')), QString());
    ASSERT_TRUE(w->reportDone());
    int cells = 0;
    for (const DrawOp* op : textsOf(w->VSPrinter->page(1)))
        cells += op->text == QLatin1String(" A1");
    EXPECT_EQ(cells, 13);
    for (forms::Form* f : forms::Forms())
        f->Unload();

    // The message is scripted before the call because it is shown while vqPrint loads the form.
    prompter.expectMessage(
        QStringLiteral("Error Displaying Form"),
        QStringLiteral("Error Loading Form: frmvqPrint\r\n\r\nError Number: 9\r\n\r\n"
                       "Error Description: Subscript out of range"),
        vb::vbCritical + vb::vbOKOnly);
    // A fourteenth field is given with no other lists. The load fails with error 9, and the form
    // stays loaded with only Exit shown.
    vqPrint(dir.path(), QStringLiteral("ITEMS.mdb"), QStringLiteral("ITEMS"),
            QStringLiteral("ITEMS"), QStringLiteral("Items"), QStringLiteral("Items"),
            QStringLiteral("Tests"), names.join(QLatin1Char('|')) + QStringLiteral("|CODE"),
            QString(), QString(), QString(), QString(), QString(), QString(), QString());
    frmvqPrint* failed = lastWindow();
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->reportDone());
    EXPECT_FALSE(failed->cmdExit->isHidden());
    EXPECT_TRUE(failed->cmdBegin->isHidden());
    EXPECT_TRUE(failed->VSPrinter->isHidden());
}

TEST_F(TablePrint, AFieldTheTableLacksFailsTheLoadWithTheEnginesError)
{
    // An unknown field fails the load with the engine's own error number and description, passed
    // through unchanged.
    prompter.expectMessage(
        QStringLiteral("Error Displaying Form"),
        QStringLiteral("Error Loading Form: frmvqPrint\r\n\r\nError Number: 3265\r\n\r\n"
                       "Error Description: Item not found in this collection."));
    frmvqPrint* w = printItems(QStringLiteral("CODE|NOSUCH"), QStringLiteral("C|C"),
                               QStringLiteral("A|B"), QStringLiteral("1000|1000"), QString());
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->reportDone());
    EXPECT_FALSE(w->cmdExit->isHidden());
}

TEST_F(TablePrint, APrinterProblemStopsTheReportAndLeavesOnlyExit)
{
    // The fake print system reports an error with this message. The box shown combines it with the
    // device name.
    system->error = 2;
    system->errorMessage = QStringLiteral("Printer offline");
    prompter.expectMessage(
        QStringLiteral("Printer Problem Detected"),
        QStringLiteral(" Printer Error: Printer offline\r\n\r\nPrinter Device: Office Laser"));
    frmvqPrint* w = printJobSites(3);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->reportDone());
    // No page is produced, Begin is hidden, and the progress label stays visible but empty.
    EXPECT_EQ(w->VSPrinter->PageCount(), 0);
    EXPECT_TRUE(w->cmdBegin->isHidden());
    EXPECT_FALSE(w->lblProcess->isHidden());
    EXPECT_TRUE(w->lblProcess->Caption().isEmpty());

    // No answer is scripted, so any dialog would fail the test. P and Begin must both do nothing
    // while the report is unfinished.
    testsupport::ScriptedModals modals; // "P" does nothing: no dialog may come
    testsupport::key(w->cmdExit, Qt::Key_P);
    testsupport::click(w->cmdBegin);
    EXPECT_EQ(w->WindowState(), forms::vbNormal);
}
