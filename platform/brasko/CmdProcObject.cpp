#include "platform/brasko/CmdProcObject.h"

#include <cstring>

#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/MyLock.h"
#include "platform/brasko/Brasko.h"
#include "platform/brasko/BraskoInternal.h"

NET_NODE_INFO::NET_NODE_INFO()
    : nodeID(0), nodeType(0), socket(-1), socketFlag(0), padding(0), port(0) {
    std::memset(nodeName, 0, sizeof nodeName);
    std::memset(address, 0, sizeof address);
    std::memset(userName, 0, sizeof userName);
    std::memset(password, 0, sizeof password);
}
NET_NODE_INFO::~NET_NODE_INFO() {}

CCmdProcParameter::CCmdProcParameter() {}

CCmdProcParameter::~CCmdProcParameter() {
    delete m_pEvent;
    m_pEvent = nullptr;
    if (m_pReply) m_pReply->Dec();
    m_pReply = nullptr;
}

int CCmdProcParameter::AddRef() { return m_refCount.Increment(); }

int CCmdProcParameter::Release() {
    const int n = m_refCount.Decrement();
    if (n == 0) delete this;
    return n;
}

CCmdProcParam::CCmdProcParam() {}

CCmdProcParam::~CCmdProcParam() {
    if (m_ownsData) delete[] m_pData;
    m_pData = nullptr;
    m_dataLen = 0;
}

void CCmdProcParam::SetPayload(const void* data, unsigned int length) {
    if (m_ownsData) delete[] m_pData;
    m_pData = nullptr;
    m_dataLen = 0;
    m_ownsData = 1;
    if (!data || !length) return;
    m_pData = new unsigned char[length];
    std::memcpy(m_pData, data, length);
    m_dataLen = length;
}

CCmProcParamAlarmInfo::~CCmProcParamAlarmInfo() {}
CCmProcParamDevRecordInfo::~CCmProcParamDevRecordInfo() {}
CCmdProcParamPlayStreamZRDevice::~CCmdProcParamPlayStreamZRDevice() {}
CCmProcParamTaskComplete::~CCmProcParamTaskComplete() {}

namespace {
thread_local BraskoDeliveryScope* t_scope = nullptr;
}

BraskoDeliveryScope::BraskoDeliveryScope(const CCmdProcObject* proc, const GUID& task)
    : m_proc(proc), m_task(task), m_outer(t_scope) {
    t_scope = this;
}

BraskoDeliveryScope::~BraskoDeliveryScope() { t_scope = m_outer; }

const BraskoDeliveryScope* BraskoDeliveryScope::Of(const CCmdProcObject* proc) {
    return t_scope && t_scope->m_proc == proc ? t_scope : nullptr;
}

CCmdProcObject::CCmdProcObject(_ossic_net_protocol_def_ command, signed char flag)
    : m_command(command), m_flag(flag) {}

CCmdProcObject::~CCmdProcObject() {}

const GUID& CCmdProcObject::GetTaskGUID() const {
    const BraskoDeliveryScope* scope = BraskoDeliveryScope::Of(this);
    return scope ? scope->Task() : m_taskGUID;
}

bool CCmdProcObject::OnRequestCommand(const void*, unsigned long, bool) { return true; }
bool CCmdProcObject::OnReplyCommandSuccess(const void*, unsigned int, bool) { return true; }
bool CCmdProcObject::OnReplyCommandFail(const void*, unsigned int, bool) { return true; }
bool CCmdProcObject::RequestCommandForward(const void*, unsigned int) { return false; }
bool CCmdProcObject::ReplyCommandForward(const void*, unsigned int) { return false; }

bool CCmdProcObject::OnRequestCommandProc(const void* data, unsigned int length, bool last) {
    return OnRequestCommand(data, length, last);
}

bool CCmdProcObject::OnReplyCommandProc(const void* data, unsigned int length, bool last) {
    if (!m_pCurReply || m_pCurReply->status == 0) {
        OnReplyCommandSuccess(data, length, last);
        return ReplyCommandSuccess(data, length);
    }
    OnReplyCommandFail(data, length, last);
    return ReplyCommandFail(m_pCurReply);
}

void CCmdProcObject::NetDisconnectNeedReply() {
    uint8_t code[4];
    brasko_wire::PutU32(code, kErrNotConnected);
    _ossic_net_reply r{};
    r.command = m_command;
    r.status = kErrNotConnected;
    r.target = m_nodeID;
    r.data = code;
    r.length = 4;
    const _ossic_net_reply* saved = m_pCurReply;
    m_pCurReply = &r;
    OnReplyCommandFail(code, 4, true);
    ReplyCommandFail(&r);
    m_pCurReply = saved;
}

