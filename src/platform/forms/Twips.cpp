/*
 * Reads and sets a widget's place and size in twips: each value is converted with toPixels on the
 * way in and toTwips on the way out, and each single setter keeps the widget's other coordinate in
 * its current pixels.
 */
#include "platform/forms/Twips.h"

namespace forms {

void Move(QWidget* w, int left, int top, int width, int height)
{
    // A negative width or height keeps the current pixel size; for example, Move(w, 150, 300) puts
    // w at pixel (10, 20), because (150 + 7) / 15 = 10, and leaves its size unchanged.
    const QSize size(width < 0 ? w->width() : toPixels(width),
                     height < 0 ? w->height() : toPixels(height));
    w->setGeometry(QRect(QPoint(toPixels(left), toPixels(top)), size));
}

int Left(const QWidget* w)
{
    return toTwips(w->x());
}
int Top(const QWidget* w)
{
    return toTwips(w->y());
}
int Width(const QWidget* w)
{
    return toTwips(w->width());
}
int Height(const QWidget* w)
{
    return toTwips(w->height());
}

void setLeft(QWidget* w, int left)
{
    w->move(toPixels(left), w->y());
}
void setTop(QWidget* w, int top)
{
    w->move(w->x(), toPixels(top));
}
void setWidth(QWidget* w, int width)
{
    w->resize(toPixels(width), w->height());
}
void setHeight(QWidget* w, int height)
{
    w->resize(w->width(), toPixels(height));
}

} // namespace forms
