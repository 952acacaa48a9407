#include "quillet/CmdProcStream.h"

#include <cstring>
#include <memory>

#include "layer3_abstract/Singleton.h"
#include "platform/brasko/Brasko.h"
#include "quillet/CmdProcParam.h"
#include "quillet/DataHub.h"
#include "quillet/StreamParam.h"

namespace {

constexpr unsigned int kErrSend = 0x20000013u;

CAppNetDataCtrl* Hub() { return CSingleton<CAppNetDataCtrl>::Instance(); }

_ossic_net_protocol_def_ Cmd(unsigned int c) { return static_cast<_ossic_net_protocol_def_>(c); }

int TaskState(unsigned int command, unsigned int own, const unsigned int related[2], int a, int b) {
    if (command == own) return a;
    if (command == related[0] || command == related[1]) return b;
    return 0;
}

// The end of a task whose connection was lost.
CCmdProcParam* LostTaskEnd(const _ossic_pack_cmd_extend_task* task) {
    if (!task) return nullptr;
    auto* p = new CCmProcParamTaskComplete;
    p->m_code = kErrSend;
    p->m_value = task->source;
    p->m_guid = task->task;
    return p;
}

template <class P>
void Regist(unsigned int type, unsigned int command) {
    P proto(Cmd(command));
    BRASKO_RegistCmdProcObject(type, 1, &proto);
}

}  // namespace

void RegistStreamCmdProcObjects(unsigned int type) {
    Regist<CCmdProcLiveStartZRDevice>(type, 0x501);
    Regist<CCmdProcLiveStopZRDevice>(type, 0x502);
    Regist<CCmdProcTalkbackBeginZRDevice>(type, 0x701);
    Regist<CCmdProcTalkbackBeginZRDevice>(type, 0x703);
    Regist<CCmdProcTalkbackStopZRDevice>(type, 0x702);
    Regist<CCmdProcTalkbackStopZRDevice>(type, 0x704);
    Regist<CCmdProcFileStreamPlayZRDevice>(type, 0x803);
    Regist<CCmdProcFileStreamPlayZRDevice>(type, 0x809);
    for (unsigned int c : {0x807u, 0x804u, 0x805u, 0x80Au}) Regist<CCmdProcFileStreamStopZRDevice>(type, c);
    for (unsigned int c : {0x808u, 0x80Bu, 0x80Cu}) Regist<CCmdProcTaskIndexZRDevice>(type, c);
    Regist<CCmdProcLiveStreamZRDevice>(type, 0x10001);
    Regist<CCmdProcFileStreamZRDevice>(type, 0x20001);
    Regist<CCmdProcTalkStreamZRDevice>(type, 0x30001);
    for (unsigned int c : {0x10002u, 0x20002u, 0x30002u}) Regist<CCmdProcTaskCompleteZRDevice>(type, c);
}

// ---- task parameters ---------------------------------------------------------------------------

CCmdProcParam* CCmdProcLiveTaskBase::GetStopCommandParam(const _ossic_pack_cmd_extend_task* task) const {
    if (!task) return nullptr;
    auto* p = new CCmdProcParamLiveStream;
    p->m_targetID = task->target;
    p->m_guid = task->task;
    return p;
}

CCmdProcParam* CCmdProcLiveTaskBase::GetCompleteCommandParam(const _ossic_pack_cmd_extend_task* task) const {
    return LostTaskEnd(task);
}

// ---- live and talk start and stop --------------------------------------------------------------

bool CCmdProcLiveStartZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    auto* p = dynamic_cast<const CCmdProcParamLiveStream*>(param);
    if (!p) return false;
    p->WritePayload(m_payload);
    GUID guid = p->m_guid;
    return CCmdProcObject::ExecuteCommand(m_payload, 8, p->m_targetID, guid, p->m_pParameter);
}

void CCmdProcLiveStartZRDevice::OnSendRequestCommand(const void* data, unsigned int length) {
    if (data && length >= 8) std::memcpy(m_payload, data, 8);
    CCmdProcStreamRequest::OnSendRequestCommand(data, length);
}

void CCmdProcLiveStartZRDevice::OnSendCommandSuccess(const void*, unsigned int) {
    if (CNetNode* node = GetNetNode()) node->RecordLiveTask(this, GetTaskGUID(), m_payload, 8);
}

CCmdProcObject* CCmdProcLiveStartZRDevice::CreateSelf() { return new CCmdProcLiveStartZRDevice(Cmd(m_command)); }

int CCmdProcLiveStartZRDevice::GetTaskState(unsigned int command) const {
    return TaskState(command, m_command, m_relatedCommand, 1, 3);
}

bool CCmdProcLiveStopZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    auto* p = dynamic_cast<const CCmdProcParamLiveStream*>(param);
    if (!p) return false;
    uint8_t payload[8];
    p->WritePayload(payload);
    GUID guid = p->m_guid;
    return CCmdProcObject::ExecuteCommand(payload, 8, p->m_targetID, guid, p->m_pParameter);
}

