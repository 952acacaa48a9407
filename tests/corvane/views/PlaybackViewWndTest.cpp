// The playback and synchronous-playback factories and view windows. The playback view runs on the
// real controller and stream control over a recording libquillet, with players of the real player
// manager; the synchronous view on recording fakes of its control and stream control. Both on
// recording fakes of their pages and widgets.
#include "PlaybackFakes.h"
#include "RegistryFixture.h"

#include "corvane/devsync/DevSynPBVideoDisplay.h"
#include "corvane/devsync/DevSynPBViewTopWnd.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/playback/PlaybackViewTopWnd.h"
#include "corvane/views/PlaybackViewWnd.h"
#include "corvane/views/ViewDevSynPlaybackFactory.h"
#include "corvane/views/ViewPlaybackFactory.h"
#include "lexora/Lexora.h"
#include "tests/corvane/playback/PlaybackTestData.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <list>
#include <thread>

namespace {

// Counts the entries of an observer in an observable's list.
template <class T>
struct ListPeek : CObservable<T>
{
    static int count(CObservable<T>* observable, CObserver<T>* observer)
    {
        auto& list = observable->*(&ListPeek::m_observers);
        return static_cast<int>(std::count(list.begin(), list.end(), observer));
    }
};

using Event = MV_INTERACTION_DEF::event_notify_param;
using Calls = std::vector<std::string>;

const unsigned int kPlayback = 7001;
const unsigned int kDevSyn = 7002;
const unsigned int kPlayback2 = 7003;
const unsigned int kChannel = 7101;
const unsigned int kOtherChannel = 7102;
// The searched day: one recording over the whole of it.
const QDate kDay(2024, 5, 6);

unsigned long long dayStart()
{
    return static_cast<unsigned long long>(QDateTime(kDay, QTime(0, 0)).toSecsSinceEpoch());
}

unsigned long long dayEnd()
{
    return static_cast<unsigned long long>(QDateTime(kDay, QTime(23, 59, 59)).toSecsSinceEpoch());
}

Event event(unsigned int code, unsigned long long w2 = 0, unsigned long long w3 = 0, unsigned long long w4 = 0,
            unsigned long long w5 = 0)
{
    Event e;
    e.words[0] = code;
    e.words[2] = w2;
    e.words[3] = w3;
    e.words[4] = w4;
    e.words[5] = w5;
    return e;
}

// A search event of the stream control: its search stream in word 1.
Event searchEvent(unsigned int code, unsigned int search, unsigned long long w2, unsigned long long w3 = 0,
                  unsigned long long w4 = 0)
{
    Event e = event(code, w2, w3, w4);
    e.words[1] = search;
    return e;
}

void drain()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents();
}

std::string noRecordMessage()
{
    return "page.StringMsg(" + LANGUAGE_SRC_GetResourceString("IDCS_CAN_NOT_SEARCH_RECORD_DATA").toStdString() + ")";
}

Calls only(const Calls& calls, const std::string& prefix)
{
    Calls out;
    for (const std::string& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0)
            out.push_back(c);
    return out;
}

std::string last(const Calls& calls, const std::string& prefix)
{
    const Calls some = only(calls, prefix);
    return some.empty() ? std::string("-") : some.back();
}

std::vector<QuilletCall> named(const std::string& name)
{
    std::vector<QuilletCall> out;
    for (const QuilletCall& c : pbfakes::quillet().Calls())
        if (c.name == name)
            out.push_back(c);
    return out;
}

class PlaybackViews : public RegistryFixture
{
protected:
    void SetUp() override
    {
        RegistryFixture::SetUp();
        pbfakes::reset();
        CFakePlaybackQuillet& q = pbfakes::quillet();
        q.Clear();
        q.ids.clear();
        for (unsigned int id = 1000; id < 3000; ++id)
            q.ids.push_back(id);
        CPlayerManager::Instance()->Initial(0, &players);
        factories[2] = &playbackFactory;
        factories[3] = &devSynFactory;
        vm()->InitialViewFrame(&main, &factories, &tabBar);
        ASSERT_TRUE(vm()->CreateView(kPlayback, 2, "pb", 1));
        ASSERT_TRUE(vm()->CreateView(kDevSyn, 3, "ds", 1));
        ASSERT_NE(ctrl(kPlayback), nullptr);
        ctrl(kPlayback)->LoadInfo();
        drain();
        pbfakes::take();
    }
    void TearDown() override
    {
        RegistryFixture::TearDown();
        for (int port : ports)
            CPlayerManager::Instance()->DestoryPort(port, false);
        CAppPlaybackStreamCtrl::Instance()->Quit();
        CAppPlaybackStreamCtrl::Release();
        CPlayerManager::Release();
    }

