// Live, audio, talk and broadcast stream tasks: two-step open, events of every attempt, and the
// thread that asks again for failed and ended streams.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>

#include <pthread.h>

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/VeyraDefine.h"
#include "quillet/StreamCtrl.h"
#include "quillet/WaitObserver.h"

// The outside calls of the re-request path. The program uses the libraries' own functions; tests
// put a recording fake in their place.
class CLiveStreamNetCalls
{
public:
    virtual ~CLiveStreamNetCalls() {}
    // Non-zero when the node's device is connected.
    virtual int GetConnectState(unsigned int nodeID);
    // How often the device has been dialled since start-up.
    virtual int GetNodeConnectTimes(unsigned int deviceID);
    // Sends a created stream request.
    virtual void Run(unsigned int taskID);
};

class CAppLiveAndTalkbackStreamCtrl : public CSingleton<CAppLiveAndTalkbackStreamCtrl>,
                                      public CWaitObserver,
                                      public CSyncObservable<MV_INTERACTION_DEF::event_notify_param>,
                                      public CStreamCaptureObserver
{
public:
    enum {
        EVENT_REQUESTING = 0x303,
        EVENT_OPENED = 0x304,
        EVENT_OPEN_FAILED = 0x305,
        EVENT_CLOSED = 0x306,
        EVENT_ENDED = 0x307
    };
    // Word 1 of these events: the user parameter of the request, its owner. Compared, never read
    // through.
    static unsigned long long OwnerWord(const void* userParam)
    {
        return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(userParam));
    }
    enum : unsigned int {
        ERROR_INVALID_PARAMETER = 0x2000001Fu,
        ERROR_NOT_CONNECTED = 0x20000017u,
        STATE_REQUESTING = 0xFFFFFFFFu,
        PASS_LIMIT = 100,
        PASS_WAIT_MS = 1000
    };

    class CNetTaskInfo
    {
    public:
        unsigned int nodeID = 0;
        VEYRA_DEFINE::OSSIC_STREAM_TYPE streamType = VEYRA_DEFINE::OSSIC_STREAM_NONE;
        unsigned int broadcast = 0;
        void* userParam = nullptr;
        unsigned int state = 0;
        unsigned char reRequest = 0;
    };

    CAppLiveAndTalkbackStreamCtrl();
    ~CAppLiveAndTalkbackStreamCtrl() override;

    bool Initial();
    bool Start();
    void Stop();
    void Quit();

    unsigned int CreateRealStream(unsigned int nodeID, VEYRA_DEFINE::OSSIC_STREAM_TYPE streamType, void* userParam,
                                  unsigned int broadcast);
    bool ExecuteTask(unsigned int taskID);
    void DestroyStream(unsigned int taskID);

    void OnWaitForResult(unsigned int operationID, unsigned int command, signed char ok, CBufferData* reply,
                         void* userParam) override;
    void StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int flag) override;

    int IsFirstConnecting(unsigned int nodeID);
    bool GetTaskNodeID(const unsigned int& taskID, unsigned int& nodeID);
    bool GetTaskStreamType(const unsigned int& taskID, VEYRA_DEFINE::OSSIC_STREAM_TYPE& streamType);
    bool IsSuccessOpend(unsigned int taskID);
    bool SendTalkStreamData(unsigned int nodeID, const void* data, unsigned int length);

    // One pass of the re-request thread: at most 100 entries; the number taken off the list.
    int RunRequestPass();
    // The outside calls; null puts the libraries' own back. Set before Start.
    void SetNetCalls(CLiveStreamNetCalls* calls);
    // The queued re-request entries (task ID, skip flag), front first.
    std::list<std::pair<unsigned int, unsigned char>> QueuedEntries();
    bool IsThreadRunning() const { return m_thread != 0; }
    pthread_t ThreadHandle() const { return m_thread; }
    // What the re-request passes did since the start: passes, task-lock acquisitions and
    // connection-state queries.
    struct PassStats
    {
        std::atomic<unsigned long long> passes{0}, taskLocks{0}, stateQueries{0};
    };
    const PassStats& Stats() const { return m_stats; }

private:
    struct Entry
    {
        unsigned int taskID;
        unsigned char skip;
    };

    static void* ThreadExecuteTask(void* self);
    void Publish(unsigned int code, void* userParam, unsigned int taskID, unsigned long long word3,
                 unsigned int nodeID, unsigned int streamType);
    void Queue(unsigned int taskID, unsigned char skip);
    // The device of a node (a channel's device, else the node), 0 when the node is not in the tree.
    static unsigned int DeviceOf(unsigned int nodeID);

    CLock m_taskLock;
    std::map<unsigned int, CNetTaskInfo*> m_tasks;
    pthread_t m_thread = 0;
    CMyEvent m_stop;
    CLock m_queueLock;
    std::list<Entry> m_queue;
    CLiveStreamNetCalls m_ownCalls;
    CLiveStreamNetCalls* m_calls;
    bool m_observing = false;
    PassStats m_stats;
};
