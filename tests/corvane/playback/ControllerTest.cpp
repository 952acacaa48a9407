// The playback controller with a recording player manager, the real stream control over a
// recording libquillet and a real display window manager offscreen.
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "corvane/playback/PlaybackPlayerApi.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/playback/FakePlaybackPlayers.h"
#include "tests/corvane/playback/FakePlaybackQuillet.h"
#include "tests/corvane/playback/PlaybackTestData.h"
#include "tests/corvane/playback/RecordingPlaybackLog.h"
#include "tests/corvane/playback/PlaybackNodes.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr unsigned kDev = 7100;
// The tests address channels by these IDs. The suite installs its recorder with kDev and a channel
// count of 4, so the array and that count have to stay in step.
constexpr unsigned kCh[4] = {7101, 7102, 7103, 7104};
// 2026-03-10 00:00:00 in Berlin.
const unsigned long long D = 1773097200ull;
const QString kWaiting = QString::fromUtf8("同步等待中");

// Each test drives ctrl and then checks it from both sides: the player calls recorded by players
// and the library calls recorded by quillet. Device results don't arrive by themselves. A test
// queues the task IDs the library will hand out, makes the call, and feeds the search result in
// with AnswerSearch.
class ControllerTest : public ::testing::Test
{
protected:
    // The recorder nodes are installed once and shared by the whole suite, so a test must leave
    // them as it found them.
    static void SetUpTestSuite()
    {
        InstallPlaybackRecorder(kDev, 4);
    }
    static void TearDownTestSuite() { TANDREL_ClearNodeInfo(); }

    // The playback log is shared between tests and has to be emptied here, while the fakes start
    // fresh with each fixture object. A failed InitialDisplay ends SetUp, and googletest then
    // skips the test body.
    void SetUp() override
    {
        UseBerlinTime();
        PlaybackLog().clear();
        top.resize(820, 620);
        area = new QWidget(&top);
        area->setGeometry(10, 10, 800, 600);
        ASSERT_TRUE(ctrl.InitialDisplay(area, nullptr));
        ctrl.LoadInfo();
        streams.AddObserver(&events);
    }

    // A searched window whose result is in; its search task is `task`.
    void Searched(int window, unsigned int channel, unsigned int task)
    {
        // The fake library takes its next task ID from this queue, and an ID of 0 stands for a
        // refusal. Pushing keeps IDs that are already queued, whereas tests that assign the list
        // replace them.
        quillet.ids.push_back(task);
        // The range is one whole day, with D + 86399 as its last second. ASSERT_TRUE leaves only
        // this helper, so a caller such as Playing still runs on after a failure.
        ASSERT_TRUE(ctrl.FindRecEventInfo(channel, D, D + 86399, 0xFF, window));
        // Many expected values come from these two recordings: playable time runs from D + 100 to
        // D + 400, with a gap between D + 200 and D + 300.
        const std::vector<Record> records{{channel, 0x2, D + 100, D + 200}, {channel, 0x4, D + 300, D + 400}};
        AnswerSearch(streams, task, channel, &records);
    }
    // A window playing from `from` (its task ID `task` + 1000).
    int Playing(int window, unsigned int channel, unsigned int task, unsigned long long from = D + 100)
    {
        Searched(window, channel, task);
        quillet.ids.push_back(task + 1000);
        // EXPECT is used because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(ctrl.Play(from, window));
        unsigned int stream = ctrl.GetStreamIDByIndex(window);
        streams.SetStreamSuccess(stream, true);
        int port = 0;
        // An iterator built with a window index stands on that window at once, so its getters work
        // without a call to GetNext.
        CCompatiblePlaybackOPCtrl::CPlaybackIterator it(&ctrl, window);
        it.GetPortID(port);
        return port;
    }
    // Keeps the recorded order, so back() is the latest call of that name. It covers everything
    // since the last quillet.Clear(), so tests clear first when they want to count only new calls.
    std::vector<QuilletCall> Named(const std::string& name)
    {
        std::vector<QuilletCall> out;
        for (const QuilletCall& c : quillet.Calls())
            if (c.name == name)
                out.push_back(c);
        return out;
    }

