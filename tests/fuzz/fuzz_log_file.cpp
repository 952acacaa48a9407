// The log library on damaged and arbitrary files. The file is a valid log of a few records with
// damage applied from the input (first byte even), or the input as the whole file (first byte odd).
// Most inputs take the reader's own step alone, in memory: the file's schema checks and the row
// checks of every row the salvage would read. Inputs whose first byte has the top two bits set take
// the whole road: the file written out, opened (and salvaged) by LOG_Initial, queried and closed;
// as the road costs some twenty in-memory readings, only the first and then every 16th of those
// inputs takes it (a reproducer, run alone, does). The files are in memory where the system allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

// The reader's checks are internal to the log library: its source is compiled here to reach them.
#include "platform/quenby/Quenby.cpp"
#include "tests/fuzz/FuzzLogFile.h"

namespace {

std::string g_dir;
std::string g_base;  // the valid file's bytes

template <std::size_t N>
void checkTerminated(const char (&field)[N])
{
    if (!std::memchr(field, 0, N))
        std::abort();
}

void checkRow(const _alarm_log_info& r)
{
    checkTerminated(r.userName);
}

void checkRow(const _abnormal_log_info& r)
{
    checkTerminated(r.source);
    checkTerminated(r.location);
    checkTerminated(r.description);
}

std::string fileOf(const uint8_t* data, size_t size)
{
    if (data[0] & 1)
        return std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string file = g_base;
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
    return file;
}

// The file's pages as the in-memory database of one connection kept for every input (in rollback
// mode: memory has no write-ahead log), through the checks of an opening and the salvage's
// reading of every row.
void readInMemory(const std::string& file)
{
    static sqlite3* db = [] {
        sqlite3* c = nullptr;
        if (sqlite3_open_v2(":memory:", &c, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            std::abort();
        return c;
    }();
    const sqlite3_int64 size = static_cast<sqlite3_int64>(file.size());
    auto* pages = static_cast<unsigned char*>(sqlite3_malloc64(file.empty() ? 1 : file.size()));
    std::memcpy(pages, file.data(), file.size());
    if (file.size() > 19 && pages[18] == 2 && pages[19] == 2)
        pages[18] = pages[19] = 1;
    if (sqlite3_deserialize(db, "main", pages, size, size, SQLITE_DESERIALIZE_FREEONCLOSE) != SQLITE_OK)
        return;
    int version = -1;
    userVersion(db, version);
    schemaCount(db);
    exec(db, "PRAGMA query_only=1");
    exec(db, "PRAGMA writable_schema=1");
    for (const TableDef* def : {&kLogTable, &kAbnormalTable}) {
        columnsMatch(db, *def);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, def->salvageSelect, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                int kind = 0;
                _alarm_log_info row;
                _abnormal_log_info abnormal;
                if (def == &kLogTable && readLogRow(st, 0, kind, row))
                    checkRow(row);
                else if (def == &kAbnormalTable && readAbnormalRow(st, abnormal))
                    checkRow(abnormal);
            }
        }
        sqlite3_finalize(st);
    }
}

void openQueryAndClose(const std::string& file)
{
    const std::string sys = g_dir + "/SystemLog.dat", abn = g_dir + "/AbnormalLog.dat";
    FuzzLogWriteFile(sys, file);
    LOG_Initial(sys.c_str(), abn.c_str(), 0x1201);
    std::list<_alarm_log_info> rows;
    LOG_QueryRecord(0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0, rows);
    for (const auto& r : rows)
        checkRow(r);
    std::list<_abnormal_log_info> abnormal;
    LOG_QueryRecord(0, 0xFFFFFFFFu, abnormal);
    for (const auto& r : abnormal)
        checkRow(r);
    LOG_Quit();
    FuzzLogClearDir(g_dir);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_base.empty()) {
        g_dir = FuzzLogMakeDir();
        g_base = FuzzLogMakeBase(g_dir);
        // The folder goes when the run ends (a crash leaves it, with the files of the input).
        std::atexit([] {
            FuzzLogClearDir(g_dir);
            ::rmdir(g_dir.c_str());
        });
    }
    if (size == 0)
        return 0;
    const std::string file = fileOf(data, size);
    static unsigned int roadInputs = 0;
    if ((data[0] & 0xC0) == 0xC0 && roadInputs++ % 16 == 0)
        openQueryAndClose(file);
    else
        readInMemory(file);
    return 0;
}
