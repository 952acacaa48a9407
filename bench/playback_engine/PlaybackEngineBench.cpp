// The playback engine: the cost of the stream control's packet fan-out, N windows of one controller
// in synchronised playback, the queues of one window at rate 1, paused and at rate 32, and the
// seek of one window to its first frame drawn against a bare play and decode, against
// an in-process simulated recorder with flow control, through the real libquillet, player
// manager, media library and display.
//
//   playback_engine_bench [--x11] [--seconds S]   the full run: fan-out table, N = 4, 16, 25,
//                                                 50 seeks (D1 when the bench clips are made)
//   playback_engine_bench --smoke                 fan-out table, N = 4, 2 s, 5 seeks
//
// No figure is asserted: the run fails only when the road does not work (no frame presented).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/DecodeBaseline.h"
#include "bench/common/RecordedDay.h"
#include "bench/quillet/BenchDeviceTree.h"
#include "corvane/display/BEX_FileStream.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlaybackSignal.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/playback/CompatiblePlaybackOPCtrl.h"
#include "corvane/playback/PlaybackQuilletApi.h"
#include "layer3_abstract/VeyraDefine.h"
#include "platform/brasko/Brasko.h"
#include "platform/zorvan/zorvan.h"
#include "platform/zorvan/zorvan_testing.h"
#include "quillet/Quillet.h"
#include "quillet/QuilletRequest.h"
#include "quillet/QuilletStream.h"
#include "tandrel/Tandrel.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimStream.h"
#include "bench/common/QtBenchMain.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned kDevice = 6000;
// Channel IDs run from kDevice + 1 to kDevice + 25, enough for the 25-window run, where each
// window plays its own channel.
constexpr unsigned kChannels = 25;

using benchbase::WaitGui;

void RunGui(int ms)
{
    // The condition is never true, so the GUI events are served for the whole time given.
    WaitGui([] { return false; }, ms);
}

// --- The fan-out: StreamCapture with R receivers and M records in the map. ---

// Answers every request with the next ID; sends nothing.
class CountingQuillet : public CPlaybackQuilletApi
{
public:
    unsigned int PlaybackRequestEvent(unsigned int, unsigned char, unsigned long long, unsigned long long, void*,
                                      signed char, CWaitObserver*) override
    {
        // Incremented before it is returned, so after a request `next` still holds the ID just
        // given out. FanOutTable relies on this to learn the task ID of a request the controller
        // made.
        return ++next;
    }
    unsigned int PlaybackControlPlay(unsigned int, unsigned char, unsigned long long, unsigned long long,
                                     unsigned char, void*, signed char, CWaitObserver*) override
    {
        return ++next;
    }
    unsigned int RecDataBackupStart(unsigned int, unsigned char, unsigned long long, unsigned long long,
                                    unsigned char, void*, signed char, CWaitObserver*) override
    {
        return ++next;
    }
    void Run(unsigned int) override {}
    bool RecDataBackupStop(unsigned int, signed char) override { return true; }
    bool PlaybackControlStop(unsigned int, signed char) override { return true; }
    bool PlaybackControlPause(unsigned int, signed char) override { return true; }
    bool PlaybackControlResume(unsigned int, signed char) override { return true; }
    bool PlaybackControlSendFrameIndex(unsigned int, unsigned int) override { return true; }
    bool OpenOnlyKeyFrame(unsigned int) override { return true; }
    bool CloseOnlyKeyFrame(unsigned int) override { return true; }
    void AddPlaybackStreamObserver(CStreamCaptureObserver*) override {}
    void DelPlaybackStreamObserver(CStreamCaptureObserver*) override {}
    unsigned int next = 0x1000;
};

// Keeps only its own stream, as a player does.
class OwnStream : public CStreamCaptureObserver
{
public:
    void StreamCapture(unsigned int stream, const char*, unsigned long length, unsigned int) override
    {
        // A packet is offered to all receivers whatever its stream, so the ones it is not for pay
        // just this compare.
        if (stream == id)
            bytes += length;
    }
    unsigned int id = 0;
    unsigned long long bytes = 0;
};

// Returns the mean time of one call. The call through std::function is part of it, the same for
// whatever is measured, and rounds must be above 0.
double NsPer(const std::function<void()>& fn, int rounds)
{
    const auto t0 = Clock::now();
    for (int i = 0; i < rounds; ++i)
        fn();
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / rounds;
}

