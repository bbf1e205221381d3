#pragma once
// The error boxes of procedures that go on or give up after an error, through
// the message seam (headless: the data procedures and look-ups use them).

#include <QString>

// The box of a procedure that goes on or gives up after an error.
void vqErrorMessage(const QString& procedure, const QString& errorNumber,
                    const QString& description, bool isFunction);

// The same box asking "Continue Processing?": False when the user says No.
bool vqContinueOnError(const QString& procedure, const QString& errorNumber,
                       const QString& description);
