#include "quillet/StreamCtrl.h"

#include <algorithm>
#include <cstring>

#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/SysHelper.h"
#include "layer3_abstract/threadpool/ThreadPool.h"
#include "platform/brasko/Brasko.h"
#include "quillet/CmdProcParam.h"
#include "quillet/QuilletLock.h"
#include "quillet/StreamParam.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

namespace {

constexpr unsigned int kErrNoReply = 0x20000002u;
constexpr unsigned int kErrNoNode = 0x2000000Bu;
constexpr unsigned int kErrSend = 0x20000013u;
constexpr unsigned int kErrNotConnected = 0x20000017u;
constexpr unsigned int kFirstStreamID = 100;
constexpr unsigned int kLastStreamID = 0x7FFFFFFFu;

GUID NewGUID() {
    GUID g = {};
    CSysHelper::CreateGUID(g);
    return g;
}

template <class T>
void InsertSorted(std::vector<T*>& v, T* e) {
    auto it = std::lower_bound(v.begin(), v.end(), e, [](const T* a, const T* b) { return a->id < b->id; });
    v.insert(it, e);
}

template <class M, class T>
void EraseFrom(M& index, typename M::key_type key, T* e) {
    auto it = index.find(key);
    if (it == index.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), e), v.end());
    if (v.empty()) index.erase(it);
}

// A request parameter of its own for one run: the template's fields, payload and GUID, and a
// fresh result holder.
CCmdProcParam* CloneParam(const CCmdProcParam* p) {
    CCmdProcParam* out = nullptr;
    if (auto* l = dynamic_cast<const CCmdProcParamLiveStream*>(p)) {
        auto* c = new CCmdProcParamLiveStream;
        c->m_nodeID = l->m_nodeID;
        c->m_streamType = l->m_streamType;
        c->m_channelNum = l->m_channelNum;
        c->m_second = l->m_second;
        c->m_targetID = l->m_targetID;
        c->m_guid = l->m_guid;
        out = c;
    } else if (auto* b = dynamic_cast<const CCmdProcParamPbStream*>(p)) {
        auto* c = new CCmdProcParamPbStream;
        c->m_start = b->m_start;
        c->m_end = b->m_end;
        c->m_count = b->m_count;
        c->m_type = b->m_type;
        c->m_targetID = b->m_targetID;
        c->m_guid = b->m_guid;
        out = c;
    } else {
        return nullptr;
    }
    out->SetPayload(p->m_pData, p->m_dataLen);
    out->m_pParameter = new CCmdProcParameter;
    out->m_pParameter->AddRef();
    return out;
}

void DestroyParam(CCmdProcParam* p) {
    if (!p) return;
    if (p->m_pParameter) p->m_pParameter->Release();
    p->m_pParameter = nullptr;
    delete p;
}

// The last error after a failed waiting command: the first word of the reply, when it has one.
unsigned int FailureCode(const CCmdProcParameter* h) {
    if (h && h->m_pReply && h->m_pReply->GetBufferDataLen() >= 4) {
        unsigned int code;
        std::memcpy(&code, h->m_pReply->GetBufferData(), 4);
        return code;
    }
    return kErrNoReply;
}

// Sends `command` with `param` and waits; the reply goes to *replyOut with one reference.
bool SendWaiting(unsigned int target, unsigned int command, CCmdProcParam& param, void* replyOut) {
    CNetNodeIterator it(target);
    CNetNode* node = it.GetNext();
    if (!node) {
        CSysHelper::SetLastError(kErrNotConnected);
        return false;
    }
    CCmdProcParameter* holder = new CCmdProcParameter;
    holder->AddRef();
    param.m_pParameter = holder;
    const bool ok = node->ExecuteCommandWaitForResult(command, &param);
    if (!ok) {
        CSysHelper::SetLastError(FailureCode(holder));
    } else if (replyOut && holder->m_pReply) {
        holder->m_pReply->Add();
        *static_cast<CBufferData**>(replyOut) = holder->m_pReply;
    }
    param.m_pParameter = nullptr;
    holder->Release();
    return ok;
}