void CCmdProcLiveStopZRDevice::OnSendCommandSuccess(const void*, unsigned int) {
    if (CNetNode* node = GetNetNode()) node->ForgetLiveTask(GetTaskGUID());
}

void CCmdProcLiveStopZRDevice::OnSendCommandFail(const void*, unsigned int) {
    if (CNetNode* node = GetNetNode()) node->ForgetLiveTask(GetTaskGUID());
}

CCmdProcObject* CCmdProcLiveStopZRDevice::CreateSelf() { return new CCmdProcLiveStopZRDevice(Cmd(m_command)); }

int CCmdProcLiveStopZRDevice::GetTaskState(unsigned int command) const {
    return TaskState(command, m_command, m_relatedCommand, 2, 4);
}

bool CCmdProcTalkbackBeginZRDevice::OnRequestCommand(const void* data, unsigned long length, bool) {
    if (data && length >= 8) std::memcpy(m_payload, data, 8);
    return true;
}

CCmdProcObject* CCmdProcTalkbackBeginZRDevice::CreateSelf() {
    return new CCmdProcTalkbackBeginZRDevice(Cmd(m_command));
}

bool CCmdProcTalkbackStopZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    auto* p = dynamic_cast<const CCmdProcParamLiveStream*>(param);
    if (!p) return false;
    p->WritePayload(m_payload);
    GUID guid = p->m_guid;
    return CCmdProcObject::ExecuteCommand(m_payload, 8, p->m_targetID, guid, p->m_pParameter);
}

CCmdProcObject* CCmdProcTalkbackStopZRDevice::CreateSelf() { return new CCmdProcTalkbackStopZRDevice(Cmd(m_command)); }

// ---- playback and backup -----------------------------------------------------------------------

// The 20 + 8n request: start, end, count, type byte, two zero bytes, then the channel entries.
bool CCmdProcFileTaskBase::ExecuteCommand(const CCmdProcParam* param) {
    auto* p = dynamic_cast<const CCmdProcParamPbStream*>(param);
    if (!p) return false;
    const unsigned int entries = p->m_pData ? p->m_dataLen : 0;
    const unsigned int length = 20 + entries;
    uint8_t small[20 + 8 * 8];
    std::unique_ptr<uint8_t[]> big;
    uint8_t* out = small;
    if (length > sizeof small) {
        big.reset(new uint8_t[length]);
        out = big.get();
    }
    std::memcpy(out, &p->m_start, 8);
    std::memcpy(out + 8, &p->m_end, 8);
    out[16] = p->m_count;
    out[17] = p->m_type;
    out[18] = 0;
    out[19] = 0;
    if (entries) std::memcpy(out + 20, p->m_pData, entries);
    GUID guid = p->m_guid;
    return CCmdProcObject::ExecuteCommand(out, length, p->m_targetID, guid, p->m_pParameter);
}

CCmdProcParam* CCmdProcFileTaskBase::GetStopCommandParam(const _ossic_pack_cmd_extend_task* task) const {
    if (!task) return nullptr;
    auto* p = new CCmdProcParamPbStream;
    p->m_targetID = task->target;
    p->m_guid = task->task;
    return p;
}

CCmdProcParam* CCmdProcFileTaskBase::GetCompleteCommandParam(const _ossic_pack_cmd_extend_task* task) const {
    return LostTaskEnd(task);
}

void CCmdProcFileStreamPlayZRDevice::OnSendCommandSuccess(const void*, unsigned int) {
    if (CNetNode* node = GetNetNode()) node->RecordFileTask(this, GetTaskGUID());
}

CCmdProcObject* CCmdProcFileStreamPlayZRDevice::CreateSelf() {
    return new CCmdProcFileStreamPlayZRDevice(Cmd(m_command));
}

int CCmdProcFileStreamPlayZRDevice::GetTaskState(unsigned int command) const {
    return TaskState(command, m_command, m_relatedCommand, 1, 3);
}

void CCmdProcFileStreamStopZRDevice::OnSendCommandSuccess(const void*, unsigned int) {
    if (m_command != 0x807 && m_command != 0x80A) return;  // pause and resume keep the task
    if (CNetNode* node = GetNetNode()) node->EndFileTask(GetTaskGUID());
}

void CCmdProcFileStreamStopZRDevice::OnSendCommandFail(const void* data, unsigned int length) {
    OnSendCommandSuccess(data, length);
}

CCmdProcObject* CCmdProcFileStreamStopZRDevice::CreateSelf() {
    return new CCmdProcFileStreamStopZRDevice(Cmd(m_command));
}

int CCmdProcFileStreamStopZRDevice::GetTaskState(unsigned int command) const {
    return TaskState(command, m_command, m_relatedCommand, 2, 4);
}

bool CCmdProcTaskIndexZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    auto* p = dynamic_cast<const CCmdProcParamPbStream*>(param);
    if (!p) return false;
    GUID guid = p->m_guid;
    return CCmdProcObject::ExecuteCommand(p->m_pData, p->m_pData ? p->m_dataLen : 0, p->m_targetID, guid,
                                          p->m_pParameter);
}

