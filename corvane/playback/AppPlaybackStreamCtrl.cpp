/*
 * Manages recorded-video searches and the play or backup transfers based on them, translating the
 * stream IDs given to callers into the device's task numbers. A transfer is created on a search:
 * if the result is in, its task is opened at once, otherwise it waits until DeviceEventDataReach
 * opens and starts it. Packets enter StreamCapture by task number, may move the stream on to its
 * next recorded segment, and leave through Deliver under the stream ID. m_streamLock guards the
 * records and m_receiverLock the packet receivers; where both are held, the stream lock is taken
 * first. Events to observers are sent after the stream lock's block has ended.
 */
#include "corvane/playback/AppPlaybackStreamCtrl.h"

#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/playback/PlaybackQuilletApi.h"
#include "layer3_abstract/FrameData.h"
#include "platform/markup/MarkupSTL.h"
#include "tandrel/NodeIterator.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <list>

using MV_INTERACTION_DEF::_event_info;
using MV_INTERACTION_DEF::event_notify_param;

namespace {
// Seconds from the start of 1601, where Windows file times begin, to the start of 1970;
// StreamCapture subtracts it from frame times.
const unsigned long long kFileTimeTo1970 = 11644473600ull;

// Local midnight of the day that holds `time`.
unsigned long long LocalDayStart(unsigned long long time)
{
    // Without the upper bound a huge unsigned value could turn negative in the cast.
    time_t t = static_cast<time_t>(std::min<unsigned long long>(time, 253402300799ull));
    struct tm day;
    // If the local time cannot be had, the day is cut in UTC: 100000 gives 100000 - 13600 = 86400.
    if (!localtime_r(&t, &day))
        return time - time % 86400;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    // Lets mktime work out whether daylight saving applies at midnight, which can differ from the
    // state at `time` on a day when the clocks change.
    day.tm_isdst = -1;
    const time_t midnight = mktime(&day);
    return midnight == static_cast<time_t>(-1) ? time - time % 86400 : static_cast<unsigned long long>(midnight);
}

unsigned long long TodayStart()
{
    return LocalDayStart(static_cast<unsigned long long>(time(nullptr)));
}

// Seconds of the local clock: hour x 3600 + minute x 60 + second.
unsigned int LocalClockSeconds(unsigned long long time)
{
    time_t t = static_cast<time_t>(time);
    struct tm local;
    if (!localtime_r(&t, &local))
        return static_cast<unsigned int>(time % 86400);
    return static_cast<unsigned int>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// Text without digits gives 0 and a number too large gives the type's maximum; the caller clamps
// both to the day searched.
unsigned long long Decimal(const std::string& text)
{
    return std::strtoull(text.c_str(), nullptr, 10);
}

// Releases a held lock for a scope.
class CUnlockScope
{
public:
    explicit CUnlockScope(CLock& lock) : m_lock(lock) { m_lock.Unlock(); }
    ~CUnlockScope() { m_lock.Lock(); }
    CUnlockScope(const CUnlockScope&) = delete;
    CUnlockScope& operator=(const CUnlockScope&) = delete;

private:
    CLock& m_lock;
};

// The playback players take their packets from this control, from start-up on.
[[maybe_unused]] const bool kPlayersFed = (CStreamCtrlConcreteFactory::SetStreamFeed(
    CStreamCtrlConcreteFactory::KIND_PLAYBACK, &CStreamCtrlConcreteFactory::FeedOf<CAppPlaybackStreamCtrl>), true);

} // namespace

CAppPlaybackStreamCtrl::CAppPlaybackStreamCtrl() : CAppPlaybackStreamCtrl(CPlaybackQuilletApi::Quillet()) {}

// The request control is owned here. A record's owner field points to this same object or is null,
// so records must not delete it.
CAppPlaybackStreamCtrl::CAppPlaybackStreamCtrl(CPlaybackQuilletApi& quillet)
    : m_quillet(quillet), m_requests(new CPB_DeviceStreamCtrl(quillet, this))
{
}

// The records hold plain pointers to the request control, so they go before it does.
CAppPlaybackStreamCtrl::~CAppPlaybackStreamCtrl()
{
    ReleaseRecords();
    delete m_requests;
}

void CAppPlaybackStreamCtrl::Ready()
{
    m_quillet.AddPlaybackStreamObserver(this);
}

void CAppPlaybackStreamCtrl::UnReady()
{
    m_quillet.DelPlaybackStreamObserver(this);
}

// The ID map owns the records, while the task index holds just numbers and needs no deletion of
// its own. No task is stopped here.
void CAppPlaybackStreamCtrl::ReleaseRecords()
{
    CPlaybackLockScope hold(&m_streamLock);
    for (auto& entry : m_streams)
        delete entry.second;
    m_streams.clear();
    m_byTask.clear();
}

void CAppPlaybackStreamCtrl::Quit()
{
    ReleaseRecords();
}

// The caller has to hold m_streamLock, and the pointer is good until the lock is released or the
// record is erased.
CAppPlaybackStreamCtrl::MainStreamInfo* CAppPlaybackStreamCtrl::Find(unsigned int streamID)
{
    auto it = m_streams.find(streamID);
    return it == m_streams.end() ? nullptr : it->second;
}

// Finds the transfer that a device packet belongs to. Several stream IDs can be filed under one
// task number, so searches and records of another data source are passed over. The caller holds
// m_streamLock.
CAppPlaybackStreamCtrl::MainStreamInfo* CAppPlaybackStreamCtrl::FindByTask(unsigned int taskID)
{
    auto ids = m_byTask.find(taskID);
    if (ids == m_byTask.end())
        return nullptr;
    for (unsigned int id : ids->second) {
        MainStreamInfo* record = Find(id);
        if (record && record->kind != PLAYBACK_TASK::KIND_SEARCH &&
            record->dataSource == PLAYBACK_EVENT::SOURCE_DEVICE)
            return record;
    }
    return nullptr;
}

// Hands the record over to m_streams, which owns it from now on. A record without a task, such as
// a search or a waiting transfer, is left out of the task index until SetTask gives it a number.
void CAppPlaybackStreamCtrl::File(MainStreamInfo* record)
{
    m_streams[record->streamID] = record;
    if (record->taskID)
        m_byTask[record->taskID].insert(record->streamID);
}

// Changes of a filed record's task number go through here, to keep m_byTask in step. When stream 7
// moves from task 3 to task 5, it leaves the set of 3, that set is dropped if now empty, and 7
// joins the set of 5. Task 0 just removes it from the index.
void CAppPlaybackStreamCtrl::SetTask(MainStreamInfo* record, unsigned int taskID)
{
    if (record->taskID == taskID)
        return;
    if (record->taskID) {
        auto ids = m_byTask.find(record->taskID);
        if (ids != m_byTask.end()) {
            ids->second.erase(record->streamID);
            if (ids->second.empty())
                m_byTask.erase(ids);
        }
    }
    record->taskID = taskID;
    // A record not yet in m_streams gets its number but no index entry; File adds that later.
    if (taskID && m_streams.count(record->streamID))
        m_byTask[taskID].insert(record->streamID);
}

// Removes the record alone; a task still running has to be ended by the caller beforehand. The
// index entry goes first, because SetTask still reads the record.
void CAppPlaybackStreamCtrl::Erase(unsigned int streamID)
{
    auto it = m_streams.find(streamID);
    if (it == m_streams.end())
        return;
    SetTask(it->second, 0);
    delete it->second;
    m_streams.erase(it);
}

// Finds the first segment that holds `start` or begins after it, and moves `start` forward if it
// lies in a gap. The segments have to be in ascending order. With 100-200 and 300-400, a start of
// 150 gives index 0 unchanged, 250 gives index 1 and becomes 300, and 450 gives -1.
int CAppPlaybackStreamCtrl::LookupSegment(const std::vector<DataSegment>& segments, unsigned long long& start)
{
    for (size_t i = 0; i < segments.size(); ++i) {
        if (start < segments[i].start) {
            start = segments[i].start;
            return static_cast<int>(i);
        }
        if (segments[i].end >= start)
            return static_cast<int>(i);
    }
    return -1;
}

unsigned int CAppPlaybackStreamCtrl::CreateSearch(unsigned int channel, unsigned long long start,
                                                  unsigned long long end, int window, unsigned int mask,
                                                  unsigned int source, bool drawEvents)
{
    if (source != PLAYBACK_EVENT::SOURCE_DEVICE && source != PLAYBACK_EVENT::SOURCE_ANY)
        return 0;
    // Held from the request until the record is filed, so an answer arriving on another thread
    // waits and then finds its search.
    CPlaybackLockScope hold(&m_streamLock);
    const unsigned int task = m_requests->CreateFindRecEventInfo(channel, start, end, mask);
    if (task == 0)
        return 0;
    auto* record = new MainStreamInfo;
    record->streamID = m_nextStreamID++;
    record->kind = PLAYBACK_TASK::KIND_SEARCH;
    record->channel = channel;
    record->window = window;
    record->start = start;
    record->end = end;
    record->mask = mask;
    // The number goes into searchTaskID and not taskID, so File does not index it and packet
    // lookup by task cannot hit a search.
    record->searchTaskID = task;
    record->drawEvents = drawEvents;
    File(record);
    return record->streamID;
}

unsigned int CAppPlaybackStreamCtrl::CreateFindRecEventInfo(unsigned int channel, unsigned long long start,
                                                            unsigned long long end, int window, unsigned int mask,
                                                            unsigned int source)
{
    return CreateSearch(channel, start, end, window, mask, source, true);
}

// Runs the same search as CreateFindRecEventInfo, but a result with recordings is not reported to
// the observers as a day list. A result without recordings still is, with words[4] set to 0.
unsigned int CAppPlaybackStreamCtrl::CreateFindBackupEventInfo(unsigned int channel, unsigned long long start,
                                                               unsigned long long end, int window,
                                                               unsigned int mask, unsigned int source)
{
    return CreateSearch(channel, start, end, window, mask, source, false);
}

// Opens a task for the record's kind and returns its number, or 0 if the record has no owner. The
// record itself is left as it was: the caller files the number with SetTask and calls ExecuteTask
// separately.
unsigned int CAppPlaybackStreamCtrl::OpenTask(MainStreamInfo* record, unsigned long long start,
                                              unsigned long long end, unsigned int mask)
{
    if (!record->owner)
        return 0;
    return record->kind == PLAYBACK_TASK::KIND_BACKUP ? record->owner->BackupStreamStart(record->channel, start, end, mask)
                                                      : record->owner->CreateFileStream(record->channel, start, end, mask);
}

// Creates a play or backup on an existing search; any other stream ID is refused with 0. If the
// search has its result, the task is opened here and the caller starts it with ExecuteTask. If
// not, the caller gets an ID at once and DeviceEventDataReach does the rest.
unsigned int CAppPlaybackStreamCtrl::CreateTransfer(unsigned int kind, unsigned int channel, unsigned long long start,
                                                    unsigned long long end, int window, unsigned int mask,
                                                    unsigned int searchStreamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* search = Find(searchStreamID);
    if (!search || search->kind != PLAYBACK_TASK::KIND_SEARCH)
        return 0;
    const bool resultIn = !search->waiting;
    int index = -1;
    if (resultIn) {
        if (search->segments.empty())
            return 0;
        // Moves `start` to the next recording if it lies in a gap; a start after the last
        // recording leaves nothing to transfer.
        index = LookupSegment(search->segments, start);
        if (index < 0)
            return 0;
        // A play that ends before today runs on to the end of the last recording: an end of 18:00
        // yesterday becomes 23:10 if the last segment ends then. Backups, and plays reaching into
        // today, keep the end asked for.
        if (kind == PLAYBACK_TASK::KIND_PLAY && end < TodayStart())
            end = search->segments.back().end;
    }
    auto* record = new MainStreamInfo;
    record->streamID = m_nextStreamID++;
    record->kind = kind;
    record->channel = channel;
    record->window = window;
    record->start = start;
    record->end = end;
    record->mask = mask;
    record->attachedID = searchStreamID;
    if (resultIn) {
        record->segments = search->segments;
        record->segmentIndex = index;
        record->dataSource = record->segments[index].dataSource;
        if (record->dataSource == PLAYBACK_EVENT::SOURCE_DEVICE)
            record->owner = m_requests;
    } else {
        // The waiting search has to name its transfer, as this is how DeviceEventDataReach finds
        // it. One number is kept, so a search has one waiting transfer at a time.
        search->attachedID = record->streamID;
    }
    File(record);
    if (resultIn) {
        const unsigned int task = OpenTask(record, start, end, mask);
        if (task == 0) {
            // A transfer whose task cannot be opened leaves no record behind, and the caller sees
            // 0.
            Erase(record->streamID);
            return 0;
        }
        SetTask(record, task);
        // ExecuteTask refuses a record while this flag is set, so it is cleared once the task has
        // its number.
        record->waiting = false;
    }
    return record->streamID;
}

unsigned int CAppPlaybackStreamCtrl::CreateFileStream(unsigned int channel, unsigned long long start,
                                                      unsigned long long end, int window, unsigned int mask,
                                                      unsigned int searchStreamID)
{
    return CreateTransfer(PLAYBACK_TASK::KIND_PLAY, channel, start, end, window, mask, searchStreamID);
}

unsigned int CAppPlaybackStreamCtrl::BackupStreamStart(unsigned int channel, unsigned long long start,
                                                       unsigned long long end, int window, unsigned int mask,
                                                       unsigned int searchStreamID)
{
    {
        // A channel without a node is refused before anything is filed. The inner block ends the
        // iterator before CreateTransfer takes m_streamLock.
        COneNodeIterator node(channel);
        if (!node.GetNode())
            return 0;
    }
    return CreateTransfer(PLAYBACK_TASK::KIND_BACKUP, channel, start, end, window, mask, searchStreamID);
}

bool CAppPlaybackStreamCtrl::ExecuteTask(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    // A waiting transfer has no task yet and is refused; it needs no second call, since
    // DeviceEventDataReach starts it when the search result comes.
    if (!record || record->waiting || !record->owner)
        return false;
    return record->owner->ExecuteTask(record->taskID);
}

bool CAppPlaybackStreamCtrl::Pause(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    // Backups and searches cannot be paused, and a play still waiting for its search has no owner;
    // both give false.
    if (!record || record->kind != PLAYBACK_TASK::KIND_PLAY || !record->owner)
        return false;
    return record->owner->Pause(record->taskID);
}

bool CAppPlaybackStreamCtrl::Resume(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    if (!record || record->kind != PLAYBACK_TASK::KIND_PLAY || !record->owner)
        return false;
    return record->owner->Resume(record->taskID);
}

bool CAppPlaybackStreamCtrl::RefreshPlay(unsigned int streamID, unsigned int frameIndex)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    // The request goes straight to the quillet, past the record's owner, so the device source and
    // a valid task number are checked here.
    if (!record || record->kind != PLAYBACK_TASK::KIND_PLAY ||
        record->dataSource != PLAYBACK_EVENT::SOURCE_DEVICE || record->taskID == 0)
        return false;
    return m_quillet.PlaybackControlSendFrameIndex(record->taskID, frameIndex);
}

