// Tables that the system keeps in the schema but does not use: the e-map tables, a second
// class over the user-right table, and the channel-group table.
#pragma once

#include "corvane/Database/AreaInfoTable.h"
#include "corvane/Database/TableBase.h"
#include "corvane/Database/UserRightTable.h"
#include "layer3_abstract/ConfigPackStruct.h"

// ---------------------------------------------------------------- T_EMAP_FILE_INFO

// The e-map files have the columns, mask rules and record of the areas.
using CEMapFileInfoItem = CAreaInfoItem;
using CEMapFileInfoColBinding = CAreaInfoColBinding;

// Adds two ways to change a row: by Node_ID, or by giving the old and the new item. Items and
// bindings are those of the area table, so a change to CAreaInfoItem or its rules reaches this
// table too.
class CEMapFileInfoTable : public CRecordTable<CEMapFileInfoItem, CEMapFileInfoColBinding>
{
public:
    explicit CEMapFileInfoTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_EMAP_FILE_INFO"))
    {
    }

    // By Node_ID; leaves the item's mask at 0x2.
    bool ModifyRecord(CEMapFileInfoItem& item) { return ModifyByKey(item, 0x2); }
    // Both items are const, so their masks stay as the caller set them, unlike in the one-item
    // form.
    bool ModifyRecord(const CEMapFileInfoItem& old, const CEMapFileInfoItem& changed)
    {
        return ModifyMatching(old, changed);
    }
};

// ---------------------------------------------------------------- T_EMAP_FILE_TREE

class CEMapFileTreeItem
{
public:
    // Zeroes both IDs and sets the mask to 0xFF. As a filter, a new item therefore compares both
    // columns with 0 until the mask is narrowed or the fields are filled.
    CEMapFileTreeItem();

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    // Returns the values in the order of the column names, whatever the mask is; the mask is
    // applied separately through Rules().
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t CHILD_ID;
    uint32_t PARENT_ID;
    // 0x1 stands for CHILD_ID and 0x2 for PARENT_ID; higher bits have no column here.
    uint32_t m_mask;
};

// Holds one row in raw form. The binding entries describe m_data field by field, and the
// conversion operator turns the result into an item.
class CEMapFileTreeColBinding : public CADORecordBinding
{
public:
    // The base is constructed before m_data, so it receives an address whose contents are not yet
    // initialised. m_data() then zeroes the whole buffer, status included.
    CEMapFileTreeColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CEMapFileTreeItem() const;

    struct Data {
        uint32_t childID;
        uint32_t parentID;
        // One element for each bound column; a new column needs one more here as well as a new
        // entry.
        uint32_t status[2];
    } m_data;
};

// Declares no ModifyRecord, which fits the rules of its item: their second index list is empty.
class CEMapFileTreeTable : public CRecordTable<CEMapFileTreeItem, CEMapFileTreeColBinding>
{
public:
    explicit CEMapFileTreeTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_EMAP_FILE_TREE"))
    {
    }
};

// ---------------------------------------------------------------- T_EMAP_HOT_SPOT_INFO

class CEMapHotSpotInfoItem
{
public:
    // Zeroes the three numbers, leaves the name a null QString and sets the mask to 0xFF, which
    // covers all four column bits.
    CEMapHotSpotInfoItem();

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    int32_t Item_Node_ID;
    QString Item_Name;
    int32_t Node_Type;
    int32_t Node_ID;
    // From 0x1 to 0x8 the bits follow the field order above, so 0x6 means Item_Name and Node_Type.
    uint32_t m_mask;
};

class CEMapHotSpotInfoColBinding : public CADORecordBinding
{
public:
    CEMapHotSpotInfoColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CEMapHotSpotInfoItem() const;

    // The plain-memory form of the item. The name is a fixed char array here because a QString
    // cannot be filled as raw bytes; the conversion operator makes the QString.
    struct Data {
        int32_t itemNodeID;
        char itemName[64];
        int32_t nodeType;
        int32_t nodeID;
        uint32_t status[4];
    } m_data;
};

// Rows can be changed by Item_Node_ID or by an old and a new item. The one-item form writes to the
// item's mask, so set the mask again before reusing that item as a filter.
class CEMapHotSpotInfoTable : public CRecordTable<CEMapHotSpotInfoItem, CEMapHotSpotInfoColBinding>
{
public:
    explicit CEMapHotSpotInfoTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_EMAP_HOT_SPOT_INFO"))
    {
    }

