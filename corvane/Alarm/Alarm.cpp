#include "corvane/Alarm/Alarm.h"

#include "corvane/Alarm/AlarmOut.h"
#include "corvane/Alarm/AlarmServerFactory.h"

CAlarm::CAlarm(const CTriggerNode& rule, CAlarmAbstractFactory* factory, CAlarmQueueStats* stats)
    : m_rule(rule.GetAlarmTriggerInfo())
    , m_factory(factory)
    , m_stats(stats)
{
    if (!m_factory)
        return;
    m_out = m_factory->CreateAlarmOut(m_rule.GetTriggerType(), m_rule.GetTriggerNodeID(), m_rule.GetTriggerPara());
    if (m_out)
        m_out->Action();
    m_in = m_factory->CreateAlarmIn(m_rule.GetAlarmType(), m_rule.GetNodeID());
    if (m_in && m_out)
        m_in->Initial(m_out, DELAY_LENGTH);
}

CAlarm::~CAlarm()
{
    m_lock.Lock();
    m_queue.clear();
    if (m_in) {
        m_in->Quit();
        delete m_in;
        m_in = nullptr;
    }
    if (m_out)
        m_factory->DestroyAlarmOut(m_out);
    m_lock.Unlock();
}

void CAlarm::AlarmIn(signed char on, const _net_alarm_state_info& info)
{
    const int flag = on;
    m_lock.Lock();
    // A second on or off in a row changes nothing (one pass gives both one schedule answer).
    if (m_queue.empty() || (m_queue.back().on != 0) != (flag != 0)) {
        m_queue.push_back({flag, info});
        if (m_queue.size() >= MAX_QUEUED_STATES)
            Reduce();
        if (m_stats && m_queue.size() > m_stats->longestQueue.load())
            m_stats->longestQueue = m_queue.size();
        m_active = true;
    }
    m_lock.Unlock();
}

void CAlarm::Reduce()
{
    // Within one pass no close can happen, and only the first on applied in NO opens: so the
    // first on, one off and a final on give the same output calls and the same next state.
    const QueuedState* firstOn = nullptr;
    const QueuedState* anOff = nullptr;
    for (const QueuedState& s : m_queue) {
        if (s.on && !firstOn)
            firstOn = &s;
        if (!s.on && !anOff)
            anOff = &s;
    }
    std::deque<QueuedState> reduced;
    if (firstOn)
        reduced.push_back(*firstOn);
    if (anOff)
        reduced.push_back(*anOff);
    if (m_queue.back().on && anOff)
        reduced.push_back(m_queue.back());
    m_queue.swap(reduced);
    if (m_stats)
        ++m_stats->reductions;
}

void CAlarm::Timer(unsigned int elapsed, const AlarmClockTime& now)
{
    // Nothing queued and no delay running: the pass would change nothing.
    if (!m_active.load())
        return;
    m_lock.Lock();
    if (IsUsable()) {
        m_in->Timer(elapsed);
        while (!m_queue.empty()) {
            const QueuedState s = m_queue.front();
            m_queue.pop_front();
            m_in->AlarmIn(s.on != 0 ? 1 : 0, s.info, now);
        }
        m_active = m_in->GetState() == CAlarmIn::STATE_DELAY;
    } else {
        m_queue.clear();
        m_active = false;
    }
    m_lock.Unlock();
}

bool CAlarm::operator==(const CTriggerNode& rule) const
{
    return m_rule.GetNodeID() == rule.GetNodeID() && m_rule.GetAlarmType() == rule.GetAlarmType() &&
           m_rule.GetTriggerType() == rule.GetTriggerType() &&
           m_rule.GetTriggerNodeID() == rule.GetTriggerNodeID() &&
           m_rule.GetTriggerPara() == rule.GetTriggerPara();
}

CAlarmIn::State CAlarm::GetState()
{
    m_lock.Lock();
    const CAlarmIn::State s = m_in ? m_in->GetState() : CAlarmIn::STATE_NONE;
    m_lock.Unlock();
    return s;
}

size_t CAlarm::GetQueueLength()
{
    m_lock.Lock();
    const size_t n = m_queue.size();
    m_lock.Unlock();
    return n;
}
