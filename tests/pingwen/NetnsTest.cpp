// Real multicast exchanges between the client namespace and the device namespace.
#include "EngineFixture.h"
#include "NetnsFixture.h"
#include "SimulatedDevices.h"

#include "tools/devsim/DevSimSearch.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace pingwen_test {
namespace {

class SearchExchange : public NetnsTest
{
protected:
    void TearDown() override
    {
        engine.SearchStop();
        engine.Quit();
    }
    CPingwen engine;
};

TEST_F(SearchExchange, FoundOnceChangedOnceLostAfterSilenceAndFoundAgainAfterRestart)
{
    devsim::SearchResponder responder;
    responder.SetDevice(0, Simulated(0x5e, "192.0.2.10", "eth0"));
    responder.SetDevice(1, Simulated(0x77, "192.0.2.11", "eth0", 1));
    ASSERT_TRUE(StartResponder(device, responder, "eth0"));
    engine.Initial();
    ASSERT_EQ(engine.PairCount(), 2);
    EXPECT_EQ(engine.PairName(0), "en0");
    EXPECT_EQ(engine.PairName(1), "en1");
    Reports::Take();
    engine.SearchStart(&Reports::Callback);

    const std::string mac = "00:1a:2b:3c:4d:5e";
    ASSERT_TRUE(Reports::WaitFor([&](const std::vector<Report>& r) { return !r.empty(); }, 10000));
    {
        const Report r = Reports::Peek().front();
        EXPECT_EQ(r.mac, mac);
        EXPECT_EQ(r.ip, "192.0.2.10");
        EXPECT_EQ(r.mask, "255.255.255.0");
        EXPECT_EQ(r.gateway, "192.0.2.254");
        EXPECT_EQ(r.ip5, "203.0.113.1");
        EXPECT_EQ(r.ip6, "203.0.113.2");
        EXPECT_EQ(r.nodeType, 0x102u);
        EXPECT_EQ(r.port, 6036u);
        EXPECT_EQ(r.version, "3.2.1.beta5");
        EXPECT_EQ(r.event, 1);
        EXPECT_EQ(r.nicName, "eth0");
    }
    // Two more rounds of unchanged replies: nothing more.
    const unsigned searches = responder.Searches();
    ASSERT_TRUE(responder.WaitFor([&](const std::vector<devsim::ReceivedDatagram>& r) {
        return Searches(r) >= searches + 2;
    }, 10000));
    EXPECT_EQ(Reports::Peek().size(), 1u);

    devsim::SearchDevice moved = responder.Device(0);
    moved.address = "192.0.2.20";
    responder.SetDevice(0, moved);
    ASSERT_TRUE(Reports::WaitFor([&](const std::vector<Report>& r) { return Count(r, mac, 3) == 1; }, 10000));
    EXPECT_EQ(Reports::Peek().back().ip, "192.0.2.20");

    responder.SetAnswering(0, false);
    ASSERT_TRUE(Reports::WaitFor([&](const std::vector<Report>& r) { return Count(r, mac, 2) == 1; }, 15000));
    const std::vector<Report> all = Reports::Peek();
    EXPECT_EQ(Count(all, mac, 3), 1u);
    EXPECT_EQ(all.back().ip, "192.0.2.20");
    // The device of kind 1 answered all along and was never reported.
    EXPECT_EQ(Count(all, "00:1a:2b:3c:4d:77", 0), 0u);

    responder.SetAnswering(0, true);
    engine.SearchStop();
    Reports::Take();
    engine.SearchStart(&Reports::Callback);
    ASSERT_TRUE(Reports::WaitFor([&](const std::vector<Report>& r) { return Count(r, mac, 1) == 1; }, 10000));
}

TEST_F(SearchExchange, ADeviceOnEachInterfaceIsFoundThroughItAndEachDatagramHandledOnce)
{
    devsim::SearchResponder first;
    devsim::SearchResponder second;
    first.SetDevice(0, Simulated(0x01, "192.0.2.2", "eth0"));
    second.SetDevice(0, Simulated(0x02, "198.51.100.2", "eth1", 2));
    ASSERT_TRUE(StartResponder(device, first, "eth0"));
    ASSERT_TRUE(StartResponder(device, second, "eth1"));
    engine.Initial();
    ASSERT_EQ(engine.PairCount(), 2);
    Reports::Take();
    engine.SearchStart(&Reports::Callback);
    ASSERT_TRUE(Reports::WaitFor([](const std::vector<Report>& r) { return r.size() >= 2; }, 10000));
    ASSERT_TRUE(first.WaitFor([](const std::vector<devsim::ReceivedDatagram>& r) { return Searches(r) >= 2; }, 10000));
    ASSERT_TRUE(second.WaitFor([](const std::vector<devsim::ReceivedDatagram>& r) { return Searches(r) >= 2; }, 10000));
    engine.SearchStop();
    // Every search reached each responder on its own interface only.
    for (const devsim::ReceivedDatagram& d : first.Received())
        EXPECT_EQ(d.interfaceName, "eth0");
    for (const devsim::ReceivedDatagram& d : second.Received())
        EXPECT_EQ(d.interfaceName, "eth1");
    std::map<std::string, Report> found;
    for (const Report& r : Reports::Take())
        found[r.mac] = r;
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found["00:1a:2b:3c:4d:01"].nicName, "eth0");
    EXPECT_EQ(found["00:1a:2b:3c:4d:02"].nicName, "eth1");
    EXPECT_EQ(found["00:1a:2b:3c:4d:02"].nodeType, 0x103u);
    // Once the last replies are in, the engine has handled each of them exactly once.
    first.Stop();
    second.Stop();
    const unsigned long long sent = first.Sent() + second.Sent();
    const Deadline deadline(5000);
    while (engine.HandledDatagrams() < sent && !deadline.Passed())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(engine.HandledDatagrams(), sent);
}

