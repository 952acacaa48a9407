/*
 * Maps alarm linkage rules between three shapes: the configuration-pack record, the item with its
 * column mask, and the buffer that a query row is bound to. The column names, mask bits, values
 * and binding entries all follow one column order, so a change to one of them has to be made in
 * the others. The table class adds the name, which must be set before any operation, and modifies
 * that fail when no row matches.
 */
#include "corvane/Database/AlarmTrigTable.h"

#include <cstring>

#include "layer3_abstract/DebugLog.h"

namespace {

const char* const kColumns[] = {"INDEX_ID",     "ADU_NODE_ID",    "NODE_ID",       "ALARM_TYPE",
                                "TRIGGER_TYPE", "TRIGGER_INFO_1", "TRIGGER_INFO_2"};

// Each mask bit is paired with an index into kColumns. The bits are not consecutive: 0x8 and 0x10
// belong to no column, so INDEX_ID to TRIGGER_TYPE give 0x1 + 0x2 + 0x4 + 0x20 + 0x40 = 0x67.
const CMaskBit kBits[] = {
    {0x1, 0, -1, false},  {0x2, 1, -1, false},  {0x4, 2, -1, false},  {0x20, 3, -1, false},
    {0x40, 4, -1, true},  {0x80, 5, -1, true},  {0x100, 6, -1, true},
};

} // namespace

CAlarmTrigItem::CAlarmTrigItem()
    : INDEX_ID(0), ADU_NODE_ID(0), NODE_ID(0), ALARM_TYPE(0), TRIGGER_TYPE(0), TRIGGER_INFO_1(0),
      TRIGGER_INFO_2(0), m_mask(0xFFFF)
{
}

CAlarmTrigItem& CAlarmTrigItem::operator=(const CONFIGPACK_STRUCT::_alarm_trigger_info& record)
{
    // m_mask is left as it was, so an item that served as a filter keeps its narrow mask after the
    // assignment.
    INDEX_ID = static_cast<uint32_t>(record.indexID);
    ADU_NODE_ID = static_cast<uint32_t>(record.aduNodeID);
    NODE_ID = static_cast<uint32_t>(record.alarmNodeID);
    ALARM_TYPE = record.alarmType;
    TRIGGER_TYPE = record.triggerType;
    TRIGGER_INFO_1 = static_cast<uint32_t>(record.triggerInfo1);
    TRIGGER_INFO_2 = static_cast<uint32_t>(record.triggerInfo2);
    return *this;
}

CAlarmTrigItem::operator CONFIGPACK_STRUCT::_alarm_trigger_info() const
{
    CONFIGPACK_STRUCT::_alarm_trigger_info record;
    // Zeroed first, so that fields and padding not assigned below hold no stack content.
    std::memset(&record, 0, sizeof record);
    record.indexID = INDEX_ID;
    record.aduNodeID = ADU_NODE_ID;
    record.alarmNodeID = NODE_ID;
    record.alarmType = ALARM_TYPE;
    // The record takes one byte here while the column holds 32 bits: 3 stays 3, but 257 would
    // become 1.
    record.triggerType = static_cast<uint8_t>(TRIGGER_TYPE);
    record.triggerInfo1 = TRIGGER_INFO_1;
    record.triggerInfo2 = TRIGGER_INFO_2;
    return record;
}

const CMaskRules& CAlarmTrigItem::Rules()
{
    static const CMaskRules rules = {
        kColumns, 7, kBits, 7, 0xFFFF, {0, 1, 2, 3, 4, 5, 6}, {4, 5, 6}, {0, 1, 2, 3, 4, 5, 6},
        "修改记录内容不能为空!",
    };
    return rules;
}

std::vector<CSqlValue> CAlarmTrigItem::ColumnValues() const
{
    // The position is the only link between a value and its column; two entries swapped here would
    // be stored under each other's names.
    return {
        CSqlValue::Int(INDEX_ID),     CSqlValue::Int(ADU_NODE_ID),    CSqlValue::Int(NODE_ID),
        CSqlValue::Int(ALARM_TYPE),   CSqlValue::Int(TRIGGER_TYPE),   CSqlValue::Int(TRIGGER_INFO_1),
        CSqlValue::Int(TRIGGER_INFO_2),
    };
}

const ADO_BINDING_ENTRY* CAlarmTrigColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adUnsignedInt, 0, indexID, 1),
        KORVEL_ADO_ENTRY(2, adUnsignedInt, 0, aduNodeID, 1),
        KORVEL_ADO_ENTRY(3, adUnsignedInt, 0, nodeID, 1),
        KORVEL_ADO_ENTRY(4, adUnsignedTinyInt, 0, alarmType, 1),
        KORVEL_ADO_ENTRY(5, adUnsignedInt, 0, triggerType, 1),
        KORVEL_ADO_ENTRY(6, adUnsignedInt, 0, triggerInfo1, 1),
        KORVEL_ADO_ENTRY(7, adUnsignedInt, 0, triggerInfo2, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CAlarmTrigColBinding::operator CAlarmTrigItem() const
{
    CAlarmTrigItem item;
    item.INDEX_ID = m_data.indexID;
    item.ADU_NODE_ID = m_data.aduNodeID;
    item.NODE_ID = m_data.nodeID;
    item.ALARM_TYPE = m_data.alarmType;
    item.TRIGGER_TYPE = m_data.triggerType;
    item.TRIGGER_INFO_1 = m_data.triggerInfo1;
    item.TRIGGER_INFO_2 = m_data.triggerInfo2;
    return item;
}

void CAlarmTrigTable::SetTableName(unsigned int aduNodeID)
{
    // Kept for callers that pass the server's ID; rows of different servers are told apart by
    // their ADU_NODE_ID value instead.
    Q_UNUSED(aduNodeID);
    m_tableName = QStringLiteral("T_ALARM_TRIGGER");
}

bool CAlarmTrigTable::ModifyRecord(const CAlarmTrigItem& item)
{
    CAlarmTrigItem key(item);
    // TRIGGER_TYPE is part of the key, so a new type cannot be stored this way: the row is
    // searched with the new value. The overload with the old item serves for that.
    key.m_mask = 0x67;
    return ModifyRecord(key, item);
}

bool CAlarmTrigTable::ModifyRecord(const CAlarmTrigItem& old, const CAlarmTrigItem& changed)
{
    if (!ModifyMatching(old, changed))
        return false;
    // An UPDATE that matches nothing is no SQL error, so only the change count tells it from a
    // real modify. It has to be read before another statement runs on the connection.
    if (GetLastChanges() == 0) {
        CDebugLog::AbnormalLog("T_ALARM_TRIGGER: the modify matched no row", __FILE__, __LINE__);
        return false;
    }
    return true;
}
