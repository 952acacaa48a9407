// The rule's input state machine and its state queue, driven pass by pass.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "corvane/Alarm/Alarm.h"
#include "tests/corvane/Alarm/AlarmTestSupport.h"

using namespace alarm_test;

namespace {

const AlarmClockTime kNoon{3, 12 * 3600};

struct Rig {
    ScriptedFactory factory;
    CAlarmQueueStats stats;
    std::unique_ptr<CAlarm> alarm;
    uint32_t next = 1;

    Rig() : alarm(new CAlarm(Rule(5, 3, 2, 7), &factory, &stats)) {}
    void State(bool on)
    {
        _net_alarm_state_info info{next++, 5, 3, {0, 0}, int8_t(on ? 1 : 0)};
        alarm->AlarmIn(on ? 1 : 0, info);
    }
    void Pass() { alarm->Timer(500, kNoon); }
    // '1' on, '0' off, '|' one pass, 'i' / 'o' schedule in / out.
    void Run(const std::string& script)
    {
        for (char c : script) {
            switch (c) {
            case '1': State(true); break;
            case '0': State(false); break;
            case '|': Pass(); break;
            case 'i': factory.lastIn->inSchedule = true; break;
            case 'o': factory.lastIn->inSchedule = false; break;
            }
        }
    }
    RecordingOut& Out() { return *factory.lastOut; }
};

const char* StateName(CAlarmIn::State s)
{
    switch (s) {
    case CAlarmIn::STATE_NO: return "NO";
    case CAlarmIn::STATE_YES: return "YES";
    case CAlarmIn::STATE_DELAY: return "DELAY";
    default: return "NONE";
    }
}

} // namespace

TEST(AlarmMachine, RuleStartsInNoWithOneActionCall)
{
    Rig rig;
    EXPECT_EQ(rig.Out().actions, 1);
    EXPECT_STREQ(StateName(rig.alarm->GetState()), "NO");
    EXPECT_EQ(rig.Out().log, "");
}

