// Locks, semaphores and events over POSIX threads with Windows-style semantics.
#pragma once

#include <pthread.h>

#include <vector>

// Result of a wait whose time ran out.
#ifndef WAIT_TIMEOUT
#define WAIT_TIMEOUT 258u
#endif
// Wait without limit.
#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

// Recursive mutex: a thread that holds it may lock it again and unlocks once per Lock.
class CLock
{
public:
    CLock();
    ~CLock();
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

    int Lock();
    int Unlock();
    // 0 when the lock was taken without waiting.
    int TryLock();

private:
    pthread_mutex_t m_mutex;
};

// Counting semaphore. The maximum is stored and never enforced. Timed waits measure their
// deadline on the monotonic clock, so a change of the system time does not stretch them.
class CMySemaphore
{
public:
    CMySemaphore(int initialCount, int maximumCount);
    ~CMySemaphore();
    CMySemaphore(const CMySemaphore&) = delete;
    CMySemaphore& operator=(const CMySemaphore&) = delete;

    // Waits without limit for a unit and takes it.
    void lock();
    // True when a unit was taken before the deadline.
    bool lock(unsigned int milliseconds);
    // Takes a unit when one is available; never waits.
    bool trylock();
    // Adds one unit and wakes one waiter.
    void unlock();
    // Adds n units; stores the count before the addition in *previous when given.
    void unlock(int n, int* previous);

private:
    friend class CMyEvent;

    pthread_cond_t m_cond;
    pthread_mutex_t m_mutex; // recursive, guards m_count
    [[maybe_unused]] int m_maxCount; // stored, never enforced
    int m_count;
};

// Event with auto or manual reset. WaitEvent returns 0 when signalled, WAIT_TIMEOUT otherwise.
class CMyEvent
{
public:
    CMyEvent(bool initialState, bool manualReset);
    ~CMyEvent();
    CMyEvent(const CMyEvent&) = delete;
    CMyEvent& operator=(const CMyEvent&) = delete;

    bool SetEvent();
    bool ResetEvent();
    // milliseconds INFINITE waits without limit; 0 polls.
    unsigned int WaitEvent(unsigned int milliseconds);

private:
    friend unsigned int WaitForMultipleObjects(unsigned int, const CMyEvent* const*, bool,
                                               unsigned int);

    // One attempt to take the signal (timed with a limit, or none at all); re-sets a
    // manual-reset event after success and passes the guard once.
    bool Poll(bool timed, unsigned int milliseconds);
    // Waiters without limit over several events register a semaphore that SetEvent raises.
    void AddWaiter(CMySemaphore* waiter);
    void RemoveWaiter(CMySemaphore* waiter);
    void PassGuard();
    // Takes the signal count down to 0 (it is 0 or 1).
    void DropSignal();

    bool m_manualReset;
    pthread_mutex_t m_guard; // recursive; SetEvent/ResetEvent against the end of a wait
    CMySemaphore m_signal;   // count 1 signalled, 0 not signalled
    pthread_mutex_t m_waitersMutex;
    std::vector<CMySemaphore*> m_waiters;
};

// Waits on several events. waitAll false: index of the event found signalled; waitAll true: 0
// once every event was found signalled at some poll; WAIT_TIMEOUT when the time ran out.
// A finite wait polls each event for 10 ms and counts 10 ms per poll; INFINITE blocks until an
// event is set and then tests the events in index order. count 0 gives WAIT_TIMEOUT at once
// (waitAll false) or 0 (waitAll true).
unsigned int WaitForMultipleObjects(unsigned int count, const CMyEvent* const* events, bool waitAll,
                                    unsigned int milliseconds);
