/*
 * Runs backup downloads from start to stop. CBackupOpHelper keeps one record per stream: it
 * creates the search, then the stream, has CBackupStreamManage open a writer for it, files the
 * record and only then executes the stream. CBackupStreamManage files the writers under IDs of its
 * own, which the records carry to reach them again. Stopping goes through both: the stream is
 * stopped, the writer is taken from the registry and quit, and the record is deleted. Each class
 * has its own lock, and the helper calls the registry while holding its own.
 */
#include "corvane/devsync/BackupStreamManage.h"

#include "corvane/devsync/BEX_BackupStream.h"
#include "corvane/devsync/DownLoadTaskDlg.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/PB_StreamCtrlBase.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

// Goes from the channel's node to its device's node and answers that node's type, 0 when either is
// missing. Only the device ID leaves the inner block, so the first iterator is gone before the
// second is made.
unsigned int DeviceTypeOf(unsigned int channel)
{
    unsigned int device = 0;
    {
        COneNodeIterator one(channel);
        CLocalNode* node = one.GetNode();
        if (!node)
            return 0;
        device = node->GetDevID();
    }
    COneNodeIterator dev(device);
    CLocalNode* node = dev.GetNode();
    return node ? node->GetNodeType() : 0;
}

CBEX_BackupStream* NewBackupWriter() { return new CBEX_BackupStream; }

} // namespace

CBackupStreamManage::CBackupStreamManage() : m_factory(new CStreamCtrlConcreteFactory)
{
    CStreamCtrlConcreteFactory::SetBackupStreamCreator(&NewBackupWriter);
    Initial();
}

CBackupStreamManage::~CBackupStreamManage()
{
    ClearInvalidBackupStream();
    // A writer's quit joins threads whose notices may ask the registry: quit them unlocked.
    std::map<unsigned int, CSingleBackup*> writers;
    {
        CPlaybackLockScope guard(&m_mapLock);
        // From here a notice that asks for a writer finds none and reads its state as idle.
        writers.swap(m_writers);
    }
    for (auto& entry : writers) {
        entry.second->Quit();
        delete entry.second;
    }
    delete m_factory;
}

CSingleBackup* CBackupStreamManage::Writer(unsigned int writerID)
{
    CPlaybackLockScope guard(&m_mapLock);
    auto it = m_writers.find(writerID);
    return it == m_writers.end() ? nullptr : it->second;
}

void CBackupStreamManage::SetNextWriterID(unsigned int id)
{
    CPlaybackLockScope guard(&m_mapLock);
    m_nextID = id;
}

unsigned int CBackupStreamManage::GetBackupState(unsigned int writerID)
{
    CSingleBackup* w = Writer(writerID);
    // An unknown or already stopped writer counts as idle, so callers need no separate check.
    return w ? w->GetCurrentState() : static_cast<unsigned int>(CSingleBackup::STATE_IDLE);
}

bool CBackupStreamManage::SetBackupState(unsigned int writerID, unsigned int state)
{
    CPlaybackLockScope guard(&m_mapLock);
    auto it = m_writers.find(writerID);
    if (it == m_writers.end())
        return false;
    it->second->SetCurrentState(state);
    return true;
}

QString CBackupStreamManage::GetStreamFileFullPath(unsigned int writerID)
{
    CPlaybackLockScope guard(&m_mapLock);
    auto it = m_writers.find(writerID);
    return it == m_writers.end() ? QString() : it->second->GetStreamFileFullPath();
}

// "/data/b/20210101_000000_17" gives "/data/b". The answer is empty for an unknown writer, and
// also for a file directly under "/".
QString CBackupStreamManage::GetStreamFileDir(unsigned int writerID)
{
    const QString path = GetStreamFileFullPath(writerID);
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QString() : path.left(slash);
}

