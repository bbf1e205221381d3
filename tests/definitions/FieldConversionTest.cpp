// The value rules of a field type change, one row per rule family and the
// worked cases, with the integer range that keeps -32768 and 32767.

#include "definitions/FieldConversion.h"

#include "platform/dao/Dao.h"
#include "platform/vb/DateTime.h"

#include <gtest/gtest.h>

using definitions::convertValue;
using vb::Variant;

namespace {

// One rule case. `value` is held in the present type, `present` and `wanted` are dao type codes,
// and `size` is the wanted field's size. `expected` matters only when `convertible` is true.
struct Case
{
    const char* name;
    Variant value;
    int present;
    int wanted;
    int size;
    bool convertible;
    Variant expected; // in the wanted type
};

// Printing only the name keeps failure messages short, and each one names the rule that failed.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class Conversion : public ::testing::TestWithParam<Case>
{
};

TEST_P(Conversion, GivesTheWantedValue)
{
    const Case& c = GetParam();
    const definitions::ConvertedValue r = convertValue(c.value, c.present, c.wanted, c.size);
    EXPECT_EQ(r.convertible, c.convertible);
    // A case that is not convertible checks only the flag, so its empty `expected` is never
    // compared.
    if (c.convertible) {
        // The type is compared first, so I(1) and L(1) count as different even though both print
        // as "1". The text form then checks the value itself.
        EXPECT_EQ(r.value.type(), c.expected.type());
        EXPECT_EQ(vb::CStr(r.value), vb::CStr(c.expected));
    }
}

using namespace dao;
const Variant T = Variant::fromBoolean(true);
const Variant F = Variant::fromBoolean(false);
// The cast to qint16 makes the Variant an Integer, so I(-32768) and I(32767) still sit at the ends
// of the range.
Variant I(int v)
{
    return Variant::fromInteger(static_cast<qint16>(v));
}
Variant L(int v)
{
    return Variant::fromLong(v);
}
Variant D(double v)
{
    return Variant::fromDouble(v);
}
Variant S(const char* s)
{
    return Variant(QString::fromLatin1(s));
}
Variant C(double v)
{
    return Variant::fromCurrency(vb::Currency::fromDouble(v));
}
Variant Day(int y, int m, int d)
{
    return Variant::fromDate(vb::DateSerial(y, m, d));
}

// Each case's name becomes its test name. Rounding happens before the range check: D(32767.4)
// rounds to 32767 and fits, while D(-32768.6) rounds to -32769 and is not convertible. Halves go
// to the even number, so 2.5 gives 2 and 3.5 gives 4.
INSTANTIATE_TEST_SUITE_P(
    Rules, Conversion,
    ::testing::Values(
        Case{"BooleanToIntegerOneZero", T, dbBoolean, dbInteger, 2, true, I(1)},
        Case{"BooleanToDoubleZero", F, dbBoolean, dbDouble, 8, true, D(0)},
        Case{"BooleanToTextTF", T, dbBoolean, dbText, 1, true, S("T")},
        Case{"BooleanToDateNone", T, dbBoolean, dbDate, 8, false, {}},
        Case{"NegativeIntegerToBooleanFalse", I(-5), dbInteger, dbBoolean, 1, true, F},
        Case{"PositiveDoubleToBooleanTrue", D(0.1), dbDouble, dbBoolean, 1, true, T},
        Case{"LongFitsInteger", L(32766), dbLong, dbInteger, 2, true, I(32766)},
        Case{"LongTopOfIntegerRange", L(32767), dbLong, dbInteger, 2, true, I(32767)},
        Case{"LongBottomOfIntegerRange", L(-32768), dbLong, dbInteger, 2, true, I(-32768)},
        Case{"LongAboveIntegerRange", L(32768), dbLong, dbInteger, 2, false, {}},
        Case{"DoubleRoundsIntoRange", D(32767.4), dbDouble, dbInteger, 2, true, I(32767)},
        Case{"DoubleRoundsOutOfRange", D(-32768.6), dbDouble, dbInteger, 2, false, {}},
        Case{"CurrencyHalfToEven", C(2.5), dbCurrency, dbInteger, 2, true, I(2)},
        Case{"DoubleToLongHalfToEven", D(3.5), dbDouble, dbLong, 4, true, L(4)},
        Case{"IntegerToLongNumber", I(-7), dbInteger, dbLong, 4, true, L(-7)},
        Case{"LongToCurrencyNumber", L(12), dbLong, dbCurrency, 8, true, C(12)},
        Case{"IntegerRightJustified", I(42), dbInteger, dbText, 6, true, S("    42")},
        Case{"NullIntegerReadAsZero", I(0), dbInteger, dbText, 3, true, S("  0")},
        Case{"DoubleToTextUnpadded", D(1.25), dbDouble, dbText, 10, true, S("1.25")},
        Case{"DateToShortText", Day(2026, 3, 5), dbDate, dbText, 10, true, S("03/05/2026")},
        Case{"DateToNarrowTextNone", Day(2026, 3, 5), dbDate, dbText, 8, false, {}},
        Case{"TextLeadingNumberToInteger", S(" 12.6 "), dbText, dbInteger, 2, true, I(13)},
        Case{"TextLettersToIntegerZero", S("ABC"), dbText, dbInteger, 2, true, I(0)},
        Case{"TextOutOfIntegerRange", S("40000"), dbText, dbInteger, 2, false, {}},
        Case{"TextToLong", S("123456.5"), dbText, dbLong, 4, true, L(123456)},
        Case{"TextToDateNormalised", S("3/5/26"), dbText, dbDate, 8, true, Day(2026, 3, 5)},
        Case{"TextToMemoCopied", S("ANY TEXT"), dbText, dbMemo, 0, true, S("ANY TEXT")},
        Case{"MemoToTextNone", S("MEMO"), dbMemo, dbText, 50, false, {}},
        Case{"TextToBooleanNone", S("T"), dbText, dbBoolean, 1, false, {}},
        Case{"DateToNumberNone", Day(2026, 3, 5), dbDate, dbLong, 4, false, {}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Gives the number of a vb::RuntimeError that convertValue throws, or 0 when it returns. Any other
// exception type passes through.
int errorOf(const Variant& v, int present, int wanted, int size)
{
    try {
        convertValue(v, present, wanted, size);
    } catch (const vb::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST(ConversionErrors, OutOfRangeTooLongAndUnreadableAreErrors)
{
    // Going beyond the Long range throws overflow. This differs from L(32768) to Integer, which
    // only reports the value as not convertible.
    EXPECT_EQ(errorOf(D(1e12), dbDouble, dbLong, 4), vb::errOverflow);
    EXPECT_EQ(errorOf(S("99999999999"), dbText, dbLong, 4), vb::errOverflow);
    // The text is longer than the field: "123456" is six characters against 4, and "12345" is five
    // against 3.
    EXPECT_EQ(errorOf(L(123456), dbLong, dbText, 4), dao::errFieldTooSmall);
    EXPECT_EQ(errorOf(I(12345), dbInteger, dbText, 3), dao::errFieldTooSmall);
    // Blank text and unreadable text both raise some error when turned into a date, but the test
    // does not pin the number.
    EXPECT_NE(errorOf(S("   "), dbText, dbDate, 8), 0);
    EXPECT_NE(errorOf(S("NOT A DATE"), dbText, dbDate, 8), 0);
}

} // namespace
