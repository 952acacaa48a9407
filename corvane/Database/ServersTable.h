// Servers: T_DISPATCH_SERVERS (transfer servers and this client), T_STORAGE_SERVERS and
// T_OTHER_SERVERS (among them the alarm server).
#pragma once

#include "corvane/Database/TableBase.h"
#include "layer3_abstract/ConfigPackStruct.h"

class CMDUServersItem
{
public:
    CMDUServersItem();

    // Address from the first entry of the first address list; reserved and mask stay.
    CMDUServersItem& operator=(const CONFIGPACK_STRUCT::_ncfg_transfer_info& record);
    // Into a zeroed record: modify mask 255; the address goes to the first entry of the first
    // list (count 1 when it is not empty).
    void ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_transfer_info& record) const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t NODE_ID;
    QString NODE_NAME;
    QString USER_PWD;
    uint16_t NODE_TYPE;
    QString USER_NAME;
    QString NODE_IP;
    uint16_t NODE_PORT;
    uint32_t RESERVED;
    uint32_t m_mask;
};

class CMSUServersItem
{
public:
    CMSUServersItem();

    CMSUServersItem& operator=(const CONFIGPACK_STRUCT::_ncfg_storage_info& record);
    void ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_storage_info& record) const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t STROAGE_ID;
    QString STROAGE_NAME;
    QString USER_PWD;
    uint32_t PB_DISP_SERV_ID;
    uint32_t AUTHENTICATION_NODE_ID;
    uint32_t m_mask;
};

class COtherServersItem
{
public:
    COtherServersItem();

    COtherServersItem& operator=(const CONFIGPACK_STRUCT::_ncfg_other_server_info& record);
    void ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_other_server_info& record) const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t SERVERS_ID;
    QString SERVERS_NAME;
    QString USER_PWD;
    uint16_t NODE_TYPE;
    uint32_t AUTHENTICATION_SERVER_ID;
    uint32_t RESERVED;
    uint32_t m_mask;
};

class CMDUServersColBinding : public CADORecordBinding
{
public:
    CMDUServersColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CMDUServersItem() const;

    struct Data {
        int32_t nodeID;
        char nodeName[64];
        char userPwd[64];
        uint16_t nodeType;
        char userName[64];
        char nodeIP[64];
        uint16_t nodePort;
        int32_t reserved;
        uint32_t status[8];
    } m_data;
};

class CMSUServersColBinding : public CADORecordBinding
{
public:
    CMSUServersColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CMSUServersItem() const;

    struct Data {
        int32_t storageID;
        char storageName[64];
        char userPwd[64];
        int32_t playbackDispatchID;
        int32_t authNodeID;
        uint32_t status[5];
    } m_data;
};

class COtherServersColBinding : public CADORecordBinding
{
public:
    COtherServersColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator COtherServersItem() const;

    struct Data {
        int32_t serverID;
        char serverName[64];
        char userPwd[64];
        uint16_t nodeType;
        int32_t authServerID;
        int32_t reserved;
        uint32_t status[6];
    } m_data;
};

class CMDUServersTable : public CRecordTable<CMDUServersItem, CMDUServersColBinding>
{
public:
    explicit CMDUServersTable(CSQLiteConnect& connect) : CRecordTable(connect, QStringLiteral("T_DISPATCH_SERVERS")) {}

    // By NODE_ID; leaves the item's mask at 1.
    bool ModifyRecord(CMDUServersItem& item) { return ModifyByKey(item, 1); }
};

class CMSUServersTable : public CRecordTable<CMSUServersItem, CMSUServersColBinding>
{
public:
    explicit CMSUServersTable(CSQLiteConnect& connect) : CRecordTable(connect, QStringLiteral("T_STORAGE_SERVERS")) {}

    // By STROAGE_ID; leaves the item's mask at 1.
    bool ModifyRecord(CMSUServersItem& item) { return ModifyByKey(item, 1); }
};

class COtherServersTable : public CRecordTable<COtherServersItem, COtherServersColBinding>
{
public:
    explicit COtherServersTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_OTHER_SERVERS"))
    {
    }

    // An alarm server (node type 11) also creates T_ALARM_TRIGGER; a failure of that is logged
    // and leaves the result true.
    bool AddRecord(const COtherServersItem& item);
    // An alarm server also drops "T_ALARM_TRIGGER_<ID>"; a failure of that is logged.
    bool DeleteRecord(const COtherServersItem& item);
    // By SERVERS_ID; leaves the item's mask at 1.
    bool ModifyRecord(COtherServersItem& item) { return ModifyByKey(item, 1); }
};
