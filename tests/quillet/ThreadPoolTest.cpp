/*
 * Exercises CThreadPool with real threads: growth up to the maximum, queue order, refused runs,
 * shutdown and thread names. To keep workers busy, a test submits Gate::Task with a pointer to a
 * gate-and-number pair, waits until enough tasks are inside, checks the pool, then opens the gate
 * and waits for the finishes. Gates, pairs and result objects live in the test body and the pool
 * gets raw pointers to them, so they must outlive the tasks. The waits on tasks have time limits,
 * so a stuck pool gives a failed check there instead of a hang.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

#include "layer3_abstract/threadpool/ThreadPool.h"

namespace {

// Tasks that block until released, counting how many run at once.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    int running = 0;
    int finished = 0;
    // Never set back to false, so a gate serves for one round of blocking; a test that must hold
    // tasks again needs a new Gate.
    bool open = false;
    std::vector<int> order;

    static void* Task(void* arg) {
        auto* p = static_cast<std::pair<Gate*, int>*>(arg);
        Gate* g = p->first;
        std::unique_lock<std::mutex> l(g->m);
        ++g->running;
        g->order.push_back(p->second);
        g->cv.notify_all();
        // The wait releases the mutex, which lets other tasks enter and be counted. A task that
        // arrives after Open does not wait at all: it raises and lowers running under one hold of
        // the lock, so WaitRunning cannot see it, and finished is the count to use from then on.
        g->cv.wait(l, [&] { return g->open; });
        --g->running;
        ++g->finished;
        g->cv.notify_all();
        return nullptr;
    }
    // Returns false if fewer than n tasks are inside after five seconds. With n = 0 it returns
    // true at once.
    bool WaitRunning(int n) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(5), [&] { return running >= n; });
    }
    bool WaitFinished(int n) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(5), [&] { return finished >= n; });
    }
    void Open() {
        std::lock_guard<std::mutex> l(m);
        open = true;
        cv.notify_all();
    }
};

}  // namespace

TEST(ThreadPool, GrowsWhenEveryThreadIsBusy) {
    // Two threads to begin with, at most 30, and the pool is created by the constructor; passing
    // false leaves that to Create.
    CThreadPool pool(2, 30, true);
    Gate g;
    std::vector<std::pair<Gate*, int>> args;
    // All pairs are added before any address is taken, because a growing vector would move them
    // and leave the tasks with dangling pointers.
    for (int i = 0; i < 3; ++i) args.emplace_back(&g, i);
    pool.Run(&Gate::Task, &args[0], THREAD_PRIORITY_NORMAL);
    pool.Run(&Gate::Task, &args[1], THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(g.WaitRunning(2)) << "two idle threads take two tasks at once";
    pool.Run(&Gate::Task, &args[2], THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(g.WaitRunning(3)) << "a third busy task makes a third thread";
    g.Open();
    EXPECT_TRUE(g.WaitFinished(3));
    pool.Destroy();
}

TEST(ThreadPool, TaskBeyondTheMaximumWaitsForAThread) {
    CThreadPool pool(2, 30, true);
    Gate g;
    std::vector<std::pair<Gate*, int>> args;
    for (int i = 0; i < 31; ++i) args.emplace_back(&g, i);
    for (int i = 0; i < 30; ++i) pool.Run(&Gate::Task, &args[i], THREAD_PRIORITY_NORMAL);
    ASSERT_TRUE(g.WaitRunning(30));
    pool.Run(&Gate::Task, &args[30], THREAD_PRIORITY_NORMAL);
    {
        std::unique_lock<std::mutex> l(g.m);
        // Success here means the full 100 ms pass without a 31st task entering while the first 30
        // hold their threads.
        EXPECT_FALSE(g.cv.wait_for(l, std::chrono::milliseconds(100), [&] { return g.running > 30; }));
    }
    g.Open();
    EXPECT_TRUE(g.WaitFinished(31)) << "the 31st runs once a thread is free";
    pool.Destroy();
}

TEST(ThreadPool, PriorityZeroGoesAheadOfQueuedTasks) {
    CThreadPool pool(1, 1, true);
    Gate g;
    std::vector<std::pair<Gate*, int>> args = {{&g, 0}, {&g, 1}, {&g, 2}, {&g, 3}};
    pool.Run(&Gate::Task, &args[0], THREAD_PRIORITY_NORMAL);
    // The only thread must be held by task 0 before the rest are submitted, so that 1, 2 and 3 are
    // all queued together when the gate opens.
    ASSERT_TRUE(g.WaitRunning(1));
    pool.Run(&Gate::Task, &args[1], THREAD_PRIORITY_NORMAL);
    pool.Run(&Gate::Task, &args[2], THREAD_PRIORITY_NORMAL);
    pool.Run(&Gate::Task, &args[3], THREAD_PRIORITY_HIGH);
    g.Open();
    ASSERT_TRUE(g.WaitFinished(4));
    // Task 3 overtakes 1 and 2, which keep their own order of submission. With a single thread,
    // the order of entry is the order in which the pool took the tasks.
    EXPECT_EQ(g.order, (std::vector<int>{0, 3, 1, 2}));
    pool.Destroy();
}

TEST(ThreadPool, SizesAndDestroyWithoutCreate) {
    CThreadPool pool(2, 30, false);
    pool.SetPoolSize(0);
    pool.SetPoolSize(-3);
    // Both 0 and -3 are ignored, so the size given to the constructor stands.
    EXPECT_EQ(pool.GetPoolSize(), 2);
    pool.SetPoolSize(5);
    EXPECT_EQ(pool.GetPoolSize(), 5);
    EXPECT_EQ(pool.GetShutdownHandle(), nullptr);
    pool.Destroy();  // nothing was created: nothing happens
    EXPECT_EQ(pool.GetShutdownHandle(), nullptr);
}

TEST(ThreadPool, DestroyLetsTakenTasksFinish) {
    CThreadPool pool(1, 1, true);
    Gate g;
    std::pair<Gate*, int> arg(&g, 0);
    pool.Run(&Gate::Task, &arg, THREAD_PRIORITY_NORMAL);
    ASSERT_TRUE(g.WaitRunning(1));
    // The gate has to be opened from a second thread, since Destroy blocks this one until the held
    // task ends. The delay gives Destroy time to start waiting first.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        g.Open();
    });
    pool.Destroy();
    opener.join();
    std::lock_guard<std::mutex> l(g.m);
    EXPECT_EQ(g.finished, 1) << "Destroy returned only after the taken task ended";
    EXPECT_EQ(pool.GetShutdownHandle(), nullptr);
}

TEST(ThreadPool, DestroyFreesTasksNoThreadTook) {
    // Static because a lambda passed as a plain function pointer cannot capture; it is reset below
    // in case the test is repeated in one process.
    static std::atomic<int> ran;
    ran = 0;
    auto count = [](void*) -> void* {
        ++ran;
        return nullptr;
    };
    CThreadPool pool(0, 0, true);  // no thread may exist: the task stays queued
    pool.Run(count, nullptr, THREAD_PRIORITY_NORMAL);
    pool.Destroy();
    EXPECT_EQ(ran.load(), 0);
}

TEST(ThreadPool, RunObjectCallOrder) {
    // Records each callback as a number: 0 Run, 1 Finish, 2 Prepare, 3 Cleanup. The vector needs
    // no lock, as the test reads it only after Destroy.
    struct Obj : IRunObject {
        std::vector<int> calls;
        bool prepared = false;
        std::mutex m;
        std::condition_variable cv;
        void Run() override { calls.push_back(0); }
        void Finish() override {
            calls.push_back(1);
            // When Prepare returned false no Cleanup follows, so Finish is the last callback and
            // must signal the end itself.
            if (!prepared) Done();
        }
        bool Prepare() override {
            calls.push_back(2);
            return prepared;
        }
        void Cleanup() override {
            calls.push_back(3);
            Done();
        }
        bool done = false;
        void Done() {
            std::lock_guard<std::mutex> l(m);
            done = true;
            cv.notify_all();
        }
        void Wait() {
            std::unique_lock<std::mutex> l(m);
            cv.wait_for(l, std::chrono::seconds(5), [&] { return done; });
        }
    };
    CThreadPool pool(1, 2, true);
    Obj a, b;
    a.prepared = true;
    pool.Run(&a, THREAD_PRIORITY_NORMAL);
    a.Wait();
    pool.Run(&b, THREAD_PRIORITY_NORMAL);
    b.Wait();
    pool.Destroy();
    // Object a returned true from Prepare and gets all four calls; b returned false, and still
    // gets Run and Finish but no Cleanup.
    EXPECT_EQ(a.calls, (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(b.calls, (std::vector<int>{2, 0, 1}));
}

// Run outside the pool's life starts nothing; a pool created again after Destroy runs tasks.
TEST(ThreadPool, RunOutsideCreateAndDestroyIsRefusedAndCreateAfterDestroyWorks) {
    static std::atomic<int> ran;
    ran = 0;
    auto count = [](void*) -> void* {
        ++ran;
        return nullptr;
    };
    CThreadPool pool(1, 2, false);
    EXPECT_FALSE(pool.Run(count, nullptr, THREAD_PRIORITY_NORMAL)) << "before Create";
    ASSERT_TRUE(pool.Create());
    Gate g;
    std::pair<Gate*, int> first(&g, 0), second(&g, 1);
    ASSERT_TRUE(pool.Run(&Gate::Task, &first, THREAD_PRIORITY_NORMAL));
    ASSERT_TRUE(g.WaitRunning(1));
    g.Open();
    ASSERT_TRUE(g.WaitFinished(1));
    pool.Destroy();
    EXPECT_FALSE(pool.Run(count, nullptr, THREAD_PRIORITY_NORMAL)) << "after Destroy";
    EXPECT_EQ(ran.load(), 0);

    // Refused runs left no thread behind that fills the pool: both threads serve again.
    ASSERT_TRUE(pool.Create());
    // A new gate is needed because g is already open and would not hold the two tasks inside
    // together.
    Gate h;
    std::pair<Gate*, int> a(&h, 0), b(&h, 1);
    ASSERT_TRUE(pool.Run(&Gate::Task, &a, THREAD_PRIORITY_NORMAL));
    ASSERT_TRUE(pool.Run(&Gate::Task, &b, THREAD_PRIORITY_NORMAL));
    EXPECT_TRUE(h.WaitRunning(2)) << "the created-again pool grows to its maximum";
    h.Open();
    EXPECT_TRUE(h.WaitFinished(2));
    pool.Destroy();
    (void)second;
}

// Destroy joins the threads as soon as they are idle; a task that runs while the pool is being
// destroyed cannot queue more work.
TEST(ThreadPool, DestroyJoinsEveryThreadAndRefusesRunsFromTasks) {
    struct Chain {
        CThreadPool* pool;
        std::atomic<int> refused{0};
        std::atomic<int> accepted{0};
        Gate gate;
        static void* Task(void* arg) {
            auto* c = static_cast<Chain*>(arg);
            // A local pair is enough, since Gate::Task is called directly and returns before the
            // pair goes out of scope.
            std::pair<Gate*, int> self(&c->gate, 0);
            Gate::Task(&self);  // blocks until opened
            if (c->pool->Run(&Chain::Noop, nullptr, THREAD_PRIORITY_NORMAL))
                ++c->accepted;
            else
                ++c->refused;
            return nullptr;
        }
        static void* Noop(void*) { return nullptr; }
    };
    CThreadPool pool(3, 3, true);
    Chain chain;
    chain.pool = &pool;
    ASSERT_TRUE(pool.Run(&Chain::Task, &chain, THREAD_PRIORITY_NORMAL));
    ASSERT_TRUE(chain.gate.WaitRunning(1));
    std::thread opener([&] {
        // Opens once Destroy has begun: Run from the task sees the pool stopping.
        for (int i = 0; i < 500 && pool.Run(&Chain::Noop, nullptr, THREAD_PRIORITY_NORMAL); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Reached at the first refused Run, or after 500 accepted ones with 2 ms pauses, about a
        // second. The limit matters: Destroy waits for the held task, which waits for this call.
        chain.gate.Open();
    });
    pool.Destroy();
    opener.join();
    EXPECT_EQ(chain.refused.load(), 1);
    EXPECT_EQ(chain.accepted.load(), 0);
    EXPECT_EQ(pool.GetShutdownHandle(), nullptr);
}

namespace {

struct Names {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> seen;
};

void* ReadName(void* arg) {
    auto* n = static_cast<Names*>(arg);
    // Zeroed, so a failed name lookup yields an empty string, which fails the comparison in the
    // test.
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    std::lock_guard<std::mutex> l(n->m);
    n->seen.push_back(name);
    n->cv.notify_all();
    return nullptr;
}

}  // namespace

TEST(ThreadPool, WorkersCarryThePoolsName) {
    Names names;
    CThreadPool pool(2, 4, true, "QuilletStream");
    // Six tasks go to at most four threads, so a worker may report more than once.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(pool.Run(ReadName, &names, THREAD_PRIORITY_NORMAL));
    {
        std::unique_lock<std::mutex> l(names.m);
        ASSERT_TRUE(names.cv.wait_for(l, std::chrono::seconds(10), [&] { return names.seen.size() == 6; }));
    }
    pool.Destroy();
    for (const std::string& n : names.seen) EXPECT_EQ(n, "QuilletStream");
}

namespace {

// Threads of this process whose system name is `name`.
int ThreadsNamed(const std::string& name) {
    int n = 0;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return -1;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
        std::string line;
        if (std::getline(comm, line) && line == name) ++n;
    }
    closedir(dir);
    return n;
}

}  // namespace

// A pool that goes without Destroy still joins its threads: none may wait on at the exit, or use
// the pool's memory once it is freed.
TEST(ThreadPool, DestroyedPoolLeavesNoThread) {
    // Each case has its own name, so threads left by one could not be counted in another.
    const struct {
        const char* name;
        int size;
        int busy;  // tasks held running, to make the pool grow
        bool destroyFirst;
    } cases[] = {
        {"PoolEndIdle", 2, 0, false},
        {"PoolEndGrown", 1, 2, false},
        {"PoolEndTwice", 2, 1, true},
    };
    for (const auto& c : cases) {
        // The gate and the pairs sit outside the inner block, so they are still alive when the
        // pool's destructor runs at its end.
        Gate g;
        std::vector<std::pair<Gate*, int>> args;
        for (int i = 0; i < c.busy; ++i) args.emplace_back(&g, i);
        {
            CThreadPool pool(c.size, 4, true, c.name);
            for (auto& a : args) ASSERT_TRUE(pool.Run(&Gate::Task, &a, THREAD_PRIORITY_NORMAL)) << c.name;
            ASSERT_TRUE(g.WaitRunning(c.busy)) << c.name;
            g.Open();
            ASSERT_TRUE(g.WaitFinished(c.busy)) << c.name;
            // The busy tasks set the count only when they outnumber the initial size: size 1 with
            // 2 busy gives 2 threads, size 2 with 1 busy stays at 2.
            ASSERT_EQ(ThreadsNamed(c.name), std::max(c.size, c.busy)) << c.name;
            // In this case the destructor then runs on a pool that is already destroyed, which
            // must do no harm.
            if (c.destroyFirst) pool.Destroy();
        }
        EXPECT_EQ(ThreadsNamed(c.name), 0) << c.name;
    }
}
