#include "quillet/CmdProcRequest.h"

#include <functional>
#include <cstring>
#include <string>

#include "layer3_abstract/Singleton.h"
#include "platform/brasko/Brasko.h"
#include "platform/brasko/WireCodec.h"
#include "quillet/CmdProcParam.h"
#include "quillet/NetFactory.h"
#include "quillet/StreamCtrl.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

// ---- request style ---------------------------------------------------------------------------

void CCmdProcRequestBase::OnSendRequestCommand(const void* data, unsigned int length) {
    if (CNetNode* node = GetNetNode()) node->AddRequest(this, data, length);
}

bool CCmdProcRequestBase::ReplyCommandSuccess(const void* data, unsigned int length) {
    return ReplySuccess(data, length, 1);
}

bool CCmdProcRequestBase::ReplyCommandFail(const _ossic_net_reply* reply) { return ReplyFail(reply, 1); }

bool CCmdProcRequestBase::SendExecuteCommand(_ossic_pack_cmd& header, _ossic_pack_cmd_extend* extend,
                                             unsigned int targetID, const void* data, unsigned int length) {
    const bool ok = CCmdProcObject::SendExecuteCommand(header, extend, targetID, data, length);
    if (CNetNode* node = GetNetNode()) {
        node->AddRequest(this, data, length);
        node->TriggerSend(0);
    }
    return ok;
}

// ---- request processors ----------------------------------------------------------------------

namespace {

// Configuration get and save, disks, reboot, restore: the payload as it stands.
bool SendConfig(CCmdProcRequestBase* self, const CCmdProcParam* param) {
    const CCmdProcParamConfig* p = dynamic_cast<const CCmdProcParamConfig*>(param);
    if (!p) return false;
    return self->ExecuteCommand(p->m_pData, p->m_dataLen, p->m_targetID, p->m_pParameter);
}

}  // namespace

CCmdProcRequestGetDevConfigInfo::~CCmdProcRequestGetDevConfigInfo() {}
bool CCmdProcRequestGetDevConfigInfo::ExecuteCommand(const CCmdProcParam* param) { return SendConfig(this, param); }

CCmdProcRequestSaveDevConfigInfo::~CCmdProcRequestSaveDevConfigInfo() {}
bool CCmdProcRequestSaveDevConfigInfo::ExecuteCommand(const CCmdProcParam* param) { return SendConfig(this, param); }

CCmdProcRequestGetDevDiskInfo::~CCmdProcRequestGetDevDiskInfo() {}
bool CCmdProcRequestGetDevDiskInfo::ExecuteCommand(const CCmdProcParam* param) { return SendConfig(this, param); }

CCmdProcRequestDevControl::~CCmdProcRequestDevControl() {}
bool CCmdProcRequestDevControl::ExecuteCommand(const CCmdProcParam* param) { return SendConfig(this, param); }

CCmdProcSearchLogDevice::~CCmdProcSearchLogDevice() {}
bool CCmdProcSearchLogDevice::ExecuteCommand(const CCmdProcParam* param) {
    const CCmdProcParamSearchLog* p = dynamic_cast<const CCmdProcParamSearchLog*>(param);
    if (!p) return false;
    return CCmdProcObject::ExecuteCommand(p->m_search, 24, p->m_targetID, p->m_pParameter);
}

CCmdProcChangeTimeZRDevice::~CCmdProcChangeTimeZRDevice() {}
bool CCmdProcChangeTimeZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    const CCmdProcParamSetTime* p = dynamic_cast<const CCmdProcParamSetTime*>(param);
    if (!p) return false;
    return CCmdProcObject::ExecuteCommand(p->m_time, sizeof p->m_time, p->m_targetID, p->m_pParameter);
}

CCmdProcSetAlarmOutZRDevice::~CCmdProcSetAlarmOutZRDevice() {}
bool CCmdProcSetAlarmOutZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    const CCmdProcParamSetAlarmOut* p = dynamic_cast<const CCmdProcParamSetAlarmOut*>(param);
    if (!p) return false;
    uint8_t out[4];
    brasko_wire::PutU32(out, p->m_alarmOut);
    return CCmdProcObject::ExecuteCommand(out, 4, p->m_targetID, p->m_pParameter);
}

CCmdProcPTZControlZRDevice::~CCmdProcPTZControlZRDevice() {}
bool CCmdProcPTZControlZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    const CCmdProcParamPTZControl* p = dynamic_cast<const CCmdProcParamPTZControl*>(param);
    if (!p) return false;
    return CCmdProcObject::ExecuteCommand(p->m_ptz, sizeof p->m_ptz, p->m_targetID, p->m_pParameter);
}

CCmdProcGetPTZConfigZRDevice::~CCmdProcGetPTZConfigZRDevice() {}
bool CCmdProcGetPTZConfigZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    const CCmdProcParamGetPTZConfig* p = dynamic_cast<const CCmdProcParamGetPTZConfig*>(param);
    if (!p) return false;
    uint8_t* block = new uint8_t[8];
    std::memcpy(block, p->m_channel, 8);
    const bool ok = CCmdProcObject::ExecuteCommand(block, 8, p->m_targetID, p->m_pParameter);
    delete[] block;
    return ok;
}

CCmdProcColorSetZRDevice::~CCmdProcColorSetZRDevice() {}
bool CCmdProcColorSetZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    const CCmdProcParamColorSet* p = dynamic_cast<const CCmdProcParamColorSet*>(param);
    if (!p) return false;
    return CCmdProcObject::ExecuteCommand(p->m_color, sizeof p->m_color, p->m_targetID, nullptr);
}

