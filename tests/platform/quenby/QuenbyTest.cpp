/*
 * Drives the LOG functions against real SQLite files in a temporary folder and checks queries,
 * text limits, retention, threading and recovery from damage. The log is one instance per process:
 * LOG_Initial opens a pair of files, the Add calls hand over records, LOG_Flush comes before
 * checks that need them stored, and LOG_Quit closes the files. Some tests work behind the log's
 * back, changing the closed files with plain SQL or raw bytes and then opening them again. A
 * settable clock supplies the time for records that bring none of their own, and for retention.
 */
#include "platform/quenby/Quenby.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using OSSIC_LOG_DEF::_abnormal_log_info;
using OSSIC_LOG_DEF::_alarm_log_info;

namespace {

// Serves both as a mask with every bit set and as the latest time an unsigned int can hold.
const unsigned int kAll = 0xFFFFFFFFu;

// Gives a test its own folder and file names but leaves the log closed, so that a test can prepare
// or damage files, or fork, before it calls open().
class QuenbyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = MakeTempFolder("quenby_test");
        ASSERT_FALSE(dir.empty());
        sys = dir + "/SystemLog.dat";
        abn = dir + "/AbnormalLog.dat";
    }
    void TearDown() override
    {
        // Closes the files before the folder goes. A test that has already quit is fine here,
        // since a repeated LOG_Quit does nothing.
        LOG_Quit();
        LOG_SetTestClock(0);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    bool open() { return LOG_Initial(sys.c_str(), abn.c_str(), 0x1201); }
    // Reads the whole time range with every mask bit. User 0 means no filter by user.
    std::list<_alarm_log_info> all(unsigned int user = 0)
    {
        std::list<_alarm_log_info> out;
        EXPECT_TRUE(LOG_QueryRecord(kAll, 0, kAll, user, out));
        return out;
    }
    std::vector<std::string> entries()
    {
        std::vector<std::string> names;
        DIR* d = opendir(dir.c_str());
        // If the folder can't be opened, d is null, readdir is not called and the list stays
        // empty.
        while (dirent* e = d ? readdir(d) : nullptr)
            names.push_back(e->d_name);
        if (d)
            closedir(d);
        return names;
    }
    // Compares only the start of the name, because what follows ".corrupt-" is not fixed.
    bool movedAside(const std::string& name)
    {
        for (const std::string& n : entries())
            if (n.rfind(name + ".corrupt-", 0) == 0)
                return true;
        return false;
    }
    // Records of operation kind whose node IDs are 1..count, times 1000 + i, names "row-<i>-...".
    void seedOperations(int count)
    {
        // A failed ASSERT leaves only this helper, not the calling test; the caller has to notice
        // through its own checks, such as that of the file size.
        ASSERT_TRUE(open());
        for (int i = 1; i <= count; ++i) {
            // The padding makes the rows wide enough to spread over many database pages. The dash
            // after the number keeps a search for "row-1000-" exact.
            const std::string name = "row-" + std::to_string(i) + "-padding-padding-padding";
            LOG_AddOperateLogRecord(0x801, 3, name.c_str(), 0x1201, i, 1, 1000 + i);
        }
        LOG_Flush();
        LOG_Quit();
    }
    // The found records are nodes 1..n in order; returns n.
    static int prefixLength(const std::list<_alarm_log_info>& found)
    {
        unsigned int expect = 1;
        for (const _alarm_log_info& r : found) {
            EXPECT_EQ(r.nodeID, expect);
            ++expect;
        }
        // expect stands one past the last match: nodes 1, 2, 3 leave it at 4, and 3 is returned.
        return static_cast<int>(expect - 1);
    }
    // The found records have ascending node IDs, each once; returns how many.
    static int ascendingCount(const std::list<_alarm_log_info>& found)
    {
        // Starting at 0 with a strict comparison rejects duplicates and also a node ID of 0.
        unsigned int last = 0;
        for (const _alarm_log_info& r : found) {
            EXPECT_GT(r.nodeID, last);
            last = r.nodeID;
        }
        return static_cast<int>(found.size());
    }
    std::string dir, sys, abn;
};

// Runs SQL on a connection of its own and joins the first column of the result rows into one
// string. Errors are not reported; the text is then empty or incomplete, which a caller sees only
// by comparing it.
std::string execOne(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(db, sql.c_str(), [](void* o, int, char** v, char**) {
            *static_cast<std::string*>(o) += v[0] ? v[0] : "NULL";
            // A non-zero return would make sqlite3_exec stop with SQLITE_ABORT.
            return 0;
        }, &out, nullptr);
    }
    // Runs after a failed open too, since sqlite3_open normally hands out a handle even then.
    // Closing a null handle does nothing.
    sqlite3_close(db);
    return out;
}

