#include "corvane/config/AppLogCtrl.h"

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/config/AppBasicConfig.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/ospry/Ospry.h"
#include "platform/quenby/Quenby.h"

#include <QDomDocument>

#include <cstring>
#include <ctime>
#include <vector>

namespace {

const unsigned int kClientNodeType = 0x1201;
const unsigned int kChannelType = 0x81;
const unsigned int kSensorType = 0x302;
const int kNameSize = 128;
const unsigned int kRetentionItem = 269;

unsigned int clientNodeType()
{
    return static_cast<unsigned int>(CAppBasicConfig::Instance()->GetCurrAppNodeType());
}

unsigned int now()
{
    return static_cast<unsigned int>(std::time(nullptr));
}

} // namespace

CAppLogCtrl::CAppLogCtrl() = default;
CAppLogCtrl::~CAppLogCtrl() = default;

bool CAppLogCtrl::Initial()
{
    const QByteArray system = CConfigPaths::FilePath(QStringLiteral("SystemLog.dat")).toUtf8();
    const QByteArray abnormal = CConfigPaths::FilePath(QStringLiteral("AbnormalLog.dat")).toUtf8();
    return LOG_Initial(system.constData(), abnormal.constData(), kClientNodeType);
}

void CAppLogCtrl::Ready()
{
    BRASKO_AddAlarmStateObserver(this);
    BRASKO_AddConnectStateObserver(this);
}

void CAppLogCtrl::UnReady()
{
    BRASKO_DelAlarmStateObserver(this);
    BRASKO_DelConnectStateObserver(this);
}

void CAppLogCtrl::Quit()
{
    LOG_Quit();
}

void CAppLogCtrl::ApplyLogKeepDays()
{
    CCfgItemIterator it(kRetentionItem);
    CConfigItemBase* item = it.HasNext() ? it.GetNext() : nullptr;
    if (!item)
        return;
    QDomDocument doc;
    if (!item->GetItemInfo(doc))
        return;
    const QDomNodeList days = doc.elementsByTagName(QStringLiteral("LogLiveDays"));
    bool ok = false;
    const int value = days.isEmpty() ? 0 : days.at(0).toElement().text().toInt(&ok);
    if (ok)
        LOG_SetKeepDays(value);
}

void CAppLogCtrl::UpdateState(signed char, unsigned int, ALARM_INDEX index, signed char state)
{
    if (state == 0)
        return;
    switch (index.m_alarmType) {
    case 1:
        LOG_AddAlarmLogRecord(0x40, index.m_nodeID, kChannelType);
        break;
    case 2:
        LOG_AddAlarmLogRecord(0x80, index.m_nodeID, kSensorType);
        break;
    case 3:
        LOG_AddAlarmLogRecord(0x100, index.m_nodeID, kChannelType);
        break;
    default:
        break;
    }
}

void CAppLogCtrl::UpdateState(signed char, unsigned int nodeType, unsigned int nodeID, signed char state)
{
    if (!CTypeCheck::IsPU_s(nodeType))
        return;
    LOG_AddAlarmLogRecord(state != 0 ? 0x40001 : 0x40002, nodeID, nodeType);
}

bool CAppLogCtrl::GetCurUserInfo(unsigned int& userID, char* name, int size)
{
    userID = CAppBasicConfig::Instance()->GetCurrLoginUserID();
    CUserIterator it(userID);
    CUserNode* user = it.HasUser() ? it.GetNext() : nullptr;
    if (!user)
        return false;
    user->GetAccountName(name, size);
    return true;
}

bool CAppLogCtrl::OperationUser(unsigned int& userID, char* name, int size)
{
    userID = 0;
    // An account deleted while logged in still signs its records, with an empty name.
    return GetCurUserInfo(userID, name, size) || userID != 0;
}

void CAppLogCtrl::AddLoginLogRecord(unsigned int code)
{
    const unsigned int type = clientNodeType();
    char name[kNameSize] = {0};
    unsigned int userID = 0;
    GetCurUserInfo(userID, name, kNameSize);
    LOG_AddLoginLogRecord(code, userID, name, type);
}

void CAppLogCtrl::AddOperateLogRecord(unsigned int code, unsigned int nodeID, signed char ok)
{
    char name[kNameSize] = {0};
    unsigned int userID = 0;
    if (!OperationUser(userID, name, kNameSize))
        return;
    LOG_AddOperateLogRecord(code, userID, name, clientNodeType(), nodeID, ok, now());
}

