/*
 * Maps four tables between SQL and C++ items. Towards SQL, ColumnValues() gives an item's fields
 * in column order, and Rules() gives the column names, the mask bits and the index lists that go
 * with them. On the way back, the binding entries describe the m_data buffer of a ColBinding, and
 * a conversion operator copies that buffer into an item. Columns are known by position, so the
 * name array, bit table, values and entries of one table must keep the same order. The
 * channel-group table at the end adds a query and a delete by group.
 */
#include "corvane/Database/EMapTables.h"

#include <cstring>

namespace {

// Chinese for "the content of a modified record must not be empty". The three e-map rule sets
// carry it; the channel-group rules carry nullptr.
const char kEmptyModify[] = "修改记录内容不能为空!";

const char* const kFileTreeColumns[] = {"CHILD_ID", "PARENT_ID"};
// Pairs a mask bit with a zero-based index into the name array: 0x2 goes with index 1, PARENT_ID.
const CMaskBit kFileTreeBits[] = {{0x1, 0, -1, false}, {0x2, 1, -1, false}};

const char* const kHotSpotColumns[] = {"Item_Node_ID", "Item_Name", "Node_Type", "Node_ID"};
// The last member is true for exactly those columns that the second index list in Rules() names,
// here 1, 2 and 3. Change both together.
const CMaskBit kHotSpotBits[] = {
    {0x1, 0, -1, false}, {0x2, 1, -1, true}, {0x4, 2, -1, true}, {0x8, 3, -1, true}};

const char* const kRelateColumns[] = {"EMap_File_Node_ID", "Related_Node_ID", "xPos",
                                      "yPos",              "Color",           "Image_Index"};
// Bits combine with OR: a mask of 0x14 is 0x10 and 0x4, which selects Color (index 4) and xPos
// (index 2).
const CMaskBit kRelateBits[] = {
    {0x1, 0, -1, false}, {0x2, 1, -1, false}, {0x4, 2, -1, true},
    {0x8, 3, -1, true},  {0x10, 4, -1, true}, {0x20, 5, -1, true},
};

const char* const kGroupColumns[] = {"GROUP_ID", "CHANNEL_ID"};
const CMaskBit kGroupBits[] = {{0x1, 0, -1, false}, {0x2, 1, -1, false}};

} // namespace

// ---------------------------------------------------------------- T_EMAP_FILE_TREE

CEMapFileTreeItem::CEMapFileTreeItem() : CHILD_ID(0), PARENT_ID(0), m_mask(0xFF) {}

const CMaskRules& CEMapFileTreeItem::Rules()
{
    // Built once, on the first call, and shared by all items. The two counts must equal the
    // lengths of the arrays before them. The second index list is empty, as no bit of this table
    // has its last member true.
    static const CMaskRules rules = {kFileTreeColumns, 2, kFileTreeBits, 2, 0xFF, {0, 1}, {},
                                     {0, 1},           kEmptyModify};
    return rules;
}

std::vector<CSqlValue> CEMapFileTreeItem::ColumnValues() const
{
    // Position 0 must be CHILD_ID and position 1 PARENT_ID, because the rules refer to values by
    // the same indexes as names.
    return {CSqlValue::Int(CHILD_ID), CSqlValue::Int(PARENT_ID)};
}

