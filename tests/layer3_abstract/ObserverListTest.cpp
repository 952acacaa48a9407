// The observer list for observers called from any thread: one entry per observer, no lock held
// during calls, removals during a round and from other threads, walks during changes; and the
// lock-free reading of a published copy that the list is built on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "layer3_abstract/ObserverList.h"
#include "layer3_abstract/ReadSlots.h"

namespace {

struct Observer {
    std::string name;
    std::function<void()> onCall;  // runs inside the call, before it is logged as ended
};

struct Fixture {
    CObserverList<Observer> list;
    Observer a{"a", nullptr}, b{"b", nullptr};
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> calls;
    bool inside = false;   // a's long call has begun
    bool release = false;  // a's long call may end
    bool aEnded = false;

    // One round on its own thread, bounded: a round that waits for itself fails instead of hanging.
    std::vector<std::string> Round() {
        {
            std::lock_guard<std::mutex> l(m);
            calls.clear();
        }
        auto round = std::async(std::launch::async, [this] {
            list.ForEach([this](Observer* o) {
                if (o->onCall) o->onCall();
                std::lock_guard<std::mutex> l(m);
                calls.push_back(o->name);
            });
        });
        if (round.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "a round hung";
            std::_Exit(1);
        }
        std::lock_guard<std::mutex> l(m);
        return calls;
    }
};

struct Case {
    const char* name;
    std::function<void(Fixture&)> arrange;  // after a and b are added
    std::vector<std::string> first, second; // calls seen in two rounds
    std::function<void(Fixture&)> during;   // runs on the test thread while the first round runs
};

}  // namespace

