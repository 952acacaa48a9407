// The configuration request controller: device configuration, log and disk requests as queued
// libquillet tasks with their results announced as events; the device's clock and channel
// colour; and what devices report by themselves (channel names, stream information, counts of a
// device that reports in), written back through the database manager; the auto-report listener.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"
#include "platform/markup/MarkupSTL.h"
#include "quillet/Net/LoginManager.h"
#include "quillet/StreamCtrl.h"
#include "quillet/WaitObserver.h"
#include "tandrel/UpdateOperator.h"

class CConfigPack;
class CHelperBase;

namespace APP_CONFIG_EVENT {
enum : unsigned int {
    GET_CONFIG_OK = 0x701,
    GET_CONFIG_FAIL = 0x702,
    SAVE_CONFIG_OK = 0x703,
    SAVE_CONFIG_FAIL = 0x704,
    RESTORE_OK = 0x705,
    RESTORE_FAIL = 0x706,
    SEARCH_LOG_OK = 0x707,
    SEARCH_LOG_FAIL = 0x708,
    DISK_INFO_OK = 0x709,
    DISK_INFO_FAIL = 0x70A,
};
// Request tags (libquillet's user parameter).
enum : unsigned int { TAG_GET = 1, TAG_SAVE = 2, TAG_RESTORE = 3, TAG_LOG = 4, TAG_DISK = 5 };
// The SDK's reasons that matter here.
enum : unsigned int {
    ERR_LINK_LOST = 0x20000013,
    ERR_NOT_ONLINE = 0x20000017,
    ERR_NOT_SUPPORTED = 0x2000003F,
};
} // namespace APP_CONFIG_EVENT

class CAppConfigCtrl : public CWaitObserver,
                       public CSyncObservable<MV_INTERACTION_DEF::event_notify_param>,
                       public CDevChannelNameUpdateObserver,
                       public CDevChannelStreamUpdateObserver,
                       public CSyncObserver<void*>,
                       public CAutoReportDevObserver,
                       public CUpdateOperator,
                       public CSingleton<CAppConfigCtrl>
{
public:
    static const unsigned short kAutoReportPort = 2009;

    CAppConfigCtrl();
    ~CAppConfigCtrl() override;

    // Life cycle, GUI thread.
    bool Initial(CHelperBase* helper);
    bool Ready();
    bool Start();
    void Stop();
    void UnReady();
    void Quit();
    // The listener's port for Start and AddItem (2009; tests set 0: the system picks one).
    void SetAutoReportPort(unsigned short port) { m_autoReportPort = port; }

    // libquillet's result of a queued request (pool thread).
    void OnWaitForResult(unsigned int taskID, unsigned int reportedID, signed char ok, CBufferData* reply,
                         void* tag) override;

    // Queued requests: the task ID to pass to ExecuteTask, or 0 (libquillet's reason in the last
    // error). Lengths count the terminating NUL.
    virtual unsigned int GetConfig(unsigned int deviceID, const char* text, int length);
    virtual unsigned int SaveConfig(unsigned int deviceID, const char* text, int length);
    // Hands the pack to the database manager; the outcome is logged when it has been written.
    virtual bool SaveSysAlarmTriggerInfo(CConfigPack* pack);
    // Save result of the database manager (database thread).
    void Update(void* context, CSyncObservable<void*>* source) override;
    virtual unsigned int RestoreDefault(unsigned int deviceID);
    // Sets the device's clock; waits for the device on the calling thread.
    virtual bool ModifyDeviceTime(unsigned int deviceID, unsigned short year, unsigned short month,
                                  unsigned short day, unsigned short hour, unsigned short minute,
                                  unsigned short second);
    virtual unsigned int SearchLog(unsigned int deviceID, unsigned int start, unsigned int end);
    virtual unsigned int GetDeviceDiskInfo(unsigned int deviceID);
    // Sends nothing.
    virtual unsigned int Reboot(unsigned int deviceID);

    // What devices report (libquillet's threads).
    void ChannelNameUpdateObserver(unsigned int channelID, const char* name) override;
    void ChannelStreamUpdateObserver(unsigned int channelID, const char* xml) override;
    void NotityAutoReportDevInfo(unsigned int deviceID, const char* text, int length) override;
    // A node without a port of its own starts the listener when it is not running.
    using CUpdateOperator::AddItem;
    void AddItem(const CLocalNode* node, CConfigPack& pack) override;

    // Runs a queued task; false for a task not in the table.
    virtual bool ExecuteTask(unsigned int taskID);
    // The kept reply of a task; only while its result is being announced.
    virtual bool GetResultInfo(unsigned int taskID, CMarkupSTL& out);
    // Forwarded to the device; fire-and-forget.
    virtual bool SetChannelColor(unsigned int channelID, long brightness, long contrast, long hue,
                                 long saturation) const;

private:
    unsigned int Queue(unsigned int taskID, unsigned int deviceID);
    // Start always listens; a node added starts nothing while listening or after Stop.
    void StartListener(bool onNodeAdded);

    CLock m_lockTask;
    std::atomic<bool> m_bAutoReport{false};
    std::map<unsigned int, std::pair<unsigned int, CMarkupSTL>> m_mapTask;
    CHelperBase* m_pHelper = nullptr;
    // Serialises the controller's own starts and stops of the listener.
    std::mutex m_listenerLock;
    std::atomic<bool> m_bStopped{false};
    unsigned short m_autoReportPort = kAutoReportPort;
    // System saves still to be written; registered with the save results while any is.
    std::mutex m_saveLock;
    int m_pendingSaves = 0;
};
