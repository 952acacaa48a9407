// Simulated devices of the namespace tests and their responders inside "device".
#pragma once

#include "EngineFixture.h"
#include "NetnsFixture.h"
#include "tools/devsim/DevSimSearch.h"

#include <algorithm>
#include <cstring>

namespace pingwen_test {

inline devsim::SearchDevice Simulated(uint8_t last, const char* address, const char* nic, uint32_t kind = 0)
{
    devsim::SearchDevice d;
    const uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, last};
    std::memcpy(d.mac, mac, 6);
    d.kind = kind;
    d.firmware = 0x03020105;
    d.address = address;
    d.mask = "255.255.255.0";
    d.gateway = "192.0.2.254";
    d.extra1 = "203.0.113.1";
    d.extra2 = "203.0.113.2";
    d.port = 6036;
    d.nicField = nic;
    return d;
}

inline size_t Count(const std::vector<Report>& reports, const std::string& mac, int event)
{
    return static_cast<size_t>(std::count_if(reports.begin(), reports.end(), [&](const Report& r) {
        return r.mac == mac && (event == 0 || r.event == event);
    }));
}

// Searches among the datagrams a responder received.
inline unsigned Searches(const std::vector<devsim::ReceivedDatagram>& received)
{
    return static_cast<unsigned>(std::count_if(received.begin(), received.end(), [](const devsim::ReceivedDatagram& d) {
        return d.bytes.size() == 140 && d.bytes[8] == 1;
    }));
}

// Starts the responder on a thread inside "device".
inline bool StartResponder(const DeviceNamespace& device, devsim::SearchResponder& responder, const std::string& nic)
{
    bool started = false;
    device.RunInside([&] { started = responder.Start(nic); });
    return started;
}

} // namespace pingwen_test
