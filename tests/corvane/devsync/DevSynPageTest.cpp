// The device-synchronous view through the real view manager, factory, view window, page, pane and
// side bar, over a controller on a recording player manager and a recording libquillet: the
// toolbar, the button rules, the player events, the side bar's rules, the stream results and
// the snapshots.
#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/devsync/DevSynPBVideoDisplay.h"
#include "corvane/devsync/DevSynPBViewTopWnd.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlaybackSignal.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/PlaybackDayTime.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/viewtypes/PlaybackViewWnd.h"
#include "corvane/viewtypes/ViewDevSynPlaybackFactory.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXVideoSpeedSlider.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/VideoToolbar.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/devsync/FakeSynPlayers.h"
#include "tests/corvane/playback/FakePlaybackQuillet.h"
#include "tests/corvane/playback/PaneTeardown.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "tests/corvane/playback/PlaybackNodes.h"
#include "tests/corvane/playback/PlaybackUser.h"
#include "tests/corvane/playback/SideBarChoice.h"

#include <gtest/gtest.h>

#include <QTextEdit>
#include <QApplication>
#include <QCalendarWidget>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

namespace {
using Event = MV_INTERACTION_DEF::event_notify_param;

// Each channel number is its device's number plus its position, so 7202 is channel 2 of the device
// 7200. The tests rely on A1, A2 and A3 sharing one device while C1 and O1 each stand on a device
// of their own.
constexpr unsigned kA = 7200, kCam = 7400, kOther = 7600;
constexpr unsigned A1 = 7201, A2 = 7202, A3 = 7203, C1 = 7401, O1 = 7601;
constexpr unsigned kView = 930;
const QDate kDay(2026, 3, 10);

CFakePlaybackQuillet& Quillet()
{
    // One recorder serves the whole program run. It is built on first use, and because Streams()
    // takes a reference to it, it is complete before the stream control exists and is destroyed
    // after it.
    static CFakePlaybackQuillet api;
    return api;
}

CAppDevSynPlaybackStreamCtrl& Streams()
{
    // The stream control outlives each test's view. A test that checks calls therefore starts from
    // a cleared recorder and uses its own request numbers.
    static CAppDevSynPlaybackStreamCtrl streams(Quillet());
    return streams;
}

FakeSynPlayers& Players()
{
    // This double is shared by all tests too. SetUp empties only its calls and rates, so a test
    // that depends on the picture texts of a port being empty clears them itself.
    static FakeSynPlayers players;
    return players;
}

// The real factory, with the controller over the recording doubles.
class TestFactory : public CViewDevSynPlaybackFactory
{
public:
    // Only the creation of the controller is replaced. The rest of the view comes from the real
    // factory, so the tests go through the real page, pane and side bar while every library and
    // player call lands in a double.
    CViewOPCtrlBase* CreateOPCtrl(unsigned int viewID) override
    {
        return new CDevSynPlaybackOPCtrl(viewID, &Streams(), &Players());
    }
};

class DevSynPageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The resources are loaded before a view is built, since the widgets and the message boxes
        // take their texts from them.
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
        InstallPlaybackRecorder(kA, 4);
        AddPlaybackDevice(kCam, 1, 0x103);
        AddPlaybackDevice(kOther, 1, 0x105); // no start group for this kind
    }
    static void TearDownTestSuite()
    {
        // The node table is global to the process, so it is emptied here for the next suite, which
        // installs its own devices.
        TANDREL_ClearNodeInfo();
        LANGUAGE_SRC_Quit();
    }

    void SetUp() override
    {
        UseBerlinTime();
        // The key 3 is the view type that CreateView is given below; it leads the manager to this
        // factory.
        factories = {{3, &factory}};
        // The manager gets the addresses of the frame, the factory map and the tab bar. They are
        // fixture members so that they stay valid until TearDown has destroyed the view.
        CMonitorViewManager::Instance()->InitialViewFrame(&main, &factories, &tabBar);
        ASSERT_TRUE(CMonitorViewManager::Instance()->CreateView(kView, 3, "sync", 1));
        CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(kView);
        ctrl = dynamic_cast<CDevSynPlaybackOPCtrl*>(element->m_pOPCtrl);
        // 0xE002 is the element number of the page, as 0xE005 is that of the time slider. Both
        // casts give null for a wrong type, which the assertion below turns into a failed set-up
        // rather than a crash in a test.
        page = dynamic_cast<DevSynPBViewTopWnd*>(element->m_pUIManager->GetViewWndElement(0xE002));
        ASSERT_TRUE(ctrl && page);
        pane = page->GetVideoDisplay();
        bar = page->GetResourceCtrl();
        // The side bar is set to kDay before the recorders are cleared, so calls that this
        // selection or the building of the view makes do not count in a test.
        bar->calendar()->calendar()->setSelectedDate(kDay);
        Quillet().Clear();
        Players().calls.clear();
        Players().rates.clear(); // the start groups live on between tests
        boxes.clear();
        // A modal box runs its own event loop and would hold the test for good. This timer still
        // fires inside that loop, every 10 ms, notes the text of the box and rejects it, so the
        // code that opened the box goes on as if the user had refused.
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<Zanth_MessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->textLabel()->text());
                box->reject();
            }
        });
        closer.start();
    }
    void TearDown() override
    {
        // The timer stops first, then the view goes, then the manager. The controller and widget
        // pointers of the fixture dangle from DestroyView on and must not be used after it.
        closer.stop();
        CMonitorViewManager::Instance()->DestroyView(kView);
        CMonitorViewManager::Instance()->Quit();
    }

    // Turns a time of kDay into an epoch second: At(11) is the day's second 39600. The time zone
    // set in SetUp decides which epoch second that is.
    unsigned long long At(int hour, int minute = 0) { return PlaybackDayTime::ToEpoch(kDay, hour * 3600 + minute * 60); }
    bool Open(int window, unsigned int channel, unsigned int search, unsigned int stream, unsigned long long start)
    {
        // Opening a window draws two numbers from the double, first for its search and then for
        // its play stream, so the order in this list matters. The recording asked for lasts one
        // hour, for example 10:00 to 11:00.
        Quillet().ids = {search, stream};
        return ctrl->OpenRecStream(window, channel, start, start + 3600, 0xFF);
    }
    std::vector<QuilletCall> Named(const std::string& name)
    {
        // The matches are copied out, so a caller can keep the result and clear the recorder
        // afterwards.
        std::vector<QuilletCall> out;
        for (const QuilletCall& c : Quillet().Calls())
            if (c.name == name)
                out.push_back(c);
        return out;
    }
    // The slot is called directly with the button, with no mouse event. Qt's rule that a disabled
    // button takes no click therefore does not apply here.
    void Click(int id) { pane->slot_clicked(pane->toolbar()->itemAt(id)); }
    // The page shown, its windows placed.
    void ShowLaidOut()
    {
        page->resize(1200, 800);
        page->show();
        // If showing the page did not make the pane visible, the pane sits under another top-level
        // window. That window is then sized and shown on its own, because the cells get their
        // places only from a real size.
        if (!pane->isVisible()) {
            pane->window()->resize(1200, 800);
            pane->window()->show();
        }
        // Pending layout and resize events are handled first; OnSize then computes the cells from
        // the final size. In the other order the cell rectangles would belong to the old size.
        QApplication::processEvents();
        ctrl->GetDisplayWndManager()->OnSize();
    }
    // A point of a window in the pane: its centre, or inside its bottom 30 pixels (the hover bar).
    QPoint CellPoint(int window, bool bar)
    {
        // The cell rectangle is in the coordinates of the display frame, so the point is mapped to
        // the pane at the end. For a cell whose bottom is 399, the hover bar point lies at y 389.
        // The parameter bar hides the fixture's side bar of the same name.
        QRect r;
        ctrl->GetDisplayWndManager()->GetRegionCellRect(window, r);
        const QPoint at = bar ? QPoint(r.center().x(), r.bottom() - 10) : r.center();
        return pane->GetDisplayFrame()->mapTo(pane, at);
    }
    // An index of -1 leaves no window selected.
    void Select(int window) { ctrl->GetDisplayWndManager()->SetCurSel(window); }
    static QString T(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

    QWidget main;
    CFrameTabCtrl tabBar{nullptr};
    TestFactory factory;
    std::map<unsigned int, CViewAbstractFactory*> factories;
    // These three pointers and bar belong to the view and are valid from SetUp until TearDown.
    CDevSynPlaybackOPCtrl* ctrl = nullptr;
    DevSynPBViewTopWnd* page = nullptr;
    DevSynPBVideoDisplay* pane = nullptr;
    DevSynPBResourceCtrl* bar = nullptr;
    QTimer closer;
    QStringList boxes;
};

