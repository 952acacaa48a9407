/*
 * Turns display-manager events and decoded video frames into calls on the time slider, the play
 * controls and the hooks that a derived view supplies. Both inputs enter through an Update
 * overload, possibly on a foreign thread, and are copied to plain values before they reach this
 * window's thread. There handle picks the action by the code in word 0. A search result has to
 * pass drawEvents before seek can work on that cell, because seek reads the date and events stored
 * in the slider.
 */
#include "corvane/viewtypes/PlaybackViewWndBase.h"

#include "corvane/display/DecodeFrameData.h"
#include "corvane/playback/PlaybackDayTime.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "lexora/Lexora.h"
#include "layer3_abstract/HandOff.h"

#include <QDateTime>
#include <QMetaObject>
#include <QMetaType>
#include <QThread>
#include <QTime>

namespace {

const int kPlaying = 518;
const int kPaused = 519;

} // namespace

CPlaybackViewWndBase::CPlaybackViewWndBase(unsigned int viewID)
    : CViewUIManagerBase(viewID)
{
    // The signals to the pages are queued.
    qRegisterMetaType<tuint32>("tuint32");
    qRegisterMetaType<tuint_ptr>("tuint_ptr");
    // A queued pointer argument is copied as an address, so what it points to must still exist
    // when the slot runs.
    qRegisterMetaType<tint_ptr*>("tint_ptr*");
    qRegisterMetaType<QString*>("QString*");
}

CPlaybackViewWndBase::~CPlaybackViewWndBase()
{
    // Waits for a frame being delivered, before any member goes.
    setRegistered(false);
    LeaveAllObservables();
}

// Whole seconds are cut first and the 1601-to-1970 offset is then subtracted as a signed number,
// so times before 1970 come out negative. For example, 116444736000000000 gives 11644473600 -
// 11644473600 = 0.
long long CPlaybackViewWndBase::FrameTimeToSeconds(unsigned long long time)
{
    return static_cast<long long>(time / 10000000ull) - 11644473600ll;
}

void CPlaybackViewWndBase::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source)
{
    if (!frame || frame->m_frameKind != CDecodeFrameData::KIND_VIDEO || !IsRegistered())
        return;
    // The cast gives null for a null source as well as for one that is not a CSinglePlay, and such
    // frames are dropped.
    auto* player = dynamic_cast<CSinglePlay*>(source);
    if (!player)
        return;
    // The player's item data serves as its cell number; a negative value means the frame belongs
    // to no cell.
    const int cell = static_cast<int>(player->GetItemData());
    if (cell < 0)
        return;
    PlaybackFrameTime record;
    record.streamID = player->GetVideoStreamID();
    record.seconds = FrameTimeToSeconds(frame->m_frameTime);
    // The record travels by value to this window's thread and is handed to the page there for
    // the call only: a window or page that goes first leaves nothing behind.
    QMetaObject::invokeMethod(this, [this, cell, record]() mutable { frameTime(cell, &record); }, Qt::QueuedConnection);
}

void CPlaybackViewWndBase::Update(MV_INTERACTION_DEF::event_notify_param param,
                                  CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    ViewEvent e;
    for (int i = 0; i < 6; ++i)
        e.words[i] = param.words[i];
    // The day and the list are reached through pointers inside param, so they are copied here,
    // before any hand-off to the other thread.
    if (static_cast<unsigned int>(e.words[0]) == 0x312) {
        if (const unsigned long long* day = PLAYBACK_EVENT::DayStartOf(param)) {
            e.hasDay = true;
            e.day = static_cast<long long>(*day);
        }
        if (const PLAYBACK_EVENT::DayRecordingList* list = PLAYBACK_EVENT::DayRecordingsOf(param)) {
            e.hasEvents = true;
            for (const MV_INTERACTION_DEF::_event_info& info : *list)
                e.events.append(info);
        }
    }
    // On the window's own thread the event is handled at once, ahead of events from other threads
    // that still wait in the queue.
    if (QThread::currentThread() == thread()) {
        handle(e);
        return;
    }
    QMetaObject::invokeMethod(this, HandOff::Queue([this, e]() { handle(e); }), Qt::QueuedConnection);
}

