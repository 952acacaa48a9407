/*
 * Checks which nodes the iterators return and in what order, on a small tree that the fixture
 * builds from one pack. An iterator takes its nodes when it is constructed and holds references to
 * them, so later packs change neither its content nor the life of its nodes. Tests therefore build
 * an iterator before or after a change depending on which state they check. Failures are reported
 * through the thread's or process's last error, which is cleared before it is checked.
 */
#include <cerrno>

#include "TreeFixture.h"
#include "layer3_abstract/SysHelper.h"

namespace tandrel_test {
namespace {

typedef std::vector<unsigned int> Ids;

// Area A (100, root) holds device D (1: channels 11, 12), area B (101) and sensor S (21);
// B holds channel 13 of device 2. Device 2 is an IP camera with sensor 22. Servers: storage 30,
// transfer 40 serving D, other 50. Area 102 is a second root.
class TandrelIterator : public TreeTest
{
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        // Sensor 22 is marked as enabled, and the unused sensor list below is expected to hold
        // only 21.
        _ncfg_device_sensor_info assigned = Sensor(2, 1, 22);
        assigned.enable = 1;
        PackBuilder b;
        // The expected order of the walk over every node follows this pack: other, storage and
        // transfer servers, devices, channels, sensors, then areas.
        b.Add(OTHER, OPERATOR_ADD, Other(50))
            .Add(MSU, OPERATOR_ADD, Storage(30))
            .Add(MDU, OPERATOR_ADD, Transfer(40))
            .Add(DEV, OPERATOR_ADD, std::vector<_ncfg_device_info>{Device(1, "D", 0x102), Device(2, "E", 0x103)})
            .Add(CH, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(1, 0, 11), Channel(1, 1, 12), Channel(2, 0, 13)})
            .Add(SENSOR, OPERATOR_ADD, std::vector<_ncfg_device_sensor_info>{Sensor(1, 0, 21), assigned})
            .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(100), Area(101), Area(102)})
            .Add(ATREE, OPERATOR_ADD,
                 std::vector<_ncfg_disptch_device_info>{Relation(1, 100), Relation(101, 100), Relation(13, 101),
                                                        Relation(21, 100)})
            .Add(TTREE, OPERATOR_ADD, Relation(1, 40))
            .Add(CHSTORE, OPERATOR_ADD, ChStorage(12, 30, 1));
        Apply(b);
        // Clears what setup may have left, so the error checks in the tests see only what the
        // iterators set.
        CSysHelper::SetLastError(0);
    }
};

// Children come in the order their relations were added, not by ID: under area 100 sensor 21
// follows area 101. The plain walk goes down into a device's channels and leaves sensors out. The
// alarm-input walk shows devices without their channels and includes sensors placed in areas.
// Sensor 22 has no area relation and appears in neither.
TEST_F(TandrelIterator, AreaTreeWalks)
{
    struct Case {
        const char* what;
        Ids ids;
    };
    CAreaTreeNLRIterator nlr;
    CAreaTreeLRNIterator lrn;
    CSensorAreaTreeNLRIterator snlr;
    CSensorAreaTreeLRNIterator slrn;
    CAreaTreeNLRIterator fromB(101);
    CAreaTreeLRNIterator fromDevice(1);
    CSensorAreaTreeNLRIterator sensorFromA(100);
    CAreaTreeNLRIterator fromChannel(13);
    Case cases[] = {
        {"plain pre-order", {100, 1, 11, 12, 101, 13, 102}},
        {"plain post-order", {11, 12, 1, 13, 101, 100, 102}},
        {"alarm-input pre-order", {100, 1, 101, 21, 102}},
        {"alarm-input post-order", {1, 101, 21, 100, 102}},
        {"from area B", {101, 13}},
        {"from a device", {11, 12, 1}},
        {"alarm inputs from A", {100, 1, 101, 21}},
        {"from a channel", {13}},
    };
    // The results are matched to the cases by index, so both lists must keep the same order.
    std::vector<Ids> got = {IdsOf(nlr),   IdsOf(lrn),        IdsOf(snlr),        IdsOf(slrn),
                            IdsOf(fromB), IdsOf(fromDevice), IdsOf(sensorFromA), IdsOf(fromChannel)};
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], cases[i].ids) << cases[i].what;
    EXPECT_EQ(CSysHelper::GetLastError(), 0u);
}

