#pragma once
// A prompter for tests: installs itself for its lifetime, records every message and
// input box, and answers them from a script. A box nobody scripted, a scripted title,
// prompt or style that does not match, and answers left over at the end each fail the
// running test, so that no test ever waits on a dialog or misses one. So does a box
// whose title or prompt breaks a line with a line feed that has no carriage return
// before it: the program's messages break their lines as Windows does.
//
//     ScriptedPrompter p;
//     p.expectMessage("Invalid Date", "Invalid Date: 13/1/24", vb::vbCritical, vb::vbOK);
//     p.answerInput("ABC");            // the next input box returns "ABC"
//     ... run the code ...
//     EXPECT_EQ(p.calls().size(), 2u);

#include "platform/vb/Interaction.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace testsupport {

struct PromptCall
{
    enum Kind { Message, Input } kind = Message;
    QString title;
    QString prompt;
    int style = 0;       // the buttons, icon and default-button style of a message box
    QString defaultText; // of an input box
    QString answerText;  // the input box's answer
    int answer = 0;      // the message box's answer

    int buttons() const { return vb::buttonsOf(style); }
    int icon() const { return vb::iconOf(style); }
};

std::ostream& operator<<(std::ostream& os, const PromptCall& c);

class ScriptedPrompter : public vb::Prompter
{
public:
    enum Mode {
        Strict,         // an unscripted box fails the test (and gets the default answer)
        AnswerDefaults, // an unscripted box gets the default answer without failing
        AnswerNo        // an unscripted question gets No and an input box "", any other box
                        // its default answer, without failing
    };

    explicit ScriptedPrompter(Mode mode = Strict);
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // The next message box answers `answer`, whatever it shows.
    ScriptedPrompter& answer(int answer);
    // The next message box must show this title and prompt (and style, unless -1).
    ScriptedPrompter& expectMessage(const QString& title, const QString& prompt, int style = -1,
                                    int answer = vb::vbOK);
    // The next input box returns `text` ("" is the user's Cancel).
    ScriptedPrompter& answerInput(const QString& text);
    ScriptedPrompter& expectInput(const QString& title, const QString& prompt, const QString& text);
    // What the user does while the box last scripted is up, before it answers
    // (the keys the box itself takes pass through the program's key route).
    ScriptedPrompter& meanwhile(std::function<void()> action);

    const std::vector<PromptCall>& calls() const { return m_calls; }
    // Recorded message boxes only.
    std::vector<PromptCall> messages() const;
    const PromptCall& last() const;
    size_t pending() const { return m_script.size(); }
    void clearCalls() { m_calls.clear(); }

    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;

private:
    struct Step
    {
        PromptCall::Kind kind;
        std::optional<QString> title;
        std::optional<QString> prompt;
        int style = -1;
        int answer = vb::vbOK;
        QString text;
        std::function<void()> meanwhile;
    };
    bool takeStep(PromptCall& call, Step& step);

    Mode m_mode;
    vb::Prompter* m_previous;
    std::deque<Step> m_script;
    std::vector<PromptCall> m_calls;
};

} // namespace testsupport
