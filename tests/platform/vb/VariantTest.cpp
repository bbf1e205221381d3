/*
 * Checks Variant typing and comparison and the conversion functions against the run-time's rules:
 * the type a literal gets, equality across types, half-to-even rounding with its overflow bounds,
 * number and date text, Val's lenient reading, and exact Currency arithmetic. Raised errors are
 * checked by number through errorOf, which runs a callable and reports the error it raised.
 */
#include "platform/vb/Variant.h"

#include "platform/vb/DateTime.h"
#include "support/ErrorNumbers.h"

#include <cfloat>
#include <gtest/gtest.h>

using namespace vb;

using testsupport::errorOf;

TEST(Variant, LiteralsAreTypedAsTheRunTimeTypesThem)
{
    EXPECT_EQ(Variant().type(), VarType::Empty);
    EXPECT_EQ(Variant::Null().type(), VarType::Null);
    // An integer takes the narrowest type that holds it: -32768 fits Integer, 32768 already needs
    // Long, and 5000000000, beyond Long, becomes Double.
    EXPECT_EQ(Variant(5).type(), VarType::Integer);
    EXPECT_EQ(Variant(-32768).type(), VarType::Integer);
    EXPECT_EQ(Variant(32768).type(), VarType::Long);
    EXPECT_EQ(Variant(5000000000LL).type(), VarType::Double);
    EXPECT_EQ(Variant(1.5).type(), VarType::Double);
    EXPECT_EQ(Variant(1.5f).type(), VarType::Single);
    EXPECT_EQ(Variant(true).type(), VarType::Boolean);
    EXPECT_EQ(Variant("abc").type(), VarType::String);
    EXPECT_EQ(Variant(Currency::fromRaw(5)).type(), VarType::Currency);
    EXPECT_EQ(Variant::fromByte(7).type(), VarType::Byte);
    EXPECT_EQ(Variant::fromDate(1).type(), VarType::Date);
    EXPECT_EQ(static_cast<int>(VarType::Byte), 17);
    // stringValue reads a String only; on an Integer it raises type mismatch instead of
    // converting.
    EXPECT_EQ(errorOf([] { (void)Variant(5).stringValue(); }), errTypeMismatch);
}

TEST(Variant, EqualityFollowsTheRunTime)
{
    EXPECT_TRUE(Variant(5) == Variant(5.0));
    EXPECT_TRUE(Variant::fromLong(5) == Variant(Currency::fromInteger(5)));
    // True equals -1, and Empty equals both 0 and the empty string.
    EXPECT_TRUE(Variant(true) == Variant(-1));
    EXPECT_TRUE(Variant() == Variant(0));
    EXPECT_TRUE(Variant() == Variant(""));
    EXPECT_TRUE(Variant("abc") == Variant("abc"));
    EXPECT_FALSE(Variant("abc") == Variant("ABC"));
    EXPECT_FALSE(Variant(5) == Variant("5"));
    // Null equals nothing, not even Null; sameAs compares type as well as value, so it matches two
    // Nulls but not 5 and 5.0.
    EXPECT_FALSE(Variant::Null() == Variant::Null());
    EXPECT_FALSE(Variant(0.1f) == Variant(0.1));
    EXPECT_TRUE(Variant::Null().sameAs(Variant::Null()));
    EXPECT_FALSE(Variant(5).sameAs(Variant(5.0)));
}

TEST(Conversions, WholeNumbersRoundHalfToEvenAndOverflow)
{
    struct Case
    {
        Variant in;
        int cint; // or the error number when `err`
        bool err;
    };
    // Worked bounds: 32767.5 rounds to the even 32768 and overflows, -32768.5 rounds to the even
    // -32768 and fits, -32768.6 goes to -32769 and overflows. Text is read past blanks and
    // thousands separators, yet an empty string is a type mismatch where Empty gives 0; a Currency
    // raw value counts ten-thousandths, so 25000 is 2.5 and rounds to 2.
    const Case cases[] = {
        {2.5, 2, false},
        {3.5, 4, false},
        {-2.5, -2, false},
        {2.6, 3, false},
        {0.5, 0, false},
        {-0.5, 0, false},
        {1.5f, 2, false},
        {"2.5", 2, false},
        {" 1,234 ", 1234, false},
        {Variant(), 0, false},
        {true, -1, false},
        {32767.4, 32767, false},
        {Variant(Currency::fromRaw(25000)), 2, false},
        {Variant(Currency::fromRaw(35000)), 4, false},
        {32767.5, errOverflow, true},
        {-32768.5, -32768, false},
        {-32768.6, errOverflow, true},
        {40000, errOverflow, true},
        {"abc", errTypeMismatch, true},
        {"", errTypeMismatch, true},
        {Variant::Null(), errInvalidUseOfNull, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.debugText().toStdString());
        if (c.err)
            EXPECT_EQ(errorOf([&] { CInt(c.in); }), c.cint);
        else
            EXPECT_EQ(CInt(c.in), c.cint);
    }
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(errorOf([] { CLng(2147483647.5); }), errOverflow);
    EXPECT_EQ(CLng(-4.5), -4);
    // Hex text is read as a 16-bit value, so &HFFFF gives -1, not 65535.
    EXPECT_EQ(CLng("&HFFFF"), -1);
}

