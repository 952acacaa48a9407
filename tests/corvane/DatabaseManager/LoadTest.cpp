// Start-up load: block order, area-tree order, per-server rules, split blocks, failures.
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "DbMgrFixture.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"
#include "platform/pwhash/PwHash.h"
#include "tandrel/Tandrel.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

// Reads the comm entry of each thread of this process. Linux keeps at most 15 bytes of a thread
// name; the five characters the tests look for take three bytes each in UTF-8, so they just fit. A
// longer name would be listed cut off and never match.
bool ThreadNamed(const std::string& name)
{
    DIR* dir = opendir("/proc/self/task");
    bool found = false;
    // The entry ".." leads to the main thread's own name, which the listing holds anyway. A thread
    // that ends between the listing and the open leaves the text empty, which matches no name.
    while (dirent* e = readdir(dir)) {
        std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
        std::string text;
        std::getline(comm, text);
        found = found || text == name;
    }
    closedir(dir);
    return found;
}

// A joined thread can still be listed for a moment: the kernel wakes the joiner before it takes
// the thread's entry away.
bool ThreadGoneSoon(const std::string& name)
{
    // Looks before the first sleep, so a thread that is already gone costs no wait. One that stays
    // gets 200 sleeps of 10 ms before the answer is false.
    for (int waited = 0; ThreadNamed(name); waited += 10) {
        if (waited >= 2000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Gives each tree record as child and parent, in pack order, so that comparing with a list checks
// the sequence as well as the rows.
std::vector<std::pair<uint64_t, uint64_t>> TreeOrder(const CConfigPack& pack)
{
    std::vector<std::pair<uint64_t, uint64_t>> out;
    for (const auto& r : RecordsOf<_ncfg_disptch_device_info>(pack, ITEM_AREA_TREE))
        out.emplace_back(r.childID, r.parentID);
    return out;
}

} // namespace

// Adds a recorder to the manager before each test, so whatever Start sends can be examined. Tests
// that need live nodes or users add the forwarder as well, before they start; the base TearDown
// takes that one off.
class LoadTest : public DbMgrTest
{
protected:
    void SetUp() override
    {
        DbMgrTest::SetUp();
        m_manager->ChangePackObservable()->AddObserver(&m_recorder);
    }
    void TearDown() override
    {
        // The base TearDown releases the manager, so the recorder has to be taken off before it
        // runs.
        m_manager->ChangePackObservable()->DeleteObserver(&m_recorder);
        DbMgrTest::TearDown();
    }
    // Rows must be in the database before this call, since it runs the load. It expects one
    // notification and returns the recorder's copy, which stays valid as long as the recorder. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    const CConfigPack& StartPack()
    {
        EXPECT_TRUE(m_manager->Start());
        EXPECT_EQ(m_recorder.packs.size(), 1u);
        // Stands in when nothing was recorded: the caller's own checks then fail on an empty pack
        // instead of reading the front of an empty vector.
        static CConfigPack empty;
        return m_recorder.packs.empty() ? empty : *m_recorder.packs.front();
    }
    CPackRecorder m_recorder;
};

// Having nothing to load is no error: Start succeeds and the thread runs, but no pack is sent.
// Compare AFailedQueryFailsStart, where neither happens.
TEST_F(LoadTest, EmptyDatabaseNotifiesNobodyAndStartsTheThread)
{
    EXPECT_TRUE(m_manager->IsFirstRun());
    EXPECT_TRUE(m_manager->Start());
    EXPECT_TRUE(m_recorder.packs.empty());
    EXPECT_TRUE(ThreadNamed("数据库线程"));
    m_manager->Stop();
    EXPECT_TRUE(ThreadGoneSoon("数据库线程"));
}

TEST_F(LoadTest, DefaultsLoadInTheLoadOrder)
{
    ASSERT_TRUE(m_manager->CreateDefaultInfo("admin", "pw1"));
    const CConfigPack& pack = StartPack();
    EXPECT_EQ(pack.GetConfigPackAttrib(), 0);
    const std::vector<uint32_t> expected{ITEM_TRANSFER_INFO, ITEM_STORAGE_INFO, ITEM_OTHER_SERVER_INFO,
                                         ITEM_SCHEDULE_NAME, ITEM_SCHEDULE_TIME_SECTION, ITEM_USER_INFO};
    // ItemOrder lists blocks, not distinct items, so an item that is split or sent twice fails
    // here as well.
    EXPECT_EQ(ItemOrder(pack), expected);
    EXPECT_EQ(RecordsOf<_schedule_time_section>(pack, ITEM_SCHEDULE_TIME_SECTION).size(), 7u);
}

TEST_F(LoadTest, AreaTreeComesOutRootsFirstAndKeepsOrphansAndBreaksCycles)
{
    // Stored child-first: level 3, level 2, level 1; then an orphan and a two-node cycle, whose
    // closing row is left out.
    Exec("INSERT INTO T_AREA_TREE (DISPTCH_CHILD_ID, DISPTCH_PARENT_ID) VALUES (30, 20), (31, 21), (20, 10), "
         "(21, 11), (11, 0), (10, 0), (40, 99), (50, 51), (51, 50)");
    const CConfigPack& pack = StartPack();
    // Levels come out one after the other, and inside a level the rows keep their stored order: 20
    // stands before 21 although its parent 10 comes after 11. What no root reaches follows at the
    // end. There (40, 99) is kept although nothing holds 99, and of the pair 50 and 51 the first
    // stored row stays while (51, 50), which would close the loop, is dropped.
    const std::vector<std::pair<uint64_t, uint64_t>> expected{{11, 0},  {10, 0},  {20, 10}, {21, 11},
                                                              {30, 20}, {31, 21}, {40, 99}, {50, 51}};
    EXPECT_EQ(TreeOrder(pack), expected);
}

// Areas whose rows loop (one holds itself, two hold each other, three in a ring) still show with
// everything they hold; the stored rows stay as they are.
TEST_F(LoadTest, LoopedAreasStillShowTheirMembers)
{
    Exec("INSERT INTO T_DEVICE_NODE VALUES (4, '127.0.0.1', 9000, 'dvr', 5, 'u', 'p', 258, 0, 0)");
    // All four channels belong to device 4. Each goes into a different area below, so a lost area
    // shows by its missing channel too.
    Exec("INSERT INTO T_DEVICE_CHLS_INFO VALUES (5, 0, 4, 1, 'c0', 0, 1, 0, 1), (6, 1, 4, 1, 'c1', 0, 1, 0, 1), "
         "(7, 2, 4, 1, 'c2', 0, 1, 0, 1), (8, 3, 4, 1, 'c3', 0, 1, 0, 1)");
    Exec("INSERT INTO T_VIEW_AREA_INFO (Parent_Node_ID, Node_ID, Node_Name) VALUES (0, 10, 'self'), (0, 20, 'a'), "
         "(0, 21, 'b'), (0, 22, 'top'), (0, 30, 'x'), (0, 31, 'y'), (0, 32, 'z')");
    // Channel 5 lies in the area that holds itself, 6 in the loop of two, 8 in the ring of three.
    // Channel 7 lies in 22, a plain area under the root, for comparison.
    Exec("INSERT INTO T_AREA_TREE (DISPTCH_CHILD_ID, DISPTCH_PARENT_ID) VALUES (10, 10), (20, 21), (21, 20), "
         "(22, 0), (30, 31), (31, 32), (32, 30), (5, 10), (6, 21), (7, 22), (8, 32)");
    // The walk below goes over live nodes, not over the pack, so the forwarder has to be an
    // observer before the start sends its only pack.
    m_manager->ChangePackObservable()->AddObserver(&m_forwarder);
    StartPack();
    std::set<unsigned int> shown;
    CAreaTreeNLRIterator walk;
    while (CLocalNode* node = walk.GetNext())
        shown.insert(node->GetNodeID());
    // Seven areas and four channels, one for each child in the tree table: breaking a loop may
    // cost a link but no member.
    EXPECT_EQ(shown, (std::set<unsigned int>{5, 6, 7, 8, 10, 20, 21, 22, 30, 31, 32}));
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_AREA_TREE WHERE DISPTCH_CHILD_ID = DISPTCH_PARENT_ID"), 1);
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_AREA_TREE"), 11);
}

// A channel numbered beyond the wire's byte would show another camera: it is not loaded.
TEST_F(LoadTest, ChannelsNumberedBeyondTheLastChannelNumberAreNotLoaded)
{
    Exec("INSERT INTO T_DEVICE_NODE VALUES (4, '127.0.0.1', 9000, 'dvr', 256, 'u', 'p', 258, 0, 0)");
    // Numbers 0 and 255 are the two ends of a byte. Cut to a byte, 256 would become 0, 300 would
    // become 44 and 65535 would become 255, so two of them would pass for the channels 5 and 6
    // that are loaded.
    Exec("INSERT INTO T_DEVICE_CHLS_INFO VALUES (5, 0, 4, 1, 'c0', 0, 1, 0, 1), (6, 255, 4, 1, 'last', 0, 1, 0, 1), "
         "(7, 256, 4, 1, 'c256', 0, 1, 0, 1), (8, 300, 4, 1, 'c300', 0, 1, 0, 1), "
         "(9, 65535, 4, 1, 'c65535', 0, 1, 0, 1)");
    const CConfigPack& pack = StartPack();
    std::vector<std::pair<uint64_t, uint64_t>> loaded;
    for (const auto& ch : RecordsOf<_ncfg_device_ch_info>(pack, ITEM_DEVICE_CH_INFO))
        loaded.emplace_back(ch.nodeID, ch.channelNumber);
    EXPECT_EQ(loaded, (std::vector<std::pair<uint64_t, uint64_t>>{{5, 0}, {6, 255}}));
    // The channels are left out of the pack only; all five rows remain stored.
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_DEVICE_CHLS_INFO"), 5);
}

// Of accounts that share an ID only the first is loaded, and the others are refused by name: the
// level-2 "twin" never logs in as the super administrator "boss".
TEST_F(LoadTest, AccountsSharingAnIDNeverActAsEachOther)
{
    // The two pairs are stored the opposite way round: for ID 20 the higher level comes first, for
    // ID 30 the lower one. So it is the row order that decides, not the level. The account with ID
    // 21 shares nothing and must not be affected.
    Exec("INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL) VALUES (20, 'boss', 'x', 5), "
         "(20, 'twin', 'y', 2), (21, 'op', 'z', 2), (30, 'first', 'x', 2), (30, 'second', 'x', 5)");
    CUserInfoItem row;
    // Asked before Start, so the refusal has to come from the stored rows and not from accounts
    // loaded earlier.
    EXPECT_FALSE(m_manager->LoadOneUserInfo(QStringLiteral("twin"), row));
    EXPECT_FALSE(m_manager->LoadOneUserInfo(QStringLiteral("second"), row));
    for (const char* name : {"boss", "op", "first"})
        EXPECT_TRUE(m_manager->LoadOneUserInfo(QString::fromLatin1(name), row)) << name;
    ASSERT_TRUE(m_manager->LoadOneUserInfo(QStringLiteral("boss"), row));
    EXPECT_EQ(row.USER_LEVEL, 5);

    // The user iterators below see what the forwarder made of the pack, so it has to be added
    // before the start.
    m_manager->ChangePackObservable()->AddObserver(&m_forwarder);
    const CConfigPack& pack = StartPack();
    std::vector<std::string> loaded;
    for (const _user_info& u : RecordsOf<_user_info>(pack, ITEM_USER_INFO))
        loaded.push_back(u.name);
    EXPECT_EQ(loaded, (std::vector<std::string>{"boss", "op", "first"}));
    EXPECT_FALSE(CUserIterator("twin").HasUser());
    // The lookup by ID is where two accounts could be mixed up: 20 has to lead to "boss", the
    // first row, and not to "twin".
    CUserIterator byID(20u);
    CUserNode* user = byID.GetNext();
    ASSERT_NE(user, nullptr);
    char name[64] = {};
    user->GetAccountName(name, sizeof name);
    EXPECT_STREQ(name, "boss");
    // The stored rows stay as they were: none takes another's name, level or password.
    EXPECT_EQ(Text("SELECT group_concat(NAME || USER_LEVEL || PWD, ',') FROM (SELECT * FROM T_USER_INFO "
                   "WHERE USER_ID IN (20, 30) ORDER BY rowid)"),
              "boss5x,twin2y,first2x,second5x");
    // The clear password of the stored row was left as it is, as the text above shows, and the
    // account that was loaded still has to accept it.
    CUserIterator boss("boss");
    ASSERT_TRUE(boss.HasUser());
    EXPECT_TRUE(boss.GetNext()->CheckPassword("x"));
}

TEST_F(LoadTest, EachAlarmServerGetsItsOwnRules)
{
    Exec("INSERT INTO T_OTHER_SERVERS (SERVERS_ID, SERVERS_NAME, USER_PWD, NODE_TYPE, AUTHENTICATION_SERVER_ID, "
         "RESERVED) VALUES (100, 'a', '', 11, 0, 0), (200, 'b', '', 11, 0, 0)");
    // The table is created here if the database has none; the load also works without it, as the
    // other tests show.
    Exec("CREATE TABLE IF NOT EXISTS T_ALARM_TRIGGER(INDEX_ID long NOT NULL, ADU_NODE_ID long NOT NULL, NODE_ID "
         "long NOT NULL, ALARM_TYPE INTEGER, TRIGGER_TYPE long, TRIGGER_INFO_1 long, TRIGGER_INFO_2 long)");
    // The rules of the two servers are interleaved (100, 200, 100), so a load that only opened a
    // new block whenever the server changes would give three blocks instead of two.
    Exec("INSERT INTO T_ALARM_TRIGGER VALUES (1, 100, 5, 1, 1, 7, 0), (2, 200, 5, 1, 2, 8, 0), "
         "(3, 100, 6, 2, 3, 0, 0)");
    const CConfigPack& pack = StartPack();
    CConfigPack::BlockInfoList blocks;
    pack.GetItemBlockInfoList(ITEM_ALARM_TRIGGER_INFO, blocks);
    ASSERT_EQ(blocks.size(), 2u);
    std::vector<std::vector<uint64_t>> servers;
    // RecordsOf joins all blocks of an item, which would hide the border between the servers. Each
    // block is therefore put into a pack of its own first.
    for (const auto& block : blocks) {
        CConfigPack one;
        one.SetConfigBlockByItem(*reinterpret_cast<const _ncfg_item_head*>(block.pBuf), block.pBuf + 36);
        std::vector<uint64_t> ids;
        // Folds server and rule into one number: server 100 with rule 3 gives 100 * 10 + 3 = 1003.
        // A rule that landed in the wrong server's block would show at once.
        for (const auto& r : RecordsOf<_alarm_trigger_info>(one, ITEM_ALARM_TRIGGER_INFO))
            ids.push_back(r.aduNodeID * 10 + r.indexID);
        servers.push_back(ids);
    }
    EXPECT_EQ(servers[0], (std::vector<uint64_t>{1001, 1003}));
    EXPECT_EQ(servers[1], (std::vector<uint64_t>{2002}));
}

TEST_F(LoadTest, MoreRowsThanOneBlockArriveInSeveralBlocks)
{
    // Makes 70000 rights with the node IDs 1 to 70000, more than one block takes, so the load has
    // to begin a second block.
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 70000) "
         "INSERT INTO T_USER_RIGHT_INFO SELECT 7, i, 1, 0 FROM n");
    const CConfigPack& pack = StartPack();
    CConfigPack::BlockInfoList blocks;
    pack.GetItemBlockInfoList(ITEM_NODE_ACCESS_RIGHTS, blocks);
    EXPECT_EQ(blocks.size(), 2u);
    const auto rights = RecordsOf<_node_access_rights>(pack, ITEM_NODE_ACCESS_RIGHTS);
    ASSERT_EQ(rights.size(), 70000u);
    // Node IDs that run on without a gap show that no record was lost, repeated or moved where the
    // blocks meet. ASSERT ends the test at the first mismatch instead of reporting thousands.
    for (size_t i = 0; i < rights.size(); ++i)
        ASSERT_EQ(rights[i].nodeID, i + 1);
}