void FanOutTable(bool smoke)
{
    std::printf("\nStreamCapture per packet (ns), against an empty fan-out over the same receivers\n");
    std::printf("%8s %9s %10s %10s %6s %11s\n", "records", "receivers", "capture", "fan-out", "x", "map walk");
    const int rounds = smoke ? 20000 : 200000;
    // 2026-03-10, a past day: one recording over the whole of it.
    const unsigned long long D = 1773097200ull;
    std::vector<char> packet(512, 0);
    const unsigned int magic = VEYRA_DEFINE::STREAM_HEADER_MAGIC;
    std::memcpy(packet.data(), &magic, 4);
    packet[6] = 1;
    // Turns Unix seconds into 100 ns units since 1601, the two epochs being 11644473600 s apart: D
    // + 500 becomes 134175713000000000. The time lies inside the recording, 500 s after its start.
    const unsigned long long stamp = (D + 500 + 11644473600ull) * 10000000ull;
    std::memcpy(packet.data() + 40, &stamp, 8);
    for (int records : {1, 64, 512}) {
        for (int receivers : {1, 25, 100}) {
            // A new quillet and controller for each cell of the table, so no records or receivers
            // are carried over. The controller works on the quillet by reference, so the quillet
            // is declared first and destroyed last.
            CountingQuillet quillet;
            CAppPlaybackStreamCtrl ctrl(quillet);
            // Each play record with its search; the packets go to the last one's task.
            unsigned int lastTask = 0, lastStream = 0;
            std::map<unsigned int, unsigned int> walk; // stream ID -> task ID, as the map holds them
            for (int r = 0; r < records; ++r) {
                const unsigned int search = ctrl.CreateFindRecEventInfo(kDevice + 1, D, D + 86399, r, 0xFF, 0xC02);
                // The controller does not hand out the task ID of its search, so it is read back
                // from the quillet, and must be read before another request moves `next` on.
                const unsigned int task = quillet.next;
                // The search is answered by hand: the sections found are stored first, then the
                // task is reported as done, and the play stream is created from that search
                // afterwards.
                ctrl.RequestLayer()->_SetEventTimeSectionVec(task, {{D, D + 86399}});
                ctrl.DeviceEventDataReach(task);
                lastStream = ctrl.CreateFileStream(kDevice + 1, D, D + 86399, r, 0xFF, search);
                lastTask = quillet.next;
                // Two entries for a record, the search with task 0 and the stream with its task,
                // so 512 records make a walk over up to 1024 entries.
                walk[search] = 0;
                walk[lastStream] = lastTask;
            }
            std::vector<std::unique_ptr<OwnStream>> own;
            for (int i = 0; i < receivers; ++i) {
                own.push_back(std::make_unique<OwnStream>());
                // Only the first receiver is set to the stream being sent; the others stand for
                // players of other streams.
                own.back()->id = i == 0 ? lastStream : 1;
                ctrl.AddOutStreamObsever(own.back().get());
            }
            // Times the controller's whole path from task ID to receivers. The next measurement
            // makes the same receiver calls directly, so the ratio of the two shows what finding
            // the record and its stream adds.
            const double capture =
                NsPer([&] { ctrl.StreamCapture(lastTask, packet.data(), packet.size(), 0); }, rounds);
            const double fanout = NsPer(
                [&] {
                    for (auto& o : own)
                        o->StreamCapture(lastStream, packet.data(), packet.size(), 0);
                },
                rounds);
            // Volatile, so the result of the walk counts as used and the walk is not optimised
            // away.
            volatile unsigned int found = 0;
            const double mapWalk = NsPer(
                [&] {
                    for (auto& e : walk)
                        if (e.second == lastTask) {
                            found = e.first;
                            break;
                        }
                },
                rounds / 10);
            (void)found;
            std::printf("%8d %9d %10.0f %10.0f %6.2f %11.0f\n", records, receivers, capture, fanout,
                        fanout > 0 ? capture / fanout : 0.0, mapWalk);
        }
    }
    std::printf("(capture finds the record through its task index; map walk: what a walk of the stream map to the\n"
                " record would add per packet)\n");
}

// --- N windows in step. ---

