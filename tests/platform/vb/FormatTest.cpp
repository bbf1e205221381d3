/*
 * Table-driven checks of Format with digit patterns on Double, Single, Currency, string, Null,
 * Empty and Boolean values, followed by date patterns, the general text for an empty pattern, and
 * Round. Each FormatCase is one value, pattern and expected text, run by the parameterised
 * DigitPatterns test, with PrintTo naming the value and pattern of a failing case.
 */
#include "platform/vb/Format.h"

#include "platform/vb/DateTime.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

struct FormatCase
{
    Variant value;
    const char* pattern;
    const char* expected;
};

// gtest calls this to print a failing parameter.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.value << " with \"" << c.pattern << "\"";
}

class DigitPatterns : public ::testing::TestWithParam<FormatCase>
{
};

} // namespace

// Currency values in the tables are built from raw units of one ten-thousandth, so raw 26750 is
// 2.675 and raw −5 is −0.0005.
TEST_P(DigitPatterns, Format)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
}

// '#' shows a digit only when it is needed, '0' shows one always, ',' groups thousands, and the
// pattern's count of decimals is exact. Integer digits beyond the pattern still all show, as
// 123456 with ## does, and a carry can lengthen the result, so 999.999 becomes 1,000.00.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DigitPatterns,
    ::testing::Values(
        // only the digits the value needs, exactly the pattern's decimals
        FormatCase{0.5, "##.000", ".500"}, FormatCase{0.0, "#########.00", ".00"},
        FormatCase{0, "#", ""}, FormatCase{0, "0", "0"}, FormatCase{12.5, "#########.00", "12.50"},
        FormatCase{1234.5, "#,###.00", "1,234.50"},
        FormatCase{1234567.891, "###,###,###.00", "1,234,567.89"},
        FormatCase{999.999, "#,###.00", "1,000.00"}, FormatCase{123456, "##", "123456"},
        FormatCase{0.5, "###.00", ".50"}, FormatCase{5, "0.00", "5.00"},
        FormatCase{5, "000", "005"}, FormatCase{5, "0,000", "0,005"},
        FormatCase{1.5, "#.##", "1.5"}, FormatCase{1, "#.##", "1."},
        FormatCase{1.25, "#.0#", "1.25"}, FormatCase{1.2, "#.0#", "1.2"},
        FormatCase{5.5, ".00", "5.50"}, FormatCase{12.3456, "####.000", "12.346"},
        FormatCase{7, "$#,##0.00", "$7.00"},
        // negatives: "-" in front; a value that rounds to zero loses it
        FormatCase{-1234.5, "#,###.00", "-1,234.50"}, FormatCase{-0.5, "#.00", "-.50"},
        FormatCase{-0.001, "#.00", ".00"}, FormatCase{-7, "$#", "-$7"},
        // exact halves go away from zero, decided on the value's shortest text
        FormatCase{0.125, "#########.00", ".13"}, FormatCase{-0.125, "#.00", "-.13"},
        FormatCase{2.675, "#.00", "2.68"}, FormatCase{2.675f, "#.00", "2.68"},
        FormatCase{1.005, "#.00", "1.01"}, FormatCase{1.005f, "#.00", "1.01"},
        FormatCase{0.0005f, "#.000", ".001"}, FormatCase{2.5, "#", "3"},
        FormatCase{-2.5, "#", "-3"}, FormatCase{2.6749, "#.00", "2.67"},
        FormatCase{0.3f, "##.000", ".300"},
        FormatCase{Variant(Currency::fromRaw(26750)), "#.00", "2.68"},
        FormatCase{Variant(Currency::fromRaw(-5)), "#.000", "-.001"},
        // other value kinds
        FormatCase{Variant("12.5"), "#.00", "12.50"}, FormatCase{Variant("abc"), "#.00", "abc"},
        FormatCase{Variant::Null(), "#.00", ""}, FormatCase{Variant(), "0.00", "0.00"},
        FormatCase{true, "#", "-1"}, FormatCase{1e20, "#", "100000000000000000000"}));

// One rounding for a Single: a half shown at the first dropped digit of its shortest
// text goes away from zero; every other Single is rounded from its binary value, so the
// Single nearest 1,234,567.89 (1,234,567.875, shortest text 1234567.9) gives .88.
// A Double keeps its own rule: its shortest text, halves away from zero.
INSTANTIATE_TEST_SUITE_P(
    SinglesAndDoubles, DigitPatterns,
    ::testing::Values(
        FormatCase{1.005f, "0.00", "1.01"}, FormatCase{2.675f, "0.00", "2.68"},
        FormatCase{-2.675f, "0.00", "-2.68"}, FormatCase{0.015f, "0.00", "0.02"},
        FormatCase{-1.005f, "0.00", "-1.01"}, FormatCase{-1.005f, "#,##0.00", "-1.01"},
        FormatCase{1234567.875f, "0.00", "1234567.88"},
        FormatCase{1234567.875f, "#,##0.00", "1,234,567.88"},
        FormatCase{-1234567.875f, "#,##0.00", "-1,234,567.88"},
        FormatCase{600000.1875f, "0.00", "600000.19"},
        FormatCase{600000.1875f, "#,##0.00", "600,000.19"},
        FormatCase{16777215.0f, "0.00", "16777215.00"},
        FormatCase{16777215.0f, "#,##0.00", "16,777,215.00"}, FormatCase{0.125f, "0.00", "0.13"},
        FormatCase{0.125f, "#,##0.00", "0.13"}, FormatCase{1234567.875f, "0.0", "1234567.9"},
        FormatCase{1234567.875f, "0", "1234568"}, FormatCase{0.3f, "0.00000000", "0.30000001"},
        FormatCase{1.005, "0.00", "1.01"}, FormatCase{2.675, "0.00", "2.68"},
        FormatCase{-2.675, "0.00", "-2.68"}, FormatCase{0.015, "0.00", "0.02"},
        FormatCase{-1.005, "#,##0.00", "-1.01"},
        FormatCase{1234567.875, "#,##0.00", "1,234,567.88"},
        FormatCase{600000.1875, "#,##0.00", "600,000.19"},
        FormatCase{16777215.0, "0.00", "16777215.00"}, FormatCase{0.125, "0.00", "0.13"},
        FormatCase{1234567.89, "#,##0.00", "1,234,567.89"},
        // the Single 1.005 widened by hand: a Double just below the half
        FormatCase{static_cast<double>(1.005f), "0.00", "1.00"}));

