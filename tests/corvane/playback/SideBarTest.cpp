// The playback view's side bar through the real view manager, factory, view window and page, over
// a controller on the recording player manager and the recording libquillet: the day range and
// record-type mask of an opened channel, the warning without a type, the right refusals, and a
// refused play going on from another source or failing with its notice.
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/playback/PlaybackViewTopWnd.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/viewtypes/PlaybackViewWnd.h"
#include "corvane/views/ViewElement.h"
#include "corvane/viewtypes/ViewPlaybackFactory.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/playback/PB_DeviceStreamCtrl.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/VideoToolbar.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/playback/FakePlaybackPlayers.h"
#include "tests/corvane/playback/FakePlaybackQuillet.h"
#include "tests/corvane/playback/PlaybackNodes.h"
#include "tests/corvane/playback/PlaybackTestData.h"
#include "tests/corvane/playback/PlaybackUser.h"
#include "tests/corvane/playback/SideBarChoice.h"
#include "tests/corvane/PageClicks.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/platform/carrow/observers/PackBuilder.h"
#include "tests/tandrel/PackFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QTextEdit>

#include <cstring>

using namespace CONFIGPACK_STRUCT;

namespace {

// Camera nodes follow the recorder's number: 7601 is camera 1 and 7602 camera 2, of the four
// installed for the suite.
constexpr unsigned kDev = 7600;
constexpr unsigned kCam2 = 7602; // "recorder_camera 2"
constexpr unsigned kView = 940;
constexpr unsigned kUser = 100;

// Made on first use and shared by all tests of the program, so calls and scripted IDs outlast a
// test; SetUp clears them.
CFakePlaybackQuillet& Quillet()
{
    static CFakePlaybackQuillet api;
    return api;
}

// Every recording of these tests comes from the device, so the real switch to another data source
// never happens; this one can be told to succeed.
class SwitchableStreams : public CAppPlaybackStreamCtrl
{
public:
    using CAppPlaybackStreamCtrl::CAppPlaybackStreamCtrl;
    // Notes the stream before deciding, so a refused switch is recorded as well. With `switches`
    // set, the real method is not run at all.
    bool RequestSwitchStream(unsigned int stream) override
    {
        asked.push_back(stream);
        return switches || CAppPlaybackStreamCtrl::RequestSwitchStream(stream);
    }
    bool switches = false;
    std::vector<unsigned int> asked;
};

// Calling Quillet() in the constructor argument completes the library double first, so at program
// exit it is destroyed after the streams that refer to it.
SwitchableStreams& Streams()
{
    static SwitchableStreams streams(Quillet());
    return streams;
}

FakePlayers& Players()
{
    static FakePlayers players;
    return players;
}

// The real factory, with the controller over the recording doubles.
class TestFactory : public CViewPlaybackFactory
{
public:
    // Each view gets a new controller, but all of them work on the same streams and players, which
    // is how a test can look at them from outside the view.
    CViewOPCtrlBase* CreateOPCtrl(unsigned int viewID) override
    {
        return new CCompatiblePlaybackOPCtrl(viewID, &Streams(), &Players());
    }
};

// In these tests level 5 may play back the recorder's channels and level 2 may not.
void LogIn(uint8_t level)
{
    LogInPlaybackUser(kUser, level);
}

class SideBarTest : public ::testing::Test
{
protected:
    // Done once for the suite: the texts and the recorder stay the same for all tests, while user,
    // view and calls are set up for each one.
    static void SetUpTestSuite()
    {
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
        InstallPlaybackRecorder(kDev, 4);
    }
    static void TearDownTestSuite()
    {
        // User 0 means that nobody is logged in.
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
        OSPRY_Quit();
        TANDREL_ClearNodeInfo();
        LANGUAGE_SRC_Quit();
    }

