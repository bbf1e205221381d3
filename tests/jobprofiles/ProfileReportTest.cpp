// The job profile reports read on the preview's page model: the data sheet's
// lines, the order of all data sheets, the list's rows and its page break,
// and the messages that start no report.

#include "JobProfilesFixture.h"
#include "jobprofiles/frmQOXJP03.h"
#include "platform/printer/FakePrintSystem.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using testsupport::ScriptedPrompter;

namespace {

// Each test fills the profiles folder, opens the form on one bookmark and reads the preview's
// pages. The printer and prompter members are built with the fixture, before any form opens. The
// form frees itself on unload, so w is never deleted here.
class ProfileReport : public ::testing::Test
{
protected:
    // The data path and bookmark are set before Show. A bookmark of one blank leaves the form with
    // no current profile, which is the state the message test relies on.
    frmQOXJP03& open(const QString& bookmark)
    {
        w = new frmQOXJP03();
        w->setDeleteOnUnload(true);
        w->strDATAPATH = f.dataPath();
        w->strJPBookmark = bookmark;
        w->Show();
        testsupport::settle();
        return *w;
    }
    // Pages are numbered from 1, as the loops up to PageCount show.
    const printer::Page& page(int n) const { return w->VSPrinter->page(n); }
    // A half-open band one 250-twip line tall: for a top of 2000, y 2000 and y 2249 are inside it
    // and 2250 is not.
    static bool inBand(double y, double top) { return y >= top && y < top + 250; }
    // The value printed beside a data sheet caption.
    static QString valueBeside(const printer::Page& p, const QString& caption)
    {
        // The value is the first op that is not a rectangle, whose top is within 1 twip of the
        // caption's and whose left edge is at 5400 or beyond. The two placeholder strings make a
        // missing caption or value show up in the failed comparison instead of dereferencing null.
        const printer::DrawOp* c = p.findText(caption);
        if (!c)
            return QStringLiteral("<no caption>");
        for (const printer::DrawOp& op : p.ops)
            if (op.kind != printer::DrawOp::Rectangle && &op != c &&
                qAbs(op.rect.top() - c->rect.top()) < 1 && op.rect.left() >= 5400)
                return op.text;
        return QStringLiteral("<no value>");
    }

