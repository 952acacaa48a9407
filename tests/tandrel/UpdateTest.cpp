/*
 * Checks how update packs change the node tree and what observers are told about it. Tests build a
 * pack block by block, apply it, then compare the recorded notices with the state read back from
 * nodes, iterators and the Get builders. Blocks and their records take effect in pack order, so
 * later ones see what earlier ones did. The observer and the log list are shared by all steps of a
 * test, which is why they are cleared before a new step is measured.
 */
#include <cstring>

#include "TreeFixture.h"

namespace tandrel_test {
namespace {

typedef std::vector<std::string> Strings;
typedef std::vector<unsigned int> Ids;

// Takes an explicit length, so zero bytes inside a record don't cut it short and the unused tail
// of a name field is compared as well.
std::string Bytes(const void* p, size_t n)
{
    return std::string(static_cast<const char*>(p), n);
}

class TandrelUpdate : public TreeTest
{
protected:
    // One device 5 with channels 11 (number 1) and 12 (number 2) and sensor 21.
    void BuildDevice()
    {
        // The device goes first so that both channels and the sensor find it and are linked.
        // Channel 12 is left without a name of its own choosing.
        PackBuilder b;
        b.Add(DEV, OPERATOR_ADD, Device(5, "Gate"));
        b.Add(CH, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(5, 1, 11, "Front"), Channel(5, 2, 12)});
        b.Add(SENSOR, OPERATOR_ADD, Sensor(5, 1, 21));
        Apply(b);
        observer.Clear();
    }
    // Gives null for an unknown ID. The manager owns the node, so look it up again after an update
    // that may have deleted it.
    CLocalNode* Node(unsigned int id) { return Manager()->FindNodeInMap(id); }
};

TEST_F(TandrelUpdate, ItemsOfOtherLibrariesChangeNothingAndSendNoCompletion)
{
    PackBuilder b;
    _schedule_time_section section{};
    _schedule_name name{};
    _user_info user{};
    // A pack holding nothing but these items doesn't even count as an update: no completion is
    // sent, unlike a pack with a known item whose records change nothing.
    b.Add(519, OPERATOR_ADD, section).Add(520, OPERATOR_ADD, name).Add(1281, OPERATOR_ADD, user);
    Apply(b);
    EXPECT_TRUE(observer.notices.empty());
    EXPECT_EQ(observer.completed, 0);
    CAllNodeIterator all;
    EXPECT_FALSE(all.HasNext());
}

TEST_F(TandrelUpdate, IdMapChangesWithoutNodeNotices)
{
    PackBuilder add;
    // The second argument is the key. IdMap(9, 7) repeats key 7 and is dropped, which leaves two
    // records, and the output is sorted by key, not by arrival.
    add.Add(IDMAP, OPERATOR_ADD, std::vector<_ncfg_id_map_info>{IdMap(1, 7), IdMap(2, 3), IdMap(9, 7)});
    Apply(add);
    EXPECT_TRUE(observer.notices.empty());
    EXPECT_EQ(observer.completed, 1);
    CConfigPack out;
    EXPECT_EQ(Manager()->GetAllIDMapInfo(out), 2u); // key 7 keeps its first record
    std::vector<BlockView> blocks = Blocks(out);
    ASSERT_EQ(blocks.size(), 1u);
    _ncfg_id_map_info first;
    std::memcpy(&first, blocks[0].data.data(), sizeof(first));
    EXPECT_EQ(first.nodeID, 2u); // ascending key: 3 before 7

    PackBuilder change;
    // The modify for key 3 has no effect, so node 2 is still there afterwards. The delete matches
    // by key alone: it names node 0, while the stored record for key 7 has node 1.
    change.Add(IDMAP, OPERATOR_MODIFY, IdMap(5, 3)).Add(IDMAP, OPERATOR_DELETE, IdMap(0, 7));
    Apply(change);
    CConfigPack after;
    EXPECT_EQ(Manager()->GetAllIDMapInfo(after), 1u);
    std::memcpy(&first, Blocks(after)[0].data.data(), sizeof(first));
    EXPECT_EQ(first.nodeID, 2u);
}

TEST_F(TandrelUpdate, ChannelBeforeItsDeviceStaysUnlinked)
{
    // The same two records are applied in both orders. With the channel first, the later device
    // doesn't pick it up: its device ID stays 0 and the device lists no channel.
    struct {
        bool deviceFirst;
        unsigned int devID;
        Ids listed;
    } cases[] = {{false, 0, {}}, {true, 5, {11}}};
    for (const auto& c : cases) {
        PackBuilder b;
        if (c.deviceFirst)
            b.Add(DEV, OPERATOR_ADD, Device(5));
        b.Add(CH, OPERATOR_ADD, Channel(5, 1, 11));
        if (!c.deviceFirst)
            b.Add(DEV, OPERATOR_ADD, Device(5));
        Apply(b);
        EXPECT_EQ(Node(11)->GetDevID(), c.devID);
        CDevCHIterator channels(5);
        EXPECT_EQ(IdsOf(channels), c.listed);
        // Both adds are announced in either order, so the notices alone don't show whether the
        // channel was linked.
        EXPECT_EQ(observer.Slots(), (Strings{"AddItem", "AddItem"}));
        // Nodes 5 and 11 must be gone before the next round, or its adds would be duplicates and
        // be ignored.
        TANDREL_ClearNodeInfo();
        observer.Clear();
    }
}

TEST_F(TandrelUpdate, NodeNoticesCarryOneBlockOfTheirItem)
{
    PackBuilder b;
    b.Add(DEV, OPERATOR_ADD, Device(5))
        .Add(AREA, OPERATOR_ADD, Area(100))
        .Add(MSU, OPERATOR_ADD, Storage(30))
        .Add(MDU, OPERATOR_ADD, Transfer(40, 0x1201))
        .Add(OTHER, OPERATOR_ADD, Other(50, 0xD))
        .Add(SENSOR, OPERATOR_ADD, Sensor(5, 1, 21));
    Apply(b);
    const unsigned int items[] = {DEV, AREA, MSU, MDU, OTHER, SENSOR};
    // Record sizes in the order of the items above; the two arrays are read with the same index.
    const unsigned int sizes[] = {276, 72, 1764, 1816, 1760, 92};
    ASSERT_EQ(observer.notices.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const Notice& n = observer.notices[i];
        EXPECT_EQ(n.slot, "AddItem");
        ASSERT_EQ(n.blocks.size(), 1u);
        EXPECT_EQ(n.blocks[0].item, items[i]);
        EXPECT_EQ(n.blocks[0].op, OPERATOR_ADD);
        EXPECT_EQ(n.blocks[0].count, 1u);
        EXPECT_EQ(n.blocks[0].size, sizes[i]);
        // For an add, the block carries the same bytes as the record of the node handed over.
        EXPECT_EQ(n.blocks[0].data, n.records[0]);
    }
    // One completion for the whole pack, not one per block.
    EXPECT_EQ(observer.completed, 1);
}

TEST_F(TandrelUpdate, ChannelModifyHandsTheOldCopyAndTheNewRecord)
{
    BuildDevice();
    const _ncfg_device_ch_info old = Channel(5, 1, 11, "Front");
    // Names device 9 on purpose. The notice passes this record on unchanged, while the node keeps
    // its link to 5, so an observer can't take the device from the block of a modify.
    const _ncfg_device_ch_info renamed = Channel(9, 1, 11, "Back");
    PackBuilder b;
    b.Add(CH, OPERATOR_MODIFY, renamed);
    Apply(b);
    ASSERT_EQ(observer.notices.size(), 1u);
    const Notice& n = observer.notices[0];
    EXPECT_EQ(n.slot, "ModifyItem");
    EXPECT_EQ(n.ids, (Ids{11, 11}));
    EXPECT_EQ(n.records[0], Bytes(&old, sizeof(old)));
    EXPECT_EQ(n.records[1], Bytes(&renamed, sizeof(renamed)));
    ASSERT_EQ(n.blocks.size(), 1u);
    EXPECT_EQ(n.blocks[0].item, CH);
    EXPECT_EQ(n.blocks[0].op, OPERATOR_MODIFY);
    EXPECT_EQ(n.blocks[0].data, Bytes(&renamed, sizeof(renamed)));
    // A modify never moves a channel to another device.
    EXPECT_EQ(Node(11)->GetDevID(), 5u);
    // The shown name joins the device name and the channel name, so the rename appears as the
    // second half only.
    EXPECT_EQ(NameOf(Node(11)), "Gate_Back");
}

// Samples the tree at the moment a delete is announced, then hands the notice to the base class so
// that it is recorded as usual.
class DeleteWatcher : public RecordingObserver
{
public:
    // Starts at 0, so a delete notice that never came would fail the check for 5.
    unsigned int devIDDuring = 0;
    Ids listedDuring;

protected:
    void Record(const char* slot, std::vector<const CLocalNode*> nodes, CConfigPack& pack) override
    {
        if (std::string(slot) == "DeleteItem") {
            devIDDuring = nodes[0]->GetDevID();
            // The query runs in the middle of an update, so the update must let an observer call
            // back into the manager from its own thread.
            CDevCHIterator channels(5); // querying from inside a notice
            listedDuring = IdsOf(channels);
        }
        RecordingObserver::Record(slot, nodes, pack);
    }
};

TEST_F(TandrelUpdate, ChannelDeleteIsAnnouncedWhileStillLinked)
{
    BuildDevice();
    DeleteWatcher watcher;
    TANDREL_AddNodeUpdateObserver(&watcher);
    PackBuilder b;
    // Channel 99 doesn't exist. Its record is passed over, which leaves a single notice.
    b.Add(CH, OPERATOR_DELETE, std::vector<_ncfg_device_ch_info>{Channel(5, 1, 11), Channel(5, 1, 99)});
    Apply(b);
    // The manager was given the address of a local object, so it is removed before the function
    // ends.
    TANDREL_DelNodeUpdateObserver(&watcher);
    EXPECT_EQ(watcher.Slots(), (Strings{"DeleteItem"}));
    EXPECT_EQ(watcher.devIDDuring, 5u);
    // The list still holds channel 11 during the notice and has lost it after the update:
    // observers are told first, then the node is unlinked and released.
    EXPECT_EQ(watcher.listedDuring, (Ids{11, 12}));
    EXPECT_EQ(watcher.notices[0].blocks[0].op, OPERATOR_DELETE);
    CDevCHIterator channels(5);
    EXPECT_EQ(IdsOf(channels), (Ids{12}));
    EXPECT_EQ(Node(11), nullptr);
}

TEST_F(TandrelUpdate, SensorAndDeviceDeletes)
{
    BuildDevice();
    PackBuilder b;
    b.Add(SENSOR, OPERATOR_DELETE, Sensor(5, 1, 21)).Add(DEV, OPERATOR_DELETE, Device(5));
    Apply(b);
    EXPECT_EQ(observer.Slots(), (Strings{"DeleteItem", "DeleteItem"}));
    EXPECT_EQ(observer.notices[1].blocks[0].item, DEV);
    // The channels of a deleted device stay until their own delete records.
    EXPECT_NE(Node(11), nullptr);
    // The channel outlives its device but no longer points to it.
    EXPECT_EQ(Node(11)->GetDevID(), 0u);
}

TEST_F(TandrelUpdate, OtherOperatorsAreIgnoredButTheBlockCountsAsTouched)
{
    BuildDevice();
    // None of these values is add, modify or delete. The cast is needed to put them into a block
    // head at all.
    for (unsigned short op : {0, 1, 5, 0xFFFF}) {
        PackBuilder b;
        b.Add(CH, static_cast<OPERATOR_TYPE>(op), Channel(5, 1, 11, "X"))
            .Add(ATREE, static_cast<OPERATOR_TYPE>(op), Relation(11, 100))
            .Add(RECSCH, static_cast<OPERATOR_TYPE>(op), Schedule(11, 3));
        Apply(b);
        EXPECT_TRUE(observer.notices.empty()) << op;
        // The item is a known one, so completion is sent although no record was applied.
        EXPECT_EQ(observer.completed, 1) << op;
        observer.Clear();
    }
    EXPECT_EQ(NameOf(Node(11)), "Gate_Front");
}

TEST_F(TandrelUpdate, ADuplicateAddKeepsTheOldNodeSilently)
{
    BuildDevice();
    CLocalNode* before = Node(11);
    PackBuilder b;
    b.Add(CH, OPERATOR_ADD, Channel(5, 1, 11, "Other"));
    Apply(b);
    // Same pointer as before: the old node is neither replaced nor updated, so a pointer to it
    // stays good.
    EXPECT_EQ(Node(11), before);
    EXPECT_EQ(NameOf(before), "Gate_Front");
    EXPECT_TRUE(observer.notices.empty());
    // The one log line is the only sign of the duplicate, as no notice is sent.
    EXPECT_EQ(logs.size(), 1u);
    CDevCHIterator channels(5);
    EXPECT_EQ(IdsOf(channels), (Ids{11, 12}));
}

TEST_F(TandrelUpdate, BlocksThatLieAboutTheirSizeAreSkipped)
{
    BuildDevice();
    const _ncfg_device_ch_info record = Channel(5, 1, 11, "Changed");
    const std::string data = Bytes(&record, sizeof(record));
    // Builds a head whose fields can contradict the data behind it, which a typed Add would not
    // allow. The operator is modify, so a block accepted by mistake would show up in the name of
    // channel 11.
    auto head = [](unsigned int item, unsigned short count, uint64_t size, uint64_t length) {
        _ncfg_item_head h{};
        h.itemID = item;
        h.recordCount = count;
        h.operatorType = OPERATOR_MODIFY;
        h.recordSize = size;
        h.dataLength = length;
        return h;
    };
    struct {
        const char* what;
        _ncfg_item_head head;
        int blockLength;
    } cases[] = {
        {"truncated head", head(CH, 1, 96, 96), 20},
        {"wrong record size", head(CH, 1, 80, 96), 36 + 96},
        {"count past the data", head(CH, 2, 96, 96), 36 + 96},
        {"data past the block", head(CH, 1, 96, 96), 36 + 50},
    };
    for (const auto& c : cases) {
        logs.clear();
        PackBuilder b;
        // The valid block behind the bad one shows that only the bad block is skipped and reading
        // goes on at the next.
        b.Raw(c.head, data, c.blockLength).Add(RECSCH, OPERATOR_ADD, Schedule(12, 4));
        Apply(b);
        // Channel 12 already has this schedule from the second round on, and adding it again is
        // still announced as an add.
        EXPECT_EQ(observer.Slots(), (Strings{"AddChannelRecordSchedule"})) << c.what;
        EXPECT_EQ(observer.completed, 1) << c.what;
        EXPECT_EQ(logs.size(), 1u) << c.what;
        EXPECT_EQ(NameOf(Node(11)), "Gate_Front") << c.what;
        observer.Clear();
    }
}

TEST_F(TandrelUpdate, AnItemIdWithHighBitsIsReportedAndTouched)
{
    BuildDevice();
    _ncfg_item_head h{};
    // The item ID has 64 bits. Cut to 32 bits, 4294967810 would become 514 and delete channel 11,
    // so the upper half has to be checked before the ID is narrowed.
    h.itemID = (uint64_t(1) << 32) | CH;
    h.recordCount = 1;
    h.operatorType = OPERATOR_DELETE;
    h.recordSize = 96;
    h.dataLength = 96;
    const _ncfg_device_ch_info record = Channel(5, 1, 11);
    PackBuilder b;
    b.Raw(h, Bytes(&record, sizeof(record)), 36 + 96);
    Apply(b);
    EXPECT_EQ(logs, (Strings{"数据信息itemID错误!"}));
    // Completion follows although the block was refused, whereas a null pack, tested next, sends
    // none.
    EXPECT_EQ(observer.completed, 1);
    EXPECT_NE(Node(11), nullptr);
}

TEST_F(TandrelUpdate, NullPackIsReported)
{
    TANDREL_UpdateNodeInfo(nullptr);
    EXPECT_EQ(logs, (Strings{"数据包为NULL,Update失败!"}));
    EXPECT_EQ(observer.completed, 0);
}

TEST_F(TandrelUpdate, TransferTreeRelations)
{
    BuildDevice();
    PackBuilder servers;
    servers.Add(MDU, OPERATOR_ADD, Transfer(40));
    Apply(servers);
    observer.Clear();

    PackBuilder add;
    add.Add(TTREE, OPERATOR_ADD,
            std::vector<_ncfg_disptch_device_info>{Relation(5, 40), Relation(77, 40), Relation(5, 41)});
    Apply(add);
    // The unknown device is kept as a relation and nothing else; the unknown server gives null.
    EXPECT_EQ(observer.Slots(), (Strings{"AddTransferTree", "AddTransferTree"}));
    EXPECT_EQ(observer.notices[0].ids, (Ids{40, 5}));
    EXPECT_EQ(observer.notices[1].ids, (Ids{0, 5}));
    EXPECT_EQ(observer.notices[0].blocks[0].item, TTREE);
    EXPECT_EQ(observer.notices[0].blocks[0].size, 16u);
    EXPECT_EQ(Node(5)->GetMDUID(), 40u); // the record with the unknown server links nothing
    CConfigPack relations;
    // All three relations are kept, even those that could link nothing, so this count says nothing
    // about links between nodes.
    EXPECT_EQ(Manager()->GetAllTransferTreeInfo(relations), 3u);
    observer.Clear();

    PackBuilder modify;
    // A modify of a transfer relation is ignored; to move a device, delete the relation and add
    // another.
    modify.Add(TTREE, OPERATOR_MODIFY, Relation(5, 40));
    Apply(modify);
    EXPECT_TRUE(observer.notices.empty());

    PackBuilder del;
    // Relation(77, 0) matches no stored pair. It is still announced, with both nodes null, but
    // removes nothing: the count falls from 3 to 2 for Relation(5, 40) alone.
    del.Add(TTREE, OPERATOR_DELETE, std::vector<_ncfg_disptch_device_info>{Relation(5, 40), Relation(77, 0)});
    Apply(del);
    EXPECT_EQ(observer.Slots(), (Strings{"DeleteTransferTree", "DeleteTransferTree"}));
    EXPECT_EQ(observer.notices[0].ids, (Ids{40, 5}));
    EXPECT_EQ(observer.notices[1].ids, (Ids{0, 0}));
    CMDUDevIterator served(40);
    EXPECT_FALSE(served.HasNext());
    EXPECT_EQ(Node(5)->GetMDUID(), 0u);
    CConfigPack left;
    EXPECT_EQ(Manager()->GetAllTransferTreeInfo(left), 2u);
}

TEST_F(TandrelUpdate, TransferServerServesItsDevices)
{
    BuildDevice();
    PackBuilder b;
    b.Add(MDU, OPERATOR_ADD, Transfer(40)).Add(TTREE, OPERATOR_ADD, Relation(5, 40));
    Apply(b);
    EXPECT_EQ(Node(5)->GetMDUID(), 40u);
    // The channel has no relation of its own and answers with the server of its device.
    EXPECT_EQ(Node(11)->GetMDUID(), 40u);
    {
        // The block ends the iterator's life before the delete below changes the tree. It walks
        // the server first, then the device, then its channels, and leaves out sensor 21.
        CMDUDevChIterator tree(40);
        EXPECT_EQ(IdsOf(tree), (Ids{40, 5, 11, 12}));
    }
    // Deleting the server clears the back pointer of its devices.
    PackBuilder del;
    del.Add(MDU, OPERATOR_DELETE, Transfer(40));
    Apply(del);
    EXPECT_EQ(Node(5)->GetMDUID(), 0u);
}

TEST_F(TandrelUpdate, ChannelStorageRelations)
{
    BuildDevice();
    PackBuilder servers;
    servers.Add(MSU, OPERATOR_ADD, Storage(30));
    Apply(servers);
    observer.Clear();

    PackBuilder add;
    // Arguments are channel, server and group. Channel 99 is unknown yet announced with 0 in its
    // place, unlike an unknown device in the transfer tree, which is passed over in silence.
    add.Add(CHSTORE, OPERATOR_ADD, std::vector<_ncfg_channel_storage_info>{ChStorage(11, 30, 2), ChStorage(99, 30, 2)});
    Apply(add);
    EXPECT_EQ(observer.Slots(), (Strings{"StorageAddChannel", "StorageAddChannel"}));
    EXPECT_EQ(observer.notices[1].ids, (Ids{30, 0}));
    EXPECT_EQ(observer.notices[0].blocks[0].size, 24u);
    EXPECT_EQ(Node(30)->GetPartitionGroupID(11), 2u);
    CMSUCHIterator stored(30);
    EXPECT_EQ(IdsOf(stored), (Ids{11}));
    observer.Clear();

    PackBuilder del;
    // Group 7 differs from the stored 2, and the relation goes all the same: channel and server
    // decide the match.
    del.Add(CHSTORE, OPERATOR_DELETE, ChStorage(11, 30, 7));
    Apply(del);
    EXPECT_EQ(observer.Slots(), (Strings{"StorageRemoveChannel"}));
    EXPECT_EQ(TANDREL_GetChannelStorageServer(11), 0u);
    CMSUCHIterator none(30);
    EXPECT_FALSE(none.HasNext());
    CConfigPack left;
    // What remains is the relation of the unknown channel 99.
    EXPECT_EQ(Manager()->GetAllChannelStorageInfo(left), 1u);
}

TEST_F(TandrelUpdate, ADeletedChannelLeavesItsStorageServers)
{
    BuildDevice();
    PackBuilder b;
    b.Add(MSU, OPERATOR_ADD, std::vector<_ncfg_storage_info>{Storage(30), Storage(31)})
        .Add(CHSTORE, OPERATOR_ADD, std::vector<_ncfg_channel_storage_info>{ChStorage(11, 30, 1), ChStorage(11, 31, 1)});
    Apply(b);
    PackBuilder del;
    del.Add(CH, OPERATOR_DELETE, Channel(5, 1, 11));
    Apply(del);
    // The link shows in three places, the channel list, the group lookup and the iterator, and the
    // delete has to clear all three on both servers.
    for (unsigned int storage : {30u, 31u}) {
        LocalNodeList list;
        EXPECT_EQ(Node(storage)->GetAllChannelForStorage(list), 0u);
        EXPECT_EQ(Node(storage)->GetPartitionGroupID(11), 0u);
        CMSUCHIterator stored(storage);
        EXPECT_FALSE(stored.HasNext());
    }
    // The relation records stay, as the database holds them.
    CConfigPack relations;
    EXPECT_EQ(Manager()->GetAllChannelStorageInfo(relations), 2u);
}

TEST_F(TandrelUpdate, AreaTreeAddSkipsUnknownNodesAndGoesOn)
{
    BuildDevice();
    PackBuilder areas;
    areas.Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(100), Area(101)});
    Apply(areas);
    observer.Clear();

    PackBuilder b;
    b.Add(ATREE, OPERATOR_ADD,
          std::vector<_ncfg_disptch_device_info>{Relation(11, 100), Relation(77, 100), Relation(21, 100), Relation(5, 999)});
    Apply(b);
    EXPECT_EQ(observer.Slots(), (Strings{"AddAreaTree", "AddAreaTree", "AddAreaTree"}));
    EXPECT_EQ(observer.notices[0].ids, (Ids{100, 11}));
    EXPECT_EQ(observer.notices[1].ids, (Ids{100, 21}));
    EXPECT_EQ(observer.notices[2].ids, (Ids{0, 5}));
    EXPECT_EQ(Node(11)->GetAreaParentNodeID(), 100u);
    EXPECT_EQ(Node(21)->GetAreaParentNodeID(), 100u);
    CConfigPack relations;
    // All four records are kept, including the one that gave no notice.
    EXPECT_EQ(Manager()->GetAllAreaTreeInfo(relations), 4u);
}

