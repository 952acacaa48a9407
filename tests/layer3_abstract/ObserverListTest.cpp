// The observer list for observers called from any thread: one entry per observer, no lock held
// during calls, removals during a round and from other threads.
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
