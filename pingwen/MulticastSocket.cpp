#include "pingwen/MulticastSocket.h"

#include "layer3_abstract/MyThread.h"
#include "pingwen/PingwenEngine.h"
#include "pingwen/PingwenRecords.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool HasPrefix(const char* name, const char* prefix)
{
    return strncasecmp(name, prefix, std::strlen(prefix)) == 0;
}

bool IsSearchedName(const char* name)
{
    return HasPrefix(name, "en") || HasPrefix(name, "eth") || HasPrefix(name, "bond");
}

// The number at the end of the name; -1 without one.
long TrailingNumber(const char* name)
{
    const size_t len = std::strlen(name);
    size_t start = len;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1])))
        --start;
    if (start == len || len - start > 9)
        return -1;
    return std::strtol(name + start, nullptr, 10);
}

int SetIntOption(int fd, int level, int option, int value)
{
    return setsockopt(fd, level, option, &value, sizeof(value)) == 0 ? 0 : -1;
}

} // namespace

bool Get_AllMacNIC_InfoEx(std::vector<_TNICInfo>& list, bool)
{
    list.clear();
    list.reserve(16);
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0)
        return false;
    for (ifaddrs* it = all; it; it = it->ifa_next) {
        if (!it->ifa_name || !IsListedInterface(it->ifa_name, it->ifa_flags))
            continue;
        auto entry = std::find_if(list.begin(), list.end(), [&](const _TNICInfo& e) {
            return std::strncmp(e.name, it->ifa_name, sizeof(e.name) - 1) == 0;
        });
        if (entry == list.end()) {
            _TNICInfo info;
            std::strncpy(info.name, it->ifa_name, sizeof(info.name) - 1);
            info.state = (it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING) ? 2 : 1;
            list.push_back(info);
            entry = list.end() - 1;
        }
        if (!entry->hasAddress && it->ifa_addr && it->ifa_addr->sa_family == AF_INET) {
            entry->address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr;
            entry->hasAddress = true;
            if (it->ifa_netmask) {
                entry->mask = reinterpret_cast<const sockaddr_in*>(it->ifa_netmask)->sin_addr.s_addr;
                entry->hasMask = true;
            }
        }
    }
    freeifaddrs(all);
    OrderNICs(list);
    return true;
}

bool IsListedInterface(const char* name, unsigned int flags)
{
    return IsSearchedName(name) && !(flags & IFF_LOOPBACK) && (flags & IFF_MULTICAST);
}

void OrderNICs(std::vector<_TNICInfo>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const _TNICInfo& a, const _TNICInfo& b) {
        const long na = TrailingNumber(a.name);
        const long nb = TrailingNumber(b.name);
        if (na != nb)
            return na < nb;
        return std::strcmp(a.name, b.name) < 0;
    });
}

std::vector<_TNICInfo> SelectUsableNICs(const std::vector<_TNICInfo>& list)
{
    const bool bondOnly = std::any_of(list.begin(), list.end(), [](const _TNICInfo& e) {
        return e.state == 2 && HasPrefix(e.name, "bond");
    });
    std::vector<_TNICInfo> usable;
    for (const _TNICInfo& e : list) {
        if (!e.hasAddress || e.state != 2 || (bondOnly && !HasPrefix(e.name, "bond")))
            continue;
        const bool seen = std::any_of(usable.begin(), usable.end(), [&](const _TNICInfo& u) {
            return std::strncmp(u.name, e.name, sizeof(u.name)) == 0;
        });
        if (!seen)
            usable.push_back(e);
    }
    return usable;
}

bool IsMatchNIC(const char* nicName, const char* field, size_t fieldSize)
{
    char name[21] = {};
    std::memcpy(name, field, std::min(fieldSize, sizeof(name) - 1));
    char own[17] = {};
    std::strncpy(own, nicName, sizeof(own) - 1);
    return own[0] != '\0' && std::strcmp(own, name) == 0;
}

// ---- CDGSocket

CDGSocket::~CDGSocket()
{
    CloseHandle();
}

