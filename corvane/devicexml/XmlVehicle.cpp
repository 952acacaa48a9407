// Vehicle information, vehicle sensors, the message item and the speed, acceleration and
// temperature alarms of a mobile recorder.
#include "corvane/devicexml/XmlParse.h"

namespace XML_DEVICE_INFO {

namespace {

const char* const kCarTexts[5] = {"driver", "car_number", "company", "property1", "property2"};

QDomElement CarSensorOf(const CXmlParse& xml, int sensor)
{
    return xml.GetChannelNode(sensor, QStringLiteral("car_sensors"), QStringLiteral("car_sensor")).toElement();
}

} // namespace

bool CXmlParse::GetCarInfo(_CAR_INFO_& info) const
{
    const QDomElement car = GetDOMElementPtr(QStringLiteral("car_info"));
    if (car.isNull())
        return false;
    struct Field {
        int* limit;
        QString* text;
    } fields[5] = {{&info.driver_max_len, &info.driver},
                   {&info.car_number_max_len, &info.car_number},
                   {&info.company_max_len, &info.company},
                   {&info.property1_max_len, &info.property1},
                   {&info.property2_max_len, &info.property2}};
    for (int i = 0; i < 5; ++i) {
        const QDomElement e = Child(car, QLatin1String(kCarTexts[i]));
        *fields[i].limit = ToInt(GetAttrValueByAttrName(e, QStringLiteral("max_len")));
        *fields[i].text = GetNodeTextEx(e);
    }
    return true;
}

void CXmlParse::SetCarInfo(const _CAR_INFO_& info)
{
    const QDomElement car = GetDOMElementPtr(QStringLiteral("car_info"));
    if (car.isNull())
        return;
    const QString* texts[5] = {&info.driver, &info.car_number, &info.company, &info.property1, &info.property2};
    for (int i = 0; i < 5; ++i)
        SetNodeTextEx(Child(car, QLatin1String(kCarTexts[i])), *texts[i]);
}

int CXmlParse::GetCarSensorNum() const
{
    return ToInt(GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("car_sensors")), QStringLiteral("count")));
}

bool CXmlParse::GetCarSensorInfoBySensorNum(int sensor, _SENSOR_INFO_& info) const
{
    const QDomElement s = CarSensorOf(*this, sensor);
    if (s.isNull())
        return false;
    info.name_max_len =
        ToInt(GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("car_sensors")), QStringLiteral("name_max_len")));
    info.index = ToInt(GetAttrValueByAttrName(s, QStringLiteral("index")));
    const QDomElement name = Child(s, QStringLiteral("name"));
    info.name = GetNodeTextEx(name);
    info.name_readonly = IsYes(GetAttrValueByAttrName(name, QStringLiteral("readonly")));
    info.switch_on = IsOn(ChildText(s, QStringLiteral("switch")));
    info.buzzer = ChildText(s, QStringLiteral("buzzer"));
    info.sms_on = IsYes(ChildText(s, QStringLiteral("sms")));
    ReadSensorLinkage(s, info);
    return true;
}

void CXmlParse::SetCarSensorInfoBySensorNum(int sensor, const _SENSOR_INFO_& info)
{
    const QDomElement s = CarSensorOf(*this, sensor);
    if (s.isNull())
        return;
    SetChildText(s, QStringLiteral("switch"), OnOff(info.switch_on));
    SetNodeTextEx(Child(s, QStringLiteral("name")), info.name);
    SetChildText(s, QStringLiteral("buzzer"), info.buzzer);
    SetChildText(s, QStringLiteral("sms"), YesNo(info.sms_on));
    WriteSensorLinkage(s, info);
}

bool CXmlParse::GetCarSensorSchduleInfo(int sensor, ScheduleMap& schedule) const
{
    return GetSchduleInfo(CarSensorOf(*this, sensor), schedule);
}

void CXmlParse::SetCarSensorSchduleInfo(int sensor, const ScheduleMap& schedule)
{
    SetSchduleInfo(CarSensorOf(*this, sensor), schedule);
}

