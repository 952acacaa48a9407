// Media layer benchmark: N live ports in a 1920 x 1080 window split like the live view, each fed
// at its real rate, against bare libavcodec decoding of the same packets with the same options
// (bench/common/DecodeBaseline.h).
//
//   zorvan_bench [--clips DIR] [--seconds S] [--only NAME] [--x11]   the full run (bench clips)
//   zorvan_bench --smoke                                              4 streams of a test clip, 2 s
//   zorvan_bench --micro [benchmark flags]                            scaling paths and intake
//   --runs base,floor,visible,hidden picks the runs of each configuration (one alone for profiling).
//   --pixels hands every frame callback the picture (a copy per frame), as for a snapshot.
//   --path swscale|planes|argb makes every paint scale that way (default: the scaler's choice).
//   --breakdown prints where each layer run's CPU time went, per frame.
//   --rounds R splits each configuration's runs into R rounds taken in turn (default 2).
//
// The offscreen platform paints into memory; --x11 paints through X11 (start it under Xvfb:
// xvfb-run -s "-screen 0 1920x1080x24" zorvan_bench --x11). No figure is asserted: the run fails
// only when the layer does not work (no frame presented, nothing painted for a visible window,
// anything scaled or painted for a hidden one).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include "bench/common/DecodeBaseline.h"
#include "platform/zorvan/zorvan.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tools/clippack/ClipPacketiser.h"

namespace {

using benchbase::Clock;
using benchbase::CpuSeconds;
using benchbase::LoadClip;
using benchbase::Packets;
using benchbase::Quantile;

// ---- the layer: live ports drawing into the cells of one window ----

const char* PathName(zorvan_testing::ScalePath p)
{
    switch (p) {
    case zorvan_testing::ScalePath::Swscale:
        return "swscale";
    case zorvan_testing::ScalePath::PlanesFirst:
        return "planes first";
    case zorvan_testing::ScalePath::ArgbFirst:
        return "argb first";
    default:
        return "auto";
    }
}

// Whether the frame callbacks take the pixels (--pixels), as with a snapshot waiting.
bool g_pixels = false;

struct LayerResult {
    double cpuPerFrameUs = 0;
    uint64_t fed = 0, refused = 0, presented = 0, scaled = 0, painted = 0;
    std::vector<int64_t> latencies; // ns
    // Of the CPU time, in µs over the run: the GUI thread's, InputData's, and the GUI thread's
    // in the scaling passes and in the cells' paints (scaling included).
    double guiUs = 0, inputUs = 0, scaleUs = 0, paintUs = 0;
    zorvan_testing::ScalePath path = zorvan_testing::ScalePath::Auto; // of a last painted picture

    LayerResult& operator+=(const LayerResult& o)
    {
        guiUs += o.guiUs;
        inputUs += o.inputUs;
        scaleUs += o.scaleUs;
        paintUs += o.paintUs;
        if (o.scaled)
            path = o.path;
        const uint64_t all = presented + o.presented;
        cpuPerFrameUs = all ? (cpuPerFrameUs * double(presented) + o.cpuPerFrameUs * double(o.presented)) /
                                  double(all)
                            : 0;
        fed += o.fed;
        refused += o.refused;
        presented = all;
        scaled += o.scaled;
        painted += o.painted;
        latencies.insert(latencies.end(), o.latencies.begin(), o.latencies.end());
        return *this;
    }
};

void OnFrame(int, const FRAME_TYPE&, const FRAME_INFO&, void* user)
{
    static_cast<std::atomic<uint64_t>*>(user)->fetch_add(1, std::memory_order_relaxed);
}

bool WaitGui(const std::function<bool()>& done, int limitMs)
{
    QEventLoop loop;
    QTimer poll;
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || Clock::now() > end)
            loop.quit();
    });
    poll.start(50);
    if (!done())
        loop.exec();
    return done();
}

