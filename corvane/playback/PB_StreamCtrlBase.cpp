#include "corvane/playback/PB_StreamCtrlBase.h"

CPB_StreamCtrlBase::CPB_StreamCtrlBase() : m_taskLock(new CLock), m_eventInfoLock(new CLock) {}

CPB_StreamCtrlBase::~CPB_StreamCtrlBase()
{
    m_taskLock->Lock();
    for (auto& entry : m_tasks)
        delete entry.second;
    m_tasks.clear();
    m_taskLock->Unlock();
    delete m_taskLock;
    delete m_eventInfoLock;
    for (auto& entry : m_eventInfo)
        delete entry.second;
}

unsigned int CPB_StreamCtrlBase::CreateFileStream(unsigned int, unsigned long long, unsigned long long, unsigned int)
{
    return 0;
}
unsigned int CPB_StreamCtrlBase::CreateFindRecEventInfo(unsigned int, unsigned long long, unsigned long long,
                                                        unsigned int)
{
    return 0;
}
unsigned int CPB_StreamCtrlBase::BackupStreamStart(unsigned int, unsigned long long, unsigned long long, unsigned int)
{
    return 0;
}
bool CPB_StreamCtrlBase::BackupStreamStop(unsigned int, signed char) { return false; }
bool CPB_StreamCtrlBase::OpenKeyFrameStream(unsigned int) { return false; }
bool CPB_StreamCtrlBase::CloseKeyFrameStream(unsigned int) { return false; }
bool CPB_StreamCtrlBase::ExecuteTask(unsigned int) { return false; }
bool CPB_StreamCtrlBase::DestroyStream(unsigned int) { return false; }
bool CPB_StreamCtrlBase::Pause(unsigned int) { return false; }
bool CPB_StreamCtrlBase::Resume(unsigned int) { return false; }

CStreamTask* CPB_StreamCtrlBase::GetStreamTask(unsigned int taskID)
{
    CPlaybackLockScope hold(m_taskLock);
    auto it = m_tasks.find(taskID);
    return it == m_tasks.end() ? nullptr : it->second;
}

void CPB_StreamCtrlBase::EraseEventInfo(unsigned int taskID)
{
    CPlaybackLockScope hold(m_eventInfoLock);
    auto doc = m_eventInfo.find(taskID);
    if (doc != m_eventInfo.end()) {
        delete doc->second;
        m_eventInfo.erase(doc);
    }
}

bool CPB_StreamCtrlBase::DeleteStreamTask(unsigned int taskID)
{
    EraseEventInfo(taskID);

    CPlaybackLockScope hold(m_taskLock);
    auto it = m_tasks.find(taskID);
    if (it == m_tasks.end())
        return false;
    delete it->second;
    m_tasks.erase(it);
    return true;
}

bool CPB_StreamCtrlBase::DeleteEventStream(unsigned int taskID)
{
    EraseEventInfo(taskID);

    CPlaybackLockScope hold(m_taskLock);
    auto it = m_tasks.find(taskID);
    if (it == m_tasks.end() || it->second->kind != PLAYBACK_TASK::KIND_SEARCH)
        return false;
    delete it->second;
    m_tasks.erase(it);
    return true;
}

unsigned int CPB_StreamCtrlBase::GetStreamType(unsigned int taskID)
{
    CPlaybackLockScope hold(m_taskLock);
    auto it = m_tasks.find(taskID);
    return it == m_tasks.end() ? 0 : it->second->kind;
}

bool CPB_StreamCtrlBase::GetEventInfo(unsigned int taskID, CMarkupSTL& out)
{
    CPlaybackLockScope hold(m_eventInfoLock);
    auto it = m_eventInfo.find(taskID);
    if (it == m_eventInfo.end())
        return false;
    out = *it->second;
    out.ResetPos();
    return true;
}

bool CPB_StreamCtrlBase::GetStreamTimeInfo(unsigned int taskID, unsigned long long& start, unsigned long long& end,
                                           unsigned int& mask)
{
    CPlaybackLockScope hold(m_taskLock);
    auto it = m_tasks.find(taskID);
    if (it == m_tasks.end() || it->second->kind == PLAYBACK_TASK::KIND_SEARCH)
        return false;
    const auto* task = static_cast<const CFileStreamTask*>(it->second);
    start = task->start;
    end = task->end;
    mask = task->mask;
    return true;
}

bool CPB_StreamCtrlBase::GetEventTimeSections(unsigned int taskID, std::vector<PlaybackTimeSection>& out)
{
    CPlaybackLockScope hold(m_taskLock);
    auto it = m_tasks.find(taskID);
    if (it == m_tasks.end() || it->second->kind != PLAYBACK_TASK::KIND_SEARCH)
        return false;
    out = static_cast<const CEventStreamTask*>(it->second)->sections;
    return true;
}

void CPB_StreamCtrlBase::_SetEventTimeSectionVec(unsigned int taskID, const std::vector<PlaybackTimeSection>& sections)
{
    CPlaybackLockScope hold(m_taskLock);
    auto it = m_tasks.find(taskID);
    if (it == m_tasks.end() || it->second->kind != PLAYBACK_TASK::KIND_SEARCH)
        return;
    auto* task = static_cast<CEventStreamTask*>(it->second);
    task->sections = RecordSearchReply::NormaliseSections(sections, task->start);
}

void CPB_StreamCtrlBase::FileTask(CStreamTask* task)
{
    auto it = m_tasks.find(task->taskID);
    if (it != m_tasks.end()) {
        // libquillet never hands out an ID in use; a stale entry of a reused one goes.
        delete it->second;
        it->second = task;
        return;
    }
    m_tasks.emplace(task->taskID, task);
}

bool CPB_StreamCtrlBase::StoreEventInfo(unsigned int taskID, const CMarkupSTL& doc)
{
    if (GetStreamType(taskID) != PLAYBACK_TASK::KIND_SEARCH)
        return false;
    CPlaybackLockScope hold(m_eventInfoLock);
    CMarkupSTL*& slot = m_eventInfo[taskID];
    if (slot)
        *slot = doc;
    else
        slot = new CMarkupSTL(doc);
    return true;
}
