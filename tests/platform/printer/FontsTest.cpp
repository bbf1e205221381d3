#include "platform/printer/Fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace printer;

// The reports' layout depends on text widths, so the widths must be those of
// the fonts the reports were designed with, on every machine.
TEST(PrinterFonts, MeasuresInTwipsWithTheMappedFont)
{
    const QFont mono = makeFont(QStringLiteral("Courier New"), 10, false);
    EXPECT_EQ(QFontInfo(mono).family(), QStringLiteral("Liberation Mono"))
        << "fonts-liberation is missing: text widths would not match the reports' design";
    // Every character of the fixed-pitch font is 1229/2048 em wide; 10 points are 200 twips.
    EXPECT_NEAR(textWidth(mono, QStringLiteral("abcde")), 5 * 200.0 * 1229 / 2048, 0.5);
    EXPECT_NEAR(textWidth(mono, QStringLiteral("  ")), 2 * 200.0 * 1229 / 2048, 0.5);

    const QFont sans = makeFont(QStringLiteral("Arial"), 8, false);
    EXPECT_EQ(QFontInfo(sans).family(), QStringLiteral("Liberation Sans"));
    // Arial's advances: M 1706, i 455 (units of 2048 per em); 8 points are 160 twips.
    EXPECT_NEAR(textWidth(sans, QStringLiteral("M")), 160.0 * 1706 / 2048, 0.5);
    EXPECT_NEAR(textWidth(sans, QStringLiteral("i")), 160.0 * 455 / 2048, 0.5);
    EXPECT_GT(textWidth(makeFont(QStringLiteral("Arial"), 8, true), QStringLiteral("Module")),
              textWidth(sans, QStringLiteral("Module")));
}
