/*
 * Checks Printer as a page recorder: drawing calls append DrawOp entries to the current Page, in
 * twips on a Letter page of 12240 by 15840, using the position, font, alignment, margins and
 * orientation in force when each op is made. StartDoc, NewPage and EndDoc frame a document, and a
 * TextBox or DrawRectangle before StartDoc still yields page 1. LoadDoc fills whole pages from a
 * text file, and headers and footers are added to each page. Expected widths come from monoWidth,
 * so the tests set a fixed-pitch font.
 */
#include "platform/printer/Printer.h"

#include "platform/files/Paths.h"
#include "platform/printer/Fonts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printer;

namespace {

// Advance of one character of the fixed-pitch font at a point size, in twips.
double monoWidth(double points, int chars = 1)
{
    // At 10 points and 3 characters this is 3 × 200 × 1229 / 2048 ≈ 360.06 twips, the width used
    // by the alignment cases below.
    return chars * points * 20.0 * 1229 / 2048;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper only returns from the helper, so the calling test goes on even if
    // the file did not open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(PrinterDocument, StartsOnALetterPageAtTheMargins)
{
    Printer p;
    // Before StartDoc there are no pages, yet the page size already follows the orientation:
    // landscape swaps width and height.
    EXPECT_EQ(p.PageCount(), 0);
    EXPECT_DOUBLE_EQ(p.PageWidth(), 12240);
    EXPECT_DOUBLE_EQ(p.PageHeight(), 15840);
    p.setOrientation(Printer::orLandscape);
    EXPECT_DOUBLE_EQ(p.PageWidth(), 15840);
    EXPECT_DOUBLE_EQ(p.PageHeight(), 12240);

    p.setMarginLeft(500);
    p.setMarginTop(700);
    p.StartDoc();
    EXPECT_TRUE(p.IsDocOpen());
    EXPECT_EQ(p.PageCount(), 1);
    EXPECT_EQ(p.CurrentPage(), 1);
    EXPECT_DOUBLE_EQ(p.CurrentX(), 500);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 700);
    EXPECT_EQ(p.page(1).orientation, Printer::orLandscape);
    EXPECT_DOUBLE_EQ(p.page(1).width, 15840);
    // Pages are numbered from 1, and asking for one beyond PageCount throws.
    EXPECT_THROW(p.page(2), PrinterError);
}

TEST(PrinterDocument, PrintsTextAtTheCurrentPositionInTheCurrentFont)
{
    Printer p;
    p.setMarginLeft(500);
    p.StartDoc();
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    p.setFontBold(true);
    p.setCurrentX(1000);
    p.setCurrentY(2000);
    p.PrintText(QStringLiteral("abc"));
    // PrintText advances CurrentX by the printed width and leaves CurrentY alone, so a second call
    // continues on the same line.
    EXPECT_NEAR(p.CurrentX(), 1000 + monoWidth(10, 3), 0.5);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 2000);
    p.PrintText(QStringLiteral("de"));

    const Page& page = p.page(1);
    ASSERT_EQ(page.ops.size(), 2u);
    const DrawOp* abc = page.findText(QStringLiteral("abc"));
    ASSERT_NE(abc, nullptr);
    EXPECT_EQ(abc->kind, DrawOp::Text);
    EXPECT_DOUBLE_EQ(abc->x(), 1000);
    EXPECT_DOUBLE_EQ(abc->y(), 2000);
    EXPECT_EQ(abc->fontName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(abc->fontSize, 10);
    EXPECT_TRUE(abc->bold);
    EXPECT_NEAR(page.findText(QStringLiteral("de"))->x(), 1000 + monoWidth(10, 3), 0.5);

    // A line break goes to the left margin of the next line.
    const double lineHeight = p.TextHeight(QStringLiteral("x"));
    // A text with an embedded CR LF stays one op holding two lines. The second line starts at the
    // left margin one line lower, and CurrentY ends on that last line rather than below it.
    p.PrintText(QStringLiteral("f\r\ng"));
    const DrawOp* fg = p.page(1).findText(QStringLiteral("f\r\ng"));
    ASSERT_EQ(fg->lines.size(), 2u);
    EXPECT_DOUBLE_EQ(fg->lines[1].pos.x(), 500);
    EXPECT_DOUBLE_EQ(fg->lines[1].pos.y(), 2000 + lineHeight);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 2000 + lineHeight);
    EXPECT_DOUBLE_EQ(p.TextHeight(QStringLiteral("a\r\nb")), 2 * lineHeight);
}

