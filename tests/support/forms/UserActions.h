#pragma once
// Typing and clicking as a user would, on the offscreen platform: each helper
// sends the events through QTest and then lets the posted ones run (the Tab
// that Enter sends, deferred activations), so a test reads the result at once.

#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;
class QAbstractButton;

namespace testsupport {

// Lets pending events run (a few rounds, for events that post others).
void settle();

// Gives the widget the focus (its window is made active first).
void focus(QWidget* w);
// Types text into a widget, character by character.
void type(QWidget* w, const QString& text);
// One key, with modifiers, sent to the widget (normally the focus widget).
void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
// The widget that has the keyboard focus now.
QWidget* focused();
// A key as the keyboard gives it: to the window that has the keyboard (an
// open menu, else the active window), which hands it on as the platform
// does: a menu's Alt letter and the other shortcuts first, then the widget
// with the focus. When no window is active the key reaches nothing.
void keyboard(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier);
// A left click as the mouse gives it, at a point of a widget: through the
// window, so an open menu closes first and the click reaches what lies under
// it.
void mouseClick(QWidget* w, QPoint at);

// A left click, and a double click, in the middle of a widget.
void click(QWidget* w);
void doubleClick(QWidget* w);
// The same at a point of the widget (a row of a list's viewport).
void click(QWidget* w, QPoint at);
void doubleClick(QWidget* w, QPoint at);

} // namespace testsupport
