/*
 * Draws a recorded page with QPainter and lets callers search its text. Rectangles are outlined
 * and may be filled; text boxes may be filled and bordered, and their lines are clipped to their
 * rectangle; plain text is drawn without a clip. renderPage saves and restores the painter's state
 * around the whole page.
 */
#include "platform/printer/Document.h"

#include "platform/printer/Fonts.h"

#include <QPainter>
#include <QPen>

namespace printer {

const DrawOp* Page::findText(const QString& text) const
{
    for (const DrawOp& op : ops) {
        // Rectangle ops are skipped, and the first op of another kind whose text matches exactly
        // is the answer.
        if (op.kind != DrawOp::Rectangle && op.text == text)
            return &op;
    }
    return nullptr;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const DrawOp& op : ops) {
        if (op.kind != DrawOp::Rectangle)
            out << op.text;
    }
    return out;
}

namespace {

QPen outlinePen(double width)
{
    QPen pen(Qt::black);
    // A width of zero or less gives a cosmetic hairline, one device pixel wide whatever the
    // painter's scale.
    if (width <= 0.0) {
        pen.setCosmetic(true);
        pen.setWidthF(0.0);
    } else {
        pen.setWidthF(width);
    }
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void drawLines(QPainter& painter, const DrawOp& op)
{
    if (op.lines.empty())
        return;
    const QFont font = makeFont(op.fontName, op.fontSize, op.bold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Each line's position is its top edge, so the font's ascent moves it down to the baseline
    // that drawText expects.
    const double base = ascent(font);
    for (const TextLine& line : op.lines)
        painter.drawText(QPointF(line.pos.x(), line.pos.y() + base), line.text);
}

} // namespace

void renderPage(QPainter& painter, const Page& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const DrawOp& op : page.ops) {
        switch (op.kind) {
        case DrawOp::Rectangle:
            painter.setPen(outlinePen(op.penWidth));
            painter.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(op.rect);
            break;
        case DrawOp::TextBox:
            if (op.fill.isValid())
                painter.fillRect(op.rect, op.fill);
            if (op.border) {
                painter.setPen(outlinePen(op.penWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(op.rect);
            }
            // The clip is saved and restored so that it does not reach the ops drawn after this
            // box.
            painter.save();
            painter.setClipRect(op.rect, Qt::IntersectClip);
            drawLines(painter, op);
            painter.restore();
            break;
        case DrawOp::Text:
            drawLines(painter, op);
            break;
        }
    }
    painter.restore();
}

} // namespace printer
