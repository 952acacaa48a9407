// T_VIEW_AREA_INFO: the areas of the installation.
#pragma once

#include "corvane/Database/TableBase.h"
#include "layer3_abstract/ConfigPackStruct.h"

class CAreaInfoItem
{
public:
    CAreaInfoItem();
    // Two neighbouring parameters of the same type: swapped IDs compile without a warning.
    CAreaInfoItem(uint32_t nodeID, uint32_t parentID, const QString& name);

    // Node ID and name; the parent becomes 0.
    CAreaInfoItem& operator=(const CONFIGPACK_STRUCT::_ncfg_area_info& record);
    // Parent_Node_ID does not go into the record.
    operator CONFIGPACK_STRUCT::_ncfg_area_info() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t Node_ID;
    uint32_t Parent_Node_ID;
    QString Node_Name;
    // Both constructors set 255, which includes the bits of all three columns. Set it to 0 for a
    // filter without conditions.
    int32_t m_mask;
};

class CAreaInfoColBinding : public CADORecordBinding
{
public:
    // The base receives only the address, since m_data is not yet constructed then; m_data()
    // zeroes the buffer afterwards.
    CAreaInfoColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CAreaInfoItem() const;

    struct Data {
        int32_t parentID;
        int32_t nodeID;
        char name[64];
        uint32_t status[3];
    } m_data;
};

class CAreaInfoTable : public CRecordTable<CAreaInfoItem, CAreaInfoColBinding>
{
public:
    explicit CAreaInfoTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_VIEW_AREA_INFO"))
    {
    }

    // By Node_ID; leaves the item's mask at 2.
    bool ModifyRecord(CAreaInfoItem& item) { return ModifyByKey(item, 2); }
    bool ModifyRecord(const CAreaInfoItem& old, const CAreaInfoItem& changed)
    {
        // Passes on the result without looking at the change count, unlike the modify of
        // CAlarmTrigTable.
        return ModifyMatching(old, changed);
    }
};