TEST_F(LoadTest, AFailedQueryFailsStart)
{
    // Gives the load a row it could send, so that the check for no packs means something: a load
    // that fails partway must not pass on what it has read.
    Exec("INSERT INTO T_VIEW_AREA_INFO (Parent_Node_ID, Node_ID, Node_Name) VALUES (0, 5, 'a')");
    Exec("DROP TABLE T_DEVICE_NODE");
    EXPECT_FALSE(m_manager->Start());
    EXPECT_TRUE(m_recorder.packs.empty());
    // Asks once, without waiting, because the thread must not have been started at all.
    EXPECT_FALSE(ThreadNamed("数据库线程"));
}

TEST_F(LoadTest, ClearPasswordsAreHashedAtStartAndStillLogIn)
{
    // One account has a clear password and one an empty password; both must be stored as a hash
    // after the start.
    Exec("INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL) VALUES (8, 'old', 'secret', 5), "
         "(9, 'op', '', 2)");
    m_manager->ChangePackObservable()->AddObserver(&m_forwarder);
    const CConfigPack& pack = StartPack();
    const std::string stored = Text("SELECT PWD FROM T_USER_INFO WHERE USER_ID = 8");
    EXPECT_TRUE(PwHash::IsHashed(stored));
    EXPECT_TRUE(PwHash::IsHashed(Text("SELECT PWD FROM T_USER_INFO WHERE USER_ID = 9")));
    // The pack has to carry the hashes too, so that observers are never handed the clear text.
    for (const auto& user : RecordsOf<_user_info>(pack, ITEM_USER_INFO))
        EXPECT_TRUE(PwHash::IsHashed(user.password));
    CUserIterator it(8u);
    CUserNode* user = it.GetNext();
    ASSERT_NE(user, nullptr);
    // Checks through the live user that the hash was made from the old password, and below that
    // upper and lower case still count.
    EXPECT_TRUE(user->CheckPassword("secret"));
    EXPECT_FALSE(user->CheckPassword("Secret"));
    CUserInfoItem row;
    ASSERT_TRUE(m_manager->LoadOneUserInfo(QStringLiteral("old"), row));
    // The lookup by name returns the stored hash, so it has to be verified against the password
    // and cannot be compared with it as text.
    EXPECT_TRUE(PwHash::Verify(row.PWD.toStdString(), "secret"));
    EXPECT_EQ(CountLogs("secret"), 0);
}

