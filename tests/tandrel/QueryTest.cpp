/*
 * Compares the read side of the node tree with literal IDs, sizes and bytes. A pack applied
 * through the normal update path builds one small tree, then lookups, single-node blocks, the
 * per-item builders and the whole-model export are run against it. The manager is shared by all of
 * these calls, and the base fixture starts it afresh for each test. Results land in a CConfigPack,
 * which helpers split back into blocks for comparison.
 */
#include <algorithm>
#include <cstring>

#include "TreeFixture.h"
#include "layer3_abstract/SysHelper.h"

namespace tandrel_test {
namespace {

typedef std::vector<unsigned int> Ids;

// Tests that need data call BuildTree themselves, so others can first check what an empty manager
// answers.
class TandrelQuery : public TreeTest
{
protected:
    // Device 5 (Gate) with channels 51, 52, 53 numbered 1, 2, 3 and sensor 61; areas 100 > 101.
    void BuildTree()
    {
        // Order matters inside the pack: device 5 comes before its channels, because a channel
        // applied first stays unlinked, and relations follow the nodes they name.
        PackBuilder b;
        b.Add(DEV, OPERATOR_ADD, Device(5, "Gate"))
            .Add(CH, OPERATOR_ADD,
                 std::vector<_ncfg_device_ch_info>{Channel(5, 1, 51), Channel(5, 2, 52), Channel(5, 3, 53)})
            .Add(SENSOR, OPERATOR_ADD, Sensor(5, 0, 61))
            .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(100), Area(101)})
            .Add(ATREE, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{Relation(101, 100), Relation(5, 101)})
            .Add(MSU, OPERATOR_ADD, std::vector<_ncfg_storage_info>{Storage(12), Storage(40)})
            .Add(MDU, OPERATOR_ADD, std::vector<_ncfg_transfer_info>{Transfer(70, 8), Transfer(71, 7)})
            .Add(TTREE, OPERATOR_ADD, Relation(5, 70))
            .Add(OTHER, OPERATOR_ADD, std::vector<_ncfg_other_server_info>{Other(81, 0xB), Other(80, 0xA), Other(82, 0xA)})
            .Add(IDMAP, OPERATOR_ADD, IdMap(5, 9))
            .Add(CHSTORE, OPERATOR_ADD, std::vector<_ncfg_channel_storage_info>{ChStorage(51, 40, 4), ChStorage(51, 12, 7)})
            .Add(STREAM, OPERATOR_ADD, Stream(52, "<ITEM RES=\"D1\" RATE=\"25\"/>"))
            .Add(RECSCH, OPERATOR_ADD, Schedule(51, 3))
            .Add(MOTSCH, OPERATOR_ADD, Schedule(52, 4))
            .Add(SENSCH, OPERATOR_ADD, Schedule(61, 5))
            .Add(PGROUP, OPERATOR_ADD, Group(40, 1, 1, 1))
            .Add(PSTATE, OPERATOR_ADD, State(40, 9));
        Apply(b);
        // Drops the notices of the build, so a test can count from zero the ones its own calls
        // cause.
        observer.Clear();
        // A zero last error afterwards then proves that the query itself set none.
        CSysHelper::SetLastError(0);
    }
};

// Both misses return 0 and only the last error tells them apart: a missing number on a known
// device leaves it at 0, an unknown device sets 0x2000000B. The known device has to be asked
// first, while the error is still 0.
TEST_F(TandrelQuery, ChannelByNumber)
{
    BuildTree();
    EXPECT_EQ(TANDREL_GetChannelID(5, 2), 52u);
    EXPECT_EQ(TANDREL_GetChannelID(5, 9), 0u);
    EXPECT_EQ(CSysHelper::GetLastError(), 0u);
    EXPECT_EQ(TANDREL_GetChannelID(99, 1), 0u);
    EXPECT_EQ(CSysHelper::GetLastError(), 0x2000000Bu);
}

// Channel 51 is stored on 40 with group 4 and on 12 with group 7, and 40 is added first. The
// answer is still 12, and the group comes from that same relation, so 7. Channel 52 has no
// relation and 5 is no channel: both give 0.
TEST_F(TandrelQuery, StorageOfAChannelIsTheLowestServer)
{
    BuildTree();
    EXPECT_EQ(TANDREL_GetChannelStorageServer(51), 12u);
    EXPECT_EQ(TANDREL_GetChannelPartitionGroup(51), 7u);
    EXPECT_EQ(TANDREL_GetChannelStorageServer(52), 0u);
    EXPECT_EQ(TANDREL_GetChannelPartitionGroup(5), 0u);
}

