#include "quillet/AppCommonCtrl.h"

#include <chrono>
#include <cstring>
#include <string>

#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/SysHelper.h"
#include "layer3_abstract/threadpool/ThreadPool.h"
#include "platform/brasko/Brasko.h"
#include "platform/brasko/WireCodec.h"
#include "platform/markup/MarkupSTL.h"
#include "quillet/CmdProcParam.h"
#include "quillet/QuilletLock.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

namespace {

constexpr unsigned int kFirstOperationID = 0x80000000u;
constexpr unsigned long kMaxSelfDescription = 64u * 1024u;
// Connect time-out, greeting deadline and login time-out, plus a margin.
constexpr unsigned int kTestLoginBoundMs = 5000 + 5000 + 12000 + 3000;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The node of the tree; for a channel its device and channel number.
struct NodeLookup {
    bool found = false;
    unsigned int device = 0;
    unsigned int channelNum = 0;
    // The channel number as the wire's byte; false (last error set) when it does not fit.
    bool WireNumber(uint8_t& out) const {
        if (WireChannelNumber(channelNum, out)) return true;
        CSysHelper::SetLastError(kErrChannelNumber);
        return false;
    }
};

NodeLookup Lookup(unsigned int nodeID) {
    NodeLookup r;
    COneNodeIterator it(nodeID);
    CLocalNode* node = it.GetNext();
    if (!node) return r;
    r.found = true;
    r.device = node->GetDevID();
    r.channelNum = node->GetChannelNum();
    return r;
}

unsigned int FirstWordOr(const CBufferData* reply, unsigned int fallback) {
    if (!reply || reply->GetBufferDataLen() < 4 || !reply->GetBufferData()) return fallback;
    return brasko_wire::GetU32(reply->GetBufferData());
}

CBufferData* NewBuffer(const void* data, int length) {
    CBufferData* b = new CBufferData(data, length, 1);
    b->Add();
    return b;
}

}  // namespace

struct CAppCommonCtrl::TestJob {
    CNetNodeInfo info;
    _ossic_net_login_info login{};
    bool waiting = false;
    void* user = nullptr;
    CWaitObserver* observer = nullptr;
    CAppLoginCtrl* ctrl = nullptr;
    int64_t deadline = 0;
    bool done = false;
    unsigned int code = 0;
    unsigned int deviceType = 0;
    std::string extra;

    ~TestJob() {
        std::memset(info.m_password, 0, sizeof info.m_password);
        std::memset(login.password, 0, sizeof login.password);
    }
};

CAppCommonCtrl::CAppCommonCtrl() : m_pool(new CThreadPool(2, 30, true, "QuilletRequest")), m_testBoundMs(kTestLoginBoundMs) {}

CAppCommonCtrl::~CAppCommonCtrl() {
    if (m_pool) m_pool->Destroy();
    ClearAllExecute();
}

// ---- lifecycle -------------------------------------------------------------------------------

int CAppCommonCtrl::Initial() {
    if (!m_pool) m_pool.reset(new CThreadPool(2, 30, true, "QuilletRequest"));
    m_initial = true;
    return 0;
}

void CAppCommonCtrl::Start() {
    m_running = true;
    if (m_pool) m_pool->Run(&CAppCommonCtrl::RequestOPProc, this, THREAD_PRIORITY_NORMAL);
}

void CAppCommonCtrl::Stop() {
    m_running = false;
    std::unique_lock<std::mutex> g(m_activeLock);
    m_idle.wait(g, [&] { return m_active == 0; });
}

void CAppCommonCtrl::Quit() {
    if (m_pool) m_pool->Destroy();
    m_pool.reset();
    ClearAllExecute();
    // Test logins still queued or running are dropped; a waiting caller is woken with a failure.
    std::deque<std::shared_ptr<TestJob>> jobs;
    {
        std::lock_guard<std::mutex> g(m_testLock);
        jobs.swap(m_testQueue);
        if (m_testActive) jobs.push_back(m_testActive);
        m_testActive.reset();
        for (auto& j : jobs) {
            if (!j->waiting) continue;
            j->code = QUILLET_ERR_NOT_CONNECTED;
            j->done = true;
        }
    }
    m_testDone.notify_all();
    m_initial = false;
}

