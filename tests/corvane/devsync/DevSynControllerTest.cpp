// The device-synchronous controller with a recording player manager, the real stream control over
// a recording libquillet and a real display window manager offscreen: the shared-stream rebuilds,
// their failures, the clock, the speed ladder, sound and the queries.
#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/devsync/FakeSynPlayers.h"
#include "tests/corvane/playback/FakePlaybackQuillet.h"
#include "tests/corvane/playback/PlaybackNodes.h"
#include "tests/corvane/playback/RecordingPlaybackLog.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {
using Event = MV_INTERACTION_DEF::event_notify_param;
using It = CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator;

// Recorders that send several channels in one stream, two IP cameras (a stream each, a start group
// each) and a recorder of another family (a stream per channel, no start group).
constexpr unsigned kA = 7200, kB = 7300, kCam1 = 7400, kCam2 = 7500, kGone = 7600, kOther = 7700;
// A channel's node ID is its device's ID plus its number counted from one, so A3 is 7200 + 3 =
// 7203. The test of the deleted channel computes its IDs in the same way.
constexpr unsigned A1 = 7201, A2 = 7202, A3 = 7203, B1 = 7301, C1 = 7401, C2 = 7501, D1 = 7701, D2 = 7702;
// 2026-03-10 10:00:00 in Berlin.
const unsigned long long T = 1773133200ull;

// Keeps words 0 and 2 of a notification: the event code, and the search ID or window number it
// concerns. One instance listens to the controller and another to the stream control, so a test
// can tell which of them spoke.
class Events : public CObserver<Event>
{
public:
    void Update(Event e, CObservable<Event>*) override { codes.push_back({e.words[0], e.words[2]}); }
    long Count(unsigned long long code) const
    {
        return std::count_if(codes.begin(), codes.end(), [&](const auto& c) { return c.first == code; });
    }
    std::vector<std::pair<unsigned long long, unsigned long long>> codes;
};

// The tests drive the controller through its public calls, then read the library's calls, the
// player's calls and the notifications. IDs come from a queue that the test fills beforehand,
// which makes the expected numbers exact.
class DevSynControllerTest : public ::testing::Test
{
protected:
    // The nodes are registered once and shared by the whole suite, so a change to them lasts into
    // later tests. That is why the recorder that loses a channel, kGone, is used by a single test.
    static void SetUpTestSuite()
    {
        InstallPlaybackRecorder(kA, 4);
        AddPlaybackRecorder(kB, 2);
        AddPlaybackDevice(kCam1, 1, 0x103);
        AddPlaybackDevice(kCam2, 1, 0x103);
        AddPlaybackRecorder(kGone, 2);
        AddPlaybackDevice(kOther, 2, 0x105);
    }
    static void TearDownTestSuite() { TANDREL_ClearNodeInfo(); }

    void SetUp() override
    {
        UseBerlinTime();
        PlaybackLog().clear();
        top.resize(820, 620);
        // The parent widget owns this one, so nothing here deletes it. The parent is also the
        // first member declared and therefore outlives the controller that displays into it.
        area = new QWidget(&top);
        area->setGeometry(10, 10, 800, 600);
        ASSERT_TRUE(ctrl.InitialDisplay(area));
        ctrl.LoadInfo();
        ctrl.AddObserver(&events);
        streams.AddObserver(&streamEvents);
    }
    // The observer is declared after the controller and is destroyed before it, so it has to be
    // taken off the list while both still exist.
    void TearDown() override { ctrl.DeleteObserver(&events); }

