/*
 * Opens, tracks and closes live, talk and broadcast streams, and asks again for those that failed
 * or ended. CreateRealStream records a task under the library's ID, ExecuteTask sends it and
 * DestroyStream removes it. Open results come in through a relay and stream ends through
 * StreamCapture; both update the task, publish events and may queue its ID for the worker thread,
 * which runs a pass about once a second. m_taskLock guards the tasks and m_queueLock the queue;
 * where both are held, m_taskLock is taken first, and the reverse order could deadlock.
 */
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "corvane/display/DecodeFactory_Soft.h"
#include "layer3_abstract/MyThread.h"
#include "layer3_abstract/SysHelper.h"
#include "platform/brasko/Brasko.h"
#include "quillet/Quillet.h"
#include "quillet/QuilletRequest.h"
#include "quillet/QuilletStream.h"
#include "tandrel/NodeIterator.h"

int CLiveStreamNetCalls::GetConnectState(unsigned int nodeID) { return BRASKO_GetConnectState(nodeID); }

int CLiveStreamNetCalls::GetNodeConnectTimes(unsigned int deviceID) { return QUILLET_GetNodeConnectTimes(deviceID); }

void CLiveStreamNetCalls::Run(unsigned int taskID) { QUILLET_Run(taskID); }

namespace {

// What libquillet holds as the receiver of a controller's opens. It outlives the controller: a
// result that libquillet delivers after the controller is gone (a request still in its queue or
// on its way) reaches nobody.
class ResultRelay : public CWaitObserver
{
public:
    explicit ResultRelay(CAppLiveAndTalkbackStreamCtrl* target) : m_target(target) {}

    void OnWaitForResult(unsigned int operationID, unsigned int reportedID, signed char ok, CBufferData* reply,
                         void* user) override
    {
        // The count goes up before the target is read. The other way round, Detach could see zero
        // while a delivery already holds the pointer and is about to call through it.
        m_inFlight.fetch_add(1);
        if (CAppLiveAndTalkbackStreamCtrl* target = m_target.load())
            target->OnWaitForResult(operationID, reportedID, ok, reply, user);
        m_inFlight.fetch_sub(1);
    }

    // Returns when no delivery to the controller runs, and none starts afterwards.
    void Detach()
    {
        // Clearing the target turns away new deliveries, and the loop then waits for those that
        // had already read it. It must not be called from inside a delivery, whose own count would
        // keep the loop going for ever.
        m_target.store(nullptr);
        while (m_inFlight.load() != 0)
            std::this_thread::yield();
    }

private:
    std::atomic<CAppLiveAndTalkbackStreamCtrl*> m_target;
    std::atomic<int> m_inFlight{0};
};

// Guards both the map of live relays and the list of detached ones.
std::mutex g_relayLock;

// Every relay stays until the process ends (libquillet may hold it); the live ones by controller.
std::map<const CAppLiveAndTalkbackStreamCtrl*, ResultRelay*>& Relays()
{
    // Made on first use and never deleted, so the map can be used during static initialisation and
    // is still there if a controller is destroyed while the process exits.
    static auto* relays = new std::map<const CAppLiveAndTalkbackStreamCtrl*, ResultRelay*>;
    return *relays;
}

std::vector<std::unique_ptr<ResultRelay>>& DetachedRelays()
{
    static auto* relays = new std::vector<std::unique_ptr<ResultRelay>>;
    return *relays;
}

// Gives null for a controller that is not, or no longer, in the map.
CWaitObserver* RelayOf(const CAppLiveAndTalkbackStreamCtrl* ctrl)
{
    std::lock_guard<std::mutex> guard(g_relayLock);
    auto it = Relays().find(ctrl);
    return it == Relays().end() ? nullptr : it->second;
}

// A plain function, because the resolver is set as a function pointer. The instance is looked up
// at each call, so registering at start-up does not touch the controller.
bool TaskNodeOf(unsigned int streamID, unsigned int& nodeID)
{
    return CAppLiveAndTalkbackStreamCtrl::Instance()->GetTaskNodeID(streamID, nodeID);
}

// The talk decoders find the node of a stream through this control's tasks, from start-up on.
[[maybe_unused]] const bool kTaskNodesResolved = (CDecodeFactory_Soft::SetTaskNodeResolver(&TaskNodeOf), true);

} // namespace

