/*
 * Keeps the configuration database and the running program in step. Start turns clear-text
 * passwords into hashes, loads the tables into one pack, hands it to the observers and then starts
 * a thread that writes queued packs. Savers queue copies of their packs, while reported values are
 * merged per item and node so that only the newest waits. After a write, the change goes to the
 * pack observers if it succeeded, and the saver's context is announced either way. m_queueLock
 * guards the queue and the reports, m_lifecycleLock keeps Start and Stop apart.
 */
#include "corvane/Database/DatabaseManager_New_VEYRA.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "corvane/Database/AlarmTrigTable.h"
#include "corvane/Database/AreaInfoTable.h"
#include "corvane/Database/DatabaseSchema.h"
#include "corvane/Database/DatabaseTransaction.h"
#include "corvane/Database/DeviceChlsTable.h"
#include "corvane/Database/DeviceNodeTable.h"
#include "corvane/Database/DisptchTreeTable.h"
#include "corvane/Database/MapInfoTable.h"
#include "corvane/Database/PartitionGroupTable.h"
#include "corvane/Database/ScheduleTable.h"
#include "corvane/Database/ServersTable.h"
#include "corvane/Database/UserRightTable.h"
#include "layer3_abstract/AreaTreeLoops.h"
#include "layer3_abstract/ChannelNumber.h"
#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/MyThread.h"
#include "layer3_abstract/SysHelper.h"
#include "layer3_abstract/TypeCheck.h"
#include "layer3_abstract/qt/AppHelper.h"
#include "platform/carrow/Carrow.h"
#include "platform/pwhash/PwHash.h"
#include "platform/sqlitewrap/SQLiteDatabase.h"
#include "platform/sqlitewrap/SQLiteStatement.h"

#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

const char kThreadTag[] = "Database/DatabaseManager_New_VEYRA";
// Linux limits a thread name to 16 bytes with its terminator. These five characters take three
// bytes each in UTF-8, 15 + 1 = 16, so a longer name would be refused.
const char kThreadName[] = "数据库线程";

template <class Rec> void AddBlocks(CConfigPack& pack, uint32_t item, const std::vector<Rec>& records)
{
    const unsigned long id = item;
    const OPERATOR_TYPE op = OPERATOR_ADD;
    const unsigned int destination = VEYRA_DEFINE::INVALID_NODE_ID;
    pack.AddListItemInfo(records, id, op, destination);
}

template <class Rec> void AddBlockPerRow(CConfigPack& pack, uint32_t item, const std::vector<Rec>& records)
{
    // No rows, no block: unlike AddBlocks, an empty list does not reach the pack at all.
    for (const Rec& r : records)
        AddBlocks(pack, item, std::vector<Rec>{r});
}

// Items with a conversion operator use this general form; the specialisations below serve those
// that fill a record by ConvertToStruct or have their fields copied one by one.
template <class Rec, class Item> Rec ToRecord(const Item& item) { return static_cast<Rec>(item); }
template <> _ncfg_transfer_info ToRecord(const CMDUServersItem& item)
{
    _ncfg_transfer_info r{};
    item.ConvertToStruct(r);
    return r;
}
template <> _ncfg_storage_info ToRecord(const CMSUServersItem& item)
{
    _ncfg_storage_info r{};
    item.ConvertToStruct(r);
    return r;
}
template <> _ncfg_other_server_info ToRecord(const COtherServersItem& item)
{
    _ncfg_other_server_info r{};
    item.ConvertToStruct(r);
    return r;
}
template <> _ncfg_id_map_info ToRecord(const CMapInfoItem& item)
{
    return _ncfg_id_map_info{item.NODE_ID, item.VIRTUAL_ID, item.AUTHENTICATION_SERVER_ID};
}
template <> _ncfg_disptch_device_info ToRecord(const CDisptchTreeItem& item)
{
    return _ncfg_disptch_device_info{item.DISPTCH_CHILD_ID, item.DISPTCH_PARENT_ID};
}

// All rows of a table that match the filter, converted; false when the query failed.
template <class Rec, class Table, class Item>
bool Query(Table& table, const Item& filter, std::vector<Rec>& out, std::list<Item>* rows = nullptr)
{
    // The output is replaced, not appended to, and holds whatever rows arrived even when the query
    // failed, so a caller must go by the result and not by an empty list.
    std::list<Item> list;
    bool ok = false;
    table.QueryRecord(filter, list, &ok);
    out.clear();
    out.reserve(list.size());
    for (const Item& item : list)
        out.push_back(ToRecord<Rec>(item));
    if (rows)
        rows->swap(list);
    return ok;
}

