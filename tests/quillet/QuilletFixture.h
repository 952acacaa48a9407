// Integration fixture: libquillet in process against simulated devices on loopback.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/brasko/Brasko.h"
#include "platform/farrel/Farrel.h"
#include "quillet/Quillet.h"
#include "tools/devsim/DevSim.h"

// A device node of the tree: `channels` in its record, `inTree` channel nodes (IDs id+1 ...).
struct DeviceSpec {
    unsigned id;
    unsigned type;
    std::string address;
    unsigned short port;
    unsigned channels;
    unsigned inTree;
    std::string user = "admin";
    std::string password = "secret";
};

void AddDevices(const std::vector<DeviceSpec>& devices);
void DeleteDevice(const DeviceSpec& device);
// One more channel node `id` of `device`, numbered `number` on it (the tree takes any number).
void AddChannel(unsigned device, unsigned id, unsigned number);
// A request that names a channel whose number the wire cannot carry: `call` (an export's result,
// an ID or a bool) must give 0 with last error 0x2000001F for each of `channels`; a queued form's
// result is run all the same.
void ExpectChannelNumberRefused(const char* name, const std::function<unsigned(unsigned)>& call,
                                std::initializer_list<unsigned> channels);
// A loopback port that refuses connects (kept bound, not listening).
unsigned short ClosedPort();
devsim::DeviceConfig RecorderConfig(unsigned number = 0);

// Login states as a controller reports them (consecutive repeats kept once, with a count of 4s).
class LoginLog : public CLoginStateObserver {
public:
    void UpdateLoginState(int state, unsigned int code, _net_login_success_info* success, const char* extra,
                          unsigned long extraLength) override;
    bool WaitFinal(unsigned ms = 5000);
    bool WaitFours(int n, unsigned ms = 5000);
    std::vector<int> States();
    std::mutex m;
    std::condition_variable cv;
    std::vector<int> states;
    int fours = 0;
    unsigned code = 0;
    _net_login_success_info success{};
    std::string extra;
};

class ConnectLog : public CConnectStateObserver {
public:
    void UpdateState(signed char, unsigned int type, unsigned int id, signed char state) override;
    bool WaitFor(unsigned id, int state, unsigned ms = 5000);
    size_t Count(unsigned id, int state);
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::tuple<unsigned, unsigned, int>> events;
};

// A clock the test moves by hand (monotonic) or one that runs `speed` times faster than real time.
class TestClock : public CPFClockSource {
public:
    uint64_t Monotonic100ns() override;
    uint64_t WallFileTime() override;
    std::atomic<uint64_t> frozen{0};  // non-zero: the monotonic time stands here
    std::atomic<unsigned> speed{1};
};

// Waits until `pred` holds, polling every 10 ms, at most `ms`.
template <class P>
bool Eventually(P pred, unsigned ms = 5000) {
    for (unsigned waited = 0;; waited += 10) {
        if (pred()) return true;
        if (waited >= ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class QuilletTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts what logins need without the reconnection thread.
    void StartLoginManager();
    CLoginManager* Manager();
    // A login through the manager with the observer.
    void StartLogin(unsigned type, unsigned id, unsigned short port, const std::string& user,
                    const std::string& password, std::vector<unsigned> channels, LoginLog* log,
                    const char* address = "127.0.0.1");

    ConnectLog connects;
    TestClock clock;
};
