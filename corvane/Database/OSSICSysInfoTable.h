// T_VERSION_INFO: versions and the identification of the installation; written once.
#pragma once

#include "corvane/Database/TableBase.h"

class COSSICSysInfoItem
{
public:
    COSSICSysInfoItem();
    COSSICSysInfoItem(uint32_t highVersion, uint32_t lowVersion, const QString& databaseDate,
                      const QString& description, const QString& identification);

    // The condition of the mask; the SET list is always empty (rows are never updated).
    CSqlClause GetMaskConditonString() const;
    CSqlClause GetMaskUpdateString() const { return CSqlClause(); }
    static const CMaskRules& Rules();
    std::vector<CSqlValue> ColumnValues() const;

    uint32_t HIGH_VERSION;
    uint32_t LOW_VERSION;
    QString DATABASE_DATE;
    QString DESCRIPTION;
    QString IDENTIFICATION;
    uint32_t m_mask;
};

class COSSICSysInfoColBinding : public CADORecordBinding
{
public:
    COSSICSysInfoColBinding() : CADORecordBinding(&m_data), m_data() {}
    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator COSSICSysInfoItem() const;

    struct Data {
        uint32_t highVersion;
        uint32_t lowVersion;
        char databaseDate[10];
        char description[255];
        char identification[128];
        uint32_t status[5];
    } m_data;
};

class COSSICSysInfoTable : public CRecordTable<COSSICSysInfoItem, COSSICSysInfoColBinding>
{
public:
    explicit COSSICSysInfoTable(CSQLiteConnect& connect)
        : CRecordTable(connect, QStringLiteral("T_VERSION_INFO"))
    {
    }

    // Rows are never updated: nothing runs and the result is false; the one-item form sets the
    // item's mask to 0x10.
    bool ModifyRecord(COSSICSysInfoItem& item);
    bool ModifyRecord(const COSSICSysInfoItem& old, const COSSICSysInfoItem& changed);
};
