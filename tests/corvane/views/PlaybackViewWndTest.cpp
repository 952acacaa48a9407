// The playback and synchronous-playback factories and view windows. Each view runs on its real
// controller and stream control over a recording libquillet, with players of the real player
// manager, and on its real page: side bar, video pane and time scale, whose state the tests read.
// The synchronous view plays the channels of a camera in the real node tree.
#include "PlaybackFakes.h"
#include "RegistryFixture.h"

#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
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
#include "corvane/viewtypes/PlaybackViewWnd.h"
#include "corvane/viewtypes/ViewDevSynPlaybackFactory.h"
#include "corvane/viewtypes/ViewPlaybackFactory.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXVideoSpeedSlider.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/VideoToolbar.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/ChannelPlacement.h"
#include "tests/corvane/playback/PlaybackNodes.h"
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

// 0x312 of the stream control: the day start and the day's recordings, as its senders write them.
Event dayEvent(unsigned int search, unsigned long long w2, const unsigned long long* day,
               const PLAYBACK_EVENT::DayRecordingList* recordings)
{
    Event e = searchEvent(0x312, search, w2);
    PLAYBACK_EVENT::PackDayRecordings(e, day, recordings);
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

// What the shared notice shows; empty when it is not there.
std::string alertText()
{
    AlertMessageBox* box = AlertMessageBox::instance();
    return box ? box->textArea()->toPlainText().toStdString() : std::string();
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
template <class Pane>
std::string enabled(const Pane* pane, std::initializer_list<int> ids)
{
    std::string out;
    for (int id : ids) {
        const ToolbarButton* b = pane->toolbar()->itemAt(id);
        out += b && b->isEnabled() ? "1" : "0";
    }
    return out;
}

// Play, pause, stop and next frame.
std::string playText(const PlaybackVideo* pane)
{
    return enabled(pane, {PlaybackVideo::BTN_PLAY, PlaybackVideo::BTN_PAUSE, PlaybackVideo::BTN_STOP,
                          PlaybackVideo::BTN_NEXT});
}

std::string playText(const DevSynPBVideoDisplay* pane)
{
    return enabled(pane, {DevSynPBVideoDisplay::BTN_PLAY, DevSynPBVideoDisplay::BTN_PAUSE,
                          DevSynPBVideoDisplay::BTN_STOP, DevSynPBVideoDisplay::BTN_NEXT});
}

std::string backupText(const PlaybackVideo* pane)
{
    return enabled(pane, {PlaybackVideo::BTN_CUT_BEGIN, PlaybackVideo::BTN_CUT_END, PlaybackVideo::BTN_DOWNLOAD});
}

// The speed scale: enabled, and the speed its handle stands on.
template <class Pane>
std::string speedText(const Pane* pane)
{
    const BEXVideoSpeedSlider* s = pane->speedSlider();
    return std::string(s->isEnabled() ? "1" : "0") + "," + std::to_string(s->GetSpeedByPos(s->GetCurPos()));
}

// The layout button shown selected, "-" for none.
template <class Pane>
std::string layoutText(const Pane* pane)
{
    for (const ToolbarButton* b : pane->toolbar()->ItemAll())
        if (b->group() == 1 && b->isSelect())
            return std::to_string(b->value());
    return "-";
}

// Every button of the pane enabled and the speed scale on 16, so that a setter left uncalled shows.
template <class Pane>
void sentinel(Pane* pane)
{
    for (ToolbarButton* b : pane->toolbar()->ItemAll())
        b->setEnabled(true);
    pane->speedSlider()->setEnabled(true);
    pane->speedSlider()->SetCurPos(pane->speedSlider()->GetPosBySpeed(16));
}

// The camera whose channels the synchronous view plays: one stream per channel.
const unsigned int kCamera = 7500;
const unsigned int kDsChannel = 7501;
const unsigned int kDsOtherChannel = 7502;
const unsigned int kDsThirdChannel = 7503;

class PlaybackViews : public RegistryFixture
{
protected:
    static void SetUpTestSuite()
    {
        RegistryFixture::SetUpTestSuite();
        TANDREL_Initial(0x1201);
        AddPlaybackDevice(kCamera, 4, 0x103);
    }
    static void TearDownTestSuite()
    {
        TANDREL_ClearNodeInfo();
        RegistryFixture::TearDownTestSuite();
    }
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
        CAppDevSynPlaybackStreamCtrl::Instance()->Quit();
        CAppDevSynPlaybackStreamCtrl::Release();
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
    CDevSynPlaybackOPCtrl* dsCtrl()
    {
        CViewElement* element = vm()->GetViewContentByID(kDevSyn);
        return element ? dynamic_cast<CDevSynPlaybackOPCtrl*>(element->m_pOPCtrl) : nullptr;
    }
    DevSynPBVideoDisplay* dsPane()
    {
        return dynamic_cast<DevSynPBVideoDisplay*>(wnd(kDevSyn)->GetViewWndElement(0xE004));
    }
    static CAppDevSynPlaybackStreamCtrl* dsStreams() { return CAppDevSynPlaybackStreamCtrl::Instance(); }
    // The next IDs libquillet answers, ahead of the others.
    static void nextIDs(std::initializer_list<unsigned int> ids)
    {
        auto& q = pbfakes::quillet().ids;
        q.insert(q.begin(), ids.begin(), ids.end());
    }
    // A window of the synchronous view that searched the day of a camera channel (search ID
    // `search`, 0: the next one). Its search.
    unsigned int dsSearched(int cell, unsigned int channel, unsigned int search = 0)
    {
        if (search)
            nextIDs({search});
        EXPECT_TRUE(dsCtrl()->FindRecEventInfo(cell, channel, dayStart(), dayEnd(), 0xFF));
        dsStreams()->SetStreamSuccess(dsCtrl()->GetEventIDByIndex(cell), true);
        drain();
        pbfakes::take();
        return dsCtrl()->GetEventIDByIndex(cell);
    }
    // A window of the synchronous view that plays a camera channel from the day's start, its search
    // and stream opened (IDs as given, 0: the next ones). Its port.
    int dsPlaying(int cell, unsigned int channel, unsigned int search = 0, unsigned int stream = 0,
                  unsigned int mask = 0xFF)
    {
        if (search || stream)
            nextIDs({search, stream});
        EXPECT_TRUE(dsCtrl()->OpenRecStream(cell, channel, dayStart(), dayEnd(), mask));
        dsStreams()->SetStreamSuccess(dsCtrl()->GetEventIDByIndex(cell), true);
        dsStreams()->SetStreamSuccess(dsCtrl()->GetStreamIDByIndex(cell), true);
        drain();
        pbfakes::take();
        return dsCtrl()->GetPortByIndex(cell);
    }

    // What the operator sees of a view: the rows of its time scale and the chosen row, the notice,
    // its video pane, its selected cell, and the open state and picture text of window 1.
    State stateOf(unsigned int viewID)
    {
        State s;
        PlaybackTimeSlider* time = sliderOf(viewID);
        s["rows"] = std::to_string(time->channels()->count());
        for (int cell = 0; cell < 4; ++cell)
            s["row" + std::to_string(cell)] = rowText(time, cell);
        const PLAYBACK::ScaleChannelItem* current = time->channels()->currentItem();
        s["chosen"] = current ? std::to_string(current->channel().row) : "-";
        s["alert"] = alertText();
        if (viewID == kDevSyn) {
            CDevSynPlaybackOPCtrl* op = dsCtrl();
            DevSynPBVideoDisplay* pane = dsPane();
            s["layout"] = layoutText(pane);
            s["play"] = playText(pane);
            s["speed"] = speedText(pane);
            s["selected"] = std::to_string(op->GetDisplayWndManager()->GetCurSel());
            s["opened1"] = op->IsSuccessOpenInStream(1) ? "1" : "0";
            const int port = op->GetPortByIndex(1);
            s["text1"] = port > 0 && playerAt(port) ? playerAt(port)->stateText.toStdString() : "-";
            return s;
        }
        CCompatiblePlaybackOPCtrl* op = ctrl(viewID);
        if (!op)
            return s;
        PlaybackVideo* pane = paneOf(viewID);
        s["layout"] = layoutText(pane);
        s["play"] = playText(pane);
        s["speed"] = speedText(pane);
        s["backup"] = backupText(pane);
        s["selected"] = std::to_string(op->GetDisplayWndManager()->GetCurSel());
        s["opened1"] = op->IsSuccessOpenInStream(1) ? "1" : "0";
        const int port = portOf(op, 1);
        s["text1"] = port > 0 && playerAt(port) ? playerAt(port)->stateText.toStdString() : "-";
        return s;
    }
    // Sends the event as the view's stream control does and lets the queued signals arrive: what
    // changed for the operator ("key=value", sorted), then the players' recorded resizes.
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
    // A second playback view over the same stream control, its saved state loaded; null when it
    // could not be made.
    CCompatiblePlaybackOPCtrl* secondPlaybackView()
    {
        if (!vm()->CreateView(kPlayback2, 2, "pb2", 1))
            return nullptr;
        CCompatiblePlaybackOPCtrl* b = ctrl(kPlayback2);
        if (b)
            b->LoadInfo();
        return b;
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
            auto* top = dynamic_cast<DevSynPBViewTopWnd*>(page);
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(w->GetViewWndElement(r.first + 2), top->GetResourceCtrl());
            EXPECT_EQ(video, top->GetVideoDisplay());
            EXPECT_EQ(w->GetViewWndElement(r.first + 4), top->GetTimeSlider());
            EXPECT_EQ(w->GetViewWndElement(r.first + 5), top->GetVideoDisplay()->GetDisplayFrame());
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
    // The real controllers lay their cells on the views' display frames.
    EXPECT_TRUE(wnd(kPlayback)->GetViewWndElement(0x2006)->isAncestorOf(
        ctrl(kPlayback)->GetDisplayWndManager()->GetPicture(0)));
    EXPECT_TRUE(wnd(kDevSyn)->GetViewWndElement(0xE006)->isAncestorOf(
        dsCtrl()->GetDisplayWndManager()->GetPicture(0)));
    // The page hears of a refused stream, and the synchronous pane of its selected window's closed
    // stream, only once the event loop runs.
    const std::string refused =
        text("IDCS_OPEN_VIDEO_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(9), 0, QLatin1Char(' ')).toStdString();
    playing(ctrl(kPlayback), 1, kChannel);
    const unsigned int task = named("PlaybackControlPlay").back().id;
    dsCtrl()->GetDisplayWndManager()->SetCurSel(3);
    sentinel(dsPane());
    wnd(kPlayback)->Update(event(0x305, task, kChannel, 0xC02, 9), nullptr);
    wnd(kDevSyn)->Update(event(0x306, 3), nullptr);
    EXPECT_EQ(alertText(), "");
    EXPECT_EQ(playText(dsPane()), "1111");
    drain();
    EXPECT_EQ(alertText(), refused);
    EXPECT_EQ(playText(dsPane()), "0000");
    EXPECT_EQ(speedText(dsPane()), "0,1");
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
    CDevSynPlaybackOPCtrl* dsOp = dsCtrl();
    ASSERT_NE(dsOp, nullptr);
    pb->RegisterNotify(); // a second time
    ds->RegisterNotify();
    EXPECT_EQ(Peek::count(display, pb), 1);
    EXPECT_EQ(Peek::count(display, pbUI), 1);
    EXPECT_EQ(Peek::count(slider, pb), 1);
    EXPECT_EQ(Peek::count(dsOp->GetDisplayWndManager(), ds), 1);
    EXPECT_EQ(Peek::count(dsSlider, ds), 1);
    EXPECT_EQ(Peek::count(dsOp, ds), 1);
    EXPECT_TRUE(pb->IsRegistered());
    EXPECT_TRUE(ds->IsRegistered());

    // A window's search without recordings, told by each stream control, reaches the view window
    // and through its page the notice.
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    ASSERT_TRUE(op->FindRecEventInfo(kChannel, dayStart(), dayEnd(), 0xFF, 1));
    const unsigned int search = op->GetEventIDByIndex(1);
    const unsigned int dsSearch = dsSearched(1, kDsChannel);
    auto failedSearches = [&] {
        streams()->NotifyObserver(searchEvent(0x313, search, 1, 0, 0));
        drain();
        const std::string pbAlert = alertText();
        AlertMessageBox::forceDestroy();
        dsStreams()->OnWaitForResult(dsSearch, kDsChannel, 0, nullptr, reinterpret_cast<void*>(uintptr_t{101}));
        drain();
        const std::string dsAlert = alertText();
        AlertMessageBox::forceDestroy();
        return Calls{pbAlert, dsAlert};
    };
    EXPECT_EQ(failedSearches(), (Calls{noRecordText(), noRecordText()}));
    // The synchronous controller hands the view to the players it makes: a frame of window 2's
    // player moves that row's handle.
    const int port = dsPlaying(2, kDsOtherChannel);
    pbfakes::FakePlayer* p = playerAt(port);
    ASSERT_NE(p, nullptr);
    p->setStream(dsOp->GetStreamIDByIndex(2));
    dsSlider->SetEventDate(2, kDay);
    dsSlider->resetChannelEvent(2, {{0, 86399, 2}});
    auto frameAt = [p](unsigned long long seconds) {
        CDecodeFrameData video(nullptr, 0, 0);
        video.m_frameKind = CDecodeFrameData::KIND_VIDEO;
        video.m_frameTime = (seconds + 11644473600ull) * 10000000ull;
        p->send(&video);
        drain();
    };
    frameAt(dayStart() + 600);
    EXPECT_EQ(dsSlider->GetChannelCurTime(2), 600u);

    pb->UnRegisterNotify();
    ds->UnRegisterNotify();
    EXPECT_FALSE(pb->IsRegistered());
    EXPECT_FALSE(ds->IsRegistered());
    EXPECT_EQ(Peek::count(display, pb), 0);
    EXPECT_EQ(Peek::count(display, pbUI), 0);
    EXPECT_EQ(Peek::count(slider, pb), 0);
    EXPECT_EQ(Peek::count(dsOp->GetDisplayWndManager(), ds), 0);
    EXPECT_EQ(Peek::count(dsSlider, ds), 0);
    EXPECT_EQ(Peek::count(dsOp, ds), 0);
    EXPECT_EQ(failedSearches(), (Calls{"", ""}));
    frameAt(dayStart() + 900);
    EXPECT_EQ(dsSlider->GetChannelCurTime(2), 600u);
    // A window opened now plays without the view: its frames move nothing either.
    pbfakes::FakePlayer* later = playerAt(dsPlaying(3, kDsThirdChannel));
    ASSERT_NE(later, nullptr);
    later->setStream(dsOp->GetStreamIDByIndex(3));
    dsSlider->SetEventDate(3, kDay);
    dsSlider->resetChannelEvent(3, {{0, 86399, 2}});
    CDecodeFrameData video(nullptr, 0, 0);
    video.m_frameKind = CDecodeFrameData::KIND_VIDEO;
    video.m_frameTime = (dayStart() + 900 + 11644473600ull) * 10000000ull;
    ds->RegisterNotify();
    later->send(&video);
    drain();
    EXPECT_EQ(dsSlider->GetChannelCurTime(3), 0u);
}

TEST_F(PlaybackViews, EventTable)
{
    // Playback: cell 1 plays, cell 2 searched. Synchronous playback the same on the camera, with
    // the same search IDs in its own stream control.
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    playing(op, 1, kChannel);
    const unsigned int task1 = named("PlaybackControlPlay").back().id;
    const unsigned int s1 = op->GetEventIDByIndex(1);
    const unsigned int s2 = searched(op, 2, kOtherChannel);
    ASSERT_NE(s1, 0u);
    ASSERT_NE(s2, 0u);
    const unsigned int dsStream1 = 5001;
    ASSERT_GT(dsPlaying(1, kDsChannel, s1, dsStream1), 0);
    ASSERT_EQ(dsCtrl()->GetStreamIDByIndex(1), dsStream1);
    ASSERT_EQ(dsSearched(2, kDsOtherChannel, s2), s2);
    sliderOf(kDevSyn)->resetByCount(4, false);
    // Before each row: rows 0 to 2 of both scales show a recording of another day, no notice, no
    // text on window 1. Playback: row 0 chosen, cell 0 selected. Synchronous playback: row and
    // cell 1, every control of its pane on.
    auto prepare = [&] {
        for (unsigned int viewID : {kPlayback, kDevSyn}) {
            PlaybackTimeSlider* time = sliderOf(viewID);
            for (int cell = 0; cell < 3; ++cell) {
                time->SetEventDate(cell, QDate(2024, 5, 1));
                time->resetChannelEvent(cell, {{100, 200, 2}});
                time->row(cell)->slot_UpdateTime(150);
            }
        }
        op->GetDisplayWndManager()->SetCurSel(0);
        sliderOf(kPlayback)->SelectChannel(0);
        sliderOf(kDevSyn)->SelectChannel(1);
        dsCtrl()->GetDisplayWndManager()->SetCurSel(1);
        drain();
        sentinel(dsPane());
        playerAt(portOf(op, 1))->stateText.clear();
        playerAt(dsCtrl()->GetPortByIndex(1))->stateText.clear();
        AlertMessageBox::forceDestroy();
        pbfakes::take();
    };
    const unsigned long long day = QDateTime(QDate(2024, 5, 6), QTime(13, 0)).toSecsSinceEpoch();
    const unsigned long long zero = 0;
    const PLAYBACK_EVENT::DayRecordingList events{{10, 20, 1}, {30, 40, 2}};
    auto with = [](Calls a, const Calls& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string drawnRow1 = "row1=2024-05-06 [10-20,30-40] @10";
    const std::string clearedRow0 = "row0=2024-05-01 [] @150";
    const std::string clearedRow1 = "row1=2024-05-01 [] @150";
    const std::string clearedRow2 = "row2=2024-05-01 [] @0";
    const std::string noData = "alert=" + noRecordText();
    const std::string windowText = "text1=" + noRecordText();
    const std::string refused =
        text("IDCS_OPEN_VIDEO_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(9), 0, QLatin1Char(' ')).toStdString();
    // The selected window's controls once it shows no recordings, and once it is emptied.
    const Calls dsNoEvents{"play=0010", "speed=0,1"};
    const Calls dsStopped{"play=0000", "speed=0,1"};
    const Calls dsNoData = with({noData, clearedRow1}, dsNoEvents);
    const Calls failed{"alert=" + refused, "opened1=0", "text1=" + CErrorCodeString::GetErrorCodeString(9).toStdString()};
    struct Row
    {
        const char* what;
        Event e;
        Calls playback;
        Calls devsync;    // "=": the same as playback
        Event dsEvent{};  // the synchronous view's, where it names its own stream and channel
    };
    const Calls same{"="};
    const Row rows[] = {
        {"layout", event(0x101, 0, 9), {"layout=9", "rows=9"}, same},
        {"enlarged", event(0x102, 0, 1), {"layout=1"}, same},
        {"restored", event(0x103, 0, 4), {"layout=4"}, same},
        {"resized", event(0x105, 1, 320, 240), {"player.Resize(320,240)"}, same},
        {"resized, no window", event(0x105, 3, 320, 240), {}, {}},
        // The synchronous view's selected window is told again, and its controls follow.
        {"open failed", event(0x305, task1, kChannel, 0xC02, 9), failed, with(failed, dsNoEvents),
         event(0x305, dsStream1, kDsChannel, 9)},
        // The first segment of window 1 opened: it takes the selection, and the controls follow it;
        // in the synchronous view the selection stays where it is.
        {"opened", event(0x304, task1, kChannel, 0xC02, 0),
         {"backup=110", "chosen=1", "opened1=1", "play=0110", "selected=1", "speed=1,1"},
         {"opened1=1", "play=0110", "speed=1,1"}, event(0x304, dsStream1, kDsChannel)},
        {"stream closed", event(0x306, 1), {}, dsStopped},
        {"stream closed, another window", event(0x306, 3), {}, {}},
        {"events removed", event(0x309, s2, 2), {clearedRow2}, same},
        {"events removed, another window's search", event(0x309, s1, 2), {}, same},
        {"events drawn", dayEvent(s1, 1, &day, &events), {drawnRow1},
         {drawnRow1, "play=0110", "speed=1,1"}},
        {"events drawn, another window's search", dayEvent(s2, 1, &day, &events), {}, same},
        {"events drawn, no search", dayEvent(0, 1, &day, &events), {}, same},
        {"events, negative cell",
         dayEvent(s1, static_cast<unsigned long long>(-1ll), &day, &events), {}, same},
        {"events, no day", dayEvent(s1, 1, nullptr, &events), {}, same},
        {"events, day 0", dayEvent(s1, 1, &zero, &events), {}, same},
        {"events, no list", dayEvent(s1, 1, &day, nullptr), {}, same},
        {"no data, flag 0", searchEvent(0x313, s1, 1, 0, 0), {noData, clearedRow0}, dsNoData},
        {"no data, flag 1", searchEvent(0x313, s1, 1, 0, 1), {noData, clearedRow0, windowText}, dsNoData},
        {"no data, another window's search", searchEvent(0x313, s2, 1, 0, 1), {}, same},
        // Window -1: a search of no view.
        {"no data, window -1", searchEvent(0x313, s2, 0xFFFFFFFFull, 0, 1), {}, same},
        // The synchronous page takes the day sections of its window's search in: none here, so the
        // search and with it the window's stream count as failed.
        {"device event data", event(0x314, 5, 6), {}, with(dsNoData, {"opened1=0"}), event(0x314, s1, kDsChannel)},
        {"device event data, no such search", event(0x314, 5, 6), {}, same},
        {"other code", event(0x777, 1, 2, 3), {}, same},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        prepare();
        const Calls pb = send(kPlayback, r.e);
        prepare();
        const Calls ds = send(kDevSyn, r.dsEvent.words[0] ? r.dsEvent : r.e);
        EXPECT_EQ(sorted(pb), sorted(r.playback));
        EXPECT_EQ(sorted(ds), sorted(r.devsync == same ? r.playback : r.devsync));
    }
    EXPECT_EQ(pbfakes::offGuiCalls, 0);
}

TEST_F(PlaybackViews, AChosenChannelSelectsItsCell)
{
    for (int cell : {2, 3}) {
        send(kPlayback, event(0xB01, 0, cell));
        send(kDevSyn, event(0xB01, 0, cell + 1));
        EXPECT_EQ(ctrl(kPlayback)->GetDisplayWndManager()->GetCurSel(), cell);
        EXPECT_EQ(dsCtrl()->GetDisplayWndManager()->GetCurSel(), cell + 1);
        EXPECT_EQ(stateOf(kDevSyn).at("chosen"), std::to_string(cell + 1));
    }
}

TEST_F(PlaybackViews, SeekTakesTheChosenTimeInsideTheEventsElseTheFirst)
{
    const unsigned long long midnight = dayStart();
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    // Cell 0 plays, cell 1 shows no picture (searched only), cell 2 plays channel 9 with mask 3.
    const int port0 = playing(op, 0, kChannel);
    searched(op, 1, kChannel);
    playing(op, 2, 9, 3);
    // The same in the synchronous view, on the camera's channels.
    dsPlaying(0, kDsChannel);
    dsSearched(1, kDsOtherChannel);
    dsPlaying(2, kDsThirdChannel, 0, 0, 3);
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
        recording(sliderOf(kPlayback));
        recording(sliderOf(kDevSyn));
        // Every window with a picture runs faster than 1 before the seek.
        playerAt(port0)->rate = 4;
        playerAt(portOf(op, 2))->rate = 8;
        for (int cell : {0, 2})
            ASSERT_TRUE(dsCtrl()->PlayToSpecialSpeed(dsCtrl()->GetPortByIndex(cell), dsCtrl()->GetStreamIDByIndex(cell), 4));
        ASSERT_EQ(dsCtrl()->GetSynSpeed(), 4);
        op->GetDisplayWndManager()->SetCurSel(0);
        dsCtrl()->GetDisplayWndManager()->SetCurSel(0);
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
        // The synchronous view moves every window with a stream to the time, all at speed 1; the
        // window that only searched stays without one.
        pbfakes::quillet().Clear();
        send(kDevSyn, event(0xB02, r.second, 2));
        const auto dsPlays = named("PlaybackControlPlay");
        ASSERT_EQ(dsPlays.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(dsPlays[i].channel, i ? kDsThirdChannel : kDsChannel);
            EXPECT_EQ(dsPlays[i].mask, i ? 3u : 0xFFu);
            EXPECT_EQ(dsPlays[i].start, start);
            EXPECT_EQ(dsPlays[i].end, dayEnd());
        }
        EXPECT_EQ(dsCtrl()->GetStreamIDByIndex(1), 0u);
        for (int cell : {0, 2}) {
            ASSERT_NE(playerAt(dsCtrl()->GetPortByIndex(cell)), nullptr) << cell;
            EXPECT_EQ(playerAt(dsCtrl()->GetPortByIndex(cell))->rate, 1) << cell;
        }
        EXPECT_EQ(dsCtrl()->GetSynSpeed(), 1);
        EXPECT_EQ(sliderOf(kDevSyn)->GetChannelCurTime(2), r.expected);
        EXPECT_EQ(dsCtrl()->GetDisplayWndManager()->GetCurSel(), 2);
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
    EXPECT_TRUE(pbfakes::quillet().Calls().empty());
}

// (the stream an end names) -> the playback window is ended only while it still plays that
// stream: an end of the stream it played before another channel went into it ends nothing.
TEST_F(PlaybackViews, TheEndOfAWindowsEarlierStreamLeavesItsNewStreamPlaying)
{
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    PlaybackVideo* pane = paneOf(kPlayback);
    ASSERT_GT(playing(op, 1, kChannel), 0);
    const unsigned int first = op->GetStreamIDByIndex(1);
    ASSERT_GT(playing(op, 1, kOtherChannel), 0);
    const unsigned int second = op->GetStreamIDByIndex(1);
    ASSERT_NE(second, first);
    pane->Update(event(0x308, 0xD01, 1, first), nullptr);
    drain();
    EXPECT_FALSE(op->IsStreamNormalEnd(1)) << "the earlier stream's end";
    pane->Update(event(0x308, 0xD01, 1, second), nullptr);
    drain();
    EXPECT_TRUE(op->IsStreamNormalEnd(1)) << "its own stream's end";
}

// The camera placed in an area either way: its channels' windows in both views stay while a channel
// leaves its area, and close when the camera is deleted.
TEST_F(PlaybackViews, DeletionNotPlacementClosesTheWindows)
{
    using namespace channel_placement;
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    auto shown = [&] {
        return std::vector<unsigned int>{op->GetChannelIDByIndex(0), dsCtrl()->GetChannelIDByIndex(0),
                                         dsCtrl()->GetChannelIDByIndex(2)};
    };
    const std::vector<unsigned int> open = {kDsChannel, kDsChannel, kDsThirdChannel};
    for (Layout layout : {Layout::DeviceRow, Layout::ChannelRows}) {
        SCOPED_TRACE(NameOf(layout));
        tandrel_test::PackBuilder area;
        area.Add(tandrel_test::AREA, CONFIGPACK_STRUCT::OPERATOR_ADD, tandrel_test::Area(950, "Site"));
        TANDREL_UpdateNodeInfo(&area);
        Place(layout, kCamera, 950);
        ASSERT_GT(playing(op, 0, kDsChannel), 0);
        ASSERT_GT(dsPlaying(0, kDsChannel), 0);
        ASSERT_GT(dsPlaying(2, kDsThirdChannel), 0);
        ASSERT_EQ(shown(), open);
        ASSERT_TRUE(ChangeArea(kDsChannel, 0));
        drain();
        EXPECT_EQ(shown(), open) << "out of its area";
        ASSERT_TRUE(DeleteDevice(kCamera));
        drain();
        EXPECT_EQ(shown(), std::vector<unsigned int>(3, 0u)) << "deleted";
        // The camera back, as the other cases know it.
        tandrel_test::PackBuilder gone;
        gone.Add(tandrel_test::AREA, CONFIGPACK_STRUCT::OPERATOR_DELETE, tandrel_test::Area(950, "Site"));
        TANDREL_UpdateNodeInfo(&gone);
        AddPlaybackDevice(kCamera, 4, 0x103);
    }
}

TEST_F(PlaybackViews, ButtonRuleOnASelectedCell)
{
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    PlaybackVideo* pane = paneOf(kPlayback);
    CDevSynPlaybackOPCtrl* ds = dsCtrl();
    DevSynPBVideoDisplay* dsUI = dsPane();
    struct Row
    {
        const char* what;
        bool window, attached, image, openEvent, openInStream, normalEnd;
        int state, rate;
        bool synWait;
        std::string play, speed, backup; // "-": left as they were
        // Synchronous playback, where it differs: its window's stream counts as opened only with
        // its search, and a refused search leaves a window that is not attached but plays.
        std::string dsPlay, dsSpeed;
        // The playback controller files no window without its search, and a window whose search
        // did not open has no open stream either: such rows hold for synchronous playback only.
        bool playbackToo;
    };
    const Row rows[] = {
        {"no window", false, false, false, true, true, false, 518, 1, false, "0000", "0,1", "000", "", "", true},
        {"events not opened", true, true, false, false, true, false, 518, 1, false, "0010", "-", "000", "", "0,1",
         true},
        {"attached, no picture", true, true, false, true, true, false, 518, 1, false, "1010", "0,1", "110", "", "",
         true},
        {"not attached", true, false, true, true, true, false, 518, 1, false, "0010", "0,1", "-", "", "", false},
        {"stream not opened", true, true, true, true, false, false, 518, 1, false, "0010", "-", "000", "", "0,1",
         true},
        {"stream ended", true, true, true, true, true, true, 518, 1, false, "0010", "0,1", "110", "", "", true},
        {"playing", true, true, true, true, true, false, 518, 4, false, "0110", "1,4", "110", "", "", true},
        {"paused", true, true, true, true, true, false, 519, 4, false, "1011", "0,1", "110", "", "", true},
        {"paused, waiting for the others", true, true, true, true, true, false, 519, 4, true, "0010", "0,4", "110", "",
         "", true},
        {"stopped", true, true, true, true, true, false, 517, 4, false, "-", "-", "-", "", "", true},
        {"events not opened, playing", true, true, true, false, true, false, 518, 2, false, "0010", "0,1", "-", "", "",
         false},
    };
    // The row's outcome of the window's search and stream, and its player's state and rate; false
    // when the window has no player.
    auto outcome = [](const Row& r, auto* control, unsigned int search, unsigned int stream, int port) {
        control->SetStreamSuccess(search, r.openEvent);
        if (!r.image)
            return true;
        control->SetStreamSuccess(stream, r.openInStream);
        if (r.normalEnd)
            control->SetStreamNormalEnd(stream);
        pbfakes::FakePlayer* p = playerAt(port);
        if (!p)
            return false;
        p->state = r.state;
        p->rate = r.rate;
        return true;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Synchronous playback: the real controller brought into the row's state on cell 2.
        ds->CloseAllStream();
        if (r.window) {
            if (r.synWait) {
                // Two windows in step; cell 2, selected and ahead of cell 0, waits for it.
                dsPlaying(0, kDsOtherChannel);
                dsPlaying(2, kDsChannel);
                ds->UpdateSynPlaybackInfo(0, dayStart() + 100);
                ds->UpdateSynPlaybackInfo(2, dayStart() + 105);
                ASSERT_TRUE(ds->PlayToSpecialSpeed(ds->GetPortByIndex(2), ds->GetStreamIDByIndex(2), r.rate));
                ds->CheckSynPlayback();
                ASSERT_TRUE(ds->IsSynWait(2));
            } else if (!r.attached) {
                nextIDs({0}); // the search refused
                dsPlaying(2, kDsChannel);
                ASSERT_EQ(ds->GetEventIDByIndex(2), 0u);
                ASSERT_NE(ds->GetStreamIDByIndex(2), 0u);
            } else if (r.image) {
                dsPlaying(2, kDsChannel);
            } else {
                dsSearched(2, kDsChannel);
            }
            ASSERT_TRUE(outcome(r, dsStreams(), ds->GetEventIDByIndex(2), ds->GetStreamIDByIndex(2),
                                ds->GetPortByIndex(2)));
        }
        drain();
        sentinel(dsUI);
        send(kDevSyn, event(0x104, 0, 2));
        const std::string dsPlay = r.dsPlay.empty() ? r.play : r.dsPlay;
        const std::string dsSpeed = r.dsSpeed.empty() ? r.speed : r.dsSpeed;
        EXPECT_EQ(playText(dsUI), dsPlay == "-" ? "1111" : dsPlay);
        EXPECT_EQ(speedText(dsUI), dsSpeed == "-" ? "1,16" : dsSpeed);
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
            ASSERT_TRUE(outcome(r, streams(), op->GetEventIDByIndex(2), op->GetStreamIDByIndex(2), portOf(op, 2)));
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

    // A frame of the player of window 3 moves that row's handle to its second of the day, in each
    // view; a negative cell, audio or an unregistered view give nothing.
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    pbfakes::FakePlayer* p = playerAt(playing(op, 3, kChannel));
    ASSERT_NE(p, nullptr);
    const unsigned int stream = op->GetStreamIDByIndex(3);
    p->SetItemData(3);
    p->setStream(stream);
    p->AddObserver(wnd(kPlayback));
    // The synchronous controller hands its view to the player it makes.
    pbfakes::FakePlayer* dsP = playerAt(dsPlaying(3, kDsChannel));
    ASSERT_NE(dsP, nullptr);
    const unsigned int dsStream = dsCtrl()->GetStreamIDByIndex(3);
    dsP->setStream(dsStream);
    ASSERT_EQ(dsP->GetItemData(), 3u);
    sliderOf(kDevSyn)->SetEventDate(3, kDay);
    sliderOf(kDevSyn)->resetChannelEvent(3, {{0, 86399, 2}});
    auto stamp = [](CDecodeFrameData& frame, unsigned long long seconds) {
        frame.m_frameKind = CDecodeFrameData::KIND_VIDEO;
        frame.m_frameTime = (seconds + 11644473600ull) * 10000000ull;
    };
    auto both = [&](CDecodeFrameData* frame) {
        p->send(frame);
        dsP->send(frame);
        drain();
    };
    auto times = [&] {
        return std::to_string(sliderOf(kPlayback)->GetChannelCurTime(3)) + "," +
               std::to_string(sliderOf(kDevSyn)->GetChannelCurTime(3));
    };
    CDecodeFrameData video(nullptr, 0, 0);
    stamp(video, dayStart() + 3723);
    both(&video);
    EXPECT_EQ(rowText(sliderOf(kPlayback), 3), "2024-05-06 [0-86399] @3723");
    EXPECT_EQ(rowText(sliderOf(kDevSyn), 3), "2024-05-06 [0-86399] @3723");
    // A frame of a stream the window no longer plays moves nothing.
    p->setStream(stream + 1000);
    dsP->setStream(dsStream + 1000);
    CDecodeFrameData stale(nullptr, 0, 0);
    stamp(stale, dayStart() + 4000);
    both(&stale);
    EXPECT_EQ(times(), "3723,3723");
    p->setStream(stream);
    dsP->setStream(dsStream);
    // A frame of another day moves the synchronous row neither.
    CDecodeFrameData otherDay(nullptr, 0, 0);
    stamp(otherDay, dayStart() + 86400 + 100);
    dsP->send(&otherDay);
    drain();
    EXPECT_EQ(sliderOf(kDevSyn)->GetChannelCurTime(3), 3723u);

    CDecodeFrameData later(nullptr, 0, 0);
    stamp(later, dayStart() + 5000);
    both(nullptr);
    CDecodeFrameData audio(nullptr, 0, 0);
    stamp(audio, dayStart() + 5000);
    audio.m_frameKind = CDecodeFrameData::KIND_AUDIO;
    both(&audio);
    p->SetItemData(0xFFFFFFFFu);
    dsP->SetItemData(0xFFFFFFFFu);
    both(&later);
    EXPECT_EQ(times(), "3723,3723");
    p->SetItemData(3);
    dsP->SetItemData(3);
    wnd(kPlayback)->UnRegisterNotify();
    wnd(kDevSyn)->UnRegisterNotify();
    both(&later);
    EXPECT_EQ(times(), "3723,3723");
}

TEST_F(PlaybackViews, EventsFromAWorkerThreadReachTheWidgetsOnTheGuiThreadInOrder)
{
    CCompatiblePlaybackOPCtrl* op = ctrl(kPlayback);
    std::vector<unsigned int> searches;
    for (int cell = 0; cell < 3; ++cell)
        searches.push_back(searched(op, cell, kChannel));
    // The synchronous view's windows hold searches of the same IDs in their own stream control.
    for (int cell = 0; cell < 3; ++cell)
        ASSERT_EQ(dsSearched(cell, kDsChannel + static_cast<unsigned int>(cell), searches[static_cast<size_t>(cell)]),
                  searches[static_cast<size_t>(cell)]);
    sliderOf(kDevSyn)->resetByCount(4, false);
    for (unsigned int viewID : {kPlayback, kDevSyn}) {
        SCOPED_TRACE(viewID);
        CPlaybackViewWndBase* w = wnd(viewID);
        const State before = stateOf(viewID);
        std::thread worker([w, &searches] {
            for (unsigned int cell = 0; cell < 3; ++cell) {
                // The day and the list live only during the call.
                auto day = std::make_unique<unsigned long long>(
                    QDateTime(QDate(2024, 1, 2), QTime(1, 0)).toSecsSinceEpoch());
                auto list = std::make_unique<PLAYBACK_EVENT::DayRecordingList>();
                list->push_back({cell + 10, cell + 20, 0});
                w->Update(dayEvent(searches[cell], cell, day.get(), list.get()), nullptr);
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
    CCompatiblePlaybackOPCtrl* a = ctrl(kPlayback);
    CCompatiblePlaybackOPCtrl* b = secondPlaybackView();
    ASSERT_NE(b, nullptr);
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

// Two playback views over the one stream control: a refused play of view B's window is shown,
// written on the tile and marked failed by view B only.
TEST_F(PlaybackViews, ARefusedPlayIsHandledOnlyByTheViewThatPlaysIt)
{
    CCompatiblePlaybackOPCtrl* a = ctrl(kPlayback);
    CCompatiblePlaybackOPCtrl* b = secondPlaybackView();
    ASSERT_NE(b, nullptr);
    drain();
    pbfakes::take();
    const int portA = playing(a, 1, kChannel);
    const int portB = playing(b, 1, kOtherChannel);
    const unsigned int taskB = named("PlaybackControlPlay").back().id;
    ASSERT_GT(portA, 0);
    ASSERT_GT(portB, 0);
    AlertMessageBox::forceDestroy();
    playerAt(portA)->stateText.clear();
    playerAt(portB)->stateText.clear();
    // The stream control tells every view; each page takes it on the GUI thread.
    const Event refused = event(0x305, taskB, kOtherChannel, 0xC02, 9);
    wnd(kPlayback)->Update(refused, nullptr);
    wnd(kPlayback2)->Update(refused, nullptr);
    drain();
    const std::string error = CErrorCodeString::GetErrorCodeString(9).toStdString();
    EXPECT_EQ(playerAt(portA)->stateText.toStdString(), "");
    EXPECT_EQ(playerAt(portB)->stateText.toStdString(), error);
    EXPECT_EQ(alertText(),
              text("IDCS_OPEN_VIDEO_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(9), 0, QLatin1Char(' ')).toStdString())
        << "one notice";
    EXPECT_TRUE(streams()->IsSuccessStream(a->GetStreamIDByIndex(1)));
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
