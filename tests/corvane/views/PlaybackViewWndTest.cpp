// The playback and synchronous-playback factories and view windows, with recording fakes of their
// controls, stream controls, pages and widgets.
#include "PlaybackFakes.h"
#include "RegistryFixture.h"

#include "corvane/devsync/DevSynPBVideoDisplay.h"
#include "corvane/devsync/DevSynPBViewTopWnd.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/playback/PlaybackViewTopWnd.h"
#include "corvane/views/PlaybackViewWnd.h"
#include "corvane/views/ViewDevSynPlaybackFactory.h"
#include "corvane/views/ViewPlaybackFactory.h"
#include "lexora/Lexora.h"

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

class PlaybackViews : public RegistryFixture
{
protected:
    void SetUp() override
    {
        RegistryFixture::SetUp();
        pbfakes::reset();
        CPlayerManager::Instance()->Initial(0, &players);
        factories[2] = &playbackFactory;
        factories[3] = &devSynFactory;
        vm()->InitialViewFrame(&main, &factories, &tabBar);
        ASSERT_TRUE(vm()->CreateView(kPlayback, 2, "pb", 1));
        ASSERT_TRUE(vm()->CreateView(kDevSyn, 3, "ds", 1));
        drain();
        pbfakes::take();
    }
    void TearDown() override
    {
        RegistryFixture::TearDown();
        for (int port : ports)
            CPlayerManager::Instance()->DestoryPort(port, false);
        CPlayerManager::Release();
    }

    CPlaybackViewWndBase* wnd(unsigned int viewID)
    {
        CViewElement* element = vm()->GetViewContentByID(viewID);
        return element ? dynamic_cast<CPlaybackViewWndBase*>(element->m_pUIManager) : nullptr;
    }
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
        return static_cast<pbfakes::FakePlayer*>(CPlayerManager::Instance()->PlayerOf(port));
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
    auto* pbUI = static_cast<PlaybackVideo*>(pb->GetViewWndElement(0x2004));
    auto* slider = static_cast<PlaybackTimeSlider*>(pb->GetViewWndElement(0x2005));
    auto* dsSlider = static_cast<PlaybackTimeSlider*>(ds->GetViewWndElement(0xE005));
    auto* dsOp = dynamic_cast<CDevSynPlaybackOPCtrl*>(vm()->GetViewContentByID(kDevSyn)->m_pOPCtrl);
    auto count = [](const std::vector<CObserver<Event>*>& list, CObserver<Event>* o) {
        return std::count(list.begin(), list.end(), o);
    };
    pb->RegisterNotify(); // a second time
    EXPECT_EQ(Peek::count(pbfakes::playback.display.get(), pb), 1);
    EXPECT_EQ(Peek::count(pbfakes::playback.display.get(), pbUI), 1);
    EXPECT_EQ(Peek::count(slider, pb), 1);
    EXPECT_EQ(count(pbfakes::playbackStreamObservers, pb), 1);
    EXPECT_EQ(count(pbfakes::playbackStreamObservers, pbUI), 1);
    EXPECT_EQ(Peek::count(pbfakes::devsync.display.get(), ds), 1);
    EXPECT_EQ(Peek::count(dsSlider, ds), 1);
    EXPECT_EQ(Peek::count(dsOp, ds), 1);
    EXPECT_EQ(count(pbfakes::devsyncStreamObservers, ds), 1);
    EXPECT_EQ(pbfakes::devsync.frameObserver, static_cast<CSyncObserver<CDecodeFrameData*>*>(ds));
    EXPECT_TRUE(pb->IsRegistered());

    pb->UnRegisterNotify();
    ds->UnRegisterNotify();
    EXPECT_FALSE(pb->IsRegistered());
    EXPECT_EQ(Peek::count(pbfakes::playback.display.get(), pb), 0);
    EXPECT_EQ(Peek::count(pbfakes::playback.display.get(), pbUI), 0);
    EXPECT_EQ(Peek::count(slider, pb), 0);
    EXPECT_TRUE(pbfakes::playbackStreamObservers.empty());
    EXPECT_EQ(Peek::count(pbfakes::devsync.display.get(), ds), 0);
    EXPECT_EQ(Peek::count(dsSlider, ds), 0);
    EXPECT_EQ(Peek::count(dsOp, ds), 0);
    EXPECT_TRUE(pbfakes::devsyncStreamObservers.empty());
    EXPECT_EQ(pbfakes::devsync.frameObserver, nullptr);
}

