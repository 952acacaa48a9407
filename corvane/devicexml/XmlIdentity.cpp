// Device identity, display and time items.
#include "corvane/devicexml/XmlParse.h"

namespace XML_DEVICE_INFO {

namespace {

void ReadWeekPoint(const CXmlParse& xml, const QDomNode& point, _WEEK_MODE_TIME_& time)
{
    const QDomElement e = point.toElement();
    time.month = e.firstChildElement(QStringLiteral("month")).text().toInt();
    time.week = e.firstChildElement(QStringLiteral("week")).text().toInt();
    time.day = e.firstChildElement(QStringLiteral("day")).text().toInt();
    const QDomElement hour = e.firstChildElement(QStringLiteral("hour"));
    time.hour = xml.GetNodeText(hour);
    time.hourmode = xml.GetAttrValueByAttrName(hour, QStringLiteral("hourmode")) == QLatin1String("yes");
}

} // namespace

int CXmlParse::GetDeviceType() const
{
    const QString type = GetAttrValueByAttrName(GetRootEment(), QStringLiteral("dev_type"));
    if (type == QLatin1String("dvr"))
        return DEVICE_TYPE_DVR;
    if (type == QLatin1String("ipc"))
        return DEVICE_TYPE_IPC;
    return -1;
}

int CXmlParse::GetProductType() const
{
    return ToInt(GetAttrValueByAttrName(GetRootEment(), QStringLiteral("product_type")));
}

int CXmlParse::GetChannelNum() const
{
    return ToInt(GetSingleNodeText(QStringLiteral("device_channel_num")));
}

int CXmlParse::GetSensorNum() const
{
    return ToInt(GetSingleNodeText(QStringLiteral("device_sensor_num")));
}

int CXmlParse::GetAlarmOutNum() const
{
    return ToInt(GetSingleNodeText(QStringLiteral("device_alarmout_num")));
}

int CXmlParse::GetDeviceName(QString& name) const
{
    if (GetRootEment().isNull())
        return 0;
    const QDomElement e = GetDOMElementPtr(QStringLiteral("name"));
    name = GetNodeTextEx(e);
    return ToInt(GetAttrValueByAttrName(e, QStringLiteral("max_len")));
}

void CXmlParse::SetDeviceName(const QString& name)
{
    SetNodeTextEx(GetDOMElementPtr(QStringLiteral("name")), name);
}

QString CXmlParse::GetDeviceID(int& minimum, int& maximum) const
{
    if (GetRootEment().isNull())
        return QString();
    const QDomElement e = GetDOMElementPtr(QStringLiteral("id"));
    minimum = ToInt(GetAttrValueByAttrName(e, QStringLiteral("min")));
    maximum = ToInt(GetAttrValueByAttrName(e, QStringLiteral("max")));
    return GetNodeText(e);
}

void CXmlParse::SetDeviceID(int id)
{
    SetNodeText(GetDOMElementPtr(QStringLiteral("id")), QString::number(id));
}

QString CXmlParse::GetUserNumber(int& minimum, int& maximum) const
{
    if (GetRootEment().isNull())
        return NODE_NOT_EXIST;
    const QDomElement e = GetDOMElementPtr(QStringLiteral("max_client_num"));
    minimum = ToInt(GetAttrValueByAttrName(e, QStringLiteral("min")));
    maximum = ToInt(GetAttrValueByAttrName(e, QStringLiteral("max")));
    return GetNodeText(e);
}

void CXmlParse::SetUserNum(int number)
{
    SetNodeText(GetDOMElementPtr(QStringLiteral("max_client_num")), QString::number(number));
}

QString CXmlParse::GetAuthorization() const
{
    return GetSingleNodeText(QStringLiteral("authorization"));
}

void CXmlParse::SetAuthorization(const QString& value)
{
    SetNodeText(GetDOMElementPtr(QStringLiteral("authorization")), value);
}

QString CXmlParse::GetRecRecycle() const
{
    return GetSingleNodeText(QStringLiteral("rec_recycle"));
}

void CXmlParse::SetRecRecycle(const QString& value)
{
    SetNodeText(GetDOMElementPtr(QStringLiteral("rec_recycle")), value);
}

QString CXmlParse::GetVideoFormat(IdValueList& list) const
{
    const QDomElement e = GetDOMElementPtr(QStringLiteral("video_format"));
    if (e.isNull())
        return NODE_NOT_EXIST;
    return ReadChoice(e, list);
}

void CXmlParse::SetVideoFormat(int id)
{
    // The one choice whose selection is created when the device left it out.
    AddAttribute(GetDOMElementPtr(QStringLiteral("video_format")), QStringLiteral("sel"), QString::number(id));
}

void CXmlParse::RemoveVideoFormat()
{
    QDomElement e = GetDOMElementPtr(QStringLiteral("video_format"));
    if (!e.isNull())
        GetRootEment().removeChild(e);
}

QString CXmlParse::GetResolution(IdValueList& list) const
{
    const QDomElement e = GetDOMElementPtr(QStringLiteral("vga_resolution"));
    if (e.isNull())
        return NODE_NOT_EXIST;
    return ReadChoice(e, list);
}

void CXmlParse::SetResolution(int id)
{
    SetAttrByNode(GetDOMElementPtr(QStringLiteral("vga_resolution")), QStringLiteral("sel"), QString::number(id));
}

int CXmlParse::GetDateFormat(IdValueList& list) const
{
    const QDomElement e = GetDOMElementPtr(QStringLiteral("date_format"));
    if (e.isNull())
        return -1;
    return ToInt(ReadChoice(e, list));
}

void CXmlParse::SetDateFormat(int id)
{
    SetAttrByNode(GetDOMElementPtr(QStringLiteral("date_format")), QStringLiteral("sel"), QString::number(id));
}

int CXmlParse::GetTimeFormat(IdValueList& list) const
{
    const QDomElement e = GetDOMElementPtr(QStringLiteral("hour_format"));
    if (e.isNull())
        return -1;
    return ToInt(ReadChoice(e, list));
}

void CXmlParse::SetTimeFormat(int id)
{
    SetAttrByNode(GetDOMElementPtr(QStringLiteral("hour_format")), QStringLiteral("sel"), QString::number(id));
}

int CXmlParse::GetTimeZone() const
{
    return ToInt(GetSingleNodeText(QStringLiteral("time_zone")));
}

void CXmlParse::SetTimeZone(int zone)
{
    SetNodeText(GetDOMElementPtr(QStringLiteral("time_zone")), QString::number(zone));
}

bool CXmlParse::GetTimeServerInfo(_TIME_SERVER_INFO_& info) const
{
    if (GetRootEment().isNull())
        return false;
    const QDomElement e = GetDOMElementPtr(QStringLiteral("time_server"));
    if (e.isNull())
        return true;
    info.sync = IsYes(GetAttrValueByAttrName(e, QStringLiteral("sync")));
    info.max_len = ToInt(GetAttrValueByAttrName(e, QStringLiteral("max_len")));
    info.server = GetNodeTextEx(e);
    info.char_encode = GetAttrValueByAttrName(e, QStringLiteral("char_encode"));
    return true;
}

void CXmlParse::SetTimeServer(const QString& sync, const QString& server)
{
    const QDomElement e = GetDOMElementPtr(QStringLiteral("time_server"));
    SetNodeTextEx(e, server);
    SetAttrByNode(e, QStringLiteral("sync"), sync);
}

bool CXmlParse::GetDaylightSavingTimeInfo(_DAYLIGHT_SAVING_TIME_& info) const
{
    const QDomElement d = GetDOMElementPtr(QStringLiteral("daylight_saving_time"));
    if (d.isNull())
        return false;
    info.enable = IsOn(ChildText(d, QStringLiteral("enable")));
    const QDomElement week = Child(d, QStringLiteral("weekmode"));
    if (!week.isNull()) {
        info.has_weekmode = true;
        info.weekmode_sel = IsYes(GetAttrValueByAttrName(week, QStringLiteral("sel")));
        int points = 0;
        for (QDomNode n = week.firstChild(); !n.isNull() && points < 2; n = n.nextSibling()) {
            if (!n.isElement())
                continue;
            ReadWeekPoint(*this, n, points == 0 ? info.week_begin : info.week_end);
            ++points;
        }
    }
    const QDomElement day = Child(d, QStringLiteral("daymode"));
    if (!day.isNull()) {
        info.has_daymode = true;
        info.day_begin_time = ChildText(day, QStringLiteral("begin_time"));
        info.day_end_time = ChildText(day, QStringLiteral("end_time"));
    }
    GetChildNodeIDValues(Child(d, QStringLiteral("week_list")), info.week_list);
    const QDomElement offset = Child(d, QStringLiteral("time_offset_minute"));
    info.time_offset_minute = ToInt(GetAttrValueByAttrName(offset, QStringLiteral("sel")));
    GetChildNodeIDValues(offset, info.time_offset_list);
    return true;
}

void CXmlParse::SetDaylightSavingTimeInfo(const _DAYLIGHT_SAVING_TIME_& info)
{
    const QDomElement d = GetDOMElementPtr(QStringLiteral("daylight_saving_time"));
    if (d.isNull())
        return;
    SetChildText(d, QStringLiteral("enable"), OnOff(info.enable));
    const QDomElement week = Child(d, QStringLiteral("weekmode"));
    SetAttrByNode(week, QStringLiteral("sel"), YesNo(info.weekmode_sel));
    const struct {
        const char* name;
        const _WEEK_MODE_TIME_& time;
    } points[] = {{"begin_time", info.week_begin}, {"end_time", info.week_end}};
    for (const auto& p : points) {
        const QDomElement point = Child(week, QLatin1String(p.name));
        SetChildText(point, QStringLiteral("month"), QString::number(p.time.month));
        SetChildText(point, QStringLiteral("week"), QString::number(p.time.week));
        SetChildText(point, QStringLiteral("day"), QString::number(p.time.day));
        SetChildText(point, QStringLiteral("hour"), p.time.hour);
    }
    const QDomElement day = Child(d, QStringLiteral("daymode"));
    SetAttrByNode(day, QStringLiteral("sel"), YesNo(!info.weekmode_sel));
    SetChildText(day, QStringLiteral("begin_time"), info.day_begin_time);
    SetChildText(day, QStringLiteral("end_time"), info.day_end_time);
    SetAttrByNode(Child(d, QStringLiteral("time_offset_minute")), QStringLiteral("sel"),
                  QString::number(info.time_offset_minute));
}

bool CXmlParse::GetDevBuzzerInfo(_DEV_BUZZER_INFO_& info) const
{
    const QDomElement e = GetDOMElementPtr(QStringLiteral("buzzer"));
    if (e.isNull())
        return false;
    info.switch_text = GetAttrValueByAttrName(e, QStringLiteral("switch"));
    const QDomElement hold = Child(e, QStringLiteral("hold_time_list_sec"));
    if (!hold.isNull()) {
        info.hold_time_sel = ToInt(GetAttrValueByAttrName(hold, QStringLiteral("sel")));
        ReadRangeThenChoices(hold, info.hold_time_list);
    }
    return true;
}

void CXmlParse::SetDevBuzzerInfo(const _DEV_BUZZER_INFO_& info)
{
    const QDomElement e = GetDOMElementPtr(QStringLiteral("buzzer"));
    if (e.isNull())
        return;
    SetAttrByNode(e, QStringLiteral("switch"), info.switch_text);
    SetAttrByNode(Child(e, QStringLiteral("hold_time_list_sec")), QStringLiteral("sel"),
                  QString::number(info.hold_time_sel));
}

QString CXmlParse::GetVersionInfo(const QString& name) const
{
    const QDomElement e = Child(GetDOMElementPtr(QStringLiteral("version")), name);
    return e.isNull() ? QString() : e.text();
}

bool CXmlParse::GetVersionInfo(_VERSION_INFO_& info) const
{
    const QDomElement root = GetRootEment();
    if (root.isNull())
        return false;
    QString* fields[] = {&info.sn, &info.hardwarever, &info.mcuver, &info.kernelver, &info.firmwarever, &info.buildate};
    const char* names[] = {"sn", "hardwarever", "mcuver", "kernelver", "firmwarever", "buildate"};
    for (int i = 0; i < 6; ++i)
        *fields[i] = GetAttrValueByAttrName(root, QLatin1String(names[i]));
    return true;
}

} // namespace XML_DEVICE_INFO
