// Operation control of one device-synchronous playback view: per display window the channel, its
// record search and its player; the windows of a device that can send several channels in one
// stream share that one stream, rebuilt whenever one of them opens, closes or moves in time. A
// one-second clock keeps the windows in step. An observable of window events (0x306 emptied,
// 0x208 / 0x209 sound on / off). GUI thread only.
#pragma once

#include "corvane/playback/PlaybackPlayerApi.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"

#include <map>
#include <vector>

class CAppDevSynPlaybackStreamCtrl;
class CVideoDisplayWndManager;
struct CDecodeFrameData;

// The player calls of this controller: those of the playback controller and the start groups.
class CDevSynPlayerApi : public CPlaybackPlayerApi
{
public:
    // The start group of a device, made on first use.
    virtual int CreateSynPlayPort(unsigned int device) = 0;
    // The start group of a player, -1 when it has none.
    virtual int GetSynPortByPlayPort(int port) = 0;

    // The process-wide binding to the player manager.
    static CDevSynPlayerApi& Players();
};

namespace DEVSYN_STATE {
enum : unsigned int { FILED = 200, PLAYING = 201, WAITING = 202, USER_PAUSED = 203, ENDED = 204 };
}

class CDevSynPlaybackOPCtrl : public CViewOPCtrlBase, public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    struct PlayBackInfo
    {
        int port = -1;
        unsigned int streamID = 0;
        unsigned int channel = 0;
        unsigned int searchID = 0;
        unsigned int mask = 0;
        unsigned long long start = 0;
        unsigned long long end = 0;
        unsigned int state = DEVSYN_STATE::FILED;
        unsigned long long current = 0;
    };

    struct PlayBackHelper
    {
        unsigned int channel = 0;
        int window = -1;
        unsigned int searchID = 0;
        unsigned long long start = 0;
        unsigned long long end = 0;
    };

    // Walks the windows of the view, or of one window, over the entries taken at construction.
    // Used and dropped within one GUI-thread call.
    class CDevSynPlaybackIterator
    {
    public:
        explicit CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op);
        CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op, int cell);
        virtual ~CDevSynPlaybackIterator() = default;
        bool HasNext() const;
        // Moves to the next entry; answers -1.
        int GetNext();
        int GetIndex() const;
        bool IsAttached() const;
        bool IsHasImage() const;
        bool GetChannelID(unsigned int& channelID) const;
        bool GetStreamID(unsigned int& streamID) const;
        bool GetPortID(int& port) const;
        virtual bool IsAudioOpend() const;

    private:
        const PlayBackInfo* Current() const;

        CDevSynPlaybackOPCtrl* m_op;
        std::vector<std::pair<int, PlayBackInfo*>> m_entries;
        size_t m_next = 0;
        int m_current = -1;
    };

    explicit CDevSynPlaybackOPCtrl(unsigned int viewID);
    // Against other stream control and player bindings (tests, benches).
    CDevSynPlaybackOPCtrl(unsigned int viewID, CAppDevSynPlaybackStreamCtrl* streams, CDevSynPlayerApi* players);
    ~CDevSynPlaybackOPCtrl() override;
    CDevSynPlaybackOPCtrl(const CDevSynPlaybackOPCtrl&) = delete;
    CDevSynPlaybackOPCtrl& operator=(const CDevSynPlaybackOPCtrl&) = delete;

    bool Initial(CViewElement* element) override;
    void Quit() override;
    bool LoadInfo() override;
    bool SaveInfo() override;
    bool Resume() override;
    bool Suspend() override;
    virtual bool Activate(signed char active);
    virtual void CloseCurStream();
    virtual bool CloseStream(int window);
    virtual void CloseAllStream();
    virtual void CloseStreamsByChannelNode(unsigned int channel);
    virtual bool IsAudioOpened(int window);
    virtual bool OpenAudio(int window);
    virtual void CloseAudio(int window);
    virtual void CloseCurAudio();

    // The display in an area of the view (Initial takes element 0xE006).
    bool InitialDisplay(QWidget* area);
    CVideoDisplayWndManager* GetDisplayWndManager() const { return m_display; }
    CAppDevSynPlaybackStreamCtrl* GetStreamCtrl() const { return m_streams; }
    CDevSynPlayerApi* GetPlayers() const { return m_players; }
    bool SetDivideMode(int cells);

    bool OpenRecStream(int window, unsigned int channel, unsigned long long start, unsigned long long end,
                       unsigned int mask);
    bool FindRecEventInfo(int window, unsigned int channel, unsigned long long start, unsigned long long end,
                          unsigned int mask);
    bool Play(const unsigned long long& time, int window);
    bool Stop();
    bool ChangeSynPlayTime(const unsigned long long& time);

    bool PlayToSpecialSpeed(int port, unsigned int streamID, int speed);
    bool SynPause();
    bool SynPlay();
    bool SynOneByOneForward();
    bool RefreshPlay(int window);
    void CheckSynPlayback();
    void UpdateSynPlaybackInfo(int window, unsigned long long frameTime);
    void NotifyStreamNormalEnd(int window);

    bool ZoomOut(int window);
    bool ZoomReset(int window);
    bool ZoomMove(int window, int dx, int dy);
    bool IsZoomOut(int window);
    // The window's stream ID (0 when it has no player).
    unsigned int AddSnapObserver(int window, CSyncObserver<CDecodeFrameData*>* observer);
    void DelSnapObserver(int window, CSyncObserver<CDecodeFrameData*>* observer);
    void AttachObserver(CSyncObserver<CDecodeFrameData*>* observer);
    void DetachObserver();

    unsigned int GetStreamIDByIndex(int window);
    unsigned int GetChannelIDByIndex(int window);
    unsigned int GetEventIDByIndex(int window);
    int GetPortByIndex(int window);
    unsigned int GetStateByIndex(int window);
    int GetIndexByStreamIDAndCh(unsigned int streamID, unsigned int channel);
    void GetIndexSeriesByStreamIDAndDev(unsigned int streamID, unsigned int device, std::vector<int>& out);
    bool IsChannelHasOpen(unsigned int channel, int& window);
    bool IsSynWait(int window) const;
    bool IsExistPlayPort(int port);
    bool IsSuccessOpenEvent(int window) const;
    bool IsSuccessOpenInStream(int window) const;
    bool IsStreamNormalEnd(int window) const;
    bool HasValidVideoStream();
    int GetSynSpeed() const { return m_speed; }
    int GetAudioWindow() const { return m_audioWindow; }

    // Making and emptying one window (the steps of the rebuilds).
    bool CreateSinglePlayStream(int window, unsigned int streamID, unsigned int searchID, unsigned int channel,
                                unsigned long long start, unsigned long long end, unsigned int mask);
    bool DestroySinglePlayStream(int window);
    bool OpenRepeatStream(int window, unsigned long long time);
    bool OpenSingleRepeatStream(int window, unsigned long long time);

