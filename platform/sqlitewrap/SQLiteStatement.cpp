/*
 * Wraps one sqlite3_stmt at a time: Prepare compiles it, the Bind calls fill its parameters, and
 * ExecuteAndFree or FetchRow steps it. Column getters read the row that the last FetchRow reached.
 * The database object is borrowed and its handle is looked up when needed, so it must outlive the
 * use of the statement. Failures leave as SQLiteException with SQLite's message for that handle.
 */
#include "platform/sqlitewrap/SQLiteStatement.h"

#include <sqlite3.h>

#include "platform/sqlitewrap/SQLiteDatabase.h"
#include "platform/sqlitewrap/SQLiteException.h"

namespace {

// Rejects a null database and a closed one alike; file and line are the caller's, so the exception
// names the place of use.
sqlite3* Handle(const SQLiteDatabase* database, const char* file, int line)
{
    sqlite3* db = database ? database->GetDatabaseHandle() : nullptr;
    if (!db)
        throw SQLiteException(file, line, "database is not open");
    return db;
}

} // namespace

SQLiteStatement::SQLiteStatement(SQLiteDatabase* database) : m_database(database) {}

SQLiteStatement::~SQLiteStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

void SQLiteStatement::Throw(const char* file, int line) const
{
    // Reads the handle's latest error, so no other SQLite call on it may come between the failure
    // and this one.
    sqlite3* db = m_database ? m_database->GetDatabaseHandle() : nullptr;
    throw SQLiteException(file, line, db ? sqlite3_errmsg(db) : "database is not open");
}

void SQLiteStatement::CheckPrepared(const char* file, int line) const
{
    if (!m_stmt)
        throw SQLiteException(file, line, "no prepared statement");
}

void SQLiteStatement::SqlStatement(const std::string& sql)
{
    Prepare(sql);
    ExecuteAndFree();
}

void SQLiteStatement::Prepare(const std::string& sql)
{
    // Freed before the handle check, so even a failed Prepare leaves no earlier statement behind.
    FreeQuery();
    sqlite3* db = Handle(m_database, __FILE__, __LINE__);
    const char* tail = nullptr;
    // Only the first statement in sql is compiled.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, &tail) !=
        SQLITE_OK) {
        m_stmt = nullptr;
        Throw(__FILE__, __LINE__);
    }
    // SQLite reports success with a null statement for text that is empty or holds only comments.
    if (!m_stmt)
        throw SQLiteException(__FILE__, __LINE__, "empty statement");
}

void SQLiteStatement::CheckBind(int rc, const char* file, int line) const
{
    if (rc != SQLITE_OK)
        Throw(file, line);
}

void SQLiteStatement::BindInt(int index, int32_t value)
{
    CheckPrepared(__FILE__, __LINE__);
    CheckBind(sqlite3_bind_int(m_stmt, index, value), __FILE__, __LINE__);
}

void SQLiteStatement::BindInt64(int index, int64_t value)
{
    CheckPrepared(__FILE__, __LINE__);
    CheckBind(sqlite3_bind_int64(m_stmt, index, value), __FILE__, __LINE__);
}

void SQLiteStatement::BindString(int index, const std::string& utf8)
{
    CheckPrepared(__FILE__, __LINE__);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be gone before the
    // first step. The explicit length lets the text be bound without relying on a terminator.
    CheckBind(sqlite3_bind_text(m_stmt, index, utf8.data(), static_cast<int>(utf8.size()),
                                SQLITE_TRANSIENT),
              __FILE__, __LINE__);
}

void SQLiteStatement::BindNull(int index)
{
    CheckPrepared(__FILE__, __LINE__);
    CheckBind(sqlite3_bind_null(m_stmt, index), __FILE__, __LINE__);
}

// Finalises on success and on failure, so running again needs a new Prepare and new bindings.
void SQLiteStatement::ExecuteAndFree()
{
    CheckPrepared(__FILE__, __LINE__);
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3* db = Handle(m_database, __FILE__, __LINE__);
        // Copied before FreeQuery, since finalising may replace the handle's error text.
        const std::string message = sqlite3_errmsg(db);
        FreeQuery();
        throw SQLiteException(__FILE__, __LINE__, message);
    }
    FreeQuery();
}

bool SQLiteStatement::FetchRow()
{
    CheckPrepared(__FILE__, __LINE__);
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // The statement stays prepared after the last row until FreeQuery, another Prepare or the
    // destructor.
    if (rc == SQLITE_DONE)
        return false;
    Throw(__FILE__, __LINE__);
}

uint64_t SQLiteStatement::GetNumberOfRows()
{
    CheckPrepared(__FILE__, __LINE__);
    // Counts from the current position: after one FetchRow on a five-row result it returns 4.
    uint64_t rows = 0;
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW)
        ++rows;
    if (rc != SQLITE_DONE)
        Throw(__FILE__, __LINE__);
    // Reset keeps the bindings, so FetchRow can then read the same result from its first row.
    sqlite3_reset(m_stmt);
    return rows;
}

int32_t SQLiteStatement::GetColumnInt(int column) const
{
    CheckPrepared(__FILE__, __LINE__);
    return sqlite3_column_int(m_stmt, column);
}

int64_t SQLiteStatement::GetColumnInt64(int column) const
{
    CheckPrepared(__FILE__, __LINE__);
    return sqlite3_column_int64(m_stmt, column);
}

std::string SQLiteStatement::GetColumnString(int column) const
{
    CheckPrepared(__FILE__, __LINE__);
    // Text is fetched before its length, because the conversion to UTF-8 can change the byte
    // count.
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    if (!text)
        return std::string();
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)));
}

bool SQLiteStatement::IsColumnNull(int column) const
{
    CheckPrepared(__FILE__, __LINE__);
    // Ask for the type before reading the value with another getter; after a conversion SQLite
    // leaves the reported type undefined.
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

bool SQLiteStatement::IsColumnInteger(int column) const
{
    CheckPrepared(__FILE__, __LINE__);
    return sqlite3_column_type(m_stmt, column) == SQLITE_INTEGER;
}

int SQLiteStatement::GetDataCount() const
{
    // This is 0 when no row is current, whereas GetColumnCount is known as soon as the statement
    // is prepared.
    return m_stmt ? sqlite3_data_count(m_stmt) : 0;
}

int SQLiteStatement::GetColumnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

std::string SQLiteStatement::GetColumnName(int column) const
{
    CheckPrepared(__FILE__, __LINE__);
    const char* name = sqlite3_column_name(m_stmt, column);
    return name ? name : "";
}

double SQLiteStatement::SqlAggregateFuncResult(const std::string& sql)
{
    Prepare(sql);
    if (!FetchRow()) {
        FreeQuery();
        throw SQLiteException(__FILE__, __LINE__, "aggregate query returned no row");
    }
    // A NULL result reads as 0, as with MAX over an empty table, and integers beyond 2^53 may lose
    // precision as a double.
    const double value = sqlite3_column_double(m_stmt, 0);
    FreeQuery();
    return value;
}

int SQLiteStatement::GetChanges() const
{
    sqlite3* db = m_database ? m_database->GetDatabaseHandle() : nullptr;
    // Counts rows of the latest INSERT, UPDATE or DELETE on the connection, so read it before
    // another one runs; a SELECT leaves it unchanged.
    return db ? sqlite3_changes(db) : 0;
}

void SQLiteStatement::FreeQuery()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}
