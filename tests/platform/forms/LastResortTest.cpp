#include "platform/forms/LastResort.h"

#include "platform/files/FileSystemError.h"
#include "platform/vb/Variant.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::ScriptedPrompter;

// An exception that a handler lets go reaches the event loop's last resort: it is
// shown with its number and description, and the program goes on handling events.
TEST(LastResort, AnExceptionThatReachesTheEventLoopIsShownAndTheProgramGoesOn)
{
    ASSERT_NE(dynamic_cast<forms::Application*>(QCoreApplication::instance()), nullptr);
    struct Case
    {
        const char* name;
        std::function<void()> raise;
        QString prompt;
    };
    const std::vector<Case> cases = {
        {"engine error",
         [] { throw vb::RuntimeError(3026, QStringLiteral("Not enough space on disk.")); },
         QStringLiteral("Error Number: 3026\r\nError: Not enough space on disk.")},
        {"file error", [] { throw files::FileSystemError(61, QStringLiteral("C:\\DATA\\X.txt")); },
         QStringLiteral("Error Number: 61\r\nError: Disk full: C:\\DATA\\X.txt")},
        {"any other", [] { throw std::logic_error("broken"); },
         QStringLiteral("Error Number: 51\r\nError: Internal error: broken")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompts;
        // A handler that lets the error go, reached through the application's
        // notify as any event is. (Not a mouse click: Qt lets go of a pointer
        // event's points only when its handler returns, so a click unwound by
        // the exception would leak them and fail the leak check.)
        QObject target;
        int handled = 0;
        struct Raiser : QObject
        {
            std::function<void()> onEvent;
            bool event(QEvent* e) override
            {
                if (e->type() != QEvent::User)
                    return QObject::event(e);
                onEvent();
                return true;
            }
        } raiser;
        raiser.onEvent = [&] {
            if (++handled == 1)
                c.raise();
        };
        prompts.expectMessage(QStringLiteral("Unexpected Error"), c.prompt,
                              vb::vbCritical + vb::vbOKOnly);
        QEvent first(QEvent::User);
        QCoreApplication::sendEvent(&raiser, &first);
        QEvent second(QEvent::User);
        QCoreApplication::sendEvent(&raiser, &second); // the program still answers
        EXPECT_EQ(handled, 2);

        // An event the loop delivers itself (a timer) is caught the same way.
        prompts.expectMessage(QStringLiteral("Unexpected Error"), c.prompt,
                              vb::vbCritical + vb::vbOKOnly);
        bool after = false;
        QTimer::singleShot(0, &target, [&] { c.raise(); });
        QTimer::singleShot(0, &target, [&] { after = true; });
        QTRY_VERIFY(after);
        EXPECT_EQ(prompts.pending(), 0u);
    }
}
