// Operation control of one playback view: per display cell (window) the record search, the play
// stream and the player port of one channel, the play controls, the sound of one window at a
// time, and synchronised playback of the windows. GUI thread only.
#pragma once

#include "corvane/playback/PlaybackPaneCtrl.h"
#include "corvane/views/MonitorViewManager.h"

#include <QString>

#include <map>

class CAppPlaybackStreamCtrl;
class CPlaybackPlayerApi;
struct tagBITMAPINFOHEADER;

namespace PLAYBACK_SYNC {
enum : unsigned int { NONE = 200, IN_STEP = 201, WAITING = 202, USER_PAUSED = 203, LEFT_OUT = 204 };
}

// What a window of the playback view holds.
struct CompatiblePlayBackInfo
{
    int port = 0;
    unsigned int playStreamID = 0;
    unsigned int channel = 0;
    unsigned int searchStreamID = 0;
    unsigned int mask = 0;
    unsigned long long start = 0;
    unsigned long long end = 0;
    unsigned int syncState = PLAYBACK_SYNC::NONE;
    unsigned long long frameTime = 0;
};

class CCompatiblePlaybackOPCtrl : public CPlaybackWindowsCtrl<CompatiblePlayBackInfo>
{
public:
    using PlayBackInfo = CompatiblePlayBackInfo;

    // Walks the windows of the view, or of one cell, over a snapshot taken at construction. Used at
    // once on the GUI thread, before any window is opened or closed.
    class CPlaybackIterator : public CPaneIterator
    {
    public:
        explicit CPlaybackIterator(CCompatiblePlaybackOPCtrl* op);
        CPlaybackIterator(CCompatiblePlaybackOPCtrl* op, int cell);
        bool HasNext() const override;
        int GetNext() override;
        int GetIndex() const override;
        bool GetEventMask(unsigned int& mask) const;
        bool IsAudioOpend() const override;
        int GetIndexByStreamID(const unsigned int& streamID) const;

    protected:
        void Read(Entry& entry) const override;

    private:
        const PlayBackInfo* Current() const;

        CCompatiblePlaybackOPCtrl* m_op;
        std::map<int, PlayBackInfo*> m_snapshot;
        std::map<int, PlayBackInfo*>::const_iterator m_current;
        std::map<int, PlayBackInfo*>::const_iterator m_next;
    };

    explicit CCompatiblePlaybackOPCtrl(unsigned int viewID);
    // Against other stream control and player bindings (tests, benches).
    CCompatiblePlaybackOPCtrl(unsigned int viewID, CAppPlaybackStreamCtrl* streams, CPlaybackPlayerApi* players);

    // Leaves every window (state 204) and closes it before the display goes.
    void Quit() override;
    bool LoadInfo() override;
    std::unique_ptr<CPaneIterator> Windows() override
    {
        return std::make_unique<CPlaybackIterator>(this);
    }
    std::unique_ptr<CPaneIterator> Windows(int cell) override
    {
        return std::make_unique<CPlaybackIterator>(this, cell);
    }
    bool CloseStream(int window) override;
    void CloseAllStream() override;
    void CloseStreamsByChannelNode(unsigned int channel) override;
    virtual void CloseDownloadByChannelNode(unsigned int channel);
    bool IsAudioOpened(int window) override;
    bool OpenAudio(int window) override;
    void CloseAudio(int window) override;
    void CloseCurAudio() override;

    // The display area and the frame observer, as Initial takes them from the view.
    bool InitialDisplay(QWidget* area, CSyncObserver<CDecodeFrameData*>* frameObserver);
    // The stream control and player bindings the controller runs on.
    CAppPlaybackStreamCtrl* GetStreamCtrl() const { return m_streams; }
    CPlaybackPlayerApi* GetPlayerApi() const { return m_players; }
    void SetDivideMode(int count);
    void DivideCells(int cells) override { SetDivideMode(cells); }