// A 1920 x 1080 window split into `streams` native cells, shown; the cells shown or hidden.
std::vector<QWidget*> ShowCells(QWidget& top, int streams, bool visible)
{
    const int cols = int(std::lround(std::sqrt(double(streams))));
    const int rows = (streams + cols - 1) / cols;
    top.setWindowTitle("zorvan_bench");
    top.setStyleSheet("background: black");
    top.setGeometry(0, 0, 1920, 1080);
    std::vector<QWidget*> cells;
    for (int i = 0; i < streams; ++i) {
        QWidget* cell = new QWidget(&top);
        cell->setGeometry((i % cols) * 1920 / cols, (i / cols) * 1080 / rows, 1920 / cols, 1080 / rows);
        cell->winId(); // native, as the display cells are
        if (!visible)
            cell->hide();
        cells.push_back(cell);
    }
    top.show();
    WaitGui([&] { return top.windowHandle() && top.windowHandle()->isExposed(); }, 5000);
    return cells;
}

LayerResult RunLayer(const Packets& packets, int streams, int frames, bool visible)
{
    QWidget top;
    const std::vector<QWidget*> cells = ShowCells(top, streams, visible);

    std::vector<int> ports(size_t(streams), 0);
    std::atomic<uint64_t> callbacks{0};
    for (int i = 0; i < streams; ++i) {
        int& port = ports[size_t(i)];
        ZORVAN_CreatePort(port);
        ZORVAN_SetStreamOpenMode(port, ZORVAN_MODE_LIVE);
        ZORVAN_SetDisplayCBFun(port, &OnFrame, &callbacks);
        // A live player takes the pixels only while something watches its frames.
        ZORVAN_SetDisplayPixels(port, g_pixels);
        ZORVAN_OpenStream(port, 0);
        ZORVAN_Play(port, reinterpret_cast<void*>(cells[size_t(i)]->winId()));
    }
    WaitGui([] { return false; }, 50); // the windows are attached on the GUI thread

    LayerResult r;
    std::atomic<bool> fed{false};
    std::atomic<uint64_t> refused{0};
    // The feeder stands for the network threads: of its CPU time only that spent inside
    // InputData is the layer's.
    double feederCpu = 0, inputCpu = 0;
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double guiStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID); // this is the GUI thread
    const uint64_t expected = uint64_t(frames) * uint64_t(streams);
    // The GUI thread sleeps in its event loop until the feeder, once every frame was handed to
    // the callback, ends it: no poll of ours adds to its CPU time.
    QEventLoop loop;
    std::thread feeder([&] {
        const double feederStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const auto start = Clock::now();
        for (int step = 0; step < frames * streams; ++step) {
            std::this_thread::sleep_until(benchbase::Due(start, step, streams));
            const clippack::Packet& p = packets[size_t(step / streams) % packets.size()];
            const int port = ports[size_t(step % streams)];
            for (;;) {
                const double before = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                const bool taken = ZORVAN_InputData(port, p.bytes.data(), int(p.bytes.size()));
                inputCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
                if (taken)
                    break;
                refused++;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        const auto end = Clock::now() + std::chrono::milliseconds(20000);
        while (callbacks < expected && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        feederCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - feederStart;
        fed = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    if (!fed)
        loop.exec();
    WaitGui([] { return false; }, 100); // the last paints
    r.guiUs = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - guiStart) * 1e6;
    feeder.join();
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart - feederCpu + inputCpu;
    r.inputUs = inputCpu * 1e6;

    r.fed = expected;
    r.refused = refused;
    for (int port : ports) {
        zorvan_testing::PortCounters c;
        zorvan_testing::GetPortCounters(port, c);
        r.presented += c.presented;
        r.scaled += c.scaled;
        r.painted += c.painted;
        r.scaleUs += double(c.scaleCpuNs) / 1e3;
        if (c.scaled)
            r.path = c.lastScalePath;
        r.paintUs += double(c.paintCpuNs) / 1e3;
        const auto l = zorvan_testing::TakePaintLatencies(port);
        r.latencies.insert(r.latencies.end(), l.begin(), l.end());
        ZORVAN_DestroyPort(port);
    }
    r.cpuPerFrameUs = r.presented ? cpu * 1e6 / double(r.presented) : 0;
    return r;
}

struct Config {
    const char* name;
    const char* clip;
    int streams;
    double target; // the visible ratio's target; 0 for none
};

constexpr double kHiddenTarget = 1.05;

// Which of the three runs of a configuration to make (all by default; one alone for profiling).
bool g_runBase = true, g_runFloor = true, g_runVisible = true, g_runHidden = true;
// The scaling path every paint takes (--path swscale|planes|argb; Auto: the scaler's choice).
zorvan_testing::ScalePath g_path = zorvan_testing::ScalePath::Auto;
// Whether each configuration's line is followed by the CPU breakdown per frame (--breakdown).
bool g_breakdown = false;
// Rounds each configuration's runs are split into (at least five seconds each: every round
// opens its decoders anew, and their start-up is a share of the figures).
int g_rounds = 2;

// Runs one configuration and prints its line; false when the layer did not work.
bool RunConfig(const Config& c, const std::string& dir, int seconds)
{
    const Packets& packets = LoadClip(dir + "/" + c.clip);
    if (packets.empty()) {
        std::fprintf(stderr, "%s: no packets in %s/%s\n", c.name, dir.c_str(), c.clip);
        return false;
    }
    const int frames = seconds * 25;
    const int cols = int(std::lround(std::sqrt(double(c.streams))));
    // A first short run warms the allocator (the decoders' pools), so that the measured runs
    // all start from the same state.
    benchbase::PacedDecode(packets, c.streams, std::min(frames, 50));
    // The first paint at a size measures the scaler's overshoot and times both planar paths,
    // once for the process; a live view then paints at that size for hours. A short visible
    // run pays that start before the measured runs.
    if (g_runVisible && frames > 50)
        RunLayer(packets, c.streams, 25, true);
    // The machine's speed drifts over seconds: the four runs take turns in rounds (each round
    // starting with the next run), so that every figure spans the same stretch of time.
    const int rounds = std::max(1, std::min(g_rounds, frames / 125));
    benchbase::DecodeFigures base, floor;
    LayerResult shown, hidden;
    for (int r = 0; r < rounds; ++r) {
        const int n = frames / rounds + (r < frames % rounds ? 1 : 0);
        for (int k = 0; k < 4; ++k) {
            switch ((r + k) % 4) {
            case 0:
                if (g_runBase)
                    base += benchbase::PacedDecode(packets, c.streams, n);
                break;
            case 1:
                if (g_runFloor)
                    floor += benchbase::FloorDecode(packets, c.streams, n);
                break;
            case 2:
                if (g_runVisible)
                    shown += RunLayer(packets, c.streams, n, true);
                break;
            default:
                if (g_runHidden)
                    hidden += RunLayer(packets, c.streams, n, false);
                break;
            }
        }
    }
    std::sort(shown.latencies.begin(), shown.latencies.end());
    const auto ratio = [&](double us) { return base.cpuPerFrameUs > 0 ? us / base.cpuPerFrameUs : 0; };
    const double visRatio = ratio(shown.cpuPerFrameUs), hidRatio = ratio(hidden.cpuPerFrameUs);
    std::string verdict;
    if (c.target > 0)
        verdict += visRatio <= c.target ? "visible ok" : "visible MISSED";
    else
        verdict += "visible -";
    verdict += hidRatio <= kHiddenTarget && hidden.scaled == 0 && hidden.painted == 0 ? ", hidden ok"
                                                                                     : ", hidden MISSED";
    std::printf("%-14s %4dx%-4d %8.0f %8.0f %5.2f %8.0f %5.2f %8.0f %5.2f  %6llu/%6llu/%6llu "
                "%6llu/%llu/%llu  %6.1f %6.1f %6.1f  %s\n",
                c.name, 1920 / cols, 1080 / ((c.streams + cols - 1) / cols), base.cpuPerFrameUs,
                floor.cpuPerFrameUs, ratio(floor.cpuPerFrameUs), shown.cpuPerFrameUs, visRatio,
                hidden.cpuPerFrameUs, hidRatio,
                (unsigned long long)shown.presented, (unsigned long long)shown.scaled,
                (unsigned long long)shown.painted, (unsigned long long)hidden.presented,
                (unsigned long long)hidden.scaled, (unsigned long long)hidden.painted,
                Quantile(shown.latencies, 0.5), Quantile(shown.latencies, 0.95),
                shown.latencies.empty() ? 0.0 : double(shown.latencies.back()) / 1e6, verdict.c_str());
    // Where the time goes, per presented frame: the port threads (decoding, presenting, waking),
    // InputData, and the GUI thread: scaling, the rest of the cells' paints, and Qt's own work
    // (events, the window's paint and flush).
    const auto breakdown = [&](const char* what, const LayerResult& l) {
        if (!l.presented)
            return;
        const double n = double(l.presented);
        const double gui = l.guiUs / n, input = l.inputUs / n;
        std::printf("  %-7s per frame: port threads %6.0f (base %5.0f)  input %4.0f  GUI %5.0f = "
                    "scale %5.0f + paint %4.0f + Qt %5.0f  (%s)\n",
                    what, l.cpuPerFrameUs - gui - input, base.cpuPerFrameUs, input, gui, l.scaleUs / n,
                    (l.paintUs - l.scaleUs) / n, gui - l.paintUs / n, l.scaled ? PathName(l.path) : "-");
    };
    if (g_breakdown) {
        breakdown("visible", shown);
        breakdown("hidden", hidden);
    }
    std::fflush(stdout);
    bool ok = true;
    if ((g_runVisible && (shown.presented == 0 || shown.painted == 0)) ||
        (g_runHidden && hidden.presented == 0)) {
        std::fprintf(stderr, "%s: frames were not presented or not painted\n", c.name);
        ok = false;
    }
    if (hidden.scaled != 0 || hidden.painted != 0) {
        std::fprintf(stderr, "%s: hidden windows were scaled or painted\n", c.name);
        ok = false;
    }
    return ok;
}

void PrintHeader(int seconds)
{
    std::printf("%d s per run, %u cores, %s\n", seconds, std::thread::hardware_concurrency(),
                QGuiApplication::platformName().toUtf8().constData());
    std::printf("%-14s %-9s %8s %8s %5s %8s %5s %8s %5s  %-20s %-16s  %6s %6s %6s\n", "configuration",
                "tile", "base", "floor", "x", "visible", "x", "hidden", "x", "vis pres/scal/paint",
                "hid pres/scal/pnt", "p50ms", "p95ms", "maxms");
    std::printf("%-14s %-9s %8s %8s %5s %8s %5s %8s %5s\n", "", "", "us/frame", "us/frame", "",
                "us/frame", "", "us/frame", "");
}

// ---- micro benchmarks ----

// The paint's scaling pass for a picture (CIF, D1, 1080p) into each cell size of the bench
// (1, 4, 16, 64 ports in 1920 x 1080), by path; "auto" is the scaler's own choice after timing
// both planar paths, named in the label.
void BM_ScalePath(benchmark::State& state)
{
    static const int sources[][2] = {{352, 288}, {720, 576}, {1920, 1080}};
    static const int cells[][2] = {{1920, 1080}, {960, 540}, {480, 270}, {240, 135}};
    static const zorvan_testing::ScalePath paths[] = {
        zorvan_testing::ScalePath::Swscale, zorvan_testing::ScalePath::PlanesFirst,
        zorvan_testing::ScalePath::ArgbFirst, zorvan_testing::ScalePath::Auto};
    const int sw = sources[state.range(0)][0], sh = sources[state.range(0)][1];
    const int dw = cells[state.range(1)][0], dh = cells[state.range(1)][1];
    AVFrame* src = av_frame_alloc();
    src->format = AV_PIX_FMT_YUV420P;
    src->width = sw;
    src->height = sh;
    av_frame_get_buffer(src, 64);
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < src->linesize[p] * (p ? sh / 2 : sh); ++i)
            src->data[p][i] = uint8_t(i * 7 + p * 31);
    // Rows of the whole window, as in the backing store.
    const int stride = 1920 * 4;
    std::vector<uint8_t> dst(size_t(stride) * dh);
    zorvan_testing::PictureScaler scaler(paths[state.range(2)]);
    for (auto _ : state)
        scaler.Scale(src, dst.data(), stride, dw, dh, dst.size());
    const zorvan_testing::ScalePath path = paths[state.range(2)];
    std::string label = std::to_string(sw) + "x" + std::to_string(sh) + " -> " + std::to_string(dw) +
                        "x" + std::to_string(dh) + " " + PathName(path);
    if (path == zorvan_testing::ScalePath::Auto)
        label += std::string(" = ") + PathName(scaler.Last());
    state.SetLabel(label);
    state.SetItemsProcessed(state.iterations());
    av_frame_free(&src);
}
BENCHMARK(BM_ScalePath)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}})
    ->ArgNames({"source", "cell", "path"})
    ->Unit(benchmark::kMicrosecond);

