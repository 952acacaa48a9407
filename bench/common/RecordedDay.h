// A time the simulated recorder has recordings for: it records every day whole.
#pragma once

#include <ctime>

namespace benchbase {

// Yesterday at the local hour, seconds since 1970.
inline unsigned long long YesterdayAt(int hour)
{
    time_t now = time(nullptr) - 86400;
    struct tm day;
    localtime_r(&now, &day);
    day.tm_hour = hour;
    day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    return static_cast<unsigned long long>(mktime(&day));
}

} // namespace benchbase
