// The live engine's own costs, with the simulated device as a process of its own:
//   1. a scheme step (every cell closed, a group of channels opened) in one GUI tick: the tick's
//      GUI-thread time and the longest event-loop stall (1 ms probe) against a frame interval,
//      and the pieces of one open and close;
//   2. the re-request thread while every stream runs: its CPU share, passes, task-lock
//      acquisitions and connection-state queries;
//   3. StreamCapture with data against an empty virtual call.
//
//   live_engine_bench [--x11] [--steps N] [--seconds S]      two groups of 64 channels
//   live_engine_bench --smoke                                  two groups of 4, 3 steps, 1 s
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/LiveBenchSetup.h"
#include "bench/quillet/BenchDeviceTree.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/Carrow.h"
#include "platform/zorvan/zorvan.h"
#include "platform/zorvan/zorvan_testing.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"

namespace {

using Clock = std::chrono::steady_clock;
using livebench::Spin;
using livebench::ThreadCpuMs;
constexpr unsigned kDevice = 7000;
constexpr double kFrameMs = 40;

double Us(Clock::time_point a, Clock::time_point b)
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count()) / 1e3;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}


// The event loop for `ms` with a 1 ms probe timer; `during` runs from the loop at its start.
// The longest gap between two probe ticks, in ms.
double LongestStall(int ms, const std::function<void()>& during)
{
    QEventLoop loop;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    Clock::time_point last = Clock::now();
    double longest = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, Us(last, now) / 1e3);
        last = now;
    });
    probe.start(1);
    QTimer::singleShot(0, [&] {
        last = Clock::now();
        during();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return longest;
}

void AddDwell(unsigned id, int kind, int seconds, const std::vector<unsigned>& members)
{
    CCfgItem_DWellSolution::CItemInfo item;
    item.m_id = id;
    item.m_type = kind;
    item.m_name = QString("bench %1").arg(id);
    item.m_dwellTime = seconds;
    CConfigPack pack;
    CDWellPackBuilder::AddItemBlock(pack, CONFIGPACK_STRUCT::OPERATOR_ADD, item);
    for (unsigned m : members)
        CDWellPackBuilder::AddLinkBlock(pack, CONFIGPACK_STRUCT::OPERATOR_ADD, id, m);
    CLocalConfigManager::Instance()->Update(&pack);
}

// The view: a 1920 x 1080 frame with the controller's cells.
struct View
{
    View()
    {
        top.setStyleSheet("background: rgb(20,25,30)");
        top.setGeometry(0, 0, 1920, 1080);
        frame = new QWidget(&top);
        frame->setGeometry(0, 0, 1920, 1080);
        ui.AddElementToViewWnd(CLivePreviewOPCtrl::ELEMENT_DISPLAY_FRAME, frame);
        element.m_pUIManager = &ui;
        ctrl.reset(new CLivePreviewOPCtrl(1, nullptr));
        ctrl->Initial(&element);
        ctrl->SetDivideMode(4);
        ctrl->Resume();
        top.show();
        QElapsedTimer t;
        t.start();
        while (!(top.windowHandle() && top.windowHandle()->isExposed()) && t.elapsed() < 5000)
            Spin(20);
    }
    ~View() { ctrl->Quit(); }
    QWidget top;
    QWidget* frame = nullptr;
    CViewUIManagerBase ui{1};
    CViewElement element;
    std::unique_ptr<CLivePreviewOPCtrl> ctrl;
};

bool SchemeSteps(int perGroup, int steps)
{
    View view;
    std::vector<unsigned> a, b;
    for (int n = 0; n < perGroup; ++n) {
        a.push_back(kDevice + 1 + unsigned(n));
        b.push_back(kDevice + 1 + unsigned(perGroup + n));
    }
    AddDwell(901, CCfgItem_DWellSolution::TYPE_CH_GROUP, 10, a);
    AddDwell(902, CCfgItem_DWellSolution::TYPE_CH_GROUP, 10, b);
    AddDwell(950, CCfgItem_DWellSolution::TYPE_SCHEME, 0, {901, 902}); // a new group every tick
    if (view.ctrl->OpenCHGroupSchemeDwell(950) != 0) {
        std::fprintf(stderr, "the scheme did not start\n");
        return false;
    }
    std::vector<double> tickMs, cpuMs, stallMs;
    for (int s = 0; s < steps; ++s) {
        const double stall = LongestStall(1000, [&] {
            const Clock::time_point t0 = Clock::now();
            const double c0 = ThreadCpuMs();
            view.ctrl->DWellProc(CLivePreviewOPCtrl::CLOCK_INTERVAL);
            cpuMs.push_back(ThreadCpuMs() - c0);
            tickMs.push_back(Us(t0, Clock::now()) / 1e3);
        });
        stallMs.push_back(stall);
    }
    const double maxTick = *std::max_element(tickMs.begin(), tickMs.end());
    const double maxStall = *std::max_element(stallMs.begin(), stallMs.end());
    std::printf("scheme step, %d channels a step, %d steps, %s\n", perGroup, steps,
                QGuiApplication::platformName().toUtf8().constData());
    std::printf("  tick GUI time   median %7.2f ms  max %7.2f ms  (CPU median %7.2f ms)  max / 40 ms = %.2f\n",
                Median(tickMs), maxTick, Median(cpuMs), maxTick / kFrameMs);
    // At most one frame interval in the median, two at worst.
    const bool met = Median(stallMs) <= kFrameMs && maxStall <= 2 * kFrameMs;
    std::printf("  event-loop stall median %7.2f ms  max %7.2f ms  median / 40 ms = %.2f  max / 40 ms = %.2f  %s\n",
                Median(stallMs), maxStall, Median(stallMs) / kFrameMs, maxStall / kFrameMs, met ? "ok" : "MISSED");
    // Step by step: the first steps start the ports' threads, later ones reuse them.
    std::printf("  tick / its CPU / stall per step, ms:");
    for (size_t i = 0; i < tickMs.size(); ++i)
        std::printf(" %.0f/%.0f/%.0f", tickMs[i], cpuMs[i], stallMs[i]);
    std::printf("\n");
    return view.ctrl->GetAttachedCount() > 0;
}

// The pieces of the open and close sequences, timed one by one on the same calls.
void OpenPieces(int channels)
{
    View view;
    CPlayerManager* players = CPlayerManager::Instance();
    CAppLiveAndTalkbackStreamCtrl* streams = CAppLiveAndTalkbackStreamCtrl::Instance();
    CVideoDisplayWndManager* display = view.ctrl->GetDisplayWndManager();
    display->SetRegionCellCount(channels);
    // Two rounds: the first gives the cells their native windows, the second opens into the
    // windows that the first round's closes kept, as every scheme step after the first does.
    for (int round = 0; round < 2; ++round) {
        std::vector<double> task, port, window, attach, run, close, clean;
        for (int i = 0; i < channels; ++i) {
            const Clock::time_point t0 = Clock::now();
            const unsigned id =
                streams->CreateRealStream(kDevice + 1 + unsigned(i), VEYRA_DEFINE::OSSIC_STREAM_SUB, nullptr, 0);
            const Clock::time_point t1 = Clock::now();
            int p = 0;
            players->CreatePlayPort(0x102, 1, p, -1);
            const Clock::time_point t2 = Clock::now();
            players->SetItemData(p, id);
            display->SetItemData(i, unsigned(p));
            void* wnd = reinterpret_cast<void*>(display->GetWnd(i));
            const Clock::time_point t3 = Clock::now();
            players->Attach(p, wnd, id, 0);
            players->Play(p);
            const Clock::time_point t4 = Clock::now();
            streams->ExecuteTask(id);
            const Clock::time_point t5 = Clock::now();
            task.push_back(Us(t0, t1));
            port.push_back(Us(t1, t2));
            window.push_back(Us(t2, t3));
            attach.push_back(Us(t3, t4));
            run.push_back(Us(t4, t5));
        }
        Spin(500);
        for (int i = 0; i < channels; ++i) {
            const Clock::time_point t0 = Clock::now();
            const int p = int(display->GetItemData(i));
            players->Stop(p);
            streams->DestroyStream(players->Detach(p));
            players->DestoryPort(p, false);
            display->SetItemData(i, 0);
            const Clock::time_point t1 = Clock::now();
            display->GetPicture(i)->CleanKeepingWindow();
            const Clock::time_point t2 = Clock::now();
            close.push_back(Us(t0, t1));
            clean.push_back(Us(t1, t2));
        }
        std::printf("  one open, median us (%s): task %.0f, port %.0f, window %.0f, attach and play %.0f, run %.0f; "
"close %.0f, the kept window cleaned %.0f\n",
                    round == 0 ? "new cells" : "kept windows", Median(task), Median(port), Median(window),
                    Median(attach), Median(run), Median(close), Median(clean));
        Spin(200);
    }
}

void IdleReRequest(int channels, int seconds)
{
    View view;
    CAppLiveAndTalkbackStreamCtrl* streams = CAppLiveAndTalkbackStreamCtrl::Instance();
    view.ctrl->SetDivideMode(channels);
    for (int i = 0; i < channels; ++i)
        view.ctrl->OpenStream(kDevice + 1 + unsigned(i), i);
    Spin(1500); // every stream opened
    const auto& stats = streams->Stats();
    const unsigned long long passes = stats.passes, locks = stats.taskLocks, queries = stats.stateQueries;
    clockid_t clock;
    pthread_getcpuclockid(streams->ThreadHandle(), &clock);
    timespec a{}, b{}, pa{}, pb{};
    clock_gettime(clock, &a);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &pa);
    Spin(seconds * 1000);
    clock_gettime(clock, &b);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &pb);
    auto ns = [](const timespec& x, const timespec& y) {
        return double(y.tv_sec - x.tv_sec) * 1e9 + double(y.tv_nsec - x.tv_nsec);
    };
    const double share = ns(pa, pb) > 0 ? ns(a, b) / ns(pa, pb) : 0;
    const unsigned long long dLocks = stats.taskLocks - locks, dQueries = stats.stateQueries - queries;
    std::printf("re-request thread, %d streams, %d s: %llu wake-ups, %llu task-lock acquisitions, %llu state "
                "queries, CPU share %.5f %%  %s\n",
                channels, seconds, (unsigned long long)(stats.passes - passes), dLocks, dQueries, share * 100,
                dLocks == 0 && dQueries == 0 && share < 0.0001 ? "ok" : "MISSED");
}

