#include "platform/brasko/Brasko.h"

#include "layer3_abstract/MyThread.h"

#include <errno.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/ObserverList.h"
#include "platform/brasko/BraskoInternal.h"
#include "platform/brasko/brasko_testing.h"

using brasko_wire::FrameHeader;

namespace {

using Clock = std::chrono::steady_clock;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

constexpr size_t kMaxQueuedBytes = 32u * 1024u * 1024u;

std::atomic<BraskoReplyHook> g_replyHook{nullptr};
constexpr unsigned int kTestNodeID = 0xFFFFFFFFu;

struct OutReq {
    uint32_t command = 0;
    GUID task = {};
    CCmdProcObject* proc = nullptr;
    CCmdProcParameter* holder = nullptr;
};

struct TaskRec {
    _ossic_pack_cmd_extend_task rec{};
    CCmdProcObject* proc = nullptr;
};

}  // namespace

struct BraskoNetNodeData {
    CNetNode* self = nullptr;
    uint32_t id = 0;
    uint32_t type = 0;
    uint32_t peerIP = 0;  // network order, taken when the connection was handed over
    std::vector<unsigned int> channels;
    std::map<uint32_t, CCmdProcObject*> procs;  // own clones, by command
    std::unique_ptr<CLoginCmdProcBase> ownLogin;
    // Serialises the sends of this node (the sending side of its processors). No delivery holds
    // it: a send never waits for a delivery.
    std::recursive_mutex send;

    // Deliveries of received frames in progress; a removal waits until none is left and lets no
    // new one start.
    std::mutex deliverLock;
    std::condition_variable delivered;
    int delivering = 0;
    bool deliveriesEnded = false;

    // Whether the node counts in the connection states (BraskoCore::stateLock).
    bool counted = false;
    bool uncounted = false;

    std::mutex io;  // fd and the send queue
    int fd = -1;
    std::deque<std::vector<uint8_t>> sendq;
    size_t sendOffset = 0;
    size_t queued = 0;
    bool armedOut = false;

    mutable std::mutex reqLock;
    std::map<uint32_t, OutReq> outstanding;
    // Holders whose reply (or failure) is being delivered: out of the outstanding list, not yet
    // done. A waiting request returns only once its holder has left both.
    std::multiset<CCmdProcParameter*> replying;
    std::condition_variable replied;
    uint32_t nextSeq = 1;

    bool Pending(const CCmdProcParameter* holder) const {
        if (replying.count(const_cast<CCmdProcParameter*>(holder))) return true;
        return std::any_of(outstanding.begin(), outstanding.end(),
                           [&](const std::pair<const uint32_t, OutReq>& kv) { return kv.second.holder == holder; });
    }
    // Called with reqLock held, for an entry just taken out of the list.
    void BeginReply(const OutReq& r) {
        if (r.holder) replying.insert(r.holder);
    }
    void EndReply(const OutReq& r) {
        if (!r.holder) return;
        {
            std::lock_guard<std::mutex> g(reqLock);
            replying.erase(replying.find(r.holder));
        }
        replied.notify_all();
    }

    mutable std::mutex taskLock;
    std::vector<TaskRec> tasks;

    std::atomic<int> refs{0};
    std::atomic<bool> loggedIn{false};
    std::atomic<bool> closing{false};   // no more sends
    std::atomic<bool> closeOnce{false}; // the close has begun
    std::atomic<int64_t> lastRecv{0};
    std::atomic<int64_t> lastSend{0};
    brasko_wire::FrameReader reader;  // the I/O thread only

    CCmdProcObject* Find(uint32_t command) {
        auto it = procs.find(command);
        if (it != procs.end()) return it->second;
        if (command == OSSIC_CMD_LOGIN && ownLogin) return ownLogin.get();
        return nullptr;
    }
};

struct BraskoCore {
    std::mutex lock;
    std::atomic<unsigned int> appType{0x1201};
    std::atomic<unsigned int> appID{0};
    std::map<uint32_t, std::map<uint32_t, CCmdProcObject*>> registry;
    std::set<CNetNode*> table;  // every node not yet closed
    std::map<std::pair<uint32_t, uint32_t>, signed char> recordStates;

    CObserverList<CConnectStateObserver> connectObservers;
    CObserverList<CAlarmStateObserver> alarmObservers;

    // Logged-in nodes per node ID, the device's own and its channels'.
    std::mutex stateLock;
    std::unordered_map<uint32_t, unsigned> connected;

    std::atomic<unsigned int> commandTimeoutMs{15000};
    std::atomic<unsigned int> keepaliveMs{5000};
    std::atomic<unsigned int> livenessMs{15000};

    // I/O thread.
    std::mutex ioLock;
    int epfd = -1;
    int wakefd = -1;
    std::thread ioThread;
    std::atomic<bool> ioRunning{false};
    std::mutex jobLock;
    std::vector<std::function<void()>> jobs;  // run on the I/O thread
    std::condition_variable jobsDone;
    uint64_t jobsPosted = 0;
    uint64_t jobsRun = 0;

