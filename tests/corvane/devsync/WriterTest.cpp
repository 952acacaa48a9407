// The backup writer over the recording double of the media library: file names and existing
// files, packet order through refusals, the bound of the pending packets, and the event table.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "corvane/devsync/BEX_BackupStream.h"
#include "corvane/devsync/BackupStreamManage.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "platform/zorvan/fake/zorvan_fake.h"

using Param = MV_INTERACTION_DEF::event_notify_param;

namespace {

// Collects the writers' events. The lock is needed because a writer can report from a thread of
// its own while the test reads the list.
class Events : public CSyncObserver<Param>
{
public:
    // Leaves the observables here, while the mutex and the list still exist; the base destructor
    // runs only after both are gone.
    ~Events() override { LeaveAllObservables(); }
    void Update(Param p, CSyncObservable<Param>*) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_seen.push_back(p);
    }
    // Returns a copy as plain vectors, so that EXPECT_EQ can compare and print all six words.
    std::vector<std::vector<unsigned long long>> Seen()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        std::vector<std::vector<unsigned long long>> out;
        for (const Param& p : m_seen)
            out.emplace_back(p.words, p.words + 6);
        return out;
    }

private:
    std::mutex m_mutex;
    std::vector<Param> m_seen;
};

// Polls every 2 ms and returns as soon as the condition holds, so the long limit costs time only
// when a test fails.
template <class F>
bool Eventually(F condition, int ms = 15000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

unsigned long long g_free = 0;
unsigned long long FreeSpace(const char*)
{
    return g_free;
}

// Every path tried, refused ones included, since the last Reset.
std::vector<std::string> Paths()
{
    std::vector<std::string> out;
    for (const auto& c : zorvan_fake::CallsOf("ZORVAN_StartDataRecord"))
        out.push_back(c.text);
    return out;
}

// Every packet offered to the port, also those it refused, so a packet that is retried appears
// more than once.
std::vector<std::string> Fed()
{
    std::vector<std::string> out;
    for (const auto& c : zorvan_fake::CallsOf("ZORVAN_InputData"))
        out.emplace_back(c.data.begin(), c.data.end());
    return out;
}

// A frame with a buffer stands for data written, one without for the end report, where the length
// carries the result. The buffer is static because the frame keeps a pointer to it, and it holds
// four bytes whatever length is given.
FRAME_TYPE Frame(bool written, int length = 100, bool audio = false)
{
    static const char bytes[4] = {1, 2, 3, 4};
    FRAME_TYPE f{};
    f.pDataBuf = written ? bytes : nullptr;
    f.nDataLen = length;
    f.bIsAudio = audio ? 1 : 0;
    return f;
}

// Turns Unix seconds into 100 ns ticks counted from 1601, which is 11644473600 seconds before
// 1970. At(0) is therefore 116444736000000000, not zero.
_file_time At(unsigned long long seconds)
{
    return _file_time{(seconds + 11644473600ULL) * 10000000ULL};
}

// 2024-05-01 08:30:00 in Berlin.
const unsigned long long kStart = 1714545000;

class WriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // File names carry local time, so the zone must be fixed: kStart is 06:30 UTC and appears
        // as 083000.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        zorvan_fake::Reset();
        CBEX_BackupStream::SetNewWriterObserver(&events);
        CBEX_BackupStream::SetFreeSpaceFn(&FreeSpace);
    }
    void TearDown() override
    {
        // The observer and the free space function are set for all writers, not for one. Left in
        // place, the observer would dangle once this fixture and its events are gone.
        CBEX_BackupStream::SetNewWriterObserver(nullptr);
        CBEX_BackupStream::SetFreeSpaceFn(nullptr);
    }
    // Initial must come before Attach. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value, so a writer comes back even when a step failed.
    std::unique_ptr<CBEX_BackupStream> Make(const char* folder = "/backup", unsigned int stream = 602)
    {
        std::unique_ptr<CBEX_BackupStream> w(new CBEX_BackupStream);
        EXPECT_EQ(w->Initial(folder), 1);
        EXPECT_EQ(w->Attach(stream, kStart, kStart + 20), 1);
        return w;
    }
    // The full event expected: code in word 0, stream in word 2, a time in word 3 for write
    // reports. The other words are compared as zero.
    std::vector<unsigned long long> Ev(unsigned long long code, unsigned long long stream = 602,
                                       unsigned long long w3 = 0)
    {
        return {code, 0, stream, w3, 0, 0};
    }

    Events events;
};

} // namespace