// The frames the windows show, handed to the GUI thread as the view's pane does.
class FrameTimes : public CSyncObserver<CDecodeFrameData*>
{
public:
    // Leaves while onFrame and m_context still exist. They are destroyed before the base class
    // destructor runs, so an Update arriving that late would use dead members.
    ~FrameTimes() override { LeaveAllObservables(); }
    void Update(CDecodeFrameData* f, CSyncObservable<CDecodeFrameData*>*) override
    {
        if (f->m_frameKind != CDecodeFrameData::KIND_VIDEO || f->m_frameTime == 0)
            return;
        // The stream and the time are copied out of the frame here, because the queued call runs
        // later and must not depend on the frame still being there.
        const unsigned int stream = f->m_streamID;
        // From 100 ns units since 1601 to whole Unix seconds; the fraction of a second is cut off,
        // so spreads between windows come in whole seconds.
        const unsigned long long seconds = f->m_frameTime / 10000000ull - 11644473600ull;
        // Counted on the thread that delivers the frame, hence atomic. It does not wait for the
        // queued call, so a busy GUI thread does not lower the figure.
        ++presented;
        // Queued on a member: calls still queued when the run ends are dropped with it.
        QMetaObject::invokeMethod(&m_context, [this, stream, seconds] { onFrame(stream, seconds); },
                                  Qt::QueuedConnection);
    }
    // Must be set before the first video frame is delivered, since calling an empty std::function
    // throws.
    std::function<void(unsigned int, unsigned long long)> onFrame;
    std::atomic<unsigned long long> presented{0};

private:
    // Queued calls run on the thread this object belongs to, the one that made the FrameTimes; in
    // this program that is the GUI thread.
    QObject m_context;
};

// The view's relay of the search results.
class SearchRelay : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param e, CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        // Other events are ignored; for this one, words[2] carries the task ID.
        if (e.words[0] != 0x314)
            return;
        const unsigned int task = static_cast<unsigned int>(e.words[2]);
        // Posted to the application object, so the controller handles the result on the GUI thread
        // and not inside the notification. The task is captured by value because the event does
        // not outlast this call.
        QMetaObject::invokeMethod(
            qApp, [task] { CAppPlaybackStreamCtrl::Instance()->DeviceEventDataReach(task); }, Qt::QueuedConnection);
    }
};

// Spreads are in seconds, checkUs is a median in microseconds, and cpuPerFrameUs is the CPU time
// of the whole process divided by the frames presented. In a run without synchronisation pauses,
// resumes and checkUs stay 0.
struct StepFigures
{
    double spreadMedian = 0, spreadMax = 0;
    unsigned pauses = 0, resumes = 0;
    double checkUs = 0;
    double cpuPerFrameUs = 0;
    unsigned long long presented = 0;
};

// Opens n windows, waits for their first frames, then runs for the given seconds with a sample
// after each one. Free and synchronised runs differ only in the switch and the checks, so their
// CPU per frame can be compared.
StepFigures RunWindows(int n, int seconds, bool synchronised, QWidget* area, unsigned long long day)
{
    StepFigures out;
    // Declared before the controller that gets its address, so it is destroyed after it.
    FrameTimes frames;
    CCompatiblePlaybackOPCtrl ctrl(1);
    ctrl.InitialDisplay(area, &frames);
    // The smallest of the three layouts that holds n windows: 4 for up to 4, 16 for up to 16,
    // otherwise 25.
    ctrl.SetDivideMode(n <= 4 ? 4 : n <= 16 ? 16 : 25);
    std::map<int, unsigned long long> latest;
    // Runs on the GUI thread through the queued call, so `latest` needs no lock.
    frames.onFrame = [&](unsigned int stream, unsigned long long s) {
        // A late frame may belong to a stream that no window has any more; the negative index
        // drops it.
        const int window = ctrl.GetIndexByStreamID(stream);
        if (window < 0)
            return;
        latest[window] = s;
        // Called in free runs too, so its cost is on both sides of the comparison.
        ctrl.UpdateSynPlaybackInfo(window, s);
    };
    for (int w = 0; w < n; ++w)
        ctrl.OpenRecStream(kDevice + 1 + unsigned(w), day, day + 86399, w, 0xFF, 0xC05);
    // Goes on after 10 s even when some windows have shown nothing; missing frames then show in
    // the figures.
    WaitGui([&] { return static_cast<int>(latest.size()) == n; }, 10000);
    // Switched on after the wait, so that the windows have positions to be compared by.
    if (synchronised)
        ctrl.SwitchSynPlayback(true);
    // The CPU time and the frame count both start here, which leaves the opening of the windows
    // out of the cost per frame.
    const double cpu0 = benchbase::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const unsigned long long presented0 = frames.presented;
    std::vector<double> spreads;
    std::vector<double> checks;
    for (int s = 0; s < seconds; ++s) {
        RunGui(1000);
        if (synchronised) {
            // The states are read right before and right after the check, so just the changes made
            // by the check itself count. 201 to 202 is a pause, 202 to 201 a resume.
            std::vector<unsigned int> before(static_cast<size_t>(n));
            for (int w = 0; w < n; ++w)
                before[static_cast<size_t>(w)] = ctrl.GetSynState(w);
            QElapsedTimer t;
            t.start();
            ctrl.CheckSynPlayback();
            checks.push_back(t.nsecsElapsed() / 1000.0);
            for (int w = 0; w < n; ++w) {
                const unsigned int now = ctrl.GetSynState(w);
                out.pauses += before[static_cast<size_t>(w)] == 201 && now == 202;
                out.resumes += before[static_cast<size_t>(w)] == 202 && now == 201;
            }
        }
        // The first second is left out of the spreads, so a run of 10 s gives 9 of them and a run
        // of 2 s gives one.
        if (s >= 1 && !latest.empty()) {
            // lo starts at the largest value so that the first window replaces it: windows at
            // second 100, 103 and 101 give a spread of 3.
            unsigned long long lo = ~0ull, hi = 0;
            for (auto& e : latest) {
                lo = std::min(lo, e.second);
                hi = std::max(hi, e.second);
            }
            spreads.push_back(static_cast<double>(hi - lo));
        }
    }
    out.presented = frames.presented - presented0;
    const double cpu = benchbase::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    // The simulated recorder runs in this process, so its CPU time is in here too; the figure is
    // for comparing two runs, not a player's cost alone.
    out.cpuPerFrameUs = out.presented ? cpu * 1e6 / static_cast<double>(out.presented) : 0;
    std::sort(spreads.begin(), spreads.end());
    if (!spreads.empty()) {
        // The middle element of the sorted list: index 4 of 9 spreads. With an even count it is
        // the upper of the two middle ones.
        out.spreadMedian = spreads[spreads.size() / 2];
        out.spreadMax = spreads.back();
    }
    if (!checks.empty()) {
        std::sort(checks.begin(), checks.end());
        out.checkUs = checks[checks.size() / 2];
    }
    ctrl.Quit();
    return out;
}

