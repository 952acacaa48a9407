// Change packs: the handlers, the write order, one transaction per pack, checked heads.
#include <functional>

#include "DbMgrFixture.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

// Runs change packs through the database manager and reads the resulting rows back with SQL. The
// small builders make records, and kCases pairs a setup script and a pack with a query and its
// expected text; HandlerTest runs every case in the same order: setup, build, write, query, log
// count. The PackWriteTest cases go beyond single handlers: they check the order across items,
// rollback when a statement fails, refusal of heads that do not match their data, and a full
// import. The recorder and the saver in the rollback test are observers on the fixture's manager,
// and are detached before they go out of scope.
_ncfg_area_info Area(uint32_t id, const char* name)
{
    _ncfg_area_info a{};
    a.nodeID = id;
    // The copy stops one byte short of the field, and the struct was zeroed above, so even a name
    // that fills the field keeps its terminating NUL.
    std::strncpy(a.name, name, sizeof a.name - 1);
    return a;
}

_ncfg_device_info Device(uint64_t id, const char* name)
{
    _ncfg_device_info d{};
    d.nodeID = id;
    std::strncpy(d.name, name, sizeof d.name - 1);
    d.nodeType = 0x102;
    return d;
}

_ncfg_device_ch_info Channel(uint64_t id, uint64_t device, uint64_t number)
{
    _ncfg_device_ch_info c{};
    c.nodeID = id;
    c.deviceID = device;
    c.channelNumber = number;
    return c;
}

// The fields are set by position: the schedule ID comes first and the day third, so a change in
// the struct's field order would shift them without a compile error.
_schedule_time_section Section(uint64_t id, uint64_t day) { return {id, 0, day, 0, 100, 0}; }

_schedule_name Name(uint64_t id, const char* text)
{
    _schedule_name n{};
    n.scheduleID = id;
    std::strncpy(n.name, text, sizeof n.name - 1);
    return n;
}

// One row of the handler table. The query must come down to a single text, so cases with several
// rows fold them with group_concat.
struct WriteCase {
    const char* name;
    const char* setup;
    std::function<void(CConfigPack&)> build;
    const char* query;
    const char* expected;
    const char* log; // a text the debug log must hold, or null
};