bool CAppPlaybackStreamCtrl::StartupKeyframeStream(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    if (!record || !record->owner)
        return false;
    // The mark is set whatever the request below returns, and ResetKeyframeStream depends on it.
    // For a source other than the device the mark is all that changes.
    record->keyFramesOnly = true;
    if (record->dataSource != PLAYBACK_EVENT::SOURCE_DEVICE)
        return true;
    return record->owner->OpenKeyFrameStream(record->taskID);
}

bool CAppPlaybackStreamCtrl::ResetKeyframeStream(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    // Without an earlier StartupKeyframeStream there is nothing to take back, and the answer is
    // false.
    if (!record || !record->owner || !record->keyFramesOnly)
        return false;
    record->keyFramesOnly = false;
    if (record->dataSource != PLAYBACK_EVENT::SOURCE_DEVICE)
        return true;
    return record->owner->CloseKeyFrameStream(record->taskID);
}

// Ends the running task but keeps the record filed, so that SwitchSegment can give it a new one.
// With the number set to 0, late packets of the old task find no record in StreamCapture.
void CAppPlaybackStreamCtrl::StopTask(MainStreamInfo* record)
{
    if (!record->owner || record->taskID == 0)
        return;
    const unsigned int task = record->taskID;
    if (record->kind == PLAYBACK_TASK::KIND_BACKUP) {
        // The 0 asks for a stop without waiting, because the stream lock is held here.
        record->owner->BackupStreamStop(task, 0);
        record->owner->DeleteStreamTask(task);
    } else {
        record->owner->DestroyStream(task);
    }
    SetTask(record, 0);
}

