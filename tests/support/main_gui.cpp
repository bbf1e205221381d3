#include "PinnedEnvironment.h"
#include "StrictPrompts.h"
#include "platform/forms/LastResort.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    pinTestEnvironment();
    forms::Application app(argc, argv); // the program's own, with its last resort
    ::testing::InitGoogleTest(&argc, argv);
    installStrictPrompts();
    return RUN_ALL_TESTS();
}