template <class Item> Item AllRows()
{
    Item item{};
    // A mask of 0 names no column, so the zeroed fields of the item do not become conditions.
    item.m_mask = 0;
    return item;
}

// Highest node ID of the start-up pack, for the counter.
template <class Rec> void MaxOf(const CConfigPack& pack, uint32_t item, uint64_t (*id)(const Rec&), uint32_t& max)
{
    CConfigPack::BlockInfoList list;
    pack.GetItemBlockInfoList(int(item), list);
    for (const auto& block : list) {
        // A block is a head followed by recordCount records without gaps. Head and records are
        // copied out, because the raw buffer promises no alignment for their types.
        _ncfg_item_head head;
        std::memcpy(&head, block.pBuf, sizeof head);
        for (uint32_t i = 0; i < head.recordCount; ++i) {
            Rec r;
            std::memcpy(&r, block.pBuf + sizeof head + i * sizeof(Rec), sizeof r);
            const uint64_t v = id(r);
            // The counter has 32 bits, so a larger ID is passed over instead of being cut:
            // 0x100000005 would otherwise count as 5.
            if (v <= 0xFFFFFFFFu && v > max)
                max = uint32_t(v);
        }
    }
}

uint32_t HighestID(const CConfigPack& pack)
{
    uint32_t max = 0;
    MaxOf<_ncfg_device_info>(pack, ITEM_DEVICE_INFO, [](const _ncfg_device_info& r) { return r.nodeID; }, max);
    MaxOf<_ncfg_device_ch_info>(pack, ITEM_DEVICE_CH_INFO, [](const _ncfg_device_ch_info& r) { return r.nodeID; }, max);
    MaxOf<_ncfg_device_sensor_info>(pack, ITEM_DEVICE_SENSOR_INFO,
                                    [](const _ncfg_device_sensor_info& r) { return r.nodeID; }, max);
    MaxOf<_ncfg_storage_info>(pack, ITEM_STORAGE_INFO, [](const _ncfg_storage_info& r) { return r.nodeID; }, max);
    MaxOf<_ncfg_transfer_info>(pack, ITEM_TRANSFER_INFO, [](const _ncfg_transfer_info& r) { return r.nodeID; }, max);
    MaxOf<_ncfg_other_server_info>(pack, ITEM_OTHER_SERVER_INFO,
                                   [](const _ncfg_other_server_info& r) { return r.nodeID; }, max);
    // The cast is needed for the conversion to the function pointer, which requires a lambda that
    // returns exactly uint64_t.
    MaxOf<_ncfg_area_info>(pack, ITEM_AREA_INFO, [](const _ncfg_area_info& r) { return uint64_t(r.nodeID); }, max);
    // Both IDs of a mapping are taken: node 12 with virtual ID 40 counts as 40, so that a new node
    // does not get the virtual one.
    MaxOf<_ncfg_id_map_info>(pack, ITEM_ID_MAP_INFO,
                             [](const _ncfg_id_map_info& r) { return std::max(r.nodeID, r.virtualID); }, max);
    MaxOf<_schedule_name>(pack, ITEM_SCHEDULE_NAME, [](const _schedule_name& r) { return r.scheduleID; }, max);
    MaxOf<_user_info>(pack, ITEM_USER_INFO, [](const _user_info& r) { return r.userID; }, max);
    MaxOf<_alarm_trigger_info>(pack, ITEM_ALARM_TRIGGER_INFO, [](const _alarm_trigger_info& r) { return r.indexID; },
                               max);
    return max;
}

} // namespace

CDatabaseManager::CDatabaseManager() : m_thread(0), m_running(false), m_appNodeType(0), m_lastWriteResult(false) {}

CDatabaseManager::~CDatabaseManager()
{
    // Deleted without Stop: the thread must not outlive the object. Queued packs are dropped.
    m_running = false;
    // The thread has to be gone before the queue is emptied, since the loop below takes no lock.
    // The contexts of dropped packs are not announced.
    CMyThread::DestroyThd(m_thread, kThreadTag, __LINE__, kThreadName);
    for (QueueEntry& entry : m_queue)
        delete entry.pack;
    m_queue.clear();
}

bool CDatabaseManager::Initial(unsigned int appNodeType)
{
    char path[4096] = {};
    if (!CAppHelper::GetExePath(path, sizeof path, "SystemDb.db3"))
        return false;  // the program folder's path does not fit
    return Initial(appNodeType, QString::fromUtf8(path));
}

