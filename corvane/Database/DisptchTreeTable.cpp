#include "corvane/Database/DisptchTreeTable.h"

#include <cstring>

namespace {

const char* const kColumns[] = {"DISPTCH_PARENT_ID", "DISPTCH_CHILD_ID"};
const CMaskBit kBits[] = {{0x1, 1, -1, true}, {0x2, 0, -1, true}};

} // namespace

CDisptchTreeItem::CDisptchTreeItem() : DISPTCH_CHILD_ID(0), DISPTCH_PARENT_ID(0), m_mask(0xFFFF)
{
}

CDisptchTreeItem&
CDisptchTreeItem::operator=(const CONFIGPACK_STRUCT::_ncfg_disptch_device_info& record)
{
    DISPTCH_CHILD_ID = static_cast<uint32_t>(record.childID);
    DISPTCH_PARENT_ID = static_cast<uint32_t>(record.parentID);
    return *this;
}

CDisptchTreeItem::operator CONFIGPACK_STRUCT::_ncfg_disptch_device_info() const
{
    CONFIGPACK_STRUCT::_ncfg_disptch_device_info record;
    std::memset(&record, 0, sizeof record);
    record.childID = DISPTCH_CHILD_ID;
    record.parentID = DISPTCH_PARENT_ID;
    return record;
}

const CMaskRules& CDisptchTreeItem::Rules()
{
    static const CMaskRules rules = {kColumns, 2, kBits, 2, 0xFFFF, {1, 0}, {1, 0}, {1, 0},
                                     "修改记录内容不能为空!"};
    return rules;
}

std::vector<CSqlValue> CDisptchTreeItem::ColumnValues() const
{
    return {CSqlValue::Int(DISPTCH_PARENT_ID), CSqlValue::Int(DISPTCH_CHILD_ID)};
}

const ADO_BINDING_ENTRY* CDisptchTreeColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adUnsignedInt, 0, parentID, 1),
        KORVEL_ADO_ENTRY(2, adUnsignedInt, 0, childID, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CDisptchTreeColBinding::operator CDisptchTreeItem() const
{
    CDisptchTreeItem item;
    item.DISPTCH_CHILD_ID = m_data.childID;
    item.DISPTCH_PARENT_ID = m_data.parentID;
    return item;
}

CDisptchTreeTable::CDisptchTreeTable(CSQLiteConnect& connect, bool dispatchTree)
    : CRecordTable(connect, dispatchTree ? QStringLiteral("T_DISPTCH_TREE")
                                         : QStringLiteral("T_AREA_TREE"))
{
}

bool CDisptchTreeTable::ModifyRecord(const CDisptchTreeItem& item)
{
    CDisptchTreeItem key(item);
    key.m_mask = 0x1;
    return ModifyMatching(key, item);
}