TEST_F(TandrelIterator, UnknownStartOrIdSetsTheLastError)
{
    CAreaTreeNLRIterator walk(999);
    EXPECT_FALSE(walk.HasNext());
    EXPECT_EQ(CSysHelper::GetLastError(), 0x2000000Bu);
    // Reset before each new start, otherwise the code left by the previous iterator would satisfy
    // the next check.
    CSysHelper::SetLastError(0);
    CSensorAreaTreeLRNIterator sensorWalk(13); // a channel is no start of an alarm-input walk
    EXPECT_FALSE(sensorWalk.HasNext());
    EXPECT_EQ(CSysHelper::GetLastError(), 0x2000000Bu);
    CSysHelper::SetLastError(0);
    COneNodeIterator one(999);
    EXPECT_EQ(one.GetNode(), nullptr);
    EXPECT_EQ(static_cast<CLocalNode*>(one), nullptr);
    EXPECT_FALSE(one.HasNext());
    EXPECT_EQ(one.GetNext(), nullptr);
    EXPECT_EQ(CSysHelper::GetLastError(), 0x2000000Bu);
}

// An ID that exists but is of another kind gives an empty iterator and leaves the last error
// alone, unlike the unknown start of a tree walk.
TEST_F(TandrelIterator, PerNodeIteratorsOfTheWrongKindAreEmptyWithoutError)
{
    CDevCHIterator channelsOfChannel(11);
    CDevSensorIterator sensorsOfArea(100);
    CMSUCHIterator storageOfDevice(1);
    CMDUDevIterator transferOfStorage(30);
    EXPECT_FALSE(channelsOfChannel.HasNext());
    EXPECT_FALSE(sensorsOfArea.HasNext());
    EXPECT_FALSE(storageOfDevice.HasNext());
    EXPECT_FALSE(transferOfStorage.HasNext());
    EXPECT_EQ(CSysHelper::GetLastError(), 0u);
    CMDUDevChIterator unknown(999);
    EXPECT_FALSE(unknown.HasNext());
}

TEST_F(TandrelIterator, SnapshotsOfListsAndTypes)
{
    // The iterators are all constructed before the first is read, and the loop below deletes them.
    // The walk over served devices and channels begins with the transfer server itself, 40. Type
    // 0x103 selects device 2 only, as device 1 is of type 0x102.
    struct {
        const char* what;
        CIteratorBase* it;
        Ids ids;
    } cases[] = {
        {"one node", new COneNodeIterator(12), {12}},
        {"channels of D", new CDevCHIterator(1), {11, 12}},
        {"sensors of E", new CDevSensorIterator(2), {22}},
        {"storage channels", new CMSUCHIterator(30), {12}},
        {"served devices", new CMDUDevIterator(40), {1}},
        {"served devices and channels", new CMDUDevChIterator(40), {40, 1, 11, 12}},
        {"every device kind", new CPUIterator(), {1, 2}},
        {"IP cameras", new COneTypeIterator(static_cast<CTypeCheck::_ossic_node_type_def_>(0x103)), {2}},
        {"media servers", new COneTypeIterator(CTypeCheck::NODE_TYPE_MEDIA_SERVER), {}},
        {"channels", new COneTypeIterator(CTypeCheck::NODE_TYPE_CHANNEL), {11, 12, 13}},
        {"alarm inputs", new COneTypeIterator(static_cast<CTypeCheck::_ossic_node_type_def_>(0x302)), {21, 22}},
        {"areas", new COneTypeIterator(CTypeCheck::NODE_TYPE_AREA), {100, 101, 102}},
        {"other servers", new COneTypeIterator(CTypeCheck::NODE_TYPE_EMU), {50}},
        {"transfer servers", new CMDUIterator(), {40}},
        {"storage servers", new CMSUIterator(), {30}},
        {"unused channels", new CNoUsedCHIteratorList(), {11, 13}},
        {"unused sensors", new CNoUsedSensorIteratorList(), {21}},
        {"every node", new CAllNodeIterator(), {50, 30, 40, 1, 2, 11, 12, 13, 21, 22, 100, 101, 102}},
        {"MDU area walk", new CMDUAreaTreeNLRIterator(100), {}},
        {"MDU area walk post", new CMDUAreaTreeLRNIterator(100), {}},
        {"MSU area walk", new CMSUAreaTreeNLRIterator(100), {}},
        {"MSU area walk post", new CMSUAreaTreeLRNIterator(100), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IdsOf(*c.it), c.ids) << c.what;
        // A drained iterator stays at its end: a further GetNext returns null.
        EXPECT_FALSE(c.it->HasNext());
        EXPECT_EQ(c.it->GetNext(), nullptr);
        delete c.it;
    }
}

