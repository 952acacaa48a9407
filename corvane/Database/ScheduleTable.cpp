#include "corvane/Database/ScheduleTable.h"

#include <cstring>

#include "layer3_abstract/DebugLog.h"

namespace {

const char kEmptyModify[] = "修改记录内容不能为空!";

const char* const kNameColumns[] = {"ITEM_ID", "SCH_NAME"};
const CMaskBit kNameBits[] = {{0x1, 0, -1, true}, {0x2, 1, -1, true}};

const char* const kSectionColumns[] = {"ITEM_ID",    "ITEM_TYPE", "WEEK_DAY",
                                       "START_TIME", "END_TIME",  "RESERVE_FIELD"};
const CMaskBit kSectionBits[] = {
    {0x1, 0, -1, true}, {0x2, 1, -1, true},  {0x4, 5, -1, true},
    {0x8, 2, -1, true}, {0x10, 3, -1, true}, {0x20, 4, -1, true},
};

const char* const kLinkColumns[] = {"NODE_ID", "SCHEDULE_ID"};
const CMaskBit kLinkBits[] = {{0x1, 0, -1, true}, {0x100, 1, -1, true}};

} // namespace

// ---------------------------------------------------------------- names

CSchNameItem::CSchNameItem() : ITEM_ID(0), m_mask(255) {}

CSchNameItem& CSchNameItem::operator=(const CONFIGPACK_STRUCT::_schedule_name& record)
{
    ITEM_ID = static_cast<uint32_t>(record.scheduleID);
    SCH_NAME = DbField::Get(record.name, sizeof record.name);
    return *this;
}

CSchNameItem::operator CONFIGPACK_STRUCT::_schedule_name() const
{
    CONFIGPACK_STRUCT::_schedule_name record;
    std::memset(&record, 0, sizeof record);
    record.scheduleID = ITEM_ID;
    DbField::Put(record.name, sizeof record.name, SCH_NAME);
    return record;
}

const CMaskRules& CSchNameItem::Rules()
{
    static const CMaskRules rules = {kNameColumns, 2, kNameBits, 2, 255, {0, 1}, {0, 1}, {0, 1},
                                     kEmptyModify};
    return rules;
}

std::vector<CSqlValue> CSchNameItem::ColumnValues() const
{
    return {CSqlValue::Int(ITEM_ID), CSqlValue::Str(SCH_NAME)};
}

const ADO_BINDING_ENTRY* CSchNameColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, itemID, 0),
        KORVEL_ADO_ENTRY(2, adChar, 252, name, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CSchNameColBinding::operator CSchNameItem() const
{
    CSchNameItem item;
    item.ITEM_ID = static_cast<uint32_t>(m_data.itemID);
    item.SCH_NAME = QString::fromUtf8(m_data.name);
    return item;
}

// ---------------------------------------------------------------- time sections

CSchTimeSecItem::CSchTimeSecItem()
    : ITEM_ID(0), ITEM_TYPE(0), WEEK_DAY(0), START_TIME(0), END_TIME(0), RESERVE_FIELD(0),
      m_mask(255)
{
}

CSchTimeSecItem&
CSchTimeSecItem::operator=(const CONFIGPACK_STRUCT::_schedule_time_section& record)
{
    ITEM_ID = static_cast<uint32_t>(record.scheduleID);
    ITEM_TYPE = static_cast<uint32_t>(record.type);
    WEEK_DAY = static_cast<uint32_t>(record.weekday);
    START_TIME = static_cast<uint32_t>(record.start);
    END_TIME = static_cast<uint32_t>(record.end);
    RESERVE_FIELD = static_cast<uint32_t>(record.reserve);
    return *this;
}

CSchTimeSecItem::operator CONFIGPACK_STRUCT::_schedule_time_section() const
{
    CONFIGPACK_STRUCT::_schedule_time_section record;
    std::memset(&record, 0, sizeof record);
    record.scheduleID = ITEM_ID;
    record.type = ITEM_TYPE;
    record.weekday = WEEK_DAY;
    record.start = START_TIME;
    record.end = END_TIME;
    record.reserve = RESERVE_FIELD;
    return record;
}

const CMaskRules& CSchTimeSecItem::Rules()
{
    static const CMaskRules rules = {
        kSectionColumns,    6, kSectionBits, 6, 255, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5},
        {0, 1, 5, 2, 3, 4}, kEmptyModify,
    };
    return rules;
}

