/*
 * Carries data between the schedule library and the week editor and applies the name rules the
 * pages share. Each lookup uses a CSchItemIterator, built with an ID to find one schedule or
 * without one to walk them all, and GetNext must succeed before the item is read.
 */
#include "corvane/users/ScheduleData.h"

#include <cstring>
#include <list>

#include "corvane/views/ScheduleWnd.h"
#include "layer3_abstract/qt/AppHelper.h"

namespace SCHEDULE_DATA {
QString ItemName(const CSchItemIterator& it)
{
    char buffer[255];
    std::memset(buffer, 0, sizeof(buffer));
    it.GetItemName(buffer, int(sizeof(buffer)));
    // Ends the text even if the buffer was filled, so a name yields at most 254 bytes.
    buffer[sizeof(buffer) - 1] = '\0';
    return QString::fromUtf8(buffer);
}

bool Name(unsigned int scheduleID, QString& name)
{
    CSchItemIterator it(scheduleID);
    if (!it.HasNext() || !it.GetNext())
        return false;
    name = ItemName(it);
    return true;
}

bool NameTaken(const QString& name, unsigned int exceptID)
{
    CSchItemIterator it;
    while (it.HasNext() && it.GetNext()) {
        if (it.GetItemID() != exceptID && ItemName(it) == name)
            return true;
    }
    return false;
}

bool LoadWeek(ScheduleWnd* week, unsigned int scheduleID, bool clearFirst)
{
    CSchItemIterator it(scheduleID);
    if (!it.HasNext() || !it.GetNext())
        return false;
    std::list<CONFIGPACK_STRUCT::_schedule_time_section> sections;
    it.GetSchTimeSection(sections);
    // With clearFirst false the stored sections are added to what the editor already holds.
    if (clearFirst)
        week->clear();
    for (const auto& s : sections)
        week->addScheduleTimeSection(int(uint32_t(s.weekday)), uint32_t(s.start), uint32_t(s.end));
    return true;
}

std::vector<SCHE_TIME_SECTION> CollectWeek(const ScheduleWnd* week)
{
    std::vector<SCHE_TIME_SECTION> out;
    for (int day = 0; day < 7; ++day) {
        QVector<tagPairPointAndTime> times;
        week->getScheduleTimeSection(day, times);
        // Times come as start and end in turn: four values give two sections, and a lone last
        // value is dropped.
        for (int i = 0; i + 1 < times.size(); i += 2)
            out.push_back({uint32_t(day), uint32_t(times[i].time), uint32_t(times[i + 1].time)});
    }
    return out;
}

QString CutName(const QString& typed)
{
    QString name = typed.trimmed();
    // A limit in characters is not enough here: 21 characters of 3 bytes each are already 63
    // bytes.
    CAppHelper::StringCutBytesByUTF8(name, 60);
    return name;
}
} // namespace SCHEDULE_DATA