bool CXmlParse::GetCarMessageInfo(_CAR_MSG_INFO_& info) const
{
    const QDomElement msg = GetDOMElementPtr(QStringLiteral("message_info"));
    if (msg.isNull())
        return false;
    const QDomElement code = Child(msg, QStringLiteral("country_code"));
    info.country_code_max_len = ToInt(GetAttrValueByAttrName(code, QStringLiteral("max_len")));
    info.country_code = ToWrappedUInt32(GetNodeText(code));
    info.show_msg = IsYes(ChildText(msg, QStringLiteral("show_msg")));
    info.type_sel = ToInt(ReadChoice(Child(msg, QStringLiteral("type")), info.type_list));
    const QDomElement receivers = Child(msg, QStringLiteral("receiver_list"));
    if (receivers.isNull())
        return false;
    info.receiver_max_num = ToInt(GetAttrValueByAttrName(receivers, QStringLiteral("max_num")));
    for (QDomNode n = receivers.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        _CAR_MSG_CODE_INFO_ r;
        r.id = ToInt(GetAttrValueByAttrName(n, QStringLiteral("id")));
        r.enable = IsYes(GetAttrValueByAttrName(n, QStringLiteral("enable")));
        r.value = GetAttrValueByAttrName(n, QStringLiteral("tel_num"));
        info.receiver_list.push_back(r);
    }
    const QDomElement names = Child(msg, QStringLiteral("name_list"));
    if (names.isNull())
        return false;
    info.name_max_num = ToInt(GetAttrValueByAttrName(names, QStringLiteral("max_num")));
    for (QDomNode n = names.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        _CAR_MSG_CODE_INFO_ e;
        e.id = ToInt(GetAttrValueByAttrName(n, QStringLiteral("id")));
        e.enable = IsYes(GetAttrValueByAttrName(n, QStringLiteral("enable")));
        e.value = GetAttrValueByAttrName(n, QStringLiteral("begin"));
        e.value_end = GetAttrValueByAttrName(n, QStringLiteral("end"));
        info.name_list.push_back(e);
    }
    return true;
}

void CXmlParse::SetCarMessageInfo(const _CAR_MSG_INFO_& info)
{
    const QDomElement msg = GetDOMElementPtr(QStringLiteral("message_info"));
    if (msg.isNull())
        return;
    SetChildText(msg, QStringLiteral("country_code"), QString::number(info.country_code));
    SetChildText(msg, QStringLiteral("show_msg"), YesNo(info.show_msg));
    SetAttrByNode(Child(msg, QStringLiteral("type")), QStringLiteral("sel"), QString::number(info.type_sel));
    // A value that was missing in the reply is left out of the rebuilt entry.
    auto setValue = [](QDomElement& item, const char* name, const QString& value) {
        if (value != NODE_NOT_EXIST)
            item.setAttribute(QLatin1String(name), value);
    };
    QDomElement receivers = Child(msg, QStringLiteral("receiver_list"));
    if (!receivers.isNull()) {
        RemoveChildren(receivers);
        for (const _CAR_MSG_CODE_INFO_& r : info.receiver_list) {
            QDomElement item = AddElement(receivers, QStringLiteral("item"), QString());
            item.setAttribute(QStringLiteral("enable"), YesNo(r.enable));
            setValue(item, "tel_num", r.value);
        }
    }
    QDomElement names = Child(msg, QStringLiteral("name_list"));
    if (!names.isNull()) {
        RemoveChildren(names);
        for (const _CAR_MSG_CODE_INFO_& e : info.name_list) {
            QDomElement item = AddElement(names, QStringLiteral("item"), QString());
            item.setAttribute(QStringLiteral("enable"), YesNo(e.enable));
            setValue(item, "begin", e.value);
            setValue(item, "end", e.value_end);
        }
    }
}