    // Opens a channel in a window; the search and the stream get the given IDs.
    bool Open(int window, unsigned int channel, unsigned int search, unsigned int stream,
              unsigned long long start = T)
    {
        // The IDs are handed out in the order of the requests: a new channel asks for its search
        // first and its stream second. A 0 in the stream's place plays the library's refusal.
        quillet.ids = {search, stream};
        // The range is one hour, so a reported time such as T + 4000 lies outside it.
        return ctrl.OpenRecStream(window, channel, start, start + 3600, 0xFF);
    }
    std::vector<QuilletCall> Named(const std::string& name)
    {
        std::vector<QuilletCall> out;
        for (const QuilletCall& c : quillet.Calls())
            if (c.name == name)
                out.push_back(c);
        return out;
    }
    // Takes a snapshot through the getters. It does not follow later changes, so a test calls it
    // again after each step. An emptied window reads as channel 0, a window without a player as
    // port -1.
    CDevSynPlaybackOPCtrl::PlayBackInfo Record(int window)
    {
        CDevSynPlaybackOPCtrl::PlayBackInfo r;
        r.port = ctrl.GetPortByIndex(window);
        r.streamID = ctrl.GetStreamIDByIndex(window);
        r.searchID = ctrl.GetEventIDByIndex(window);
        r.channel = ctrl.GetChannelIDByIndex(window);
        r.state = ctrl.GetStateByIndex(window);
        return r;
    }
    // Stands in for a displayed frame by reporting its time. Until the first report the window
    // does not count as having valid video, and the clock leaves it out.
    void Playing(int window, unsigned long long time) { ctrl.UpdateSynPlaybackInfo(window, time); }

    QWidget top;
    QWidget* area = nullptr;
    // The order of these members matters: the stream control is built on the library, the
    // controller on the stream control and the players. Destruction runs backwards, so the
    // controller goes before what it points to.
    CFakePlaybackQuillet quillet;
    CAppDevSynPlaybackStreamCtrl streams{quillet};
    FakeSynPlayers players;
    CDevSynPlaybackOPCtrl ctrl{77, &streams, &players};
    Events events;
    Events streamEvents;
};

TEST_F(DevSynControllerTest, TwentyFiveWindowsOfWhichSixteenShowWithTheFirstSelected)
{
    CVideoDisplayWndManager* d = ctrl.GetDisplayWndManager();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->CellCount(), 25);
    EXPECT_EQ(d->GetRegionCellCount(), 16);
    EXPECT_EQ(d->GetCurSel(), 0);
    // The result is false although the division takes effect: the region drops from 16 cells to 4.
    // Callers cannot read false as a refusal here.
    EXPECT_FALSE(ctrl.SetDivideMode(4));
    EXPECT_EQ(d->GetRegionCellCount(), 4);
}

TEST_F(DevSynControllerTest, APlayerOfKindThreeInTheStartGroupOfItsDevice)
{
    ASSERT_TRUE(Open(0, A1, 901, 601));
    ASSERT_TRUE(Open(1, C1, 902, 602));
    const int port = ctrl.GetPortByIndex(0);
    const int cam = ctrl.GetPortByIndex(1);
    ASSERT_TRUE(Open(2, D1, 903, 603));
    // The recorded arguments are the device type in decimal, the player kind and the start group.
    // 0x102 shows as 258, 0x103 as 259 and 0x105 as 261; -1 means no group.
    EXPECT_EQ(players.Count("CreatePlayPort(258,3,72)"), 1) << "recorder 0x102 in its group";
    EXPECT_EQ(players.Count("CreatePlayPort(259,3,74)"), 1) << "an IP camera 0x103 in its own group";
    EXPECT_EQ(players.Count("CreatePlayPort(261,3,-1)"), 1) << "another family: no group";
    EXPECT_EQ(players.Count("Attach(" + std::to_string(port) + ",601," + std::to_string(A1) + ",1)"), 1);
    // The links run both ways: the player port carries its window number, while the display window
    // carries its stream ID, 601 for window 0.
    EXPECT_EQ(players.itemData[port], 0u);
    EXPECT_EQ(players.itemData[cam], 1u);
    EXPECT_EQ(players.Count("Play(" + std::to_string(port) + ")"), 1);
    EXPECT_EQ(ctrl.GetDisplayWndManager()->GetItemData(0), 601u);
    // Opening leaves the window in this state because no frame time has been reported yet.
    EXPECT_EQ(Record(0).state, DEVSYN_STATE::FILED);
    const std::vector<LogEntry> log = PlaybackLog().entries;
    EXPECT_NE(std::find(log.begin(), log.end(), LogEntry{"Device", A1, 1}), log.end());
}

