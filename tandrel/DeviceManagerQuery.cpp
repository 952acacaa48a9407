// Queries, snapshots and pack builders of the node manager.
#include <cstring>

#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/SysHelper.h"
#include "tandrel/AutoLock.h"
#include "tandrel/DeviceManager.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/PackBlock.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

const unsigned long kNodeNotFound = 0x2000000B;
const unsigned int kNoDestination = 0;
const OPERATOR_TYPE kAdd = OPERATOR_ADD;

template <class List>
unsigned int AddList(CConfigPack& pack, const List& records, unsigned long itemID)
{
    pack.AddListItemInfo(records, itemID, kAdd, kNoDestination);
    return static_cast<unsigned int>(records.size());
}

} // namespace

// Lookups

CLocalNode* CDeviceManager::GetNode(unsigned int id) const
{
    CTandrelAutoLock guard(m_managerLock);
    CLocalNode* node = FindNodeInMap(id);
    if (!node) {
        CSysHelper::SetLastError(kNodeNotFound);
        return nullptr;
    }
    node->Add();
    return node;
}

unsigned int CDeviceManager::GetChannelID(unsigned int deviceID, unsigned char number)
{
    CDevCHIterator channels(deviceID);
    while (CLocalNode* channel = channels.GetNext()) {
        if (channel->IsChannel() && channel->GetChannelNum() == number)
            return channel->GetNodeID();
    }
    return 0;
}

bool CDeviceManager::GetChannelStorageInfo(const unsigned int& channelID, StorageRelationList& out)
{
    CTandrelAutoLock guard(m_managerLock);
    CLocalNode* channel = Find(m_channels, channelID);
    if (!channel)
        return true;
    std::map<unsigned int, unsigned int> storages;
    channel->GetAllStorageForChannel(storages);
    for (const auto& entry : storages) {
        _ncfg_channel_storage_info r;
        std::memset(&r, 0, sizeof(r));
        r.channelID = channelID;
        r.storageServerID = entry.first;
        r.partitionGroupID = entry.second;
        out.push_back(r);
    }
    return true;
}

namespace {

unsigned int FirstOfType(const CDeviceManager::NodeMap& map, unsigned int type)
{
    for (const auto& entry : map) {
        if (entry.second->GetNodeType() == type)
            return entry.first;
    }
    return 0;
}

} // namespace

unsigned int CDeviceManager::GetEMapID()
{
    CTandrelAutoLock guard(m_managerLock);
    return FirstOfType(m_otherServers, CTypeCheck::NODE_TYPE_EMU);
}

unsigned int CDeviceManager::GetADUID()
{
    CTandrelAutoLock guard(m_managerLock);
    return FirstOfType(m_otherServers, CTypeCheck::NODE_TYPE_ADU);
}

unsigned int CDeviceManager::GetRootNodeID()
{
    CTandrelAutoLock guard(m_managerLock);
    return FirstOfType(m_transfers, CTypeCheck::NODE_TYPE_RSU);
}

unsigned int CDeviceManager::GetTolvaneNodeID()
{
    CTandrelAutoLock guard(m_managerLock);
    return m_transfers.empty() ? 0 : m_transfers.begin()->first;
}

// Single blocks

void CDeviceManager::AddNodeToPack(const CLocalNode* node, CConfigPack* pack, unsigned short op)
{
    if (!node || !pack)
        return;
    TandrelAddBlock(*pack, NodeTypeToItemID(node->GetNodeType()), op, node->GetNodeInfo(), node->GetNodeInfoLen());
}

bool CDeviceManager::GetNodeInfo(unsigned int id, CConfigPack* pack, OPERATOR_TYPE op) const
{
    CTandrelAutoLock guard(m_managerLock);
    const CLocalNode* node = FindNodeInMap(id);
    if (!node) {
        CSysHelper::SetLastError(kNodeNotFound);
        return false;
    }
    AddNodeToPack(node, pack, op);
    return true;
}

