#include "quillet/Net/LoginManager.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/MyThread.h"
#include "layer3_abstract/SysHelper.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/brasko/WireCodec.h"
#include "platform/farrel/Farrel.h"
#include "tandrel/NodeIterator.h"

namespace {

FILETIME MonotonicFileTime() {
    const uint64_t t = CPFTime::GetMonotonicTime();
    FILETIME f;
    f.dwLowDateTime = uint32_t(t);
    f.dwHighDateTime = uint32_t(t >> 32);
    return f;
}

bool IsOwnDeviceKind(unsigned int type) {
    typedef CTypeCheck::CPUTypeCheck T;
    return type == T::GetZRDVRTypeValue() || type == T::GetZRIPCTypeValue() || type == T::GetZRMobileDVRTypeValue();
}

// Local address, port and MAC of a connection into the login record.
void FillConnectionPart(int socket, _ossic_net_login_info& login) {
    sockaddr_in local{};
    if (socket <= 0 || !GLIMMER_GetLocalIP(socket, &local)) return;
    login.localPort = local.sin_port;
    login.localAddress = local.sin_addr.s_addr;
    GLIMMER_GetHostMAC(local.sin_addr.s_addr, login.mac, 6);
}

}  // namespace

void QuilletCopyText(char* field, size_t size, const char* text) {
    if (!field || !size) return;
    std::memset(field, 0, size);
    if (!text) return;
    const size_t n = strnlen(text, size - 1);
    std::memcpy(field, text, n);
}

CLoginStateObserver::~CLoginStateObserver() {}
CAutoReportDevObserver::~CAutoReportDevObserver() {}

// ---- CNetNodeInfo ----------------------------------------------------------------------------

CNetNodeInfo::CNetNodeInfo() {
    std::memset(m_nodeName, 0, sizeof m_nodeName);
    std::memset(m_address, 0, sizeof m_address);
    std::memset(m_userName, 0, sizeof m_userName);
    std::memset(m_password, 0, sizeof m_password);
}

CNetNodeInfo::~CNetNodeInfo() {}

void CNetNodeInfo::Copy(const CNetNodeInfo& o) {
    m_nodeID = o.m_nodeID;
    m_nodeType = o.m_nodeType;
    m_socket = o.m_socket;
    m_socketFlag = o.m_socketFlag;
    m_port = o.m_port;
    if (o.m_nodeName[0]) QuilletCopyText(m_nodeName, sizeof m_nodeName, o.m_nodeName);
    if (o.m_address[0]) QuilletCopyText(m_address, sizeof m_address, o.m_address);
    if (o.m_userName[0]) QuilletCopyText(m_userName, sizeof m_userName, o.m_userName);
    if (o.m_password[0]) QuilletCopyText(m_password, sizeof m_password, o.m_password);
}

// ---- CAppLoginCtrl ---------------------------------------------------------------------------

CAppLoginCtrl::CAppLoginCtrl(std::vector<unsigned int>* channelIDs) {
    std::memset(&m_login, 0, sizeof m_login);
    std::memset(&m_success, 0, sizeof m_success);
    std::memset(m_greeting, 0, sizeof m_greeting);
    m_state.SetValue(0);
    m_node.m_socket = 0;
    m_node.m_socketFlag = 1;
    if (channelIDs) m_channels = *channelIDs;
}

CAppLoginCtrl::~CAppLoginCtrl() {
    FreeResource();
    delete[] m_extra;
    m_extra = nullptr;
    m_extraLength = 0;
    m_channels.clear();
}

bool CAppLoginCtrl::Start(const CNetNodeInfo& node, const _ossic_net_login_info& login, signed char retry) {
    m_retry = retry;
    if (&login != &m_login) m_login = login;
    if (&node != &m_node) m_node.Copy(node);
    m_readingGreeting = false;
    m_greetingLength = 0;
    SetState(1);
    m_connect = GLIMMER_AddConnect(0, m_node.m_address, m_node.m_port);
    if (m_connect == 0) {
        m_lastError = QUILLET_ERR_NOT_CONNECTED;
        SetState(2);
    }
    m_restartStamp = 0;
    return true;
}

