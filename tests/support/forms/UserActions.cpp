#include "support/forms/UserActions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void focus(QWidget* w)
{
    QWidget* top = w->window();
    if (QApplication::activeWindow() != top)
        QApplication::setActiveWindow(top);
    w->setFocus(Qt::OtherFocusReason);
    settle();
}

void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QTest::keyClick(w, c.toLatin1());
        settle();
    }
}

void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(w, k, mods);
    settle();
}

void keyboard(Qt::Key k, Qt::KeyboardModifiers mods)
{
    // An open menu grabs the keyboard; otherwise the active window has it.
    QWidget* to = QApplication::activePopupWidget();
    if (!to)
        to = QApplication::activeWindow();
    if (to && to->windowHandle())
        QTest::keyClick(to->windowHandle(), k, mods);
    settle();
}

void mouseClick(QWidget* w, QPoint at)
{
    QWindow* window = w->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      window->mapFromGlobal(w->mapToGlobal(at)));
    settle();
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

namespace {

// Where a user clicks: the middle, or the box of a check box or option button
// (their text may not reach the middle).
QPoint clickPoint(QWidget* w)
{
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        return QPoint(qMin(8, w->width() / 2), w->height() / 2);
    return w->rect().center();
}

} // namespace

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, clickPoint(w));
    settle();
}

void doubleClick(QWidget* w)
{
    doubleClick(w, w->rect().center());
}

void click(QWidget* w, QPoint at)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

void doubleClick(QWidget* w, QPoint at)
{
    // As the platform delivers it: press, release, double-click, release.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

} // namespace testsupport
