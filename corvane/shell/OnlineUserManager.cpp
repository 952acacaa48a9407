/*
 * Checks a login against the loaded users, or against the database when none are loaded, and
 * records the accepted ones in m_online. Both sources are checked in the same order: name,
 * password, lock, then MAC restriction. Logout and ClearAllInfo take entries out again, and m_lock
 * guards the map throughout.
 */
#include "corvane/shell/OnlineUserManager.h"

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/Database/UserInfoTable.h"
#include "layer3_abstract/qt/AppHelper.h"
#include "platform/ospry/Ospry.h"
#include "platform/pwhash/PwHash.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>

#include <cstring>

namespace {

// Unlocks in the destructor, so an early return cannot leave the lock held.
class AutoLock
{
public:
    explicit AutoLock(CLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~AutoLock() { m_lock.Unlock(); }

private:
    CLock& m_lock;
};

// Ignores case and outer spaces but not separators: "aa:bb" equals "AA:BB " and differs from
// "AA-BB".
bool sameMac(const QString& a, const QString& b)
{
    return a.trimmed().toUpper() == b.trimmed().toUpper();
}

} // namespace

COnlineUserManager::COnlineUserManager() = default;
COnlineUserManager::~COnlineUserManager() = default;

QString COnlineUserManager::LocalMACText()
{
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return QString();
    // Sorted by name, so the result does not depend on the order in which the system lists the
    // interfaces: eth0 wins over wlan0.
    std::map<QString, QString> byName;
    for (struct ifaddrs* it = list; it; it = it->ifa_next) {
        // An entry may have no address at all, so the null test must come first; only AF_PACKET
        // entries carry the hardware address.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* ll = reinterpret_cast<const struct sockaddr_ll*>(it->ifa_addr);
        if (ll->sll_halen != 6)
            continue;
        static const unsigned char zero[6] = {};
        if (std::memcmp(ll->sll_addr, zero, 6) == 0)
            continue;
        byName.emplace(QString::fromUtf8(it->ifa_name), CAppHelper::MACAddressToString(ll->sll_addr));
    }
    ::freeifaddrs(list);
    return byName.empty() ? QString() : byName.begin()->second;
}

USER_LOGIN_ERROR_CODE COnlineUserManager::UserLogin(const QString& name, const QString& password, const QString& mac,
                                                    unsigned int& userID, unsigned char& level)
{
    userID = 0;
    const QByteArray typed = password.toUtf8();
    CUserIterator all;
    if (all.HasUser()) {
        const QByteArray utf8 = name.toUtf8();
        CUserIterator byName(utf8.constData());
        if (!byName.HasUser())
            return USER_LOGIN_NO_USER;
        CUserNode* user = byName.GetNext();
        // Filled in before the checks that follow, so the caller also gets them with a refusal;
        // only the return code tells whether the login succeeded.
        userID = user->GetID();
        level = user->GetUserLevel();
        // Tested before the lock, so a locked account with a wrong password reports the wrong
        // password.
        if (!user->CheckPassword(typed.constData()))
            return USER_LOGIN_WRONG_PASSWORD;
        if (user->IsLock())
            return USER_LOGIN_LOCKED;
        if (user->IsEnableRightCtrl() && user->IsLimited() &&
            !sameMac(CAppHelper::MACAddressToString(user->GetLimitedMAC()), mac))
            return USER_LOGIN_MAC_LIMITED;
    } else {
        CUserInfoItem item;
        if (!CDatabaseManager::Instance()->LoadOneUserInfo(name, item))
            return USER_LOGIN_NO_USER;
        userID = item.USER_ID;
        level = item.USER_LEVEL;
        if (!PwHash::Verify(item.PWD.toStdString(), std::string(typed.constData(), static_cast<size_t>(typed.size()))))
            return USER_LOGIN_WRONG_PASSWORD;
        if (item.LOCK_AND_UNLOCK_FLAG != 0)
            return USER_LOGIN_LOCKED;
        if (item.RIGHTS_CTRL_ENABLE_FLAG != 0 && item.MAC_LIMITED_FLAG != 0 && !sameMac(item.MAC, mac))
            return USER_LOGIN_MAC_LIMITED;
    }
    if (userID == 0)
        return USER_LOGIN_NO_USER;
    // One lock spans the lookup and the insert; otherwise two logins of the same user could both
    // find the ID absent.
    AutoLock guard(m_lock);
    if (m_online.count(userID))
        return USER_LOGIN_ALREADY_LOGGED;
    m_online.emplace(userID, name);
    return USER_LOGIN_SUCCESS;
}

bool COnlineUserManager::CheckUserPwd(unsigned int userID, const QString& password)
{
    AutoLock guard(m_lock);
    // Looks at the loaded users only; unlike UserLogin it does not fall back to the database.
    CUserIterator it(userID);
    if (!it.HasUser())
        return false;
    CUserNode* user = it.GetNext();
    return user && user->CheckPassword(password.toUtf8().constData());
}

QString COnlineUserManager::UserLogout(unsigned int userID)
{
    AutoLock guard(m_lock);
    auto it = m_online.find(userID);
    if (it == m_online.end())
        return QString();
    // Copied first, because erase destroys the string the iterator refers to.
    const QString name = it->second;
    m_online.erase(it);
    return name;
}

void COnlineUserManager::ClearAllInfo()
{
    AutoLock guard(m_lock);
    m_online.clear();
}