TEST_F(WriterTest, FileNameWithOrWithoutFinalSlash)
{
    EXPECT_EQ(CBEX_BackupStream::FileName(kStart, 602), "20240501_083000_602");
    for (const char* folder : {"/Volumes/Backup", "/Volumes/Backup/"}) {
        // Clears the recorded calls, so that Paths and the callback count below cover this round
        // only.
        zorvan_fake::Reset();
        auto w = Make(folder);
        EXPECT_EQ(w->GetStreamFileFullPath(), "/Volumes/Backup/20240501_083000_602");
        EXPECT_EQ(Paths(), std::vector<std::string>{"/Volumes/Backup/20240501_083000_602"});
        // 523 is the state while a file is being recorded, 522 the state before and after.
        EXPECT_EQ(w->GetCurrentState(), 523u);
        EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_SetWriteFileCBFun").size(), 1u);
        EXPECT_EQ(w->Detach(), 602u);
        EXPECT_EQ(w->GetCurrentState(), 522u);
    }
}

TEST_F(WriterTest, ExistingFilesGetSuffixesAndOtherErrorsFail)
{
    // The first two names are refused as existing, so the third attempt succeeds. Suffixes start
    // at _2, which makes the third name end in _3.
    zorvan_fake::FailStartDataRecord(EEXIST, 2);
    auto w = Make();
    EXPECT_EQ(w->GetStreamFileFullPath(), "/backup/20240501_083000_602_3");
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/backup/20240501_083000_602", "/backup/20240501_083000_602_2",
                                                  "/backup/20240501_083000_602_3"}));

    zorvan_fake::Reset();
    // Without a count the failure stays on. The plain name and _2 to _99 make 99 attempts, then
    // Attach gives up.
    zorvan_fake::FailStartDataRecord(EEXIST);
    CBEX_BackupStream all;
    ASSERT_EQ(all.Initial("/backup"), 1);
    EXPECT_EQ(all.Attach(602, kStart, 0), 0);
    ASSERT_EQ(Paths().size(), 99u);
    EXPECT_EQ(Paths().back(), "/backup/20240501_083000_602_99");
    EXPECT_EQ(all.GetCurrentState(), 522u);

    zorvan_fake::Reset();
    // Only an existing file leads to another name; any other error, here a missing folder, ends
    // Attach after one attempt.
    zorvan_fake::FailStartDataRecord(ENOENT);
    CBEX_BackupStream missing;
    ASSERT_EQ(missing.Initial("/nowhere"), 1);
    EXPECT_EQ(missing.Attach(602, kStart, 0), 0);
    EXPECT_EQ(Paths().size(), 1u);

    zorvan_fake::Reset();
    zorvan_fake::FailCreatePort(true);
    CBEX_BackupStream noPort;
    EXPECT_EQ(noPort.Initial("/backup"), 0);
    // Without a port, Attach fails before it tries a path.
    EXPECT_EQ(noPort.Attach(602, kStart, 0), 0);
    EXPECT_TRUE(Paths().empty());
}

TEST_F(WriterTest, PacketsReachThePortInArrivalOrder)
{
    auto w = Make();
    // One refusal: A stays pending as one byte and is offered again before B, so a later packet
    // never overtakes it.
    zorvan_fake::RefuseInputData(1);
    w->StreamCapture(603, "other", 5, 0); // another stream
    w->StreamCapture(602, "A", 1, 0);
    EXPECT_EQ(w->PendingBytes(), 1u);
    w->StreamCapture(602, "B", 1, 0);
    w->StreamCapture(602, "C", 1, 0);
    EXPECT_EQ(Fed(), (std::vector<std::string>{"A", "A", "B", "C"})); // the first A was refused
    EXPECT_EQ(w->PendingBytes(), 0u);
    w->Detach();
    // After Detach the packet is dropped, and the operator's own stop sends no event.
    w->StreamCapture(602, "D", 1, 0);
    EXPECT_EQ(Fed().size(), 4u);
    EXPECT_TRUE(events.Seen().empty());
}

TEST_F(WriterTest, EndPacketsAndTheTailAfterRefusals)
{
    auto w = Make();
    // A null packet ends the stream. With 7 as its last argument the event is 779; the second
    // writer below ends with 0 and gets 780.
    w->StreamCapture(602, nullptr, 0, 7);
    EXPECT_EQ(events.Seen(), std::vector<std::vector<unsigned long long>>{Ev(779)});

    auto second = Make("/backup", 604);
    zorvan_fake::RefuseInputData(1000000);
    second->StreamCapture(604, "A", 1, 0);
    second->StreamCapture(604, "B", 1, 0);
    second->StreamCapture(604, nullptr, 0, 0);
    EXPECT_EQ(events.Seen().size(), 1u); // not while packets wait
    zorvan_fake::RefuseInputData(0);
    // No further packet arrives to trigger a retry, so the writer must offer A and B again by
    // itself and then send the held end event. That happens on another thread, hence the wait.
    ASSERT_TRUE(Eventually([&] { return events.Seen().size() == 2; }));
    EXPECT_EQ(events.Seen()[1], Ev(780, 604));
    EXPECT_EQ(second->PendingBytes(), 0u);
    std::vector<std::string> accepted;
    const auto fed = Fed();
    // Only the last two offers matter; before them stand the refused ones, whose number depends on
    // timing.
    EXPECT_EQ(std::vector<std::string>(fed.end() - 2, fed.end()), (std::vector<std::string>{"A", "B"}));

    // An operator's stop ends a waiting tail at once.
    auto third = Make("/backup", 606);
    zorvan_fake::RefuseInputData(1000000);
    third->StreamCapture(606, "C", 1, 0);
    third->StreamCapture(606, nullptr, 0, 0);
    third->Detach();
    // Refusals are still on here, so C can never have been accepted. An unchanged event count
    // shows that the waiting end was discarded, not delivered.
    third->Quit();
    EXPECT_EQ(events.Seen().size(), 2u);
    zorvan_fake::RefuseInputData(0);
}

