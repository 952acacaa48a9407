// Schedules: T_SCHEDULE_NAME, T_SCHEDULE_INFO and the three node-schedule link tables.
#pragma once

#include "corvane/Database/TableBase.h"
#include "layer3_abstract/ConfigPackStruct.h"

class CSchNameItem
{
public:
    CSchNameItem();

    CSchNameItem& operator=(const CONFIGPACK_STRUCT::_schedule_name& record);
    operator CONFIGPACK_STRUCT::_schedule_name() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t ITEM_ID;
    QString SCH_NAME;
    uint64_t m_mask;
};

class CSchTimeSecItem
{
public:
    CSchTimeSecItem();

    CSchTimeSecItem& operator=(const CONFIGPACK_STRUCT::_schedule_time_section& record);
    operator CONFIGPACK_STRUCT::_schedule_time_section() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t ITEM_ID;
    uint32_t ITEM_TYPE;
    uint32_t WEEK_DAY;
    uint32_t START_TIME;
    uint32_t END_TIME;
    uint32_t RESERVE_FIELD;
    uint64_t m_mask;
};

class CScheduleItem
{
public:
    CScheduleItem();

    CScheduleItem& operator=(const CONFIGPACK_STRUCT::_node_schedule_info& record);
    operator CONFIGPACK_STRUCT::_node_schedule_info() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t NODE_ID;
    uint32_t SCHEDULE_ID;
    uint64_t m_mask;
};

class CSchNameColBinding : public CADORecordBinding
{
public:
    CSchNameColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CSchNameItem() const;

    struct Data {
        int32_t itemID;
        char name[252];
        uint32_t status[2];
    } m_data;
};

class CSchTimeSecColBinding : public CADORecordBinding
{
public:
    CSchTimeSecColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CSchTimeSecItem() const;

    struct Data {
        int32_t itemID;
        int32_t itemType;
        int32_t weekDay;
        int32_t startTime;
        int32_t endTime;
        int32_t reserve;
        uint32_t status[6];
    } m_data;
};

class CScheduleColBinding : public CADORecordBinding
{
public:
    CScheduleColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CScheduleItem() const;

    struct Data {
        int32_t nodeID;
        int32_t scheduleID;
        uint32_t status[2];
    } m_data;
};

class CSchNameTable : public CRecordTable<CSchNameItem, CSchNameColBinding>
{
public:
    explicit CSchNameTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_SCHEDULE_NAME"))
    {
    }

    using CRecordTable::AddRecord;
    // Takes the items off the list; false when any insert failed.
    bool AddRecord(std::list<CSchNameItem>& list) { return AddList(list); }
    bool ModifyRecord(const CSchNameItem& old, const CSchNameItem& changed)
    {
        return ModifyMatching(old, changed);
    }
};

class CSchTimeSceTable : public CRecordTable<CSchTimeSecItem, CSchTimeSecColBinding>
{
public:
    explicit CSchTimeSceTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_SCHEDULE_INFO"))
    {
    }

    // One insert per item; true for count 0, false when any insert failed.
    bool AddRecord(const CSchTimeSecItem* items, uint16_t count);
};

class CScheduleTable : public CRecordTable<CScheduleItem, CScheduleColBinding>
{
public:
    explicit CScheduleTable(CSQLiteConnect& connect) : CRecordTable(connect, QString()) {}

    // 771, 1537 and 1538 name their table; any other ID leaves the name as it was.
    void SetTableName(int dataItemID);
    const QString& GetTableName() const { return m_tableName; }

    // Inserts the second item; the first is not read.
    bool AddRecord(const CScheduleItem& first, const CScheduleItem& second);
    // Takes the items off the list; false when any insert failed.
    bool AddRecord(std::list<CScheduleItem>& list) { return AddList(list); }
    bool ModifyRecord(const CScheduleItem& old, const CScheduleItem& changed)
    {
        return ModifyMatching(old, changed);
    }
};