// With no pattern, a number gives its shortest text and a date value gives its short date.
TEST(Format, EmptyPatternGivesTheGeneralText)
{
    EXPECT_EQ(Format(0.5), "0.5");
    EXPECT_EQ(Format(Variant::fromDate(DateSerial(2024, 1, 5))), "01/05/2024");
}

// In these patterns m means minutes after h and months otherwise, n always means minutes, and hh
// without AM/PM gives 24-hour time. The AM/PM marker keeps the letter case of the pattern.
TEST(Format, DatePatterns)
{
    const Variant d = Variant::fromDate(DateSerial(2024, 3, 2) + TimeSerial(14, 5, 9));
    EXPECT_EQ(Format(d, "mm/dd/yyyy"), "03/02/2024");
    EXPECT_EQ(Format(d, "m/d/yy"), "3/2/24");
    EXPECT_EQ(Format(d, "yyyymmdd"), "20240302");
    EXPECT_EQ(Format(d, "h:mm AM/PM"), "2:05 PM");
    EXPECT_EQ(Format(d, "hh:mm:ss"), "14:05:09");
    EXPECT_EQ(Format(d, "hh:nn am/pm"), "02:05 pm");
    EXPECT_EQ(Format(d, "dddd, mmmm d"), "Saturday, March 2");
    EXPECT_EQ(Format(d, "ddd mmm"), "Sat Mar");
    // Serial 0 has a zero fraction, which is midnight, shown as 12 AM.
    EXPECT_EQ(Format(Variant::fromDate(0.0), "h:mm AM/PM"), "12:00 AM");
    // A string value is read as a date before the pattern applies.
    EXPECT_EQ(Format("1/5/2024", "yyyy-mm-dd"), "2024-01-05");
}

TEST(Round, HalfToEvenOnTheShortestText)
{
    struct Case
    {
        double value;
        int decimals;
        double expected;
    };
    // Halves go to the even neighbour, judged on the shortest text: 2.625 gives 2.62 but 0.375
    // gives 0.38. The text of 2.675 is 2.675, so it gives 2.68 even though its binary value is
    // lower, and 99.995 carries to 100.
    const Case doubles[] = {
        {2.625, 2, 2.62}, {0.375, 2, 0.38},   {2.675, 2, 2.68},    {2.665, 2, 2.66},
        {1.005, 2, 1.0},  {-2.625, 2, -2.62}, {-0.375, 2, -0.38},  {2.5, 0, 2},
        {3.5, 0, 4},      {-2.5, 0, -2},      {0.0, 2, 0},         {2.6251, 2, 2.63},
        {1.23, 5, 1.23},  {99.995, 2, 100.0}, {0.1 + 0.2, 2, 0.3},
    };
    for (const auto& c : doubles)
        EXPECT_EQ(Round(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;

    struct SingleCase
    {
        float value;
        int decimals;
        float expected;
    };
    // Singles follow the same rule on their own shortest text, so both 1.125f and 1.115f give
    // 1.12.
    const SingleCase singles[] = {
        {2.625f, 2, 2.62f}, {2.675f, 2, 2.68f}, {0.375f, 2, 0.38f}, {-2.625f, 2, -2.62f},
        {1.115f, 2, 1.12f}, {1.125f, 2, 1.12f}, {0.0f, 2, 0.0f},    {12.345f, 2, 12.34f},
    };
    for (const auto& c : singles)
        EXPECT_EQ(Round(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;

    EXPECT_EQ(Round(Variant(2.675f), 2).type(), VarType::Single);
    // Currency raw 26250 (2.625) rounds to 26200 and raw −26350 to −26400, again with halves going
    // to even.
    EXPECT_EQ(Round(Variant(Currency::fromRaw(26250)), 2).currencyValue().raw(), 26200);
    EXPECT_EQ(Round(Variant(Currency::fromRaw(-26350)), 2).currencyValue().raw(), -26400);
    EXPECT_TRUE(Round(Variant::Null(), 2).isNull());
    EXPECT_EQ(Round(7, 2), 7);
    // Negative decimals are rejected.
    EXPECT_THROW(Round(1.5, -1), RuntimeError);
}
