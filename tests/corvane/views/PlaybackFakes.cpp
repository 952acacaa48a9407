#include "PlaybackFakes.h"

#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/devsync/DevSynPBVideoDisplay.h"
#include "corvane/devsync/DevSynPBViewTopWnd.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/playback/PlaybackQuilletApi.h"
#include "corvane/playback/PlaybackTimeSlider.h"

#include <QCoreApplication>
#include <QFrame>
#include <QThread>

#include <algorithm>

namespace pbfakes {

Control devsync;
std::vector<std::string> calls;
std::atomic<int> offGuiCalls{0};
std::vector<CObserver<MV_INTERACTION_DEF::event_notify_param>*> devsyncStreamObservers;
std::vector<unsigned int> videoUIEvents;

void record(const std::string& call)
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        ++offGuiCalls;
    calls.push_back(call);
}

void reset()
{
    devsync.windows.clear();
    devsync = Control();
    calls.clear();
    offGuiCalls = 0;
    videoUIEvents.clear();
}

CFakePlaybackQuillet& quillet()
{
    static CFakePlaybackQuillet api;
    return api;
}

bool FakePlayer::PlaybackControl(int, uint32_t code, uint32_t, uint32_t*)
{
    static const int ladder[] = {-32, -16, -8, -4, -2, 1, 2, 4, 8, 16, 32};
    const int steps = static_cast<int>(sizeof ladder / sizeof ladder[0]);
    switch (code) {
    case CODE_PLAY:
        state = STATE_PLAYING;
        return true;
    case CODE_STOP:
        state = STATE_STOPPED;
        return true;
    case CODE_PAUSE:
        state = state == STATE_PAUSED ? STATE_PLAYING : STATE_PAUSED;
        return true;
    case CODE_FAST:
    case CODE_SLOW: {
        const int* at = std::find(ladder, ladder + steps, rate);
        const int next = static_cast<int>(at - ladder) + (code == CODE_FAST ? 1 : -1);
        if (at == ladder + steps || next < 0 || next >= steps)
            return false;
        rate = ladder[next];
        return true;
    }
    default:
        return false;
    }
}

std::vector<std::string> take()
{
    std::vector<std::string> out;
    out.swap(calls);
    return out;
}

namespace {

std::string b(bool v)
{
    return v ? "1" : "0";
}

std::string n(long long v)
{
    return std::to_string(v);
}

void begin(Control& c, int cell)
{
    c.filter = cell;
    c.pos = 0;
    c.current = -1;
}

bool hasNext(const Control& c)
{
    for (size_t i = c.pos; i < c.windows.size(); ++i)
        if (c.filter < 0 || c.windows[i].cell == c.filter)
            return true;
    return false;
}

int next(Control& c)
{
    for (size_t i = c.pos; i < c.windows.size(); ++i) {
        if (c.filter < 0 || c.windows[i].cell == c.filter) {
            c.current = static_cast<int>(i);
            c.pos = i + 1;
            return c.windows[i].cell;
        }
    }
    return -1;
}

const Window& cur(const Control& c)
{
    return c.windows.at(static_cast<size_t>(c.current));
}

void addObserver(std::vector<CObserver<MV_INTERACTION_DEF::event_notify_param>*>& list,
                 CObserver<MV_INTERACTION_DEF::event_notify_param>* o)
{
    list.erase(std::remove(list.begin(), list.end(), o), list.end());
    list.push_back(o);
}

void deleteObserver(std::vector<CObserver<MV_INTERACTION_DEF::event_notify_param>*>& list,
                    CObserver<MV_INTERACTION_DEF::event_notify_param>* o)
{
    list.erase(std::remove(list.begin(), list.end(), o), list.end());
}

} // namespace
} // namespace pbfakes

// The process-wide binding of the playback stream control, to the recording libquillet.
CPlaybackQuilletApi& CPlaybackQuilletApi::Quillet()
{
    return pbfakes::quillet();
}