void CAppLogCtrl::AddOperateLogRecord(unsigned int code, const std::list<unsigned int>& nodeIDs, signed char ok)
{
    char name[kNameSize] = {0};
    unsigned int userID = 0;
    if (!OperationUser(userID, name, kNameSize))
        return;
    const unsigned int time = now();
    const unsigned int type = clientNodeType();
    const std::vector<unsigned int> nodes(nodeIDs.begin(), nodeIDs.end());
    for (unsigned int node : nodes)
        LOG_AddOperateLogRecord(code, userID, name, type, node, ok, time);
}

void CAppLogCtrl::AddLogLogin() { AddLoginLogRecord(0x11); }
void CAppLogCtrl::AddLogLogout() { AddLoginLogRecord(0x12); }

void CAppLogCtrl::AddLogSysStart() { LOG_AddSystemLogRecord(0x21); }
void CAppLogCtrl::AddLogSysShutdown() { LOG_AddSystemLogRecord(0x22); }
void CAppLogCtrl::AddLogSysShutdownAbnormal() { LOG_AddSystemLogRecord(0x23); }
void CAppLogCtrl::AddLogSysRestart() { LOG_AddSystemLogRecord(0x24); }
void CAppLogCtrl::AddLogSeverStart() { LOG_AddSystemLogRecord(0x25); }
void CAppLogCtrl::AddLogServerStop() { LOG_AddSystemLogRecord(0x26); }
void CAppLogCtrl::AddLogServerStartSuccess() { LOG_AddSystemLogRecord(0x27); }
void CAppLogCtrl::AddLogServerStartFail() { LOG_AddSystemLogRecord(0x28); }
void CAppLogCtrl::AddLogServerStopAbnormal() { LOG_AddSystemLogRecord(0x29); }
void CAppLogCtrl::AddLogServerAutoConnected() { LOG_AddSystemLogRecord(0x2A); }

void CAppLogCtrl::AddLogAlarmMotion(unsigned int channel) { LOG_AddAlarmLogRecord(0x40, channel, kChannelType); }
void CAppLogCtrl::AddLogAlarmSensor(unsigned int sensor) { LOG_AddAlarmLogRecord(0x80, sensor, kSensorType); }
void CAppLogCtrl::AddLogAlarmVLoss(unsigned int channel) { LOG_AddAlarmLogRecord(0x100, channel, kChannelType); }

void CAppLogCtrl::AddLogSearchLog(signed char ok) { AddOperateLogRecord(0x401, 0u, ok); }
void CAppLogCtrl::AddLogSearchDevLog(unsigned int device, signed char ok) { AddOperateLogRecord(0x402, device, ok); }
void CAppLogCtrl::AddLogExportLog(signed char ok) { AddOperateLogRecord(0x403, 0u, ok); }

void CAppLogCtrl::AddLogLiveChannelStart(unsigned int channel, signed char ok) { AddOperateLogRecord(0x801, channel, ok); }
void CAppLogCtrl::AddLogLiveChannelClose(unsigned int channel, signed char ok) { AddOperateLogRecord(0x802, channel, ok); }
void CAppLogCtrl::AddLogLiveDwellGroupStart(const std::list<unsigned int>& nodes, signed char ok) { AddOperateLogRecord(0x805, nodes, ok); }
void CAppLogCtrl::AddLogLiveDwellGroupClose(const std::list<unsigned int>& nodes, signed char ok) { AddOperateLogRecord(0x806, nodes, ok); }
void CAppLogCtrl::AddLogLiveDwellChannelStart(const std::list<unsigned int>& nodes, signed char ok) { AddOperateLogRecord(0x807, nodes, ok); }
void CAppLogCtrl::AddLogLiveDwellChannelClose(const std::list<unsigned int>& nodes, signed char ok) { AddOperateLogRecord(0x808, nodes, ok); }

void CAppLogCtrl::AddLogPlaybackMSU(unsigned int channel, signed char ok) { AddOperateLogRecord(0x1001, channel, ok); }
void CAppLogCtrl::AddLogPLaybackMSUStop(unsigned int channel, signed char ok) { AddOperateLogRecord(0x1002, channel, ok); }
void CAppLogCtrl::AddLogPlaybackMSUEvent(unsigned int channel, signed char ok) { AddOperateLogRecord(0x1003, channel, ok); }
void CAppLogCtrl::AddLogPlaybackDevice(unsigned int channel, signed char ok) { AddOperateLogRecord(0x1004, channel, ok); }
void CAppLogCtrl::AddLogPlaybackDeviceStop(unsigned int channel, signed char ok) { AddOperateLogRecord(0x1005, channel, ok); }
void CAppLogCtrl::AddLogPlaybackDeviceEvent(unsigned int channel, signed char ok) { AddOperateLogRecord(0x1006, channel, ok); }
void CAppLogCtrl::AddLogRecDataBackupDevice(unsigned int channel, signed char ok) { AddOperateLogRecord(0x1007, channel, ok); }
void CAppLogCtrl::AddLogRecDataBackupDevStop(unsigned int channel, signed char ok) { AddOperateLogRecord(0x1008, channel, ok); }
void CAppLogCtrl::AddLogRecDataBackupMSU(unsigned int channel, signed char ok) { AddOperateLogRecord(0x1009, channel, ok); }
void CAppLogCtrl::AddLogRecDataBackupMSUStop(unsigned int channel, signed char ok) { AddOperateLogRecord(0x100A, channel, ok); }

