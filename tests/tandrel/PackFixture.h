// Test helpers: records, packs built from them, and an observer that records every notice.
#pragma once

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "tandrel/LocalNode.h"
#include "tandrel/UpdateOperator.h"

namespace tandrel_test {

using namespace CONFIGPACK_STRUCT;

enum : unsigned int {
    DEV = 513, CH = 514, MSU = 515, MDU = 516, OTHER = 517, IDMAP = 518, TTREE = 521, CHSTORE = 522,
    AREA = 524, ATREE = 525, SENSOR = 526, STREAM = 527, PSTATE = 769, PGROUP = 770, RECSCH = 771,
    MOTSCH = 1537, SENSCH = 1538,
};

_ncfg_device_info Device(unsigned int id, const char* name = "dev", unsigned short type = 0x102);
_ncfg_device_ch_info Channel(unsigned int device, unsigned int number, unsigned int id, const char* name = "ch");
_ncfg_device_sensor_info Sensor(unsigned int device, unsigned int number, unsigned int id, const char* name = "s");
_ncfg_area_info Area(unsigned int id, const char* name = "area");
_ncfg_storage_info Storage(unsigned int id, const char* name = "msu");
_ncfg_transfer_info Transfer(unsigned int id, unsigned short type = 8);
_ncfg_other_server_info Other(unsigned int id, unsigned short type = 0xA);
_ncfg_id_map_info IdMap(unsigned int node, unsigned int key);
_ncfg_disptch_device_info Relation(unsigned int child, unsigned int parent);
_ncfg_channel_storage_info ChStorage(unsigned int channel, unsigned int storage, unsigned int group);
_ncfg_ch_stream_info Stream(unsigned int id, const char* text);
_node_schedule_info Schedule(unsigned int node, unsigned int schedule);
_partition_group Group(unsigned int storage, unsigned int group, unsigned char guidByte, unsigned char kind);
_net_partition_info State(unsigned int storage, unsigned char mark);

// A pack built block by block.
class PackBuilder
{
public:
    template <class R>
    PackBuilder& Add(unsigned long item, OPERATOR_TYPE op, const std::vector<R>& records)
    {
        const unsigned int dest = 0;
        m_pack.AddListItemInfo(records, item, op, dest);
        return *this;
    }
    template <class R>
    PackBuilder& Add(unsigned long item, OPERATOR_TYPE op, const R& record)
    {
        return Add(item, op, std::vector<R>{record});
    }
    // A raw block: head fields as given, data as given.
    PackBuilder& Raw(const _ncfg_item_head& head, const std::string& data, int blockLength);
    CConfigPack& Pack() { return m_pack; }
    CConfigPack* operator&() { return &m_pack; }

private:
    CConfigPack m_pack;
};

// Blocks of a pack: item, operator, record count, record size, data.
struct BlockView {
    unsigned int item;
    unsigned short op;
    unsigned int count;
    unsigned int size;
    std::string data;
};
std::vector<BlockView> Blocks(const CConfigPack& pack);
std::vector<unsigned int> ItemsOf(const CConfigPack& pack);

// One notice: the slot, the IDs of its node arguments (0 for null), the blocks of its pack, and
// the records of the node arguments as they stood during the call.
struct Notice {
    std::string slot;
    std::vector<unsigned int> ids;
    std::vector<BlockView> blocks;
    std::vector<std::string> records;
};

class RecordingObserver : public CUpdateOperator
{
public:
    std::vector<Notice> notices;
    int addCalls = 0;
    int completed = 0;

