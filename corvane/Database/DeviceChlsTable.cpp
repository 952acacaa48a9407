#include "corvane/Database/DeviceChlsTable.h"

#include <cstring>

namespace {

const char kEmptyModify[] = "修改记录操作,内容不能为空!";

const char* const kChannelColumns[] = {"NODE_ID",      "CHL_NUMBER",  "NODE_PARENT_ID",
                                       "Stream_Count", "CHANNEL_NAME", "Main_Stream",
                                       "First_Sub_Stream", "Rec_Stream", "Mobile_Stream"};
const CMaskBit kChannelBits[] = {
    {0x001, 0, -1, false}, {0x002, 1, -1, true}, {0x004, 2, -1, true},
    {0x008, 3, -1, true},  {0x010, 4, -1, true}, {0x020, 5, -1, true},
    {0x040, 6, -1, true},  {0x080, 7, -1, true}, {0x100, 8, -1, true},
};

const char* const kStreamColumns[] = {"CHANNEL_ID", "STREAMINFO"};
const CMaskBit kStreamBits[] = {{0x01, 0, -1, true}, {0x02, 1, -1, true}};

const char* const kSensorColumns[] = {"NODE_ID", "SENSOR_NUMBER", "DEV_ID", "ENABLE",
                                      "SENSOR_NAME"};
const CMaskBit kSensorBits[] = {
    {0x01, 0, -1, false}, {0x02, 1, -1, true}, {0x04, 2, -1, true},
    {0x08, 4, -1, true},  {0x10, 3, -1, true},
};

} // namespace

// ---------------------------------------------------------------- channels

CDeviceChlsItem::CDeviceChlsItem()
    : NODE_ID(0), CHL_NUMBER(0), NODE_PARENT_ID(0), Stream_Count(0), Main_Stream(0),
      First_Sub_Stream(0), Rec_Stream(0), Mobile_Stream(0), m_mask(0xFF)
{
}

CDeviceChlsItem& CDeviceChlsItem::operator=(const CONFIGPACK_STRUCT::_ncfg_device_ch_info& record)
{
    NODE_PARENT_ID = static_cast<uint32_t>(record.deviceID);
    CHL_NUMBER = static_cast<uint16_t>(record.channelNumber);
    NODE_ID = static_cast<uint32_t>(record.nodeID);
    CHANNEL_NAME = DbField::Get(record.name, sizeof record.name);
    Stream_Count = record.streamCount;
    Main_Stream = record.mainStream;
    First_Sub_Stream = record.subStream;
    Rec_Stream = record.recordStream;
    Mobile_Stream = record.mobileStream;
    return *this;
}

CDeviceChlsItem::operator CONFIGPACK_STRUCT::_ncfg_device_ch_info() const
{
    CONFIGPACK_STRUCT::_ncfg_device_ch_info record;
    std::memset(&record, 0, sizeof record);
    record.deviceID = NODE_PARENT_ID;
    record.channelNumber = CHL_NUMBER;
    record.nodeID = NODE_ID;
    DbField::Put(record.name, sizeof record.name, CHANNEL_NAME);
    record.streamCount = Stream_Count;
    record.mainStream = Main_Stream;
    record.subStream = First_Sub_Stream;
    record.recordStream = Rec_Stream;
    record.mobileStream = Mobile_Stream;
    return record;
}

const CMaskRules& CDeviceChlsItem::Rules()
{
    static const CMaskRules rules = {
        kChannelColumns,
        9,
        kChannelBits,
        9,
        0xFF,
        {0, 1, 2, 3, 4, 5, 6, 7, 8},
        {1, 2, 3, 4, 5, 6, 7, 8},
        {0, 1, 2, 3, 4, 5, 6, 7, 8},
        kEmptyModify,
    };
    return rules;
}

std::vector<CSqlValue> CDeviceChlsItem::ColumnValues() const
{
    return {
        CSqlValue::Int(NODE_ID),          CSqlValue::Int(CHL_NUMBER),
        CSqlValue::Int(NODE_PARENT_ID),   CSqlValue::Int(Stream_Count),
        CSqlValue::Str(CHANNEL_NAME),     CSqlValue::Int(Main_Stream),
        CSqlValue::Int(First_Sub_Stream), CSqlValue::Int(Rec_Stream),
        CSqlValue::Int(Mobile_Stream),
    };
}

