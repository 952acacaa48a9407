/*
 * Queues alarm linkage notices from publishers and delivers them to observers on a thread of its
 * own. SetAlarmTrigger() first tries to fold a preview notice into one already waiting, and
 * otherwise appends it and records its position in the indexes. The thread runs TriggerProc() once
 * per period, which takes a batch under m_lock and calls the observers after releasing it. The
 * indexes hold iterators into m_queue, so queue and indexes must change together under that lock.
 * Stop() ends the thread, and the destructor calls it as well.
 */
#include "corvane/Alarm/AppNetTriggerCtrl.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>

#include "layer3_abstract/MyThread.h"

namespace {

bool IsPreviewOpen(const CAppNetTriggerCtrl::alarm_and_triggerInfo& notice)
{
    return notice.action == VEYRA_DEFINE::TRIGGER_PREVIEW && notice.on != 0;
}

bool IsPreviewClose(const CAppNetTriggerCtrl::alarm_and_triggerInfo& notice)
{
    return notice.action == VEYRA_DEFINE::TRIGGER_PREVIEW && notice.on == 0;
}

// A preview rule is its alarm source and type and its target; its close carries the state of the
// alarm that opened it.
std::tuple<uint32_t, uint8_t, uint32_t> RuleOf(const CAppNetTriggerCtrl::alarm_and_triggerInfo& notice)
{
    return std::make_tuple(notice.state.nodeID, notice.state.alarmType, notice.targetNodeID);
}


} // namespace

CAppNetTriggerCtrl::CAppNetTriggerCtrl()
    : m_stopEvent(false, true)
{
}

CAppNetTriggerCtrl::~CAppNetTriggerCtrl()
{
    Stop();
}

bool CAppNetTriggerCtrl::Start()
{
    if (m_running.load())
        return true;
    // An earlier Stop() may have left the event set, which would end the new thread after its
    // first pass.
    m_stopEvent.ResetEvent();
    // Set before the thread exists, because its loop tests the flag first and would quit at once
    // on false.
    m_running = true;
    m_thread = CMyThread::CreateThd(&CAppNetTriggerCtrl::TriggerProcThread, this, __FILE__, __LINE__,
                                    "报警联动通知处理线程！");
    if (!m_thread) {
        m_running = false;
        return false;
    }
    return true;
}

void CAppNetTriggerCtrl::Stop()
{
    // The exchange lets one caller through per start, so the destructor can call Stop() again
    // without joining the thread twice.
    if (!m_running.exchange(false))
        return;
    m_stopEvent.SetEvent();
    CMyThread::DestroyThd(m_thread, __FILE__, __LINE__, "报警联动通知处理线程！");
}

void* CAppNetTriggerCtrl::TriggerProcThread(void* self)
{
    auto* ctrl = static_cast<CAppNetTriggerCtrl*>(self);
    while (ctrl->m_running.load()) {
        ctrl->TriggerProc();
        // A result of 0 means the stop event was set; otherwise the period has run out and the
        // next pass begins. With 50 ms between passes and one preview open per pass, at most about
        // 20 opens go out per second.
        if (ctrl->m_stopEvent.WaitEvent(PASS_PERIOD_MS) == 0)
            break;
    }
    return nullptr;
}

void CAppNetTriggerCtrl::SetAlarmTrigger(_net_alarm_state_info state, unsigned int action,
                                         unsigned int targetNodeID, unsigned int parameter, signed char on)
{
    const alarm_and_triggerInfo notice{state, action, targetNodeID, parameter, on};
    m_lock.Lock();
    // Merging comes before the limit check: a merged notice adds no entry, so it must not push
    // another one out of a full queue.
    if (MergePreview(notice)) {
        m_lock.Unlock();
        return;
    }
    const bool dropped = m_queue.size() >= MAX_QUEUED_NOTICES && DropOne();
    m_queue.push_back(notice);
    // List iterators stay valid while other entries come and go, which lets the indexes keep them.
    const auto added = std::prev(m_queue.end());
    if (IsPreviewOpen(notice)) {
        // Nothing is overwritten here: had an open for this target been waiting, MergePreview()
        // would have returned true.
        m_pendingOpens[targetNodeID] = WaitingOpen{added, {notice}};
    } else {
        m_unneeded.push_back(added);
        if (IsPreviewClose(notice))
            m_pendingCloses[RuleOf(notice)] = added;
    }
    if (m_queue.size() > m_longestQueue.load())
        m_longestQueue = m_queue.size();
    m_lock.Unlock();
    if (dropped)
        LogDrops(true);
}

