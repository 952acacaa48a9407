// The linkage notifier: order, pacing of one notice per pass, observers coming and going, the
// queue's bound and the thread.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/corvane/Alarm/AlarmTestSupport.h"

using namespace alarm_test;

namespace {

// A clock value later than every one an earlier test used.
uint64_t FreshTime()
{
    static uint64_t base = 0;
    // The clock counts milliseconds, so each call moves on by 100000 s. A test adds far less than
    // that to its start, 81 s at most here, so the times of a later test lie after it.
    base += 100000000;
    return base;
}

CAppNetTriggerCtrl* Ctrl()
{
    return CAppNetTriggerCtrl::Instance();
}

// The target serves as the value too, and the source is 9 throughout, so a preview open and close
// of one target count as one rule's and cancel while the open waits. Different targets do not
// affect one another.
void Publish(unsigned int action, unsigned int target, int on)
{
    Ctrl()->SetAlarmTrigger({target, 9, 1, {0, 0}, int8_t(on)}, action, target, 0, int8_t(on));
}

class NotifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Ctrl()->RemoveAll();
        // Drops an earlier test left untold are told now, long after its last line.
        const uint64_t later = FreshTime();
        Ctrl()->SetClock([later] { return later; });
        // The notifier is shared by the tests, and a warning about drops may still be owed from an
        // earlier one. This pass over an empty queue has it written before the test starts to
        // capture warnings.
        Ctrl()->TriggerProc();
        Ctrl()->SetClock({});
    }
    void TearDown() override
    {
        // The thread stops first, so that nothing reads the clock while it is being taken away; a
        // clock set by a test may refer to a local of its finished body.
        Ctrl()->Stop();
        Ctrl()->RemoveAll();
        Ctrl()->SetClock({});
    }
};

// Records who heard which target, in one sequence for all observers.
struct Log {
    std::mutex mutex;
    std::vector<std::pair<int, unsigned int>> heard;
};

// Writes to a log shared with other listeners, so the order across observers can be compared. log
// must be set before the listener is added, as Update uses it unchecked.
struct Listener : CAlarmTriggerObserver {
    Log* log = nullptr;
    int id = 0;
    void Update(_net_alarm_state_info, unsigned int, unsigned int target, unsigned int, signed char) override
    {
        std::lock_guard<std::mutex> guard(log->mutex);
        log->heard.push_back({id, target});
    }
};

} // namespace

TEST_F(NotifierTest, OnePassDeliversTheOldestNoticeToEveryObserverInPointerOrderOnce)
{
    Log log;
    // Elements of one array have rising addresses, so pointer order is index order here. Adding
    // them the other way round shows that the order of adding does not matter.
    Listener listeners[2];
    for (int i = 0; i < 2; ++i) {
        listeners[i].log = &log;
        listeners[i].id = i;
    }
    Ctrl()->AddObserver(&listeners[1]);
    Ctrl()->AddObserver(&listeners[0]);
    Ctrl()->AddObserver(&listeners[0]); // twice: still heard once
    Publish(2, 11, 1);
    Publish(1, 12, 1);
    Publish(5, 11, 0); // an e-mail close: the preview close would take the waiting open away

    // This pass ends with the preview open of 11. The record open of 12 and the e-mail close of 11
    // stay queued for the next.
    EXPECT_TRUE(Ctrl()->TriggerProc());
    EXPECT_EQ(log.heard, (std::vector<std::pair<int, unsigned int>>{{0, 11}, {1, 11}}));
    EXPECT_EQ(Ctrl()->GetQueueLength(), 2u);
    EXPECT_TRUE(Ctrl()->TriggerProc()); // no preview open left: both in one pass
    EXPECT_FALSE(Ctrl()->TriggerProc());
    EXPECT_EQ(log.heard, (std::vector<std::pair<int, unsigned int>>{
                             {0, 11}, {1, 11}, {0, 12}, {1, 12}, {0, 11}, {1, 11}}));
    Ctrl()->DeleteObserver(&listeners[0]);
    Ctrl()->DeleteObserver(&listeners[1]);
}

