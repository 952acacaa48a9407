#include "corvane/playback/PB_DeviceStreamCtrl.h"

#include "corvane/playback/PlaybackQuilletApi.h"
#include "layer3_abstract/FrameData.h"

#include <cstdint>
#include <cstring>

namespace {
void* UserValue(unsigned int kind)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(kind));
}

// Every request names the device that owns the channel.
const signed char ToDevice = 1;
const unsigned char EntryByte = 0;

// The first u32 of a failed reply, when it holds one; else 0 (no reply).
unsigned long long ErrorCode(const CBufferData* reply)
{
    if (!reply || !reply->GetBufferData() || reply->GetBufferDataLen() < 4)
        return 0;
    const unsigned char* p = reply->GetBufferData();
    return static_cast<unsigned long long>(p[0]) | static_cast<unsigned long long>(p[1]) << 8 |
           static_cast<unsigned long long>(p[2]) << 16 | static_cast<unsigned long long>(p[3]) << 24;
}
} // namespace

CPB_DeviceStreamCtrl::CPB_DeviceStreamCtrl(CPlaybackQuilletApi& quillet, CPlaybackEventSink* sink)
    : m_quillet(quillet), m_sink(sink)
{
}

CPB_DeviceStreamCtrl::~CPB_DeviceStreamCtrl() = default;

unsigned int CPB_DeviceStreamCtrl::KindLocked(unsigned int taskID) const
{
    auto it = m_tasks.find(taskID);
    return it == m_tasks.end() ? 0 : it->second->kind;
}

unsigned int CPB_DeviceStreamCtrl::OpenFileTask(unsigned int kind, unsigned int channel, unsigned long long start,
                                                unsigned long long end, unsigned int mask)
{
    CPlaybackLockScope hold(m_taskLock);
    const unsigned char type = static_cast<unsigned char>(mask);
    const unsigned int id =
        kind == PLAYBACK_TASK::KIND_PLAY
            ? m_quillet.PlaybackControlPlay(channel, type, start, end, EntryByte, UserValue(kind), ToDevice, this)
            : m_quillet.RecDataBackupStart(channel, type, start, end, EntryByte, UserValue(kind), ToDevice, this);
    if (id != 0)
        FileTask(new CFileStreamTask(kind, id, mask, start, end));
    return id;
}

unsigned int CPB_DeviceStreamCtrl::CreateFileStream(unsigned int channel, unsigned long long start,
                                                    unsigned long long end, unsigned int mask)
{
    return OpenFileTask(PLAYBACK_TASK::KIND_PLAY, channel, start, end, mask);
}

unsigned int CPB_DeviceStreamCtrl::CreateFindRecEventInfo(unsigned int channel, unsigned long long start,
                                                          unsigned long long end, unsigned int mask)
{
    CPlaybackLockScope hold(m_taskLock);
    const unsigned int id = m_quillet.PlaybackRequestEvent(channel, static_cast<unsigned char>(mask), start, end,
                                                           UserValue(PLAYBACK_TASK::KIND_SEARCH), ToDevice, this);
    if (id == 0)
        return 0;
    FileTask(new CEventStreamTask(id, mask, start));
    m_quillet.Run(id);
    return id;
}

unsigned int CPB_DeviceStreamCtrl::BackupStreamStart(unsigned int channel, unsigned long long start,
                                                     unsigned long long end, unsigned int mask)
{
    return OpenFileTask(PLAYBACK_TASK::KIND_BACKUP, channel, start, end, mask);
}

bool CPB_DeviceStreamCtrl::BackupStreamStop(unsigned int taskID, signed char wait)
{
    m_taskLock->Lock();
    const bool backup = KindLocked(taskID) == PLAYBACK_TASK::KIND_BACKUP;
    if (!backup || wait == 0) {
        const bool sent = backup && m_quillet.RecDataBackupStop(taskID, 0);
        m_taskLock->Unlock();
        return sent;
    }
    // A waiting stop waits for the device's reply: never under the task lock, which a delivery
    // of that device may be waiting for.
    m_taskLock->Unlock();
    return m_quillet.RecDataBackupStop(taskID, wait);
}

