// Cost of hashing and checking a password at the default cost: the delay a login adds.
#include "platform/pwhash/PwHash.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PwHashMake(benchmark::State& state)
{
    for (auto _ : state) {
        auto hash = PwHash::Make("correct horse battery");
        if (!hash) {
            state.SkipWithError("hashing failed");
            break;
        }
        benchmark::DoNotOptimize(hash);
    }
}
BENCHMARK(BM_PwHashMake)->Unit(benchmark::kMillisecond);

void BM_PwHashVerify(benchmark::State& state)
{
    const auto hash = PwHash::Make("correct horse battery");
    if (!hash) {
        state.SkipWithError("hashing failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PwHash::Verify(*hash, "correct horse battery"));
}
BENCHMARK(BM_PwHashVerify)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