TEST_F(TandrelUpdate, AreaTreeMoveAndDelete)
{
    BuildDevice();
    PackBuilder setup;
    setup.Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(100), Area(101)})
        .Add(ATREE, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{Relation(11, 100), Relation(77, 100)});
    Apply(setup);
    observer.Clear();

    PackBuilder move;
    move.Add(ATREE, OPERATOR_MODIFY,
             std::vector<_ncfg_disptch_device_info>{Relation(77, 101), Relation(11, 101), Relation(12, 101)});
    Apply(move);
    // Unknown node 77: its entry follows the record, nothing is told; 12 has no entry.
    EXPECT_EQ(observer.Slots(), (Strings{"ModifyAreaTree"}));
    // A move names the old area, the new area and the node, in that order.
    EXPECT_EQ(observer.notices[0].ids, (Ids{100, 101, 11}));
    EXPECT_EQ(Node(11)->GetAreaParentNodeID(), 101u);
    CAreaTreeNLRIterator oldArea(100);
    // The iterator starts with the area itself, so a lone 100 means that nothing is left below it.
    EXPECT_EQ(IdsOf(oldArea), (Ids{100}));
    observer.Clear();

    PackBuilder del;
    del.Add(ATREE, OPERATOR_DELETE,
            std::vector<_ncfg_disptch_device_info>{Relation(11, 100), Relation(11, 101), Relation(77, 101)});
    Apply(del);
    // No entry for {11, 100} any more: skipped.
    EXPECT_EQ(observer.Slots(), (Strings{"DeleteAreaTree", "DeleteAreaTree"}));
    EXPECT_EQ(observer.notices[0].ids, (Ids{101, 11}));
    EXPECT_EQ(observer.notices[1].ids, (Ids{101, 0}));
    EXPECT_EQ(Node(11)->GetAreaParentNodeID(), 5u); // back to its device
    CConfigPack relations;
    EXPECT_EQ(Manager()->GetAllAreaTreeInfo(relations), 0u);
}