TEST_F(LoadTest, LookupsAndAvailability)
{
    Exec("INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL) VALUES (8, 'ann', 'x', 4)");
    EXPECT_TRUE(m_manager->IsDatabaseAvailable());
    QString name;
    unsigned char level = 0;
    EXPECT_TRUE(m_manager->LoadOneUserInfo(8, name, level));
    EXPECT_EQ(name, QStringLiteral("ann"));
    EXPECT_EQ(level, 4);
    // An unknown ID, like an unknown name below, answers false.
    EXPECT_FALSE(m_manager->LoadOneUserInfo(9, name, level));
    CUserInfoItem item;
    EXPECT_FALSE(m_manager->LoadOneUserInfo(QStringLiteral("bob"), item));

    // A second manager beside the shared one, pointed at a path where no file exists. It is never
    // started, so it needs no Stop.
    CDatabaseManager other;
    other.Initial(0x1201, QString::fromStdString(m_dir + "/missing.db3"));
    EXPECT_FALSE(other.IsDatabaseAvailable());
    // A database that cannot be read does not count as a first run, although no super
    // administrator was found in it.
    EXPECT_FALSE(other.IsFirstRun());
    EXPECT_FALSE(other.LoadOneUserInfo(QStringLiteral("ann"), item));
}

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One database file and the answer expected for it. Whether damage is set decides how the file is
// made, not whether bytes is empty: the case of 0 bytes has both empty, and the intact database
// has a damage function that does nothing.
struct ShapeCase {
    const char* name;
    // Changes a database of the schema (empty: the bytes replace the file).
    std::function<void(sqlite3*)> damage;
    // Used only when damage is not set; it is then the whole content of the file.
    std::string bytes;
    bool available;
};

} // namespace

