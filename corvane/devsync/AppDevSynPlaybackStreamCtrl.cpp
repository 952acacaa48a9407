#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"

#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/PB_StreamCtrlBase.h"
#include "corvane/playback/PlaybackDayTime.h"
#include "corvane/playback/PlaybackQuilletApi.h"
#include "corvane/playback/RecordSearchReply.h"
#include "layer3_abstract/FrameData.h"
#include "tandrel/NodeIterator.h"

#include <QDate>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <list>

using MV_INTERACTION_DEF::_event_info;
using MV_INTERACTION_DEF::event_notify_param;

namespace {

// The first u32 of a failed reply, read only from at least 4 bytes; else 0 (no reply).
unsigned long long ErrorCode(const CBufferData* reply)
{
    if (!reply || !reply->GetBufferData() || reply->GetBufferDataLen() < 4)
        return 0;
    const unsigned char* p = reply->GetBufferData();
    return static_cast<unsigned long long>(p[0]) | static_cast<unsigned long long>(p[1]) << 8 |
           static_cast<unsigned long long>(p[2]) << 16 | static_cast<unsigned long long>(p[3]) << 24;
}

unsigned int DeviceOf(unsigned int channel)
{
    COneNodeIterator node(channel);
    CLocalNode* ch = node.GetNode();
    return ch ? ch->GetDevID() : 0;
}

void* UserValue(unsigned int kind)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(kind));
}

event_notify_param Event(unsigned int code, unsigned long long w1, unsigned long long a, unsigned long long b,
                         unsigned long long c = 0, unsigned long long d = 0)
{
    event_notify_param e;
    e.words[0] = code;
    e.words[1] = w1;
    e.words[2] = a;
    e.words[3] = b;
    e.words[4] = c;
    e.words[5] = d;
    return e;
}

unsigned long long Window(int window)
{
    return static_cast<unsigned long long>(static_cast<long long>(window));
}

// The device-synchronous players take their packets from this control, from start-up on.
[[maybe_unused]] const bool kPlayersFed = (CStreamCtrlConcreteFactory::SetStreamFeed(
    CStreamCtrlConcreteFactory::KIND_DEVSYNC, &CStreamCtrlConcreteFactory::FeedOf<CAppDevSynPlaybackStreamCtrl>), true);

} // namespace

CAppDevSynPlaybackStreamCtrl::CAppDevSynPlaybackStreamCtrl()
    : CAppDevSynPlaybackStreamCtrl(CPlaybackQuilletApi::Quillet())
{
}

CAppDevSynPlaybackStreamCtrl::CAppDevSynPlaybackStreamCtrl(CPlaybackQuilletApi& quillet) : m_quillet(quillet) {}

CAppDevSynPlaybackStreamCtrl::~CAppDevSynPlaybackStreamCtrl()
{
    Quit();
}

bool CAppDevSynPlaybackStreamCtrl::Initial()
{
    return true;
}

void CAppDevSynPlaybackStreamCtrl::Ready()
{
    m_quillet.AddPlaybackStreamObserver(this);
}

void CAppDevSynPlaybackStreamCtrl::UnReady()
{
    m_quillet.DelPlaybackStreamObserver(this);
}

void CAppDevSynPlaybackStreamCtrl::Quit()
{
    std::map<unsigned int, StreamInfo*> tasks;
    {
        CPlaybackLockScope hold(&m_taskLock);
        tasks.swap(m_tasks);
    }
    for (auto& entry : tasks)
        delete entry.second;
}

unsigned int CAppDevSynPlaybackStreamCtrl::File(unsigned int id, unsigned int kind, unsigned long long start,
                                                bool multiChannel, std::vector<unsigned int> channels,
                                                std::vector<int> windows)
{
    if (id == 0)
        return 0;
    auto* record = new StreamInfo;
    record->taskID = id;
    record->kind = kind;
    record->start = start;
    record->multiChannel = multiChannel;
    record->channels = std::move(channels);
    record->windows = std::move(windows);
    CPlaybackLockScope hold(&m_taskLock);
    auto at = m_tasks.find(id);
    if (at != m_tasks.end()) {
        delete at->second;
        at->second = record;
    } else {
        m_tasks.emplace(id, record);
    }
    return id;
}

