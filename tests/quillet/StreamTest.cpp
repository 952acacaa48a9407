// Streams against the simulated device: stream IDs, live matching, talk, playback, backup,
// controls, end codes, closing, connection loss, and the concurrency mends.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/SysHelper.h"
#include "quillet/DataHub.h"
#include "quillet/QuilletRequest.h"
#include "quillet/StreamCtrl.h"
#include "tests/quillet/QuilletFixture.h"
#include "tools/devsim/DevSimStream.h"

namespace {

constexpr unsigned kDev = 900;
constexpr unsigned kCh0 = 901;
constexpr unsigned kCh1 = 902;
constexpr unsigned kOtherDev = 950;
// Channels of kDev numbered past what the first ones take, added by the cases that need them.
constexpr unsigned kCh255 = 910;
constexpr unsigned kCh256 = 911;
constexpr unsigned kCh300 = 912;
constexpr unsigned kErrNoNode = 0x2000000Bu;
constexpr unsigned kErrSend = 0x20000013u;
constexpr unsigned kErrNotConnected = 0x20000017u;

struct Seen {
    unsigned id;
    unsigned long length;
    unsigned flag;
    unsigned channel;
    unsigned type;
    unsigned sendIndex;
    unsigned mark;  // bytes 16 to 19 of the stream header (devsim's live task mark)
};

class StreamLog : public CStreamCaptureObserver {
public:
    void StreamCapture(unsigned int id, const char* data, unsigned long length, unsigned int flag) override {
        Seen s{id, length, flag, 0, 0, 0, 0};
        if (data && length >= 32) {
            CFrameData f(data, int(length), 0);
            s.channel = f.GetChannelID();
            s.type = f.GetStreamType();
            std::memcpy(&s.sendIndex, data + 24, 4);
            std::memcpy(&s.mark, data + 16, 4);
        }
        std::lock_guard<std::mutex> l(m);
        seen.push_back(s);
    }
    size_t Packets(unsigned id) {
        std::lock_guard<std::mutex> l(m);
        size_t n = 0;
        for (auto& s : seen)
            if (s.id == id && s.length) ++n;
        return n;
    }
    std::vector<unsigned> Ends(unsigned id) {
        std::lock_guard<std::mutex> l(m);
        std::vector<unsigned> out;
        for (auto& s : seen)
            if (s.id == id && !s.length) out.push_back(s.flag);
        return out;
    }
    std::vector<Seen> Of(unsigned id) {
        std::lock_guard<std::mutex> l(m);
        std::vector<Seen> out;
        for (auto& s : seen)
            if (s.id == id) out.push_back(s);
        return out;
    }
    std::mutex m;
    std::vector<Seen> seen;
};

struct Result {
    unsigned id;
    unsigned reported;
    int ok;
    unsigned long error;
};

class WaitLog : public CWaitObserver {
public:
    void OnWaitForResult(unsigned int id, unsigned int reported, signed char ok, CBufferData*, void*) override {
        std::lock_guard<std::mutex> l(m);
        results.push_back({id, reported, ok, CSysHelper::GetLastError()});
    }
    bool Get(unsigned id, Result& out, unsigned ms = 5000) {
        return Eventually(
            [&] {
                std::lock_guard<std::mutex> l(m);
                for (auto& r : results)
                    if (r.id == id) {
                        out = r;
                        return true;
                    }
                return false;
            },
            ms);
    }
    std::mutex m;
    std::vector<Result> results;
};

// Frames of one command the device received, in order.
std::vector<devsim::FrameRecord> Received(const devsim::Device& dev, uint32_t command) {
    std::vector<devsim::FrameRecord> out;
    for (auto& c : dev.Records())
        for (auto& f : c.frames)
            if (f.command == command) out.push_back(f);
    return out;
}

uint32_t U32(const std::vector<uint8_t>& p, size_t at) {
    uint32_t v;
    std::memcpy(&v, p.data() + at, 4);
    return v;
}

uint64_t U64(const std::vector<uint8_t>& p, size_t at) {
    uint64_t v;
    std::memcpy(&v, p.data() + at, 8);
    return v;
}

std::vector<char> Packet(unsigned channel, unsigned char type, size_t length = 56) {
    std::vector<char> p(length, 0);
    const uint32_t magic = 0x4C464853u;
    std::memcpy(p.data(), &magic, 4);
    p[6] = char(type);
    std::memcpy(p.data() + 8, &channel, 4);
    return p;
}

CAppStreamCtrl* Ctrl() { return CSingleton<CAppStreamCtrl>::Instance(); }

class QuilletStreamTest : public QuilletTest {
protected:
    void SetUp() override {
        QuilletTest::SetUp();
        devsim::DeviceConfig c = RecorderConfig();
        c.channels = 2;
        dev.reset(new devsim::Device(c));
        ASSERT_TRUE(dev->Start());
        devsim::StreamOptions o = dev->Streams().Options();
        o.speed = 8;
        o.followRecordings = false;  // the counts of one pass of the clip
        dev->Streams().SetOptions(o);
        AddDevices({{kDev, 0x102, "127.0.0.1", dev->Port(), 2, 2}});
        QUILLET_AddLiveStreamObserver(&live);
        QUILLET_AddTalkbackStreamObserver(&talk);
        QUILLET_AddPlaybackStreamObserver(&play);
        QUILLET_AddWaitForResultObserver(&waits);
    }
    void TearDown() override {
        QUILLET_DelLiveStreamObserver(&live);
        QUILLET_DelTalkbackStreamObserver(&talk);
        QUILLET_DelPlaybackStreamObserver(&play);
        QUILLET_DeleteWaitForResultObserver(&waits);
        QuilletTest::TearDown();
        dev.reset();
    }
    void Connect() {
        ASSERT_TRUE(QUILLET_Start());
        ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(kDev); }));
    }
    // Runs a stream and waits for its result.
    Result RunAndWait(unsigned id) {
        QUILLET_Run(id);
        Result r{};
        EXPECT_TRUE(waits.Get(id, r)) << "no result for " << id;
        return r;
    }
    devsim::StreamOptions Options() { return dev->Streams().Options(); }

    std::unique_ptr<devsim::Device> dev;
    StreamLog live, talk, play;
    WaitLog waits;
};

}  // namespace

