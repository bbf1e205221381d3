/*
 * Paints the current page of the Printer base on a gray viewport as a white sheet with a shadow,
 * scaled by the zoom mode, and sizes the scroll bars to the scaled sheet plus a gap. The Printer
 * hooks documentChanged and previewPageChanged refresh the scroll bars and repaint, and paging
 * keys go through setPreviewPage, which clamps the page number.
 */
#include "platform/printer/PrintPreview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace printer {

namespace {
constexpr int gap = 8;               // pixels around the page
constexpr double screenTwips = 15.0; // twips per pixel at 96 dpi
} // namespace

PrintPreview::PrintPreview(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

QSizeF PrintPreview::shownPageSize() const
{
    // With no pages the sheet still shows, sized from the paper and orientation.
    if (PageCount() == 0)
        return QSizeF(PageWidth(), PageHeight());
    const Page& p = page(PreviewPage());
    return QSizeF(p.width, p.height);
}

double PrintPreview::scale() const
{
    const QSizeF page = shownPageSize();
    // The floor of one pixel keeps the scale positive when the viewport is smaller than the gaps.
    const double w = std::max(1, viewport()->width() - 2 * gap);
    const double h = std::max(1, viewport()->height() - 2 * gap);
    switch (ZoomMode()) {
    // The result is pixels per twip: at actual size a 12240-twip wide page is 816 pixels.
    case zmActualSize:
        return 1.0 / screenTwips;
    case zmPageWidth:
        return w / page.width();
    default:
        // Whole-page mode takes the smaller ratio so both dimensions fit.
        return std::min(w / page.width(), h / page.height());
    }
}

void PrintPreview::updateScrollBars()
{
    const QSizeF page = shownPageSize() * scale();
    // Rounding up keeps the last partial pixel of the sheet reachable by scrolling.
    const int contentW = static_cast<int>(std::ceil(page.width())) + 2 * gap;
    const int contentH = static_cast<int>(std::ceil(page.height())) + 2 * gap;
    horizontalScrollBar()->setRange(0, std::max(0, contentW - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, contentH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
}

void PrintPreview::documentChanged()
{
    updateScrollBars();
    viewport()->update();
}

void PrintPreview::previewPageChanged()
{
    updateScrollBars();
    // A new page or zoom starts at the top of the sheet; the horizontal offset is kept.
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PrintPreview::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PrintPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    const double s = scale();
    const QSizeF size = shownPageSize() * s;
    double left = gap - horizontalScrollBar()->value();
    // A sheet narrower than the viewport is centered and the horizontal scroll value is ignored.
    if (size.width() + 2 * gap < viewport()->width())
        left = (viewport()->width() - size.width()) / 2.0;
    const double top = gap - verticalScrollBar()->value();
    const QRectF sheet(left, top, size.width(), size.height());
    painter.fillRect(sheet.translated(3, 3), QColor(64, 64, 64));
    painter.fillRect(sheet, Qt::white);
    if (PageCount() == 0)
        return;
    // Clipping keeps operations outside the page off the gray; translate then scale gives
    // renderPage the twip coordinates it needs.
    painter.setClipRect(sheet);
    painter.translate(left, top);
    painter.scale(s, s);
    renderPage(painter, page(PreviewPage()));
}

void PrintPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        setPreviewPage(PreviewPage() + 1);
        break;
    case Qt::Key_PageUp:
        setPreviewPage(PreviewPage() - 1);
        break;
    case Qt::Key_Home:
        setPreviewPage(1);
        break;
    case Qt::Key_End:
        setPreviewPage(PageCount());
        break;
    default:
        // Other keys, such as the arrows, scroll through the base class and are not accepted here.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace printer