    static BraskoCore& Get() {
        static BraskoCore* core = new BraskoCore;  // lives for the process
        return *core;
    }

    void StartIo();
    void StopIo();
    void Post(std::function<void()> job);
    void WaitJobs();
    void Wake() {
        if (wakefd >= 0) {
            uint64_t one = 1;
            if (::write(wakefd, &one, sizeof one) < 0) {
            }
        }
    }
    void IoLoop();
    void HandleReadable(CNetNode* node);
    void Flush(BraskoNetNodeData* d);
    void Dispatch(CNetNode* node, const brasko_wire::FrameView& f);
    void CheckTimers();
    void Close(CNetNode* node, bool deleted);
    void FinishClose(CNetNode* node, bool wasLoggedIn);
    void Announce(BraskoNetNodeData* d, signed char state);
    void Release(CNetNode* node);
    void CountConnected(BraskoNetNodeData* d);
    void UncountConnected(BraskoNetNodeData* d);
    bool OnIoThread() const { return std::this_thread::get_id() == ioThread.get_id(); }
    bool AddNode(const NET_NODE_INFO* info, const unsigned int* channelIDs, unsigned int count, CNetNode** out);
};

// ---- sending ---------------------------------------------------------------------------------

namespace {

bool QueueFrame(BraskoNetNodeData* d, std::vector<uint8_t>&& frame) {
    std::lock_guard<std::mutex> g(d->io);
    if (d->fd < 0 || d->closing) return false;
    if (d->queued + frame.size() > kMaxQueuedBytes) return false;
    d->queued += frame.size();
    d->sendq.push_back(std::move(frame));
    d->lastSend = NowMs();
    BraskoCore::Get().Flush(d);
    return true;
}

void EncodeFrame(std::vector<uint8_t>& out, uint8_t kind, uint32_t command, uint32_t seq, uint32_t status,
                 uint32_t target, const GUID& task, const void* data, uint32_t length) {
    FrameHeader h;
    h.kind = kind;
    h.command = command;
    h.sequence = seq;
    h.status = status;
    h.target = target;
    std::memcpy(h.guid, &task, 16);
    brasko_wire::AppendFrame(out, h, data, length);
}

GUID GuidOf(const uint8_t* p) {
    GUID g;
    std::memcpy(&g, p, 16);
    return g;
}

}  // namespace

// Sends what the socket takes now; arms EPOLLOUT for the rest. Called with d->io held.
void BraskoCore::Flush(BraskoNetNodeData* d) {
    while (!d->sendq.empty() && d->fd >= 0) {
        std::vector<uint8_t>& f = d->sendq.front();
        ssize_t n = ::send(d->fd, f.data() + d->sendOffset, f.size() - d->sendOffset, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // The receive side notices the loss; drop what is queued.
                d->sendq.clear();
                d->queued = 0;
                d->sendOffset = 0;
            }
            break;
        }
        d->sendOffset += size_t(n);
        if (d->sendOffset == f.size()) {
            d->queued -= f.size();
            d->sendq.pop_front();
            d->sendOffset = 0;
        }
    }
    const bool wantOut = !d->sendq.empty();
    if (wantOut != d->armedOut && d->fd >= 0 && epfd >= 0) {
        epoll_event ev{};
        ev.events = uint32_t(EPOLLIN | EPOLLRDHUP) | (wantOut ? uint32_t(EPOLLOUT) : 0u);
        ev.data.ptr = d->self;
        epoll_ctl(epfd, EPOLL_CTL_MOD, d->fd, &ev);
        d->armedOut = wantOut;
    }
}

bool BraskoNodeAccess::Send(CNetNode* node, _ossic_pack_cmd& header, const GUID& task, const void* data,
                            uint32_t length, CCmdProcObject* waiter, CCmdProcParameter* holder) {
    BraskoNetNodeData* d = node->d;
    if (d->closing || length > brasko_wire::kMaxPayload) return false;
    uint32_t seq;
    {
        std::lock_guard<std::mutex> g(d->reqLock);
        seq = d->nextSeq++;
        if (d->nextSeq == 0) d->nextSeq = 1;
        if (waiter) {
            OutReq r;
            r.command = header.command;
            r.task = task;
            r.proc = waiter;
            r.holder = holder;
            if (holder) holder->AddRef();
            d->outstanding[seq] = r;
        }
    }
    header.sequence = seq;
    std::vector<uint8_t> frame;
    EncodeFrame(frame, header.kind, header.command, seq, header.status, header.target, task, data, length);
    if (QueueFrame(d, std::move(frame))) return true;
    if (waiter) {
        OutReq r;
        {
            std::lock_guard<std::mutex> g(d->reqLock);
            auto it = d->outstanding.find(seq);
            if (it == d->outstanding.end()) return false;
            r = it->second;
            d->outstanding.erase(it);
        }
        if (r.holder) r.holder->Release();
    }
    return false;
}

// ---- I/O thread ------------------------------------------------------------------------------

