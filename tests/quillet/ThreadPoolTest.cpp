#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "layer3_abstract/threadpool/ThreadPool.h"

namespace {

// Tasks that block until released, counting how many run at once.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    int running = 0;
    int finished = 0;
    bool open = false;
    std::vector<int> order;

    static void* Task(void* arg) {
        auto* p = static_cast<std::pair<Gate*, int>*>(arg);
        Gate* g = p->first;
        std::unique_lock<std::mutex> l(g->m);
        ++g->running;
        g->order.push_back(p->second);
        g->cv.notify_all();
        g->cv.wait(l, [&] { return g->open; });
        --g->running;
        ++g->finished;
        g->cv.notify_all();
        return nullptr;
    }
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
    CThreadPool pool(2, 30, true);
    Gate g;
    std::vector<std::pair<Gate*, int>> args;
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
    ASSERT_TRUE(g.WaitRunning(1));
    pool.Run(&Gate::Task, &args[1], THREAD_PRIORITY_NORMAL);
    pool.Run(&Gate::Task, &args[2], THREAD_PRIORITY_NORMAL);
    pool.Run(&Gate::Task, &args[3], THREAD_PRIORITY_HIGH);
    g.Open();
    ASSERT_TRUE(g.WaitFinished(4));
    EXPECT_EQ(g.order, (std::vector<int>{0, 3, 1, 2}));
    pool.Destroy();
}

TEST(ThreadPool, SizesAndDestroyWithoutCreate) {
    CThreadPool pool(2, 30, false);
    pool.SetPoolSize(0);
    pool.SetPoolSize(-3);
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
    struct Obj : IRunObject {
        std::vector<int> calls;
        bool prepared = false;
        std::mutex m;
        std::condition_variable cv;
        void Run() override { calls.push_back(0); }
        void Finish() override {
            calls.push_back(1);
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
    EXPECT_EQ(a.calls, (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(b.calls, (std::vector<int>{2, 0, 1}));
}