TEST_F(PlaybackViews, EventTable)
{
    pbfakes::slider.hasEvents = true;
    pbfakes::slider.first = 100;
    pbfakes::slider.cur = 150;
    int port = 0;
    player(port);
    pbfakes::playback.windows = {pbfakes::Window{1, true, true, port}};
    pbfakes::devsync.windows = {pbfakes::Window{1, true, true, port}};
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
        {"events removed", event(0x309, 0, 2), {"slider.clearChannelEvent(2)", "slider.slot_HandSetPlayPos(0,2)"}, same},
        {"events drawn", event(0x312, 1, ptr(&day), ptr(&events)), drawn, with(drawn, {"video.slot_ThreadUpdateUI(786,1)"})},
        {"events, negative cell", event(0x312, static_cast<unsigned long long>(-1ll), ptr(&day), ptr(&events)), {}, {}},
        {"events, no day", event(0x312, 1, 0, ptr(&events)), {}, same},
        {"events, day 0", event(0x312, 1, ptr(&zero), ptr(&events)), {}, same},
        {"events, no list", event(0x312, 1, ptr(&day), 0), {}, same},
        {"no data, flag 0", event(0x313, 2, 0, 0), {"slider.clearChannelEvent()", noRecordMessage()},
         {"slider.clearChannelEvent()", noRecordMessage(), "page.NoSearchEventData(2)",
          "video.slot_ThreadUpdateUI(536870942,2)"}},
        {"no data, flag 1", event(0x313, 2, 0, 1),
         {"slider.clearChannelEvent()", noRecordMessage(), "page.NoSearchEventData(2)"},
         {"slider.clearChannelEvent()", noRecordMessage(), "page.NoSearchEventData(2)",
          "video.slot_ThreadUpdateUI(536870942,2)"}},
        {"no data, every cell", event(0x313, 0xFFFFFFFFull, 0, 1), {"slider.clearChannelEvent()", noRecordMessage()},
         {"slider.clearChannelEvent()", noRecordMessage()}},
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
    pbfakes::playback.display->Initial(&area, 4);
    pbfakes::devsync.display->Initial(&area, 4);
    send(kPlayback, event(0xB01, 0, 2));
    send(kDevSyn, event(0xB01, 0, 3));
    EXPECT_EQ(pbfakes::playback.display->GetCurSel(), 2);
    EXPECT_EQ(pbfakes::devsync.display->GetCurSel(), 3);
}

TEST_F(PlaybackViews, SeekTakesTheChosenTimeInsideTheEventsElseTheFirst)
{
    const QDate date(2024, 5, 6);
    const long long midnight = QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
    const long long endOfDay = QDateTime(date, QTime(23, 59, 59)).toSecsSinceEpoch();
    pbfakes::slider.hasEvents = true;
    pbfakes::slider.first = 3600;
    pbfakes::slider.last = 7200;
    pbfakes::slider.date = date;
    struct Row
    {
        unsigned int second, expected;
    };
    for (const Row& r : {Row{5000, 5000}, Row{3600, 3600}, Row{100, 3600}, Row{7200, 3600}, Row{9000, 3600}}) {
        SCOPED_TRACE(r.second);
        // Cell 2 plays channel 9; cell 0 shows a picture, cell 1 none.
        pbfakes::playback.windows = {pbfakes::Window{0, true, true, -1}, pbfakes::Window{1, true, false, -1},
                                     pbfakes::Window{2, true, true, -1, 9, 3}};
        pbfakes::devsync.windows = {pbfakes::Window{0, true, true, 11, 0, 0, 50},
                                    pbfakes::Window{1, true, false, 12, 0, 0, 51},
                                    pbfakes::Window{2, true, true, 13, 9, 3, 52}};
        const std::string t = std::to_string(r.expected);
        const std::string start = std::to_string(midnight + r.expected);
        Calls pb = send(kPlayback, event(0xB02, r.second, 2));
        EXPECT_EQ(only(pb, "op."),
                  (Calls{"op.OpenRepeatStream(9," + start + "," + std::to_string(endOfDay) + ",2,3)",
                         "op.PlayToSpecialSpeed(0,1)", "op.PlayToSpecialSpeed(2,1)"}));
        EXPECT_EQ(Calls(pb.end() - 2, pb.end()),
                  (Calls{"slider.UpdateCurrentTimeByFrame(2," + t + ")", "slider.AdjustPosTimeVisible(" + t + ")"}));
        EXPECT_EQ(pbfakes::playback.display->GetCurSel(), 2);
        Calls ds = send(kDevSyn, event(0xB02, r.second, 2));
        EXPECT_EQ(only(ds, "op."), (Calls{"op.ChangeSynPlayTime(" + start + ")", "op.PlayToSpecialSpeed(11,50,1)",
                                          "op.PlayToSpecialSpeed(13,52,1)"}));
        EXPECT_EQ(ds.back(), "slider.AdjustPosTimeVisible(" + t + ")");
        EXPECT_EQ(pbfakes::devsync.display->GetCurSel(), 2);
    }
    // In a synchronous play the playback view moves the play time instead.
    pbfakes::playback.synPlay = true;
    EXPECT_EQ(only(send(kPlayback, event(0xB02, 5000, 2)), "op.")[0],
              "op.ChangeSynPlayTime(" + std::to_string(midnight + 5000) + ")");
    // A cell without a picture is not opened, but the others still play at speed 1.
    pbfakes::playback.synPlay = false;
    pbfakes::playback.windows[2].image = false;
    EXPECT_EQ(only(send(kPlayback, event(0xB02, 5000, 2)), "op."), (Calls{"op.PlayToSpecialSpeed(0,1)"}));
    // Without events for the cell nothing moves.
    pbfakes::slider.hasEvents = false;
    EXPECT_TRUE(send(kPlayback, event(0xB02, 5000, 2)).empty());
    EXPECT_TRUE(send(kDevSyn, event(0xB02, 5000, 2)).empty());
}

