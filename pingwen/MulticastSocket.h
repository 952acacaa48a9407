// Multicast transport of the device search: the interface listing, one sender and one receiver
// per group on each of up to four interfaces, and one receive thread per receiver.
#pragma once

#include "layer3_abstract/MyLock.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPingwen;

// One entry of the interface listing.
struct _TNICInfo
{
    uint32_t state = 0;  // 1 present but not running, 2 running, 3 flags unreadable
    char name[16] = {};
    uint32_t address = 0;  // network order
    uint32_t mask = 0;     // network order
    bool hasAddress = false;
    bool hasMask = false;
};

// Ethernet and bond interfaces of the host ("en*", "eth*", "bond*"), one entry each with its first
// IPv4 address, ordered by the number at the end of the name, then by name. False when the list
// cannot be read.
bool Get_AllMacNIC_InfoEx(std::vector<_TNICInfo>& list, bool all);
// The listing's rules: a name of "en*", "eth*" or "bond*" (any case) on an interface that is not
// the loopback and has multicast; and its order.
bool IsListedInterface(const char* name, unsigned int flags);
void OrderNICs(std::vector<_TNICInfo>& list);

// The entries that get a pair, in order: running, with an address, each name once, and only
// "bond*" entries when one of those runs.
std::vector<_TNICInfo> SelectUsableNICs(const std::vector<_TNICInfo>& list);

// Bounded exact compare of an interface name with a (maybe unterminated) 20-byte name field.
bool IsMatchNIC(const char* nicName, const char* field, size_t fieldSize);

class CDGSocket
{
public:
    CDGSocket() = default;
    virtual ~CDGSocket();
    CDGSocket(const CDGSocket&) = delete;
    CDGSocket& operator=(const CDGSocket&) = delete;

    virtual int ShutDown();
    virtual int Create(unsigned int interfaceAddress, const char* interfaceName, int reuse);
    virtual int ReceiveFrom(char* buffer, int size);

    bool SetMulticastAddr(const char* address);
    void SetMulticastPort(unsigned short port) { m_port = port; }
    int SetSockTTLOpt(int ttl);
    int SetSockLoopOpt(int loop);
    int SendTo(const void* data, int length);
    int AddMemberShip();
    int DropMemberShip();
    int Handle() const { return m_socket; }

    static bool SetMultiRoute() { return true; }
    static bool DelMultiRoute() { return true; }
    static int SetNIC_Promisc(int) { return 0; }
    static int SetNIC_AllMulti(int) { return 0; }

protected:
    // Closes the descriptor without waking anyone.
    void CloseHandle();

    std::atomic<int> m_socket{-1};
    char m_multicastAddr[16] = {};
    unsigned short m_port = 0;
    unsigned int m_interfaceAddress = 0;
    CLock m_lock;
};

class CMulticastSendSocket : public CDGSocket
{
public:
    int Create(unsigned int interfaceAddress, const char* interfaceName, int reuse) override;
    const char* InterfaceName() const { return m_interfaceName; }

private:
    char m_interfaceName[16] = {};
};

class CMulticastReceiveSocket : public CDGSocket
{
public:
    using Callback = void (*)(void* user, const char* data, int length);

    ~CMulticastReceiveSocket() override;
    // Stops the receive thread (the shutdown wakes its wait), joins it, then closes.
    int ShutDown() override;
    int Create(unsigned int interfaceAddress, const char* interfaceName, int reuse) override;
    void SetCallBackAndParams(Callback callback, void* user);
    int StartReceive();
    bool Receiving() const { return m_thread != 0; }

private:
    static void* ReceiveMulticast(void* self);
    void ReceiveLoop();

    char m_buffer[32000];
    std::atomic<bool> m_running{false};
    pthread_t m_thread = 0;
    Callback m_callback = nullptr;
    void* m_user = nullptr;
};

class CMulticastSocketPair
{
public:
    using NicLister = std::function<bool(std::vector<_TNICInfo>&)>;
    static constexpr int kMaxPairs = 4;

    CMulticastSocketPair();
    virtual ~CMulticastSocketPair();

    bool JoinGroup(const char* searchGroup, const char* notifyGroup, unsigned int port, CPingwen* owner);
    bool LeaveGroup();
    bool SendTo_WhenSearch(const void* data, int length);
    bool SendTo_WhenNotify(const void* data, int length);

    // Replaces the interface listing (tests); an empty function restores the host's.
    void SetNicLister(NicLister lister);
    int PairCount() const { return m_pairCount; }
    std::string PairName(int pair) const;
    int ReceivingCount() const;

protected:
    static void MulticastForward(void* pair, const char* data, int length);

private:
    // Opens a pair on each usable interface, up to four, with its options and group memberships.
    void InitSocks(const char* searchGroup, const char* notifyGroup, unsigned int port);
    // The options and memberships of pair n; false when one of them fails.
    bool SetSockOpts(int n, int ttl, int loop);
    void StartReceivers();
    void CloseSlot(int n);

    CMulticastSendSocket m_senders[2 * kMaxPairs];
    CMulticastReceiveSocket m_receivers[2 * kMaxPairs];
    int m_pairCount = 0;
    CPingwen* m_owner = nullptr;
    int m_ttl = 5;
    signed char m_loop = 0;
    NicLister m_lister;
    // Sends against the opening and closing of the senders; never held while waiting on a thread.
    CLock m_sendLock;
};