bool CDatabaseManager::Initial(unsigned int appNodeType, const QString& databasePath)
{
    // Only the settings are stored; whether the file can be used shows later, in
    // IsDatabaseAvailable or Start.
    m_appNodeType = appNodeType;
    // The file is protected by its mode; the connection takes no password.
    m_connect.SetConnectionString(databasePath, QString(), QString());
    return true;
}

void CDatabaseManager::Quit() {}

bool CDatabaseManager::Start()
{
    m_lifecycleLock.Lock();
    CConfigPack pack;
    // The passwords come first, so that the loaded pack already carries the hashes. A failure of
    // either step leaves observers and thread untouched.
    if (!MigratePasswords() || !LoadAll(pack)) {
        CDebugLog::AbnormalLog("数据库加载失败", __FILE__, __LINE__);
        m_lifecycleLock.Unlock();
        return false;
    }
    pack.SetConfigPackAttrib(0);
    // Raised before the observers see the pack, because one of them may ask for a new node ID at
    // once. With 57 as the highest stored ID, the next one must lie above it.
    CARROW_EnsureNodeIDAbove(HighestID(pack));
    if (pack.GetBlockBufLen() != 0)
        CSyncObservable<CConfigPack*>::NotifyObserver(&pack);
    // With the thread already running, a second Start loads and announces everything again but
    // creates no second thread.
    bool started = m_thread != 0;
    if (!started) {
        // Set before the thread exists: its loop tests the flag first and would end at once if it
        // still found false.
        m_running = true;
        m_thread = CMyThread::CreateThd(&CDatabaseManager::DataManThread, this, kThreadTag, 85, kThreadName);
        started = m_thread != 0;
        if (started)
            pthread_setname_np(m_thread, kThreadName);
        else
            m_running = false;
    }
    m_lifecycleLock.Unlock();
    return started;
}

void CDatabaseManager::Stop()
{
    m_lifecycleLock.Lock();
    m_running = false;
    CMyThread::DestroyThd(m_thread, kThreadTag, 95, kThreadName);
    m_thread = 0;
    // Writes what is still queued, on the caller's thread. This must follow the end of the
    // database thread, otherwise two drains would run at the same time. Packs queued later wait
    // for the next Start.
    DataManThreadProc();
    m_lifecycleLock.Unlock();
}

void CDatabaseManager::UpdateCfgData(CConfigPack* pack, void* context)
{
    if (!pack)
        return;
    // The caller keeps its pack; the queue owns the copy, which is deleted after the write or by
    // the destructor. Copying before the lock keeps a large pack from holding up other savers.
    CConfigPack* copy = pack->GetSelfCopy();
    m_queueLock.Lock();
    m_queue.push_back(QueueEntry{copy, context});
    m_queueLock.Unlock();
}

bool CDatabaseManager::MergeReport(uint64_t key, const std::string& value, CConfigPack* pack)
{
    // The caller holds m_queueLock. True means that the report is dealt with, by merging or by
    // being equal; false means that the key has no entry and nothing was changed.
    auto it = m_reports.find(key);
    if (it == m_reports.end())
        return false;
    Report& report = it->second;
    // A waiting value is overwritten in place and its key keeps its turn. With 1 waiting, reports
    // of 2 and then 3 lead to a single write, of 3.
    if (report.pending) {
        if (report.pendingValue != value) {
            report.pending.reset(pack->GetSelfCopy());
            report.pendingValue = value;
        }
        return true;
    }
    // Being written: a value equal to it is stored once that write ends.
    if (report.writingValue != value) {
        report.pending.reset(pack->GetSelfCopy());
        report.pendingValue = value;
        // Without a waiting pack the key is not in the order list, so it is added again here. A
        // key is listed exactly while it has a pending pack, which the database thread relies on
        // when it takes one.
        m_reportOrder.push_back(key);
    }
    return true;
}

void CDatabaseManager::UpdateReportedData(uint32_t item, unsigned int nodeID, const std::string& value,
                                          CConfigPack* pack, const std::function<bool()>& stored)
{
    if (!pack)
        return;
    // Item in the upper half, node in the lower: item 3 of node 5 gives 0x300000005. The widening
    // must come before the shift, as a shift by 32 is undefined for a 32-bit value.
    const uint64_t key = (uint64_t(item) << 32) | nodeID;
    m_queueLock.Lock();
    const bool merged = MergeReport(key, value, pack);
    m_queueLock.Unlock();
    if (merged)
        return;
    // Nothing of the key waits or is being written, so what is stored is the last value written.
    const bool unchanged = stored && stored();
    m_queueLock.Lock();
    // Merged a second time because another thread may have queued the same key while the lock was
    // free. Such an entry takes precedence over the callback's answer, which may be outdated by
    // then.
    if (!MergeReport(key, value, pack) && !unchanged) {
        Report& report = m_reports[key];
        report.pending.reset(pack->GetSelfCopy());
        report.pendingValue = value;
        m_reportOrder.push_back(key);
    }
    m_queueLock.Unlock();
}

