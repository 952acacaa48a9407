// The 140-byte search packet and the 70-byte device record. Integers little-endian, IPv4
// addresses in network order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pingwen {

constexpr uint32_t kMagic = 0x4445484Du;  // "MHED"
constexpr uint32_t kVersion = 0x00010004u;
constexpr uint32_t kCmdSearch = 1;
constexpr uint32_t kCmdReply = 2;
constexpr uint32_t kCmdSetAddress = 3;
constexpr int kPacketSize = 140;
constexpr int kFillBufferSize = 1024;
constexpr int kMaxRecords = 14;
constexpr unsigned short kPort = 23456;
constexpr const char* kSearchGroup = "234.55.55.55";
constexpr const char* kNotifyGroup = "234.55.55.56";

} // namespace pingwen

struct MultiCastInfo
{
    uint32_t magic;
    uint32_t version;
    uint32_t command;
    char nicName[20];
    uint8_t mac[6];
    uint16_t port;
    uint32_t ip;
    uint32_t mask;
    uint32_t gateway;
    uint32_t softVer;
    uint32_t fieldA;
    uint16_t fieldB;
    uint16_t reserved1;
    uint32_t devType;
    uint32_t reserved2;
    uint32_t fieldC;
    uint32_t reserved3;
    uint32_t fieldD;
    char text[28];
    uint32_t ip5;
    uint32_t ip6;
    uint8_t reserved4[20];
};

static_assert(sizeof(MultiCastInfo) == 140, "search packet size");
static_assert(offsetof(MultiCastInfo, magic) == 0 && offsetof(MultiCastInfo, version) == 4 &&
              offsetof(MultiCastInfo, command) == 8 && offsetof(MultiCastInfo, nicName) == 12 &&
              offsetof(MultiCastInfo, mac) == 32 && offsetof(MultiCastInfo, port) == 38 &&
              offsetof(MultiCastInfo, ip) == 40 && offsetof(MultiCastInfo, mask) == 44 &&
              offsetof(MultiCastInfo, gateway) == 48 && offsetof(MultiCastInfo, softVer) == 52 &&
              offsetof(MultiCastInfo, fieldA) == 56 && offsetof(MultiCastInfo, fieldB) == 60 &&
              offsetof(MultiCastInfo, reserved1) == 62 && offsetof(MultiCastInfo, devType) == 64 &&
              offsetof(MultiCastInfo, reserved2) == 68 && offsetof(MultiCastInfo, fieldC) == 72 &&
              offsetof(MultiCastInfo, reserved3) == 76 && offsetof(MultiCastInfo, fieldD) == 80 &&
              offsetof(MultiCastInfo, text) == 84 && offsetof(MultiCastInfo, ip5) == 112 &&
              offsetof(MultiCastInfo, ip6) == 116 && offsetof(MultiCastInfo, reserved4) == 120,
              "search packet layout");

#pragma pack(push, 1)
struct PINGWEN_DEVICE_RECORD
{
    char nicName[20];
    uint8_t mac[6];
    uint32_t ip;
    uint32_t mask;
    uint32_t gateway;
    uint32_t ip5;
    uint32_t ip6;
    uint32_t devType;
    uint16_t port;
    uint16_t fieldB;
    uint32_t softVer;
    uint32_t fieldA;
    uint32_t fieldC;
    uint32_t fieldD;
};
#pragma pack(pop)

static_assert(sizeof(PINGWEN_DEVICE_RECORD) == 70, "device record size");
static_assert(offsetof(PINGWEN_DEVICE_RECORD, nicName) == 0 && offsetof(PINGWEN_DEVICE_RECORD, mac) == 20 &&
              offsetof(PINGWEN_DEVICE_RECORD, ip) == 26 && offsetof(PINGWEN_DEVICE_RECORD, mask) == 30 &&
              offsetof(PINGWEN_DEVICE_RECORD, gateway) == 34 && offsetof(PINGWEN_DEVICE_RECORD, ip5) == 38 &&
              offsetof(PINGWEN_DEVICE_RECORD, ip6) == 42 && offsetof(PINGWEN_DEVICE_RECORD, devType) == 46 &&
              offsetof(PINGWEN_DEVICE_RECORD, port) == 50 && offsetof(PINGWEN_DEVICE_RECORD, fieldB) == 52 &&
              offsetof(PINGWEN_DEVICE_RECORD, softVer) == 54 && offsetof(PINGWEN_DEVICE_RECORD, fieldA) == 58 &&
              offsetof(PINGWEN_DEVICE_RECORD, fieldC) == 62 && offsetof(PINGWEN_DEVICE_RECORD, fieldD) == 66,
              "device record layout");
