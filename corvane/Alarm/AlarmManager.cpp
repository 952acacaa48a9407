/*
 * Keeps the alarms in a map keyed by source node and alarm type. Trigger callbacks add and remove
 * entries, UpdateState hands device states to the matching alarms, and a worker thread runs their
 * timers. m_lock guards the map, the factory pointer and the schedule clock. Initial comes first,
 * since it supplies the factory and StartupAlarmProc refuses without it; Ready and
 * StartupAlarmProc follow. On destruction the thread is stopped and the observers are removed
 * before the alarms are deleted.
 */
#include "corvane/Alarm/AlarmManager.h"

#include <chrono>
#include <ctime>
#include <vector>

#include "corvane/Alarm/AlarmServerFactory.h"
#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/MyThread.h"

CAlarmManager::CAlarmManager()
    : m_stopEvent(false, true)
{
}

CAlarmManager::~CAlarmManager()
{
    StopAlarmProc();
    if (m_ready)
        UnReady();
    // UnReady has emptied the map if it ran; this covers rules added without Ready.
    RemoveAll();
}

bool CAlarmManager::Initial(CAlarmAbstractFactory* factory)
{
    // A repeated call keeps the first factory and still returns true; Quit has to clear the flag
    // before another one is taken.
    if (!m_initialised.load()) {
        m_lock.Lock();
        m_factory = factory;
        m_lock.Unlock();
        m_initialised = true;
    }
    return true;
}

void CAlarmManager::Ready()
{
    if (m_ready)
        return;
    m_ready = true;
    // The factory must be set by now, because replayed rules reach AddAlarmTrigger from here.
    // States are registered for second, so that those rules are there to receive them.
    HALVARD_AddTriggerUpdateObserver(this);
    BRASKO_AddAlarmStateObserver(this);
}

bool CAlarmManager::StartupAlarmProc()
{
    if (!m_initialised.load())
        return false;
    if (m_running.load())
        return true;
    // A stop may leave the event set, and the new thread would then end after one pass.
    m_stopEvent.ResetEvent();
    // Set before the thread exists, because its loop tests the flag first; a failed creation takes
    // it back.
    m_running = true;
    m_thread = CMyThread::CreateThd(&CAlarmManager::TimeElapseThread, this, __FILE__, __LINE__,
                                    "报警时钟延迟处理线程！");
    if (!m_thread) {
        m_running = false;
        return false;
    }
    return true;
}

void CAlarmManager::StopAlarmProc()
{
    m_running = false;
    // Wakes the thread from its wait, so that a stop need not sit out the 500 ms.
    m_stopEvent.SetEvent();
    if (m_thread)
        CMyThread::DestroyThd(m_thread, __FILE__, __LINE__, "报警时钟延迟处理线程！");
}

void CAlarmManager::UnReady()
{
    if (m_ready) {
        m_ready = false;
        HALVARD_DelTriggerUpdateObserver(this);
        BRASKO_DelAlarmStateObserver(this);
    }
    RemoveAll();
}

void CAlarmManager::Quit()
{
    // Leaves the thread, the observers and the rules alone; it lets Initial take a new factory and
    // makes StartupAlarmProc refuse until then.
    m_initialised = false;
}

void* CAlarmManager::TimeElapseThread(void* self)
{
    auto* manager = static_cast<CAlarmManager*>(self);
    while (manager->m_running.load()) {
        const auto start = std::chrono::steady_clock::now();
        manager->TimeElapseProc(PASS_PERIOD_MS);
        // Bounds the record: at 4096 entries the oldest 2048 go, and the push below makes 2049.
        if (manager->m_passDurations.size() >= 4096)
            manager->m_passDurations.erase(manager->m_passDurations.begin(), manager->m_passDurations.begin() + 2048);
        manager->m_passDurations.push_back(uint32_t(std::chrono::duration_cast<std::chrono::microseconds>(
                                                        std::chrono::steady_clock::now() - start)
                                                        .count()));
        if (manager->m_stopEvent.WaitEvent(PASS_PERIOD_MS) == 0)
            break;
    }
    return nullptr;
}

// Tests ranges, so it depends on the order of the enum values; PTZ is ruled out separately.
bool CAlarmManager::IsDrivable(const CTriggerNode& rule)
{
    const unsigned char type = rule.GetAlarmType();
    const unsigned char action = rule.GetTriggerType();
    const bool hasIn = type >= OSSIC_ALARM_TYPE::ALARM_MOTION && type <= OSSIC_ALARM_TYPE::ALARM_VIDEO_LOSS;
    const bool hasOut = action >= VEYRA_DEFINE::TRIGGER_RECORD && action <= VEYRA_DEFINE::TRIGGER_EMAIL &&
                        action != VEYRA_DEFINE::TRIGGER_PTZ;
    return hasIn && hasOut;
}

