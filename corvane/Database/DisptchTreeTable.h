// Parent-child relations: T_DISPTCH_TREE (transfer server to device) and T_AREA_TREE (area to
// the node placed in it). Both hold the parent first, then the child.
#pragma once

#include "corvane/Database/TableBase.h"
#include "layer3_abstract/ConfigPackStruct.h"

class CDisptchTreeItem
{
public:
    CDisptchTreeItem();

    CDisptchTreeItem& operator=(const CONFIGPACK_STRUCT::_ncfg_disptch_device_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_disptch_device_info() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t DISPTCH_CHILD_ID;
    uint32_t DISPTCH_PARENT_ID;
    uint32_t m_mask;
};

class CDisptchTreeColBinding : public CADORecordBinding
{
public:
    CDisptchTreeColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CDisptchTreeItem() const;

    struct Data {
        uint32_t childID;
        uint32_t parentID;
        uint32_t status[2];
    } m_data;
};

class CDisptchTreeTable : public CRecordTable<CDisptchTreeItem, CDisptchTreeColBinding>
{
public:
    // dispatchTree true: T_DISPTCH_TREE; false: T_AREA_TREE, for the life of the object.
    CDisptchTreeTable(CSQLiteConnect& connect, bool dispatchTree);

    const QString& GetTableName() const { return m_tableName; }

    // Sets the columns of the item's mask on the row of its child; the item keeps its mask.
    bool ModifyRecord(const CDisptchTreeItem& item);
};
