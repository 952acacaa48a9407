// A program folder for a road test, laid out like build/bin/: the languages, the function-pane
// layout, a database of the schema alone and the road peer as its client, with a home, XDG
// folders and a temporary folder of its own; the recorders it is seeded with; and the peer run
// there on the X screen, its check lines collected. RoadTest is the start the road tests share.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tools/demoseed/DemoSeed.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace road_test {

// A started recorder of devsim with the "admin" account; null when it could not listen.
inline std::unique_ptr<devsim::Device> Recorder(unsigned channels, const char* password)
{
    devsim::DeviceConfig c;
    c.kind = devsim::Kind::kRecorder;
    c.channels = channels;
    c.accounts.push_back({"admin", password});
    auto d = std::make_unique<devsim::Device>(c);
    return d->Start() ? std::move(d) : nullptr;
}

class ProgramFolder
{
public:
    // Fills the folder; false with the reason when a part is missing.
    bool Make(const QString& sourceDir, const QString& peer, QString& error)
    {
        if (!m_folder.isValid() || !m_user.isValid()) {
            error = QStringLiteral("no temporary folder");
            return false;
        }
        // The peer's home, XDG folders and TMPDIR, empty: nothing of the runner's home reaches it.
        for (const char* name : kUserFolders)
            if (!QDir().mkpath(user(name))) {
                error = user(name);
                return false;
            }
        QFile::setPermissions(user("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(m_folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir().mkpath(path("language"));
        const QDir lang(sourceDir + QStringLiteral("/data/language"));
        for (const QString& f : lang.entryList(QDir::Files))
            if (!QFile::copy(lang.filePath(f), path("language/") + f)) {
                error = f;
                return false;
            }
        if (!QFile::copy(sourceDir + QStringLiteral("/data/FuncPaneCfg.xml"), path("FuncPaneCfg.xml"))
            || !QFile::copy(peer, path("client"))) {
            error = QStringLiteral("FuncPaneCfg.xml or the peer");
            return false;
        }
        QFile::setPermissions(path("FuncPaneCfg.xml"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile schema(sourceDir + QStringLiteral("/data/SystemDb.sql"));
        if (!schema.open(QIODevice::ReadOnly)) {
            error = schema.fileName();
            return false;
        }
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {path("SystemDb.db3")});
        if (!sqlite.waitForStarted()) {
            error = QStringLiteral("sqlite3");
            return false;
        }
        sqlite.write(schema.readAll());
        sqlite.closeWriteChannel();
        sqlite.waitForFinished();
        QFile::setPermissions(path("SystemDb.db3"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }

    QString path(const char* name) const { return m_folder.path() + QLatin1Char('/') + QLatin1String(name); }
    QString folder() const { return m_folder.path(); }
    // One of the peer's own folders: "home", "config", "data", "cache", "run" or "tmp".
    QString user(const char* name) const { return m_user.path() + QLatin1Char('/') + QLatin1String(name); }

private:
    static constexpr const char* kUserFolders[] = {"home", "config", "data", "cache", "run", "tmp"};
    QTemporaryDir m_folder;
    QTemporaryDir m_user;
};

struct PeerResult
{
    QStringList checks; // the "ok ..." and "FAIL ..." lines, in order
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
};

// Runs the folder's client with the picture folder, the language and the extra arguments on xcb;
// every other line goes to `line` first, which answers whether it took it (the rest is printed).
inline PeerResult RunPeer(const ProgramFolder& folder, const QString& shots, const QString& lang,
                          const std::function<bool(const QString&)>& line, int ms = 240000,
                          const QStringList& extra = QStringList())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), folder.user("home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.user("config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.user("data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), folder.user("cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.user("run"));
    env.insert(QStringLiteral("TMPDIR"), folder.user("tmp"));
    env.insert(QStringLiteral("LC_ALL"), lang == QLatin1String("zh") ? QStringLiteral("zh_CN.UTF-8") : QStringLiteral("C.UTF-8"));
    QProcess peer;
    peer.setProcessEnvironment(env);
    peer.setProcessChannelMode(QProcess::SeparateChannels);
    peer.start(folder.path("client"), QStringList{shots, lang} + extra);
    PeerResult result;
    if (!peer.waitForStarted(15000))
        return result;
    QElapsedTimer timer;
    timer.start();
    while (peer.state() != QProcess::NotRunning && timer.elapsed() < ms) {
        peer.waitForReadyRead(200);
        while (peer.canReadLine()) {
            const QString text = QString::fromUtf8(peer.readLine()).trimmed();
            if (text.startsWith(QLatin1String("ok ")) || text.startsWith(QLatin1String("FAIL "))) {
                // A failed check is printed whole: a list comparison shows only its start.
                if (text.startsWith(QLatin1String("FAIL ")))
                    std::printf("peer: %s\n", text.toUtf8().constData());
                result.checks << text;
            } else if (!text.isEmpty() && !line(text))
                std::printf("peer: %s\n", text.toUtf8().constData());
        }
    }
    result.ended = peer.state() == QProcess::NotRunning;
    if (!result.ended) {
        peer.kill();
        peer.waitForFinished();
    }
    std::printf("peer stderr:\n%s\n", peer.readAllStandardError().constData());
    result.status = peer.exitStatus();
    result.exitCode = peer.exitCode();
    return result;
}

// A road test, once per language: the program folder with its peer, seeded with the recorders
// the test serves.
class RoadTest : public ::testing::TestWithParam<const char*>
{
protected:
    void MakeFolder(const char* peer)
    {
        QString error;
        ASSERT_TRUE(m_folder.Make(QStringLiteral(KORVEL_SOURCE_DIR), QString::fromUtf8(peer), error))
            << error.toStdString();
    }
    void SeedFolder(const char* password, const std::vector<demoseed::Recorder>& recorders)
    {
        std::string error;
        ASSERT_EQ(demoseed::Seed(m_folder.folder().toStdString(), m_folder.path("SystemDb.db3").toStdString(),
                                 password, recorders, error),
                  demoseed::kSeeded)
            << error;
    }
    // The folder seeded with devsim's recorder "DVR" of four channels in "Site" (`sensors` alarm
    // inputs), `streams` editing its stream options first.
    void StartWithRecorder(const char* peer, const char* password, int sensors = 0,
                           const std::function<void(devsim::StreamOptions&)>& streams = nullptr)
    {
        MakeFolder(peer);
        if (HasFatalFailure())
            return;
        m_dvr = Recorder(4, password);
        ASSERT_TRUE(m_dvr);
        if (streams) {
            devsim::StreamOptions o = m_dvr->Streams().Options();
            streams(o);
            m_dvr->Streams().SetOptions(o);
        }
        demoseed::Recorder dvr{"DVR", "Site", m_dvr->Port(), 4};
        dvr.sensors = sensors;
        SeedFolder(password, {dvr});
    }

    ProgramFolder m_folder;
    std::unique_ptr<devsim::Device> m_dvr;
};

} // namespace road_test
