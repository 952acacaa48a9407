// The process-wide owner of the playback, record-search and backup streams of device recordings:
// stream IDs, the segments of a search result, the move from segment to segment, the fan-out of
// packets to the players and backup writers, and the events of results and searches.
#pragma once

#include "corvane/playback/PB_DeviceStreamCtrl.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/ObserverList.h"
#include "layer3_abstract/Singleton.h"
#include "quillet/StreamCtrl.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CMarkupSTL;
class CPlaybackQuilletApi;

namespace MV_INTERACTION_DEF {
// One found recording for the time scale: seconds of the local day and the record-type bits.
struct _event_info
{
    unsigned int start = 0;
    unsigned int end = 0;
    unsigned int type = 0;
};
} // namespace MV_INTERACTION_DEF

// 0x312: word 3 points at the day start (seconds since 1970), word 4 at the day's recordings;
// both valid only during the call. Senders and receivers reach them only through
// PackDayRecordings, DayStartOf and DayRecordingsOf (the device-synchronous 0x312 as well).
namespace PLAYBACK_EVENT {
enum : unsigned int {
    EVENT_SEARCH_DELETED = 0x309,
    EVENT_DAY_RECORDINGS = 0x312,
    EVENT_NO_RECORDINGS = 0x313,
    SOURCE_NONE = 0xC01,
    SOURCE_ANY = 0xC05
};

using DayRecordingList = std::list<MV_INTERACTION_DEF::_event_info>;

inline void PackDayRecordings(MV_INTERACTION_DEF::event_notify_param& e, const unsigned long long* dayStart,
                              const DayRecordingList* recordings)
{
    e.words[3] = reinterpret_cast<std::uintptr_t>(dayStart);
    e.words[4] = reinterpret_cast<std::uintptr_t>(recordings);
}
inline const unsigned long long* DayStartOf(const MV_INTERACTION_DEF::event_notify_param& e)
{
    return reinterpret_cast<const unsigned long long*>(static_cast<std::uintptr_t>(e.words[3]));
}
inline const DayRecordingList* DayRecordingsOf(const MV_INTERACTION_DEF::event_notify_param& e)
{
    return reinterpret_cast<const DayRecordingList*>(static_cast<std::uintptr_t>(e.words[4]));
}
} // namespace PLAYBACK_EVENT