// ---- stream IDs ----------------------------------------------------------------------------------

TEST_F(QuilletStreamTest, StreamIdsStartAt100WrapAndSkipIdsInUse) {
    EXPECT_EQ(QUILLET_RequestOpenLiveStream(kCh0, 0, 0, nullptr, nullptr), 100u);
    CSysHelper::SetLastError(0);
    EXPECT_EQ(QUILLET_RequestOpenLiveStream(12345, 0, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(QUILLET_GetLastError(), kErrNoNode);
    Ctrl()->SetNextStreamID(0x7FFFFFFFu);
    EXPECT_EQ(QUILLET_PlaybackControlPlay(kCh0, 0, 0, 0, 0, nullptr, 1, nullptr), 0x7FFFFFFFu);
    EXPECT_EQ(QUILLET_RequestOpenTalkStream(kDev, nullptr, nullptr), 101u) << "100 is still open";
}

TEST_F(QuilletStreamTest, OpenSendsNothingBeforeRun) {
    Connect();
    const unsigned id = QUILLET_RequestOpenLiveStream(kCh0, 1, 0, nullptr, nullptr);
    ASSERT_NE(id, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(Received(*dev, 0x501).empty());
    const Result r = RunAndWait(id);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.reported, kCh0);
    const auto sent = Received(*dev, 0x501);
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<uint8_t> expected = {kCh0 & 0xFF, kCh0 >> 8, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(sent[0].payload, expected);
}

// ---- live matching -------------------------------------------------------------------------------

// A live packet names its task by the frame's GUID: it reaches that stream alone, and only when it
// is of the stream's channel and type.
TEST_F(QuilletStreamTest, LivePacketsReachOnlyTheStreamOfTheirTask) {
    const unsigned a = QUILLET_RequestOpenLiveStream(kCh0, 0, 0, nullptr, nullptr);
    const unsigned b = QUILLET_RequestOpenLiveStream(kCh0, 0, 0, nullptr, nullptr);
    const unsigned c = QUILLET_RequestOpenLiveStream(kCh0, 1, 0, nullptr, nullptr);
    const unsigned d = QUILLET_RequestOpenLiveStream(kCh1, 0, 0, nullptr, nullptr);
    const unsigned talk = QUILLET_RequestOpenTalkStream(kDev, nullptr, nullptr);
    std::map<unsigned, GUID> guid;
    for (unsigned id : {a, b, c, d, talk}) ASSERT_TRUE(Ctrl()->GetStreamGUID(id, guid[id]));
    GUID unknown = {};
    unknown.Data1 = 0x1234;
    struct Row {
        const GUID* task;
        unsigned channel;
        unsigned char type;
        size_t length;
        std::set<unsigned> reached;
    } rows[] = {
        {&guid[a], kCh0, 0, 56, {a}},
        {&guid[b], kCh0, 0, 56, {b}},  // the same channel and type in another cell
        {&guid[c], kCh0, 1, 56, {c}},
        {&guid[d], kCh1, 0, 56, {d}},
        {&guid[a], kCh0, 1, 56, {}},   // another type than the stream's
        {&guid[d], kCh0, 0, 56, {}},   // another channel than the stream's
        {&unknown, kCh0, 0, 56, {}},
        {&guid[talk], kDev, 8, 56, {}},  // a talk task gets no live data
        {&guid[a], kCh0, 0, 31, {}},   // shorter than the stream header
    };
    for (const Row& row : rows) {
        live.seen.clear();
        const auto p = Packet(row.channel, row.type, row.length);
        Ctrl()->LiveStreamCapture(*row.task, p.data(), p.size());
        std::multiset<unsigned> got;
        for (auto& s : live.seen) got.insert(s.id);
        EXPECT_EQ(got, std::multiset<unsigned>(row.reached.begin(), row.reached.end()))
            << "channel " << row.channel << " type " << int(row.type) << " length " << row.length;
    }
}

// Two cells of one channel and stream type: the device sends one stream per task, and each
// stream gets its own task's packets only, in the device's order.
TEST_F(QuilletStreamTest, TwoLiveStreamsOfOneChannelEachGetTheirOwnTasksPackets) {
    devsim::StreamOptions o = Options();
    o.markLiveTasks = true;
    dev->Streams().SetOptions(o);
    Connect();
    const unsigned first = QUILLET_RequestOpenLiveStream(kCh0, 1, 0, nullptr, nullptr);
    const unsigned second = QUILLET_RequestOpenLiveStream(kCh0, 1, 0, nullptr, nullptr);
    EXPECT_EQ(RunAndWait(first).ok, 1);
    EXPECT_EQ(RunAndWait(second).ok, 1);
    ASSERT_TRUE(Eventually([&] { return live.Packets(first) >= 20 && live.Packets(second) >= 20; }));
    std::map<unsigned, std::set<unsigned>> marks;
    for (unsigned id : {first, second}) {
        const std::vector<Seen> seen = live.Of(id);
        for (const Seen& s : seen) marks[id].insert(s.mark);
        for (size_t i = 1; i < seen.size(); ++i)
            ASSERT_EQ(seen[i].sendIndex, seen[i - 1].sendIndex + 1) << "stream " << id << " packet " << i;
    }
    EXPECT_EQ(marks[first], std::set<unsigned>{1}) << "the first open's task only";
    EXPECT_EQ(marks[second], std::set<unsigned>{2}) << "the second open's task only";
}

TEST_F(QuilletStreamTest, LiveTaskEndStopsDeliveryUntilTheStreamRunsAgain) {
    const unsigned id = QUILLET_RequestOpenLiveStream(kCh0, 0, 0, nullptr, nullptr);
    GUID first;
    ASSERT_TRUE(Ctrl()->GetStreamGUID(id, first));
    Ctrl()->LiveTaskComplete(first, 0x4321);
    EXPECT_EQ(live.Ends(id), std::vector<unsigned>{0x4321});
    const auto p = Packet(kCh0, 0);
    Ctrl()->LiveStreamCapture(first, p.data(), p.size());
    EXPECT_EQ(live.Packets(id), 0u) << "dropped while ended";
    QUILLET_Run(id);
    GUID second;
    ASSERT_TRUE(Ctrl()->GetStreamGUID(id, second));
    EXPECT_FALSE(first == second);
    Ctrl()->LiveStreamCapture(first, p.data(), p.size());
    EXPECT_EQ(live.Packets(id), 0u) << "the earlier run's packets";
    Ctrl()->LiveStreamCapture(second, p.data(), p.size());
    EXPECT_EQ(live.Packets(id), 1u);
    Ctrl()->LiveTaskComplete(first, 1);  // the old run's GUID matches nothing any more
    EXPECT_EQ(live.Ends(id).size(), 1u);
}

TEST_F(QuilletStreamTest, LiveFromTheDeviceAndItsEndCode) {
    Connect();
    const unsigned main = QUILLET_RequestOpenLiveStream(kCh0, 1, 0, nullptr, nullptr);
    const unsigned twin = QUILLET_RequestOpenLiveStream(kCh0, 1, 0, nullptr, nullptr);
    const unsigned sub = QUILLET_RequestOpenLiveStream(kCh1, 0, 0, nullptr, nullptr);
    for (unsigned id : {main, twin, sub}) EXPECT_EQ(RunAndWait(id).ok, 1);
    ASSERT_TRUE(Eventually([&] { return live.Packets(main) >= 10 && live.Packets(twin) >= 10 && live.Packets(sub) >= 10; }));
    for (const Seen& s : live.Of(main)) {
        EXPECT_EQ(s.channel, kCh0);
        EXPECT_EQ(s.type, 1u);
    }
    for (const Seen& s : live.Of(sub)) EXPECT_EQ(s.channel, kCh1);
    dev->Streams().EndLive(0x55);
    for (unsigned id : {main, twin, sub})
        EXPECT_TRUE(Eventually([&] { return live.Ends(id) == std::vector<unsigned>{0x55}; })) << id;
}

// The stream requests carry a channel's number in one byte: a number past it is refused before
// anything is sent (a cut number names another camera), and 255 still goes out whole.
TEST_F(QuilletStreamTest, ChannelNumbersPastOneByteAreRefusedAndNothingIsSent) {
    AddChannel(kDev, kCh255, 255);
    AddChannel(kDev, kCh256, 256);
    AddChannel(kDev, kCh300, 300);
    Connect();
    struct Row {
        const char* name;
        std::function<unsigned(unsigned)> open;
    } rows[] = {
        {"live", [](unsigned ch) { return QUILLET_RequestOpenLiveStream(ch, 1, 0, nullptr, nullptr); }},
        {"playback", [](unsigned ch) { return QUILLET_PlaybackControlPlay(ch, 0, 0, 0, 0, nullptr, 1, nullptr); }},
        {"playback, waiting", [](unsigned ch) { return unsigned(QUILLET_PlaybackControlPlay(ch, 0, 0, 0, 0, 1)); }},
        {"backup", [](unsigned ch) { return QUILLET_RecDataBackupStart(ch, 0, 0, 0, 0, nullptr, 1, nullptr); }},
        {"backup, waiting", [](unsigned ch) { return unsigned(QUILLET_RecDataBackupStart(ch, 0, 0, 0, 0, 1)); }},
        {"two channels",
         [](unsigned ch) {
             unsigned ids[2] = {kCh0, ch};
             return QUILLET_PlaybackControlPlayMultiCh(2, ids, 0, 0, 0, 0, nullptr, nullptr);
         }},
        {"two channels, waiting",
         [](unsigned ch) {
             unsigned ids[2] = {kCh0, ch};
             return unsigned(QUILLET_PlaybackControlPlayMultiCh(2, ids, 0, 0, 0, 0));
         }},
    };
    for (const Row& row : rows) ExpectChannelNumberRefused(row.name, row.open, {kCh256, kCh300});
    EXPECT_EQ(Ctrl()->PendingCount(), 0u);
    // Number 255 goes out; the device received it after anything the refused calls could have sent.
    EXPECT_EQ(RunAndWait(QUILLET_RequestOpenLiveStream(kCh255, 1, 0, nullptr, nullptr)).ok, 1);
    EXPECT_TRUE(QUILLET_PlaybackControlPlay(kCh255, 0, 0, 0, 0, 1));
    const auto live = Received(*dev, 0x501);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(U32(live[0].payload, 0), kCh255);
    EXPECT_EQ(live[0].payload[5], 255);
    const auto played = Received(*dev, 0x803);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(U32(played[0].payload, 20), kCh255);
    EXPECT_EQ(played[0].payload[25], 255);
    EXPECT_TRUE(Received(*dev, 0x809).empty());
}

// A device that takes stream starts and never answers them: its requests wait out their time-out
// on the stream pool's threads, and another device's open still completes meanwhile. Once the
// silent device drops, each of its queued requests gets its result.
TEST_F(QuilletStreamTest, ASilentDeviceHoldsUpNoOtherDevicesStreams) {
    BRASKO_SetCommandTimeout(120000);  // the silent requests stay pending for the whole case
    devsim::DeviceConfig c = RecorderConfig();
    c.channels = 1;
    auto silent = std::make_unique<devsim::Device>(c);
    ASSERT_TRUE(silent->Start());
    silent->LeaveUnanswered(0x501);
    AddDevices({{kOtherDev, 0x102, "127.0.0.1", silent->Port(), 1, 1}});
    Connect();
    ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(kOtherDev); }));
    std::vector<unsigned> held;
    for (int i = 0; i < 40; ++i) {  // more than the pool's 30 threads
        held.push_back(QUILLET_RequestOpenLiveStream(kOtherDev + 1, 1, 0, nullptr, nullptr));
        QUILLET_Run(held.back());
    }
    ASSERT_TRUE(Eventually([&] { return !Received(*silent, 0x501).empty(); }));
    auto silentResults = [&] {
        std::lock_guard<std::mutex> l(waits.m);
        size_t n = 0;
        for (const Result& r : waits.results)
            if (std::find(held.begin(), held.end(), r.id) != held.end()) ++n;
        return n;
    };

    const unsigned id = QUILLET_RequestOpenLiveStream(kCh0, 1, 0, nullptr, nullptr);
    QUILLET_Run(id);
    Result r{};
    EXPECT_TRUE(waits.Get(id, r, 30000)) << "the open waits behind the silent device's requests";
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(silentResults(), 0u) << "the silent device's requests are still pending";

    silent->Stop();
    EXPECT_TRUE(Eventually([&] { return silentResults() == held.size(); }, 30000)) << silentResults();
    {
        std::lock_guard<std::mutex> l(waits.m);
        for (const Result& res : waits.results) {
            if (res.id != id) {
                EXPECT_EQ(res.ok, 0) << res.id;
            }
        }
    }
    BRASKO_SetCommandTimeout(15000);
}