TEST_F(DevSynControllerTest, OpeningAChannelRebuildsTheDevicesOneStreamAtTheNewStart)
{
    ASSERT_TRUE(Open(0, A1, 901, 601));
    // This second open already replaces stream 601 by 602. The calls are cleared afterwards so
    // that the list below holds the third open alone.
    ASSERT_TRUE(Open(1, A3, 902, 602, T + 60));
    quillet.Clear();
    ASSERT_TRUE(Open(5, A2, 903, 603, T + 120));

    std::vector<std::string> names;
    for (const QuilletCall& c : quillet.Calls())
        names.push_back(c.name + ":" + std::to_string(c.id));
    // The old stream is stopped before the new one is requested, and both new tasks run after both
    // requests were accepted. The stop names 602, not 601, since 602 is what windows 0 and 1 were
    // sharing.
    EXPECT_EQ(names, (std::vector<std::string>{"PlaybackControlStop:602", "PlaybackRequestEvent:903",
                                               "PlaybackControlPlayMultiCh:603", "Run:903", "Run:603"}))
        << "one stop, one play";
    const std::vector<QuilletCall> play = Named("PlaybackControlPlayMultiCh");
    ASSERT_EQ(play.size(), 1u);
    // The channels follow their windows 0, 1 and 5, not their numbers, which would give A1, A2,
    // A3.
    EXPECT_EQ(play[0].channels, (std::vector<unsigned int>{A1, A3, A2}));
    // One stream has one start, so the windows opened at T and T + 60 move to T + 120 with the new
    // one.
    EXPECT_EQ(play[0].start, T + 120);
    CAppDevSynPlaybackStreamCtrl::StreamInfo info;
    ASSERT_TRUE(streams.GetStreamInfo(603, info));
    EXPECT_EQ(info.windows, (std::vector<int>{0, 1, 5}));

    const unsigned int searches[] = {901, 902, 903};
    const int windows[] = {0, 1, 5};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(windows[i]);
        const auto r = Record(windows[i]);
        EXPECT_EQ(r.streamID, 603u);
        EXPECT_EQ(r.searchID, searches[i]) << "the searches stay";
        EXPECT_GT(r.port, 0);
    }
    EXPECT_FALSE(streams.ExecuteTask(602)) << "the old stream is gone";
    // The newly opened window becomes the selected one, in place of window 0.
    EXPECT_EQ(ctrl.GetDisplayWndManager()->GetCurSel(), 5);
}

TEST_F(DevSynControllerTest, AnotherDeviceOverAWindowRebuildsTheFirstDeviceWithoutIt)
{
    ASSERT_TRUE(Open(0, A1, 901, 601));
    ASSERT_TRUE(Open(1, A2, 902, 602));
    quillet.Clear();
    // Three IDs are needed because the device that loses the window is rebuilt first: 701 is its
    // new stream, then 903 and 603 are the search and the stream of B1.
    quillet.ids = {701, 903, 603};
    ASSERT_TRUE(ctrl.OpenRecStream(1, B1, T, T + 60, 0xFF));
    const std::vector<QuilletCall> plays = Named("PlaybackControlPlayMultiCh");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].channels, (std::vector<unsigned int>{A1})) << "A without window 1";
    EXPECT_EQ(plays[1].channels, (std::vector<unsigned int>{B1}));
    EXPECT_EQ(Record(0).streamID, 701u);
    EXPECT_EQ(Record(0).searchID, 901u);
    EXPECT_EQ(Record(1).streamID, 603u);
    EXPECT_EQ(Record(1).channel, B1);
    // Windows 0 and 1 shared one stream and B1 had none before, so a single stop covers the whole
    // change.
    EXPECT_EQ(Named("PlaybackControlStop").size(), 1u);
}