// Sends without waiting for the reply (a request gets a result holder of its own): true with last
// error 0, or false with 0x20000013.
bool SendNoWait(CNetNode* node, unsigned int command, CCmdProcParam& param, bool request) {
    CCmdProcParameter* holder = nullptr;
    if (request) {
        holder = new CCmdProcParameter;
        holder->AddRef();
        param.m_pParameter = holder;
    }
    const bool ok = node->ExecuteCommand(command, &param);
    param.m_pParameter = nullptr;
    if (holder) holder->Release();
    CSysHelper::SetLastError(ok ? 0 : kErrSend);
    return ok;
}


}  // namespace

bool GuidLess::operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }

CAppStreamCtrl::CAppStreamCtrl() : m_pool(new CThreadPool(2, 30, true, "QuilletStream")) {}

CAppStreamCtrl::~CAppStreamCtrl() {
    if (m_pool) m_pool->Destroy();
    ClearAllExecute();
}

int CAppStreamCtrl::Initial() {
    m_initial = true;
    return 0;
}

void CAppStreamCtrl::Start() {
    m_running = true;
    if (m_pool) m_pool->Run(&CAppStreamCtrl::RequestOPProc, this, THREAD_PRIORITY_NORMAL);
}

void CAppStreamCtrl::Stop() {
    m_running = false;
    std::unique_lock<std::mutex> l(m_activeLock);
    m_idle.wait(l, [this] { return m_active == 0; });
}

void CAppStreamCtrl::Quit() {
    if (m_pool) m_pool->Destroy();
    m_pool.reset();
    ClearAllExecute();
    m_initial = false;
}

bool CAppStreamCtrl::Flags() const { return m_initial && m_running; }

void CAppStreamCtrl::AddObserver(CWaitObserver* o) {
    m_waitObservers.Add(o);
}

void CAppStreamCtrl::DeleteObserver(CWaitObserver* o) {
    m_waitObservers.Remove(o);
}

// ---- stream IDs and the pending list -----------------------------------------------------------

bool CAppStreamCtrl::IsUsingStreamID(unsigned int streamID) const {
    {
        CQuilletAutoLock g(m_liveLock);
        if (m_live.count(streamID)) return true;
    }
    CQuilletAutoLock g(m_pbLock);
    return m_pb.count(streamID) != 0;
}

// Called with the pending-list lock held.
unsigned int CAppStreamCtrl::CreateOptID() {
    CQuilletAutoLock g(m_idLock);
    for (;;) {
        const unsigned int v = m_nextID;
        m_nextID = v >= kLastStreamID ? kFirstStreamID : v + 1;
        if (v < kFirstStreamID || v > kLastStreamID) continue;
        if (IsUsingStreamID(v)) continue;
        bool pending = false;
        for (const Record& r : m_pending)
            if (r.id == v) pending = true;
        if (!pending) return v;
    }
}

void CAppStreamCtrl::SetNextStreamID(unsigned int id) {
    CQuilletAutoLock g(m_idLock);
    m_nextID = id;
}

unsigned int CAppStreamCtrl::Execute(unsigned int command, unsigned int reportedID, void* userParameter,
                                     CCmdProcParam* param, unsigned int targetNodeID, signed char kind,
                                     CWaitObserver* observer) {
    CQuilletAutoLock g(m_pendingLock);
    Record r;
    r.id = CreateOptID();
    r.kind = kind;
    r.command = command;
    r.target = targetNodeID;
    r.reported = reportedID;
    r.param = param;
    r.user = userParameter;
    r.observer = observer;
    m_pending.push_back(r);
    return r.id;
}

