// The input of an alarm rule: the states NO, YES and DELAY, driven by the rule's alarm states
// and the delay timer.
#pragma once

#include "corvane/Alarm/AlarmDefine.h"
#include "layer3_abstract/DelayTimer.h"

class CAlarmIn;
class CAlarmOut;

class CAlarmInState
{
public:
    explicit CAlarmInState(CAlarmIn* in) : m_in(in) {}
    virtual ~CAlarmInState() {}
    virtual void AlarmIn(signed char on, const _net_alarm_state_info& info) = 0;
    virtual void DelayComplete() {}

protected:
    CAlarmIn* m_in;
};

class CAlarmInStateNO : public CAlarmInState
{
public:
    using CAlarmInState::CAlarmInState;
    void AlarmIn(signed char on, const _net_alarm_state_info& info) override;
};

class CAlarmInStateYES : public CAlarmInState
{
public:
    using CAlarmInState::CAlarmInState;
    void AlarmIn(signed char on, const _net_alarm_state_info& info) override;
};

class CAlarmInStateDELAY : public CAlarmInState
{
public:
    using CAlarmInState::CAlarmInState;
    void AlarmIn(signed char on, const _net_alarm_state_info& info) override;
    void DelayComplete() override;
};

class CAlarmIn
{
public:
    enum State { STATE_NONE, STATE_NO, STATE_YES, STATE_DELAY };

    CAlarmIn();
    virtual ~CAlarmIn();
    CAlarmIn(const CAlarmIn&) = delete;
    CAlarmIn& operator=(const CAlarmIn&) = delete;

    // Makes the three states and starts in NO.
    bool Initial(CAlarmOut* out, unsigned int delay);
    // An on state is dropped when the time lies outside the input's schedule.
    void AlarmIn(signed char on, const _net_alarm_state_info& info, const AlarmClockTime& now);
    void Timer(unsigned int elapsed);
    // Closes an open output and deletes the states.
    void Quit();
    void SetDelayTimes(unsigned int delay) { m_delay = delay; }
    virtual bool IsInSchedule(const AlarmClockTime& now);

    State GetState() const;

private:
    friend class CAlarmInStateNO;
    friend class CAlarmInStateYES;
    friend class CAlarmInStateDELAY;

    CAlarmInState* m_current = nullptr;
    CAlarmInState* m_yes = nullptr;
    CAlarmInState* m_no = nullptr;
    CAlarmInState* m_delayState = nullptr;
    CAlarmOut* m_out = nullptr;
    CDelayTimer m_timer;
    unsigned int m_delay = 0;
};

// Motion on a channel: on states count inside the channel's motion schedule.
class CMotionAlarmIn : public CAlarmIn
{
public:
    explicit CMotionAlarmIn(unsigned int nodeID) : m_nodeID(nodeID) {}
    bool IsInSchedule(const AlarmClockTime& now) override;

private:
    const unsigned int m_nodeID;
};

// An alarm input: on states count inside the sensor's schedule.
class CSensorAlarmIn : public CAlarmIn
{
public:
    explicit CSensorAlarmIn(unsigned int nodeID) : m_nodeID(nodeID) {}
    bool IsInSchedule(const AlarmClockTime& now) override;

private:
    const unsigned int m_nodeID;
};

// Video loss knows no schedule.
class CVLossAlarmIn : public CAlarmIn
{
public:
    bool IsInSchedule(const AlarmClockTime&) override { return true; }
};
