/*
 * Arranges the shown, not-minimised child windows of a multiple-document area so they fill its
 * viewport in equal bands or equal columns, in creation order. Both public functions call tile
 * with a different direction. Hidden and minimised windows keep their place.
 */
#include "shell/MdiArrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace shell {
namespace {

// The windows to arrange: shown and not minimised, in creation order.
QList<QMdiSubWindow*> arrangeable(QMdiArea& area)
{
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* s : area.subWindowList(QMdiArea::CreationOrder)) {
        if (s->isVisible() && !s->isMinimized())
            out << s;
    }
    return out;
}

void tile(QMdiArea& area, bool bands)
{
    const QList<QMdiSubWindow*> windows = arrangeable(area);
    if (windows.isEmpty())
        return;
    const QRect client = area.viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = windows.at(i);
        // A maximised window is restored first so the new geometry can take effect.
        if (s->isMaximized())
            s->showNormal();
        QRect r;
        if (bands) {
            // Each edge is computed as height*i/n, so bands touch with no gaps and the last one
            // ends exactly at the bottom: with a height of 100 and 3 windows the bands are 0–33,
            // 33–66 and 66–100.
            const int top = client.height() * i / n;
            const int bottom = client.height() * (i + 1) / n;
            r = QRect(0, top, client.width(), bottom - top);
        } else {
            const int left = client.width() * i / n;
            const int right = client.width() * (i + 1) / n;
            r = QRect(left, 0, right - left, client.height());
        }
        s->setGeometry(r);
    }
}

} // namespace

void tileHorizontally(QMdiArea& area)
{
    tile(area, true);
}
void tileVertically(QMdiArea& area)
{
    tile(area, false);
}

} // namespace shell
