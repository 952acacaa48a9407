// Shell figures: one status-bar tick, and a login decided by the database (the start-up's road).
#include <benchmark/benchmark.h>

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/shell/OnlineUserManager.h"
#include "platform/pwhash/PwHash.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

void BM_StatusBarTick(benchmark::State& state)
{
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
    QFile schema(QStringLiteral(KORVEL_SOURCE_DIR "/data/SystemDb.sql"));
    if (!schema.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no schema");
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr);
    const std::string hash = PwHash::Make("right").value_or(std::string());
    const std::string insert = "INSERT INTO T_USER_INFO (USER_ID, NAME, PWD, USER_LEVEL, LOCK_AND_UNLOCK_FLAG,"
                               " MAC_LIMITED_FLAG, RIGHTS_CTRL_ENABLE_FLAG) VALUES (11, 'admin', '" + hash + "', 5, 0, 0, 0)";
    sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    CConfigPaths::SetProgramFolder(dir.path());
    CDatabaseManager::Instance()->Initial(0x1201, path);
    for (auto _ : state) {
        unsigned int id = 0;
        unsigned char level = 0;
        benchmark::DoNotOptimize(COnlineUserManager::Instance()->UserLogin(QStringLiteral("admin"), QStringLiteral("right"),
                                                                           QString(), id, level));
        COnlineUserManager::Instance()->ClearAllInfo();
    }
    CDatabaseManager::Instance()->Quit();
    CDatabaseManager::Release();
    CConfigPaths::SetProgramFolder(QString());
}
BENCHMARK(BM_UserLoginDatabase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
