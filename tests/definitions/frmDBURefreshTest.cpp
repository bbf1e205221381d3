// The refresh window used as a user would: an error of the refresh, the first
// open of the definitions database included, is told in the window's error
// message and leaves only Exit.

#include "definitions/frmDBURefresh.h"

#include "DefinitionsFixture.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using deftest::DefinitionsFolder;
using testsupport::ScriptedPrompter;

namespace {

TEST(RefreshWindow, AnErrorAtTheFirstOpenIsToldAndLeavesOnlyExit)
{
    // Each open fault case gets a fresh folder and prompter, so one case's damage or message never
    // reaches the next.
    for (const deftest::OpenFault& c : deftest::openFaults()) {
        SCOPED_TRACE(c.name);
        DefinitionsFolder folder;
        ScriptedPrompter prompter;
        prompter.answer(vb::vbOK);
        {
            frmDBURefresh w;
            w.Show();
            testsupport::settle();
            ASSERT_TRUE(w.cmdExit->isVisible());
            {
                // The fault is armed only inside this scope, around the cmdCancel click that
                // starts the refresh and its first open of the definitions database. A case either
                // damages the file or fires a planted DAO error.
                dao::testing::FaultScope fault;
                deftest::armOpenFault(c, folder.zuldef());
                testsupport::click(w.cmdCancel);
                EXPECT_TRUE(c.damaged || dao::testing::fired());
            }
            ASSERT_EQ(prompter.messages().size(), 1u);
            const testsupport::PromptCall shown = prompter.messages()[0];
            EXPECT_EQ(shown.title, QStringLiteral("Error During Processing"));
            EXPECT_EQ(shown.style, vb::vbCritical + vb::vbOKOnly);
            const QString head =
                QStringLiteral("Error Encountered In Form: frmDBURefresh\r\nError: ") +
                QString::number(c.number) + QStringLiteral("\r\n");
            // For a damaged file the description comes from the database engine, so only that some
            // text follows the header is checked. A planted error must carry the standard
            // description of its number.
            if (c.damaged) {
                EXPECT_TRUE(shown.prompt.startsWith(head)) << shown.prompt.toStdString();
                EXPECT_GT(shown.prompt.size(), head.size());
            } else {
                EXPECT_EQ(shown.prompt, head + dao::DaoError::standardDescription(c.number));
            }
            EXPECT_FALSE(w.refresh().running());
            EXPECT_FALSE(w.cmdCancel->isVisible());
            EXPECT_TRUE(w.cmdExit->isVisible());
            testsupport::click(w.cmdExit);
            EXPECT_FALSE(w.isLoaded());
        }
        // Runs deferred deletions left by the unloaded window before this iteration's folder is
        // destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