void CAppLogCtrl::AddLogPTZCruiseStart(unsigned int channel, signed char ok) { AddOperateLogRecord(0x2001, channel, ok); }
void CAppLogCtrl::AddLogPTZCruiseStop(unsigned int channel, signed char ok) { AddOperateLogRecord(0x2002, channel, ok); }
void CAppLogCtrl::AddLogPTZPreset(unsigned int channel, signed char ok) { AddOperateLogRecord(0x2003, channel, ok); }
void CAppLogCtrl::AddLogPTZCtrlDirect(unsigned int channel, signed char ok) { AddOperateLogRecord(0x2004, channel, ok); }
void CAppLogCtrl::AddLogPTZTrackStart(unsigned int channel, signed char ok) { AddOperateLogRecord(0x2005, channel, ok); }
void CAppLogCtrl::AddLogPTZTrackStop(unsigned int channel, signed char ok) { AddOperateLogRecord(0x2006, channel, ok); }
void CAppLogCtrl::AddLogPTZScanStart(unsigned int channel, signed char ok) { AddOperateLogRecord(0x2007, channel, ok); }
void CAppLogCtrl::AddLogPTZScanStop(unsigned int channel, signed char ok) { AddOperateLogRecord(0x2008, channel, ok); }
void CAppLogCtrl::AddLogPTZControl(unsigned int channel, signed char ok) { AddOperateLogRecord(0x2009, channel, ok); }

void CAppLogCtrl::AddLogDeviceReboot(unsigned int device, signed char ok) { AddOperateLogRecord(0x4001, device, ok); }
void CAppLogCtrl::AddLogDeviceCfgRestore(unsigned int device, signed char ok) { AddOperateLogRecord(0x4002, device, ok); }
void CAppLogCtrl::AddLogDeviceCfgSave(unsigned int device, signed char ok) { AddOperateLogRecord(0x4003, device, ok); }
void CAppLogCtrl::AddLogDeviceCfgImport(unsigned int device, signed char ok) { AddOperateLogRecord(0x4004, device, ok); }
void CAppLogCtrl::AddLogDeviceCfgExport(unsigned int device, signed char ok) { AddOperateLogRecord(0x4005, device, ok); }

void CAppLogCtrl::AddLogSaveConfigOther(signed char ok) { AddOperateLogRecord(0x8001, 0u, ok); }
void CAppLogCtrl::AddLogSaveConfigEMap(signed char ok) { AddOperateLogRecord(0x8002, 0u, ok); }
void CAppLogCtrl::AddLogSaveConfigTVWall(signed char) {}

void CAppLogCtrl::AddLogTalkbackStart(unsigned int device, signed char ok) { AddOperateLogRecord(0x10001, device, ok); }
void CAppLogCtrl::AddLogTalkbackStop(unsigned int device, signed char ok) { AddOperateLogRecord(0x10002, device, ok); }
void CAppLogCtrl::AddLogTalkbackRecordStart(unsigned int device, signed char ok) { AddOperateLogRecord(0x10003, device, ok); }
void CAppLogCtrl::AddLogTalkbackRecordStop(unsigned int device, signed char ok) { AddOperateLogRecord(0x10004, device, ok); }
void CAppLogCtrl::AddLogBroadcastStart(const std::list<unsigned int>& devices, signed char ok) { AddOperateLogRecord(0x10005, devices, ok); }
void CAppLogCtrl::AddLogBroadcastStop(const std::list<unsigned int>& devices, signed char ok) { AddOperateLogRecord(0x10006, devices, ok); }

void CAppLogCtrl::AddLogDeviceOnline(unsigned int node, unsigned int type) { LOG_AddAlarmLogRecord(0x40001, node, type); }
void CAppLogCtrl::AddLogDeviceOffline(unsigned int node, unsigned int type) { LOG_AddAlarmLogRecord(0x40002, node, type); }
