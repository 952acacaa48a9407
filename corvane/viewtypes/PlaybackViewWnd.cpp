/*
 * Supplies the two playback windows with what their common base needs: access to the view's
 * control, snapshots of its display windows, and the widgets to update. The control is looked up
 * by view ID on each use and is never stored, so a view without one yields null, an empty list or
 * false from the guarded methods. RegisterNotify hooks the window to the display manager, the
 * stream controller and the time slider, then marks it registered; UnRegisterNotify clears the
 * mark first and unhooks afterwards. Results go out as signals carrying codes, cell indexes or
 * packed records. The device-synchronous window also observes its control and sends some updates
 * as signals where the other acts directly.
 */
#include "corvane/viewtypes/PlaybackViewWnd.h"

#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/devsync/DevSynPBVideoDisplay.h"
#include "corvane/devsync/DevSynPBViewTopWnd.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "corvane/playback/PlaybackVideo.h"
#include "corvane/playback/PlaybackViewTopWnd.h"
#include "corvane/views/ViewElement.h"
#include "lexora/Lexora.h"

namespace {

// The cell word of an event that names no single window; it is compared as unsigned, before the
// cast to int would make it -1.
const unsigned int kAllCells = 0xFFFFFFFFu;
// Sent through sig_ThreadUpdateUI after a search without records for a single cell.
const unsigned int kNoEventsShown = 0x2000001E;

CViewOPCtrlBase* controlOf(unsigned int viewID)
{
    CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(viewID);
    return element ? element->m_pOPCtrl : nullptr;
}

// Allocates a new string for each message; the pointer leaves through sig_StringMsg and is neither
// kept nor deleted here.
QString* noRecordText()
{
    return new QString(LANGUAGE_SRC_GetResourceString("IDCS_CAN_NOT_SEARCH_RECORD_DATA"));
}

// Reads the fields that both iterator classes offer, as a template so that they need no common
// base. Here hasPort tells whether GetPortID delivered a port, so check it before using port.
template <class Iterator>
CPlaybackViewWndBase::Window windowAt(const Iterator& it)
{
    CPlaybackViewWndBase::Window w;
    w.attached = it.IsAttached();
    w.image = it.IsHasImage();
    w.hasPort = it.GetPortID(w.port);
    return w;
}

// Adds the channel and the event mask, which seekWindow needs to reopen a stream; streamID is not
// filled in here.
CPlaybackViewWndBase::Window playbackWindow(const CCompatiblePlaybackOPCtrl::CPlaybackIterator& it)
{
    CPlaybackViewWndBase::Window w = windowAt(it);
    w.index = it.GetIndex();
    it.GetChannelID(w.channelID);
    it.GetEventMask(w.eventMask);
    return w;
}

// Adds the stream and the channel; playNormalSpeed needs the stream ID together with the port. The
// event mask is not filled in here.
CPlaybackViewWndBase::Window devSynWindow(const CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator& it)
{
    CPlaybackViewWndBase::Window w = windowAt(it);
    w.index = it.GetIndex();
    it.GetStreamID(w.streamID);
    it.GetChannelID(w.channelID);
    return w;
}

} // namespace

// ---- playback

CPlaybackViewWnd::CPlaybackViewWnd(unsigned int viewID)
    : CPlaybackViewWndBase(viewID)
{
}

// Leaves the observables here, while this class's overrides still exist: once this destructor
// ends, a virtual call no longer reaches them. Unlike UnRegisterNotify, this takes no path through
// the control.
CPlaybackViewWnd::~CPlaybackViewWnd()
{
    setRegistered(false);
    LeaveAllObservables();
}

// Null when the view has no element, no control or a control of another class.
CCompatiblePlaybackOPCtrl* CPlaybackViewWnd::control() const
{
    return dynamic_cast<CCompatiblePlaybackOPCtrl*>(controlOf(m_viewID));
}

PlaybackVideo* CPlaybackViewWnd::video() const
{
    return dynamic_cast<PlaybackVideo*>(GetViewWndElement(ELEMENT_VIDEO));
}

PlaybackTimeSlider* CPlaybackViewWnd::slider() const
{
    return dynamic_cast<PlaybackTimeSlider*>(GetViewWndElement(ELEMENT_TIME_SLIDER));
}

CVideoDisplayWndManager* CPlaybackViewWnd::display() const
{
    CCompatiblePlaybackOPCtrl* op = control();
    return op ? op->GetDisplayWndManager() : nullptr;
}

