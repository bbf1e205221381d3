#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace printer {

// All positions and sizes are twips (1/1440 inch) from the top left corner of
// the page; font sizes are points.

// One line of text as it lands on the page: its top left corner and width.
struct TextLine
{
    QPointF pos;
    QString text;
    double width = 0.0;
};

struct DrawOp
{
    enum Kind {
        Text,      // text printed at the current position
        TextBox,   // text inside a box, aligned by the alignment code
        Rectangle, // a box, outlined and perhaps filled
    };

    Kind kind = Text;
    QRectF rect;                 // the box (text box, rectangle) or the text's bounds
    QString text;                // the text as it was given
    std::vector<TextLine> lines; // where each of its lines was placed
    QString fontName;            // as the report named it ("Arial")
    double fontSize = 0.0;
    bool bold = false;
    int align = 0; // text alignment code in force
    QColor fill;   // invalid: not filled
    bool border = false;
    double penWidth = 0.0;     // 0: the thinnest line the device draws
    bool headerFooter = false; // part of the page header or footer

    double x() const { return lines.empty() ? rect.left() : lines.front().pos.x(); }
    double y() const { return lines.empty() ? rect.top() : lines.front().pos.y(); }
};

struct Page
{
    double width = 0.0;
    double height = 0.0;
    int orientation = 0; // 0 portrait, 1 landscape
    std::vector<DrawOp> ops;

    // The first operation whose whole text is exactly `text`, or null.
    const DrawOp* findText(const QString& text) const;
    // The texts of the page in the order they were printed (boxes included).
    QStringList texts() const;
};

// Paints one page. The painter's coordinates must be twips with the origin at
// the page's top left corner.
void renderPage(QPainter& painter, const Page& page);

} // namespace printer