    CPlaybackViewWndBase* wnd(unsigned int viewID)
    {
        CViewElement* element = vm()->GetViewContentByID(viewID);
        return element ? dynamic_cast<CPlaybackViewWndBase*>(element->m_pUIManager) : nullptr;
    }
    CCompatiblePlaybackOPCtrl* ctrl(unsigned int viewID)
    {
        CViewElement* element = vm()->GetViewContentByID(viewID);
        return element ? dynamic_cast<CCompatiblePlaybackOPCtrl*>(element->m_pOPCtrl) : nullptr;
    }
    PlaybackTimeSlider* sliderOf(unsigned int viewID)
    {
        return static_cast<PlaybackTimeSlider*>(wnd(viewID)->GetViewWndElement(0x2005));
    }
    static CAppPlaybackStreamCtrl* streams() { return CAppPlaybackStreamCtrl::Instance(); }
    // Sends the event as the view's stream control does, and the queued signals arrive.
    Calls send(unsigned int viewID, const Event& e)
    {
        wnd(viewID)->Update(e, nullptr);
        drain();
        return pbfakes::take();
    }
    pbfakes::FakePlayer* player(int& port)
    {
        EXPECT_TRUE(CPlayerManager::Instance()->CreatePlayPort(0x102, 2, port, -1));
        ports.push_back(port);
        return playerAt(port);
    }
    static pbfakes::FakePlayer* playerAt(int port)
    {
        return static_cast<pbfakes::FakePlayer*>(CPlayerManager::Instance()->PlayerOf(port));
    }
    static int portOf(CCompatiblePlaybackOPCtrl* op, int cell)
    {
        CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op, cell);
        int port = 0;
        if (it.HasNext()) {
            it.GetNext();
            it.GetPortID(port);
        }
        return port;
    }
    // A window that searched the day; the device's result (one recording over the day) is in and
    // drawn. Its search stream.
    unsigned int searched(CCompatiblePlaybackOPCtrl* op, int cell, unsigned int channel, unsigned int mask = 0xFF)
    {
        EXPECT_TRUE(op->FindRecEventInfo(channel, dayStart(), dayEnd(), mask, cell));
        const std::vector<Record> records{{channel, 0x2, dayStart(), dayEnd()}};
        AnswerSearch(*streams(), named("PlaybackRequestEvent").back().id, channel, &records);
        drain();
        pbfakes::take();
        return op->GetEventIDByIndex(cell);
    }
    // A searched window that plays from the day's start, stream and events opened. Its port.
    int playing(CCompatiblePlaybackOPCtrl* op, int cell, unsigned int channel, unsigned int mask = 0xFF)
    {
        const unsigned int search = searched(op, cell, channel, mask);
        EXPECT_TRUE(op->Play(dayStart(), cell));
        streams()->SetStreamSuccess(search, true);
        streams()->SetStreamSuccess(op->GetStreamIDByIndex(cell), true);
        drain();
        pbfakes::take();
        return portOf(op, cell);
    }

    pbfakes::FakePlayerFactory players;
    CViewPlaybackFactory playbackFactory;
    CViewDevSynPlaybackFactory devSynFactory;
    std::vector<int> ports;
};

TEST_F(PlaybackViews, FactoriesFileTheirBlocksAndQueueTheSignalsToThePage)
{
    struct Row
    {
        unsigned int viewID, first, shortcut;
        const char* cmd;
    };
    for (const Row& r : {Row{kPlayback, 0x2001, 0x102080, "CMDID_PLAYBACK_RECORD_DATA"},
                         Row{kDevSyn, 0xE001, 0x102081, "CMDID_DEVSYN_PLAYBACK_RECORD_DATA"}}) {
        SCOPED_TRACE(r.cmd);
        CPlaybackViewWndBase* w = wnd(r.viewID);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetViewWndElement(r.first), w->GetViewTopWnd());
        for (unsigned int id = r.first + 1; id <= r.first + 5; ++id)
            EXPECT_NE(w->GetViewWndElement(id), nullptr) << std::hex << id;
        EXPECT_EQ(w->GetViewWndElement(r.first + 6), nullptr);
        EXPECT_EQ(w->GetViewWndElement(r.first + 2)->objectName(), QString(r.first == 0x2001 ? "bar" : "resource"));
        EXPECT_EQ(w->GetViewWndElement(r.first + 3)->objectName(), QString("video"));
        EXPECT_EQ(w->GetViewWndElement(r.first + 4)->objectName(), QString("slider"));
        EXPECT_EQ(w->GetViewWndElement(r.first + 5)->objectName(), QString("display"));
        EXPECT_EQ(w->GetViewWndElement(r.first + 5)->parentWidget(), w->GetViewWndElement(r.first + 3));
        CShortcutIterator it(r.shortcut);
        ASSERT_TRUE(it.HasItem());
        EXPECT_EQ(it.GetStrIDShortcut(), QString(r.cmd));
        EXPECT_EQ(it.GetGroupID(), r.viewID);
        reg()->ExecuteShortcut(r.viewID);
        EXPECT_EQ(reg()->history().back().shortcutID, r.shortcut);
    }
    // The real controller lays its cells on the view's display frame.
    EXPECT_TRUE(wnd(kPlayback)->GetViewWndElement(0x2006)->isAncestorOf(
        ctrl(kPlayback)->GetDisplayWndManager()->GetPicture(0)));
    // The page hears of a device event only once the event loop runs.
    wnd(kPlayback)->Update(event(0x314, 5, 6), nullptr);
    wnd(kDevSyn)->Update(event(0x306, 3), nullptr);
    EXPECT_TRUE(pbfakes::calls.empty());
    drain();
    EXPECT_EQ(pbfakes::take(), (Calls{"page.DeviceEventDataReach(5,6)", "video.slot_ThreadUpdateUI(774,3)"}));
}

