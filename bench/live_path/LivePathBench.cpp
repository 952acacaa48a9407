// The live path from a libquillet packet to a drawn cell: packets injected into libquillet's live
// delivery (or sent by the simulated device over loopback), through the demultiplexer, the live
// players of the player manager and a split screen of 1920 x 1080, against the same packets given
// straight to the media library on ports that play into the same cells, in the same run.
//
//   live_path_bench [--clips DIR] [--seconds S] [--only NAME] [--x11] [--devsim]   the full run
//   live_path_bench --smoke                                                        4 x CIF, 2 s
//   live_path_bench --e2e [--smoke] [--clips DIR] [--seconds S] [--only NAME] [--x11]
//
// --e2e runs, over the same packets, bare decoding (base), the packets straight into library
// ports (layer) and the whole live road (live): the simulated device as a process of its own,
// libquillet logged in, and a live view controller opening every channel into its cells.
//
// Each configuration runs with the view shown, with its top widget hidden and with one cell
// enlarged (the others parked). No figure is asserted: the run fails only when the path does not
// work (nothing presented, nothing painted when shown, anything scaled or painted unseen).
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
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/quillet/BenchDeviceTree.h"
#include "bench/quillet/TaskLiveProcessor.h"
#include "bench/common/DecodeBaseline.h"
#include "bench/common/LiveBenchSetup.h"
#include "corvane/display/LiveStreamDemux.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/MyLock.h"
#include "platform/brasko/Brasko.h"
#include "platform/zorvan/zorvan.h"
#include "platform/ospry/Ospry.h"
#include "platform/zorvan/zorvan_testing.h"
#include "quillet/CmdProcStream.h"
#include "quillet/Quillet.h"
#include "quillet/QuilletRequest.h"
#include "tandrel/Tandrel.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"

// The video area of the bench: passes the cells' refresh requests on, as the live view's does.
class BenchArea : public QWidget
{
    Q_OBJECT
public:
    explicit BenchArea(QWidget* parent) : QWidget(parent) {}
signals:
    // Each run connects this signal to a refresh of whichever port plays in that cell, so a
    // repaint request from the display reaches the player that holds the picture.
    void sig_Refresh(int cell);
};

namespace {

using benchbase::CpuSeconds;
using benchbase::Packets;
using benchbase::Quantile;
using Clock = std::chrono::steady_clock;
// One frame at 25 frames a second. The run functions turn seconds into frames with the same 25, so
// 10 s gives 250 frames and the two figures must change together.
constexpr auto kFrame = std::chrono::milliseconds(40);
// Node number of the device. Channel i is kDevice + 1 + i, so four streams use 5001 to 5004; the
// tree, the open requests and the stamped packets all rely on this numbering.
constexpr unsigned kDevice = 5000;

enum class View { Shown, Hidden, Enlarged };
const char* Name(View v)
{
    return v == View::Shown ? "shown" : v == View::Hidden ? "hidden" : "enlarged";
}

// Keeps the calling thread's event loop turning until the condition holds or the limit passes. The
// condition is polled every 20 ms, which is also the resolution of whatever is timed through it.
// Passing a condition that is never true makes it a fixed wait during which painting and queued
// signals still run.
bool WaitGui(const std::function<bool()>& done, int limitMs)
{
    QEventLoop loop;
    QTimer poll;
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || Clock::now() > end)
            loop.quit();
    });
    poll.start(20);
    // A condition that already holds skips the loop, so nothing is spent waiting for the first
    // tick.
    if (!done())
        loop.exec();
    // The condition is asked once more, so one that came true just as the limit passed still
    // counts as met. It can therefore run again after the loop has ended and must tolerate that.
    return done();
}

// The 1920 x 1080 window with its split screen, as the live view lays it out.
class Screen
{
public:
    explicit Screen(int cells)
    {
        m_top.setWindowTitle("live_path_bench");
        m_top.setStyleSheet("background: rgb(20,25,30)");
        m_top.setGeometry(0, 0, 1920, 1080);
        // The area is a child of the top widget, which deletes it; the raw pointer is only a way
        // to reach it.
        m_area = new BenchArea(&m_top);
        m_area->setGeometry(0, 0, 1920, 1080);
        m_display.Initial(m_area, 64);
        m_display.SetRegionWndBKColor(QColor(20, 25, 30));
        m_display.SetRegionCellCount(cells);
        m_top.show();
        // Figures taken before the window is exposed would include its first appearance, so the
        // constructor waits, for at most 5 s. When the limit passes it carries on without
        // reporting it.
        WaitGui([&] { return m_top.windowHandle() && m_top.windowHandle()->isExposed(); }, 5000);
    }
    // The display manager is shut down while the area it draws into still exists. Members are then
    // destroyed in reverse order, the manager before the top widget and its children.
    ~Screen() { m_display.Quit(); }
    // Must be called after the constructor has laid out the cells. Shown changes nothing, Hidden
    // hides the area while the top window stays up, and Enlarged maximises cell 0, which is why
    // Collect treats every other index as parked. The closing 50 ms let the resulting layout
    // events run before any measuring.
    void Apply(View v)
    {
        if (v == View::Hidden)
            m_area->hide();
        else if (v == View::Enlarged)
            m_display.SetRegionCellMax(0);
        WaitGui([] { return false; }, 50);
    }
    void* Window(int cell) { return reinterpret_cast<void*>(m_display.GetWnd(cell)); }
    CVideoDisplayWndManager& Display() { return m_display; }
    BenchArea* Area() { return m_area; }
    QRect CellRect(int cell)
    {
        QRect r;
        m_display.GetRegionCellRect(cell, r);
        return r;
    }

private:
    QWidget m_top;
    BenchArea* m_area = nullptr;
    CVideoDisplayWndManager m_display;
};

