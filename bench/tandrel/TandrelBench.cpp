// The start-up pack through the node manager, snapshots of the tree and the whole-model export.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "tandrel/Tandrel.h"

namespace {

using namespace CONFIGPACK_STRUCT;

const unsigned int kDevices = 500, kChannelsPerDevice = 16, kSensors = 500, kAreas = 50;
const unsigned int kNodes = kDevices + kDevices * kChannelsPerDevice + kSensors + kAreas;

template <class R>
R Zero()
{
    R r;
    std::memset(&r, 0, sizeof(r));
    return r;
}

// 500 devices, 8000 channels with stream texts, 500 sensors, 50 areas and the area tree.
std::unique_ptr<CConfigPack> StartupPack()
{
    std::vector<_ncfg_device_info> devices;
    std::vector<_ncfg_device_ch_info> channels;
    std::vector<_ncfg_ch_stream_info> streams;
    std::vector<_ncfg_device_sensor_info> sensors;
    std::vector<_ncfg_area_info> areas;
    std::vector<_ncfg_disptch_device_info> tree;
    for (unsigned int a = 0; a < kAreas; ++a) {
        auto r = Zero<_ncfg_area_info>();
        r.nodeID = 100 + a;
        std::snprintf(r.name, sizeof(r.name), "Area %u", a);
        areas.push_back(r);
        if (a)
            tree.push_back({100 + a, 100});
    }
    for (unsigned int d = 0; d < kDevices; ++d) {
        const unsigned int id = 1000 + d;
        auto dev = Zero<_ncfg_device_info>();
        dev.nodeID = id;
        dev.nodeType = 0x102;
        std::snprintf(dev.name, sizeof(dev.name), "Recorder %u", d);
        devices.push_back(dev);
        tree.push_back({id, 100 + d % kAreas});
        auto sensor = Zero<_ncfg_device_sensor_info>();
        sensor.deviceID = id;
        sensor.nodeID = 900000 + d;
        sensors.push_back(sensor);
        for (unsigned int c = 0; c < kChannelsPerDevice; ++c) {
            const unsigned int chID = 100000 + d * kChannelsPerDevice + c;
            auto ch = Zero<_ncfg_device_ch_info>();
            ch.deviceID = id;
            ch.channelNumber = c;
            ch.nodeID = chID;
            std::snprintf(ch.name, sizeof(ch.name), "Camera %u", c);
            channels.push_back(ch);
            auto stream = Zero<_ncfg_ch_stream_info>();
            stream.nodeID = chID;
            std::strcpy(stream.streamInfo, "<ITEM RES=\"1080P\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"6\"/>");
            streams.push_back(stream);
        }
    }
    std::unique_ptr<CConfigPack> pack(new CConfigPack);
    const unsigned int dest = 0;
    const OPERATOR_TYPE add = OPERATOR_ADD;
    pack->AddListItemInfo(devices, 513ul, add, dest);
    pack->AddListItemInfo(channels, 514ul, add, dest);
    pack->AddListItemInfo(sensors, 526ul, add, dest);
    pack->AddListItemInfo(areas, 524ul, add, dest);
    pack->AddListItemInfo(tree, 525ul, add, dest);
    pack->AddListItemInfo(streams, 527ul, add, dest);
    return pack;
}

class Counting : public CUpdateOperator
{
public:
    void AddItem(const CLocalNode*, CConfigPack& pack) override { m_bytes += pack.GetBlockBufLen(); }
    void AddStreamInfoItem(const CLocalNode*, CConfigPack&) override { ++m_streams; }

private:
    unsigned long m_bytes = 0;
    unsigned long m_streams = 0;
};

void BM_UpdateNodeInfo(benchmark::State& state)
{
    std::unique_ptr<CConfigPack> pack = StartupPack();
    Counting observers[3];
    TANDREL_Initial(0x1201);
    for (Counting& o : observers)
        TANDREL_AddNodeUpdateObserver(&o);
    double updateSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        TANDREL_UpdateNodeInfo(pack.get());
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        TANDREL_ClearNodeInfo();
        const auto c0 = std::chrono::steady_clock::now();
        delete pack->GetSelfCopy();
        const auto c1 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        updateSeconds += std::chrono::duration<double>(t1 - t0).count();
        copySeconds += std::chrono::duration<double>(c1 - c0).count();
    }
    state.counters["nodes_per_s"] = benchmark::Counter(double(kNodes) * double(state.iterations()) / updateSeconds);
    state.counters["ratio_to_selfcopy"] = updateSeconds / copySeconds;
    for (Counting& o : observers)
        TANDREL_DelNodeUpdateObserver(&o);
    TANDREL_Quit();
}
BENCHMARK(BM_UpdateNodeInfo)->Unit(benchmark::kMillisecond);

void BM_AllNodeSnapshot(benchmark::State& state)
{
    std::unique_ptr<CConfigPack> pack = StartupPack();
    TANDREL_UpdateNodeInfo(pack.get());
    for (auto _ : state) {
        CAllNodeIterator all;
        benchmark::DoNotOptimize(all.HasNext());
    }
    state.counters["seconds_per_node"] = benchmark::Counter(double(state.iterations()) * kNodes,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    TANDREL_Quit();
}
BENCHMARK(BM_AllNodeSnapshot)->Unit(benchmark::kMicrosecond);

void BM_GetAllNodeInfo(benchmark::State& state)
{
    std::unique_ptr<CConfigPack> pack = StartupPack();
    TANDREL_UpdateNodeInfo(pack.get());
    for (auto _ : state) {
        CConfigPack out;
        TANDREL_GetAllNodeInfo(out);
        benchmark::DoNotOptimize(out.GetBlockBufLen());
    }
    TANDREL_Quit();
}
BENCHMARK(BM_GetAllNodeInfo)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
