// Device-synchronous playback: channels 1 to N of an in-process simulated recorder (16 channels,
// the CIF clip, flow control on) opened one by one into windows 0 to N-1 of one controller. Each
// open rebuilds the device's one stream. For each open k it reports the GUI-thread time of the
// open, as a ratio to the first open (one window) of the same run, the time until every window
// presents a frame of the new stream, and the device commands the open caused (stops, plays).
// Then, for N = 4, 9 and 16 windows in step, once as N channels of the recorder in one
// multi-channel stream and once as N simulated IP cameras (0x103, one stream per window): the
// spread of their latest presented frame times sampled every 100 ms (median and maximum), the
// pauses the 1 s clock made, the time of its pass, and the process's CPU time per presented frame
// (free running without the clock, and in step with it), the recorder's as a ratio to the
// cameras'. Last, 25 windows (16 recorder channels and 9
// cameras): the clock pass, and the stream control's packet fan-out to their 25 players per
// packet, against the same receivers called in a bare loop and an empty loop over them.
//
//   devsync_bench [--x11]    the full run: 16 channels, N = 4, 9, 16 for 10 s each
//   devsync_bench --smoke    4 channels, N = 4 for 2 s, no 25-window part
//
// No figure is asserted: the run fails only when the road does not work (no frame presented).
#include <QApplication>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/RecordedDay.h"
#include "bench/quillet/BenchDeviceTree.h"
#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlaybackSignal.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "platform/brasko/Brasko.h"
#include "platform/zorvan/zorvan.h"
#include "platform/zorvan/zorvan_testing.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"
#include "bench/common/QtBenchMain.h"
#include "tools/clippack/ClipPacketiser.h"

#include <time.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned kDevice = 6100;
constexpr unsigned kChannels = 16;
// The IP cameras: device kCameras + 10 * i, its one channel the next node ID.
constexpr unsigned kCameras = 6200;
constexpr unsigned kMaxCameras = 16;
constexpr int kMaxWindows = 25;

unsigned CameraChannel(int i) { return kCameras + 10 * static_cast<unsigned>(i) + 1; }

using benchbase::WaitGui;

unsigned long long Presented(CDevSynPlaybackOPCtrl& op, int window)
{
    CSinglePlay* player = CPlayerManager::Instance()->PlayerOf(op.GetPortByIndex(window));
    zorvan_testing::PortCounters c;
    return player && zorvan_testing::GetPortCounters(player->GetPort(), c) ? c.presented : 0;
}

size_t Commands(devsim::Device& dev, uint32_t command)
{
    size_t n = 0;
    for (const devsim::ConnectionRecord& c : dev.Records())
        for (const devsim::FrameRecord& f : c.frames)
            n += f.command == command ? 1 : 0;
    return n;
}

// The latest frame time each window presented (100-ns units), from its player's frames.
class FrameTimes : public CSyncObserver<CDecodeFrameData*>
{
public:
    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override
    {
        auto* player = dynamic_cast<CSinglePlay*>(source);
        if (!frame || frame->m_frameKind != CDecodeFrameData::KIND_VIDEO || !player)
            return;
        const unsigned w = player->GetItemData();
        if (w < latest.size())
            latest[w].store(frame->m_frameTime);
    }
    std::array<std::atomic<unsigned long long>, kMaxWindows> latest{};
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}


double CpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

unsigned long long PresentedAll(CDevSynPlaybackOPCtrl& op, int n)
{
    unsigned long long sum = 0;
    for (int w = 0; w < n; ++w)
        sum += Presented(op, w);
    return sum;
}

// Waits until every window of 0 .. n-1 presents frames of its player.
bool AllPresent(CDevSynPlaybackOPCtrl& op, int n, int limitMs = 20000)
{
    return WaitGui([&] {
        for (int w = 0; w < n; ++w)
            if (Presented(op, w) == 0)
                return false;
        return true;
    }, limitMs);
}

struct StepFigures
{
    double spreadMedian = 0, spreadMax = 0, clockUs = 0, cpuPerFrameUs = 0;
    unsigned pauses = 0;
    unsigned long long frames = 0;
    bool ok = false;
};

