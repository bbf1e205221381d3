#pragma once
// Message and input boxes go through one replaceable prompter, so that code which
// asks the user never needs a window: the forms layer installs its dialogs at start,
// tests install a scripted prompter.

#include <QString>

namespace vb {

// Buttons, icon and default-button styles of MsgBox (added together).
enum : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbApplicationModal = 0,
    vbSystemModal = 4096
};

// Answers of MsgBox.
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class Prompter
{
public:
    virtual ~Prompter() = default;
    // The title is already resolved (never empty unless the application title is).
    virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
    // The typed text; "" when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
};

// Installs a prompter (not owned) and returns the previous one; nullptr restores the
// default, which writes the message to standard error and answers the default button.
Prompter* setPrompter(Prompter* p);
Prompter& prompter();

// Empty title: the application's title.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

void setAppTitle(const QString& t);
QString appTitle();

// Parts of a MsgBox style.
int buttonsOf(int style);       // vbOKOnly .. vbRetryCancel
int iconOf(int style);          // 0, vbCritical, vbQuestion, vbExclamation, vbInformation
int defaultButtonOf(int style); // 1, 2 or 3
// The answer of the default button of a style (vbOK for vbOKOnly, vbNo for
// vbYesNo + vbDefaultButton2 ...).
int defaultAnswer(int style);

} // namespace vb
