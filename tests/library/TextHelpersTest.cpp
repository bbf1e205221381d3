/*
 * Checks the text helpers against fixed expected outputs. It covers blank tests, right
 * justification, repetition, zero fill and character removal, date parsing and reformatting with a
 * two-digit-year pivot, conversion to year-month-day, date validation and long date text,
 * fixed-width code formatting and mask-driven number formatting. Most tests loop over tables of
 * cases and stream the input into the failure message. Refusals are checked as the blank text the
 * helpers return, except zero fill of Null, which must throw.
 */
#include "library/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// One input text and the exact text the helper must return for it, shared by the date tables.
struct Case
{
    const char* in;
    const char* out;
};

// Turns UTF-8 literals into QString so table entries compare as text; comparing two const char*
// values would compare addresses.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(TextHelpers, BlankMeansNothingLeftAfterTrimming)
{
    EXPECT_TRUE(vqIsBlank(""));
    EXPECT_TRUE(vqIsBlank("    "));
    EXPECT_FALSE(vqIsBlank(" a "));
    EXPECT_FALSE(vqIsBlank("\t")); // only blanks are trimmed
    // The negation of vqIsBlank: a lone space is not "not blank".
    EXPECT_TRUE(vqNotBlank("x"));
    EXPECT_FALSE(vqNotBlank(" "));
}

TEST(TextHelpers, JustifyRepeatFillAndRemove)
{
    // Pads on the left to the width, counting the sign, and never truncates: 12345 in width 3
    // comes back whole, and width 0 gives the bare digits.
    EXPECT_EQ(vqRJustify(-5, 4), "  -5");
    EXPECT_EQ(vqRJustify(12345, 3), "12345");
    EXPECT_EQ(vqRJustify(7, 0), "7");
    // The smallest 16-bit and 32-bit values check that the extremes keep their sign and every
    // digit.
    EXPECT_EQ(vqRJustify(-32768, 8), "  -32768");
    EXPECT_EQ(vqRJustifyLong(123456789, 12), "   123456789");
    EXPECT_EQ(vqRJustifyLong(-2147483647 - 1, 3), "-2147483648");
    EXPECT_EQ(vqRepeat("ab", 3), "ababab");
    // A count of zero or below gives an empty string rather than failing.
    EXPECT_EQ(vqRepeat("ab", 0), "");
    EXPECT_EQ(vqRepeat("ab", -2), "");
    // Zero fill works on the Variant's text: " 42 " is trimmed before padding to 4, 123456 stays
    // whole when longer than the width, and Null throws instead of returning text.
    EXPECT_EQ(vqZeroFill(vb::Variant(42), 5), "00042");
    EXPECT_EQ(vqZeroFill(vb::Variant(" 42 "), 4), "0042");
    EXPECT_EQ(vqZeroFill(vb::Variant(123456), 3), "123456");
    EXPECT_THROW(vqZeroFill(vb::Variant::Null(), 3), vb::RuntimeError);

    // The text is passed by reference, and the result is trimmed as well as stripped of commas;
    // that same result is written back into text.
    QString text = " 1,234 ";
    EXPECT_EQ(vqRemoveChar(text, ","), "1234");
    EXPECT_EQ(text, "1234"); // the caller's text is replaced as well
    EXPECT_EQ(vqRemoveChar(QStringLiteral(" a-b-c "), "-"), "abc");
    // An empty character to remove still trims the text.
    EXPECT_EQ(vqRemoveChar(QStringLiteral(" abc "), ""), "abc");
}