size_t CDatabaseManager::PendingReports()
{
    m_queueLock.Lock();
    // Counts the keys that wait, one for each however often it was reported; the value being
    // written is no longer included.
    const size_t n = m_reportOrder.size();
    m_queueLock.Unlock();
    return n;
}

void* CDatabaseManager::DataManThread(void* manager)
{
    CDatabaseManager* self = static_cast<CDatabaseManager*>(manager);
    // The flag is tested only between drains, so a drain that has begun empties the queue before
    // the thread ends.
    while (self->m_running) {
        self->DataManThreadProc();
        CSysHelper::Sleep(50);
    }
    return nullptr;
}

void CDatabaseManager::DataManThreadProc()
{
    // Told at the start of each drain, the one in Stop included, and before the queue is read: a
    // pack that an observer queues here is still written in the same pass.
    CSyncObservable<int>::NotifyObserver(0);
    for (;;) {
        m_queueLock.Lock();
        // The queue is looked at before the reports on each turn of the loop. The lock is given up
        // before WritePack, whose observers may queue further packs.
        if (!m_queue.empty()) {
            QueueEntry entry = m_queue.front();
            m_queue.pop_front();
            m_queueLock.Unlock();
            WritePack(entry.pack, entry.context);
            delete entry.pack;
            continue;
        }
        if (m_reportOrder.empty()) {
            m_queueLock.Unlock();
            break;
        }
        // One reported value, then the other packs again: a flood of reports holds up no save.
        const uint64_t key = m_reportOrder.front();
        m_reportOrder.pop_front();
        Report& report = m_reports[key];
        // The move leaves pending null while the entry stays in the map. This is how MergeReport
        // recognises a value that is being written.
        std::unique_ptr<CConfigPack> pack = std::move(report.pending);
        report.writingValue = std::move(report.pendingValue);
        report.pendingValue.clear();
        m_queueLock.Unlock();

        WritePack(pack.get(), nullptr);

        // Kept until the observers have the change, so that a report meanwhile is judged
        // against the value being written, not against the node tree that does not show it yet.
        m_queueLock.Lock();
        // Looked up afresh, as the map may have changed while the lock was free. If a newer value
        // arrived meanwhile, the entry stays, since its key is in the order list again.
        auto it = m_reports.find(key);
        if (it != m_reports.end()) {
            it->second.writingValue.clear();
            if (!it->second.pending)
                m_reports.erase(it);
        }
        m_queueLock.Unlock();
    }
}

void CDatabaseManager::WritePack(CConfigPack* pack, void* context)
{
    // ClearHasDestInfo changes the pack, so the write works on a copy and the observers receive
    // the pack as it was queued, destinations included.
    CConfigPack* copy = pack->GetSelfCopy();
    copy->ClearHasDestInfo();
    const bool written = UpdateDataToDataBase(copy);
    delete copy;
    if (written)
        CSyncObservable<CConfigPack*>::NotifyObserver(pack);
    // Only this thread writes the result, so it stays the same while the savers are told.
    m_lastWriteResult = written;
    // Announced after a failed write as well, so that a waiting saver always gets an answer;
    // reported values come with a null context.
    CSyncObservable<void*>::NotifyObserver(context);
}

// ---------------------------------------------------------------- start-up load