    // Keeps the first word of each notification from the stream control. The tests count 0x309 in
    // it, which is sent when a search is deleted.
    class Events : public CObserver<MV_INTERACTION_DEF::event_notify_param>
    {
    public:
        void Update(MV_INTERACTION_DEF::event_notify_param e, CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
        {
            codes.push_back(e.words[0]);
        }
        // No test empties this, so a count covers the whole test so far.
        std::vector<unsigned long long> codes;
    } events;

    // Declaration order matters from here on. Members are destroyed in reverse, so ctrl goes
    // first, while the streams and players it points to still exist. The top widget goes later and
    // deletes area as its child, and the observer above outlives the streams it is registered
    // with.
    QWidget top;
    QWidget* area = nullptr;
    CFakePlaybackQuillet quillet;
    CAppPlaybackStreamCtrl streams{quillet};
    FakePlayers players;
    CCompatiblePlaybackOPCtrl ctrl{1, &streams, &players};
};
} // namespace

TEST_F(ControllerTest, InitialMakesTheCellsOfTheDisplayAreaAndLoadInfoShowsFour)
{
    CViewUIManagerBase ui(5);
    QWidget view;
    QWidget* display = new QWidget(&view);
    // Initial finds its display area through the element's UI manager, under the ID 0x2006.
    ui.AddElementToViewWnd(0x2006, display);
    CViewElement element;
    element.m_pUIManager = &ui;
    CCompatiblePlaybackOPCtrl other{2, &streams, &players};
    ASSERT_TRUE(other.Initial(&element));
    // All 25 cells are made up front and LoadInfo only chooses how many are shown, hence the check
    // of cell 24, the last index.
    EXPECT_EQ(other.GetDisplayWndManager()->CellCount(), 25);
    ASSERT_NE(other.GetDisplayWndManager()->GetPicture(24), nullptr);
    EXPECT_TRUE(display->isAncestorOf(other.GetDisplayWndManager()->GetPicture(0)));
    EXPECT_TRUE(other.LoadInfo());
    EXPECT_EQ(other.GetDisplayWndManager()->GetRegionCellCount(), 4);
    EXPECT_EQ(other.GetDisplayWndManager()->GetCurSel(), 0);
    // This element has no UI manager set, so there is nowhere to look up a display area and
    // Initial must fail.
    CViewElement empty;
    EXPECT_FALSE(CCompatiblePlaybackOPCtrl(3, &streams, &players).Initial(&empty)) << "no display area";
}

