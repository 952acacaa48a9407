#include "corvane/Database/TableBase.h"

#include <cstring>
#include <set>

#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/SysHelper.h"

// ---------------------------------------------------------------- values and clauses

CSqlValue CSqlValue::Int(int64_t v)
{
    CSqlValue value;
    value.kind = Integer;
    value.integer = v;
    return value;
}

CSqlValue CSqlValue::Str(const QString& v)
{
    CSqlValue value;
    value.kind = Text;
    value.text = v.toUtf8().toStdString();
    return value;
}

CSqlClause& CSqlClause::Append(const QString& fragment)
{
    if (fragment.isEmpty())
        return *this;
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    text += fragment;
    return *this;
}

CSqlClause& CSqlClause::Append(const CSqlClause& fragment)
{
    Append(fragment.text);
    values.insert(values.end(), fragment.values.begin(), fragment.values.end());
    valid = valid && fragment.valid;
    return *this;
}

uint32_t CADORecordBinding::Status(int column) const
{
    const ADO_BINDING_ENTRY* entries = GetADOBindingEntries();
    for (int i = 0; entries[i].ulOrdinal != 0; ++i) {
        if (i == column) {
            uint32_t status;
            std::memcpy(&status, m_data + entries[i].ulStatusOffset, sizeof status);
            return status;
        }
    }
    return adFldOK;
}

// ---------------------------------------------------------------- mask rules

namespace DbMask {

namespace {

void AddColumn(CSqlClause& clause, const CMaskRules& rules, int column,
               const std::vector<CSqlValue>& values, const char* joiner)
{
    if (!clause.values.empty())
        clause.text += QLatin1String(joiner);
    clause.text += QLatin1String(rules.columns[column]) + QLatin1String(" = ?");
    clause.values.push_back(values[static_cast<size_t>(column)]);
}

} // namespace

CSqlClause Condition(const CMaskRules& rules, uint64_t mask, const std::vector<CSqlValue>& values)
{
    CSqlClause clause;
    if (mask == 0)
        return clause;
    if (mask == rules.allMask) {
        for (int column : rules.allWhere)
            AddColumn(clause, rules, column, values, " AND ");
    } else {
        for (int i = 0; i < rules.bitCount; ++i) {
            const CMaskBit& b = rules.bits[i];
            if (!(mask & b.bit))
                continue;
            AddColumn(clause, rules, b.column, values, " AND ");
            if (b.column2 >= 0)
                AddColumn(clause, rules, b.column2, values, " AND ");
        }
    }
    if (clause.values.empty()) {
        clause.valid = false;
        clause.text = QStringLiteral("WHERE");
        return clause;
    }
    clause.text.prepend(QStringLiteral("WHERE "));
    return clause;
}

CSqlClause Update(const CMaskRules& rules, uint64_t mask, const std::vector<CSqlValue>& values)
{
    CSqlClause clause;
    if (mask == 0) {
        if (rules.emptyModifyText)
            CDebugLog::AbnormalLog(rules.emptyModifyText, __FILE__, __LINE__);
        return clause;
    }
    if (mask == rules.allMask) {
        for (int column : rules.allSet)
            AddColumn(clause, rules, column, values, ", ");
    } else {
        for (int i = 0; i < rules.bitCount; ++i) {
            const CMaskBit& b = rules.bits[i];
            if (!(mask & b.bit) || !b.assignable)
                continue;
            AddColumn(clause, rules, b.column, values, ", ");
            if (b.column2 >= 0)
                AddColumn(clause, rules, b.column2, values, ", ");
        }
    }
    if (clause.values.empty()) {
        clause.valid = false;
        clause.text = QStringLiteral("SET");
        return clause;
    }
    clause.text.prepend(QStringLiteral("SET "));
    return clause;
}

CSqlClause Insert(const CMaskRules& rules, const QString& table,
                  const std::vector<CSqlValue>& values)
{
    CSqlClause clause;
    QString names;
    QString marks;
    for (int column : rules.insert) {
        if (!names.isEmpty()) {
            names += QLatin1String(", ");
            marks += QLatin1String(", ");
        }
        names += QLatin1String(rules.columns[column]);
        marks += QLatin1Char('?');
        clause.values.push_back(values[static_cast<size_t>(column)]);
    }
    clause.text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names, marks);
    return clause;
}

} // namespace DbMask