CAppLiveAndTalkbackStreamCtrl::CAppLiveAndTalkbackStreamCtrl() : m_stop(false, false), m_calls(&m_ownCalls)
{
    std::lock_guard<std::mutex> guard(g_relayLock);
    // Registered in the constructor, so that the first CreateRealStream already finds a relay to
    // hand to the library.
    Relays()[this] = new ResultRelay(this);
}

CAppLiveAndTalkbackStreamCtrl::~CAppLiveAndTalkbackStreamCtrl()
{
    ResultRelay* relay = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_relayLock);
        auto it = Relays().find(this);
        if (it != Relays().end()) {
            relay = it->second;
            Relays().erase(it);
            DetachedRelays().emplace_back(relay);
        }
    }
    // Runs after g_relayLock is released. A delivery being waited for may notify an observer that
    // opens another stream, and that open takes g_relayLock in RelayOf.
    if (relay)
        relay->Detach();
    // Comes before the records are deleted, because a running pass looks tasks up in m_tasks.
    Stop();
    m_taskLock.Lock();
    for (auto& task : m_tasks)
        delete task.second;
    m_tasks.clear();
    m_taskLock.Unlock();
    m_queueLock.Lock();
    m_queue.clear();
    m_queueLock.Unlock();
}

bool CAppLiveAndTalkbackStreamCtrl::Initial() { return true; }

bool CAppLiveAndTalkbackStreamCtrl::Start()
{
    if (m_thread)
        return true;
    // An earlier Stop may have left the event set, and a restarted thread could then end after its
    // first pass.
    m_stop.ResetEvent();
    CMyThread::CreateThd(&CAppLiveAndTalkbackStreamCtrl::ThreadExecuteTask, this, &m_thread,
                         "AppLiveAndTalkbackStreamCtrl", __LINE__, "自动重新请求流线程");
    // The flag keeps a repeated Start from registering the observers twice and tells Stop whether
    // there is anything to take back.
    if (!m_observing) {
        QUILLET_AddLiveStreamObserver(this);
        QUILLET_AddTalkbackStreamObserver(this);
        m_observing = true;
    }
    return true;
}

void CAppLiveAndTalkbackStreamCtrl::Stop()
{
    if (m_thread) {
        // Wakes the thread from its wait between passes, so that ending it need not sit out the
        // rest of the second.
        m_stop.SetEvent();
        CMyThread::DestroyThd(m_thread, "AppLiveAndTalkbackStreamCtrl", __LINE__, "自动重新请求流线程");
    }
    if (m_observing) {
        QUILLET_DelTalkbackStreamObserver(this);
        QUILLET_DelLiveStreamObserver(this);
        m_observing = false;
    }
}

void CAppLiveAndTalkbackStreamCtrl::Quit() {}

void CAppLiveAndTalkbackStreamCtrl::SetNetCalls(CLiveStreamNetCalls* calls) { m_calls = calls ? calls : &m_ownCalls; }

// Obtains an ID from the library and records the task, but sends nothing; ExecuteTask does that.
// The broadcast value chooses between the two talk requests and has no effect on which live
// request is made. An unsupported type or an ID of 0 from the library returns 0 and leaves no
// record.
unsigned int CAppLiveAndTalkbackStreamCtrl::CreateRealStream(unsigned int nodeID,
                                                            VEYRA_DEFINE::OSSIC_STREAM_TYPE streamType,
                                                            void* userParam, unsigned int broadcast)
{
    unsigned int taskID = 0;
    if (streamType == VEYRA_DEFINE::OSSIC_STREAM_TALK) {
        taskID = broadcast ? QUILLET_RequestOpenBroadcastStream(nodeID, userParam, RelayOf(this))
                           : QUILLET_RequestOpenTalkStream(nodeID, userParam, RelayOf(this));
    } else if (streamType >= VEYRA_DEFINE::OSSIC_STREAM_MAIN && streamType <= VEYRA_DEFINE::OSSIC_STREAM_AUDIO) {
        taskID = QUILLET_RequestOpenLiveStream(nodeID, static_cast<unsigned char>(streamType), 0, userParam,
                                               RelayOf(this));
    } else {
        return 0;
    }
    if (!taskID)
        return 0;
    auto* task = new CNetTaskInfo;
    task->nodeID = nodeID;
    task->streamType = streamType;
    task->broadcast = broadcast;
    task->userParam = userParam;
    task->state = 0;
    // Read when an open fails: a failed talk or broadcast open is published but not queued again.
    task->reRequest = streamType != VEYRA_DEFINE::OSSIC_STREAM_TALK;
    m_taskLock.Lock();
    // For a new ID the map makes a null slot, on which delete does nothing.
    CNetTaskInfo*& slot = m_tasks[taskID];
    delete slot; // an ID handed out again replaces a record its owner never closed
    slot = task;
    m_taskLock.Unlock();
    return taskID;
}