void CAppStreamCtrl::RemoveRecords(unsigned int streamID) {
    std::vector<CCmdProcParam*> drop;
    {
        CQuilletAutoLock p(m_pendingLock);
        CQuilletAutoLock r(m_readyLock);
        for (auto* list : {&m_ready, &m_pending})
            for (auto it = list->begin(); it != list->end();) {
                if (it->id == streamID) {
                    drop.push_back(it->param);
                    it = list->erase(it);
                } else {
                    ++it;
                }
            }
    }
    for (CCmdProcParam* p : drop) DestroyParam(p);
}

void CAppStreamCtrl::ClearAllExecute() {
    std::vector<CCmdProcParam*> drop;
    {
        CQuilletAutoLock p(m_pendingLock);
        CQuilletAutoLock r(m_readyLock);
        for (Record& rec : m_ready) drop.push_back(rec.param);
        for (Record& rec : m_pending) drop.push_back(rec.param);
        m_ready.clear();
        m_pending.clear();
    }
    for (CCmdProcParam* p : drop) DestroyParam(p);
}

size_t CAppStreamCtrl::PendingCount() const {
    CQuilletAutoLock g(const_cast<CLock&>(m_pendingLock));
    return m_pending.size();
}

// ---- tables ------------------------------------------------------------------------------------

void CAppStreamCtrl::AddLiveEntry(const LiveEntry& e) {
    CQuilletAutoLock g(m_liveLock);
    auto& slot = m_live[e.id];
    if (slot) EraseLiveIndex(slot.get());
    slot.reset(new LiveEntry(e));
    m_liveGuid[e.guid] = e.id;
    InsertSorted(m_liveByNode[e.node], slot.get());
}

// Called with the live lock held.
void CAppStreamCtrl::EraseLiveIndex(LiveEntry* e) {
    m_liveGuid.erase(e->guid);
    EraseFrom(m_liveByNode, e->node, e);
}

size_t CAppStreamCtrl::LiveCount() const {
    CQuilletAutoLock g(m_liveLock);
    return m_live.size();
}

size_t CAppStreamCtrl::PlaybackCount() const {
    CQuilletAutoLock g(m_pbLock);
    return m_pb.size();
}

bool CAppStreamCtrl::GetStreamGUID(unsigned int streamID, GUID& guid) const {
    {
        CQuilletAutoLock g(m_liveLock);
        auto it = m_live.find(streamID);
        if (it != m_live.end()) {
            guid = it->second->guid;
            return true;
        }
    }
    CQuilletAutoLock g(m_pbLock);
    auto it = m_pb.find(streamID);
    if (it == m_pb.end()) return false;
    guid = it->second.guid;
    return true;
}

// ---- opening -----------------------------------------------------------------------------------

unsigned int CAppStreamCtrl::RequestOpenNetStream(unsigned int nodeID, unsigned char streamType, unsigned char second,
                                                  void* userParameter, int mode, unsigned int command,
                                                  CWaitObserver* observer) {
    LiveEntry e;
    {
        COneNodeIterator it(nodeID);
        CLocalNode* node = it.GetNode();
        if (!node) {
            CSysHelper::SetLastError(kErrNoNode);
            return 0;
        }
        switch (command) {
        case 0x501:
            if (!WireChannelNumber(node->GetChannelNum(), e.channelNum)) {
                CSysHelper::SetLastError(kErrChannelNumber);
                return 0;
            }
            e.target = node->GetDevID();
            e.closeCmd = 0x502;
            break;
        case 0x701:
            e.target = nodeID;
            e.closeCmd = 0x702;
            break;
        case 0x703:
            e.target = nodeID;
            e.closeCmd = 0x704;
            break;
        default:
            e.target = 0;
            e.channelNum = 0xFF;
            e.closeCmd = 0x704;
            break;
        }
    }
    e.openCmd = command;
    e.node = nodeID;
    e.streamType = streamType;
    e.guid = NewGUID();

    auto* p = new CCmdProcParamLiveStream;
    p->m_nodeID = nodeID;
    p->m_streamType = streamType;
    p->m_channelNum = e.channelNum;
    p->m_second = second;
    p->m_targetID = e.target;
    p->m_guid = e.guid;
    if (mode == 0) {
        const bool ok = SendWaiting(e.target, command, *p, userParameter);
        delete p;
        return ok ? 1 : 0;
    }
    p->m_pParameter = new CCmdProcParameter;
    p->m_pParameter->AddRef();
    e.id = Execute(command, nodeID, userParameter, p, e.target, 1, observer);
    if (e.id) AddLiveEntry(e);
    return e.id;
}

