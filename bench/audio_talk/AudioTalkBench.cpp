// The audio road's own costs, as ratios against a baseline of the same run:
//   BM_InputThreadBlock/N  one 640-byte block published to N output stream IDs, encoded by N
//                          A-law engines and looked up and sent by the broadcast's observer to N
//                          nodes without a connection (the send is refused at once); against N
//                          bare ZORVAN_AudioEncode calls (BM_BareEncode/N). Its counter
//                          "period_pct" is the per cent of the 40 ms capture period.
//   BM_ReceiveBlock        one device block through the decoder (copy, queue, pool task,
//                          ZORVAN_InputData into an audio-only port), against BM_BareInputData.
//   BM_Backlog/N           draining N device blocks queued behind a held decode, the decoder's
//                          own part of each (no playing); the 1,000 run against the 100 run
//                          stays near 10.
//
//   audio_talk_bench [--devsim] [benchmark flags]   --devsim: the destinations are four simulated
//                                                   devices on loopback, and the sends go out.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/DecodeFactory_Soft.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/DecodeProc.h"
#include "corvane/display/EncodeProc.h"
#include "corvane/display/LockHolder.h"
#include "platform/zorvan/zorvan.h"
#include "platform/zorvan/zorvan_testing.h"
#include "quillet/Quillet.h"
#include "quillet/QuilletStream.h"
#include "tandrel/Tandrel.h"
#include "bench/quillet/BenchDeviceTree.h"
#include "platform/brasko/Brasko.h"
#include "platform/glimmer/Glimmer.h"
#include "tests/corvane/display/MicBlock.h"
#include "tools/devsim/DevSim.h"

namespace {

constexpr unsigned kNodeBase = 50000;
constexpr unsigned kDevsimBase = 7000;
constexpr unsigned kDevsimCount = 4;
bool g_devsim = false;

// The node of destination i: a node without a connection, or one of the simulated devices.
unsigned int Destination(int i)
{
    return g_devsim ? kDevsimBase + 10 * (static_cast<unsigned>(i) % kDevsimCount) : kNodeBase + static_cast<unsigned>(i);
}

// A device's A-law talk frame: 68-byte header and 320 payload bytes.
std::vector<unsigned char> DeviceFrame()
{
    std::vector<unsigned char> p(68 + 320, 0xD5);
    std::fill(p.begin(), p.begin() + 68, 0);
    p[0] = 'S';
    p[1] = 'H';
    p[2] = 'F';
    p[3] = 'L';
    p[6] = 8;
    p[7] = 1;
    const uint32_t after = 36 + 320;
    std::memcpy(&p[12], &after, 4);
    p[32] = 1;
    p[33] = 12;
    const uint32_t n = 320;
    std::memcpy(&p[36], &n, 4);
    p[58] = 6;
    return p;
}

// The broadcast dialog's part on the audio input thread: one table lookup under its lock, then
// the send outside it.
class SendingObserver : public CSyncObserver<CEncodeFrameData*>
{
public:
    ~SendingObserver() override { LeaveAllObservables(); }
    void Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>*) override
    {
        m_lock.Lock();
        const bool ours = m_engines.count(frame->m_engineID) != 0;
        m_lock.Unlock();
        if (ours)
            QUILLET_SendTalkStreamData(frame->m_nodeID, frame->GetFrameData(),
                                       static_cast<unsigned int>(frame->GetFrameDataLen()));
    }
    CLock m_lock;
    std::map<unsigned int, unsigned int> m_engines;
};

std::atomic<unsigned long> g_decoded{0};

// Holds the pool thread inside one decode, so that a backlog can be queued behind it.
struct Gate
{
    void Close()
    {
        std::lock_guard<std::mutex> guard(mutex);
        closed = true;
        entered = false;
    }
    void Open()
    {
        std::lock_guard<std::mutex> guard(mutex);
        closed = false;
        changed.notify_all();
    }
    // On the pool thread: waits while the gate is closed.
    void Pass()
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!closed)
            return;
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return !closed; });
        passed = std::chrono::steady_clock::now();
    }
    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
    bool entered = false;
    std::chrono::steady_clock::time_point passed; // on the pool thread, when it went on
};
Gate g_gate;
// The decode count at which the pool thread notes the time (0: none).
std::atomic<unsigned long> g_lastOfBacklog{0};
std::chrono::steady_clock::time_point g_backlogDone;