TEST_F(TandrelQuery, SpecialServerIds)
{
    EXPECT_EQ(TANDREL_GetEMapNodeID(), 0u);
    EXPECT_EQ(TANDREL_GetTolvaneNodeID(), 0u);
    BuildTree();
    // Two servers carry type 0xA, 80 and 82, and 80 is the one reported.
    EXPECT_EQ(TANDREL_GetEMapNodeID(), 80u);
    EXPECT_EQ(TANDREL_GetADUNodeID(), 81u);
    EXPECT_EQ(TANDREL_GetRSUNodeID(), 71u);
    EXPECT_EQ(TANDREL_GetTolvaneNodeID(), 70u);
}

TEST_F(TandrelQuery, NodeCfgIdsAreExactlyTheHandledItems)
{
    // The gaps count as much as the entries: 519, 520 and 523 lie between handled IDs and must be
    // refused.
    const unsigned int handled[] = {513, 514, 515, 516, 517, 518, 521, 522, 524, 525, 526, 527, 769, 770, 771, 1537, 1538};
    std::set<unsigned int> set(std::begin(handled), std::end(handled));
    for (unsigned int id = 0; id < 2000; ++id)
        EXPECT_EQ(TANDREL_IsNodeCfgID(id), set.count(id) == 1) << id;
    EXPECT_FALSE(TANDREL_IsNodeCfgID(0x20008));
}

TEST_F(TandrelQuery, ConfigPackByIdStopsAtAnUnknownItem)
{
    BuildTree();
    CConfigPack pack;
    // The IDs are worked through in order. 513 is written, 999 ends the call with false, and 514
    // is not reached, so a failed call can leave a partly filled pack.
    unsigned int ids[] = {513, 999, 514};
    EXPECT_FALSE(TANDREL_GetConfigPackByID(ids, 3, pack));
    EXPECT_EQ(ItemsOf(pack), (Ids{513}));
    CConfigPack none;
    // A count of 0 is a success that adds nothing, whatever the array holds.
    EXPECT_TRUE(TANDREL_GetConfigPackByID(ids, 0, none));
    EXPECT_TRUE(ItemsOf(none).empty());
    unsigned int all[] = {513, 514, 515, 516, 517, 518, 521, 522, 524, 525, 526, 527, 769, 770, 771, 1537, 1538};
    CConfigPack full;
    // BuildTree supplies at least one record for each of the 17 items, which is why each gives a
    // block here; an item without records would be absent.
    EXPECT_TRUE(TANDREL_GetConfigPackByID(all, 17, full));
    EXPECT_EQ(ItemsOf(full), (Ids{513, 514, 515, 516, 517, 518, 521, 522, 524, 525, 526, 527, 769, 770, 771, 1537, 1538}));
}

TEST_F(TandrelQuery, SingleNodeBlocks)
{
    BuildTree();
    CConfigPack pack;
    // The operator is only stamped into the block head. Asking with OPERATOR_DELETE deletes
    // nothing.
    EXPECT_TRUE(TANDREL_GetNodeInfo(pack, 52, OPERATOR_DELETE));
    std::vector<BlockView> blocks = Blocks(pack);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].item, 514u);
    EXPECT_EQ(blocks[0].op, OPERATOR_DELETE);
    EXPECT_EQ(blocks[0].size, 96u);
    const _ncfg_device_ch_info expected = Channel(5, 2, 52);
    EXPECT_EQ(blocks[0].data, std::string(reinterpret_cast<const char*>(&expected), 96));
    EXPECT_FALSE(TANDREL_GetNodeInfo(pack, 999, OPERATOR_ADD));
    EXPECT_EQ(CSysHelper::GetLastError(), 0x2000000Bu);
    // The failed call for 999 leaves the earlier block in the pack and adds none.
    EXPECT_EQ(Blocks(pack).size(), 1u);
}

TEST_F(TandrelQuery, NodeCfgInfoOfRelations)
{
    BuildTree();
    // An empty record means that no block is expected, with either result: channel 52 has no
    // storage, which is a success, while item 524 and node 999 are refused.
    struct {
        unsigned short item;
        unsigned int id;
        bool result;
        std::vector<uint64_t> record;
    } cases[] = {
        {521, 5, true, {5, 70}},
        {521, 51, true, {51, 70}},
        {525, 5, true, {5, 101}},
        {525, 51, true, {51, 5}},
        {522, 51, true, {51, 12, 7}},
        {522, 52, true, {}},
        {524, 100, false, {}},
        {521, 999, false, {}},
    };
    for (const auto& c : cases) {
        CConfigPack pack;
        EXPECT_EQ(TANDREL_GetNodeCfgInfo(c.item, pack, c.id), c.result) << c.item << " " << c.id;
        std::vector<BlockView> blocks = Blocks(pack);
        ASSERT_EQ(blocks.size(), c.record.empty() ? 0u : 1u) << c.item << " " << c.id;
        if (blocks.empty())
            continue;
        EXPECT_EQ(blocks[0].item, c.item);
        // The record is compared as 8-byte fields: {51, 12, 7} makes 24 bytes.
        EXPECT_EQ(blocks[0].data, std::string(reinterpret_cast<const char*>(c.record.data()), c.record.size() * 8));
    }
}

