// Recorded-mode pacing on a test clock: frame times, rate, pause, stepping, sync-start groups.
#include <gtest/gtest.h>

#include "tests/platform/zorvan/ZorvanTestUtil.h"

using namespace zt;

namespace {

constexpr int64_t kMsNs = 1000000;

class ZorvanPacingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zorvan_testing::SetClock(&clock);
        zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
        ASSERT_TRUE(ZORVAN_Initial());
    }
    void TearDown() override
    {
        ZORVAN_Quit();
        zorvan_testing::SetClock(nullptr);
    }

    int Recorded(FrameLog& log, int group = -1)
    {
        int port = 0;
        EXPECT_TRUE(ZORVAN_CreatePort(port));
        ZORVAN_SetStreamOpenMode(port, ZORVAN_MODE_RECORDED);
        ZORVAN_SetDisplayCBFun(port, &FrameLog::Callback, &log);
        if (group >= 0)
            EXPECT_TRUE(ZORVAN_OpenSyncStartStream(port, 0, group));
        else
            EXPECT_TRUE(ZORVAN_OpenStream(port, 0));
        return port;
    }
    // Advances the test clock and lets the port threads see it. The ports named first have
    // their decoded frames ready, so that a slow decoder does not count as a starved member.
    void Advance(int64_t ms, std::initializer_list<int> settle = {})
    {
        for (int port : settle)
            WaitFor([&] {
                const auto c = Counters(port);
                return c.decoded >= std::min<uint64_t>(c.taken, c.presented + 3);
            });
        clock.Advance(ms * kMsNs);
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    // The next frame shows exactly when the clock has moved on by ms, not a millisecond before.
    void ExpectNextAfter(FrameLog& log, int64_t ms)
    {
        const size_t n = log.Count();
        Advance(ms - 1);
        EXPECT_TRUE(Holds(log, n)) << "shown early";
        Advance(1);
        EXPECT_TRUE(WaitFor([&] { return log.Count() == n + 1; })) << "not shown at its time";
    }
    // The count holds for a while.
    static bool Holds(FrameLog& log, size_t n)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        return log.Count() == n;
    }

    zorvan_testing::ManualClock clock;
};

std::vector<clippack::Packet> WithTimes(std::vector<clippack::Packet> packets,
                                        const std::vector<uint64_t>& times)
{
    for (size_t i = 0; i < packets.size() && i < times.size(); ++i) {
        packets[i].fields.time = times[i];
        std::vector<uint8_t> payload(packets[i].bytes.begin() + 60, packets[i].bytes.end());
        packets[i].bytes = clippack::BuildPacket(packets[i].fields, payload.data(), payload.size());
    }
    packets.resize(std::min(packets.size(), times.size()));
    return packets;
}

} // namespace

TEST_F(ZorvanPacingTest, FramesShowWhenTheClockReachesTheirTimeAtTheRate)
{
    FrameLog log;
    const int port = Recorded(log);
    FeedAll(port, VideoOnly("h264_small.mkv")); // 25 frames per second
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 1; })) << "the first frame shows at once";
    EXPECT_TRUE(Holds(log, 1));
    ExpectNextAfter(log, 40);

    ASSERT_TRUE(ZORVAN_Fast(port)); // twice as fast: 20 ms per frame
    Advance(20);
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 3; }));
    EXPECT_TRUE(Holds(log, 3));

    ASSERT_TRUE(ZORVAN_Slow(port));
    ASSERT_TRUE(ZORVAN_Slow(port)); // half speed: 80 ms per frame
    ExpectNextAfter(log, 80);
}

TEST_F(ZorvanPacingTest, RateStepsCountWithoutBoundAndPacingClampsThem)
{
    FrameLog log;
    const int port = Recorded(log);
    for (int i = 0; i < 8; ++i)
        ZORVAN_Fast(port); // 256 counted, 64 applied
    FeedAll(port, VideoOnly("h264_small.mkv"));
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 1; }));
    Advance(1); // 64 ms of the recording: the frame at 40 ms is due, the one at 80 ms not
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 2; }));
    EXPECT_TRUE(Holds(log, 2));
    // Eight steps back return to normal speed, as the players count them: 16 ms to the next.
    for (int i = 0; i < 8; ++i)
        ZORVAN_Slow(port);
    ExpectNextAfter(log, 16);
}

