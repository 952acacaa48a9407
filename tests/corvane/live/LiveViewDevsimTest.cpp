// The live view controller against the simulated device: the first packet of a request reaches
// a port that already plays, the sound moves between cells, and a busy device moves a dwelling
// cell to the next stream type without ending its dwell.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tests/corvane/live/LiveViewFixture.h"
#include "tools/devsim/DevSimStream.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

using namespace live_view_test;
// Code first, then its argument: the shape in which ViewEvents keeps what it was told, so that a
// whole event list can be compared at once.
typedef std::pair<unsigned, unsigned> Ev;

namespace {

// FakeNet() is false here, so the base SetUp leaves the real network calls in place and each open
// goes to the simulated device. Two channels are enough to move sound or a dwell from one to the
// other.
class LiveViewDevsimTest : public LiveViewTest
{
protected:
    unsigned Channels() override { return 2; }
    // The busy-device test refuses types 1 and 2 and expects the cell to end on type 3, so it
    // needs all three names.
    std::vector<std::string> StreamNames() override { return {"1080P", "CIF", "QCIF"}; }
    bool FakeNet() override { return false; }
    bool Simulated() override { return true; }
    void SetUp() override
    {
        // The base SetUp creates ctrl and sets up the stream controller, so it has to run before
        // the lines below use them. The Start() here is paired with the Stop() in the base
        // TearDown.
        LiveViewTest::SetUp();
        ASSERT_TRUE(ConnectRecorder());
        CAppLiveAndTalkbackStreamCtrl::Instance()->Start();
        ctrl->LoadInfo();
        ctrl->Resume();
    }
    // Each poll runs the pending Qt events before it asks p, so work queued to the test's own
    // thread goes on while the test waits. p is called many times and must bear that.
    bool Eventually10(const std::function<bool()>& p)
    {
        return Eventually(
            [&] {
                QCoreApplication::processEvents();
                return p();
            },
            10000);
    }
    // Searches everything recorded for the task, so it stays true once the code has been seen; it
    // does not say that the code is the latest one.
    bool HasCode(unsigned task, unsigned code)
    {
        for (unsigned c : streamEvents.Codes(task))
            if (c == code)
                return true;
        return false;
    }
};

} // namespace

TEST_F(LiveViewDevsimTest, TheFirstPacketOfTheRequestIsDecoded)
{
    ctrl->OpenStream(Ch(0), 0);
    const int port = ctrl->PortOf(0);
    ASSERT_GT(port, 0);
    // The cell's port is the player manager's number. The counters are kept under the player's own
    // port, so one has to be translated into the other.
    const int media = CPlayerManager::Instance()->PlayerOf(port)->GetPort();
    zorvan_testing::PortCounters c;
    ASSERT_TRUE(Eventually10([&] { return zorvan_testing::GetPortCounters(media, c) && c.decoded > 0; }));
    // c still holds the snapshot of the poll that succeeded, so both counters are judged as they
    // stood when a decoded frame was first noticed.
    EXPECT_EQ(c.keyFrameWaits, 0u);
    EXPECT_EQ(c.dropped, 0u);
    EXPECT_TRUE(HasCode(ctrl->TaskOf(0), 0x304));
}

