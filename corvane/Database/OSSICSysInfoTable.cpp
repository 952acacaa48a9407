/*
 * Maps the version table to its item and refuses updates. Reading goes from the binding buffer
 * through the five-argument constructor, so a row gets the same full mask as an item made by hand.
 * Conditions are built from the mask, the rules and the column values, which share one column
 * order. Both ModifyRecord forms return false without touching the database.
 */
#include "corvane/Database/OSSICSysInfoTable.h"

namespace {


const char* const kColumns[] = {"HIGH_VERSION", "LOW_VERSION", "DATABASE_DATE", "DESCRIPTION",
                                "IDENTIFICATION"};

// Bit and index rise together: 0x10 is index 4, IDENTIFICATION.
const CMaskBit kBits[] = {
    {0x1, 0, -1, false}, {0x2, 1, -1, false}, {0x4, 2, -1, false},
    {0x8, 3, -1, false}, {0x10, 4, -1, false},
};

} // namespace

COSSICSysInfoItem::COSSICSysInfoItem() : HIGH_VERSION(0), LOW_VERSION(0), m_mask(0xFFFF) {}

COSSICSysInfoItem::COSSICSysInfoItem(uint32_t highVersion, uint32_t lowVersion,
                                     const QString& databaseDate, const QString& description,
                                     const QString& identification)
    : HIGH_VERSION(highVersion), LOW_VERSION(lowVersion), DATABASE_DATE(databaseDate),
      DESCRIPTION(description), IDENTIFICATION(identification), m_mask(0xFFFF)
{
}

CSqlClause COSSICSysInfoItem::GetMaskConditonString() const
{
    // The values are passed for all five columns; the mask decides which of them enter the
    // condition.
    return DbMask::Condition(Rules(), m_mask, ColumnValues());
}

const CMaskRules& COSSICSysInfoItem::Rules()
{
    // Full masks are 0xFFFF here, in the rules and in both constructors; keep the three equal. The
    // empty second list means that no column is set by an update.
    static const CMaskRules rules = {
        kColumns, 5, kBits, 5, 0xFFFF, {0, 1, 2, 3, 4}, {}, {0, 1, 2, 3, 4}, nullptr,
    };
    return rules;
}

std::vector<CSqlValue> COSSICSysInfoItem::ColumnValues() const
{
    return {
        CSqlValue::Int(HIGH_VERSION), CSqlValue::Int(LOW_VERSION), CSqlValue::Str(DATABASE_DATE),
        CSqlValue::Str(DESCRIPTION),  CSqlValue::Str(IDENTIFICATION),
    };
}

const ADO_BINDING_ENTRY* COSSICSysInfoColBinding::GetADOBindingEntries() const
{
    // The char sizes 10, 255 and 128 repeat the array lengths in Data and must change with them.
    static const ADO_BINDING_ENTRY rgADOBindingEntries[] = {
        KORVEL_ADO_ENTRY(1, adUnsignedInt, 0, highVersion, 1),
        KORVEL_ADO_ENTRY(2, adUnsignedInt, 0, lowVersion, 1),
        KORVEL_ADO_ENTRY(3, adChar, 10, databaseDate, 1),
        KORVEL_ADO_ENTRY(4, adChar, 255, description, 1),
        KORVEL_ADO_ENTRY(5, adChar, 128, identification, 1),
        KORVEL_ADO_END,
    };
    return rgADOBindingEntries;
}

COSSICSysInfoColBinding::operator COSSICSysInfoItem() const
{
    return COSSICSysInfoItem(m_data.highVersion, m_data.lowVersion,
                             QString::fromUtf8(m_data.databaseDate),
                             QString::fromUtf8(m_data.description),
                             QString::fromUtf8(m_data.identification));
}

bool COSSICSysInfoTable::ModifyRecord(COSSICSysInfoItem& item)
{
    // The caller's item is changed even though nothing runs: used as a filter afterwards, it
    // compares IDENTIFICATION alone.
    item.m_mask = 0x10;
    return false;
}

bool COSSICSysInfoTable::ModifyRecord(const COSSICSysInfoItem& old,
                                      const COSSICSysInfoItem& changed)
{
    Q_UNUSED(old);
    Q_UNUSED(changed);
    return false;
}
