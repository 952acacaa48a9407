#include "tandrel/DeviceManager.h"

#include <algorithm>
#include <cstring>

#include "layer3_abstract/DebugLog.h"
#include "tandrel/AutoLock.h"
#include "tandrel/PackBlock.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

std::set<const CLocalNode*> CDeviceManager::m_LocalNodeResource;
CLock CDeviceManager::m_LocalNodeRecLock;

namespace {

const char* const kSource = "DeviceManager";
const unsigned long kPartitionGroupItem = ITEM_PARTITION_GROUP;
const unsigned int kNoDestination = 0;

template <class Record>
Record ReadRecord(const char* raw)
{
    Record r;
    std::memcpy(&r, raw, sizeof(r));
    return r;
}

unsigned int Low32(uint64_t v)
{
    return static_cast<unsigned int>(v);
}

bool SameRelation(const _ncfg_disptch_device_info& a, const _ncfg_disptch_device_info& b)
{
    return a.childID == b.childID && a.parentID == b.parentID;
}

// Record size of every item that Update handles.
uint64_t RecordSizeOf(unsigned int itemID)
{
    switch (itemID) {
    case ITEM_DEVICE_INFO: return sizeof(_ncfg_device_info);
    case ITEM_DEVICE_CH_INFO: return sizeof(_ncfg_device_ch_info);
    case ITEM_STORAGE_INFO: return sizeof(_ncfg_storage_info);
    case ITEM_TRANSFER_INFO: return sizeof(_ncfg_transfer_info);
    case ITEM_OTHER_SERVER_INFO: return sizeof(_ncfg_other_server_info);
    case ITEM_ID_MAP_INFO: return sizeof(_ncfg_id_map_info);
    case ITEM_TRANSFER_TREE:
    case ITEM_AREA_TREE: return sizeof(_ncfg_disptch_device_info);
    case ITEM_CHANNEL_STORAGE_INFO: return sizeof(_ncfg_channel_storage_info);
    case ITEM_AREA_INFO: return sizeof(_ncfg_area_info);
    case ITEM_DEVICE_SENSOR_INFO: return sizeof(_ncfg_device_sensor_info);
    case ITEM_CH_STREAM_INFO: return sizeof(_ncfg_ch_stream_info);
    case ITEM_PARTITION_STATE: return sizeof(_net_partition_info);
    case ITEM_PARTITION_GROUP: return sizeof(_partition_group);
    case ITEM_RECORD_SCHEDULE:
    case ITEM_MOTION_SCHEDULE:
    case ITEM_SENSOR_SCHEDULE: return sizeof(_node_schedule_info);
    default: return 0;
    }
}

template <class Child>
void UnlinkChildren(CDevNode* device, unsigned int (CDevNode::*get)(LocalNodeList&), bool (CDevNode::*del)(CLocalNode*))
{
    LocalNodeList children;
    (device->*get)(children);
    for (CLocalNode* child : children) {
        (device->*del)(child);
        static_cast<Child*>(child)->RemoveDevNode(device);
        child->Release();
    }
}

} // namespace

// CExplainBlock

CExplainBlock::CExplainBlock(const char* block, const _ncfg_item_head& head) : m_index(0), m_block(block), m_head(head)
{
}

const char* CExplainBlock::Record(unsigned int i) const
{
    return m_block + sizeof(_ncfg_item_head) + i * m_head.recordSize;
}

const char* CExplainBlock::Next()
{
    if (m_index >= m_head.recordCount)
        return nullptr;
    return Record(m_index++);
}

// CDeviceManager

CDeviceManager::CDeviceManager() : m_appNodeType(0) {}

CDeviceManager::~CDeviceManager() {}

bool CDeviceManager::Initial(CTypeCheck::_ossic_node_type_def_ type)
{
    m_appNodeType = type;
    return true;
}

