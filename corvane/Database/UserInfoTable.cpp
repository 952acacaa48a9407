#include "corvane/Database/UserInfoTable.h"

#include <cstring>

#include "corvane/Database/MacText.h"

namespace {


const char* const kColumns[] = {
    "USER_ID", "GROUP_ID", "NAME", "PWD", "USER_LEVEL", "TYPE", "MAC", "EMAIL", "TEL",
    "DESCRIPTION", "EMAP_SERVERS_ID", "ALARM_SERVERS_ID", "RESERVED_ID", "MAC_LIMITED_FLAG",
    "RIGHTS_CTRL_ENABLE_FLAG", "LOCK_AND_UNLOCK_FLAG",
};

const CMaskBit kBits[] = {
    {0x1, 0, -1, false},     {0x2, 1, -1, true},      {0x4, 2, -1, true},
    {0x8, 3, -1, true},      {0x10, 4, -1, true},     {0x20, 5, -1, true},
    {0x40, 6, -1, true},     {0x80, 7, -1, true},     {0x100, 8, -1, true},
    {0x200, 9, -1, true},    {0x400, 10, -1, true},   {0x8000, 11, -1, true},
    {0x10000, 13, -1, true}, {0x20000, 14, -1, true}, {0x40000, 15, -1, true},
};

} // namespace

CUserInfoItem::CUserInfoItem()
    : USER_ID(0), GROUP_ID(0), USER_LEVEL(1), TYPE(1), EMAP_SERVERS_ID(0), ALARM_SERVERS_ID(0),
      MAC_LIMITED_FLAG(0), RIGHTS_CTRL_ENABLE_FLAG(0), LOCK_AND_UNLOCK_FLAG(0), m_mask(0xFFFF)
{
}

CUserInfoItem::CUserInfoItem(uint32_t userID, uint32_t groupID, const QString& name,
                             const QString& pwd, uint8_t userLevel, uint8_t type,
                             const QString& mac, const QString& email, const QString& tel,
                             const QString& description, uint32_t emapServersID,
                             uint32_t alarmServersID, uint8_t macLimitedFlag,
                             uint8_t rightsCtrlEnableFlag, uint8_t lockAndUnlockFlag)
    : USER_ID(userID), GROUP_ID(groupID), NAME(name), PWD(pwd), USER_LEVEL(userLevel),
      TYPE(type), MAC(mac), EMAIL(email), TEL(tel), DESCRIPTION(description),
      EMAP_SERVERS_ID(emapServersID), ALARM_SERVERS_ID(alarmServersID),
      MAC_LIMITED_FLAG(macLimitedFlag), RIGHTS_CTRL_ENABLE_FLAG(rightsCtrlEnableFlag),
      LOCK_AND_UNLOCK_FLAG(lockAndUnlockFlag), m_mask(0xFFFF)
{
}

CUserInfoItem& CUserInfoItem::operator=(const CONFIGPACK_STRUCT::_user_info& record)
{
    NAME = DbField::Get(record.name, sizeof record.name);
    PWD = DbField::Get(record.password, sizeof record.password);
    MAC = MacText::FromBytes(record.reserved0);
    EMAIL = DbField::Get(record.email, sizeof record.email);
    TEL = DbField::Get(record.tel, sizeof record.tel);
    DESCRIPTION = DbField::Get(record.description, sizeof record.description);
    EMAP_SERVERS_ID = static_cast<uint32_t>(record.emapServerID);
    ALARM_SERVERS_ID = static_cast<uint32_t>(record.alarmServerID);
    USER_ID = static_cast<uint32_t>(record.userID);
    GROUP_ID = static_cast<uint32_t>(record.groupID);
    USER_LEVEL = record.userLevel;
    TYPE = record.userType;
    RIGHTS_CTRL_ENABLE_FLAG = record.rightsCtrlEnable;
    LOCK_AND_UNLOCK_FLAG = record.lockFlag;
    MAC_LIMITED_FLAG = record.macLimited;
    return *this;
}