class ThreeInterfaces : public SearchExchange
{
protected:
    int Pairs() const override { return 3; }
};

TEST_F(ThreeInterfaces, AnInterfaceThatRefusesTheGroupIsLeftOutAndTheNextOneStillSearched)
{
    devsim::SearchResponder third;
    third.SetDevice(0, Simulated(0x03, "100.64.0.2", "eth2"));
    ASSERT_TRUE(StartResponder(device, third, "eth2"));
    // The second interface listed without its address: its sockets open, but the client
    // namespace has no route for the group, so joining it is refused.
    engine.SetNicLister([](std::vector<_TNICInfo>& out) {
        if (!Get_AllMacNIC_InfoEx(out, true))
            return false;
        for (_TNICInfo& n : out)
            if (std::string(n.name) == "en1")
                n.address = 0;
        return true;
    });
    EXPECT_TRUE(engine.Initial());
    ASSERT_EQ(engine.PairCount(), 2);
    EXPECT_EQ(engine.PairName(0), "en0");
    EXPECT_EQ(engine.PairName(1), "en2");
    EXPECT_EQ(engine.ReceivingCount(), 2 * engine.PairCount());
    Reports::Take();
    engine.SearchStart(&Reports::Callback);
    EXPECT_TRUE(Reports::WaitFor([](const std::vector<Report>& r) { return Count(r, "00:1a:2b:3c:4d:03", 1) == 1; },
                                 10000));
}

