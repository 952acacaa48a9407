/*
 * Tests the events, semaphore, recursive lock, multi-event wait and thread wrapper that the core
 * builds on pthreads. Two tables cover single and multiple waits; separate tests add real threads
 * for blocking and waking. A wait returns 0, or the index of the event found, on success and
 * WAIT_TIMEOUT otherwise. State is probed with a wait of 0, which itself consumes an auto-reset
 * event, so each probe counts as a step. Threads get a pointer to a struct on the test's stack,
 * and DestroyThd joins them before that struct is read or goes away.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/MyThread.h"

namespace {

// ---- single events: (kind, initial state, sets, reset, time-out) -> (result, state afterwards)

struct EventCase {
    const char* name;
    // A manual event stays signalled until ResetEvent; an auto-reset one is cleared by the wait
    // that it satisfies.
    bool manual;
    bool initial;
    // Signals do not add up: two sets on an auto-reset event still satisfy one wait, so
    // signalledAfter is false.
    int sets;
    bool resetAfterSets;
    unsigned int timeout;
    unsigned int result;
    bool signalledAfter; // probed with WaitEvent(0)
};

// Trace of manual_reset: signalled at the start, set three times, then reset once, so the wait of
// 0 times out and so does the probe. The infinite rows all start from a signalled event; otherwise
// they would block forever.
const EventCase kEventCases[] = {
    {"auto_set_twice_poll", false, false, 2, false, 0, 0, false},
    {"auto_set_twice_timed", false, false, 2, false, 50, 0, false},
    {"auto_set_twice_infinite", false, false, 2, false, INFINITE, 0, false},
    {"auto_initially_signalled", false, true, 0, false, 0, 0, false},
    {"auto_unsignalled_poll", false, false, 0, false, 0, WAIT_TIMEOUT, false},
    {"auto_unsignalled_timed", false, false, 0, false, 20, WAIT_TIMEOUT, false},
    {"auto_reset", false, true, 1, true, 0, WAIT_TIMEOUT, false},
    {"manual_poll_stays", true, false, 1, false, 0, 0, true},
    {"manual_timed_stays", true, false, 1, false, 50, 0, true},
    {"manual_infinite_stays", true, false, 1, false, INFINITE, 0, true},
    {"manual_initially_signalled", true, true, 0, false, INFINITE, 0, true},
    {"manual_reset", true, true, 3, true, 0, WAIT_TIMEOUT, false},
    {"manual_unsignalled_timed", true, false, 0, false, 20, WAIT_TIMEOUT, false},
};

class CoreEventTable : public ::testing::TestWithParam<EventCase> {};

TEST_P(CoreEventTable, ResultAndStateAfterwards)
{
    const EventCase& c = GetParam();
    // The constructor takes the initial state first and the kind second, the reverse of the
    // table's field order. Both are bool, so the compiler would not notice a swap.
    CMyEvent ev(c.initial, c.manual);
    for (int i = 0; i < c.sets; ++i)
        EXPECT_TRUE(ev.SetEvent());
    if (c.resetAfterSets) {
        EXPECT_TRUE(ev.ResetEvent());
    }
    EXPECT_EQ(c.result, ev.WaitEvent(c.timeout));
    EXPECT_EQ(c.signalledAfter ? 0u : WAIT_TIMEOUT, ev.WaitEvent(0));
}

// GoogleTest uses the row name as part of the test name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CoreEventTable, ::testing::ValuesIn(kEventCases),
                         [](const ::testing::TestParamInfo<EventCase>& i) { return i.param.name; });

TEST(CoreEvent, AutoResetSetTwiceLetsOneWaiterThrough)
{
    CMyEvent ev(false, false);
    ev.SetEvent();
    ev.SetEvent();
    EXPECT_EQ(0u, ev.WaitEvent(0));
    EXPECT_EQ(WAIT_TIMEOUT, ev.WaitEvent(50));
}

// Every waiter passes a manual-reset event, in the timed and the infinite wait alike.
TEST(CoreEvent, ManualResetReleasesEveryWaiterUntilReset)
{
    // 5000 is an upper limit, not a delay: the waiters return as soon as the event is set.
    for (const unsigned int timeout : {INFINITE, 5000u}) {
        CMyEvent ev(false, true);
        std::atomic<int> passed{0};
        // The four threads share one struct. They just read its fields, and the counter it points
        // to is atomic.
        struct Arg {
            CMyEvent* ev;
            std::atomic<int>* passed;
            unsigned int timeout;
        } arg{&ev, &passed, timeout};
        auto body = [](void* p) -> void* {
            Arg* a = static_cast<Arg*>(p);
            if (a->ev->WaitEvent(a->timeout) == 0)
                ++*a->passed;
            return nullptr;
        };
        std::vector<pthread_t> threads(4);
        for (pthread_t& t : threads)
            t = CMyThread::CreateThd(body, &arg, __FILE__, __LINE__, "waiter");
        // Some threads may not be waiting yet. They still pass, because the event stays signalled
        // until the reset below.
        ev.SetEvent();
        for (pthread_t& t : threads)
            CMyThread::DestroyThd(t, __FILE__, __LINE__, "waiter");
        EXPECT_EQ(4, passed.load()) << "timeout " << timeout;
        EXPECT_EQ(0u, ev.WaitEvent(0));
        ev.ResetEvent();
        EXPECT_EQ(WAIT_TIMEOUT, ev.WaitEvent(0));
    }
}

TEST(CoreEvent, InfiniteWaitReturnsWhenSetFromAnotherThread)
{
    CMyEvent ev(false, false);
    // Tells the test that the thread is running before ev is set. The thread may still be short of
    // its wait at that moment, which does no harm because the event keeps its signal.
    CMyEvent started(false, false);
    struct Arg {
        CMyEvent* ev;
        CMyEvent* started;
        // Starts at 1 so that the expected 0 can come from nothing but the wait.
        unsigned int result;
    } arg{&ev, &started, 1};
    pthread_t t = CMyThread::CreateThd(
        [](void* p) -> void* {
            Arg* a = static_cast<Arg*>(p);
            a->started->SetEvent();
            a->result = a->ev->WaitEvent(INFINITE);
            return nullptr;
        },
        &arg, __FILE__, __LINE__, "waiter");
    ASSERT_NE(0u, t);
    ASSERT_EQ(0u, started.WaitEvent(INFINITE));
    ev.SetEvent();
    CMyThread::DestroyThd(t, __FILE__, __LINE__, "waiter");
    EXPECT_EQ(0u, arg.result);
    EXPECT_EQ(WAIT_TIMEOUT, ev.WaitEvent(0));
}

// ---- semaphore

TEST(CoreSemaphore, MaximumIsNotEnforced)
{
    // The arguments are the starting count and the maximum. Three unlocks lift the count to 3
    // despite a maximum of 1, so three trylocks succeed and the fourth fails.
    CMySemaphore sem(0, 1);
    sem.unlock();
    sem.unlock();
    sem.unlock();
    EXPECT_TRUE(sem.trylock());
    EXPECT_TRUE(sem.trylock());
    EXPECT_TRUE(sem.trylock());
    EXPECT_FALSE(sem.trylock());
}

TEST(CoreSemaphore, UnlockManyReportsPreviousCountAndTimedLockCounts)
{
    CMySemaphore sem(2, 10);
    int previous = -1;
    // The count goes from 2 to 5, and the old value 2 is handed back. The unlock of 0 adds nothing
    // and shows that the second argument may be null, so exactly five locks succeed.
    sem.unlock(3, &previous);
    EXPECT_EQ(2, previous);
    sem.unlock(0, nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(sem.lock(0)) << i;
    EXPECT_FALSE(sem.lock(0));
    EXPECT_FALSE(sem.lock(10));
}

TEST(CoreSemaphore, UnlockManyWakesThatManyWaiters)
{
    CMySemaphore sem(0, 100);
    std::atomic<int> passed{0};
    struct Arg {
        CMySemaphore* sem;
        std::atomic<int>* passed;
    } arg{&sem, &passed};
    std::vector<pthread_t> threads(3);
    for (pthread_t& t : threads)
        t = CMyThread::CreateThd(
            [](void* p) -> void* {
                Arg* a = static_cast<Arg*>(p);
                a->sem->lock();
                ++*a->passed;
                return nullptr;
            },
            &arg, __FILE__, __LINE__, "sem");
    // Threads that reach lock() after this call still get through, since the count of 3 is kept
    // for them.
    sem.unlock(3, nullptr);
    for (pthread_t& t : threads)
        CMyThread::DestroyThd(t, __FILE__, __LINE__, "sem");
    EXPECT_EQ(3, passed.load());
    // Three units were released and three taken, so nothing may be left.
    EXPECT_FALSE(sem.trylock());
}

// ---- lock

TEST(CoreLock, RecursiveOnOneThreadExclusiveAcrossThreads)
{
    // Locked twice, so it takes two Unlock calls before another thread can get it.
    CLock lock;
    lock.Lock();
    lock.Lock();
    struct Arg {
        CLock* lock;
        int tried;
    } arg{&lock, -1};
    // The attempt has to come from another thread, because the lock is recursive and its owner
    // would succeed.
    auto tryOther = [](void* p) -> void* {
        Arg* a = static_cast<Arg*>(p);
        // TryLock returns 0 on success, unlike the semaphore's trylock, which returns true.
        a->tried = a->lock->TryLock();
        // Gives the lock back before the thread ends; otherwise it would stay held by a thread
        // that is gone.
        if (a->tried == 0)
            a->lock->Unlock();
        return nullptr;
    };
    pthread_t t = CMyThread::CreateThd(tryOther, &arg, __FILE__, __LINE__, "other");
    CMyThread::DestroyThd(t, __FILE__, __LINE__, "other");
    EXPECT_NE(0, arg.tried);
    lock.Unlock();
    t = CMyThread::CreateThd(tryOther, &arg, __FILE__, __LINE__, "other");
    CMyThread::DestroyThd(t, __FILE__, __LINE__, "other");
    EXPECT_NE(0, arg.tried) << "one level is still held";
    lock.Unlock();
    t = CMyThread::CreateThd(tryOther, &arg, __FILE__, __LINE__, "other");
    CMyThread::DestroyThd(t, __FILE__, __LINE__, "other");
    EXPECT_EQ(0, arg.tried);
}

// ---- several events: (kinds, signal pattern, time-out, wait all) -> (result, states afterwards)

struct MultiCase {
    // The three vectors run in parallel with one entry per event, so they must have equal length
    // in each row.
    const char* name;
    std::vector<bool> manual;
    std::vector<bool> signalled;
    bool waitAll;
    unsigned int timeout;
    // Waiting for any event gives the index of the one found; waiting for all gives 0.
    unsigned int result;
    std::vector<bool> signalledAfter;
};

// With two signalled auto-reset events, a wait for any takes the lowest index and no more: the
// result is 0, event 0 is consumed and event 1 stays signalled, hence {false, true}. A wait for
// all consumes every auto-reset event but leaves a manual one signalled.
const MultiCase kMultiCases[] = {
    {"two_auto_signalled_any", {false, false}, {true, true}, false, 100, 0, {false, true}},
    {"two_auto_signalled_any_infinite", {false, false}, {true, true}, false, INFINITE, 0,
     {false, true}},
    {"second_signalled_any", {false, false}, {false, true}, false, 100, 1, {false, false}},
    {"second_signalled_any_infinite", {false, false}, {false, true}, false, INFINITE, 1,
     {false, false}},
    {"manual_stays_signalled", {true, false}, {true, false}, false, 0, 0, {true, false}},
    {"none_signalled_times_out", {false, false}, {false, false}, false, 25, WAIT_TIMEOUT,
     {false, false}},
    {"all_signalled_wait_all", {false, true}, {true, true}, true, 100, 0, {false, true}},
    {"all_signalled_wait_all_infinite", {false, false, false}, {true, true, true}, true, INFINITE,
     0, {false, false, false}},
    // A found auto-reset event stays consumed although the wait times out.
    {"one_missing_wait_all", {false, false}, {true, false}, true, 30, WAIT_TIMEOUT,
     {false, false}},
    {"zero_timeout_polls_once", {false}, {true}, false, 0, 0, {false}},
};

class CoreMultiWaitTable : public ::testing::TestWithParam<MultiCase> {};

TEST_P(CoreMultiWaitTable, ResultAndStatesAfterwards)
{
    const MultiCase& c = GetParam();
    // The events are owned here, while raw holds the same pointers in the array form that the wait
    // takes. Both vectors must keep the same order, as the result is an index.
    std::vector<std::unique_ptr<CMyEvent>> events;
    std::vector<CMyEvent*> raw;
    for (size_t i = 0; i < c.manual.size(); ++i) {
        events.emplace_back(new CMyEvent(c.signalled[i], c.manual[i]));
        raw.push_back(events.back().get());
    }
    EXPECT_EQ(c.result, WaitForMultipleObjects(static_cast<unsigned int>(raw.size()), raw.data(),
                                               c.waitAll, c.timeout));
    for (size_t i = 0; i < raw.size(); ++i)
        EXPECT_EQ(c.signalledAfter[i] ? 0u : WAIT_TIMEOUT, raw[i]->WaitEvent(0)) << "event " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreMultiWaitTable, ::testing::ValuesIn(kMultiCases),
                         [](const ::testing::TestParamInfo<MultiCase>& i) { return i.param.name; });

TEST(CoreMultiWait, CountZero)
{
    // With no events, waiting for any can't succeed and returns a time-out at once, even without a
    // limit, instead of blocking forever. Waiting for all is already fulfilled and returns 0.
    EXPECT_EQ(WAIT_TIMEOUT, WaitForMultipleObjects(0, nullptr, false, INFINITE));
    EXPECT_EQ(WAIT_TIMEOUT, WaitForMultipleObjects(0, nullptr, false, 10));
    EXPECT_EQ(0u, WaitForMultipleObjects(0, nullptr, true, INFINITE));
}

// Input and result of one waiting thread. The result is written by the thread and may be read only
// after the join.
struct MultiArg {
    CMyEvent* events[2];
    bool waitAll;
    unsigned int timeout;
    unsigned int result;
};

void* MultiWaiter(void* p)
{
    MultiArg* a = static_cast<MultiArg*>(p);
    a->result = WaitForMultipleObjects(2, a->events, a->waitAll, a->timeout);
    return nullptr;
}

// The pool's form: work and stop events, without limit, wait all false.
TEST(CoreMultiWait, InfiniteWaitWakesOnTheEventSetLater)
{
    for (const unsigned int which : {0u, 1u}) {
        // work resets itself and stop is manual; their places in the array, 0 and 1, are the
        // results expected for which.
        CMyEvent work(false, false), stop(false, true);
        // 99 is neither a valid index nor the expected answer, so a thread that wrote no result
        // would be noticed.
        MultiArg arg{{&work, &stop}, false, INFINITE, 99};
        pthread_t t = CMyThread::CreateThd(MultiWaiter, &arg, __FILE__, __LINE__, "pool");
        (which == 0 ? work : stop).SetEvent();
        CMyThread::DestroyThd(t, __FILE__, __LINE__, "pool");
        EXPECT_EQ(which, arg.result);
        // Holds in both rounds: work was either consumed by the waiter or not set at all.
        EXPECT_EQ(WAIT_TIMEOUT, work.WaitEvent(0));
        // Being a manual event, stop remains signalled after waking the waiter, so further waiters
        // would see it too.
        EXPECT_EQ(which == 1 ? 0u : WAIT_TIMEOUT, stop.WaitEvent(0));
    }
}

TEST(CoreMultiWait, InfiniteWaitAllNeedsEveryEvent)
{
    CMyEvent a(false, false), b(false, false);
    MultiArg arg{{&a, &b}, true, INFINITE, 99};
    pthread_t t = CMyThread::CreateThd(MultiWaiter, &arg, __FILE__, __LINE__, "all");
    // One signal is not enough to end the wait. The thread returns after b is set as well, and
    // both events are consumed by then.
    a.SetEvent();
    b.SetEvent();
    CMyThread::DestroyThd(t, __FILE__, __LINE__, "all");
    EXPECT_EQ(0u, arg.result);
    EXPECT_EQ(WAIT_TIMEOUT, a.WaitEvent(0));
    EXPECT_EQ(WAIT_TIMEOUT, b.WaitEvent(0));
}

TEST(CoreMultiWait, FiniteWaitFindsASignalArrivingBetweenPolls)
{
    CMyEvent a(false, false), b(false, false);
    MultiArg arg{{&a, &b}, false, 5000, 99};
    pthread_t t = CMyThread::CreateThd(MultiWaiter, &arg, __FILE__, __LINE__, "timed");
    // The signal may come before the first poll or between two later ones. Either way the result
    // is index 1, well within the limit of 5000 ms.
    b.SetEvent();
    CMyThread::DestroyThd(t, __FILE__, __LINE__, "timed");
    EXPECT_EQ(1u, arg.result);
}

// A waiter without limit leaves no registration behind: a later SetEvent on a destroyed
// waiter's events must not touch it.
TEST(CoreMultiWait, WaitersLeaveNoTraceOnTheEvents)
{
    CMyEvent a(false, false), b(false, false);
    // Each round has a new thread and a new struct, both gone before the next one starts. Even
    // rounds set a and expect 0; odd rounds set b and expect 1.
    for (int i = 0; i < 50; ++i) {
        MultiArg arg{{&a, &b}, false, INFINITE, 99};
        pthread_t t = CMyThread::CreateThd(MultiWaiter, &arg, __FILE__, __LINE__, "w");
        (i % 2 ? b : a).SetEvent();
        CMyThread::DestroyThd(t, __FILE__, __LINE__, "w");
        EXPECT_EQ(static_cast<unsigned int>(i % 2), arg.result);
    }
    // With no waiter left, both signals must stay in the events, where the probes below find them.
    a.SetEvent();
    b.SetEvent();
    EXPECT_EQ(0u, a.WaitEvent(0));
    EXPECT_EQ(0u, b.WaitEvent(0));
}

// ---- threads

TEST(CoreThread, CreateRunsJoinClearsHandle)
{
    struct Arg {
        int value;
        pthread_t self;
    } arg{0, 0};
    // This overload also stores the handle through a pointer. t keeps a copy, because out is
    // cleared by the join.
    pthread_t out = 0;
    pthread_t t = CMyThread::CreateThd(
        [](void* p) -> void* {
            Arg* a = static_cast<Arg*>(p);
            a->value = 42;
            a->self = CMyThread::GetCurrentThreadID();
            return nullptr;
        },
        &arg, &out, __FILE__, __LINE__, "worker");
    ASSERT_NE(0u, t);
    EXPECT_EQ(t, out);
    // The handle is passed by reference and set to 0 after the join, so a second call on it would
    // do nothing, as the next test shows.
    CMyThread::DestroyThd(out, __FILE__, __LINE__, "worker");
    EXPECT_EQ(0u, out);
    EXPECT_EQ(42, arg.value);
    EXPECT_TRUE(pthread_equal(t, arg.self));
    // The body ran on a thread of its own and not on the caller's.
    EXPECT_FALSE(pthread_equal(CMyThread::GetCurrentThreadID(), arg.self));
}

TEST(CoreThread, DestroyOfZeroHandleReturnsAtOnce)
{
    // 0 stands for "no thread", so cleanup code may call DestroyThd without checking whether a
    // thread was started.
    pthread_t none = 0;
    CMyThread::DestroyThd(none, __FILE__, __LINE__, "none");
    EXPECT_EQ(0u, none);
}

} // namespace