// ---------------------------------------------------------------- record fields

namespace DbField {

void Put(char* field, size_t width, const QString& text)
{
    if (width == 0)
        return;
    const QByteArray utf8 = text.toUtf8();
    const size_t n = std::min(static_cast<size_t>(utf8.size()), width - 1);
    std::memcpy(field, utf8.constData(), n);
    field[n] = '\0';
}

QString Get(const char* field, size_t width)
{
    return QString::fromUtf8(field, static_cast<int>(strnlen(field, width)));
}

} // namespace DbField

// ---------------------------------------------------------------- table base

CTableBase::CTableBase(CSQLiteConnect& connect)
    : m_connect(connect), m_statement(connect.GetDatabase())
{
}

CTableBase::~CTableBase()
{
    m_statement.FreeQuery();
}

void CTableBase::BindAll(const CSqlClause& statement)
{
    int index = 1;
    for (const CSqlValue& v : statement.values) {
        switch (v.kind) {
        case CSqlValue::Integer:
            m_statement.BindInt64(index, v.integer);
            break;
        case CSqlValue::Text:
            m_statement.BindString(index, v.text);
            break;
        case CSqlValue::Null:
            m_statement.BindNull(index);
            break;
        }
        ++index;
    }
}

bool CTableBase::RunStatement(const CSqlClause& statement, const char* file, int line)
{
    if (!statement.valid) {
        ReportInvalidMask(statement, file, line);
        return false;
    }
    bool opened = false;
    if (!m_connect.OpenConnect(opened))
        return false;
    bool ok = true;
    try {
        m_statement.Prepare(statement.text.toUtf8().toStdString());
        BindAll(statement);
        m_statement.ExecuteAndFree();
        m_lastChanges = m_statement.GetChanges();
    } catch (const SQLiteException& e) {
        m_statement.FreeQuery();
        m_lastChanges = 0;
        DumpComError(e, statement.text, file, line);
        ok = false;
    }
    m_connect.CloseConnect(opened);
    return ok;
}

QString CTableBase::ColumnList(const CMaskRules& rules)
{
    QString list;
    for (int i = 0; i < rules.columnCount; ++i) {
        if (i)
            list += QLatin1String(", ");
        list += QLatin1String(rules.columns[i]);
    }
    return list;
}

void CTableBase::ReportInvalidMask(const CSqlClause& statement, const char* file, int line)
{
    DumpComError(SQLiteException(file, line, "the column mask names no column of the table"),
                 statement.text, file, line);
}

bool CTableBase::ExecuteSQL(const QString& statement)
{
    CSqlClause clause;
    clause.text = statement;
    return RunStatement(clause, __FILE__, __LINE__);
}

bool CTableBase::ExecuteSQL(const CSqlClause& statement)
{
    return RunStatement(statement, __FILE__, __LINE__);
}

uint64_t CTableBase::ExecuteSQL(const std::list<QString>& statements)
{
    bool opened = false;
    if (!m_connect.OpenConnect(opened))
        return 0;
    uint64_t done = 0;
    for (const QString& s : statements) {
        CSqlClause clause;
        clause.text = s;
        if (RunStatement(clause, __FILE__, __LINE__))
            ++done;
    }
    m_connect.CloseConnect(opened);
    return done;
}