bool CPB_DeviceStreamCtrl::OpenKeyFrameStream(unsigned int taskID)
{
    CPlaybackLockScope hold(m_taskLock);
    return KindLocked(taskID) == PLAYBACK_TASK::KIND_PLAY && m_quillet.OpenOnlyKeyFrame(taskID);
}

bool CPB_DeviceStreamCtrl::CloseKeyFrameStream(unsigned int taskID)
{
    CPlaybackLockScope hold(m_taskLock);
    return KindLocked(taskID) == PLAYBACK_TASK::KIND_PLAY && m_quillet.CloseOnlyKeyFrame(taskID);
}

bool CPB_DeviceStreamCtrl::ExecuteTask(unsigned int taskID)
{
    CPlaybackLockScope hold(m_taskLock);
    const unsigned int kind = KindLocked(taskID);
    // A search was run when it was made.
    if (kind != PLAYBACK_TASK::KIND_PLAY && kind != PLAYBACK_TASK::KIND_BACKUP)
        return false;
    m_quillet.Run(taskID);
    return true;
}

bool CPB_DeviceStreamCtrl::DestroyStream(unsigned int taskID)
{
    CPlaybackLockScope hold(m_taskLock);
    if (KindLocked(taskID) != PLAYBACK_TASK::KIND_PLAY)
        return false;
    m_quillet.PlaybackControlStop(taskID, 0);
    return DeleteStreamTask(taskID);
}

bool CPB_DeviceStreamCtrl::Pause(unsigned int taskID)
{
    CPlaybackLockScope hold(m_taskLock);
    return KindLocked(taskID) == PLAYBACK_TASK::KIND_PLAY && m_quillet.PlaybackControlPause(taskID, 0);
}

bool CPB_DeviceStreamCtrl::Resume(unsigned int taskID)
{
    CPlaybackLockScope hold(m_taskLock);
    return KindLocked(taskID) == PLAYBACK_TASK::KIND_PLAY && m_quillet.PlaybackControlResume(taskID, 0);
}

void CPB_DeviceStreamCtrl::OnWaitForResult(unsigned int taskID, unsigned int channel, signed char ok,
                                           CBufferData* reply, void* userParameter)
{
    const uintptr_t kind = reinterpret_cast<uintptr_t>(userParameter);
    MV_INTERACTION_DEF::event_notify_param event;
    event.words[2] = taskID;
    event.words[3] = channel;
    event.words[4] = PLAYBACK_EVENT::SOURCE_DEVICE;
    switch (kind) {
    case PLAYBACK_TASK::KIND_PLAY:
        event.words[0] = ok ? PLAYBACK_EVENT::EVENT_PLAY_OPENED : PLAYBACK_EVENT::EVENT_PLAY_FAILED;
        event.words[5] = ok ? 0 : ErrorCode(reply);
        break;
    case PLAYBACK_TASK::KIND_BACKUP:
        event.words[0] = ok ? PLAYBACK_EVENT::EVENT_BACKUP_OPENED : PLAYBACK_EVENT::EVENT_BACKUP_FAILED;
        event.words[5] = ok ? 0 : ErrorCode(reply);
        break;
    case PLAYBACK_TASK::KIND_SEARCH: {
        const int length = reply && reply->GetBufferData() ? reply->GetBufferDataLen() : 0;
        if (ok && length > 0) {
            CMarkupSTL doc;
            std::vector<PlaybackTimeSection> sections;
            RecordSearchReply::BuildEventDocument(reply->GetBufferData(), static_cast<size_t>(length), doc,
                                                  sections);
            if (StoreEventInfo(taskID, doc))
                _SetEventTimeSectionVec(taskID, sections);
        }
        event.words[0] = PLAYBACK_EVENT::EVENT_SEARCH_RESULT;
        event.words[4] = 0;
        break;
    }
    default:
        return;
    }
    if (m_sink)
        m_sink->NotifyObserver(event);
}
