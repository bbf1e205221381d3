/*
 * Pins the environment before Qt starts, then installs strict prompts after gtest reads its
 * arguments.
 */
#include "PinnedEnvironment.h"
#include "StrictPrompts.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    pinTestEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    installStrictPrompts();
    return RUN_ALL_TESTS();
}