bool CXmlParse::GetCarSpeedAlarmInfo(_CAR_SPEED_INFO_& info) const
{
    const QDomElement speed = GetDOMElementPtr(QStringLiteral("speed_alarm"));
    if (speed.isNull())
        return false;
    info.source_sel = ToInt(ReadChoice(Child(speed, QStringLiteral("source")), info.source_list));
    info.unit_sel = ToInt(ReadChoice(Child(speed, QStringLiteral("unit")), info.unit_list));
    // Each alarm keeps its own key, so that the writer puts it back into the same element.
    const struct {
        int key;
        const char* name;
        const char* value;
    } alarms[] = {{0, "highspeed_alarm", "speed"}, {1, "lowspeed_alarm", "overtime_minute"}};
    for (const auto& a : alarms) {
        const QDomElement e = Child(speed, QLatin1String(a.name));
        if (e.isNull())
            continue;
        _CAR_SPEED_TYPE_ITEM_ item;
        item.alarm_name = e.tagName();
        item.switch_on = IsOn(ChildText(e, QStringLiteral("switch")));
        item.buzzer_on = IsOn(ChildText(e, QStringLiteral("buzzer")));
        item.alarmout_mask = ChildText(e, QStringLiteral("alarmout_mask"));
        item.record_mask = ToMask(ChildText(e, QStringLiteral("record_mask")));
        const QDomElement bigView = Child(e, QStringLiteral("big_view_mask"));
        item.big_view_mask = GetNodeText(bigView);
        item.big_view_single_sel = IsYes(GetAttrValueByAttrName(bigView, QStringLiteral("singlesel")));
        const QDomElement hold = Child(e, QStringLiteral("hold_time_sec"));
        item.hold_time_sel = ToInt(GetAttrValueByAttrName(hold, QStringLiteral("sel")));
        InitialTimeListByMinMax(GetAttrValueByAttrName(e, QStringLiteral("min")),
                                GetAttrValueByAttrName(e, QStringLiteral("max")), item.hold_time_list);
        GetChildNodeIDValues(hold, item.hold_time_list);
        item.email_on = IsYes(ChildText(e, QStringLiteral("email")));
        const QDomElement value = Child(e, QLatin1String(a.value));
        item.value_min = ToInt(GetAttrValueByAttrName(value, QStringLiteral("min")));
        item.value_max = ToInt(GetAttrValueByAttrName(value, QStringLiteral("max")));
        item.value = ToWrappedUInt32(GetNodeText(value));
        item.sms_on = IsYes(ChildText(e, QStringLiteral("sms")));
        GetPTZTriggerInfo(Child(e, QStringLiteral("ptz_trigger")), item.ptz_trigger);
        info.alarm_items.insert({a.key, item});
    }
    return true;
}

void CXmlParse::SetCarSpeedAlarmInfo(const _CAR_SPEED_INFO_& info)
{
    const QDomElement speed = GetDOMElementPtr(QStringLiteral("speed_alarm"));
    if (speed.isNull())
        return;
    SetAttrByNode(Child(speed, QStringLiteral("source")), QStringLiteral("sel"), QString::number(info.source_sel));
    SetAttrByNode(Child(speed, QStringLiteral("unit")), QStringLiteral("sel"), QString::number(info.unit_sel));
    const struct {
        int key;
        const char* name;
        const char* value;
    } alarms[] = {{0, "highspeed_alarm", "speed"}, {1, "lowspeed_alarm", "overtime_minute"}};
    for (const auto& a : alarms) {
        const QDomElement e = Child(speed, QLatin1String(a.name));
        const auto it = info.alarm_items.find(a.key);
        // An alarm the record does not hold is left as the device sent it.
        if (e.isNull() || it == info.alarm_items.end())
            continue;
        _CAR_SPEED_TYPE_ITEM_ item = it->second;
        SetChildText(e, QStringLiteral("switch"), OnOff(item.switch_on));
        SetChildText(e, QLatin1String(a.value), QString::number(item.value));
        SetChildText(e, QStringLiteral("buzzer"), OnOff(item.buzzer_on));
        SetAttrByNode(Child(e, QStringLiteral("hold_time_sec")), QStringLiteral("sel"), QString::number(item.hold_time_sel));
        SetChildText(e, QStringLiteral("alarmout_mask"), item.alarmout_mask);
        SetChildText(e, QStringLiteral("record_mask"), QString::number(item.record_mask));
        SetChildText(e, QStringLiteral("big_view_mask"), item.big_view_mask);
        SetChildText(e, QStringLiteral("email"), YesNo(item.email_on));
        SetChildText(e, QStringLiteral("sms"), YesNo(item.sms_on));
        SetPTZTriggerInfo(Child(e, QStringLiteral("ptz_trigger")), item.ptz_trigger);
    }
}

