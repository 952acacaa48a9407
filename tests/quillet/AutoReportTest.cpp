#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/brasko/WireCodec.h"
#include "platform/glimmer/Glimmer.h"
#include "tests/quillet/QuilletFixture.h"

namespace w = brasko_wire;

namespace {

class ReportLog : public CAutoReportDevObserver {
public:
    void NotityAutoReportDevInfo(unsigned int nodeID, const char* data, int length) override {
        std::lock_guard<std::mutex> l(m);
        calls.emplace_back(nodeID, std::string(data ? data : "", data ? size_t(length) : 0));
    }
    std::vector<std::pair<unsigned, std::string>> Calls() {
        std::lock_guard<std::mutex> l(m);
        return calls;
    }
    std::mutex m;
    std::vector<std::pair<unsigned, std::string>> calls;
};

bool Closed(const devsim::Device& dev) {
    auto r = dev.Records();
    return !r.empty() && r.back().closed;
}

bool AnyFrame(const devsim::Device& dev) {
    for (const auto& r : dev.Records())
        if (!r.frames.empty()) return true;
    return false;
}

class AutoReportTest : public QuilletTest {
protected:
    void SetUp() override {
        QuilletTest::SetUp();
        // 690 has the number text of 700 but a port: it is dialled, never matched.
        AddDevices({{690, 0x102, "17", 8000, 2, 2},
                    {700, 0x102, "17", 0, 2, 2},
                    {710, 0x103, "18", 0, 0, 0}});
        QUILLET_AddAutoReportFirstConnectObserver(&reports);
        StartLoginManager();
        ASSERT_TRUE(QUILLET_StartAutoReport(0));
        port = GLIMMER_GetListenPort();
    }
    void TearDown() override {
        QUILLET_DeleteAutoReportFirstConnectObserver(&reports);
        QuilletTest::TearDown();
    }
    ReportLog reports;
    unsigned short port = 0;
};

}  // namespace

TEST_F(AutoReportTest, RefusedGreetingsAreClosedWithoutALogin) {
    const struct {
        const char* what;
        devsim::Kind kind;
        unsigned number;
        devsim::GreetingFault fault;
    } cases[] = {
        {"mobile recorder", devsim::Kind::kMobileRecorder, 17, devsim::GreetingFault::kNone},
        {"unknown number", devsim::Kind::kRecorder, 99, devsim::GreetingFault::kNone},
        {"wrong magic", devsim::Kind::kRecorder, 17, devsim::GreetingFault::kWrongMagic},
    };
    for (const auto& c : cases) {
        devsim::DeviceConfig cfg = RecorderConfig(c.number);
        cfg.kind = c.kind;
        devsim::Device dev(cfg);
        ASSERT_TRUE(dev.Start());
        dev.SetGreetingFault(c.fault);
        ASSERT_TRUE(dev.ConnectOut("127.0.0.1", port));
        EXPECT_TRUE(Eventually([&] { return Closed(dev); })) << c.what;
        EXPECT_FALSE(AnyFrame(dev)) << c.what;
    }
    EXPECT_FALSE(BRASKO_HasNetNode(700));
    EXPECT_TRUE(reports.Calls().empty());
}

TEST_F(AutoReportTest, FirstReportWithoutChannelsTellsTheObserversOnce) {
    devsim::DeviceConfig cfg = RecorderConfig(18);
    cfg.kind = devsim::Kind::kIPCamera;
    cfg.channels = 16;
    devsim::Device dev(cfg);
    ASSERT_TRUE(dev.Start());
    ASSERT_TRUE(dev.ConnectOut("127.0.0.1", port));
    ASSERT_TRUE(Eventually([&] { return !reports.Calls().empty(); }));
    EXPECT_TRUE(Eventually([&] { return Closed(dev); })) << "no lasting connection";
    auto calls = reports.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, 710u);
    EXPECT_EQ(calls[0].second, dev.SelfDescription());
    EXPECT_FALSE(BRASKO_HasNetNode(710));
    auto r = dev.Records();
    ASSERT_FALSE(r[0].frames.empty());
    const auto& login = r[0].frames[0].payload;
    ASSERT_EQ(login.size(), 160u);
    EXPECT_EQ(w::GetU32(&login[4]), 0xFFFFFFFFu);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&login[8])), "") << "no name is sent to a reporting peer";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&login[72])), "");
}

TEST_F(AutoReportTest, DeviceWithChannelsStaysAndASecondReportIsClosed) {
    devsim::DeviceConfig cfg = RecorderConfig(17);
    devsim::Device dev(cfg), again(cfg);
    ASSERT_TRUE(dev.Start() && again.Start());
    ASSERT_TRUE(dev.ConnectOut("127.0.0.1", port));
    ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(700); }));
    EXPECT_NE(BRASKO_GetConnectState(701), 0);
    EXPECT_FALSE(BRASKO_HasNetNode(690));
    EXPECT_TRUE(reports.Calls().empty());
    ASSERT_TRUE(again.ConnectOut("127.0.0.1", port));
    EXPECT_TRUE(Eventually([&] { return Closed(again); }));
    EXPECT_FALSE(AnyFrame(again));
    EXPECT_TRUE(BRASKO_HasNetNode(700));
}

TEST_F(AutoReportTest, ASilentPeerDelaysNoOtherReport) {
    int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(silent, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    devsim::DeviceConfig cfg = RecorderConfig(17);
    devsim::Device dev(cfg);
    ASSERT_TRUE(dev.Start());
    ASSERT_TRUE(dev.ConnectOut("127.0.0.1", port));
    // Well inside the 5 s greeting deadline that the silent peer holds.
    EXPECT_TRUE(Eventually([] { return BRASKO_HasNetNode(700); }, 3000));
    ::close(silent);
}

TEST_F(AutoReportTest, ReportsAreRefusedWhileTheLoginManagerIsStopped) {
    Manager()->Stop();
    devsim::Device dev(RecorderConfig(17));
    ASSERT_TRUE(dev.Start());
    ASSERT_TRUE(dev.ConnectOut("127.0.0.1", port));
    EXPECT_TRUE(Eventually([&] { return Closed(dev); }));
    EXPECT_FALSE(AnyFrame(dev));
}

TEST_F(AutoReportTest, ASecondStartMovesTheListenerAndStopEndsIt) {
    const unsigned short first = port;
    ASSERT_TRUE(QUILLET_StartAutoReport(0));
    const unsigned short second = GLIMMER_GetListenPort();
    ASSERT_NE(second, first);
    devsim::Device dev(RecorderConfig(17));
    ASSERT_TRUE(dev.Start());
    EXPECT_FALSE(dev.ConnectOut("127.0.0.1", first)) << "the old port is closed";
    EXPECT_TRUE(dev.ConnectOut("127.0.0.1", second));
    QUILLET_StopAutoReport();
    EXPECT_FALSE(dev.ConnectOut("127.0.0.1", second));
}

TEST_F(AutoReportTest, AcceptsBeyondThePendingCapAreClosed) {
    std::vector<int> peers;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (size_t i = 0; i < CLoginManager::kMaxPendingAccepts + 1; ++i) {
        int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
        peers.push_back(s);
    }
    // The one over the cap is closed at once; the others wait for their greeting.
    auto closedCount = [&] {
        size_t n = 0;
        for (int s : peers) {
            char b;
            if (::recv(s, &b, 1, MSG_DONTWAIT) == 0) ++n;
        }
        return n;
    };
    EXPECT_TRUE(Eventually([&] { return closedCount() == 1; }, 3000));
    for (int s : peers) ::close(s);
}