void CPlaybackViewWndBase::handle(const ViewEvent& e)
{
    PlaybackTimeSlider* time = slider();
    const auto w = [&e](int i) { return e.words[i]; };
    // Keeps the low 32 bits of a word, so 0x100000005 reads as 5. The position of the cell in the
    // words depends on the event code.
    const auto low = [&e](int i) { return static_cast<unsigned int>(e.words[i]); };
    switch (low(0)) {
    case 0x101:
        if (time)
            time->resetByCount(static_cast<int>(w(3)), false);
        updateButtonState(low(3));
        break;
    case 0x102:
    case 0x103:
        updateButtonState(low(3));
        break;
    case 0x104: {
        // The buttons follow the selection even in a view without a slider, and the visible time
        // moves only when the cell has events to show.
        const int cell = static_cast<int>(w(3));
        if (time) {
            time->SelectChannel(cell);
            time->AdjustChannelVisible(cell);
            if (time->hasChannelEvent(cell))
                time->AdjustPosTimeVisible(time->GetChannelCurTime(cell));
        }
        applyButtonRule(cell);
        break;
    }
    case 0x105: {
        Window window;
        if (windowOf(static_cast<int>(w(2)), window) && window.hasPort)
            CPlayerManager::Instance()->ResizeDisplayWndArea(window.port, static_cast<int>(w(3)), static_cast<int>(w(4)));
        break;
    }
    case 0x304:
    case 0x305: {
        // The result takes words 2 to 5 as values 0 to 3. Nothing here deletes it, so
        // requestResult has to see to its lifetime.
        auto* result = new PlaybackRequestResult;
        for (int i = 0; i < 4; ++i)
            result->values[i] = low(2 + i);
        requestResult(low(0), result);
        break;
    }
    case 0x306:
        streamClosed(static_cast<int>(w(2)));
        break;
    case 0x309: {
        const int cell = static_cast<int>(w(3));
        // The search stream control is process-wide, so a view must first check that the event is
        // its own or it would clear another view's cell.
        if (!ownsSearch(cell, low(2)))
            break;
        if (time) {
            time->clearChannelEvent(cell);
            time->slot_HandSetPlayPos(0, cell);
        }
        break;
    }
    case 0x312:
        if (ownsSearch(static_cast<int>(w(2)), low(1)))
            drawEvents(e);
        break;
    case 0x313:
        if (!ownsSearch(static_cast<int>(w(2)), low(1)))
            break;
        if (time)
            time->clearChannelEvent();
        noRecordData(e);
        break;
    case 0x314:
        deviceEventDataReach(low(2), low(3));
        break;
    case 0xB01:
        if (CVideoDisplayWndManager* d = display())
            d->SetCurSel(static_cast<int>(w(3)));
        break;
    case 0xB02:
        seek(static_cast<int>(w(3)), low(2));
        break;
    default:
        break;
    }
}

void CPlaybackViewWndBase::drawEvents(const ViewEvent& e)
{
    const int cell = static_cast<int>(e.words[2]);
    // A day of 0 counts as no day. An empty list that is present passes, and so still replaces the
    // cell's old events.
    if (cell < 0 || !e.hasDay || e.day == 0 || !e.hasEvents)
        return;
    if (PlaybackTimeSlider* time = slider()) {
        // The date is the local one of the day's start. Date and events are set before the first
        // event time is read back from the slider.
        time->SetEventDate(cell, QDateTime::fromSecsSinceEpoch(e.day).date());
        time->resetChannelEvent(cell, e.events);
        time->UpdateCurrentTimeByFrame(cell, time->GetChannelEventFirstTime(cell));
        time->AdjustChannelVisible(cell);
        time->AdjustPosTimeVisible(time->GetChannelCurTime(cell));
    }
    eventsDrawn(cell);
}

void CPlaybackViewWndBase::seek(int cell, unsigned int second)
{
    PlaybackTimeSlider* time = slider();
    if (!time || !time->hasChannelEvent(cell))
        return;
    const unsigned int first = time->GetChannelEventFirstTime(cell);
    const unsigned int last = time->GetChannelEventLastTime(cell);
    const QDate day = time->GetEventDate(cell);
    // The end is exclusive: with events from 3600 to 7200, second 5000 is kept, while 7200 and 100
    // both fall back to 3600.
    const unsigned int t = (first <= second && second < last) ? second : first;
    const unsigned long long start = PlaybackDayTime::ToEpoch(day, static_cast<int>(t));
    // The range runs to the last second of the day, 23 * 3600 + 59 * 60 + 59 = 86399, not to the
    // last event.
    const unsigned long long end = PlaybackDayTime::ToEpoch(day, 86399);
    Window window;
    if (windowOf(cell, window) && window.attached)
        seekWindow(cell, window, start, end);
    for (const Window& each : windows())
        if (each.image)
            playNormalSpeed(each);
    time->UpdateCurrentTimeByFrame(cell, t);
    time->AdjustPosTimeVisible(t);
}

// Works down from the worst case: no window, event not opened, attached without a picture, stream
// not opened, stream ended, then the player state. A failed event open does not return, so with a
// picture the later tests can still set the controls again. A player state other than the two
// constants leaves them as they were.
void CPlaybackViewWndBase::applyButtonRule(int cell)
{
    if (!hasControl())
        return;
    Window window;
    if (!windowOf(cell, window)) {
        setPlayControl(false, false, false, false);
        setBackup(false, false, false);
        setSpeedSlider(false, 1);
        return;
    }
    if (!isSuccessOpenEvent(cell)) {
        setPlayControl(false, false, true, false);
        setFailedOpen();
    } else if (window.attached && !window.image) {
        setPlayControl(true, false, true, false);
        setSpeedSlider(false, 1);
        setBackup(true, true, false);
        return;
    }
    if (!window.image)
        return;
    if (!isSuccessOpenInStream(cell)) {
        setPlayControl(false, false, true, false);
        setFailedOpen();
    } else if (isStreamNormalEnd(cell)) {
        setPlayControl(false, false, true, false);
        setSpeedSlider(false, 1);
        setBackup(true, true, false);
    } else if (window.hasPort) {
        CPlayerManager* players = CPlayerManager::Instance();
        const int state = players->GetPlayState(window.port);
        if (state == kPlaying) {
            setPlayControl(false, true, true, false);
            setSpeedSlider(true, players->GetPlayRate(window.port));
            setBackup(true, true, false);
        } else if (state == kPaused) {
            // A synchronous window that waits for the others is paused too, but the user may just
            // stop it; a plain pause also offers play and single frame.
            if (isSynWait(cell)) {
                setPlayControl(false, false, true, false);
                setSpeedSlider(false, synSpeed());
            } else {
                setPlayControl(true, false, true, true);
                setSpeedSlider(false, 1);
            }
            setBackup(true, true, false);
        }
    }
}