TEST_F(TandrelUpdate, StreamBlocksGrowOneBlockPerNotice)
{
    BuildDevice();
    const char* text = "<ITEM RES=\"D1\" RATE=\"25\"/>";
    PackBuilder b;
    // Node 77 is unknown and gives no notice. Device 5 is accepted although it is no channel.
    b.Add(STREAM, OPERATOR_ADD, std::vector<_ncfg_ch_stream_info>{Stream(11, text), Stream(77, text), Stream(12, text), Stream(5, text)});
    Apply(b);
    EXPECT_EQ(observer.Slots(), (Strings{"AddStreamInfoItem", "AddStreamInfoItem", "AddStreamInfoItem"}));
    for (size_t k = 0; k < 3; ++k) {
        // The records of one block share a pack that gains a block before each notice: 1, 2, then
        // 3 blocks. An observer that wants the current record has to read the last block, not the
        // first.
        EXPECT_EQ(observer.notices[k].blocks.size(), k + 1);
        EXPECT_EQ(observer.notices[k].blocks.back().size, 260u);
    }
    EXPECT_EQ(observer.notices[2].ids, (Ids{5}));
    EXPECT_STREQ(Node(5)->GetChStreamInfo(), text);
    // The count is the number of ITEM elements in the text; the modify below brings channel 11 to
    // two.
    EXPECT_EQ(Node(12)->GetChStreamCount(), 1u);
    observer.Clear();

    PackBuilder change;
    change.Add(STREAM, OPERATOR_MODIFY, Stream(11, "<ITEM RES=\"CIF\" RATE=\"6\"/><ITEM/>"))
        .Add(STREAM, OPERATOR_DELETE, Stream(12, ""));
    Apply(change);
    EXPECT_EQ(observer.Slots(), (Strings{"ModifyStreamInfoItem", "DeleteStreamInfoItem"}));
    EXPECT_EQ(Node(11)->GetChStreamCount(), 2u);
    EXPECT_EQ(Node(12)->GetChStreamCount(), 1u); // a delete leaves the text
}