TEST_F(SearchExchange, FaultyDatagramsGiveNoReportAndAnUnterminatedNameIsCut)
{
    devsim::SearchResponder responder;
    devsim::SearchDevice faulty = Simulated(0x10, "192.0.2.30", "eth0");
    faulty.answering = false;
    responder.SetDevice(0, faulty);
    ASSERT_TRUE(StartResponder(device, responder, "eth0"));
    engine.SetSearchPeriod(INFINITE);
    engine.Initial();
    Reports::Take();
    engine.SearchStart(&Reports::Callback);
    for (devsim::SearchFault f : {devsim::SearchFault::kShort, devsim::SearchFault::kLong,
                                  devsim::SearchFault::kWrongMagic, devsim::SearchFault::kCommand4,
                                  devsim::SearchFault::kKind1})
        ASSERT_TRUE(responder.SendFault(f));
    // A good datagram after them: once it is reported, all the faulty ones were handled.
    devsim::SearchDevice marker = Simulated(0x11, "192.0.2.31", "eth0");
    marker.answering = false;
    responder.SetDevice(0, marker);
    ASSERT_TRUE(responder.SendFault(devsim::SearchFault::kUnsolicited));
    ASSERT_TRUE(Reports::WaitFor([](const std::vector<Report>& r) { return !r.empty(); }, 5000));
    std::vector<Report> got = Reports::Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].mac, "00:1a:2b:3c:4d:11");

    responder.SetDevice(0, faulty);
    ASSERT_TRUE(responder.SendFault(devsim::SearchFault::kUnterminatedName));
    ASSERT_TRUE(Reports::WaitFor([](const std::vector<Report>& r) { return !r.empty(); }, 5000));
    got = Reports::Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].mac, "00:1a:2b:3c:4d:10");
    EXPECT_EQ(got[0].nicName, std::string(20, 'N'));
    // The 139-byte datagram stops at the receiver; the other six reach the engine.
    EXPECT_EQ(engine.HandledDatagrams(), 6u);
}

size_t Threads()
{
    size_t count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* e = readdir(dir))
            count += e->d_name[0] != '.' ? 1 : 0;
        closedir(dir);
    }
    return count;
}

// A joined thread can still be listed for a moment: the kernel wakes the joiner before it takes
// the thread's entry away.
size_t ThreadsSettledAt(size_t expected)
{
    size_t count = Threads();
    for (int waited = 0; count != expected && waited < 2000; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        count = Threads();
    }
    return count;
}

TEST_F(SearchExchange, QuitWithEveryReceiverWaitingEndsTheirThreads)
{
    const size_t before = Threads();
    engine.Initial();
    ASSERT_EQ(engine.PairCount(), 2);
    EXPECT_EQ(engine.ReceivingCount(), 4);
    EXPECT_EQ(Threads(), before + 4);
    EXPECT_TRUE(engine.Quit());
    EXPECT_EQ(engine.ReceivingCount(), 0);
    EXPECT_EQ(ThreadsSettledAt(before), before);
    EXPECT_TRUE(engine.Quit());
    engine.Initial();
    EXPECT_EQ(engine.ReceivingCount(), 4);
}

// A plain socket of the test on one client end.
struct PlainSocket
{
    int fd = -1;
    ~PlainSocket()
    {
        if (fd >= 0)
            close(fd);
    }
};

