#include "shell/SplashTicker.h"

#include <gtest/gtest.h>

using shell::SplashTickAction;
using shell::SplashTicker;

// The tick (1-based) on which the main window is shown, given the tick on
// which the timer first finds the splash closed (0: never closed).
static int showTick(int closedFromTick)
{
    SplashTicker t;
    t.reset();
    for (int tick = 1; tick <= 10; ++tick) {
        const bool open = closedFromTick == 0 || tick < closedFromTick;
        if (t.tick(open) == SplashTickAction::ShowMainWindow)
            return tick;
    }
    return -1;
}

TEST(SplashTicker, ShowsTheMainWindowOnTheFourthTickOrTheTickAfterTheSplashWent)
{
    struct Case
    {
        int closedFromTick;
        int shownOnTick;
    };
    const Case cases[] = {{0, 4}, {1, 2}, {2, 3}, {3, 4}, {4, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(showTick(c.closedFromTick), c.shownOnTick)
            << "closed from tick " << c.closedFromTick;
}