// Returns -1 if the file can't be examined, so that a missing file differs from an empty one.
long fileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

TEST_F(QuenbyTest, QueriesSelectByMaskInclusiveTimeAndUser)
{
    ASSERT_TRUE(open());
    // System, login and alarm records take their time from this clock; operation records carry
    // theirs as the last argument.
    LOG_SetTestClock(1000);
    LOG_AddSystemLogRecord(0x21);
    LOG_AddLoginLogRecord(0x11, 3, "op", 0x1201);
    LOG_AddOperateLogRecord(0x805, 3, "op", 0x1201, 12, -5, 2000);
    LOG_AddOperateLogRecord(0x401, 4, "second", 0x1201, 0, 1, 3000);
    LOG_SetTestClock(3000);
    LOG_AddAlarmLogRecord(0x40, 11, 0x81);
    LOG_SetTestClock(4000);
    LOG_AddAlarmLogRecord(0x40001, 10, 0x102);
    LOG_Flush();

    // Both time bounds are inclusive: 2000..3000 finds the records at 2000 and 3000, while
    // 2001..2999 finds none. The filters combine, so mask 0x10 with user 4 is empty because the
    // login belongs to user 3. Mask 0x100 finds nothing although a node type, 0x102, has that bit:
    // the mask does not look at node types.
    struct Case {
        unsigned int mask, start, end, user;
        std::vector<unsigned int> codes;
    } cases[] = {
        {kAll, 0, kAll, 0, {0x21, 0x11, 0x805, 0x401, 0x40, 0x40001}},
        {0x10, 0, kAll, 0, {0x11}},
        {0x20, 0, kAll, 0, {0x21}},
        {0x40 | 0x40000, 0, kAll, 0, {0x40, 0x40001}},
        {0x800, 0, kAll, 0, {0x805}},
        {kAll, 2000, 3000, 0, {0x805, 0x401, 0x40}},
        {kAll, 2001, 2999, 0, {}},
        {kAll, 1000, 1000, 0, {0x21, 0x11}},
        {kAll, 4000, kAll, 0, {0x40001}},
        {kAll, 0, kAll, 3, {0x11, 0x805}},
        {kAll, 0, kAll, 11, {0x40}},
        {0x10, 0, kAll, 4, {}},
        {0x100, 0, kAll, 0, {}},
    };
    // Comparing whole code lists checks the order as well. Records with equal times, such as 0x21
    // and 0x11 at 1000, come in the order they were added.
    for (const Case& c : cases) {
        std::list<_alarm_log_info> got;
        EXPECT_TRUE(LOG_QueryRecord(c.mask, c.start, c.end, c.user, got));
        std::vector<unsigned int> codes;
        for (const _alarm_log_info& r : got)
            codes.push_back(r.code);
        EXPECT_EQ(codes, c.codes) << "mask " << c.mask << " " << c.start << ".." << c.end
                                  << " user " << c.user;
    }

    // The stored fields of each kind.
    const std::list<_alarm_log_info> rows = all();
    // Has to stop the test on a mismatch, because the iterator below steps through six rows
    // without checking for the end.
    ASSERT_EQ(rows.size(), 6u);
    auto it = rows.begin();
    EXPECT_EQ(it->userID, 0u);
    EXPECT_EQ(it->nodeID, 0u);
    EXPECT_EQ(it->time, 1000u);
    ++it;
    EXPECT_EQ(it->userID, 3u);
    EXPECT_STREQ(it->userName, "op");
    EXPECT_EQ(it->nodeID, 0u);
    EXPECT_EQ(it->clientNodeType, 0x1201u);
    ++it;
    EXPECT_EQ(it->nodeID, 12u);
    EXPECT_EQ(it->success, -5);
    EXPECT_EQ(it->time, 2000u);
    // Two steps: over the operation 0x401 to the alarm 0x40.
    ++it;
    ++it;
    EXPECT_EQ(it->nodeID, 11u);
    // An alarm has no user argument; its node ID is reported as the user ID too, which is why the
    // filter for user 11 found it above.
    EXPECT_EQ(it->userID, 11u);
    EXPECT_EQ(it->nodeType, 0x81u);
    EXPECT_STREQ(it->userName, "");
    ++it;
    EXPECT_EQ(it->nodeType, 0x102u);

    // A second query appends to what the list holds.
    std::list<_alarm_log_info> twice = all();
    EXPECT_TRUE(LOG_QueryRecord(0x10, 0, kAll, 0, twice));
    // Six rows from all() plus the one login that mask 0x10 selects.
    EXPECT_EQ(twice.size(), 7u);
}

