// The live road against the simulated device: libquillet, the demultiplexer, a live port of the
// player manager and the real media library drawing into a cell of a split screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMetaObject>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/display/BEX_FileStream.h"
#include "corvane/display/BEX_RealStreamPlay.h"
#include "corvane/display/PlaybackSignal.h"
#include "corvane/display/LiveStreamDemux.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "tests/corvane/display/RefreshArea.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tests/corvane/display/PlayerTestUtil.h"
#include "tests/quillet/DevsimFixture.h"
#include "tools/devsim/DevSimStream.h"

namespace {

constexpr unsigned kDev = 900;
constexpr unsigned kCh0 = 901;
constexpr unsigned kCh1 = 902;


// The test runs on the GUI thread, so waiting must also handle its events: without that, paints,
// window exposure and queued slots would not happen and the condition could stay false until the
// limit.
bool GuiEventually(const std::function<bool()>& cond, int limitMs = 10000)
{
    return Eventually(
        [&] {
            QCoreApplication::processEvents();
            return cond();
        },
        limitMs);
}

// All three channels must be below 20: (19, 19, 19) is dark, (20, 0, 0) is not.
bool Dark(QRgb c)
{
    return qRed(c) < 20 && qGreen(c) < 20 && qBlue(c) < 20;
}

// Pixels of an image that are not black.
int Lit(const QImage& image)
{
    // Samples every fourth pixel of every fourth row, so a count of 100 stands for roughly 1600
    // pixels of the image.
    int n = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            n += Dark(image.pixel(x, y)) ? 0 : 1;
    return n;
}

// Joins a connected recorder with two channels, a visible split view and the player manager. Tests
// open ports through Open, which lists them in ports; whatever is still listed at the end is
// closed by Release.
class LiveRoadTest : public DevsimTest
{
protected:
    void SetUp() override
    {
        DevsimTest::SetUp();
        AddRecorder(kDev, 2);
        ASSERT_TRUE(Connect(kDev, 2));

        // Chosen before the manager starts and before any port exists, so that playing does not
        // depend on the sound hardware of the machine.
        zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
        manager = CPlayerManager::Instance();
        manager->Initial(0, &factory);
        top = std::make_unique<QWidget>();
        top->resize(820, 620);
        area = new RefreshArea(top.get());
        area->setGeometry(10, 10, 800, 600);
        // Sixteen cells are made but four are laid out, so cells 0 to 3 can be seen and a higher
        // one such as 9 is parked.
        display.Initial(area, 16);
        display.SetRegionWndBKColor(QColor(20, 25, 30));
        display.SetRegionCellCount(4);
        // The signal names a cell while the manager works with ports. The cell's item data,
        // written by Open, translates one into the other.
        QObject::connect(area, &RefreshArea::sig_Refresh, [this](int cell) { manager->RefreshPlay(int(display.GetItemData(cell))); });
        top->show();
        // A window that is not exposed gets no paints, and the tests' paint counters would not
        // move.
        ASSERT_TRUE(GuiEventually([&] { return top->windowHandle() && top->windowHandle()->isExposed(); }));
    }
    // After the library stopped: packets on their way reach the player manager's ports.
    void Release() override
    {
        // Still null when SetUp ended at a failed connection, before the manager was fetched.
        if (!manager)
            return;
        // Ports go first because they draw into the cells' windows. Then the display quits while
        // its widgets still exist, top takes area with it as its child, and the manager is
        // released last.
        for (int port : ports) {
            manager->Stop(port);
            manager->Detach(port);
            manager->DestoryPort(port, false);
        }
        display.Quit();
        top.reset();
        manager->Quit();
        CPlayerManager::Release();
    }
    // A live port playing the device's main stream in a cell; its packets flow once run.
    int Open(int cell, unsigned& stream, unsigned channel = kCh0, bool run = true)
    {
        int port = 0;
        EXPECT_TRUE(manager->CreatePlayPort(0x102, 1, port, -1));
        ports.push_back(port);
        // Opening alone brings no packets. The port is attached and set playing before
        // QUILLET_Run, so the first packets already find a player.
        stream = QUILLET_RequestOpenLiveStream(channel, 1, 0, nullptr, nullptr);
        EXPECT_NE(stream, 0u);
        manager->SetItemData(port, stream);
        // Links the cell back to its port for the refresh signal wired in SetUp.
        display.SetItemData(cell, static_cast<unsigned int>(port));
        manager->Attach(port, reinterpret_cast<void*>(display.GetWnd(cell)), stream, 0);
        manager->Play(port);
        if (run)
            QUILLET_Run(stream);
        return port;
    }
    // The cell's port closed as a live cell closes: the cell keeps its window, cleaned.
    void Close(int cell, int port)
    {
        manager->Stop(port);
        manager->Detach(port);
        manager->DestoryPort(port, false);
        // Taken off the list so that Release does not stop and destroy the same port again.
        ports.erase(std::remove(ports.begin(), ports.end(), port), ports.end());
        // Without this a later refresh of the cell would still be sent to the destroyed port.
        display.SetItemData(cell, 0);
        display.GetPicture(cell)->CleanKeepingWindow();
    }
    // Usable only while the port exists: the player is dereferenced without a check, and PlayerOf
    // gives null once the port is destroyed.
    zorvan_testing::PortCounters Counters(int port)
    {
        zorvan_testing::PortCounters c;
        EXPECT_TRUE(zorvan_testing::GetPortCounters(manager->PlayerOf(port)->GetPort(), c));
        return c;
    }

