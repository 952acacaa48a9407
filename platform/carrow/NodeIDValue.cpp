// The node-ID counter. "NodeIDValue.dat" holds a reservation mark: every value below it may have
// been handed out. A window of values is reserved (written to a temporary file, synced and renamed
// into place) before any of it is handed out, so a crash loses at most the rest of a window and
// never repeats a value. Only even values are handed out.
// Past CARROW_LAST_NODE_ID the counter has ended for good: a mark above it (an earlier program ran
// its counter on to 0xFFFFFEFE) or a stored ID at or above it leaves no value that is surely free,
// so every later call gives 0. The end is written to the file, so the counter never starts below.
#include "platform/carrow/Carrow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/SysHelper.h"

namespace {

const char kFileName[] = "NodeIDValue.dat";
const uint32_t kMagic = 0x44494E4B; // "KNID"
const uint32_t kVersion = 1;
const uint32_t kInitialValue = 0x10000;
const uint32_t kWindow = 256;
const uint32_t kLastValue = CARROW_LAST_NODE_ID;
static_assert(kLastValue % 2 == 0 && kLastValue + kWindow > kLastValue, "the last window fits");
// The highest even mark: the file's mark when the counter ended at a stored ID above it.
const uint32_t kHighestMark = 0xFFFFFFFEu;

struct FileImage {
    uint32_t magic;
    uint32_t version;
    uint32_t mark;
    uint32_t check;
};
static_assert(sizeof(FileImage) == 16, "file layout");

uint32_t Check(const FileImage& f)
{
    // FNV-1a over the first twelve bytes.
    uint32_t h = 2166136261u;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&f);
    for (size_t i = 0; i < 12; ++i)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

bool Parse(const char* bytes, size_t length, uint32_t& mark)
{
    if (!bytes || length != sizeof(FileImage))
        return false;
    FileImage f;
    std::memcpy(&f, bytes, sizeof f);
    // Any even mark is sound: one above the last value says that the counter has ended.
    if (f.magic != kMagic || f.version != kVersion || f.check != Check(f) || f.mark == 0 ||
        (f.mark & 1) != 0)
        return false;
    mark = f.mark;
    return true;
}

// From 0xFFFFFFFE on the result needs 33 bits: the counter is then past its end.
uint64_t EvenAbove(uint32_t id) { return (uint64_t(id) + 2) & ~uint64_t(1); }

struct Counter {
    std::mutex mutex;
    std::string folder;
    bool loaded = false;
    uint64_t next = 0; // next value to hand out; past kLastValue the counter has ended
    uint64_t mark = 0; // values below it are reserved in the file

    std::string Path() const { return folder + "/" + kFileName; }

    void Load()
    {
        loaded = true;
        next = kInitialValue;
        mark = kInitialValue;
        // Not blocking: a FIFO in the file's place must not hold the start.
        const int fd = ::open(Path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info;
        const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        char buffer[sizeof(FileImage) + 1];
        const ssize_t n = regular ? ::read(fd, buffer, sizeof buffer) : -1;
        ::close(fd);
        uint32_t stored = 0;
        if (n < 0 || !Parse(buffer, size_t(n), stored)) {
            CDebugLog::AbnormalLog("NodeIDValue.dat is corrupt; the counter starts again",
                                   __FILE__, __LINE__);
            return;
        }
        next = stored > next ? stored : next;
        mark = next;
    }

    bool Save(uint64_t newMark)
    {
        FileImage f{kMagic, kVersion, uint32_t(newMark < kHighestMark ? newMark : kHighestMark), 0};
        f.check = Check(f);
        const std::string path = Path();
        const std::string temp = path + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        bool ok = ::fchmod(fd, 0600) == 0 &&
                  ::write(fd, &f, sizeof f) == ssize_t(sizeof f) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok)
            ok = ::rename(temp.c_str(), path.c_str()) == 0;
        if (!ok) {
            ::unlink(temp.c_str());
            return false;
        }
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        mark = newMark;
        return true;
    }
};

Counter& TheCounter()
{
    static Counter counter;
    return counter;
}

} // namespace

void CARROW_SetExePath(const char* folder)
{
    Counter& c = TheCounter();
    std::lock_guard<std::mutex> guard(c.mutex);
    c.folder = folder ? folder : "";
    while (c.folder.size() > 1 && c.folder.back() == '/')
        c.folder.pop_back();
    c.loaded = false;
}

unsigned int CARROW_GetNodeIDValue()
{
    Counter& c = TheCounter();
    std::lock_guard<std::mutex> guard(c.mutex);
    if (c.folder.empty()) {
        CSysHelper::SetLastError(CARROW_ERROR_NO_COUNTER);
        return 0;
    }
    if (!c.loaded)
        c.Load();
    if (c.next > kLastValue) {
        CSysHelper::SetLastError(CARROW_ERROR_NO_COUNTER);
        return 0;
    }
    if (c.next >= c.mark && !c.Save(c.next + kWindow)) {
        CDebugLog::AbnormalLog("NodeIDValue.dat cannot be written", __FILE__, __LINE__);
        CSysHelper::SetLastError(CARROW_ERROR_NO_COUNTER);
        return 0;
    }
    const uint32_t value = uint32_t(c.next);
    c.next += 2;
    return value;
}

void CARROW_EnsureNodeIDAbove(unsigned int id)
{
    Counter& c = TheCounter();
    std::lock_guard<std::mutex> guard(c.mutex);
    if (c.folder.empty())
        return;
    if (!c.loaded)
        c.Load();
    if (EvenAbove(id) <= c.next)
        return;
    c.next = EvenAbove(id);
    // The raise is kept in the file: after the ID leaves the database the counter stays above it.
    if (c.next > c.mark && !c.Save(c.next))
        CDebugLog::AbnormalLog("NodeIDValue.dat cannot be written", __FILE__, __LINE__);
}

bool CARROW_IsValidNodeIDFile(const char* bytes, std::size_t length)
{
    uint32_t mark = 0;
    return Parse(bytes, length, mark);
}