// Figures of one run, summed over its ports. CPU cost is per presented frame, so a run that
// presents fewer frames from the same work shows a higher cost.
struct RunResult {
    double cpuPerFrameUs = 0;
    // Part of the run's CPU time spent on the GUI thread, as a fraction from 0 to 1; the table
    // multiplies it by 100.
    double guiShare = 0;
    uint64_t presented = 0, scaled = 0, painted = 0, lost = 0;
    uint64_t parkedScaled = 0, parkedPainted = 0; // cells other than 0 when one is enlarged
    std::vector<int64_t> latencies;
};

// Collects the counters of the library ports, cell by cell.
void Collect(RunResult& r, const std::vector<int>& libPorts, View v)
{
    // The index in the list must equal the cell number, because index 0 stands for the enlarged
    // cell. Both callers that pass a view build the list in cell order. The ports must still exist
    // here, so collecting comes before any of them is destroyed.
    for (size_t i = 0; i < libPorts.size(); ++i) {
        zorvan_testing::PortCounters c;
        zorvan_testing::GetPortCounters(libPorts[i], c);
        r.presented += c.presented;
        r.scaled += c.scaled;
        r.painted += c.painted;
        // A parked cell's work is counted twice on purpose: in the totals and in the parked sums,
        // which are expected to stay at zero.
        if (v == View::Enlarged && i > 0) {
            r.parkedScaled += c.scaled;
            r.parkedPainted += c.painted;
        }
        const auto l = zorvan_testing::TakePaintLatencies(libPorts[i]);
        r.latencies.insert(r.latencies.end(), l.begin(), l.end());
    }
    // The per-port lists are appended one after another, so only a sort over the whole gives one
    // ordered series for the quantiles.
    std::sort(r.latencies.begin(), r.latencies.end());
}

// Paced sending: stream k gets frame i at i * 40 ms + k * 40 ms / N. `send` returns the CPU
// seconds it spent inside the system under test.
double Pace(int streams, int frames, const std::function<double(int stream, int frame)>& send, double& feederCpu)
{
    // Has to run on the feeding thread itself, since this clock counts only the calling thread.
    // The total it stores in feederCpu includes the time returned as inside; callers subtract the
    // first and add back the second, which removes the cost of pacing but keeps that of the system
    // under test.
    const double begin = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    double inside = 0;
    const auto start = Clock::now();
    for (int step = 0; step < frames * streams; ++step) {
        // Deadlines are counted from the start, not from the previous send, so a late packet does
        // not push back the later ones. With 4 streams, step 6 is frame 1 of stream 2, due at 40 *
        // 6 / 4 = 60 ms. Multiplying before dividing matters: the result is cut to whole
        // milliseconds, and with 64 streams 40 / 64 alone would be 0.
        std::this_thread::sleep_until(start + kFrame * step / streams);
        inside += send(step % streams, step / streams);
    }
    feederCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - begin;
    return inside;
}

void OnFrame(int, const FRAME_TYPE&, const FRAME_INFO&, void* user)
{
    // The counter is shared by all ports of the run and nothing is ordered by it, so a relaxed
    // increment is enough. It must outlive the ports, which RunDirect ensures by destroying them
    // before it returns.
    static_cast<std::atomic<uint64_t>*>(user)->fetch_add(1, std::memory_order_relaxed);
}