void CAppCommonCtrl::AddObserver(CWaitObserver* observer) {
    if (!observer) return;
    m_observers.Add(observer);
}

void CAppCommonCtrl::DeleteObserver(CWaitObserver* observer) {
    m_observers.Remove(observer);
}

// ---- two phases ------------------------------------------------------------------------------

unsigned int CAppCommonCtrl::CreateOptID() {
    CQuilletAutoLock g(m_idLock);
    const unsigned int id = m_nextID;
    m_nextID = id == 0xFFFFFFFFu ? kFirstOperationID : id + 1;
    return id;
}

void CAppCommonCtrl::SetNextOperationID(unsigned int id) {
    CQuilletAutoLock g(m_idLock);
    m_nextID = id < kFirstOperationID ? kFirstOperationID : id;
}

unsigned int CAppCommonCtrl::Execute(unsigned int command, unsigned int reportedID, void* userParameter,
                                     CCmdProcParam* param, unsigned int targetNodeID, CWaitObserver* observer) {
    Record r;
    r.command = command;
    r.target = targetNodeID;
    r.reported = reportedID;
    r.param = param;
    r.user = userParameter;
    r.observer = observer;
    if (param->m_pParameter) param->m_pParameter->AddRef();
    CQuilletAutoLock g(m_pendingLock);
    r.id = CreateOptID();
    m_pending.push_back(r);
    return r.id;
}

