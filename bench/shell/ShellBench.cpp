// Shell figures: one status-bar tick, a login decided by the database, and the start-up's stages
// on a program folder whose database holds 1,000 devices of 16 channels.
#include <benchmark/benchmark.h>

#include "bench/common/QtBenchMain.h"

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/OnlineUserManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/pwhash/PwHash.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

// Times the status bar and the database login inside this process, but the window's start-up in a
// child process. For that, BM_StartupStages fills a temporary folder with a database, the language
// files and a copy of this executable, then runs the copy with kStartupFlag. The mode hook in main
// sends the child to RunStartup, which prints one line per stage. The parent parses those lines by
// stage name and adds up the times, so names and line format must agree on both sides.
const unsigned int kAppNode = 0x1201;
const int kDevices = 1000;
const int kChannels = 16;
const char kStartupFlag[] = "--shell-startup";

// A database of the schema in the folder, with the super administrator "admin" / "right".
bool MakeDatabase(const QString& path)
{
    QFile schema(QStringLiteral(KORVEL_SOURCE_DIR "/data/SystemDb.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // sqlite3_exec runs each statement of the schema text in turn.
    bool ok = sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    const std::string hash = PwHash::Make("right").value_or(std::string());
    const std::string insert = "INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL, LOCK_AND_UNLOCK_FLAG,"
                               " MAC_LIMITED_FLAG, RIGHTS_CTRL_ENABLE_FLAG) VALUES (11, 'admin', '" + hash + "', 5, 0, 0, 0)";
    // The user is inserted just when the schema went in, and the database is closed either way.
    ok = ok && sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Needs a database that already has its schema, so MakeDatabase comes first. It writes 1000
// devices and 16000 channels.
void AddDevices(const QString& path)
{
    std::vector<_ncfg_device_info> devices;
    std::vector<_ncfg_device_ch_info> channels;
    for (int d = 0; d < kDevices; ++d) {
        _ncfg_device_info dev{};
        // IDs are spaced by 100 to leave room for the 16 channels that follow each device: device
        // 2 is 1000200 and its channels are 1000201 to 1000216. Raising kChannels above 99 would
        // make the IDs collide.
        dev.nodeID = 1000000 + d * 100;
        std::snprintf(dev.name, sizeof dev.name, "dvr %d", d);
        std::strcpy(dev.address, "127.0.10.1");
        dev.port = 9000;
        dev.channelCount = kChannels;
        dev.nodeType = 0x102;
        devices.push_back(dev);
        for (int c = 0; c < kChannels; ++c) {
            _ncfg_device_ch_info ch{};
            ch.deviceID = dev.nodeID;
            ch.channelNumber = uint64_t(c);
            ch.nodeID = dev.nodeID + 1 + c;
            std::snprintf(ch.name, sizeof ch.name, "camera %d", c);
            channels.push_back(ch);
        }
    }
    CConfigPack pack;
    const OPERATOR_TYPE op = OPERATOR_ADD;
    const unsigned int destination = 0;
    pack.AddListItemInfo(devices, static_cast<unsigned long>(ITEM_DEVICE_INFO), op, destination);
    pack.AddListItemInfo(channels, static_cast<unsigned long>(ITEM_DEVICE_CH_INFO), op, destination);
    // A local manager, so that filling the fixture leaves the singleton alone.
    CDatabaseManager writer;
    writer.Initial(kAppNode, path);
    writer.UpdateDataToDataBase(&pack);
}

void BM_StatusBarTick(benchmark::State& state)
{
    // The bar's texts, as the program has them after its start.
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    CFrameStatusBar bar(nullptr);
    for (auto _ : state)
        bar.slTimeout();
}
BENCHMARK(BM_StatusBarTick)->Unit(benchmark::kMicrosecond);

// The database path at the default password cost: what the operator waits for at the login.
void BM_UserLoginDatabase(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/SystemDb.db3");
    if (!MakeDatabase(path)) {
        state.SkipWithError("no schema");
        return;
    }
    // Both the program folder and the singleton manager must point at the fixture before the first
    // login.
    CConfigPaths::SetProgramFolder(dir.path());
    CDatabaseManager::Instance()->Initial(kAppNode, path);
    for (auto _ : state) {
        unsigned int id = 0;
        unsigned char level = 0;
        benchmark::DoNotOptimize(COnlineUserManager::Instance()->UserLogin(QStringLiteral("admin"), QStringLiteral("right"),
                                                                           QString(), id, level));
        // Removes the user again, so each login starts from the same state. This call is part of
        // the measured time.
        COnlineUserManager::Instance()->ClearAllInfo();
    }
    // The singleton would outlive this function, so it is shut down and released before the
    // temporary folder is deleted.
    CDatabaseManager::Instance()->Quit();
    CDatabaseManager::Release();
    CConfigPaths::SetProgramFolder(QString());
}
BENCHMARK(BM_UserLoginDatabase)->Unit(benchmark::kMillisecond);

// In the copy of this program inside the fixture folder: the window's start-up stages, the login
// dialog answered as soon as it shows. Prints "<stage> <ms>" lines.
int RunStartup()
{
    // A modal dialog blocks its caller in a nested event loop, so nothing after window->Initial()
    // can answer it. A timer still fires inside that loop. Other dialogs are rejected, since
    // nobody is there to close them and the child would hang until the parent's timeout.
    auto* answer = new QTimer(qApp);
    QObject::connect(answer, &QTimer::timeout, []() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* login = qobject_cast<LoginDlg*>(modal)) {
            login->userBox()->setEditText(QStringLiteral("admin"));
            login->passwordEdit()->setText(QStringLiteral("right"));
            login->slot_login();
        } else if (auto* dlg = qobject_cast<QDialog*>(modal)) {
            dlg->reject();
        }
    });
    answer->start(1);
    auto* window = new MainWindow;
    QElapsedTimer clock;
    // Prints the name, the milliseconds and 1 or 0 for success, such as "Ready 12.345 1". In calls
    // like stage("Ready", window->Ready()) the argument is evaluated first, so the clock read
    // inside covers that work. The restart comes after the printing, which keeps the output out of
    // the next stage.
    auto stage = [&clock](const char* name, bool ok) {
        std::printf("%s %.3f %d\n", name, double(clock.nsecsElapsed()) / 1e6, ok ? 1 : 0);
        clock.restart();
    };
    clock.start();
    bool ok = window->Initial();
    stage("Initial", ok);
    // The login is over, so the later stages run without the 1 ms timer disturbing their figures.
    answer->stop();
    if (ok) {
        stage("Ready", window->Ready());
        // Just Initial and Start decide the exit code; the results of Ready and ShowHistoryView
        // are printed but do not fail the run.
        ok = window->Start();
        stage("Start", ok);
        stage("ShowHistoryView", window->ShowHistoryView());
    }
    std::fflush(stdout);
    delete window;
    return ok ? 0 : 1;
}

// Copies the files directly inside the folder and does not descend into subfolders. QFile::copy
// refuses to overwrite, so an existing target file makes this return false.
bool CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir dir(from);
    for (const QString& f : dir.entryList(QDir::Files))
        if (!QFile::copy(dir.filePath(f), to + QLatin1Char('/') + f))
            return false;
    return true;
}

