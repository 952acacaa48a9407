/*
 * Reads system load from the /proc text files and wraps errno, sleeping and GUID creation. For the
 * two usage rates, a public method loads the whole file into a string, and a SysHelperDetail
 * function computes the percentage from that text alone and reports -1 on bad input, which the
 * public method turns into 0. The CPU rate also depends on counters kept between calls, so its
 * result covers the time since the last successful reading by any caller.
 */
#include "layer3_abstract/SysHelper.h"

#include <errno.h>
#include <time.h>
#include <unistd.h>
#include <uuid/uuid.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool ReadFile(const char* path, std::string& out)
{
    FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    char buf[4096];
    size_t n;
    out.clear();
    // Read in chunks until the end, because /proc files report no usable size beforehand.
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return true;
}

// Value of the meminfo line that starts with key (for example "MemTotal:"), -1 when absent.
long long MeminfoValue(const char* text, const char* key)
{
    const size_t keyLen = std::strlen(key);
    for (const char* line = text; line && *line;) {
        if (std::strncmp(line, key, keyLen) == 0)
            return CSysHelper::ParseMemValue(line + keyLen);
        line = std::strchr(line, '\n');
        if (line)
            ++line;
    }
    return -1;
}

// Totals since boot from the last good reading; while they are 0, the first CPU rate is the
// average since boot.
uint64_t g_previousTotal = 0;
uint64_t g_previousIdle = 0;

} // namespace

namespace SysHelperDetail {

int MemoryUsageRate(const char* meminfo)
{
    const long long total = MeminfoValue(meminfo, "MemTotal:");
    const long long available = MeminfoValue(meminfo, "MemAvailable:");
    if (total <= 0 || available < 0 || available > total)
        return -1;
    // The unit cancels out and the fraction is cut: total 8000 and available 2000 give 75.
    const float rate = static_cast<float>(total - available) / static_cast<float>(total) * 100.0f;
    return static_cast<int>(rate);
}

int CPUUsageRate(const char* stat, uint64_t& previousTotal, uint64_t& previousIdle)
{
    // "cpu  user nice system idle iowait irq softirq steal guest guest_nice"; guest time is
    // already part of user and nice.
    if (std::strncmp(stat, "cpu ", 4) != 0)
        return -1;
    unsigned long long v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const int n = std::sscanf(stat + 4, "%llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1],
                              &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    // Four fields reach as far as idle; later ones that are absent stay 0 in v.
    if (n < 4)
        return -1;
    uint64_t total = 0;
    for (int i = 0; i < n; ++i)
        total += v[i];
    const uint64_t idle = v[3] + v[4];
    // With previous total 1000 and idle 800, a reading of 1200 and 900 gives an idle share of 100
    // / 200, so 50 is returned.
    float idleShare = 0.0f;
    if (total != previousTotal)
        idleShare = static_cast<float>(idle - previousIdle) /
                    static_cast<float>(total - previousTotal);
    previousTotal = total;
    previousIdle = idle;
    return static_cast<int>((1.0f - idleShare) * 100.0f);
}

} // namespace SysHelperDetail

void CSysHelper::SetLastError(unsigned long code)
{
    errno = static_cast<int>(code);
}

unsigned long CSysHelper::GetLastError()
{
    // Going through unsigned int keeps a negative errno from being sign-extended into a 64-bit
    // result.
    return static_cast<unsigned long>(static_cast<unsigned int>(errno));
}

void CSysHelper::Sleep(unsigned long milliseconds)
{
    timespec rest;
    if (milliseconds < 1000) {
        rest.tv_sec = 0;
        rest.tv_nsec = static_cast<long>(milliseconds) * 1000000L;
    } else {
        rest.tv_sec = static_cast<time_t>(milliseconds / 1000);
        rest.tv_nsec = 0;
    }
    const int saved = errno;
    // A signal ends nanosleep early and leaves the remaining time in rest, so the loop sleeps only
    // what is left.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
    errno = saved;
}

bool CSysHelper::CreateGUID(GUID& guid)
{
    uuid_t id;
    uuid_generate(id);
    std::memcpy(&guid, id, sizeof(GUID));
    return true;
}

int CSysHelper::StringFromGUID(const GUID& guid, char* buffer, int bufferSize)
{
    // The leading :: picks the global function; without it the method would call itself.
    return ::StringFromGUID(guid, buffer, bufferSize);
}

int CSysHelper::GetMemoryUsageRate()
{
    std::string text;
    if (!ReadFile("/proc/meminfo", text))
        return 0;
    const int rate = SysHelperDetail::MemoryUsageRate(text.c_str());
    return rate < 0 ? 0 : rate;
}

int CSysHelper::GetCPUUsageRate()
{
    std::string text;
    if (!ReadFile("/proc/stat", text))
        return 0;
    const int rate = SysHelperDetail::CPUUsageRate(text.c_str(), g_previousTotal, g_previousIdle);
    return rate < 0 ? 0 : rate;
}

int CSysHelper::GetCPUCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure, which also becomes 1.
    return n < 1 ? 1 : static_cast<int>(n);
}

long long CSysHelper::ParseMemValue(const char* text)
{
    if (!text)
        return -1;
    const char* p = text;
    // Skips a minus sign too, so the result of a successful parse is never negative.
    while (*p && (*p < '0' || *p > '9'))
        ++p;
    if (!*p)
        return -1;
    return std::strtoll(p, nullptr, 10);
}
