/*
 * A background thread listens for multicast search datagrams on one interface, records whatever
 * arrives, and answers each valid search with one packet per device whose answering flag is set.
 * Start opens a receiving and a sending socket and launches Impl::Loop; Stop, and so the
 * destructor, ends the thread before the sockets are closed. The device list, the recorded
 * datagrams and the counters are shared between the loop and the callers under one mutex, while
 * sending happens outside it. WaitFor blocks on a condition that the loop signals after each
 * datagram it has handled.
 */
#include "tools/devsim/DevSimSearch.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace devsim {

namespace {

constexpr uint16_t kSearchPort = 23456;
constexpr const char* kSearchGroup = "234.55.55.55";
constexpr const char* kReplyGroup = "234.55.55.56";
constexpr uint32_t kMinVersion = 0x00010004u;

// Least significant byte first, whatever the host's byte order: kMinVersion, 0x00010004, is stored
// as 04 00 01 00. The caller must have sized the vector to at least offset + 4.
void Put32(std::vector<uint8_t>& b, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get32(const uint8_t* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// inet_pton yields network byte order and the four bytes are copied as they stand, so the first
// number of the dotted text comes first. An empty or unparsable text leaves the field's zeros.
void PutAddress(std::vector<uint8_t>& b, size_t offset, const std::string& dotted)
{
    in_addr a{};
    if (!dotted.empty() && inet_pton(AF_INET, dotted.c_str(), &a) == 1)
        std::memcpy(&b[offset], &a, 4);
}

// Takes the interface's first IPv4 address; entries without an address are passed over. False when
// there is none or the name has no index, since index 0 is if_nametoindex's failure value.
bool InterfaceAddress(const std::string& name, in_addr& out, unsigned& index)
{
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0)
        return false;
    bool found = false;
    for (ifaddrs* it = all; it; it = it->ifa_next) {
        if (it->ifa_name && name == it->ifa_name && it->ifa_addr && it->ifa_addr->sa_family == AF_INET) {
            out = reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr;
            found = true;
            break;
        }
    }
    freeifaddrs(all);
    index = if_nametoindex(name.c_str());
    return found && index != 0;
}

} // namespace

std::vector<uint8_t> BuildSearchReply(const SearchDevice& device)
{
    std::vector<uint8_t> b(140, 0);
    std::memcpy(&b[0], "MHED", 4);
    Put32(b, 4, kMinVersion);
    // Loop takes a datagram for a search only with 1 in this field, so a reply carrying 2 is never
    // mistaken for one.
    Put32(b, 8, 2);
    // A longer name is cut to 20 bytes and a shorter one is padded by the zeros already there; a
    // full 20 leaves no terminator.
    std::memcpy(&b[12], device.nicField.data(), std::min<size_t>(device.nicField.size(), 20));
    std::memcpy(&b[32], device.mac, 6);
    b[38] = static_cast<uint8_t>(device.port);
    b[39] = static_cast<uint8_t>(device.port >> 8);
    PutAddress(b, 40, device.address);
    PutAddress(b, 44, device.mask);
    PutAddress(b, 48, device.gateway);
    Put32(b, 52, device.firmware);
    Put32(b, 64, device.kind);
    PutAddress(b, 112, device.extra1);
    PutAddress(b, 116, device.extra2);
    return b;
}

struct SearchResponder::Impl
{
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<SearchDevice> devices;
    std::vector<ReceivedDatagram> received;
    unsigned searches = 0;
    unsigned sent = 0;

    std::string interfaceName;
    unsigned interfaceIndex = 0;
    int rx = -1;
    int tx = -1;
    std::atomic<bool> running{false};
    std::thread thread;

    bool Send(const std::vector<uint8_t>& bytes)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(kSearchPort);
        inet_pton(AF_INET, kReplyGroup, &to.sin_addr);
        return ::sendto(tx, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) ==
               static_cast<ssize_t>(bytes.size());
    }