TEST(PrinterDocument, AlignmentCodePlacesTextAtThePositionOrBetweenTheMargins)
{
    const struct
    {
        int code;
        double x; // for a text 3 characters wide on a page 12240 wide, margins 500 and 1000
    } cases[] = {
        {Printer::taLeftTop, 2000},
        {Printer::taCenterTop, 500 + (12240 - 1500 - monoWidth(10, 3)) / 2},
        {Printer::taRightTop, 12240 - 1000 - monoWidth(10, 3)},
        {Printer::taLeftMiddle, 2000},
        {99, 2000}, // unknown codes print where the position stands
    };
    // With monoWidth(10, 3) ≈ 360.06, centred text starts at 500 + (10740 − 360.06) / 2 ≈ 5689.97
    // and right-aligned text at 11240 − 360.06 ≈ 10879.94. Left, middle and unknown codes keep x
    // at CurrentX 2000, and y stays 600 for every code, so PrintText applies only the horizontal
    // part.
    for (const auto& c : cases) {
        Printer p;
        p.setMarginLeft(500);
        p.setMarginRight(1000);
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(10);
        p.StartDoc();
        p.setTextAlign(c.code);
        p.setCurrentX(2000);
        p.setCurrentY(600);
        p.PrintText(QStringLiteral("abc"));
        const DrawOp* op = p.page(1).findText(QStringLiteral("abc"));
        EXPECT_NEAR(op->x(), c.x, 0.5) << c.code;
        EXPECT_DOUBLE_EQ(op->y(), 600) << c.code;
        EXPECT_EQ(op->align, c.code);
    }
}

TEST(PrinterDocument, TextBoxPlacesItsTextByTheAlignmentCode)
{
    const double w = 2000, h = 400, left = 1000, top = 3000;
    const double tw = monoWidth(8, 8); // "Module  ": the blanks count
    struct Case
    {
        int code;
        double x;
        char vertical; // t top, m middle, b bottom
    } cases[] = {
        {Printer::taLeftTop, left, 't'},
        {Printer::taCenterTop, left + (w - tw) / 2, 't'},
        {Printer::taRightTop, left + w - tw, 't'},
        {Printer::taLeftBottom, left, 'b'},
        {Printer::taLeftMiddle, left, 'm'},
        {Printer::taCenterMiddle, left + (w - tw) / 2, 'm'},
        {Printer::taRightMiddle, left + w - tw, 'm'},
    };
    // tw is 768.125 twips, so a centred line starts at 1000 + (2000 − 768.125) / 2 ≈ 1615.94.
    // Vertically, top codes use the box top, bottom codes put the line's foot on the box foot, and
    // middle codes split the spare height.
    for (const Case& c : cases) {
        Printer p;
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(8);
        p.setTextAlign(c.code);
        p.setBrushColor(QColor(225, 225, 225));
        const double lh = p.TextHeight(QStringLiteral("M"));
        // The final true asks for shading, and the box then carries the brush color as its fill;
        // the plain box below shows that the default leaves fill invalid.
        p.TextBox(QStringLiteral("Module  "), left, top, w, h, {}, {}, true);
        ASSERT_EQ(p.PageCount(), 1) << "a text box starts a document";
        const DrawOp* op = p.page(1).findText(QStringLiteral("Module  "));
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->kind, DrawOp::TextBox);
        EXPECT_EQ(op->rect, QRectF(left, top, w, h));
        EXPECT_EQ(op->fill, QColor(225, 225, 225));
        EXPECT_TRUE(op->border);
        EXPECT_NEAR(op->x(), c.x, 0.5) << c.code;
        const double y = c.vertical == 't'   ? top
                         : c.vertical == 'b' ? top + h - lh
                                             : top + (h - lh) / 2;
        EXPECT_NEAR(op->y(), y, 0.01) << c.code;
    }

    Printer p;
    p.TextBox(QStringLiteral("plain"), 0, 0, 1000, 200);
    EXPECT_FALSE(p.page(1).ops.back().fill.isValid()) << "only a shaded box is filled";
}

