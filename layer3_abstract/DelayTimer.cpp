#include "layer3_abstract/DelayTimer.h"

#include "layer3_abstract/DebugLog.h"

CDelayTimer::CDelayTimer()
    : m_sumDeltas(false), m_state(STATE_STOPPED), m_start(0), m_total(0), m_remaining(0)
{
}

CDelayTimer::~CDelayTimer() {}

bool CDelayTimer::StartDelay(uint64_t delay)
{
    m_lock.Lock();
    m_remaining = delay;
    m_state = STATE_RUNNING;
    m_lock.Unlock();
    return true;
}

void CDelayTimer::StopDelay()
{
    m_lock.Lock();
    m_remaining = 0;
    m_state = STATE_STOPPED;
    m_lock.Unlock();
}

unsigned int CDelayTimer::Delaykeeper(uint64_t elapsed, uint64_t& remaining)
{
    m_lock.Lock();
    if (m_state != STATE_RUNNING) {
        remaining = m_remaining;
    } else if (m_remaining == ENDLESS) {
        remaining = ENDLESS;
    } else if (m_remaining <= elapsed) {
        m_remaining = 0;
        m_state = STATE_EXPIRED;
        remaining = 0;
    } else {
        m_remaining -= elapsed;
        remaining = m_remaining;
    }
    const unsigned int state = m_state;
    m_lock.Unlock();
    return state;
}

unsigned int CDelayTimer::GetCurStatus() const
{
    return m_state.load();
}

bool CDelayTimer::StartTiming(bool sumDeltas)
{
    m_lock.Lock();
    m_sumDeltas = sumDeltas;
    if (sumDeltas)
        m_total = 0;
    else
        m_start = 0;
    m_state = STATE_RUNNING;
    m_lock.Unlock();
    return true;
}

unsigned int CDelayTimer::StopTiming()
{
    m_lock.Lock();
    const unsigned int before = m_state;
    m_state = STATE_STOPPED;
    m_start = 0;
    m_total = 0;
    m_lock.Unlock();
    return before;
}

unsigned int CDelayTimer::Timekeeper(const uint64_t& delta, uint64_t& total)
{
    m_lock.Lock();
    if (m_state == STATE_RUNNING) {
        m_total += delta;
        total = m_total;
    }
    const unsigned int state = m_state;
    m_lock.Unlock();
    return state;
}

unsigned int CDelayTimer::Timekeeper(const FILETIME& now, uint64_t& elapsed)
{
    m_lock.Lock();
    if (m_state == STATE_RUNNING) {
        const uint64_t t = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
        if (m_start == 0)
            m_start = t;
        if (t >= m_start) {
            elapsed = (t - m_start) / 10;
        } else {
            CDebugLog::NormalLog("The device time is wrong: the file time lies before the start time.",
                                 __FILE__, __LINE__);
            elapsed = 0;
        }
    }
    const unsigned int state = m_state;
    m_lock.Unlock();
    return state;
}
