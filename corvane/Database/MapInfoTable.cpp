/*
 * Maps the node ID table between SQL, its item and the configuration record. A stored row passes
 * through the signed binding buffer into an item, and from there into the record; a record
 * assigned to an item goes the other way, through ColumnValues(). The item has no constructor, so
 * each path has to take care of the mask itself.
 */
#include "corvane/Database/MapInfoTable.h"

#include <cstring>

namespace {

const char* const kColumns[] = {"NODE_ID", "VIRTUAL_ID", "AUTHENTICATION_SERVER_ID"};
const CMaskBit kBits[] = {{0x01, 0, -1, false}, {0x02, 1, -1, false}, {0x04, 2, -1, false}};

} // namespace

CMapInfoItem& CMapInfoItem::operator=(const CONFIGPACK_STRUCT::_ncfg_id_map_info& record)
{
    // Only the three IDs are copied. The mask keeps its former content, so set it before the item
    // serves as a filter.
    NODE_ID = static_cast<uint32_t>(record.nodeID);
    VIRTUAL_ID = static_cast<uint32_t>(record.virtualID);
    AUTHENTICATION_SERVER_ID = static_cast<uint32_t>(record.authServerID);
    return *this;
}

CMapInfoItem::operator CONFIGPACK_STRUCT::_ncfg_id_map_info() const
{
    CONFIGPACK_STRUCT::_ncfg_id_map_info record;
    // Clears padding and any member not assigned below, so the record holds no leftover stack
    // bytes.
    std::memset(&record, 0, sizeof record);
    record.nodeID = NODE_ID;
    record.virtualID = VIRTUAL_ID;
    record.authServerID = AUTHENTICATION_SERVER_ID;
    return record;
}

CSqlClause CMapInfoItem::GetMaskConditonString() const
{
    return DbMask::Condition(Rules(), m_mask, ColumnValues());
}

const CMaskRules& CMapInfoItem::Rules()
{
    // The second index list is empty and there is no message, as the table is not updated.
    static const CMaskRules rules = {kColumns, 3, kBits, 3, 0xFF, {0, 1, 2}, {}, {0, 1, 2},
                                     nullptr};
    return rules;
}

std::vector<CSqlValue> CMapInfoItem::ColumnValues() const
{
    return {CSqlValue::Int(NODE_ID), CSqlValue::Int(VIRTUAL_ID),
            CSqlValue::Int(AUTHENTICATION_SERVER_ID)};
}

const ADO_BINDING_ENTRY* CMapInfoColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, nodeID, 1),
        KORVEL_ADO_ENTRY(2, adInteger, 0, virtualID, 1),
        KORVEL_ADO_ENTRY(3, adInteger, 0, authServerID, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CMapInfoColBinding::operator CMapInfoItem() const
{
    CMapInfoItem item;
    item.NODE_ID = static_cast<uint32_t>(m_data.nodeID);
    item.VIRTUAL_ID = static_cast<uint32_t>(m_data.virtualID);
    item.AUTHENTICATION_SERVER_ID = static_cast<uint32_t>(m_data.authServerID);
    // Needed because no constructor sets the mask; without it the item would carry an
    // indeterminate value.
    item.m_mask = 0xFF;
    return item;
}

