#pragma once
// Colours come as the run time's numbers: &H00BBGGRR, red in the low byte.
// "RGB FF8080" in a layout is red FF, green 80, blue 80, the number &H008080FF.

#include <QColor>
#include <QWidget>

namespace forms {

constexpr qint32 RGB(int red, int green, int blue)
{
    return static_cast<qint32>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

QColor toQColor(qint32 bgr);
qint32 fromQColor(const QColor& c);

// A control's back and fore colour. Text boxes, lists and combo boxes paint
// their entry area; every other control its whole face.
void setBackColor(QWidget* w, qint32 bgr);
qint32 BackColor(const QWidget* w);
void setForeColor(QWidget* w, qint32 bgr);
qint32 ForeColor(const QWidget* w);

// The run time's named colours.
constexpr qint32 vbBlack = 0x000000;
constexpr qint32 vbRed = 0x0000FF;
constexpr qint32 vbGreen = 0x00FF00;
constexpr qint32 vbYellow = 0x00FFFF;
constexpr qint32 vbBlue = 0xFF0000;
constexpr qint32 vbMagenta = 0xFF00FF;
constexpr qint32 vbCyan = 0xFFFF00;
constexpr qint32 vbWhite = 0xFFFFFF;

} // namespace forms
