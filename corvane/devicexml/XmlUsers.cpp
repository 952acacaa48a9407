// Device user items: the user list as read, and the change lists a save sends.
#include "corvane/devicexml/XmlParse.h"

namespace XML_DEVICE_INFO {

namespace {

const char* const kChangeLists[3] = {"addusers", "deleteusers", "modifyusers"};

} // namespace

bool CXmlParse::GetUserInfo(_USER_INFO_& info) const
{
    const QDomElement users = GetDOMElementPtr(QStringLiteral("users"));
    if (users.isNull())
        return false;
    info.user_max_num = ToInt(GetAttrValueByAttrName(users, QStringLiteral("user_max_num")));
    info.name_max_len = ToInt(GetAttrValueByAttrName(users, QStringLiteral("name_max_len")));
    info.pwd_max_len = ToInt(GetAttrValueByAttrName(users, QStringLiteral("pwd_max_len")));
    info.char_encode = GetAttrValueByAttrName(users, QStringLiteral("char_encode"));
    GetChildNodeIDValues(Child(users, QStringLiteral("level_list")), info.level_list);
    const QDomElement rights = Child(users, QStringLiteral("user_right"));
    for (QDomNode r = rights.firstChild(); !r.isNull(); r = r.nextSibling()) {
        if (!r.isElement())
            continue;
        _RIGHT_ITEM_ right;
        right.id = ToInt(GetAttrValueByAttrName(r, QStringLiteral("id")));
        right.name = GetAttrValueByAttrName(r, QStringLiteral("name"));
        right.ch_right = IsYes(GetAttrValueByAttrName(r, QStringLiteral("ch_right")));
        for (QDomNode l = r.firstChild(); !l.isNull(); l = l.nextSibling()) {
            if (!l.isElement())
                continue;
            right.level_defaults.insert({ToInt64(GetAttrValueByAttrName(l, QStringLiteral("id"))),
                                         static_cast<signed char>(IsYes(l.toElement().text()) ? 1 : 0)});
        }
        info.user_right.push_back(right);
    }
    const QDomElement list = Child(users, QStringLiteral("userlist"));
    if (list.isNull())
        return false;
    for (QDomNode u = list.firstChild(); !u.isNull(); u = u.nextSibling()) {
        if (!u.isElement())
            continue;
        _USER_ITEM_INFO_ user;
        user.id = ToInt64(GetAttrValueByAttrName(u, QStringLiteral("id")));
        user.name = GetNodeTextEx(Child(u, QStringLiteral("name")));
        user.password = GetNodeTextEx(Child(u, QStringLiteral("password")));
        const QDomElement mac = Child(u, QStringLiteral("mac"));
        user.mac = GetNodeText(mac);
        user.bind = IsYes(GetAttrValueByAttrName(mac, QStringLiteral("bind")));
        user.level = ToInt(ChildText(u, QStringLiteral("level")));
        for (QDomNode g = Child(u, QStringLiteral("right")).firstChild(); !g.isNull(); g = g.nextSibling()) {
            if (!g.isElement())
                continue;
            _USER_ITEM_RIGHT_ grant;
            grant.id = ToInt64(GetAttrValueByAttrName(g, QStringLiteral("id")));
            grant.chmask = ToMask(GetAttrValueByAttrName(g, QStringLiteral("chmask")));
            grant.granted = IsYes(g.toElement().text());
            user.right.insert({grant.id, grant});
        }
        info.userlist.insert({ToInt(GetAttrValueByAttrName(u, QStringLiteral("id"))), user});
    }
    return true;
}

void CXmlParse::SetUserInfo(const _USER_INFO_& info)
{
    QDomElement users = GetDOMElementPtr(QStringLiteral("users"));
    if (users.isNull())
        return;
    // A retried save replaces the change lists of the earlier call.
    for (const char* name : kChangeLists) {
        for (QDomElement e = users.firstChildElement(QLatin1String(name)); !e.isNull();
             e = users.firstChildElement(QLatin1String(name)))
            users.removeChild(e);
    }
    _USER_INFO_ received;
    GetUserInfo(received);
    long long nextID = received.userlist.empty() ? 0 : static_cast<long long>(received.userlist.rbegin()->first) + 1;
    QDomElement add = AddElement(users, QLatin1String(kChangeLists[0]), QString());
    QDomElement remove = AddElement(users, QLatin1String(kChangeLists[1]), QString());
    QDomElement modify = AddElement(users, QLatin1String(kChangeLists[2]), QString());
    for (const auto& entry : info.userlist) {
        const auto current = received.userlist.find(entry.first);
        if (current == received.userlist.end()) {
            AddUserItemInfo(add, received, static_cast<int>(nextID++), entry.second);
            continue;
        }
        if (IsChangeUserInfo(current->second, entry.second))
            AddUserItemInfo(modify, received, entry.first, entry.second);
    }
    // A user missing from the edited map is no deletion: only those the caller removed are.
    for (int id : info.removed) {
        if (received.userlist.count(id) != 0 && info.userlist.count(id) == 0)
            AddElement(remove, QStringLiteral("user"), QString()).setAttribute(QStringLiteral("id"), QString::number(id));
    }
}

bool CXmlParse::IsChangeUserInfo(const _USER_ITEM_INFO_& current, const _USER_ITEM_INFO_& edited) const
{
    // A name or password that the reply lacked stands for "unchanged".
    if (edited.name != NODE_NOT_EXIST && edited.name != current.name)
        return true;
    if (edited.password != NODE_NOT_EXIST && edited.password != current.password)
        return true;
    if (edited.mac != current.mac || edited.level != current.level || edited.bind != current.bind)
        return true;
    for (const auto& entry : edited.right) {
        const auto it = current.right.find(entry.first);
        const bool granted = it == current.right.end() ? false : it->second.granted;
        const uint64_t mask = it == current.right.end() ? 0 : it->second.chmask;
        if (entry.second.granted != granted || entry.second.chmask != mask)
            return true;
    }
    return false;
}

void CXmlParse::AddUserItemInfo(QDomElement parent, const _USER_INFO_& received, int id, const _USER_ITEM_INFO_& user)
{
    QDomElement e = AddElement(parent, QStringLiteral("user"), QString());
    if (e.isNull())
        return;
    e.setAttribute(QStringLiteral("id"), QString::number(id));
    if (user.name != NODE_NOT_EXIST)
        AddElement(e, QStringLiteral("name"), QStringToSBase64Coder(user.name));
    if (user.password != NODE_NOT_EXIST)
        AddElement(e, QStringLiteral("password"), QStringToSBase64Coder(user.password));
    AddElement(e, QStringLiteral("level"), QString::number(user.level));
    if (user.mac != NODE_NOT_EXIST)
        AddElement(e, QStringLiteral("mac"), user.mac).setAttribute(QStringLiteral("bind"), YesNo(user.bind));
    QDomElement rights = AddElement(e, QStringLiteral("right"), QString());
    for (const auto& entry : user.right) {
        QDomElement item = AddElement(rights, QStringLiteral("item"), YesNo(entry.second.granted));
        item.setAttribute(QStringLiteral("id"), QString::number(entry.second.id));
        if (CheckChRight(received.user_right, entry.second.id))
            item.setAttribute(QStringLiteral("chmask"), QString::number(entry.second.chmask));
    }
}

bool CXmlParse::CheckChRight(const std::list<_RIGHT_ITEM_>& rights, int64_t id)
{
    for (const _RIGHT_ITEM_& r : rights) {
        if (r.id == id && r.ch_right)
            return true;
    }
    return false;
}

} // namespace XML_DEVICE_INFO
