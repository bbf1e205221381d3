#pragma once
// What the messages of the run and of its builders share: their line break, the
// "Quit Processing?" question, and how an error or a refused value is told.

#include <QString>

namespace invoicing {

class RunState;
class UnsafeValueError;

// The line break of the run's messages.
inline const QString kCrLf = QStringLiteral("\r\n");

// A "Quit Processing?" question after a failed look-up (critical, Yes and No): Yes
// stops the run; No lets it go on as it stood (a Cancel given meanwhile is never
// undone). The record asked about is not billed either way.
void askToQuit(RunState& run, const QString& prompt, const QString& title);

// The value with its control characters named ("[U+0009]"), so that a message shows
// where they are.
QString withControlsNamed(const QString& value);

// The message of the error being handled (call it inside a catch block): the
// engine's and the run time's errors keep their numbers, a file error names its
// file, a refused value is told by unsafeValueText.
QString caughtErrorText();

// The message of a refused value: the record, the field, why it was refused,
// and the value (a long one by its start).
QString unsafeValueText(const UnsafeValueError& e);

} // namespace invoicing