void CBackupStreamManage::SetItemData(unsigned int writerID, unsigned int value)
{
    CPlaybackLockScope guard(&m_mapLock);
    auto it = m_writers.find(writerID);
    if (it != m_writers.end())
        it->second->SetItemData(value);
}

unsigned int CBackupStreamManage::GetItemData(unsigned int writerID)
{
    CPlaybackLockScope guard(&m_mapLock);
    auto it = m_writers.find(writerID);
    return it == m_writers.end() ? 0 : it->second->GetItemData();
}

void CBackupStreamManage::ClearInvalidBackupStream()
{
    CPlaybackLockScope guard(&m_retiredLock);
    for (CSingleBackup* w : m_retired)
        delete w;
    m_retired.clear();
}

// Answers the new writer's ID, or 0 when nothing is left running. Writers stopped earlier are
// deleted here first.
unsigned int CBackupStreamManage::SaveStreamToFile(unsigned int streamID, unsigned long long start,
                                                   unsigned long long end, unsigned int deviceType,
                                                   const QString& folder)
{
    ClearInvalidBackupStream();
    CBEX_BackupStream* writer = m_factory->CreateBackupStream(deviceType);
    if (!writer)
        return 0;
    // A writer without port or file is taken down again: no download runs without a file.
    if (writer->Initial(folder) != 1 || writer->Attach(streamID, start, end) != 1) {
        // Needed even when Initial failed, as the writer has registered itself by then.
        writer->Quit();
        delete writer;
        return 0;
    }
    m_mapLock.Lock();
    const unsigned int id = m_nextID;
    // 0 is the answer for failure and can't serve as an ID. The test and the filing share one hold
    // of the lock, so two starts can't get the same ID.
    const bool taken = m_writers.count(id) != 0 || id == 0;
    if (!taken) {
        m_writers[id] = writer;
        ++m_nextID;
    }
    m_mapLock.Unlock();
    if (taken) {
        // The recording has already begun, so packets are turned away first and the port is closed
        // after. This runs outside the map lock because Quit waits for the retry thread.
        writer->Detach();
        writer->Quit();
        delete writer;
        return 0;
    }
    return id;
}

bool CBackupStreamManage::StopSaveFile(unsigned int writerID, QString& path)
{
    path.clear();
    CSingleBackup* writer = nullptr;
    {
        CPlaybackLockScope guard(&m_mapLock);
        auto it = m_writers.find(writerID);
        if (it == m_writers.end())
            return false;
        writer = it->second;
        // Taken out under the lock before anything else, so of two stops for the same ID one gets
        // the writer and the other gets false.
        m_writers.erase(it);
    }
    path = writer->GetStreamFileFullPath();
    writer->Detach();
    writer->Quit();
    // The writer is parked, not deleted, since a pointer handed out by Writer may still be in use.
    // The next SaveStreamToFile or the destructor deletes it.
    CPlaybackLockScope guard(&m_retiredLock);
    m_retired.push_back(writer);
    return true;
}

// --- tasks ---

CBackupOpHelper::CBackupOpHelper() = default;

// Frees the records only. Streams and writers are stopped by Quit, which has to run earlier.
CBackupOpHelper::~CBackupOpHelper()
{
    CPlaybackLockScope guard(&m_lock);
    for (auto& entry : m_tasks)
        delete entry.second;
    m_tasks.clear();
}

