// Player base, live player, playback players and the player manager against the recording
// double of the media library.
#include <gtest/gtest.h>

#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include "corvane/display/BEX_FileStream.h"
#include "corvane/display/BEX_RealStreamPlay.h"
#include "corvane/display/PlaybackSignal.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "tests/corvane/display/LiveFeed.h"
#include "tests/corvane/display/PlayerTestUtil.h"

using namespace pt;


TEST_F(PlayerTest, FactoryMakesPlayersOnlyForOwnDevicesAndKnownKinds)
{
    struct Case
    {
        int type;
        unsigned int kind;
        const char* made; // null: none
    };
    const Case cases[] = {
        {0x102, 1, typeid(CBEX_RealStreamPlay).name()},     {0x103, 1, typeid(CBEX_RealStreamPlay).name()},
        {0x102, 2, typeid(CBEX_FileStream_Intelligent).name()}, {0x103, 3, typeid(CBEX_FileStream_DevSync).name()},
        {0x102, 0, nullptr}, {0x102, 4, nullptr}, {0x104, 1, nullptr}, {0x105, 2, nullptr}, {0x101, 1, nullptr},
        {-1, 1, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSinglePlay> p(factory.CreateStreamPlay(c.type, c.kind));
        if (!c.made) {
            EXPECT_EQ(p, nullptr) << c.type << " " << c.kind;
            continue;
        }
        ASSERT_NE(p, nullptr) << c.type << " " << c.kind;
        EXPECT_STREQ(typeid(*p).name(), c.made);
    }
}

namespace {

// What the backup manager and the playback stream controls plug into the factory.
char g_writerMark;
CBEX_BackupStream* MarkedWriter() { return reinterpret_cast<CBEX_BackupStream*>(&g_writerMark); }

using Feeds = std::vector<std::pair<CStreamCaptureObserver*, int>>; // player, kind (negative: leaves)
Feeds g_feeds;

template <int Kind>
void RecordFeed(CStreamCaptureObserver* player, bool join)
{
    g_feeds.emplace_back(player, join ? Kind : -Kind);
}

} // namespace

TEST_F(PlayerTest, BackupWritersAndStreamFeedsComeFromWhatTheUpperFoldersSet)
{
    using F = CStreamCtrlConcreteFactory;
    // The writer maker that the backup manager sets, for the own device types only.
    const F::BackupStreamCreator creator = F::SetBackupStreamCreator(nullptr);
    EXPECT_EQ(factory.CreateBackupStream(0x103), nullptr) << "none set";
    EXPECT_EQ(F::SetBackupStreamCreator(&MarkedWriter), nullptr);
    EXPECT_EQ(factory.CreateBackupStream(0x102), MarkedWriter());
    EXPECT_EQ(factory.CreateBackupStream(0x103), MarkedWriter());
    EXPECT_EQ(factory.CreateBackupStream(0x106), nullptr);
    F::SetBackupStreamCreator(creator);

    // Each recorded-stream player joins the feed of its kind when set up and leaves it when it
    // quits or goes without Quit; the live kind has no feed.
    const F::StreamFeed playback = F::SetStreamFeed(F::KIND_PLAYBACK, &RecordFeed<2>);
    const F::StreamFeed devSync = F::SetStreamFeed(F::KIND_DEVSYNC, &RecordFeed<3>);
    EXPECT_EQ(F::SetStreamFeed(F::KIND_LIVE, &RecordFeed<1>), nullptr);
    EXPECT_EQ(F::GetStreamFeed(F::KIND_LIVE), nullptr);
    EXPECT_EQ(F::GetStreamFeed(F::KIND_PLAYBACK), &RecordFeed<2>);
    g_feeds.clear();
    {
        CBEX_FileStream_Intelligent recorded;
        CBEX_FileStream_DevSync synced;
        recorded.Initial(-1);
        synced.Initial(4);
        recorded.Quit();
        EXPECT_EQ(g_feeds, (Feeds{{&recorded, 2}, {&synced, 3}, {&recorded, -2}}));
        g_feeds.clear();
        synced.Quit();
        synced.Initial(-1);
        EXPECT_EQ(g_feeds, (Feeds{{&synced, -3}, {&synced, 3}}));
        g_feeds.clear();
    }
    EXPECT_EQ(g_feeds.size(), 1u) << "the one set up leaves when it goes";
    EXPECT_EQ(g_feeds.empty() ? 0 : g_feeds[0].second, -3);
    F::SetStreamFeed(F::KIND_PLAYBACK, playback);
    F::SetStreamFeed(F::KIND_DEVSYNC, devSync);
    g_feeds.clear();
}

TEST_F(PlayerTest, ZoomStepsPicturesClampAndReset)
{
    CBEX_RealStreamPlay p;
    p.Initial(0);
    p.Attach(100, handle, 0);
    const int port = p.GetPort();
    for (int z : {2, 4, 8, 16}) {
        EXPECT_TRUE(p.ZoomIn(2));
        EXPECT_EQ(p.GetZoomFactor(), z);
    }
    EXPECT_FALSE(p.ZoomIn(2));
    EXPECT_EQ(p.GetZoomFactor(), 16);
    EXPECT_EQ(Pictures(port), (std::vector<int>{0x200, 0x201, 0x202, 0x203}));
    // The window of 16 x over 704 x 576: 44 x 36 in the middle.
    auto region = zorvan_fake::CallsOf("ZORVAN_SetDisplayRegion").back().args;
    EXPECT_EQ(region, (std::vector<int64_t>{port, 0, 330, 270, 374, 306, 0, 1}));

    EXPECT_TRUE(p.ZoomReset());
    EXPECT_FALSE(p.IsZoomIn());
    EXPECT_EQ(Pictures(port).back(), -0x200);
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_SetDisplayRegion").back().args, (std::vector<int64_t>{port, 0, 0, 0, 0}))
        << "the whole picture again";
    EXPECT_FALSE(p.ZoomMove(5, 5)) << "no zoom, no move";

    // Pushed past an edge, the window snaps to it.
    ASSERT_TRUE(p.ZoomIn(2));
    EXPECT_TRUE(p.ZoomMove(-1000, 0));
    region = zorvan_fake::CallsOf("ZORVAN_SetDisplayRegion").back().args;
    EXPECT_EQ(region[2], 0);
    EXPECT_EQ(region[4], 704 / 2);
    EXPECT_TRUE(p.ZoomMove(5000, 0));
    region = zorvan_fake::CallsOf("ZORVAN_SetDisplayRegion").back().args;
    EXPECT_EQ(region[2], 704 - 704 / 2);
    EXPECT_EQ(region[4], 704);
    EXPECT_TRUE(p.ZoomMove(0, -5000));
    region = zorvan_fake::CallsOf("ZORVAN_SetDisplayRegion").back().args;
    EXPECT_EQ(region[3], 0);
    EXPECT_EQ(region[5], 576 / 2);

    // A window of no size gives no move (no division by its size).
    window->resize(0, 0);
    const size_t calls = zorvan_fake::CallsOf("ZORVAN_SetDisplayRegion").size();
    EXPECT_FALSE(p.ZoomMove(3, 3));
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_SetDisplayRegion").size(), calls);
    p.ZoomReset();

    // 3 x has no picture of its own.
    zorvan_fake::Reset();
    CBEX_RealStreamPlay q;
    q.Initial(0);
    EXPECT_TRUE(q.ZoomIn(3));
    EXPECT_EQ(q.GetZoomFactor(), 3);
    EXPECT_TRUE(Pictures(q.GetPort()).empty());
    q.Quit();
    p.Quit();
}

TEST_F(PlayerTest, ZoomBeyondSixteenIsRefusedAndKeepsTheFactor)
{
    struct Case
    {
        std::vector<int> before; // factors applied first
        int factor;
        bool ok;
        int zoom;
    };
    const std::vector<Case> cases = {
        {{2, 4}, 3, false, 8},       {{2, 4}, 2, true, 16}, {{}, 16, true, 16},      {{}, 17, false, 1},
        {{3}, 5, true, 15},          {{3}, 6, false, 3},    {{2}, 0x7FFFFFFF, false, 2}, {{4}, 0, false, 4},
    };
    for (const Case& c : cases) {
        CBEX_RealStreamPlay p;
        p.Initial(0);
        for (int f : c.before)
            ASSERT_TRUE(p.ZoomIn(f));
        EXPECT_EQ(p.ZoomIn(c.factor), c.ok) << c.factor;
        EXPECT_EQ(p.GetZoomFactor(), c.zoom) << c.factor;
        p.Quit();
    }
}

TEST_F(PlayerTest, LiveDemultiplexerFeedsOnlyTheAttachedStreams)
{
    struct Case
    {
        const char* what;
        uint32_t video, audio; // 0: none
        bool detach, closeAudio, quit;
        std::vector<int> fed; // tags of packets 1 (stream 100), 2 (200), 3 (300)
    };
    const Case cases[] = {
        {"video only", 100, 0, false, false, false, {1}},
        {"video and audio", 100, 200, false, false, false, {1, 2}},
        {"same stream carries both", 100, 100, false, false, false, {1}},
        {"detached: audio still passes", 100, 200, true, false, false, {2}},
        {"audio closed", 100, 200, false, true, false, {1}},
        {"detached and closed", 100, 200, true, true, false, {}},
        {"quit", 100, 200, false, false, true, {}},
    };
    for (const Case& c : cases) {
        zorvan_fake::Reset();
        auto p = std::make_unique<CBEX_RealStreamPlay>();
        p->Initial(0);
        auto other = std::make_unique<CBEX_RealStreamPlay>();
        other->Initial(0);
        other->Attach(300, handle, 0);
        ASSERT_EQ(livefeed::Observers(), 1) << "one registration for every live player";
        const int port = p->GetPort();
        p->Attach(c.video, handle, 0);
        if (c.audio) {
            ASSERT_TRUE(p->OpenAudio(c.audio));
        }
        if (c.detach) {
            EXPECT_EQ(p->Detach(), c.video);
        }
        if (c.closeAudio)
            p->CloseAudio();
        if (c.quit)
            p->Quit();
        for (uint32_t id : {100u, 200u, 300u}) {
            const auto packet = Packet(1, true, static_cast<uint8_t>(id / 100));
            livefeed::Deliver(id, packet.data(), packet.size());
        }
        livefeed::Deliver(100, nullptr, 0); // the end of a stream feeds nothing
        EXPECT_EQ(FedTags(port), c.fed) << c.what;
        EXPECT_EQ(FedTags(other->GetPort()), (std::vector<int>{3})) << c.what;
        if (!c.quit)
            p->Quit();
        other->Quit();
        EXPECT_EQ(livefeed::Observers(), 0) << "the last player takes the demultiplexer off";
    }
}

TEST_F(PlayerTest, APlayerDeletedWithoutQuitLeavesTheLiveRoad)
{
    CPlayerManager* m = Manager();
    int port = 0;
    ASSERT_TRUE(m->CreatePlayPort(0x102, 1, port, -1));
    m->Attach(port, handle, 100, 0);
    CPlayerManager::Release(); // deletes the player it still holds
    EXPECT_EQ(livefeed::Observers(), 0);
    const auto packet = Packet(1, true, 1);
    livefeed::Deliver(100, packet.data(), packet.size()); // reaches nobody
    EXPECT_EQ(CLiveStreamDemux::Instance().Joined(), 0u);
}

TEST_F(PlayerTest, NoPacketReachesAPlayerAfterItsQuitReturned)
{
    std::atomic<bool> stop{false};
    const auto packet = Packet(1, true, 9);
    std::thread network([&] {
        while (!stop) {
            for (uint32_t id = 100; id < 108; ++id)
                livefeed::Deliver(id, packet.data(), packet.size());
        }
    });
    std::vector<std::pair<int, size_t>> quitAt;
    for (int round = 0; round < 40; ++round) {
        auto p = std::make_unique<CBEX_RealStreamPlay>();
        p->Initial(0);
        const uint32_t id = 100 + round % 8;
        p->Attach(id, handle, 0);
        p->OpenAudio(id == 107 ? 100 : id + 1);
        if (round % 3 == 0)
            p->Detach();
        if (round % 4 == 0)
            p->CloseAudio();
        std::this_thread::yield();
        const int port = p->GetPort();
        p->Quit();
        quitAt.push_back({port, FedTags(port).size()});
        p.reset();
    }
    stop = true;
    network.join();
    for (const auto& q : quitAt)
        EXPECT_EQ(FedTags(q.first).size(), q.second) << "port " << q.first;
}

TEST_F(PlayerTest, LiveFramesReachObserversOverTheLibraryBytes)
{
    CBEX_RealStreamPlay p;
    p.Initial(0);
    p.Attach(100, handle, 0);
    ASSERT_TRUE(p.OpenAudio(200));
    FrameLog log;
    p.AddObserver(&log);
    const int port = p.GetPort();
    const char bytes[16] = {1, 2, 3};
    const FRAME_INFO info{704, 576, 1234567, ZORVAN_FOURCC_I420};
    EXPECT_TRUE(zorvan_fake::FireDisplay(port, FRAME_TYPE{bytes, 0, 5, 0}, info));
    EXPECT_TRUE(zorvan_fake::FireDisplay(port, FRAME_TYPE{nullptr, 16, 5, 0}, info));
    EXPECT_EQ(log.Count(), 0u) << "an empty frame reaches no observer";
    zorvan_fake::FireDisplay(port, FRAME_TYPE{bytes, 16, 6, 0}, info);
    zorvan_fake::FireDisplay(port, FRAME_TYPE{bytes, 8, 7, 1}, FRAME_INFO{0, 0, 99, 0});
    const std::vector<FrameLog::Seen> seen = log.Frames();
    ASSERT_EQ(seen.size(), 2u);
    const auto& v = seen[0];
    EXPECT_EQ(v.data, reinterpret_cast<const unsigned char*>(bytes)) << "no copy";
    EXPECT_EQ(v.length, 16);
    EXPECT_EQ(v.kind, 2u);
    EXPECT_EQ(v.stream, 100u);
    EXPECT_EQ(v.width, 704);
    EXPECT_EQ(v.height, 576);
    EXPECT_EQ(v.format, ZORVAN_FOURCC_I420);
    EXPECT_EQ(v.time, 1234567u);
    EXPECT_EQ(seen[1].kind, 3u);
    EXPECT_EQ(seen[1].stream, 200u);
    EXPECT_EQ(seen[1].time, 99u);
    p.DeleteObserver(&log);

    // The same text twice is shown twice.
    p.SetStateText("cam 1");
    p.SetStateText("cam 1");
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_ShowText").size(), 2u);
    p.Quit();
}

TEST_F(PlayerTest, AudioPictureOnlyWhenTheSoundOpened)
{
    CBEX_RealStreamPlay live;
    live.Initial(0);
    CBEX_FileStream_Intelligent recorded;
    recorded.Initial(-1);
    zorvan_fake::FailPlaySound(true);
    EXPECT_FALSE(live.OpenAudio(200));
    EXPECT_FALSE(recorded.OpenAudio(300));
    EXPECT_TRUE(Pictures(live.GetPort()).empty());
    EXPECT_TRUE(Pictures(recorded.GetPort()).empty());
    EXPECT_EQ(live.GetAudioStreamID(), 0u);
    EXPECT_EQ(recorded.GetAudioStreamID(), 0u);
    live.CloseAudio();
    EXPECT_TRUE(zorvan_fake::CallsOf("ZORVAN_StopSound").empty()) << "nothing to close";
    zorvan_fake::FailPlaySound(false);
    EXPECT_TRUE(live.OpenAudio(200));
    EXPECT_EQ(Pictures(live.GetPort()), (std::vector<int>{0x100}));
    EXPECT_EQ(live.GetAudioStreamID(), 200u);
    live.CloseAudio();
    EXPECT_EQ(Pictures(live.GetPort()), (std::vector<int>{0x100, -0x100}));
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_StopSound").size(), 1u);
    live.Quit();
    recorded.Quit();
}

TEST_F(PlayerTest, MotionGridRectanglesAndTheRecordsThatDrawNothing)
{
    CBEX_RealStreamPlay p;
    p.Initial(0);
    p.Attach(100, handle, 0);
    const int port = p.GetPort();
    auto draws = [&] {
        zorvan_fake::Reset();
        std::vector<std::vector<int64_t>> out;
        EXPECT_TRUE(p.DrawMotion(nullptr));
        for (const auto& c : zorvan_fake::CallsOf("ZORVAN_DrawRect"))
            out.push_back(c.args);
        return out;
    };
    EXPECT_TRUE(draws().empty()) << "no record";
    EXPECT_TRUE(zorvan_fake::Calls().empty());

    MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO r{};
    r.columns = 2;
    r.rows = 2;
    r.area[0] = 3;
    r.area[1] = 3;
    p.SetMotionAreaInfo(r);
    EXPECT_EQ(draws(), (std::vector<std::vector<int64_t>>{
                           {1, 100, 50, 51}, {51, 100, 100, 51}, {1, 50, 50, 1}, {51, 50, 100, 1}}));
    const auto names = zorvan_fake::Names();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_SetLineWidth")[0].args, (std::vector<int64_t>{1}));
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_SetColor")[0].args, (std::vector<int64_t>{0, 255, 0}));

    // Only the marked cells of a wider grid: 33 columns take two words a row.
    r = {};
    r.columns = 33;
    r.rows = 1;
    r.area[0] = 0;
    r.area[1] = 1; // column 32
    p.SetMotionAreaInfo(r);
    const auto wide = draws();
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0][2], 100) << "the last column ends at the right edge";

    struct Nothing
    {
        const char* what;
        uint32_t columns, rows;
    };
    const Nothing nothing[] = {
        {"no rows", 4, 0}, {"no columns", 0, 4}, {"more words than the record holds", 33, 65},
        {"columns beyond the record", 4097, 1}, {"huge counts", 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Nothing& n : nothing) {
        r = {};
        r.columns = n.columns;
        r.rows = n.rows;
        std::fill(std::begin(r.area), std::end(r.area), 0xFFFFFFFFu);
        p.SetMotionAreaInfo(r);
        EXPECT_TRUE(draws().empty()) << n.what;
    }
    r = {};
    r.columns = 32;
    r.rows = 128; // exactly the 128 words
    std::fill(std::begin(r.area), std::end(r.area), 1u);
    p.SetMotionAreaInfo(r);
    window->resize(200, 300);
    EXPECT_EQ(draws().size(), 128u);
    window->resize(1, 300);
    EXPECT_TRUE(draws().empty()) << "a window under 2 pixels";

    // The callback draws under the state lock through the same path.
    window->resize(101, 101);
    zorvan_fake::Reset();
    p.Detach();
    EXPECT_FALSE(p.DrawMotion(nullptr)) << "no window";
    (void)port;
    p.Quit();
}

