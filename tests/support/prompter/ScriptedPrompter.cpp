/*
 * Takes over the program's prompter while the object lives. answer, expectMessage, answerInput and
 * expectInput queue Steps. Each msgBox or inputBox call builds a PromptCall, checks its line
 * breaks and takes the front Step when its kind matches. It then compares any scripted title,
 * prompt and style, chooses the answer, records the call and only then runs the Step's meanwhile
 * action. Failures go through ADD_FAILURE, so the test keeps running, and operator<< names the box
 * in each message. The destructor puts the previous prompter back and reports each unused Step.
 */
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Whether a text breaks a line with a line feed that has no carriage return
// before it (the program's messages break their lines as Windows does).
bool hasBareLineFeed(const QString& text)
{
    // Each line feed is checked in turn, and i == 0 is tested first so at(i - 1) is never read
    // before the start: "a\r\nb" gives false, while "a\nb" and "\nb" give true.
    for (qsizetype i = text.indexOf(QLatin1Char('\n')); i >= 0;
         i = text.indexOf(QLatin1Char('\n'), i + 1))
        if (i == 0 || text.at(i - 1) != QLatin1Char('\r'))
            return true;
    return false;
}

std::string shownBreaks(const QString& text)
{
    // Breaks are written out as the two characters \r and \n so a failure message shows where they
    // are.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return shown.toStdString();
}

// Every box a test meets has its title and prompt read for a bare line feed.
void checkLineBreaks(const PromptCall& call)
{
    for (const QString* text : {&call.title, &call.prompt})
        if (hasBareLineFeed(*text))
            ADD_FAILURE() << "a line feed without its carriage return in \"" << shownBreaks(*text)
                          << "\", in " << call;
}

} // namespace

std::ostream& operator<<(std::ostream& os, const PromptCall& c)
{
    if (c.kind == PromptCall::Message)
        return os << "MsgBox(title \"" << c.title.toStdString() << "\", prompt \""
                  << c.prompt.toStdString() << "\", style " << c.style << ")";
    return os << "InputBox(title \"" << c.title.toStdString() << "\", prompt \""
              << c.prompt.toStdString() << "\", default \"" << c.defaultText.toStdString() << "\")";
}

ScriptedPrompter::ScriptedPrompter(Mode mode) : m_mode(mode), m_previous(vb::setPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter()
{
    vb::setPrompter(m_previous);
    for (const Step& s : m_script) {
        ADD_FAILURE() << "scripted " << (s.kind == PromptCall::Message ? "message" : "input")
                      << " box never shown"
                      << (s.title ? ", title \"" + s.title->toStdString() + "\"" : std::string())
                      << (s.prompt ? ", prompt \"" + s.prompt->toStdString() + "\""
                                   : std::string());
    }
}

ScriptedPrompter& ScriptedPrompter::answer(int answer)
{
    // No title, no prompt and style -1 turn every check off, so any message box takes this step.
    Step s{PromptCall::Message, std::nullopt, std::nullopt, -1, answer, {}, {}};
    m_script.push_back(s);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectMessage(const QString& title, const QString& prompt,
                                                  int style, int answer)
{
    m_script.push_back(Step{PromptCall::Message, title, prompt, style, answer, {}, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerInput(const QString& text)
{
    m_script.push_back(Step{PromptCall::Input, std::nullopt, std::nullopt, -1, 0, text, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::expectInput(const QString& title, const QString& prompt,
                                                const QString& text)
{
    m_script.push_back(Step{PromptCall::Input, title, prompt, -1, 0, text, {}});
    return *this;
}

ScriptedPrompter& ScriptedPrompter::meanwhile(std::function<void()> action)
{
    // The action goes with the step queued last, which is not always the next box to appear.
    if (m_script.empty())
        ADD_FAILURE() << "meanwhile with no box scripted";
    else
        m_script.back().meanwhile = std::move(action);
    return *this;
}

std::vector<PromptCall> ScriptedPrompter::messages() const
{
    std::vector<PromptCall> out;
    for (const auto& c : m_calls)
        if (c.kind == PromptCall::Message)
            out.push_back(c);
    return out;
}

const PromptCall& ScriptedPrompter::last() const
{
    // A static empty Message call keeps the returned reference valid when nothing was shown.
    static const PromptCall none;
    if (m_calls.empty()) {
        ADD_FAILURE() << "no message or input box was shown";
        return none;
    }
    return m_calls.back();
}

bool ScriptedPrompter::takeStep(PromptCall& call, Step& step)
{
    // A step of the other kind stays at the front for a later box; only Strict reports the box.
    if (m_script.empty() || m_script.front().kind != call.kind) {
        if (m_mode == Strict)
            ADD_FAILURE() << "unscripted " << call;
        return false;
    }
    // The step is used even when the checks below fail, since a mismatch only adds a failure; a
    // style of -1 skips the style check.
    step = m_script.front();
    m_script.pop_front();
    if (step.title && *step.title != call.title)
        ADD_FAILURE() << "title \"" << call.title.toStdString() << "\" where \""
                      << step.title->toStdString() << "\" was scripted, in " << call;
    if (step.prompt && *step.prompt != call.prompt)
        ADD_FAILURE() << "prompt \"" << call.prompt.toStdString() << "\" where \""
                      << step.prompt->toStdString() << "\" was scripted, in " << call;
    if (step.style >= 0 && step.style != call.style)
        ADD_FAILURE() << "style " << call.style << " where " << step.style << " was scripted, in "
                      << call;
    return true;
}

int ScriptedPrompter::msgBox(const QString& prompt, int buttons, const QString& title)
{
    PromptCall call;
    call.kind = PromptCall::Message;
    call.title = title;
    call.prompt = prompt;
    call.style = buttons;
    checkLineBreaks(call);
    Step step;
    const bool scripted = takeStep(call, step);
    const int shown = vb::buttonsOf(buttons);
    const bool question = shown == vb::vbYesNo || shown == vb::vbYesNoCancel;
    // A scripted box gets the step's answer, and in AnswerNo a Yes/No or Yes/No/Cancel box gets
    // vbNo. Everything else gets vb::defaultAnswer, so an OK-only box in AnswerNo still gets its
    // default.
    call.answer = scripted                         ? step.answer
                  : m_mode == AnswerNo && question ? vb::vbNo
                                                   : vb::defaultAnswer(buttons);
    // The call is recorded before meanwhile runs, so calls() and last() inside the action already
    // see this box.
    m_calls.push_back(call);
    if (scripted && step.meanwhile)
        step.meanwhile();
    return call.answer;
}

QString ScriptedPrompter::inputBox(const QString& prompt, const QString& title,
                                   const QString& defaultText)
{
    PromptCall call;
    call.kind = PromptCall::Input;
    call.title = title;
    call.prompt = prompt;
    call.defaultText = defaultText;
    checkLineBreaks(call);
    Step step;
    const bool scripted = takeStep(call, step);
    // An unscripted box in Strict or AnswerNo mode keeps an empty answer, the user's Cancel.
    if (scripted)
        call.answerText = step.text;
    else if (m_mode == AnswerDefaults)
        call.answerText = defaultText;
    m_calls.push_back(call);
    if (scripted && step.meanwhile)
        step.meanwhile();
    return call.answerText;
}

} // namespace testsupport
