// What every table shares: bound statements, the mask rules, the column bindings through which
// rows are read, and the select-and-fill routine.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <type_traits>
#include <vector>

#include "corvane/Database/SQLiteConnect.h"
#include "layer3_abstract/Guid.h"
#include "platform/sqlitewrap/SQLiteStatement.h"

// ADO data type codes of binding entries.
enum ADO_DATA_TYPE : uint16_t {
    adSmallInt = 2,
    adInteger = 3,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adUnsignedBigInt = 21,
    adChar = 200,
    adVarChar = 202,
};

// Status word of a bound column.
enum ADO_FIELD_STATUS : uint32_t {
    adFldOK = 0,
    adFldNull = 3, // a text column whose value was empty or NULL
};

// One result column of a binding; a table of them ends with an all-zero entry.
struct ADO_BINDING_ENTRY {
    uint64_t ulOrdinal;        // column number, from 1
    uint16_t wDataType;        // ADO_DATA_TYPE
    uint8_t bPrecision;
    uint8_t bScale;
    uint64_t ulSize;           // text: buffer width with the terminating zero; 0 for numbers
    uint64_t ulBufferOffset;   // place of the value buffer in the binding's data
    uint64_t ulStatusOffset;   // place of the 32-bit status word
    uint64_t ulLengthOffset;   // not used
    uint64_t ulADORecordBindingOffset; // not used
    int32_t fModify;
};

// Base of every column binding. The buffers live in a standard-layout block of the derived
// class, whose address is handed to this base.
class CADORecordBinding
{
public:
    explicit CADORecordBinding(void* data) : m_data(static_cast<char*>(data)) {}
    virtual ~CADORecordBinding() = default;
    CADORecordBinding(const CADORecordBinding&) = delete;
    CADORecordBinding& operator=(const CADORecordBinding&) = delete;

    virtual const ADO_BINDING_ENTRY* GetADOBindingEntries() const = 0;

    char* BindingData() const { return m_data; }
    uint32_t Status(int column) const;

private:
    char* m_data;
};

// Entry helpers for a binding whose data block is `Data` with a member `status[]`.
#define KORVEL_ADO_ENTRY(ordinal, type, size, member, modify)                                  \
    {(ordinal), (type), 0, 0, (size), offsetof(Data, member),                                  \
     offsetof(Data, status) + sizeof(uint32_t) * ((ordinal)-1), 0, 0, (modify)}
#define KORVEL_ADO_END {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}

// A value bound to a statement parameter.
struct CSqlValue {
    enum Kind { Integer, Text, Null };
    Kind kind = Null;
    int64_t integer = 0;
    std::string text; // UTF-8

    static CSqlValue Int(int64_t v);
    static CSqlValue Str(const QString& v);
    bool operator==(const CSqlValue& o) const
    {
        return kind == o.kind && integer == o.integer && text == o.text;
    }
};

// A fragment of a statement with its parameters; `valid` is false when a mask named no column.
struct CSqlClause {
    QString text;
    std::vector<CSqlValue> values;
    bool valid = true;

    bool IsEmpty() const { return text.isEmpty() && valid; }
    CSqlClause& Append(const QString& fragment);
    CSqlClause& Append(const CSqlClause& fragment);
};

// The mask rules of one item class.
//   columns: the physical column names of the table;
//   bits: per known mask bit, in the order in which its conditions and assignments are
//     written, the column(s) it names (second column -1 when there is one), and whether it may
//     be assigned;
//   allMask: the all-columns value; allWhere / allSet: the columns of that value;
//   insert: the columns of the INSERT, in their order.
struct CMaskBit {
    uint64_t bit;
    int column;
    int column2;
    bool assignable;
};

struct CMaskRules {
    const char* const* columns;
    int columnCount;
    const CMaskBit* bits;
    int bitCount;
    uint64_t allMask;
    std::vector<int> allWhere;
    std::vector<int> allSet;
    std::vector<int> insert;
    // Sent to the debug log for an empty SET list (mask 0); null: nothing is sent.
    const char* emptyModifyText;
};

