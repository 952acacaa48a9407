// A prepared statement over an SQLiteDatabase. Errors throw SQLiteException; bound values
// never appear in an exception text.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3_stmt;
class SQLiteDatabase;

class SQLiteStatement
{
public:
    explicit SQLiteStatement(SQLiteDatabase* database);
    ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    // Prepares, steps and finalises one statement that returns no rows.
    void SqlStatement(const std::string& sql);
    // Prepares a statement; a statement still prepared is finalised first.
    void Prepare(const std::string& sql);

    // Binding by position, from 1.
    void BindInt(int index, int32_t value);
    void BindInt64(int index, int64_t value);
    void BindString(int index, const std::string& utf8);
    void BindNull(int index);

    // Steps the prepared statement to its end and finalises it.
    void ExecuteAndFree();
    // Steps to the next row: true when there is one, false after the last.
    bool FetchRow();
    // Counts the rows by stepping through them and resets the statement.
    uint64_t GetNumberOfRows();

    // Column values of the current row, columns from 0; NULL reads as 0 or "".
    int32_t GetColumnInt(int column) const;
    int64_t GetColumnInt64(int column) const;
    std::string GetColumnString(int column) const;
    bool IsColumnNull(int column) const;
    // The value is stored as an integer (not NULL, text, real or blob).
    bool IsColumnInteger(int column) const;
    // Number of columns of the current row (sqlite3_data_count).
    int GetDataCount() const;
    // Column names of the prepared statement.
    int GetColumnCount() const;
    std::string GetColumnName(int column) const;

    // Runs a one-value query and returns its value; throws when it yields no row.
    double SqlAggregateFuncResult(const std::string& sql);
    // Rows changed by the last finished statement of the database.
    int GetChanges() const;

    // Finalises the prepared statement, if any.
    void FreeQuery();
    bool IsPrepared() const { return m_stmt != nullptr; }

private:
    void CheckPrepared(const char* file, int line) const;
    [[noreturn]] void Throw(const char* file, int line) const;
    void CheckBind(int rc, const char* file, int line) const;

    SQLiteDatabase* m_database;
    sqlite3_stmt* m_stmt = nullptr;
};
