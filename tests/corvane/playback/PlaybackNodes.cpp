#include "tests/corvane/playback/PlaybackNodes.h"

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "tandrel/Tandrel.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace CONFIGPACK_STRUCT;

void AddPlaybackRecorder(unsigned int deviceID, unsigned int channels)
{
    _ncfg_device_info device;
    std::memset(&device, 0, sizeof device);
    device.nodeID = deviceID;
    std::strncpy(device.name, "recorder", sizeof device.name - 1);
    std::strncpy(device.address, "127.0.0.1", sizeof device.address - 1);
    device.channelCount = static_cast<uint16_t>(channels);
    device.nodeType = 0x102;
    std::vector<_ncfg_device_ch_info> list(channels);
    for (unsigned int n = 0; n < channels; ++n) {
        std::memset(&list[n], 0, sizeof list[n]);
        list[n].deviceID = deviceID;
        list[n].channelNumber = n;
        list[n].nodeID = deviceID + 1 + n;
        std::strncpy(list[n].name, ("camera " + std::to_string(n + 1)).c_str(), sizeof list[n].name - 1);
        list[n].streamCount = 2;
    }
    CConfigPack pack;
    const unsigned int none = 0;
    pack.AddListItemInfo(std::vector<_ncfg_device_info>{device}, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO,
                         OPERATOR_ADD, none);
    pack.AddListItemInfo(list, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, OPERATOR_ADD, none);
    TANDREL_UpdateNodeInfo(&pack);
}

void InstallPlaybackRecorder(unsigned int deviceID, unsigned int channels)
{
    TANDREL_Initial(0x1201);
    AddPlaybackRecorder(deviceID, channels);
}

void UseBerlinTime()
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
}