void OpenReceiver(PlainSocket& s, const char* address)
{
    s.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    const int zero = 0;
    setsockopt(s.fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(pingwen::kPort);
    ASSERT_EQ(bind(s.fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 0);
    ASSERT_EQ(setsockopt(s.fd, IPPROTO_IP, IP_MULTICAST_ALL, &zero, sizeof(zero)), 0);
    ip_mreq mreq{};
    inet_pton(AF_INET, pingwen::kNotifyGroup, &mreq.imr_multiaddr);
    inet_pton(AF_INET, address, &mreq.imr_interface);
    ASSERT_EQ(setsockopt(s.fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &mreq, sizeof(mreq)), 0);
}

void SendSearch(const char* address, uint32_t version)
{
    PlainSocket s;
    s.fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    in_addr ifAddr{};
    inet_pton(AF_INET, address, &ifAddr);
    ASSERT_EQ(setsockopt(s.fd, IPPROTO_IP, IP_MULTICAST_IF, &ifAddr, sizeof(ifAddr)), 0);
    MultiCastInfo search{};
    search.magic = pingwen::kMagic;
    search.version = version;
    search.command = pingwen::kCmdSearch;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(pingwen::kPort);
    inet_pton(AF_INET, pingwen::kSearchGroup, &to.sin_addr);
    ASSERT_EQ(sendto(s.fd, &search, sizeof(search), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)),
              static_cast<ssize_t>(sizeof(search)));
}

// The last MAC bytes of the replies that arrive until `expected` came or the time ran out.
std::vector<int> Collect(const PlainSocket& s, size_t expected, int timeoutMs)
{
    std::vector<int> got;
    const Deadline deadline(timeoutMs);
    while (got.size() < expected && !deadline.Passed()) {
        pollfd p{s.fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        MultiCastInfo reply{};
        if (recv(s.fd, &reply, sizeof(reply), 0) == static_cast<ssize_t>(sizeof(reply)) &&
            reply.command == pingwen::kCmdReply)
            got.push_back(reply.mac[5]);
    }
    return got;
}

class DeviceSide : public NetnsTest
{
protected:
    // Starts the helper inside "device"; false when it did not report ready.
    bool StartHelper(const std::vector<std::string>& args)
    {
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            std::vector<std::string> all = {"nsenter", "-t", std::to_string(device.Pid()), "-n",
                                            KORVEL_DEVICE_HELPER};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all)
                argv.push_back(&a[0]);
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_input = in[1];
        char line[16] = {};
        pollfd p{out[0], POLLIN, 0};
        const bool ready = poll(&p, 1, 10000) > 0 && read(out[0], line, sizeof(line) - 1) > 0 &&
                           std::strncmp(line, "ready", 5) == 0;
        close(out[0]);
        return ready;
    }
    void TearDown() override
    {
        if (m_input >= 0)
            close(m_input);
        if (m_pid > 0) {
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }
    pid_t m_pid = -1;
    int m_input = -1;
};

TEST_F(DeviceSide, AnswersThroughTheNamedInterfaceOnlyAtMost14RecordsAndNoOlderVersion)
{
    PlainSocket en0;
    PlainSocket en1;
    OpenReceiver(en0, kClientAddress[0]);
    OpenReceiver(en1, kClientAddress[1]);
    // 14 records (all that fit) and a claim of 20: 14 replies. "eth10" and "eth" name no interface.
    std::vector<std::string> records;
    std::vector<int> viaEth0;
    std::vector<int> viaEth1;
    for (int i = 1; i <= 14; ++i) {
        const char* nic = i % 4 == 0 ? "eth1" : i % 4 == 1 ? "eth0" : i % 4 == 2 ? "eth10" : "eth";
        records.push_back(std::string(nic) + "," + std::to_string(i) + ",192.0.2." + std::to_string(100 + i));
        if (i % 4 == 0)
            viaEth1.push_back(i);
        if (i % 4 == 1)
            viaEth0.push_back(i);
    }
    std::vector<std::string> args = {"20"};
    args.insert(args.end(), records.begin(), records.end());
    ASSERT_TRUE(StartHelper(args));

    SendSearch(kClientAddress[0], pingwen::kVersion - 1);
    SendSearch(kClientAddress[0], pingwen::kVersion);
    std::vector<int> got0 = Collect(en0, viaEth0.size(), 5000);
    std::vector<int> got1 = Collect(en1, viaEth1.size(), 5000);
    // Anything answered to the older search would have come first; a further round of replies
    // would follow the second search below.
    SendSearch(kClientAddress[1], pingwen::kVersion);
    const std::vector<int> more0 = Collect(en0, viaEth0.size(), 5000);
    const std::vector<int> more1 = Collect(en1, viaEth1.size(), 5000);
    EXPECT_EQ(got0, viaEth0);
    EXPECT_EQ(got1, viaEth1);
    EXPECT_EQ(more0, viaEth0);
    EXPECT_EQ(more1, viaEth1);
}

} // namespace
} // namespace pingwen_test