// The direct path: the packets straight into library ports playing into the cells, each with a
// frame callback as every player has.
RunResult RunDirect(const Packets& packets, int streams, int frames, View v)
{
    // The window comes first because each port needs a cell to play into, and the view is applied
    // before any port opens, so the whole run takes place in one state.
    Screen screen(streams);
    screen.Apply(v);
    std::vector<int> ports(size_t(streams), 0);
    std::atomic<uint64_t> callbacks{0};
    for (int i = 0; i < streams; ++i) {
        ZORVAN_CreatePort(ports[size_t(i)]);
        ZORVAN_SetStreamOpenMode(ports[size_t(i)], ZORVAN_MODE_LIVE);
        ZORVAN_SetDisplayCBFun(ports[size_t(i)], &OnFrame, &callbacks);
        ZORVAN_OpenStream(ports[size_t(i)], 0);
        ZORVAN_Play(ports[size_t(i)], screen.Window(i));
    }
    // Cell numbers index the port list directly, hence the range check: the display may hold more
    // cells than there are streams.
    QObject::connect(screen.Area(), &BenchArea::sig_Refresh, [&](int cell) {
        if (cell >= 0 && cell < streams)
            ZORVAN_RefreshPlay(ports[size_t(cell)]);
    });
    // Lets the events caused by opening the ports drain before the clocks are read, so that setup
    // is not charged to the frames.
    WaitGui([] { return false; }, 50);
    std::atomic<bool> done{false};
    std::atomic<uint64_t> lost{0};
    double feederCpu = 0, inside = 0;
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    // This is the thread clock of the caller, which is the GUI thread. It has to be read on the
    // same thread at the end for the difference to mean anything.
    const double guiStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    std::thread feeder([&] {
        inside = Pace(streams, frames,
                      [&](int s, int f) {
                          // The clip repeats when the run is longer than it: with 100 packets,
                          // frame 230 sends packet 30. Streams share the packets, which are only
                          // read.
                          const clippack::Packet& p = packets[size_t(f) % packets.size()];
                          const double before = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                          // A refused packet is counted and dropped, not sent again, so the pacing
                          // holds even when a port cannot keep up.
                          if (!ZORVAN_InputData(ports[size_t(s)], p.bytes.data(), int(p.bytes.size())))
                              lost++;
                          return CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
                      },
                      feederCpu);
        // Set after Pace has returned and stored its totals. The GUI thread polls this flag, but
        // it reads the plain doubles only after joining the feeder.
        done = true;
    });
    // The planned length of the run plus 20 s of slack. The event loop must keep turning
    // meanwhile, because the painting being measured happens on this thread.
    WaitGui([&] { return done.load(); }, frames * 40 + 20000);
    // Frames still being decoded or waiting for a paint get 150 ms to reach the counters.
    WaitGui([] { return false; }, 150);
    feeder.join();
    const double gui = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - guiStart;
    // Process time without the feeder's own overhead. If the process used 10.0 s, the feeder 0.5
    // s, and 0.3 s of that was inside the library, 9.8 s are charged to the frames.
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart - feederCpu + inside;
    RunResult r;
    r.lost = lost;
    // The counters belong to the ports and have to be read before the loop below destroys them.
    Collect(r, ports, v);
    for (int port : ports)
        ZORVAN_DestroyPort(port);
    r.cpuPerFrameUs = r.presented ? cpu * 1e6 / double(r.presented) : 0;
    r.guiShare = cpu > 0 ? gui / cpu : 0;
    return r;
}

