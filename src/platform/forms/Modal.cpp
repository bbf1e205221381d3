/*
 * Picks the handler for modal windows and Qt dialogs, and implements the Qt one. setModalHandler
 * swaps a global pointer, and modalHandler falls back to a static QtModalHandler while none is
 * set. runModal shows the form, then runs a local event loop until the form unloads or is
 * destroyed. The file dialogs hold a FocusReturn. Its constructor records the focused control; its
 * destructor runs after the dialog closes, making that control's window and sub-window active
 * again and refocusing it.
 */
#include "platform/forms/Modal.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>

namespace forms {

namespace {
QtModalHandler g_qtHandler;
ModalHandler* g_handler = nullptr;
} // namespace

ModalHandler* setModalHandler(ModalHandler* handler)
{
    ModalHandler* previous = g_handler;
    g_handler = handler;
    return previous;
}

ModalHandler& modalHandler()
{
    return g_handler ? *g_handler : g_qtHandler;
}

FocusReturn::FocusReturn() : m_control(QApplication::focusWidget()) {}

FocusReturn::~FocusReturn()
{
    QWidget* control = m_control;
    if (!control || !control->isVisible() || !control->isEnabled())
        return;
    // The control already has the keys in an active window, so there is nothing to restore.
    if (QApplication::focusWidget() == control && control->window()->isActiveWindow())
        return;
    QWidget* top = control->window();
    // Only the nearest enclosing sub-window is made active, so the control's child window becomes
    // the area's active one.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            if (QMdiArea* area = sub->mdiArea())
                area->setActiveSubWindow(sub);
            break;
        }
    }
    top->activateWindow();
    QApplication::setActiveWindow(top);
    control->setFocus(Qt::ActiveWindowFocusReason);
}

void QtModalHandler::runModal(Form& form)
{
    QPointer<Form> f(&form);
    showModal(form);
    // If showing the form already unloaded or destroyed it, no signal would ever quit the loop, so
    // return at once.
    if (!f || !f->isLoaded())
        return;
    QEventLoop loop;
    QObject::connect(f, &Form::formUnloaded, &loop, &QEventLoop::quit);
    // Destruction also ends the wait, so a form deleted without unloading does not leave the loop
    // running forever.
    QObject::connect(f, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

QString QtModalHandler::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
{
    const FocusReturn focusBack;
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtModalHandler::saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
{
    const FocusReturn focusBack;
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

QString QtModalHandler::existingFolder(QWidget* parent, const QString& caption,
                                       const QString& folder)
{
    const FocusReturn focusBack;
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

bool QtModalHandler::printDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace forms
