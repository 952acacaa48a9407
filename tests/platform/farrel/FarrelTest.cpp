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
    // time() reads the kernel's coarse clock, which may lag the precise one by a tick: a second
    // can turn between the readings, so the file time is held against a reading on either side.
    const uint64_t before = uint64_t(std::time(nullptr));
    const uint64_t ft = CPFTime::GetFileTime();
    const uint64_t after = uint64_t(std::time(nullptr));
    const uint64_t unixSeconds = ft / 10000000ull - 11644473600ull;
    EXPECT_LE(unixSeconds, after + 1);
    EXPECT_GE(unixSeconds + 2, before);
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
