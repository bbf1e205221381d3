#pragma once
// Errors reported in one manner for the whole program, and the field error
// box of the entry forms that check each field as it is left (the field is
// listed in the error box, coloured, and the error sound plays).

#include "library/ErrorMessages.h"

#include <QString>

class QWidget;

namespace controls {
class zqErrorBox;
}
namespace forms {
class Form;
}

// The trap of a window's load: shows "Error Loading Form: " with the window's
// name, number and description (title "Error Displaying Form"), then hides
// every control of the window whose name does not start with "tmr" and shows
// the exit control, so the user can only close the window.
void vqFormLoadError(forms::Form& window, QWidget* exitControl, const QString& windowName,
                     const QString& errorNumber, const QString& description);

// Lists a field's error in the box (shown when hidden), plays the error sound
// when its file is there, and paints the field in the error colour (a BGR
// colour number).
void vqShowFieldError(controls::zqErrorBox& box, qint32 errorColour, QWidget* field, qint16 fieldId,
                      const QString& message);

// Removes the field's error, hides the box when none is left, and paints the
// field in the normal colour.
void vqClearFieldError(controls::zqErrorBox& box, qint32 normalColour, QWidget* field,
                       qint16 fieldId);

// Empties the box (it stays as it is shown or hidden) and paints every text
// box of the window in the normal colour.
void vqClearAllErrors(controls::zqErrorBox& box, qint32 normalColour, forms::Form& window);

// Plays a sound file (Windows form) without waiting; a file that is missing
// or cannot be played stays silent.
void vqPlaySound(const QString& file);

// The error sound: "\ZULMedia\ErrorSound.wav" under the current folder.
QString vqErrorSoundPath();