// Every step that fails undoes the ones before it and names its reason through why, so a refused
// start leaves no record behind. Both out pointers may be null.
bool CBackupOpHelper::StartDownload(const QString& folder, unsigned int channel, unsigned long long start,
                                    unsigned long long end, int window, unsigned int mask, unsigned int source,
                                    unsigned int* streamID, StartResult* why)
{
    CPlaybackLockScope guard(&m_lock);
    CAppPlaybackStreamCtrl* ctrl = CAppPlaybackStreamCtrl::Instance();
    auto fail = [why](StartResult r) {
        if (why)
            *why = r;
        return false;
    };
    const unsigned int search = ctrl->CreateFindBackupEventInfo(channel, start, end, window, mask, source);
    if (search == 0)
        return fail(START_NO_SEARCH);
    const unsigned int stream = ctrl->BackupStreamStart(channel, start, end, window, mask, search);
    if (stream == 0) {
        ctrl->DeleteStreamTask(search);
        return fail(START_NO_STREAM);
    }
    CBackupStreamManage* writers = CBackupStreamManage::Instance();
    const unsigned int writer = writers->SaveStreamToFile(stream, start, end, DeviceTypeOf(channel), folder);
    if (writer == 0) {
        ctrl->BackupStreamStop(stream, 0);
        ctrl->DeleteStreamTask(search);
        return fail(START_NO_WRITER);
    }
    // Gives the writer the stream ID to put into events raised after Detach.
    writers->SetItemData(writer, stream);
    auto* info = new BackupInfo;
    info->channel = channel;
    info->mask = mask;
    info->start = start;
    info->end = end;
    info->writerID = writer;
    // Holds the folder while the download runs; StopLocked has it replaced by the full path of the
    // file.
    info->path = folder;
    info->searchID = search;
    // Filed before the stream is executed: a result arriving on another thread waits for m_lock in
    // HasTask or StreamOfSearch and then finds the task.
    m_tasks[stream] = info;
    ctrl->ExecuteTask(stream);
    if (streamID)
        *streamID = stream;
    if (why)
        *why = START_OK;
    return true;
}

// The caller holds m_lock and must erase the map entry afterwards, as the entry still points to
// the deleted record. The stream is stopped first so that the writer isn't taken down while
// packets are still being asked for.
void CBackupOpHelper::StopLocked(std::map<unsigned int, BackupInfo*>::iterator it, QString* path)
{
    BackupInfo* info = it->second;
    CAppPlaybackStreamCtrl::Instance()->BackupStreamStop(it->first, 0);
    CBackupStreamManage::Instance()->StopSaveFile(info->writerID, info->path);
    if (path)
        *path = info->path;
    delete info;
}

bool CBackupOpHelper::StopDownload(unsigned int streamID)
{
    {
        CPlaybackLockScope guard(&m_lock);
        auto it = m_tasks.find(streamID);
        if (it == m_tasks.end())
            return false;
        StopLocked(it, nullptr);
        m_tasks.erase(it);
    }
    // The dialog is told after the lock is released, so whatever it calls here in return doesn't
    // run under m_lock.
    DownLoadTaskDlg::Instance()->RemoveDownloadTask(streamID);
    return true;
}

void CBackupOpHelper::CloseDownloadByChannel(unsigned int channel)
{
    // The IDs are collected first because StopDownload takes the lock itself and erases from the
    // map being walked. A stream that has gone in the meantime just answers false.
    std::vector<unsigned int> streams;
    {
        CPlaybackLockScope guard(&m_lock);
        for (auto& entry : m_tasks)
            if (entry.second->channel == channel)
                streams.push_back(entry.first);
    }
    for (unsigned int stream : streams)
        StopDownload(stream);
}

void CBackupOpHelper::Quit()
{
    {
        CPlaybackLockScope guard(&m_lock);
        for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it)
            StopLocked(it, nullptr);
        m_tasks.clear();
    }
    DownLoadTaskDlg::Instance()->RemoveAllDownloadTask();
}

int CBackupOpHelper::GetDownloadingTaskCount()
{
    CPlaybackLockScope guard(&m_lock);
    int count = 0;
    // Tasks whose writer has been detached stay filed but aren't counted. GetBackupState takes the
    // registry's lock under m_lock; taking the two in the opposite order elsewhere could deadlock.
    for (auto& entry : m_tasks)
        if (CBackupStreamManage::Instance()->GetBackupState(entry.second->writerID) == CSingleBackup::STATE_WRITING)
            ++count;
    return count;
}