TEST_F(PlaybackViews, RegisteringJoinsEveryListAndUnregisteringLeavesThem)
{
    using Peek = ListPeek<Event>;
    CPlaybackViewWndBase* pb = wnd(kPlayback);
    CPlaybackViewWndBase* ds = wnd(kDevSyn);
    CVideoDisplayWndManager* display = ctrl(kPlayback)->GetDisplayWndManager();
    auto* pbUI = static_cast<PlaybackVideo*>(pb->GetViewWndElement(0x2004));
    auto* slider = static_cast<PlaybackTimeSlider*>(pb->GetViewWndElement(0x2005));
    auto* dsSlider = static_cast<PlaybackTimeSlider*>(ds->GetViewWndElement(0xE005));
    auto* dsOp = dynamic_cast<CDevSynPlaybackOPCtrl*>(vm()->GetViewContentByID(kDevSyn)->m_pOPCtrl);
    auto count = [](const std::vector<CObserver<Event>*>& list, CObserver<Event>* o) {
        return std::count(list.begin(), list.end(), o);
    };
    // An event of the stream control reaches the view window (and so its page) and the video UI.
    auto heard = [] {
        pbfakes::videoUIEvents.clear();
        streams()->NotifyObserver(0x314, 5, 6);
        drain();
        return std::make_pair(only(pbfakes::take(), "page.DeviceEventDataReach").size(), pbfakes::videoUIEvents.size());
    };
    pb->RegisterNotify(); // a second time
    EXPECT_EQ(Peek::count(display, pb), 1);
    EXPECT_EQ(Peek::count(display, pbUI), 1);
    EXPECT_EQ(Peek::count(slider, pb), 1);
    EXPECT_EQ(heard(), std::make_pair(size_t(1), size_t(1)));
    EXPECT_EQ(Peek::count(pbfakes::devsync.display.get(), ds), 1);
    EXPECT_EQ(Peek::count(dsSlider, ds), 1);
    EXPECT_EQ(Peek::count(dsOp, ds), 1);
    EXPECT_EQ(count(pbfakes::devsyncStreamObservers, ds), 1);
    EXPECT_EQ(pbfakes::devsync.frameObserver, static_cast<CSyncObserver<CDecodeFrameData*>*>(ds));
    EXPECT_TRUE(pb->IsRegistered());

    pb->UnRegisterNotify();
    ds->UnRegisterNotify();
    EXPECT_FALSE(pb->IsRegistered());
    EXPECT_EQ(Peek::count(display, pb), 0);
    EXPECT_EQ(Peek::count(display, pbUI), 0);
    EXPECT_EQ(Peek::count(slider, pb), 0);
    EXPECT_EQ(heard(), std::make_pair(size_t(0), size_t(0)));
    EXPECT_EQ(Peek::count(pbfakes::devsync.display.get(), ds), 0);
    EXPECT_EQ(Peek::count(dsSlider, ds), 0);
    EXPECT_EQ(Peek::count(dsOp, ds), 0);
    EXPECT_TRUE(pbfakes::devsyncStreamObservers.empty());
    EXPECT_EQ(pbfakes::devsync.frameObserver, nullptr);
}