// A player as the frames' source, known only by its item data (its window).
struct FrameSource : CSinglePlay {
    // None of the picture calls does anything. The pane tells such sources apart by the item data
    // a test sets on them.
    bool GetPictureSize(int*, int*) override { return false; }
    bool SetDisplayRegion(tagRECT*) override { return false; }
    bool ResetDisplayRegion() override { return false; }
};

TEST_F(DevSynPageTest, TheFrameItsClockAndTheToolbar)
{
    EXPECT_TRUE(page->isSyncTimerActive()) << "from construction, also while hidden";
    EXPECT_EQ(page->syncInterval(), 1000);
    EXPECT_EQ(bar->maximumWidth(), 350);
    EXPECT_EQ(bar->legend()->height(), 85);
    // The first loop lists the buttons that must exist, the second the numbers that must have
    // none. Later tests dereference itemAt() for the numbers of the first loop.
    for (int id : {0, 1, 2, 3, 4, 301, 303, 304, 305, 306})
        EXPECT_TRUE(pane->toolbar()->itemAt(id)) << id;
    for (int id : {307, 308, 309, 310})
        EXPECT_FALSE(pane->toolbar()->itemAt(id)) << id;
    EXPECT_EQ(pane->speedSlider()->parentWidget(), pane->toolbar());
    // The manager keeps 25 cells but shows 16 at the start. Button 1 changes only the number
    // shown, to 4.
    EXPECT_EQ(ctrl->GetDisplayWndManager()->CellCount(), 25);
    EXPECT_EQ(ctrl->GetDisplayWndManager()->GetRegionCellCount(), 16);
    Click(1);
    EXPECT_EQ(ctrl->GetDisplayWndManager()->GetRegionCellCount(), 4);
}