bool CAppLoginCtrl::StartDevice(int socket, unsigned int nodeID, unsigned int nodeType,
                                const _ossic_net_login_info& login) {
    m_autoReport = 1;
    m_login = login;
    m_node.m_socket = socket;
    m_node.m_socketFlag = 1;
    m_node.m_nodeID = nodeID;
    m_node.m_nodeType = nodeType;
    // The name stays in the description only; the login record carries no credentials.
    QuilletCopyText(m_node.m_userName, sizeof m_node.m_userName, "admin");
    sockaddr_in peer{};
    if (GLIMMER_GetRemoteIP(socket, &peer)) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
        QuilletCopyText(m_node.m_address, sizeof m_node.m_address, text);
    }
    SetState(3);
    return true;
}

void CAppLoginCtrl::FailGreeting() {
    GLIMMER_DelConnect(m_connect);
    GLIMMER_DestroyHNetCommunication(m_connect);
    // The number is free now and may come back for another connection: forget it.
    if (m_node.m_socket == m_connect) m_node.m_socket = 0;
    m_connect = 0;
    m_readingGreeting = false;
    m_lastError = QUILLET_ERR_BAD_GREETING;
    SetState(2);
}

void CAppLoginCtrl::CheckGreeting() {
    const uint32_t configured = m_node.m_nodeType;
    const uint32_t type = brasko_wire::CheckDeviceGreeting(m_greeting, size_t(m_greetingLength), configured);
    if (type == 0) {
        FailGreeting();
        return;
    }
    m_readingGreeting = false;
    if (configured == 0) {
        m_node.m_nodeType = type;
        m_login.nodeType = type;
    }
    SetState(3);
}

void CAppLoginCtrl::RefreshState() {
    if (m_state == 1) {
        if (!m_readingGreeting) {
            int result = 0;
            if (GLIMMER_PopConnectResult(m_connect, result)) {
                m_node.m_socket = m_connect;
                m_node.m_socketFlag = 1;
                if (result != 1) {
                    m_lastError = QUILLET_ERR_NOT_CONNECTED;
                    SetState(2);
                } else if (m_node.m_nodeType == 0 || IsOwnDeviceKind(m_node.m_nodeType)) {
                    m_readingGreeting = true;
                    m_greetingLength = 0;
                    m_greetingUntil = CPFTime::GetMonotonicTime() + kGreetingDeadline100ns;
                } else {
                    SetState(3);
                }
            }
        }
        if (m_readingGreeting) {
            const int n = GLIMMER_Recv_Immediate(m_connect, m_greeting + m_greetingLength, 64 - m_greetingLength, 0);
            if (n > 0) m_greetingLength += n;
            if (n < 0)
                FailGreeting();
            else if (m_greetingLength == 64)
                CheckGreeting();
            else if (CPFTime::GetMonotonicTime() > m_greetingUntil)
                FailGreeting();
        }
    }
    if (m_state != 4 || !m_wait || !m_wait->m_pEvent) return;
    if (m_wait->m_pEvent->WaitEvent(5) == WAIT_TIMEOUT) {
        uint64_t elapsed = 0;
        m_loginTimer.Timekeeper(MonotonicFileTime(), elapsed);
        if (elapsed > kLoginTimeoutUs) {
            BRASKO_DelNetNode(m_netNode);
            m_lastError = QUILLET_ERR_LOGIN_TIMEOUT;
            SetState(5);
        }
        return;
    }
    CBufferData* reply = m_wait->m_pReply;
    const unsigned char* bytes = reply ? reply->GetBufferData() : nullptr;
    const int length = reply ? reply->GetBufferDataLen() : 0;
    if (!m_wait->m_result) {
        BRASKO_DelNetNode(m_netNode);
        m_lastError = (bytes && length >= 4) ? brasko_wire::GetU32(bytes) : QUILLET_ERR_NO_REPLY;
        SetState(5);
        return;
    }
    if (!bytes || length < int(sizeof(_net_login_success_info))) {
        // A success reply without the whole success record is a failed login.
        BRASKO_DelNetNode(m_netNode);
        m_lastError = QUILLET_ERR_NO_REPLY;
        SetState(5);
        return;
    }
    std::memcpy(&m_success, bytes, sizeof m_success);
    if (length > int(sizeof m_success)) {
        delete[] m_extra;
        m_extraLength = uint64_t(length) - sizeof m_success;
        m_extra = new char[m_extraLength];
        std::memcpy(m_extra, bytes + sizeof m_success, m_extraLength);
    }
    SetState(6);
}