// The start's check reads every table the program names on a connection that writes nothing; a
// file that is not the program's database is refused and stays byte for byte as it was.
TEST_F(LoadTest, ShapeOfTheDatabaseIsCheckedWithoutWritingTheFile)
{
    // Turns the column definitions round, so that each name is still there but at another
    // position.
    const auto users = [](std::vector<std::string>& defs) { std::reverse(defs.begin(), defs.end()); };
    // A table or column that the start reads must be there, or the file is refused. Another column
    // order, an additional column, or the lack of a table the start does not read changes nothing.
    const std::vector<ShapeCase> cases = {
        {"as the schema makes it", [](sqlite3*) {}, "", true},
        {"0 bytes", nullptr, std::string(), false},
        {"not a database", nullptr, std::string(8192, 'x'), false},
        {"no T_USER_INFO", [](sqlite3* db) { RunSql(db, "DROP TABLE T_USER_INFO"); }, "", false},
        {"no T_DEVICE_NODE", [](sqlite3* db) { RunSql(db, "DROP TABLE T_DEVICE_NODE"); }, "", false},
        {"T_USER_INFO without USER_LEVEL",
         [](sqlite3* db) { Reshape(db, "T_USER_INFO", [](auto& d) { DropColumn(d, "USER_LEVEL"); }); }, "", false},
        {"T_DEVICE_NODE without its last column",
         [](sqlite3* db) { Reshape(db, "T_DEVICE_NODE", [](auto& d) { d.pop_back(); }); }, "", false},
        {"T_ALARM_TRIGGER without TRIGGER_INFO_2",
         [](sqlite3* db) {
             // The schema does not make this table, and the first case shows that its absence is
             // accepted. Once it exists, though, it must have all its columns.
             RunSql(db, "CREATE TABLE T_ALARM_TRIGGER (INDEX_ID INTEGER, ADU_NODE_ID INTEGER, NODE_ID INTEGER,"
                     " ALARM_TYPE INTEGER, TRIGGER_TYPE INTEGER, TRIGGER_INFO_1 INTEGER)");
         },
         "", false},
        {"T_USER_INFO columns in another order",
         [users](sqlite3* db) { Reshape(db, "T_USER_INFO", users); }, "", true},
        {"no T_EMAP_FILE_INFO, which the start never reads",
         [](sqlite3* db) { RunSql(db, "DROP TABLE T_EMAP_FILE_INFO"); }, "", true},
        {"T_DEVICE_NODE with one column more",
         [](sqlite3* db) { RunSql(db, "ALTER TABLE T_DEVICE_NODE ADD COLUMN LATER INTEGER"); }, "", true},
    };
    const std::string path = m_dir + "/shape.db3";
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a case would begin with the file of the case before it.
        std::remove(path.c_str());
        if (c.damage) {
            CreateDatabase(path);
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            c.damage(db);
            // Closed before the bytes are read, so that SQLite has written the change to the file
            // and the test holds no connection while the manager checks it.
            sqlite3_close(db);
        } else {
            std::ofstream(path, std::ios::binary) << c.bytes;
        }
        const std::string before = FileBytes(path);
        CDatabaseManager manager;
        manager.Initial(0x1201, QString::fromStdString(path));
        EXPECT_EQ(manager.IsDatabaseAvailable(), c.available);
        EXPECT_EQ(FileBytes(path), before);
        if (c.available) {
            // Starts as true, so the check below passes only if the call really clears it.
            bool failed = true;
            EXPECT_TRUE(manager.IsFirstRun(&failed));
            EXPECT_FALSE(failed);
        }
    }
    // SQLite can leave these side files next to the database, so they are removed along with it.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::remove((path + suffix).c_str());
}