// One window with its frame indexes wired to the device: at rate 1, paused, then at rate 32 with
// key frames only. The maxima of the player's pending queue, the library's input queue and the
// packets in flight (sent by the device, not yet presented).
bool PendingBound(QWidget* area, unsigned long long day, int seconds, devsim::Device& dev)
{
    CCompatiblePlaybackOPCtrl ctrl(1);
    // No frame observer is given; this run reads its progress from the port counters instead.
    ctrl.InitialDisplay(area, nullptr);
    ctrl.SetDivideMode(4);
    // The device's count goes on from the earlier runs, so the value before the opening is taken
    // off later: sent 5000 before and 5300 now means 300 for this window.
    const uint64_t sent0 = dev.Streams().PacketsSent();
    if (!ctrl.OpenRecStream(kDevice + 1, day, day + 86399, 0, 0xFF, 0xC05))
        return false;
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(&ctrl, 0);
    int port = 0;
    it.GetPortID(port);
    CSinglePlay* single = CPlayerManager::Instance()->PlayerOf(port);
    // The pending queue figures belong to the file stream base. A missing player, or one of
    // another kind, gives null here and fails the run.
    auto* player = dynamic_cast<CBEX_FileStreamBase*>(single);
    if (!player)
        return false;
    // Returns a fresh snapshot at each call, so values taken from one result belong to one
    // reading.
    auto counters = [&] {
        zorvan_testing::PortCounters c;
        zorvan_testing::GetPortCounters(single->GetPort(), c);
        return c;
    };
    if (!WaitGui([&] { return counters().presented > 0; }, 10000))
        return false;
    std::printf("\nOne window, frame indexes to the device (window %u packets), %d s a phase\n",
                dev.Streams().Options().playbackWindow, seconds);
    std::printf("%-22s %9s %11s %9s %10s %8s\n", "phase", "pending", "pending KiB", "lib queue", "in flight",
                "dropped");
    const char* names[] = {"rate 1", "paused", "rate 32, key frames"};
    bool ok = true;
    // The phases build on each other in one open window: plain play, a pause on top of it, then
    // play again with key frames at rate 32.
    for (int phase = 0; phase < 3; ++phase) {
        if (phase == 1)
            ctrl.Pause(0);
        if (phase == 2) {
            // Play comes first, because phase 1 left the window paused; then the stream is cut to
            // key frames, and the speed is raised last.
            ctrl.Play(0, 0);
            CAppPlaybackStreamCtrl::Instance()->StartupKeyframeStream(ctrl.GetStreamIDByIndex(0));
            ctrl.PlayToSpecialSpeed(0, 32);
        }
        // The maxima start again at 0 in each phase, while sent0 and the player stay the same
        // through all three.
        size_t pending = 0, bytes = 0;
        int64_t libQueue = 0, inFlight = 0;
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            // Sampled about every 50 ms, some 40 times in a phase of 2 s, so a shorter peak can be
            // missed.
            RunGui(50);
            const zorvan_testing::PortCounters c = counters();
            pending = std::max(pending, player->PendingCount());
            bytes = std::max(bytes, player->PendingBytes());
            // Both differences are taken as signed numbers. Should the second counter be ahead, an
            // unsigned result would wrap to a huge value and win the maximum; a negative one loses
            // to 0.
            libQueue = std::max(libQueue, static_cast<int64_t>(c.taken) - static_cast<int64_t>(c.decoded));
            inFlight = std::max(inFlight, static_cast<int64_t>(dev.Streams().PacketsSent() - sent0) -
                                              static_cast<int64_t>(c.presented));
        }
        const zorvan_testing::PortCounters c = counters();
        // Adds the player's own drops to those of the library port. Nothing here resets either
        // between phases, so this is a running total and not the drops of one phase.
        const uint64_t dropped = player->DroppedPackets() + c.dropped;
        std::printf("%-22s %9zu %11.1f %9lld %10lld %8llu\n", names[phase], pending, bytes / 1024.0,
                    static_cast<long long>(libQueue), static_cast<long long>(inFlight),
                    static_cast<unsigned long long>(dropped));
        ok = ok && c.presented > 0;
    }
    ctrl.Quit();
    return ok;
}