TEST_F(DevSynControllerTest, ClosingOneOfThreeResumesTheOthersAtTheirLatestTime)
{
    ASSERT_TRUE(Open(0, A1, 901, 601));
    ASSERT_TRUE(Open(1, A2, 902, 602));
    ASSERT_TRUE(Open(2, A3, 903, 603));
    Playing(0, T + 50);
    Playing(1, T + 80);
    Playing(2, T + 4000); // beyond its end: not a resume time
    quillet.Clear();
    events.codes.clear();
    // One ID is enough: the two remaining windows keep their searches and need just a new shared
    // stream.
    quillet.ids = {604};
    ASSERT_TRUE(ctrl.CloseStream(2));
    const std::vector<QuilletCall> plays = Named("PlaybackControlPlayMultiCh");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].channels, (std::vector<unsigned int>{A1, A2}));
    // Of T + 50 and T + 80 the later time wins, so window 0 jumps 30 seconds ahead and window 1
    // goes on where it was.
    EXPECT_EQ(plays[0].start, T + 80);
    EXPECT_EQ(Named("PlaybackControlStop").size(), 1u);
    EXPECT_EQ(Record(0).streamID, 604u);
    EXPECT_EQ(Record(1).streamID, 604u);
    EXPECT_EQ(Record(2).channel, 0u) << "emptied";
    EXPECT_EQ(streamEvents.Count(0x309), 1) << "only the closed window's search";
    EXPECT_GE(events.Count(0x306), 2);
    // Word 2 carries the window number here, so the last notice names the closed window 2. The
    // number of earlier ones is bounded only from below.
    EXPECT_EQ(events.codes.back(), (std::pair<unsigned long long, unsigned long long>{0x306, 2}));
}

TEST_F(DevSynControllerTest, MovingInTimeReopensEachStreamOnce)
{
    ASSERT_TRUE(Open(0, A1, 901, 601));
    ASSERT_TRUE(Open(1, A2, 902, 602));
    ASSERT_TRUE(Open(2, C1, 903, 603));
    quillet.Clear();
    // Three windows need two IDs, since two of them share a stream and the searches are kept. The
    // recorder's stream takes 604 and the camera's 605.
    quillet.ids = {604, 605};
    ASSERT_TRUE(ctrl.ChangeSynPlayTime(T + 300));
    const std::vector<QuilletCall> multi = Named("PlaybackControlPlayMultiCh");
    // A recorder that sends several channels in one stream is played with the multi-channel call,
    // a camera with the plain one. Both get the same new start time.
    const std::vector<QuilletCall> single = Named("PlaybackControlPlay");
    ASSERT_EQ(multi.size(), 1u);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(multi[0].start, T + 300);
    EXPECT_EQ(single[0].start, T + 300);
    EXPECT_EQ(Named("PlaybackControlStop").size(), 2u);
    EXPECT_EQ(Record(0).streamID, Record(1).streamID);
    EXPECT_EQ(Record(2).streamID, 605u);
    EXPECT_EQ(Record(2).searchID, 903u);
}

TEST_F(DevSynControllerTest, ARefusedSharedStreamLeavesNoOrphanedSearch)
{
    ASSERT_TRUE(Open(0, A1, 901, 601));
    streamEvents.codes.clear();
    // The stream that window 0 was playing has to give way to the shared one, so a refusal costs
    // both windows and not just the new one.
    EXPECT_FALSE(Open(1, A2, 902, 0)) << "refused by the library";
    EXPECT_EQ(Record(0).channel, 0u);
    EXPECT_EQ(Record(1).channel, 0u);
    std::vector<unsigned long long> deleted;
    for (const auto& c : streamEvents.codes)
        if (c.first == 0x309)
            deleted.push_back(c.second);
    // Both searches are given up, the old 901 as well as the new 902. An emptied window no longer
    // holds the ID, so a search left running could not be ended through it.
    EXPECT_EQ(deleted, (std::vector<unsigned long long>{901, 902}));
    // The calls were not cleared, so these two are the search 901 and the stream 601 of the first
    // open.
    EXPECT_TRUE(Named("Run").size() == 2u) << "only the first open ran";

    // One stream per window: the new search goes with the refused stream.
    streamEvents.codes.clear();
    EXPECT_FALSE(Open(3, C1, 904, 0));
    EXPECT_EQ(Record(3).channel, 0u);
    ASSERT_EQ(streamEvents.Count(0x309), 1);
    EXPECT_EQ(streamEvents.codes[0].second, 904u);
}

