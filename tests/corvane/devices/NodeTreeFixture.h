// Fills libtandrel's node tree through packs, as the database does: areas, devices with their
// channels, and the placement of channels and sub-areas in areas.
#pragma once

#include "layer3_abstract/ConfigPack.h"
#include "tandrel/Tandrel.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace nodetree {

template <typename T>
T Zeroed()
{
    T r;
    std::memset(&r, 0, sizeof r);
    return r;
}

template <typename T>
void Apply(const std::vector<T>& records, unsigned long item,
           CONFIGPACK_STRUCT::OPERATOR_TYPE op = CONFIGPACK_STRUCT::OPERATOR_ADD)
{
    CConfigPack pack;
    const unsigned int dest = 0;
    pack.AddListItemInfo(records, item, op, dest);
    TANDREL_UpdateNodeInfo(&pack);
}

// An area below parent (0: a root area).
inline void AddArea(unsigned int id, const std::string& name, unsigned int parent = 0)
{
    auto a = Zeroed<CONFIGPACK_STRUCT::_ncfg_area_info>();
    a.nodeID = id;
    std::strncpy(a.name, name.c_str(), sizeof a.name - 1);
    Apply(std::vector<CONFIGPACK_STRUCT::_ncfg_area_info>{a}, CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_INFO);
    auto t = Zeroed<CONFIGPACK_STRUCT::_ncfg_disptch_device_info>();
    t.childID = id;
    t.parentID = parent;
    Apply(std::vector<CONFIGPACK_STRUCT::_ncfg_disptch_device_info>{t}, CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_TREE);
}

struct Device {
    unsigned int id;
    unsigned int type;
    std::string name;
    std::string address;
    unsigned short port;
    std::string user;
    std::vector<unsigned int> channels;  // channel node IDs, numbered from 0
};

inline void AddDevice(const Device& d)
{
    auto r = Zeroed<CONFIGPACK_STRUCT::_ncfg_device_info>();
    r.nodeID = d.id;
    r.nodeType = static_cast<uint16_t>(d.type);
    std::strncpy(r.name, d.name.c_str(), sizeof r.name - 1);
    std::strncpy(r.address, d.address.c_str(), sizeof r.address - 1);
    std::strncpy(r.userName, d.user.c_str(), sizeof r.userName - 1);
    r.port = d.port;
    r.channelCount = static_cast<uint16_t>(d.channels.size());
    Apply(std::vector<CONFIGPACK_STRUCT::_ncfg_device_info>{r}, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO);
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info> channels;
    for (std::size_t i = 0; i < d.channels.size(); ++i) {
        auto c = Zeroed<CONFIGPACK_STRUCT::_ncfg_device_ch_info>();
        c.deviceID = d.id;
        c.channelNumber = i;
        c.nodeID = d.channels[i];
        std::snprintf(c.name, sizeof c.name, "CH%u", unsigned(i + 1));
        c.streamCount = 2;
        channels.push_back(c);
    }
    if (!channels.empty())
        Apply(channels, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO);
}

inline void Place(unsigned int child, unsigned int area)
{
    auto t = Zeroed<CONFIGPACK_STRUCT::_ncfg_disptch_device_info>();
    t.childID = child;
    t.parentID = area;
    Apply(std::vector<CONFIGPACK_STRUCT::_ncfg_disptch_device_info>{t}, CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_TREE);
}

// An account (2 operator, 4 administrator) with these rights, for OSPRY_UpdateNodeInfo.
inline void AddUser(CConfigPack& pack, unsigned int id, const char* name,
                    const std::vector<CONFIGPACK_STRUCT::_node_access_rights>& rights, unsigned char level = 2)
{
    auto user = Zeroed<CONFIGPACK_STRUCT::_user_info>();
    user.userID = id;
    user.userLevel = level;
    user.rightsCtrlEnable = 1;
    std::strncpy(user.name, name, sizeof user.name - 1);
    const unsigned int dest = 0;
    pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_user_info>{user}, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
    if (!rights.empty())
        pack.AddListItemInfo(rights, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, CONFIGPACK_STRUCT::OPERATOR_ADD,
                             dest);
}

} // namespace nodetree