TEST_F(QuilletStreamTest, LiveOpenBeyondTheDeviceLimitIsRefused) {
    auto o = Options();
    o.liveLimit = 1;
    dev->Streams().SetOptions(o);
    Connect();
    const unsigned a = QUILLET_RequestOpenLiveStream(kCh0, 0, 0, nullptr, nullptr);
    const unsigned b = QUILLET_RequestOpenLiveStream(kCh1, 0, 0, nullptr, nullptr);
    EXPECT_EQ(RunAndWait(a).ok, 1);
    const Result r = RunAndWait(b);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.error, 0x20000021u);
}

TEST_F(QuilletStreamTest, RunOfAStreamWhoseDeviceIsNotConnected) {
    const unsigned id = QUILLET_RequestOpenLiveStream(kCh0, 0, 0, nullptr, nullptr);
    BRASKO_Start();
    CSingleton<CAppStreamCtrl>::Instance()->Start();
    const Result r = RunAndWait(id);
    EXPECT_EQ(r.ok, 0);
    EXPECT_EQ(r.error, kErrNotConnected);
    CSingleton<CAppStreamCtrl>::Instance()->Stop();
}

// ---- talk and broadcast --------------------------------------------------------------------------

TEST_F(QuilletStreamTest, TalkAudioBothWaysAndItsEnd) {
    Connect();
    const unsigned id = QUILLET_RequestOpenTalkStream(kDev, nullptr, nullptr);
    const Result r = RunAndWait(id);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.reported, kDev);
    ASSERT_TRUE(Eventually([&] { return talk.Packets(id) >= 5; }));
    for (const Seen& s : talk.Of(id)) EXPECT_EQ(s.type, 8u);
    EXPECT_EQ(live.Packets(id), 0u);

    const std::vector<uint8_t> audio = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_TRUE(QUILLET_SendTalkStreamData(kDev, audio.data(), unsigned(audio.size())));
    EXPECT_FALSE(QUILLET_SendTalkStreamData(4242, audio.data(), unsigned(audio.size())));
    ASSERT_TRUE(Eventually([&] { return !Received(*dev, 0x30001).empty(); }));
    EXPECT_EQ(Received(*dev, 0x30001)[0].payload, audio);

    dev->Streams().EndTalk(0x77);
    EXPECT_TRUE(Eventually([&] { return talk.Ends(id) == std::vector<unsigned>{0x77}; }));
    EXPECT_TRUE(QUILLET_RequestCloseTalkStream(id, 1));
    const auto stop = Received(*dev, 0x702);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].payload, (std::vector<uint8_t>{kDev & 0xFF, kDev >> 8, 0, 0, 8, 0, 0, 0}));
}