TEST_F(TandrelQuery, SetServiceIPPort)
{
    BuildTree();
    const char* list1[] = {"1.2.3.4"};
    const char* list2[] = {"5.6.7.8"};
    // A copy taken before the call, since the node's own buffer is what the call might change.
    const std::string before(Manager()->FindNodeInMap(5)->GetNodeInfo(), 276);
    CConfigPack pack;
    // For a device the call succeeds, sends a notice and fills the pack, yet the 276-byte record
    // stays as it was.
    EXPECT_TRUE(TANDREL_SetServiceIPPort(5, list1, list2, 1, 99, &pack));
    EXPECT_EQ(std::string(Manager()->FindNodeInMap(5)->GetNodeInfo(), 276), before);
    ASSERT_EQ(observer.notices.size(), 1u);
    EXPECT_EQ(observer.notices[0].slot, "ModifyItem");
    EXPECT_EQ(ItemsOf(pack), (Ids{513}));

    // A null pack is accepted. The storage server does take the new port.
    EXPECT_TRUE(TANDREL_SetServiceIPPort(40, list1, list2, 1, 99, nullptr));
    unsigned short port = 0;
    Manager()->FindNodeInMap(40)->GetPort(port);
    EXPECT_EQ(port, 99);
    // The port fills the last two bytes of the 1764-byte record, at 1762. They are still zero in
    // the first record of the notice, which shows the state before the change.
    EXPECT_EQ(observer.notices[1].records[0].substr(1762, 2), std::string(2, '\0')); // the copy: before
    EXPECT_EQ(observer.notices[1].blocks[0].op, OPERATOR_MODIFY);

    logs.clear();
    EXPECT_FALSE(TANDREL_SetServiceIPPort(999, list1, list2, 1, 99, &pack));
    EXPECT_EQ(CSysHelper::GetLastError(), 0x2000000Bu);
    EXPECT_EQ(logs, (std::vector<std::string>{"设置节点IP和端口,未能找到节点!"}));
    // Still the two notices from above: the failed call told observers nothing.
    EXPECT_EQ(observer.notices.size(), 2u);
}

TEST_F(TandrelQuery, BuildersPutRecordsInTheirBlockShapes)
{
    BuildTree();
    struct {
        // Pointers to members let one loop run all the builders, which share a signature and
        // return the number of records written.
        unsigned int (CDeviceManager::*builder)(CConfigPack&);
        unsigned int item;
        unsigned int records;
        std::vector<unsigned int> counts; // records per block
        unsigned int size;
    } cases[] = {
        {&CDeviceManager::GetAllDeviceInfo, 513, 1, {1}, 276},
        {&CDeviceManager::GetAllChannelInfo, 514, 3, {3}, 96},
        {&CDeviceManager::GetAllSensorInfo, 526, 1, {1}, 92},
        {&CDeviceManager::GetAllStorageInfo, 515, 2, {2}, 1764},
        {&CDeviceManager::GetAllTransferInfo, 516, 2, {2}, 1816},
        {&CDeviceManager::GetAllOtherServerInfo, 517, 3, {3}, 1760},
        {&CDeviceManager::GetAllAreaInfo, 524, 2, {2}, 72},
        {&CDeviceManager::GetAllIDMapInfo, 518, 1, {1}, 24},
        {&CDeviceManager::GetAllTransferTreeInfo, 521, 1, {1}, 16},
        {&CDeviceManager::GetAllAreaTreeInfo, 525, 2, {2}, 16},
        {&CDeviceManager::GetAllChannelStorageInfo, 522, 2, {2}, 24},
        {&CDeviceManager::GetAllChannelStreamInfo, 527, 3, {3}, 260},
        {&CDeviceManager::GetAllPartitionInfo, 769, 1, {1}, 36},
        {&CDeviceManager::GetAllPartitionGroupInfo, 770, 1, {1}, 36},
        {&CDeviceManager::GetAllRecScheduleInfo, 771, 1, {1}, 8},
        {&CDeviceManager::GetAllMotionScheduleInfo, 1537, 1, {1}, 8},
        {&CDeviceManager::GetAllSensorScheduleInfo, 1538, 1, {1}, 8},
    };
    for (const auto& c : cases) {
        CConfigPack pack;
        EXPECT_EQ((Manager()->*c.builder)(pack), c.records) << c.item;
        std::vector<BlockView> blocks = Blocks(pack);
        ASSERT_EQ(blocks.size(), c.counts.size()) << c.item;
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].item, c.item);
            EXPECT_EQ(blocks[i].op, OPERATOR_ADD);
            EXPECT_EQ(blocks[i].count, c.counts[i]) << c.item;
            EXPECT_EQ(blocks[i].size, c.size) << c.item;
        }
    }
    // Stream records: channel ID, zeros, the text cut to 251 bytes.
    CConfigPack streams;
    Manager()->GetAllChannelStreamInfo(streams);
    const std::string data = Blocks(streams)[0].data;
    _ncfg_ch_stream_info second;
    // Records are packed back to back, so the second starts at byte 260. Copying it out avoids
    // reading a struct through a char buffer of unknown alignment.
    std::memcpy(&second, data.data() + 260, sizeof(second));
    EXPECT_EQ(second.nodeID, 52u);
    EXPECT_STREQ(second.streamInfo, "<ITEM RES=\"D1\" RATE=\"25\"/>");
    _ncfg_ch_stream_info first;
    std::memcpy(&first, data.data(), sizeof(first));
    EXPECT_EQ(first.nodeID, 51u);
    // Compares the whole 252-byte field, because a string compare would stop at the first zero and
    // miss stray bytes behind it.
    EXPECT_EQ(std::string(first.streamInfo, sizeof(first.streamInfo)), std::string(252, '\0'));
}