TEST(AlarmMachine, TransitionTable)
{
    struct Case {
        const char* script;
        const char* log; // output calls in order; "o<n>" opens with the n-th state sent
        const char* state;
    };
    const Case cases[] = {
        {"1|", "o1 ", "YES"},
        {"1", "", "NO"},                    // queued, not applied before a pass
        {"1|0|", "o1 ", "DELAY"},
        {"1|0||", "o1 c ", "NO"},          // the close comes one pass after the off
        {"1|01|", "o1 ", "YES"},           // off then on in one pass: no close, no second open
        {"1|01||||", "o1 ", "YES"},
        {"1|0|1|", "o1 c o3 ", "YES"},     // an on after the closing pass opens again
        {"1|010|", "o1 ", "DELAY"},
        {"1|010||", "o1 c ", "NO"},
        {"11|", "o1 ", "YES"},             // a second on while YES
        {"0|", "", "NO"},                  // an off while NO
        {"1|0|0|", "o1 c ", "NO"},         // the off after the close finds NO
        {"01|", "o2 ", "YES"},             // the open carries the on's state
        {"o1|", "", "NO"},                 // an on outside the schedule is ignored
        {"1|o0||", "o1 c ", "NO"},         // the off still counts outside the schedule
        {"1|o01|", "o1 ", "DELAY"},        // the on after it does not
        {"o1|i1|", "o2 ", "YES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Rig rig;
        rig.Run(c.script);
        EXPECT_EQ(rig.Out().log, c.log);
        EXPECT_STREQ(StateName(rig.alarm->GetState()), c.state);
    }
}

TEST(AlarmMachine, DeletingARuleClosesAnOpenOutputAndDropsItsQueue)
{
    struct Case {
        const char* script;
        const char* logAtDestroy;
    };
    const Case cases[] = {
        {"1|", "o1 c "},     // YES
        {"1|0|", "o1 c "},   // DELAY
        {"1|0||", "o1 c "},  // NO again: nothing more
        {"", ""},
        {"1", ""},           // a queued on is dropped with the rule
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Rig rig;
        rig.Run(c.script);
        rig.alarm.reset();
        EXPECT_EQ(rig.factory.destroyed, 1);
        EXPECT_EQ(rig.factory.logAtDestroy, c.logAtDestroy);
    }
}

namespace {

// The Part's machine over the full, unreduced sequence of states.
struct Model {
    enum { NO, YES, DELAY } state = NO;
    std::string log;

    void Pass(const std::vector<std::pair<bool, uint32_t>>& states, bool inSchedule)
    {
        if (state == DELAY) {
            log += "c ";
            state = NO;
        }
        for (const auto& s : states) {
            if (s.first) {
                if (!inSchedule)
                    continue;
                if (state == NO) {
                    log += "o" + std::to_string(s.second) + " ";
                    state = YES;
                } else if (state == DELAY) {
                    state = YES;
                }
            } else if (state == YES) {
                state = DELAY;
            }
        }
    }
    const char* Name() const { return state == NO ? "NO" : state == YES ? "YES" : "DELAY"; }
};

} // namespace

TEST(AlarmQueue, ReducedQueueGivesTheSameCallsAndStateAsTheFullOne)
{
    // From each input state, with the schedule in or out, a flood long enough to be reduced.
    for (const char* lead : {"", "1|", "1|0|"}) {
        for (bool inSchedule : {true, false}) {
            for (int length : {63, 64, 65, 130, 131}) {
                for (bool startOn : {true, false}) {
                    SCOPED_TRACE(std::string(lead) + (inSchedule ? " in " : " out ") + std::to_string(length) +
                                 (startOn ? " from on" : " from off"));
                    Rig rig;
                    Model model;
                    rig.Run(lead);
                    // The model starts where the table above puts the lead.
                    const CAlarmIn::State start = rig.alarm->GetState();
                    model.state = start == CAlarmIn::STATE_YES ? Model::YES
                                  : start == CAlarmIn::STATE_DELAY ? Model::DELAY : Model::NO;
                    model.log = rig.Out().log;
                    rig.factory.lastIn->inSchedule = inSchedule;
                    std::vector<std::pair<bool, uint32_t>> flood;
                    for (int i = 0; i < length; ++i) {
                        const bool on = (i % 2 == 0) == startOn;
                        flood.push_back({on, rig.next});
                        rig.State(on);
                        EXPECT_LT(rig.alarm->GetQueueLength(), size_t(CAlarm::MAX_QUEUED_STATES));
                    }
                    rig.Pass();
                    model.Pass(flood, inSchedule);
                    EXPECT_EQ(rig.Out().log, model.log);
                    EXPECT_STREQ(StateName(rig.alarm->GetState()), model.Name());
                    rig.Pass();
                    model.Pass({}, inSchedule);
                    EXPECT_EQ(rig.Out().log, model.log);
                    EXPECT_STREQ(StateName(rig.alarm->GetState()), model.Name());
                    EXPECT_EQ(rig.stats.reductions.load() > 0, length >= 64);
                }
            }
        }
    }
}

TEST(AlarmQueue, LongRandomQueuesMatchTheUnreducedModel)
{
    std::mt19937 random(20261217);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Rig rig;
        Model model;
        for (int pass = 0; pass < 30; ++pass) {
            const bool inSchedule = random() % 4 != 0;
            rig.factory.lastIn->inSchedule = inSchedule;
            std::vector<std::pair<bool, uint32_t>> states;
            const int count = int(random() % 400);
            bool on = random() % 2;
            for (int i = 0; i < count; ++i) {
                if (random() % 3 != 0) // mostly alternating, with repeats
                    on = !on;
                states.push_back({on, rig.next});
                rig.State(on);
            }
            EXPECT_LT(rig.alarm->GetQueueLength(), size_t(CAlarm::MAX_QUEUED_STATES));
            rig.Pass();
            model.Pass(states, inSchedule);
            ASSERT_EQ(rig.Out().log, model.log) << "pass " << pass;
            ASSERT_STREQ(StateName(rig.alarm->GetState()), model.Name()) << "pass " << pass;
        }
    }
}

TEST(AlarmQueue, StaysBoundedUnderAFloodFromAnotherThread)
{
    Rig rig;
    std::atomic<bool> done{false};
    std::thread flood([&] {
        for (int i = 0; i < 200000; ++i)
            rig.alarm->AlarmIn(i % 2 == 0 ? 1 : 0, {uint32_t(i), 5, 3, {0, 0}, int8_t(i % 2 == 0)});
        done = true;
    });
    while (!done.load()) {
        EXPECT_LE(rig.alarm->GetQueueLength(), size_t(CAlarm::MAX_QUEUED_STATES));
        rig.Pass();
    }
    flood.join();
    EXPECT_LE(rig.stats.longestQueue.load(), size_t(CAlarm::MAX_QUEUED_STATES));
    EXPECT_GT(rig.stats.reductions.load(), 0u);
    // The last state was an off: once its delay has run, the rule stands in NO.
    rig.Pass();
    rig.Pass();
    EXPECT_STREQ(StateName(rig.alarm->GetState()), "NO");
}
