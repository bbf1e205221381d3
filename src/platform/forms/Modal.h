#pragma once
// The seam for everything modal beyond message and input boxes (those go
// through vb::Prompter): modal windows, file and folder dialogs, the print
// dialog. The program installs the Qt handler at start-up; tests install a
// scripted one that answers each modal from the test, so that no test ever
// waits on a local event loop.

#include <QPointer>
#include <QString>
#include <QWidget>

class QPrinter;

namespace forms {

class Form;

class ModalHandler
{
public:
    virtual ~ModalHandler() = default;

    // Runs a loaded window modally: shows it and returns once it has unloaded
    // (it may already be unloaded when called: then returns at once). The
    // window is shown with showModal() below.
    virtual void runModal(Form& form) = 0;

    // The file and folder dialogs; "" when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString existingFolder(QWidget* parent, const QString& caption,
                                   const QString& folder) = 0;

    // The print dialog on a printer; true when the user chose to print (the
    // printer then holds the choices made).
    virtual bool printDialog(QPrinter& printer, QWidget* parent) = 0;
};

// The production handler: a local event loop per modal window, Qt's dialogs.
class QtModalHandler : public ModalHandler
{
public:
    void runModal(Form& form) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;
};

// Held around a dialog of Qt's (a print or file dialog, a message or input
// box): when it ends, the keys go back to the control that had them, its
// window active again (and its child window the main window's active one). A
// window manager may leave the focus nowhere once a dialog (and the dialog it
// opened in turn) closes, and the program's window would look active and take
// no key.
class FocusReturn
{
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    QPointer<QWidget> m_control;
};

// Installs a handler (not owned) and answers the previous one; nullptr puts
// back the Qt handler.
ModalHandler* setModalHandler(ModalHandler* handler);
ModalHandler& modalHandler();

// Shows a window as a modal window (application modal, active), without
// waiting: what a handler's runModal does before it waits or answers.
void showModal(Form& form);

} // namespace forms
