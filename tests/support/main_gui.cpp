#include "PinnedEnvironment.h"
#include "StrictPrompts.h"
#include "platform/forms/LastResort.h"
#include "platform/forms/SharedWindows.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    pinTestEnvironment();
    forms::Application app(argc, argv); // the program's own, with its last resort
    // The windows the tests shared are freed before the application object.
    forms::SharedWindowOwner sharedWindows;
    ::testing::InitGoogleTest(&argc, argv);
    installStrictPrompts();
    return RUN_ALL_TESTS();
}
