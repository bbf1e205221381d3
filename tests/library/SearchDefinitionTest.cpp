// The search window's lists and the arithmetic of its layout, without a window.

#include "library/SearchDefinition.h"

#include "BrowseTestPrinters.h"
#include "platform/vb/Variant.h"

#include <gtest/gtest.h>

namespace {

// Takes the seven lists in the same order and only forwards them.
SearchColumns read(const QString& names, const QString& fields, const QString& types,
                   const QString& sizes, const QString& widths, const QString& headings,
                   const QString& aligns)
{
    return readSearchLists(names, fields, types, sizes, widths, headings, aligns);
}

TEST(SearchDefinition, ListsFillTheColumnsFromTheLeftAndLeaveTheRestAtTheirDefaults)
{
    // A type like "N###.00" splits into the letter N and the mask "###.00". A bare "C" gets the
    // mask " ".
    const SearchColumns c = read("CONO|CONAME", "CONO|CONAME", "N###.00|C", "2|30.5", "600|4000",
                                 "Co. #|Company Name", "1|0");
    EXPECT_EQ(c.strIName[1], "CONAME");
    EXPECT_EQ(c.strFType[0], "N");
    EXPECT_EQ(c.strFMask[0], "###.00");
    EXPECT_EQ(c.strFType[1], "C");
    EXPECT_EQ(c.strFMask[1], " ");
    EXPECT_EQ(c.intFSize[1], 30); // 30.5 rounds half to even
    EXPECT_EQ(c.lngWidth[1], 4000);
    EXPECT_EQ(c.intAlign[0], 1);
    for (int i = 2; i < SearchColumnCount; ++i) {
        EXPECT_EQ(c.strIName[static_cast<size_t>(i)], " ");
        EXPECT_EQ(c.strHText[static_cast<size_t>(i)], " ");
        EXPECT_EQ(c.lngWidth[static_cast<size_t>(i)], 0);
    }
    // An empty list stores the empty text in column 0; a trailing "|" an empty entry.
    const SearchColumns e = read("", "A|", "C", "x5", " 7 ", "", "");
    EXPECT_EQ(e.strIName[0], "");
    EXPECT_EQ(e.strFName[1], "");
    EXPECT_EQ(e.strFName[2], " ");
    EXPECT_EQ(e.intFSize[0], 0); // no number at the start reads as 0
    // Blanks around a number are ignored, so " 7 " reads as 7.
    EXPECT_EQ(e.lngWidth[0], 7);
}

TEST(SearchDefinition, RefusedListsRaiseTheRunTimesErrors)
{
    struct Case
    {
        const char* what;
        QString names, sizes, widths, aligns;
        int error;
    };
    // A trailing bar after seven entries counts as an eighth empty entry, so it is refused the
    // same way as eight names.
    const Case cases[] = {
        {"eight entries", "A|B|C|D|E|F|G|H", "1", "100", "0", 9},
        {"seven entries and a trailing bar", "A|B|C|D|E|F|G|", "1", "100", "0", 9},
        {"a size beyond 16 bits", "A", "40000", "100", "0", 6},
        {"an alignment code 3", "A", "1", "100", "3", 380},
    };
    for (const Case& c : cases) {
        try {
            read(c.names, "F", "C", c.sizes, c.widths, "H", c.aligns);
            ADD_FAILURE() << c.what;
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.what;
        }
    }
    // An alignment of a column not shown is never applied.
    EXPECT_NO_THROW(read("A|B", "F|G", "C|C", "1|1", "100|0", "H|I", "0|7"));
}

TEST(SearchDefinition, TwoColumnsOf600And4000)
{
    const SearchGridLayout g = layoutSearchGrid(
        read("CONO|CONAME", "CONO|CONAME", "N|C", "2|30", "600|4000", "Co. #|Company Name", "1|0"));
    // Each column starts 15 before the end of the one before it: 285 + 600 - 15 = 870.
    EXPECT_EQ(g.cells[0].left, 285);
    EXPECT_EQ(g.cells[0].width, 600);
    EXPECT_EQ(g.cells[1].left, 870);
    EXPECT_EQ(g.cells[1].width, 4000);
    for (int c = 2; c < SearchColumnCount; ++c) {
        EXPECT_FALSE(g.cells[static_cast<size_t>(c)].visible);
        EXPECT_FALSE(g.titles[static_cast<size_t>(c)].visible);
        // Hidden columns keep their design-time left.
        EXPECT_EQ(g.cells[static_cast<size_t>(c)].left, searchdesign::columnLeft(c));
    }
    EXPECT_EQ(g.gridRight, 4880);
    EXPECT_EQ(g.holderLeft, 4900);
    EXPECT_EQ(g.gridWidth, 4600);
    // Worked chain: grid 600 + 4000 = 4600, display 4865, window 5465, Cancel at 5465 - 765 - 380
    // = 4320, and Select 865 further left, at 3455.
    EXPECT_EQ(g.displayWidth, 4600 + 255 + 10);
    EXPECT_EQ(g.windowWidth, 4865 + 600);
    EXPECT_EQ(g.cancelLeft, 5465 - 765 - 380);
    EXPECT_EQ(g.selectLeft, g.cancelLeft - 765 - 100);
    // A right-aligned column has a centred title; every title starts with a blank.
    EXPECT_EQ(g.titles[0].align, 2);
    EXPECT_EQ(g.titles[1].align, 0);
    EXPECT_EQ(g.titleCaptions[0], " Co. #");
    EXPECT_EQ(g.titles[1].left, 870);
    EXPECT_EQ(g.titleColors[0], SearchableTitleColor);
    EXPECT_EQ(g.titleColors[2], TitleColor);
}

TEST(SearchDefinition, TitlesOfColumnsWithoutIndexKeepTheirPlainColour)
{
    const SearchGridLayout g = layoutSearchGrid(read("DBPATHS", "PATHNAME|PATHTEXT", "C|C", "16|70",
                                                     "1800|6000", "Job Sites|Location", "0|0"));
    EXPECT_EQ(g.titleColors[0], SearchableTitleColor);
    EXPECT_EQ(g.titleColors[1], TitleColor);
    EXPECT_EQ(g.cells[1].left, 285 + 1800 - 15);
}

TEST(SearchDefinition, KeyCountAndStartingColumn)
{
    // This gives the position of the last key that is not empty, not how many keys there are.
    // Blank keys count as empty, and a lone fourth key gives 4.
    EXPECT_EQ(searchKeyCount("", " ", "", ""), 0);
    EXPECT_EQ(searchKeyCount("CONO", "", "", ""), 1);
    EXPECT_EQ(searchKeyCount("CONO", "JOBNO", "", ""), 2);
    EXPECT_EQ(searchKeyCount("", "", "", "D"), 4);
    // Column 1 has an empty index name.
    const SearchColumns c = read("A||C", "F|G|H", "C|C|N", "1|1|1", "1|1|1", "a|b|c", "0|0|0");
    EXPECT_EQ(startingSearchColumn(0, c), 0);
    EXPECT_EQ(startingSearchColumn(1, c), 0);
    EXPECT_EQ(startingSearchColumn(2, c), 0); // no index name
    // Key k starts at column k-1 only when that column has an index name; otherwise, or out of
    // range, it starts at 0.
    EXPECT_EQ(startingSearchColumn(3, c), 2);
    EXPECT_EQ(startingSearchColumn(8, c), 0);
    // The instruction text follows the type letter.
    EXPECT_EQ(instructionFor("N"), "1. Enter the number of the item you are searching for.");
    EXPECT_EQ(instructionFor("C"), "1. Type the first few characters you are looking for.");
}

} // namespace