std::vector<_ncfg_disptch_device_info>
CDatabaseManager::OrderAreaTree(const std::vector<_ncfg_disptch_device_info>& rows)
{
    // Walks the tree level by level from parent 0, so that a parent precedes its children. Rows 3
    // under 2, 1 under 0 and 2 under 1 come out as 1, 2, 3. The index by parent avoids a search
    // through all rows for each area.
    std::unordered_multimap<uint64_t, size_t> byParent;
    byParent.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        byParent.emplace(rows[i].parentID, i);
    std::vector<char> taken(rows.size(), 0);
    // Children already expanded. One that appears in several rows is output with each of them but
    // followed only once, which also ends the walk if the rows form a loop.
    std::unordered_set<uint64_t> placed;
    std::vector<_ncfg_disptch_device_info> ordered;
    ordered.reserve(rows.size());

    std::vector<uint64_t> parents{0};
    while (!parents.empty()) {
        std::vector<size_t> batch;
        for (uint64_t parent : parents) {
            auto range = byParent.equal_range(parent);
            for (auto it = range.first; it != range.second; ++it)
                if (!taken[it->second])
                    batch.push_back(it->second);
        }
        // The multimap gives no useful order, so sorting the indexes restores the stored order
        // within a level.
        std::sort(batch.begin(), batch.end());
        batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
        parents.clear();
        for (size_t i : batch) {
            taken[i] = 1;
            ordered.push_back(rows[i]);
            if (placed.insert(rows[i].childID).second)
                parents.push_back(rows[i].childID);
        }
    }
    // Rows that cannot be reached from 0, such as a child of 9 where no row places 9, are appended
    // in stored order and not lost.
    for (size_t i = 0; i < rows.size(); ++i)
        if (!taken[i])
            ordered.push_back(rows[i]);
    return ordered;
}

namespace {

// The rows of a table that match the filter as blocks of the item: one block per 65535 rows, or
// one block per row.
template <class Rec, class Table, class Item>
bool LoadBlocks(Table& table, const Item& filter, CConfigPack& pack, uint32_t item, bool perRow = false,
                std::list<Item>* rows = nullptr)
{
    std::vector<Rec> records;
    // The rows that were read go into the pack even if the query failed; the result tells the
    // caller that they may be incomplete.
    const bool ok = Query(table, filter, records, rows);
    if (perRow)
        AddBlockPerRow(pack, item, records);
    else
        AddBlocks(pack, item, records);
    return ok;
}

template <class Rec, class Table, class Item>
bool LoadAllRows(CSQLiteConnect& connect, CConfigPack& pack, uint32_t item, std::list<Item>* rows = nullptr)
{
    Table table(connect);
    return LoadBlocks<Rec>(table, AllRows<Item>(), pack, item, false, rows);
}

// The stored rows stay as they are; what the load leaves out is logged.
void LogLeftOut(size_t count, const char* what)
{
    if (count == 0)
        return;
    char text[160];
    std::snprintf(text, sizeof text, "load: %zu %s left out", count, what);
    CDebugLog::AbnormalLog(text, __FILE__, __LINE__);
}

// An area row that closes a loop is left out: its area then stands at the top with everything it
// holds, where a loop would hide them all from every tree.
std::vector<_ncfg_disptch_device_info> WithoutLoops(std::vector<_ncfg_disptch_device_info> rows)
{
    const std::vector<size_t> loops = AreaTree::LoopRows(rows);
    // Erased from the back, so that the indexes still to come remain valid: of rows 1 and 4, 4
    // goes first. This relies on LoopRows returning them in ascending order.
    for (auto it = loops.rbegin(); it != loops.rend(); ++it)
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(*it));
    LogLeftOut(loops.size(), "area rows that close a loop");
    return rows;
}

// A channel numbered beyond what the wire carries would reach another channel of its device.
bool LoadChannels(CSQLiteConnect& connect, CConfigPack& pack)
{
    CDeviceChlsTable table(connect);
    std::vector<_ncfg_device_ch_info> records;
    const bool ok = Query(table, AllRows<CDeviceChlsItem>(), records);
    const size_t before = records.size();
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const _ncfg_device_ch_info& r) { return !ChannelNumber::InRange(r.channelNumber); }),
                  records.end());
    LogLeftOut(before - records.size(), "channels numbered beyond the last channel number");
    AddBlocks(pack, ITEM_DEVICE_CH_INFO, records);
    return ok;
}

// Of accounts that share an ID only the first row is loaded: the user library keeps one account
// per ID, and the others would log in as that one (LoadOneUserInfo refuses them as well).
bool LoadUsers(CSQLiteConnect& connect, CConfigPack& pack)
{
    CUserInfoTable table(connect);
    std::vector<_user_info> records;
    const bool ok = Query(table, AllRows<CUserInfoItem>(), records);
    std::unordered_set<uint32_t> seen;
    const size_t before = records.size();
    // insert reports false for an ID that is already in the set, so IDs 7, 9, 7 keep the first two
    // rows. The set is captured by reference because remove_if may copy its predicate.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const _user_info& r) { return !seen.insert(uint32_t(r.userID)).second; }),
                  records.end());
    LogLeftOut(before - records.size(), "accounts whose ID an earlier account has");
    AddBlocks(pack, ITEM_USER_INFO, records);
    return ok;
}

} // namespace