    CStreamCtrlConcreteFactory factory;
    CPlayerManager* manager = nullptr;
    std::unique_ptr<QWidget> top;
    RefreshArea* area = nullptr;
    CVideoDisplayWndManager display;
    std::vector<int> ports;
};

} // namespace

TEST_F(LiveRoadTest, TheCellShowsTheClipAndObserversGetItsFrames)
{
    unsigned stream = 0;
    const int port = Open(0, stream);
    EXPECT_EQ(port, 889);
    pt::FrameLog frames;
    manager->AddObserver(port, &frames);
    ASSERT_TRUE(GuiEventually([&] { return frames.Count() >= 5; }));
    // The log is a local, so it must be off the port before the test ends; removing it here also
    // means no new frames arrive while they are checked.
    manager->DeleteObserver(port, &frames);
    for (const auto& f : frames.Frames()) {
        EXPECT_EQ(f.kind, 2u);
        EXPECT_EQ(f.stream, stream);
        EXPECT_EQ(f.width, 704);
        EXPECT_EQ(f.height, 576);
    }
    // Decoded frames do not prove drawing, so the grab waits for several paints of this port.
    ASSERT_TRUE(GuiEventually([&] { return Counters(port).painted > 2; }));
    CPictureDisplayStatic* cell = display.GetPicture(0);
    EXPECT_GT(Lit(cell->grab().toImage()), 100) << "the clip is drawn in the cell";

    // The stream stops: with the refresh wired, the event loop settles and paints no more.
    QUILLET_RequestCloseLiveStream(stream, 1);
    // Paints already under way may still finish after the close. Each round handles events 20
    // times and the loop ends at the first round without a new paint, or after 50 rounds. The 200
    // passes that follow must add none: a paint that asked for a refresh, which painted again,
    // would keep the count rising.
    auto settled = Counters(port).painted;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        const auto now = Counters(port).painted;
        if (now == settled)
            break;
        settled = now;
    }
    for (int i = 0; i < 200; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(Counters(port).painted, settled) << "no refresh loop";
}

// One channel in two cells is two tasks of the device, each stamped from its own start: each
// player decodes only its own, the frames in order and a whole number of frame intervals apart.
TEST_F(LiveRoadTest, OneChannelInTwoCellsPlaysCleanInBoth)
{
    unsigned s0 = 0, s1 = 0;
    const int p0 = Open(0, s0);
    const int p1 = Open(1, s1);
    pt::FrameLog f0, f1;
    manager->AddObserver(p0, &f0);
    manager->AddObserver(p1, &f1);
    ASSERT_TRUE(GuiEventually([&] { return f0.Count() >= 30 && f1.Count() >= 30; }));
    manager->DeleteObserver(p0, &f0);
    manager->DeleteObserver(p1, &f1);
    // One frame interval is 400000 units. A gap of 800000, with a frame missing, still divides
    // evenly, whereas a frame from a task started 13 ms apart would leave a remainder.
    constexpr uint64_t kFrame = 40 * 10000; // 40 ms in 100-ns units
    for (const pt::FrameLog* log : {&f0, &f1}) {
        const auto frames = log->Frames();
        for (size_t i = 1; i < frames.size(); ++i) {
            // Checked before the remainder because the times are subtracted as they stand: a later
            // frame with an earlier time must fail here as disorder.
            ASSERT_GT(frames[i].time, frames[i - 1].time) << (log == &f0 ? "cell 0" : "cell 1") << ", frame " << i;
            ASSERT_EQ((frames[i].time - frames[i - 1].time) % kFrame, 0u)
                << (log == &f0 ? "cell 0" : "cell 1") << ", frame " << i << ": another task's frame between";
        }
    }
    EXPECT_EQ(Counters(p0).decodeErrors, 0u);
    EXPECT_EQ(Counters(p1).decodeErrors, 0u);
}

