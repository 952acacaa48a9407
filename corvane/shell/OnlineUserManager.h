#pragma once

#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Singleton.h"

#include <QString>

#include <map>

enum USER_LOGIN_ERROR_CODE {
    USER_LOGIN_SUCCESS = 1,
    USER_LOGIN_NO_USER = 2,
    USER_LOGIN_WRONG_PASSWORD = 3,
    USER_LOGIN_MAC_LIMITED = 4,
    USER_LOGIN_ALREADY_LOGGED = 5,
    USER_LOGIN_LOCKED = 6,
};

// Decides logins on this client and keeps the users logged in here.
class COnlineUserManager : public CSingleton<COnlineUserManager>
{
public:
    COnlineUserManager();
    ~COnlineUserManager() override;

    USER_LOGIN_ERROR_CODE UserLogin(const QString& name, const QString& password, const QString& mac,
                                    unsigned int& userID, unsigned char& level);
    // The user library's account of userID against the typed password.
    bool CheckUserPwd(unsigned int userID, const QString& password);
    QString UserLogout(unsigned int userID);
    void ClearAllInfo();

    // The MAC text of this client: the first non-loopback interface with a hardware address,
    // in interface-name order; empty when there is none.
    static QString LocalMACText();

private:
    CLock m_lock;
    std::map<unsigned int, QString> m_online;
};