CAppDevSynPlaybackStreamCtrl::StreamInfo* CAppDevSynPlaybackStreamCtrl::Find(unsigned int id)
{
    auto at = m_tasks.find(id);
    return at == m_tasks.end() ? nullptr : at->second;
}

unsigned int CAppDevSynPlaybackStreamCtrl::CreateFileStream(int count, const unsigned int* channels,
                                                            unsigned long long start, unsigned long long end,
                                                            const int* windows, unsigned int mask)
{
    if (count <= 0 || !channels || !windows)
        return 0;
    std::vector<unsigned int> ids(channels, channels + count);
    const unsigned int id =
        m_quillet.PlaybackControlPlayMultiCh(count, ids.data(), static_cast<unsigned char>(mask), start, end, 0,
                                             UserValue(KIND_PLAY), this);
    return File(id, KIND_PLAY, start, true, std::move(ids), std::vector<int>(windows, windows + count));
}

unsigned int CAppDevSynPlaybackStreamCtrl::CreateFileStream(unsigned int channel, unsigned long long start,
                                                            unsigned long long end, int window, unsigned int mask)
{
    const unsigned int id = m_quillet.PlaybackControlPlay(channel, static_cast<unsigned char>(mask), start, end, 0,
                                                          UserValue(KIND_PLAY), 1, this);
    return File(id, KIND_PLAY, start, false, {channel}, {window});
}

unsigned int CAppDevSynPlaybackStreamCtrl::CreateFindRecEventInfo(unsigned int channel, unsigned long long start,
                                                                  unsigned long long end, int window,
                                                                  unsigned int mask)
{
    const unsigned int id = m_quillet.PlaybackRequestEvent(channel, static_cast<unsigned char>(mask), start, end,
                                                           UserValue(KIND_SEARCH), 1, this);
    return File(id, KIND_SEARCH, start, false, {channel}, {window});
}

bool CAppDevSynPlaybackStreamCtrl::ExecuteTask(unsigned int id)
{
    {
        CPlaybackLockScope hold(&m_taskLock);
        if (!Find(id))
            return false;
    }
    m_quillet.Run(id);
    return true;
}

bool CAppDevSynPlaybackStreamCtrl::DestroyStream(unsigned int id)
{
    {
        CPlaybackLockScope hold(&m_taskLock);
        StreamInfo* record = Find(id);
        if (!record || record->kind != KIND_PLAY)
            return false;
    }
    // Not waited for: the stop never waits for a delivery.
    m_quillet.PlaybackControlStop(id, 0);
    return DeleteStreamTask(id);
}

bool CAppDevSynPlaybackStreamCtrl::DeleteStreamTask(unsigned int id)
{
    {
        CPlaybackLockScope hold(&m_resultLock);
        m_results.erase(id);
    }
    StreamInfo* record = nullptr;
    {
        CPlaybackLockScope hold(&m_taskLock);
        auto at = m_tasks.find(id);
        if (at == m_tasks.end())
            return false;
        record = at->second;
        m_tasks.erase(at);
    }
    delete record;
    return true;
}

bool CAppDevSynPlaybackStreamCtrl::DeleteEventStream(unsigned int id)
{
    int window = -1;
    {
        CPlaybackLockScope hold(&m_taskLock);
        StreamInfo* record = Find(id);
        if (!record || record->kind != KIND_SEARCH)
            return false;
        window = record->windows.empty() ? -1 : record->windows.front();
    }
    if (!DeleteStreamTask(id))
        return false;
    Notify(Event(DEVSYN_EVENT::SEARCH_DELETED, 0, id, Window(window)));
    return true;
}

bool CAppDevSynPlaybackStreamCtrl::StartupKeyframeStream(unsigned int id)
{
    {
        CPlaybackLockScope hold(&m_taskLock);
        StreamInfo* record = Find(id);
        if (!record || record->kind != KIND_PLAY)
            return false;
        record->keyFramesOnly = true;
    }
    return m_quillet.OpenOnlyKeyFrame(id);
}

