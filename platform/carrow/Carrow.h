// libcarrow: builders of change packs and the node-ID counter kept in "NodeIDValue.dat".
// Every builder appends blocks to the caller's pack. A modify block carries the complete current
// record, read from the library that holds it, with only the named fields changed. An unknown ID
// appends nothing and sets the last error CARROW_ERROR_UNKNOWN_ID.
#pragma once

#include <cstddef>
#include <cstdint>

#include "layer3_abstract/ChannelNumber.h"
#include "layer3_abstract/ConfigPack.h"
#include "platform/wendle/Wendle.h"

enum : unsigned long {
    CARROW_ERROR_UNKNOWN_ID = 0x2000000B,
    CARROW_ERROR_NO_COUNTER = 0x2000000C,
    // An area that still holds sub-areas, channels or alarm inputs is not deleted.
    CARROW_ERROR_AREA_NOT_EMPTY = 0x2000000D
};

// ---------------------------------------------------------------- node IDs

// The folder that holds "NodeIDValue.dat"; the counter is read again from that file.
void CARROW_SetExePath(const char* folder);
// The highest value the counter hands out. A view's ID (value + 4321) stays below 2^32, and the
// values above are left to fixed IDs (0xFFFFFFFF is the node of a test login). Files of an earlier
// program may hold IDs and marks above it: they load, and they end the counter.
constexpr unsigned int CARROW_LAST_NODE_ID = 0xFFFF0000u;
// The highest node ID a stored or imported file may hold: an earlier program's counter ran on to
// 0xFFFFFEFE and it took IDs up to this one. 0xFFFFFFFF is the node of a test login.
constexpr unsigned int CARROW_LAST_STORED_NODE_ID = 0xFFFFFFFDu;
// A new even ID, never 0 and never handed out before, also across a crash or a restart. 0 with a
// last error before CARROW_SetExePath, when the counter cannot be saved or at the counter's end:
// every caller refuses on 0.
unsigned int CARROW_GetNodeIDValue();
// Later values lie above id, also after a restart. An id at or above CARROW_LAST_NODE_ID, loaded
// or imported, ends the counter.
void CARROW_EnsureNodeIDAbove(unsigned int id);
// True when the bytes are a counter file this library can read, whether or not it has ended.
bool CARROW_IsValidNodeIDFile(const char* bytes, std::size_t length);

// ---------------------------------------------------------------- users (1281, 1282)

bool CARROW_CreateSuperAdminUser(CConfigPack& pack, const char* name, const char* password,
                                 const char* email, const char* tel, const char* description);
// A new account of level 4 (admin) or 2; returns its ID, 0 on failure.
unsigned int CARROW_CreateUser(CConfigPack& pack, const char* name, const char* password, int admin,
                               int locked, const char* email, const char* tel,
                               const char* description, int defaultRights);
bool CARROW_ModifyUserName(CConfigPack& pack, unsigned int userID, const char* name);
bool CARROW_ModifyUserPhone(CConfigPack& pack, unsigned int userID, const char* tel);
bool CARROW_ModifyUserEmail(CConfigPack& pack, unsigned int userID, const char* email);
bool CARROW_ModifyUserDesc(CConfigPack& pack, unsigned int userID, const char* description);
bool CARROW_ModifyUserPwd(CConfigPack& pack, unsigned int userID, const char* password);
bool CARROW_EnableUserRightCtrl(CConfigPack& pack, unsigned int userID, int enable);
bool CARROW_LockUser(CConfigPack& pack, unsigned int userID, int lock);
bool CARROW_DeleteUser(CConfigPack& pack, unsigned int userID);
bool CARROW_AddUserRight(CConfigPack& pack, unsigned int userID, unsigned int nodeID,
                         unsigned long long mask);
bool CARROW_ModifyUserRight(CConfigPack& pack, unsigned int userID, unsigned int nodeID,
                            unsigned long long mask);
bool CARROW_DeleteUserRight(CConfigPack& pack, unsigned int userID, unsigned int nodeID);
bool CARROW_ClearUserRight(CConfigPack& pack, unsigned int userID);
bool CARROW_DefaultUserRight(CConfigPack& pack, unsigned int userID);

// ---------------------------------------------------------------- schedules (519, 520)

// Returns the new schedule's ID, 0 on failure.
unsigned int CARROW_CreateSchedule(CConfigPack& pack, const char* name,
                                   const SCHE_TIME_SECTION* sections, int count);
bool CARROW_ModifyScheduleName(CConfigPack& pack, unsigned int scheduleID, const char* name);
bool CARROW_ModifyScheduleTimeSect(CConfigPack& pack, unsigned int scheduleID,
                                   const SCHE_TIME_SECTION* sections, int count);
