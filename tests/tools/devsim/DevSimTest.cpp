/*
 * Runs the simulated device in-process and talks to it over real loopback sockets with the raw
 * Client. A case builds a config, starts the Device, sets the wanted fault or option, connects to
 * Port() and then checks two sides: the frames the client reads, and what the device noted in
 * Records(), Unserved() or Malformed(). LogIn reads the 64-byte greeting before it sends the
 * login, so a case that greets or logs in by hand has to keep that order. The device works apart
 * from the test, so a state that no reply confirms is awaited with WaitFor and not read at once.
 * The later cases cover a blocked send, an outgoing connection and alarm storms.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/brasko/WireCodec.h"
#include "tests/tools/devsim/WireClient.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"
#include "tools/devsim/DevSimStream.h"

namespace w = brasko_wire;
using devsim_testing::Client;
using devsim_testing::LogIn;
using devsim_testing::LoginRecord;

namespace {

// The account with an empty password lets LoginOutcomes tell an empty password from a wrong one.
// The 8 channels come back in the login reply's text and the number 17 in the greeting at offset
// 20, so changing either here breaks those cases.
devsim::DeviceConfig Recorder() {
    devsim::DeviceConfig c;
    c.accounts = {{"admin", "secret"}, {"guest", ""}};
    c.channels = 8;
    c.number = 17;
    c.reportOnLogin = false;  // the frames a case reads are its own; the report has its case
    return c;
}

}  // namespace

// Reads the greeting's fields at fixed offsets: the magic at 0, the kind at 4 and the number at
// 20. CheckDeviceGreeting then has to turn the same bytes into the device type, for example
// greeting kind 2 into 0x103.
TEST(DevSim, GreetingNamesItsKindAndNumber) {
    const struct {
        devsim::Kind kind;
        uint32_t greetingKind;
        uint32_t type;
    } cases[] = {{devsim::Kind::kRecorder, 0, 0x102},
                 {devsim::Kind::kIPCamera, 2, 0x103},
                 {devsim::Kind::kMobileRecorder, 4, 0x104}};
    for (const auto& k : cases) {
        devsim::DeviceConfig cfg = Recorder();
        cfg.kind = k.kind;
        devsim::Device dev(cfg);
        ASSERT_TRUE(dev.Start());
        Client c(dev.Port());
        ASSERT_TRUE(c.connected());
        auto g = c.ReadBytes(64);
        // This has to stop the case on a short greeting, because the checks below index up to byte
        // 23 of the vector.
        ASSERT_EQ(g.size(), 64u);
        EXPECT_EQ(w::GetU32(&g[0]), w::kGreetingMagic);
        EXPECT_EQ(w::GetU32(&g[4]), k.greetingKind);
        EXPECT_EQ(w::GetU32(&g[20]), 17u);
        EXPECT_EQ(w::CheckDeviceGreeting(g.data(), g.size(), 0), k.type);
    }
}

// Each fault gets a fresh device and is set before the client connects, as the greeting is what
// the device sends first. CheckDeviceGreeting returns 0 for a greeting it refuses, which is what
// the comparison with accepted relies on.
TEST(DevSim, GreetingFaults) {
    const struct {
        devsim::GreetingFault fault;
        size_t length;
        bool accepted;
    } cases[] = {{devsim::GreetingFault::kWrongMagic, 64, false},
                 {devsim::GreetingFault::kWrongKind, 64, false},
                 {devsim::GreetingFault::kShort, 40, false},
                 {devsim::GreetingFault::kMissing, 0, false}};
    for (const auto& k : cases) {
        devsim::Device dev(Recorder());
        ASSERT_TRUE(dev.Start());
        dev.SetGreetingFault(k.fault);
        Client c(dev.Port());
        // ReadBytes returns what has arrived once 200 ms pass in silence, so a greeting of 40
        // bytes gives length 40 and a missing one gives 0 instead of an error.
        auto g = c.ReadBytes(64, 200);
        EXPECT_EQ(g.size(), k.length);
        EXPECT_EQ(w::CheckDeviceGreeting(g.data(), g.size(), 0x102) != 0, k.accepted);
    }
}

TEST(DevSim, LoginOutcomes) {
    const struct {
        const char* user;
        const char* password;
        uint32_t status;
    } cases[] = {{"admin", "secret", 0},
                 {"guest", "", 0},
                 {"admin", "wrong", devsim::kErrWrongPassword},
                 {"nobody", "secret", devsim::kErrUnknownUser}};
    // One device serves all four logins, each on a connection of its own, so a refusal must not
    // spoil the logins that follow.
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    for (const auto& k : cases) {
        Client c(dev.Port());
        w::FrameHeader h;
        std::vector<uint8_t> p;
        LogIn(c, k.user, k.password, h, p);
        EXPECT_EQ(h.kind, w::kReply);
        EXPECT_EQ(h.command, 0x101u);
        // The reply carries the sequence number of its request, and LogIn sends 3.
        EXPECT_EQ(h.sequence, 3u);
        EXPECT_EQ(h.status, k.status) << k.user << "/" << k.password;
        if (k.status == 0) {
            // A successful reply is 108 fixed bytes followed by text without a terminator. The
            // size is checked first because the text is cut out from offset 108 to the end.
            ASSERT_GT(p.size(), 108u);
            EXPECT_EQ(w::GetU32(&p[4]), 0x102u);
            EXPECT_EQ(std::string(p.begin() + 108, p.end()),
                      "<CHANNEL_COUNT>8</CHANNEL_COUNT><SENSOR_COUNT>4</SENSOR_COUNT><ALARMOUT_COUNT>1</ALARMOUT_COUNT>"
                      "<STREAM_COUNT>2</STREAM_COUNT><ALL_CH_FIRSTSTREAM>1</ALL_CH_FIRSTSTREAM>");
        } else {
            // A refusal carries its code twice, in the header's status and as the whole four-byte
            // payload.
            ASSERT_EQ(p.size(), 4u);
            EXPECT_EQ(w::GetU32(p.data()), k.status);
        }
    }
    EXPECT_EQ(dev.DeviceNodeID(), 5000u) << "learnt from the login's target";
}

// After every login, on that connection, the names of all channels in one 0x90F (from the
// configuration document) and one 0x915 per channel naming it by number; a refused login gets
// none.
TEST(DevSim, ReportsChannelNamesAndStreamsAfterEveryLogin) {
    devsim::DeviceConfig cfg = Recorder();
    cfg.channels = 3;
    cfg.streams = 2;
    cfg.reportOnLogin = true;
    // Recorder() turns the report off, so the default is checked on a config of its own.
    EXPECT_TRUE(devsim::DeviceConfig().reportOnLogin) << "a recorder reports by default";
    devsim::Device dev(cfg);
    ASSERT_TRUE(dev.Start());
    ASSERT_TRUE(dev.Requests().SetChannelName(1, "Gate"));
    // Channels are numbered from 0, so with three channels 2 is the last valid number and 3 is
    // refused.
    EXPECT_FALSE(dev.Requests().SetChannelName(3, "None"));
    const std::vector<std::pair<std::string, unsigned>> streams = {{"D1", 25}, {"CIF", 25}};
    EXPECT_EQ(devsim::ReportedStreams(cfg), streams);
    // The second round logs in on a new connection and must get the whole report again, including
    // the name set before the first login.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Client c(dev.Port());
        w::FrameHeader h;
        std::vector<uint8_t> p;
        LogIn(c, "admin", "secret", h, p);
        ASSERT_EQ(h.status, 0u);
        ASSERT_TRUE(c.Read(h, p));
        EXPECT_EQ(h.kind, w::kNotice);
        EXPECT_EQ(h.command, 0x90Fu);
        EXPECT_EQ(h.target, 5000u);
        // One record of 44 bytes per channel: the node ID at 0, the channel number at 4 and the
        // name from 8, read up to its zero byte.
        ASSERT_EQ(p.size(), 3u * 44u);
        // Default names count from 1 while the records count from 0: record 0 is CH1 and record 2
        // is CH3. Record 1 shows the name set above.
        const char* names[] = {"CH1", "Gate", "CH3"};
        for (unsigned n = 0; n < 3; ++n) {
            const uint8_t* rec = p.data() + 44 * n;
            EXPECT_EQ(w::GetU32(rec), 5000u);
            EXPECT_EQ(rec[4], n);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec + 8)), names[n]);
        }
        // The stream texts must arrive in channel order, since frame n is compared with the text
        // for channel n.
        for (unsigned n = 0; n < 3; ++n) {
            ASSERT_TRUE(c.Read(h, p));
            EXPECT_EQ(h.kind, w::kNotice);
            EXPECT_EQ(h.command, 0x915u);
            EXPECT_EQ(std::string(p.begin(), p.end()), devsim::StreamInfoTextOfNumber(uint8_t(n), streams));
        }
        // The loop above compares the device with the library's own function; this literal pins
        // down the function itself.
        EXPECT_EQ(devsim::StreamInfoTextOfNumber(2, streams),
                  "<CHANNEL_NUM>2</CHANNEL_NUM><ITEM RES=\"D1\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"25\"/>");
    }
    {
        Client c(dev.Port());
        w::FrameHeader h;
        std::vector<uint8_t> p;
        LogIn(c, "admin", "wrong", h, p);
        EXPECT_EQ(h.status, devsim::kErrWrongPassword);
        EXPECT_FALSE(c.Read(h, p, 300)) << "a refused login reports nothing";
    }
    // A device told not to report: RecordsEveryFrameAndAnswersKeepalives reads the keepalive's
    // reply as the first frame after the login.
}

TEST(DevSim, ConfiguredRefusalsCountDown) {
    devsim::DeviceConfig cfg = Recorder();
    devsim::Device dev(cfg);
    ASSERT_TRUE(dev.Start());
    // A positive count is used up by refused logins: with 1 the first login gets the code and the
    // second succeeds.
    dev.RefuseLogins(0x20000021, 1);
    const uint32_t expected[] = {0x20000021, 0};
    for (uint32_t want : expected) {
        Client c(dev.Port());
        w::FrameHeader h;
        std::vector<uint8_t> p;
        LogIn(c, "admin", "secret", h, p);
        EXPECT_EQ(h.status, want);
    }
    // A count of -1 does not run out over the two logins below. With code 0 the status must still
    // be non-zero, but the reply has no payload.
    dev.RefuseLogins(0, -1);
    for (int i = 0; i < 2; ++i) {
        Client c(dev.Port());
        w::FrameHeader h;
        std::vector<uint8_t> p;
        LogIn(c, "admin", "secret", h, p);
        EXPECT_NE(h.status, 0u);
        EXPECT_TRUE(p.empty()) << "a refusal without a code";
    }
}

TEST(DevSim, ConnectionLimit) {
    devsim::DeviceConfig cfg = Recorder();
    cfg.maxLogins = 1;
    devsim::Device dev(cfg);
    ASSERT_TRUE(dev.Start());
    // Both clients connect before either logs in, and LogIn reads a full greeting on each. The
    // limit therefore counts logins and not connections, and the second login fails while the
    // first is still held.
    Client first(dev.Port()), second(dev.Port());
    w::FrameHeader h;
    std::vector<uint8_t> p;
    LogIn(first, "admin", "secret", h, p);
    EXPECT_EQ(h.status, 0u);
    LogIn(second, "admin", "secret", h, p);
    EXPECT_EQ(h.status, devsim::kErrConnectionLimit);
}

TEST(DevSim, NoReplyAndDelayedReply) {
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    dev.SetLoginNoReply(true);
    {
        Client c(dev.Port());
        ASSERT_EQ(c.ReadBytes(64).size(), 64u);
        // The login is sent by hand because LogIn asserts that a reply comes, and here none may
        // come.
        c.Send(w::kRequest, 0x101, 1, 1, LoginRecord("admin", "secret"));
        w::FrameHeader h;
        std::vector<uint8_t> p;
        EXPECT_FALSE(c.Read(h, p, 300));
    }
    dev.SetLoginNoReply(false);
    // The delay is well below the 2000 ms that Read waits by default, so the late reply still
    // arrives.
    dev.SetLoginDelay(200);
    Client c(dev.Port());
    ASSERT_EQ(c.ReadBytes(64).size(), 64u);
    c.Send(w::kRequest, 0x101, 1, 1, LoginRecord("admin", "secret"));
    w::FrameHeader h;
    std::vector<uint8_t> p;
    ASSERT_TRUE(c.Read(h, p));
    EXPECT_EQ(h.status, 0u);
}

TEST(DevSim, RecordsEveryFrameAndAnswersKeepalives) {
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    Client c(dev.Port());
    w::FrameHeader h;
    std::vector<uint8_t> p;
    LogIn(c, "admin", "secret", h, p);
    // Command 0 is the keepalive. Its reply has to repeat sequence 9, which differs from the
    // login's 3, so the two replies cannot be confused.
    c.Send(w::kRequest, 0, 9, 0, {});
    ASSERT_TRUE(c.Read(h, p));
    EXPECT_EQ(h.command, 0u);
    EXPECT_EQ(h.kind, w::kReply);
    EXPECT_EQ(h.sequence, 9u);
    c.Send(w::kNotice, 0x808, 10, 5000, {1, 2, 3, 4});
    // The notice gets no reply that would show it has arrived, so the case waits for the record.
    // Three frames are expected: login, keepalive and notice. The greeting is not among them.
    ASSERT_TRUE(dev.WaitFor([](const std::vector<devsim::ConnectionRecord>& r) {
        return r.size() == 1 && r[0].frames.size() == 3;
    }, 2000));
    auto r = dev.Records();
    ASSERT_EQ(r[0].frames.size(), 3u);
    EXPECT_EQ(r[0].frames[0].command, 0x101u);
    EXPECT_EQ(r[0].frames[0].payload, LoginRecord("admin", "secret"));
    EXPECT_EQ(r[0].frames[2].command, 0x808u);
    EXPECT_EQ(r[0].frames[2].kind, w::kNotice);
    EXPECT_EQ(r[0].frames[2].target, 5000u);
    EXPECT_EQ(r[0].frames[2].payload, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_TRUE(r[0].loggedIn);
}

// A request of a command devsim does not serve is refused with 0x20000002 and kept in the list
// of unserved commands; served requests, keepalives and notices are not.
TEST(DevSim, UnservedRequestsAreRefusedAndListed) {
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    Client c(dev.Port());
    w::FrameHeader h;
    std::vector<uint8_t> p;
    LogIn(c, "admin", "secret", h, p);
    c.Send(w::kRequest, 0, 3, 0, {});
    ASSERT_TRUE(c.Read(h, p));
    c.Send(w::kRequest, 0x7777, 4, 0, {});
    ASSERT_TRUE(c.Read(h, p));
    EXPECT_EQ(h.status, 0x20000002u);
    // The notice is unknown too, but it must be neither answered nor listed. The next Read has to
    // return the reply to 0x90D with status 0; an answer to the notice would come in its place.
    c.Send(w::kNotice, 0x7778, 5, 0, {});
    c.Send(w::kRequest, 0x90D, 6, 0, {});
    ASSERT_TRUE(c.Read(h, p));
    EXPECT_EQ(h.status, 0u);
    EXPECT_EQ(dev.Unserved(), std::vector<uint32_t>{0x7777u});
}

// A command left unanswered is recorded and gets no reply (no stream starts), while the
// connection lives on: a keepalive after it is answered.
TEST(DevSim, UnansweredRequestsAreRecordedAndTheConnectionLivesOn) {
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    dev.LeaveUnanswered(0x501);
    Client c(dev.Port());
    w::FrameHeader h;
    std::vector<uint8_t> p;
    LogIn(c, "admin", "secret", h, p);
    // The first four payload bytes are 5000 with the low byte first (0x1388), the same node ID as
    // the frame's target.
    c.Send(w::kRequest, 0x501, 4, 5000, {0x88, 0x13, 0, 0, 1, 0, 0, 0});
    c.Send(w::kRequest, 0, 5, 0, {});
    ASSERT_TRUE(c.Read(h, p));
    EXPECT_EQ(h.command, 0u) << "the keepalive's reply comes first and alone";
    EXPECT_EQ(h.sequence, 5u);
    EXPECT_FALSE(c.Read(h, p, 300));
    EXPECT_EQ(dev.Streams().OpenLiveTasks(), 0u);
    const auto r = dev.Records();
    // The login is frame 0, the unanswered request frame 1 and the keepalive frame 2: leaving a
    // request unanswered does not keep it out of the records.
    ASSERT_EQ(r[0].frames.size(), 3u);
    EXPECT_EQ(r[0].frames[1].command, 0x501u);
}

// Requests of a length their command does not take are refused and listed as malformed, those of
// the commands and those of the streams; the test options answer a served command as unserved or
// refuse it as malformed, whatever it holds.
TEST(DevSim, MalformedRequestsAndTheTestOptionsAreListed) {
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    Client c(dev.Port());
    w::FrameHeader h;
    std::vector<uint8_t> p;
    LogIn(c, "admin", "secret", h, p);
    const struct {
        uint32_t command;
        std::vector<uint8_t> payload;
        uint32_t status;
    } requests[] = {
        {0xD01, {0, 0, 0, 0}, 0},                    // well formed
        {0xD01, {0, 0}, 0x20000002u},                // short
        {0xB03, {1, 2, 3}, 0x20000002u},             // short
        {0x501, {1, 0, 0}, 0x20000002u},             // a live open of three bytes
    };
    // Each request takes a new sequence number, which goes on counting in the requests after the
    // loop.
    uint32_t sequence = 10;
    for (const auto& r : requests) {
        c.Send(w::kRequest, r.command, sequence++, 0, r.payload);
        ASSERT_TRUE(c.Read(h, p));
        EXPECT_EQ(h.status, r.status) << std::hex << r.command;
    }
    // The well-formed 0xD01 adds nothing, so 0xD01 is listed once, for its short form. A malformed
    // request of a served command must not count as unserved either.
    EXPECT_EQ(dev.Malformed(), (std::vector<uint32_t>{0xD01u, 0xB03u, 0x501u}));
    EXPECT_TRUE(dev.Unserved().empty());

    // The options are set after the login on a connection already open and must apply to its next
    // requests.
    dev.AnswerAsUnserved(0x90D);
    dev.RefuseAsMalformed(0xD02);
    c.Send(w::kRequest, 0x90D, sequence++, 0, {});
    ASSERT_TRUE(c.Read(h, p));
    EXPECT_EQ(h.status, 0x20000002u);
    c.Send(w::kRequest, 0xD02, sequence++, 0, {0, 0, 0, 0});
    ASSERT_TRUE(c.Read(h, p));
    EXPECT_EQ(h.status, 0x20000002u);
    // A refused request must have no effect: output 0 has to be still on after the 0xD02 that was
    // turned away.
    EXPECT_TRUE(dev.Requests().AlarmOut(0)) << "the refused 0xD02 turned the output off";
    EXPECT_EQ(dev.Unserved(), std::vector<uint32_t>{0x90Du});
    // 0xD02 was refused last yet stands first, so the list does not follow the order of arrival.
    // Both expected lists run from the highest command to the lowest.
    EXPECT_EQ(dev.Malformed(), (std::vector<uint32_t>{0xD02u, 0xD01u, 0xB03u, 0x501u}));
}

TEST(DevSim, BadFrameClosesTheConnection) {
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    Client c(dev.Port());
    // The greeting has to be read out first, because ClosedByPeer returns false while unread bytes
    // are waiting.
    ASSERT_EQ(c.ReadBytes(64).size(), 64u);
    std::vector<uint8_t> junk(48, 0x55);
    // Sent straight to the socket, since Client::Send would wrap the bytes in a proper frame.
    ASSERT_EQ(::send(c.fd(), junk.data(), junk.size(), MSG_NOSIGNAL), 48);
    EXPECT_TRUE(c.ClosedByPeer());
}

TEST(DevSim, ServerModeRecordsTheClientGreeting) {
    devsim::DeviceConfig cfg = Recorder();
    cfg.serverMode = true;
    devsim::Device dev(cfg);
    ASSERT_TRUE(dev.Start());
    Client c(dev.Port());
    // In server mode the client greets first, so 200 ms of silence are expected before it has sent
    // anything.
    EXPECT_TRUE(c.ReadBytes(1, 200).empty()) << "a server sends no greeting";
    w::Greeting g;
    g.kind = 10;
    g.word8 = 0x1201;
    g.word12 = 1;
    uint8_t buf[64];
    w::EncodeGreeting(g, buf);
    ASSERT_EQ(::send(c.fd(), buf, 64, MSG_NOSIGNAL), 64);
    // The greeting is answered by nothing the client could wait for, so the record is polled until
    // all 64 bytes are in it. The bytes are then compared as sent, not as decoded fields.
    ASSERT_TRUE(dev.WaitFor([](const std::vector<devsim::ConnectionRecord>& r) {
        return r.size() == 1 && r[0].greeting.size() == 64;
    }, 2000));
    EXPECT_EQ(dev.Records()[0].greeting, std::vector<uint8_t>(buf, buf + 64));
}

TEST(DevSim, DropAndStall) {
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    Client c(dev.Port());
    w::FrameHeader h;
    std::vector<uint8_t> p;
    LogIn(c, "admin", "secret", h, p);
    dev.Stall(true);
    c.Send(w::kRequest, 0, 1, 0, {});
    EXPECT_FALSE(c.Read(h, p, 200)) << "a stalled device answers nothing";
    dev.Stall(false);
    // The keepalive sent during the stall is not repeated. Its answer now shows that the stall
    // held the request back and did not lose it.
    ASSERT_TRUE(c.Read(h, p)) << "and answers once resumed";
    dev.Drop();
    EXPECT_TRUE(c.ClosedByPeer());
    // The record outlives its connection and is only marked closed. The mark may come after the
    // client sees the close, hence the wait.
    EXPECT_TRUE(dev.WaitFor([](const std::vector<devsim::ConnectionRecord>& r) { return r[0].closed; }, 2000));
}

namespace {

// Runs `step` on a thread of its own; whether it returned within 10 s. When it did not, the
// client is reset, which frees the blocked send, and the step is joined.
bool ReturnsWhileTheSendIsBlocked(Client& c, const std::function<void()>& step) {
    // The thread uses these three by reference. They stay valid because the function joins the
    // thread on both paths before it returns.
    std::mutex m;
    std::condition_variable cv;
    bool returned = false;
    std::thread t([&] {
        step();
        std::lock_guard<std::mutex> g(m);
        returned = true;
        cv.notify_all();
    });
    bool done;
    {
        std::unique_lock<std::mutex> g(m);
        // The predicate covers a step that finishes before the wait begins, whose notification
        // would otherwise be missed, and wake-ups without a cause.
        done = cv.wait_for(g, std::chrono::seconds(10), [&] { return returned; });
    }
    // The reset has to come before the join, or the join would wait for a step that itself waits
    // for the send. Abort also closes the client's descriptor, so after a false result the client
    // can no longer be used.
    if (!done) c.Abort();
    t.join();
    return done;
}

}  // namespace

// A client that stops reading while the device streams: the stream's send blocks on the full
// socket. What the test asks of the device meanwhile returns, and a drop ends the send.
TEST(DevSim, DropReturnsWhileASendIsBlockedOnAClientThatStoppedReading) {
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    devsim::StreamOptions o = dev.Streams().Options();
    o.speed = 0;  // as fast as the socket takes it
    dev.Streams().SetOptions(o);
    Client c(dev.Port());
    // A small receive buffer fills after little data, so the device's send blocks sooner.
    int small = 4096;
    ::setsockopt(c.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    w::FrameHeader h;
    std::vector<uint8_t> p;
    LogIn(c, "admin", "secret", h, p);
    c.Send(w::kRequest, 0x501, 4, 5000, {0x88, 0x13, 0, 0, 1, 0, 0, 0});
    // The client reads nothing more: wait until the device's sends stand still on the full socket.
    uint64_t last = ~uint64_t(0);
    // Samples the packet count every 50 ms, for at most 25 s, and stops when two samples in a row
    // are equal and not 0. Counts of 0, 40, 90, 90 end the loop at the fourth sample. The starting
    // value of last is the largest possible, so the first sample does not match it.
    for (int i = 0; i < 500; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const uint64_t now = dev.Streams().PacketsSent();
        if (now != 0 && now == last) break;
        last = now;
    }
    ASSERT_NE(dev.Streams().PacketsSent(), 0u);

    size_t open = 0;
    // The count is asked for first, while the stream is still open. If it needed something the
    // blocked send holds, it would not return and the helper would report false.
    EXPECT_TRUE(ReturnsWhileTheSendIsBlocked(c, [&] { open = dev.Streams().OpenLiveTasks(); }))
        << "the count of open tasks waits on the blocked send";
    EXPECT_EQ(open, 1u);
    EXPECT_TRUE(ReturnsWhileTheSendIsBlocked(c, [&] { dev.Drop(); })) << "Drop waits on the blocked send";
    EXPECT_TRUE(dev.WaitFor([](const std::vector<devsim::ConnectionRecord>& r) { return r[0].closed; }, 5000));
    // Read after the record is marked closed, so the stream's end is checked once the connection
    // is gone.
    EXPECT_EQ(dev.Streams().OpenLiveTasks(), 0u) << "the drop ends the stream";
}

TEST(DevSim, ConnectsOutOnlyToLoopback) {
    // This socket plays the platform that a device reports to. The port is left at 0 so that the
    // system picks a free one, and getsockname reads it back in network byte order, hence the
    // ntohs below.
    int lfd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(lfd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    ASSERT_EQ(::listen(lfd, 4), 0);
    socklen_t len = sizeof sa;
    getsockname(lfd, reinterpret_cast<sockaddr*>(&sa), &len);
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    // An address outside loopback is refused with false, even though the port is the one being
    // listened on.
    EXPECT_FALSE(dev.ConnectOut("10.1.2.3", ntohs(sa.sin_port)));
    ASSERT_TRUE(dev.ConnectOut("127.0.0.1", ntohs(sa.sin_port)));
    // Only the direction of the connection is reversed: the device still sends the greeting, and
    // the accepting side still logs in. The client takes over the accepted descriptor and closes
    // it.
    Client c(::accept(lfd, nullptr, nullptr), true);
    w::FrameHeader h;
    std::vector<uint8_t> p;
    // The empty user name is not among the accounts of Recorder(), so this login succeeds only
    // because the device made the connection itself.
    LogIn(c, "", "", h, p);
    EXPECT_EQ(h.status, 0u) << "the platform it reported to logs in without an account";
    EXPECT_TRUE(dev.Records()[0].autoReport);
    ::close(lfd);
}

TEST(DevSim, AlarmStormSendsItsCountAlternatingPerSource) {
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    Client c(dev.Port());
    w::FrameHeader h;
    std::vector<uint8_t> p;
    LogIn(c, "admin", "secret", h, p);
    // Each source is a kind and an index. The notices go round them in order, so notice n belongs
    // to source n % 3.
    const std::vector<devsim::AlarmSource> sources = {{1, 0}, {2, 1}, {3, 7}};
    // 3001 is not a multiple of 3: source 0 gets 1001 notices and the others 1000. States start at
    // 1 and alternate, so source 0 ends at 1 and the others at 0, and a mix-up of the final states
    // would show.
    const uint64_t count = 3001;
    devsim::AlarmStorm storm(dev, sources, 100000, count);
    storm.Start();
    // Starting from 0 makes 1 the expected first state of every source.
    std::vector<int> last(sources.size(), 0);
    uint64_t got = 0;
    bool ordered = true;
    while (got < count && c.Read(h, p)) {
        if (h.command != 0xA01) continue;
        ASSERT_EQ(p.size(), 8u);
        EXPECT_EQ(h.kind, w::kNotice);
        const size_t i = size_t(got % sources.size());
        // The first four bytes hold the notice's running number, from 0 across all sources. The
        // result is gathered in one flag, so a single gap gives one failure and not thousands.
        ordered = ordered && w::GetU32(p.data()) == got;
        EXPECT_EQ(p[4], sources[i].kind);
        EXPECT_EQ(p[5], sources[i].index);
        const int state = p[6];
        EXPECT_EQ(state, last[i] ? 0 : 1) << "notice " << got;
        last[i] = state;
        ++got;
    }
    EXPECT_TRUE(ordered);
    EXPECT_TRUE(storm.Wait(10000));
    EXPECT_EQ(got, count);
    EXPECT_EQ(storm.Sent(), count);
    // The states the storm reports must match those last received on the wire, source by source.
    for (size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(storm.LastState(i), last[i]);
    // Notices due together leave in one write: far fewer writes than notices.
    EXPECT_LT(storm.Writes(), count / 4);
}

TEST(DevSim, AlarmStormWithoutACountRunsUntilStopped) {
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    Client c(dev.Port());
    w::FrameHeader h;
    std::vector<uint8_t> p;
    LogIn(c, "admin", "secret", h, p);
    // Without the fourth argument the storm has no end of its own, so only Stop ends it.
    devsim::AlarmStorm storm(dev, {{1, 0}}, 20000);
    storm.Start();
    uint64_t got = 0;
    while (got < 500 && c.Read(h, p))
        got += h.command == 0xA01 ? 1 : 0;
    storm.Stop();
    // Read after Stop, so the number is final and can be compared with what arrives.
    const uint64_t sent = storm.Sent();
    EXPECT_GE(sent, 500u);
    // Notices sent before the stop may still be on their way in the socket. They are read until
    // the counts agree, or until a second passes without a frame.
    while (got < sent && c.Read(h, p, 1000))
        got += h.command == 0xA01 ? 1 : 0;
    EXPECT_EQ(got, sent);
    EXPECT_FALSE(c.Read(h, p, 100)) << "nothing after the stop";
}