TEST_F(ControllerTest, OpenRecStreamClosesTheOldWindowThenSearchesPlaysAndAttaches)
{
    // One ID is enough here: only the search asks the library for a task at this point, and the
    // play request is held back until the result comes.
    quillet.ids = {0x80000001u};
    ASSERT_TRUE(ctrl.OpenRecStream(kCh[0], D, D + 86399, 2, 0xFF, 0xC05));
    const unsigned int search = ctrl.GetEventIDByIndex(2);
    const unsigned int play = ctrl.GetStreamIDByIndex(2);
    // These are the stream control's own numbers, not library task IDs. The search is made first
    // and gets 600, then its play stream gets 601.
    EXPECT_EQ(search, 600u);
    EXPECT_EQ(play, 601u);
    // The order is part of the contract. The port is attached to the play stream and the stream is
    // filed with its window before the player starts, so data that arrives later finds a receiver.
    const std::vector<PlayerCall> expected = {
        {"CreatePlayPort", 0, 0x102, 2 * 1000 - 1}, {"Attach", 889, play, kCh[0]}, {"SetItemData", 889, 2, 0},
        {"Play", 889, 0, 0}};
    EXPECT_EQ(players.calls, expected);
    EXPECT_EQ(players.windows[889], reinterpret_cast<void*>(ctrl.GetDisplayWndManager()->GetWnd(2)));
    EXPECT_EQ(ctrl.GetDisplayWndManager()->GetItemData(2), play);
    EXPECT_EQ(ctrl.GetDisplayWndManager()->GetCurSel(), 2);
    EXPECT_TRUE(Named("PlaybackControlPlay").empty()) << "the play stream waits for the search result";

    // The result starts the device stream, which the attached port receives from its first packet.
    quillet.ids = {55};
    const std::vector<Record> records{{kCh[0], 0x2, D + 100, D + 200}};
    // The answer is addressed by the library's task ID 0x80000001, not by the local number 600.
    AnswerSearch(streams, 0x80000001u, kCh[0], &records);
    ASSERT_EQ(Named("PlaybackControlPlay").size(), 1u);
    EXPECT_EQ(Named("Run").back().id, 55u);
    EXPECT_EQ(PlaybackLog().entries, (std::vector<LogEntry>{{"Device", kCh[0], 1}}));

    // Again on the same window: the old streams and port go first.
    quillet.ids = {0x80000002u};
    players.calls.clear();
    ASSERT_TRUE(ctrl.OpenRecStream(kCh[1], D, D + 86399, 2, 0xFF, 0xC05));
    // The library is told to stop task 55, the device stream, and gets no such call for the
    // search.
    EXPECT_EQ(Named("PlaybackControlStop").size(), 1u);
    EXPECT_EQ(Named("PlaybackControlStop")[0].id, 55u);
    // The port is stopped, then detached, and only then destroyed, so no stream still feeds a port
    // that is gone.
    EXPECT_EQ(players.Of(889), (std::vector<PlayerCall>{{"Stop", 889, 0, 0}, {"Detach", 889, 0, 0},
                                                       {"DestoryPort", 889, 0, 0}}));
    // The log wasn't cleared, so the first entry is from the first open. The old stream's stop
    // must come before the new stream's entry.
    EXPECT_EQ(PlaybackLog().entries, (std::vector<LogEntry>{{"Device", kCh[0], 1}, {"DeviceStop", kCh[0], 1},
                                                            {"Device", kCh[1], 1}}));
    EXPECT_EQ(std::count(events.codes.begin(), events.codes.end(), 0x309ull), 1) << "the old search deleted";
    EXPECT_EQ(ctrl.GetChannelIDByIndex(2), kCh[1]);
    EXPECT_EQ(ctrl.GetIndexByStreamID(ctrl.GetStreamIDByIndex(2)), 2);
    // The reopened window gets a new port, 890, rather than taking over 889.
    EXPECT_TRUE(ctrl.IsExistPlayPort(890));
    EXPECT_FALSE(ctrl.IsExistPlayPort(889));
}

TEST_F(ControllerTest, FailedOpensLeaveNothingFiled)
{
    // A refused search: no play stream can be made.
    quillet.ids = {0};
    // The controller gives up before it asks for a player port, so no player call is recorded.
    EXPECT_FALSE(ctrl.OpenRecStream(kCh[0], D, D + 86399, 1, 0xFF, 0xC05));
    EXPECT_EQ(ctrl.GetEventIDByIndex(1), 0u);
    EXPECT_TRUE(players.calls.empty());

    // No player port: the play stream and the search go, nothing runs without a receiver.
    players.refusePorts = true;
    quillet.ids = {0x80000001u};
    EXPECT_FALSE(ctrl.OpenRecStream(kCh[0], D, D + 86399, 1, 0xFF, 0xC05));
    EXPECT_EQ(ctrl.GetEventIDByIndex(1), 0u);
    EXPECT_EQ(streams.GetStreamType(600), 0u) << "the search is deleted";
    EXPECT_EQ(streams.GetStreamType(601), 0u) << "the play stream is destroyed";
    EXPECT_EQ(ctrl.GetDisplayWndManager()->GetItemData(1), 0u);
    // One deletion for both failed opens together: the refused search was never filed and sends no
    // notification.
    EXPECT_EQ(std::count(events.codes.begin(), events.codes.end(), 0x309ull), 1);
    quillet.ids = {77};
    // A late answer for the deleted search must start nothing, even though a task ID is ready for
    // it.
    AnswerSearch(streams, 0x80000001u, kCh[0], nullptr);
    EXPECT_TRUE(Named("PlaybackControlPlay").empty());
    EXPECT_FALSE(ctrl.CloseStream(1));
    // The last field of a log entry is the outcome. Both failed opens are logged, each with 0.
    EXPECT_EQ(PlaybackLog().entries, (std::vector<LogEntry>{{"Device", kCh[0], 0}, {"Device", kCh[0], 0}}));

    // Play of a search-only window without a port stays search-only.
    Searched(3, kCh[1], 0x80000010u);
    quillet.ids = {78};
    // D + 150 lies inside the first recording, so the missing port is the only reason for the
    // failure. The search survives it and the window can be played again later.
    EXPECT_FALSE(ctrl.Play(D + 150, 3));
    EXPECT_NE(ctrl.GetEventIDByIndex(3), 0u);
    EXPECT_EQ(ctrl.GetStreamIDByIndex(3), 0u);
    EXPECT_EQ(Named("PlaybackControlStop").size(), 0u) << "the play task was made, never run, and is forgotten";
    EXPECT_EQ(streams.GetMainStream(78, 0xC02), 0u);
}

