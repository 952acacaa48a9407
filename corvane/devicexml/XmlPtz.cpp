// PTZ items of a channel: protocol, presets and cruises.
#include "corvane/devicexml/XmlParse.h"

namespace XML_DEVICE_INFO {

bool CXmlParse::GetPTZProtocolInfoByChNum(int channel, _PTZ_PRO_CONFIG_& info) const
{
    const QDomElement block = ChannelBlock(channel);
    if (block.isNull())
        return false;
    const QDomElement ptz = Child(block, QStringLiteral("ptz"));
    info.strSwitch = ChildText(ptz, QStringLiteral("switch"));
    const QDomElement address = Child(ptz, QStringLiteral("address"));
    info.nAddressMin = ToInt(GetAttrValueByAttrName(address, QStringLiteral("min")));
    info.nAddressMax = ToInt(GetAttrValueByAttrName(address, QStringLiteral("max")));
    info.nAddress = ToInt(GetNodeText(address));
    info.nProtocolSel = ToInt(ReadChoice(Child(ptz, QStringLiteral("protocol")), info.listProtocol));
    info.nBaudrateSel = ToInt(ReadChoice(Child(ptz, QStringLiteral("baudrate")), info.listBaudrate));
    return true;
}

void CXmlParse::SetPTZProtocolInfoByChNum(int channel, const _PTZ_PRO_CONFIG_& info)
{
    const QDomElement ptz = Child(ChannelBlock(channel), QStringLiteral("ptz"));
    SetChildText(ptz, QStringLiteral("switch"), info.strSwitch);
    SetChildText(ptz, QStringLiteral("address"), QString::number(static_cast<uint32_t>(info.nAddress)));
    SetAttrByNode(Child(ptz, QStringLiteral("protocol")), QStringLiteral("sel"), QString::number(info.nProtocolSel));
    SetAttrByNode(Child(ptz, QStringLiteral("baudrate")), QStringLiteral("sel"), QString::number(info.nBaudrateSel));
}

bool CXmlParse::GetPTZPresetInfoByChNum(int channel, _PRESET_INFO_& info) const
{
    const QDomElement presets = Child(Child(ChannelBlock(channel), QStringLiteral("ptz")), QStringLiteral("presets"));
    if (presets.isNull())
        return false;
    info.strCharEncode = GetAttrValueByAttrName(presets, QStringLiteral("char_encode"));
    info.nNameMaxLen = ToInt(GetAttrValueByAttrName(presets, QStringLiteral("name_max_len")));
    info.nMaxCount = ToInt(GetAttrValueByAttrName(presets, QStringLiteral("max_count")));
    info.bFixedCount = IsYes(GetAttrValueByAttrName(presets, QStringLiteral("fixed_count")));
    info.bNameReadOnly = IsYes(GetAttrValueByAttrName(presets, QStringLiteral("namereadonly")));
    for (QDomNode n = presets.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        _PRESET_ITEM_ item;
        item.nIndex = ToInt(GetAttrValueByAttrName(n, QStringLiteral("index")));
        item.strSwitch = GetAttrValueByAttrName(n, QStringLiteral("switch"));
        item.bSwitch = IsOn(item.strSwitch);
        item.strName = Base64CoderToQString(n.toElement().text());
        info.listPreset.push_back(item);
    }
    return true;
}

void CXmlParse::SetPTZPresetInfoByChNum(int channel, const _PRESET_INFO_& info)
{
    QDomElement presets = Child(Child(ChannelBlock(channel), QStringLiteral("ptz")), QStringLiteral("presets"));
    if (presets.isNull())
        return;
    for (QDomElement old = presets.firstChildElement(QStringLiteral("preset")); !old.isNull();) {
        const QDomElement next = old.nextSiblingElement(QStringLiteral("preset"));
        presets.removeChild(old);
        old = next;
    }
    for (const _PRESET_ITEM_& item : info.listPreset) {
        QDomElement preset = AddElement(presets, QStringLiteral("preset"), QString());
        preset.setAttribute(QStringLiteral("index"), QString::number(item.nIndex));
        preset.setAttribute(QStringLiteral("switch"), OnOff(item.bSwitch));
        SetNodeTextEx(preset, item.strName);
    }
}

bool CXmlParse::GetPTZCruiseInfoByChNum(int channel, _CRUISE_CONFIG_& info) const
{
    const QDomElement block = ChannelBlock(channel);
    if (block.isNull())
        return false;
    const QDomElement ptz = Child(block, QStringLiteral("ptz"));
    ReadRangeThenChoices(Child(ptz, QStringLiteral("cruise_dwell_time_list")), info.listDwellTime);
    const QDomElement speed = Child(ptz, QStringLiteral("cruise_dwell_speed_range"));
    info.nDwellSpeedMin = ToInt(GetAttrValueByAttrName(speed, QStringLiteral("min")));
    info.nDwellSpeedMax = ToInt(GetAttrValueByAttrName(speed, QStringLiteral("max")));
    const QDomElement cruises = Child(ptz, QStringLiteral("cruises"));
    if (cruises.isNull())
        return false;
    info.strCharEncode = GetAttrValueByAttrName(cruises, QStringLiteral("char_encode"));
    info.nNameMaxLen = ToInt(GetAttrValueByAttrName(cruises, QStringLiteral("name_max_len")));
    info.nCruiseMaxCount = ToInt(GetAttrValueByAttrName(cruises, QStringLiteral("cruise_max_count")));
    info.nCruisePointMaxCount = ToInt(GetAttrValueByAttrName(cruises, QStringLiteral("cruise_point_max_count")));
    info.bFixedCount = IsYes(GetAttrValueByAttrName(cruises, QStringLiteral("fixed_count")));
    info.bNameReadOnly = IsYes(GetAttrValueByAttrName(cruises, QStringLiteral("namereadonly")));
    for (QDomNode c = cruises.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (!c.isElement())
            continue;
        _CRUISE_ITEM_ cruise;
        cruise.nIndex = ToInt(GetAttrValueByAttrName(c, QStringLiteral("index")));
        cruise.strName = GetAttrValueByAttrNameEx(c, QStringLiteral("name"));
        for (QDomNode p = c.firstChild(); !p.isNull(); p = p.nextSibling()) {
            if (!p.isElement())
                continue;
            _CRUISE_POINT_ITEM_ point;
            point.nPresetIndex = ToInt(GetAttrValueByAttrName(p, QStringLiteral("preset_index")));
            point.nDwellSpeed = ToInt(GetAttrValueByAttrName(p, QStringLiteral("dwell_speed")));
            point.nDwellTime = ToInt(GetAttrValueByAttrName(p, QStringLiteral("dwell_time_list_sec")));
            cruise.listPoint.push_back(point);
        }
        info.listCruise.push_back(cruise);
    }
    return true;
}

void CXmlParse::SetPTZCruiseInfoByChNum(int channel, std::list<_CRUISE_ITEM_> cruises)
{
    QDomElement ptz = Child(ChannelBlock(channel), QStringLiteral("ptz"));
    if (ptz.isNull())
        return;
    // A save after a cruise edit carries no preset list.
    const QDomElement presets = Child(ptz, QStringLiteral("presets"));
    if (!presets.isNull())
        ptz.removeChild(presets);
    QDomElement list = Child(ptz, QStringLiteral("cruises"));
    if (list.isNull())
        return;
    RemoveChildren(list);
    for (const _CRUISE_ITEM_& cruise : cruises) {
        QDomElement c = AddElement(list, QStringLiteral("cruise"), QString());
        c.setAttribute(QStringLiteral("index"), QString::number(cruise.nIndex));
        if (cruise.strName != NODE_NOT_EXIST)
            c.setAttribute(QStringLiteral("name"), QStringToSBase64Coder(cruise.strName));
        c.setAttribute(QStringLiteral("cruisepointcount"), QString::number(cruise.listPoint.size()));
        for (const _CRUISE_POINT_ITEM_& point : cruise.listPoint) {
            QDomElement p = AddElement(c, QStringLiteral("cruise_point"), QString());
            p.setAttribute(QStringLiteral("preset_index"), QString::number(point.nPresetIndex));
            p.setAttribute(QStringLiteral("dwell_speed"), QString::number(point.nDwellSpeed));
            p.setAttribute(QStringLiteral("dwell_time_list_sec"), QString::number(point.nDwellTime));
        }
    }
}

} // namespace XML_DEVICE_INFO