TEST_F(NotifierTest, NoticeFieldsReachTheObserverUnchanged)
{
    NoticeRecorder recorder;
    Ctrl()->AddObserver(&recorder);
    // Node, type, action and target all differ, so two of them mixed up would show, and 0xDEADBEEF
    // needs all 32 bits of the value.
    Ctrl()->SetAlarmTrigger({0xDEADBEEF, 42, 3, {0, 0}, 1}, 5, 77, 0, 1);
    DrainNotifier();
    const auto notices = recorder.Take();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].state.value, 0xDEADBEEFu);
    EXPECT_EQ(notices[0].state.nodeID, 42u);
    EXPECT_EQ(notices[0].state.alarmType, 3);
    EXPECT_EQ(notices[0].state.state, 1);
    EXPECT_EQ(notices[0].action, 5u);
    EXPECT_EQ(notices[0].target, 77u);
    EXPECT_EQ(notices[0].parameter, 0u);
    EXPECT_EQ(notices[0].on, 1);
    Ctrl()->DeleteObserver(&recorder);
}

TEST_F(NotifierTest, APassHandsOverTheNoticesBeforeTheNextPreviewOpenTogetherWithIt)
{
    NoticeRecorder recorder;
    Ctrl()->AddObserver(&recorder);
    // Targets tell the notices apart: record, e-mail and preview closes around two preview opens.
    Publish(1, 1, 1);
    Publish(5, 2, 1);
    Publish(2, 3, 1);
    Publish(1, 1, 0);
    Publish(2, 5, 0);
    Publish(2, 4, 1);
    Publish(5, 2, 0);
    // The queue falls into runs that end with a preview open, plus a rest: 1 2 3, then 1 5 4, then
    // 2. Two such opens and a remainder make 3 passes. The number is asked for first, as the loop
    // empties the queue.
    const size_t expectedPasses = Ctrl()->GetPassesToDrain();
    std::vector<std::vector<unsigned int>> passes;
    while (Ctrl()->TriggerProc()) {
        passes.emplace_back();
        for (const Notice& n : recorder.Take())
            passes.back().push_back(n.target);
    }
    Ctrl()->DeleteObserver(&recorder);
    EXPECT_EQ(passes, (std::vector<std::vector<unsigned int>>{{1, 2, 3}, {1, 5, 4}, {2}}));
    EXPECT_EQ(expectedPasses, passes.size());
}

TEST_F(NotifierTest, RemoveAllEmptiesAndAStoppedNotifierKeepsItsQueue)
{
    Publish(2, 1, 1);
    Publish(2, 2, 1);
    Ctrl()->RemoveAll();
    EXPECT_EQ(Ctrl()->GetQueueLength(), 0u);

    NoticeRecorder recorder;
    Ctrl()->AddObserver(&recorder);
    Publish(2, 3, 1);
    Publish(2, 4, 1);
    EXPECT_TRUE(Ctrl()->Start());
    EXPECT_TRUE(Ctrl()->Start());
    // The notices come on the notifier's thread, so the test polls; the deadline turns a lost
    // notice into a failure instead of an endless wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (recorder.Count() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(recorder.Count(), 2u);
    Ctrl()->Stop();
    EXPECT_FALSE(Ctrl()->IsRunning());
    Publish(2, 5, 1);
    Publish(2, 6, 1);
    EXPECT_EQ(Ctrl()->GetQueueLength(), 2u); // published while stopped: they wait
    Ctrl()->DeleteObserver(&recorder);
}

