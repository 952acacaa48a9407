// The request layer of playback streams: one task per libquillet operation, keyed by its
// operation ID, and the record-event list document of each search.
#pragma once

#include "corvane/playback/RecordSearchReply.h"
#include "layer3_abstract/MyLock.h"
#include "platform/markup/MarkupSTL.h"

#include <map>
#include <vector>

// Holds a CLock for the scope.
class CPlaybackLockScope
{
public:
    explicit CPlaybackLockScope(CLock* lock) : m_lock(lock) { m_lock->Lock(); }
    ~CPlaybackLockScope() { m_lock->Unlock(); }
    CPlaybackLockScope(const CPlaybackLockScope&) = delete;
    CPlaybackLockScope& operator=(const CPlaybackLockScope&) = delete;

private:
    CLock* m_lock;
};

namespace PLAYBACK_TASK {
enum : unsigned int { KIND_PLAY = 100, KIND_SEARCH = 101, KIND_BACKUP = 102 };
}

class CStreamTask
{
public:
    CStreamTask(unsigned int kind, unsigned int taskID, unsigned int mask) : kind(kind), taskID(taskID), mask(mask) {}
    virtual ~CStreamTask() = default;
    unsigned int kind;
    unsigned int taskID;
    unsigned int mask;
};

// A play (100) or backup (102) task over [start, end].
class CFileStreamTask : public CStreamTask
{
public:
    CFileStreamTask(unsigned int kind, unsigned int taskID, unsigned int mask, unsigned long long start,
                    unsigned long long end)
        : CStreamTask(kind, taskID, mask), start(start), end(end)
    {
    }
    unsigned long long start;
    unsigned long long end;
};

// A record search (101); its sections appear with the result.
class CEventStreamTask : public CStreamTask
{
public:
    CEventStreamTask(unsigned int taskID, unsigned int mask, unsigned long long start)
        : CStreamTask(PLAYBACK_TASK::KIND_SEARCH, taskID, mask), start(start)
    {
    }
    unsigned long long start;
    std::vector<PlaybackTimeSection> sections;
};

class CPB_StreamCtrlBase
{
public:
    CPB_StreamCtrlBase();
    // Destroys every task and document; sends nothing.
    virtual ~CPB_StreamCtrlBase();
    CPB_StreamCtrlBase(const CPB_StreamCtrlBase&) = delete;
    CPB_StreamCtrlBase& operator=(const CPB_StreamCtrlBase&) = delete;

    // Requests: a task ID, 0 on failure. The base answers 0 and sends nothing.
    virtual unsigned int CreateFileStream(unsigned int channel, unsigned long long start, unsigned long long end,
                                          unsigned int mask);
    virtual unsigned int CreateFindRecEventInfo(unsigned int channel, unsigned long long start,
                                                unsigned long long end, unsigned int mask);
    virtual unsigned int BackupStreamStart(unsigned int channel, unsigned long long start, unsigned long long end,
                                           unsigned int mask);
    // Controls: false for an unknown task or one of the wrong kind, with nothing sent.
    virtual bool BackupStreamStop(unsigned int taskID, signed char wait);
    virtual bool OpenKeyFrameStream(unsigned int taskID);
    virtual bool CloseKeyFrameStream(unsigned int taskID);
    virtual bool ExecuteTask(unsigned int taskID);
    virtual bool DestroyStream(unsigned int taskID);
    virtual bool Pause(unsigned int taskID);
    virtual bool Resume(unsigned int taskID);

    // The task stays owned here: use it only while no one may delete it.
    CStreamTask* GetStreamTask(unsigned int taskID);
    // Erases the task's document, then the task; true when a task was found.
    bool DeleteStreamTask(unsigned int taskID);
    // As DeleteStreamTask, but destroys the task only when it is a search.
    bool DeleteEventStream(unsigned int taskID);
    // The task's kind, 0 when unknown.
    unsigned int GetStreamType(unsigned int taskID);
    bool GetEventInfo(unsigned int taskID, CMarkupSTL& out);
    // The range and mask of a play or backup task.
    bool GetStreamTimeInfo(unsigned int taskID, unsigned long long& start, unsigned long long& end,
                           unsigned int& mask);
    // A copy of a search task's normalised sections; false when there is no such search.
    bool GetEventTimeSections(unsigned int taskID, std::vector<PlaybackTimeSection>& out);

    // Stores `sections` normalised to the search's day in a search task.
    void _SetEventTimeSectionVec(unsigned int taskID, const std::vector<PlaybackTimeSection>& sections);

protected:
    // Files a new task; the caller holds the task lock.
    void FileTask(CStreamTask* task);
    // Erases a task's document (event-info lock only).
    void EraseEventInfo(unsigned int taskID);
    // Stores a search's document when its task still exists; false when it does not.
    bool StoreEventInfo(unsigned int taskID, const CMarkupSTL& doc);

    CLock* m_taskLock;
    std::map<unsigned int, CStreamTask*> m_tasks;
    CLock* m_eventInfoLock;
    std::map<unsigned int, CMarkupSTL*> m_eventInfo;
};