// Leads from an event that carries a search ID to the download it belongs to; 0 when no task has
// that search.
unsigned int CBackupOpHelper::StreamOfSearch(unsigned int searchID)
{
    CPlaybackLockScope guard(&m_lock);
    for (auto& entry : m_tasks)
        if (entry.second->searchID == searchID)
            return entry.first;
    return 0;
}

bool CBackupOpHelper::HasTask(unsigned int streamID)
{
    CPlaybackLockScope guard(&m_lock);
    return m_tasks.count(streamID) != 0;
}

// Copies the stream IDs and the pointers, not the records, and takes no lock. A pointer holds only
// until StopLocked deletes its record, so the caller must keep the tasks from being stopped while
// it iterates.
CBackupOpHelper::CBackupIterator::CBackupIterator(CBackupOpHelper* helper)
    : m_tasks(helper->m_tasks.begin(), helper->m_tasks.end())
{
}

CBackupOpHelper::CBackupIterator::CBackupIterator(CBackupOpHelper* helper, unsigned int streamID)
{
    auto it = helper->m_tasks.find(streamID);
    if (it != helper->m_tasks.end())
        m_tasks.emplace_back(it->first, it->second);
}

bool CBackupOpHelper::CBackupIterator::HasNext() const
{
    // The position may stand before the first entry: at -1 with two tasks this is true, Current is
    // null, and GetNext moves to 0. At 1 it is false and GetNext stays put.
    return m_at + 1 < static_cast<int>(m_tasks.size());
}

void CBackupOpHelper::CBackupIterator::GetNext()
{
    if (HasNext())
        ++m_at;
}

const CBackupOpHelper::BackupInfo* CBackupOpHelper::CBackupIterator::Current() const
{
    return m_at >= 0 && m_at < static_cast<int>(m_tasks.size()) ? m_tasks[m_at].second : nullptr;
}

unsigned int CBackupOpHelper::CBackupIterator::GetStreamID() const
{
    return Current() ? m_tasks[m_at].first : 0;
}

bool CBackupOpHelper::CBackupIterator::GetChannelID(unsigned int& channel) const
{
    const BackupInfo* i = Current();
    // 0 counts as not set. Here and in the getters below, the caller's variable is left untouched
    // when the answer is false.
    if (!i || i->channel == 0)
        return false;
    channel = i->channel;
    return true;
}

// Answers the ID under which the registry files the writer; the stream's own ID comes from
// GetStreamID.
bool CBackupOpHelper::CBackupIterator::GetStreamIndex(unsigned int& writerID) const
{
    const BackupInfo* i = Current();
    if (!i || i->writerID == 0)
        return false;
    writerID = i->writerID;
    return true;
}

bool CBackupOpHelper::CBackupIterator::GetEventMask(unsigned int& mask) const
{
    const BackupInfo* i = Current();
    if (!i || i->mask == 0)
        return false;
    mask = i->mask;
    return true;
}

bool CBackupOpHelper::CBackupIterator::GetBackupPath(QString& path) const
{
    const BackupInfo* i = Current();
    if (!i || i->path.isEmpty())
        return false;
    path = i->path;
    return true;
}

bool CBackupOpHelper::CBackupIterator::GetBackupStartTime(unsigned long long& start) const
{
    const BackupInfo* i = Current();
    // A time of 0 is passed on as it is, unlike the IDs and the mask; false means there is no
    // current record.
    if (!i)
        return false;
    start = i->start;
    return true;
}

bool CBackupOpHelper::CBackupIterator::GetBackupEndTime(unsigned long long& end) const
{
    const BackupInfo* i = Current();
    if (!i)
        return false;
    end = i->end;
    return true;
}

bool CBackupOpHelper::CBackupIterator::GetSearchID(unsigned int& search) const
{
    const BackupInfo* i = Current();
    if (!i || i->searchID == 0)
        return false;
    search = i->searchID;
    return true;
}
