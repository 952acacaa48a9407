// T_DEVICE_NODE: the front-end devices.
#pragma once

#include "corvane/Database/TableBase.h"
#include "layer3_abstract/ConfigPackStruct.h"

class CDeviceNodeItem
{
public:
    CDeviceNodeItem();
    CDeviceNodeItem(const CDeviceNodeItem&) = default;
    CDeviceNodeItem& operator=(const CDeviceNodeItem&) = default;
    ~CDeviceNodeItem() = default;

    CDeviceNodeItem& operator=(const CONFIGPACK_STRUCT::_ncfg_device_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_device_info() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t DEVICE_ID;
    QString DEVICE_IP;
    uint16_t DEVICE_PORT;
    QString DEVICE_NAME;
    uint16_t DEVICE_CHANNELS;
    QString USER_NAME;
    QString USER_PWD;
    uint16_t DEVICE_NODE_TYPE;
    uint8_t ALARM_IN_NUM;
    uint8_t ALARM_OUT_NUM;
    uint32_t m_mask;
};

class CDeviceNodeColBinding : public CADORecordBinding
{
public:
    CDeviceNodeColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CDeviceNodeItem() const;

    struct Data {
        uint32_t deviceID;
        char deviceIP[64];
        uint16_t devicePort;
        char deviceName[64];
        uint16_t deviceChannels;
        char userName[64];
        char userPwd[64];
        uint16_t nodeType;
        uint8_t alarmIn;
        uint8_t alarmOut;
        uint32_t status[10];
    } m_data;
};

class CDeviceNodeTable : public CRecordTable<CDeviceNodeItem, CDeviceNodeColBinding>
{
public:
    explicit CDeviceNodeTable(CSQLiteConnect& connect) : CRecordTable(connect, QStringLiteral("T_DEVICE_NODE")) {}

    // By DEVICE_ID; leaves the item's mask at 0x001.
    bool ModifyRecord(CDeviceNodeItem& item) { return ModifyByKey(item, 0x001); }
};
