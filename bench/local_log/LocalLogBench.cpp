// The local log on a file of 1,000,000 records over ten weeks (100,000 a week; --short: a tenth):
// the caller's cost of a write beside a bare mutex-guarded push, the rate of 1 and 8 writers
// beside the same INSERTs into an in-memory table, a week's query and the full-range query beside
// a bare scan of the same file, the open, the viewer's search and page change, and the export.
#include <benchmark/benchmark.h>

#include "bench/common/QtBenchMain.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "corvane/config/AppBasicConfig.h"
#include "corvane/system/LocalLogViewTopWnd.h"
#include "corvane/system/LogFilters.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "platform/ospry/Ospry.h"
#include "platform/quenby/Quenby.h"

namespace {

using Clock = std::chrono::steady_clock;
// Has to be final before the first benchmark runs, because the shared file is built once with the
// size it gives.
int g_scale = 10; // records a week = 10,000 x scale
const unsigned int kStart = 1330560000; // 2012-03-01 UTC
const unsigned int kWeek = 604800;

int PerWeek() { return 10000 * g_scale; }
int Total() { return PerWeek() * 10; }

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

struct LogFile
{
    // The directory and the files in it are removed with this object, so a benchmark with its own
    // LogFile calls LOG_Quit before leaving the scope.
    QTemporaryDir dir;
    QByteArray sys() const { return QFile::encodeName(dir.filePath("SystemLog.dat")); }
    QByteArray abn() const { return QFile::encodeName(dir.filePath("AbnormalLog.dat")); }
};

// The shared file of ten weeks, built once.
LogFile& BigFile()
{
    // The static initialiser runs on first use, and the query and viewer benchmarks then share the
    // result. Building takes place outside the timed sections of both.
    static LogFile* file = [] {
        auto* f = new LogFile;
        LOG_Initial(f->sys().constData(), f->abn().constData(), 0x1201);
        const int total = Total();
        // Whole seconds between records: 6,048,000 / 1,000,000 is cut to 6, and to 60 with
        // --short. Because of the cut a full week holds 604,800 / 6 = 100,800 records, slightly
        // more than PerWeek, and the last record falls a little before the end of week ten.
        const unsigned int step = kWeek * 10 / unsigned(total);
        for (int i = 0; i < total; ++i) {
            const unsigned int t = kStart + unsigned(i) * step;
            // Every fourth record is an alarm. That call takes no time argument, so the test clock
            // is set to the record's time first; the operation records pass theirs directly.
            if (i % 4 == 0) {
                LOG_SetTestClock(t);
                LOG_AddAlarmLogRecord(0x80, 300 + unsigned(i % 16), 0x302);
            } else {
                LOG_AddOperateLogRecord(0x8001, 1, "admin", 0x1201, 0, 1, t);
            }
            if (i % 8000 == 7999)
                LOG_Flush();
        }
        LOG_SetTestClock(0);
        // Closed here so that each benchmark can open the finished file itself and time doing so.
        LOG_Quit();
        return f;
    }();
    return *file;
}

// The baseline for the query ratios: SQLite alone steps through the whole table and reads every
// column, without building any records. It opens a read-only connection of its own, separate from
// the log's.
long BareScan(const QByteArray& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM log_record", -1, &st, nullptr);
    long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Reading each column makes SQLite decode it, and DoNotOptimize stops the compiler from
        // dropping values that nobody uses.
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
        ++rows;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The rate of the SQL work alone, with no disk, no journal and no queue, as the reference for the
// writers.
double MemoryInsertRate(int records)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; CREATE TABLE t(id INTEGER PRIMARY KEY, kind, code, grp, time, node, "
                     "node_type, success, user, name, client)", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(kind,code,grp,time,node,node_type,success,user,name,client) VALUES(?,?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    const auto a = Clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < records; ++i) {
        // The first eight columns in the order of the INSERT; the name and the client are bound
        // separately as parameters 9 and 10.
        const int values[] = {3, 0x8001, 0x8000, int(kStart) + i, 0, 0, 1, 1};
        for (int c = 0; c < 8; ++c)
            sqlite3_bind_int64(st, c + 1, values[c]);
        // The literal lives as long as the program, so SQLite may use it in place without copying
        // it.
        sqlite3_bind_text(st, 9, "admin", -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 10, 0x1201);
        sqlite3_step(st);
        sqlite3_reset(st);
        // Commits after every 512 rows. 100,000 records make 195 full batches, and the remaining
        // 160 rows go in with the final COMMIT, which is still inside the timed span.
        if (i % 512 == 511) {
            sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double rate = records / Seconds(a, Clock::now());
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rate;
}

void BM_Writers(benchmark::State& state)
{
    const int threads = int(state.range(0));
    const int records = PerWeek();
    for (auto _ : state) {
        LogFile file;
        LOG_Initial(file.sys().constData(), file.abn().constData(), 0x1201);
        const auto a = Clock::now();
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([t, threads, records] {
                // Writers interleave: of 8 threads, number 3 takes records 3, 11, 19 and so on, so
                // each record is written once and the total is the same for any thread count. The
                // flush test also picks one thread: with 8 it matches 4095 - 7 = 4088, which falls
                // to thread 0, and with one thread it matches 4095.
                for (int i = t; i < records; i += threads) {
                    LOG_AddOperateLogRecord(0x8001, 1, "admin", 0x1201, 0, 1, kStart + unsigned(i));
                    // The queue holds 8,192: let the writer keep up rather than count drops.
                    if (i % 4096 == 4095 - (4095 % threads))
                        LOG_Flush();
                }
            });
        for (auto& th : pool)
            th.join();
        // Draining the queue is part of the timed span; without it the rate would show only how
        // fast records are queued.
        LOG_Flush();
        const double rate = records / Seconds(a, Clock::now());
        LOG_Quit();
        const double memory = MemoryInsertRate(records);
        state.counters["records_per_s"] = rate;
        state.counters["ratio_to_memory_table"] = rate / memory;
    }
}

void BM_CallerCost(benchmark::State& state)
{
    const int calls = 4000; // below the queue's bound, so every call is a push
    for (auto _ : state) {
        LogFile file;
        LOG_Initial(file.sys().constData(), file.abn().constData(), 0x1201);
        LOG_Flush();
        const auto a = Clock::now();
        for (int i = 0; i < calls; ++i)
            LOG_AddOperateLogRecord(0x8001, 1, "admin", 0x1201, 0, 1, kStart + unsigned(i));
        // The time is taken before LOG_Quit, so draining the queue is left out and only what the
        // caller waits for remains.
        const double perCall = Seconds(a, Clock::now()) / calls;
        LOG_Quit();
        std::mutex m;
        std::deque<OSSIC_LOG_DEF::_alarm_log_info> q;
        const auto b = Clock::now();
        for (int i = 0; i < calls; ++i) {
            // The record is zeroed and one byte less than the field is copied, so the name stays
            // terminated. It is filled in before the mutex is taken, which leaves only the push
            // under the lock.
            OSSIC_LOG_DEF::_alarm_log_info r{};
            r.code = 0x8001;
            r.time = kStart + unsigned(i);
            std::strncpy(r.userName, "admin", sizeof r.userName - 1);
            std::lock_guard<std::mutex> g(m);
            q.push_back(r);
        }
        const double bare = Seconds(b, Clock::now()) / calls;
        benchmark::DoNotOptimize(q.size());
        state.counters["ns_per_call"] = perCall * 1e9;
        state.counters["ratio_to_bare_push"] = perCall / bare;
    }
}

// Opening, scanning and both queries are timed one after another on the same file in the same
// pass, so each ratio compares times taken under like conditions. A week ratio below 1 means the
// query was faster than reading the whole table.
void BM_Queries(benchmark::State& state)
{
    LogFile& file = BigFile();
    for (auto _ : state) {
        auto a = Clock::now();
        LOG_Initial(file.sys().constData(), file.abn().constData(), 0x1201);
        const double open = Seconds(a, Clock::now());
        a = Clock::now();
        const long scanned = BareScan(file.sys());
        const double scan = Seconds(a, Clock::now());
        std::list<OSSIC_LOG_DEF::_alarm_log_info> week;
        a = Clock::now();
        // The fourth week of the file. One second is taken off the end so that a record at the
        // very start of the next week is not asked for.
        LOG_QueryRecord(0xFFFFFFFF, kStart + 3 * kWeek, kStart + 4 * kWeek - 1, 0, week);
        const double weekQuery = Seconds(a, Clock::now());
        std::list<OSSIC_LOG_DEF::_alarm_log_info> all;
        a = Clock::now();
        LOG_QueryRecord(0xFFFFFFFF, 0, 0xFFFFFFFE, 0, all);
        const double full = Seconds(a, Clock::now());
        LOG_Quit();
        state.counters["open_ms"] = open * 1e3;
        state.counters["week_records"] = double(week.size());
        state.counters["week_query_ms"] = weekQuery * 1e3;
        state.counters["week_ratio_to_scan"] = weekQuery / scan;
        state.counters["full_records"] = double(all.size());
        state.counters["full_ratio_to_scan"] = full / scan;
        state.counters["scanned_rows"] = double(scanned);
    }
}

void BM_Viewer(benchmark::State& state)
{
    LogFile& file = BigFile();
    for (auto _ : state) {
        LOG_Initial(file.sys().constData(), file.abn().constData(), 0x1201);
        LocalLogViewTopWnd page;
        page.resize(1280, 760);
        QElapsedTimer fill;
        fill.start();
        // The user list fills while events are processed, so the page gets up to 10 s of them
        // before the search. The user set up in main is there to appear in it.
        while (page.userFilter()->list()->topLevelItemCount() == 0 && fill.elapsed() < 10000)
            QApplication::processEvents();
        page.startEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(kStart + 3 * kWeek));
        page.endEdit()->setDateTime(QDateTime::fromSecsSinceEpoch(kStart + 4 * kWeek - 1));
        auto a = Clock::now();
        page.slot_searchLog();
        // Covers the call alone, that is, how long the click holds up the GUI thread. The loop
        // below then waits, untimed, until the search button is enabled again, since the page
        // change needs the finished results.
        const double search = Seconds(a, Clock::now());
        while (!page.searchButton()->isEnabled())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        a = Clock::now();
        page.slot_nextPage();
        const double pageChange = Seconds(a, Clock::now());
        QTemporaryDir out;
        const QString target = out.filePath("export.txt");
        // The chooser is replaced by one that returns a fixed path at once, because a file dialog
        // would wait for a user. The path is captured by value.
        SystemPage::SetFileChooser([target](QWidget*, SystemPage::FileDialog, const QString&, const QString&,
                                            const QString&) { return target; });
        a = Clock::now();
        page.slot_exportLog();
        // The export goes on after the slot has returned, so the timed span runs until the page
        // reports it finished.
        while (page.exportRunning())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double exportTime = Seconds(a, Clock::now());
        // The replacement is taken out again so that it cannot hand a later caller a path in a
        // directory that is about to be removed.
        SystemPage::SetFileChooser(SystemPage::FileChooser());
        state.counters["rows"] = double(page.results().size());
        state.counters["search_ms"] = search * 1e3;
        state.counters["page_change_ms"] = pageChange * 1e3;
        state.counters["export_MB_per_s"] = QFileInfo(target).size() / 1e6 / exportTime;
        LOG_Quit();
    }
}

// The figures of interest are the counters each body sets from its own clock readings, so a single
// iteration is enough and the library does not repeat the costly setup.
BENCHMARK(BM_CallerCost)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Writers)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Queries)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Viewer)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // The option is kept out of the list passed on, since the benchmark library does not know
        // it; everything else goes through unchanged.
        if (std::strcmp(argv[i], "--short") == 0)
            g_scale = 1;
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());
    benchbase::QtBenchSetup setup;
    setup.prepare = [] {
        OSPRY_Initial(0x1201);
        // The record is zeroed as a whole, so the fields not set below are zero and the copied
        // name is terminated.
        CONFIGPACK_STRUCT::_user_info info;
        std::memset(&info, 0, sizeof info);
        std::strncpy(info.name, "admin", sizeof info.name - 1);
        info.userID = 1;
        info.userLevel = 5;
        CONFIGPACK_STRUCT::_ncfg_item_head head{};
        head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO;
        head.recordCount = 1;
        head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
        head.recordSize = sizeof info;
        // The block holds exactly one record, so its total length equals the record size; with
        // more records this would have to be their sum.
        head.dataLength = sizeof info;
        CConfigPack pack;
        pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&info), int(sizeof info));
        OSPRY_UpdateNodeInfo(&pack);
        // Must match the userID of the record stored just before, so that the logged-in user is
        // one that exists.
        CAppBasicConfig::Instance()->SetCurrLoginUserID(1);
    };
    setup.cleanUp = [] { OSPRY_Quit(); };
    return benchbase::RunQtBenchmarks(n, args.data(), setup);
}