const WriteCase kCases[] = {
    {"area add, modify, delete", "",
     [](CConfigPack& p) {
         // The result 1:A depends on the blocks' order: a modify before the add would leave area 1
         // as "a", and a delete before it would leave area 2 in the table.
         AddBlock(p, ITEM_AREA_INFO, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(1, "a"), Area(2, "b")});
         AddBlock(p, ITEM_AREA_INFO, OPERATOR_MODIFY, std::vector<_ncfg_area_info>{Area(1, "A")});
         AddBlock(p, ITEM_AREA_INFO, OPERATOR_DELETE, std::vector<_ncfg_area_info>{Area(2, "")});
     },
     "SELECT group_concat(Node_ID || ':' || Node_Name) FROM T_VIEW_AREA_INFO", "1:A", nullptr},
    {"519 delete per distinct schedule",
     "INSERT INTO T_SCHEDULE_INFO VALUES (12,0,0,0,1,0),(12,0,1,0,1,0),(13,0,0,0,1,0),(14,0,0,0,1,0)",
     [](CConfigPack& p) {
         // Schedule 12 comes twice in the block and has two rows. The repeated ID must not fail
         // the write, and schedule 14, which the block does not name, keeps its row.
         AddBlock(p, ITEM_SCHEDULE_TIME_SECTION, OPERATOR_DELETE,
                  std::vector<_schedule_time_section>{Section(12, 0), Section(12, 1), Section(13, 0)});
     },
     "SELECT group_concat(ITEM_ID) FROM T_SCHEDULE_INFO", "14", nullptr},
    {"519 modify replaces the sections of each schedule",
     "INSERT INTO T_SCHEDULE_INFO VALUES (12,0,0,0,1,0),(13,0,0,0,1,0),(14,0,0,0,1,0)",
     [](CConfigPack& p) {
         // Days 0 of schedules 12 and 13 become 5 and 6, while 14 keeps day 0. The query sorts in
         // a subselect because group_concat alone promises no order.
         AddBlock(p, ITEM_SCHEDULE_TIME_SECTION, OPERATOR_MODIFY,
                  std::vector<_schedule_time_section>{Section(12, 5), Section(13, 6)});
     },
     "SELECT group_concat(ITEM_ID || ':' || WEEK_DAY) FROM (SELECT * FROM T_SCHEDULE_INFO ORDER BY ITEM_ID)",
     "12:5,13:6,14:0", nullptr},
    {"an empty 519 delete block is skipped", "INSERT INTO T_SCHEDULE_INFO VALUES (12,0,0,0,1,0)",
     [](CConfigPack& p) {
         // The head is built by hand with count 0, data length 0 and no data. The write still has
         // to succeed, and schedule 12 must keep its row.
         _ncfg_item_head head{ITEM_SCHEDULE_TIME_SECTION, 0, OPERATOR_DELETE, sizeof(_schedule_time_section), 0, 0};
         p.SetConfigBlockByItem(head, nullptr);
     },
     "SELECT count(*) FROM T_SCHEDULE_INFO", "1", nullptr},
    {"520 modify changes every record's row", "INSERT INTO T_SCHEDULE_NAME VALUES (1,'a'),(2,'b'),(3,'c')",
     [](CConfigPack& p) {
         // Two records in one block: a handler that bound only the first would leave row 2 as "b".
         // Row 3 is not named and stays "c".
         AddBlock(p, ITEM_SCHEDULE_NAME, OPERATOR_MODIFY, std::vector<_schedule_name>{Name(1, "x"), Name(2, "y")});
     },
     "SELECT group_concat(SCH_NAME) FROM (SELECT * FROM T_SCHEDULE_NAME ORDER BY ITEM_ID)", "x,y,c", nullptr},
    {"520 delete per record", "INSERT INTO T_SCHEDULE_NAME VALUES (1,'a'),(2,'b'),(3,'c')",
     [](CConfigPack& p) {
         AddBlock(p, ITEM_SCHEDULE_NAME, OPERATOR_DELETE, std::vector<_schedule_name>{Name(1, ""), Name(3, "")});
     },
     "SELECT group_concat(SCH_NAME) FROM T_SCHEDULE_NAME", "b", nullptr},
    {"518 delete by node ID", "INSERT INTO T_MAP_INFO VALUES (5,50,1),(6,60,1)",
     [](CConfigPack& p) {
         // Only the node ID matches the stored row (5,50,1). A delete that also compared the other
         // two fields would find nothing and leave 5 in the table.
         AddBlock(p, ITEM_ID_MAP_INFO, OPERATOR_DELETE, std::vector<_ncfg_id_map_info>{{5, 0, 0}});
     },
     "SELECT group_concat(NODE_ID) FROM T_MAP_INFO", "6", nullptr},
    {"521 modify changes nothing", "INSERT INTO T_DISPTCH_TREE VALUES (1, 5)",
     [](CConfigPack& p) {
         // The record names child 5 with parent 2, yet the stored parent stays 1 and the write
         // still reports success. The 525 case below uses the same record and does move the child.
         AddBlock(p, ITEM_TRANSFER_TREE, OPERATOR_MODIFY, std::vector<_ncfg_disptch_device_info>{{5, 2}});
     },
     "SELECT DISPTCH_PARENT_ID FROM T_DISPTCH_TREE", "1", nullptr},
    {"525 modify moves the child", "INSERT INTO T_AREA_TREE VALUES (1, 5)",
     [](CConfigPack& p) {
         AddBlock(p, ITEM_AREA_TREE, OPERATOR_MODIFY, std::vector<_ncfg_disptch_device_info>{{5, 2}});
     },
     "SELECT DISPTCH_PARENT_ID FROM T_AREA_TREE", "2", nullptr},
    {"771 add, modify and delete by node", "INSERT INTO T_RECORD_SCHEDULE_INFO VALUES (7, 1),(8, 1)",
     [](CConfigPack& p) {
         AddBlock(p, ITEM_RECORD_SCHEDULE, OPERATOR_ADD, std::vector<_node_schedule_info>{{9, 3}});
         AddBlock(p, ITEM_RECORD_SCHEDULE, OPERATOR_MODIFY, std::vector<_node_schedule_info>{{7, 2}});
         // The schedule in the delete record is 0 while the stored row (8, 1) has 1, so the row
         // goes only if the node alone selects it.
         AddBlock(p, ITEM_RECORD_SCHEDULE, OPERATOR_DELETE, std::vector<_node_schedule_info>{{8, 0}});
     },
     "SELECT group_concat(NODE_ID || ':' || SCHEDULE_ID) FROM (SELECT * FROM T_RECORD_SCHEDULE_INFO ORDER BY "
     "NODE_ID)",
     "7:2,9:3", nullptr},
    {"device modify sets every column", "INSERT INTO T_DEVICE_NODE VALUES (4,'ip',1,'old',2,'u','p',258,0,0)",
     [](CConfigPack& p) {
         _ncfg_device_info d = Device(4, "new");
         std::strcpy(d.address, "10.0.0.9");
         d.port = 9001;
         AddBlock(p, ITEM_DEVICE_INFO, OPERATOR_MODIFY, std::vector<_ncfg_device_info>{d});
     },
     "SELECT DEVICE_NAME || DEVICE_IP || DEVICE_PORT || USER_NAME FROM T_DEVICE_NODE", "new10.0.0.99001", nullptr},
    {"an unknown operator writes nothing", "",
     [](CConfigPack& p) {
         // The value 9 is outside add, modify and delete. The pack still counts as written, with
         // no row added and the message logged exactly once.
         AddBlock(p, ITEM_DEVICE_INFO, static_cast<OPERATOR_TYPE>(9), std::vector<_ncfg_device_info>{Device(4, "x")});
     },
     "SELECT count(*) FROM T_DEVICE_NODE", "0", "设备不支持添加,删除和修改以外的其他数据库更新操作！"},
    {"destination blocks stay out of the database", "",
     [](CConfigPack& p) {
         // The last argument, 77, gives the block a destination. Area 2 has none and is written,
         // which shows that the rest of the pack goes on past the skipped block.
         AddBlock(p, ITEM_AREA_INFO, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(1, "a")}, 77);
         AddBlock(p, ITEM_AREA_INFO, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(2, "b")});
     },
     "SELECT group_concat(Node_ID) FROM T_VIEW_AREA_INFO", "2", nullptr},
    {"local-setting blocks are not written", "",
     [](CConfigPack& p) {
         // Area records serve as the payload here, so a handler picked by record type instead of
         // item ID would show up as a row in the area table.
         AddBlock(p, ITEM_VIEW_ITEM, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(1, "a")});
     },
     "SELECT count(*) FROM T_VIEW_AREA_INFO", "0", nullptr},
};

