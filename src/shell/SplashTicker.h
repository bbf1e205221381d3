#pragma once
#include <functional>
#include <memory>

namespace shell {

// The clock that drives the main window's Timer1. Production uses a QTimer;
// tests drive it by hand so the splash rules run without waiting.
class TickClock
{
public:
    virtual ~TickClock() = default;
    // Starts (or restarts) ticking every intervalMs; onTick runs on each tick.
    virtual void start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// A TickClock on a QTimer of the calling thread.
std::unique_ptr<TickClock> makeQtTickClock();

// What one tick of the splash timer asks the main window to do.
enum class SplashTickAction {
    None,          // keep waiting
    ShowMainWindow // unload the splash, show the main window, stop the timer
};

// The counting of the splash timer: the main window is shown on the tick that
// finds the count at its limit; a splash the user has closed jumps the count
// to the limit, so the next tick shows the main window.
class SplashTicker
{
public:
    static constexpr int TickIntervalMs = 500;

    void reset()
    {
        intTickCount = 0;
        intTickLimit = 3;
    }

    SplashTickAction tick(bool splashStillOpen)
    {
        if (intTickCount < intTickLimit) {
            ++intTickCount;
            if (!splashStillOpen)
                intTickCount = intTickLimit;
            return SplashTickAction::None;
        }
        if (intTickCount == intTickLimit)
            return SplashTickAction::ShowMainWindow;
        return SplashTickAction::None;
    }

    int intTickCount = 0;
    int intTickLimit = 3;
};

} // namespace shell