bool CXmlParse::GetCarAcceAlarmInfo(_CAR_ACCE_INFO_& info) const
{
    const QDomElement acce = GetDOMElementPtr(QStringLiteral("acce_alarm"));
    if (acce.isNull())
        return false;
    info.vertical_direction_sel =
        ToInt(ReadChoice(Child(acce, QStringLiteral("vertical_direction")), info.vertical_direction_list));
    const char* const names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        const QDomElement e = Child(acce, QLatin1String(names[i]));
        if (e.isNull())
            continue;
        _CAR_ACCE_AXIS_ITEM_& axis = info.axes[i];
        axis.axis_index = i;
        axis.axis_name = QLatin1String(names[i]);
        axis.switch_on = IsOn(ChildText(e, QStringLiteral("switch")));
        axis.hold_time_sel = ToInt(ReadChoice(Child(e, QStringLiteral("hold_time_sec")), axis.hold_time_list));
        axis.detect_level_sel = ToInt(ReadChoice(Child(e, QStringLiteral("detect_level")), axis.detect_level_list));
        axis.buzzer_on = IsOn(ChildText(e, QStringLiteral("buzzer")));
        axis.alarmout_mask = ChildText(e, QStringLiteral("alarmout_mask"));
        axis.record_mask = ToMask(ChildText(e, QStringLiteral("record_mask")));
        const QDomElement bigView = Child(e, QStringLiteral("big_view_mask"));
        axis.big_view_mask = GetNodeText(bigView);
        axis.big_view_single_sel = IsYes(GetAttrValueByAttrName(bigView, QStringLiteral("singlesel")));
        axis.email_on = IsYes(ChildText(e, QStringLiteral("email")));
        axis.sms_on = IsYes(ChildText(e, QStringLiteral("sms")));
        GetPTZTriggerInfo(Child(e, QStringLiteral("ptz_trigger")), axis.ptz_trigger);
    }
    return true;
}

void CXmlParse::SetCarAcceAlarmInfo(_CAR_ACCE_INFO_& info)
{
    const QDomElement acce = GetDOMElementPtr(QStringLiteral("acce_alarm"));
    if (acce.isNull())
        return;
    SetAttrByNode(Child(acce, QStringLiteral("vertical_direction")), QStringLiteral("sel"),
                  QString::number(info.vertical_direction_sel));
    const char* const names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        const QDomElement e = Child(acce, QLatin1String(names[i]));
        if (e.isNull())
            continue;
        _CAR_ACCE_AXIS_ITEM_& axis = info.axes[i];
        SetChildText(e, QStringLiteral("switch"), OnOff(axis.switch_on));
        SetAttrByNode(Child(e, QStringLiteral("hold_time_sec")), QStringLiteral("sel"), QString::number(axis.hold_time_sel));
        SetAttrByNode(Child(e, QStringLiteral("detect_level")), QStringLiteral("sel"),
                      QString::number(axis.detect_level_sel));
        SetChildText(e, QStringLiteral("buzzer"), OnOff(axis.buzzer_on));
        SetChildText(e, QStringLiteral("alarmout_mask"), axis.alarmout_mask);
        SetChildText(e, QStringLiteral("record_mask"), QString::number(axis.record_mask));
        SetChildText(e, QStringLiteral("big_view_mask"), axis.big_view_mask);
        SetChildText(e, QStringLiteral("email"), YesNo(axis.email_on));
        SetChildText(e, QStringLiteral("sms"), YesNo(axis.sms_on));
        SetPTZTriggerInfo(Child(e, QStringLiteral("ptz_trigger")), axis.ptz_trigger);
    }
}

