/*
 * Runs queries on one thread while another applies packs. In the first test a reader counts nodes
 * through iterators, so a half-applied pack shows as a count between none and the full tree. In
 * the second an observer queries the manager from inside a notice, which would hang if the
 * notifying thread could not enter it again. Both tests join their extra thread before
 * TANDREL_Quit, since a later query would create the manager anew.
 */
#include <atomic>
#include <thread>

#include "TreeFixture.h"

namespace tandrel_test {
namespace {

// A reader that walks the tree while packs are applied sees each pack not applied or whole.
TEST(TandrelConcurrency, ReadersSeeWholePacks)
{
    // Device IDs run from 1000 to 1039 and channel IDs from 100000 to 100639, so no two nodes
    // share an ID.
    const unsigned int devices = 40, perDevice = 16;
    std::vector<_ncfg_device_info> devs;
    std::vector<_ncfg_device_ch_info> chs;
    for (unsigned int d = 0; d < devices; ++d) {
        devs.push_back(Device(1000 + d));
        for (unsigned int c = 0; c < perDevice; ++c)
            chs.push_back(Channel(1000 + d, c, 100000 + d * perDevice + c));
    }
    PackBuilder add, remove;
    add.Add(DEV, OPERATOR_ADD, devs).Add(CH, OPERATOR_ADD, chs);
    remove.Add(CH, OPERATOR_DELETE, chs).Add(DEV, OPERATOR_DELETE, devs);
    const size_t whole = devices + devices * perDevice;

    TANDREL_Initial(0x1201);
    std::atomic<bool> stop(false);
    std::atomic<int> torn(0), seenWhole(0);
    std::thread reader([&] {
        while (!stop) {
            CAllNodeIterator all;
            size_t n = 0;
            while (all.GetNext())
                ++n;
            // Zero is a valid count: the reader may run before the first add or between a remove
            // and the next add. Otherwise only 40 + 640 = 680 is whole.
            if (n != 0 && n != whole)
                ++torn;
            if (n == whole)
                ++seenWhole;
            // Device 1039 has the last channels of the add pack.
            CDevCHIterator channels(1000 + devices - 1);
            size_t c = 0;
            while (channels.GetNext())
                ++c;
            if (c != 0 && c != perDevice)
                ++torn;
        }
    });
    for (int round = 0; round < 30; ++round) {
        TANDREL_UpdateNodeInfo(&add.Pack());
        TANDREL_UpdateNodeInfo(&remove.Pack());
    }
    // This last add stays in place, so the wait below ends even if the reader missed the full tree
    // in the rounds.
    TANDREL_UpdateNodeInfo(&add.Pack());
    while (seenWhole == 0)
        std::this_thread::yield();
    stop = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    TANDREL_Quit();
    CDeviceManager::m_LocalNodeRecLock.Lock();
    EXPECT_TRUE(CDeviceManager::m_LocalNodeResource.empty());
    CDeviceManager::m_LocalNodeRecLock.Unlock();
}

// An observer queries the manager on the notifying thread while another thread queries too.
TEST(TandrelConcurrency, ObserversMayQueryInsideNotices)
{
    struct Querying : public CUpdateOperator {
        unsigned int found = 0;
        void AddItem(const CLocalNode* node, CConfigPack&) override
        {
            // The comparison adds 1 for a match, so two channels give 2.
            if (node->IsChannel())
                found += TANDREL_GetChannelID(node->GetDevID(), static_cast<unsigned char>(node->GetChannelNum())) ==
                         node->GetNodeID();
        }
    } observer;
    TANDREL_AddNodeUpdateObserver(&observer);
    std::atomic<bool> stop(false);
    std::thread other([&] {
        while (!stop)
            TANDREL_GetChannelStorageServer(11);
    });
    PackBuilder b;
    b.Add(DEV, OPERATOR_ADD, Device(5)).Add(CH, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(5, 0, 11), Channel(5, 1, 12)});
    TANDREL_UpdateNodeInfo(&b.Pack());
    stop = true;
    other.join();
    EXPECT_EQ(observer.found, 2u);
    TANDREL_DelNodeUpdateObserver(&observer);
    TANDREL_Quit();
}

} // namespace
} // namespace tandrel_test
