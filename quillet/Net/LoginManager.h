// Login of devices and servers: the login manager with its login thread, one login controller per
// node being logged in, the node description, and the auto-report listener.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

#include "layer3_abstract/DelayTimer.h"
#include "layer3_abstract/Interlocked.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/ObserverList.h"
#include "platform/brasko/Brasko.h"
#include "platform/glimmer/Glimmer.h"
#include "quillet/QuilletExport.h"

class CLocalNode;

namespace DEVICE_TYPE_DEF {
// The 64-byte greeting of a device.
struct _net_device_type_info {
    uint32_t magic;
    uint32_t kind;
    uint32_t words[14];
};
static_assert(sizeof(_net_device_type_info) == 64, "_net_device_type_info is 64 bytes");
}  // namespace DEVICE_TYPE_DEF

// Reason codes of a failed login.
enum : unsigned int {
    QUILLET_ERR_NO_REPLY = 0x20000002u,
    QUILLET_ERR_NOT_IN_TREE = 0x2000000Bu,
    QUILLET_ERR_SEND_FAILED = 0x20000013u,
    QUILLET_ERR_NOT_CONNECTED = 0x20000017u,
    QUILLET_ERR_LOGIN_TIMEOUT = 0x20000034u,
    QUILLET_ERR_BAD_GREETING = 0x20000040u,
};

// Node ID of a test login, and of a device that reported in without channels.
constexpr unsigned int QUILLET_TEST_NODE_ID = 0xFFFFFFFFu;

// The library's own description of a node to log in.
class CNetNodeInfo {
public:
    CNetNodeInfo();
    virtual ~CNetNodeInfo();
    // Copies ID, type, socket, socket flag and port always, and each text only when the source
    // text is not empty.
    void Copy(const CNetNodeInfo& other);

    unsigned int m_nodeID = 0;
    unsigned int m_nodeType = 0;
    int m_socket = -1;
    unsigned char m_socketFlag = 1;
    char m_nodeName[256];
    char m_address[128];
    char m_userName[256];
    char m_password[256];
    unsigned short m_port = 0;
};

class QUILLET_API CLoginStateObserver {
public:
    virtual ~CLoginStateObserver();
    virtual void UpdateLoginState(int state, unsigned int code, _net_login_success_info* success, const char* extra,
                                  unsigned long extraLength) = 0;
};

class QUILLET_API CAutoReportDevObserver {
public:
    virtual ~CAutoReportDevObserver();
    virtual void NotityAutoReportDevInfo(unsigned int nodeID, const char* data, int length) = 0;
};

// Copies at most size - 1 bytes of `text` into `field` and zero-terminates it (and pads).
void QuilletCopyText(char* field, size_t size, const char* text);

// One login. States: 0 constructed, 1 connecting, 2 connect failed, 3 connected, 4 logging in,
// 5 login failed, 6 logged in.
class CAppLoginCtrl {
public:
    explicit CAppLoginCtrl(std::vector<unsigned int>* channelIDs);
    virtual ~CAppLoginCtrl();
    CAppLoginCtrl(const CAppLoginCtrl&) = delete;
    CAppLoginCtrl& operator=(const CAppLoginCtrl&) = delete;

    virtual bool Start(const CNetNodeInfo& node, const _ossic_net_login_info& login, signed char retry);
    bool StartDevice(int socket, unsigned int nodeID, unsigned int nodeType, const _ossic_net_login_info& login);
    void RefreshState();
    bool Login();
    bool Restart();
    bool Stop();
    int GetState() const { return m_state; }
    void FreeResource();

    void AddObserver(CLoginStateObserver* observer);
    void DeleteObserver(CLoginStateObserver* observer);
    void ClearAllOberver();
    void NotifyObserver(int state, unsigned int code, _net_login_success_info* success, const char* extra,
                        unsigned long extraLength);

    bool GetDevType(int socket, DEVICE_TYPE_DEF::_net_device_type_info* out);
    unsigned int GetLocalIPForConnect(const char* address);

    unsigned int GetNodeID() const { return m_node.m_nodeID; }
    unsigned int GetNodeType() const { return m_node.m_nodeType; }
    bool IsRetry() const { return m_retry != 0; }
    bool IsAutoReport() const { return m_autoReport != 0; }
    const std::list<CLoginStateObserver*>& Observers() const { return m_observers; }
    unsigned int GetLastError() const { return m_lastError; }
    const _ossic_net_login_info& GetLoginInfo() const { return m_login; }
    const CNetNodeInfo& GetNodeInfo() const { return m_node; }
    const _net_login_success_info& GetSuccessInfo() const { return m_success; }
    const char* GetExtraData() const { return m_extra; }
    unsigned long GetExtraLength() const { return (unsigned long)m_extraLength; }
    CNetNode* GetNetNode() const { return m_netNode; }
    int64_t GetRestartStamp() const { return m_restartStamp; }

