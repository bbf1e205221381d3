#include "support/forms/LiveBoxes.h"

#include "support/forms/UserActions.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

namespace testsupport {

LiveBoxes::LiveBoxes(Qt::Key answer) : m_answer(answer), m_previous(vb::setPrompter(&m_prompter))
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

LiveBoxes::~LiveBoxes()
{
    m_timer.stop();
    vb::setPrompter(m_previous);
}

void LiveBoxes::poll()
{
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    if (box == m_box) {
        // A box that did not close on its key would hold the test for ever.
        if (++m_waited > 300) {
            ADD_FAILURE() << "the box \"" << box->windowTitle().toStdString()
                          << "\" stayed open after its key";
            box->reject();
        }
        return;
    }
    // The user answers a box once it is in front, with the keyboard.
    if (QApplication::activeWindow() != box)
        return;
    m_box = box;
    m_waited = 0;
    m_titles << box->windowTitle();
    keyboard(m_answer);
}

} // namespace testsupport
