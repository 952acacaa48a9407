// Channel-name (0x90F) and stream-information (0x915) notice payloads through the checks their
// processors make, with a device of the node tree as the connection: any bytes are taken or dropped,
// and what is taken names a channel of that device.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "quillet/CmdProcRequest.h"
#include "tandrel/Tandrel.h"

namespace {

constexpr unsigned int kDevice = 500;

bool Setup() {
    using namespace CONFIGPACK_STRUCT;
    TANDREL_Initial(0x1201);
    _ncfg_device_info dev;
    std::memset(&dev, 0, sizeof dev);
    dev.nodeID = kDevice;
    dev.nodeType = 0x102;
    dev.channelCount = 2;
    std::vector<_ncfg_device_info> devs{dev};
    std::vector<_ncfg_device_ch_info> chans;
    for (unsigned n = 0; n < 2; ++n) {
        _ncfg_device_ch_info c;
        std::memset(&c, 0, sizeof c);
        c.deviceID = kDevice;
        c.channelNumber = n;
        c.nodeID = kDevice + 1 + n;
        chans.push_back(c);
    }
    CConfigPack pack;
    const unsigned int none = 0;
    pack.AddListItemInfo(devs, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, OPERATOR_ADD, none);
    pack.AddListItemInfo(chans, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, OPERATOR_ADD, none);
    TANDREL_UpdateNodeInfo(&pack);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    unsigned int calls = 0;
    QuilletForEachChannelName(kDevice, data, unsigned(size), [&](unsigned int channel, const char* name) {
        if (channel != kDevice + 1 && channel != kDevice + 2) __builtin_trap();
        if (std::strlen(name) > 36) __builtin_trap();
        ++calls;
    });
    if (calls > size / QUILLET_CHANNEL_NAME_RECORD) __builtin_trap();

    unsigned int channel = 0;
    std::string text;
    if (QuilletStreamInfoChannel(kDevice, data, unsigned(size), channel, text)) {
        if (channel != kDevice + 1 && channel != kDevice + 2) __builtin_trap();
        if (text.size() > size || std::memcmp(text.data(), data, text.size()) != 0) __builtin_trap();
    }
    return 0;
}
