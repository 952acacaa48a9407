// Devices of the node tree logged in through libquillet against simulated devices on loopback,
// the controller's results recorded.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "corvane/devconfig/AppConfigCtrl.h"
#include "layer3_abstract/HelperBase.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

namespace devconfig_test {

// Waits until `pred` holds, polling every 10 ms, at most `ms`.
template <class P>
bool Eventually(P pred, unsigned ms = 5000)
{
    for (unsigned waited = 0;; waited += 10) {
        if (pred())
            return true;
        if (waited >= ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A device of the tree: node `id` of `type`, its channels id+1 ... id+channels (numbers from 0).
struct TreeDevice {
    unsigned id;
    unsigned type;
    unsigned short port;
    unsigned channels;
    std::string name;
};
void AddTreeDevices(const std::vector<TreeDevice>& devices);
// A loopback port that refuses connects (kept bound while the program runs).
unsigned short ClosedPort();
// A loopback port that was free a moment ago.
unsigned short FreePort();

// The events the controller announces, with the reply each could fetch during its own call.
struct Seen {
    MV_INTERACTION_DEF::event_notify_param event;
    bool fetched = false;
    std::string reply;
};
class EventLog : public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*) override;
    bool WaitCount(size_t n, unsigned ms = 5000);
    std::vector<Seen> Events();

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::vector<Seen> m_events;
};

// The hook calls of the controller.
struct HookCall {
    std::string name;
    unsigned int node;
    int ok;
};
class HookLog : public CHelperBase
{
public:
    void AddLogDeviceCfgSave(unsigned int node, signed char ok) override { Add("save", node, ok); }
    void AddLogDeviceCfgRestore(unsigned int node, signed char ok) override { Add("restore", node, ok); }
    void AddLogSearchDevLog(unsigned int node, signed char ok) override { Add("log", node, ok); }
    std::vector<HookCall> Calls();

private:
    void Add(const char* name, unsigned int node, signed char ok);
    std::mutex m_lock;
    std::vector<HookCall> m_calls;
};

// libquillet with the node tree, the controller as the shell makes it, and simulated devices.
class DevConfigTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A recorder (or camera) started on its own port; the account admin/secret.
    devsim::Device& AddSim(devsim::Kind kind = devsim::Kind::kRecorder, unsigned channels = 4);
    // Puts the devices in the tree, starts libquillet and waits for the logins of those given a
    // simulated device's port.
    void Login(const std::vector<TreeDevice>& devices);
    CAppConfigCtrl* Ctrl() { return CAppConfigCtrl::Instance(); }

    std::vector<std::unique_ptr<devsim::Device>> m_sims;
    HookLog m_hook;
};

// Every payload of one command that the device received, in order.
std::vector<std::vector<uint8_t>> Received(const devsim::Device& device, uint32_t command);

} // namespace devconfig_test
