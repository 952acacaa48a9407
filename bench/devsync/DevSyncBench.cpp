// Device-synchronous playback: channels 1 to N of an in-process simulated recorder (16 channels,
// the CIF clip, flow control on) opened one by one into windows 0 to N-1 of one controller. Each
// open rebuilds the device's one stream. For each open k it reports the GUI-thread time of the
// open, as a ratio to the first open (one window) of the same run, the time until every window
// presents a frame of the new stream, and the device commands the open caused (stops, plays).
// Then, for the N windows in step, the spread of their latest presented frame times sampled every
// 100 ms (median and maximum), the pauses the 1 s clock made and the time of its pass.
//
//   devsync_bench [--x11]    the full run: 16 channels
//   devsync_bench --smoke    4 channels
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
#include <ctime>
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

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned kDevice = 6100;
constexpr unsigned kChannels = 16;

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
    std::array<std::atomic<unsigned long long>, kChannels> latest{};
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

    devsim::DeviceConfig dc;
    dc.channels = kChannels;
    dc.accounts = {{"admin", "secret"}};
    devsim::Device dev(dc);
    if (!dev.Start()) {
        std::fprintf(stderr, "the simulated device did not start\n");
        return 1;
    }
    devsim::StreamOptions o = dev.Streams().Options();
    o.followRecordings = true;
    o.playbackFlowControl = true;
    dev.Streams().SetOptions(o);
    BuildTree(kDevice, kChannels, dev.Port());
    QUILLET_Start();
    WaitGui([] { return BRASKO_HasNetNode(kDevice); }, 10000);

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
    std::printf("\nRebuilds: channels 1 to %d opened one by one, CIF, %s; the machine is shared and loaded\n", n,
                QGuiApplication::platformName().toUtf8().constData());
    std::printf("%4s %12s %8s %16s %6s %6s\n", "k", "GUI ms", "x first", "all present ms", "stops", "plays");
    int status = 0;
    double first = 0;
    for (int k = 0; k < n; ++k) {
        const size_t stops = Commands(dev, 0x807), plays = Commands(dev, 0x803);
        const auto t0 = Clock::now();
        op.OpenRecStream(k, kDevice + 1 + static_cast<unsigned>(k), start, start + 3600, 0xFF);
        const auto t1 = Clock::now();
        const bool all = WaitGui([&] {
            for (int w = 0; w <= k; ++w)
                if (Presented(op, w) == 0)
                    return false;
            return true;
        }, 20000);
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

    // The N windows in step: every 100 ms the spread of their latest frame times; the frame times
    // reach the controller and its clock runs once a second, as the view does it.
    FrameTimes times;
    for (int w = 0; w < n; ++w)
        op.AddSnapObserver(w, &times);
    const int seconds = smoke ? 2 : 10;
    std::vector<double> spreads, checks;
    unsigned pauses = 0;
    std::vector<unsigned> before(n, 0);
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
                pauses += before[w] != DEVSYN_STATE::WAITING && op.GetStateByIndex(w) == DEVSYN_STATE::WAITING ? 1 : 0;
        }
    }
    for (int w = 0; w < n; ++w)
        op.DelSnapObserver(w, &times);
    std::printf("\n%d windows in step, %d s: spread p50 %.1f ms, max %.1f ms; %u pauses by the clock; "
                "clock pass %.1f us (median)\n",
                n, seconds, Median(spreads), spreads.empty() ? 0.0 : *std::max_element(spreads.begin(), spreads.end()),
                pauses, Median(checks));
    if (spreads.empty()) {
        std::fprintf(stderr, "no frame times\n");
        status = 1;
    }
    op.Quit();
    streams->UnReady();
    streams->Quit();
    CPlayerManager::Instance()->Quit();
    QUILLET_Stop();
    return status;
}
