/*
 * Defines the members of CAppLogCtrl so that tests link without writing a log. Nearly all bodies
 * are empty; AddLogSaveConfigOther is the exception and appends its result to the shared
 * SavedConfigLog, from which a test fetches it with take(). Macros produce the repeated bodies,
 * one macro for each parameter list.
 */
#include "FakeAppLog.h"

#include "corvane/config/AppLogCtrl.h"

SavedConfigLog& savedConfigLog()
{
    // A local static is built on first use, and the language makes that thread-safe, so a caller
    // does not depend on the order in which static objects are initialised.
    static SavedConfigLog log;
    return log;
}

CAppLogCtrl::CAppLogCtrl() = default;
CAppLogCtrl::~CAppLogCtrl() = default;
// Reports success so that a caller that checks the result carries on.
bool CAppLogCtrl::Initial() { return true; }
void CAppLogCtrl::Ready() {}
void CAppLogCtrl::UnReady() {}
void CAppLogCtrl::Quit() {}
void CAppLogCtrl::AddLogSysStart() {}
void CAppLogCtrl::AddLogSysShutdown() {}
void CAppLogCtrl::AddLogLogin() {}
void CAppLogCtrl::AddLogLogout() {}
// The rest of the writer's table writes nothing here.
void CAppLogCtrl::UpdateState(signed char, unsigned int, ALARM_INDEX, signed char) {}
void CAppLogCtrl::UpdateState(signed char, unsigned int, unsigned int, signed char) {}
// The names must match the class declaration exactly, or the definition does not compile.
// KORVEL_FAKE_HOOK(AddLogPTZPreset) becomes `void CAppLogCtrl::AddLogPTZPreset(unsigned int,
// signed char) {}`.
#define KORVEL_FAKE_HOOK(name) void CAppLogCtrl::name(unsigned int, signed char) {}
// The same for the members that take a list of IDs in place of a single one.
#define KORVEL_FAKE_LIST_HOOK(name) void CAppLogCtrl::name(const std::list<unsigned int>&, signed char) {}
KORVEL_FAKE_HOOK(AddLogSearchDevLog)
KORVEL_FAKE_HOOK(AddLogLiveChannelStart)
KORVEL_FAKE_HOOK(AddLogLiveChannelClose)
KORVEL_FAKE_LIST_HOOK(AddLogLiveDwellGroupStart)
KORVEL_FAKE_LIST_HOOK(AddLogLiveDwellGroupClose)
KORVEL_FAKE_LIST_HOOK(AddLogLiveDwellChannelStart)
KORVEL_FAKE_LIST_HOOK(AddLogLiveDwellChannelClose)
KORVEL_FAKE_HOOK(AddLogPlaybackMSU)
KORVEL_FAKE_HOOK(AddLogPLaybackMSUStop)
KORVEL_FAKE_HOOK(AddLogPTZCruiseStart)
KORVEL_FAKE_HOOK(AddLogPTZCruiseStop)
KORVEL_FAKE_HOOK(AddLogPTZPreset)
KORVEL_FAKE_HOOK(AddLogPTZCtrlDirect)
KORVEL_FAKE_HOOK(AddLogPTZTrackStart)
KORVEL_FAKE_HOOK(AddLogPTZTrackStop)
KORVEL_FAKE_HOOK(AddLogPTZScanStart)
KORVEL_FAKE_HOOK(AddLogPTZScanStop)
KORVEL_FAKE_HOOK(AddLogPTZControl)
KORVEL_FAKE_HOOK(AddLogDeviceReboot)
KORVEL_FAKE_HOOK(AddLogDeviceCfgRestore)
KORVEL_FAKE_HOOK(AddLogDeviceCfgSave)
KORVEL_FAKE_HOOK(AddLogDeviceCfgImport)
KORVEL_FAKE_HOOK(AddLogDeviceCfgExport)

