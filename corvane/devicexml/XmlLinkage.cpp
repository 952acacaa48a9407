// Weekly schedules and the alarm linkage blocks shared by the alarm items.
#include "corvane/devicexml/XmlParse.h"

namespace XML_DEVICE_INFO {

namespace {

QDomElement WeekOf(const QDomNode& owner)
{
    if (owner.isNull())
        return QDomElement();
    return owner.firstChildElement(QStringLiteral("schedule")).firstChildElement(QStringLiteral("week"));
}

} // namespace

void CXmlParse::RemoveChildren(QDomNode node)
{
    while (!node.firstChild().isNull())
        node.removeChild(node.firstChild());
}

bool CXmlParse::GetSchduleInfo(const QDomNode& owner, ScheduleMap& schedule) const
{
    const QDomElement week = WeekOf(owner);
    if (week.isNull())
        return false;
    for (QDomNode day = week.firstChild(); !day.isNull(); day = day.nextSibling()) {
        if (!day.isElement())
            continue;
        std::list<_TIME_SECTION_INFO_> spans;
        for (QDomNode item = day.firstChild(); !item.isNull(); item = item.nextSibling()) {
            if (!item.isElement())
                continue;
            _TIME_SECTION_INFO_ span;
            span.strStartTime = GetAttrValueByAttrName(item, QStringLiteral("start_time"));
            span.strEndTime = GetAttrValueByAttrName(item, QStringLiteral("end_time"));
            spans.push_back(span);
        }
        schedule.insert({day.nodeName(), spans});
    }
    return true;
}

void CXmlParse::SetSchduleInfo(const QDomNode& owner, const ScheduleMap& schedule)
{
    QDomElement week = WeekOf(owner);
    if (week.isNull())
        return;
    RemoveChildren(week);
    for (const QString& key : WeekVec) {
        const auto it = schedule.find(key);
        if (it == schedule.end())
            continue;
        QDomElement day = AddElement(week, key, QString());
        for (const _TIME_SECTION_INFO_& span : it->second) {
            QDomElement item = AddElement(day, QStringLiteral("item"), QString());
            item.setAttribute(QStringLiteral("start_time"), span.strStartTime);
            item.setAttribute(QStringLiteral("end_time"), span.strEndTime);
        }
    }
}

bool CXmlParse::GetRecordSchduleInfo(int channel, ScheduleMap& schedule) const
{
    return GetSchduleInfo(Child(ChannelBlock(channel), QStringLiteral("record")), schedule);
}

void CXmlParse::SetRecordSchduleInfo(int channel, const ScheduleMap& schedule)
{
    SetSchduleInfo(Child(ChannelBlock(channel), QStringLiteral("record")), schedule);
}

bool CXmlParse::GetMonitonAlarmSchduleInfo(int channel, ScheduleMap& schedule) const
{
    return GetSchduleInfo(Child(ChannelBlock(channel), QStringLiteral("motion_alarm")), schedule);
}

void CXmlParse::SetMonitonAlarmSchduleInfo(int channel, const ScheduleMap& schedule)
{
    SetSchduleInfo(Child(ChannelBlock(channel), QStringLiteral("motion_alarm")), schedule);
}

bool CXmlParse::GetEmailTriggerInfo(const QDomNode& owner, _EMAIL_TRIGGER_INFO_& info) const
{
    const QDomElement email = Child(owner, QStringLiteral("email"));
    if (email.isNull())
        return false;
    info.bEnable = IsYes(GetAttrValueByAttrName(email, QStringLiteral("enable")));
    if (!email.hasChildNodes()) {
        info.bAppendInfo = false;
        return true;
    }
    info.bAppendInfo = true;
    const QDomElement title = Child(email, QStringLiteral("title"));
    info.nTitleMaxLen = ToInt(GetAttrValueByAttrName(title, QStringLiteral("max_len")));
    info.strTitle = GetNodeTextEx(title);
    const QDomElement context = Child(email, QStringLiteral("context"));
    info.nContextMaxLen = ToInt(GetAttrValueByAttrName(context, QStringLiteral("max_len")));
    info.strContext = GetNodeTextEx(context);
    info.bAttachment = IsYes(ChildText(email, QStringLiteral("attachment")));
    const QDomElement chosen = Child(email, QStringLiteral("email_list"));
    for (QDomNode n = chosen.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement())
            info.listEmailID.push_back(ToInt(GetAttrValueByAttrName(n, QStringLiteral("id"))));
    }
    const QDomElement receivers = Child(GetDOMElementPtr(QStringLiteral("email_info")), QStringLiteral("receivers"));
    for (QDomNode n = receivers.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        _RECEIVER_INFO_ r;
        r.id = ToInt(GetAttrValueByAttrName(n, QStringLiteral("id")));
        r.email_addr = ChildText(n, QStringLiteral("email_addr"));
        info.listReceiver.push_back(r);
    }
    return true;
}

void CXmlParse::SetEmailTriggerInfo(const QDomNode& owner, const _EMAIL_TRIGGER_INFO_& info)
{
    const QDomElement email = Child(owner, QStringLiteral("email"));
    if (email.isNull())
        return;
    SetAttrByNode(email, QStringLiteral("enable"), YesNo(info.bEnable));
    SetChildText(email, QStringLiteral("attachment"), YesNo(info.bAttachment));
    SetNodeTextEx(Child(email, QStringLiteral("title")), info.strTitle);
    SetNodeTextEx(Child(email, QStringLiteral("context")), info.strContext);
    QDomElement chosen = Child(email, QStringLiteral("email_list"));
    if (chosen.isNull())
        return;
    RemoveChildren(chosen);
    for (int id : info.listEmailID)
        AddElement(chosen, QStringLiteral("item"), QString()).setAttribute(QStringLiteral("id"), QString::number(id));
}

bool CXmlParse::GetPTZTriggerInfo(const QDomNode& node, PtzTriggerMap& triggers) const
{
    if (node.isNull())
        return false;
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        _PTZ_TRIGGER_INFO_ entry;
        entry.nIndex = ToInt(GetAttrValueByAttrName(n, QStringLiteral("index")));
        entry.nSel = ToInt(GetAttrValueByAttrName(n, QStringLiteral("sel")));
        entry.nNumber = ToInt(GetAttrValueByAttrName(n, QStringLiteral("number")));
        entry.bEnable = IsYes(GetAttrValueByAttrName(n, QStringLiteral("enable")));
        for (QDomNode t = n.firstChild(); !t.isNull(); t = t.nextSibling()) {
            if (!t.isElement())
                continue;
            _PTZ_TRIGGER_TYPE_ type;
            type.nID = ToInt(GetAttrValueByAttrName(t, QStringLiteral("id")));
            type.nCount = ToInt(GetAttrValueByAttrName(t, QStringLiteral("count")));
            type.strName = t.toElement().text();
            entry.mapType.insert({type.nID, type});
        }
        triggers.insert({entry.nIndex, entry});
    }
    return true;
}

void CXmlParse::SetPTZTriggerInfo(const QDomNode& node, PtzTriggerMap& triggers)
{
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        // A channel the map lacks gets the default entry: no action.
        const _PTZ_TRIGGER_INFO_& entry = triggers[ToInt(GetAttrValueByAttrName(n, QStringLiteral("index")))];
        SetAttrByNode(n.toElement(), QStringLiteral("sel"), QString::number(entry.nSel));
        SetAttrByNode(n.toElement(), QStringLiteral("number"), QString::number(entry.nNumber));
    }
}

} // namespace XML_DEVICE_INFO