void BraskoCore::StartIo() {
    std::lock_guard<std::mutex> g(ioLock);
    if (ioRunning) return;
    epfd = epoll_create1(EPOLL_CLOEXEC);
    wakefd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.ptr = nullptr;
    epoll_ctl(epfd, EPOLL_CTL_ADD, wakefd, &ev);
    ioRunning = true;
    ioThread = std::thread([this] {
        CMyThread::SetCurrentThreadName("BraskoIO");
        IoLoop();
    });
}

void BraskoCore::StopIo() {
    std::lock_guard<std::mutex> g(ioLock);
    if (!ioRunning) return;
    ioRunning = false;
    Wake();
    if (ioThread.joinable()) ioThread.join();
    // Jobs posted after the last pass run here.
    std::vector<std::function<void()>> left;
    {
        std::lock_guard<std::mutex> j(jobLock);
        left.swap(jobs);
    }
    for (auto& job : left) job();
    {
        std::lock_guard<std::mutex> j(jobLock);
        jobsRun += left.size();
    }
    jobsDone.notify_all();
    ::close(epfd);
    ::close(wakefd);
    epfd = -1;
    wakefd = -1;
}

void BraskoCore::Post(std::function<void()> job) {
    bool inline_run = false;
    {
        std::lock_guard<std::mutex> j(jobLock);
        if (!ioRunning || std::this_thread::get_id() == ioThread.get_id()) {
            inline_run = !ioRunning;
        }
        if (!inline_run) {
            jobs.push_back(std::move(job));
            ++jobsPosted;
        }
    }
    if (inline_run) {
        job();
        return;
    }
    Wake();
}

void BraskoCore::WaitJobs() {
    if (std::this_thread::get_id() == ioThread.get_id()) return;
    std::unique_lock<std::mutex> j(jobLock);
    const uint64_t target = jobsPosted;
    jobsDone.wait(j, [&] { return jobsRun >= target || !ioRunning; });
}

void BraskoCore::IoLoop() {
    epoll_event events[64];
    while (ioRunning) {
        int n = epoll_wait(epfd, events, 64, 50);
        for (int i = 0; i < n; ++i) {
            if (!events[i].data.ptr) {
                uint64_t v;
                while (::read(wakefd, &v, sizeof v) > 0) {
                }
                continue;
            }
            CNetNode* node = static_cast<CNetNode*>(events[i].data.ptr);
            BraskoNetNodeData* d = node->d;
            if (events[i].events & EPOLLOUT) {
                std::lock_guard<std::mutex> g(d->io);
                Flush(d);
            }
            if (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) HandleReadable(node);
        }
        std::vector<std::function<void()>> run;
        {
            std::lock_guard<std::mutex> j(jobLock);
            run.swap(jobs);
        }
        for (auto& job : run) job();
        if (!run.empty()) {
            {
                std::lock_guard<std::mutex> j(jobLock);
                jobsRun += run.size();
            }
            jobsDone.notify_all();
        }
        CheckTimers();
    }
}

void BraskoCore::HandleReadable(CNetNode* node) {
    BraskoNetNodeData* d = node->d;
    bool lost = false;
    {
        std::lock_guard<std::mutex> g(d->io);
        if (d->fd < 0) return;
        // At most 1 MiB per pass: the frames are dispatched in between, and a peer that sends
        // without pause neither starves them nor grows the buffer without bound (the socket
        // stays readable for the next pass).
        for (int reads = 0; reads < 16; ++reads) {
            uint8_t* p = d->reader.Reserve(65536);
            ssize_t r = ::recv(d->fd, p, 65536, MSG_DONTWAIT);
            if (r > 0) {
                d->reader.Commit(size_t(r));
                d->lastRecv = NowMs();
                if (r < 65536) break;
                continue;
            }
            if (r == 0) lost = true;
            else if (errno == EINTR) continue;
            else if (errno != EAGAIN && errno != EWOULDBLOCK) lost = true;
            break;
        }
    }
    brasko_wire::FrameView f;
    for (;;) {
        brasko_wire::Decode dec = d->reader.Next(f);
        if (dec == brasko_wire::Decode::kNeedMore) break;
        if (dec == brasko_wire::Decode::kBad) {
            lost = true;
            break;
        }
        {
            std::lock_guard<std::mutex> g(d->deliverLock);
            if (d->closing || d->deliveriesEnded) break;
            ++d->delivering;
        }
        Dispatch(node, f);
        {
            std::lock_guard<std::mutex> g(d->deliverLock);
            --d->delivering;
        }
        d->delivered.notify_all();
    }
    if (lost) Close(node, false);
}

void BraskoCore::CheckTimers() {
    const int64_t now = NowMs();
    std::vector<CNetNode*> nodes;
    {
        std::lock_guard<std::mutex> g(lock);
        for (CNetNode* n : table) {
            n->d->refs++;
            nodes.push_back(n);
        }
    }
    for (CNetNode* n : nodes) {
        BraskoNetNodeData* d = n->d;
        if (!d->closing) {
            if (now - d->lastRecv >= int64_t(livenessMs.load())) {
                Close(n, false);
            } else if (now - d->lastSend >= int64_t(keepaliveMs.load())) {
                _ossic_pack_cmd h{};
                h.command = OSSIC_CMD_KEEPALIVE;
                h.kind = brasko_wire::kRequest;
                h.target = d->id;
                BraskoNodeAccess::Send(n, h, GUID_NULL, nullptr, 0, nullptr, nullptr);
            }
        }
        Release(n);
    }
}

