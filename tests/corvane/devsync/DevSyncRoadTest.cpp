// The device-synchronous road through the real program on an X screen: a temporary program folder
// seeded with the simulated recorder "DVR" (4 channels in "Site", recordings all day) that this
// test serves; the peer opens CH1 and CH2 into two windows of the default device-synchronous view
// and drives them. devsim's record then shows the first stream stopped and one play carrying both
// channels. Pictures go to build/screenshots/x11/.
#include <gtest/gtest.h>

#include "platform/brasko/WireCodec.h"
#include "tests/corvane/live/RoadFolder.h"
#include "tools/demoseed/DemoSeed.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

#include <QFileInfo>

#include <cstring>
#include <ctime>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char kPassword[] = "devsync-road-pw";

class DevSyncRoad : public road_test::RoadTest
{
protected:
    void SetUp() override
    {
        StartWithRecorder(DEVSYNC_ROAD_PEER, kPassword, 0, [](devsim::StreamOptions& o) {
            o.followRecordings = true; // the day's recordings, not one pass of the clip
        });
    }

    // The frames of `command` the device received, over its connections.
    std::vector<devsim::FrameRecord> Received(uint32_t command) const
    {
        std::vector<devsim::FrameRecord> out;
        for (const devsim::ConnectionRecord& c : m_dvr->Records())
            for (const devsim::FrameRecord& f : c.frames)
                if (f.command == command)
                    out.push_back(f);
        return out;
    }
    // The channel numbers of a play request, in entry order.
    static std::vector<unsigned> Numbers(const devsim::FrameRecord& play)
    {
        std::vector<unsigned> out;
        const std::vector<uint8_t>& p = play.payload;
        for (size_t k = 0; p.size() >= 20 && k < p[16] && p.size() >= 28 + 8 * k; ++k)
            out.push_back(p[25 + 8 * k]);
        return out;
    }
};

} // namespace

TEST_P(DevSyncRoad, TwoChannelsOfTheRecorderPlayInStepOnOneStream)
{
    const QString shots = QStringLiteral(KORVEL_SCREENSHOT_DIR "/x11");
    const road_test::PeerResult run =
        road_test::RunPeer(m_folder, shots, QString::fromLatin1(GetParam()), [](const QString&) { return false; });
    EXPECT_TRUE(run.ended) << "the peer did not end";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    const QStringList expected = {"ok main window active",
                                  "ok DVR with CH1 and CH2 in the tree",
                                  "ok DVR connected",
                                  "ok menu offers the device-synchronous playback",
                                  "ok device-synchronous view shown",
                                  "ok 16 cells, window 0 selected",
                                  "ok CH1 opens in window 0",
                                  "ok window 0 presents frames",
                                  "ok CH2 opens in window 1 on the stream of window 0",
                                  "ok both rows show the day's recordings",
                                  "ok both windows present frames",
                                  "ok both windows in step",
                                  "ok picture devsync-view",
                                  "ok picture devsync-context-menu",
                                  "ok context menu shown",
                                  "ok pause holds both windows",
                                  "ok window 0 maximised, next frame enabled",
                                  "ok next frame steps both windows, still paused",
                                  "ok a second double click restores the 16 cells",
                                  "ok play resumes both windows",
                                  "ok the time scale moves both windows"};
    EXPECT_EQ(run.checks, expected);

    // CH1 alone, its stream stopped, then one play of CH1 and CH2; the seek's play of both.
    const std::vector<devsim::FrameRecord> plays = Received(0x803);
    ASSERT_GE(plays.size(), 3u);
    EXPECT_EQ(Numbers(plays[0]), (std::vector<unsigned>{0}));
    EXPECT_EQ(Numbers(plays[1]), (std::vector<unsigned>{0, 1})) << "one play carries both channels";
    EXPECT_EQ(Numbers(plays.back()), (std::vector<unsigned>{0, 1}));
    bool firstStopped = false;
    for (const devsim::FrameRecord& stop : Received(0x807))
        firstStopped |= std::memcmp(stop.guid, plays[0].guid, 16) == 0;
    EXPECT_TRUE(firstStopped) << "the stream of CH1 alone is stopped";
    const time_t seek = time_t(brasko_wire::GetU64(plays.back().payload.data()));
    struct tm local;
    ASSERT_TRUE(localtime_r(&seek, &local));
    EXPECT_EQ(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 36000) << "ten o'clock on the time scale";

    for (const char* name : {"devsync-view", "devsync-context-menu"}) {
        const QFileInfo png(QStringLiteral("%1/%2_%3.png").arg(shots, QLatin1String(name), QLatin1String(GetParam())));
        EXPECT_TRUE(png.exists() && png.size() > 0) << png.filePath().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DevSyncRoad, ::testing::Values("en", "zh"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