// --- Seek to the first frame drawn. ---

// The first packet of a stream after Arm: any but `ignore`, or only `only` when that is not 0.
// Its arrival time and bytes.
class FirstPacket : public CStreamCaptureObserver
{
public:
    // Forgets the last packet and starts a new wait. It must be called before the stream can
    // deliver, or its first packet passes unseen.
    void Arm(unsigned int ignore, unsigned int only)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_ignore = ignore;
        m_only = only;
        m_seen = false;
        m_armed = true;
        m_bytes.clear();
    }
    void StreamCapture(unsigned int stream, const char* data, unsigned long length, unsigned int) override
    {
        if (!data || length == 0)
            return;
        std::lock_guard<std::mutex> g(m_mutex);
        // After the first match the rest are turned away until the next Arm. With ignore 7 and
        // only 0, packets of stream 7 pass by and the first one of stream 8 is kept.
        if (!m_armed || m_seen || stream == m_ignore || (m_only && stream != m_only))
            return;
        // The time is taken before the bytes are copied, so the copy is not part of it.
        m_at = Clock::now();
        m_bytes.assign(reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + length);
        m_seen = true;
        m_cv.notify_all();
    }
    // Checks the flag before it sleeps, so a packet that came earlier is found at once and a limit
    // of 0 just asks. On a timeout the probe stays armed and `at` is left alone.
    bool Wait(int limitMs, Clock::time_point& at)
    {
        std::unique_lock<std::mutex> g(m_mutex);
        if (!m_cv.wait_for(g, std::chrono::milliseconds(limitMs), [this] { return m_seen; }))
            return false;
        at = m_at;
        m_armed = false;
        return true;
    }
    // Returns a copy made under the lock; the packet is kept until the next Arm.
    std::vector<uint8_t> Bytes()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_bytes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    unsigned int m_ignore = 0, m_only = 0;
    bool m_armed = false, m_seen = false;
    Clock::time_point m_at;
    std::vector<uint8_t> m_bytes;
};

// The bare play has to name an observer for its result. The baseline goes by the first packet
// instead, so the answer is ignored.
class NoWait : public CWaitObserver
{
public:
    void OnWaitForResult(unsigned int, unsigned int, signed char, CBufferData*, void*) override {}
};

int64_t Ns(Clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
}

// Takes the list by value and sorts its own copy, so the caller's order is left as it was.
void PrintRow(const char* what, std::vector<int64_t> ns)
{
    std::sort(ns.begin(), ns.end());
    std::printf("  %-34s %9.1f %9.1f %9.1f\n", what, benchbase::Quantile(ns, 0.5), benchbase::Quantile(ns, 0.95),
                benchbase::Quantile(ns, 1.0));
}

