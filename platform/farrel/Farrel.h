// libfarrel: the IP-camera protocol library and the login clock `CPFTime`. The device protocol is
// carried by libbrasko, so initialise and quit set up nothing.
#pragma once

#include <cstdint>

bool NET_DEV_IPCSDK_Initial();
void NET_DEV_IPCSDK_Quit();

// Where CPFTime reads the time. Tests install their own source to drive time-outs.
class CPFClockSource {
public:
    virtual ~CPFClockSource() {}
    // Monotonic time in 100-ns units (any origin).
    virtual uint64_t Monotonic100ns() = 0;
    // Wall-clock time in 100-ns units since 1601-01-01.
    virtual uint64_t WallFileTime() = 0;
};

class CPFTime {
public:
    // Seconds of the monotonic clock.
    static int64_t GetTime();
    // Wall clock in 100-ns units since 1601-01-01 (Unix ns / 100 + 116444736000000000).
    static uint64_t GetFileTime();
    // Monotonic clock in 100-ns units.
    static uint64_t GetMonotonicTime();
    // Replaces the clock source; null restores the system clocks. Not owned.
    static void SetClockSource(CPFClockSource* source);
};