using namespace pbfakes;
using Event = MV_INTERACTION_DEF::event_notify_param;

// ---- synchronous-playback control

CDevSynPlaybackOPCtrl::CDevSynPlaybackOPCtrl(unsigned int viewID)
    : CViewOPCtrlBase(viewID)
{
    devsync.display.reset(new CVideoDisplayWndManager);
}
CDevSynPlaybackOPCtrl::~CDevSynPlaybackOPCtrl() = default;
bool CDevSynPlaybackOPCtrl::Initial(CViewElement*) { return true; }
void CDevSynPlaybackOPCtrl::Quit() {}
bool CDevSynPlaybackOPCtrl::Resume() { return true; }
bool CDevSynPlaybackOPCtrl::Suspend() { return true; }
CVideoDisplayWndManager* CDevSynPlaybackOPCtrl::GetDisplayWndManager() const { return devsync.display.get(); }
void CDevSynPlaybackOPCtrl::AttachObserver(CSyncObserver<CDecodeFrameData*>* observer) { devsync.frameObserver = observer; }
void CDevSynPlaybackOPCtrl::DetachObserver() { devsync.frameObserver = nullptr; }
bool CDevSynPlaybackOPCtrl::ChangeSynPlayTime(const unsigned long long& start)
{
    record("op.ChangeSynPlayTime(" + n(static_cast<long long>(start)) + ")");
    return true;
}
bool CDevSynPlaybackOPCtrl::PlayToSpecialSpeed(int port, unsigned int streamID, int speed)
{
    record("op.PlayToSpecialSpeed(" + n(port) + "," + n(streamID) + "," + n(speed) + ")");
    return true;
}
bool CDevSynPlaybackOPCtrl::IsSuccessOpenEvent(int) const { return devsync.openEvent; }
bool CDevSynPlaybackOPCtrl::IsSuccessOpenInStream(int) const { return devsync.openInStream; }
bool CDevSynPlaybackOPCtrl::IsStreamNormalEnd(int) const { return devsync.normalEnd; }
bool CDevSynPlaybackOPCtrl::IsSynWait(int) const { return devsync.synWait; }
int CDevSynPlaybackOPCtrl::GetSynSpeed() const { return devsync.synSpeed; }

using DIt = CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator;
DIt::CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op) : m_op(op) { begin(devsync, -1); }
DIt::CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op, int cell) : m_op(op) { begin(devsync, cell); }
bool DIt::HasNext() const { return hasNext(devsync); }
int DIt::GetNext() { return next(devsync); }
bool DIt::IsAttached() const { return cur(devsync).attached; }
bool DIt::IsHasImage() const { return cur(devsync).image; }
bool DIt::GetPortID(int& port) const
{
    port = cur(devsync).port;
    return port >= 0;
}
bool DIt::GetStreamID(unsigned int& streamID) const { return streamID = cur(devsync).stream, true; }

// ---- synchronous stream control

CAppDevSynPlaybackStreamCtrl::CAppDevSynPlaybackStreamCtrl() = default;
CAppDevSynPlaybackStreamCtrl::~CAppDevSynPlaybackStreamCtrl() = default;
bool CAppDevSynPlaybackStreamCtrl::Initial() { return true; }
void CAppDevSynPlaybackStreamCtrl::Ready() {}
void CAppDevSynPlaybackStreamCtrl::UnReady() {}
void CAppDevSynPlaybackStreamCtrl::Quit() {}
void CAppDevSynPlaybackStreamCtrl::AddOutStreamObsever(CStreamCaptureObserver*) {}
void CAppDevSynPlaybackStreamCtrl::DelOutStreamObsever(CStreamCaptureObserver*) {}
void CAppDevSynPlaybackStreamCtrl::AddObserver(CObserver<Event>* o) { addObserver(devsyncStreamObservers, o); }
void CAppDevSynPlaybackStreamCtrl::DeleteObserver(CObserver<Event>* o) { deleteObserver(devsyncStreamObservers, o); }