class CAppPlaybackStreamCtrl : public CSingleton<CAppPlaybackStreamCtrl>,
                               public CStreamCaptureObserver,
                               public CObservable<MV_INTERACTION_DEF::event_notify_param>,
                               private CPlaybackEventSink
{
public:
    struct DataSegment
    {
        unsigned long long start = 0;
        unsigned long long end = 0;
        unsigned int dataSource = PLAYBACK_EVENT::SOURCE_DEVICE;
    };

    struct MainStreamInfo
    {
        unsigned int streamID = 0;
        unsigned int kind = 0;
        unsigned int taskID = 0;
        unsigned int attachedID = 0;
        unsigned int channel = 0;
        int window = -1;
        bool success = false;
        bool normalEnd = false;
        bool waiting = true;
        bool drawEvents = true;
        bool keyFramesOnly = false;
        unsigned int searchTaskID = 0;
        std::vector<DataSegment> segments;
        unsigned int dataSource = PLAYBACK_EVENT::SOURCE_NONE;
        int segmentIndex = -1;
        CPB_StreamCtrlBase* owner = nullptr;
        unsigned long long start = 0;
        unsigned long long end = 0;
        unsigned int mask = 0;
    };

    // Bound to libquillet.
    CAppPlaybackStreamCtrl();
    // Against another libquillet binding (tests, benches).
    explicit CAppPlaybackStreamCtrl(CPlaybackQuilletApi& quillet);
    ~CAppPlaybackStreamCtrl() override;
    CAppPlaybackStreamCtrl(const CAppPlaybackStreamCtrl&) = delete;
    CAppPlaybackStreamCtrl& operator=(const CAppPlaybackStreamCtrl&) = delete;

    bool Initial() { return true; }
    bool Start() { return true; }
    void Ready();
    void UnReady();
    void Stop() {}
    // Frees every record; sends nothing.
    void Quit();

    unsigned int CreateFindRecEventInfo(unsigned int channel, unsigned long long start, unsigned long long end,
                                        int window, unsigned int mask, unsigned int source);
    unsigned int CreateFindBackupEventInfo(unsigned int channel, unsigned long long start, unsigned long long end,
                                           int window, unsigned int mask, unsigned int source);
    unsigned int CreateFileStream(unsigned int channel, unsigned long long start, unsigned long long end, int window,
                                  unsigned int mask, unsigned int searchStreamID);
    unsigned int BackupStreamStart(unsigned int channel, unsigned long long start, unsigned long long end, int window,
                                   unsigned int mask, unsigned int searchStreamID);

    bool ExecuteTask(unsigned int streamID);
    bool Pause(unsigned int streamID);
    bool Resume(unsigned int streamID);
    bool NextFrame(unsigned int) { return false; }
    bool RefreshPlay(unsigned int streamID, unsigned int frameIndex);
    bool StartupKeyframeStream(unsigned int streamID);
    bool ResetKeyframeStream(unsigned int streamID);
    // Virtual for the doubles of the view's tests.
    virtual bool RequestSwitchStream(unsigned int streamID);
    // Takes in a search result (after event 0x314); a second call for the same search does nothing.
    void DeviceEventDataReach(unsigned int searchTaskID);

    void DestroyStream(unsigned int streamID);
    bool BackupStreamStop(unsigned int streamID, signed char wait);
    bool DeleteStreamTask(unsigned int streamID);
    bool DeleteEventStream(unsigned int streamID);

    bool GetNodeIDByStreamID(unsigned int streamID, unsigned int& channel);
    bool GetIndexByStreamID(unsigned int streamID, int& window);
    unsigned int GetStreamType(unsigned int streamID);
    unsigned int GetStreamDataSource(unsigned int streamID);
    bool IsSuccessStream(unsigned int streamID);
    void SetStreamSuccess(unsigned int streamID, bool success);
    bool IsStreamNormalEnd(unsigned int streamID);
    void SetStreamNormalEnd(unsigned int streamID);
    bool IsKeyFrameStream(unsigned int streamID);
    bool GetSegmentIndex(unsigned int streamID, int& index);
    void SetAttachStream(unsigned int streamID, unsigned int attachedID);
    unsigned int GetMainStream(unsigned int taskID, unsigned int dataSource);
    bool GetStreamTimeInfo(unsigned int streamID, unsigned long long& start, unsigned long long& end,
                           unsigned int& mask);
    bool GetEventInfo(unsigned int streamID, CMarkupSTL& out, unsigned int dataSource);

    // Receivers of the recorded packets: duplicates kept, removal takes the first entry.
    void AddOutStreamObsever(CStreamCaptureObserver* observer);
    void DelOutStreamObsever(CStreamCaptureObserver* observer);
    // Event observers, each once; adding one already present moves it to the end. They are called
    // with no lock of this object held.
    void AddObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>* observer);
    void DeleteObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>* observer);
    void ClearAllOberver();
    void NotifyObserver(MV_INTERACTION_DEF::event_notify_param event) override;
    void NotifyObserver(unsigned int code, unsigned int p1, unsigned int p2);

    // libquillet's packets of every playback and backup stream.
    void StreamCapture(unsigned int taskID, const char* data, unsigned long length, unsigned int flag) override;

    // The request layer, for tests of what it keeps.
    CPB_DeviceStreamCtrl* RequestLayer() const { return m_requests; }

private:
    // Callers hold the stream lock.
    MainStreamInfo* Find(unsigned int streamID);
    MainStreamInfo* FindByTask(unsigned int taskID);
    void File(MainStreamInfo* record);
    void Erase(unsigned int streamID);
    void SetTask(MainStreamInfo* record, unsigned int taskID);
    // The index of the first segment at or after `start`, moving `start` to it; -1 for none.
    static int LookupSegment(const std::vector<DataSegment>& segments, unsigned long long& start);
    unsigned int CreateSearch(unsigned int channel, unsigned long long start, unsigned long long end, int window,
                              unsigned int mask, unsigned int source, bool drawEvents);
    unsigned int CreateTransfer(unsigned int kind, unsigned int channel, unsigned long long start,
                                unsigned long long end, int window, unsigned int mask, unsigned int searchStreamID);
    // Stops the record's current task and opens one from `start` on segment `index`.
    void SwitchSegment(MainStreamInfo* record, int index, unsigned long long start);
    void StopTask(MainStreamInfo* record);
    unsigned int OpenTask(MainStreamInfo* record, unsigned long long start, unsigned long long end,
                          unsigned int mask);
    void Deliver(unsigned int streamID, const char* data, unsigned long length, unsigned int flag);
    void ReleaseRecords();

    CPlaybackQuilletApi& m_quillet;
    CPB_DeviceStreamCtrl* m_requests;

    CLock m_streamLock;
    std::map<unsigned int, MainStreamInfo*> m_streams;
    // Task ID -> the stream IDs of the records running it, in stream-ID order.
    std::map<unsigned int, std::set<unsigned int>> m_byTask;
    unsigned int m_nextStreamID = 600;

    CLock m_receiverLock;
    std::vector<CStreamCaptureObserver*> m_receivers;

    CObserverList<CObserver<MV_INTERACTION_DEF::event_notify_param>> m_eventObservers;
};