void CAppCommonCtrl::Run(unsigned int operationID) {
    if (!m_initial) return;
    {
        CQuilletAutoLock p(m_pendingLock);
        CQuilletAutoLock r(m_readyLock);
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (it->id == operationID) {
                m_ready.push_back(*it);
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (m_pool) m_pool->Run(&CAppCommonCtrl::RequestOPProc, this, THREAD_PRIORITY_NORMAL);
}

void* CAppCommonCtrl::RequestOPProc(void* self) {
    static_cast<CAppCommonCtrl*>(self)->RequestOP();
    return nullptr;
}

void CAppCommonCtrl::RequestOP() {
    {
        std::lock_guard<std::mutex> g(m_activeLock);
        ++m_active;
    }
    while (m_initial && m_running) {
        Record r;
        {
            CQuilletAutoLock g(m_readyLock);
            if (m_ready.empty()) break;
            r = m_ready.front();
            m_ready.pop_front();
        }
        CCmdProcParameter* holder = r.param->m_pParameter;
        CNetNodeIterator it(r.target);
        CNetNode* node = it.GetNext();
        if (!node) {
            uint8_t fail[256] = {};
            brasko_wire::PutU32(fail, QUILLET_ERR_NOT_CONNECTED);
            brasko_wire::PutU32(fail + 4, BRASKO_GetCurrentAppNodeID());
            holder->m_result = 0;
            if (holder->m_pReply) holder->m_pReply->Dec();
            holder->m_pReply = NewBuffer(fail, sizeof fail);
            Deliver(r.id, r.reported, r.observer, 0, holder->m_pReply, r.user, QUILLET_ERR_NOT_CONNECTED);
        } else if (node->ExecuteCommandWaitForResult(r.command, r.param)) {
            Deliver(r.id, r.reported, r.observer, 1, holder->m_pReply, r.user, 0);
        } else {
            Deliver(r.id, r.reported, r.observer, 0, holder->m_pReply, r.user,
                    FirstWordOr(holder->m_pReply, QUILLET_ERR_NO_REPLY));
        }
        FreeRecord(r);
    }
    {
        std::lock_guard<std::mutex> g(m_activeLock);
        --m_active;
    }
    m_idle.notify_all();
}

void CAppCommonCtrl::Deliver(unsigned int id, unsigned int reported, CWaitObserver* observer, signed char ok,
                             CBufferData* reply, void* user, unsigned int lastError) {
    if (observer) {
        CSysHelper::SetLastError(lastError);
        observer->OnWaitForResult(id, reported, ok, reply, user);
        return;
    }
    m_observers.ForEach([&](CWaitObserver* o) {
        CSysHelper::SetLastError(lastError);
        o->OnWaitForResult(id, reported, ok, reply, user);
    });
}

void CAppCommonCtrl::FreeRecord(Record& r) {
    if (r.param) {
        if (r.param->m_pParameter) r.param->m_pParameter->Release();
        delete r.param;
    }
    r.param = nullptr;
}

void CAppCommonCtrl::ClearAllExecute() {
    {
        CQuilletAutoLock g(m_readyLock);
        for (Record& r : m_ready) FreeRecord(r);
        m_ready.clear();
    }
    CQuilletAutoLock g(m_pendingLock);
    for (Record& r : m_pending) FreeRecord(r);
    m_pending.clear();
}

size_t CAppCommonCtrl::PendingCount() {
    CQuilletAutoLock g(m_pendingLock);
    return m_pending.size();
}

size_t CAppCommonCtrl::ReadyCount() {
    CQuilletAutoLock g(m_readyLock);
    return m_ready.size();
}

unsigned int CAppCommonCtrl::Submit(int mode, unsigned int command, unsigned int target, unsigned int reported,
                                    CCmdProcParam* param, void* userParameter, CWaitObserver* observer,
                                    Handout handout) {
    std::unique_ptr<CCmdProcParam> owned(param);
    CCmdProcParameter* holder = new CCmdProcParameter;
    holder->AddRef();
    param->m_pParameter = holder;
    if (mode == 1) {
        const unsigned int id = Execute(command, reported, userParameter, owned.release(), target, observer);
        holder->Release();  // the record keeps its own reference
        return id;
    }
    CBufferData** out = static_cast<CBufferData**>(userParameter);
    if (out) *out = nullptr;
    CNetNodeIterator it(target);
    CNetNode* node = it.GetNext();
    bool ok = false;
    unsigned int error = QUILLET_ERR_NOT_CONNECTED;
    if (node) {
        ok = node->ExecuteCommandWaitForResult(command, param);
        CBufferData* reply = holder->m_pReply;
        if (ok) {
            if (out && reply) {
                if (handout == kReplySame) {
                    reply->Add();
                    *out = reply;
                } else if (handout == kReplyCopy) {
                    *out = NewBuffer(reply->GetBufferData(), reply->GetBufferDataLen());
                }
            }
        } else {
            error = FirstWordOr(reply, QUILLET_ERR_NO_REPLY);
        }
    }
    param->m_pParameter = nullptr;
    holder->Release();
    owned.reset();
    if (!ok) CSysHelper::SetLastError(error);
    return ok ? 1 : 0;
}

// ---- requests --------------------------------------------------------------------------------

unsigned int CAppCommonCtrl::RequestDeviceCfgSaveOrGet(unsigned int nodeID, const char* text, int length, int mode,
                                                       void* userParameter, unsigned int command,
                                                       CWaitObserver* observer) {
    if (!Lookup(nodeID).found) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_IN_TREE);
        return 0;
    }
    CCmdProcParamConfig* p = new CCmdProcParamConfig;
    p->SetPayload(text, text && length > 0 ? unsigned(length) : 0);
    p->m_targetID = nodeID;
    return Submit(mode, command, nodeID, nodeID, p, userParameter, observer, kReplySame);
}

unsigned int CAppCommonCtrl::RequestDeviceDiskInfo(unsigned int nodeID, int mode, void* userParameter,
                                                   CWaitObserver* observer) {
    if (!Lookup(nodeID).found) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_IN_TREE);
        return 0;
    }
    CCmdProcParamConfig* p = new CCmdProcParamConfig;
    p->m_targetID = nodeID;
    return Submit(mode, 0x90D, nodeID, nodeID, p, userParameter, observer, kReplyCopy);
}

unsigned int CAppCommonCtrl::RequestDeviceLog(unsigned int nodeID, unsigned int start, unsigned int end, int mode,
                                              void* userParameter, CWaitObserver* observer) {
    if (!Lookup(nodeID).found) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_IN_TREE);
        return 0;
    }
    CCmdProcParamSearchLog* p = new CCmdProcParamSearchLog;
    brasko_wire::PutU32(p->m_search + 4, start);
    brasko_wire::PutU32(p->m_search + 8, end);
    p->m_targetID = nodeID;
    return Submit(mode, 0x403, nodeID, nodeID, p, userParameter, observer, kReplySame);
}

