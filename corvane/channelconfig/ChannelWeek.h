// The week of the channel pages: the device pages' week, where a time before midnight in the
// document stays below 0.
#pragma once

#include "corvane/devconfig/DeviceWeek.h"

namespace ChannelWeek {

using DeviceWeek::HOURS_MINUTES;
using DeviceWeek::PADDED_HOURS_MINUTES;
using DeviceWeek::TickText;
using DeviceWeek::TimeFormat;
using DeviceWeek::ToDays;
using DeviceWeek::WeekSchedule;

// The earliest time the channel pages read, a day before midnight.
constexpr int kEarliestTick = -86400;

inline int timeToTick(const QString& time)
{
    return DeviceWeek::timeToTick(time, kEarliestTick);
}

inline void ToWeek(const XML_DEVICE_INFO::ScheduleMap& days, WeekSchedule& week)
{
    DeviceWeek::ToWeek(days, week, kEarliestTick);
}

} // namespace ChannelWeek