void CDeviceManager::Quit()
{
    ClearNodeInfo();
    m_LocalNodeRecLock.Lock();
    if (!m_LocalNodeResource.empty())
        CDebugLog::AbnormalLog("LocalNode资源管理错误，出现了无法释放的节点", kSource, 53);
    m_LocalNodeRecLock.Unlock();
}

void CDeviceManager::ReleaseMap(NodeMap& map)
{
    NodeMap taken;
    taken.swap(map);
    for (auto& entry : taken)
        entry.second->Release();
}

void CDeviceManager::ClearNodeInfo()
{
    CTandrelAutoLock guard(m_managerLock);
    for (const _ncfg_disptch_device_info& r : m_transferTree) {
        if (!r.parentID)
            continue;
        CLocalNode* server = Find(m_transfers, Low32(r.parentID));
        CLocalNode* node = Find(m_devices, Low32(r.childID));
        if (!node)
            node = Find(m_transfers, Low32(r.childID));
        if (server && node && node->IsPU()) {
            static_cast<CTransferServerNode*>(server)->DelDevNode(node);
            static_cast<CDevNode*>(node)->RemoveMDUNode(server);
        }
    }
    m_transferTree.clear();
    for (const _ncfg_disptch_device_info& r : m_areaTree) {
        if (!r.parentID)
            continue;
        CLocalNode* area = Find(m_areas, Low32(r.parentID));
        const unsigned int id = Low32(r.childID);
        CLocalNode* node = Find(m_areas, id);
        if (!node)
            node = Find(m_devices, id);
        if (!node)
            node = Find(m_channels, id);
        if (!node)
            node = Find(m_sensors, id);
        if (area && node) {
            area->DeleteAreaChildNode(node);
            node->DeleteAreaParentNode(area);
        }
    }
    m_areaTree.clear();
    // Storage servers hold no references on their channels: forget them before they go.
    for (auto& entry : m_storages)
        static_cast<CStorageServerNode*>(entry.second)->ClearChannels();
    // The channels of every device, then the sensors. A held channel or sensor must not keep a
    // pointer to a device that is going.
    for (auto& entry : m_devices)
        UnlinkChildren<CChannelNode>(static_cast<CDevNode*>(entry.second), &CDevNode::GetAllChannelNode,
                                     &CDevNode::DelChannelNode);
    for (auto& entry : m_devices)
        UnlinkChildren<CSensorNode>(static_cast<CDevNode*>(entry.second), &CDevNode::GetAllSensorNode,
                                    &CDevNode::DelSensorNode);
    ReleaseMap(m_devices);
    ReleaseMap(m_channels);
    ReleaseMap(m_sensors);
    ReleaseMap(m_storages);
    ReleaseMap(m_transfers);
    ReleaseMap(m_otherServers);
    ReleaseMap(m_areas);
    m_channelStorage.clear();
    m_idMap.clear();
}

void CDeviceManager::AddObserver(CUpdateOperator* observer)
{
    CTandrelAutoLock guard(m_managerLock);
    CCfgObervable::AddObserver(observer);
}

unsigned int CDeviceManager::NodeTypeToItemID(unsigned int type)
{
    if (CTypeCheck::IsPU_s(type))
        return ITEM_DEVICE_INFO;
    if (CTypeCheck::IsChannel_s(type))
        return ITEM_DEVICE_CH_INFO;
    if (CTypeCheck::IsAlarmIn_s(type))
        return ITEM_DEVICE_SENSOR_INFO;
    switch (type) {
    case 7:
    case 8:
    case 0x1201:
    case 0x1401:
        return ITEM_TRANSFER_INFO;
    case 9:
        return ITEM_STORAGE_INFO;
    case 0xA:
    case 0xB:
    case 0xC:
    case 0xD:
        return ITEM_OTHER_SERVER_INFO;
    case 0x82:
        return ITEM_AREA_INFO;
    default:
        return 512;
    }
}