TEST_F(TandrelUpdate, SchedulesOfEveryKind)
{
    BuildDevice();
    struct {
        unsigned int item;
        unsigned int node;
        const char* add;
        const char* change;
        const char* del;
    } cases[] = {
        {RECSCH, 11, "AddChannelRecordSchedule", "ChangeChannelRecordSchedule", "DeleteChannelRecordSchedule"},
        {MOTSCH, 11, "AddChannelMotionSchedule", "ChangeChannelMotionSchedule", "DeleteChannelMotionSchedule"},
        {SENSCH, 21, "AddSensorSchedule", "ChangeSensorSchedule", "DeleteSensorSchedule"},
    };
    // Picks the getter that fits the item. The getters return whether a schedule is set and hand
    // its ID back through the reference.
    auto get = [](unsigned int item, CLocalNode* n, unsigned int& id) {
        return item == RECSCH ? n->GetRecordSchedule(id) : item == MOTSCH ? n->GetMotionSchedule(id) : n->GetSensorSchedule(id);
    };
    for (const auto& c : cases) {
        PackBuilder b;
        // Node 999 doesn't exist, so its record gives no notice and the change comes second in the
        // list.
        b.Add(c.item, OPERATOR_ADD, std::vector<_node_schedule_info>{Schedule(c.node, 3), Schedule(999, 3)})
            .Add(c.item, OPERATOR_MODIFY, Schedule(c.node, 4));
        Apply(b);
        EXPECT_EQ(observer.Slots(), (Strings{c.add, c.change})) << c.item;
        EXPECT_EQ(observer.notices[1].ids, (Ids{c.node, c.node}));
        ASSERT_EQ(observer.notices[1].blocks.size(), 1u);
        EXPECT_EQ(observer.notices[1].blocks[0].item, c.item);
        EXPECT_EQ(observer.notices[1].blocks[0].size, 8u);
        unsigned int id = 0;
        EXPECT_TRUE(get(c.item, Node(c.node), id));
        EXPECT_EQ(id, 4u);
        observer.Clear();
        PackBuilder del;
        // The schedule ID 0 doesn't match the stored 4. The delete goes by the node alone.
        del.Add(c.item, OPERATOR_DELETE, Schedule(c.node, 0));
        Apply(del);
        EXPECT_EQ(observer.Slots(), (Strings{c.del}));
        EXPECT_FALSE(get(c.item, Node(c.node), id));
        observer.Clear();
    }
}