unsigned int CAppStreamCtrl::PlaybackControlPlay(unsigned int channelID, unsigned char type, unsigned long long start,
                                                 unsigned long long end, unsigned char entryByte, int mode,
                                                 void* userParameter, signed char fromDevice, unsigned int command,
                                                 CWaitObserver* observer) {
    PbEntry e;
    {
        COneNodeIterator it(channelID);
        CLocalNode* node = it.GetNode();
        if (!node) {
            CSysHelper::SetLastError(kErrNoNode);
            return 0;
        }
        if (!WireChannelNumber(node->GetChannelNum(), e.channelNum)) {
            CSysHelper::SetLastError(kErrChannelNumber);
            return 0;
        }
        e.target = fromDevice ? node->GetDevID() : TANDREL_GetChannelStorageServer(channelID);
    }
    e.fromDevice = fromDevice;
    e.backup = command == 0x809 ? 1 : 0;
    e.channelID = channelID;
    e.guid = NewGUID();
    e.entryByte = entryByte;

    auto* p = new CCmdProcParamPbStream;
    p->m_start = start;
    p->m_end = end;
    p->m_count = 1;
    p->m_type = type;
    p->m_targetID = e.target;
    p->m_guid = e.guid;
    uint8_t entry[8];
    WritePbEntry(entry, channelID, e.channelNum, entryByte);
    p->SetPayload(entry, 8);
    if (mode == 0) {
        const bool ok = SendWaiting(e.target, command, *p, userParameter);
        delete p;
        return ok ? 1 : 0;
    }
    p->m_pParameter = new CCmdProcParameter;
    p->m_pParameter->AddRef();
    const unsigned int id = Execute(command, channelID, userParameter, p, e.target, 2, observer);
    if (id) {
        CQuilletAutoLock g(m_pbLock);
        m_pb[id] = e;
        m_pbGuid[e.guid] = id;
    }
    return id;
}

unsigned int CAppStreamCtrl::PlaybackControlPlay(int count, const unsigned int* channelIDs, unsigned char type,
                                                 unsigned long long start, unsigned long long end,
                                                 unsigned char entryByte, int mode, void* userParameter,
                                                 CWaitObserver* observer) {
    if (count <= 0 || count > 255 || !channelIDs) {
        CSysHelper::SetLastError(kErrNoNode);
        return 0;
    }
    std::vector<uint8_t> entries(size_t(count) * 8);
    unsigned int device = 0;
    for (int i = 0; i < count; ++i) {
        COneNodeIterator it(channelIDs[i]);
        CLocalNode* node = it.GetNode();
        if (!node || (i > 0 && node->GetDevID() != device)) {
            CSysHelper::SetLastError(kErrNoNode);
            return 0;
        }
        uint8_t number = 0;
        if (!WireChannelNumber(node->GetChannelNum(), number)) {
            CSysHelper::SetLastError(kErrChannelNumber);
            return 0;
        }
        if (i == 0) device = node->GetDevID();
        WritePbEntry(&entries[size_t(i) * 8], channelIDs[i], number, entryByte);
    }
    PbEntry e;
    e.fromDevice = 1;
    e.target = device;
    e.guid = NewGUID();
    e.entryByte = entryByte;

    auto* p = new CCmdProcParamPbStream;
    p->m_start = start;
    p->m_end = end;
    p->m_count = static_cast<uint8_t>(count);
    p->m_type = type;
    p->m_targetID = device;
    p->m_guid = e.guid;
    p->SetPayload(entries.data(), unsigned(entries.size()));
    if (mode == 0) {
        const bool ok = SendWaiting(device, 0x803, *p, userParameter);
        delete p;
        return ok ? 1 : 0;
    }
    p->m_pParameter = new CCmdProcParameter;
    p->m_pParameter->AddRef();
    const unsigned int id = Execute(0x803, device, userParameter, p, device, 2, observer);
    if (id) {
        CQuilletAutoLock g(m_pbLock);
        m_pb[id] = e;
        m_pbGuid[e.guid] = id;
    }
    return id;
}