bool CDeviceManager::IsNodeCfgID(unsigned int itemID)
{
    switch (itemID) {
    case ITEM_DEVICE_INFO:
    case ITEM_DEVICE_CH_INFO:
    case ITEM_STORAGE_INFO:
    case ITEM_TRANSFER_INFO:
    case ITEM_OTHER_SERVER_INFO:
    case ITEM_ID_MAP_INFO:
    case ITEM_TRANSFER_TREE:
    case ITEM_CHANNEL_STORAGE_INFO:
    case ITEM_AREA_INFO:
    case ITEM_AREA_TREE:
    case ITEM_DEVICE_SENSOR_INFO:
    case ITEM_CH_STREAM_INFO:
    case ITEM_PARTITION_STATE:
    case ITEM_PARTITION_GROUP:
    case ITEM_RECORD_SCHEDULE:
    case ITEM_MOTION_SCHEDULE:
    case ITEM_SENSOR_SCHEDULE:
        return true;
    default:
        return false;
    }
}

CLocalNode* CDeviceManager::Find(const NodeMap& map, unsigned int id)
{
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

CLocalNode* CDeviceManager::FindNodeInMap(unsigned int id) const
{
    for (const NodeMap* map : {&m_devices, &m_channels, &m_sensors, &m_storages, &m_transfers, &m_otherServers, &m_areas}) {
        if (CLocalNode* node = Find(*map, id))
            return node;
    }
    return nullptr;
}

CDeviceManager::NodeMap* CDeviceManager::MapOfItem(unsigned int itemID)
{
    switch (itemID) {
    case ITEM_DEVICE_INFO: return &m_devices;
    case ITEM_DEVICE_CH_INFO: return &m_channels;
    case ITEM_DEVICE_SENSOR_INFO: return &m_sensors;
    case ITEM_STORAGE_INFO: return &m_storages;
    case ITEM_TRANSFER_INFO: return &m_transfers;
    case ITEM_OTHER_SERVER_INFO: return &m_otherServers;
    case ITEM_AREA_INFO: return &m_areas;
    default: return nullptr;
    }
}

bool CDeviceManager::CheckBlock(const char* block, int length, _ncfg_item_head& head)
{
    if (!block || length < static_cast<int>(sizeof(head)))
        return false;
    std::memcpy(&head, block, sizeof(head));
    const uint64_t size = RecordSizeOf(Low32(head.itemID));
    return head.recordSize == size && uint64_t(head.recordCount) * size <= head.dataLength &&
           head.dataLength <= uint64_t(length) - sizeof(head);
}

void CDeviceManager::Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*)
{
    if (!pack) {
        CDebugLog::AbnormalLog("数据包为NULL,Update失败!", kSource, 507);
        return;
    }
    CTandrelAutoLock guard(m_managerLock);
    CConfigPack::BlockInfoList blocks;
    pack->GetConfigDataList(blocks);
    bool touched = false;
    for (const CConfigPack::_data_block_info& info : blocks) {
        uint64_t itemID = 0;
        if (!info.pBuf || info.nLen < static_cast<int>(sizeof(uint32_t)))
            continue;
        std::memcpy(&itemID, info.pBuf, std::min<size_t>(sizeof(itemID), static_cast<size_t>(info.nLen)));
        const unsigned int low = Low32(itemID);
        if (!IsNodeCfgID(low))
            continue;
        touched = true;
        _ncfg_item_head head;
        if (!CheckBlock(info.pBuf, info.nLen, head)) {
            CDebugLog::AbnormalLog("数据块长度与记录大小不符,已跳过!", kSource, __LINE__);
            continue;
        }
        if (head.itemID != low) {
            CDebugLog::AbnormalLog("数据信息itemID错误!", kSource, 496);
            continue;
        }
        CExplainBlock block(info.pBuf, head);
        RunHandler(low, block);
    }
    if (touched)
        UpdateCompleted();
}

