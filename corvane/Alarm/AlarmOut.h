// Linkage outputs: what an alarm rule does while its input is active.
#pragma once

#include <set>

#include "corvane/Alarm/AlarmDefine.h"
#include "layer3_abstract/MyLock.h"

class CAlarmOut
{
public:
    virtual ~CAlarmOut() {}
    virtual bool Action() { return true; }
    virtual bool OpenAlarmOut(const _net_alarm_state_info&) { return false; }
    virtual void CloseAlarmOut() {}
};

// Record linkage: the close notice follows exactly when the open notice was sent.
class CAlarmOutToRec : public CAlarmOut
{
public:
    explicit CAlarmOutToRec(unsigned int targetNodeID);
    ~CAlarmOutToRec() override;
    bool OpenAlarmOut(const _net_alarm_state_info& state) override;
    void CloseAlarmOut() override;

private:
    const unsigned int m_target;
    CLock m_lock;
    bool m_opened = false;
    bool m_sent = false;
    _net_alarm_state_info m_state{};
};

// Preview and e-mail linkage: the close notice reaches only the user who got the open notice.
class CAlarmOutToUser : public CAlarmOut
{
public:
    CAlarmOutToUser(unsigned int action, unsigned int targetNodeID);
    ~CAlarmOutToUser() override;
    bool OpenAlarmOut(const _net_alarm_state_info& state) override;
    void CloseAlarmOut() override;

private:
    const unsigned int m_action;
    const unsigned int m_target;
    CLock m_lock;
    bool m_opened = false;
    _net_alarm_state_info m_state{};
    std::set<unsigned int> m_notifiedUsers;
};

class CAlarmOutToPreview : public CAlarmOutToUser
{
public:
    explicit CAlarmOutToPreview(unsigned int targetNodeID)
        : CAlarmOutToUser(VEYRA_DEFINE::TRIGGER_PREVIEW, targetNodeID)
    {
    }
};

class CAlarmOutToEMail : public CAlarmOutToUser
{
public:
    explicit CAlarmOutToEMail(unsigned int targetNodeID)
        : CAlarmOutToUser(VEYRA_DEFINE::TRIGGER_EMAIL, targetNodeID)
    {
    }
};
