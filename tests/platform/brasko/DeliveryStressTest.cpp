// Deliveries and sends of one device at once, against the simulated device: observers that take a
// lock and send from inside their stream callback, and a second thread that holds the same lock
// while it sends. Neither may wait for the other.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/ObserverList.h"
#include "platform/brasko/Brasko.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

namespace {

constexpr unsigned kType = 0x102;
constexpr unsigned kDevice = 3000;
constexpr unsigned kChannels[4] = {3001, 3002, 3003, 3004};
constexpr int kRounds = 10000;
constexpr unsigned kErrSendFailed = 0x20000013u;
// Bound of every wait: a hang fails the test instead of holding it up.
constexpr auto kBound = std::chrono::seconds(20);

GUID TaskOf(unsigned channel) {
    GUID g{};
    std::memset(&g, int(0x40 + channel), sizeof g);
    return g;
}

// A parameter naming the task of the command.
class TaskParam : public CCmdProcParam {
public:
    GUID task{};
};

// Sends the parameter's payload with its task; replies of requests are taken and dropped.
class SendProc : public CCmdProcObject {
public:
    SendProc(_ossic_net_protocol_def_ c, signed char flag) : CCmdProcObject(c, flag) {}
    bool ExecuteCommand(const CCmdProcParam* p) override {
        auto* t = dynamic_cast<const TaskParam*>(p);
        if (!t) return false;
        GUID g = t->task;
        return CCmdProcObject::ExecuteCommand(t->m_pData, t->m_dataLen, GetNodeID(), g, nullptr);
    }
    CCmdProcObject* CreateSelf() override { return new SendProc(_ossic_net_protocol_def_(m_command), m_flag); }
    using CCmdProcObject::ExecuteCommand;
};

// 0x501: starts a live task and keeps it on the node (stop 0x502, end 0x10002).
class LiveStartProc : public SendProc {
public:
    LiveStartProc(_ossic_net_protocol_def_ c, signed char) : SendProc(c, 1) {}
    void OnSendCommandSuccess(const void* data, unsigned int length) override {
        GetNetNode()->RecordLiveTask(this, GetTaskGUID(), data, length);
    }
    CCmdProcObject* CreateSelf() override { return new LiveStartProc(_ossic_net_protocol_def_(m_command), 1); }
    unsigned int GetStopCommand() const override { return 0x502; }
    unsigned int GetCompleteCommand() const override { return 0x10002; }
    CCmdProcParam* GetStopCommandParam(const _ossic_pack_cmd_extend_task* t) const override {
        auto* p = new TaskParam;
        p->task = t->task;
        p->SetPayload(t->payload, t->payloadLength);
        return p;
    }
};

// The program's side of the stream packets, as the network library hands them on.
class StreamObserver {
public:
    virtual ~StreamObserver() {}
    virtual void StreamCapture(unsigned int id, const char* data, unsigned long length, unsigned int flag) = 0;
};

struct Hub {
    CObserverList<StreamObserver> observers;
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::pair<GUID, unsigned>> ends;  // task, code
};
Hub* g_hub = nullptr;

// The node and task of the packet being delivered on this thread.
thread_local CNetNode* t_node = nullptr;
thread_local GUID t_task{};

// 0x10001: hands the live packet to the observers; the stream ID is the channel's index.
class LiveDataProc : public CCmdProcObject {
public:
    LiveDataProc(_ossic_net_protocol_def_ c, signed char) : CCmdProcObject(c, 0) {}
    bool ExecuteCommand(const CCmdProcParam* p) override {
        if (!p) return false;
        t_node = GetNetNode();
        t_task = GetTaskGUID();
        const unsigned id = reinterpret_cast<const uint8_t*>(&t_task)[0] - 0x40u;
        g_hub->observers.ForEach([&](StreamObserver* o) {
            o->StreamCapture(id, reinterpret_cast<const char*>(p->m_pData), p->m_dataLen, 0);
        });
        t_node = nullptr;
        return true;
    }
    CCmdProcObject* CreateSelf() override { return new LiveDataProc(_ossic_net_protocol_def_(m_command), 0); }
};

// 0x10002: the end of a live task.
class LiveEndProc : public CCmdProcObject {
public:
    LiveEndProc(_ossic_net_protocol_def_ c, signed char) : CCmdProcObject(c, 0) {}
    bool ExecuteCommand(const CCmdProcParam* p) override {
        auto* t = dynamic_cast<const CCmProcParamTaskComplete*>(p);
        if (!t) return false;
        std::lock_guard<std::mutex> l(g_hub->m);
        g_hub->ends.emplace_back(t->m_guid, t->m_code);
        g_hub->cv.notify_all();
        return true;
    }
    CCmdProcObject* CreateSelf() override { return new LiveEndProc(_ossic_net_protocol_def_(m_command), 0); }
};

// Inside every packet: takes the test lock and sends a control of the packet's task.
class LockingSender : public StreamObserver, public CConnectStateObserver {
public:
    explicit LockingSender(std::mutex& lock) : lock_(lock) {}
    void StreamCapture(unsigned int id, const char*, unsigned long, unsigned int) override {
        {
            std::lock_guard<std::mutex> l(lock_);
            if (removed) ++late;
            TaskParam p;
            p.task = t_task;
            if (t_node->ExecuteCommand(0x80C, &p)) ++sent;
        }
        std::lock_guard<std::mutex> l(m);
        ++captures;
        channels.insert(id);
        cv.notify_all();
    }
    // Waits for a packet after `seen` packets, or for `stop`.
    template <class Stop>
    bool WaitPacket(uint64_t seen, Stop stop) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, kBound, [&] { return captures > seen || stop(); });
    }
    uint64_t Captures() {
        std::lock_guard<std::mutex> l(m);
        return captures;
    }
    // The device's "not connected" came.
    void UpdateState(signed char, unsigned int, unsigned int nodeID, signed char state) override {
        if (nodeID != kDevice || state) return;
        std::lock_guard<std::mutex> l(m);
        down = true;
        cv.notify_all();
    }
    std::atomic<bool> removed{false};
    std::atomic<int> late{0};
    std::atomic<uint64_t> sent{0};
    std::mutex m;
    std::condition_variable cv;
    uint64_t captures = 0;
    bool down = false;
    std::set<unsigned> channels;

