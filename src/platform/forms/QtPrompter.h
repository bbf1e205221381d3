#pragma once
// Message and input boxes on Qt: the production side of vb::Prompter, with
// the run time's icons, buttons, default button and the program's title.

#include "platform/vb/Interaction.h"

#include <QList>
#include <QMessageBox>

class QDialog;

namespace forms {

// What a message box of a MsgBox style shows and how it answers.
struct MessageBoxLook
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons; // left to right
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The button Esc and the close box press; NoButton when the box has no
    // way out but its buttons (Yes/No, Abort/Retry/Ignore).
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};
MessageBoxLook messageBoxLook(int style);
// The MsgBox answer (vbOK ... vbNo) of a button.
int answerOf(QMessageBox::StandardButton button);
// The prompt as a message box shows it: CR LF and lone CR become line breaks.
QString promptText(const QString& prompt);
// The prompt as the box lays it out: a path ("C:\ZULUSER", "C:/DATA") is
// held together by zero-width joiners, so a long line wraps at its blanks and
// never between a drive and its folders.
QString keepPathsWhole(const QString& text);

// The width a message box or dialog needs for its whole title in the frame
// (the title, the frame's icon and buttons), in pixels; and making a dialog
// at least that wide.
int titleRoom(const QString& title);
void keepTitleWhole(QDialog& dialog, const QString& title);

class QtPrompter : public vb::Prompter
{
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
};

// Installs the Qt prompter for the rest of the run.
void installQtPrompter();

// Everything the program's start-up sets up for its windows: the Qt prompter,
// the Qt modal handler and the font substitutions.
void installQtRuntime();

} // namespace forms
