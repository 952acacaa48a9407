// The real-time alarm list against the simulated recorder, logged in through libquillet, with the
// nodes written by the real database manager; the storm runs with the real main window shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidgetItem>

#include <atomic>
#include <chrono>
#include <thread>

#include "corvane/Alarm/InfoRealOutputViewTopWnd.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "tandrel/NodeIterator.h"
#include "tests/corvane/Alarm/AlarmTestSupport.h"
#include "tests/corvane/Alarm/RecorderFixture.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Waits with the GUI thread's events running.
template <class P> bool Eventually(P pred, unsigned ms = 10000)
{
    return alarm_test::EventuallyWith(pred, [] { QApplication::processEvents(); }, ms);
}

QString NameOf(unsigned int node)
{
    char buffer[128] = {};
    COneNodeIterator it(node);
    if (CLocalNode* n = it.GetNode())
        n->GetNodeName(buffer, sizeof(buffer) - 1);
    return QString::fromUtf8(buffer);
}

class AlarmListDevsimTest : public alarm_test::RecorderTest
{
protected:
    void Send(uint8_t kind, uint8_t index, uint8_t state)
    {
        const uint64_t before = m_counter.states.load();
        devsim::SendAlarm(*dev, ++m_value, kind, index, state);
        ASSERT_TRUE(Eventually([&] { return m_counter.states.load() > before; }));
    }

    uint32_t m_value = 0;
};

TEST_F(AlarmListDevsimTest, TheRecordersStartsShowAtTheNextTick)
{
    StartRecorder(4, 4);
    CInfoRealOutputViewTopWnd list(nullptr);
    list.show();
    Send(1, 1, 1);
    Send(2, 0, 1);
    Send(2, 0, 0); // the end adds nothing
    Send(3, 2, 1);
    // The counting observer may hear a notice before the list does: wait for the list's three.
    ASSERT_TRUE(Eventually([&] { return list.GetPendingCount() >= 3; }));
    list.slot_timeout();
    const QStringList expected = {
        QStringLiteral("DVR-1_") + NameOf(channel[1]) + T("IDCS_MOTION_DETECT"),
        QStringLiteral("DVR-1_Door"),
        QStringLiteral("DVR-1_") + NameOf(channel[2]) + T("IDCS_VIDEO_LOSS"),
    };
    QStringList shown;
    for (int i = 0; i < list.List()->topLevelItemCount(); ++i)
        shown << list.List()->topLevelItem(i)->text(1);
    EXPECT_EQ(shown, expected);
}

// The main window's own teardown quits the managers that this fixture owns, so the shown window
// lives until the process ends.
MainWindow* ShownMainWindow()
{
    static QTemporaryDir* folder = new QTemporaryDir;
    static MainWindow* window = nullptr;
    if (!window) {
        CConfigPaths::SetProgramFolder(folder->path());
        ProgramFolder::setPath(folder->path());
        window = new MainWindow;
        window->resize(1280, 800);
        window->show();
    }
    return window;
}

TEST_F(AlarmListDevsimTest, AStormKeepsTheQueueAndTheRowsBoundedAndTheGuiResponsive)
{
    StartRecorder(4, 4);
    MainWindow* window = ShownMainWindow();
    window->statusBarWidget()->alarmListToggle()->click();
    CInfoRealOutputViewTopWnd* list = window->alarmList();
    ASSERT_TRUE(Eventually([&] { return list->isVisible(); }));

    std::atomic<int> ticks{0};
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
    beat.start(10);

    alarm_test::WarningCapture warnings;
    std::vector<devsim::AlarmSource> sources;
    for (uint8_t i = 0; i < 4; ++i) {
        sources.push_back({1, i});
        sources.push_back({2, i});
        sources.push_back({3, i});
    }
    const uint64_t count = 50000; // 5 s at 10,000 a second, every other one a start
    const uint64_t statesBefore = m_counter.states.load();
    devsim::AlarmStorm storm(*dev, sources, 10000, count);
    storm.Start();
    // The GUI thread is busy for the first second, so the queue fills and drops.
    storm.Wait(1000);
    int mostRows = 0;
    int ticksAtBusyEnd = ticks.load();
    while (!storm.Wait(5)) {
        QApplication::processEvents();
        mostRows = std::max(mostRows, list->List()->topLevelItemCount());
    }
    const int ticksDuring = ticks.load() - ticksAtBusyEnd;
    ASSERT_TRUE(Eventually([&] { return m_counter.states.load() - statesBefore == count; }, 20000))
        << m_counter.states.load() - statesBefore;
    ASSERT_TRUE(Eventually([&] { return list->GetPendingCount() == 0; }));
    mostRows = std::max(mostRows, list->List()->topLevelItemCount());

    EXPECT_GT(ticksDuring, 0);
    EXPECT_LE(list->GetLongestQueue(), size_t(CInfoRealOutputViewTopWnd::MAX_STORED));
    EXPECT_LE(mostRows, CInfoRealOutputViewTopWnd::MAX_ROWS);
    EXPECT_GT(list->GetDroppedCount(), 0u);
    EXPECT_GE(warnings.CountContaining("alarms dropped, queue full"), 1);
    EXPECT_EQ(list->StoredAlarms().size(), size_t(CInfoRealOutputViewTopWnd::MAX_STORED));
    window->hide();
}

} // namespace
