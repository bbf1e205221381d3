// The table print's column lists, read without a window.

#include "library/PrintColumns.h"

#include <gtest/gtest.h>

TEST(TablePrintColumns, ListsAreReadEntryByEntry)
{
    // Six lists separated by "|", one entry per column: names, types with masks, sizes, headings,
    // widths and alignments. "N#0.0" splits into type N and mask #0.0 and sets bolDecimal, while
    // "B" alone gets the mask " ". Widths 1000, 0 and -50 total 950, and "-^" and "+^" centre but
    // " " does not.
    const PrintColumns c = PrintColumns::read(
        QStringLiteral("A||C"), QStringLiteral("N#0.0|B|"), QStringLiteral("5|x|7"),
        QStringLiteral("Head A| |"), QStringLiteral("1000|0|-50"), QStringLiteral("-^|+^| "));
    EXPECT_EQ(c.strFName[0], QStringLiteral("A"));
    EXPECT_EQ(c.strFName[1], QString());
    EXPECT_EQ(c.strFName[3], QStringLiteral(" ")) << "columns no list reaches keep their defaults";
    EXPECT_EQ(c.strFType[0], QStringLiteral("N"));
    EXPECT_EQ(c.strFMask[0], QStringLiteral("#0.0"));
    EXPECT_TRUE(c.bolDecimal[0]);
    EXPECT_EQ(c.strFType[1], QStringLiteral("B"));
    EXPECT_EQ(c.strFMask[1], QStringLiteral(" "));
    EXPECT_EQ(c.strFType[2], QString());
    EXPECT_EQ(c.intFSize[1], 0) << "no number reads as 0";
    EXPECT_EQ(c.lngWidth[2], -50);
    EXPECT_EQ(c.totalWidth(), 950);
    EXPECT_TRUE(c.bolCentre[0]);
    EXPECT_TRUE(c.bolCentre[1]);
    EXPECT_FALSE(c.bolCentre[2]);

    // Thirteen bars make fourteen entries and throw; twelve bars, thirteen entries, are accepted.
    EXPECT_THROW(PrintColumns::read(QString(13, QLatin1Char('|')), {}, {}, {}, {}, {}),
                 vb::RuntimeError);
    EXPECT_NO_THROW(PrintColumns::read(QString(12, QLatin1Char('|')), {}, {}, {}, {}, {}));
    // A blank last alignment entry is not stored, so a thirteenth one may be blank.
    EXPECT_NO_THROW(PrintColumns::read({}, {}, {}, {}, {},
                                       QString(13, QLatin1Char('|')) + QStringLiteral(" ")));
}
