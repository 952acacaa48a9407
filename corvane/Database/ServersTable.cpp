#include "corvane/Database/ServersTable.h"

#include <cstring>

#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/TypeCheck.h"

namespace {

const char kEmptyModify[] = "修改记录内容不能为空!";

const char* const kDispatchColumns[] = {"NODE_ID",   "NODE_NAME", "USER_PWD",  "NODE_TYPE",
                                        "USER_NAME", "NODE_IP",   "NODE_PORT", "RESERVED"};
const CMaskBit kDispatchBits[] = {
    {0x01, 0, -1, false}, {0x02, 1, -1, true}, {0x04, 2, -1, true}, {0x08, 3, -1, true},
    {0x10, 4, -1, true},  {0x20, 5, -1, true}, {0x40, 6, -1, true}, {0x80, 7, -1, true},
};

const char* const kStorageColumns[] = {"STROAGE_ID", "STROAGE_NAME", "USER_PWD", "PB_DISP_SERV_ID",
                                       "AUTHENTICATION_NODE_ID"};
const CMaskBit kStorageBits[] = {
    {0x01, 0, -1, false}, {0x02, 1, -1, true}, {0x04, 2, -1, true},
    {0x08, 3, -1, true},  {0x10, 4, -1, true},
};

const char* const kOtherColumns[] = {"SERVERS_ID", "SERVERS_NAME",             "USER_PWD",
                                     "NODE_TYPE",  "AUTHENTICATION_SERVER_ID", "RESERVED"};
const CMaskBit kOtherBits[] = {
    {0x01, 0, -1, false}, {0x02, 1, -1, true}, {0x04, 2, -1, true},
    {0x08, 3, -1, true},  {0x10, 4, -1, true}, {0x20, 5, -1, true},
};

const char kCreateAlarmTrigger[] =
    "CREATE TABLE T_ALARM_TRIGGER(INDEX_ID long NOT NULL, ADU_NODE_ID long NOT NULL, NODE_ID long "
    "NOT NULL, ALARM_TYPE BYTE NOT NULL, TRIGGER_TYPE long NOT NULL, TRIGGER_INFO_1 long, "
    "TRIGGER_INFO_2 long)";

} // namespace

// ---------------------------------------------------------------- transfer servers

CMDUServersItem::CMDUServersItem()
    : NODE_ID(0), NODE_TYPE(0), NODE_PORT(0), RESERVED(0), m_mask(0xFFFF)
{
}

CMDUServersItem& CMDUServersItem::operator=(const CONFIGPACK_STRUCT::_ncfg_transfer_info& record)
{
    NODE_ID = static_cast<uint32_t>(record.nodeID);
    NODE_NAME = DbField::Get(record.name, sizeof record.name);
    USER_PWD = DbField::Get(record.password, sizeof record.password);
    NODE_TYPE = record.nodeType;
    USER_NAME = DbField::Get(record.userName, sizeof record.userName);
    NODE_IP = record.addressCount > 0 ? DbField::Get(record.address1[0], sizeof record.address1[0])
                                      : QString();
    NODE_PORT = record.port;
    return *this;
}

void CMDUServersItem::ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_transfer_info& record) const
{
    record.modifyMask = CONFIGPACK_STRUCT::SERVER_MODIFY_ALL;
    record.nodeID = NODE_ID;
    record.nodeType = NODE_TYPE;
    record.port = NODE_PORT;
    DbField::Put(record.name, sizeof record.name, NODE_NAME);
    DbField::Put(record.password, sizeof record.password, USER_PWD);
    DbField::Put(record.userName, sizeof record.userName, USER_NAME);
    if (!NODE_IP.isEmpty()) {
        DbField::Put(record.address1[0], sizeof record.address1[0], NODE_IP);
        record.addressCount = 1;
    }
}

const CMaskRules& CMDUServersItem::Rules()
{
    static const CMaskRules rules = {
        kDispatchColumns,
        8,
        kDispatchBits,
        8,
        0xFFFF,
        {0, 1, 2, 3, 4, 5, 6, 7},
        {1, 2, 3, 4, 5, 6, 7},
        {0, 1, 2, 3, 4, 5, 6, 7},
        kEmptyModify,
    };
    return rules;
}

