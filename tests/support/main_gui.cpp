#include "PinnedEnvironment.h"
#include "StrictPrompts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    pinTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    installStrictPrompts();
    return RUN_ALL_TESTS();
}
