// T_ALARM_TRIGGER: the alarm linkage rules of every alarm server, told apart by ADU_NODE_ID.
#pragma once

#include "corvane/Database/TableBase.h"
#include "layer3_abstract/ConfigPackStruct.h"

class CAlarmTrigItem
{
public:
    CAlarmTrigItem();

    CAlarmTrigItem& operator=(const CONFIGPACK_STRUCT::_alarm_trigger_info& record);
    operator CONFIGPACK_STRUCT::_alarm_trigger_info() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t INDEX_ID;
    uint32_t ADU_NODE_ID;
    uint32_t NODE_ID;
    uint8_t ALARM_TYPE;
    uint32_t TRIGGER_TYPE;
    uint32_t TRIGGER_INFO_1;
    uint32_t TRIGGER_INFO_2;
    uint32_t m_mask;
};

class CAlarmTrigColBinding : public CADORecordBinding
{
public:
    CAlarmTrigColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CAlarmTrigItem() const;

    struct Data {
        uint32_t indexID;
        uint32_t aduNodeID;
        uint32_t nodeID;
        uint8_t alarmType;
        uint32_t triggerType;
        uint32_t triggerInfo1;
        uint32_t triggerInfo2;
        uint32_t status[7];
    } m_data;
};

class CAlarmTrigTable : public CRecordTable<CAlarmTrigItem, CAlarmTrigColBinding>
{
public:
    // Without SetTableName every operation fails.
    explicit CAlarmTrigTable(CSQLiteConnect& connect) : CRecordTable(connect, QString()) {}

    // Every alarm server keeps its rules in "T_ALARM_TRIGGER"; the ID does not change that.
    void SetTableName(unsigned int aduNodeID);
    const QString& GetTableName() const { return m_tableName; }

    // Matches a copy of the item with mask 0x67 (the first five columns); the item's mask names
    // the columns set. False when no row matched.
    bool ModifyRecord(const CAlarmTrigItem& item);
    // False when no row matched.
    bool ModifyRecord(const CAlarmTrigItem& old, const CAlarmTrigItem& changed);
};
