// The add-cost-codes prompt and the record update history window.

#include "sitesettings/VorPrompts.h"

#include "support/forms/UserActions.h"

#include <gtest/gtest.h>

namespace {

// The Add click, given as Key_unknown, is the only answer that leaves bolGoForIt true. Escape and
// Space pressed on the focused Cancel both close with false.
TEST(frmVORXREFAddCodes, StartsOnCancelAndAnswersWithItsButtons)
{
    struct Case
    {
        Qt::Key key; // Qt::Key_unknown: click Add
        bool goForIt;
    };
    for (const Case c :
         {Case{Qt::Key_unknown, true}, Case{Qt::Key_Escape, false}, Case{Qt::Key_Space, false}}) {
        frmVORXREFAddCodes w;
        // Setting the flag true before Show proves the load resets it to false.
        w.bolGoForIt = true; // an earlier answer does not survive the load
        // Setting caption A leaves caption B at its designed text, which is checked below.
        w.lblCCNAMEA->setCaption(QStringLiteral("PHASE"));
        w.Show();
        testsupport::settle();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Add Cost Codes to EcoSys XRef Table"));
        // Focus starts on Cancel, so Space presses Cancel rather than Add.
        EXPECT_EQ(testsupport::focused(), w.cmdCancel);
        EXPECT_FALSE(w.bolGoForIt);
        EXPECT_EQ(w.lblCCNAMEB->Caption(), QStringLiteral("CC NAME B:"));
        if (c.key == Qt::Key_unknown)
            testsupport::click(w.cmdUpdate);
        else
            testsupport::key(w.cmdCancel, c.key);
        EXPECT_FALSE(w.isLoaded());
        EXPECT_EQ(w.bolGoForIt, c.goForIt);
    }
}

// With focus on Exit, Return and Escape both unload the window.
TEST(frmZULUpdateHistory, EnterAndEscBothClose)
{
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
        frmZULUpdateHistory w;
        w.lblADDNAME->setCaption(QStringLiteral("JSMITH"));
        w.Show();
        testsupport::settle();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Record Update History"));
        // A caption set before Show survives the load.
        EXPECT_EQ(w.lblADDNAME->Caption(), QStringLiteral("JSMITH"));
        testsupport::key(w.cmdExit, k);
        EXPECT_FALSE(w.isLoaded());
    }
}

} // namespace
