#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "layer3_abstract/Singleton.h"
#include "platform/brasko/WireCodec.h"
#include "platform/glimmer/Glimmer.h"
#include "tandrel/NodeIterator.h"
#include "tests/quillet/QuilletFixture.h"

namespace w = brasko_wire;

namespace {

// The login record devsim received on its first connection.
std::vector<uint8_t> RecordedLogin(const devsim::Device& dev) {
    for (const auto& r : dev.Records())
        for (const auto& f : r.frames)
            if (f.command == 0x101) return f.payload;
    return {};
}

bool HasLogin(const std::vector<devsim::ConnectionRecord>& r) {
    for (const auto& c : r)
        for (const auto& f : c.frames)
            if (f.command == 0x101) return true;
    return false;
}

}  // namespace

TEST_F(QuilletTest, LoginSucceedsThroughStates346AndLibbraskoKeepsTheConnection) {
    StartLoginManager();
    devsim::Device dev(RecorderConfig());
    ASSERT_TRUE(dev.Start());
    LoginLog log;
    StartLogin(0x102, 500, dev.Port(), "admin", "secret", {501, 502}, &log);
    ASSERT_TRUE(log.WaitFinal());
    EXPECT_EQ(log.States(), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(log.success.words[1], 0x102u);
    EXPECT_EQ(log.extra, dev.SelfDescription()) << "the reply bytes after the first 108";
    EXPECT_TRUE(BRASKO_HasNetNode(500));
    for (unsigned id : {500u, 501u, 502u}) {
        EXPECT_NE(BRASKO_GetConnectState(id), 0) << id;
        EXPECT_EQ(connects.Count(id, 1), 1u) << id;
    }
    auto login = RecordedLogin(dev);
    ASSERT_EQ(login.size(), 160u);
    EXPECT_EQ(w::GetU32(&login[0]), 0x1201u);
    EXPECT_EQ(w::GetU32(&login[4]), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&login[8]), "admin");
    EXPECT_STREQ(reinterpret_cast<const char*>(&login[72]), "secret");
    EXPECT_EQ(w::GetU32(&login[138]), w::GetU32(reinterpret_cast<const uint8_t*>("\x7f\0\0\x01")))
        << "the local address of the connection";
    EXPECT_NE(w::GetU16(&login[136]), 0) << "the local port";
    EXPECT_EQ(dev.DeviceNodeID(), 500u);
    EXPECT_EQ(Manager()->GetActiveCount(), 0u) << "a finished login leaves the list";
}

TEST_F(QuilletTest, RefusalsEndInState5WithTheDevicesCode) {
    StartLoginManager();
    const struct {
        const char* user;
        const char* password;
        uint32_t refuseCode;
        int refuseTimes;
        unsigned expected;
    } cases[] = {
        {"admin", "wrong", 0, 0, 0x20000024},
        {"nobody", "secret", 0, 0, 0x20000023},
        {"admin", "secret", 0x20000021, -1, 0x20000021},
        {"admin", "secret", 0, -1, 0x20000002},  // refused without a code
    };
    for (const auto& c : cases) {
        devsim::Device dev(RecorderConfig());
        ASSERT_TRUE(dev.Start());
        if (c.refuseTimes) dev.RefuseLogins(c.refuseCode, c.refuseTimes);
        LoginLog log;
        StartLogin(0x102, 510, dev.Port(), c.user, c.password, {}, &log);
        ASSERT_TRUE(log.WaitFinal()) << c.user;
        EXPECT_EQ(log.States(), (std::vector<int>{3, 4, 5})) << c.user;
        EXPECT_EQ(log.code, c.expected) << c.user << "/" << c.password;
        EXPECT_FALSE(BRASKO_HasNetNode(510));
        EXPECT_TRUE(dev.WaitFor([](const std::vector<devsim::ConnectionRecord>& r) { return r[0].closed; }, 3000))
            << "the failed login closes the connection";
    }
    EXPECT_EQ(connects.Count(510, 1), 0u) << "a refused device is never announced";
}