private:
    friend class CDevSynPlaybackIterator;

    // The window lock is held by the callers of these.
    PlayBackInfo* Find(int window) const;
    int Selected() const;
    void Raise(unsigned int code, int window);
    // A player of kind 3 for a stream in a window, in the device's start group; 0 when refused.
    int MakePlayer(int window, unsigned int streamID, unsigned int channel);
    void ReleasePlayer(int port);
    // The other windows of a device with a stream and a player, in window order.
    std::vector<int> PlayingWindowsOf(unsigned int device, int except);
    // Empties the helpers' windows and opens one stream for them, running `extraSearch` (a new
    // window's search) before it; false when it is refused, after the helpers' searches (and
    // `extraSearch`) were deleted.
    bool Rebuild(std::vector<PlayBackHelper>& helpers, unsigned long long start, unsigned long long end,
                 unsigned int mask, unsigned int extraSearch);

    CAppDevSynPlaybackStreamCtrl* m_streams;
    CDevSynPlayerApi* m_players;
    CVideoDisplayWndManager* m_display;
    signed char m_attachFlag = 1;
    int m_audioWindow = -1;
    std::map<int, PlayBackInfo*> m_windows;
    mutable CLock m_windowLock;
    CSyncObserver<CDecodeFrameData*>* m_frameObserver = nullptr;
    int m_speed = 1;
};
