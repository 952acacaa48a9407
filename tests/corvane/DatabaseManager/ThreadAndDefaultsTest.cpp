// The queue and the thread, the first-run defaults, the clearing, and the forwarding.
#include <regex>
#include <thread>

#include "DbMgrFixture.h"
#include "layer3_abstract/MyLock.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "platform/pwhash/PwHash.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/Tandrel.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

// Contexts in the order the saver was told, with the thread that told it.
struct ContextRecorder : CSyncObserver<void*> {
    // Guards both lists, since Update may run on the manager's thread while the test waits on its
    // own.
    std::mutex mutex;
    std::condition_variable told;
    std::vector<void*> contexts;
    std::vector<std::thread::id> threads;
    void Update(void* context, CSyncObservable<void*>*) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Context and thread id are added under one lock, so the same index in both lists belongs
        // to the same update.
        contexts.push_back(context);
        threads.push_back(std::this_thread::get_id());
        told.notify_all();
    }
    // Returns at once if n updates have already arrived, so one that came before the wait is not
    // missed. There is no time limit: ask only for as many updates as packs were queued.
    void WaitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        told.wait(lock, [&] { return contexts.size() >= n; });
    }
};

// The caller owns the returned pack; the tests hold it in a unique_ptr. All fields but the node id
// stay zero.
CConfigPack* AreaPack(uint32_t id)
{
    CConfigPack* pack = new CConfigPack;
    _ncfg_area_info a{};
    a.nodeID = id;
    AddBlock(*pack, ITEM_AREA_INFO, OPERATOR_ADD, std::vector<_ncfg_area_info>{a});
    return pack;
}

} // namespace

using QueueTest = DbMgrTest;

TEST_F(QueueTest, PacksFromTwoThreadsAreWrittenAndReportedInQueueOrder)
{
    ContextRecorder saver;
    ContextRecorder secondSaver;
    m_manager->SaveResultObservable()->AddObserver(&saver);
    m_manager->SaveResultObservable()->AddObserver(&secondSaver);
    ASSERT_TRUE(m_manager->Start());
    // The values of a and b do not matter. Their addresses serve as contexts that tell the two
    // packs apart.
    int a = 0;
    int b = 0;
    std::unique_ptr<CConfigPack> p1(AreaPack(1));
    std::unique_ptr<CConfigPack> p2(AreaPack(2));
    std::thread first([&] { m_manager->UpdateCfgData(p1.get(), &a); });
    // Joining the first thread before the second starts fixes the queue order, so {&a, &b} is the
    // one correct result although two threads are used.
    first.join();
    std::thread second([&] { m_manager->UpdateCfgData(p2.get(), &b); });
    second.join();
    // Each saver is waited for separately, because one may be told before the other. No further
    // pack is queued, so the lists can then be read without the lock.
    saver.WaitFor(2);
    secondSaver.WaitFor(2);
    EXPECT_EQ(saver.contexts, (std::vector<void*>{&a, &b}));
    EXPECT_EQ(secondSaver.contexts, (std::vector<void*>{&a, &b}));
    EXPECT_NE(saver.threads[0], std::this_thread::get_id());
    // Read directly after the reports, so a pack has to be in the database before its savers are
    // told. Ordering by rowid shows the order of insertion.
    EXPECT_EQ(Text("SELECT group_concat(Node_ID) FROM (SELECT Node_ID FROM T_VIEW_AREA_INFO ORDER BY rowid)"), "1,2");
    // The recorders are locals, so they are taken off the list before they go out of scope.
    m_manager->SaveResultObservable()->DeleteObserver(&saver);
    m_manager->SaveResultObservable()->DeleteObserver(&secondSaver);
}

TEST_F(QueueTest, StopDrainsOnTheCallingThreadAndNothingIsWrittenAfterIt)
{
    ContextRecorder saver;
    m_manager->SaveResultObservable()->AddObserver(&saver);
    // No thread yet: the pack waits for the final pass of Stop.
    int a = 0;
    std::unique_ptr<CConfigPack> p1(AreaPack(1));
    m_manager->UpdateCfgData(p1.get(), &a);
    m_manager->Stop();
    // An assertion that ends the test, because the next line reads threads[0] and needs one entry.
    // The thread id there is that of the test itself: Stop did the work, as Start was never
    // called.
    ASSERT_EQ(saver.contexts, std::vector<void*>{&a});
    EXPECT_EQ(saver.threads[0], std::this_thread::get_id());
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_VIEW_AREA_INFO"), 1);
    int b = 0;
    std::unique_ptr<CConfigPack> p2(AreaPack(2));
    // This pack arrives after Stop. Neither the queueing nor the release of the manager may write
    // or report it, so both counts below stay at 1.
    m_manager->UpdateCfgData(p2.get(), &b);
    CDatabaseManager::Release();
    // Release ended the old instance, so the fixture's pointer is set again before it is next
    // used.
    m_manager = CDatabaseManager::Instance();
    EXPECT_EQ(saver.contexts.size(), 1u);
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_VIEW_AREA_INFO"), 1);
}

