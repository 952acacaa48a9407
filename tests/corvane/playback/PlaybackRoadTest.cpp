// The road of a playback against the simulated device: the controller, the stream control and its
// request layer, libquillet, the player manager and the real media library, in each of the
// device's ways of crossing a gap between two recordings.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "corvane/display/PlaybackSignal.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tests/corvane/display/PlayerTestUtil.h"
#include "tests/corvane/display/RefreshArea.h"
#include "tests/quillet/DevsimFixture.h"
#include "tools/devsim/DevSimCommands.h"
#include "tools/devsim/DevSimStream.h"
#include "platform/brasko/WireCodec.h"

namespace {

constexpr unsigned kDev = 950;
constexpr unsigned kCh0 = 951;
// 2026-03-10 00:00:00 in Berlin.
const unsigned long long D = 1773097200ull;

// The start of a playback or backup request.
unsigned long long StartOf(const devsim::FrameRecord& f)
{
    // The start is read from the first eight payload bytes. A shorter payload gives 0, which
    // equals none of the starts the tests expect, so a cut request fails the comparison instead of
    // being read past its end.
    return f.payload.size() >= 8 ? brasko_wire::GetU64(f.payload.data()) : 0;
}

// Runs the GUI thread's event loop before each check. The queued calls set up in this file (taking
// in a search result, passing on frame indexes) run only there, so a wait that did not process
// events would block the progress it waits for.
bool GuiEventually(const std::function<bool()>& cond, int limitMs = 20000)
{
    return Eventually(
        [&] {
            QCoreApplication::processEvents();
            return cond();
        },
        limitMs);
}

// The stream control's events as the playback view takes them: a search result is taken in on the
// GUI thread; the rest is kept.
class ViewRelay : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param e, CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        {
            // Updates may arrive on another thread while the test reads the log, so the append is
            // locked. The lock ends with this block, before anything is posted.
            std::lock_guard<std::mutex> g(m);
            events.push_back(std::vector<unsigned long long>(e.words, e.words + 6));
        }
        if (e.words[0] == 0x314) {
            const unsigned int task = static_cast<unsigned int>(e.words[2]);
            // The task number is copied into the lambda because the event is gone by the time the
            // queued call runs, at a later turn of the GUI thread's event loop.
            QMetaObject::invokeMethod(
                qApp, [task] { CAppPlaybackStreamCtrl::Instance()->DeviceEventDataReach(task); }, Qt::QueuedConnection);
        }
    }
    // Returns a copy made under the lock, so a test can index the result while further events come
    // in.
    std::vector<std::vector<unsigned long long>> Of(unsigned long long code)
    {
        std::lock_guard<std::mutex> g(m);
        std::vector<std::vector<unsigned long long>> out;
        for (const auto& e : events)
            if (e[0] == code)
                out.push_back(e);
        return out;
    }
    std::mutex m;
    std::vector<std::vector<unsigned long long>> events;
};

// Counts the packets of one stream and its end.
class StreamCounter : public CStreamCaptureObserver
{
public:
    // Ignores deliveries until `id` is set to the wanted stream. A delivery without data marks the
    // stream's end.
    void StreamCapture(unsigned int stream, const char* data, unsigned long length, unsigned int flag) override
    {
        if (stream != id)
            return;
        if (!data || length == 0) {
            // Stored before `ended`, so a test that has seen `ended` also reads the right flag.
            endFlag = flag;
            ended = true;
        } else {
            ++packets;
        }
    }
    std::atomic<unsigned int> id{0};
    std::atomic<unsigned long> packets{0};
    std::atomic<bool> ended{false};
    std::atomic<unsigned int> endFlag{0};
};

