// Local days of the playback pages: a clock time on a date as epoch seconds, and back. On a
// change day midnight plus the seconds is an hour away from the clock, so the date-time is built.
#pragma once

#include <QDate>

namespace PlaybackDayTime {

// Seconds since 1970 of the local clock time `secondsOfDay` (0..86399, 86400 the next midnight) on
// `day`. A repeated hour maps to its first occurrence; a skipped one to the clock after the gap.
unsigned long long ToEpoch(const QDate& day, int secondsOfDay);
// The local clock time of an epoch second as hour * 3600 + minute * 60 + second.
int SecondsOfDay(unsigned long long epoch);
// The local day of an epoch second.
QDate DayOf(unsigned long long epoch);

} // namespace PlaybackDayTime