bool CARROW_DeleteSchedule(CConfigPack& pack, unsigned int scheduleID);

// ---------------------------------------------------------------- devices, areas, sensors

// The most a device may have: every tree, list and right editor shows each of them, and each
// channel has a number the wire carries.
constexpr int CARROW_MAX_CHANNELS = int(ChannelNumber::MAX_CHANNELS);
constexpr int CARROW_MAX_SENSORS = 256;
constexpr int CARROW_MAX_ALARM_OUTS = 256;
constexpr int CARROW_MAX_STREAMS = 16;

// Long form: a device reached at an address and port. Returns the new ID, 0 for a type that is
// not a front-end device.
unsigned int CARROW_CreateDev(CConfigPack& pack, unsigned int areaID, unsigned short type,
                              const char* name, const char* address, unsigned short port,
                              const char* userName, const char* password, int streamCount,
                              int channelCount, int sensorCount, int alarmOutCount, int streamType,
                              char* identifier, unsigned int loginUserID, int defaultRights);
// Short form: a device that reports in by its number (port 0, the number as its address).
unsigned int CARROW_CreateDev(CConfigPack& pack, unsigned int areaID, unsigned short type,
                              const char* name, const char* deviceNumber, unsigned int loginUserID,
                              int defaultRights);
// The long form and the update refuse (nothing appended) a negative count, more than
// CARROW_MAX_CHANNELS channels, CARROW_MAX_SENSORS alarm inputs, CARROW_MAX_ALARM_OUTS alarm
// outputs or CARROW_MAX_STREAMS streams. At the counter's end (no ID for the device, a channel or
// an alarm input) they return 0 and false: the caller drops the pack.
bool CARROW_UpdateDev(CConfigPack& pack, unsigned int deviceID, int streamCount, int channelCount,
                      int sensorCount, int alarmOutCount, int streamType);
bool CARROW_DelDev(CConfigPack& pack, unsigned int deviceID);
bool CARROW_ModifyDevName(CConfigPack& pack, unsigned int deviceID, const char* name);
bool CARROW_ModifyDevIp(CConfigPack& pack, unsigned int deviceID, const char* address);
bool CARROW_ModifyDevPort(CConfigPack& pack, unsigned int deviceID, unsigned short port);
bool CARROW_ModifyDevLoginUsername(CConfigPack& pack, unsigned int deviceID, const char* userName);
bool CARROW_ModifyDevLoginUserpwd(CConfigPack& pack, unsigned int deviceID, const char* password);
bool CARROW_ModifyDevSN(CConfigPack& pack, unsigned int deviceID, const char* number);

// Returns the new area's ID, 0 on failure.
unsigned int CARROW_CreateArea(CConfigPack& pack, unsigned int parentID, const char* name);
bool CARROW_ModifyAreaName(CConfigPack& pack, unsigned int areaID, const char* name);
// Only an empty area: one that holds sub-areas, devices, channels or alarm inputs appends nothing,
// gives false and sets the last error CARROW_ERROR_AREA_NOT_EMPTY.
bool CARROW_DeleteArea(CConfigPack& pack, unsigned int areaID);
// Area 0 takes the node out of its area.
bool CARROW_ChangeAreaOfChannel(CConfigPack& pack, unsigned int channelID, unsigned int areaID);
bool CARROW_ChangeAreaOfSensor(CConfigPack& pack, unsigned int sensorID, unsigned int areaID);
bool CARROW_ModifySensorName(CConfigPack& pack, unsigned int sensorID, const char* name);
// The name a new alarm input gets: this text (UTF-8, the program's language), a space and the
// input's number counted from 1. Until it is set, the English text "Alarm input".
void CARROW_SetAlarmInName(const char* text);

// ---------------------------------------------------------------- rules, recording, servers

// Returns the new rule ID; 0 when there is no alarm server.
unsigned int CARROW_CreateAlarmTrigger(CConfigPack& pack, unsigned int sourceNodeID,
                                       unsigned char alarmType, unsigned char action,
                                       unsigned int targetNodeID, unsigned int parameter);
bool CARROW_DelAlarmTrigger(CConfigPack& pack, unsigned int ruleID);
// Schedule 0 removes the channel's record schedule.
bool CARROW_ApplyRecSchedule(CConfigPack& pack, unsigned int channelID, unsigned int scheduleID);
bool CARROW_SetRecStream(CConfigPack& pack, unsigned int channelID, int streamType);
bool CARROW_CreateLocalVirtualServer(CConfigPack& pack, unsigned short nodeType);
