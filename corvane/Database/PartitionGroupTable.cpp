/*
 * Maps partition groups and channel storage between SQL, items and configuration records. In both
 * tables a row is read into a binding buffer and converted to an item, which converts in turn to a
 * record; assigning a record to an item starts the way back. A GUID is binary in the item and the
 * record but text in the database, so it is formatted in ColumnValues() and parsed in the
 * binding's conversion. Partition groups can be added in a batch and modified, while channel rows
 * refuse every modification.
 */
#include "corvane/Database/PartitionGroupTable.h"

#include <cstring>

#include "layer3_abstract/DebugLog.h"

namespace {


const char* const kGroupColumns[] = {"STROAGE_ID", "GROUP_ID", "PARTITION_GUID", "DEFAULT_GROUP"};
// The true flags on 0x4 and 0x8 match the second index list {2, 3} in Rules(): the GUID and
// DEFAULT_GROUP can be set, the two IDs cannot.
const CMaskBit kGroupBits[] = {
    {0x1, 0, -1, false}, {0x2, 1, -1, false}, {0x4, 2, -1, true}, {0x8, 3, -1, true}};

const char* const kChannelColumns[] = {"CHANNEL_ID", "STORAGE_ID", "PARTITION_ID"};
const CMaskBit kChannelBits[] = {{0x1, 0, -1, false}, {0x2, 1, -1, false}, {0x4, 2, -1, false}};

QString GuidText(const GUID& guid)
{
    // One extra byte for the terminating zero, on which fromLatin1 depends to find the end.
    char text[GUID_STRING_LENGTH + 1] = {};
    VEYRA_MyGUID::StringFromGUID(guid, text, sizeof text);
    return QString::fromLatin1(text);
}

} // namespace

// ---------------------------------------------------------------- partition groups

CPartitionGroupItem::CPartitionGroupItem()
    : STROAGE_ID(0), GROUP_ID(0), PARTITION_GUID(GUID_NULL), DEFAULT_GROUP(0), m_mask(255)
{
}

CPartitionGroupItem& CPartitionGroupItem::operator=(const CONFIGPACK_STRUCT::_partition_group& record)
{
    // Assigning a record leaves m_mask as it was, 255 for a new item.
    STROAGE_ID = static_cast<uint32_t>(record.storageServerID);
    GROUP_ID = static_cast<uint32_t>(record.groupID);
    PARTITION_GUID = record.partitionGuid;
    DEFAULT_GROUP = record.groupKind;
    return *this;
}

CPartitionGroupItem::operator CONFIGPACK_STRUCT::_partition_group() const
{
    CONFIGPACK_STRUCT::_partition_group record;
    // Members that the item does not know, and padding, become zero instead of stack content.
    std::memset(&record, 0, sizeof record);
    record.storageServerID = STROAGE_ID;
    record.groupID = GROUP_ID;
    record.partitionGuid = PARTITION_GUID;
    record.groupKind = DEFAULT_GROUP;
    return record;
}

const CMaskRules& CPartitionGroupItem::Rules()
{
    static const CMaskRules rules = {
        kGroupColumns, 4, kGroupBits, 4, 255, {0, 1, 2, 3}, {2, 3}, {0, 1, 2, 3},
        "修改记录内容不能为空!",
    };
    return rules;
}

std::vector<CSqlValue> CPartitionGroupItem::ColumnValues() const
{
    // The GUID is compared and stored as text, so the format made by GuidText must match the rows
    // already stored; another letter case or missing braces would make conditions miss them.
    return {CSqlValue::Int(STROAGE_ID), CSqlValue::Int(GROUP_ID),
            CSqlValue::Str(GuidText(PARTITION_GUID)), CSqlValue::Int(DEFAULT_GROUP)};
}