TEST_F(PlayerTest, PlaybackSpeedPauseAndTheirPictures)
{
    CBEX_FileStream_Intelligent p;
    p.Initial(-1);
    const int port = p.GetPort();
    EXPECT_EQ(p.GetItemData(), 0xFFFFFFFFu);
    struct Step
    {
        uint32_t code;
        int speed;
        int picture; // shown, or negative for hidden
    };
    const Step steps[] = {
        {4, 2, 0x305},   {4, 4, 0x306},   {4, 8, 0x307},   {4, 16, 0x308},  {4, 32, 0x309},  {4, 64, -0x300},
        {5, 32, 0x309},  {5, 16, 0x308},  {5, 8, 0x307},   {5, 4, 0x306},   {5, 2, 0x305},   {5, 1, -0x300},
        {5, -2, 0x304},  {5, -4, 0x303},  {5, -8, 0x302},  {5, -16, 0x301}, {5, -32, 0x300}, {5, -64, -0x300},
        {4, -32, 0x300}, {4, -16, 0x301}, {4, -8, 0x302},  {4, -4, 0x303},  {4, -2, 0x304},  {4, 1, -0x300},
    };
    for (const Step& s : steps) {
        zorvan_fake::Reset();
        EXPECT_TRUE(p.PlaybackControl(0, s.code, 0, nullptr));
        EXPECT_EQ(p.GetPlayRate(), s.speed);
        EXPECT_EQ(Pictures(port), (std::vector<int>{s.picture})) << s.speed;
        EXPECT_EQ(CountOf(s.code == 4 ? "ZORVAN_Fast" : "ZORVAN_Slow", port), 1);
    }
    EXPECT_EQ(p.GetPlayState(), 516);
    p.PlaybackControl(0, 3, 0, nullptr);
    EXPECT_EQ(p.GetPlayState(), 519) << "pause on a player that never played";
    p.PlaybackControl(0, 3, 0, nullptr);
    EXPECT_EQ(p.GetPlayState(), 518);
    p.PlaybackControl(0, 3, 0, nullptr);
    EXPECT_EQ(p.GetPlayState(), 519);
    EXPECT_EQ(CountOf("ZORVAN_Pause", port), 3);

    // In a group, the group is paced as a whole: no call on the member's own port.
    zorvan_fake::Reset();
    CBEX_FileStream_DevSync member;
    member.Initial(7);
    member.Attach(100, 5, handle, 0);
    member.PlaybackControl(0, 1, 0, nullptr);
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_OpenSyncStartStream")[0].args, (std::vector<int64_t>{member.GetPort(), 0, 7}));
    for (uint32_t code : {3u, 4u, 5u, 5u})
        member.PlaybackControl(0, code, 0, nullptr);
    EXPECT_TRUE(zorvan_fake::CallsOf("ZORVAN_Pause").empty());
    EXPECT_TRUE(zorvan_fake::CallsOf("ZORVAN_Fast").empty());
    EXPECT_TRUE(zorvan_fake::CallsOf("ZORVAN_Slow").empty());
    EXPECT_EQ(member.GetPlayState(), 519);
    EXPECT_EQ(member.GetPlayRate(), -2);
    EXPECT_EQ(Pictures(member.GetPort()), (std::vector<int>{0x305, -0x300, 0x304}));
    EXPECT_TRUE(member.Resize(320, 240));
    EXPECT_FALSE(p.Resize(320, 240)) << "the playback player does not resize";
    member.Quit();
    EXPECT_EQ(member.GetGroup(), -1);

    // Stop quits: its port is gone, a later play finds none.
    p.PlaybackControl(0, 2, 0, nullptr);
    EXPECT_EQ(p.GetPort(), -1);
    EXPECT_EQ(p.GetPlayState(), 517);
}

