// The static_asserts of the record headers pin sizes and offsets; these tests fill records
// through their fields and read the bytes back at fixed offsets, little-endian.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/VeyraDefine.h"

using namespace CONFIGPACK_STRUCT;

namespace {

struct Expect {
    size_t offset;
    size_t width;
    uint64_t value;
};

template <class T>
std::vector<uint8_t> BytesOf(const T& record)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &record, sizeof(T));
    return bytes;
}

uint64_t ReadLE(const std::vector<uint8_t>& bytes, size_t offset, size_t width)
{
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i)
        v |= uint64_t(bytes.at(offset + i)) << (8 * i);
    return v;
}

void CheckBytes(const std::vector<uint8_t>& bytes, const std::vector<Expect>& expects)
{
    for (const auto& e : expects)
        EXPECT_EQ(ReadLE(bytes, e.offset, e.width), e.value) << "offset " << e.offset;
}

} // namespace

TEST(RecordLayout, ItemHeadFieldsLandAtTheirOffsets)
{
    _ncfg_item_head head{};
    head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_INFO;
    head.recordCount = 2;
    head.operatorType = OPERATOR_MODIFY;
    head.recordSize = 72;
    head.dataLength = 144;
    head.destination = 0x11223344;
    CheckBytes(BytesOf(head), {{0, 8, 524}, {8, 2, 2}, {10, 2, 4}, {12, 8, 72}, {20, 8, 144}, {28, 8, 0x11223344}});
}

TEST(RecordLayout, AlarmTriggerTypesSitInTheLastByteOfTheirGroup)
{
    _alarm_trigger_info r{};
    r.indexID = 0x0102030405060708ull;
    r.aduNodeID = 11;
    r.alarmNodeID = 12;
    r.alarmType = 2;
    r.triggerType = 5;
    r.triggerInfo1 = 13;
    r.triggerInfo2 = 14;
    CheckBytes(BytesOf(r), {{0, 8, 0x0102030405060708ull}, {8, 8, 11}, {16, 8, 12}, {24, 3, 0}, {27, 1, 2},
                            {28, 3, 0}, {31, 1, 5}, {32, 8, 13}, {40, 8, 14}});
}

TEST(RecordLayout, UserRecordKeepsItsGapsAndFlagBytes)
{
    _user_info r{};
    std::memset(r.name, 'n', sizeof(r.name) - 1);
    std::memset(r.password, 'p', sizeof(r.password) - 1);
    std::memset(r.email, 'e', sizeof(r.email) - 1);
    std::memset(r.tel, 't', sizeof(r.tel) - 1);
    std::memset(r.description, 'd', sizeof(r.description) - 1);
    r.emapServerID = 21;
    r.alarmServerID = 22;
    r.userID = 23;
    r.groupID = 24;
    r.userLevel = 5;
    r.userType = 6;
    r.rightsCtrlEnable = 7;
    r.lockFlag = 8;
    r.macLimited = 9;
    const auto bytes = BytesOf(r);
    CheckBytes(bytes, {{0, 1, 'n'}, {62, 1, 'n'}, {63, 1, 0}, {64, 1, 'p'}, {127, 1, 0}, {128, 6, 0}, {134, 1, 'e'},
                       {198, 1, 't'}, {213, 1, 0}, {214, 1, 'd'}, {469, 1, 0}, {470, 2, 0}, {472, 8, 21},
                       {480, 8, 22}, {488, 8, 23}, {496, 8, 24}, {504, 8, 0}, {512, 1, 5}, {513, 1, 6},
                       {514, 1, 7}, {515, 1, 8}, {516, 1, 9}, {517, 3, 0}});
}

TEST(RecordLayout, ChannelNumberIsEightBytesAndReadersTakeTheLowHalf)
{
    _ncfg_device_ch_info r{};
    r.deviceID = 0x1001;
    r.channelNumber = 0x0000000700000003ull; // the upper half must not reach a 32-bit reader
    r.nodeID = 0x2002;
    r.streamCount = 3;
    r.mainStream = 1;
    r.subStream = 2;
    r.recordStream = 1;
    r.mobileStream = 2;
    const auto bytes = BytesOf(r);
    CheckBytes(bytes, {{0, 8, 0x1001}, {8, 4, 3}, {12, 4, 7}, {16, 8, 0x2002}, {88, 1, 3}, {89, 1, 1},
                       {90, 1, 2}, {91, 1, 1}, {92, 1, 2}, {93, 3, 0}});
    uint32_t low;
    std::memcpy(&low, bytes.data() + 8, sizeof(low));
    EXPECT_EQ(low, 3u);
}

TEST(RecordLayout, FourBytePackedRecordsPlaceTheirTailFields)
{
    _ncfg_device_info dev{};
    dev.nodeID = 0x301;
    dev.port = 6036;
    dev.channelCount = 16;
    dev.nodeType = 0x102;
    dev.sensorCount = 4;
    dev.alarmOutCount = 2;
    CheckBytes(BytesOf(dev), {{0, 8, 0x301}, {136, 2, 6036}, {138, 2, 16}, {268, 2, 0x102}, {270, 2, 4},
                              {272, 2, 2}, {274, 2, 0}});

    _partition_group group{};
    group.storageServerID = 9;
    group.groupID = 3;
    group.partitionGuid = {0x04030201, 0x0605, 0x0807, {9, 10, 11, 12, 13, 14, 15, 16}};
    group.groupKind = 2;
    const auto gb = BytesOf(group);
    CheckBytes(gb, {{0, 8, 9}, {8, 8, 3}, {32, 1, 2}, {33, 3, 0}});
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(gb[16 + i], i + 1) << "GUID byte " << i;

    _ncfg_storage_info storage{};
    storage.addressCount = 8;
    storage.port = 9000;
    CheckBytes(BytesOf(storage), {{1760, 1, 8}, {1761, 1, 0}, {1762, 2, 9000}});

    _ncfg_device_sensor_info sensor{};
    sensor.sensorNumber = 5;
    sensor.enable = 1;
    CheckBytes(BytesOf(sensor), {{8, 8, 5}, {88, 1, 1}, {89, 3, 0}});
}

TEST(RecordLayout, PacketHeadersPlaceTheFieldsThatPacketsCarry)
{
    VEYRA_DEFINE::_stream_header_info s{};
    s.magic = VEYRA_DEFINE::STREAM_HEADER_MAGIC;
    s.streamType = 8;
    s.keyFrame = 1;
    s.channelID = 0x0A0B0C0D;
    s.length = 100;
    s.sendIndex = 77;
    const auto sb = BytesOf(s);
    EXPECT_EQ(std::memcmp(sb.data(), "SHFL", 4), 0);
    CheckBytes(sb, {{6, 1, 8}, {7, 1, 1}, {8, 4, 0x0A0B0C0D}, {12, 4, 100}, {24, 4, 77}});

    VEYRA_DEFINE::_frame_header_info f{};
    f.frameKind = 1;
    f.exDataLen = 12;
    f.dataLen = 320;
    f.time = 116444736000000000ull;
    CheckBytes(BytesOf(f), {{0, 1, 1}, {1, 1, 12}, {4, 4, 320}, {8, 8, 116444736000000000ull}});
}