// Adds the case parameter to the database fixture. The test framework builds a new fixture object
// for each case, so cases do not share its members.
class HandlerTest : public DbMgrTest, public ::testing::WithParamInterface<WriteCase>
{
};

} // namespace

TEST_P(HandlerTest, RowsAfterTheWrite)
{
    const WriteCase& c = GetParam();
    if (*c.setup)
        Exec(c.setup);
    CConfigPack pack;
    c.build(pack);
    EXPECT_TRUE(m_manager->UpdateDataToDataBase(&pack));
    EXPECT_EQ(Text(c.query), c.expected);
    if (c.log) {
        EXPECT_EQ(CountLogs(c.log), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Packs, HandlerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WriteCase>& info) {
                             // Test names may hold only letters, digits and underscores, so "area
                             // add, modify, delete" becomes "area_add__modify__delete". Two cases
                             // whose names differ just in punctuation would collide.
                             std::string name;
                             // The cast matters because isalnum is undefined for a negative char,
                             // which a non-ASCII byte can be.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

using PackWriteTest = DbMgrTest;

TEST_F(PackWriteTest, ItemsAreWrittenInTheFixedOrder)
{
    // Each trigger appends a word to write_log as its table gets a row, and the autoincrement key
    // keeps the order of the inserts for the final query.
    Exec("CREATE TABLE write_log (n INTEGER PRIMARY KEY AUTOINCREMENT, t TEXT);"
         "CREATE TRIGGER a AFTER INSERT ON T_VIEW_AREA_INFO BEGIN INSERT INTO write_log (t) VALUES ('area'); END;"
         "CREATE TRIGGER d AFTER INSERT ON T_DEVICE_NODE BEGIN INSERT INTO write_log (t) VALUES ('device'); END;"
         "CREATE TRIGGER c AFTER INSERT ON T_DEVICE_CHLS_INFO BEGIN INSERT INTO write_log (t) VALUES ('ch'); END;");
    CConfigPack pack;
    // The blocks go in as device, channel, area, so the expected "area,device,ch" can come only
    // from the manager's own order.
    AddBlock(pack, ITEM_DEVICE_INFO, OPERATOR_ADD, std::vector<_ncfg_device_info>{Device(4, "d")});
    AddBlock(pack, ITEM_DEVICE_CH_INFO, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(5, 4, 0)});
    AddBlock(pack, ITEM_AREA_INFO, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(1, "a")});
    ASSERT_TRUE(m_manager->UpdateDataToDataBase(&pack));
    EXPECT_EQ(Text("SELECT group_concat(t) FROM (SELECT t FROM write_log ORDER BY n)"), "area,device,ch");
}

TEST_F(PackWriteTest, APackIsWrittenWholeOrNotAtAll)
{
    // Attached before the first write, so the single pack counted at the end also shows that
    // neither failed write was announced.
    CPackRecorder recorder;
    m_manager->ChangePackObservable()->AddObserver(&recorder);
    CConfigPack pack;
    AddBlock(pack, ITEM_DEVICE_INFO, OPERATOR_ADD, std::vector<_ncfg_device_info>{Device(4, "d")});
    // The third statement repeats a unique channel ID.
    AddBlock(pack, ITEM_DEVICE_CH_INFO, OPERATOR_ADD,
             std::vector<_ncfg_device_ch_info>{Channel(5, 4, 0), Channel(5, 4, 1)});
    // The device and the first channel are inserted before the repeated ID 5 fails, so the two
    // zero counts show that the earlier inserts were rolled back.
    EXPECT_FALSE(m_manager->UpdateDataToDataBase(&pack));
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_DEVICE_NODE"), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM T_DEVICE_CHLS_INFO"), 0);

    // Through the queue: the saver reads false and no manager gets the pack.
    struct Saver : CSyncObserver<void*> {
        std::vector<std::pair<void*, bool>> seen;
        void Update(void* context, CSyncObservable<void*>*) override
        {
            // The result is read inside the callback because the manager keeps just the last one:
            // after both writes, the failure of the first would be gone.
            seen.emplace_back(context, CDatabaseManager::Instance()->GetLastWriteResult());
        }
    } saver;
    m_manager->SaveResultObservable()->AddObserver(&saver);
    // The two integers serve only as distinct addresses, so each saved result can be matched to
    // the call that asked for it.
    int a = 0;
    int b = 0;
    m_manager->UpdateCfgData(&pack, &a);
    CConfigPack good;
    AddBlock(good, ITEM_AREA_INFO, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(1, "a")});
    m_manager->UpdateCfgData(&good, &b);
    // The checks below need both queued packs to be written and answered by the time Stop returns.
    m_manager->Stop();
    ASSERT_EQ(saver.seen.size(), 2u);
    EXPECT_EQ(saver.seen[0], std::make_pair(static_cast<void*>(&a), false));
    EXPECT_EQ(saver.seen[1], std::make_pair(static_cast<void*>(&b), true));
    ASSERT_EQ(recorder.packs.size(), 1u);
    EXPECT_EQ(ItemOrder(*recorder.packs[0]), std::vector<uint32_t>{ITEM_AREA_INFO});
    m_manager->SaveResultObservable()->DeleteObserver(&saver);
    m_manager->ChangePackObservable()->DeleteObserver(&recorder);
}