void CDeviceManager::RunHandler(unsigned int itemID, CExplainBlock& block)
{
    const unsigned short op = block.Operator();
    if (op != OPERATOR_ADD && op != OPERATOR_DELETE && op != OPERATOR_MODIFY)
        return;
    switch (itemID) {
    case ITEM_STORAGE_INFO:
    case ITEM_PARTITION_STATE: UpdateStorage(block); break;
    case ITEM_ID_MAP_INFO: UpdateIDMap(block); break;
    case ITEM_TRANSFER_TREE: UpdateTransferTree(block); break;
    case ITEM_CHANNEL_STORAGE_INFO: UpdateChannelStorageInfo(block); break;
    case ITEM_AREA_TREE: UpdateAreaTree(block); break;
    case ITEM_CH_STREAM_INFO: UpdateChannelStream(block); break;
    case ITEM_PARTITION_GROUP: UpdateMSUPartitionGroup(block); break;
    case ITEM_RECORD_SCHEDULE:
    case ITEM_MOTION_SCHEDULE:
    case ITEM_SENSOR_SCHEDULE: UpdateSchedule(itemID, block); break;
    default: UpdateNodeItem(itemID, block); break;
    }
}

void CDeviceManager::NotifyNodeObserver(OPERATOR_TYPE op, const CLocalNode* old, const CLocalNode* node)
{
    CConfigPack pack;
    const CLocalNode* described = op == OPERATOR_DELETE ? old : node;
    if (described)
        AddNodeToPack(described, &pack, op);
    switch (op) {
    case OPERATOR_ADD: AddItem(node, pack); break;
    case OPERATOR_DELETE: DeleteItem(old, pack); break;
    case OPERATOR_MODIFY: ModifyItem(old, node, pack); break;
    }
}

namespace {

CLocalNode* MakeNode(unsigned int itemID, const char* raw)
{
    switch (itemID) {
    case ITEM_DEVICE_INFO: return new CDevNode(ReadRecord<_ncfg_device_info>(raw));
    case ITEM_DEVICE_CH_INFO: return new CChannelNode(ReadRecord<_ncfg_device_ch_info>(raw));
    case ITEM_DEVICE_SENSOR_INFO: return new CSensorNode(ReadRecord<_ncfg_device_sensor_info>(raw));
    case ITEM_STORAGE_INFO: return new CStorageServerNode(ReadRecord<_ncfg_storage_info>(raw));
    case ITEM_TRANSFER_INFO: return new CTransferServerNode(ReadRecord<_ncfg_transfer_info>(raw));
    case ITEM_OTHER_SERVER_INFO: return new COtherServerNode(ReadRecord<_ncfg_other_server_info>(raw));
    default: return new CAreaNode(ReadRecord<_ncfg_area_info>(raw));
    }
}

// Node ID of a node record: bytes 0-3 for devices and areas, 16-19 for channels and sensors,
// 8-11 for servers.
unsigned int KeyOf(unsigned int itemID, const char* raw)
{
    size_t offset = 8;
    if (itemID == ITEM_DEVICE_INFO || itemID == ITEM_AREA_INFO)
        offset = 0;
    else if (itemID == ITEM_DEVICE_CH_INFO || itemID == ITEM_DEVICE_SENSOR_INFO)
        offset = 16;
    uint32_t key;
    std::memcpy(&key, raw + offset, sizeof(key));
    return key;
}

} // namespace

void CDeviceManager::UpdateNodeItem(unsigned int itemID, CExplainBlock& block)
{
    NodeMap* map = MapOfItem(itemID);
    if (!map)
        return;
    while (const char* raw = block.Next()) {
        const unsigned int key = KeyOf(itemID, raw);
        switch (block.Operator()) {
        case OPERATOR_ADD: AddNode(itemID, *map, MakeNode(itemID, raw), raw); break;
        case OPERATOR_DELETE: DeleteNode(itemID, *map, key); break;
        case OPERATOR_MODIFY: ModifyNode(*map, key, raw); break;
        }
    }
}

