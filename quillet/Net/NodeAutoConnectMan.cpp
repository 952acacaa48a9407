#include "quillet/Net/NodeAutoConnectMan.h"

#include "layer3_abstract/MyThread.h"
#include "layer3_abstract/SysHelper.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/brasko/Brasko.h"
#include "quillet/Net/LoginManager.h"
#include "layer3_abstract/Singleton.h"
#include "tandrel/NodeIterator.h"

CNodeAutoConnectMan* CNodeAutoConnectMan::s_instance = nullptr;

CNodeAutoConnectMan* CNodeAutoConnectMan::Instance() {
    if (!s_instance) s_instance = new CNodeAutoConnectMan;
    return s_instance;
}

void CNodeAutoConnectMan::DesoryInstance() {
    delete s_instance;
    s_instance = nullptr;
}

CNodeAutoConnectMan::CNodeAutoConnectMan() {}

CNodeAutoConnectMan::~CNodeAutoConnectMan() { Stop(); }

bool CNodeAutoConnectMan::Initial() {
    m_initial = 1;
    return true;
}

void CNodeAutoConnectMan::Quit() { m_initial = 0; }

bool CNodeAutoConnectMan::Start() {
    if (m_running) return true;
    m_running = 1;
    m_previous.clear();
    m_current.clear();
    m_thread = CMyThread::CreateThd(&CNodeAutoConnectMan::NodeConnectThread, this, "NodeAutoConnectMan", 73,
                                    "状态处理线程！");
    if (!m_thread) m_running = 0;
    return true;
}

void CNodeAutoConnectMan::Stop() {
    if (!m_running) return;
    m_running = 0;
    if (m_thread) CMyThread::DestroyThd(m_thread, "NodeAutoConnectMan", 94, "m_hConnectThread");
}

int CNodeAutoConnectMan::GetNodeConnectTimes(unsigned int nodeID) {
    m_lock.Lock();
    auto it = m_counts.find(nodeID);
    const int n = it == m_counts.end() ? 0 : it->second;
    m_lock.Unlock();
    return n;
}

bool CNodeAutoConnectMan::IsNeedConnectNode(const CLocalNode* node) {
    if (!node) return false;
    const unsigned int t = node->GetNodeType();
    return CTypeCheck::IsPU_s(t) || CTypeCheck::IsMDU_s(t) || CTypeCheck::IsMSU_s(t);
}

void* CNodeAutoConnectMan::NodeConnectThread(void* arg) {
    static_cast<CNodeAutoConnectMan*>(arg)->NodeConnectThreadProc();
    return nullptr;
}

void CNodeAutoConnectMan::NodeConnectThreadProc() {
    while (m_running) {
        RunPass();
        // Sleep in short steps so that Stop does not wait a whole second.
        for (int i = 0; i < 10 && m_running; ++i) CSysHelper::Sleep(100);
    }
}

void CNodeAutoConnectMan::RunPass() {
    CLoginManager* login = CSingleton<CLoginManager>::Instance();
    m_previous = m_current;
    m_current.clear();
    {
        CAllNodeIterator it;
        while (it.HasNext()) {
            CLocalNode* node = it.GetNext();
            if (!IsNeedConnectNode(node)) continue;
            const unsigned int id = node->GetNodeID();
            if (!BRASKO_HasNetNode(id) && !login->HasNode(int(id))) {
                unsigned short port = 0;
                if (!node->GetPort(port)) port = 0;
                if (port != 0) {
                    login->LoginNode(node);
                    m_lock.Lock();
                    ++m_counts[id];
                    m_lock.Unlock();
                }
            }
            m_previous.erase(id);
            m_current.insert(id);
        }
    }
    for (unsigned int id : m_previous) {
        login->StopLogin(int(id));
        {
            CNetNodeIterator nodes(id);
            while (nodes.HasNext()) BRASKO_DelNetNode(nodes.GetNext());
        }
        m_lock.Lock();
        m_counts.erase(id);
        m_lock.Unlock();
    }
    m_previous.clear();
}