// Ends the current task and continues the stream in segment `index` from `start`, under the same
// stream ID. The caller holds m_streamLock and passes an index within the record's segments.
void CAppPlaybackStreamCtrl::SwitchSegment(MainStreamInfo* record, int index, unsigned long long start)
{
    // The end and mask of the running task are read before StopTask, while its number is still
    // known. The record's own values serve if they cannot be had.
    unsigned long long oldStart = 0, oldEnd = record->end;
    unsigned int oldMask = record->mask;
    if (record->owner)
        record->owner->GetStreamTimeInfo(record->taskID, oldStart, oldEnd, oldMask);
    StopTask(record);
    record->segmentIndex = index;
    record->dataSource = record->segments[static_cast<size_t>(index)].dataSource;
    // A segment from another source has no owner here; OpenTask then returns 0 and the record
    // stays without a task.
    record->owner = record->dataSource == PLAYBACK_EVENT::SOURCE_DEVICE ? m_requests : nullptr;
    const unsigned int task = OpenTask(record, start, oldEnd, oldMask);
    if (task != 0) {
        SetTask(record, task);
        // Started at once, since the stream was already running and its user is not asked again.
        record->owner->ExecuteTask(task);
    }
}

bool CAppPlaybackStreamCtrl::RequestSwitchStream(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    if (!record || !record->owner)
        return false;
    // Skips segments from the current source. With the sources device, device and another, a
    // stream at index 0 goes on at index 2. If no later segment differs, nothing is stopped and
    // the answer is false.
    for (size_t i = static_cast<size_t>(record->segmentIndex + 1); i < record->segments.size(); ++i) {
        if (record->segments[i].dataSource != record->dataSource) {
            SwitchSegment(record, static_cast<int>(i), record->segments[i].start);
            return true;
        }
    }
    return false;
}

