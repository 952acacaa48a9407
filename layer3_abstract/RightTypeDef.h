#pragma once
// Bits of a user's 64-bit right mask on a node. The same value means different rights on
// different kinds of entry: channel or area, device, the account's own system entry, e-map node.

namespace RIGHT_TYPE_DEF {

// Channel or area.
inline constexpr unsigned long long MONITOR_SPOT_RIGHT_PTZ = 0x1;
inline constexpr unsigned long long MONITOR_SPOT_RIGHT_LIVE = 0x2;
inline constexpr unsigned long long MONITOR_SPOT_RIGHT_PLAYBACK = 0x4;
inline constexpr unsigned long long MONITOR_SPOT_RIGHT_BACKUP = 0x8;
inline constexpr unsigned long long MONITOR_SPOT_RIGHT_RECORD = 0x10;
inline constexpr unsigned long long MONITOR_SPOT_RIGHT_CONFIG = 0x20;

// Device.
inline constexpr unsigned long long DEVICE_RIGHT_TALKBACK = 0x40;
inline constexpr unsigned long long DEVICE_RIGHT_LOG_VIEW = 0x80;
inline constexpr unsigned long long DEVICE_RIGHT_CONFIG = 0x100;

// System entry (the key is the account's own user ID).
inline constexpr unsigned long long SYSTEM_RIGHT_BROADCAST = 0x1;
inline constexpr unsigned long long SYSTEM_RIGHT_DEVICE_MANAGE = 0x2;
inline constexpr unsigned long long SYSTEM_RIGHT_SCHEDULE_MANAGE = 0x4;
inline constexpr unsigned long long SYSTEM_RIGHT_MONITOR_SPOT_MANAGE = 0x8;
inline constexpr unsigned long long SYSTEM_RIGHT_VIRTUAL_MATRIX = 0x10;
inline constexpr unsigned long long SYSTEM_RIGHT_LOG = 0x40;
inline constexpr unsigned long long SYSTEM_RIGHT_CONFIG = 0x80;
inline constexpr unsigned long long SYSTEM_RIGHT_ALARM_MANAGE = 0x800;

// E-map node.
inline constexpr unsigned long long EMAP_RIGHT_LIVE = 0x1;

} // namespace RIGHT_TYPE_DEF