TEST_F(PlaybackViews, EventTable)
{
    // Playback: cell 1 plays, cell 2 searched. Synchronous playback: cell 1 with a port.
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    playing(op, 1, kChannel);
    const unsigned int s1 = op->GetEventIDByIndex(1);
    const unsigned int s2 = searched(op, 2, kOtherChannel);
    ASSERT_NE(s1, 0u);
    ASSERT_NE(s2, 0u);
    int port = 0;
    player(port);
    pbfakes::devsync.windows = {pbfakes::Window{1, true, true, port}};
    pbfakes::slider.hasEvents = true;
    pbfakes::slider.first = 100;
    pbfakes::slider.cur = 150;
    const long long day = QDateTime(QDate(2024, 5, 6), QTime(13, 0)).toSecsSinceEpoch();
    const long long zero = 0;
    std::list<MV_INTERACTION_DEF::_event_info> events{{10, 20, 1}, {30, 40, 2}};
    const auto ptr = [](const void* p) { return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)); };
    const Calls drawn{"slider.SetEventDate(1,2024-05-06)", "slider.resetChannelEvent(1,10-20,30-40)",
                      "slider.UpdateCurrentTimeByFrame(1,100)", "slider.AdjustChannelVisible(1)",
                      "slider.AdjustPosTimeVisible(150)"};
    auto with = [](Calls a, const Calls& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Calls noData{"slider.clearChannelEvent()", noRecordMessage()};
    const Calls noDataCell2 = with(noData, {"page.NoSearchEventData(2)"});
    const Calls dsNoDataCell2 = with(noDataCell2, {"video.slot_ThreadUpdateUI(536870942,2)"});
    const Calls dsDrawn = with(drawn, {"video.slot_ThreadUpdateUI(786,1)"});
    struct Row
    {
        const char* what;
        Event e;
        Calls playback;
        Calls devsync; // "=": the same as playback
    };
    const Calls same{"="};
    const Row rows[] = {
        {"layout", event(0x101, 0, 4), {"slider.resetByCount(4,0)", "video.UpdateButtonState(4)"}, same},
        {"enlarged", event(0x102, 0, 1), {"video.UpdateButtonState(1)"}, same},
        {"restored", event(0x103, 0, 9), {"video.UpdateButtonState(9)"}, same},
        {"resized", event(0x105, 1, 320, 240), {"player.Resize(320,240)"}, same},
        {"resized, no window", event(0x105, 3, 320, 240), {}, {}},
        {"opened", event(0x304, 0x100000001ull, 2, 3, 4), {"page.RequestResult(772,1,2,3,4)"}, same},
        {"open failed", event(0x305, 9, 8, 7, 6), {"page.RequestResult(773,9,8,7,6)"}, same},
        {"stream closed", event(0x306, 3), {}, {"video.slot_ThreadUpdateUI(774,3)"}},
        {"events removed", event(0x309, s2, 2), {"slider.clearChannelEvent(2)", "slider.slot_HandSetPlayPos(0,2)"},
         same},
        {"events removed, another window's search", event(0x309, s1, 2), {},
         {"slider.clearChannelEvent(2)", "slider.slot_HandSetPlayPos(0,2)"}},
        {"events drawn", searchEvent(0x312, s1, 1, ptr(&day), ptr(&events)), drawn, dsDrawn},
        {"events drawn, another window's search", searchEvent(0x312, s2, 1, ptr(&day), ptr(&events)), {}, dsDrawn},
        {"events drawn, no search", searchEvent(0x312, 0, 1, ptr(&day), ptr(&events)), {}, dsDrawn},
        {"events, negative cell",
         searchEvent(0x312, s1, static_cast<unsigned long long>(-1ll), ptr(&day), ptr(&events)), {}, {}},
        {"events, no day", searchEvent(0x312, s1, 1, 0, ptr(&events)), {}, same},
        {"events, day 0", searchEvent(0x312, s1, 1, ptr(&zero), ptr(&events)), {}, same},
        {"events, no list", searchEvent(0x312, s1, 1, ptr(&day), 0), {}, same},
        {"no data, flag 0", searchEvent(0x313, s2, 2, 0, 0), noData, dsNoDataCell2},
        {"no data, flag 1", searchEvent(0x313, s2, 2, 0, 1), noDataCell2, dsNoDataCell2},
        {"no data, another window's search", searchEvent(0x313, s1, 2, 0, 1), {}, dsNoDataCell2},
        // Window -1: a search of no view.
        {"no data, window -1", searchEvent(0x313, s2, 0xFFFFFFFFull, 0, 1), {}, noData},
        {"device event data", event(0x314, 5, 6), {"page.DeviceEventDataReach(5,6)"}, same},
        {"other code", event(0x777, 1, 2, 3), {}, same},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Calls pb = send(kPlayback, r.e);
        const Calls ds = send(kDevSyn, r.e);
        EXPECT_EQ(pb, r.playback);
        EXPECT_EQ(ds, r.devsync == same ? r.playback : r.devsync);
    }
    EXPECT_EQ(pbfakes::offGuiCalls, 0);
}