// The copy InputData makes of each packet (a 1080p clip's packets, queue emptied by Stop).
void BM_InputData(benchmark::State& state)
{
    const Packets& packets = LoadClip(std::string(KORVEL_CLIP_DIR) + "/h264_1080p.mkv");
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

// Opening and closing a split screen's ports, as a live view's step does on the GUI thread:
// per port, the open (create, mode, open, play into a native cell), its first picture (one key
// frame of the CIF clip, until every cell painted it: the GUI thread's CPU time for the paints),
// and the close (stop, destroy). "bare" is the least a port needs, measured in the same
// iteration: a thread started and joined and an H.264 decoder opened and freed.
void BM_PortOpenClose(benchmark::State& state)
{
    const int n = int(state.range(0));
    const Packets& packets = LoadClip(std::string(KORVEL_CLIP_DIR) + "/h264_cif.mkv");
    const clippack::Packet& key = packets.front();
    QWidget top;
    const std::vector<QWidget*> cells = ShowCells(top, n, true);
    double openUs = 0, paintUs = 0, closeUs = 0, bareUs = 0;
    for (auto _ : state) {
        double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        auto w0 = Clock::now();
        for (int i = 0; i < n; ++i) {
            std::thread([] {}).join();
            const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
            AVCodecContext* c = avcodec_alloc_context3(codec);
            c->thread_count = 1;
            avcodec_open2(c, codec, nullptr);
            avcodec_free_context(&c);
        }
        bareUs += std::chrono::duration<double, std::micro>(Clock::now() - w0).count();
        std::vector<int> ports(size_t(n), 0);
        w0 = Clock::now();
        for (int i = 0; i < n; ++i) {
            ZORVAN_CreatePort(ports[size_t(i)]);
            ZORVAN_SetStreamOpenMode(ports[size_t(i)], ZORVAN_MODE_LIVE);
            ZORVAN_OpenStream(ports[size_t(i)], 0);
            ZORVAN_Play(ports[size_t(i)], reinterpret_cast<void*>(cells[size_t(i)]->winId()));
        }
        openUs += std::chrono::duration<double, std::micro>(Clock::now() - w0).count();
        for (int port : ports)
            ZORVAN_InputData(port, key.bytes.data(), int(key.bytes.size()));
        t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        WaitGui([&] {
            for (int port : ports) {
                zorvan_testing::PortCounters c;
                if (!zorvan_testing::GetPortCounters(port, c) || c.painted == 0)
                    return false;
            }
            return true;
        }, 20000);
        paintUs += (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0) * 1e6;
        w0 = Clock::now();
        for (int port : ports) {
            ZORVAN_Stop(port);
            ZORVAN_DestroyPort(port);
        }
        closeUs += std::chrono::duration<double, std::micro>(Clock::now() - w0).count();
    }
    const double per = double(state.iterations()) * n;
    state.counters["open_us"] = openUs / per;
    state.counters["paint_cpu_us"] = paintUs / per;
    state.counters["close_us"] = closeUs / per;
    state.counters["bare_us"] = bareUs / per;
    state.counters["x_bare"] = bareUs > 0 ? (openUs + closeUs) / bareUs : 0;
    state.SetLabel(std::to_string(n) + " ports");
}
BENCHMARK(BM_PortOpenClose)->Arg(16)->Arg(64)->ArgName("ports")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int RunMicro(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool smoke = false, micro = false, x11 = false;
    int seconds = 20;
    std::string dir = KORVEL_BENCH_CLIP_DIR, only;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--smoke")
            smoke = true;
        else if (a == "--micro")
            micro = true;
        else if (a == "--x11")
            x11 = true;
        else if (a == "--seconds" && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--clips" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--path" && i + 1 < argc) {
            const std::string path = argv[++i];
            g_path = path == "swscale" ? zorvan_testing::ScalePath::Swscale
                     : path == "planes" ? zorvan_testing::ScalePath::PlanesFirst
                     : path == "argb"   ? zorvan_testing::ScalePath::ArgbFirst
                                        : zorvan_testing::ScalePath::Auto;
        }
        else if (a == "--breakdown")
            g_breakdown = true;
        else if (a == "--pixels")
            g_pixels = true;
        else if (a == "--rounds" && i + 1 < argc)
            g_rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--runs" && i + 1 < argc) {
            const std::string runs = argv[++i];
            g_runBase = runs.find("base") != std::string::npos;
            g_runFloor = runs.find("floor") != std::string::npos;
            g_runVisible = runs.find("visible") != std::string::npos;
            g_runHidden = runs.find("hidden") != std::string::npos;
        }
        else
            rest.push_back(argv[i]);
    }
    if (x11 && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    else
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
    ZORVAN_Initial();
    zorvan_testing::ForceScalePath(g_path);
    int status = 0;
    if (micro) {
        int n = int(rest.size());
        status = RunMicro(n, rest.data());
    } else if (smoke) {
        PrintHeader(2);
        status = RunConfig({"4 x test clip", "h264_alaw.mkv", 4, 0}, KORVEL_CLIP_DIR, 2) ? 0 : 1;
        std::vector<char*> brief{argv[0], const_cast<char*>("--benchmark_min_time=0.01")};
        int n = int(brief.size());
        RunMicro(n, brief.data());
    } else {
        // Cells no larger than the picture: 1.20; CIF enlarged into 480 x 270: 1.40.
        static const Config configs[] = {
            {"1 x 1080p", "bench_1080p.mkv", 1, 1.15},   {"4 x 1080p", "bench_1080p.mkv", 4, 1.20},
            {"16 x 1080p", "bench_1080p.mkv", 16, 1.20}, {"16 x D1", "bench_d1.mkv", 16, 1.20},
            {"64 x D1", "bench_d1.mkv", 64, 1.20},       {"16 x CIF", "bench_cif.mkv", 16, 1.40},
            {"64 x CIF", "bench_cif.mkv", 64, 1.20},
        };
        PrintHeader(seconds);
        for (const Config& c : configs)
            if (only.empty() || only == c.name)
                status |= RunConfig(c, dir, seconds) ? 0 : 1;
    }
    ZORVAN_Quit();
    return status;
}
