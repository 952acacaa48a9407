#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "corvane/Alarm/Alarm.h"
#include "corvane/Alarm/AlarmDefine.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Singleton.h"
#include "platform/brasko/Brasko.h"
#include "platform/halvard/Halvard.h"

class CAlarmAbstractFactory;

// The client's alarm-linkage engine: one CAlarm per trigger rule, fed with the devices' alarm
// states and driven by a 500 ms pass on its own thread.
class CAlarmManager : public CSingleton<CAlarmManager>, public CTrigggerUpdate, public CAlarmStateObserver
{
public:
    typedef std::pair<unsigned int, unsigned char> AlarmKey; // source node, alarm type
    typedef std::map<AlarmKey, std::set<CAlarm*>> AlarmMap;

    enum { PASS_PERIOD_MS = 500 };

    CAlarmManager();
    // Stops the thread, removes both registrations and every rule.
    ~CAlarmManager() override;
    CAlarmManager(const CAlarmManager&) = delete;
    CAlarmManager& operator=(const CAlarmManager&) = delete;

    bool Initial(CAlarmAbstractFactory* factory);
    // Registers with the trigger library (which replays its rules), then with the network library.
    void Ready();
    bool StartupAlarmProc();
    void StopAlarmProc();
    void UnReady();
    void Quit();

    void AddAlarmTrigger(CTriggerNode* rule) override;
    void DelAlarmTrigger(CTriggerNode* rule) override;
    // Network thread: queues the state on every rule of the node and type.
    void UpdateState(signed char flag, unsigned int value, ALARM_INDEX index, signed char state) override;

    bool GetAlarm(CTriggerNode* rule, AlarmMap& map, CAlarm*& alarm);
    void RemoveAll();
    // One pass of the timer thread.
    void TimeElapseProc(unsigned int elapsed);

    // The clock of the schedule checks, read once per pass; empty restores the local wall clock.
    void SetScheduleClock(std::function<AlarmClockTime()> clock);
    static AlarmClockTime LocalClock();

    // Counters for tests and benchmarks.
    size_t GetAlarmCount();
    // Calls fn(alarm) for each alarm of the key under the manager lock.
    void ForEachAlarm(const AlarmKey& key, const std::function<void(CAlarm*)>& fn);
    uint64_t GetStatesReceived() const { return m_statesReceived.load(); }
    uint64_t GetReductionCount() const { return m_queueStats.reductions.load(); }
    size_t GetLongestQueue() const { return m_queueStats.longestQueue.load(); }
    bool IsRunning() const { return m_running.load(); }
    // Durations of the thread's passes in microseconds, the latest kept; read while it is stopped.
    std::vector<uint32_t> TakePassDurations();

private:
    static void* TimeElapseThread(void* self);
    static bool IsDrivable(const CTriggerNode& rule);

    AlarmMap m_alarms;
    CLock m_lock;
    CAlarmAbstractFactory* m_factory = nullptr;
    std::atomic<bool> m_initialised{false};
    pthread_t m_thread = 0;
    std::atomic<bool> m_running{false};
    CMyEvent m_stopEvent;
    bool m_ready = false;
    std::function<AlarmClockTime()> m_clock; // under m_lock
    CAlarmQueueStats m_queueStats;
    std::atomic<uint64_t> m_statesReceived{0};
    std::vector<uint32_t> m_passDurations; // the thread's own
};