// ---- running -----------------------------------------------------------------------------------

// Called with the pending-list lock held: the template gets the new GUID before it is copied.
void CAppStreamCtrl::RenewGUID(Record& r) {
    const GUID fresh = NewGUID();
    {
        CQuilletAutoLock g(m_liveLock);
        auto it = m_live.find(r.id);
        if (it != m_live.end()) {
            LiveEntry* e = it->second.get();
            m_liveGuid.erase(e->guid);
            e->guid = fresh;
            e->ended = false;
            m_liveGuid[fresh] = r.id;
            if (auto* p = dynamic_cast<CCmdProcParamLiveStream*>(r.param)) p->m_guid = fresh;
        }
    }
    CQuilletAutoLock g(m_pbLock);
    auto it = m_pb.find(r.id);
    if (it != m_pb.end()) {
        m_pbGuid.erase(it->second.guid);
        it->second.guid = fresh;
        m_pbGuid[fresh] = r.id;
        if (auto* p = dynamic_cast<CCmdProcParamPbStream*>(r.param)) p->m_guid = fresh;
    }
}

void CAppStreamCtrl::Run(unsigned int streamID) {
    if (!m_initial) return;
    bool any = false;
    {
        CQuilletAutoLock p(m_pendingLock);
        CQuilletAutoLock r(m_readyLock);
        for (Record& rec : m_pending) {
            if (rec.id != streamID) continue;
            if (rec.kind == 1) RenewGUID(rec);
            Record copy = rec;
            copy.param = CloneParam(rec.param);
            if (!copy.param) continue;
            m_ready.push_back(copy);
            any = true;
        }
    }
    if (any && m_pool) m_pool->Run(&CAppStreamCtrl::RequestOPProc, this, THREAD_PRIORITY_NORMAL);
}

void* CAppStreamCtrl::RequestOPProc(void* self) {
    static_cast<CAppStreamCtrl*>(self)->RequestOP();
    return nullptr;
}

void CAppStreamCtrl::RequestOP() {
    {
        std::lock_guard<std::mutex> l(m_activeLock);
        ++m_active;
    }
    while (Flags()) {
        Record r;
        {
            // The first record whose device has a slot free: a device that does not answer holds
            // at most its own slots, and the others' requests go past its queued ones.
            CQuilletAutoLock g(m_readyLock);
            auto it = std::find_if(m_ready.begin(), m_ready.end(), [this](const Record& rec) {
                auto busy = m_inFlight.find(rec.target);
                return busy == m_inFlight.end() || busy->second < kRequestsPerDevice;
            });
            // None: every queued record waits for a device's slot, and the worker that frees it
            // looks again.
            if (it == m_ready.end()) break;
            r = *it;
            m_ready.erase(it);
            ++m_inFlight[r.target];
        }
        CNetNodeIterator it(r.target);
        CNetNode* node = it.GetNext();
        if (!node) {
            unsigned char failure[256] = {};
            const unsigned int words[2] = {kErrNotConnected, BRASKO_GetCurrentAppNodeID()};
            std::memcpy(failure, words, sizeof words);
            CBufferData* reply = new CBufferData(failure, sizeof failure, 1);
            reply->Add();
            CSysHelper::SetLastError(kErrNotConnected);
            Deliver(r, 0, reply);
            reply->Dec();
        } else {
            const bool ok = node->ExecuteCommandWaitForResult(r.command, r.param);
            CCmdProcParameter* h = r.param->m_pParameter;
            CSysHelper::SetLastError(ok ? 0 : FailureCode(h));
            Deliver(r, ok ? 1 : 0, h ? h->m_pReply : nullptr);
        }
        DestroyParam(r.param);
        CQuilletAutoLock g(m_readyLock);
        auto busy = m_inFlight.find(r.target);
        if (busy != m_inFlight.end() && --busy->second <= 0) m_inFlight.erase(busy);
    }
    std::lock_guard<std::mutex> l(m_activeLock);
    if (--m_active == 0) m_idle.notify_all();
}

