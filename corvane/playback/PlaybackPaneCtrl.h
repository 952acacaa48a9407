// What the playback pane asks of the controller of its view: the display of the windows, their
// streams and players walked one by one, sound, zoom and closing. Both playback controllers derive
// from it; it keeps the display, the sound window and the window lock they share.
#pragma once

#include "corvane/views/ViewAbstractFactory.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"

#include <memory>

class CVideoDisplayWndManager;
class QWidget;
struct CDecodeFrameData;

class CPlaybackPaneCtrl : public CViewOPCtrlBase
{
public:
    // Walks the windows of the view, or of one window; used and dropped within one GUI-thread call.
    class CPaneIterator
    {
    public:
        virtual ~CPaneIterator() = default;
        virtual bool HasNext() const = 0;
        virtual int GetNext() = 0;
        virtual int GetIndex() const = 0;
        virtual bool IsAudioOpend() const = 0;
        // A search is filed for the window.
        bool IsAttached() const;
        // The window has a play stream and a player.
        bool IsHasImage() const;
        bool GetChannelID(unsigned int& channelID) const;
        bool GetStreamID(unsigned int& streamID) const;
        bool GetPortID(int& port) const;

    protected:
        // What the walk stands on, read from its record at the moment.
        struct Entry
        {
            int port = 0;
            unsigned int stream = 0;
            unsigned int channel = 0;
            unsigned int search = 0;
        };
        // Fills the entry from the current record; without one only the port may be set, to the
        // controller's own "no player".
        virtual void Read(Entry& entry) const = 0;
    };

    explicit CPlaybackPaneCtrl(unsigned int viewID);
    ~CPlaybackPaneCtrl() override;
    CPlaybackPaneCtrl(const CPlaybackPaneCtrl&) = delete;
    CPlaybackPaneCtrl& operator=(const CPlaybackPaneCtrl&) = delete;

    bool SaveInfo() override;
    bool Resume() override;
    bool Suspend() override;
    virtual bool Activate(signed char active);

    CVideoDisplayWndManager* GetDisplayWndManager() const { return m_display; }
    int GetAudioWindow() const { return m_audioWindow; }

    // Every window, or the one window `cell`.
    virtual std::unique_ptr<CPaneIterator> Windows() = 0;
    virtual std::unique_ptr<CPaneIterator> Windows(int cell) = 0;

    // The display in `cells` windows, as the layout buttons ask.
    virtual void DivideCells(int cells) = 0;
    virtual void CloseCurStream() = 0;
    virtual bool CloseStream(int window) = 0;
    virtual void CloseAllStream() = 0;
    virtual void CloseStreamsByChannelNode(unsigned int channel) = 0;
    virtual bool IsAudioOpened(int window) = 0;
    virtual bool OpenAudio(int window) = 0;
    virtual void CloseAudio(int window) = 0;
    virtual void CloseCurAudio() = 0;

    virtual bool RefreshPlay(int window) = 0;
    virtual bool ZoomOut(int window) = 0;
    virtual bool ZoomReset(int window) = 0;
    virtual bool ZoomMove(int window, int dx, int dy) = 0;
    virtual bool IsZoomOut(int window) = 0;

    virtual unsigned int GetStreamIDByIndex(int window) = 0;
    virtual unsigned int GetChannelIDByIndex(int window) = 0;
    virtual bool IsExistPlayPort(int port) = 0;
    virtual bool IsSuccessOpenInStream(int window) const = 0;
    virtual bool IsStreamNormalEnd(int window) const = 0;
    virtual bool IsSynWait(int window) const = 0;
    virtual int GetSynSpeed() const = 0;
    virtual void UpdateSynPlaybackInfo(int window, unsigned long long frameTime) = 0;
    virtual void CheckSynPlayback() = 0;
    // Watches the window's frames anew; the window's stream ID, 0 without a player.
    virtual unsigned int WatchFrames(int window, CSyncObserver<CDecodeFrameData*>* observer) = 0;

protected:
    // The view's area `id` for the display; null when the view has none.
    static QWidget* DisplayArea(CViewElement* element, unsigned int id);
    // The display in `area` with `cells` windows on the dark ground of the pane.
    void InitialCells(QWidget* area, int cells);

    CVideoDisplayWndManager* m_display;
    int m_audioWindow = -1;
    mutable CLock m_windowLock;
    CSyncObserver<CDecodeFrameData*>* m_frameObserver = nullptr;
};
