// The alarm storm: 0xA01 notices at a steady rate from the device's thread of its own.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/brasko/WireCodec.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

namespace devsim {

namespace w = brasko_wire;

// The storm thread and its callers share this state: stop, sent and writes are atomics, while
// finished and lastStates are touched under lock once the thread runs.
struct AlarmStorm::Impl {
    Device& device;
    std::vector<AlarmSource> sources;
    unsigned perSecond;
    uint64_t count;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> sent{0};
    std::atomic<uint64_t> writes{0};
    mutable std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::vector<uint8_t> lastStates;

    // The rate is capped at 100000 a second. lastStates is sized from the member sources, since s
    // has already been moved from; this relies on sources being declared before lastStates.
    Impl(Device& dev, std::vector<AlarmSource> s, unsigned rate, uint64_t n)
        : device(dev), sources(std::move(s)), perSecond(std::min(rate, 100000u)), count(n),
          lastStates(sources.size(), 0) {}

    void Run() {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        std::vector<uint8_t> batch;
        uint64_t n = 0;
        for (uint64_t slice = 1; !stop.load() && !sources.empty() && perSecond > 0; ++slice) {
            // The total due is computed from the slice number, so rounding does not build up: at
            // 2500 a second, slices 1, 2 and 3 bring the total to 2, 5 and 7.
            uint64_t due = slice * perSecond / 1000;
            if (count) due = std::min(due, count);
            batch.clear();
            for (; n < due; ++n) {
                const size_t i = size_t(n % sources.size());
                // A full round over the sources shares one state and the next round flips it: with
                // 3 sources, notices 0 to 2 carry 1 and notices 3 to 5 carry 0.
                const uint8_t state = (n / sources.size()) % 2 == 0 ? 1 : 0;
                uint8_t p[8] = {};
                w::PutU32(p, uint32_t(n));
                p[4] = sources[i].kind;
                p[5] = sources[i].index;
                p[6] = state;
                batch.insert(batch.end(), p, p + 8);
                std::lock_guard<std::mutex> g(lock);
                lastStates[i] = state;
            }
            if (!batch.empty()) {
                device.SendNotices(0xA01, batch.data(), 8, batch.size() / 8);
                sent = n;
                ++writes;
            }
            if (count && n >= count) break;
            // Sleeping until a time fixed from the start, not for a duration, lets a late slice be
            // caught up by the following ones.
            std::this_thread::sleep_until(start + std::chrono::milliseconds(slice));
        }
        std::lock_guard<std::mutex> g(lock);
        finished = true;
        done.notify_all();
    }
};

AlarmStorm::AlarmStorm(Device& device, std::vector<AlarmSource> sources, unsigned perSecond, uint64_t count)
    : d(new Impl(device, std::move(sources), perSecond, count)) {}

AlarmStorm::~AlarmStorm() { Stop(); }

void AlarmStorm::Start() {
    // A run that ended by itself still has a joinable thread, so a new one needs Stop first.
    if (d->thread.joinable()) return;
    d->stop = false;
    d->thread = std::thread([this] { d->Run(); });
}

void AlarmStorm::Stop() {
    d->stop = true;
    if (d->thread.joinable()) d->thread.join();
}

bool AlarmStorm::Wait(unsigned timeoutMs) {
    std::unique_lock<std::mutex> g(d->lock);
    d->done.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return d->finished; });
    // A stopped run also sets finished, so the count is checked as well: 40 sent of 100 gives
    // false. With count 0 there is no total to reach, and being finished is enough.
    return d->finished && (!d->count || d->sent.load() >= d->count);
}

uint64_t AlarmStorm::Sent() const { return d->sent.load(); }

uint8_t AlarmStorm::LastState(size_t i) const {
    std::lock_guard<std::mutex> g(d->lock);
    return i < d->lastStates.size() ? d->lastStates[i] : 0;
}

uint64_t AlarmStorm::Writes() const { return d->writes.load(); }

}  // namespace devsim