class EmptyObserver : public CStreamCaptureObserver
{
public:
    void StreamCapture(unsigned int, const char*, unsigned long, unsigned int) override {}
};

void CaptureCost()
{
    const int calls = 2000000;
    const char data[64] = {};
    CStreamCaptureObserver* live = CAppLiveAndTalkbackStreamCtrl::Instance();
    std::unique_ptr<CStreamCaptureObserver> empty(new EmptyObserver);
    CStreamCaptureObserver* volatile target = empty.get();
    Clock::time_point t0 = Clock::now();
    for (int n = 0; n < calls; ++n)
        target->StreamCapture(unsigned(n), data, sizeof data, 0);
    const double emptyNs = Us(t0, Clock::now()) * 1e3 / calls;
    target = live;
    t0 = Clock::now();
    for (int n = 0; n < calls; ++n)
        target->StreamCapture(unsigned(n), data, sizeof data, 0);
    const double liveNs = Us(t0, Clock::now()) * 1e3 / calls;
    std::printf("StreamCapture with data: %.2f ns a call, an empty virtual call %.2f ns (x%.2f)\n", liveNs, emptyNs,
                emptyNs > 0 ? liveNs / emptyNs : 0);
}

} // namespace

int main(int argc, char** argv)
{
    bool smoke = false, x11 = false;
    int steps = 20, seconds = 10, perGroup = 64;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--smoke")
            smoke = true;
        else if (a == "--x11")
            x11 = true;
        else if (a == "--steps" && i + 1 < argc)
            steps = std::max(1, std::atoi(argv[++i]));
        else if (a == "--seconds" && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
    }
    if (smoke) {
        steps = 3;
        seconds = 1;
        perGroup = 4;
    }
    qputenv("QT_QPA_PLATFORM", x11 && !qEnvironmentVariableIsEmpty("DISPLAY") ? "xcb" : "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets); // as the program runs
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QTemporaryDir dir;
    CCfgItemFactory_MC factory;
    livebench::OpenSettings(dir.path(), &factory);
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
    ZORVAN_Initial();
    TANDREL_Initial(0x1201);
    QUILLET_Initial(0x1201, 0);
    livebench::LogInAsSuperAdmin();

    const int channels = perGroup * 2;
    int status = 0;
    {
        livebench::DevsimProcess devsim(KORVEL_DEVSIM, channels, KORVEL_CLIP_DIR "/h264_cif.mkv");
        if (!devsim.Port())
            return 1;
        BuildTree(kDevice, unsigned(channels), devsim.Port());
        livebench::SetStreamTexts(kDevice, unsigned(channels));
        QUILLET_Start();
        QElapsedTimer t;
        t.start();
        while (BRASKO_GetConnectState(kDevice + unsigned(channels)) == 0 && t.elapsed() < 15000)
            Spin(20);
        CStreamCtrlConcreteFactory players;
        CPlayerManager::Instance()->Initial(0, &players);
        CAppLiveAndTalkbackStreamCtrl::Instance()->Start();

        status |= SchemeSteps(perGroup, steps) ? 0 : 1;
        OpenPieces(perGroup);
        IdleReRequest(perGroup, seconds);
        CaptureCost();

        livebench::StopStreams();
    }
    livebench::QuitLibraries();
    return status;
}