TEST_F(NotifierTest, AnObserverMayRemoveItselfInsideItsUpdate)
{
    struct SelfRemover : CAlarmTriggerObserver {
        int calls = 0;
        void Update(_net_alarm_state_info, unsigned int, unsigned int, unsigned int, signed char) override
        {
            ++calls;
            // This runs within the very update a removal would otherwise wait for. The wait that
            // holds back other threads must not apply here, or the notifier's thread would block
            // on itself.
            Ctrl()->DeleteObserver(this);
        }
    } self;
    NoticeRecorder other;
    Ctrl()->AddObserver(&self);
    Ctrl()->AddObserver(&other);
    Publish(2, 1, 1);
    Publish(2, 2, 1);
    // On the notifier's own thread as well as here.
    ASSERT_TRUE(Ctrl()->Start());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits on other, since self stops counting after the first notice. self.calls is a plain int,
    // so it is read after Stop.
    while (other.Count() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Ctrl()->Stop();
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(other.Count(), 2u);
    Ctrl()->DeleteObserver(&other);
}

TEST_F(NotifierTest, DeleteObserverReturnsOnlyAfterARunningUpdateOnAnotherThread)
{
    struct Blocking : CAlarmTriggerObserver {
        std::mutex mutex;
        std::condition_variable cv;
        bool entered = false;
        bool release = false;
        std::atomic<bool> inside{false};
        std::atomic<int> calls{0};
        // inside is cleared as the last step, so a removal that returns while it is still true did
        // not wait for the update to end.
        void Update(_net_alarm_state_info, unsigned int, unsigned int, unsigned int, signed char) override
        {
            ++calls;
            inside = true;
            std::unique_lock<std::mutex> lock(mutex);
            entered = true;
            cv.notify_all();
            cv.wait(lock, [&] { return release; });
            inside = false;
        }
    } blocking;
    Ctrl()->AddObserver(&blocking);
    Publish(2, 1, 1);
    std::thread notifier([] { Ctrl()->TriggerProc(); });
    {
        std::unique_lock<std::mutex> lock(blocking.mutex);
        blocking.cv.wait(lock, [&] { return blocking.entered; });
    }
    // Starts as true, so the final check can pass only if the remover stored false after
    // DeleteObserver returned.
    std::atomic<bool> insideAtReturn{true};
    std::atomic<bool> deleting{false};
    std::thread remover([&] {
        deleting = true;
        Ctrl()->DeleteObserver(&blocking);
        insideAtReturn = blocking.inside.load();
    });
    while (!deleting.load())
        std::this_thread::yield();
    // The result does not hang on this pause: a slower remover may merely find the update already
    // over, and the wait then goes untested in that run.
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let the removal reach its wait
    {
        // Set under the mutex, so the change cannot fall between the waiting update's look at
        // release and its going to sleep, which would lose the wake-up.
        std::lock_guard<std::mutex> guard(blocking.mutex);
        blocking.release = true;
    }
    blocking.cv.notify_all();
    remover.join();
    notifier.join();
    EXPECT_FALSE(insideAtReturn.load());
    Publish(2, 2, 1);
    DrainNotifier();
    EXPECT_EQ(blocking.calls.load(), 1);
}

TEST_F(NotifierTest, AFullQueueDropsTheOldestNoticeNobodyActsOnThenTheOldestPreviewOpen)
{
    WarningCapture warnings;
    uint64_t now = FreshTime();
    Ctrl()->SetClock([&] { return now; });
    const uint64_t droppedBefore = Ctrl()->GetDroppedCount();
    // Targets tell the notices apart: 1..400 preview opens, 401 a record open, 402 a preview
    // close, then preview opens up to the bound.
    for (unsigned int t = 1; t <= 400; ++t)
        Publish(2, t, 1);
    Publish(1, 401, 1);
    Publish(2, 402, 0);
    // Starting at 403 keeps the number of notices equal to the last target, so the queue is
    // exactly full after the loop. Targets 1001 to 1003 rely on the bound being below 1001, or
    // they would repeat earlier ones.
    for (unsigned int t = 403; t <= CAppNetTriggerCtrl::MAX_QUEUED_NOTICES; ++t)
        Publish(2, t, 1);
    ASSERT_EQ(Ctrl()->GetQueueLength(), size_t(CAppNetTriggerCtrl::MAX_QUEUED_NOTICES));
    EXPECT_EQ(Ctrl()->GetDroppedCount(), droppedBefore);

    Publish(2, 1001, 1); // drops 401
    Publish(2, 1002, 1); // drops 402
    Publish(2, 1003, 1); // only preview opens left: drops 1
    EXPECT_EQ(Ctrl()->GetQueueLength(), size_t(CAppNetTriggerCtrl::MAX_QUEUED_NOTICES));
    EXPECT_EQ(Ctrl()->GetDroppedCount() - droppedBefore, 3u);
    EXPECT_LE(Ctrl()->GetLongestQueue(), size_t(CAppNetTriggerCtrl::MAX_QUEUED_NOTICES));

    NoticeRecorder recorder;
    Ctrl()->AddObserver(&recorder);
    DrainNotifier();
    Ctrl()->DeleteObserver(&recorder);
    std::vector<unsigned int> targets;
    for (const Notice& n : recorder.Take())
        targets.push_back(n.target);
    // The dropped ones are 401, 402 and 1, so the queue held 2 to 400, 403 up to the bound and
    // 1001 to 1003, still in the order they were published.
    ASSERT_EQ(targets.size(), size_t(CAppNetTriggerCtrl::MAX_QUEUED_NOTICES));
    EXPECT_EQ(targets.front(), 2u);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), 401u), 0);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), 402u), 0);
    EXPECT_EQ(targets.back(), 1003u);
    EXPECT_TRUE(std::is_sorted(targets.begin(), targets.end()));

    // One line at the first drop of the burst; the others within 10 s are told later together.
    const auto lines = warnings.Lines();
    ASSERT_EQ(warnings.CountContaining("alarm linkage:"), 1);
    EXPECT_EQ(warnings.CountContaining("alarm linkage: 1 notices dropped, queue full"), 1);
}