bool CPlaybackViewWnd::RegisterNotify()
{
    CCompatiblePlaybackOPCtrl* op = control();
    // Without a control nothing is hooked and the window is not marked registered, yet the result
    // is true.
    if (!op)
        return true;
    CVideoDisplayWndManager* d = op->GetDisplayWndManager();
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::Instance();
    if (d)
        d->AddObserver(this);
    streams->AddObserver(this);
    if (PlaybackTimeSlider* time = slider())
        time->AddObserver(this);
    auto* page = dynamic_cast<PlaybackViewTopWnd*>(GetViewWndElement(ELEMENT_PAGE));
    // The page's video display observes the same display manager and stream controller as this
    // window, so UnRegisterNotify has to remove both observers from both sources.
    if (PlaybackVideo* ui = page ? page->GetVideoDisplay() : nullptr) {
        if (d)
            d->AddObserver(ui);
        streams->AddObserver(ui);
    }
    // Marked only after the last hook is in place.
    setRegistered(true);
    return true;
}

void CPlaybackViewWnd::UnRegisterNotify()
{
    // Cleared before the control is looked up, so the mark goes even when there is no control to
    // unhook from.
    setRegistered(false);
    CCompatiblePlaybackOPCtrl* op = control();
    if (!op)
        return;
    CVideoDisplayWndManager* d = op->GetDisplayWndManager();
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::Instance();
    if (d)
        d->DeleteObserver(this);
    streams->DeleteObserver(this);
    if (PlaybackTimeSlider* time = slider())
        time->DeleteObserver(this);
    auto* page = dynamic_cast<PlaybackViewTopWnd*>(GetViewWndElement(ELEMENT_PAGE));
    if (PlaybackVideo* ui = page ? page->GetVideoDisplay() : nullptr) {
        if (d)
            d->DeleteObserver(ui);
        streams->DeleteObserver(ui);
    }
}

// Reads a single cell through an iterator started at it. On false, the caller's window is left
// unchanged.
bool CPlaybackViewWnd::windowOf(int cell, Window& window) const
{
    CCompatiblePlaybackOPCtrl* op = control();
    if (!op)
        return false;
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op, cell);
    if (!it.HasNext())
        return false;
    it.GetNext();
    window = playbackWindow(it);
    return true;
}

QList<CPlaybackViewWndBase::Window> CPlaybackViewWnd::windows() const
{
    QList<Window> all;
    if (CCompatiblePlaybackOPCtrl* op = control()) {
        for (CCompatiblePlaybackOPCtrl::CPlaybackIterator it(op); it.HasNext();) {
            // GetNext has to come before the snapshot, since the iterator's getters read the entry
            // it has moved to.
            it.GetNext();
            all.append(playbackWindow(it));
        }
    }
    return all;
}

// These forward without a null test, so hasControl() must hold before they are called.
bool CPlaybackViewWnd::isSuccessOpenEvent(int cell) const { return control()->IsSuccessOpenEvent(cell); }
bool CPlaybackViewWnd::isSuccessOpenInStream(int cell) const { return control()->IsSuccessOpenInStream(cell); }
bool CPlaybackViewWnd::isStreamNormalEnd(int cell) const { return control()->IsStreamNormalEnd(cell); }
bool CPlaybackViewWnd::isSynWait(int cell) const { return control()->IsSynWait(cell); }
int CPlaybackViewWnd::synSpeed() const { return control()->GetSynSpeed(); }

// This and the setters after it do nothing while no video widget is stored under its element ID.
void CPlaybackViewWnd::updateButtonState(unsigned int count)
{
    if (PlaybackVideo* ui = video())
        ui->UpdateButtonState(count);
}

void CPlaybackViewWnd::setPlayControl(bool play, bool pause, bool stop, bool frame)
{
    if (PlaybackVideo* ui = video())
        ui->UpdatePlayControlBtnState(play, pause, stop, frame);
}

void CPlaybackViewWnd::setSpeedSlider(bool enabled, int value)
{
    if (PlaybackVideo* ui = video())
        ui->UpdatePlaySpeedSliderState(enabled, value);
}

void CPlaybackViewWnd::setBackup(bool backup, bool capture, bool clip)
{
    if (PlaybackVideo* ui = video())
        ui->UpdateBackUpBtnState(backup, capture, clip);
}

void CPlaybackViewWnd::seekWindow(int cell, const Window& window, unsigned long long start, unsigned long long end)
{
    CCompatiblePlaybackOPCtrl* op = control();
    // Without synchronous play only this window moves: its stream is opened again for start to end
    // with its own channel and event mask, and only if it has an image.
    if (!op->IsSynPlay()) {
        if (window.image)
            op->OpenRepeatStream(window.channelID, start, end, cell, window.eventMask);
    } else {
        // In synchronous play the common time moves to start; the end and the window's own data
        // are not used.
        op->ChangeSynPlayTime(start);
    }
    // The cell becomes the selected one in either case, even when no stream was opened.
    if (CVideoDisplayWndManager* d = display())
        d->SetCurSel(cell);
}

