#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/MyLock.h"
#include "platform/brasko/Brasko.h"
#include "platform/brasko/WireCodec.h"
#include "platform/brasko/brasko_testing.h"

namespace w = brasko_wire;

namespace {

constexpr unsigned kType = 0x102;
constexpr unsigned kDevice = 1000;

GUID MakeGuid(uint8_t seed) {
    GUID g;
    uint8_t* p = reinterpret_cast<uint8_t*>(&g);
    for (int i = 0; i < 16; ++i) p[i] = uint8_t(seed + i);
    return g;
}

// The device side of a socketpair: reads and writes frames.
class Peer {
public:
    explicit Peer(int fd) : fd_(fd) {}
    ~Peer() { Close(); }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool Read(w::FrameHeader& h, std::vector<uint8_t>& payload, int timeoutMs = 3000) {
        for (;;) {
            w::FrameView v;
            const w::Decode d = reader_.Next(v);
            if (d == w::Decode::kOk) {
                h = v.header;
                payload.assign(v.payload, v.payload + v.header.length);
                return true;
            }
            if (d == w::Decode::kBad) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            uint8_t* b = reader_.Reserve(65536);
            ssize_t n = ::recv(fd_, b, 65536, 0);
            if (n <= 0) return false;
            reader_.Commit(size_t(n));
        }
    }
    // Reads frames until one of `command` (keepalives are skipped).
    bool ReadCommand(uint32_t command, w::FrameHeader& h, std::vector<uint8_t>& payload) {
        while (Read(h, payload))
            if (h.command == command) return true;
        return false;
    }
    void Send(uint8_t kind, uint32_t command, uint32_t seq, uint32_t status, const GUID& guid,
              const std::vector<uint8_t>& payload) {
        w::FrameHeader h;
        h.kind = kind;
        h.command = command;
        h.sequence = seq;
        h.status = status;
        std::memcpy(h.guid, &guid, 16);
        std::vector<uint8_t> out;
        w::AppendFrame(out, h, payload.data(), uint32_t(payload.size()));
        SendRaw(out);
    }
    void SendRaw(const std::vector<uint8_t>& bytes) { ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }
    bool WaitClosed(int timeoutMs = 3000) {
        pollfd p{fd_, POLLIN, 0};
        while (::poll(&p, 1, timeoutMs) > 0) {
            uint8_t b[4096];
            if (::recv(fd_, b, sizeof b, 0) <= 0) return true;
        }
        return false;
    }

private:
    int fd_;
    w::FrameReader reader_;
};

// What the test processors saw.
struct Journal {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::tuple<unsigned, unsigned, GUID>> completes;  // command, code, GUID
    std::vector<std::tuple<unsigned, unsigned, unsigned>> alarms;  // value, kind, index
    std::vector<GUID> requests;
    template <class P>
    bool Wait(P pred, int ms = 3000) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::milliseconds(ms), pred);
    }
};
Journal* g_journal = nullptr;

// A request processor that starts a task: records it after the send; stop 0x502, complete 0x10002.
class TaskStartProc : public CCmdProcObject {
public:
    TaskStartProc(_ossic_net_protocol_def_ c, signed char) : CCmdProcObject(c, 1) {}
    bool ExecuteCommand(const CCmdProcParam* p) override {
        GUID g = *reinterpret_cast<const GUID*>(p->m_pData);
        return CCmdProcObject::ExecuteCommand(p->m_pData, p->m_dataLen, GetNodeID(), g, p->m_pParameter);
    }
    void OnSendCommandSuccess(const void* data, unsigned int length) override {
        GetNetNode()->RecordLiveTask(this, GetTaskGUID(), data, length);
    }
    CCmdProcObject* CreateSelf() override { return new TaskStartProc(_ossic_net_protocol_def_(m_command), 1); }
    unsigned int GetStopCommand() const override { return 0x502; }
    unsigned int GetCompleteCommand() const override { return 0x10002; }
    CCmdProcParam* GetStopCommandParam(const _ossic_pack_cmd_extend_task* t) const override {
        auto* p = new CCmdProcParam;
        p->SetPayload(&t->task, 16);
        return p;
    }
};