TEST_F(QuilletStreamTest, BroadcastStartAndStop) {
    Connect();
    const unsigned id = QUILLET_RequestOpenBroadcastStream(kDev, nullptr, nullptr);
    EXPECT_EQ(RunAndWait(id).ok, 1);
    EXPECT_TRUE(QUILLET_RequestCloseBroadcastStream(id, 0));
    EXPECT_TRUE(Eventually([&] { return Received(*dev, 0x704).size() == 1; }));
    EXPECT_EQ(Received(*dev, 0x703).size(), 1u);
}

// ---- playback and backup -------------------------------------------------------------------------

TEST_F(QuilletStreamTest, PlaybackOfOneChannelEndsWithTheDevicesCode) {
    auto o = Options();
    o.endCode = 0x99;
    dev->Streams().SetOptions(o);
    Connect();
    const unsigned long long start = 1700000000;
    const unsigned id = QUILLET_PlaybackControlPlay(kCh0, 3, start, start + 1, 0x5A, nullptr, 1, nullptr);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(RunAndWait(id).ok, 1);
    ASSERT_TRUE(Eventually([&] { return !play.Ends(id).empty(); }, 8000));
    EXPECT_EQ(play.Ends(id), std::vector<unsigned>{0x99});
    EXPECT_EQ(play.Packets(id), 25u) << "one second of the clip";
    for (const Seen& s : play.Of(id)) {
        if (s.length) {
            EXPECT_EQ(s.channel, kCh0);
        }
    }
    const auto req = Received(*dev, 0x803);
    ASSERT_EQ(req.size(), 1u);
    ASSERT_EQ(req[0].payload.size(), 28u);
    EXPECT_EQ(U64(req[0].payload, 0), start);
    EXPECT_EQ(U64(req[0].payload, 8), start + 1);
    EXPECT_EQ(req[0].payload[16], 1);
    EXPECT_EQ(req[0].payload[17], 3);
    EXPECT_EQ(U32(req[0].payload, 20), kCh0);
    EXPECT_EQ((std::vector<uint8_t>(req[0].payload.begin() + 24, req[0].payload.end())),
              (std::vector<uint8_t>{7, 0, 1, 0x5A}));
    EXPECT_TRUE(Received(*dev, 0x808).empty()) << "a playback never acknowledges";
}

