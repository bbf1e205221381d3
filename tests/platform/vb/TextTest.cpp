/*
 * Checks the string helpers against the run-time's rules: positions count from 1, a start or
 * length out of range is clamped or gives "" instead of raising, Trim removes spaces only, and Asc
 * and Chr work through a single-byte code page.
 */
#include "platform/vb/Text.h"

#include <gtest/gtest.h>

using namespace vb;

TEST(Text, PositionsCountFromOneAndNeverRaise)
{
    EXPECT_EQ(Left("abcdef", 2), "ab");
    EXPECT_EQ(Left("ab", 5), "ab");
    EXPECT_EQ(Left("ab", -1), "");
    EXPECT_EQ(Right("abcdef", 2), "ef");
    EXPECT_EQ(Right("ab", 5), "ab");
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abcdef", 5), "ef");
    EXPECT_EQ(Mid("abcdef", 7), "");
    // A start of 0 is taken as 1 rather than refused.
    EXPECT_EQ(Mid("abcdef", 0, 2), "ab");
    EXPECT_EQ(Mid("abcdef", 5, 10), "ef");
    EXPECT_EQ(Mid("abc", 2, -1), "");
    EXPECT_EQ(InStr("abcabc", "c"), 3);
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr(7, "abcabc", "c"), 0);
    EXPECT_EQ(InStr("abc", "C"), 0);
    EXPECT_EQ(InStr("abc", "C", Qt::CaseInsensitive), 3);
    EXPECT_EQ(InStr("abc", ""), 1);
    EXPECT_EQ(InStr("", "a"), 0);
    EXPECT_EQ(Len("abc"), 3);
}

TEST(Text, TrimTakesOnlyBlanks)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(Trim("   "), "");
}

TEST(Text, CharactersAndRepeats)
{
    EXPECT_EQ(UCase("abcé"), "ABCÉ");
    EXPECT_EQ(LCase("ABC"), "abc");
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(Space(-1), "");
    EXPECT_EQ(String(3, QChar('*')), "***");
    EXPECT_EQ(String(2, "xyz"), "xx");
    EXPECT_EQ(String(2, ""), "");
    EXPECT_EQ(String(2, 65), "AA");
    EXPECT_EQ(Asc("A"), 65);
    // Asc and Chr use single-byte codes, not Unicode: € is 128, and 256 has no character, so Chr
    // gives an empty string.
    EXPECT_EQ(Asc("é"), 233);
    EXPECT_EQ(Asc("€"), 128);
    EXPECT_EQ(Asc(""), 0);
    EXPECT_EQ(Chr(128), "€");
    EXPECT_EQ(Chr(233), "é");
    EXPECT_EQ(Chr(256), "");
}
