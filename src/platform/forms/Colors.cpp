/*
 * Converts between the run time's colour numbers and QColor, and applies them to a widget's
 * palette. The back colour goes to the Base role on entry controls and to the Window and Button
 * roles on the rest, and is read back from that same role. The fore colour is written to all three
 * text roles but read back only from the one the control paints its text with.
 */
#include "platform/forms/Colors.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace forms {

QColor toQColor(qint32 bgr)
{
    // Red is the low byte, so &H008080FF gives red FF, green 80 and blue 80.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

qint32 fromQColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

namespace {

// Entry controls paint their text area with the Base role, the rest their face
// with the Window role.
bool paintsBase(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

} // namespace

void setBackColor(QWidget* w, qint32 bgr)
{
    QPalette p = w->palette();
    const QColor c = toQColor(bgr);
    if (paintsBase(w)) {
        p.setColor(QPalette::Base, c);
    } else {
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Button, c);
        // A plain widget paints its Window colour only when it fills its background automatically;
        // without this call the colour would not show.
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

qint32 BackColor(const QWidget* w)
{
    // Reads the role setBackColor wrote for this kind of control, so a colour that was set reads
    // back as the same number.
    return fromQColor(w->palette().color(paintsBase(w) ? QPalette::Base : QPalette::Window));
}

void setForeColor(QWidget* w, qint32 bgr)
{
    QPalette p = w->palette();
    const QColor c = toQColor(bgr);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

qint32 ForeColor(const QWidget* w)
{
    return fromQColor(w->palette().color(paintsBase(w) ? QPalette::Text : QPalette::WindowText));
}

} // namespace forms
