// The week of the channel pages: document day lists to the schedule box's week map and back.
#pragma once

#include <QMap>
#include <QString>
#include <QVector>

#include "corvane/devicexml/XmlRecords.h"
#include "corvane/users/schedule/QScheduleCtl.h"

namespace ChannelWeek {

// The schedule box's week: day 0 (Sunday) to 6, start and end entries in seconds.
typedef QMap<int, QVector<tagPairPointAndTime>> WeekSchedule;

// "H:M:S" as seconds since midnight; 23:59 counts as the end of the day (86400), never beyond.
int timeToTick(const QString& time);

enum TimeFormat {
    HOURS_MINUTES,         // 8:30:00, 24:0:00
    PADDED_HOURS_MINUTES,  // 08:30:00, 24:00:00
};
QString TickText(int tick, TimeFormat format);

// Days the document lacks get no key; a day without sections an empty vector.
void ToWeek(const XML_DEVICE_INFO::ScheduleMap& days, WeekSchedule& week);
void ToDays(const WeekSchedule& week, TimeFormat format, XML_DEVICE_INFO::ScheduleMap& days);

} // namespace ChannelWeek