TEST_F(TandrelQuery, EmptyContainersAddNoBlock)
{
    CConfigPack pack;
    EXPECT_EQ(Manager()->GetAllChannelStreamInfo(pack), 0u);
    EXPECT_EQ(Manager()->GetAllRecScheduleInfo(pack), 0u);
    EXPECT_EQ(Manager()->GetAllPartitionInfo(pack), 0u);
    // An empty model exports successfully, with not even a block head written.
    EXPECT_TRUE(TANDREL_GetAllNodeInfo(pack));
    EXPECT_EQ(pack.GetBlockBufLen(), 0u);
}

TEST_F(TandrelQuery, WholeModelExportOrder)
{
    PackBuilder b;
    b.Add(DEV, OPERATOR_ADD, Device(5))
        .Add(CH, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(5, 1, 51), Channel(5, 2, 52)})
        .Add(SENSOR, OPERATOR_ADD, Sensor(5, 0, 61))
        .Add(RECSCH, OPERATOR_ADD, Schedule(51, 3))
        .Add(SENSCH, OPERATOR_ADD, Schedule(61, 5));
    Apply(b);
    CConfigPack pack;
    EXPECT_TRUE(TANDREL_GetAllNodeInfo(pack));
    // Channels and sensors come out before their device, the reverse of the order in which they
    // were added.
    EXPECT_EQ(ItemsOf(pack), (Ids{514, 526, 513, 527, 1538, 771}));
    std::vector<BlockView> blocks = Blocks(pack);
    // The length is given because the text holds zero bytes. 0x3d is sensor 61 with schedule 5,
    // and 0x33 below is channel 51 with schedule 3, low byte first.
    EXPECT_EQ(blocks[4].data, std::string("\x3d\0\0\0\x05\0\0\0", 8));
    EXPECT_EQ(blocks[5].data, std::string("\x33\0\0\0\x03\0\0\0", 8));
}

TEST_F(TandrelQuery, WholeModelOfTheFullTree)
{
    BuildTree();
    CConfigPack pack;
    EXPECT_TRUE(TANDREL_GetAllNodeInfo(pack));
    EXPECT_EQ(ItemsOf(pack), (Ids{514, 526, 513, 527, 516, 521, 517, 518, 770, 769, 1538, 771, 1537, 515, 522, 524, 525}));
    // Blocks of 513 and 514 already in the pack are read too.
    CConfigPack again;
    again.AddListItemInfo(std::vector<_ncfg_device_ch_info>{Channel(5, 2, 52)}, 514ul, OPERATOR_ADD, 0u);
    EXPECT_TRUE(TANDREL_GetAllNodeInfo(again));
    Ids items = ItemsOf(again);
    // Channel 52 has the motion schedule and now stands in two 514 blocks, the one put in
    // beforehand and the exported one, so its schedule is written twice. Export into an empty pack
    // to avoid such repeats.
    EXPECT_EQ(std::count(items.begin(), items.end(), 1537u), 2);
}

} // namespace
} // namespace tandrel_test