    jptest::ProfilesFolder f;
    FakePrintSystem printers;
    ScriptedPrompter prompts;
    frmQOXJP03* w = nullptr;
};

TEST_F(ProfileReport, TheDataSheetPrintsEachLineBesideItsCaption)
{
    // The job number is padded with leading blanks and the contract with trailing ones; the sheet
    // is expected to print them trimmed, as "100" and "K-1".
    const QString bm = f.addProfile(1, 3, 7, "     100", "K-1       ", "RUV-9");
    {
        // The block ends, closing this connection, after Update has written the extra fields and
        // before the form opens the same database.
        testdb::OpenDb db(f.qox);
        dao::Recordset rs = db.table("JPLIST");
        rs.setBookmark(bm);
        rs.Edit();
        // The vendor state and country key carry a trailing blank and print as "AB//CA", with the
        // unset zip between the slashes. The client fields are all unset and print as "//".
        rs.setField("VENDORSTATE", vb::Variant::fromString("AB "));
        rs.setField("VENDORCOUNTRYKEY", vb::Variant::fromString("CA "));
        rs.setField("LOC1GROUP", vb::Variant::fromString("B"));
        rs.setField("LOC1FIELD", vb::Variant::fromString("2"));
        rs.setField("LOC2GROUP", vb::Variant::fromString("C"));
        rs.setField("LOC2FIELD", vb::Variant::fromString("1"));
        // A lookup-table flag of 1 prints as "Yes".
        rs.setField("USELOOKUPTABLE", vb::Variant::fromInteger(1));
        rs.Update();
    }
    open(bm);
    testsupport::click(w->cmdDataSheet);
    ASSERT_TRUE(w->reportFinished());
    ASSERT_EQ(w->VSPrinter->PageCount(), 1);
    const printer::Page& p = page(1);
    ASSERT_NE(p.findText("Job Profile Data Sheet"), nullptr);
    EXPECT_EQ(p.findText("Job Profile Data Sheet")->y(), 1000);
    const printer::DrawOp* first = p.findText("Job Site:");
    ASSERT_NE(first, nullptr);
    // Each line's text stands inside its own 250-twip band from y 2000 down.
    EXPECT_TRUE(inBand(first->rect.top(), 2000));
    // The camp costs line is the 38th, so its band starts at 2000 + 37 * 250 = 11250.
    EXPECT_TRUE(
        inBand(p.findText("Camp Costs Network Activity Code:")->rect.top(), 2000 + 37 * 250));

    const std::pair<const char*, const char*> lines[] = {
        {"Job Site:", "NORTH"},
        {"Company Number:", "7"},
        {"Job Number:", "100"},
        {"Contract Number:", "K-1"},
        {"RUV Vendor Number:", "RUV-9"},
        {"Client State/Zip/Country Key:", "//"},
        {"Vendor State/Zip/Country Key:", "AB//CA"},
        {"Use Look Up Table?:", "Yes"},
        {"Cost Object Location CC Group:", "B"},
        {"Cost Object Location CC Field:", "2"},
        {"Network Activity Code Location CC Group:", "C"},
        {"Network Activity Code Location CC Field:", "1"},
    };
    for (const auto& [caption, value] : lines)
        EXPECT_EQ(valueBeside(p, QString::fromLatin1(caption)), QString::fromLatin1(value))
            << caption;
    // Neither the ESN column nor the bonus codes are on the sheet.
    EXPECT_EQ(p.findText("ESN Column:"), nullptr);
    // Joining every text catches "Bonus" even inside a longer caption.
    EXPECT_FALSE(p.texts().join("|").contains("Bonus"));
}

TEST_F(ProfileReport, AllDataSheetsRunInJobSiteCompanyJobOrderOnePerPage)
{
    // The profiles are added out of order. Sorting by the second argument (0, 3, 3, 5) and then by
    // the third (1 before 2) gives K-NONE, K-NORTH1, K-NORTH2, K-SOUTH.
    f.addProfile(1, 5, 1, "     100", "K-SOUTH");
    f.addProfile(2, 3, 2, "     100", "K-NORTH2");
    f.addProfile(3, 3, 1, "     200", "K-NORTH1");
    f.addProfile(4, 0, 1, "     100", "K-NONE");
    open(" ");
    testsupport::click(w->cmdPrintAll);
    ASSERT_TRUE(w->reportFinished());
    ASSERT_EQ(w->VSPrinter->PageCount(), 4);
    const char* order[] = {"K-NONE", "K-NORTH1", "K-NORTH2", "K-SOUTH"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(valueBeside(page(i + 1), "Contract Number:"), QString::fromLatin1(order[i])) << i;
    // The profile whose second argument is 0 has no job site and prints "<None>".
    EXPECT_EQ(valueBeside(page(1), "Job Site:"), QStringLiteral("<None>"));
}

TEST_F(ProfileReport, MessagesInsteadOfAReport)
{
    open(" ");
    // Each expected message is queued before the click that raises it.
    prompts.expectMessage("No Current Job Profile",
                          "To Print a Data Sheet Move to Target Job Profile, Click on Print.",
                          vb::vbCritical | vb::vbOKOnly);
    testsupport::click(w->cmdDataSheet);
    prompts.expectMessage("Table is Empty", "No Job Profile Information to Print. Table is Empty.",
                          vb::vbCritical | vb::vbOKOnly);
    testsupport::click(w->cmdPrintAll);
    // Neither click started a report, so the window stays idle with no pages.
    EXPECT_EQ(w->reportState(), ReportWindow::State::Idle);
    EXPECT_EQ(w->VSPrinter->PageCount(), 0);

    // The list of an empty table: one page, the headings and "No Items Found".
    testsupport::click(w->cmdPrintReport);
    // Unlike the data sheets, the list still prints one page when the table is empty.
    ASSERT_EQ(w->VSPrinter->PageCount(), 1);
    const printer::Page& p = page(1);
    ASSERT_NE(p.findText("No Items Found"), nullptr);
    ASSERT_NE(p.findText("RUV Vendor #"), nullptr);
    const double columnLeft = w->VSPrinter->MarginLeft() + 600;
    EXPECT_GE(p.findText("Job Site")->rect.left(), columnLeft);
    EXPECT_LT(p.findText("Job Site")->rect.right(), columnLeft + 2000);
    EXPECT_GT(p.findText("No Items Found")->rect.left(), columnLeft);
    // The message's top lies one line below a band that starts 40 twips above the heading's top.
    // For a heading top of 3000, the message top must be from 3210 up to, but not including, 3460.
    EXPECT_TRUE(inBand(p.findText("No Items Found")->rect.top() - 250,
                       p.findText("Job Site")->rect.top() - 40));
}

TEST_F(ProfileReport, TheListBreaksItsPageOnceARowHasReachedY14000)
{
    // Sixty rows are more than one page holds, so the list must break at least once.
    const int n = 60;
    // Each profile gets company i and a contract from K01 to K60. Zero-padding makes every
    // contract three characters long, and company order matches contract order.
    for (int i = 1; i <= n; ++i)
        f.addProfile(i, 3, static_cast<qint16>(i), "     100",
                     QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')));
    open(" ");
    testsupport::click(w->cmdPrintReport);
    ASSERT_TRUE(w->reportFinished());
    ASSERT_GE(w->VSPrinter->PageCount(), 2);

    int expected = 1;
    for (int pg = 1; pg <= w->VSPrinter->PageCount(); ++pg) {
        const printer::Page& p = page(pg);
        ASSERT_NE(p.findText("Company #"), nullptr) << pg; // headings on every page
        std::vector<double> ys;
        // The rows are picked out as three-character texts starting with K, in drawing order.
        for (const printer::DrawOp& op : p.ops)
            if (op.kind != printer::DrawOp::Rectangle && op.text.startsWith("K") &&
                op.text.size() == 3) {
                // expected carries over from page to page, so a row that is repeated or skipped at
                // a break fails here.
                EXPECT_EQ(op.text, QStringLiteral("K%1").arg(expected++, 2, 10, QLatin1Char('0')));
                ys.push_back(op.rect.top());
            }
        ASSERT_FALSE(ys.empty());
        // Rows go on while y (the next row's top) is below 14000.
        for (size_t i = 0; i + 1 < ys.size(); ++i)
            EXPECT_LT(ys[i] + 250, frmQOXJP03::kListPageEnd) << pg;
        // On every page but the last, the last row's bottom has reached kListPageEnd. With 14000,
        // a row at top 13750 ends the page, while a row at 13500 lets another row follow.
        if (pg < w->VSPrinter->PageCount()) {
            EXPECT_GE(ys.back() + 250, frmQOXJP03::kListPageEnd) << pg;
        }
    }
    // All sixty rows were drawn exactly once.
    EXPECT_EQ(expected, n + 1);
    // The list prints in portrait.
    EXPECT_EQ(page(1).orientation, printer::Printer::orPortrait);
}

} // namespace