void BraskoCore::Dispatch(CNetNode* node, const brasko_wire::FrameView& f) {
    BraskoNetNodeData* d = node->d;
    const FrameHeader& h = f.header;
    const GUID guid = GuidOf(h.guid);
    switch (h.kind) {
    case brasko_wire::kReply: {
        if (h.command == OSSIC_CMD_KEEPALIVE) return;
        OutReq r;
        {
            std::lock_guard<std::mutex> g(d->reqLock);
            auto it = d->outstanding.find(h.sequence);
            if (it == d->outstanding.end() || it->second.command != h.command) return;
            r = it->second;
            d->outstanding.erase(it);
            d->BeginReply(r);
        }
        if (BraskoReplyHook hook = g_replyHook.load()) hook(r.holder);
        if (h.command == OSSIC_CMD_LOGIN && h.status == 0 && h.length >= brasko_wire::kLoginSuccessSize &&
            !d->loggedIn.exchange(true)) {
            CountConnected(d);
            Announce(d, 1);
        }
        _ossic_net_reply reply{};
        reply.command = h.command;
        reply.sequence = h.sequence;
        reply.status = h.status;
        reply.target = h.target;
        reply.task = guid;
        reply.data = f.payload;
        reply.length = h.length;
        {
            BraskoDeliveryScope scope(r.proc, guid);
            r.proc->m_pCurHolder = r.holder;
            r.proc->m_pCurReply = &reply;
            r.proc->OnReplyCommandProc(f.payload, h.length, true);
            r.proc->m_pCurReply = nullptr;
            r.proc->m_pCurHolder = nullptr;
        }
        d->EndReply(r);
        if (r.holder) r.holder->Release();
        return;
    }
    case brasko_wire::kRequest: {
        uint32_t status = 0;
        if (h.command != OSSIC_CMD_KEEPALIVE) {
            if (h.command == 0x10002 || h.command == 0x20002 || h.command == 0x30002) node->ForgetLiveTask(guid);
            CCmdProcObject* p = d->Find(h.command);
            if (!p) {
                status = kErrNoReply;
            } else {
                BraskoDeliveryScope scope(p, guid);
                if (!p->OnRequestCommandProc(f.payload, h.length, true)) status = kErrNoReply;
            }
        }
        std::vector<uint8_t> out;
        uint8_t code[4];
        brasko_wire::PutU32(code, status);
        EncodeFrame(out, brasko_wire::kReply, h.command, h.sequence, status, d->id, guid, code, status ? 4 : 0);
        QueueFrame(d, std::move(out));
        return;
    }
    case brasko_wire::kNotice:
    case brasko_wire::kData: {
        // Parameters live on the stack and point into the receive buffer: nothing is allocated
        // or copied per frame.
        CCmdProcObject* p = d->Find(h.command);
        auto deliver = [&](CCmdProcParam& param) {
            if (!p) return;
            param.m_ownsData = 0;
            param.m_pData = const_cast<uint8_t*>(f.payload);
            param.m_dataLen = h.length;
            BraskoDeliveryScope scope(p, guid);
            p->ExecuteCommand(&param);
        };
        switch (h.command) {
        case 0x10002:
        case 0x20002:
        case 0x30002: {
            node->ForgetLiveTask(guid);
            CCmProcParamTaskComplete t;
            t.m_code = h.length >= 4 ? brasko_wire::GetU32(f.payload) : 0;
            t.m_guid = guid;
            deliver(t);
            return;
        }
        case 0xA01: {
            if (h.length < 8) return;
            CCmProcParamAlarmInfo a;
            a.m_value = brasko_wire::GetU32(f.payload);
            a.m_kind = f.payload[4];
            a.m_index = f.payload[5];
            a.m_state = f.payload[6];
            deliver(a);
            return;
        }
        case 0xA04: {
            if (h.length < 8) return;
            CCmProcParamDevRecordInfo r;
            r.m_channel = brasko_wire::GetU32(f.payload);
            r.m_state = f.payload[4];
            deliver(r);
            return;
        }
        case 0x20001:
        case 0x30001: {
            CCmdProcParamPlayStreamZRDevice ps;
            ps.m_guid = guid;
            deliver(ps);
            return;
        }
        default: {
            CCmdProcParam plain;
            deliver(plain);
            return;
        }
        }
    }
    default:
        return;
    }
}

void BraskoCore::Announce(BraskoNetNodeData* d, signed char state) {
    if (d->id == kTestNodeID) return;
    connectObservers.ForEach([&](CConnectStateObserver* o) {
        o->UpdateState(0, d->type, d->id, state);
        for (unsigned int ch : d->channels) o->UpdateState(0, 0x81, ch, state);
    });
}