// The system's path: libquillet's live delivery, the demultiplexer, the live players.
RunResult RunSystem(const Packets& packets, int streams, int frames, View v, devsim::Device* dev)
{
    // The manager keeps working with this factory until Quit, so it is declared first and outlives
    // every use of the manager in this function.
    CStreamCtrlConcreteFactory factory;
    CPlayerManager* manager = CPlayerManager::Instance();
    manager->Initial(0, &factory);
    Screen screen(streams);
    screen.Apply(v);
    std::vector<int> ports(size_t(streams), 0);
    std::vector<unsigned> ids(size_t(streams), 0);
    std::vector<std::vector<uint8_t>> stamped; // the clip's packets for each channel
    for (int i = 0; i < streams; ++i) {
        const unsigned channel = kDevice + 1 + unsigned(i);
        // The returned id ties the pieces together: it is stored as the port's item data, given to
        // Attach, used to find the delivery task for injected packets, and finally used to close
        // the stream.
        ids[size_t(i)] = QUILLET_RequestOpenLiveStream(channel, 0, 0, nullptr, nullptr);
        manager->CreatePlayPort(0x102, 1, ports[size_t(i)], -1);
        manager->SetItemData(ports[size_t(i)], ids[size_t(i)]);
        // The cell remembers the manager's port number, and the refresh handler below looks it up
        // there. This is not the library's port number, which is fetched separately for the
        // counters.
        screen.Display().SetItemData(i, unsigned(ports[size_t(i)]));
        manager->Attach(ports[size_t(i)], screen.Window(i), ids[size_t(i)], 0);
        manager->Play(ports[size_t(i)]);
        // The request is run only when a device is there to answer it. Otherwise it stays open as
        // a target and the feeder supplies the packets.
        if (dev)
            QUILLET_Run(ids[size_t(i)]);
    }
    QObject::connect(screen.Area(), &BenchArea::sig_Refresh,
                     [&](int cell) { manager->RefreshPlay(int(screen.Display().GetItemData(cell))); });
    if (!dev) {
        // Copies are made before the clocks start, so the feeder neither copies nor edits data
        // while it is being timed. They lie stream by stream: with 100 packets in the clip, stream
        // 2 begins at index 200.
        for (int i = 0; i < streams; ++i)
            for (const clippack::Packet& p : packets) {
                std::vector<uint8_t> b = p.bytes;
                const uint32_t channel = kDevice + 1 + unsigned(i);
                b[6] = 0;
                // The channel goes into bytes 8 to 11 in the machine's byte order, so every packet
                // must be at least 12 bytes long. Copying byte by byte avoids any demand on the
                // alignment of the buffer.
                std::memcpy(b.data() + 8, &channel, 4);
                stamped.push_back(std::move(b));
            }
    }
    WaitGui([] { return false; }, 50);
    std::vector<int> libPorts;
    // The test counters are kept by library port, so each manager port is translated through its
    // player. The players must exist by now, as the pointer is used at once.
    for (int port : ports)
        libPorts.push_back(manager->PlayerOf(port)->GetPort());
    std::atomic<bool> done{false};
    double feederCpu = 0, inside = 0;
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double guiStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    std::thread feeder;
    if (!dev) {
        // Tasks are looked up before the feeder starts and handed to it by value, which keeps the
        // lookup out of the sending loop and the list independent of this block's lifetime.
        std::vector<GUID> tasks;
        for (unsigned id : ids)
            tasks.push_back(TaskLiveProcessor::TaskOf(id));
        feeder = std::thread([&, tasks] {
            TaskLiveProcessor processor;
            inside = Pace(streams, frames,
                          [&](int s, int f) {
                              processor.SetTask(tasks[size_t(s)]);
                              // Stream s starts at s times the clip length, and the frame wraps
                              // within that stretch. With 100 packets, frame 130 of stream 2 is
                              // entry 230.
                              std::vector<uint8_t>& b = stamped[size_t(s) * packets.size() + size_t(f) % packets.size()];
                              CCmdProcParam p;
                              // The bytes belong to the stamped list and are sent again each time
                              // the clip repeats, so the parameter must not take ownership. Its
                              // pointer is cleared after the call for the same reason.
                              p.m_ownsData = 0;
                              p.m_pData = b.data();
                              p.m_dataLen = unsigned(b.size());
                              // Only the delivery itself is timed; choosing the task and filling
                              // the parameter count as feeder overhead and are subtracted later.
                              const double before = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                              processor.ExecuteCommand(&p);
                              const double spent = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
                              p.m_pData = nullptr;
                              return spent;
                          },
                          feederCpu);
            done = true;
        });
        WaitGui([&] { return done.load(); }, frames * 40 + 20000);
    } else {
        // The device paces; the network threads count in full.
        WaitGui([] { return false; }, frames * 40);
        done = true;
    }
    WaitGui([] { return false; }, 150);
    // Only injected runs have a feeder. With the device, both corrections in the CPU formula below
    // stay zero and the whole process time counts.
    if (feeder.joinable())
        feeder.join();
    const double gui = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - guiStart;
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart - feederCpu + inside;
    RunResult r;
    // Read while the players still hold their library ports; the teardown that follows gives them
    // up.
    Collect(r, libPorts, v);
    // Each port is stopped, then taken off its cell, then destroyed, and only then is its stream
    // closed, so a player is gone before the stream that fed it.
    for (size_t i = 0; i < ports.size(); ++i) {
        manager->Stop(ports[i]);
        manager->Detach(ports[i]);
        manager->DestoryPort(ports[i], false);
        QUILLET_RequestCloseLiveStream(ids[i], 0);
    }
    // The manager is shut down and released while the factory and the screen it was given still
    // exist, and the next run gets a fresh instance.
    manager->Quit();
    CPlayerManager::Release();
    ZORVAN_Initial(); // the manager's Quit closed the library; the next run needs it open
    r.cpuPerFrameUs = r.presented ? cpu * 1e6 / double(r.presented) : 0;
    r.guiShare = cpu > 0 ? gui / cpu : 0;
    return r;
}

// ---- routing: the demultiplexer against offering every packet to every player ----

class CountingSink : public CLiveStreamDemux::Sink
{
public:
    // Counting the length gives every delivery a small visible effect without touching the
    // packet's bytes, so the timing is that of the routing.
    void Feed(const char*, unsigned long length) override { bytes += length; }
    uint64_t bytes = 0;
};

// A player of the literal form: two comparisons under its state lock for every packet.
class FilteringPlayer : public CStreamCaptureObserver
{
public:
    FilteringPlayer(uint32_t video, uint32_t audio) : m_video(video), m_audio(audio) {}
    void StreamCapture(unsigned int id, const char*, unsigned long length, unsigned int) override
    {
        // The lock covers just the two comparisons; the byte count is touched by the delivering
        // thread alone in this bench.
        m_lock.Lock();
        const bool mine = id == m_video || id == m_audio;
        m_lock.Unlock();
        if (mine)
            bytes += length;
    }
    uint64_t bytes = 0;

private:
    CLock m_lock;
    uint32_t m_video, m_audio;
};

