// Mobile network, Wi-Fi, platform server and power on/off items of a mobile recorder.
#include "corvane/devicexml/XmlParse.h"

namespace XML_DEVICE_INFO {

// Fills info from the _3Gnet_info item under the root and returns false, with info untouched, when
// that item is missing. A child missing inside the item is not an error: its text field gets
// NODE_NOT_EXIST and its number field gets 0, because ToInt cannot read that marker. Keeping the
// marker lets Set3GNetInfo tell a missing child from an empty one.
bool CXmlParse::Get3GNetInfo(_3GNET_INFO_& info) const
{
    const QDomElement net = GetDOMElementPtr(QStringLiteral("_3Gnet_info"));
    if (net.isNull())
        return false;
    info.switch_on = IsOn(ChildText(net, QStringLiteral("switch")));
    // ReadChoice does two jobs in one call: it appends the options to type_list and returns the
    // raw sel attribute. The list is not cleared first, so a second read into the same info
    // repeats the options.
    info.type_sel = ToInt(ReadChoice(Child(net, QStringLiteral("type")), info.type_list));
    const QDomElement point = Child(net, QStringLiteral("connectpoint"));
    info.connectpoint_max_len = ToInt(GetAttrValueByAttrName(point, QStringLiteral("max_len")));
    info.connectpoint = GetNodeText(point);
    const QDomElement apn = Child(net, QStringLiteral("apn"));
    info.apn_max_len = ToInt(GetAttrValueByAttrName(apn, QStringLiteral("max_len")));
    info.apn = GetNodeText(apn);
    const QDomElement user = Child(net, QStringLiteral("username"));
    info.username_max_len = ToInt(GetAttrValueByAttrName(user, QStringLiteral("max_len")));
    // The user name and password are held as Base64, unlike the two fields above, so both
    // directions must use the Ex helpers for them.
    info.username = GetNodeTextEx(user);
    const QDomElement password = Child(net, QStringLiteral("password"));
    info.password_max_len = ToInt(GetAttrValueByAttrName(password, QStringLiteral("max_len")));
    info.password = GetNodeTextEx(password);
    return true;
}

// Updates the item in place. Neither the item nor a child is created here, and the max_len limits
// are not written, so the document keeps its own.
void CXmlParse::Set3GNetInfo(const _3GNET_INFO_& info)
{
    const QDomElement net = GetDOMElementPtr(QStringLiteral("_3Gnet_info"));
    if (net.isNull())
        return;
    SetChildText(net, QStringLiteral("switch"), OnOff(info.switch_on));
    // A text field that still holds NODE_NOT_EXIST is dropped by SetNodeText, so reading and then
    // writing the same info does not put the marker into the document.
    SetChildText(net, QStringLiteral("connectpoint"), info.connectpoint);
    SetChildText(net, QStringLiteral("apn"), info.apn);
    SetNodeTextEx(Child(net, QStringLiteral("username")), info.username);
    SetNodeTextEx(Child(net, QStringLiteral("password")), info.password);
}

// Works like Get3GNetInfo: false only when the item itself is missing, markers and zeros for
// missing children, and option lists that grow with each read into the same info.
bool CXmlParse::GetWifiInfo(_WIFI_INFO_& info) const
{
    const QDomElement wifi = GetDOMElementPtr(QStringLiteral("wifi_info"));
    if (wifi.isNull())
        return false;
    info.switch_on = IsOn(ChildText(wifi, QStringLiteral("switch")));
    info.authmode_sel = ToInt(ReadChoice(Child(wifi, QStringLiteral("authmode")), info.authmode_list));
    info.encryptype_sel = ToInt(ReadChoice(Child(wifi, QStringLiteral("encryptype")), info.encryptype_list));
    info.channel_sel = ToInt(ReadChoice(Child(wifi, QStringLiteral("channel")), info.channel_list));
    // This element carries two kinds of data: the addresses are its attributes, while the dhcp
    // setting is its own text.
    const QDomElement dhcp = Child(wifi, QStringLiteral("dhcp"));
    info.ipaddr = GetAttrValueByAttrName(dhcp, QStringLiteral("ipaddr"));
    info.submask = GetAttrValueByAttrName(dhcp, QStringLiteral("submask"));
    info.gateway = GetAttrValueByAttrName(dhcp, QStringLiteral("gateway"));
    info.dns = GetAttrValueByAttrName(dhcp, QStringLiteral("dns"));
    info.dhcp = IsYes(GetNodeText(dhcp));
    const QDomElement ssid = Child(wifi, QStringLiteral("ssid"));
    info.ssid_max_len = ToInt(GetAttrValueByAttrName(ssid, QStringLiteral("max_len")));
    info.ssid = GetNodeText(ssid);
    const QDomElement password = Child(wifi, QStringLiteral("password"));
    info.password_max_len = ToInt(GetAttrValueByAttrName(password, QStringLiteral("max_len")));
    // This password is taken as it stands, without the Base64 step of the 3G item. SetWifiInfo
    // writes it the same way, so the two have to change together.
    info.password = GetNodeText(password);
    info.mac = ChildText(wifi, QStringLiteral("mac"));
    return true;
}

void CXmlParse::SetWifiInfo(const _WIFI_INFO_& info)
{
    const QDomElement wifi = GetDOMElementPtr(QStringLiteral("wifi_info"));
    if (wifi.isNull())
        return;
    SetChildText(wifi, QStringLiteral("switch"), OnOff(info.switch_on));
    const QDomElement dhcp = Child(wifi, QStringLiteral("dhcp"));
    // SetAttrByNode changes an attribute only where the element already has it, so an item without
    // a dns attribute does not gain one.
    SetAttrByNode(dhcp, QStringLiteral("ipaddr"), info.ipaddr);
    SetAttrByNode(dhcp, QStringLiteral("submask"), info.submask);
    SetAttrByNode(dhcp, QStringLiteral("gateway"), info.gateway);
    SetAttrByNode(dhcp, QStringLiteral("dns"), info.dns);
    // A choice is saved as the id in sel, and the option children stay as they are. A choice
    // without sel was read as 0, but that 0 is not written back because there is no attribute to
    // change.
    SetAttrByNode(Child(wifi, QStringLiteral("authmode")), QStringLiteral("sel"), QString::number(info.authmode_sel));
    SetAttrByNode(Child(wifi, QStringLiteral("encryptype")), QStringLiteral("sel"), QString::number(info.encryptype_sel));
    SetAttrByNode(Child(wifi, QStringLiteral("channel")), QStringLiteral("sel"), QString::number(info.channel_sel));
    SetChildText(wifi, QStringLiteral("ssid"), info.ssid);
    SetChildText(wifi, QStringLiteral("password"), info.password);
    SetChildText(wifi, QStringLiteral("mac"), info.mac);
}

// Expects a document whose root holds the entries directly instead of inside a named item. Each
// element child of the root, whatever its name, becomes one entry at the end of items, and entries
// already there stay. The result is false only without a root, so true with nothing added means a
// root without element children.
bool CXmlParse::GetWifiItemInfo(std::list<_WIFI_ITEM_INFO_>& items) const
{
    const QDomElement root = GetRootEment();
    if (root.isNull())
        return false;
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // ParseBytes asks for comments to be kept, and they sit between the elements as siblings.
        // Without this check a comment would add an entry made of markers and zeros.
        if (!n.isElement())
            continue;
        _WIFI_ITEM_INFO_ item;
        item.channel = ChildText(n, QStringLiteral("channel"));
        item.ssid = ChildText(n, QStringLiteral("ssid"));
        const QDomElement auth = Child(n, QStringLiteral("authmode"));
        item.authmode = GetNodeText(auth);
        // An entry without an id gets 0 here, which cannot be told from a real id of 0.
        item.authmode_id = ToInt(GetAttrValueByAttrName(auth, QStringLiteral("id")));
        const QDomElement enc = Child(n, QStringLiteral("encryptype"));
        item.encryptype = GetNodeText(enc);
        item.encryptype_id = ToInt(GetAttrValueByAttrName(enc, QStringLiteral("id")));
        item.signal = ChildText(n, QStringLiteral("signal"));
        item.connect = ChildText(n, QStringLiteral("connect"));
        items.push_back(item);
    }
    return true;
}

