#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "corvane/Alarm/AlarmDefine.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/ObserverList.h"

// Receiver of linkage notices, called on the notifier's thread. It must not wait for the GUI
// thread: it queues what it needs and returns.
class CAlarmTriggerObserver
{
public:
    virtual ~CAlarmTriggerObserver() {}
    virtual void Update(_net_alarm_state_info state, unsigned int action, unsigned int targetNodeID,
                        unsigned int parameter, signed char on) = 0;
};

// Alarm-linkage notifier: outputs publish notices, its thread hands them to every observer, in
// observer pointer order and in queue order. A pass hands over the next preview open together
// with the notices queued before it (no observer acts on those), so preview opens come one per
// pass and nothing else takes a pass of its own. At most one preview open per camera waits: a
// later open of that camera is merged into it (the open takes its fields), a close of a rule
// merged into it takes that rule out (the open then carries the fields of the latest rule still
// on), and the open goes only when every merged rule has closed (the observers then see none of
// those opens and closes). An open of a rule whose preview close waits takes that close away
// (the observers act on opens only), so that after a storm of alarms going on and off the wait is
// bounded by the number of cameras.
class CAppNetTriggerCtrl : public CSingleton<CAppNetTriggerCtrl>
{
public:
    struct alarm_and_triggerInfo {
        _net_alarm_state_info state;
        uint32_t action;
        uint32_t targetNodeID;
        uint32_t parameter;
        int8_t on;
    };

    // Notices kept while delivery lags; beyond it the least needed one is dropped.
    enum { MAX_QUEUED_NOTICES = 1000 };
    enum { PASS_PERIOD_MS = 50 };
    // At most one warning line about drops per this period.
    enum { DROP_LINE_PERIOD_MS = 10000 };

    CAppNetTriggerCtrl();
    ~CAppNetTriggerCtrl() override;
    CAppNetTriggerCtrl(const CAppNetTriggerCtrl&) = delete;
    CAppNetTriggerCtrl& operator=(const CAppNetTriggerCtrl&) = delete;

    bool Start();
    // Joins the thread; queued notices stay.
    void Stop();

    void SetAlarmTrigger(_net_alarm_state_info state, unsigned int action, unsigned int targetNodeID,
                         unsigned int parameter, signed char on);
    void AddObserver(CAlarmTriggerObserver* observer);
    // Returns only when no delivery to the observer runs on another thread; an observer may
    // remove itself inside its own Update.
    void DeleteObserver(CAlarmTriggerObserver* observer);
    // Empties the queue.
    void RemoveAll();
    void NotifyObserver(const alarm_and_triggerInfo& notice);

    // One pass of the thread: takes the notices up to and including the oldest preview open and
    // delivers them in order. False when none waited.
    bool TriggerProc();

    bool IsRunning() const { return m_running.load(); }
    size_t GetQueueLength();
    // The passes the queue needs to drain: one per waiting preview open, one more for what follows
    // the last of them.
    size_t GetPassesToDrain();
    size_t GetLongestQueue() const { return m_longestQueue.load(); }
    uint64_t GetDroppedCount() const { return m_dropped.load(); }
    // Monotonic milliseconds for the pacing of the drop warnings (tests set it; empty restores).
    void SetClock(std::function<uint64_t()> clock);

private:
    static void* TriggerProcThread(void* self);
    // Caller holds m_lock. Makes room for one notice; true when one was dropped.
    bool DropOne();
    // Caller holds m_lock. Merges a preview open or close into the waiting open of its camera;
    // true when nothing is left to queue.
    bool MergePreview(const alarm_and_triggerInfo& notice);
    // Caller holds m_lock. Removes the notice from the queue and its indexes.
    void Erase(std::list<alarm_and_triggerInfo>::iterator it);
    uint64_t NowMs();
    void LogDrops(bool dropped);

    CLock m_lock;
    // The notices in publication order, and those no observer acts on (all but preview opens)
    // in the same order, so that a drop finds its notice at once.
    std::list<alarm_and_triggerInfo> m_queue;
    std::deque<std::list<alarm_and_triggerInfo>::iterator> m_unneeded;
    // The waiting preview open of each camera (target node ID) with the opens of the rules merged
    // into it that are still on, oldest first; and the waiting preview close of each rule (alarm
    // source, alarm type, target).
    using RuleKey = std::tuple<uint32_t, uint8_t, uint32_t>;
    struct WaitingOpen {
        std::list<alarm_and_triggerInfo>::iterator it;
        std::vector<alarm_and_triggerInfo> rules;
    };
    std::unordered_map<uint32_t, WaitingOpen> m_pendingOpens;
    std::map<RuleKey, std::list<alarm_and_triggerInfo>::iterator> m_pendingCloses;
    CObserverList<CAlarmTriggerObserver> m_observers;

    pthread_t m_thread = 0;
    std::atomic<bool> m_running{false};
    CMyEvent m_stopEvent;

    std::atomic<size_t> m_longestQueue{0};
    std::atomic<uint64_t> m_dropped{0};
    // Under m_lock: drops not yet told, and when the last warning line went out.
    uint64_t m_dropsUntold = 0;
    bool m_lineWritten = false;
    uint64_t m_lastLineMs = 0;
    std::function<uint64_t()> m_clock;
};

static_assert(offsetof(CAppNetTriggerCtrl::alarm_and_triggerInfo, state) == 0);
static_assert(offsetof(CAppNetTriggerCtrl::alarm_and_triggerInfo, action) == 12);
static_assert(offsetof(CAppNetTriggerCtrl::alarm_and_triggerInfo, targetNodeID) == 16);
static_assert(offsetof(CAppNetTriggerCtrl::alarm_and_triggerInfo, parameter) == 20);
static_assert(offsetof(CAppNetTriggerCtrl::alarm_and_triggerInfo, on) == 24);