bool CDatabaseManager::LoadAll(CConfigPack& pack)
{
    // One transaction around all queries, so that the tables are read in the same state and a
    // write from elsewhere cannot fall between a name and its sections.
    CDatabaseTransaction read(m_connect);
    if (!read.IsActive())
        return false;
    CSQLiteConnect& c = m_connect;
    std::list<COtherServersItem> otherServers;
    bool ok = LoadAllRows<_ncfg_area_info, CAreaInfoTable, CAreaInfoItem>(c, pack, ITEM_AREA_INFO);
    // The call stands before "&& ok" on purpose: after a failure the remaining tables are still
    // read, where the reverse order would skip them.
    ok = LoadAllRows<_ncfg_transfer_info, CMDUServersTable, CMDUServersItem>(c, pack, ITEM_TRANSFER_INFO) && ok;
    ok = LoadAllRows<_ncfg_storage_info, CMSUServersTable, CMSUServersItem>(c, pack, ITEM_STORAGE_INFO) && ok;
    ok = LoadAllRows<_ncfg_other_server_info, COtherServersTable, COtherServersItem>(c, pack, ITEM_OTHER_SERVER_INFO,
                                                                                     &otherServers) && ok;
    ok = LoadAllRows<_ncfg_device_info, CDeviceNodeTable, CDeviceNodeItem>(c, pack, ITEM_DEVICE_INFO) && ok;
    ok = LoadChannels(c, pack) && ok;
    ok = LoadAllRows<_ncfg_ch_stream_info, CDeviceChStreamTable, CDeviceChStreamItem>(c, pack, ITEM_CH_STREAM_INFO) &&
         ok;
    ok = LoadAllRows<_ncfg_device_sensor_info, CDeviceSensorTable, CDeviceSensorItem>(c, pack,
                                                                                      ITEM_DEVICE_SENSOR_INFO) && ok;
    {
        CMapInfoTable table(c);
        CMapInfoItem all{};
        all.m_mask = 0;
        ok = LoadBlocks<_ncfg_id_map_info>(table, all, pack, ITEM_ID_MAP_INFO) && ok;
    }
    for (const COtherServersItem& server : otherServers) {
        // The servers loaded above decide which rules are read; a rule whose ADU_NODE_ID belongs
        // to no alarm server stays out of the pack.
        if (!CTypeCheck::IsADU_s(server.NODE_TYPE))
            continue;
        // Each alarm server's own rules.
        CAlarmTrigTable table(c);
        table.SetTableName(server.SERVERS_ID);
        CAlarmTrigItem filter;
        filter.ADU_NODE_ID = server.SERVERS_ID;
        // 0x2 is the bit of ADU_NODE_ID. With the constructor's full mask the zeros in the other
        // fields would become conditions too.
        filter.m_mask = 0x2;
        ok = LoadBlocks<_alarm_trigger_info>(table, filter, pack, ITEM_ALARM_TRIGGER_INFO) && ok;
    }
    std::list<CSchNameItem> names;
    ok = LoadAllRows<_schedule_name, CSchNameTable, CSchNameItem>(c, pack, ITEM_SCHEDULE_NAME, &names) && ok;
    {
        CSchTimeSceTable table(c);
        // Time sections are fetched schedule by schedule, so sections without a schedule name are
        // not loaded. Each schedule gets blocks of its own.
        for (const CSchNameItem& name : names) {
            CSchTimeSecItem filter;
            filter.ITEM_ID = name.ITEM_ID;
            filter.m_mask = 1;
            ok = LoadBlocks<_schedule_time_section>(table, filter, pack, ITEM_SCHEDULE_TIME_SECTION) && ok;
        }
    }
    for (uint32_t item : {uint32_t(ITEM_RECORD_SCHEDULE), uint32_t(ITEM_MOTION_SCHEDULE),
                          uint32_t(ITEM_SENSOR_SCHEDULE)}) {
        // The three kinds of schedule share one table class, and the item ID selects the table, so
        // the name has to be set before the query.
        CScheduleTable table(c);
        table.SetTableName(int(item));
        ok = LoadBlocks<_node_schedule_info>(table, AllRows<CScheduleItem>(), pack, item, true) && ok;
    }
    {
        CDisptchTreeTable table(c, true);
        ok = LoadBlocks<_ncfg_disptch_device_info>(table, AllRows<CDisptchTreeItem>(), pack, ITEM_TRANSFER_TREE,
                                                   true) && ok;
    }
    {
        CPartitionGroupTable table(c);
        ok = LoadBlocks<_partition_group>(table, AllRows<CPartitionGroupItem>(), pack, ITEM_PARTITION_GROUP, true) &&
             ok;
    }
    {
        CStorageChannelTable table(c);
        ok = LoadBlocks<_ncfg_channel_storage_info>(table, AllRows<CStorageChannelItem>(), pack,
                                                    ITEM_CHANNEL_STORAGE_INFO, true) && ok;
    }
    {
        CDisptchTreeTable table(c, false);
        std::vector<_ncfg_disptch_device_info> r;
        ok = Query(table, AllRows<CDisptchTreeItem>(), r) && ok;
        // Loops are removed first: the ordering would only move their rows to the end. With one
        // block per row, a reader that goes through the blocks in turn meets an area after its
        // parent.
        AddBlockPerRow(pack, ITEM_AREA_TREE, OrderAreaTree(WithoutLoops(std::move(r))));
    }
    ok = LoadUsers(c, pack) && ok;
    ok = LoadAllRows<_node_access_rights, CUserRightTable, CUserRightItem>(c, pack, ITEM_NODE_ACCESS_RIGHTS) && ok;
    read.Commit();
    return ok;
}