TEST_F(QueueTest, ASettingsOnlyPackWritesNothingAndTellsBothOnce)
{
    ContextRecorder saver;
    CPackRecorder forwarder;
    m_manager->SaveResultObservable()->AddObserver(&saver);
    m_manager->ChangePackObservable()->AddObserver(&forwarder);
    CConfigPack pack;
    // The pack holds this single item. Both observers must still hear of it once, and the
    // forwarder must receive the item itself.
    AddBlock(pack, ITEM_VIEW_ITEM, OPERATOR_ADD, std::vector<uint64_t>{1});
    int context = 0;
    m_manager->UpdateCfgData(&pack, &context);
    m_manager->Stop();
    EXPECT_EQ(saver.contexts, std::vector<void*>{&context});
    ASSERT_EQ(forwarder.packs.size(), 1u);
    EXPECT_EQ(ItemOrder(*forwarder.packs[0]), std::vector<uint32_t>{ITEM_VIEW_ITEM});
    m_manager->SaveResultObservable()->DeleteObserver(&saver);
    m_manager->ChangePackObservable()->DeleteObserver(&forwarder);
}

using DefaultsTest = DbMgrTest;

TEST_F(DefaultsTest, FirstRunDefaults)
{
    ASSERT_TRUE(m_manager->IsFirstRun());
    // Creating the defaults is also what ends the first-run state, which is checked on both sides
    // of the call.
    ASSERT_TRUE(m_manager->CreateDefaultInfo("admin", "pw1"));
    EXPECT_FALSE(m_manager->IsFirstRun());
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_USER_INFO"), 1);
    EXPECT_EQ(Text("SELECT NAME || ':' || USER_LEVEL FROM T_USER_INFO"), "admin:5");
    // The stored text must differ from the password and still pass PwHash::Verify, so it cannot be
    // compared with a fixed string.
    const std::string pwd = Text("SELECT PWD FROM T_USER_INFO");
    EXPECT_NE(pwd, "pw1");
    EXPECT_TRUE(PwHash::Verify(pwd, "pw1"));
    EXPECT_TRUE(std::regex_match(Text("SELECT IDENTIFICATION FROM T_VERSION_INFO"),
                                 std::regex("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}")));
    EXPECT_EQ(Text("SELECT SCH_NAME FROM T_SCHEDULE_NAME"), "7X24");
    // Expects seven rows, weekdays 0 to 6, each from 0 to 86400, which is 24 * 3600 seconds or the
    // whole day. The inner ORDER BY fixes the order in which group_concat joins them, and the
    // ITEM_ID condition ties them to the one schedule name.
    EXPECT_EQ(Text("SELECT group_concat(WEEK_DAY || ':' || START_TIME || '-' || END_TIME) FROM (SELECT * FROM "
                   "T_SCHEDULE_INFO ORDER BY WEEK_DAY) WHERE ITEM_ID = (SELECT ITEM_ID FROM T_SCHEDULE_NAME)"),
              "0:0-86400,1:0-86400,2:0-86400,3:0-86400,4:0-86400,5:0-86400,6:0-86400");
    EXPECT_EQ(Text("SELECT SERVERS_NAME || ':' || NODE_TYPE FROM T_OTHER_SERVERS"), "AlarmServer:11");
    // The alarm server row must point to the node id of an existing dispatch server. coalesce lets
    // a NULL name count as an empty one.
    EXPECT_EQ(Scalar("SELECT AUTHENTICATION_SERVER_ID FROM T_OTHER_SERVERS"),
              Scalar("SELECT NODE_ID FROM T_DISPATCH_SERVERS WHERE NODE_TYPE = 4609 AND "
                     "coalesce(NODE_NAME, '') = ''"));
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_STORAGE_SERVERS"), 1);
    EXPECT_EQ(Scalar("SELECT count(*) FROM sqlite_master WHERE name = 'T_ALARM_TRIGGER'"), 1);
}

