#include "corvane/Database/DeviceNodeTable.h"

#include <cstring>

namespace {


const char* const kColumns[] = {"DEVICE_ID",        "DEVICE_IP",    "DEVICE_PORT",  "DEVICE_NAME",
                                "DEVICE_CHANNELS",  "USER_NAME",    "USER_PWD",
                                "DEVICE_NODE_TYPE", "ALARM_IN_NUM", "ALARM_OUT_NUM"};
const CMaskBit kBits[] = {
    {0x001, 0, -1, false}, {0x002, 1, -1, true}, {0x004, 2, -1, true}, {0x008, 3, -1, true},
    {0x010, 4, -1, true},  {0x020, 5, -1, true}, {0x040, 6, -1, true}, {0x080, 7, -1, true},
    {0x100, 8, -1, true},  {0x200, 9, -1, true},
};

} // namespace

CDeviceNodeItem::CDeviceNodeItem()
    : DEVICE_ID(0), DEVICE_PORT(0), DEVICE_CHANNELS(0), DEVICE_NODE_TYPE(0), ALARM_IN_NUM(0),
      ALARM_OUT_NUM(0), m_mask(0xFFFF)
{
}

CDeviceNodeItem& CDeviceNodeItem::operator=(const CONFIGPACK_STRUCT::_ncfg_device_info& record)
{
    DEVICE_ID = static_cast<uint32_t>(record.nodeID);
    DEVICE_NAME = DbField::Get(record.name, sizeof record.name);
    DEVICE_IP = DbField::Get(record.address, sizeof record.address);
    DEVICE_PORT = record.port;
    DEVICE_CHANNELS = record.channelCount;
    USER_NAME = DbField::Get(record.userName, sizeof record.userName);
    USER_PWD = DbField::Get(record.password, sizeof record.password);
    DEVICE_NODE_TYPE = record.nodeType;
    ALARM_IN_NUM = static_cast<uint8_t>(record.sensorCount);
    ALARM_OUT_NUM = static_cast<uint8_t>(record.alarmOutCount);
    return *this;
}

CDeviceNodeItem::operator CONFIGPACK_STRUCT::_ncfg_device_info() const
{
    CONFIGPACK_STRUCT::_ncfg_device_info record;
    std::memset(&record, 0, sizeof record);
    record.nodeID = DEVICE_ID;
    DbField::Put(record.name, sizeof record.name, DEVICE_NAME);
    DbField::Put(record.address, sizeof record.address, DEVICE_IP);
    record.port = DEVICE_PORT;
    record.channelCount = DEVICE_CHANNELS;
    DbField::Put(record.userName, sizeof record.userName, USER_NAME);
    DbField::Put(record.password, sizeof record.password, USER_PWD);
    record.nodeType = DEVICE_NODE_TYPE;
    record.sensorCount = ALARM_IN_NUM;
    record.alarmOutCount = ALARM_OUT_NUM;
    return record;
}

const CMaskRules& CDeviceNodeItem::Rules()
{
    static const CMaskRules rules = {
        kColumns,
        10,
        kBits,
        10,
        0xFFFF,
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        {1, 2, 3, 4, 5, 6, 7, 8, 9},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
        "修改记录内容不能为空!",
    };
    return rules;
}

std::vector<CSqlValue> CDeviceNodeItem::ColumnValues() const
{
    return {
        CSqlValue::Int(DEVICE_ID),        CSqlValue::Str(DEVICE_IP),
        CSqlValue::Int(DEVICE_PORT),      CSqlValue::Str(DEVICE_NAME),
        CSqlValue::Int(DEVICE_CHANNELS),  CSqlValue::Str(USER_NAME),
        CSqlValue::Str(USER_PWD),         CSqlValue::Int(DEVICE_NODE_TYPE),
        CSqlValue::Int(ALARM_IN_NUM),     CSqlValue::Int(ALARM_OUT_NUM),
    };
}

const ADO_BINDING_ENTRY* CDeviceNodeColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adUnsignedInt, 0, deviceID, 1),
        KORVEL_ADO_ENTRY(2, adChar, 64, deviceIP, 1),
        KORVEL_ADO_ENTRY(3, adUnsignedSmallInt, 0, devicePort, 1),
        KORVEL_ADO_ENTRY(4, adChar, 64, deviceName, 1),
        KORVEL_ADO_ENTRY(5, adUnsignedSmallInt, 0, deviceChannels, 1),
        KORVEL_ADO_ENTRY(6, adChar, 64, userName, 1),
        KORVEL_ADO_ENTRY(7, adChar, 64, userPwd, 1),
        KORVEL_ADO_ENTRY(8, adUnsignedSmallInt, 0, nodeType, 1),
        KORVEL_ADO_ENTRY(9, adUnsignedTinyInt, 0, alarmIn, 1),
        KORVEL_ADO_ENTRY(10, adUnsignedTinyInt, 0, alarmOut, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CDeviceNodeColBinding::operator CDeviceNodeItem() const
{
    CDeviceNodeItem item;
    item.DEVICE_ID = m_data.deviceID;
    item.DEVICE_IP = QString::fromUtf8(m_data.deviceIP);
    item.DEVICE_PORT = m_data.devicePort;
    item.DEVICE_NAME = QString::fromUtf8(m_data.deviceName);
    item.DEVICE_CHANNELS = m_data.deviceChannels;
    item.USER_NAME = QString::fromUtf8(m_data.userName);
    item.USER_PWD = QString::fromUtf8(m_data.userPwd);
    item.DEVICE_NODE_TYPE = m_data.nodeType;
    item.ALARM_IN_NUM = m_data.alarmIn;
    item.ALARM_OUT_NUM = m_data.alarmOut;
    return item;
}