unsigned int CTableBase::GetTableRecordCount(const QString& tableName)
{
    static const std::set<QString> known = {
        QStringLiteral("T_VIEW_AREA_INFO"),     QStringLiteral("T_AREA_TREE"),
        QStringLiteral("T_DISPTCH_TREE"),       QStringLiteral("T_DISPATCH_SERVERS"),
        QStringLiteral("T_STORAGE_SERVERS"),    QStringLiteral("T_OTHER_SERVERS"),
        QStringLiteral("T_MAP_INFO"),           QStringLiteral("T_DEVICE_NODE"),
        QStringLiteral("T_DEVICE_CHLS_INFO"),   QStringLiteral("T_CHL_STREAM_INFO"),
        QStringLiteral("T_DEVICE_SENSOR_INFO"), QStringLiteral("T_SCHEDULE_NAME"),
        QStringLiteral("T_SCHEDULE_INFO"),      QStringLiteral("T_RECORD_SCHEDULE_INFO"),
        QStringLiteral("T_MOTION_SCHEDULE_INFO"), QStringLiteral("T_SENSOR_SCHEDULE_INFO"),
        QStringLiteral("T_PARTITION_GROUP_INFO"), QStringLiteral("T_STORAGE_CHANNEL"),
        QStringLiteral("T_USER_INFO"),          QStringLiteral("T_USER_RIGHT_INFO"),
        QStringLiteral("T_VERSION_INFO"),       QStringLiteral("T_ALARM_TRIGGER"),
        QStringLiteral("T_EMAP_FILE_INFO"),     QStringLiteral("T_EMAP_FILE_TREE"),
        QStringLiteral("T_EMAP_HOT_SPOT_INFO"), QStringLiteral("T_EMAP_RELATE_INFO"),
        QStringLiteral("C_GROUP_CHANNEL_INFO"),
    };
    if (known.find(tableName) == known.end())
        return 0;
    const QString query = QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tableName);
    bool opened = false;
    if (!m_connect.OpenConnect(opened))
        return 0;
    unsigned int count = 0;
    try {
        count = static_cast<unsigned int>(
            m_statement.SqlAggregateFuncResult(query.toUtf8().toStdString()));
    } catch (const SQLiteException& e) {
        m_statement.FreeQuery();
        DumpComError(e, query, __FILE__, __LINE__);
        count = 0;
    }
    m_connect.CloseConnect(opened);
    return count;
}

bool CTableBase::Update(const QString& table, const CSqlClause& set, const CSqlClause& where)
{
    if (set.IsEmpty())
        return false;
    CSqlClause statement;
    statement.Append(QStringLiteral("UPDATE ") + table);
    statement.Append(set);
    statement.Append(where);
    return RunStatement(statement, __FILE__, __LINE__);
}

// ---------------------------------------------------------------- select

bool CTableBase::SelectRun::Begin(bool* complete)
{
    if (complete)
        *complete = false;
    if (!m_table.m_connect.OpenConnect(m_opened))
        return false;
    m_open = true;
    m_table.m_badValues = 0;
    try {
        m_table.m_statement.Prepare(m_query.text.toUtf8().toStdString());
        m_table.BindAll(m_query);
        // The first step tells whether there is a row; the query runs once.
        if (m_table.m_statement.FetchRow())
            return true;
        if (complete)
            *complete = true;
    } catch (const SQLiteException& e) {
        DumpComError(e, m_query.text, __FILE__, __LINE__);
    }
    End();
    return false;
}

void CTableBase::SelectRun::Fill(CADORecordBinding& binding)
{
    m_table.FillBinding(binding);
}

bool CTableBase::SelectRun::Next(bool& ok)
{
    try {
        return m_table.m_statement.FetchRow();
    } catch (const SQLiteException& e) {
        DumpComError(e, m_query.text, __FILE__, __LINE__);
        ok = false;
    }
    return false;
}

void CTableBase::SelectRun::End()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_table.m_badValues != 0) {
        const QString text = QStringLiteral("%1 values of the wrong type or out of range read as missing: %2")
                                 .arg(m_table.m_badValues)
                                 .arg(m_query.text);
        CDebugLog::AbnormalLog(text.toUtf8().constData(), __FILE__, __LINE__);
        m_table.m_badValues = 0;
    }
    m_table.m_statement.FreeQuery();
    m_table.m_connect.CloseConnect(m_opened);
}

namespace {

// The values a number field of the type holds; anything else would be cut into another value.
bool FieldRange(uint16_t type, int64_t& low, int64_t& high)
{
    switch (type) {
    case adTinyInt: low = INT8_MIN; high = INT8_MAX; return true;
    case adUnsignedTinyInt: low = 0; high = UINT8_MAX; return true;
    case adSmallInt: low = INT16_MIN; high = INT16_MAX; return true;
    case adUnsignedSmallInt: low = 0; high = UINT16_MAX; return true;
    // 32-bit IDs are written by either type from either signedness.
    case adInteger:
    case adUnsignedInt: low = INT32_MIN; high = UINT32_MAX; return true;
    case adBigInt:
    case adUnsignedBigInt: low = INT64_MIN; high = INT64_MAX; return true;
    default: return false;
    }
}

} // namespace

