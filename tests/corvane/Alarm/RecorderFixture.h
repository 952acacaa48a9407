// devsim's recorder "DVR-1" logged in through libquillet, its nodes written by packs that the
// real database manager applies on its thread; every alarm state libbrasko hands out is counted.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/brasko/Brasko.h"
#include "tests/corvane/DatabaseManager/DbMgrFixture.h"
#include "tools/devsim/DevSim.h"

namespace alarm_test {

// Polls every 5 ms, at most ms; between the polls `idle` runs (an event loop's turn, say).
template <class P, class I> bool EventuallyWith(P pred, I idle, unsigned ms)
{
    for (unsigned waited = 0;; waited += 5) {
        idle();
        if (pred())
            return true;
        if (waited >= ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
template <class P> bool Eventually(P pred, unsigned ms = 10000)
{
    return EventuallyWith(pred, [] {}, ms);
}

struct StateCounter : CAlarmStateObserver {
    std::atomic<uint64_t> states{0};
    void UpdateState(signed char, unsigned int, ALARM_INDEX, signed char) override { ++states; }
};

// Tells when the database thread has written a pack.
struct Saver : CSyncObserver<void*> {
    std::mutex mutex;
    std::condition_variable told;
    std::set<void*> contexts;
    void Update(void* context, CSyncObservable<void*>*) override;
    // Until the pack handed over with `context` is written; each telling is taken once.
    bool WaitFor(void* context);
};

class RecorderTest : public DbMgrTest
{
protected:
    void SetUp() override;
    // Stops libquillet; QuitRecorder then ends it and the device, before DbMgrTest::TearDown.
    void StopRecorder();
    void QuitRecorder();
    void TearDown() override;

    void Apply(CConfigPack& pack);
    // Sensor 0 is named "Door".
    void StartRecorder(unsigned channels, unsigned sensors);

    std::unique_ptr<devsim::Device> dev;
    unsigned int device = 0;
    std::map<unsigned, unsigned int> channel; // by number
    std::map<unsigned, unsigned int> sensor;  // by input number
    StateCounter m_counter;
    Saver m_saver;
};

} // namespace alarm_test
