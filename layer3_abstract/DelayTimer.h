// Passive timer driven by its owner: a count-down delay and a stopwatch over file times.
#pragma once

#include <atomic>
#include <cstdint>

#include "layer3_abstract/MyLock.h"

#ifndef _FILETIME_
#define _FILETIME_
// File time: 100-ns units since 1601-01-01, as two 32-bit halves.
struct FILETIME {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};
#endif

class CDelayTimer
{
public:
    enum { STATE_STOPPED = 0, STATE_RUNNING = 1, STATE_EXPIRED = 2 };
    static const uint64_t ENDLESS = 0xFFFFFFFFFFFFFFFFULL;

    CDelayTimer();
    virtual ~CDelayTimer();
    CDelayTimer(const CDelayTimer&) = delete;
    CDelayTimer& operator=(const CDelayTimer&) = delete;

    // Count-down; ENDLESS never expires.
    bool StartDelay(uint64_t delay);
    void StopDelay();
    unsigned int Delaykeeper(uint64_t elapsed, uint64_t& remaining);
    unsigned int GetCurStatus() const;

    // Stopwatch. sumDeltas true: adds the deltas given to Timekeeper; false: measures from the
    // first file time given to Timekeeper.
    bool StartTiming(bool sumDeltas);
    // Returns the state before the call.
    unsigned int StopTiming();
    unsigned int Timekeeper(const uint64_t& delta, uint64_t& total);
    // elapsed in microseconds since the start file time.
    unsigned int Timekeeper(const FILETIME& now, uint64_t& elapsed);

private:
    CLock m_lock;
    bool m_sumDeltas;
    std::atomic<unsigned int> m_state; // read without the lock by GetCurStatus
    uint64_t m_start;
    uint64_t m_total;
    uint64_t m_remaining;
};