CUserInfoItem::operator CONFIGPACK_STRUCT::_user_info() const
{
    CONFIGPACK_STRUCT::_user_info record;
    std::memset(&record, 0, sizeof record);
    DbField::Put(record.name, sizeof record.name, NAME);
    DbField::Put(record.password, sizeof record.password, PWD);
    MacText::ToBytes(MAC, record.reserved0);
    DbField::Put(record.email, sizeof record.email, EMAIL);
    DbField::Put(record.tel, sizeof record.tel, TEL);
    DbField::Put(record.description, sizeof record.description, DESCRIPTION);
    record.emapServerID = EMAP_SERVERS_ID;
    record.alarmServerID = ALARM_SERVERS_ID;
    record.userID = USER_ID;
    record.groupID = GROUP_ID;
    record.userLevel = USER_LEVEL;
    record.userType = TYPE;
    record.rightsCtrlEnable = RIGHTS_CTRL_ENABLE_FLAG;
    record.lockFlag = LOCK_AND_UNLOCK_FLAG;
    record.macLimited = MAC_LIMITED_FLAG;
    return record;
}

const CMaskRules& CUserInfoItem::Rules()
{
    static const CMaskRules rules = {
        kColumns,
        16,
        kBits,
        static_cast<int>(sizeof kBits / sizeof kBits[0]),
        0xFFFF,
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15},
        "修改记录内容不能为空!",
    };
    return rules;
}

std::vector<CSqlValue> CUserInfoItem::ColumnValues() const
{
    return {
        CSqlValue::Int(USER_ID),          CSqlValue::Int(GROUP_ID),
        CSqlValue::Str(NAME),             CSqlValue::Str(PWD),
        CSqlValue::Int(USER_LEVEL),       CSqlValue::Int(TYPE),
        CSqlValue::Str(MAC),              CSqlValue::Str(EMAIL),
        CSqlValue::Str(TEL),              CSqlValue::Str(DESCRIPTION),
        CSqlValue::Int(EMAP_SERVERS_ID),  CSqlValue::Int(ALARM_SERVERS_ID),
        CSqlValue(),                      CSqlValue::Int(MAC_LIMITED_FLAG),
        CSqlValue::Int(RIGHTS_CTRL_ENABLE_FLAG), CSqlValue::Int(LOCK_AND_UNLOCK_FLAG),
    };
}

const ADO_BINDING_ENTRY* CUserInfoColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adUnsignedInt, 0, userID, 1),
        KORVEL_ADO_ENTRY(2, adUnsignedInt, 0, groupID, 1),
        KORVEL_ADO_ENTRY(3, adChar, 64, name, 1),
        KORVEL_ADO_ENTRY(4, adChar, 64, pwd, 1),
        KORVEL_ADO_ENTRY(5, adUnsignedTinyInt, 0, userLevel, 1),
        KORVEL_ADO_ENTRY(6, adUnsignedTinyInt, 0, type, 1),
        KORVEL_ADO_ENTRY(7, adChar, 18, mac, 1),
        KORVEL_ADO_ENTRY(8, adChar, 64, email, 1),
        KORVEL_ADO_ENTRY(9, adChar, 16, tel, 1),
        KORVEL_ADO_ENTRY(10, adChar, 256, description, 1),
        KORVEL_ADO_ENTRY(11, adUnsignedInt, 0, emapServersID, 1),
        KORVEL_ADO_ENTRY(12, adUnsignedInt, 0, alarmServersID, 1),
        KORVEL_ADO_ENTRY(13, adUnsignedInt, 0, reserved, 1),
        KORVEL_ADO_ENTRY(14, adUnsignedTinyInt, 0, macLimited, 1),
        KORVEL_ADO_ENTRY(15, adUnsignedTinyInt, 0, rightsCtrl, 1),
        KORVEL_ADO_ENTRY(16, adUnsignedTinyInt, 0, lockFlag, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CUserInfoColBinding::operator CUserInfoItem() const
{
    CUserInfoItem item;
    item.USER_ID = m_data.userID;
    item.GROUP_ID = m_data.groupID;
    item.NAME = QString::fromUtf8(m_data.name);
    item.PWD = QString::fromUtf8(m_data.pwd);
    item.USER_LEVEL = m_data.userLevel;
    item.TYPE = m_data.type;
    item.MAC = QString::fromUtf8(m_data.mac);
    item.EMAIL = QString::fromUtf8(m_data.email);
    item.TEL = QString::fromUtf8(m_data.tel);
    item.DESCRIPTION = QString::fromUtf8(m_data.description);
    item.EMAP_SERVERS_ID = m_data.emapServersID;
    item.ALARM_SERVERS_ID = m_data.alarmServersID;
    item.MAC_LIMITED_FLAG = m_data.macLimited;
    item.RIGHTS_CTRL_ENABLE_FLAG = m_data.rightsCtrl;
    item.LOCK_AND_UNLOCK_FLAG = m_data.lockFlag;
    return item;
}

