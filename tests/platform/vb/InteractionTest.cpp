#include "platform/vb/Interaction.h"

#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace vb;
using testsupport::PromptCall;
using testsupport::ScriptedPrompter;

TEST(Interaction, DefaultAnswersFollowTheDefaultButton)
{
    struct Case
    {
        int style, answer;
    };
    const Case cases[] = {
        {vbOKOnly, vbOK},
        {vbOKCancel + vbDefaultButton2, vbCancel},
        {vbYesNo + vbQuestion, vbYes},
        {vbYesNo + vbCritical + vbDefaultButton2, vbNo},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbRetryCancel, vbRetry},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultAnswer(c.style), c.answer) << c.style;
    EXPECT_EQ(iconOf(vbYesNo + vbCritical + vbDefaultButton2), vbCritical);
    EXPECT_EQ(buttonsOf(vbYesNo + vbCritical + vbDefaultButton2), vbYesNo);
}

TEST(Interaction, ScriptedPrompterAnswersAndRecords)
{
    setAppTitle("Tavrilo");
    ScriptedPrompter p;
    p.expectMessage("Tavrilo", "Save?", vbYesNo + vbQuestion, vbNo).answerInput("A12");
    EXPECT_EQ(MsgBox("Save?", vbYesNo + vbQuestion), vbNo);
    EXPECT_EQ(InputBox("Code?", "Client", "X"), "A12");
    ASSERT_EQ(p.calls().size(), 2u);
    EXPECT_EQ(p.calls()[0].icon(), vbQuestion);
    EXPECT_EQ(p.last().kind, PromptCall::Input);
    EXPECT_EQ(p.last().title, "Client");
    EXPECT_EQ(p.last().defaultText, "X");
    EXPECT_EQ(p.pending(), 0u);
}

TEST(Interaction, ScriptedPrompterFailsOnSurprises)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            EXPECT_EQ(MsgBox("Boom", vbYesNo + vbDefaultButton2, "T"), vbNo);
        },
        "unscripted MsgBox(title \"T\", prompt \"Boom\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            p.expectMessage("T", "Expected");
            MsgBox("Other", vbOKOnly, "T");
        },
        "prompt \"Other\" where \"Expected\" was scripted");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            p.answer(vbYes);
        },
        "never shown");
    {
        ScriptedPrompter lenient(ScriptedPrompter::AnswerDefaults);
        EXPECT_EQ(InputBox("Name?", "T", "abc"), "abc");
    }
}

// Answering No: every question gets No and an input box "", the other boxes their
// default, and each is recorded; a scripted answer still comes first.
TEST(Interaction, AnswerNoSaysNoToEveryQuestion)
{
    ScriptedPrompter no(ScriptedPrompter::AnswerNo);
    no.answer(vbYes);
    EXPECT_EQ(MsgBox("Scripted?", vbYesNo, "T"), vbYes);
    EXPECT_EQ(MsgBox("Quit?", vbYesNo + vbCritical, "T"), vbNo);
    EXPECT_EQ(MsgBox("Save?", vbYesNoCancel, "T"), vbNo);
    EXPECT_EQ(MsgBox("Go on?", vbOKCancel, "T"), vbOK);
    EXPECT_EQ(MsgBox("Done.", vbOKOnly, "T"), vbOK);
    EXPECT_EQ(InputBox("Name?", "T", "abc"), "");
    EXPECT_EQ(no.calls().size(), 6u);
}

// The program's messages break their lines as Windows does: every box a test
// meets, scripted or not, fails the test when its title or prompt holds a line
// feed without its carriage return.
TEST(Interaction, ABoxWithABareLineFeedFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter p;
            p.answer(vbOK);
            MsgBox("Line one\nline two", vbOKOnly, "T");
        },
        "a line feed without its carriage return in \"Line one\\nline two\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompter lenient(ScriptedPrompter::AnswerDefaults);
            InputBox("Code?", "Two\r\nlines\n", "");
        },
        "in \"Two\\r\\nlines\\n\"");
    ScriptedPrompter p;
    p.expectMessage("T", "Line one\r\nline two\r\n").answerInput("X");
    MsgBox("Line one\r\nline two\r\n", vbOKOnly, "T");
    EXPECT_EQ(InputBox("\r\nCode?", "T", ""), "X");
}

// The test main installs a strict prompter around every test, so a message box
// no test scripted fails the test that meets it.
TEST(Interaction, AnUnscriptedBoxFailsEvenWithoutAScriptedPrompter)
{
    EXPECT_NONFATAL_FAILURE(MsgBox("Nobody asked", vbOKOnly, "Surprise"),
                            "unscripted MsgBox(title \"Surprise\"");
}

TEST(Interaction, PrompterIsRestoredAfterUse)
{
    Prompter* before = &prompter();
    {
        ScriptedPrompter outer(ScriptedPrompter::AnswerDefaults);
        {
            ScriptedPrompter inner;
            EXPECT_EQ(&prompter(), &inner);
        }
        EXPECT_EQ(&prompter(), &outer);
    }
    EXPECT_EQ(&prompter(), before);
}