std::vector<CSqlValue> CMDUServersItem::ColumnValues() const
{
    return {
        CSqlValue::Int(NODE_ID),   CSqlValue::Str(NODE_NAME), CSqlValue::Str(USER_PWD),
        CSqlValue::Int(NODE_TYPE), CSqlValue::Str(USER_NAME), CSqlValue::Str(NODE_IP),
        CSqlValue::Int(NODE_PORT), CSqlValue::Int(RESERVED),
    };
}

const ADO_BINDING_ENTRY* CMDUServersColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, nodeID, 1),
        KORVEL_ADO_ENTRY(2, adChar, 64, nodeName, 1),
        KORVEL_ADO_ENTRY(3, adChar, 64, userPwd, 1),
        KORVEL_ADO_ENTRY(4, adUnsignedSmallInt, 0, nodeType, 1),
        KORVEL_ADO_ENTRY(5, adChar, 64, userName, 1),
        KORVEL_ADO_ENTRY(6, adChar, 64, nodeIP, 1),
        KORVEL_ADO_ENTRY(7, adUnsignedSmallInt, 0, nodePort, 1),
        KORVEL_ADO_ENTRY(8, adInteger, 0, reserved, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CMDUServersColBinding::operator CMDUServersItem() const
{
    CMDUServersItem item;
    item.NODE_ID = static_cast<uint32_t>(m_data.nodeID);
    item.NODE_NAME = QString::fromUtf8(m_data.nodeName);
    item.USER_PWD = QString::fromUtf8(m_data.userPwd);
    item.NODE_TYPE = m_data.nodeType;
    item.USER_NAME = QString::fromUtf8(m_data.userName);
    item.NODE_IP = QString::fromUtf8(m_data.nodeIP);
    item.NODE_PORT = m_data.nodePort;
    item.RESERVED = static_cast<uint32_t>(m_data.reserved);
    return item;
}

// ---------------------------------------------------------------- storage servers

CMSUServersItem::CMSUServersItem()
    : STROAGE_ID(0), PB_DISP_SERV_ID(0), AUTHENTICATION_NODE_ID(0), m_mask(0xFF)
{
}

CMSUServersItem& CMSUServersItem::operator=(const CONFIGPACK_STRUCT::_ncfg_storage_info& record)
{
    STROAGE_ID = static_cast<uint32_t>(record.nodeID);
    STROAGE_NAME = DbField::Get(record.name, sizeof record.name);
    USER_PWD = DbField::Get(record.password, sizeof record.password);
    PB_DISP_SERV_ID = static_cast<uint32_t>(record.playbackDispatchID);
    AUTHENTICATION_NODE_ID = static_cast<uint32_t>(record.authNodeID);
    return *this;
}

void CMSUServersItem::ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_storage_info& record) const
{
    record.modifyMask = CONFIGPACK_STRUCT::SERVER_MODIFY_ALL;
    record.nodeID = STROAGE_ID;
    record.playbackDispatchID = PB_DISP_SERV_ID;
    record.authNodeID = AUTHENTICATION_NODE_ID;
    DbField::Put(record.name, sizeof record.name, STROAGE_NAME);
    DbField::Put(record.password, sizeof record.password, USER_PWD);
    record.port = 0;
}

const CMaskRules& CMSUServersItem::Rules()
{
    static const CMaskRules rules = {
        kStorageColumns, 5, kStorageBits, 5, 0xFF, {0, 1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 2, 3, 4},
        kEmptyModify,
    };
    return rules;
}

std::vector<CSqlValue> CMSUServersItem::ColumnValues() const
{
    return {
        CSqlValue::Int(STROAGE_ID),      CSqlValue::Str(STROAGE_NAME),
        CSqlValue::Str(USER_PWD),        CSqlValue::Int(PB_DISP_SERV_ID),
        CSqlValue::Int(AUTHENTICATION_NODE_ID),
    };
}

