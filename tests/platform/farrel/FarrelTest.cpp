#include <gtest/gtest.h>

#include <ctime>

#include "platform/farrel/Farrel.h"

namespace {

class FixedClock : public CPFClockSource {
public:
    uint64_t Monotonic100ns() override { return mono; }
    uint64_t WallFileTime() override { return wall; }
    uint64_t mono = 0;
    uint64_t wall = 0;
};

}  // namespace

TEST(CPFTime, FileTimeCountsFrom1601) {
    const uint64_t ft = CPFTime::GetFileTime();
    const uint64_t unixSeconds = ft / 10000000ull - 11644473600ull;
    const uint64_t now = uint64_t(std::time(nullptr));
    EXPECT_LE(unixSeconds, now);
    EXPECT_GE(unixSeconds + 2, now);
}

TEST(CPFTime, ReplaceableClockDrivesEveryReading) {
    FixedClock clock;
    clock.mono = 125000000ull;  // 12.5 s
    clock.wall = 42;
    CPFTime::SetClockSource(&clock);
    EXPECT_EQ(CPFTime::GetTime(), 12);
    EXPECT_EQ(CPFTime::GetMonotonicTime(), 125000000ull);
    EXPECT_EQ(CPFTime::GetFileTime(), 42ull);
    CPFTime::SetClockSource(nullptr);
    EXPECT_NE(CPFTime::GetFileTime(), 42ull);
    EXPECT_GE(CPFTime::GetMonotonicTime(), 1ull);
}
