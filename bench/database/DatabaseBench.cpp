// QueryRecord against a bare SQLite loop, and inserts in one transaction against autocommit.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "corvane/Database/DeviceChlsTable.h"
#include "tests/TempFolder.h"

namespace {

// A throwaway database file with the tree's schema and generated channel rows. The file is filled
// through a bare SQLite handle, and the benchmarks then reach it through Connect() or by its path.
class TempDatabase
{
public:
    explicit TempDatabase(int channels)
    {
        m_dir = MakeTempFolder("bench_db_");
        if (m_dir.empty())
            abort();
        m_path = m_dir + "/SystemDb.db3";
        std::ifstream in(std::string(KORVEL_SOURCE_DIR) + "/data/SystemDb.sql");
        std::stringstream schema;
        schema << in.rdbuf();
        sqlite3* db = nullptr;
        sqlite3_open(m_path.c_str(), &db);
        sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, nullptr);
        // The recursive query counts upwards and turns each number into a row, all in one
        // transaction, so the file is not synced for every row. Row 130 gets 130 % 64 = 2 and 130
        // / 64 = 2 in its second and third columns.
        const std::string fill =
            "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(channels) +
            ") INSERT INTO T_DEVICE_CHLS_INFO SELECT i, i % 64, i / 64, 2, 'channel ' || i, 0, 1, "
            "0, 1 FROM n; COMMIT;";
        sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        m_connect.SetConnectionString(QString::fromStdString(m_path), QString(), QString());
    }
    ~TempDatabase()
    {
        // SQLite may leave the -wal and -shm files beside the database. A missing one merely makes
        // unlink fail, but rmdir needs the folder empty, so the files go first.
        for (const char* suffix : {"", "-wal", "-shm"})
            unlink((m_path + suffix).c_str());
        rmdir(m_dir.c_str());
    }

    CSQLiteConnect& Connect() { return m_connect; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_dir;
    std::string m_path;
    CSQLiteConnect m_connect;
};

// The same columns read by a plain prepare/step loop.
size_t RawLoop(sqlite3* db)
{
    sqlite3_stmt* s = nullptr;
    // The reads below go by column position: 4 is text, the other eight up to 8 are integers. A
    // change of the table's columns needs a change here.
    sqlite3_prepare_v2(db, "SELECT * FROM T_DEVICE_CHLS_INFO", -1, &s, nullptr);
    size_t rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int(s, 0));
        benchmark::DoNotOptimize(sqlite3_column_int(s, 1));
        benchmark::DoNotOptimize(sqlite3_column_int(s, 2));
        benchmark::DoNotOptimize(sqlite3_column_int(s, 3));
        benchmark::DoNotOptimize(sqlite3_column_text(s, 4));
        for (int c = 5; c < 9; ++c)
            benchmark::DoNotOptimize(sqlite3_column_int(s, c));
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

void BM_QueryChannels(benchmark::State& state)
{
    const int rows = 20000;
    TempDatabase database(rows);
    sqlite3* raw = nullptr;
    // Opened ahead of the loop and read-only, so the raw figure holds only the query itself and
    // cannot alter the data.
    sqlite3_open_v2(database.Path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    CDeviceChlsItem all;
    // No field is selected as a condition, as the query is to load the whole table.
    all.m_mask = 0;
    double tableSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        // Both ways of reading run in each pass. The first span includes building the table object
        // and filling the list; the list is freed after t2, so its release counts in neither.
        const auto t0 = Clock::now();
        CDeviceChlsTable table(database.Connect());
        std::list<CDeviceChlsItem> list;
        benchmark::DoNotOptimize(table.QueryRecord(all, list));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(RawLoop(raw));
        const auto t2 = Clock::now();
        tableSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    sqlite3_close(raw);
    // Uses the fixed row count, not the size of the list, so the rates hold only while every query
    // returns all 20,000 rows.
    const double loaded = static_cast<double>(rows) * static_cast<double>(state.iterations());
    state.counters["rows_per_second"] = benchmark::Counter(loaded / tableSeconds);
    state.counters["raw_rows_per_second"] = benchmark::Counter(loaded / rawSeconds);
    // Time of the table class over the raw loop: 1.5 means it took half as long again.
    state.counters["table_to_raw_time"] = benchmark::Counter(tableSeconds / rawSeconds);
}
BENCHMARK(BM_QueryChannels)->Unit(benchmark::kMillisecond);

// Adds 1000 rows with IDs from firstID up and returns the wall seconds, with opening, commit and
// closing included. Without the transaction SQLite commits each insert by itself, which is the
// cost being compared.
double InsertChannels(TempDatabase& database, bool oneTransaction, uint32_t firstID)
{
    CSQLiteConnect& connect = database.Connect();
    const auto t0 = std::chrono::steady_clock::now();
    // Opened explicitly, since the transaction must begin on the connection that the inserts then
    // use.
    connect.OpenConnect();
    if (oneTransaction)
        connect.BeginTransaction();
    CDeviceChlsTable table(connect);
    for (uint32_t i = 0; i < 1000; ++i) {
        CDeviceChlsItem item;
        item.NODE_ID = firstID + i;
        item.CHANNEL_NAME = QStringLiteral("added");
        table.AddRecord(item);
    }
    if (oneTransaction)
        connect.CommitTransaction();
    connect.CloseConnect();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_AddChannels(benchmark::State& state)
{
    TempDatabase database(0);
    double inTransaction = 0;
    double autocommit = 0;
    // Moves on by 1000 after each batch so that no two batches share IDs: the first pass uses 1 to
    // 1000 and 1001 to 2000, the second starts at 2001.
    uint32_t next = 1;
    for (auto _ : state) {
        inTransaction += InsertChannels(database, true, next);
        next += 1000;
        autocommit += InsertChannels(database, false, next);
        next += 1000;
    }
    // How many times longer the same 1000 inserts take without a common transaction.
    state.counters["autocommit_to_transaction_time"] = benchmark::Counter(autocommit / inTransaction);
    state.counters["transaction_adds_per_second"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()) / inTransaction);
}
BENCHMARK(BM_AddChannels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