TEST_F(QuilletStreamTest, PlaybackEndAsARequest) {
    auto o = Options();
    o.endAsRequest = true;
    dev->Streams().SetOptions(o);
    Connect();
    const unsigned id = QUILLET_PlaybackControlPlay(kCh1, 0, 100, 101, 0, nullptr, 1, nullptr);
    EXPECT_EQ(RunAndWait(id).ok, 1);
    EXPECT_TRUE(Eventually([&] { return play.Ends(id) == std::vector<unsigned>{0}; }, 8000));
}

TEST_F(QuilletStreamTest, MultiChannelPlaybackInterleavesItsChannels) {
    AddDevices({{kOtherDev, 0x102, "127.0.0.1", ClosedPort(), 1, 1}});
    Connect();
    unsigned both[] = {kCh0, kCh1};
    unsigned mixed[] = {kCh0, kOtherDev + 1};
    CSysHelper::SetLastError(0);
    EXPECT_EQ(QUILLET_PlaybackControlPlayMultiCh(2, mixed, 0, 0, 0, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(QUILLET_GetLastError(), kErrNoNode);
    const unsigned id = QUILLET_PlaybackControlPlayMultiCh(2, both, 0, 500, 501, 9, nullptr, nullptr);
    const Result r = RunAndWait(id);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.reported, kDev);
    ASSERT_TRUE(Eventually([&] { return !play.Ends(id).empty(); }, 8000));
    std::vector<unsigned> channels;
    for (const Seen& s : play.Of(id))
        if (s.length) channels.push_back(s.channel);
    ASSERT_EQ(channels.size(), 50u);
    for (size_t i = 0; i < channels.size(); ++i) EXPECT_EQ(channels[i], i % 2 ? kCh1 : kCh0) << i;
    const auto req = Received(*dev, 0x803);
    ASSERT_EQ(req.size(), 1u);
    ASSERT_EQ(req[0].payload.size(), 36u);
    EXPECT_EQ(req[0].payload[16], 2);
    EXPECT_EQ(U32(req[0].payload, 20), kCh0);
    EXPECT_EQ(U32(req[0].payload, 28), kCh1);
    EXPECT_EQ(req[0].payload[29 + 4], 1);  // channel number of the second entry
}

TEST_F(QuilletStreamTest, BackupAcknowledgesEveryTwentiethSendIndex) {
    Connect();
    const unsigned id = QUILLET_RecDataBackupStart(kCh0, 0, 1000, 1004, 0, nullptr, 1, nullptr);
    EXPECT_EQ(RunAndWait(id).ok, 1);
    ASSERT_TRUE(Eventually([&] { return !play.Ends(id).empty(); }, 8000));
    // The last acknowledgements may still be on their way when the end has arrived.
    EXPECT_TRUE(Eventually([&] { return Received(*dev, 0x808).size() >= 5; }));
    std::vector<uint32_t> acked;
    for (const auto& f : Received(*dev, 0x808)) acked.push_back(U32(f.payload, 0));
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < 100; i += 20) expected.push_back(i);
    EXPECT_EQ(acked, expected);
    std::vector<unsigned> indexes;
    for (const Seen& s : play.Of(id))
        if (s.length) indexes.push_back(s.sendIndex);
    ASSERT_EQ(indexes.size(), 100u);
    EXPECT_EQ(indexes.front(), 0u);
    EXPECT_TRUE(QUILLETRecDataBackupStop(id, 1));
}