bool CXmlParse::GetCarTempAlarmInfo(_CAR_TEMP_INFO_& info) const
{
    const QDomElement temp = GetDOMElementPtr(QStringLiteral("temperature_alarm"));
    if (temp.isNull())
        return false;
    info.unit_list.clear();
    info.alarm_items[0].hold_time_list.clear();
    info.alarm_items[1].hold_time_list.clear();
    const QDomElement unit = Child(temp, QStringLiteral("unit"));
    info.unit_sel = ToInt(GetAttrValueByAttrName(unit, QStringLiteral("sel")));
    for (QDomNode n = unit.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        _TEMP_UNIT_INFO_ u;
        u.id = ToInt(GetAttrValueByAttrName(n, QStringLiteral("id")));
        u.text = n.toElement().text();
        u.l_min = ToInt(GetAttrValueByAttrName(n, QStringLiteral("l_min")));
        u.l_max = ToInt(GetAttrValueByAttrName(n, QStringLiteral("l_max")));
        u.h_min = ToInt(GetAttrValueByAttrName(n, QStringLiteral("h_min")));
        u.h_max = ToInt(GetAttrValueByAttrName(n, QStringLiteral("h_max")));
        info.unit_list.push_back(u);
    }
    const char* const names[2] = {"hightemp_alarm", "lowtemp_alarm"};
    for (int i = 0; i < 2; ++i) {
        const QDomElement e = Child(temp, QLatin1String(names[i]));
        if (e.isNull())
            continue;
        _CAR_TEMP_TYPE_ITEM_& alarm = info.alarm_items[i];
        alarm.switch_on = IsOn(ChildText(e, QStringLiteral("switch")));
        alarm.temperature = ChildText(e, QStringLiteral("temperature"));
        alarm.buzzer_on = IsOn(ChildText(e, QStringLiteral("buzzer")));
        alarm.email_on = IsYes(ChildText(e, QStringLiteral("email")));
        alarm.sms_on = IsYes(ChildText(e, QStringLiteral("sms")));
        alarm.alarmout_mask = ChildText(e, QStringLiteral("alarmout_mask"));
        const QDomElement hold = Child(e, QStringLiteral("hold_time_sec"));
        alarm.hold_time_sel = ToInt(GetAttrValueByAttrName(hold, QStringLiteral("sel")));
        InitialTimeListByMinMax(GetAttrValueByAttrName(e, QStringLiteral("min")),
                                GetAttrValueByAttrName(e, QStringLiteral("max")), alarm.hold_time_list);
        GetChildNodeIDValues(hold, alarm.hold_time_list);
    }
    return true;
}

void CXmlParse::SetCarTempAlarmInfo(const _CAR_TEMP_INFO_& info)
{
    const QDomElement temp = GetDOMElementPtr(QStringLiteral("temperature_alarm"));
    if (temp.isNull())
        return;
    SetAttrByNode(Child(temp, QStringLiteral("unit")), QStringLiteral("sel"), QString::number(info.unit_sel));
    const char* const names[2] = {"hightemp_alarm", "lowtemp_alarm"};
    for (int i = 0; i < 2; ++i) {
        const QDomElement e = Child(temp, QLatin1String(names[i]));
        if (e.isNull())
            continue;
        const _CAR_TEMP_TYPE_ITEM_& alarm = info.alarm_items[i];
        SetChildText(e, QStringLiteral("switch"), OnOff(alarm.switch_on));
        SetChildText(e, QStringLiteral("buzzer"), OnOff(alarm.buzzer_on));
        SetChildText(e, QStringLiteral("email"), YesNo(alarm.email_on));
        SetChildText(e, QStringLiteral("sms"), YesNo(alarm.sms_on));
        SetChildText(e, QStringLiteral("temperature"), alarm.temperature);
        SetChildText(e, QStringLiteral("alarmout_mask"), alarm.alarmout_mask);
        SetAttrByNode(Child(e, QStringLiteral("hold_time_sec")), QStringLiteral("sel"), QString::number(alarm.hold_time_sel));
    }
}

} // namespace XML_DEVICE_INFO