bool CXmlParse::GetServerInfo(_SERVER_INFO_& info) const
{
    const QDomElement server = GetDOMElementPtr(QStringLiteral("server_info"));
    if (server.isNull())
        return false;
    // Kept as raw text and not as a flag, so a missing switch stays NODE_NOT_EXIST and
    // SetServerInfo leaves it alone.
    info.switch_text = ChildText(server, QStringLiteral("switch"));
    const QDomElement addr = Child(server, QStringLiteral("addr"));
    info.addr_max_len = ToInt(GetAttrValueByAttrName(addr, QStringLiteral("max_len")));
    info.addr = GetNodeText(addr);
    const QDomElement port = Child(server, QStringLiteral("port"));
    info.port_min = ToInt(GetAttrValueByAttrName(port, QStringLiteral("min")));
    info.port_max = ToInt(GetAttrValueByAttrName(port, QStringLiteral("max")));
    // The port and sn are read as unsigned 32-bit numbers: 4294967295 keeps its value, where ToInt
    // would give 0. Negative or unreadable text gives 0.
    info.port = ToUInt32(GetNodeText(port));
    const QDomElement sn = Child(server, QStringLiteral("sn"));
    info.sn_max_len = ToInt(GetAttrValueByAttrName(sn, QStringLiteral("max_len")));
    info.sn = ToUInt32(GetNodeText(sn));
    info.sn_readonly = IsYes(GetAttrValueByAttrName(sn, QStringLiteral("readonly")));
    return true;
}