bool CDeviceManager::GetNodeCfgInfo(unsigned short itemID, CConfigPack& pack, unsigned int id)
{
    CTandrelAutoLock guard(m_managerLock);
    if (itemID == ITEM_TRANSFER_TREE || itemID == ITEM_AREA_TREE) {
        const CLocalNode* node = FindNodeInMap(id);
        if (!node) {
            CSysHelper::SetLastError(kNodeNotFound);
            return false;
        }
        _ncfg_disptch_device_info r;
        r.childID = id;
        r.parentID = itemID == ITEM_TRANSFER_TREE ? node->GetMDUID() : node->GetAreaParentNodeID();
        TandrelAddBlock(pack, itemID, OPERATOR_ADD, &r, sizeof(r));
        return true;
    }
    if (itemID != ITEM_CHANNEL_STORAGE_INFO)
        return false;
    StorageRelationList storages;
    GetChannelStorageInfo(id, storages);
    const uint64_t storageID = storages.empty() ? 0 : storages.front().storageServerID;
    for (const _ncfg_channel_storage_info& r : m_channelStorage) {
        if (static_cast<unsigned int>(r.channelID) == id && r.storageServerID == storageID) {
            TandrelAddBlock(pack, ITEM_CHANNEL_STORAGE_INFO, OPERATOR_ADD, &r, sizeof(r));
            break;
        }
    }
    return true;
}

bool CDeviceManager::GetChannelStorageInfoForOneStorageID(unsigned short itemID, CConfigPack& pack,
                                                          unsigned int storageID)
{
    if (itemID != ITEM_CHANNEL_STORAGE_INFO)
        CSysHelper::SetLastError(0x2000000A);
    CTandrelAutoLock guard(m_managerLock);
    for (const _ncfg_channel_storage_info& r : m_channelStorage) {
        if (static_cast<unsigned int>(r.storageServerID) == storageID)
            TandrelAddBlock(pack, ITEM_CHANNEL_STORAGE_INFO, OPERATOR_ADD, &r, sizeof(r));
    }
    return false;
}

bool CDeviceManager::SetServiceIPPort(unsigned int id, const char** list1, const char** list2, int count,
                                      unsigned short port, CConfigPack* pack)
{
    CTandrelAutoLock guard(m_managerLock);
    CLocalNode* node = FindNodeInMap(id);
    if (!node) {
        CSysHelper::SetLastError(kNodeNotFound);
        CDebugLog::AbnormalLog("设置节点IP和端口,未能找到节点!", "DeviceManager", 961);
        return false;
    }
    CLocalNode* copy = node->CreateSameNode();
    node->SetServerIPPort(list1, list2, count, port);
    AddNodeToPack(node, pack, OPERATOR_MODIFY);
    NotifyNodeObserver(OPERATOR_MODIFY, copy, node);
    copy->Release();
    return true;
}

bool CDeviceManager::SetPartitionState(unsigned int id, PartitionInfoList& states)
{
    CTandrelAutoLock guard(m_managerLock);
    CLocalNode* node = FindNodeInMap(id);
    if (!node) {
        CSysHelper::SetLastError(kNodeNotFound);
        return false;
    }
    node->SetPartitionState(states);
    return true;
}

// Pack builders

template <class Record>
unsigned int CDeviceManager::GetAllNodeMapItem(const NodeMap& map, unsigned int itemID, CConfigPack& pack)
{
    CTandrelAutoLock guard(m_managerLock);
    std::list<Record> records;
    for (const auto& entry : map) {
        Record r;
        std::memcpy(&r, entry.second->GetNodeInfo(), sizeof(r));
        records.push_back(r);
    }
    return AddList(pack, records, itemID);
}

unsigned int CDeviceManager::GetAllDeviceInfo(CConfigPack& pack)
{
    return GetAllNodeMapItem<_ncfg_device_info>(m_devices, ITEM_DEVICE_INFO, pack);
}

unsigned int CDeviceManager::GetAllChannelInfo(CConfigPack& pack)
{
    return GetAllNodeMapItem<_ncfg_device_ch_info>(m_channels, ITEM_DEVICE_CH_INFO, pack);
}

unsigned int CDeviceManager::GetAllSensorInfo(CConfigPack& pack)
{
    return GetAllNodeMapItem<_ncfg_device_sensor_info>(m_sensors, ITEM_DEVICE_SENSOR_INFO, pack);
}

unsigned int CDeviceManager::GetAllStorageInfo(CConfigPack& pack)
{
    return GetAllNodeMapItem<_ncfg_storage_info>(m_storages, ITEM_STORAGE_INFO, pack);
}

unsigned int CDeviceManager::GetAllTransferInfo(CConfigPack& pack)
{
    return GetAllNodeMapItem<_ncfg_transfer_info>(m_transfers, ITEM_TRANSFER_INFO, pack);
}

unsigned int CDeviceManager::GetAllOtherServerInfo(CConfigPack& pack)
{
    return GetAllNodeMapItem<_ncfg_other_server_info>(m_otherServers, ITEM_OTHER_SERVER_INFO, pack);
}