TEST(Conversions, Texts)
{
    EXPECT_EQ(CStr(Variant(0.5)), "0.5");
    EXPECT_EQ(CStr(Variant(-12)), "-12");
    // A Double shows at most 15 significant digits, which also hides the binary error of 0.1 +
    // 0.2.
    EXPECT_EQ(CStr(Variant(1.0 / 3)), "0.333333333333333");
    EXPECT_EQ(CStr(Variant(0.1 + 0.2)), "0.3");
    EXPECT_EQ(CStr(Variant(2.675f)), "2.675");
    // A Single to seven digits by the one rounding of a Single (Format.h): a half shown by
    // its shortest text goes away from zero, every other Single is rounded from its value.
    EXPECT_EQ(CStr(Variant(1048576.5f)), "1048577");
    EXPECT_EQ(CStr(Variant(-1048576.5f)), "-1048577");
    EXPECT_EQ(CStr(Variant(16777205.0f)), "1.677721E+07");
    EXPECT_EQ(CStr(Variant(1234567.875f)), "1234568");
    EXPECT_EQ(CStr(Variant(0.00001f)), "1E-05");
    EXPECT_EQ(CStr(Variant(0.1f)), "0.1");
    // Exponent form takes over for large and small magnitudes, 1E+16 and 1E-05, while the 15-digit
    // 123456789012345 stays plain.
    EXPECT_EQ(CStr(Variant(1e16)), "1E+16");
    EXPECT_EQ(CStr(Variant(0.00001)), "1E-05");
    EXPECT_EQ(CStr(Variant(123456789012345.0)), "123456789012345");
    EXPECT_EQ(CStr(Variant(true)), "True");
    EXPECT_EQ(CStr(Variant(Currency::fromRaw(12500))), "1.25");
    EXPECT_EQ(CStr(Variant(Currency::fromRaw(-5))), "-0.0005");
    EXPECT_EQ(CStr(Variant()), "");
    // Dates show as mm/dd/yyyy and a time is added only when it is not midnight, while day 0 shows
    // its time alone, even at midnight.
    EXPECT_EQ(CStr(Variant::fromDate(DateSerial(2024, 1, 5))), "01/05/2024");
    EXPECT_EQ(CStr(Variant::fromDate(DateSerial(2024, 1, 5) + 0.75)), "01/05/2024 6:00:00 PM");
    EXPECT_EQ(CStr(Variant::fromDate(0)), "12:00:00 AM");
    EXPECT_EQ(errorOf([] { CStr(Variant::Null()); }), errInvalidUseOfNull);

    // Str puts a space before a non-negative number and drops the leading zero of a fraction: 0.5
    // gives " .5".
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-5), "-5");
    EXPECT_EQ(Str(0.5), " .5");
    EXPECT_EQ(Str(-0.5), "-.5");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(1.25), " 1.25");
}

TEST(Conversions, ValReadsTheLeadingNumber)
{
    struct Case
    {
        const char* in;
        double out;
    };
    // Val reads as far as it can: blanks inside the number are skipped, so "1 2 3" is 123; a comma
    // or a second point ends it; D works as an exponent like E; &H and &O read hex and octal,
    // &HFFFF as 16 bits.
    const Case cases[] = {
        {"  123abc", 123}, {"abc", 0},   {"", 0},        {"-4.5x", -4.5}, {".5", 0.5},
        {"1 2 3", 123},    {"1,234", 1}, {"1e3", 1000},  {"1e", 1},       {"&HFF", 255},
        {"&HFFFF", -1},    {"&O17", 15}, {"00123", 123}, {"-", 0},        {"2D2", 200},
        {"\t 7", 7},       {"+3", 3},    {"1.2.3", 1.2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.in)), c.out) << c.in;
    // Too large a number raises overflow, while too small a one reads as 0.
    EXPECT_EQ(errorOf([] { Val(QStringLiteral("1e400")); }), errOverflow);
    EXPECT_EQ(Val(QStringLiteral("1e-400")), 0);
}

