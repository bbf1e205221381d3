/*
 * Answers every modal of the forms layer during a test. answerWindow, answerFile and answerPrint
 * queue answers, and each handler override takes them strictly from the front through next().
 * Every modal is logged in m_shown. A modal with no matching front answer goes to m_unexpected and
 * gets the close box, an empty path or false. Construction installs the object as the handler;
 * destruction restores the previous one and then reports unexpected modals and unused answers.
 */
#include "support/forms/ScriptedModals.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace testsupport {

ScriptedModals::ScriptedModals() : m_previous(forms::setModalHandler(this)) {}

ScriptedModals::~ScriptedModals()
{
    forms::setModalHandler(m_previous);
    // allowLeftovers() turns off both reports below.
    if (!m_strict)
        return;
    for (const QString& u : m_unexpected)
        ADD_FAILURE() << "modal shown without an answer: " << qPrintable(u);
    for (const Answer& a : m_answers) {
        ADD_FAILURE() << "scripted answer never used: "
                      << qPrintable(a.kind == Answer::Window ? a.name
                                    : a.kind == Answer::File ? QStringLiteral("file dialog")
                                                             : QStringLiteral("print dialog"));
    }
}

void ScriptedModals::answerWindow(const QString& name, std::function<void(forms::Form&)> answer)
{
    Answer a{Answer::Window, name, std::move(answer), QString(), false, {}};
    m_answers.push_back(std::move(a));
}

void ScriptedModals::answerFile(const QString& path)
{
    m_answers.push_back(Answer{Answer::File, QString(), {}, path, false, {}});
}

void ScriptedModals::answerPrint(bool print)
{
    m_answers.push_back(Answer{Answer::Print, QString(), {}, QString(), print, {}});
}

void ScriptedModals::answerPrint(bool print, std::function<void()> meanwhile)
{
    m_answers.push_back(
        Answer{Answer::Print, QString(), {}, QString(), print, std::move(meanwhile)});
}

bool ScriptedModals::next(Answer::Kind kind, const QString& what, Answer& out)
{
    // A mismatch leaves the front answer queued: with a File answer waiting and window "frmA"
    // shown, "frmA" is recorded as unexpected and the File answer waits for the next file dialog.
    if (m_answers.empty() || m_answers.front().kind != kind ||
        (kind == Answer::Window && m_answers.front().name != what)) {
        m_unexpected << what;
        return false;
    }
    out = std::move(m_answers.front());
    m_answers.pop_front();
    return true;
}

void ScriptedModals::runModal(forms::Form& form)
{
    // The guard turns null if the form is deleted while it shows or while the answer runs.
    QPointer<forms::Form> f(&form);
    const QString name = form.objectName();
    forms::showModal(form);
    if (!f || !f->isLoaded())
        return; // it closed itself while loading
    m_shown << name;
    Answer a;
    if (next(Answer::Window, name, a) && a.window)
        a.window(*f);
    // Posted events run first, so a window the answer is closing can unload itself before the
    // close box is used.
    QCoreApplication::processEvents();
    if (f && f->isLoaded())
        f->Unload(forms::vbFormControlMenu);
}

QString ScriptedModals::fileAnswer(const QString& caption)
{
    m_shown << QStringLiteral("file:") + caption;
    Answer a;
    // An unmatched dialog returns an empty path, the cancel answer.
    if (!next(Answer::File, QStringLiteral("file:") + caption, a))
        return QString();
    return a.path;
}

QString ScriptedModals::openFileName(QWidget*, const QString& caption, const QString&,
                                     const QString&)
{
    return fileAnswer(caption);
}

QString ScriptedModals::saveFileName(QWidget*, const QString& caption, const QString&,
                                     const QString&)
{
    return fileAnswer(caption);
}

QString ScriptedModals::existingFolder(QWidget*, const QString& caption, const QString&)
{
    return fileAnswer(caption);
}

bool ScriptedModals::printDialog(QPrinter&, QWidget*)
{
    m_shown << QStringLiteral("print");
    Answer a;
    if (!next(Answer::Print, QStringLiteral("print"), a))
        return false;
    // meanwhile runs before the result returns, while the caller still waits on the dialog.
    if (a.meanwhile)
        a.meanwhile();
    return a.print;
}

} // namespace testsupport