TEST_F(QuilletStreamTest, StoppedBackupsLeaveNothingBehind) {
    Connect();
    for (int i = 0; i < 5; ++i) {
        const unsigned id = QUILLET_RecDataBackupStart(kCh0, 0, 1000, 1001, 0, nullptr, 1, nullptr);
        EXPECT_EQ(RunAndWait(id).ok, 1);
        EXPECT_TRUE(QUILLETRecDataBackupStop(id, 1));
        EXPECT_FALSE(Ctrl()->IsUsingStreamID(id));
    }
    EXPECT_EQ(Ctrl()->PlaybackCount(), 0u);
    EXPECT_EQ(Ctrl()->PendingCount(), 0u);
    EXPECT_EQ(Received(*dev, 0x80A).size(), 5u);
}

TEST_F(QuilletStreamTest, PlaybackControlsReachTheDevice) {
    Connect();
    const unsigned id = QUILLET_PlaybackControlPlay(kCh0, 0, 0, 0, 4, nullptr, 1, nullptr);
    EXPECT_EQ(RunAndWait(id).ok, 1);
    GUID guid;
    ASSERT_TRUE(Ctrl()->GetStreamGUID(id, guid));
    EXPECT_TRUE(QUILLET_PlaybackControlPause(id, 1));
    EXPECT_TRUE(QUILLET_PlaybackControlResume(id, 0));
    EXPECT_TRUE(QUILLET_OpenOnlyKeyFrame(id));
    EXPECT_TRUE(QUILLET_CloseOnlyKeyFrame(id));
    EXPECT_TRUE(QUILLET_PlaybackControlSendFrameIndex(id, 1234));
    EXPECT_TRUE(QUILLET_PlaybackControlStop(id, 1));
    EXPECT_FALSE(QUILLET_PlaybackControlPause(id, 0)) << "the stream is gone";
    EXPECT_EQ(QUILLET_GetLastError(), 0u);
    const uint32_t order[] = {0x804, 0x805, 0x80B, 0x80C, 0x808, 0x807};
    ASSERT_TRUE(Eventually([&] { return dev->Streams().Controls().size() >= 6; }));
    const auto controls = dev->Streams().Controls();
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(controls[i].command, order[i]) << i;
        EXPECT_EQ(std::memcmp(controls[i].guid, &guid, 16), 0) << "the stream's GUID";
    }
    EXPECT_EQ(controls[4].value, 1234u);
    const auto pause = Received(*dev, 0x804);
    ASSERT_EQ(pause.size(), 1u);
    std::vector<uint8_t> expected(28, 0);
    expected[16] = 1;
    std::memcpy(&expected[20], &kCh0, 4);
    expected[24] = 7;
    expected[26] = 1;
    expected[27] = 4;
    EXPECT_EQ(pause[0].payload, expected);
    EXPECT_TRUE(Received(*dev, 0x80B)[0].payload.empty());
    EXPECT_EQ(Ctrl()->PlaybackCount(), 0u);
}

