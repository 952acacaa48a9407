// The search engine fed datagram by datagram, rounds stepped by hand.
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <atomic>
#include <functional>
#include <thread>

namespace pingwen_test {
namespace {

struct Step
{
    enum Op { kFeed, kRound, kRestart } op = kFeed;
    std::function<void(MultiCastInfo&)> edit;  // applied to Reply() before feeding
    int length = sizeof(MultiCastInfo);
};

struct Expected
{
    int event;
    const char* ip;
    unsigned int nodeType;
    const char* version;
    const char* nicName;
};

struct SequenceCase
{
    const char* name;
    std::vector<Step> steps;
    std::vector<Expected> reports;
};

Step F(std::function<void(MultiCastInfo&)> edit = {}, int length = sizeof(MultiCastInfo))
{
    return {Step::kFeed, std::move(edit), length};
}
const Step R{Step::kRound, {}, 0};
const Step Restart{Step::kRestart, {}, 0};

const Expected Found{1, "192.0.2.10", 0x102, "3.2.1", "eth0"};
const Expected Lost{2, "192.0.2.10", 0x102, "3.2.1", "eth0"};

const std::vector<SequenceCase>& Cases()
{
    static const std::vector<SequenceCase> cases = {
        {"exact length only", {F({}, 139), F({}, 141), F({}, 300), F({}, 0)}, {}},
        {"140 bytes with the magic", {F()}, {Found}},
        {"wrong magic", {F([](MultiCastInfo& p) { p.magic = 0x4445484E; })}, {}},
        {"commands other than the reply",
         {F([](MultiCastInfo& p) { p.command = 0; }), F([](MultiCastInfo& p) { p.command = 4; }),
          F([](MultiCastInfo& p) { p.command = 1; }), F([](MultiCastInfo& p) { p.command = 3; })},
         {}},
        {"kind 3 is a recorder", {F([](MultiCastInfo& p) { p.devType = 3; })}, {Found}},
        {"kind 2 is an IP camera",
         {F([](MultiCastInfo& p) { p.devType = 2; })},
         {{1, "192.0.2.10", 0x103, "3.2.1", "eth0"}}},
        {"kind 4 is the mobile recorder",
         {F([](MultiCastInfo& p) { p.devType = 4; })},
         {{1, "192.0.2.10", 0x104, "3.2.1", "eth0"}}},
        {"kind 1 is never reported, not even lost",
         {F([](MultiCastInfo& p) { p.devType = 1; }), F([](MultiCastInfo& p) { p.devType = 1; p.port = 1; }), R, R,
          R, R},
         {}},
        {"unchanged replies give one report", {F(), F(), F(), R, F(), R, F()}, {Found}},
        {"a version-only change gives no event",
         {F(), F([](MultiCastInfo& p) { p.version = 0x00020000; })},
         {Found}},
        {"an address change gives one changed event",
         {F(), F([](MultiCastInfo& p) { p.ip = Addr(192, 0, 2, 99); }),
          F([](MultiCastInfo& p) { p.ip = Addr(192, 0, 2, 99); })},
         {Found, {3, "192.0.2.99", 0x102, "3.2.1", "eth0"}}},
        {"a change after a version change reports the new version field too",
         {F(), F([](MultiCastInfo& p) { p.version = 7; }),
          F([](MultiCastInfo& p) { p.version = 7; p.softVer = 0x03020105; })},
         {Found, {3, "192.0.2.10", 0x102, "3.2.1.beta5", "eth0"}}},
        {"a silent device is lost at the third round", {F(), R, R, R, R}, {Found, Lost}},
        {"every reply sets the counter back", {F(), R, R, F(), R, R, F(), R, R, R}, {Found, Lost}},
        {"a lost device comes back as found", {F(), R, R, R, F()}, {Found, Lost, Found}},
        {"beta number in the version text",
         {F([](MultiCastInfo& p) { p.softVer = 0x03020105; })},
         {{1, "192.0.2.10", 0x102, "3.2.1.beta5", "eth0"}}},
        {"an unterminated interface name is cut at its field",
         {F([](MultiCastInfo& p) { std::memset(p.nicName, 'A', sizeof(p.nicName)); })},
         {{1, "192.0.2.10", 0x102, "3.2.1", "AAAAAAAAAAAAAAAAAAAA"}}},
        {"stop and start report every device again", {F(), Restart, F(), F()}, {Found, Found}},
        {"the table is forgotten on stop, so ageing reports nothing afterwards", {F(), Restart, R, R, R}, {Found}},
    };
    return cases;
}

TEST(PingwenEngine, DatagramSequencesGiveTheirReports)
{
    for (const SequenceCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Reports::Take();
        CPingwen engine;
        StartSearch(engine);
        for (const Step& s : c.steps) {
            if (s.op == Step::kRound) {
                engine.SearchRound();
            } else if (s.op == Step::kRestart) {
                engine.SearchStop();
                StartSearch(engine);
            } else {
                MultiCastInfo p = Reply();
                if (s.edit)
                    s.edit(p);
                Feed(engine, p, s.length);
            }
        }
        const std::vector<Report> got = Reports::Take();
        ASSERT_EQ(got.size(), c.reports.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].event, c.reports[i].event) << i;
            EXPECT_EQ(got[i].ip, c.reports[i].ip) << i;
            EXPECT_EQ(got[i].nodeType, c.reports[i].nodeType) << i;
            EXPECT_EQ(got[i].version, c.reports[i].version) << i;
            EXPECT_EQ(got[i].nicName, c.reports[i].nicName) << i;
        }
        engine.SearchStop();
    }
}