void CDeviceManager::AddNode(unsigned int itemID, NodeMap& map, CLocalNode* node, const char* raw)
{
    if (!map.insert(std::make_pair(node->GetNodeID(), node)).second) {
        // The tree keeps the node it has; the duplicate is dropped without a notice.
        CDebugLog::AbnormalLog("添加的节点已存在,新节点已丢弃!", kSource, __LINE__);
        node->Release();
        return;
    }
    if (itemID == ITEM_DEVICE_CH_INFO || itemID == ITEM_DEVICE_SENSOR_INFO) {
        uint32_t deviceID;
        std::memcpy(&deviceID, raw, sizeof(deviceID));
        if (CDevNode* device = static_cast<CDevNode*>(Find(m_devices, deviceID))) {
            if (itemID == ITEM_DEVICE_CH_INFO) {
                static_cast<CChannelNode*>(node)->InsertDevNode(device);
                device->AddChannelNode(node);
            } else {
                static_cast<CSensorNode*>(node)->InsertDevNode(device);
                device->AddSensorNode(node);
            }
        }
    }
    NotifyNodeObserver(OPERATOR_ADD, nullptr, node);
}

void CDeviceManager::DeleteNode(unsigned int itemID, NodeMap& map, unsigned int key)
{
    auto it = map.find(key);
    if (it == map.end())
        return;
    CLocalNode* node = it->second;
    const bool channel = itemID == ITEM_DEVICE_CH_INFO;
    const bool sensor = itemID == ITEM_DEVICE_SENSOR_INFO;
    CDevNode* device = nullptr;
    if (channel || sensor)
        device = static_cast<CDevNode*>(Find(m_devices, node->GetDevID()));
    NotifyNodeObserver(OPERATOR_DELETE, node, nullptr);
    if (channel) {
        if (device)
            device->DelChannelNode(node);
        static_cast<CChannelNode*>(node)->RemoveDevNode();
        // Storage servers keep no reference on the channel: they must forget it now.
        for (auto& storage : m_storages)
            static_cast<CStorageServerNode*>(storage.second)->ForgetChannel(node);
    } else if (sensor) {
        if (device)
            device->DelSensorNode(node);
        static_cast<CSensorNode*>(node)->RemoveDevNode();
    }
    map.erase(it);
    node->Release();
}

void CDeviceManager::ModifyNode(NodeMap& map, unsigned int key, const char* raw)
{
    CLocalNode* node = Find(map, key);
    if (!node)
        return;
    CLocalNode* copy = node->CreateSameNode();
    node->ModifyNode(raw);
    NotifyNodeObserver(OPERATOR_MODIFY, copy, node);
    copy->Release();
}

void CDeviceManager::UpdateStorage(CExplainBlock& block)
{
    if (Low32(block.Head().itemID) == ITEM_STORAGE_INFO) {
        UpdateNodeItem(ITEM_STORAGE_INFO, block);
        return;
    }
    std::map<unsigned int, PartitionInfoList> byServer;
    while (const char* raw = block.Next()) {
        const _net_partition_info state = ReadRecord<_net_partition_info>(raw);
        byServer[state.storageServerID].push_back(state);
    }
    for (auto& entry : byServer) {
        CLocalNode* storage = Find(m_storages, entry.first);
        if (!storage)
            continue;
        if (block.Operator() == OPERATOR_DELETE)
            storage->SetPartitionState(PartitionInfoList());
        else
            storage->SetPartitionState(entry.second);
    }
}

void CDeviceManager::UpdateIDMap(CExplainBlock& block)
{
    while (const char* raw = block.Next()) {
        const _ncfg_id_map_info record = ReadRecord<_ncfg_id_map_info>(raw);
        uint32_t key;
        std::memcpy(&key, raw + 8, sizeof(key));
        if (block.Operator() == OPERATOR_ADD)
            m_idMap.insert(std::make_pair(key, record));
        else if (block.Operator() == OPERATOR_DELETE)
            m_idMap.erase(key);
    }
}

