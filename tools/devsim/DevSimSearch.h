// The simulated devices' side of the LAN search: answers multicast searches on one interface of
// the calling thread's network namespace, with one reply per simulated device. Tests only: it is
// started inside network namespaces they create, never on a real network.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devsim {

struct SearchDevice
{
    uint8_t mac[6] = {};
    uint32_t kind = 0;      // 0 or 3 recorder, 2 IP camera, 4 mobile recorder
    uint32_t firmware = 0;  // major, minor, revision, beta number from the high byte down
    std::string address;    // dotted IPv4 texts
    std::string mask;
    std::string gateway;
    std::string extra1;
    std::string extra2;
    uint16_t port = 6036;
    std::string nicField;   // the interface-name field, at most 20 bytes
    bool answering = true;
};

// Datagrams sent on command instead of, or besides, the replies.
enum class SearchFault {
    kShort,               // a reply of 139 bytes
    kLong,                // a reply of 141 bytes
    kWrongMagic,
    kCommand4,
    kKind1,               // a well-formed reply of device kind 1
    kUnterminatedName,    // an interface-name field of 20 non-zero bytes
    kUnsolicited,         // a well-formed reply without any search
};

struct ReceivedDatagram
{
    std::string interfaceName;  // where it arrived
    std::vector<uint8_t> bytes;
};

class SearchResponder
{
public:
    SearchResponder();
    ~SearchResponder();
    SearchResponder(const SearchResponder&) = delete;
    SearchResponder& operator=(const SearchResponder&) = delete;

    // Opens the sockets on that interface of the calling thread's network namespace and starts
    // answering. False when the interface has no IPv4 address or a socket cannot be made.
    bool Start(const std::string& interfaceName);
    void Stop();

    // Adds (index == count) or replaces a simulated device; effective from the next search.
    void SetDevice(size_t index, const SearchDevice& device);
    SearchDevice Device(size_t index) const;
    void SetAnswering(size_t index, bool answering);

    // Sends one datagram of the fault (the first device's reply, spoilt) to the notify group. The
    // kUnsolicited and kUnterminatedName datagrams are valid replies otherwise.
    bool SendFault(SearchFault fault);

    std::vector<ReceivedDatagram> Received() const;
    // The predicate runs under the responder's lock: it must not call the responder.
    bool WaitFor(const std::function<bool(const std::vector<ReceivedDatagram>&)>& pred, unsigned timeoutMs) const;
    // Valid searches received, and replies sent to them, so far.
    unsigned Searches() const;
    unsigned Sent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The 140-byte reply of a device, built from the packet layout (interface name, MAC, port,
// addresses, firmware, kind, extra addresses).
std::vector<uint8_t> BuildSearchReply(const SearchDevice& device);

}  // namespace devsim