TEST_F(DevSynControllerTest, ARefusedReopenKeepsNoDestroyedPort)
{
    ASSERT_TRUE(Open(0, C1, 901, 601));
    ASSERT_TRUE(ctrl.OpenAudio(0));
    const int port = Record(0).port;
    quillet.ids = {0};
    // Reopening keeps the search and asks for a stream alone, hence the single 0 in the queue.
    EXPECT_FALSE(ctrl.OpenSingleRepeatStream(0, T + 10));
    const auto r = Record(0);
    // The window falls back to what a bare search leaves: no port, no stream, the search still
    // alive. Keeping the old port number would let a later close act on a player that no longer
    // belongs to this window.
    EXPECT_EQ(r.port, -1);
    EXPECT_EQ(r.streamID, 0u);
    EXPECT_EQ(r.searchID, 901u) << "a search-only window";
    EXPECT_EQ(ctrl.GetDisplayWndManager()->GetItemData(0), 0u);
    // The sound went with the player, so no window may remain marked as having it.
    EXPECT_EQ(ctrl.GetAudioWindow(), -1);
    // Cleared so that the counts below show what the close does, without the calls of the failed
    // reopen.
    players.calls.clear();
    EXPECT_TRUE(ctrl.CloseStream(0));
    EXPECT_EQ(players.Count("Stop(" + std::to_string(port) + ")"), 0) << "the old port may be another's now";
    EXPECT_EQ(players.CountPrefix("DestoryPort"), 0);
}

TEST_F(DevSynControllerTest, ADeletedChannelIsClosedAndItsStreamRebuiltWithoutIt)
{
    const unsigned G1 = kGone + 1, G2 = kGone + 2;
    ASSERT_TRUE(Open(0, G1, 901, 601));
    ASSERT_TRUE(Open(1, G2, 902, 602));
    // The channel leaves the node table before the close is requested, so the close has to work
    // although a lookup of G1 finds nothing. Index 0 is the first channel, node kGone + 1.
    RemovePlaybackChannel(kGone, 0);
    quillet.Clear();
    quillet.ids = {603};
    ctrl.CloseStreamsByChannelNode(G1);
    EXPECT_EQ(Record(0).channel, 0u) << "closed although its channel is gone";
    const std::vector<QuilletCall> plays = Named("PlaybackControlPlayMultiCh");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].channels, (std::vector<unsigned int>{G2}));
    EXPECT_EQ(Record(1).streamID, 603u);
    EXPECT_EQ(Named("PlaybackControlStop").size(), 1u);
}

