// Alarm inputs, alarm outputs, exception alarms and the disk list.
#include "corvane/devicexml/XmlParse.h"

#include <QDomNodeList>

namespace XML_DEVICE_INFO {

namespace {

QDomElement SensorOf(const CXmlParse& xml, int sensor)
{
    return xml.GetChannelNode(sensor, QStringLiteral("sensors"), QStringLiteral("sensor")).toElement();
}

QDomElement OutputOf(const CXmlParse& xml, int output)
{
    return xml.GetChannelNode(output, QStringLiteral("alarmouts"), QStringLiteral("alarmout")).toElement();
}

} // namespace

void CXmlParse::ReadSensorLinkage(const QDomElement& s, _SENSOR_INFO_& info) const
{
    info.type_sel = ToInt(ReadChoice(Child(s, QStringLiteral("type")), info.type_list));
    const QDomElement hold = Child(s, QStringLiteral("hold_time_list_sec"));
    info.hold_time_sel = GetAttrValueByAttrName(hold, QStringLiteral("sel"));
    ReadRangeThenChoices(hold, info.hold_time_list);
    info.alarmout_mask = ChildText(s, QStringLiteral("alarmout_mask"));
    info.record_mask = ToMask(ChildText(s, QStringLiteral("record_mask")));
    const QDomElement bigView = Child(s, QStringLiteral("big_view_mask"));
    info.big_view_single_sel = IsYes(GetAttrValueByAttrName(bigView, QStringLiteral("singlesel")));
    info.big_view_mask = GetNodeText(bigView);
    GetSchduleInfo(s, info.schedule);
    GetEmailTriggerInfo(s, info.email_trigger);
    GetPTZTriggerInfo(Child(s, QStringLiteral("ptz_trigger")), info.ptz_trigger);
}

void CXmlParse::WriteSensorLinkage(const QDomElement& s, const _SENSOR_INFO_& info)
{
    SetAttrByNode(Child(s, QStringLiteral("type")), QStringLiteral("sel"), QString::number(info.type_sel));
    SetAttrByNode(Child(s, QStringLiteral("hold_time_list_sec")), QStringLiteral("sel"), info.hold_time_sel);
    SetChildText(s, QStringLiteral("alarmout_mask"), info.alarmout_mask);
    SetChildText(s, QStringLiteral("record_mask"), QString::number(info.record_mask));
    SetChildText(s, QStringLiteral("big_view_mask"), info.big_view_mask);
    SetEmailTriggerInfo(s, info.email_trigger);
    PtzTriggerMap triggers = info.ptz_trigger;
    SetPTZTriggerInfo(Child(s, QStringLiteral("ptz_trigger")), triggers);
}

bool CXmlParse::GetSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info) const
{
    const QDomElement s = SensorOf(*this, sensor);
    if (s.isNull())
        return false;
    info.index = ToInt(GetAttrValueByAttrName(s, QStringLiteral("index")));
    const QDomElement name = Child(s, QStringLiteral("name"));
    info.name_max_len = ToInt(GetAttrValueByAttrName(name, QStringLiteral("max_len")));
    info.name = GetNodeTextEx(name);
    info.switch_on = IsOn(ChildText(s, QStringLiteral("switch")));
    info.buzzer = ChildText(s, QStringLiteral("buzzer"));
    info.sms = ChildText(s, QStringLiteral("sms"));
    ReadSensorLinkage(s, info);
    return true;
}

void CXmlParse::SetSensorInfoBySensorNum(int sensor, const _SENSOR_INFO_& info)
{
    const QDomElement s = SensorOf(*this, sensor);
    if (s.isNull())
        return;
    SetChildText(s, QStringLiteral("switch"), OnOff(info.switch_on));
    SetChildText(s, QStringLiteral("buzzer"), info.buzzer);
    SetChildText(s, QStringLiteral("sms"), info.sms);
    WriteSensorLinkage(s, info);
}

bool CXmlParse::GetSensorSchduleInfo(int sensor, ScheduleMap& schedule) const
{
    return GetSchduleInfo(SensorOf(*this, sensor), schedule);
}

void CXmlParse::SetSensorSchduleInfo(int sensor, const ScheduleMap& schedule)
{
    SetSchduleInfo(SensorOf(*this, sensor), schedule);
}

