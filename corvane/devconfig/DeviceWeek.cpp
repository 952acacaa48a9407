#include "corvane/devconfig/DeviceWeek.h"

#include <algorithm>

namespace DeviceWeek {

int timeToTick(const QString& text)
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
    return int(std::max(0LL, std::min(tick, 86400LL)));
}

QString TickText(int tick)
{
    return QStringLiteral("%1:%2:00").arg(tick / 3600).arg((tick % 3600) / 60);
}

void ReadWeek(const Reader& read, int n, WeekSchedule& week)
{
    week.clear();
    XML_DEVICE_INFO::ScheduleMap days;
    read(n, days);
    for (int d = 0; d < 7; ++d) {
        const auto day = days.find(XML_DEVICE_INFO::WeekVec[d]);
        if (day == days.end())
            continue;
        QVector<tagPairPointAndTime> entries;
        for (const XML_DEVICE_INFO::_TIME_SECTION_INFO_& section : day->second) {
            tagPairPointAndTime start;
            start.time = timeToTick(section.strStartTime);
            tagPairPointAndTime end;
            end.time = timeToTick(section.strEndTime);
            entries << start << end;
        }
        week.insert(d, entries);
    }
}

void WriteWeek(const Writer& write, int n, const WeekSchedule& week)
{
    XML_DEVICE_INFO::ScheduleMap days;
    for (auto it = week.begin(); it != week.end(); ++it) {
        if (it.key() < 0 || it.key() > 6)
            continue;
        std::list<XML_DEVICE_INFO::_TIME_SECTION_INFO_>& sections = days[XML_DEVICE_INFO::WeekVec[it.key()]];
        for (int k = 0; k + 1 < it.value().size(); k += 2) {
            XML_DEVICE_INFO::_TIME_SECTION_INFO_ section;
            section.strStartTime = TickText(it.value()[k].time);
            section.strEndTime = TickText(it.value()[k + 1].time);
            sections.push_back(section);
        }
    }
    write(n, days);
}

} // namespace DeviceWeek