unsigned int CDeviceManager::GetAllAreaInfo(CConfigPack& pack)
{
    return GetAllNodeMapItem<_ncfg_area_info>(m_areas, ITEM_AREA_INFO, pack);
}

unsigned int CDeviceManager::GetAllIDMapInfo(CConfigPack& pack)
{
    CTandrelAutoLock guard(m_managerLock);
    std::list<_ncfg_id_map_info> records;
    for (const auto& entry : m_idMap)
        records.push_back(entry.second);
    return AddList(pack, records, ITEM_ID_MAP_INFO);
}

unsigned int CDeviceManager::GetAllTransferTreeInfo(CConfigPack& pack)
{
    CTandrelAutoLock guard(m_managerLock);
    return AddList(pack, m_transferTree, ITEM_TRANSFER_TREE);
}

unsigned int CDeviceManager::GetAllAreaTreeInfo(CConfigPack& pack)
{
    CTandrelAutoLock guard(m_managerLock);
    return AddList(pack, m_areaTree, ITEM_AREA_TREE);
}

unsigned int CDeviceManager::GetAllChannelStorageInfo(CConfigPack& pack)
{
    CTandrelAutoLock guard(m_managerLock);
    return AddList(pack, m_channelStorage, ITEM_CHANNEL_STORAGE_INFO);
}

unsigned int CDeviceManager::GetAllChannelStreamInfo(CConfigPack& pack)
{
    CTandrelAutoLock guard(m_managerLock);
    std::list<_ncfg_ch_stream_info> records;
    for (const auto& entry : m_channels) {
        _ncfg_ch_stream_info r;
        std::memset(&r, 0, sizeof(r));
        r.nodeID = entry.first;
        // Cut to 251 bytes, so the record's text always ends with a NUL.
        const char* text = entry.second->GetChStreamInfo();
        std::memcpy(r.streamInfo, text, strnlen(text, sizeof(r.streamInfo) - 1));
        records.push_back(r);
    }
    return AddList(pack, records, ITEM_CH_STREAM_INFO);
}

unsigned int CDeviceManager::GetAllPartitionInfo(CConfigPack& pack)
{
    CTandrelAutoLock guard(m_managerLock);
    unsigned int added = 0;
    for (const auto& entry : m_storages) {
        PartitionInfoList states;
        entry.second->GetPartitionInfo(states);
        added += AddList(pack, states, ITEM_PARTITION_STATE);
    }
    return added;
}

unsigned int CDeviceManager::GetAllPartitionGroupInfo(CConfigPack& pack)
{
    CTandrelAutoLock guard(m_managerLock);
    unsigned int added = 0;
    for (const auto& entry : m_storages) {
        PartitionGroupList groups;
        entry.second->GetPartitionGroup(groups);
        added += AddList(pack, groups, ITEM_PARTITION_GROUP);
    }
    return added;
}

template <class Schedule>
unsigned int CDeviceManager::ScheduleBlocks(const NodeMap& map, unsigned int itemID, Schedule get, CConfigPack& pack)
{
    CTandrelAutoLock guard(m_managerLock);
    unsigned int added = 0;
    for (const auto& entry : map) {
        _node_schedule_info r;
        r.nodeID = entry.first;
        if (get(entry.second, r.scheduleID)) {
            TandrelAddBlock(pack, itemID, OPERATOR_ADD, &r, sizeof(r));
            ++added;
        }
    }
    return added;
}

unsigned int CDeviceManager::GetAllRecScheduleInfo(CConfigPack& pack)
{
    return ScheduleBlocks(
        m_channels, ITEM_RECORD_SCHEDULE, [](CLocalNode* n, uint32_t& id) { return n->GetRecordSchedule(id); }, pack);
}

unsigned int CDeviceManager::GetAllMotionScheduleInfo(CConfigPack& pack)
{
    return ScheduleBlocks(
        m_channels, ITEM_MOTION_SCHEDULE, [](CLocalNode* n, uint32_t& id) { return n->GetMotionSchedule(id); }, pack);
}

unsigned int CDeviceManager::GetAllSensorScheduleInfo(CConfigPack& pack)
{
    return ScheduleBlocks(
        m_sensors, ITEM_SENSOR_SCHEDULE, [](CLocalNode* n, uint32_t& id) { return n->GetSensorSchedule(id); }, pack);
}