TEST_F(PlayerTest, PlaybackQueueChannelFilterAndBound)
{
    CBEX_FileStream_Intelligent p;
    p.Initial(-1);
    ASSERT_TRUE(p.Attach(100, 5, handle, 0));
    EXPECT_FALSE(p.Attach(0, 5, handle, 0));
    EXPECT_FALSE(p.Attach(100, 5, nullptr, 0));
    const int port = p.GetPort();
    auto send = [&](uint32_t stream, uint32_t channel, uint8_t tag, bool key = false, int payload = 32) {
        const auto packet = Packet(channel, key, tag, payload);
        p.StreamCapture(stream, packet.data(), packet.size(), 0);
    };
    send(100, 5, 1);
    send(999, 5, 2); // another stream
    send(100, 6, 3); // another channel
    EXPECT_EQ(FedTags(port), (std::vector<int>{1}));

    zorvan_fake::RefuseInputData(3);
    send(100, 5, 4); // refused: queued
    send(100, 6, 5); // other channel, dropped even with packets pending
    send(100, 5, 6); // 4 refused again: 6 queued behind it
    EXPECT_EQ(p.PendingCount(), 2u);
    send(100, 5, 7); // 4 refused a third time; 7 queued
    send(100, 5, 8); // the queue drains first, in order
    EXPECT_EQ(FedTags(port), (std::vector<int>{1, 4, 4, 4, 4, 6, 7, 8}));
    EXPECT_EQ(p.PendingCount(), 0u);

    // Beyond the bound a packet is dropped, and nothing is fed up to the next key frame.
    zorvan_fake::Reset();
    const int big = 1024 * 1024;
    zorvan_fake::RefuseInputData(1000);
    for (int i = 0; i < 40; ++i)
        send(100, 5, static_cast<uint8_t>(i), false, big);
    EXPECT_LE(p.PendingBytes(), CBEX_FileStreamBase::kPendingLimit);
    const size_t kept = p.PendingCount();
    EXPECT_LT(kept, 40u);
    EXPECT_GT(p.DroppedPackets(), 0u);
    zorvan_fake::RefuseInputData(0);
    zorvan_fake::Reset();
    send(100, 5, 200); // not a key frame: dropped while waiting
    EXPECT_TRUE(FedTags(port).empty());
    EXPECT_EQ(p.PendingCount(), kept);
    send(100, 5, 201, true);
    const auto fed = FedTags(port);
    ASSERT_EQ(fed.size(), kept + 1);
    EXPECT_EQ(fed.front(), 0) << "the kept packets first, oldest first";
    EXPECT_EQ(fed.back(), 201);
    p.Quit();
}