// Takes in the result of a search. Under the stream lock it fills the segments, prepares the event
// for the observers, and opens and starts the transfer that was waiting; the event is sent after
// the lock is released.
void CAppPlaybackStreamCtrl::DeviceEventDataReach(unsigned int searchTaskID)
{
    std::vector<event_notify_param> events;
    // The day event carries the addresses of these two, so they are declared outside the locked
    // block. An observer that needs the data later has to copy it.
    unsigned long long dayStart = 0;
    PLAYBACK_EVENT::DayRecordingList found;
    {
        CPlaybackLockScope hold(&m_streamLock);
        MainStreamInfo* search = nullptr;
        // Search numbers are not in m_byTask, so the records are walked. Once a search is no
        // longer waiting, a further report for it finds nothing and is ignored.
        for (auto& entry : m_streams) {
            MainStreamInfo* r = entry.second;
            if (r->kind == PLAYBACK_TASK::KIND_SEARCH && r->searchTaskID == searchTaskID && r->waiting) {
                search = r;
                break;
            }
        }
        if (!search)
            return;

        // Segments already taken over from an earlier report are kept and not appended a second
        // time.
        if (search->segments.empty()) {
            std::vector<PlaybackTimeSection> sections;
            m_requests->GetEventTimeSections(searchTaskID, sections);
            for (const PlaybackTimeSection& s : sections)
                search->segments.push_back({s.start, s.end, PLAYBACK_EVENT::SOURCE_DEVICE});
        }
        const bool any = !search->segments.empty();
        search->success = any;
        if (!any) {
            event_notify_param e;
            e.words[0] = PLAYBACK_EVENT::EVENT_NO_RECORDINGS;
            e.words[1] = search->streamID;
            // Widening through the signed type keeps a negative window: -1 becomes all ones and
            // reads as -1 again when cast back.
            e.words[2] = static_cast<unsigned long long>(static_cast<long long>(search->window));
            e.words[3] = search->channel;
            e.words[4] = search->drawEvents ? 1 : 0;
            events.push_back(e);
        } else if (search->drawEvents) {
            // The list covers the local day on which the search begins, even if the search itself
            // spans more.
            dayStart = LocalDayStart(search->start);
            const unsigned long long dayEnd = RecordSearchReply::LocalDayEnd(dayStart);
            CMarkupSTL doc;
            // If the event list cannot be read, `found` stays empty and the day event is still
            // sent.
            if (m_requests->GetEventInfo(searchTaskID, doc) && doc.FindElem("EventItem")) {
                doc.IntoElem();
                while (doc.FindElem("Element")) {
                    doc.IntoElem();
                    _event_info info;
                    unsigned long long s = 0, e = 0;
                    if (doc.FindElem("Type"))
                        info.type = static_cast<unsigned int>(std::atoi(doc.GetData().c_str()));
                    if (doc.FindElem("StartTime"))
                        s = Decimal(doc.GetData());
                    if (doc.FindElem("EndTime"))
                        e = Decimal(doc.GetData());
                    // Recordings reaching over midnight are cut to the day. One from 23:50 the day
                    // before until 00:20 becomes 0 to 1200 in seconds of the day.
                    s = std::min(std::max(s, dayStart), dayEnd);
                    e = std::min(std::max(e, dayStart), dayEnd);
                    info.start = LocalClockSeconds(s);
                    info.end = LocalClockSeconds(e);
                    found.push_back(info);
                    // Steps back to the level of the elements; without it the next search would
                    // look for siblings inside this one.
                    doc.OutOfElem();
                }
            }
            event_notify_param e;
            e.words[0] = PLAYBACK_EVENT::EVENT_DAY_RECORDINGS;
            e.words[1] = search->streamID;
            e.words[2] = static_cast<unsigned long long>(static_cast<long long>(search->window));
            PLAYBACK_EVENT::PackDayRecordings(e, &dayStart, &found);
            e.words[5] = search->channel;
            events.push_back(e);
        }

        // The transfer may not have been created yet or may be gone already. The search then just
        // counts as answered, and a later CreateTransfer opens its task directly.
        MainStreamInfo* attached = search->attachedID ? Find(search->attachedID) : nullptr;
        if (!attached) {
            search->waiting = false;
        } else if (any) {
            // From here the steps match those of CreateTransfer with the result in: move the start
            // into a recording, extend the end of a past day's play, and copy the segments. A
            // change to one has to be made in the other.
            unsigned long long start = attached->start;
            const int index = LookupSegment(search->segments, start);
            if (index >= 0) {
                unsigned long long end = attached->end;
                if (attached->kind == PLAYBACK_TASK::KIND_PLAY && end < TodayStart())
                    end = search->segments.back().end;
                attached->segments = search->segments;
                attached->segmentIndex = index;
                attached->dataSource = attached->segments[static_cast<size_t>(index)].dataSource;
                attached->start = start;
                attached->end = end;
                if (attached->dataSource == PLAYBACK_EVENT::SOURCE_DEVICE)
                    attached->owner = m_requests;
                if (attached->kind == PLAYBACK_TASK::KIND_PLAY || attached->kind == PLAYBACK_TASK::KIND_BACKUP) {
                    const unsigned int task = OpenTask(attached, start, end, attached->mask);
                    SetTask(attached, task);
                    attached->waiting = false;
                    if (task != 0) {
                        // An ExecuteTask by the caller was refused while the transfer waited, so
                        // the task is started here.
                        attached->owner->ExecuteTask(task);
                        search->waiting = false;
                    }
                } else {
                    attached->waiting = false;
                }
            }
        }
    }
    // Outside the stream lock: the addresses of 0x312 stay valid until every observer returned.
    for (const event_notify_param& e : events)
        NotifyObserver(e);
}