TEST_F(WriterTest, PendingPacketsAreBoundedAndTheRecordingEnds)
{
    auto w = Make();
    zorvan_fake::RefuseInputData(1000000);
    const std::string packet(1024 * 1024, 'x');
    // 70 packets of 1 MiB, none accepted, overrun the limit. The writer then reports 781 once,
    // drops what was pending and stops the port.
    for (int i = 0; i < 70; ++i)
        w->StreamCapture(602, packet.data(), packet.size(), 0);
    EXPECT_EQ(events.Seen(), std::vector<std::vector<unsigned long long>>{Ev(781)});
    EXPECT_LE(w->LargestPendingBytes(), CBEX_BackupStream::kPendingLimit);
    EXPECT_EQ(w->PendingBytes(), 0u);
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_Stop").size(), 1u);
    const size_t fed = Fed().size();
    w->StreamCapture(602, packet.data(), packet.size(), 0);
    // Neither the packet nor the end of the stream may revive a recording that has already ended,
    // or report it twice.
    w->StreamCapture(602, nullptr, 0, 0);
    EXPECT_EQ(Fed().size(), fed); // dropped
    // The end report of the stopped recording is not told again.
    zorvan_fake::FireWrite(w->Port(), Frame(false, 5000), At(0));
    EXPECT_EQ(events.Seen().size(), 1u);
    zorvan_fake::RefuseInputData(0);
}

TEST_F(WriterTest, WriteReportsWithTheLastTimeOfEachWriter)
{
    auto a = Make("/backup", 602);
    auto b = Make("/backup", 603);
    // Times close to the last one told are skipped: 103 is only 3 seconds after 100 and gives no
    // event, while 106 and 112 are each 6 seconds on. A step back, from 112 to 90, is told as
    // well.
    for (unsigned long long t : {100, 103, 106, 112, 90})
        zorvan_fake::FireWrite(a->Port(), Frame(true), At(t));
    zorvan_fake::FireWrite(a->Port(), Frame(true, 100, true), At(500)); // audio
    zorvan_fake::FireWrite(b->Port(), Frame(true), At(101));
    EXPECT_EQ(events.Seen(), (std::vector<std::vector<unsigned long long>>{
                                 Ev(783, 602, 100), Ev(783, 602, 106), Ev(783, 602, 112), Ev(783, 602, 90),
                                 Ev(783, 603, 101)}));

    // Length 0 gives 780. Otherwise free space decides: 1048576 does not fit in 1000000 and gives
    // 782, but fits in 2000000 and gives 779. A length of -1 gives 782 even with plenty of space.
    struct {
        int length;
        unsigned long long free;
        unsigned long long code;
    } ends[] = {{0, 0, 780}, {1048576, 1000000, 782}, {1048576, 2000000, 779}, {-1, 1ull << 40, 782}};
    for (const auto& e : ends) {
        g_free = e.free;
        auto w = Make("/backup", 610);
        const size_t before = events.Seen().size();
        zorvan_fake::FireWrite(w->Port(), Frame(false, e.length), At(0));
        // Events pile up over the rounds and from the writers above, so the check is for exactly
        // one more, not for a total.
        ASSERT_EQ(events.Seen().size(), before + 1) << e.length;
        EXPECT_EQ(events.Seen().back(), Ev(e.code, 610)) << e.length << " " << e.free;
    }
}

