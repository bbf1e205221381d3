#pragma once
// Every test runs under a strict scripted prompter: a message or input box that
// the test did not script fails it, instead of answering itself on a terminal
// and letting the test pass. A test that scripts its own prompter stacks it on
// top of this one for its lifetime.

#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <memory>

class StrictPromptsListener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_prompter =
            std::make_unique<testsupport::ScriptedPrompter>(testsupport::ScriptedPrompter::Strict);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_prompter.reset(); }

private:
    std::unique_ptr<testsupport::ScriptedPrompter> m_prompter;
};

inline void installStrictPrompts()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new StrictPromptsListener);
}
