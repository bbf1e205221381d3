#pragma once
// The program's application object, with the event loop's last resort: an
// exception that reaches the loop (a handler that let an error go) is shown with
// its number and description, and the program goes on. Such an exception is a
// fault of the code that threw it, never the end of a user's session.

#include <QApplication>

namespace forms {

class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the exception being handled, as the last resort does (call it inside a
// catch block): the run time's, the engine's and the file layer's errors with their
// numbers, any other as 51 "Internal error".
void reportUncaughtException();

} // namespace forms