TEST_F(DevSynPageTest, ToolbarActionsOnTheSynchronisedWindows)
{
    ASSERT_TRUE(Open(0, A1, 901, 601, At(10)));
    ASSERT_TRUE(Open(1, A2, 902, 602, At(10)));
    ctrl->UpdateSynPlaybackInfo(0, At(10));
    ctrl->UpdateSynPlaybackInfo(1, At(10));
    // These numbers have no action. Some lie right beside handled ones, such as 5 after the layout
    // buttons 0 to 4. A button is built by hand for each, because itemAt() gives nothing for a
    // number like 307.
    for (int id : {5, 300, 302, 307, 400}) {
        Players().calls.clear();
        Quillet().Clear();
        ToolbarButton other(QString(), id, 0, 0);
        pane->slot_clicked(&other);
        EXPECT_TRUE(Players().calls.empty() && Quillet().Calls().empty()) << id;
    }
    // Pause acts on both synchronised windows, whichever is selected, and the step below goes out
    // once for each of the two players.
    Click(304);
    EXPECT_EQ(ctrl->GetStateByIndex(0), DEVSYN_STATE::USER_PAUSED);
    EXPECT_EQ(ctrl->GetStateByIndex(1), DEVSYN_STATE::USER_PAUSED);
    Players().calls.clear();
    Click(306);
    EXPECT_EQ(Players().CountPrefix("OneByOneForward("), 2);
    Select(1);
    Click(303); // the selected window shows a picture: resume
    EXPECT_EQ(ctrl->GetStateByIndex(0), DEVSYN_STATE::PLAYING);
    // Stop is narrower than pause: it empties the selected window 1 and leaves window 0 open,
    // which button 301 then closes. Channel 0 means an empty window. With the last window gone,
    // play and the speed slider are off.
    Click(305);
    EXPECT_EQ(ctrl->GetChannelIDByIndex(1), 0u) << "stop closes the selected window";
    Click(301);
    EXPECT_EQ(ctrl->GetChannelIDByIndex(0), 0u);
    EXPECT_FALSE(pane->toolbar()->itemAt(303)->isEnabled());
    EXPECT_FALSE(pane->speedSlider()->isEnabled());
}

TEST_F(DevSynPageTest, PlayStartsAnEmptySelectionAtTheTimeOfTheWindowsShowingPictures)
{
    PlaybackTimeSlider* time = page->GetTimeSlider();
    time->resetByCount(16, false);
    MV_INTERACTION_DEF::_event_info day;
    // The recording covers the whole day, seconds 0 to 86399, so that any time set on a row falls
    // inside it.
    day.start = 0;
    day.end = 86399;
    day.type = 2;
    for (int row : {2, 5}) {
        time->resetChannelEvent(row, {day});
        time->SetEventDate(row, kDay);
    }
    ASSERT_TRUE(Open(2, A1, 901, 601, At(10)));
    // Window 5 gets only a search and no stream. It knows its channel A3 but shows no picture,
    // which makes it the empty selection of this test.
    Quillet().ids = {903};
    ASSERT_TRUE(ctrl->FindRecEventInfo(5, A3, At(0), At(23, 59), 0xFF));
    // The two rows stand at different times, 11:00 for the playing window 2 and 8:00 for the
    // selected window 5, so the start of the request shows which row was read.
    time->UpdateCurrentTimeByFrame(2, 11 * 3600);
    time->UpdateCurrentTimeByFrame(5, 8 * 3600);
    Select(5);
    Quillet().Clear();
    // A single number is enough, since the click must make one play request and no new search.
    Quillet().ids = {604};
    Click(303);
    std::vector<QuilletCall> plays = Named("PlaybackControlPlayMultiCh");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].start, At(11))
        << "the first window showing a picture gives the time";
    // A1 and A3 are on one device, so the request names both: the channel already playing moves
    // into the new stream together with the added one.
    EXPECT_EQ(plays[0].channels, (std::vector<unsigned int>{A1, A3}));

    // No window shows a picture: the selected window's own time.
    Click(301);
    // After everything was closed, window 5 gets its search, its recording and its time again. Now
    // it is the only source of a time, and the play starts at 8:00.
    Quillet().ids = {905};
    ASSERT_TRUE(ctrl->FindRecEventInfo(5, A3, At(0), At(23, 59), 0xFF));
    time->resetChannelEvent(5, {day});
    time->SetEventDate(5, kDay);
    time->UpdateCurrentTimeByFrame(5, 8 * 3600);
    Quillet().Clear();
    Quillet().ids = {606};
    Click(303);
    plays = Named("PlaybackControlPlayMultiCh");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].start, At(8));
}