void CAppPlaybackStreamCtrl::DestroyStream(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    if (!record)
        return;
    if (record->owner && record->taskID)
        record->owner->DestroyStream(record->taskID);
    Erase(streamID);
}

// Stops a backup and removes both its record and its search. With `wait` 0 this happens in one go
// under the lock; otherwise the lock is released while the device is waited for.
bool CAppPlaybackStreamCtrl::BackupStreamStop(unsigned int streamID, signed char wait)
{
    CPB_StreamCtrlBase* owner = nullptr;
    unsigned int task = 0;
    {
        CPlaybackLockScope hold(&m_streamLock);
        MainStreamInfo* record = Find(streamID);
        if (!record)
            return false;
        owner = record->owner;
        task = record->taskID;
        if (!owner || wait == 0) {
            // Without an owner the backup still waits for its search: it goes with the search, so
            // that the result finds nothing to start.
            const bool stopped = owner && owner->BackupStreamStop(task, 0);
            // Read before the deletions, which free the record. DeleteStreamTask takes
            // m_streamLock again on this thread, so that lock has to be recursive.
            const unsigned int search = record->attachedID;
            DeleteStreamTask(search);
            DeleteStreamTask(streamID);
            return stopped;
        }
    }
    // A waiting stop waits for the device: never under the stream lock, which a delivery of that
    // device may be waiting for. The records go first, so that no packet is passed on meanwhile.
    unsigned int search = 0;
    {
        CPlaybackLockScope hold(&m_streamLock);
        // Looked up again, because the lock was released in between and the record may have been
        // erased by another thread.
        MainStreamInfo* record = Find(streamID);
        if (record) {
            search = record->attachedID;
            // Without an owner, calls such as ExecuteTask refuse the stream during the wait.
            // Without a task number, StreamCapture no longer finds it.
            record->owner = nullptr;
            SetTask(record, 0);
        }
    }
    // The owner is the request control, which lives as long as this object, so the copied pointer
    // can be used without the lock. It is not null here: that case returned above.
    const bool stopped = owner->BackupStreamStop(task, wait);
    owner->DeleteStreamTask(task);
    CPlaybackLockScope hold(&m_streamLock);
    // The backup's task is already deleted and its record has no owner, so for the backup this
    // just erases the record. The search still has its own request to delete.
    DeleteStreamTask(search);
    DeleteStreamTask(streamID);
    return stopped;
}