TEST_F(PlayerTest, FrameIndexReportsOnBothSignals)
{
    std::vector<std::pair<uint32_t, int>> intelligent, devsync;
    QObject::connect(IntelligentPlaybackSignal::Instance(), &IntelligentPlaybackSignal::sig_RefreshPlay,
                     [&](tuint32 s, tint32 i) { intelligent.push_back({s, i}); });
    QObject::connect(DevSyncPlaybackSignal::Instance(), &DevSyncPlaybackSignal::sig_RefreshPlay,
                     [&](tuint32 s, tint32 i) { devsync.push_back({s, i}); });
    CBEX_FileStream_Intelligent p;
    p.Initial(-1);
    p.Attach(100, 5, handle, 0);
    p.PlaybackControl(0, 1, 0, nullptr);
    FrameLog frames;
    p.AddObserver(&frames);
    const char bytes[8] = {};
    auto fire = [&](CSinglePlay& player, uint32_t index, int length = 8) {
        zorvan_fake::FireDisplay(player.GetPort(), FRAME_TYPE{bytes, length, index, 0}, FRAME_INFO{4, 4, 0, 0});
    };
    for (uint32_t i = 10; i <= 17; ++i)
        fire(p, i);
    fire(p, 18);
    fire(p, 18);
    fire(p, 3);
    fire(p, 4, 0); // an empty frame still counts for the pacing
    EXPECT_EQ(intelligent, (std::vector<std::pair<uint32_t, int>>{{100, 10}, {100, 18}, {100, 18}, {100, 3}}));
    EXPECT_EQ(frames.Count(), 11u);
    intelligent.clear();
    p.PlaybackControl(0, 4, 0, nullptr);
    p.PlaybackControl(0, 4, 0, nullptr); // speed 4: every frame
    fire(p, 5);
    fire(p, 6);
    EXPECT_EQ(intelligent, (std::vector<std::pair<uint32_t, int>>{{100, 5}, {100, 6}}));
    EXPECT_TRUE(devsync.empty());

    CBEX_FileStream_DevSync d;
    d.Initial(-1);
    d.Attach(300, 5, handle, 0);
    d.PlaybackControl(0, 1, 0, nullptr);
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_OpenStream").back().args[0], d.GetPort());
    fire(d, 40);
    EXPECT_EQ(devsync, (std::vector<std::pair<uint32_t, int>>{{300, 40}}));
    p.DeleteObserver(&frames);
    p.Quit();
    d.Quit();
}