TEST_F(TandrelIterator, UnusedChannelsFollowTheStorageRelations)
{
    // The fixture leaves 11 and 13 unused, as 12 already has a storage relation. Naming 11 leaves
    // only 13.
    PackBuilder b;
    b.Add(CHSTORE, OPERATOR_ADD, ChStorage(11, 999, 1)); // named, even for an unknown storage server
    Apply(b);
    CNoUsedCHIteratorList unused;
    EXPECT_EQ(IdsOf(unused), (Ids{13}));
}

TEST_F(TandrelIterator, ASnapshotKeepsDeletedNodesAliveUntilItGoes)
{
    // Both iterators must exist before the delete pack, because their references are what keeps
    // channels 11 and 12 alive after it.
    CDevCHIterator* channels = new CDevCHIterator(1);
    COneNodeIterator one(11);
    PackBuilder del;
    del.Add(ATREE, OPERATOR_DELETE, Relation(1, 100))
        .Add(CH, OPERATOR_DELETE, std::vector<_ncfg_device_ch_info>{Channel(1, 0, 11), Channel(1, 1, 12)});
    Apply(del);
    CDevCHIterator after(1);
    EXPECT_FALSE(after.HasNext());
    ASSERT_NE(one.GetNode(), nullptr);
    EXPECT_EQ(NameOf(one.GetNode()), "ch"); // no longer linked
    const CLocalNode* twelve = nullptr;
    // The returned pointers are not released here; the iterator still owns the references.
    EXPECT_EQ(channels->GetNext()->GetNodeID(), 11u);
    twelve = channels->GetNext();
    EXPECT_EQ(twelve->GetNodeID(), 12u);
    CDeviceManager::m_LocalNodeRecLock.Lock();
    EXPECT_EQ(CDeviceManager::m_LocalNodeResource.count(twelve), 1u);
    CDeviceManager::m_LocalNodeRecLock.Unlock();
    // Channel 12 was held by this iterator alone, whereas 11 is also held by the single-node
    // iterator. From here on the pointer to 12 may serve only as a lookup key, as the node is
    // destroyed.
    delete channels;
    CDeviceManager::m_LocalNodeRecLock.Lock();
    EXPECT_EQ(CDeviceManager::m_LocalNodeResource.count(twelve), 0u);
    CDeviceManager::m_LocalNodeRecLock.Unlock();
}

} // namespace
} // namespace tandrel_test

namespace tandrel_test {
namespace {

// Areas 101 and 102 become children of each other. A walk visits a node once: from 101 it takes
// 13, then 102, and does not enter 101 again. The post-order walk from 102 goes down to 101 and
// 13, then comes back up as 13, 101, 102.
TEST_F(TandrelIterator, AreaRelationsThatFormALoopEndTheWalk)
{
    PackBuilder b;
    b.Add(ATREE, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{Relation(102, 101), Relation(101, 102)});
    Apply(b);
    CAreaTreeNLRIterator from(101);
    EXPECT_EQ(IdsOf(from), (Ids{101, 13, 102}));
    CAreaTreeLRNIterator post(102);
    EXPECT_EQ(IdsOf(post), (Ids{13, 101, 102}));
}

} // namespace
} // namespace tandrel_test