// The engine of the system's own devices, counting the blocks it played.
class CountingEngine : public CBEXDecodeEngine
{
public:
    int StreamDecode(const CFrameData* block, CDecodeFrameData*& out) override
    {
        g_gate.Pass();
        const int result = CBEXDecodeEngine::StreamDecode(block, out);
        // One pool thread decodes: the time is noted before the count that the bench waits for.
        if (g_decoded.load() + 1 == g_lastOfBacklog.load())
            g_backlogDone = std::chrono::steady_clock::now();
        g_decoded.fetch_add(1);
        return result;
    }
};

// The decoder's own part of a block only (copy, queue, pool task, lookup): the audio port takes
// at most 128 blocks and refuses the rest at once, which would make a long backlog cheaper per
// block than a short one.
class QueueOnlyEngine : public CBEXDecodeEngine
{
public:
    int StreamDecode(const CFrameData* block, CDecodeFrameData*& out) override
    {
        g_gate.Pass();
        out = nullptr;
        benchmark::DoNotOptimize(block->GetFrameDataLen());
        if (g_decoded.load() + 1 == g_lastOfBacklog.load())
            g_backlogDone = std::chrono::steady_clock::now();
        g_decoded.fetch_add(1);
        return 1;
    }
};

class Factory : public CDecodeFactoryMethod
{
public:
    explicit Factory(bool play = true) : m_play(play) {}
    CDecodeEngineBase* CreateDecodeEngine(unsigned int, unsigned int) override
    {
        return m_play ? static_cast<CDecodeEngineBase*>(new CountingEngine) : new QueueOnlyEngine;
    }

private:
    bool m_play;
};

