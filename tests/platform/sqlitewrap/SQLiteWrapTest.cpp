/*
 * Tests the SQLite wrapper on a small database file: opening, binding and reading values, errors
 * as exceptions, and transactions. The fixture's database object owns the connection, and the
 * statements made in the tests work through a pointer to it. A statement is prepared, bound, then
 * run or fetched row by row, and freed before it serves for the next SQL text.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/sqlitewrap/SQLiteDatabase.h"
#include "platform/sqlitewrap/SQLiteException.h"
#include "platform/sqlitewrap/SQLiteStatement.h"
#include "tests/TempFolder.h"

namespace {

class SqliteWrapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = MakeTempFolder("sqlitewrap_");
        ASSERT_FALSE(m_dir.empty());
        m_path = m_dir + "/t.db3";
        // SQLITE_OPEN_CREATE is needed because the file doesn't exist yet in the new folder.
        m_db.Open(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        SQLiteStatement s(&m_db);
        s.SqlStatement("CREATE TABLE t (a INTEGER, b TEXT)");
    }
    void TearDown() override
    {
        m_db.Close();
        // rmdir removes only an empty folder, so the side files SQLite may leave have to go first.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            unlink((m_path + suffix).c_str());
        rmdir(m_dir.c_str());
    }

    std::string m_dir;
    std::string m_path;
    SQLiteDatabase m_db;
};

TEST(SqliteWrapExceptionTest, TextForm)
{
    const SQLiteException e("db.cpp", 42, "no such table: x");
    EXPECT_EQ(e.GetString(), "file: db.cpp\nline: 42\nerror: no such table: x\n");
    EXPECT_EQ(e.GetLineNumber(), 42);
}

TEST_F(SqliteWrapTest, ReadWriteOpenNeverCreatesAFile)
{
    SQLiteDatabase db;
    const std::string missing = m_dir + "/missing.db3";
    // Without the create flag SQLite reports a missing file as an error instead of making one.
    EXPECT_THROW(db.Open(missing, SQLITE_OPEN_READWRITE, nullptr), SQLiteException);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_NE(access(missing.c_str(), F_OK), 0);
}

TEST_F(SqliteWrapTest, OpeningAnOpenObjectReopens)
{
    m_db.Open(m_path, SQLITE_OPEN_READWRITE, nullptr);
    EXPECT_TRUE(m_db.IsOpen());
    SQLiteStatement s(&m_db);
    // The aggregate comes back as a floating-point number. Finding the table also shows that the
    // reopened object reads the same file.
    EXPECT_EQ(s.SqlAggregateFuncResult("SELECT COUNT(*) FROM t"), 0.0);
}

TEST_F(SqliteWrapTest, BindFetchAndRead)
{
    SQLiteStatement s(&m_db);
    s.Prepare("INSERT INTO t (a, b) VALUES (?, ?)");
    // Parameters are numbered from 1, but the columns read below from 0.
    s.BindInt64(1, 4294967294LL);
    s.BindString(2, "zwölf");
    s.ExecuteAndFree();
    EXPECT_EQ(s.GetChanges(), 1);
    s.Prepare("INSERT INTO t (a, b) VALUES (?, ?)");
    s.BindNull(1);
    s.BindNull(2);
    s.ExecuteAndFree();

    s.Prepare("SELECT a, b FROM t ORDER BY rowid");
    ASSERT_TRUE(s.FetchRow());
    EXPECT_EQ(s.GetDataCount(), 2);
    EXPECT_EQ(s.GetColumnInt64(0), 4294967294LL);
    // 4294967294 is 2^32 - 2 and too big for an int. The int getter keeps the low 32 bits, which
    // read as -2, and the cast restores the value.
    EXPECT_EQ(static_cast<uint32_t>(s.GetColumnInt(0)), 4294967294u);
    EXPECT_EQ(s.GetColumnString(1), "zwölf");
    ASSERT_TRUE(s.FetchRow());
    // NULL reads as 0 or an empty string, so only IsColumnNull tells it from a stored 0.
    EXPECT_TRUE(s.IsColumnNull(0));
    EXPECT_EQ(s.GetColumnInt(0), 0);
    EXPECT_EQ(s.GetColumnString(1), "");
    EXPECT_FALSE(s.FetchRow());
    s.FreeQuery();
    EXPECT_FALSE(s.IsPrepared());
}

TEST_F(SqliteWrapTest, NumberOfRowsResetsTheStatement)
{
    SQLiteStatement s(&m_db);
    s.SqlStatement("INSERT INTO t VALUES (1, 'x')");
    s.SqlStatement("INSERT INTO t VALUES (2, 'y')");
    s.Prepare("SELECT a FROM t ORDER BY a");
    // Counting uses up the rows; the statement has to be reset for the next fetch to deliver the
    // first row again.
    EXPECT_EQ(s.GetNumberOfRows(), 2u);
    ASSERT_TRUE(s.FetchRow());
    EXPECT_EQ(s.GetColumnInt(0), 1);
}

TEST_F(SqliteWrapTest, ErrorsThrowWithoutBoundValues)
{
    SQLiteStatement s(&m_db);
    try {
        s.SqlStatement("INSERT INTO nowhere VALUES (1)");
        // FAIL returns from the test, so a missing exception can't go unnoticed.
        FAIL() << "no exception";
    } catch (const SQLiteException& e) {
        EXPECT_NE(e.GetErrorDescription().find("no such table"), std::string::npos);
    }
    s.SqlStatement("CREATE TABLE u (a INTEGER NOT NULL)");
    s.Prepare("INSERT INTO u VALUES (?)");
    s.BindNull(1);
    try {
        s.ExecuteAndFree();
        FAIL() << "no exception";
    } catch (const SQLiteException& e) {
        EXPECT_NE(e.GetString().find("NOT NULL"), std::string::npos);
    }
    // The statement is freed even though its execution threw, so fetching from it now throws as
    // well.
    EXPECT_FALSE(s.IsPrepared());
    EXPECT_THROW(s.FetchRow(), SQLiteException);
}

TEST_F(SqliteWrapTest, RunTimeErrorInsideTheRowLoopThrows)
{
    SQLiteStatement s(&m_db);
    s.SqlStatement("INSERT INTO t VALUES (1, 'x')");
    // The smallest 64-bit integer has no positive counterpart, so SQLite's abs() fails with an
    // overflow. Ordering by rowid puts the good row first, and the error appears only at the
    // second fetch.
    s.SqlStatement("INSERT INTO t VALUES (-9223372036854775808, 'y')");
    s.Prepare("SELECT abs(a) FROM t ORDER BY rowid");
    ASSERT_TRUE(s.FetchRow());
    EXPECT_THROW(s.FetchRow(), SQLiteException);
}

TEST_F(SqliteWrapTest, TransactionCommitAndRollback)
{
    SQLiteStatement s(&m_db);
    EXPECT_FALSE(m_db.IsTransactionOpen());
    m_db.BeginTransaction();
    EXPECT_TRUE(m_db.IsTransactionOpen());
    s.SqlStatement("INSERT INTO t VALUES (1, 'x')");
    m_db.RollbackTransaction();
    EXPECT_FALSE(m_db.IsTransactionOpen());
    // A count of 0 shows that the insert went with the rollback.
    EXPECT_EQ(s.SqlAggregateFuncResult("SELECT COUNT(*) FROM t"), 0.0);
    m_db.BeginTransaction();
    s.SqlStatement("INSERT INTO t VALUES (1, 'x')");
    m_db.CommitTransaction();
    EXPECT_EQ(s.SqlAggregateFuncResult("SELECT COUNT(*) FROM t"), 1.0);
    // The transaction has already ended, so there is nothing left to commit.
    EXPECT_THROW(m_db.CommitTransaction(), SQLiteException);
}

TEST_F(SqliteWrapTest, ClosedDatabaseRefusesStatements)
{
    m_db.Close();
    // A statement can be constructed on a closed database; the error comes with Prepare.
    SQLiteStatement s(&m_db);
    EXPECT_THROW(s.Prepare("SELECT 1"), SQLiteException);
    EXPECT_EQ(m_db.GetDatabaseHandle(), nullptr);
}

} // namespace