bool CAppDevSynPlaybackStreamCtrl::ResetKeyframeStream(unsigned int id)
{
    {
        CPlaybackLockScope hold(&m_taskLock);
        StreamInfo* record = Find(id);
        if (!record || record->kind != KIND_PLAY || !record->keyFramesOnly)
            return false;
        record->keyFramesOnly = false;
    }
    return m_quillet.CloseOnlyKeyFrame(id);
}

bool CAppDevSynPlaybackStreamCtrl::IsKeyFrameStream(unsigned int id)
{
    CPlaybackLockScope hold(&m_taskLock);
    StreamInfo* record = Find(id);
    return record && record->keyFramesOnly;
}

void CAppDevSynPlaybackStreamCtrl::RefreshPlay(unsigned int id, unsigned int frameIndex)
{
    {
        CPlaybackLockScope hold(&m_taskLock);
        StreamInfo* record = Find(id);
        if (!record || record->kind != KIND_PLAY)
            return;
    }
    m_quillet.PlaybackControlSendFrameIndex(id, frameIndex);
}

bool CAppDevSynPlaybackStreamCtrl::IsSuccessStream(unsigned int id)
{
    CPlaybackLockScope hold(&m_taskLock);
    StreamInfo* record = Find(id);
    return record && record->success;
}

bool CAppDevSynPlaybackStreamCtrl::SetStreamSuccess(unsigned int id, bool success)
{
    CPlaybackLockScope hold(&m_taskLock);
    StreamInfo* record = Find(id);
    if (!record)
        return false;
    record->success = success;
    return true;
}

bool CAppDevSynPlaybackStreamCtrl::IsStreamNormalEnd(unsigned int id)
{
    CPlaybackLockScope hold(&m_taskLock);
    StreamInfo* record = Find(id);
    return record && record->normalEnd;
}

void CAppDevSynPlaybackStreamCtrl::SetStreamNormalEnd(unsigned int id)
{
    CPlaybackLockScope hold(&m_taskLock);
    if (StreamInfo* record = Find(id))
        record->normalEnd = true;
}

bool CAppDevSynPlaybackStreamCtrl::GetEventInfo(unsigned int id, CMarkupSTL& out)
{
    CPlaybackLockScope hold(&m_resultLock);
    auto at = m_results.find(id);
    if (at == m_results.end())
        return false;
    out = at->second;
    return true;
}

bool CAppDevSynPlaybackStreamCtrl::GetStreamInfo(unsigned int id, StreamInfo& out)
{
    CPlaybackLockScope hold(&m_taskLock);
    StreamInfo* record = Find(id);
    if (!record)
        return false;
    out = *record;
    return true;
}

void CAppDevSynPlaybackStreamCtrl::DeviceEventDataReach(unsigned int id)
{
    unsigned long long dayStart = 0;
    PLAYBACK_EVENT::DayRecordingList sections;
    event_notify_param event;
    {
        CPlaybackLockScope hold(&m_taskLock);
        StreamInfo* record = Find(id);
        if (!record || record->kind != KIND_SEARCH)
            return;
        const QDate day = PlaybackDayTime::DayOf(record->start);
        dayStart = PlaybackDayTime::ToEpoch(day, 0);
        const unsigned long long dayEnd = PlaybackDayTime::ToEpoch(day, 86399);
        CMarkupSTL doc;
        if (GetEventInfo(id, doc) && doc.FindElem("EventItem")) {
            doc.IntoElem();
            while (doc.FindElem("Element")) {
                doc.IntoElem();
                _event_info info;
                unsigned long long start = 0;
                unsigned long long end = 0;
                if (doc.FindElem("Type"))
                    info.type = static_cast<unsigned int>(std::atoi(doc.GetData().c_str()));
                if (doc.FindElem("StartTime"))
                    start = std::strtoull(doc.GetData().c_str(), nullptr, 10);
                if (doc.FindElem("EndTime"))
                    end = std::strtoull(doc.GetData().c_str(), nullptr, 10);
                start = std::min(std::max(start, dayStart), dayEnd);
                end = std::min(std::max(end, dayStart), dayEnd);
                info.start = static_cast<unsigned int>(PlaybackDayTime::SecondsOfDay(start));
                info.end = static_cast<unsigned int>(PlaybackDayTime::SecondsOfDay(end));
                sections.push_back(info);
                doc.OutOfElem();
            }
        }
        const int window = record->windows.empty() ? -1 : record->windows.front();
        const unsigned int channel = record->channels.empty() ? 0 : record->channels.front();
        record->success = !sections.empty();
        if (record->success) {
            event = Event(DEVSYN_EVENT::DAY_RECORDINGS, id, Window(window), 0, 0, channel);
            PLAYBACK_EVENT::PackDayRecordings(event, &dayStart, &sections);
        } else
            event = Event(DEVSYN_EVENT::NO_RECORDINGS, id, Window(window), channel);
    }
    Notify(event);
}