// A number of another type (text, real, blob) or out of its field's range counts as missing: the
// field keeps 0 and its status says so. NULL reads as 0, as before.
void CTableBase::FillBinding(CADORecordBinding& binding)
{
    const int n = m_statement.GetDataCount();
    const ADO_BINDING_ENTRY* entries = binding.GetADOBindingEntries();
    char* data = binding.BindingData();
    for (int i = 0; i < n && entries[i].ulOrdinal != 0; ++i) {
        const ADO_BINDING_ENTRY& e = entries[i];
        char* value = data + e.ulBufferOffset;
        uint32_t status = adFldOK;
        int64_t low = 0;
        int64_t high = 0;
        if (FieldRange(e.wDataType, low, high)) {
            int64_t v = 0;
            if (m_statement.IsColumnInteger(i)) {
                v = m_statement.GetColumnInt64(i);
                if (v < low || v > high) {
                    v = 0;
                    status = adFldNull;
                    ++m_badValues;
                }
            } else if (!m_statement.IsColumnNull(i)) {
                status = adFldNull;
                ++m_badValues;
            }
            switch (e.wDataType) {
            case adTinyInt:
            case adUnsignedTinyInt: {
                const uint8_t u = static_cast<uint8_t>(v);
                std::memcpy(value, &u, sizeof u);
                break;
            }
            case adSmallInt:
            case adUnsignedSmallInt: {
                const uint16_t u = static_cast<uint16_t>(v);
                std::memcpy(value, &u, sizeof u);
                break;
            }
            case adInteger:
            case adUnsignedInt: {
                const uint32_t u = static_cast<uint32_t>(v);
                std::memcpy(value, &u, sizeof u);
                break;
            }
            default:
                std::memcpy(value, &v, sizeof v);
                break;
            }
        } else if (e.wDataType == adChar || e.wDataType == adVarChar) {
            const std::string text = m_statement.GetColumnString(i);
            const size_t n = e.ulSize ? std::min(text.size(), static_cast<size_t>(e.ulSize - 1)) : 0;
            if (e.ulSize) {
                std::memcpy(value, text.data(), n);
                value[n] = '\0';
            }
            if (text.empty())
                status = adFldNull;
        }
        std::memcpy(data + e.ulStatusOffset, &status, sizeof status);
    }
}

// ---------------------------------------------------------------- GUID helper

bool VEYRA_MyGUID::CreateGUID(GUID& guid)
{
    CSysHelper::CreateGUID(guid);
    return true;
}

int VEYRA_MyGUID::StringFromGUID(const GUID& guid, char* buffer, int bufferSize)
{
    return CSysHelper::StringFromGUID(guid, buffer, bufferSize);
}

bool VEYRA_MyGUID::GUIDFromString(const char* text, GUID* guid)
{
    if (!guid)
        return false;
    std::memset(guid, 0, sizeof *guid);
    if (!text || std::strlen(text) != GUID_STRING_LENGTH || text[0] != '{' || text[37] != '}')
        return false;
    // Positions of the hyphens and of the 32 hex digits.
    uint8_t digits[32];
    int d = 0;
    for (int i = 1; i < 37; ++i) {
        const char c = text[i];
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != '-')
                return false;
            continue;
        }
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return false;
        digits[d++] = static_cast<uint8_t>(v);
    }
    auto hex = [&](int from, int count) {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i)
            v = (v << 4) | digits[from + i];
        return v;
    };
    GUID g;
    g.Data1 = hex(0, 8);
    g.Data2 = static_cast<uint16_t>(hex(8, 4));
    g.Data3 = static_cast<uint16_t>(hex(12, 4));
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = static_cast<uint8_t>(hex(16 + 2 * i, 2));
    *guid = g;
    return true;
}