bool CDeviceManager::RunBuilder(unsigned int itemID, CConfigPack& pack)
{
    switch (itemID) {
    case ITEM_DEVICE_INFO: GetAllDeviceInfo(pack); return true;
    case ITEM_DEVICE_CH_INFO: GetAllChannelInfo(pack); return true;
    case ITEM_STORAGE_INFO: GetAllStorageInfo(pack); return true;
    case ITEM_TRANSFER_INFO: GetAllTransferInfo(pack); return true;
    case ITEM_OTHER_SERVER_INFO: GetAllOtherServerInfo(pack); return true;
    case ITEM_ID_MAP_INFO: GetAllIDMapInfo(pack); return true;
    case ITEM_TRANSFER_TREE: GetAllTransferTreeInfo(pack); return true;
    case ITEM_CHANNEL_STORAGE_INFO: GetAllChannelStorageInfo(pack); return true;
    case ITEM_AREA_INFO: GetAllAreaInfo(pack); return true;
    case ITEM_AREA_TREE: GetAllAreaTreeInfo(pack); return true;
    case ITEM_DEVICE_SENSOR_INFO: GetAllSensorInfo(pack); return true;
    case ITEM_CH_STREAM_INFO: GetAllChannelStreamInfo(pack); return true;
    case ITEM_PARTITION_STATE: GetAllPartitionInfo(pack); return true;
    case ITEM_PARTITION_GROUP: GetAllPartitionGroupInfo(pack); return true;
    case ITEM_RECORD_SCHEDULE: GetAllRecScheduleInfo(pack); return true;
    case ITEM_MOTION_SCHEDULE: GetAllMotionScheduleInfo(pack); return true;
    case ITEM_SENSOR_SCHEDULE: GetAllSensorScheduleInfo(pack); return true;
    default: return false;
    }
}

bool CDeviceManager::GetConfigPackByID(unsigned int* itemIDs, int count, CConfigPack& pack)
{
    if (count <= 0)
        return true;
    if (!itemIDs)
        return false;
    CTandrelAutoLock guard(m_managerLock);
    for (int i = 0; i < count; ++i) {
        if (!RunBuilder(itemIDs[i], pack))
            return false;
    }
    return true;
}

// Snapshots

namespace {

// The 32-bit node ID at an offset of record i of a block, when the block holds it.
bool RecordID(const CConfigPack::_data_block_info& b, unsigned int i, size_t offset, uint32_t& id)
{
    _ncfg_item_head head;
    if (!b.pBuf || b.nLen < static_cast<int>(sizeof(head)))
        return false;
    std::memcpy(&head, b.pBuf, sizeof(head));
    if (i >= head.recordCount || head.recordSize > uint64_t(b.nLen))
        return false;
    const uint64_t at = sizeof(head) + uint64_t(i) * head.recordSize + offset;
    if (at + sizeof(id) > uint64_t(b.nLen))
        return false;
    std::memcpy(&id, b.pBuf + at, sizeof(id));
    return true;
}

void AddRef(CLocalNode* node, LocalNodeList& out)
{
    node->Add();
    out.push_back(node);
}

} // namespace

void CDeviceManager::SnapshotOne(unsigned int id, LocalNodeList& out)
{
    if (CLocalNode* node = GetNode(id))
        out.push_back(node);
}

void CDeviceManager::SnapshotType(unsigned int type, LocalNodeList& out)
{
    CTandrelAutoLock guard(m_managerLock);
    if (type == CTypeCheck::NODE_TYPE_PU_FIRST) {
        for (const auto& entry : m_devices) {
            if (entry.second->IsPU())
                AddRef(entry.second, out);
        }
        return;
    }
    const NodeMap* map = nullptr;
    if (CTypeCheck::IsPU_s(type))
        map = &m_devices;
    else if (CTypeCheck::IsChannel_s(type))
        map = &m_channels;
    else if (type == 7 || type == 8 || type == 0x1201 || type == 0x1401)
        map = &m_transfers;
    else if (type == 9)
        map = &m_storages;
    else if (type >= 0xA && type <= 0xD)
        map = &m_otherServers;
    else if (CTypeCheck::IsAlarmIn_s(type))
        map = &m_sensors;
    else if (CTypeCheck::IsArea_s(type))
        map = &m_areas;
    if (!map)
        return;
    for (const auto& entry : *map) {
        if (entry.second->GetNodeType() == type)
            AddRef(entry.second, out);
    }
}

void CDeviceManager::SnapshotAll(LocalNodeList& out)
{
    CTandrelAutoLock guard(m_managerLock);
    for (const NodeMap* map : {&m_otherServers, &m_storages, &m_transfers, &m_devices, &m_channels, &m_sensors, &m_areas}) {
        for (const auto& entry : *map)
            AddRef(entry.second, out);
    }
}

