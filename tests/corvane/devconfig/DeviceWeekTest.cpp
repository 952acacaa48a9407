// The weekly schedule of alarm inputs and outputs: document days to the week map and back.
#include <gtest/gtest.h>

#include "corvane/devconfig/DeviceWeek.h"

using XML_DEVICE_INFO::ScheduleMap;

namespace {

ScheduleMap Days(std::initializer_list<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> days)
{
    ScheduleMap map;
    for (const auto& day : days) {
        auto& sections = map[QString::fromLatin1(day.first)];
        for (const auto& s : day.second) {
            XML_DEVICE_INFO::_TIME_SECTION_INFO_ section;
            section.strStartTime = QString::fromLatin1(s.first);
            section.strEndTime = QString::fromLatin1(s.second);
            sections.push_back(section);
        }
    }
    return map;
}

// "day:start-end,start-end;" for every day of the map.
std::string Text(const ScheduleMap& map)
{
    std::string s;
    for (const auto& day : map) {
        s += day.first.toStdString() + ":";
        for (const auto& section : day.second)
            s += section.strStartTime.toStdString() + "-" + section.strEndTime.toStdString() + ",";
        s += ";";
    }
    return s;
}

std::string Ticks(const DeviceWeek::WeekSchedule& week)
{
    std::string s;
    for (auto it = week.begin(); it != week.end(); ++it) {
        s += std::to_string(it.key()) + ":";
        for (const tagPairPointAndTime& e : it.value())
            s += std::to_string(e.time) + ",";
        s += ";";
    }
    return s;
}

} // namespace

TEST(DeviceWeek, TimeTextsReadAsSecondsOfTheDay)
{
    const struct {
        const char* text;
        int tick;
    } cases[] = {
        {"8:30:00", 8 * 3600 + 30 * 60}, {"00:00:00", 0},        {"23:59:00", 86400}, {"24:0:00", 86400},
        {"23:59:59", 86400},             {"10:15:30", 36930},    {"", 0},             {"abc", 0},
        {"7", 7 * 3600},                 {"7:30", 27000},        {"x:5:9", 309},      {"1:2:3:4", 3600 + 120},
        {"99:0:0", 86400},               {"-5:00:00", 0},        {"12::", 43200},     {"99999999999:1:1", 61},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceWeek::timeToTick(QString::fromLatin1(c.text)), c.tick) << c.text;
}

TEST(DeviceWeek, DaysToTheWeekMapAndBack)
{
    const struct {
        const char* name;
        ScheduleMap days;
        std::string ticks;
        std::string written;
    } cases[] = {
        {"monday", Days({{"mon", {{"8:30:00", "17:45:00"}}}}), "1:30600,63900,;", "mon:8:30:00-17:45:00,;"},
        {"whole day", Days({{"sun", {{"00:00:00", "23:59:00"}}}}), "0:0,86400,;", "sun:0:0:00-24:0:00,;"},
        {"seconds dropped", Days({{"sat", {{"10:15:30", "23:59:59"}}}}), "6:36930,86400,;", "sat:10:15:00-24:0:00,;"},
        {"two days and an empty one", Days({{"mon", {{"1:00:00", "2:00:00"}}}, {"wed", {}}, {"xyz", {{"1:0:0", "2:0:0"}}}}),
         "1:3600,7200,;3:;", "mon:1:0:00-2:0:00,;wed:;"},
        {"sections as they come", Days({{"tue", {{"9:00:00", "8:00:00"}, {"1:00:00", "3:00:00"}}}}),
         "2:32400,28800,3600,10800,;", "tue:9:0:00-8:0:00,1:0:00-3:0:00,;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceWeek::WeekSchedule week;
        week[5] = {};  // a stale day is dropped by the read
        int asked = -1;
        DeviceWeek::ReadWeek([&](int n, ScheduleMap& out) {
            asked = n;
            out = c.days;
            return true;
        }, 3, week);
        EXPECT_EQ(asked, 3);
        EXPECT_EQ(Ticks(week), c.ticks);
        ScheduleMap written;
        DeviceWeek::WriteWeek([&](int n, const ScheduleMap& in) {
            EXPECT_EQ(n, 3);
            written = in;
        }, 3, week);
        EXPECT_EQ(Text(written), c.written);
    }
}

TEST(DeviceWeek, AnUnpairedLastEntryAndDaysOutsideTheWeekAreLeftOut)
{
    DeviceWeek::WeekSchedule week;
    tagPairPointAndTime a, b, c;
    a.time = 3600;
    b.time = 7200;
    c.time = 9000;
    week[1] = {a, b, c};
    week[4] = {c};
    week[9] = {a, b};
    ScheduleMap written;
    DeviceWeek::WriteWeek([&](int, const ScheduleMap& in) { written = in; }, 0, week);
    EXPECT_EQ(Text(written), "mon:1:0:00-2:0:00,;thu:;");
}
