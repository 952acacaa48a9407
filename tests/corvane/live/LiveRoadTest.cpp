// The live road through the real program on an X screen: a temporary program folder seeded with
// two simulated recorders this test serves ("DVR", 4 channels in "Site"; "DVR16", 16 in "Hall")
// and one that is never reached ("Offline", 2 in "Spare"), and a fourth that the peer adds into
// "Site" on the Create device page (2 channels it names "Gate" and "Yard"), driven by the peer
// program, which prints one line per check. Pictures go to build/screenshots/x11/.
#include <gtest/gtest.h>

#include "lexora/Lexora.h"
#include "tools/demoseed/DemoSeed.h"
#include "tests/corvane/live/RoadFolder.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>

#include <memory>
#include <ostream>
#include <string>

namespace {

const char kPassword[] = "road-device-pw";

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// A loopback port where nothing listens.
unsigned short ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const unsigned short port = server.serverPort();
    server.close();
    return port;
}

// The checks the peer prints, in order.
QStringList Expected()
{
    QStringList e;
    auto cells = [&e](int first, const char* area, int count) {
        for (int i = 0; i < count; ++i)
            e << QStringLiteral("ok cell %1 %2/CH%3 opened").arg(first + i).arg(QLatin1String(area)).arg(i + 1)
              << QStringLiteral("ok cell %1 %2/CH%3 requiring video, then 0x304").arg(first + i).arg(QLatin1String(area)).arg(i + 1)
              << QStringLiteral("ok cell %1 %2/CH%3 decodes").arg(first + i).arg(QLatin1String(area)).arg(i + 1)
              << QStringLiteral("ok cell %1 %2/CH%3 has a picture").arg(first + i).arg(QLatin1String(area)).arg(i + 1);
        for (int i = 0; i < count; ++i)
            e << QStringLiteral("ok cell %1 %2/CH%3 shows moving video").arg(first + i).arg(QLatin1String(area)).arg(i + 1);
    };
    e << "ok main window active" << "ok live view made" << "ok live page shown"
      << "ok tree: Site and Hall connected, Spare not" << "ok Site and Hall report their streams"
      << "ok picture live_channel_tree"
      << "ok 4 cells" << "ok Site dropped on cell 0";
    cells(0, "Site", 4);
    e << "ok picture live_4_cells" << "ok picture live_context_menu" << "ok context menu shown"
      << "ok cell toolbar over the bottom 30 pixels of cell 0" << "ok picture live_cell_toolbar"
      << "ok cell 0 dropped on cell 3" << "ok cells 0 and 3 exchanged" << "ok both cells still show pictures"
      << "ok 16 cells" << "ok Hall dropped on cell 0";
    cells(0, "Hall", 16);
    e << "ok picture live_16_cells" << "ok Site dropped on cell 12";
    cells(12, "Site", 4);
    e << "ok Site's channels grey";
    for (int cell = 12; cell < 16; ++cell)
        e << QStringLiteral("ok cell %1 ended abnormally").arg(cell);
    e << "ok picture live_abnormal_end" << "ok group made" << "ok scheme made" << "ok group listed"
      << "ok group members listed" << "ok picture live_group_pane" << "ok scheme listed"
      << "ok scheme members listed" << "ok picture live_scheme_pane";
    // The recorder added by hand, its channels named by itself.
    e << "ok Create device page shown" << "ok Site chosen" << "ok device added"
      << "ok Site shows the device with its two channels" << "ok its channels named and streamed as it reports"
      << "ok the tree names them so under the device" << "ok 4 cells again";
    const QStringList added = {QStringLiteral("Added/Gate"), QStringLiteral("Added/Yard")};
    for (int i = 0; i < 2; ++i)
        e << QStringLiteral("ok cell %1 %2 opened").arg(i).arg(added[i])
          << QStringLiteral("ok cell %1 %2 requiring video, then 0x304").arg(i).arg(added[i])
          << QStringLiteral("ok cell %1 %2 decodes").arg(i).arg(added[i])
          << QStringLiteral("ok cell %1 %2 has a picture").arg(i).arg(added[i]);
    for (int i = 0; i < 2; ++i)
        e << QStringLiteral("ok cell %1 %2 shows moving video").arg(i).arg(added[i]);
    return e;
}

class LiveRoad : public road_test::RoadTest
{
protected:
    void SetUp() override
    {
        MakeFolder(LIVE_ROAD_PEER);
        if (HasFatalFailure())
            return;
        m_dvr = road_test::Recorder(4, kPassword);
        m_dvr16 = road_test::Recorder(16, kPassword);
        // Not seeded: the peer adds it on the Create device page; it names its channels itself.
        m_added = road_test::Recorder(2, kPassword);
        ASSERT_TRUE(m_dvr && m_dvr16 && m_added);
        ASSERT_TRUE(m_added->Requests().SetChannelName(0, "Gate") && m_added->Requests().SetChannelName(1, "Yard"));
        SeedFolder(kPassword, {{"DVR", "Site", m_dvr->Port(), 4},
                               {"DVR16", "Hall", m_dvr16->Port(), 16},
                               {"Offline", "Spare", ClosedPort(), 2}});
    }

    std::unique_ptr<devsim::Device> m_dvr16;
    std::unique_ptr<devsim::Device> m_added;
};

} // namespace

TEST_P(LiveRoad, RegisterLogInOpenTheLiveViewAndWatchBothRecorders)
{
    const bool zh = std::string(GetParam()) == "zh";
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", zh ? 0x804 : 0x409);
    const QString shots = QStringLiteral(KORVEL_SCREENSHOT_DIR "/x11");
    QString menu;
    bool stopped = false;
    const road_test::PeerResult run =
        road_test::RunPeer(m_folder, shots, QString::fromLatin1(GetParam()), [&](const QString& line) {
            if (line == QLatin1String("stop:DVR")) {
                m_dvr->Stop();
                stopped = true;
                return true;
            }
            if (line.startsWith(QLatin1String("menu: "))) {
                menu = line.mid(6);
                return true;
            }
            return false;
        }, 240000, {QString::number(m_added->Port()), QLatin1String(kPassword)});
    EXPECT_TRUE(run.ended) << "the peer did not end";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(run.checks, Expected());
    // A playing channel of a recorder with two streams, talkback and PTZ and no sound: the main
    // stream chosen for four cells.
    const QStringList entries = {T("IDCS_SNAP"), T("IDCS_PTZ_TALKBACK"), T("IDCS_PTZ_CTRL"),
                                 QStringLiteral("[x] 1 D1 25fps"), QStringLiteral("[ ] 2 CIF 25fps"),
                                 T("IDCS_CAMERA_CONFIG"), T("IDCS_CLOSE_PREVIEW")};
    EXPECT_EQ(menu, entries.join(QStringLiteral(" | ")));
    for (const char* name : {"live_channel_tree", "live_4_cells", "live_context_menu", "live_cell_toolbar",
                             "live_16_cells", "live_group_pane", "live_scheme_pane"}) {
        const QFileInfo png(QStringLiteral("%1/%2_%3.png").arg(shots, QLatin1String(name), QLatin1String(GetParam())));
        EXPECT_TRUE(png.exists() && png.size() > 0) << png.filePath().toStdString();
    }
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
}

INSTANTIATE_TEST_SUITE_P(Languages, LiveRoad, ::testing::Values("en", "zh"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
