#pragma once
// Fixed-layout records carried in configuration packs (little-endian, zero-filled before use).
// These layouts are a wire and file format shared with the other modules and outside libraries:
// change a field only together with every producer and reader. The asserts below pin each one.

#include <cstddef>
#include <cstdint>

#include "layer3_abstract/Guid.h"
#include "layer3_abstract/VeyraDefine.h"

namespace CONFIGPACK_DATA_ITEM_ID {

enum data_item_id : uint32_t {
    // Whole files (record count 1, record size = file size).
    ITEM_APP_INI_FILE = 0x101,           // "<application>.ini"
    ITEM_APP_BASIC_CFG_FILE = 0x104,     // "AppBasicCfg.ini"
    ITEM_NODE_ID_VALUE_FILE = 0x106,     // "NodeIDValue.dat"

    ITEM_DEVICE_INFO = 0x201,            // _ncfg_device_info
    ITEM_DEVICE_CH_INFO = 0x202,         // _ncfg_device_ch_info
    ITEM_STORAGE_INFO = 0x203,           // _ncfg_storage_info
    ITEM_TRANSFER_INFO = 0x204,          // _ncfg_transfer_info
    ITEM_OTHER_SERVER_INFO = 0x205,      // _ncfg_other_server_info
    ITEM_ID_MAP_INFO = 0x206,            // _ncfg_id_map_info
    ITEM_SCHEDULE_TIME_SECTION = 0x207,  // _schedule_time_section
    ITEM_SCHEDULE_NAME = 0x208,          // _schedule_name
    ITEM_TRANSFER_TREE = 0x209,          // _ncfg_disptch_device_info
    ITEM_CHANNEL_STORAGE_INFO = 0x20A,   // _ncfg_channel_storage_info
    ITEM_AREA_INFO = 0x20C,              // _ncfg_area_info
    ITEM_AREA_TREE = 0x20D,              // _ncfg_disptch_device_info
    ITEM_DEVICE_SENSOR_INFO = 0x20E,     // _ncfg_device_sensor_info
    ITEM_CH_STREAM_INFO = 0x20F,         // _ncfg_ch_stream_info

    ITEM_PARTITION_STATE = 0x301,        // _net_partition_info, never stored
    ITEM_PARTITION_GROUP = 0x302,        // _partition_group
    ITEM_RECORD_SCHEDULE = 0x303,        // _node_schedule_info

    ITEM_USER_INFO = 0x501,              // _user_info
    ITEM_NODE_ACCESS_RIGHTS = 0x502,     // _node_access_rights

    ITEM_MOTION_SCHEDULE = 0x601,        // _node_schedule_info
    ITEM_SENSOR_SCHEDULE = 0x602,        // _node_schedule_info
    ITEM_ALARM_TRIGGER_INFO = 0x603,     // _alarm_trigger_info

    // Local client settings, with records of the local configuration store.
    ITEM_SNAP_FRAME_COUNT = 0x20001,
    ITEM_VIDEO_PARAM = 0x20002,
    ITEM_PATH_SET = 0x20003,
    ITEM_ALARM_PREVIEW_SET = 0x20005,
    ITEM_DWELL_ITEM = 0x20006,
    ITEM_DWELL_LINK = 0x20007,
    ITEM_VIEW_ITEM = 0x20008,
    ITEM_PREVIEW_PAGE = 0x20009,
    ITEM_CH_STREAM_SET = 0x2000A,
    ITEM_SYS_MAINTAIN_SET = 0x2000B,
    ITEM_LOG_MAINTAIN_INFO = 0x2000C,
    ITEM_USER_RIGHT_SET = 0x2000D,
    ITEM_MANUAL_TRIGGER_ALARM_SET = 0x2000E,
    ITEM_TIME_SETUP = 0x20012,
};

} // namespace CONFIGPACK_DATA_ITEM_ID