TEST_F(LiveRoadTest, HiddenParkedAndCoveredCellsCostNoDrawing)
{
    unsigned s0 = 0, s1 = 0;
    const int p0 = Open(0, s0);
    const int p1 = Open(1, s1, kCh1);
    // Both cells must have been drawn once, so that a paint count that stands still later is due
    // to the hiding and not to a slow start.
    ASSERT_TRUE(GuiEventually([&] { return Counters(p0).painted > 0 && Counters(p1).painted > 0; }));

    struct Case
    {
        const char* what;
        std::function<void()> hide, show;
    };
    // Each case takes cell 1 out of sight and brings it back; cell 0 is the one that stays or is
    // enlarged. SetRegionCellMax(0) toggles, so the same call enlarges and restores.
    const Case cases[] = {
        {"hidden view", [&] { area->hide(); }, [&] { area->show(); }},
        {"parked by a one-cell layout", [&] { display.SetRegionCellCount(1); }, [&] { display.SetRegionCellCount(4); }},
        {"covered by an enlarged cell", [&] { display.SetRegionCellMax(0); }, [&] { display.SetRegionCellMax(0); }},
    };
    for (const Case& c : cases) {
        c.hide();
        // Lets the change of layout and paints already queued finish before the counters are read,
        // or they would be counted against the hidden cell.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        const auto before = Counters(p1);
        pt::FrameLog frames;
        manager->AddObserver(p1, &frames);
        // Ten more frames show that decoding goes on while the cell is out of sight. With
        // presented rising but scaled and painted unchanged, only the drawing work is saved.
        ASSERT_TRUE(GuiEventually([&] { return frames.Count() >= 10; })) << c.what;
        manager->DeleteObserver(p1, &frames);
        const auto after = Counters(p1);
        EXPECT_GT(after.presented, before.presented) << c.what;
        EXPECT_EQ(after.scaled, before.scaled) << c.what;
        EXPECT_EQ(after.painted, before.painted) << c.what;
        c.show();
        // Compared with the count taken while hidden, so only a paint made after the cell came
        // back satisfies it.
        ASSERT_TRUE(GuiEventually([&] { return Counters(p1).painted > after.painted; })) << c.what << ": drawn again";
    }
}

