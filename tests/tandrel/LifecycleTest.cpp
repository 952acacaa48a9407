/*
 * Follows the manager from its creation on first use through clearing to TANDREL_Quit. Exports and
 * iterators create the singleton when there is none, and quitting deletes it, so the tests look at
 * the instance pointer directly between calls. Nodes are counted separately in a static registry
 * that outlives the manager, which shows whether an iterator still holds one. Log texts are
 * collected in the fixture because quitting reports held nodes only there.
 */
#include "TreeFixture.h"

namespace tandrel_test {
namespace {

typedef std::vector<std::string> Strings;
// The exact log text expected when TANDREL_Quit finds nodes that are still referenced.
const char* const kLeak = "LocalNode资源管理错误，出现了无法释放的节点";

// Without the fixture: these tests drive the life cycle themselves.
class TandrelLifecycle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        CDebugLog::SetSink([this](CDebugLog::Kind, const char* text, const char*, int) { logs.push_back(text); });
    }
    void TearDown() override
    {
        // Quits while the sink is still set, so anything logged here goes to a live list.
        TANDREL_Quit();
        CDebugLog::SetSink(CDebugLog::Sink());
    }
    // Builds 8 nodes (a device, two channels, a sensor, an area and three servers) and 4
    // relations. The ID map entry adds no notice to the 12 counted later.
    static void Fill()
    {
        PackBuilder b;
        b.Add(DEV, OPERATOR_ADD, Device(5))
            .Add(CH, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(5, 0, 51), Channel(5, 1, 52)})
            .Add(SENSOR, OPERATOR_ADD, Sensor(5, 0, 61))
            .Add(AREA, OPERATOR_ADD, Area(100))
            .Add(MSU, OPERATOR_ADD, Storage(30))
            .Add(MDU, OPERATOR_ADD, Transfer(40))
            .Add(OTHER, OPERATOR_ADD, Other(50))
            .Add(ATREE, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{Relation(5, 100), Relation(52, 100)})
            .Add(TTREE, OPERATOR_ADD, Relation(5, 40))
            .Add(CHSTORE, OPERATOR_ADD, ChStorage(51, 30, 1))
            .Add(IDMAP, OPERATOR_ADD, IdMap(5, 1));
        TANDREL_UpdateNodeInfo(&b.Pack());
    }
    Strings logs;
};

TEST_F(TandrelLifecycle, ExportsBeforeInitialCreateAnEmptyManager)
{
    TANDREL_Quit();
    ASSERT_EQ(CSingleton<CDeviceManager>::m_instance, nullptr);
    EXPECT_EQ(TANDREL_GetChannelID(5, 0), 0u);
    EXPECT_NE(CSingleton<CDeviceManager>::m_instance, nullptr);
    EXPECT_EQ(CSingleton<CDeviceManager>::m_Count, 1);
    // Checking an item ID creates nothing.
    TANDREL_Quit();
    EXPECT_TRUE(TANDREL_IsNodeCfgID(513));
    EXPECT_EQ(CSingleton<CDeviceManager>::m_instance, nullptr);
    // Constructing an iterator asks the manager for nodes, so it creates the instance even though
    // node 5 does not exist.
    COneNodeIterator none(5);
    EXPECT_NE(CSingleton<CDeviceManager>::m_instance, nullptr);
}

TEST_F(TandrelLifecycle, QuitDeletesBothSingletonsAndALaterCallStartsFresh)
{
    RecordingObserver observer;
    TANDREL_Initial(0x1201);
    TANDREL_AddNodeUpdateObserver(&observer);
    // Even a null observer brings the second singleton into being, so the quit below has both to
    // delete.
    TANDREL_AddOtherUpdateObserver(nullptr);
    EXPECT_NE(CSingleton<COtherConfigManager>::m_instance, nullptr);
    Fill();
    TANDREL_Quit();
    EXPECT_EQ(CSingleton<CDeviceManager>::m_instance, nullptr);
    EXPECT_EQ(CSingleton<COtherConfigManager>::m_instance, nullptr);
    EXPECT_EQ(CSingleton<CDeviceManager>::m_Count, 0);
    EXPECT_TRUE(logs.empty());
    observer.Clear();
    // This update creates a new manager, and the observer was registered only with the deleted
    // one.
    Fill();
    EXPECT_TRUE(observer.notices.empty()); // the fresh manager has no observers
    CDevCHIterator channels(5);
    EXPECT_EQ(IdsOf(channels), (std::vector<unsigned int>{51, 52}));
}

TEST_F(TandrelLifecycle, ClearEmptiesTheTreeSilentlyAndKeepsObservers)
{
    RecordingObserver observer;
    TANDREL_AddNodeUpdateObserver(&observer);
    TANDREL_ClearNodeInfo(); // empty tree: nothing happens
    Fill();
    observer.Clear();
    // Channel 52 hangs both under device 5 and directly under area 100, so clearing has two links
    // to undo on the held node.
    COneNodeIterator held(52);
    TANDREL_ClearNodeInfo();
    EXPECT_TRUE(observer.notices.empty());
    EXPECT_EQ(observer.completed, 0);
    CAllNodeIterator all;
    EXPECT_FALSE(all.HasNext());
    CConfigPack pack;
    EXPECT_TRUE(TANDREL_GetAllNodeInfo(pack));
    EXPECT_EQ(pack.GetBlockBufLen(), 0u);
    // The held node is alive, out of the tree and unlinked.
    ASSERT_NE(held.GetNode(), nullptr);
    EXPECT_EQ(held.GetNode()->GetNodeID(), 52u);
    EXPECT_EQ(held.GetNode()->GetAreaParentNodeID(), 0u);
    EXPECT_EQ(held.GetNode()->GetDevID(), 0u); // its device is gone: no pointer is left to it
    EXPECT_EQ(NameOf(held.GetNode()), "ch");
    CDeviceManager::m_LocalNodeRecLock.Lock();
    // Only the node held by the iterator is left in the registry.
    EXPECT_EQ(CDeviceManager::m_LocalNodeResource.size(), 1u);
    CDeviceManager::m_LocalNodeRecLock.Unlock();
    Fill();
    EXPECT_EQ(observer.notices.size(), 12u); // 8 nodes and 4 relations
    TANDREL_DelNodeUpdateObserver(&observer);
}

TEST_F(TandrelLifecycle, QuitReportsNodesThatAreStillHeld)
{
    Fill();
    {
        COneNodeIterator* held = new COneNodeIterator(51);
        // Quitting with a live iterator logs the message once but does not destroy the node.
        TANDREL_Quit();
        EXPECT_EQ(logs, (Strings{kLeak}));
        // The iterator can still release its node after the manager is gone. It has to do so
        // before the second round, or the registry would not be empty at the next quit.
        delete held;
    }
    logs.clear();
    Fill();
    TANDREL_Quit();
    EXPECT_TRUE(logs.empty());
    CDeviceManager::m_LocalNodeRecLock.Lock();
    EXPECT_TRUE(CDeviceManager::m_LocalNodeResource.empty());
    CDeviceManager::m_LocalNodeRecLock.Unlock();
}

} // namespace
} // namespace tandrel_test