TEST(PingwenEngine, ReportCarriesTheElevenArgumentsInTheirForms)
{
    Reports::Take();
    CPingwen engine;
    StartSearch(engine);
    MultiCastInfo p = Reply(0x5e);
    const uint8_t mac[6] = {0, 26, 43, 60, 77, 94};
    std::memcpy(p.mac, mac, 6);
    p.port = 37777;
    p.ip = Addr(10, 0, 0, 254);
    p.mask = Addr(255, 255, 0, 0);
    p.gateway = Addr(10, 0, 0, 1);
    p.ip5 = Addr(172, 16, 0, 5);
    p.ip6 = Addr(0, 0, 0, 0);
    p.devType = 2;
    p.softVer = 0xFF00FF00;
    Feed(engine, p);
    const std::vector<Report> got = Reports::Take();
    ASSERT_EQ(got.size(), 1u);
    const Report& r = got[0];
    EXPECT_EQ(r.mac, "00:1a:2b:3c:4d:5e");
    EXPECT_EQ(r.ip, "10.0.0.254");
    EXPECT_EQ(r.mask, "255.255.0.0");
    EXPECT_EQ(r.gateway, "10.0.0.1");
    EXPECT_EQ(r.ip5, "172.16.0.5");
    EXPECT_EQ(r.ip6, "0.0.0.0");
    EXPECT_EQ(r.nodeType, 0x103u);
    EXPECT_EQ(r.port, 37777u);
    EXPECT_EQ(r.version, "255.0.255");
    EXPECT_EQ(r.event, 1);
    EXPECT_EQ(r.nicName, "eth0");
    engine.SearchStop();
}

TEST(PingwenEngine, RepliesWithoutASearchAreIgnored)
{
    Reports::Take();
    CPingwen engine;
    Feed(engine, Reply());
    EXPECT_EQ(engine.DeviceCount(), 0u);
    StartSearch(engine);
    Feed(engine, Reply());
    EXPECT_EQ(engine.DeviceCount(), 1u);
    engine.SearchStop();
    EXPECT_EQ(engine.DeviceCount(), 0u);
    Feed(engine, Reply());
    EXPECT_EQ(engine.DeviceCount(), 0u);
    EXPECT_EQ(Reports::Take().size(), 1u);
}

TEST(PingwenEngine, AFullTableMakesRoomByTheDeviceAnsweredLeastRecently)
{
    Reports::Take();
    CPingwen engine;
    StartSearch(engine);
    auto invented = [](uint32_t i) {
        MultiCastInfo p = Reply();
        std::memcpy(p.mac + 2, &i, 4);
        return p;
    };
    auto macOf = [](const MultiCastInfo& p) {
        char text[18];
        std::snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x", p.mac[0], p.mac[1], p.mac[2], p.mac[3],
                      p.mac[4], p.mac[5]);
        return std::string(text);
    };
    for (uint32_t i = 0; i < CPingwen::kMaxDevices; ++i)
        Feed(engine, invented(i));
    EXPECT_EQ(engine.DeviceCount(), CPingwen::kMaxDevices);
    EXPECT_EQ(Reports::Take().size(), CPingwen::kMaxDevices);
    // Device 0 answers again; then a real device: device 1, now the least recent, makes room.
    Feed(engine, invented(0));
    const MultiCastInfo real = Reply(0x77);
    Feed(engine, real);
    EXPECT_EQ(engine.DeviceCount(), CPingwen::kMaxDevices);
    std::vector<Report> got = Reports::Take();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].mac, macOf(invented(1)));
    EXPECT_EQ(got[0].event, 2);
    EXPECT_EQ(got[1].mac, macOf(real));
    EXPECT_EQ(got[1].event, 1);
    // The real device keeps answering through a flood: it stays, and is reported only once.
    for (uint32_t i = CPingwen::kMaxDevices; i < 3 * CPingwen::kMaxDevices; ++i) {
        Feed(engine, invented(i));
        if (i % 1000 == 0)
            Feed(engine, real);
    }
    got = Reports::Take();
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [&](const Report& r) { return r.mac == macOf(real); }), 0);
    EXPECT_EQ(engine.DeviceCount(), CPingwen::kMaxDevices);
    // Ageing still empties the table.
    for (int round = 0; round < 3; ++round)
        engine.SearchRound();
    EXPECT_EQ(engine.DeviceCount(), 0u);
    engine.SearchStop();
}

