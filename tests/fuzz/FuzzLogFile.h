// The valid system log of the log-file fuzz target and its seeds: a few records of each kind, with
// small pages so that the file fits the inputs' length. Files live in a folder of their own, in
// memory (/dev/shm) where the system has it.
#pragma once

#include <dirent.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/quenby/Quenby.h"

inline std::string FuzzLogReadFile(const std::string& path)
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

inline void FuzzLogWriteFile(const std::string& path, const std::string& bytes)
{
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// A new empty folder; aborts when none can be made.
inline std::string FuzzLogMakeDir()
{
    const char* bases[] = {"/dev/shm", std::getenv("TMPDIR"), "/tmp"};
    for (const char* base : bases) {
        if (!base || ::access(base, W_OK) != 0)
            continue;
        std::string tmpl = std::string(base) + "/fuzz_log_fileXXXXXX";
        if (::mkdtemp(&tmpl[0]))
            return tmpl;
    }
    std::abort();
}

// Removes every file of the folder (the logs, their -wal and -shm, salvaged copies).
inline void FuzzLogClearDir(const std::string& dir)
{
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                ::unlink((dir + "/" + name).c_str());
        }
        ::closedir(d);
    }
}

// Writes the valid system log in the (empty) folder and returns its bytes; the folder is left empty.
inline std::string FuzzLogMakeBase(const std::string& dir)
{
    const std::string sys = dir + "/SystemLog.dat", abn = dir + "/AbnormalLog.dat";
    LOG_Initial(sys.c_str(), abn.c_str(), 0x1201);
    LOG_AddSystemLogRecord(0x21);
    LOG_AddLoginLogRecord(0x11, 3, "op", 0x1201);
    for (unsigned int i = 0; i < 6; ++i)
        LOG_AddOperateLogRecord(0x801, 3, "op", 0x1201, 11 + i, 1, 1000 + i);
    LOG_AddAlarmLogRecord(0x40, 11, 0x81);
    LOG_Quit();
    sqlite3* db = nullptr;
    sqlite3_open(sys.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA page_size=512; VACUUM; PRAGMA journal_mode=WAL",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string base = FuzzLogReadFile(sys);
    FuzzLogClearDir(dir);
    return base;
}