// Times both ways of delivery with the same packet ids, which cycle through the players' video
// ids. With 100 players, 200,000 packets give each player 2,000 matches either way; the difference
// is what the other 99 players cost.
void Routing(int players)
{
    const int packets = 200000;
    std::vector<char> packet(1400, 0x5A);
    CLiveStreamDemux demux;
    std::vector<std::unique_ptr<CountingSink>> sinks;
    for (int i = 0; i < players; ++i) {
        sinks.push_back(std::make_unique<CountingSink>());
        demux.Join(sinks.back().get());
        // Video ids start at 100 and audio ids at 100,000, so with the 2,000 players used here
        // they end at 2,099 and 101,999 and never meet.
        demux.Route(sinks.back().get(), uint32_t(100 + i), uint32_t(100000 + i));
    }
    auto t0 = Clock::now();
    for (int n = 0; n < packets; ++n)
        demux.StreamCapture(uint32_t(100 + n % players), packet.data(), packet.size(), 0);
    const double demuxNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count()) / packets;
    std::vector<std::unique_ptr<FilteringPlayer>> list;
    for (int i = 0; i < players; ++i)
        list.push_back(std::make_unique<FilteringPlayer>(uint32_t(100 + i), uint32_t(100000 + i)));
    std::mutex listLock; // the library's list lock
    // Keeps the amount of work level: 200,000 packets to 100 players and 10,000 packets to 2,000
    // players are both 20 million calls. The time is divided by the packets really sent, so the
    // two figures remain comparable.
    const int literalPackets = players > 500 ? packets / 20 : packets;
    t0 = Clock::now();
    for (int n = 0; n < literalPackets; ++n) {
        // Taken once for each packet and held while all players are offered it.
        std::lock_guard<std::mutex> guard(listLock);
        for (auto& p : list)
            p->StreamCapture(uint32_t(100 + n % players), packet.data(), packet.size(), 0);
    }
    const double literalNs =
        double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count()) / literalPackets;
    // The sinks are declared after the demultiplexer and so are destroyed before it; each has to
    // leave first, or it would be left pointing at freed sinks.
    for (auto& s : sinks)
        demux.Leave(s.get());
    std::printf("routing %5d players: demultiplexer %8.1f ns/packet, every player %10.1f ns/packet (x%.0f)\n",
                players, demuxNs, literalNs, demuxNs > 0 ? literalNs / demuxNs : 0);
}

// The name is both the label in the table and the exact text that --only is compared with; the
// clip is a file name inside the clip directory.
struct Config {
    const char* name;
    const char* clip;
    int streams;
};

// ---- end to end: the simulated device as a process, the live view controller ----

struct LiveResult {
    RunResult run;
    // Stays at -1 when some cell was never painted during the run, and is printed that way.
    double allPaintedMs = -1; // from the first OpenStream until every cell painted
    // True when every channel got a port with a player behind it. It says nothing about frames
    // having arrived, which the caller checks through the counters.
    bool started = false;
};