TEST_F(DevSynPageTest, NextFrameOnlyForOnePictureOneCellOrAMaximisedCell)
{
    // The cases run in order on the same view and build on each other: the first needs exactly one
    // picture, and the others keep the two windows opened for the second case.
    ASSERT_TRUE(Open(0, A1, 901, 601, At(10)));
    struct Case
    {
        const char* what;
        int pictures;
        int cells;
        bool maximised;
        bool enabled;
    } cases[] = {
        {"one picture", 1, 16, false, true},
        {"three pictures", 3, 16, false, false},
        {"three pictures in one cell", 3, 1, false, true},
        {"three pictures, a cell maximised", 3, 16, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Windows 1 and 2 are opened only once. Channel 0 in window 2 tells that this has not
        // happened yet.
        if (c.pictures == 3 && ctrl->GetChannelIDByIndex(2) == 0) {
            ASSERT_TRUE(Open(1, A2, 902, 602, At(10)));
            ASSERT_TRUE(Open(2, C1, 903, 603, At(10)));
        }
        CVideoDisplayWndManager* d = ctrl->GetDisplayWndManager();
        d->SetRegionCellCount(c.cells);
        // SetRegionCellMax switches the maximised state, so it is called only when the present
        // state differs from the one the case wants.
        if (c.maximised != static_cast<bool>(d->IsRegionCellMaxMode()))
            d->SetRegionCellMax(0);
        // All four buttons are asked to be on. Next frame still follows its own rule, while play
        // stays on in each case, which shows that the rule touches no more than button 306.
        pane->UpdatePlayControlBtnState(true, true, true, true);
        EXPECT_EQ(pane->toolbar()->itemAt(306)->isEnabled(), c.enabled);
        EXPECT_TRUE(pane->toolbar()->itemAt(303)->isEnabled());
    }
}

TEST_F(DevSynPageTest, PlayerAndGuiThreadEventsSetTheControls)
{
    ASSERT_TRUE(Open(0, A1, 901, 601, At(10)));
    ASSERT_TRUE(Open(1, A2, 902, 602, At(10)));
    const int port0 = ctrl->GetPortByIndex(0), port1 = ctrl->GetPortByIndex(1);
    Select(1);
    // Builds the player state event: word 0 the code, word 2 the state, word 4 the port and word 5
    // the window. The pane gets it without a source, as the words carry all it needs.
    auto state = [&](int st, int port, int window) {
        Event e;
        e.words[0] = 0x203;
        e.words[2] = static_cast<unsigned long long>(st);
        e.words[4] = static_cast<unsigned long long>(port);
        e.words[5] = static_cast<unsigned long long>(window);
        pane->Update(e, nullptr);
    };
    // Reads the controls as five characters: play, pause, stop, next frame, then s or - for the
    // slider. "0110s" means pause and stop are on, play and next frame are off, and the slider
    // works.
    auto buttons = [&] {
        std::string s;
        for (int id : {303, 304, 305, 306})
            s += pane->toolbar()->itemAt(id)->isEnabled() ? '1' : '0';
        return s + (pane->speedSlider()->isEnabled() ? "s" : "-");
    };
    state(518, port1, 1);
    EXPECT_EQ(buttons(), "0110s") << "playing";
    // Window 0 is not selected, yet its stop turns all controls off.
    state(517, port0, 0);
    EXPECT_EQ(buttons(), "0000-") << "a stop of any window of the view";
    // State 518 gave "0110s" above. With a port that no window owns it must change nothing, even
    // though the window number is valid.
    state(518, 4242, 1);
    EXPECT_EQ(buttons(), "0000-") << "a port of no window";
    state(519, port1, 1);
    EXPECT_EQ(buttons(), "1010-") << "paused by the operator (next frame: two pictures)";

    // The end of a window's file, on the GUI thread.
    pane->UpdatePlayControlBtnState(true, true, true, true);
    // The slot is called directly, so there is nothing to wait for. The controller marks window 0
    // as ended, but the controls describe the selected window 1 and stay on. Only three characters
    // are compared, because next frame is off anyway with two pictures.
    pane->slot_ThreadUpdateUI(0x308, 0);
    EXPECT_TRUE(ctrl->IsStreamNormalEnd(0)) << "always told";
    EXPECT_EQ(buttons().substr(0, 3), "111") << "not the selected window";
    // The same end for the selected window leaves only stop usable, so the user can still close
    // it.
    pane->slot_ThreadUpdateUI(0x308, 1);
    EXPECT_EQ(buttons(), "0010-");
    // The controls are turned on again so that the next code has something to turn off. 0x306
    // switches off stop as well, while 0x2000001E leaves it on.
    pane->UpdatePlayControlBtnState(true, true, true, true);
    pane->slot_ThreadUpdateUI(0x306, 1);
    EXPECT_EQ(buttons(), "0000-");
    pane->slot_ThreadUpdateUI(0x2000001E, 1);
    EXPECT_EQ(buttons(), "0010-");
}

// (the stream a queued end names, the window opened again before it is handled) -> the window is
// told of the end only while it still plays that stream.
TEST_F(DevSynPageTest, TheEndOfAWindowsEarlierStreamLeavesItsNewStreamPlaying)
{
    // Here word 3 is the window and word 4 the stream, unlike the state event above. Update only
    // queues the end; the window learns of it when the event loop runs.
    auto end = [&](int window, unsigned stream) {
        Event e;
        e.words[0] = 0x308;
        e.words[2] = 0xD02;
        e.words[3] = static_cast<unsigned long long>(window);
        e.words[4] = stream;
        pane->Update(e, nullptr);
    };
    ASSERT_TRUE(Open(0, A1, 901, 601, At(10)));
    const unsigned first = ctrl->GetStreamIDByIndex(0);
    ASSERT_NE(first, 0u);
    end(0, first);
    // Another channel goes into the window while the end waits in the queue.
    ASSERT_TRUE(Open(0, A2, 902, 602, At(10)));
    // The two streams must differ, or the check below could not tell the late end from the
    // window's own.
    const unsigned second = ctrl->GetStreamIDByIndex(0);
    ASSERT_NE(second, first);
    // The queued end of the first stream is handled only now, when window 0 plays the second.
    // Matching by window number alone would mark the new stream as ended.
    QApplication::processEvents();
    EXPECT_FALSE(ctrl->IsStreamNormalEnd(0)) << "the earlier stream's end";
    end(0, second);
    QApplication::processEvents();
    EXPECT_TRUE(ctrl->IsStreamNormalEnd(0)) << "its own stream's end";
}

TEST_F(DevSynPageTest, SpeedGoesThroughEverySyncPortAndNotWhileTheSliderIsOff)
{
    ASSERT_TRUE(Open(0, A1, 901, 601, At(10)));
    ASSERT_TRUE(Open(1, C1, 902, 602, At(10)));
    Players().calls.clear();
    // With the slider off, the slot must send nothing to any port, which the prefix count over all
    // "Fast(" calls shows.
    pane->UpdatePlaySpeedSliderState(false, 1);
    pane->slot_SpeedChange(2);
    EXPECT_EQ(Players().CountPrefix("Fast("), 0);
    pane->UpdatePlaySpeedSliderState(true, 1);
    pane->slot_SpeedChange(2);
    EXPECT_EQ(Players().calls.size() > 0, true);
    // Windows whose players are in a start group get the speed through the group's port, with one
    // call for each group: 72 for the recorder and 74 for the camera.
    EXPECT_EQ(Players().Count("Fast(72)"), 1) << "the recorder's start group";
    EXPECT_EQ(Players().Count("Fast(74)"), 1) << "the camera's start group";
}

TEST_F(DevSynPageTest, SpeedOfADeviceWithoutStartGroupGoesToItsOwnPlayer)
{
    ASSERT_TRUE(Open(0, O1, 903, 603, At(10)));
    ASSERT_TRUE(Open(1, A1, 904, 604, At(10)));
    const int own = ctrl->GetPortByIndex(0);
    ASSERT_GT(own, 0);
    // A negative result means that the player is in no start group. Without this precondition the
    // test would only repeat the grouped case.
    ASSERT_LT(Players().GetSynPortByPlayPort(own), 0);
    ASSERT_EQ(Players().GetSynPortByPlayPort(ctrl->GetPortByIndex(1)), 72);
    pane->UpdatePlaySpeedSliderState(true, 1);
    // The values go up, below zero and back to 1, and after each one both routes and the
    // controller's own record must agree. A player left out would run at another rate than the
    // rest.
    for (int speed : {4, -2, 1}) {
        Players().calls.clear();
        pane->slot_SpeedChange(speed);
        EXPECT_EQ(Players().rates[own], speed) << "the window's own player";
        EXPECT_EQ(Players().rates[72], speed) << "the recorder's start group";
        EXPECT_EQ(ctrl->GetSynSpeed(), speed);
    }
}

TEST_F(DevSynPageTest, TheSideBarKeepsAChannelInOneWindow)
{
    ASSERT_TRUE(Open(0, A1, 901, 601, At(10)));
    Quillet().Clear();
    // With no window selected, the window argument -1 names no target, so the request ends before
    // anything is sent.
    Select(-1);
    bar->slot_OpenChannelRecord(A2, -1);
    EXPECT_TRUE(Quillet().Calls().empty()) << "no window selected";
    // A1 already plays in window 0, and the call for window 3 returns false. The last box is
    // checked below because it belongs to this call.
    EXPECT_FALSE(bar->slot_OpenChannelRecord(A1, 3));
    EXPECT_TRUE(Quillet().Calls().empty());
    // The right check asks the user library: no user is logged in here.
    EXPECT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.back().contains(QStringLiteral("camera 1"))) << boxes.back().toStdString();
}