std::vector<CSqlValue> CSchTimeSecItem::ColumnValues() const
{
    return {
        CSqlValue::Int(ITEM_ID),    CSqlValue::Int(ITEM_TYPE), CSqlValue::Int(WEEK_DAY),
        CSqlValue::Int(START_TIME), CSqlValue::Int(END_TIME),  CSqlValue::Int(RESERVE_FIELD),
    };
}

const ADO_BINDING_ENTRY* CSchTimeSecColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, itemID, 0),
        KORVEL_ADO_ENTRY(2, adInteger, 0, itemType, 1),
        KORVEL_ADO_ENTRY(3, adInteger, 0, weekDay, 1),
        KORVEL_ADO_ENTRY(4, adInteger, 0, startTime, 1),
        KORVEL_ADO_ENTRY(5, adInteger, 0, endTime, 1),
        KORVEL_ADO_ENTRY(6, adInteger, 0, reserve, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CSchTimeSecColBinding::operator CSchTimeSecItem() const
{
    CSchTimeSecItem item;
    item.ITEM_ID = static_cast<uint32_t>(m_data.itemID);
    item.ITEM_TYPE = static_cast<uint32_t>(m_data.itemType);
    item.WEEK_DAY = static_cast<uint32_t>(m_data.weekDay);
    item.START_TIME = static_cast<uint32_t>(m_data.startTime);
    item.END_TIME = static_cast<uint32_t>(m_data.endTime);
    item.RESERVE_FIELD = static_cast<uint32_t>(m_data.reserve);
    return item;
}

bool CSchTimeSceTable::AddRecord(const CSchTimeSecItem* items, uint16_t count)
{
    bool all = true;
    for (uint16_t i = 0; i < count; ++i) {
        if (!Insert(m_tableName, items[i]))
            all = false;
    }
    return all;
}

// ---------------------------------------------------------------- node-schedule links

CScheduleItem::CScheduleItem() : NODE_ID(0), SCHEDULE_ID(0), m_mask(0xFFFFFF) {}

CScheduleItem& CScheduleItem::operator=(const CONFIGPACK_STRUCT::_node_schedule_info& record)
{
    NODE_ID = record.nodeID;
    SCHEDULE_ID = record.scheduleID;
    return *this;
}

CScheduleItem::operator CONFIGPACK_STRUCT::_node_schedule_info() const
{
    CONFIGPACK_STRUCT::_node_schedule_info record;
    record.nodeID = NODE_ID;
    record.scheduleID = SCHEDULE_ID;
    return record;
}

const CMaskRules& CScheduleItem::Rules()
{
    static const CMaskRules rules = {kLinkColumns, 2, kLinkBits, 2, 0xFFFFFF, {0, 1}, {0, 1},
                                     {0, 1},       kEmptyModify};
    return rules;
}

std::vector<CSqlValue> CScheduleItem::ColumnValues() const
{
    return {CSqlValue::Int(NODE_ID), CSqlValue::Int(SCHEDULE_ID)};
}

const ADO_BINDING_ENTRY* CScheduleColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, nodeID, 1),
        KORVEL_ADO_ENTRY(2, adInteger, 0, scheduleID, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CScheduleColBinding::operator CScheduleItem() const
{
    CScheduleItem item;
    item.NODE_ID = static_cast<uint32_t>(m_data.nodeID);
    item.SCHEDULE_ID = static_cast<uint32_t>(m_data.scheduleID);
    return item;
}

void CScheduleTable::SetTableName(int dataItemID)
{
    switch (dataItemID) {
    case CONFIGPACK_DATA_ITEM_ID::ITEM_RECORD_SCHEDULE:
        m_tableName = QStringLiteral("T_RECORD_SCHEDULE_INFO");
        break;
    case CONFIGPACK_DATA_ITEM_ID::ITEM_MOTION_SCHEDULE:
        m_tableName = QStringLiteral("T_MOTION_SCHEDULE_INFO");
        break;
    case CONFIGPACK_DATA_ITEM_ID::ITEM_SENSOR_SCHEDULE:
        m_tableName = QStringLiteral("T_SENSOR_SCHEDULE_INFO");
        break;
    default:
        break;
    }
    if (m_tableName.isEmpty())
        CDebugLog::AbnormalLog(" 表名不能为空!", __FILE__, __LINE__);
}

bool CScheduleTable::AddRecord(const CScheduleItem& first, const CScheduleItem& second)
{
    Q_UNUSED(first);
    return Insert(m_tableName, second);
}

