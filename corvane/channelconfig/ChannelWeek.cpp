#include "corvane/channelconfig/ChannelWeek.h"

#include <algorithm>

namespace ChannelWeek {

int timeToTick(const QString& time)
{
    const int first = time.indexOf(QLatin1Char(':'));
    const int second = first < 0 ? -1 : time.indexOf(QLatin1Char(':'), first + 1);
    const QString parts[3] = {
        first < 0 ? time : time.left(first),
        first < 0 ? QString() : time.mid(first + 1, second < 0 ? -1 : second - first - 1),
        second < 0 ? QString() : time.mid(second + 1),
    };
    long long values[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int v = parts[i].toInt(&ok);
        values[i] = ok ? v : 0;
    }
    long long tick = values[0] * 3600 + values[1] * 60 + values[2];
    if (values[0] == 23 && values[1] == 59)
        tick += 60;
    return int(std::max(-86400LL, std::min(tick, 86400LL)));
}

QString TickText(int tick, TimeFormat format)
{
    const int hours = tick / 3600;
    const int minutes = (tick % 3600) / 60;
    if (format == PADDED_HOURS_MINUTES)
        return QStringLiteral("%1:%2:00").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:00").arg(hours).arg(minutes);
}

void ToWeek(const XML_DEVICE_INFO::ScheduleMap& days, WeekSchedule& week)
{
    for (int d = 0; d < 7; ++d) {
        const auto day = days.find(XML_DEVICE_INFO::WeekVec[d]);
        if (day == days.end())
            continue;
        QVector<tagPairPointAndTime> entries;
        for (const auto& section : day->second) {
            tagPairPointAndTime start;
            start.time = timeToTick(section.strStartTime);
            tagPairPointAndTime end;
            end.time = timeToTick(section.strEndTime);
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
        for (int i = 0; i + 1 < it.value().size(); i += 2) {
            XML_DEVICE_INFO::_TIME_SECTION_INFO_ section;
            section.strStartTime = TickText(it.value()[i].time, format);
            section.strEndTime = TickText(it.value()[i + 1].time, format);
            sections.push_back(section);
        }
    }
}

} // namespace ChannelWeek
