// Network, DDNS and e-mail items of the device.
#include "corvane/devicexml/XmlParse.h"

namespace XML_DEVICE_INFO {

namespace {

// Prints the value as an unsigned 32-bit number, so no minus sign reaches the document: 8080 stays
// 8080, while -1 becomes 4294967295.
QString Unsigned(int value)
{
    return QString::number(static_cast<uint32_t>(value));
}

} // namespace

// Has no check for a missing network item and returns true in that case too. Child passes a null
// node on as null, so the text fields then hold NODE_NOT_EXIST and the port numbers are 0; a
// caller that needs to know has to look at those values.
bool CXmlParse::GetNetWorkInfo(_NETWORK_INFO_& info) const
{
    const QDomElement net = GetDOMElementPtr(QStringLiteral("network"));
    const QDomElement http = Child(net, QStringLiteral("http_port"));
    info.http_port_max = ToInt(GetAttrValueByAttrName(http, QStringLiteral("max")));
    info.http_port_min = ToInt(GetAttrValueByAttrName(http, QStringLiteral("min")));
    info.http_port = ToInt(GetNodeText(http));
    const QDomElement server = Child(net, QStringLiteral("server_port"));
    info.server_port_max = ToInt(GetAttrValueByAttrName(server, QStringLiteral("max")));
    info.server_port_min = ToInt(GetAttrValueByAttrName(server, QStringLiteral("min")));
    info.server_port = ToInt(GetNodeText(server));
    info.dns1 = ChildText(net, QStringLiteral("dns1"));
    info.dns2 = ChildText(net, QStringLiteral("dns2"));
    // The addresses and the dhcp setting are attributes of one element here, whereas the two DNS
    // entries are elements of their own.
    const QDomElement addr = Child(net, QStringLiteral("addr_info"));
    info.dhcp = IsYes(GetAttrValueByAttrName(addr, QStringLiteral("dhcp")));
    info.ipaddr = GetAttrValueByAttrName(addr, QStringLiteral("ipaddr"));
    info.submask = GetAttrValueByAttrName(addr, QStringLiteral("submask"));
    info.gateway = GetAttrValueByAttrName(addr, QStringLiteral("gateway"));
    return true;
}

// Needs no null check either, because SetChildText and SetAttrByNode ignore null nodes: without
// the item the call changes nothing. The port limits are neither written nor checked against the
// new ports.
void CXmlParse::SetNetWorkInfo(const _NETWORK_INFO_& info)
{
    const QDomElement net = GetDOMElementPtr(QStringLiteral("network"));
    SetChildText(net, QStringLiteral("http_port"), Unsigned(info.http_port));
    SetChildText(net, QStringLiteral("server_port"), Unsigned(info.server_port));
    SetChildText(net, QStringLiteral("dns1"), info.dns1);
    SetChildText(net, QStringLiteral("dns2"), info.dns2);
    const QDomElement addr = Child(net, QStringLiteral("addr_info"));
    SetAttrByNode(addr, QStringLiteral("dhcp"), YesNo(info.dhcp));
    SetAttrByNode(addr, QStringLiteral("ipaddr"), info.ipaddr);
    SetAttrByNode(addr, QStringLiteral("submask"), info.submask);
    SetAttrByNode(addr, QStringLiteral("gateway"), info.gateway);
}

// Returns false when the item or its protocol element is missing. In the second case enable has
// already been set, so after a failure info may be partly filled and should not be used as a
// whole.
bool CXmlParse::GetDDNSInfo(_DDNS_INFO_& info) const
{
    const QDomElement ddns = GetDOMElementPtr(QStringLiteral("ddns"));
    if (ddns.isNull())
        return false;
    info.enable = IsOn(ChildText(ddns, QStringLiteral("enable")));
    const QDomElement protocol = Child(ddns, QStringLiteral("protocol"));
    if (protocol.isNull())
        return false;
    info.protocol_sel = ToInt(GetAttrValueByAttrName(protocol, QStringLiteral("sel")));
    // Each element child is one protocol with its own set of support flags. Entries are appended
    // to protocols, so the caller has to pass an empty list to avoid repeats. The name is the
    // element's text, and a missing id is read as 0.
    for (QDomNode n = protocol.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        _DDNS_PROTOCOL_INFO_ p;
        p.id = ToInt(GetAttrValueByAttrName(n, QStringLiteral("id")));
        p.name = n.toElement().text();
        p.support_username = IsYes(GetAttrValueByAttrName(n, QStringLiteral("support_username")));
        p.support_password = IsYes(GetAttrValueByAttrName(n, QStringLiteral("support_password")));
        p.support_serveraddr = IsYes(GetAttrValueByAttrName(n, QStringLiteral("support_serveraddr")));
        p.support_domain = IsYes(GetAttrValueByAttrName(n, QStringLiteral("support_domain")));
        p.support_serverport = IsYes(GetAttrValueByAttrName(n, QStringLiteral("support_serverport")));
        info.protocols.push_back(p);
    }
    const QDomElement addr = Child(ddns, QStringLiteral("server_addr"));
    info.server_addr = GetNodeText(addr);
    info.server_addr_max_len = ToInt(GetAttrValueByAttrName(addr, QStringLiteral("max_len")));
    const QDomElement domain = Child(ddns, QStringLiteral("domain"));
    info.domain = GetNodeText(domain);
    info.domain_max_len = ToInt(GetAttrValueByAttrName(domain, QStringLiteral("max_len")));
    const QDomElement user = Child(ddns, QStringLiteral("username"));
    // The user name and password are Base64 in this item, while the server address and domain are
    // plain text.
    info.username = GetNodeTextEx(user);
    info.username_max_len = ToInt(GetAttrValueByAttrName(user, QStringLiteral("max_len")));
    const QDomElement password = Child(ddns, QStringLiteral("password"));
    info.password = GetNodeTextEx(password);
    info.password_max_len = ToInt(GetAttrValueByAttrName(password, QStringLiteral("max_len")));
    const QDomElement port = Child(ddns, QStringLiteral("server_port"));
    // The port element is optional. When it is absent, the flag is false and the three port fields
    // keep whatever the caller had in them, so the flag has to be looked at before they are used.
    info.server_port_present = !port.isNull();
    if (!port.isNull()) {
        info.server_port = ToInt(GetNodeText(port));
        info.server_port_min = ToInt(GetAttrValueByAttrName(port, QStringLiteral("min")));
        info.server_port_max = ToInt(GetAttrValueByAttrName(port, QStringLiteral("max")));
    }
    return true;
}

// Updates the existing children only. The protocol entries and their flags are left alone; just
// the selected id changes.
void CXmlParse::SetDDNSInfo(const _DDNS_INFO_& info)
{
    const QDomElement ddns = GetDOMElementPtr(QStringLiteral("ddns"));
    if (ddns.isNull())
        return;
    SetChildText(ddns, QStringLiteral("enable"), OnOff(info.enable));
    SetAttrByNode(Child(ddns, QStringLiteral("protocol")), QStringLiteral("sel"), QString::number(info.protocol_sel));
    SetChildText(ddns, QStringLiteral("server_addr"), info.server_addr);
    // The present flag does not have to be tested here, because writing to a missing server_port
    // element does nothing and does not create it.
    SetChildText(ddns, QStringLiteral("server_port"), Unsigned(info.server_port));
    SetChildText(ddns, QStringLiteral("domain"), info.domain);
    SetNodeTextEx(Child(ddns, QStringLiteral("username")), info.username);
    SetNodeTextEx(Child(ddns, QStringLiteral("password")), info.password);
}

// Reads the mail settings and the receiver list. Only a missing email_info item gives false; a
// missing receivers element gives markers and zeros for its limits and adds no receivers.
bool CXmlParse::GetEmailInfo(_EMAIL_INFO_& info) const
{
    const QDomElement mail = GetDOMElementPtr(QStringLiteral("email_info"));
    if (mail.isNull())
        return false;
    const QDomElement smtp = Child(mail, QStringLiteral("smtp_addr"));
    info.smtp_addr_max_len = ToInt(GetAttrValueByAttrName(smtp, QStringLiteral("max_len")));
    info.smtp_addr = GetNodeText(smtp);
    const QDomElement port = Child(mail, QStringLiteral("smtp_port"));
    info.smtp_port_min = ToInt(GetAttrValueByAttrName(port, QStringLiteral("min")));
    info.smtp_port_max = ToInt(GetAttrValueByAttrName(port, QStringLiteral("max")));
    info.smtp_port = ToInt(GetNodeText(port));
    info.security_sel = ToInt(ReadChoice(Child(mail, QStringLiteral("security")), info.security_list));
    // These two stay raw text, so a missing element keeps its marker and is skipped again on
    // writing.
    info.attachment = ChildText(mail, QStringLiteral("attachment"));
    info.authentication = ChildText(mail, QStringLiteral("authentication"));
    const QDomElement user = Child(mail, QStringLiteral("username"));
    info.username_max_len = ToInt(GetAttrValueByAttrName(user, QStringLiteral("max_len")));
    info.username = GetNodeTextEx(user);
    const QDomElement password = Child(mail, QStringLiteral("password"));
    info.password_max_len = ToInt(GetAttrValueByAttrName(password, QStringLiteral("max_len")));
    info.password = GetNodeTextEx(password);
    const QDomElement from = Child(mail, QStringLiteral("from_email"));
    info.from_email_max_len = ToInt(GetAttrValueByAttrName(from, QStringLiteral("max_len")));
    info.from_email = GetNodeText(from);
    const QDomElement receivers = Child(mail, QStringLiteral("receivers"));
    // The limits for the receiver list are attributes of the list element itself, which is why
    // SetEmailInfo keeps that element and replaces just its children.
    info.max_count = ToInt(GetAttrValueByAttrName(receivers, QStringLiteral("max_count")));
    info.name_max_len = ToInt(GetAttrValueByAttrName(receivers, QStringLiteral("name_max_len")));
    info.email_addr_max_len = ToInt(GetAttrValueByAttrName(receivers, QStringLiteral("email_addr_max_len")));
    info.noname = IsYes(GetAttrValueByAttrName(receivers, QStringLiteral("noname")));
    for (QDomNode n = receivers.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        _RECEIVER_INFO_ r;
        r.id = ToInt(GetAttrValueByAttrName(n, QStringLiteral("id")));
        // A receiver's name is Base64 but the address is plain text. Either one may be missing and
        // is then stored as NODE_NOT_EXIST, which SetEmailInfo has to handle.
        r.name = GetNodeTextEx(Child(n, QStringLiteral("name")));
        r.email_addr = ChildText(n, QStringLiteral("email_addr"));
        // Receivers are keyed by their id. One without a readable id goes under 0.
        info.receivers.insert({r.id, r});
    }
    return true;
}

// Updates the single fields in place, then rebuilds the receiver list from info.receivers. A
// receiver that is not in info is therefore gone from the document afterwards, so a caller
// changing one receiver must pass the others along too.
void CXmlParse::SetEmailInfo(const _EMAIL_INFO_& info)
{
    const QDomElement mail = GetDOMElementPtr(QStringLiteral("email_info"));
    if (mail.isNull())
        return;
    SetChildText(mail, QStringLiteral("smtp_addr"), info.smtp_addr);
    SetChildText(mail, QStringLiteral("smtp_port"), Unsigned(info.smtp_port));
    SetAttrByNode(Child(mail, QStringLiteral("security")), QStringLiteral("sel"), QString::number(info.security_sel));
    SetChildText(mail, QStringLiteral("attachment"), info.attachment);
    SetChildText(mail, QStringLiteral("authentication"), info.authentication);
    SetNodeTextEx(Child(mail, QStringLiteral("username")), info.username);
    SetNodeTextEx(Child(mail, QStringLiteral("password")), info.password);
    SetChildText(mail, QStringLiteral("from_email"), info.from_email);
    QDomElement receivers = Child(mail, QStringLiteral("receivers"));
    // The fields above have been written by now; a document without a receivers element just skips
    // the list, and none is created.
    if (receivers.isNull())
        return;
    // Without removing the old entries, each write would add the receivers a second time.
    RemoveChildren(receivers);
    for (const auto& entry : info.receivers) {
        QDomElement r = AddElement(receivers, QStringLiteral("receiver"), QString());
        // The id comes from the stored record and not from the key it is filed under, so a caller
        // that moves a receiver to another key must change its id as well.
        r.setAttribute(QStringLiteral("id"), QString::number(entry.second.id));
        // AddElement writes its text without testing for the marker, unlike SetNodeText. The
        // marker is therefore turned into empty text here, before encoding, or a receiver read
        // without a name would be saved with the marker as its name.
        AddElement(r, QStringLiteral("name"),
                   entry.second.name == NODE_NOT_EXIST ? QString() : QStringToSBase64Coder(entry.second.name));
        AddElement(r, QStringLiteral("email_addr"),
                   entry.second.email_addr == NODE_NOT_EXIST ? QString() : entry.second.email_addr);
    }
}

} // namespace XML_DEVICE_INFO