// Windows 0 .. n-1 playing for `seconds`: every 100 ms the spread of their latest frame times,
// which reach the controller as the view passes them on, and once a second the clock, as the
// view's timer runs it; the process's CPU time over the presented frames.
StepFigures InStep(CDevSynPlaybackOPCtrl& op, int n, int seconds)
{
    FrameTimes times;
    for (int w = 0; w < n; ++w)
        op.AddSnapObserver(w, &times);
    // A second to settle: the key frames waited for, every window presenting.
    WaitGui([] { return false; }, 1000);
    std::vector<double> spreads, checks;
    StepFigures f;
    std::vector<unsigned> before(n, 0);
    const unsigned long long frames0 = PresentedAll(op, n);
    const double cpu0 = CpuNs();
    for (int sample = 1; sample <= seconds * 10; ++sample) {
        WaitGui([] { return false; }, 100);
        unsigned long long lo = ~0ull, hi = 0;
        for (int w = 0; w < n; ++w) {
            const unsigned long long t = times.latest[w].load();
            if (!t)
                continue;
            lo = std::min(lo, t);
            hi = std::max(hi, t);
            op.UpdateSynPlaybackInfo(w, t);
        }
        if (hi >= lo && hi)
            spreads.push_back(double(hi - lo) / 10000.0);
        if (sample % 10 == 0) {
            for (int w = 0; w < n; ++w)
                before[w] = op.GetStateByIndex(w);
            const auto c0 = Clock::now();
            op.CheckSynPlayback();
            checks.push_back(std::chrono::duration<double, std::micro>(Clock::now() - c0).count());
            for (int w = 0; w < n; ++w)
                f.pauses += before[w] != DEVSYN_STATE::WAITING && op.GetStateByIndex(w) == DEVSYN_STATE::WAITING ? 1 : 0;
        }
    }
    const double cpu = CpuNs() - cpu0;
    f.frames = PresentedAll(op, n) - frames0;
    for (int w = 0; w < n; ++w)
        op.DelSnapObserver(w, &times);
    f.ok = !spreads.empty() && f.frames > 0;
    f.spreadMedian = Median(spreads);
    f.spreadMax = spreads.empty() ? 0.0 : *std::max_element(spreads.begin(), spreads.end());
    f.clockUs = Median(checks);
    f.cpuPerFrameUs = f.frames ? cpu / double(f.frames) / 1000.0 : 0.0;
    return f;
}

// Windows 0 .. n-1 playing for `seconds` without the clock: the process's CPU time per presented
// frame of the streams alone.
double FreeRunCpuPerFrameUs(CDevSynPlaybackOPCtrl& op, int n, int seconds)
{
    WaitGui([] { return false; }, 1000);
    const unsigned long long frames0 = PresentedAll(op, n);
    const double cpu0 = CpuNs();
    WaitGui([] { return false; }, seconds * 1000);
    const double cpu = CpuNs() - cpu0;
    const unsigned long long frames = PresentedAll(op, n) - frames0;
    return frames ? cpu / double(frames) / 1000.0 : 0.0;
}

void PrintStep(const char* what, int n, double freeRun, const StepFigures& f)
{
    std::printf("%-9s %3d %12.1f %10.1f %10.1f %7u %10.1f %9llu %12.1f\n", what, n, freeRun, f.spreadMedian,
                f.spreadMax, f.pauses, f.clockUs, f.frames, f.cpuPerFrameUs);
}