TEST_F(QuenbyTest, AbnormalRecordsAreBoundedAndOrderedByTime)
{
    ASSERT_TRUE(open());
    LOG_SetTestClock(500);
    LOG_AddAbnormalLogRecord("Korvel", "MainWindow.cpp:Start", 42, "first");
    // The second record gets an earlier time than the first, so the order of adding and the order
    // of time differ and the check on front() can tell them apart.
    LOG_SetTestClock(400);
    const std::string longLocation(60, 'x');
    std::string longText;
    // 600 characters make 1200 bytes. The text is cut to 511 whole characters, 1022 bytes, because
    // a 1023rd byte would be half a character.
    for (int i = 0; i < 600; ++i)
        longText += "\xC3\xA9";  // two bytes each
    LOG_AddAbnormalLogRecord("Korvel", longLocation.c_str(), 7, longText.c_str());
    LOG_Flush();
    std::list<_abnormal_log_info> got;
    ASSERT_TRUE(LOG_QueryRecord(0, kAll, got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got.front().time, 400u);
    EXPECT_EQ(got.front().number, 7u);
    EXPECT_EQ(std::strlen(got.front().location), 39u);
    EXPECT_EQ(std::strlen(got.front().description), 1022u);  // cut before a split character
    EXPECT_STREQ(got.back().location, "MainWindow.cpp:Start");
    EXPECT_STREQ(got.back().source, "Korvel");
    got.clear();
    // Starting at 401 leaves out the record at 400; the one at 500 sits on the upper bound and is
    // found.
    ASSERT_TRUE(LOG_QueryRecord(401, 500, got));
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(QuenbyTest, UserNamesAreCutAtACharacterBoundary)
{
    ASSERT_TRUE(open());
    std::string name;
    // 50 characters make 100 bytes. 31 of them, 62 bytes, are kept; a 63rd byte would split the
    // next one.
    for (int i = 0; i < 50; ++i)
        name += "\xC3\xA9";
    LOG_AddLoginLogRecord(0x11, 3, name.c_str(), 0x1201);
    // A null name is accepted and read back as an empty string.
    LOG_AddLoginLogRecord(0x12, 3, nullptr, 0x1201);
    LOG_Flush();
    const std::list<_alarm_log_info> rows = all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::strlen(rows.front().userName), 62u);
    EXPECT_EQ(std::string(rows.front().userName), name.substr(0, 62));
    EXPECT_STREQ(rows.back().userName, "");
}

TEST_F(QuenbyTest, FilesArePrivateAndCarryTheFormat)
{
    ASSERT_TRUE(open());
    LOG_AddSystemLogRecord(0x21);
    LOG_AddAbnormalLogRecord("a", "b", 1, "c");
    LOG_Flush();
    // Has to run while the log is open: SQLite normally deletes the -wal and -shm files when the
    // last connection closes.
    for (const std::string& p : {sys, sys + "-wal", sys + "-shm", abn, abn + "-wal"}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << p;
    }
    EXPECT_EQ(execOne(sys, "PRAGMA user_version"), "1");
    // WAL mode is stored in the database file, so this separate connection sees it too.
    EXPECT_EQ(execOne(sys, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(execOne(abn, "PRAGMA user_version"), "1");
}

TEST_F(QuenbyTest, CallsOutsideTheOpenSpanDoNothing)
{
    std::list<_alarm_log_info> rows;
    std::list<_abnormal_log_info> abnormal;
    LOG_AddSystemLogRecord(0x21);
    LOG_AddAlarmLogRecord(0x40, 1, 0x81);
    LOG_AddAbnormalLogRecord("a", "b", 1, "c");
    LOG_Flush();
    LOG_SetKeepDays(1);
    // A closed log answers false. An open one without matching records answers true and leaves the
    // list empty, as the end of this test shows.
    EXPECT_FALSE(LOG_QueryRecord(kAll, 0, kAll, 0, rows));
    EXPECT_FALSE(LOG_QueryRecord(0, kAll, abnormal));
    LOG_Quit();

    ASSERT_TRUE(open());
    LOG_AddSystemLogRecord(0x22);
    // No flush comes before this, yet 0x22 is found after reopening: quitting stores what is still
    // pending.
    LOG_Quit();
    LOG_Quit();
    LOG_AddSystemLogRecord(0x23);
    LOG_Flush();
    EXPECT_FALSE(LOG_QueryRecord(kAll, 0, kAll, 0, rows));

    ASSERT_TRUE(open());
    rows = all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().code, 0x22u);
    EXPECT_TRUE(LOG_QueryRecord(0, kAll, abnormal));
    EXPECT_TRUE(abnormal.empty());
}

TEST_F(QuenbyTest, EightWritersAndAQueryAtOnceKeepEveryRecordInOrder)
{
    ASSERT_TRUE(open());
    // A constant known at compile time, so the lambda can read it without capturing it.
    const int perThread = 500;
    std::vector<std::thread> writers;
    for (unsigned int t = 1; t <= 8; ++t) {
        // The user ID names the thread and the node ID counts its records. They share the time 77,
        // so time can't restore an order that was lost on the way.
        writers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                LOG_AddOperateLogRecord(0x801, t, "w", 0x1201, static_cast<unsigned int>(i), 1, 77);
        });
    }
    // These queries overlap with the writers. How many rows they see depends on timing, so only
    // their success is checked.
    for (int q = 0; q < 20; ++q) {
        std::list<_alarm_log_info> partial;
        EXPECT_TRUE(LOG_QueryRecord(kAll, 0, kAll, 0, partial));
    }
    // Joining comes before the flush; otherwise a thread could add records after it and the count
    // below would vary.
    for (std::thread& w : writers)
        w.join();
    LOG_Flush();
    EXPECT_EQ(LOG_DroppedCount(), 0u);
    const std::list<_alarm_log_info> rows = all();
    ASSERT_EQ(rows.size(), 8u * perThread);
    // Nine slots let user IDs 1 to 8 serve directly as indexes; slot 0 stays unused.
    std::vector<unsigned int> next(9, 0);
    for (const _alarm_log_info& r : rows) {
        // These two ASSERTs guard the index into next.
        ASSERT_GE(r.userID, 1u);
        ASSERT_LE(r.userID, 8u);
        // The slot holds the node ID expected next from that thread, so a gap, a repeat or a swap
        // shows up here.
        EXPECT_EQ(r.nodeID, next[r.userID]++) << "thread " << r.userID;
    }
}