// Removes any kind of stream: a search gives up its request, a transfer its task if it has one. An
// unknown ID gives false, so BackupStreamStop may pass the ID of a search that is already gone.
bool CAppPlaybackStreamCtrl::DeleteStreamTask(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    if (!record)
        return false;
    if (record->kind == PLAYBACK_TASK::KIND_SEARCH)
        m_requests->DeleteEventStream(record->searchTaskID);
    else if (record->owner && record->taskID)
        record->owner->DeleteStreamTask(record->taskID);
    Erase(streamID);
    return true;
}

// Deletes a search and tells the observers, which DeleteStreamTask does not do.
bool CAppPlaybackStreamCtrl::DeleteEventStream(unsigned int streamID)
{
    event_notify_param e;
    {
        CPlaybackLockScope hold(&m_streamLock);
        MainStreamInfo* record = Find(streamID);
        if (!record || record->kind != PLAYBACK_TASK::KIND_SEARCH)
            return false;
        m_requests->DeleteEventStream(record->searchTaskID);
        // Filled before Erase, as the window is read from the record. The stream ID is in words[2]
        // here, while the events of DeviceEventDataReach carry it in words[1].
        e.words[0] = PLAYBACK_EVENT::EVENT_SEARCH_DELETED;
        e.words[2] = streamID;
        e.words[3] = static_cast<unsigned long long>(static_cast<long long>(record->window));
        Erase(streamID);
    }
    // Sent with the stream lock released, so an observer on another thread's lock cannot block
    // against it.
    NotifyObserver(e);
    return true;
}