TEST_F(PlayerTest, EndOfRecordingReachesTheManagersObserversOnTheGuiThread)
{
    CPlayerManager* m = Manager();
    EventLog events;
    m->AddObserver(&events);
    int a = 0, b = 0;
    ASSERT_TRUE(m->CreatePlayPort(0x102, 2, a, -1));
    ASSERT_TRUE(m->CreatePlayPort(0x102, 3, b, -1));
    m->SetItemData(a, 4);
    m->Attach(a, handle, 100, 5, 0);
    m->Attach(b, handle, 200, 5, 0);
    auto* pa = static_cast<CBEX_FileStreamBase*>(m->PlayerOf(a));
    auto* pb = static_cast<CBEX_FileStreamBase*>(m->PlayerOf(b));
    std::thread stream([&] {
        pa->StreamCapture(100, nullptr, 0, 0);
        pb->StreamCapture(200, nullptr, 0, 0);
        pb->StreamCapture(999, nullptr, 0, 0); // not its stream
    });
    stream.join();
    EXPECT_TRUE(events.events.empty()) << "sent on the GUI thread, not the stream thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(events.events, (std::vector<Words>{{0x308, 0xD01, 4, 100, 0}, {0x308, 0xD02, -1, 200, 0}}));
    EXPECT_EQ(events.onGui, (std::vector<bool>{true, true}));
    m->DeleteObserver(&events);
    m->DestoryPort(a, false);
    m->DestoryPort(b, false);
}