TEST_F(PackWriteTest, LyingHeadsAreRefused)
{
    const _ncfg_area_info areas[2] = {Area(1, "a"), Area(2, "b")};
    // The three head fields that can disagree with the bytes behind them. The real buffer is the
    // same in each round: two area records.
    struct Lie {
        uint16_t count;
        uint64_t recordSize;
        uint64_t dataLength;
    } lies[] = {
        {3, sizeof(_ncfg_area_info), 2 * sizeof(_ncfg_area_info)}, // count x size beyond the data
        {2, sizeof(_ncfg_area_info), 4 * sizeof(_ncfg_area_info)}, // data beyond the buffer
        {2, 36, 2 * sizeof(_ncfg_area_info)},                       // not the item's record size
    };
    for (const Lie& lie : lies) {
        CConfigPack pack;
        // A sound user block travels in the same pack, so an empty user table shows that one bad
        // head refuses the whole pack and not just its own block.
        AddBlock(pack, ITEM_USER_INFO, OPERATOR_ADD, std::vector<_user_info>{_user_info{}});
        // The head takes the first 36 bytes and the records start right behind it. The length
        // given to the pack is the true one, so only the head's claims are false.
        const int len = int(36 + sizeof areas);
        char* buffer = new char[len];
        _ncfg_item_head head{ITEM_AREA_INFO, lie.count, OPERATOR_ADD, lie.recordSize, lie.dataLength, 0};
        std::memcpy(buffer, &head, sizeof head);
        std::memcpy(buffer + 36, areas, sizeof areas);
        pack.AddBlockInfo(ITEM_AREA_INFO, {buffer, len});
        EXPECT_FALSE(m_manager->UpdateDataToDataBase(&pack));
        EXPECT_EQ(Scalar("SELECT count(*) FROM T_VIEW_AREA_INFO"), 0);
        EXPECT_EQ(Scalar("SELECT count(*) FROM T_USER_INFO"), 0);
    }
}