CCmdProcEventSearchZRDevice::~CCmdProcEventSearchZRDevice() {}
bool CCmdProcEventSearchZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    const CCmdProcParamRecEvent* p = dynamic_cast<const CCmdProcParamRecEvent*>(param);
    if (!p) return false;
    const unsigned int entries = 8u * p->m_channelCount;
    const unsigned int length = 20 + entries;
    uint8_t* buf = new uint8_t[length];
    std::memset(buf, 0, length);
    brasko_wire::PutU64(buf, p->m_start);
    brasko_wire::PutU64(buf + 8, p->m_end);
    buf[16] = p->m_channelCount;
    buf[17] = p->m_eventType;
    if (p->m_pData) std::memcpy(buf + 20, p->m_pData, p->m_dataLen < entries ? p->m_dataLen : entries);
    const bool ok = CCmdProcObject::ExecuteCommand(buf, length, p->m_targetID, p->m_pParameter);
    delete[] buf;
    return ok;
}

// ---- notices ---------------------------------------------------------------------------------

CCmdProcStateAlarmZRDevice::~CCmdProcStateAlarmZRDevice() {}
bool CCmdProcStateAlarmZRDevice::ExecuteCommand(const CCmdProcParam* param) {
    const CCmProcParamAlarmInfo* a = dynamic_cast<const CCmProcParamAlarmInfo*>(param);
    if (!a) return false;
    // The payload the parameter was decoded from, checked and mapped to the device's nodes.
    const unsigned int dev = GetNodeID();
    QuilletForEachAlarmNotice(dev, a->m_pData, a->m_dataLen,
                              [&](unsigned int value, unsigned int node, unsigned char kind, signed char state) {
                                  BRASKO_SetAlarmState(dev, value, node, kind, state);
                              });
    return false;
}

CCmdProcStateDevRec_Device::~CCmdProcStateDevRec_Device() {}
bool CCmdProcStateDevRec_Device::ExecuteCommand(const CCmdProcParam* param) {
    const CCmProcParamDevRecordInfo* r = dynamic_cast<const CCmProcParamDevRecordInfo*>(param);
    if (!r) return false;
    BRASKO_SetDevRecordState(GetNodeID(), 0x81, r->m_channel, (signed char)r->m_state);
    return false;
}

CCmdProcRequestUpdateDevChName::~CCmdProcRequestUpdateDevChName() {}
bool CCmdProcRequestUpdateDevChName::ExecuteCommand(const CCmdProcParam* param) {
    if (!param) return false;
    QuilletForEachChannelName(GetNodeID(), param->m_pData, param->m_dataLen, [](unsigned int channel, const char* name) {
        CSingleton<CAppStreamCtrl>::Instance()->NotifyChannelNameChangeObserver(channel, name);
    });
    return false;
}

CCmdProcRequestUpdateDevChStreamInfo::~CCmdProcRequestUpdateDevChStreamInfo() {}
bool CCmdProcRequestUpdateDevChStreamInfo::ExecuteCommand(const CCmdProcParam* param) {
    if (!param) return false;
    unsigned int channel = 0;
    std::string text;
    if (QuilletStreamInfoChannel(GetNodeID(), param->m_pData, param->m_dataLen, channel, text))
        CSingleton<CAppStreamCtrl>::Instance()->NotifyChannelStreamChangeObserver(channel, text.c_str());
    return false;
}

// ---- registration ----------------------------------------------------------------------------

void QuilletRegistRequestCmdProcs(unsigned int type) {
    QuilletRegistCmdProc<CCmdProcRequestGetDevConfigInfo>(type, 0x903);
    QuilletRegistCmdProc<CCmdProcRequestSaveDevConfigInfo>(type, 0x904);
    QuilletRegistCmdProc<CCmdProcRequestUpdateDevChName>(type, 0x90F);
    QuilletRegistCmdProc<CCmdProcRequestUpdateDevChStreamInfo>(type, 0x915);
    QuilletRegistCmdProc<CCmdProcStateAlarmZRDevice>(type, 0xA01);
    QuilletRegistCmdProc<CCmdProcStateDevRec_Device>(type, 0xA04);
    QuilletRegistCmdProc<CCmdProcEventSearchZRDevice>(type, 0x801);
    QuilletRegistCmdProc<CCmdProcPTZControlZRDevice>(type, 0xB02);
    QuilletRegistCmdProc<CCmdProcPTZControlZRDevice>(type, 0xB01);
    QuilletRegistCmdProc<CCmdProcColorSetZRDevice>(type, 0x913);
    QuilletRegistCmdProc<CCmdProcChangeTimeZRDevice>(type, 0x914);
    QuilletRegistCmdProc<CCmdProcSetAlarmOutZRDevice>(type, 0xD01);
    QuilletRegistCmdProc<CCmdProcSetAlarmOutZRDevice>(type, 0xD02);
    QuilletRegistCmdProc<CCmdProcGetPTZConfigZRDevice>(type, 0xB03);
    QuilletRegistCmdProc<CCmdProcGetPTZConfigZRDevice>(type, 0xB04);
    QuilletRegistCmdProc<CCmdProcSearchLogDevice>(type, 0x403);
    QuilletRegistCmdProc<CCmdProcRequestGetDevDiskInfo>(type, 0x90D);
    // Reboot and restore, so that they reach a device at all.
    QuilletRegistCmdProc<CCmdProcRequestDevControl>(type, 0x908);
    QuilletRegistCmdProc<CCmdProcRequestDevControl>(type, 0x909);
}