TEST_F(DevSynPageTest, StreamResultsMarkEveryWindowOfTheStream)
{
    // A1 and A2 are on one device, so the second opening replaces stream 601 by a stream 602 that
    // serves both windows. C1 is on another device and keeps a stream of its own, 603.
    ASSERT_TRUE(Open(0, A1, 901, 601, At(10)));
    ASSERT_TRUE(Open(1, A2, 902, 602, At(10)));
    ASSERT_TRUE(Open(2, C1, 903, 603, At(10)));
    const int ports[] = {ctrl->GetPortByIndex(0), ctrl->GetPortByIndex(1), ctrl->GetPortByIndex(2)};
    // The values are the stream, the node and the error code. One result with the stream 602 must
    // mark windows 0 and 1 alike and leave window 2 untouched.
    auto* failed = new PlaybackRequestResult;
    failed->values[0] = 602;
    failed->values[1] = kA;
    failed->values[2] = 0x22;
    page->slot_RequestResult(0x305, RequestResultWord::PackPtr(failed));
    EXPECT_FALSE(Streams().IsSuccessStream(602));
    EXPECT_FALSE(Players().texts[ports[0]].isEmpty());
    EXPECT_EQ(Players().texts[ports[0]], Players().texts[ports[1]]) << "both windows of the device's stream";
    EXPECT_TRUE(Players().texts[ports[2]].isEmpty());

    // Key frames are asked for before the stream is reported open. The recorder is then cleared,
    // so the one OpenOnlyKeyFrame found at the end can only be the restart made by the result.
    ASSERT_TRUE(Streams().StartupKeyframeStream(603));
    Quillet().Clear();
    // The selection is put on window 0, while the opened stream plays in window 2. A result that
    // moved the selection would show up below.
    Select(0);
    auto* opened = new PlaybackRequestResult;
    opened->values[0] = 603;
    opened->values[1] = C1;
    page->slot_RequestResult(0x304, RequestResultWord::PackPtr(opened));
    EXPECT_TRUE(Streams().IsSuccessStream(603));
    EXPECT_EQ(ctrl->GetDisplayWndManager()->GetCurSel(), 0) << "an opened stream never takes the selection";
    EXPECT_EQ(Named("OpenOnlyKeyFrame").size(), 1u) << "key frames restarted";
}