TEST_F(QuilletTest, BadGreetingsFailWithState2AndCloseTheConnection) {
    clock.speed = 50;  // the 5 s greeting deadline passes in 0.1 s
    CPFTime::SetClockSource(&clock);
    StartLoginManager();
    const struct {
        devsim::GreetingFault fault;
        devsim::Kind kind;
        unsigned configured;
    } cases[] = {
        {devsim::GreetingFault::kWrongMagic, devsim::Kind::kRecorder, 0x102},
        {devsim::GreetingFault::kNone, devsim::Kind::kIPCamera, 0x102},  // another device kind
        {devsim::GreetingFault::kWrongKind, devsim::Kind::kRecorder, 0x102},
        {devsim::GreetingFault::kShort, devsim::Kind::kRecorder, 0x102},
        {devsim::GreetingFault::kMissing, devsim::Kind::kRecorder, 0x102},
    };
    for (const auto& c : cases) {
        devsim::DeviceConfig cfg = RecorderConfig();
        cfg.kind = c.kind;
        devsim::Device dev(cfg);
        ASSERT_TRUE(dev.Start());
        dev.SetGreetingFault(c.fault);
        LoginLog log;
        StartLogin(c.configured, 520, dev.Port(), "admin", "secret", {}, &log);
        ASSERT_TRUE(log.WaitFinal()) << int(c.fault);
        EXPECT_EQ(log.States(), (std::vector<int>{2})) << int(c.fault);
        EXPECT_EQ(log.code, 0x20000040u) << int(c.fault);
        EXPECT_TRUE(dev.WaitFor([](const std::vector<devsim::ConnectionRecord>& r) { return r[0].closed; }, 3000));
        EXPECT_FALSE(HasLogin(dev.Records()));
    }
}

TEST_F(QuilletTest, RefusedConnectFailsWithNotConnected) {
    StartLoginManager();
    LoginLog log;
    StartLogin(0x102, 530, ClosedPort(), "admin", "secret", {}, &log);
    ASSERT_TRUE(log.WaitFinal());
    EXPECT_EQ(log.States(), (std::vector<int>{2}));
    EXPECT_EQ(log.code, 0x20000017u);
}

TEST_F(QuilletTest, LoginTimesOutAfterTwelveSecondsOfTheLoginClock) {
    clock.frozen = 1000000000ull;
    CPFTime::SetClockSource(&clock);
    StartLoginManager();
    devsim::Device dev(RecorderConfig());
    ASSERT_TRUE(dev.Start());
    dev.SetLoginNoReply(true);
    LoginLog log;
    StartLogin(0x102, 540, dev.Port(), "admin", "secret", {}, &log);
    ASSERT_TRUE(log.WaitFours(1));
    clock.frozen = 1000000000ull + 119000000ull;  // 11.9 s
    const int seen = log.fours;
    ASSERT_TRUE(log.WaitFours(seen + 3));
    EXPECT_EQ(log.States().back(), 4) << "still waiting at 11.9 s";
    clock.frozen = 1000000000ull + 121000000ull;  // 12.1 s
    ASSERT_TRUE(log.WaitFinal());
    EXPECT_EQ(log.States().back(), 5);
    EXPECT_EQ(log.code, 0x20000034u);
}