// Writes the values as given. The port range and sn_readonly are not consulted, so a caller that
// wants to honour them must do so before this call.
void CXmlParse::SetServerInfo(const _SERVER_INFO_& info)
{
    const QDomElement server = GetDOMElementPtr(QStringLiteral("server_info"));
    if (server.isNull())
        return;
    SetChildText(server, QStringLiteral("switch"), info.switch_text);
    SetChildText(server, QStringLiteral("addr"), info.addr);
    SetChildText(server, QStringLiteral("port"), QString::number(info.port));
    SetChildText(server, QStringLiteral("sn"), QString::number(info.sn));
}

// Each of the two times is the text of its element, with its switch as an attribute of the same
// element. The delays are choices, and the two advance lists are optional.
bool CXmlParse::GetOffOnInfo(_OFF_ON_INFO_& info) const
{
    const QDomElement item = GetDOMElementPtr(QStringLiteral("on_off_info"));
    if (item.isNull())
        return false;
    const QDomElement off = Child(item, QStringLiteral("off_time"));
    info.off_time = GetNodeText(off);
    info.off_time_switch_on = IsOn(GetAttrValueByAttrName(off, QStringLiteral("switch")));
    const QDomElement on = Child(item, QStringLiteral("on_time"));
    info.on_time = GetNodeText(on);
    info.on_time_switch_on = IsOn(GetAttrValueByAttrName(on, QStringLiteral("switch")));
    info.acc_off_delay_sel = ToInt(ReadChoice(Child(item, QStringLiteral("acc_off_delay_min")), info.acc_off_delay_list));
    info.acc_on_delay_sel = ToInt(ReadChoice(Child(item, QStringLiteral("acc_on_delay_sec")), info.acc_on_delay_list));
    info.enable_press_enter_off = IsYes(ChildText(item, QStringLiteral("enable_press_enter_off")));
    // Each row ties an element name to the record it fills, so one loop serves both. The record
    // has to be a reference: with a copy, the loop would fill the table and leave info unchanged.
    const struct {
        const char* name;
        _ADVANCED_INFO_& record;
    } lists[] = {{"advance_on_time", info.advance_on_time}, {"advance_off_time", info.advance_off_time}};
    for (const auto& l : lists) {
        const QDomElement e = Child(item, QLatin1String(l.name));
        // An absent list leaves its record as the caller passed it in.
        if (e.isNull())
            continue;
        l.record.switch_on = IsOn(GetAttrValueByAttrName(e, QStringLiteral("switch")));
        // Comparing addresses tells which row is being read, since max_num is taken for
        // advance_off_time only.
        if (&l.record == &info.advance_off_time)
            l.record.max_num = ToInt(GetAttrValueByAttrName(e, QStringLiteral("max_num")));
        // The text of each element child is appended to times, so reading twice into the same info
        // repeats the entries.
        for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (n.isElement())
                l.record.times.push_back(n.toElement().text());
        }
    }
    return true;
}

// Mirrors GetOffOnInfo. The times, switches and delays are changed in place, while the two advance
// lists are rebuilt from their records. max_num is not written.
void CXmlParse::SetOffOnInfo(const _OFF_ON_INFO_& info)
{
    const QDomElement item = GetDOMElementPtr(QStringLiteral("on_off_info"));
    if (item.isNull())
        return;
    const QDomElement off = Child(item, QStringLiteral("off_time"));
    SetNodeText(off, info.off_time);
    SetAttrByNode(off, QStringLiteral("switch"), OnOff(info.off_time_switch_on));
    const QDomElement on = Child(item, QStringLiteral("on_time"));
    SetNodeText(on, info.on_time);
    SetAttrByNode(on, QStringLiteral("switch"), OnOff(info.on_time_switch_on));
    SetAttrByNode(Child(item, QStringLiteral("acc_off_delay_min")), QStringLiteral("sel"),
                  QString::number(info.acc_off_delay_sel));
    SetAttrByNode(Child(item, QStringLiteral("acc_on_delay_sec")), QStringLiteral("sel"),
                  QString::number(info.acc_on_delay_sel));
    SetChildText(item, QStringLiteral("enable_press_enter_off"), YesNo(info.enable_press_enter_off));
    const struct {
        const char* name;
        const _ADVANCED_INFO_& record;
    } lists[] = {{"advance_off_time", info.advance_off_time}, {"advance_on_time", info.advance_on_time}};
    for (const auto& l : lists) {
        QDomElement e = Child(item, QLatin1String(l.name));
        if (e.isNull())
            continue;
        SetAttrByNode(e, QStringLiteral("switch"), OnOff(l.record.switch_on));
        // The old entries go before the new ones are added; otherwise each write would append the
        // whole list again. With three old entries and one time in the record, one item is left.
        RemoveChildren(e);
        for (const QString& time : l.record.times)
            AddElement(e, QStringLiteral("item"), time);
    }
}

} // namespace XML_DEVICE_INFO