// A result of a stream that no window of the view plays any more (its windows were closed or
// opened again before the result was handled) shows nothing and marks nothing.
TEST_F(DevSynPageTest, AResultOfAStreamNoWindowPlaysChangesNothing)
{
    ASSERT_TRUE(Open(0, A1, 901, 601, At(10)));
    const int port = ctrl->GetPortByIndex(0);
    // Texts and alerts outlive a test, so both are emptied before the check that nothing was
    // written.
    Players().texts.clear();
    AlertMessageBox::clear();
    auto* failed = new PlaybackRequestResult;
    // No window holds stream 699, although the device kA does play in window 0. The result must be
    // matched by its stream and not by its node.
    failed->values[0] = 699;
    failed->values[1] = kA;
    failed->values[2] = 0x22;
    page->slot_RequestResult(0x305, reinterpret_cast<tint_ptr*>(failed));
    // The alert box may not exist at all when no alert was raised, so a missing instance counts as
    // no text.
    const QString alerts = AlertMessageBox::instance() ? AlertMessageBox::instance()->textArea()->toPlainText() : QString();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.toStdString();
    EXPECT_TRUE(Players().texts[port].isEmpty());
}

TEST_F(DevSynPageTest, FullScreenHidesTheToolbarAndTheSideParts)
{
    page->resize(1200, 800);
    page->show();
    QApplication::processEvents();
    std::vector<bool> told;
    QObject::connect(pane, &DevSynPBVideoDisplay::sig_FullScreen, [&](bool on) { told.push_back(on); });
    pane->slot_FullScreen();
    EXPECT_FALSE(pane->toolbar()->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(page->GetTimeSlider()->isVisible());
    pane->slot_ExitFullScreen();
    // isVisibleTo asks whether the part would show if its parent did. The answer does not depend
    // on whether the top-level window is back on screen yet.
    EXPECT_TRUE(pane->toolbar()->isVisibleTo(pane));
    EXPECT_TRUE(bar->isVisibleTo(page));
    // Entering and leaving are each told once, in this order.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(DevSynPageTest, AViewActsOnlyOnTheSearchesOfItsOwnWindows)
{
    ASSERT_TRUE(CMonitorViewManager::Instance()->CreateView(kView + 1, 3, "second", 1));
    CViewElement* other = CMonitorViewManager::Instance()->GetViewContentByID(kView + 1);
    auto* otherCtrl = dynamic_cast<CDevSynPlaybackOPCtrl*>(other->m_pOPCtrl);
    ASSERT_TRUE(otherCtrl);
    // Both views search for their own window 0, so the window number is the same and only the
    // search numbers 901 and 951 tell them apart.
    Quillet().ids = {901};
    ASSERT_TRUE(ctrl->FindRecEventInfo(0, A1, At(0), At(23, 59), 0xFF));
    Quillet().ids = {951};
    ASSERT_TRUE(otherCtrl->FindRecEventInfo(0, A2, At(0), At(23, 59), 0xFF));
    MV_INTERACTION_DEF::_event_info day;
    day.start = 0;
    day.end = 86399;
    day.type = 2;
    PlaybackTimeSlider* mine = page->GetTimeSlider();
    auto* theirs = dynamic_cast<PlaybackTimeSlider*>(other->m_pUIManager->GetViewWndElement(0xE005));
    ASSERT_TRUE(theirs);
    // Both rows are set to 5:00, second 18000. A cleared row reads 0, so the two outcomes cannot
    // be mistaken for each other.
    for (PlaybackTimeSlider* time : {mine, theirs}) {
        time->resetByCount(16, false);
        time->resetChannelEvent(0, {day});
        time->UpdateCurrentTimeByFrame(0, 5 * 3600);
    }
    // The search of this view's window 0 is deleted: 0x309 {search, window} reaches both views.
    Event deleted;
    deleted.words[0] = 0x309;
    deleted.words[2] = 901;
    deleted.words[3] = 0;
    // Each view window gets the same event, as it would from the shared stream control. The change
    // to the rows is queued, so the event loop runs before they are read.
    for (CViewElement* e : {CMonitorViewManager::Instance()->GetViewContentByID(kView), other})
        dynamic_cast<CDevSynPlaybackViewWnd*>(e->m_pUIManager)->Update(deleted, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(mine->GetChannelCurTime(0), 0u) << "its own row is cleared";
    EXPECT_EQ(theirs->GetChannelCurTime(0), 5u * 3600) << "the other view's row stays";
    // The second view is destroyed before TearDown quits the manager. The pointers to its
    // controller and slider are not used after this.
    CMonitorViewManager::Instance()->DestroyView(kView + 1);
}

} // namespace

// Two windows of one multi-channel stream share its ID: a frame counts for the window of the
// player it came from, under that window's channel.
TEST_F(DevSynPageTest, SnapshotsOfTwoWindowsOfOneStreamGoByTheSourcePlayer)
{
    // The cells need real rectangles, because a snapshot finds its window from the last mouse
    // point.
    ShowLaidOut();
    ASSERT_TRUE(Open(0, A1, 901, 601, At(10)));
    ASSERT_TRUE(Open(1, A2, 902, 602, At(10)));
    // Both windows must report the same stream, or the stream number alone could tell the frames
    // apart and the test would prove nothing.
    const unsigned shared = ctrl->GetStreamIDByIndex(0);
    ASSERT_NE(shared, 0u);
    ASSERT_EQ(ctrl->GetStreamIDByIndex(1), shared);
    auto request = [&](int window) {
        pane->setLastMousePoint(CellPoint(window, false));
        pane->slot_ScreenShot();
    };
    request(0);
    request(1);
    // Each request leaves a pending entry under its window, with the channel fixed at the time of
    // the request.
    DevSynPBVideoDisplay::SnapInfo info;
    ASSERT_TRUE(pane->snapInfo(0, info));
    EXPECT_EQ(info.channelID, A1);
    ASSERT_TRUE(pane->snapInfo(1, info));
    EXPECT_EQ(info.channelID, A2);
    EXPECT_EQ(info.streamID, shared);

    std::vector<std::pair<unsigned, int>> writes; // channel, window
    std::vector<unsigned> left;                   // references left after the one release
    // The copies come here instead of the pane's writer.
    QObject::disconnect(pane, &DevSynPBVideoDisplay::sig_WriteSnapshot, pane, nullptr);
    // The handler takes over the single release that the pane's writer would have made. Dec
    // returns the references left, so 0 means that this release freed the copy. With both handlers
    // connected it would be released twice.
    QObject::connect(pane, &DevSynPBVideoDisplay::sig_WriteSnapshot, [&](quintptr data, tuint32 channel, int window) {
        left.push_back(PlaybackVideoBase::SnapshotFrameOf(data)->Dec());
        writes.emplace_back(channel, window);
    });
    FrameSource player0, player1;
    player0.SetItemData(0);
    player1.SetItemData(1);
    const unsigned char pixels[16] = {};
    CDecodeFrameData frame(pixels, sizeof pixels, 0);
    frame.m_frameKind = CDecodeFrameData::KIND_VIDEO;
    frame.m_streamID = shared;
    // The expected writes are cumulative. Window 1 delivers first although window 0 asked first:
    // picking the first entry with a matching stream would give A1 to the picture of A2.
    struct Step {
        CSinglePlay* source;
        unsigned stream;
        std::vector<std::pair<unsigned, int>> writes;
    } steps[] = {
        {&player1, shared, {{A2, 1}}},           // window 1's player: window 1's entry, CH A2
        {&player0, shared + 1, {{A2, 1}}},       // a frame of another stream counts for nothing
        {&player0, shared, {{A2, 1}, {A1, 0}}},  // window 0's player: window 0's entry, CH A1
    };
    for (const Step& s : steps) {
        frame.m_streamID = s.stream;
        pane->Update(&frame, s.source);
        EXPECT_EQ(writes, s.writes);
    }
    EXPECT_EQ(left, std::vector<unsigned>(writes.size(), 0u)) << "each copy is freed by its one release";
    ctrl->CloseAllStream();
}

// A channel dropped on a window goes through the side bar's rules; anything else is no drop.
TEST_F(DevSynPageTest, DropsAreReadAsInThePlaybackPaneAndPassTheSideBarsRules)
{
    ShowLaidOut();
    ASSERT_TRUE(Open(0, A1, 901, 601, At(10)));
    // Builds the drag data: the node in bytes 4 to 7, highest byte first, and 2 in byte 11. 7202
    // is 0x1C22, so these bytes are 00 00 1C 22. Cutting to 11 bytes loses the last one, which
    // makes the data too short to be read.
    auto bytes = [](unsigned node, int size) {
        QByteArray b(12, '\0');
        for (int k = 0; k < 4; ++k)
            b[4 + k] = char((node >> (24 - 8 * k)) & 0xFF);
        b[11] = 2;
        return b.left(size);
    };
    // The accepted drop moves the selection to window 1 even though the side bar then refuses the
    // channel, while unreadable data leaves it on window 0.
    struct Case {
        const char* what;
        QByteArray data;
        int window;
        int selected; // afterwards; -2: unchanged
        QString box;  // the warning shown, empty for none
    } cases[] = {
        {"11 bytes", bytes(A2, 11), 2, -2, QString()},
        {"an unknown node", bytes(9999, 12), 2, -2, QString()},
        // No user is logged in here: the side bar's right check refuses, naming the channel.
        {"a channel", bytes(A2, 12), 1, 1, QStringLiteral("camera 2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(0);
        boxes.clear();
        Quillet().Clear();
        const QPoint at = CellPoint(c.window, false);
        QMimeData mime;
        mime.setData(QString::fromLatin1(PlaybackVideo::kDragMime), c.data);
        QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // A drag enters and moves over the pane before it drops.
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pane, &enter);
        // The selection is put back after the enter event, so that a change seen below comes from
        // the drop itself.
        Select(0);
        QCoreApplication::sendEvent(pane, &drop);
        QApplication::processEvents();
        EXPECT_EQ(ctrl->GetDisplayWndManager()->GetCurSel(), c.selected == -2 ? 0 : c.selected);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty());
        } else {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].contains(c.box)) << boxes[0].toStdString();
        }
        // This holds for the readable channel too, because it is refused before any request goes
        // out.
        EXPECT_TRUE(Quillet().Calls().empty()) << "nothing opened";
        EXPECT_EQ(ctrl->GetChannelIDByIndex(c.window), 0u);
    }
}