void CAppStreamCtrl::Deliver(const Record& r, signed char ok, CBufferData* reply) {
    const unsigned long err = CSysHelper::GetLastError();
    if (r.observer) {
        r.observer->OnWaitForResult(r.id, r.reported, ok, reply, r.user);
        return;
    }
    m_waitObservers.ForEach([&](CWaitObserver* o) {
        CSysHelper::SetLastError(err);
        o->OnWaitForResult(r.id, r.reported, ok, reply, r.user);
    });
}

// ---- closing and controls ----------------------------------------------------------------------

bool CAppStreamCtrl::RequestCloseNetStream(unsigned int streamID, signed char wait) {
    LiveEntry e;
    {
        CQuilletAutoLock g(m_liveLock);
        auto it = m_live.find(streamID);
        if (it == m_live.end()) return false;
        e = *it->second;
        EraseLiveIndex(it->second.get());
        m_live.erase(it);
    }
    bool ok = false;
    {
        CNetNodeIterator it(e.target);
        CNetNode* node = it.GetNext();
        if (!node) {
            CSysHelper::SetLastError(kErrNotConnected);
        } else {
            CCmdProcParamLiveStream p;
            p.m_nodeID = e.node;
            p.m_streamType = e.streamType;
            p.m_channelNum = e.channelNum;
            p.m_targetID = e.target;
            p.m_guid = e.guid;
            if (wait) {
                ok = SendWaiting(e.target, e.closeCmd, p, nullptr);
            } else {
                ok = SendNoWait(node, e.closeCmd, p, true);
            }
        }
    }
    const unsigned long err = CSysHelper::GetLastError();
    RemoveRecords(streamID);
    CSysHelper::SetLastError(err);
    return ok;
}

bool CAppStreamCtrl::PlaybackControl(unsigned int streamID, const void* data, unsigned int length,
                                     unsigned int command, signed char wait) {
    PbEntry e;
    {
        CQuilletAutoLock g(m_pbLock);
        auto it = m_pb.find(streamID);
        if (it == m_pb.end()) {
            CSysHelper::SetLastError(0);
            return false;
        }
        e = it->second;
        if (command == 0x807) {
            m_pbGuid.erase(e.guid);
            m_pb.erase(it);
        }
    }
    // Records go after the playback lock is released (lock order).
    if (command == 0x807) RemoveRecords(streamID);

    bool ok = false;
    {
        CNetNodeIterator it(e.target);
        CNetNode* node = it.GetNext();
        if (!node) {
            CSysHelper::SetLastError(kErrNotConnected);
        } else {
            CCmdProcParamPbStream p;
            p.m_targetID = e.target;
            p.m_guid = e.guid;
            uint8_t entry[8];
            if (command == 0x808 || command == 0x80B || command == 0x80C) {
                // The caller's bytes, not copied: the command is encoded during the call.
                p.m_ownsData = 0;
                p.m_pData = static_cast<unsigned char*>(const_cast<void*>(data));
                p.m_dataLen = data ? length : 0;
            } else {
                p.m_count = 1;
                WritePbEntry(entry, e.channelID, e.channelNum, e.entryByte);
                p.m_ownsData = 0;
                p.m_pData = entry;
                p.m_dataLen = 8;
            }
            if (wait) {
                ok = SendWaiting(e.target, command, p, nullptr);
            } else {
                ok = SendNoWait(node, command, p, command != 0x808 && command != 0x80B && command != 0x80C);
            }
            p.m_pData = nullptr;
            p.m_dataLen = 0;
        }
    }
    if (command == 0x80A) {
        // A stopped backup leaves nothing behind.
        const unsigned long err = CSysHelper::GetLastError();
        {
            CQuilletAutoLock g(m_pbLock);
            auto it = m_pb.find(streamID);
            if (it != m_pb.end()) {
                m_pbGuid.erase(it->second.guid);
                m_pb.erase(it);
            }
        }
        RemoveRecords(streamID);
        CSysHelper::SetLastError(err);
    }
    return ok;
}