TEST(TextHelpers, FormatDateAcceptsTheTypedForms)
{
    // Accepted: slash, dash or dot separators, even mixed, six or eight bare digits read as MMDDYY
    // or MMDDYYYY, outer blanks and blanks around parts, and extra parts after the year. Two-digit
    // years pivot at 30 by default: 30 gives 2030, 31 gives 1931, 0 gives 2000.
    const Case cases[] = {
        {"1/5/24", "01/05/2024"},      {"1-5-24", "01/05/2024"},     {"1.5.2024", "01/05/2024"},
        {"010524", "01/05/2024"},      {"01052024", "01/05/2024"},   {"1/5-24", "01/05/2024"},
        {"  1/5/24  ", "01/05/2024"},  {"12/31/1999", "12/31/1999"}, {"1/5/30", "01/05/2030"},
        {"1/5/31", "01/05/1931"},      {"1/5/0", "01/05/2000"},      {"1/5/99", "01/05/1999"},
        {"1/5/2024/9", "01/05/2024"},  {"2/29/2024", "02/29/2024"},  {"2/29/00", "02/29/2000"},
        {"4/30/2024", "04/30/2024"},   {"1/31/2024", "01/31/2024"},  {"01/05/2024", "01/05/2024"},
        {" 1 / 5 / 24", "01/05/2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vqFormatDate(q(c.in)), q(c.out)) << c.in;
}

TEST(TextHelpers, FormatDateRefusesWhatIsNoDate)
{
    // Each refusal comes back as a single blank. Covered: impossible days, including 2/29 in 2023
    // and in 1900, a century not divisible by 400. Also months or days out of range, missing
    // parts, three- or five-digit years, year-first order, seven-digit runs, letters anywhere,
    // oversized numbers, blanks inside the year and a negative year.
    const char* refused[] = {
        "2/29/2023", "2/30/2024",  "4/31/2024",    "6/31/2024",    "9/31/2024",  "11/31/2024",
        "13/1/2024", "0/5/2024",   "1/0/2024",     "1/32/2024",    "1/5",        "1/5/124",
        "1//2024",   "/5/2024",    "1/5/",         "1/5/12345",    "2024-01-05", "",
        "   ",       "0105202",    "1052024",      "abc",          "1a/5/2024",  "1/5/2O24",
        "01/05/24x", "ab/cd/efgh", "99999/1/2024", "1/99999/2024", "1/40000/24", "1/5/ 2 4",
        "2/29/1900", "1/5/-1",
    };
    for (const char* in : refused)
        EXPECT_EQ(vqFormatDate(q(in)), " ") << '"' << in << '"';
}

TEST(TextHelpers, FormatDateLengthsAndPivots)
{
    // The second argument picks the form: 6 gives MMDDYY, 8 gives MM/DD/YY, and 10 or 0 gives
    // MM/DD/YYYY.
    EXPECT_EQ(vqFormatDate("1/5/2024", 6), "010524");
    EXPECT_EQ(vqFormatDate("1/5/24", 6), "010524");
    EXPECT_EQ(vqFormatDate("1/5/2024", 8), "01/05/24");
    EXPECT_EQ(vqFormatDate("1/5/2024", 10), "01/05/2024");
    // The third argument is the pivot: with 50, year 50 goes to 2050 and 51 to 1951. A negative
    // pivot counts by its absolute value, and one above 99, including -32768, falls back to 30.
    EXPECT_EQ(vqFormatDate("1/5/50", 0, 50), "01/05/2050");
    EXPECT_EQ(vqFormatDate("1/5/51", 0, 50), "01/05/1951");
    EXPECT_EQ(vqFormatDate("1/5/51", 0, -50), "01/05/1951"); // the absolute value
    EXPECT_EQ(vqFormatDate("1/5/31", 0, 100), "01/05/1931"); // above 99: the default 30
    EXPECT_EQ(vqFormatDate("1/5/31", 0, -32768), "01/05/1931");
    EXPECT_EQ(vqFormatDate("1/5/5", 0, 4), "01/05/1905");
}

TEST(TextHelpers, DateToYMD)
{
    struct YmdCase
    {
        const char* in;
        int pivot;
        const char* separator;
        const char* out;
    };
    // Here the default pivot is different: with 0, years 69 and 70 go to 20xx and 71 goes to 19xx;
    // with 20, year 24 gives 1924, and with 150, year 24 gives 2024. Only three-part slash or dash
    // dates convert, and 2/30 passes unchecked; failures give eight blanks. A single-space
    // separator yields none.
    const YmdCase cases[] = {
        {"01/05/2024", 0, "", "20240105"},
        {"1/5/69", 0, "", "20690105"},
        {"1/5/70", 0, "", "20700105"},
        {"1/5/71", 0, "", "19710105"},
        {"01/05/2024", 0, "-", "2024-01-05"},
        {"1-5-24", 0, "", "20240105"},
        {"1/5/24", 20, "", "19240105"},
        {"1/5/24", 150, "", "20240105"},
        {"2/30/2024", 0, "", "20240230"},
        {" 12/31/1999 ", 0, " ", "19991231"},
        {"20240105", 0, "", "        "},
        {"1.5.2024", 0, "", "        "},
        {"1/5/2024/9", 0, "", "        "},
        {"1/5", 0, "", "        "},
        {"", 0, "", "        "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vqDateToYMD(q(c.in), static_cast<qint16>(c.pivot), q(c.separator)), q(c.out))
            << c.in;
}

TEST(TextHelpers, CheckDateAndDateText)
{
    // A valid or blank date comes back unchanged, not reformatted. Anything else, including a time
    // or a partial date, becomes ten blanks.
    EXPECT_EQ(vqCheckDate("1/5/2024"), "1/5/2024");
    EXPECT_EQ(vqCheckDate("02/29/2024"), "02/29/2024");
    EXPECT_EQ(vqCheckDate(""), "");
    EXPECT_EQ(vqCheckDate("   "), "   ");
    for (const char* bad : {"2/29/2023", "13/1/2024", "abc", "12:30", "1/5"})
        EXPECT_EQ(vqCheckDate(q(bad)), QString(10, ' ')) << bad;

    // Weekday, month name, day with its ordinal suffix (11th and 13th break the last-digit rule
    // that gives 22nd and 23rd) and the four-digit year; an invalid or empty date gives one blank.
    const Case texts[] = {
        {"1/1/24", "Monday, January 1st, 2024"},
        {"11/11/2024", "Monday, November 11th, 2024"},
        {"3/22/2024", "Friday, March 22nd, 2024"},
        {"3/23/2024", "Saturday, March 23rd, 2024"},
        {"12/31/2023", "Sunday, December 31st, 2023"},
        {"5/12/2024", "Sunday, May 12th, 2024"},
        {"7/2/1999", "Friday, July 2nd, 1999"},
        {"2/13/2024", "Tuesday, February 13th, 2024"},
        {"2/30/2024", " "},
        {"", " "},
    };
    for (const auto& c : texts)
        EXPECT_EQ(vqDateText(q(c.in)), q(c.out)) << c.in;
}

TEST(TextHelpers, FormatCode)
{
    struct CodeCase
    {
        const char* text;
        const char* type;
        int size;
        bool left;
        const char* out;
    };
    // Type N right-aligns to size, drops leading zeros, reads digits up to the first non-digit,
    // and rounds half to even (12.5 gives 12, 13.5 gives 14). Zero, text and empty give blanks,
    // and 99999999 in size 8 shows as question marks. Longer numbers keep their first digits. C
    // uppercases and truncates; c and other types keep case. left pads on the right.
    const CodeCase cases[] = {
        {"123", "N", 8, false, "     123"},
        {"00123", "N", 8, false, "     123"},
        {" 123 ", "N", 8, false, "     123"},
        {"0", "N", 8, false, "        "},
        {"ABC", "N", 8, false, "        "},
        {"", "N", 8, false, "        "},
        {"99999999", "N", 8, false, "????????"},
        {"99999998", "N", 8, false, "99999998"},
        {"123456", "N", 4, false, "1234"},
        {"12.5", "N", 8, false, "      12"},
        {"13.5", "N", 8, false, "      14"},
        {"-7", "N", 4, false, "  -7"},
        {"-0.4", "N", 4, false, "   0"},
        {"12abc", "N", 4, false, "  12"},
        {"123", "N", 8, true, "123     "},
        {"ab", "C", 4, false, "  AB"},
        {"abcdef", "C", 4, false, "ABCD"},
        {" ab ", "C", 4, true, "AB  "},
        {"ab", "c", 4, false, "  ab"},
        {"ab", "X", 4, false, "  ab"},
        {"007", "C", 5, false, "  007"},
        {"abc", "N", 0, false, ""},
        {"abc", "C", 0, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vqFormatCode(q(c.text), q(c.type), static_cast<qint16>(c.size), c.left), q(c.out))
            << c.text << " " << c.type << " " << c.size;
}

TEST(TextHelpers, FormatNumberWithTheMasks)
{
    struct NumberCase
    {
        vb::Variant value;
        const char* mask;
        const char* out;
    };
    // # digits are optional, so a zero integer part vanishes (0.5 gives .50) and extra digits
    // overflow the mask. A comma asks for grouping, and .00 fixes the decimals with rounding
    // (2.675f gives 2.68). A Currency built fromRaw(1234500) prints 123.45.
    const NumberCase cases[] = {
        {1234.5, "#,###.00", "1,234.50"},
        {0.5, "###.00", ".50"},
        {12, "##", "12"},
        {12345, "###", "12345"},
        {1234.5, "###.00", "1234.50"},
        {99.5, "####.00", "99.50"},
        {12345.678, "##,###.00", "12,345.68"},
        {1.2345, "####.000", "1.235"},
        {-1234.5, "#,###.00", "-1,234.50"},
        {-3, "##", "-3"},
        {2.675f, "###.00", "2.68"},
        {vb::Variant(vb::Currency::fromRaw(1234500)), "#,###.00", "123.45"},
        {1234567, "#,###.00", "1,234,567.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vqFormatNumber(c.value, q(c.mask)), q(c.out)) << c.value << " " << c.mask;

    // Zero, Empty and Null all print a single blank, or a dash when the third argument is true.
    EXPECT_EQ(vqFormatNumber(0, "###.00"), " ");
    EXPECT_EQ(vqFormatNumber(0.0, "###.00", true), "-");
    EXPECT_EQ(vqFormatNumber(vb::Variant(), "###.00"), " ");
    EXPECT_EQ(vqFormatNumber(vb::Variant::Null(), "###.00", true), "-");
}
