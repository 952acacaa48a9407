// The configuration results and the device log page: one result announced to 1, 8 and 32
// registered pages against as many bare virtual calls that compare an integer; parsing, filtering
// and showing the first page of 45,000 log records against a memcpy of the same bytes; the turn to
// the last page at 45,000 records against the same turn at 1,000. Ratios are measured in the run.
#include <benchmark/benchmark.h>

#include "bench/common/QtBenchMain.h"

#include <QApplication>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corvane/devconfig/AppConfigCtrl.h"
#include "corvane/devconfig/DeviceViewLogDlg.h"
#include "lexora/Lexora.h"

using Clock = std::chrono::steady_clock;
typedef MV_INTERACTION_DEF::event_notify_param EventParam;

namespace {

// A page as the page base is: it compares the task and goes on.
class Page : public CSyncObserver<EventParam>
{
public:
    explicit Page(unsigned task) : m_task(task) {}
    void Update(EventParam e, CSyncObservable<EventParam>*) override
    {
        if (e.words[2] == m_task)
            ++hits;
    }
    unsigned m_task;
    unsigned hits = 0;
};

struct Bare {
    virtual ~Bare() = default;
    virtual void Call(unsigned long long task) = 0;
};
struct BareImpl : Bare {
    void Call(unsigned long long task) override
    {
        if (task == m_task)
            ++hits;
    }
    unsigned long long m_task = 0;
    unsigned hits = 0;
};

class LogPage : public DeviceViewLogDlg
{
public:
    void Feed(const std::string& bytes)
    {
        m_dwLogMask = 0x67430;  // every type, as the board's All button gives
        m_xmlResult.SetDoc(bytes.data(), bytes.size());
        slot_getLogInfo();
    }
    void Last() { slot_lastPage(); }
    void First() { slot_firstPage(); }
};

std::string LogReply(size_t records)
{
    std::string bytes(records * 92, '\0');
    for (size_t i = 0; i < records; ++i) {
        char* r = &bytes[i * 92];
        const uint32_t type = i % 2 ? 0x4003 : 0x11;
        const uint32_t time = 1700000000u + uint32_t(i);
        std::memcpy(r, &type, 4);
        std::memcpy(r + 4, &time, 4);
        r[24] = 10;
        std::memcpy(r + 28, "admin", 5);
    }
    return bytes;
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_ResultToPages(benchmark::State& state)
{
    const int pages = int(state.range(0));
    CAppConfigCtrl ctrl;
    std::vector<std::unique_ptr<Page>> observers;
    std::vector<std::unique_ptr<BareImpl>> bare;
    for (int i = 0; i < pages; ++i) {
        observers.emplace_back(new Page(1000 + i));
        ctrl.AddObserver(observers.back().get());
        bare.emplace_back(new BareImpl);
        bare.back()->m_task = 1000 + i;
    }
    std::vector<Bare*> calls;
    for (auto& b : bare)
        calls.push_back(b.get());
    EventParam e;
    e.words[0] = 0x701;
    e.words[2] = 1000;
    double notify = 0, baseline = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        ctrl.NotifyObserver(e);
        auto t1 = Clock::now();
        for (Bare* b : calls)
            b->Call(e.words[2]);
        auto t2 = Clock::now();
        benchmark::ClobberMemory();
        notify += Seconds(t1 - t0);
        baseline += Seconds(t2 - t1);
    }
    state.counters["us_per_result"] = notify * 1e6 / double(state.iterations());
    state.counters["ratio_to_virtual_calls"] = baseline > 0 ? notify / baseline : 0;
    for (auto& o : observers)
        ctrl.DeleteObserver(o.get());
}
BENCHMARK(BM_ResultToPages)->Arg(1)->Arg(8)->Arg(32);

void BM_LogFirstPage(benchmark::State& state)
{
    const std::string bytes = LogReply(45000);
    std::vector<char> copy(bytes.size());
    LogPage page;
    double show = 0, baseline = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        page.Feed(bytes);
        auto t1 = Clock::now();
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        show += Seconds(t1 - t0);
        baseline += Seconds(t2 - t1);
    }
    state.counters["ms_per_search"] = show * 1e3 / double(state.iterations());
    state.counters["ratio_to_memcpy"] = baseline > 0 ? show / baseline : 0;
}
BENCHMARK(BM_LogFirstPage);

void BM_LastPageTurn(benchmark::State& state)
{
    LogPage big, small;
    big.Feed(LogReply(45000));
    small.Feed(LogReply(1000));
    double bigTurn = 0, smallTurn = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        big.Last();
        auto t1 = Clock::now();
        small.Last();
        auto t2 = Clock::now();
        big.First();
        small.First();
        bigTurn += Seconds(t1 - t0);
        smallTurn += Seconds(t2 - t1);
    }
    state.counters["ratio_45000_to_1000"] = smallTurn > 0 ? bigTurn / smallTurn : 0;
}
BENCHMARK(BM_LastPageTurn);

} // namespace

int main(int argc, char** argv)
{
    benchbase::QtBenchSetup setup;
    setup.cleanUp = [] {
        CAppConfigCtrl::Release();
        LANGUAGE_SRC_Quit();
    };
    return benchbase::RunQtBenchmarks(argc, argv, setup);
}