unsigned int CAppCommonCtrl::RequestDeviceControl(unsigned int nodeID, int mode, void* userParameter,
                                                  unsigned int command, CWaitObserver* observer) {
    if (!Lookup(nodeID).found) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_IN_TREE);
        return 0;
    }
    CCmdProcParamConfig* p = new CCmdProcParamConfig;
    p->m_targetID = nodeID;
    return Submit(mode, command, nodeID, nodeID, p, userParameter, observer, kReplySame);
}

unsigned int CAppCommonCtrl::RequestPTZInfo(unsigned int channelID, int mode, void* userParameter,
                                            unsigned int command, CWaitObserver* observer) {
    const NodeLookup n = Lookup(channelID);
    if (!n.found) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_IN_TREE);
        return 0;
    }
    uint8_t number = 0;
    if (!n.WireNumber(number)) return 0;
    CCmdProcParamGetPTZConfig* p = new CCmdProcParamGetPTZConfig;
    brasko_wire::PutU32(p->m_channel, channelID);
    p->m_channel[4] = number;
    p->m_targetID = n.device;
    return Submit(mode, command, n.device, channelID, p, userParameter, observer, kReplySame);
}

unsigned int CAppCommonCtrl::PlaybackRequestEvent(unsigned int channelID, unsigned char eventType,
                                                  unsigned long long start, unsigned long long end, int mode,
                                                  void* userParameter, signed char fromDevice,
                                                  CWaitObserver* observer) {
    const NodeLookup n = Lookup(channelID);
    if (!n.found) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_IN_TREE);
        return 0;
    }
    uint8_t number = 0;
    if (!n.WireNumber(number)) return 0;
    const unsigned int target = fromDevice ? n.device : TANDREL_GetChannelStorageServer(channelID);
    CCmdProcParamRecEvent* p = new CCmdProcParamRecEvent;
    p->m_start = start;
    p->m_end = end;
    p->m_channelCount = 1;
    p->m_eventType = eventType;
    uint8_t entry[8] = {};
    brasko_wire::PutU32(entry, channelID);
    entry[4] = number;
    p->SetPayload(entry, sizeof entry);
    p->m_targetID = target;
    return Submit(mode, 0x801, target, channelID, p, userParameter, observer, kReplySame);
}

unsigned int CAppCommonCtrl::PTZControl(signed char queued, unsigned int channelID, unsigned int action,
                                        unsigned int value1, unsigned int value2, void* userParameter,
                                        unsigned int command, CWaitObserver* observer) {
    const NodeLookup n = Lookup(channelID);
    if (!n.found) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_IN_TREE);
        return 0;
    }
    uint8_t number = 0;
    if (!n.WireNumber(number)) return 0;
    std::unique_ptr<CCmdProcParamPTZControl> p(new CCmdProcParamPTZControl);
    brasko_wire::PutU32(p->m_ptz, command == 0xB01 ? 0 : value2);
    brasko_wire::PutU32(p->m_ptz + 4, value1);
    brasko_wire::PutU32(p->m_ptz + 8, channelID);
    brasko_wire::PutU32(p->m_ptz + 12, action);
    p->m_ptz[16] = number;
    p->m_targetID = n.device;
    if (queued) return Submit(1, command, n.device, channelID, p.release(), userParameter, observer, kReplyNone);
    CNetNodeIterator it(n.device);
    CNetNode* node = it.GetNext();
    if (!node) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_CONNECTED);
        return 0;
    }
    const bool ok = node->ExecuteCommand(command, p.get());
    CSysHelper::SetLastError(ok ? 0u : unsigned(QUILLET_ERR_SEND_FAILED));
    return ok ? 1 : 0;
}

bool CAppCommonCtrl::SetDevAlarmOut(unsigned int nodeID, int alarmOut, signed char on) {
    if (!Lookup(nodeID).found) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_IN_TREE);
        return false;
    }
    CCmdProcParamSetAlarmOut* p = new CCmdProcParamSetAlarmOut;
    p->m_alarmOut = unsigned(alarmOut);
    p->m_targetID = nodeID;
    return Submit(0, on ? 0xD01 : 0xD02, nodeID, nodeID, p, nullptr, nullptr, kReplyNone) != 0;
}

