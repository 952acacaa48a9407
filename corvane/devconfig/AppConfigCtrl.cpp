/*
 * Runs requests to devices as tasks and turns what devices report into configuration packs. A
 * request is entered in m_mapTask, started by ExecuteTask and finished by OnWaitForResult, which
 * stores the reply, notifies the observers and then erases the entry. Ready and UnReady attach and
 * detach the device and node observers, while Start and Stop switch the report-in listener.
 * Reported names, streams and counts go to the database manager; a changed stream choice goes to
 * the local settings on the GUI thread. Tasks, listener state and pending saves each have their
 * own lock.
 */
#include "corvane/devconfig/AppConfigCtrl.h"

#include <cstdint>
#include <cstring>

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/CfgItemCHStreamSet.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devconfig/DeviceReports.h"
#include "corvane/config/AppLogCtrl.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/HelperBase.h"
#include "layer3_abstract/SysHelper.h"
#include "layer3_abstract/HandOff.h"
#include "platform/carrow/Carrow.h"
#include "quillet/Quillet.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

using namespace APP_CONFIG_EVENT;

namespace {

// The tag travels with the request as a pointer-sized value and comes back as tagValue in
// OnWaitForResult. It is never dereferenced.
void* TagOf(unsigned int tag)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(tag));
}

// One block {head, record} of one record, modify, no destination.
template <class Record>
void AddModifyBlock(CConfigPack& pack, unsigned int itemID, const Record& record)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = itemID;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_MODIFY;
    head.recordSize = sizeof(Record);
    head.dataLength = sizeof(Record);
    head.destination = 0;
    // Head and record lie back to back in one buffer, copied bytewise, so Record must be a plain
    // structure without pointers to owned data. The buffer goes to the pack with the block and is
    // not freed here.
    char* buf = new char[sizeof head + sizeof(Record)];
    std::memcpy(buf, &head, sizeof head);
    std::memcpy(buf + sizeof head, &record, sizeof(Record));
    pack.AddBlockInfo(static_cast<int>(itemID), {buf, static_cast<int>(sizeof head + sizeof(Record))});
}

// Reported names are read within 256 bytes and stored within the record's 63; stream texts
// within 64 KiB and 251.
constexpr size_t kNameReadLimit = 256;
constexpr size_t kNameStoreLimit = 63;
constexpr size_t kStreamReadLimit = 64 * 1024;
constexpr size_t kStreamStoreLimit = 251;

} // namespace

CAppConfigCtrl::CAppConfigCtrl() = default;

CAppConfigCtrl::~CAppConfigCtrl()
{
    // Results still on their way find no entry and no observer.
    LeaveAllObservables();
    m_lockTask.Lock();
    m_mapTask.clear();
    m_lockTask.Unlock();
}

bool CAppConfigCtrl::Initial(CHelperBase* helper)
{
    m_pHelper = helper;
    return true;
}

bool CAppConfigCtrl::Ready()
{
    QUILLET_AddChannelNameChangeObserver(this);
    QUILLET_AddChannelStreamChangeObserver(this);
    QUILLET_AddAutoReportFirstConnectObserver(this);
    TANDREL_AddNodeUpdateObserver(this);
    return true;
}

bool CAppConfigCtrl::Start()
{
    StartListener(false);
    return true;
}

// Start passes false, which lifts an earlier stop and always starts the listener. AddItem passes
// true, which starts it only when it is neither running nor stopped on purpose. AddItem tests the
// same flags without the lock, so the test is repeated here under it; otherwise a Stop in between
// could be undone.
void CAppConfigCtrl::StartListener(bool onNodeAdded)
{
    std::lock_guard<std::mutex> guard(m_listenerLock);
    if (onNodeAdded && (m_bAutoReport || m_bStopped))
        return;
    if (!onNodeAdded)
        m_bStopped = false;
    m_bAutoReport = true;
    QUILLET_StartAutoReport(m_autoReportPort);
}

void CAppConfigCtrl::Stop()
{
    std::lock_guard<std::mutex> guard(m_listenerLock);
    // Set even when no listener runs, so that a node added later cannot start one. Only Start
    // clears it.
    m_bStopped = true;
    if (m_bAutoReport) {
        QUILLET_StopAutoReport();
        m_bAutoReport = false;
    }
}

void CAppConfigCtrl::UnReady()
{
    QUILLET_DelChannelNameChangeObserver(this);
    QUILLET_DelChannelStreamChangeObserver(this);
    QUILLET_DeleteAutoReportFirstConnectObserver(this);
    TANDREL_DelNodeUpdateObserver(this);
}

void CAppConfigCtrl::Quit() {}

