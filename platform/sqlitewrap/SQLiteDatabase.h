// One SQLite database handle: open, close and transactions.
#pragma once

#include <string>

struct sqlite3;

class SQLiteDatabase
{
public:
    SQLiteDatabase();
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    // Opens the file (UTF-8 path) with sqlite3_open_v2 flags and an optional VFS name.
    // An open database is closed first. Throws SQLiteException on failure.
    void Open(const std::string& utf8Path, int flags, const char* vfsName);
    // Closes the handle; an open transaction is rolled back by SQLite. Throws when SQLite
    // refuses to close (unfinalised statements); the handle is released in any case.
    void Close();
    bool IsOpen() const { return m_db != nullptr; }

    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    // True while a transaction is open on the handle.
    bool IsTransactionOpen() const;

    sqlite3* GetDatabaseHandle() const { return m_db; }

private:
    void Exec(const char* sql, const char* file, int line);

    sqlite3* m_db = nullptr;
};