TEST(Conversions, NumbersAndBooleans)
{
    EXPECT_EQ(CDbl(Variant(2.675f)), static_cast<double>(2.675f));
    EXPECT_EQ(CDbl("1.5e2"), 150);
    EXPECT_EQ(CSng(0.1), 0.1f);
    EXPECT_EQ(errorOf([] { CSng(1e300); }), errOverflow);
    // A Single by the one rounding of a Single, a half to the even digit: a half its
    // shortest text shows is that text's, every other Single its binary value's.
    EXPECT_EQ(CCur(2.675f).raw(), 26750);
    // CCur counts ten-thousandths, so the raw 10002 is 1.0002.
    EXPECT_EQ(CCur(1.00015f).raw(), 10002);
    EXPECT_EQ(CCur(1234567.875f).raw(), 12345678750);
    EXPECT_EQ(CCur(1.00005).raw(), 10000);
    EXPECT_EQ(CCur(1.00015).raw(), 10002);
    EXPECT_EQ(CCur(-1.00005).raw(), -10000);
    EXPECT_EQ(errorOf([] { CCur(1e16); }), errOverflow);
    // CBool reads True and False in any case and with blanks around them, but no other words; any
    // non-zero number is True and Empty is False.
    EXPECT_TRUE(CBool("true"));
    EXPECT_FALSE(CBool(" False "));
    EXPECT_TRUE(CBool(0.1));
    EXPECT_FALSE(CBool(Variant()));
    EXPECT_EQ(errorOf([] { CBool("yes"); }), errTypeMismatch);
    EXPECT_EQ(CByte(255.4), 255);
    EXPECT_EQ(errorOf([] { CByte(-1); }), errOverflow);
    EXPECT_TRUE(IsNumeric("12.5"));
    EXPECT_TRUE(IsNumeric(" -1,000 "));
    EXPECT_FALSE(IsNumeric("12a"));
    EXPECT_FALSE(IsNumeric("."));
}

TEST(Currency, ExactArithmetic)
{
    const Currency a = Currency::fromRaw(12345); // 1.2345
    EXPECT_EQ((a + a).raw(), 24690);
    EXPECT_EQ((a - a - a).raw(), -12345);
    EXPECT_EQ((a * Currency::fromInteger(2)).raw(), 24690);
    // Multiplying rounds the exact product half to even at four decimals, as the trailing comments
    // show.
    EXPECT_EQ((Currency::fromRaw(5) * Currency::fromRaw(5000)).raw(), 2);  // 0.00025 -> 0.0002
    EXPECT_EQ((Currency::fromRaw(15) * Currency::fromRaw(5000)).raw(), 8); // 0.00075 -> 0.0008
    const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
    // Sums and products beyond the 64-bit raw range raise overflow instead of wrapping.
    EXPECT_EQ(errorOf([&] { (void)(max + Currency::fromRaw(1)); }), errOverflow);
    EXPECT_EQ(errorOf([&] { (void)(max * Currency::fromInteger(2)); }), errOverflow);
    EXPECT_LT(Currency::fromRaw(-1), Currency());
}

TEST(Conversions, DatesReadMonthDayYear)
{
    EXPECT_EQ(CDate("01/05/2024"), DateSerial(2024, 1, 5));
    EXPECT_EQ(CDate("1-5-24"), DateSerial(2024, 1, 5));
    // Two-digit years split by century: 24 reads as 2024 and 30 as 1930.
    EXPECT_EQ(CDate("1/5/30"), DateSerial(1930, 1, 5));
    EXPECT_EQ(CDate("2024-01-05"), DateSerial(2024, 1, 5));
    EXPECT_DOUBLE_EQ(CDate("1/5/2024 6:30 PM"), DateSerial(2024, 1, 5) + 18.5 / 24);
    EXPECT_DOUBLE_EQ(CDate("12:00 AM"), 0);
    EXPECT_EQ(CDate(45000), 45000);
    // Day numbers count from 12/30/1899 as 0, so 1/1/1900 is day 2.
    EXPECT_EQ(DateSerial(1899, 12, 30), 0);
    EXPECT_EQ(DateSerial(1900, 1, 1), 2);
    EXPECT_TRUE(IsDate("2/29/2024"));
    // IsDate refuses impossible days, a missing year, trailing text, hour 25 and six digits with
    // no separators.
    for (const char* bad : {"2/29/2023", "13/1/2024", "1/32/2024", "1/5", "abc", "", "1/5/2024x",
                            "1/5/2024 25:00", "010524"})
        EXPECT_FALSE(IsDate(bad)) << bad;
    EXPECT_EQ(errorOf([] { CDate("2/30/2024"); }), errTypeMismatch);
}
