/*
 * Checks VB-style checked arithmetic. Integer operations stay within −32768..32767 and Long
 * operations within the 32-bit range, raising errOverflow or errDivisionByZero through errorOf
 * instead of wrapping. The Integer, Long and Single wrappers apply the same checks on construction
 * and on each operator.
 */
#include "platform/vb/Arithmetic.h"

#include "platform/vb/Variant.h"
#include "support/ErrorNumbers.h"

#include <cfloat>
#include <gtest/gtest.h>

using namespace vb;

using testsupport::errorOf;

TEST(Arithmetic, IntegerRaisesOverflowInsteadOfWrapping)
{
    EXPECT_EQ(addInteger(32766, 1), 32767);
    EXPECT_EQ(errorOf([] { addInteger(32767, 1); }), errOverflow);
    EXPECT_EQ(errorOf([] { subInteger(-32768, 1); }), errOverflow);
    // 200 × 200 = 40000, which exceeds 32767.
    EXPECT_EQ(errorOf([] { mulInteger(200, 200); }), errOverflow);
    EXPECT_EQ(errorOf([] { negInteger(-32768); }), errOverflow);
    EXPECT_EQ(errorOf([] { intDivInteger(-32768, -1); }), errOverflow);
    EXPECT_EQ(errorOf([] { intDivInteger(1, 0); }), errDivisionByZero);
    EXPECT_EQ(errorOf([] { modInteger(1, 0); }), errDivisionByZero);
    EXPECT_EQ(intDivInteger(-7, 2), -3);
    EXPECT_EQ(modInteger(-7, 2), -1);
    EXPECT_EQ(modInteger(-32768, -1), 0);
    EXPECT_EQ(errorOf([] { toInteger(32768); }), errOverflow);
    EXPECT_EQ(errorOf([] { addLong(2147483647, 1); }), errOverflow);
    EXPECT_EQ(errorOf([] { mulLong(65536, 65536); }), errOverflow);
}

TEST(Arithmetic, CheckedVariables)
{
    Integer i = 32000;
    i += 767;
    EXPECT_EQ(i.value(), 32767);
    EXPECT_EQ(errorOf([&] { i += 1; }), errOverflow);
    // A failed compound assignment leaves the old value in place.
    EXPECT_EQ(i.value(), 32767); // unchanged after the error
    EXPECT_EQ(errorOf([] {
                  Integer j = 40000;
                  (void)j;
              }),
              errOverflow);
    EXPECT_EQ(intDiv(Integer(7), Integer(2)).value(), 3);
    EXPECT_TRUE(Integer(3) < Integer(4));

    Long l = 2147483647LL;
    EXPECT_EQ(errorOf([&] { l = l + 1; }), errOverflow);

    Single s = 0.1;
    s = s + Single(0.2);
    EXPECT_EQ(s.value(), 0.1f + 0.2f); // stays single precision
    EXPECT_EQ(errorOf([] {
                  Single big = 3e38;
                  (void)(big * Single(10.0));
              }),
              errOverflow);
    EXPECT_EQ(errorOf([] {
                  Single x = 1e300;
                  (void)x;
              }),
              errOverflow);
    EXPECT_EQ(errorOf([] { (void)(Single(1.0) / Single(0.0)); }), errDivisionByZero);
    // 0 / 0 reports overflow rather than division by zero, while 1 / 0 reports division by zero.
    EXPECT_EQ(errorOf([] { (void)(Single(0.0) / Single(0.0)); }), errOverflow);
    EXPECT_EQ(errorOf([] { divDouble(1, 0); }), errDivisionByZero);
    EXPECT_EQ(errorOf([] { mulDouble(DBL_MAX, 2); }), errOverflow);
}