TEST_F(PlayerTest, PicturesAreCopiedForTheFrameCallbackOnlyWhileObserved)
{
    CPlayerManager* m = Manager();
    // The library's last word on the pixels of the port: 1, 0, or -1 when not told.
    const auto pixels = [] {
        const auto calls = zorvan_fake::CallsOf("ZORVAN_SetDisplayPixels");
        return calls.empty() ? int64_t(-1) : calls.back().args[1];
    };
    struct Kind
    {
        const char* what;
        int deviceType;
        unsigned int kind;
        bool recorded; // attached with a channel, started by Play
    };
    for (const Kind& k : {Kind{"live", 0x102, 1, false}, Kind{"playback", 0x103, 2, true}}) {
        zorvan_fake::Reset();
        int port = 0;
        ASSERT_TRUE(m->CreatePlayPort(k.deviceType, k.kind, port, -1)) << k.what;
        if (k.recorded) {
            m->Attach(port, handle, 100, 5, 0);
            m->Play(port);
        } else {
            m->Attach(port, handle, 100, 0);
        }
        EXPECT_EQ(pixels(), 0) << k.what << ": nobody watches its frames";
        FrameLog a, b;
        ASSERT_TRUE(m->AddObserver(port, &a));
        EXPECT_EQ(pixels(), 1) << k.what;
        m->AddObserver(port, &b);
        m->DeleteObserver(port, &a);
        EXPECT_EQ(pixels(), 1) << k.what << ": one observer left";
        m->DeleteObserver(port, &b);
        EXPECT_EQ(pixels(), 0) << k.what;
        m->DestoryPort(port, false);
    }
}