TEST_F(PlaybackViews, ButtonRuleOnASelectedCell)
{
    int port = 0;
    pbfakes::FakePlayer* p = player(port);
    struct Row
    {
        const char* what;
        bool window, attached, image, openEvent, openInStream, normalEnd;
        int state, rate;
        bool synWait;
        std::string play, speed, backup; // the last of each, "-" for none
        std::string dsSpeed;              // synchronous playback, where it differs
    };
    const Row rows[] = {
        {"no window", false, false, false, true, true, false, 518, 1, false, "0000", "0,1", "000", ""},
        {"events not opened", true, true, false, false, true, false, 518, 1, false, "0010", "-", "000", "0,1"},
        {"attached, no picture", true, true, false, true, true, false, 518, 1, false, "1010", "0,1", "110", ""},
        {"not attached, no picture", true, false, false, true, true, false, 518, 1, false, "-", "-", "-", ""},
        {"stream not opened", true, true, true, true, false, false, 518, 1, false, "0010", "-", "000", "0,1"},
        {"stream ended", true, true, true, true, true, true, 518, 1, false, "0010", "0,1", "110", ""},
        {"playing", true, true, true, true, true, false, 518, 4, false, "0110", "1,4", "110", ""},
        {"paused", true, true, true, true, true, false, 519, 4, false, "1011", "0,1", "110", ""},
        {"paused, waiting for the others", true, true, true, true, true, false, 519, 4, true, "0010", "0,3", "110", ""},
        {"stopped", true, true, true, true, true, false, 517, 4, false, "-", "-", "-", ""},
        {"events not opened, playing", true, true, true, false, true, false, 518, 2, false, "0110", "1,2", "110", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (pbfakes::Control* c : {&pbfakes::playback, &pbfakes::devsync}) {
            c->windows.clear();
            if (r.window)
                c->windows.push_back(pbfakes::Window{2, r.attached, r.image, port});
            c->openEvent = r.openEvent;
            c->openInStream = r.openInStream;
            c->normalEnd = r.normalEnd;
            c->synWait = r.synWait;
            c->synSpeed = 3;
        }
        p->state = r.state;
        p->rate = r.rate;
        const Calls pb = send(kPlayback, event(0x104, 0, 2));
        EXPECT_EQ(last(pb, "video.PlayControl"), r.play == "-" ? "-" : "video.PlayControl(" + r.play + ")");
        EXPECT_EQ(last(pb, "video.Speed"), r.speed == "-" ? "-" : "video.Speed(" + r.speed + ")");
        EXPECT_EQ(last(pb, "video.Backup"), r.backup == "-" ? "-" : "video.Backup(" + r.backup + ")");
        const Calls ds = send(kDevSyn, event(0x104, 0, 2));
        EXPECT_EQ(last(ds, "video.PlayControl"), last(pb, "video.PlayControl"));
        const std::string dsSpeed = r.dsSpeed.empty() ? r.speed : r.dsSpeed;
        EXPECT_EQ(last(ds, "video.Speed"), dsSpeed == "-" ? "-" : "video.Speed(" + dsSpeed + ")");
        EXPECT_EQ(last(ds, "video.Backup"), "-");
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
    pbfakes::slider.hasEvents = true;
    pbfakes::slider.first = 100;
    for (unsigned int viewID : {kPlayback, kDevSyn}) {
        SCOPED_TRACE(viewID);
        CPlaybackViewWndBase* w = wnd(viewID);
        std::thread worker([w] {
            for (unsigned int cell = 0; cell < 3; ++cell) {
                // The day and the list live only during the call.
                auto day = std::make_unique<long long>(QDateTime(QDate(2024, 1, 2), QTime(1, 0)).toSecsSinceEpoch());
                auto list = std::make_unique<std::list<MV_INTERACTION_DEF::_event_info>>();
                list->push_back({cell, cell + 1, 0});
                Event e = event(0x312, cell, reinterpret_cast<uintptr_t>(day.get()), reinterpret_cast<uintptr_t>(list.get()));
                w->Update(e, nullptr);
                w->Update(event(0x309, 0, cell), nullptr);
            }
        });
        worker.join();
        EXPECT_TRUE(pbfakes::calls.empty()) << "nothing is done on the worker";
        drain();
        const Calls resets = only(pbfakes::take(), "slider.re");
        EXPECT_EQ(resets, (Calls{"slider.resetChannelEvent(0,0-1)", "slider.resetChannelEvent(1,1-2)",
                                 "slider.resetChannelEvent(2,2-3)"}));
        EXPECT_EQ(pbfakes::offGuiCalls, 0);
    }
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