TEST_F(ControllerTest, RefusedReopenLeavesASearchOnlyWindowThatTouchesNoOtherPort)
{
    const int port0 = Playing(0, kCh[0], 0x80000001u);
    ASSERT_TRUE(ctrl.OpenAudio(0));
    // The start D + 450 is past D + 400, where the last recording ends, so the kept search result
    // has nothing to play. The play stream, port and sound are gone by then, but the search stays
    // filed.
    EXPECT_FALSE(ctrl.OpenRepeatStream(kCh[0], D + 450, D + 86399, 0, 0xFF)) << "after the last recording";
    EXPECT_EQ(ctrl.GetStreamIDByIndex(0), 0u);
    EXPECT_NE(ctrl.GetEventIDByIndex(0), 0u);
    EXPECT_EQ(ctrl.GetAudioWindow(), -1);
    EXPECT_EQ(ctrl.GetDisplayWndManager()->GetItemData(0), 0u);
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(&ctrl, 0);
    int port = -1;
    EXPECT_FALSE(it.GetPortID(port));
    EXPECT_FALSE(it.IsHasImage());
    // The iterator counts as attached for as long as the window has an entry, even if only the
    // search is left.
    EXPECT_TRUE(it.IsAttached());

    const int port1 = Playing(1, kCh[1], 0x80000002u);
    ASSERT_NE(port1, port0);
    players.calls.clear();
    // Succeeds because the search is still open. With no port of its own left, the window must not
    // fall back on a port number that belongs to another one.
    EXPECT_TRUE(ctrl.CloseStream(0));
    EXPECT_TRUE(players.Of(port1).empty()) << "the close touches no other window's port";
    EXPECT_TRUE(players.Of(port0).empty()) << "its own port went at the refused reopen";

    // A reopen that works keeps the search and the sound.
    ASSERT_TRUE(ctrl.OpenAudio(1));
    // A single ID suffices because the reopen uses the search result it already has. D + 350 lies
    // in the second recording and is sent unchanged.
    quillet.ids = {90};
    const unsigned int search = ctrl.GetEventIDByIndex(1);
    ASSERT_TRUE(ctrl.OpenRepeatStream(kCh[1], D + 350, D + 86399, 1, 0xFF));
    EXPECT_EQ(ctrl.GetEventIDByIndex(1), search);
    EXPECT_EQ(ctrl.GetAudioWindow(), 1);
    EXPECT_EQ(Named("PlaybackControlPlay").back().start, D + 350);
    EXPECT_EQ(Named("Run").back().id, 90u);
}

