// Operation control of one device-synchronous playback view: per display window the channel, its
// record search and its player; the windows of a device that can send several channels in one
// stream share that one stream, rebuilt whenever one of them opens, closes or moves in time. A
// one-second clock keeps the windows in step. An observable of window events (0x306 emptied,
// 0x208 / 0x209 sound on / off). GUI thread only.
#pragma once

#include "corvane/playback/PlaybackPaneCtrl.h"
#include "corvane/playback/PlaybackPlayerApi.h"
#include "corvane/views/MonitorViewManager.h"

#include <map>
#include <vector>

class CAppDevSynPlaybackStreamCtrl;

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

// What a window of the device-synchronous view holds.
struct DevSynPlayBackInfo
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

class CDevSynPlaybackOPCtrl : public CPlaybackWindowsCtrl<DevSynPlayBackInfo>,
                              public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    using PlayBackInfo = DevSynPlayBackInfo;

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
    class CDevSynPlaybackIterator : public CPaneIterator
    {
    public:
        explicit CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op);
        CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op, int cell);
        bool HasNext() const override;
        // Moves to the next entry; answers -1.
        int GetNext() override;
        int GetIndex() const override;
        bool IsAudioOpend() const override;

    protected:
        void Read(Entry& entry) const override;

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

    void Quit() override;
    bool LoadInfo() override;
    std::unique_ptr<CPaneIterator> Windows() override
    {
        return std::make_unique<CDevSynPlaybackIterator>(this);
    }
    std::unique_ptr<CPaneIterator> Windows(int cell) override
    {
        return std::make_unique<CDevSynPlaybackIterator>(this, cell);
    }
    bool CloseStream(int window) override;
    void CloseAllStream() override;
    void CloseStreamsByChannelNode(unsigned int channel) override;
    bool IsAudioOpened(int window) override;
    bool OpenAudio(int window) override;
    void CloseAudio(int window) override;
    void CloseCurAudio() override;

    // The display in an area of the view (Initial takes element 0xE006).
    bool InitialDisplay(QWidget* area);
    CAppDevSynPlaybackStreamCtrl* GetStreamCtrl() const { return m_streams; }
    CDevSynPlayerApi* GetPlayers() const { return m_players; }
    bool SetDivideMode(int cells);
    void DivideCells(int cells) override { SetDivideMode(cells); }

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
    bool RefreshPlay(int window) override;
    void CheckSynPlayback() override;
    void UpdateSynPlaybackInfo(int window, unsigned long long frameTime) override;
    void NotifyStreamNormalEnd(int window);

    bool ZoomOut(int window) override;
    bool ZoomReset(int window) override;
    bool ZoomMove(int window, int dx, int dy) override;
    bool IsZoomOut(int window) override;
    // The window's stream ID (0 when it has no player).
    unsigned int AddSnapObserver(int window, CSyncObserver<CDecodeFrameData*>* observer);
    void DelSnapObserver(int window, CSyncObserver<CDecodeFrameData*>* observer);
    unsigned int WatchFrames(int window, CSyncObserver<CDecodeFrameData*>* observer) override;
    void AttachObserver(CSyncObserver<CDecodeFrameData*>* observer);
    void DetachObserver();

    unsigned int GetStreamIDByIndex(int window) override { return FieldOf(window, &PlayBackInfo::streamID, 0u); }
    unsigned int GetEventIDByIndex(int window) { return FieldOf(window, &PlayBackInfo::searchID, 0u); }
    int GetPortByIndex(int window) { return FieldOf(window, &PlayBackInfo::port, -1); }
    unsigned int GetStateByIndex(int window) { return FieldOf(window, &PlayBackInfo::state, 0u); }
    int GetIndexByStreamIDAndCh(unsigned int streamID, unsigned int channel);
    void GetIndexSeriesByStreamIDAndDev(unsigned int streamID, unsigned int device, std::vector<int>& out);
    bool IsChannelHasOpen(unsigned int channel, int& window);
    bool IsSynWait(int window) const override;
    bool IsExistPlayPort(int port) override;
    bool IsSuccessOpenEvent(int window) const;
    bool IsSuccessOpenInStream(int window) const override;
    bool IsStreamNormalEnd(int window) const override;
    bool HasValidVideoStream();
    int GetSynSpeed() const override { return m_speed; }

    // Making and emptying one window (the steps of the rebuilds).
    bool CreateSinglePlayStream(int window, unsigned int streamID, unsigned int searchID, unsigned int channel,
                                unsigned long long start, unsigned long long end, unsigned int mask);
    bool DestroySinglePlayStream(int window);
    bool OpenRepeatStream(int window, unsigned long long time);
    bool OpenSingleRepeatStream(int window, unsigned long long time);

protected:
    bool InitialArea(QWidget* area, CViewElement* element) override;

private:
    friend class CDevSynPlaybackIterator;

    // The window lock is held by the callers of these.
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
    signed char m_attachFlag = 1;
    int m_speed = 1;
};