TEST_F(NotifierTest, DropWarningsComeAtMostOncePerTenSecondsWithTheCountSinceTheLastLine)
{
    WarningCapture warnings;
    // Times from the first drop: a line at 0 s for 1 drop, 5 silent drops at 4 s, a line at 10 s
    // for 5 + 1 = 6, 2 silent drops at 11 s, a line for those 2 from the pass at 21 s, and a new
    // burst at 81 s.
    uint64_t now = FreshTime();
    Ctrl()->SetClock([&] { return now; });
    // Preview opens of distinct cameras, so that each pass delivers one.
    unsigned int camera = 0;
    // A new target each time keeps the opens from merging, so once the queue is full each call
    // costs exactly one notice.
    auto open = [&] { Publish(2, ++camera, 1); };
    for (unsigned int t = 0; t < CAppNetTriggerCtrl::MAX_QUEUED_NOTICES; ++t)
        open();
    open(); // first drop of a burst: told at once
    now += 4000;
    for (int i = 0; i < 5; ++i)
        open();
    EXPECT_EQ(warnings.CountContaining("alarm linkage:"), 1);
    now += 6000; // 10 s after the first line: the next drop tells all since
    open();
    EXPECT_EQ(warnings.CountContaining("alarm linkage: 6 notices dropped, queue full"), 1);
    now += 1000;
    open();
    open();
    EXPECT_EQ(warnings.CountContaining("alarm linkage:"), 2);
    Ctrl()->TriggerProc(); // the tail of the burst waits for its period ...
    EXPECT_EQ(warnings.CountContaining("alarm linkage:"), 2);
    now += 10000;
    Ctrl()->TriggerProc(); // ... and is told by a pass after it
    EXPECT_EQ(warnings.CountContaining("alarm linkage: 2 notices dropped, queue full"), 1);
    now += 60000;
    open(); // the two passes made room for two
    open();
    EXPECT_EQ(warnings.CountContaining("alarm linkage:"), 3);
    open(); // a new burst long after: told at once
    EXPECT_EQ(warnings.CountContaining("alarm linkage: 1 notices dropped, queue full"), 2);
}