// Covers the start time Play chooses for a window that only has a search, and then what Play and
// Pause do once it runs.
TEST_F(ControllerTest, SearchOnlyWindowsPlayInTheirRangeAndPlayPauseToggle)
{
    struct Case
    {
        const char* what;
        unsigned long long time;
        // The start that must reach the library. A time outside the recordings is replaced by the
        // start of the first one: D - 10 and D + 90000 both become D + 100.
        unsigned long long sent;
    } cases[] = {
        {"inside the range", D + 150, D + 150},
        {"before the range", D - 10, D + 100},
        {"after the range", D + 90000, D + 100},
    };
    unsigned int task = 0x80000001u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same window is searched again in each round, with a new task ID so that the answers
        // can't be mixed up.
        Searched(0, kCh[0], ++task);
        EXPECT_EQ(PlaybackLog().entries.back(), (LogEntry{"DeviceEvent", kCh[0], 1}));
        quillet.Clear();
        quillet.ids = {task + 1000};
        ASSERT_TRUE(ctrl.Play(c.time, 0));
        ASSERT_EQ(Named("PlaybackControlPlay").size(), 1u);
        EXPECT_EQ(Named("PlaybackControlPlay")[0].start, c.sent);
        EXPECT_EQ(Named("Run").back().id, task + 1000);
    }

    // The map is sorted by port number, so its last key is the newest port, the one window 0 got
    // in the final round. If another window were selected, the 0 would fail the next assertion.
    const int port = ctrl.GetDisplayWndManager()->GetCurSel() == 0 ? players.rates.rbegin()->first : 0;
    ASSERT_GT(port, 0);
    quillet.Clear();
    players.calls.clear();
    EXPECT_TRUE(ctrl.Pause(0));
    EXPECT_TRUE(players.paused[port]);
    // On a paused window Play means resume. The time 0 is ignored and no new stream is opened.
    EXPECT_TRUE(ctrl.Play(0, 0));
    EXPECT_FALSE(players.paused[port]);
    const std::vector<QuilletCall> calls = quillet.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "PlaybackControlPause");
    EXPECT_EQ(calls[1].name, "PlaybackControlResume");

    // Key frames only: Play toggles the player alone.
    ASSERT_TRUE(streams.StartupKeyframeStream(ctrl.GetStreamIDByIndex(0)));
    quillet.Clear();
    // The window is running, so in this mode Play pauses it, and the library hears nothing of it.
    EXPECT_TRUE(ctrl.Play(0, 0));
    EXPECT_TRUE(quillet.Calls().empty());
    EXPECT_TRUE(players.paused[port]);

    quillet.ids = {0};
    EXPECT_FALSE(ctrl.FindRecEventInfo(kCh[1], D, D + 86399, 0xFF, 5));
    EXPECT_EQ(PlaybackLog().entries.back(), (LogEntry{"DeviceEvent", kCh[1], 0}));
    // Window 5 has just been refused its search, -7 is negative and 40 is far above the windows
    // used here. Each must be turned down without an index check by the caller.
    for (int window : {5, -7, 40}) {
        EXPECT_FALSE(ctrl.Play(0, window));
        EXPECT_FALSE(ctrl.Pause(window));
        EXPECT_FALSE(ctrl.Fast(window));
        EXPECT_FALSE(ctrl.CloseStream(window));
        EXPECT_FALSE(ctrl.IsSuccessOpenEvent(window));
        EXPECT_FALSE(ctrl.IsAudioOpened(window));
        EXPECT_FALSE(ctrl.OpenAudio(window));
        EXPECT_FALSE(ctrl.ZoomOut(window));
        EXPECT_EQ(ctrl.GetStreamIDByIndex(window), 0u);
    }
}