const ADO_BINDING_ENTRY* CMSUServersColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, storageID, 1),
        KORVEL_ADO_ENTRY(2, adChar, 64, storageName, 1),
        KORVEL_ADO_ENTRY(3, adChar, 64, userPwd, 1),
        KORVEL_ADO_ENTRY(4, adInteger, 0, playbackDispatchID, 1),
        KORVEL_ADO_ENTRY(5, adInteger, 0, authNodeID, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CMSUServersColBinding::operator CMSUServersItem() const
{
    CMSUServersItem item;
    item.STROAGE_ID = static_cast<uint32_t>(m_data.storageID);
    item.STROAGE_NAME = QString::fromUtf8(m_data.storageName);
    item.USER_PWD = QString::fromUtf8(m_data.userPwd);
    item.PB_DISP_SERV_ID = static_cast<uint32_t>(m_data.playbackDispatchID);
    item.AUTHENTICATION_NODE_ID = static_cast<uint32_t>(m_data.authNodeID);
    return item;
}

// ---------------------------------------------------------------- other servers

COtherServersItem::COtherServersItem()
    : SERVERS_ID(0), NODE_TYPE(0), AUTHENTICATION_SERVER_ID(0), RESERVED(0), m_mask(0xFF)
{
}

COtherServersItem&
COtherServersItem::operator=(const CONFIGPACK_STRUCT::_ncfg_other_server_info& record)
{
    SERVERS_ID = static_cast<uint32_t>(record.nodeID);
    SERVERS_NAME = DbField::Get(record.name, sizeof record.name);
    USER_PWD = DbField::Get(record.password, sizeof record.password);
    NODE_TYPE = record.nodeType;
    AUTHENTICATION_SERVER_ID = static_cast<uint32_t>(record.authServerID);
    return *this;
}

void COtherServersItem::ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_other_server_info& record) const
{
    record.modifyMask = CONFIGPACK_STRUCT::SERVER_MODIFY_ALL;
    record.nodeID = SERVERS_ID;
    record.nodeType = NODE_TYPE;
    record.authServerID = AUTHENTICATION_SERVER_ID;
    DbField::Put(record.name, sizeof record.name, SERVERS_NAME);
    DbField::Put(record.password, sizeof record.password, USER_PWD);
    record.port = 0;
}

const CMaskRules& COtherServersItem::Rules()
{
    static const CMaskRules rules = {
        kOtherColumns,      6, kOtherBits, 6, 0xFF, {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5},
        {0, 1, 2, 3, 4, 5}, kEmptyModify,
    };
    return rules;
}

std::vector<CSqlValue> COtherServersItem::ColumnValues() const
{
    return {
        CSqlValue::Int(SERVERS_ID), CSqlValue::Str(SERVERS_NAME),
        CSqlValue::Str(USER_PWD),   CSqlValue::Int(NODE_TYPE),
        CSqlValue::Int(AUTHENTICATION_SERVER_ID), CSqlValue::Int(RESERVED),
    };
}

const ADO_BINDING_ENTRY* COtherServersColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, serverID, 1),
        KORVEL_ADO_ENTRY(2, adChar, 64, serverName, 1),
        KORVEL_ADO_ENTRY(3, adChar, 64, userPwd, 1),
        KORVEL_ADO_ENTRY(4, adUnsignedSmallInt, 0, nodeType, 1),
        KORVEL_ADO_ENTRY(5, adInteger, 0, authServerID, 1),
        KORVEL_ADO_ENTRY(6, adInteger, 0, reserved, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

COtherServersColBinding::operator COtherServersItem() const
{
    COtherServersItem item;
    item.SERVERS_ID = static_cast<uint32_t>(m_data.serverID);
    item.SERVERS_NAME = QString::fromUtf8(m_data.serverName);
    item.USER_PWD = QString::fromUtf8(m_data.userPwd);
    item.NODE_TYPE = m_data.nodeType;
    item.AUTHENTICATION_SERVER_ID = static_cast<uint32_t>(m_data.authServerID);
    item.RESERVED = static_cast<uint32_t>(m_data.reserved);
    return item;
}

bool COtherServersTable::AddRecord(const COtherServersItem& item)
{
    if (!Insert(m_tableName, item))
        return false;
    if (CTypeCheck::IsADU_s(item.NODE_TYPE) && !ExecuteSQL(QLatin1String(kCreateAlarmTrigger)))
        CDebugLog::AbnormalLog("创建告警服务器的报警信息表不成功！", __FILE__, __LINE__);
    return true;
}

bool COtherServersTable::DeleteRecord(const COtherServersItem& item)
{
    if (!Delete(m_tableName, item))
        return false;
    if (CTypeCheck::IsADU_s(item.NODE_TYPE)) {
        const QString drop = QStringLiteral("DROP TABLE T_ALARM_TRIGGER_%1").arg(item.SERVERS_ID);
        if (!ExecuteSQL(drop))
            CDebugLog::AbnormalLog("删除告警服务器的报警信息表不成功，可能表不存在！", __FILE__,
                                   __LINE__);
    }
    return true;
}