unsigned int CAppConfigCtrl::Queue(unsigned int taskID, unsigned int deviceID)
{
    // A task ID of 0 stands for a request that was not accepted; nothing is entered and the caller
    // gets the 0.
    if (taskID == 0)
        return 0;
    m_lockTask.Lock();
    // The device ID is kept for the log entries and the event, and the empty document waits for
    // the reply. The entry has to exist before the task runs, because ExecuteTask refuses unknown
    // IDs and OnWaitForResult drops their results.
    m_mapTask[taskID] = std::make_pair(deviceID, CMarkupSTL());
    m_lockTask.Unlock();
    return taskID;
}

unsigned int CAppConfigCtrl::GetConfig(unsigned int deviceID, const char* text, int length)
{
    return Queue(QUILLET_RequestDeviceCfg(deviceID, text, length, TagOf(TAG_GET), this), deviceID);
}

unsigned int CAppConfigCtrl::SaveConfig(unsigned int deviceID, const char* text, int length)
{
    return Queue(QUILLET_RequestSaveDeviceCfg(deviceID, text, length, TagOf(TAG_SAVE), this), deviceID);
}

unsigned int CAppConfigCtrl::RestoreDefault(unsigned int deviceID)
{
    return Queue(QUILLET_RequestRebootDevice(deviceID, TagOf(TAG_RESTORE), this), deviceID);
}

unsigned int CAppConfigCtrl::SearchLog(unsigned int deviceID, unsigned int start, unsigned int end)
{
    return Queue(QUILLET_RequestDeviceLog(deviceID, start, end, TagOf(TAG_LOG), this), deviceID);
}

unsigned int CAppConfigCtrl::GetDeviceDiskInfo(unsigned int deviceID)
{
    return Queue(QUILLET_RequestDeviceDiskInfo(deviceID, TagOf(TAG_DISK), this), deviceID);
}

unsigned int CAppConfigCtrl::Reboot(unsigned int)
{
    return 0;
}

bool CAppConfigCtrl::ModifyDeviceTime(unsigned int deviceID, unsigned short year, unsigned short month,
                                      unsigned short day, unsigned short hour, unsigned short minute,
                                      unsigned short second)
{
    // This goes straight to the library without a task: no entry is made, no event follows, and
    // the return value is the whole answer.
    return QUILLET_SetDevTime(deviceID, year, month, day, hour, minute, second);
}

bool CAppConfigCtrl::SetChannelColor(unsigned int channelID, long brightness, long contrast, long hue,
                                     long saturation) const
{
    return QUILLET_SetChannelColor(channelID, brightness, contrast, hue, saturation);
}

bool CAppConfigCtrl::ExecuteTask(unsigned int taskID)
{
    m_lockTask.Lock();
    const bool known = m_mapTask.count(taskID) != 0;
    m_lockTask.Unlock();
    // Run is called with the lock released, so that OnWaitForResult can take it even if the result
    // arrives during the call.
    if (known)
        QUILLET_Run(taskID);
    return known;
}

// Copies the document under the lock, so the caller's copy outlives the entry. True only says that
// the task is known: while it still runs, or after it failed, the document is empty. The last
// chance to fetch a reply is inside the observer call made by OnWaitForResult.
bool CAppConfigCtrl::GetResultInfo(unsigned int taskID, CMarkupSTL& out)
{
    m_lockTask.Lock();
    auto it = m_mapTask.find(taskID);
    const bool found = it != m_mapTask.end();
    if (found)
        out = it->second.second;
    m_lockTask.Unlock();
    return found;
}