// Sends its payload (the first 16 bytes name the GUID) without waiting.
class StopProc : public CCmdProcObject {
public:
    StopProc(_ossic_net_protocol_def_ c, signed char) : CCmdProcObject(c, 0) {}
    bool ExecuteCommand(const CCmdProcParam* p) override {
        GUID g = *reinterpret_cast<const GUID*>(p->m_pData);
        return CCmdProcObject::ExecuteCommand(p->m_pData, p->m_dataLen, GetNodeID(), g, nullptr);
    }
    CCmdProcObject* CreateSelf() override { return new StopProc(_ossic_net_protocol_def_(m_command), 0); }
};

class CompleteProc : public CCmdProcObject {
public:
    CompleteProc(_ossic_net_protocol_def_ c, signed char) : CCmdProcObject(c, 0) {}
    bool ExecuteCommand(const CCmdProcParam* p) override {
        auto* t = dynamic_cast<const CCmProcParamTaskComplete*>(p);
        if (!t) return false;
        std::lock_guard<std::mutex> l(g_journal->m);
        g_journal->completes.emplace_back(GetCommand(), t->m_code, t->m_guid);
        g_journal->cv.notify_all();
        return true;
    }
    bool OnRequestCommand(const void*, unsigned long, bool) override {
        std::lock_guard<std::mutex> l(g_journal->m);
        g_journal->requests.push_back(GetTaskGUID());
        g_journal->cv.notify_all();
        return true;
    }
    CCmdProcObject* CreateSelf() override { return new CompleteProc(_ossic_net_protocol_def_(m_command), 0); }
};

class AlarmProc : public CCmdProcObject {
public:
    AlarmProc(_ossic_net_protocol_def_ c, signed char) : CCmdProcObject(c, 0) {}
    bool ExecuteCommand(const CCmdProcParam* p) override {
        auto* a = dynamic_cast<const CCmProcParamAlarmInfo*>(p);
        if (!a) return false;
        std::lock_guard<std::mutex> l(g_journal->m);
        g_journal->alarms.emplace_back(a->m_value, a->m_kind, a->m_index);
        g_journal->cv.notify_all();
        return true;
    }
    CCmdProcObject* CreateSelf() override { return new AlarmProc(_ossic_net_protocol_def_(m_command), 0); }
};

class ConnectLog : public CConnectStateObserver {
public:
    void UpdateState(signed char, unsigned int type, unsigned int id, signed char state) override {
        std::lock_guard<std::mutex> l(m);
        events.emplace_back(type, id, state);
        cv.notify_all();
    }
    bool WaitCount(size_t n) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(3), [&] { return events.size() >= n; });
    }
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::tuple<unsigned, unsigned, int>> events;
};

class NetNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_journal = &journal;
        BRASKO_Initial(0x1201);
        BRASKO_SetCurrentAppNodeID(77);
        {
            TaskStartProc start(_ossic_net_protocol_def_(0x501), 1);
            StopProc stop(_ossic_net_protocol_def_(0x502), 0);
            CompleteProc done(_ossic_net_protocol_def_(0x10002), 0);
            AlarmProc alarm(_ossic_net_protocol_def_(0xA01), 0);
            BRASKO_RegistCmdProcObject(kType, 1, &start);
            BRASKO_RegistCmdProcObject(kType, 1, &stop);
            BRASKO_RegistCmdProcObject(kType, 1, &done);
            BRASKO_RegistCmdProcObject(kType, 1, &alarm);
        }  // the prototypes end here: libbrasko keeps its own clones
        BRASKO_AddConnectStateObserver(&connects);
    }
    void TearDown() override {
        if (node) node->DecReference(5210);
        BRASKO_DelConnectStateObserver(&connects);
        BRASKO_Quit();
        BRASKO_SetCommandTimeout(15000);
        BRASKO_SetKeepalive(5000, 15000);
    }
    // A net node of kType over a socketpair; the other end is the peer.
    void AddNode(std::vector<unsigned> channels = {}, unsigned type = kType) {
        int sv[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
        peer.reset(new Peer(sv[1]));
        NET_NODE_INFO info;
        info.nodeID = kDevice;
        info.nodeType = type;
        info.socket = sv[0];
        ASSERT_TRUE(BRASKO_AddNetNode(&info, channels.data(), unsigned(channels.size()), &node));
    }
    // Logs the node in: the peer answers the login with a success record.
    void LogIn() {
        CCmdProcParameter* wait = new CCmdProcParameter;
        wait->AddRef();
        wait->m_pEvent = new CMyEvent(false, false);
        _ossic_net_login_info login{};
        login.nodeType = 0x1201;
        ASSERT_TRUE(node->Login(&login, wait));
        w::FrameHeader h;
        std::vector<uint8_t> p;
        ASSERT_TRUE(peer->ReadCommand(0x101, h, p));
        EXPECT_EQ(h.kind, w::kRequest);
        EXPECT_EQ(p.size(), 160u);
        EXPECT_EQ(h.target, kDevice);
        std::vector<uint8_t> success(108 + 5, 0);
        w::PutU32(&success[4], kType);
        std::memcpy(&success[108], "extra", 5);
        peer->Send(w::kReply, 0x101, h.sequence, 0, GUID_NULL, success);
        ASSERT_EQ(wait->m_pEvent->WaitEvent(3000), 0u);
        EXPECT_EQ(wait->m_result, 1);
        ASSERT_NE(wait->m_pReply, nullptr);
        EXPECT_EQ(wait->m_pReply->GetBufferDataLen(), 113);
        wait->Release();
    }
    // Starts a task under `guid` through the 0x501 processor without waiting for its reply.
    void StartTask(const GUID& guid) {
        CCmdProcParam p;
        p.SetPayload(&guid, 16);
        ASSERT_TRUE(node->ExecuteCommand(0x501, &p));
        w::FrameHeader h;
        std::vector<uint8_t> payload;
        ASSERT_TRUE(peer->ReadCommand(0x501, h, payload));
        EXPECT_EQ(0, std::memcmp(h.guid, &guid, 16));
    }

    Journal journal;
    ConnectLog connects;
    std::unique_ptr<Peer> peer;
    CNetNode* node = nullptr;
};

}  // namespace

