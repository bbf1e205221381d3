/*
 * Drives a PrintPreview widget as a user would. Keystrokes page through a four-page document, zoom
 * modes change the scale, and grabbed pixels show which page is painted and where it sits. A
 * separate check renders one Printer page straight into an image through renderPage to confirm
 * that page coordinates are twips.
 */
#include "platform/printer/PrintPreview.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace printer;

TEST(PrinterPreview, PagingKeysMoveThePageShownWithinTheDocument)
{
    PrintPreview preview;
    preview.resize(600, 400);
    // StartDoc opens page 1 and each NewPage adds one, so three calls give four pages.
    preview.StartDoc();
    for (int i = 0; i < 3; ++i)
        preview.NewPage();
    preview.EndDoc();
    ASSERT_EQ(preview.PageCount(), 4);

    const struct
    {
        Qt::Key key;
        int page;
    } steps[] = {
        {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 3}, {Qt::Key_End, 4},    {Qt::Key_PageDown, 4},
        {Qt::Key_PageUp, 3},   {Qt::Key_Home, 1},     {Qt::Key_PageUp, 1},
    };
    // Paging stops at both ends: PageDown on page 4 and PageUp on page 1 leave the page shown as
    // it was.
    for (const auto& s : steps) {
        QTest::keyClick(&preview, s.key);
        EXPECT_EQ(preview.PreviewPage(), s.page) << s.key;
    }
}

TEST(PrinterPreview, PaintsThePageShownFittedByTheZoomMode)
{
    PrintPreview preview;
    preview.resize(400, 700);
    preview.setBrushColor(QColor(255, 0, 0));
    preview.StartDoc();
    preview.DrawRectangle(0, 0, 6120, 7920); // top left quarter of page 1
    preview.NewPage();
    preview.EndDoc();

    preview.setZoomMode(Printer::zmPageWidth);
    const double widthScale = preview.scale();
    preview.setZoomMode(Printer::zmWholePage);
    EXPECT_LT(preview.scale(), widthScale) << "a tall window: the whole page is smaller";
    preview.setZoomMode(Printer::zmActualSize);
    // Actual size draws one pixel per fifteen twips, which is 96 pixels per inch.
    EXPECT_DOUBLE_EQ(preview.scale(), 1.0 / 15);

    preview.setZoomMode(Printer::zmWholePage);
    const QImage shown = preview.grab().toImage();
    const double s = preview.scale();
    const QSize vp = preview.viewport()->size();
    // The page is centred across the viewport, so its left edge sits half the spare width in; the
    // red quarter's middle lies at 3060, 3960 twips.
    const double left = (vp.width() - 12240 * s) / 2;
    // The middle of the red quarter is red on page 1 ...
    EXPECT_EQ(shown.pixelColor(int(left + 3060 * s), int(8 + 3960 * s)), QColor(255, 0, 0));
    preview.setPreviewPage(2);
    const QImage second = preview.grab().toImage();
    EXPECT_EQ(second.pixelColor(int(left + 3060 * s), int(8 + 3960 * s)), QColor(Qt::white));
}

TEST(PrinterPreview, RendersPagesInTwips)
{
    Printer p;
    p.setBrushColor(QColor(0, 0, 255));
    p.DrawRectangle(1440, 1440, 2880, 2880);     // one inch square, one inch in
    QImage img(850, 1100, QImage::Format_RGB32); // 100 dpi Letter
    img.fill(Qt::white);
    QPainter painter(&img);
    // A scale of 100/1440 maps twips to pixels at 100 per inch, so the inch square from 1440 to
    // 2880 twips covers pixels 100 to 200; 150 is inside it, while 90 and 210 are outside.
    painter.scale(100.0 / 1440, 100.0 / 1440);
    renderPage(painter, p.page(1));
    painter.end();
    EXPECT_EQ(img.pixelColor(150, 150), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(90, 90), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(210, 210), QColor(Qt::white));
}