CCmdProcObject* CCmdProcTaskIndexZRDevice::CreateSelf() { return new CCmdProcTaskIndexZRDevice(Cmd(m_command)); }

// ---- pushed data -------------------------------------------------------------------------------

// Reply style: the kept header block, source and target exchanged, the kind byte cleared.
bool CCmdProcStreamReply::SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend,
                                             unsigned int targetID, const void* data, unsigned int length) {
    std::memcpy(&header, m_headerBlock, 16);
    if (!header.command) header.command = m_command;
    std::swap(header.source, header.target);
    header.kind = 0;
    return SendExeCommand(header, extend, targetID, data, length, 0);
}

bool CCmdProcLiveStreamZRDevice::ExecuteCommand(const CCmdProcParam* p) {
    if (!p) return false;
    // The frame's task GUID names the stream: a channel open in two cells has two tasks.
    Hub()->RecvLiveStream(GetTaskGUID(), reinterpret_cast<const char*>(p->m_pData), p->m_dataLen);
    return CCmdProcObject::ExecuteCommand(p->m_pData, p->m_dataLen, p->m_pParameter);
}

bool CCmdProcLiveStreamZRDevice::SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend,
                                                    unsigned int targetID, const void* data, unsigned int length) {
    header.route = 0xFFFFFFFFu;
    return SendExeCommand(header, extend, targetID, data, length, 1);
}

CCmdProcObject* CCmdProcLiveStreamZRDevice::CreateSelf() { return new CCmdProcLiveStreamZRDevice(Cmd(m_command)); }

bool CCmdProcFileStreamZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    auto* p = dynamic_cast<const CCmdProcParamPlayStreamZRDevice*>(param);
    if (!p) return false;
    Hub()->RecvPlayStream(p->m_guid, reinterpret_cast<const char*>(p->m_pData), p->m_dataLen);
    return false;
}

CCmdProcParam* CCmdProcFileStreamZRDevice::GetStopCommandParam(const _ossic_pack_cmd_extend_task* task) const {
    if (!task) return nullptr;
    auto* p = new CCmdProcParamPlayStreamZRDevice;
    p->m_guid = task->task;
    std::memcpy(p->m_block, task->header, 16);
    p->m_value = task->target;
    return p;
}

CCmdProcParam* CCmdProcFileStreamZRDevice::GetCompleteCommandParam(const _ossic_pack_cmd_extend_task* task) const {
    if (!task) return nullptr;
    auto* p = new CCmdProcParamPlayStreamZRDevice;
    p->m_guid = task->task;
    std::memcpy(p->m_block, task->header, 16);
    p->m_value = task->source;
    p->m_code = kErrSend;
    return p;
}

CCmdProcObject* CCmdProcFileStreamZRDevice::CreateSelf() { return new CCmdProcFileStreamZRDevice(Cmd(m_command)); }

bool CCmdProcTalkStreamZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    // Received audio sends nothing, so it leaves m_sending alone: a send on another thread may be
    // under way.
    if (auto* in = dynamic_cast<const CCmdProcParamPlayStreamZRDevice*>(param)) {
        Hub()->RecvTalkbackStrem(reinterpret_cast<const char*>(in->m_pData), in->m_dataLen);
        return false;
    }
    auto* out = dynamic_cast<const CCmdProcParamAudioStream*>(param);
    if (!out) return false;
    m_sending = 1;
    return CCmdProcObject::ExecuteCommand(out->m_pData, out->m_pData ? out->m_dataLen : 0, out->m_targetID,
                                          out->m_pParameter);
}

bool CCmdProcTalkStreamZRDevice::SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend,
                                                    unsigned int targetID, const void* data, unsigned int length) {
    if (m_sending) return CCmdProcObject::SendExecuteCommand(header, extend, targetID, data, length);
    return CCmdProcStreamReply::SendExecuteCommand(header, extend, targetID, data, length);
}

CCmdProcObject* CCmdProcTalkStreamZRDevice::CreateSelf() { return new CCmdProcTalkStreamZRDevice(Cmd(m_command)); }

void CCmdProcTaskCompleteZRDevice::Dispatch(GUID guid, unsigned int code) {
    switch (m_command) {
    case 0x10002: Hub()->LiveTaskEnd(guid, code); break;
    case 0x20002: Hub()->PlayTaskEnd(guid, code); break;
    case 0x30002: Hub()->TalkbackEnd(guid, code); break;
    default: break;
    }
}

bool CCmdProcTaskCompleteZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    auto* p = dynamic_cast<const CCmProcParamTaskComplete*>(param);
    if (!p) return false;
    Dispatch(p->m_guid, p->m_code);
    return false;
}

bool CCmdProcTaskCompleteZRDevice::OnRequestCommand(const void* data, unsigned long length, bool) {
    unsigned int code = kErrSend;
    if (data && length >= 4) std::memcpy(&code, data, 4);
    Dispatch(GetTaskGUID(), code);
    return true;
}

CCmdProcObject* CCmdProcTaskCompleteZRDevice::CreateSelf() {
    return new CCmdProcTaskCompleteZRDevice(Cmd(m_command));
}
