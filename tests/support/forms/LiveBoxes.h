#pragma once
// Message and input boxes shown for real, as the program shows them (its Qt
// prompter), and closed from the keyboard as a user closes them: each box,
// once it has the keyboard, gets one key. For tests of what happens around a
// box (where the keys go once it has gone); the scripted prompter stands
// aside while one of these lives.
//
//     testsupport::LiveBoxes boxes;            // Enter closes each box
//     testsupport::keyboard(Qt::Key_O, Qt::AltModifier);
//     EXPECT_EQ(boxes.titles(), QStringList{"File Not Found."});

#include "platform/forms/QtPrompter.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <Qt>

class QDialog;

namespace testsupport {

class LiveBoxes
{
public:
    explicit LiveBoxes(Qt::Key answer = Qt::Key_Return);
    ~LiveBoxes();
    LiveBoxes(const LiveBoxes&) = delete;
    LiveBoxes& operator=(const LiveBoxes&) = delete;

    // The titles of the boxes shown, in order.
    const QStringList& titles() const { return m_titles; }

private:
    void poll();

    Qt::Key m_answer;
    forms::QtPrompter m_prompter;
    vb::Prompter* m_previous;
    QTimer m_timer;
    QPointer<QDialog> m_box; // the box being answered
    int m_waited = 0;        // polls since it was answered
    QStringList m_titles;
};

} // namespace testsupport