class PlaybackRoadTest : public DevsimTest
{
protected:
    void SetUp() override
    {
        // D is a midnight in Berlin, so local time has to be Berlin's for it to start a day. tzset
        // makes the C library take up the changed variable.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        DevsimTest::SetUp();
        AddRecorder(kDev, 2);
        ASSERT_TRUE(dev);
        // Channel index 0 is kCh0. The end second counts as recorded: D+100 to D+102 is three
        // seconds, so the two recordings last six, and their 150 frames make 25 a second. The gap
        // runs from there to D+110.
        dev->Requests().SetRecordSegments(0, {{0x2, D + 100, D + 102}, {0x4, D + 110, D + 112}});
        // Options are read, changed and written back, so the ones not named here keep their
        // values. This happens before the connection is made.
        devsim::StreamOptions o = dev->Streams().Options();
        o.followRecordings = true;
        o.playbackFlowControl = true;
        dev->Streams().SetOptions(o);
        ASSERT_TRUE(Connect(kDev, 2));

        zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
        manager = CPlayerManager::Instance();
        manager->Initial(0, &factory);
        manager->AddObserver(&playerEvents);
        streams = CAppPlaybackStreamCtrl::Instance();
        streams->Ready();
        streams->AddObserver(&relay);
        // The pane's part: frame indexes pace the device, refresh requests repaint the cell.
        QObject::connect(IntelligentPlaybackSignal::Instance(), &IntelligentPlaybackSignal::sig_RefreshPlay, &receiver,
                         [](tuint32 stream, tint32 index) {
                             CAppPlaybackStreamCtrl::Instance()->RefreshPlay(stream, static_cast<unsigned int>(index));
                         },
                         Qt::QueuedConnection);
        // The top widget owns the area as its child, so `area` must not be used once `top` is
        // reset.
        top = std::make_unique<QWidget>();
        top->resize(820, 620);
        area = new RefreshArea(top.get());
        area->setGeometry(10, 10, 800, 600);
        ctrl = std::make_unique<CCompatiblePlaybackOPCtrl>(1);
        ASSERT_TRUE(ctrl->InitialDisplay(area, nullptr));
        ctrl->LoadInfo();
        QObject::connect(area, &RefreshArea::sig_Refresh, &receiver, [this](int cell) { ctrl->RefreshPlay(cell); });
        top->show();
        // Waits until the window is really on screen, so that each test starts with a surface that
        // can be painted.
        ASSERT_TRUE(GuiEventually([&] { return top->windowHandle() && top->windowHandle()->isExposed(); }));
    }
    // After the library stopped: replies and packets on their way reach the stream control and
    // the player manager.
    void Release() override
    {
        // The checks for null let this run after a SetUp that stopped early. The controller goes
        // first, while the area it displays in still exists; then the widgets, the stream control
        // and last the player manager.
        if (ctrl)
            ctrl->Quit();
        ctrl.reset();
        top.reset();
        if (streams) {
            // The relay and the player's event log are members of the fixture, so both are taken
            // off their subjects before the fixture is destroyed.
            streams->DeleteObserver(&relay);
            streams->UnReady();
            streams->Quit();
        }
        if (manager) {
            manager->DeleteObserver(&playerEvents);
            manager->Quit();
            CPlayerManager::Release();
        }
    }
    // Collects the matching frames of every connection since the device started. The list only
    // grows, so a test that plays more than once compares it with an earlier count.
    std::vector<devsim::FrameRecord> Opens(uint32_t command)
    {
        std::vector<devsim::FrameRecord> out;
        for (const devsim::ConnectionRecord& c : dev->Records())
            for (const devsim::FrameRecord& f : c.frames)
                if (f.command == command)
                    out.push_back(f);
        return out;
    }
    // Looks only at the event code, so an end in any window counts. A test with several plays has
    // to clear the log before each one.
    bool PlayerEnded()
    {
        for (const auto& e : playerEvents.events)
            if (e[0] == 0x308)
                return true;
        return false;
    }
    // The port stays 0 when the iterator sets none, which callers can tell from a real port, as
    // those start at 1.
    int PortOf(int window)
    {
        CCompatiblePlaybackOPCtrl::CPlaybackIterator it(ctrl.get(), window);
        int port = 0;
        it.GetPortID(port);
        return port;
    }

    CStreamCtrlConcreteFactory factory;
    CPlayerManager* manager = nullptr;
    CAppPlaybackStreamCtrl* streams = nullptr;
    ViewRelay relay;
    pt::EventLog playerEvents;
    QObject receiver;
    std::unique_ptr<QWidget> top;
    RefreshArea* area = nullptr;
    std::unique_ptr<CCompatiblePlaybackOPCtrl> ctrl;
};

} // namespace

