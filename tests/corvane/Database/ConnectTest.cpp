/*
 * Runs the connection and table classes against a real SQLite file and checks both what they
 * return and what they report. Tests on the DbTest fixture put rows in through Exec, call a table
 * class on m_connect, then read the result with Scalar over the fixture's second connection, so
 * they see committed data. The connection lock is static, which is why several tests end by
 * probing it from another thread. The GUID text test needs no database.
 */
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <future>
#include <thread>

#include "DbFixture.h"
#include "corvane/Database/AlarmTrigTable.h"
#include "corvane/Database/AreaInfoTable.h"
#include "corvane/Database/DeviceNodeTable.h"
#include "corvane/Database/UserInfoTable.h"
#include "platform/sqlitewrap/SQLiteStatement.h"

namespace {

// Reaches the statement of the table base.
class ProbeTable : public CTableBase
{
public:
    using CTableBase::CTableBase;
    SQLiteStatement& Statement() { return m_statement; }
};

// True when another thread can take the connection lock; the wait only guards against a hang.
bool LockIsFree()
{
    // The probe needs a thread of its own: the thread that holds the lock can take it again, as
    // the nested OpenConnect below shows, so a try on the calling thread would prove nothing.
    auto taken = std::async(std::launch::async, [] {
        CSQLiteConnect::m_SQLiteConnectLock.Lock();
        CSQLiteConnect::m_SQLiteConnectLock.Unlock();
    });
    return taken.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

CDeviceNodeItem Device(uint32_t id)
{
    CDeviceNodeItem item;
    item.DEVICE_ID = id;
    item.DEVICE_NAME = QStringLiteral("dev");
    return item;
}

using DbConnectTest = DbTest;

TEST_F(DbConnectTest, MissingFileFailsReportsAndFreesTheLock)
{
    CSQLiteConnect missing;
    const std::string path = m_dir + "/none.db3";
    missing.SetConnectionString(QString::fromStdString(path), QString(), QStringLiteral("x"));
    EXPECT_FALSE(missing.OpenConnect());
    bool opened = true;
    EXPECT_FALSE(missing.OpenConnect(opened));
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "the file must never be created";
    EXPECT_EQ(CountLogs("\tDBString = TryOpen " + path + "\n"), 2);
    EXPECT_TRUE(LockIsFree());

    CDeviceNodeTable table(missing);
    // The list starts with a row and ok starts as true, so the checks below prove that a failed
    // query empties the one and clears the other.
    std::list<CDeviceNodeItem> rows = {Device(9)};
    bool ok = true;
    CDeviceNodeItem all;
    all.m_mask = 0;
    EXPECT_EQ(table.QueryRecord(all, rows, &ok), 0u);
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(table.AddRecord(Device(1)));
    EXPECT_TRUE(LockIsFree());
}

TEST_F(DbConnectTest, NestedBracketKeepsTheDatabaseOpenAndOtherThreadsWait)
{
    ASSERT_TRUE(m_connect.OpenConnect());
    bool opened = true;
    ASSERT_TRUE(m_connect.OpenConnect(opened));
    EXPECT_FALSE(opened);
    // Passing false gives back the nested hold on the lock but leaves the database open for the
    // outer bracket.
    m_connect.CloseConnect(opened);
    EXPECT_TRUE(m_connect.IsOpen());

    // The pass still holds the lock once: another thread's operation waits for its end.
    std::atomic<bool> done(false);
    std::thread other([this, &done] {
        CDeviceNodeTable table(m_connect);
        EXPECT_TRUE(table.AddRecord(Device(7)));
        done = true;
    });
    // Gives the other thread time to reach the lock. A slow start cannot fail the test, since done
    // is then still false.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done.load());
    m_connect.CloseConnect();
    other.join();
    EXPECT_TRUE(done.load());
    EXPECT_FALSE(m_connect.IsOpen());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_DEVICE_NODE WHERE DEVICE_ID = 7"), 1);
}

TEST_F(DbConnectTest, OpensWithWalAndNormalSync)
{
    // SQLite gives the -wal file the permissions of the database file, so this fixes the mode
    // checked at the end.
    ASSERT_EQ(chmod(m_path.c_str(), 0600), 0);
    ASSERT_TRUE(m_connect.OpenConnect());
    SQLiteStatement s(m_connect.GetDatabase());
    s.Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(s.FetchRow());
    EXPECT_EQ(s.GetColumnString(0), "wal");
    s.Prepare("PRAGMA synchronous");
    ASSERT_TRUE(s.FetchRow());
    EXPECT_EQ(s.GetColumnInt(0), 1); // NORMAL
    s.FreeQuery();
    CDeviceNodeTable table(m_connect);
    EXPECT_TRUE(table.AddRecord(Device(1)));
    struct stat st;
    // Has to come before CloseConnect: SQLite removes the -wal file when the last connection to
    // the database closes.
    ASSERT_EQ(stat((m_path + "-wal").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    m_connect.CloseConnect();
}

TEST_F(DbConnectTest, TransactionCommitsAndAnOpenOneRollsBackOnClose)
{
    // The outer open keeps the connection up across the AddRecord calls. Without it they would
    // open and close the database themselves and no transaction could span them.
    ASSERT_TRUE(m_connect.OpenConnect());
    ASSERT_TRUE(m_connect.BeginTransaction());
    {
        CDeviceNodeTable table(m_connect);
        EXPECT_TRUE(table.AddRecord(Device(1)));
        EXPECT_TRUE(m_connect.IsTransactionOpen());
    }
    ASSERT_TRUE(m_connect.CommitTransaction());
    ASSERT_TRUE(m_connect.BeginTransaction());
    {
        CDeviceNodeTable table(m_connect);
        EXPECT_TRUE(table.AddRecord(Device(2)));
    }
    // Row 2 is still uncommitted here. The close rolls it back and reports that once, so row 1
    // alone remains.
    m_connect.CloseConnect();
    EXPECT_EQ(CountLogs("rolled back"), 1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_DEVICE_NODE"), 1);
    EXPECT_EQ(Scalar("SELECT DEVICE_ID FROM T_DEVICE_NODE"), 1);
    EXPECT_TRUE(LockIsFree());
}

TEST_F(DbConnectTest, ErrorReportText)
{
    DumpComError(SQLiteException("w.cpp", 12, "boom"), QStringLiteral("SELECT ?"), "t.cpp", 34);
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_EQ(Logs()[0], "SQLite Error\n\tError = file: w.cpp\nline: 12\nerror: boom\n\n\tDBString "
                         "= SELECT ?\n\tFileName = t.cpp\n\tLine = 34");
}

TEST_F(DbConnectTest, FailedStatementGivesOneReportWithoutValues)
{
    CUserInfoTable table(m_connect);
    CUserInfoItem user;
    user.USER_ID = 1;
    user.NAME = QStringLiteral("anna");
    user.PWD = QStringLiteral("s3cret-value");
    Exec("DROP TABLE T_USER_INFO");
    EXPECT_FALSE(table.AddRecord(user));
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_NE(Logs()[0].find("no such table: T_USER_INFO"), std::string::npos);
    // The report quotes the SQL with its ? placeholders. The values are bound apart from that
    // text, so the password stays out of the log.
    EXPECT_NE(Logs()[0].find("VALUES (?, ?, ?"), std::string::npos);
    EXPECT_EQ(Logs()[0].find("s3cret-value"), std::string::npos);
}

TEST_F(DbConnectTest, StatementListCountsTheOnesThatRan)
{
    CTableBase table(m_connect);
    const std::list<QString> statements = {
        QStringLiteral("INSERT INTO T_MAP_INFO VALUES (1, 2, 3)"),
        QStringLiteral("INSERT INTO T_NOWHERE VALUES (1)"),
        QStringLiteral("INSERT INTO T_MAP_INFO VALUES (4, 5, 6)"),
    };
    // The failure in the middle neither stops the list nor undoes the first insert: two of the
    // three statements run and are counted.
    EXPECT_EQ(table.ExecuteSQL(statements), 2u);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_MAP_INFO"), 2);
    EXPECT_EQ(CountLogs("T_NOWHERE"), 1);
}

TEST_F(DbConnectTest, FillinSetsStatusCutsTextsAndReadsNull)
{
    const std::string long70(70, 'n');
    Exec("INSERT INTO T_VIEW_AREA_INFO VALUES (4294967295, 5, '" + long70 + "')");
    Exec("INSERT INTO T_VIEW_AREA_INFO VALUES (NULL, NULL, NULL)");
    Exec("INSERT INTO T_VIEW_AREA_INFO VALUES (1, 2, '')");
    ProbeTable table(m_connect);
    ASSERT_TRUE(m_connect.OpenConnect());
    table.Statement().Prepare("SELECT * FROM T_VIEW_AREA_INFO ORDER BY rowid");

    struct Expected {
        uint32_t parent;
        uint32_t node;
        std::string name;
        uint32_t nameStatus;
    };
    // The 70-character name comes back cut to 63. In the NULL row the ids read as 0 and the name
    // as empty with adFldNull. An empty string gets adFldNull too, so the status does not tell it
    // from NULL.
    const Expected rows[] = {
        {4294967295u, 5, std::string(63, 'n'), adFldOK},
        {0, 0, "", adFldNull},
        {1, 2, "", adFldNull},
    };
    for (const Expected& e : rows) {
        ASSERT_TRUE(table.Statement().FetchRow());
        CAreaInfoColBinding binding;
        table.Fillin_DataItem(binding);
        EXPECT_EQ(static_cast<uint32_t>(binding.m_data.parentID), e.parent);
        EXPECT_EQ(static_cast<uint32_t>(binding.m_data.nodeID), e.node);
        EXPECT_EQ(std::string(binding.m_data.name), e.name);
        EXPECT_EQ(binding.Status(0), static_cast<uint32_t>(adFldOK));
        EXPECT_EQ(binding.Status(2), e.nameStatus);
    }
    table.Statement().FreeQuery();
    m_connect.CloseConnect();
}

TEST_F(DbConnectTest, SelectWithoutRowsIsFalseAndEmpty)
{
    CTableBase table(m_connect);
    std::list<CAreaInfoItem> rows(2);
    CSqlClause query;
    query.text = QStringLiteral("SELECT * FROM T_VIEW_AREA_INFO");
    bool complete = false;
    // False is also the answer for an empty result, so complete has to tell it from an error: true
    // here, false after the read error in the next test. The inner parentheses keep the comma
    // between the template arguments from splitting the macro's arguments.
    EXPECT_FALSE((table.ExecuteSelectSQL<CAreaInfoColBinding, CAreaInfoItem>(query, rows, &complete)));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(complete);
    EXPECT_TRUE(Logs().empty());
}

// A view whose second row raises an error while it is read.
TEST_F(DbConnectTest, ErrorInsideTheRowLoopIsAPartialLoad)
{
    Exec("CREATE TABLE src (k INTEGER, v INTEGER)");
    // abs(-9223372036854775808) has no 64-bit result, so SQLite raises "integer overflow" on
    // reaching that row, after the first row has given abs(5) = 5.
    Exec("INSERT INTO src VALUES (1, 5), (2, -9223372036854775808)");
    Exec("CREATE VIEW T_ALARM_TRIGGER AS SELECT k AS INDEX_ID, abs(v) AS ADU_NODE_ID, 3 AS NODE_ID, 4 AS ALARM_TYPE,"
         " 5 AS TRIGGER_TYPE, 6 AS TRIGGER_INFO_1, 7 AS TRIGGER_INFO_2 FROM src");

    CAlarmTrigTable table(m_connect);
    table.SetTableName(0);
    CAlarmTrigItem all;
    all.m_mask = 0;
    std::list<CAlarmTrigItem> rows;
    bool ok = true;
    // The row read before the error is kept and counted; ok is what marks the load as incomplete.
    EXPECT_EQ(table.QueryRecord(all, rows, &ok), 1u);
    EXPECT_FALSE(ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().INDEX_ID, 1u);
    EXPECT_EQ(rows.front().ADU_NODE_ID, 5u);
    EXPECT_EQ(CountLogs("integer overflow"), 1);

    CSqlClause query;
    query.text = QStringLiteral("SELECT * FROM T_ALARM_TRIGGER");
    bool complete = true;
    // rows still holds the row of the first query, so a size of 1 and not 2 shows that the list is
    // emptied before it is filled.
    EXPECT_FALSE((table.ExecuteSelectSQL<CAlarmTrigColBinding, CAlarmTrigItem>(query, rows, &complete)));
    EXPECT_FALSE(complete);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_TRUE(LockIsFree());
}

TEST_F(DbConnectTest, RecordCountOnlyForTheTablesOfThisDatabase)
{
    Exec("INSERT INTO T_MAP_INFO VALUES (1, 2, 3), (4, 5, 6)");
    CTableBase table(m_connect);
    EXPECT_EQ(table.GetTableRecordCount(QStringLiteral("T_MAP_INFO")), 2u);
    // sqlite_master does hold rows, so 0 means the name was turned down. A table name cannot be
    // bound as a parameter, hence the check on it; the last count shows that the DROP did not run.
    EXPECT_EQ(table.GetTableRecordCount(QStringLiteral("sqlite_master")), 0u);
    EXPECT_EQ(table.GetTableRecordCount(QStringLiteral("T_MAP_INFO; DROP TABLE T_MAP_INFO")), 0u);
    EXPECT_EQ(table.GetTableRecordCount(QStringLiteral("T_ALARM_TRIGGER")), 0u); // not created yet
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_MAP_INFO"), 2);
}

TEST_F(DbConnectTest, MaskWithoutKnownBitFailsWithoutAStatement)
{
    Exec("INSERT INTO T_USER_INFO (USER_ID, NAME) VALUES (1, 'a')");
    CUserInfoTable table(m_connect);
    CUserInfoItem item;
    item.m_mask = 0x800;
    std::list<CUserInfoItem> rows;
    bool ok = true;
    // 0x800 belongs to no user column. Taking it as "no condition" would read or delete the whole
    // table, so the calls must fail and the row must survive.
    EXPECT_EQ(table.QueryRecord(item, rows, &ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(table.DeleteRecord(item));
    CUserInfoItem changed;
    changed.m_mask = 0x800;
    item.m_mask = 0x1;
    EXPECT_FALSE(table.ModifyRecord(item, changed));
    EXPECT_EQ(CountLogs("names no column"), 3);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T_USER_INFO"), 1);
}

struct GuidCase {
    const char* text;
    bool ok;
};

TEST(DbGuidTextTest, ParsesTheTextFormOnly)
{
    GUID g;
    g.Data1 = 0x0000ABCD;
    g.Data2 = 0x0001;
    g.Data3 = 0xF00D;
    const uint8_t tail[8] = {0x00, 0x01, 0x0A, 0xFF, 0x10, 0x20, 0x03, 0x04};
    std::memcpy(g.Data4, tail, 8);
    char text[64] = {};
    // 38 characters, braces and dashes included, plus the closing zero. Data4 fills the last two
    // groups: its first two bytes give 0001, the other six 0AFF10200304.
    ASSERT_EQ(VEYRA_MyGUID::StringFromGUID(g, text, sizeof text), 39);
    EXPECT_STREQ(text, "{0000ABCD-0001-F00D-0001-0AFF10200304}");

    const GuidCase cases[] = {
        {"{0000ABCD-0001-F00D-0001-0AFF10200304}", true},
        {"{0000abcd-0001-f00d-0001-0aff10200304}", true},
        {"0000ABCD-0001-F00D-0001-0AFF10200304", false},
        {"{0000ABCD-0001-F00D-0001-0AFF1020030}", false},
        {"{0000ABCD-0001-F00D-0001-0AFF102003045}", false},
        {"{0000ABCD-0001-F00D-00010-AFF10200304}", false},
        {"{0000ABCG-0001-F00D-0001-0AFF10200304}", false},
        {"", false},
    };
    for (const GuidCase& c : cases) {
        GUID parsed;
        // The fill is neither the expected GUID nor GUID_NULL, so a refused text passes just when
        // the parser itself writes GUID_NULL.
        std::memset(&parsed, 0x5A, sizeof parsed);
        EXPECT_EQ(VEYRA_MyGUID::GUIDFromString(c.text, &parsed), c.ok) << c.text;
        EXPECT_TRUE(c.ok ? parsed == g : parsed == GUID_NULL) << c.text;
    }
}

} // namespace