    // Greeting deadline of a connect (5 s).
    static constexpr uint64_t kGreetingDeadline100ns = 50000000ull;
    // Login reply time-out: above 12,000,000 us.
    static constexpr uint64_t kLoginTimeoutUs = 12000000ull;

protected:
    void SetState(int state) { m_state.SetValue(state); }
    void FailGreeting();
    void CheckGreeting();

    int m_retry = 0;
    _ossic_net_login_info m_login;
    Interlocked m_state;
    CNetNodeInfo m_node;
    int m_connect = 0;
    CCmdProcParameter* m_wait = nullptr;
    CNetNode* m_netNode = nullptr;
    int64_t m_restartStamp = 0;
    unsigned int m_lastError = 0;
    _net_login_success_info m_success;
    char* m_extra = nullptr;
    uint64_t m_extraLength = 0;
    std::list<CLoginStateObserver*> m_observers;
    CDelayTimer m_loginTimer;
    unsigned char m_autoReport = 0;
    std::vector<unsigned int> m_channels;
    // Greeting read without blocking: bytes so far and the deadline (monotonic 100-ns).
    bool m_readingGreeting = false;
    uint8_t m_greeting[64];
    int m_greetingLength = 0;
    uint64_t m_greetingUntil = 0;
};

// Never constructed by the system: takes a HiKVision or HB7000 recorder as connected at once.
class CAppLoginCtrlEx : public CAppLoginCtrl {
public:
    explicit CAppLoginCtrlEx(std::vector<unsigned int>* channelIDs) : CAppLoginCtrl(channelIDs) {}
    bool Start(const CNetNodeInfo& node, const _ossic_net_login_info& login, signed char retry) override;
};

class CLoginManager : public CListenSocketObserver {
public:
    CLoginManager();
    ~CLoginManager() override;

    bool Initial();
    void Quit();
    bool Start();
    void Stop();
    bool IsRunning() const { return m_running != 0; }

    CAppLoginCtrl* LoginServer(const CNetNodeInfo& node, const _ossic_net_login_info& login,
                               std::vector<unsigned int>* channelIDs, signed char retry, CLoginStateObserver* observer);
    void LoginNode(const CLocalNode* node);
    void LoginNode(unsigned int nodeType, unsigned int nodeID, std::vector<unsigned int>* channelIDs, const char* user,
                   const char* password, const char* address, unsigned short port, signed char);
    bool StopLogin(CAppLoginCtrl* ctrl);
    bool StopLogin(int nodeID);
    bool HasNode(int nodeID);
    void StopAllLogin();

    bool StartAutoReport(unsigned short port);
    void StopAutoReport();
    bool IsListening() const { return m_listening != 0; }
    unsigned short GetListenPort() const { return m_listenPort; }
    void OnAcceptCreateSocket(int socket, unsigned short port, unsigned int address) override;
    void AddAutoReportFirstConnect(CAutoReportDevObserver* observer);
    void DelAutoReportFirstConnect(CAutoReportDevObserver* observer);
    void NotifyAutoReportFirstConnect(unsigned int nodeID, const char* data, int length);

    // Accepted sockets whose greeting has not come yet, at most this many at once.
    static constexpr size_t kMaxPendingAccepts = 32;

    // One pass of the login thread (tests drive it directly).
    void RunPass();
    size_t GetActiveCount();

private:
    struct PendingAccept {
        int socket;
        uint8_t greeting[64];
        int length;
        uint64_t until;
    };
    static void* ManThreadProc(void* arg);
    void ProcessAccepts();
    void AcceptGreeting(int socket, const uint8_t* greeting);

    std::atomic<unsigned char> m_running{0};
    pthread_t m_thread = 0;
    std::list<CAppLoginCtrl*> m_active;
    std::list<CAppLoginCtrl*> m_release;
    CLock m_listLock;
    CLock m_operationLock;
    char m_serverUser[256];
    char m_serverPassword[128];
    // The listener's state; StartAutoReport and StopAutoReport come from the GUI and the database
    // threads and hold m_reportLock (the accept callback never takes it).
    std::mutex m_reportLock;
    std::atomic<unsigned char> m_listening{0};
    std::atomic<unsigned short> m_listenPort{0};
    CObserverList<CAutoReportDevObserver> m_autoReportObservers;
    CLock m_pendingLock;
    std::list<PendingAccept> m_pending;
};