TEST_F(QuilletTest, LoginTimesOutAgainstADeviceThatNeverAnswers) {
    StartLoginManager();
    devsim::Device dev(RecorderConfig());
    ASSERT_TRUE(dev.Start());
    dev.SetLoginNoReply(true);
    LoginLog log;
    StartLogin(0x102, 541, dev.Port(), "admin", "secret", {}, &log);
    ASSERT_TRUE(log.WaitFinal(14000));
    EXPECT_EQ(log.States(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(log.code, 0x20000034u);
}

TEST_F(QuilletTest, TestLoginLearnsTheKindFromTheGreeting) {
    StartLoginManager();
    devsim::DeviceConfig cfg = RecorderConfig();
    cfg.kind = devsim::Kind::kMobileRecorder;
    devsim::Device dev(cfg);
    ASSERT_TRUE(dev.Start());
    LoginLog log;
    StartLogin(0, QUILLET_TEST_NODE_ID, dev.Port(), "admin", "secret", {}, &log);
    ASSERT_TRUE(log.WaitFinal());
    EXPECT_EQ(log.States(), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(log.success.words[1], 0x104u);
    auto login = RecordedLogin(dev);
    ASSERT_EQ(login.size(), 160u);
    EXPECT_EQ(w::GetU32(&login[0]), 0x104u) << "the kind went into the login record";
    EXPECT_EQ(w::GetU32(&login[4]), QUILLET_TEST_NODE_ID);
    EXPECT_EQ(connects.Count(QUILLET_TEST_NODE_ID, 1), 0u) << "the test node is never announced";
}

TEST_F(QuilletTest, ServerReceivesTheClientGreetingBeforeItsLogin) {
    StartLoginManager();
    devsim::DeviceConfig cfg = RecorderConfig();
    cfg.serverMode = true;
    devsim::Device dev(cfg);
    ASSERT_TRUE(dev.Start());
    LoginLog log;
    StartLogin(8, 550, dev.Port(), "admin", "secret", {}, &log);
    ASSERT_TRUE(log.WaitFinal());
    EXPECT_EQ(log.States(), (std::vector<int>{3, 4, 6}));
    auto r = dev.Records();
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].greeting.size(), 64u);
    EXPECT_EQ(w::GetU32(&r[0].greeting[0]), w::kGreetingMagic);
    EXPECT_EQ(w::GetU32(&r[0].greeting[4]), 10u);
    EXPECT_EQ(w::GetU32(&r[0].greeting[8]), 0x1201u);
    EXPECT_EQ(w::GetU32(&r[0].greeting[12]), 1u);
    EXPECT_EQ(std::vector<uint8_t>(r[0].greeting.begin() + 16, r[0].greeting.end()), std::vector<uint8_t>(48, 0));
    ASSERT_FALSE(r[0].frames.empty());
    EXPECT_EQ(r[0].frames[0].command, 0x101u);
}

TEST_F(QuilletTest, ServerUsesItsOwnCredentialsOrTheRegisterServers) {
    StartLoginManager();
    devsim::DeviceConfig cfg = RecorderConfig();
    cfg.serverMode = true;
    cfg.accounts = {{"platform", "pw"}, {"own", "pw2"}};
    devsim::Device rsu(cfg), keeps(cfg), own(cfg);
    ASSERT_TRUE(rsu.Start() && keeps.Start() && own.Start());
    Manager()->LoginNode(7, 560, nullptr, "platform", "pw", "127.0.0.1", rsu.Port(), 0);  // the register server
    ASSERT_TRUE(Eventually([&] { return RecordedLogin(rsu).size() == 160; }));
    Manager()->LoginNode(8, 561, nullptr, nullptr, nullptr, "127.0.0.1", keeps.Port(), 0);
    Manager()->LoginNode(9, 562, nullptr, "own", "pw2", "127.0.0.1", own.Port(), 0);
    ASSERT_TRUE(Eventually([&] { return RecordedLogin(keeps).size() == 160 && RecordedLogin(own).size() == 160; }));
    auto rsuLogin = RecordedLogin(rsu);
    EXPECT_STREQ(reinterpret_cast<const char*>(&rsuLogin[8]), "") << "a register server logs in without a name";
    auto k = RecordedLogin(keeps);
    EXPECT_STREQ(reinterpret_cast<const char*>(&k[8]), "platform");
    EXPECT_STREQ(reinterpret_cast<const char*>(&k[72]), "pw");
    auto o = RecordedLogin(own);
    EXPECT_STREQ(reinterpret_cast<const char*>(&o[8]), "own");
    EXPECT_STREQ(reinterpret_cast<const char*>(&o[72]), "pw2");
}

TEST_F(QuilletTest, OverlongTextsAreCutToTheirFields) {
    char field[8];
    QuilletCopyText(field, sizeof field, "abcdefghijk");
    EXPECT_STREQ(field, "abcdefg");
    QuilletCopyText(field, sizeof field, nullptr);
    EXPECT_STREQ(field, "");

    StartLoginManager();
    devsim::Device dev(RecorderConfig());
    ASSERT_TRUE(dev.Start());
    const std::string user(200, 'u'), password(250, 'p');
    Manager()->LoginNode(0x102, 570, nullptr, user.c_str(), password.c_str(), "127.0.0.1", dev.Port(), 0);
    ASSERT_TRUE(Eventually([&] { return RecordedLogin(dev).size() == 160; }));
    auto login = RecordedLogin(dev);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&login[8])), std::string(63, 'u'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&login[72])), std::string(63, 'p'));
}

TEST_F(QuilletTest, LoginNodeWaitsForAllChannelsAndSkipsPortZero) {
    StartLoginManager();
    devsim::Device dev(RecorderConfig());
    ASSERT_TRUE(dev.Start());
    AddDevices({{600, 0x102, "127.0.0.1", dev.Port(), 16, 15}, {620, 0x102, "127.0.0.1", 0, 2, 2}});
    for (unsigned id : {600u, 620u}) {
        COneNodeIterator it(id);
        ASSERT_NE(it.GetNode(), nullptr);
        Manager()->LoginNode(it.GetNode());
        EXPECT_FALSE(Manager()->HasNode(int(id))) << id;
    }
    AddDevices({{640, 0x102, "127.0.0.1", dev.Port(), 2, 2}});
    COneNodeIterator it(640);
    Manager()->LoginNode(it.GetNode());
    EXPECT_TRUE(Manager()->HasNode(640)) << "a device with all its channels is logged in";
    ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(640); }));
    EXPECT_NE(BRASKO_GetConnectState(642), 0);
    EXPECT_EQ(dev.Records().size(), 1u);
}