const ADO_BINDING_ENTRY* CDeviceChlsColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, nodeID, 1),
        KORVEL_ADO_ENTRY(2, adUnsignedSmallInt, 0, chlNumber, 1),
        KORVEL_ADO_ENTRY(3, adInteger, 0, parentID, 1),
        KORVEL_ADO_ENTRY(4, adUnsignedTinyInt, 0, streamCount, 1),
        KORVEL_ADO_ENTRY(5, adChar, 64, name, 1),
        KORVEL_ADO_ENTRY(6, adUnsignedTinyInt, 0, mainStream, 1),
        KORVEL_ADO_ENTRY(7, adUnsignedTinyInt, 0, subStream, 1),
        KORVEL_ADO_ENTRY(8, adUnsignedTinyInt, 0, recStream, 1),
        KORVEL_ADO_ENTRY(9, adUnsignedTinyInt, 0, mobileStream, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CDeviceChlsColBinding::operator CDeviceChlsItem() const
{
    CDeviceChlsItem item;
    item.NODE_ID = m_data.nodeID;
    item.CHL_NUMBER = m_data.chlNumber;
    item.NODE_PARENT_ID = m_data.parentID;
    item.Stream_Count = m_data.streamCount;
    item.CHANNEL_NAME = QString::fromUtf8(m_data.name);
    item.Main_Stream = m_data.mainStream;
    item.First_Sub_Stream = m_data.subStream;
    item.Rec_Stream = m_data.recStream;
    item.Mobile_Stream = m_data.mobileStream;
    return item;
}

// ---------------------------------------------------------------- stream information

CDeviceChStreamItem::CDeviceChStreamItem() : CHANNEL_ID(0), m_mask(0xFF) {}

CDeviceChStreamItem&
CDeviceChStreamItem::operator=(const CONFIGPACK_STRUCT::_ncfg_ch_stream_info& record)
{
    CHANNEL_ID = static_cast<uint32_t>(record.nodeID);
    STREAMINFO = DbField::Get(record.streamInfo, sizeof record.streamInfo);
    return *this;
}

CDeviceChStreamItem::operator CONFIGPACK_STRUCT::_ncfg_ch_stream_info() const
{
    CONFIGPACK_STRUCT::_ncfg_ch_stream_info record;
    std::memset(&record, 0, sizeof record);
    record.nodeID = CHANNEL_ID;
    DbField::Put(record.streamInfo, sizeof record.streamInfo, STREAMINFO);
    return record;
}

const CMaskRules& CDeviceChStreamItem::Rules()
{
    static const CMaskRules rules = {kStreamColumns, 2, kStreamBits, 2, 0xFF, {0, 1}, {0, 1},
                                     {0, 1},         kEmptyModify};
    return rules;
}

std::vector<CSqlValue> CDeviceChStreamItem::ColumnValues() const
{
    return {CSqlValue::Int(CHANNEL_ID), CSqlValue::Str(STREAMINFO)};
}

const ADO_BINDING_ENTRY* CDeviceChStreamColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, channelID, 1),
        KORVEL_ADO_ENTRY(2, adChar, 252, streamInfo, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CDeviceChStreamColBinding::operator CDeviceChStreamItem() const
{
    CDeviceChStreamItem item;
    item.CHANNEL_ID = m_data.channelID;
    item.STREAMINFO = QString::fromUtf8(m_data.streamInfo);
    return item;
}

// ---------------------------------------------------------------- alarm inputs

CDeviceSensorItem::CDeviceSensorItem()
    : NODE_ID(0), SENSOR_NUMBER(0), DEV_ID(0), ENABLE(0), m_mask(0xFF)
{
}

CDeviceSensorItem&
CDeviceSensorItem::operator=(const CONFIGPACK_STRUCT::_ncfg_device_sensor_info& record)
{
    DEV_ID = static_cast<uint32_t>(record.deviceID);
    SENSOR_NUMBER = static_cast<uint16_t>(record.sensorNumber);
    NODE_ID = static_cast<uint32_t>(record.nodeID);
    SENSOR_NAME = DbField::Get(record.name, sizeof record.name);
    ENABLE = record.enable;
    return *this;
}

CDeviceSensorItem::operator CONFIGPACK_STRUCT::_ncfg_device_sensor_info() const
{
    CONFIGPACK_STRUCT::_ncfg_device_sensor_info record;
    std::memset(&record, 0, sizeof record);
    record.deviceID = DEV_ID;
    record.sensorNumber = SENSOR_NUMBER;
    record.nodeID = NODE_ID;
    DbField::Put(record.name, sizeof record.name, SENSOR_NAME);
    record.enable = ENABLE;
    return record;
}

const CMaskRules& CDeviceSensorItem::Rules()
{
    static const CMaskRules rules = {
        kSensorColumns, 5, kSensorBits, 5, 0xFF, {0, 1, 2, 3, 4}, {1, 2, 4, 3}, {0, 1, 2, 3, 4},
        kEmptyModify,
    };
    return rules;
}

std::vector<CSqlValue> CDeviceSensorItem::ColumnValues() const
{
    return {CSqlValue::Int(NODE_ID), CSqlValue::Int(SENSOR_NUMBER), CSqlValue::Int(DEV_ID),
            CSqlValue::Int(ENABLE), CSqlValue::Str(SENSOR_NAME)};
}

const ADO_BINDING_ENTRY* CDeviceSensorColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, nodeID, 1),
        KORVEL_ADO_ENTRY(2, adUnsignedSmallInt, 0, sensorNumber, 1),
        KORVEL_ADO_ENTRY(3, adInteger, 0, deviceID, 1),
        KORVEL_ADO_ENTRY(4, adUnsignedTinyInt, 0, enable, 1),
        KORVEL_ADO_ENTRY(5, adChar, 64, name, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CDeviceSensorColBinding::operator CDeviceSensorItem() const
{
    CDeviceSensorItem item;
    item.NODE_ID = m_data.nodeID;
    item.SENSOR_NUMBER = m_data.sensorNumber;
    item.DEV_ID = m_data.deviceID;
    item.ENABLE = m_data.enable;
    item.SENSOR_NAME = QString::fromUtf8(m_data.name);
    return item;
}

