#include "corvane/Database/UserRightTable.h"

#include <cstring>

namespace {


const char* const kColumns[] = {"USER_ID", "NODE_ID", "LOWBIT_RIGHT", "HIGHBIT_RIGHT"};

const CMaskBit kBits[] = {
    {0x1, 0, -1, false},
    {0x2, 1, -1, false},
    {0x4, 2, 3, true},
};

} // namespace

CUserRightItem::CUserRightItem() : USER_ID(0), NODE_ID(0), RIGHT_MASK(0), m_mask(0xFFFF) {}

CUserRightItem& CUserRightItem::operator=(const CONFIGPACK_STRUCT::_node_access_rights& record)
{
    USER_ID = static_cast<uint32_t>(record.userID);
    NODE_ID = static_cast<uint32_t>(record.nodeID);
    RIGHT_MASK = record.rightMask;
    return *this;
}

CUserRightItem::operator CONFIGPACK_STRUCT::_node_access_rights() const
{
    CONFIGPACK_STRUCT::_node_access_rights record;
    std::memset(&record, 0, sizeof record);
    record.userID = USER_ID;
    record.nodeID = NODE_ID;
    record.rightMask = RIGHT_MASK;
    return record;
}

const CMaskRules& CUserRightItem::Rules()
{
    static const CMaskRules rules = {
        kColumns, 4, kBits, 3, 0xFFFF, {0, 1, 2, 3}, {2, 3}, {0, 1, 2, 3},
        "修改记录内容不能为空!",
    };
    return rules;
}

std::vector<CSqlValue> CUserRightItem::ColumnValues() const
{
    return {
        CSqlValue::Int(USER_ID),
        CSqlValue::Int(NODE_ID),
        CSqlValue::Int(static_cast<uint32_t>(RIGHT_MASK & 0xFFFFFFFFu)),
        CSqlValue::Int(static_cast<uint32_t>(RIGHT_MASK >> 32)),
    };
}

const ADO_BINDING_ENTRY* CUserRightColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, userID, 1),
        KORVEL_ADO_ENTRY(2, adInteger, 0, nodeID, 1),
        KORVEL_ADO_ENTRY(3, adInteger, 0, lowRight, 1),
        KORVEL_ADO_ENTRY(4, adInteger, 0, highRight, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CUserRightColBinding::operator CUserRightItem() const
{
    CUserRightItem item;
    item.USER_ID = static_cast<uint32_t>(m_data.userID);
    item.NODE_ID = static_cast<uint32_t>(m_data.nodeID);
    item.RIGHT_MASK = (static_cast<uint64_t>(static_cast<uint32_t>(m_data.highRight)) << 32) |
                      static_cast<uint32_t>(m_data.lowRight);
    return item;
}

