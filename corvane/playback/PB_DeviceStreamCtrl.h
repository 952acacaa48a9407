// The request layer for recordings kept on the devices.
#pragma once

#include "corvane/playback/PB_StreamCtrlBase.h"
#include "corvane/views/MonitorViewManager.h"
#include "quillet/WaitObserver.h"

class CPlaybackQuilletApi;

// Takes the request layer's events (0x304, 0x305, 0x30A, 0x30B, 0x314) on libquillet's pool thread.
class CPlaybackEventSink
{
public:
    virtual ~CPlaybackEventSink() = default;
    virtual void NotifyObserver(MV_INTERACTION_DEF::event_notify_param event) = 0;
};

namespace PLAYBACK_EVENT {
enum : unsigned int {
    EVENT_PLAY_OPENED = 0x304,
    EVENT_PLAY_FAILED = 0x305,
    EVENT_BACKUP_OPENED = 0x30A,
    EVENT_BACKUP_FAILED = 0x30B,
    EVENT_SEARCH_RESULT = 0x314,
    SOURCE_DEVICE = 0xC02
};
}

class CPB_DeviceStreamCtrl : public CPB_StreamCtrlBase, public CWaitObserver
{
public:
    CPB_DeviceStreamCtrl(CPlaybackQuilletApi& quillet, CPlaybackEventSink* sink);
    ~CPB_DeviceStreamCtrl() override;

    // Play and backup tasks wait for ExecuteTask; a search is run at once.
    unsigned int CreateFileStream(unsigned int channel, unsigned long long start, unsigned long long end,
                                  unsigned int mask) override;
    unsigned int CreateFindRecEventInfo(unsigned int channel, unsigned long long start, unsigned long long end,
                                        unsigned int mask) override;
    unsigned int BackupStreamStart(unsigned int channel, unsigned long long start, unsigned long long end,
                                   unsigned int mask) override;
    bool BackupStreamStop(unsigned int taskID, signed char wait) override;
    bool OpenKeyFrameStream(unsigned int taskID) override;
    bool CloseKeyFrameStream(unsigned int taskID) override;
    bool ExecuteTask(unsigned int taskID) override;
    bool DestroyStream(unsigned int taskID) override;
    bool Pause(unsigned int taskID) override;
    bool Resume(unsigned int taskID) override;

    void OnWaitForResult(unsigned int taskID, unsigned int channel, signed char ok, CBufferData* reply,
                         void* userParameter) override;

private:
    // A play (100) or backup (102) task, queued until ExecuteTask.
    unsigned int OpenFileTask(unsigned int kind, unsigned int channel, unsigned long long start,
                              unsigned long long end, unsigned int mask);
    // The kind of a filed task, 0 when unknown; the caller holds the task lock.
    unsigned int KindLocked(unsigned int taskID) const;

    CPlaybackQuilletApi& m_quillet;
    CPlaybackEventSink* m_sink;
};
