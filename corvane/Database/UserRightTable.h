// T_USER_RIGHT_INFO: the 64-bit right mask of a user on a node, in two 32-bit halves.
#pragma once

#include "corvane/Database/TableBase.h"
#include "layer3_abstract/ConfigPackStruct.h"

class CUserRightItem
{
public:
    CUserRightItem();

    CUserRightItem& operator=(const CONFIGPACK_STRUCT::_node_access_rights& record);
    operator CONFIGPACK_STRUCT::_node_access_rights() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t USER_ID;
    uint32_t NODE_ID;
    uint64_t RIGHT_MASK; // low half LOWBIT_RIGHT, high half HIGHBIT_RIGHT
    uint32_t m_mask;
};

class CUserRightColBinding : public CADORecordBinding
{
public:
    CUserRightColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CUserRightItem() const;

    struct Data {
        int32_t userID;
        int32_t nodeID;
        int32_t lowRight;
        int32_t highRight;
        uint32_t status[4];
    } m_data;
};

class CUserRightTable : public CRecordTable<CUserRightItem, CUserRightColBinding>
{
public:
    explicit CUserRightTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_USER_RIGHT_INFO"))
    {
    }

    using CRecordTable::AddRecord;
    // Takes the items off the list; false when any insert failed.
    bool AddRecord(std::list<CUserRightItem>& list) { return AddList(list); }
    // By USER_ID and NODE_ID; leaves the item's mask at 0x3.
    bool ModifyRecord(CUserRightItem& item) { return ModifyByKey(item, 0x3); }
    bool ModifyRecord(const CUserRightItem& old, const CUserRightItem& changed)
    {
        return ModifyMatching(old, changed);
    }
};
