#pragma once

#include <list>

#include "layer3_abstract/HelperBase.h"
#include "layer3_abstract/Singleton.h"
#include "platform/brasko/Brasko.h"

// Operation-log writer: the only writer of the local log. It decides which events become records
// and with which code, user, node and success flag; it also writes the alarm and online records
// that the network library reports.
class CAppLogCtrl : public CAlarmStateObserver,
                    public CConnectStateObserver,
                    public CHelperBase,
                    public CSingleton<CAppLogCtrl>
{
public:
    CAppLogCtrl();
    ~CAppLogCtrl() override;

    // Alarm state: motion, sensor and video-loss starts become alarm records.
    void UpdateState(signed char, unsigned int value, ALARM_INDEX index, signed char state) override;
    // Connect state of a node: devices give online and offline records.
    void UpdateState(signed char, unsigned int nodeType, unsigned int nodeID, signed char state) override;

    void AddLogSearchDevLog(unsigned int device, signed char ok) override;
    void AddLogLiveChannelStart(unsigned int channel, signed char ok) override;
    void AddLogLiveChannelClose(unsigned int channel, signed char ok) override;
    void AddLogLiveDwellGroupStart(const std::list<unsigned int>& nodes, signed char ok) override;
    void AddLogLiveDwellGroupClose(const std::list<unsigned int>& nodes, signed char ok) override;
    void AddLogLiveDwellChannelStart(const std::list<unsigned int>& nodes, signed char ok) override;
    void AddLogLiveDwellChannelClose(const std::list<unsigned int>& nodes, signed char ok) override;
    void AddLogPlaybackMSU(unsigned int channel, signed char ok) override;
    void AddLogPLaybackMSUStop(unsigned int channel, signed char ok) override;
    void AddLogPTZCruiseStart(unsigned int channel, signed char ok) override;
    void AddLogPTZCruiseStop(unsigned int channel, signed char ok) override;
    void AddLogPTZPreset(unsigned int channel, signed char ok) override;
    void AddLogPTZCtrlDirect(unsigned int channel, signed char ok) override;
    virtual void AddLogPTZTrackStart(unsigned int channel, signed char ok);
    virtual void AddLogPTZTrackStop(unsigned int channel, signed char ok);
    virtual void AddLogPTZScanStart(unsigned int channel, signed char ok);
    virtual void AddLogPTZScanStop(unsigned int channel, signed char ok);
    virtual void AddLogPTZControl(unsigned int channel, signed char ok);
    void AddLogDeviceReboot(unsigned int device, signed char ok) override;
    void AddLogDeviceCfgRestore(unsigned int device, signed char ok) override;
    void AddLogDeviceCfgSave(unsigned int device, signed char ok) override;
    void AddLogDeviceCfgImport(unsigned int device, signed char ok) override;
    void AddLogDeviceCfgExport(unsigned int device, signed char ok) override;

    // Opens the log library on the program folder's "SystemLog.dat" and "AbnormalLog.dat".
    bool Initial();
    // Registers with the network library for alarm and connect states; UnReady undoes it.
    void Ready();
    void UnReady();
    void Quit();
    // Hands the stored retention (item 269) to the log library.
    void ApplyLogKeepDays();

    void AddLogLogin();
    void AddLogLogout();

    void AddLogSysStart();
    void AddLogSysShutdown();
    void AddLogSysShutdownAbnormal();
    void AddLogSysRestart();
    void AddLogSeverStart();
    void AddLogServerStop();
    void AddLogServerStartSuccess();
    void AddLogServerStartFail();
    void AddLogServerStopAbnormal();
    void AddLogServerAutoConnected();

    void AddLogAlarmMotion(unsigned int channel);
    void AddLogAlarmSensor(unsigned int sensor);
    void AddLogAlarmVLoss(unsigned int channel);

    void AddLogSearchLog(signed char ok);
    void AddLogExportLog(signed char ok);

    void AddLogPlaybackMSUEvent(unsigned int channel, signed char ok);
    void AddLogPlaybackDevice(unsigned int channel, signed char ok);
    void AddLogPlaybackDeviceStop(unsigned int channel, signed char ok);
    void AddLogPlaybackDeviceEvent(unsigned int channel, signed char ok);
    void AddLogRecDataBackupDevice(unsigned int channel, signed char ok);
    void AddLogRecDataBackupDevStop(unsigned int channel, signed char ok);
    void AddLogRecDataBackupMSU(unsigned int channel, signed char ok);
    void AddLogRecDataBackupMSUStop(unsigned int channel, signed char ok);

    // A page saved its configuration; 1 when the write succeeded.
    virtual void AddLogSaveConfigOther(signed char ok);
    void AddLogSaveConfigEMap(signed char ok);
    void AddLogSaveConfigTVWall(signed char ok);

    virtual void AddLogTalkbackStart(unsigned int device, signed char ok);
    virtual void AddLogTalkbackStop(unsigned int device, signed char ok);
    void AddLogTalkbackRecordStart(unsigned int device, signed char ok);
    void AddLogTalkbackRecordStop(unsigned int device, signed char ok);
    virtual void AddLogBroadcastStart(const std::list<unsigned int>& devices, signed char ok);
    virtual void AddLogBroadcastStop(const std::list<unsigned int>& devices, signed char ok);

    void AddLogDeviceOnline(unsigned int node, unsigned int type);
    void AddLogDeviceOffline(unsigned int node, unsigned int type);

    // The current login user's ID (always stored) and account name; true when the user library
    // holds the user.
    bool GetCurUserInfo(unsigned int& userID, char* name, int size);
    void AddOperateLogRecord(unsigned int code, unsigned int nodeID, signed char ok);
    void AddOperateLogRecord(unsigned int code, const std::list<unsigned int>& nodeIDs, signed char ok);

private:
    void AddLoginLogRecord(unsigned int code);
    // The user to stamp on an operation record; false when nobody is logged in.
    bool OperationUser(unsigned int& userID, char* name, int size);
};
