/*
 * Converts areas between the configuration-pack record, the item and the bound query row, and
 * supplies the column rules that the generic table code works by. Names, bits, values and bindings
 * share one column order with the parent first, unlike the item's constructor, which takes the
 * node ID first. The pack record gets no parent from here, so a trip through it loses the parent.
 */
#include "corvane/Database/AreaInfoTable.h"

#include <cstring>

namespace {


const char* const kColumns[] = {"Parent_Node_ID", "Node_ID", "Node_Name"};
const CMaskBit kBits[] = {{0x1, 0, -1, true}, {0x2, 1, -1, false}, {0x4, 2, -1, true}};

} // namespace

CAreaInfoItem::CAreaInfoItem() : Node_ID(0), Parent_Node_ID(0), m_mask(255) {}

CAreaInfoItem::CAreaInfoItem(uint32_t nodeID, uint32_t parentID, const QString& name)
    : Node_ID(nodeID), Parent_Node_ID(parentID), Node_Name(name), m_mask(255)
{
}

CAreaInfoItem& CAreaInfoItem::operator=(const CONFIGPACK_STRUCT::_ncfg_area_info& record)
{
    Node_ID = record.nodeID;
    // Reset, not kept: an item that is reused would otherwise carry the parent of the area it held
    // before.
    Parent_Node_ID = 0;
    Node_Name = DbField::Get(record.name, sizeof record.name);
    return *this;
}

CAreaInfoItem::operator CONFIGPACK_STRUCT::_ncfg_area_info() const
{
    CONFIGPACK_STRUCT::_ncfg_area_info record;
    std::memset(&record, 0, sizeof record);
    record.nodeID = Node_ID;
    DbField::Put(record.name, sizeof record.name, Node_Name);
    return record;
}

const CMaskRules& CAreaInfoItem::Rules()
{
    static const CMaskRules rules = {
        kColumns, 3, kBits, 3, 255, {0, 1, 2}, {0, 2}, {0, 1, 2}, "修改记录操作,内容不能为空!",
    };
    return rules;
}

std::vector<CSqlValue> CAreaInfoItem::ColumnValues() const
{
    // Parent before node, as in kColumns; in the order of the members the two IDs would change
    // places.
    return {CSqlValue::Int(Parent_Node_ID), CSqlValue::Int(Node_ID), CSqlValue::Str(Node_Name)};
}

const ADO_BINDING_ENTRY* CAreaInfoColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, parentID, 0),
        KORVEL_ADO_ENTRY(2, adInteger, 0, nodeID, 1),
        KORVEL_ADO_ENTRY(3, adChar, 64, name, 0),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CAreaInfoColBinding::operator CAreaInfoItem() const
{
    // The columns are bound as signed integers, so an ID above 2147483647 arrives negative and the
    // cast restores it: -1 becomes 4294967295.
    return CAreaInfoItem(static_cast<uint32_t>(m_data.nodeID),
                         static_cast<uint32_t>(m_data.parentID), QString::fromUtf8(m_data.name));
}