// Nanoseconds per call of `body`, the median of `blocks` blocks of `calls` calls each; the
// bodies are measured in turns so that the machine's load falls on each alike.
std::vector<double> PerCall(const std::vector<std::function<void()>>& bodies, int calls, int blocks)
{
    std::vector<std::vector<double>> all(bodies.size());
    for (int b = 0; b < blocks; ++b)
        for (size_t i = 0; i < bodies.size(); ++i) {
            const auto t0 = Clock::now();
            for (int c = 0; c < calls; ++c)
                bodies[i]();
            all[i].push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / calls);
        }
    std::vector<double> out;
    for (auto& v : all)
        out.push_back(Median(v));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    bool smoke = false, x11 = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        smoke |= a == "--smoke";
        x11 |= a == "--x11";
    }
    qputenv("QT_QPA_PLATFORM", x11 && !qEnvironmentVariableIsEmpty("DISPLAY") ? "xcb" : "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
    ZORVAN_Initial();
    TANDREL_Initial(0x1201);
    QUILLET_Initial(0x1201, 0);

    devsim::Device dev(benchbase::RecorderConfig(kChannels));
    if (!benchbase::StartRecorder(dev))
        return 1;
    BuildTree(kDevice, kChannels, dev.Port());
    // The IP cameras of the comparison: one channel each, the same clip and options.
    const int cameras = smoke ? 4 : static_cast<int>(kMaxCameras);
    std::vector<std::unique_ptr<devsim::Device>> cams;
    for (int i = 0; i < cameras; ++i) {
        devsim::DeviceConfig cc = benchbase::RecorderConfig(1);
        cc.kind = devsim::Kind::kIPCamera;
        cams.push_back(std::make_unique<devsim::Device>(cc));
        if (!benchbase::StartRecorder(*cams.back()))
            return 1;
        BuildTree(kCameras + 10 * static_cast<unsigned>(i), 1, cams.back()->Port(), 0x103);
    }
    QUILLET_Start();
    WaitGui([&] {
        for (int i = 0; i < cameras; ++i)
            if (!BRASKO_HasNetNode(kCameras + 10 * static_cast<unsigned>(i)))
                return false;
        return BRASKO_HasNetNode(kDevice);
    }, 10000);

    CStreamCtrlConcreteFactory factory;
    CPlayerManager::Instance()->Initial(0, &factory);
    CAppDevSynPlaybackStreamCtrl* streams = CAppDevSynPlaybackStreamCtrl::Instance();
    streams->Ready();
    // The pane's relay of the players' frame indexes to the device.
    QObject receiver;
    QObject::connect(DevSyncPlaybackSignal::Instance(), &DevSyncPlaybackSignal::sig_RefreshPlay, &receiver,
                     [](tuint32 stream, tint32 index) {
                         CAppDevSynPlaybackStreamCtrl::Instance()->RefreshPlay(stream, static_cast<unsigned int>(index));
                     },
                     Qt::QueuedConnection);
    QWidget top;
    top.resize(1920, 1080);
    QWidget* area = new QWidget(&top);
    area->setGeometry(0, 0, 1920, 1080);
    top.show();
    WaitGui([&] { return top.windowHandle() && top.windowHandle()->isExposed(); }, 5000);

    CDevSynPlaybackOPCtrl op(9100);
    op.InitialDisplay(area);
    op.LoadInfo();

    const unsigned long long start = benchbase::YesterdayAt(10);

    const int n = smoke ? 4 : static_cast<int>(kChannels);
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\nRebuilds: channels 1 to %d opened one by one, CIF, %s; load average %.1f\n", n,
                QGuiApplication::platformName().toUtf8().constData(), load[0]);
    std::printf("%4s %12s %8s %16s %6s %6s\n", "k", "GUI ms", "x first", "all present ms", "stops", "plays");
    int status = 0;
    double first = 0;
    for (int k = 0; k < n; ++k) {
        const size_t stops = Commands(dev, 0x807), plays = Commands(dev, 0x803);
        const auto t0 = Clock::now();
        op.OpenRecStream(k, kDevice + 1 + static_cast<unsigned>(k), start, start + 3600, 0xFF);
        const auto t1 = Clock::now();
        const bool all = AllPresent(op, k + 1);
        const auto t2 = Clock::now();
        // The commands come after the open's task runs: wait for the play.
        WaitGui([&] { return Commands(dev, 0x803) > plays; }, 5000);
        const double gui = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (k == 0)
            first = gui;
        std::printf("%4d %12.2f %8.2f %16.1f %6zu %6zu\n", k + 1, gui, first > 0 ? gui / first : 0.0,
                    all ? std::chrono::duration<double, std::milli>(t2 - t0).count() : -1.0,
                    Commands(dev, 0x807) - stops, Commands(dev, 0x803) - plays);
        if (!all)
            status = 1;
    }
    if (status)
        std::fprintf(stderr, "some window presented no frame of its stream\n");

    // N windows in step: N channels of the recorder in one multi-channel stream, then N cameras.
    const int seconds = smoke ? 2 : 10;
    std::printf("\nN windows in step for %d s each (spread of the latest presented frame times sampled every "
                "100 ms; CPU time of the process per presented frame)\n", seconds);
    std::printf("%-9s %3s %12s %10s %10s %7s %10s %9s %12s\n", "source", "N", "free us/fr", "p50 ms", "max ms",
                "pauses", "clock us", "frames", "CPU us/frame");
    std::vector<int> counts = smoke ? std::vector<int>{4} : std::vector<int>{4, 9, 16};
    struct Ratio { int n; double freeRun, inStep; };
    std::vector<Ratio> ratios;
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    for (int count : counts) {
        double freeRun[2] = {0, 0};
        StepFigures step[2];
        for (int camera = 0; camera < 2; ++camera) {
            op.CloseAllStream();
            for (int w = 0; w < count; ++w)
                op.OpenRecStream(w, camera ? CameraChannel(w) : kDevice + 1 + static_cast<unsigned>(w), start,
                                 start + 3600, 0xFF);
            if (AllPresent(op, count)) {
                freeRun[camera] = FreeRunCpuPerFrameUs(op, count, seconds / 2);
                step[camera] = InStep(op, count, seconds);
            }
            PrintStep(camera ? "cameras" : "recorder", count, freeRun[camera], step[camera]);
            if (!step[camera].ok)
                status = 1;
        }
        ratios.push_back({count, ratio(freeRun[0], freeRun[1]), ratio(step[0].cpuPerFrameUs, step[1].cpuPerFrameUs)});
    }
    for (const Ratio& r : ratios)
        std::printf("N = %2d: CPU per presented frame, one multi-channel stream against N cameras: %.2f without "
                    "the clock, %.2f with it\n", r.n, r.freeRun, r.inStep);
    op.CloseAllStream();
    if (status)
        std::fprintf(stderr, "some run presented no frames\n");

    if (!smoke) {
        // 25 windows: the 16 channels of the recorder and 9 cameras.
        op.SetDivideMode(kMaxWindows);
        for (int w = 0; w < kMaxWindows; ++w)
            op.OpenRecStream(w, w < 16 ? kDevice + 1 + static_cast<unsigned>(w) : CameraChannel(w - 16), start,
                             start + 3600, 0xFF);
        const bool all = AllPresent(op, kMaxWindows);
        // Every window at one time: the passes change no state.
        for (int w = 0; w < kMaxWindows; ++w)
            op.UpdateSynPlaybackInfo(w, 0x01D0000000000000ull);
        std::vector<double> passes;
        for (int i = 0; i < 1000; ++i) {
            const auto c0 = Clock::now();
            op.CheckSynPlayback();
            passes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - c0).count());
        }
        // The fan-out with the windows paused, so that the device's packets (flow control) stop.
        op.SynPause();
        WaitGui([] { return false; }, 1000);
        // The receivers, and among them the players of the recorder's stream and those of others.
        std::vector<CStreamCaptureObserver*> receivers, same, others;
        for (int w = 0; w < kMaxWindows; ++w)
            if (auto* r = dynamic_cast<CStreamCaptureObserver*>(CPlayerManager::Instance()->PlayerOf(op.GetPortByIndex(w)))) {
                receivers.push_back(r);
                (w < 16 ? same : others).push_back(r);
            }
        // A packet of the recorder's stream for a channel that no window shows: every player looks
        // at it and none takes it.
        clippack::PacketFields fields;
        fields.channelID = 0xFFFFu;
        fields.keyFrame = true;
        const uint8_t payload[64] = {0, 0, 0, 1, 0x65};
        const std::vector<uint8_t> packet = clippack::BuildPacket(fields, payload, sizeof payload);
        const unsigned int stream = op.GetStreamIDByIndex(0);
        const char* data = reinterpret_cast<const char*>(packet.data());
        volatile uintptr_t sink = 0;
        const std::vector<double> ns = PerCall(
            {[&] { streams->StreamCapture(stream, data, packet.size(), 0); },
             [&] {
                 for (CStreamCaptureObserver* r : receivers)
                     r->StreamCapture(stream, data, packet.size(), 0);
             },
             [&] {
                 for (CStreamCaptureObserver* r : receivers)
                     sink = sink + (reinterpret_cast<uintptr_t>(r) ^ stream);
             },
             [&] {
                 for (CStreamCaptureObserver* r : same)
                     r->StreamCapture(stream, data, packet.size(), 0);
             },
             [&] {
                 for (CStreamCaptureObserver* r : others)
                     r->StreamCapture(stream, data, packet.size(), 0);
             }},
            20000, 15);
        std::printf("\n25 windows (16 recorder channels, 9 cameras; %s): clock pass p50 %.1f us, max %.1f us\n",
                    all ? "all presenting" : "NOT all presenting", Median(passes),
                    *std::max_element(passes.begin(), passes.end()));
        std::printf("fan-out of one packet to %zu players: %.1f ns; the same receivers called in a bare loop "
                    "%.1f ns; an empty loop over them %.1f ns; fan-out / empty loop %.1f, fan-out / bare loop %.2f\n",
                    receivers.size(), ns[0], ns[1], ns[2], ns[2] > 0 ? ns[0] / ns[2] : 0.0,
                    ns[1] > 0 ? ns[0] / ns[1] : 0.0);
        std::printf("of the bare loop: the %zu players of the packet's stream (channel read) %.1f ns, %.1f ns each; "
                    "the %zu of other streams %.1f ns, %.1f ns each\n",
                    same.size(), ns[3], same.empty() ? 0.0 : ns[3] / double(same.size()), others.size(), ns[4],
                    others.empty() ? 0.0 : ns[4] / double(others.size()));
        if (!all || receivers.size() != size_t(kMaxWindows))
            status = 1;
        op.CloseAllStream();
    }
    op.Quit();
    streams->UnReady();
    streams->Quit();
    CPlayerManager::Instance()->Quit();
    QUILLET_Stop();
    return status;
}