bool CAppLoginCtrl::Login() {
    if (!CTypeCheck::IsPU_s(m_node.m_nodeType)) {
        brasko_wire::Greeting g;
        g.kind = brasko_wire::kServerGreetingKind;
        g.word8 = BRASKO_GetCurrentAppNodeType();
        g.word12 = 1;
        uint8_t header[64];
        brasko_wire::EncodeGreeting(g, header);
        if (GLIMMER_Send_Immediate(m_node.m_socket, header, 64) != 64) {
            GLIMMER_UnRegisterNode(m_node.m_socket);
            if (m_connect == m_node.m_socket) m_connect = 0;
            m_node.m_socket = 0;
            m_lastError = QUILLET_ERR_SEND_FAILED;
            SetState(5);
            return false;
        }
    }
    NET_NODE_INFO info;
    info.nodeID = m_node.m_nodeID;
    info.nodeType = m_node.m_nodeType;
    info.socket = m_node.m_socket;
    info.socketFlag = m_node.m_socketFlag;
    QuilletCopyText(info.nodeName, sizeof info.nodeName, m_node.m_nodeName);
    QuilletCopyText(info.address, sizeof info.address, m_node.m_address);
    QuilletCopyText(info.userName, sizeof info.userName, m_node.m_userName);
    QuilletCopyText(info.password, sizeof info.password, m_node.m_password);
    info.port = m_node.m_port;
    std::vector<unsigned int> channels = m_channels;
    if (!BRASKO_AddNetNode(&info, channels.empty() ? nullptr : channels.data(), unsigned(channels.size()),
                           &m_netNode)) {
        m_netNode = nullptr;
        m_lastError = QUILLET_ERR_SEND_FAILED;
        SetState(5);
        return false;
    }
    // libbrasko owns the socket from here on.
    GLIMMER_DetachSocket(m_node.m_socket);
    m_wait = new CCmdProcParameter;
    m_wait->m_pEvent = new CMyEvent(false, false);
    m_wait->AddRef();
    SetState(4);
    FillConnectionPart(m_connect, m_login);
    if (!m_netNode->Login(&m_login, m_wait)) {
        BRASKO_DelNetNode(m_netNode);
        m_lastError = QUILLET_ERR_SEND_FAILED;
        SetState(5);
        return false;
    }
    m_loginTimer.StopTiming();
    m_loginTimer.StartTiming(false);
    uint64_t elapsed = 0;
    m_loginTimer.Timekeeper(MonotonicFileTime(), elapsed);  // the time-out counts from here
    return true;
}

bool CAppLoginCtrl::Restart() {
    if (m_restartStamp == 0) {
        m_restartStamp = CPFTime::GetTime();
        return true;
    }
    if (CPFTime::GetTime() - m_restartStamp <= 2) return true;
    if (m_netNode) m_netNode->Disconnect();
    FreeResource();
    return Start(m_node, m_login, (signed char)m_retry);
}

bool CAppLoginCtrl::Stop() {
    const int state = m_state;
    if (state == 1) {
        GLIMMER_DelConnect(m_connect);
        GLIMMER_DestroyHNetCommunication(m_connect);
    } else if (state == 2 || state == 3) {
        GLIMMER_DelConnect(m_connect);
        GLIMMER_DestroyHNetCommunication(m_node.m_socket);
        m_node.m_socket = 0;
    } else if (m_netNode) {
        m_netNode->Disconnect();
        BRASKO_DelNetNode(m_netNode);
    }
    m_connect = 0;
    return true;
}

void CAppLoginCtrl::FreeResource() {
    if (!m_netNode) {
        GLIMMER_DelConnect(m_connect);
        GLIMMER_DestroyHNetCommunication(m_connect);
        // A socket taken over from a device (auto report) is closed too; glimmer closes only
        // what it still owns.
        if (m_node.m_socket > 0) GLIMMER_DestroyHNetCommunication(m_node.m_socket);
        m_node.m_socket = 0;
        m_connect = 0;
    } else {
        m_netNode->DecReference(5210);
        m_netNode = nullptr;
    }
    if (m_wait) {
        m_wait->Release();
        m_wait = nullptr;
    }
}

