// System helpers: the thread's last error (errno), sleeping, GUIDs, CPU and memory usage.
#pragma once

#include <cstdint>

#include "layer3_abstract/Guid.h"

class CSysHelper
{
public:
    // The last error is the calling thread's errno.
    static void SetLastError(unsigned long code);
    static unsigned long GetLastError();
    // Below 1000 ms sleeps that long; from 1000 on sleeps milliseconds / 1000 whole seconds.
    static void Sleep(unsigned long milliseconds);
    static bool CreateGUID(GUID& guid);
    static int StringFromGUID(const GUID& guid, char* buffer, int bufferSize);
    // Whole percent of memory in use (MemTotal - MemAvailable over MemTotal); 0 when unreadable.
    static int GetMemoryUsageRate();
    // Whole percent of CPU in use since the previous call; 0 when unreadable, 100 when no tick
    // passed since the previous call.
    static int GetCPUUsageRate();
    // Number of online processors, at least 1.
    static int GetCPUCount();
    // The number that starts at the first digit of text; -1 when there is none.
    static long long ParseMemValue(const char* text);
};

// The formulas over the texts of /proc/meminfo and /proc/stat.
namespace SysHelperDetail {
// -1 when the text lacks the values.
int MemoryUsageRate(const char* meminfo);
// Updates the previous counters; -1 (counters unchanged) when the text lacks the values.
int CPUUsageRate(const char* stat, uint64_t& previousTotal, uint64_t& previousIdle);
} // namespace SysHelperDetail