// ---- data --------------------------------------------------------------------------------------

namespace {
// Stream IDs collected for one packet; reused, so the packet path does not allocate.
thread_local std::vector<unsigned int> t_ids;
}  // namespace

// A live packet reaches the one stream whose current run is its task, when it is of that
// stream's channel and type.
void CAppStreamCtrl::LiveStreamCapture(const GUID& guid, const char* data, unsigned long length) {
    if (!data || length < CFrameData::STREAM_HEADER_SIZE) return;
    CFrameData frame(data, static_cast<int>(length), 0);
    const unsigned char type = frame.GetStreamType();
    const unsigned int channel = frame.GetChannelID();
    unsigned int id = 0;
    {
        CQuilletAutoLock g(m_liveLock);
        auto it = m_liveGuid.find(guid);
        if (it == m_liveGuid.end()) return;
        auto e = m_live.find(it->second);
        if (e == m_live.end()) return;
        const LiveEntry& entry = *e->second;
        if (entry.openCmd != 0x501 || entry.ended || entry.node != channel || entry.streamType != type) return;
        id = entry.id;
    }
    NotifyLiveStreamObserver(id, data, length, 0);
}

void CAppStreamCtrl::TalkbackStreamCapture(const char* data, unsigned long length) {
    if (!data || length < CFrameData::STREAM_HEADER_SIZE) return;
    CFrameData frame(data, static_cast<int>(length), 0);
    const unsigned int channel = frame.GetChannelID();
    std::vector<unsigned int>& ids = t_ids;
    ids.clear();
    {
        CQuilletAutoLock g(m_liveLock);
        auto it = m_liveByNode.find(channel);
        if (it == m_liveByNode.end()) return;
        for (const LiveEntry* e : it->second)
            if (!e->ended) ids.push_back(e->id);
    }
    for (unsigned int id : ids) NotifyTalkStreamObserver(id, data, length, 0);
}

void CAppStreamCtrl::PlayStreamCapture(const GUID& guid, const char* data, unsigned long length) {
    unsigned int id = 0;
    bool backup = false;
    {
        CQuilletAutoLock g(m_pbLock);
        auto it = m_pbGuid.find(guid);
        if (it == m_pbGuid.end()) return;
        id = it->second;
        auto e = m_pb.find(id);
        backup = e != m_pb.end() && e->second.backup;
    }
    if (!data) return;
    CFrameData frame(data, static_cast<int>(length), 0);
    if (frame.GetStreamType() == 9 && length >= kEndOfTaskPacketSize) {
        unsigned int code;
        std::memcpy(&code, data + 36, 4);
        NotifyPlaybackObserver(id, nullptr, 0, code);
        return;
    }
    NotifyPlaybackObserver(id, data, length, 0);
    if (backup && length >= CFrameData::STREAM_HEADER_SIZE) {
        unsigned int index;
        std::memcpy(&index, data + 24, 4);
        if (index % 20 == 0) PlaybackControl(id, &index, 4, 0x808, 0);
    }
}

