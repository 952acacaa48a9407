#include "corvane/devconfig/DeviceWeek.h"

#include <algorithm>

namespace DeviceWeek {

int timeToTick(const QString& text, int lowest)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    long long values[3] = {};
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        // The third part runs to the end of the text.
        const QString part = i == 2 ? QStringList(parts.mid(2)).join(QLatin1Char(':')) : parts[i];
        const int v = part.toInt(&ok);
        values[i] = ok ? v : 0;
    }
    long long tick = values[0] * 3600 + values[1] * 60 + values[2];
    if (values[0] == 23 && values[1] == 59)
        tick += 60;
    return int(std::max<long long>(lowest, std::min(tick, 86400LL)));
}

QString TickText(int tick, TimeFormat format)
{
    const int hours = tick / 3600;
    const int minutes = (tick % 3600) / 60;
    if (format == PADDED_HOURS_MINUTES)
        return QStringLiteral("%1:%2:00").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:00").arg(hours).arg(minutes);
}

void ToWeek(const XML_DEVICE_INFO::ScheduleMap& days, WeekSchedule& week, int lowest)
{
    for (int d = 0; d < 7; ++d) {
        const auto day = days.find(XML_DEVICE_INFO::WeekVec[d]);
        if (day == days.end())
            continue;
        QVector<tagPairPointAndTime> entries;
        for (const XML_DEVICE_INFO::_TIME_SECTION_INFO_& section : day->second) {
            tagPairPointAndTime start;
            start.time = timeToTick(section.strStartTime, lowest);
            tagPairPointAndTime end;
            end.time = timeToTick(section.strEndTime, lowest);
            entries << start << end;
        }
        week.insert(d, entries);
    }
}

void ToDays(const WeekSchedule& week, TimeFormat format, XML_DEVICE_INFO::ScheduleMap& days)
{
    for (auto it = week.begin(); it != week.end(); ++it) {
        if (it.key() < 0 || it.key() > 6)
            continue;
        std::list<XML_DEVICE_INFO::_TIME_SECTION_INFO_>& sections = days[XML_DEVICE_INFO::WeekVec[it.key()]];
        for (int k = 0; k + 1 < it.value().size(); k += 2) {
            XML_DEVICE_INFO::_TIME_SECTION_INFO_ section;
            section.strStartTime = TickText(it.value()[k].time, format);
            section.strEndTime = TickText(it.value()[k + 1].time, format);
            sections.push_back(section);
        }
    }
}

void ReadWeek(const Reader& read, int n, WeekSchedule& week)
{
    week.clear();
    XML_DEVICE_INFO::ScheduleMap days;
    read(n, days);
    ToWeek(days, week);
}

void WriteWeek(const Writer& write, int n, const WeekSchedule& week)
{
    XML_DEVICE_INFO::ScheduleMap days;
    ToDays(week, HOURS_MINUTES, days);
    write(n, days);
}

} // namespace DeviceWeek