void BraskoCore::Release(CNetNode* node) {
    if (--node->d->refs == 0) delete node;
}

void BraskoCore::CountConnected(BraskoNetNodeData* d) {
    if (d->id == kTestNodeID) return;
    std::lock_guard<std::mutex> g(stateLock);
    if (d->counted || d->uncounted) return;  // a close came first: it stays out
    d->counted = true;
    ++connected[d->id];
    for (unsigned int ch : d->channels) ++connected[ch];
}

void BraskoCore::UncountConnected(BraskoNetNodeData* d) {
    std::lock_guard<std::mutex> g(stateLock);
    d->uncounted = true;
    if (!d->counted) return;
    d->counted = false;
    auto drop = [&](uint32_t id) {
        auto it = connected.find(id);
        if (it != connected.end() && --it->second == 0) connected.erase(it);
    };
    drop(d->id);
    for (unsigned int ch : d->channels) drop(ch);
}

// Takes the node out of the table and closes its socket at once; the reports that follow (failed
// requests, ended tasks, "not connected") run on the I/O thread.
void BraskoCore::Close(CNetNode* node, bool deleted) {
    BraskoNetNodeData* d = node->d;
    if (d->closeOnce.exchange(true)) return;
    if (!deleted) d->closing = true;
    bool inTable;
    {
        std::lock_guard<std::mutex> g(lock);
        inTable = table.erase(node) != 0;
    }
    UncountConnected(d);
    if (deleted) {
        // Stop the open tasks while the connection still lives.
        std::vector<TaskRec> tasks;
        {
            std::lock_guard<std::mutex> g(d->taskLock);
            tasks = d->tasks;
        }
        for (const TaskRec& t : tasks) {
            const unsigned int stop = t.proc->GetStopCommand();
            if (stop == 0xFFFFFFFFu) continue;
            std::unique_ptr<CCmdProcParam> sp(t.proc->GetStopCommandParam(&t.rec));
            if (!sp) continue;
            CCmdProcObject* sproc = d->Find(stop);
            if (sproc) {
                std::lock_guard<std::recursive_mutex> g(d->send);
                BraskoDeliveryScope sending(nullptr, GUID_NULL);
                sproc->ExecuteCommand(sp.get());
            }
        }
        d->closing = true;
        // Give the queued stops a short time to go out.
        const int64_t until = NowMs() + 200;
        for (;;) {
            int fd;
            {
                std::lock_guard<std::mutex> g(d->io);
                Flush(d);
                if (d->sendq.empty() || d->fd < 0) break;
                fd = d->fd;
            }
            const int64_t left = until - NowMs();
            if (left <= 0) break;
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, int(left));
        }
    }
    {
        std::lock_guard<std::mutex> g(d->io);
        if (d->fd >= 0) {
            if (epfd >= 0) epoll_ctl(epfd, EPOLL_CTL_DEL, d->fd, nullptr);
            ::shutdown(d->fd, SHUT_RDWR);
            ::close(d->fd);
            d->fd = -1;
        }
        d->sendq.clear();
        d->queued = 0;
    }
    {
        // A removal returns only when no delivery of a received frame runs any more. On the I/O
        // thread none but the caller's own can be in progress.
        std::unique_lock<std::mutex> l(d->deliverLock);
        d->deliveriesEnded = true;
        if (deleted && !OnIoThread()) d->delivered.wait(l, [d] { return d->delivering == 0; });
    }
    const bool wasLoggedIn = d->loggedIn.exchange(false);
    Post([this, node, wasLoggedIn, inTable] {
        FinishClose(node, wasLoggedIn);
        if (inTable) Release(node);  // the table's reference
        Release(node);               // the connection's reference
    });
}

void BraskoCore::FinishClose(CNetNode* node, bool wasLoggedIn) {
    BraskoNetNodeData* d = node->d;
    std::map<uint32_t, OutReq> waiting;
    {
        std::lock_guard<std::mutex> g(d->reqLock);
        waiting.swap(d->outstanding);
        for (auto& kv : waiting) d->BeginReply(kv.second);
    }
    for (auto& kv : waiting) {
        {
            BraskoDeliveryScope scope(kv.second.proc, kv.second.task);
            kv.second.proc->m_pCurHolder = kv.second.holder;
            kv.second.proc->NetDisconnectNeedReply();
            kv.second.proc->m_pCurHolder = nullptr;
        }
        d->EndReply(kv.second);
        if (kv.second.holder) kv.second.holder->Release();
    }
    std::vector<TaskRec> tasks;
    {
        std::lock_guard<std::mutex> g(d->taskLock);
        tasks.swap(d->tasks);
    }
    for (const TaskRec& t : tasks) {
        const unsigned int done = t.proc->GetCompleteCommand();
        if (done == 0xFFFFFFFFu) continue;
        std::unique_ptr<CCmdProcParam> cp(t.proc->GetCompleteCommandParam(&t.rec));
        if (!dynamic_cast<CCmProcParamTaskComplete*>(cp.get())) {
            auto* tc = new CCmProcParamTaskComplete;
            tc->m_code = kErrSendFailed;
            tc->m_value = t.rec.source;
            tc->m_guid = t.rec.task;
            cp.reset(tc);
        }
        CCmdProcObject* cproc = d->Find(done);
        if (!cproc) continue;
        BraskoDeliveryScope scope(cproc, t.rec.task);
        cproc->ExecuteCommand(cp.get());
    }
    if (wasLoggedIn) Announce(d, 0);
}