void CAppLoginCtrl::AddObserver(CLoginStateObserver* observer) {
    if (!observer) return;
    m_observers.remove(observer);
    m_observers.push_back(observer);
}

void CAppLoginCtrl::DeleteObserver(CLoginStateObserver* observer) { m_observers.remove(observer); }
void CAppLoginCtrl::ClearAllOberver() { m_observers.clear(); }

void CAppLoginCtrl::NotifyObserver(int state, unsigned int code, _net_login_success_info* success, const char* extra,
                                   unsigned long extraLength) {
    for (CLoginStateObserver* o : m_observers) o->UpdateLoginState(state, code, success, extra, extraLength);
}

bool CAppLoginCtrl::GetDevType(int socket, DEVICE_TYPE_DEF::_net_device_type_info* out) {
    uint8_t buf[64];
    if (!out || GLIMMER_Recv_Immediate(socket, buf, 64, 1) != 64) return false;
    if (brasko_wire::GetU32(buf) != brasko_wire::kGreetingMagic) return false;
    std::memcpy(out, buf, 64);
    return true;
}

unsigned int CAppLoginCtrl::GetLocalIPForConnect(const char*) { return 0; }

bool CAppLoginCtrlEx::Start(const CNetNodeInfo& node, const _ossic_net_login_info& login, signed char retry) {
    typedef CTypeCheck::CPUTypeCheck T;
    if (node.m_nodeType != T::GetHiKVisionDVRTypeValue() && node.m_nodeType != T::GetHB7000DVRTypeValue())
        return CAppLoginCtrl::Start(node, login, retry);
    m_retry = retry;
    m_login = login;
    m_node.Copy(node);
    m_node.m_socket = -1;
    m_restartStamp = 0;
    SetState(3);
    return true;
}

// ---- CLoginManager ---------------------------------------------------------------------------

CLoginManager::CLoginManager() {
    std::memset(m_serverUser, 0, sizeof m_serverUser);
    std::memset(m_serverPassword, 0, sizeof m_serverPassword);
}

CLoginManager::~CLoginManager() {
    StopAutoReport();
    Stop();
    StopAllLogin();
}

bool CLoginManager::Initial() {
    m_listening = 0;
    m_listenPort = 0;
    return true;
}

void CLoginManager::Quit() {}

bool CLoginManager::Start() {
    if (m_running) return true;
    m_running = 1;
    m_thread = CMyThread::CreateThd(&CLoginManager::ManThreadProc, this, "Net/LoginManager", 46, "登陆管理线程");
    if (!m_thread) m_running = 0;
    return m_thread != 0;
}

void CLoginManager::Stop() {
    if (!m_running) return;
    m_running = 0;
    CMyThread::DestroyThd(m_thread, "Net/LoginManager", 57, "登陆管理线程");
    m_pendingLock.Lock();
    for (PendingAccept& p : m_pending) GLIMMER_DestroyHNetCommunication(p.socket);
    m_pending.clear();
    m_pendingLock.Unlock();
}

void* CLoginManager::ManThreadProc(void* arg) {
    CLoginManager* self = static_cast<CLoginManager*>(arg);
    while (self->m_running) {
        self->RunPass();
        CSysHelper::Sleep(100);
    }
    return nullptr;
}

size_t CLoginManager::GetActiveCount() {
    m_listLock.Lock();
    const size_t n = m_active.size();
    m_listLock.Unlock();
    return n;
}