// A closed cell keeps its native window (a fresh one costs the window system's round trips at
// every close of a split screen), cleaned: reopened for another channel, it shows the background
// until that channel's first picture, and then pictures again.
TEST_F(LiveViewDevsimTest, AClosedCellKeepsItsWindowAndShowsNothingOfItsChannelWhenReopened)
{
    // One dark colour all over: the cell's own background, no picture.
    const auto dark = [](const QImage& image) {
        // The corner pixel sets the colour and every seventh pixel in both directions must equal
        // it. A flat 30,30,30 passes; a flat 60,60,60 fails at the limit of 48, and a dark picture
        // fails at the first sampled pixel that differs.
        const QRgb first = image.pixel(0, 0);
        if (qRed(first) > 48 || qGreen(first) > 48 || qBlue(first) > 48)
            return false;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                if (image.pixel(x, y) != first)
                    return false;
        return true;
    };
    // Gives 0 while the port has no counters yet, so a poll simply goes on. The port must belong
    // to an open cell, since its player is used without a check.
    const auto painted = [](int cellPort) {
        zorvan_testing::PortCounters c;
        const int media = CPlayerManager::Instance()->PlayerOf(cellPort)->GetPort();
        return zorvan_testing::GetPortCounters(media, c) ? c.painted : 0;
    };
    CVideoDisplayWndManager* display = ctrl->GetDisplayWndManager();
    QWidget* cell = display->GetPicture(0);
    ASSERT_TRUE(cell);
    ctrl->OpenStream(Ch(0), 0);
    ASSERT_GT(ctrl->PortOf(0), 0);
    // winId() creates a native window if the widget has none, so the id read here, with the
    // channel open, is the reference for both later comparisons.
    const WId window = cell->winId();
    const int first = ctrl->PortOf(0);
    ASSERT_TRUE(Eventually10([&] { return painted(first) > 0; }));
    ASSERT_FALSE(dark(cell->grab().toImage())) << "the channel's picture";

    ctrl->CloseStream(0);
    EXPECT_EQ(ctrl->PortOf(0), 0);
    EXPECT_EQ(cell->winId(), window) << "the cell keeps its native window";
    // No events are processed since CloseStream, so the background has to be right as soon as the
    // close returns.
    EXPECT_TRUE(dark(cell->grab().toImage())) << "its own background after the close";

    ctrl->OpenStream(Ch(1), 0);
    const int second = ctrl->PortOf(0);
    ASSERT_GT(second, 0);
    // The image is taken before the counter is read. A count of 0 afterwards proves that no
    // picture was there at the grab; in the other order one could arrive in between. If the
    // picture was quicker, the check is left out.
    const QImage reopened = cell->grab().toImage();
    if (painted(second) == 0) {
        EXPECT_TRUE(dark(reopened)) << "the background until the new channel's first picture";
    }
    ASSERT_TRUE(Eventually10([&] { return painted(second) > 0; }));
    EXPECT_FALSE(dark(cell->grab().toImage()));
    EXPECT_EQ(cell->winId(), window);
}

TEST_F(LiveViewDevsimTest, TheSoundMovesToTheCellWhoseAudioIsOpened)
{
    ctrl->OpenStream(Ch(0), 0);
    ctrl->OpenStream(Ch(1), 1);
    ASSERT_TRUE(Eventually10([&] { return HasCode(ctrl->TaskOf(0), 0x304) && HasCode(ctrl->TaskOf(1), 0x304); }));
    CPlayerManager* players = CPlayerManager::Instance();
    ASSERT_TRUE(ctrl->OpenAudio(0));
    EXPECT_EQ(players->GetCurAudioPort(), ctrl->PortOf(0));
    // Kept now because the port's audio stream id reads 0 once the sound has moved, and the id is
    // still needed to check the event and to close the task.
    const unsigned first = players->GetAudioStreamID(ctrl->PortOf(0));
    EXPECT_EQ(CAudioDeviceManager::Instance()->SoundOwner(), first);
    EXPECT_FALSE(ctrl->OpenAudio(0)); // already sounding
    ViewEvents sound;
    // Attached around this one call only, so the list holds just the events of the move; it is a
    // local object and has to be detached before the test ends.
    CAudioDeviceManager::Instance()->AddObserver(&sound);
    ASSERT_TRUE(ctrl->OpenAudio(1));
    CAudioDeviceManager::Instance()->DeleteObserver(&sound);
    EXPECT_EQ(players->GetCurAudioPort(), ctrl->PortOf(1));
    // The displaced owner is told; the tile functions then close its task, as here.
    EXPECT_EQ(sound.events, (std::vector<Ev>{{0x1000, first}}));
    // Closing the displaced task must not take the sound from its new owner, which the next line
    // checks.
    CAppLiveAndTalkbackStreamCtrl::Instance()->DestroyStream(first);
    EXPECT_EQ(CAudioDeviceManager::Instance()->SoundOwner(), players->GetAudioStreamID(ctrl->PortOf(1)));
    // The first port has lost its audio. The cell with audio is remembered and restored.
    EXPECT_EQ(players->GetAudioStreamID(ctrl->PortOf(0)), 0u);
    // The flag outlives CloseAudio. RestoreAudioByFlag opens the sound in cell 1 again and uses
    // the flag up, so AudioCell() is back at -1 at the end.
    ctrl->SaveAudioFlag(1, -1);
    EXPECT_EQ(ctrl->AudioCell(), 1);
    ctrl->CloseAudio(1);
    EXPECT_EQ(players->GetAudioStreamID(ctrl->PortOf(1)), 0u);
    EXPECT_EQ(CAudioDeviceManager::Instance()->SoundOwner(), 0u);
    EXPECT_TRUE(ctrl->RestoreAudioByFlag());
    EXPECT_EQ(players->GetCurAudioPort(), ctrl->PortOf(1));
    EXPECT_EQ(ctrl->AudioCell(), -1);
}

