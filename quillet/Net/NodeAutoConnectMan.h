// Automatic reconnection: once a second, every device and media server of the node tree that is
// neither connected nor being logged in gets a login, and its attempt is counted.
#pragma once

#include <pthread.h>

#include <atomic>
#include <map>
#include <set>

#include "layer3_abstract/MyLock.h"
#include "platform/glimmer/Glimmer.h"

class CLocalNode;

class CNodeAutoConnectMan : public CListenSocketObserver {
public:
    static CNodeAutoConnectMan* Instance();
    static void DesoryInstance();

    bool Initial();
    void Quit();
    bool Start();
    void Stop();
    int GetNodeConnectTimes(unsigned int nodeID);
    bool IsNeedConnectNode(const CLocalNode* node);
    void OnAcceptCreateSocket(int, unsigned short, unsigned int) override {}

    // One pass of the thread (tests drive it directly).
    void RunPass();

private:
    CNodeAutoConnectMan();
    ~CNodeAutoConnectMan() override;
    static void* NodeConnectThread(void* arg);
    void NodeConnectThreadProc();

    static CNodeAutoConnectMan* s_instance;
    pthread_t m_thread = 0;
    std::atomic<unsigned char> m_running{0};
    unsigned char m_initial = 0;
    CLock m_lock;
    std::map<unsigned int, int> m_counts;
    std::set<unsigned int> m_previous;  // nodes seen in the previous pass
    std::set<unsigned int> m_current;   // nodes seen in this pass
};
