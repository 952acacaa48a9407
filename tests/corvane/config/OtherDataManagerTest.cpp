// The second data manager: queue order, contexts, empty and null packs, Stop and the end.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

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
        m_heard.notify_all();
    }
    std::vector<void*> Contexts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_contexts;
    }
    // Waits, without the event loop, until n contexts were heard.
    bool WaitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_heard.wait_for(lock, std::chrono::seconds(10), [&] { return m_contexts.size() >= n; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_heard;
    std::vector<void*> m_contexts;
};

// Hears the passes of the manager's thread and marks when that thread has ended.
class PassWatcher : public CSyncObserver<int>
{
public:
    ~PassWatcher() override { LeaveAllObservables(); }
    void Update(int, CSyncObservable<int>*) override
    {
        if (std::this_thread::get_id() == m_test)
            return;
        // Destroyed when the thread that made it ends, before a join of it returns.
        struct EndMark {
            std::atomic<bool>* ended = nullptr;
            ~EndMark()
            {
                if (ended)
                    ended->store(true);
            }
        };
        thread_local EndMark mark;
        mark.ended = &ended;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_passes = true;
        m_heard.notify_all();
    }
    bool WaitForAPass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_heard.wait_for(lock, std::chrono::seconds(10), [&] { return m_passes; });
    }
    std::atomic<bool> ended{false};

private:
    const std::thread::id m_test = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_heard;
    bool m_passes = false;
};

// Told of a handled pack, has another thread start the manager and waits for it.
class Restarter : public CSyncObserver<void*>
{
public:
    explicit Restarter(CLocalOtherDataManager* mgr) : m_mgr(mgr) {}
    ~Restarter() override { LeaveAllObservables(); }
    void Update(void*, CSyncObservable<void*>*) override
    {
        if (m_called)
            return;
        m_called = true;
        started = std::async(std::launch::async, [this] { return m_mgr->Start(); });
        // Bounded, so that a lock held around this call fails the test instead of hanging it.
        startedDuringTheCall = started.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }
    std::future<bool> started;
    bool startedDuringTheCall = false;

private:
    CLocalOtherDataManager* m_mgr;
    bool m_called = false;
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

TEST_F(ConfigOtherDataTest, StopAppliesWhatTheThreadHandedOnBeforeItReturns)
{
    int page = 0;
    std::unique_ptr<CConfigPack> pack(SnapPack(12));
    ASSERT_TRUE(m_mgr->Start());
    m_mgr->UpdateCfgData(pack.get(), &page);
    // The page is told once the thread has handed the pack to this thread; no event loop runs
    // here, as none runs after the program's last one ended.
    ASSERT_TRUE(m_contexts.WaitFor(1));
    m_mgr->Stop();
    ASSERT_EQ(m_notices.types.size(), 1u);
    EXPECT_TRUE(m_notices.onGuiThread[0]);
    EXPECT_EQ(Snap(), "12");
}

TEST_F(ConfigOtherDataTest, ObserverOfStopsLastPassMayHaveTheManagerStartedElsewhere)
{
    int page = 0;
    std::unique_ptr<CConfigPack> pack(SnapPack(3));
    Restarter restarter(m_mgr);
    static_cast<CSyncObservable<void*>*>(m_mgr)->AddObserver(&restarter);
    // Never started: the pack is handled in Stop's last pass, on this thread.
    m_mgr->UpdateCfgData(pack.get(), &page);
    m_mgr->Stop();
    ASSERT_TRUE(restarter.started.valid());
    EXPECT_TRUE(restarter.startedDuringTheCall) << "Stop held a lock around the observer's call";
    EXPECT_TRUE(restarter.started.get());
    static_cast<CSyncObservable<void*>*>(m_mgr)->DeleteObserver(&restarter);
    m_mgr->Stop();
    EXPECT_EQ(Snap(), "3");
}

TEST_F(ConfigOtherDataTest, ReleasedWhileRunningEndsItsThreadFirst)
{
    PassWatcher passes;
    static_cast<CSyncObservable<int>*>(m_mgr)->AddObserver(&passes);
    ASSERT_TRUE(m_mgr->Start());
    ASSERT_TRUE(passes.WaitForAPass());
    // Released without Stop, as a program that ends without its close does: the thread walks
    // the manager's observer lists and must be gone before they are.
    static_cast<CSyncObservable<void*>*>(m_mgr)->DeleteObserver(&m_contexts);
    m_mgr->Quit();
    CLocalOtherDataManager::Release();
    EXPECT_TRUE(passes.ended.load());
    m_mgr = CLocalOtherDataManager::Instance();
}
