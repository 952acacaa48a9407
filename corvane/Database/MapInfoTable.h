// T_MAP_INFO: the node ID map; read and add only.
#pragma once

#include "corvane/Database/TableBase.h"
#include "layer3_abstract/ConfigPackStruct.h"

// A plain record: whoever makes one sets every field.
class CMapInfoItem
{
public:
    // Leaves m_mask alone, so assigning a record to a fresh item does not complete it.
    CMapInfoItem& operator=(const CONFIGPACK_STRUCT::_ncfg_id_map_info& record);
    operator CONFIGPACK_STRUCT::_ncfg_id_map_info() const;

    CSqlClause GetMaskConditonString() const;
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t NODE_ID;
    uint32_t VIRTUAL_ID;
    uint32_t AUTHENTICATION_SERVER_ID;
    // Indeterminate after a plain "CMapInfoItem item;", like the IDs; writing "CMapInfoItem
    // item{};" zeroes all four fields.
    uint32_t m_mask;
};

class CMapInfoColBinding : public CADORecordBinding
{
public:
    CMapInfoColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CMapInfoItem() const;

    struct Data {
        int32_t nodeID;
        int32_t virtualID;
        int32_t authServerID;
        uint32_t status[3];
    } m_data;
};

// Read and add only.
class CMapInfoTable : public CRecordTable<CMapInfoItem, CMapInfoColBinding>
{
public:
    explicit CMapInfoTable(CSQLiteConnect& connect) : CRecordTable(connect, QStringLiteral("T_MAP_INFO")) {}

    // Turns a delete through this class into a compile error. The declaration also hides base
    // overloads of the same name, so they cannot be reached by accident.
    bool DeleteRecord(const CMapInfoItem& item) = delete;
};