void CLoginManager::RunPass() {
    ProcessAccepts();
    // The list lock covers the walk only: observers are called after it is released, since they
    // may start or stop logins (which take the operation lock and then the list lock).
    struct Notice {
        std::list<CLoginStateObserver*> observers;
        int state;
    };
    std::vector<Notice> notices;
    CAppLoginCtrl* finished = nullptr;
    std::list<CAppLoginCtrl*> released;
    m_listLock.Lock();
    for (auto it = m_active.begin(); it != m_active.end();) {
        CAppLoginCtrl* c = *it;
        c->RefreshState();
        const int state = c->GetState();
        if (state == 2 || state == 5) {
            if (c->IsRetry()) {
                c->Restart();
                ++it;
                continue;
            }
            m_active.erase(it);
            finished = c;
            break;
        }
        if (state == 3) {
            notices.push_back({c->Observers(), 3});
            // Observers see state 4 even when the reply comes before the next pass.
            if (c->Login()) notices.push_back({c->Observers(), 4});
            ++it;
            continue;
        }
        if (state == 4) {
            notices.push_back({c->Observers(), 4});
            ++it;
            continue;
        }
        if (state == 6) {
            m_active.erase(it);
            finished = c;
            break;
        }
        ++it;
    }
    released.swap(m_release);
    m_listLock.Unlock();

    for (const Notice& n : notices)
        for (CLoginStateObserver* o : n.observers) o->UpdateLoginState(n.state, 0, nullptr, nullptr, 0);
    // A finished controller is out of the list: this pass owns it.
    if (finished) {
        const int state = finished->GetState();
        if (state != 6) {
            finished->NotifyObserver(state, finished->GetLastError(), nullptr, nullptr, 0);
        } else {
            _net_login_success_info success = finished->GetSuccessInfo();
            if (!finished->IsAutoReport()) {
                finished->NotifyObserver(6, 0, &success, finished->GetExtraData(), finished->GetExtraLength());
            } else if (finished->GetLoginInfo().nodeID == QUILLET_TEST_NODE_ID) {
                NotifyAutoReportFirstConnect(finished->GetNodeID(), finished->GetExtraData(),
                                             int(finished->GetExtraLength()));
                BRASKO_DelNetNode(finished->GetNetNode());
            }
        }
        delete finished;
    }
    for (CAppLoginCtrl* c : released) {
        c->Stop();
        delete c;
    }
}

CAppLoginCtrl* CLoginManager::LoginServer(const CNetNodeInfo& node, const _ossic_net_login_info& login,
                                          std::vector<unsigned int>* channelIDs, signed char retry,
                                          CLoginStateObserver* observer) {
    if (!m_running) return nullptr;
    if (CTypeCheck::IsRSU_s(node.m_nodeType)) {
        QuilletCopyText(m_serverUser, sizeof m_serverUser, node.m_userName);
        QuilletCopyText(m_serverPassword, sizeof m_serverPassword, node.m_password);
    }
    CAppLoginCtrl* c = new CAppLoginCtrl(channelIDs);
    c->AddObserver(observer);
    // Started under the list lock: the login thread must not see the controller half started
    // (state 1 without its connect handle) nor end it while Start still runs.
    m_operationLock.Lock();
    m_listLock.Lock();
    m_active.push_back(c);
    c->Start(node, login, retry);
    m_listLock.Unlock();
    m_operationLock.Unlock();
    return c;
}

void CLoginManager::LoginNode(const CLocalNode* node) {
    if (!node) return;
    const unsigned int type = node->GetNodeType();
    const unsigned int id = node->GetNodeID();
    std::vector<unsigned int> channels;
    const bool device = CTypeCheck::IsPU_s(type);
    if (device) {
        CDevCHIterator it(id);
        while (it.HasNext()) {
            CLocalNode* ch = it.GetNext();
            if (ch && CTypeCheck::IsChannel_s(ch->GetNodeType())) channels.push_back(ch->GetNodeID());
        }
        if (channels.size() < node->GetChannelNum()) return;
    }
    char address[100] = {};
    node->GetConnectIP(address, sizeof address, nullptr, 0);
    unsigned short port = 0;
    if (!node->GetPort(port)) port = 0;
    if (device) {
        char user[128] = {}, password[128] = {};
        node->GetUserName(user, sizeof user);
        node->GetPassword(password, sizeof password);
        LoginNode(type, id, &channels, user, password, address, port, 0);
    } else {
        // A server logs in with its own credentials when it has any.
        char user[128] = {}, password[128] = {};
        node->GetUserName(user, sizeof user);
        node->GetPassword(password, sizeof password);
        std::vector<unsigned int> none;
        LoginNode(type, id, &none, user[0] ? user : nullptr, password[0] ? password : nullptr, address, port, 0);
        std::memset(password, 0, sizeof password);
    }
}