private:
    std::mutex& lock_;
};

// Connects to the device, takes its greeting over and logs in.
CNetNode* LogIn(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return nullptr;
    }
    uint8_t greeting[64];
    size_t got = 0;
    while (got < sizeof greeting) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) break;
        const ssize_t n = ::recv(fd, greeting + got, sizeof greeting - got, 0);
        if (n <= 0) break;
        got += size_t(n);
    }
    NET_NODE_INFO info;
    info.nodeID = kDevice;
    info.nodeType = kType;
    info.socket = fd;
    CNetNode* node = nullptr;
    if (got != sizeof greeting || !BRASKO_AddNetNode(&info, kChannels, 4, &node)) {
        ::close(fd);
        return nullptr;
    }
    _ossic_net_login_info login{};
    login.nodeType = 0x1201;
    login.nodeID = 55;
    std::strcpy(login.userName, "admin");
    std::strcpy(login.password, "secret");
    auto* wait = new CCmdProcParameter;
    wait->AddRef();
    wait->m_pEvent = new CMyEvent(false, false);
    const bool ok = node->Login(&login, wait) && wait->m_pEvent->WaitEvent(5000) == 0 && wait->m_result;
    wait->Release();
    if (!ok) {
        BRASKO_DelNetNode(node);
        node->DecReference(0);
        return nullptr;
    }
    return node;
}

enum class Cut { kNone, kDrop, kRemove };

class DeliveryStressTest : public ::testing::TestWithParam<Cut> {
protected:
    void SetUp() override {
        g_hub = &hub;
        BRASKO_Initial(0x1201);
        BRASKO_SetCurrentAppNodeID(55);
        LiveStartProc start(_ossic_net_protocol_def_(0x501), 1);
        BRASKO_RegistCmdProcObject(kType, 1, &start);
        for (unsigned c : {0x502u, 0x804u, 0x805u, 0x807u}) {
            SendProc request(_ossic_net_protocol_def_(c), 1);
            BRASKO_RegistCmdProcObject(kType, 1, &request);
        }
        for (unsigned c : {0x80Cu, 0x30001u}) {
            SendProc notice(_ossic_net_protocol_def_(c), 0);
            BRASKO_RegistCmdProcObject(kType, 1, &notice);
        }
        LiveDataProc data(_ossic_net_protocol_def_(0x10001), 0);
        BRASKO_RegistCmdProcObject(kType, 1, &data);
        LiveEndProc end(_ossic_net_protocol_def_(0x10002), 0);
        BRASKO_RegistCmdProcObject(kType, 1, &end);

        devsim::DeviceConfig config;
        config.channels = 4;
        config.accounts = {{"admin", "secret"}};
        device.reset(new devsim::Device(config));
        ASSERT_TRUE(device->Start());
        devsim::StreamOptions options = device->Streams().Options();
        options.speed = 20;  // 500 packets a second per channel
        device->Streams().SetOptions(options);
    }
    void TearDown() override {
        BRASKO_Quit();
        device.reset();
        g_hub = nullptr;
    }
    Hub hub;
    std::unique_ptr<devsim::Device> device;
};

}  // namespace

