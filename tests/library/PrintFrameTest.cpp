/*
 * Checks the report print frame helpers on the fake print system: starting and ending a document
 * in a preview window, the paging keys, the banner row at the foot of the page, the heading, data,
 * label and value cells, and the preview window's layout. The fixture opens a document on a
 * printer control with 500-twip margins and a fixed clock, and the cell tests read the drawing
 * operations left on its current page. Besides what they draw, the helpers are checked for putting
 * back the font, brush, bold and alignment they change.
 */
#include "library/PrintFrame.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/MdiForm.h"
#include "platform/printer/FakePrintSystem.h"
#include "platform/printer/Fonts.h"
#include "platform/printer/PrintPreview.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Variant.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using printer::DrawOp;
using printer::Page;

namespace {

// A preview window as the report windows are built: the preview control,
// Begin, Exit, the status line, and one control of the window's own.
class PreviewWindow : public forms::Form
{
public:
    // Sizes and positions are in twips, as the report windows lay them out. lblProcess starts
    // hidden so the tests can see vqPrintStart show it, and Timer1 is hidden so the layout tests
    // can check it is left alone.
    PreviewWindow()
    {
        setObjectName(QStringLiteral("frmTestPreview"));
        setClientSize(9255, 5685);
        VSPrinter = new printer::PrintPreview(this);
        forms::registerControl(VSPrinter, QStringLiteral("VSPrinter"));
        forms::Move(VSPrinter, 255, 120, 8760, 4830);
        cmdBegin =
            new forms::CommandButton(this, QStringLiteral("cmdBegin"), QStringLiteral("&Begin"));
        forms::Move(cmdBegin, 7365, 5115, 870, 360);
        cmdExit =
            new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
        forms::Move(cmdExit, 8340, 5115, 690, 360);
        lblProcess = new forms::Label(this, QStringLiteral("lblProcess"));
        forms::Move(lblProcess, 285, 5130, 4140, 270);
        cmdPrint =
            new forms::CommandButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
        forms::Move(cmdPrint, 5000, 5115, 870, 360);
        Timer1 = new forms::Label(this, QStringLiteral("Timer1"));
        Timer1->hide();
        lblProcess->hide();
    }

    printer::PrintPreview* VSPrinter;
    forms::CommandButton* cmdBegin;
    forms::CommandButton* cmdExit;
    forms::Label* lblProcess;
    forms::CommandButton* cmdPrint;
    forms::Label* Timer1;
};

// A distance in twips as the window can hold it (whole pixels).
int tw(int twips)
{
    // Converts to pixels and back, so an expected position is rounded as the window rounds it; raw
    // twips could miss by that rounding.
    return forms::toTwips(forms::toPixels(twips));
}

double widthIn(const QString& font, double points, bool bold, const QString& text)
{
    // The width a text takes in the given font, from which the tests derive their expected x
    // positions.
    return printer::textWidth(printer::makeFont(font, points, bold), text);
}

// The rectangles and texts a cell left on the page.
std::vector<const DrawOp*> opsOf(const Page& page, DrawOp::Kind kind)
{
    std::vector<const DrawOp*> out;
    // Keeps the drawing order, so front() is the first operation of the kind and back() the last.
    for (const DrawOp& op : page.ops)
        if (op.kind == kind)
            out.push_back(&op);
    return out;
}

class PrintFrame : public ::testing::Test
{
protected:
    PrintFrame()
    {
        // The fixed clock gives the banner its date 03/07/2024 and time 3:45 PM.
        vb::setClock(&clock);
        // The banner expectations subtract the 500-twip right margin from the 12240-twip page
        // width.
        control.setMarginLeft(500);
        control.setMarginRight(500);
        control.setMarginBottom(500);
        // The document is opened before each test so page() has a current page.
        control.StartDoc();
    }
    ~PrintFrame() override { vb::setClock(nullptr); }

    const Page& page() const { return control.page(control.CurrentPage()); }

    vb::FixedClock clock{QDateTime(QDate(2024, 3, 7), QTime(15, 45, 10))};
    printer::Printer control;
};

} // namespace

// ---- start and end ------------------------------------------------------------------

