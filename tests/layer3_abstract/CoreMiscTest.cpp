/*
 * Tests the small building blocks of the core: node type checks, the delay timer, the
 * operation-log hooks, the atomic counter and thread naming. Most tests walk a table or a fixed
 * series of calls and compare return values with out-parameters. The timer is driven purely by the
 * elapsed values or file times passed in, so its tests do not sleep. The log sink is shared by the
 * process, so the test that installs one removes it again. Threads are joined before the data they
 * used is read or destroyed.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/DelayTimer.h"
#include "layer3_abstract/HelperBase.h"
#include "layer3_abstract/Interlocked.h"
#include "layer3_abstract/MyThread.h"
#include "layer3_abstract/TypeCheck.h"

namespace {

// ---- node types

enum Kind { CLIENT, RSU, MDU, MSU, EMU, ADU, TVW, GPS, CHANNEL, AREA, PU, ALARMIN, ALARMOUT,
            VEYRAONE, MEDIA, PCTOLVANE, INVALID, KIND_COUNT };

// Runs each kind test in its static and its member form and expects both lists to agree. The
// entries follow the order of Kind, so a Kind value is the index into the result; a new kind must
// be added at the same place in the enum and in both lists.
std::vector<bool> Classify(unsigned long t)
{
    const CTypeCheck c(t);
    std::vector<bool> statics = {
        CTypeCheck::IsClient(t),     CTypeCheck::IsRSU_s(t),         CTypeCheck::IsMDU_s(t),
        CTypeCheck::IsMSU_s(t),      CTypeCheck::IsEMU_s(t),         CTypeCheck::IsADU_s(t),
        CTypeCheck::IsTVW_s(t),      CTypeCheck::IsGPSServer_s(t),   CTypeCheck::IsChannel_s(t),
        CTypeCheck::IsArea_s(t),     CTypeCheck::IsPU_s(t),          CTypeCheck::IsAlarmIn_s(t),
        CTypeCheck::IsAlarmOut_s(t), CTypeCheck::IsVEYRAONE_s(t),    CTypeCheck::IsMediaServer_s(t),
        CTypeCheck::IsPCTolvane_s(t), CTypeCheck::IsInvalidNodeType_s(t)};
    // The last entry has no member form here; it passes GetType() to the static test, which also
    // checks that the object gives back the number it was built from.
    const std::vector<bool> members = {
        c.IsClient(), c.IsRSU(),      c.IsMDU(),      c.IsMSU(),         c.IsEMU(),
        c.IsADU(),    c.IsTVW(),      c.IsGPSServer(), c.IsChannel(),    c.IsArea(),
        c.IsPU(),     c.IsAlarmIn(),  c.IsAlarmOut(), c.IsVEYRAONE(),    c.IsMediaServer(),
        c.IsPCTolvane(), CTypeCheck::IsInvalidNodeType_s(c.GetType())};
    EXPECT_EQ(statics, members) << "member and static tests differ for " << t;
    return statics;
}

TEST(CoreTypeCheck, EachTypeBelongsToExactlyItsKind)
{
    // The table holds both ends of the ranges and their outer neighbours: 0x101 and 0x1FE are PU,
    // while 0x100 and 0x1FF belong to no kind.
    struct Case {
        unsigned long type;
        int kind; // -1: none
    } const cases[] = {
        {0, INVALID},        {1, CLIENT},        {6, CLIENT},         {7, RSU},
        {8, MDU},            {9, MSU},           {0xA, EMU},          {0xB, ADU},
        {0xC, TVW},          {0xD, GPS},         {0xE, -1},           {0x80, -1},
        {0x81, CHANNEL},     {0x82, AREA},       {0x100, -1},         {0x101, PU},
        {0x102, PU},         {0x1FE, PU},        {0x1FF, -1},         {0x300, -1},
        {0x301, ALARMIN},    {0x3FE, ALARMIN},   {0x3FF, -1},         {0x400, -1},
        {0x401, ALARMOUT},   {0x4FE, ALARMOUT},  {0x4FF, -1},         {0x1201, VEYRAONE},
        {0x1301, MEDIA},     {0x1401, PCTOLVANE}, {0x1200, -1},       {0xFFFFFFFFUL, -1},
    };
    for (const Case& c : cases) {
        const std::vector<bool> got = Classify(c.type);
        // Comparing every index checks exclusion as well as membership. For type 7 just index RSU
        // may be true; for a kind of -1 no index matches, so all entries must be false.
        for (int k = 0; k < KIND_COUNT; ++k)
            EXPECT_EQ(k == c.kind, got[k]) << "type 0x" << std::hex << c.type << " kind " << k;
    }
}

TEST(CoreTypeCheck, ClientKinds)
{
    // Runs from one below to one above the client range 1 to 6. Type 6 is a client although none
    // of the five specific tests expects it.
    for (unsigned long t = 0; t <= 7; ++t) {
        const CTypeCheck c(t);
        EXPECT_EQ(t == 1, c.IsCCU() && CTypeCheck::IsCCU_s(t)) << t;
        EXPECT_EQ(t == 2, c.IsMCU() && CTypeCheck::IsMCU_s(t)) << t;
        EXPECT_EQ(t == 3, c.IsIEClient() && CTypeCheck::IsIEClient_s(t)) << t;
        EXPECT_EQ(t == 4, c.IsMobile() && CTypeCheck::IsMobile_s(t)) << t;
        EXPECT_EQ(t == 5, c.IsTVWClient() && CTypeCheck::IsTVWallClient_s(t)) << t;
        EXPECT_EQ(t >= 1 && t <= 6, CTypeCheck::IsClient(t)) << t;
    }
}

TEST(CoreTypeCheck, HolderIsWrittenWhateverTheResult)
{
    // The optional holder receives the tested number even when the answer is false, so a caller
    // must go by the return value and not by whether the holder was filled.
    CTypeCheck::CPUTypeCheck pu;
    EXPECT_EQ(0u, pu.GetType());
    EXPECT_FALSE(CTypeCheck::IsPU_s(0x81, &pu));
    EXPECT_EQ(0x81u, pu.GetType());
    EXPECT_TRUE(CTypeCheck(0x103).IsPU(&pu));
    EXPECT_EQ(0x103u, pu.GetType());

    CTypeCheck::CAlarmInTypeCheck in;
    CTypeCheck::CAlarmOutTypeCheck out;
    EXPECT_TRUE(CTypeCheck::IsAlarmIn_s(0x3FE, &in));
    // The same number is accepted as alarm input and refused as alarm output, yet both holders end
    // up with 0x3FE.
    EXPECT_FALSE(CTypeCheck::IsAlarmOut_s(0x3FE, &out));
    EXPECT_EQ(0x3FEu, in.GetType());
    EXPECT_EQ(0x3FEu, out.GetType());
}

TEST(CoreTypeCheck, DeviceKindValuesAreFrontEndDevices)
{
    using P = CTypeCheck::CPUTypeCheck;
    // The order matters: the loop expects consecutive values, from 0x102 for the first entry to
    // 0x107 for the sixth.
    const unsigned long kinds[] = {P::GetZRDVRTypeValue(),       P::GetZRIPCTypeValue(),
                                   P::GetZRMobileDVRTypeValue(), P::GetHiKVisionDVRTypeValue(),
                                   P::GetDaHuaDVRTypeValue(),    P::GetHB7000DVRTypeValue()};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(0x102u + i, kinds[i]);
        EXPECT_TRUE(CTypeCheck::IsPU_s(kinds[i]));
    }
}

// ---- delay timer

TEST(CoreDelayTimer, CountDownSteps)
{
    // One call of Delaykeeper: the time passed since the previous call, then the state and
    // remaining delay it must report. State 1 is running, 2 is expired and 0, used further down,
    // is stopped.
    struct Step {
        uint64_t elapsed;
        unsigned int state;
        uint64_t remaining;
    };
    // The steps of a case run on one timer and build on each other: 100 less 40 leaves 60, and
    // less 60 leaves 0 and expires. An overshoot of 11 on 10 ends at 0 instead of wrapping the
    // unsigned value. ENDLESS is not reduced, even by an elapsed time of the same size.
    struct Case {
        const char* name;
        uint64_t delay;
        std::vector<Step> steps;
    } const cases[] = {
        {"uses_up_then_stays_expired", 100, {{40, 1, 60}, {60, 2, 0}, {10, 2, 0}}},
        {"overshoot", 10, {{11, 2, 0}}},
        {"zero_elapsed", 5, {{0, 1, 5}, {5, 2, 0}}},
        {"zero_delay", 0, {{0, 2, 0}}},
        {"endless", CDelayTimer::ENDLESS,
         {{1, 1, CDelayTimer::ENDLESS}, {CDelayTimer::ENDLESS, 1, CDelayTimer::ENDLESS}}},
    };
    for (const Case& c : cases) {
        CDelayTimer t;
        EXPECT_TRUE(t.StartDelay(c.delay));
        EXPECT_EQ(1u, t.GetCurStatus());
        for (const Step& s : c.steps) {
            // No case expects 12345, so a call that left the output unwritten would show up.
            uint64_t out = 12345;
            EXPECT_EQ(s.state, t.Delaykeeper(s.elapsed, out)) << c.name;
            EXPECT_EQ(s.remaining, out) << c.name;
            EXPECT_EQ(s.state, t.GetCurStatus()) << c.name;
        }
    }
}

TEST(CoreDelayTimer, StoppedTimerKeepsRemainingAndRestarts)
{
    CDelayTimer t;
    uint64_t out = 7;
    EXPECT_EQ(0u, t.GetCurStatus());
    // On a timer that was not started, Delaykeeper still writes its output: 7 becomes 0.
    EXPECT_EQ(0u, t.Delaykeeper(5, out));
    EXPECT_EQ(0u, out);
    t.StartDelay(100);
    t.Delaykeeper(30, out);
    // 70 of the 100 are left at this point. StopDelay discards them, so the next call reports 0,
    // and the restart with 8 expires after exactly 8.
    t.StopDelay();
    EXPECT_EQ(0u, t.Delaykeeper(5, out));
    EXPECT_EQ(0u, out);
    t.StartDelay(8);
    EXPECT_EQ(2u, t.Delaykeeper(8, out));
    // StopTiming keeps the remaining delay; a stopped timer reports it unchanged.
    t.StartDelay(50);
    EXPECT_EQ(1u, t.StopTiming());
    EXPECT_EQ(0u, t.Delaykeeper(1, out));
    EXPECT_EQ(50u, out);
}

// Splits a 64-bit count into the two halves of a FILETIME; the cast keeps the low 32 bits.
// 0x01DA000012345678 becomes low 0x12345678 and high 0x01DA0000.
FILETIME Ft(uint64_t v)
{
    FILETIME f;
    f.dwLowDateTime = static_cast<uint32_t>(v);
    f.dwHighDateTime = static_cast<uint32_t>(v >> 32);
    return f;
}

TEST(CoreDelayTimer, StopwatchFromFileTimes)
{
    const uint64_t T = 0x01DA000012345678ULL; // a file time above 32 bits
    CDelayTimer t;
    uint64_t elapsed = 99;
    EXPECT_EQ(0u, t.Timekeeper(Ft(T), elapsed));
    EXPECT_EQ(99u, elapsed) << "untouched while stopped";

    // With false the stopwatch takes absolute file times and measures from the first one it is
    // given. With true, as in the next test, it adds up the differences passed to it.
    EXPECT_TRUE(t.StartTiming(false));
    EXPECT_EQ(1u, t.Timekeeper(Ft(T), elapsed));
    EXPECT_EQ(0u, elapsed);
    // File times count units of 100 ns and the result is in microseconds: 5000000 units are half a
    // second, or 500000.
    EXPECT_EQ(1u, t.Timekeeper(Ft(T + 5000000), elapsed));
    EXPECT_EQ(500000u, elapsed);

    std::vector<std::string> logged;
    CDebugLog::SetSink([&](CDebugLog::Kind k, const char* text, const char*, int) {
        EXPECT_EQ(CDebugLog::Normal, k);
        logged.push_back(text);
    });
    // A file time before the start gives 0 rather than a huge unsigned difference, logs one normal
    // message and leaves the stopwatch running.
    EXPECT_EQ(1u, t.Timekeeper(Ft(T - 10), elapsed));
    // The sink refers to the local vector, so it has to be removed before the test returns.
    CDebugLog::SetSink(nullptr);
    EXPECT_EQ(0u, elapsed);
    EXPECT_EQ(1u, logged.size());
    EXPECT_EQ(1u, t.GetCurStatus());

    // A new start measures from the next file time given.
    EXPECT_EQ(1u, t.StopTiming());
    // StopTiming returns the state from before the call: 1 for the running stopwatch, then 0
    // because it is already stopped.
    EXPECT_EQ(0u, t.StopTiming());
    t.StartTiming(false);
    EXPECT_EQ(1u, t.Timekeeper(Ft(T + 100), elapsed));
    EXPECT_EQ(0u, elapsed);
}

TEST(CoreDelayTimer, StopwatchOfDeltas)
{
    CDelayTimer t;
    uint64_t total = 5;
    EXPECT_EQ(0u, t.Timekeeper(uint64_t(3), total));
    EXPECT_EQ(5u, total);
    t.StartTiming(true);
    t.Timekeeper(uint64_t(3), total);
    EXPECT_EQ(1u, t.Timekeeper(uint64_t(4), total));
    // 3 + 4 replaces the old 5: the output is overwritten with the timer's own sum, not added to.
    EXPECT_EQ(7u, total);
    t.StartTiming(true);
    t.Timekeeper(uint64_t(1), total);
    EXPECT_EQ(1u, total) << "a new start clears the sum";
}

// ---- operation-log hooks

struct PartialLog : CHelperBase {
    // Overrides one hook with a single id and one with a list, and records the calls as text.
    // to_string promotes the signed char to int, so 1 is recorded as the digit "1".
    void AddLogLiveChannelStart(unsigned int id, signed char ok) override
    {
        calls.push_back("start:" + std::to_string(id) + ":" + std::to_string(ok));
    }
    void AddLogLiveDwellGroupClose(const std::list<unsigned int>& ids, signed char) override
    {
        calls.push_back("groupclose:" + std::to_string(ids.size()));
    }
    std::vector<std::string> calls;
};

// Calls through the base reference, so virtual dispatch picks an override where there is one and
// the base's body otherwise.
void CallEveryHook(CHelperBase& h)
{
    const std::list<unsigned int> ids = {1, 2, 3};
    h.AddLogPlaybackMSU(1, 1);
    h.AddLogPLaybackMSUStop(1, 1);
    h.AddLogLiveChannelStart(2, 1);
    h.AddLogLiveChannelClose(2, 0);
    h.AddLogLiveDwellGroupStart(ids, 1);
    h.AddLogLiveDwellGroupClose(ids, 1);
    h.AddLogLiveDwellChannelStart(ids, 1);
    h.AddLogLiveDwellChannelClose(ids, 1);
    h.AddLogPTZCruiseStart(3, 1);
    h.AddLogPTZCruiseStop(3, 1);
    h.AddLogPTZPreset(3, 1);
    h.AddLogPTZCtrlDirect(3, 1);
    h.AddLogDeviceReboot(4, 1);
    h.AddLogDeviceCfgRestore(4, 1);
    h.AddLogDeviceCfgSave(4, 1);
    h.AddLogDeviceCfgImport(4, 1);
    h.AddLogDeviceCfgExport(4, 1);
    h.AddLogSearchDevLog(4, 1);
}

TEST(CoreHelperBase, PartialOverrideLeavesTheOtherHooksEmpty)
{
    // Creating the base class directly compiles only while none of its hooks is pure virtual.
    CHelperBase plain;
    CallEveryHook(plain);
    PartialLog partial;
    CallEveryHook(partial);
    EXPECT_EQ((std::vector<std::string>{"start:2:1", "groupclose:3"}), partial.calls);
}

// ---- Interlocked

TEST(CoreInterlocked, OperationsReturnWhatTheyPromise)
{
    // Increment and Decrement return the new value, whereas ExchangeAdd and SetValue return the
    // old one: adding 10 to -1 returns -1 and leaves 9.
    Interlocked n;
    EXPECT_EQ(0, static_cast<int>(n));
    EXPECT_EQ(1, n.Increment());
    EXPECT_EQ(0, n.Decrement());
    EXPECT_EQ(-1, n.Decrement());
    EXPECT_EQ(-1, n.ExchangeAdd(10));
    EXPECT_EQ(9, static_cast<int>(n));
    EXPECT_EQ(9, n.SetValue(0x7FFFFFFF));
    EXPECT_EQ(static_cast<int>(0x80000000u), n.Increment()) << "wraps as a 32-bit counter";
}

TEST(CoreInterlocked, ConcurrentIncrementsAndDecrements)
{
    Interlocked n;
    struct Arg {
        Interlocked* n;
        bool up;
    } up{&n, true}, down{&n, false};
    // The lambda captures nothing, so it converts to the plain function pointer a thread body
    // needs; its data comes through the argument.
    auto body = [](void* p) -> void* {
        Arg* a = static_cast<Arg*>(p);
        for (int i = 0; i < 100000; ++i)
            a->up ? a->n->Increment() : a->n->Decrement();
        return nullptr;
    };
    pthread_t threads[4] = {
        CMyThread::CreateThd(body, &up, __FILE__, __LINE__, "up"),
        CMyThread::CreateThd(body, &up, __FILE__, __LINE__, "up"),
        CMyThread::CreateThd(body, &down, __FILE__, __LINE__, "down"),
        CMyThread::CreateThd(body, &up, __FILE__, __LINE__, "up"),
    };
    for (pthread_t& t : threads)
        CMyThread::DestroyThd(t, __FILE__, __LINE__, "counter");
    // Three threads count up and one counts down, 100000 times each: 300000 - 100000 = 200000. A
    // single lost update would change the sum.
    EXPECT_EQ(200000, static_cast<int>(n));
}


// ---- thread names

std::string NameOfCurrentThread()
{
    // pthread_getname_np needs room for 16 bytes, the longest Linux thread name with its
    // terminator.
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST(CoreMyThread, ThreadsCarryTheirNameCutToFifteenBytesAtACharacter)
{
    struct Case {
        const char* given;
        std::string shown;
    } cases[] = {
        {"DevSearch", "DevSearch"},
        {"MulticastReceiveSocket", "MulticastReceiv"},
        // Five characters of three bytes fit; the sixth would be cut inside.
        {"\xE7\x99\xBB\xE9\x99\x86\xE7\xAE\xA1\xE7\x90\x86\xE7\xBA\xBF\xE7\xA8\x8B",
         "\xE7\x99\xBB\xE9\x99\x86\xE7\xAE\xA1\xE7\x90\x86\xE7\xBA\xBF"},
        // "ab" and five characters of three bytes: the fifth would keep only its first byte.
        {"ab\xE9\x9F\xB3\xE9\xA2\x91\xE8\xBE\x93\xE5\x85\xA5\xE9\x80\x9A",
         "ab\xE9\x9F\xB3\xE9\xA2\x91\xE8\xBE\x93\xE5\x85\xA5"},
    };
    for (const Case& c : cases) {
        // 15 bytes of name plus the terminator. Five three-byte characters fill it exactly; after
        // "ab" just four fit (14 bytes), since a fifth would need 17.
        char shown[16];
        CMyThread::SystemThreadName(c.given, shown);
        EXPECT_EQ(std::string(shown), c.shown) << c.given;
        std::string self;
        // A thread of its own takes the name, so the thread running the tests keeps its own. The
        // join makes self ready to read.
        std::thread([&] {
            CMyThread::SetCurrentThreadName(c.given);
            self = NameOfCurrentThread();
        }).join();
        EXPECT_EQ(self, c.shown) << c.given;
    }
}

// Thread body that sleeps until released, which keeps the thread alive while its name is read from
// outside.
struct NamedUntilJoined {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    static void* Body(void* arg)
    {
        auto* s = static_cast<NamedUntilJoined*>(arg);
        std::unique_lock<std::mutex> l(s->m);
        // The predicate covers a release that came before the wait began, as well as spurious
        // wake-ups.
        s->cv.wait(l, [&] { return s->release; });
        return nullptr;
    }
};

TEST(CoreMyThread, CreatedThreadIsListedUnderItsName)
{
    NamedUntilJoined s;
    pthread_t t = CMyThread::CreateThd(NamedUntilJoined::Body, &s, __FILE__, __LINE__, "AlarmTimer");
    ASSERT_NE(t, pthread_t(0));
    char name[32] = {};
    // The name is read straight after creation, so it has to be in place by the time CreateThd
    // returns.
    ASSERT_EQ(pthread_getname_np(t, name, sizeof name), 0);
    EXPECT_STREQ(name, "AlarmTimer");
    {
        // Setting the flag under the mutex keeps it from falling between the waiter's check and
        // its sleep, where the notification would be lost.
        std::lock_guard<std::mutex> l(s.m);
        s.release = true;
    }
    s.cv.notify_all();
    // The thread uses the mutex and condition variable in s, so it must be joined before s goes
    // out of scope.
    CMyThread::DestroyThd(t, __FILE__, __LINE__, "AlarmTimer");
}

}  // namespace