void BRASKO_SetReplyHookForTests(BraskoReplyHook hook) { g_replyHook = hook; }

// ---- CNetNode --------------------------------------------------------------------------------

CNetNode::CNetNode() : d(new BraskoNetNodeData) { d->self = this; }

CNetNode::~CNetNode() {
    {
        std::lock_guard<std::mutex> g(d->io);
        if (d->fd >= 0) ::close(d->fd);
        d->fd = -1;
    }
    for (auto& kv : d->procs) delete kv.second;
    delete d;
}

unsigned int CNetNode::GetNodeID() const { return d->id; }
unsigned int CNetNode::GetNodeType() const { return d->type; }
bool CNetNode::IsConnected() const { return d->loggedIn && !d->closing; }
unsigned int CNetNode::GetPeerIP() const { return d->peerIP; }
const std::vector<unsigned int>& CNetNode::GetChannelIDs() const { return d->channels; }

bool CNetNode::ExecuteCommand(unsigned int command, const CCmdProcParam* param) {
    if (d->closing) return false;
    CCmdProcObject* p = d->Find(command);
    if (!p) return false;
    std::lock_guard<std::recursive_mutex> g(d->send);
    BraskoDeliveryScope sending(nullptr, GUID_NULL);
    return p->ExecuteCommand(param);
}

bool CNetNode::ExecuteCommandWaitForResult(unsigned int command, const CCmdProcParam* param) {
    if (!param || !param->m_pParameter) return false;
    CCmdProcParameter* holder = param->m_pParameter;
    if (!holder->m_pEvent) holder->m_pEvent = new CMyEvent(false, false);
    holder->m_pEvent->ResetEvent();
    holder->m_result = 0;
    holder->AddRef();
    if (!ExecuteCommand(command, param)) {
        holder->Release();
        return false;
    }
    // The request waits until its reply (or its failure) has been delivered whole: a reply taken
    // out of the list but still being delivered counts as pending.
    bool ok = false;
    std::unique_lock<std::mutex> l(d->reqLock);
    if (!d->Pending(holder)) {
        // No reply expected: the holder tells.
        l.unlock();
        ok = holder->m_pEvent->WaitEvent(0) == 0 && holder->m_result != 0;
    } else {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(BraskoCore::Get().commandTimeoutMs.load());
        const bool delivered = d->replied.wait_until(l, until, [&] { return !d->Pending(holder); });
        std::vector<CCmdProcParameter*> dropped;
        if (!delivered) {
            // Time-out: a late reply finds no request. A delivery already begun is waited for.
            for (auto it = d->outstanding.begin(); it != d->outstanding.end();) {
                if (it->second.holder == holder) {
                    dropped.push_back(holder);
                    it = d->outstanding.erase(it);
                } else {
                    ++it;
                }
            }
            d->replied.wait(l, [&] { return !d->Pending(holder); });
        }
        l.unlock();
        for (CCmdProcParameter* h : dropped) h->Release();
        ok = dropped.empty() && holder->m_result != 0;
    }
    holder->Release();
    return ok;
}

bool CNetNode::Login(const _ossic_net_login_info* login, CCmdProcParameter* wait) {
    if (!login || d->closing) return false;
    CCmdProcParam p;
    p.m_ownsData = 0;
    p.m_pData = reinterpret_cast<unsigned char*>(const_cast<_ossic_net_login_info*>(login));
    p.m_dataLen = sizeof(_ossic_net_login_info);
    p.m_pParameter = wait;
    return ExecuteCommand(OSSIC_CMD_LOGIN, &p);
}

void CNetNode::Disconnect() { BraskoCore::Get().Close(this, false); }

int CNetNode::AddReference(int) { return ++d->refs; }

int CNetNode::DecReference(int) {
    const int n = --d->refs;
    if (n == 0) delete this;
    return n;
}

void CNetNode::TriggerSend(int) {
    std::lock_guard<std::mutex> g(d->io);
    BraskoCore::Get().Flush(d);
}

bool CNetNode::AddRequest(CCmdProcObject* processor, const void*, unsigned int) {
    std::lock_guard<std::mutex> g(d->reqLock);
    return std::any_of(d->outstanding.begin(), d->outstanding.end(),
                       [&](const std::pair<const uint32_t, OutReq>& kv) { return kv.second.proc == processor; });
}

unsigned int CNetNode::GetRequestCount() const {
    std::lock_guard<std::mutex> g(d->reqLock);
    return unsigned(d->outstanding.size());
}

