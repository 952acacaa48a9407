// Motion detection, motion alarm, video-loss and record items of a channel.
#include "corvane/devicexml/XmlParse.h"

namespace XML_DEVICE_INFO {

bool CXmlParse::GetMotionDetectionInfoByChNum(int channel, _MOTION_DETECTION_INFO_& info) const
{
    const QDomElement block = ChannelBlock(channel);
    if (block.isNull())
        return false;
    const QDomElement motion = Child(block, QStringLiteral("motion_alarm"));
    const QDomElement sensitivity = Child(motion, QStringLiteral("sensitivity"));
    info.nSensitivityMax = ToInt(GetAttrValueByAttrName(sensitivity, QStringLiteral("max")));
    info.nSensitivityMin = ToInt(GetAttrValueByAttrName(sensitivity, QStringLiteral("min")));
    info.nSensitivity = ToInt(GetNodeText(sensitivity));
    const QDomElement area = Child(motion, QStringLiteral("area_info"));
    if (area.isNull())
        return false;
    info.nWidth = ToInt(GetAttrValueByAttrName(area, QStringLiteral("width")));
    info.nHeight = ToInt(GetAttrValueByAttrName(area, QStringLiteral("height")));
    info.nBitWidth = ToInt(GetAttrValueByAttrName(area, QStringLiteral("bit_width")));
    for (QDomNode n = area.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement())
            info.listArea.push_back(ToUInt32(n.toElement().text()));
    }
    return true;
}

void CXmlParse::SetMotionDetectionInfoByChNum(int channel, const _MOTION_DETECTION_INFO_& info)
{
    const QDomElement motion = Child(ChannelBlock(channel), QStringLiteral("motion_alarm"));
    SetChildText(motion, QStringLiteral("sensitivity"), QString::number(info.nSensitivity));
    QDomElement area = Child(motion, QStringLiteral("area_info"));
    if (area.isNull())
        return;
    RemoveChildren(area);
    for (uint32_t word : info.listArea)
        AddElement(area, QStringLiteral("item"), QString::number(word));
}

bool CXmlParse::GetMotionAlarmInfoByChNum(int channel, _MOTION_ALARM_INFO_& info) const
{
    const QDomElement block = ChannelBlock(channel);
    if (block.isNull())
        return false;
    const QDomElement motion = Child(block, QStringLiteral("motion_alarm"));
    info.bSwitch = IsOn(ChildText(motion, QStringLiteral("switch")));
    info.strBuzzer = ChildText(motion, QStringLiteral("buzzer"));
    info.strAlarmOutMask = ChildText(motion, QStringLiteral("alarmout_mask"));
    info.nRecordMask = ToMask(ChildText(motion, QStringLiteral("record_mask")));
    const QDomElement bigView = Child(motion, QStringLiteral("big_view_mask"));
    info.strBigViewMask = GetNodeText(bigView);
    info.bBigViewSingleSel = IsYes(GetAttrValueByAttrName(bigView, QStringLiteral("singlesel")));
    const QDomElement hold = Child(motion, QStringLiteral("hold_time_list_sec"));
    info.strHoldTimeSel = GetAttrValueByAttrName(hold, QStringLiteral("sel"));
    ReadRangeThenChoices(hold, info.listHoldTime);
    GetSchduleInfo(motion, info.mapSchedule);
    GetEmailTriggerInfo(motion, info.stEmailTrigger);
    GetPTZTriggerInfo(Child(motion, QStringLiteral("ptz_trigger")), info.mapPTZTrigger);
    return true;
}

void CXmlParse::SetMotionAlarmInfoByChNum(int channel, const _MOTION_ALARM_INFO_& info)
{
    if (ChannelBlock(channel).isNull()) {
        bool copied = false;
        PrepareChannelItem(channel, QStringLiteral("motion_alarm"), CopyForNewBlock, copied);
        return;
    }
    const QDomElement motion = Child(ChannelBlock(channel), QStringLiteral("motion_alarm"));
    SetChildText(motion, QStringLiteral("switch"), OnOff(info.bSwitch));
    SetChildText(motion, QStringLiteral("buzzer"), info.strBuzzer);
    SetChildText(motion, QStringLiteral("alarmout_mask"), info.strAlarmOutMask);
    SetChildText(motion, QStringLiteral("record_mask"), QString::number(info.nRecordMask));
    SetChildText(motion, QStringLiteral("big_view_mask"), info.strBigViewMask);
    SetAttrByNode(Child(motion, QStringLiteral("hold_time_list_sec")), QStringLiteral("sel"), info.strHoldTimeSel);
    SetEmailTriggerInfo(motion, info.stEmailTrigger);
    PtzTriggerMap triggers = info.mapPTZTrigger;
    SetPTZTriggerInfo(Child(motion, QStringLiteral("ptz_trigger")), triggers);
}