// For an unknown stream the answer is false and `channel` keeps its value; GetIndexByStreamID
// treats `window` the same way.
bool CAppPlaybackStreamCtrl::GetNodeIDByStreamID(unsigned int streamID, unsigned int& channel)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    if (!record)
        return false;
    channel = record->channel;
    return true;
}

bool CAppPlaybackStreamCtrl::GetIndexByStreamID(unsigned int streamID, int& window)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    if (!record)
        return false;
    window = record->window;
    return true;
}

// An unknown stream gives 0, as it does in GetStreamDataSource.
unsigned int CAppPlaybackStreamCtrl::GetStreamType(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    return record ? record->kind : 0;
}

unsigned int CAppPlaybackStreamCtrl::GetStreamDataSource(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    return record ? record->dataSource : 0;
}

bool CAppPlaybackStreamCtrl::IsSuccessStream(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    return record && record->success;
}

void CAppPlaybackStreamCtrl::SetStreamSuccess(unsigned int streamID, bool success)
{
    CPlaybackLockScope hold(&m_streamLock);
    if (MainStreamInfo* record = Find(streamID))
        record->success = success;
}

bool CAppPlaybackStreamCtrl::IsStreamNormalEnd(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    return record && record->normalEnd;
}

// The mark is set from outside when a player has seen the end; no code here clears it again.
void CAppPlaybackStreamCtrl::SetStreamNormalEnd(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    if (MainStreamInfo* record = Find(streamID))
        record->normalEnd = true;
}

bool CAppPlaybackStreamCtrl::IsKeyFrameStream(unsigned int streamID)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    return record && record->keyFramesOnly;
}

bool CAppPlaybackStreamCtrl::GetSegmentIndex(unsigned int streamID, int& index)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    if (!record)
        return false;
    index = record->segmentIndex;
    return true;
}

// Links one direction: the other stream's record is left as it is, and its ID is not checked.
void CAppPlaybackStreamCtrl::SetAttachStream(unsigned int streamID, unsigned int attachedID)
{
    CPlaybackLockScope hold(&m_streamLock);
    if (MainStreamInfo* record = Find(streamID))
        record->attachedID = attachedID;
}

// Task numbers are told apart by their data source, so both have to match. Returns 0 if no stream
// does.
unsigned int CAppPlaybackStreamCtrl::GetMainStream(unsigned int taskID, unsigned int dataSource)
{
    CPlaybackLockScope hold(&m_streamLock);
    for (auto& entry : m_streams)
        if (entry.second->taskID == taskID && entry.second->dataSource == dataSource)
            return entry.first;
    return 0;
}

// Reports the times held by the running task, which can differ from those first asked for after a
// switch of segment. A transfer still waiting has no owner and gives false.
bool CAppPlaybackStreamCtrl::GetStreamTimeInfo(unsigned int streamID, unsigned long long& start,
                                               unsigned long long& end, unsigned int& mask)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    if (!record || !record->owner)
        return false;
    return record->owner->GetStreamTimeInfo(record->taskID, start, end, mask);
}

bool CAppPlaybackStreamCtrl::GetEventInfo(unsigned int streamID, CMarkupSTL& out, unsigned int dataSource)
{
    if (dataSource != PLAYBACK_EVENT::SOURCE_DEVICE)
        return false;
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = Find(streamID);
    // A transfer leads to its search through attachedID, so callers can pass either ID. If that
    // search has been deleted the answer is false.
    if (record && record->kind != PLAYBACK_TASK::KIND_SEARCH)
        record = Find(record->attachedID);
    if (!record || record->kind != PLAYBACK_TASK::KIND_SEARCH)
        return false;
    return m_requests->GetEventInfo(record->searchTaskID, out);
}

// Receivers have a lock of their own, so adding one does not wait for the stream records. An
// observer added twice gets each packet twice and has to be removed twice.
void CAppPlaybackStreamCtrl::AddOutStreamObsever(CStreamCaptureObserver* observer)
{
    if (!observer)
        return;
    CPlaybackLockScope hold(&m_receiverLock);
    m_receivers.push_back(observer);
}

void CAppPlaybackStreamCtrl::DelOutStreamObsever(CStreamCaptureObserver* observer)
{
    CPlaybackLockScope hold(&m_receiverLock);
    auto it = std::find(m_receivers.begin(), m_receivers.end(), observer);
    if (it != m_receivers.end())
        m_receivers.erase(it);
}

void CAppPlaybackStreamCtrl::AddObserver(CObserver<event_notify_param>* observer)
{
    if (!observer)
        return;
    // Removing first keeps an observer registered once however often it is added, and moves it to
    // the end.
    m_eventObservers.Remove(observer);
    m_eventObservers.Add(observer);
}