TEST(PrintFrameStart, StartsTheDocumentInTheOrientationAskedWithMarginsOf500ForZero)
{
    FakePrintSystem system;
    const struct
    {
        const char* given;
        const char* written;
        int orientation;
    } cases[] = {
        {" ", "P", printer::Printer::orPortrait},  {"", "", printer::Printer::orPortrait},
        {"p", "P", printer::Printer::orPortrait},  {"l", "L", printer::Printer::orLandscape},
        {"L", "L", printer::Printer::orLandscape}, {"X", "X", printer::Printer::orPortrait},
    };
    // " " becomes "P", "" stays "", lower case is upper-cased, and any letter but L prints
    // portrait while the given letter is written back.
    for (const auto& c : cases) {
        PreviewWindow w;
        QString orientation = QString::fromLatin1(c.given);
        // All four margins are given as zero and start at 500.
        EXPECT_TRUE(vqPrintStart(w, *w.VSPrinter, orientation, false, 0, 0, 0, 0));
        EXPECT_EQ(orientation, QString::fromLatin1(c.written));
        EXPECT_EQ(w.VSPrinter->Orientation(), c.orientation) << c.given;
        EXPECT_TRUE(w.VSPrinter->IsDocOpen());
        // Starting also turns Begin into Cancel and shows the status line.
        EXPECT_EQ(w.cmdBegin->Caption(), QStringLiteral("&Cancel"));
        EXPECT_FALSE(w.lblProcess->isHidden());
    }

    PreviewWindow w;
    // Only a zero margin becomes 500: 400, 300 and 700 are kept while the top's 0 becomes 500.
    vqPrintStart(w, *w.VSPrinter, QStringLiteral("P"), false, 400, 300, 0, 700);
    EXPECT_EQ(w.VSPrinter->MarginLeft(), 400);
    EXPECT_EQ(w.VSPrinter->MarginRight(), 300);
    EXPECT_EQ(w.VSPrinter->MarginTop(), 500);
    EXPECT_EQ(w.VSPrinter->MarginBottom(), 700);
}

TEST(PrintFrameStart, APrinterErrorShowsTheProblemAndStartsNoDocument)
{
    FakePrintSystem system;
    system.device = QStringLiteral("Office Laser");
    // A nonzero error makes vqPrintStart show the message and return false with no document open;
    // the Begin caption and the status line change anyway.
    system.error = 1;
    system.errorMessage = QStringLiteral("Paper jam");
    testsupport::ScriptedPrompter prompter;
    prompter.expectMessage(
        QStringLiteral("Printer Problem Detected"),
        QStringLiteral(" Printer Error: Paper jam\r\n\r\nPrinter Device: Office Laser"),
        vb::vbCritical + vb::vbOKOnly);
    PreviewWindow w;
    EXPECT_FALSE(vqPrintStart(w, *w.VSPrinter, QStringLiteral("P"), false, 0, 0, 0, 0));
    EXPECT_EQ(w.VSPrinter->PageCount(), 0);
    EXPECT_FALSE(w.VSPrinter->IsDocOpen());
    EXPECT_EQ(w.cmdBegin->Caption(), QStringLiteral("&Cancel"));
    EXPECT_FALSE(w.lblProcess->isHidden());
}

TEST(PrintFrameEnd, EndsTheDocumentPutsTheOrientationBackAndTellsHowItEnded)
{
    FakePrintSystem system;
    // Finished or stopped, ending closes the document, returns true and puts portrait back, while
    // page 1 keeps the landscape it was printed in.
    for (bool finished : {true, false}) {
        PreviewWindow w;
        // Begin is hidden here so the test can see vqPrintEnd show it again with its new caption.
        w.cmdBegin->hide();
        vqPrintStart(w, *w.VSPrinter, QStringLiteral("L"), false, 0, 0, 0, 0);
        EXPECT_TRUE(vqPrintEnd(w, *w.VSPrinter, vb::Variant(qint16(0)), finished));
        EXPECT_FALSE(w.VSPrinter->IsDocOpen());
        EXPECT_EQ(w.VSPrinter->Orientation(), printer::Printer::orPortrait);
        EXPECT_EQ(w.VSPrinter->page(1).orientation, printer::Printer::orLandscape);
        EXPECT_EQ(w.cmdBegin->Caption(), QStringLiteral("&Max View"));
        EXPECT_FALSE(w.cmdBegin->isHidden());
        EXPECT_EQ(w.lblProcess->Caption(),
                  finished ? QStringLiteral("Report Finished, Press 'P' to Print")
                           : QStringLiteral("Report STOPPED BY USER (INCOMPLETE)"));
    }
}