TEST_F(DevSynControllerTest, TheClockHoldsTheGroupThatRunsAhead)
{
    ASSERT_TRUE(Open(0, A1, 901, 601));
    ASSERT_TRUE(Open(1, A2, 902, 602));
    ASSERT_TRUE(Open(2, C1, 903, 603));
    ASSERT_TRUE(Open(3, C2, 904, 604));
    ASSERT_TRUE(Open(4, B1, 905, 605)); // no frame yet: state 200, far behind
    const int a = Record(0).port, b = Record(1).port, c1 = Record(2).port, c2 = Record(3).port;
    // A start group has its own number, which differs from the port of its players; the expected
    // pause calls name the group by it.
    const int group = players.GetSynPortByPlayPort(b);
    ASSERT_EQ(group, 72);
    // Times are compared in seconds. The slowest windows are the cameras at T + 3, so window 0
    // leads by 2 and is held. Window 1 leads by 1 and waits because it shares the group of window
    // 0.
    Playing(0, T + 5);
    Playing(1, T + 4);
    Playing(2, T + 3);
    Playing(3, T + 3);
    players.calls.clear();
    ctrl.CheckSynPlayback();
    const QString waiting = LANGUAGE_SRC_GetResourceString("IDCS_SYN_WAITING");
    EXPECT_EQ(Record(0).state, DEVSYN_STATE::WAITING);
    EXPECT_EQ(Record(1).state, DEVSYN_STATE::WAITING);
    EXPECT_EQ(players.texts[a], waiting);
    EXPECT_EQ(players.texts[b], waiting);
    EXPECT_EQ(Record(2).state, DEVSYN_STATE::PLAYING);
    EXPECT_EQ(players.Count("Pause(" + std::to_string(group) + ")"), 1);
    EXPECT_EQ(players.CountPrefix("Pause("), 1) << "only the group is paused";
    EXPECT_TRUE(ctrl.IsSynWait(0));

    // The cameras catch up; the group goes on at the speed code.
    Playing(2, T + 5);
    Playing(3, T + 6);
    players.calls.clear();
    ctrl.CheckSynPlayback();
    EXPECT_EQ(Record(0).state, DEVSYN_STATE::PLAYING);
    EXPECT_EQ(Record(1).state, DEVSYN_STATE::PLAYING);
    EXPECT_TRUE(players.texts[a].isEmpty());
    // The pause call works as a switch: the call that held the group before also releases it now.
    // One call too many would stop it again.
    EXPECT_EQ(players.Count("Pause(" + std::to_string(group) + ")"), 1);
    EXPECT_EQ(players.Count("GetPlayRate(" + std::to_string(group) + ")"), 1) << "brought to the speed code";
    EXPECT_EQ(Record(3).state, DEVSYN_STATE::WAITING) << "camera 2 now runs ahead";
    EXPECT_EQ(players.Count("Pause(75)"), 1) << "camera 2's own group";
    EXPECT_EQ(players.Count("Pause(74)"), 0);
    // The cameras have start groups of their own, so they too are paused by group number and not
    // by port.
    EXPECT_EQ(players.Count("Pause(" + std::to_string(c1) + ")") + players.Count("Pause(" + std::to_string(c2) + ")"), 0);
}

TEST_F(DevSynControllerTest, EndedAndOperatorPausedWindowsInTheClock)
{
    // These two channels belong to no start group and have a stream each, so the clock judges them
    // one by one.
    ASSERT_TRUE(Open(0, D1, 901, 601));
    ASSERT_TRUE(Open(1, D2, 902, 602));
    Playing(0, T + 10);
    Playing(1, T + 2);
    // Window 0 is 8 seconds ahead, far more than the 2 that hold a window. Without the end notice
    // it would wait for a window that gets no more frames.
    ctrl.NotifyStreamNormalEnd(1);
    EXPECT_TRUE(ctrl.IsStreamNormalEnd(1));
    players.calls.clear();
    ctrl.CheckSynPlayback();
    EXPECT_EQ(Record(0).state, DEVSYN_STATE::PLAYING) << "an ended window holds nobody back";
    EXPECT_EQ(players.CountPrefix("Pause("), 0);

    // A fresh open replaces the ended playback, so window 1 counts again and window 0 is ahead by
    // 8 seconds once more.
    ASSERT_TRUE(Open(1, D2, 903, 603));
    Playing(1, T + 2);
    EXPECT_TRUE(ctrl.SynPause());
    EXPECT_EQ(Record(0).state, DEVSYN_STATE::USER_PAUSED);
    players.calls.clear();
    ctrl.CheckSynPlayback();
    // Turning this state into WAITING would let a later check start the window again against the
    // operator's pause.
    EXPECT_EQ(Record(0).state, DEVSYN_STATE::USER_PAUSED) << "counted, left as it is";
    EXPECT_EQ(players.CountPrefix("Pause("), 0);
    EXPECT_TRUE(ctrl.SynOneByOneForward());
    EXPECT_EQ(players.CountPrefix("OneByOneForward("), 2);
    EXPECT_TRUE(ctrl.SynPlay());
    EXPECT_EQ(Record(0).state, DEVSYN_STATE::PLAYING);
    // Counted since the last clear: neither the check nor the single step sent a pause, so both
    // calls are the release of the two windows.
    EXPECT_EQ(players.CountPrefix("Pause("), 2);
}