void CAlarmManager::AddAlarmTrigger(CTriggerNode* rule)
{
    if (!rule)
        return;
    if (!IsDrivable(*rule)) {
        CDebugLog::NormalLog("alarm rule without an input or an output skipped", __FILE__, __LINE__);
        return;
    }
    m_lock.Lock();
    CAlarmAbstractFactory* factory = m_factory;
    m_lock.Unlock();
    // Built outside the lock, so that construction does not hold up states or timer passes.
    auto* alarm = new CAlarm(*rule, factory, &m_queueStats);
    if (!alarm->IsUsable()) {
        CDebugLog::NormalLog("alarm rule whose input or output could not be made skipped", __FILE__, __LINE__);
        delete alarm;
        return;
    }
    m_lock.Lock();
    m_alarms[AlarmKey(rule->GetNodeID(), rule->GetAlarmType())].insert(alarm);
    m_lock.Unlock();
}

// Searches m_alarms whatever map is passed. The result stays valid only until the rule is deleted,
// so a caller that goes on using it should hold m_lock.
bool CAlarmManager::GetAlarm(CTriggerNode* rule, AlarmMap&, CAlarm*& alarm)
{
    alarm = nullptr;
    if (!rule)
        return false;
    m_lock.Lock();
    auto it = m_alarms.find(AlarmKey(rule->GetNodeID(), rule->GetAlarmType()));
    if (it != m_alarms.end()) {
        for (CAlarm* a : it->second) {
            if (*a == *rule) {
                alarm = a;
                break;
            }
        }
    }
    m_lock.Unlock();
    return alarm != nullptr;
}

void CAlarmManager::DelAlarmTrigger(CTriggerNode* rule)
{
    CAlarm* alarm = nullptr;
    // GetAlarm locks again inside this section, so m_lock has to be recursive. Holding it
    // throughout makes lookup and erase one step. A null rule finds nothing, and deleting a null
    // pointer does nothing.
    m_lock.Lock();
    if (GetAlarm(rule, m_alarms, alarm)) {
        auto it = m_alarms.find(AlarmKey(rule->GetNodeID(), rule->GetAlarmType()));
        it->second.erase(alarm);
        if (it->second.empty())
            m_alarms.erase(it);
    }
    m_lock.Unlock();
    delete alarm; // closes an open output, outside the manager lock
}

void CAlarmManager::UpdateState(signed char, unsigned int value, ALARM_INDEX index, signed char state)
{
    ++m_statesReceived;
    const _net_alarm_state_info info{value, index.m_nodeID, index.m_alarmType, {0, 0}, state};
    // Any nonzero state counts as on: state 2 gives on = 1, while info keeps the 2.
    const signed char on = state != 0 ? 1 : 0;
    m_lock.Lock();
    auto it = m_alarms.find(AlarmKey(index.m_nodeID, index.m_alarmType));
    if (it != m_alarms.end()) {
        for (CAlarm* alarm : it->second)
            alarm->AlarmIn(on, info);
    }
    m_lock.Unlock();
}

void CAlarmManager::RemoveAll()
{
    std::vector<CAlarm*> doomed;
    m_lock.Lock();
    for (auto& entry : m_alarms)
        doomed.insert(doomed.end(), entry.second.begin(), entry.second.end());
    m_alarms.clear();
    m_lock.Unlock();
    for (CAlarm* alarm : doomed)
        delete alarm;
}

void CAlarmManager::TimeElapseProc(unsigned int elapsed)
{
    m_lock.Lock();
    // One reading serves the whole pass, so all schedules are judged at the same moment.
    const AlarmClockTime now = m_clock ? m_clock() : LocalClock();
    for (auto& entry : m_alarms) {
        for (CAlarm* alarm : entry.second)
            alarm->Timer(elapsed, now);
    }
    m_lock.Unlock();
}

void CAlarmManager::SetScheduleClock(std::function<AlarmClockTime()> clock)
{
    m_lock.Lock();
    m_clock = std::move(clock);
    m_lock.Unlock();
}

AlarmClockTime CAlarmManager::LocalClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Weekday with Sunday as 0, then seconds since midnight: 08:30:15 gives 30615.
    return {unsigned(local.tm_wday), unsigned(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec)};
}

std::vector<uint32_t> CAlarmManager::TakePassDurations()
{
    std::vector<uint32_t> out;
    // The record has no lock, so while the thread runs the result is empty. The swap also clears
    // it.
    if (!m_running.load())
        out.swap(m_passDurations);
    return out;
}

size_t CAlarmManager::GetAlarmCount()
{
    size_t n = 0;
    m_lock.Lock();
    for (auto& entry : m_alarms)
        n += entry.second.size();
    m_lock.Unlock();
    return n;
}

void CAlarmManager::ForEachAlarm(const AlarmKey& key, const std::function<void(CAlarm*)>& fn)
{
    m_lock.Lock();
    auto it = m_alarms.find(key);
    if (it != m_alarms.end()) {
        for (CAlarm* alarm : it->second)
            fn(alarm);
    }
    m_lock.Unlock();
}