    bool OpenRecStream(unsigned int channel, unsigned long long start, unsigned long long end, int window,
                       unsigned int mask, unsigned int source);
    bool FindRecEventInfo(unsigned int channel, unsigned long long start, unsigned long long end, unsigned int mask,
                          int window);
    bool OpenRepeatStream(unsigned int channel, unsigned long long start, unsigned long long end, int window,
                          unsigned int mask);

    bool Play(unsigned long long time, int window);
    bool Pause(int window);
    void Stop();
    bool OneByOneForward(int window);
    bool Fast(int window);
    bool Slow(int window);
    bool RefreshPlay(int window) override;
    bool PlayToSpecialSpeed(int window, int speed);
    bool GetCurPlaySpeed(int& rate);
    bool ResetKeyFrameStream(int) { return false; }
    bool OpenKeyFrameStream(int) { return false; }

    bool ZoomOut(int window) override;
    bool ZoomReset(int window) override;
    bool ZoomMove(int window, int x, int y) override;
    bool IsZoomOut(int window) override;
    bool ConvertToBMPFile(int window, const unsigned char* data, int length, const tagBITMAPINFOHEADER& header,
                          const QString& path);

    unsigned int AddObserver(int window, CSyncObserver<CDecodeFrameData*>* observer);
    void DeleteObserver(int window, CSyncObserver<CDecodeFrameData*>* observer);
    unsigned int WatchFrames(int window, CSyncObserver<CDecodeFrameData*>* observer) override;
    // The controller raises no events.
    void AddObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>*) {}
    void DeleteObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>*) {}
    void ClearAllOberver() {}
    void NotifyObserver(MV_INTERACTION_DEF::event_notify_param) {}

    unsigned int GetStreamIDByIndex(int window) override { return FieldOf(window, &PlayBackInfo::playStreamID, 0u); }
    unsigned int GetEventIDByIndex(int window) { return FieldOf(window, &PlayBackInfo::searchStreamID, 0u); }
    int GetIndexByStreamID(unsigned int playStreamID);
    bool IsExistPlayPort(int port) override;
    bool IsSuccessOpenEvent(int window);
    bool IsSuccessOpenInStream(int window) const override;
    bool IsStreamNormalEnd(int window) const override;
    bool NotifyStreamNormalEnd(int window);
    bool IsSynWait(int window) const override;
    bool IsSynPlay() const { return m_synchronised; }
    int GetSynSpeed() const override { return m_syncSpeed; }
    // The sync state of a window, 0 when it is not open.
    unsigned int GetSynState(int window) { return FieldOf(window, &PlayBackInfo::syncState, 0u); }

    bool SwitchSynPlayback(bool on);
    void UpdateSynPlaybackInfo(int window, unsigned long long frameTime) override;
    void CheckSynPlayback() override;
    bool ChangeSynPlayTime(const unsigned long long& time);
    bool SynPause();
    bool SynPlay();
    bool SynFast();
    bool SynSlow();
    bool SynOneByOneForward();

protected:
    bool InitialArea(QWidget* area, CViewElement* element) override;

private:
    friend class CPlaybackIterator;

    // The window lock is held by the callers of these.
    int Resolve(int window) const;
    int PortOf(int window) const;
    // A port for the record's play stream, attached to the cell and started; false when none.
    bool StartPlayer(PlayBackInfo* record, int window);
    // Stops the record's play stream and port and clears them (its sound too).
    void StopPlayer(PlayBackInfo* record, int window);
    // The play stream of a search-only window, its player and its task; false leaves it search-only.
    bool OpenPlay(PlayBackInfo* record, int window, unsigned long long start);
    void StopSound();
    // One step faster or slower for every window in step; the first that moved sets the sync speed.
    bool SynStep(bool faster);

    CAppPlaybackStreamCtrl* m_streams;
    CPlaybackPlayerApi* m_players;
    bool m_synchronised = false;
    unsigned long long m_selectedTime = 0;
    int m_selectedRate = 1;
    int m_syncSpeed = 1;
};