    void AddItem(const CLocalNode* node, CConfigPack& pack) override { Record("AddItem", {node}, pack); }
    void ModifyItem(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack) override
    {
        Record("ModifyItem", {old, node}, pack);
    }
    void DeleteItem(const CLocalNode* node, CConfigPack& pack) override { Record("DeleteItem", {node}, pack); }
    void AddStreamInfoItem(const CLocalNode* n, CConfigPack& p) override { Record("AddStreamInfoItem", {n}, p); }
    void ModifyStreamInfoItem(const CLocalNode* o, const CLocalNode* n, CConfigPack& p) override
    {
        Record("ModifyStreamInfoItem", {o, n}, p);
    }
    void DeleteStreamInfoItem(const CLocalNode* n, CConfigPack& p) override { Record("DeleteStreamInfoItem", {n}, p); }
    void AddTransferTree(const CLocalNode* s, const CLocalNode* d, CConfigPack& p) override
    {
        Record("AddTransferTree", {s, d}, p);
    }
    void DeleteTransferTree(const CLocalNode* s, const CLocalNode* n, CConfigPack& p) override
    {
        Record("DeleteTransferTree", {s, n}, p);
    }
    void AddAreaTree(const CLocalNode* a, const CLocalNode* n, CConfigPack& p) override { Record("AddAreaTree", {a, n}, p); }
    void ModifyAreaTree(const CLocalNode* o, const CLocalNode* a, const CLocalNode* n, CConfigPack& p) override
    {
        Record("ModifyAreaTree", {o, a, n}, p);
    }
    void DeleteAreaTree(const CLocalNode* a, const CLocalNode* n, CConfigPack& p) override
    {
        Record("DeleteAreaTree", {a, n}, p);
    }
    void StorageAddChannel(const CLocalNode* s, const CLocalNode* c, CConfigPack& p) override
    {
        Record("StorageAddChannel", {s, c}, p);
    }
    void StorageRemoveChannel(const CLocalNode* s, const CLocalNode* c, CConfigPack& p) override
    {
        Record("StorageRemoveChannel", {s, c}, p);
    }
    void AddChannelRecordSchedule(const CLocalNode* n, CConfigPack& p) override { Record("AddChannelRecordSchedule", {n}, p); }
    void ChangeChannelRecordSchedule(const CLocalNode* o, const CLocalNode* n, CConfigPack& p) override
    {
        Record("ChangeChannelRecordSchedule", {o, n}, p);
    }
    void DeleteChannelRecordSchedule(const CLocalNode* n, CConfigPack& p) override
    {
        Record("DeleteChannelRecordSchedule", {n}, p);
    }
    void AddChannelMotionSchedule(const CLocalNode* n, CConfigPack& p) override { Record("AddChannelMotionSchedule", {n}, p); }
    void ChangeChannelMotionSchedule(const CLocalNode* o, const CLocalNode* n, CConfigPack& p) override
    {
        Record("ChangeChannelMotionSchedule", {o, n}, p);
    }
    void DeleteChannelMotionSchedule(const CLocalNode* n, CConfigPack& p) override
    {
        Record("DeleteChannelMotionSchedule", {n}, p);
    }
    void AddSensorSchedule(const CLocalNode* n, CConfigPack& p) override { Record("AddSensorSchedule", {n}, p); }
    void ChangeSensorSchedule(const CLocalNode* o, const CLocalNode* n, CConfigPack& p) override
    {
        Record("ChangeSensorSchedule", {o, n}, p);
    }
    void DeleteSensorSchedule(const CLocalNode* n, CConfigPack& p) override { Record("DeleteSensorSchedule", {n}, p); }
    void StorageAddPartitionGroup(const CLocalNode* s, CConfigPack& p) override { Record("StorageAddPartitionGroup", {s}, p); }
    void StorageDeletePartitionGroup(const CLocalNode* s, CConfigPack& p) override
    {
        Record("StorageDeletePartitionGroup", {s}, p);
    }
    void UpdateCompleted() override { ++completed; }
    void OnAddObserver() override { ++addCalls; }

    std::vector<std::string> Slots() const;
    void Clear()
    {
        notices.clear();
        completed = 0;
    }

protected:
    virtual void Record(const char* slot, std::vector<const CLocalNode*> nodes, CConfigPack& pack);
};

// IDs of the nodes an iterator yields, in order.
template <class Iterator>
std::vector<unsigned int> IdsOf(Iterator& it)
{
    std::vector<unsigned int> ids;
    while (it.HasNext())
        ids.push_back(it.GetNext()->GetNodeID());
    return ids;
}

std::string NameOf(const CLocalNode* node);

} // namespace tandrel_test
