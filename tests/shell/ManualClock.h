#pragma once
// A TickClock driven by the test: advance() fires the ticks that fall due.

#include "shell/SplashTicker.h"

namespace shelltest {

class ManualClock : public shell::TickClock
{
public:
    void start(int intervalMs, std::function<void()> onTick) override
    {
        m_interval = intervalMs;
        m_onTick = std::move(onTick);
        m_sinceTick = 0;
        m_active = true;
        ++starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    // Lets `ms` milliseconds pass; returns the number of ticks fired.
    int advance(int ms)
    {
        int fired = 0;
        while (m_active && ms >= m_interval - m_sinceTick) {
            ms -= m_interval - m_sinceTick;
            elapsed += m_interval - m_sinceTick;
            m_sinceTick = 0;
            ++fired;
            m_onTick();
        }
        if (m_active) {
            m_sinceTick += ms;
        }
        elapsed += ms;
        return fired;
    }

    int starts = 0;
    int elapsed = 0;

private:
    int m_interval = 0;
    int m_sinceTick = 0;
    bool m_active = false;
    std::function<void()> m_onTick;
};

} // namespace shelltest