TEST_F(PlaybackViews, AChosenChannelSelectsItsCell)
{
    QWidget area;
    area.resize(400, 300);
    pbfakes::devsync.display->Initial(&area, 4);
    send(kPlayback, event(0xB01, 0, 2));
    send(kDevSyn, event(0xB01, 0, 3));
    EXPECT_EQ(ctrl(kPlayback)->GetDisplayWndManager()->GetCurSel(), 2);
    EXPECT_EQ(pbfakes::devsync.display->GetCurSel(), 3);
}

TEST_F(PlaybackViews, SeekTakesTheChosenTimeInsideTheEventsElseTheFirst)
{
    const unsigned long long midnight = dayStart();
    pbfakes::slider.hasEvents = true;
    pbfakes::slider.first = 3600;
    pbfakes::slider.last = 7200;
    pbfakes::slider.date = kDay;
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    // Cell 0 plays, cell 1 shows no picture (searched only), cell 2 plays channel 9 with mask 3.
    const int port0 = playing(op, 0, kChannel);
    searched(op, 1, kChannel);
    playing(op, 2, 9, 3);
    struct Row
    {
        unsigned int second, expected;
    };
    for (const Row& r : {Row{5000, 5000}, Row{3600, 3600}, Row{100, 3600}, Row{7200, 3600}, Row{9000, 3600}}) {
        SCOPED_TRACE(r.second);
        pbfakes::devsync.windows = {pbfakes::Window{0, true, true, 11, 0, 0, 50},
                                    pbfakes::Window{1, true, false, 12, 0, 0, 51},
                                    pbfakes::Window{2, true, true, 13, 9, 3, 52}};
        // Every window with a picture runs faster than 1 before the seek.
        playerAt(port0)->rate = 4;
        playerAt(portOf(op, 2))->rate = 8;
        op->GetDisplayWndManager()->SetCurSel(0);
        pbfakes::quillet().Clear();
        pbfakes::take();
        const std::string t = std::to_string(r.expected);
        const unsigned long long start = midnight + r.expected;
        Calls pb = send(kPlayback, event(0xB02, r.second, 2));
        // Cell 2 reopens its channel from the time on, with a new port and stream.
        const auto plays = named("PlaybackControlPlay");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].channel, 9u);
        EXPECT_EQ(plays[0].mask, 3u);
        EXPECT_EQ(plays[0].start, start);
        EXPECT_EQ(plays[0].end, dayEnd());
        EXPECT_EQ(op->GetChannelIDByIndex(2), 9u);
        EXPECT_EQ(playerAt(port0)->rate, 1);
        EXPECT_EQ(playerAt(portOf(op, 2))->rate, 1);
        EXPECT_EQ(Calls(pb.end() - 2, pb.end()),
                  (Calls{"slider.UpdateCurrentTimeByFrame(2," + t + ")", "slider.AdjustPosTimeVisible(" + t + ")"}));
        EXPECT_EQ(op->GetDisplayWndManager()->GetCurSel(), 2);
        Calls ds = send(kDevSyn, event(0xB02, r.second, 2));
        EXPECT_EQ(only(ds, "op."), (Calls{"op.ChangeSynPlayTime(" + std::to_string(start) + ")",
                                          "op.PlayToSpecialSpeed(11,50,1)", "op.PlayToSpecialSpeed(13,52,1)"}));
        EXPECT_EQ(ds.back(), "slider.AdjustPosTimeVisible(" + t + ")");
        EXPECT_EQ(pbfakes::devsync.display->GetCurSel(), 2);
    }
    // In a synchronous play the playback view moves the play time of every searched window instead.
    ASSERT_TRUE(op->SwitchSynPlayback(true));
    pbfakes::quillet().Clear();
    send(kPlayback, event(0xB02, 5000, 2));
    const auto plays = named("PlaybackControlPlay");
    EXPECT_EQ(plays.size(), 3u);
    for (const QuilletCall& c : plays)
        EXPECT_EQ(c.start, midnight + 5000);
    ASSERT_TRUE(op->SwitchSynPlayback(false));

    // A cell without a picture is not opened, but the others still play at speed 1.
    op->CloseStream(2);
    searched(op, 2, 9, 3);
    const int port = portOf(op, 0);
    playerAt(port)->rate = 4;
    pbfakes::quillet().Clear();
    send(kPlayback, event(0xB02, 5000, 2));
    EXPECT_TRUE(named("PlaybackControlPlay").empty());
    EXPECT_EQ(op->GetStreamIDByIndex(2), 0u);
    EXPECT_EQ(playerAt(port)->rate, 1);
    // Without events for the cell nothing moves.
    pbfakes::slider.hasEvents = false;
    playerAt(port)->rate = 4;
    pbfakes::quillet().Clear();
    EXPECT_TRUE(send(kPlayback, event(0xB02, 5000, 2)).empty());
    EXPECT_TRUE(pbfakes::quillet().Calls().empty());
    EXPECT_EQ(playerAt(port)->rate, 4);
    EXPECT_TRUE(send(kDevSyn, event(0xB02, 5000, 2)).empty());
}

