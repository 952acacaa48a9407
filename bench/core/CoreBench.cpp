// Configuration packs of a whole installation and the per-packet header reads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <list>
#include <memory>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/FrameData.h"

using namespace CONFIGPACK_STRUCT;
using Clock = std::chrono::steady_clock;

namespace {

// The three counts belong together: the loops below give each device ten channels and each channel
// one stream record, so a change to one of them needs the others changed in step.
constexpr int kDevices = 1000;
constexpr int kChannels = 10000;
constexpr int kStreams = 10000;

// 1,000 devices, 10,000 channels and 10,000 channel streams, as the start-up load builds them.
const CConfigPack& Installation()
{
    // Held by a pointer that is not deleted, so the pack stays valid for the rest of the run and
    // costs nothing at exit.
    static CConfigPack* pack = [] {
        auto* p = new CConfigPack;
        std::list<_ncfg_device_info> devices(kDevices);
        int i = 0;
        for (auto& d : devices) {
            d.nodeID = 0x10000 + i;
            std::snprintf(d.name, sizeof(d.name), "Recorder %d", i);
            // Splitting the index by 250 keeps both last parts below 256 and each address
            // distinct: device 251 gets 1 and 1, device 999 gets 3 and 249.
            std::snprintf(d.address, sizeof(d.address), "10.0.%d.%d", i / 250, i % 250);
            d.port = 6036;
            d.channelCount = 10;
            std::strcpy(d.userName, "admin");
            d.nodeType = 0x102;
            ++i;
        }
        std::list<_ncfg_device_ch_info> channels(kChannels);
        i = 0;
        for (auto& c : channels) {
            // Channel 4237 becomes channel 7 of device 423. Device IDs end at 0x103E7, well below
            // the first channel ID, so the two ranges do not meet.
            c.deviceID = 0x10000 + i / 10;
            c.channelNumber = i % 10;
            c.nodeID = 0x20000 + i;
            std::snprintf(c.name, sizeof(c.name), "Camera %d", i);
            c.streamCount = 2;
            ++i;
        }
        std::list<_ncfg_ch_stream_info> streams(kStreams);
        i = 0;
        for (auto& s : streams) {
            // The same ID as the channel with this index, which ties the stream record to it.
            s.nodeID = 0x20000 + i;
            std::snprintf(s.streamInfo, sizeof(s.streamInfo), "1:1920x1080:25:4096;2:704x576:25:512");
            ++i;
        }
        const unsigned int none = VEYRA_DEFINE::INVALID_NODE_ID;
        p->AddListItemInfo(devices, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, OPERATOR_ADD, none);
        p->AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, OPERATOR_ADD, none);
        p->AddListItemInfo(streams, CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, OPERATOR_ADD, none);
        return p;
    }();
    return *pack;
}

// Best time of a plain memcpy of `bytes` into a warm buffer, measured once per run.
double MemcpyNs(size_t bytes)
{
    // The static keeps the result of the first call, whatever size a later call passes. Callers
    // must therefore all use the size of the same installation.
    static double best = [bytes] {
        std::vector<char> src(bytes, 1), dst(bytes, 0);
        double b = 1e300;
        // The minimum of 50 copies drops the early ones into cold caches and those disturbed by
        // other work.
        for (int rep = 0; rep < 50; ++rep) {
            const auto t0 = Clock::now();
            std::memcpy(dst.data(), src.data(), bytes);
            // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy.
            benchmark::ClobberMemory();
            const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            if (ns < b)
                b = ns;
        }
        return b;
    }();
    return best;
}

// Takes the elapsed time from the caller's own clock and divides it by the iterations: 10 passes
// in 50 ms are 5 ms each, and against a best memcpy of 2 ms x_memcpy is 2.5.
void ReportAgainstMemcpy(benchmark::State& state, size_t bytes, Clock::duration elapsed)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    const double perIteration = std::chrono::duration<double, std::nano>(elapsed).count() / double(state.iterations());
    state.counters["bytes"] = double(bytes);
    state.counters["x_memcpy"] = perIteration / MemcpyNs(bytes);
}

void BM_Memcpy(benchmark::State& state)
{
    const size_t bytes = Installation().GetBlockBufLen();
    std::vector<char> src(bytes, 1), dst(bytes, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_Memcpy);

void BM_GetSelfCopy(benchmark::State& state)
{
    // GetSelfCopy is not const: copy from a private copy of the installation.
    std::unique_ptr<CConfigPack> source(const_cast<CConfigPack&>(Installation()).GetSelfCopy());
    const size_t bytes = source->GetBlockBufLen();
    // Called for its side effect: the baseline is measured and stored before the timed loop
    // starts.
    MemcpyNs(bytes);
    const auto t0 = Clock::now();
    for (auto _ : state) {
        // The copy is freed at the end of each pass, so the figure covers allocation, copying and
        // release.
        std::unique_ptr<CConfigPack> copy(source->GetSelfCopy());
        benchmark::DoNotOptimize(copy.get());
    }
    ReportAgainstMemcpy(state, bytes, Clock::now() - t0);
}
BENCHMARK(BM_GetSelfCopy);

void BM_SetConfigBlockByID(benchmark::State& state)
{
    char* serial = nullptr;
    // The serialised form is made once and read by every pass. The buffer goes back through
    // ReleaseConfigData of the same pack, and only after the loop.
    const int len = Installation().GetBlockBuf(serial);
    MemcpyNs(Installation().GetBlockBufLen());
    const auto t0 = Clock::now();
    for (auto _ : state) {
        // A new pack each time, so the block is loaded into an empty one and its clean-up is timed
        // too.
        CConfigPack pack;
        pack.SetConfigBlockByID(serial, len);
        benchmark::DoNotOptimize(pack.GetBlockBufLen());
    }
    ReportAgainstMemcpy(state, Installation().GetBlockBufLen(), Clock::now() - t0);
    Installation().ReleaseConfigData(serial);
}
BENCHMARK(BM_SetConfigBlockByID);

// Per received packet: wrap it and read channel, stream type and key flag.
void BM_WrapPacketHeader(benchmark::State& state)
{
    std::vector<unsigned char> packet(1400, 0);
    // The payload length is what remains of the 1400 bytes after the first 56, that is 1344, so
    // the header agrees with the packet's real size.
    const uint32_t magic = VEYRA_DEFINE::STREAM_HEADER_MAGIC, channel = 0x20001, payload = 1400 - 56;
    // The fields are copied in at fixed byte offsets in the host's byte order; memcpy avoids
    // unaligned writes through a cast pointer.
    std::memcpy(packet.data(), &magic, 4);
    packet[6] = 1;
    packet[7] = 1;
    std::memcpy(packet.data() + 8, &channel, 4);
    std::memcpy(packet.data() + 36, &payload, 4);
    for (auto _ : state) {
        CFrameData frame(packet.data(), int(packet.size()), 0);
        benchmark::DoNotOptimize(frame.GetChannelID());
        benchmark::DoNotOptimize(frame.GetStreamType());
        benchmark::DoNotOptimize(frame.IsKeyframe());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WrapPacketHeader);

} // namespace

BENCHMARK_MAIN();