unsigned int CCmdProcObject::GetReplyCmdLen(const _ossic_net_reply* reply) { return reply ? reply->length : 0; }

unsigned int CCmdProcObject::GetReplyCmdBuf(const _ossic_net_reply* reply, unsigned char* out) {
    if (!reply || !out || !reply->data) return 0;
    std::memcpy(out, reply->data, reply->length);
    return reply->length;
}

bool CCmdProcObject::ExecuteCommand(const void* data, unsigned int length, const CCmdProcParameter* holder) {
    if (BraskoDeliveryScope::Of(this)) return true;  // received data is not passed on to other nodes
    GUID none = GUID_NULL;
    return ExecuteCommand(data, length, m_nodeID, none, holder);
}

bool CCmdProcObject::ExecuteCommand(const void* data, unsigned int length, unsigned int targetID,
                                    const CCmdProcParameter* holder) {
    GUID none = GUID_NULL;
    return ExecuteCommand(data, length, targetID, none, holder);
}

bool CCmdProcObject::ExecuteCommand(const void* data, unsigned int length, unsigned int targetID, GUID& task,
                                    const CCmdProcParameter* holder) {
    if (!m_pNetNode) return false;
    _ossic_pack_cmd header{};
    header.command = m_command;
    header.kind = BraskoKindForCommand(m_command, m_flag);
    header.source = BRASKO_GetCurrentAppNodeID();
    header.target = targetID;
    header.length = length;
    _ossic_pack_cmd_extend extend{};
    extend.task = task;
    m_taskGUID = task;
    m_pSendHolder = const_cast<CCmdProcParameter*>(holder);
    const bool ok = SendExecuteCommand(header, &extend, targetID, data, length);
    m_pSendHolder = nullptr;
    return ok;
}

bool CCmdProcObject::ReplyCommandSuccess(const void* data, unsigned int length) { return ReplySuccess(data, length, 1); }
bool CCmdProcObject::ReplyCommandFail(const _ossic_net_reply* reply) { return ReplyFail(reply, 1); }

bool CCmdProcObject::ReplySuccess(const void* data, unsigned int length, signed char signal) {
    CCmdProcParameter* h = m_pCurHolder;
    if (!h) return false;
    if (h->m_pReply) h->m_pReply->Dec();
    h->m_pReply = nullptr;
    if (data && length) {
        h->m_pReply = new CBufferData(data, int(length), 1);
        h->m_pReply->Add();
    }
    h->m_result = 1;
    if (signal && h->m_pEvent) h->m_pEvent->SetEvent();
    return true;
}

bool CCmdProcObject::ReplyFail(const _ossic_net_reply* reply, signed char signal) {
    CCmdProcParameter* h = m_pCurHolder;
    if (!h) return false;
    if (h->m_pReply) h->m_pReply->Dec();
    h->m_pReply = nullptr;
    if (reply && reply->data && reply->length) {
        h->m_pReply = new CBufferData(reply->data, int(reply->length), 1);
        h->m_pReply->Add();
    }
    h->m_result = 0;
    if (signal && h->m_pEvent) h->m_pEvent->SetEvent();
    return true;
}

bool CCmdProcObject::SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend, unsigned int targetID,
                                        const void* data, unsigned int length) {
    return SendExeCommand(header, extend, targetID, data, length, 0);
}

bool CCmdProcObject::SendExeCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend, unsigned int targetID,
                                    const void* data, unsigned int length, signed char noReply) {
    if (!m_pNetNode) return false;
    header.target = targetID;
    header.length = length;
    const bool expectReply = header.kind == brasko_wire::kRequest && !noReply && m_flag == 1;
    const bool ok = BraskoNodeAccess::Send(m_pNetNode, header, extend ? extend->task : GUID_NULL, data, length,
                                           expectReply ? this : nullptr, m_pSendHolder);
    m_lastHeader = header;
    if (ok)
        OnSendCommandSuccess(data, length);
    else
        OnSendCommandFail(data, length);
    return ok;
}

CLoginCmdProcBase::CLoginCmdProcBase(_ossic_net_protocol_def_ command, signed char flag)
    : CCmdProcObject(command, flag) {}

CLoginCmdProcBase::~CLoginCmdProcBase() {}

bool CLoginCmdProcBase::ExecuteCommand(const CCmdProcParam* param) {
    if (!param || !param->m_pData || param->m_dataLen != sizeof(_ossic_net_login_info)) return false;
    GUID none = GUID_NULL;
    return CCmdProcObject::ExecuteCommand(param->m_pData, param->m_dataLen, GetNodeID(), none, param->m_pParameter);
}

CCmdProcObject* CLoginCmdProcBase::CreateSelf() {
    return new CLoginCmdProcBase(static_cast<_ossic_net_protocol_def_>(m_command), 1);
}