void CAppConfigCtrl::OnWaitForResult(unsigned int taskID, unsigned int, signed char ok, CBufferData* reply,
                                     void* tagValue)
{
    // Read first, before any other call here can change the last error.
    const unsigned long error = CSysHelper::GetLastError();
    const unsigned int tag = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(tagValue));
    // A save that cut the link (network or reboot settings) has been taken by the device.
    const bool success = ok != 0 || (tag == TAG_SAVE && error == ERR_LINK_LOST);
    // Only these three requests bring back a document; save and restore are judged by the flag
    // alone.
    const bool keepsReply = tag == TAG_GET || tag == TAG_LOG || tag == TAG_DISK;

    m_lockTask.Lock();
    auto it = m_mapTask.find(taskID);
    // A result without an entry ends here, with neither a log record nor an event.
    if (it == m_mapTask.end()) {
        m_lockTask.Unlock();
        return;
    }
    // Copied now, because the iterator must not be used once the lock is released.
    const unsigned int deviceID = it->second.first;
    if (success && keepsReply && reply)
        it->second.second.SetDoc(reinterpret_cast<const char*>(reply->GetBufferData()),
                                 reply->GetBufferDataLen());
    m_lockTask.Unlock();

    const signed char flag = success ? 1 : 0;
    unsigned int code = 0;
    switch (tag) {
    case TAG_GET:
        code = success ? GET_CONFIG_OK : GET_CONFIG_FAIL;
        break;
    case TAG_SAVE:
        if (m_pHelper)
            m_pHelper->AddLogDeviceCfgSave(deviceID, flag);
        code = success ? SAVE_CONFIG_OK : SAVE_CONFIG_FAIL;
        break;
    case TAG_RESTORE:
        if (m_pHelper)
            m_pHelper->AddLogDeviceCfgRestore(deviceID, flag);
        code = success ? RESTORE_OK : RESTORE_FAIL;
        break;
    case TAG_LOG:
        if (m_pHelper)
            m_pHelper->AddLogSearchDevLog(deviceID, flag);
        code = success ? SEARCH_LOG_OK : SEARCH_LOG_FAIL;
        break;
    case TAG_DISK:
        code = success ? DISK_INFO_OK : DISK_INFO_FAIL;
        break;
    default:
        break;
    }

    MV_INTERACTION_DEF::event_notify_param event;
    // words[0] is the outcome to judge by. A save that lost its link arrives with SAVE_CONFIG_OK
    // there and ERR_LINK_LOST still in words[3]. An unknown tag leaves the code at 0.
    event.words[0] = code;
    event.words[2] = taskID;
    event.words[3] = static_cast<uint32_t>(error);
    event.words[4] = deviceID;
    // The entry stays until every observer has had its turn, so that each may fetch the reply;
    // no lock is held across the calls.
    NotifyObserver(event);

    m_lockTask.Lock();
    // Erased by ID instead of through the earlier iterator, since the map may have changed while
    // it was unlocked. Erasing a missing ID does nothing.
    m_mapTask.erase(taskID);
    m_lockTask.Unlock();
}

// Builds a modify record from the node's present information with only the name and one reserved
// field replaced, so that the channel's other settings survive the update.
void CAppConfigCtrl::ChannelNameUpdateObserver(unsigned int channelID, const char* name)
{
    COneNodeIterator it(channelID);
    CLocalNode* node = it.GetNode();
    if (!node || !name)
        return;
    const std::string reported =
        DEVICE_REPORTS::CutUtf8(DEVICE_REPORTS::BoundedText(name, kNameReadLimit), kNameStoreLimit);

    CONFIGPACK_STRUCT::_ncfg_device_ch_info record;
    std::memset(&record, 0, sizeof record);
    const unsigned int length = node->GetNodeInfoLen();
    // The shorter length wins: longer node information is cut to the record, and shorter
    // information leaves the rest of the record zero.
    if (node->GetNodeInfo())
        std::memcpy(&record, node->GetNodeInfo(), length < sizeof record ? length : sizeof record);
    // The whole field is cleared first. Without this, "Door" written over "Camera 12" would read
    // "Doorra 12".
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, reported.data(), reported.size());
    record.reserved[2] = 1;

    CConfigPack pack;
    AddModifyBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, record);
    // The callback tells whether the node already carries the reported name. It looks the node up
    // again instead of using the pointer from above, and a vanished node gives false. It holds
    // reported by reference, so it may run only until this function returns.
    CDatabaseManager::Instance()->UpdateReportedData(
        CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, channelID, reported, &pack, [channelID, &reported] {
            COneNodeIterator now(channelID);
            CLocalNode* ch = now.GetNode();
            char stored[256] = {};
            if (ch)
                ch->GetNodeName(stored, sizeof stored);
            return ch && reported == DEVICE_REPORTS::BoundedText(stored, sizeof stored);
        });
}

void CAppConfigCtrl::ChannelStreamUpdateObserver(unsigned int channelID, const char* xml)
{
    COneNodeIterator it(channelID);
    CLocalNode* node = it.GetNode();
    if (!node || !xml)
        return;
    const std::string reported =
        DEVICE_REPORTS::CutUtf8(DEVICE_REPORTS::BoundedText(xml, kStreamReadLimit), kStreamStoreLimit);

    // Unlike the channel name record, this one starts from zero, as the node ID and the text are
    // all that it needs.
    CONFIGPACK_STRUCT::_ncfg_ch_stream_info record;
    std::memset(&record, 0, sizeof record);
    record.nodeID = channelID;
    std::memcpy(record.streamInfo, reported.data(), reported.size());

    CConfigPack pack;
    AddModifyBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, record);
    CDatabaseManager::Instance()->UpdateReportedData(
        CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, channelID, reported, &pack, [channelID, &reported] {
            COneNodeIterator now(channelID);
            CLocalNode* ch = now.GetNode();
            // Both sides are compared in stored form: a device text of 300 bytes was already cut
            // to at most 251 in reported, so it matches a node that holds the cut text and does
            // not look like a change on each report.
            return ch && reported == DEVICE_REPORTS::BoundedText(ch->GetChStreamInfo(), kStreamReadLimit);
        });
}