void CDeviceManager::UpdateTransferTree(CExplainBlock& block)
{
    const unsigned short op = block.Operator();
    while (const char* raw = block.Next()) {
        const _ncfg_disptch_device_info r = ReadRecord<_ncfg_disptch_device_info>(raw);
        if (op == OPERATOR_ADD) {
            CLocalNode* device = Find(m_devices, Low32(r.childID));
            m_transferTree.push_back(r);
            // An unknown device: the relation is kept as the database holds it, nothing else.
            if (!device)
                continue;
            CLocalNode* server = Find(m_transfers, Low32(r.parentID));
            if (server) {
                static_cast<CTransferServerNode*>(server)->AddDevNode(device);
                static_cast<CDevNode*>(device)->InsertMDUNode(server);
            }
            CConfigPack pack;
            TandrelAddBlock(pack, ITEM_TRANSFER_TREE, op, &r, sizeof(r));
            AddTransferTree(server, device, pack);
        } else if (op == OPERATOR_DELETE) {
            CLocalNode* node = Find(m_devices, Low32(r.childID));
            if (!node)
                node = Find(m_transfers, Low32(r.childID));
            CConfigPack pack;
            TandrelAddBlock(pack, ITEM_TRANSFER_TREE, op, &r, sizeof(r));
            if (r.parentID) {
                CLocalNode* server = Find(m_transfers, Low32(r.parentID));
                DeleteTransferTree(server, node, pack);
                if (server && node && node->IsPU()) {
                    static_cast<CTransferServerNode*>(server)->DelDevNode(node);
                    static_cast<CDevNode*>(node)->RemoveMDUNode(server);
                }
            } else {
                DeleteTransferTree(nullptr, node, pack);
            }
            auto it = std::find_if(m_transferTree.begin(), m_transferTree.end(),
                                   [&](const _ncfg_disptch_device_info& e) { return SameRelation(e, r); });
            if (it != m_transferTree.end())
                m_transferTree.erase(it);
        }
    }
}

void CDeviceManager::UpdateChannelStorageInfo(CExplainBlock& block)
{
    const unsigned short op = block.Operator();
    if (op == OPERATOR_MODIFY)
        return;
    while (const char* raw = block.Next()) {
        const _ncfg_channel_storage_info r = ReadRecord<_ncfg_channel_storage_info>(raw);
        const unsigned int storageID = Low32(r.storageServerID);
        const unsigned int group = Low32(r.partitionGroupID);
        CLocalNode* storage = Find(m_storages, storageID);
        CLocalNode* channel = Find(m_channels, Low32(r.channelID));
        CConfigPack pack;
        TandrelAddBlock(pack, ITEM_CHANNEL_STORAGE_INFO, op, &r, sizeof(r));
        if (op == OPERATOR_ADD) {
            if (storage && channel) {
                channel->InsertStorageForChannel(storageID, group);
                storage->InsertChannelForStorage(channel, group);
            }
            m_channelStorage.push_back(r);
            StorageAddChannel(storage, channel, pack);
        } else {
            StorageRemoveChannel(storage, channel, pack);
            if (storage && channel) {
                storage->DeleteChannelForStorage(channel, group);
                channel->DeleteStorageForChannel(storageID);
            }
            auto it = std::find_if(m_channelStorage.begin(), m_channelStorage.end(),
                                   [&](const _ncfg_channel_storage_info& e) {
                                       return e.channelID == r.channelID && e.storageServerID == r.storageServerID;
                                   });
            if (it != m_channelStorage.end())
                m_channelStorage.erase(it);
        }
    }
}

