// T_PARTITION_GROUP_INFO (partition groups of storage servers) and T_STORAGE_CHANNEL (where a
// channel is recorded).
#pragma once

#include "corvane/Database/TableBase.h"
#include "layer3_abstract/ConfigPackStruct.h"

class CPartitionGroupItem
{
public:
    CPartitionGroupItem();

    CPartitionGroupItem& operator=(const CONFIGPACK_STRUCT::_partition_group& record);
    operator CONFIGPACK_STRUCT::_partition_group() const;

    KORVEL_ITEM_MASK_STRINGS()
    static const CMaskRules& Rules();
    // The GUID takes part as its 38-character text.
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t STROAGE_ID;
    uint32_t GROUP_ID;
    GUID PARTITION_GUID;
    uint8_t DEFAULT_GROUP;
    int32_t m_mask;
};

class CPartitionGroupColBinding : public CADORecordBinding
{
public:
    CPartitionGroupColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    // A GUID text that does not parse leaves the GUID zero and is reported.
    operator CPartitionGroupItem() const;

    struct Data {
        int32_t storageID;
        int32_t groupID;
        char guid[64];
        uint8_t defaultGroup;
        uint32_t status[4];
    } m_data;
};

class CPartitionGroupTable : public CRecordTable<CPartitionGroupItem, CPartitionGroupColBinding>
{
public:
    explicit CPartitionGroupTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_PARTITION_GROUP_INFO"))
    {
    }

    // One insert per item (at most 65535); true for a count below 1, false when any insert
    // failed.
    bool AddRecord(const CPartitionGroupItem* items, int count);
    bool ModifyRecord(const CPartitionGroupItem& old, const CPartitionGroupItem& changed)
    {
        return ModifyMatching(old, changed);
    }
};

class CStorageChannelItem
{
public:
    CStorageChannelItem();

    CStorageChannelItem& operator=(const CONFIGPACK_STRUCT::_ncfg_channel_storage_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_channel_storage_info() const;

    CSqlClause GetMaskConditonString() const;
    // No column of the table is ever updated.
    CSqlClause GetMaskUpdateString() const { return CSqlClause(); }
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t CHANNEL_ID;
    uint32_t STORAGE_ID;
    uint32_t PARTITION_ID;
    int32_t m_mask;
};

class CStorageChannelColBinding : public CADORecordBinding
{
public:
    CStorageChannelColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    ~CStorageChannelColBinding() override = default;
    operator CStorageChannelItem() const;

    struct Data {
        uint32_t channelID;
        uint32_t storageID;
        uint32_t partitionID;
        uint32_t status[3];
    } m_data;
};

class CStorageChannelTable : public CRecordTable<CStorageChannelItem, CStorageChannelColBinding>
{
public:
    explicit CStorageChannelTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_STORAGE_CHANNEL"))
    {
    }

    // Nothing is ever updated: the mask becomes 255 and the result is false.
    bool ModifyRecord(CStorageChannelItem& item);
    bool ModifyRecord(const CStorageChannelItem& old, const CStorageChannelItem& changed);
};