void CAppConfigCtrl::NotityAutoReportDevInfo(unsigned int deviceID, const char* text, int length)
{
    DEVICE_REPORTS::ReportInCounts counts;
    // The length is tested before the cast, which would turn a negative value into a huge size.
    if (length <= 0 || !DEVICE_REPORTS::ReadReportInCounts(text, static_cast<size_t>(length), counts)) {
        qDebug("Report-in of device %u ignored: counts missing or out of range", deviceID);
        return;
    }
    // Three or more streams give type 3, anything less gives type 2; a device with 1 stream is
    // thus also type 2.
    const int streamType = counts.streams > 2 ? 3 : 2;
    CConfigPack pack;
    // Fills the pack from the counts. On failure the function returns before the local settings or
    // the database see anything.
    if (!CARROW_UpdateDev(pack, deviceID, counts.streams, counts.channels, counts.sensors, counts.alarmOuts,
                          streamType)) {
        qDebug("Report-in of device %u not applied: the device is gone or no node ID is left", deviceID);
        return;
    }

    // The local settings live on the GUI thread: the stream choice is read and changed there,
    // never beside a change or a restore of the GUI thread's own.
    auto choose = [deviceID, streamType] {
        CCfgItem_CHStreamSet::CIterator choice(deviceID);
        // A device without a stored choice gets none from a report.
        if (!choice.HasNext())
            return;
        const std::pair<unsigned int, int> entry = choice.GetNext();
        // A stored 0 is left alone. With a stored 2 and a report of 3 streams the entry becomes 3;
        // a stored 3 would already match and nothing is sent.
        if (entry.second != 0 && entry.second != streamType) {
            _tagCH_Stream_Item item{deviceID, streamType};
            CConfigPack local;
            AddModifyBlock(local, CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_SET, item);
            // A pack on the stack is enough: on the GUI thread, or without an application, Update
            // applies it before returning.
            CLocalConfigManager::Instance()->Update(&local);
        }
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, HandOff::Queue(choose), Qt::QueuedConnection);
    else
        choose();
    // Does not wait for a queued stream choice, so the two changes may land in either order. The
    // null context keeps this write out of the save results that Update counts.
    CDatabaseManager::Instance()->UpdateCfgData(&pack, nullptr);
}

void CAppConfigCtrl::AddItem(const CLocalNode* node, CConfigPack&)
{
    // A cheap test without the lock that spares most nodes the port query; StartListener decides
    // for good.
    if (m_bAutoReport || m_bStopped || !node)
        return;
    unsigned short port = 0;
    node->GetPort(port);
    // A node with port 0 is what calls for the listener. The variable starts at 0, so a port that
    // GetPort does not fill in counts the same.
    if (port == 0)
        StartListener(true);
}

bool CAppConfigCtrl::SaveSysAlarmTriggerInfo(CConfigPack* pack)
{
    CDatabaseManager* manager = CDatabaseManager::Instance();
    {
        std::lock_guard<std::mutex> guard(m_saveLock);
        // Only the first pending save registers the observer, and it does so before the pack is
        // queued, so that a quick result is not missed. Two overlapping saves raise the count to 2
        // with one registration, which goes when the second result is in.
        if (m_pendingSaves++ == 0)
            manager->SaveResultObservable()->AddObserver(static_cast<CSyncObserver<void*>*>(this));
    }
    // The this pointer passed as context is how Update recognises the result of its own save.
    manager->UpdateCfgData(pack, this);
    return true;
}

void CAppConfigCtrl::Update(void* context, CSyncObservable<void*>* source)
{
    CDatabaseManager* manager = CDatabaseManager::Instance();
    // Results of other writers arrive here as well while the observer is registered; they must not
    // lower the count or be logged.
    if (context != this || source != manager->SaveResultObservable())
        return;
    // The manager only offers the result of its last write, so it is read here, during the
    // notification.
    const bool written = manager->GetLastWriteResult();
    {
        std::lock_guard<std::mutex> guard(m_saveLock);
        // The test for more than 0 keeps the count from dropping below zero on an unexpected
        // result.
        if (m_pendingSaves > 0 && --m_pendingSaves == 0)
            source->DeleteObserver(static_cast<CSyncObserver<void*>*>(this));
    }
    CAppLogCtrl::Instance()->AddLogSaveConfigOther(written ? 1 : 0);
}