// Clear-text passwords of an older database or an import become hashes.
bool CDatabaseManager::MigratePasswords()
{
    // All hashes are stored in one transaction. If hashing or writing fails for one account, the
    // return before the commit leaves none of the others committed.
    CDatabaseTransaction transaction(m_connect);
    if (!transaction.IsActive())
        return false;
    CUserInfoTable table(m_connect);
    std::list<CUserInfoItem> users;
    bool ok = false;
    table.QueryRecord(AllRows<CUserInfoItem>(), users, &ok);
    if (!ok)
        return false;
    // The write goes by ID: rows that share one would all take this row's values, so they stay
    // as they are (a clear text still logs in).
    std::unordered_map<uint32_t, int> rowsOfID;
    for (const CUserInfoItem& user : users)
        ++rowsOfID[user.USER_ID];
    int count = 0;
    for (CUserInfoItem& user : users) {
        if (rowsOfID[user.USER_ID] > 1)
            continue;
        const QByteArray stored = user.PWD.toUtf8();
        // Hashing a hash would lock the user out, so finished rows are skipped; this also lets the
        // migration run on each Start.
        if (PwHash::IsHashed(std::string(stored.constData(), size_t(stored.size()))))
            continue;
        const auto hash = PwHash::Make(std::string(stored.constData(), size_t(stored.size())));
        if (!hash)
            return false;
        user.PWD = QString::fromStdString(*hash);
        user.m_mask = 0xFFFF;
        if (!table.ModifyRecord(user))
            return false;
        ++count;
    }
    // Nothing was written, so there is nothing to commit.
    if (count == 0)
        return true;
    char text[96];
    std::snprintf(text, sizeof text, "%d clear-text passwords replaced by their hashes", count);
    CDebugLog::NormalLog(text, __FILE__, __LINE__);
    return transaction.Commit();
}

// ---------------------------------------------------------------- lookups

// Read on a connection of its own that writes nothing: a file that is no database of the program
// (0 bytes, another shape) stays byte for byte as it was.
bool CDatabaseManager::IsDatabaseAvailable()
{
    const QString path = m_connect.GetPath();
    // SQLite's open would wait on a FIFO in the file's place.
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes. A missing file is caught
    // here too, with a log entry.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        CDebugLog::AbnormalLog("database: no regular file", __FILE__, __LINE__);
        return false;
    }
    bool ok = false;
    try {
        // m_connect is not used, only its path; the read-only flag also keeps SQLite from creating
        // a file that is absent.
        SQLiteDatabase database;
        database.Open(path.toUtf8().toStdString(), SQLITE_OPEN_READONLY, nullptr);
        {
            SQLiteStatement statement(&database);
            statement.Prepare("PRAGMA quick_check");
            // On a sound file quick_check returns a single row with the text "ok"; otherwise its
            // rows describe the damage. The scope ends the statement before the database is
            // closed.
            ok = statement.FetchRow() && statement.GetColumnString(0) == "ok";
            statement.FreeQuery();
        }
        if (!ok) {
            CDebugLog::AbnormalLog("database: quick_check failed", __FILE__, __LINE__);
        } else {
            // The tables are compared only once the file itself has passed, and what is missing
            // goes to the log by name.
            const std::string missing = DbSchema::Missing(database);
            if (!missing.empty()) {
                CDebugLog::AbnormalLog(("database of another shape:\n" + missing).c_str(), __FILE__, __LINE__);
                ok = false;
            }
        }
        database.Close();
    } catch (const SQLiteException& e) {
        DumpComError(e, QStringLiteral("check ") + path, __FILE__, __LINE__);
        ok = false;
    }
    return ok;
}

