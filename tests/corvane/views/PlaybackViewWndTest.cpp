// The playback and synchronous-playback factories and view windows. The playback view runs on the
// real controller and stream control over a recording libquillet, with players of the real player
// manager, and on its real page: side bar, video pane and time scale, whose state the tests read.
// The synchronous view runs on recording fakes of its control, stream control, page and video UI,
// with the real time scale.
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
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/playback/PlaybackViewTopWnd.h"
#include "corvane/views/PlaybackViewWnd.h"
#include "corvane/views/ViewDevSynPlaybackFactory.h"
#include "corvane/views/ViewPlaybackFactory.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXVideoSpeedSlider.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/VideoToolbar.h"
#include "lexora/Lexora.h"
#include "tests/corvane/playback/PlaybackTestData.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextEdit>

#include <algorithm>
#include <list>
#include <map>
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
using State = std::map<std::string, std::string>;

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

QString text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

std::string noRecordText()
{
    return text("IDCS_CAN_NOT_SEARCH_RECORD_DATA").toStdString();
}

std::string noRecordMessage()
{
    return "page.StringMsg(" + noRecordText() + ")";
}

// What the shared notice shows; empty when it is not there.
std::string alertText()
{
    AlertMessageBox* box = AlertMessageBox::instance();
    return box ? box->textArea()->toPlainText().toStdString() : std::string();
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

Calls sorted(Calls calls)
{
    std::sort(calls.begin(), calls.end());
    return calls;
}

std::vector<QuilletCall> named(const std::string& name)
{
    std::vector<QuilletCall> out;
    for (const QuilletCall& c : pbfakes::quillet().Calls())
        if (c.name == name)
            out.push_back(c);
    return out;
}

// A row of the time scale as the operator reads it: its day, its recordings and the handle's second.
std::string rowText(const PlaybackTimeSlider* slider, int cell)
{
    const PLAYBACK::ScaleChannelItem* row = slider ? slider->row(cell) : nullptr;
    if (!row)
        return "none";
    const auto& c = row->channel();
    std::string out = c.eventDate.toString(Qt::ISODate).toStdString() + " [";
    for (int i = 0; i < c.events.size(); ++i)
        out += (i ? "," : "") + std::to_string(c.events[i].start) + "-" + std::to_string(c.events[i].end);
    return out + "] @" + std::to_string(c.currentTime);
}

// The enabled states of the pane's buttons, in the order given, as "1" and "0".
std::string enabled(const PlaybackVideo* pane, std::initializer_list<int> ids)
{
    std::string out;
    for (int id : ids) {
        const ToolbarButton* b = pane->toolbar()->itemAt(id);
        out += b && b->isEnabled() ? "1" : "0";
    }
    return out;
}

std::string playText(const PlaybackVideo* pane)
{
    return enabled(pane, {PlaybackVideo::BTN_PLAY, PlaybackVideo::BTN_PAUSE, PlaybackVideo::BTN_STOP,
                          PlaybackVideo::BTN_NEXT});
}

std::string backupText(const PlaybackVideo* pane)
{
    return enabled(pane, {PlaybackVideo::BTN_CUT_BEGIN, PlaybackVideo::BTN_CUT_END, PlaybackVideo::BTN_DOWNLOAD});
}

// The speed scale: enabled, and the speed its handle stands on.
std::string speedText(const PlaybackVideo* pane)
{
    const BEXVideoSpeedSlider* s = pane->speedSlider();
    return std::string(s->isEnabled() ? "1" : "0") + "," + std::to_string(s->GetSpeedByPos(s->GetCurPos()));
}

// The layout button shown selected, "-" for none.
std::string layoutText(const PlaybackVideo* pane)
{
    for (const ToolbarButton* b : pane->toolbar()->ItemAll())
        if (b->group() == 1 && b->isSelect())
            return std::to_string(b->value());
    return "-";
}

// Every button of the pane enabled and the speed scale on 16, so that a setter left uncalled shows.
void sentinel(PlaybackVideo* pane)
{
    for (ToolbarButton* b : pane->toolbar()->ItemAll())
        b->setEnabled(true);
    pane->speedSlider()->setEnabled(true);
    pane->speedSlider()->SetCurPos(pane->speedSlider()->GetPosBySpeed(16));
}

class PlaybackViews : public RegistryFixture
{
protected:
    void SetUp() override
    {
        RegistryFixture::SetUp();
        pbfakes::reset();
        AlertMessageBox::forceDestroy();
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
        AlertMessageBox::forceDestroy();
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
        return dynamic_cast<PlaybackTimeSlider*>(wnd(viewID)->GetViewWndElement(viewID == kDevSyn ? 0xE005 : 0x2005));
    }
    PlaybackVideo* paneOf(unsigned int viewID)
    {
        return dynamic_cast<PlaybackVideo*>(wnd(viewID)->GetViewWndElement(0x2004));
    }
    static CAppPlaybackStreamCtrl* streams() { return CAppPlaybackStreamCtrl::Instance(); }

    // What the operator sees of a view: the rows of its time scale and the chosen row; of a
    // playback view also its video pane, its selected cell, the notice, and the open state and
    // picture text of window 1.
    State stateOf(unsigned int viewID)
    {
        State s;
        PlaybackTimeSlider* time = sliderOf(viewID);
        s["rows"] = std::to_string(time->channels()->count());
        for (int cell = 0; cell < 4; ++cell)
            s["row" + std::to_string(cell)] = rowText(time, cell);
        const PLAYBACK::ScaleChannelItem* current = time->channels()->currentItem();
        s["chosen"] = current ? std::to_string(current->channel().row) : "-";
        CCompatiblePlaybackOPCtrl* op = ctrl(viewID);
        if (!op)
            return s;
        PlaybackVideo* pane = paneOf(viewID);
        s["layout"] = layoutText(pane);
        s["play"] = playText(pane);
        s["speed"] = speedText(pane);
        s["backup"] = backupText(pane);
        s["selected"] = std::to_string(op->GetDisplayWndManager()->GetCurSel());
        s["alert"] = alertText();
        s["opened1"] = op->IsSuccessOpenInStream(1) ? "1" : "0";
        const int port = portOf(op, 1);
        s["text1"] = port > 0 && playerAt(port) ? playerAt(port)->stateText.toStdString() : "-";
        return s;
    }
    // Sends the event as the view's stream control does and lets the queued signals arrive: what
    // changed for the operator ("key=value", sorted), then the calls of the fakes.
    Calls send(unsigned int viewID, const Event& e)
    {
        const State before = stateOf(viewID);
        wnd(viewID)->Update(e, nullptr);
        drain();
        Calls out;
        for (const auto& entry : stateOf(viewID))
            if (before.at(entry.first) != entry.second)
                out.push_back(entry.first + "=" + entry.second);
        const Calls calls = pbfakes::take();
        out.insert(out.end(), calls.begin(), calls.end());
        return out;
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
        QWidget* page = w->GetViewWndElement(r.first + 1);
        QWidget* video = w->GetViewWndElement(r.first + 3);
        if (r.viewID == kPlayback) {
            auto* top = dynamic_cast<PlaybackViewTopWnd*>(page);
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(w->GetViewWndElement(r.first + 2), top->GetControlBar());
            EXPECT_EQ(video, top->GetVideoDisplay());
            EXPECT_EQ(w->GetViewWndElement(r.first + 4), top->GetTimeSlider());
            EXPECT_EQ(w->GetViewWndElement(r.first + 5), top->GetVideoDisplay()->GetDisplayFrame());
        } else {
            EXPECT_EQ(w->GetViewWndElement(r.first + 2)->objectName(), QString("resource"));
            EXPECT_EQ(video->objectName(), QString("video"));
            EXPECT_NE(dynamic_cast<PlaybackTimeSlider*>(w->GetViewWndElement(r.first + 4)), nullptr);
            EXPECT_EQ(w->GetViewWndElement(r.first + 5)->objectName(), QString("display"));
        }
        EXPECT_TRUE(video->isAncestorOf(w->GetViewWndElement(r.first + 5)));
        EXPECT_TRUE(page->isAncestorOf(video));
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
    // The page hears of a refused stream, and the synchronous one of a closed stream, only once
    // the event loop runs.
    const std::string refused =
        text("IDCS_OPEN_VIDEO_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(9), 0, QLatin1Char(' ')).toStdString();
    wnd(kPlayback)->Update(event(0x305, 0, 0, 0, 9), nullptr);
    wnd(kDevSyn)->Update(event(0x306, 3), nullptr);
    EXPECT_EQ(alertText(), "");
    EXPECT_TRUE(pbfakes::calls.empty());
    drain();
    EXPECT_EQ(alertText(), refused);
    EXPECT_EQ(pbfakes::take(), (Calls{"video.slot_ThreadUpdateUI(774,3)"}));
}

TEST_F(PlaybackViews, RegisteringJoinsEveryListAndUnregisteringLeavesThem)
{
    using Peek = ListPeek<Event>;
    CPlaybackViewWndBase* pb = wnd(kPlayback);
    CPlaybackViewWndBase* ds = wnd(kDevSyn);
    CVideoDisplayWndManager* display = ctrl(kPlayback)->GetDisplayWndManager();
    PlaybackVideo* pbUI = paneOf(kPlayback);
    PlaybackTimeSlider* slider = sliderOf(kPlayback);
    PlaybackTimeSlider* dsSlider = sliderOf(kDevSyn);
    auto* dsOp = dynamic_cast<CDevSynPlaybackOPCtrl*>(vm()->GetViewContentByID(kDevSyn)->m_pOPCtrl);
    auto count = [](const std::vector<CObserver<Event>*>& list, CObserver<Event>* o) {
        return std::count(list.begin(), list.end(), o);
    };
    pb->RegisterNotify(); // a second time
    EXPECT_EQ(Peek::count(display, pb), 1);
    EXPECT_EQ(Peek::count(display, pbUI), 1);
    EXPECT_EQ(Peek::count(slider, pb), 1);
    // A window's search without recordings, told by the stream control, reaches the view window and
    // its page.
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    ASSERT_TRUE(op->FindRecEventInfo(kChannel, dayStart(), dayEnd(), 0xFF, 1));
    const unsigned int search = op->GetEventIDByIndex(1);
    streams()->NotifyObserver(searchEvent(0x313, search, 1, 0, 0));
    drain();
    EXPECT_EQ(alertText(), noRecordText());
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
    AlertMessageBox::forceDestroy();
    streams()->NotifyObserver(searchEvent(0x313, search, 1, 0, 0));
    drain();
    EXPECT_EQ(alertText(), "");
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
    const unsigned int task1 = named("PlaybackControlPlay").back().id;
    const unsigned int s1 = op->GetEventIDByIndex(1);
    const unsigned int s2 = searched(op, 2, kOtherChannel);
    ASSERT_NE(s1, 0u);
    ASSERT_NE(s2, 0u);
    int port = 0;
    player(port);
    pbfakes::devsync.windows = {pbfakes::Window{1, true, true, port}};
    sliderOf(kDevSyn)->resetByCount(4, false);
    // Before each row: rows 0 to 2 of both scales show a recording of another day, row 0 chosen,
    // cell 0 selected, no notice, no text on window 1.
    auto prepare = [&] {
        op->GetDisplayWndManager()->SetCurSel(0);
        for (unsigned int viewID : {kPlayback, kDevSyn}) {
            PlaybackTimeSlider* time = sliderOf(viewID);
            for (int cell = 0; cell < 3; ++cell) {
                time->SetEventDate(cell, QDate(2024, 5, 1));
                time->resetChannelEvent(cell, {{100, 200, 2}});
                time->row(cell)->slot_UpdateTime(150);
            }
            time->SelectChannel(0);
        }
        playerAt(portOf(op, 1))->stateText.clear();
        AlertMessageBox::forceDestroy();
        drain();
        pbfakes::take();
    };
    const long long day = QDateTime(QDate(2024, 5, 6), QTime(13, 0)).toSecsSinceEpoch();
    const long long zero = 0;
    std::list<MV_INTERACTION_DEF::_event_info> events{{10, 20, 1}, {30, 40, 2}};
    const auto ptr = [](const void* p) { return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)); };
    auto with = [](Calls a, const Calls& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string drawnRow1 = "row1=2024-05-06 [10-20,30-40] @10";
    const std::string clearedRow0 = "row0=2024-05-01 [] @150";
    const std::string clearedRow2 = "row2=2024-05-01 [] @0";
    const std::string noData = "alert=" + noRecordText();
    const std::string windowText = "text1=" + noRecordText();
    const std::string refused =
        text("IDCS_OPEN_VIDEO_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(9), 0, QLatin1Char(' ')).toStdString();
    const Calls dsNoData{clearedRow0, noRecordMessage()};
    const Calls dsNoDataCell1 = with(dsNoData, {"page.NoSearchEventData(1)", "video.slot_ThreadUpdateUI(536870942,1)"});
    const Calls dsDrawn{drawnRow1, "video.slot_ThreadUpdateUI(786,1)"};
    struct Row
    {
        const char* what;
        Event e;
        Calls playback;
        Calls devsync; // "=": the same as playback
    };
    const Calls same{"="};
    const Row rows[] = {
        {"layout", event(0x101, 0, 9), {"layout=9", "rows=9"}, {"rows=9", "video.UpdateButtonState(9)"}},
        {"enlarged", event(0x102, 0, 1), {"layout=1"}, {"video.UpdateButtonState(1)"}},
        {"restored", event(0x103, 0, 4), {"layout=4"}, {"video.UpdateButtonState(4)"}},
        {"resized", event(0x105, 1, 320, 240), {"player.Resize(320,240)"}, same},
        {"resized, no window", event(0x105, 3, 320, 240), {}, {}},
        {"open failed", event(0x305, task1, kChannel, 0xC02, 9),
         {"alert=" + refused, "opened1=0", "text1=" + CErrorCodeString::GetErrorCodeString(9).toStdString()},
         {"page.RequestResult(773," + std::to_string(task1) + ",7101,3074,9)"}},
        // The first segment of window 1 opened: it takes the selection, and the controls follow it.
        {"opened", event(0x304, task1, kChannel, 0xC02, 0),
         {"backup=110", "chosen=1", "opened1=1", "play=0110", "selected=1", "speed=1,1"},
         {"page.RequestResult(772," + std::to_string(task1) + ",7101,3074,0)"}},
        {"stream closed", event(0x306, 3), {}, {"video.slot_ThreadUpdateUI(774,3)"}},
        {"events removed", event(0x309, s2, 2), {clearedRow2}, same},
        {"events removed, another window's search", event(0x309, s1, 2), {}, {clearedRow2}},
        {"events drawn", searchEvent(0x312, s1, 1, ptr(&day), ptr(&events)), {drawnRow1}, dsDrawn},
        {"events drawn, another window's search", searchEvent(0x312, s2, 1, ptr(&day), ptr(&events)), {}, dsDrawn},
        {"events drawn, no search", searchEvent(0x312, 0, 1, ptr(&day), ptr(&events)), {}, dsDrawn},
        {"events, negative cell",
         searchEvent(0x312, s1, static_cast<unsigned long long>(-1ll), ptr(&day), ptr(&events)), {}, {}},
        {"events, no day", searchEvent(0x312, s1, 1, 0, ptr(&events)), {}, same},
        {"events, day 0", searchEvent(0x312, s1, 1, ptr(&zero), ptr(&events)), {}, same},
        {"events, no list", searchEvent(0x312, s1, 1, ptr(&day), 0), {}, same},
        {"no data, flag 0", searchEvent(0x313, s1, 1, 0, 0), {noData, clearedRow0}, dsNoDataCell1},
        {"no data, flag 1", searchEvent(0x313, s1, 1, 0, 1), {noData, clearedRow0, windowText}, dsNoDataCell1},
        {"no data, another window's search", searchEvent(0x313, s2, 1, 0, 1), {}, dsNoDataCell1},
        // Window -1: a search of no view.
        {"no data, window -1", searchEvent(0x313, s2, 0xFFFFFFFFull, 0, 1), {}, dsNoData},
        {"device event data", event(0x314, 5, 6), {}, {"page.DeviceEventDataReach(5,6)"}},
        {"other code", event(0x777, 1, 2, 3), {}, same},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        prepare();
        const Calls pb = send(kPlayback, r.e);
        const Calls ds = send(kDevSyn, r.e);
        EXPECT_EQ(sorted(pb), sorted(r.playback));
        EXPECT_EQ(sorted(ds), sorted(r.devsync == same ? r.playback : r.devsync));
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
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    // Cell 0 plays, cell 1 shows no picture (searched only), cell 2 plays channel 9 with mask 3.
    const int port0 = playing(op, 0, kChannel);
    searched(op, 1, kChannel);
    playing(op, 2, 9, 3);
    sliderOf(kDevSyn)->resetByCount(4, false);
    // Row 2 of both scales holds one recording from 01:00 to 02:00 of the day, its handle at 0.
    auto recording = [](PlaybackTimeSlider* time) {
        time->SetEventDate(2, kDay);
        time->resetChannelEvent(2, {{3600, 7200, 2}});
        time->row(2)->slot_UpdateTime(0);
    };
    struct Row
    {
        unsigned int second, expected;
    };
    for (const Row& r : {Row{5000, 5000}, Row{3600, 3600}, Row{100, 3600}, Row{7200, 3600}, Row{9000, 3600}}) {
        SCOPED_TRACE(r.second);
        pbfakes::devsync.windows = {pbfakes::Window{0, true, true, 11, 0, 0, 50},
                                    pbfakes::Window{1, true, false, 12, 0, 0, 51},
                                    pbfakes::Window{2, true, true, 13, 9, 3, 52}};
        recording(sliderOf(kPlayback));
        recording(sliderOf(kDevSyn));
        // Every window with a picture runs faster than 1 before the seek.
        playerAt(port0)->rate = 4;
        playerAt(portOf(op, 2))->rate = 8;
        op->GetDisplayWndManager()->SetCurSel(0);
        pbfakes::quillet().Clear();
        drain();
        pbfakes::take();
        const unsigned long long start = midnight + r.expected;
        send(kPlayback, event(0xB02, r.second, 2));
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
        EXPECT_EQ(sliderOf(kPlayback)->GetChannelCurTime(2), r.expected);
        EXPECT_EQ(op->GetDisplayWndManager()->GetCurSel(), 2);
        const Calls ds = send(kDevSyn, event(0xB02, r.second, 2));
        EXPECT_EQ(only(ds, "op."), (Calls{"op.ChangeSynPlayTime(" + std::to_string(start) + ")",
                                          "op.PlayToSpecialSpeed(11,50,1)", "op.PlayToSpecialSpeed(13,52,1)"}));
        EXPECT_EQ(sliderOf(kDevSyn)->GetChannelCurTime(2), r.expected);
        EXPECT_EQ(pbfakes::devsync.display->GetCurSel(), 2);
    }
    // In a synchronous play the playback view moves the play time of every searched window instead.
    ASSERT_TRUE(op->SwitchSynPlayback(true));
    recording(sliderOf(kPlayback));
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
    recording(sliderOf(kPlayback));
    const int port = portOf(op, 0);
    playerAt(port)->rate = 4;
    pbfakes::quillet().Clear();
    send(kPlayback, event(0xB02, 5000, 2));
    EXPECT_TRUE(named("PlaybackControlPlay").empty());
    EXPECT_EQ(op->GetStreamIDByIndex(2), 0u);
    EXPECT_EQ(playerAt(port)->rate, 1);
    EXPECT_EQ(sliderOf(kPlayback)->GetChannelCurTime(2), 5000u);
    // Without recordings on the row nothing moves, neither the streams nor the handle.
    for (unsigned int viewID : {kPlayback, kDevSyn}) {
        sliderOf(viewID)->clearChannelEvent(2);
        sliderOf(viewID)->row(2)->slot_UpdateTime(10);
    }
    playerAt(port)->rate = 4;
    pbfakes::quillet().Clear();
    pbfakes::take();
    EXPECT_EQ(send(kPlayback, event(0xB02, 5000, 2)), Calls{});
    EXPECT_TRUE(pbfakes::quillet().Calls().empty());
    EXPECT_EQ(playerAt(port)->rate, 4);
    EXPECT_EQ(send(kDevSyn, event(0xB02, 5000, 2)), Calls{});
}

TEST_F(PlaybackViews, ButtonRuleOnASelectedCell)
{
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    PlaybackVideo* pane = paneOf(kPlayback);
    int dsPort = 0;
    pbfakes::FakePlayer* dsPlayer = player(dsPort);
    struct Row
    {
        const char* what;
        bool window, attached, image, openEvent, openInStream, normalEnd;
        int state, rate;
        bool synWait;
        std::string play, speed, backup; // "-": left as they were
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
        drain();
        sentinel(pane);
        send(kPlayback, event(0x104, 0, 2));
        EXPECT_EQ(playText(pane), r.play == "-" ? "1111" : r.play);
        EXPECT_EQ(speedText(pane), r.speed == "-" ? "1,16" : r.speed);
        EXPECT_EQ(backupText(pane), r.backup == "-" ? "111" : r.backup);
    }
}

// Next frame steps one picture: with two pictures in four cells it stays off, even for a paused
// window, until that window's tile fills the pane.
TEST_F(PlaybackViews, NextFrameOnlyForOnePictureInView)
{
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    PlaybackVideo* pane = paneOf(kPlayback);
    playing(op, 0, kOtherChannel);
    playerAt(playing(op, 2, kChannel))->state = 519;
    CVideoDisplayWndManager* d = op->GetDisplayWndManager();
    ASSERT_EQ(d->GetRegionCellCount(), 4);
    drain();
    send(kPlayback, event(0x104, 0, 2));
    EXPECT_EQ(playText(pane), "1010");
    ASSERT_TRUE(d->SetRegionCellMax(2));
    drain();
    send(kPlayback, event(0x104, 0, 2));
    EXPECT_EQ(playText(pane), "1011");
    // One picture left in four cells allows it too.
    ASSERT_TRUE(d->SetRegionCellMax(2)); // back to four
    drain();
    ASSERT_FALSE(d->IsRegionCellMaxMode());
    ASSERT_TRUE(op->CloseStream(0));
    drain();
    send(kPlayback, event(0x104, 0, 2));
    EXPECT_EQ(playText(pane), "1011");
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

    // A frame of the player of window 3 moves that row's handle to its second of the day and
    // reaches the synchronous page; a negative cell, audio or an unregistered window give nothing.
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    pbfakes::FakePlayer* p = playerAt(playing(op, 3, kChannel));
    ASSERT_NE(p, nullptr);
    const unsigned int stream = op->GetStreamIDByIndex(3);
    p->SetItemData(3);
    p->setStream(stream);
    p->AddObserver(wnd(kPlayback));
    p->AddObserver(wnd(kDevSyn));
    auto stamp = [](CDecodeFrameData& frame, unsigned long long seconds) {
        frame.m_frameKind = CDecodeFrameData::KIND_VIDEO;
        frame.m_frameTime = (seconds + 11644473600ull) * 10000000ull;
    };
    CDecodeFrameData video(nullptr, 0, 0);
    stamp(video, dayStart() + 3723);
    p->send(&video);
    drain();
    EXPECT_EQ(rowText(sliderOf(kPlayback), 3), "2024-05-06 [0-86399] @3723");
    EXPECT_EQ(pbfakes::take(),
              (Calls{"page.TimeByFrame(3," + std::to_string(stream) + "," + std::to_string(dayStart() + 3723) + ")"}));
    // A frame of a stream the window no longer plays moves nothing.
    p->setStream(stream + 1000);
    CDecodeFrameData stale(nullptr, 0, 0);
    stamp(stale, dayStart() + 4000);
    p->send(&stale);
    drain();
    EXPECT_EQ(sliderOf(kPlayback)->GetChannelCurTime(3), 3723u);
    pbfakes::take();
    p->setStream(stream);

    CDecodeFrameData later(nullptr, 0, 0);
    stamp(later, dayStart() + 5000);
    p->send(nullptr);
    CDecodeFrameData audio(nullptr, 0, 0);
    stamp(audio, dayStart() + 5000);
    audio.m_frameKind = CDecodeFrameData::KIND_AUDIO;
    p->send(&audio);
    p->SetItemData(0xFFFFFFFFu);
    p->send(&later);
    p->SetItemData(3);
    wnd(kPlayback)->UnRegisterNotify();
    wnd(kDevSyn)->UnRegisterNotify();
    p->send(&later);
    drain();
    EXPECT_TRUE(pbfakes::take().empty());
    EXPECT_EQ(sliderOf(kPlayback)->GetChannelCurTime(3), 3723u);
}

TEST_F(PlaybackViews, EventsFromAWorkerThreadReachTheWidgetsOnTheGuiThreadInOrder)
{
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    std::vector<unsigned int> searches;
    for (int cell = 0; cell < 3; ++cell)
        searches.push_back(searched(op, cell, kChannel));
    sliderOf(kDevSyn)->resetByCount(4, false);
    for (unsigned int viewID : {kPlayback, kDevSyn}) {
        SCOPED_TRACE(viewID);
        CPlaybackViewWndBase* w = wnd(viewID);
        const State before = stateOf(viewID);
        std::thread worker([w, &searches] {
            for (unsigned int cell = 0; cell < 3; ++cell) {
                // The day and the list live only during the call.
                auto day = std::make_unique<long long>(QDateTime(QDate(2024, 1, 2), QTime(1, 0)).toSecsSinceEpoch());
                auto list = std::make_unique<std::list<MV_INTERACTION_DEF::_event_info>>();
                list->push_back({cell + 10, cell + 20, 0});
                w->Update(searchEvent(0x312, searches[cell], cell, reinterpret_cast<uintptr_t>(day.get()),
                                      reinterpret_cast<uintptr_t>(list.get())),
                          nullptr);
                w->Update(event(0x309, searches[cell], cell), nullptr);
            }
        });
        worker.join();
        EXPECT_EQ(stateOf(viewID), before) << "nothing is done on the worker";
        EXPECT_TRUE(pbfakes::calls.empty()) << "nothing is done on the worker";
        drain();
        // Each row took the day of its recordings, then lost them again: in that order.
        for (int cell = 0; cell < 3; ++cell)
            EXPECT_EQ(rowText(sliderOf(viewID), cell), "2024-01-02 [] @0") << cell;
        EXPECT_EQ(pbfakes::offGuiCalls, 0);
        pbfakes::take();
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
    auto answer = [](unsigned int channel, bool found) {
        const std::vector<Record> records{{channel, 0x2, dayStart() + 600, dayStart() + 1200}};
        AnswerSearch(*streams(), named("PlaybackRequestEvent").back().id, channel, found ? &records : nullptr);
        drain();
    };
    auto rows = [](const PlaybackTimeSlider* s) {
        Calls out;
        for (int cell = 0; cell < 4; ++cell)
            out.push_back(rowText(s, cell));
        return out;
    };
    // A row that never held recordings shows today.
    const Calls empty(4, QDate::currentDate().toString(Qt::ISODate).toStdString() + " [] @0");
    Calls painted = empty;
    painted[1] = "2024-05-06 [600-1200] @600";
    ASSERT_EQ(rows(sliderA), empty);
    ASSERT_EQ(rows(sliderB), empty);

    // Window 1 of each view searches; each result paints only its own view's row.
    ASSERT_TRUE(a->FindRecEventInfo(kChannel, dayStart(), dayEnd(), 0xFF, 1));
    answer(kChannel, true);
    EXPECT_EQ(rows(sliderA), painted);
    EXPECT_EQ(rows(sliderB), empty);
    ASSERT_TRUE(b->FindRecEventInfo(kOtherChannel, dayStart(), dayEnd(), 0xFF, 1));
    answer(kOtherChannel, true);
    EXPECT_EQ(rows(sliderA), painted);
    EXPECT_EQ(rows(sliderB), painted);

    // A close in one view clears its row only.
    ASSERT_TRUE(a->CloseStream(1));
    Calls closed = empty;
    closed[1] = "2024-05-06 [] @0";
    EXPECT_EQ(rows(sliderA), closed);
    EXPECT_EQ(rows(sliderB), painted);

    // A search without recordings tells only its own view.
    AlertMessageBox::forceDestroy();
    ASSERT_TRUE(a->FindRecEventInfo(kChannel, dayStart(), dayEnd(), 0xFF, 1));
    answer(kChannel, false);
    EXPECT_EQ(rows(sliderB), painted);
    EXPECT_EQ(alertText(), noRecordText());

    // A search of no view (window -1, as the backup page makes them) tells neither.
    AlertMessageBox::forceDestroy();
    const Calls rowsA = rows(sliderA);
    ASSERT_NE(streams()->CreateFindBackupEventInfo(kChannel, dayStart(), dayEnd(), -1, 0xFF, 0xC05), 0u);
    answer(kChannel, false);
    EXPECT_EQ(rows(sliderA), rowsA);
    EXPECT_EQ(rows(sliderB), painted);
    EXPECT_EQ(alertText(), "");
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