// The start-up runs once per process (its managers are singletons), so each iteration runs a copy
// of this program from a fresh fixture folder. The database manager's own start is timed on the
// same fixture beforehand for its share.
void BM_StartupStages(benchmark::State& state)
{
    double initial = 0, ready = 0, start = 0, history = 0, dbStart = 0;
    for (auto _ : state) {
        // Building the fixture takes long and is no part of the start-up, so the benchmark's clock
        // stands still meanwhile.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString folder = dir.path();
        const QString db = folder + QStringLiteral("/SystemDb.db3");
        if (!MakeDatabase(db) || !CopyTree(QStringLiteral(KORVEL_SOURCE_DIR "/data/language"), folder + QStringLiteral("/language")) ||
            !QFile::copy(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"), folder + QStringLiteral("/FuncPaneCfg.xml")) ||
            !QFile::copy(QCoreApplication::applicationFilePath(), folder + QStringLiteral("/client"))) {
            state.SkipWithError("fixture folder");
            return;
        }
        AddDevices(db);
        {
            // The scope ends this manager before the child opens the same database.
            CDatabaseManager manager;
            manager.Initial(kAppNode, db);
            QElapsedTimer t;
            // Started after Initial, so dbStart covers the manager's Start alone.
            t.start();
            const bool started = manager.Start();
            dbStart += double(t.nsecsElapsed()) / 1e6;
            manager.Stop();
            if (!started) {
                state.SkipWithError("database start");
                return;
            }
        }
        state.ResumeTiming();
        QProcess child;
        child.setWorkingDirectory(folder);
        child.start(folder + QStringLiteral("/client"), QStringList{QString::fromLatin1(kStartupFlag)});
        // Allows the child two minutes. A timeout, a crash and a non-zero exit code are then
        // handled alike: kill does nothing to a process that has already ended, and the end of its
        // error output goes into the message.
        const bool finished = child.waitForFinished(120000);
        state.PauseTiming();
        if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            child.kill();
            child.waitForFinished();
            state.SkipWithError(("start-up failed: " + child.readAllStandardError().right(400).toStdString()).c_str());
            return;
        }
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            // Skips the empty piece after the last newline. Other output of the child is ignored
            // unless its first word is a stage name; "Start 41.250 1" adds 41.25 to start.
            if (f.size() < 2)
                continue;
            const double ms = f[1].toDouble();
            if (f[0] == "Initial")
                initial += ms;
            else if (f[0] == "Ready")
                ready += ms;
            else if (f[0] == "Start")
                start += ms;
            else if (f[0] == "ShowHistoryView")
                history += ms;
        }
        // The next round begins with PauseTiming, which expects a running timer.
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["Initial_ms"] = initial / n;
    state.counters["Ready_ms"] = ready / n;
    state.counters["Start_ms"] = start / n;
    state.counters["ShowHistoryView_ms"] = history / n;
    state.counters["DbStart_ms"] = dbStart / n;
    const double total = initial + ready + start + history;
    // An estimate, as the two times come from different processes on the same fixture: 20 ms
    // against a Start stage of 80 ms gives 0.25.
    state.counters["DbStart_share_of_Start"] = start > 0 ? dbStart / start : 0;
    state.counters["DbStart_share_of_all"] = total > 0 ? dbStart / total : 0;
}
BENCHMARK(BM_StartupStages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchbase::QtBenchSetup setup;
    setup.languages = false;
    // Returns -1 when the flag is not the first argument, which cannot be mistaken for
    // RunStartup's exit codes 0 and 1. The count is checked before args[1] is read.
    setup.mode = [](int count, char** args) {
        return count > 1 && std::strcmp(args[1], kStartupFlag) == 0 ? RunStartup() : -1;
    };
    return benchbase::RunQtBenchmarks(argc, argv, setup);
}
