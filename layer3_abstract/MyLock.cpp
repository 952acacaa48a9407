#include "layer3_abstract/MyLock.h"

#include <errno.h>
#include <time.h>

#include <algorithm>

namespace {

void InitRecursiveMutex(pthread_mutex_t* mutex)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

// Absolute deadline on the monotonic clock, the clock of every condition variable here.
timespec MonotonicDeadline(unsigned int milliseconds)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec +
                         static_cast<long long>(milliseconds) * 1000000LL;
    timespec deadline;
    deadline.tv_sec = static_cast<time_t>(ns / 1000000000LL);
    deadline.tv_nsec = static_cast<long>(ns % 1000000000LL);
    return deadline;
}

const unsigned int kPollMs = 10;

} // namespace

// ---- CLock

CLock::CLock()
{
    InitRecursiveMutex(&m_mutex);
}

CLock::~CLock()
{
    pthread_mutex_destroy(&m_mutex);
}

int CLock::Lock()
{
    return pthread_mutex_lock(&m_mutex);
}

int CLock::Unlock()
{
    return pthread_mutex_unlock(&m_mutex);
}

int CLock::TryLock()
{
    return pthread_mutex_trylock(&m_mutex);
}

// ---- CMySemaphore

CMySemaphore::CMySemaphore(int initialCount, int maximumCount)
    : m_maxCount(maximumCount), m_count(initialCount)
{
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&m_cond, &attr);
    pthread_condattr_destroy(&attr);
    InitRecursiveMutex(&m_mutex);
}

CMySemaphore::~CMySemaphore()
{
    pthread_cond_destroy(&m_cond);
    pthread_mutex_destroy(&m_mutex);
}

void CMySemaphore::lock()
{
    pthread_mutex_lock(&m_mutex);
    while (m_count <= 0)
        pthread_cond_wait(&m_cond, &m_mutex);
    --m_count;
    pthread_mutex_unlock(&m_mutex);
}

bool CMySemaphore::lock(unsigned int milliseconds)
{
    const timespec deadline = MonotonicDeadline(milliseconds);
    pthread_mutex_lock(&m_mutex);
    for (;;) {
        if (m_count > 0) {
            --m_count;
            pthread_mutex_unlock(&m_mutex);
            return true;
        }
        if (pthread_cond_timedwait(&m_cond, &m_mutex, &deadline) == ETIMEDOUT) {
            pthread_mutex_unlock(&m_mutex);
            return false;
        }
    }
}

bool CMySemaphore::trylock()
{
    pthread_mutex_lock(&m_mutex);
    const bool taken = m_count > 0;
    if (taken)
        --m_count;
    pthread_mutex_unlock(&m_mutex);
    return taken;
}

void CMySemaphore::unlock()
{
    pthread_mutex_lock(&m_mutex);
    ++m_count;
    pthread_cond_signal(&m_cond);
    pthread_mutex_unlock(&m_mutex);
}

void CMySemaphore::unlock(int n, int* previous)
{
    pthread_mutex_lock(&m_mutex);
    if (previous)
        *previous = m_count;
    m_count += n;
    if (n == 1)
        pthread_cond_signal(&m_cond);
    else if (n > 1)
        pthread_cond_broadcast(&m_cond);
    pthread_mutex_unlock(&m_mutex);
}

// ---- CMyEvent

CMyEvent::CMyEvent(bool initialState, bool manualReset)
    : m_manualReset(manualReset), m_signal(initialState ? 1 : 0, 0x7FFFFFFF)
{
    InitRecursiveMutex(&m_guard);
    pthread_mutex_init(&m_waitersMutex, nullptr);
}

CMyEvent::~CMyEvent()
{
    pthread_mutex_destroy(&m_waitersMutex);
    pthread_mutex_destroy(&m_guard);
}

void CMyEvent::DropSignal()
{
    pthread_mutex_lock(&m_signal.m_mutex);
    if (m_signal.m_count > 0)
        --m_signal.m_count;
    pthread_mutex_unlock(&m_signal.m_mutex);
}

bool CMyEvent::SetEvent()
{
    pthread_mutex_lock(&m_guard);
    DropSignal();
    pthread_mutex_lock(&m_signal.m_mutex);
    ++m_signal.m_count;
    pthread_cond_signal(&m_signal.m_cond);
    pthread_mutex_unlock(&m_signal.m_mutex);
    pthread_mutex_unlock(&m_guard);

    pthread_mutex_lock(&m_waitersMutex);
    for (CMySemaphore* waiter : m_waiters)
        waiter->unlock();
    pthread_mutex_unlock(&m_waitersMutex);
    return true;
}