TEST(CoreObserverList, CallsSeenAfterAddsAndRemovals) {
    const std::vector<Case> cases = {
        {"added twice, removed once",
         [](Fixture& f) {
             EXPECT_FALSE(f.list.Add(&f.a)) << "the second Add adds nothing";
             EXPECT_TRUE(f.list.Remove(&f.a));
             EXPECT_FALSE(f.list.Remove(&f.a)) << "one Remove took it out";
         },
         {"b"}, {"b"}, nullptr},
        {"removes itself in its own call",
         [](Fixture& f) { f.a.onCall = [&f] { EXPECT_TRUE(f.list.Remove(&f.a)); }; },
         {"a", "b"}, {"b"}, nullptr},
        {"removed by another observer's call before its turn",
         [](Fixture& f) { f.a.onCall = [&f] { f.list.Remove(&f.b); }; },
         {"a"}, {"a"}, nullptr},
        {"removed from another thread during a long call",
         [](Fixture& f) {
             f.a.onCall = [&f] {
                 std::unique_lock<std::mutex> l(f.m);
                 if (f.aEnded) return;  // the second round: nothing to wait for
                 f.inside = true;
                 f.cv.notify_all();
                 f.cv.wait_for(l, std::chrono::seconds(10), [&] { return f.release; });
                 f.aEnded = true;
             };
         },
         {"a"}, {},
         [](Fixture& f) {
             {
                 std::unique_lock<std::mutex> l(f.m);
                 ASSERT_TRUE(f.cv.wait_for(l, std::chrono::seconds(10), [&] { return f.inside; }));
             }
             auto remover = std::async(std::launch::async, [&f] {
                 f.list.Remove(&f.b);  // before its turn: not called this round
                 f.list.Remove(&f.a);
                 std::lock_guard<std::mutex> l(f.m);
                 return f.aEnded;
             });
             // Give the remover time to reach Remove; the check below holds however long it took.
             std::this_thread::sleep_for(std::chrono::milliseconds(20));
             {
                 std::lock_guard<std::mutex> l(f.m);
                 f.release = true;
             }
             f.cv.notify_all();
             ASSERT_EQ(remover.wait_for(std::chrono::seconds(10)), std::future_status::ready);
             EXPECT_TRUE(remover.get()) << "Remove returned while the call was still running";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        ASSERT_TRUE(f.list.Add(&f.a));
        ASSERT_TRUE(f.list.Add(&f.b));
        c.arrange(f);
        std::vector<std::string> first;
        if (c.during) {
            auto round = std::async(std::launch::async, [&f] { return f.Round(); });
            c.during(f);
            ASSERT_EQ(round.wait_for(std::chrono::seconds(10)), std::future_status::ready);
            first = round.get();
        } else {
            first = f.Round();
        }
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(f.Round(), c.second);
    }
}

// A call runs without the list's lock: another thread adds, walks and removes while a call is in
// progress.
TEST(CoreObserverList, CallsRunWithoutTheListLock) {
    Fixture f;
    Observer c{"c", nullptr};
    f.a.onCall = [&] {
        auto other = std::async(std::launch::async, [&] {
            EXPECT_TRUE(f.list.Add(&c));
            size_t seen = 0;
            f.list.ForEach([&](Observer*) { ++seen; });
            EXPECT_TRUE(f.list.Remove(&c));
            return seen;
        });
        ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "blocked by the call";
        EXPECT_EQ(other.get(), 2u) << "a and c";
    };
    ASSERT_TRUE(f.list.Add(&f.a));
    EXPECT_EQ(f.Round(), std::vector<std::string>{"a"});
}

namespace {

// An observer that knows whether its removal has returned and whether it still exists.
struct Tracked {
    explicit Tracked(int id) : id(id) {}
    ~Tracked() { alive = 0; }
    int id;
    std::atomic<bool> removed{false};  // Remove has returned
    std::atomic<unsigned> alive{0xA11FE};
};

}  // namespace

// Walks on several threads while another thread adds and removes (and deletes) observers: each walk
// sees a whole list in registration order, and no observer is called after its removal returned.
TEST(CoreObserverList, WalksDuringChangesSeeWholeListsAndNoRemovedObserver) {
    CObserverList<Tracked> list;
    std::atomic<bool> stop{false};
    std::atomic<int> faults{0};
    std::atomic<long> calls{0};
    std::vector<std::thread> walkers;
    for (int t = 0; t < 3; ++t) {
        walkers.emplace_back([&] {
            while (!stop.load()) {
                int last = -1;
                list.ForEach([&](Tracked* o) {
                    if (o->alive.load() != 0xA11FE || o->removed.load() || o->id <= last)
                        ++faults;
                    last = o->id;
                    ++calls;
                });
            }
        });
    }
    std::vector<Tracked*> listed;
    int next = 0;
    for (int round = 0; round < 4000 || calls.load() < 20000; ++round) {
        listed.push_back(new Tracked(next++));
        ASSERT_TRUE(list.Add(listed.back()));
        if (listed.size() > 5 || (round % 3 == 0 && listed.size() > 1)) {
            Tracked* gone = listed.front();
            listed.erase(listed.begin());
            ASSERT_TRUE(list.Remove(gone));
            gone->removed = true;
            delete gone;
        }
        ASSERT_LT(round, 10000000) << "the walkers made no progress";
    }
    stop = true;
    for (auto& w : walkers) w.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(list.Size(), listed.size());
    for (Tracked* o : listed) delete o;
}

namespace {

thread_local bool t_nesting = false;

// Walks nested deeper on one thread than the list has slots for, each through a's call; b's call
// in the deepest walk runs `atDeepest`, then blocks until released.
struct Nesting {
    static constexpr int kDepth = 12;
    CObserverList<Observer> list;
    Observer a{"a", nullptr}, b{"b", nullptr};
    std::mutex m;
    std::condition_variable cv;
    bool reached = false, release = false;
    std::atomic<bool> ended{false};
    std::atomic<bool> deepestEnded{false};  // b's call in the deepest walk returned
    int walks = 0;  // the nesting thread's
    std::function<void()> atDeepest;
    std::future<void> run;

    void Walk() {
        ++walks;
        list.ForEach([](Observer* o) { if (o->onCall) o->onCall(); });
        --walks;
    }
    void Start() {
        a.onCall = [this] {
            if (t_nesting && walks < kDepth) Walk();
        };
        b.onCall = [this] {
            if (!t_nesting || walks < kDepth) return;
            if (atDeepest) atDeepest();
            std::unique_lock<std::mutex> l(m);
            reached = true;
            cv.notify_all();
            cv.wait_for(l, std::chrono::seconds(10), [&] { return release; });
            deepestEnded = true;
        };
        ASSERT_TRUE(list.Add(&a));
        ASSERT_TRUE(list.Add(&b));
        run = std::async(std::launch::async, [this] {
            t_nesting = true;
            Walk();
            ended = true;
        });
        std::unique_lock<std::mutex> l(m);
        ASSERT_TRUE(cv.wait_for(l, std::chrono::seconds(10), [&] { return reached; })) << "the deepest call was not reached";
    }
    void Release() {
        {
            std::lock_guard<std::mutex> l(m);
            release = true;
        }
        cv.notify_all();
        ASSERT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    }
};

std::vector<Observer*> WalkOnAnotherThread(CObserverList<Observer>& list) {
    auto walk = std::async(std::launch::async, [&] {
        std::vector<Observer*> seen;
        list.ForEach([&](Observer* o) { seen.push_back(o); });
        return seen;
    });
    if (walk.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "a walk hung";
        std::_Exit(1);
    }
    return walk.get();
}

}  // namespace

// In the deepest walk the nesting thread removes both observers it is inside: the removals return
// at once, and neither is called again.
TEST(CoreObserverList, RemovalInsideNestedWalksBeyondTheSlotsDoesNotWaitForItself) {
    Nesting n;
    n.atDeepest = [&n] {
        EXPECT_TRUE(n.list.Remove(&n.a));
        EXPECT_TRUE(n.list.Remove(&n.b));
    };
    n.Start();
    n.Release();
    EXPECT_TRUE(n.ended.load());
    EXPECT_EQ(WalkOnAnotherThread(n.list), std::vector<Observer*>{});
}

// Another thread walks the list while every slot is taken, and its removal of b waits for b's call
// in the deepest walk, which only a slot beyond the list's own names.
TEST(CoreObserverList, RemovalDuringNestedWalksBeyondTheSlotsWaitsForThem) {
    Nesting n;
    n.Start();
    EXPECT_EQ(WalkOnAnotherThread(n.list), (std::vector<Observer*>{&n.a, &n.b}));
    auto remover = std::async(std::launch::async, [&n] {
        EXPECT_TRUE(n.list.Remove(&n.b));
        // The outer walks may still be unwinding: only the call to b must have ended.
        return n.deepestEnded.load();
    });
    // Give the remover time to reach its wait; the check below holds however long it took.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    n.Release();
    ASSERT_EQ(remover.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(remover.get()) << "Remove returned while the deepest call was still running";
    EXPECT_EQ(WalkOnAnotherThread(n.list), std::vector<Observer*>{&n.a});
}

// A change that waits for readers: it waits for a reader of the old copy on another thread, not for
// one on its own thread, and readers that start meanwhile read the new copy.
TEST(CoreReadSlots, ChangeAndWaitWaitsOnlyForOtherThreadsReadingTheOldCopy) {
    typedef CReadSlots<std::vector<int>> Values;
    Values values(new std::vector<int>{1});
    const auto replaceWith = [&values](int v) {
        values.ChangeAndWait([v](const std::vector<int>&) { return new std::vector<int>{v}; });
    };
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, release = false;
    std::atomic<bool> readerEnded{false};
    auto reader = std::async(std::launch::async, [&] {
        Values::Reader r(values);
        std::unique_lock<std::mutex> l(m);
        entered = true;
        cv.notify_all();
        cv.wait_for(l, std::chrono::seconds(10), [&] { return release; });
        const std::vector<int> seen = r.value();
        readerEnded = true;
        return seen;
    });
    {
        std::unique_lock<std::mutex> l(m);
        ASSERT_TRUE(cv.wait_for(l, std::chrono::seconds(10), [&] { return entered; }));
    }
    auto changer = std::async(std::launch::async, [&] {
        replaceWith(2);
        return readerEnded.load();
    });
    // Readers that start now read the new copy without waiting.
    auto later = std::async(std::launch::async, [&] {
        for (;;) {
            Values::Reader r(values);
            if (r.value() == std::vector<int>{2}) return true;
            std::this_thread::yield();
        }
    });
    ASSERT_EQ(later.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Give the changer time to reach its wait; the check below holds however long it took.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        std::lock_guard<std::mutex> l(m);
        release = true;
    }
    cv.notify_all();
    ASSERT_EQ(changer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(changer.get()) << "the change returned while the old copy was still read";
    EXPECT_EQ(reader.get(), std::vector<int>{1}) << "the reader keeps the copy it started with";
    auto own = std::async(std::launch::async, [&] {
        Values::Reader r(values);
        replaceWith(3);
        return r.value();
    });
    ASSERT_EQ(own.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "waited for its own reader";
    EXPECT_EQ(own.get(), std::vector<int>{2});
    Values::Reader r(values);
    EXPECT_EQ(r.value(), std::vector<int>{3});
}