    void Loop()
    {
        std::vector<uint8_t> buffer(65536);
        while (running) {
            pollfd p{rx, POLLIN, 0};
            const int ready = ::poll(&p, 1, 200);
            if (ready <= 0)
                continue;
            char control[256];
            iovec iov{buffer.data(), buffer.size()};
            msghdr msg{};
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof(control);
            const ssize_t n = ::recvmsg(rx, &msg, 0);
            if (n < 0)
                continue;
            // After shutdown recvmsg returns 0; while running, 0 is an empty datagram, which is
            // recorded like the rest.
            if (n == 0 && !running)
                break;
            unsigned index = 0;
            for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
                if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                    in_pktinfo info;
                    std::memcpy(&info, CMSG_DATA(c), sizeof(info));
                    index = static_cast<unsigned>(info.ipi_ifindex);
                }
            }
            ReceivedDatagram d;
            d.interfaceName = index == interfaceIndex ? interfaceName : "#" + std::to_string(index);
            d.bytes.assign(buffer.begin(), buffer.begin() + n);
            // The length test comes first, so the reads at offsets 4 and 8 stay inside the
            // datagram. It must also run before d is moved into received.
            const bool search = n == 140 && std::memcmp(d.bytes.data(), "MHED", 4) == 0 &&
                                Get32(&d.bytes[4]) >= kMinVersion && Get32(&d.bytes[8]) == 1;
            std::vector<SearchDevice> answering;
            {
                // Copies the answering devices so that no lock is held during the sends, and
                // SetDevice or SetAnswering can run meanwhile; a change made then counts from the
                // next search.
                std::lock_guard<std::mutex> guard(mutex);
                received.push_back(std::move(d));
                if (search) {
                    for (const SearchDevice& dev : devices)
                        if (dev.answering)
                            answering.push_back(dev);
                }
            }
            unsigned replies = 0;
            for (const SearchDevice& dev : answering)
                replies += Send(BuildSearchReply(dev)) ? 1 : 0;
            {
                std::lock_guard<std::mutex> guard(mutex);
                searches += search ? 1 : 0;
                sent += replies;
            }
            changed.notify_all();
        }
    }

    // The descriptors are closed only after the join, since the thread still polls rx until then;
    // shutdown is there to wake it early. Resetting them to -1 makes a second call do nothing, and
    // Start also uses this to undo a setup that failed halfway.
    void Close()
    {
        running = false;
        if (rx >= 0)
            ::shutdown(rx, SHUT_RDWR);
        if (thread.joinable())
            thread.join();
        if (rx >= 0)
            ::close(rx);
        if (tx >= 0)
            ::close(tx);
        rx = tx = -1;
    }
};

SearchResponder::SearchResponder() : d(new Impl) {}

SearchResponder::~SearchResponder()
{
    Stop();
}

bool SearchResponder::Start(const std::string& interfaceName)
{
    Stop();
    in_addr address{};
    unsigned index = 0;
    if (!InterfaceAddress(interfaceName, address, index))
        return false;
    d->interfaceName = interfaceName;
    d->interfaceIndex = index;
    d->rx = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    d->tx = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (d->rx < 0 || d->tx < 0) {
        d->Close();
        return false;
    }
    const int one = 1;
    const int zero = 0;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kSearchPort);
    ip_mreq mreq{};
    inet_pton(AF_INET, kSearchGroup, &mreq.imr_multiaddr);
    mreq.imr_interface = address;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    // The options run in order and stop at the first failure. SO_REUSEADDR has to precede bind;
    // turning IP_MULTICAST_ALL off keeps out groups that only other sockets have joined; a TTL of
    // 1 keeps replies on the local network and loop 0 keeps them from returning to this host.
    const bool ok =
        setsockopt(d->rx, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one)) == 0 &&
        ::bind(d->rx, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0 &&
        setsockopt(d->rx, IPPROTO_IP, IP_MULTICAST_ALL, &zero, sizeof(zero)) == 0 &&
        setsockopt(d->rx, IPPROTO_IP, IP_PKTINFO, &one, sizeof(one)) == 0 &&
        setsockopt(d->rx, IPPROTO_IP, IP_ADD_MEMBERSHIP, &mreq, sizeof(mreq)) == 0 &&
        ::bind(d->tx, reinterpret_cast<const sockaddr*>(&any), sizeof(any)) == 0 &&
        setsockopt(d->tx, IPPROTO_IP, IP_MULTICAST_IF, &address, sizeof(address)) == 0 &&
        setsockopt(d->tx, IPPROTO_IP, IP_MULTICAST_TTL, &one, sizeof(one)) == 0 &&
        setsockopt(d->tx, IPPROTO_IP, IP_MULTICAST_LOOP, &zero, sizeof(zero)) == 0;
    if (!ok) {
        d->Close();
        return false;
    }
    // Set before the thread exists, or Loop could see false and end at once.
    d->running = true;
    d->thread = std::thread([this] { d->Loop(); });
    return true;
}

