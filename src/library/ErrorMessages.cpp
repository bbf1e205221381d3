/*
 * Builds the two critical error boxes of procedures that trap an error. Both go through vb::MsgBox
 * under the title "Error During Processing" and put the procedure, the error number and the
 * description on separate lines joined by CR LF.
 */
#include "library/ErrorMessages.h"

#include "platform/vb/Interaction.h"

namespace {
const QString kErrorCrLf = QStringLiteral("\r\n");
} // namespace

void vqErrorMessage(const QString& procedure, const QString& errorNumber,
                    const QString& description, bool isFunction)
{
    // The first line reads "Function" or "Form" as isFunction says, and the box offers OK only.
    vb::MsgBox(QStringLiteral("Error Encountered In ") +
                   (isFunction ? QStringLiteral("Function") : QStringLiteral("Form")) +
                   QStringLiteral(": ") + procedure + kErrorCrLf + QStringLiteral("Error: ") +
                   errorNumber + kErrorCrLf + description,
               vb::vbCritical + vb::vbOKOnly, QStringLiteral("Error During Processing"));
}

bool vqContinueOnError(const QString& procedure, const QString& errorNumber,
                       const QString& description)
{
    const int answer =
        vb::MsgBox(QStringLiteral("Error Encountered In Form: ") + procedure + kErrorCrLf +
                       QStringLiteral("Error: ") + errorNumber + kErrorCrLf + description +
                       kErrorCrLf + kErrorCrLf + QStringLiteral("Continue Processing?"),
                   vb::vbCritical + vb::vbYesNo, QStringLiteral("Error During Processing"));
    // Only No stops the caller; any other answer counts as going on.
    return answer != vb::vbNo;
}