void CPlaybackViewWnd::playNormalSpeed(const Window& window)
{
    control()->PlayToSpecialSpeed(window.index, 1);
}

// The record travels as one packed word in the signal's second argument, and is not touched here
// after the emit.
void CPlaybackViewWnd::requestResult(unsigned int code, PlaybackRequestResult* result)
{
    emit sig_ProcessRequestResult(code, RequestResultWord::Pack(result));
}

void CPlaybackViewWnd::frameTime(int cell, PlaybackFrameTime* record)
{
    emit sig_UpdateTimeByFrame(cell, FrameTimeWord::Pack(record));
}

// The button rule applies to the selected window, so a search result for another cell changes no
// button.
void CPlaybackViewWnd::eventsDrawn(int cell)
{
    CVideoDisplayWndManager* d = display();
    if (d && d->GetCurSel() == cell)
        applyButtonRule(cell);
}

void CPlaybackViewWnd::noRecordData(const ViewEvent& e)
{
    emit sig_StringMsg(noRecordText());
    const auto cell = static_cast<unsigned int>(e.words[2]);
    // The message goes out for each such event, the cell signal only for a single cell with word 4
    // set. Cell 3 with word 4 equal to 1 sends both; 0xFFFFFFFF sends the message alone.
    if (cell != kAllCells && e.words[4] != 0)
        emit sig_NoSearchEventData(static_cast<int>(cell));
}

void CPlaybackViewWnd::deviceEventDataReach(unsigned int stream, unsigned int channel)
{
    emit sig_NotifyDeviceEventDataReach(stream, channel);
}

bool CPlaybackViewWnd::ownsSearch(int cell, unsigned int search) const
{
    CCompatiblePlaybackOPCtrl* op = control();
    // The tests run left to right, so a negative cell never reaches GetEventIDByIndex. Search 0 is
    // refused first, so it cannot match a window that reports ID 0.
    return op && cell >= 0 && search != 0 && op->GetEventIDByIndex(cell) == search;
}

// ---- device-synchronous playback

CDevSynPlaybackViewWnd::CDevSynPlaybackViewWnd(unsigned int viewID)
    : CPlaybackViewWndBase(viewID)
{
}

// Leaves the observables before this class's overrides go out of reach, as in CPlaybackViewWnd.
CDevSynPlaybackViewWnd::~CDevSynPlaybackViewWnd()
{
    setRegistered(false);
    LeaveAllObservables();
}

CDevSynPlaybackOPCtrl* CDevSynPlaybackViewWnd::control() const
{
    return dynamic_cast<CDevSynPlaybackOPCtrl*>(controlOf(m_viewID));
}

DevSynPBVideoDisplay* CDevSynPlaybackViewWnd::video() const
{
    return dynamic_cast<DevSynPBVideoDisplay*>(GetViewWndElement(ELEMENT_VIDEO));
}

PlaybackTimeSlider* CDevSynPlaybackViewWnd::slider() const
{
    return dynamic_cast<PlaybackTimeSlider*>(GetViewWndElement(ELEMENT_TIME_SLIDER));
}

CVideoDisplayWndManager* CDevSynPlaybackViewWnd::display() const
{
    CDevSynPlaybackOPCtrl* op = control();
    return op ? op->GetDisplayWndManager() : nullptr;
}

bool CDevSynPlaybackViewWnd::RegisterNotify()
{
    CDevSynPlaybackOPCtrl* op = control();
    if (!op)
        return true;
    if (CVideoDisplayWndManager* d = op->GetDisplayWndManager())
        d->AddObserver(this);
    CAppDevSynPlaybackStreamCtrl::Instance()->AddObserver(this);
    if (PlaybackTimeSlider* time = slider())
        time->AddObserver(this);
    // The control takes this window in two ways, as an observer and as its attached observer, and
    // UnRegisterNotify has to undo both.
    op->AddObserver(this);
    op->AttachObserver(this);
    setRegistered(true);
    return true;
}

void CDevSynPlaybackViewWnd::UnRegisterNotify()
{
    setRegistered(false);
    CDevSynPlaybackOPCtrl* op = control();
    if (!op)
        return;
    if (CVideoDisplayWndManager* d = op->GetDisplayWndManager())
        d->DeleteObserver(this);
    CAppDevSynPlaybackStreamCtrl::Instance()->DeleteObserver(this);
    if (PlaybackTimeSlider* time = slider())
        time->DeleteObserver(this);
    op->DeleteObserver(this);
    // Takes no argument, unlike the DeleteObserver calls: it detaches whatever observer the
    // control holds.
    op->DetachObserver();
}