TEST_F(DefaultsTest, DefaultsAreAllOrNothing)
{
    // With this table gone, one step of the defaults has to fail. The user and version rows must
    // then be absent too, and the database must still count as a first run.
    Exec("DROP TABLE T_DISPATCH_SERVERS");
    EXPECT_FALSE(m_manager->CreateDefaultInfo("admin", "pw1"));
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_USER_INFO"), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_VERSION_INFO"), 0);
    EXPECT_TRUE(m_manager->IsFirstRun());
}

using ClearTest = DbMgrTest;

TEST_F(ClearTest, EmptiesEveryTableAndDropsTheTriggerTables)
{
    // Sets up one row for each rule: the version row has to survive, the trigger table has to go
    // both with and without a number suffix, and the table called odd"name can be emptied only if
    // its name is quoted with the inner quote doubled.
    Exec("INSERT INTO T_VERSION_INFO (IDENTIFICATION) VALUES ('keep');"
         "INSERT INTO T_VIEW_AREA_INFO VALUES (0, 1, 'a'); INSERT INTO T_USER_INFO (USER_ID) VALUES (1);"
         "CREATE TABLE T_ALARM_TRIGGER (INDEX_ID long); INSERT INTO T_ALARM_TRIGGER VALUES (1);"
         "CREATE TABLE T_ALARM_TRIGGER_7 (INDEX_ID long); INSERT INTO T_ALARM_TRIGGER_7 VALUES (1);"
         "CREATE TABLE \"odd\"\"name\" (x); INSERT INTO \"odd\"\"name\" VALUES (1);");
    ASSERT_TRUE(m_manager->ClearAllItem());
    EXPECT_EQ(Scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE 'T_ALARM_TRIGGER%'"), 0);
    EXPECT_EQ(Text("SELECT group_concat(IDENTIFICATION) FROM T_VERSION_INFO"), "keep");
    EXPECT_EQ(Scalar("SELECT count(*) FROM \"odd\"\"name\""), 0);
    sqlite3* db = nullptr;
    // The table names are collected over a separate connection, which is closed before the
    // counting queries run.
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'T_VERSION_INFO'", -1, &s,
                       nullptr);
    std::vector<std::string> tables;
    while (sqlite3_step(s) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    // Guards against an empty pass: with no names collected, the loop below would check nothing
    // and still succeed.
    EXPECT_GT(tables.size(), 10u);
    for (std::string t : tables) {
        // Doubles each quote for use inside a quoted SQL name. In odd"name the quote is at 3;
        // after the insert the text is odd""name and the search goes on at 5, past both quotes. A
        // smaller step would find the same quote again without end.
        for (size_t at = t.find('"'); at != std::string::npos; at = t.find('"', at + 2))
            t.insert(at, 1, '"');
        EXPECT_EQ(Scalar("SELECT count(*) FROM \"" + t + "\""), 0) << t;
    }
}

TEST_F(ClearTest, AFailureRollsBackAndFreesTheConnection)
{
    // The trigger makes any delete from T_Z abort, so the clearing fails on that table. The area
    // row must still be there afterwards, whether or not its table had been emptied by then.
    Exec("INSERT INTO T_VIEW_AREA_INFO VALUES (0, 1, 'a');"
         "CREATE TABLE T_Z (x); INSERT INTO T_Z VALUES (1);"
         "CREATE TRIGGER refuse BEFORE DELETE ON T_Z BEGIN SELECT RAISE(ABORT, 'no'); END;");
    EXPECT_FALSE(m_manager->ClearAllItem());
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_VIEW_AREA_INFO"), 1);
    bool opened = false;
    // The open is tried on a second thread, not on the one whose clearing just failed. The join
    // comes before opened is read, so the result is complete.
    std::thread other([&] {
        CSQLiteConnect connect;
        connect.SetConnectionString(QString::fromStdString(m_path), QString(), QString());
        opened = connect.OpenConnect();
        if (opened)
            connect.CloseConnect();
    });
    other.join();
    EXPECT_TRUE(opened);
}

namespace {

// Common log of all observers below. They write through it without a null check, so it is set
// before they are registered and reset only after they are removed.
std::vector<std::string>* g_calls = nullptr;

struct NodeObserver : CUpdateOperator {
    void UpdateCompleted() override { g_calls->push_back("node"); }
};
struct OtherObserver : CObserver<CConfigPack*> {
    void Update(CConfigPack*, CObservable<CConfigPack*>*) override { g_calls->push_back("other"); }
};
// Used twice, for schedules and for users; the name given at construction tells the two apart in
// the log.
struct ScheduleObserver : CUpdateCarrow_No_Operator {
    const char* name;
    explicit ScheduleObserver(const char* n) : name(n) {}
    void UpdateCompleted(CCfgObservable_No_Operator*) override { g_calls->push_back(name); }
};
// Single triggers are ignored, so a pack adds one entry at completion however many rules it holds.
struct RuleObserver : CTrigggerUpdate {
    void AddAlarmTrigger(CTriggerNode*) override {}
    void DelAlarmTrigger(CTriggerNode*) override {}
    void TriggerUpdateCompleted() override { g_calls->push_back("trigger"); }
};

class ForwardTest : public DbMgrTest
{
protected:
    void SetUp() override
    {
        DbMgrTest::SetUp();
        g_calls = &m_calls;
        TANDREL_AddNodeUpdateObserver(&m_node);
        TANDREL_AddOtherUpdateObserver(&m_other);
        SCHE_AddObserver(&m_schedule);
        OSPRY_AddUpdateObserver(&m_user);
        HALVARD_AddTriggerUpdateObserver(&m_rule);
        // Drops anything logged while the observers were being registered, so each test starts
        // with an empty log.
        m_calls.clear();
        // Added last, once all five observers are in place to see what it passes on.
        m_manager->ChangePackObservable()->AddObserver(&m_forwarder);
    }
    void TearDown() override
    {
        TANDREL_DelNodeUpdateObserver(&m_node);
        TANDREL_DelOtherUpdateObserver(&m_other);
        SCHE_DeleteObserver(&m_schedule);
        OSPRY_DelUpdateObserver(&m_user);
        HALVARD_DelTriggerUpdateObserver(&m_rule);
        g_calls = nullptr;
        DbMgrTest::TearDown();
    }
    std::vector<std::string> m_calls;
    NodeObserver m_node;
    OtherObserver m_other;
    ScheduleObserver m_schedule{"schedule"};
    ScheduleObserver m_user{"user"};
    RuleObserver m_rule;
};

} // namespace

TEST_F(ForwardTest, AWrittenPackReachesTheFiveManagersInOrder)
{
    ASSERT_TRUE(m_manager->CreateDefaultInfo("admin", "pw1"));
    ASSERT_TRUE(m_manager->Start());
    const std::vector<std::string> all{"node", "other", "schedule", "user"};
    // Checked as soon as Start returns, so the initial load has to make these calls before that.
    EXPECT_EQ(m_calls, all); // no rule yet
    m_calls.clear();

    CConfigPack pack;
    // The pack carries a device, a schedule, a user and a rule, each with its own id. The "other"
    // observer has no block meant for it and is expected in the log all the same.
    _ncfg_device_info d{};
    d.nodeID = 900;
    d.nodeType = 0x102;
    AddBlock(pack, ITEM_DEVICE_INFO, OPERATOR_ADD, std::vector<_ncfg_device_info>{d});
    _schedule_name s{};
    s.scheduleID = 902;
    AddBlock(pack, ITEM_SCHEDULE_NAME, OPERATOR_ADD, std::vector<_schedule_name>{s});
    _user_info u{};
    u.userID = 904;
    u.userLevel = 2;
    AddBlock(pack, ITEM_USER_INFO, OPERATOR_ADD, std::vector<_user_info>{u});
    _alarm_trigger_info r{};
    r.indexID = 906;
    r.aduNodeID = TANDREL_GetADUNodeID();
    AddBlock(pack, ITEM_ALARM_TRIGGER_INFO, OPERATOR_ADD, std::vector<_alarm_trigger_info>{r});
    ContextRecorder saver;
    m_manager->SaveResultObservable()->AddObserver(&saver);
    m_manager->UpdateCfgData(&pack, nullptr);
    // The wait is for the saver, yet the log is read next. This holds only if forwarding is
    // finished before the saver is told.
    saver.WaitFor(1);
    m_manager->SaveResultObservable()->DeleteObserver(&saver);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"node", "other", "schedule", "user", "trigger"}));
}

TEST_F(ForwardTest, AUserOnlyPackStillMakesEveryCall)
{
    CConfigPack pack;
    _user_info u{};
    u.userID = 904;
    u.userLevel = 2;
    AddBlock(pack, ITEM_USER_INFO, OPERATOR_ADD, std::vector<_user_info>{u});
    AddBlock(pack, ITEM_NODE_ACCESS_RIGHTS, OPERATOR_ADD, std::vector<_node_access_rights>{{904, 904, 1}});
    ASSERT_TRUE(WriteAndForward(pack));
    // The node manager finds no node item and sends no UpdateCompleted.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"other", "user"}));
    // The log is emptied so that the second forwarding of the same pack is seen by itself: it must
    // cause no call at all.
    m_calls.clear();
    m_forwarder.Update(&pack, nullptr);
    EXPECT_TRUE(m_calls.empty());
}