void CAppDevSynPlaybackStreamCtrl::AddOutStreamObsever(CStreamCaptureObserver* observer)
{
    if (!observer)
        return;
    CPlaybackLockScope hold(&m_receiverLock);
    m_receivers.push_back(observer);
}

void CAppDevSynPlaybackStreamCtrl::DelOutStreamObsever(CStreamCaptureObserver* observer)
{
    if (!observer)
        return;
    CPlaybackLockScope hold(&m_receiverLock);
    auto at = std::find(m_receivers.begin(), m_receivers.end(), observer);
    if (at != m_receivers.end())
        m_receivers.erase(at);
}

void CAppDevSynPlaybackStreamCtrl::AddObserver(CObserver<event_notify_param>* observer)
{
    if (!observer)
        return;
    m_observers.Remove(observer);
    m_observers.Add(observer);
}

void CAppDevSynPlaybackStreamCtrl::DeleteObserver(CObserver<event_notify_param>* observer)
{
    m_observers.Remove(observer);
}

void CAppDevSynPlaybackStreamCtrl::Notify(const event_notify_param& event)
{
    m_observers.ForEach([&](CObserver<event_notify_param>* observer) { observer->Update(event, nullptr); });
}

void CAppDevSynPlaybackStreamCtrl::StreamCapture(unsigned int id, const char* data, unsigned long length,
                                                 unsigned int flag)
{
    {
        CPlaybackLockScope hold(&m_taskLock);
        if (!Find(id))
            return;
    }
    CPlaybackLockScope hold(&m_receiverLock);
    for (CStreamCaptureObserver* receiver : m_receivers)
        receiver->StreamCapture(id, data, length, flag);
}

void CAppDevSynPlaybackStreamCtrl::OnWaitForResult(unsigned int id, unsigned int reportedID, signed char ok,
                                                   CBufferData* reply, void* userParameter)
{
    const auto kind = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(userParameter));
    if (kind == KIND_PLAY) {
        unsigned int node = reportedID;
        {
            CPlaybackLockScope hold(&m_taskLock);
            if (StreamInfo* record = Find(id)) {
                const unsigned int first = record->channels.empty() ? 0 : record->channels.front();
                node = record->multiChannel ? DeviceOf(first) : first;
            }
        }
        if (ok)
            Notify(Event(DEVSYN_EVENT::PLAY_OPENED, 0, id, node));
        else
            Notify(Event(DEVSYN_EVENT::PLAY_FAILED, 0, id, node, ErrorCode(reply)));
        return;
    }
    if (kind != KIND_SEARCH)
        return;
    const int length = reply && reply->GetBufferData() ? reply->GetBufferDataLen() : 0;
    if (ok && length > 0) {
        CMarkupSTL doc;
        std::vector<PlaybackTimeSection> ignored;
        RecordSearchReply::BuildEventDocument(reply->GetBufferData(), static_cast<size_t>(length), doc, ignored);
        CPlaybackLockScope hold(&m_resultLock);
        m_results[id] = doc;
    }
    unsigned int node = reportedID;
    {
        CPlaybackLockScope hold(&m_taskLock);
        if (StreamInfo* record = Find(id))
            node = record->channels.empty() ? reportedID : record->channels.front();
    }
    Notify(Event(DEVSYN_EVENT::SEARCH_RESULT, 0, id, node));
}
