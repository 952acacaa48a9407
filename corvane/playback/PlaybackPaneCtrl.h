// What the playback pane asks of the controller of its view: the display of the windows, their
// streams and players walked one by one, sound, zoom and closing. Both playback controllers derive
// from it; it keeps the display, the sound window and the window lock they share.
#pragma once

#include "corvane/playback/PB_StreamCtrlBase.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"

#include <map>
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

    // `area` is the view's element ID of the display area.
    CPlaybackPaneCtrl(unsigned int viewID, unsigned int area);
    ~CPlaybackPaneCtrl() override;

    // The display in the view's area; false when the view has none.
    bool Initial(CViewElement* element) override;
    CPlaybackPaneCtrl(const CPlaybackPaneCtrl&) = delete;
    CPlaybackPaneCtrl& operator=(const CPlaybackPaneCtrl&) = delete;

    bool SaveInfo() override;
    bool Resume() override;
    bool Suspend() override;
    virtual bool Activate(signed char active);

    CVideoDisplayWndManager* GetDisplayWndManager() const { return m_display; }
    int GetAudioWindow() const { return m_audioWindow; }
    // A rate the players take: forward or back at 1, 2, 4, 8, 16 or 32 times (-1 is none).
    static bool IsLadderRate(int speed);

    // Every window, or the one window `cell`.
    virtual std::unique_ptr<CPaneIterator> Windows() = 0;
    virtual std::unique_ptr<CPaneIterator> Windows(int cell) = 0;

    // The display in `cells` windows, as the layout buttons ask.
    virtual void DivideCells(int cells) = 0;
    // Closes the selected window.
    virtual void CloseCurStream();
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
    // The display in the view's `area`.
    virtual bool InitialArea(QWidget* area, CViewElement* element) = 0;
    // The display in `area` with `cells` windows on the dark ground of the pane.
    void InitialCells(QWidget* area, int cells);
    // Under the window lock: true at once for the window already heard, else what `open` says.
    template <class F>
    bool SwitchSoundTo(int window, F open)
    {
        if (window < 0)
            return false;
        CPlaybackLockScope hold(&m_windowLock);
        return window == m_audioWindow || open();
    }

    CVideoDisplayWndManager* m_display;
    int m_audioWindow = -1;
    mutable CLock m_windowLock;
    CSyncObserver<CDecodeFrameData*>* m_frameObserver = nullptr;

private:
    unsigned int m_area;
};

// A controller whose windows each own one record of type Info, deleted with the controller.
template <class Info>
class CPlaybackWindowsCtrl : public CPlaybackPaneCtrl
{
protected:
    using CPlaybackPaneCtrl::CPlaybackPaneCtrl;
    ~CPlaybackWindowsCtrl() override
    {
        for (auto& entry : m_windows)
            delete entry.second;
    }

public:
    unsigned int GetChannelIDByIndex(int window) override { return FieldOf(window, &Info::channel, 0u); }

protected:
    // The window's record, null when it has none; the window lock is held by the callers.
    Info* Find(int window) const
    {
        auto at = m_windows.find(window);
        return at == m_windows.end() ? nullptr : at->second;
    }

    // A new record of the window for the channel's recordings of `mask` over start .. end.
    Info* File(int window, unsigned int channel, unsigned long long start, unsigned long long end, unsigned int mask)
    {
        auto* record = new Info;
        record->channel = channel;
        record->mask = mask;
        record->start = start;
        record->end = end;
        m_windows[window] = record;
        return record;
    }

    // `f` on the window's record under the window lock; false without a record.
    template <class F>
    bool WithRecord(int window, F f)
    {
        if (window < 0)
            return false;
        CPlaybackLockScope hold(&m_windowLock);
        Info* record = Find(window);
        return record && f(record);
    }

    // A field of the window's record, read under the window lock; `none` without a record.
    template <class T>
    T FieldOf(int window, T Info::*field, T none) const
    {
        CPlaybackLockScope hold(&m_windowLock);
        const Info* record = Find(window);
        return record ? record->*field : none;
    }

    std::map<int, Info*> m_windows;
};
