/*
 * Queues log records in memory and has one background thread write them in batches to two SQLite
 * files, one for system, login, operate and alarm records and one for abnormal records. The
 * LOG_Add functions fill a Pending and hand it to enqueue; writerLoop takes batches, splits them
 * by file and commits them through writeBatch. Queries bypass the queue and read through a second,
 * read-only connection per file, so a record shows up only once its batch is committed; LOG_Flush
 * waits for that. When SQLite reports damage, the file is moved aside and rebuilt from its
 * readable rows, and the operation is tried once more. LOG_Initial must come first, and LOG_Quit
 * drains the queue before it closes the files.
 */
#include "platform/quenby/Quenby.h"

#include "layer3_abstract/MyThread.h"

#include <sqlite3.h>

#ifdef QUENBY_NO_QT
#include <cstdarg>
#include <cstdio>
// Without Qt (the fuzz build) the lines go to stderr.
static void quenbyLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}
#define qDebug quenbyLine
#define qWarning quenbyLine
#else
#include <QtGlobal>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using OSSIC_LOG_DEF::_abnormal_log_info;
using OSSIC_LOG_DEF::_alarm_log_info;

namespace {

// Records waiting in memory; with this many in the queue, enqueue drops the new record and counts
// it.
const std::size_t kQueueLimit = 8192;
// Records taken per round of the writer, so a full queue of 8192 needs 16 rounds.
const std::size_t kBatchLimit = 512;
// Rows removed by one DELETE, which keeps each purge transaction short.
const int kPurgeBatch = 10000;
const unsigned int kDay = 86400;

// The numbers are stored in the kind column and readLogRow accepts exactly the range 0 to 3, so
// existing values must keep their meaning and a new kind has to widen that check.
enum Kind { KIND_SYSTEM = 0, KIND_LOGIN = 1, KIND_OPERATE = 2, KIND_ALARM = 3 };

// Copies at most size - 1 bytes, cut at a UTF-8 boundary, and terminates.
void copyBounded(char* dst, std::size_t size, const char* src, std::size_t len)
{
    // Clearing the whole field supplies the terminator and leaves no stale bytes behind the text.
    // size must be at least 1, because size - 1 would wrap at 0.
    std::memset(dst, 0, size);
    if (!src)
        return;
    std::size_t n = std::min(len, size - 1);
    // src[n] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut would
    // split a character, so it moves back. With size 4 and the bytes 61 62 C3 A9, n starts at 3,
    // src[3] is A9, n becomes 2, src[2] is C3, and "ab" is copied.
    if (n < len) {
        while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(dst, src, n);
}

// Cuts a text just as the fixed field of the same size would, so a long text costs no more queue
// memory than can be read back. Null gives an empty string; size includes the terminator.
std::string boundedString(const char* src, std::size_t size)
{
    if (!src)
        return std::string();
    std::vector<char> buf(size);
    copyBounded(buf.data(), size, src, std::strlen(src));
    return std::string(buf.data());
}

// One record on its way to either file. abnormal selects the table and decides which fields
// bindAndStep uses. The texts are owned copies, so the caller's pointers need not outlive the
// LOG_Add call.
struct Pending {
    bool abnormal = false;
    int kind = KIND_SYSTEM;
    unsigned int code = 0;
    unsigned int time = 0;
    unsigned int nodeType = 0;
    unsigned int nodeID = 0;
    signed char success = 0;
    unsigned int userID = 0;
    unsigned int clientType = 0;
    unsigned int number = 0;
    std::string userName;   // or the abnormal source
    std::string location;
    std::string description;
};

// The SQL for one table. columns lists the names in table order, because columnsMatch compares
// them one by one; insert and salvageSelect leave out id and share one order, which bindAndStep
// and the row readers rely on by position.
struct TableDef {
    const char* table;
    const char* create;
    std::vector<std::string> columns;
    const char* insert;
    const char* salvageSelect;
};

// readSurvivors recognises this table by its address, so a LogFile has to point at this object and
// not at a copy.
const TableDef kLogTable = {
    "log_record",
    "CREATE TABLE log_record(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, code INTEGER NOT NULL,"
    " grp INTEGER NOT NULL, time INTEGER NOT NULL, node_id INTEGER NOT NULL,"
    " node_type INTEGER NOT NULL, success INTEGER NOT NULL, user_id INTEGER NOT NULL,"
    " user_name TEXT NOT NULL, client_type INTEGER NOT NULL);"
    "CREATE INDEX log_record_time ON log_record(time);",
    {"id", "kind", "code", "grp", "time", "node_id", "node_type", "success", "user_id", "user_name",
     "client_type"},
    "INSERT INTO log_record(kind, code, grp, time, node_id, node_type, success, user_id, user_name,"
    " client_type) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
    "SELECT kind, code, grp, time, node_id, node_type, success, user_id, user_name, client_type"
    " FROM log_record ORDER BY id"};

const TableDef kAbnormalTable = {
    "abnormal_record",
    "CREATE TABLE abnormal_record(id INTEGER PRIMARY KEY, time INTEGER NOT NULL,"
    " source TEXT NOT NULL, location TEXT NOT NULL, number INTEGER NOT NULL,"
    " description TEXT NOT NULL);"
    "CREATE INDEX abnormal_record_time ON abnormal_record(time);",
    {"id", "time", "source", "location", "number", "description"},
    "INSERT INTO abnormal_record(time, source, location, number, description)"
    " VALUES(?1, ?2, ?3, ?4, ?5)",
    "SELECT time, source, location, number, description FROM abnormal_record ORDER BY id"};

// Extended result codes are switched on, so the primary code sits in the low byte:
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xFF is 11, SQLITE_CORRUPT. Busy, disk-full and I/O
// errors are not damage and never start a salvage.
bool isDamage(int rc)
{
    rc &= 0xFF;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Reads an integer column in [lo, hi]; false for NULL, text, blob or a value out of range.
bool readInt(sqlite3_stmt* st, int col, long long lo, long long hi, long long& out)
{
    // The type is checked before the value is fetched, since SQLite would otherwise quietly
    // convert a text or NULL to a number.
    if (sqlite3_column_type(st, col) != SQLITE_INTEGER)
        return false;
    out = sqlite3_column_int64(st, col);
    return out >= lo && out <= hi;
}

// SQLite integers are signed 64-bit, so the full unsigned range fits: 4294967295 is accepted,
// while -1 and 4294967296 are refused rather than wrapped.
bool readU32(sqlite3_stmt* st, int col, unsigned int& out)
{
    long long v = 0;
    if (!readInt(st, col, 0, 0xFFFFFFFFLL, v))
        return false;
    out = static_cast<unsigned int>(v);
    return true;
}

// Reads a text column into a fixed field; NULL reads as empty, a blob or number is refused.
bool readText(sqlite3_stmt* st, int col, char* dst, std::size_t size)
{
    const int type = sqlite3_column_type(st, col);
    if (type == SQLITE_NULL) {
        std::memset(dst, 0, size);
        return true;
    }
    if (type != SQLITE_TEXT)
        return false;
    // The text is fetched before its length, so that the byte count refers to the UTF-8 form. A
    // null pointer here means the fetch failed, and the field is then left empty.
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    const int len = sqlite3_column_bytes(st, col);
    copyBounded(dst, size, text, text ? static_cast<std::size_t>(len) : 0);
    return true;
}

// Columns from kind (offset 0) to client_type, as the INSERT and the salvage order them.
bool readLogRow(sqlite3_stmt* st, int base, int& kind, _alarm_log_info& r)
{
    // On false, r may be partly filled, so callers drop it.
    long long k = 0, success = 0;
    unsigned int grp = 0;
    std::memset(&r, 0, sizeof r);
    if (!readInt(st, base + 0, KIND_SYSTEM, KIND_ALARM, k) || !readU32(st, base + 1, r.code)
        || !readU32(st, base + 2, grp) || !readU32(st, base + 3, r.time)
        || !readU32(st, base + 4, r.nodeID) || !readU32(st, base + 5, r.nodeType)
        || !readInt(st, base + 6, -128, 127, success) || !readU32(st, base + 7, r.userID)
        || !readText(st, base + 8, r.userName, sizeof r.userName)
        || !readU32(st, base + 9, r.clientNodeType))
        return false;
    // grp must be the code with its low four bits cleared: code 0x1234 needs grp 0x1230. Queries
    // filter on grp in SQL, so a row where the two disagree would turn up under the wrong mask; it
    // is treated as unreadable.
    if (grp != (r.code & ~0xFu))
        return false;
    kind = static_cast<int>(k);
    r.success = static_cast<signed char>(success);
    return true;
}

// Expects time, source, location, number, description from column 0, the order used by both the
// salvage and the query.
bool readAbnormalRow(sqlite3_stmt* st, _abnormal_log_info& r)
{
    std::memset(&r, 0, sizeof r);
    return readU32(st, 0, r.time) && readText(st, 1, r.source, sizeof r.source)
           && readText(st, 2, r.location, sizeof r.location) && readU32(st, 3, r.number)
           && readText(st, 4, r.description, sizeof r.description);
}

// One log file: a writing connection used by the writer thread (and the retention) under
// writeLock, a reading connection for the queries under readLock. Lock order: write, then read.
struct LogFile {
    // Handles are null while the file is not open; writeRows and runQuery test for that and report
    // failure.
    const TableDef* def = nullptr;
    std::string path;
    std::mutex writeLock;
    std::mutex readLock;
    sqlite3* writer = nullptr;
    sqlite3* reader = nullptr;
    sqlite3_stmt* insert = nullptr;
    unsigned int generation = 0;  // counts salvages; guarded by both locks
};

bool exec(sqlite3* db, const char* sql)
{
    // sqlite3_exec runs all statements in the text, which lets the CREATE TABLE and CREATE INDEX
    // of a TableDef go through in one call.
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Creates the file 0600 when it is missing, so that SQLite's -wal and -shm take that mode too.
void createPrivate(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

sqlite3* openConnection(const std::string& path, bool readOnly)
{
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own locking, so a connection may only be used under the matching
    // lock of its LogFile. There is no CREATE flag: a missing file is an error here, which is why
    // createPrivate runs earlier.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                      | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle, which has to be closed.
        sqlite3_close(db);
        return nullptr;
    }
    // A statement that meets another connection's lock retries for up to 5 seconds before it
    // returns SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// Opening a connection reads nothing yet; this is the first real access, so a file that is no
// database shows up here. version is left alone on failure.
int userVersion(sqlite3* db, int& version)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            version = sqlite3_column_int(st, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

// Number of objects in the schema, or -1 on error.
int schemaCount(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        count = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return count;
}

// Compares names and order, not types. A missing table yields no rows and so does not match. The
// loop must end with SQLITE_DONE, otherwise a read that broke off could pass for a full list.
bool columnsMatch(sqlite3* db, const TableDef& def)
{
    const std::string sql = std::string("PRAGMA table_info(") + def.table + ")";
    sqlite3_stmt* st = nullptr;
    std::vector<std::string> names;
    bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
    int rc = SQLITE_ROW;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* n = sqlite3_column_text(st, 1);
        names.push_back(n ? reinterpret_cast<const char*>(n) : "");
    }
    sqlite3_finalize(st);
    return ok && rc == SQLITE_DONE && names == def.columns;
}

// WAL mode lets the reading connection work while the writer commits, which is what makes separate
// read and write locks useful. With synchronous=NORMAL a power cut may lose the latest commits but
// does not corrupt the file.
bool setUpWriter(sqlite3* db)
{
    return exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=NORMAL");
}

// Opens the writing connection and runs the checks; false when the file is damaged or foreign.
bool openChecked(LogFile& f)
{
    struct stat before {};
    // A file with bytes but no schema is a damaged one, not a new one.
    const bool hadBytes = ::stat(f.path.c_str(), &before) == 0 && before.st_size > 0;
    createPrivate(f.path);
    f.writer = openConnection(f.path, false);
    if (!f.writer)
        return false;
    int version = -1;
    if (userVersion(f.writer, version) != SQLITE_OK || !setUpWriter(f.writer))
        return false;
    if (version == 0 && schemaCount(f.writer) == 0) {
        if (hadBytes)
            return false;
        // Table, index and version number are committed together, so version 1 is never seen
        // without its table.
        if (!exec(f.writer, "BEGIN IMMEDIATE"))
            return false;
        if (!exec(f.writer, f.def->create) || !exec(f.writer, "PRAGMA user_version=1")
            || !exec(f.writer, "COMMIT")) {
            exec(f.writer, "ROLLBACK");
            return false;
        }
        version = 1;
    }
    // Refuses a version 0 file that already has a schema, any other version number, and a table
    // with different columns. Handles opened so far stay in f on every failure; the caller
    // releases them with closeFile.
    if (version != 1 || !columnsMatch(f.writer, *f.def))
        return false;
    if (sqlite3_prepare_v2(f.writer, f.def->insert, -1, &f.insert, nullptr) != SQLITE_OK)
        return false;
    f.reader = openConnection(f.path, true);
    return f.reader != nullptr;
}

// Accepts a file that was only partly opened, since SQLite ignores null handles. The reader closes
// before the writer: the last connection to close folds the -wal into the main file, and a
// read-only one could not do that.
void closeFile(LogFile& f)
{
    sqlite3_finalize(f.insert);
    f.insert = nullptr;
    sqlite3_close_v2(f.reader);
    f.reader = nullptr;
    sqlite3_close_v2(f.writer);
    f.writer = nullptr;
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Local time to the second, so two calls can return the same stamp.
std::string stampNow()
{
    char buf[32] = {0};
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

// Reads the damaged file's rows in ascending id until the first unreadable one; values that fail
// the checks are skipped. Returns the rows as pending records.
std::vector<Pending> readSurvivors(const LogFile& f)
{
    std::vector<Pending> rows;
    // Read-write, so that a file in WAL mode opens without its -shm, but nothing is written and
    // the close leaves the -wal as it is.
    sqlite3* db = openConnection(f.path, false);
    if (db) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        exec(db, "PRAGMA query_only=1");
        // Lets a truncated file open with the pages it still has.
        exec(db, "PRAGMA writable_schema=1");
    }
    sqlite3_stmt* st = nullptr;
    if (db && sqlite3_prepare_v2(db, f.def->salvageSelect, -1, &st, nullptr) == SQLITE_OK) {
        // Anything but a row ends the loop, be it the end of the table or damage, and the rows
        // read so far are kept. Ids are not carried over; the new file numbers the rows again in
        // the same order.
        while (sqlite3_step(st) == SQLITE_ROW) {
            Pending p;
            if (f.def == &kLogTable) {
                _alarm_log_info r;
                if (!readLogRow(st, 0, p.kind, r))
                    continue;
                p.code = r.code;
                p.time = r.time;
                p.nodeID = r.nodeID;
                p.nodeType = r.nodeType;
                p.success = r.success;
                p.userID = r.userID;
                p.userName = r.userName;
                p.clientType = r.clientNodeType;
            } else {
                _abnormal_log_info r;
                if (!readAbnormalRow(st, r))
                    continue;
                p.abnormal = true;
                p.time = r.time;
                p.userName = r.source;
                p.location = r.location;
                p.number = r.number;
                p.description = r.description;
            }
            rows.push_back(std::move(p));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return rows;
}

// Returns SQLITE_DONE on success. Bindings survive a reset, hence the clear before the next
// record's values.
int bindAndStep(sqlite3_stmt* st, const Pending& p)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (p.abnormal) {
        sqlite3_bind_int64(st, 1, p.time);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
        sqlite3_bind_text(st, 2, p.userName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, p.location.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 4, p.number);
        sqlite3_bind_text(st, 5, p.description.c_str(), -1, SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_int(st, 1, p.kind);
        sqlite3_bind_int64(st, 2, p.code);
        // grp is derived here and not queued: code 0x1234 is stored with grp 0x1230, the relation
        // readLogRow checks.
        sqlite3_bind_int64(st, 3, p.code & ~0xFu);
        sqlite3_bind_int64(st, 4, p.time);
        sqlite3_bind_int64(st, 5, p.nodeID);
        sqlite3_bind_int64(st, 6, p.nodeType);
        sqlite3_bind_int(st, 7, p.success);
        sqlite3_bind_int64(st, 8, p.userID);
        sqlite3_bind_text(st, 9, p.userName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 10, p.clientType);
    }
    // The result is saved first, then the reset ends the statement so that it does not stay active
    // into the COMMIT or ROLLBACK.
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc;
}

// Writes the rows in one transaction through the file's prepared INSERT. Returns the first
// failing result code, or SQLITE_OK.
int writeRows(LogFile& f, const std::vector<Pending>& rows)
{
    // SQLITE_CANTOPEN does not count as damage, so a file that failed to open is not salvaged
    // again with each batch.
    if (!f.writer || !f.insert)
        return SQLITE_CANTOPEN;
    // IMMEDIATE takes the write lock at once, so a busy file is noticed before any row is
    // inserted.
    int rc = sqlite3_exec(f.writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    for (const Pending& p : rows) {
        rc = bindAndStep(f.insert, p);
        // One failing row undoes the whole batch, which allows the caller to repeat it without
        // duplicates.
        if (rc != SQLITE_DONE) {
            exec(f.writer, "ROLLBACK");
            return rc;
        }
    }
    rc = sqlite3_exec(f.writer, "COMMIT", nullptr, nullptr, nullptr);
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
    if (rc != SQLITE_OK)
        exec(f.writer, "ROLLBACK");
    return rc;
}

// Moves a damaged file aside and puts a new one with its readable rows in its place. Both locks
// of the file are held by the caller.
void salvageLocked(LogFile& f)
{
    // The old connections must be gone before the file is read afresh and renamed.
    closeFile(f);
    const std::vector<Pending> rows = readSurvivors(f);
    // Leftovers of an interrupted salvage are deleted first; openChecked would accept such a file
    // and the rows would be added to the old ones.
    const std::string fresh = f.path + ".salvage";
    ::unlink(fresh.c_str());
    ::unlink((fresh + "-wal").c_str());
    ::unlink((fresh + "-shm").c_str());
    LogFile n;
    n.def = f.def;
    n.path = fresh;
    std::size_t kept = 0;
    // rows.size() is reported only after the commit; otherwise the message says 0 rows kept.
    if (openChecked(n) && writeRows(n, rows) == SQLITE_OK)
        kept = rows.size();
    // Closing folds the new file's -wal into it, so renaming the main file alone carries the rows
    // along.
    closeFile(n);

    // The stamp has a resolution of one second, so a number is appended until the name is free and
    // an earlier damaged file is not overwritten.
    std::string aside = f.path + ".corrupt-" + stampNow();
    for (int i = 1; fileExists(aside); ++i)
        aside = f.path + ".corrupt-" + stampNow() + "-" + std::to_string(i);
    ::rename(f.path.c_str(), aside.c_str());
    // The side files follow the damaged file under its new name. Left in place, they would sit
    // beside the new database under the names SQLite expects for it.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = f.path + suffix;
        if (fileExists(from))
            ::rename(from.c_str(), (aside + suffix).c_str());
    }
    ::rename(fresh.c_str(), f.path.c_str());
    // Tells a thread that met the damage earlier and is still waiting for the locks that the work
    // is done.
    ++f.generation;
    qDebug("log file %s salvaged: %zu rows kept, damaged file moved to %s", f.path.c_str(), kept,
           aside.c_str());
    if (!openChecked(f))
        closeFile(f);
}

// Takes both locks and salvages unless another thread already did since generation was read.
void salvageIfUnchanged(LogFile& f, unsigned int generation)
{
    // The caller must hold neither lock. If two queries fail at generation 3, the first salvages
    // and makes it 4; the second then sees 4 and simply retries.
    std::lock_guard<std::mutex> w(f.writeLock);
    std::lock_guard<std::mutex> r(f.readLock);
    if (f.generation == generation)
        salvageLocked(f);
}

// Shared by the callers and the writer thread. Its lock is released before any file lock is taken
// by the writer, so adding a record does not wait for the disk.
struct State {
    std::mutex lock;               // everything below
    std::condition_variable wake;  // the writer: work or stop
    std::condition_variable done;  // flush waiters
    bool running = false;
    bool stopping = false;
    std::deque<Pending> queue;
    unsigned long long queued = 0;   // records accepted since start
    // Also advances when a write failed, otherwise LOG_Flush would wait forever. Dropped records
    // are in neither this count nor queued.
    unsigned long long written = 0;  // records taken and handled by the writer
    unsigned long long dropped = 0;
    std::chrono::steady_clock::time_point lastDropWarning {};
    bool warnedOnce = false;
    // Zero or less keeps everything.
    int keepDays = 0;
    unsigned int lastPurge = 0;
    std::thread thread;
};

State& state()
{
    static State s;
    return s;
}

LogFile& systemFile()
{
    static LogFile f;
    return f;
}

LogFile& abnormalFile()
{
    static LogFile f;
    return f;
}

// Zero means the real clock.
std::atomic<unsigned int> g_testClock {0};

unsigned int nowSeconds()
{
    const unsigned int t = g_testClock.load();
    return t ? t : static_cast<unsigned int>(std::time(nullptr));
}

void writeBatch(LogFile& f, const std::vector<Pending>& rows)
{
    if (rows.empty())
        return;
    std::unique_lock<std::mutex> w(f.writeLock);
    const unsigned int generation = f.generation;
    int rc = writeRows(f, rows);
    // writeLock is already held, so only readLock is added, in the agreed order.
    // salvageIfUnchanged cannot be used here because it would lock writeLock a second time.
    if (isDamage(rc)) {
        {
            std::lock_guard<std::mutex> r(f.readLock);
            if (f.generation == generation)
                salvageLocked(f);
        }
        // A second failure is final: the rows are lost and only reported.
        rc = writeRows(f, rows);
    }
    if (rc != SQLITE_OK)
        qWarning("log file %s: %zu records not written (%d)", f.path.c_str(), rows.size(), rc);
}

void purgeFile(LogFile& f, unsigned int before)
{
    // The LIMIT sits in a subquery because SQLite accepts it directly on DELETE only when built
    // with that option. A row whose time equals before is kept.
    const std::string sql = std::string("DELETE FROM ") + f.def->table + " WHERE id IN (SELECT id FROM "
                            + f.def->table + " WHERE time < ?1 LIMIT ?2)";
    std::lock_guard<std::mutex> w(f.writeLock);
    sqlite3_stmt* st = nullptr;
    if (!f.writer || sqlite3_prepare_v2(f.writer, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return;
    // Each pass commits by itself. With 25000 old rows the passes remove 10000, 10000 and 5000,
    // and the fourth changes nothing and ends the loop. An error ends it too, leaving the rest for
    // a later purge.
    for (;;) {
        sqlite3_bind_int64(st, 1, before);
        sqlite3_bind_int(st, 2, kPurgeBatch);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE || sqlite3_changes(f.writer) == 0)
            break;
    }
    sqlite3_finalize(st);
}

void purgeAll(int days, unsigned int now)
{
    // Computed in 64 bits, since 50000 days are already 4320000000 seconds, more than an unsigned
    // int holds. Callers pass a positive day count.
    const unsigned long long span = static_cast<unsigned long long>(days) * kDay;
    // A span reaching back past time 0 gives 0, meaning nothing to delete. With 30 days (2592000)
    // and now 3000000, rows before 408000 go.
    const unsigned int before = span >= now ? 0 : static_cast<unsigned int>(now - span);
    if (before == 0)
        return;
    purgeFile(systemFile(), before);
    purgeFile(abnormalFile(), before);
}

void writerLoop()
{
    State& s = state();
    for (;;) {
        std::vector<Pending> batch;
        int purgeDays = 0;
        unsigned int now = 0;
        {
            std::unique_lock<std::mutex> g(s.lock);
            s.wake.wait(g, [&] { return s.stopping || !s.queue.empty(); });
            // Stopping alone is not enough to leave: records accepted before LOG_Quit are still
            // written, batch by batch.
            if (s.queue.empty() && s.stopping)
                return;
            // The batch is moved out under the lock and written without it.
            const std::size_t n = std::min(s.queue.size(), kBatchLimit);
            batch.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                batch.push_back(std::move(s.queue.front()));
                s.queue.pop_front();
            }
            now = nowSeconds();
            // Checked only when a batch arrives, so an idle log is not purged until its next
            // record.
            if (s.keepDays > 0 && now >= s.lastPurge + kDay) {
                purgeDays = s.keepDays;
                s.lastPurge = now;
            }
        }
        std::vector<Pending> logRows, abnRows;
        for (Pending& p : batch)
            (p.abnormal ? abnRows : logRows).push_back(std::move(p));
        writeBatch(systemFile(), logRows);
        writeBatch(abnormalFile(), abnRows);
        // Runs before written advances, so LOG_Flush also waits for a purge that is due.
        if (purgeDays > 0)
            purgeAll(purgeDays, now);
        {
            std::lock_guard<std::mutex> g(state().lock);
            // The records were moved from, but batch still has its full length.
            s.written += batch.size();
        }
        s.done.notify_all();
    }
}

void enqueue(Pending&& p)
{
    State& s = state();
    bool warn = false;
    unsigned long long dropped = 0;
    {
        std::lock_guard<std::mutex> g(s.lock);
        if (!s.running || s.stopping)
            return;
        // A full queue rejects the new record and keeps the older ones. The first drop warns at
        // once, later ones at most every 10 seconds, with the running total.
        if (s.queue.size() >= kQueueLimit) {
            ++s.dropped;
            const auto now = std::chrono::steady_clock::now();
            if (!s.warnedOnce || now - s.lastDropWarning >= std::chrono::seconds(10)) {
                s.warnedOnce = true;
                s.lastDropWarning = now;
                warn = true;
                dropped = s.dropped;
            }
        } else {
            s.queue.push_back(std::move(p));
            ++s.queued;
        }
    }
    // Reported after the lock is released: a Qt message handler that itself adds a log record
    // would otherwise block on it.
    if (warn)
        qWarning("log queue full: %llu records dropped so far", dropped);
    else
        s.wake.notify_one();
}

bool openFile(LogFile& f, const TableDef& def, const char* path)
{
    std::lock_guard<std::mutex> w(f.writeLock);
    std::lock_guard<std::mutex> r(f.readLock);
    f.def = &def;
    f.path = path ? path : "";
    if (f.path.empty())
        return false;
    if (openChecked(f))
        return true;
    // Any failed check leads here, so a file with a foreign schema is also moved aside and
    // replaced. Success is then judged by the handles, not by the number of rows saved.
    salvageLocked(f);
    return f.writer != nullptr && f.reader != nullptr;
}

// run gets the reading connection and returns its last SQLite code, where SQLITE_DONE means
// complete. It may be called twice, so it must not touch the caller's results before it has
// succeeded.
template <typename Run>
bool runQuery(LogFile& f, Run run)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        unsigned int generation = 0;
        int rc = SQLITE_OK;
        {
            std::lock_guard<std::mutex> r(f.readLock);
            if (!f.reader)
                return false;
            // Read under the same lock as the query, so it belongs to the very file that the query
            // failed on.
            generation = f.generation;
            rc = run(f.reader);
        }
        if (rc == SQLITE_DONE)
            return true;
        if (!isDamage(rc) || attempt == 1)
            return false;
        // readLock has been released by now; holding it while taking writeLock would break the
        // lock order.
        salvageIfUnchanged(f, generation);
    }
    return false;
}

// The answer may be outdated on return. A query that gets past it during LOG_Quit finds either an
// open reader or a null one, and returns false for the latter.
bool isRunning()
{
    std::lock_guard<std::mutex> g(state().lock);
    return state().running && !state().stopping;
}

} // namespace

// False if already running, or if either file could not be opened. In the second case the writer
// still starts, so the other file works and LOG_Quit is still needed.
bool LOG_Initial(const char* systemLogPath, const char* abnormalLogPath, unsigned int /*nodeType*/)
{
    State& s = state();
    {
        std::lock_guard<std::mutex> g(s.lock);
        if (s.running)
            return false;
    }
    const bool sysOk = openFile(systemFile(), kLogTable, systemLogPath);
    const bool abnOk = openFile(abnormalFile(), kAbnormalTable, abnormalLogPath);
    std::lock_guard<std::mutex> g(s.lock);
    s.running = true;
    s.stopping = false;
    s.queue.clear();
    s.queued = s.written = s.dropped = 0;
    s.warnedOnce = false;
    // Retention is off after each start until LOG_SetKeepDays is called.
    s.keepDays = 0;
    s.lastPurge = 0;
    s.thread = std::thread([] {
        CMyThread::SetCurrentThreadName("QuenbyWriter");
        writerLoop();
    });
    return sysOk && abnOk;
}

void LOG_Quit()
{
    State& s = state();
    {
        std::lock_guard<std::mutex> g(s.lock);
        if (!s.running || s.stopping)
            return;
        // running stays true while the writer drains the queue; new records are refused, and a
        // second LOG_Quit returns at once without waiting.
        s.stopping = true;
    }
    s.wake.notify_all();
    // Joined without holding s.lock, which the writer needs to finish. The files may be closed
    // only afterwards, and readLock lets a running query end first.
    s.thread.join();
    for (LogFile* f : {&systemFile(), &abnormalFile()}) {
        std::lock_guard<std::mutex> w(f->writeLock);
        std::lock_guard<std::mutex> r(f->readLock);
        closeFile(*f);
    }
    std::lock_guard<std::mutex> g(s.lock);
    s.running = false;
    s.stopping = false;
    s.done.notify_all();
}

void LOG_Flush()
{
    State& s = state();
    std::unique_lock<std::mutex> g(s.lock);
    if (!s.running)
        return;
    // Only records accepted before this call count. With 700 queued and 512 written it waits for
    // the batch that brings written to 700; later records do not prolong the wait.
    const unsigned long long target = s.queued;
    s.done.wait(g, [&] { return !s.running || s.written >= target; });
}

void LOG_AddSystemLogRecord(unsigned int code)
{
    Pending p;
    p.kind = KIND_SYSTEM;
    p.code = code;
    // Stamped when the event is reported, not when the writer gets to it.
    p.time = nowSeconds();
    enqueue(std::move(p));
}

void LOG_AddLoginLogRecord(unsigned int code, unsigned int userID, const char* userName,
                           unsigned int clientNodeType)
{
    Pending p;
    p.kind = KIND_LOGIN;
    p.code = code;
    p.time = nowSeconds();
    p.userID = userID;
    p.userName = boundedString(userName, OSSIC_LOG_DEF::USER_NAME_SIZE);
    p.clientType = clientNodeType;
    enqueue(std::move(p));
}

void LOG_AddOperateLogRecord(unsigned int code, unsigned int userID, const char* userName,
                             unsigned int clientNodeType, unsigned int nodeID, signed char success,
                             unsigned int time)
{
    Pending p;
    p.kind = KIND_OPERATE;
    p.code = code;
    // The time comes from the caller here, not from nowSeconds.
    p.time = time;
    p.userID = userID;
    p.userName = boundedString(userName, OSSIC_LOG_DEF::USER_NAME_SIZE);
    p.clientType = clientNodeType;
    p.nodeID = nodeID;
    p.success = success;
    enqueue(std::move(p));
}

void LOG_AddAlarmLogRecord(unsigned int code, unsigned int nodeID, unsigned int nodeType)
{
    Pending p;
    p.kind = KIND_ALARM;
    p.code = code;
    p.time = nowSeconds();
    p.nodeID = nodeID;
    p.nodeType = nodeType;
    // The node doubles as the user, so the user filter of LOG_QueryRecord, which compares user_id,
    // also selects alarms by node.
    p.userID = nodeID;
    enqueue(std::move(p));
}

void LOG_AddAbnormalLogRecord(const char* source, const char* location, unsigned int number,
                              const char* description)
{
    Pending p;
    p.abnormal = true;
    p.time = nowSeconds();
    // userName carries the source for abnormal records; bindAndStep writes it to the source
    // column.
    p.userName = boundedString(source, OSSIC_LOG_DEF::SOURCE_SIZE);
    p.location = boundedString(location, OSSIC_LOG_DEF::LOCATION_SIZE);
    p.number = number;
    p.description = boundedString(description, OSSIC_LOG_DEF::DESCRIPTION_SIZE);
    enqueue(std::move(p));
}

// mask is tested against grp, so its low four bits match nothing. start and end are both included,
// and user 0 selects all users. Matches are appended to records, ordered by time and then by
// insertion.
bool LOG_QueryRecord(unsigned int mask, unsigned int start, unsigned int end, unsigned int user,
                     std::list<_alarm_log_info>& records)
{
    if (!isRunning())
        return false;
    return runQuery(systemFile(), [&](sqlite3* db) {
        std::list<_alarm_log_info> found;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(
            db,
            "SELECT kind, code, grp, time, node_id, node_type, success, user_id, user_name,"
            " client_type FROM log_record WHERE (grp & ?1) != 0 AND time >= ?2 AND time <= ?3"
            " AND (?4 = 0 OR user_id = ?4) ORDER BY time, id",
            -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_int64(st, 1, mask);
            sqlite3_bind_int64(st, 2, start);
            sqlite3_bind_int64(st, 3, end);
            sqlite3_bind_int64(st, 4, user);
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                _alarm_log_info r;
                int kind = 0;
                // A row that fails the checks is skipped and does not fail the query.
                if (readLogRow(st, 0, kind, r))
                    found.push_back(r);
            }
        }
        sqlite3_finalize(st);
        // Handed over only after a complete read, so a failed first attempt leaves no partial or
        // duplicate entries in the caller's list.
        if (rc == SQLITE_DONE)
            records.splice(records.end(), found);
        return rc;
    });
}

bool LOG_QueryRecord(unsigned int start, unsigned int end, std::list<_abnormal_log_info>& records)
{
    if (!isRunning())
        return false;
    return runQuery(abnormalFile(), [&](sqlite3* db) {
        std::list<_abnormal_log_info> found;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db,
                                    "SELECT time, source, location, number, description FROM"
                                    " abnormal_record WHERE time >= ?1 AND time <= ?2"
                                    " ORDER BY time, id",
                                    -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_int64(st, 1, start);
            sqlite3_bind_int64(st, 2, end);
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                _abnormal_log_info r;
                if (readAbnormalRow(st, r))
                    found.push_back(r);
            }
        }
        sqlite3_finalize(st);
        // As in the other query, records stays untouched unless the read reached its end.
        if (rc == SQLITE_DONE)
            records.splice(records.end(), found);
        return rc;
    });
}

void LOG_SetKeepDays(int days)
{
    State& s = state();
    unsigned int now = 0;
    {
        std::lock_guard<std::mutex> g(s.lock);
        if (!s.running || s.stopping)
            return;
        s.keepDays = days;
        now = nowSeconds();
        // Marks the purge below as done, so the writer does not repeat it within the next day.
        s.lastPurge = now;
    }
    // Runs in the caller's thread, outside s.lock, and returns when both files have been purged.
    if (days > 0)
        purgeAll(days, now);
}

void LOG_SetTestClock(unsigned int now)
{
    g_testClock.store(now);
}

// Counts since the last LOG_Initial and can still be read after LOG_Quit.
unsigned long long LOG_DroppedCount()
{
    std::lock_guard<std::mutex> g(state().lock);
    return state().dropped;
}
