#include "quillet/LoginCmdProcZRDevice.h"

#include "platform/brasko/Brasko.h"

CLoginCmdProcZRDevice::CLoginCmdProcZRDevice(_ossic_net_protocol_def_ command, signed char)
    : CLoginCmdProcBase(command, 1) {}

CLoginCmdProcZRDevice::~CLoginCmdProcZRDevice() {}

CCmdProcObject* CLoginCmdProcZRDevice::CreateSelf() {
    return new CLoginCmdProcZRDevice(static_cast<_ossic_net_protocol_def_>(m_command), 1);
}

void CLoginCmdProcZRDevice::OnSendRequestCommand(const void* data, unsigned int length) {
    if (GetNetNode()) GetNetNode()->AddRequest(this, data, length);
}

bool CLoginCmdProcZRDevice::SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend,
                                               unsigned int targetID, const void* data, unsigned int length) {
    const bool ok = CCmdProcObject::SendExecuteCommand(header, extend, targetID, data, length);
    if (CNetNode* node = GetNetNode()) {
        node->AddRequest(this, data, length);
        node->TriggerSend(0);
    }
    return ok;
}

bool CLoginCmdProcZRDevice::ReplyCommandSuccess(const void* data, unsigned int length) {
    return ReplySuccess(data, length, 1);
}

bool CLoginCmdProcZRDevice::ReplyCommandFail(const _ossic_net_reply* reply) { return ReplyFail(reply, 1); }