// The first-run check tells a failed read from a database without a super administrator.
TEST_F(LoadTest, FirstRunCheckReportsAFailedRead)
{
    Exec("DROP TABLE T_USER_INFO");
    bool failed = false;
    // The answer is false here as it is for a database that has its super administrator; only the
    // flag tells the two apart.
    EXPECT_FALSE(m_manager->IsFirstRun(&failed));
    EXPECT_TRUE(failed);
}

// Rows are read by column name: a users table whose columns stand in another order loads the
// same accounts; a number of the wrong type or too large for its field is read as missing (0),
// not cut into another value (level 261 would be 5, the super administrator).
TEST_F(LoadTest, RowsAreReadByNameAndBadValuesAsMissing)
{
    Exec("INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL, LOCK_AND_UNLOCK_FLAG) VALUES (8, 'ann', 'x', 4, 1)");
    Exec("INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL) VALUES (9, 'bob', 'x', 261)");
    // This row has two bad values. The ID is 2 to the power of 32 plus 10 and would become 10 if
    // cut to 32 bits, and the level is text. Both have to be read as 0.
    Exec("INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL) VALUES (4294967306, 'cid', 'x', 'five')");
    Exec("INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL) VALUES (11, 'dan', 'x', 2.5)");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        // Done after the inserts, so that rows already stored are carried into the new column
        // order.
        Reshape(db, "T_USER_INFO", [](std::vector<std::string>& d) { std::reverse(d.begin(), d.end()); });
        sqlite3_close(db);
    }
    // From here on the log holds only what the lookups below write, which the count relies on.
    ClearLogs();
    struct Row {
        const char* name;
        unsigned int id;
        int level;
        int lock;
    };
    // Only the bad value becomes 0 and the rest of the row is kept: "bob" still has ID 9, and
    // "dan" still has 11, with level 2.5 read as 0 and not rounded to 2.
    const Row rows[] = {{"ann", 8, 4, 1}, {"bob", 9, 0, 0}, {"cid", 0, 0, 0}, {"dan", 11, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CUserInfoItem item;
        ASSERT_TRUE(m_manager->LoadOneUserInfo(QString::fromLatin1(r.name), item));
        EXPECT_EQ(item.USER_ID, r.id);
        EXPECT_EQ(item.USER_LEVEL, r.level);
        EXPECT_EQ(item.LOCK_AND_UNLOCK_FLAG, r.lock);
        EXPECT_EQ(item.PWD, QStringLiteral("x"));
    }
    // One line for each read that met such values.
    EXPECT_EQ(CountLogs("values of the wrong type or out of range read as missing"), 3);
    const CConfigPack& pack = StartPack();
    std::vector<std::string> super;
    for (const _user_info& u : RecordsOf<_user_info>(pack, ITEM_USER_INFO))
        if (u.userLevel == 5)
            super.push_back(u.name);
    // Level 5 must come from nowhere, neither from 261 nor from a column read by position.
    EXPECT_TRUE(super.empty());
}