const ADO_BINDING_ENTRY* CPartitionGroupColBinding::GetADOBindingEntries() const
{
    // The guid buffer of 64 bytes is longer than the 38 characters of the text, which leaves room
    // for a terminating zero.
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, storageID, 1),
        KORVEL_ADO_ENTRY(2, adInteger, 0, groupID, 1),
        KORVEL_ADO_ENTRY(3, adChar, 64, guid, 1),
        KORVEL_ADO_ENTRY(4, adUnsignedTinyInt, 0, defaultGroup, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CPartitionGroupColBinding::operator CPartitionGroupItem() const
{
    CPartitionGroupItem item;
    item.STROAGE_ID = static_cast<uint32_t>(m_data.storageID);
    item.GROUP_ID = static_cast<uint32_t>(m_data.groupID);
    // A bad text does not reject the row: the item is still returned with its IDs and
    // DEFAULT_GROUP, so callers see it in the result and only the log tells of the problem.
    if (!VEYRA_MyGUID::GUIDFromString(m_data.guid, &item.PARTITION_GUID))
        CDebugLog::AbnormalLog("T_PARTITION_GROUP_INFO: a PARTITION_GUID is not a GUID text",
                               __FILE__, __LINE__);
    item.DEFAULT_GROUP = m_data.defaultGroup;
    return item;
}

bool CPartitionGroupTable::AddRecord(const CPartitionGroupItem* items, int count)
{
    // Returns before items is read, so a null pointer is fine with a count of 0.
    if (count < 1)
        return true;
    bool all = true;
    // The count is limited before the cast, because 65536 cast directly to 16 bits would give 0
    // and insert nothing. With n at most 65535, the 16-bit index can still reach n and end the
    // loop.
    const uint16_t n = static_cast<uint16_t>(std::min(count, 0xFFFF));
    for (uint16_t i = 0; i < n; ++i) {
        // A failed insert does not stop the loop, and no transaction is opened here. After a false
        // result some rows may be stored, so a caller that needs all or nothing has to wrap the
        // call in a transaction.
        if (!Insert(m_tableName, items[i]))
            all = false;
    }
    return all;
}

// ---------------------------------------------------------------- channel storage

CStorageChannelItem::CStorageChannelItem()
    : CHANNEL_ID(0), STORAGE_ID(0), PARTITION_ID(0), m_mask(255)
{
}

CStorageChannelItem&
CStorageChannelItem::operator=(const CONFIGPACK_STRUCT::_ncfg_channel_storage_info& record)
{
    // The record's partitionGroupID becomes PARTITION_ID; the reverse conversion uses the same
    // pairing.
    CHANNEL_ID = static_cast<uint32_t>(record.channelID);
    STORAGE_ID = static_cast<uint32_t>(record.storageServerID);
    PARTITION_ID = static_cast<uint32_t>(record.partitionGroupID);
    return *this;
}

CStorageChannelItem::operator CONFIGPACK_STRUCT::_ncfg_channel_storage_info() const
{
    CONFIGPACK_STRUCT::_ncfg_channel_storage_info record;
    std::memset(&record, 0, sizeof record);
    record.channelID = CHANNEL_ID;
    record.storageServerID = STORAGE_ID;
    record.partitionGroupID = PARTITION_ID;
    return record;
}

CSqlClause CStorageChannelItem::GetMaskConditonString() const
{
    // m_mask is signed in this class and goes through DbMask::Bits before it reaches the
    // condition.
    return DbMask::Condition(Rules(), DbMask::Bits(m_mask), ColumnValues());
}

const CMaskRules& CStorageChannelItem::Rules()
{
    // All three columns can take part in conditions, but the second list is empty, in line with
    // GetMaskUpdateString() returning an empty clause.
    static const CMaskRules rules = {
        kChannelColumns, 3, kChannelBits, 3, 255, {0, 1, 2}, {}, {0, 1, 2}, nullptr,
    };
    return rules;
}

std::vector<CSqlValue> CStorageChannelItem::ColumnValues() const
{
    return {CSqlValue::Int(CHANNEL_ID), CSqlValue::Int(STORAGE_ID), CSqlValue::Int(PARTITION_ID)};
}

const ADO_BINDING_ENTRY* CStorageChannelColBinding::GetADOBindingEntries() const
{
    // The buffer fields are unsigned like those of the item, so the conversion needs no casts,
    // unlike that of the partition groups.
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adUnsignedInt, 0, channelID, 0),
        KORVEL_ADO_ENTRY(2, adUnsignedInt, 0, storageID, 0),
        KORVEL_ADO_ENTRY(3, adUnsignedInt, 0, partitionID, 0),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CStorageChannelColBinding::operator CStorageChannelItem() const
{
    // The constructor provides the mask of 255, so a row that was read matches on all three
    // columns when used as a filter.
    CStorageChannelItem item;
    item.CHANNEL_ID = m_data.channelID;
    item.STORAGE_ID = m_data.storageID;
    item.PARTITION_ID = m_data.partitionID;
    return item;
}

bool CStorageChannelTable::ModifyRecord(CStorageChannelItem& item)
{
    // Overwrites a narrower mask of the caller, so a later condition from this item compares all
    // three columns.
    item.m_mask = 255;
    return false;
}

bool CStorageChannelTable::ModifyRecord(const CStorageChannelItem& old,
                                        const CStorageChannelItem& changed)
{
    Q_UNUSED(old);
    Q_UNUSED(changed);
    return false;
}
