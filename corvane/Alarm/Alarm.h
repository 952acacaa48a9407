// One trigger rule at run time: its input, its output and the states queued for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

#include "corvane/Alarm/AlarmDefine.h"
#include "corvane/Alarm/AlarmIn.h"
#include "layer3_abstract/MyLock.h"
#include "platform/halvard/Halvard.h"

class CAlarmAbstractFactory;
class CAlarmOut;

// Counters of the rules' queues, shared by the rules of one manager.
struct CAlarmQueueStats {
    std::atomic<uint64_t> reductions{0};
    std::atomic<size_t> longestQueue{0};
};

class CAlarm
{
public:
    // A queue that reaches this length is reduced to at most three states.
    enum { MAX_QUEUED_STATES = 64 };
    enum { DELAY_LENGTH = 5 };

    CAlarm(const CTriggerNode& rule, CAlarmAbstractFactory* factory, CAlarmQueueStats* stats = nullptr);
    virtual ~CAlarm();
    CAlarm(const CAlarm&) = delete;
    CAlarm& operator=(const CAlarm&) = delete;

    // Both an input and an output were made; a rule without either is never driven.
    bool IsUsable() const { return m_in && m_out; }
    // Queues the state (network thread).
    void AlarmIn(signed char on, const _net_alarm_state_info& info);
    // One pass: the delay first, then the queued states in arrival order.
    void Timer(unsigned int elapsed, const AlarmClockTime& now);
    bool operator==(const CTriggerNode& rule) const;

    const CTriggerNode& GetRule() const { return m_rule; }
    CAlarmIn::State GetState();
    size_t GetQueueLength();

private:
    struct QueuedState {
        int on;
        _net_alarm_state_info info;
    };
    // Caller holds m_lock.
    void Reduce();

    CTriggerNode m_rule;
    CAlarmIn* m_in = nullptr;
    CAlarmOut* m_out = nullptr;
    CLock m_lock;
    std::deque<QueuedState> m_queue;
    CAlarmAbstractFactory* m_factory;
    CAlarmQueueStats* m_stats;
    // States queued or a delay running: a pass has work. An idle rule costs a pass one load.
    std::atomic<bool> m_active{false};
};