TEST_F(ZorvanPacingTest, JumpsAndStepsBackRebaseTheClock)
{
    FrameLog log;
    const int port = Recorded(log);
    const uint64_t t0 = 133000000000000000ull;
    const uint64_t s = 10000000; // one second
    // A gap of an hour, then a step back: neither freezes the picture.
    FeedAll(port, WithTimes(VideoOnly("h264_small.mkv"),
                            {t0, t0 + s / 25, t0 + 3600 * s, t0 + 3600 * s + s / 25, t0 + 10 * s}));
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 1; }));
    Advance(40);
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 3; })) << "the jump shows at once";
    Advance(40);
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 5; })) << "so does the step back";
}

TEST_F(ZorvanPacingTest, FramesWithoutTimeArePacedAt25PerSecond)
{
    FrameLog log;
    const int port = Recorded(log);
    FeedAll(port, WithTimes(VideoOnly("h264_small.mkv"), std::vector<uint64_t>(6, 0)));
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 1; }));
    ExpectNextAfter(log, 40);
}

TEST_F(ZorvanPacingTest, PausedPortFillsItsQueuesThenRefusesAndStepsOneFrame)
{
    FrameLog log;
    const int port = Recorded(log);
    EXPECT_FALSE(ZORVAN_OneByOneForward(port)) << "a running port is not stepped";
    ASSERT_TRUE(ZORVAN_Pause(port));
    std::vector<clippack::Packet> all;
    for (uint32_t first : {1u, 51u, 101u, 151u}) {
        const auto more = VideoOnly("h264_small.mkv", first);
        all.insert(all.end(), more.begin(), more.end());
    }
    size_t taken = 0;
    for (int round = 0; round < 2; ++round) {
        while (taken < all.size() && Feed(port, all[taken]))
            ++taken;
        ASSERT_TRUE(WaitFor([&] { return Counters(port).decoded == 3; }));
    }
    EXPECT_EQ(taken, 128u + 3) << "three decoded frames, then the input queue";
    Advance(1000);
    EXPECT_TRUE(Holds(log, 0)) << "a paused port shows nothing";

    ASSERT_TRUE(ZORVAN_OneByOneForward(port));
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 1; }));
    Advance(1000);
    EXPECT_TRUE(Holds(log, 1)) << "and stays paused";
    EXPECT_EQ(log.Video()[0].index, 1u);

    ASSERT_TRUE(ZORVAN_Pause(port)); // resumes
    ASSERT_TRUE(WaitFor([&] { return log.Count() == 2; }));
    EXPECT_TRUE(Feed(port, all[taken])) << "room again";
}

// Two recorded ports in one sync-start group.
class ZorvanGroupTest : public ZorvanPacingTest {
protected:
    void SetUp() override
    {
        ZorvanPacingTest::SetUp();
        ASSERT_TRUE(ZORVAN_CreateSyncStartPlay(group));
        pa = Recorded(a, group);
        pb = Recorded(b, group);
    }
    int group = 0;
    FrameLog a, b;
    int pa = 0, pb = 0;
};

TEST_F(ZorvanGroupTest, SyncStartGroupWaitsForItsMembersThenRunsOneClock)
{
    const auto clip = VideoOnly("h264_small.mkv");
    FeedAll(pa, clip);
    // b has no frame yet: the clock starts 1 s after a's first frame (once a decoded it).
    ASSERT_TRUE(WaitFor([&] { return Counters(pa).decoded >= 2; }));
    EXPECT_TRUE(Holds(a, 0));
    Advance(999, {pa});
    EXPECT_TRUE(Holds(a, 0));
    Advance(1, {pa});
    ASSERT_TRUE(WaitFor([&] { return a.Count() == 1; }));
    // A starved member does not stop the others.
    Advance(40, {pa});
    ASSERT_TRUE(WaitFor([&] { return a.Count() == 2; }));

    // b joins late with the same times: its early frames are late and show at once, then both
    // show frames of equal time together.
    FeedAll(pb, clip);
    ASSERT_TRUE(WaitFor([&] { return b.Count() >= 2; }));
    Advance(40, {pa, pb});
    ASSERT_TRUE(WaitFor([&] { return a.Count() == 3 && b.Count() == 3; }));
    EXPECT_EQ(a.Video()[2].time, b.Video()[2].time);

    // Pause on the group holds both; stepping a member steps only that one.
    ASSERT_TRUE(ZORVAN_Pause(group));
    Advance(200);
    EXPECT_TRUE(Holds(a, 3));
    EXPECT_EQ(b.Count(), 3u);
    ASSERT_TRUE(ZORVAN_OneByOneForward(pb));
    ASSERT_TRUE(WaitFor([&] { return b.Count() == 4; }));
    EXPECT_EQ(a.Count(), 3u);

    // After the group is destroyed each member runs on its own clock.
    ASSERT_TRUE(ZORVAN_Pause(group));
    const size_t before = b.Count(); // b may show its next frame as soon as the group goes
    ASSERT_TRUE(ZORVAN_DestroySyncStartPlay(group));
    EXPECT_FALSE(ZORVAN_Pause(group));
    ASSERT_TRUE(ZORVAN_Pause(pa));
    ASSERT_TRUE(WaitFor([&] { return b.Count() > before; })) << "b starts its own clock";
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // frames of a and b in flight
    const size_t aNow = a.Count();
    const size_t bNow = b.Count();
    Advance(200, {pb});
    EXPECT_TRUE(WaitFor([&] { return b.Count() >= bNow + 5; }));
    EXPECT_TRUE(Holds(a, aNow)) << "pausing a no longer pauses b, and b no longer a";
}

