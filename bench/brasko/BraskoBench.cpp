// Frame decoding of the device connection against a plain copy of the same bytes, and one
// reconnection pass over a tree of devices that report in (port 0: walked, none dialled).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/brasko/CmdProcObject.h"
#include "platform/brasko/WireCodec.h"
#include "quillet/Net/NodeAutoConnectMan.h"
#include "tandrel/Tandrel.h"

namespace {

namespace w = brasko_wire;

constexpr uint32_t kPayload = 1400;
constexpr int kFrames = 1024;

// kFrames data frames of 1,400-byte payloads, back to back.
const std::vector<uint8_t>& Stream() {
    static std::vector<uint8_t> s = [] {
        std::vector<uint8_t> out;
        std::vector<uint8_t> payload(kPayload);
        for (uint32_t i = 0; i < kPayload; ++i) payload[i] = uint8_t(i * 31);
        for (int i = 0; i < kFrames; ++i) {
            w::FrameHeader h;
            h.kind = w::kData;
            h.command = 0x10001;
            h.sequence = uint32_t(i);
            w::AppendFrame(out, h, payload.data(), kPayload);
        }
        return out;
    }();
    return s;
}

// Decodes the stream as it arrives from the socket (64 KiB reads) and hands every frame on in a
// parameter that points into the receive buffer, as libbrasko's dispatch does.
void BM_DecodeFrames(benchmark::State& state) {
    const std::vector<uint8_t>& s = Stream();
    uint64_t sum = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        w::FrameReader reader;
        size_t at = 0;
        while (at < s.size()) {
            const size_t n = std::min<size_t>(65536, s.size() - at);
            std::memcpy(reader.Reserve(n), s.data() + at, n);
            reader.Commit(n);
            at += n;
            w::FrameView v;
            while (reader.Next(v) == w::Decode::kOk) {
                CCmdProcParam p;
                p.m_ownsData = 0;
                p.m_pData = const_cast<uint8_t*>(v.payload);
                p.m_dataLen = v.header.length;
                sum += p.m_pData[p.m_dataLen - 1];
            }
        }
    }
    const double decodeNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now() - started).count());
    // The same bytes copied once per pass, as many passes, in the same run.
    std::vector<uint8_t> dst(65536);
    const auto copyStarted = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < int64_t(state.iterations()); ++i) {
        for (size_t at = 0; at < s.size(); at += 65536) {
            std::memcpy(dst.data(), s.data() + at, std::min<size_t>(65536, s.size() - at));
            benchmark::ClobberMemory();
        }
    }
    const double copyNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now() - copyStarted).count());
    benchmark::DoNotOptimize(sum);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.size()));
    state.counters["x_memcpy"] = copyNs > 0 ? decodeNs / copyNs : 0;
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeFrames);


void BuildTree(unsigned devices) {
    using namespace CONFIGPACK_STRUCT;
    std::vector<_ncfg_device_info> recs;
    for (unsigned i = 0; i < devices; ++i) {
        _ncfg_device_info r;
        std::memset(&r, 0, sizeof r);
        r.nodeID = 10000 + i;
        std::snprintf(r.address, sizeof r.address, "%u", i);
        r.nodeType = 0x102;
        recs.push_back(r);
    }
    CConfigPack pack;
    const unsigned long item = CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO;
    const unsigned int none = 0;
    pack.AddListItemInfo(recs, item, OPERATOR_ADD, none);
    TANDREL_UpdateNodeInfo(&pack);
}

// One pass over 1,000 devices configured with port 0; the time per node is the figure.
void BM_ReconnectionPass(benchmark::State& state) {
    TANDREL_Initial(0x1201);
    BuildTree(1000);
    CNodeAutoConnectMan* man = CNodeAutoConnectMan::Instance();
    for (auto _ : state) man->RunPass();
    state.counters["ns/node"] =
        benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    CNodeAutoConnectMan::DesoryInstance();
    TANDREL_ClearNodeInfo();
}
BENCHMARK(BM_ReconnectionPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