namespace {

// One step of a publication: a notice (value tells the notices apart), or with action 0 one pass
// of the notifier.
struct Step {
    unsigned int action, target, source;
    int on;
    uint32_t value;
};

// Turns steps into text, such as a2 t1 s21 on1 v3, so that a failed comparison can be read. Pass
// steps are left out, having no counterpart among the notices heard.
std::vector<std::string> Keys(const std::vector<Step>& steps)
{
    std::vector<std::string> out;
    for (const Step& s : steps)
        if (s.action)
            out.push_back("a" + std::to_string(s.action) + " t" + std::to_string(s.target) + " s" +
                          std::to_string(s.source) + " on" + std::to_string(s.on) + " v" + std::to_string(s.value));
    return out;
}

} // namespace

// Preview notices are matched by target and source: an open joins the one waiting for its camera,
// and a close takes back just its own rule's share. The waiting open disappears with the last
// share.
TEST_F(NotifierTest, AtMostOnePreviewOpenWaitsPerCameraAndOpensAndClosesOfOneRuleCancelWhileWaiting)
{
    // Sources 21 and 22 are two rules previewing the same cameras.
    struct Case {
        const char* name;
        std::vector<Step> published;
        std::vector<Step> delivered;
    };
    // In the case where B comes on again, value 1 is queued, 2 replaces its fields, B's close
    // brings back 1, B's next open puts in 4, and A's close takes A's share without a notice; one
    // open with source 22 and value 4 remains. Once a pass has delivered a merged open, the closes
    // of its rules wait as separate notices, and a new open of rule 21 removes only the close of
    // 21.
    const Case cases[] = {
        {"a later open of the camera takes the waiting one's place and fields",
         {{2, 1, 21, 1, 1}, {2, 2, 21, 1, 2}, {2, 1, 22, 1, 3}},
         {{2, 1, 22, 1, 3}, {2, 2, 21, 1, 2}}},
        {"the close of the waiting open's rule removes it and is not queued",
         {{2, 1, 21, 1, 1}, {2, 2, 21, 1, 2}, {2, 1, 21, 0, 3}},
         {{2, 2, 21, 1, 2}}},
        {"A on, B on, A off: the open waits with B's fields and A's close is merged away",
         {{2, 1, 21, 1, 1}, {2, 1, 22, 1, 2}, {2, 1, 21, 0, 3}},
         {{2, 1, 22, 1, 2}}},
        {"A on, B on, B off: the open waits with A's fields",
         {{2, 1, 21, 1, 1}, {2, 1, 22, 1, 2}, {2, 1, 22, 0, 3}},
         {{2, 1, 21, 1, 1}}},
        {"A on, B on, A off, B off: the open goes with the last of its rules",
         {{2, 1, 21, 1, 1}, {2, 1, 22, 1, 2}, {2, 1, 21, 0, 3}, {2, 1, 22, 0, 4}},
         {}},
        {"A on, B on, B off, B on: B is merged anew and its fields come back",
         {{2, 1, 21, 1, 1}, {2, 1, 22, 1, 2}, {2, 1, 22, 0, 3}, {2, 1, 22, 1, 4}, {2, 1, 21, 0, 5}},
         {{2, 1, 22, 1, 4}}},
        {"the merged rules of one camera leave the other cameras' opens alone",
         {{2, 1, 21, 1, 1}, {2, 2, 21, 1, 2}, {2, 1, 22, 1, 3}, {2, 1, 22, 0, 4}, {2, 2, 21, 0, 5}},
         {{2, 1, 21, 1, 1}}},
        {"an open after a removed one is queued anew, behind the others",
         {{2, 1, 21, 1, 1}, {2, 1, 21, 0, 2}, {2, 2, 21, 1, 3}, {2, 1, 21, 1, 4}},
         {{2, 2, 21, 1, 3}, {2, 1, 21, 1, 4}}},
        {"once the open is delivered its close waits, and an open of the rule again takes it away",
         {{2, 1, 21, 1, 1}, {0, 0, 0, 0, 0}, {2, 1, 21, 0, 2}, {2, 2, 21, 1, 3}, {2, 1, 21, 1, 4}},
         {{2, 1, 21, 1, 1}, {2, 2, 21, 1, 3}, {2, 1, 21, 1, 4}}},
        {"an open takes away only the waiting close of its own rule",
         {{2, 1, 21, 1, 1}, {2, 1, 22, 1, 2}, {0, 0, 0, 0, 0}, {2, 1, 21, 0, 3}, {2, 1, 22, 0, 4}, {2, 1, 21, 1, 5}},
         {{2, 1, 22, 1, 2}, {2, 1, 22, 0, 4}, {2, 1, 21, 1, 5}}},
        {"a delivered close stays delivered: the next open is queued",
         {{2, 1, 21, 1, 1}, {0, 0, 0, 0, 0}, {2, 1, 21, 0, 2}, {0, 0, 0, 0, 0}, {2, 1, 21, 1, 3}},
         {{2, 1, 21, 1, 1}, {2, 1, 21, 0, 2}, {2, 1, 21, 1, 3}}},
        {"record and e-mail notices are never merged",
         {{1, 1, 21, 1, 1}, {1, 1, 22, 1, 2}, {5, 1, 21, 1, 3}, {5, 1, 21, 0, 4}, {1, 1, 21, 0, 5}},
         {{1, 1, 21, 1, 1}, {1, 1, 22, 1, 2}, {5, 1, 21, 1, 3}, {5, 1, 21, 0, 4}, {1, 1, 21, 0, 5}}},
        {"distinct cameras keep the order of their first opens",
         {{2, 3, 21, 1, 1}, {2, 1, 21, 1, 2}, {2, 2, 21, 1, 3}, {2, 3, 22, 1, 4}, {2, 1, 22, 1, 5}},
         {{2, 3, 22, 1, 4}, {2, 1, 22, 1, 5}, {2, 2, 21, 1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ctrl()->RemoveAll();
        NoticeRecorder recorder;
        Ctrl()->AddObserver(&recorder);
        for (const Step& s : c.published) {
            if (s.action == 0) {
                EXPECT_TRUE(Ctrl()->TriggerProc());
                continue;
            }
            Ctrl()->SetAlarmTrigger({s.value, s.source, 1, {0, 0}, int8_t(s.on)}, s.action, s.target, 0, int8_t(s.on));
        }
        // Checked before the drain: merging takes place as a notice is published, so what was
        // heard plus what still waits must already make up the expected total.
        EXPECT_EQ(recorder.Count() + Ctrl()->GetQueueLength(), c.delivered.size());
        DrainNotifier();
        Ctrl()->DeleteObserver(&recorder);
        std::vector<Step> heard;
        for (const Notice& n : recorder.Take())
            heard.push_back({n.action, n.target, n.state.nodeID, n.on, n.state.value});
        EXPECT_EQ(Keys(heard), Keys(c.delivered));
    }
}

TEST_F(NotifierTest, APreviewOpenDroppedFromAFullQueueNoLongerWaitsForItsCamera)
{
    const uint64_t droppedBefore = Ctrl()->GetDroppedCount();
    for (unsigned int t = 1; t <= CAppNetTriggerCtrl::MAX_QUEUED_NOTICES; ++t)
        Publish(2, t, 1);
    Publish(2, 1001, 1); // drops the open of camera 1
    // The queue is still full after 1001, so this open in turn drops the one of camera 2. That
    // makes two drops, with 3 at the front and 1 at the very back.
    Publish(2, 1, 1);    // a new open of camera 1: queued, not merged into the dropped one
    EXPECT_EQ(Ctrl()->GetDroppedCount() - droppedBefore, 2u);
    NoticeRecorder recorder;
    Ctrl()->AddObserver(&recorder);
    DrainNotifier();
    Ctrl()->DeleteObserver(&recorder);
    const auto notices = recorder.Take();
    ASSERT_EQ(notices.size(), size_t(CAppNetTriggerCtrl::MAX_QUEUED_NOTICES));
    EXPECT_EQ(notices.front().target, 3u);
    EXPECT_EQ(notices[notices.size() - 2].target, 1001u);
    EXPECT_EQ(notices.back().target, 1u);
}