TEST(CmdProcParameter, DestroyedByTheLastOfTwoHoldersAndReleasesItsReplyOnce) {
    static int destroyed;
    destroyed = 0;
    struct CountedBuffer : CBufferData {
        CountedBuffer() : CBufferData("abcd", 4, 1) {}
        ~CountedBuffer() override { ++destroyed; }
    };
    CCmdProcParameter* h = new CCmdProcParameter;
    EXPECT_EQ(h->AddRef(), 1);  // the creator
    EXPECT_EQ(h->AddRef(), 2);  // a second holder
    h->m_pReply = new CountedBuffer;
    h->m_pReply->Add();
    EXPECT_EQ(h->Release(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(h->Release(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST(CmdProcParam, NullPayloadHasNoLength) {
    CCmdProcParam p;
    p.SetPayload(nullptr, 10);
    EXPECT_EQ(p.m_pData, nullptr);
    EXPECT_EQ(p.m_dataLen, 0u);
    p.SetPayload("xyz", 3);
    EXPECT_EQ(p.m_dataLen, 3u);
}

TEST(NetNodeInfo, RecordIs240Bytes) {
    NET_NODE_INFO info;
    const char* base = reinterpret_cast<const char*>(&info);
    EXPECT_EQ(reinterpret_cast<const char*>(&info.nodeID) - base, 8);
    EXPECT_EQ(reinterpret_cast<const char*>(&info.socket) - base, 16);
    EXPECT_EQ(info.address - base, 85);
    EXPECT_EQ(info.password - base, 173);
    EXPECT_EQ(reinterpret_cast<const char*>(&info.port) - base, 238);
}

TEST_F(NetNodeTest, RegistrationClonesThePrototype) {
    const CCmdProcObject* p = BRASKO_FindCmdProcObject(kType, 0x501);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(dynamic_cast<const TaskStartProc*>(p), nullptr);
    EXPECT_EQ(BRASKO_GetCmdProcCount(kType), 4u);
    EXPECT_EQ(BRASKO_FindCmdProcObject(0x103, 0x501), nullptr);
    AddNode();
    StartTask(MakeGuid(1));  // the node's own clone of the clone works
    EXPECT_EQ(node->GetTaskCount(), 1u);
    EXPECT_FALSE(node->ExecuteCommand(0x903, nullptr)) << "no processor for the command";
}

TEST_F(NetNodeTest, LoginMakesTheNodeVisibleAndAnnouncesDeviceAndChannels) {
    AddNode({11, 12});
    EXPECT_FALSE(BRASKO_HasNetNode(kDevice)) << "not before its login";
    EXPECT_EQ(BRASKO_GetConnectState(kDevice), 0);
    LogIn();
    EXPECT_TRUE(BRASKO_HasNetNode(kDevice));
    for (unsigned id : {kDevice, 11u, 12u}) EXPECT_NE(BRASKO_GetConnectState(id), 0) << id;
    EXPECT_EQ(BRASKO_GetConnectState(13), 0);
    {
        CNetNodeIterator it(kDevice);
        ASSERT_TRUE(it.HasNext());
        EXPECT_EQ(it.GetNext(), node);
    }
    ASSERT_TRUE(connects.WaitCount(3));
    {
        std::lock_guard<std::mutex> l(connects.m);
        EXPECT_EQ(connects.events[0], std::make_tuple(kType, kDevice, 1));
        EXPECT_EQ(connects.events[1], std::make_tuple(0x81u, 11u, 1));
        EXPECT_EQ(connects.events[2], std::make_tuple(0x81u, 12u, 1));
    }
    peer->Close();  // the device drops the connection
    ASSERT_TRUE(connects.WaitCount(6));
    {
        std::lock_guard<std::mutex> l(connects.m);
        EXPECT_EQ(connects.events[3], std::make_tuple(kType, kDevice, 0));
        EXPECT_EQ(connects.events[5], std::make_tuple(0x81u, 12u, 0));
    }
    EXPECT_FALSE(BRASKO_HasNetNode(kDevice));
    EXPECT_EQ(BRASKO_GetConnectState(11), 0);
    EXPECT_FALSE(CNetNodeIterator(kDevice).HasNext());
}

// The state of an ID stays "connected" while any of its connections is logged in.
TEST_F(NetNodeTest, ConnectStateHoldsWhileAnyConnectionOfTheIdIsUp) {
    AddNode({11});
    LogIn();
    CNetNode* first = node;
    std::unique_ptr<Peer> firstPeer = std::move(peer);
    node = nullptr;
    AddNode({11});
    LogIn();
    ASSERT_TRUE(connects.WaitCount(4));
    firstPeer->Close();
    ASSERT_TRUE(connects.WaitCount(6));
    for (unsigned id : {kDevice, 11u}) EXPECT_NE(BRASKO_GetConnectState(id), 0) << id;
    peer->Close();
    ASSERT_TRUE(connects.WaitCount(8));
    for (unsigned id : {kDevice, 11u}) EXPECT_EQ(BRASKO_GetConnectState(id), 0) << id;
    first->DecReference(0);
}

TEST_F(NetNodeTest, WaitingCommandOutcomes) {
    AddNode();
    LogIn();
    struct Case {
        const char* what;
        bool answer;
        uint32_t status;
        std::vector<uint8_t> payload;
        bool ok;
        int replyLength;
    } cases[] = {
        {"success", true, 0, {9, 8, 7}, true, 3},
        {"refused with a code", true, 0x20000024, {0x24, 0, 0, 0x20}, false, 4},
        {"no reply", false, 0, {}, false, -1},
    };
    BRASKO_SetCommandTimeout(1500);
    uint8_t seed = 10;
    for (const Case& c : cases) {
        CCmdProcParameter* holder = new CCmdProcParameter;
        holder->AddRef();
        const GUID g = MakeGuid(seed++);
        CCmdProcParam p;
        p.SetPayload(&g, 16);
        p.m_pParameter = holder;
        std::thread device([&] {
            w::FrameHeader h;
            std::vector<uint8_t> body;
            if (peer->ReadCommand(0x501, h, body) && c.answer)
                peer->Send(w::kReply, 0x501, h.sequence, c.status, GUID_NULL, c.payload);
        });
        EXPECT_EQ(node->ExecuteCommandWaitForResult(0x501, &p), c.ok) << c.what;
        device.join();
        if (c.replyLength < 0) {
            EXPECT_EQ(holder->m_pReply, nullptr) << c.what;
        } else {
            ASSERT_NE(holder->m_pReply, nullptr) << c.what;
            EXPECT_EQ(holder->m_pReply->GetBufferDataLen(), c.replyLength) << c.what;
        }
        holder->Release();
    }
    EXPECT_EQ(node->GetRequestCount(), 0u) << "a timed-out request leaves the list";
}

TEST_F(NetNodeTest, DropEndsAWaitingCommandWithNotConnected) {
    AddNode();
    LogIn();
    CCmdProcParameter* holder = new CCmdProcParameter;
    holder->AddRef();
    const GUID g = MakeGuid(40);
    CCmdProcParam p;
    p.SetPayload(&g, 16);
    p.m_pParameter = holder;
    std::thread device([&] {
        w::FrameHeader h;
        std::vector<uint8_t> body;
        peer->ReadCommand(0x501, h, body);
        peer->Close();
    });
    EXPECT_FALSE(node->ExecuteCommandWaitForResult(0x501, &p));
    device.join();
    ASSERT_NE(holder->m_pReply, nullptr);
    ASSERT_EQ(holder->m_pReply->GetBufferDataLen(), 4);
    EXPECT_EQ(w::GetU32(holder->m_pReply->GetBufferData()), 0x20000017u);
    holder->Release();
}

TEST_F(NetNodeTest, OpenTasksEndWithSendFailedOnADrop) {
    AddNode();
    LogIn();
    StartTask(MakeGuid(1));
    StartTask(MakeGuid(2));
    peer->Close();
    ASSERT_TRUE(journal.Wait([&] { return journal.completes.size() == 2; }));
    std::lock_guard<std::mutex> l(journal.m);
    EXPECT_EQ(journal.completes[0], std::make_tuple(0x10002u, 0x20000013u, MakeGuid(1)));
    EXPECT_EQ(journal.completes[1], std::make_tuple(0x10002u, 0x20000013u, MakeGuid(2)));
}

TEST_F(NetNodeTest, DeletingANodeStopsItsTasksFirst) {
    AddNode();
    LogIn();
    StartTask(MakeGuid(5));
    BRASKO_DelNetNode(node);
    EXPECT_FALSE(BRASKO_HasNetNode(kDevice));
    w::FrameHeader h;
    std::vector<uint8_t> body;
    ASSERT_TRUE(peer->ReadCommand(0x502, h, body));
    const GUID g5 = MakeGuid(5);
    EXPECT_EQ(0, std::memcmp(h.guid, &g5, 16));
    EXPECT_TRUE(peer->WaitClosed());
    ASSERT_TRUE(journal.Wait([&] { return journal.completes.size() == 1; }));
}

TEST_F(NetNodeTest, TaskEndNoticeReachesTheProcessorAndForgetsTheTask) {
    AddNode();
    LogIn();
    StartTask(MakeGuid(3));
    peer->Send(w::kNotice, 0x10002, 0, 0, MakeGuid(3), {0x05, 0, 0, 0});
    ASSERT_TRUE(journal.Wait([&] { return journal.completes.size() == 1; }));
    {
        std::lock_guard<std::mutex> l(journal.m);
        EXPECT_EQ(journal.completes[0], std::make_tuple(0x10002u, 5u, MakeGuid(3)));
    }
    EXPECT_EQ(node->GetTaskCount(), 0u);
    peer->Send(w::kNotice, 0x10002, 0, 0, MakeGuid(4), {});
    ASSERT_TRUE(journal.Wait([&] { return journal.completes.size() == 2; }));
    std::lock_guard<std::mutex> l(journal.m);
    EXPECT_EQ(std::get<1>(journal.completes[1]), 0u) << "an empty task-end notice means code 0";
}

TEST_F(NetNodeTest, IncomingRequestIsAnsweredUnderItsSequence) {
    AddNode();
    LogIn();
    peer->Send(w::kRequest, 0x10002, 4711, 0, MakeGuid(9), {});
    w::FrameHeader h;
    std::vector<uint8_t> body;
    ASSERT_TRUE(peer->ReadCommand(0x10002, h, body));
    EXPECT_EQ(h.kind, w::kReply);
    EXPECT_EQ(h.sequence, 4711u);
    EXPECT_EQ(h.status, 0u);
    std::lock_guard<std::mutex> l(journal.m);
    ASSERT_EQ(journal.requests.size(), 1u);
    EXPECT_EQ(journal.requests[0], MakeGuid(9));
}

TEST_F(NetNodeTest, AlarmNoticeFieldsAndShortNoticeDropped) {
    AddNode();
    LogIn();
    peer->Send(w::kNotice, 0xA01, 0, 0, GUID_NULL, {1, 2, 3});  // too short: dropped
    peer->Send(w::kNotice, 0xA01, 0, 0, GUID_NULL, {0x44, 0x33, 0, 0, 2, 3, 1, 0});
    ASSERT_TRUE(journal.Wait([&] { return !journal.alarms.empty(); }));
    std::lock_guard<std::mutex> l(journal.m);
    ASSERT_EQ(journal.alarms.size(), 1u);
    EXPECT_EQ(journal.alarms[0], std::make_tuple(0x3344u, 2u, 3u));
}

TEST_F(NetNodeTest, BadFrameClosesTheConnection) {
    AddNode();
    LogIn();
    std::vector<uint8_t> junk(48, 0xEE);
    peer->SendRaw(junk);
    EXPECT_TRUE(peer->WaitClosed());
    ASSERT_TRUE(connects.WaitCount(2));
    EXPECT_FALSE(BRASKO_HasNetNode(kDevice));
}

TEST_F(NetNodeTest, SilentPeerGetsKeepalivesAndIsDroppedAfterTheLivenessLimit) {
    BRASKO_SetKeepalive(50, 400);
    AddNode();
    LogIn();
    w::FrameHeader h;
    std::vector<uint8_t> body;
    ASSERT_TRUE(peer->Read(h, body));
    EXPECT_EQ(h.command, 0u);
    EXPECT_EQ(h.kind, w::kRequest);
    ASSERT_TRUE(connects.WaitCount(2)) << "dropped once nothing arrived within the limit";
    EXPECT_EQ(std::get<2>(connects.events[1]), 0);
}

TEST_F(NetNodeTest, AnsweredKeepalivesKeepTheNode) {
    BRASKO_SetKeepalive(30, 300);
    AddNode();
    LogIn();
    for (int i = 0; i < 20; ++i) {
        w::FrameHeader h;
        std::vector<uint8_t> body;
        ASSERT_TRUE(peer->ReadCommand(0, h, body));
        peer->Send(w::kReply, 0, h.sequence, 0, GUID_NULL, {});
    }
    EXPECT_TRUE(BRASKO_HasNetNode(kDevice));
}

TEST(BraskoStates, AlarmObserversAndRecordStates) {
    struct AlarmLog : CAlarmStateObserver {
        void UpdateState(signed char, unsigned int value, ALARM_INDEX index, signed char state) override {
            seen.emplace_back(value, index.m_nodeID, index.m_alarmType, state);
        }
        std::vector<std::tuple<unsigned, unsigned, unsigned, int>> seen;
    } a, b;
    BRASKO_AddAlarmStateObserver(&a);
    BRASKO_AddAlarmStateObserver(&b);
    BRASKO_SetAlarmState(kDevice, 0x55, 1003, 2, 1);
    BRASKO_DelAlarmStateObserver(&b);
    BRASKO_SetAlarmState(kDevice, 0x56, 1001, 1, 0);
    BRASKO_DelAlarmStateObserver(&a);
    BRASKO_SetAlarmState(kDevice, 0x57, 1001, 3, 1);
    EXPECT_EQ(a.seen, (std::vector<std::tuple<unsigned, unsigned, unsigned, int>>{{0x55, 1003, 2, 1}, {0x56, 1001, 1, 0}}));
    EXPECT_EQ(b.seen.size(), 1u);

    EXPECT_EQ(BRASKO_GetDevRecordState(kDevice, 1001), 0);
    BRASKO_SetDevRecordState(kDevice, 0x81, 1001, 1);
    EXPECT_EQ(BRASKO_GetDevRecordState(kDevice, 1001), 1);
    EXPECT_EQ(BRASKO_GetDevRecordState(kDevice, 1002), 0);
}

// Removing a connection-state observer waits for a delivery to it that is under way.
TEST_F(NetNodeTest, RemovingAnObserverWaitsForItsDeliveryInProgress) {
    struct Blocker : CConnectStateObserver {
        void UpdateState(signed char, unsigned int, unsigned int, signed char) override {
            std::unique_lock<std::mutex> l(m);
            entered = true;
            cv.notify_all();
            cv.wait_for(l, std::chrono::seconds(10), [&] { return open; });
            returned = true;
        }
        std::mutex m;
        std::condition_variable cv;
        bool entered = false, open = false;
        std::atomic<bool> returned{false};
    } blocker;
    AddNode({11});
    LogIn();
    ASSERT_TRUE(connects.WaitCount(2));
    BRASKO_AddConnectStateObserver(&blocker);
    peer->Close();  // the drop is announced on the I/O thread, which blocks in the observer
    {
        std::unique_lock<std::mutex> l(blocker.m);
        ASSERT_TRUE(blocker.cv.wait_for(l, std::chrono::seconds(5), [&] { return blocker.entered; }));
    }
    std::atomic<bool> removed{false};
    bool returnedFirst = false;
    std::thread remover([&] {
        BRASKO_DelConnectStateObserver(&blocker);
        returnedFirst = blocker.returned;
        removed = true;
    });
    // While the delivery is held, the removal has not come back.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(removed);
    {
        std::lock_guard<std::mutex> l(blocker.m);
        blocker.open = true;
    }
    blocker.cv.notify_all();
    remover.join();
    EXPECT_TRUE(returnedFirst);
}

TEST_F(NetNodeTest, PeerAddressIsTakenAtHandOverAndKeptAfterTheClose) {
    // A socket pair has no IPv4 peer.
    AddNode();
    EXPECT_EQ(node->GetPeerIP(), 0u);
    node->DecReference(5210);
    node = nullptr;

    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const int accepted = accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    NET_NODE_INFO info;
    info.nodeID = kDevice;
    info.nodeType = kType;
    info.socket = client;
    ASSERT_TRUE(BRASKO_AddNetNode(&info, nullptr, 0, &node));
    EXPECT_EQ(node->GetPeerIP(), htonl(INADDR_LOOPBACK));
    node->Disconnect();
    EXPECT_EQ(node->GetPeerIP(), htonl(INADDR_LOOPBACK));
    close(accepted);
    close(listener);
}

namespace {

// Holds a reply between its removal from the outstanding list and its delivery; the request's
// processor lets its send return only once the reply is held there.
struct ReplyGate {
    std::mutex m;
    std::condition_variable cv;
    CCmdProcParameter* holder = nullptr;
    bool held = false, open = false, returned = false;
};
ReplyGate* g_gate = nullptr;

void HoldReply(CCmdProcParameter* holder) {
    std::unique_lock<std::mutex> l(g_gate->m);
    if (holder != g_gate->holder) return;
    g_gate->held = true;
    g_gate->cv.notify_all();
    g_gate->cv.wait_for(l, std::chrono::seconds(10), [] { return g_gate->open; });
}

class HeldReplyProc : public CCmdProcObject {
public:
    HeldReplyProc(_ossic_net_protocol_def_ c, signed char) : CCmdProcObject(c, 1) {}
    bool ExecuteCommand(const CCmdProcParam* p) override {
        return CCmdProcObject::ExecuteCommand(p->m_pData, p->m_dataLen, GetNodeID(), p->m_pParameter);
    }
    void OnSendCommandSuccess(const void*, unsigned int) override {
        std::unique_lock<std::mutex> l(g_gate->m);
        g_gate->cv.wait_for(l, std::chrono::seconds(10), [] { return g_gate->held; });
    }
    CCmdProcObject* CreateSelf() override { return new HeldReplyProc(_ossic_net_protocol_def_(m_command), 1); }
};

}  // namespace

// A request whose reply came while its delivery is still under way returns with the reply, once
// the delivery is done: it is neither taken for one that expects no reply nor reported failed.
TEST_F(NetNodeTest, AnsweredRequestReturnsOnlyOnceItsReplyIsDelivered) {
    ReplyGate gate;
    g_gate = &gate;
    {
        HeldReplyProc held(_ossic_net_protocol_def_(0x503), 1);
        BRASKO_RegistCmdProcObject(kType, 1, &held);
    }
    AddNode();
    LogIn();
    CCmdProcParameter* holder = new CCmdProcParameter;
    holder->AddRef();
    gate.holder = holder;
    BRASKO_SetReplyHookForTests(&HoldReply);
    CCmdProcParam p;
    p.SetPayload("save", 4);
    p.m_pParameter = holder;
    bool ok = false;
    std::thread requester([&] {
        ok = node->ExecuteCommandWaitForResult(0x503, &p);
        std::lock_guard<std::mutex> l(gate.m);
        gate.returned = true;
        gate.cv.notify_all();
    });
    w::FrameHeader h;
    std::vector<uint8_t> body;
    ASSERT_TRUE(peer->ReadCommand(0x503, h, body));
    peer->Send(w::kReply, 0x503, h.sequence, 0, GUID_NULL, {1, 2, 3, 4, 5});
    {
        std::unique_lock<std::mutex> l(gate.m);
        ASSERT_TRUE(gate.cv.wait_for(l, std::chrono::seconds(5), [&] { return gate.held; }));
        // A request that does not wait for the delivery comes back here.
        gate.cv.wait_for(l, std::chrono::milliseconds(500), [&] { return gate.returned; });
        gate.open = true;
        gate.cv.notify_all();
    }
    requester.join();
    BRASKO_SetReplyHookForTests(nullptr);
    EXPECT_TRUE(ok);
    ASSERT_NE(holder->m_pReply, nullptr);
    EXPECT_EQ(holder->m_pReply->GetBufferDataLen(), 5);
    holder->Release();
    g_gate = nullptr;
}