namespace {

TaskRec MakeTask(CCmdProcObject* processor, const GUID& task, const void* payload, unsigned int length) {
    TaskRec t;
    t.proc = processor;
    const _ossic_pack_cmd& h = processor->GetLastHeader();
    std::memcpy(t.rec.header, &h, 16);
    t.rec.source = h.source;
    t.rec.target = h.target;
    t.rec.kind = h.kind;
    t.rec.task = task;
    t.rec.payloadLength = payload ? std::min<unsigned int>(length, 8) : 0;
    if (t.rec.payloadLength) std::memcpy(t.rec.payload, payload, t.rec.payloadLength);
    return t;
}

}  // namespace

void CNetNode::RecordLiveTask(CCmdProcObject* processor, const GUID& task, const void* payload, unsigned int length) {
    if (!processor) return;
    TaskRec t = MakeTask(processor, task, payload, length);
    std::lock_guard<std::mutex> g(d->taskLock);
    for (TaskRec& e : d->tasks)
        if (e.rec.task == task) {
            e = t;
            return;
        }
    d->tasks.push_back(t);
}

void CNetNode::ForgetLiveTask(const GUID& task) {
    std::lock_guard<std::mutex> g(d->taskLock);
    d->tasks.erase(std::remove_if(d->tasks.begin(), d->tasks.end(), [&](const TaskRec& t) { return t.rec.task == task; }),
                   d->tasks.end());
}

void CNetNode::RecordFileTask(CCmdProcObject* processor, const GUID& task) { RecordLiveTask(processor, task, nullptr, 0); }
void CNetNode::EndFileTask(const GUID& task) { ForgetLiveTask(task); }

unsigned int CNetNode::GetTaskCount() const {
    std::lock_guard<std::mutex> g(d->taskLock);
    return unsigned(d->tasks.size());
}

// ---- iterator --------------------------------------------------------------------------------

CNetNodeIterator::CNetNodeIterator(unsigned int nodeID) {
    BraskoCore& c = BraskoCore::Get();
    std::lock_guard<std::mutex> g(c.lock);
    for (CNetNode* n : c.table)
        if (n->d->id == nodeID && n->d->loggedIn) {
            n->d->refs++;
            m_nodes.push_back(n);
        }
}

CNetNodeIterator::~CNetNodeIterator() {
    for (CNetNode* n : m_nodes) n->DecReference(0);
}

bool CNetNodeIterator::HasNext() const { return m_pos < m_nodes.size(); }
CNetNode* CNetNodeIterator::GetNext() { return m_pos < m_nodes.size() ? m_nodes[m_pos++] : nullptr; }

// ---- exports ---------------------------------------------------------------------------------

CAlarmStateObserver::~CAlarmStateObserver() {}
CConnectStateObserver::~CConnectStateObserver() {}

bool BRASKO_Initial(unsigned int appNodeType) {
    BraskoCore& c = BraskoCore::Get();
    c.appType = appNodeType;
    c.StartIo();
    return true;
}

bool BRASKO_Start() {
    BraskoCore::Get().StartIo();
    return true;
}

void BRASKO_Stop() {
    BraskoCore& c = BraskoCore::Get();
    std::vector<CNetNode*> nodes;
    {
        std::lock_guard<std::mutex> g(c.lock);
        for (CNetNode* n : c.table) {
            n->d->refs++;
            nodes.push_back(n);
        }
    }
    for (CNetNode* n : nodes) {
        c.Close(n, true);
        c.Release(n);
    }
    c.WaitJobs();
}

void BRASKO_Quit() {
    BRASKO_Stop();
    BraskoCore& c = BraskoCore::Get();
    c.StopIo();
    std::lock_guard<std::mutex> g(c.lock);
    for (auto& type : c.registry)
        for (auto& kv : type.second) delete kv.second;
    c.registry.clear();
    c.recordStates.clear();
}

void BRASKO_SetCurrentAppNodeID(unsigned int nodeID) { BraskoCore::Get().appID = nodeID; }
unsigned int BRASKO_GetCurrentAppNodeID() { return BraskoCore::Get().appID; }
unsigned int BRASKO_GetCurrentAppNodeType() { return BraskoCore::Get().appType; }

bool BRASKO_RegistCmdProcObject(unsigned int deviceType, int, CCmdProcObject* prototype) {
    if (!prototype) return false;
    CCmdProcObject* clone = prototype->CreateSelf();
    if (!clone) return false;
    BraskoCore& c = BraskoCore::Get();
    std::lock_guard<std::mutex> g(c.lock);
    CCmdProcObject*& slot = c.registry[deviceType][clone->GetCommand()];
    delete slot;
    slot = clone;
    return true;
}

const CCmdProcObject* BRASKO_FindCmdProcObject(unsigned int deviceType, unsigned int command) {
    BraskoCore& c = BraskoCore::Get();
    std::lock_guard<std::mutex> g(c.lock);
    auto t = c.registry.find(deviceType);
    if (t == c.registry.end()) return nullptr;
    auto it = t->second.find(command);
    return it == t->second.end() ? nullptr : it->second;
}

unsigned int BRASKO_GetCmdProcCount(unsigned int deviceType) {
    BraskoCore& c = BraskoCore::Get();
    std::lock_guard<std::mutex> g(c.lock);
    auto t = c.registry.find(deviceType);
    return t == c.registry.end() ? 0 : unsigned(t->second.size());
}