TEST_F(QuilletTest, RestartRetriesAfterMoreThanTwoClockUnits) {
    clock.frozen = 50000000ull;  // 5 s
    CPFTime::SetClockSource(&clock);
    CAppLoginCtrl ctrl(nullptr);
    CNetNodeInfo info;
    info.m_nodeID = 580;
    info.m_nodeType = 0x102;
    QuilletCopyText(info.m_address, sizeof info.m_address, "127.0.0.1");
    info.m_port = ClosedPort();
    _ossic_net_login_info login{};
    ASSERT_TRUE(ctrl.Start(info, login, 1));
    ASSERT_TRUE(Eventually([&] {
        ctrl.RefreshState();
        return ctrl.GetState() == 2;
    }));
    EXPECT_TRUE(ctrl.IsRetry());
    EXPECT_TRUE(ctrl.Restart());
    EXPECT_EQ(ctrl.GetRestartStamp(), 5) << "the first call only takes the stamp";
    clock.frozen = 70000000ull;  // 7 s: 2 units, not more
    EXPECT_TRUE(ctrl.Restart());
    EXPECT_EQ(ctrl.GetState(), 2);
    clock.frozen = 80000000ull;  // 8 s
    ctrl.Restart();
    EXPECT_EQ(ctrl.GetRestartStamp(), 0);
    EXPECT_EQ(ctrl.GetState(), 1) << "a new connect began";
}

TEST_F(QuilletTest, LoginCtrlExTakesOtherMakersAsConnected) {
    CNetNodeInfo info;
    info.m_nodeID = 590;
    QuilletCopyText(info.m_address, sizeof info.m_address, "127.0.0.1");
    info.m_port = ClosedPort();
    _ossic_net_login_info login{};
    for (unsigned type : {0x105u, 0x107u}) {
        CAppLoginCtrlEx ex(nullptr);
        info.m_nodeType = type;
        ex.Start(info, login, 0);
        EXPECT_EQ(ex.GetState(), 3) << type;
        EXPECT_EQ(ex.GetNodeInfo().m_socket, -1);
    }
    CAppLoginCtrlEx own(nullptr);
    info.m_nodeType = 0x102;
    own.Start(info, login, 0);
    EXPECT_EQ(own.GetState(), 1) << "the system's own kinds connect as usual";
    own.Stop();
}