// ---- closing -------------------------------------------------------------------------------------

TEST_F(QuilletStreamTest, ClosingUnknownAndDisconnectedStreams) {
    EXPECT_FALSE(QUILLET_RequestCloseLiveStream(4711, 0));
    CSysHelper::SetLastError(0);
    const unsigned id = QUILLET_RequestOpenLiveStream(kCh0, 0, 0, nullptr, nullptr);
    const unsigned pb = QUILLET_PlaybackControlPlay(kCh0, 0, 0, 0, 0, nullptr, 1, nullptr);
    EXPECT_FALSE(QUILLET_RequestCloseLiveStream(id, 0));
    EXPECT_EQ(QUILLET_GetLastError(), kErrNotConnected);
    EXPECT_FALSE(Ctrl()->IsUsingStreamID(id)) << "removed although not sent";
    EXPECT_FALSE(QUILLET_PlaybackControlPause(pb, 0));
    EXPECT_EQ(QUILLET_GetLastError(), kErrNotConnected);
    EXPECT_EQ(Ctrl()->PendingCount(), 1u);
}

TEST_F(QuilletStreamTest, PauseAfterTheDeviceDisconnected) {
    Connect();
    const unsigned id = QUILLET_PlaybackControlPlay(kCh0, 0, 0, 0, 0, nullptr, 1, nullptr);
    EXPECT_EQ(RunAndWait(id).ok, 1);
    dev->Drop();
    ASSERT_TRUE(Eventually([] { return !BRASKO_HasNetNode(kDev); }));
    EXPECT_FALSE(QUILLET_PlaybackControlPause(id, 0));
    EXPECT_EQ(QUILLET_GetLastError(), kErrNotConnected);
}

TEST_F(QuilletStreamTest, CloseAndRunOfOneStreamId) {
    Connect();
    const unsigned id = QUILLET_RequestOpenLiveStream(kCh0, 0, 0, nullptr, nullptr);
    EXPECT_EQ(RunAndWait(id).ok, 1);
    ASSERT_TRUE(Eventually([&] { return live.Packets(id) > 0; }));
    EXPECT_TRUE(QUILLET_RequestCloseLiveStream(id, 1));
    const auto stop = Received(*dev, 0x502);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(std::memcmp(stop[0].guid, Received(*dev, 0x501)[0].guid, 16), 0);
    EXPECT_FALSE(Ctrl()->IsUsingStreamID(id));
    waits.results.clear();
    QUILLET_Run(id);  // closed: nothing left to send
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(waits.results.empty());
    EXPECT_EQ(Received(*dev, 0x501).size(), 1u);
    EXPECT_TRUE(Eventually([&] { return dev->Streams().OpenLiveTasks() == 0; }));
}

// Every run has its own parameter: runs overlap and closes come in between (AddressSanitizer).
TEST_F(QuilletStreamTest, RepeatedRunsWithClosesInBetween) {
    Connect();
    for (int round = 0; round < 10; ++round) {
        const unsigned id = QUILLET_RequestOpenLiveStream(kCh0, 0, 0, nullptr, nullptr);
        for (int i = 0; i < 4; ++i) QUILLET_Run(id);
        QUILLET_RequestCloseLiveStream(id, round % 2);
        QUILLET_Run(id);
    }
    EXPECT_EQ(Ctrl()->LiveCount(), 0u);
    EXPECT_EQ(Ctrl()->PendingCount(), 0u);
    QUILLET_Stop();
}

// ---- connection loss -----------------------------------------------------------------------------

TEST_F(QuilletStreamTest, DropAndStallEndEveryOpenStream) {
    BRASKO_SetKeepalive(100, 600);
    for (bool stall : {false, true}) {
        SCOPED_TRACE(stall ? "stall" : "drop");
        live.seen.clear();
        talk.seen.clear();
        play.seen.clear();
        if (!BRASKO_HasNetNode(kDev)) {
            if (!stall) Connect();
            ASSERT_TRUE(Eventually([] { return BRASKO_HasNetNode(kDev); }, 8000));
        }
        const unsigned l = QUILLET_RequestOpenLiveStream(kCh0, 0, 0, nullptr, nullptr);
        const unsigned t = QUILLET_RequestOpenTalkStream(kDev, nullptr, nullptr);
        const unsigned p = QUILLET_PlaybackControlPlay(kCh0, 0, 0, 0, 0, nullptr, 1, nullptr);
        for (unsigned id : {l, t, p}) EXPECT_EQ(RunAndWait(id).ok, 1);
        if (stall) dev->Stall(true);
        else dev->Drop();
        EXPECT_TRUE(Eventually([&] { return live.Ends(l) == std::vector<unsigned>{kErrSend}; }));
        EXPECT_TRUE(Eventually([&] { return talk.Ends(t) == std::vector<unsigned>{kErrSend}; }));
        EXPECT_TRUE(Eventually([&] { return play.Ends(p) == std::vector<unsigned>{kErrSend}; }));
        if (stall) dev->Stall(false);
        QUILLET_RequestCloseLiveStream(l, 0);
        QUILLET_RequestCloseTalkStream(t, 0);
        QUILLET_PlaybackControlStop(p, 0);
    }
}