bool BRASKO_AddNetNode(const NET_NODE_INFO* info, const unsigned int* channelIDs, unsigned int count, CNetNode** out) {
    return BraskoCore::Get().AddNode(info, channelIDs, count, out);
}

bool BraskoCore::AddNode(const NET_NODE_INFO* info, const unsigned int* channelIDs, unsigned int count, CNetNode** out) {
    if (out) *out = nullptr;
    if (!info || info->socket < 0 || !out) return false;
    BraskoCore& c = *this;
    c.StartIo();
    CNetNode* node = new CNetNode;
    BraskoNetNodeData* d = node->d;
    d->id = info->nodeID;
    d->type = info->nodeType;
    if (channelIDs && count) d->channels.assign(channelIDs, channelIDs + count);
    {
        std::lock_guard<std::mutex> g(c.lock);
        auto t = c.registry.find(info->nodeType);
        if (t != c.registry.end()) {
            for (auto& kv : t->second) {
                CCmdProcObject* p = kv.second->CreateSelf();
                if (!p) continue;
                p->m_pNetNode = node;
                p->m_nodeID = d->id;
                d->procs[kv.first] = p;
            }
        }
    }
    if (!d->Find(OSSIC_CMD_LOGIN)) {
        d->ownLogin.reset(new CLoginCmdProcBase(OSSIC_CMD_LOGIN, 1));
        d->ownLogin->m_pNetNode = node;
        d->ownLogin->m_nodeID = d->id;
    }
    d->fd = info->socket;
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    if (getpeername(info->socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0 && peer.sin_family == AF_INET)
        d->peerIP = peer.sin_addr.s_addr;
    d->lastRecv = NowMs();
    d->lastSend = NowMs();
    d->refs = 3;  // the table, the caller and the connection
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.ptr = node;
    {
        std::lock_guard<std::mutex> g(c.lock);
        c.table.insert(node);
    }
    if (epoll_ctl(c.epfd, EPOLL_CTL_ADD, d->fd, &ev) != 0) {
        {
            std::lock_guard<std::mutex> g(c.lock);
            c.table.erase(node);
        }
        d->fd = -1;  // the socket stays with the caller
        d->closing = true;
        delete node;
        return false;
    }
    *out = node;
    return true;
}

void BRASKO_DelNetNode(CNetNode* node) {
    if (node) BraskoCore::Get().Close(node, true);
}

bool BRASKO_HasNetNode(unsigned int nodeID) {
    BraskoCore& c = BraskoCore::Get();
    std::lock_guard<std::mutex> g(c.lock);
    for (CNetNode* n : c.table)
        if (n->d->id == nodeID && n->d->loggedIn) return true;
    return false;
}

int BRASKO_GetConnectState(unsigned int nodeID) {
    if (nodeID == 0 || nodeID == kTestNodeID) return 0;
    BraskoCore& c = BraskoCore::Get();
    std::lock_guard<std::mutex> g(c.stateLock);
    return c.connected.count(nodeID) ? 1 : 0;
}

void BRASKO_AddConnectStateObserver(CConnectStateObserver* observer) {
    BraskoCore::Get().connectObservers.Add(observer);
}

void BRASKO_DelConnectStateObserver(CConnectStateObserver* observer) {
    BraskoCore::Get().connectObservers.Remove(observer);
}

void BRASKO_SetAlarmState(unsigned int, unsigned int value, unsigned int nodeID, unsigned char kind, signed char state) {
    BraskoCore::Get().alarmObservers.ForEach(
        [&](CAlarmStateObserver* o) { o->UpdateState(0, value, ALARM_INDEX(nodeID, kind), state); });
}

void BRASKO_AddAlarmStateObserver(CAlarmStateObserver* observer) { BraskoCore::Get().alarmObservers.Add(observer); }

void BRASKO_DelAlarmStateObserver(CAlarmStateObserver* observer) {
    BraskoCore::Get().alarmObservers.Remove(observer);
}

void BRASKO_SetDevRecordState(unsigned int deviceID, unsigned int, unsigned int channel, signed char state) {
    BraskoCore& c = BraskoCore::Get();
    std::lock_guard<std::mutex> g(c.lock);
    c.recordStates[{deviceID, channel}] = state;
}

signed char BRASKO_GetDevRecordState(unsigned int deviceID, unsigned int channel) {
    BraskoCore& c = BraskoCore::Get();
    std::lock_guard<std::mutex> g(c.lock);
    auto it = c.recordStates.find({deviceID, channel});
    return it == c.recordStates.end() ? 0 : it->second;
}

void BRASKO_SetCommandTimeout(unsigned int milliseconds) { BraskoCore::Get().commandTimeoutMs = milliseconds; }

void BRASKO_SetKeepalive(unsigned int intervalMs, unsigned int livenessMs) {
    BraskoCore::Get().keepaliveMs = intervalMs;
    BraskoCore::Get().livenessMs = livenessMs;
}