bool CAppLiveAndTalkbackStreamCtrl::ExecuteTask(unsigned int taskID)
{
    m_taskLock.Lock();
    auto it = m_tasks.find(taskID);
    if (it == m_tasks.end()) {
        m_taskLock.Unlock();
        return false;
    }
    // Copied under the lock, since DestroyStream on another thread may delete the record as soon
    // as the lock is released.
    CNetTaskInfo copy = *it->second;
    it->second->state = STATE_REQUESTING;
    m_taskLock.Unlock();
    // The state and this event come before Run. A quick answer could otherwise have its state
    // overwritten by STATE_REQUESTING, or its event seen ahead of the request.
    Publish(EVENT_REQUESTING, copy.userParam, taskID, 0, copy.nodeID, copy.streamType);
    m_calls->Run(taskID);
    return true;
}

void CAppLiveAndTalkbackStreamCtrl::DestroyStream(unsigned int taskID)
{
    // The record leaves the table under the lock; the close goes to the library after it is
    // released, because the library's delivery thread may be waiting for this lock.
    m_taskLock.Lock();
    auto it = m_tasks.find(taskID);
    if (it == m_tasks.end()) {
        m_taskLock.Unlock();
        return;
    }
    CNetTaskInfo* task = it->second;
    // Once erased, the record belongs to this call alone. A second DestroyStream or a late result
    // finds nothing and returns, and a queued entry for the ID is dropped by the next pass that
    // takes it.
    m_tasks.erase(it);
    m_taskLock.Unlock();
    if (task->streamType == VEYRA_DEFINE::OSSIC_STREAM_TALK) {
        if (task->broadcast)
            QUILLET_RequestCloseBroadcastStream(taskID, 0);
        else
            QUILLET_RequestCloseTalkStream(taskID, 0);
    } else {
        QUILLET_RequestCloseLiveStream(taskID, 0);
    }
    // The event needs these values after the record is freed.
    const CNetTaskInfo copy = *task;
    delete task;
    Publish(EVENT_CLOSED, copy.userParam, taskID, 0, copy.nodeID, copy.streamType);
}

void CAppLiveAndTalkbackStreamCtrl::OnWaitForResult(unsigned int operationID, unsigned int, signed char ok,
                                                    CBufferData*, void*)
{
    // Read before anything else here, since a later call could replace the last error.
    const unsigned int error = ok ? 0u : static_cast<unsigned int>(CSysHelper::GetLastError());
    m_taskLock.Lock();
    auto it = m_tasks.find(operationID);
    if (it == m_tasks.end()) {
        m_taskLock.Unlock();
        return;
    }
    it->second->state = error;
    const CNetTaskInfo copy = *it->second;
    m_taskLock.Unlock();

    if (ok) {
        Publish(EVENT_OPENED, copy.userParam, operationID, 0, copy.nodeID, copy.streamType);
        return;
    }
    // Decides between telling the observers and asking again. Without reRequest, or for an invalid
    // parameter, the failure is published and not queued. When not connected, a node missing from
    // the tree gets neither; a dial count of 1 queues silently with skip 1; a count of 2 publishes
    // and queues with skip 0. Any other error publishes and queues with skip 0.
    bool publish = true;
    bool queueAfter = false;
    if (!copy.reRequest || error == ERROR_INVALID_PARAMETER) {
        // shown, never asked for again
    } else if (error == ERROR_NOT_CONNECTED) {
        // The node tree and the connection count are asked outside the task lock.
        const unsigned int device = DeviceOf(copy.nodeID);
        if (!device) {
            publish = false;
        } else if (m_calls->GetNodeConnectTimes(device) < 2) {
            // Still within the first dial: run again on the next pass, silently.
            publish = false;
            m_taskLock.Lock();
            // The task may have been destroyed while the lock was free. Checking and queuing under
            // one lock keeps a destroyed task out of the queue.
            if (m_tasks.count(operationID))
                Queue(operationID, 1);
            m_taskLock.Unlock();
        } else {
            queueAfter = true;
        }
    } else {
        queueAfter = true;
    }
    if (publish)
        Publish(EVENT_OPEN_FAILED, copy.userParam, operationID, error, copy.nodeID, copy.streamType);
    // Queued after the failure event, so that the worker cannot publish the next EVENT_REQUESTING
    // ahead of the failure it follows.
    if (queueAfter) {
        m_taskLock.Lock();
        if (m_tasks.count(operationID))
            Queue(operationID, 0);
        m_taskLock.Unlock();
    }
}

