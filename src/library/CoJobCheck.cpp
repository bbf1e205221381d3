/*
 * Answers whether the control's company/job pair is valid, showing a critical Error message box
 * when it is not.
 */
#include "library/CoJobCheck.h"

#include "platform/controls/zqCoJobNumber.h"
#include "platform/vb/Interaction.h"

bool zulCheckCoJobPair(const controls::zqCoJobNumber& control)
{
    if (control.PairValid())
        return true;
    vb::MsgBox(QStringLiteral("Invalid Company/Job Number Pair Detected."),
               vb::vbCritical + vb::vbOKOnly, QStringLiteral("Error"));
    return false;
}