void CDGSocket::CloseHandle()
{
    const int fd = m_socket.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

int CDGSocket::ShutDown()
{
    const int fd = m_socket.load();
    if (fd < 0)
        return 0;
    ::shutdown(fd, SHUT_RDWR);
    CloseHandle();
    return 0;
}

int CDGSocket::Create(unsigned int interfaceAddress, const char*, int reuse)
{
    ShutDown();
    m_interfaceAddress = interfaceAddress;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    m_socket = fd;
    if (SetIntOption(fd, SOL_SOCKET, SO_REUSEADDR, reuse) != 0 ||
        SetIntOption(fd, SOL_SOCKET, SO_REUSEPORT, reuse) != 0) {
        CloseHandle();
        return -1;
    }
    return 0;
}

int CDGSocket::ReceiveFrom(char* buffer, int size)
{
    const int fd = m_socket.load();
    if (fd < 0 || size <= 0)
        return -1;
    return static_cast<int>(::recvfrom(fd, buffer, static_cast<size_t>(size), 0, nullptr, nullptr));
}

bool CDGSocket::SetMulticastAddr(const char* address)
{
    if (!address || std::strlen(address) >= sizeof(m_multicastAddr))
        return false;
    std::strcpy(m_multicastAddr, address);
    return true;
}

int CDGSocket::SetSockTTLOpt(int ttl)
{
    return m_socket < 0 ? -1 : SetIntOption(m_socket, IPPROTO_IP, IP_MULTICAST_TTL, ttl);
}

int CDGSocket::SetSockLoopOpt(int loop)
{
    return m_socket < 0 ? -1 : SetIntOption(m_socket, IPPROTO_IP, IP_MULTICAST_LOOP, loop);
}

int CDGSocket::SendTo(const void* data, int length)
{
    const int fd = m_socket.load();
    if (fd < 0 || length < 0)
        return -1;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_port);
    if (inet_pton(AF_INET, m_multicastAddr, &to.sin_addr) != 1)
        return -1;
    const ssize_t sent = ::sendto(fd, data, static_cast<size_t>(length), 0,
                                  reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    return sent < 0 ? -1 : static_cast<int>(sent);
}

namespace {
int Membership(int fd, const char* group, unsigned int interfaceAddress, int option)
{
    if (fd < 0)
        return -1;
    ip_mreq mreq{};
    if (inet_pton(AF_INET, group, &mreq.imr_multiaddr) != 1)
        return -1;
    mreq.imr_interface.s_addr = interfaceAddress;
    return setsockopt(fd, IPPROTO_IP, option, &mreq, sizeof(mreq)) == 0 ? 0 : -1;
}
} // namespace

int CDGSocket::AddMemberShip()
{
    return Membership(m_socket, m_multicastAddr, m_interfaceAddress, IP_ADD_MEMBERSHIP);
}

int CDGSocket::DropMemberShip()
{
    return Membership(m_socket, m_multicastAddr, m_interfaceAddress, IP_DROP_MEMBERSHIP);
}

// ---- CMulticastSendSocket

int CMulticastSendSocket::Create(unsigned int interfaceAddress, const char* interfaceName, int reuse)
{
    if (CDGSocket::Create(interfaceAddress, interfaceName, reuse) != 0)
        return -1;
    std::memset(m_interfaceName, 0, sizeof(m_interfaceName));
    if (interfaceName)
        std::strncpy(m_interfaceName, interfaceName, sizeof(m_interfaceName) - 1);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    in_addr ifAddr{};
    ifAddr.s_addr = interfaceAddress;
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&any), sizeof(any)) != 0 ||
        setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_IF, &ifAddr, sizeof(ifAddr)) != 0) {
        CloseHandle();
        return -1;
    }
    return 0;
}

// ---- CMulticastReceiveSocket

CMulticastReceiveSocket::~CMulticastReceiveSocket()
{
    ShutDown();
}

int CMulticastReceiveSocket::Create(unsigned int interfaceAddress, const char* interfaceName, int reuse)
{
    if (CDGSocket::Create(interfaceAddress, interfaceName, reuse) != 0)
        return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(m_port);
    // Port reuse would make every receiver of the port (ours and other programs') one group that
    // the kernel hands each datagram to one member of, whatever it joined; address reuse alone
    // lets them share the port and each gets the groups it joined. Only the groups this socket
    // joined, on the interface it joined them on.
    if (SetIntOption(m_socket, SOL_SOCKET, SO_REUSEPORT, 0) != 0 ||
        ::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
        SetIntOption(m_socket, IPPROTO_IP, IP_MULTICAST_ALL, 0) != 0) {
        CloseHandle();
        return -1;
    }
    return 0;
}