// One lock order on every path: opens and runs on two threads, playback stops on a third.
TEST_F(QuilletStreamTest, ConcurrentOpensRunsAndPlaybackStopsFinish) {
    Connect();
    std::atomic<bool> failed{false};
    auto opener = [&](unsigned channel) {
        for (int i = 0; i < 100; ++i) {
            const unsigned id = QUILLET_RequestOpenLiveStream(channel, 0, 0, nullptr, nullptr);
            if (!id) failed = true;
            QUILLET_Run(id);
            if (i % 3 == 0) QUILLET_RequestCloseLiveStream(id, 0);
        }
    };
    auto stopper = [&] {
        for (int i = 0; i < 100; ++i) {
            const unsigned id = QUILLET_PlaybackControlPlay(kCh1, 0, 0, 0, 0, nullptr, 1, nullptr);
            if (!id) failed = true;
            QUILLET_Run(id);
            QUILLET_PlaybackControlStop(id, 0);
        }
    };
    std::thread a(opener, kCh0), b(opener, kCh1), c(stopper);
    a.join();
    b.join();
    c.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(Ctrl()->PlaybackCount(), 0u);
    EXPECT_EQ(Ctrl()->LiveCount(), 132u);
    QUILLET_Stop();
}

// ---- the data hub --------------------------------------------------------------------------------

namespace {
struct HubProbe : CStreamObserver, CTalkbackStreamObserver, CTaskStreamObserver {
    void LiveStreamCapture(const GUID& guid, const char*, unsigned long) override {
        ++liveCalls;
        lastGuid = guid;
    }
    void TalkbackStreamCapture(const char*, unsigned long) override { ++talkCalls; }
    void PlayStreamCapture(const GUID&, const char* data, unsigned long length) override {
        last.assign(data, data + length);
    }
    int liveCalls = 0, talkCalls = 0;
    GUID lastGuid = {};
    std::vector<char> last;
};
}  // namespace

TEST(QuilletStreamHub, ListsHoldEachObserverOnce) {
    CAppNetDataCtrl hub;
    HubProbe probe;
    GUID task = {};
    task.Data1 = 77;
    hub.RecvLiveStream(task, "x", 1);  // nobody listening
    hub.AddObserver(static_cast<CStreamObserver*>(&probe));
    hub.AddObserver(static_cast<CStreamObserver*>(&probe));
    hub.AddObserver(static_cast<CTalkbackStreamObserver*>(&probe));
    hub.AddObserver(static_cast<CTalkbackStreamObserver*>(&probe));
    hub.RecvLiveStream(task, "x", 1);
    hub.RecvTalkbackStrem("x", 1);
    EXPECT_EQ(probe.liveCalls, 1);
    EXPECT_EQ(probe.lastGuid.Data1, 77u) << "the task's GUID goes with the packet";
    EXPECT_EQ(probe.talkCalls, 1);
    hub.AddObserver(static_cast<CTaskStreamObserver*>(&probe));
    GUID g = {};
    hub.PlayTaskEnd(g, 0x20000013u);
    ASSERT_EQ(probe.last.size(), 40u);
    EXPECT_EQ(std::string(probe.last.data(), 4), "SHFL");
    EXPECT_EQ(probe.last[6], 9);
    EXPECT_EQ(U32(std::vector<uint8_t>(probe.last.begin(), probe.last.end()), 36), 0x20000013u);
    EXPECT_EQ(U32(std::vector<uint8_t>(probe.last.begin(), probe.last.end()), 32), 0x20002u);
}

TEST_F(QuilletStreamTest, ShortEndPacketIsNotAnEnd) {
    const unsigned id = QUILLET_PlaybackControlPlay(kCh0, 0, 0, 0, 0, nullptr, 1, nullptr);
    GUID g;
    ASSERT_TRUE(Ctrl()->GetStreamGUID(id, g));
    auto p = Packet(0, 9, 36);
    Ctrl()->PlayStreamCapture(g, p.data(), p.size());
    EXPECT_TRUE(play.Ends(id).empty());
    unsigned char end[kEndOfTaskPacketSize];
    BuildEndOfTaskPacket(end, 0x31);
    Ctrl()->PlayStreamCapture(g, reinterpret_cast<const char*>(end), sizeof end);
    EXPECT_EQ(play.Ends(id), std::vector<unsigned>{0x31});
}