TEST_F(ControllerTest, PlayToSpecialSpeedWalksTheLadderAndStops)
{
    const int port = Playing(0, kCh[0], 0x80000001u);
    struct Case
    {
        // From rate 1 the ladder doubles at each step. Slow goes to -2, -4 and on to -32, Fast
        // goes to 2, 4 and on to 32. So -4 takes two Slow calls and 32 takes five Fast calls. 3, 0
        // and -1 are no rungs and are refused without a step, and 1 is already reached.
        int speed;
        bool ok;
        size_t slows, fasts;
    } cases[] = {
        {-4, true, 2, 0}, {32, true, 0, 5}, {3, false, 0, 0}, {0, false, 0, 0}, {-1, false, 0, 0},
        {1, true, 0, 0},  {-32, true, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // Set directly in the fake, so each case starts from normal speed whatever the one before
        // left behind.
        players.rates[port] = 1;
        players.calls.clear();
        EXPECT_EQ(ctrl.PlayToSpecialSpeed(0, c.speed), c.ok);
        EXPECT_EQ(players.Named("Slow").size(), c.slows);
        EXPECT_EQ(players.Named("Fast").size(), c.fasts);
        if (c.ok) {
            EXPECT_EQ(players.rates[port], c.speed);
        }
    }
    // A rate off the ladder never reaches the wanted one: one failed step ends it.
    players.rates[port] = 3;
    players.calls.clear();
    EXPECT_FALSE(ctrl.PlayToSpecialSpeed(0, 8));
    // Guards against a loop that keeps stepping towards a rate it can't reach.
    EXPECT_EQ(players.calls.size(), 1u);
    EXPECT_FALSE(ctrl.PlayToSpecialSpeed(4, 2)) << "no such window";
    Searched(5, kCh[2], 0x80000009u);
    EXPECT_FALSE(ctrl.PlayToSpecialSpeed(5, 2)) << "a window without a port";
}

TEST_F(ControllerTest, SoundIsOnForOneWindowAtATime)
{
    const int port0 = Playing(0, kCh[0], 0x80000001u);
    const int port3 = Playing(3, kCh[1], 0x80000002u);
    const unsigned int play0 = ctrl.GetStreamIDByIndex(0);
    const unsigned int play3 = ctrl.GetStreamIDByIndex(3);
    players.calls.clear();
    ASSERT_TRUE(ctrl.OpenAudio(0));
    // The sound is already on for this window, so the call succeeds and adds nothing to the
    // expected calls.
    EXPECT_TRUE(ctrl.OpenAudio(0));
    ASSERT_TRUE(ctrl.OpenAudio(3));
    // The old window's sound is switched off completely, at the port and for its stream, before
    // the new one is switched on.
    const std::vector<PlayerCall> expected = {{"PlayAudio", port0, play0, 0}, {"OpenSound", 0, play0, 0},
                                              {"StopAudio", port0, 0, 0},     {"CloseSound", 0, play0, 0},
                                              {"PlayAudio", port3, play3, 0}, {"OpenSound", 0, play3, 0}};
    EXPECT_EQ(players.calls, expected);
    EXPECT_TRUE(ctrl.IsAudioOpened(3));
    EXPECT_FALSE(ctrl.IsAudioOpened(0));

    // Windows 0 to 2 not open: the iterator over window 3 still knows the sound.
    ctrl.CloseStream(0);
    CCompatiblePlaybackOPCtrl::CPlaybackIterator only3(&ctrl, 3);
    ASSERT_TRUE(only3.HasNext());
    EXPECT_EQ(only3.GetNext(), 3);
    EXPECT_TRUE(only3.IsAudioOpend());
    CCompatiblePlaybackOPCtrl::CPlaybackIterator none(&ctrl, 2);
    EXPECT_FALSE(none.HasNext());
    EXPECT_FALSE(none.IsAudioOpend());

    players.calls.clear();
    // Closing the window that has the sound must switch it off too. Otherwise the audio window
    // would go on naming a closed window.
    EXPECT_TRUE(ctrl.CloseStream(3));
    EXPECT_EQ(ctrl.GetAudioWindow(), -1);
    EXPECT_EQ(players.Named("StopAudio").size(), 1u);
    EXPECT_EQ(players.Named("CloseSound")[0].a, play3);
}

TEST_F(ControllerTest, SynchronisedPlaybackHoldsTheWindowsInStep)
{
    // One window: switching on only sets the flag.
    Playing(0, kCh[0], 0x80000001u);
    quillet.Clear();
    EXPECT_TRUE(ctrl.SwitchSynPlayback(true));
    EXPECT_TRUE(ctrl.IsSynPlay());
    EXPECT_TRUE(quillet.Calls().empty());
    ctrl.SwitchSynPlayback(false);

    const int port1 = Playing(1, kCh[1], 0x80000002u);
    const int port2 = Playing(2, kCh[2], 0x80000003u);
    // The selected window (2, the last opened) at D+150 at rate 2.
    players.rates[port2] = 2;
    // Gives window 2 its current time, which together with its rate becomes the common start and
    // speed when synchronising is switched on.
    ctrl.UpdateSynPlaybackInfo(2, D + 150);
    quillet.Clear();
    players.calls.clear();
    // One task ID for each of the three reopened streams.
    quillet.ids = {11, 12, 13};
    ASSERT_TRUE(ctrl.SwitchSynPlayback(true));
    EXPECT_EQ(ctrl.GetSynSpeed(), 2);
    const auto opened = Named("PlaybackControlPlay");
    ASSERT_EQ(opened.size(), 3u) << "every window reopened at the selected second";
    for (const QuilletCall& c : opened)
        EXPECT_EQ(c.start, D + 150);
    EXPECT_EQ(Named("PlaybackControlStop").size(), 3u);

    // First frames: each window joins and is brought to the sync speed.
    int ports[3];
    for (int w = 0; w < 3; ++w) {
        // The ports are read again after the reopen instead of relying on the numbers from before
        // it.
        CCompatiblePlaybackOPCtrl::CPlaybackIterator it(&ctrl, w);
        it.GetPortID(ports[w]);
        // 200 means the window has no frame yet since it was opened, so it takes no part in the
        // comparison.
        EXPECT_EQ(ctrl.GetSynState(w), 200u);
    }
    (void)port1;
    // Only the differences between the times count in the check, so small numbers do.
    const unsigned long long t[3] = {100, 103, 105};
    for (int w = 0; w < 3; ++w) {
        // The first reported time moves a window from 200 to 201, in step, and brings its new port
        // from rate 1 to the common rate 2.
        ctrl.UpdateSynPlaybackInfo(w, t[w]);
        EXPECT_EQ(ctrl.GetSynState(w), 201u);
        EXPECT_EQ(players.rates[ports[w]], 2);
    }
    struct Step
    {
        // The smallest time sets the pace and a window ahead of it waits in state 202. At 100,
        // 103, 105 windows 1 and 2 wait. When window 0 reaches 103, window 1 is released, and at
        // 105 window 2 is too.
        unsigned long long times[3];
        unsigned int states[3];
        bool waitingText[3];
    } steps[] = {
        {{100, 103, 105}, {201, 202, 202}, {false, true, true}},
        {{103, 103, 105}, {201, 201, 202}, {false, false, true}},
        {{105, 105, 105}, {201, 201, 201}, {false, false, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.times[0]);
        for (int w = 0; w < 3; ++w)
            if (ctrl.GetSynState(w) != 202)
                ctrl.UpdateSynPlaybackInfo(w, s.times[w]);
        // A waiting window shows no frame; its time stands.
        quillet.Clear();
        // The states change here. A waiting window is paused and shows the waiting text, and both
        // are undone when the slowest window has caught up with it.
        ctrl.CheckSynPlayback();
        for (int w = 0; w < 3; ++w) {
            EXPECT_EQ(ctrl.GetSynState(w), s.states[w]) << w;
            EXPECT_EQ(ctrl.IsSynWait(w), s.states[w] == 202) << w;
            EXPECT_EQ(players.texts[ports[w]], s.waitingText[w] ? kWaiting : QString()) << w;
            EXPECT_EQ(players.paused[ports[w]], s.states[w] == 202) << w;
        }
    }

    // The user's pause and play, faster and slower.
    ASSERT_TRUE(ctrl.SynPause());
    for (int w = 0; w < 3; ++w)
        EXPECT_EQ(ctrl.GetSynState(w), 203u);
    players.calls.clear();
    // Single steps go to every window while all of them are paused in state 203.
    ASSERT_TRUE(ctrl.SynOneByOneForward());
    EXPECT_EQ(players.Named("OneByOneForward").size(), 3u);
    ASSERT_TRUE(ctrl.SynPlay());
    for (int w = 0; w < 3; ++w) {
        EXPECT_EQ(ctrl.GetSynState(w), 201u);
        EXPECT_FALSE(players.paused[ports[w]]);
    }
    ASSERT_TRUE(ctrl.SynFast());
    EXPECT_EQ(ctrl.GetSynSpeed(), 4);
    ASSERT_TRUE(ctrl.SynSlow());
    EXPECT_EQ(ctrl.GetSynSpeed(), 2);

    // A new time: every window reopened there, out of step until its first frame, speed 1.
    quillet.Clear();
    quillet.ids = {21, 22, 23};
    // D + 320 lies in the second recording, so each window can start there. The common speed of 2
    // isn't carried over.
    ASSERT_TRUE(ctrl.ChangeSynPlayTime(D + 320));
    EXPECT_EQ(ctrl.GetSynSpeed(), 1);
    EXPECT_EQ(Named("PlaybackControlPlay").size(), 3u);
    for (int w = 0; w < 3; ++w)
        EXPECT_EQ(ctrl.GetSynState(w), 200u);

    // A normal end leaves the window out of the check.
    for (int w = 0; w < 3; ++w)
        ctrl.UpdateSynPlaybackInfo(w, D + 320 + w);
    EXPECT_TRUE(ctrl.NotifyStreamNormalEnd(0));
    EXPECT_EQ(ctrl.GetSynState(0), 204u);
    EXPECT_TRUE(ctrl.IsStreamNormalEnd(0));
    // The windows stand at D + 320, D + 321 and D + 322. If the ended window 0 still counted,
    // window 1 would be a second ahead and would wait for a time that never advances.
    ctrl.CheckSynPlayback();
    EXPECT_EQ(ctrl.GetSynState(1), 201u) << "the minimum is 321 without window 0";
    EXPECT_EQ(ctrl.GetSynState(2), 202u);

    // Off: waiting windows resume, every state back to 200.
    ASSERT_TRUE(ctrl.SwitchSynPlayback(false));
    for (int w = 0; w < 3; ++w)
        EXPECT_EQ(ctrl.GetSynState(w), 200u);
    EXPECT_FALSE(players.paused[ctrl.GetDisplayWndManager()->GetItemData(2) ? ports[2] : 0]);
    EXPECT_EQ(players.texts[ports[2]], QString());
    // With synchronising off these calls still report success but leave the windows alone.
    EXPECT_TRUE(ctrl.ChangeSynPlayTime(D));
    EXPECT_TRUE(ctrl.SynPause());
    EXPECT_EQ(ctrl.GetSynState(1), 200u) << "nothing while off";
}

TEST_F(ControllerTest, ClosingByChannelInWindowOrderAndQuitClosesEverything)
{
    Playing(3, kCh[0], 0x80000001u);
    Playing(1, kCh[0], 0x80000002u);
    Playing(2, kCh[1], 0x80000003u);
    // Window 0 has only a search, yet closing it also writes a DeviceStop entry, hence three
    // entries for two playing windows.
    Searched(0, kCh[0], 0x80000004u);
    PlaybackLog().clear();
    ctrl.CloseStreamsByChannelNode(kCh[0]);
    EXPECT_EQ(PlaybackLog().entries, (std::vector<LogEntry>{{"DeviceStop", kCh[0], 1}, {"DeviceStop", kCh[0], 1},
                                                            {"DeviceStop", kCh[0], 1}}));
    EXPECT_EQ(ctrl.GetChannelIDByIndex(0), 0u);
    EXPECT_EQ(ctrl.GetChannelIDByIndex(1), 0u);
    EXPECT_EQ(ctrl.GetChannelIDByIndex(3), 0u);
    EXPECT_EQ(ctrl.GetChannelIDByIndex(2), kCh[1]);

    // Without an index the iterator walks the open windows in ascending order and skips the empty
    // ones. After the loop it still stands on window 2, which the getters below rely on.
    CCompatiblePlaybackOPCtrl::CPlaybackIterator all(&ctrl);
    std::vector<int> seen;
    while (all.HasNext())
        seen.push_back(all.GetNext());
    EXPECT_EQ(seen, (std::vector<int>{2}));
    unsigned int channel = 0, stream = 0, mask = 0;
    EXPECT_TRUE(all.GetChannelID(channel));
    EXPECT_TRUE(all.GetStreamID(stream));
    EXPECT_TRUE(all.GetEventMask(mask));
    EXPECT_EQ(all.GetIndexByStreamID(stream), 2);
    EXPECT_EQ(all.GetIndexByStreamID(stream + 100), -1);

    // A second playing window, so that Quit has more than one to close.
    Playing(4, kCh[2], 0x80000005u);
    quillet.Clear();
    PlaybackLog().clear();
    ctrl.Quit();
    EXPECT_EQ(Named("PlaybackControlStop").size(), 2u) << "no device stream is left running";
    EXPECT_EQ(PlaybackLog().entries.size(), 2u);
    EXPECT_EQ(ctrl.GetStreamIDByIndex(2), 0u);
    EXPECT_EQ(streams.GetStreamType(ctrl.GetEventIDByIndex(4)), 0u);
    // The player calls were never cleared, so this counts the whole test: two ports from the close
    // by channel and two from Quit. Window 0 never had one.
    EXPECT_EQ(players.Named("DestoryPort").size(), 4u) << "every port that was made";
}