// The writer's other records, written nowhere here either.
#define KORVEL_FAKE_VOID(name) void CAppLogCtrl::name() {}
#define KORVEL_FAKE_OK(name) void CAppLogCtrl::name(signed char) {}
#define KORVEL_FAKE_NODE(name) void CAppLogCtrl::name(unsigned int) {}
KORVEL_FAKE_NODE(AddLogAlarmMotion)
KORVEL_FAKE_NODE(AddLogAlarmSensor)
KORVEL_FAKE_NODE(AddLogAlarmVLoss)
KORVEL_FAKE_NODE(AddLoginLogRecord)
KORVEL_FAKE_LIST_HOOK(AddLogBroadcastStart)
KORVEL_FAKE_LIST_HOOK(AddLogBroadcastStop)
// A test that records the playback hooks itself defines KORVEL_RECORDS_PLAYBACK_LOG.
#ifndef KORVEL_RECORDS_PLAYBACK_LOG
KORVEL_FAKE_HOOK(AddLogPlaybackDevice)
KORVEL_FAKE_HOOK(AddLogPlaybackDeviceEvent)
KORVEL_FAKE_HOOK(AddLogPlaybackDeviceStop)
KORVEL_FAKE_HOOK(AddLogRecDataBackupDevStop)
KORVEL_FAKE_HOOK(AddLogRecDataBackupDevice)
#endif
KORVEL_FAKE_HOOK(AddLogPlaybackMSUEvent)
KORVEL_FAKE_HOOK(AddLogRecDataBackupMSU)
KORVEL_FAKE_HOOK(AddLogRecDataBackupMSUStop)
KORVEL_FAKE_HOOK(AddLogTalkbackRecordStart)
KORVEL_FAKE_HOOK(AddLogTalkbackRecordStop)
KORVEL_FAKE_HOOK(AddLogTalkbackStart)
KORVEL_FAKE_HOOK(AddLogTalkbackStop)
KORVEL_FAKE_OK(AddLogExportLog)
KORVEL_FAKE_OK(AddLogSaveConfigEMap)
KORVEL_FAKE_OK(AddLogSaveConfigTVWall)
KORVEL_FAKE_OK(AddLogSearchLog)
KORVEL_FAKE_VOID(AddLogServerAutoConnected)
KORVEL_FAKE_VOID(AddLogServerStartFail)
KORVEL_FAKE_VOID(AddLogServerStartSuccess)
KORVEL_FAKE_VOID(AddLogServerStop)
KORVEL_FAKE_VOID(AddLogServerStopAbnormal)
KORVEL_FAKE_VOID(AddLogSeverStart)
KORVEL_FAKE_VOID(AddLogSysRestart)
KORVEL_FAKE_VOID(AddLogSysShutdownAbnormal)
#undef KORVEL_FAKE_VOID
#undef KORVEL_FAKE_OK
#undef KORVEL_FAKE_NODE
void CAppLogCtrl::AddLogDeviceOnline(unsigned int, unsigned int) {}
void CAppLogCtrl::AddLogDeviceOffline(unsigned int, unsigned int) {}
void CAppLogCtrl::AddOperateLogRecord(unsigned int, unsigned int, signed char) {}
// The overload for several nodes; both forms must exist, since callers pick one by the type of the
// second argument.
void CAppLogCtrl::AddOperateLogRecord(unsigned int, const std::list<unsigned int>&, signed char) {}
// False means no user was found. The ID and the name buffer stay as the caller left them, so they
// must not be read after this result.
bool CAppLogCtrl::GetCurUserInfo(unsigned int&, char*, int) { return false; }
bool CAppLogCtrl::OperationUser(unsigned int&, char*, int) { return false; }
#undef KORVEL_FAKE_HOOK
#undef KORVEL_FAKE_LIST_HOOK
void CAppLogCtrl::ApplyLogKeepDays() {}

void CAppLogCtrl::AddLogSaveConfigOther(signed char success)
{
    // take() holds the same mutex while it swaps the results out, so a save reported from another
    // thread lands either in that batch or in the next one.
    std::lock_guard<std::mutex> g(savedConfigLog().lock);
    // The signed char widens to int with its sign, so -1 is kept as -1 and compares as a number.
    savedConfigLog().results.push_back(success);
}