namespace CONFIGPACK_STRUCT {

enum OPERATOR_TYPE : uint16_t {
    OPERATOR_ADD = 2,
    OPERATOR_DELETE = 3,
    OPERATOR_MODIFY = 4,
};

// Records whose size is not a multiple of 8 (36, 92, 260, 276, 1764) are packed on 4 bytes; the
// others have no padding at all, so one region holds them all. An 8-byte field may then sit on a
// 4-byte boundary: copy it into a local before binding a reference to it (std::min, EXPECT_EQ).
#pragma pack(push, 4)

// Head of every block of a pack; the records follow it.
struct _ncfg_item_head {
    uint64_t itemID;       // data_item_id; the low 32 bits are the key
    uint16_t recordCount;
    uint16_t operatorType; // OPERATOR_TYPE
    uint64_t recordSize;
    uint64_t dataLength;   // recordCount * recordSize
    uint64_t destination;  // node ID; INVALID_NODE_ID: no destination
};

// Texts are NUL-terminated UTF-8 of at most the field's width minus one byte.
// A node ID field of 8 bytes holds the ID in its low 32 bits.

struct _user_info {
    char name[64];
    char password[64];
    uint8_t reserved0[6];
    char email[64];
    char tel[16];
    char description[256];
    uint8_t padding0[2];
    uint64_t emapServerID;
    uint64_t alarmServerID;
    uint64_t userID;
    uint64_t groupID;
    uint64_t reserved1;
    uint8_t userLevel;
    uint8_t userType;
    uint8_t rightsCtrlEnable;
    uint8_t lockFlag;
    uint8_t macLimited;
    uint8_t padding1[3];
};

struct _node_access_rights {
    uint64_t userID;
    uint64_t nodeID;
    uint64_t rightMask;
};

struct _alarm_trigger_info {
    uint64_t indexID;        // rule ID
    uint64_t aduNodeID;      // alarm server
    uint64_t alarmNodeID;
    uint8_t reserved0[3];
    uint8_t alarmType;       // byte 27
    uint8_t reserved1[3];
    uint8_t triggerType;     // byte 31
    uint64_t triggerInfo1;
    uint64_t triggerInfo2;
};

struct _schedule_name {
    uint64_t scheduleID;
    char name[252];
};

struct _schedule_time_section {
    uint64_t scheduleID;
    uint64_t type;
    uint64_t weekday;        // 0 to 6
    uint64_t start;          // seconds after midnight
    uint64_t end;
    uint64_t reserve;
};

struct _node_schedule_info {
    uint32_t nodeID;
    uint32_t scheduleID;
};

struct _partition_group {
    uint64_t storageServerID;
    uint64_t groupID;
    GUID partitionGuid;
    uint8_t groupKind;         // 1 default group, 2 buffer group
    uint8_t reserved[3];
};

struct _ncfg_channel_storage_info {
    uint64_t channelID;
    uint64_t storageServerID;
    uint64_t partitionGroupID;
};

struct _ncfg_area_info {
    uint32_t nodeID;
    uint32_t reserved;
    char name[64];
};

// Shared by the servers: modify mask values.
enum : uint64_t {
    SERVER_MODIFY_NAME = 1,
    SERVER_MODIFY_ADDRESS = 2,
    SERVER_MODIFY_CREDENTIALS = 4,
    SERVER_MODIFY_ALL = 255,
};

struct _ncfg_transfer_info {
    uint64_t modifyMask;
    uint64_t nodeID;
    char name[64];
    char userName[64];
    char password[64];
    char address1[8][100];
    char address2[8][100];
    uint8_t addressCount;
    uint8_t reserved[3];
    uint16_t port;
    uint16_t nodeType;
};

struct _ncfg_storage_info {
    uint64_t modifyMask;
    uint64_t nodeID;
    char name[64];
    char password[64];
    uint64_t playbackDispatchID;
    uint64_t authNodeID;
    char address1[8][100];
    char address2[8][100];
    uint8_t addressCount;
    uint8_t reserved;
    uint16_t port;
};

struct _ncfg_other_server_info {
    uint64_t modifyMask;
    uint64_t nodeID;
    char name[64];
    char password[64];
    char address1[8][100];
    char address2[8][100];
    uint8_t addressCount;
    uint8_t reserved[3];
    uint16_t port;
    uint16_t nodeType;
    uint64_t authServerID;
};

struct _ncfg_id_map_info {
    uint64_t nodeID;
    uint64_t virtualID;
    uint64_t authServerID;
};

struct _ncfg_device_info {
    uint64_t nodeID;
    char name[64];
    char address[64];
    uint16_t port;
    uint16_t channelCount;
    char userName[64];
    char password[64];
    uint16_t nodeType;
    uint16_t sensorCount;
    uint16_t alarmOutCount;
    uint16_t reserved;
};

struct _ncfg_device_ch_info {
    uint64_t deviceID;       // NODE_PARENT_ID
    uint64_t channelNumber;  // CHL_NUMBER
    uint64_t nodeID;
    char name[64];
    uint8_t streamCount;
    uint8_t mainStream;
    uint8_t subStream;
    uint8_t recordStream;
    uint8_t mobileStream;
    uint8_t reserved[3];
};

struct _ncfg_ch_stream_info {
    uint64_t nodeID;         // CHANNEL_ID
    char streamInfo[252];
};

struct _ncfg_device_sensor_info {
    uint64_t deviceID;       // DEV_ID
    uint64_t sensorNumber;   // SENSOR_NUMBER
    uint64_t nodeID;
    char name[64];
    uint8_t enable;
    uint8_t reserved[3];
};

// One relation of the transfer-server tree or the area tree.
struct _ncfg_disptch_device_info {
    uint64_t childID;
    uint64_t parentID;
};

#pragma pack(pop)

#define CFGPACK_FIELD_AT(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "::" #field)

static_assert(sizeof(_ncfg_item_head) == 36);
CFGPACK_FIELD_AT(_ncfg_item_head, itemID, 0);
CFGPACK_FIELD_AT(_ncfg_item_head, recordCount, 8);
CFGPACK_FIELD_AT(_ncfg_item_head, operatorType, 10);
CFGPACK_FIELD_AT(_ncfg_item_head, recordSize, 12);
CFGPACK_FIELD_AT(_ncfg_item_head, dataLength, 20);
CFGPACK_FIELD_AT(_ncfg_item_head, destination, 28);

static_assert(sizeof(_user_info) == 520);
CFGPACK_FIELD_AT(_user_info, name, 0);
CFGPACK_FIELD_AT(_user_info, password, 64);
CFGPACK_FIELD_AT(_user_info, reserved0, 128);
CFGPACK_FIELD_AT(_user_info, email, 134);
CFGPACK_FIELD_AT(_user_info, tel, 198);
CFGPACK_FIELD_AT(_user_info, description, 214);
CFGPACK_FIELD_AT(_user_info, padding0, 470);
CFGPACK_FIELD_AT(_user_info, emapServerID, 472);
CFGPACK_FIELD_AT(_user_info, alarmServerID, 480);
CFGPACK_FIELD_AT(_user_info, userID, 488);
CFGPACK_FIELD_AT(_user_info, groupID, 496);
CFGPACK_FIELD_AT(_user_info, reserved1, 504);
CFGPACK_FIELD_AT(_user_info, userLevel, 512);
CFGPACK_FIELD_AT(_user_info, userType, 513);
CFGPACK_FIELD_AT(_user_info, rightsCtrlEnable, 514);
CFGPACK_FIELD_AT(_user_info, lockFlag, 515);
CFGPACK_FIELD_AT(_user_info, macLimited, 516);
CFGPACK_FIELD_AT(_user_info, padding1, 517);

static_assert(sizeof(_node_access_rights) == 24);
CFGPACK_FIELD_AT(_node_access_rights, userID, 0);
CFGPACK_FIELD_AT(_node_access_rights, nodeID, 8);
CFGPACK_FIELD_AT(_node_access_rights, rightMask, 16);

static_assert(sizeof(_alarm_trigger_info) == 48);
CFGPACK_FIELD_AT(_alarm_trigger_info, indexID, 0);
CFGPACK_FIELD_AT(_alarm_trigger_info, aduNodeID, 8);
CFGPACK_FIELD_AT(_alarm_trigger_info, alarmNodeID, 16);
CFGPACK_FIELD_AT(_alarm_trigger_info, reserved0, 24);
CFGPACK_FIELD_AT(_alarm_trigger_info, alarmType, 27);
CFGPACK_FIELD_AT(_alarm_trigger_info, reserved1, 28);
CFGPACK_FIELD_AT(_alarm_trigger_info, triggerType, 31);
CFGPACK_FIELD_AT(_alarm_trigger_info, triggerInfo1, 32);
CFGPACK_FIELD_AT(_alarm_trigger_info, triggerInfo2, 40);

static_assert(sizeof(_schedule_name) == 260);
CFGPACK_FIELD_AT(_schedule_name, scheduleID, 0);
CFGPACK_FIELD_AT(_schedule_name, name, 8);

static_assert(sizeof(_schedule_time_section) == 48);
CFGPACK_FIELD_AT(_schedule_time_section, scheduleID, 0);
CFGPACK_FIELD_AT(_schedule_time_section, type, 8);
CFGPACK_FIELD_AT(_schedule_time_section, weekday, 16);
CFGPACK_FIELD_AT(_schedule_time_section, start, 24);
CFGPACK_FIELD_AT(_schedule_time_section, end, 32);
CFGPACK_FIELD_AT(_schedule_time_section, reserve, 40);

static_assert(sizeof(_node_schedule_info) == 8);
CFGPACK_FIELD_AT(_node_schedule_info, nodeID, 0);
CFGPACK_FIELD_AT(_node_schedule_info, scheduleID, 4);

static_assert(sizeof(_partition_group) == 36);
CFGPACK_FIELD_AT(_partition_group, storageServerID, 0);
CFGPACK_FIELD_AT(_partition_group, groupID, 8);
CFGPACK_FIELD_AT(_partition_group, partitionGuid, 16);
CFGPACK_FIELD_AT(_partition_group, groupKind, 32);
CFGPACK_FIELD_AT(_partition_group, reserved, 33);

static_assert(sizeof(_ncfg_channel_storage_info) == 24);
CFGPACK_FIELD_AT(_ncfg_channel_storage_info, channelID, 0);
CFGPACK_FIELD_AT(_ncfg_channel_storage_info, storageServerID, 8);
CFGPACK_FIELD_AT(_ncfg_channel_storage_info, partitionGroupID, 16);

static_assert(sizeof(_ncfg_area_info) == 72);
CFGPACK_FIELD_AT(_ncfg_area_info, nodeID, 0);
CFGPACK_FIELD_AT(_ncfg_area_info, reserved, 4);
CFGPACK_FIELD_AT(_ncfg_area_info, name, 8);

static_assert(sizeof(_ncfg_transfer_info) == 1816);
CFGPACK_FIELD_AT(_ncfg_transfer_info, modifyMask, 0);
CFGPACK_FIELD_AT(_ncfg_transfer_info, nodeID, 8);
CFGPACK_FIELD_AT(_ncfg_transfer_info, name, 16);
CFGPACK_FIELD_AT(_ncfg_transfer_info, userName, 80);
CFGPACK_FIELD_AT(_ncfg_transfer_info, password, 144);
CFGPACK_FIELD_AT(_ncfg_transfer_info, address1, 208);
CFGPACK_FIELD_AT(_ncfg_transfer_info, address2, 1008);
CFGPACK_FIELD_AT(_ncfg_transfer_info, addressCount, 1808);
CFGPACK_FIELD_AT(_ncfg_transfer_info, reserved, 1809);
CFGPACK_FIELD_AT(_ncfg_transfer_info, port, 1812);
CFGPACK_FIELD_AT(_ncfg_transfer_info, nodeType, 1814);

static_assert(sizeof(_ncfg_storage_info) == 1764);
CFGPACK_FIELD_AT(_ncfg_storage_info, modifyMask, 0);
CFGPACK_FIELD_AT(_ncfg_storage_info, nodeID, 8);
CFGPACK_FIELD_AT(_ncfg_storage_info, name, 16);
CFGPACK_FIELD_AT(_ncfg_storage_info, password, 80);
CFGPACK_FIELD_AT(_ncfg_storage_info, playbackDispatchID, 144);
CFGPACK_FIELD_AT(_ncfg_storage_info, authNodeID, 152);
CFGPACK_FIELD_AT(_ncfg_storage_info, address1, 160);
CFGPACK_FIELD_AT(_ncfg_storage_info, address2, 960);
CFGPACK_FIELD_AT(_ncfg_storage_info, addressCount, 1760);
CFGPACK_FIELD_AT(_ncfg_storage_info, reserved, 1761);
CFGPACK_FIELD_AT(_ncfg_storage_info, port, 1762);

static_assert(sizeof(_ncfg_other_server_info) == 1760);
CFGPACK_FIELD_AT(_ncfg_other_server_info, modifyMask, 0);
CFGPACK_FIELD_AT(_ncfg_other_server_info, nodeID, 8);
CFGPACK_FIELD_AT(_ncfg_other_server_info, name, 16);
CFGPACK_FIELD_AT(_ncfg_other_server_info, password, 80);
CFGPACK_FIELD_AT(_ncfg_other_server_info, address1, 144);
CFGPACK_FIELD_AT(_ncfg_other_server_info, address2, 944);
CFGPACK_FIELD_AT(_ncfg_other_server_info, addressCount, 1744);
CFGPACK_FIELD_AT(_ncfg_other_server_info, reserved, 1745);
CFGPACK_FIELD_AT(_ncfg_other_server_info, port, 1748);
CFGPACK_FIELD_AT(_ncfg_other_server_info, nodeType, 1750);
CFGPACK_FIELD_AT(_ncfg_other_server_info, authServerID, 1752);

static_assert(sizeof(_ncfg_id_map_info) == 24);
CFGPACK_FIELD_AT(_ncfg_id_map_info, nodeID, 0);
CFGPACK_FIELD_AT(_ncfg_id_map_info, virtualID, 8);
CFGPACK_FIELD_AT(_ncfg_id_map_info, authServerID, 16);

static_assert(sizeof(_ncfg_device_info) == 276);
CFGPACK_FIELD_AT(_ncfg_device_info, nodeID, 0);
CFGPACK_FIELD_AT(_ncfg_device_info, name, 8);
CFGPACK_FIELD_AT(_ncfg_device_info, address, 72);
CFGPACK_FIELD_AT(_ncfg_device_info, port, 136);
CFGPACK_FIELD_AT(_ncfg_device_info, channelCount, 138);
CFGPACK_FIELD_AT(_ncfg_device_info, userName, 140);
CFGPACK_FIELD_AT(_ncfg_device_info, password, 204);
CFGPACK_FIELD_AT(_ncfg_device_info, nodeType, 268);
CFGPACK_FIELD_AT(_ncfg_device_info, sensorCount, 270);
CFGPACK_FIELD_AT(_ncfg_device_info, alarmOutCount, 272);
CFGPACK_FIELD_AT(_ncfg_device_info, reserved, 274);

static_assert(sizeof(_ncfg_device_ch_info) == 96);
CFGPACK_FIELD_AT(_ncfg_device_ch_info, deviceID, 0);
CFGPACK_FIELD_AT(_ncfg_device_ch_info, channelNumber, 8);
CFGPACK_FIELD_AT(_ncfg_device_ch_info, nodeID, 16);
CFGPACK_FIELD_AT(_ncfg_device_ch_info, name, 24);
CFGPACK_FIELD_AT(_ncfg_device_ch_info, streamCount, 88);
CFGPACK_FIELD_AT(_ncfg_device_ch_info, mainStream, 89);
CFGPACK_FIELD_AT(_ncfg_device_ch_info, subStream, 90);
CFGPACK_FIELD_AT(_ncfg_device_ch_info, recordStream, 91);
CFGPACK_FIELD_AT(_ncfg_device_ch_info, mobileStream, 92);
CFGPACK_FIELD_AT(_ncfg_device_ch_info, reserved, 93);

static_assert(sizeof(_ncfg_ch_stream_info) == 260);
CFGPACK_FIELD_AT(_ncfg_ch_stream_info, nodeID, 0);
CFGPACK_FIELD_AT(_ncfg_ch_stream_info, streamInfo, 8);

static_assert(sizeof(_ncfg_device_sensor_info) == 92);
CFGPACK_FIELD_AT(_ncfg_device_sensor_info, deviceID, 0);
CFGPACK_FIELD_AT(_ncfg_device_sensor_info, sensorNumber, 8);
CFGPACK_FIELD_AT(_ncfg_device_sensor_info, nodeID, 16);
CFGPACK_FIELD_AT(_ncfg_device_sensor_info, name, 24);
CFGPACK_FIELD_AT(_ncfg_device_sensor_info, enable, 88);
CFGPACK_FIELD_AT(_ncfg_device_sensor_info, reserved, 89);

static_assert(sizeof(_ncfg_disptch_device_info) == 16);
CFGPACK_FIELD_AT(_ncfg_disptch_device_info, childID, 0);
CFGPACK_FIELD_AT(_ncfg_disptch_device_info, parentID, 8);

} // namespace CONFIGPACK_STRUCT

// Partition state of a storage server (data item 769): built by the node manager, never stored.
struct _net_partition_info {
    uint8_t state[32];       // kept and returned unchanged
    uint32_t storageServerID;
};
static_assert(sizeof(_net_partition_info) == 36);
static_assert(offsetof(_net_partition_info, state) == 0);
static_assert(offsetof(_net_partition_info, storageServerID) == 32);

#undef CFGPACK_FIELD_AT
