// The weekly schedule of an alarm input or output, and of the channel pages: the document's day
// lists to the schedule box's week map and back, given the reader and writer of the input or
// output.
#pragma once

#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

#include "corvane/devicexml/XmlRecords.h"
#include "corvane/views/QScheduleCtl.h"

namespace DeviceWeek {

// Day 0 (Sunday) to 6; entries 2k and 2k+1 are the start and end of section k, in seconds.
typedef QMap<int, QVector<tagPairPointAndTime>> WeekSchedule;
typedef std::function<bool(int, XML_DEVICE_INFO::ScheduleMap&)> Reader;
typedef std::function<void(int, const XML_DEVICE_INFO::ScheduleMap&)> Writer;

// "H:M:S" as seconds since midnight; a missing or non-numeric part counts 0; 23:59 is the end of
// the day; the result lies within `lowest` .. 86400.
int timeToTick(const QString& text, int lowest = 0);

enum TimeFormat {
    HOURS_MINUTES,         // 8:30:00, 24:0:00
    PADDED_HOURS_MINUTES,  // 08:30:00, 24:00:00
};
// "H:M:00"; seconds below a minute are dropped.
QString TickText(int tick, TimeFormat format = HOURS_MINUTES);

// Days the document lacks get no key; a day without sections an empty vector. Times read with
// timeToTick(text, lowest).
void ToWeek(const XML_DEVICE_INFO::ScheduleMap& days, WeekSchedule& week, int lowest = 0);
// An unpaired last entry of a day is left out.
void ToDays(const WeekSchedule& week, TimeFormat format, XML_DEVICE_INFO::ScheduleMap& days);

// The week of input or output n; days the document lacks get no key.
void ReadWeek(const Reader& read, int n, WeekSchedule& week);
// The week into input or output n; an unpaired last entry is left out.
void WriteWeek(const Writer& write, int n, const WeekSchedule& week);

} // namespace DeviceWeek