TEST(PrintFramePaging, PagingKeysMoveThePreviewAndOtherKeysDoNothing)
{
    printer::Printer control;
    control.StartDoc();
    // Five pages: the one StartDoc opens plus four more.
    for (int i = 0; i < 4; ++i)
        control.NewPage();
    control.EndDoc();
    const struct
    {
        qint16 key;
        int shown;
    } steps[] = {{34, 2}, {34, 3}, {35, 5}, {34, 5}, {33, 4}, {80, 4}, {36, 1}, {33, 1}, {40, 1}};
    for (const auto& s : steps) {
        vqPrintPageKeys(control, s.key);
        EXPECT_EQ(control.PreviewPage(), s.shown) << s.key;
    }
}

// ---- the banner row -----------------------------------------------------------------

TEST_F(PrintFrame, BannerRowAcrossTheFootOfThePage)
{
    // An odd fill is set so the test can check it is put back.
    control.setBrushColor(QColor(1, 2, 3));
    // A page of 0 prints the current page, shown as "  1".
    EXPECT_EQ(vqPrintPageHeader(control, QStringLiteral("Tavrilo"), QStringLiteral("Job Sites"),
                                true, true, true, 0),
              1);
    // Ten text boxes, each grey caption followed by its white value, on a row 200 high whose top
    // lies 700 twips above the 15840-twip page bottom.
    const auto boxes = opsOf(page(), DrawOp::TextBox);
    ASSERT_EQ(boxes.size(), 10u);
    const struct
    {
        const char* text;
        double left;
        double width;
        int align;
        QColor fill;
    } expected[] = {
        {"Module  ", 500, 760, 8, QColor(225, 225, 225)},
        {"  Tavrilo", 1260, 2380, 6, Qt::white},
        {"Report  ", 3640, 680, 8, QColor(225, 225, 225)},
        {" Job Sites", 4320, 12240 - 500 - 3740 - 4320, 6, Qt::white},
        {"Date ", 12240 - 500 - 3740, 440, 8, QColor(225, 225, 225)},
        {"  03/07/2024", 12240 - 500 - 3300, 1000, 6, Qt::white},
        {"Time ", 12240 - 500 - 2300, 480, 8, QColor(225, 225, 225)},
        {" 3:45 PM", 12240 - 500 - 1820, 900, 7, Qt::white},
        {"Page ", 12240 - 500 - 920, 460, 8, QColor(225, 225, 225)},
        {"  1", 12240 - 500 - 460, 460, 6, Qt::white},
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        const DrawOp& b = *boxes[i];
        EXPECT_EQ(b.text, QString::fromLatin1(expected[i].text)) << i;
        EXPECT_EQ(b.rect, QRectF(expected[i].left, 15840 - 700, expected[i].width, 200)) << i;
        EXPECT_EQ(b.align, expected[i].align) << i;
        EXPECT_EQ(b.fill, expected[i].fill) << i;
        EXPECT_EQ(b.fontName, QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(b.fontSize, 8);
    }
    EXPECT_EQ(control.BrushColor(), QColor(1, 2, 3)) << "the fill in force before is put back";
}

TEST_F(PrintFrame, BannerOptionsGiveTheirWidthToTheReportCellAndPageFiveShowsFive)
{
    // With the first option off the Date pair is left out and its 1440 twips (440 + 1000) go to
    // the report value, whose width becomes 12240 − 500 − 2300 − 4320.
    vqPrintPageHeader(control, QStringLiteral("M"), QStringLiteral("R"), false, true, true, 5);
    const Page& p = page();
    ASSERT_NE(p.findText(QStringLiteral(" R")), nullptr);
    EXPECT_DOUBLE_EQ(p.findText(QStringLiteral(" R"))->rect.width(), 12240 - 500 - 2300 - 4320);
    EXPECT_EQ(p.findText(QStringLiteral("Date ")), nullptr);
    EXPECT_NE(p.findText(QStringLiteral("  5")), nullptr);

    // With all three options off the Time and Page pairs (2300 twips together) go as well and the
    // report value runs to the right margin.
    vqPrintPageHeader(control, QStringLiteral("M"), QStringLiteral("S"), false, false, false, 0);
    EXPECT_DOUBLE_EQ(page().findText(QStringLiteral(" S"))->rect.width(), 12240 - 500 - 4320);
}

TEST_F(PrintFrame, BannerTimeOnA12HourClockInEightCharacters)
{
    const struct
    {
        int hour, minute;
        const char* shown;
    } times[] = {{9, 0, " 9:00 AM"},   {12, 10, "12:10 PM"}, {10, 45, "10:45 AM"},
                 {15, 45, " 3:45 PM"}, {0, 5, "12:05 AM"},   {23, 59, "11:59 PM"}};
    for (const auto& t : times) {
        clock.set(QDateTime(QDate(2024, 12, 31), QTime(t.hour, t.minute, 30)));
        // A new page each time, so findText sees only this banner and the page number follows
        // CurrentPage.
        control.NewPage();
        vqPrintPageHeader(control, QStringLiteral("M"), QStringLiteral("R"), true, true, true, 0);
        EXPECT_NE(page().findText(QString::fromLatin1(t.shown)), nullptr) << t.shown;
        EXPECT_NE(page().findText(QStringLiteral("  12/31/2024")), nullptr);
        EXPECT_NE(page().findText(QStringLiteral("  %1").arg(control.CurrentPage())), nullptr);
    }
}

// ---- the cells ----------------------------------------------------------------------

TEST_F(PrintFrame, HeadingCellCentredBoldInAGreyBoxAndTwiceAsHighWithASecondLine)
{
    // Fonts, fill and alignment unlike the cell's own, so the test can see each of them put back.
    control.setFontName(QStringLiteral("Times New Roman"));
    control.setFontSize(18);
    control.setBrushColor(QColor(9, 9, 9));
    control.setTextAlign(0);
    // Returns the cell's right edge: 1120 + 2000 = 3120.
    EXPECT_EQ(vqPrintHeadCell(control, 1120, 2000, 250, 2000, QStringLiteral("Tag"), QString(),
                              false, false),
              3120);
    const DrawOp* box = opsOf(page(), DrawOp::Rectangle).back();
    EXPECT_EQ(box->rect, QRectF(1120, 2000, 2000, 250));
    EXPECT_EQ(box->fill, QColor(230, 230, 230));
    const DrawOp* text = page().findText(QStringLiteral("Tag"));
    ASSERT_NE(text, nullptr);
    // Centred across the 2000-twip box in Arial 8 bold, 40 twips below the cell's top.
    EXPECT_NEAR(
        text->x(),
        1120 + (2000 - widthIn(QStringLiteral("Arial"), 8, true, QStringLiteral("Tag"))) / 2, 0.01);
    EXPECT_DOUBLE_EQ(text->y(), 2040);
    EXPECT_EQ(text->fontName, QStringLiteral("Arial"));
    EXPECT_TRUE(text->bold);
    EXPECT_DOUBLE_EQ(text->fontSize, 8);
    EXPECT_EQ(control.FontName(), QStringLiteral("Times New Roman")) << "font put back";
    EXPECT_DOUBLE_EQ(control.FontSize(), 18);
    EXPECT_EQ(control.BrushColor(), QColor(9, 9, 9));

    // A second line doubles the box to 500 high; the second text sits at 3000 + 240 = 3240, also
    // centred and bold.
    vqPrintHeadCell(control, 0, 3000, 250, 1500, QStringLiteral("Invoice"),
                    QStringLiteral("Amount"), false, false);
    EXPECT_EQ(opsOf(page(), DrawOp::Rectangle).back()->rect, QRectF(0, 3000, 1500, 500));
    const DrawOp* second = page().findText(QStringLiteral("Amount"));
    EXPECT_DOUBLE_EQ(second->y(), 3240);
    EXPECT_TRUE(second->bold);
    EXPECT_NEAR(second->x(),
                (1500 - widthIn(QStringLiteral("Arial"), 8, true, QStringLiteral("Amount"))) / 2,
                0.01);
}

TEST_F(PrintFrame, DataCellPlacesItsTextByItsOptions)
{
    // The width of " abc" in Courier New 8, from which each expected x is derived.
    const double w8 = widthIn(QStringLiteral("Courier New"), 8, false, QStringLiteral(" abc"));
    const struct
    {
        const char* name;
        bool centred, numeric, rightAligned;
        double x;
    } cases[] = {
        {"left", false, false, false, 1000 + 80},
        {"centred", true, false, false, 1000 + (2000 - w8) / 2},
        {"right", false, false, true, 1000 + 2000 - (w8 + 50)},
        {"numeric wins over centring", true, true, false, 1000 + 1900 - w8},
    };
    for (const auto& c : cases) {
        control.NewPage();
        // A data cell returns its top, 3000, not its right edge as the heading cell does.
        EXPECT_EQ(vqPrintCell(control, 1000, 3000, 250, 2000, QStringLiteral(" abc"), c.centred,
                              false, c.numeric, c.rightAligned, false, 0, QString()),
                  3000);
        const DrawOp* text = page().findText(QStringLiteral(" abc"));
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_NEAR(text->x(), c.x, 0.01) << c.name;
        EXPECT_DOUBLE_EQ(text->y(), 3062) << c.name; // 250 x 0.25 = 62.5, to even
        EXPECT_EQ(text->fontName, QStringLiteral("Courier New"));
        EXPECT_DOUBLE_EQ(text->fontSize, 8);
        // The first rectangle on the page is the cell's box.
        const DrawOp* box = opsOf(page(), DrawOp::Rectangle).front();
        EXPECT_EQ(box->rect, QRectF(1000, 3000, 2000, 250));
        EXPECT_FALSE(box->fill.isValid()) << "a data cell's box is not filled";
    }
    EXPECT_EQ(control.BrushStyle(), printer::Printer::bsSolid) << "brush style put back";
}

TEST_F(PrintFrame, DataCellShrinksATextThatDoesNotFitAndDrawsOnlyTheBoxForABlankText)
{
    const QString text(20, QLatin1Char('x'));
    const double w8 = widthIn(QStringLiteral("Courier New"), 8, false, text);
    // Fits when the text and 100 twips of air fit the box.
    for (double width : {w8 + 100, w8 + 99}) {
        control.NewPage();
        vqPrintCell(control, 0, 0, 250, static_cast<qint32>(std::floor(width)), text, false, false,
                    false, false, false, 0, QString());
        const bool fits = std::floor(width) >= w8 + 100;
        EXPECT_DOUBLE_EQ(page().findText(text)->fontSize, fits ? 8 : 6) << width;
        // The control's 10 points are put back after the cell.
        EXPECT_DOUBLE_EQ(control.FontSize(), 10) << "size put back";
    }

    control.NewPage();
    // A blank text draws only the box, leaving one operation on the page.
    vqPrintCell(control, 0, 0, 250, 500, QStringLiteral("   "), false, true, false, false, false, 0,
                QStringLiteral("Arial"));
    EXPECT_EQ(page().ops.size(), 1u);
    EXPECT_EQ(page().ops.front().kind, DrawOp::Rectangle);

    control.NewPage();
    // With the bold option the text is drawn bold in the font given, and bold is switched off
    // again after it.
    vqPrintCell(control, 0, 0, 250, 2000, QStringLiteral("B"), false, true, false, false, false, 0,
                QStringLiteral("Arial"));
    EXPECT_TRUE(page().findText(QStringLiteral("B"))->bold);
    EXPECT_EQ(page().findText(QStringLiteral("B"))->fontName, QStringLiteral("Arial"));
    EXPECT_FALSE(control.FontBold()) << "bold switched off after the text";
}

// The printed list of invoices: "Accounts Payable" does not fit its 1200-twip
// type cell at 8 points. Shrunk to 6 points it stays inside its own cell,
// placed across as the cell's option says by its own width (not run into the
// end date before it), and down a quarter of the cell's height, as any text.
TEST_F(PrintFrame, DataCellPlacesAShrunkTextInsideItsOwnCellAsItsOptionSays)
{
    const QString text = QStringLiteral("Accounts Payable");
    const QString font = QStringLiteral("Courier New");
    const double w6 = widthIn(font, 6, false, text);
    ASSERT_GT(widthIn(font, 8, false, text) + 100, 1200) << "does not fit at 8 points";
    const double left = 3000, right = left + 1200;
    // Where the option puts it, moved inside the cell where it would cross
    // an edge (80 twips in, 50 before the right edge or ending at 95 % leave
    // no room for 1152 twips in 1200).
    const auto inside = [&](double x) { return std::max(left, std::min(x, right - w6)); };
    const struct
    {
        const char* name;
        bool centred, numeric, rightAligned;
        double x;
    } cases[] = {
        {"left", false, false, false, inside(left + 80)},
        {"centred", true, false, false, left + (1200 - w6) / 2},
        {"right", false, false, true, inside(right - (w6 + 50))},
        {"numeric", false, true, false, inside(left + 1140 - w6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control.NewPage();
        vqPrintCell(control, 3000, 3000, 250, 1200, text, c.centred, false, c.numeric,
                    c.rightAligned, false, 0, QString());
        const DrawOp* op = page().findText(text);
        ASSERT_NE(op, nullptr);
        EXPECT_DOUBLE_EQ(op->fontSize, 6);
        EXPECT_NEAR(op->x(), c.x, 0.01);
        EXPECT_GE(op->x(), left);
        EXPECT_LE(op->x() + w6, right);
        EXPECT_DOUBLE_EQ(op->y(), 3062); // 250 x 0.25 = 62.5, to even
    }
    // A text too wide even at 6 points starts at its own cell's left edge.
    control.NewPage();
    const QString longText(40, QLatin1Char('W'));
    // Forty W's are too wide even at 6 points, so centring would start left of the cell; the text
    // is kept from starting before the cell's left edge.
    vqPrintCell(control, 3000, 3000, 250, 1200, longText, true, false, false, false, false, 0,
                QString());
    EXPECT_GE(page().findText(longText)->x(), left);
}

TEST_F(PrintFrame, LabelCellWritesItsDefaultsBackAndAlignsItsCaption)
{
    QString text = QStringLiteral("  ");
    qint16 size = 0;
    QString align;
    // The blank text, zero size and empty alignment are written back as " ", 8 and "R", and the
    // cell returns its right edge, 1000 + 2400 = 3400.
    EXPECT_EQ(vqPrintLabelCell(control, 2000, 1000, 250, 2400, text, size, align), 3400);
    EXPECT_EQ(text, QStringLiteral(" "));
    EXPECT_EQ(size, 8);
    EXPECT_EQ(align, QStringLiteral("R"));

    const QString caption = QStringLiteral("Job Site:");
    const double w = widthIn(QStringLiteral("Arial"), 8, false, caption);
    const struct
    {
        const char* align;
        double x;
    } cases[] = {
        {"R", 1000 + 2400 - (w + 50)}, {"L", 1050}, {"C", 1000 + (2400 - w) / 2 + 50}, {"?", 777}};
    for (const auto& c : cases) {
        control.NewPage();
        control.setCurrentX(777);
        vqPrintLabelCell(control, 2000, 1000, 250, 2400, caption, 0, QString::fromLatin1(c.align));
        const DrawOp* t = page().findText(caption);
        EXPECT_NEAR(t->x(), c.x, 0.01) << c.align;
        EXPECT_DOUBLE_EQ(t->y(), 2025) << c.align; // 250 x 0.1, to even
        EXPECT_EQ(t->fontName, QStringLiteral("Arial"));
        // A label cell's box is filled grey (230).
        EXPECT_EQ(opsOf(page(), DrawOp::Rectangle).front()->fill, QColor(230, 230, 230));
    }
}

TEST_F(PrintFrame, ValueCellPrintsTheTrimmedTextAfterOneBlank)
{
    const struct
    {
        const char* text;
        bool noLeadingBlank;
        const char* shown;
    } cases[] = {
        {"", false, " "}, {"   ", true, " "}, {"  abc ", false, " abc"}, {"  abc ", true, "abc"}};
    for (const auto& c : cases) {
        control.NewPage();
        qint32 size = 0;
        // Returns the right edge, 3400 + 8000 = 11400, writes 10 for the zero size, and prints at
        // the left edge in Courier New 10 bold in a white box.
        EXPECT_EQ(vqPrintValueCell(control, 2000, 3400, 250, 8000, QString::fromLatin1(c.text),
                                   true, false, size, c.noLeadingBlank),
                  11400);
        EXPECT_EQ(size, 10);
        const DrawOp* t = page().findText(QString::fromLatin1(c.shown));
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_DOUBLE_EQ(t->x(), 3400);
        EXPECT_DOUBLE_EQ(t->y(), 2025);
        EXPECT_EQ(t->fontName, QStringLiteral("Courier New"));
        EXPECT_DOUBLE_EQ(t->fontSize, 10);
        EXPECT_TRUE(t->bold);
        EXPECT_FALSE(control.FontBold());
        EXPECT_EQ(opsOf(page(), DrawOp::Rectangle).front()->fill, QColor(Qt::white));
    }
}

// ---- layout -------------------------------------------------------------------------

TEST(PrintFrameLayout, MaxViewStretchesThePreviewAndNormalViewPutsItBack)
{
    FakePrintSystem system;
    PreviewWindow w;
    // A 12000 by 9000 twip window; normal view is measured from its outer size H and W, max view
    // from its inner ScaleHeight and ScaleWidth.
    w.resize(forms::toPixels(12000), forms::toPixels(9000));
    const int H = w.Height(), W = w.Width();
    const int innerH = w.ScaleHeight(), innerW = w.ScaleWidth();
    QString orientation = QStringLiteral("l");

    // The arguments run top 120, left 255, height 4830, width 8760; the lower-case "l" is written
    // back upper-cased.
    vqPrintLayout(w, *w.VSPrinter, forms::vbMaximized, 120, 255, 4830, 8760, orientation, false);
    EXPECT_EQ(orientation, QStringLiteral("L"));
    EXPECT_TRUE(w.cmdPrint->isHidden()) << "other controls hidden in max view";
    EXPECT_FALSE(w.cmdBegin->isHidden());
    EXPECT_FALSE(w.cmdExit->isHidden());
    EXPECT_FALSE(w.lblProcess->isHidden());
    EXPECT_FALSE(w.VSPrinter->isHidden());
    EXPECT_EQ(w.cmdBegin->Caption(), QStringLiteral("&Restore"));
    // Exit's 690-twip width plus 250 from the inner right edge; Begin, 870 wide, sits 150 to the
    // left of Exit.
    const int e = 690 + 250;
    EXPECT_EQ(forms::Top(w.cmdExit), tw(innerH - 540));
    EXPECT_EQ(forms::Left(w.cmdExit), tw(innerW - e));
    EXPECT_EQ(forms::Left(w.cmdBegin), tw(innerW - (e + 870 + 150)));
    EXPECT_EQ(forms::Top(w.lblProcess), forms::Top(w.cmdBegin));
    EXPECT_EQ(forms::Left(w.lblProcess), 285);
    // The preview lies 50 in and 300 down, is 100 narrower and 1000 shorter than the inner area,
    // and shows the whole page.
    EXPECT_EQ(forms::Left(w.VSPrinter), tw(50));
    EXPECT_EQ(forms::Top(w.VSPrinter), tw(300));
    EXPECT_EQ(forms::Width(w.VSPrinter), tw(innerW - 100));
    EXPECT_EQ(forms::Height(w.VSPrinter), tw(innerH - 1000));
    EXPECT_EQ(w.VSPrinter->ZoomMode(), printer::Printer::zmWholePage);

    vqPrintLayout(w, *w.VSPrinter, forms::vbNormal, 120, 255, 4830, 8760, QStringLiteral("P"),
                  false);
    EXPECT_FALSE(w.cmdPrint->isHidden()) << "every control shown in normal view";
    EXPECT_TRUE(w.Timer1->isHidden()) << "Timer1 is left alone";
    EXPECT_EQ(w.cmdBegin->Caption(), QStringLiteral("&Max View"));
    // In normal view the buttons sit 1000 above the outer bottom, Exit 300 from the outer right
    // with Begin 100 before it, and the preview goes back to the rectangle given.
    EXPECT_EQ(forms::Top(w.cmdExit), tw(H - 1000));
    EXPECT_EQ(forms::Top(w.cmdBegin), tw(H - 1000));
    EXPECT_EQ(forms::Left(w.cmdExit), tw(W - (690 + 300)));
    EXPECT_EQ(forms::Left(w.cmdBegin), tw(W - (690 + 300 + 870 + 100)));
    EXPECT_EQ(QRect(forms::Left(w.VSPrinter), forms::Top(w.VSPrinter), forms::Width(w.VSPrinter),
                    forms::Height(w.VSPrinter)),
              QRect(255, 120, 8760, 4830));

    // The top-level window's distances.
    vqPrintLayout(w, *w.VSPrinter, forms::vbMaximized, 120, 255, 4830, 8760, QStringLiteral("P"),
                  true);
    EXPECT_EQ(forms::Top(w.cmdExit), tw(innerH - 900));
    EXPECT_EQ(forms::Height(w.VSPrinter), tw(innerH - 1400));
    vqPrintLayout(w, *w.VSPrinter, forms::vbNormal, 120, 255, 4830, 8760, QStringLiteral("P"),
                  true);
    EXPECT_EQ(forms::Top(w.cmdExit), tw(H - 1100));
}

// Max view keeps the buttons, the status line and the preview inside the
// window however far the window lies from its container's corner and however
// much frame and caption it has: a maximised child of the main window, and a
// top-level window away from the screen's corner.
TEST(PrintFrameLayout, MaxViewKeepsEverythingInsideTheWindow)
{
    FakePrintSystem system;
    forms::MDIForm main;
    main.resize(forms::toPixels(15000), forms::toPixels(11000));
    main.Show();
    PreviewWindow child;
    // A maximised child of the main window, and below a top-level window moved away from the
    // screen's corner, so both have offsets and frames of their own.
    child.setMdiChild(true);
    child.Show();
    ASSERT_TRUE(child.subWindow());
    child.SetWindowState(forms::vbMaximized);
    PreviewWindow top;
    top.resize(forms::toPixels(12000), forms::toPixels(9000));
    top.Move(2400, 1800);

    for (auto [w, spacing] : {std::pair{&child, false}, std::pair{&top, true}}) {
        SCOPED_TRACE(spacing ? "top-level window" : "child window");
        vqPrintLayout(*w, *w->VSPrinter, forms::vbMaximized, 120, 255, 4830, 8760,
                      QStringLiteral("P"), spacing);
        // rect() is in the window's own coordinates, as its controls' geometry is, so where the
        // window itself lies does not enter the check.
        const QRect inside = w->rect();
        for (QWidget* c :
             {static_cast<QWidget*>(w->cmdExit), static_cast<QWidget*>(w->cmdBegin),
              static_cast<QWidget*>(w->lblProcess), static_cast<QWidget*>(w->VSPrinter)}) {
            EXPECT_TRUE(inside.contains(c->geometry()))
                << c->objectName().toStdString() << " lies outside the window";
        }
        EXPECT_LT(w->VSPrinter->geometry().bottom(), w->cmdExit->geometry().top())
            << "the preview ends above the buttons";
    }
}

TEST(PrintFrameLayout, ASmallWindowKeepsThePreviewOrIsLeftAlone)
{
    FakePrintSystem system;
    PreviewWindow w;
    // A window at most 3000 twips wide: max view still turns the caption to Restore, but hides the
    // preview and leaves it where it was.
    w.resize(forms::toPixels(2985), forms::toPixels(2400));
    ASSERT_LE(w.Width(), 3000);
    vqPrintLayout(w, *w.VSPrinter, forms::vbMaximized, 120, 255, 4830, 8760, QStringLiteral("P"),
                  false);
    EXPECT_EQ(w.cmdBegin->Caption(), QStringLiteral("&Restore"));
    EXPECT_EQ(forms::Left(w.VSPrinter), 255) << "the preview stays where it was";
    EXPECT_TRUE(w.VSPrinter->isHidden());

    PreviewWindow tiny;
    // At most 400 twips high and minimised, the layout changes nothing, caption and shown controls
    // included.
    tiny.resize(forms::toPixels(6000), forms::toPixels(390));
    ASSERT_LE(tiny.Height(), 400);
    vqPrintLayout(tiny, *tiny.VSPrinter, forms::vbMinimized, 120, 255, 4830, 8760,
                  QStringLiteral("P"), false);
    EXPECT_EQ(tiny.cmdBegin->Caption(), QStringLiteral("&Begin")) << "nothing changes";
    EXPECT_FALSE(tiny.cmdPrint->isHidden());
}