unsigned int CAppStreamCtrl::MarkEnded(const GUID& guid) {
    CQuilletAutoLock g(m_liveLock);
    auto it = m_liveGuid.find(guid);
    if (it == m_liveGuid.end()) return 0;
    auto e = m_live.find(it->second);
    if (e != m_live.end()) e->second->ended = true;
    return it->second;
}

void CAppStreamCtrl::LiveTaskComplete(GUID& guid, unsigned int code) {
    if (const unsigned int id = MarkEnded(guid)) NotifyLiveStreamObserver(id, nullptr, 0, code);
}

void CAppStreamCtrl::TalkbackComplete(GUID& guid, unsigned int code) {
    if (const unsigned int id = MarkEnded(guid)) NotifyTalkStreamObserver(id, nullptr, 0, code);
}

// ---- observers ---------------------------------------------------------------------------------

void CAppStreamCtrl::AddPlaybackObserver(CStreamCaptureObserver* o) { m_playObservers.Add(o); }
void CAppStreamCtrl::DeletePlaybackObserver(CStreamCaptureObserver* o) { m_playObservers.Remove(o); }
void CAppStreamCtrl::AddLiveStreamObserver(CStreamCaptureObserver* o) { m_liveObservers.Add(o); }
void CAppStreamCtrl::DeleteLiveStreamObserver(CStreamCaptureObserver* o) { m_liveObservers.Remove(o); }
void CAppStreamCtrl::AddTalkStreamObserver(CStreamCaptureObserver* o) { m_talkObservers.Add(o); }
void CAppStreamCtrl::DeleteTalkStreamObserver(CStreamCaptureObserver* o) { m_talkObservers.Remove(o); }
void CAppStreamCtrl::AddChannelNameChangeObserver(CDevChannelNameUpdateObserver* o) { m_nameObservers.Add(o); }
void CAppStreamCtrl::DeleteChannelNameChangeObserver(CDevChannelNameUpdateObserver* o) { m_nameObservers.Remove(o); }
void CAppStreamCtrl::AddChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* o) {
    m_streamInfoObservers.Add(o);
}
void CAppStreamCtrl::DeleteChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* o) {
    m_streamInfoObservers.Remove(o);
}

void CAppStreamCtrl::NotifyPlaybackObserver(unsigned int streamID, const char* data, unsigned long length,
                                            unsigned int flag) {
    m_playObservers.ForEach([&](CStreamCaptureObserver* o) { o->StreamCapture(streamID, data, length, flag); });
}

void CAppStreamCtrl::NotifyLiveStreamObserver(unsigned int streamID, const char* data, unsigned long length,
                                              unsigned int flag) {
    m_liveObservers.ForEach([&](CStreamCaptureObserver* o) { o->StreamCapture(streamID, data, length, flag); });
}

void CAppStreamCtrl::NotifyTalkStreamObserver(unsigned int streamID, const char* data, unsigned long length,
                                              unsigned int flag) {
    m_talkObservers.ForEach([&](CStreamCaptureObserver* o) { o->StreamCapture(streamID, data, length, flag); });
}

void CAppStreamCtrl::NotifyChannelNameChangeObserver(unsigned int channelID, const char* name) {
    m_nameObservers.ForEach([&](CDevChannelNameUpdateObserver* o) { o->ChannelNameUpdateObserver(channelID, name); });
}

void CAppStreamCtrl::NotifyChannelStreamChangeObserver(unsigned int channelID, const char* xml) {
    m_streamInfoObservers.ForEach(
        [&](CDevChannelStreamUpdateObserver* o) { o->ChannelStreamUpdateObserver(channelID, xml); });
}
