// The second data manager: queue order, contexts, empty and null packs, and Stop.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <mutex>

#include "ConfigFixture.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalOtherDataManager.h"

namespace {

class ContextRecorder : public CSyncObserver<void*>
{
public:
    ~ContextRecorder() override { LeaveAllObservables(); }
    void Update(void* context, CSyncObservable<void*>*) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_contexts.push_back(context);
    }
    std::vector<void*> Contexts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_contexts;
    }

private:
    std::mutex m_mutex;
    std::vector<void*> m_contexts;
};

CConfigPack* SnapPack(uint32_t count)
{
    auto* pack = new CConfigPack;
    AddRecord(*pack, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, _tagSnap_Frame_Num{count});
    return pack;
}

} // namespace

class ConfigOtherDataTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartManager();
        m_mgr = CLocalOtherDataManager::Instance();
        m_mgr->Initial(0x1201);
        static_cast<CSyncObservable<void*>*>(m_mgr)->AddObserver(&m_contexts);
        CLocalConfigManager::Instance()->AddObserver(&m_notices);
    }
    void TearDown() override
    {
        CLocalConfigManager::Instance()->DeleteObserver(&m_notices);
        static_cast<CSyncObservable<void*>*>(m_mgr)->DeleteObserver(&m_contexts);
        m_mgr->Quit();
        CLocalOtherDataManager::Release();
        ConfigTest::TearDown();
    }
    // Runs the event loop until n contexts were heard.
    void WaitContexts(size_t n)
    {
        QElapsedTimer timer;
        timer.start();
        while (m_contexts.Contexts().size() < n && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
    }
    QString Snap() { return ItemDoc(264).elementsByTagName("Snap_Frame_Count").at(0).nodeValue(); }

    CLocalOtherDataManager* m_mgr = nullptr;
    ContextRecorder m_contexts;
    NoticeRecorder m_notices;
};

TEST_F(ConfigOtherDataTest, PacksReachTheItemsOnTheGuiThreadInQueueOrder)
{
    int pageA = 0, pageB = 0;
    std::unique_ptr<CConfigPack> p1(SnapPack(6)), p2(SnapPack(7)), p3(SnapPack(8));
    ASSERT_TRUE(m_mgr->Start());
    std::thread other([&] { m_mgr->UpdateCfgData(p1.get(), &pageA); });
    other.join();
    m_mgr->UpdateCfgData(p2.get(), &pageB);
    m_mgr->UpdateCfgData(p3.get(), &pageA);
    WaitContexts(3);
    m_mgr->Stop();
    EXPECT_EQ(m_contexts.Contexts(), (std::vector<void*>{&pageA, &pageB, &pageA}));
    ASSERT_EQ(m_notices.types.size(), 3u);
    for (bool gui : m_notices.onGuiThread)
        EXPECT_TRUE(gui);
    EXPECT_EQ(Snap(), "8");
}

TEST_F(ConfigOtherDataTest, EmptyAndNullPacksStillTellTheirContexts)
{
    int empty = 0, null = 0, last = 0;
    CConfigPack nothing;
    std::unique_ptr<CConfigPack> pack(SnapPack(9));
    m_mgr->UpdateCfgData(&nothing, &empty);
    m_mgr->UpdateCfgData(nullptr, &null);
    m_mgr->UpdateCfgData(pack.get(), &last);
    ASSERT_TRUE(m_mgr->Start());
    WaitContexts(3);
    m_mgr->Stop();
    EXPECT_EQ(m_contexts.Contexts(), (std::vector<void*>{&empty, &null, &last}));
    EXPECT_EQ(m_notices.types.size(), 1u); // only the pack with blocks reached the items
    EXPECT_EQ(Snap(), "9");
}

TEST_F(ConfigOtherDataTest, StopHandlesWhatIsQueuedOnTheCallingThread)
{
    int page = 0;
    std::unique_ptr<CConfigPack> pack(SnapPack(4));
    // Never started: the final pass of Stop is the only one.
    m_mgr->UpdateCfgData(pack.get(), &page);
    m_mgr->Stop();
    // Applied before Stop returned, without the event loop.
    EXPECT_EQ(m_contexts.Contexts(), std::vector<void*>{&page});
    ASSERT_EQ(m_notices.types.size(), 1u);
    EXPECT_TRUE(m_notices.onGuiThread[0]);
    EXPECT_EQ(Snap(), "4");
    // Queued after Stop: not handled.
    m_mgr->UpdateCfgData(pack.get(), &page);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_contexts.Contexts().size(), 1u);
}