TEST(PingwenEngine, StopWaitsForAReportInProgressAndNoneFollows)
{
    // A report blocked in the callback: Stop returns only after it, and nothing follows.
    static std::atomic<int> inCallback{0};
    static std::atomic<bool> release{false};
    static std::atomic<int> calls{0};
    struct Slow
    {
        static void Callback(const char*, const char*, const char*, const char*, const char*, const char*,
                             unsigned int, unsigned int, const char*, int, const char*)
        {
            ++calls;
            inCallback = 1;
            while (!release)
                std::this_thread::yield();
        }
    };
    CPingwen engine;
    engine.SetSearchPeriod(INFINITE);
    engine.SearchStart(&Slow::Callback);
    std::thread receiver([&] { Feed(engine, Reply()); });
    while (!inCallback)
        std::this_thread::yield();
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        engine.SearchStop();
        stopped = true;
    });
    // Stop cannot finish while the report runs; the table is already closed to new ones.
    while (engine.DeviceCount() != 0)
        std::this_thread::yield();
    EXPECT_FALSE(stopped);
    release = true;
    stopper.join();
    receiver.join();
    Feed(engine, Reply(2));
    EXPECT_EQ(calls, 1);
}

struct SetAddressCall
{
    std::vector<uint8_t> mac;
    uint32_t ip, mask, gateway, ip5, ip6;
    std::string text;
};
std::vector<SetAddressCall> g_setAddress;

void OnSetAddress(const unsigned char* mac, unsigned int ip, unsigned int mask, unsigned int gateway, unsigned int ip5,
                  unsigned int ip6, const char* text)
{
    g_setAddress.push_back({std::vector<uint8_t>(mac, mac + 6), ip, mask, gateway, ip5, ip6, text});
}

TEST(PingwenEngine, SetAddressNoticeFromVersion0x00010004Only)
{
    CPingwen engine;
    engine.NotifyStart(nullptr, &OnSetAddress);
    MultiCastInfo notice = Reply();
    notice.command = pingwen::kCmdSetAddress;
    std::memset(notice.text, 'x', sizeof(notice.text));  // no terminator in the field
    notice.version = pingwen::kVersion - 1;
    Feed(engine, notice);
    EXPECT_TRUE(g_setAddress.empty());
    notice.version = pingwen::kVersion;
    Feed(engine, notice);
    ASSERT_EQ(g_setAddress.size(), 1u);
    const SetAddressCall& c = g_setAddress[0];
    EXPECT_EQ(c.mac, (std::vector<uint8_t>{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x01}));
    EXPECT_EQ(c.ip, Addr(192, 0, 2, 10));
    EXPECT_EQ(c.mask, Addr(255, 255, 255, 0));
    EXPECT_EQ(c.gateway, Addr(192, 0, 2, 1));
    EXPECT_EQ(c.ip5, Addr(198, 51, 100, 5));
    EXPECT_EQ(c.ip6, Addr(198, 51, 100, 6));
    EXPECT_EQ(c.text, std::string(28, 'x'));
    engine.NotifyStop();
    Feed(engine, notice);
    EXPECT_EQ(g_setAddress.size(), 1u);
}

TEST(PingwenEngine, VersionTexts)
{
    const struct { uint32_t version; const char* text; } cases[] = {
        {0x03020100, "3.2.1"}, {0x03020105, "3.2.1.beta5"}, {0x00000000, "0.0.0"}, {0xFFFFFFFF, "255.255.255.beta255"}};
    for (const auto& c : cases) {
        char text[40];
        pingwen::FormatVersion(c.version, text, sizeof(text));
        EXPECT_STREQ(text, c.text) << std::hex << c.version;
    }
}

} // namespace
} // namespace pingwen_test
