// The alarm road through the real program on an X screen: a temporary program folder seeded with
// the simulated recorder "DVR" (4 channels in "Site", 4 alarm inputs) that this test serves; the
// peer names input 0 "Door", links it to the preview of "CH2", and the test raises the input
// when the peer asks. Pictures go to build/screenshots/x11/.
#include <gtest/gtest.h>

#include "tests/corvane/live/RoadFolder.h"
#include "tools/demoseed/DemoSeed.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

#include <QFileInfo>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace {

const char kPassword[] = "alarm-road-pw";

class AlarmRoad : public road_test::RoadTest
{
protected:
    // Four alarm inputs on the recorder.
    void SetUp() override { StartWithRecorder(ALARM_ROAD_PEER, kPassword, 4); }
};

} // namespace

TEST_P(AlarmRoad, AnAlarmOfTheRecorderPopsThePreviewUpAndListsTheAlarm)
{
    const QString shots = QStringLiteral(KORVEL_SCREENSHOT_DIR "/x11");
    bool raised = false;
    const road_test::PeerResult run =
        road_test::RunPeer(m_folder, shots, QString::fromLatin1(GetParam()), [&](const QString& line) {
            if (line != QLatin1String("raise:0"))
                return false;
            // Only a logged-in connection hears the alarm.
            for (int i = 0; i < 400 && m_dvr->LoggedInConnections() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            devsim::SendAlarm(*m_dvr, 1, 2, 0, 1);
            raised = true;
            return true;
        });
    EXPECT_TRUE(run.ended) << "the peer did not end";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(raised);
    const QStringList expected = {"ok main window active",
                                  "ok DVR with CH2 and input 0 in the tree",
                                  "ok rule built",
                                  "ok Door linked to the preview of CH2",
                                  "ok alarm-preview view made",
                                  "ok alarm-preview view tabbed and hidden",
                                  "ok DVR connected",
                                  "ok alarm-preview view floats at the centre, 1024 x 768",
                                  "ok window 0 opens CH2",
                                  "ok window 0 plays CH2",
                                  "ok the other windows free",
                                  "ok picture alarm-preview",
                                  "ok alarm list shows a red row DVR_Door",
                                  "ok picture alarm-list",
                                  "ok picture sensor-list",
                                  "ok picture sensor-linkage",
                                  "ok picture sensor-move",
                                  "ok picture sensor-membership",
                                  "ok picture alarm-preview-settings"};
    EXPECT_EQ(run.checks, expected);
    for (const char* name : {"alarm-preview", "alarm-list", "sensor-list", "sensor-linkage", "sensor-move",
                             "sensor-membership", "alarm-preview-settings"}) {
        const QFileInfo png(QStringLiteral("%1/%2_%3.png").arg(shots, QLatin1String(name), QLatin1String(GetParam())));
        EXPECT_TRUE(png.exists() && png.size() > 0) << png.filePath().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, AlarmRoad, ::testing::Values("en", "zh"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
