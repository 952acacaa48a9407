// Devices of type 0x101 with their alarm output counts, into the node tree: the manual-alarm
// pages' devices, for their tests and their pictures.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "tandrel/Tandrel.h"

struct AlarmOutDevice
{
    uint32_t id;
    const char* name;
    uint16_t outputs;
};

inline void AddAlarmOutDevices(const std::vector<AlarmOutDevice>& devices)
{
    CConfigPack pack;
    for (const AlarmOutDevice& d : devices) {
        CONFIGPACK_STRUCT::_ncfg_device_info dev{};
        dev.nodeID = d.id;
        std::strncpy(dev.name, d.name, sizeof dev.name - 1);
        dev.nodeType = 0x101;
        dev.alarmOutCount = d.outputs;
        CONFIGPACK_STRUCT::_ncfg_item_head head{};
        head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO;
        head.recordCount = 1;
        head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
        head.recordSize = sizeof dev;
        head.dataLength = sizeof dev;
        pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&dev), int(sizeof dev));
    }
    TANDREL_UpdateNodeInfo(&pack);
}
