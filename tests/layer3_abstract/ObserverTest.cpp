#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/MyThread.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/SysHelper.h"

namespace {

// ---- unlocked pair

struct Recorder : CObserver<int> {
    Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void Update(int value, CObservable<int>* source) override
    {
        log->push_back(name + ":" + std::to_string(value));
        lastSource = source;
    }
    std::vector<std::string>* log;
    std::string name;
    CObservable<int>* lastSource = nullptr;
};

struct SelfDeleting : CObserver<int> {
    explicit SelfDeleting(std::vector<std::string>* log) : log(log) {}
    void Update(int, CObservable<int>* source) override
    {
        log->push_back("self");
        source->DeleteObserver(this);
        delete this;
    }
    std::vector<std::string>* log;
};

TEST(CoreObservable, AddTwiceKeepsOneEntryAtTheEnd)
{
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b");
    CObservable<int> subject;
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    subject.AddObserver(&a);
    subject.AddObserver(nullptr);
    subject.NotifyObserver(1);
    EXPECT_EQ((std::vector<std::string>{"b:1", "a:1"}), log);
    EXPECT_EQ(&subject, a.lastSource);
}

TEST(CoreObservable, DeleteUnknownChangesNothingDeleteKnownRemovesIt)
{
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b"), stranger(&log, "x");
    CObservable<int> subject;
    subject.AddObserver(&a);
    subject.AddObserver(&b);
    subject.DeleteObserver(&stranger);
    subject.NotifyObserver(1);
    subject.DeleteObserver(&a);
    subject.NotifyObserver(2);
    EXPECT_EQ((std::vector<std::string>{"a:1", "b:1", "b:2"}), log);
}

TEST(CoreObservable, ObserverDeletingItselfDoesNotStopTheOthers)
{
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b");
    CObservable<int> subject;
    subject.AddObserver(&a);
    subject.AddObserver(new SelfDeleting(&log));
    subject.AddObserver(&b);
    subject.NotifyObserver(7);
    subject.NotifyObserver(8);
    EXPECT_EQ((std::vector<std::string>{"a:7", "self", "b:7", "a:8", "b:8"}), log);
}

// ---- locked pair

struct SyncRecorder : CSyncObserver<int> {
    void Update(int value, CSyncObservable<int>* source) override
    {
        values.push_back(value);
        sources.push_back(source);
    }
    size_t ObservableCount()
    {
        m_lock.Lock();
        const size_t n = m_observables.size();
        m_lock.Unlock();
        return n;
    }
    std::vector<int> values;
    std::vector<CSyncObservable<int>*> sources;
};

struct Subject : CSyncObservable<int> {
    size_t ObserverCount()
    {
        m_lock.Lock();
        const size_t n = m_observers.size();
        m_lock.Unlock();
        return n;
    }
};

TEST(CoreSyncObservable, AddTwiceAddsOnceAndOneDeleteRemovesIt)
{
    SyncRecorder r;
    Subject s;
    s.AddObserver(&r);
    s.AddObserver(&r);
    EXPECT_EQ(1u, r.ObservableCount());
    EXPECT_EQ(1u, s.ObserverCount());
    s.NotifyObserver(5);
    EXPECT_EQ((std::vector<int>{5}), r.values);
    s.DeleteObserver(&r);
    s.NotifyObserver(6);
    EXPECT_EQ((std::vector<int>{5}), r.values) << "not called after its delete returned";
    EXPECT_EQ(0u, r.ObservableCount());
    EXPECT_EQ(0u, s.ObserverCount());
}

TEST(CoreSyncObservable, DeleteOfObserverNeverAddedChangesNothing)
{
    SyncRecorder r, stranger;
    Subject s;
    s.AddObserver(&r);
    s.DeleteObserver(&stranger);
    s.NotifyObserver(1);
    EXPECT_EQ((std::vector<int>{1}), r.values);
    EXPECT_EQ(1u, s.ObserverCount());
}

TEST(CoreSyncObservable, DestroyedObserverLeavesBothObservables)
{
    Subject s1, s2;
    SyncRecorder keep;
    auto* gone = new SyncRecorder;
    s1.AddObserver(gone);
    s2.AddObserver(gone);
    s1.AddObserver(&keep);
    delete gone;
    EXPECT_EQ(1u, s1.ObserverCount());
    EXPECT_EQ(0u, s2.ObserverCount());
    s1.NotifyObserver(1);
    s2.NotifyObserver(2);
    EXPECT_EQ((std::vector<int>{1}), keep.values);
}

TEST(CoreSyncObservable, DestroyedObservableEmptiesTheObserversLists)
{
    SyncRecorder r1, r2;
    Subject stays;
    stays.AddObserver(&r1);
    {
        Subject gone;
        gone.AddObserver(&r1);
        gone.AddObserver(&r2);
        gone.AddObserver(&r2);
        EXPECT_EQ(2u, r1.ObservableCount());
        EXPECT_EQ(1u, r2.ObservableCount()) << "added twice, listed once";
    }
    EXPECT_EQ(1u, r1.ObservableCount());
    EXPECT_EQ(0u, r2.ObservableCount());
    stays.NotifyObserver(3);
    EXPECT_EQ((std::vector<int>{3}), r1.values);
}

struct SyncSelfDeleting : CSyncObserver<int> {
    explicit SyncSelfDeleting(std::vector<int>* log) : log(log) {}
    void Update(int value, CSyncObservable<int>*) override
    {
        log->push_back(-value);
        delete this; // leaves the observable through the base destructor
    }
    std::vector<int>* log;
};

struct SyncLogging : CSyncObserver<int> {
    explicit SyncLogging(std::vector<int>* log) : log(log) {}
    void Update(int value, CSyncObservable<int>*) override { log->push_back(value); }
    std::vector<int>* log;
};

TEST(CoreSyncObservable, ObserverDeletingItselfDoesNotStopTheOthers)
{
    std::vector<int> log;
    SyncLogging a(&log), b(&log);
    Subject s;
    s.AddObserver(&a);
    s.AddObserver(new SyncSelfDeleting(&log));
    s.AddObserver(&b);
    s.NotifyObserver(1);
    s.NotifyObserver(2);
    EXPECT_EQ((std::vector<int>{1, -1, 1, 2, 2}), log);
    EXPECT_EQ(2u, s.ObserverCount());
}

// An observer destroyed on another thread while a notify runs: it is not called afterwards, and its
// destructor waits only for a call to itself that is in progress.
struct BlockingObserver : CSyncObserver<int> {
    CMyEvent entered{false, true};
    CMyEvent release{false, true};
    void Update(int, CSyncObservable<int>*) override
    {
        entered.SetEvent();
        release.WaitEvent(INFINITE);
    }
};

struct CountingObserver : CSyncObserver<int> {
    explicit CountingObserver(int* calls = nullptr) : calls(calls) {}
    // Leaves before its own members go, as an observer destroyed during a notify must.
    ~CountingObserver() override { LeaveAllObservables(); }
    void Update(int, CSyncObservable<int>*) override
    {
        if (calls)
            ++*calls;
    }
    int* calls;
};

// Blocks in its call; its destructor records whether the call had ended when it left.
struct BlockedVictim : CSyncObserver<int> {
    BlockedVictim(CMyEvent* entered, CMyEvent* release, bool* endedBeforeLeaving)
        : entered(entered), release(release), endedBeforeLeaving(endedBeforeLeaving)
    {
    }
    ~BlockedVictim() override
    {
        LeaveAllObservables();
        *endedBeforeLeaving = ended.load();
    }
    void Update(int, CSyncObservable<int>*) override
    {
        entered->SetEvent();
        release->WaitEvent(INFINITE);
        ended = true;
    }
    CMyEvent* entered;
    CMyEvent* release;
    std::atomic<bool> ended{false};
    bool* endedBeforeLeaving;
};

struct NotifyArg {
    Subject* s;
};
void* NotifyOne(void* p)
{
    static_cast<NotifyArg*>(p)->s->NotifyObserver(1);
    return nullptr;
}
struct DeleteArg {
    CSyncObserver<int>* victim;
    CMyEvent done{false, true};
};
void* DeleteVictim(void* p)
{
    DeleteArg* a = static_cast<DeleteArg*>(p);
    delete a->victim;
    a->done.SetEvent();
    return nullptr;
}

TEST(CoreSyncObservable, ObserverDestroyedOnAnotherThreadDuringNotify)
{
    Subject s;
    BlockingObserver blocker;
    int victimCalls = 0;
    auto* victim = new CountingObserver(&victimCalls);
    s.AddObserver(&blocker);
    s.AddObserver(victim);

    NotifyArg notifyArg{&s};
    pthread_t notifier = CMyThread::CreateThd(&NotifyOne, &notifyArg, __FILE__, __LINE__, "notifier");
    ASSERT_EQ(0u, blocker.entered.WaitEvent(INFINITE));

    DeleteArg deleteArg{victim};
    pthread_t deleter = CMyThread::CreateThd(&DeleteVictim, &deleteArg, __FILE__, __LINE__, "deleter");
    // No call to the victim is in progress: its destructor does not wait for the notify.
    EXPECT_EQ(0u, deleteArg.done.WaitEvent(10000));
    blocker.release.SetEvent();
    CMyThread::DestroyThd(notifier, __FILE__, __LINE__, "notifier");
    CMyThread::DestroyThd(deleter, __FILE__, __LINE__, "deleter");
    EXPECT_EQ(0, victimCalls) << "removed before its turn in the round";
    EXPECT_EQ(1u, s.ObserverCount());
    s.NotifyObserver(2); // reaches only the blocker, which no longer blocks
}

TEST(CoreSyncObservable, ObserverDestroyedDuringItsOwnCallOnAnotherThreadWaitsForIt)
{
    Subject s;
    bool endedBeforeLeaving = false;
    CMyEvent entered(false, true), release(false, true);
    auto* victim = new BlockedVictim(&entered, &release, &endedBeforeLeaving);
    s.AddObserver(victim);
    NotifyArg notifyArg{&s};
    pthread_t notifier = CMyThread::CreateThd(&NotifyOne, &notifyArg, __FILE__, __LINE__, "notifier");
    ASSERT_EQ(0u, entered.WaitEvent(INFINITE));
    DeleteArg deleteArg{victim};
    pthread_t deleter = CMyThread::CreateThd(&DeleteVictim, &deleteArg, __FILE__, __LINE__, "deleter");
    // Give the deleter time to reach its wait; the check below holds however long it took.
    CSysHelper::Sleep(20);
    release.SetEvent();
    CMyThread::DestroyThd(deleter, __FILE__, __LINE__, "deleter");
    CMyThread::DestroyThd(notifier, __FILE__, __LINE__, "notifier");
    EXPECT_TRUE(endedBeforeLeaving) << "the destructor left while its call was still running";
    EXPECT_EQ(0u, s.ObserverCount());
}

// Both sides destroyed at the same moment on two threads, many times over.
TEST(CoreSyncObservable, BothSidesDestroyedConcurrently)
{
    for (int round = 0; round < 200; ++round) {
        auto* s = new Subject;
        auto* o = new CountingObserver;
        s->AddObserver(o);
        s->AddObserver(o);
        struct Arg {
            CMyEvent go{false, true};
            Subject* s;
        } arg;
        arg.s = s;
        pthread_t t = CMyThread::CreateThd(
            [](void* p) -> void* {
                Arg* a = static_cast<Arg*>(p);
                a->go.WaitEvent(INFINITE);
                delete a->s;
                return nullptr;
            },
            &arg, __FILE__, __LINE__, "subject");
        arg.go.SetEvent();
        delete o;
        CMyThread::DestroyThd(t, __FILE__, __LINE__, "subject");
    }
}

// ---- singleton

struct Managed {
    Managed() { ++constructed; }
    virtual ~Managed() { ++destroyed; }
    static int constructed, destroyed;
};
int Managed::constructed = 0;
int Managed::destroyed = 0;

TEST(CoreSingleton, CountsAndCreatesAFreshObjectAfterRelease)
{
    Managed::constructed = Managed::destroyed = 0;
    EXPECT_EQ(nullptr, CSingleton<Managed>::m_instance);
    EXPECT_EQ(0, CSingleton<Managed>::m_Count);
    Managed* first = CSingleton<Managed>::Instance();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, CSingleton<Managed>::Instance());
    EXPECT_EQ(1, CSingleton<Managed>::m_Count);
    EXPECT_EQ(1, Managed::constructed);