TEST_F(PlayerTest, ManagerPortsEventsAndSound)
{
    CPlayerManager* m = Manager();
    EventLog events;
    m->AddObserver(&events);
    int p1 = 0, p2 = 0, p3 = 0, none = 0;
    ASSERT_TRUE(m->CreatePlayPort(0x102, 1, p1, -1));
    EXPECT_EQ(p1, 889);
    m->DestoryPort(p1, false);
    EXPECT_FALSE(m->CreatePlayPort(0x105, 1, none, -1));
    EXPECT_FALSE(m->CreatePlayPort(0x102, 9, none, -1));
    ASSERT_TRUE(m->CreatePlayPort(0x102, 1, p2, -1));
    EXPECT_EQ(p2, 890) << "never reused, nothing used by a refused type";
    ASSERT_TRUE(m->CreatePlayPort(0x103, 2, p3, -1));

    m->SetItemData(p2, 77);
    EXPECT_EQ(m->GetItemData(p2), 77u);
    EXPECT_EQ(m->GetItemData(5), 0u);
    EXPECT_EQ(m->GetPlayState(5), 1);
    EXPECT_EQ(m->GetPlayRate(5), 1);
    EXPECT_FALSE(m->Pause(5));
    EXPECT_EQ(m->Detach(5), 0u);

    events.events.clear();
    EXPECT_TRUE(m->Play(p2));
    EXPECT_TRUE(m->Stop(p2));
    EXPECT_TRUE(m->Pause(p2)); // state 517: new state 0
    EXPECT_TRUE(m->Play(p3));
    EXPECT_TRUE(m->Pause(p3));
    EXPECT_TRUE(m->Pause(p3));
    EXPECT_TRUE(m->Fast(p3));
    EXPECT_TRUE(m->Slow(p3));
    EXPECT_TRUE(m->Slow(p3));
    EXPECT_EQ(events.events, (std::vector<Words>{
                                 {0x203, 518, 516, 890, 77},
                                 {0x203, 517, 518, 890, 0},
                                 {0x203, 0, 517, 890, 77},
                                 {0x203, 518, 516, 891, -1},
                                 {0x203, 519, 518, 891, -1},
                                 {0x203, 518, 519, 891, -1},
                                 {0x201, 2, 1, 891, -1},
                                 {0x201, 1, 2, 891, -1},
                                 {0x201, -2, 1, 891, -1},
                             }));

    // One sound port at a time; an unknown port silences the current one.
    EXPECT_TRUE(m->PlayAudio(p2, 300));
    EXPECT_EQ(m->GetCurAudioPort(), p2);
    EXPECT_EQ(m->GetAudioStreamID(p2), 300u);
    EXPECT_TRUE(m->PlayAudio(p2, 301)) << "reopened";
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_StopSound").size(), 1u);
    EXPECT_FALSE(m->PlayAudio(12345, 1));
    EXPECT_EQ(m->GetCurAudioPort(), -1);
    EXPECT_EQ(m->GetAudioStreamID(p2), 0u);
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_StopSound").size(), 2u);

    m->DeleteObserver(&events);
    m->DestoryPort(p2, false);
    m->DestoryPort(p3, false);
    EXPECT_EQ(m->PlayerOf(p2), nullptr);
}