// Example for one target: open A is queued, open B then overwrites that entry with its own fields,
// close B restores those of A, and close A removes the entry.
bool CAppNetTriggerCtrl::MergePreview(const alarm_and_triggerInfo& notice)
{
    if (notice.action != VEYRA_DEFINE::TRIGGER_PREVIEW)
        return false;
    const RuleKey rule = RuleOf(notice);
    if (notice.on != 0) {
        const auto close = m_pendingCloses.find(rule);
        if (close != m_pendingCloses.end()) {
            const auto it = close->second;
            // Every close in m_pendingCloses is also in m_unneeded, so the search succeeds. It
            // must run before Erase(), which leaves m_unneeded alone and ends the iterator's life.
            m_unneeded.erase(std::find(m_unneeded.begin(), m_unneeded.end(), it));
            Erase(it);
        }
    }
    const auto pending = m_pendingOpens.find(notice.targetNodeID);
    if (pending == m_pendingOpens.end())
        return false;
    WaitingOpen& open = pending->second;
    const auto merged = std::find_if(open.rules.begin(), open.rules.end(),
                                     [&](const alarm_and_triggerInfo& n) { return RuleOf(n) == rule; });
    if (notice.on != 0) {
        // A repeated open of a rule moves to the end, so that back() is the latest one still on.
        if (merged != open.rules.end())
            open.rules.erase(merged);
        open.rules.push_back(notice);
    } else {
        // The rule has no part in the waiting open, for instance because its own open was
        // delivered earlier, so the close is queued by itself.
        if (merged == open.rules.end())
            return false;
        open.rules.erase(merged);
        if (open.rules.empty()) {
            // Erase() also removes the map entry that `open` refers to, so the reference must not
            // be used after this call.
            Erase(open.it);
            return true;
        }
    }
    *open.it = open.rules.back(); // in place: the camera keeps its turn
    return true;
}

void CAppNetTriggerCtrl::Erase(std::list<alarm_and_triggerInfo>::iterator it)
{
    // The index entries go first, as their keys are read from the notice itself. Callers take the
    // notice out of m_unneeded themselves.
    if (IsPreviewOpen(*it)) {
        const auto open = m_pendingOpens.find(it->targetNodeID);
        if (open != m_pendingOpens.end() && open->second.it == it)
            m_pendingOpens.erase(open);
    } else if (IsPreviewClose(*it)) {
        const auto close = m_pendingCloses.find(RuleOf(*it));
        // A second close of the same rule takes over the index entry while the first is still
        // queued. Comparing iterators keeps the removal of the first from dropping the entry of
        // the second.
        if (close != m_pendingCloses.end() && close->second == it)
            m_pendingCloses.erase(close);
    }
    m_queue.erase(it);
}

bool CAppNetTriggerCtrl::DropOne()
{
    // The newest preview opens are what the operator must see; anything else goes first.
    if (!m_unneeded.empty()) {
        const auto it = m_unneeded.front();
        m_unneeded.pop_front();
        Erase(it);
    } else {
        // With m_unneeded empty, the queue holds preview opens alone, and the oldest goes together
        // with the rules merged into it.
        Erase(m_queue.begin());
    }
    ++m_dropped;
    ++m_dropsUntold;
    return true;
}