// `count` seeks of one window to random times of the day as event 0xB02 makes them
// (OpenRepeatStream, then speed 1), each from the call to the end of the new port's first paint;
// the baseline in the same run: a bare libquillet play of the same times to its first packet,
// plus a fresh decoder's picture of that key frame.
bool Seeks(QWidget* area, unsigned long long day, int count, const std::string& clip)
{
    const unsigned int channel = kDevice + 1;
    // A fixed seed, so runs built with the same standard library seek to the same times and can be
    // compared.
    std::mt19937 random(20261217u);
    // From 60 s after the start to second 85799, so at least 600 s of the requested range lie
    // after each seek.
    std::uniform_int_distribution<unsigned long long> offset(60, 86399 - 600);
    std::vector<unsigned long long> times;
    for (int i = 0; i < count; ++i)
        times.push_back(day + offset(random));

    // The baseline first, with nothing else streaming.
    std::vector<int64_t> basePacket, baseDecode, baseline;
    {
        FirstPacket bare;
        NoWait noWait;
        QUILLET_AddPlaybackStreamObserver(&bare);
        for (unsigned long long t : times) {
            const Clock::time_point t0 = Clock::now();
            const unsigned int id = QUILLET_PlaybackControlPlay(channel, 0xFF, t, day + 86399, 0,
                                                                reinterpret_cast<void*>(uintptr_t(100)), 1, &noWait);
            // An ID of 0 means the play was not accepted; the time is left out of the baseline and
            // the run goes on.
            if (id == 0)
                continue;
            // The ID is known only after the request, and packets are let through by the Run call
            // below, so the probe is armed between the two.
            bare.Arm(0, id);
            QUILLET_Run(id);
            Clock::time_point at;
            const bool got = bare.Wait(10000, at);
            // Stopped before the result is looked at, so a play that brought no packet is ended as
            // well.
            QUILLET_PlaybackControlStop(id, 0);
            if (!got)
                continue;
            const int64_t decode = benchbase::KeyFrameDecodeNs(bare.Bytes());
            // A negative time means no picture came out. The three lists are filled together
            // below, so a failed decode leaves no half entry.
            if (decode < 0)
                continue;
            basePacket.push_back(Ns(at - t0));
            baseDecode.push_back(decode);
            // Added up seek by seek, so the row "together" is the median of the sums, which need
            // not equal the sum of the two medians.
            baseline.push_back(Ns(at - t0) + decode);
        }
        // Removed before `bare` leaves its scope, since the library was given its address.
        QUILLET_DelPlaybackStreamObserver(&bare);
    }

    FirstPacket probe;
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::Instance();
    streams->AddOutStreamObsever(&probe);
    CCompatiblePlaybackOPCtrl ctrl(1);
    ctrl.InitialDisplay(area, nullptr);
    ctrl.SetDivideMode(1);
    // Looks up the port at each call, because a seek gives the window a new one. With a remembered
    // port, the old picture's painted count would end the wait at once. Without a window or a
    // player it returns false, which the polls take as "not yet".
    auto counters = [&ctrl](zorvan_testing::PortCounters& c) {
        CCompatiblePlaybackOPCtrl::CPlaybackIterator it(&ctrl, 0);
        int port = 0;
        if (it.HasNext()) {
            it.GetNext();
            it.GetPortID(port);
        }
        CSinglePlay* player = port >= 1 ? CPlayerManager::Instance()->PlayerOf(port) : nullptr;
        return player && zorvan_testing::GetPortCounters(player->GetPort(), c);
    };
    // The window must have painted once before the first seek, so that this one too starts from a
    // playing window.
    bool ok = ctrl.OpenRecStream(channel, day, day + 86399, 0, 0xFF, 0xC05) &&
              WaitGui(
                  [&] {
                      zorvan_testing::PortCounters c;
                      return counters(c) && c.painted > 0;
                  },
                  10000);
    std::vector<int64_t> call, packet, decoded, presented, painted;
    for (unsigned long long t : times) {
        if (!ok)
            break;
        RunGui(200); // the window plays a moment between two seeks
        // The new stream's ID is not known before the seek is made, so the probe takes the first
        // packet of a stream other than the present one. It is armed ahead of t0, which keeps that
        // work out of the measured time.
        probe.Arm(ctrl.GetStreamIDByIndex(0), 0);
        const Clock::time_point t0 = Clock::now();
        ctrl.OpenRepeatStream(channel, t, day + 86399, 0, 0xFF);
        ctrl.PlayToSpecialSpeed(0, 1);
        // Taken when both calls have returned: up to here is the time the seek holds the GUI
        // thread; the rest passes while events are served.
        const Clock::time_point t1 = Clock::now();
        Clock::time_point decodedAt{}, presentedAt{}, paintedAt{};
        // Notes when a poll first sees each counter move, so the times are those of the poll and
        // can be slightly later than the event itself.
        const bool drawn = WaitGui(
            [&] {
                zorvan_testing::PortCounters c;
                if (!counters(c))
                    return false;
                const Clock::time_point now = Clock::now();
                // The default time point stands for "not seen yet", which keeps the first sighting
                // and not a later one.
                if (c.decoded > 0 && decodedAt == Clock::time_point{})
                    decodedAt = now;
                if (c.presented > 0 && presentedAt == Clock::time_point{})
                    presentedAt = now;
                if (c.painted == 0)
                    return false;
                paintedAt = now;
                return true;
            },
            10000);
        Clock::time_point packetAt;
        // The first packet must be in by the time a picture is painted, so it is asked for with no
        // waiting. When nothing was drawn, the probe is not asked.
        if (!drawn || !probe.Wait(0, packetAt)) {
            std::fprintf(stderr, "a seek drew nothing\n");
            ok = false;
            break;
        }
        // A stage that no poll saw gets the paint time, its latest possible moment; the default
        // time point would give a meaningless difference.
        if (decodedAt == Clock::time_point{})
            decodedAt = paintedAt;
        if (presentedAt == Clock::time_point{})
            presentedAt = paintedAt;
        // All five are measured from t0, so the rows add up from the start of the call and are not
        // the lengths of single stages.
        call.push_back(Ns(t1 - t0));
        packet.push_back(Ns(packetAt - t0));
        decoded.push_back(Ns(decodedAt - t0));
        presented.push_back(Ns(presentedAt - t0));
        painted.push_back(Ns(paintedAt - t0));
    }
    // The window is closed before the probe is taken off, and the probe must be off before it is
    // destroyed at the end of the function.
    ctrl.Quit();
    streams->DelOutStreamObsever(&probe);

    std::printf("\nSeek to the first frame drawn, one window, %s, %zu seeks (ms; decoded, presented and painted\n"
                "polled between GUI event passes, about 1 ms apart)\n",
                clip.c_str(), painted.size());
    std::printf("  %-34s %9s %9s %9s\n", "", "median", "p95", "max");
    PrintRow("seek: call to first paint", painted);
    PrintRow("  the call (GUI thread)", call);
    PrintRow("  call to first packet", packet);
    PrintRow("  call to first decoded frame", decoded);
    PrintRow("  call to first presented frame", presented);
    PrintRow("baseline: play + run to packet", basePacket);
    PrintRow("  + key-frame decode", baseDecode);
    PrintRow("  together", baseline);
    // PrintRow sorted its own copies, so these two are still in seek order and are sorted here for
    // Quantile.
    std::sort(painted.begin(), painted.end());
    std::sort(baseline.begin(), baseline.end());
    if (!painted.empty() && !baseline.empty()) {
        // Medians of 90 ms and 60 ms would print +30.0 ms and a ratio of 1.50. The target is just
        // printed; the result below does not depend on it.
        const double seek = benchbase::Quantile(painted, 0.5), base = benchbase::Quantile(baseline, 0.5);
        std::printf("  median over the baseline: %+.1f ms (target at most +40 ms), ratio %.2f\n", seek - base,
                    base > 0 ? seek / base : 0.0);
    }
    return ok && !baseline.empty();
}

} // namespace