TEST_F(QuenbyTest, RetentionPurgesNowThenOncePerDayOnAWrite)
{
    const unsigned int day = 86400, t0 = 200 * day;
    ASSERT_TRUE(open());
    LOG_SetTestClock(t0);
    // In the operation records of this test the node ID is the age in days at t0, which makes the
    // surviving rows easy to name.
    LOG_AddOperateLogRecord(0x801, 1, "a", 1, 40, 1, t0 - 40 * day);
    LOG_AddOperateLogRecord(0x801, 1, "a", 1, 20, 1, t0 - 20 * day);
    LOG_AddOperateLogRecord(0x801, 1, "a", 1, 1, 1, t0 - 1 * day);
    LOG_Flush();
    LOG_SetKeepDays(0);  // keeps all
    EXPECT_EQ(all().size(), 3u);

    // Purges at once, without waiting for a write: the 40-day-old record goes, those of 20 and 1
    // days stay.
    LOG_SetKeepDays(30);
    std::list<_alarm_log_info> rows = all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.front().nodeID, 20u);

    // Less than a day later a write purges nothing.
    LOG_SetTestClock(t0 + day / 2);
    // At 35 days this record is already past the limit when it is added, so it stays only because
    // the last purge was half a day ago.
    LOG_AddOperateLogRecord(0x801, 1, "a", 1, 35, 1, t0 - 35 * day);
    LOG_Flush();
    EXPECT_EQ(all().size(), 3u);

    // Fifteen days later the next write purges what is older than 30 days.
    LOG_SetTestClock(t0 + 15 * day);
    LOG_AddSystemLogRecord(0x21);
    LOG_Flush();
    rows = all();
    std::vector<unsigned int> nodes;
    for (const _alarm_log_info& r : rows)
        nodes.push_back(r.nodeID);
    // By now the ages are 35, 50 and 16 days, so only node 1 is left of the old records. The 0 is
    // the new system record, which has no node.
    EXPECT_EQ(nodes, (std::vector<unsigned int>{1, 0}));
}