void CAppNetTriggerCtrl::LogDrops(bool dropped)
{
    uint64_t count = 0;
    // Read before locking, since NowMs() takes m_lock itself.
    const uint64_t now = NowMs();
    m_lock.Lock();
    // A first drop at 0 ms is told at once, one at 3000 ms is only counted, and the first pass
    // from 10000 ms on reports it.
    if (m_dropsUntold && (dropped || m_lineWritten) &&
        (!m_lineWritten || now - m_lastLineMs >= DROP_LINE_PERIOD_MS)) {
        count = m_dropsUntold;
        m_dropsUntold = 0;
        m_lineWritten = true;
        m_lastLineMs = now;
    }
    m_lock.Unlock();
    if (count)
        qWarning("alarm linkage: %llu notices dropped, queue full", static_cast<unsigned long long>(count));
}

void CAppNetTriggerCtrl::AddObserver(CAlarmTriggerObserver* observer)
{
    m_observers.Add(observer);
}

void CAppNetTriggerCtrl::DeleteObserver(CAlarmTriggerObserver* observer)
{
    m_observers.Remove(observer);
}

void CAppNetTriggerCtrl::RemoveAll()
{
    // All four containers are emptied under one lock, because the indexes would otherwise point at
    // erased entries.
    m_lock.Lock();
    m_queue.clear();
    m_unneeded.clear();
    m_pendingOpens.clear();
    m_pendingCloses.clear();
    m_lock.Unlock();
}

void CAppNetTriggerCtrl::NotifyObserver(const alarm_and_triggerInfo& notice)
{
    auto observers = m_observers.Snapshot();
    // std::less orders pointers to unrelated objects consistently, which a plain < does not
    // promise.
    std::sort(observers.begin(), observers.end(),
              [](const auto& a, const auto& b) { return std::less<CAlarmTriggerObserver*>()(a->observer, b->observer); });
    for (const auto& handle : observers) {
        m_observers.Call(handle, [&](CAlarmTriggerObserver* o) {
            o->Update(notice.state, notice.action, notice.targetNodeID, notice.parameter, notice.on);
        });
    }
}

bool CAppNetTriggerCtrl::TriggerProc()
{
    std::vector<alarm_and_triggerInfo> batch;
    m_lock.Lock();
    while (!m_queue.empty()) {
        // Kept in a variable because the front entry is gone by the time the loop decides whether
        // to end.
        const bool open = IsPreviewOpen(m_queue.front());
        // A notice nobody acts on is the oldest of its list, if it is this one.
        if (!open && !m_unneeded.empty() && m_unneeded.front() == m_queue.begin())
            m_unneeded.pop_front();
        batch.push_back(m_queue.front());
        Erase(m_queue.begin());
        if (open)
            break;
    }
    m_lock.Unlock();
    // The tail of a burst is told once its period has passed.
    LogDrops(false);
    // The lock is free here, so a slow observer does not hold up publishers.
    for (const alarm_and_triggerInfo& notice : batch)
        NotifyObserver(notice);
    return !batch.empty();
}

size_t CAppNetTriggerCtrl::GetQueueLength()
{
    m_lock.Lock();
    const size_t n = m_queue.size();
    m_lock.Unlock();
    return n;
}

size_t CAppNetTriggerCtrl::GetPassesToDrain()
{
    m_lock.Lock();
    const size_t opens = m_pendingOpens.size();
    // For record, open A, open B, e-mail the passes take two, one and one notices: two opens plus
    // the tail make 3.
    const bool tail = !m_queue.empty() && !IsPreviewOpen(m_queue.back());
    m_lock.Unlock();
    return opens + (tail ? 1 : 0);
}

void CAppNetTriggerCtrl::SetClock(std::function<uint64_t()> clock)
{
    m_lock.Lock();
    m_clock = std::move(clock);
    m_lock.Unlock();
}

uint64_t CAppNetTriggerCtrl::NowMs()
{
    m_lock.Lock();
    // Copied under the lock and called outside it, so SetClock() may replace the function
    // meanwhile.
    std::function<uint64_t()> clock = m_clock;
    m_lock.Unlock();
    if (clock)
        return clock();
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}