// One dark colour all over: a cell's own background, nothing of a picture.
bool Plain(const QImage& image)
{
    // The first pixel sets the colour and may reach 48 in each channel. Every sampled pixel must
    // then equal it exactly, so a picture that merely has a dark corner still fails.
    const QRgb first = image.pixel(0, 0);
    if (qRed(first) > 48 || qGreen(first) > 48 || qBlue(first) > 48)
        return false;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

// Cells given their native windows ahead, as a live view's are: only the cells become native, a
// parked cell's window draws nothing, and a cell played into again after a close shows its
// background until the new channel's first picture.
TEST_F(LiveRoadTest, WindowsMadeAheadShowNothingOfAnEarlierChannelAndParkedCellsStayUnseen)
{
    // A probe for Qt's default behaviour: making one child widget native can turn its ancestors
    // and siblings native too. This plain widget beside the cells would show it.
    QWidget* sibling = new QWidget(area);
    sibling->setGeometry(0, 0, 10, 10);
    sibling->show();
    display.MakeWindowsAhead();
    // internalWinId reports a window without making one, whereas winId would create it and so make
    // the check pass by itself.
    ASSERT_TRUE(GuiEventually([&] {
        for (int i = 0; i < display.CellCount(); ++i)
            if (!display.GetPicture(i)->internalWinId())
                return false;
        return true;
    }));
    EXPECT_FALSE(area->testAttribute(Qt::WA_NativeWindow)) << "no native ancestor";
    EXPECT_FALSE(sibling->testAttribute(Qt::WA_NativeWindow)) << "no native sibling";

    // Cell 9 lies outside the layout of four. Its native window exists all the same, kept at one
    // pixel by one pixel.
    CPictureDisplayStatic* parked = display.GetPicture(9);
    ASSERT_TRUE(parked->windowHandle());
    EXPECT_EQ(parked->windowHandle()->geometry().size(), QSize(1, 1));
    unsigned sp = 0;
    const int pp = Open(9, sp, kCh1);
    {
        pt::FrameLog frames;
        manager->AddObserver(pp, &frames);
        ASSERT_TRUE(GuiEventually([&] { return frames.Count() >= 10; }));
        manager->DeleteObserver(pp, &frames);
    }
    EXPECT_GT(Counters(pp).presented, 0u);
    // The port did receive pictures, as presented shows, so the zeros here and below mean that
    // drawing was skipped and not that nothing arrived.
    EXPECT_EQ(Counters(pp).scaled, 0u) << "a parked cell is not drawn";
    EXPECT_EQ(Counters(pp).painted, 0u);

    CPictureDisplayStatic* cell = display.GetPicture(0);
    // Remembered and compared after the first drawing, after the close and after the second
    // channel: one native window must serve them all.
    const WId window = cell->internalWinId();
    unsigned s0 = 0;
    const int p0 = Open(0, s0);
    ASSERT_TRUE(GuiEventually([&] { return Counters(p0).painted > 2; }));
    EXPECT_EQ(cell->internalWinId(), window) << "the window made ahead is the one drawn into";
    ASSERT_GT(Lit(cell->grab().toImage()), 100) << "the first channel drawn";
    // The port is closed before its stream, so packets may still be on their way when the cell is
    // cleaned; none of them may leave a picture behind.
    Close(0, p0);
    QUILLET_RequestCloseLiveStream(s0, 1);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(cell->internalWinId(), window) << "kept over the close";
    EXPECT_TRUE(Plain(cell->grab().toImage())) << "its own background after the close";

    // The next channel's port is attached and playing, but no packet has come yet.
    unsigned s1 = 0;
    const int p1 = Open(0, s1, kCh1, false);
    // Asks for a redraw while the port has no picture. The paint count must stay at zero and the
    // cell plain, so neither the old channel nor an empty frame is drawn.
    manager->RefreshPlay(p1);
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(Counters(p1).painted, 0u);
    EXPECT_TRUE(Plain(cell->grab().toImage())) << "the background until the new channel's first picture";
    QUILLET_Run(s1);
    ASSERT_TRUE(GuiEventually([&] { return Counters(p1).painted > 2; }));
    EXPECT_GT(Lit(cell->grab().toImage()), 100) << "the new channel drawn";
    EXPECT_EQ(cell->internalWinId(), window);
}

TEST_F(LiveRoadTest, ClosingThePortWhilePacketsFlowIsClean)
{
    unsigned stream = 0;
    const int port = Open(2, stream);
    // Waits until decoding is well under way, and the stream is deliberately left open, so the
    // port is torn down with packets still coming in.
    ASSERT_TRUE(GuiEventually([&] { return Counters(port).decoded > 3; }));
    manager->Stop(port);
    manager->Detach(port);
    manager->DestoryPort(port, false);
    // The port is already destroyed; Release must not handle it again.
    ports.clear();
    EXPECT_EQ(CLiveStreamDemux::Instance().Joined(), 0u) << "no player left on the live road";
    EXPECT_EQ(manager->PlayerOf(port), nullptr);
    // Gives events queued before the teardown the chance to run against the port that is gone.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    // The next port goes on where the last one ended.
    unsigned again = 0;
    EXPECT_EQ(Open(3, again), port + 1);
}

namespace {
// Takes a search result in on the GUI thread, as the playback view does after 0x314.
class SearchResults : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param e, CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        // Other events pass through here as well; only a search result is handled, with its task
        // id in the third word.
        if (e.words[0] != 0x314)
            return;
        const unsigned int task = static_cast<unsigned int>(e.words[2]);
        // Queued to the application object, so the call runs on the GUI thread whichever thread
        // delivers the event. The task id is captured by value because the event is gone by then.
        QMetaObject::invokeMethod(
            qApp, [task] { CAppPlaybackStreamCtrl::Instance()->DeviceEventDataReach(task); }, Qt::QueuedConnection);
    }
};
} // namespace

