// The process-wide owner of the device-synchronous play streams (one stream for several channels
// of one device, or one per channel) and their record searches: task records, request results as
// events, the search documents, the day sections of a search, and the packet fan-out.
#pragma once

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/ObserverList.h"
#include "layer3_abstract/Singleton.h"
#include "platform/markup/MarkupSTL.h"
#include "quillet/StreamCtrl.h"
#include "quillet/WaitObserver.h"

#include <map>
#include <vector>

class CPlaybackQuilletApi;

// Events of this control. 0x304 / 0x305: word 2 the stream, word 3 the channel (one-channel
// stream) or the device (multi-channel stream), word 4 the error code of 0x305. 0x314: word 2 the
// search, word 3 the channel. 0x309: word 2 the search, word 3 its window. 0x312: word 1 the
// search, word 2 the window, words 3 and 4 the day start and the day's recordings as the
// playback stream control's 0x312 carries them (PLAYBACK_EVENT::PackDayRecordings), word 5 the
// channel. 0x313: word 1 the search, word 2 the window, word 3 the channel.
namespace DEVSYN_EVENT {
enum : unsigned int {
    PLAY_OPENED = 0x304,
    PLAY_FAILED = 0x305,
    SEARCH_DELETED = 0x309,
    DAY_RECORDINGS = 0x312,
    NO_RECORDINGS = 0x313,
    SEARCH_RESULT = 0x314
};
}

class CAppDevSynPlaybackStreamCtrl : public CStreamCaptureObserver,
                                     public CSingleton<CAppDevSynPlaybackStreamCtrl>,
                                     public CWaitObserver
{
public:
    enum : unsigned int { KIND_PLAY = 100, KIND_SEARCH = 101 };

    struct StreamInfo
    {
        unsigned int taskID = 0;
        unsigned int kind = 0;
        unsigned long long start = 0;
        bool multiChannel = false;
        std::vector<unsigned int> channels;
        std::vector<int> windows;
        bool success = false;
        bool normalEnd = false;
        bool keyFramesOnly = false;
    };

    // Bound to libquillet.
    CAppDevSynPlaybackStreamCtrl();
    // Against another libquillet binding (tests, benches).
    explicit CAppDevSynPlaybackStreamCtrl(CPlaybackQuilletApi& quillet);
    ~CAppDevSynPlaybackStreamCtrl() override;
    CAppDevSynPlaybackStreamCtrl(const CAppDevSynPlaybackStreamCtrl&) = delete;
    CAppDevSynPlaybackStreamCtrl& operator=(const CAppDevSynPlaybackStreamCtrl&) = delete;

    bool Initial();
    bool Start() { return true; }
    void Stop() {}
    void Ready();
    void UnReady();
    // Frees every task record; sends nothing to the devices.
    void Quit();

    // Each answers the new task ID, 0 when refused. Nothing is sent before ExecuteTask.
    unsigned int CreateFileStream(int count, const unsigned int* channels, unsigned long long start,
                                  unsigned long long end, const int* windows, unsigned int mask);
    unsigned int CreateFileStream(unsigned int channel, unsigned long long start, unsigned long long end, int window,
                                  unsigned int mask);
    unsigned int CreateFindRecEventInfo(unsigned int channel, unsigned long long start, unsigned long long end,
                                        int window, unsigned int mask);

    bool ExecuteTask(unsigned int id);
    bool DestroyStream(unsigned int id);
    bool DeleteStreamTask(unsigned int id);
    bool DeleteEventStream(unsigned int id);
    bool StartupKeyframeStream(unsigned int id);
    bool ResetKeyframeStream(unsigned int id);
    bool IsKeyFrameStream(unsigned int id);
    void RefreshPlay(unsigned int id, unsigned int frameIndex);
    bool IsSuccessStream(unsigned int id);
    bool SetStreamSuccess(unsigned int id, bool success);
    bool IsStreamNormalEnd(unsigned int id);
    void SetStreamNormalEnd(unsigned int id);
    bool GetEventInfo(unsigned int id, CMarkupSTL& out);
    // The day sections of a search (0x312 or 0x313); nothing for another kind of task.
    void DeviceEventDataReach(unsigned int id);
    // A copy of a task record; false when there is none.
    bool GetStreamInfo(unsigned int id, StreamInfo& out);

    // Receivers of the packets: duplicates kept, removal takes the first entry.
    void AddOutStreamObsever(CStreamCaptureObserver* observer);
    void DelOutStreamObsever(CStreamCaptureObserver* observer);
    // Event observers, each once; adding one already present moves it to the end. Called with no
    // lock of this control held, possibly on the device library's threads.
    void AddObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>* observer);
    void DeleteObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>* observer);

    void StreamCapture(unsigned int id, const char* data, unsigned long length, unsigned int flag) override;
    void OnWaitForResult(unsigned int id, unsigned int reportedID, signed char ok, CBufferData* reply,
                         void* userParameter) override;

private:
    unsigned int File(unsigned int id, unsigned int kind, unsigned long long start, bool multiChannel,
                      std::vector<unsigned int> channels, std::vector<int> windows);
    // The caller holds the task lock.
    StreamInfo* Find(unsigned int id);
    void Notify(const MV_INTERACTION_DEF::event_notify_param& event);

    CPlaybackQuilletApi& m_quillet;

    CLock m_taskLock;
    std::map<unsigned int, StreamInfo*> m_tasks;

    CLock m_receiverLock;
    std::vector<CStreamCaptureObserver*> m_receivers;

    CObserverList<CObserver<MV_INTERACTION_DEF::event_notify_param>> m_observers;

    CLock m_resultLock;
    std::map<unsigned int, CMarkupSTL> m_results;
};