// The pointer leaving the pane onto the hover bar over a window keeps the bar; elsewhere it goes.
TEST_F(DevSynPageTest, TheHoverBarStaysWhenThePointerLeavesOntoIt)
{
    ShowLaidOut();
    // pointerLeft takes a position on the screen, so both points are mapped from the pane to
    // global coordinates. The second lies 20 pixels beyond the pane's top left corner.
    const QPoint bar = pane->mapToGlobal(CellPoint(1, true));
    const QPoint outside = pane->mapToGlobal(QPoint(-20, -20));
    struct Case {
        const char* what;
        QPoint cursor;
        bool stays;
    } cases[] = {{"onto the bar over window 1", bar, true}, {"out of the pane", outside, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bar is shown anew for each case, so the result does not depend on the case before.
        pane->overlayBar()->show();
        pane->pointerLeft(c.cursor);
        EXPECT_EQ(pane->overlayBar()->isVisibleTo(pane), c.stays);
    }
}

// A frame index a player reports through the shared signal reaches the device once per pane, for
// a play stream only.
TEST_F(DevSynPageTest, FrameIndexesOfThePlayersReachTheirStream)
{
    ASSERT_TRUE(Open(0, A1, 901, 601, At(10)));
    const unsigned stream = ctrl->GetStreamIDByIndex(0);
    const unsigned search = ctrl->GetEventIDByIndex(0);
    ASSERT_NE(stream, 0u);
    // A search number belongs to the same window but is no play stream, and stream + 50 is unknown
    // to the control. Both must be dropped without a call.
    struct Case {
        unsigned id;
        bool sent;
    } cases[] = {{stream, true}, {search, false}, {stream + 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Quillet().Clear();
        emit DevSyncPlaybackSignal::Instance()->sig_RefreshPlay(c.id, 321);
        QApplication::processEvents();
        const std::vector<QuilletCall> sent = Named("PlaybackControlSendFrameIndex");
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // The recorder keeps the frame index in its start field.
            EXPECT_EQ(sent[0].id, stream);
            EXPECT_EQ(sent[0].start, 321u) << "the frame index";
        }
    }
}

// A player's thread inside the pane's frame handler while the pane is deleted: the pane leaves
// its sources before its own part goes, so the call ends on the whole pane.
TEST(DevSynPaneTeardown, FrameCallInProgressEndsBeforeThePaneIsTakenApart)
{
    FrameSource player;
    player.SetItemData(0);
    // The pane is on the heap because it is deleted while the player is still calling it; the
    // player stays on the stack and outlives it. The pending snapshot for window 0 and stream 7
    // gives the frame handler work to do.
    auto* pane = new SnapPendingPane<DevSynPBVideoDisplay>(4244);
    pane->PendSnapshot(0, 7);
    player.AddObserver(pane);
    EXPECT_FALSE(FrameCallOutlivedTheDerivedPart(pane, player, 7));
}

namespace {

class ChosenRows : public DevSynPageTest, public ::testing::WithParamInterface<SideBarChosenRow>
{
protected:
    // This static function hides the one of the base class, so it has to call it itself. The
    // recorder is put into an area only after its nodes exist.
    static void SetUpTestSuite()
    {
        DevSynPageTest::SetUpTestSuite();
        PutRecorderInArea(kA);
    }
    void SetUp() override
    {
        // The login comes after the base set-up. With a user logged in, the right check that
        // refuses in the tests above can pass, and a search can reach the library.
        DevSynPageTest::SetUp();
        LogInPlaybackUser(100, 5);
    }
    void TearDown() override
    {
        // The login is undone before the base tears down, so the tests that count on having no
        // user do not inherit it.
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
        OSPRY_Quit();
        DevSynPageTest::TearDown();
    }
};

} // namespace

// Search is enabled from, and searches, the highlighted channel of the side bar's tree.
TEST_P(ChosenRows, SearchActsOnTheHighlightedChannel)
{
    const SideBarChosenRow& row = GetParam();
    ShowLaidOut();
    Select(0);
    ChooseInTree(bar->tree(), A2, row.clicks);
    // An empty list of expected channels also means that the button must be off; the table needs
    // no separate flag.
    ASSERT_EQ(bar->searchButton()->isEnabled(), !row.searched.empty());
    Quillet().Clear();
    // Two numbers are ready although a row expects one search at most, so a surplus search would
    // get a valid number and show up in the list. A click on the disabled button does nothing.
    Quillet().ids = {31, 32};
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    std::vector<unsigned int> searched;
    for (const QuilletCall& c : Named("PlaybackRequestEvent"))
        searched.push_back(c.channel);
    EXPECT_EQ(searched, row.searched);
}

using Click = SideBarClick;
// The rows separate the highlighted row from the one last clicked. After Ctrl+Down the search goes
// to channel 2 although channel 1 was clicked, and a row that was Ctrl+clicked off, or is merely
// current through focus, gives nothing to search.
INSTANTIATE_TEST_SUITE_P(
    DevSync, ChosenRows,
    ::testing::Values(SideBarChosenRow{"channel 2 clicked: Search searches it", {{Click::Plain, A2}}, {A2}},
                      SideBarChosenRow{"channel 1 clicked, then Ctrl+Down: Search searches channel 2",
                                       {{Click::Plain, A1}, {Click::CtrlDown, 0}}, {A2}},
                      SideBarChosenRow{"channel 2 Ctrl+clicked off: Search is off",
                                       {{Click::Plain, A2}, {Click::Ctrl, A2}}, {}},
                      SideBarChosenRow{"focus makes a row current only: Search is off", {{Click::Focus, 0}}, {}}));