const ADO_BINDING_ENTRY* CEMapFileTreeColBinding::GetADOBindingEntries() const
{
    // Entries count from 1 while the rules count from 0, so entry 2 is column index 1. The array
    // is static because its address is returned and has to outlive the call.
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adUnsignedInt, 0, childID, 1),
        KORVEL_ADO_ENTRY(2, adUnsignedInt, 0, parentID, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CEMapFileTreeColBinding::operator CEMapFileTreeItem() const
{
    // The constructor sets the mask to 0xFF, so an item read from a row has both column bits set.
    // Narrow the mask before using it as a filter on one column.
    CEMapFileTreeItem item;
    item.CHILD_ID = m_data.childID;
    item.PARENT_ID = m_data.parentID;
    return item;
}

// ---------------------------------------------------------------- T_EMAP_HOT_SPOT_INFO

CEMapHotSpotInfoItem::CEMapHotSpotInfoItem() : Item_Node_ID(0), Node_Type(0), Node_ID(0), m_mask(0xFF)
{
}

const CMaskRules& CEMapHotSpotInfoItem::Rules()
{
    // Item_Node_ID (index 0) is missing from the second list. It is the column whose bit, 0x1,
    // ModifyRecord passes as the key.
    static const CMaskRules rules = {kHotSpotColumns, 4, kHotSpotBits, 4, 0xFF, {0, 1, 2, 3},
                                     {1, 2, 3},       {0, 1, 2, 3},  kEmptyModify};
    return rules;
}

std::vector<CSqlValue> CEMapHotSpotInfoItem::ColumnValues() const
{
    return {CSqlValue::Int(Item_Node_ID), CSqlValue::Str(Item_Name), CSqlValue::Int(Node_Type),
            CSqlValue::Int(Node_ID)};
}

const ADO_BINDING_ENTRY* CEMapHotSpotInfoColBinding::GetADOBindingEntries() const
{
    // The size 64 must stay equal to the length of itemName in Data.
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, itemNodeID, 1),
        KORVEL_ADO_ENTRY(2, adChar, 64, itemName, 1),
        KORVEL_ADO_ENTRY(3, adInteger, 0, nodeType, 1),
        KORVEL_ADO_ENTRY(4, adInteger, 0, nodeID, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CEMapHotSpotInfoColBinding::operator CEMapHotSpotInfoItem() const
{
    CEMapHotSpotInfoItem item;
    item.Item_Node_ID = m_data.itemNodeID;
    // The buffer holds UTF-8 bytes, not characters: 64 bytes have room for at most 21 characters
    // of three bytes each.
    item.Item_Name = QString::fromUtf8(m_data.itemName);
    item.Node_Type = m_data.nodeType;
    item.Node_ID = m_data.nodeID;
    return item;
}

// ---------------------------------------------------------------- T_EMAP_RELATE_INFO

CEMapRelateInfoItem::CEMapRelateInfoItem()
    : EMap_File_Node_ID(0), Related_Node_ID(0), xPos(0), yPos(0), Color(0), Image_Index(0),
      m_mask(0xFF)
{
}

const CMaskRules& CEMapRelateInfoItem::Rules()
{
    // Indexes 0 and 1 are missing from the second list. Together they form the key, mask 0x3, that
    // ModifyRecord uses.
    static const CMaskRules rules = {
        kRelateColumns, 6, kRelateBits, 6, 0xFF, {0, 1, 2, 3, 4, 5}, {2, 3, 4, 5},
        {0, 1, 2, 3, 4, 5}, kEmptyModify,
    };
    return rules;
}

std::vector<CSqlValue> CEMapRelateInfoItem::ColumnValues() const
{
    return {CSqlValue::Int(EMap_File_Node_ID), CSqlValue::Int(Related_Node_ID),
            CSqlValue::Int(xPos),              CSqlValue::Int(yPos),
            CSqlValue::Int(Color),             CSqlValue::Int(Image_Index)};
}

const ADO_BINDING_ENTRY* CEMapRelateInfoColBinding::GetADOBindingEntries() const
{
    // Image_Index is the one single-byte column: its entry type has to agree with the uint8_t in
    // Data, as the others do with int32_t.
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, fileNodeID, 1),
        KORVEL_ADO_ENTRY(2, adInteger, 0, relatedNodeID, 1),
        KORVEL_ADO_ENTRY(3, adInteger, 0, xPos, 1),
        KORVEL_ADO_ENTRY(4, adInteger, 0, yPos, 1),
        KORVEL_ADO_ENTRY(5, adInteger, 0, color, 1),
        KORVEL_ADO_ENTRY(6, adUnsignedTinyInt, 0, imageIndex, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CEMapRelateInfoColBinding::operator CEMapRelateInfoItem() const
{
    CEMapRelateInfoItem item;
    item.EMap_File_Node_ID = m_data.fileNodeID;
    item.Related_Node_ID = m_data.relatedNodeID;
    item.xPos = m_data.xPos;
    item.yPos = m_data.yPos;
    item.Color = m_data.color;
    item.Image_Index = m_data.imageIndex;
    return item;
}

// ---------------------------------------------------------------- C_GROUP_CHANNEL_INFO

_tagGroupChInfo::_tagGroupChInfo() : GROUP_ID(0), CHANNEL_ID(0), m_mask(0) {}

const CMaskRules& _tagGroupChInfo::Rules()
{
    static const CMaskRules rules = {kGroupColumns, 2, kGroupBits, 2, 0xFF, {0, 1}, {}, {0, 1},
                                     nullptr};
    return rules;
}

std::vector<CSqlValue> _tagGroupChInfo::ColumnValues() const
{
    return {CSqlValue::Int(GROUP_ID), CSqlValue::Int(CHANNEL_ID)};
}

const ADO_BINDING_ENTRY* CFileGroupChlInfoColBinding::GetADOBindingEntries() const
{
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adInteger, 0, groupID, 1),
        KORVEL_ADO_ENTRY(2, adInteger, 0, channelID, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

CFileGroupChlInfoColBinding::operator _tagGroupChInfo() const
{
    // The constructor leaves the mask at 0, unlike the e-map items. A record read here selects
    // every row if it is used as a filter before a mask is set.
    _tagGroupChInfo record;
    record.GROUP_ID = m_data.groupID;
    record.CHANNEL_ID = m_data.channelID;
    return record;
}

unsigned int CFileGroupChlInfoTable::QueryRecord(std::list<_tagGroupChInfo>& list, bool* ok)
{
    // A default record has mask 0, so there is no condition and the whole table is read.
    return Query<CFileGroupChlInfoColBinding>(m_tableName, _tagGroupChInfo(), list,
                                              ok);
}

unsigned int CFileGroupChlInfoTable::QueryRecord(int groupID, std::list<_tagGroupChInfo>& list,
                                                 bool* ok)
{
    _tagGroupChInfo filter;
    filter.GROUP_ID = groupID;
    // Only GROUP_ID takes part. CHANNEL_ID is still 0 in the filter, and setting its bit 0x2 would
    // restrict the result to channel 0.
    filter.m_mask = 0x1;
    return Query<CFileGroupChlInfoColBinding>(m_tableName, filter, list, ok);
}

bool CFileGroupChlInfoTable::DeleteRecord(int groupID)
{
    _tagGroupChInfo filter;
    filter.GROUP_ID = groupID;
    // Without this line the mask would stay 0 and the delete would cover every row instead of one
    // group.
    filter.m_mask = 0x1;
    return Delete(m_tableName, filter);
}