TEST_F(QuenbyTest, ValuesOfTheWrongTypeOrRangeAreSkipped)
{
    ASSERT_TRUE(open());
    LOG_AddOperateLogRecord(0x801, 3, "good", 0x1201, 5, 1, 100);
    LOG_Flush();
    LOG_Quit();
    const char* cols = "INSERT INTO log_record(kind, code, grp, time, node_id, node_type, success,"
                       " user_id, user_name, client_type) VALUES";
    // Each row departs from a valid one in one column: text, a fraction or a blob where it doesn't
    // belong, a number out of range such as 4294967296 (2^32, one more than an unsigned int
    // holds), an unknown kind, or a group that doesn't fit the code 2049 (0x801).
    const std::string bad[] = {
        "(2, 'abc', 0x800, 101, 1, 0, 1, 3, 'x', 1)",
        "(2, 2049, 2048, -1, 1, 0, 1, 3, 'x', 1)",
        "(2, 2049, 2048, 102, 1, 0, 300, 3, 'x', 1)",
        "(2, 2049, 2048, 104, 1, 0, 1, 3, x'00ff', 1)",
        "(2, 2049, 2048, 105, 4294967296, 0, 1, 3, 'x', 1)",
        "(9, 2049, 2048, 106, 1, 0, 1, 3, 'x', 1)",
        "(2, 2049, 16, 107, 1, 0, 1, 3, 'x', 1)",
        "(2, 2049, 2048, 108.5, 1, 0, 1, 3, 'x', 1)",
        "(2, 2049, 2048, 108, 1, 0, 1, '3x', 'x', 1)",
    };
    for (const std::string& row : bad)
        execOne(sys, std::string(cols) + row);
    // A valid row written the same way shows that the rows above are missing for their values and
    // not for the way they were inserted. The literal is split before the b because \xA9b would be
    // read as one longer hex escape.
    execOne(sys, std::string(cols) + "(2, 2049, 2048, 109, 6, 0, 1, 3, 'a\xC3\xA9" "b', 1)");
    ASSERT_TRUE(open());
    const std::list<_alarm_log_info> rows = all();
    std::vector<unsigned int> nodes;
    for (const _alarm_log_info& r : rows)
        nodes.push_back(r.nodeID);
    EXPECT_EQ(nodes, (std::vector<unsigned int>{5, 6}));
    EXPECT_STREQ(rows.back().userName, "a\xC3\xA9" "b");
}