int main(int argc, char** argv)
{
    bool smoke = false, x11 = false;
    int seconds = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--smoke")
            smoke = true;
        else if (a == "--x11")
            x11 = true;
        else if (a == "--seconds" && i + 1 < argc)
            seconds = std::max(2, std::atoi(argv[++i]));
    }
    // Comes after the loop, so --smoke overrides --seconds in whichever order they are given.
    if (smoke)
        seconds = 2;
    // Set before the application object, which reads it. The --x11 option counts only with a
    // DISPLAY; otherwise the run stays offscreen.
    qputenv("QT_QPA_PLATFORM", x11 && !qEnvironmentVariableIsEmpty("DISPLAY") ? "xcb" : "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    // Qt is shown the program name alone, so it does not read this program's options. It keeps a
    // reference to the count, which therefore has to live as long as the application.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The back end is chosen before the library is initialised.
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::NoDevice);
    ZORVAN_Initial();
    TANDREL_Initial(0x1201);
    QUILLET_Initial(0x1201, 0);

    // Works on CountingQuillet, so it needs no recorder and runs before one is started.
    FanOutTable(smoke);

    devsim::Device dev(benchbase::RecorderConfig(kChannels));
    if (!benchbase::StartRecorder(dev))
        return 1;
    // Follows the start of the recorder, whose port goes into the tree.
    BuildTree(kDevice, kChannels, dev.Port());
    QUILLET_Start();
    const auto end = Clock::now() + std::chrono::seconds(10);
    // Waits up to 10 s for the device's net node, as the windows need a connected device. After
    // that the run goes on, and a missing connection shows as no frame presented.
    while (!BRASKO_HasNetNode(kDevice) && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // The player manager keeps to this factory by address, so it stays in scope until after the
    // manager's Quit at the end.
    CStreamCtrlConcreteFactory factory;
    CPlayerManager::Instance()->Initial(0, &factory);
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::Instance();
    streams->Ready();
    SearchRelay relay;
    // Search results get back to the controller through this relay, so it is attached before the
    // first window is opened.
    streams->AddObserver(&relay);
    QObject receiver;
    // Queued to an object of the GUI thread, so RefreshPlay runs there whichever thread raises the
    // signal.
    QObject::connect(IntelligentPlaybackSignal::Instance(), &IntelligentPlaybackSignal::sig_RefreshPlay, &receiver,
                     [](tuint32 stream, tint32 index) {
                         CAppPlaybackStreamCtrl::Instance()->RefreshPlay(stream, static_cast<unsigned int>(index));
                     },
                     Qt::QueuedConnection);
    QWidget top;
    top.resize(1920, 1080);
    QWidget* area = new QWidget(&top);
    area->setGeometry(0, 0, 1920, 1080);
    top.show();
    // Painted frames are counted later, so the top window gets up to 5 s to be exposed before the
    // first run.
    WaitGui([&] { return top.windowHandle() && top.windowHandle()->isExposed(); }, 5000);

    // Yesterday, local midnight: the simulated device records every day whole.
    time_t now = time(nullptr) - 86400;
    struct tm day;
    localtime_r(&now, &day);
    // Yesterday at 15:30 becomes yesterday at 00:00. With tm_isdst at -1, mktime works out for
    // itself whether summer time held at that midnight.
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    const unsigned long long yesterday = static_cast<unsigned long long>(mktime(&day));

    std::printf("\nN windows of one controller, CIF from the simulated recorder, %d s each, %s\n", seconds,
                QGuiApplication::platformName().toUtf8().constData());
    std::printf("%4s %12s %10s %7s %8s %9s %12s %12s %6s\n", "N", "spread p50 s", "max s", "pauses", "resumes",
                "check us", "sync us/fr", "free us/fr", "x");
    int status = 0;
    const std::vector<int> sizes = smoke ? std::vector<int>{4} : std::vector<int>{4, 16, 25};
    for (int n : sizes) {
        // The free run comes right before the synchronised one of the same size, over the same
        // day, and is the base of the ratio in the last column.
        const StepFigures free = RunWindows(n, seconds, false, area, yesterday);
        const StepFigures sync = RunWindows(n, seconds, true, area, yesterday);
        std::printf("%4d %12.1f %10.1f %7u %8u %9.1f %12.1f %12.1f %6.2f\n", n, sync.spreadMedian, sync.spreadMax,
                    sync.pauses, sync.resumes, sync.checkUs, sync.cpuPerFrameUs, free.cpuPerFrameUs,
                    free.cpuPerFrameUs > 0 ? sync.cpuPerFrameUs / free.cpuPerFrameUs : 0.0);
        // A size without frames fails the program at the end, but the other sizes and the later
        // parts are still run.
        if (sync.presented == 0 || free.presented == 0) {
            std::fprintf(stderr, "N = %d: no frame presented\n", n);
            status = 1;
        }
    }
    // Its phases last 2 s or 10 s, whatever --seconds says.
    if (!PendingBound(area, yesterday, smoke ? 2 : 10, dev)) {
        std::fprintf(stderr, "the pending-queue run presented nothing\n");
        status = 1;
    }
    // The seeks on a D1 recording when the bench clips are made (target zorvan_bench_clips), else
    // on the device's main clip.
    std::string clip = "CIF, the device's main clip";
    const std::string d1 = KORVEL_BENCH_CLIP_DIR "/bench_d1.mkv";
    if (!smoke && std::ifstream(d1).good()) {
        // A changed copy of the present options is set, so just the clip differs and the playback
        // window stays. This comes after the other runs, which were thus made on the main clip.
        devsim::StreamOptions seekOptions = dev.Streams().Options();
        seekOptions.mainClip = d1;
        dev.Streams().SetOptions(seekOptions);
        clip = "D1";
    }
    if (!Seeks(area, yesterday, smoke ? 5 : 50, clip)) {
        std::fprintf(stderr, "the seeks drew nothing\n");
        status = 1;
    }
    // The relay is taken off before the stream control is shut down; the player manager and then
    // the library follow, so the users of streams end before their source.
    streams->DeleteObserver(&relay);
    streams->UnReady();
    streams->Quit();
    CPlayerManager::Instance()->Quit();
    QUILLET_Stop();
    return status;
}
