// On-screen display items: the channel-name stamp and the time stamp.
#include "corvane/devicexml/XmlParse.h"

namespace XML_DEVICE_INFO {

// Shared by the name stamp and the time stamp. There is no null check: a missing position or limit
// becomes 0.
void CXmlParse::ReadStamp(const QDomElement& stamp, _OSD_STAMP_INFO_& info) const
{
    info.show = IsOn(GetAttrValueByAttrName(stamp, QStringLiteral("show")));
    const QDomElement x = Child(stamp, QStringLiteral("x_pos"));
    const QDomElement y = Child(stamp, QStringLiteral("y_pos"));
    info.x = ToInt(GetNodeText(x));
    info.y = ToInt(GetNodeText(y));
    info.xMax = ToInt(GetAttrValueByAttrName(x, QStringLiteral("max")));
    info.xMin = ToInt(GetAttrValueByAttrName(x, QStringLiteral("min")));
    info.yMax = ToInt(GetAttrValueByAttrName(y, QStringLiteral("max")));
    info.yMin = ToInt(GetAttrValueByAttrName(y, QStringLiteral("min")));
}

// Writes the position as given, without comparing it with the limits. Missing nodes are ignored.
void CXmlParse::WriteStamp(const QDomElement& stamp, const _OSD_STAMP_INFO_& info)
{
    SetAttrByNode(stamp, QStringLiteral("show"), OnOff(info.show));
    SetChildText(stamp, QStringLiteral("x_pos"), QString::number(info.x));
    SetChildText(stamp, QStringLiteral("y_pos"), QString::number(info.y));
}

// False means that the channel has no block. A block without a name_stamp still gives true and
// leaves info unchanged, whereas GetTimeStampInfoByChNum returns false for a missing stamp.
bool CXmlParse::GetOSDStampInfoByChNum(int channel, _OSD_STAMP_INFO_& info) const
{
    const QDomElement block = ChannelBlock(channel);
    if (block.isNull())
        return false;
    const QDomElement stamp = Child(block, QStringLiteral("name_stamp"));
    if (!stamp.isNull())
        ReadStamp(stamp, info);
    return true;
}

// On a channel without a name stamp, the first call copies the template's stamp and leaves info
// unused; a later call finds the stamp and writes info into it.
void CXmlParse::SetOSDStampInfoByChNum(int channel, const _OSD_STAMP_INFO_& info)
{
    bool copied = false;
    const QDomElement block = PrepareChannelItem(channel, QStringLiteral("name_stamp"), CopyWhenMissing, copied);
    // A copied stamp carries the template's values.
    if (copied)
        return;
    WriteStamp(Child(block, QStringLiteral("name_stamp")), info);
}

bool CXmlParse::GetTimeStampInfoByChNum(int channel, _TIME_STAMP_INFO_& info) const
{
    const QDomElement stamp = Child(ChannelBlock(channel), QStringLiteral("time_stamp"));
    if (stamp.isNull())
        return false;
    ReadStamp(stamp, info);
    info.sel = GetAttrValueByAttrName(stamp, QStringLiteral("sel"));
    GetChildNodeIDValues(stamp, info.choices);
    return true;
}

// Unlike the name stamp, a freshly copied time stamp is overwritten with info at once. If the
// template has none to copy, stamp is null and both writes do nothing.
void CXmlParse::SetTimeStampInfoByChNum(int channel, const _TIME_STAMP_INFO_& info)
{
    bool copied = false;
    const QDomElement block = PrepareChannelItem(channel, QStringLiteral("time_stamp"), CopyWhenMissing, copied);
    const QDomElement stamp = Child(block, QStringLiteral("time_stamp"));
    WriteStamp(stamp, info);
    SetAttrByNode(stamp, QStringLiteral("sel"), info.sel);
}

} // namespace XML_DEVICE_INFO