TEST_F(PlaybackViews, ButtonRuleOnASelectedCell)
{
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    int dsPort = 0;
    pbfakes::FakePlayer* dsPlayer = player(dsPort);
    struct Row
    {
        const char* what;
        bool window, attached, image, openEvent, openInStream, normalEnd;
        int state, rate;
        bool synWait;
        std::string play, speed, backup; // the last of each, "-" for none
        std::string dsSpeed;              // synchronous playback, where it differs
        // The playback controller files no window without its search, and a window whose search
        // did not open has no open stream either: such rows hold for synchronous playback only.
        bool playbackToo;
    };
    const Row rows[] = {
        {"no window", false, false, false, true, true, false, 518, 1, false, "0000", "0,1", "000", "", true},
        {"events not opened", true, true, false, false, true, false, 518, 1, false, "0010", "-", "000", "0,1", true},
        {"attached, no picture", true, true, false, true, true, false, 518, 1, false, "1010", "0,1", "110", "", true},
        {"not attached, no picture", true, false, false, true, true, false, 518, 1, false, "-", "-", "-", "", false},
        {"stream not opened", true, true, true, true, false, false, 518, 1, false, "0010", "-", "000", "0,1", true},
        {"stream ended", true, true, true, true, true, true, 518, 1, false, "0010", "0,1", "110", "", true},
        {"playing", true, true, true, true, true, false, 518, 4, false, "0110", "1,4", "110", "", true},
        {"paused", true, true, true, true, true, false, 519, 4, false, "1011", "0,1", "110", "", true},
        {"paused, waiting for the others", true, true, true, true, true, false, 519, 4, true, "0010", "0,4", "110", "",
         true},
        {"stopped", true, true, true, true, true, false, 517, 4, false, "-", "-", "-", "", true},
        {"events not opened, playing", true, true, true, false, true, false, 518, 2, false, "0110", "1,2", "110", "",
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Synchronous playback: the control's answers as the row gives them.
        pbfakes::Control& c = pbfakes::devsync;
        c.windows.clear();
        if (r.window)
            c.windows.push_back(pbfakes::Window{2, r.attached, r.image, dsPort});
        c.openEvent = r.openEvent;
        c.openInStream = r.openInStream;
        c.normalEnd = r.normalEnd;
        c.synWait = r.synWait;
        c.synSpeed = 4;
        dsPlayer->state = r.state;
        dsPlayer->rate = r.rate;
        const Calls ds = send(kDevSyn, event(0x104, 0, 2));
        const std::string dsSpeed = r.dsSpeed.empty() ? r.speed : r.dsSpeed;
        EXPECT_EQ(last(ds, "video.PlayControl"), r.play == "-" ? "-" : "video.PlayControl(" + r.play + ")");
        EXPECT_EQ(last(ds, "video.Speed"), dsSpeed == "-" ? "-" : "video.Speed(" + dsSpeed + ")");
        EXPECT_EQ(last(ds, "video.Backup"), "-");
        if (!r.playbackToo)
            continue;

        // Playback: the real controller brought into the row's state.
        op->SwitchSynPlayback(false);
        op->CloseAllStream();
        if (r.window) {
            if (r.synWait) {
                // Two windows in step; cell 2, selected and ahead of cell 0, waits for it.
                playing(op, 0, kOtherChannel);
                playerAt(playing(op, 2, kChannel))->rate = r.rate;
                op->UpdateSynPlaybackInfo(2, dayStart());
                ASSERT_TRUE(op->SwitchSynPlayback(true));
                for (int cell : {0, 2})
                    streams()->SetStreamSuccess(op->GetStreamIDByIndex(cell), true);
                op->UpdateSynPlaybackInfo(0, dayStart() + 100);
                op->UpdateSynPlaybackInfo(2, dayStart() + 105);
                op->CheckSynPlayback();
                ASSERT_TRUE(op->IsSynWait(2));
            } else if (r.image) {
                playing(op, 2, kChannel);
            } else {
                searched(op, 2, kChannel);
            }
            streams()->SetStreamSuccess(op->GetEventIDByIndex(2), r.openEvent);
            if (r.image) {
                streams()->SetStreamSuccess(op->GetStreamIDByIndex(2), r.openInStream);
                if (r.normalEnd)
                    streams()->SetStreamNormalEnd(op->GetStreamIDByIndex(2));
                pbfakes::FakePlayer* p = playerAt(portOf(op, 2));
                ASSERT_NE(p, nullptr);
                p->state = r.state;
                p->rate = r.rate;
            }
        }
        pbfakes::take();
        const Calls pb = send(kPlayback, event(0x104, 0, 2));
        EXPECT_EQ(last(pb, "video.PlayControl"), r.play == "-" ? "-" : "video.PlayControl(" + r.play + ")");
        EXPECT_EQ(last(pb, "video.Speed"), r.speed == "-" ? "-" : "video.Speed(" + r.speed + ")");
        EXPECT_EQ(last(pb, "video.Backup"), r.backup == "-" ? "-" : "video.Backup(" + r.backup + ")");
    }
}

TEST_F(PlaybackViews, FrameTimesFrom1601To2038)
{
    struct Row
    {
        unsigned long long time;
        long long seconds;
    };
    const unsigned long long k1970 = 116444736000000000ull;
    const Row rows[] = {
        {0, -11644473600ll},
        {9999999, -11644473600ll},
        {k1970 - 10000000ull, -1},
        {k1970, 0},
        {k1970 + 9999999ull, 0},
        {k1970 + 2147483647ull * 10000000ull, 2147483647ll},
        {k1970 + 2147483648ull * 10000000ull + 5, 2147483648ll},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CPlaybackViewWndBase::FrameTimeToSeconds(r.time), r.seconds) << r.time;

    // A frame of cell 3 reaches both pages; a negative cell, audio or an unregistered window give
    // nothing.
    int port = 0;
    pbfakes::FakePlayer* p = player(port);
    p->SetItemData(3);
    p->setStream(77);
    p->AddObserver(wnd(kPlayback));
    p->AddObserver(wnd(kDevSyn));
    CDecodeFrameData video(nullptr, 0, 0);
    video.m_frameKind = CDecodeFrameData::KIND_VIDEO;
    video.m_frameTime = k1970 + 1700000000ull * 10000000ull;
    p->send(&video);
    drain();
    EXPECT_EQ(pbfakes::take(), (Calls{"page.TimeByFrame(3,77,1700000000)", "page.TimeByFrame(3,77,1700000000)"}));
    p->send(nullptr);
    CDecodeFrameData audio(nullptr, 0, 0);
    audio.m_frameKind = CDecodeFrameData::KIND_AUDIO;
    p->send(&audio);
    p->SetItemData(0xFFFFFFFFu);
    p->send(&video);
    p->SetItemData(3);
    wnd(kPlayback)->UnRegisterNotify();
    wnd(kDevSyn)->UnRegisterNotify();
    p->send(&video);
    drain();
    EXPECT_TRUE(pbfakes::take().empty());
}

TEST_F(PlaybackViews, EventsFromAWorkerThreadReachTheWidgetsOnTheGuiThreadInOrder)
{
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    std::vector<unsigned int> searches;
    for (int cell = 0; cell < 3; ++cell)
        searches.push_back(searched(op, cell, kChannel));
    pbfakes::slider.hasEvents = true;
    pbfakes::slider.first = 100;
    for (unsigned int viewID : {kPlayback, kDevSyn}) {
        SCOPED_TRACE(viewID);
        CPlaybackViewWndBase* w = wnd(viewID);
        std::thread worker([w, &searches] {
            for (unsigned int cell = 0; cell < 3; ++cell) {
                // The day and the list live only during the call.
                auto day = std::make_unique<long long>(QDateTime(QDate(2024, 1, 2), QTime(1, 0)).toSecsSinceEpoch());
                auto list = std::make_unique<std::list<MV_INTERACTION_DEF::_event_info>>();
                list->push_back({cell, cell + 1, 0});
                w->Update(searchEvent(0x312, searches[cell], cell, reinterpret_cast<uintptr_t>(day.get()),
                                      reinterpret_cast<uintptr_t>(list.get())),
                          nullptr);
                w->Update(event(0x309, searches[cell], cell), nullptr);
            }
        });
        worker.join();
        EXPECT_TRUE(pbfakes::calls.empty()) << "nothing is done on the worker";
        drain();
        const Calls calls = pbfakes::take();
        EXPECT_EQ(only(calls, "slider.re"), (Calls{"slider.resetChannelEvent(0,0-1)", "slider.resetChannelEvent(1,1-2)",
                                                   "slider.resetChannelEvent(2,2-3)"}));
        EXPECT_EQ(only(calls, "slider.clearChannelEvent"),
                  (Calls{"slider.clearChannelEvent(0)", "slider.clearChannelEvent(1)", "slider.clearChannelEvent(2)"}));
        EXPECT_EQ(pbfakes::offGuiCalls, 0);
    }
}

// The stream control serves every playback view: a search's outcome reaches only the view whose
// window made it.
TEST_F(PlaybackViews, TwoViewsActOnlyOnTheirOwnSearches)
{
    ASSERT_TRUE(vm()->CreateView(kPlayback2, 2, "pb2", 1));
    CCompatiblePlaybackOPCtrl* a = ctrl(kPlayback);
    CCompatiblePlaybackOPCtrl* b = ctrl(kPlayback2);
    ASSERT_NE(b, nullptr);
    b->LoadInfo();
    const PlaybackTimeSlider* sliderA = sliderOf(kPlayback);
    const PlaybackTimeSlider* sliderB = sliderOf(kPlayback2);
    ASSERT_NE(sliderA, sliderB);
    drain();
    pbfakes::take();
    pbfakes::sliderCalls.clear();
    auto answer = [](unsigned int channel, bool found) {
        const std::vector<Record> records{{channel, 0x2, dayStart() + 600, dayStart() + 1200}};
        AnswerSearch(*streams(), named("PlaybackRequestEvent").back().id, channel, found ? &records : nullptr);
        drain();
    };
    auto callsOf = [](const PlaybackTimeSlider* s) {
        Calls out;
        std::swap(out, pbfakes::sliderCalls[s]);
        return out;
    };
    const Calls painted{"slider.SetEventDate(1,2024-05-06)", "slider.resetChannelEvent(1,600-1200)",
                        "slider.UpdateCurrentTimeByFrame(1,0)", "slider.AdjustChannelVisible(1)",
                        "slider.AdjustPosTimeVisible(0)"};

    // Window 1 of each view searches; each result paints only its own view's row.
    ASSERT_TRUE(a->FindRecEventInfo(kChannel, dayStart(), dayEnd(), 0xFF, 1));
    answer(kChannel, true);
    EXPECT_EQ(callsOf(sliderA), painted);
    EXPECT_EQ(callsOf(sliderB), Calls{});
    ASSERT_TRUE(b->FindRecEventInfo(kOtherChannel, dayStart(), dayEnd(), 0xFF, 1));
    answer(kOtherChannel, true);
    EXPECT_EQ(callsOf(sliderA), Calls{});
    EXPECT_EQ(callsOf(sliderB), painted);

    // A close in one view clears its row only.
    pbfakes::take();
    ASSERT_TRUE(a->CloseStream(1));
    EXPECT_EQ(callsOf(sliderA), (Calls{"slider.clearChannelEvent(1)", "slider.slot_HandSetPlayPos(0,1)"}));
    EXPECT_EQ(callsOf(sliderB), Calls{});

    // A search without recordings tells only its own view.
    ASSERT_TRUE(a->FindRecEventInfo(kChannel, dayStart(), dayEnd(), 0xFF, 1));
    answer(kChannel, false);
    EXPECT_EQ(callsOf(sliderA), Calls{"slider.clearChannelEvent()"});
    EXPECT_EQ(callsOf(sliderB), Calls{});
    EXPECT_EQ(only(pbfakes::take(), "page.StringMsg"), Calls{noRecordMessage()});

    // A search of no view (window -1, as the backup page makes them) tells neither.
    ASSERT_NE(streams()->CreateFindBackupEventInfo(kChannel, dayStart(), dayEnd(), -1, 0xFF, 0xC05), 0u);
    answer(kChannel, false);
    EXPECT_EQ(callsOf(sliderA), Calls{});
    EXPECT_EQ(callsOf(sliderB), Calls{});
    const Calls rest = pbfakes::take();
    EXPECT_TRUE(only(rest, "page.StringMsg").empty());
    EXPECT_TRUE(only(rest, "page.NoSearchEventData").empty());
    // Window 1 of view b still holds its search and its row.
    EXPECT_NE(b->GetEventIDByIndex(1), 0u);
}

TEST_F(PlaybackViews, AViewDestroyedWhileFramesArrive)
{
    int port = 0;
    pbfakes::FakePlayer* p = player(port);
    p->SetItemData(1);
    p->AddObserver(wnd(kPlayback));
    p->AddObserver(wnd(kDevSyn));
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread decoder([&] {
        CDecodeFrameData video(nullptr, 0, 0);
        video.m_frameKind = CDecodeFrameData::KIND_VIDEO;
        while (!stop) {
            p->send(&video);
            ++sent;
        }
    });
    while (sent < 50)
        std::this_thread::yield();
    vm()->DestroyView(kPlayback);
    vm()->DestroyView(kDevSyn);
    const int after = sent;
    while (sent < after + 50)
        std::this_thread::yield();
    stop = true;
    decoder.join();
    drain();
    pbfakes::take();
    EXPECT_EQ(vm()->GetViewContentByID(kPlayback), nullptr);
}

} // namespace
