// The node tree and the accounts that the account page tests and pictures share: nested areas,
// a device in an area and one in no area, channels in areas and in no area, an alarm input;
// accounts loaded into the user library from packs.
#pragma once

#include <cstring>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"
#include "tests/platform/carrow/observers/PackBuilder.h"

namespace users_test {

// Nodes: areas 1 > 2; device 10 (own-brand recorder) in area 2 with channel 11 in area 2,
// channel 12 in no area and alarm input 13; device 20 (own-brand camera) in no area with
// channel 21 in area 1.
enum : unsigned int { AREA_TOP = 1, AREA_SUB = 2, DEV_A = 10, CH_A1 = 11, CH_FREE = 12, SENSOR = 13,
                      DEV_B = 20, CH_B1 = 21 };
// Accounts.
enum : unsigned int { SUPER = 100, ADMIN = 102, OPER = 104, OTHER = 106 };

struct Account {
    unsigned int id;
    const char* name;
    uint8_t level;
};

inline void LoadNodes()
{
    using namespace CONFIGPACK_STRUCT;
    TANDREL_Initial(0x1201);
    auto area = [](unsigned int id, const char* name) {
        _ncfg_area_info a{};
        a.nodeID = id;
        std::strncpy(a.name, name, sizeof(a.name) - 1);
        return a;
    };
    auto device = [](unsigned int id, uint16_t type, uint16_t channels, const char* name) {
        _ncfg_device_info d{};
        d.nodeID = id;
        d.nodeType = type;
        d.channelCount = channels;
        std::strncpy(d.name, name, sizeof(d.name) - 1);
        return d;
    };
    auto channel = [](unsigned int device, unsigned int number, unsigned int id, const char* name) {
        _ncfg_device_ch_info c{};
        c.deviceID = device;
        c.channelNumber = number;
        c.nodeID = id;
        std::strncpy(c.name, name, sizeof(c.name) - 1);
        return c;
    };
    _ncfg_device_info a = device(DEV_A, 0x102, 2, "dvr-a");
    a.sensorCount = 1;
    _ncfg_device_sensor_info sensor{};
    sensor.deviceID = DEV_A;
    sensor.nodeID = SENSOR;
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, 524, OPERATOR_ADD, std::vector<_ncfg_area_info>{area(AREA_TOP, "North"), area(AREA_SUB, "Gate")});
    TEST_PACK::AddBlock(pack, 513, OPERATOR_ADD,
                        std::vector<_ncfg_device_info>{a, device(DEV_B, 0x103, 1, "ipc-b")});
    TEST_PACK::AddBlock(pack, 514, OPERATOR_ADD,
                        std::vector<_ncfg_device_ch_info>{channel(DEV_A, 0, CH_A1, "door"), channel(DEV_A, 1, CH_FREE, "yard"),
                                                          channel(DEV_B, 0, CH_B1, "hall")});
    TEST_PACK::AddBlock(pack, 526, OPERATOR_ADD, std::vector<_ncfg_device_sensor_info>{sensor});
    TEST_PACK::AddBlock(pack, 525, OPERATOR_ADD,
                        std::vector<_ncfg_disptch_device_info>{{AREA_TOP, 0}, {AREA_SUB, AREA_TOP}, {DEV_A, AREA_SUB},
                                                               {CH_A1, AREA_SUB}, {CH_B1, AREA_TOP}});
    TANDREL_UpdateNodeInfo(&pack);
}

inline CONFIGPACK_STRUCT::_user_info UserRecord(const Account& a)
{
    CONFIGPACK_STRUCT::_user_info u{};
    u.userID = a.id;
    u.userLevel = a.level;
    std::strncpy(u.name, a.name, sizeof(u.name) - 1);
    return u;
}

inline void AddAccounts(const std::vector<Account>& accounts,
                        const std::vector<CONFIGPACK_STRUCT::_node_access_rights>& rights)
{
    CConfigPack pack;
    std::vector<CONFIGPACK_STRUCT::_user_info> users;
    for (const Account& a : accounts)
        users.push_back(UserRecord(a));
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, users);
    if (!rights.empty())
        TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, CONFIGPACK_STRUCT::OPERATOR_ADD, rights);
    OSPRY_UpdateNodeInfo(&pack);
}

inline void ApplyUser(uint16_t op, const CONFIGPACK_STRUCT::_user_info& user)
{
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, op,
                        std::vector<CONFIGPACK_STRUCT::_user_info>{user});
    OSPRY_UpdateNodeInfo(&pack);
}

} // namespace users_test
