// The node tree of the benchmarks: one recorder of the system's own type on loopback.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "tandrel/Tandrel.h"

// A recorder `device` with `channels` channels (node IDs device+1 ...), reached at `port`; another
// device type (0x103 an IP camera) when given.
inline void BuildTree(unsigned device, unsigned channels, unsigned short port, uint16_t type = 0x102) {
    using namespace CONFIGPACK_STRUCT;
    _ncfg_device_info d;
    std::memset(&d, 0, sizeof d);
    d.nodeID = device;
    std::strncpy(d.address, "127.0.0.1", sizeof d.address - 1);
    std::strncpy(d.userName, "admin", sizeof d.userName - 1);
    std::strncpy(d.password, "secret", sizeof d.password - 1);
    d.port = port;
    d.channelCount = uint16_t(channels);
    d.nodeType = type;
    std::vector<_ncfg_device_info> devs{d};
    std::vector<_ncfg_device_ch_info> chans;
    for (unsigned n = 0; n < channels; ++n) {
        _ncfg_device_ch_info c;
        std::memset(&c, 0, sizeof c);
        c.deviceID = device;
        c.channelNumber = n;
        c.nodeID = device + 1 + n;
        c.streamCount = 2;
        chans.push_back(c);
    }
    CConfigPack pack;
    const unsigned int none = 0;
    pack.AddListItemInfo(devs, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, OPERATOR_ADD, none);
    pack.AddListItemInfo(chans, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, OPERATOR_ADD, none);
    TANDREL_UpdateNodeInfo(&pack);
}
