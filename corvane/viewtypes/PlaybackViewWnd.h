// View windows of the playback and the device-synchronous playback views.
#pragma once

#include "corvane/viewtypes/PlaybackViewWndBase.h"

#include <QString>

// Forward declarations are enough for the pointers below; the dynamic_casts in the .cpp need the
// complete classes, which it includes.
class CCompatiblePlaybackOPCtrl;
class CDevSynPlaybackOPCtrl;
class DevSynPBVideoDisplay;
class PlaybackVideo;

// Window of the playback view, whose display windows may play separately or in synchrony. The base
// calls the protected overrides; they reach the control and the widgets anew each time, so a
// missing widget just drops the update.
class CPlaybackViewWnd : public CPlaybackViewWndBase
{
    Q_OBJECT
public:
    // Keys of the view's element map. ELEMENT_PAGE has to hold a PlaybackViewTopWnd and
    // ELEMENT_VIDEO a PlaybackVideo, otherwise the casts give null and their updates are skipped.
    enum : unsigned int {
        ELEMENT_TOP = 0x2001,
        ELEMENT_PAGE = 0x2002,
        ELEMENT_CONTROL_BAR = 0x2003,
        ELEMENT_VIDEO = 0x2004,
        ELEMENT_TIME_SLIDER = 0x2005,
        ELEMENT_DISPLAY = 0x2006,
    };

    explicit CPlaybackViewWnd(unsigned int viewID);
    ~CPlaybackViewWnd() override;
    bool RegisterNotify() override;
    void UnRegisterNotify() override;

signals:
    void sig_NoSearchEventData(int regionCellIndex);
    // Carries a newly allocated string that the sender does not delete.
    void sig_StringMsg(QString* msg);
    // The second argument is a packed PlaybackRequestResult, not a plain number, so a receiver
    // must unpack it with the matching RequestResultWord form.
    void sig_ProcessRequestResult(tuint32 code, tuint_ptr msgData);
    void sig_UpdateTimeByFrame(int index, tuint_ptr msgData);
    void sig_NotifyDeviceEventDataReach(tuint32 stream, tuint32 channel);

protected:
    PlaybackTimeSlider* slider() const override;
    CVideoDisplayWndManager* display() const override;
    // The guard for the stream queries, synSpeed, seekWindow and playNormalSpeed, which use the
    // control without testing it.
    bool hasControl() const override { return control() != nullptr; }
    bool windowOf(int cell, Window& window) const override;
    QList<Window> windows() const override;
    bool isSuccessOpenEvent(int cell) const override;
    bool isSuccessOpenInStream(int cell) const override;
    bool isStreamNormalEnd(int cell) const override;
    bool isSynWait(int cell) const override;
    int synSpeed() const override;
    void updateButtonState(unsigned int count) override;
    void setPlayControl(bool play, bool pause, bool stop, bool frame) override;
    void setSpeedSlider(bool enabled, int value) override;
    void setBackup(bool backup, bool capture, bool clip) override;
    // A failed open switches off the backup, capture and clip buttons; the speed slider is left
    // alone.
    void setFailedOpen() override { setBackup(false, false, false); }
    void seekWindow(int cell, const Window& window, unsigned long long start, unsigned long long end) override;
    void playNormalSpeed(const Window& window) override;
    void requestResult(unsigned int code, PlaybackRequestResult* result) override;
    void frameTime(int cell, PlaybackFrameTime* record) override;
    // A closed stream needs no signal here, whereas the device-synchronous window sends one.
    void streamClosed(int) override {}
    // The search result of the selected window is in: its controls follow it.
    void eventsDrawn(int cell) override;
    void noRecordData(const ViewEvent& e) override;
    void deviceEventDataReach(unsigned int stream, unsigned int channel) override;
    // Only the searches of this view's own windows: window -1 is never one.
    bool ownsSearch(int cell, unsigned int search) const override;

private:
    // Looked up on each call, so do not keep the result across calls that may change the view.
    CCompatiblePlaybackOPCtrl* control() const;
    PlaybackVideo* video() const;
};

// Window of the device-synchronous playback view. It always seeks all windows by the common time
// and addresses streams by port and stream ID, and it reports closed streams and drawn events
// through sig_ThreadUpdateUI.
class CDevSynPlaybackViewWnd : public CPlaybackViewWndBase
{
    Q_OBJECT
public:
    // A separate range from the playback view's IDs; only the video and time slider entries are
    // read by this class's own lookups.
    enum : unsigned int {
        ELEMENT_TOP = 0xE001,
        ELEMENT_PAGE = 0xE002,
        ELEMENT_RESOURCE = 0xE003,
        ELEMENT_VIDEO = 0xE004,
        ELEMENT_TIME_SLIDER = 0xE005,
        ELEMENT_DISPLAY = 0xE006,
    };

    explicit CDevSynPlaybackViewWnd(unsigned int viewID);
    ~CDevSynPlaybackViewWnd() override;
    bool RegisterNotify() override;
    void UnRegisterNotify() override;

signals:
    void sig_NoSearchEventData(int);
    void sig_StringMsg(QString*);
    // The packed record goes as a pointer here, so a slot written for CPlaybackViewWnd's integer
    // word does not fit.
    void sig_RequestResult(tuint32, tint_ptr*);
    void sig_UpdateTimeByFrame(int, tint_ptr*);
    void sig_NotifyDeviceEventDataReach(tuint32, tuint32);
    // One signal for several updates, told apart by code: 0x306 for a closed stream, 0x312 for
    // drawn events and 0x2000001E for a cell without records; index is the cell.
    void sig_ThreadUpdateUI(tuint32 code, int index);

protected:
    PlaybackTimeSlider* slider() const override;
    CVideoDisplayWndManager* display() const override;
    bool hasControl() const override { return control() != nullptr; }
    bool windowOf(int cell, Window& window) const override;
    QList<Window> windows() const override;
    bool isSuccessOpenEvent(int cell) const override;
    bool isSuccessOpenInStream(int cell) const override;
    bool isStreamNormalEnd(int cell) const override;
    bool isSynWait(int cell) const override;
    int synSpeed() const override;
    void updateButtonState(unsigned int count) override;
    void setPlayControl(bool play, bool pause, bool stop, bool frame) override;
    void setSpeedSlider(bool enabled, int value) override;
    // Empty, so backup updates from the base have no effect in this view.
    void setBackup(bool, bool, bool) override {}
    // With the backup buttons not driven here, a failed open disables the speed slider and puts it
    // back to 1.
    void setFailedOpen() override { setSpeedSlider(false, 1); }
    void seekWindow(int cell, const Window& window, unsigned long long start, unsigned long long end) override;
    void playNormalSpeed(const Window& window) override;
    void requestResult(unsigned int code, PlaybackRequestResult* result) override;
    void frameTime(int cell, PlaybackFrameTime* record) override;
    void streamClosed(int cell) override;
    void eventsDrawn(int cell) override;
    void noRecordData(const ViewEvent& e) override;
    void deviceEventDataReach(unsigned int stream, unsigned int channel) override;
    // Only the searches of this view's own windows: another view's searches touch no row here.
    bool ownsSearch(int cell, unsigned int search) const override;

private:
    // Null unless the view's control is of the device-synchronous class, which is what
    // hasControl() tests.
    CDevSynPlaybackOPCtrl* control() const;
    DevSynPBVideoDisplay* video() const;
};