void CDeviceManager::UpdateAreaTree(CExplainBlock& block)
{
    const unsigned short op = block.Operator();
    auto findNode = [this](uint64_t id) {
        const unsigned int key = Low32(id);
        for (const NodeMap* map : {&m_areas, &m_channels, &m_sensors, &m_devices}) {
            if (CLocalNode* node = Find(*map, key))
                return node;
        }
        return static_cast<CLocalNode*>(nullptr);
    };
    while (const char* raw = block.Next()) {
        const _ncfg_disptch_device_info r = ReadRecord<_ncfg_disptch_device_info>(raw);
        if (op == OPERATOR_ADD) {
            CLocalNode* node = findNode(r.childID);
            m_areaTree.push_back(r);
            // An unknown node: the relation follows the database, nothing is linked or told.
            if (!node)
                continue;
            CLocalNode* area = Find(m_areas, Low32(r.parentID));
            if (area) {
                area->InsertAreaChildNode(node);
                node->InsertAreaParentNode(area);
            }
            CConfigPack pack;
            TandrelAddBlock(pack, ITEM_AREA_TREE, op, &r, sizeof(r));
            AddAreaTree(area, node, pack);
        } else if (op == OPERATOR_DELETE) {
            auto it = std::find_if(m_areaTree.begin(), m_areaTree.end(),
                                   [&](const _ncfg_disptch_device_info& e) { return SameRelation(e, r); });
            if (it == m_areaTree.end())
                continue;
            CLocalNode* node = findNode(r.childID);
            CConfigPack pack;
            TandrelAddBlock(pack, ITEM_AREA_TREE, op, &r, sizeof(r));
            if (r.parentID) {
                CLocalNode* area = Find(m_areas, Low32(r.parentID));
                DeleteAreaTree(area, node, pack);
                if (area && node) {
                    area->DeleteAreaChildNode(node);
                    node->DeleteAreaParentNode(area);
                }
            } else {
                DeleteAreaTree(nullptr, node, pack);
            }
            m_areaTree.erase(it);
        } else {
            auto it = std::find_if(m_areaTree.begin(), m_areaTree.end(),
                                   [&](const _ncfg_disptch_device_info& e) { return e.childID == r.childID; });
            if (it == m_areaTree.end())
                continue;
            const uint64_t oldAreaID = it->parentID;
            it->parentID = r.parentID;
            CLocalNode* node = findNode(r.childID);
            if (!node)
                continue;
            CLocalNode* oldArea = Find(m_areas, Low32(oldAreaID));
            CLocalNode* newArea = Find(m_areas, Low32(r.parentID));
            if (oldArea) {
                oldArea->DeleteAreaChildNode(node);
                node->DeleteAreaParentNode(oldArea);
            }
            if (newArea) {
                newArea->InsertAreaChildNode(node);
                node->InsertAreaParentNode(newArea);
            }
            CConfigPack pack;
            TandrelAddBlock(pack, ITEM_AREA_TREE, op, &r, sizeof(r));
            ModifyAreaTree(oldArea, newArea, node, pack);
        }
    }
}

void CDeviceManager::UpdateChannelStream(CExplainBlock& block)
{
    const unsigned short op = block.Operator();
    CConfigPack pack;
    while (const char* raw = block.Next()) {
        const _ncfg_ch_stream_info r = ReadRecord<_ncfg_ch_stream_info>(raw);
        // The text is bounded by its field.
        char text[sizeof(r.streamInfo) + 1];
        std::memcpy(text, r.streamInfo, sizeof(r.streamInfo));
        text[sizeof(r.streamInfo)] = '\0';
        CLocalNode* node = Find(m_channels, Low32(r.nodeID));
        const bool isChannel = node != nullptr;
        if (!node)
            node = Find(m_devices, Low32(r.nodeID));
        if (!node)
            continue;
        auto setText = [&]() {
            if (isChannel)
                static_cast<CChannelNode*>(node)->SetChStreamInfo(text);
            else
                static_cast<CDevNode*>(node)->SetChStreamInfo(text);
        };
        TandrelAddBlock(pack, ITEM_CH_STREAM_INFO, op, &r, sizeof(r));
        if (op == OPERATOR_ADD) {
            setText();
            AddStreamInfoItem(node, pack);
        } else if (op == OPERATOR_DELETE) {
            DeleteStreamInfoItem(node, pack);
        } else {
            setText();
            CLocalNode* copy = node->CreateSameNode();
            ModifyStreamInfoItem(copy, node, pack);
            copy->Release();
        }
    }
}