bool CMyEvent::ResetEvent()
{
    pthread_mutex_lock(&m_guard);
    DropSignal();
    pthread_mutex_unlock(&m_guard);
    return true;
}

void CMyEvent::PassGuard()
{
    pthread_mutex_lock(&m_guard);
    pthread_mutex_unlock(&m_guard);
}

unsigned int CMyEvent::WaitEvent(unsigned int milliseconds)
{
    if (milliseconds == INFINITE) {
        m_signal.lock();
    } else if (!m_signal.lock(milliseconds)) {
        PassGuard();
        return WAIT_TIMEOUT;
    }
    // A manual-reset event stays signalled for the next waiter, in both paths.
    if (m_manualReset)
        SetEvent();
    PassGuard();
    return 0;
}

bool CMyEvent::Poll(bool timed, unsigned int milliseconds)
{
    const bool taken = timed ? m_signal.lock(milliseconds) : m_signal.trylock();
    if (taken && m_manualReset)
        SetEvent();
    PassGuard();
    return taken;
}

void CMyEvent::AddWaiter(CMySemaphore* waiter)
{
    pthread_mutex_lock(&m_waitersMutex);
    m_waiters.push_back(waiter);
    pthread_mutex_unlock(&m_waitersMutex);
}

void CMyEvent::RemoveWaiter(CMySemaphore* waiter)
{
    pthread_mutex_lock(&m_waitersMutex);
    auto it = std::find(m_waiters.begin(), m_waiters.end(), waiter);
    if (it != m_waiters.end())
        m_waiters.erase(it);
    pthread_mutex_unlock(&m_waitersMutex);
}

// ---- WaitForMultipleObjects

namespace {

// One scan in index order. Returns the index of the event taken, or count when none was.
unsigned int ScanRound(unsigned int count, CMyEvent* const* events, std::vector<bool>& found,
                       unsigned int& foundCount, bool timed, unsigned int* elapsed,
                       bool (*poll)(CMyEvent*, bool, unsigned int))
{
    foundCount = 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (found[i]) {
            ++foundCount;
            continue;
        }
        const bool taken = poll(events[i], timed, kPollMs);
        if (elapsed)
            *elapsed += kPollMs;
        if (taken) {
            found[i] = true;
            ++foundCount;
            return i;
        }
    }
    return count;
}

} // namespace

unsigned int WaitForMultipleObjects(unsigned int count, const CMyEvent* const* events, bool waitAll,
                                    unsigned int milliseconds)
{
    if (count == 0)
        return waitAll ? 0u : WAIT_TIMEOUT;

    // The events are changed by a wait; the const in the signature only widens what callers pass.
    CMyEvent* const* evs = const_cast<CMyEvent* const*>(events);
    std::vector<bool> found(count, false);
    unsigned int foundCount = 0;
    auto poll = [](CMyEvent* ev, bool timed, unsigned int ms) { return ev->Poll(timed, ms); };

    if (milliseconds != INFINITE) {
        unsigned int elapsed = 0;
        for (;;) {
            const unsigned int index =
                ScanRound(count, evs, found, foundCount, true, &elapsed, poll);
            if (!waitAll && index < count)
                return index;
            if (waitAll && foundCount == count)
                return 0;
            if (elapsed > milliseconds)
                return WAIT_TIMEOUT;
        }
    }

    // Without limit: block on a semaphore that every SetEvent of these events raises, then scan.
    // A signal that arrives during a scan leaves a unit behind, so no wake-up is lost.
    CMySemaphore wake(0, 0x7FFFFFFF);
    for (unsigned int i = 0; i < count; ++i)
        evs[i]->AddWaiter(&wake);
    unsigned int result = 0;
    for (;;) {
        const unsigned int index = ScanRound(count, evs, found, foundCount, false, nullptr, poll);
        if (!waitAll && index < count) {
            result = index;
            break;
        }
        if (waitAll && foundCount == count)
            break;
        if (index < count)
            continue; // newly found: scan again from the first event
        wake.lock();
    }
    for (unsigned int i = 0; i < count; ++i)
        evs[i]->RemoveWaiter(&wake);
    return result;
}
