// T_USER_INFO: the client's user accounts.
#pragma once

#include "corvane/Database/TableBase.h"
#include "layer3_abstract/ConfigPackStruct.h"

class CUserInfoItem
{
public:
    CUserInfoItem();
    CUserInfoItem(uint32_t userID, uint32_t groupID, const QString& name, const QString& pwd,
                  uint8_t userLevel, uint8_t type, const QString& mac, const QString& email,
                  const QString& tel, const QString& description, uint32_t emapServersID,
                  uint32_t alarmServersID, uint8_t macLimitedFlag, uint8_t rightsCtrlEnableFlag,
                  uint8_t lockAndUnlockFlag);

    // Every column but the mask; the MAC from record bytes 128 to 133.
    CUserInfoItem& operator=(const CONFIGPACK_STRUCT::_user_info& record);
    operator CONFIGPACK_STRUCT::_user_info() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t USER_ID;
    uint32_t GROUP_ID;
    QString NAME;
    QString PWD;
    uint8_t USER_LEVEL;
    uint8_t TYPE;
    QString MAC;
    QString EMAIL;
    QString TEL;
    QString DESCRIPTION;
    uint32_t EMAP_SERVERS_ID;
    uint32_t ALARM_SERVERS_ID;
    uint8_t MAC_LIMITED_FLAG;
    uint8_t RIGHTS_CTRL_ENABLE_FLAG;
    uint8_t LOCK_AND_UNLOCK_FLAG;
    uint32_t m_mask;
};

class CUserInfoColBinding : public CADORecordBinding
{
public:
    CUserInfoColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CUserInfoItem() const;

    struct Data {
        uint32_t userID;
        uint32_t groupID;
        char name[64];
        char pwd[64];
        uint8_t userLevel;
        uint8_t type;
        char mac[18];
        char email[64];
        char tel[16];
        char description[256];
        uint32_t emapServersID;
        uint32_t alarmServersID;
        uint32_t reserved;
        uint8_t macLimited;
        uint8_t rightsCtrl;
        uint8_t lockFlag;
        uint32_t status[16];
    } m_data;
};

class CUserInfoTable : public CRecordTable<CUserInfoItem, CUserInfoColBinding>
{
public:
    explicit CUserInfoTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_USER_INFO"))
    {
    }

    using CRecordTable::AddRecord;
    // Takes the items off the list; false when any insert failed.
    bool AddRecord(std::list<CUserInfoItem>& list) { return AddList(list); }
    // By USER_ID; leaves the item's mask at 0x1.
    bool ModifyRecord(CUserInfoItem& item) { return ModifyByKey(item, 0x1); }
    bool ModifyRecord(const CUserInfoItem& old, const CUserInfoItem& changed)
    {
        return ModifyMatching(old, changed);
    }
};