// On false the caller's window is left unchanged, whether the control or the cell's entry is
// absent.
bool CDevSynPlaybackViewWnd::windowOf(int cell, Window& window) const
{
    CDevSynPlaybackOPCtrl* op = control();
    if (!op)
        return false;
    CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator it(op, cell);
    if (!it.HasNext())
        return false;
    it.GetNext();
    window = devSynWindow(it);
    return true;
}

QList<CPlaybackViewWndBase::Window> CDevSynPlaybackViewWnd::windows() const
{
    QList<Window> all;
    if (CDevSynPlaybackOPCtrl* op = control()) {
        for (CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator it(op); it.HasNext();) {
            it.GetNext();
            all.append(devSynWindow(it));
        }
    }
    return all;
}

// As in the other window, these need a control and do not test for one.
bool CDevSynPlaybackViewWnd::isSuccessOpenEvent(int cell) const { return control()->IsSuccessOpenEvent(cell); }
bool CDevSynPlaybackViewWnd::isSuccessOpenInStream(int cell) const { return control()->IsSuccessOpenInStream(cell); }
bool CDevSynPlaybackViewWnd::isStreamNormalEnd(int cell) const { return control()->IsStreamNormalEnd(cell); }
bool CDevSynPlaybackViewWnd::isSynWait(int cell) const { return control()->IsSynWait(cell); }
int CDevSynPlaybackViewWnd::synSpeed() const { return control()->GetSynSpeed(); }

void CDevSynPlaybackViewWnd::updateButtonState(unsigned int count)
{
    if (DevSynPBVideoDisplay* ui = video())
        ui->UpdateButtonState(count);
}

void CDevSynPlaybackViewWnd::setPlayControl(bool play, bool pause, bool stop, bool frame)
{
    if (DevSynPBVideoDisplay* ui = video())
        ui->UpdatePlayControlBtnState(play, pause, stop, frame);
}

void CDevSynPlaybackViewWnd::setSpeedSlider(bool enabled, int value)
{
    if (DevSynPBVideoDisplay* ui = video())
        ui->UpdatePlaySpeedSliderState(enabled, value);
}

// Always moves the common time, with no branch for separate play, so the window and the end time
// stay unused.
void CDevSynPlaybackViewWnd::seekWindow(int cell, const Window&, unsigned long long start, unsigned long long)
{
    control()->ChangeSynPlayTime(start);
    if (CVideoDisplayWndManager* d = display())
        d->SetCurSel(cell);
}

void CDevSynPlaybackViewWnd::playNormalSpeed(const Window& window)
{
    // Speed 1 is requested by port and stream here, not by window index, so a window without a
    // port is skipped.
    if (window.hasPort)
        control()->PlayToSpecialSpeed(window.port, window.streamID, 1);
}

void CDevSynPlaybackViewWnd::requestResult(unsigned int code, PlaybackRequestResult* result)
{
    // Uses PackPtr because this class's signal takes a pointer argument where CPlaybackViewWnd's
    // takes an integer word.
    emit sig_RequestResult(code, RequestResultWord::PackPtr(result));
}

void CDevSynPlaybackViewWnd::frameTime(int cell, PlaybackFrameTime* record)
{
    emit sig_UpdateTimeByFrame(cell, FrameTimeWord::PackPtr(record));
}

void CDevSynPlaybackViewWnd::streamClosed(int cell)
{
    emit sig_ThreadUpdateUI(0x306, cell);
}

// Does not apply the button rule or compare the selection here; the receiver of code 0x312 gets
// the cell and decides.
void CDevSynPlaybackViewWnd::eventsDrawn(int cell)
{
    emit sig_ThreadUpdateUI(0x312, cell);
}

void CDevSynPlaybackViewWnd::noRecordData(const ViewEvent& e)
{
    emit sig_StringMsg(noRecordText());
    const auto cell = static_cast<unsigned int>(e.words[2]);
    // Word 4 plays no part here, unlike in CPlaybackViewWnd: cell 2 sends the message, then
    // sig_NoSearchEventData(2), then kNoEventsShown with 2.
    if (cell != kAllCells) {
        emit sig_NoSearchEventData(static_cast<int>(cell));
        emit sig_ThreadUpdateUI(kNoEventsShown, static_cast<int>(cell));
    }
}

void CDevSynPlaybackViewWnd::deviceEventDataReach(unsigned int stream, unsigned int channel)
{
    emit sig_NotifyDeviceEventDataReach(stream, channel);
}

bool CDevSynPlaybackViewWnd::ownsSearch(int cell, unsigned int search) const
{
    CDevSynPlaybackOPCtrl* op = control();
    // Accepts only a nonzero search that the control currently records for this cell; the range
    // test guards the lookup.
    return op && cell >= 0 && search != 0 && op->GetEventIDByIndex(cell) == search;
}
