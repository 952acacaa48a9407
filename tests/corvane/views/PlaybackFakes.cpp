#include "PlaybackFakes.h"

#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/devsync/DevSynPBVideoDisplay.h"
#include "corvane/devsync/DevSynPBViewTopWnd.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/playback/PlaybackViewTopWnd.h"

#include <QCoreApplication>
#include <QFrame>
#include <QThread>

#include <algorithm>

namespace pbfakes {

Control playback;
Control devsync;
Slider slider;
std::vector<std::string> calls;
std::atomic<int> offGuiCalls{0};
std::vector<CObserver<MV_INTERACTION_DEF::event_notify_param>*> playbackStreamObservers;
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
    playback.windows.clear();
    devsync.windows.clear();
    playback = Control();
    devsync = Control();
    slider = Slider();
    calls.clear();
    offGuiCalls = 0;
    videoUIEvents.clear();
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

using namespace pbfakes;
using Event = MV_INTERACTION_DEF::event_notify_param;

// ---- playback control

CCompatiblePlaybackOPCtrl::CCompatiblePlaybackOPCtrl(unsigned int viewID)
    : CViewOPCtrlBase(viewID)
{
    playback.display.reset(new CVideoDisplayWndManager);
}
CCompatiblePlaybackOPCtrl::~CCompatiblePlaybackOPCtrl() = default;
bool CCompatiblePlaybackOPCtrl::Initial(CViewElement*) { return true; }
void CCompatiblePlaybackOPCtrl::Quit() {}
bool CCompatiblePlaybackOPCtrl::Resume() { return true; }
bool CCompatiblePlaybackOPCtrl::Suspend() { return true; }
CVideoDisplayWndManager* CCompatiblePlaybackOPCtrl::GetDisplayWndManager() const { return playback.display.get(); }
bool CCompatiblePlaybackOPCtrl::OpenRepeatStream(unsigned int channelID, unsigned long long start,
                                                 unsigned long long end, int cell, unsigned int eventMask)
{
    record("op.OpenRepeatStream(" + n(channelID) + "," + n(static_cast<long long>(start)) + "," +
           n(static_cast<long long>(end)) + "," + n(cell) + "," + n(eventMask) + ")");
    return true;
}
bool CCompatiblePlaybackOPCtrl::ChangeSynPlayTime(const unsigned long long& start)
{
    record("op.ChangeSynPlayTime(" + n(static_cast<long long>(start)) + ")");
    return true;
}
bool CCompatiblePlaybackOPCtrl::PlayToSpecialSpeed(int window, int speed)
{
    record("op.PlayToSpecialSpeed(" + n(window) + "," + n(speed) + ")");
    return true;
}
bool CCompatiblePlaybackOPCtrl::IsSuccessOpenEvent(int) const { return playback.openEvent; }
bool CCompatiblePlaybackOPCtrl::IsSuccessOpenInStream(int) const { return playback.openInStream; }
bool CCompatiblePlaybackOPCtrl::IsStreamNormalEnd(int) const { return playback.normalEnd; }
bool CCompatiblePlaybackOPCtrl::IsSynWait(int) const { return playback.synWait; }
bool CCompatiblePlaybackOPCtrl::IsSynPlay() const { return playback.synPlay; }
int CCompatiblePlaybackOPCtrl::GetSynSpeed() const { return playback.synSpeed; }

using PIt = CCompatiblePlaybackOPCtrl::CPlaybackIterator;
PIt::CPlaybackIterator(CCompatiblePlaybackOPCtrl* op) : m_op(op) { begin(playback, -1); }
PIt::CPlaybackIterator(CCompatiblePlaybackOPCtrl* op, int cell) : m_op(op) { begin(playback, cell); }
bool PIt::HasNext() const { return hasNext(playback); }
int PIt::GetNext() { return next(playback); }
bool PIt::IsAttached() const { return cur(playback).attached; }
bool PIt::IsHasImage() const { return cur(playback).image; }
bool PIt::GetChannelID(unsigned int& channelID) const { return channelID = cur(playback).channel, true; }
bool PIt::GetEventMask(unsigned int& mask) const { return mask = cur(playback).mask, true; }
bool PIt::GetPortID(int& port) const
{
    port = cur(playback).port;
    return port >= 0;
}
int PIt::GetIndex() const { return cur(playback).cell; }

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

// ---- stream controls

CAppPlaybackStreamCtrl::CAppPlaybackStreamCtrl() = default;
CAppPlaybackStreamCtrl::~CAppPlaybackStreamCtrl() = default;
void CAppPlaybackStreamCtrl::Ready() {}
void CAppPlaybackStreamCtrl::UnReady() {}
void CAppPlaybackStreamCtrl::AddOutStreamObsever(CStreamCaptureObserver*) {}
void CAppPlaybackStreamCtrl::DelOutStreamObsever(CStreamCaptureObserver*) {}
void CAppPlaybackStreamCtrl::AddObserver(CObserver<Event>* o) { addObserver(playbackStreamObservers, o); }
void CAppPlaybackStreamCtrl::DeleteObserver(CObserver<Event>* o) { deleteObserver(playbackStreamObservers, o); }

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

// ---- time slider

PlaybackTimeSlider::PlaybackTimeSlider(QWidget* parent) : QWidget(parent) {}
PlaybackTimeSlider::~PlaybackTimeSlider() = default;
void PlaybackTimeSlider::resetByCount(int count, bool keep) { record("slider.resetByCount(" + n(count) + "," + b(keep) + ")"); }
void PlaybackTimeSlider::SelectChannel(int cell) { record("slider.SelectChannel(" + n(cell) + ")"); }
void PlaybackTimeSlider::AdjustChannelVisible(int cell) { record("slider.AdjustChannelVisible(" + n(cell) + ")"); }
bool PlaybackTimeSlider::hasChannelEvent(int) const { return slider.hasEvents; }
unsigned int PlaybackTimeSlider::GetChannelCurTime(int) const { return slider.cur; }
void PlaybackTimeSlider::AdjustPosTimeVisible(unsigned int second) { record("slider.AdjustPosTimeVisible(" + n(second) + ")"); }
unsigned int PlaybackTimeSlider::GetChannelEventFirstTime(int) const { return slider.first; }
unsigned int PlaybackTimeSlider::GetChannelEventLastTime(int) const { return slider.last; }
QDate PlaybackTimeSlider::GetEventDate(int) const { return slider.date; }
void PlaybackTimeSlider::SetEventDate(int cell, const QDate& day)
{
    record("slider.SetEventDate(" + n(cell) + "," + day.toString(Qt::ISODate).toStdString() + ")");
}
void PlaybackTimeSlider::UpdateCurrentTimeByFrame(int cell, unsigned int second)
{
    record("slider.UpdateCurrentTimeByFrame(" + n(cell) + "," + n(second) + ")");
}
void PlaybackTimeSlider::clearChannelEvent() { record("slider.clearChannelEvent()"); }
void PlaybackTimeSlider::clearChannelEvent(int cell) { record("slider.clearChannelEvent(" + n(cell) + ")"); }
void PlaybackTimeSlider::resetChannelEvent(int cell, const QList<MV_INTERACTION_DEF::_event_info>& events)
{
    std::string s = "slider.resetChannelEvent(" + n(cell);
    for (const auto& e : events)
        s += "," + n(e.start) + "-" + n(e.end);
    record(s + ")");
}
void PlaybackTimeSlider::slot_HandSetPlayPos(unsigned int second, int cell)
{
    record("slider.slot_HandSetPlayPos(" + n(second) + "," + n(cell) + ")");
}

// ---- video display UIs and the other parts of the pages

PlaybackVideo::PlaybackVideo(QWidget* parent) : QWidget(parent)
{
    setObjectName("video");
    (new QFrame(this))->setObjectName("display");
}
PlaybackVideo::~PlaybackVideo() = default;
QWidget* PlaybackVideo::GetDisplayFrame() const { return findChild<QWidget*>("display"); }
void PlaybackVideo::UpdateButtonState(unsigned int count) { record("video.UpdateButtonState(" + n(count) + ")"); }
void PlaybackVideo::UpdatePlayControlBtnState(bool a, bool bb, bool c, bool d)
{
    record("video.PlayControl(" + b(a) + b(bb) + b(c) + b(d) + ")");
}
void PlaybackVideo::UpdatePlaySpeedSliderState(bool enabled, int value)
{
    record("video.Speed(" + b(enabled) + "," + n(value) + ")");
}
void PlaybackVideo::UpdateBackUpBtnState(bool a, bool bb, bool c) { record("video.Backup(" + b(a) + b(bb) + b(c) + ")"); }
void PlaybackVideo::Update(Event e, CObservable<Event>*) { videoUIEvents.push_back(static_cast<unsigned int>(e.words[0])); }

PlaybackControlBar::PlaybackControlBar(QWidget* parent) : QWidget(parent) { setObjectName("bar"); }
PlaybackControlBar::~PlaybackControlBar() = default;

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

// ---- pages: their slots write what they were handed and free it

PlaybackViewTopWnd::PlaybackViewTopWnd(QWidget* parent, unsigned int)
    : CFuncPageViewLayerWidget(parent)
{
    new PlaybackControlBar(this);
    new PlaybackVideo(this);
    (new PlaybackTimeSlider(this))->setObjectName("slider");
}
PlaybackControlBar* PlaybackViewTopWnd::GetControlBar() const { return static_cast<PlaybackControlBar*>(findChild<QWidget*>("bar")); }
PlaybackVideo* PlaybackViewTopWnd::GetVideoDisplay() const { return static_cast<PlaybackVideo*>(findChild<QWidget*>("video")); }
PlaybackTimeSlider* PlaybackViewTopWnd::GetTimeSlider() const
{
    return static_cast<PlaybackTimeSlider*>(findChild<QWidget*>("slider"));
}
void PlaybackViewTopWnd::slot_NoSearchEventData(int cell) { record("page.NoSearchEventData(" + n(cell) + ")"); }
void PlaybackViewTopWnd::slot_StringMsg(QString* message)
{
    record("page.StringMsg(" + message->toStdString() + ")");
    delete message;
}
void PlaybackViewTopWnd::slot_ProcessRequestResult(tuint32 code, tuint_ptr result)
{
    auto* r = reinterpret_cast<PlaybackRequestResult*>(result);
    record("page.RequestResult(" + n(code) + "," + n(r->values[0]) + "," + n(r->values[1]) + "," + n(r->values[2]) + "," +
           n(r->values[3]) + ")");
    delete r;
}
void PlaybackViewTopWnd::slot_UpdateTimeByFrame(int cell, tuint_ptr record_)
{
    auto* r = reinterpret_cast<PlaybackFrameTime*>(record_);
    record("page.TimeByFrame(" + n(cell) + "," + n(r->streamID) + "," + n(r->seconds) + ")");
    delete r;
}
void PlaybackViewTopWnd::slot_NotifyDeviceEventDataReach(tuint32 streamID, tuint32 channel)
{
    record("page.DeviceEventDataReach(" + n(streamID) + "," + n(channel) + ")");
}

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