struct Road
{
    Road()
    {
        TANDREL_Initial(0x1201);
        GLIMMER_SetListenAddress("127.0.0.1");
        BRASKO_SetCurrentAppNodeID(1);
        QUILLET_Initial(0x1201, 0);
        zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::RecordingSink);
        ZORVAN_Initial();
        if (!g_devsim)
            return;
        for (unsigned i = 0; i < kDevsimCount; ++i) {
            devsim::DeviceConfig c;
            c.channels = 1;
            c.accounts = {{"admin", "secret"}};
            devices.emplace_back(new devsim::Device(c));
            devices.back()->Start();
            BuildTree(kDevsimBase + 10 * i, 1, devices.back()->Port());
        }
        QUILLET_Start();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (unsigned i = 0; i < kDevsimCount; ++i)
            while (BRASKO_GetConnectState(kDevsimBase + 10 * i) == 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~Road()
    {
        if (g_devsim)
            QUILLET_Stop();
        ZORVAN_Quit();
        QUILLET_Quit();
        TANDREL_Quit();
        devices.clear();
    }
    std::vector<std::unique_ptr<devsim::Device>> devices;
};

Road& TheRoad()
{
    static Road road;
    return road;
}

void BM_InputThreadBlock(benchmark::State& state)
{
    TheRoad();
    const int n = static_cast<int>(state.range(0));
    CAudioDeviceManager* audio = CAudioDeviceManager::Instance();
    CEncodeProc* encoder = CEncodeProc::Instance();
    audio->CaptureAudioIN();
    SendingObserver dialog;
    encoder->AddObserver(&dialog);
    audio->AddObserver(encoder);
    std::vector<unsigned int> outs, engines;
    for (int i = 0; i < n; ++i) {
        const unsigned int out = audio->CreateOutStreamID();
        const unsigned int engine = encoder->OpenEngine(out, Destination(i), 0x102);
        encoder->SetAudioEncodeType(engine, 6);
        dialog.m_engines[engine] = Destination(i);
        outs.push_back(out);
        engines.push_back(engine);
    }
    const std::vector<unsigned char> pcm = MicBlock();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CDecodeFrameData* block = new CDecodeFrameData(pcm.data(), int(pcm.size()), 1);
        block->Add();
        for (unsigned int id : outs) {
            block->m_streamID = id;
            audio->CSyncObservable<CDecodeFrameData*>::NotifyObserver(block);
        }
        block->Dec();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // Per cent of the 40 ms between two captured blocks.
    state.counters["period_pct"] = state.iterations() ? us / double(state.iterations()) / 400.0 : 0.0;
    audio->DeleteObserver(encoder);
    encoder->DeleteObserver(&dialog);
    for (unsigned int e : engines)
        encoder->CloseEngine(e);
    audio->ReleaseAudioIN();
}
BENCHMARK(BM_InputThreadBlock)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_BareEncode(benchmark::State& state)
{
    TheRoad();
    const int n = static_cast<int>(state.range(0));
    std::vector<int> ports(n);
    for (int& port : ports) {
        ZORVAN_CreatePort(port);
        tWAVEFORMATEX format{};
        ZORVAN_StartAudioEncode(port, 6, format);
    }
    const std::vector<unsigned char> pcm = MicBlock();
    std::vector<unsigned char> out(1212);
    for (auto _ : state) {
        for (int port : ports) {
            int written = 0;
            ZORVAN_AudioEncode(port, pcm.data(), int(pcm.size()), out.data(), 1212, written);
            benchmark::DoNotOptimize(written);
        }
    }
    for (int port : ports)
        ZORVAN_DestroyPort(port);
}
BENCHMARK(BM_BareEncode)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// Pushes `count` device blocks into the decoder and waits until every one is decoded.
void Drain(CDecodeProc* decoder, unsigned int stream, const std::vector<unsigned char>& frame, int count)
{
    const unsigned long target = g_decoded.load() + static_cast<unsigned long>(count);
    for (int i = 0; i < count; ++i)
        decoder->StreamCapture(stream, reinterpret_cast<const char*>(frame.data()), frame.size(), 0);
    while (g_decoded.load() < target)
        std::this_thread::yield();
}

struct DecoderRun
{
    explicit DecoderRun(bool play = true) : factory(play)
    {
        TheRoad();
        decoder = CDecodeProc::Instance();
        decoder->InitialDecode(&factory);
        decoder->Start();
        decoder->OpenEngine(kStream, 0x102);
    }
    ~DecoderRun()
    {
        decoder->CloseEngine(kStream);
        decoder->Stop();
        decoder->ReleaseDecode();
        CDecodeProc::Release();
    }
    static constexpr unsigned int kStream = 4711;
    Factory factory;
    CDecodeProc* decoder;
};

void BM_ReceiveBlock(benchmark::State& state)
{
    DecoderRun run;
    const std::vector<unsigned char> frame = DeviceFrame();
    Drain(run.decoder, DecoderRun::kStream, frame, 1); // the port is made by the first block
    for (auto _ : state)
        Drain(run.decoder, DecoderRun::kStream, frame, 1);
}
BENCHMARK(BM_ReceiveBlock)->Unit(benchmark::kMicrosecond);

void BM_BareInputData(benchmark::State& state)
{
    TheRoad();
    int port = 0;
    ZORVAN_CreatePort(port);
    ZORVAN_SetStreamOpenMode(port, 3);
    ZORVAN_OpenStream(port, 0);
    const std::vector<unsigned char> frame = DeviceFrame();
    for (auto _ : state)
        ZORVAN_InputData(port, frame.data(), int(frame.size()));
    ZORVAN_Stop(port);
    ZORVAN_DestroyPort(port);
}
BENCHMARK(BM_BareInputData)->Unit(benchmark::kMicrosecond);

// The backlog is queued while the pool thread is held in the decode of one block before it; the
// time runs, on the pool thread, from the moment it goes on until the last queued block is
// decoded, so that no wake-up of a waiting thread is part of it.
void BM_Backlog(benchmark::State& state)
{
    DecoderRun run(false);
    const std::vector<unsigned char> frame = DeviceFrame();
    const int count = static_cast<int>(state.range(0));
    Drain(run.decoder, DecoderRun::kStream, frame, 1);
    for (auto _ : state) {
        const unsigned long target = g_decoded.load() + 1 + static_cast<unsigned long>(count);
        g_lastOfBacklog = target;
        g_gate.Close();
        run.decoder->StreamCapture(DecoderRun::kStream, reinterpret_cast<const char*>(frame.data()), frame.size(), 0);
        g_gate.WaitEntered();
        for (int i = 0; i < count; ++i)
            run.decoder->StreamCapture(DecoderRun::kStream, reinterpret_cast<const char*>(frame.data()), frame.size(), 0);
        g_gate.Open();
        while (g_decoded.load() < target)
            std::this_thread::yield();
        std::chrono::steady_clock::time_point passed;
        {
            std::lock_guard<std::mutex> guard(g_gate.mutex);
            passed = g_gate.passed;
        }
        state.SetIterationTime(std::chrono::duration<double>(g_backlogDone - passed).count());
    }
    g_lastOfBacklog = 0;
}
BENCHMARK(BM_Backlog)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--devsim")
            g_devsim = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
