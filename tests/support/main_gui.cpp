#include "PinnedEnvironment.h"
#include "StrictPrompts.h"
#include "platform/forms/SharedWindows.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    pinTestEnvironment();
    QApplication app(argc, argv);
    // The windows the tests shared are freed before the application object.
    forms::SharedWindowOwner sharedWindows;
    ::testing::InitGoogleTest(&argc, argv);
    installStrictPrompts();
    return RUN_ALL_TESTS();
}