void CAppLiveAndTalkbackStreamCtrl::StreamCapture(unsigned int streamID, const char* data, unsigned long length,
                                                  unsigned int flag)
{
    // Null data with length 0 is taken as the end of the stream; ordinary stream data is ignored
    // here.
    if (data || length)
        return;
    m_taskLock.Lock();
    auto it = m_tasks.find(streamID);
    if (it == m_tasks.end()) {
        m_taskLock.Unlock();
        return;
    }
    it->second->state = flag;
    const CNetTaskInfo copy = *it->second;
    m_taskLock.Unlock();
    // Called on the library's delivery thread: the node tree is asked without the task lock.
    const bool nodeExists = COneNodeIterator(copy.nodeID).GetNode() != nullptr;
    m_taskLock.Lock();
    // Looked up again because the lock was released for the tree query. A task destroyed meanwhile
    // gets no event and no entry. If just the node is gone, the event still goes out but nothing
    // is queued.
    const bool alive = m_tasks.count(streamID) != 0;
    if (alive && nodeExists)
        Queue(streamID, 0);
    m_taskLock.Unlock();
    if (alive)
        Publish(EVENT_ENDED, copy.userParam, streamID, flag, copy.nodeID, copy.streamType);
}

unsigned int CAppLiveAndTalkbackStreamCtrl::DeviceOf(unsigned int nodeID)
{
    COneNodeIterator it(nodeID);
    CLocalNode* node = it.GetNode();
    if (!node)
        return 0;
    return node->IsChannel() ? node->GetDevID() : nodeID;
}

// Returns -1 when the node is not in the tree, 1 for a dial count of 0 or 1, and 0 from 2 upwards.
// OnWaitForResult uses the same limit to keep early failures silent.
int CAppLiveAndTalkbackStreamCtrl::IsFirstConnecting(unsigned int nodeID)
{
    const unsigned int device = DeviceOf(nodeID);
    if (!device)
        return -1;
    return m_calls->GetNodeConnectTimes(device) < 2 ? 1 : 0;
}

// For an unknown task the result is false and nodeID keeps the caller's value.
bool CAppLiveAndTalkbackStreamCtrl::GetTaskNodeID(const unsigned int& taskID, unsigned int& nodeID)
{
    m_taskLock.Lock();
    auto it = m_tasks.find(taskID);
    const bool found = it != m_tasks.end();
    if (found)
        nodeID = it->second->nodeID;
    m_taskLock.Unlock();
    return found;
}

bool CAppLiveAndTalkbackStreamCtrl::GetTaskStreamType(const unsigned int& taskID,
                                                      VEYRA_DEFINE::OSSIC_STREAM_TYPE& streamType)
{
    m_taskLock.Lock();
    auto it = m_tasks.find(taskID);
    const bool found = it != m_tasks.end();
    if (found)
        streamType = it->second->streamType;
    m_taskLock.Unlock();
    return found;
}

bool CAppLiveAndTalkbackStreamCtrl::IsSuccessOpend(unsigned int taskID)
{
    m_taskLock.Lock();
    auto it = m_tasks.find(taskID);
    const bool opened = it != m_tasks.end() && it->second->state == 0;
    m_taskLock.Unlock();
    return opened;
}

bool CAppLiveAndTalkbackStreamCtrl::SendTalkStreamData(unsigned int nodeID, const void* data, unsigned int length)
{
    return QUILLET_SendTalkStreamData(nodeID, data, length);
}

