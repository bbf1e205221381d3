// The lump-sum items' rules without a window: the amount typed, the end of the
// job's week, the copies of an item over days (whole or not at all), the job
// site chosen and the setting that remembers it.

#include "lumpsums/LumpSumItems.h"

#include "support/db/TestDatabases.h"

#include <gtest/gtest.h>
#include <optional>

using namespace lumpsums;

// Readable texts in failure messages.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// Prints each item on its own indented line, so a mismatch between lists shows item by item.
[[maybe_unused]] static void PrintTo(const QStringList& l, std::ostream* os)
{
    for (const QString& s : l)
        *os << "\n  \"" << s.toStdString() << '"';
}

namespace {

// Takes month, day, year in the order the test dates are written and builds the QDate, which wants
// the year first.
QDate mdy(int m, int d, int y)
{
    return QDate(y, m, d);
}

TEST(LumpSumAmount, EntryTexts)
{
    struct Case
    {
        const char* text;
        std::optional<float> amount;
    };
    // Only plain decimal text with an optional sign, commas and surrounding blanks parses.
    // Letters, exponents, a hex prefix, date text, blank text and values too large for a float
    // give nothing. Results are rounded to float, so 999999.99 becomes 1000000.
    const Case cases[] = {
        {"", std::nullopt},
        {"            ", std::nullopt}, // Add starts the field with twelve blanks
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1e5", std::nullopt},
        {"&H10", std::nullopt},
        {"1/2/2024", std::nullopt},
        {"1,234,567.89", 1234567.875f}, // the nearest single-precision number
        {"999999.99", 1000000.0f},
        {"  42.5 ", 42.5f},
        {"-12.50", -12.5f},
        {"0", 0.0f},
        {"999999999999999999999999999999999999999999", std::nullopt}, // beyond a Single
    };
    for (const Case& c : cases)
        EXPECT_EQ(amountOf(QString::fromLatin1(c.text)), c.amount) << c.text;
}

TEST(LumpSumAmount, ChangeShowsTheStoredValueAndStoresItAgain)
{
    // The text shortens 1234567.875 to 1234567.9 and shows whole values without a decimal point.
    EXPECT_EQ(amountEntryText(1234567.875f), "1234567.9");
    EXPECT_EQ(amountEntryText(1000000.0f), "1000000");
    EXPECT_EQ(amountEntryText(0.5f), "0.5");
    EXPECT_EQ(amountEntryText(0.0f), "0");
    // Parsing the shown text must give back the same float, even for 0.1, 19.99 and 3.4e10. Since
    // amountOf refuses exponents, 3.4e10 must be shown in plain digits.
    for (float v : {1234567.875f, 0.1f, 19.99f, -250.75f, 3.4e10f})
        EXPECT_EQ(amountOf(amountEntryText(v)), v) << amountEntryText(v).toStdString();
}

TEST(LumpSumWeek, EndOfTheWeekByCode)
{
    struct Case
    {
        QDate start;
        int code;
        QDate end;
    };
    // Code 0 ends the week on Friday, 1 on Saturday and 2 on Sunday, counting from the start day:
    // Thursday 5/9 gives Friday 5/10, and Saturday 5/11 with code 0 runs to Friday 5/17.
    const Case cases[] = {
        {mdy(5, 9, 2024), 0, mdy(5, 10, 2024)},  // Thursday to Friday
        {mdy(5, 11, 2024), 0, mdy(5, 17, 2024)}, // Saturday to the next Friday
        {mdy(5, 9, 2024), 1, mdy(5, 11, 2024)},  // to Saturday
        {mdy(5, 9, 2024), 2, mdy(5, 12, 2024)},  // to Sunday
        {mdy(5, 12, 2024), 2, mdy(5, 12, 2024)}, // a Sunday is its own week's end
        {mdy(12, 30, 2024), 2, mdy(1, 5, 2025)}, // over the year's end
        {mdy(5, 9, 2024), 3, mdy(5, 9, 2024)},   // other codes: the starting day
        {mdy(5, 9, 2024), -1, mdy(5, 9, 2024)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cloneEndDay(c.start, c.code), c.end)
            << c.start.toString().toStdString() << " " << c.code;

    // The callback runs once per day stepped: Saturday 5/11 to Friday 5/17 is six steps, so the
    // start day is not counted.
    int steps = 0;
    cloneEndDay(mdy(5, 11, 2024), 0, [&] { ++steps; });
    EXPECT_EQ(steps, 6);
}

TEST(LumpSumWeek, CodeHandedToTheClone)
{
    EXPECT_EQ(weekEndCode(std::nullopt), 2); // the job is not found
    EXPECT_EQ(weekEndCode(qint16(0)), 0);
    EXPECT_EQ(weekEndCode(qint16(1)), 1);
    // A code of 5 becomes 2, the same as a job that is not found.
    EXPECT_EQ(weekEndCode(qint16(5)), 2);
    EXPECT_EQ(weekEndCode(qint16(-1)), -1); // handed on as it is
}

// Blank-padded codes, an empty code and an amount that needs the float's full precision show
// whether the copies store text and the Single exactly.
LumpSumItem sampleItem()
{
    LumpSumItem i;
    i.pathTag = 3;
    i.company = 1;
    i.job = "  100";
    i.invoice = "LS-7";
    i.description = "Crane rental";
    i.codeA = "   010";
    i.codeB = "";
    i.codeC = "C1";
    i.amount = 1234567.875f;
    i.unit = "EA";
    i.date = "05/08/2024";
    i.sortDate = "20240508";
    i.serviceCode = "SM-1";
    return i;
}

// The column order read back; texts() keeps it, and AMOUNT sits at index 8.
const QStringList kFields = {"PATHTAG",   "CONO",      "JOBNO",     "INVNO",  "Desc",
                             "COSTCODEA", "COSTCODEB", "COSTCODEC", "AMOUNT", "UOM",
                             "FDATE",     "LDATE",     "LCODE"};

// Renders each column with CStr, and <null> for Null, so an empty string and a missing value
// differ.
QStringList texts(const testdb::Row& r)
{
    QStringList out;
    for (const vb::Variant& v : r)
        out << (v.isNull() ? QStringLiteral("<null>") : vb::CStr(v));
    return out;
}

class LumpSumClone : public ::testing::Test
{
protected:
    testdb::TempFolder dir;
};

TEST_F(LumpSumClone, OneItemPerDayWithItsDates)
{
    const QString path = dir.create("ZULQOX.MDB", {"LUMPSUM"});
    testdb::OpenDb db(path);
    dao::Recordset rs = db.table("LUMPSUM");
    QStringList shown;
    // 5/9 to 5/13 inclusive makes five copies, and the callback receives each day's date text in
    // order. Every copy keeps the item's fields but takes that day as FDATE and as YYYYMMDD in
    // LDATE.
    const CloneResult r = cloneItem(db.workspace(), rs, sampleItem(), mdy(5, 9, 2024),
                                    mdy(5, 13, 2024), [&](const QString& day) { shown << day; });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.written, 5);
    EXPECT_EQ(shown,
              QStringList({"05/09/2024", "05/10/2024", "05/11/2024", "05/12/2024", "05/13/2024"}));
    // Closes the cloning recordset before the rows are read back through readRows.
    rs.Close();

    const auto rows = testdb::readRows(path, "LUMPSUM", kFields, "LUMPSUM");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(texts(rows[0]),
              QStringList({"3", "1", "  100", "LS-7", "Crane rental", "   010", "", "C1", "1234568",
                           "EA", "05/09/2024", "20240509", "SM-1"}));
    // CStr rounds the amount to 1234568 in the texts above, and reading it as Single shows the
    // stored value is exact.
    EXPECT_EQ(vb::CSng(rows[0][8]), 1234567.875f);
    EXPECT_EQ(texts(rows[4])[10], "05/13/2024");
    EXPECT_EQ(texts(rows[4])[11], "20240513");
}

TEST_F(LumpSumClone, AFailureHalfWayLeavesNothingWritten)
{
    // A table that refuses a second item on one day: the fourth day is taken.
    const QString path = dir.createFromText("ZULQOX.MDB", R"(
table LUMPSUM
  field PATHTAG Integer
  field CONO Integer
  field JOBNO Text 8 zerolength
  field INVNO Text 16 zerolength
  field Desc Text 35 zerolength
  field COSTCODEA Text 15 zerolength
  field COSTCODEB Text 15 zerolength
  field COSTCODEC Text 15 zerolength
  field AMOUNT Single
  field UOM Text 2 zerolength
  field FDATE Text 10 zerolength
  field LDATE Text 8 zerolength
  field LCODE Text 10 zerolength
  index ONEADAY unique : LDATE
)");
    // The seeded row takes 20240512, so the fourth copy breaks the unique index. The three copies
    // before it are undone too: written is 0 and only the seeded row remains.
    testdb::addRows(
        path, "LUMPSUM", {"INVNO", "LDATE"},
        {{vb::Variant(QStringLiteral("OTHER")), vb::Variant(QStringLiteral("20240512"))}});
    testdb::OpenDb db(path);
    dao::Recordset rs = db.table("LUMPSUM");
    const CloneResult r =
        cloneItem(db.workspace(), rs, sampleItem(), mdy(5, 9, 2024), mdy(5, 13, 2024));
    // The failure carries the engine's error number and a description.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, 3022);
    EXPECT_FALSE(r.description.isEmpty());
    EXPECT_EQ(r.written, 0);
    rs.Close();
    EXPECT_EQ(testdb::countRows(path, "LUMPSUM"), 1);
}

TEST_F(LumpSumClone, SameStartAndEndIsOneItem)
{
    const QString path = dir.create("ZULQOX.MDB", {"LUMPSUM"});
    testdb::OpenDb db(path);
    dao::Recordset rs = db.table("LUMPSUM");
    // One day makes one item, and cloning the same day again adds another without checking for
    // items already there.
    EXPECT_EQ(cloneItem(db.workspace(), rs, sampleItem(), mdy(5, 9, 2024), mdy(5, 9, 2024)).written,
              1);
    EXPECT_EQ(cloneItem(db.workspace(), rs, sampleItem(), mdy(5, 9, 2024), mdy(5, 9, 2024)).written,
              1);
    rs.Close();
    EXPECT_EQ(testdb::countRows(path, "LUMPSUM"), 2); // a second clone of a day adds again
}

TEST(LumpSumJobSite, Refusals)
{
    struct Case
    {
        JobSite site;
        const char* refusal;
    };
    // An empty refusal accepts the site. The folder must be non-blank, and the name is trimmed in
    // the message. The tag must lie in 1 to 32767, so 0, negatives and 32768 or above all get the
    // same text.
    const Case cases[] = {
        {{3, "NORTH", "C:\\SITES\\NORTH"}, ""},
        {{3, "NORTH", "   "}, "No Location Given for Job Site: NORTH"},
        {{3, "NORTH  ", ""}, "No Location Given for Job Site: NORTH"},
        {{32767, "NORTH", "C:\\SITES\\NORTH"}, ""},
        {{1, "NORTH", "C:\\SITES\\NORTH"}, ""},
        // One text for a tag the 16-bit PATHTAG cannot keep, as every window gives it.
        {{32768, "FAR ", "C:\\FAR"},
         "The Tag of the Job Site FAR is Out of Range (1 to 32767); it Cannot be Stored."},
        {{40000, "FAR", "C:\\FAR"},
         "The Tag of the Job Site FAR is Out of Range (1 to 32767); it Cannot be Stored."},
        {{0, "NONE", "C:\\NONE"},
         "The Tag of the Job Site NONE is Out of Range (1 to 32767); it Cannot be Stored."},
        {{-1, "NONE", "C:\\NONE"},
         "The Tag of the Job Site NONE is Out of Range (1 to 32767); it Cannot be Stored."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jobSiteRefusal(c.site), QString::fromLatin1(c.refusal));
}

TEST(LumpSumJobSite, FoundByTagAndRemembered)
{
    testdb::TempFolder dir;
    const QString paths = dir.create("DBPATHS.MDB", {"DBPATHS"});
    // NORTH has a blank-padded folder at tag 4, and SOUTH has a Null folder at tag 9.
    testdb::addRows(paths, "DBPATHS", {"PATHNAME", "PathText", "DBTAG"},
                    {{vb::Variant(QStringLiteral("NORTH")), vb::Variant(QStringLiteral(" C:\\N ")),
                      testdb::Lng(4)},
                     {vb::Variant(QStringLiteral("SOUTH")), testdb::Null(), testdb::Lng(9)}});
    {
        testdb::OpenDb db(paths);
        dao::Recordset rs = db.table("DBPATHS");
        // Looks up by DBTAG on the open recordset, trims the folder, turns Null into empty text
        // and returns nothing for an unknown tag; one recordset serves several lookups.
        const auto north = findJobSite(rs, 4);
        ASSERT_TRUE(north);
        EXPECT_EQ(north->name, "NORTH");
        EXPECT_EQ(north->folder, "C:\\N");
        const auto south = findJobSite(rs, 9);
        ASSERT_TRUE(south);
        EXPECT_EQ(south->folder, "");
        EXPECT_FALSE(findJobSite(rs, 5));
        rs.Close();
    }

    const QString qox = dir.create("ZULQOX.MDB", {"QOXSETTINGS"});
    {
        testdb::OpenDb db(qox);
        dao::Recordset rs = db.table("QOXSETTINGS");
        // Two saves leave one settings row holding the last tag: the first save creates the row
        // and the second writes over it.
        saveJobSiteTag(rs, 4);
        saveJobSiteTag(rs, 9);
        rs.Close();
    }
    const auto rows = testdb::readRows(qox, "QOXSETTINGS", {"PATHTAG"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(vb::CInt(rows[0][0]), 9);
}

} // namespace