void CLoginManager::LoginNode(unsigned int nodeType, unsigned int nodeID, std::vector<unsigned int>* channelIDs,
                              const char* user, const char* password, const char* address, unsigned short port,
                              signed char) {
    if (port == 0) return;
    CNetNodeInfo info;
    info.m_nodeID = nodeID;
    info.m_nodeType = nodeType;
    info.m_socket = -1;
    info.m_socketFlag = 1;
    QuilletCopyText(info.m_address, sizeof info.m_address, address);
    QuilletCopyText(info.m_userName, sizeof info.m_userName, user);
    QuilletCopyText(info.m_password, sizeof info.m_password, password);
    info.m_port = port;
    _ossic_net_login_info login;
    std::memset(&login, 0, sizeof login);
    login.nodeType = BRASKO_GetCurrentAppNodeType();
    login.nodeID = BRASKO_GetCurrentAppNodeID();
    if (CTypeCheck::IsPU_s(nodeType)) {
        QuilletCopyText(login.userName, sizeof login.userName, user);
        QuilletCopyText(login.password, sizeof login.password, password);
    } else if (!CTypeCheck::IsRSU_s(nodeType)) {
        const bool own = (user && *user) || (password && *password);
        QuilletCopyText(login.userName, sizeof login.userName, own ? user : m_serverUser);
        QuilletCopyText(login.password, sizeof login.password, own ? password : m_serverPassword);
    }
    LoginServer(info, login, channelIDs, 0, nullptr);
    std::memset(info.m_password, 0, sizeof info.m_password);
    std::memset(login.password, 0, sizeof login.password);
}

// A controller taken out of the list belongs to the caller: it is stopped with no lock held.
bool CLoginManager::StopLogin(CAppLoginCtrl* ctrl) {
    m_operationLock.Lock();
    m_listLock.Lock();
    auto it = std::find(m_active.begin(), m_active.end(), ctrl);
    const bool found = it != m_active.end();
    if (found) m_active.erase(it);
    m_listLock.Unlock();
    m_operationLock.Unlock();
    if (found) {
        ctrl->Stop();
        delete ctrl;
    }
    return true;
}

bool CLoginManager::StopLogin(int nodeID) {
    m_operationLock.Lock();
    m_listLock.Lock();
    for (auto it = m_active.begin(); it != m_active.end(); ++it)
        if ((*it)->GetNodeID() == unsigned(nodeID)) {
            m_release.push_back(*it);
            m_active.erase(it);
            break;
        }
    m_listLock.Unlock();
    m_operationLock.Unlock();
    return true;
}

bool CLoginManager::HasNode(int nodeID) {
    m_listLock.Lock();
    bool found = false;
    for (CAppLoginCtrl* c : m_active)
        if (c->GetNodeID() == unsigned(nodeID)) {
            found = true;
            break;
        }
    m_listLock.Unlock();
    return found;
}

void CLoginManager::StopAllLogin() {
    std::list<CAppLoginCtrl*> stopping;
    m_operationLock.Lock();
    m_listLock.Lock();
    stopping.swap(m_active);
    stopping.splice(stopping.end(), m_release);
    m_listLock.Unlock();
    m_operationLock.Unlock();
    for (CAppLoginCtrl* c : stopping) {
        c->Stop();
        delete c;
    }
}

// ---- auto report -----------------------------------------------------------------------------

bool CLoginManager::StartAutoReport(unsigned short port) {
    std::lock_guard<std::mutex> guard(m_reportLock);
    if (m_listening) {
        GLIMMER_StopListen(m_listenPort);
        m_listening = 0;
    }
    const bool ok = GLIMMER_StartListen(port, this, 0, 1);
    if (ok) {
        m_listenPort = port ? port : GLIMMER_GetListenPort();
        m_listening = 1;
    }
    return ok;
}

void CLoginManager::StopAutoReport() {
    std::lock_guard<std::mutex> guard(m_reportLock);
    if (!m_listening) return;
    GLIMMER_StopListen(m_listenPort);
    m_listening = 0;
}

void CLoginManager::AddAutoReportFirstConnect(CAutoReportDevObserver* observer) {
    m_autoReportObservers.Add(observer);
}

