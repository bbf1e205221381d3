#pragma once
// Answers every modal of the forms layer from the test: modal windows, file
// and folder dialogs, the print dialog. Install one for a test (it puts the
// previous handler back when it goes).
//
//   testsupport::ScriptedModals modals;
//   modals.answerWindow("frmvqSelectFile", [](forms::Form& f) {
//       QTest::mouseClick(f.findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
//   });
//   opener.doSomethingThatShowsItModally();
//
// A modal window is shown (loaded, visible, active) and the answer runs at
// once, inside Show, as a user would act on it; Show returns when the window
// has unloaded. An answer that leaves the window open is followed by the close
// box. A modal nobody scripted is answered by the close box (a window) or by
// cancel (a dialog) and recorded as unexpected, which fails the test.

#include "platform/forms/Form.h"
#include "platform/forms/Modal.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

namespace testsupport {

class ScriptedModals : public forms::ModalHandler
{
public:
    ScriptedModals();
    ~ScriptedModals() override;
    ScriptedModals(const ScriptedModals&) = delete;
    ScriptedModals& operator=(const ScriptedModals&) = delete;

    // The next modal window must be of that name (its objectName, which is
    // the window's class name unless set otherwise); the answer acts on it.
    void answerWindow(const QString& name, std::function<void(forms::Form&)> answer);
    // The next file, folder or print dialog answers this ("" cancels).
    void answerFile(const QString& path);
    void answerPrint(bool print);
    // The same, running `meanwhile` while the dialog is open (what the dialog
    // or the window manager does to the windows and the focus).
    void answerPrint(bool print, std::function<void()> meanwhile);

    // What was shown, in order: window names, "file:<caption>", "print".
    const QStringList& shown() const { return m_shown; }
    // Modals that came with no answer waiting (or another kind than the next
    // answer). The destructor fails the test when any are here or when
    // answers are left over, unless expectUnanswered() was called.
    const QStringList& unexpected() const { return m_unexpected; }
    int pending() const { return static_cast<int>(m_answers.size()); }
    void allowLeftovers() { m_strict = false; }

    void runModal(forms::Form& form) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) override;
    bool printDialog(QPrinter& printer, QWidget* parent) override;

private:
    struct Answer
    {
        enum Kind { Window, File, Print } kind;
        QString name;
        std::function<void(forms::Form&)> window;
        QString path;
        bool print = false;
        std::function<void()> meanwhile;
    };
    bool next(Answer::Kind kind, const QString& what, Answer& out);
    QString fileAnswer(const QString& caption);

    forms::ModalHandler* m_previous;
    std::deque<Answer> m_answers;
    QStringList m_shown;
    QStringList m_unexpected;
    bool m_strict = true;
};

} // namespace testsupport