// The start-up load raises the node-ID counter above every ID of the database. An ID at or past
// the counter's end leaves no value that is surely free: the counter has ended, however many IDs
// lie below it, and never falls back to the IDs the super administrator and the others hold.
TEST_F(LoadTest, NoIDOfTheDatabaseIsHandedOutAgain)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        unsigned int highest; // 0: the counter has ended
    };
    // In the first case the highest ID belongs to the channel, so looking at devices or sensors
    // alone would stop too low, at 196608 or 196610. In the second case 196612 is a good ID, yet
    // the counter must not go on from it, because the device lies past the end.
    const Case cases[] = {
        {"the highest of several tables",
         {"INSERT INTO T_DEVICE_NODE (DEVICE_ID, DEVICE_NAME) VALUES (196608, 'dvr')",
          "INSERT INTO T_DEVICE_CHLS_INFO (NODE_ID, CHL_NUMBER, NODE_PARENT_ID) VALUES (196612, 0, 196608)",
          "INSERT INTO T_DEVICE_SENSOR_INFO (NODE_ID, SENSOR_NUMBER, DEV_ID) VALUES (196610, 0, 196608)"},
         196612},
        {"one device past the end beside IDs in range",
         {"INSERT INTO T_DEVICE_NODE (DEVICE_ID, DEVICE_NAME) VALUES (4294934528, 'old')",
          "INSERT INTO T_DEVICE_CHLS_INFO (NODE_ID, CHL_NUMBER, NODE_PARENT_ID) VALUES (196612, 0, 4294934528)"},
         0},
        {"a user at the end",
         {"INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL) VALUES (4294901760, 'op', 'x', 2)"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_dir + "/counter.db3";
        std::remove(path.c_str());
        // Each case gets a database of its own, since the IDs of an earlier case would otherwise
        // raise the result.
        CreateDatabase(path);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            RunSql(db, "INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL) VALUES (65536, 'admin', 'x', 5)");
            for (const std::string& row : c.rows)
                RunSql(db, row);
            sqlite3_close(db);
        }
        // No counter file: the database is all that is known.
        std::remove((m_dir + "/NodeIDValue.dat").c_str());
        CARROW_SetExePath(m_dir.c_str());
        CDatabaseManager manager;
        manager.Initial(0x1201, QString::fromStdString(path));
        ASSERT_TRUE(manager.Start());
        // Stopped first, so that the manager's thread is no longer running when the counter is
        // read and the file is removed.
        manager.Stop();
        const unsigned int next = CARROW_GetNodeIDValue();
        // A counter that has ended answers 0. Otherwise the value must lie above the highest
        // stored ID, so at least 196613 in the first case; how far above is left open.
        if (c.highest == 0)
            EXPECT_EQ(next, 0u);
        else
            EXPECT_GT(next, c.highest);
        std::remove(path.c_str());
    }
}