TEST_F(LiveRoadTest, RecordingThroughTheStreamControlPausesQueuesDrainsAndEnds)
{
    // The current options are read, two fields changed and the whole set written back, which
    // leaves the other settings as they were. This comes before the streams are made.
    devsim::StreamOptions o = dev->Streams().Options();
    o.speed = 2; // twice the clip's rate
    o.followRecordings = false; // one pass of the clip, stamped from the start
    dev->Streams().SetOptions(o);
    pt::EventLog events;
    manager->AddObserver(&events);
    // Context object of the queued connection: the slot runs in the thread it lives in, here the
    // GUI thread. Its destruction also ends the connection, whose lambda refers to locals of this
    // test.
    QObject receiver;
    std::vector<std::pair<unsigned, int>> indexes;
    bool offGui = false;
    QObject::connect(IntelligentPlaybackSignal::Instance(), &IntelligentPlaybackSignal::sig_RefreshPlay, &receiver,
                     [&](tuint32 stream, tint32 index) {
                         // Accumulates, so a single call on another thread is enough to fail the
                         // check at the end.
                         offGui |= QThread::currentThread() != QCoreApplication::instance()->thread();
                         indexes.push_back({stream, index});
                     },
                     Qt::QueuedConnection);

    int port = 0;
    // The second argument is 2 where Open passes 1; the player must then be a file stream player,
    // which the cast below confirms and whose queue the test watches.
    ASSERT_TRUE(manager->CreatePlayPort(0x102, 2, port, -1));
    ports.push_back(port);
    auto* player = dynamic_cast<CBEX_FileStreamBase*>(manager->PlayerOf(port));
    ASSERT_NE(player, nullptr);
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::Instance();
    streams->Ready();
    SearchResults results;
    streams->AddObserver(&results);
    const unsigned long long start = 1700000000;
    // The search comes first because its id is handed to CreateFileStream. Both cover the same
    // twelve seconds, start to start + 12.
    const unsigned search = streams->CreateFindRecEventInfo(kCh0, start, start + 12, 0, 0xFF, 0xC05);
    ASSERT_NE(search, 0u);
    const unsigned stream = streams->CreateFileStream(kCh0, start, start + 12, 0, 0xFF, search);
    ASSERT_NE(stream, 0u);
    // An arbitrary mark that comes back as the third word of the end event.
    manager->SetItemData(port, 3);
    display.SetItemData(0, static_cast<unsigned int>(port));
    manager->Attach(port, reinterpret_cast<void*>(display.GetWnd(0)), stream, kCh0, 0);
    manager->Play(port);
    // Paused before ExecuteTask sets the stream going, so the queue builds up from the first
    // packets. State 519 is the paused one, and the second Pause below returns to 518, playing.
    manager->Pause(port);
    EXPECT_EQ(manager->GetPlayState(port), 519);
    streams->ExecuteTask(stream);

    // Paused, the library refuses once its input is full: the packets wait in the player.
    ASSERT_TRUE(GuiEventually([&] { return player->PendingCount() > 20; }, 20000));
    manager->Pause(port);
    EXPECT_EQ(manager->GetPlayState(port), 518);
    // Played faster than the device sends, the queue drains with the packets that follow.
    for (int i = 0; i < 3; ++i)
        manager->Fast(port);
    // Three steps bring the rate to 8, above the device's sending speed of 2, so the player can
    // catch up with the queue.
    EXPECT_EQ(manager->GetPlayRate(port), 8);
    ASSERT_TRUE(GuiEventually([&] { return player->PendingCount() == 0; }, 30000));
    // An empty queue alone must not be taken for the end: the end event 0x308 may follow only once
    // the recording itself is over.
    EXPECT_TRUE(events.events.empty() || events.events.back()[0] != 0x308) << "drained while the recording runs";
    ASSERT_TRUE(GuiEventually([&] { return !events.events.empty() && events.events.back()[0] == 0x308; }, 30000))
        << "the end of the recording";
    // After the two codes come the item data 3 set above, the stream id and a zero.
    EXPECT_EQ(events.events.back(), (pt::Words{0x308, 0xD01, 3, static_cast<int32_t>(stream), 0}));
    EXPECT_TRUE(events.onGui.back());
    ASSERT_TRUE(GuiEventually([&] { return !indexes.empty(); }));
    EXPECT_FALSE(offGui) << "the frame index reaches the queued slot on the GUI thread";
    for (const auto& i : indexes)
        EXPECT_EQ(i.first, stream);
    EXPECT_EQ(player->DroppedPackets(), 0u) << "nothing lost below the bound";
    // The stream goes before the search it was made from. Both observers are locals and Release
    // closes the port only after this body has ended, so they are removed here while they still
    // exist.
    streams->DestroyStream(stream);
    streams->DeleteEventStream(search);
    streams->DeleteObserver(&results);
    streams->UnReady();
    manager->DeleteObserver(&events);
}

TEST(StatePictures, EveryIconLoadsFromTheProgramFolder)
{
    // This test has no fixture, so it starts and quits the media library itself.
    ASSERT_TRUE(ZORVAN_Initial());
    for (const CPlayerManager::StatePicture& p : CPlayerManager::StatePictures()) {
        // The table's file name is a pattern; arg puts the program folder in place of its marker.
        const QString path = QString::fromLatin1(p.file).arg(QStringLiteral(KORVEL_BIN_DIR));
        // Expected, not asserted, so one missing icon does not hide the others and the quit below
        // is still reached.
        EXPECT_TRUE(ZORVAN_SetStatePicture(p.id, path.toUtf8().constData())) << p.file;
    }
    ZORVAN_Quit();
}