void SearchResponder::Stop()
{
    d->Close();
}

void SearchResponder::SetDevice(size_t index, const SearchDevice& device)
{
    std::lock_guard<std::mutex> guard(d->mutex);
    // An index beyond the count fills the gap with default devices, and these have answering set
    // too.
    if (index >= d->devices.size())
        d->devices.resize(index + 1);
    d->devices[index] = device;
}

SearchDevice SearchResponder::Device(size_t index) const
{
    std::lock_guard<std::mutex> guard(d->mutex);
    return index < d->devices.size() ? d->devices[index] : SearchDevice();
}

void SearchResponder::SetAnswering(size_t index, bool answering)
{
    std::lock_guard<std::mutex> guard(d->mutex);
    if (index < d->devices.size())
        d->devices[index].answering = answering;
}

bool SearchResponder::SendFault(SearchFault fault)
{
    // Works on a copy, so the kind or name changed below does not stay with the device. Without
    // any device the defaults are used; the answering flag is not looked at and Sent does not
    // count the datagram.
    SearchDevice device = Device(0);
    std::vector<uint8_t> bytes;
    switch (fault) {
    case SearchFault::kShort:
        bytes = BuildSearchReply(device);
        bytes.resize(139);
        break;
    case SearchFault::kLong:
        bytes = BuildSearchReply(device);
        bytes.push_back(0);
        break;
    case SearchFault::kWrongMagic:
        bytes = BuildSearchReply(device);
        bytes[3] = 'X';
        break;
    case SearchFault::kCommand4:
        bytes = BuildSearchReply(device);
        Put32(bytes, 8, 4);
        break;
    case SearchFault::kKind1:
        device.kind = 1;
        bytes = BuildSearchReply(device);
        break;
    case SearchFault::kUnterminatedName:
        device.nicField.assign(20, 'N');
        bytes = BuildSearchReply(device);
        break;
    case SearchFault::kUnsolicited:
        bytes = BuildSearchReply(device);
        break;
    }
    return d->tx >= 0 && d->Send(bytes);
}

std::vector<ReceivedDatagram> SearchResponder::Received() const
{
    std::lock_guard<std::mutex> guard(d->mutex);
    return d->received;
}

unsigned SearchResponder::Searches() const
{
    std::lock_guard<std::mutex> guard(d->mutex);
    return d->searches;
}

unsigned SearchResponder::Sent() const
{
    std::lock_guard<std::mutex> guard(d->mutex);
    return d->sent;
}

bool SearchResponder::WaitFor(const std::function<bool(const std::vector<ReceivedDatagram>&)>& pred,
                              unsigned timeoutMs) const
{
    std::unique_lock<std::mutex> lock(d->mutex);
    // Tests once before waiting and again after each signal; on timeout the result is the
    // predicate's last value, so datagrams received earlier count as well.
    return d->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pred(d->received); });
}

}  // namespace devsim
