// Helpers shared by the builders.
#pragma once

#include <cstring>
#include <set>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/SysHelper.h"
#include "platform/carrow/Carrow.h"
#include "platform/carrow/observers/CheckedBlocks.h"

namespace CARROW_DETAIL {

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

// The text cut at a UTF-8 character boundary to width - 1 bytes, zero-filled.
void PutText(char* field, std::size_t width, const char* text);
template <std::size_t N> void PutText(char (&field)[N], const char* text) { PutText(field, N, text); }

template <class T> void AddRecords(CConfigPack& pack, uint32_t item, OPERATOR_TYPE op, const std::vector<T>& records)
{
    const unsigned long id = item;
    const unsigned int destination = VEYRA_DEFINE::INVALID_NODE_ID;
    pack.AddListItemInfo(records, id, op, destination);
}

template <class T> void AddRecord(CConfigPack& pack, uint32_t item, OPERATOR_TYPE op, const T& record)
{
    AddRecords(pack, item, op, std::vector<T>{record});
}

inline bool UnknownID()
{
    CSysHelper::SetLastError(CARROW_ERROR_UNKNOWN_ID);
    return false;
}

// Every record of an item in the pack, blocks of destination 0.
template <class T> std::vector<T> Records(const CConfigPack& pack, uint32_t item)
{
    std::vector<T> out;
    for (const auto& block : LAYER_BLOCKS::Read<T>(pack, item, "carrow"))
        out.insert(out.end(), block.records.begin(), block.records.end());
    return out;
}

bool TandrelNodeInfo(CConfigPack& pack, unsigned int nodeID);

// The node manager's record of a node, when it holds the node as that item.
template <class T> bool NodeRecord(unsigned int nodeID, uint32_t item, T& record)
{
    CConfigPack pack;
    if (nodeID == 0 || !TandrelNodeInfo(pack, nodeID))
        return false;
    const std::vector<T> records = Records<T>(pack, item);
    if (records.empty())
        return false;
    record = records.front();
    return true;
}

// The relations that name nodes, as the node, trigger and user libraries hold them now.
struct Relations {
    std::vector<_ncfg_disptch_device_info> areaTree;
    std::vector<_ncfg_channel_storage_info> storage;
    std::vector<_node_schedule_info> schedules[3]; // 771, 1537, 1538
    std::vector<_ncfg_ch_stream_info> streams;
    std::vector<_node_access_rights> rights;
    std::vector<_alarm_trigger_info> rules;
};
extern const uint32_t kScheduleItems[3];
Relations ReadRelations();

// Deletes of every relation row that names one of the nodes (not the nodes themselves).
void DeleteLinks(CConfigPack& pack, const std::set<unsigned int>& nodes, const Relations& relations);

} // namespace CARROW_DETAIL
