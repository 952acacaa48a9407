// Item 267: start-up and maintenance choices, with the automatic-login password kept protected
// in the settings file.
#pragma once

#include <QByteArray>
#include <QString>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ConfigRecords.h"

class CCfgItem_SysMaintainSet : public CCfgItemValues<CCfgItem_SysMaintainSet>
{
public:
    CCfgItem_SysMaintainSet();
    ~CCfgItem_SysMaintainSet() override;
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    void UpdateData(const CConfigPack& pack) override;
    static bool xmlExplain(_tagServer_Start_Maintain_Param& record, QDomDocument doc);

private:
    int8_t m_autoLoginNext;
    int8_t m_autoStart;
    int8_t m_restartPC;
    char m_userName[64];
    char m_password[64];
    int32_t m_intervalDay;
    uint64_t m_rebootTime;
};

// The protected form of a stored secret: "enc1:" + base64(nonce, secretbox of the text), under a
// 32-byte key in "AppSecret.key" of the program folder (mode 0600, created on first need, never
// exported).
namespace LocalSecret {
// Empty text stays empty. Empty result when no key can be had.
QByteArray Protect(const QByteArray& clear);
// A value without the prefix is clear text from an older file. A value that does not open (a
// key of another client) gives the empty text and false.
bool Unprotect(const QByteArray& stored, QByteArray& clear);
bool IsProtected(const QByteArray& stored);
} // namespace LocalSecret
