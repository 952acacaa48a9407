// The condition-variable calls of the core are replaced here by recording wrappers: they show
// which clock the timed waits use, how many 10 ms polls a finite wait makes, and that the wait
// without limit never polls.
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <time.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/MyThread.h"

namespace {

std::mutex g_recordMutex;
std::vector<clockid_t> g_initClocks; // clock of every condition variable created
std::atomic<int> g_timedWaits{0};
std::atomic<int> g_untimedWaits{0};
std::atomic<bool> g_fakeTimeouts{false}; // timed waits report ETIMEDOUT at once
timespec g_lastDeadline{};

template <class F>
F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int pthread_cond_init(pthread_cond_t* cond, const pthread_condattr_t* attr)
{
    static auto real = Next<int (*)(pthread_cond_t*, const pthread_condattr_t*)>("pthread_cond_init");
    clockid_t clock = CLOCK_REALTIME;
    if (attr)
        pthread_condattr_getclock(attr, &clock);
    {
        std::lock_guard<std::mutex> guard(g_recordMutex);
        g_initClocks.push_back(clock);
    }
    return real(cond, attr);
}

extern "C" int pthread_cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex,
                                      const timespec* abstime)
{
    static auto real = Next<int (*)(pthread_cond_t*, pthread_mutex_t*, const timespec*)>(
        "pthread_cond_timedwait");
    ++g_timedWaits;
    {
        std::lock_guard<std::mutex> guard(g_recordMutex);
        g_lastDeadline = *abstime;
    }
    if (g_fakeTimeouts)
        return ETIMEDOUT;
    return real(cond, mutex, abstime);
}

extern "C" int pthread_cond_wait(pthread_cond_t* cond, pthread_mutex_t* mutex)
{
    static auto real = Next<int (*)(pthread_cond_t*, pthread_mutex_t*)>("pthread_cond_wait");
    ++g_untimedWaits;
    return real(cond, mutex);
}

namespace {

long long ToNs(const timespec& t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long long NowNs(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return ToNs(t);
}

TEST(CoreMonotonicClock, EveryConditionVariableUsesTheMonotonicClock)
{
    {
        std::lock_guard<std::mutex> guard(g_recordMutex);
        g_initClocks.clear();
    }
    CMySemaphore sem(0, 1);
    CMyEvent ev(false, false);
    std::lock_guard<std::mutex> guard(g_recordMutex);
    ASSERT_EQ(2u, g_initClocks.size());
    for (clockid_t c : g_initClocks)
        EXPECT_EQ(CLOCK_MONOTONIC, c);
}

TEST(CoreMonotonicClock, DeadlinesAreMeasuredOnTheMonotonicClock)
{
    CMySemaphore sem(0, 1);
    const long long before = NowNs(CLOCK_MONOTONIC);
    EXPECT_FALSE(sem.lock(40));
    const long long after = NowNs(CLOCK_MONOTONIC);
    timespec deadline;
    {
        std::lock_guard<std::mutex> guard(g_recordMutex);
        deadline = g_lastDeadline;
    }
    // The deadline lies 40 ms after a monotonic reading taken during the call; a wall-clock
    // deadline would be decades away from it.
    EXPECT_GE(ToNs(deadline), before + 40000000LL);
    EXPECT_LE(ToNs(deadline), after + 40000000LL);
}

class CoreFakeTimeouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_timedWaits = 0;
        g_fakeTimeouts = true;
    }
    void TearDown() override { g_fakeTimeouts = false; }
};

// Finite waits count 10 ms per poll of an unsignalled event and end once elapsed > limit.
struct PollCase {
    unsigned int events;
    bool waitAll;
    unsigned int timeout;
    int polls;
};

const PollCase kPollCases[] = {
    {1, false, 25, 3},  // 10, 20, 30 > 25
    {1, false, 30, 4},  // 30 is not above 30
    {1, false, 0, 1},   // a time-out of 0 polls each event once
    {2, false, 0, 2},
    {2, false, 25, 4},  // a round of two adds 20: 20, 40 > 25
    {3, true, 50, 6},   // 30, 60 > 50
};

TEST_F(CoreFakeTimeouts, FiniteWaitPollCounts)
{
    for (const PollCase& c : kPollCases) {
        g_timedWaits = 0;
        std::vector<std::unique_ptr<CMyEvent>> events;
        std::vector<CMyEvent*> raw;
        for (unsigned int i = 0; i < c.events; ++i) {
            events.emplace_back(new CMyEvent(false, false));
            raw.push_back(events.back().get());
        }
        EXPECT_EQ(WAIT_TIMEOUT, WaitForMultipleObjects(c.events, raw.data(), c.waitAll, c.timeout));
        EXPECT_EQ(c.polls, g_timedWaits.load())
            << c.events << " events, " << c.timeout << " ms, wait all " << c.waitAll;
    }
}

// With wait all, an event found at some poll stays found; the wait ends once the last one is.
TEST_F(CoreFakeTimeouts, WaitAllCountsEventsFoundAtEarlierPolls)
{
    CMyEvent a(true, false), b(false, false);
    CMyEvent* evs[] = {&a, &b};
    EXPECT_EQ(WAIT_TIMEOUT, WaitForMultipleObjects(2, evs, true, 15));
    // Round 1: a found (10). Round 2: b polled (20 > 15).
    EXPECT_EQ(1, g_timedWaits.load());
    EXPECT_EQ(WAIT_TIMEOUT, a.WaitEvent(0)) << "the found auto-reset event stays consumed";
}

TEST(CoreInfiniteMultiWait, BlocksWithoutPolling)
{
    CMyEvent work(false, false), stop(false, true);
    struct Arg {
        CMyEvent* events[2];
        unsigned int result;
    } arg{{&work, &stop}, 99};
    g_timedWaits = 0;
    const int untimedBefore = g_untimedWaits.load();
    pthread_t t = CMyThread::CreateThd(
        [](void* p) -> void* {
            Arg* a = static_cast<Arg*>(p);
            a->result = WaitForMultipleObjects(2, a->events, false, INFINITE);
            return nullptr;
        },
        &arg, __FILE__, __LINE__, "pool");
    // Wait until the waiter sleeps on its condition variable, then wake it.
    while (g_untimedWaits.load() == untimedBefore)
        sched_yield();
    stop.SetEvent();
    CMyThread::DestroyThd(t, __FILE__, __LINE__, "pool");
    EXPECT_EQ(1u, arg.result);
    EXPECT_EQ(0, g_timedWaits.load());
}

} // namespace