TEST_F(ZorvanGroupTest, FastAndSlowOnTheGroupPaceBothMembers)
{
    const auto clip = VideoOnly("h264_small.mkv");
    FeedAll(pa, clip);
    FeedAll(pb, clip);
    ASSERT_TRUE(WaitFor([&] { return a.Count() == 1 && b.Count() == 1; })) << "both had a first frame";
    ASSERT_TRUE(ZORVAN_Fast(pa) && ZORVAN_Slow(pa)) << "a member's own rate is not the group's";
    ASSERT_TRUE(ZORVAN_Fast(group)); // 20 ms per frame for both
    Advance(19, {pa, pb});
    EXPECT_TRUE(Holds(a, 1));
    Advance(1, {pa, pb});
    ASSERT_TRUE(WaitFor([&] { return a.Count() == 2 && b.Count() == 2; }));
    ASSERT_TRUE(ZORVAN_Slow(group));
    ASSERT_TRUE(ZORVAN_Slow(group)); // 80 ms per frame for both
    Advance(79, {pa, pb});
    EXPECT_TRUE(Holds(a, 2));
    EXPECT_EQ(b.Count(), 2u);
    Advance(1, {pa, pb});
    ASSERT_TRUE(WaitFor([&] { return a.Count() == 3 && b.Count() == 3; }));
    EXPECT_EQ(a.Video()[2].time, b.Video()[2].time);
}

TEST_F(ZorvanGroupTest, DestroyedMemberLeavesItsGroup)
{
    ASSERT_TRUE(ZORVAN_DestroyPort(pb));
    FeedAll(pa, VideoOnly("h264_small.mkv"));
    ASSERT_TRUE(WaitFor([&] { return a.Count() == 1; })) << "no 1-s wait for a member that left";
}

TEST_F(ZorvanPacingTest, SyncPlayGroupsKeepOnlyTheirOwnState)
{
    int group = 0;
    ASSERT_TRUE(ZORVAN_CreateSyncPlay(group));
    EXPECT_TRUE(ZORVAN_Pause(group));
    EXPECT_TRUE(ZORVAN_Fast(group));
    EXPECT_TRUE(ZORVAN_Slow(group));
    EXPECT_FALSE(ZORVAN_OneByOneForward(group)) << "a group is no port";
    EXPECT_TRUE(ZORVAN_DestroySyncPlay(group));
    EXPECT_FALSE(ZORVAN_Pause(group));
}

TEST_F(ZorvanGroupTest, SyncStartClockHoldsWhileEveryMemberStarves)
{
    const auto clip = VideoOnly("h264_small.mkv");
    const std::vector<clippack::Packet> first(clip.begin(), clip.begin() + 5), rest(clip.begin() + 5, clip.end());
    FeedAll(pa, first);
    FeedAll(pb, first);
    ASSERT_TRUE(WaitFor([&] { return a.Count() == 1 && b.Count() == 1; })) << "both had a first frame";
    for (int i = 0; i < 4; ++i)
        Advance(40, {pa, pb});
    ASSERT_TRUE(WaitFor([&] { return a.Count() == 5 && b.Count() == 5; }));
    Advance(10000); // both starve: the clock holds
    FeedAll(pa, rest);
    FeedAll(pb, rest);
    ASSERT_TRUE(WaitFor([&] { return Counters(pa).decoded >= 7 && Counters(pb).decoded >= 7; }));
    EXPECT_TRUE(Holds(a, 5)) << "no burst of late frames after the stall";
    Advance(40, {pa, pb}); // the clock goes on from where it stopped
    ASSERT_TRUE(WaitFor([&] { return a.Count() == 6 && b.Count() == 6; }));
    EXPECT_TRUE(Holds(a, 6));
}