bool CAppCommonCtrl::ChangeDevTime(unsigned int nodeID, const unsigned short values[6]) {
    if (!Lookup(nodeID).found) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_IN_TREE);
        return false;
    }
    CCmdProcParamSetTime* p = new CCmdProcParamSetTime;
    for (int i = 0; i < 6; ++i) brasko_wire::PutU16(p->m_time + 2 * i, values[i]);
    p->m_targetID = nodeID;
    return Submit(0, 0x914, nodeID, nodeID, p, nullptr, nullptr, kReplyNone) != 0;
}

bool CAppCommonCtrl::SetChannelColor(unsigned int channelID, long brightness, long contrast, long hue,
                                     long saturation) {
    const NodeLookup n = Lookup(channelID);
    if (!n.found) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_IN_TREE);
        return false;
    }
    uint8_t number = 0;
    if (!n.WireNumber(number)) return false;
    CNetNodeIterator it(n.device);
    CNetNode* node = it.GetNext();
    if (!node) {
        CSysHelper::SetLastError(QUILLET_ERR_NOT_CONNECTED);
        return false;
    }
    CCmdProcParamColorSet p;
    brasko_wire::PutU32(p.m_color, channelID);
    p.m_color[4] = number;
    brasko_wire::PutU32(p.m_color + 8, uint32_t(brightness));
    brasko_wire::PutU32(p.m_color + 12, uint32_t(contrast));
    brasko_wire::PutU32(p.m_color + 16, uint32_t(saturation));
    brasko_wire::PutU32(p.m_color + 20, uint32_t(hue));
    p.m_targetID = n.device;
    const bool ok = node->ExecuteCommand(0x913, &p);
    CSysHelper::SetLastError(ok ? 0u : unsigned(QUILLET_ERR_SEND_FAILED));
    return ok;
}

// ---- test login ------------------------------------------------------------------------------

CBufferData* QuilletBuildTestLoginReply(unsigned int& code, unsigned int deviceType, const char* extra,
                                        unsigned long extraLength) {
    if (code == 0) {
        CMarkupSTL doc;
        bool ok = extraLength <= kMaxSelfDescription;
        if (ok && extraLength) {
            ok = doc.SetDoc(extra, extraLength) && doc.IsWellFormed();
            doc.ResetPos();
            ok = ok && doc.FindElem();
        }
        if (ok) ok = doc.AddElem("DEVICE_TYPE", std::to_string(deviceType).c_str());
        if (ok) {
            std::string text = doc.GetDoc();
            text.push_back('\0');
            return NewBuffer(text.data(), int(text.size()));
        }
        code = QUILLET_ERR_NO_REPLY;
    }
    CMarkupSTL doc;
    doc.AddElem("ERROR_CODE", std::to_string(code).c_str());
    const std::string text = doc.GetDoc();
    return NewBuffer(text.data(), int(text.size()));
}

namespace {

void RemoveTestConnection() {
    CNetNodeIterator it(QUILLET_TEST_NODE_ID);
    while (CNetNode* node = it.GetNext()) BRASKO_DelNetNode(node);
}

}  // namespace

bool CAppCommonCtrl::TestLoginDev(unsigned int nodeType, const char* address, unsigned short port, const char* user,
                                  const char* password, int mode, void* userParameter, CWaitObserver* observer) {
    std::shared_ptr<TestJob> job(new TestJob);
    job->info.m_nodeID = QUILLET_TEST_NODE_ID;
    job->info.m_nodeType = nodeType;
    job->info.m_socket = -1;
    job->info.m_socketFlag = 1;
    QuilletCopyText(job->info.m_address, sizeof job->info.m_address, address);
    QuilletCopyText(job->info.m_userName, sizeof job->info.m_userName, user);
    QuilletCopyText(job->info.m_password, sizeof job->info.m_password, password);
    job->info.m_port = port;
    job->login.nodeType = nodeType;
    job->login.nodeID = QUILLET_TEST_NODE_ID;
    QuilletCopyText(job->login.userName, sizeof job->login.userName, user);
    QuilletCopyText(job->login.password, sizeof job->login.password, password);
    job->waiting = mode == 0;
    job->user = userParameter;
    job->observer = observer;
    {
        std::lock_guard<std::mutex> g(m_testLock);
        m_testQueue.push_back(job);
    }
    CheckTestDeadline();
    StartNextTest();
    if (!job->waiting) return false;

    std::unique_lock<std::mutex> g(m_testLock);
    while (!job->done) {
        m_testDone.wait_for(g, std::chrono::milliseconds(100));
        if (job->done) break;
        g.unlock();
        CheckTestDeadline();
        StartNextTest();
        g.lock();
    }
    unsigned int code = job->code;
    const unsigned int type = job->deviceType;
    const std::string extra = job->extra;
    g.unlock();
    CBufferData* reply = QuilletBuildTestLoginReply(code, type, extra.data(), extra.size());
    CBufferData** out = static_cast<CBufferData**>(userParameter);
    if (out)
        *out = reply;
    else
        reply->Dec();
    if (code != 0) CSysHelper::SetLastError(code);
    return code == 0;
}

