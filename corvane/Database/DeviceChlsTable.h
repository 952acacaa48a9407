// What a device carries: T_DEVICE_CHLS_INFO (channels), T_CHL_STREAM_INFO (stream information)
// and T_DEVICE_SENSOR_INFO (alarm inputs).
#pragma once

#include "corvane/Database/TableBase.h"
#include "layer3_abstract/ConfigPackStruct.h"

class CDeviceChlsItem
{
public:
    CDeviceChlsItem();

    CDeviceChlsItem& operator=(const CONFIGPACK_STRUCT::_ncfg_device_ch_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_device_ch_info() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t NODE_ID;
    uint16_t CHL_NUMBER;
    uint32_t NODE_PARENT_ID;
    QString CHANNEL_NAME;
    uint8_t Stream_Count;
    uint8_t Main_Stream;
    uint8_t First_Sub_Stream;
    uint8_t Rec_Stream;
    uint8_t Mobile_Stream;
    uint32_t m_mask;
};

class CDeviceChStreamItem
{
public:
    CDeviceChStreamItem();

    CDeviceChStreamItem& operator=(const CONFIGPACK_STRUCT::_ncfg_ch_stream_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_ch_stream_info() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t CHANNEL_ID;
    QString STREAMINFO;
    uint32_t m_mask;
};

class CDeviceSensorItem
{
public:
    CDeviceSensorItem();

    CDeviceSensorItem& operator=(const CONFIGPACK_STRUCT::_ncfg_device_sensor_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_device_sensor_info() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t NODE_ID;
    uint16_t SENSOR_NUMBER;
    uint32_t DEV_ID;
    QString SENSOR_NAME;
    uint8_t ENABLE;
    uint32_t m_mask;
};

class CDeviceChlsColBinding : public CADORecordBinding
{
public:
    CDeviceChlsColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CDeviceChlsItem() const;

    struct Data {
        uint32_t nodeID;
        uint16_t chlNumber;
        uint32_t parentID;
        uint8_t streamCount;
        char name[64];
        uint8_t mainStream;
        uint8_t subStream;
        uint8_t recStream;
        uint8_t mobileStream;
        uint32_t status[9];
    } m_data;
};

class CDeviceChStreamColBinding : public CADORecordBinding
{
public:
    CDeviceChStreamColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CDeviceChStreamItem() const;

    struct Data {
        uint32_t channelID;
        char streamInfo[252];
        uint32_t status[2];
    } m_data;
};

class CDeviceSensorColBinding : public CADORecordBinding
{
public:
    CDeviceSensorColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CDeviceSensorItem() const;

    struct Data {
        uint32_t nodeID;
        uint16_t sensorNumber;
        uint32_t deviceID;
        uint8_t enable;
        char name[64];
        uint32_t status[5];
    } m_data;
};

class CDeviceChlsTable : public CRecordTable<CDeviceChlsItem, CDeviceChlsColBinding>
{
public:
    explicit CDeviceChlsTable(CSQLiteConnect& connect) : CRecordTable(connect, QStringLiteral("T_DEVICE_CHLS_INFO")) {}

    // By NODE_ID; leaves the item's mask at 0x01.
    bool ModifyRecord(CDeviceChlsItem& item) { return ModifyByKey(item, 0x01); }
};

class CDeviceChStreamTable : public CRecordTable<CDeviceChStreamItem, CDeviceChStreamColBinding>
{
public:
    explicit CDeviceChStreamTable(CSQLiteConnect& connect) : CRecordTable(connect, QStringLiteral("T_CHL_STREAM_INFO")) {}

    // By CHANNEL_ID; leaves the item's mask at 0x01. A channel whose stream text was never
    // stored has no row yet: the row is added, so that a first report lasts like a later one.
    bool ModifyRecord(CDeviceChStreamItem& item)
    {
        const CDeviceChStreamItem whole = item;
        if (!ModifyByKey(item, 0x01))
            return false;
        return GetLastChanges() > 0 || AddRecord(whole);
    }
};

class CDeviceSensorTable : public CRecordTable<CDeviceSensorItem, CDeviceSensorColBinding>
{
public:
    explicit CDeviceSensorTable(CSQLiteConnect& connect) : CRecordTable(connect, QStringLiteral("T_DEVICE_SENSOR_INFO")) {}

    // By NODE_ID; leaves the item's mask at 0x01.
    bool ModifyRecord(CDeviceSensorItem& item) { return ModifyByKey(item, 0x01); }
};
