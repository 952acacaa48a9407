// The playback road through the real program on an X screen: a temporary program folder seeded
// with the simulated recorder "DVR" (4 channels in "Site", the default recordings of every day)
// that this test serves. The peer plays two channels and downloads a 20-second range of two of
// them; each file written is then read with ffprobe and decoded whole with ffmpeg. Pictures go
// to build/screenshots/x11/.
#include <gtest/gtest.h>

#include "tests/corvane/live/RoadFolder.h"
#include "tools/demoseed/DemoSeed.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <memory>
#include <ostream>
#include <string>

namespace {

const char kPassword[] = "playback-road-pw";

struct ToolRun
{
    int exitCode = -1;
    QByteArray out, err;
};

ToolRun Tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    ToolRun r;
    if (!p.waitForStarted(15000) || !p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

class PlaybackViewRoad : public road_test::RoadTest
{
protected:
    void SetUp() override
    {
        StartWithRecorder(PLAYBACK_VIEW_ROAD_PEER, kPassword, 0, [](devsim::StreamOptions& o) {
            // Recorded streams follow the day's recordings, a playback paced by its frame indexes.
            o.followRecordings = true;
            o.playbackFlowControl = true;
            // Backups at twice the clip's rate: the task list shows its rows a while.
            o.speed = 2.0;
            o.paceBackup = true;
        });
        // The default backup folder of the settings, as a desktop home has it.
        ASSERT_TRUE(QDir().mkpath(m_folder.user("home") + QStringLiteral("/Movies")));
    }
};

} // namespace

TEST_P(PlaybackViewRoad, PlaysTwoChannelsAndDownloadsARangeIntoPlayableMatroskaFiles)
{
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    ASSERT_FALSE(ffprobe.isEmpty() || ffmpeg.isEmpty()) << "ffmpeg's programs (scripts/install-deps.sh)";
    const QString shots = QStringLiteral(KORVEL_SCREENSHOT_DIR "/x11");
    QString backup;
    const road_test::PeerResult run =
        road_test::RunPeer(m_folder, shots, QString::fromLatin1(GetParam()), [&](const QString& line) {
            if (!line.startsWith(QLatin1String("backup:")))
                return false;
            backup = line.mid(7);
            return true;
        });
    EXPECT_TRUE(run.ended) << "the peer did not end";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    const QStringList expected = {"ok main window active",
                                  "ok DVR with four channels in the tree",
                                  "ok playback view made",
                                  "ok playback view tabbed and shown",
                                  "ok side bar on today, four types, no synchronous play",
                                  "ok tree shows Site and its four channels",
                                  "ok DVR connected",
                                  "ok video pane with its display frame",
                                  "ok window 0 plays channel 1",
                                  "ok row 0 shows the day's four recordings",
                                  "ok the handle follows the frames",
                                  "ok channel 2 dropped on window 1 plays there",
                                  "ok picture playback-view",
                                  "ok picture playback-context-menu",
                                  "ok picture playback-event-list",
                                  "ok backup page shown",
                                  "ok the path dialog offers the home's Movies folder",
                                  "ok backup started into the folder with a task row",
                                  "ok picture backup-page",
                                  "ok picture download-task-list",
                                  "ok both downloads done, rows gone"};
    EXPECT_EQ(run.checks, expected);
    for (const char* name :
         {"playback-view", "playback-context-menu", "playback-event-list", "backup-page", "download-task-list"}) {
        const QFileInfo png(QStringLiteral("%1/%2_%3.png").arg(shots, QLatin1String(name), QLatin1String(GetParam())));
        EXPECT_TRUE(png.exists() && png.size() > 0) << png.filePath().toStdString();
    }

    // yyyyMMdd_100000_<stream ID> of today, one per channel.
    ASSERT_FALSE(backup.isEmpty());
    const QStringList files = QDir(backup).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
    const QRegularExpression name(QStringLiteral("^%1_100000_\\d+$").arg(QDate::currentDate().toString("yyyyMMdd")));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(name.match(file).hasMatch());
        const QString path = QDir(backup).filePath(file);
        const ToolRun probe = Tool(ffprobe, {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", path});
        ASSERT_EQ(probe.exitCode, 0) << probe.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(probe.out).object();
        EXPECT_TRUE(json["format"].toObject()["format_name"].toString().contains("matroska"))
            << probe.out.toStdString();
        const QJsonArray streams = json["streams"].toArray();
        ASSERT_EQ(streams.size(), 1) << "video only";
        const QJsonObject video = streams[0].toObject();
        EXPECT_EQ(video["codec_name"].toString(), QStringLiteral("h264"));
        EXPECT_EQ(video["width"].toInt(), 704);
        EXPECT_EQ(video["height"].toInt(), 576);
        // From the key frame at or before 10:00:00 up to 10:00:20.
        const double seconds = json["format"].toObject()["duration"].toString().toDouble();
        EXPECT_GE(seconds, 18.0);
        EXPECT_LE(seconds, 26.0);
        const ToolRun decode = Tool(ffmpeg, {"-v", "error", "-i", path, "-f", "null", "-"});
        EXPECT_EQ(decode.exitCode, 0);
        EXPECT_TRUE(decode.err.trimmed().isEmpty()) << decode.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PlaybackViewRoad, ::testing::Values("en", "zh"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
