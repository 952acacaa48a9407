// The camera pane's thumbnail against the simulated recorder: it plays the camera's live stream
// through its own controller, redraws the last picture when it repaints, and closes on a refused
// stream or a dropped connection of its camera only.
#include <QCoreApplication>
#include <QWidget>

#include <memory>

#include "corvane/devices/MonitorSpotFuncItemWnd.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LiveVideoOPCtrl.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tests/corvane/live/LiveViewFixture.h"
#include "tools/devsim/DevSimStream.h"

using namespace live_view_test;

namespace {

class CameraPaneDevsim : public LiveViewTest
{
protected:
    unsigned Channels() override { return 2; }
    std::vector<std::string> StreamNames() override { return {"CIF"}; }
    bool FakeNet() override { return false; }
    bool Simulated() override { return true; }
    void SetUp() override
    {
        LiveViewTest::SetUp();
        ASSERT_TRUE(ConnectRecorder());
        CAppLiveAndTalkbackStreamCtrl::Instance()->Start();
        pane.reset(new MonitorSpotFuncItemWnd(top.get()));
        pane->setGeometry(0, 0, 800, 600);
        pane->show();
    }
    // After the library stopped: a reply on its way reaches the pane's own controller.
    void Release() override
    {
        pane.reset();
        LiveViewTest::Release();
    }
    bool Within(const std::function<bool()>& p)
    {
        return Eventually(
            [&] {
                QCoreApplication::processEvents();
                return p();
            },
            15000);
    }
    // Frames decoded by the thumbnail's player, 0 without one.
    uint64_t Decoded()
    {
        const int port = pane->liveControl()->PortOf(0);
        if (port <= 0)
            return 0;
        zorvan_testing::PortCounters c;
        const int media = CPlayerManager::Instance()->PlayerOf(port)->GetPort();
        return zorvan_testing::GetPortCounters(media, c) ? c.decoded : 0;
    }
    bool Playing() { return pane->liveControl()->PortOf(0) > 0; }

    std::unique_ptr<MonitorSpotFuncItemWnd> pane;
};

TEST_F(CameraPaneDevsim, TheThumbnailPlaysAndRepaintsItsLastPicture)
{
    pane->setNodeID(Ch(0));
    ASSERT_TRUE(Playing());
    ASSERT_TRUE(Within([&] { return Decoded() > 0; }));
    const int before = pane->thumbnail()->refreshes();
    pane->thumbnail()->repaint();
    EXPECT_EQ(pane->thumbnail()->refreshes(), before + 1);

    // Reports about the other camera change nothing.
    MV_INTERACTION_DEF::event_notify_param failed;
    failed.words[0] = CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED;
    failed.words[4] = Ch(1);
    pane->Update(failed, CAppLiveAndTalkbackStreamCtrl::Instance());
    pane->UpdateState(0, 0x81, Ch(1), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Playing());

    // Another camera: the window's stream is closed and the new one opened.
    const unsigned task = pane->liveControl()->TaskOf(0);
    pane->setNodeID(Ch(1));
    ASSERT_TRUE(Playing());
    EXPECT_NE(pane->liveControl()->TaskOf(0), task);
    ASSERT_TRUE(Within([&] { return Decoded() > 0; }));
    pane->setNodeID(0);
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(pane->boards().isEmpty());
}

TEST_F(CameraPaneDevsim, ACloseQueuedForTheCameraBeforeLeavesTheNextOnePlaying)
{
    pane->setNodeID(Ch(0));
    ASSERT_TRUE(Playing());
    // Both reports about camera 0 are queued; camera 1 is selected before they are handled.
    MV_INTERACTION_DEF::event_notify_param failed;
    failed.words[0] = CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED;
    failed.words[4] = Ch(0);
    pane->Update(failed, CAppLiveAndTalkbackStreamCtrl::Instance());
    pane->UpdateState(0, 0x81, Ch(0), 0);
    pane->setNodeID(Ch(1));
    const unsigned task = pane->liveControl()->TaskOf(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Playing());
    EXPECT_EQ(pane->liveControl()->TaskOf(0), task);
    // A close for the camera shown closes it.
    failed.words[2] = task;
    failed.words[4] = Ch(1);
    pane->Update(failed, CAppLiveAndTalkbackStreamCtrl::Instance());
    QCoreApplication::processEvents();
    EXPECT_FALSE(Playing());
}

// (whose failed open of the pane's camera) -> the thumbnail closes: only on its own stream's.
TEST_F(CameraPaneDevsim, AFailedOpenOfAnotherStreamOfTheCameraLeavesTheThumbnailPlaying)
{
    pane->setNodeID(Ch(0));
    const unsigned earlier = pane->liveControl()->TaskOf(0);
    pane->setNodeID(Ch(0));
    ASSERT_TRUE(Playing());
    const unsigned own = pane->liveControl()->TaskOf(0);
    ASSERT_NE(own, earlier);
    // Another window's stream of the same camera, refused by a busy device.
    CLiveVideoOPCtrl other;
    QWidget host;
    other.Initial(&host, Qt::black, 1, 1);
    other.SetDivideMode(1);
    ASSERT_TRUE(other.OpenStream(Ch(0), 0));
    const unsigned foreign = other.TaskOf(0);
    ASSERT_NE(foreign, 0u);
    const struct Row {
        const char* what;
        unsigned task;
        bool closes;
    } rows[] = {
        {"another window's stream", foreign, false},
        {"the thumbnail's earlier stream", earlier, false},
        {"the thumbnail's own stream", own, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MV_INTERACTION_DEF::event_notify_param failed;
        failed.words[0] = CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED;
        failed.words[2] = row.task;
        failed.words[3] = 0x20000021u;
        failed.words[4] = Ch(0);
        pane->Update(failed, CAppLiveAndTalkbackStreamCtrl::Instance());
        QCoreApplication::processEvents();
        EXPECT_EQ(Playing(), !row.closes);
    }
    other.Quit();
}

TEST_F(CameraPaneDevsim, ARefusedStreamClosesTheThumbnail)
{
    // The device has no connection left for it.
    for (uint8_t type = 1; type <= 3; ++type)
        dev->Streams().RefuseOpen(0x501, Ch(0), type, 0x20000021u, -1);
    pane->setNodeID(Ch(0));
    ASSERT_TRUE(Playing());
    EXPECT_TRUE(Within([&] { return !Playing(); }));
    EXPECT_FALSE(pane->boards().isEmpty());
}

TEST_F(CameraPaneDevsim, ADroppedConnectionClosesTheThumbnail)
{
    pane->setNodeID(Ch(0));
    ASSERT_TRUE(Within([&] { return Decoded() > 0; }));
    dev->Drop();
    EXPECT_TRUE(Within([&] { return !Playing(); }));
    EXPECT_EQ(pane->nodeID(), Ch(0));
}

} // namespace
