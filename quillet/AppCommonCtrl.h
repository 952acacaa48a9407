// The request controller: every device command that is not a stream, in a waiting form (sent on the
// caller's thread) and a queued two-phase form (an operation ID, sent by a pool thread once the
// caller passes the ID to QUILLET_Run), and the test login of the add-device dialog.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/ObserverList.h"
#include "quillet/Net/LoginManager.h"
#include "quillet/WaitObserver.h"

class CBufferData;
class CCmdProcParam;
class CThreadPool;

class CAppCommonCtrl : public CLoginStateObserver {
public:
    CAppCommonCtrl();
    ~CAppCommonCtrl() override;
    CAppCommonCtrl(const CAppCommonCtrl&) = delete;
    CAppCommonCtrl& operator=(const CAppCommonCtrl&) = delete;

    // Results of the test login's controller (login thread); states 2, 5 and 6 end it.
    void UpdateLoginState(int state, unsigned int code, _net_login_success_info* success, const char* extra,
                          unsigned long extraLength) override;

    int Initial();
    void Start();
    // Returns when no worker is inside a command any more: no observer is called afterwards.
    void Stop();
    void Quit();
    void Run(unsigned int operationID);

    void AddObserver(CWaitObserver* observer);
    void DeleteObserver(CWaitObserver* observer);

    // Mode 1 (queued): the operation ID, 0 with the last error set. Mode 0 (waiting): 1 or 0; the
    // reply goes to *(CBufferData**)userParameter when that is not null.
    unsigned int RequestDeviceCfgSaveOrGet(unsigned int nodeID, const char* text, int length, int mode,
                                           void* userParameter, unsigned int command, CWaitObserver* observer);
    unsigned int RequestDeviceDiskInfo(unsigned int nodeID, int mode, void* userParameter, CWaitObserver* observer);
    unsigned int RequestDeviceLog(unsigned int nodeID, unsigned int start, unsigned int end, int mode,
                                  void* userParameter, CWaitObserver* observer);
    unsigned int RequestDeviceControl(unsigned int nodeID, int mode, void* userParameter, unsigned int command,
                                      CWaitObserver* observer);
    unsigned int RequestPTZInfo(unsigned int channelID, int mode, void* userParameter, unsigned int command,
                                CWaitObserver* observer);
    unsigned int PlaybackRequestEvent(unsigned int channelID, unsigned char eventType, unsigned long long start,
                                      unsigned long long end, int mode, void* userParameter, signed char fromDevice,
                                      CWaitObserver* observer);
    // queued 0: fire-and-forget (1 or 0); otherwise an operation ID.
    unsigned int PTZControl(signed char queued, unsigned int channelID, unsigned int action, unsigned int value1,
                            unsigned int value2, void* userParameter, unsigned int command, CWaitObserver* observer);
    bool SetDevAlarmOut(unsigned int nodeID, int alarmOut, signed char on);
    bool ChangeDevTime(unsigned int nodeID, const unsigned short values[6]);
    bool SetChannelColor(unsigned int channelID, long brightness, long contrast, long hue, long saturation);
    // Mode 0 waits (bounded) and hands the reply to *(CBufferData**)userParameter; mode 1 returns
    // false at once and reports with operation ID 0 and reported ID 0. One test login runs at a time.
    bool TestLoginDev(unsigned int nodeType, const char* address, unsigned short port, const char* user,
                      const char* password, int mode, void* userParameter, CWaitObserver* observer);

    // Inspection for tests.
    size_t PendingCount();
    size_t ReadyCount();
    void SetNextOperationID(unsigned int id);
    // Bound of a waiting test login, in milliseconds (tests shorten it).
    void SetTestLoginBound(unsigned int milliseconds) { m_testBoundMs = milliseconds; }

    // How the reply of a waiting request is handed out.
    enum Handout { kReplyNone, kReplySame, kReplyCopy };

private:
    struct Record {
        unsigned int id = 0;
        unsigned int command = 0;
        unsigned int target = 0;
        unsigned int reported = 0;
        CCmdProcParam* param = nullptr;  // owned, with one reference on its result holder
        void* user = nullptr;
        CWaitObserver* observer = nullptr;
    };
    struct TestJob;

    unsigned int CreateOptID();
    unsigned int Execute(unsigned int command, unsigned int reportedID, void* userParameter, CCmdProcParam* param,
                         unsigned int targetNodeID, CWaitObserver* observer);
    // Phase one or the waiting form for a prepared parameter (taken over).
    unsigned int Submit(int mode, unsigned int command, unsigned int target, unsigned int reported,
                        CCmdProcParam* param, void* userParameter, CWaitObserver* observer, Handout handout);
    static void* RequestOPProc(void* self);
    void RequestOP();
    void Deliver(unsigned int id, unsigned int reported, CWaitObserver* observer, signed char ok,
                 CBufferData* reply, void* user, unsigned int lastError);
    static void FreeRecord(Record& r);
    void ClearAllExecute();

    void StartNextTest();
    void CheckTestDeadline();
    void FinishTest(const std::shared_ptr<TestJob>& job, unsigned int code, const _net_login_success_info* success,
                    const char* extra, unsigned long extraLength);

    CLock m_idLock;
    unsigned int m_nextID = 0x80000000u;
    // Read by the pool threads.
    std::atomic<bool> m_initial{false};
    std::atomic<bool> m_running{false};

    // Workers inside RequestOP; Stop waits for none.
    std::mutex m_activeLock;
    std::condition_variable m_idle;
    int m_active = 0;

    CLock m_readyLock;
    std::list<Record> m_ready;
    CLock m_pendingLock;
    std::list<Record> m_pending;

    std::unique_ptr<CThreadPool> m_pool;

    CObserverList<CWaitObserver> m_observers;

    // Test logins: one active, the others queued in arrival order.
    std::mutex m_testLock;
    std::condition_variable m_testDone;
    std::deque<std::shared_ptr<TestJob>> m_testQueue;
    std::shared_ptr<TestJob> m_testActive;
    bool m_testBlocked = false;
    unsigned int m_testBoundMs;
};

// Builds the test-login reply: on success (code 0) the self-description with DEVICE_TYPE added after
// its first element, plus one NUL; otherwise (or when the description is not well-formed or above
// 64 KiB, `code` then becomes 0x20000002) a document with one ERROR_CODE. One reference.
CBufferData* QuilletBuildTestLoginReply(unsigned int& code, unsigned int deviceType, const char* extra,
                                        unsigned long extraLength);