TEST_F(DevSynControllerTest, SpeedStepsWithTheKeyFramePointsAndAlwaysEnds)
{
    ASSERT_TRUE(Open(0, C1, 901, 601));
    const int port = Record(0).port;
    // The rows depend on their order. The second needs the key-frame mode that the first switched
    // on, and the refused rows expect the code -4 left by the third, so a new row can upset those
    // after it.
    struct Case
    {
        const char* what;
        int port;
        int from, speed;
        bool stuck;
        bool ok;
        // The ladder runs -4, -2, 1, 2, 4, 8 over these rows: from 1 to 8 takes three steps, from
        // 1 to -4 two. A rate that does not change after a step ends the climb with a failure, so
        // a stuck player gets one call.
        long steps;                  // Fast or Slow calls
        long keyOn, keyOff;          // key-frame switches sent
        // A refused or failed change keeps the former speed code.
        int codeAfter;
    } cases[] = {
        {"1 to 8", port, 1, 8, false, true, 3, 1, 0, 8},
        {"8 to 1", port, 8, 1, false, true, 3, 0, 1, 1},
        {"1 to -4", port, 1, -4, false, true, 2, 0, 0, -4},
        {"3 is no rate", port, 1, 3, false, false, 0, 0, 0, -4},
        {"0 is no rate", port, 1, 0, false, false, 0, 0, 0, -4},
        {"-1 is no rate", port, 1, -1, false, false, 0, 0, 0, -4},
        {"port 0", 0, 1, 2, false, false, 0, 0, 0, -4},
        {"port -1", -1, 1, 2, false, false, 0, 0, 0, -4},
        {"a player that never moves", port, 1, 4, true, false, 1, 0, 0, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting rate is set on the real port in the rows with port 0 and -1 too, so those
        // rows fail by their port alone.
        players.rates[port] = c.from;
        players.stuck = c.stuck;
        if (c.from == 8) {
            ASSERT_TRUE(streams.IsKeyFrameStream(601)) << "left on by the case before";
        }
        players.calls.clear();
        quillet.Clear();
        EXPECT_EQ(ctrl.PlayToSpecialSpeed(c.port, 601, c.speed), c.ok);
        EXPECT_EQ(players.CountPrefix("Fast(") + players.CountPrefix("Slow("), c.steps);
        EXPECT_EQ(static_cast<long>(Named("OpenOnlyKeyFrame").size()), c.keyOn);
        EXPECT_EQ(static_cast<long>(Named("CloseOnlyKeyFrame").size()), c.keyOff);
        EXPECT_EQ(ctrl.GetSynSpeed(), c.codeAfter);
    }
}

TEST_F(DevSynControllerTest, OneWindowHasTheSound)
{
    ASSERT_TRUE(Open(0, A1, 901, 601));
    ASSERT_TRUE(Open(1, C1, 902, 602));
    const int first = Record(0).port, second = Record(1).port;
    ASSERT_TRUE(ctrl.OpenAudio(0));
    events.codes.clear();
    players.calls.clear();
    ASSERT_TRUE(ctrl.OpenAudio(1));
    // The order is part of the check: the old window falls silent in the player and the library
    // before the new one is opened, so two windows are not heard at once.
    EXPECT_EQ(players.calls,
              (std::vector<std::string>{"StopAudio(" + std::to_string(first) + ")", "CloseSound(601)",
                                        "PlayAudio(" + std::to_string(second) + ",602)", "OpenSound(602)"}));
    EXPECT_EQ(events.Count(0x208), 1);
    // The sound moves without being switched off, so the notice of closing is left out; it comes
    // when window 1 itself is closed.
    EXPECT_EQ(events.Count(0x209), 0);
    EXPECT_TRUE(ctrl.IsAudioOpened(1));
    EXPECT_FALSE(ctrl.IsAudioOpened(0));
    ctrl.CloseAudio(0);
    EXPECT_EQ(events.Count(0x209), 0) << "not the sound window";
    ctrl.CloseAudio(1);
    EXPECT_EQ(events.Count(0x209), 1);
    EXPECT_FALSE(ctrl.OpenAudio(9)) << "empty window";
}

TEST_F(DevSynControllerTest, SearchOnlyWindowsAndPlay)
{
    // A search without playback takes a single ID.
    quillet.ids = {901};
    ASSERT_TRUE(ctrl.FindRecEventInfo(2, A1, T + 100, T + 200, 0xFF));
    std::vector<QuilletCall> searches = Named("PlaybackRequestEvent");
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].start, T + 100) << "the caller's range, not the whole day";
    EXPECT_EQ(searches[0].end, T + 200);
    EXPECT_EQ(Record(2).port, -1);
    EXPECT_FALSE(ctrl.FindRecEventInfo(-1, A1, T, T + 1, 0xFF));

    // Playing reuses the search 901, so the one ID queued here is for the stream.
    quillet.ids = {601};
    EXPECT_TRUE(ctrl.Play(T + 150, 2));
    const std::vector<QuilletCall> plays = Named("PlaybackControlPlayMultiCh");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].start, T + 150);
    EXPECT_EQ(Record(2).streamID, 601u);
    quillet.Clear();
    EXPECT_TRUE(ctrl.Play(T + 150, 2)) << "already plays";
    // A window that already has a stream succeeds without any request to the library.
    EXPECT_TRUE(quillet.Calls().empty());
    EXPECT_FALSE(ctrl.Play(T, 7)) << "empty window";
}

