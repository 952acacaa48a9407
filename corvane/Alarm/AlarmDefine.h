// Records and values the alarm engine shares with its observers.
#pragma once

#include <cstddef>
#include <cstdint>

// Alarm types as devices report them.
namespace OSSIC_ALARM_TYPE {
enum : uint8_t { ALARM_MOTION = 1, ALARM_SENSOR = 2, ALARM_VIDEO_LOSS = 3 };
}

namespace VEYRA_DEFINE {
// Linkage actions of a trigger rule.
enum ALARM_TRIGGER_TYPE : uint8_t {
    TRIGGER_RECORD = 1,
    TRIGGER_PREVIEW = 2,
    TRIGGER_AUDIO = 3,
    TRIGGER_PTZ = 4,
    TRIGGER_EMAIL = 5,
};
}

// One alarm state as the engine hands it to outputs and linkage observers.
struct _net_alarm_state_info {
    uint32_t value;      // handed over by the network layer with the state, never interpreted
    uint32_t nodeID;     // alarm source (channel or sensor)
    uint8_t alarmType;   // OSSIC_ALARM_TYPE
    uint8_t reserved[2]; // always 0
    int8_t state;        // non-zero on, 0 off; outputs set 0 in the copy of a close
};
static_assert(offsetof(_net_alarm_state_info, value) == 0);
static_assert(offsetof(_net_alarm_state_info, nodeID) == 4);
static_assert(offsetof(_net_alarm_state_info, alarmType) == 8);
static_assert(offsetof(_net_alarm_state_info, reserved) == 9);
static_assert(offsetof(_net_alarm_state_info, state) == 11);
static_assert(sizeof(_net_alarm_state_info) == 12);

// Weekday (0 = Sunday) and second of the day at which a pass checks schedules.
struct AlarmClockTime {
    unsigned int weekday;
    unsigned int secondOfDay;
};
