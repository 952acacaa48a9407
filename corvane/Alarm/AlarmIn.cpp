/*
 * Runs one alarm input as a state machine that opens and closes its output. The first on opens the
 * output and leads from NO to YES, an off starts a delay, and only when that runs out does the
 * output close and the state return to NO. Initial must come before any state is handed in, and
 * Timer must be called regularly or a delay never ends.
 */
#include "corvane/Alarm/AlarmIn.h"

#include "corvane/Alarm/AlarmOut.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/NodeIterator.h"

void CAlarmInStateNO::AlarmIn(signed char on, const _net_alarm_state_info& info)
{
    if (!on)
        return;
    m_in->m_out->OpenAlarmOut(info); // the input is YES whatever the output did
    m_in->m_current = m_in->m_yes;
}

void CAlarmInStateYES::AlarmIn(signed char on, const _net_alarm_state_info&)
{
    if (on)
        return;
    m_in->m_timer.StartDelay(m_in->m_delay);
    m_in->m_current = m_in->m_delayState;
}

void CAlarmInStateDELAY::AlarmIn(signed char on, const _net_alarm_state_info&)
{
    if (!on)
        return;
    // The output is still open, so it is not opened again: with a delay of 5, an off followed by
    // an on 2 later causes no output call.
    m_in->m_timer.StopDelay();
    m_in->m_current = m_in->m_yes;
}

void CAlarmInStateDELAY::DelayComplete()
{
    m_in->m_timer.StopDelay();
    m_in->m_out->CloseAlarmOut();
    m_in->m_current = m_in->m_no;
}

CAlarmIn::CAlarmIn() = default;

CAlarmIn::~CAlarmIn()
{
    delete m_yes;
    delete m_no;
    delete m_delayState;
}

bool CAlarmIn::Initial(CAlarmOut* out, unsigned int delay)
{
    m_out = out;
    m_delay = delay;
    // The state objects are built once; a repeated call only swaps output and delay and starts
    // from NO again.
    if (!m_no) {
        m_yes = new CAlarmInStateYES(this);
        m_no = new CAlarmInStateNO(this);
        m_delayState = new CAlarmInStateDELAY(this);
    }
    m_current = m_no;
    return true;
}

void CAlarmIn::AlarmIn(signed char on, const _net_alarm_state_info& info, const AlarmClockTime& now)
{
    if (!m_current)
        return;
    // Only an on needs the schedule. An off passes regardless, so an alarm opened in schedule can
    // still end after it.
    if (on) {
        if (IsInSchedule(now))
            m_current->AlarmIn(1, info);
    } else {
        m_current->AlarmIn(0, info);
    }
}

void CAlarmIn::Timer(unsigned int elapsed)
{
    uint64_t remaining = 0;
    if (m_timer.Delaykeeper(elapsed, remaining) == CDelayTimer::STATE_EXPIRED && m_current)
        m_current->DelayComplete();
}

void CAlarmIn::Quit()
{
    // In YES and DELAY the output is still open and must be closed before the states go.
    if (m_current && m_current != m_no && m_out)
        m_out->CloseAlarmOut();
    m_current = nullptr;
    delete m_yes;
    delete m_no;
    delete m_delayState;
    m_yes = m_no = m_delayState = nullptr;
}

bool CAlarmIn::IsInSchedule(const AlarmClockTime&)
{
    return false;
}

CAlarmIn::State CAlarmIn::GetState() const
{
    // Must come first: after Quit both m_current and m_no are null and would compare equal as NO.
    if (!m_current)
        return STATE_NONE;
    if (m_current == m_no)
        return STATE_NO;
    return m_current == m_yes ? STATE_YES : STATE_DELAY;
}

namespace {

// Nodes unknown to the tree are never in schedule; a node without a schedule always is.
template <class GetSchedule>
bool NodeInSchedule(unsigned int nodeID, const AlarmClockTime& now, GetSchedule getSchedule)
{
    COneNodeIterator it(nodeID);
    CLocalNode* node = it.GetNode();
    if (!node)
        return false;
    unsigned int scheduleID = 0;
    if (!getSchedule(node, scheduleID))
        return true;
    return SCHE_IsInSchedule(scheduleID, now.weekday, now.secondOfDay);
}

} // namespace

bool CMotionAlarmIn::IsInSchedule(const AlarmClockTime& now)
{
    return NodeInSchedule(m_nodeID, now, [](CLocalNode* n, unsigned int& id) { return n->GetMotionSchedule(id); });
}

bool CSensorAlarmIn::IsInSchedule(const AlarmClockTime& now)
{
    return NodeInSchedule(m_nodeID, now, [](CLocalNode* n, unsigned int& id) { return n->GetSensorSchedule(id); });
}
