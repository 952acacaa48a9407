// The database manager's write and load, the area-tree order, the node-ID counter and the right
// check. Each run builds its own database from data/SystemDb.sql in a temporary folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"
#include "tests/TempFolder.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

namespace {

const int kDevices = 2000;
const int kChannels = 32;

struct TempDir {
    std::string path;
    TempDir()
    {
        path = MakeTempFolder("dbmgr_bench_");
    }
    ~TempDir() { (void)system(("rm -rf '" + path + "'").c_str()); }
};

std::string CreateDatabase(const std::string& dir)
{
    std::ifstream in(std::string(KORVEL_SOURCE_DIR) + "/data/SystemDb.sql");
    std::stringstream schema;
    schema << in.rdbuf();
    const std::string path = dir + "/SystemDb.db3";
    unlink(path.c_str());
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

template <class T> void Add(CConfigPack& pack, uint32_t item, const std::vector<T>& records)
{
    const unsigned long id = item;
    const OPERATOR_TYPE op = OPERATOR_ADD;
    const unsigned int destination = 0;
    pack.AddListItemInfo(records, id, op, destination);
}

void DevicePack(CConfigPack& pack)
{
    std::vector<_ncfg_device_info> devices;
    std::vector<_ncfg_device_ch_info> channels;
    for (int d = 0; d < kDevices; ++d) {
        _ncfg_device_info dev{};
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
    Add(pack, ITEM_DEVICE_INFO, devices);
    Add(pack, ITEM_DEVICE_CH_INFO, channels);
}

// The same rows, one autocommit statement each.
double AutocommitSeconds(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_stmt* dev = nullptr;
    sqlite3_stmt* ch = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO T_DEVICE_NODE (DEVICE_ID, DEVICE_IP, DEVICE_PORT, DEVICE_NAME, "
                           "DEVICE_CHANNELS, DEVICE_NODE_TYPE) VALUES (?, '127.0.10.1', 9000, ?, 32, 258)",
                       -1, &dev, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO T_DEVICE_CHLS_INFO (NODE_ID, CHL_NUMBER, NODE_PARENT_ID, CHANNEL_NAME) "
                           "VALUES (?, ?, ?, ?)",
                       -1, &ch, nullptr);
    const auto start = std::chrono::steady_clock::now();
    for (int d = 0; d < kDevices; ++d) {
        const int id = 1000000 + d * 100;
        const std::string name = "dvr " + std::to_string(d);
        sqlite3_bind_int(dev, 1, id);
        sqlite3_bind_text(dev, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(dev);
        sqlite3_reset(dev);
        for (int c = 0; c < kChannels; ++c) {
            const std::string chName = "camera " + std::to_string(c);
            sqlite3_bind_int(ch, 1, id + 1 + c);
            sqlite3_bind_int(ch, 2, c);
            sqlite3_bind_int(ch, 3, id);
            sqlite3_bind_text(ch, 4, chName.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(ch);
            sqlite3_reset(ch);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sqlite3_finalize(dev);
    sqlite3_finalize(ch);
    sqlite3_close(db);
    return seconds;
}

void BM_WritePack(benchmark::State& state)
{
    TempDir dir;
    CConfigPack pack;
    DevicePack(pack);
    const double rows = kDevices * (1 + kChannels);
    double packSeconds = 0;
    double baseSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = CreateDatabase(dir.path);
        CDatabaseManager manager;
        manager.Initial(0x1201, QString::fromStdString(path));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(manager.UpdateDataToDataBase(&pack));
        packSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        baseSeconds += AutocommitSeconds(CreateDatabase(dir.path));
        state.ResumeTiming();
    }
    state.counters["rows_per_s"] = rows * double(state.iterations()) / packSeconds;
    state.counters["autocommit_rows_per_s"] = rows * double(state.iterations()) / baseSeconds;
    state.counters["speedup_vs_autocommit"] = baseSeconds / packSeconds;
}
BENCHMARK(BM_WritePack)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Start(benchmark::State& state)
{
    TempDir dir;
    const std::string path = CreateDatabase(dir.path);
    CARROW_SetExePath(dir.path.c_str());
    {
        CConfigPack pack;
        DevicePack(pack);
        CDatabaseManager writer;
        writer.Initial(0x1201, QString::fromStdString(path));
        writer.UpdateDataToDataBase(&pack);
    }
    for (auto _ : state) {
        CDatabaseManager manager;
        manager.Initial(0x1201, QString::fromStdString(path));
        benchmark::DoNotOptimize(manager.Start());
        state.PauseTiming();
        manager.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond);

// A chain of areas stored child-first: every level holds one row.
std::vector<_ncfg_disptch_device_info> ChildFirstTree(int n)
{
    std::vector<_ncfg_disptch_device_info> rows;
    for (int i = n; i >= 1; --i)
        rows.push_back({uint64_t(i), uint64_t(i / 2)});
    return rows;
}

double OrderSeconds(int n)
{
    const auto rows = ChildFirstTree(n);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(CDatabaseManager::OrderAreaTree(rows));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AreaTreeOrder(benchmark::State& state)
{
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small += OrderSeconds(10000);
        large += OrderSeconds(40000);
    }
    state.counters["ms_10000"] = 1000 * small / double(state.iterations());
    state.counters["ms_40000"] = 1000 * large / double(state.iterations());
    state.counters["ratio_40000_to_10000"] = large / small;
}
BENCHMARK(BM_AreaTreeOrder)->Unit(benchmark::kMillisecond);

void BM_NodeID(benchmark::State& state)
{
    TempDir dir;
    CARROW_SetExePath(dir.path.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(CARROW_GetNodeIDValue());
    state.counters["values_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NodeID);

// Baseline: the value written and synced on every call.
void BM_NodeIDSyncEach(benchmark::State& state)
{
    TempDir dir;
    const std::string path = dir.path + "/counter";
    unsigned int value = 0;
    for (auto _ : state) {
        value += 2;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        benchmark::DoNotOptimize(::write(fd, &value, sizeof value));
        ::fsync(fd);
        ::close(fd);
    }
    state.counters["values_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NodeIDSyncEach);

// Five levels of areas, ten devices of 1,000 channels in the deepest; the user's only entry is on
// the top area, so every check walks the whole chain.
void BM_CheckNodeRight(benchmark::State& state)
{
    TANDREL_Initial(0x1201);
    OSPRY_Initial(0x1201);
    CConfigPack pack;
    std::vector<_ncfg_area_info> areas;
    std::vector<_ncfg_disptch_device_info> tree;
    for (uint32_t level = 1; level <= 5; ++level) {
        _ncfg_area_info a{};
        a.nodeID = 100 + level;
        areas.push_back(a);
        tree.push_back({100 + level, level == 1 ? 0 : 100 + level - 1});
    }
    std::vector<_ncfg_device_info> devices;
    std::vector<_ncfg_device_ch_info> channels;
    for (uint32_t d = 0; d < 10; ++d) {
        _ncfg_device_info dev{};
        dev.nodeID = 1000 + d * 2000;
        dev.nodeType = 0x102;
        dev.channelCount = 1000;
        devices.push_back(dev);
        tree.push_back({dev.nodeID, 105});
        for (uint32_t c = 0; c < 1000; ++c) {
            _ncfg_device_ch_info ch{};
            ch.deviceID = dev.nodeID;
            ch.channelNumber = c;
            ch.nodeID = dev.nodeID + 1 + c;
            channels.push_back(ch);
        }
    }
    Add(pack, ITEM_AREA_INFO, areas);
    Add(pack, ITEM_DEVICE_INFO, devices);
    Add(pack, ITEM_DEVICE_CH_INFO, channels);
    Add(pack, ITEM_AREA_TREE, tree);
    _user_info user{};
    user.userID = 7;
    user.userLevel = 2;
    Add(pack, ITEM_USER_INFO, std::vector<_user_info>{user});
    Add(pack, ITEM_NODE_ACCESS_RIGHTS, std::vector<_node_access_rights>{{7, 101, 0x1FF}});
    TANDREL_UpdateNodeInfo(&pack);
    OSPRY_UpdateNodeInfo(&pack);
    CUserIterator it(7u);
    CUserNode* node = it.GetNext();
    const unsigned long long live = 0x2;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(node->CheckNodeRight(uint32_t(channels[i].nodeID), live));
        i = (i + 1) % channels.size();
    }
    OSPRY_Quit();
    TANDREL_Quit();
}
BENCHMARK(BM_CheckNodeRight)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
