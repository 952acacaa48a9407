// The node tree of the notice fuzz targets: one recorder with its channels and alarm inputs.
#pragma once

#include <cstring>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "tandrel/Tandrel.h"

// Channel n gets node ID device + 1 + n, input n device + 11 + n.
inline bool FuzzLoadDevice(unsigned int device, unsigned int channels, unsigned int sensors) {
    using namespace CONFIGPACK_STRUCT;
    TANDREL_Initial(0x1201);
    // The struct is cleared as raw bytes first, so a field not assigned below reaches the pack as
    // zero and not as whatever the stack held.
    _ncfg_device_info dev;
    std::memset(&dev, 0, sizeof dev);
    dev.nodeID = device;
    dev.nodeType = 0x102;
    dev.channelCount = channels;
    dev.sensorCount = sensors;
    std::vector<_ncfg_device_info> devs{dev};
    std::vector<_ncfg_device_ch_info> chans;
    std::vector<_ncfg_device_sensor_info> inputs;
    for (unsigned n = 0; n < channels; ++n) {
        _ncfg_device_ch_info c;
        std::memset(&c, 0, sizeof c);
        c.deviceID = device;
        c.channelNumber = n;
        // With device 700, channels 0 and 1 become nodes 701 and 702, and inputs 0 and 1 become
        // 711 and 712. Channel 10 would take 711, the ID of input 0, so with inputs present the
        // IDs stay distinct only up to ten channels.
        c.nodeID = device + 1 + n;
        chans.push_back(c);
    }
    for (unsigned n = 0; n < sensors; ++n) {
        _ncfg_device_sensor_info s;
        std::memset(&s, 0, sizeof s);
        s.deviceID = device;
        s.sensorNumber = n;
        s.nodeID = device + 11 + n;
        inputs.push_back(s);
    }
    CConfigPack pack;
    const unsigned int none = 0;
    pack.AddListItemInfo(devs, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, OPERATOR_ADD, none);
    pack.AddListItemInfo(chans, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, OPERATOR_ADD, none);
    if (!inputs.empty())
        pack.AddListItemInfo(inputs, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_SENSOR_INFO, OPERATOR_ADD, none);
    TANDREL_UpdateNodeInfo(&pack);
    // The constant result lets a caller initialise a function-local static with this call, which
    // loads the tree once, on the first input.
    return true;
}