TEST_F(QuilletTest, GetDevTypeReadsAWholeGreeting) {
    CAppLoginCtrl ctrl(nullptr);
    EXPECT_EQ(ctrl.GetLocalIPForConnect("127.0.0.1"), 0u);
    for (uint32_t magic : {w::kGreetingMagic, 0x12345678u}) {
        int sv[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
        w::Greeting g;
        g.magic = magic;
        g.kind = 2;
        uint8_t buf[64];
        w::EncodeGreeting(g, buf);
        ASSERT_EQ(::send(sv[1], buf, 64, 0), 64);
        DEVICE_TYPE_DEF::_net_device_type_info out{};
        EXPECT_EQ(ctrl.GetDevType(sv[0], &out), magic == w::kGreetingMagic);
        if (magic == w::kGreetingMagic) {
            EXPECT_EQ(out.kind, 2u);
        }
        ::close(sv[0]);
        ::close(sv[1]);
    }
}

TEST_F(QuilletTest, LoginReplyLengthsAndShortReplies) {
    const struct {
        uint32_t status;
        size_t length;
        int state;
        unsigned code;
        size_t extra;
    } cases[] = {
        {0, 108, 6, 0, 0},
        {0, 300, 6, 0, 192},
        {0, 50, 5, 0x20000002, 0},           // a success without the whole success record
        {0x20000024, 2, 5, 0x20000002, 0},   // a refusal too short to carry its code
        {0x20000024, 4, 5, 0x20000024, 0},
    };
    BRASKO_Start();
    for (const auto& c : cases) {
        int sv[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
        CAppLoginCtrl ctrl(nullptr);
        _ossic_net_login_info login{};
        ctrl.StartDevice(sv[0], 595, 0x102, login);
        ASSERT_EQ(ctrl.GetState(), 3);
        ASSERT_TRUE(ctrl.Login());
        // The device side: read the login frame, answer it.
        w::FrameReader reader;
        w::FrameView v;
        while (reader.Next(v) != w::Decode::kOk) {
            uint8_t buf[512];
            ssize_t n = ::recv(sv[1], buf, sizeof buf, 0);
            ASSERT_GT(n, 0);
            reader.Feed(buf, size_t(n));
        }
        ASSERT_EQ(v.header.command, 0x101u);
        std::vector<uint8_t> body(c.length, 0);
        if (c.length >= 4) w::PutU32(body.data(), c.status);
        if (c.length >= 8 && c.status == 0) w::PutU32(body.data() + 4, 0x102);
        w::FrameHeader h = v.header;
        h.kind = w::kReply;
        h.status = c.status;
        std::vector<uint8_t> out;
        w::AppendFrame(out, h, body.data(), uint32_t(body.size()));
        ASSERT_EQ(::send(sv[1], out.data(), out.size(), MSG_NOSIGNAL), ssize_t(out.size()));
        ASSERT_TRUE(Eventually([&] {
            ctrl.RefreshState();
            return ctrl.GetState() != 4;
        })) << c.length;
        EXPECT_EQ(ctrl.GetState(), c.state) << c.length;
        if (c.state == 5) {
            EXPECT_EQ(ctrl.GetLastError(), c.code) << c.length;
        }
        EXPECT_EQ(ctrl.GetExtraLength(), c.extra) << c.length;
        if (c.state == 6) BRASKO_DelNetNode(ctrl.GetNetNode());
        ::close(sv[1]);
    }
}

namespace {

// A name server that does not answer: every lookup waits in the hook until the test ends (or
// Answer()), then finds no name.
struct SilentNameServer {
    static std::mutex m;
    static std::condition_variable cv;
    static int waiting;
    static bool answer;
    static bool Lookup(const char*, unsigned int*) {
        std::unique_lock<std::mutex> l(m);
        ++waiting;
        cv.notify_all();
        cv.wait(l, [] { return answer; });
        return false;
    }
    SilentNameServer() {
        waiting = 0;
        answer = false;
        GLIMMER_SetResolveHook(&Lookup);
    }
    ~SilentNameServer() {
        Answer();
        GLIMMER_SetResolveHook(nullptr);
        GLIMMER_SetConnectTimeout(5000);
    }
    bool WaitLookups(int n) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(5), [n] { return waiting >= n; });
    }
    int Waiting() {
        std::lock_guard<std::mutex> l(m);
        return answer ? 0 : waiting;
    }
    void Answer() {
        std::lock_guard<std::mutex> l(m);
        answer = true;
        cv.notify_all();
    }
};
std::mutex SilentNameServer::m;
std::condition_variable SilentNameServer::cv;
int SilentNameServer::waiting = 0;
bool SilentNameServer::answer = false;

}  // namespace

// While a device's name waits for a name server that does not answer, its connect times out on
// time, and every other login and the stop of a login still looking up go on. The other calls run
// on a thread of their own so that a stall fails the test instead of holding it.
TEST_F(QuilletTest, ANameThatDoesNotResolveHoldsUpNoOtherLogin) {
    SilentNameServer names;
    GLIMMER_SetConnectTimeout(200);
    StartLoginManager();
    LoginLog held;
    StartLogin(0x102, 560, ClosedPort(), "admin", "secret", {}, &held, "localhost");
    ASSERT_TRUE(names.WaitLookups(1));
    EXPECT_TRUE(held.WaitFinal());
    EXPECT_EQ(held.States(), (std::vector<int>{2})) << "the connect timed out while its lookup still waits";
    EXPECT_EQ(held.code, 0x20000017u);

    devsim::Device dev(RecorderConfig());
    ASSERT_TRUE(dev.Start());
    LoginLog healthy;
    std::mutex m;
    std::vector<std::string> done;
    std::thread other([&] {
        StartLogin(0x102, 570, dev.Port(), "admin", "secret", {571}, &healthy);
        CNetNodeInfo info;
        info.m_nodeID = 580;
        info.m_nodeType = 0x102;
        QuilletCopyText(info.m_address, sizeof info.m_address, "localhost");
        info.m_port = ClosedPort();
        _ossic_net_login_info login{};
        CAppLoginCtrl* resolving = Manager()->LoginServer(info, login, nullptr, 0, nullptr);
        if (resolving && names.WaitLookups(2)) {
            Manager()->StopLogin(resolving);
            std::lock_guard<std::mutex> l(m);
            done.push_back("stopped");
        }
    });
    EXPECT_TRUE(healthy.WaitFinal());
    EXPECT_EQ(healthy.States(), (std::vector<int>{3, 4, 6}));
    EXPECT_TRUE(BRASKO_HasNetNode(570));
    EXPECT_TRUE(Eventually([&] {
        std::lock_guard<std::mutex> l(m);
        return !done.empty();
    }));
    EXPECT_EQ(names.Waiting(), 2) << "both lookups were still waiting throughout";
    names.Answer();
    other.join();
}