int CMulticastReceiveSocket::ShutDown()
{
    m_running = false;
    const int fd = m_socket.load();
    // Wakes the thread's wait (on an unconnected socket it fails with ENOTCONN and still does);
    // the descriptor stays open until the thread is joined, so its number is not reused under it.
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
    CMyThread::DestroyThd(m_thread, "MulticastReceiveSocket", __LINE__, "MulticastReceiveSocket");
    CloseHandle();
    return 0;
}

void CMulticastReceiveSocket::SetCallBackAndParams(Callback callback, void* user)
{
    m_callback = callback;
    m_user = user;
}

int CMulticastReceiveSocket::StartReceive()
{
    if (m_socket < 0 || m_thread != 0)
        return -1;
    m_running = true;
    m_thread = CMyThread::CreateThd(&CMulticastReceiveSocket::ReceiveMulticast, this, "MulticastReceiveSocket",
                                    __LINE__, "MulticastReceiveSocket");
    if (m_thread == 0) {
        m_running = false;
        return -1;
    }
    return 0;
}

void* CMulticastReceiveSocket::ReceiveMulticast(void* self)
{
    static_cast<CMulticastReceiveSocket*>(self)->ReceiveLoop();
    return nullptr;
}

void CMulticastReceiveSocket::ReceiveLoop()
{
    while (m_running) {
        m_lock.Lock();
        const int fd = m_socket.load();
        if (fd < 0) {
            m_lock.Unlock();
            break;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 1000);
        if (ready < 0) {
            const int err = errno;
            m_lock.Unlock();
            if (err == EINTR)
                continue;
            break;
        }
        if (ready == 0) {
            m_lock.Unlock();
            continue;
        }
        std::memset(m_buffer, 0, sizeof(m_buffer));
        const int n = ReceiveFrom(m_buffer, sizeof(m_buffer));
        const int err = errno;
        m_lock.Unlock();
        if (n < 0) {
            if (err == EINTR || err == EAGAIN)
                continue;
            break;
        }
        if (n == 0 && !m_running)
            break;
        // Called without the socket's lock: the receiver may report to its own callers.
        if (n >= pingwen::kPacketSize && m_callback)
            m_callback(m_user, m_buffer, n);
    }
}

// ---- CMulticastSocketPair

CMulticastSocketPair::CMulticastSocketPair() = default;

CMulticastSocketPair::~CMulticastSocketPair()
{
    LeaveGroup();
}

void CMulticastSocketPair::SetNicLister(NicLister lister)
{
    m_lister = std::move(lister);
}

std::string CMulticastSocketPair::PairName(int pair) const
{
    if (pair < 0 || pair >= m_pairCount)
        return std::string();
    return m_senders[pair].InterfaceName();
}

int CMulticastSocketPair::ReceivingCount() const
{
    int count = 0;
    for (const CMulticastReceiveSocket& r : m_receivers)
        count += r.Receiving() ? 1 : 0;
    return count;
}

bool CMulticastSocketPair::JoinGroup(const char* searchGroup, const char* notifyGroup, unsigned int port,
                                     CPingwen* owner)
{
    // Receive threads never run on re-created sockets.
    LeaveGroup();
    m_owner = owner;
    m_ttl = 5;
    m_loop = 0;
    m_sendLock.Lock();
    InitSocks(searchGroup, notifyGroup, port);
    m_sendLock.Unlock();
    StartReceivers();
    return true;
}

void CMulticastSocketPair::CloseSlot(int n)
{
    m_senders[n].ShutDown();
    m_senders[n + kMaxPairs].ShutDown();
    m_receivers[n].ShutDown();
    m_receivers[n + kMaxPairs].ShutDown();
}