bool CXmlParse::GetAlarmOutInfo(int output, _ALARM_OUT_INFO_& info) const
{
    const QDomElement list = GetDOMElementPtr(QStringLiteral("alarmouts"));
    info.char_encode = GetAttrValueByAttrName(list, QStringLiteral("char_encode"));
    info.name_max_len = ToInt(GetAttrValueByAttrName(list, QStringLiteral("name_max_len")));
    info.count = ToInt(GetAttrValueByAttrName(list, QStringLiteral("count")));
    const QDomElement o = OutputOf(*this, output);
    if (o.isNull())
        return false;
    info.name = GetNodeTextEx(Child(o, QStringLiteral("name")));
    const QDomElement hold = Child(o, QStringLiteral("hold_time_list_sec"));
    info.hold_time_sel = ToInt(GetAttrValueByAttrName(hold, QStringLiteral("sel")));
    ReadRangeThenChoices(hold, info.hold_time_list);
    return true;
}

void CXmlParse::SetAlarmOutInfo(int output, const _ALARM_OUT_INFO_& info)
{
    const QDomElement o = OutputOf(*this, output);
    if (o.isNull())
        return;
    SetNodeTextEx(Child(o, QStringLiteral("name")), info.name);
    SetAttrByNode(Child(o, QStringLiteral("hold_time_list_sec")), QStringLiteral("sel"),
                  QString::number(info.hold_time_sel));
}

bool CXmlParse::GetAlarmOutSchduleInfo(int output, ScheduleMap& schedule) const
{
    return GetSchduleInfo(OutputOf(*this, output), schedule);
}

void CXmlParse::SetAlarmOutSchduleInfo(int output, const ScheduleMap& schedule)
{
    SetSchduleInfo(OutputOf(*this, output), schedule);
}

bool CXmlParse::GetAbnormalItemInfo(const QString& name, _OTHER_ALARM_INFO_& info) const
{
    const QDomElement e = GetDOMElementPtr(name);
    if (e.isNull())
        return false;
    info.buzzer = GetAttrValueByAttrName(e, QStringLiteral("buzzer"));
    info.alarmout_mask = GetAttrValueByAttrName(e, QStringLiteral("alarmout_mask"));
    info.email = GetAttrValueByAttrName(e, QStringLiteral("email"));
    return true;
}

void CXmlParse::SetAbnormalItemInfo(const QString& name, const _OTHER_ALARM_INFO_& info)
{
    const QDomElement e = GetDOMElementPtr(name);
    SetAttrByNode(e, QStringLiteral("buzzer"), info.buzzer);
    SetAttrByNode(e, QStringLiteral("alarmout_mask"), info.alarmout_mask);
    SetAttrByNode(e, QStringLiteral("email"), info.email);
}

QString CXmlParse::GetFreeSizeInfo(IdValueList& list) const
{
    const QDomElement e = GetDOMElementPtr(QStringLiteral("disk_alarm_size"));
    if (e.isNull())
        return NODE_NOT_EXIST;
    return ReadChoice(e, list);
}

QString CXmlParse::GetFreeSizeSel() const
{
    return GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("disk_alarm_size")), QStringLiteral("sel"));
}

void CXmlParse::SetFreeSizeSel(int id)
{
    SetAttrByNode(GetDOMElementPtr(QStringLiteral("disk_alarm_size")), QStringLiteral("sel"), QString::number(id));
}

bool CXmlParse::GetDiskInfo(std::list<_DISK_INFO_>& disks) const
{
    const QDomElement root = GetRootEment();
    if (root.isNull())
        return false;
    const QDomNodeList all = root.elementsByTagName(QStringLiteral("disk_info"));
    for (int i = 0; i < all.count(); ++i) {
        const QDomNode d = all.item(i);
        _DISK_INFO_ disk;
        disk.type = GetAttrValueByAttrName(d, QStringLiteral("type"));
        disk.totalspace_m = GetAttrValueByAttrName(d, QStringLiteral("totalspace_m"));
        disk.freespace_m = GetAttrValueByAttrName(d, QStringLiteral("freespace_m"));
        disk.status = GetAttrValueByAttrName(d, QStringLiteral("status"));
        disk.property = GetAttrValueByAttrName(d, QStringLiteral("property"));
        disk.ownedby = GetAttrValueByAttrName(d, QStringLiteral("ownedby"));
        disks.push_back(disk);
    }
    return true;
}

} // namespace XML_DEVICE_INFO