    CSingleton<Managed>::Release();
    EXPECT_EQ(nullptr, CSingleton<Managed>::m_instance);
    EXPECT_EQ(0, CSingleton<Managed>::m_Count);
    EXPECT_EQ(1, Managed::destroyed);
    CSingleton<Managed>::Release(); // nothing left to release
    EXPECT_EQ(0, CSingleton<Managed>::m_Count);
    EXPECT_EQ(1, Managed::destroyed);

    CSingleton<Managed>::Instance();
    EXPECT_EQ(2, Managed::constructed);
    EXPECT_EQ(1, CSingleton<Managed>::m_Count);
    CSingleton<Managed>::Release();
}

// A class may derive from the singleton over itself.
struct SelfSingleton : CSingleton<SelfSingleton> {
    ~SelfSingleton() override { ++destroyed; }
    static int destroyed;
};
int SelfSingleton::destroyed = 0;

TEST(CoreSingleton, DerivedOverItself)
{
    SelfSingleton::destroyed = 0;
    SelfSingleton* p = SelfSingleton::Instance();
    EXPECT_EQ(p, SelfSingleton::Instance());
    SelfSingleton::Release();
    EXPECT_EQ(1, SelfSingleton::destroyed);
    EXPECT_EQ(0, SelfSingleton::m_Count);
}

} // namespace