void CMulticastSocketPair::InitSocks(const char* searchGroup, const char* notifyGroup, unsigned int port)
{
    std::vector<_TNICInfo> list;
    const bool listed = m_lister ? m_lister(list) : Get_AllMacNIC_InfoEx(list, true);
    int count = 0;
    if (listed) {
        for (const _TNICInfo& nic : SelectUsableNICs(list)) {
            if (count == kMaxPairs)
                break;
            const int n = count;
            char name[17] = {};
            std::memcpy(name, nic.name, sizeof(nic.name));
            const auto p = static_cast<unsigned short>(port);
            bool ok = m_senders[n].SetMulticastAddr(searchGroup) && m_receivers[n].SetMulticastAddr(searchGroup) &&
                      m_senders[n + kMaxPairs].SetMulticastAddr(notifyGroup) &&
                      m_receivers[n + kMaxPairs].SetMulticastAddr(notifyGroup);
            m_senders[n].SetMulticastPort(p);
            m_receivers[n].SetMulticastPort(p);
            m_senders[n + kMaxPairs].SetMulticastPort(p);
            m_receivers[n + kMaxPairs].SetMulticastPort(p);
            ok = ok && m_senders[n].Create(nic.address, name, 1) == 0 &&
                 m_senders[n + kMaxPairs].Create(nic.address, name, 1) == 0 &&
                 m_receivers[n + kMaxPairs].Create(nic.address, name, 1) == 0 &&
                 m_receivers[n].Create(nic.address, name, 1) == 0;
            ok = ok && SetSockOpts(n, m_ttl, m_loop);
            if (!ok) {
                // This interface only (its sockets, or its options or group membership, failed);
                // the next usable one takes the slot, so every counted pair gets its receivers.
                CloseSlot(n);
                continue;
            }
            CDGSocket::SetNIC_AllMulti(1);
            ++count;
        }
    }
    m_pairCount = count;
}

bool CMulticastSocketPair::SetSockOpts(int n, int ttl, int loop)
{
    CMulticastSendSocket& search = m_senders[n];
    CMulticastSendSocket& notify = m_senders[n + kMaxPairs];
    if (search.SetSockTTLOpt(ttl) != 0 || search.SetSockLoopOpt(loop) != 0 || notify.SetSockTTLOpt(ttl) != 0 ||
        notify.SetSockLoopOpt(loop) != 0)
        return false;
    return m_receivers[n + kMaxPairs].AddMemberShip() == 0 && m_receivers[n].AddMemberShip() == 0;
}

void CMulticastSocketPair::StartReceivers()
{
    for (int n = 0; n < m_pairCount; ++n) {
        for (CMulticastReceiveSocket* r : {&m_receivers[n + kMaxPairs], &m_receivers[n]}) {
            r->SetCallBackAndParams(&CMulticastSocketPair::MulticastForward, this);
            r->StartReceive();
        }
    }
}

bool CMulticastSocketPair::LeaveGroup()
{
    // The receive threads end first (the device side sends from them), then the senders close
    // under the send lock, so no send runs on a closed or reused descriptor.
    for (int n = 0; n < m_pairCount; ++n) {
        CDGSocket::SetNIC_AllMulti(0);
        m_receivers[n].DropMemberShip();
        m_receivers[n + kMaxPairs].DropMemberShip();
        m_receivers[n].ShutDown();
        m_receivers[n + kMaxPairs].ShutDown();
    }
    m_sendLock.Lock();
    for (int n = 0; n < m_pairCount; ++n) {
        m_senders[n].ShutDown();
        m_senders[n + kMaxPairs].ShutDown();
    }
    m_pairCount = 0;
    m_sendLock.Unlock();
    return true;
}

bool CMulticastSocketPair::SendTo_WhenSearch(const void* data, int length)
{
    bool ok = true;
    m_sendLock.Lock();
    for (int n = 0; n < m_pairCount && ok; ++n)
        ok = m_senders[n].SendTo(data, length) >= 0;
    m_sendLock.Unlock();
    return ok;
}

bool CMulticastSocketPair::SendTo_WhenNotify(const void* data, int length)
{
    const auto* bytes = static_cast<const char*>(data);
    uint32_t command = 0;
    if (length >= 12)
        std::memcpy(&command, bytes + 8, sizeof(command));
    bool ok = true;
    m_sendLock.Lock();
    for (int n = 0; n < m_pairCount && ok; ++n) {
        CMulticastSendSocket& sender = m_senders[n + kMaxPairs];
        if (command == pingwen::kCmdReply &&
            (length < 32 || !IsMatchNIC(sender.InterfaceName(), bytes + 12, 20)))
            continue;
        ok = sender.SendTo(data, length) >= 0;
    }
    m_sendLock.Unlock();
    return ok;
}

void CMulticastSocketPair::MulticastForward(void* pair, const char* data, int length)
{
    auto* self = static_cast<CMulticastSocketPair*>(pair);
    if (self->m_owner)
        self->m_owner->OnReceiveCall(data, length);
}
