/*
 * Sends linkage notices through CAppNetTriggerCtrl: opening checks the right to the target and
 * sends an on notice, closing sends the off notice that belongs to it. Each output keeps the state
 * of its latest opening and a record of what it sent, under its own lock. The destructors close as
 * well, so deleting an open output ends its linkage.
 */
#include "corvane/Alarm/AlarmOut.h"

#include "corvane/Alarm/AppNetTriggerCtrl.h"
#include "corvane/playback/UserRightHelper.h"
#include "corvane/config/AppBasicConfig.h"
#include "layer3_abstract/DebugLog.h"

CAlarmOutToRec::CAlarmOutToRec(unsigned int targetNodeID)
    : m_target(targetNodeID)
{
}

CAlarmOutToRec::~CAlarmOutToRec()
{
    CloseAlarmOut();
}

bool CAlarmOutToRec::OpenAlarmOut(const _net_alarm_state_info& state)
{
    m_lock.Lock();
    m_state = state;
    if (UserRight::MayLinkTo(m_target)) {
        CAppNetTriggerCtrl::Instance()->SetAlarmTrigger(state, VEYRA_DEFINE::TRIGGER_RECORD, m_target, 0, 1);
        m_sent = true;
    }
    // Set even when the right is missing, and the call still returns true; m_sent alone decides
    // whether a close notice goes out.
    m_opened = true;
    m_lock.Unlock();
    return true;
}

void CAlarmOutToRec::CloseAlarmOut()
{
    m_lock.Lock();
    if (m_sent) {
        m_state.state = 0;
        CAppNetTriggerCtrl::Instance()->SetAlarmTrigger(m_state, VEYRA_DEFINE::TRIGGER_RECORD, m_target, 0, 0);
        m_sent = false;
    } else if (m_opened) {
        CDebugLog::NormalLog("联动录像信息发送成功, 但是没有发送关闭!", __FILE__, __LINE__);
    }
    m_opened = false;
    m_lock.Unlock();
}

CAlarmOutToUser::CAlarmOutToUser(unsigned int action, unsigned int targetNodeID)
    : m_action(action)
    , m_target(targetNodeID)
{
}

CAlarmOutToUser::~CAlarmOutToUser()
{
    CloseAlarmOut();
}

bool CAlarmOutToUser::OpenAlarmOut(const _net_alarm_state_info& state)
{
    m_lock.Lock();
    m_state = state;
    const unsigned int user = CAppBasicConfig::Instance()->GetCurrLoginUserID();
    if (UserRight::MayLinkTo(m_target, user)) {
        CAppNetTriggerCtrl::Instance()->SetAlarmTrigger(state, m_action, m_target, 0, 1);
        m_notifiedUsers.insert(user);
    }
    m_opened = true;
    m_lock.Unlock();
    return true;
}

void CAlarmOutToUser::CloseAlarmOut()
{
    m_lock.Lock();
    if (m_opened) {
        m_opened = false;
        m_state.state = 0;
        const unsigned int user = CAppBasicConfig::Instance()->GetCurrLoginUserID();
        // The login may have changed since the opening: opened under user 5 and closed under user
        // 7, no off notice is sent, and the set is emptied all the same.
        if (m_notifiedUsers.count(user))
            CAppNetTriggerCtrl::Instance()->SetAlarmTrigger(m_state, m_action, m_target, 0, 0);
        m_notifiedUsers.clear();
    }
    m_lock.Unlock();
}