TEST_F(LiveViewDevsimTest, ABusyDeviceMovesADwellingCellToTheNextStreamAndTheDwellGoesOn)
{
    dev->Streams().RefuseOpen(0x501, Ch(0), 1, 0x20000021u, -1);
    dev->Streams().RefuseOpen(0x501, Ch(0), 2, 0x20000021u, -1);
    AddDwell(900, 2, 10, {Ch(0), Ch(1)});
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 0), 0);
    // This is tick 1 of the dwell. A stay of 10 seconds at 500 ms a tick is 20 ticks, so the next
    // channel is due on tick 21.
    ctrl->DWellProc(500);
    ASSERT_EQ(ctrl->Cells().at(0).streamType, 1u);
    // The tile area's part: each failure of the cell's task goes to the fallback.
    std::vector<bool> answers;
    // Kept across polls so that each recorded event is handled once; starting from 0 again would
    // send the same failure to the fallback twice.
    size_t seen = 0;
    ASSERT_TRUE(Eventually10([&] {
        // A copy, so events that arrive during a reopen do not disturb the loop; the next poll
        // picks them up.
        const auto events = streamEvents.Events();
        for (; seen < events.size(); ++seen) {
            const StreamEvent& e = events[seen];
            if (e.code == 0x305 && e.task == ctrl->TaskOf(0))
                answers.push_back(ctrl->ReopenOnOpenFailure(0, VEYRA_DEFINE::OSSIC_STREAM_TYPE(e.type), unsigned(e.word3)));
        }
        return HasCode(ctrl->TaskOf(0), 0x304);
    }));
    // One answer for each refused type: the cell went from 1 to 2 and from 2 to 3, and the third
    // open succeeded.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(ctrl->Cells().at(0).streamType, 3u);
    EXPECT_EQ(ctrl->GroupDwellCells().count(0), 1u);
    EXPECT_EQ(viewEvents.events, (std::vector<Ev>{{0x106, 0}}));
    // With the tick above these make 20, and Ch(0) must still be shown. The 21st brings Ch(1); had
    // the reopens restarted the stay, it would come later.
    for (int n = 0; n < 19; ++n)
        ctrl->DWellProc(500);
    EXPECT_EQ(Shown(1), (std::vector<unsigned>{Ch(0)}));
    ctrl->DWellProc(500);
    EXPECT_EQ(Shown(1), (std::vector<unsigned>{Ch(1)}));
}

