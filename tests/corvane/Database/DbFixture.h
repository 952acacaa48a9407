// A fresh database from data/SystemDb.sql in a temporary folder, and the debug-log texts.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "corvane/Database/SQLiteConnect.h"

std::string ReadSchema();
// Creates a database file from the schema.
void CreateDatabase(const std::string& path);
// A statement on a connection of the test's own; a failure fails the test.
void RunSql(sqlite3* db, const std::string& sql);
// Makes the table again with its column definitions ("NAME TYPE") changed by fn, keeping the
// rows of the columns that stay.
void Reshape(sqlite3* db, const std::string& table, const std::function<void(std::vector<std::string>&)>& fn);
// Takes the column's definition out of the list.
void DropColumn(std::vector<std::string>& defs, const std::string& column);

class DbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Direct statements on a connection of their own.
    void Exec(const std::string& sql);
    long long Scalar(const std::string& sql);
    std::string Text(const std::string& sql);

    std::vector<std::string> Logs();
    void ClearLogs();
    // Number of texts that contain the piece.
    int CountLogs(const std::string& piece);

    std::string m_dir;
    std::string m_path;
    CSQLiteConnect m_connect;

private:
    sqlite3* Direct();

    sqlite3* m_direct = nullptr;
    std::mutex m_logMutex;
    std::vector<std::string> m_logs;
};
