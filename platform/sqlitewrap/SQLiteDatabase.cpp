/*
 * Owns one sqlite3 handle and turns SQLite failures into SQLiteException. m_db is set only after a
 * successful open, so a null handle means closed throughout; the transaction calls go through
 * Exec, which needs an open handle.
 */
#include "platform/sqlitewrap/SQLiteDatabase.h"

#include <sqlite3.h>

#include "platform/sqlitewrap/SQLiteException.h"

SQLiteDatabase::SQLiteDatabase() = default;

SQLiteDatabase::~SQLiteDatabase()
{
    if (m_db) {
        // Unlike sqlite3_close, this accepts unfinalised statements, so the destructor has no
        // failure to report.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SQLiteDatabase::Open(const std::string& utf8Path, int flags, const char* vfsName)
{
    if (m_db)
        Close();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(utf8Path.c_str(), &db, flags, vfsName);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle that carries the message and must be closed,
        // so the text is copied first.
        const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        KORVEL_SQLITE_THROW(message);
    }
    sqlite3_extended_result_codes(db, 1);
    m_db = db;
}

void SQLiteDatabase::Close()
{
    if (!m_db)
        return;
    sqlite3* db = m_db;
    // Cleared before closing, so the object counts as closed even when this throws.
    m_db = nullptr;
    if (sqlite3_close(db) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        // Defers the release until the last statement is finalised.
        sqlite3_close_v2(db);
        KORVEL_SQLITE_THROW(message);
    }
}

void SQLiteDatabase::Exec(const char* sql, const char* file, int line)
{
    if (!m_db)
        throw SQLiteException(file, line, "database is not open");
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(m_db);
        // The message is SQLite's own allocation, freed once copied.
        sqlite3_free(error);
        throw SQLiteException(file, line, message);
    }
}

void SQLiteDatabase::BeginTransaction()
{
    Exec("BEGIN TRANSACTION", __FILE__, __LINE__);
}

void SQLiteDatabase::CommitTransaction()
{
    Exec("COMMIT TRANSACTION", __FILE__, __LINE__);
}

void SQLiteDatabase::RollbackTransaction()
{
    Exec("ROLLBACK TRANSACTION", __FILE__, __LINE__);
}

bool SQLiteDatabase::IsTransactionOpen() const
{
    // Autocommit is off between BEGIN and its end; asking SQLite also covers a rollback it made
    // itself after an error.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}