bool CDatabaseManager::IsFirstRun(bool* failed)
{
    // Set to true in advance, so that the early return below already reports a failure. False as
    // the result therefore has two meanings: with *failed false the user exists, with *failed true
    // nothing is known.
    if (failed)
        *failed = true;
    bool opened = false;
    if (!m_connect.OpenConnect(opened))
        return false;
    CUserInfoTable table(m_connect);
    CUserInfoItem filter;
    filter.USER_LEVEL = 5;
    filter.m_mask = 16;
    std::list<CUserInfoItem> list;
    bool ok = false;
    const unsigned int count = table.QueryRecord(filter, list, &ok);
    m_connect.CloseConnect(opened);
    if (failed)
        *failed = !ok;
    // A failed query also yields no rows; without the test of ok it would pass for a first run,
    // and defaults might be created over existing data.
    return ok && count == 0;
}

namespace {

// The first user row that matches the filter.
bool FirstUser(CSQLiteConnect& connect, const CUserInfoItem& filter, CUserInfoItem& user)
{
    bool opened = false;
    if (!connect.OpenConnect(opened))
        return false;
    CUserInfoTable table(connect);
    std::list<CUserInfoItem> list;
    // No success flag is requested, so a failed query looks the same as a user who does not exist:
    // both give false and leave the output untouched.
    table.QueryRecord(filter, list);
    connect.CloseConnect(opened);
    if (list.empty())
        return false;
    user = list.front();
    return true;
}

// True when no row before the first row of the name has its ID.
bool FirstOfItsID(CSQLiteConnect& connect, const QString& name, unsigned int userID)
{
    bool opened = false;
    if (!connect.OpenConnect(opened))
        return false;
    bool first = false;
    try {
        SQLiteStatement statement(connect.GetDatabase());
        // Counts the rows with this ID that lie before the account. If rowid 1 and 2 both have ID
        // 7, the first name counts 0 and passes, the second counts 1 and does not. An unknown name
        // makes the comparison NULL and also counts 0, so the caller has to find the account
        // first.
        statement.Prepare("SELECT COUNT(*) FROM T_USER_INFO WHERE USER_ID = ? AND rowid < "
                          "(SELECT rowid FROM T_USER_INFO WHERE NAME = ? ORDER BY rowid LIMIT 1)");
        statement.BindInt64(1, int64_t(userID));
        statement.BindString(2, name.toUtf8().toStdString());
        first = statement.FetchRow() && statement.GetColumnInt64(0) == 0;
        statement.FreeQuery();
    } catch (const SQLiteException& e) {
        DumpComError(e, QStringLiteral("earlier accounts of an ID"), __FILE__, __LINE__);
        // An error counts as "not the first", so the account is refused when the question cannot
        // be answered.
        first = false;
    }
    connect.CloseConnect(opened);
    return first;
}

} // namespace

bool CDatabaseManager::LoadOneUserInfo(const QString& name, CUserInfoItem& item)
{
    CUserInfoItem filter;
    filter.NAME = name;
    filter.m_mask = 4;
    CUserInfoItem user;
    if (!FirstUser(m_connect, filter, user))
        return false;
    // The load keeps the first row of an ID: an account whose ID an earlier row has is refused,
    // never taken for that one.
    if (user.USER_ID != 0 && !FirstOfItsID(m_connect, name, user.USER_ID)) {
        CDebugLog::AbnormalLog("an account whose ID an earlier account has is refused", __FILE__, __LINE__);
        return false;
    }
    // Assigned only after both tests, so the caller's item is unchanged whenever the result is
    // false.
    item = user;
    return true;
}

bool CDatabaseManager::LoadOneUserInfo(unsigned int userID, QString& name, unsigned char& level)
{
    CUserInfoItem filter;
    filter.USER_ID = userID;
    filter.m_mask = 1;
    CUserInfoItem user;
    // Of several rows with the ID the first one returned is used, without the check made in the
    // lookup by name. Name and level are written only when a row was found.
    if (!FirstUser(m_connect, filter, user))
        return false;
    name = user.NAME;
    level = user.USER_LEVEL;
    return true;
}
