// The stream controller: opens, runs, controls and closes live, talk, broadcast, playback and
// backup streams, and hands their packets to the program's stream observers by stream ID.
//
// Lock order, kept on every path: the pending list, then the ready list, then the ID lock, then
// the live table, then the playback table. Observer lists are taken only with no table lock held.
#pragma once

#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "layer3_abstract/Guid.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/ObserverList.h"
#include "quillet/DataHub.h"
#include "quillet/QuilletExport.h"
#include "quillet/WaitObserver.h"

class CCmdProcParam;
class CThreadPool;

class QUILLET_API CStreamCaptureObserver {
public:
    virtual ~CStreamCaptureObserver() {}
    // A packet (flag 0), or the end of a stream (data null, length 0, flag the completion code).
    virtual void StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int flag) = 0;
};

class QUILLET_API CDevChannelNameUpdateObserver {
public:
    virtual ~CDevChannelNameUpdateObserver() {}
    virtual void ChannelNameUpdateObserver(unsigned int channelID, const char* name) = 0;
};

class QUILLET_API CDevChannelStreamUpdateObserver {
public:
    virtual ~CDevChannelStreamUpdateObserver() {}
    virtual void ChannelStreamUpdateObserver(unsigned int channelID, const char* xml) = 0;
};

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const;
};

class CAppStreamCtrl : public CTaskStreamObserver,
                       public CStreamObserver,
                       public CTalkbackStreamObserver,
                       public CLiveTaskCompleteObserver,
                       public CTalkbackCompleteObserver {
public:
    CAppStreamCtrl();
    ~CAppStreamCtrl() override;
    CAppStreamCtrl(const CAppStreamCtrl&) = delete;
    CAppStreamCtrl& operator=(const CAppStreamCtrl&) = delete;

    void PlayStreamCapture(const GUID& guid, const char* data, unsigned long length) override;
    void LiveStreamCapture(const GUID& guid, const char* data, unsigned long length) override;
    void TalkbackStreamCapture(const char* data, unsigned long length) override;
    void LiveTaskComplete(GUID& guid, unsigned int code) override;
    void TalkbackComplete(GUID& guid, unsigned int code) override;

    int Initial();
    void Start();
    void Stop();
    void Quit();

    void AddObserver(CWaitObserver* o);
    void DeleteObserver(CWaitObserver* o);

    // Mode 1 (queued): a stream ID, 0 on failure. Mode 0 (waiting): 1 or 0; the reply, when
    // `userParameter` is not null, goes to *(CBufferData**)userParameter with one reference.
    unsigned int RequestOpenNetStream(unsigned int nodeID, unsigned char streamType, unsigned char second,
                                      void* userParameter, int mode, unsigned int command, CWaitObserver* observer);
    unsigned int PlaybackControlPlay(unsigned int channelID, unsigned char type, unsigned long long start,
                                     unsigned long long end, unsigned char entryByte, int mode, void* userParameter,
                                     signed char fromDevice, unsigned int command, CWaitObserver* observer);
    unsigned int PlaybackControlPlay(int count, const unsigned int* channelIDs, unsigned char type,
                                     unsigned long long start, unsigned long long end, unsigned char entryByte,
                                     int mode, void* userParameter, CWaitObserver* observer);
    bool RequestCloseNetStream(unsigned int streamID, signed char wait);
    bool PlaybackControl(unsigned int streamID, const void* data, unsigned int length, unsigned int command,
                         signed char wait);
    void Run(unsigned int streamID);

    void AddPlaybackObserver(CStreamCaptureObserver* o);
    void DeletePlaybackObserver(CStreamCaptureObserver* o);
    void AddLiveStreamObserver(CStreamCaptureObserver* o);
    void DeleteLiveStreamObserver(CStreamCaptureObserver* o);
    void AddTalkStreamObserver(CStreamCaptureObserver* o);
    void DeleteTalkStreamObserver(CStreamCaptureObserver* o);
    void AddChannelNameChangeObserver(CDevChannelNameUpdateObserver* o);
    void DeleteChannelNameChangeObserver(CDevChannelNameUpdateObserver* o);
    void AddChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* o);
    void DeleteChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* o);
    void NotifyPlaybackObserver(unsigned int streamID, const char* data, unsigned long length, unsigned int flag);
    void NotifyLiveStreamObserver(unsigned int streamID, const char* data, unsigned long length, unsigned int flag);
    void NotifyTalkStreamObserver(unsigned int streamID, const char* data, unsigned long length, unsigned int flag);
    void NotifyChannelNameChangeObserver(unsigned int channelID, const char* name);
    void NotifyChannelStreamChangeObserver(unsigned int channelID, const char* xml);

    // Inspection for tests and benchmarks.
    size_t LiveCount() const;
    size_t PlaybackCount() const;
    size_t PendingCount() const;
    bool IsUsingStreamID(unsigned int streamID) const;
    bool GetStreamGUID(unsigned int streamID, GUID& guid) const;
    void SetNextStreamID(unsigned int id);

