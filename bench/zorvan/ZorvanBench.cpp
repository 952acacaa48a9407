// Benchmarks of the media layer. Runs on the offscreen platform; with ZORVAN_BENCH_X11=1 and a
// DISPLAY (for example under xvfb-run) it paints through X11 instead.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "platform/zorvan/zorvan.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tools/clippack/ClipPacketiser.h"

namespace {

const std::vector<clippack::Packet>& Clip(const char* name)
{
    static std::map<std::string, std::vector<clippack::Packet>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        clippack::ClipOptions o;
        o.audio = false;
        it = cache.emplace(name, clippack::ReadAll(std::string(KORVEL_CLIP_DIR) + "/" + name, o)).first;
    }
    return it->second;
}

void Pump(const std::function<bool()>& done, int limitMs = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

zorvan_testing::PortCounters Counters(int port)
{
    zorvan_testing::PortCounters c;
    zorvan_testing::GetPortCounters(port, c);
    return c;
}

void Feed(int port, const std::vector<clippack::Packet>& packets)
{
    for (const auto& p : packets)
        while (!ZORVAN_InputData(port, p.bytes.data(), int(p.bytes.size())))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
}

// One scaling pass of a 1080p picture to a 352 x 288 cell (a 16-way view) by scaler flag.
void BM_ScaleDown1080p(benchmark::State& state)
{
    const int flags = int(state.range(0));
    AVFrame* src = av_frame_alloc();
    src->format = AV_PIX_FMT_YUV420P;
    src->width = 1920;
    src->height = 1080;
    av_frame_get_buffer(src, 64);
    for (int p = 0; p < 3; ++p)
        memset(src->data[p], 100 + p * 20, size_t(src->linesize[p]) * (p ? 540 : 1080));
    std::vector<uint8_t> dst(352 * 4 * 289);
    SwsContext* sws = sws_getContext(1920, 1080, AV_PIX_FMT_YUV420P, 352, 288, AV_PIX_FMT_BGRA,
                                     flags, nullptr, nullptr, nullptr);
    uint8_t* d[4] = {dst.data(), nullptr, nullptr, nullptr};
    int ds[4] = {352 * 4, 0, 0, 0};
    for (auto _ : state)
        sws_scale(sws, src->data, src->linesize, 0, 1080, d, ds);
    state.SetItemsProcessed(state.iterations());
    sws_freeContext(sws);
    av_frame_free(&src);
}
BENCHMARK(BM_ScaleDown1080p)
    ->Arg(SWS_FAST_BILINEAR)
    ->Arg(SWS_BILINEAR)
    ->Arg(SWS_AREA)
    ->ArgName("swsFlags")
    ->Unit(benchmark::kMicrosecond);

// The copy InputData makes of each packet (a 1080p clip's packets, queue emptied by Stop).
void BM_InputData(benchmark::State& state)
{
    const auto& packets = Clip("h264_1080p.mkv");
    int port = 0;
    ZORVAN_CreatePort(port);
    size_t i = 0, bytes = 0;
    for (auto _ : state) {
        const auto& p = packets[i++ % packets.size()];
        if (!ZORVAN_InputData(port, p.bytes.data(), int(p.bytes.size()))) {
            state.PauseTiming();
            ZORVAN_Stop(port);
            state.ResumeTiming();
        }
        bytes += p.bytes.size();
    }
    state.SetBytesProcessed(int64_t(bytes));
    ZORVAN_DestroyPort(port);
}
BENCHMARK(BM_InputData);

// Decoding and packing for the frame callback, per 1080p frame, with no window (hidden cells).
void BM_DecodeHidden1080p(benchmark::State& state)
{
    const auto& packets = Clip("h264_1080p.mkv");
    uint64_t frames = 0;
    for (auto _ : state) {
        int port = 0;
        ZORVAN_CreatePort(port);
        ZORVAN_SetStreamOpenMode(port, ZORVAN_MODE_LIVE);
        ZORVAN_OpenStream(port, 0);
        Feed(port, packets);
        Pump([&] { return Counters(port).presented == packets.size(); });
        frames += Counters(port).presented;
        ZORVAN_DestroyPort(port);
    }
    state.SetItemsProcessed(int64_t(frames));
    state.counters["us_per_frame"] = benchmark::Counter(
        double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeHidden1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

// From InputData to the end of the frame's paint, for n cells of a 4 x 4 view at once.
void BM_PaintLatency(benchmark::State& state)
{
    const int cells = int(state.range(0));
    const auto& packets = Clip("h264_alaw.mkv");
    QWidget top;
    top.resize(4 * 176, 4 * 144);
    std::vector<QLabel*> widgets;
    for (int i = 0; i < cells; ++i) {
        QLabel* l = new QLabel(&top);
        l->setGeometry((i % 4) * 176, (i / 4) * 144, 176, 144);
        l->winId();
        widgets.push_back(l);
    }
    top.show();
    Pump([&] { return top.windowHandle() && top.windowHandle()->isExposed(); });
    std::vector<int64_t> all;
    uint64_t frames = 0;
    for (auto _ : state) {
        std::vector<int> ports(static_cast<size_t>(cells), 0);
        for (int i = 0; i < cells; ++i) {
            ZORVAN_CreatePort(ports[size_t(i)]);
            ZORVAN_SetStreamOpenMode(ports[size_t(i)], ZORVAN_MODE_LIVE);
            ZORVAN_OpenStream(ports[size_t(i)], 0);
            ZORVAN_Play(ports[size_t(i)], reinterpret_cast<void*>(widgets[size_t(i)]->winId()));
        }
        for (const auto& p : packets)
            for (int port : ports)
                while (!ZORVAN_InputData(port, p.bytes.data(), int(p.bytes.size())))
                    QCoreApplication::processEvents();
        Pump([&] {
            for (int port : ports)
                if (Counters(port).presented < packets.size())
                    return false;
            return true;
        });
        Pump([] { return false; }, 100); // the last paints
        for (int port : ports) {
            auto l = zorvan_testing::TakePaintLatencies(port);
            all.insert(all.end(), l.begin(), l.end());
            frames += Counters(port).presented;
            ZORVAN_DestroyPort(port);
        }
    }
    std::sort(all.begin(), all.end());
    if (!all.empty()) {
        state.counters["p50_ms"] = double(all[all.size() / 2]) / 1e6;
        state.counters["p95_ms"] = double(all[all.size() * 95 / 100]) / 1e6;
        state.counters["painted_share"] = double(all.size()) / double(frames);
    }
}
BENCHMARK(BM_PaintLatency)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIntValue("ZORVAN_BENCH_X11") == 0 || qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
    ZORVAN_Initial();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ZORVAN_Quit();
    return 0;
}