    void SetUp() override
    {
        UseBerlinTime();
        // Repeated for each test, because one of them logs in a lower level and then no user at
        // all.
        LogIn(5);
        // Key 2 is the view type given to CreateView below, which leads the manager to
        // TestFactory. The manager gets a pointer to the map, so the map is a member and not a
        // local.
        factories = {{2, &factory}};
        CMonitorViewManager::Instance()->InitialViewFrame(&main, &factories, &tabBar);
        ASSERT_TRUE(CMonitorViewManager::Instance()->CreateView(kView, 2, "playback", 1));
        CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(kView);
        // The casts give null if the view was built from other classes; the assertion below then
        // stops the test before either pointer is used.
        ctrl = dynamic_cast<CCompatiblePlaybackOPCtrl*>(element->m_pOPCtrl);
        page = dynamic_cast<PlaybackViewTopWnd*>(element->m_pUIManager->GetViewWndElement(CPlaybackViewWnd::ELEMENT_PAGE));
        ASSERT_TRUE(ctrl && page);
        bar = page->GetControlBar();
        // Fixes the day that the tests expect in their requests, independent of the date on which
        // they run.
        bar->calendar()->calendar()->setSelectedDate(QDate(2024, 3, 5));
        // Comes last, so that calls made while the view was being built do not count.
        Quillet().Clear();
    }
    void TearDown() override
    {
        // The view goes before the manager quits, and both before the fixture's members, since the
        // manager was given pointers to the main widget, the factories and the tab bar.
        CMonitorViewManager::Instance()->DestroyView(kView);
        CMonitorViewManager::Instance()->Quit();
    }

