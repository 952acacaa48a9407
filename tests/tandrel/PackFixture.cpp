#include "PackFixture.h"

namespace tandrel_test {

namespace {

template <class R>
R Zero()
{
    R r;
    std::memset(&r, 0, sizeof(r));
    return r;
}

template <size_t N>
void Put(char (&field)[N], const char* text)
{
    std::strncpy(field, text, N - 1);
}

} // namespace

_ncfg_device_info Device(unsigned int id, const char* name, unsigned short type)
{
    auto r = Zero<_ncfg_device_info>();
    r.nodeID = id;
    Put(r.name, name);
    Put(r.address, "127.0.10.1");
    r.port = 6036;
    r.channelCount = 4;
    Put(r.userName, "admin");
    Put(r.password, "secret");
    r.nodeType = type;
    r.sensorCount = 2;
    r.alarmOutCount = 1;
    return r;
}

_ncfg_device_ch_info Channel(unsigned int device, unsigned int number, unsigned int id, const char* name)
{
    auto r = Zero<_ncfg_device_ch_info>();
    r.deviceID = device;
    r.channelNumber = number;
    r.nodeID = id;
    Put(r.name, name);
    r.recordStream = 1;
    return r;
}

_ncfg_device_sensor_info Sensor(unsigned int device, unsigned int number, unsigned int id, const char* name)
{
    auto r = Zero<_ncfg_device_sensor_info>();
    r.deviceID = device;
    r.sensorNumber = number;
    r.nodeID = id;
    Put(r.name, name);
    return r;
}

_ncfg_area_info Area(unsigned int id, const char* name)
{
    auto r = Zero<_ncfg_area_info>();
    r.nodeID = id;
    Put(r.name, name);
    return r;
}

_ncfg_storage_info Storage(unsigned int id, const char* name)
{
    auto r = Zero<_ncfg_storage_info>();
    r.nodeID = id;
    Put(r.name, name);
    return r;
}

_ncfg_transfer_info Transfer(unsigned int id, unsigned short type)
{
    auto r = Zero<_ncfg_transfer_info>();
    r.nodeID = id;
    Put(r.name, "mdu");
    r.nodeType = type;
    return r;
}

_ncfg_other_server_info Other(unsigned int id, unsigned short type)
{
    auto r = Zero<_ncfg_other_server_info>();
    r.nodeID = id;
    Put(r.name, "other");
    r.nodeType = type;
    return r;
}

_ncfg_id_map_info IdMap(unsigned int node, unsigned int key)
{
    auto r = Zero<_ncfg_id_map_info>();
    r.nodeID = node;
    r.virtualID = key;
    return r;
}

_ncfg_disptch_device_info Relation(unsigned int child, unsigned int parent)
{
    return {child, parent};
}

_ncfg_channel_storage_info ChStorage(unsigned int channel, unsigned int storage, unsigned int group)
{
    return {channel, storage, group};
}

_ncfg_ch_stream_info Stream(unsigned int id, const char* text)
{
    auto r = Zero<_ncfg_ch_stream_info>();
    r.nodeID = id;
    Put(r.streamInfo, text);
    return r;
}

_node_schedule_info Schedule(unsigned int node, unsigned int schedule)
{
    return {node, schedule};
}

_partition_group Group(unsigned int storage, unsigned int group, unsigned char guidByte, unsigned char kind)
{
    auto r = Zero<_partition_group>();
    r.storageServerID = storage;
    r.groupID = group;
    std::memset(&r.partitionGuid, guidByte, sizeof(r.partitionGuid));
    r.groupKind = kind;
    return r;
}

_net_partition_info State(unsigned int storage, unsigned char mark)
{
    auto r = Zero<_net_partition_info>();
    std::memset(r.state, mark, sizeof(r.state));
    r.storageServerID = storage;
    return r;
}

PackBuilder& PackBuilder::Raw(const _ncfg_item_head& head, const std::string& data, int blockLength)
{
    char* buf = new char[static_cast<size_t>(blockLength)]();
    std::memcpy(buf, &head, std::min<size_t>(sizeof(head), static_cast<size_t>(blockLength)));
    if (blockLength > static_cast<int>(sizeof(head)))
        std::memcpy(buf + sizeof(head), data.data(), std::min(data.size(), blockLength - sizeof(head)));
    m_pack.AddBlockInfo(static_cast<int>(head.itemID), {buf, blockLength});
    return *this;
}

std::vector<BlockView> Blocks(const CConfigPack& pack)
{
    std::vector<BlockView> out;
    CConfigPack::BlockInfoList list;
    pack.GetConfigDataList(list);
    for (const auto& b : list) {
        _ncfg_item_head head;
        std::memcpy(&head, b.pBuf, sizeof(head));
        out.push_back({static_cast<unsigned int>(head.itemID), head.operatorType, head.recordCount,
                       static_cast<unsigned int>(head.recordSize),
                       std::string(b.pBuf + sizeof(head), static_cast<size_t>(head.dataLength))});
    }
    return out;
}

std::vector<unsigned int> ItemsOf(const CConfigPack& pack)
{
    std::vector<unsigned int> items;
    for (const BlockView& b : Blocks(pack))
        items.push_back(b.item);
    return items;
}

std::vector<std::string> RecordingObserver::Slots() const
{
    std::vector<std::string> names;  // not "slots": Qt defines that word where its headers are seen
    for (const Notice& n : notices)
        names.push_back(n.slot);
    return names;
}

void RecordingObserver::Record(const char* slot, std::vector<const CLocalNode*> nodes, CConfigPack& pack)
{
    Notice n;
    n.slot = slot;
    for (const CLocalNode* node : nodes) {
        n.ids.push_back(node ? node->GetNodeID() : 0);
        n.records.push_back(node ? std::string(node->GetNodeInfo(), node->GetNodeInfoLen()) : std::string());
    }
    n.blocks = Blocks(pack);
    notices.push_back(n);
}

std::string NameOf(const CLocalNode* node)
{
    char name[200];
    node->GetNodeFullName(name, sizeof(name));
    return name;
}

} // namespace tandrel_test