TEST(PrinterDocument, TextBoxWrapsWordsToItsWidth)
{
    Printer p;
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    const double lh = p.TextHeight(QStringLiteral("M"));
    // The box is exactly 10 characters wide, so "aaaa bbbb " fits with its trailing blank kept on
    // the first line, and "cc" goes to a second line one line height below the top at 0.
    p.TextBox(QStringLiteral("aaaa bbbb cc"), 0, 0, monoWidth(10, 10), 1000);
    const DrawOp& op = p.page(1).ops.back();
    ASSERT_EQ(op.lines.size(), 2u);
    EXPECT_EQ(op.lines[0].text, QStringLiteral("aaaa bbbb "));
    EXPECT_EQ(op.lines[1].text, QStringLiteral("cc"));
    EXPECT_DOUBLE_EQ(op.lines[1].pos.y(), lh);

    // A sixth argument of false turns wrapping off, which leaves the whole text on one line even
    // though it is wider than the box.
    p.TextBox(QStringLiteral("aaaa bbbb cc"), 0, 0, monoWidth(10, 10), 1000, false);
    EXPECT_EQ(p.page(1).ops.back().lines.size(), 1u) << "no wrapping when asked for none";
}

TEST(PrinterDocument, RectanglesAreFilledByTheBrushStyle)
{
    Printer p;
    p.setBrushColor(QColor(230, 230, 230));
    p.setPenWidth(5);
    p.DrawRectangle(1000, 2000, 3000, 2250);
    p.setBrushStyle(Printer::bsTransparent);
    p.DrawRectangle(3000, 2250, 1000, 2000); // corners in any order
    const Page& page = p.page(1);
    ASSERT_EQ(page.ops.size(), 2u);
    EXPECT_EQ(page.ops[0].kind, DrawOp::Rectangle);
    // Rectangles are stored normalised: corners (1000, 2000) and (3000, 2250) give x 1000, y 2000,
    // width 2000 and height 250, whichever corner comes first.
    EXPECT_EQ(page.ops[0].rect, QRectF(1000, 2000, 2000, 250));
    EXPECT_EQ(page.ops[0].fill, QColor(230, 230, 230));
    EXPECT_DOUBLE_EQ(page.ops[0].penWidth, 5);
    EXPECT_EQ(page.ops[1].rect, QRectF(1000, 2000, 2000, 250));
    // A transparent brush style records no fill, even though the color set earlier still fills the
    // first rectangle.
    EXPECT_FALSE(page.ops[1].fill.isValid());
}

TEST(PrinterDocument, NewPagesTakeTheOrientationInForceAndThePreviewStaysOnAPage)
{
    Printer p;
    p.setOrientation(Printer::orLandscape);
    p.StartDoc();
    p.PrintText(QStringLiteral("one"));
    p.NewPage();
    EXPECT_EQ(p.CurrentPage(), 2);
    EXPECT_DOUBLE_EQ(p.CurrentY(), p.MarginTop());
    p.setOrientation(Printer::orPortrait);
    p.NewPage();
    p.PrintText(QStringLiteral("three"));
    p.EndDoc();
    EXPECT_FALSE(p.IsDocOpen());
    ASSERT_EQ(p.PageCount(), 3);
    // Each page keeps the orientation in force when it was opened: pages 1 and 2 are landscape,
    // and page 3 is portrait with width 12240.
    EXPECT_EQ(p.page(1).orientation, Printer::orLandscape);
    EXPECT_EQ(p.page(2).orientation, Printer::orLandscape);
    EXPECT_EQ(p.page(3).orientation, Printer::orPortrait);
    EXPECT_DOUBLE_EQ(p.page(3).width, 12240);
    EXPECT_EQ(p.page(3).texts(), QStringList{QStringLiteral("three")});

    // Restoring the orientation after the document leaves its pages alone.
    p.setOrientation(Printer::orLandscape);
    EXPECT_EQ(p.page(3).orientation, Printer::orPortrait);

    const struct
    {
        int asked;
        int shown;
    } paging[] = {{2, 2}, {0, 1}, {-5, 1}, {3, 3}, {4, 3}, {1, 1}};
    // setPreviewPage clamps to 1..PageCount: 0 and −5 show page 1, and 4 shows page 3.
    for (const auto& c : paging) {
        p.setPreviewPage(c.asked);
        EXPECT_EQ(p.PreviewPage(), c.shown) << c.asked;
    }

    // A second StartDoc discards the finished pages and sends the preview back to page 1.
    p.StartDoc();
    EXPECT_EQ(p.PageCount(), 1) << "a new document replaces the old one";
    EXPECT_EQ(p.PreviewPage(), 1);
}