void CAppPlaybackStreamCtrl::DeleteObserver(CObserver<event_notify_param>* observer)
{
    m_eventObservers.Remove(observer);
}

void CAppPlaybackStreamCtrl::ClearAllOberver()
{
    m_eventObservers.Clear();
}

void CAppPlaybackStreamCtrl::NotifyObserver(event_notify_param event)
{
    m_eventObservers.ForEach([&](CObserver<event_notify_param>* observer) { observer->Update(event, this); });
}

// Short form for events with two values. They go into words[2] and words[3]; words[1] keeps its
// default.
void CAppPlaybackStreamCtrl::NotifyObserver(unsigned int code, unsigned int p1, unsigned int p2)
{
    event_notify_param e;
    e.words[0] = code;
    e.words[2] = p1;
    e.words[3] = p2;
    NotifyObserver(e);
}

// The lock is held during the calls, so once DelOutStreamObsever returns on another thread, no
// delivery to that receiver is still running. A receiver must not add or remove receivers from
// within its call, as that would change the list being walked.
void CAppPlaybackStreamCtrl::Deliver(unsigned int streamID, const char* data, unsigned long length,
                                     unsigned int flag)
{
    CPlaybackLockScope hold(&m_receiverLock);
    for (CStreamCaptureObserver* receiver : m_receivers)
        receiver->StreamCapture(streamID, data, length, flag);
}

// Takes the packets of the device tasks. Apart from passing them on, it compares frame times with
// the segments and moves the stream to the next one when the current one is over. The stream lock
// is held throughout, during Deliver too.
void CAppPlaybackStreamCtrl::StreamCapture(unsigned int taskID, const char* data, unsigned long length,
                                           unsigned int flag)
{
    CPlaybackLockScope hold(&m_streamLock);
    MainStreamInfo* record = FindByTask(taskID);
    if (!record || record->segments.empty())
        return;
    const size_t n = record->segments.size();
    // An empty packet marks the end of a task. With three segments and index 0, an end with flag 0
    // opens segment 1 and the receivers hear nothing of it; at index 2 it is passed on as the end
    // of the stream.
    if (length == 0 || !data) {
        const size_t next = static_cast<size_t>(record->segmentIndex + 1);
        // A failed end (a dropped connection) ends the stream too: a reopen would meet the same
        // device, and the players would never learn of the end.
        if (record->segmentIndex < 0 || next >= n || flag != 0) {
            Deliver(record->streamID, nullptr, 0, flag);
            return;
        }
        SwitchSegment(record, static_cast<int>(next), record->segments[next].start);
        return;
    }

    // Only a frame header read within the packet gives a time; without one the packet passes.
    CFrameData frame(data, static_cast<int>(std::min<unsigned long>(length, 0x7FFFFFFF)), 0);
    _frame_header_info header;
    const unsigned char type = frame.GetStreamType();
    if (type != CFrameData::STREAM_TYPE_NO_HEADER_1 && type != CFrameData::STREAM_TYPE_NO_HEADER_2 &&
        frame.GetHeaderInfoOfFrame(header) && header.time != 0 && record->segmentIndex >= 0) {
        // Frame times count 100-nanosecond steps from 1601: 117444736000000000 becomes 11744473600
        // seconds, and less the offset 100000000 seconds since 1970.
        const unsigned long long seconds =
            static_cast<unsigned int>(header.time / 10000000ull - kFileTimeTo1970);
        const size_t i = static_cast<size_t>(record->segmentIndex);
        if (i < n && seconds > record->segments[i].end) {
            if (i + 1 < n) {
                const DataSegment& next = record->segments[i + 1];
                // The next recording begins elsewhere, so a new task is opened at its start and
                // this packet is dropped. With 100-200 and 300-400, a frame at 201 restarts the
                // stream at 300.
                if (seconds != next.start) {
                    SwitchSegment(record, static_cast<int>(i + 1), next.start);
                    return;
                }
                // The recordings join without a gap but come from different sources, which one
                // task cannot serve, so the task is changed here too.
                if (next.dataSource != record->dataSource) {
                    SwitchSegment(record, static_cast<int>(i + 1), next.start);
                    return;
                }
                // The same source goes on without a gap: with 100-200 and 201-300, a frame at 201
                // moves the index, the task runs on and the packet is delivered.
                record->segmentIndex = static_cast<int>(i + 1);
            } else {
                // Past the last segment the index becomes the segment count. Later frames then
                // skip this check and are still delivered, and the next empty packet is passed on
                // as the end.
                record->segmentIndex = static_cast<int>(n);
            }
        }
    }
    Deliver(record->streamID, data, length, flag);
}