TEST_F(TandrelUpdate, MotionScheduleForADeviceIsAnnouncedButNotKept)
{
    BuildDevice();
    PackBuilder b;
    b.Add(MOTSCH, OPERATOR_ADD, Schedule(5, 3));
    Apply(b);
    EXPECT_EQ(observer.Slots(), (Strings{"AddChannelMotionSchedule"}));
    // The notice names the device, but reading the schedule back finds none, so this notice is no
    // proof that a schedule was stored.
    EXPECT_EQ(observer.notices[0].ids, (Ids{5}));
    unsigned int id = 0;
    EXPECT_FALSE(Node(5)->GetMotionSchedule(id));
}

TEST_F(TandrelUpdate, PartitionStatesAreReplacedWithoutNotice)
{
    PackBuilder servers;
    servers.Add(MSU, OPERATOR_ADD, std::vector<_ncfg_storage_info>{Storage(30), Storage(31)});
    Apply(servers);
    observer.Clear();
    PackBuilder states;
    // Server 31 has two records, separated by one for 30, and both are kept in pack order. Server
    // 99 is unknown and its record is dropped.
    states.Add(PSTATE, OPERATOR_ADD, std::vector<_net_partition_info>{State(31, 1), State(30, 2), State(31, 3), State(99, 4)});
    Apply(states);
    EXPECT_TRUE(observer.notices.empty());
    EXPECT_EQ(observer.completed, 1);
    PartitionInfoList list;
    Node(31)->GetPartitionInfo(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().state[0], 1);
    EXPECT_EQ(list.back().state[0], 3);

    PackBuilder replace;
    // A modify swaps the whole list of a server for the records sent: 31 goes from two states to
    // one. A delete empties the list of 30.
    replace.Add(PSTATE, OPERATOR_MODIFY, State(31, 7)).Add(PSTATE, OPERATOR_DELETE, State(30, 0));
    Apply(replace);
    // The list still holds the two old entries, so the getter has to replace its content, not
    // append to it.
    Node(31)->GetPartitionInfo(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().state[0], 7);
    Node(30)->GetPartitionInfo(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(TandrelUpdate, PartitionGroupsPerStorageServer)
{
    PackBuilder servers;
    servers.Add(MSU, OPERATOR_ADD, std::vector<_ncfg_storage_info>{Storage(30), Storage(31)});
    Apply(servers);
    observer.Clear();

    PackBuilder add;
    add.Add(PGROUP, OPERATOR_ADD,
            std::vector<_partition_group>{Group(31, 1, 1, 1), Group(30, 2, 2, 0), Group(31, 3, 3, 2), Group(99, 1, 4, 1)});
    Apply(add);
    // One notice per known server, not per record, in ascending order of ID: 30 comes first
    // although the block begins with 31.
    EXPECT_EQ(observer.Slots(), (Strings{"StorageAddPartitionGroup", "StorageAddPartitionGroup"}));
    EXPECT_EQ(observer.notices[0].ids, (Ids{30}));
    EXPECT_EQ(observer.notices[1].ids, (Ids{31}));
    // An observer therefore has to pick out the records of its own server.
    EXPECT_EQ(observer.notices[0].blocks[0].count, 4u); // every record of the block, for each server
    EXPECT_EQ(Node(31)->GetDefaultPartitionGroupID(), 1u);
    observer.Clear();

    PackBuilder modify;
    // Moves the default from group 1 to group 3 without a notice, so observers don't learn of it
    // this way.
    modify.Add(PGROUP, OPERATOR_MODIFY, std::vector<_partition_group>{Group(31, 1, 1, 0), Group(31, 3, 3, 1)});
    Apply(modify);
    EXPECT_TRUE(observer.notices.empty());
    EXPECT_EQ(Node(31)->GetDefaultPartitionGroupID(), 3u);

    // A delete naming two servers changes both.
    PackBuilder del;
    del.Add(PGROUP, OPERATOR_DELETE, std::vector<_partition_group>{Group(31, 3, 3, 1), Group(30, 2, 2, 0)});
    Apply(del);
    EXPECT_EQ(observer.Slots(), (Strings{"StorageDeletePartitionGroup", "StorageDeletePartitionGroup"}));
    PartitionGroupList groups;
    Node(30)->GetPartitionGroup(groups);
    EXPECT_TRUE(groups.empty());
    Node(31)->GetPartitionGroup(groups);
    // Group 3 is gone and group 1 stays: the delete takes out the named group, not the whole list
    // of the server.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front().groupID, 1u);
}

TEST_F(TandrelUpdate, ServerAndAreaModifies)
{
    PackBuilder add;
    add.Add(OTHER, OPERATOR_ADD, Other(50)).Add(AREA, OPERATOR_ADD, Area(100, "Old"));
    Apply(add);
    observer.Clear();
    // Starts from the record that was added, so only the name and the mask differ.
    _ncfg_other_server_info renamed = Other(50);
    std::strcpy(renamed.name, "Renamed");
    renamed.modifyMask = 1;
    PackBuilder modify;
    // Area 7 doesn't exist. Its modify gives no notice, so three records lead to two.
    modify.Add(OTHER, OPERATOR_MODIFY, renamed).Add(AREA, OPERATOR_MODIFY, Area(100, "New")).Add(AREA, OPERATOR_MODIFY, Area(7));
    Apply(modify);
    EXPECT_EQ(observer.Slots(), (Strings{"ModifyItem", "ModifyItem"}));
    EXPECT_EQ(NameOf(Node(50)), "Renamed");
    EXPECT_EQ(NameOf(Node(100)), "New");
    PackBuilder del;
    del.Add(OTHER, OPERATOR_DELETE, Other(50)).Add(AREA, OPERATOR_DELETE, Area(100)).Add(AREA, OPERATOR_DELETE, Area(7));
    Apply(del);
    EXPECT_EQ(Node(50), nullptr);
    EXPECT_EQ(Node(100), nullptr);
}

} // namespace
} // namespace tandrel_test
