#include "platform/farrel/Farrel.h"

#include <atomic>
#include <ctime>

namespace {

class SystemClock : public CPFClockSource {
public:
    uint64_t Monotonic100ns() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return uint64_t(ts.tv_sec) * 10000000u + uint64_t(ts.tv_nsec) / 100u;
    }
    uint64_t WallFileTime() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return (uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec)) / 100u + 116444736000000000ull;
    }
};

SystemClock g_system;
std::atomic<CPFClockSource*> g_source{&g_system};

}  // namespace

bool NET_DEV_IPCSDK_Initial() { return true; }
void NET_DEV_IPCSDK_Quit() {}

int64_t CPFTime::GetTime() { return int64_t(g_source.load()->Monotonic100ns() / 10000000u); }
uint64_t CPFTime::GetFileTime() { return g_source.load()->WallFileTime(); }
uint64_t CPFTime::GetMonotonicTime() { return g_source.load()->Monotonic100ns(); }
void CPFTime::SetClockSource(CPFClockSource* source) { g_source = source ? source : &g_system; }
