// The library's small dialogs, answered as a user would.

#include "library/LibraryDialogs.h"

#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"

#include <gtest/gtest.h>

using namespace forms;
using testsupport::ScriptedModals;

namespace {

// Shows the dialog modally and lets `user` act on it inside the modal loop. The window is matched
// by its object name, and the cast back to W holds because the answered form is the dialog itself.
// The ScriptedModals lives only for this call, so each call scripts one showing.
template <class W> void answer(W& dialog, std::function<void(W&)> user)
{
    ScriptedModals modals;
    modals.answerWindow(dialog.objectName(), [user](Form& f) { user(static_cast<W&>(f)); });
    dialog.Show(vbModal);
}

} // namespace

TEST(frmvqMsgBox, WithoutButtonCaptionsShowsOneOkButtonInTheMiddle)
{
    frmvqMsgBox box;
    box.lblMessageText->setText(QStringLiteral("Print the list?"));
    answer<frmvqMsgBox>(box, [](frmvqMsgBox& b) {
        EXPECT_EQ(b.windowTitle(), QStringLiteral("Message Box"));
        EXPECT_EQ(b.lblMessageText->text(), QStringLiteral("Print the list?"));
        EXPECT_EQ(b.cmdButton1->text(), QStringLiteral("&OK"));
        EXPECT_TRUE(b.cmdButton2->isHidden());
        // With one button the OK sits at 1065 twips from the left; with two buttons the first
        // moves to 630, as the next test shows.
        EXPECT_EQ(forms::Left(b.cmdButton1), 1065);
        // Escape does nothing while no cancel button is shown, so the box stays loaded until the
        // click.
        testsupport::key(b.cmdButton1, Qt::Key_Escape); // no cancel button shown: nothing
        EXPECT_TRUE(b.isLoaded());
        testsupport::click(b.cmdButton1);
    });
    EXPECT_EQ(box.intChoice, 1);

    // Closed another way: no choice.
    answer<frmvqMsgBox>(box, [](frmvqMsgBox& b) { b.close(); });
    EXPECT_EQ(box.intChoice, 0);
}

TEST(frmvqMsgBox, TwoButtonsAnswerByEnterAndEsc)
{
    frmvqMsgBox box;
    box.strCmd1 = QStringLiteral("&Yes");
    box.strCmd2 = QStringLiteral("&No");
    answer<frmvqMsgBox>(box, [](frmvqMsgBox& b) {
        EXPECT_EQ(b.cmdButton2->text(), QStringLiteral("&No"));
        EXPECT_FALSE(b.cmdButton2->isHidden());
        EXPECT_EQ(forms::Left(b.cmdButton1), 630);
        // With a second button shown, Escape chooses it, giving intChoice 2.
        testsupport::key(b.cmdButton1, Qt::Key_Escape);
    });
    EXPECT_EQ(box.intChoice, 2);
    answer<frmvqMsgBox>(box,
                        [](frmvqMsgBox& b) { testsupport::key(b.cmdButton2, Qt::Key_Return); });
    EXPECT_EQ(box.intChoice, 2) << "Enter on the focused second button presses it";
    answer<frmvqMsgBox>(box, [](frmvqMsgBox& b) {
        // The focus leaves the first button and comes back to it before Enter, so Enter presses
        // button 1 and the choice becomes 1.
        b.lblMessageText->setFocus();
        testsupport::focus(b.cmdButton1);
        testsupport::key(b.cmdButton1, Qt::Key_Return);
    });
    EXPECT_EQ(box.intChoice, 1);
}

TEST(frmvqWarning, AnswersWhetherToGoOnWarning)
{
    frmvqWarning w;
    w.lblWarning->setText(QStringLiteral("Rate missing for class code 12."));
    answer<frmvqWarning>(w, [](frmvqWarning& d) { testsupport::click(d.cmdOK); });
    // The answer is a Boolean Variant. The check box starts unchecked and OK then gives true;
    // checking it and pressing OK gives false.
    ASSERT_EQ(w.bolWarnOption.type(), vb::VarType::Boolean);
    EXPECT_TRUE(vb::CBool(w.bolWarnOption));
    answer<frmvqWarning>(w, [](frmvqWarning& d) {
        EXPECT_EQ(d.ckbWarnOption->Value(), vbUnchecked);
        testsupport::click(d.ckbWarnOption);
        testsupport::click(d.cmdOK);
    });
    EXPECT_FALSE(vb::CBool(w.bolWarnOption));
}

TEST(frmvqNETRLocked, AnswersWhetherToRemoveTheLock)
{
    frmvqNETRLocked d;
    // Starts false so the effect of the REMOVE click can be seen.
    d.bolRemoveLock = false;
    answer<frmvqNETRLocked>(d, [](frmvqNETRLocked& f) { testsupport::click(f.cmdREMOVE); });
    EXPECT_TRUE(d.bolRemoveLock);
    answer<frmvqNETRLocked>(d, [](frmvqNETRLocked& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Record Locked"));
        // OK answers false, overwriting the true of the first showing.
        testsupport::click(f.cmdOK);
    });
    EXPECT_FALSE(d.bolRemoveLock);
    answer<frmvqNETRLocked>(d, [](frmvqNETRLocked& f) { f.close(); });
    EXPECT_FALSE(d.bolRemoveLock) << "closed otherwise, it keeps what it held";
}

TEST(frmvqNETNoAccess, ShowsWhoMayNotUseWhat)
{
    frmvqNETNoAccess d;
    d.lblUSERNAME->setText(QStringLiteral("JSMITH"));
    d.lblProcess->setText(QStringLiteral("Invoice Creation"));
    answer<frmvqNETNoAccess>(d, [](frmvqNETNoAccess& f) {
        EXPECT_EQ(f.lblUSERNAME->text(), QStringLiteral("JSMITH"));
        EXPECT_EQ(
            f.lblExplain->text(),
            QStringLiteral("The above User is denied access to the above process.  For permission "
                           "to access the above process contact your network administrator."));
        // OK unloads the dialog, which isLoaded confirms after the modal call.
        testsupport::click(f.cmdOK);
    });
    EXPECT_FALSE(d.isLoaded());
}