// Plays the same two recordings under three device behaviours. What is presented and how it ends
// must be the same each time; only the number of 0x803 requests may differ.
TEST_F(PlaybackRoadTest, PlayCrossesIntoTheNextRecordingInEachGapBehaviourAndEndsInThePlayer)
{
    struct Case
    {
        const char* what;
        devsim::RecordGap gap;
        size_t opens; // 0x803 sent: a new one only where the frames or the task's end ask for it
    } cases[] = {
        {"jump", devsim::RecordGap::kJump, 1},
        {"end each", devsim::RecordGap::kEndEach, 2},
        {"stamp gaps", devsim::RecordGap::kStampGaps, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dev->Streams().SetRecordGap(kCh0, c.gap);
        // Requests of earlier cases stay in the device's records. The second case starts at 1 and
        // ends at 3, so the difference, 2, is what it sent itself.
        const size_t before = Opens(0x803).size();
        playerEvents.events.clear();
        // From inside the gap before the first recording.
        ASSERT_TRUE(ctrl->OpenRecStream(kCh0, D + 50, D + 86399, 0, 0xFF, 0xC05));
        const int port = PortOf(0);
        ASSERT_GE(port, 1);
        ASSERT_TRUE(GuiEventually([&] { return relay.Of(0x312).size() > 0; })) << "the day's recordings";
        ASSERT_TRUE(GuiEventually([&] { return PlayerEnded(); }, 30000)) << "the end of the last recording";
        const auto opens = Opens(0x803);
        // Asserted rather than expected, because the lines below index into the list by these
        // counts.
        ASSERT_EQ(opens.size() - before, c.opens);
        EXPECT_EQ(StartOf(opens[before]), D + 100) << "the first recording's start";
        if (c.opens == 2) {
            EXPECT_EQ(StartOf(opens.back()), D + 110) << "the second recording's start";
        }
        // The queue behind the end drains: both recordings are presented, 150 frames in all.
        auto presented = [&] {
            zorvan_testing::PortCounters counters;
            zorvan_testing::GetPortCounters(manager->PlayerOf(port)->GetPort(), counters);
            return counters.presented;
        };
        // The bound leaves five of the 150 frames as margin, yet it can't be met by the first
        // recording alone, which has about 75.
        EXPECT_TRUE(GuiEventually([&] { return presented() >= 145; })) << presented();
        EXPECT_EQ(playerEvents.events.back(),
                  (pt::Words{0x308, 0xD01, 0, static_cast<int32_t>(ctrl->GetStreamIDByIndex(0)), 0}));
        // Starts at -1 so that a call that sets nothing fails the check. Indexes count from 0, so
        // 1 is the second recording.
        int index = -1;
        streams->GetSegmentIndex(ctrl->GetStreamIDByIndex(0), index);
        EXPECT_GE(index, 1);
        // Frees window 0 for the next case, which opens on the same window.
        ASSERT_TRUE(ctrl->CloseStream(0));
    }
}

TEST_F(PlaybackRoadTest, RefusedPlayGivesTheDevicesCodeAndABackupRunsToItsEnd)
{
    // The refusal code set here has to come back unchanged as the last word of the 0x305 event.
    dev->Streams().Refuse(0x803, 0x1234, 1);
    ASSERT_TRUE(ctrl->OpenRecStream(kCh0, D, D + 86399, 1, 0xFF, 0xC05));
    ASSERT_TRUE(GuiEventually([&] { return relay.Of(0x305).size() == 1; }));
    EXPECT_EQ(relay.Of(0x305)[0][4], 0xC02u);
    EXPECT_EQ(relay.Of(0x305)[0][5], 0x1234u);
    ASSERT_TRUE(ctrl->CloseStream(1));

    dev->Streams().SetRecordGap(kCh0, devsim::RecordGap::kEndEach);
    // The refused play may already have led to 0x312 events, so the backup is measured against
    // this count and not against zero.
    const size_t drawn = relay.Of(0x312).size();
    StreamCounter counter;
    streams->AddOutStreamObsever(&counter);
    const unsigned int search = streams->CreateFindBackupEventInfo(kCh0, D, D + 86399, -1, 0xFF, 0xC02);
    ASSERT_NE(search, 0u);
    // The range begins inside the first recording and ends inside the second, so the backup has to
    // cross the gap. Its second request must start at D+110, where the second recording begins.
    const unsigned int backup = streams->BackupStreamStart(kCh0, D + 101, D + 111, -1, 0xFF, search);
    ASSERT_NE(backup, 0u);
    // The ID is known only once the start has returned. Packets delivered before this line are not
    // counted, so the packet check below is a lower bound.
    counter.id = backup;
    ASSERT_TRUE(GuiEventually([&] { return relay.Of(0x313).size() + relay.Of(0x314).size() > 0; }));
    ASSERT_TRUE(GuiEventually([&] { return counter.ended.load(); }, 30000));
    EXPECT_GT(counter.packets.load(), 40u);
    EXPECT_EQ(relay.Of(0x312).size(), drawn) << "a backup search draws nothing";
    const auto opens = Opens(0x809);
    ASSERT_EQ(opens.size(), 2u) << "one backup task per recording";
    EXPECT_EQ(StartOf(opens[1]), D + 110);
    streams->BackupStreamStop(backup, 0);
    EXPECT_EQ(streams->GetStreamType(backup), 0u);
    // The counter is a local, so it must be taken off the stream control before the test returns.
    streams->DelOutStreamObsever(&counter);
}

namespace {
// Holds every delivery a moment, as a slow receiver does on libbrasko's I/O thread.
class SlowReceiver : public CStreamCaptureObserver
{
public:
    void StreamCapture(unsigned int, const char*, unsigned long, unsigned int) override
    {
        // Counts the deliveries of all streams together, so progress in either window satisfies
        // the waits below.
        ++calls;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    std::atomic<unsigned long> calls{0};
};
} // namespace

TEST_F(PlaybackRoadTest, GuiControlsWhileSegmentsChangeOnTheIoThreadAllFinish)
{
    // Short recordings that end each: the I/O thread stops and opens device tasks all along.
    dev->Requests().SetRecordSegments(0, {{0x2, D + 100, D + 100}, {0x4, D + 102, D + 102}, {0x4, D + 104, D + 104},
                                          {0x2, D + 106, D + 106}, {0x2, D + 108, D + 120}});
    // The second channel has one long recording, so its window plays on steadily while the first
    // one changes segments.
    dev->Requests().SetRecordSegments(1, {{0x2, D + 100, D + 120}});
    dev->Streams().SetRecordGap(kCh0, devsim::RecordGap::kEndEach);
    SlowReceiver slow;
    streams->AddOutStreamObsever(&slow);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ctrl->OpenRecStream(kCh0, D + 100, D + 86399, 0, 0xFF, 0xC05));
        ASSERT_TRUE(ctrl->OpenRecStream(kCh0 + 1, D + 100, D + 86399, 1, 0xFF, 0xC05));
        // Taken after both opens, so the wait below needs more than 20 further deliveries and the
        // controls meet running streams.
        const unsigned long before = slow.calls;
        ASSERT_TRUE(GuiEventually([&] { return slow.calls > before + 20; }));
        EXPECT_TRUE(ctrl->Pause(0));
        EXPECT_TRUE(ctrl->Play(0, 0));
        // Reopens window 1 without closing it first, at a time inside its only recording.
        EXPECT_TRUE(ctrl->OpenRepeatStream(kCh0 + 1, D + 110, D + 86399, 1, 0xFF));
        const unsigned long seen = slow.calls;
        ASSERT_TRUE(GuiEventually([&] { return slow.calls > seen + 10; }));
        // The closing order alternates: even rounds close window 0 first, odd rounds window 1, so
        // each window is also closed while the other still runs.
        EXPECT_TRUE(ctrl->CloseStream(round % 2));
        EXPECT_TRUE(ctrl->CloseStream(1 - round % 2));
    }
    streams->DelOutStreamObsever(&slow);
    // Six rounds with two windows give at least 12 stops. Segment changes and the reopened stream
    // can add more, hence a lower bound.
    EXPECT_GE(Opens(0x807).size(), 12u) << "every device stream stopped";
}

TEST_F(PlaybackRoadTest, ADroppedConnectionEndsThePlayInThePlayer)
{
    ASSERT_TRUE(ctrl->OpenRecStream(kCh0, D + 100, D + 86399, 2, 0xFF, 0xC05));
    StreamCounter counter;
    // Set before the counter is added, so it counts from its first delivery on.
    counter.id = ctrl->GetStreamIDByIndex(2);
    streams->AddOutStreamObsever(&counter);
    // Lets the play get under way, so that the drop hits a running stream and not one still being
    // opened.
    ASSERT_TRUE(GuiEventually([&] { return counter.packets > 10; }));
    dev->Drop();
    ASSERT_TRUE(GuiEventually([&] { return counter.ended.load(); }));
    EXPECT_EQ(counter.endFlag.load(), 0x20000013u) << "send failed";
    ASSERT_TRUE(GuiEventually([&] { return PlayerEnded(); }));
    EXPECT_EQ(playerEvents.events.back(), (pt::Words{0x308, 0xD01, 2, static_cast<int32_t>(counter.id), 0}));
    streams->DelOutStreamObsever(&counter);
}