void CDeviceManager::SnapshotUnusedChannels(LocalNodeList& out)
{
    CTandrelAutoLock guard(m_managerLock);
    std::set<unsigned int> used;
    for (const _ncfg_channel_storage_info& r : m_channelStorage)
        used.insert(static_cast<unsigned int>(r.channelID));
    for (const auto& entry : m_channels) {
        if (!used.count(entry.first))
            AddRef(entry.second, out);
    }
}

void CDeviceManager::SnapshotUnusedSensors(LocalNodeList& out)
{
    CTandrelAutoLock guard(m_managerLock);
    for (const auto& entry : m_sensors) {
        if (entry.second->GetNodeInfo()[88] == 0)
            AddRef(entry.second, out);
    }
}

void CDeviceManager::AreaRowChildren(std::set<unsigned int>& out)
{
    for (const _ncfg_disptch_device_info& r : m_areaTree)
        out.insert(static_cast<unsigned int>(r.childID));
}

void CDeviceManager::AreaTreeStarts(bool hasStart, unsigned int id, bool alarmInputs, LocalNodeList& out)
{
    if (!hasStart) {
        for (const auto& entry : m_areas) {
            if (entry.second->GetAreaParentNodeID() == 0)
                AddRef(entry.second, out);
        }
        return;
    }
    CLocalNode* node = Find(m_areas, id);
    if (!node)
        node = Find(m_devices, id);
    if (!node)
        node = Find(alarmInputs ? m_sensors : m_channels, id);
    if (!node) {
        CSysHelper::SetLastError(kNodeNotFound);
        return;
    }
    AddRef(node, out);
}

// The whole node model, for the configuration export.
bool CSaveDeviceManager::GetAllDeviceInfo(CConfigPack& pack)
{
    CDeviceManager* m = CSingleton<CDeviceManager>::Instance();
    CTandrelAutoLock guard(m->ManagerLock());
    m->GetAllChannelInfo(pack);
    m->GetAllSensorInfo(pack);
    m->GetAllDeviceInfo(pack);
    m->GetAllChannelStreamInfo(pack);
    m->GetAllTransferInfo(pack);
    m->GetAllTransferTreeInfo(pack);
    m->GetAllOtherServerInfo(pack);
    m->GetAllIDMapInfo(pack);
    for (CMSUIterator storages; CLocalNode* storage = storages.GetNext();) {
        PartitionGroupList groups;
        storage->GetPartitionGroup(groups);
        AddList(pack, groups, ITEM_PARTITION_GROUP);
        PartitionInfoList states;
        storage->GetPartitionInfo(states);
        AddList(pack, states, ITEM_PARTITION_STATE);
    }
    const auto scheduleBlock = [&pack](unsigned int itemID, uint32_t nodeID, uint32_t scheduleID) {
        _node_schedule_info r;
        r.nodeID = nodeID;
        r.scheduleID = scheduleID;
        TandrelAddBlock(pack, itemID, OPERATOR_ADD, &r, sizeof(r));
    };
    CConfigPack::BlockInfoList blocks;
    pack.GetItemBlockInfoList(ITEM_DEVICE_INFO, blocks);
    for (const CConfigPack::_data_block_info& b : blocks) {
        uint32_t deviceID;
        for (unsigned int i = 0; RecordID(b, i, 0, deviceID); ++i) {
            for (CDevSensorIterator sensors(deviceID); CLocalNode* sensor = sensors.GetNext();) {
                uint32_t schedule;
                if (sensor->GetSensorSchedule(schedule))
                    scheduleBlock(ITEM_SENSOR_SCHEDULE, sensor->GetNodeID(), schedule);
            }
        }
    }
    blocks.clear();
    pack.GetItemBlockInfoList(ITEM_DEVICE_CH_INFO, blocks);
    for (const CConfigPack::_data_block_info& b : blocks) {
        uint32_t channelID;
        for (unsigned int i = 0; RecordID(b, i, 16, channelID); ++i) {
            COneNodeIterator one(channelID);
            CLocalNode* channel = one.GetNode();
            if (!channel || !channel->IsChannel())
                continue;
            uint32_t schedule;
            if (channel->GetRecordSchedule(schedule))
                scheduleBlock(ITEM_RECORD_SCHEDULE, channelID, schedule);
            if (channel->GetMotionSchedule(schedule))
                scheduleBlock(ITEM_MOTION_SCHEDULE, channelID, schedule);
        }
    }
    m->GetAllStorageInfo(pack);
    m->GetAllChannelStorageInfo(pack);
    m->GetAllAreaInfo(pack);
    m->GetAllAreaTreeInfo(pack);
    return true;
}
