// The lump-sum window's decisions without its window: the job site and pair,
// the checks of the boxes, and Edit, Delete and Update with the engine's
// errors, on the lump-sum folder and the scripted prompter.

#include "lumpsums/LumpSumRules.h"

#include "LumpSumsFixture.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace lumpsums;
using lumpsumtest::kDataFolder;
using lumpsumtest::kJob100;
using lumpsumtest::LumpSumFolder;
using testsupport::ScriptedPrompter;

namespace {

class LumpSumRulesTest : public ::testing::Test
{
protected:
    // Opened as the window opens: the databases, then the job site last left.
    void open()
    {
        rules.open(kDataFolder);
        rules.openStoredJobSite();
        rules.readGroups();
    }

    // The bookmark of the first item of the pair.
    QString firstItem()
    {
        dao::Recordset& rs = rules.items();
        rs.MoveFirst();
        return rs.Bookmark();
    }

    LumpSumFolder folder;
    ScriptedPrompter prompter;
    LumpSumRules rules;
};

TEST_F(LumpSumRulesTest, OpensOnTheJobSiteLastLeftWithItsPairAndGroups)
{
    open();
    EXPECT_EQ(rules.siteCaption(), "NORTH");
    EXPECT_EQ(rules.folder(), "C:\\SITE1");
    EXPECT_EQ(rules.company(), 1);
    EXPECT_EQ(rules.job(), kJob100);
    EXPECT_EQ(rules.weekEndCode(), 0);
    EXPECT_EQ(rules.group(0).name, "Phase");
    EXPECT_EQ(rules.group(0).size, 6);
    EXPECT_EQ(rules.group(1).type, "C");
}

TEST_F(LumpSumRulesTest, TheBoxesChecks)
{
    struct Case
    {
        const char* text;
        bool amount; // accepted as an amount
        bool date;   // accepted as a date
    };
    const Case cases[] = {
        {"12", true, false},          {"1,234.50", true, false}, {"-3", true, false},
        {"", false, false},           {"   ", false, false},     {"abc", false, false},
        {"1e3", false, false},        {"&H10", false, false},    {"05/06/2024", false, true},
        {"13/45/2024", false, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(LumpSumRules::amountFault(text).isEmpty(), c.amount) << c.text;
        EXPECT_EQ(LumpSumRules::dateFault(text).isEmpty(), c.date) << c.text;
    }
    EXPECT_EQ(LumpSumRules::amountFault(QString()), "Invalid Amount");
    EXPECT_EQ(LumpSumRules::dateFault(QStringLiteral("x")), "Invalid Date");
    EXPECT_EQ(LumpSumRules::invoiceText(QStringLiteral("  inv7  ")), "INV7");
    EXPECT_EQ(LumpSumRules::upperText(QStringLiteral("ea")), "EA");
}

TEST_F(LumpSumRulesTest, ACostCodeIsFormattedToItsGroupAndLookedUp)
{
    open();
    const CodeCheck phase = rules.checkCostCode(0, QStringLiteral("10"));
    EXPECT_EQ(phase.text, "    10");
    EXPECT_EQ(phase.fault, "");
    const CodeCheck missing = rules.checkCostCode(0, QStringLiteral("11"));
    EXPECT_EQ(missing.text, "    11");
    EXPECT_EQ(missing.fault, "Cannot Find Phase: 11");
    EXPECT_EQ(rules.checkCostCode(1, QStringLiteral("N2")).fault, "Cannot Find Area: N2");
    EXPECT_EQ(rules.checkCostCode(1, QStringLiteral("n1")).fault, ""); // as the index compares
}

// A search's answer fills the box; a code gone since the search leaves the
// last choice there without a word.
TEST_F(LumpSumRulesTest, ACodeChosenInTheSearchOrTheLastChoice)
{
    open();
    const QString bookmark = lumpsumtest::bookmarkOf(folder.main1, QStringLiteral("CCALIST"));
    EXPECT_EQ(rules.chosenCode(0, QStringLiteral(" ")), "");
    EXPECT_EQ(rules.chosenCode(0, bookmark), "    10");
    EXPECT_EQ(rules.chosenCode(0, QStringLiteral(" ")), "    10");
    {
        testdb::OpenDb db(folder.main1);
        dao::Recordset rs = db.table(QStringLiteral("CCALIST"));
        rs.MoveFirst();
        rs.Delete();
        rs.Close();
    }
    EXPECT_EQ(rules.chosenCode(0, bookmark), "    10");
    EXPECT_TRUE(prompter.messages().empty());
}

// The list shows the stored single-precision amount by the one rounding of a Single,
// the same text the invoice bills (LumpSumLinesTest): not the shortest text's, not a
// Double's.
TEST_F(LumpSumRulesTest, TheListCellIsTheStoredAmountInCents)
{
    folder.addItems(kJob100, {{"A", "Crane", 1234567.89, ""}, // stored as 1,234,567.875
                              {"B", "Fence", 600000.19, ""},  // stored as 600,000.1875
                              {"C", "Sign", 1.005, ""},       // shortest text 1.005
                              {"D", "Credit", -2.675, ""}});
    open();
    QStringList cells;
    dao::Recordset& rs = rules.items();
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        cells << LumpSumRules::rowOf(rs)[5];
    EXPECT_EQ(cells, QStringList({"1,234,567.88 ", "600,000.19 ", "1.01 ", "-2.68 "}));
}

TEST_F(LumpSumRulesTest, UpdateAddsAndEditReadsTheBoxesBack)
{
    open();
    LumpSumBoxes in{QStringLiteral(" inv9 "), QStringLiteral("Crane"),  QStringLiteral("    10"),
                    QStringLiteral("  N1"),   QStringLiteral(""),       QStringLiteral("1,234.5"),
                    QStringLiteral("hr"),     QStringLiteral("5/6/24"), QStringLiteral("s1")};
    QString written;
    ASSERT_TRUE(rules.update(true, QString(), in, written));
    EXPECT_EQ(rules.defaultUnit(), "HR");

    LumpSumBoxes out;
    ASSERT_TRUE(rules.loadItem(written, out));
    EXPECT_EQ(out.invoice, "INV9");
    EXPECT_EQ(out.amount, "1234.5");
    EXPECT_EQ(out.unit, "HR");
    EXPECT_EQ(out.date, "05/06/2024");
    EXPECT_EQ(out.serviceCode, "s1");
    const auto rows = testdb::readRows(folder.qox, "LUMPSUM", {"PATHTAG", "CONO", "LDATE"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(vb::CInt(rows[0][0]), 1);
    EXPECT_EQ(vb::CStr(rows[0][2]), "20240506");
}

// The browse engine's rule: an item gone meanwhile says nothing; every other
// error is shown with the engine's number and description.
TEST_F(LumpSumRulesTest, EditAndDeleteOfAnItemGoneSayNothing)
{
    folder.addItems(kJob100, {{"INV1", "Crane", 10, "05/06/2024"}});
    open();
    const QString bookmark = firstItem();
    {
        testdb::OpenDb other(folder.qox, QStringLiteral("wksOTHER"));
        dao::Recordset rs = other.table(QStringLiteral("LUMPSUM"));
        rs.MoveFirst();
        rs.Delete();
        rs.Close();
    }
    LumpSumBoxes boxes;
    EXPECT_FALSE(rules.loadItem(bookmark, boxes));
    QString neighbour;
    EXPECT_EQ(rules.deleteItem(bookmark, neighbour), DeleteOutcome::Failed);
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(LumpSumRulesTest, ADeleteTheEngineRefusesIsShownWithItsNumber)
{
    folder.addItems(kJob100, {{"INV1", "Crane", 10, "05/06/2024"}});
    open();
    const QString bookmark = firstItem();

    // Another writer holds the database's write lock.
    auto lock = std::make_unique<lumpsumtest::WriteLock>(folder.qox);

    prompter.expectMessage("Confirm Delete", "OK to Delete Lump Sum Item: INV1 Crane?", -1,
                           vb::vbOK);
    prompter.answer(vb::vbOK); // the error, read below
    QString neighbour;
    EXPECT_EQ(rules.deleteItem(bookmark, neighbour), DeleteOutcome::Failed);
    const auto shown = prompter.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, "Error During Processing");
    EXPECT_TRUE(shown[1].prompt.contains("cmdDelete_Click")) << shown[1].prompt.toStdString();
    EXPECT_TRUE(shown[1].prompt.contains("3218")) << shown[1].prompt.toStdString();
    lock.reset();
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 1);

    // Cancel keeps the item and says nothing more.
    prompter.expectMessage("Confirm Delete", "OK to Delete Lump Sum Item: INV1 Crane?", -1,
                           vb::vbCancel);
    EXPECT_EQ(rules.deleteItem(bookmark, neighbour), DeleteOutcome::Kept);
    prompter.expectMessage("Confirm Delete", "OK to Delete Lump Sum Item: INV1 Crane?", -1,
                           vb::vbOK);
    EXPECT_EQ(rules.deleteItem(bookmark, neighbour), DeleteOutcome::Deleted);
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 0);
}

TEST_F(LumpSumRulesTest, AJobSiteTagAboveTheRangeIsRefusedWithTheRegistersText)
{
    testdb::addRows(folder.paths, QStringLiteral("DBPATHS"), {"PATHNAME", "PathText", "DBTAG"},
                    {{lumpsumtest::T("FAR"), lumpsumtest::T("C:\\SITE2"), testdb::Lng(40000)}});
    open();
    const QString bookmark = lumpsumtest::bookmarkOf(folder.paths, QStringLiteral("DBPATHS"), true);
    prompter.expectMessage(
        "Invalid Job Site",
        "The Tag of the Job Site FAR is Out of Range (1 to 32767); it Cannot be Stored.");
    EXPECT_FALSE(rules.chooseJobSite(bookmark));
    EXPECT_EQ(rules.siteCaption(), "NORTH");
    EXPECT_EQ(rules.pathTag(), 1);
}

} // namespace
