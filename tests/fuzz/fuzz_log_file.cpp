// The log library on damaged and arbitrary files: a valid log of a few records with damage
// applied from the input (first byte even), or the input as the whole file (first byte odd).
#include "platform/quenby/Quenby.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

namespace {

std::string g_dir;
std::string g_base;  // the valid file's bytes

std::string readFile(const std::string& path)
{
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

void clearDir()
{
    std::system(("rm -f '" + g_dir + "'/*").c_str());
}

void makeBase()
{
    char tmpl[] = "/tmp/fuzz_log_fileXXXXXX";
    if (!mkdtemp(tmpl))
        std::abort();
    g_dir = tmpl;
    const std::string sys = g_dir + "/SystemLog.dat", abn = g_dir + "/AbnormalLog.dat";
    LOG_Initial(sys.c_str(), abn.c_str(), 0x1201);
    LOG_AddSystemLogRecord(0x21);
    LOG_AddLoginLogRecord(0x11, 3, "op", 0x1201);
    for (unsigned int i = 0; i < 6; ++i)
        LOG_AddOperateLogRecord(0x801, 3, "op", 0x1201, 11 + i, 1, 1000 + i);
    LOG_AddAlarmLogRecord(0x40, 11, 0x81);
    LOG_Quit();
    // Small pages, so that the file fits the inputs' length.
    sqlite3* db = nullptr;
    sqlite3_open(sys.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA page_size=512; VACUUM; PRAGMA journal_mode=WAL",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    g_base = readFile(sys);
    clearDir();
}

template <std::size_t N>
void checkTerminated(const char (&field)[N])
{
    if (!std::memchr(field, 0, N))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_base.empty())
        makeBase();
    if (size == 0)
        return 0;
    std::string file;
    if (data[0] & 1) {
        file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    } else {
        file = g_base;
        std::size_t pos = 1;
        if (size >= 3) {
            const std::size_t cut = data[1] | (data[2] << 8);
            if (cut < file.size())
                file.resize(cut);
            pos = 3;
        }
        for (; pos + 2 < size; pos += 3) {
            const std::size_t at = data[pos] | (data[pos + 1] << 8);
            if (at < file.size())
                file[at] = static_cast<char>(data[pos + 2]);
        }
    }
    const std::string sys = g_dir + "/SystemLog.dat", abn = g_dir + "/AbnormalLog.dat";
    writeFile(sys, file);
    LOG_Initial(sys.c_str(), abn.c_str(), 0x1201);
    std::list<OSSIC_LOG_DEF::_alarm_log_info> rows;
    LOG_QueryRecord(0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0, rows);
    for (const auto& r : rows)
        checkTerminated(r.userName);
    std::list<OSSIC_LOG_DEF::_abnormal_log_info> abnormal;
    LOG_QueryRecord(0, 0xFFFFFFFFu, abnormal);
    for (const auto& r : abnormal) {
        checkTerminated(r.source);
        checkTerminated(r.location);
        checkTerminated(r.description);
    }
    LOG_Quit();
    clearDir();
    return 0;
}
