// What the playback and the synchronous-playback view windows share: the events of the display
// window manager, the stream control and the time slider, the seek, the play-button rule and the
// frame times.
#pragma once

#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/views/PlaybackRecords.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "layer3_abstract/Observer.h"

#include <QList>

#include <atomic>

struct CDecodeFrameData;
class CVideoDisplayWndManager;

class CPlaybackViewWndBase : public CViewUIManagerBase, public CSyncObserver<CDecodeFrameData*>
{
public:
    // A view event as handled: the words, and the searched day and event list of 0x312 copied
    // while their pointers were valid.
    struct ViewEvent
    {
        unsigned long long words[6] = {0, 0, 0, 0, 0, 0};
        bool hasDay = false;
        long long day = 0;
        bool hasEvents = false;
        QList<MV_INTERACTION_DEF::_event_info> events;
    };

    // One window of the control, as the iterators give it.
    struct Window
    {
        int index = -1;
        bool attached = false;
        bool image = false;
        bool hasPort = false;
        int port = 0;
        unsigned int channelID = 0;
        unsigned int eventMask = 0;
        unsigned int streamID = 0;
    };

    explicit CPlaybackViewWndBase(unsigned int viewID);
    ~CPlaybackViewWndBase() override;

    // Off the GUI thread the event is copied and handled later on the GUI thread, in order.
    void Update(MV_INTERACTION_DEF::event_notify_param param,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // A player's thread, under the player's observer lock.
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;

    // Seconds since 1970 of a time in 100-nanosecond units since 1601.
    static long long FrameTimeToSeconds(unsigned long long time);

    bool IsRegistered() const { return m_registered.load(); }

protected:
    void setRegistered(bool registered) { m_registered.store(registered); }
    void handle(const ViewEvent& e);

    // The parts of this view; null when missing.
    virtual PlaybackTimeSlider* slider() const = 0;
    virtual CVideoDisplayWndManager* display() const = 0;
    virtual bool hasControl() const = 0;
    // The control's window of the cell, false when there is none.
    virtual bool windowOf(int cell, Window& window) const = 0;
    virtual QList<Window> windows() const = 0;
    virtual bool isSuccessOpenEvent(int cell) const = 0;
    virtual bool isSuccessOpenInStream(int cell) const = 0;
    virtual bool isStreamNormalEnd(int cell) const = 0;
    virtual bool isSynWait(int cell) const = 0;
    virtual int synSpeed() const = 0;

    // The video display UI.
    virtual void updateButtonState(unsigned int count) = 0;
    virtual void setPlayControl(bool play, bool pause, bool stop, bool frame) = 0;
    virtual void setSpeedSlider(bool enabled, int value) = 0;
    // The synchronous window has no backup buttons and takes the speed slider in their place
    // where the stream did not open.
    virtual void setBackup(bool backup, bool capture, bool clip) = 0;
    virtual void setFailedOpen() = 0;

    // Step 5 of the seek for an attached window, and the speed reset of a window with a picture.
    virtual void seekWindow(int cell, const Window& window, unsigned long long start, unsigned long long end) = 0;
    virtual void playNormalSpeed(const Window& window) = 0;

    // The events whose handling differs.
    virtual void requestResult(unsigned int code, PlaybackRequestResult* result) = 0;
    // On the window's thread; the record lives for the call.
    virtual void frameTime(int cell, PlaybackFrameTime* record) = 0;
    virtual void streamClosed(int cell) = 0;
    virtual void eventsDrawn(int cell) = 0;
    virtual void noRecordData(const ViewEvent& e) = 0;
    virtual void deviceEventDataReach(unsigned int stream, unsigned int channel) = 0;
    // Whether a search event of the process-wide stream control (its search stream `search`, its
    // window `cell`) is this view's: by default every one is.
    virtual bool ownsSearch(int, unsigned int) const { return true; }
    // The pane's controls by the rules for a selected window.
    void applyButtonRule(int cell);

private:
    void seek(int cell, unsigned int second);
    void drawEvents(const ViewEvent& e);

    std::atomic<bool> m_registered{false};
};