void CLoginManager::DelAutoReportFirstConnect(CAutoReportDevObserver* observer) {
    m_autoReportObservers.Remove(observer);
}

void CLoginManager::NotifyAutoReportFirstConnect(unsigned int nodeID, const char* data, int length) {
    m_autoReportObservers.ForEach(
        [&](CAutoReportDevObserver* o) { o->NotityAutoReportDevInfo(nodeID, data, length); });
}

// The listening thread only parks the socket; its greeting is read without blocking by the login
// thread, within the greeting deadline.
void CLoginManager::OnAcceptCreateSocket(int socket, unsigned short, unsigned int) {
    if (!m_running) {
        GLIMMER_DestroyHNetCommunication(socket);
        return;
    }
    m_pendingLock.Lock();
    if (m_pending.size() >= kMaxPendingAccepts) {
        m_pendingLock.Unlock();
        GLIMMER_DestroyHNetCommunication(socket);
        return;
    }
    PendingAccept p;
    p.socket = socket;
    p.length = 0;
    p.until = CPFTime::GetMonotonicTime() + CAppLoginCtrl::kGreetingDeadline100ns;
    m_pending.push_back(p);
    m_pendingLock.Unlock();
}

void CLoginManager::ProcessAccepts() {
    std::vector<std::pair<int, std::vector<uint8_t>>> ready;
    m_pendingLock.Lock();
    const uint64_t now = CPFTime::GetMonotonicTime();
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        const int n = GLIMMER_Recv_Immediate(it->socket, it->greeting + it->length, 64 - it->length, 0);
        if (n > 0) it->length += n;
        if (it->length == 64) {
            ready.emplace_back(it->socket, std::vector<uint8_t>(it->greeting, it->greeting + 64));
            it = m_pending.erase(it);
        } else if (n < 0 || now > it->until) {
            GLIMMER_DestroyHNetCommunication(it->socket);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    m_pendingLock.Unlock();
    for (auto& r : ready) AcceptGreeting(r.first, r.second.data());
}

void CLoginManager::AcceptGreeting(int socket, const uint8_t* greeting) {
    brasko_wire::Greeting g;
    if (!brasko_wire::DecodeGreeting(greeting, 64, g) || !m_running) {
        GLIMMER_DestroyHNetCommunication(socket);
        return;
    }
    _ossic_net_login_info login;
    std::memset(&login, 0, sizeof login);
    login.nodeType = BRASKO_GetCurrentAppNodeType();
    login.nodeID = BRASKO_GetCurrentAppNodeID();
    FillConnectionPart(socket, login);
    if (g.kind != 0 && g.kind != 2) {
        GLIMMER_DestroyHNetCommunication(socket);
        return;
    }
    unsigned int nodeID = 0, nodeType = 0;
    {
        COneTypeIterator it(CTypeCheck::_ossic_node_type_def_(0x101));
        while (it.HasNext()) {
            CLocalNode* n = it.GetNext();
            unsigned short port = 0;
            if (!n || !n->GetPort(port) || port != 0) continue;
            char address[64] = {};
            n->GetConnectIP(address, sizeof address, nullptr, 0);
            if (unsigned(std::atoi(address)) != g.number) continue;
            nodeID = n->GetNodeID();
            nodeType = n->GetNodeType();
            break;
        }
    }
    if (nodeID == 0) {
        GLIMMER_DestroyHNetCommunication(socket);
        return;
    }
    {
        CNetNodeIterator connected(nodeID);
        if (connected.HasNext()) {
            GLIMMER_DestroyHNetCommunication(socket);
            return;
        }
    }
    std::vector<unsigned int> channels;
    {
        CDevCHIterator it(nodeID);
        while (it.HasNext()) {
            CLocalNode* ch = it.GetNext();
            if (ch && CTypeCheck::IsChannel_s(ch->GetNodeType())) channels.push_back(ch->GetNodeID());
        }
    }
    if (channels.empty()) login.nodeID = QUILLET_TEST_NODE_ID;
    CAppLoginCtrl* c = new CAppLoginCtrl(&channels);
    m_operationLock.Lock();
    m_listLock.Lock();
    m_active.push_back(c);
    c->StartDevice(socket, nodeID, nodeType, login);
    m_listLock.Unlock();
    m_operationLock.Unlock();
}
