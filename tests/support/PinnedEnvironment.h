#pragma once
#include <cstdlib>
#include <ctime>

// Tests must not depend on the machine's locale or time zone.
inline void pinTestEnvironment()
{
    setenv("TZ", "UTC", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    tzset();
}