TEST_P(DeliveryStressTest, SendsUnderALockThatStreamObserversTakeAlwaysEnd) {
    const Cut cut = GetParam();
    std::mutex testLock;
    LockingSender observer(testLock);
    hub.observers.Add(&observer);
    BRASKO_AddConnectStateObserver(&observer);
    CNetNode* node = LogIn(device->Port());
    ASSERT_NE(node, nullptr);
    for (unsigned k = 0; k < 4; ++k) {
        TaskParam p;
        p.task = TaskOf(k);
        uint8_t payload[8] = {};
        std::memcpy(payload, &kChannels[k], 4);
        payload[4] = 1;  // main stream
        payload[5] = uint8_t(k);
        p.SetPayload(payload, 8);
        ASSERT_TRUE(node->ExecuteCommand(0x501, &p));
    }
    ASSERT_TRUE(observer.WaitPacket(0, [] { return false; })) << "the live streams deliver";

    std::atomic<int> rounds{0};
    std::atomic<int> refused{0};
    std::atomic<bool> stalled{false};
    std::mutex roundLock;
    std::condition_variable roundCv;
    auto sender = std::async(std::launch::async, [&] {
        const uint8_t talk[64] = {1, 2, 3};
        for (int i = 0; i < kRounds; ++i) {
            const uint64_t seen = observer.Captures();
            {
                std::lock_guard<std::mutex> l(testLock);
                for (unsigned c : {0x807u, 0x804u, 0x805u, 0x30001u}) {
                    TaskParam p;
                    p.task = TaskOf(9);  // no task of the device: its streams go on
                    if (c == 0x30001) p.SetPayload(talk, sizeof talk);
                    if (!node->ExecuteCommand(c, &p)) ++refused;
                }
            }
            {
                std::lock_guard<std::mutex> l(roundLock);
                rounds = i + 1;
            }
            roundCv.notify_all();
            // Let deliveries run between the rounds; a connection that is gone delivers no more.
            if (!observer.WaitPacket(seen, [&] { return observer.down; })) {
                stalled = true;
                return;
            }
        }
    });

    if (cut != Cut::kNone) {
        {
            std::unique_lock<std::mutex> l(roundLock);
            ASSERT_TRUE(roundCv.wait_for(l, kBound, [&] { return rounds >= kRounds / 2; }));
        }
        if (cut == Cut::kDrop) {
            device->Drop();
        } else {
            BRASKO_DelNetNode(node);
            observer.removed = true;
        }
    }
    if (sender.wait_for(std::chrono::seconds(150)) != std::future_status::ready) {
        // The hung thread cannot be joined: fail at once rather than hang.
        ADD_FAILURE() << "a round hung after " << rounds.load() << " rounds";
        std::fflush(stdout);
        std::_Exit(1);
    }
    EXPECT_FALSE(stalled) << "deliveries stopped while the connection was up";
    EXPECT_EQ(rounds.load(), kRounds);
    EXPECT_EQ(observer.late.load(), 0) << "a packet was delivered after the removal returned";
    EXPECT_EQ(observer.down, cut != Cut::kNone);
    std::set<unsigned> all = {0, 1, 2, 3};
    EXPECT_EQ(observer.channels, all);
    EXPECT_GT(observer.sent.load(), 0u);

    if (cut == Cut::kNone) {
        EXPECT_EQ(refused.load(), 0);
        EXPECT_TRUE(node->IsConnected());
        // Every control of the second thread reached the device.
        EXPECT_TRUE(device->WaitFor(
            [](const std::vector<devsim::ConnectionRecord>& records) {
                size_t pauses = 0, talks = 0;
                for (auto& r : records)
                    for (auto& f : r.frames) {
                        if (f.command == 0x804) ++pauses;
                        if (f.command == 0x30001) ++talks;
                    }
                return pauses == size_t(kRounds) && talks == size_t(kRounds);
            },
            20000));
    } else {
        EXPECT_GT(refused.load(), 0) << "sends after the connection's end are refused";
        std::unique_lock<std::mutex> l(hub.m);
        EXPECT_TRUE(hub.cv.wait_for(l, kBound, [&] {
            size_t n = 0;
            for (auto& e : hub.ends)
                if (e.second == kErrSendFailed) ++n;
            return n == 4;
        })) << "each live task ends with the connection";
    }
    hub.observers.Remove(&observer);
    BRASKO_DelConnectStateObserver(&observer);
    BRASKO_DelNetNode(node);
    node->DecReference(0);
}

INSTANTIATE_TEST_SUITE_P(Cuts, DeliveryStressTest, ::testing::Values(Cut::kNone, Cut::kDrop, Cut::kRemove),
                         [](const ::testing::TestParamInfo<Cut>& info) {
                             switch (info.param) {
                             case Cut::kNone: return std::string("Steady");
                             case Cut::kDrop: return std::string("DeviceDropsMidway");
                             default: return std::string("NodeRemovedMidway");
                             }
                         });