// Runs one configuration from device process to painted cells and takes everything down again, so
// that the next one starts from nothing. On an early return the default result has started false,
// which the caller reports as a failure.
LiveResult RunLive(const std::string& clip, int streams, int seconds)
{
    LiveResult out;
    livebench::DevsimProcess devsim(KORVEL_DEVSIM, streams, clip);
    const unsigned short port = devsim.Port();
    if (!port)
        return out;
    BuildTree(kDevice, unsigned(streams), port);
    livebench::SetStreamTexts(kDevice, unsigned(streams));
    QUILLET_Start();
    const unsigned last = kDevice + unsigned(streams);
    // Waits up to 15 s for the last channel to show as connected. The result is not looked at: if
    // the wait runs out, the run goes on and the counters show what came through.
    WaitGui([&] { return BRASKO_GetConnectState(last) != 0; }, 15000);

    CStreamCtrlConcreteFactory factory;
    CPlayerManager* manager = CPlayerManager::Instance();
    manager->Initial(0, &factory);
    CAppLiveAndTalkbackStreamCtrl::Instance()->Start();
    QWidget top;
    top.setWindowTitle("live_path_bench e2e");
    top.setStyleSheet("background: rgb(20,25,30)");
    top.setGeometry(0, 0, 1920, 1080);
    auto* area = new BenchArea(&top);
    area->setGeometry(0, 0, 1920, 1080);
    // The UI manager and the element are handed to the controller by pointer, so both are declared
    // before it, and the controller is reset explicitly before this function ends.
    CViewUIManagerBase ui(1);
    ui.AddElementToViewWnd(CLivePreviewOPCtrl::ELEMENT_DISPLAY_FRAME, area);
    CViewElement element;
    element.m_pUIManager = &ui;
    auto ctrl = std::make_unique<CLivePreviewOPCtrl>(1, nullptr);
    ctrl->Initial(&element);
    ctrl->SetDivideMode(streams);
    QObject::connect(area, &BenchArea::sig_Refresh,
                     [&](int cell) { manager->RefreshPlay(int(ctrl->GetDisplayWndManager()->GetItemData(cell))); });
    top.show();
    WaitGui([&] { return top.windowHandle() && top.windowHandle()->isExposed(); }, 5000);

    // Unlike the other runs, the clocks start before the streams are opened, so the cost of
    // opening them is part of the live figure.
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double guiStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto t0 = Clock::now();
    for (int i = 0; i < streams; ++i)
        ctrl->OpenStream(kDevice + 1 + unsigned(i), i);
    std::vector<int> libPorts;
    for (int i = 0; i < streams; ++i) {
        // Channels without a port or a player are left out of the list, which makes it shorter
        // than the stream count and so leaves started false.
        const int p = ctrl->PortOf(i);
        if (p > 0 && manager->PlayerOf(p))
            libPorts.push_back(manager->PlayerOf(p)->GetPort());
    }
    out.started = int(libPorts.size()) == streams;
    const auto end = t0 + std::chrono::seconds(seconds);
    // The condition does the measuring as well as the waiting. On each poll it checks whether all
    // cells have painted and records the first time they have, so that figure is exact only to
    // about 20 ms. The wait itself ends at the deadline; the extra second in the limit is only a
    // backstop.
    WaitGui(
        [&] {
            if (out.allPaintedMs < 0) {
                // An empty list would otherwise count as fully painted at once.
                bool all = !libPorts.empty();
                for (int p : libPorts) {
                    zorvan_testing::PortCounters c;
                    all = all && zorvan_testing::GetPortCounters(p, c) && c.painted > 0;
                }
                if (all)
                    out.allPaintedMs =
                        double(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count()) / 1000;
            }
            return Clock::now() >= end;
        },
        seconds * 1000 + 1000);
    const double gui = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - guiStart;
    // Nothing is subtracted here: there is no feeder thread, and the device runs in a process of
    // its own whose time this clock does not see.
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    Collect(out.run, libPorts, View::Shown);
    out.run.cpuPerFrameUs = out.run.presented ? cpu * 1e6 / double(out.run.presented) : 0;
    out.run.guiShare = cpu > 0 ? gui / cpu : 0;

    ctrl->Quit();
    QUILLET_Stop(); // requests in flight report to the task controller before it goes
    // The controller goes after the network library has stopped and before the stream controller
    // and player manager it works with are released.
    ctrl.reset();
    CAppLiveAndTalkbackStreamCtrl::Instance()->Stop();
    CAppLiveAndTalkbackStreamCtrl::Release();
    manager->Quit();
    CPlayerManager::Release();
    ZORVAN_Initial();
    return out;
}

bool RunEndToEnd(const Config& c, const std::string& dir, int seconds)
{
    const Packets& packets = benchbase::LoadClip(dir + "/" + c.clip);
    if (packets.empty()) {
        std::fprintf(stderr, "%s: no packets in %s/%s\n", c.name, dir.c_str(), c.clip);
        return false;
    }
    // At 25 frames a second, a 20 s run is 500 frames per stream. The warm-up decode that follows
    // is capped at 50 frames and its figures are thrown away.
    const int frames = seconds * 25;
    benchbase::PacedDecode(packets, c.streams, std::min(frames, 50)); // warms the allocator
    const benchbase::DecodeFigures base = benchbase::PacedDecode(packets, c.streams, frames);
    const RunResult layer = RunDirect(packets, c.streams, frames, View::Shown);
    const LiveResult live = RunLive(dir + "/" + c.clip, c.streams, seconds);
    // The nominal number of frames, for instance 16 streams * 25 * 20 s = 8000, printed beside the
    // presented count so that a shortfall can be seen.
    const double sent = double(c.streams) * 25 * seconds;
    // Live cost relative to the direct one. The limit of 1.10 only picks the word printed at the
    // end of the row and does not affect the return value.
    const double toLayer = layer.cpuPerFrameUs > 0 ? live.run.cpuPerFrameUs / layer.cpuPerFrameUs : 0;
    const double toBase = base.cpuPerFrameUs > 0 ? live.run.cpuPerFrameUs / base.cpuPerFrameUs : 0;
    // The layer's scaled share beside the live one: a run that coalesced more paints costs less per
    // presented frame.
    std::printf("%-12s %8.0f %8.0f %8.0f %6.2f %6.2f  %6llu/%6llu/%6llu of %6.0f  %6.1f %6.1f  %8.0f  %6llu/%6llu  %s\n",
                c.name, base.cpuPerFrameUs, layer.cpuPerFrameUs, live.run.cpuPerFrameUs, toBase, toLayer,
                (unsigned long long)live.run.presented, (unsigned long long)live.run.scaled,
                (unsigned long long)live.run.painted, sent, Quantile(live.run.latencies, 0.5),
                Quantile(live.run.latencies, 0.95), live.allPaintedMs, (unsigned long long)layer.presented,
                (unsigned long long)layer.scaled, toLayer <= 1.10 ? "ok" : "MISSED");
    std::fflush(stdout);
    if (!live.started || live.run.presented == 0 || live.run.painted == 0) {
        std::fprintf(stderr, "%s: the live road presented or painted nothing\n", c.name);
        return false;
    }
    return true;
}

