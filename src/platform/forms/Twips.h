#pragma once
// Positions and sizes of windows and controls are kept in twips, 1440 to the
// inch, as the layouts of the program are written. A screen pixel is taken as
// 15 twips (96 dots to the inch) whatever the screen: Qt already scales
// logical pixels on dense screens, and a fixed ratio keeps layout rules
// testable.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace forms {

constexpr int TwipsPerPixel = 15;

// Nearest pixel, halves away from zero.
constexpr int toPixels(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}
constexpr int toTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// A control's place in its container, in twips (the run time's Move).
void Move(QWidget* w, int left, int top, int width = -1, int height = -1);
int Left(const QWidget* w);
int Top(const QWidget* w);
int Width(const QWidget* w);
int Height(const QWidget* w);
void setLeft(QWidget* w, int left);
void setTop(QWidget* w, int top);
void setWidth(QWidget* w, int width);
void setHeight(QWidget* w, int height);

} // namespace forms