TEST(PrinterDocument, HeaderAndFooterPartsWithThePageNumber)
{
    Printer p;
    p.setMarginLeft(400);
    p.setMarginRight(100);
    p.setMarginTop(1000);
    p.setMarginBottom(1000);
    p.setHdrFontName(QStringLiteral("Courier New"));
    p.setHdrFontSize(10);
    p.setHdrFontBold(true);
    // '|' splits a header or footer into left, centre and right parts, and %d becomes each page's
    // own number.
    p.setHeader(QStringLiteral("left|centre|right"));
    p.setFooter(QStringLiteral("|01/02/2024  Page %d|"));
    p.StartDoc();
    p.NewPage();
    p.EndDoc();
    ASSERT_EQ(p.PageCount(), 2);
    const double lh = lineHeight(makeFont(QStringLiteral("Courier New"), 10, true));
    const Page& page = p.page(2);
    const DrawOp* left = page.findText(QStringLiteral("left"));
    const DrawOp* centre = page.findText(QStringLiteral("centre"));
    const DrawOp* right = page.findText(QStringLiteral("right"));
    const DrawOp* footer = page.findText(QStringLiteral("01/02/2024  Page 2"));
    ASSERT_TRUE(left && centre && right && footer);
    EXPECT_TRUE(left->headerFooter);
    EXPECT_TRUE(left->bold);
    EXPECT_EQ(left->fontName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(left->x(), 400);
    // With the header font, the centre part starts at 400 + (12240 − 500 − 720.12) / 2 ≈ 5909.94
    // and the right part at 12240 − 100 − 600.10 ≈ 11539.90.
    EXPECT_NEAR(centre->x(), 400 + (12240 - 500 - monoWidth(10, 6)) / 2, 0.5);
    EXPECT_NEAR(right->x(), 12240 - 100 - monoWidth(10, 5), 0.5);
    // Both lie within their margin band.
    EXPECT_GE(left->y(), 0);
    EXPECT_LE(left->y() + lh, 1000);
    // The footer line, its full height included, must fit in the band from 14840 to 15840 twips.
    EXPECT_GE(footer->y(), 15840 - 1000);
    EXPECT_LE(footer->y() + lh, 15840);
    EXPECT_NE(p.page(1).findText(QStringLiteral("01/02/2024  Page 1")), nullptr);
}

TEST(PrinterDocument, LoadsATextFileIntoPages)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("INV0001.txt"));
    QByteArray bytes;
    // Writes 120 records, each made of a prefix, the record number and one non-ASCII byte, then
    // one 300-character line.
    for (int i = 1; i <= 120; ++i)
        bytes += "H|" + QByteArray::number(i) + "|\x80\r\n";
    bytes += QByteArray(300, 'x') + "\r\n"; // wider than the line
    writeFile(path, bytes);

    Printer p;
    p.setOrientation(Printer::orLandscape);
    p.setMarginTop(1000);
    p.setMarginBottom(1000);
    p.setMarginLeft(400);
    p.setMarginRight(100);
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(8);
    p.setFooter(QStringLiteral("|Page %d|"));
    // LoadDoc opens, fills and closes a whole document by itself, so no StartDoc or EndDoc is
    // needed.
    p.LoadDoc(path);

    const double lh = p.TextHeight(QStringLiteral("x"));
    // Landscape leaves 12240 − 2000 = 10240 twips between the top and bottom margins for lines.
    const int perPage = static_cast<int>((12240 - 2000) / lh);
    const int charsPerLine = static_cast<int>((15840 - 500) / monoWidth(8));
    // Lines wrap at (15840 − 500) / 96.02 ≈ 159 characters, so the 300-character record takes 2
    // visual lines and the whole file takes 122.
    const int visualLines = 120 + (300 + charsPerLine - 1) / charsPerLine;
    EXPECT_FALSE(p.IsDocOpen());
    EXPECT_EQ(p.PageCount(), (visualLines + perPage - 1) / perPage);
    EXPECT_EQ(p.PreviewPage(), 1);

    const DrawOp* first = p.page(1).findText(QStringLiteral("H|1|\u20AC"));
    // The file is read as Windows-1252, so the high byte comes back as the character the expected
    // text holds.
    ASSERT_NE(first, nullptr) << "Windows-1252 text";
    EXPECT_DOUBLE_EQ(first->x(), 400);
    EXPECT_DOUBLE_EQ(first->y(), 1000);
    EXPECT_EQ(first->fontName, QStringLiteral("Courier New"));
    const QString firstOnPage2 = QStringLiteral("H|%1|\u20AC").arg(perPage + 1);
    ASSERT_NE(p.page(2).findText(firstOnPage2), nullptr);
    EXPECT_DOUBLE_EQ(p.page(2).findText(firstOnPage2)->y(), 1000);
    EXPECT_NE(p.page(2).findText(QStringLiteral("Page 2")), nullptr);
    EXPECT_EQ(p.page(1).findText(firstOnPage2), nullptr);

    // Nothing of the long record is lost.
    QString longText;
    // The pieces of the long record are separate ops on the last page; header and footer ops are
    // skipped when the pieces are joined.
    for (const DrawOp& op : p.page(p.PageCount()).ops) {
        if (!op.headerFooter && op.text.startsWith(QLatin1Char('x')))
            longText += op.text;
    }
    EXPECT_EQ(longText, QString(300, QLatin1Char('x')));
}