bool RunConfig(const Config& c, const std::string& dir, int seconds, devsim::Device* dev)
{
    const Packets& packets = benchbase::LoadClip(dir + "/" + c.clip);
    if (packets.empty()) {
        std::fprintf(stderr, "%s: no packets in %s/%s\n", c.name, dir.c_str(), c.clip);
        return false;
    }
    const int frames = seconds * 25;
    if (dev) {
        // The device sends the same clip on the stream type the players ask for.
        devsim::StreamOptions o = dev->Streams().Options();
        o.subClip = dir + "/" + c.clip;
        dev->Streams().SetOptions(o);
    }
    benchbase::PacedDecode(packets, c.streams, std::min(frames, 50)); // warms the allocator
    const benchbase::DecodeFigures bare = benchbase::PacedDecode(packets, c.streams, frames);
    bool ok = true;
    double hiddenDirect = 0;
    // For each view the direct and the system run follow each other, so both meet similar
    // conditions on the machine. A failing view is noted and the remaining ones still run.
    for (View v : {View::Shown, View::Hidden, View::Enlarged}) {
        const RunResult direct = RunDirect(packets, c.streams, frames, v);
        const RunResult sys = RunSystem(packets, c.streams, frames, v, dev);
        if (v == View::Hidden)
            hiddenDirect = direct.cpuPerFrameUs;
        const double ratio = direct.cpuPerFrameUs > 0 ? sys.cpuPerFrameUs / direct.cpuPerFrameUs : 0;
        const char* verdict = "";
        // Each view is judged differently. Shown looks at cost alone: 210 against 200 us is 1.05
        // and ok, 230 is 1.15 and missed. Hidden also demands that nothing was scaled or painted,
        // and Enlarged looks only at the parked cells.
        if (v == View::Shown)
            verdict = ratio <= 1.10 ? "ok" : "MISSED";
        else if (v == View::Hidden)
            verdict = hiddenDirect > 0 && sys.cpuPerFrameUs / hiddenDirect <= 1.10 && sys.scaled == 0 && sys.painted == 0
                          ? "ok"
                          : "MISSED";
        else
            verdict = sys.parkedScaled == 0 && sys.parkedPainted == 0 ? "ok" : "MISSED";
        std::printf("%-12s %-8s %8.0f %8.0f %8.0f %5.2f  %6llu/%6llu/%6llu %4llu/%llu  %4.0f%%  %6.1f %6.1f  %s\n", c.name,
                    Name(v), bare.cpuPerFrameUs, direct.cpuPerFrameUs, sys.cpuPerFrameUs, ratio,
                    (unsigned long long)sys.presented, (unsigned long long)sys.scaled, (unsigned long long)sys.painted,
                    (unsigned long long)sys.parkedScaled, (unsigned long long)sys.parkedPainted, sys.guiShare * 100,
                    Quantile(sys.latencies, 0.5), Quantile(sys.latencies, 0.95), verdict);
        std::fflush(stdout);
        // Frames must be presented in every view, even with the area hidden, but painting is
        // required only when the whole screen is shown.
        if (sys.presented == 0 || (v == View::Shown && sys.painted == 0)) {
            std::fprintf(stderr, "%s %s: frames were not presented or not painted\n", c.name, Name(v));
            ok = false;
        }
        if ((v == View::Hidden && (sys.scaled || sys.painted)) || (v == View::Enlarged && (sys.parkedScaled || sys.parkedPainted))) {
            std::fprintf(stderr, "%s %s: unseen cells were scaled or painted\n", c.name, Name(v));
            ok = false;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    bool smoke = false, x11 = false, useDevsim = false, e2e = false;
    int seconds = 10;
    bool secondsGiven = false;
    // The clip directory is set at build time and can be replaced with --clips; a smoke run uses
    // the small clip directory whatever was given.
    std::string dir = KORVEL_BENCH_CLIP_DIR, only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--smoke")
            smoke = true;
        else if (a == "--x11")
            x11 = true;
        else if (a == "--devsim")
            useDevsim = true;
        else if (a == "--e2e")
            e2e = true;
        else if (a == "--seconds" && i + 1 < argc) {
            // Text that is not a number reads as 0 and is raised to 1, so a run never has zero
            // frames.
            seconds = std::max(1, std::atoi(argv[++i]));
            secondsGiven = true;
        }
        else if (a == "--clips" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
    }
    // The platform is chosen when the application object is created, so the variable has to be set
    // before that. Without --x11, or with no display set, drawing goes to the offscreen platform.
    qputenv("QT_QPA_PLATFORM", x11 && !qEnvironmentVariableIsEmpty("DISPLAY") ? "xcb" : "offscreen");
    // Giving a cell a native window would otherwise turn its sibling widgets into native windows
    // too, which changes what painting costs.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets); // as the program runs
    // Qt is shown only the program name and never sees the bench's own options. It keeps a
    // reference to this count, so the variable must live as long as the application.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // Chosen before the library starts, so that results do not depend on the machine's audio
    // hardware.
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
    ZORVAN_Initial();
    TANDREL_Initial(0x1201);
    QUILLET_Initial(0x1201, 0);

    static const Config fullE2e[] = {
        {"16 x D1", "bench_d1.mkv", 16},
        {"64 x CIF", "bench_cif.mkv", 64},
    };
    if (e2e) {
        // End-to-end runs last 20 s unless --seconds was given; a smoke run is set to 2 s either
        // way.
        if (!secondsGiven)
            seconds = 20;
        livebench::LogInAsSuperAdmin();
        std::vector<Config> list;
        if (smoke) {
            list.push_back({"4 x CIF", "h264_cif.mkv", 4});
            seconds = 2;
            dir = KORVEL_CLIP_DIR;
        } else {
            for (const Config& c : fullE2e)
                if (only.empty() || only == c.name)
                    list.push_back(c);
        }
        std::printf("end to end, %d s per run, %u cores, %s\n", seconds, std::thread::hardware_concurrency(),
                    QGuiApplication::platformName().toUtf8().constData());
        std::printf("%-12s %8s %8s %8s %6s %6s  %-30s  %6s %6s  %8s  %s\n", "configuration", "base", "layer", "live",
                    "l/base", "l/lay", "pres/scal/paint of sent", "p50ms", "p95ms", "allms", "layer pres/scal");
        int status = 0;
        // One failing configuration makes the exit status 1, and the others still run.
        for (const Config& c : list)
            status |= RunEndToEnd(c, dir, seconds) ? 0 : 1;
        QUILLET_Quit();
        TANDREL_ClearNodeInfo();
        ZORVAN_Quit();
        return status;
    }
    static const Config full[] = {
        {"4 x 1080p", "bench_1080p.mkv", 4},
        {"16 x D1", "bench_d1.mkv", 16},
        {"64 x CIF", "bench_cif.mkv", 64},
    };
    const Config smokeConfig{"4 x CIF", "h264_cif.mkv", 4};
    std::vector<Config> configs;
    if (smoke) {
        configs.push_back(smokeConfig);
        seconds = 2;
        dir = KORVEL_CLIP_DIR;
    } else {
        for (const Config& c : full)
            if (only.empty() || only == c.name)
                configs.push_back(c);
    }
    // The tree, and the device if there is one, are built once for the largest configuration.
    // Smaller ones use the first channels: with 4, 16 and 64 streams there are 64 channels and the
    // first run takes four of them.
    int channels = 0;
    for (const Config& c : configs)
        channels = std::max(channels, c.streams);

    std::unique_ptr<devsim::Device> dev;
    if (useDevsim) {
        devsim::DeviceConfig dc;
        dc.channels = unsigned(channels);
        dc.accounts = {{"admin", "secret"}};
        dev = std::make_unique<devsim::Device>(dc);
        if (!dev->Start()) {
            std::fprintf(stderr, "the simulated device did not start\n");
            return 1;
        }
        BuildTree(kDevice, unsigned(channels), dev->Port());
        QUILLET_Start();
        // Allows 10 s for the device's node to appear, then goes on regardless.
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!BRASKO_HasNetNode(kDevice) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else {
        // With no device the channels exist only so that streams can be requested on them. The
        // network side is not started, which is why Stop at the end is tied to the device.
        BuildTree(kDevice, unsigned(channels), 0);
    }

    std::printf("%d s per run, %u cores, %s, packets %s\n", seconds, std::thread::hardware_concurrency(),
                QGuiApplication::platformName().toUtf8().constData(), dev ? "from the simulated device" : "injected");
    std::printf("%-12s %-8s %8s %8s %8s %5s  %-20s %-6s %5s  %6s %6s\n", "configuration", "view", "bare", "direct",
                "system", "x", "pres/scal/paint", "parked", "gui", "p50ms", "p95ms");
    std::printf("%-12s %-8s %8s %8s %8s\n", "", "", "us/frame", "us/frame", "us/frame");
    int status = 0;
    for (const Config& c : configs)
        status |= RunConfig(c, dir, seconds, dev.get()) ? 0 : 1;
    // One size on each side of the threshold of 500 in Routing.
    Routing(100);
    Routing(2000);

    if (dev)
        QUILLET_Stop();
    // Shutdown runs in the reverse order of the initialisation above. The simulated device is a
    // local of main and is destroyed only after all of it.
    QUILLET_Quit();
    TANDREL_ClearNodeInfo();
    ZORVAN_Quit();
    return status;
}

#include "LivePathBench.moc"
