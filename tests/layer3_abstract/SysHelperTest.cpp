#include <dlfcn.h>
#include <errno.h>
#include <time.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/Guid.h"
#include "layer3_abstract/MyThread.h"
#include "layer3_abstract/SysHelper.h"

namespace {
// nanosleep is replaced below: Sleep's requests are recorded and not slept.
std::vector<timespec> g_sleeps;
bool g_recordSleeps = false;
} // namespace

extern "C" int nanosleep(const timespec* request, timespec* remaining)
{
    if (g_recordSleeps) {
        g_sleeps.push_back(*request);
        return 0;
    }
    static auto real =
        reinterpret_cast<int (*)(const timespec*, timespec*)>(dlsym(RTLD_NEXT, "nanosleep"));
    return real(request, remaining);
}

namespace {

// ---- last error

TEST(CoreLastError, IsErrnoOfTheCallingThread)
{
    CSysHelper::SetLastError(0x20000017);
    EXPECT_EQ(0x20000017u, CSysHelper::GetLastError());
    EXPECT_EQ(0x20000017, errno);
    errno = EINVAL;
    EXPECT_EQ(static_cast<unsigned long>(EINVAL), CSysHelper::GetLastError());

    struct Arg {
        unsigned long seenAtStart;
        unsigned long seenAfterSet;
    } arg{1, 1};
    CSysHelper::SetLastError(0x2000000B);
    pthread_t t = CMyThread::CreateThd(
        [](void* p) -> void* {
            Arg* a = static_cast<Arg*>(p);
            a->seenAtStart = CSysHelper::GetLastError();
            CSysHelper::SetLastError(0x20000002);
            a->seenAfterSet = CSysHelper::GetLastError();
            return nullptr;
        },
        &arg, __FILE__, __LINE__, "other");
    CMyThread::DestroyThd(t, __FILE__, __LINE__, "other");
    EXPECT_NE(0x2000000Bu, arg.seenAtStart);
    EXPECT_EQ(0x20000002u, arg.seenAfterSet);
    EXPECT_EQ(0x2000000Bu, CSysHelper::GetLastError());
}

// ---- Sleep

TEST(CoreSleep, BelowOneSecondMillisecondsAboveWholeSeconds)
{
    struct Case {
        unsigned long ms;
        time_t sec;
        long nsec;
    } const cases[] = {
        {0, 0, 0}, {1, 0, 1000000}, {999, 0, 999000000},
        {1000, 1, 0}, {1500, 1, 0}, {1999, 1, 0}, {2000, 2, 0},
    };
    for (const Case& c : cases) {
        g_sleeps.clear();
        g_recordSleeps = true;
        CSysHelper::Sleep(c.ms);
        g_recordSleeps = false;
        ASSERT_EQ(1u, g_sleeps.size()) << c.ms;
        EXPECT_EQ(c.sec, g_sleeps[0].tv_sec) << c.ms;
        EXPECT_EQ(c.nsec, g_sleeps[0].tv_nsec) << c.ms;
    }
}

TEST(CoreSleep, KeepsTheLastError)
{
    CSysHelper::SetLastError(0x20000034);
    g_recordSleeps = true;
    CSysHelper::Sleep(5);
    g_recordSleeps = false;
    EXPECT_EQ(0x20000034u, CSysHelper::GetLastError());
}

// ---- GUIDs

TEST(CoreGuid, TextFormAndBufferSizes)
{
    const GUID g = {0x0123ABCD, 0x00EF, 0xA5B6, {0x01, 0x02, 0xAB, 0xCD, 0xEF, 0x10, 0x00, 0xFF}};
    struct Case {
        int size;
        int result;
    } const cases[] = {{0, 0}, {1, 0}, {38, 0}, {39, 39}, {64, 39}};
    for (const Case& c : cases) {
        char buf[64];
        std::memset(buf, 'x', sizeof(buf));
        EXPECT_EQ(c.result, StringFromGUID(g, buf, c.size)) << c.size;
        EXPECT_EQ(c.result, CSysHelper::StringFromGUID(g, buf, c.size)) << c.size;
        if (c.result == 0) {
            EXPECT_EQ('x', buf[0]) << "nothing is written with size " << c.size;
        } else {
            EXPECT_STREQ("{0123ABCD-00EF-A5B6-0102-ABCDEF1000FF}", buf);
            EXPECT_EQ(38u, std::strlen(buf));
        }
    }
    EXPECT_EQ(0, StringFromGUID(g, nullptr, 39));
}

TEST(CoreGuid, NullIsAllZero)
{
    char buf[39];
    ASSERT_EQ(39, StringFromGUID(GUID_NULL, buf, sizeof(buf)));
    EXPECT_STREQ("{00000000-0000-0000-0000-000000000000}", buf);
    const unsigned char zero[16] = {};
    EXPECT_EQ(0, std::memcmp(&GUID_NULL, zero, 16));
}

TEST(CoreGuid, CreatedGuidsAreDistinctAndMatchTheTextForm)
{
    const std::regex form("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        GUID g;
        ASSERT_TRUE(CSysHelper::CreateGUID(g));
        EXPECT_NE(GUID_NULL, g);
        char buf[39];
        ASSERT_EQ(39, CSysHelper::StringFromGUID(g, buf, sizeof(buf)));
        EXPECT_TRUE(std::regex_match(buf, form)) << buf;
        seen.insert(buf);
    }
    EXPECT_EQ(100u, seen.size());
}

// ---- usage rates, over the texts of /proc

TEST(CoreUsageRate, MemoryInUseIsTotalMinusAvailable)
{
    struct Case {
        const char* meminfo;
        int rate;
    } const cases[] = {
        {"MemTotal:       1000 kB\nMemFree:         100 kB\nMemAvailable:    250 kB\n", 75},
        {"MemTotal: 3 kB\nMemAvailable: 2 kB\n", 33},       // truncated, not rounded
        {"MemTotal: 8000000 kB\nMemAvailable: 8000000 kB\n", 0},
        {"MemTotal: 16000000 kB\nMemAvailable: 0 kB\n", 100},
        {"MemFree: 100 kB\nMemAvailable: 50 kB\n", -1},      // no total
        {"MemTotal: 100 kB\n", -1},                          // no available
        {"MemTotal: 0 kB\nMemAvailable: 0 kB\n", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rate, SysHelperDetail::MemoryUsageRate(c.meminfo)) << c.meminfo;
}

TEST(CoreUsageRate, CpuIdleIsIdlePlusIowait)
{
    // user nice system idle iowait irq softirq steal
    struct Step {
        const char* stat;
        int rate;
    } const steps[] = {
        // From boot: busy 100+0+50+0+10+10+0 of 200 + 30 idle = 400 total, idle 230.
        {"cpu  100 0 50 200 30 10 10 0 0 0\ncpu0 1 2 3 4\n", 42},
        // +100 ticks, idle +25 (20 idle, 5 iowait).
        {"cpu  150 0 75 220 35 10 10 0 0 0\n", 75},
        // No tick since the previous call.
        {"cpu  150 0 75 220 35 10 10 0 0 0\n", 100},
        // Only idle ticks.
        {"cpu  150 0 75 320 35 10 10 0 0 0\n", 0},
    };
    uint64_t total = 0, idle = 0;
    for (const Step& s : steps)
        EXPECT_EQ(s.rate, SysHelperDetail::CPUUsageRate(s.stat, total, idle)) << s.stat;
    EXPECT_EQ(600u, total);
    EXPECT_EQ(355u, idle);
    // Unreadable text: -1, counters unchanged.
    EXPECT_EQ(-1, SysHelperDetail::CPUUsageRate("intr 1 2 3", total, idle));
    EXPECT_EQ(600u, total);
}

TEST(CoreUsageRate, LiveValuesAreInRange)
{
    const int mem = CSysHelper::GetMemoryUsageRate();
    EXPECT_GT(mem, 0);
    EXPECT_LE(mem, 100);
    const int cpu = CSysHelper::GetCPUUsageRate();
    EXPECT_GE(cpu, 0);
    EXPECT_LE(cpu, 100);
    EXPECT_GE(CSysHelper::GetCPUCount(), 1);
}

TEST(CoreParseMemValue, NumberFromTheFirstDigit)
{
    EXPECT_EQ(1234, CSysHelper::ParseMemValue("MemTotal:   1234 kB"));
    EXPECT_EQ(7, CSysHelper::ParseMemValue("7"));
    EXPECT_EQ(-1, CSysHelper::ParseMemValue("no digits"));
    EXPECT_EQ(-1, CSysHelper::ParseMemValue(""));
    EXPECT_EQ(-1, CSysHelper::ParseMemValue(nullptr));
}

// ---- debug log

TEST(CoreDebugLog, WritesNothingWithoutSinkAndReportsToAnInstalledOne)
{
    CDebugLog::AbnormalLog("unseen", __FILE__, __LINE__);
    struct Entry {
        CDebugLog::Kind kind;
        std::string text, file;
        int line;
    };
    std::vector<Entry> got;
    CDebugLog::SetSink([&](CDebugLog::Kind k, const char* t, const char* f, int l) {
        got.push_back({k, t, f, l});
    });
    CDebugLog::AbnormalLog("修改记录内容不能为空!", "Database/Table.cpp", 12);
    CDebugLog::NormalLog(nullptr, nullptr, 3);
    CDebugLog::SetSink(nullptr);
    CDebugLog::NormalLog("after removal", __FILE__, __LINE__);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(CDebugLog::Abnormal, got[0].kind);
    EXPECT_EQ("修改记录内容不能为空!", got[0].text);
    EXPECT_EQ("Database/Table.cpp", got[0].file);
    EXPECT_EQ(12, got[0].line);
    EXPECT_EQ(CDebugLog::Normal, got[1].kind);
    EXPECT_EQ("", got[1].text);
}

} // namespace