namespace DbMask {

// WHERE clause of a mask: empty for 0; invalid when no known bit is set.
CSqlClause Condition(const CMaskRules& rules, uint64_t mask, const std::vector<CSqlValue>& values);
// SET list of a mask: empty for 0 (with the rule's debug text); invalid when nothing is
// assignable.
CSqlClause Update(const CMaskRules& rules, uint64_t mask, const std::vector<CSqlValue>& values);
// "INSERT INTO t (a, b) VALUES (?, ?)".
CSqlClause Insert(const CMaskRules& rules, const QString& table,
                  const std::vector<CSqlValue>& values);

} // namespace DbMask

// Fixed-size text fields of records and bindings.
namespace DbField {

// Copies the first min(bytes, width - 1) UTF-8 bytes and a terminating zero.
void Put(char* field, size_t width, const QString& text);
// Reads up to the first zero byte, never past the field.
QString Get(const char* field, size_t width);

} // namespace DbField

namespace DbMask {

// The bits of a mask field, signed or not, as an unsigned 64-bit value.
template <class T> uint64_t Bits(T mask)
{
    return static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(mask));
}

} // namespace DbMask

// Items share the mask plumbing through these two calls.
#define KORVEL_ITEM_MASK_STRINGS()                                                             \
    CSqlClause GetMaskConditonString() const                                                   \
    {                                                                                          \
        return DbMask::Condition(Rules(), DbMask::Bits(m_mask), ColumnValues());               \
    }                                                                                          \
    CSqlClause GetMaskUpdateString() const                                                     \
    {                                                                                          \
        return DbMask::Update(Rules(), DbMask::Bits(m_mask), ColumnValues());                  \
    }

class CTableBase
{
public:
    explicit CTableBase(CSQLiteConnect& connect);
    virtual ~CTableBase();
    CTableBase(const CTableBase&) = delete;
    CTableBase& operator=(const CTableBase&) = delete;

    // Runs one statement; true when it ran without error.
    bool ExecuteSQL(const QString& statement);
    bool ExecuteSQL(const CSqlClause& statement);
    // Runs each statement in order; the number that ran without error.
    uint64_t ExecuteSQL(const std::list<QString>& statements);
    // "SELECT COUNT(*)" of a table of this database; 0 for any other name or a failure.
    unsigned int GetTableRecordCount(const QString& tableName);

    // The rows of a query, one record per row. False when there is no row or when the query
    // failed; *complete (when given) tells a full read (no rows included) from a failure, after
    // which the rows read so far stay in the list.
    template <class TBinding, class TItem>
    bool ExecuteSelectSQL(const CSqlClause& query, std::list<TItem>& list, bool* complete = nullptr)
    {
        list.clear();
        SelectRun run(*this, query);
        if (!run.Begin(complete))
            return false;
        bool ok = true;
        do {
            TBinding binding;
            run.Fill(binding);
            list.push_back(static_cast<TItem>(binding));
        } while (run.Next(ok));
        run.End();
        if (complete)
            *complete = ok;
        return ok;
    }

    // Fills the binding from the current row.
    template <class TBinding> void Fillin_DataItem(TBinding& binding) { FillBinding(binding); }

    // Rows changed by the last statement that ran.
    int GetLastChanges() const { return m_lastChanges; }

protected:
    // Runs a statement with its bound values; a failure is reported and gives false.
    bool RunStatement(const CSqlClause& statement, const char* file, int line);
    // Reports a statement that cannot be built (a mask that names no column).
    void ReportInvalidMask(const CSqlClause& statement, const char* file, int line);
    // "A, B, C": the columns of the rules, in the order of the binding's entries.
    static QString ColumnList(const CMaskRules& rules);

    template <class TBinding, class TItem>
    unsigned int Query(const QString& table, const TItem& filter, std::list<TItem>& list,
                       bool* ok)
    {
        list.clear();
        CSqlClause query;
        // By name: a table whose columns stand in another order is read the same.
        query.Append(QStringLiteral("SELECT ") + ColumnList(TItem::Rules()) + QStringLiteral(" FROM ") + table);
        const CSqlClause where = filter.GetMaskConditonString();
        query.Append(where);
        if (!query.valid) {
            ReportInvalidMask(query, __FILE__, __LINE__);
            if (ok)
                *ok = false;
            return 0;
        }
        bool complete = false;
        ExecuteSelectSQL<TBinding, TItem>(query, list, &complete);
        if (ok)
            *ok = complete;
        return static_cast<unsigned int>(list.size());
    }

    template <class TItem> bool Insert(const QString& table, const TItem& item)
    {
        return RunStatement(DbMask::Insert(TItem::Rules(), table, item.ColumnValues()), __FILE__,
                            __LINE__);
    }

