/*
 * Sets up what the database tests run on and gives them a way to the file that bypasses the code
 * under test. SetUp builds the database, hands its path to m_connect and routes the debug log into
 * m_logs; Exec, Scalar and Text then share one raw connection that Direct opens on first use.
 * TearDown undoes this in an order that matters: log sink, raw connection, files, and last the
 * folder, which rmdir removes just when it is empty.
 */
#include "DbFixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "layer3_abstract/DebugLog.h"
#include "tests/TempFolder.h"

std::string ReadSchema()
{
    std::ifstream in(std::string(KORVEL_SOURCE_DIR) + "/data/SystemDb.sql");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void CreateDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, ReadSchema().c_str(), nullptr, nullptr, &error);
    // EXPECT, not ASSERT, so that a schema error still reaches the free and the close below.
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

void RunSql(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
}

// Makes the table again with its column definitions changed by fn, keeping the rows.
void Reshape(sqlite3* db, const std::string& table, const std::function<void(std::vector<std::string>&)>& fn)
{
    std::vector<std::string> names, defs;
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &s, nullptr), SQLITE_OK);
    while (sqlite3_step(s) == SQLITE_ROW) {
        names.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        // table_info gives the name in column 1 and the type in column 2. Keys, defaults and NOT
        // NULL are not carried into the new table.
        defs.push_back(names.back() + " " + reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
    }
    sqlite3_finalize(s);
    fn(defs);
    std::string kept, created;
    for (const std::string& def : defs) {
        const std::string name = def.substr(0, def.find(' '));
        created += (created.empty() ? "" : ", ") + def;
        // With columns A and B, a change that drops B and adds C puts A and C into created but
        // just A into kept, so the copy below fills A and leaves C to its default.
        if (std::find(names.begin(), names.end(), name) != names.end())
            kept += (kept.empty() ? "" : ", ") + name;
    }
    RunSql(db, "ALTER TABLE " + table + " RENAME TO old_shape");
    RunSql(db, "CREATE TABLE " + table + " (" + created + ")");
    RunSql(db, "INSERT INTO " + table + " (" + kept + ") SELECT " + kept + " FROM old_shape");
    RunSql(db, "DROP TABLE old_shape");
}

void DropColumn(std::vector<std::string>& defs, const std::string& column)
{
    // Compares the name up to the first space, so NODE does not take out NODE_ID as well.
    const auto kept = std::remove_if(defs.begin(), defs.end(),
                                     [&](const std::string& d) { return d.substr(0, d.find(' ')) == column; });
    EXPECT_NE(kept, defs.end()) << "no column " << column;
    defs.erase(kept, defs.end());
}

void DbTest::SetUp()
{
    m_dir = MakeTempFolder("db_test_");
    ASSERT_FALSE(m_dir.empty());
    m_path = m_dir + "/SystemDb.db3";
    CreateDatabase(m_path);
    m_connect.SetConnectionString(QString::fromStdString(m_path), QString(), QString());
    // The sink can run on a thread that a test started, hence the lock.
    CDebugLog::SetSink([this](CDebugLog::Kind, const char* text, const char*, int) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_logs.emplace_back(text);
    });
}

void DbTest::TearDown()
{
    // The sink captures this, so it has to go before the fixture does.
    CDebugLog::SetSink(CDebugLog::Sink());
    if (m_direct)
        sqlite3_close(m_direct);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        unlink((m_path + suffix).c_str());
    rmdir(m_dir.c_str());
}

sqlite3* DbTest::Direct()
{
    if (!m_direct) {
        // Without SQLITE_OPEN_CREATE a wrong path fails here instead of yielding a new empty
        // database.
        EXPECT_EQ(sqlite3_open_v2(m_path.c_str(), &m_direct, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
    }
    return m_direct;
}

void DbTest::Exec(const std::string& sql)
{
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(Direct(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    sqlite3_free(error);
}

long long DbTest::Scalar(const std::string& sql)
{
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(Direct(), sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
    // Stays -1 when no row comes back; a NULL column reads as 0.
    long long v = -1;
    if (s && sqlite3_step(s) == SQLITE_ROW)
        v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
}

std::string DbTest::Text(const std::string& sql)
{
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(Direct(), sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
    std::string v;
    // SQLite returns a null pointer for a NULL column, which must not go into a std::string. No
    // row and NULL both end as "".
    if (s && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
        v = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return v;
}

std::vector<std::string> DbTest::Logs()
{
    // Hands out a copy, so callers such as CountLogs can walk it without holding the lock.
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_logs;
}

void DbTest::ClearLogs()
{
    std::lock_guard<std::mutex> lock(m_logMutex);
    m_logs.clear();
}

int DbTest::CountLogs(const std::string& piece)
{
    int n = 0;
    for (const std::string& text : Logs())
        if (text.find(piece) != std::string::npos)
            ++n;
    return n;
}