bool CXmlParse::GetVideoLossInfoByChNum(int channel, _VIDEO_LOSS_INFO_& info) const
{
    const QDomElement block = ChannelBlock(channel);
    if (block.isNull())
        return false;
    const QDomElement loss = Child(block, QStringLiteral("video_loss"));
    info.strSwitch = ChildText(loss, QStringLiteral("switch"));
    info.strBuzzer = ChildText(loss, QStringLiteral("buzzer"));
    info.strAlarmOutMask = ChildText(loss, QStringLiteral("alarmout_mask"));
    const QDomElement bigView = Child(loss, QStringLiteral("big_view_mask"));
    info.strBigViewMask = GetNodeText(bigView);
    info.bBigViewSingleSel = IsYes(GetAttrValueByAttrName(bigView, QStringLiteral("singlesel")));
    info.bEmail = IsYes(GetAttrValueByAttrName(Child(loss, QStringLiteral("email")), QStringLiteral("enable")));
    info.strSms = ChildText(loss, QStringLiteral("sms"));
    GetPTZTriggerInfo(Child(loss, QStringLiteral("ptz_trigger")), info.mapPTZTrigger);
    return true;
}

void CXmlParse::SetVideoLossInfoByChNum(int channel, const _VIDEO_LOSS_INFO_& info)
{
    if (ChannelBlock(channel).isNull()) {
        bool copied = false;
        PrepareChannelItem(channel, QStringLiteral("video_loss"), CopyForNewBlock, copied);
        return;
    }
    const QDomElement loss = Child(ChannelBlock(channel), QStringLiteral("video_loss"));
    SetChildText(loss, QStringLiteral("switch"), info.strSwitch);
    SetChildText(loss, QStringLiteral("buzzer"), info.strBuzzer);
    SetChildText(loss, QStringLiteral("alarmout_mask"), info.strAlarmOutMask);
    SetChildText(loss, QStringLiteral("big_view_mask"), info.strBigViewMask);
    SetAttrByNode(Child(loss, QStringLiteral("email")), QStringLiteral("enable"), YesNo(info.bEmail));
    SetChildText(loss, QStringLiteral("sms"), info.strSms);
    PtzTriggerMap triggers = info.mapPTZTrigger;
    SetPTZTriggerInfo(Child(loss, QStringLiteral("ptz_trigger")), triggers);
}

bool CXmlParse::GetRecordInfoByChNum(int channel, _RECORD_INFO_& info) const
{
    const QDomElement block = ChannelBlock(channel);
    if (block.isNull())
        return false;
    const QDomElement record = Child(block, QStringLiteral("record"));
    info.strSwitch = ChildText(record, QStringLiteral("switch"));
    info.strAudio = ChildText(record, QStringLiteral("audio"));
    const QDomElement pre = Child(record, QStringLiteral("pre_time_list_sec"));
    info.nPreTimeSel = ToInt(GetAttrValueByAttrName(pre, QStringLiteral("sel")));
    ReadRangeThenChoices(pre, info.listPreTime);
    const QDomElement post = Child(record, QStringLiteral("post_time_list_sec"));
    info.strPostTimeSel = GetAttrValueByAttrName(post, QStringLiteral("sel"));
    ReadRangeThenChoices(post, info.listPostTime);
    const QDomElement save = Child(record, QStringLiteral("save_time_list_day"));
    info.strSaveTimeSel = GetAttrValueByAttrName(save, QStringLiteral("sel"));
    ReadRangeThenChoices(save, info.listSaveTime);
    return true;
}

void CXmlParse::SetRecordInfoByChNum(int channel, const _RECORD_INFO_& info)
{
    if (ChannelBlock(channel).isNull()) {
        bool copied = false;
        PrepareChannelItem(channel, QStringLiteral("record"), CopyForNewBlock, copied);
        return;
    }
    const QDomElement record = Child(ChannelBlock(channel), QStringLiteral("record"));
    SetChildText(record, QStringLiteral("switch"), info.strSwitch);
    SetChildText(record, QStringLiteral("audio"), info.strAudio);
    SetAttrByNode(Child(record, QStringLiteral("pre_time_list_sec")), QStringLiteral("sel"),
                  QString::number(info.nPreTimeSel));
    SetAttrByNode(Child(record, QStringLiteral("post_time_list_sec")), QStringLiteral("sel"), info.strPostTimeSel);
    SetAttrByNode(Child(record, QStringLiteral("save_time_list_day")), QStringLiteral("sel"), info.strSaveTimeSel);
}

} // namespace XML_DEVICE_INFO
