// The live packet path (processor, data hub, stream controller, observers) against a plain copy of
// the same bytes, and live streams from the simulated device over loopback.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/quillet/BenchDeviceTree.h"
#include "bench/quillet/TaskLiveProcessor.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/brasko/Brasko.h"
#include "quillet/CmdProcStream.h"
#include "quillet/Quillet.h"
#include "quillet/QuilletRequest.h"
#include "tandrel/Tandrel.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

namespace {

// Puts two loads on the live stream path: hand-made packets pushed straight into the processor,
// and real ones received over loopback. Both runs initialise TANDREL and QUILLET, build the node
// tree under kDevice and open one stream per channel, channel i having node ID kDevice + 1 + i.
// CountingObserver objects sit at the far end, and their totals become reported counters. They are
// locals of the benchmark, so they are unregistered before QUILLET_Quit and before they go out of
// scope.
constexpr unsigned kDevice = 5000;
constexpr size_t kPacket = 1400;

// Calls with null data are not counted. Reading the last byte makes each delivery touch the
// payload, not just the pointer.
class CountingObserver : public CStreamCaptureObserver {
public:
    void StreamCapture(unsigned int, const char* data, unsigned long length, unsigned int) override {
        if (data) {
            sum += uint8_t(data[length - 1]);
            ++packets;
            bytes += length;
        }
    }
    // Atomic because the loopback run reads the totals on the benchmark thread while deliveries go
    // on during its sleep.
    std::atomic<uint64_t> packets{0};
    std::atomic<uint64_t> bytes{0};
    uint64_t sum = 0;
};

// Live packets handed to the live-data processor as libbrasko's dispatch does: a parameter on the
// stack pointing at the received bytes, the frame's task that of the packet's stream. Packets
// rotate over the open streams.
void BM_LivePacketPath(benchmark::State& state) {
    const unsigned streams = unsigned(state.range(0));
    const unsigned observers = unsigned(state.range(1));
    TANDREL_Initial(0x1201);
    QUILLET_Initial(0x1201, 0);
    BuildTree(kDevice, streams, 0);
    std::vector<GUID> tasks;
    // These requests are not passed to QUILLET_Run, as the loopback run does; just their task
    // GUIDs are needed, to tag the packets made below.
    for (unsigned i = 0; i < streams; ++i)
        tasks.push_back(TaskLiveProcessor::TaskOf(QUILLET_RequestOpenLiveStream(kDevice + 1 + i, 0, 0, nullptr, nullptr)));
    std::vector<CountingObserver> obs(observers);
    for (auto& o : obs) QUILLET_AddLiveStreamObserver(&o);

    std::vector<std::vector<uint8_t>> packets(streams, std::vector<uint8_t>(kPacket, 0x5A));
    for (unsigned i = 0; i < streams; ++i) {
        // The channel's node ID goes in at offset 8 and has to match the stream opened above:
        // packet 0 carries 5001, packet 1 carries 5002. The rest of the buffer is filler.
        const uint32_t magic = 0x4C464853u, channel = kDevice + 1 + i;
        std::memcpy(packets[i].data(), &magic, 4);
        packets[i][6] = 0;
        std::memcpy(packets[i].data() + 8, &channel, 4);
    }
    TaskLiveProcessor processor;
    uint64_t n = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CCmdProcParam p;
        // The bytes belong to `packets` and are sent again later, so the parameter is marked as
        // not owning them and its pointer is cleared before it is destroyed.
        p.m_ownsData = 0;
        // Task and packet must come from the same n, so the increment waits for the second use.
        // With 16 streams, n = 17 picks task 1 and packet 1.
        processor.SetTask(tasks[n % streams]);
        const auto& packet = packets[n++ % streams];
        p.m_pData = const_cast<uint8_t*>(packet.data());
        p.m_dataLen = unsigned(packet.size());
        processor.ExecuteCommand(&p);
        p.m_pData = nullptr;
    }
    const double pathNs = double(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count());
    std::vector<uint8_t> dst(kPacket);
    const auto copyStarted = std::chrono::steady_clock::now();
    // The baseline copies as many packets as the loop above sent, in the same rotation, so the
    // ratio of the two totals is also the ratio per packet. ClobberMemory keeps the compiler from
    // dropping the copies.
    for (uint64_t i = 0; i < n; ++i) {
        std::memcpy(dst.data(), packets[i % streams].data(), kPacket);
        benchmark::ClobberMemory();
    }
    const double copyNs = double(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - copyStarted).count());
    uint64_t delivered = 0;
    for (auto& o : obs) delivered += o.packets;
    state.counters["packets/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
    state.counters["ns/packet"] = n ? pathNs / double(n) : 0;
    state.counters["x_memcpy"] = copyNs > 0 ? pathNs / copyNs : 0;
    // Equals the number of observers when each packet reaches every one of them; a lower figure
    // means that packets were lost on the way.
    state.counters["deliveries/packet"] = n ? double(delivered) / double(n) : 0;
    for (auto& o : obs) QUILLET_DelLiveStreamObserver(&o);
    QUILLET_Quit();
    TANDREL_ClearNodeInfo();
}
BENCHMARK(BM_LivePacketPath)->ArgsProduct({{1, 16, 64}, {1, 16, 64}});

// 64 live streams from the simulated device, unpaced, over loopback, for one second.
void BM_DevsimLoopback64(benchmark::State& state) {
    devsim::DeviceConfig config;
    config.channels = 64;
    config.accounts = {{"admin", "secret"}};
    devsim::Device dev(config);
    devsim::StreamOptions o = dev.Streams().Options();
    o.speed = 0;
    dev.Streams().SetOptions(o);
    if (!dev.Start() || !dev.Streams().LoadClips()) {
        state.SkipWithError("the simulated device did not start");
        return;
    }
    TANDREL_Initial(0x1201);
    QUILLET_Initial(0x1201, 0);
    BuildTree(kDevice, 64, dev.Port());
    QUILLET_Start();
    // The login completes in the background after QUILLET_Start, so poll for up to 500 x 10 ms = 5
    // s. The check after the loop tells a login from a timeout.
    for (int i = 0; i < 500 && !BRASKO_HasNetNode(kDevice); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!BRASKO_HasNetNode(kDevice)) {
        state.SkipWithError("no login");
        return;
    }
    CountingObserver counter;
    QUILLET_AddLiveStreamObserver(&counter);
    for (unsigned i = 0; i < 64; ++i) QUILLET_Run(QUILLET_RequestOpenLiveStream(kDevice + 1 + i, 0, 0, nullptr, nullptr));
    // Lets the streams get going, so that their opening does not lower the measured rate.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (auto _ : state) {
        // Differences from a snapshot leave out the packets of the warm-up. The rate divides by
        // the measured time, as a sleep may last longer than asked.
        const uint64_t p0 = counter.packets, b0 = counter.bytes;
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["packets/s"] = double(counter.packets - p0) / s;
        state.counters["MB/s"] = double(counter.bytes - b0) / s / 1e6;
    }
    QUILLET_DelLiveStreamObserver(&counter);
    QUILLET_Stop();
    QUILLET_Quit();
    dev.Stop();
    TANDREL_ClearNodeInfo();
}
// The benchmark thread mostly sleeps, so its CPU time would say nothing; real time is used
// instead.
BENCHMARK(BM_DevsimLoopback64)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