TEST_F(DevSynControllerTest, QueriesAndTheIterator)
{
    ASSERT_TRUE(Open(0, A1, 901, 601));
    // This rebuilds the recorder's stream, so windows 0 and 3 both have 602 from here on.
    ASSERT_TRUE(Open(3, A2, 902, 602));
    quillet.ids = {903};
    ASSERT_TRUE(ctrl.FindRecEventInfo(5, C1, T, T + 10, 0xFF));
    EXPECT_FALSE(ctrl.HasValidVideoStream()) << "no frame yet";
    Playing(3, T + 1);
    EXPECT_TRUE(ctrl.HasValidVideoStream());

    EXPECT_EQ(ctrl.GetIndexByStreamIDAndCh(602, A2), 3);
    // C1 is open in window 5 but has a search and no stream, so it does not match 602.
    EXPECT_EQ(ctrl.GetIndexByStreamIDAndCh(602, C1), -1);
    // The 42 shows that the list is emptied before it is filled and not appended to.
    std::vector<int> series{42};
    ctrl.GetIndexSeriesByStreamIDAndDev(602, kA, series);
    EXPECT_EQ(series, (std::vector<int>{0, 3}));
    // Starts at a value no result uses, so both the hit and the -1 of the miss are visibly
    // written.
    int window = 9;
    EXPECT_TRUE(ctrl.IsChannelHasOpen(C1, window));
    EXPECT_EQ(window, 5);
    EXPECT_FALSE(ctrl.IsChannelHasOpen(B1, window));
    EXPECT_EQ(window, -1);
    EXPECT_TRUE(ctrl.IsExistPlayPort(Record(3).port));
    EXPECT_FALSE(ctrl.IsExistPlayPort(4242));

    std::vector<std::string> seen;
    // The iterator skips empty windows and yields 0, 3 and 5. GetNext returns -1 on success as
    // well, so the position has to be read with GetIndex.
    for (It it(&ctrl); it.HasNext();) {
        EXPECT_EQ(it.GetNext(), -1);
        unsigned int stream = 0, channel = 0;
        int port = 0;
        const bool hasStream = it.GetStreamID(stream);
        it.GetChannelID(channel);
        seen.push_back(std::to_string(it.GetIndex()) + (it.IsAttached() ? " attached" : "") +
                       (it.IsHasImage() ? " image" : "") + (hasStream ? " stream" : "") +
                       (it.GetPortID(port) ? " port" : ""));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0 attached image stream port", "3 attached image stream port",
                                              "5 attached"}));
    // The second argument limits the iterator to window 4, which is empty. It is no starting
    // point, or window 5 would still be found.
    It one(&ctrl, 4);
    EXPECT_FALSE(one.HasNext());
}

} // namespace