namespace {

// Judges the dwell by what the device received, not by the client's own events, so the order of
// closes and opens is seen from the far end.
class LiveDwellDevsimTest : public LiveViewDevsimTest
{
protected:
    unsigned Channels() override { return 8; }
    std::vector<std::string> StreamNames() override { return {"CIF"}; }
    // The opens and closes the device received, in arrival order: "+<channel>" and "-<channel>".
    std::vector<std::string> Received()
    {
        std::vector<std::string> out;
        std::map<std::string, uint32_t> opened;
        for (const devsim::ConnectionRecord& c : dev->Records())
            for (const devsim::FrameRecord& f : c.frames) {
                // The guid is raw bytes that may contain zeros, hence the explicit length. A close
                // is matched to its channel through the guid of its open; a close with an unknown
                // guid is left out.
                const std::string guid(reinterpret_cast<const char*>(f.guid), 16);
                if (f.command == 0x501 && f.payload.size() >= 8) {
                    uint32_t channel = 0;
                    std::memcpy(&channel, f.payload.data(), 4);
                    opened[guid] = channel;
                    out.push_back("+" + std::to_string(channel));
                } else if (f.command == 0x502 && opened.count(guid)) {
                    out.push_back("-" + std::to_string(opened[guid]));
                }
            }
        return out;
    }
    // Waits for at least n entries. Surplus ones do not fail here but in the comparison that
    // follows.
    bool WaitReceived(size_t n)
    {
        return Eventually10([&] { return Received().size() >= n; });
    }
    // Sorts the entries from up to, but not including, to. Both ends are clamped, so a short list
    // gives a failed comparison and not a read past the end. The order is that of text, in which
    // "+10" comes before "+9", and expected lists must follow it.
    static std::vector<std::string> Sorted(const std::vector<std::string>& v, size_t from, size_t to)
    {
        std::vector<std::string> out(v.begin() + std::min(from, v.size()), v.begin() + std::min(to, v.size()));
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string Open(unsigned n) { return "+" + std::to_string(Ch(n)); }
    static std::string Close(unsigned n) { return "-" + std::to_string(Ch(n)); }
};

} // namespace

TEST_F(LiveDwellDevsimTest, AGroupDwellClosesEachChannelBeforeItOpensTheNext)
{
    AddDwell(900, 2, 10, {Ch(0), Ch(1), Ch(2)});
    ASSERT_EQ(ctrl->OpenCHGroupDwell(900, 2), 0);
    std::vector<std::string> expected;
    // Ten seconds are 20 ticks, so the steps fall on 1, 21, 41 and 61, the last one back to the
    // first channel.
    for (int tick = 1; tick <= 61; ++tick) {
        ctrl->DWellProc(CLivePreviewOPCtrl::CLOCK_INTERVAL);
        if (tick == 1)
            expected.push_back(Open(0));
        if (tick == 21)
            expected.insert(expected.end(), {Close(0), Open(1)});
        if (tick == 41)
            expected.insert(expected.end(), {Close(1), Open(2)});
        if (tick == 61)
            expected.insert(expected.end(), {Close(2), Open(0)});
        ASSERT_TRUE(WaitReceived(expected.size())) << tick;
        // Compared on the quiet ticks too, so a step that comes early or a stray request is caught
        // at its tick.
        ASSERT_EQ(Received(), expected) << tick;
    }
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{0, 0, Ch(0), 0}));
}

TEST_F(LiveDwellDevsimTest, ASchemeStepClosesEveryCellBeforeTheNextGroupFillsThem)
{
    AddDwell(903, 2, 10, {Ch(0), Ch(1), Ch(2), Ch(3), Ch(4)});
    AddDwell(904, 2, 10, {Ch(5), Ch(6)});
    // The members of this item are the two groups. Its 30 seconds give 60 ticks for each, and the
    // groups' own 10 seconds do not count: nothing new may arrive by tick 60.
    AddDwell(950, 1, 30, {903, 904});
    ASSERT_EQ(ctrl->OpenCHGroupSchemeDwell(950), 0);
    ctrl->DWellProc(500);
    // The opens of one step leave on several request threads: their order among themselves is
    // the network's. The cells' order is the controller's.
    ASSERT_TRUE(WaitReceived(5));
    EXPECT_EQ(Sorted(Received(), 0, 5), (std::vector<std::string>{Open(0), Open(1), Open(2), Open(3), Open(4)}));
    EXPECT_EQ(Shown(6), (std::vector<unsigned>{Ch(0), Ch(1), Ch(2), Ch(3), Ch(4), 0}));
    for (int tick = 2; tick <= 60; ++tick)
        ctrl->DWellProc(500);
    EXPECT_EQ(Received().size(), 5u);
    ctrl->DWellProc(500);
    // Five opens, five closes and two opens. Each batch is sorted by itself, so the closes still
    // have to come before both new opens.
    ASSERT_TRUE(WaitReceived(12));
    const std::vector<std::string> got = Received();
    EXPECT_EQ(Sorted(got, 5, 10), (std::vector<std::string>{Close(0), Close(1), Close(2), Close(3), Close(4)}));
    EXPECT_EQ(Sorted(got, 10, 12), (std::vector<std::string>{Open(5), Open(6)}));
    EXPECT_EQ(Shown(6), (std::vector<unsigned>{Ch(5), Ch(6), 0, 0, 0, 0}));
}