    // By Item_Node_ID; leaves the item's mask at 0x1.
    bool ModifyRecord(CEMapHotSpotInfoItem& item) { return ModifyByKey(item, 0x1); }
    bool ModifyRecord(const CEMapHotSpotInfoItem& old, const CEMapHotSpotInfoItem& changed)
    {
        return ModifyMatching(old, changed);
    }
};

// ---------------------------------------------------------------- T_EMAP_RELATE_INFO

class CEMapRelateInfoItem
{
public:
    // Zeroes every field and sets the mask to 0xFF, which covers the six column bits 0x1 to 0x20.
    CEMapRelateInfoItem();

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    int32_t EMap_File_Node_ID;
    int32_t Related_Node_ID;
    int32_t xPos;
    int32_t yPos;
    int32_t Color;
    // One byte, so values run from 0 to 255 and a larger number assigned here is cut to its low
    // eight bits: 256 becomes 0.
    uint8_t Image_Index;
    uint32_t m_mask;
};

class CEMapRelateInfoColBinding : public CADORecordBinding
{
public:
    CEMapRelateInfoColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CEMapRelateInfoItem() const;

    // Field types must agree with the types in GetADOBindingEntries(). The compiler may pad after
    // imageIndex, so do not work out the offset of status by adding up sizes.
    struct Data {
        int32_t fileNodeID;
        int32_t relatedNodeID;
        int32_t xPos;
        int32_t yPos;
        int32_t color;
        uint8_t imageIndex;
        uint32_t status[6];
    } m_data;
};

// A row is identified by two columns together, the file node and the related node, so both must be
// filled before the one-item ModifyRecord.
class CEMapRelateInfoTable : public CRecordTable<CEMapRelateInfoItem, CEMapRelateInfoColBinding>
{
public:
    explicit CEMapRelateInfoTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_EMAP_RELATE_INFO"))
    {
    }

    // By EMap_File_Node_ID and Related_Node_ID; leaves the item's mask at 0x3.
    bool ModifyRecord(CEMapRelateInfoItem& item) { return ModifyByKey(item, 0x3); }
    bool ModifyRecord(const CEMapRelateInfoItem& old, const CEMapRelateInfoItem& changed)
    {
        return ModifyMatching(old, changed);
    }
};

// ---------------------------------------------------------------- T_USER_RIGHT_INFO

// A second class over the user-right table, with its rows and rules.
using CEMapUserRightItem = CUserRightItem;
using CEMapUserRightColBinding = CUserRightColBinding;

// Adds no members of its own and inherits the constructors, so it behaves as CUserRightTable under
// a separate type name.
class CEMapUserRightTable : public CUserRightTable
{
public:
    using CUserRightTable::CUserRightTable;
};

// ---------------------------------------------------------------- C_GROUP_CHANNEL_INFO

// One channel of a channel group.
struct _tagGroupChInfo {
    // Sets the mask to 0, not 0xFF as in the e-map items, so an untouched record means no
    // condition.
    _tagGroupChInfo();

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    int32_t GROUP_ID;
    int32_t CHANNEL_ID;
    uint32_t m_mask; // 0 every row, 0x1 GROUP_ID
};

class CFileGroupChlInfoColBinding : public CADORecordBinding
{
public:
    CFileGroupChlInfoColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    // The resulting record keeps mask 0 from the constructor.
    operator _tagGroupChInfo() const;

    struct Data {
        int32_t groupID;
        int32_t channelID;
        uint32_t status[2];
    } m_data;
};

// One group spans several rows, one for each channel, so the calls that take a group ID work on a
// set of rows.
class CFileGroupChlInfoTable : public CRecordTable<_tagGroupChInfo, CFileGroupChlInfoColBinding>
{
public:
    explicit CFileGroupChlInfoTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("C_GROUP_CHANNEL_INFO"))
    {
    }

    using CRecordTable::QueryRecord;
    using CRecordTable::DeleteRecord;
    // Declaring QueryRecord and DeleteRecord here would hide the base overloads of the same names;
    // the using lines above keep them callable.
    unsigned int QueryRecord(std::list<_tagGroupChInfo>& list, bool* ok = nullptr);
    // A groupID of 0 is an ordinary value and selects rows whose GROUP_ID is 0, not the whole
    // table.
    unsigned int QueryRecord(int groupID, std::list<_tagGroupChInfo>& list, bool* ok = nullptr);
    // Removes all channels of the group in one call; to remove a single channel, use the base
    // overload with a mask that includes 0x2.
    bool DeleteRecord(int groupID);
};
