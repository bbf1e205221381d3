// The client-code dialog as the look-up shows it: what it shows, and what Update,
// Cancel and the close box hand back.

#include "invoicing/InvoiceRecords.h"
#include "invoicing/frmQOXINV03.h"
#include "invoicing/frmQOXINV05.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Scripts the next frmQOXINV05 window to run act while it is open, then asks with request. The
// default request is company 5, job "    1001", item A "  10" and item C "  30", with item B
// empty.
invoicing::ClientCodeAnswer askWith(std::function<void(frmQOXINV05&)> act,
                                    invoicing::ClientCodeRequest request = {
                                        5, QStringLiteral("    1001"), QStringLiteral("  10"),
                                        QString(), QStringLiteral("  30")})
{
    testsupport::ScriptedModals modals;
    modals.answerWindow(QStringLiteral("frmQOXINV05"),
                        [act](forms::Form& f) { act(static_cast<frmQOXINV05&>(f)); });
    return frmQOXINV05::ask(request);
}

TEST(ClientCodeDialog, ShowsTheRequestAndBlankBoxes)
{
    askWith([](frmQOXINV05& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Update QOX Client Codes X-Ref Table"));
        EXPECT_EQ(d.StartUpPosition(), forms::vbStartUpOwner); // over the main window
        // The company number is shown as a plain number, while the job and items keep their
        // leading spaces.
        EXPECT_EQ(d.lblCONO->text(), QStringLiteral("5"));
        EXPECT_EQ(d.lblJOBNO->text(), QStringLiteral("    1001"));
        EXPECT_EQ(d.lblSearchItemA->text(), QStringLiteral("  10"));
        EXPECT_EQ(d.lblSearchItemB->text(), QString());
        EXPECT_EQ(d.lblSearchItemC->text(), QStringLiteral("  30"));
        EXPECT_EQ(d.lblHNACODE->text(), QStringLiteral("Network Activity No.:"));
        // These lengths match the look-up table's COSTOBJECT and NACODE sizes, 24 and 4, beyond
        // which ClientCodesTest expects a refusal.
        EXPECT_EQ(d.txtCOSTOBJECT->MaxLength(), 24);
        EXPECT_EQ(d.txtNACODE->MaxLength(), 4);
        // With neither button set as default or cancel, Enter and Esc press nothing, as the second
        // test shows.
        EXPECT_EQ(d.defaultButton(), nullptr);
        EXPECT_EQ(d.cancelButton(), nullptr);
        // Cancel closes the window so that ask returns.
        testsupport::click(d.cmdCancel);
    });
}

TEST(ClientCodeDialog, UpdateCancelAndCloseBoxAnswer)
{
    struct Case
    {
        const char* name;
        std::function<void(frmQOXINV05&)> act;
        bool goForIt;
        QString costObject, naCode;
    };
    // Untouched boxes come back as blanks to their full lengths, 24 and 4. Entering a box selects
    // its blanks, so Delete empties it and typing replaces them.
    const Case cases[] = {
        {"Update with untouched boxes gives their blanks",
         [](frmQOXINV05& d) { testsupport::click(d.cmdUpdate); }, true, QString(24, ' '),
         QString(4, ' ')},
        {"typed lower case is kept; an emptied box gives empty text",
         [](frmQOXINV05& d) {
             testsupport::focus(d.txtCOSTOBJECT);
             testsupport::type(d.txtCOSTOBJECT, QStringLiteral("wbs-1a"));
             testsupport::key(d.txtCOSTOBJECT, Qt::Key_Return); // moves on to the NA box
             EXPECT_EQ(testsupport::focused(), d.txtNACODE);
             testsupport::key(d.txtNACODE, Qt::Key_Delete); // the blanks are selected
             testsupport::key(d.txtNACODE, Qt::Key_Return);
             EXPECT_EQ(testsupport::focused(), d.cmdUpdate);
             EXPECT_TRUE(d.isVisible()); // Enter did not press Update
             testsupport::click(d.cmdUpdate);
         },
         true, QStringLiteral("wbs-1a"), QString()},
        {"Cancel", [](frmQOXINV05& d) { testsupport::click(d.cmdCancel); }, false, {}, {}},
        {"close box after an earlier Update", [](frmQOXINV05& d) { d.close(); }, false, {}, {}},
        {"Esc does not cancel; the close box does",
         [](frmQOXINV05& d) {
             testsupport::focus(d.txtNACODE);
             testsupport::key(d.txtNACODE, Qt::Key_Escape);
             EXPECT_TRUE(d.isVisible());
             d.close();
         },
         false,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // askWith shows a new dialog for each case, so no answer carries over from the case
        // before. For example, the close-box case follows an Update yet answers false with empty
        // codes.
        const invoicing::ClientCodeAnswer a = askWith(c.act);
        EXPECT_EQ(a.bolGoForIt, c.goForIt);
        EXPECT_EQ(a.strCOSTOBJECT, c.costObject);
        EXPECT_EQ(a.strNACODE, c.naCode);
        // The flag stays on the shared instance after the window closes and holds this case's
        // answer.
        EXPECT_EQ(frmQOXINV05::instance().bolGoForIt, c.goForIt); // readable after closing
    }
}

// The Create an Invoice window hands the look-up's request to this dialog.
TEST(ClientCodeDialog, IsTheOneTheInvoiceRunShows)
{
    // The invoice run of this window must carry a dialog hook. Calling it with a request shows
    // frmQOXINV05, which the script answers.
    frmQOXINV03 window;
    const auto& dialog = window.run().state.hooks.clientCodeDialog;
    ASSERT_TRUE(dialog);
    testsupport::ScriptedModals modals;
    modals.answerWindow(QStringLiteral("frmQOXINV05"), [](forms::Form& f) {
        auto& d = static_cast<frmQOXINV05&>(f);
        EXPECT_EQ(d.lblSearchItemC->text(), QStringLiteral("  30"));
        d.txtNACODE->setText(QStringLiteral("N1"));
        testsupport::click(d.cmdUpdate);
    });
    const invoicing::ClientCodeAnswer a = dialog(
        {1, QStringLiteral("    1001"), QStringLiteral("  10"), QString(), QStringLiteral("  30")});
    EXPECT_TRUE(a.bolGoForIt);
    EXPECT_EQ(a.strNACODE, QStringLiteral("N1"));
}

} // namespace

// A refusal names the dialog's two codes as the dialog labels their boxes, wherever
// the run meets them: typed here, or read back from the look-up table.
TEST(ClientCodeDialogCaptions, TheInvoiceRunNamesBothCodesAsTheDialogLabelsThem)
{
    frmQOXINV05 w; // not shown: the captions as the dialog makes them
    // fieldLabel gives a box's caption without its last character, followed by the field name in
    // brackets. For example, "Network Activity No.:" becomes "Network Activity No. (NACODE)", the
    // name that the refusals in ClientCodesTest carry.
    EXPECT_EQ(invoicing::fieldLabel("COSTOBJECT"),
              w.lblHCOSTOBJECT->text().chopped(1) + QStringLiteral(" (COSTOBJECT)"));
    EXPECT_EQ(invoicing::fieldLabel("NACODE"),
              w.lblHNACODE->text().chopped(1) + QStringLiteral(" (NACODE)"));
}