void CAppCommonCtrl::StartNextTest() {
    for (;;) {
        std::shared_ptr<TestJob> job;
        {
            std::lock_guard<std::mutex> g(m_testLock);
            if (m_testActive || m_testBlocked || m_testQueue.empty()) return;
            job = m_testQueue.front();
            m_testQueue.pop_front();
            m_testActive = job;
            job->deadline = NowMs() + m_testBoundMs;
        }
        CAppLoginCtrl* c =
            CSingleton<CLoginManager>::Instance()->LoginServer(job->info, job->login, nullptr, 0, this);
        if (c) {
            std::lock_guard<std::mutex> g(m_testLock);
            if (m_testActive == job) job->ctrl = c;
            return;
        }
        // The login manager is not running: this one fails at once, the next one may follow.
        {
            std::lock_guard<std::mutex> g(m_testLock);
            if (m_testActive == job) m_testActive.reset();
        }
        FinishTest(job, QUILLET_ERR_NOT_CONNECTED, nullptr, nullptr, 0);
    }
}

void CAppCommonCtrl::CheckTestDeadline() {
    std::shared_ptr<TestJob> job;
    {
        std::lock_guard<std::mutex> g(m_testLock);
        if (!m_testActive || m_testBlocked || NowMs() < m_testActive->deadline) return;
        job = m_testActive;
        m_testActive.reset();
        m_testBlocked = true;  // nothing starts until this login is gone
    }
    if (job->ctrl) CSingleton<CLoginManager>::Instance()->StopLogin(job->ctrl);
    RemoveTestConnection();
    {
        std::lock_guard<std::mutex> g(m_testLock);
        m_testBlocked = false;
    }
    FinishTest(job, QUILLET_ERR_LOGIN_TIMEOUT, nullptr, nullptr, 0);
}

void CAppCommonCtrl::UpdateLoginState(int state, unsigned int code, _net_login_success_info* success,
                                      const char* extra, unsigned long extraLength) {
    if (state != 2 && state != 5 && state != 6) return;
    std::shared_ptr<TestJob> job;
    {
        std::lock_guard<std::mutex> g(m_testLock);
        job.swap(m_testActive);
        if (!job) return;
        m_testBlocked = true;  // the next test login starts once this connection is gone
    }
    RemoveTestConnection();
    {
        std::lock_guard<std::mutex> g(m_testLock);
        m_testBlocked = false;
    }
    if (state == 6)
        FinishTest(job, 0, success, extra, extraLength);
    else
        FinishTest(job, code ? code : QUILLET_ERR_NO_REPLY, nullptr, nullptr, 0);
    StartNextTest();
}

void CAppCommonCtrl::FinishTest(const std::shared_ptr<TestJob>& job, unsigned int code,
                                const _net_login_success_info* success, const char* extra,
                                unsigned long extraLength) {
    const unsigned int type = success ? success->words[1] : 0;
    if (job->waiting) {
        {
            std::lock_guard<std::mutex> g(m_testLock);
            job->code = code;
            job->deviceType = type;
            if (code == 0 && extra && extraLength) job->extra.assign(extra, extraLength);
            job->done = true;
        }
        m_testDone.notify_all();
        return;
    }
    unsigned int result = code;
    CBufferData* reply = QuilletBuildTestLoginReply(result, type, extra, extraLength);
    Deliver(0, 0, job->observer, result == 0 ? 1 : 0, reply, job->user, result);
    reply->Dec();
}
