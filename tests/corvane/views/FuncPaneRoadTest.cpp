// The function pane's road through the real program on an X screen, on a fresh program folder
// seeded with one simulated recorder that this test serves: after a live view played and the
// function pane showed, the empty cells of a new live view and of the next view are the cell
// background on the screen, the "Playback" board makes one playback view
// that comes back after a restart, and every main and child link of the function pane and of the
// system-settings menu opens its page. Pictures go to build/screenshots/x11/.
#include <gtest/gtest.h>

#include "tests/corvane/live/RoadFolder.h"
#include "tools/demoseed/DemoSeed.h"
#include "tools/devsim/DevSim.h"

#include <QFile>
#include <QXmlStreamReader>

#include <memory>
#include <ostream>
#include <string>

namespace {

const char kPassword[] = "funcpane-road-pw";

// "<section> <CMDID> opens its page" for every main and child link of the shipped layout's function
// pane and system-settings menu, in file order.
QStringList LinkChecks()
{
    QStringList out;
    QFile f(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader r(&f);
    QString section;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("funPane") || r.name() == QLatin1String("systemManager")
            || r.name() == QLatin1String("subPage") || r.name() == QLatin1String("resumeCfg"))
            section = r.name().toString();
        if (section != QLatin1String("funPane") && section != QLatin1String("systemManager"))
            continue;
        QString id;
        if (r.name() == QLatin1String("id"))
            id = r.readElementText();
        else if (r.name() == QLatin1String("item"))
            id = r.attributes().value(QStringLiteral("id")).toString();
        if (!id.isEmpty())
            out << QStringLiteral("ok %1 %2 opens its page").arg(section, id);
    }
    return out;
}

class FuncPaneRoad : public road_test::RoadTest
{
protected:
    void SetUp() override { StartWithRecorder(FUNCPANE_ROAD_PEER, kPassword); }
};

} // namespace

TEST_P(FuncPaneRoad, BoardsAndLinksOpenPagesAndNewViewsShowNoStalePixels)
{
    const QString shots = QStringLiteral(KORVEL_SCREENSHOT_DIR "/x11");
    const QString lang = QString::fromLatin1(GetParam());
    QString playback;
    const road_test::PeerResult first = road_test::RunPeer(
        m_folder, shots, lang,
        [&](const QString& line) {
            if (!line.startsWith(QLatin1String("playback:")))
                return false;
            playback = line.mid(9);
            return true;
        },
        180000);
    EXPECT_TRUE(first.ended) << "the peer did not end";
    EXPECT_EQ(first.status, QProcess::NormalExit);
    EXPECT_EQ(first.exitCode, 0);
    const QStringList links = LinkChecks();
    ASSERT_GT(links.size(), 40);
    QStringList expected = {"ok main window active",
                            "ok function pane shown",
                            "ok live view tab",
                            "ok live page shown",
                            "ok Site's channels have their streams",
                            "ok Site dropped on the live view",
                            "ok live cells play",
                            "ok picture live-view-playing",
                            "ok function pane shown before the new view",
                            "ok live view made from the tab bar",
                            "ok new live view's empty cells show the cell background",
                            "ok picture new-live-view",
                            "ok synchronous playback tab",
                            "ok synchronous playback shown",
                            "ok next view's empty cells show the cell background",
                            "ok picture next-view-after-new-live-view",
                            "ok function pane shown again",
                            "ok playback board shown",
                            "ok one playback view",
                            "ok playback tab shown",
                            "ok side bar shown",
                            "ok picture playback-from-board",
                            "ok function pane shown again",
                            "ok playback board shown",
                            "ok one playback view",
                            "ok playback tab shown",
                            "ok side bar shown",
                            "ok picture playback-second-click",
                            "ok second click opens the same view",
                            "ok links read"};
    expected += links;
    EXPECT_EQ(first.checks, expected);
    ASSERT_FALSE(playback.isEmpty());

    // The restart: the playback view is made again from its record, and the board opens it.
    const road_test::PeerResult again =
        road_test::RunPeer(m_folder, shots, lang, [](const QString&) { return false; }, 90000,
                           {QStringLiteral("again"), playback});
    EXPECT_TRUE(again.ended) << "the peer did not end";
    EXPECT_EQ(again.exitCode, 0);
    const QStringList restored = {"ok main window active",
                                  "ok playback view restored with its tab",
                                  "ok function pane shown again",
                                  "ok playback board shown",
                                  "ok one playback view",
                                  "ok playback tab shown",
                                  "ok side bar shown",
                                  "ok picture playback-after-restart",
                                  "ok the board opens the restored view"};
    EXPECT_EQ(again.checks, restored);
}

INSTANTIATE_TEST_SUITE_P(Languages, FuncPaneRoad, ::testing::Values("en", "zh"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