    std::vector<QuilletCall> Named(const std::string& name)
    {
        std::vector<QuilletCall> out;
        for (const QuilletCall& c : Quillet().Calls())
            if (c.name == name)
                out.push_back(c);
        return out;
    }
    // The side bar on the screen.
    void ShowSideBar()
    {
        bar->tree()->window()->resize(1200, 900);
        // A widget is visible only if all its ancestors are, so the whole chain up to the window
        // is shown.
        for (QWidget* w = bar->tree(); w; w = w->parentWidget())
            w->show();
        page->parentWidget()->resize(1200, 900);
        page->resize(1200, 900);
        // Events that are posted while the first pass runs are handled by the second.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Sets the boxes in their order on the bar, from the first; a box beyond the end of the list
    // would keep its state.
    void Tick(std::initializer_list<bool> boxes)
    {
        int i = 0;
        for (bool on : boxes)
            bar->recordTypes()->box(i++)->setChecked(on);
    }

    QWidget main;
    CFrameTabCtrl tabBar{nullptr};
    TestFactory factory;
    std::map<unsigned int, CViewAbstractFactory*> factories;
    CCompatiblePlaybackOPCtrl* ctrl = nullptr;
    PlaybackViewTopWnd* page = nullptr;
    PlaybackControlBar* bar = nullptr;
};

} // namespace

TEST_F(SideBarTest, OpenedChannelSearchesTheCalendarDayWithTheTickedTypes)
{
    const struct {
        const char* what;
        std::initializer_list<bool> boxes; // manual, motion, schedule, sensor
        // All four boxes give the whole byte, 0xFF. A partial choice gives just the bits of its
        // types: 0x09 for manual and sensor, 0x04 for motion.
        unsigned char mask;
    } cases[] = {
        {"all four", {true, true, true, true}, 0xFF},
        {"manual and sensor", {true, false, false, true}, 0x09},
        {"motion", {false, true, false, false}, 0x04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tick(c.boxes);
        Quillet().Clear();
        Quillet().ids = {31, 32};
        bar->slot_OpenChannelRecord(kCam2, 0);
        const auto searches = Named("PlaybackRequestEvent");
        ASSERT_EQ(searches.size(), 1u);
        EXPECT_EQ(searches[0].channel, kCam2);
        EXPECT_EQ(searches[0].mask, c.mask);
        // 2024-03-05 00:00:00 to 23:59:59 in Berlin.
        EXPECT_EQ(searches[0].start, 1709593200ull);
        // 86399 seconds after the start: the end is the day's last second, not the next midnight.
        EXPECT_EQ(searches[0].end, 1709679599ull);
        // Frees window 0, which the next row opens again.
        ctrl->CloseAllStream();
    }
}

TEST_F(SideBarTest, NoTickedTypeWarnsAndSendsNothing)
{
    Tick({false, false, false, false});
    EXPECT_EQ(bar->recordTypes()->mask(), 0u);
    // Has to exist before the slot is called, as it gathers the texts of the boxes that open
    // during the call.
    BoxCloser boxes;
    EXPECT_FALSE(bar->slot_OpenChannelRecord(kCam2, 0));
    EXPECT_EQ(boxes.texts, std::vector<QString>{LANGUAGE_SRC_GetResourceString("IDCS_RECORD_TYPE_EMPTY")});
    EXPECT_TRUE(Quillet().Calls().empty());
}

TEST_F(SideBarTest, UntickingTheLastTypeClosesEveryWindow)
{
    Quillet().ids = {41, 42, 43, 44};
    ASSERT_TRUE(bar->slot_OpenChannelRecord(kCam2, 0));
    ASSERT_TRUE(bar->slot_OpenChannelRecord(kCam2 + 1, 1));
    // Shows that something is open first; otherwise the final check would also hold if no window
    // had ever opened.
    ASSERT_TRUE(CCompatiblePlaybackOPCtrl::CPlaybackIterator(ctrl).HasNext());
    Tick({false, false, false, false});
    bar->slot_RecordTypeChange();
    EXPECT_FALSE(CCompatiblePlaybackOPCtrl::CPlaybackIterator(ctrl).HasNext()) << "both windows closed";
}

TEST_F(SideBarTest, RefusedRightNamesTheChannelAndSendsNothing)
{
    LogIn(2);
    BoxCloser boxes;
    EXPECT_FALSE(bar->slot_OpenChannelRecord(kCam2, 0));
    EXPECT_FALSE(bar->CheckPlaybackRight(kCam2));
    const QString text = LANGUAGE_SRC_GetResourceString("IDCS_NO_PERMISSION_MP_PLAYBACK").arg("recorder_camera 2");
    // The text appears twice because the refused open and the direct check of the right each raise
    // a box.
    EXPECT_EQ(boxes.texts, (std::vector<QString>{text, text}));
    EXPECT_TRUE(Quillet().Calls().empty());
    // No user at all: no right either.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
    EXPECT_FALSE(bar->slot_OpenChannelRecord(kCam2, 0));
    EXPECT_TRUE(Quillet().Calls().empty());
}

TEST_F(SideBarTest, RefusedPlayGoesOnFromAnotherSourceOrShowsTheDevicesError)
{
    const struct {
        const char* what;
        bool switches;
    } cases[] = {
        {"another source takes over", true},
        {"no other source", false},
    };
    const unsigned long long day = 1709593200ull; // 2024-03-05 in Berlin
    const std::vector<Record> records{{kCam2, 0x2, day + 100, day + 200}};
    const QString error = CErrorCodeString::GetErrorCodeString(0x20000017u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Quillet().Clear();
        Quillet().ids = {0x80000011u};
        ASSERT_TRUE(bar->slot_OpenChannelRecord(kCam2, 0));
        // Must be scripted before the search is answered: the answer makes the controller start
        // the play at once, and that play takes the next ID, 77.
        Quillet().ids = {77};
        AnswerSearch(Streams(), 0x80000011u, kCam2, &records);
        ASSERT_EQ(Named("PlaybackControlPlay").size(), 1u);
        // The stream's number is not the library's task ID. The failed result names task 77, while
        // the switch and the success mark go by this stream.
        const unsigned int stream = ctrl->GetStreamIDByIndex(0);
        ASSERT_NE(stream, 0u);
        // Looks at window 0; its port is the key under which the player double keeps the text
        // shown on the tile.
        CCompatiblePlaybackOPCtrl::CPlaybackIterator it(ctrl, 0);
        int port = 0;
        ASSERT_TRUE(it.GetPortID(port)) << "window 0 plays";
        // Starts from a stream marked good, so that the mark taken away by the failure can be
        // seen.
        Streams().SetStreamSuccess(stream, true);
        Streams().switches = c.switches;
        // The doubles and the alert box are shared, so what an earlier row or test left there is
        // removed before the result is delivered.
        Streams().asked.clear();
        Players().texts.clear();
        AlertMessageBox::clear();
        // The device refused task 77 with a code.
        auto* result = new PlaybackRequestResult;
        // Value 0 names the task, value 2 the source and value 3 the device's error code.
        result->values[0] = 77;
        result->values[2] = PLAYBACK_EVENT::SOURCE_DEVICE;
        result->values[3] = 0x20000017u;
        page->slot_ProcessRequestResult(PLAYBACK_EVENT::EVENT_PLAY_FAILED, RequestResultWord::Pack(result));
        EXPECT_EQ(Streams().asked, std::vector<unsigned int>{stream}) << "the switch is asked for the play stream";
        const QString alerts =
            AlertMessageBox::instance() ? AlertMessageBox::instance()->textArea()->toPlainText() : QString();
        EXPECT_EQ(alerts.contains(error), !c.switches) << alerts.toStdString();
        // A port without an entry counts as an empty text, so the row in which another source
        // takes over passes whether the text was never set or set to nothing.
        EXPECT_EQ(Players().texts.count(port) ? Players().texts.at(port) : QString(), c.switches ? QString() : error)
            << "the error on window 0's tile only when nothing took over";
        EXPECT_EQ(Streams().IsSuccessStream(stream), c.switches) << "marked failed only when nothing took over";
        ctrl->CloseAllStream();
    }
    // The stream control outlives this test, and a switch left on would let refused plays of later
    // tests succeed.
    Streams().switches = false;
}

// (whose refused play) -> the window's stream is asked to switch, marked, shown: only for a task of
// a stream the view still plays; an earlier task's result, queued before its window was closed,
// changes nothing.
TEST_F(SideBarTest, ARefusedPlayOfATaskOfNoStreamChangesNothing)
{
    const unsigned long long day = 1709593200ull;
    const std::vector<Record> records{{kCam2, 0x2, day + 100, day + 200}};
    Quillet().Clear();
    Quillet().ids = {0x80000011u};
    ASSERT_TRUE(bar->slot_OpenChannelRecord(kCam2, 0));
    Quillet().ids = {77};
    AnswerSearch(Streams(), 0x80000011u, kCam2, &records);
    const unsigned int stream = ctrl->GetStreamIDByIndex(0);
    ASSERT_NE(stream, 0u);
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(ctrl, 0);
    int port = 0;
    ASSERT_TRUE(it.GetPortID(port));
    Streams().SetStreamSuccess(stream, true);
    Streams().switches = false;
    Streams().asked.clear();
    Players().texts.clear();
    AlertMessageBox::clear();
    // Both outcomes are tried, since a late success must leave the window alone just as a late
    // failure must. Each round needs a result object of its own.
    for (unsigned int code : {unsigned(PLAYBACK_EVENT::EVENT_PLAY_FAILED), unsigned(PLAYBACK_EVENT::EVENT_PLAY_OPENED)}) {
        auto* result = new PlaybackRequestResult;
        // The running play is task 77; 78 belongs to no stream of the view.
        result->values[0] = 78;
        result->values[2] = PLAYBACK_EVENT::SOURCE_DEVICE;
        result->values[3] = 0x20000017u;
        page->slot_ProcessRequestResult(code, reinterpret_cast<tuint_ptr>(result));
    }
    EXPECT_TRUE(Streams().asked.empty());
    const QString alerts = AlertMessageBox::instance() ? AlertMessageBox::instance()->textArea()->toPlainText() : QString();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.toStdString();
    // Stricter than comparing with an empty text: no text may have been set on the tile at all,
    // not even an empty one.
    EXPECT_EQ(Players().texts.count(port), 0u);
    EXPECT_TRUE(Streams().IsSuccessStream(stream));
    ctrl->CloseAllStream();
}

namespace {

// The recorder in an area, so that the side bar's tree lists its channels.
class SideBarInArea : public SideBarTest
{
protected:
    // Static methods are not virtual: this one hides the base's, so it has to call it. The
    // recorder must be installed before it is put into an area.
    static void SetUpTestSuite()
    {
        SideBarTest::SetUpTestSuite();
        PutRecorderInArea(kDev);
    }
};

class ChosenRows : public SideBarInArea, public ::testing::WithParamInterface<SideBarChosenRow>
{
};

TEST_P(ChosenRows, SearchActsOnTheHighlightedChannel)
{
    const SideBarChosenRow& row = GetParam();
    AreaChannelTree* tree = bar->tree();
    // The clicks go to positions on the screen, so the tree needs its size and layout first.
    ShowSideBar();
    ChooseInTree(tree, kCam2, row.clicks);
    // The button's state is the whole result for rows that expect no search, and they end here.
    ASSERT_EQ(bar->searchButton()->isEnabled(), !row.searched.empty());
    if (row.searched.empty())
        return;
    Quillet().Clear();
    Quillet().ids = {31, 32};
    // A real click on the button, not a call of its slot, so the link from button to search is
    // covered too.
    QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
    std::vector<unsigned int> searched;
    for (const QuilletCall& c : Named("PlaybackRequestEvent"))
        searched.push_back(c.channel);
    EXPECT_EQ(searched, row.searched);
    ctrl->CloseAllStream();
}

// Search on the side bar: the selected window's Play is off while the day is being searched and
// follows the result as soon as it arrives, with no click on the window: on for recordings found,
// off for none.
TEST_F(SideBarInArea, PlayFollowsTheSearchResultOfTheSelectedWindow)
{
    const unsigned long long day = 1709593200ull; // 2024-03-05 in Berlin
    const std::vector<Record> records{{kCam2, 0x2, day + 100, day + 200}};
    // The third row repeats the first to show that Play comes back on after a search without
    // recordings turned it off.
    const struct {
        const char* what;
        bool found;
    } cases[] = {{"recordings found", true}, {"no recordings", false}, {"found again", true}};
    ShowSideBar();
    ChooseInTree(bar->tree(), kCam2, {{SideBarClick::Plain, kCam2}});
    ASSERT_TRUE(bar->searchButton()->isEnabled());
    const ToolbarButton* play = page->GetVideoDisplay()->toolbar()->itemAt(PlaybackVideo::BTN_PLAY);
    ASSERT_NE(play, nullptr);
    CVideoDisplayWndManager* d = ctrl->GetDisplayWndManager();
    // The view window hears the stream control the controller searches with, as it hears the
    // program's one.
    auto* wnd = dynamic_cast<CPlaybackViewWnd*>(CMonitorViewManager::Instance()->GetViewContentByID(kView)->m_pUIManager);
    ASSERT_NE(wnd, nullptr);
    // Registers the window for the scope of the test. The stream control outlives the view, so the
    // destructor must remove the window even when an assertion ends the test early; it runs before
    // TearDown destroys the view.
    struct Heard
    {
        CPlaybackViewWnd* wnd;
        Heard(CPlaybackViewWnd* w) : wnd(w) { Streams().AddObserver(wnd); }
        ~Heard() { Streams().DeleteObserver(wnd); }
    } heard(wnd);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Window 1, not the default 0, shows that the search and the button follow the selection.
        // It is selected anew in each row, after the streams were closed.
        d->SetCurSel(1);
        Quillet().Clear();
        Quillet().ids = {0x80000021u};
        QTest::mouseClick(bar->searchButton(), Qt::LeftButton);
        ASSERT_EQ(Named("PlaybackRequestEvent").size(), 1u);
        ASSERT_EQ(d->GetCurSel(), 1);
        ASSERT_NE(ctrl->GetEventIDByIndex(1), 0u) << "window 1 searches";
        // Lets pending updates run first, so that the button is read in its settled state and not
        // as the previous row left it.
        QApplication::processEvents();
        EXPECT_FALSE(play->isEnabled()) << "nothing found yet";
        // Null records stand for a search that found nothing.
        AnswerSearch(Streams(), 0x80000021u, kCam2, c.found ? &records : nullptr);
        // The result may need several turns of the event loop to reach the toolbar, as one handler
        // can post the next event. No click is made in between.
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        EXPECT_EQ(play->isEnabled(), c.found);
        ctrl->CloseAllStream();
    }
}

using Click = SideBarClick;
// The second row's Ctrl+click takes the highlight off again although the row stays current. In the
// third, node 0 is never looked up, because ChooseInTree handles Focus before it reads the node.
INSTANTIATE_TEST_SUITE_P(
    SideBar, ChosenRows,
    ::testing::Values(SideBarChosenRow{"camera 2 clicked: Search searches it", {{Click::Plain, kCam2}}, {kCam2}},
                      SideBarChosenRow{"camera 2 Ctrl+clicked off: Search is off",
                                       {{Click::Plain, kCam2}, {Click::Ctrl, kCam2}}, {}},
                      SideBarChosenRow{"focus makes a row current only: Search is off", {{Click::Focus, 0}}, {}}));

} // namespace