private:
    struct Record {
        unsigned int id = 0;
        signed char kind = 0;  // 1 live, talk and broadcast; 2 playback and backup
        unsigned int command = 0;
        unsigned int target = 0;
        unsigned int reported = 0;
        CCmdProcParam* param = nullptr;  // owned, with one reference on its result holder
        void* user = nullptr;
        CWaitObserver* observer = nullptr;
    };
    struct LiveEntry {
        unsigned int id = 0;
        unsigned int openCmd = 0;
        unsigned int closeCmd = 0;
        unsigned int target = 0;
        unsigned int node = 0;
        unsigned char channelNum = 0;
        GUID guid = {};
        unsigned char streamType = 0;
        bool ended = false;
    };
    struct PbEntry {
        signed char fromDevice = 0;
        signed char backup = 0;
        unsigned int target = 0;
        unsigned int channelID = 0;
        unsigned char channelNum = 0;
        GUID guid = {};
        unsigned char entryByte = 0;
    };

    unsigned int Execute(unsigned int command, unsigned int reportedID, void* userParameter, CCmdProcParam* param,
                         unsigned int targetNodeID, signed char kind, CWaitObserver* observer);
    unsigned int CreateOptID();
    void RemoveRecords(unsigned int streamID);
    void RenewGUID(Record& r);
    void AddLiveEntry(const LiveEntry& e);
    void EraseLiveIndex(LiveEntry* e);
    // Sets the ended flag of the live entry of `guid`; its stream ID, 0 for none.
    unsigned int MarkEnded(const GUID& guid);
    static void* RequestOPProc(void* self);
    void RequestOP();
    void Deliver(const Record& r, signed char ok, CBufferData* reply);
    void ClearAllExecute();
    bool Flags() const;

    CLock m_idLock;
    unsigned int m_nextID = 100;
    // Read by the pool threads.
    std::atomic<bool> m_initial{false};
    std::atomic<bool> m_running{false};

    std::mutex m_activeLock;
    std::condition_variable m_idle;
    int m_active = 0;

    CLock m_readyLock;
    std::list<Record> m_ready;
    // Requests of each target being sent or waited for, under the ready-list lock: at most
    // kRequestsPerDevice, so one device that never answers holds only that many pool threads.
    static constexpr int kRequestsPerDevice = 4;
    std::map<unsigned int, int> m_inFlight;
    CLock m_pendingLock;
    std::list<Record> m_pending;

    std::unique_ptr<CThreadPool> m_pool;

    CObserverList<CWaitObserver> m_waitObservers;

    mutable CLock m_pbLock;
    std::map<unsigned int, PbEntry> m_pb;
    std::map<GUID, unsigned int, GuidLess> m_pbGuid;

    mutable CLock m_liveLock;
    std::map<unsigned int, std::unique_ptr<LiveEntry>> m_live;
    std::map<GUID, unsigned int, GuidLess> m_liveGuid;
    // Live entries by requested node, in ascending stream ID (talk data carries no task).
    std::map<unsigned int, std::vector<LiveEntry*>> m_liveByNode;

    CObserverList<CStreamCaptureObserver> m_playObservers;
    CObserverList<CStreamCaptureObserver> m_liveObservers;
    CObserverList<CStreamCaptureObserver> m_talkObservers;
    CObserverList<CDevChannelNameUpdateObserver> m_nameObservers;
    CObserverList<CDevChannelStreamUpdateObserver> m_streamInfoObservers;
};
