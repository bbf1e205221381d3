/*
 * MsgBox and InputBox replace an empty title with the application title and forward the call to
 * the current prompter. setPrompter swaps a global pointer, and a built-in prompter that writes to
 * standard error is used while none is installed. The style helpers split a style into its bit
 * fields; defaultAnswer, which the fallback uses, maps a style to the answer of its default
 * button.
 */
#include "platform/vb/Interaction.h"

#include <cstdio>

namespace vb {

namespace {

class StderrPrompter : public Prompter
{
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(prompt));
        // No user is asked; the answer is the one the default button would give.
        return defaultAnswer(buttons);
    }
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override
    {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(prompt));
        // The default text comes back unchanged, as if the user had accepted it.
        return defaultText;
    }
};

StderrPrompter g_default;
// Not owned; nullptr selects g_default.
Prompter* g_current = nullptr;
QString g_appTitle;

} // namespace

Prompter* setPrompter(Prompter* p)
{
    Prompter* previous = g_current;
    g_current = p;
    return previous;
}

Prompter& prompter()
{
    return g_current ? *g_current : g_default;
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    return prompter().msgBox(prompt, buttons, title.isEmpty() ? appTitle() : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return prompter().inputBox(prompt, title.isEmpty() ? appTitle() : title, defaultText);
}

void setAppTitle(const QString& t)
{
    g_appTitle = t;
}
QString appTitle()
{
    return g_appTitle;
}

int buttonsOf(int style)
{
    // The low four bits hold the button set.
    return style & 0x0F;
}
int iconOf(int style)
{
    // Bits 4 to 6 hold the icon: 16, 32, 48 or 64.
    return style & 0x70;
}
int defaultButtonOf(int style)
{
    // Bits 8 and 9 give 0 to 3 and one is added, so vbDefaultButton2 (256) gives 2.
    return ((style & 0x300) >> 8) + 1;
}

int defaultAnswer(int style)
{
    // Rows are the button sets vbOKOnly to vbRetryCancel and columns are default buttons 1 to 3;
    // sets with fewer buttons repeat their last answer. Example: vbYesNo + vbDefaultButton2 picks
    // row 4, column 2, which is vbNo.
    static const int answers[6][3] = {
        {vbOK, vbOK, vbOK},      {vbOK, vbCancel, vbCancel}, {vbAbort, vbRetry, vbIgnore},
        {vbYes, vbNo, vbCancel}, {vbYes, vbNo, vbNo},        {vbRetry, vbCancel, vbCancel},
    };
    const int b = buttonsOf(style);
    // Unknown button codes fall back to row 0, and a default button of 4 (0x300) falls back to the
    // first.
    const int row = b <= 5 ? b : 0;
    const int button = defaultButtonOf(style) <= 3 ? defaultButtonOf(style) : 1;
    return answers[row][button - 1];
}

} // namespace vb