TEST_F(WriterTest, RegistryHandsOutIdsAndTakesFailedWritersDown)
{
    CBackupStreamManage registry;
    EXPECT_EQ(registry.SaveStreamToFile(602, kStart, kStart + 20, 0x102, "/backup"), 2000u);
    EXPECT_EQ(registry.SaveStreamToFile(603, kStart, kStart + 20, 0x103, "/backup/"), 2001u);
    EXPECT_EQ(registry.GetStreamFileFullPath(2000), "/backup/20240501_083000_602");
    EXPECT_EQ(registry.GetStreamFileDir(2001), "/backup");
    EXPECT_EQ(registry.GetBackupState(2000), 523u);
    // An unknown id answers like a stopped recording, and the other queries give empty or zero
    // values instead of failing.
    EXPECT_EQ(registry.GetBackupState(4711), 522u);
    EXPECT_EQ(registry.GetStreamFileFullPath(4711), QString());
    EXPECT_EQ(registry.GetStreamFileDir(4711), QString());
    EXPECT_FALSE(registry.SetBackupState(4711, 523));
    EXPECT_EQ(registry.GetItemData(4711), 0u);

    // No writer for other device types; a port or file that cannot be made takes the writer down.
    const size_t destroyed = zorvan_fake::CallsOf("ZORVAN_DestroyPort").size();
    // Type 0x104 fails before any port exists, so the single DestroyPort counted below belongs to
    // stream 605, whose file could not be opened.
    EXPECT_EQ(registry.SaveStreamToFile(604, kStart, kStart + 20, 0x104, "/backup"), 0u);
    zorvan_fake::FailStartDataRecord(ENOSPC);
    EXPECT_EQ(registry.SaveStreamToFile(605, kStart, kStart + 20, 0x102, "/backup"), 0u);
    EXPECT_EQ(zorvan_fake::CallsOf("ZORVAN_DestroyPort").size(), destroyed + 1);
    zorvan_fake::FailStartDataRecord(0);
    zorvan_fake::FailCreatePort(true);
    EXPECT_EQ(registry.SaveStreamToFile(606, kStart, kStart + 20, 0x102, "/backup"), 0u);
    zorvan_fake::FailCreatePort(false);
    // The three failures used up no id: the next writer gets 2002.
    EXPECT_EQ(registry.SaveStreamToFile(607, kStart, kStart + 20, 0x102, "/backup"), 2002u);

    // Starts with a value to show that a failed stop clears the path and does not leave the old
    // one.
    QString path = "stale";
    EXPECT_FALSE(registry.StopSaveFile(4711, path));
    EXPECT_EQ(path, QString());
    EXPECT_TRUE(registry.StopSaveFile(2000, path));
    EXPECT_EQ(path, "/backup/20240501_083000_602");
    EXPECT_EQ(registry.GetBackupState(2000), 522u);

    CBackupOpHelper helper;
    EXPECT_FALSE(helper.StopDownload(4711));
    // Zero although the registry above still holds writers 2001 and 2002: the helper does not look
    // in this local registry.
    EXPECT_EQ(helper.GetDownloadingTaskCount(), 0);
    CBackupOpHelper::CBackupIterator none(&helper, 4711);
    EXPECT_FALSE(none.HasNext());
}

namespace {

// A writer whose quit joins a thread that reads the registry, as a retry thread's notice to the
// backup page does.
class RegistryReadingWriter : public CBEX_BackupStream
{
public:
    // Static because the creator is a lambda without captures and cannot hand the registry to the
    // writer it makes.
    static inline CBackupStreamManage* s_registry = nullptr;
    // Initial and Attach report success without touching the media library, so the registry
    // accepts and keeps this writer.
    int Initial(const QString&) override { return 1; }
    int Attach(unsigned int, unsigned long long, unsigned long long) override { return 1; }
    unsigned int Detach() override { return 0; }
    // If the registry held its lock during this call, the reader would wait for the lock and join
    // would wait for the reader, forever.
    void Quit() override
    {
        std::thread reader([] { s_registry->GetBackupState(2000); });
        reader.join();
    }
};

} // namespace

// The registry's end quits its writers with its lock free: a writer's quit may wait for a thread
// that asks the registry. In a child process, bounded, so that a deadlock fails instead of hanging.
TEST(BackupRegistry, ItsEndQuitsTheWritersOutsideItsLock)
{
    // This style starts the test program afresh for the child instead of continuing from a plain
    // fork, so threads of earlier tests cannot disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The inner block destroys the registry, so exit code 0 is reached only once its destructor
    // has returned. Code 3 means the writer was never registered. In a deadlock the alarm kills
    // the child after 20 seconds, which is no exit with 0. The creator is replaced in the child
    // only.
    EXPECT_EXIT(
        {
            alarm(20);
            {
                CBackupStreamManage registry;
                RegistryReadingWriter::s_registry = &registry;
                CStreamCtrlConcreteFactory::SetBackupStreamCreator(
                    []() -> CBEX_BackupStream* { return new RegistryReadingWriter; });
                if (registry.SaveStreamToFile(602, kStart, kStart + 20, 0x102, "/backup") != 2000)
                    _exit(3);
            }
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