void CAppLiveAndTalkbackStreamCtrl::Queue(unsigned int taskID, unsigned char skip)
{
    // Taken here, so callers may hold m_taskLock but must not hold m_queueLock.
    m_queueLock.Lock();
    m_queue.push_back(Entry{taskID, skip});
    m_queueLock.Unlock();
}

std::list<std::pair<unsigned int, unsigned char>> CAppLiveAndTalkbackStreamCtrl::QueuedEntries()
{
    // A copy, so the caller can walk it without holding the lock while the worker goes on.
    std::list<std::pair<unsigned int, unsigned char>> out;
    m_queueLock.Lock();
    for (const Entry& e : m_queue)
        out.emplace_back(e.taskID, e.skip);
    m_queueLock.Unlock();
    return out;
}

int CAppLiveAndTalkbackStreamCtrl::RunRequestPass()
{
    int taken = 0;
    m_stats.passes.fetch_add(1, std::memory_order_relaxed);
    // The limit is what ends a pass when nodes stay disconnected, because their entries go back to
    // the tail and are taken again. A single such entry is taken 100 times, and the pass returns
    // 100.
    while (taken < static_cast<int>(PASS_LIMIT)) {
        m_queueLock.Lock();
        if (m_queue.empty() || m_queue.front().taskID == 0) {
            m_queueLock.Unlock();
            break;
        }
        // Copied and removed before the queue lock is released, so m_taskLock is never requested
        // while m_queueLock is held.
        const Entry entry = m_queue.front();
        m_queue.pop_front();
        m_queueLock.Unlock();
        ++taken;

        m_stats.taskLocks.fetch_add(1, std::memory_order_relaxed);
        m_taskLock.Lock();
        auto it = m_tasks.find(entry.taskID);
        // The task was destroyed after it was queued. Its entry is dropped but still counts
        // towards the limit.
        if (it == m_tasks.end()) {
            m_taskLock.Unlock();
            continue;
        }
        const unsigned int nodeID = it->second->nodeID;
        m_taskLock.Unlock();
        // A non-zero skip goes straight to the request without asking for the connection state;
        // OnWaitForResult sets it for failures within the first dial.
        bool run = entry.skip != 0;
        if (!run) {
            // The connection state is asked outside the task lock; a task destroyed meanwhile
            // is dropped.
            m_stats.stateQueries.fetch_add(1, std::memory_order_relaxed);
            const bool connected = m_calls->GetConnectState(nodeID) != 0;
            m_stats.taskLocks.fetch_add(1, std::memory_order_relaxed);
            m_taskLock.Lock();
            if (m_tasks.count(entry.taskID)) {
                if (connected)
                    run = true;
                else
                    Queue(entry.taskID, 0);
            }
            m_taskLock.Unlock();
        }
        // Called with no lock held, since ExecuteTask takes m_taskLock itself. It looks the task
        // up once more and does nothing if it has gone.
        if (run)
            ExecuteTask(entry.taskID);
    }
    return taken;
}

void* CAppLiveAndTalkbackStreamCtrl::ThreadExecuteTask(void* self)
{
    auto* ctrl = static_cast<CAppLiveAndTalkbackStreamCtrl*>(self);
    for (;;) {
        ctrl->RunRequestPass();
        // A timeout after 1000 ms starts the next pass, and any other result ends the thread. The
        // first pass runs at once, and a stop during a pass is noticed when that pass is over.
        if (ctrl->m_stop.WaitEvent(PASS_WAIT_MS) != WAIT_TIMEOUT)
            break;
    }
    return nullptr;
}

void CAppLiveAndTalkbackStreamCtrl::Publish(unsigned int code, void* userParam, unsigned int taskID,
                                            unsigned long long word3, unsigned int nodeID, unsigned int streamType)
{
    MV_INTERACTION_DEF::event_notify_param event;
    event.words[0] = code;
    event.words[1] = OwnerWord(userParam);
    event.words[2] = taskID;
    event.words[3] = word3;
    // The error code for a failed open, the capture flag for an ended stream, and 0 for the other
    // events.
    event.words[4] = nodeID;
    event.words[5] = streamType;
    NotifyObserver(event);
}
