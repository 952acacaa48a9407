#include "platform/carrow/CarrowDetail.h"

#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"

namespace CARROW_DETAIL {

const uint32_t kScheduleItems[3] = {ITEM_RECORD_SCHEDULE, ITEM_MOTION_SCHEDULE, ITEM_SENSOR_SCHEDULE};

void PutText(char* field, std::size_t width, const char* text)
{
    std::memset(field, 0, width);
    if (!text || width == 0)
        return;
    const std::size_t full = std::strlen(text);
    std::size_t length = full < width - 1 ? full : width - 1;
    while (length > 0 && length < full && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(field, text, length);
}

bool TandrelNodeInfo(CConfigPack& pack, unsigned int nodeID)
{
    return TANDREL_GetNodeInfo(pack, nodeID, OPERATOR_MODIFY);
}

Relations ReadRelations()
{
    Relations r;
    CConfigPack nodes;
    TANDREL_GetAllNodeInfo(nodes);
    r.areaTree = Records<_ncfg_disptch_device_info>(nodes, ITEM_AREA_TREE);
    r.storage = Records<_ncfg_channel_storage_info>(nodes, ITEM_CHANNEL_STORAGE_INFO);
    for (int i = 0; i < 3; ++i)
        r.schedules[i] = Records<_node_schedule_info>(nodes, kScheduleItems[i]);
    r.streams = Records<_ncfg_ch_stream_info>(nodes, ITEM_CH_STREAM_INFO);
    CConfigPack users;
    OSPRY_GetAllUserInfo(users);
    r.rights = Records<_node_access_rights>(users, ITEM_NODE_ACCESS_RIGHTS);
    CConfigPack rules;
    HALVARD_GetAllTriggerInfo(rules);
    r.rules = Records<_alarm_trigger_info>(rules, ITEM_ALARM_TRIGGER_INFO);
    return r;
}

void DeleteLinks(CConfigPack& pack, const std::set<unsigned int>& nodes, const Relations& r)
{
    auto named = [&](uint64_t id) { return nodes.count(static_cast<unsigned int>(id)) != 0; };
    for (const auto& row : r.areaTree)
        if (named(row.childID) || named(row.parentID))
            AddRecord(pack, ITEM_AREA_TREE, OPERATOR_DELETE, row);
    for (const auto& row : r.storage)
        if (named(row.channelID))
            AddRecord(pack, ITEM_CHANNEL_STORAGE_INFO, OPERATOR_DELETE, row);
    for (int i = 0; i < 3; ++i)
        for (const auto& row : r.schedules[i])
            if (named(row.nodeID))
                AddRecord(pack, kScheduleItems[i], OPERATOR_DELETE, row);
    for (const auto& row : r.streams)
        if (named(row.nodeID))
            AddRecord(pack, ITEM_CH_STREAM_INFO, OPERATOR_DELETE, row);
    for (const auto& row : r.rights)
        if (named(row.nodeID))
            AddRecord(pack, ITEM_NODE_ACCESS_RIGHTS, OPERATOR_DELETE, row);
    for (const auto& row : r.rules)
        if (named(row.alarmNodeID) || named(row.triggerInfo1))
            AddRecord(pack, ITEM_ALARM_TRIGGER_INFO, OPERATOR_DELETE, row);
}

} // namespace CARROW_DETAIL