TEST_F(PlayerTest, ManagerGroups)
{
    CPlayerManager* m = Manager();
    EventLog events;
    m->AddObserver(&events);
    const int g = m->CreateSynPlayPort(42);
    EXPECT_EQ(m->CreateSynPlayPort(42), g);
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_CreateSyncStartPlay").size(), 1u);
    int a = 0, b = 0;
    ASSERT_TRUE(m->CreatePlayPort(0x102, 3, a, g));
    ASSERT_TRUE(m->CreatePlayPort(0x102, 3, b, g));
    EXPECT_EQ(m->GetSynPortByPlayPort(b), g);
    EXPECT_EQ(m->GetSynPortByPlayPort(9999), -1);
    m->SetItemData(a, 1);
    m->SetItemData(b, 2);
    m->Play(b);
    EXPECT_EQ(m->GetPlayState(g), 516) << "the lowest-numbered member";
    events.events.clear();
    zorvan_fake::Reset();
    EXPECT_TRUE(m->Pause(g));
    EXPECT_EQ(zorvan_fake::Names(), (std::vector<std::string>{"ZORVAN_Pause"}));
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_Pause")[0].args[0], g);
    EXPECT_EQ(events.events, (std::vector<Words>{{0x203, 0, 516, a, 1}, {0x203, 519, 518, b, 2}}));
    EXPECT_TRUE(m->Fast(g));
    EXPECT_EQ(m->GetPlayRate(g), 2);

    zorvan_fake::Reset();
    m->DestoryPort(a, true);
    EXPECT_TRUE(zorvan_fake::CallsOf("ZORVAN_DestroySyncStartPlay").empty()) << "b is still in the group";
    m->DestoryPort(b, true);
    const auto names = zorvan_fake::Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "ZORVAN_DestroySyncStartPlay") << "after the player";
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_DestroySyncStartPlay")[0].args[0], g);
    m->CreateSynPlayPort(42);
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_CreateSyncStartPlay").size(), 1u) << "a new group for the key";

    // Synchronous playback groups.
    int sg = 0;
    ASSERT_TRUE(m->CreateSyncPlayback(sg));
    int c = 0;
    ASSERT_TRUE(m->CreatePlayPort(0x102, 2, c, -1));
    m->AttachSyncPort(sg, c, handle, 100, 0);
    zorvan_fake::Reset();
    events.events.clear();
    EXPECT_TRUE(m->SyncStop(sg));
    EXPECT_TRUE(zorvan_fake::CallsOf("ZORVAN_Pause").empty()) << "not playing: no library call";
    EXPECT_TRUE(m->SyncPlay(sg));
    EXPECT_EQ(CountOf("ZORVAN_Pause", sg), 1);
    EXPECT_TRUE(m->SyncFast(sg));
    EXPECT_TRUE(m->SyncFast(sg));
    EXPECT_EQ(m->GetSyncPlayRate(sg), 2);
    EXPECT_EQ(m->GetSyncPlayState(sg), 518);
    EXPECT_EQ(m->GetSyncPlayState(sg + 100), 0);
    EXPECT_FALSE(m->SyncPlay(sg + 100));
    EXPECT_EQ(events.events.front(), (Words{0x203, 517, 516, sg, 0}));
    EXPECT_EQ(m->DetachSyncPort(sg, c), 0u) << "the playback player was never attached by stream";
    m->DestorySyncPlayback(sg);
    EXPECT_EQ(CountOf("ZORVAN_DestroySyncPlay", sg), 1);
    m->DeleteObserver(&events);
    m->DestoryPort(c, false);
}

