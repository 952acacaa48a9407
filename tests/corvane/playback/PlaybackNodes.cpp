/*
 * Fills the node tree by building configuration packs and passing them to TANDREL_UpdateNodeInfo.
 * Adding sends a device record and one record per channel; removing sends a channel record from
 * the same builder with the delete operator, so both name the same node. InstallPlaybackRecorder
 * starts the library before the first update.
 */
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
    AddPlaybackDevice(deviceID, channels, 0x102);
}

namespace {
// For device 100, number 0 becomes node 101 named "camera 1", and number 3 becomes node 104 named
// "camera 4".
_ncfg_device_ch_info ChannelRecord(unsigned int deviceID, unsigned int n)
{
    _ncfg_device_ch_info ch;
    std::memset(&ch, 0, sizeof ch);
    ch.deviceID = deviceID;
    ch.channelNumber = n;
    ch.nodeID = deviceID + 1 + n;
    // The copy stops one byte short of the field, and the memset left that byte zero, so the name
    // is terminated at any length.
    std::strncpy(ch.name, ("camera " + std::to_string(n + 1)).c_str(), sizeof ch.name - 1);
    ch.streamCount = 2;
    return ch;
}
} // namespace

void RemovePlaybackChannel(unsigned int deviceID, unsigned int number)
{
    CConfigPack pack;
    const unsigned int none = 0;
    pack.AddListItemInfo(std::vector<_ncfg_device_ch_info>{ChannelRecord(deviceID, number)},
                         CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, OPERATOR_DELETE, none);
    TANDREL_UpdateNodeInfo(&pack);
}

void AddPlaybackDevice(unsigned int deviceID, unsigned int channels, unsigned int nodeType)
{
    _ncfg_device_info device;
    std::memset(&device, 0, sizeof device);
    device.nodeID = deviceID;
    std::strncpy(device.name, "recorder", sizeof device.name - 1);
    std::strncpy(device.address, "127.0.0.1", sizeof device.address - 1);
    device.channelCount = static_cast<uint16_t>(channels);
    device.nodeType = static_cast<decltype(device.nodeType)>(nodeType);
    std::vector<_ncfg_device_ch_info> list(channels);
    for (unsigned int n = 0; n < channels; ++n)
        list[n] = ChannelRecord(deviceID, n);
    CConfigPack pack;
    const unsigned int none = 0;
    // The device goes into the pack ahead of the channels that refer to it by deviceID.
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
    // The 1 replaces a TZ already set; tzset then makes the C library's local time functions take
    // up the new zone.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
}