void CDeviceManager::UpdateMSUPartitionGroup(CExplainBlock& block)
{
    const unsigned short op = block.Operator();
    PartitionGroupList records;
    while (const char* raw = block.Next())
        records.push_back(ReadRecord<_partition_group>(raw));
    const CPartitionGroupInfo given(records);
    std::set<unsigned int> servers;
    given.GetStorageSvrList(servers);
    for (unsigned int serverID : servers) {
        CLocalNode* storage = FindNodeInMap(serverID);
        if (!storage)
            continue;
        PartitionGroupList mine;
        given.GetPartitionGroupList(serverID, mine);
        PartitionGroupList list;
        storage->GetPartitionGroup(list);
        if (op == OPERATOR_ADD) {
            list.insert(list.end(), mine.begin(), mine.end());
            storage->SetPartitionGroup(list);
            CConfigPack pack;
            pack.AddListItemInfo(records, kPartitionGroupItem, static_cast<OPERATOR_TYPE>(op), kNoDestination);
            StorageAddPartitionGroup(storage, pack);
        } else if (op == OPERATOR_DELETE) {
            for (const _partition_group& g : mine) {
                auto it = std::find_if(list.begin(), list.end(), [&](const _partition_group& e) {
                    return e.partitionGuid == g.partitionGuid;
                });
                if (it != list.end())
                    list.erase(it);
            }
            storage->SetPartitionGroup(list);
            CConfigPack pack;
            pack.AddListItemInfo(records, kPartitionGroupItem, static_cast<OPERATOR_TYPE>(op), kNoDestination);
            StorageDeletePartitionGroup(storage, pack);
        } else {
            CPartitionGroupInfo current(list);
            current.Modify(mine);
            PartitionGroupList result;
            current.GetPartitionGroupList(serverID, result);
            storage->SetPartitionGroup(result);
        }
    }
}

void CDeviceManager::UpdateSchedule(unsigned int itemID, CExplainBlock& block)
{
    const unsigned short op = block.Operator();
    while (const char* raw = block.Next()) {
        const _node_schedule_info r = ReadRecord<_node_schedule_info>(raw);
        CLocalNode* node = FindNodeInMap(r.nodeID);
        if (!node)
            continue;
        CConfigPack pack;
        TandrelAddBlock(pack, itemID, op, &r, sizeof(r));
        auto set = [&](CLocalNode* n) {
            if (itemID == ITEM_RECORD_SCHEDULE)
                n->SetRecordSchedule(r.scheduleID);
            else if (itemID == ITEM_MOTION_SCHEDULE)
                n->SetMotionSchedule(r.scheduleID);
            else
                n->SetSensorSchedule(r.scheduleID);
        };
        if (op == OPERATOR_ADD) {
            set(node);
            if (itemID == ITEM_RECORD_SCHEDULE)
                AddChannelRecordSchedule(node, pack);
            else if (itemID == ITEM_MOTION_SCHEDULE)
                AddChannelMotionSchedule(node, pack);
            else
                AddSensorSchedule(node, pack);
        } else if (op == OPERATOR_MODIFY) {
            CLocalNode* copy = node->CreateSameNode();
            set(node);
            if (itemID == ITEM_RECORD_SCHEDULE)
                ChangeChannelRecordSchedule(copy, node, pack);
            else if (itemID == ITEM_MOTION_SCHEDULE)
                ChangeChannelMotionSchedule(copy, node, pack);
            else
                ChangeSensorSchedule(copy, node, pack);
            copy->Release();
        } else {
            if (itemID == ITEM_RECORD_SCHEDULE) {
                node->DelRecordSchedule();
                DeleteChannelRecordSchedule(node, pack);
            } else if (itemID == ITEM_MOTION_SCHEDULE) {
                node->DelMotionSchedule();
                DeleteChannelMotionSchedule(node, pack);
            } else {
                node->DelSensorSchedule();
                DeleteSensorSchedule(node, pack);
            }
        }
    }
}
