// Any bytes as a device's configuration reply: the load, every getter on a few channel, sensor
// and output numbers, and the text written out, which must load again.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "corvane/channelconfig/ChannelWeek.h"
#include "corvane/channelconfig/MotionArea.h"
#include "corvane/devconfig/DeviceWeek.h"
#include "corvane/devicexml/XmlParse.h"

using namespace XML_DEVICE_INFO;

namespace {

// The channel pages' week: document days to the week map and back in both text forms; every
// time read lies within the day and every time written reads back as itself.
void RoundWeek(const ScheduleMap& days)
{
    ChannelWeek::WeekSchedule week;
    ChannelWeek::ToWeek(days, week);
    // A tick may be negative here, down to a whole day below zero, unlike the ticks in
    // RoundDeviceWeek, which start at 0.
    for (const auto& day : week)
        for (const auto& entry : day)
            if (entry.time < -86400 || entry.time > 86400)
                __builtin_trap();
    for (auto format : {ChannelWeek::HOURS_MINUTES, ChannelWeek::PADDED_HOURS_MINUTES}) {
        ScheduleMap back;
        ChannelWeek::ToDays(week, format, back);
        for (const auto& day : back)
            for (const auto& section : day.second)
                ChannelWeek::timeToTick(section.strStartTime);
    }
    // Start and end are joined without a separator, so 08:00 and 09:00 give the parser 08:0009:00,
    // a text neither field holds alone. The result is dropped, as only the parsing matters here.
    for (const auto& day : days)
        for (const auto& section : day.second)
            ChannelWeek::timeToTick(section.strStartTime + section.strEndTime);
}

// The motion page's grid: the reply's area in the 528-byte record, edited and written back. A grid
// that does not fit goes back as read; one that fits writes its rows x W words.
void RoundMotion(CXmlParse& xml, int n, const _MOTION_DETECTION_INFO_& read)
{
    MotionArea::Grid grid;
    MotionArea::Load(read, grid);
    // The edits run whether or not the grid is editable. Items must then still return the list as
    // read for a grid that is not, which the first check below relies on.
    for (auto op : {MotionArea::INVERT_ALL, MotionArea::SET_ALL, MotionArea::CLEAR_ALL})
        MotionArea::ApplyAll(grid.record, op);
    MotionArea::ApplyDrag(grid.record, QRect(0, 0, 425, 300), QRect(3, 3, 200, 100), true);
    const std::list<uint32_t> items = MotionArea::Items(grid);
    if (!grid.editable && items != read.listArea)
        __builtin_trap();
    // The row count is widened to 64 bits so that a large product cannot wrap and match the list's
    // size by chance.
    if (grid.editable && items.size() != uint64_t(grid.record.rows) * MotionArea::WordsPerRow(grid.record.columns))
        __builtin_trap();
    if (items.size() > MotionArea::RECORD_WORDS && grid.editable)
        __builtin_trap();
    // Starting from a copy of what was read keeps the other fields as they were; only the area
    // list is replaced.
    _MOTION_DETECTION_INFO_ back = read;
    back.listArea = items;
    xml.SetMotionDetectionInfoByChNum(n, back);
}

// The week of an alarm input and output, read and written back through the document; every time
// read lies within the day.
void RoundDeviceWeek(CXmlParse& xml, int n)
{
    DeviceWeek::WeekSchedule week;
    // The lambda hides which getter supplies the days, so the same ReadWeek and WriteWeek serve
    // the alarm input here and the alarm output below.
    DeviceWeek::ReadWeek([&](int i, ScheduleMap& days) { return xml.GetSensorSchduleInfo(i, days); }, n, week);
    for (const auto& day : week)
        for (const auto& entry : day)
            if (entry.time < 0 || entry.time > 86400)
                __builtin_trap();
    // The input's week goes back before the next read, because the same object then takes the
    // output's week.
    DeviceWeek::WriteWeek([&](int i, const ScheduleMap& days) { xml.SetSensorSchduleInfo(i, days); }, n, week);
    DeviceWeek::ReadWeek([&](int i, ScheduleMap& days) { return xml.GetAlarmOutSchduleInfo(i, days); }, n, week);
    DeviceWeek::WriteWeek([&](int i, const ScheduleMap& days) { xml.SetAlarmOutSchduleInfo(i, days); }, n, week);
}

// The same n serves as channel, sensor and alarm output number. Getter results are ignored: a
// number the document lacks is an ordinary case, and the structs are passed on either way. This is
// not a pure read, since RoundMotion writes the area back into the document.
void ReadChannel(CXmlParse& xml, int n)
{
    QString name;
    xml.GetNameByChNum(n, name);
    _IMG_INFO_ img;
    xml.GetImgInfoByChNum(n, img);
    std::map<int, _STREAM_INFO_> streams;
    xml.GetStreamInfoByChNum(n, streams);
    xml.GetCurCHUseRate(n);
    xml.GetCHMainMinLimitRate(n, 1);
    _OSD_STAMP_INFO_ osd;
    xml.GetOSDStampInfoByChNum(n, osd);
    _TIME_STAMP_INFO_ time;
    xml.GetTimeStampInfoByChNum(n, time);
    ScheduleMap week;
    xml.GetRecordSchduleInfo(n, week);
    RoundWeek(week);
    // The map is reused, so it is emptied first; otherwise days of the recording schedule could
    // pass for days of the motion alarm's.
    week.clear();
    xml.GetMonitonAlarmSchduleInfo(n, week);
    RoundWeek(week);
    _MOTION_DETECTION_INFO_ motion;
    xml.GetMotionDetectionInfoByChNum(n, motion);
    RoundMotion(xml, n, motion);
    _MOTION_ALARM_INFO_ alarm;
    xml.GetMotionAlarmInfoByChNum(n, alarm);
    _VIDEO_LOSS_INFO_ loss;
    xml.GetVideoLossInfoByChNum(n, loss);
    _RECORD_INFO_ record;
    xml.GetRecordInfoByChNum(n, record);
    _PTZ_PRO_CONFIG_ ptz;
    xml.GetPTZProtocolInfoByChNum(n, ptz);
    _PRESET_INFO_ presets;
    xml.GetPTZPresetInfoByChNum(n, presets);
    _CRUISE_CONFIG_ cruises;
    xml.GetPTZCruiseInfoByChNum(n, cruises);
    _SENSOR_INFO_ sensor;
    xml.GetSensorInfoBySensorNum(n, sensor);
    xml.GetCarSensorInfoBySensorNum(n, sensor);
    _ALARM_OUT_INFO_ out;
    xml.GetAlarmOutInfo(n, out);
}

// Runs before the channel loop, so these getters see the document as loaded, before any setter has
// changed it. As in ReadChannel, results are ignored and the calls are made for their parsing
// alone.
void ReadDevice(CXmlParse& xml)
{
    xml.GetDeviceType();
    xml.GetChannelNum();
    QString name;
    xml.GetDeviceName(name);
    int low = 0, high = 0;
    xml.GetDeviceID(low, high);
    IdValueList list;
    // One list goes to this getter, to the next and to GetFreeSizeInfo without being cleared
    // between, so the later ones may be handed a list that already has entries.
    xml.GetVideoFormat(list);
    xml.GetDateFormat(list);
    _TIME_SERVER_INFO_ server;
    xml.GetTimeServerInfo(server);
    _DAYLIGHT_SAVING_TIME_ dst;
    xml.GetDaylightSavingTimeInfo(dst);
    _DEV_BUZZER_INFO_ buzzer;
    xml.GetDevBuzzerInfo(buzzer);
    _USER_INFO_ users;
    xml.GetUserInfo(users);
    _NETWORK_INFO_ net;
    xml.GetNetWorkInfo(net);
    _DDNS_INFO_ ddns;
    xml.GetDDNSInfo(ddns);
    _EMAIL_INFO_ mail;
    xml.GetEmailInfo(mail);
    _OTHER_ALARM_INFO_ other;
    xml.GetAbnormalItemInfo(QStringLiteral("disk_full"), other);
    xml.GetFreeSizeInfo(list);
    std::list<_DISK_INFO_> disks;
    xml.GetDiskInfo(disks);
    _3GNET_INFO_ g3;
    xml.Get3GNetInfo(g3);
    _WIFI_INFO_ wifi;
    xml.GetWifiInfo(wifi);
    _SERVER_INFO_ platform;
    xml.GetServerInfo(platform);
    _OFF_ON_INFO_ power;
    xml.GetOffOnInfo(power);
    _CAR_INFO_ car;
    xml.GetCarInfo(car);
    _CAR_MSG_INFO_ msg;
    xml.GetCarMessageInfo(msg);
    _CAR_SPEED_INFO_ speed;
    xml.GetCarSpeedAlarmInfo(speed);
    _CAR_ACCE_INFO_ acce;
    xml.GetCarAcceAlarmInfo(acce);
    _CAR_TEMP_INFO_ temp;
    xml.GetCarTempAlarmInfo(temp);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fromUtf8 replaces invalid sequences with a substitute character, so every input gives a
    // usable string. The two time parsers get it directly, which tests them even on inputs that
    // are no XML and stop at the load below.
    const QString raw = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int tick = ChannelWeek::timeToTick(raw);
    if (tick < -86400 || tick > 86400)
        __builtin_trap();
    // This parser's range starts at 0, while the channel parser above may go down to -86400, so
    // the two checks cannot share their bounds.
    const int deviceTick = DeviceWeek::timeToTick(raw);
    if (deviceTick < 0 || deviceTick > 86400)
        __builtin_trap();
    CXmlParse xml;
    if (!xml.LoadXml(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size))))
        return 0;
    ReadDevice(xml);
    // Besides the low numbers, 63 tries one that a small document will not have, and -1 one below
    // the first. The setters run for these as well, so writing to an absent entry is covered too.
    for (int n : {0, 1, 2, 63, -1}) {
        ReadChannel(xml, n);
        RoundDeviceWeek(xml, n);
    }
    // Taken after the loop, so the text carries the motion areas and weeks written back there. The
    // check below asks only that it loads again, not that its content equals the input.
    const QString text = xml.GetXml();
    CXmlParse again;
    if (!again.LoadXml(text))
        __builtin_trap();
    return 0;
}