// Damage to a closed file: the file is salvaged at open or at the first query that meets it.
TEST_F(QuenbyTest, DamagedFilesAreSalvagedKeepingTheRowsBeforeTheDamage)
{
    const int count = 2000;
    seedOperations(count);
    // Measured after seedOperations has quit the log, when closing has moved the WAL content into
    // the main file.
    const long size = fileSize(sys);
    ASSERT_GT(size, 40000);
    std::ifstream in(sys, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(static_cast<long>(original.size()), size);
    const std::size_t marker = original.find("row-1000-");
    ASSERT_NE(marker, std::string::npos);
    // Rounds down to the start of the 4096-byte page holding row 1000: offset 50000 would give 12
    // * 4096 = 49152.
    const std::size_t page = marker / 4096 * 4096;

    // The limits follow from where the damage lies. Overwriting the page with row 1000 allows 999
    // rows at most, and fewer if earlier rows share that page, hence 900 to 999. Cuts in the file
    // leave less exact limits, and there the rows only have to be ascending.
    struct Case {
        const char* what;
        std::string bytes;
        int atLeast;  // rows found at least
        int atMost;   // and at most
        bool prefix;  // the rows found are exactly the first ones
    } cases[] = {
        {"truncated to 100 bytes", original.substr(0, 100), 0, 0, true},
        {"truncated to the first page", original.substr(0, 4096), 0, 0, true},
        // A split can leave a few early rows on a later page.
        {"truncated in the middle", original.substr(0, size / 2), count / 3, count - 1, false},
        {"truncated near the end", original.substr(0, size - 3000), count / 2, count - 1, false},
        {"a page overwritten", original.substr(0, page) + std::string(4096, '\xA5')
                                   + original.substr(page + 4096), 900, 999, true},
        {"a foreign file", std::string(20000, 'k'), 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes side files and copies moved aside in the previous round, which would make
        // movedAside true too early. The star stands outside the quotes so that the shell expands
        // it.
        std::system(("rm -f '" + dir + "'/SystemLog.dat*").c_str());
        {
            std::ofstream out(sys, std::ios::binary);
            out << c.bytes;
        }
        open();
        const std::list<_alarm_log_info> rows = all();
        const int found = c.prefix ? prefixLength(rows) : ascendingCount(rows);
        EXPECT_GE(found, c.atLeast);
        EXPECT_LE(found, c.atMost);
        EXPECT_TRUE(movedAside("SystemLog.dat"));
        // The new file takes new records.
        LOG_AddOperateLogRecord(0x801, 3, "after", 0x1201, 99999, 1, 5000);
        LOG_Flush();
        std::list<_alarm_log_info> after;
        // Seeded rows have times from 1001 to 3000, so 5000 selects only the new record.
        EXPECT_TRUE(LOG_QueryRecord(kAll, 5000, 5000, 0, after));
        EXPECT_EQ(after.size(), 1u);
        LOG_Quit();
        EXPECT_EQ(execOne(sys, "PRAGMA integrity_check"), "ok");
    }
}

TEST_F(QuenbyTest, ADamagedWalLosesOnlyItsLastTransactions)
{
    const std::string copy = dir + "/copy";
    ASSERT_EQ(::mkdir(copy.c_str(), 0700), 0);
    ASSERT_TRUE(open());
    for (unsigned int i = 1; i <= 10; ++i)
        LOG_AddOperateLogRecord(0x801, 3, "first", 0x1201, i, 1, 1000 + i);
    // Ends the first ten records' transactions before the second ten begin, so damage at the end
    // of the WAL can't reach them.
    LOG_Flush();
    for (unsigned int i = 11; i <= 20; ++i)
        LOG_AddOperateLogRecord(0x801, 3, "second", 0x1201, i, 1, 1000 + i);
    LOG_Flush();
    // A copy of the files as a crash would leave them.
    ASSERT_EQ(std::system(("cp '" + sys + "' '" + sys + "-wal' '" + copy + "/'").c_str()), 0);
    // Comes after the copying, because closing folds the WAL into the main file. The -shm file was
    // not copied; SQLite rebuilds it from the WAL.
    LOG_Quit();

    const std::string wal = copy + "/SystemLog.dat-wal";
    const long walSize = fileSize(wal);
    ASSERT_GT(walSize, 4096);
    {
        std::fstream f(wal, std::ios::binary | std::ios::in | std::ios::out);
        // The last 16 bytes belong to the last frame. Its checksum no longer matches, so SQLite's
        // recovery stops at the transaction before it.
        f.seekp(walSize - 16);
        f.write("damagedamagedama", 16);
    }
    const std::string copySys = copy + "/SystemLog.dat";
    ASSERT_TRUE(LOG_Initial(copySys.c_str(), (copy + "/AbnormalLog.dat").c_str(), 0x1201));
    // The writer may have split the second ten into several transactions; only the last is lost.
    const int kept = prefixLength(all());
    EXPECT_GE(kept, 10);
    EXPECT_LT(kept, 20);
    LOG_Quit();
    EXPECT_EQ(execOne(copySys, "PRAGMA integrity_check"), "ok");
}

TEST_F(QuenbyTest, EveryWrittenRecordSurvivesAKill)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The log is still closed here, so the parent holds no SQLite connection that the child would
    // inherit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // On failure the child leaves through _exit, which skips the exit handlers and buffered
        // output inherited from the test program.
        if (!open())
            _exit(2);
        for (unsigned int i = 1;; ++i) {
            LOG_AddOperateLogRecord(0x801, 3, "op", 0x1201, i, 1, 1000 + i);
            if (i % 25 == 0) {
                // The number is sent only after the flush, so whatever the parent reads vouches
                // for records 1 to i.
                LOG_Flush();
                if (write(fds[1], &i, sizeof i) != sizeof i)
                    _exit(3);
            }
        }
    }
    // While the parent held this end open, read would wait forever if the child ended early.
    close(fds[1]);
    unsigned int reported = 0, value = 0;
    while (reported < 2000 && read(fds[0], &value, sizeof value) == sizeof value)
        reported = value;
    // SIGKILL can't be caught, so the child gets no chance to close its log.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    // A child that left by itself with code 2 or 3 is caught here.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(reported, 2000u);

    EXPECT_EQ(execOne(sys, "PRAGMA integrity_check"), "ok");
    ASSERT_TRUE(open());
    const std::list<_alarm_log_info> rows = all();
    // At least, not exactly: the child may have stored more records between its last report and
    // the kill.
    EXPECT_GE(prefixLength(rows), static_cast<int>(reported));
}

} // namespace