// ---- the synchronous view's video display UI, resource control and page

DevSynPBVideoDisplay::DevSynPBVideoDisplay(QWidget* parent) : QWidget(parent)
{
    setObjectName("video");
    (new QFrame(this))->setObjectName("display");
}
DevSynPBVideoDisplay::~DevSynPBVideoDisplay() = default;
QWidget* DevSynPBVideoDisplay::GetDisplayFrame() const { return findChild<QWidget*>("display"); }
void DevSynPBVideoDisplay::UpdateButtonState(unsigned int count) { record("video.UpdateButtonState(" + n(count) + ")"); }
void DevSynPBVideoDisplay::UpdatePlayControlBtnState(bool a, bool bb, bool c, bool d)
{
    record("video.PlayControl(" + b(a) + b(bb) + b(c) + b(d) + ")");
}
void DevSynPBVideoDisplay::UpdatePlaySpeedSliderState(bool enabled, int value)
{
    record("video.Speed(" + b(enabled) + "," + n(value) + ")");
}
void DevSynPBVideoDisplay::slot_ThreadUpdateUI(tuint32 code, int cell)
{
    record("video.slot_ThreadUpdateUI(" + n(code) + "," + n(cell) + ")");
}
void DevSynPBVideoDisplay::Update(Event e, CObservable<Event>*) { videoUIEvents.push_back(static_cast<unsigned int>(e.words[0])); }

DevSynPBResourceCtrl::DevSynPBResourceCtrl(QWidget* parent) : QWidget(parent) { setObjectName("resource"); }
DevSynPBResourceCtrl::~DevSynPBResourceCtrl() = default;

DevSynPBViewTopWnd::DevSynPBViewTopWnd(QWidget* parent, unsigned int)
    : CFuncPageViewLayerWidget(parent)
{
    new DevSynPBResourceCtrl(this);
    new DevSynPBVideoDisplay(this);
    (new PlaybackTimeSlider(this))->setObjectName("slider");
}
DevSynPBResourceCtrl* DevSynPBViewTopWnd::GetResourceCtrl() const
{
    return static_cast<DevSynPBResourceCtrl*>(findChild<QWidget*>("resource"));
}
DevSynPBVideoDisplay* DevSynPBViewTopWnd::GetVideoDisplay() const
{
    return static_cast<DevSynPBVideoDisplay*>(findChild<QWidget*>("video"));
}
PlaybackTimeSlider* DevSynPBViewTopWnd::GetTimeSlider() const
{
    return static_cast<PlaybackTimeSlider*>(findChild<QWidget*>("slider"));
}
void DevSynPBViewTopWnd::slot_StringMsg(QString* message)
{
    record("page.StringMsg(" + message->toStdString() + ")");
    delete message;
}
void DevSynPBViewTopWnd::slot_RequestResult(tuint32 code, tint_ptr* result)
{
    auto* r = reinterpret_cast<PlaybackRequestResult*>(result);
    record("page.RequestResult(" + n(code) + "," + n(r->values[0]) + "," + n(r->values[1]) + "," + n(r->values[2]) + "," +
           n(r->values[3]) + ")");
    delete r;
}
void DevSynPBViewTopWnd::slot_UpdateTimeByFrame(int cell, tint_ptr* record_)
{
    auto* r = reinterpret_cast<PlaybackFrameTime*>(record_);
    record("page.TimeByFrame(" + n(cell) + "," + n(r->streamID) + "," + n(r->seconds) + ")");
    delete r;
}
void DevSynPBViewTopWnd::slot_NoSearchEventData(int cell) { record("page.NoSearchEventData(" + n(cell) + ")"); }
void DevSynPBViewTopWnd::slot_NotifyDeviceEventDataReach(tuint32 streamID, tuint32 channel)
{
    record("page.DeviceEventDataReach(" + n(streamID) + "," + n(channel) + ")");
}
