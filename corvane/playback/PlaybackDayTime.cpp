#include "corvane/playback/PlaybackDayTime.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace PlaybackDayTime {

unsigned long long ToEpoch(const QDate& day, int secondsOfDay)
{
    if (secondsOfDay >= 86400)
        return ToEpoch(day.addDays(1), 0);
    secondsOfDay = std::max(0, secondsOfDay);
    const QTime clock = QTime(0, 0).addSecs(secondsOfDay);
    const long long guess = QDateTime(day, clock, Qt::LocalTime).toSecsSinceEpoch();
    // Qt may pick either occurrence of a repeated hour: take the earliest second showing the clock.
    long long best = guess;
    for (long long shift : {-7200LL, -3600LL}) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(guess + shift, Qt::LocalTime);
        if (at.date() == day && at.time() == clock)
            best = std::min(best, guess + shift);
    }
    return static_cast<unsigned long long>(std::max(0LL, best));
}

int SecondsOfDay(unsigned long long epoch)
{
    const QTime t = QDateTime::fromSecsSinceEpoch(static_cast<long long>(epoch), Qt::LocalTime).time();
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

QDate DayOf(unsigned long long epoch)
{
    return QDateTime::fromSecsSinceEpoch(static_cast<long long>(epoch), Qt::LocalTime).date();
}

} // namespace PlaybackDayTime