TEST(PrinterDocument, LoadingAFileThatCannotBeReadRaisesAnError)
{
    QTemporaryDir dir;
    Printer p;
    try {
        p.LoadDoc(dir.filePath(QStringLiteral("gone.txt")));
        FAIL() << "no error";
    } catch (const PrinterError& e) {
        // A missing file raises number 53 with its description, and a directory also fails to
        // load.
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.description(), QStringLiteral("File not found"));
    }
    EXPECT_THROW(p.LoadDoc(dir.path()), PrinterError);
}

TEST(PrinterDocument, LoadsAFileNamedInWindowsFormOnAMappedDrive)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("ZulData"));
    writeFile(dir.filePath(QStringLiteral("ZulData/Inv7.txt")), "H|7|\r\nL|1|\r\n");
    struct DriveC
    {
        // Maps drive C to the temporary folder and resets it on destruction, including when an
        // assertion below returns early.
        explicit DriveC(const QString& folder) { files::setDriveFolder(QLatin1Char('C'), folder); }
        ~DriveC() { files::setDriveFolder(QLatin1Char('C'), QString()); }
    } driveC(dir.path());
    Printer p;
    // An upper-case path with backslashes reaches the mixed-case file, so the drive and name
    // lookup ignores case.
    p.LoadDoc(QStringLiteral("C:\\ZULDATA\\INV7.TXT"));
    EXPECT_EQ(p.page(1).texts(), (QStringList{QStringLiteral("H|7|"), QStringLiteral("L|1|")}));
}

TEST(PrinterDocument, ParagraphWrapsBetweenTheMargins)
{
    Printer p;
    p.setMarginLeft(1000);
    // This right margin leaves exactly monoWidth(10, 10) between the margins, so 10 characters fit
    // on a line.
    p.setMarginRight(12240 - 1000 - monoWidth(10, 10));
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    p.setCurrentY(3000);
    p.Paragraph(QStringLiteral("aaaa bbbb cccc"));
    const DrawOp& op = p.page(1).ops.back();
    ASSERT_EQ(op.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(op.lines[0].pos.x(), 1000);
    EXPECT_DOUBLE_EQ(op.lines[0].pos.y(), 3000);
    // Unlike PrintText, Paragraph leaves CurrentY below its last line, two lines on from 3000.
    EXPECT_DOUBLE_EQ(p.CurrentY(), 3000 + 2 * p.TextHeight(QStringLiteral("a")));
}