TEST_F(PackWriteTest, ImportReplacesEverythingInOneTransaction)
{
    Exec("INSERT INTO T_VIEW_AREA_INFO VALUES (0, 1, 'old'); INSERT INTO T_VERSION_INFO (IDENTIFICATION) "
         "VALUES ('id')");
    CConfigPack bad;
    // Channel ID 5 comes twice, so the import fails on its second insert. The area named "old"
    // must then still be there, although a successful import removes it.
    AddBlock(bad, ITEM_DEVICE_CH_INFO, OPERATOR_ADD,
             std::vector<_ncfg_device_ch_info>{Channel(5, 4, 0), Channel(5, 4, 1)});
    EXPECT_FALSE(m_manager->ReplaceAllItem(&bad));
    EXPECT_EQ(Text("SELECT Node_Name FROM T_VIEW_AREA_INFO"), "old");
    CConfigPack good;
    AddBlock(good, ITEM_AREA_INFO, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(2, "new")});
    EXPECT_TRUE(m_manager->ReplaceAllItem(&good));
    EXPECT_EQ(Text("SELECT group_concat(Node_Name) FROM T_VIEW_AREA_INFO"), "new");
    // The version row is outside what an import replaces: it survives even the import that swaps
    // the area table's content.
    EXPECT_EQ(Text("SELECT IDENTIFICATION FROM T_VERSION_INFO"), "id");
}