    template <class TItem> bool Delete(const QString& table, const TItem& item)
    {
        CSqlClause statement;
        statement.Append(QStringLiteral("DELETE FROM ") + table);
        statement.Append(item.GetMaskConditonString());
        return RunStatement(statement, __FILE__, __LINE__);
    }

    // UPDATE with a SET list and a condition; false without a statement for an empty SET list.
    bool Update(const QString& table, const CSqlClause& set, const CSqlClause& where);

    // The one-item modify: SET list of the item's mask, then the item's mask becomes the key
    // mask and gives the condition.
    template <class TItem> bool ModifyByKey(const QString& table, TItem& item, uint64_t keyMask)
    {
        const CSqlClause set = item.GetMaskUpdateString();
        item.m_mask = static_cast<decltype(item.m_mask)>(keyMask);
        if (set.IsEmpty())
            return false;
        return Update(table, set, item.GetMaskConditonString());
    }

    // The two-item modify: SET list of the changed item on the rows that match the old one.
    template <class TItem>
    bool ModifyMatching(const QString& table, const TItem& old, const TItem& changed)
    {
        const CSqlClause set = changed.GetMaskUpdateString();
        if (set.IsEmpty())
            return false;
        return Update(table, set, old.GetMaskConditonString());
    }

    // Inserts every item taken off the front of the list; false when any insert failed.
    template <class TItem, class TInsert> bool AddEach(std::list<TItem>& list, TInsert insert)
    {
        bool all = true;
        while (!list.empty()) {
            if (!insert(list.front()))
                all = false;
            list.pop_front();
        }
        return all;
    }

    CSQLiteConnect& m_connect;
    SQLiteStatement m_statement;

private:
    class SelectRun
    {
    public:
        SelectRun(CTableBase& table, const CSqlClause& query) : m_table(table), m_query(query) {}
        ~SelectRun() { End(); }
        // Opens, prepares and steps to the first row; false when there is none or on failure.
        bool Begin(bool* complete);
        void Fill(CADORecordBinding& binding);
        // Steps on; false after the last row or on failure (ok false then).
        bool Next(bool& ok);
        void End();

    private:
        CTableBase& m_table;
        const CSqlClause& m_query;
        bool m_open = false;
        bool m_opened = false;
    };

    void FillBinding(CADORecordBinding& binding);
    void BindAll(const CSqlClause& statement);

    int m_lastChanges = 0;
    // Values of the running select that had the wrong type or did not fit their field.
    int m_badValues = 0;
};

// A table of one item class: the select, insert and delete of its rows.
template <class TItem, class TBinding> class CRecordTable : public CTableBase
{
public:
    // Empties the list and appends one item per row that matches the item's mask; returns the
    // number of items. *ok (when given) is false when the read failed, part of the way or at
    // once; the rows read so far stay in the list.
    unsigned int QueryRecord(const TItem& item, std::list<TItem>& list, bool* ok = nullptr)
    {
        return Query<TBinding>(m_tableName, item, list, ok);
    }
    // Inserts one row from the item; the mask is not used.
    bool AddRecord(const TItem& item) { return Insert(m_tableName, item); }
    // Deletes the rows that match the item's mask (mask 0: every row).
    bool DeleteRecord(const TItem& item) { return Delete(m_tableName, item); }

protected:
    CRecordTable(CSQLiteConnect& connect, const QString& tableName)
        : CTableBase(connect), m_tableName(tableName)
    {
    }

    // Takes the items off the front of the list; false when any insert failed.
    bool AddList(std::list<TItem>& list)
    {
        return AddEach(list, [this](const TItem& item) { return AddRecord(item); });
    }
    bool ModifyByKey(TItem& item, uint64_t keyMask)
    {
        return CTableBase::ModifyByKey(m_tableName, item, keyMask);
    }
    bool ModifyMatching(const TItem& old, const TItem& changed)
    {
        return CTableBase::ModifyMatching(m_tableName, old, changed);
    }

    QString m_tableName;
};

// GUID helper of the tables.
class VEYRA_MyGUID
{
public:
    static bool CreateGUID(GUID& guid);
    static int StringFromGUID(const GUID& guid, char* buffer, int bufferSize);
    // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (either case). Other text: false and the
    // GUID becomes all zero.
    static bool GUIDFromString(const char* text, GUID* guid);
};
