/*
 * Runs every event delivery inside a catch-all, so that an exception escaping a handler becomes a
 * critical message box and the event loop keeps running. describeCurrent rethrows the exception
 * being handled and turns it into a number and text. reportUncaughtException shows that pair, so
 * it may only be called inside a catch block.
 */
#include "platform/forms/LastResort.h"

#include "platform/files/FileSystemError.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Variant.h"

namespace forms {

namespace {

constexpr int kInternalError = 51;

struct Shown
{
    int number;
    QString description;
};

Shown describeCurrent()
{
    try {
        // A bare throw rethrows the exception currently being handled; outside a catch block there
        // is none, and the program terminates.
        throw;
    } catch (const vb::RuntimeError& e) {
        return {e.number(), e.description()};
    } catch (const files::FileSystemError& e) {
        return {e.number(), e.description() + QStringLiteral(": ") + e.path()};
    } catch (const std::exception& e) {
        return {kInternalError,
                QStringLiteral("Internal error: ") + QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {kInternalError, QStringLiteral("Internal error")};
    }
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportUncaughtException();
        // The failed event counts as not handled, and the loop goes on to the next one.
        return false;
    }
}

void reportUncaughtException()
{
    const Shown e = describeCurrent();
    try {
        vb::MsgBox(QStringLiteral("Error Number: ") + QString::number(e.number) +
                       QStringLiteral("\r\nError: ") + e.description,
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Unexpected Error"));
    } catch (...) {
        // The box itself failed: there is nothing left to show it with, and ending
        // the session is what this handler exists to prevent.
    }
}

} // namespace forms
